#include "output/graphs/BenefitsDispositionGraph.h"

#include <QFileInfo>

#include <memory>
#include <utility>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "data/Schema.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "foundation/MessageDlg.h"
#include "foundation/System.h"
#include "foundation/Toolbox.h"
#include "output/graphs/BenefitsDispositionGraphDialog.h"
#include "platform/ShellOpen.h"
#include "shell/Main.h"
#include "shell/SettingsGateway.h"
#include "ui/framework/View.h"
#include "ui/pdf/Graph.h"
#include "ui/pdf/PdfDoc.h"

const QString TBenefitsDispositionGraph::kTitle = QStringLiteral("Benefits Disposition");
const QString TBenefitsDispositionGraph::kFileBase = QStringLiteral("BenefitsDispositionGraph");
const QString TBenefitsDispositionGraph::kCreator = QStringLiteral("Quillory Benefits Disposition Graph");

namespace {

const QString kDispositionBills = QStringLiteral("MedicalBill");
const QString kDispositionEobs = QStringLiteral("ExplanationOfBenefits");
const QString kDispositionReaderAddress = QStringLiteral("https://get.adobe.com/reader/");

// A text column of the cached row with that Identifier; empty when there is none.
QString dispositionCachedText(const QString& table, int id, const QString& column)
{
    TSchema* schema = TCustomControllerManager::instance().getSingletonSchemaByName(table);
    if (!schema || !schema->locate(0, id))
        return QString();
    const int field = schema->getFieldNumber(column);
    return field < 0 ? QString() : schema->getFieldValue(field);
}

int dispositionCachedCount(const QString& table)
{
    TSchema* schema = TCustomControllerManager::instance().getSingletonSchemaByName(table);
    return schema ? schema->getRecordCount() : 0;
}

// A typeface of the settings that the PDF writer can find: with its font file when that
// file exists, else by its name when a TrueType file is installed for it; otherwise the
// standard fonts (the empty name), so that a typeface that is not installed here (the
// delivered setting names one of another system) does not stop the graph.
std::pair<QString, QString> dispositionTypeface(const QString& name, const QString& fileName)
{
    if (name.trimmed().isEmpty())
        return {};
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile())
        return {name, fileName};
    if (!TSystem::instance().getTrueTypeFilename(name, true).isEmpty())
        return {name, QString()};
    return {};
}

}  // namespace

double TBenefitsDispositionSums::pieTotal() const
{
    return slice(insurancePaid) + slice(insuranceDiscounted) + slice(encounterFees) + slice(deductible) +
        slice(coPayment) + slice(otherwiseResponsible());
}

bool TBenefitsDispositionSums::hasData() const
{
    for (double sum :
         {billTotal, insurancePaid, insuranceDiscounted, encounterFees, deductible, coPayment, patientTotal})
        if (sum > kHalfCent)
            return true;
    return false;
}

TBenefitsDispositionGraph::TBenefitsDispositionGraph() = default;
TBenefitsDispositionGraph::~TBenefitsDispositionGraph() = default;

void TBenefitsDispositionGraph::run()
{
    TBenefitsDispositionGraph graph;
    if (graph.ask())
        graph.execute();
}

bool TBenefitsDispositionGraph::ask()
{
    TfrmAskBenefitsDispositionGraph dialog(applicationMainForm());
    if (!dialog.showDialog())
        return false;
    m_filter.providerID = dialog.getProviderID();
    m_filter.personID = dialog.getPersonID();
    m_filter.firstServiceDate = dialog.getFirstServiceDate();
    m_filter.lastServiceDate = dialog.getLastServiceDate();
    m_filter.benefitClassID = dialog.getBenefitClassID();
    m_filter.networkClassID = dialog.getNetworkClassID();
    return true;
}

QString TBenefitsDispositionGraph::filterSql(const QString& table, const TBenefitsGraphFilter& filter,
                                             const TDataController& controller)
{
    const bool bills = table == kDispositionBills;
    if (!bills && table != kDispositionEobs)
        throw EBenefitsDispositionGraphError(QStringLiteral("filterSql - not a graphed table: ") + table, 0);
    QString from = table;
    if (filter.providerID != -1)
        from += QStringLiteral(", HealthcareProviderAccount");
    if (bills && (filter.benefitClassID != -1 || filter.networkClassID != -1))
        from += QStringLiteral(", MedicalVisit");

    QStringList conditions;
    const QString dateColumn =
        bills ? QStringLiteral("MedicalBill.ServiceDate") : QStringLiteral("ExplanationOfBenefits.DateOfService");
    if (TDate::isDateSet(filter.firstServiceDate))
        conditions << dateColumn + QStringLiteral(" >= ") + controller.QDate(filter.firstServiceDate);
    if (TDate::isDateSet(filter.lastServiceDate))
        conditions << dateColumn + QStringLiteral(" <= ") + controller.QDate(filter.lastServiceDate);
    if (filter.providerID != -1) {
        const QString id = controller.QInt(filter.providerID);
        if (bills)
            conditions << QStringLiteral(
                              "MedicalBill.ProviderAccountID = HealthcareProviderAccount.Identifier AND "
                              "HealthcareProviderAccount.HealthcareProviderID = ") +
                    id;
        else
            conditions << QStringLiteral(
                              "ExplanationOfBenefits.ProviderAccountID = HealthcareProviderAccount.Identifier")
                       << QStringLiteral("HealthcareProviderAccount.HealthcareProviderID = ") + id;
    }
    if (filter.personID != -1)
        conditions << table + QStringLiteral(".PersonID = ") + controller.QInt(filter.personID);
    const QString visitJoin = QStringLiteral("MedicalBill.MedicalVisitID = MedicalVisit.Identifier");
    if (filter.benefitClassID != -1) {
        const QString id = controller.QInt(filter.benefitClassID);
        if (bills)
            conditions << visitJoin << QStringLiteral("MedicalVisit.BenefitClassID = ") + id;
        else
            conditions << QStringLiteral("ExplanationOfBenefits.BenefitClassID = ") + id;
    }
    if (filter.networkClassID != -1) {
        const QString id = controller.QInt(filter.networkClassID);
        if (bills)
            conditions << visitJoin << QStringLiteral("MedicalVisit.NetworkClassID = ") + id;
        else
            conditions << QStringLiteral("ExplanationOfBenefits.NetworkClassID = ") + id;
    }

    QString joined;
    for (const QString& condition : conditions)
        joined +=
            (joined.isEmpty() ? QStringLiteral("( ") : QStringLiteral("AND ( ")) + condition + QStringLiteral(" ) ");
    return joined.isEmpty() ? from : from + QStringLiteral(" WHERE ( ") + joined + QStringLiteral(")");
}

TBenefitsDispositionSums TBenefitsDispositionGraph::querySums() const
{
    TDataController* controller = TDataController::instance();
    const QString bills = filterSql(kDispositionBills, m_filter, *controller);
    const QString eobs = filterSql(kDispositionEobs, m_filter, *controller);
    const auto eobSum = [&](const char* expression) {
        return TLiteQuery::singleDouble(QStringLiteral("SELECT SUM( ") + QString::fromLatin1(expression) +
                                        QStringLiteral(" ) FROM ") + eobs);
    };
    TBenefitsDispositionSums sums;
    sums.billTotal = TLiteQuery::singleDouble(QStringLiteral("SELECT SUM( MedicalBill.TotalAmount ) FROM ") + bills);
    sums.insurancePaid = eobSum("ExplanationOfBenefits.TotalBenefitsApproved");
    sums.insuranceDiscounted = eobSum(
        "ExplanationOfBenefits.TotalBilled - ExplanationOfBenefits.TotalBenefitsApproved - "
        "ExplanationOfBenefits.TotalPatientResponsibility");
    sums.encounterFees = eobSum("ExplanationOfBenefits.PatientEncounterFee");
    sums.deductible = eobSum("ExplanationOfBenefits.PatientDeductible");
    sums.coPayment = eobSum("ExplanationOfBenefits.PatientCoPayment");
    sums.patientTotal = eobSum("ExplanationOfBenefits.TotalPatientResponsibility");
    return sums;
}

QStringList TBenefitsDispositionGraph::describeFilters() const
{
    QStringList lines;
    QString first;
    if (m_filter.providerID != -1)
        first += QStringLiteral("Healthcare Provider ") +
            dispositionCachedText(QStringLiteral("HealthcareProvider"), m_filter.providerID,
                                  QStringLiteral("Description")) +
            QStringLiteral(" ");
    if (m_filter.personID != -1 && dispositionCachedCount(QStringLiteral("Person")) > 1)
        first += QStringLiteral("for ") +
            dispositionCachedText(QStringLiteral("Person"), m_filter.personID, QStringLiteral("FirstName")) +
            QStringLiteral(" ") +
            dispositionCachedText(QStringLiteral("Person"), m_filter.personID, QStringLiteral("LastName")) +
            QStringLiteral(" ");
    lines << first;

    QString second;
    if (m_filter.benefitClassID != -1)
        second += dispositionCachedText(QStringLiteral("BenefitClassList"), m_filter.benefitClassID,
                                        QStringLiteral("Description")) +
            QStringLiteral(" ");
    if (m_filter.networkClassID != -1)
        second += dispositionCachedText(QStringLiteral("NetworkClassList"), m_filter.networkClassID,
                                        QStringLiteral("Description")) +
            QStringLiteral(" ");
    lines << second;

    lines << TToolbox::dateRangePhrase(QStringLiteral("based on services rendered "), m_filter.firstServiceDate,
                                       m_filter.lastServiceDate);
    lines.removeAll(QString());
    return lines;
}

void TBenefitsDispositionGraph::fillGraph(TGraph& graph, const TBenefitsDispositionSums& sums) const
{
    graph.addSeries(QStringLiteral("Benefits"), graph.nextSeriesColor(), 1);
    struct Slice {
        const char* label;
        TColor colour;
        double value;
    };
    const Slice slices[] = {
        {"Insurance Paid", 0xFF00FF, sums.insurancePaid},
        {"Insurance Discounted", 0xFF00FF, sums.insuranceDiscounted},
        {"Pat. Encounter Fees", 0x0000FF, sums.encounterFees},
        {"Pat. Deductible", 0x0000FF, sums.deductible},
        {"Pat. Copayment", 0x0000FF, sums.coPayment},
        {"Pat. Otherwise Responsible", 0x0000FF, sums.otherwiseResponsible()},
    };
    int number = 0;
    for (const Slice& slice : slices) {
        ++number;
        graph.addXValue(number, QString::fromLatin1(slice.label), slice.colour, 0);
        graph.setValue(1, number, TBenefitsDispositionSums::slice(slice.value));
    }
}

QString TBenefitsDispositionGraph::execute()
{
    const TBenefitsDispositionSums sums = querySums();
    // A pie of nothing has no slices to divide: nothing is drawn and no file is made.
    if (!sums.canDraw()) {
        TfrmMessageDlg::showMessageWithCaption(QStringLiteral("No Data To Graph"),
                                               QStringLiteral("Your selections resulted in a graph with nothing to "
                                                              "display!"),
                                               mkInformation, mbOK, 0);
        return QString();
    }

    const TSettingsGateway settings;
    const auto setting = [&](const char* key) { return settings.getPermanentValue(QString::fromLatin1(key)); };

    auto document = std::make_unique<TPdfDoc>();
    auto graph = std::make_unique<TGraph>();
    document->landscape = true;
    document->StartDocument();
    TPdfInfo* info = document->GetInfo();
    info->SetAuthor(setting("FirstName") + QStringLiteral(" ") + setting("LastName"));
    info->SetCreator(kCreator);
    info->SetTitle(kTitle);
    document->AddPage();

    graph->setFillMode(TfrmMain::getGraphFillMode(setting("GraphFill").toLower()));
    if (TToolbox::toBoolean(setting("GraphExploded")))
        graph->setExplode(20);
    graph->setTitle(kTitle);
    for (const QString& line : describeFilters())
        graph->addTitle(line);
    graph->setPageLayout(0.5, 0.5, 10, 7.5);
    const auto titles =
        dispositionTypeface(setting("GraphTitlesTypeface.Name"), setting("GraphTitlesTypeface.Filename"));
    graph->setTitlesTypeface(titles.first, titles.second);
    const auto legend =
        dispositionTypeface(setting("GraphLegendTypeface.Name"), setting("GraphLegendTypeface.Filename"));
    graph->setLegendTypeface(legend.first, legend.second);
    fillGraph(*graph, sums);
    graph->emitPDF(*document, 4);

    // Written beside its final name and renamed when complete: a failure leaves no file.
    const QString path = document->SaveToNewFile(setting("ReportFolder"), kFileBase);
    const int code = TShellOpen::open(path);
    if (code <= 32)
        TfrmMessageDlg::showMessageWithCaption(QStringLiteral("Error Starting PDF Reader"), readerErrorText(code),
                                               mkError, mbOK, 0);
    return path;
}

QString TBenefitsDispositionGraph::readerErrorText(int code)
{
    return QStringLiteral("Windows returned this error message: ") + TSystem::shellErrorText(code) +
        QStringLiteral("\r\r") +
        QStringLiteral("Usually, this is caused be a missing, outdated or incorrectly installed ") +
        QStringLiteral("version of Adobe\u00AE Acrobat Reader\u00AE. We recommend that you use a version that it at ") +
        QStringLiteral("least as recent as 5.0.5. You can download and install a current version of") +
        QStringLiteral("this product by visiting Adobe's website at ") + kDispositionReaderAddress;
}
