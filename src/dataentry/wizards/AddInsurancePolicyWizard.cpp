/*
 * Collects the answers for a new insurance policy, either step by step or on a single-page form,
 * and stores them as a policy, its first benefits period and that period's details. All answers
 * stay in three records in memory, plus the covered persons and the replaced policy's ID, until
 * finish writes everything in one transaction. Each step is filled by doStep and read back by
 * storeStep; loadFormView and storeFormView do the same for the form, on the same records.
 * checkBeforeFinish has to pass first, because the start date it demands also dates the benefits
 * period and ends the coverage of a replaced policy.
 */
#include "dataentry/wizards/AddInsurancePolicyWizard.h"

#include <QCoreApplication>

#include <cmath>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "data/Schema.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/DuplicateChecker.h"
#include "dataentry/wizards/WizardTexts.h"
#include "foundation/Date.h"
#include "foundation/EventPump.h"
#include "foundation/IsXxx.h"
#include "foundation/MessageDlg.h"
#include "foundation/Toolbox.h"
#include "schemas/household/BenefitsPeriodDetailsSchema.h"
#include "schemas/household/BenefitsPeriodSchema.h"
#include "schemas/household/PersonPolicyMatrixSchema.h"
#include "schemas/household/PolicySchema.h"
#include "schemas/lists/PolicyTypeListSchema.h"
#include "shell/Hello.h"
#include "shell/Main.h"

namespace {

// Looks up the one shared copy of a table by name. The manager owns it, so callers must not delete
// it. Because it is shared, a locate moves the current row for its other users too, so the fields
// are read straight after locating.
TSchema* borrowed(const char* table)
{
    return TCustomControllerManager::instance().getSingletonSchemaByName(QString::fromLatin1(table));
}

// Text made up of blanks alone counts as not filled in, so a required step cannot be answered with
// spaces.
bool filled(const QString& text)
{
    return !trim(text).isEmpty();
}

}  // namespace

// Both constructors leave the setup to construct, so the step table and the empty records are the
// same whichever way the window is supplied.
TAddInsurancePolicyWizard::TAddInsurancePolicyWizard(QObject* parent) : TWizardController(parent)
{
    construct();
}

TAddInsurancePolicyWizard::TAddInsurancePolicyWizard(std::unique_ptr<IWizardView> view, QObject* parent)
    : TWizardController(std::move(view), parent)
{
    construct();
}

// Defaulted here, where the schema headers are included, so the records the wizard owns are
// deleted as complete types.
TAddInsurancePolicyWizard::~TAddInsurancePolicyWizard() = default;

// Sets up the empty records and describes every step to the base class. It runs once per wizard,
// before run shows anything. A new step needs a row in the table here as well as its cases in
// doStep, storeStep, isStepAnswered and both form view methods.
void TAddInsurancePolicyWizard::construct()
{
    setFormViewKey(QStringLiteral("FormView.AddInsurancePolicy"));
    // This wizard asks about no duplicates; the checker forgets earlier answers all the same.
    TDuplicateChecker::instance()->reset();
    setHelpContext(20);

    // These records live as long as the wizard and collect the answers. Nothing reaches the
    // database before finish, so a wizard that is abandoned leaves no rows behind.
    m_policy = std::make_unique<TPolicySchema>();
    m_policy->reset();
    // Type 1 is preselected. Since isStepAnswered takes only -1 for a missing type, the type step
    // counts as answered from the start, and the chooser opens on that row.
    m_policy->setTypeID(1);
    m_period = std::make_unique<TBenefitsPeriodSchema>();
    m_period->reset();
    m_details = std::make_unique<TBenefitsPeriodDetailsSchema>();
    m_details->reset();

    // One row per step: its number, caption, kind of input, whether it may be left blank, the
    // maximum text length, and for choosers and check lists the table that supplies the items
    // (nullptr for the other kinds).
    struct TStepRow {
        Step step;
        const char* caption;
        TWizardInputType type;
        int maxLength;
        bool optional;
        const char* chooser;
    };
    // Static, so it is shared by every wizard of this kind. It therefore holds table names and no
    // schema pointers; the pointers are looked up anew for each wizard in the loop below.
    static const TStepRow steps[] = {
        {sWelcome, "Welcome!", witNil, 0, false, nullptr},
        {sReplaces, "Does this Policy Replace Existing Coverage?", witYesNo, 0, false, nullptr},
        {sReplacedPolicy, "Select Policy Being Replaced", witChooser, 0, false, "Policy"},
        {sCarrier, "Company Name", witText, 50, false, nullptr},
        {sPolicyType, "Select Policy Type", witChooser, 0, false, "PolicyTypeList"},
        {sPrimaryInsured, "Select Primary Insured Individual", witChooser, 0, false, "Person"},
        {sGroupNumber, "Group Number", witText, 10, true, nullptr},
        {sGroupName, "Group Name", witText, 0, false, nullptr},
        {sIDNumber, "Policy or Identification Number", witText, 16, false, nullptr},
        {sSSN, "Insured's Social Security Number", witText, 11, true, nullptr},
        {sAddress, "Insurer's Mailing Address", witAddress, 0, true, nullptr},
        {sEMail, "Insurer's EMail Address", witText, 50, true, nullptr},
        {sTelephone, "Insurer's Telephone Number", witTelephone, 20, true, nullptr},
        {sStartDate, "Policy Coverage Start Date", witDate, 0, false, nullptr},
        {sDeductible, "Policy Deductible", witCurrency, 0, true, nullptr},
        {sCopayRate, "Policy Copayment Rate", witCurrency, 0, true, nullptr},
        {sCopayLimit, "Policy Copayment Limit", witCurrency, 0, true, nullptr},
        {sMaxOutOfPocket, "Policy Maximum Out of Pocket Expenses", witCurrency, 0, true, nullptr},
        {sEncounterFee, "Encounter Fee", witCurrency, 0, true, nullptr},
        {sCarryoverPeriod, "Carryover Period", witInteger, 0, true, nullptr},
        {sLifetimeLimit, "Lifetime Benefits Limit", witCurrency, 0, true, nullptr},
        {sAnnualLimit, "Annual Benefits Limit", witCurrency, 0, true, nullptr},
        {sFraudTelephone, "Fraud Telephone Number", witTelephone, 20, true, nullptr},
        {sAppealAddressee, "Appeals Addressee", witText, 0, true, nullptr},
        {sAppealAddress, "Appeals Mailing Address", witAddress, 0, true, nullptr},
        {sClaimAddressee, "Claims Addressee", witText, 0, true, nullptr},
        {sClaimAddress, "Claims Mailing Address", witAddress, 0, true, nullptr},
        {sCoveredPersons, "Select Family Members", witCheckList, 0, true, "Person"},
        {sSummary, "All Done!", witSummary, 0, false, nullptr},
    };
    // The summary is the last step, so its number doubles as the step count. A step added after it
    // in the enumeration would fall outside the count.
    setStepCount(sSummary);
    for (const TStepRow& row : steps) {
        // A row with a table name gets its caption together with the shared schema that lists the
        // choices. The other rows get a caption only.
        if (row.chooser)
            setStepChooser(row.step, QString::fromLatin1(row.caption), borrowed(row.chooser));
        else
            setStepCaption(row.step, QString::fromLatin1(row.caption));
        setStepType(row.step, row.type, row.optional, row.maxLength);
    }
}

// Starts the base wizard and then checks that there is somebody to insure. Without a family member
// the primary insured could not be chosen, so the wizard tells the user and ends before a step is
// shown.
void TAddInsurancePolicyWizard::run()
{
    TWizardController::run();
    // Person 1 is the placeholder row, no family member.
    if (TLiteQuery::singleLong(QStringLiteral("SELECT COUNT(*) FROM Person WHERE Identifier <> 1")) <= 0) {
        TfrmMessageDlg::showMessage(
            QStringLiteral("Add Family Members before adding an Insurance Policy to the Quillory!"), mkWarning, mbOK,
            1018);
        // Ends the wizard that the base class has already started, and returns at once so that no
        // step is opened on it.
        endWizard();
        return;
    }
    wizard()->setWizardCaption(QStringLiteral("Add an Insurance Policy"));
    // The form shows all the steps on one page, so a single step is opened only outside that mode.
    if (!getFormViewMode())
        doStep(getStepNumber());
}

bool TAddInsurancePolicyWizard::findPolicyType(int typeID, QString* shortDescription) const
{
    // Finds the type's row and hands back its short description. The cast gives nullptr if the
    // shared table is missing or of another class, and a negative ID means no type was chosen;
    // both count as not found. On false the caller's string is left untouched, so it stays empty
    // if it was empty before.
    auto* types = dynamic_cast<TPolicyTypeListSchema*>(borrowed("PolicyTypeList"));
    if (!types || typeID < 0 || !types->locate(TPolicyTypeListSchema::fIdentifier, typeID))
        return false;
    *shortDescription = types->getShortDescription();
    return true;
}

// --- The steps ---

QString TAddInsurancePolicyWizard::instructions(int step) const
{
    // The explanation shown with each step, fetched by doStep. A step without a case gets an empty
    // text, so the text of the step before it is not carried over.
    switch (step) {
    case sWelcome:
        return QStringLiteral(
            "This wizard will walk you through the steps necessary to add an Insurance Policy to your database.");
    case sReplaces:
        return QStringLiteral(
            "Does this policy replace an existing policy that you have recorded in the Quillory? If so, answer "
            "\"Yes\" below. You will then be asked to select the policy that is being replaced");
    case sReplacedPolicy:
        return QStringLiteral(
            "Select the policy from below that the policy you're entering will replace. Note that we do NOT delete "
            "the policy you're replacing. Rather, it will just be marked as inactive.");
    case sCarrier: return QStringLiteral("Enter the name of your Health Insurance company here. ");
    case sPolicyType:
        return QStringLiteral(
            "Most policies are either a PPO, POS or HMO. A PPO, or Preferred Provider Option does not involve a "
            "Primary Care Physician, while POS and HMO's do.");
    case sPrimaryInsured:
        return QStringLiteral(
            "Usually, one person is the named insured on the policy. Select him or her from the following list.");
    case sGroupNumber:
        return QStringLiteral(
            "With most insurance policies, you are assigned a group number. We will need that information whenever "
            "you generate correspondence to your Insurance Carrier. We may also need it with correspondence to "
            "healthcare professionals. Please enter this number here.");
    case sGroupName:
        return QStringLiteral(
            "Enter the name associated with the Group Number you entered in the previous step. The group name is "
            "usually either your employer or school name; it is the name of the organization through which you "
            "receive your healthcare coverage.");
    case sIDNumber:
        return QStringLiteral(
            "Please enter your policy's Identification number here. will need that information whenever you "
            "generate correspondence to your Insurance Carrier. We may also need it with correspondence to "
            "healthcare professionals. ");
    case sSSN:
        return QStringLiteral(
            "Please enter the Social Security Number of the Primary Insured individual on this plan. If you do not "
            "wish to provide this information, you may skip it. It will be used to complete certain claim forms "
            "that may require it.");
    case sAddress:
        return QStringLiteral(
            "Enter the correspondence address of your Insurer. We use this address if we need to write a letter to "
            "this provider.");
    case sEMail: return QStringLiteral("If your insurer can be contacted my email, enter that email address here.");
    case sTelephone:
        return QStringLiteral(
            "Your insurer should have a general telephone number for customer service. Enter that here.");
    case sStartDate:
        return QStringLiteral(
            "Enter the first date of coverage for this policy. It is important that you get the month and day "
            "correct, as this determines your benefits year. At the beginning of each benefits year, you must meet "
            "a new deductible and copayments.");
    case sDeductible:
        return QStringLiteral(
            "Enter the deductible for this policy. Although most policies have different deductibles for different "
            "types of service. Enter the deductible for the most common healthcare service here.");
    case sCopayRate:
        return QStringLiteral(
            "Enter the Copayment Rate for this policy. This is a percentage, and should be entered as a whole "
            "number. For example, enter \"10\" to indicate 10%. Although most policies have different deductibles "
            "for different types of service. Enter the copayment rate for the most common healthcare service here. "
            "If your policy has no copayment, leave this figure blank.");
    case sCopayLimit:
        return QStringLiteral(
            "Enter the Copayment Limit for this policy. This is a dollar amount. We need the dollar amount up to "
            "which you pay the copayment you listed in the previous step. Be careful here: We're looking for the "
            "total medical expenses, not the total dollars you pay. For example, if you have a 10% Copayment for the "
            "first $2,000.00 in expenses, which means you pay a maximum of $200.00 as a copayment, you should enter "
            "$2,000.00 not $200.00. If your policy has no copayment limit, leave this figure blank.");
    case sMaxOutOfPocket:
        return QStringLiteral(
            "Enter the Maximum Out of Pocket Expenses for this policy. This is a dollar amount. If your policy does "
            "not state a Maximum for Out of Pocket expenses, leave this entry blank.");
    case sEncounterFee:
        return QStringLiteral(
            "Many policies today have what is called an Encounter Fee. This is a small dollar amount, usually ten to "
            "twenty dollars, that is paid to your healthcare provider at the time of service. This encounter fee "
            "does not apply against your annual deductible nor copayment amounts. If your policy has an encounter "
            "fee, enter this value here.");
    case sCarryoverPeriod:
        return QStringLiteral(
            "Although most carriers have discontinued this practice, some policies provide for a deductible "
            "carryover period at the end of each benefit year. If your policy has a carryover period, this means "
            "that any deductibles paid in the last so many months of a benefits period also apply against the "
            "following year's deductible. If your plan has such a carryover period, enter the number of months "
            "here, otherwise leave it blank.");
    case sLifetimeLimit:
        return QStringLiteral(
            "Most health insurance policies impose a Lifetime Benefits Limit, that is, a total payout beyond which "
            "they are no longer obligated to pay. Usually, this limit is at least one million dollars, oftentimes "
            "more. Enter this figure here. If you are certain that your policy has no such limit, you can skip this "
            "response.");
    case sAnnualLimit:
        return QStringLiteral(
            "Although few medical insurance policies impose an annual benefits limit, most dental policies do. If "
            "you are entering a dental policy, determine the annual benefits limit. This is usually between one "
            "thousand and two thousand dollars. Note that although many policies impose annual limits on certain "
            "services, such as chiropractic and psychological, we will enter those figures elsewhere. Leave this "
            "entry blank if the policy you are entering has no annual benefits limit.");
    case sFraudTelephone:
        return QStringLiteral(
            "Vantrell Software strongly supports insurers' efforts to combat fraud. The Quillory can help you "
            "identify fraudulent charges and articulate those to your insurer. Your insurer probably has a fraud "
            "hotline. Please enter that phone number here so you will have it available should you ever need it.");
    case sAppealAddressee:
        return QStringLiteral(
            "Enter the Name of the Addressee where you would mail appeals against Explanations of Benefits for this "
            "policy. This would normally be a Department Name, and you would omit the name of your insurance "
            "carrier, as that will automatically be included in your correspondence. For example, if you have a "
            "policy with ProtectAll Health Insurance and they instruct you to mail appeals to ProtectAll Health "
            "Insurance Claim Review Section, you would simply enter \"Claim Review Section\" here.");
    case sAppealAddress:
        return QStringLiteral(
            "Enter the appeals mailing address of your Insurer. We use this address if we need to write a letter "
            "appealing an explanation of benefits to this provider.");
    case sClaimAddressee:
        return QStringLiteral(
            "Enter the Name of the Addressee where you would mail reimbursement claims for this policy. This would "
            "usually be a Department Name, or an \"anonymous\" name like \"Claims Processor\"you would omit the name "
            "of your insurance carrier, as that will automatically be included in your correspondence. For example, "
            "if you have a policy with ProtectAll Health Insurance and they instruct you to mail claims to "
            "ProtectAll Health Insurance Claims Processor, you would simply enter \"Claims Processor\" here.");
    case sClaimAddress:
        return QStringLiteral(
            "Enter the claims mailing address of your Insurer. We use this address when we write a cover letter "
            "accompanying your claim.");
    case sCoveredPersons:
        return QStringLiteral(
            "From the list of family members you have entered, below, select those that whom this policy covers. "
            "If you haven't entered a particular family member yet, don't worry; when you do, you will be given "
            "this same opportunity when you enter the person.");
    case sSummary:
        return QStringLiteral(
            "Please review the information below. If correct. Press \"Finish\" to store this Insurance Policy to "
            "your database. Otherwise, you may press \"Back\" to make any necessary corrections.");
    default: return QString();
    }
}

// Shows a step with the answer held in the records, so going back to a step brings up what was
// entered there. It only reads the records; storeStep is the way back, and the two have to use the
// same field for each step.
void TAddInsurancePolicyWizard::doStep(int step)
{
    // The base class goes first, to prepare the page for this step. The values below are then put
    // into that page's input.
    TWizardController::doStep(step);
    IWizardView& view = *wizard();
    const TPolicySchema& p = *m_policy;
    const TBenefitsPeriodSchema& period = *m_period;
    switch (step) {
    case sWelcome: view.showWelcome(getStepCount()); break;
    // The answer comes from the member, not from a record, since the policy row has no field for
    // it here. The same goes for the replaced policy's ID and the covered persons.
    case sReplaces: view.setYesNoValue(m_replacesPolicy); break;
    case sReplacedPolicy:
        view.setChooserOptions(0);
        view.setChooserValue(m_replacedPolicyID);
        break;
    case sCarrier: view.setTextValue(p.getCarrier()); break;
    case sPolicyType:
        view.setChooserOptions(2);
        view.setChooserValue(p.getTypeID());
        break;
    case sPrimaryInsured:
        view.setChooserOptions(2);
        view.setChooserValue(p.getPrimaryInsuredID());
        break;
    case sGroupNumber: view.setTextValue(p.getGroupNumber()); break;
    case sGroupName: view.setTextValue(p.getGroupName()); break;
    case sIDNumber: view.setTextValue(p.getIDNumber()); break;
    case sSSN: view.setTextValue(p.getSSN()); break;
    case sAddress:
        view.setAddress(p.getAddress1(), p.getAddress2(), p.getCity(), p.getState(), p.getPostalCode());
        break;
    case sEMail: view.setTextValue(p.getEMailAddress()); break;
    case sTelephone: view.setTextValue(p.getTelephone()); break;
    case sStartDate: view.setDateValue(p.getPolicyStartDate()); break;
    // The five default amounts and the carryover period belong to the benefits period, while the
    // lifetime and annual limits belong to the policy. finish copies both groups into the details
    // row.
    case sDeductible: view.setFloatValue(period.getDefaultDeductible()); break;
    case sCopayRate: view.setFloatValue(period.getDefaultCopayRate()); break;
    case sCopayLimit: view.setFloatValue(period.getDefaultCopayLimit()); break;
    case sMaxOutOfPocket: view.setFloatValue(period.getDefaultMaxOutOfPocket()); break;
    case sEncounterFee: view.setFloatValue(period.getDefaultEncounterFee()); break;
    case sCarryoverPeriod: view.setIntValue(period.getDefaultCarryoverPeriod()); break;
    case sLifetimeLimit: view.setFloatValue(p.getLifetimeLimit()); break;
    case sAnnualLimit: view.setFloatValue(p.getAnnualLimit()); break;
    case sFraudTelephone: view.setTextValue(p.getFraudTelephone()); break;
    case sAppealAddressee: view.setTextValue(p.getAppealAddressee()); break;
    case sAppealAddress:
        view.setAddress(p.getAppealAddress1(), p.getAppealAddress2(), p.getAppealCity(), p.getAppealState(),
                        p.getAppealPostalCode());
        break;
    case sClaimAddressee: view.setTextValue(p.getClaimAddressee()); break;
    case sClaimAddress:
        view.setAddress(p.getClaimAddress1(), p.getClaimAddress2(), p.getClaimCity(), p.getClaimState(),
                        p.getClaimPostalCode());
        break;
    case sCoveredPersons: view.setCheckedItems(m_coveredPersons); break;
    // The summary is built anew each time the step is shown, so corrections made after pressing
    // Back appear in it.
    case sSummary: fillSummary(); break;
    default: break;
    }
    view.setInstructions(instructions(step));
}

// Takes the answer from the page into memory and writes nothing to the database. It does not judge
// the input, so it returns srGoOn for every step; validateStep and checkBeforeFinish do the
// checking. The welcome and summary steps have nothing to store and fall to the default.
int TAddInsurancePolicyWizard::storeStep(int step)
{
    IWizardView& view = *wizard();
    TPolicySchema& p = *m_policy;
    TBenefitsPeriodSchema& period = *m_period;
    switch (step) {
    case sReplaces:
        // Answering No also forgets a policy chosen earlier. finish looks at the ID alone and not
        // at this flag, so an ID left over from a Yes that was later changed would still retire
        // that policy.
        m_replacesPolicy = view.getYesNoValue();
        if (!m_replacesPolicy)
            m_replacedPolicyID = -1;
        break;
    case sReplacedPolicy: m_replacedPolicyID = view.getChooserValue(); break;
    case sCarrier: p.setCarrier(view.getTextValue()); break;
    case sPolicyType: p.setTypeID(view.getChooserValue()); break;
    case sPrimaryInsured: p.setPrimaryInsuredID(view.getChooserValue()); break;
    case sGroupNumber: p.setGroupNumber(view.getTextValue()); break;
    case sGroupName: p.setGroupName(view.getTextValue()); break;
    case sIDNumber: p.setIDNumber(view.getTextValue()); break;
    case sSSN: p.setSSN(view.getTextValue()); break;
    case sAddress:
        p.setAddress1(view.getAddress1());
        p.setAddress2(view.getAddress2());
        p.setCity(view.getCity());
        p.setState(view.getState());
        p.setPostalCode(view.getPostalCode());
        break;
    case sEMail: p.setEMailAddress(view.getTextValue()); break;
    case sTelephone: p.setTelephone(view.getTextValue()); break;
    case sStartDate: p.setPolicyStartDate(view.getDateValue()); break;
    case sDeductible: period.setDefaultDeductible(view.getFloatValue()); break;
    // The rate also decides whether the next step is asked: skipStep leaves out the copayment
    // limit unless the rate is above zero.
    case sCopayRate: period.setDefaultCopayRate(view.getFloatValue()); break;
    case sCopayLimit: period.setDefaultCopayLimit(view.getFloatValue()); break;
    case sMaxOutOfPocket: period.setDefaultMaxOutOfPocket(view.getFloatValue()); break;
    case sEncounterFee: period.setDefaultEncounterFee(view.getFloatValue()); break;
    case sCarryoverPeriod: period.setDefaultCarryoverPeriod(view.getIntValue()); break;
    case sLifetimeLimit: p.setLifetimeLimit(view.getFloatValue()); break;
    case sAnnualLimit: p.setAnnualLimit(view.getFloatValue()); break;
    case sFraudTelephone: p.setFraudTelephone(view.getTextValue()); break;
    case sAppealAddressee: p.setAppealAddressee(view.getTextValue()); break;
    case sAppealAddress:
        p.setAppealAddress1(view.getAddress1());
        p.setAppealAddress2(view.getAddress2());
        p.setAppealCity(view.getCity());
        p.setAppealState(view.getState());
        p.setAppealPostalCode(view.getPostalCode());
        break;
    case sClaimAddressee: p.setClaimAddressee(view.getTextValue()); break;
    case sClaimAddress:
        p.setClaimAddress1(view.getAddress1());
        p.setClaimAddress2(view.getAddress2());
        p.setClaimCity(view.getCity());
        p.setClaimState(view.getState());
        p.setClaimPostalCode(view.getPostalCode());
        break;
    // Kept as a list of person IDs until finish, because the link rows need the new policy's key,
    // which is not there before the policy is stored.
    case sCoveredPersons: m_coveredPersons = view.getCheckedItems(); break;
    default: break;
    }
    return srGoOn;
}

// Returns true when the wizard may go on with the address. A blank one passes without a question,
// as the step is optional. A doubtful one is put to the user, who may insist on it: only the
// answer Yes, to correct it, gives false.
bool TAddInsurancePolicyWizard::confirmEMailAddress(const QString& address) const
{
    if (trim(address).isEmpty() || TToolbox::isValidEmailAddress(address))
        return true;
    const int answer = TfrmMessageDlg::showMessage(QStringLiteral("The email address you entered, \"") + address +
                                                       QStringLiteral("\" does not appear to be valid. Would you "
                                                                      "like to correct it?"),
                                                   mkConfirmation, mbYes | mbNo, 1008);
    return answer != mrYes;
}

// Adds the question about a doubtful e-mail address to the base class checks.
bool TAddInsurancePolicyWizard::validateStep(int step)
{
    // The text is read from the page, not from the record, so the e-mail step must really be the
    // one on show with a text input. Otherwise the text would belong to some other step; those
    // cases go to the base class, and the form's address is checked in checkBeforeFinish.
    if (step == sEMail && getStepNumber() == sEMail && wizard()->getInputType() == witText)
        return confirmEMailAddress(wizard()->getTextValue());
    return TWizardController::validateStep(step);
}

// Returns the number of the step that still needs attention, or 0 when finish may run. The checks
// are ordered so that the date comparison at the end has a start date to work with.
int TAddInsurancePolicyWizard::checkBeforeFinish()
{
    // The single-page form checks nothing by itself: the e-mail address gets the same
    // question as its step, and the new policy needs its start date (it dates the first
    // benefits period and ends a replaced policy).
    if (getFormViewMode() && !confirmEMailAddress(m_policy->getEMailAddress()))
        return sEMail;
    // A replacement answered Yes needs the policy it replaces.
    if (m_replacesPolicy && m_replacedPolicyID < 0 && !skipStep(sReplaces))
        return sReplacedPolicy;
    // An unset date must be caught before the comparison below, and before finish, which takes the
    // period's year and the replaced policy's last day from it.
    if (!TDate::isDateSet(m_policy->getPolicyStartDate()))
        return sStartDate;
    // The replaced policy and its open periods end the day before: never before their
    // own start.
    if (const TDateTime latest = replacedCoverageStart();
        TDate::isDateSet(latest) && std::floor(m_policy->getPolicyStartDate()) <= std::floor(latest)) {
        // The date shown is the latest start among the coverage to be ended. If that is 10 March,
        // a new policy starting on 10 March is refused, since the old coverage would end on 9
        // March, before it began. A start on 11 March passes and leaves the old coverage one day.
        // Both sides are rounded down to whole days, so a time of day makes no difference.
        TfrmMessageDlg::showMessage(
            QStringLiteral("The new policy must start after the coverage it replaces, which last began on ") +
                TDate(latest).asDateString(1) + QStringLiteral(". Please enter a later start date."),
            mkWarning, mbOK, 0);
        return sStartDate;
    }
    return 0;
}

// Finds the latest start date among the rows retireReplacedPolicy would end: the replaced policy
// itself and its periods without an end date. The null date means there is nothing to compare
// with, and checkBeforeFinish then accepts any start date.
TDateTime TAddInsurancePolicyWizard::replacedCoverageStart() const
{
    TDateTime latest = TDate::nullDate();
    const int policyID = m_replacedPolicyID;
    // No policy chosen, or the ID is the new record's own. retireReplacedPolicy leaves the policy
    // alone in that second case too, so its dates must not hold up Finish.
    if (policyID < 0 || policyID == m_policy->getIdentifier())
        return latest;
    // Keeps the later of two dates. Unset dates are passed over, and the first one that is set
    // replaces the null date whatever its value.
    const auto later = [&latest](TDateTime date) {
        if (TDate::isDateSet(date) && (!TDate::isDateSet(latest) || date > latest))
            latest = date;
    };
    // Read afresh from the database into a record of its own, so neither the shared copy's current
    // row nor the new policy is disturbed.
    TPolicySchema replaced;
    replaced.reset();
    replaced.setIdentifier(policyID);
    if (!replaced.restore())
        return latest;  // deleted meanwhile: nothing is retired
    // For example, a policy that began in January 2020 with an ended period from January 2020 and
    // an open one from January 2021 gives January 2021. Had the period of 2021 been ended as well,
    // the result would be the policy's own start, January 2020.
    later(replaced.getPolicyStartDate());
    // Only the policy ID is filled in, so restore fetches the periods of that policy. Periods that
    // already have an end date are left out, because retiring the policy does not change their
    // dates.
    TBenefitsPeriodSchema periods;
    periods.reset();
    periods.setPolicyID(policyID);
    if (periods.restore())
        for (bool more = periods.first(); more && !periods.eof(); more = periods.next())
            if (!TDate::isDateSet(periods.getEndDate()))
                later(periods.getStartDate());
    return latest;
}

// Leaves out the questions that earlier answers or an empty database make pointless. The form view
// shows them all the same, so finish must not rely on them having been skipped.
bool TAddInsurancePolicyWizard::skipStep(int step)
{
    switch (step) {
    // With no policy recorded there is nothing to replace. checkBeforeFinish asks this too, so
    // that a Yes on the form does not demand a choice from an empty list.
    case sReplaces: return borrowed("Policy")->getRecordCount() <= 0;
    case sReplacedPolicy: return !m_replacesPolicy;
    // Written as not greater than zero so that a blank rate (-1) and a rate of 0 both skip the
    // limit, while a rate of 10 asks for it.
    case sCopayLimit: return !(m_period->getDefaultCopayRate() > 0.0);
    default: return false;
    }
}

// Tells from the records, not from the page, whether a step has its answer, so it works for steps
// that are not on show. Steps without a case, such as the Yes/No question and the covered persons,
// count as answered because any value will do there.
bool TAddInsurancePolicyWizard::isStepAnswered(int step)
{
    const TPolicySchema& p = *m_policy;
    const TBenefitsPeriodSchema& period = *m_period;
    switch (step) {
    case sReplacedPolicy: return m_replacedPolicyID != -1;
    case sCarrier: return filled(p.getCarrier());
    case sPolicyType: return p.getTypeID() != -1;
    case sPrimaryInsured: return p.getPrimaryInsuredID() != -1;
    case sGroupNumber: return filled(p.getGroupNumber());
    case sGroupName: return filled(p.getGroupName());
    case sIDNumber: return filled(p.getIDNumber());
    case sSSN: return filled(p.getSSN());
    // The second address line and the postal code may stay blank. The appeals and claims addresses
    // below follow the same rule.
    case sAddress: return filled(p.getAddress1()) && filled(p.getCity()) && filled(p.getState());
    case sEMail: return filled(p.getEMailAddress());
    case sTelephone: return filled(p.getTelephone());
    case sStartDate: return TDate::isDateSet(p.getPolicyStartDate());
    // For numbers -1 stands for a blank entry and 0 is a real answer: a deductible of 0.00 counts
    // as answered.
    case sDeductible: return period.getDefaultDeductible() != -1.0;
    case sCopayRate: return period.getDefaultCopayRate() != -1.0;
    case sCopayLimit: return period.getDefaultCopayLimit() != -1.0;
    case sMaxOutOfPocket: return period.getDefaultMaxOutOfPocket() != -1.0;
    case sEncounterFee: return period.getDefaultEncounterFee() != -1.0;
    case sCarryoverPeriod: return period.getDefaultCarryoverPeriod() != -1;
    case sLifetimeLimit: return p.getLifetimeLimit() != -1.0;
    case sAnnualLimit: return p.getAnnualLimit() != -1.0;
    case sFraudTelephone: return filled(p.getFraudTelephone());
    case sAppealAddressee: return filled(p.getAppealAddressee());
    case sAppealAddress:
        return filled(p.getAppealAddress1()) && filled(p.getAppealCity()) && filled(p.getAppealState());
    case sClaimAddressee: return filled(p.getClaimAddressee());
    case sClaimAddress: return filled(p.getClaimAddress1()) && filled(p.getClaimCity()) && filled(p.getClaimState());
    default: return true;
    }
}

// Writes the answers as lines of caption, tab and value. Numbers left blank are worded as "None."
// or "No Limit.", or their line is dropped, so the -1 that marks them is not shown to the user.
void TAddInsurancePolicyWizard::fillSummary()
{
    IWizardView& view = *wizard();
    const TPolicySchema& p = *m_policy;
    const TBenefitsPeriodSchema& period = *m_period;
    const auto line = [&](const QString& text) { view.addSummaryLine(text); };
    // Writes an address over two or three lines. The second address line appears only when it is
    // filled, and the lines after the first begin with a tab so that they stand under the value
    // and not under the caption.
    const auto addressLines = [&](const QString& caption, const QString& address1, const QString& address2,
                                  const QString& city, const QString& state, const QString& postalCode) {
        line(caption + address1);
        if (!address2.isEmpty())
            line(QStringLiteral("\t") + address2);
        line(QStringLiteral("\t") + city + QStringLiteral(", ") + state + QStringLiteral("  ") + postalCode);
    };
    // Zero is an amount of its own: 0.0 is shown as an amount, and only a negative value, the mark
    // of a blank entry, gives the wording passed in.
    const auto amountOr = [](double value, const QString& none) { return value >= 0.0 ? wizardAmount(value) : none; };

    // The summary can be shown more than once, and without this the lines of the last visit would
    // remain above the new ones.
    view.clearSummary();
    line(QStringLiteral("Carrier Name: \t") + p.getCarrier());
    auto* types = dynamic_cast<TPolicyTypeListSchema*>(borrowed("PolicyTypeList"));
    // The full description is wanted here, not the short one, so the type is located directly
    // instead of through findPolicyType.
    if (types && p.getTypeID() >= 0 && types->locate(TPolicyTypeListSchema::fIdentifier, p.getTypeID()))
        line(QStringLiteral("Policy Type: \t") + types->getDescription());
    TSchema* people = borrowed("Person");
    // Column 0 is searched for the ID and column 1 of the row found is shown. A person who can't
    // be found gets no line.
    if (p.getPrimaryInsuredID() >= 0 && people->locate(0, p.getPrimaryInsuredID()))
        line(QStringLiteral("Primary Insured: \t") + people->getFieldValue(1));
    line(QStringLiteral("Group Nr.: \t") + p.getGroupNumber());
    line(QStringLiteral("Group Name: \t") + p.getGroupName());
    line(QStringLiteral("Policy or ID Nr.: \t") + p.getIDNumber());
    line(QStringLiteral("Insured's SSN: \t") + p.getSSN());
    addressLines(QStringLiteral("Mailing Address: \t"), p.getAddress1(), p.getAddress2(), p.getCity(), p.getState(),
                 p.getPostalCode());
    line(QStringLiteral("EMail: \t") + p.getEMailAddress());
    line(QStringLiteral("Telephone: \t") + p.getTelephone());
    if (TDate::isDateSet(p.getPolicyStartDate()))
        line(QStringLiteral("Start Date: \t") + TDate(p.getPolicyStartDate()).asDateString(1));
    if (period.getDefaultDeductible() >= 0.0)
        line(QStringLiteral("Deductible: \t") + wizardAmount(period.getDefaultDeductible()));
    // The rate is a whole percentage, so an entry of 10 is shown as ten percent without any
    // conversion.
    line(QStringLiteral("Copay Rate: \t") +
         (period.getDefaultCopayRate() >= 0.0 ? wizardAmount(period.getDefaultCopayRate()) + QStringLiteral("%")
                                              : QStringLiteral("None.")));
    line(QStringLiteral("Copay Limit: \t") + amountOr(period.getDefaultCopayLimit(), QStringLiteral("No Limit.")));
    line(QStringLiteral("Max. Out of Pocket: \t") +
         amountOr(period.getDefaultMaxOutOfPocket(), QStringLiteral("No Limit.")));
    line(QStringLiteral("Encounter Fee: \t") + amountOr(period.getDefaultEncounterFee(), QStringLiteral("None.")));
    line(QStringLiteral("Carryover Period: \t") +
         (period.getDefaultCarryoverPeriod() < 0 ? QStringLiteral("None.")
                                                 : QString::asprintf("%d", period.getDefaultCarryoverPeriod())));
    line(QStringLiteral("Lifetime Limit: \t") + amountOr(p.getLifetimeLimit(), QStringLiteral("None.")));
    line(QStringLiteral("Annual Limit: \t") + amountOr(p.getAnnualLimit(), QStringLiteral("None.")));
    line(QStringLiteral("Fraud Line: \t") + p.getFraudTelephone());
    if (!p.getAppealAddressee().isEmpty())
        line(QStringLiteral("Appeals Addressee: \t") + p.getAppealAddressee());
    // Street and city must both be there, otherwise the whole address is left out. The claims
    // address below is treated the same way.
    if (!p.getAppealAddress1().isEmpty() && !p.getAppealCity().isEmpty())
        addressLines(QStringLiteral("Appeals Address: \t"), p.getAppealAddress1(), p.getAppealAddress2(),
                     p.getAppealCity(), p.getAppealState(), p.getAppealPostalCode());
    if (!p.getClaimAddressee().isEmpty())
        line(QStringLiteral("Claims Addressee: \t") + p.getClaimAddressee());
    if (!p.getClaimAddress1().isEmpty() && !p.getClaimCity().isEmpty())
        addressLines(QStringLiteral("Claims Address: \t"), p.getClaimAddress1(), p.getClaimAddress2(), p.getClaimCity(),
                     p.getClaimState(), p.getClaimPostalCode());
    TSchema* policies = borrowed("Policy");
    // A negative ID means nothing is replaced, and the summary then has no such line.
    if (m_replacedPolicyID >= 0 && policies->locate(0, m_replacedPolicyID))
        line(QStringLiteral("Replaced Policy: \t") + policies->getFieldValue(1));
}

// --- The single-page form: the same values as the steps, without skip rules ---

void TAddInsurancePolicyWizard::loadFormView()
{
    // Fills the whole page at once. Every value loaded here has to be read back in storeFormView
    // under the same step, or an edit on the form would be lost. Address steps are made up of five
    // separate parts.
    const TPolicySchema& p = *m_policy;
    const TBenefitsPeriodSchema& period = *m_period;
    setFormYesNoValue(sReplaces, m_replacesPolicy);
    setFormChooserValue(sReplacedPolicy, m_replacedPolicyID);
    setFormTextValue(sCarrier, p.getCarrier());
    setFormChooserValue(sPolicyType, p.getTypeID());
    setFormChooserValue(sPrimaryInsured, p.getPrimaryInsuredID());
    setFormTextValue(sGroupNumber, p.getGroupNumber());
    setFormTextValue(sGroupName, p.getGroupName());
    setFormTextValue(sIDNumber, p.getIDNumber());
    setFormTextValue(sSSN, p.getSSN());
    setFormAddress1(sAddress, p.getAddress1());
    setFormAddress2(sAddress, p.getAddress2());
    setFormCity(sAddress, p.getCity());
    setFormState(sAddress, p.getState());
    setFormPostalCode(sAddress, p.getPostalCode());
    setFormTextValue(sEMail, p.getEMailAddress());
    setFormTextValue(sTelephone, p.getTelephone());
    setFormDateValue(sStartDate, p.getPolicyStartDate());
    setFormFloatValue(sDeductible, period.getDefaultDeductible());
    setFormFloatValue(sCopayRate, period.getDefaultCopayRate());
    // Shown on the form whatever the rate is, although the steps would skip it for a blank or zero
    // rate.
    setFormFloatValue(sCopayLimit, period.getDefaultCopayLimit());
    setFormFloatValue(sMaxOutOfPocket, period.getDefaultMaxOutOfPocket());
    setFormFloatValue(sEncounterFee, period.getDefaultEncounterFee());
    setFormIntValue(sCarryoverPeriod, period.getDefaultCarryoverPeriod());
    setFormFloatValue(sLifetimeLimit, p.getLifetimeLimit());
    setFormFloatValue(sAnnualLimit, p.getAnnualLimit());
    setFormTextValue(sFraudTelephone, p.getFraudTelephone());
    setFormTextValue(sAppealAddressee, p.getAppealAddressee());
    setFormAddress1(sAppealAddress, p.getAppealAddress1());
    setFormAddress2(sAppealAddress, p.getAppealAddress2());
    setFormCity(sAppealAddress, p.getAppealCity());
    setFormState(sAppealAddress, p.getAppealState());
    setFormPostalCode(sAppealAddress, p.getAppealPostalCode());
    setFormTextValue(sClaimAddressee, p.getClaimAddressee());
    setFormAddress1(sClaimAddress, p.getClaimAddress1());
    setFormAddress2(sClaimAddress, p.getClaimAddress2());
    setFormCity(sClaimAddress, p.getClaimCity());
    setFormState(sClaimAddress, p.getClaimState());
    setFormPostalCode(sClaimAddress, p.getClaimPostalCode());
    setFormCheckedItems(sCoveredPersons, m_coveredPersons);
}

void TAddInsurancePolicyWizard::storeFormView()
{
    // Copies the whole page into the same records the steps use, without checking anything. Blank
    // or doubtful values are left for checkBeforeFinish to find.
    TPolicySchema& p = *m_policy;
    TBenefitsPeriodSchema& period = *m_period;
    m_replacesPolicy = getFormYesNoValue(sReplaces);
    // The chooser may still show a policy after the answer was changed to No. Its value is then
    // ignored, which keeps the rule that the ID is -1 whenever nothing is replaced.
    m_replacedPolicyID = m_replacesPolicy ? getFormChooserValue(sReplacedPolicy) : -1;
    p.setCarrier(getFormTextValue(sCarrier));
    p.setTypeID(getFormChooserValue(sPolicyType));
    p.setPrimaryInsuredID(getFormChooserValue(sPrimaryInsured));
    p.setGroupNumber(getFormTextValue(sGroupNumber));
    p.setGroupName(getFormTextValue(sGroupName));
    p.setIDNumber(getFormTextValue(sIDNumber));
    p.setSSN(getFormTextValue(sSSN));
    p.setAddress1(getFormAddress1(sAddress));
    p.setAddress2(getFormAddress2(sAddress));
    p.setCity(getFormCity(sAddress));
    p.setState(getFormState(sAddress));
    p.setPostalCode(getFormPostalCode(sAddress));
    p.setEMailAddress(getFormTextValue(sEMail));
    p.setTelephone(getFormTextValue(sTelephone));
    p.setPolicyStartDate(getFormDateValue(sStartDate));
    period.setDefaultDeductible(getFormFloatValue(sDeductible));
    period.setDefaultCopayRate(getFormFloatValue(sCopayRate));
    period.setDefaultCopayLimit(getFormFloatValue(sCopayLimit));
    period.setDefaultMaxOutOfPocket(getFormFloatValue(sMaxOutOfPocket));
    period.setDefaultEncounterFee(getFormFloatValue(sEncounterFee));
    period.setDefaultCarryoverPeriod(getFormIntValue(sCarryoverPeriod));
    p.setLifetimeLimit(getFormFloatValue(sLifetimeLimit));
    p.setAnnualLimit(getFormFloatValue(sAnnualLimit));
    p.setFraudTelephone(getFormTextValue(sFraudTelephone));
    p.setAppealAddressee(getFormTextValue(sAppealAddressee));
    p.setAppealAddress1(getFormAddress1(sAppealAddress));
    p.setAppealAddress2(getFormAddress2(sAppealAddress));
    p.setAppealCity(getFormCity(sAppealAddress));
    p.setAppealState(getFormState(sAppealAddress));
    p.setAppealPostalCode(getFormPostalCode(sAppealAddress));
    p.setClaimAddressee(getFormTextValue(sClaimAddressee));
    p.setClaimAddress1(getFormAddress1(sClaimAddress));
    p.setClaimAddress2(getFormAddress2(sClaimAddress));
    p.setClaimCity(getFormCity(sClaimAddress));
    p.setClaimState(getFormState(sClaimAddress));
    p.setClaimPostalCode(getFormPostalCode(sClaimAddress));
    m_coveredPersons = getFormCheckedItems(sCoveredPersons);
}

// --- Finish ---

bool TAddInsurancePolicyWizard::linkCoveredPersons(int policyID, const QList<int>& persons)
{
    // Stores one row per covered person, joining that person to the policy for the policy's own
    // dates. The policy must be stored first, as its key goes into each row. An empty list stores
    // nothing and succeeds. The first failure gives false, so that finish can give up the whole
    // transaction.
    TPersonPolicyMatrixSchema links;
    for (const int personID : persons) {
        // Cleared on every pass, so that nothing from the previous person's row, such as its key,
        // is carried into the next one.
        links.reset();
        links.setPersonID(personID);
        links.setPolicyID(policyID);
        links.setFirstDate(m_policy->getPolicyStartDate());
        // No step asks for an end date, so this is whatever the policy record holds after its
        // reset.
        links.setLastDate(m_policy->getPolicyEndDate());
        if (!links.store())
            return false;
    }
    return true;
}

// Marks the replaced policy and its periods as no longer current and ends them the day before the
// new policy starts. It runs last in finish's transaction, when the new policy has its key, and
// returns false only when a write fails.
bool TAddInsurancePolicyWizard::retireReplacedPolicy(int policyID)
{
    // Dates are counted in days, so taking off 1.0 gives the day before: a start on 1 January 2024
    // ends the old coverage on 31 December 2023, with neither a gap nor an overlap.
    const TDateTime lastDay = m_policy->getPolicyStartDate() - 1.0;
    // A schema of its own, so the new policy's record stays as it is for another Finish
    // should the transaction be rolled back.
    // A policy deleted meanwhile may have left its key to the new one: never retire that.
    if (policyID == m_policy->getIdentifier())
        return true;
    TPolicySchema replaced;
    replaced.reset();
    replaced.setIdentifier(policyID);
    if (!replaced.restore())
        return true;  // deleted meanwhile: nothing left to retire
    replaced.setIsCurrent(false);
    replaced.setPolicyEndDate(lastDay);
    // Stays empty if the type isn't found, and the description is then built without it. For a
    // carrier called North with the type PPO the result is "North - PPO (Inactive)"; without a
    // known type it is "North (Inactive)".
    QString shortDescription;
    const QString description = findPolicyType(replaced.getTypeID(), &shortDescription)
        ? replaced.getCarrier() + QStringLiteral(" - ") + shortDescription + QStringLiteral(" (Inactive)")
        : replaced.getCarrier() + QStringLiteral(" (Inactive)");
    replaced.setDescription(replaced.fitToField(TPolicySchema::fDescription, description));
    if (!replaced.store())
        return false;
    // The periods are changed by direct updates, since one policy can have many. The record's own
    // data controller supplies the quoting for names, flags and dates. Note that a true result
    // from actionQuery is taken as failure here, the opposite of store.
    TDataController* dc = replaced.dataController();
    const QString table = dc->QTable(m_period->getTableName());
    if (dc->actionQuery(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET IsCurrent = ") + dc->QBool(false) +
                        QStringLiteral(" WHERE PolicyID = ") + dc->QInt(policyID)))
        return false;
    // Only open periods get the new end date. A period that ended earlier keeps its own date,
    // although the update above has marked it as not current as well.
    return !dc->actionQuery(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET EndDate = ") + dc->QDate(lastDay) +
                            QStringLiteral(" WHERE ( ( PolicyID = ") + dc->QInt(policyID) +
                            QStringLiteral(" ) AND ( EndDate IS NULL ) )"));
}

// Stores the new policy with everything that hangs on it, then tells the rest of the program. It
// counts on checkBeforeFinish having passed. The derived fields are worked out again on each call,
// so it can be run again after a failed attempt.
void TAddInsurancePolicyWizard::finish()
{
    TPolicySchema& p = *m_policy;
    TBenefitsPeriodSchema& period = *m_period;
    TBenefitsPeriodDetailsSchema& details = *m_details;
    QString shortDescription;
    // The short description is looked up once, before the transaction, and used for both the
    // policy's and the period's description.
    const bool typeFound = findPolicyType(p.getTypeID(), &shortDescription);
    p.setDescription(
        typeFound ? p.fitToField(TPolicySchema::fDescription, p.getCarrier() + QStringLiteral(" - ") + shortDescription)
                  : QString());
    p.setIsCurrent(true);
    // Either all the rows are stored or none. A false from any step inside ends the work early and
    // counts as failure of the whole. The order follows the keys: the links and the period need
    // the policy's key, and the details need the period's.
    const bool stored = storeInTransaction([&] {
        if (!p.store())
            return false;
        if (!linkCoveredPersons(p.getIdentifier(), m_coveredPersons))
            return false;
        // The first benefits period begins with the policy. No end date is set, so it is an open
        // period, the kind that retireReplacedPolicy closes if this policy is replaced in its
        // turn.
        period.setStartDate(p.getPolicyStartDate());
        // The start year tells this period from later ones of the same policy: carrier North, type
        // PPO and a start in 2024 give "North - PPO (2024)".
        period.setDescription(
            period.fitToField(TBenefitsPeriodSchema::fDescription,
                              p.getCarrier() + QStringLiteral(" - ") + shortDescription +
                                  QString::asprintf(" (%04d)", TDate(p.getPolicyStartDate()).getYear())));
        // The annual limit is asked once and kept on three rows: the policy, this period and its
        // details.
        period.setAnnualLimit(p.getAnnualLimit());
        period.setPolicyID(p.getIdentifier());
        period.setIsCurrent(true);
        if (!period.store())
            return false;
        // The details row repeats the amounts entered as the period's defaults. Entries left blank
        // are copied as they are, with -1 still standing for no answer.
        details.setSeparateAnnualLimit(p.getAnnualLimit());
        details.setSeparateLifetimeLimit(p.getLifetimeLimit());
        details.setBenefitsPeriodID(period.getIdentifier());
        details.setBenefitClassID(1);
        details.setNetworkClassID(1);
        details.setDeductible(period.getDefaultDeductible());
        details.setCopayRate(period.getDefaultCopayRate());
        // The limit is an amount of expenses, not of the insured's share: a rate of 10 with a
        // limit of 2000.00 means a copayment of at most 200.00.
        details.setCopayLimit(period.getDefaultCopayLimit());
        details.setMaxOutOfPocket(period.getDefaultMaxOutOfPocket());
        details.setEncounterFee(period.getDefaultEncounterFee());
        details.setSeparateDeductible(false);
        details.setSeparateCopayment(false);
        details.setSeparateMaxOutOfPocket(false);
        details.setCarryoverDeductiblePeriod(period.getDefaultCarryoverPeriod());
        if (!details.store())
            return false;
        // With nothing to replace the transaction is complete. Otherwise its success also depends
        // on retiring the old policy, so the new policy can't be stored while the old one stays
        // current.
        return m_replacedPolicyID < 0 || retireReplacedPolicy(m_replacedPolicyID);
    });
    // The wizard stays open with its answers in memory, so the user can try Finish again. No other
    // part of the program is told of a change.
    if (!stored)
        return;
    // From here on the rows are stored. The form view choice is remembered only after a successful
    // Finish.
    rememberFormView();
    // Sent after the transaction, so that whoever reloads these tables in response finds the new
    // rows.
    broadcastTableChanged(p.getTableName());
    broadcastTableChanged(period.getTableName());
    broadcastTableChanged(details.getTableName());
    if (TfrmMain* main = TfrmMain::instance())
        if (TfrmHello* hello = main->helloDialog())
            hello->refresh();
    // Lets the events raised by the broadcasts and the refresh run while the wizard still exists.
    // endWizard comes last, with nothing of this object used after it.
    TEventPump::runPending();
    endWizard();
}
