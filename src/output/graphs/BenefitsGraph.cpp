/*
 * Holds the steps that benefits graphs share: turning a filter into SQL, describing the same
 * filter in title lines, writing a filled graph to a one-page PDF file and opening that file. The
 * caller queries with the SQL text, fills the graph, then passes it to write and the resulting
 * path to open. In a filter, the ID -1 or an unset date means no restriction, and the SQL and the
 * description both follow that rule. Looks, fonts, author and target folder come from the stored
 * settings at the time of writing.
 */
#include "output/graphs/BenefitsGraph.h"

#include <QDir>

#include <memory>

#include "data/DataController.h"
#include "data/Schema.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "foundation/MessageDlg.h"
#include "foundation/System.h"
#include "foundation/Toolbox.h"
#include "platform/ShellOpen.h"
#include "shell/Main.h"
#include "shell/SettingsGateway.h"
#include "ui/pdf/Graph.h"
#include "ui/pdf/PdfDoc.h"

namespace {

// These names serve both as the test for the kind of table and as the SQL text itself.
const QString kBills = QStringLiteral("MedicalBill");
const QString kEobs = QStringLiteral("ExplanationOfBenefits");

// The Description of the cached row with that Identifier.
QString descriptionOf(const QString& table, int id)
{
    return TCustomControllerManager::instance().getDescriptionById(table, id);
}

}  // namespace

// Answers what follows FROM in a query: the tables and, if there are conditions, a WHERE clause. A
// bill filter on person 3 alone gives "MedicalBill WHERE ( ( MedicalBill.PersonID = 3 ) )", and an
// empty filter gives just the table name.
QString TBenefitsGraph::filterSql(const QString& table, const TBenefitsGraphFilter& filter,
                                  const TDataController& controller, const QStringList& moreConditions)
{
    const bool bills = table == kBills;
    if (!bills && table != kEobs)
        throw EBenefitsGraphError(QStringLiteral("filterSql - not a graphed table: ") + table, 0);
    QString from = table;
    // A table added here needs its join condition below under the same test. Without it every row
    // would pair with every account and the sums would multiply.
    if (filter.providerID != -1)
        from += QStringLiteral(", HealthcareProviderAccount");
    // A bill reaches its benefit and network class through its visit, while an EOB has both
    // columns itself and needs no further table.
    if (bills && (filter.benefitClassID != -1 || filter.networkClassID != -1))
        from += QStringLiteral(", MedicalVisit");

    QStringList conditions;
    const QString dateColumn =
        bills ? QStringLiteral("MedicalBill.ServiceDate") : QStringLiteral("ExplanationOfBenefits.DateOfService");
    // Either date may be set alone, and both limits are inclusive.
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
    // With both classes chosen this join stands twice in the WHERE clause, which changes nothing
    // in the result.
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
    // Added as they are, so the caller must pass complete SQL conditions with values already
    // written as SQL.
    conditions << moreConditions;

    QString joined;
    // Each condition gets its own parentheses, so one that contains AND or OR inside still counts
    // as a single term.
    for (const QString& condition : conditions)
        joined +=
            (joined.isEmpty() ? QStringLiteral("( ") : QStringLiteral("AND ( ")) + condition + QStringLiteral(" ) ");
    return joined.isEmpty() ? from : from + QStringLiteral(" WHERE ( ") + joined + QStringLiteral(")");
}

// Gives up to three lines: provider and family member, then the two classes, then the dates. A
// line without content is dropped, so the titles show no gaps.
QStringList TBenefitsGraph::describeFilter(const TBenefitsGraphFilter& filter)
{
    QString first;
    if (filter.providerID != -1)
        first += QStringLiteral("Healthcare Provider ") +
            descriptionOf(QStringLiteral("HealthcareProvider"), filter.providerID) + QLatin1Char(' ');
    if (filter.personID != -1) {
        // Naming the family member tells something only in a family of more than one.
        TSchema* people = TCustomControllerManager::instance().getSingletonSchemaByName(QStringLiteral("Person"));
        // The order matters: locate must find the person's row before the name fields are read
        // from it. A person who isn't found is left out of the line.
        if (people && people->getRecordCount() > 1 &&
            people->locate(people->getFieldNumber(QStringLiteral("Identifier")), filter.personID))
            first += QStringLiteral("for ") +
                people->getFieldValue(people->getFieldNumber(QStringLiteral("FirstName"))) + QLatin1Char(' ') +
                people->getFieldValue(people->getFieldNumber(QStringLiteral("LastName"))) + QLatin1Char(' ');
    }
    QString second;
    if (filter.benefitClassID != -1)
        second += descriptionOf(QStringLiteral("BenefitClassList"), filter.benefitClassID) + QLatin1Char(' ');
    if (filter.networkClassID != -1)
        second += descriptionOf(QStringLiteral("NetworkClassList"), filter.networkClassID) + QLatin1Char(' ');
    const QString third = TToolbox::dateRangePhrase(QStringLiteral("based on services rendered "),
                                                    filter.firstServiceDate, filter.lastServiceDate);
    QStringList lines;
    for (const QString& line : {first, second, third}) {
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// Draws the graph on a single landscape page and answers the path of the saved file. The series
// and values must already be in the graph, as this adds just the looks, titles and layout.
QString TBenefitsGraph::write(TGraph& graph, const QString& title, const QString& creator, const QString& fileBase,
                              const TBenefitsGraphFilter& filter, int mode, TDataController* controller)
{
    const TSettingsGateway settings(controller);
    const auto setting = [&](const char* key) { return settings.getPermanentValue(QString::fromLatin1(key)); };

    // The smart pointer frees the document also when a later step raises.
    auto document = std::make_unique<TPdfDoc>();
    document->landscape = true;
    document->StartDocument();
    TPdfInfo* info = document->GetInfo();
    info->SetAuthor((setting("FirstName") + QLatin1Char(' ') + setting("LastName")).trimmed());
    info->SetCreator(creator);
    info->SetTitle(title);
    document->AddPage();

    graph.setFillMode(TfrmMain::getGraphFillMode(setting("GraphFill").toLower()));
    // An empty setting reads as false, which leaves the slices together.
    if (TToolbox::toBoolean(setting("GraphExploded")))
        graph.setExplode(20);
    graph.setTitle(title);
    for (const QString& line : describeFilter(filter))
        graph.addTitle(line);
    graph.setPageLayout(0.5, 0.5, 10, 7.5);
    graph.setTitlesTypeface(setting("GraphTitlesTypeface.Name"), setting("GraphTitlesTypeface.Filename"));
    graph.setLegendTypeface(setting("GraphLegendTypeface.Name"), setting("GraphLegendTypeface.Filename"));
    // Comes last because the fill, titles, layout and typefaces set above must be known when the
    // page is drawn.
    graph.emitPDF(*document, mode);

    // Written beside its final name and renamed when complete: a failure leaves no file.
    return document->SaveToNewFile(setting("ReportFolder"), fileBase);
}

// A failure is shown to the user and not raised, so the caller goes on with a file that is still
// there.
void TBenefitsGraph::open(const QString& path)
{
    // The shell's manner: above 32 is success. What the system said of a failure is
    // the opener's own text, else the meaning of the shell's code.
    QString said;
    const int code = TShellOpen::open(path, &said);
    if (code > 32)
        return;
    // The code is turned into words just when the opener gave no text of its own.
    if (said.isEmpty())
        said = TSystem::shellErrorText(code);
    TfrmMessageDlg::showMessageWithCaption(QStringLiteral("Error Starting PDF Reader"), readerErrorText(said, path),
                                           mkError, mbOK, 0);
}

// This only informs: the caller must itself return before drawing or writing.
void TBenefitsGraph::tellNoData()
{
    TfrmMessageDlg::showMessageWithCaption(
        QStringLiteral("No Data To Graph"),
        QStringLiteral("Your selections resulted in a graph with nothing to display!"), mkInformation, mbOK, 0);
}

// The general advice without a file; the form with a path builds on it.
QString TBenefitsGraph::readerErrorText(const QString& systemText)
{
    return QStringLiteral("The system returned this error message: ") + systemText + QStringLiteral("\r\r") +
        QStringLiteral("Usually, this is caused be a missing, outdated or incorrectly installed ") +
        QStringLiteral("version of Adobe\u00AE Acrobat Reader\u00AE. We recommend that you use a version that it at ") +
        QStringLiteral("least as recent as 5.0.5. You can download and install a current version of") +
        QStringLiteral("this product by visiting Adobe's website at https://get.adobe.com/reader/");
}

QString TBenefitsGraph::readerErrorText(const QString& systemText, const QString& path)
{
    // The graph is kept: say where, so that it can be opened by hand.
    return readerErrorText(systemText) + QStringLiteral("\r\rThe graph was saved as:\r") +
        QDir::toNativeSeparators(path);
}
