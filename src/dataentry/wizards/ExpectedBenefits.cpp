/*
 * Estimates what a policy will pay towards one medical bill and shows the result in a modal
 * window. loadBenefitFacts gathers the bill, the policy's current benefits period, the sums of the
 * benefits year and the limits for one benefits class and network. The free function
 * computeExpectedBenefits turns those inputs into a table and three totals without touching the
 * database, so the arithmetic can be changed apart from the queries. The window's execute runs
 * reading, computing and showing in that order, handing the data on through m_facts and m_figures.
 * When the bill, the period or the category is missing, the totals are hidden and a sentence
 * giving the reason appears instead.
 */
#include "dataentry/wizards/ExpectedBenefits.h"

#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "foundation/Date.h"
#include "foundation/HtmlHelp.h"
#include "foundation/Toolbox.h"
#include "platform/Clock.h"
#include "shell/Main.h"
#include "ui/controls/DialogToolbar.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/ModalRunner.h"
#include "ui/framework/SystemIcon.h"
#include "ui/framework/ViewCommands.h"

namespace {

constexpr int kBenefitsHelpTopic = 9;

// Half a cent rounds away from zero. The amount is first freed of its binary noise: a
// copayment of 50% of 2.01 is held as 1.00499999..., and would otherwise round down
// where 50% of 101.01 (50.505000...01) rounds up.
double benefitCents(double value)
{
    // The inner rounding goes to millionths and the outer one to whole cents. For 1.00499999... it
    // gives 1005000, then 100.5, then 101, so 1.01; 50.505000...01 gives 5050.5, then 5051, so
    // 50.51.
    return std::round(std::round(value * 1e6) / 1e4) / 100.0;
}

// The order is shared with m_summary and with the values array in showFigures, which are matched
// by index alone. The captions also serve as the look-up keys of summaryText and as part of the
// value labels' object names, so rewording one changes those too.
const char* const kBenefitSummaryCaptions[] = {"Healthcare Provider", "Patient's Name", "Date of Service", "Policy",
                                               "Benefits Period",     "Benefits Class", "Network Class"};
// Indexed by TBenefitRow, so the order must follow that enumeration; a swapped pair would put the
// right figures beside the wrong captions.
const char* const kBenefitRowCaptions[] = {"Amount Billed", "Amount Covered", "Encounter Fee",
                                           "Deductible",    "Copayment",      "Net Benefit Paid"};
// Indexed by TBenefitColumn in the same way.
const char* const kBenefitColumnCaptions[] = {"YTD", "This Bill", "New Total"};

QString benefitsLongDate(TDateTime value)
{
    return TDate::isDateSet(value) ? TDate(value).asFormattedString(QStringLiteral("mmmm d, yyyy")) : QString();
}

// A column that may be NULL.
std::optional<double> benefitOptionalAmount(const TLiteQuery& query, int column)
{
    // NULL must stay distinct from 0 for the copayment limit: computeExpectedBenefits applies no
    // cap when the limit is missing, but a stored 0 leaves no expenses subject to copayment. The
    // other three limits do fall back to 0 there.
    const QVariant field = query.getField(column);
    if (field.isNull())
        return std::nullopt;
    return fieldAsDouble(field);
}

// A sum over no rows is NULL: it counts as 0.
double benefitSumOrZero(const TLiteQuery& query, int column)
{
    const QVariant field = query.getField(column);
    return field.isNull() ? 0.0 : fieldAsDouble(field);
}

}  // namespace

// --- The arithmetic ---

TExpectedBenefitFigures computeExpectedBenefits(const TBenefitInputs& inputs)
{
    TExpectedBenefitFigures f;
    // Start with all cells unknown, so that a return before the estimate leaves the cells it did
    // not reach unknown instead of showing them as zero.
    for (auto& row : f.cells)
        row.fill(kUnknownAmount);
    // Each figure is rounded to cents on its way into the table, so sums built from cells add up
    // the amounts the user sees.
    auto set = [&f](TBenefitRow row, TBenefitColumn column, double value) {
        f.cells.at(static_cast<size_t>(row)).at(static_cast<size_t>(column)) = benefitCents(value);
    };
    const TYearToDate& ytd = inputs.ytd;
    const double bill = std::max(0.0, inputs.billTotal);
    set(brAmountBilled, bcThisBill, bill);
    // The year so far needs only a benefits period, not a category, so it is filled even when no
    // estimate follows. The net is what was covered less the patient's three shares: 800 covered
    // with a fee of 20, a deductible of 100 and copayments of 136 gives 544.
    if (inputs.hasPeriod) {
        set(brAmountBilled, bcYTD, ytd.billed);
        set(brAmountCovered, bcYTD, ytd.covered);
        set(brEncounterFee, bcYTD, ytd.encounterFee);
        set(brDeductible, bcYTD, ytd.deductible);
        set(brCopayment, bcYTD, ytd.copayment);
        set(brNetBenefitPaid, bcYTD, ytd.covered - (ytd.encounterFee + ytd.deductible + ytd.copayment));
        set(brAmountBilled, bcNewTotal, ytd.billed + bill);
    }
    // Both are needed: the period gives the year and its sums, the category gives the limits.
    // Without either one the bill's column keeps only the amount billed.
    f.estimated = inputs.hasPeriod && inputs.hasCategory;
    if (!f.estimated) {
        f.outOfPocket = f.paid = f.due = kUnknownAmount;
        return f;
    }

    // The bill passes through three shares, each taking its part and handing on the rest. With a
    // bill of 500, a fee of 20, a deductible of 250 of which 100 is used, and a rate of 20: the
    // fee takes 20 and leaves 480, the deductible takes 150 and leaves 330, and the copayment is
    // 66. Out of pocket is then 236, the net benefit 264 and the balance due 216.
    const TBenefitLimits& limits = inputs.limits;
    // The encounter fee comes first.
    const double feeLimit = std::max(0.0, limits.encounterFee.value_or(0.0));
    // A bill no larger than the fee is used up by it: the fee is then the whole bill and nothing
    // remains for the deductible or the copayment.
    double fee = bill;
    double rest = 0;
    if (bill > feeLimit) {
        fee = feeLimit;
        rest = bill - feeLimit;
    }
    fee = benefitCents(fee);
    rest = benefitCents(rest);
    // Then what is left of the year's deductible.
    const double allowance = std::max(0.0, limits.deductible.value_or(0.0) - ytd.deductible);
    // When the year's deductible is already met the allowance is 0, so the deductible is 0 and the
    // rest passes on whole. When the rest fits within the allowance, the deductible takes all of
    // it and no copayment arises.
    double deductible = rest;
    if (rest > allowance) {
        deductible = allowance;
        rest -= allowance;
    } else {
        rest = 0;
    }
    // Both parts go back to whole cents before the copayment is worked out from the rest, so noise
    // from the subtractions does not carry into the next share.
    deductible = benefitCents(deductible);
    rest = benefitCents(rest);
    // Then the copayment on the expenses still below the copayment limit; the limit is
    // on expenses, so the copayments already paid stand for copayment x 100 / rate of
    // them.
    double copayment = 0;
    const double rate = limits.copayRate.value_or(0.0);
    // The rate is a percentage. The test also guards the division by rate below; a missing or zero
    // rate means no copayment.
    if (rate > 0) {
        double subject = rest;
        if (limits.copayLimit) {
            // For example, with a limit of 1000, a rate of 20 and 160 already paid, the payments
            // stand for 800 of expenses. Room for 200 is left, so a rest of 330 is charged on 200
            // only and the copayment is 40 instead of 66. Once the limit is passed the room is
            // held at 0, which keeps the copayment from turning negative.
            const double room = std::max(0.0, *limits.copayLimit - ytd.copayment * 100.0 / rate);
            subject = std::min(rest, room);
        }
        copayment = benefitCents(subject * rate / 100.0);
    }

    set(brAmountCovered, bcThisBill, bill);
    set(brEncounterFee, bcThisBill, fee);
    set(brDeductible, bcThisBill, deductible);
    set(brCopayment, bcThisBill, copayment);
    f.outOfPocket = benefitCents(fee + deductible + copayment);
    // The encounter fee is taken as already paid, so the balance due holds only the deductible and
    // the copayment; paid and due together make up outOfPocket.
    f.paid = fee;
    f.due = benefitCents(deductible + copayment);
    set(brNetBenefitPaid, bcThisBill, bill - f.outOfPocket);
    // Adding the two columns is sound only here: an estimate requires a period, so each row has
    // both its year-to-date and its bill figure. The billed total set earlier is written again
    // from the same two amounts.
    for (int row = 0; row < brRowCount; ++row) {
        const auto r = static_cast<TBenefitRow>(row);
        set(r, bcNewTotal, f.cell(r, bcYTD) + f.cell(r, bcThisBill));
    }
    return f;
}

QString benefitAmountText(double value, bool withDollar)
{
    // Negative and NaN amounts become an empty text, while a true zero is still printed. This also
    // applies to a net benefit that comes out below zero.
    if (value < 0 || std::isnan(value))
        return QString();
    const QString text = TToolbox::formatCurrency(value);
    return withDollar ? QStringLiteral("$") + text : text;
}

// --- Reading ---

TBillBenefitFacts loadBenefitFacts(int billIdentifier, TDataController* controller)
{
    // Without a controller of its own the caller gets the shared one; all queries below then run
    // on the same controller.
    TDataController* dc = controller ? controller : TDataController::instance();
    TBillBenefitFacts facts;
    TBenefitInputs& in = facts.inputs;
    TDateTime billServiceDate = 0;
    TDateTime statementDate = 0;
    {
        // The tables are joined on equality, so a bill whose provider account or provider is
        // missing gives no row and counts as not found. The fields are read by position below: a
        // change to the select list must be carried into those indexes. Each query stands in its
        // own block and is destroyed before the next one is made.
        TLiteQuery bill(
            dc,
            QStringLiteral("SELECT MedicalBill.TotalAmount, HealthcareProvider.Identifier, MedicalBill.PersonID, "
                           "MedicalBill.PolicyID, MedicalBill.MedicalVisitID, HealthcareProvider.BenefitClassID, "
                           "HealthcareProvider.NetworkClassID, MedicalBill.ServiceDate, MedicalBill.StatementDate "
                           "FROM MedicalBill, HealthcareProvider, HealthcareProviderAccount "
                           "WHERE ( MedicalBill.Identifier = ") +
                dc->QInt(billIdentifier) +
                QStringLiteral(
                    " ) AND ( MedicalBill.ProviderAccountID = HealthcareProviderAccount.Identifier ) "
                    "AND ( HealthcareProviderAccount.HealthcareProviderID = HealthcareProvider.Identifier )"));
        if (!bill.isOpen() || bill.eof())
            return facts;
        facts.found = true;
        in.billTotal = std::max(0.0, bill.asDouble(0));
        facts.providerID = bill.asInteger(1);
        facts.personID = bill.asInteger(2);
        facts.policyID = bill.asInteger(3);
        facts.visitID = bill.asInteger(4);
        facts.benefitClassID = bill.asInteger(5);
        facts.networkClassID = bill.asInteger(6);
        billServiceDate = bill.asDateTime(7);
        statementDate = bill.asDateTime(8);
    }

    TDateTime periodStartDate = 0;
    {
        // If several periods of the policy are marked current, the one with the lowest Identifier
        // is taken, since only the first row is read.
        TLiteQuery period(dc,
                          QStringLiteral("SELECT Identifier, StartDate FROM BenefitsPeriod WHERE ( ( IsCurrent <> ") +
                              dc->QBool(false) + QStringLiteral(" ) AND ( PolicyID = ") + dc->QInt(facts.policyID) +
                              QStringLiteral(" ) ) ORDER BY Identifier"));
        if (period.isOpen() && !period.eof()) {
            in.hasPeriod = true;
            facts.periodID = period.asInteger(0);
            periodStartDate = period.asDateTime(1);
        }
    }

    // This must come before the sums and the category are read, because both are filtered by the
    // class and network settled here. A bill without a visit keeps those of its provider.
    if (facts.visitID > 0) {
        TLiteQuery visit(dc,
                         QStringLiteral("SELECT BenefitClassID, NetworkClassID, DateOfVisit FROM MedicalVisit "
                                        "WHERE Identifier = ") +
                             dc->QInt(facts.visitID));
        if (visit.isOpen() && !visit.eof()) {
            // The visit's class and network stand over the provider's, where it has them.
            if (visit.asInteger(0) > 0)
                facts.benefitClassID = visit.asInteger(0);
            if (visit.asInteger(1) > 0)
                facts.networkClassID = visit.asInteger(1);
            facts.dateOfService = visit.asDateTime(2);
        }
    }
    // Without a visit date: the bill's date of service, else its statement date, else today.
    for (TDateTime candidate : {billServiceDate, statementDate, TDate::today()})
        if (!TDate::isDateSet(facts.dateOfService))
            facts.dateOfService = candidate;
    // Dates are serial numbers with the time of day in the fraction, so 45000.6 becomes 45000. A
    // visit late on the last day of a year must not fall outside that day.
    facts.dateOfService = std::floor(facts.dateOfService);

    // Without a period there is no year to sum over and no category to find. The names, the date
    // and the bill's total read so far are still returned, so the window can show them beside its
    // explanation.
    if (!in.hasPeriod)
        return facts;

    // The benefits year holding the date of service; a period without a start date
    // counts its years from January 1.
    if (!TDate::isDateSet(periodStartDate))
        periodStartDate = toDateTimeSerial(QDate(fromDateTimeSerial(facts.dateOfService).date().year(), 1, 1));
    facts.yearFirstDay = TfrmMain::getBenefitsPeriodStartDate(facts.dateOfService, periodStartDate);
    facts.yearLastDay = TfrmMain::getBenefitsPeriodEndDate(facts.dateOfService, periodStartDate);

    {
        // Both ends of the year are included. Only explanations of benefits for the same policy,
        // class and network count, so a deductible met in another network does not reduce this
        // one.
        TLiteQuery sums(dc,
                        QStringLiteral("SELECT SUM( TotalBilled ), SUM( TotalBenefitsApproved ), "
                                       "SUM( TotalPatientResponsibility ), SUM( PatientDeductible ), "
                                       "SUM( PatientCopayment ), SUM( PatientEncounterFee ) FROM ExplanationOfBenefits "
                                       "WHERE ( ( DateOfService >= ") +
                            dc->QDate(facts.yearFirstDay) + QStringLiteral(" ) AND ( DateOfService <= ") +
                            dc->QDate(facts.yearLastDay) + QStringLiteral(" ) AND ( BenefitClassID = ") +
                            dc->QInt(facts.benefitClassID) + QStringLiteral(" ) AND ( NetworkClassID = ") +
                            dc->QInt(facts.networkClassID) + QStringLiteral(" ) AND ( PolicyID = ") +
                            dc->QInt(facts.policyID) + QStringLiteral(" ) )"));
        // Where nothing matches, the sums come back as NULL and are read as 0, so a year without
        // earlier benefits starts with its full deductible still open.
        if (sums.isOpen() && !sums.eof()) {
            in.ytd.billed = benefitSumOrZero(sums, 0);
            in.ytd.covered = benefitSumOrZero(sums, 1);
            in.ytd.deductible = benefitSumOrZero(sums, 3);
            in.ytd.copayment = benefitSumOrZero(sums, 4);
            in.ytd.encounterFee = benefitSumOrZero(sums, 5);
        }
    }

    {
        // Finding the row is what makes an estimate possible, even if some of its limits are NULL.
        // Of several matching rows the one with the lowest Identifier is used.
        TLiteQuery category(
            dc,
            QStringLiteral("SELECT Deductible, CopayRate, CopayLimit, EncounterFee FROM BenefitsPeriodDetails "
                           "WHERE ( ( BenefitsPeriodID = ") +
                dc->QInt(facts.periodID) + QStringLiteral(" ) AND ( BenefitClassID = ") +
                dc->QInt(facts.benefitClassID) + QStringLiteral(" ) AND ( NetworkClassID = ") +
                dc->QInt(facts.networkClassID) + QStringLiteral(" ) ) ORDER BY Identifier"));
        if (category.isOpen() && !category.eof()) {
            in.hasCategory = true;
            in.limits.deductible = benefitOptionalAmount(category, 0);
            in.limits.copayRate = benefitOptionalAmount(category, 1);
            in.limits.copayLimit = benefitOptionalAmount(category, 2);
            in.limits.encounterFee = benefitOptionalAmount(category, 3);
        }
    }
    return facts;
}

// --- The window ---

TfrmExpectedBenefits::TfrmExpectedBenefits(QWidget* owner) : TViewDialog(owner, QStringLiteral("frmExpectedBenefits"))
{
    setWindowTitle(QStringLiteral("Estimated Benefits"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    buildWindow();
}

// Creates the controls once, with the figures still blank; showFigures fills them in later. Labels
// are entered in m_normalLabels or m_headingLabels as they are made, because applyTypefaces finds
// them only through those lists.
void TfrmExpectedBenefits::buildWindow()
{
    auto* column = new QVBoxLayout(this);
    // Never smaller than what the texts need, empty figures included.
    column->setSizeConstraint(QLayout::SetMinimumSize);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(10);
    const TDialogToolbar toolbar = addDialogToolbar(this, column);
    m_cmdOK = toolbar.ok;
    m_cmdHelp = toolbar.help;
    m_cmdOK->setDefault(true);
    // The window only informs: there is nothing to cancel.
    toolbar.cancel->hide();
    // Availability is tested again at the click, since execute sets the button's state only once,
    // before the window opens.
    connect(m_cmdHelp, &TLiteSpeedButton::OnClick, this, [this] {
        if (helpAvailable())
            HtmlHelp(this, QString(), HH_HELP_CONTEXT, kBenefitsHelpTopic);
    });

    auto* body = new QVBoxLayout;
    body->setContentsMargins(14, 0, 14, 0);
    body->setSpacing(10);
    column->addLayout(body);

    auto noteIcon = [this](TSystemIconID which) {
        auto* icon = new TSystemIcon(this);
        icon->setWhichIcon(which);
        icon->setFixedSize(32, 32);
        return icon;
    };
    auto normalLabel = [this](const QString& text, const QString& name = QString()) {
        auto* label = new QLabel(text, this);
        if (!name.isEmpty())
            label->setObjectName(name);
        m_normalLabels.append(label);
        return label;
    };

    auto* intro = normalLabel(
        QStringLiteral("Based on the information on the Medical Bill you entered, you can reasonably expect your "
                       "benefits to be as follows:"),
        QStringLiteral("lblIntroduction"));
    intro->setWordWrap(true);
    body->addWidget(intro);

    auto* summary = new QGroupBox(QStringLiteral("Benefits Qualification Summary"), this);
    summary->setObjectName(QStringLiteral("grpQualification"));
    auto* summaryGrid = new QGridLayout(summary);
    summaryGrid->setHorizontalSpacing(16);
    summaryGrid->setVerticalSpacing(4);
    for (int i = 0; i < static_cast<int>(m_summary.size()); ++i) {
        const QString caption = QString::fromLatin1(kBenefitSummaryCaptions[i]);
        summaryGrid->addWidget(normalLabel(caption + QLatin1Char(':')), i, 0);
        QLabel* value = normalLabel(QString(), QStringLiteral("lblValue_") + caption);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumHeight(value->fontMetrics().height());
        m_summary.at(static_cast<size_t>(i)) = value;
        summaryGrid->addWidget(value, i, 1);
    }
    summaryGrid->setColumnStretch(1, 1);
    body->addWidget(summary);

    auto* year = new QGroupBox(QStringLiteral("Benefits Year Summary"), this);
    year->setObjectName(QStringLiteral("grpYear"));
    auto* yearGrid = new QGridLayout(year);
    yearGrid->setHorizontalSpacing(24);
    yearGrid->setVerticalSpacing(4);
    for (int c = 0; c < bcColumnCount; ++c) {
        QLabel* heading = normalLabel(QString::fromLatin1(kBenefitColumnCaptions[c]));
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
        heading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        yearGrid->addWidget(heading, 0, c + 1);
    }
    auto* rule = new QFrame(year);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    yearGrid->addWidget(rule, 1, 0, 1, bcColumnCount + 1);
    // The headings take grid row 0 and the rule row 1, so the figures begin in row 2: the five
    // amounts fill rows 2 to 6, a second rule row 7, and the net benefit row 8. Grid column 0
    // holds the captions, which is why the figures sit at c + 1.
    for (int r = 0; r < brRowCount; ++r) {
        // The net benefit is set apart from the amounts it is worked out from.
        const int gridRow = r + 2 + (r == brNetBenefitPaid ? 1 : 0);
        if (r == brNetBenefitPaid) {
            auto* sum = new QFrame(year);
            sum->setFrameShape(QFrame::HLine);
            sum->setFrameShadow(QFrame::Sunken);
            yearGrid->addWidget(sum, gridRow - 1, 1, 1, bcColumnCount);
        }
        yearGrid->addWidget(normalLabel(QString::fromLatin1(kBenefitRowCaptions[r])), gridRow, 0);
        for (int c = 0; c < bcColumnCount; ++c) {
            QLabel* cell = normalLabel(QString(), QStringLiteral("lblFigure_%1_%2").arg(r).arg(c));
            cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            cell->setMinimumWidth(90);
            cell->setMinimumHeight(cell->fontMetrics().height());
            m_cells.at(static_cast<size_t>(r)).at(static_cast<size_t>(c)) = cell;
            yearGrid->addWidget(cell, gridRow, c + 1);
        }
    }
    yearGrid->setColumnStretch(0, 1);
    body->addWidget(year);

    m_noEstimate = normalLabel(QString(), QStringLiteral("lblNoEstimate"));
    m_noEstimate->setWordWrap(true);
    // The layout makes the icon and the text children of this one widget, so hiding or showing it
    // acts on both together.
    m_noEstimateRow = new QWidget(this);
    auto* noEstimateLine = new QHBoxLayout(m_noEstimateRow);
    noEstimateLine->setContentsMargins(0, 0, 0, 0);
    noEstimateLine->setSpacing(10);
    noEstimateLine->addWidget(noteIcon(siWarning), 0, Qt::AlignTop);
    noEstimateLine->addWidget(m_noEstimate, 1);
    m_noEstimateRow->hide();
    body->addWidget(m_noEstimateRow);

    auto* totals = new QGridLayout;
    totals->setHorizontalSpacing(16);
    totals->setVerticalSpacing(6);
    const char* const totalCaptions[] = {
        "We estimate that your total out-of-pocket medical expenses for this bill will be:",
        "Assuming that you have already paid this Encounter Fee:",
        "We estimate that the balance due this healthcare provider will be:"};
    // The names, the captions and totalValues share one order, and the three members are assigned
    // from it by index after the loop.
    const char* const totalNames[] = {"lblOutOfPocket", "lblPaid", "lblDue"};
    QLabel* totalValues[3] = {};
    for (int i = 0; i < 3; ++i) {
        auto* caption = new QLabel(QString::fromLatin1(totalCaptions[i]), this);
        caption->setWordWrap(true);
        m_headingLabels.append(caption);
        auto* value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(totalNames[i]));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(110);
        m_headingLabels.append(value);
        // The totals are what the household reads first: set in the headings' weight.
        for (QLabel* label : {caption, value}) {
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
        }
        totals->addWidget(caption, i, 0);
        totals->addWidget(value, i, 1);
        totalValues[i] = value;
        // Kept in a list of their own, apart from the headings, so that showFigures can hide the
        // sentences along with their amounts.
        m_totalCaptions.append(caption);
    }
    totals->setColumnStretch(0, 1);
    m_outOfPocket = totalValues[0];
    m_paid = totalValues[1];
    m_due = totalValues[2];
    body->addLayout(totals);

    auto* note = normalLabel(
        QStringLiteral("These benefits are estimates based on information that you have entered. These benefits are "
                       "not guaranteed. Consult the online help by clicking the \"?\" in the upper right hand corner "
                       "of this window for complete details."),
        QStringLiteral("lblNote"));
    note->setWordWrap(true);
    QFont small = note->font();
    small.setItalic(true);
    note->setFont(small);
    auto* noteLine = new QHBoxLayout;
    noteLine->setSpacing(10);
    noteLine->addWidget(noteIcon(siInformation), 0, Qt::AlignTop);
    noteLine->addWidget(note, 1);
    body->addLayout(noteLine);

    setMinimumWidth(640);
}

void TfrmExpectedBenefits::applyTypefaces()
{
    TfrmMain* main = TfrmMain::instance();
    if (!main)
        return;
    // Only the family is replaced, so the bold totals and the italic note keep their style. An
    // empty setting leaves the labels as they are, as does a missing main window.
    auto apply = [](const QList<QLabel*>& labels, const QString& family) {
        if (family.isEmpty())
            return;
        for (QLabel* label : labels) {
            QFont font = label->font();
            font.setFamily(family);
            label->setFont(font);
        }
    };
    apply(m_headingLabels, main->getPermanentValue(QStringLiteral("DisplayHeadingsTypeface.Name")));
    apply(m_normalLabels, main->getPermanentValue(QStringLiteral("DisplayNormalTypeface.Name")));
}

// setBillIdentifier must be called first, as the reading starts from it. Returns the result of the
// modal run.
int TfrmExpectedBenefits::execute()
{
    m_cmdHelp->setEnabled(helpAvailable());
    applyTypefaces();
    // The look-up lists come from the shared cache, read here when not yet held.
    for (const char* table : {"HealthcareProvider", "Person", "Policy", "BenefitClassList", "NetworkClassList"})
        TCustomControllerManager::instance().getSingletonSchemaByName(QString::fromLatin1(table));
    m_facts = TBillBenefitFacts{};
    m_figures = TExpectedBenefitFigures{};
    // The order is fixed: the computation reads m_facts, and the display reads both m_facts and
    // m_figures.
    loadFigures();
    computeExpectedBenefits();
    showFigures();
    // Sized only after the typefaces and texts are in place, since both change the space needed.
    // The wrapped sentences grow taller as the window gets narrower, so the width is settled first
    // and the height is then asked for that width.
    const int width = std::max(minimumWidth(), sizeHint().width());
    resize(width, std::max(minimumSizeHint().height(), heightForWidth(width)));
    return IModalRunner::current().run(*this);
}

void TfrmExpectedBenefits::loadFigures()
{
    m_facts = loadBenefitFacts(m_billIdentifier);
}

void TfrmExpectedBenefits::computeExpectedBenefits()
{
    // The leading :: is required: inside the class the plain name finds this method, which takes
    // no arguments, and hides the free function.
    m_figures = ::computeExpectedBenefits(m_facts.inputs);
}

void TfrmExpectedBenefits::showFigures()
{
    TCustomControllerManager& cache = TCustomControllerManager::instance();
    const QString period = m_facts.inputs.hasPeriod
        ? benefitsLongDate(m_facts.yearFirstDay) + QStringLiteral(" to ") + benefitsLongDate(m_facts.yearLastDay)
        : QString();
    // These follow the order of kBenefitSummaryCaptions, one value for each caption. The names are
    // looked up in the shared cache by identifier, which is why execute requests those lists
    // beforehand.
    const QString values[] = {
        cache.getDescriptionById(QStringLiteral("HealthcareProvider"), m_facts.providerID),
        cache.getDescriptionById(QStringLiteral("Person"), m_facts.personID),
        m_facts.found ? benefitsLongDate(m_facts.dateOfService) : QString(),
        cache.getDescriptionById(QStringLiteral("Policy"), m_facts.policyID),
        period,
        cache.getDescriptionById(QStringLiteral("BenefitClassList"), m_facts.benefitClassID),
        cache.getDescriptionById(QStringLiteral("NetworkClassList"), m_facts.networkClassID),
    };
    for (size_t i = 0; i < m_summary.size(); ++i)
        m_summary.at(i)->setText(values[i]);

    // Only the billed row carries a dollar sign; the rows under it show the bare amount.
    for (int r = 0; r < brRowCount; ++r)
        for (int c = 0; c < bcColumnCount; ++c) {
            const auto row = static_cast<TBenefitRow>(r);
            m_cells.at(static_cast<size_t>(r))
                .at(static_cast<size_t>(c))
                ->setText(
                    benefitAmountText(m_figures.cell(row, static_cast<TBenefitColumn>(c)), row == brAmountBilled));
        }
    m_outOfPocket->setText(benefitAmountText(m_figures.outOfPocket, true));
    m_paid->setText(benefitAmountText(m_figures.paid, true));
    m_due->setText(benefitAmountText(m_figures.due, true));

    // The first missing link is the one reported, so the order matters: a bill not found also has
    // no period, and a missing period also means no category. The reason stays empty exactly when
    // an estimate was made.
    QString reason;
    if (!m_facts.found)
        reason = QStringLiteral("The bill could not be found, so its benefits cannot be estimated.");
    else if (!m_facts.inputs.hasPeriod)
        reason = QStringLiteral(
            "The policy of this bill has no current benefits period, so its benefits cannot be estimated. "
            "Enter the policy's current benefits period, with its deductible, copayment and encounter fee, to "
            "see an estimate.");
    else if (!m_facts.inputs.hasCategory)
        reason = QStringLiteral(
            "The current benefits period of this bill's policy has no benefit category for this benefits class "
            "and network class, so the benefits cannot be estimated. Add the category to the benefits period to "
            "see an estimate.");
    m_noEstimate->setText(reason);
    m_noEstimateRow->setVisible(!reason.isEmpty());
    // Without an estimate the totals would only be empty sentences.
    for (QLabel* label : m_totalCaptions)
        label->setVisible(m_figures.estimated);
    for (QLabel* label : {m_outOfPocket, m_paid, m_due})
        label->setVisible(m_figures.estimated);
}

QString TfrmExpectedBenefits::figureText(TBenefitRow row, TBenefitColumn column) const
{
    // Returns the text as displayed, so a figure that could not be worked out reads as empty. A
    // row or column outside the table makes at() throw.
    return m_cells.at(static_cast<size_t>(row)).at(static_cast<size_t>(column))->text();
}

QString TfrmExpectedBenefits::outOfPocketText() const
{
    return m_outOfPocket->text();
}

QString TfrmExpectedBenefits::paidText() const
{
    return m_paid->text();
}

QString TfrmExpectedBenefits::dueText() const
{
    return m_due->text();
}

QString TfrmExpectedBenefits::summaryText(const QString& caption) const
{
    // The caption must match exactly and without the colon that the window adds; an unknown
    // caption gives an empty text.
    for (size_t i = 0; i < m_summary.size(); ++i)
        if (caption == QLatin1String(kBenefitSummaryCaptions[i]))
            return m_summary.at(i)->text();
    return QString();
}

QString TfrmExpectedBenefits::noEstimateText() const
{
    // isHidden asks whether the row itself was hidden. isVisible would also be false while the
    // window is not on screen, and the reason would then read as empty before opening or after
    // closing.
    return m_noEstimateRow->isHidden() ? QString() : m_noEstimate->text();
}

void showExpectedBenefits(int billIdentifier)
{
    // The owner is the main window where there is one, else the application's main form. The
    // dialog lives on the stack: execute returns only once the modal run has ended, and the window
    // is destroyed right after.
    QWidget* owner = TfrmMain::instance();
    if (!owner)
        owner = applicationMainForm();
    TfrmExpectedBenefits window(owner);
    window.setBillIdentifier(billIdentifier);
    window.execute();
}
