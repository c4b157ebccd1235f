#pragma once
// What every report of the Reports menu shares, from the parameter dialog to the page in
// the browser window:
//
//   1. the dialog: TReportRoad::showDialog restores the dialog's control values from the
//      settings section "Dialogs", runs it modally (centred on its owner, Help enabled
//      only when help pages exist) and, on OK only, stores the values back;
//   2. the SELECT: built by the report with the data controller's literal builders;
//      TReportRoad::orderBy gives date orders whose empty dates come first ascending
//      (last descending) on every engine, and databaseOrder the tie-free "database
//      order";
//   3. the page: a TReportPage holds the page writer (help topic, help file, the main
//      window's "data:" link handler), applies the report settings to the report
//      writer, writes the report into a new file of the report folder (base name +
//      "_XXXX", created exclusively with mode 0600, never replacing another file) and
//      shows it in the shared or a new browser window (ReportSameWindow).
//
// Texts: the report writer encodes the title, subtitles, captions and the query's text
// values itself, so they are handed over as they are stored. Whatever a report writes
// into the page by hand (display texts, putLine rows) goes through TReportRoad::html.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

#include "foundation/VantrellException.h"
#include "platform/DateTime.h"
#include "ui/framework/View.h"

class QDialog;
class QVBoxLayout;
class QWidget;
class TDataController;
class TDateTimeEdit;
class THTMLReport;
class THTTP;
class QCheckBox;
class TLiteLabel;
class TLiteSpeedButton;

QUILLORY_UNIT_ERROR(EReportError, "TReportRoad::");

class TReportRoad {
public:
    TReportRoad() = delete;

    // The settings section of the dialogs' control values.
    static const QString kDialogsSection;

    // Restores the stored control values ("<dialog name>.<control name>" in "Dialogs");
    // a missing or unreadable value leaves its control as designed.
    static void restoreDialogValues(TView& dialog);
    static void storeDialogValues(TView& dialog);
    // Step 3 of every parameter dialog: restores the values, calls enableControls,
    // centres the dialog on its owner (or the screen), runs it modally and stores the
    // values when it ends with OK. True when the user pressed OK.
    static bool showDialog(QDialog& dialog, TView& view);
    // The main window's parent for dialogs (nullptr without a main window).
    static QWidget* dialogOwner();
    // Opens a help topic of the main window (nothing without one).
    static void showHelp(int topic);

    // Permanent values (the settings gateway).
    static QString setting(const QString& key);
    // Several permanent values read with one statement, each as setting() reads it (the
    // value, else the row's default, else the program's own; the report folder as an
    // existing folder ending in "/").
    static QHash<QString, QString> settings(const QStringList& keys);
    static int settingInt(const QString& key);
    static bool settingBool(const QString& key);

    // A stored or user text written into the page by hand, encoded once.
    static QString html(const QString& text);

    // An ORDER BY item of a date (or other nullable) column in the connected dialect:
    // empty values sort first ascending and last descending, as on SQLite.
    static QString orderBy(const QString& column, bool descending = false);
    // "<column> < <the day after last>": a range's last day taken in whole, values stored
    // with a time of day on it included ("<column> <= <last>" for the calendar's last day,
    // which has no day after it). The literals are those of dc (nullptr: the program's database).
    static QString upToDay(const QString& column, TDateTime last, TDataController* dc = nullptr);
    // " ORDER BY <id column>" where the report leaves the order to the database
    // (nothing on Access, which keeps its own order).
    static QString databaseOrder(const QString& idColumn);
    // Today's date moved back by whole calendar months (the day kept, or the month's last).
    static TDateTime monthsBefore(TDateTime date, int months);

    // The day of a date as "mmm d, yyyy" and as "dd mmm yy" (the program's English month
    // names); empty for a date that is not set. Only the day is read, so no time-zone
    // work is done: these are written for every row of long reports.
    static QString longDay(TDateTime date);
    static QString shortDay(TDateTime date);
    // shortDay written at out (room for kShortDayRoom characters): the count written, 0 for
    // a date that is not set, or -1 for a day outside the years 1..9999, which only
    // shortDay writes.
    static constexpr int kShortDayRoom = 9;
    static int putShortDay(char16_t* out, TDateTime date);
    // A stored date field as longDay writes it; empty for NULL.
    static QString dateText(const QVariant& field);
};

// The page of one report run.
class TReportPage {
public:
    static constexpr int kReportHelpTopic = 21;

    // helpContext -1: the page has no help topic.
    explicit TReportPage(int helpContext = kReportHelpTopic);
    ~TReportPage();
    TReportPage(const TReportPage&) = delete;
    TReportPage& operator=(const TReportPage&) = delete;

    THTTP& writer() const { return *m_writer; }

    // Steps 5 and 6: the spreadsheet form and the report settings (alternate rows and
    // columns, typefaces, relative text size). Given the page, the report folder and
    // ReportSameWindow are read with them in one statement and kept for the page's open
    // and show; and on SQLite the values of the last such read are taken again, without
    // a statement, while none of the program's connections has written to the database
    // or seen a write since (dataVersion::mark). Write and open check that mark again once
    // the report's own statements have begun (a write by another program shows only then)
    // and apply the settings read anew when it changed: the report must outlive the page.
    static void applySettings(THTMLReport& report, bool exportFormat, TReportPage* page = nullptr);
    // The report folder as read with a report's other settings (TReportRoad::settings),
    // for this run's open; without it open reads the folder itself. Read before the
    // report's own queries are open, the folder needs no connection of its own.
    void useFolder(const QString& folder) { m_folder = folder; }

    // Step 8 and 9: the report's CSS after extraCss, the page opened as a new file of
    // the report folder named after baseName, the table written, the page shown. The
    // written file's path. A page that cannot be written raises EReportError; a file
    // written half is removed.
    QString write(THTMLReport& report, const QString& pageTitle, const QString& baseName,
                  const QString& extraCss = QString());
    // A page the report writes itself: opened as write opens it, filled by writeLines
    // through the page writer, then shown. A raised error closes the page unseen and
    // removes its file before it passes on.
    QString write(const QString& pageTitle, const QString& baseName, const std::function<void(THTTP&)>& writeLines);

    // The steps of write one by one, for a report that fills its page as it goes: open
    // raises EReportError when no file can be made; emitLine adds one line; show ends
    // the page and shows it, close ends it unseen (the file stays either way; a page
    // that cannot be ended raises and stays open); discard ends it unseen and removes
    // the file (nothing when not open). A page still open when it goes away is
    // discarded: the run failed half-way. Lines are gathered and
    // handed to the page writer in batches (the file gets the same bytes as line by
    // line), so a page filled by emitLine is not written through writer() as well.
    void open(const QString& pageTitle, const QString& baseName);
    void emitLine(const QString& line);
    void show();
    void close();
    void discard();

    // "<table ...><tr><td><p class="ffTitle">title</p></td></tr></table>"
    static void writeTitleTable(THTTP& page, const QString& title);

    // The file of the last write (empty before).
    QString fileName() const { return m_fileName; }

    // How written pages are shown: -1 (the default) as ReportSameWindow says, else a
    // THTTP show mode for every page (THTTP::smNone: written, not shown; for measuring
    // the reports without the browser's layout).
    static void setShowModeOverride(int mode);

private:
    void flush();
    static void applySettings(THTMLReport& report, bool exportFormat, TReportPage* page, bool mayTakeKept);
    void checkKeptSettings();

    std::unique_ptr<THTTP> m_writer;
    QString m_fileName;
    QString m_folder;  // the report folder read for this run; empty: read at open
    QString m_lines;  // gathered by emitLine, not yet written
    bool m_open = false;
    bool m_sameWindowRead = false;  // ReportSameWindow was read with the settings
    bool m_sameWindow = false;
    THTMLReport* m_keptSettings = nullptr;  // the report given kept settings, of this mark
    QByteArray m_keptMark;
};

// The frame of a parameter dialog: the tool bar (OK, Cancel, Help with its topic, Help
// enabled only when help pages exist), a body column for the report's controls and the
// spreadsheet check box every report offers. The object name names the stored values;
// the check boxes that keep their value between runs are plain QCheckBoxes (the
// program's own check box keeps none).
class TReportDialog : public TViewDialog {
    Q_OBJECT
public:
    // helpTopic 0: the Help button opens nothing.
    TReportDialog(QWidget* owner, const QString& name, const QString& caption, int helpTopic);

    // Step 3 of the road; true when the user pressed OK.
    bool showDialog();

    TLiteSpeedButton* okButton() const { return m_cmdOK; }
    TLiteSpeedButton* cancelButton() const { return m_cmdCancel; }
    TLiteSpeedButton* helpButton() const { return m_cmdHelp; }
    QCheckBox* exportFormatBox() const { return m_chkExportFormat; }

protected:
    QVBoxLayout* body() const { return m_body; }
    // A date-only edit named as given.
    TDateTimeEdit* makeDateEdit(const QString& name);
    // A label whose mnemonic focuses the buddy.
    TLiteLabel* makeLabel(const QString& caption, QWidget* buddy, const QString& name = QString());
    // A heading over a group of controls.
    TLiteLabel* makeHeading(const QString& caption);

private:
    TLiteSpeedButton* m_cmdOK = nullptr;
    TLiteSpeedButton* m_cmdCancel = nullptr;
    TLiteSpeedButton* m_cmdHelp = nullptr;
    QCheckBox* m_chkExportFormat = nullptr;
    QVBoxLayout* m_body = nullptr;
};
