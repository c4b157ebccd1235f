/*
 * Walks the user through the facts of one insurance explanation of benefits, page by page or on
 * one form, and writes them to the database when the wizard finishes. Answers collect in a single
 * unsaved EOB record, with a possible new visit, the line items and the check facts held beside
 * it; nothing is stored before finish(). Each page is filled by doStep() and read back by
 * storeStep(), while skipStep() drops pages that earlier answers made needless, so the order of
 * the steps matters. finish() checks the patient amounts, then stores visit, EOB, line items and
 * claim in one transaction and afterwards announces the changed tables.
 */
#include "dataentry/wizards/AddEOBWizard.h"

#include <QCoreApplication>
#include <QWidget>

#include <array>
#include <cstdlib>

#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/DuplicateChecker.h"
#include "dataentry/wizards/MatchBillToEOB.h"
#include "dataentry/wizards/WizardSchemas.h"
#include "dataentry/wizards/WizardTexts.h"
#include "foundation/Date.h"
#include "foundation/EventPump.h"
#include "foundation/MessageDlg.h"
#include "foundation/Toolbox.h"
#include "schemas/household/ClaimSchema.h"
#include "schemas/providers/ExplanationOfBenefitsDetailsSchema.h"
#include "schemas/providers/ExplanationOfBenefitsSchema.h"
#include "schemas/providers/HealthcareProviderAccountSchema.h"
#include "schemas/providers/HealthcareProviderSchema.h"
#include "schemas/providers/MedicalVisitSchema.h"
#include "shell/Main.h"

namespace {

using W = TAddEOBWizard;
using EOB = TExplanationOfBenefitsSchema;
using Details = TExplanationOfBenefitsDetailsSchema;

// The claim status of a submitted claim, and of one that was reimbursed.
constexpr int kClaimSubmitted = 1;
constexpr int kClaimReimbursed = 3;

// A money value as the amount check counts it: unset is 0; a credit keeps its sign.
double counted(double value)
{
    // Unset money fields hold exactly -1.0, so only that value becomes 0; a credit of -25.0 stays
    // -25.0 and lowers a sum.
    return value == -1.0 ? 0.0 : value;
}

// clang-format off
const TWizardStep kSteps[] = {
    {W::sWelcome, "Welcome!", witNil, false, 0,
     "This wizard will walk you through the steps necessary to record an Explanation of Benefits from an Insurance "
     "Policy to your database."},
    {W::sClaimNumber, "Claim Number", witText, false, 0,
     "Enter the unique Claim Number for this Explanation of Benefits. This is usually at least ten digits long and "
     "can be found near the top of your Explanation."},
    {W::sDateReceived, "Date Received", witDate, false, 0,
     "Enter the date you received this Explanation of Benefits. You can enter \"T\" as a shortcut for today's date."},
    {W::sProvider, "Select Healthcare Provider", witChooser, false, 0,
     "From the list below, select the healthcare provider who was paid. "},
    {W::sVisit, "Select Corresponding Healthcare Provider Visit", witChooser, true, 0,
     "From the list below, select the visit for which this Explanation of Benefits applies. Although you are not "
     "required to make a selection here, we recommend that you do. It will make the reports contain more accurate "
     "and complete information."},
    {W::sReasonForVisit, "Reason for Visit", witMemo, true, 0,
     "At your option, you may enter text describing the reason for this visit to a healthcare professional."},
    {W::sPatient, "Who is the Patient?", witChooser, false, 0,
     "Select the family member who received the services indicated on this Explanation of Benefits"},
    {W::sPolicy, "Select Healthcare Policy", witChooser, false, 0,
     "Select the healthcare policy that issued this Explanation of Benefits"},
    {W::sBenefitClass, "Select Appropriate Benefits Class", witChooser, false, 0,
     "Most healthcare providers should be \"Ordinary Medical\" meaning that your normal encounter fee, deductibles "
     "and co-payments apply to the provider. Some providers, such as phychiatric and chiropractic have separate "
     "deductibles and co-payments. Indicating this here allows the Quillory to account for such expenses properly."},
    {W::sNetworkClass, "Select Appropriate Network Class", witChooser, false, 0,
     "Most healthcare providers should be \"In Network\" indicating that they are part of your health insurance "
     "carrier's network of approved healthcare providers. Use one of the other designations to indicate a provider "
     "who is out of your network."},
    {W::sDateOfService, "Date of Service", witDate, false, 0, "Enter the date the services were performed."},
    {W::sTotalBilled, "Total Amount Billed", witCurrency, false, 0,
     "Enter the total dollar amount billed by this healthcare provider."},
    {W::sTotalNotCovered, "Total Amount Not Covered", witCurrency, false, 0,
     "Enter the dollar amount of the billed amount that your healthcare plan does not cover. Usually, this is the "
     "amount by which the doctor's bill exceeds the amount that your plan customarily pays for this service. "
     "Normally, you are not responsible for this difference."},
    {W::sNotCoveredReason, "Reason for Amount Not Covered", witChooser, false, 0,
     "Seldom does a healthcare policy pay the entire amount billed by your healthcare professional. For the amount "
     "not covered, select the reason that most closely matches the one provided on your Explanation of Benefits. If "
     "no suitable reason can be found, you can enter a new one."},
    {W::sTotalApproved, "Total Benefits Approved", witCurrency, false, 0,
     "Enter the total dollar amount that your health insurance plan has approved to pay for this service."},
    {W::sTotalPatientResponsibility, "Total Patient Responsibility", witCurrency, false, 0,
     "Enter the dollar amount of the bill that is your responsibility to pay. Note that this figure is often less "
     "than the difference between the Amount Billed and the Amount Approved from the previous two steps. It is often "
     "the sum of the encounter fee (which you may have already paid, but still include it here) plus any deductible "
     "and copayment."},
    {W::sEditDetails, "Edit EOB Details?", witYesNo, true, 0,
     "Would you like to enter or review the Explanation of Benefits individual line items now? You can always come "
     "back later and enter these. Normally, you do not need to enter individual line items, however if any of the "
     "following apply to you, consider entering the line items now.\r\r"
     "*  Different coverage/benefit types apply to different line items\r"
     "*  One or more items have been challenged or denied by your carrier\r"
     "*  You are the type of person who enjoys obsessive bookkeeping."},
    {W::sEncounterFee, "Patient Encounter Fee", witCurrency, false, 0,
     "Enter the dollar amount of the bill that is an Encounter Fee. An Encounter Fee is a fixed dollar amount you pay "
     "each time you see a healthcare professional. It does not count against your deductible, copayment nor annual "
     "out of pocket limit."},
    {W::sDeductible, "Patient Deductible", witCurrency, false, 0,
     "Enter the dollar amount of the bill that is part of your annual deductible. Your annual deductible is a dollar "
     "amount you must pay against insurance claims during each benefits year before your insurance starts to pay."},
    {W::sCopayment, "Patient Copayment", witCurrency, false, 0,
     "Enter the dollar amount of the bill that is part of your copayment. A copayment is a percentage of the bill "
     "that you must pay after your Encounter Fee and deductible is met. This percentage may have an annual cap on "
     "it."},
    {W::sCheckReceived, "Did you receive a Check?", witYesNo, false, 0,
     "Did a check (made payable to you, presumably) accompany this Explanation of Benefits? If so, answer \"Yes\". "
     "You will be given the opportunity to match this check against an existing claim for reimbursement that you "
     "filed with your carrier."},
    {W::sClaim, "Select the Corresponding Claim", witChooser, true, 0,
     "From the list below, select the claim that corresponds to the payment that you received."},
    {W::sCheckAmount, "Enter Check Amount", witCurrency, true, 0, "Enter the amount of the check that you received."},
    {W::sSummary, "All Done!", witSummary, false, 0,
     "Please review the information below. If correct. Press \"Finish\" to store this Explanation of Benefits to "
     "your database. Otherwise, you may press \"Back\" to make any necessary corrections."},
};
// clang-format on

}  // namespace

// The base is constructed without a view of its own being passed; the set-up itself is shared with
// the other constructor through build().
TAddEOBWizard::TAddEOBWizard(QObject* parent) : TWizardController(parent)
{
    build();
}

// The view is moved into the base, so it must be reached through wizard() from here on; the
// argument is empty afterwards.
TAddEOBWizard::TAddEOBWizard(std::unique_ptr<IWizardView> view, QObject* parent)
    : TWizardController(std::move(view), parent)
{
    build();
}

// Defined in this file, where the schema headers are included, so that the owned schemas are
// destroyed as complete types.
TAddEOBWizard::~TAddEOBWizard() = default;

// The new wizard has no parent and its pointer is not kept here: it runs on its own until
// endWizard() is called.
void TAddEOBWizard::start()
{
    (new TAddEOBWizard())->run();
}

// Brings a new wizard to its starting state: empty records, shared lookup lists, the step table
// with its choosers, and the answers that are already certain.
void TAddEOBWizard::build()
{
    m_eob = std::make_unique<EOB>();
    m_newVisit = std::make_unique<TMedicalVisitSchema>();
    // A second visit schema, apart from m_newVisit: filling the list of existing visits resets
    // this one, which would otherwise wipe the reason typed for the new visit.
    m_visits = std::make_unique<TMedicalVisitSchema>();
    // Serves as a single row buffer: storeRecords() resets, fills and stores it once for each line
    // item.
    m_detailRows = std::make_unique<Details>();
    // Used for listing claims only; the claim to be updated is loaded into a separate schema in
    // storeRecords().
    m_claims = std::make_unique<TClaimSchema>();
    for (auto* schema : std::initializer_list<TSchema*>{m_eob.get(), m_newVisit.get(), m_visits.get(),
                                                        m_detailRows.get(), m_claims.get()})
        schema->reset();

    TCustomControllerManager& cache = TCustomControllerManager::instance();
    // These lookup lists come from the controller cache and are held as plain pointers: the wizard
    // uses them but does not own them, so it must not delete them.
    m_providers = cache.getSingletonSchemaByName(QStringLiteral("HealthcareProvider"));
    m_accounts = cache.getSingletonSchemaByName(QStringLiteral("HealthcareProviderAccount"));
    m_benefitClasses = cache.getSingletonSchemaByName(QStringLiteral("BenefitClassList"));
    m_networkClasses = cache.getSingletonSchemaByName(QStringLiteral("NetworkClassList"));
    m_reasons = cache.getSingletonSchemaByName(QStringLiteral("EOBReasonList"));
    m_persons = cache.getSingletonSchemaByName(QStringLiteral("Person"));
    m_policies = cache.getSingletonSchemaByName(QStringLiteral("Policy"));

    // The checker is a singleton and outlives each wizard, so it is reset here before the first
    // question about this EOB.
    TDuplicateChecker::instance()->reset();
    setHelpContext(38);
    setFormViewKey(QStringLiteral("FormView.AddEOB.Add"));
    setSteps(kSteps);
    // Ties a list to its step. The visit and claim steps are left out, because their lists depend
    // on earlier answers or on the current claims and are filled when the step is shown.
    const auto chooser = [this](int step, TSchema* schema) { setStepChooser(step, schema); };
    chooser(sProvider, m_accounts);
    chooser(sPatient, m_persons);
    chooser(sPolicy, m_policies);
    chooser(sBenefitClass, m_benefitClasses);
    chooser(sNetworkClass, m_networkClasses);
    chooser(sNotCoveredReason, m_reasons);

    // With a single person on file the patient step is skipped, so the answer has to be set here;
    // otherwise the EOB would reach the summary without a patient. If the only row has ID 7, the
    // person becomes 7. A negative result leaves the field unset.
    if (const int person = wizardOnlyRow(*m_persons); person >= 0)
        m_eob->setPersonID(person);
    // The same for a single policy, whose step is skipped as well.
    if (const int policy = wizardOnlyRow(*m_policies); policy >= 0)
        m_eob->setPolicyID(policy);
}

// Opens the wizard, but ends it at once when there is no policy or no provider on file, since
// those required choosers would have nothing to offer.
void TAddEOBWizard::run()
{
    TWizardController::run();
    // The base may already have ended the wizard, in which case no message and no step may follow.
    if (isEnding())
        return;
    // A negative result is treated like a count of zero, so the wizard goes on only with at least
    // one policy counted.
    if (TLiteQuery::singleLong(QStringLiteral("SELECT COUNT(*) FROM Policy")) <= 0) {
        TfrmMessageDlg::showMessage(
            QStringLiteral("Add at least one Insurance Policy before entering an Explanation of Benefits!"), mkWarning,
            mbOK, 1019);
        endWizard();
        return;
    }
    if (TLiteQuery::singleLong(QStringLiteral("SELECT COUNT(*) FROM HealthcareProvider")) <= 0) {
        TfrmMessageDlg::showMessage(
            QStringLiteral("Add at least one Healthcare Provider before entering an Explanation of Benefits!"),
            mkWarning, mbOK, 1022);
        endWizard();
        return;
    }
    wizard()->setWizardCaption(QStringLiteral("Record an Explanation of Benefits"));
    // In form view all answers are on one page, so the first step is shown only when going page by
    // page.
    if (!getFormViewMode())
        doStep(1);
}

// --- Lists filled when their step is shown ---

// The provider of the EOB's account: its Description, and its Identifier in providerID
// (-1 when the account or its provider is not known).
QString TAddEOBWizard::providerDescription(int& providerID)
{
    // Set before the checks, so that each early return leaves the caller with an unknown provider
    // and an empty description.
    providerID = -1;
    // A missing list, or one of another type, gives null here and is caught by the check below.
    auto* providers = dynamic_cast<THealthcareProviderSchema*>(m_providers);
    TfrmMain* main = TfrmMain::instance();
    // The tests run from left to right: the lookup is reached only with a provider schema, a main
    // window and an account ID of 0 or more. An unset account (-1) therefore never gets that far.
    if (!providers || !main || m_eob->getProviderAccountID() < 0 ||
        !main->findHealthcareProvider(*providers, m_eob->getProviderAccountID()))
        return QString();
    // Read from the schema that was handed to the lookup, so these two values belong to the
    // provider just found.
    providerID = providers->getIdentifier();
    return providers->getDescription();
}

void TAddEOBWizard::fillVisitList()
{
    // The list is built anew each time the step is shown, because the user may have gone back and
    // chosen another account. The rows stay in m_visits, where fillSummary() later finds the text
    // of the chosen visit.
    m_visits->reset();
    int provider = -1;
    providerDescription(provider);
    // Without a known provider no visit is offered (an empty example would read them all).
    if (provider >= 0) {
        // The schema serves as the example for its own query: with only the provider set,
        // restore() reads the visits of that provider.
        m_visits->setProviderID(provider);
        m_visits->restore();
    }
    // An empty result clears the chooser, so that the rows of an earlier list are not offered.
    if (wizardRowCount(*m_visits) > 0)
        setChooserSchema(m_visits.get());
    else
        wizard()->clearChooser();
}

void TAddEOBWizard::fillClaimList()
{
    // Reads the claims by example, as the visits are read: only the status is set, so claims
    // already marked as reimbursed are not offered for a second check.
    m_claims->reset();
    m_claims->setClaimStatus(kClaimSubmitted);
    m_claims->restore();
    if (wizardRowCount(*m_claims) > 0)
        setChooserSchema(m_claims.get());
    else
        wizard()->clearChooser();
}

// The account's classes, patient and policy, where the EOB has none yet.
void TAddEOBWizard::applyAccountDefaults()
{
    // An account that cannot be located, an unset one included, changes nothing in the EOB.
    if (!wizardLocate(m_accounts, m_eob->getProviderAccountID()))
        return;
    using Account = THealthcareProviderAccountSchema;
    // Each of the four fields is filled only while it is -1, so a choice made by the user or
    // preset by build() survives. With benefit class 2 already chosen and an account class of 5,
    // the EOB keeps 2.
    if (m_eob->getBenefitClassID() == -1)
        m_eob->setBenefitClassID(m_accounts->getFieldIntegerValue(Account::fBenefitClassID));
    if (m_eob->getNetworkClassID() == -1)
        m_eob->setNetworkClassID(m_accounts->getFieldIntegerValue(Account::fNetworkClassID));
    if (m_eob->getPersonID() == -1)
        m_eob->setPersonID(m_accounts->getFieldIntegerValue(Account::fPersonID));
    if (m_eob->getPolicyID() == -1)
        m_eob->setPolicyID(m_accounts->getFieldIntegerValue(Account::fPolicyID));
}

// --- The steps ---

bool TAddEOBWizard::skipStep(int step)
{
    // The answers are judged as they stand at the moment of the call, so a step can be skipped on
    // one pass and shown on the next after the user goes back.
    switch (step) {
    // The reason is kept in the new visit record, so it is asked for only when no existing visit
    // was chosen.
    case sReasonForVisit: return !m_newVisitNeeded;
    // Skipping relies on build() having set the only person already; the policy below works the
    // same way.
    case sPatient: return wizardRowCount(*m_persons) == 1;
    case sPolicy: return wizardRowCount(*m_policies) == 1;
    // One cent or less needs no reason: 0.01, 0 and the unset -1 all skip the step, while 5.00
    // shows it.
    case sNotCoveredReason: return m_eob->getTotalNotCovered() <= 0.01;
    // The three parts of the patient's share are asked for only when there is a share to divide.
    // storeStep() clears them under the same limit, and the two limits must stay equal.
    case sEncounterFee:
    case sDeductible:
    case sCopayment: return m_eob->getTotalPatientResponsibility() <= 0.01;
    case sClaim:
    case sCheckAmount: return !m_checkReceived;
    default: return false;
    }
}

// Tells whether a step has a usable answer. Fields of the EOB are tested for null rather than for
// zero, so an amount of 0 that was entered counts as an answer.
bool TAddEOBWizard::isStepAnswered(int step)
{
    switch (step) {
    case sClaimNumber: return !m_eob->getClaimNumber().isEmpty();
    case sDateReceived: return TDate::isDateSet(m_eob->getDateReceived());
    case sProvider: return !m_eob->isNull(EOB::fProviderAccountID);
    case sVisit: return !m_eob->isNull(EOB::fMedicalVisitID);
    // This answer lives in the new visit, not in the EOB, hence the test for empty text.
    case sReasonForVisit: return !m_newVisit->getReasonForVisit().isEmpty();
    case sPatient: return !m_eob->isNull(EOB::fPersonID);
    case sPolicy: return !m_eob->isNull(EOB::fPolicyID);
    case sBenefitClass: return !m_eob->isNull(EOB::fBenefitClassID);
    case sNetworkClass: return !m_eob->isNull(EOB::fNetworkClassID);
    case sDateOfService: return TDate::isDateSet(m_eob->getDateOfService());
    case sTotalBilled: return !m_eob->isNull(EOB::fTotalBilled);
    case sTotalNotCovered: return !m_eob->isNull(EOB::fTotalNotCovered);
    case sNotCoveredReason: return !m_eob->isNull(EOB::fEOBReasonID);
    case sTotalApproved: return !m_eob->isNull(EOB::fTotalBenefitsApproved);
    case sTotalPatientResponsibility: return !m_eob->isNull(EOB::fTotalPatientResponsibility);
    case sEncounterFee: return !m_eob->isNull(EOB::fPatientEncounterFee);
    case sDeductible: return !m_eob->isNull(EOB::fPatientDeductible);
    case sCopayment: return !m_eob->isNull(EOB::fPatientCopayment);
    // Without a check neither the claim nor the amount is needed, so both count as answered. With
    // one, a claim ID of 0 or more is required.
    case sClaim: return !m_checkReceived || m_claimID >= 0;
    // The amount has no null flag; -1.0 stands for unset, so 0.0 is accepted as an answer.
    case sCheckAmount: return !m_checkReceived || m_checkAmount > -1.0;
    // Welcome, summary and the yes/no steps have no unanswered state.
    default: return true;
    }
}

void TAddEOBWizard::doStep(int step)
{
    // The base goes first and the step number is read back from it below; the page is filled for
    // that number and not for the argument, which may name a different step.
    TWizardController::doStep(step);
    IWizardView* view = wizard();
    const int shown = getStepNumber();
    // The range test comes first, because stepInfo() may be asked only about an existing step. The
    // three code lists get option 2 and the other choosers 0.
    if (shown >= 1 && shown <= sSummary && stepInfo(shown).inputType == witChooser)
        view->setChooserOptions(shown == sBenefitClass || shown == sNetworkClass || shown == sNotCoveredReason ? 2 : 0);
    // An unset amount is not passed to the view, so its marker -1 never appears as a sum of money.
    const auto amount = [view](bool isNull, double value) {
        if (!isNull)
            view->setFloatValue(value);
    };
    switch (shown) {
    case sWelcome: view->showWelcome(getStepCount()); break;
    case sClaimNumber: view->setTextValue(m_eob->getClaimNumber()); break;
    case sDateReceived: view->setDateValue(m_eob->getDateReceived()); break;
    case sProvider: view->setChooserValue(m_eob->getProviderAccountID()); break;
    case sVisit:
        // The list must be in the chooser before the value is set, or there would be no row to
        // select. The claim step below keeps the same order.
        fillVisitList();
        view->setChooserValue(m_eob->getMedicalVisitID());
        break;
    case sReasonForVisit: view->setMemoValue(m_newVisit->getReasonForVisit()); break;
    case sPatient: view->setChooserValue(m_eob->getPersonID()); break;
    case sPolicy: view->setChooserValue(m_eob->getPolicyID()); break;
    case sBenefitClass: view->setChooserValue(m_eob->getBenefitClassID()); break;
    case sNetworkClass: view->setChooserValue(m_eob->getNetworkClassID()); break;
    case sDateOfService: view->setDateValue(m_eob->getDateOfService()); break;
    case sTotalBilled: amount(m_eob->isNull(EOB::fTotalBilled), m_eob->getTotalBilled()); break;
    case sTotalNotCovered: amount(m_eob->isNull(EOB::fTotalNotCovered), m_eob->getTotalNotCovered()); break;
    case sNotCoveredReason: view->setChooserValue(m_eob->getEOBReasonID()); break;
    case sTotalApproved: amount(m_eob->isNull(EOB::fTotalBenefitsApproved), m_eob->getTotalBenefitsApproved()); break;
    case sTotalPatientResponsibility:
        amount(m_eob->isNull(EOB::fTotalPatientResponsibility), m_eob->getTotalPatientResponsibility());
        break;
    case sEncounterFee: amount(m_eob->isNull(EOB::fPatientEncounterFee), m_eob->getPatientEncounterFee()); break;
    case sDeductible: amount(m_eob->isNull(EOB::fPatientDeductible), m_eob->getPatientDeductible()); break;
    case sCopayment: amount(m_eob->isNull(EOB::fPatientCopayment), m_eob->getPatientCopayment()); break;
    case sCheckReceived: view->setYesNoValue(m_checkReceived); break;
    case sClaim:
        fillClaimList();
        view->setChooserValue(m_claimID);
        break;
    // Being a plain member, the check amount has no null state to ask for; a negative value is
    // taken as unset.
    case sCheckAmount: amount(m_checkAmount < 0, m_checkAmount); break;
    case sSummary: fillSummary(); break;
    default: break;
    }
}

// Takes the answer of the current step from the view and tells the base how to continue: go on,
// stay, restart or end the wizard.
int TAddEOBWizard::storeStep(int step)
{
    (void)step;
    IWizardView* view = wizard();
    switch (getStepNumber()) {
    case sClaimNumber: {
        const QString text = view->getTextValue();
        // On the way to the form view the number is kept as typed, without the duplicate question,
        // whose outcome could stop the switch.
        if (isSwitchingToForm()) {
            m_eob->setClaimNumber(text);
            break;
        }
        // The check runs before the number is stored. Cancel ends the wizard, Yes stays on this
        // step with the EOB unchanged, and any other result accepts the number.
        switch (TDuplicateChecker::instance()->checkEOBClaimNumber(m_eob->getIdentifier(), text)) {
        case mrCancel: return srEndWizard;
        case mrYes: return srStay;
        default: m_eob->setClaimNumber(text); break;
        }
        break;
    }
    case sDateReceived: m_eob->setDateReceived(view->getDateValue()); break;
    case sProvider:
        // The account must be set before the defaults are applied, since applyAccountDefaults()
        // looks it up through the EOB.
        m_eob->setProviderAccountID(view->getChooserValue());
        applyAccountDefaults();
        break;
    case sVisit:
        m_eob->setMedicalVisitID(view->getChooserValue());
        // No choice (-1) and an ID of 0 both mean that finish() has to create a visit. The reason
        // step that follows depends on this flag.
        m_newVisitNeeded = m_eob->getMedicalVisitID() <= 0;
        break;
    case sReasonForVisit: m_newVisit->setReasonForVisit(view->getMemoValue()); break;
    case sPatient: m_eob->setPersonID(view->getChooserValue()); break;
    case sPolicy: m_eob->setPolicyID(view->getChooserValue()); break;
    case sBenefitClass: m_eob->setBenefitClassID(view->getChooserValue()); break;
    case sNetworkClass: m_eob->setNetworkClassID(view->getChooserValue()); break;
    case sNotCoveredReason: m_eob->setEOBReasonID(view->getChooserValue()); break;
    case sDateOfService: m_eob->setDateOfService(view->getDateValue()); break;
    case sTotalBilled: {
        const double amount = view->getFloatValue();
        if (isSwitchingToForm()) {
            m_eob->setTotalBilled(amount);
            break;
        }
        // The similarity check compares provider, amount, date of service and patient. The amount
        // is passed directly because it is not in the EOB yet; the other three come from the EOB
        // and must have been stored by then.
        switch (TDuplicateChecker::instance()->checkSimilarEOB(m_eob->getIdentifier(), m_eob->getProviderAccountID(),
                                                               amount, m_eob->getDateOfService(),
                                                               m_eob->getPersonID())) {
        case mrCancel: return srEndWizard;
        // Here Yes restarts the wizard instead of staying on the step, and the new amount is not
        // stored.
        case mrYes: return srRestart;
        default: m_eob->setTotalBilled(amount); break;
        }
        break;
    }
    case sTotalNotCovered: m_eob->setTotalNotCovered(view->getFloatValue()); break;
    case sTotalApproved: m_eob->setTotalBenefitsApproved(view->getFloatValue()); break;
    case sTotalPatientResponsibility: {
        m_eob->setTotalPatientResponsibility(view->getFloatValue());
        // Without a responsibility the steps of its parts are skipped: parts entered
        // before would fail the amount check with no step left to correct them.
        if (m_eob->getTotalPatientResponsibility() <= 0.01) {
            // -1.0 marks the parts as unset, and counted() reads them as 0. After a change from
            // 40.00 to 0, an old fee of 40.00 would otherwise leave 4000 cents against 0 in the
            // final check.
            m_eob->setPatientEncounterFee(-1.0);
            m_eob->setPatientDeductible(-1.0);
            m_eob->setPatientCopayment(-1.0);
        }
        break;
    }
    case sEditDetails:
        // The answer itself is not kept: Yes opens the editor once, and not while the wizard is
        // switching to the form.
        if (view->getYesNoValue() && !isSwitchingToForm())
            editDetails();
        break;
    case sEncounterFee: m_eob->setPatientEncounterFee(view->getFloatValue()); break;
    case sDeductible: m_eob->setPatientDeductible(view->getFloatValue()); break;
    case sCopayment: m_eob->setPatientCopayment(view->getFloatValue()); break;
    // A later No does not erase a claim or amount entered before; storeRecords() and the summary
    // test this flag first and then ignore them.
    case sCheckReceived: m_checkReceived = view->getYesNoValue(); break;
    case sClaim: m_claimID = view->getChooserValue(); break;
    case sCheckAmount: m_checkAmount = view->getFloatValue(); break;
    default: break;
    }
    return srGoOn;
}

// --- The line items ---

void TAddEOBWizard::editDetails()
{
    // The view is an interface and need not be a widget; if it is not, the cast gives null and the
    // editor opens without a parent.
    auto editor = std::make_unique<TfrmEOBDetails>(dynamic_cast<QWidget*>(wizard()));
    // The indexes 0 to 3 stand for billed, not covered, approved and patient responsibility, the
    // same column order that checkBeforeFinish() uses. The totals are those known now; if the user
    // changes one later, that check notices it.
    editor->setExpectedTotal(0, counted(m_eob->getTotalBilled()));
    editor->setExpectedTotal(1, counted(m_eob->getTotalNotCovered()));
    editor->setExpectedTotal(2, counted(m_eob->getTotalBenefitsApproved()));
    editor->setExpectedTotal(3, counted(m_eob->getTotalPatientResponsibility()));
    editor->execute(m_details);
}

// --- The single-page form ---

void TAddEOBWizard::loadFormView()
{
    // Copies the collected answers into the form, the counterpart of storeFormView(); a new answer
    // has to be added to both.
    setFormTextValue(sClaimNumber, m_eob->getClaimNumber());
    setFormDateValue(sDateReceived, m_eob->getDateReceived());
    setFormDateValue(sDateOfService, m_eob->getDateOfService());
    setFormChooserValue(sProvider, m_eob->getProviderAccountID());
    setFormChooserValue(sVisit, m_eob->getMedicalVisitID());
    setFormChooserValue(sPatient, m_eob->getPersonID());
    setFormChooserValue(sPolicy, m_eob->getPolicyID());
    setFormChooserValue(sBenefitClass, m_eob->getBenefitClassID());
    setFormChooserValue(sNetworkClass, m_eob->getNetworkClassID());
    setFormChooserValue(sNotCoveredReason, m_eob->getEOBReasonID());
    setFormChooserValue(sClaim, m_claimID);
    setFormMemoValue(sReasonForVisit, m_newVisit->getReasonForVisit());
    // As on the single pages, an unset amount is left out so that -1 is not shown.
    const auto amount = [this](int step, bool isNull, double value) {
        if (!isNull)
            setFormFloatValue(step, value);
    };
    amount(sTotalBilled, m_eob->isNull(EOB::fTotalBilled), m_eob->getTotalBilled());
    amount(sTotalNotCovered, m_eob->isNull(EOB::fTotalNotCovered), m_eob->getTotalNotCovered());
    amount(sTotalApproved, m_eob->isNull(EOB::fTotalBenefitsApproved), m_eob->getTotalBenefitsApproved());
    amount(sTotalPatientResponsibility, m_eob->isNull(EOB::fTotalPatientResponsibility),
           m_eob->getTotalPatientResponsibility());
    amount(sEncounterFee, m_eob->isNull(EOB::fPatientEncounterFee), m_eob->getPatientEncounterFee());
    amount(sDeductible, m_eob->isNull(EOB::fPatientDeductible), m_eob->getPatientDeductible());
    amount(sCopayment, m_eob->isNull(EOB::fPatientCopayment), m_eob->getPatientCopayment());
    amount(sCheckAmount, m_checkAmount < 0, m_checkAmount);
    setFormYesNoValue(sCheckReceived, m_checkReceived);
}

void TAddEOBWizard::storeFormView()
{
    // Reads the whole form back into the same records that the steps use, so either view can
    // continue from the other. No duplicate question is asked here.
    m_eob->setClaimNumber(getFormTextValue(sClaimNumber));
    m_eob->setDateReceived(getFormDateValue(sDateReceived));
    m_eob->setDateOfService(getFormDateValue(sDateOfService));
    m_eob->setProviderAccountID(getFormChooserValue(sProvider));
    m_eob->setMedicalVisitID(getFormChooserValue(sVisit));
    m_eob->setPersonID(getFormChooserValue(sPatient));
    m_eob->setPolicyID(getFormChooserValue(sPolicy));
    m_eob->setBenefitClassID(getFormChooserValue(sBenefitClass));
    m_eob->setNetworkClassID(getFormChooserValue(sNetworkClass));
    m_eob->setEOBReasonID(getFormChooserValue(sNotCoveredReason));
    m_claimID = getFormChooserValue(sClaim);
    m_newVisit->setReasonForVisit(getFormMemoValue(sReasonForVisit));
    m_eob->setTotalBilled(getFormFloatValue(sTotalBilled));
    m_eob->setTotalNotCovered(getFormFloatValue(sTotalNotCovered));
    m_eob->setTotalBenefitsApproved(getFormFloatValue(sTotalApproved));
    m_eob->setTotalPatientResponsibility(getFormFloatValue(sTotalPatientResponsibility));
    m_eob->setPatientEncounterFee(getFormFloatValue(sEncounterFee));
    m_eob->setPatientDeductible(getFormFloatValue(sDeductible));
    m_eob->setPatientCopayment(getFormFloatValue(sCopayment));
    m_checkAmount = getFormFloatValue(sCheckAmount);
    m_checkReceived = getFormYesNoValue(sCheckReceived);
    // Must come after the choosers are stored: it fills only what the user left unset, and storing
    // a chooser afterwards would overwrite the default.
    applyAccountDefaults();
    // The same rule as in the visit step: an ID below 1 means a new visit.
    m_newVisitNeeded = m_eob->getMedicalVisitID() < 1;
}

// --- The summary ---

void TAddEOBWizard::fillSummary()
{
    // The summary can be shown several times as the user moves back and forth, so it starts empty
    // each time.
    wizard()->clearSummary();
    addSummary(QStringLiteral("Claim Number"), m_eob->getClaimNumber());
    addSummaryDate(QStringLiteral("Date Received"), m_eob->getDateReceived());
    addSummaryChoice(QStringLiteral("Healthcare Provider"), m_accounts, m_eob->getProviderAccountID());
    // The text is looked up among the rows that fillVisitList() left in m_visits.
    addSummaryChoice(QStringLiteral("Visit"), m_visits.get(), m_eob->getMedicalVisitID());
    addSummaryChoice(QStringLiteral("Patient"), m_persons, m_eob->getPersonID());
    addSummaryChoice(QStringLiteral("Policy"), m_policies, m_eob->getPolicyID());
    addSummaryChoice(QStringLiteral("Benefits Class"), m_benefitClasses, m_eob->getBenefitClassID());
    addSummaryChoice(QStringLiteral("Network Class"), m_networkClasses, m_eob->getNetworkClassID());
    addSummaryDate(QStringLiteral("Service Date"), m_eob->getDateOfService());
    // Amounts pass through counted(), so an unset one is listed as zero and not as -1.
    addSummaryMoney(QStringLiteral("Total Billed"), counted(m_eob->getTotalBilled()));
    addSummaryMoney(QStringLiteral("Total Not Covered"), counted(m_eob->getTotalNotCovered()));
    addSummaryChoice(QStringLiteral("Not Covered Reason"), m_reasons, m_eob->getEOBReasonID());
    addSummaryMoney(QStringLiteral("Total Benefits Approved"), counted(m_eob->getTotalBenefitsApproved()));
    addSummaryMoney(QStringLiteral("Total Patient Responsibility"), counted(m_eob->getTotalPatientResponsibility()));
    addSummaryMoney(QStringLiteral("Encounter Fee"), counted(m_eob->getPatientEncounterFee()));
    addSummaryMoney(QStringLiteral("Deductible"), counted(m_eob->getPatientDeductible()));
    addSummaryMoney(QStringLiteral("Copayment"), counted(m_eob->getPatientCopayment()));
    if (m_checkReceived)
        addSummaryMoney(QStringLiteral("Check Amount"), counted(m_checkAmount));
}

// --- Finishing ---

bool TAddEOBWizard::patientAmountsAddUp(double fee, double deductible, double copayment, double responsibility)
{
    // Compared in whole cents: a difference of up to two cents is accepted.
    const auto cents = [](double value) { return wizardCents(counted(value)); };
    // Each amount is rounded to cents before adding, so the small errors of doubles do not pile
    // up. Parts of 20.00, 50.00 and 30.00 against 100.02 give 10000 - 10002 = -2 and pass; against
    // 100.03 the difference is 3 and fails.
    return std::llabs(cents(fee) + cents(deductible) + cents(copayment) - cents(responsibility)) <= 2;
}

// Compares the line items with the totals of the EOB, which can change after the items were
// entered. Returns 0 when they agree, else the step to go to.
int TAddEOBWizard::checkBeforeFinish()
{
    // Line items are optional, so an EOB without them has nothing to compare.
    if (m_details.items.empty())
        return 0;
    // Each of the four amounts summed over the lines, in whole cents, as the editor adds them.
    std::array<qint64, TfrmEOBDetails::amountColumns> cents{};
    for (const TEOBDetail& item : m_details.items) {
        cents[0] += wizardCents(item.billed);
        cents[1] += wizardCents(item.notCovered);
        cents[2] += wizardCents(item.approved);
        cents[3] += wizardCents(item.patientResponsibility);
    }
    const std::array<double, TfrmEOBDetails::amountColumns> totals = {
        counted(m_eob->getTotalBilled()), counted(m_eob->getTotalNotCovered()),
        counted(m_eob->getTotalBenefitsApproved()), counted(m_eob->getTotalPatientResponsibility())};
    bool addUp = true;
    // Equality is exact here, unlike the two cents allowed for the patient amounts. Items of 60.00
    // and 40.00 match a total of 100.00, but not one of 100.01.
    for (size_t column = 0; column < totals.size(); ++column)
        addUp = addUp && cents[column] == wizardCents(totals[column]);
    if (addUp)
        return 0;
    TfrmMessageDlg::showMessage(
        QStringLiteral("The line items of this Explanation of Benefits no longer add up to its totals. Please "
                       "review the line items before you store the Explanation of Benefits."),
        mkWarning, mbOK, 0);
    // The step that opens the line item editor, where the user can bring the items into line with
    // the totals.
    return sEditDetails;
}

// The writes of a finish, inside its transaction: false as soon as one fails.
bool TAddEOBWizard::storeRecords(bool& claimUpdated)
{
    // Cleared first, so that a failure at any store below reports no claim as changed.
    claimUpdated = false;
    int provider = -1;
    // The text is used for both the visit and the EOB. With an unknown provider it is empty and
    // the ID stays -1.
    const QString providerText = providerDescription(provider);
    // The visit is stored before the EOB, because the EOB refers to it by the identifier that is
    // read after its store.
    if (m_newVisitNeeded) {
        m_newVisit->setPersonID(m_eob->getPersonID());
        m_newVisit->setProviderID(provider);
        m_newVisit->setPolicyID(m_eob->getPolicyID());
        m_newVisit->setBenefitClassID(m_eob->getBenefitClassID());
        m_newVisit->setNetworkClassID(m_eob->getNetworkClassID());
        m_newVisit->setDateOfVisit(m_eob->getDateOfService());
        // Provider text and date together can exceed the field, so the result is fitted to it
        // before it is set.
        m_newVisit->setDescription(m_newVisit->fitToField(TMedicalVisitSchema::fDescription,
                                                          providerText + wizardDateSuffix(m_eob->getDateOfService())));
        if (!m_newVisit->store())
            return false;
        // Replaces the empty visit choice in the EOB; finish() puts the old value back if the
        // transaction fails.
        m_eob->setMedicalVisitID(m_newVisit->getIdentifier());
    }

    m_eob->setDescription(
        m_eob->fitToField(EOB::fDescription, providerText + wizardDateSuffix(m_eob->getDateOfService())));
    // The EOB must be stored before its line items, each of which carries its identifier.
    if (!m_eob->store())
        return false;

    for (const TEOBDetail& item : m_details.items) {
        // Gives each item a fresh row. Without it, an item with no known reason code would inherit
        // the reason ID of the item before.
        m_detailRows->reset();
        m_detailRows->setExplanationOfBenefitsID(m_eob->getIdentifier());
        m_detailRows->setServiceDescription(
            m_detailRows->fitToField(Details::fServiceDescription, item.serviceDescription));
        m_detailRows->setAmountBilled(item.billed);
        m_detailRows->setAmountNotCovered(item.notCovered);
        m_detailRows->setAmountApproved(item.approved);
        m_detailRows->setAmountPatientResponsibility(item.patientResponsibility);
        m_detailRows->setReasonDescription(m_detailRows->fitToField(Details::fReasonDescription, item.explanation));
        // Searches the reason list by its column 1 and takes the ID from column 0. An empty or
        // unknown code is no failure: the row is stored with its explanation text and without a
        // reason ID.
        if (m_reasons && !item.reasonCode.isEmpty() && m_reasons->moveTo(1, item.reasonCode))
            m_detailRows->setEOBReasonID(m_reasons->getFieldIntegerValue(0));
        if (!m_detailRows->store())
            return false;
    }

    // The check amount is written to the claim only, so a check without a chosen claim leaves no
    // amount in the database.
    if (m_checkReceived && m_claimID >= 0) {
        auto claim = std::make_unique<TClaimSchema>();
        claim->reset();
        // The identifier is the example for restore(), which reads the one claim with its present
        // values, so that storing it changes only the three fields set below.
        claim->setIdentifier(m_claimID);
        claim->restore();
        // If the claim cannot be found, it is passed over and the EOB is still stored; the flag
        // then stays false.
        if (wizardLocate(claim.get(), m_claimID)) {
            // The day the EOB arrived is taken as the day of reimbursement, as the check came with
            // it.
            claim->setReimbursementDate(m_eob->getDateReceived());
            claim->setReimbursementAmount(m_checkAmount);
            claim->setClaimStatus(kClaimReimbursed);
            if (!claim->store())
                return false;
            // Set only after a successful store, because finish() announces a change of the claims
            // by it.
            claimUpdated = true;
        }
    }
    return true;
}

void TAddEOBWizard::finish()
{
    // Every check runs before anything is written.
    if (!patientAmountsAddUp(m_eob->getPatientEncounterFee(), m_eob->getPatientDeductible(),
                             m_eob->getPatientCopayment(), m_eob->getTotalPatientResponsibility())) {
        // The wizard stays open after the message, with the answers kept, so the user can go back
        // and correct them.
        TfrmMessageDlg::showMessage(
            QStringLiteral("The Patient Encounter Fee, Deductible and Copayment must add up to the Total Patient "
                           "Responsibility. Please go back and correct these values."),
            mkWarning, mbOK, 1023);
        return;
    }

    // A failed store leaves the answers as they were: the visit choice included.
    const int chosenVisit = m_eob->getMedicalVisitID();
    // Filled in by storeRecords() through the reference and read after the transaction.
    bool claimUpdated = false;
    // The first function does the writes, the second restores the answers on failure. Without the
    // second, the EOB would keep the ID of a visit that was not kept, while m_newVisitNeeded still
    // asks for a new one.
    if (!storeInTransaction([&] { return storeRecords(claimUpdated); }, [&] { m_eob->setMedicalVisitID(chosenVisit); }))
        return;

    // The tables are announced only after the transaction has succeeded, so that listeners read
    // stored data, and optional tables only if they were written.
    if (m_newVisitNeeded)
        broadcastTableChanged(QStringLiteral("MedicalVisit"));
    broadcastTableChanged(QStringLiteral("ExplanationOfBenefits"));
    if (claimUpdated)
        broadcastTableChanged(QStringLiteral("Claim"));
    // The line items were stored with the EOB, so a non-empty list means that rows were added.
    if (!m_details.items.empty())
        broadcastTableChanged(QStringLiteral("ExplanationOfBenefitsDetails"));
    rememberFormView();
    // Matching comes after the store, because it needs the identifier of the saved EOB, and only
    // if the user's setting asks for it.
    if (settingOn(QStringLiteral("MatchAfterEOB")))
        matchToBill();
    // Events still waiting, such as those raised by the announcements, are handled before the
    // wizard ends.
    TEventPump::runPending();
    endWizard();
}

void TAddEOBWizard::matchToBill()
{
    // The identifier is valid only once the EOB is stored, so this may be called only after a
    // successful transaction.
    matchNewRecord(1, m_eob->getIdentifier());
}
