/*
 * Collects the start date and default terms of a new benefits period for a policy, then stores it
 * and closes the period it takes over from. Answers go straight into m_newPeriod, either step by
 * step through doStep() and storeStep() or at once through loadFormView() and storeFormView().
 * Choosing a policy runs lookUpCurrentPeriod(), which fills m_currentPeriods and, with a single
 * current period, m_oldPeriod; with several, the user's choice reaches m_oldPeriod through
 * chooseReplacedPeriod(). checkBeforeFinish() names the step still in the way, and finish() runs
 * storeAll(), which counts on the look-up having been made for the policy now in m_newPeriod.
 */
#include "dataentry/wizards/NewBenefitsPeriodWizard.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/DuplicateChecker.h"
#include "dataentry/wizards/WizardTexts.h"
#include "foundation/Date.h"
#include "foundation/EventPump.h"
#include "foundation/IsXxx.h"
#include "foundation/MessageDlg.h"
#include "schemas/household/BenefitsPeriodDetailsSchema.h"
#include "schemas/household/BenefitsPeriodSchema.h"

namespace {

using Period = TBenefitsPeriodSchema;

// One text per step in the order of the Step enum, because instructions() indexes by the step
// number less one. A step added to the enum needs its text at the same place here, or the later
// steps show a neighbour's text and the last index runs past the end.
const char* const kInstructions[] = {
    // Welcome
    "This wizard will walk you through the steps necessary to add a new Benefits Period to an Insurance Policy to "
    "your database. Because this can be a complex process, you should only add a new Benefits Period to an "
    "Insurance Policy if BOTH of the following are true:\n\n*   You are starting a new benefits period (usually a "
    "Benefits Year) on an existing policy, AND \n*   Any of the terms (e.g., deductibles, copayments, benefit "
    "limits) of that policy have changed.\n\nClick Next to begin or Cancel to quit.",
    // Policy
    "Select the policy from below for which you are entering a new Benefits Period. When you complete this "
    "Wizard, the current active Benefits Period will be marked as inactive, the new Benefits Period you create "
    "here will be activated and all coverage information from the existing period will be copied into the new "
    "period.",
    // Replaced period
    "This policy has more than one Benefits Period marked as current. Select the one that you are replacing with "
    "the new Benefits Period: it will be marked as inactive, end on the day before the new period starts, and "
    "all of its coverage information will be copied into the new period. The other periods are left as they "
    "are.",
    // Start date
    "Enter the first date of the new Benefits Period. We will automatically assign the day before this as the end "
    "of the prior Benefits Period.",
    // Deductible
    "Enter the deductible for this policy. Although most policies have different deductibles for different types "
    "of service. Enter the deductible for the most common healthcare service here.",
    // Copay rate
    "Enter the Copayment Rate for this policy. This is a percentage, and should be entered as a whole number. For "
    "example, enter \"10\" to indicate 10%. Although most policies have different deductibles for different "
    "types of service. Enter the copayment rate for the most common healthcare service here. If your policy has "
    "no copayment, leave this figure blank.",
    // Copay limit
    "Enter the Copayment Limit for this policy. This is a dollar amount. We need the dollar amount up to which "
    "you pay the copayment you listed in the previous step. Be careful here: We're looking for the total medical "
    "expenses, not the total dollars you pay. For example, if you have a 10% Copayment for the first $2,000.00 in "
    "expenses, which means you pay a maximum of $200.00 as a copayment, you should enter $2,000.00 not $200.00. "
    "If your policy has no copayment limit, leave this figure blank.",
    // Out of pocket
    "Enter the Maximum Out of Pocket Expenses for this policy. This is a dollar amount. If your policy does not "
    "state a Maximum for Out of Pocket expenses, leave this entry blank.",
    // Encounter fee
    "Many policies today have what is called an Encounter Fee. This is a small dollar amount, usually ten to "
    "twenty dollars, that is paid to your healthcare provider at the time of service. This encounter fee does not "
    "apply against your annual deductible nor copayment amounts. If your policy has an encounter fee, enter this "
    "value here.",
    // Carryover
    "Although most carriers have discontinued this practice, some policies provide for a deductible carryover "
    "period at the end of each benefit year. If your policy has a carryover period, this means that any "
    "deductibles paid in the last so many months of a benefits period also apply against the following year's "
    "deductible. If your plan has such a carryover period, enter the number of months here, otherwise leave it "
    "blank.",
    // Annual limit
    "Although few medical insurance policies impose an annual benefits limit, most dental policies do. If you "
    "are entering a dental policy, determine the annual benefits limit. This is usually between one thousand and "
    "two thousand dollars. Note that although many policies impose annual limits on certain services, such as "
    "chiropractic and psychological, we will enter those figures elsewhere. Leave this entry blank if the policy "
    "you are entering has no annual benefits limit.",
    // Summary
    "Please review the information below. If correct. Press \"Finish\" to store this Benefits Period to your "
    "database. Otherwise, you may press \"Back\" to make any necessary corrections.",
};

// The currency steps and the column each holds.
struct TAmountStep {
    int step;
    int field;
};
// Drives setUp(), doStep(), storeStep(), isStepAnswered() and both form methods, so an amount step
// listed here is shown, stored and checked without a case of its own. The carryover step is absent
// because it holds a whole number of months and goes through the integer calls. The copayment rate
// is here although it is a percentage: it is entered as a plain number, 10 for 10%.
const TAmountStep kAmountSteps[] = {
    {TNewBenefitsPeriodWizard::stDeductible, Period::fDefaultDeductible},
    {TNewBenefitsPeriodWizard::stCopayRate, Period::fDefaultCopayRate},
    {TNewBenefitsPeriodWizard::stCopayLimit, Period::fDefaultCopayLimit},
    {TNewBenefitsPeriodWizard::stMaxOutOfPocket, Period::fDefaultMaxOutOfPocket},
    {TNewBenefitsPeriodWizard::stEncounterFee, Period::fDefaultEncounterFee},
    {TNewBenefitsPeriodWizard::stAnnualLimit, Period::fAnnualLimit},
};

// The terms that a new period takes over from the one it replaces.
const int kTerms[] = {Period::fDefaultDeductible,   Period::fDefaultCopayRate,
                      Period::fDefaultCopayLimit,   Period::fDefaultMaxOutOfPocket,
                      Period::fDefaultEncounterFee, Period::fDefaultCarryoverPeriod,
                      Period::fAnnualLimit};

// std::get throws std::bad_variant_access when the column holds something other than a double, so
// pass just the columns of kAmountSteps. The carryover period is in kTerms too and has to be kept
// away from here, as chooseReplacedPeriod() does.
double amountOf(const Period& period, int field)
{
    return std::get<double>(period.fieldValue(field));
}

void setAmount(Period& period, int field, double value)
{
    period.setFieldValue(field, value);
}

// The schema belongs to the controller manager and is shared, so the wizard must not delete it.
TSchema* cached(const char* table)
{
    return TCustomControllerManager::instance().getSingletonSchemaByName(QString::fromLatin1(table));
}

}  // namespace

TNewBenefitsPeriodWizard::TNewBenefitsPeriodWizard() : TWizardController()
{
    setUp();
}

TNewBenefitsPeriodWizard::TNewBenefitsPeriodWizard(std::unique_ptr<IWizardView> view)
    : TWizardController(std::move(view))
{
    setUp();
}

// Defined here and not in the header, which just forward-declares the schema classes: unique_ptr
// needs the complete types to delete them.
TNewBenefitsPeriodWizard::~TNewBenefitsPeriodWizard() = default;

void TNewBenefitsPeriodWizard::setUp()
{
    // The schemas are made before the steps are described, because the chooser of stReplacedPeriod
    // is handed one of them.
    m_newPeriod = std::make_unique<Period>();
    m_oldPeriod = std::make_unique<Period>();
    m_currentPeriods = std::make_unique<Period>();
    m_periodDetails = std::make_unique<TBenefitsPeriodDetailsSchema>();
    m_newPeriod->reset();
    m_oldPeriod->reset();
    m_currentPeriods->reset();
    m_periodDetails->reset();
    // No duplicates are asked about here; answers left from another wizard go.
    TDuplicateChecker::instance()->reset();
    setFormViewKey(QStringLiteral("FormView.NewBenefitsPeriod"));

    // stSummary is the last value of an enum that starts at 1, so it doubles as the number of
    // steps, 12 at present. A step placed after it would be left out of the count.
    setStepCount(stSummary);
    setStepCaption(stWelcome, QStringLiteral("Welcome!"));
    setStepType(stWelcome, witNil, false);
    setStepChooser(stPolicy, QStringLiteral("Select Policy Being Updated"), cached("Policy"));
    setStepType(stPolicy, witChooser, false);
    // The chooser gets a plain pointer to m_currentPeriods. lookUpCurrentPeriod() therefore
    // empties and refills that same object; putting a new one in its place would leave the chooser
    // with a dangling pointer.
    setStepChooser(stReplacedPeriod, QStringLiteral("Select Period Being Replaced"), m_currentPeriods.get());
    setStepType(stReplacedPeriod, witChooser, false);
    setStepCaption(stStartDate, QStringLiteral("Benefits Period Start Date"));
    setStepType(stStartDate, witDate, false);
    setStepCaption(stDeductible, QStringLiteral("Policy Deductible"));
    setStepCaption(stCopayRate, QStringLiteral("Policy Copayment Rate"));
    setStepCaption(stCopayLimit, QStringLiteral("Policy Copayment Limit"));
    setStepCaption(stMaxOutOfPocket, QStringLiteral("Policy Maximum Out of Pocket Expenses"));
    setStepCaption(stEncounterFee, QStringLiteral("Encounter Fee"));
    setStepCaption(stCarryover, QStringLiteral("Carryover Period"));
    setStepCaption(stAnnualLimit, QStringLiteral("Annual Benefits Limit"));
    for (const TAmountStep& amount : kAmountSteps)
        setStepType(amount.step, witCurrency, true);
    setStepType(stCarryover, witInteger, true);
    setStepCaption(stSummary, QStringLiteral("All Done!"));
    setStepType(stSummary, witSummary, false);
}

QString TNewBenefitsPeriodWizard::instructions(int step) const
{
    // A number outside the steps gives an empty text. Inside, step 1 reads entry 0 and
    // stAnnualLimit, step 11, reads entry 10.
    if (step < stWelcome || step > stSummary)
        return {};
    return QString::fromUtf8(kInstructions[step - 1]);
}

void TNewBenefitsPeriodWizard::run()
{
    TWizardController::run();
    // A period needs a policy to belong to, so with an empty Policy table the wizard tells the
    // user and ends before doStep() is reached.
    if (TLiteQuery::singleLong(QStringLiteral("SELECT COUNT(*) FROM Policy")) <= 0) {
        TfrmMessageDlg::showMessage(QStringLiteral("You must add an Insurance Policy to the Quillory before you can "
                                                   "add a new Benefits Period!"),
                                    mkWarning, mbOK, 1019);
        endWizard();
        return;
    }
    wizard()->setWizardCaption(QStringLiteral("Start a New Benefits Period"));
    // In form view mode no first step is opened here, since the single page passes its answers
    // through loadFormView() and storeFormView().
    if (!getFormViewMode())
        doStep(stWelcome);
}

// --- The current period ---

void TNewBenefitsPeriodWizard::lookUpCurrentPeriod(bool tellUser, bool proposeTerms)
{
    TDataController* dc = TDataController::instance();
    const int policy = m_newPeriod->getPolicyID();
    // Shared by the count and the Identifier query below, so that both see the same rows. Under
    // SQL rules a row whose IsCurrent is NULL does not match and is not taken as current.
    const QString where = QStringLiteral(" WHERE ( PolicyID = ") + dc->QInt(policy) +
        QStringLiteral(" ) AND ( IsCurrent <> ") + dc->QBool(false) + QStringLiteral(" )");
    // Both are emptied before the count is known, so a policy without a current period cannot keep
    // the replaced period of the policy chosen before.
    m_oldPeriod->reset();
    m_currentPeriods->reset();
    // Noted even when no period is found: storeFormView() and checkBeforeFinish() compare it with
    // the policy of the new period and skip a second look-up when the two agree.
    m_lookedUpPolicy = policy;
    m_currentCount = TLiteQuery::singleLong(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriod") + where);
    // No current period is a valid case. m_oldPeriod stays empty, replacesPeriod() is false, and
    // storeAll() then stores the new period without closing or copying another. Terms already
    // entered are left alone.
    if (m_currentCount == 0) {
        if (tellUser)
            TfrmMessageDlg::showMessage(
                QStringLiteral("There is no current Benefits Period defined for this Insurance Policy. If you "
                               "proceed, you will need to define new benefits information."),
                mkInformation, mbOK, 1020);
        return;
    }
    // The current periods, for the choice among several.
    m_currentPeriods->setPolicyID(policy);
    // Together with the policy, this is the condition restore() searches by, to load the same
    // periods that were counted above.
    m_currentPeriods->setIsCurrent(true);
    m_currentPeriods->setSearchOperator(Period::fIsCurrent, soEqual);
    if (!m_currentPeriods->restore())
        m_currentPeriods->reset();
    // With a count of 1 the Identifier query has a single answer, so the period is chosen without
    // asking and skipStep() passes over its step. With 2 or more, m_oldPeriod stays empty until
    // the user picks one.
    if (m_currentCount == 1) {
        chooseReplacedPeriod(TLiteQuery::singleLong(QStringLiteral("SELECT Identifier FROM BenefitsPeriod") + where),
                             proposeTerms);
        return;
    }
    if (tellUser)
        TfrmMessageDlg::showMessage(
            QStringLiteral("There are more than one Current Benefit Periods for this Insurance Policy. On the next "
                           "screen, you will need to select which of these Benefit Periods is actually the current "
                           "one you will be replacing."),
            mkWarning, mbOK, 1021);
}

void TNewBenefitsPeriodWizard::chooseReplacedPeriod(int identifier, bool proposeTerms)
{
    // Emptied first, so a negative identifier or a failed restore() ends with no replaced period
    // instead of the former one, and replacesPeriod() reports false until another choice succeeds.
    m_oldPeriod->reset();
    if (identifier < 0)
        return;
    m_oldPeriod->setIdentifier(identifier);
    if (!m_oldPeriod->restore()) {
        m_oldPeriod->reset();
        return;
    }
    if (!proposeTerms)
        return;
    // Copies each term as it stands, even one not set on the old period, so earlier entries are
    // overwritten: an annual limit of 1500 typed by hand becomes -1 if the old period has -1. The
    // start date is not among the terms and is kept.
    for (int field : kTerms) {
        if (field == Period::fDefaultCarryoverPeriod)
            m_newPeriod->setDefaultCarryoverPeriod(m_oldPeriod->getDefaultCarryoverPeriod());
        else
            setAmount(*m_newPeriod, field, amountOf(*m_oldPeriod, field));
    }
}

bool TNewBenefitsPeriodWizard::replacesPeriod() const
{
    // Having a loaded record is not enough, because the policy can change after the choice. With
    // m_oldPeriod belonging to policy 3 and the new period moved to policy 5, the result is false,
    // and the period of policy 3 is neither closed nor copied.
    return m_oldPeriod->getRecordCount() > 0 && m_oldPeriod->getIdentifier() != -1 &&
        m_oldPeriod->getPolicyID() == m_newPeriod->getPolicyID();
}

// --- Steps ---

bool TNewBenefitsPeriodWizard::skipStep(int step)
{
    // Counts of 0 and 1 leave nothing to choose; 2 or more bring the step up. The count comes from
    // the last look-up, so storeStep() has to run for stPolicy before this step is judged.
    return step == stReplacedPeriod && m_currentCount <= 1;
}

void TNewBenefitsPeriodWizard::doStep(int step)
{
    TWizardController::doStep(step);
    IWizardView* view = wizard();
    // The step on display is read back from the base class and not taken from the argument, so
    // that the instructions and the value set below belong to the step actually shown.
    const int shown = getStepNumber();
    view->setInstructions(instructions(shown));
    switch (shown) {
    case stWelcome: view->showWelcome(getStepCount()); break;
    case stPolicy:
        view->setChooserOptions(0);
        view->setChooserValue(m_newPeriod->getPolicyID());
        break;
    case stReplacedPeriod:
        view->setChooserOptions(0);
        // A period that no longer fits the chosen policy is shown as -1, no choice, since the list
        // holds the periods of the present policy.
        view->setChooserValue(replacesPeriod() ? m_oldPeriod->getIdentifier() : -1);
        break;
    case stStartDate: view->setDateValue(m_newPeriod->getStartDate()); break;
    case stCarryover: view->setIntValue(m_newPeriod->getDefaultCarryoverPeriod()); break;
    case stSummary:
        // The user may go back, change an answer and come here again; without clearing, the new
        // lines would follow the former ones.
        view->clearSummary();
        for (const QString& line : summaryLines())
            view->addSummaryLine(line);
        break;
    default:
        for (const TAmountStep& amount : kAmountSteps)
            if (amount.step == shown)
                view->setFloatValue(amountOf(*m_newPeriod, amount.field));
        break;
    }
}

int TNewBenefitsPeriodWizard::storeStep(int step)
{
    IWizardView* view = wizard();
    switch (step) {
    case stPolicy:
        // The policy has to be in m_newPeriod first, because lookUpCurrentPeriod() reads it from
        // there. The look-up runs with both defaults: the user is told about none or several
        // periods, and the terms of a single one are proposed for the steps that follow.
        m_newPeriod->setPolicyID(view->getChooserValue());
        lookUpCurrentPeriod();
        break;
    case stReplacedPeriod: {
        const int chosen = view->getChooserValue();
        // Choosing the same period again keeps the terms entered since.
        if (!replacesPeriod() || chosen != m_oldPeriod->getIdentifier())
            chooseReplacedPeriod(chosen, true);
        break;
    }
    case stStartDate: m_newPeriod->setStartDate(view->getDateValue()); break;
    case stCarryover: m_newPeriod->setDefaultCarryoverPeriod(view->getIntValue()); break;
    // Steps without an entry in kAmountSteps, such as stWelcome, find no match in the loop and
    // store nothing.
    default:
        for (const TAmountStep& amount : kAmountSteps)
            if (amount.step == step)
                setAmount(*m_newPeriod, amount.field, view->getFloatValue());
        break;
    }
    return srGoOn;
}

bool TNewBenefitsPeriodWizard::isStepAnswered(int step)
{
    // -1 stands for a number not given, so 0 is an answer: a deductible of 0 counts as entered,
    // and so does a carryover of 0 months. The welcome and summary steps ask for nothing and count
    // as answered.
    switch (step) {
    case stPolicy: return m_newPeriod->getPolicyID() != -1;
    case stReplacedPeriod: return replacesPeriod();
    case stStartDate: return TDate::isDateSet(m_newPeriod->getStartDate());
    case stCarryover: return m_newPeriod->getDefaultCarryoverPeriod() != -1;
    default:
        for (const TAmountStep& amount : kAmountSteps)
            if (amount.step == step)
                return amountOf(*m_newPeriod, amount.field) != -1.0;
        return true;
    }
}

QStringList TNewBenefitsPeriodWizard::summaryLines() const
{
    // A start date or deductible that is missing gets no line, while the other terms are listed
    // even then, as "None." or "No Limit." The test is for a negative value, not for zero: an
    // encounter fee of 0 is printed as an amount, one of -1 as "None."
    const Period& period = *m_newPeriod;
    QStringList lines;
    if (TDate::isDateSet(period.getStartDate()))
        lines << QStringLiteral("Start Date: \t") + TDate(period.getStartDate()).asDateString(1);
    if (period.getDefaultDeductible() >= 0)
        lines << QStringLiteral("Deductible: \t") + wizardAmount(period.getDefaultDeductible());
    lines << (period.getDefaultCopayRate() >= 0
                  ? QStringLiteral("Copay Rate: \t") + wizardAmount(period.getDefaultCopayRate()) + QLatin1Char('%')
                  : QStringLiteral("Copay Rate: \tNone."));
    lines << (period.getDefaultCopayLimit() >= 0
                  ? QStringLiteral("Copay Limit: \t") + wizardAmount(period.getDefaultCopayLimit())
                  : QStringLiteral("Copay Limit: \tNo Limit."));
    lines << (period.getDefaultMaxOutOfPocket() >= 0
                  ? QStringLiteral("Max. Out of Pocket: \t") + wizardAmount(period.getDefaultMaxOutOfPocket())
                  : QStringLiteral("Max. Out of Pocket: \tNo Limit."));
    lines << (period.getDefaultEncounterFee() >= 0
                  ? QStringLiteral("Encounter Fee: \t") + wizardAmount(period.getDefaultEncounterFee())
                  : QStringLiteral("Encounter Fee: \tNone."));
    lines << (period.getDefaultCarryoverPeriod() < 0
                  ? QStringLiteral("Carryover Period: \tNone.")
                  : QStringLiteral("Carryover Period: \t") + QString::number(period.getDefaultCarryoverPeriod()));
    lines << (period.getAnnualLimit() >= 0 ? QStringLiteral("Annual Limit: \t") + wizardAmount(period.getAnnualLimit())
                                           : QStringLiteral("Annual Limit: \tNone."));
    return lines;
}

// --- The single-page form ---

void TNewBenefitsPeriodWizard::loadFormView()
{
    // The counterpart of storeFormView(): what is read there is set here, from the same
    // m_newPeriod and m_oldPeriod that the steps use, so both ways of entry work on the same
    // answers.
    setFormChooserValue(stPolicy, m_newPeriod->getPolicyID());
    setFormChooserValue(stReplacedPeriod, replacesPeriod() ? m_oldPeriod->getIdentifier() : -1);
    setFormDateValue(stStartDate, m_newPeriod->getStartDate());
    for (const TAmountStep& amount : kAmountSteps)
        setFormFloatValue(amount.step, amountOf(*m_newPeriod, amount.field));
    setFormIntValue(stCarryover, m_newPeriod->getDefaultCarryoverPeriod());
}

void TNewBenefitsPeriodWizard::storeFormView()
{
    // Stored ahead of the look-up further down, which takes the policy from m_newPeriod.
    m_newPeriod->setPolicyID(getFormChooserValue(stPolicy));
    m_newPeriod->setStartDate(getFormDateValue(stStartDate));
    for (const TAmountStep& amount : kAmountSteps)
        setAmount(*m_newPeriod, amount.field, getFormFloatValue(amount.step));
    m_newPeriod->setDefaultCarryoverPeriod(getFormIntValue(stCarryover));
    // The policy chosen in the form has its current period looked up too; the terms
    // entered in the form stay as they are.
    if (m_newPeriod->getPolicyID() != m_lookedUpPolicy)
        lookUpCurrentPeriod(false, false);
    const int chosen = getFormChooserValue(stReplacedPeriod);
    // With several current periods, a choice counts if it is in the list last looked up. After a
    // change of policy the form may still hold a period of the former one: locate() then fails,
    // m_oldPeriod stays empty and checkBeforeFinish() sends the user to stReplacedPeriod. With a
    // single period the look-up has already made the choice.
    if (m_currentCount > 1 && chosen != -1 && m_currentPeriods->locate(Period::fIdentifier, chosen))
        chooseReplacedPeriod(chosen, false);
}

// --- Finishing ---

int TNewBenefitsPeriodWizard::checkBeforeFinish()
{
    // The result is the step the user must go back to, or 0 when nothing stands in the way. The
    // order matters: the current periods depend on the policy, and the date is compared with the
    // period being replaced.
    if (m_newPeriod->getPolicyID() == -1)
        return stPolicy;
    // Catches up on a look-up not yet made for this policy, without messages and without proposing
    // terms, which at this point would overwrite what the user has entered.
    if (m_newPeriod->getPolicyID() != m_lookedUpPolicy)
        lookUpCurrentPeriod(false, false);
    // Several current periods: which one is replaced must be chosen.
    if (m_currentCount > 1 && !replacesPeriod())
        return stReplacedPeriod;
    if (!TDate::isDateSet(m_newPeriod->getStartDate()))
        return stStartDate;
    // The replaced period ends the day before the new one starts: never before its own
    // start. ("1/1" typed in December reads as this year's January 1.)
    if (replacesPeriod() && TDate::isDateSet(m_oldPeriod->getStartDate()) &&
        std::floor(m_newPeriod->getStartDate()) <= std::floor(m_oldPeriod->getStartDate())) {
        // Whole days were compared, leaving out the time of day. With the old start on day 100, a
        // new start on day 101 passes and gives the old period day 100 as its end; a new start on
        // day 100 would give it day 99, before its own start.
        TfrmMessageDlg::showMessage(
            QStringLiteral("The new Benefits Period must start after the Benefits Period it replaces, which started "
                           "on ") +
                TDate(m_oldPeriod->getStartDate()).asDateString(1) +
                QStringLiteral(". Please enter a later start date."),
            mkWarning, mbOK, 0);
        return stStartDate;
    }
    return 0;
}

QString TNewBenefitsPeriodWizard::composeDescription() const
{
    QString carrier;
    QString type;
    TSchema* policies = cached("Policy");
    // The text is made of carrier, policy type and the year of the start date, for example "A -
    // Dental (2025)". If the policy or its type is not found, that part stays empty while the
    // separator and the year remain, and storing goes on.
    if (policies->locate(0, m_newPeriod->getPolicyID())) {
        carrier = policies->getFieldValue(policies->getFieldNumber(QStringLiteral("Carrier")));
        const int typeId = policies->getFieldIntegerValue(policies->getFieldNumber(QStringLiteral("TypeID")));
        TSchema* types = cached("PolicyTypeList");
        if (types->locate(0, typeId))
            type = types->getFieldValue(types->getFieldNumber(QStringLiteral("ShortDescription")));
    }
    const QString description = carrier + QStringLiteral(" - ") + type +
        TDate(m_newPeriod->getStartDate()).asFormattedString(QStringLiteral(" (yyyy)"));
    // The joined text may be longer than the Description column even when each part fits its own,
    // hence the fitting before it is stored.
    return m_newPeriod->fitToField(Period::fDescription, description);
}

bool TNewBenefitsPeriodWizard::storeAll()
{
    // Any false returned from here on makes finish() stop with the answers kept. The new period is
    // stored before the rest because the copied categories need its Identifier.
    m_newPeriod->setDescription(composeDescription());
    m_newPeriod->setIsCurrent(true);
    // The end is left open; it gets its date when a later run of the wizard replaces this period.
    m_newPeriod->setEndDate(TDate::nullDate());
    if (!m_newPeriod->store())
        return false;
    if (!replacesPeriod())
        return true;
    TDataController* dc = TDataController::instance();
    const int oldId = m_oldPeriod->getIdentifier();
    // Written straight to the table, so m_oldPeriod keeps its former values in memory. The end
    // date is the new start less one day: a start on January 1 gives December 31. A true result
    // from actionQuery() is treated as failure.
    if (dc->actionQuery(QStringLiteral("UPDATE BenefitsPeriod SET IsCurrent = ") + dc->QBool(false) +
                        QStringLiteral(", EndDate = ") + dc->QDate(m_newPeriod->getStartDate() - 1.0) +
                        QStringLiteral(" WHERE Identifier = ") + dc->QInt(oldId)))
        return false;
    // Every category of the old period, as new rows of the new one.
    m_periodDetails->reset();
    m_periodDetails->setBenefitsPeriodID(oldId);
    if (!m_periodDetails->restore())
        return true;
    for (bool more = m_periodDetails->first(); more && !m_periodDetails->eof(); more = m_periodDetails->next()) {
        // Alters the loaded copies, not the old period's rows in the table. The Identifier of -1
        // and the new flag make store() add them as further rows; if they kept their old identity,
        // the categories would move to the new period instead of being copied.
        m_periodDetails->setIdentifier(-1);
        m_periodDetails->setBenefitsPeriodID(m_newPeriod->getIdentifier());
        m_periodDetails->setNew(true);
        m_periodDetails->setModified(true);
    }
    return m_periodDetails->store();
}

void TNewBenefitsPeriodWizard::finish()
{
    if (!storeInTransaction([this] { return storeAll(); }))
        return;  // the answers stay; Finish may be tried again
    // Sent after the transaction has succeeded, so that whoever listens rereads stored rows.
    // endWizard() comes last, because the calls before it still work with the wizard.
    broadcastTableChanged(QStringLiteral("BenefitsPeriod"));
    broadcastTableChanged(QStringLiteral("BenefitsPeriodDetails"));
    rememberFormView();
    TEventPump::runPending();
    endWizard();
}
