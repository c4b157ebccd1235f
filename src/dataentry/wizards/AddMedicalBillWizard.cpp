/*
 * Runs the step-by-step entry of a medical bill and stores the result. Answers collect in an
 * unsaved bill and a draft visit: doStep puts the current value into the window, storeStep takes
 * it back, and loadFormView and storeFormView do the same for the single-page form. Earlier
 * answers steer later steps, so the account decides which visits and prior bills are offered and
 * the status decides whether a letter is. On finishing, the line items are checked against the
 * total, and then visit, bill and lines are written in one transaction. Table broadcasts,
 * follow-up windows and the letter come only after that has succeeded.
 */
#include "dataentry/wizards/AddMedicalBillWizard.h"

#include <QCoreApplication>
#include <QWidget>

#include <vector>

#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/DuplicateChecker.h"
#include "dataentry/wizards/ExpectedBenefits.h"
#include "dataentry/wizards/MatchBillToEOB.h"
#include "dataentry/wizards/WizardSchemas.h"
#include "dataentry/wizards/WizardTexts.h"
#include "foundation/Date.h"
#include "foundation/EventPump.h"
#include "foundation/MessageDlg.h"
#include "foundation/Toolbox.h"
#include "schemas/lists/MedicalBillStatusListSchema.h"
#include "schemas/providers/HealthcareProviderAccountSchema.h"
#include "schemas/providers/HealthcareProviderSchema.h"
#include "schemas/providers/MedicalBillDetailsSchema.h"
#include "schemas/providers/MedicalBillSchema.h"
#include "schemas/providers/MedicalVisitSchema.h"
#include "shell/Main.h"

namespace {

using W = TAddMedicalBillWizard;
using Bill = TMedicalBillSchema;
using Visit = TMedicalVisitSchema;

// Holds the one letter writer shared by all wizards. Being a local static, it is created on first
// use, so it can be set at any point of the program's start. Until setBillLetterWriter is called
// it is empty, which hasBillLetterWriter reports as false.
W::TBillLetterWriter& billLetterWriter()
{
    static W::TBillLetterWriter writer;
    return writer;
}

// The Identifier of the row whose Description is the text; -1 when none is.
int findByDescription(TSchema* schema, const QString& text)
{
    // An empty text is refused before the search, so a line without a benefit class or status
    // cannot match a row whose description is blank.
    if (!schema || text.isEmpty())
        return -1;
    // The comparison is exact, including case, and the first match wins. Column 0 is read as the
    // identifier and column 1 as the description, so it suits only lists laid out that way. The
    // walk moves the current row of the schema passed in, so callers must not count on its
    // position afterwards.
    for (bool more = schema->first(); more && !schema->eof(); more = schema->next())
        if (schema->getFieldIntegerValue(0) >= 0 && schema->getFieldValue(1) == text)
            return schema->getFieldIntegerValue(0);
    return -1;
}

// clang-format off
const TWizardStep kSteps[] = {
    {W::sWelcome, "Welcome!", witNil, false, 0,
     "This wizard will walk you through the steps necessary to record a medical bill from a healthcare provider into "
     "your database. If the bill you are entering is a subsequent or follow-up to a prior bill, you should only enter "
     "it here if any of the information, apart from payment due dates, has changed. That is, don't enter a follow up "
     "bill if it is simply a \"SECOND NOTICE\" made to look more threatening than the original bill."},
    {W::sInvoiceNumber, "Invoice Number", witText, true, 16,
     "Enter the unique Invoice or Statement Number for this bill. This is usually near the top of the invoice, and "
     "should not be confused with your account number. Some healthcare providers do not use invoice numbers, in which "
     "case we will use the statement date as our reference number."},
    {W::sStatementDate, "Statement Date", witDate, false, 0,
     "Enter the Statement Date that appears on the bill. This might be the same as, but is often later than the date "
     "services were rendered."},
    {W::sServiceDate, "Service Date", witDate, false, 0,
     "Enter the date on which you or your family member received the services that are stated on this bill."},
    {W::sDateReceived, "Date Received", witDate, false, 0, "Enter the date on which you received this medical bill."},
    {W::sProviderAccount, "Select Healthcare Provider", witChooser, false, 0,
     "From the list below, select the healthcare provider who sent you this bill. "},
    {W::sVisit, "Select Correspondinding Healthcare Provider Visit", witChooser, true, 0,
     "From the list below, select the visit for which this medical bill applies. If you have not entered the visit "
     "already, just skip this step. We will ask you for the appropriate information to complete the visit as we "
     "progress with this Wizard."},
    {W::sPatient, "Who is the Patient?", witChooser, false, 0,
     "Select the family member who received the services indicated on this bill."},
    {W::sPolicy, "Select Healthcare Policy", witChooser, false, 0,
     "Select the healthcare plan that this bill has been charged against."},
    {W::sFollowUpTo, "Is this a Follow-Up to a Prior Bill?", witChooser, true, 0,
     "If this bill is a follow-up to a bill you have already received, select the bill that is being followed up. A "
     "bill is considered to be a follow up if it refers to the same (intended) services rendered for the same visit. "
     "The bill you are now entering should contain new or updated information such as a reflection of insurance "
     "payments, a correction to the patient responsibility amount, or some other update. On the next page, you will "
     "be asked to select a reason from among these and a few other choices."},
    {W::sHowFollowUp, "How is this a Follow-Up Bill?", witChooser, true, 0,
     "Select the description below that best describes how the bill you are entering updates the bill you are "
     "following up. If none of the selections is a reasonable match, you may enter a new one. If more than one are "
     "good matches, just choose the best match. This selection will not impact any future computations. It is "
     "ultimately just for your records and future reference."},
    {W::sBenefitClass, "Select Appropriate Benefits Class", witChooser, false, 0,
     "Most healthcare providers should be \"Ordinary Medical\" meaning that your normal encounter fee, deductibles "
     "and co-payments apply to the provider. Some providers, such as phychiatric and chiropractic have separate "
     "deductibles and co-payments. Indicating this here allows the Quillory to account for such expenses properly."},
    {W::sNetworkClass, "Select Appropriate Network Class", witChooser, false, 0,
     "Most healthcare providers should be \"In Network\" indicating that they are part of your health insurance "
     "carrier's network of approved healthcare providers. Use one of the other designations to indicate a provider "
     "who is out of your network."},
    {W::sReasonForVisit, "Reason for Visit", witMemo, true, 0,
     "At your option, you may enter text describing the reason for this visit to a healthcare professional."},
    {W::sTotalAmount, "Total Amount Billed", witCurrency, false, 0,
     "Enter the total dollar amount billed by this healthcare provider. This figure should INCLUDE any amounts that "
     "you have ALREADY personally paid, any amounts that you are EXPECTED to pay now or in the future, and any amount "
     "that your insurance is expected to pay."},
    {W::sPatientAmount, "Patient Responsibility Amount", witCurrency, false, 0,
     "Enter the dollar amount of this bill that is INDICATED as your responsibility, whether you agree with this "
     "figure or not. (If you disagree with the indicated amount, we will address that shortly!)"},
    {W::sHowPatientAmount, "How Patient Amount was Determined", witChooser, false, 0,
     "Select the means from the list below that best describes how the patient responsibility amount was arrived at. "
     "Although you are allowed to add items to this list, we strongly recommend that you try to choose from the "
     "existing options rather than modifying this list."},
    {W::sEditDetails, "Edit Bill Details?", witYesNo, true, 0,
     "Would you like to enter or review the bill's individual line items now? You can always come back later and "
     "enter these. Normally, you do not need to enter individual line items, however if any of the following apply "
     "to you, consider entering the line items now.\r\r*  Different coverage/benefit types apply to different line "
     "items\r*  There is a reasonable possibility that one or more items will be challenged or denied by your "
     "carrier\r*  You do not recognize one or more charges on the bill, or you believe one or more charges are "
     "fraudulent."},
    {W::sStatus, "Select Status", witChooser, false, 0,
     "From the list below, select the status that most closely matches the current status of this bill. If you "
     "select the status \"Paid in Full\" the bill is considered closed. Any other status indicates this bill remains "
     "open until resolved."},
    {W::sWriteLetter, "Write Letter to Healthcare Provider?", witYesNo, false, 0,
     "You have chosen a status other than Paid in Full. Would you like the program to compose a letter for you to "
     "send to this healthcare provider? If you answer yes, the letter will be presented to you as soon as this "
     "Wizard completes."},
    {W::sSummary, "All Done!", witSummary, false, 0,
     "Please review the information below. If correct. Press \"Finish\" to store this medical bill to your database. "
     "Otherwise, you may press \"Back\" to make any necessary corrections."},
};
// clang-format on

// The chooser options of a step: bit 1 shows the new-item edit.
int chooserOptions(int step)
{
    // The value 2 is binary 10, that is bit 1 alone. The steps that get it choose from lists of
    // descriptions the user may extend; accounts, visits, persons, policies and prior bills are
    // full records and cannot be added from a single edit.
    switch (step) {
    case W::sHowFollowUp:
    case W::sBenefitClass:
    case W::sNetworkClass:
    case W::sHowPatientAmount:
    case W::sStatus: return 2;
    default: return 0;
    }
}

}  // namespace

// Both constructors only choose the window and leave the rest to build, so whatever a new wizard
// needs at its start belongs there.
TAddMedicalBillWizard::TAddMedicalBillWizard(QObject* parent) : TWizardController(parent)
{
    build();
}

TAddMedicalBillWizard::TAddMedicalBillWizard(std::unique_ptr<IWizardView> view, QObject* parent)
    : TWizardController(std::move(view), parent)
{
    build();
}

// Defined here because the smart pointers to the schemas need the complete types to delete them,
// and this is where those are included.
TAddMedicalBillWizard::~TAddMedicalBillWizard() = default;

// Nobody keeps the pointer: the wizard has no parent and lives until endWizard queues its
// deletion. It therefore has to be created with new and not on the stack.
void TAddMedicalBillWizard::start()
{
    (new TAddMedicalBillWizard())->run();
}

// Replaces the writer for every wizard, open ones included, since they look it up when needed.
// Setting an empty writer makes skipStep pass over the letter question and keeps finish from
// calling anything.
void TAddMedicalBillWizard::setBillLetterWriter(TBillLetterWriter writer)
{
    billLetterWriter() = std::move(writer);
}

bool TAddMedicalBillWizard::hasBillLetterWriter()
{
    return static_cast<bool>(billLetterWriter());
}

// Prepares the state shared by both constructors. The order matters: the lists are fetched before
// they are attached to the steps, and the bill is reset before the only person and policy are put
// into it, or the reset would wipe them.
void TAddMedicalBillWizard::build()
{
    // The duplicate checker is one object for the whole program, so it is reset for each new
    // wizard before storeStep asks it anything.
    TDuplicateChecker::instance()->reset();
    setHelpContext(37);
    setFormViewKey(QStringLiteral("FormView.AddMedicalBill.Add"));

    // These lists come from the program's cache and are not owned here. Their current row is
    // shared as well, so the code locates the row it needs right before reading it and does not
    // assume an earlier position still holds.
    TCustomControllerManager& cache = TCustomControllerManager::instance();
    m_benefitClasses = cache.getSingletonSchemaByName(QStringLiteral("BenefitClassList"));
    m_networkClasses = cache.getSingletonSchemaByName(QStringLiteral("NetworkClassList"));
    m_providers = cache.getSingletonSchemaByName(QStringLiteral("HealthcareProvider"));
    m_accounts = cache.getSingletonSchemaByName(QStringLiteral("HealthcareProviderAccount"));
    m_persons = cache.getSingletonSchemaByName(QStringLiteral("Person"));
    m_policies = cache.getSingletonSchemaByName(QStringLiteral("Policy"));
    m_howPatientAmounts = cache.getSingletonSchemaByName(QStringLiteral("HowPatientAmountList"));
    m_howFollowUps = cache.getSingletonSchemaByName(QStringLiteral("HowFollowUpList"));
    m_statuses = cache.getSingletonSchemaByName(QStringLiteral("MedicalBillStatusList"));

    // The wizard owns these four. The bill and the new visit hold answers, while the follow-ups
    // and visits hold lists found by example. Prior bills need a schema of their own because
    // walking through them in the bill's schema would overwrite the answers.
    m_bill = std::make_unique<TMedicalBillSchema>();
    m_followUps = std::make_unique<TMedicalBillSchema>();
    m_visits = std::make_unique<TMedicalVisitSchema>();
    m_newVisit = std::make_unique<TMedicalVisitSchema>();
    for (TSchema* schema :
         std::initializer_list<TSchema*>{m_bill.get(), m_followUps.get(), m_visits.get(), m_newVisit.get()})
        schema->reset();

    setSteps(kSteps);
    // The visit and prior-bill steps are not in this table because their lists depend on the
    // chosen account; doStep loads and attaches them each time they are shown.
    const std::pair<int, TSchema*> choosers[] = {{sProviderAccount, m_accounts},
                                                 {sPatient, m_persons},
                                                 {sPolicy, m_policies},
                                                 {sHowFollowUp, m_howFollowUps},
                                                 {sBenefitClass, m_benefitClasses},
                                                 {sNetworkClass, m_networkClasses},
                                                 {sHowPatientAmount, m_howPatientAmounts},
                                                 {sStatus, m_statuses}};
    for (const auto& [step, schema] : choosers)
        setStepChooser(step, schema);

    // The only family member and the only policy are taken without asking.
    if (const int person = wizardOnlyRow(*m_persons); person >= 0)
        m_bill->setPersonID(person);
    // This must agree with skipStep, which hides the policy step when there is exactly one row.
    // Without the value set here, the bill would reach the summary with no policy and no step to
    // choose one.
    if (const int policy = wizardOnlyRow(*m_policies); policy >= 0)
        m_bill->setPolicyID(policy);
}

// Opens the window and shows the first step, unless the wizard is already ending or the database
// holds no provider the bill could belong to.
void TAddMedicalBillWizard::run()
{
    TWizardController::run();
    // The base class may have ended the wizard during its own run, and no message or step should
    // follow then.
    if (isEnding())
        return;
    // Each bill needs a provider account, so the wizard stops here instead of leading the user to
    // a provider step with nothing to choose. A negative result is treated like a count of zero.
    if (TLiteQuery::singleLong(QStringLiteral("SELECT COUNT(*) FROM HealthcareProvider")) <= 0) {
        TfrmMessageDlg::showMessage(
            QStringLiteral("Add at least one Healthcare Provider before recording a medical bill!"), mkWarning, mbOK,
            1022);
        endWizard();
        return;
    }
    wizard()->setWizardCaption(QStringLiteral("Record a Medical Bill"));
    // In form view the single page is already the place of entry, so no step is opened.
    if (!getFormViewMode())
        doStep(1);
}

// --- The lists that depend on earlier answers ---

QString TAddMedicalBillWizard::providerDescription()
{
    // Finds the provider through the bill's account, not through a provider identifier, and leaves
    // the shared provider schema on that provider. The result is an empty string when no account
    // is chosen or the provider cannot be found, and storeRecords then builds its descriptions
    // without a name.
    auto* providers = dynamic_cast<THealthcareProviderSchema*>(m_providers);
    TfrmMain* main = TfrmMain::instance();
    if (!providers || !main || m_bill->getProviderAccountID() < 0 ||
        !main->findHealthcareProvider(*providers, m_bill->getProviderAccountID()))
        return QString();
    return providers->getDescription();
}

// Fills the visit list by example: only the provider is set in an otherwise reset schema, so
// restore brings the visits of that provider whoever the patient was. The loaded flag is lowered
// first, so that each early return leaves it false and doStep clears the chooser.
void TAddMedicalBillWizard::loadVisits()
{
    m_visits->reset();
    m_visitsLoaded = false;
    auto* providers = dynamic_cast<THealthcareProviderSchema*>(m_providers);
    TfrmMain* main = TfrmMain::instance();
    // Without the account's provider there is no visit to offer (an empty example would
    // list every visit).
    if (!providers || !main || m_bill->getProviderAccountID() < 0 ||
        !main->findHealthcareProvider(*providers, m_bill->getProviderAccountID()))
        return;
    m_visits->setProviderID(providers->getIdentifier());
    // A query that succeeds but finds nothing counts as not loaded, since an empty list has
    // nothing to attach to the chooser or to locate for the summary.
    m_visitsLoaded = m_visits->restore() && wizardRowCount(*m_visits) > 0;
}

// Offers prior bills that share the account, patient and policy of this one. It relies on those
// three answers being stored already, so the prior-bill step has to come after them.
void TAddMedicalBillWizard::loadFollowUps()
{
    m_followUps->reset();
    m_followUpsLoaded = false;
    // Without an account the example would be too wide and could offer bills of other providers.
    if (m_bill->getProviderAccountID() < 0)
        return;
    m_followUps->setProviderAccountID(m_bill->getProviderAccountID());
    m_followUps->setPersonID(m_bill->getPersonID());
    m_followUps->setPolicyID(m_bill->getPolicyID());
    m_followUpsLoaded = m_followUps->restore() && wizardRowCount(*m_followUps) > 0;
}

// --- The steps ---

bool TAddMedicalBillWizard::skipStep(int step)
{
    // A step is passed over when its answer is known or has no use. Patient and policy are skipped
    // for a single row, which build has already put into the bill. The kind of follow-up needs a
    // prior bill, and the benefit class, network class and reason describe a visit that is to be
    // created.
    switch (step) {
    case sPatient: return wizardRowCount(*m_persons) == 1;
    case sPolicy: return wizardRowCount(*m_policies) == 1;
    case sHowFollowUp: return m_bill->getFollowUpTo() == -1;
    case sBenefitClass:
    case sNetworkClass:
    case sReasonForVisit: return !m_newVisitFlag;
    // The offer is set when the status step is stored, so this answer is meaningful only after
    // that step. A status that wants a letter is still not enough if no writer is registered.
    case sWriteLetter: return !m_letterOffered || !hasBillLetterWriter();
    default: return false;
    }
}

// Tells whether a step already holds an answer. For identifiers -1 means no choice. Steps that
// have no stored value to test, such as the yes/no questions and the summary, count as answered.
bool TAddMedicalBillWizard::isStepAnswered(int step)
{
    switch (step) {
    case sInvoiceNumber: return !m_bill->getInvoiceNumber().isEmpty();
    case sStatementDate: return TDate::isDateSet(m_bill->getStatementDate());
    case sServiceDate: return TDate::isDateSet(m_bill->getServiceDate());
    case sDateReceived: return TDate::isDateSet(m_bill->getDateReceived());
    case sProviderAccount: return m_bill->getProviderAccountID() != -1;
    case sVisit: return m_bill->getMedicalVisitID() != -1;
    case sPatient: return m_bill->getPersonID() != -1;
    case sPolicy: return m_bill->getPolicyID() != -1;
    case sFollowUpTo: return m_bill->getFollowUpTo() != -1;
    case sHowFollowUp: return m_bill->getHowFollowUp() != -1;
    case sBenefitClass: return m_newVisit->getBenefitClassID() != -1;
    case sNetworkClass: return m_newVisit->getNetworkClassID() != -1;
    case sReasonForVisit: return !m_newVisit->getReasonForVisit().isEmpty();
    // An amount is missing when it is null or -1.0. Zero is a real answer: a bill with a patient
    // amount of 0.00 counts as answered.
    case sTotalAmount: return !m_bill->isNull(Bill::fTotalAmount) && m_bill->getTotalAmount() != -1.0;
    case sPatientAmount: return !m_bill->isNull(Bill::fPatientAmount) && m_bill->getPatientAmount() != -1.0;
    case sHowPatientAmount: return m_bill->getHowPatientAmount() != -1;
    case sStatus: return m_bill->getStatus() != -1;
    default: return true;
    }
}

// Shows a step and fills its input from the stored answers, which is what makes going back and
// forth keep them. The base class goes first, because it sets up the step whose input is filled
// here.
void TAddMedicalBillWizard::doStep(int step)
{
    TWizardController::doStep(step);
    IWizardView* view = wizard();
    // The number is read back after the base call instead of using the argument, so that the value
    // always goes to the input of the step that is really on screen.
    const int shown = getStepNumber();
    if (stepInfo(shown).inputType == witChooser)
        view->setChooserOptions(chooserOptions(shown));
    switch (shown) {
    case sWelcome: view->showWelcome(getStepCount()); break;
    case sInvoiceNumber: view->setTextValue(m_bill->getInvoiceNumber()); break;
    case sStatementDate: view->setDateValue(m_bill->getStatementDate()); break;
    case sServiceDate: view->setDateValue(m_bill->getServiceDate()); break;
    case sDateReceived: view->setDateValue(m_bill->getDateReceived()); break;
    case sProviderAccount: view->setChooserValue(m_bill->getProviderAccountID()); break;
    case sVisit:
        // Loaded again at each showing, because the user may have gone back and chosen another
        // account. Attaching the list comes before setting the value, so the choice refers to the
        // new rows.
        loadVisits();
        if (m_visitsLoaded)
            setChooserSchema(m_visits.get());
        else
            view->clearChooser();
        view->setChooserValue(m_bill->getMedicalVisitID());
        break;
    case sPatient: view->setChooserValue(m_bill->getPersonID()); break;
    case sPolicy: view->setChooserValue(m_bill->getPolicyID()); break;
    case sFollowUpTo:
        // As with the visits, the list is rebuilt each time, here because account, patient or
        // policy may have changed since.
        loadFollowUps();
        if (m_followUpsLoaded)
            setChooserSchema(m_followUps.get());
        else
            view->clearChooser();
        view->setChooserValue(m_bill->getFollowUpTo());
        break;
    case sHowFollowUp: view->setChooserValue(m_bill->getHowFollowUp()); break;
    case sBenefitClass: view->setChooserValue(m_newVisit->getBenefitClassID()); break;
    case sNetworkClass: view->setChooserValue(m_newVisit->getNetworkClassID()); break;
    case sReasonForVisit: view->setMemoValue(m_newVisit->getReasonForVisit()); break;
    case sTotalAmount:
        // A null amount is not passed on, so an amount that was never entered does not appear as
        // if someone had typed it.
        if (!m_bill->isNull(Bill::fTotalAmount))
            view->setFloatValue(m_bill->getTotalAmount());
        break;
    case sPatientAmount:
        if (!m_bill->isNull(Bill::fPatientAmount))
            view->setFloatValue(m_bill->getPatientAmount());
        break;
    case sHowPatientAmount: view->setChooserValue(m_bill->getHowPatientAmount()); break;
    // Asked afresh each time, so that an answer of another step never opens the editor.
    case sEditDetails: view->setYesNoValue(false); break;
    case sStatus: view->setChooserValue(m_bill->getStatus()); break;
    case sWriteLetter: view->setYesNoValue(m_writeLetter); break;
    case sSummary: fillSummary(); break;
    default: break;
    }
}

// Takes the input of the step on screen into the bill or the draft visit; the argument is ignored
// in favour of the current step number. The result steers the wizard: srGoOn continues, while
// srRestart and srEndWizard come from the answers to the duplicate questions.
int TAddMedicalBillWizard::storeStep(int step)
{
    (void)step;
    IWizardView* view = wizard();
    switch (getStepNumber()) {
    case sInvoiceNumber: m_bill->setInvoiceNumber(view->getTextValue()); break;
    case sStatementDate: m_bill->setStatementDate(view->getDateValue()); break;
    case sServiceDate: m_bill->setServiceDate(view->getDateValue()); break;
    case sDateReceived: m_bill->setDateReceived(view->getDateValue()); break;
    case sProviderAccount: {
        const int account = view->getChooserValue();
        // When the user is only changing to the form, the value is kept without the duplicate
        // question, and the account does not fill in patient or policy.
        if (isSwitchingToForm()) {
            m_bill->setProviderAccountID(account);
            break;
        }
        const int answer = TDuplicateChecker::instance()->checkBillInvoiceNumber(m_bill->getIdentifier(), account,
                                                                                 m_bill->getInvoiceNumber());
        // The account is stored whatever the answer was, but only after the check, which is given
        // the new account as an argument. Yes restarts the wizard, Cancel ends it, and any other
        // answer goes on.
        m_bill->setProviderAccountID(account);
        if (answer == mrCancel)
            return srEndWizard;
        if (answer == mrYes)
            return srRestart;
        // The account suggests patient and policy. The patient is taken only while the bill has
        // none, the policy whenever the account names one. For a bill with person 4 and policy 2
        // and an account with person 7 and policy 5, the bill ends up with person 4 and policy 5.
        if (wizardLocate(m_accounts, account)) {
            const int person = m_accounts->getFieldIntegerValue(THealthcareProviderAccountSchema::fPersonID);
            const int policy = m_accounts->getFieldIntegerValue(THealthcareProviderAccountSchema::fPolicyID);
            // An account without a patient or a policy leaves the bill's own (the only
            // family member's or policy's, whose steps are not shown) as they are.
            if (m_bill->getPersonID() == -1 && person >= 0)
                m_bill->setPersonID(person);
            if (policy >= 0)
                m_bill->setPolicyID(policy);
        }
        break;
    }
    case sVisit: {
        const int visit = view->getChooserValue();
        m_bill->setMedicalVisitID(visit);
        // No chosen visit means that one will be created. A value of -1 or 0 sets the flag, which
        // opens the steps for benefit class, network class and reason and makes storeRecords write
        // a visit; a value of 12 clears it and the bill is linked to visit 12.
        m_newVisitFlag = visit <= 0;
        break;
    }
    case sPatient: m_bill->setPersonID(view->getChooserValue()); break;
    case sPolicy: m_bill->setPolicyID(view->getChooserValue()); break;
    case sFollowUpTo: m_bill->setFollowUpTo(view->getChooserValue()); break;
    case sHowFollowUp: m_bill->setHowFollowUp(view->getChooserValue()); break;
    case sBenefitClass: m_newVisit->setBenefitClassID(view->getChooserValue()); break;
    case sNetworkClass: m_newVisit->setNetworkClassID(view->getChooserValue()); break;
    case sReasonForVisit: m_newVisit->setReasonForVisit(view->getMemoValue()); break;
    case sTotalAmount: {
        const double amount = view->getFloatValue();
        // Changing to the form keeps the amount but asks nothing, as at the account step.
        if (isSwitchingToForm()) {
            m_bill->setTotalAmount(amount);
            break;
        }
        // Looks for a similar bill by account, amount, service date and patient, so it can run
        // only once those earlier steps are stored. Unlike the account, the amount is stored only
        // if the user goes on: after Cancel or Yes the bill keeps its former total.
        switch (TDuplicateChecker::instance()->checkSimilarBill(m_bill->getIdentifier(), m_bill->getProviderAccountID(),
                                                                amount, m_bill->getServiceDate(),
                                                                m_bill->getPersonID())) {
        case mrCancel: return srEndWizard;
        case mrYes: return srRestart;
        default: m_bill->setTotalAmount(amount); break;
        }
        break;
    }
    case sPatientAmount: m_bill->setPatientAmount(view->getFloatValue()); break;
    case sHowPatientAmount: m_bill->setHowPatientAmount(view->getChooserValue()); break;
    case sEditDetails:
        // The editor is a window of its own and would get in the way of the change to the form, so
        // a Yes is passed over in that case.
        if (view->getYesNoValue() && !isSwitchingToForm())
            editLines();
        break;
    case sStatus: {
        const int status = view->getChooserValue();
        m_bill->setStatus(status);
        auto* statuses = dynamic_cast<TMedicalBillStatusListSchema*>(m_statuses);
        // The test runs from left to right on purpose: wizardLocate has to move the list to the
        // chosen status before getWantLetter reads the current row. A missing list or an unknown
        // status means that no letter is offered.
        m_letterOffered = statuses && wizardLocate(statuses, status) && statuses->getWantLetter();
        // A letter asked for under a status chosen before is not written under one that
        // wants none.
        if (!m_letterOffered)
            m_writeLetter = false;
        break;
    }
    case sWriteLetter: m_writeLetter = view->getYesNoValue(); break;
    default: break;
    }
    return srGoOn;
}

// Opens the line item editor over the wizard. If the wizard's view is not a widget the cast gives
// null and the editor simply has no owner.
void TAddMedicalBillWizard::editLines()
{
    auto* owner = dynamic_cast<QWidget*>(wizard());
    TfrmMedicalBillDetails editor(owner);
    // The editor gets the total entered so far to compare with, or 0.0 when none has been entered.
    editor.setExpectedTotal(m_bill->isNull(Bill::fTotalAmount) ? 0.0 : m_bill->getTotalAmount());
    // The wizard's lines change only when the editor is closed with OK.
    TBillLineItems lines = m_lines;
    if (editor.editLines(lines))
        m_lines = lines;
}

// --- The single-page form ---

void TAddMedicalBillWizard::loadFormView()
{
    // Copies the answers given so far into the form, so that changing from the steps loses
    // nothing. Null amounts are left out as in doStep. The line item question has no value here
    // because it opens an editor and stores no answer.
    setFormTextValue(sInvoiceNumber, m_bill->getInvoiceNumber());
    setFormDateValue(sStatementDate, m_bill->getStatementDate());
    setFormDateValue(sServiceDate, m_bill->getServiceDate());
    setFormDateValue(sDateReceived, m_bill->getDateReceived());
    setFormChooserValue(sProviderAccount, m_bill->getProviderAccountID());
    setFormChooserValue(sVisit, m_bill->getMedicalVisitID());
    setFormChooserValue(sPatient, m_bill->getPersonID());
    setFormChooserValue(sPolicy, m_bill->getPolicyID());
    setFormChooserValue(sFollowUpTo, m_bill->getFollowUpTo());
    setFormChooserValue(sHowFollowUp, m_bill->getHowFollowUp());
    setFormChooserValue(sBenefitClass, m_newVisit->getBenefitClassID());
    setFormChooserValue(sNetworkClass, m_newVisit->getNetworkClassID());
    setFormMemoValue(sReasonForVisit, m_newVisit->getReasonForVisit());
    if (!m_bill->isNull(Bill::fTotalAmount))
        setFormFloatValue(sTotalAmount, m_bill->getTotalAmount());
    if (!m_bill->isNull(Bill::fPatientAmount))
        setFormFloatValue(sPatientAmount, m_bill->getPatientAmount());
    setFormChooserValue(sHowPatientAmount, m_bill->getHowPatientAmount());
    setFormChooserValue(sStatus, m_bill->getStatus());
    setFormYesNoValue(sWriteLetter, m_writeLetter);
}

// Takes the whole form back into the bill and the draft visit. The order around the account
// matters: it has to be compared with the old one before it is stored, and the visit and prior
// bill are cleared before their own rows are read.
void TAddMedicalBillWizard::storeFormView()
{
    m_bill->setInvoiceNumber(getFormTextValue(sInvoiceNumber));
    m_bill->setStatementDate(getFormDateValue(sStatementDate));
    m_bill->setServiceDate(getFormDateValue(sServiceDate));
    m_bill->setDateReceived(getFormDateValue(sDateReceived));
    const int account = getFormChooserValue(sProviderAccount);
    // A visit and a prior bill belong to the account they were chosen for.
    if (account != m_bill->getProviderAccountID()) {
        // Example: the steps chose account 3 and visit 12. If the form now says account 8, the
        // visit becomes -1, and an empty visit row leaves it so. If the account is still 3, the
        // same empty row keeps visit 12.
        m_bill->setMedicalVisitID(-1);
        m_bill->setFollowUpTo(-1);
    }
    m_bill->setProviderAccountID(account);
    // The visit and prior-bill rows have nothing to choose from (their lists are filled
    // by the steps), so an empty row keeps what the steps chose.
    if (const int visit = getFormChooserValue(sVisit); visit >= 0)
        m_bill->setMedicalVisitID(visit);
    if (const int followUp = getFormChooserValue(sFollowUpTo); followUp >= 0)
        m_bill->setFollowUpTo(followUp);
    m_bill->setPersonID(getFormChooserValue(sPatient));
    m_bill->setPolicyID(getFormChooserValue(sPolicy));
    m_bill->setHowFollowUp(getFormChooserValue(sHowFollowUp));
    m_newVisit->setBenefitClassID(getFormChooserValue(sBenefitClass));
    m_newVisit->setNetworkClassID(getFormChooserValue(sNetworkClass));
    m_newVisit->setReasonForVisit(getFormMemoValue(sReasonForVisit));
    m_bill->setTotalAmount(getFormFloatValue(sTotalAmount));
    m_bill->setPatientAmount(getFormFloatValue(sPatientAmount));
    m_bill->setHowPatientAmount(getFormChooserValue(sHowPatientAmount));
    m_bill->setStatus(getFormChooserValue(sStatus));
    m_writeLetter = getFormYesNoValue(sWriteLetter);
    // The same rule as at the visit step, worked out last because the lines above may have cleared
    // or replaced the visit. Computed any earlier, the flag could miss a visit dropped with its
    // account and no new one would be stored.
    m_newVisitFlag = m_bill->getMedicalVisitID() < 1;
}

// --- The summary ---

void TAddMedicalBillWizard::fillSummary()
{
    // The summary can be shown more than once when the user goes back, so the former lines are
    // removed first.
    wizard()->clearSummary();
    addSummary(QStringLiteral("Statement Number"), m_bill->getInvoiceNumber());
    addSummaryDate(QStringLiteral("Statement Date"), m_bill->getStatementDate());
    addSummaryDate(QStringLiteral("Service Date"), m_bill->getServiceDate());
    addSummaryDate(QStringLiteral("Date Received"), m_bill->getDateReceived());
    addSummaryChoice(QStringLiteral("Healthcare Provider"), m_accounts, m_bill->getProviderAccountID());
    // The row is located before its description is read, since the list may stand on any visit. If
    // the list was not loaded or no visit was chosen, the line is left out.
    if (m_visitsLoaded && wizardLocate(m_visits.get(), m_bill->getMedicalVisitID()))
        addSummary(QStringLiteral("Visit"), m_visits->getDescription());
    addSummaryChoice(QStringLiteral("Patient"), m_persons, m_bill->getPersonID());
    addSummaryChoice(QStringLiteral("Policy"), m_policies, m_bill->getPolicyID());
    addSummaryChoice(QStringLiteral("Status"), m_statuses, m_bill->getStatus());
    addSummaryMoney(QStringLiteral("Total Bill"), m_bill->getTotalAmount());
    addSummaryMoney(QStringLiteral("Patient Responsibility"), m_bill->getPatientAmount());
    addSummaryChoice(QStringLiteral("How Arrived at"), m_howPatientAmounts, m_bill->getHowPatientAmount());
    // The kind of follow-up is listed only together with the bill it refers to, because it says
    // nothing without one.
    if (m_followUpsLoaded && wizardLocate(m_followUps.get(), m_bill->getFollowUpTo())) {
        addSummary(QStringLiteral("Follow-Up To Bill"), m_followUps->getDescription());
        addSummaryChoice(QStringLiteral("Type of Follow-Up"), m_howFollowUps, m_bill->getHowFollowUp());
    }
}

// --- Finishing ---

int TAddMedicalBillWizard::checkBeforeFinish()
{
    if (m_lines.isEmpty())
        return 0;
    // The sum is kept in whole cents because adding doubles can miss an equal total by a tiny
    // fraction. Lines of 19.99 and 5.01 give 1999 + 501 = 2500, which equals a total of 25.00.
    qint64 cents = 0;
    for (const TBillLineItem& line : m_lines)
        cents += wizardCents(line.cost);
    const double total = m_bill->isNull(Bill::fTotalAmount) ? 0.0 : m_bill->getTotalAmount();
    if (cents == wizardCents(total))
        return 0;
    TfrmMessageDlg::showMessage(QStringLiteral("The line items of this bill no longer add up to its Total Amount "
                                               "Billed. Please review the line items before you store the bill."),
                                mkWarning, mbOK, 0);
    return sEditDetails;
}

// The writes of a finish, inside its transaction: false as soon as one fails.
bool TAddMedicalBillWizard::storeRecords()
{
    const QString provider = providerDescription();
    if (m_newVisitFlag) {
        auto* providers = dynamic_cast<THealthcareProviderSchema*>(m_providers);
        TfrmMain* main = TfrmMain::instance();
        // The new visit takes patient, policy and date from the bill, so the user is asked only
        // for what the bill cannot tell. The bill's service date serves as the date of the visit.
        m_newVisit->setPersonID(m_bill->getPersonID());
        if (providers && main && main->findHealthcareProvider(*providers, m_bill->getProviderAccountID()))
            m_newVisit->setProviderID(providers->getIdentifier());
        m_newVisit->setPolicyID(m_bill->getPolicyID());
        m_newVisit->setDateOfVisit(m_bill->getServiceDate());
        m_newVisit->setDescription(
            m_newVisit->fitToField(Visit::fDescription, provider + wizardDateSuffix(m_bill->getServiceDate())));
        if (!m_newVisit->store())
            return false;
        // From here on the bill names a visit that exists only if the transaction holds, which is
        // why finish puts the old choice back on failure.
        m_bill->setMedicalVisitID(m_newVisit->getIdentifier());
    }

    // The invoice number goes into the description if there is one: provider "Clinic" and invoice
    // "A17" give "Clinic - A17 " followed by the statement date part. Without an invoice number
    // the statement date alone tells the bills of a provider apart.
    const QString invoice = m_bill->getInvoiceNumber();
    const QString description = invoice.isEmpty() ? provider + wizardDateSuffix(m_bill->getStatementDate())
                                                  : provider + QStringLiteral(" - ") + invoice + QStringLiteral(" ") +
            wizardDateSuffix(m_bill->getStatementDate(), QStringLiteral(" "));
    // The text is fitted to the field because the provider name, invoice number and date together
    // can grow longer than the column takes.
    m_bill->setDescription(m_bill->fitToField(Bill::fDescription, description));
    if (!m_bill->store())
        return false;

    // Each line gets a fresh schema that is reset before use, so no value of the previous line can
    // carry over into the next row.
    for (const TBillLineItem& item : m_lines) {
        TMedicalBillDetailsSchema detail;
        detail.reset();
        detail.setMedicalBillID(m_bill->getIdentifier());
        detail.setServiceDescription(
            detail.fitToField(TMedicalBillDetailsSchema::fServiceDescription, item.description));
        detail.setCost(item.cost);
        // The lines hold benefit class and status as text, while the table wants identifiers. A
        // text that is empty or not in the list leaves the field as the reset made it and does not
        // stop the store.
        if (const int benefitClass = findByDescription(m_benefitClasses, item.benefitClass); benefitClass >= 0)
            detail.setBenefitClassID(benefitClass);
        if (const int status = findByDescription(m_statuses, item.status); status >= 0)
            detail.setStatus(status);
        if (!detail.store())
            return false;
    }
    return true;
}

// Stores everything, tells the rest of the program and then closes the wizard. After a failed
// store it returns with the window still open, so that the user can try again with the same
// answers.
void TAddMedicalBillWizard::finish()
{
    // A failed store leaves the answers as they were: the visit choice included.
    const int chosenVisit = m_bill->getMedicalVisitID();
    // The second function undoes what storeRecords changed in memory. Without it, the bill would
    // go on pointing to a visit that was not kept.
    if (!storeInTransaction([this] { return storeRecords(); }, [&] { m_bill->setMedicalVisitID(chosenVisit); }))
        return;

    // Announced only after the store has succeeded, and only for tables that were written: visits
    // if one was created, line items if there are any.
    if (m_newVisitFlag)
        broadcastTableChanged(QStringLiteral("MedicalVisit"));
    broadcastTableChanged(QStringLiteral("MedicalBill"));
    if (!m_lines.isEmpty())
        broadcastTableChanged(QStringLiteral("MedicalBillDetails"));
    rememberFormView();

    // The window closes first; what follows uses nothing of the wizard, whose deletion
    // is queued.
    const int billIdentifier = m_bill->getIdentifier();
    // Worked out before endWizard because it reads a member. The writer is checked again here,
    // since the form can carry a Yes even when the letter step was never shown.
    const bool writeLetter = m_writeLetter && hasBillLetterWriter();
    endWizard();
    if (settingOn(QStringLiteral("ShowExpectedBenefits")))
        showExpectedBenefits(billIdentifier);
    if (settingOn(QStringLiteral("MatchAfterBill")))
        (void)matchNewRecord(0, billIdentifier);
    if (writeLetter) {
        // A copy is called, so that registering another writer during the call cannot destroy the
        // one that is running.
        const TBillLetterWriter writer = billLetterWriter();
        writer(billIdentifier);
    }
    TEventPump::runPending();
}
