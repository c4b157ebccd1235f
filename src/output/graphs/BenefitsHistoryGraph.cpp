#include "output/graphs/BenefitsHistoryGraph.h"

#include <QDate>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "data/Schema.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "foundation/Date.h"
#include "foundation/MessageDlg.h"
#include "foundation/System.h"
#include "foundation/Toolbox.h"
#include "output/graphs/BenefitsHistoryGraphDialog.h"
#include "platform/ShellOpen.h"
#include "shell/Main.h"
#include "shell/SettingsGateway.h"
#include "ui/pdf/Graph.h"
#include "ui/pdf/PdfCanvas.h"
#include "ui/pdf/PdfDoc.h"
#include "ui/pdf/TrueTypeFont.h"

namespace {

const QString kEOB = QStringLiteral("ExplanationOfBenefits");

struct TSeriesDefinition {
    const char* name;
    TColor colour;
    const char* expression;
};

const TSeriesDefinition kSeries[TBenefitsHistoryGraph::kSeriesCount] = {
    {"Insurance Paid", 0xFF00FF, "ExplanationOfBenefits.TotalBenefitsApproved"},
    {"Insurance Discounted", 0xD800D8,
     "ExplanationOfBenefits.TotalBilled - ExplanationOfBenefits.TotalBenefitsApproved - "
     "ExplanationOfBenefits.TotalPatientResponsibility"},
    {"Patient Encounter Fees", 0x0000FF, "ExplanationOfBenefits.PatientEncounterFee"},
    {"Patient Deductible", 0x0000D8, "ExplanationOfBenefits.PatientDeductible"},
    {"Patient Copayment", 0x0000B2, "ExplanationOfBenefits.PatientCoPayment"},
    {"Patient Otherwise Responsible", 0x00008C,
     "( ExplanationOfBenefits.TotalPatientResponsibility - ( ExplanationOfBenefits.PatientEncounterFee + "
     "ExplanationOfBenefits.PatientDeductible + ExplanationOfBenefits.PatientCoPayment ) )"},
};

// Months counted from the year 0, so that consecutive months differ by one.
int monthNumber(const QDate& date)
{
    return date.year() * 12 + date.month() - 1;
}

// A typeface setting that names a font the PDF writer cannot find (the designed
// defaults name Windows fonts) gives the standard fonts instead of a graph that fails.
// The font is looked up through the font configuration only: the writer's last resort,
// reading every font file of the system, takes far longer than the graph itself.
bool typefaceUsable(const QString& name, const QString& fileName, int style)
{
    if (name.isEmpty())
        return false;
    QString file = fileName;
    if (file.isEmpty()) {
        QStringList candidates;
        if (style == 1)
            candidates << name + QStringLiteral(" Bold");
        else if (style == 2)
            candidates << name + QStringLiteral(" Italic");
        candidates << name;
        for (const QString& typeface : candidates) {
            if (file.isEmpty())
                file = TSystem::instance().getTrueTypeFilename(typeface, true);
        }
    }
    if (file.isEmpty())
        return false;
    try {
        TTruetypeFont metrics(name, style);
        metrics.setFileName(file);
        metrics.loadMetrics();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The Description of the cached row with that Identifier.
QString descriptionOf(const QString& table, int id)
{
    return TCustomControllerManager::instance().getDescriptionById(table, id);
}

}  // namespace

const QString TBenefitsHistoryGraph::kTitle = QStringLiteral("Benefits History");
const QString TBenefitsHistoryGraph::kBaseName = QStringLiteral("BenefitsHistoryGraph");

TBenefitsHistoryFilters::TBenefitsHistoryFilters()
    : firstServiceDate(TDate::nullDate()), lastServiceDate(TDate::nullDate())
{
}

TBenefitsHistoryGraph::TBenefitsHistoryGraph(TDataController* controller) : m_controller(controller) {}

TBenefitsHistoryGraph::~TBenefitsHistoryGraph() = default;

TDataController* TBenefitsHistoryGraph::controller() const
{
    return m_controller ? m_controller : TDataController::instance();
}

void TBenefitsHistoryGraph::run()
{
    TBenefitsHistoryGraph graph;
    if (graph.ask())
        graph.execute();
}

bool TBenefitsHistoryGraph::ask()
{
    TfrmAskBenefitsHistoryGraph dialog(TfrmMain::instance(), m_controller);
    if (!dialog.showDialog())
        return false;
    m_filters.providerID = dialog.getProviderID();
    m_filters.personID = dialog.getPersonID();
    m_filters.firstServiceDate = dialog.getFirstServiceDate();
    m_filters.lastServiceDate = dialog.getLastServiceDate();
    m_filters.benefitClassID = dialog.getBenefitClassID();
    m_filters.networkClassID = dialog.getNetworkClassID();
    return true;
}

// --- the queries -------------------------------------------------------------------------

QString TBenefitsHistoryGraph::fromList() const
{
    QString from = kEOB;
    if (m_filters.providerID != -1)
        from += QStringLiteral(", HealthcareProviderAccount");
    return from;
}

QString TBenefitsHistoryGraph::whereText() const
{
    TDataController* dc = controller();
    QStringList conditions;
    if (TDate::isDateSet(m_filters.firstServiceDate))
        conditions << QStringLiteral("ExplanationOfBenefits.DateOfService >= ") + dc->QDate(m_filters.firstServiceDate);
    if (TDate::isDateSet(m_filters.lastServiceDate))
        conditions << QStringLiteral("ExplanationOfBenefits.DateOfService <= ") + dc->QDate(m_filters.lastServiceDate);
    if (m_filters.providerID != -1) {
        conditions << QStringLiteral("ExplanationOfBenefits.ProviderAccountID = HealthcareProviderAccount.Identifier");
        conditions << QStringLiteral("HealthcareProviderAccount.HealthcareProviderID = ") +
                dc->QInt(m_filters.providerID);
    }
    if (m_filters.personID != -1)
        conditions << QStringLiteral("ExplanationOfBenefits.PersonID = ") + dc->QInt(m_filters.personID);
    if (m_filters.benefitClassID != -1)
        conditions << QStringLiteral("ExplanationOfBenefits.BenefitClassID = ") + dc->QInt(m_filters.benefitClassID);
    if (m_filters.networkClassID != -1)
        conditions << QStringLiteral("ExplanationOfBenefits.NetworkClassID = ") + dc->QInt(m_filters.networkClassID);
    // An EOB without a date of service has no month to go into.
    conditions << QStringLiteral("ExplanationOfBenefits.DateOfService IS NOT NULL");

    QString joined;
    for (const QString& c : conditions)
        joined += (joined.isEmpty() ? QStringLiteral("( ") : QStringLiteral("AND ( ")) + c + QStringLiteral(" ) ");
    return QStringLiteral(" WHERE ( ") + joined + QStringLiteral(")");
}

QString TBenefitsHistoryGraph::rangeStatement() const
{
    return QStringLiteral(
               "SELECT MIN( ExplanationOfBenefits.DateOfService ), MAX( "
               "ExplanationOfBenefits.DateOfService ) FROM ") +
        fromList() + whereText();
}

QString TBenefitsHistoryGraph::seriesStatement(int seriesIndex) const
{
    return QStringLiteral("SELECT ExplanationOfBenefits.DateOfService, ") + seriesExpression(seriesIndex) +
        QStringLiteral(" FROM ") + fromList() + whereText() +
        QStringLiteral(" ORDER BY ExplanationOfBenefits.DateOfService");
}

QString TBenefitsHistoryGraph::seriesName(int seriesIndex)
{
    return QString::fromLatin1(kSeries[seriesIndex].name);
}

QString TBenefitsHistoryGraph::seriesExpression(int seriesIndex)
{
    return QString::fromLatin1(kSeries[seriesIndex].expression);
}

int TBenefitsHistoryGraph::seriesColour(int seriesIndex)
{
    return kSeries[seriesIndex].colour;
}

QString TBenefitsHistoryGraph::monthLabel(TDateTime date)
{
    const QDate day = dateOfSerial(date);
    return TDate(toDateTimeSerial(QDate(day.year(), day.month(), 1))).asFormattedString(QStringLiteral("mmm yy"));
}

QString TBenefitsHistoryGraph::tooManyMonthsText(TDateTime first, TDateTime last, int months)
{
    const QString format = QStringLiteral("mmmm d, yyyy");
    return QStringLiteral(
               "The explanations of benefits you selected were received between %1 and %2, over %3 "
               "months; a history graph can show at most %4 months.\n\nPlease choose a shorter range "
               "of service dates, or correct the date of service of an EOB that was typed wrongly.")
        .arg(TDate(first).asFormattedString(format), TDate(last).asFormattedString(format))
        .arg(months)
        .arg(TGraph::MaxXPoints);
}

QStringList TBenefitsHistoryGraph::describeFilters() const
{
    QStringList lines;
    QString first;
    if (m_filters.providerID != -1)
        first += QStringLiteral("Healthcare Provider ") +
            descriptionOf(QStringLiteral("HealthcareProvider"), m_filters.providerID) + QLatin1Char(' ');
    if (m_filters.personID != -1) {
        TSchema* people = TCustomControllerManager::instance().getSingletonSchemaByName(QStringLiteral("Person"));
        if (people && people->getRecordCount() > 1 &&
            people->locate(people->getFieldNumber(QStringLiteral("Identifier")), m_filters.personID))
            first += QStringLiteral("for ") +
                people->getFieldValue(people->getFieldNumber(QStringLiteral("FirstName"))) + QLatin1Char(' ') +
                people->getFieldValue(people->getFieldNumber(QStringLiteral("LastName"))) + QLatin1Char(' ');
    }
    QString second;
    if (m_filters.benefitClassID != -1)
        second += descriptionOf(QStringLiteral("BenefitClassList"), m_filters.benefitClassID) + QLatin1Char(' ');
    if (m_filters.networkClassID != -1)
        second += descriptionOf(QStringLiteral("NetworkClassList"), m_filters.networkClassID) + QLatin1Char(' ');
    const QString third = TToolbox::dateRangePhrase(QStringLiteral("based on services rendered "),
                                                    m_filters.firstServiceDate, m_filters.lastServiceDate);
    for (const QString& line : {first, second, third}) {
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// --- the data ----------------------------------------------------------------------------

TBenefitsHistoryGraph::TLoadResult TBenefitsHistoryGraph::load()
{
    m_graph = std::make_unique<TGraph>();
    for (int i = 0; i < kSeriesCount; ++i)
        m_graph->addSeries(seriesName(i), kSeries[i].colour, i + 1);
    m_monthCount = 0;

    QDate firstDay, lastDay;
    {
        TLiteQuery range(controller(), rangeStatement());
        if (!range.isOpen() || range.eof() || range.getField(0).isNull() || range.getField(1).isNull())
            return TLoadResult::NoData;
        m_firstDate = range.asDateTime(0);
        m_lastDate = range.asDateTime(1);
        firstDay = dateOfSerial(m_firstDate);
        lastDay = dateOfSerial(m_lastDate);
    }
    if (!firstDay.isValid() || !lastDay.isValid())
        return TLoadResult::TooManyMonths;
    const int firstMonth = monthNumber(firstDay);
    const qint64 months = qint64(monthNumber(lastDay)) - firstMonth + 1;
    if (months > TGraph::MaxXPoints || months < 1) {
        m_monthCount = int(months);
        return TLoadResult::TooManyMonths;
    }
    m_monthCount = int(months);

    const QDate start(firstDay.year(), firstDay.month(), 1);
    for (int m = 0; m < m_monthCount; ++m)
        m_graph->addXLabel(m, monthLabel(toDateTimeSerial(start.addMonths(m))), 0);
    // Every month has a value in every series: a month without an EOB is a bar of height 0.
    for (int i = 0; i < kSeriesCount; ++i)
        m_graph->series(i).values().set(m_monthCount - 1, 0);

    bool hasData = false;
    for (int i = 0; i < kSeriesCount; ++i) {
        TDoubleArray& values = m_graph->series(i).values();
        TLiteQuery rows(controller(), seriesStatement(i));
        if (!rows.isOpen())
            return TLoadResult::NoData;
        for (; !rows.eof(); rows.next()) {
            const TDateTime date = rows.asDateTime(0);
            const QDate day = dateOfSerial(date);
            const int index = day.isValid() ? monthNumber(day) - firstMonth : -1;
            // A row written after the range was read can fall outside it.
            if (index < 0 || index >= m_monthCount)
                throw EGraphError(QStringLiteral("getXPointByLabel - No such X-label: ") + monthLabel(date), 3709);
            const QVariant amount = rows.getField(1);
            if (!amount.isNull())
                values.set(index, values.get(index) + fieldAsDouble(amount));
            if (i == 0)
                hasData = true;
        }
        if (i == 0 && !hasData)
            return TLoadResult::NoData;
    }
    return TLoadResult::Loaded;
}

// --- the document ------------------------------------------------------------------------

QString TBenefitsHistoryGraph::writeDocument()
{
    const TSettingsGateway settings(m_controller);
    const auto setting = [&](const char* key) { return settings.getPermanentValue(QString::fromLatin1(key)); };

    m_document = std::make_unique<TPdfDoc>();
    m_document->landscape = true;
    m_document->StartDocument();
    TPdfInfo* info = m_document->GetInfo();
    info->SetAuthor((setting("FirstName") + QLatin1Char(' ') + setting("LastName")).trimmed());
    info->SetCreator(QStringLiteral("Quillory"));
    info->SetTitle(kTitle);
    m_document->AddPage();

    TGraph& graph = *m_graph;
    graph.setFillMode(TfrmMain::getGraphFillMode(setting("GraphFill").toLower()));
    if (TToolbox::toBoolean(setting("GraphExploded")))
        graph.setExplode(20);
    graph.setTitle(kTitle);
    for (const QString& line : describeFilters())
        graph.addTitle(line);
    graph.setPageLayout(0.5, 0.5, 10, 7.5);
    const QString titles = setting("GraphTitlesTypeface.Name");
    const QString titlesFile = setting("GraphTitlesTypeface.Filename");
    const QString legend = setting("GraphLegendTypeface.Name");
    const QString legendFile = setting("GraphLegendTypeface.Filename");
    // The titles are drawn bold and italic, the legend upright.
    if (typefaceUsable(titles, titlesFile, 1) && typefaceUsable(titles, titlesFile, 2))
        graph.setTitlesTypeface(titles, titlesFile);
    if (typefaceUsable(legend, legendFile, 0))
        graph.setLegendTypeface(legend, legendFile);

    graph.emitPDF(*m_document, 0);
    return m_document->SaveToNewFile(setting("ReportFolder"), kBaseName);
}

QString TBenefitsHistoryGraph::execute()
{
    const TLoadResult loaded = load();
    if (loaded == TLoadResult::NoData) {
        TfrmMessageDlg::showMessageWithCaption(QStringLiteral("No Data To Graph"),
                                               QStringLiteral("Your selections resulted in a graph with nothing to "
                                                              "display!"),
                                               mkInformation, mbOK, 0);
        return {};
    }
    if (loaded == TLoadResult::TooManyMonths) {
        TfrmMessageDlg::showMessageWithCaption(QStringLiteral("Benefits History Graph"),
                                               tooManyMonthsText(m_firstDate, m_lastDate, m_monthCount), mkWarning,
                                               mbOK, 0);
        return {};
    }
    const QString path = writeDocument();
    m_document.reset();
    const int code = TShellOpen::open(path);
    if (code < 32) {
        TfrmMessageDlg::showMessageWithCaption(
            QStringLiteral("Error Starting PDF Reader"),
            QStringLiteral("Windows returned this error message: ") + TSystem::shellErrorText(code) +
                QStringLiteral("\r\r") +
                QStringLiteral("Usually, this is caused be a missing, outdated or incorrectly installed ") +
                QStringLiteral("version of Adobe\u00AE Acrobat Reader\u00AE. We recommend that you use a version that "
                               "it at ") +
                QStringLiteral("least as recent as 5.0.5. You can download and install a current version of") +
                QStringLiteral("this product by visiting Adobe's website at ") +
                QStringLiteral("https://get.adobe.com/reader/"),
            mkError, mbOK, 0);
    }
    return path;
}
