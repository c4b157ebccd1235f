#pragma once
// The page of a report that writes its HTML itself instead of through the report writer:
// the road's page (help topic, help file, "data:" link handler) opened as a new file of
// the report folder named after the report (base name + "_XXXX", created exclusively
// with mode 0600), written line by line and shown as ReportSameWindow says. A page
// that fails half-way is closed unseen and its file removed.
#include <QString>

#include "output/reports/ReportRoad.h"

class THandBuiltReportPage {
public:
    THandBuiltReportPage();
    ~THandBuiltReportPage();
    THandBuiltReportPage(const THandBuiltReportPage&) = delete;
    THandBuiltReportPage& operator=(const THandBuiltReportPage&) = delete;

    // Before open: CSS for the page's style block.
    void appendStyle(const QString& css);
    // Opens the page; a page that cannot be created raises EReportError.
    void open(const QString& title, const QString& baseName);
    // One line of the page. Lines are gathered and handed to the page writer in batches
    // (the file gets the same bytes as line by line).
    void emitLine(const QString& line);
    // Ends the page and shows it; from now on the file stays.
    void show();
    // Ends the page without showing it; the file stays.
    void close();

    QString fileName() const { return m_fileName; }

    // A stored or user text for the page, encoded once; texts without a character to
    // encode are taken as they are.
    static QString html(const QString& text);

private:
    void flush();

    TReportPage m_page;
    QString m_fileName;
    QString m_lines;  // gathered, not yet written
    bool m_open = false;
};
