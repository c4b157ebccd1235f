/*
 * Records one visit to a healthcare provider, either through numbered steps or on a single form,
 * and adds a provider, an account and a payment where the answers call for them. The answers live
 * in records held in memory that both ways of entry share: doStep and loadFormView copy them to
 * the screen, storeStep and storeFormView copy the screen back. The later steps depend on the
 * earlier answers, so skipStep decides from the same records what is asked. A provider ID of -1
 * stands for a new provider from the first step to the last. At the end finish runs storeRecords
 * in one transaction and only then tells the rest of the program which tables changed.
 */
#include "dataentry/wizards/HealthcareProviderVisitWizard.h"

#include <QCoreApplication>

#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/DuplicateChecker.h"
#include "dataentry/wizards/WizardSchemas.h"
#include "dataentry/wizards/WizardTexts.h"
#include "foundation/Date.h"
#include "foundation/EventPump.h"
#include "foundation/IsXxx.h"
#include "foundation/MessageDlg.h"
#include "foundation/Toolbox.h"
#include "schemas/household/CasesSchema.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/providers/HealthcareProviderAccountSchema.h"
#include "schemas/providers/HealthcareProviderSchema.h"
#include "schemas/providers/MedicalVisitSchema.h"
#include "schemas/providers/PaymentDetailsSchema.h"
#include "schemas/providers/PaymentSchema.h"
#include "shell/Hello.h"
#include "shell/Main.h"

namespace {

using W = THealthcareProviderVisitWizard;
using Visit = TMedicalVisitSchema;
using Provider = THealthcareProviderSchema;
using Account = THealthcareProviderAccountSchema;

// The payment type that is reimbursed through a claim, and the provider's choice of
// claim submission that presets it.
constexpr int kClaimPaymentType = 6;
constexpr int kSubmittedByPatient = 2;

// Opens the summary's second and third address lines, which have no caption of their own.
const QString kTab = QStringLiteral("\t");

// One writer is shared by all wizards of the program. It is a local static handed out by
// reference, so it exists from the first call on, whoever calls first, and setClaimLetterWriter
// can replace it in place. Until then it is empty.
W::TClaimLetterWriter& claimLetterWriter()
{
    static W::TClaimLetterWriter writer;
    return writer;
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("YES") : QStringLiteral("NO");
}

// clang-format off
const TWizardStep kSteps[] = {
    {W::sWelcome, "Welcome!", witNil, false, 0,
     "This wizard will walk you through the steps necessary to record a visit to a healthcare provider to your database."},
    {W::sFamilyMember, "Select Family Member", witChooser, false, 0,
     "From the list below, select the family member for whom you are recording a visit to a healthcare provider."},
    {W::sProvider, "Select Healthcare Provider", witChooser, true, 0,
     "From the list below, select the healthcare provider who was visited. If the provider is not listed, leave this "
     "selection blank. On the following screens, you will enter the information to identify this healthcare provider."},
    {W::sPolicy, "Select Healthcare Policy", witChooser, false, 0,
     "From the list below, select the healthcare policy against which the claim for this visit will be filed."},
    {W::sCompanyName, "Provider's Company Name", witText, false, 50,
     "Enter the name of your healthcare provider's company here. This is the name you would expect to see on an "
     "Explanation of Benefits from your insurance company. For example, \"Dr. John Smith and Associates, Inc.\""},
    {W::sAddress, "Provider's Mailing Address", witAddress, false, 0,
     "Enter the correspondence address of your healthcare provider. Although this is often his or her office "
     "address, it might be different. We use this address if we need to write a letter to this provider."},
    {W::sAccountNumber, "Your Account Number", witText, true, 0,
     "Enter the Account Number this healthcare provider has created for you. This number would appear on any bills "
     "or statements this provider sends you."},
    {W::sDoctorName, "Your Doctor's Name", witName, false, 0,
     "Enter your doctor's (or primary healthcare provider's) first and last name here."},
    {W::sProviderType, "Type of Doctor", witChooser, true, 0,
     "Choose the type of doctor that best describes this doctor. If none of the choices seem to be appropriate, you "
     "can add your own choice, too."},
    {W::sDoctorEMail, "Doctor's E-Mail Address", witText, true, 50,
     "If your healthcare provider can be reached by email, enter his or her email address here."},
    {W::sContactName, "Healthcare Provider Contact's Name", witName, true, 0,
     "Enter the name of the primary contact (e.g., a nurse or receiptionist) at your healthcare provider's office."},
    {W::sContactEMail, "Contact's E-Mail Address", witText, true, 50,
     "If your healthcare provider's contact can be reached by email, enter his or her email address here."},
    {W::sOfficeTelephone, "Office Telephone Number", witTelephone, true, 20,
     "Enter the normal daytime telephone number you would call to speak with this healthcare provider or to "
     "schedule an appointment with him or her."},
    {W::sEmergencyTelephone, "Emergency or After-Hours Telephone Number", witTelephone, true, 20,
     "Enter the telephone number you would call to speak with this healthcare provider in an emergency situation. "
     "This might be a pager, a 24-hour answering service or a home telephone number."},
    {W::sBenefitClass, "Select Appropriate Benefits Class", witChooser, false, 0,
     "Most healthcare providers should be \"Ordinary Medical\" meaning that your normal encounter fee, deductibles "
     "and co-payments apply to the provider. Some providers, such as phychiatric and chiropractic have separate "
     "deductibles and co-payments. Indicating this here allows the Quillory to account for such expenses properly."},
    {W::sNetworkClass, "Select Appropriate Network Class", witChooser, false, 0,
     "Most healthcare providers should be \"In Network\" indicating that they are part of your health insurance "
     "carrier's network of approved healthcare providers. Use one of the other designations to indicate a provider "
     "who is out of your network."},
    {W::sDateOfVisit, "Date of Visit", witDate, false, 0, "Enter the date of the visit."},
    {W::sCase, "Select Case", witChooser, true, 0,
     "Select the case with which you want to associate this visit. This step is entirely optional and serves only to "
     "relate healthcare encounters that are all associated with the same malady."},
    {W::sBriefDescription, "Injury/Condition Description", witText, false, 0,
     "For injuries, enter a brief description of the injury sustained. For illnesses, briefly describe the condition "
     "being treated. This will be printed on claim forms in an entry named \"Briefly Describe Injury\" or \"Briefly "
     "Describe Condition\", if this helps put this question into a frame of reference for you."},
    {W::sReasonForVisit, "Reason for Visit", witMemo, true, 0,
     "At your option, you may enter text describing the reason for this visit to a healthcare professional."},
    {W::sAmountPaid, "Amount Paid at Visit", witCurrency, true, 0,
     "If you made a payment to this healthcare provider at the time of the visit, enter that amount here. "
     "Otherwise, leave this entry blank. You will not be able to assign more than one category to this payment, so "
     "if you need to break this payment down into multiple categories, skip this entry and run the Payment wizard "
     "later to enter the detailed payment."},
    {W::sPaymentType, "Select Payment Type", witChooser, false, 0,
     "Select the type of payment from the list below that most closely describes the type of payment you made. Most "
     "often, a payment that you made at the the time of a visit would be best categorized as an Encounter Fee."},
    {W::sClaimLetter, "Create Reimbursement Letter and Form?", witYesNo, true, 0,
     "You indicated a payment type that requires you to submit a form to your insurance carrier for reimbursement. "
     "Would you like the Quillory to generate this form and a cover letter for you once we're done entering this "
     "data?"},
    {W::sEmploymentRelated, "Employment-Related Injury?", witYesNo, false, 0,
     "If this case is related to an employment-related injury, check \"Yes\", otherwise check \"No\". This will "
     "impact certain claims forms the software may create for you. Rather than discussing the ramifications of this "
     "choice here, we urgently recommend that you seek competant legal counsel if you have sustained a serious "
     "employment-related injury."},
    {W::sWorkersCompensation, "Worker's Compensation Claim?", witYesNo, false, 0,
     "If this case is related to an employment-related injury and falls under the jurisdiction of a Worker's "
     "Compensation claim, check \"Yes\" here, otherwise select \"No\"."},
    {W::sAutoAccident, "Automobile-Related Injury?", witYesNo, false, 0,
     "If this case is related to injuries sustained as a result of an automobile accident, check \"Yes\", otherwise "
     "check \"No\". Again, you are admonished to seek competant legal counsel in the event of a serious injury."},
    {W::sAutoAccidentState, "State of Occurrence", witText, false, 0,
     "If this case is related to injuries sustained as a result of an automobile accident, enter the two-character "
     "abbreviation for the state where the accident occurred here."},
    {W::sOtherAccident, "Other Accident or Injury?", witYesNo, false, 0,
     "If this case is related to an accident that is NOT an automobile related accident, select \"Yes\", otherwise "
     "select \"No\"."},
    {W::sPregnancy, "Pregnancy?", witYesNo, false, 0,
     "If this case is related to a pregnancy, select \"Yes\", otherwise select \"No\"."},
    {W::sSummary, "All Done!", witSummary, false, 0,
     "Please review the information below. If correct. Press \"Finish\" to store this visit to your database. "
     "Otherwise, you may press \"Back\" to make any necessary corrections."},
};
// clang-format on

// The chooser options of a step: bit 0 the clear button, bit 1 the new-item edit.
int chooserOptions(int step)
{
    // The provider list can be cleared because a blank choice there means a new provider. The
    // lists with value 2 offer the new-item edit instead. Family member and policy get 0: they can
    // be neither cleared nor extended from here.
    switch (step) {
    case W::sProvider: return 1;
    case W::sProviderType:
    case W::sBenefitClass:
    case W::sNetworkClass:
    case W::sCase:
    case W::sPaymentType: return 2;
    default: return 0;
    }
}

}  // namespace

// Both constructors end in build, so the records, the step table and the preset answers are in
// place before run is called.
THealthcareProviderVisitWizard::THealthcareProviderVisitWizard(QObject* parent) : TWizardController(parent)
{
    build();
}

THealthcareProviderVisitWizard::THealthcareProviderVisitWizard(std::unique_ptr<IWizardView> view, QObject* parent)
    : TWizardController(std::move(view), parent)
{
    build();
}

// Defaulted here and not in the header, because destroying the unique_ptr members needs the
// complete schema types, which this file includes.
THealthcareProviderVisitWizard::~THealthcareProviderVisitWizard() = default;

// The wizard is made on the heap with no parent because it has to outlive this call: run opens the
// first step, and the later ones follow from the commands of the view.
void THealthcareProviderVisitWizard::start()
{
    (new THealthcareProviderVisitWizard())->run();
}

// Sets the writer for wizards already open as well as later ones. Passing an empty function takes
// the letter away again: skipStep then passes over the letter step and the summary says to write
// the claim later.
void THealthcareProviderVisitWizard::setClaimLetterWriter(TClaimLetterWriter writer)
{
    claimLetterWriter() = std::move(writer);
}

bool THealthcareProviderVisitWizard::hasClaimLetterWriter()
{
    return static_cast<bool>(claimLetterWriter());
}

void THealthcareProviderVisitWizard::build()
{
    // These six records belong to this wizard alone, so half-finished answers don't show up in the
    // lists that the rest of the program uses.
    m_visit = std::make_unique<TMedicalVisitSchema>();
    m_provider = std::make_unique<THealthcareProviderSchema>();
    m_account = std::make_unique<THealthcareProviderAccountSchema>();
    m_cases = std::make_unique<TCasesSchema>();
    m_payment = std::make_unique<TPaymentSchema>();
    m_paymentDetails = std::make_unique<TPaymentDetailsSchema>();
    // The reset has to come before the preset policy and family member further down, which it
    // would otherwise wipe out.
    for (auto* schema : std::initializer_list<TSchema*>{m_visit.get(), m_provider.get(), m_account.get(), m_cases.get(),
                                                        m_payment.get(), m_paymentDetails.get()})
        schema->reset();

    // The lists behind the choosers are borrowed from the manager, which is why they are plain
    // pointers and are not freed here. A lookup moves the current row of such a list, so read a
    // field only right after a successful wizardLocate.
    TCustomControllerManager& cache = TCustomControllerManager::instance();
    m_accounts = cache.getSingletonSchemaByName(QStringLiteral("HealthcareProviderAccount"));
    m_providerTypes = cache.getSingletonSchemaByName(QStringLiteral("HealthcareProviderTypeList"));
    m_persons = cache.getSingletonSchemaByName(QStringLiteral("Person"));
    m_providers = cache.getSingletonSchemaByName(QStringLiteral("HealthcareProvider"));
    m_benefitClasses = cache.getSingletonSchemaByName(QStringLiteral("BenefitClassList"));
    m_networkClasses = cache.getSingletonSchemaByName(QStringLiteral("NetworkClassList"));
    m_paymentTypes = cache.getSingletonSchemaByName(QStringLiteral("PaymentTypeList"));
    m_policies = cache.getSingletonSchemaByName(QStringLiteral("Policy"));

    // The checker is a single shared instance, so it is reset before this run asks it about a date
    // of visit.
    TDuplicateChecker::instance()->reset();
    setHelpContext(34);
    setFormViewKey(QStringLiteral("FormView.HealthcareProviderVisit.Add"));
    setSteps(kSteps);
    // Ties each chooser step to its list by step number. The case step is left out on purpose: its
    // list depends on the family member, so doStep attaches it when the step is shown.
    setStepChooser(sFamilyMember, m_persons);
    setStepChooser(sProvider, m_providers);
    setStepChooser(sPolicy, m_policies);
    setStepChooser(sProviderType, m_providerTypes);
    setStepChooser(sBenefitClass, m_benefitClasses);
    setStepChooser(sNetworkClass, m_networkClasses);
    setStepChooser(sPaymentType, m_paymentTypes);

    // The only policy and the only family member are taken without asking. The only
    // family member is also the new account's patient, and the case list holds that
    // member's cases from the start, since the step that would load them is skipped.
    if (const int policy = wizardOnlyRow(*m_policies); policy >= 0)
        m_visit->setPolicyID(policy);
    // A negative result means there is no single row to take. Setting the answer here matters
    // because skipStep passes over a one-row list and checkBeforeFinish doesn't look at skipped
    // steps: without it the visit would be stored with no family member, and the same holds for
    // the policy above.
    if (const int person = wizardOnlyRow(*m_persons); person >= 0) {
        m_visit->setPersonID(person);
        m_account->setPersonID(person);
        loadCases(person);
    }
}

// Runs the base part first, which may already have ended the wizard; then nothing more may be
// shown. The policy step can't be left unanswered, so a database without a policy ends the wizard
// with a warning before the first question.
void THealthcareProviderVisitWizard::run()
{
    TWizardController::run();
    if (isEnding())
        return;
    // Counts in the database itself and not in the cached policy list.
    if (TLiteQuery::singleLong(QStringLiteral("SELECT COUNT(*) FROM Policy")) <= 0) {
        TfrmMessageDlg::showMessage(
            QStringLiteral("Add at least one Insurance Policy before adding a visit to a Healthcare Professional!"),
            mkWarning, mbOK, 1019);
        endWizard();
        return;
    }
    wizard()->setWizardCaption(QStringLiteral("Record a Visit to a Healthcare Provider"));
    // The form shows its questions together, so a first step is opened only when the wizard goes
    // step by step.
    if (!getFormViewMode())
        doStep(1);
}

// --- The case list ---

void THealthcareProviderVisitWizard::loadCases(int personID)
{
    // Emptying the list first means that a negative person ID leaves it empty, and skipStep then
    // passes over the case step.
    m_cases->reset();
    // Remembered even when there is no person, so that storeStep can tell whether the list still
    // fits the family member chosen.
    m_casesPerson = personID;
    if (personID < 0)
        return;
    // The person ID has to be set before restore, since it is what limits the rows to this
    // member's cases.
    m_cases->setPersonID(personID);
    m_cases->restore();
}

bool THealthcareProviderVisitWizard::caseListEmpty()
{
    return wizardRowCount(*m_cases) == 0;
}

// A case added on the case step belongs to the visit's family member, and the list then
// holds that member's cases again with the new one chosen.
void THealthcareProviderVisitWizard::addCase()
{
    const QString text = trim(wizard()->getNewItemText());
    // Without a family member the new case would belong to nobody, so nothing is added. A text of
    // blanks only counts as empty after the trim.
    if (text.isEmpty() || m_visit->getPersonID() < 0)
        return;
    // The new case is built in a record of its own, so the list shown stays untouched if the store
    // fails.
    auto added = std::make_unique<TCasesSchema>();
    added->reset();
    added->setDescription(added->fitToField(TCasesSchema::fDescription, text));
    added->setPersonID(m_visit->getPersonID());
    added->setIsOpen(true);
    if (!added->store())
        return;  // the new-item text stays for another try
    // The store has given the new case its Identifier, which is needed below to choose it once the
    // list has been read again.
    const int identifier = added->getIdentifier();
    broadcastTableChanged(QStringLiteral("Cases"));
    // The order matters here: the list is read again, then handed to the chooser, and only then is
    // the new case chosen, because the chooser can't show a row that it doesn't hold yet.
    loadCases(m_visit->getPersonID());
    setChooserSchema(m_cases.get());
    // Only the screen changes at this point. When the step is left, storeStep finds that the
    // choice differs from the visit's case, stores it and copies that case's answers.
    wizard()->setChooserValue(identifier);
    wizard()->setNewItemText(QString());
}

void THealthcareProviderVisitWizard::viewListener(TViewCommand command, int argument, int& result, QObject* sender,
                                                  const QString& text)
{
    // The command is taken over only on the case step, in step-by-step mode and while the wizard
    // isn't ending. In all other situations, including new items typed on other chooser steps, it
    // goes to the base class. The case path leaves result as it was.
    if (command == vcAddDetail && !isEnding() && !getFormViewMode() && getStepNumber() == sCase) {
        addCase();
        return;
    }
    TWizardController::viewListener(command, argument, result, sender, text);
}

// Carries the chosen case's accident, pregnancy and description answers into the visit, replacing
// what was there. The steps that follow show them as starting values which the user can still
// change. With no case, or one that isn't in the list, the visit keeps its answers.
void THealthcareProviderVisitWizard::copyCase()
{
    if (!wizardLocate(m_cases.get(), m_visit->getCaseID()))
        return;
    m_visit->setEmploymentRelatedInjury(m_cases->getEmploymentRelatedInjury());
    m_visit->setWorkersCompensation(m_cases->getWorkersCompensation());
    m_visit->setAutoAccident(m_cases->getAutoAccident());
    m_visit->setAutoAccidentState(m_cases->getAutoAccidentState());
    m_visit->setOtherAccident(m_cases->getOtherAccident());
    m_visit->setIsPregnancy(m_cases->getIsPregnancy());
    m_visit->setBriefDescription(m_cases->getBriefDescription());
}

// --- The steps ---

bool THealthcareProviderVisitWizard::skipStep(int step)
{
    // The answer is worked out anew on each call from the current records, so going back and
    // changing an earlier answer brings later steps in or takes them out.
    switch (step) {
    // A household of one was answered in build; with several members, or none, the step is shown.
    case sFamilyMember: return wizardRowCount(*m_persons) == 1;
    // With no provider on record there is nothing to choose from. The provider ID stays at -1 and
    // the steps for a new provider follow.
    case sProvider: return wizardRowCount(*m_providers) == 0;
    case sPolicy: return wizardRowCount(*m_policies) == 1;
    // These ten steps describe a new provider and its account, so they are asked only while no
    // stored provider is chosen: an ID of -1 shows them, 0 or more skips them. The benefit and
    // network class are not among them and are asked for a known provider too.
    case sCompanyName:
    case sAddress:
    case sAccountNumber:
    case sDoctorName:
    case sProviderType:
    case sDoctorEMail:
    case sContactName:
    case sContactEMail:
    case sOfficeTelephone:
    case sEmergencyTelephone: return m_visit->getProviderID() >= 0;
    case sCase: return caseListEmpty();
    // Less than one cent counts as nothing paid: 0.00 skips the question of the payment type, 0.01
    // asks it.
    case sPaymentType: return m_payment->getAmount() < 0.01;
    // The letter is offered only for the payment type that is claimed back, and only when a writer
    // has been set to produce it.
    case sClaimLetter: return m_payment->getPaymentTypeID() != kClaimPaymentType || !hasClaimLetterWriter();
    case sAutoAccidentState: return !m_visit->getAutoAccident();
    default: return false;
    }
}

// Returns the number of the first step that needs an answer, isn't skipped and has none, or 0 when
// nothing is missing. For example, with a family member, policy and stored provider chosen and
// both classes known but no date, the ten new-provider steps are skipped and the result is
// sDateOfVisit.
int THealthcareProviderVisitWizard::checkBeforeFinish()
{
    for (int step = sFamilyMember; step < sSummary; ++step)
        if (!stepInfo(step).acceptNoAnswer && !skipStep(step) && !isStepAnswered(step))
            return step;
    return 0;
}

bool THealthcareProviderVisitWizard::isStepAnswered(int step)
{
    // Judges by the records and not by the screen, so it works for steps that aren't showing. It
    // tests for null columns, because an ID or an amount read from an empty column would still
    // look like a number.
    switch (step) {
    case sFamilyMember: return !m_visit->isNull(Visit::fPersonID);
    case sProvider: return !m_visit->isNull(Visit::fProviderID);
    case sPolicy: return !m_visit->isNull(Visit::fPolicyID);
    case sCompanyName: return !m_provider->isNull(Provider::fCompanyName);
    // Street, city and state are required; the second address line and the postal code may stay
    // empty.
    case sAddress:
        return !m_provider->isNull(Provider::fAddress1) && !m_provider->isNull(Provider::fCity) &&
            !m_provider->isNull(Provider::fState);
    case sAccountNumber: return !m_account->isNull(Account::fAccountNumber);
    // Both names are needed here; a first or last name alone leaves the step unanswered.
    case sDoctorName:
        return !m_provider->isNull(Provider::fDoctorFirstName) && !m_provider->isNull(Provider::fDoctorLastName);
    case sProviderType: return !m_provider->isNull(Provider::fHealthcareProviderTypeID);
    case sDoctorEMail: return !m_provider->isNull(Provider::fDoctorEMailAddress);
    case sContactName:
        return !m_provider->isNull(Provider::fContactFirstName) && !m_provider->isNull(Provider::fContactLastName);
    case sContactEMail: return !m_provider->isNull(Provider::fContactEMailAddress);
    case sOfficeTelephone: return !m_provider->isNull(Provider::fDoctorTelephone);
    case sEmergencyTelephone: return !m_provider->isNull(Provider::fEmergencyTelephone);
    case sBenefitClass: return !m_provider->isNull(Provider::fBenefitClassID);
    case sNetworkClass: return !m_provider->isNull(Provider::fNetworkClassID);
    // A date is checked by its value and not for null, as TDate has its own notion of a date that
    // isn't set.
    case sDateOfVisit: return TDate::isDateSet(m_visit->getDateOfVisit());
    case sCase: return !m_visit->isNull(Visit::fCaseID);
    case sBriefDescription: return !m_visit->isNull(Visit::fBriefDescription);
    case sReasonForVisit: return !m_visit->isNull(Visit::fReasonForVisit);
    case sAmountPaid: return !m_payment->isNull(TPaymentSchema::fAmount);
    case sPaymentType: return !m_payment->isNull(TPaymentSchema::fPaymentTypeID);
    // The state is owed only after a yes to the automobile accident; after a no the question
    // counts as answered.
    case sAutoAccidentState: return !m_visit->getAutoAccident() || !m_visit->isNull(Visit::fAutoAccidentState);
    // The yes-or-no steps end up here along with the welcome and summary pages: a plain no is an
    // answer too, so they can't be missing.
    default: return true;
    }
}

// Shows a step and fills it from the records, the reverse of storeStep. A step that stores a new
// field needs a line in both, and in loadFormView and storeFormView as well, or its answer is lost
// when the user moves back or changes to the form.
void THealthcareProviderVisitWizard::doStep(int step)
{
    TWizardController::doStep(step);
    IWizardView* view = wizard();
    // The number is read back after the base call and not taken from the argument, so the values
    // filled in belong to the step that is really current.
    const int shown = getStepNumber();
    if (stepInfo(shown).inputType == witChooser)
        view->setChooserOptions(chooserOptions(shown));
    switch (shown) {
    case sWelcome: view->showWelcome(getStepCount()); break;
    case sFamilyMember: view->setChooserValue(m_visit->getPersonID()); break;
    case sProvider: view->setChooserValue(m_visit->getProviderID()); break;
    case sPolicy: view->setChooserValue(m_visit->getPolicyID()); break;
    case sCompanyName: view->setTextValue(m_provider->getCompanyName()); break;
    case sAddress:
        view->setAddress(m_provider->getAddress1(), m_provider->getAddress2(), m_provider->getCity(),
                         m_provider->getState(), m_provider->getPostalCode());
        break;
    case sAccountNumber: view->setTextValue(m_account->getAccountNumber()); break;
    case sDoctorName:
        view->setFirstName(m_provider->getDoctorFirstName());
        view->setLastName(m_provider->getDoctorLastName());
        break;
    case sProviderType: view->setChooserValue(m_provider->getHealthcareProviderTypeID()); break;
    case sDoctorEMail: view->setTextValue(m_provider->getDoctorEMailAddress()); break;
    case sContactName:
        view->setFirstName(m_provider->getContactFirstName());
        view->setLastName(m_provider->getContactLastName());
        break;
    case sContactEMail: view->setTextValue(m_provider->getContactEMailAddress()); break;
    case sOfficeTelephone: view->setTextValue(m_provider->getDoctorTelephone()); break;
    case sEmergencyTelephone: view->setTextValue(m_provider->getEmergencyTelephone()); break;
    case sBenefitClass: view->setChooserValue(m_provider->getBenefitClassID()); break;
    case sNetworkClass: view->setChooserValue(m_provider->getNetworkClassID()); break;
    case sDateOfVisit: view->setDateValue(m_visit->getDateOfVisit()); break;
    case sCase:
        // The list is attached each time the step is shown, because a change of family member
        // loads other cases. It has to be in place before the value is set below.
        if (!caseListEmpty())
            setChooserSchema(m_cases.get());
        view->setChooserValue(m_visit->getCaseID());
        break;
    case sBriefDescription: view->setTextValue(m_visit->getBriefDescription()); break;
    case sReasonForVisit: view->setMemoValue(m_visit->getReasonForVisit()); break;
    case sAmountPaid:
        // Nothing paid yet leaves the editor empty.
        if (!m_payment->isNull(TPaymentSchema::fAmount))
            view->setFloatValue(m_payment->getAmount());
        break;
    case sPaymentType: view->setChooserValue(m_payment->getPaymentTypeID()); break;
    // The letter answer goes into no table; it is a plain flag of the wizard that finish looks at.
    case sClaimLetter: view->setYesNoValue(m_letterWanted); break;
    case sEmploymentRelated: view->setYesNoValue(m_visit->getEmploymentRelatedInjury()); break;
    case sWorkersCompensation: view->setYesNoValue(m_visit->getWorkersCompensation()); break;
    case sAutoAccident: view->setYesNoValue(m_visit->getAutoAccident()); break;
    case sAutoAccidentState: view->setTextValue(m_visit->getAutoAccidentState()); break;
    case sOtherAccident: view->setYesNoValue(m_visit->getOtherAccident()); break;
    case sPregnancy: view->setYesNoValue(m_visit->getIsPregnancy()); break;
    // Built again on each arrival, so corrections made after pressing Back show up.
    case sSummary: fillSummary(); break;
    default: break;
    }
}

bool THealthcareProviderVisitWizard::confirmEMail(const QString& text)
{
    // An empty text passes without a question, since both e-mail steps are optional.
    if (text.isEmpty() || TToolbox::isValidEmailAddress(text))
        return true;
    const int answer = TfrmMessageDlg::showMessage(QStringLiteral("The email address you entered, \"") + text +
                                                       QStringLiteral("\" does not appear to be valid. Would you "
                                                                      "like to correct it?"),
                                                   mkConfirmation, mbYes | mbNo, 1008);
    // Yes means that the user wants to correct the address, so the step must not be left. With any
    // other answer the address is kept as typed and the wizard goes on.
    return answer != mrYes;
}

// Decides whether the current step may be left, before storeStep saves it. It goes by the current
// step number; the argument is only handed on to the base class, which checks the steps not
// handled here.
bool THealthcareProviderVisitWizard::validateStep(int step)
{
    switch (getStepNumber()) {
    case sProvider: {
        const int chosen = wizard()->getChooserValue();
        // For a provider whose claims the patient submits, the payment type is preset to the
        // reimbursed one and the letter to yes. This happens only while the type is still -1, so
        // coming back to this step doesn't replace a type the user has chosen. The provider must
        // be located first, because the next line reads the row the list then stands on.
        if (wizardLocate(m_providers, chosen) &&
            m_providers->getFieldIntegerValue(Provider::fClaimSubmissionBy) == kSubmittedByPatient &&
            m_payment->getPaymentTypeID() == -1) {
            m_payment->setPaymentTypeID(kClaimPaymentType);
            m_letterWanted = true;
        }
        return true;
    }
    case sDoctorEMail:
    case sContactEMail: return confirmEMail(wizard()->getTextValue());
    default: return TWizardController::validateStep(step);
    }
}

// Saves the current step's screen values to the records. The result is srGoOn except on the date
// step, where the answer about a similar visit can end the wizard or start it over.
int THealthcareProviderVisitWizard::storeStep(int step)
{
    (void)step;
    IWizardView* view = wizard();
    switch (getStepNumber()) {
    case sFamilyMember: {
        const int person = view->getChooserValue();
        m_visit->setPersonID(person);
        // The account record gets the same person, since a new account belongs to the patient of
        // the visit.
        m_account->setPersonID(person);
        // The cases are read again only when the person changes. Say member 3's cases are loaded
        // and the visit has case 12: choosing member 5 loads other cases, 12 is not among them,
        // and the visit's case goes back to -1. Choosing member 3 again leaves both list and case
        // alone.
        if (person != m_casesPerson) {
            loadCases(person);
            // A case of the member chosen before is no case of this one.
            if (!wizardLocate(m_cases.get(), m_visit->getCaseID()))
                m_visit->setCaseID(-1);
        }
        break;
    }
    case sProvider: {
        const int chosen = view->getChooserValue();
        m_visit->setProviderID(chosen);
        // The lookup needs the typed account schema and the main window. If either is missing, or
        // this person has no account with the provider, the policy and the classes stay as they
        // are and are settled on their own steps.
        auto* accounts = dynamic_cast<Account*>(m_accounts);
        TfrmMain* main = TfrmMain::instance();
        if (chosen >= 0 && accounts && main &&
            main->findHealthcareProviderAccount(*accounts, m_visit->getPersonID(), chosen)) {
            // The account found supplies the policy and both classes as starting values. They go
            // into the visit, which is what gets stored, and the classes also into the provider
            // record, because doStep fills the two class steps from there. Leaving out either copy
            // would make the screen and the stored visit differ.
            const int benefitClass = accounts->getBenefitClassID();
            const int networkClass = accounts->getNetworkClassID();
            m_visit->setBenefitClassID(benefitClass);
            m_visit->setNetworkClassID(networkClass);
            m_visit->setPolicyID(accounts->getPolicyID());
            m_provider->setBenefitClassID(benefitClass);
            m_provider->setNetworkClassID(networkClass);
            m_account->setBenefitClassID(benefitClass);
            m_account->setNetworkClassID(networkClass);
        }
        break;
    }
    case sPolicy: m_visit->setPolicyID(view->getChooserValue()); break;
    case sCompanyName: m_provider->setCompanyName(view->getTextValue()); break;
    case sAddress:
        m_provider->setAddress1(view->getAddress1());
        m_provider->setAddress2(view->getAddress2());
        m_provider->setCity(view->getCity());
        m_provider->setState(view->getState());
        m_provider->setPostalCode(view->getPostalCode());
        break;
    case sAccountNumber: m_account->setAccountNumber(view->getTextValue()); break;
    case sDoctorName:
        m_provider->setDoctorFirstName(view->getFirstName());
        m_provider->setDoctorLastName(view->getLastName());
        break;
    case sProviderType: m_provider->setHealthcareProviderTypeID(view->getChooserValue()); break;
    case sDoctorEMail: m_provider->setDoctorEMailAddress(view->getTextValue()); break;
    case sContactName:
        m_provider->setContactFirstName(view->getFirstName());
        m_provider->setContactLastName(view->getLastName());
        break;
    case sContactEMail: m_provider->setContactEMailAddress(view->getTextValue()); break;
    case sOfficeTelephone:
        // The column's length is passed along so that the telephone number is made to fit the
        // field it is stored in.
        m_provider->setDoctorTelephone(
            wizardTelephoneFor(view->getTextValue(), m_provider->getFieldLength(Provider::fDoctorTelephone)));
        break;
    case sEmergencyTelephone:
        m_provider->setEmergencyTelephone(
            wizardTelephoneFor(view->getTextValue(), m_provider->getFieldLength(Provider::fEmergencyTelephone)));
        break;
    // The class is kept twice: the provider's copy fills the step and tells whether it was
    // answered, the visit's copy goes into the summary and a new account. The two must stay equal;
    // the network class below works the same way.
    case sBenefitClass:
        m_provider->setBenefitClassID(view->getChooserValue());
        m_visit->setBenefitClassID(view->getChooserValue());
        break;
    case sNetworkClass:
        m_provider->setNetworkClassID(view->getChooserValue());
        m_visit->setNetworkClassID(view->getChooserValue());
        break;
    case sDateOfVisit: {
        const TDateTime date = view->getDateValue();
        // Changing to the form only moves the answers to another screen, so the date is kept
        // without asking about similar visits.
        if (isSwitchingToForm()) {
            m_visit->setDateOfVisit(date);
            break;
        }
        // The check compares provider, date and person, so it relies on the earlier steps having
        // stored the first and last of these. Cancel ends the wizard and yes starts it over, both
        // without keeping the date; any other result keeps it and goes on.
        switch (TDuplicateChecker::instance()->checkSimilarVisit(m_visit->getIdentifier(), m_visit->getProviderID(),
                                                                 date, m_visit->getPersonID())) {
        case mrCancel: return srEndWizard;
        case mrYes: return srRestart;
        default: m_visit->setDateOfVisit(date); break;
        }
        break;
    }
    case sCase: {
        const int chosen = view->getChooserValue();
        // The case's answers are copied only when the choice changes. Passing through this step
        // again with the same case must not overwrite what the user has since entered on the later
        // steps.
        if (chosen != m_visit->getCaseID()) {
            // Has to come before copyCase, which looks up the case by the visit's case ID.
            m_visit->setCaseID(chosen);
            copyCase();
        }
        break;
    }
    case sBriefDescription: m_visit->setBriefDescription(view->getTextValue()); break;
    case sReasonForVisit: m_visit->setReasonForVisit(view->getMemoValue()); break;
    case sAmountPaid: m_payment->setAmount(view->getFloatValue()); break;
    case sPaymentType: m_payment->setPaymentTypeID(view->getChooserValue()); break;
    // Replaces the yes that validateStep may have preset for the provider.
    case sClaimLetter: m_letterWanted = view->getYesNoValue(); break;
    case sEmploymentRelated: m_visit->setEmploymentRelatedInjury(view->getYesNoValue()); break;
    case sWorkersCompensation: m_visit->setWorkersCompensation(view->getYesNoValue()); break;
    case sAutoAccident: m_visit->setAutoAccident(view->getYesNoValue()); break;
    case sAutoAccidentState: m_visit->setAutoAccidentState(view->getTextValue()); break;
    case sOtherAccident: m_visit->setOtherAccident(view->getYesNoValue()); break;
    case sPregnancy: m_visit->setIsPregnancy(view->getYesNoValue()); break;
    default: break;
    }
    return srGoOn;
}

// --- The single-page form ---

void THealthcareProviderVisitWizard::loadFormView()
{
    // Fills the form from the same records that the steps use, so answers given before the change
    // to the form are kept. The provider, account, payment and visit fields go to the controls by
    // step number.
    setFormChooserValue(sFamilyMember, m_visit->getPersonID());
    setFormChooserValue(sProvider, m_visit->getProviderID());
    setFormChooserValue(sPolicy, m_visit->getPolicyID());
    setFormTextValue(sCompanyName, m_provider->getCompanyName());
    setFormAddress1(sAddress, m_provider->getAddress1());
    setFormAddress2(sAddress, m_provider->getAddress2());
    setFormCity(sAddress, m_provider->getCity());
    setFormState(sAddress, m_provider->getState());
    setFormPostalCode(sAddress, m_provider->getPostalCode());
    setFormTextValue(sAccountNumber, m_account->getAccountNumber());
    setFormFirstName(sDoctorName, m_provider->getDoctorFirstName());
    setFormLastName(sDoctorName, m_provider->getDoctorLastName());
    setFormChooserValue(sProviderType, m_provider->getHealthcareProviderTypeID());
    setFormTextValue(sDoctorEMail, m_provider->getDoctorEMailAddress());
    setFormFirstName(sContactName, m_provider->getContactFirstName());
    setFormLastName(sContactName, m_provider->getContactLastName());
    setFormTextValue(sContactEMail, m_provider->getContactEMailAddress());
    setFormTextValue(sOfficeTelephone, m_provider->getDoctorTelephone());
    setFormTextValue(sEmergencyTelephone, m_provider->getEmergencyTelephone());
    setFormChooserValue(sBenefitClass, m_provider->getBenefitClassID());
    setFormChooserValue(sNetworkClass, m_provider->getNetworkClassID());
    setFormDateValue(sDateOfVisit, m_visit->getDateOfVisit());
    setFormChooserValue(sCase, m_visit->getCaseID());
    setFormTextValue(sBriefDescription, m_visit->getBriefDescription());
    setFormMemoValue(sReasonForVisit, m_visit->getReasonForVisit());
    // As on the step, an amount that was never entered leaves the field empty and doesn't show a
    // zero.
    if (!m_payment->isNull(TPaymentSchema::fAmount))
        setFormFloatValue(sAmountPaid, m_payment->getAmount());
    setFormChooserValue(sPaymentType, m_payment->getPaymentTypeID());
    setFormYesNoValue(sClaimLetter, m_letterWanted);
    setFormYesNoValue(sEmploymentRelated, m_visit->getEmploymentRelatedInjury());
    setFormYesNoValue(sWorkersCompensation, m_visit->getWorkersCompensation());
    setFormYesNoValue(sAutoAccident, m_visit->getAutoAccident());
    setFormTextValue(sAutoAccidentState, m_visit->getAutoAccidentState());
    setFormYesNoValue(sOtherAccident, m_visit->getOtherAccident());
    setFormYesNoValue(sPregnancy, m_visit->getIsPregnancy());
}

void THealthcareProviderVisitWizard::storeFormView()
{
    // Takes the form's values as they stand. The account lookup, the copying of a case's answers
    // and the question about similar visits belong to storeStep and are not part of this method.
    const int person = getFormChooserValue(sFamilyMember);
    m_visit->setPersonID(person);
    m_account->setPersonID(person);
    m_visit->setProviderID(getFormChooserValue(sProvider));
    m_visit->setPolicyID(getFormChooserValue(sPolicy));
    m_provider->setCompanyName(getFormTextValue(sCompanyName));
    m_provider->setAddress1(getFormAddress1(sAddress));
    m_provider->setAddress2(getFormAddress2(sAddress));
    m_provider->setCity(getFormCity(sAddress));
    m_provider->setState(getFormState(sAddress));
    m_provider->setPostalCode(getFormPostalCode(sAddress));
    m_account->setAccountNumber(getFormTextValue(sAccountNumber));
    m_provider->setDoctorFirstName(getFormFirstName(sDoctorName));
    m_provider->setDoctorLastName(getFormLastName(sDoctorName));
    m_provider->setHealthcareProviderTypeID(getFormChooserValue(sProviderType));
    m_provider->setDoctorEMailAddress(getFormTextValue(sDoctorEMail));
    m_provider->setContactFirstName(getFormFirstName(sContactName));
    m_provider->setContactLastName(getFormLastName(sContactName));
    m_provider->setContactEMailAddress(getFormTextValue(sContactEMail));
    m_provider->setDoctorTelephone(
        wizardTelephoneFor(getFormTextValue(sOfficeTelephone), m_provider->getFieldLength(Provider::fDoctorTelephone)));
    m_provider->setEmergencyTelephone(wizardTelephoneFor(getFormTextValue(sEmergencyTelephone),
                                                         m_provider->getFieldLength(Provider::fEmergencyTelephone)));
    // Read once and written to both the provider and the visit, which keeps the two copies equal
    // as on the steps.
    const int benefitClass = getFormChooserValue(sBenefitClass);
    const int networkClass = getFormChooserValue(sNetworkClass);
    m_provider->setBenefitClassID(benefitClass);
    m_visit->setBenefitClassID(benefitClass);
    m_provider->setNetworkClassID(networkClass);
    m_visit->setNetworkClassID(networkClass);
    m_visit->setDateOfVisit(getFormDateValue(sDateOfVisit));
    m_visit->setCaseID(getFormChooserValue(sCase));
    m_visit->setBriefDescription(getFormTextValue(sBriefDescription));
    m_visit->setReasonForVisit(getFormMemoValue(sReasonForVisit));
    m_payment->setAmount(getFormFloatValue(sAmountPaid));
    m_payment->setPaymentTypeID(getFormChooserValue(sPaymentType));
    m_letterWanted = getFormYesNoValue(sClaimLetter);
    m_visit->setEmploymentRelatedInjury(getFormYesNoValue(sEmploymentRelated));
    m_visit->setWorkersCompensation(getFormYesNoValue(sWorkersCompensation));
    m_visit->setAutoAccident(getFormYesNoValue(sAutoAccident));
    m_visit->setAutoAccidentState(getFormTextValue(sAutoAccidentState));
    m_visit->setOtherAccident(getFormYesNoValue(sOtherAccident));
    m_visit->setIsPregnancy(getFormYesNoValue(sPregnancy));
}

// --- The summary ---

void THealthcareProviderVisitWizard::fillSummary()
{
    // The summary is cleared first, because the user can reach it more than once and the lines
    // would otherwise pile up.
    IWizardView* view = wizard();
    view->clearSummary();
    addSummaryChoice(QStringLiteral("Patient"), m_persons, m_visit->getPersonID());
    addSummaryChoice(QStringLiteral("Policy"), m_policies, m_visit->getPolicyID());
    addSummaryDate(QStringLiteral("Date of Visit"), m_visit->getDateOfVisit());
    addSummaryChoice(QStringLiteral("Benefits Class"), m_benefitClasses, m_visit->getBenefitClassID());
    addSummaryChoice(QStringLiteral("Network Class"), m_networkClasses, m_visit->getNetworkClassID());
    addSummary(QStringLiteral("Brief Description"), m_visit->getBriefDescription());
    // With -1 the details typed for the new provider are listed for checking; a stored provider is
    // named by its list entry alone.
    if (m_visit->getProviderID() == -1) {
        view->addSummaryLine(QStringLiteral("*** Adding New Healthcare Provider ***"));
        addSummary(QStringLiteral("Company Name"), m_provider->getCompanyName());
        addSummary(QStringLiteral("Address"), m_provider->getAddress1());
        view->addSummaryLine(kTab + m_provider->getAddress2());
        // Puts the parts together as in "Springfield, IL  62701", behind a tab that sets the line
        // under the address above.
        view->addSummaryLine(kTab + m_provider->getCity() + QStringLiteral(", ") + m_provider->getState() +
                             QStringLiteral("  ") + m_provider->getPostalCode());
        addSummary(QStringLiteral("Account Nr."), m_account->getAccountNumber());
        addSummary(QStringLiteral("Doctor's Name"),
                   m_provider->getDoctorFirstName() + QStringLiteral(" ") + m_provider->getDoctorLastName());
        addSummaryChoice(QStringLiteral("Type"), m_providerTypes, m_provider->getHealthcareProviderTypeID());
        addSummary(QStringLiteral("Doctor's EMail"), m_provider->getDoctorEMailAddress());
        addSummary(QStringLiteral("Contact's Name"),
                   m_provider->getContactFirstName() + QStringLiteral(" ") + m_provider->getContactLastName());
        addSummary(QStringLiteral("Contact's EMail"), m_provider->getContactEMailAddress());
        addSummary(QStringLiteral("Office/Daytime Phone"), m_provider->getDoctorTelephone());
        addSummary(QStringLiteral("Emergency/After-Hours Phone"), m_provider->getEmergencyTelephone());
    } else {
        addSummaryChoice(QStringLiteral("Healthcare Provider"), m_providers, m_visit->getProviderID());
    }
    // A successful lookup leaves the list on the visit's case, so the description read next is
    // that case's; without a case the line is left out.
    if (wizardLocate(m_cases.get(), m_visit->getCaseID()))
        addSummary(QStringLiteral("Case"), m_cases->getDescription());
    if (m_payment->getAmount() > 0) {
        addSummaryMoney(QStringLiteral("Amount Paid"), m_payment->getAmount());
        addSummaryChoice(QStringLiteral("Payment Type"), m_paymentTypes, m_payment->getPaymentTypeID());
        // Tells the user that no letter will come from this wizard: with no writer set, the letter
        // step was never shown.
        if (m_payment->getPaymentTypeID() == kClaimPaymentType && !hasClaimLetterWriter())
            addSummary(QStringLiteral("Reimbursement Letter"),
                       QStringLiteral("Write the claim for this payment later."));
    } else {
        addSummary(QStringLiteral("Amount Paid"), QStringLiteral("None."));
    }
    addSummary(QStringLiteral("Employment Related Injury"), yesNo(m_visit->getEmploymentRelatedInjury()));
    addSummary(QStringLiteral("Worker's Compensation"), yesNo(m_visit->getWorkersCompensation()));
    addSummary(QStringLiteral("Automobile Accident"), yesNo(m_visit->getAutoAccident()));
    if (m_visit->getAutoAccident())
        addSummary(QStringLiteral("Auto Accident State"), m_visit->getAutoAccidentState());
    addSummary(QStringLiteral("Other Accident"), yesNo(m_visit->getOtherAccident()));
    addSummary(QStringLiteral("Pregnancy"), yesNo(m_visit->getIsPregnancy()));
}

// --- Finishing ---

QString THealthcareProviderVisitWizard::doctorText(TSchema& provider) const
{
    // Works on any provider schema, so it serves both the new provider's record and the current
    // row of the provider list. "John" and "Smith" give "John Smith"; without a first name the
    // company name is used, even if a last name is there.
    const QString first = provider.getFieldValue(Provider::fDoctorFirstName);
    if (first.isEmpty())
        return provider.getFieldValue(Provider::fCompanyName);
    return first + QStringLiteral(" ") + provider.getFieldValue(Provider::fDoctorLastName);
}

QString THealthcareProviderVisitWizard::patientText() const
{
    // An empty result means that the person isn't in the list; storeRecords then names the account
    // after the doctor alone.
    if (!wizardLocate(m_persons, m_visit->getPersonID()))
        return QString();
    return m_persons->getFieldValue(TPersonSchema::fFirstName) + QStringLiteral(" ") +
        m_persons->getFieldValue(TPersonSchema::fLastName);
}

// The writes of a finish, inside its transaction: false as soon as one fails.
bool THealthcareProviderVisitWizard::storeRecords(int chosenProvider, bool& accountCreated)
{
    // Cleared at the start so that finish announces the account table only if this attempt really
    // stored an account.
    accountCreated = false;
    const QString patient = patientText();
    // Fills and stores the account for a provider, used for a new provider and for a known one
    // that this person has no account with. The description reads like "John Smith For Jane
    // Smith". Person, classes and policy are taken from the visit at this late point, so the final
    // answers count and not values kept earlier.
    auto storeAccount = [&](int providerID, const QString& doctor) {
        m_account->setHealthcareProviderID(providerID);
        const QString description = patient.isEmpty() ? doctor : doctor + QStringLiteral(" For ") + patient;
        m_account->setDescription(m_account->fitToField(Account::fDescription, description));
        m_account->setPersonID(m_visit->getPersonID());
        m_account->setBenefitClassID(m_visit->getBenefitClassID());
        m_account->setNetworkClassID(m_visit->getNetworkClassID());
        m_account->setPolicyID(m_visit->getPolicyID());
        accountCreated = m_account->store();
        return accountCreated;
    };

    QString providerText;
    int accountID = -1;
    // The order follows the Identifiers: storing the provider yields the one its account needs,
    // and the visit needs it too. The rest of the method relies on the visit's provider ID being a
    // real one by then.
    if (chosenProvider == -1) {
        m_provider->setDescription(m_provider->fitToField(Provider::fDescription, m_provider->getCompanyName()));
        if (!m_provider->store())
            return false;
        if (!storeAccount(m_provider->getIdentifier(), doctorText(*m_provider)))
            return false;
        accountID = m_account->getIdentifier();
        m_visit->setProviderID(m_provider->getIdentifier());
        providerText = m_provider->getDescription();
    } else if (wizardLocate(m_providers, chosenProvider)) {
        // Only a provider found in the list gives a name here; otherwise the text stays empty and
        // the descriptions consist of the date suffix.
        providerText = m_providers->getFieldValue(Provider::fDescription);
    }

    m_visit->setDescription(
        m_visit->fitToField(Visit::fDescription, providerText + wizardDateSuffix(m_visit->getDateOfVisit())));
    // The visit is stored before the payment because the payment refers to its Identifier.
    if (!m_visit->store())
        return false;

    if (m_payment->getAmount() > 0) {
        // The account ID is already known only when a new provider was stored above. For a known
        // provider the existing account is looked up, and one is created if there is none.
        if (accountID < 0) {
            auto* accounts = dynamic_cast<Account*>(m_accounts);
            TfrmMain* main = TfrmMain::instance();
            if (accounts && main &&
                main->findHealthcareProviderAccount(*accounts, m_visit->getPersonID(), chosenProvider)) {
                accountID = accounts->getIdentifier();
            } else {
                // No account with this provider for this family member yet: the payment
                // gets one, made as for a new provider.
                if (!wizardLocate(m_providers, chosenProvider) ||
                    !storeAccount(chosenProvider, doctorText(*m_providers)))
                    return false;
                accountID = m_account->getIdentifier();
            }
        }
        // The wizard asks for no separate payment date: what was paid at the visit carries the
        // visit's date.
        m_payment->setDatePaid(m_visit->getDateOfVisit());
        m_payment->setMedicalVisitID(m_visit->getIdentifier());
        m_payment->setProviderAccountID(accountID);
        m_payment->setDescription(m_payment->fitToField(TPaymentSchema::fDescription,
                                                        providerText + wizardDateSuffix(m_visit->getDateOfVisit())));
        if (!m_payment->store())
            return false;
        // The payment has a single details row with the full amount, as the wizard allows one
        // category for each payment. Paying 25.00 of type 3 gives a payment of 25.00 and one
        // detail of 25.00 with type 3. It comes after the payment's store, which supplies the
        // Identifier.
        m_paymentDetails->setPaymentID(m_payment->getIdentifier());
        m_paymentDetails->setAmount(m_payment->getAmount());
        m_paymentDetails->setPaymentTypeID(m_payment->getPaymentTypeID());
        if (!m_paymentDetails->store())
            return false;
    }
    return true;
}

void THealthcareProviderVisitWizard::finish()
{
    // A failed store leaves the answers as they were: the provider choice included.
    const int chosenProvider = m_visit->getProviderID();
    // Filled in by storeRecords through the reference, and read once the transaction has
    // succeeded.
    bool accountCreated = false;
    // The second function puts the provider choice back after a failure. storeRecords may already
    // have replaced -1 by the Identifier of the new provider, whose row is gone with the
    // transaction; left in place, another try would take it for a stored provider and skip storing
    // it.
    if (!storeInTransaction([&] { return storeRecords(chosenProvider, accountCreated); },
                            [&] { m_visit->setProviderID(chosenProvider); }))
        return;

    // The tables are announced only after the transaction has succeeded, so that listeners reading
    // them again find the new rows, and only those tables are named that this finish wrote to.
    if (chosenProvider == -1)
        broadcastTableChanged(QStringLiteral("HealthcareProvider"));
    if (accountCreated)
        broadcastTableChanged(QStringLiteral("HealthcareProviderAccount"));
    broadcastTableChanged(QStringLiteral("MedicalVisit"));
    const bool paid = m_payment->getAmount() > 0;
    if (paid) {
        broadcastTableChanged(QStringLiteral("Payment"));
        broadcastTableChanged(QStringLiteral("PaymentDetails"));
    }
    rememberFormView();
    // The wish for a letter can be left over from the preset or from an earlier payment type, so
    // the amount and the type are tested again here. The writer runs after the store, when the
    // visit and its payment are in the database.
    if (paid && m_letterWanted && m_payment->getPaymentTypeID() == kClaimPaymentType && hasClaimLetterWriter())
        claimLetterWriter()();
    // Neither the main window nor its hello dialog needs to exist, so both are checked before the
    // refresh.
    if (TfrmMain* main = TfrmMain::instance(); main && main->helloDialog())
        main->helloDialog()->refresh();
    // Waiting events are worked off while the wizard is still there; ending it comes last, and
    // nothing here uses its members after that.
    TEventPump::runPending();
    endWizard();
}
