#pragma once
// What the visit, case and matchup pages share of the way a report reaches the user.
#include <QString>

#include <memory>

class THTTP;
class TView;

namespace reportPage {

// A page writer with the report help topic, help file and link handler.
std::unique_ptr<THTTP> create();
// Opens the page under the report folder, base name + "_XXXX".
void open(THTTP& page, const QString& title, const QString& base);
// "<table ...><tr><td><p class="ffTitle">title</p></td></tr></table>"
void writeTitleTable(THTTP& page, const QString& title);
// Ends the page and shows it in the shared or a new browser window (ReportSameWindow).
void finish(THTTP& page);
// The dialog's control values in the settings section "Dialogs".
void restoreDialogValues(TView& dialog);
void storeDialogValues(TView& dialog);

}  // namespace reportPage
