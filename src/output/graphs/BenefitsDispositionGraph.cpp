/*
 * Turns the user's filter into a pie of six shares of benefit money. The command asks for the
 * filter, sums the filtered bills and explanations of benefits in the database, and stops with a
 * message when the sums leave nothing to draw. Otherwise the sums become one series of a graph,
 * which the shared benefits graph code writes to a PDF file and opens. The filter is the one state
 * kept between these steps, so it must be set, by the dialog or by the caller, before the sums are
 * queried.
 */
#include "output/graphs/BenefitsDispositionGraph.h"

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "output/graphs/BenefitsDispositionGraphDialog.h"
#include "shell/Main.h"
#include "ui/pdf/Graph.h"

const QString TBenefitsDispositionGraph::kTitle = QStringLiteral("Benefits Disposition");
const QString TBenefitsDispositionGraph::kFileBase = QStringLiteral("BenefitsDispositionGraph");
const QString TBenefitsDispositionGraph::kCreator = QStringLiteral("Quillory Benefits Disposition Graph");

namespace {

// filterSql raises for a table name other than these two.
const QString kDispositionBills = QStringLiteral("MedicalBill");
const QString kDispositionEobs = QStringLiteral("ExplanationOfBenefits");

}  // namespace

// Each amount is clamped before adding, exactly as fillGraph clamps it, so the total matches the
// slices drawn. With 80 paid, -10 discounted and a co-payment of 20 that is the whole patient
// total, the answer is 100, not 90.
double TBenefitsDispositionSums::pieTotal() const
{
    return slice(insurancePaid) + slice(insuranceDiscounted) + slice(encounterFees) + slice(deductible) +
        slice(coPayment) + slice(otherwiseResponsible());
}

// The billed total counts here but has no slice: bills of 50 without any EOB give true here, yet
// canDraw still answers false because pieTotal is 0.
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
    // Taken over after OK alone, so a cancelled dialog leaves the earlier filter in place.
    m_filter = dialog.filter();
    return true;
}

TBenefitsDispositionSums TBenefitsDispositionGraph::querySums() const
{
    TDataController* controller = TDataController::instance();
    const QString bills = TBenefitsGraph::filterSql(kDispositionBills, m_filter, *controller);
    const QString eobs = TBenefitsGraph::filterSql(kDispositionEobs, m_filter, *controller);
    // All EOB sums share one FROM and WHERE text, so they cover the same rows and can be
    // subtracted from each other below.
    const auto eobSum = [&](const char* expression) {
        return TLiteQuery::singleDouble(QStringLiteral("SELECT SUM( ") + QString::fromLatin1(expression) +
                                        QStringLiteral(" ) FROM ") + eobs);
    };
    TBenefitsDispositionSums sums;
    sums.billTotal = TLiteQuery::singleDouble(QStringLiteral("SELECT SUM( MedicalBill.TotalAmount ) FROM ") + bills);
    sums.insurancePaid = eobSum("ExplanationOfBenefits.TotalBenefitsApproved");
    // Each column summed on its own, so that an EOB with one amount left empty keeps the
    // others (a difference of columns would be NULL for the whole EOB).
    sums.insuranceDiscounted = eobSum("ExplanationOfBenefits.TotalBilled");
    sums.encounterFees = eobSum("ExplanationOfBenefits.PatientEncounterFee");
    sums.deductible = eobSum("ExplanationOfBenefits.PatientDeductible");
    sums.coPayment = eobSum("ExplanationOfBenefits.PatientCoPayment");
    sums.patientTotal = eobSum("ExplanationOfBenefits.TotalPatientResponsibility");
    // Until here the field holds the total billed, so this must come after the paid and patient
    // sums are read. Billed 200, paid 120 and patient 50 leave a discount of 30.
    sums.insuranceDiscounted -= sums.insurancePaid + sums.patientTotal;
    return sums;
}

void TBenefitsDispositionGraph::fillGraph(TGraph& graph, const TBenefitsDispositionSums& sums) const
{
    graph.addSeries(QStringLiteral("Benefits"), graph.nextSeriesColor(), 1);
    struct Slice {
        const char* label;
        TColor colour;
        double value;
    };
    // The order here gives the slices their numbers 1 to 6. The two insurance slices share one
    // colour and the four patient slices another.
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
        TBenefitsGraph::tellNoData();
        return QString();
    }
    TGraph graph;
    fillGraph(graph, sums);
    const QString path = TBenefitsGraph::write(graph, kTitle, kCreator, kFileBase, m_filter, 4);
    // A reader that fails to start is reported inside open, and the path is still returned because
    // the file exists.
    TBenefitsGraph::open(path);
    return path;
}
