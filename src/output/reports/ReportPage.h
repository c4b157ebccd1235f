#pragma once
// The hand-built pages of the detail and matchup reports on the report road: the road's
// page writer (help topic, help file, link handler) opened as a new report file, the
// caller's lines, and the page shown as the road shows it. A page that fails half-way is
// closed unseen and removed.
#include <QString>

#include <functional>

class THTTP;
class TReportPage;

namespace reportPage {

// Opens the page as ReportFolder + base + "_XXXX.html", runs write and shows the page in
// the shared or a new browser window (ReportSameWindow). The written file's path.
QString write(TReportPage& page, const QString& title, const QString& base, const std::function<void(THTTP&)>& write);
// Whether written pages are shown (on by default; benchmarks time the writing alone).
void setShowPages(bool show);
// "<table ...><tr><td><p class="ffTitle">title</p></td></tr></table>"
void writeTitleTable(THTTP& page, const QString& title);

}  // namespace reportPage
