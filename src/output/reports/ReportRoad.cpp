#include "output/reports/ReportRoad.h"

#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QFont>
#include <QRect>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>

#include "data/DataController.h"
#include "data/DataVersion.h"
#include "data/Dialect.h"
#include "data/LiteQuery.h"
#include "foundation/Date.h"
#include "foundation/HtmlHelp.h"
#include "foundation/MadeFrom.h"
#include "foundation/MousePointer.h"
#include "foundation/Settings.h"
#include "foundation/Toolbox.h"
#include "shell/Main.h"
#include "shell/SettingsGateway.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/DialogToolbar.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/ModalRunner.h"
#include "ui/framework/View.h"
#include "ui/web/HTMLReport.h"
#include "ui/web/HTTP.h"
#include "ui/web/PageFiles.h"

const QString TReportRoad::kDialogsSection = QStringLiteral("Dialogs");

namespace {

// Switches the program's settings to "Dialogs" for the lifetime of the object.
class DialogsSection {
public:
    DialogsSection() : m_settings(TQLRSettings::instance())
    {
        m_settings.useAlternateKey(TReportRoad::kDialogsSection);
    }
    ~DialogsSection() { m_settings.closeAlternateKey(); }
    DialogsSection(const DialogsSection&) = delete;
    DialogsSection& operator=(const DialogsSection&) = delete;
    TSettings& settings() { return m_settings; }

private:
    TSettings& m_settings;
};

// Characters gathered by TReportPage::emitLine before they are handed to the page writer.
constexpr qsizetype kLineBatch = 32768;

int& showModeOverride()
{
    static int mode = -1;
    return mode;
}

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The day of a set date; not valid otherwise.
QDate dayOf(TDateTime date)
{
    return TDate::isDateSet(date) ? dateOfSerial(date) : QDate();
}

int dialect()
{
    TDataController* data = TDataController::instance();
    return data ? data->getDialect() : sdGeneric;
}

}  // namespace

// --- The dialog ---

void TReportRoad::restoreDialogValues(TView& dialog)
{
    DialogsSection section;
    dialog.restoreControlValues(section.settings());
}

void TReportRoad::storeDialogValues(TView& dialog)
{
    DialogsSection section;
    dialog.storeControlValues(section.settings());
}

bool TReportRoad::showDialog(QDialog& dialog, TView& view)
{
    restoreDialogValues(view);
    view.enableControls();
    // Over the middle of its owner, as wide as its caption needs.
    const bool ok = IModalRunner::runCentred(dialog) == mrOk;
    if (ok)
        storeDialogValues(view);
    return ok;
}

QWidget* TReportRoad::dialogOwner()
{
    return TfrmMain::instance();
}

void TReportRoad::showHelp(int topic)
{
    if (TfrmMain* main = TfrmMain::instance())
        main->helpContext(topic);
}

// --- Settings and texts ---

QString TReportRoad::setting(const QString& key)
{
    return TSettingsGateway().getPermanentValue(key);
}

namespace {

// The stored values of some settings (the value, else the row's default; nothing for a key
// without a row) as one statement read them, and the database's mark at that read.
struct KeptSettings {
    int dialect = 0;
    QStringList keys;
    QByteArray mark;
    QHash<QString, QString> values;
};

// What readSettings gives: each key's value as TReportRoad::setting reads it, and whether
// the stored values were the kept ones (then with the mark they were kept with).
struct SettingsRead {
    QHash<QString, QString> values;
    bool kept = false;
    QByteArray mark;
};

// The stored values of the keys, read with one statement. Every report reads the same
// settings, and a report run is mostly the only thing that touches the database between
// two runs: so, on an engine where the program can tell without a statement that none of
// its connections has written or seen a write since (dataVersion::mark), the values read
// last can be taken again (mayTakeKept) while the database's mark is the one they were
// read at. A change made by another program shows only once the program's next statement
// begins: whoever takes kept values checks them again after its own statements began
// (TReportPage::checkKeptSettings).
SettingsRead readStoredSettings(TDataController* dc, const QStringList& keys, bool mayTakeKept, bool mayKeep)
{
    SettingsRead read;
    thread_local QList<KeptSettings> keptList;
    const std::optional<QByteArray> before =
        mayTakeKept || mayKeep ? dataVersion::mark(dc) : std::optional<QByteArray>();
    const auto kept = std::find_if(keptList.begin(), keptList.end(), [&](const KeptSettings& k) {
        return k.dialect == dc->getDialect() && k.keys == keys;
    });
    if (before && kept != keptList.end() && kept->mark == *before && mayTakeKept) {
        read.values = kept->values;
        read.kept = true;
        read.mark = *before;
        return read;
    }
    if (kept != keptList.end())
        keptList.erase(kept);
    // The statement's text is made once for the keys (and the dialect's quoting), and the
    // connection keeps it prepared.
    struct Source {
        int dialect = 0;
        QStringList keys;
        bool operator==(const Source&) const = default;
    };
    thread_local TMadeFrom<Source, QString> statement;
    const QString& sql = statement.get(Source{dc->getDialect(), keys}, [&] {
        QStringList literals;
        for (const QString& key : keys)
            literals << dc->Q(key);
        return QStringLiteral("SELECT Identifier, Description, DefaultValue FROM PermanentValues WHERE "
                              "Identifier IN ( ") +
            literals.join(QStringLiteral(", ")) + QStringLiteral(" )");
    });
    bool complete = false;
    {
        TLiteQuery query(dc, sql, TLiteQuery::KeepPrepared);
        for (; query.isOpen() && !query.eof(); query.next()) {
            const QString identifier = query.asString(0);
            QString value = query.asString(1);
            if (value.isEmpty())
                value = query.asString(2);
            // Keys compare without regard to case, as the engines compare them.
            for (const QString& key : keys)
                if (key.size() == identifier.size() && key.compare(identifier, Qt::CaseInsensitive) == 0)
                    read.values.insert(key, value);
        }
        complete = query.isOpen();
    }
    // Kept only when the database's mark stayed as it was while they were read: they are
    // then the values of the database that the mark stands for.
    if (mayKeep && complete && before && dataVersion::mark(dc) == before) {
        constexpr qsizetype kKeptLists = 8;
        if (keptList.size() >= kKeptLists)
            keptList.removeFirst();
        keptList.append(KeptSettings{dc->getDialect(), keys, *before, read.values});
    }
    return read;
}

// Each key's value as TReportRoad::setting reads it (the stored value, else the row's
// default, else the program's own; the report folder as an existing folder ending in "/").
SettingsRead readSettings(const QStringList& keys, bool mayTakeKept, bool mayKeep)
{
    TDataController* dc = TDataController::instance();
    SettingsRead read = dc && !keys.isEmpty() ? readStoredSettings(dc, keys, mayTakeKept, mayKeep) : SettingsRead();
    for (const QString& key : keys) {
        QString& value = read.values[key];
        if (value.isEmpty())
            value = TSettingsGateway::builtInPermanentValue(key);
        if (key == QLatin1String("ReportFolder"))
            value = TSettingsGateway::normalizeReportFolder(value);
    }
    return read;
}

}  // namespace

QHash<QString, QString> TReportRoad::settings(const QStringList& keys)
{
    return readSettings(keys, false, false).values;
}

int TReportRoad::settingInt(const QString& key)
{
    return TToolbox::toInteger(setting(key));
}

bool TReportRoad::settingBool(const QString& key)
{
    return TToolbox::toBoolean(setting(key));
}

QString TReportRoad::html(const QString& text)
{
    return TToolbox::HTMLEncode(text);
}

// --- SQL ---

QString TReportRoad::orderBy(const QString& column, bool descending)
{
    switch (dialect()) {
    // These engines put empty values last ascending and first descending.
    case sdPostgreSQL:
    case sdOracle:
    case sdDB2:
        return descending ? column + QStringLiteral(" DESC NULLS LAST") : column + QStringLiteral(" NULLS FIRST");
    default: return descending ? column + QStringLiteral(" DESC") : column;
    }
}

QString TReportRoad::upToDay(const QString& column, TDateTime last, TDataController* dc)
{
    if (!dc)
        dc = TDataController::instance();
    const QDate next = dateOfSerial(last).addDays(1);
    if (next.isValid() && next.year() <= 9999)
        return column + QStringLiteral(" < ") + dc->QDate(toDateTimeSerial(next));
    return column + QStringLiteral(" <= ") + dc->QDate(last);
}

QString TReportRoad::databaseOrder(const QString& idColumn)
{
    return dialect() == sdAccess ? QString() : QStringLiteral(" ORDER BY ") + idColumn;
}

TDateTime TReportRoad::monthsBefore(TDateTime date, int months)
{
    return toDateTimeSerial(dateOfSerial(date).addMonths(-months));
}

QString TReportRoad::longDay(TDateTime date)
{
    const QDate day = dayOf(date);
    if (!day.isValid())
        return QString();
    return QString::asprintf("%s %d, %04d", kMonths[day.month() - 1], day.day(), day.year());
}

QString TReportRoad::shortDay(TDateTime date)
{
    char16_t text[kShortDayRoom];
    const int count = putShortDay(text, date);
    if (count >= 0)
        return QString(reinterpret_cast<const QChar*>(text), count);
    const QDate day = dayOf(date);
    return QString::asprintf("%02d %s %02d", day.day(), kMonths[day.month() - 1], day.year() % 100);
}

int TReportRoad::putShortDay(char16_t* out, TDateTime date)
{
    const QDate day = dayOf(date);
    if (!day.isValid())
        return 0;
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    day.getDate(&year, &month, &dayOfMonth);
    if (year < 1 || year > 9999)
        return -1;
    const int yy = year % 100;
    const char* const name = kMonths[month - 1];
    out[0] = static_cast<char16_t>(u'0' + dayOfMonth / 10);
    out[1] = static_cast<char16_t>(u'0' + dayOfMonth % 10);
    out[2] = u' ';
    out[3] = static_cast<char16_t>(name[0]);
    out[4] = static_cast<char16_t>(name[1]);
    out[5] = static_cast<char16_t>(name[2]);
    out[6] = u' ';
    out[7] = static_cast<char16_t>(u'0' + yy / 10);
    out[8] = static_cast<char16_t>(u'0' + yy % 10);
    return kShortDayRoom;
}

QString TReportRoad::dateText(const QVariant& field)
{
    return field.isNull() || !field.isValid() ? QString() : longDay(fieldAsDateTime(field));
}

// --- The page ---

TReportPage::TReportPage(int helpContext) : m_writer(std::make_unique<THTTP>())
{
    // The busy cursor stands for the whole run, not once for each of its statements.
    TMousePointer::instance().push(crAppStart);
    m_writer->setHelpContext(helpContext);
    if (TfrmMain* main = TfrmMain::instance())
        m_writer->setHelpFile(main->getHelpFilename());
    m_writer->setOnLink(TfrmMain::linkHandler());
}

TReportPage::~TReportPage()
{
    discard();
    TMousePointer::instance().pop();
}

void TReportPage::setShowModeOverride(int mode)
{
    showModeOverride() = mode;
}

void TReportPage::applySettings(THTMLReport& report, bool exportFormat, TReportPage* page)
{
    applySettings(report, exportFormat, page, true);
}

void TReportPage::applySettings(THTMLReport& report, bool exportFormat, TReportPage* page, bool mayTakeKept)
{
    QStringList keys = {QStringLiteral("ReportAlternateRowColor"), QStringLiteral("ReportAlternateColumnColor"),
                        QStringLiteral("ReportAlternateRowCount"), QStringLiteral("ReportTitlesTypeface.Name"),
                        QStringLiteral("ReportBodyTypeface.Name"), QStringLiteral("ReportRelativeTextSize")};
    if (page)
        keys << QStringLiteral("ReportFolder") << QStringLiteral("ReportSameWindow");
    // Kept values are taken only for a page, which checks them again before it is written.
    const SettingsRead read = readSettings(keys, page && mayTakeKept, page != nullptr);
    const QHash<QString, QString>& values = read.values;
    if (page) {
        page->useFolder(values.value(QStringLiteral("ReportFolder")));
        page->m_sameWindow = TToolbox::toBoolean(values.value(QStringLiteral("ReportSameWindow")));
        page->m_sameWindowRead = true;
        page->m_keptSettings = read.kept ? &report : nullptr;
        page->m_keptMark = read.mark;
    }
    auto integer = [&values](const char* key) { return TToolbox::toInteger(values.value(QLatin1String(key))); };
    if (exportFormat)
        report.setExcelCompatible(true);
    report.setAlternateRowStyle(0, 8, 0, integer("ReportAlternateRowColor"), -1, 0, 0);
    report.setAlternateColumnColor(integer("ReportAlternateColumnColor"));
    report.setAlternateRowCount(integer("ReportAlternateRowCount"));
    const QString titles = values.value(QStringLiteral("ReportTitlesTypeface.Name"));
    const QString body = values.value(QStringLiteral("ReportBodyTypeface.Name"));
    if (!titles.isEmpty() && !body.isEmpty())
        report.setTypefaces(titles, body);
    else
        report.setTypefaceCodes(9, 0);
    report.setRelativeTextSize(integer("ReportRelativeTextSize") - 5);
}

QString TReportPage::write(THTMLReport& report, const QString& pageTitle, const QString& baseName,
                           const QString& extraCss)
{
    checkKeptSettings();
    if (!extraCss.isEmpty())
        m_writer->appendStyle(extraCss);
    m_writer->appendStyle(report.getStyleSheet());
    return write(pageTitle, baseName, [&report](THTTP& page) { report.writeHTML(page); });
}

QString TReportPage::write(const QString& pageTitle, const QString& baseName,
                           const std::function<void(THTTP&)>& writeLines)
{
    open(pageTitle, baseName);
    try {
        writeLines(*m_writer);
    } catch (...) {
        discard();
        throw;
    }
    show();
    return m_fileName;
}

void TReportPage::checkKeptSettings()
{
    // The report's own statements have begun since the settings were taken as kept: a
    // change that another program wrote before them now shows in the database's mark.
    // Changed, the settings are read anew and applied again.
    THTMLReport* report = std::exchange(m_keptSettings, nullptr);
    if (report && dataVersion::mark(TDataController::instance()) != m_keptMark)
        applySettings(*report, report->isExcelCompatible(), this, false);
}

void TReportPage::open(const QString& pageTitle, const QString& baseName)
{
    checkKeptSettings();
    const QString folder = m_folder.isEmpty() ? TReportRoad::setting(QStringLiteral("ReportFolder")) : m_folder;
    const QString name = TPageFiles::randomName(folder + baseName);
    if (!m_writer->init(pageTitle, QString(), name))
        throw EReportError(QStringLiteral("write - the report could not be written into the report folder: ") +
                               m_writer->getLastErrorMessage(),
                           0);
    m_fileName = m_writer->getOutputFileName();
    m_open = true;
}

void TReportPage::emitLine(const QString& line)
{
    // The page writer puts its indentation before a line and CR LF after it; lines
    // joined by CR LF and that indentation come out as written one by one.
    if (!m_lines.isEmpty())
        m_lines += QStringLiteral("\r\n  ");
    else
        m_lines.reserve(kLineBatch + 4096);
    m_lines += line;
    if (m_lines.size() >= kLineBatch)
        flush();
}

void TReportPage::flush()
{
    if (m_lines.isEmpty())
        return;
    m_writer->emitLine(m_lines);
    m_lines.clear();
}

void TReportPage::show()
{
    int mode = showModeOverride();
    if (mode < 0) {
        // ReportSameWindow as read with the report's other settings, or read now.
        const bool sameWindow =
            m_sameWindowRead ? m_sameWindow : TReportRoad::settingBool(QStringLiteral("ReportSameWindow"));
        mode = sameWindow ? THTTP::smSharedBrowser : THTTP::smNewBrowser;
    }
    close();
    // The page is whole: only now is it shown.
    m_writer->done(mode);
}

void TReportPage::close()
{
    flush();
    // Ending the page writes what waits in the file's buffer: a page that cannot be ended
    // stays open, so that it is discarded.
    m_writer->done(THTTP::smNone);
    m_open = false;
}

void TReportPage::discard()
{
    m_lines.clear();
    if (!m_open)
        return;
    m_open = false;
    // A page written half is no report: it is closed unseen and removed.
    try {
        m_writer->done(THTTP::smNone);
    } catch (...) {
    }
    QFile::remove(m_fileName);
    TPageFiles::remove(m_fileName);
}

void TReportPage::writeTitleTable(THTTP& page, const QString& title)
{
    page.emitLine(QStringLiteral("<table align=\"center\" width=\"100%\">"));
    page.emitLine(QStringLiteral("<tr><td><p class=\"ffTitle\">") + title + QStringLiteral("</p></td></tr>"));
    page.emitLine(QStringLiteral("</table>"));
}

// --- The parameter dialog ---

TReportDialog::TReportDialog(QWidget* owner, const QString& name, const QString& caption, int helpTopic)
    : TViewDialog(owner, name)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(8);
    const TDialogToolbar toolbar = addDialogToolbar(this, column);
    m_cmdOK = toolbar.ok;
    m_cmdOK->setDefault(true);
    m_cmdCancel = toolbar.cancel;
    m_cmdCancel->setCancel(true);
    m_cmdHelp = toolbar.help;
    m_cmdHelp->setEnabled(helpAvailable());
    if (helpTopic > 0)
        connect(m_cmdHelp, &QAbstractButton::clicked, this, [helpTopic] { TReportRoad::showHelp(helpTopic); });

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(12, 0, 12, 0);
    m_body->setSpacing(6);
    column->addLayout(m_body, 1);
    m_chkExportFormat = new QCheckBox(QStringLiteral("Format for Spreadsheet Export"), this);
    m_chkExportFormat->setObjectName(QStringLiteral("chkExportFormat"));
    m_body->addWidget(m_chkExportFormat);
}

bool TReportDialog::showDialog()
{
    adjustSize();
    setFixedSize(sizeHint());
    return TReportRoad::showDialog(*this, *this);
}

TDateTimeEdit* TReportDialog::makeDateEdit(const QString& name)
{
    auto* edit = new TDateTimeEdit(this);
    edit->setObjectName(name);
    edit->setDateTimeStyle(dtDateOnly);
    edit->setMinimumWidth(130);
    return edit;
}

TLiteLabel* TReportDialog::makeLabel(const QString& caption, QWidget* buddy, const QString& name)
{
    auto* label = new TLiteLabel(caption, this);
    if (!name.isEmpty())
        label->setObjectName(name);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

TLiteLabel* TReportDialog::makeHeading(const QString& caption)
{
    auto* label = new TLiteLabel(caption, this);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}
