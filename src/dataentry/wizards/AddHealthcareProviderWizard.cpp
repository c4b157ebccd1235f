/*
 * Walks the user through entering a healthcare provider and stores the answers as two linked rows,
 * the provider and the user's account with that provider. Setup fills both in-memory records with
 * defaults. From then on each step, or the single-page form, shows values from these records and
 * writes the answers back, so either view can take over from the other. Nothing reaches the
 * database until the finish, which stores both rows in one transaction and then tells the rest of
 * the program. Lookup lists come from a shared cache and serve the choosers, the summary and the
 * account's description.
 */
#include "dataentry/wizards/AddHealthcareProviderWizard.h"

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/DuplicateChecker.h"
#include "dataentry/wizards/WizardTexts.h"
#include "foundation/IsXxx.h"
#include "foundation/MessageDlg.h"
#include "foundation/Toolbox.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/providers/HealthcareProviderAccountSchema.h"
#include "schemas/providers/HealthcareProviderSchema.h"
#include "shell/Hello.h"
#include "shell/Main.h"

namespace {

using Provider = THealthcareProviderSchema;
using Account = THealthcareProviderAccountSchema;

// Chooser options of the window: the clear button, the new-item edit.
constexpr int kClearButton = 1;
// The options are passed as one number: the patient step passes 1, the type and class steps pass
// 2, and 0 offers neither the button nor the edit.
constexpr int kAddNewItem = 2;
// The name panel with its salutation.
constexpr int kNameSalutation = 1;

// Help topics: one for the wizard as a whole, then one for each of the two messages it can show,
// the missing policy and the doubtful e-mail address.
constexpr int kHelpContext = 35;
constexpr int kNoPolicyHelp = 1007;
constexpr int kEMailHelp = 1008;

// What the duplicate checker answers.
constexpr int kNothingAsked = 1;
constexpr int kAnswerNo = 7;
constexpr int kAnswerCancel = 2;

// Parts a summary line into label and value. A line that begins with it has no label and continues
// the value above, as the address lines do.
const QString tab = QStringLiteral("\t");

// A telephone number as the column keeps it (the wizards' one rule: laid out when that
// fits, else as typed).
QString telephoneFor(const QString& typed, const Provider& provider, int field)
{
    // The limit is read from the column itself, so the office and emergency numbers each follow
    // their own column's length.
    return wizardTelephoneFor(typed, provider.getFieldLength(field));
}

// A duplicate question's answer as storeStep's: nothing asked or No goes on, Cancel ends
// the wizard, Yes (and any other answer) stays on the step to change the entry.
int afterDuplicateQuestion(int answer)
{
    // For example, 1 or 7 lets storeStep keep the entry and move on, 2 ends the wizard, and any
    // number not listed here falls through to staying on the step.
    if (answer == kNothingAsked || answer == kAnswerNo)
        return srGoOn;
    if (answer == kAnswerCancel)
        return srEndWizard;
    return srStay;
}

}  // namespace

// Both constructors differ only in where the window comes from; the records, lists and steps are
// set up alike by construct.
TAddHealthcareProviderWizard::TAddHealthcareProviderWizard(QObject* parent) : TWizardController(parent)
{
    construct();
}

TAddHealthcareProviderWizard::TAddHealthcareProviderWizard(std::unique_ptr<IWizardView> view, QObject* parent)
    : TWizardController(std::move(view), parent)
{
    construct();
}

// Defined in this file because deleting the two records needs their complete types, which the
// schema headers included above provide.
TAddHealthcareProviderWizard::~TAddHealthcareProviderWizard() = default;

// Called once by each constructor. The records must exist before the steps are described, since
// the tax number's length limit is read from the provider record, and the lists must be fetched
// before the chooser steps that are given them.
void TAddHealthcareProviderWizard::construct()
{
    m_provider = std::make_unique<Provider>();
    m_account = std::make_unique<Account>();
    m_provider->reset();
    m_account->reset();

    // These lists are shared singletons, not copies for this wizard. Looking up a row moves the
    // list's current record, so code here positions a list itself before reading from it and
    // doesn't count on where it was left.
    TCustomControllerManager& cache = TCustomControllerManager::instance();
    m_claimSubmissionBy = cache.getSingletonSchemaByName(QStringLiteral("ClaimSubmissionByList"));
    m_providerTypes = cache.getSingletonSchemaByName(QStringLiteral("HealthcareProviderTypeList"));
    m_benefitClasses = cache.getSingletonSchemaByName(QStringLiteral("BenefitClassList"));
    m_networkClasses = cache.getSingletonSchemaByName(QStringLiteral("NetworkClassList"));
    m_people = cache.getSingletonSchemaByName(QStringLiteral("Person"));
    m_policies = cache.getSingletonSchemaByName(QStringLiteral("Policy"));

    setHelpContext(kHelpContext);
    setFormViewKey(QStringLiteral("FormView.AddHealthcareProvider"));

    // The summary is the last step, so its number is also the step count. A step added after it
    // would be left out of the count and of the check before finishing.
    setStepCount(sSummary);
    setStepCaption(sWelcome, QStringLiteral("Welcome!"));
    // The third argument tells whether the step may be left without an answer, which
    // checkBeforeFinish relies on. Company name, mailing address, both classes, policy and claim
    // submission are required; the steps given true are optional. The fourth, where present,
    // limits the length of the text.
    setStepType(sWelcome, witNil, false);
    setStepCaption(sCompanyName, QStringLiteral("Provider's Company Name"));
    setStepType(sCompanyName, witText, false, 50);
    setStepCaption(sMailingAddress, QStringLiteral("Provider's Mailing Address"));
    setStepType(sMailingAddress, witAddress, false);
    setStepCaption(sAccountNumber, QStringLiteral("Your Account Number"));
    setStepType(sAccountNumber, witText, true, 16);
    setStepCaption(sDoctorName, QStringLiteral("Your Doctor's Name"));
    setStepType(sDoctorName, witName, true);
    setStepChooser(sProviderType, QStringLiteral("Type of Doctor"), m_providerTypes);
    setStepType(sProviderType, witChooser, true);
    setStepCaption(sDoctorEMail, QStringLiteral("Doctor's E-Mail Address"));
    setStepType(sDoctorEMail, witText, true, 50);
    setStepCaption(sContactName, QStringLiteral("Healthcare Provider Contact's Name"));
    setStepType(sContactName, witName, true);
    setStepCaption(sContactEMail, QStringLiteral("Contact's E-Mail Address"));
    setStepType(sContactEMail, witText, true, 50);
    setStepCaption(sOfficeTelephone, QStringLiteral("Office Telephone Number"));
    setStepType(sOfficeTelephone, witTelephone, true, 20);
    setStepCaption(sEmergencyTelephone, QStringLiteral("Emergency or After-Hours Telephone Number"));
    setStepType(sEmergencyTelephone, witTelephone, true, 20);
    setStepChooser(sBenefitClass, QStringLiteral("Select Appropriate Benefits Class"), m_benefitClasses);
    setStepType(sBenefitClass, witChooser, false);
    setStepChooser(sNetworkClass, QStringLiteral("Select Appropriate Network Class"), m_networkClasses);
    setStepType(sNetworkClass, witChooser, false);
    setStepChooser(sPatient, QStringLiteral("Who is the Patient?"), m_people);
    setStepType(sPatient, witChooser, true);
    setStepChooser(sPolicy, QStringLiteral("Select Healthcare Policy"), m_policies);
    setStepType(sPolicy, witChooser, false);
    setStepChooser(sClaimSubmission, QStringLiteral("How are Claims Submitted?"), m_claimSubmissionBy);
    setStepType(sClaimSubmission, witChooser, false);
    // The tax number is held in a column of its own length; a longer text could never
    // be stored.
    setStepCaption(sTaxIDNumber, QStringLiteral("Tax ID Number"));
    setStepType(sTaxIDNumber, witText, true, m_provider->getFieldLength(Provider::fTaxIDNumber));
    setStepCaption(sTaxIDIsSSN, QStringLiteral("Is Tax ID Number his Social Security Number?"));
    setStepType(sTaxIDIsSSN, witYesNo, true);
    setStepCaption(sSummary, QStringLiteral("All Done!"));
    setStepType(sSummary, witSummary, false);

    // Both classes start at 1 on both records, so these two required steps already count as
    // answered when the user has not visited them.
    m_provider->setBenefitClassID(1);
    m_provider->setNetworkClassID(1);
    m_account->setBenefitClassID(1);
    m_account->setNetworkClassID(1);
    // With a single person there is no choice to make, so that person becomes the patient at once.
    // skipStep tests the same count; if the two conditions drifted apart, the step could be passed
    // over with no patient set.
    if (m_people->getRecordCount() == 1 && m_people->first())
        m_account->setPersonID(m_people->getFieldIntegerValue(0));
    // The same for a single policy, and here it matters more: the account needs a policy, and
    // checkBeforeFinish does not look at a skipped step, so this line is what supplies the value.
    if (m_policies->getRecordCount() == 1 && m_policies->first())
        m_account->setPolicyID(m_policies->getFieldIntegerValue(0));

    // The checker is one instance shared across the program, so it is reset for each new wizard.
    TDuplicateChecker::instance()->reset();
}

// --- Running ---

void TAddHealthcareProviderWizard::run()
{
    // Checked before the window shows: without a policy there is nothing to enter.
    if (TLiteQuery::singleLong(QStringLiteral("SELECT COUNT(*) FROM Policy")) <= 0) {
        // The policy step is required and its chooser offers no way to add a policy, so the user
        // is sent away before typing anything that could not be completed.
        TfrmMessageDlg::showMessage(QStringLiteral("Add at least one Healthcare Plan or Insurance Policy before "
                                                   "entering a Healthcare Provider!"),
                                    mkWarning, mbOK, kNoPolicyHelp);
        // The wizard is ended here and the base class's run is never reached.
        endWizard();
        return;
    }
    wizard()->setWizardCaption(QStringLiteral("Add a Healthcare Provider"));
    TWizardController::run();
    // Only the step-by-step view needs a first step; when the single-page form is in use, no step
    // is opened.
    if (!getFormViewMode())
        doStep(sWelcome);
}

// True only for exactly one record, the case construct has already answered. With no people at
// all, the patient step is still shown and may be left empty.
bool TAddHealthcareProviderWizard::skipStep(int step)
{
    switch (step) {
    case sPatient: return m_people->getRecordCount() == 1;
    case sPolicy: return m_policies->getRecordCount() == 1;
    default: return false;
    }
}

// Judges the records, not the window, so an answer counts only once it has been stored. Texts are
// tested for being empty and choices for being null.
bool TAddHealthcareProviderWizard::isStepAnswered(int step)
{
    const Provider& p = *m_provider;
    const Account& a = *m_account;
    switch (step) {
    case sCompanyName: return !p.getCompanyName().isEmpty();
    // The second address line and the postal code are not needed for the address to count as
    // answered.
    case sMailingAddress: return !p.getAddress1().isEmpty() && !p.getCity().isEmpty() && !p.getState().isEmpty();
    case sAccountNumber: return !a.getAccountNumber().isEmpty();
    // Both names are needed: a first name alone leaves the step unanswered, which is allowed here
    // because the step is optional.
    case sDoctorName: return !p.getDoctorFirstName().isEmpty() && !p.getDoctorLastName().isEmpty();
    case sProviderType: return !p.isNull(Provider::fHealthcareProviderTypeID);
    case sDoctorEMail: return !p.getDoctorEMailAddress().isEmpty();
    case sContactName: return !p.getContactFirstName().isEmpty() && !p.getContactLastName().isEmpty();
    case sContactEMail: return !p.getContactEMailAddress().isEmpty();
    case sOfficeTelephone: return !p.getDoctorTelephone().isEmpty();
    case sEmergencyTelephone: return !p.getEmergencyTelephone().isEmpty();
    case sBenefitClass: return !p.isNull(Provider::fBenefitClassID);
    case sNetworkClass: return !p.isNull(Provider::fNetworkClassID);
    case sPatient: return !a.isNull(Account::fPersonID);
    case sPolicy: return !a.isNull(Account::fPolicyID);
    case sClaimSubmission: return !p.isNull(Provider::fClaimSubmissionBy);
    case sTaxIDNumber: return !p.getTaxIDNumber().isEmpty();
    // Steps without a test of their own, such as the yes/no question and the summary, count as
    // answered and so never hold up the finish.
    default: return true;
    }
}

// Returns the first required step that is neither skipped nor answered, or 0 when nothing is
// missing. For example, with a company name but no city entered, the loop passes sCompanyName and
// returns sMailingAddress. The welcome and summary steps lie outside the loop.
int TAddHealthcareProviderWizard::checkBeforeFinish()
{
    for (int step = sCompanyName; step < sSummary; ++step)
        if (!stepInfo(step).acceptNoAnswer && !skipStep(step) && !isStepAnswered(step))
            return step;
    return 0;
}

// --- Showing a step ---

void TAddHealthcareProviderWizard::showChooserValue(int value)
{
    // The identifiers read from the records are -1 when nothing is chosen. No row stands for that,
    // so the chooser is then left as it is.
    if (value != -1)
        wizard()->setChooserValue(value);
}

// Fills the window from the records each time a step is shown, so going back shows the stored
// answer. The base class goes first, because it makes the step current before its panel is filled.
void TAddHealthcareProviderWizard::doStep(int step)
{
    TWizardController::doStep(step);
    IWizardView* w = wizard();
    const Provider& p = *m_provider;
    const Account& a = *m_account;
    QString instructions;
    // Uses the step the base class has made current and not the argument, so that the values and
    // instructions match the panel on screen even if the two differ.
    switch (getStepNumber()) {
    case sWelcome:
        w->showWelcome(getStepCount());
        instructions = QStringLiteral(
            "This wizard will walk you through the steps necessary to add a healthcare provider to your database.");
        break;
    case sCompanyName:
        w->setTextValue(p.getCompanyName());
        instructions = QStringLiteral(
            "Enter the name of your healthcare provider's company here. This is the name you would expect to see "
            "on an Explanation of Benefits from your insurance company. For example, \"Dr. John Smith and "
            "Associates, Inc.\"");
        break;
    case sMailingAddress:
        w->setAddress(p.getAddress1(), p.getAddress2(), p.getCity(), p.getState(), p.getPostalCode());
        instructions = QStringLiteral(
            "Enter the correspondence address of your healthcare provider. Although this is often his or her "
            "office address, it might be different. We use this address if we need to write a letter to this "
            "provider.");
        break;
    case sAccountNumber:
        w->setTextValue(a.getAccountNumber());
        instructions = QStringLiteral(
            "Enter the Account Number this healthcare provider has created for you. This number would appear on "
            "any bills or statements this provider sends you.");
        break;
    case sDoctorName:
        w->setNameOptions(kNameSalutation);
        w->setSalutation(p.getDoctorSalutation());
        w->setFirstName(p.getDoctorFirstName());
        w->setLastName(p.getDoctorLastName());
        instructions = QStringLiteral(
            "Enter your doctor's (or primary healthcare provider's) first and last name here. If you are entering "
            "information for a service for which there is no primary healthcare provider associated, for example "
            "a service that delivers healthcare products to your home, you can leave this entry blank.");
        break;
    case sProviderType:
        w->setChooserOptions(kAddNewItem);
        showChooserValue(p.getHealthcareProviderTypeID());
        instructions = QStringLiteral(
            "Select the type of doctor best describes this person. You may add a new type to the list if none of "
            "the existing selections are suitable.");
        break;
    case sDoctorEMail:
        w->setTextValue(p.getDoctorEMailAddress());
        instructions =
            QStringLiteral("If your healthcare provider can be reached by email, enter his or her email address here.");
        break;
    case sContactName:
        w->setNameOptions(kNameSalutation);
        w->setSalutation(p.getContactSalutation());
        w->setFirstName(p.getContactFirstName());
        w->setLastName(p.getContactLastName());
        instructions = QStringLiteral(
            "Enter the name of the primary contact (e.g., a nurse or receiptionist) at your healthcare provider's "
            "office.");
        break;
    case sContactEMail:
        w->setTextValue(p.getContactEMailAddress());
        instructions = QStringLiteral(
            "If your healthcare provider's contact can be reached by email, enter his or her email address here.");
        break;
    case sOfficeTelephone:
        w->setTextValue(p.getDoctorTelephone());
        instructions = QStringLiteral(
            "Enter the normal daytime telephone number you would call to speak with this healthcare provider or "
            "to schedule an appointment with him or her.");
        break;
    case sEmergencyTelephone:
        w->setTextValue(p.getEmergencyTelephone());
        instructions = QStringLiteral(
            "Enter the telephone number you would call to speak with this healthcare provider in an emergency "
            "situation. This might be a pager, a 24-hour answering service or a home telephone number.");
        break;
    case sBenefitClass:
        w->setChooserOptions(kAddNewItem);
        // Shows the provider's copy of the class, while the form shows the account's. They agree
        // because every place that sets one also sets the other.
        showChooserValue(p.getBenefitClassID());
        instructions = QStringLiteral(
            "Most healthcare providers should be \"Ordinary Medical\" meaning that your normal encounter fee, "
            "deductibles and co-payments apply to the provider. Some providers, such as phychiatric and "
            "chiropractic have separate deductibles and co-payments. Indicating this here allows the Quillory to "
            "account for such expenses properly.");
        break;
    case sNetworkClass:
        w->setChooserOptions(kAddNewItem);
        showChooserValue(p.getNetworkClassID());
        instructions = QStringLiteral(
            "Most healthcare providers should be \"In Network\" indicating that they are part of your health "
            "insurance carrier's network of approved healthcare providers. Use one of the other designations to "
            "indicate a provider who is out of your network.");
        break;
    case sPatient:
        // The patient is optional, so this chooser gets the clear button, which lets the user take
        // back a choice.
        w->setChooserOptions(kClearButton);
        showChooserValue(a.getPersonID());
        instructions = QStringLiteral(
            "If one specific family member is this Healthcare professional's patient, you should select that "
            "family member here. This way, all visits to this healthcare provider will automagically be "
            "associated with that family member.");
        break;
    case sPolicy:
        // Neither clearing nor adding is offered: a policy is required and has to be one that is
        // already recorded.
        w->setChooserOptions(0);
        showChooserValue(a.getPolicyID());
        instructions = QStringLiteral(
            "Please select the Healthcare Policy against which claims are filed for visits to this healthcare "
            "provider.");
        break;
    case sClaimSubmission:
        w->setChooserOptions(0);
        showChooserValue(p.getClaimSubmissionBy());
        instructions = QStringLiteral(
            "Choose the method from the list below that best describes how claims are submitted and expenses are "
            "reimbursed for this healthcare provider.");
        break;
    case sTaxIDNumber:
        w->setTextValue(p.getTaxIDNumber());
        instructions = QStringLiteral(
            "Enter the Tax ID Number for this provider. Tax ID numbers normally are in the form 99-9999999, "
            "however in some cases, the provider may just use a Social Security Number.");
        break;
    case sTaxIDIsSSN:
        w->setYesNoValue(p.getIsSSN());
        instructions = QStringLiteral(
            "If the Tax ID Number entered in the previous step is a Social Security Number, answer \"Yes\" here, "
            "otherwise answer \"No\".");
        break;
    case sSummary:
        // The summary is built anew on each visit, so corrections made after going back show up
        // here.
        fillSummary();
        instructions = QStringLiteral(
            "Please review the information below. If correct. Press \"Finish\" to store this healthcare provider "
            "to your database. Otherwise, you may press \"Back\" to make any necessary corrections.");
        break;
    default: break;
    }
    w->setInstructions(instructions);
}

// Looks the identifier up in the list's first column and gives the text of its second. On -1 or an
// unknown identifier it returns false and leaves the description untouched, so the caller must
// test the result before using the text. It also moves the shared list's current record.
bool TAddHealthcareProviderWizard::findDescription(TSchema* schema, int identifier, QString& description)
{
    if (identifier == -1 || !schema->locate(0, identifier))
        return false;
    description = schema->getFieldValue(1);
    return true;
}

// Text answers get a line even when they are empty, but a chosen item gets one only when its
// description is found. An account without a patient therefore has no Patient line at all.
void TAddHealthcareProviderWizard::fillSummary()
{
    IWizardView* w = wizard();
    const Provider& p = *m_provider;
    const Account& a = *m_account;
    w->clearSummary();
    w->addSummaryLine(QStringLiteral("Company Name: ") + tab + p.getCompanyName());
    w->addSummaryLine(QStringLiteral("Address: ") + tab + p.getAddress1());
    w->addSummaryLine(tab + p.getAddress2());
    // Gives a line such as "Springfield, IL  62701", with a comma after the city and two spaces
    // before the postal code.
    w->addSummaryLine(tab + p.getCity() + QStringLiteral(", ") + p.getState() + QStringLiteral("  ") +
                      p.getPostalCode());
    w->addSummaryLine(QStringLiteral("Account Nr.: ") + tab + a.getAccountNumber());
    w->addSummaryLine(QStringLiteral("Doctor's Name: ") + tab + p.getDoctorFirstName() + QStringLiteral(" ") +
                      p.getDoctorLastName());
    // One variable serves all the lookups below. A failed lookup leaves the previous text in it,
    // which does no harm because it is read only after a lookup that succeeded.
    QString description;
    if (findDescription(m_providerTypes, p.getHealthcareProviderTypeID(), description))
        w->addSummaryLine(QStringLiteral("Type: ") + tab + description);
    w->addSummaryLine(QStringLiteral("Doctor's EMail: ") + tab + p.getDoctorEMailAddress());
    w->addSummaryLine(QStringLiteral("Contact's Name: ") + tab + p.getContactFirstName() + QStringLiteral(" ") +
                      p.getContactLastName());
    w->addSummaryLine(QStringLiteral("Contact's EMail: ") + tab + p.getContactEMailAddress());
    w->addSummaryLine(QStringLiteral("Office/Daytime Phone: ") + tab + p.getDoctorTelephone());
    w->addSummaryLine(QStringLiteral("Emergency/After-Hours Phone: ") + tab + p.getEmergencyTelephone());
    if (findDescription(m_benefitClasses, p.getBenefitClassID(), description))
        w->addSummaryLine(QStringLiteral("Benefits Class: ") + tab + description);
    if (findDescription(m_networkClasses, p.getNetworkClassID(), description))
        w->addSummaryLine(QStringLiteral("Network Class: ") + tab + description);
    if (findDescription(m_people, a.getPersonID(), description))
        w->addSummaryLine(QStringLiteral("Patient: ") + tab + description);
    if (findDescription(m_policies, a.getPolicyID(), description))
        w->addSummaryLine(QStringLiteral("Policy: ") + tab + description);
    if (findDescription(m_claimSubmissionBy, p.getClaimSubmissionBy(), description))
        w->addSummaryLine(QStringLiteral("Claim Submission: ") + tab + description);
    w->addSummaryLine(QStringLiteral("Tax ID Number: ") + tab + p.getTaxIDNumber());
    w->addSummaryLine(QStringLiteral("ID Number is SSN: ") + tab +
                      (p.getIsSSN() ? QStringLiteral("YES") : QStringLiteral("NO")));
}

// --- Keeping a step ---

bool TAddHealthcareProviderWizard::validateStep(int step)
{
    // Only the company name and the two e-mail steps have rules of their own; every other step is
    // left to the base class. The e-mail steps break out of the switch to share the check below
    // it.
    IWizardView* w = wizard();
    switch (step) {
    case sCompanyName:
        // Blanks alone are no name: the provider would be listed without one.
        return !w->getTextValue().isEmpty();
    case sDoctorEMail:
    case sContactEMail: break;
    default: return TWizardController::validateStep(step);
    }
    const QString text = w->getTextValue();
    // An empty address passes without a question because both e-mail steps are optional.
    if (text.isEmpty() || TToolbox::isValidEmailAddress(text))
        return true;
    const int answer = TfrmMessageDlg::showMessage(QStringLiteral("The email address you entered, \"") + text +
                                                       QStringLiteral("\" does not appear to be valid. Would you "
                                                                      "like to correct it?"),
                                                   mkConfirmation, mbYes | mbNo, kEMailHelp);
    // Yes means the user wants to correct the address, so the step is not valid yet. Any other
    // answer accepts the text as typed: the check warns but does not forbid.
    return answer != mrYes;
}

// Moves the answer from the window into the records, not into the database. The result tells what
// happens next; only the company and doctor steps can return anything but srGoOn, because only
// they ask about duplicates.
int TAddHealthcareProviderWizard::storeStep(int step)
{
    IWizardView* w = wizard();
    Provider& p = *m_provider;
    Account& a = *m_account;
    switch (step) {
    case sCompanyName: {
        const QString company = w->getTextValue();
        // When the user is merely changing over to the single-page form, no duplicate question is
        // asked and the text is carried over as it stands.
        const int result = isSwitchingToForm()
            ? srGoOn
            : afterDuplicateQuestion(
                  TDuplicateChecker::instance()->checkProviderByCompanyName(p.getIdentifier(), company));
        // The name is kept only when the wizard goes on. If the user stays to change it or
        // cancels, the record still holds the earlier name.
        if (result == srGoOn)
            p.setCompanyName(company);
        return result;
    }
    case sMailingAddress:
        p.setAddress1(w->getAddress1());
        p.setAddress2(w->getAddress2());
        p.setCity(w->getCity());
        p.setState(w->getState());
        p.setPostalCode(w->getPostalCode());
        break;
    case sAccountNumber: a.setAccountNumber(w->getTextValue()); break;
    case sDoctorName: {
        const QString first = w->getFirstName();
        const QString last = w->getLastName();
        const int result = isSwitchingToForm()
            ? srGoOn
            : afterDuplicateQuestion(
                  TDuplicateChecker::instance()->checkProviderByDoctorName(p.getIdentifier(), first, last));
        // Salutation, first and last name are kept together or not at all, so a refused duplicate
        // cannot leave a mix of old and new names.
        if (result == srGoOn) {
            p.setDoctorSalutation(w->getSalutation());
            p.setDoctorFirstName(first);
            p.setDoctorLastName(last);
        }
        return result;
    }
    case sProviderType: p.setHealthcareProviderTypeID(w->getChooserValue()); break;
    case sDoctorEMail: p.setDoctorEMailAddress(w->getTextValue()); break;
    case sContactName:
        p.setContactSalutation(w->getSalutation());
        p.setContactFirstName(w->getFirstName());
        p.setContactLastName(w->getLastName());
        break;
    case sContactEMail: p.setContactEMailAddress(w->getTextValue()); break;
    case sOfficeTelephone: p.setDoctorTelephone(telephoneFor(w->getTextValue(), p, Provider::fDoctorTelephone)); break;
    case sEmergencyTelephone:
        p.setEmergencyTelephone(telephoneFor(w->getTextValue(), p, Provider::fEmergencyTelephone));
        break;
    case sBenefitClass:
        // The class is kept on both records, and both must be set. If only the provider's were
        // changed from 1 to 3, the step would show 3, but the form, which reads the account's,
        // would still show 1 and write it back to both.
        p.setBenefitClassID(w->getChooserValue());
        a.setBenefitClassID(w->getChooserValue());
        break;
    case sNetworkClass:
        p.setNetworkClassID(w->getChooserValue());
        a.setNetworkClassID(w->getChooserValue());
        break;
    case sPatient: a.setPersonID(w->getChooserValue()); break;
    case sPolicy: a.setPolicyID(w->getChooserValue()); break;
    case sClaimSubmission: p.setClaimSubmissionBy(w->getChooserValue()); break;
    case sTaxIDNumber: p.setTaxIDNumber(w->getTextValue()); break;
    case sTaxIDIsSSN: p.setIsSSN(w->getYesNoValue()); break;
    default: break;
    }
    return srGoOn;
}

// --- The single-page form ---

void TAddHealthcareProviderWizard::loadFormView()
{
    // The counterpart of storeFormView: a field added to one must be added to the other, or the
    // form would show or store a stale value. Here -1 is passed on to the choosers unfiltered,
    // unlike in the steps.
    const Provider& p = *m_provider;
    const Account& a = *m_account;
    setFormTextValue(sCompanyName, p.getCompanyName());
    setFormAddress1(sMailingAddress, p.getAddress1());
    setFormAddress2(sMailingAddress, p.getAddress2());
    setFormCity(sMailingAddress, p.getCity());
    setFormState(sMailingAddress, p.getState());
    setFormPostalCode(sMailingAddress, p.getPostalCode());
    setFormTextValue(sAccountNumber, a.getAccountNumber());
    setFormSalutation(sDoctorName, p.getDoctorSalutation());
    setFormFirstName(sDoctorName, p.getDoctorFirstName());
    setFormLastName(sDoctorName, p.getDoctorLastName());
    setFormChooserValue(sProviderType, p.getHealthcareProviderTypeID());
    setFormTextValue(sDoctorEMail, p.getDoctorEMailAddress());
    setFormSalutation(sContactName, p.getContactSalutation());
    setFormFirstName(sContactName, p.getContactFirstName());
    setFormLastName(sContactName, p.getContactLastName());
    setFormTextValue(sContactEMail, p.getContactEMailAddress());
    setFormTextValue(sOfficeTelephone, p.getDoctorTelephone());
    setFormTextValue(sEmergencyTelephone, p.getEmergencyTelephone());
    setFormChooserValue(sBenefitClass, a.getBenefitClassID());
    setFormChooserValue(sNetworkClass, a.getNetworkClassID());
    setFormChooserValue(sPatient, a.getPersonID());
    setFormChooserValue(sPolicy, a.getPolicyID());
    setFormChooserValue(sClaimSubmission, p.getClaimSubmissionBy());
    setFormTextValue(sTaxIDNumber, p.getTaxIDNumber());
    setFormYesNoValue(sTaxIDIsSSN, p.getIsSSN());
}

// Copies the whole form into the records in one go. Unlike storeStep it asks nothing about
// duplicates and has no result, so it cannot hold the user back.
void TAddHealthcareProviderWizard::storeFormView()
{
    Provider& p = *m_provider;
    Account& a = *m_account;
    p.setCompanyName(getFormTextValue(sCompanyName));
    p.setAddress1(getFormAddress1(sMailingAddress));
    p.setAddress2(getFormAddress2(sMailingAddress));
    p.setCity(getFormCity(sMailingAddress));
    p.setState(getFormState(sMailingAddress));
    p.setPostalCode(getFormPostalCode(sMailingAddress));
    a.setAccountNumber(getFormTextValue(sAccountNumber));
    p.setDoctorSalutation(getFormSalutation(sDoctorName));
    p.setDoctorFirstName(getFormFirstName(sDoctorName));
    p.setDoctorLastName(getFormLastName(sDoctorName));
    p.setHealthcareProviderTypeID(getFormChooserValue(sProviderType));
    p.setDoctorEMailAddress(getFormTextValue(sDoctorEMail));
    p.setContactSalutation(getFormSalutation(sContactName));
    p.setContactFirstName(getFormFirstName(sContactName));
    p.setContactLastName(getFormLastName(sContactName));
    p.setContactEMailAddress(getFormTextValue(sContactEMail));
    // The numbers get the same treatment as in the steps, so a number is stored alike whichever
    // view it was typed in.
    p.setDoctorTelephone(telephoneFor(getFormTextValue(sOfficeTelephone), p, Provider::fDoctorTelephone));
    p.setEmergencyTelephone(telephoneFor(getFormTextValue(sEmergencyTelephone), p, Provider::fEmergencyTelephone));
    // Read once and given to both records, which keeps the provider's and the account's class
    // equal.
    const int benefitClass = getFormChooserValue(sBenefitClass);
    p.setBenefitClassID(benefitClass);
    a.setBenefitClassID(benefitClass);
    const int networkClass = getFormChooserValue(sNetworkClass);
    p.setNetworkClassID(networkClass);
    a.setNetworkClassID(networkClass);
    a.setPersonID(getFormChooserValue(sPatient));
    a.setPolicyID(getFormChooserValue(sPolicy));
    p.setClaimSubmissionBy(getFormChooserValue(sClaimSubmission));
    p.setTaxIDNumber(getFormTextValue(sTaxIDNumber));
    p.setIsSSN(getFormYesNoValue(sTaxIDIsSSN));
}

// --- Finish ---

QString TAddHealthcareProviderWizard::patientName() const
{
    // Empty when no patient is chosen or the person is not in the list; storeRecords then leaves
    // the patient out of the account's description.
    const int person = m_account->getPersonID();
    if (person == -1 || !m_people->locate(0, person))
        return QString();
    return m_people->getFieldValue(TPersonSchema::fFirstName) + QStringLiteral(" ") +
        m_people->getFieldValue(TPersonSchema::fLastName);
}

// Stores the provider first and the account second, because the account refers to the provider by
// its identifier. It must run inside finish's transaction: a false result after the provider was
// stored relies on the rollback to remove that row.
bool TAddHealthcareProviderWizard::storeRecords()
{
    Provider& p = *m_provider;
    Account& a = *m_account;
    // The provider is listed under its company name, cut to what the description column holds.
    p.setDescription(p.fitToField(Provider::fDescription, p.getCompanyName()));
    p.setIsActive(true);
    if (!p.store())
        return false;

    // The first name alone decides: without one the company name stands in, even if a last name
    // was entered.
    const QString doctor = p.getDoctorFirstName().isEmpty()
        ? p.getCompanyName()
        : p.getDoctorFirstName() + QStringLiteral(" ") + p.getDoctorLastName();
    const QString patient = patientName();
    a.setHealthcareProviderID(p.getIdentifier());
    // The steps and the form set the claim method on the provider only, so the account gets its
    // copy here, just before it is stored.
    a.setClaimSubmissionBy(p.getClaimSubmissionBy());
    // For example, doctor "Ann Hill" and patient "Tom Reed" give "Ann Hill For Tom Reed"; without
    // a patient it is just "Ann Hill". The fitting comes last, so it applies to the joined text.
    a.setDescription(
        a.fitToField(Account::fDescription, patient.isEmpty() ? doctor : doctor + QStringLiteral(" For ") + patient));
    return a.store();
}

void TAddHealthcareProviderWizard::finish()
{
    // Both rows are stored or neither is, so a failure on the account cannot leave a provider
    // without one.
    if (!storeInTransaction([this] { return storeRecords(); }))
        return;  // rolled back; the answers stay for another try
    // Sent only after the transaction has succeeded, so whoever reloads these tables on the news
    // finds both new rows.
    broadcastTableChanged(QStringLiteral("HealthcareProvider"));
    broadcastTableChanged(QStringLiteral("HealthcareProviderAccount"));
    rememberFormView();
    // Either the main window or its hello dialog may not exist, so both are tested before the
    // refresh.
    if (TfrmMain* main = TfrmMain::instance(); main && main->helloDialog())
        main->helloDialog()->refresh();
    endWizard();
}
