/*
 * Collects the details of one family member, as a series of steps or on a single-page form, and
 * stores them together with the policies that cover the person. Both ways of entry read and write
 * the same person record and the same list of ticked policies, so what is shown comes from there
 * and not from the window. In step mode storeStep() copies an answer into the record, and
 * skipStep() then decides from that record, and from the narrowed list of specific relationships,
 * which later steps apply. finish() writes the person, the policy links and, for a new person, two
 * standing cases in one transaction, and tells the rest of the program only after that has
 * succeeded.
 */
#include "dataentry/wizards/AddFamilyMemberWizard.h"

#include <QCoreApplication>

#include "data/Schema.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/DuplicateChecker.h"
#include "dataentry/wizards/WizardSchemas.h"
#include "dataentry/wizards/WizardTexts.h"
#include "foundation/Date.h"
#include "foundation/EventPump.h"
#include "foundation/IsXxx.h"
#include "schemas/household/CasesSchema.h"
#include "schemas/household/PersonPolicyMatrixSchema.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/household/PolicySchema.h"
#include "schemas/lists/RelationshipDetailsListSchema.h"
#include "shell/Hello.h"
#include "shell/Main.h"

namespace {

// Hands out the program's shared copy of a table, which the caller must not free. Its current row
// is shared as well, so a locate() on it moves the row for everyone else who uses that copy.
TSchema* borrowed(const char* table)
{
    return TCustomControllerManager::instance().getSingletonSchemaByName(QString::fromLatin1(table));
}

// Field 1 (the Description) of the shared copy's row with that Identifier; empty when
// there is none.
QString borrowedDescription(const char* table, int id)
{
    TSchema* schema = borrowed(table);
    // The test for a negative id comes first, so an unanswered choice (-1) gives an empty text
    // without moving the shared copy's current row.
    return id >= 0 && schema->locate(0, id) ? schema->getFieldValue(1) : QString();
}

// Reads a value kept by the main window. Without a main window the result is empty, so texts built
// from it still come out, with gaps where the values would be.
QString setting(const QString& key)
{
    TfrmMain* main = TfrmMain::instance();
    return main ? main->getPermanentValue(key) : QString();
}

}  // namespace

TAddFamilyMemberWizard::TAddFamilyMemberWizard(QObject* parent) : TWizardController(parent)
{
    // Both constructors end in construct(), so the steps and records are the same whichever window
    // is used.
    construct();
}

TAddFamilyMemberWizard::TAddFamilyMemberWizard(std::unique_ptr<IWizardView> view, QObject* parent)
    : TWizardController(std::move(view), parent)
{
    construct();
}

// Defined here, where the schema classes are complete types, because the unique_ptr members need
// that to delete what they hold.
TAddFamilyMemberWizard::~TAddFamilyMemberWizard() = default;

// Creates the records first and describes the steps afterwards. That order matters: the step for
// the specific relationship is given the list object itself, and the telephone steps ask the
// person record for its column lengths.
void TAddFamilyMemberWizard::construct()
{
    setFormViewKey(QStringLiteral("FormView.AddFamilyMember"));
    // This wizard asks about no duplicates; the checker forgets earlier answers all the same.
    TDuplicateChecker::instance()->reset();
    setHelpContext(17);

    m_person = std::make_unique<TPersonSchema>();
    m_person->reset();
    // A new person starts out as the insured, so the relationship step opens with that choice
    // already made.
    m_person->setRelationshipToInsured(kInsured);
    // Restored with no field set after the reset, so the list is not yet tied to one relationship.
    // Storing the relationship step narrows it later.
    m_details = std::make_unique<TRelationshipDetailsListSchema>();
    m_details->reset();
    m_details->restore();
    m_cases = std::make_unique<TCasesSchema>();
    m_cases->reset();

    // The number of the summary step doubles as the step count, so the summary has to remain the
    // last step; one numbered after it would not be counted.
    setStepCount(sSummary);
    setStepCaption(sWelcome, QStringLiteral("Welcome!"));
    setStepType(sWelcome, witNil, true);
    setStepCaption(sName, QStringLiteral("Family Member's Name"));
    setStepType(sName, witName, true);
    setStepChooser(sRelationship, QStringLiteral("Select Relationship to Insured"), borrowed("RelationshipToInsured"));
    setStepType(sRelationship, witChooser, true);
    // This chooser gets the wizard's own list where the others get shared copies, because
    // narrowing changes its rows and must not do so for the rest of the program.
    setStepChooser(sSpecificRelationship, QStringLiteral("Specific Relationship to Insured"), m_details.get());
    setStepType(sSpecificRelationship, witChooser, true);
    setStepCaption(sExplainOther, QStringLiteral("Explain \"Other\" Relationship"));
    setStepType(sExplainOther, witText, false);
    setStepChooser(sGender, QStringLiteral("Select Gender"), borrowed("GenderList"));
    setStepType(sGender, witChooser, true);
    setStepCaption(sBirthdate, QStringLiteral("Enter Date of Birth"));
    setStepType(sBirthdate, witDate, true);
    setStepCaption(sHandicapped, QStringLiteral("Is Handicapped Dependant"));
    setStepType(sHandicapped, witYesNo, true);
    setStepCaption(sSSN, QStringLiteral("Social Security Number"));
    setStepType(sSSN, witText, true);
    setStepChooser(sMaritalStatus, QStringLiteral("Marital Status"), borrowed("MaritalStatusList"));
    setStepType(sMaritalStatus, witChooser, false);
    setStepChooser(sEmploymentStatus, QStringLiteral("Employment Status"), borrowed("EmploymentStatusList"));
    setStepType(sEmploymentStatus, witChooser, false);
    setStepCaption(sEmployer, QStringLiteral("Employer or School Name"));
    setStepType(sEmployer, witText, false);
    setStepCaption(sAddress, QStringLiteral("Address"));
    setStepType(sAddress, witAddress, true);
    setStepCaption(sHomePhone, QStringLiteral("Home Phone"));
    // A telephone number is laid out only when the layout fits its column.
    setStepType(sHomePhone, witTelephone, true, m_person->getFieldLength(TPersonSchema::fHomePhone));
    setStepCaption(sWorkPhone, QStringLiteral("Work Phone"));
    setStepType(sWorkPhone, witTelephone, true, m_person->getFieldLength(TPersonSchema::fWorkPhone));
    // The ticks refer to rows of the shared policy table, the same one in which
    // linkMemberPolicies() looks them up again at Finish.
    setStepChooser(sPolicies, QStringLiteral("Select Policies"), borrowed("Policy"));
    setStepType(sPolicies, witCheckList, true);
    setStepCaption(sSummary, QStringLiteral("All Done!"));
    setStepType(sSummary, witSummary, true);
}

// Prepares the wizard for the insured person. A recorded insured is loaded into the person record
// and edited from there; if none is recorded, entry starts with an empty record marked as insured.
// Passing false changes nothing. It replaces the whole record, so call it before any answers are
// entered.
void TAddFamilyMemberWizard::setIsSelf(bool value)
{
    if (!value)
        return;
    // The reset leaves the relationship as the one field set, and that is what restore() has to
    // find the record by. Values left from before could get in the way of the match.
    m_person->reset();
    m_person->setRelationshipToInsured(kInsured);
    if (m_person->restore())
        return;
    // The record is cleared and marked again after the failed restore, so that nothing of the
    // attempt is carried into the new person.
    m_person->reset();
    m_person->setRelationshipToInsured(kInsured);
}

// Starts the base wizard first and then sets the caption on its window. In step mode the current
// step is filled from the record here; the single-page form takes its values through
// loadFormView() instead.
void TAddFamilyMemberWizard::run()
{
    TWizardController::run();
    wizard()->setWizardCaption(QStringLiteral("Add a Family Member"));
    if (!getFormViewMode())
        doStep(getStepNumber());
}

// --- The specific relationships ---

void TAddFamilyMemberWizard::narrowRelationshipDetails(int relationship)
{
    // With one specific relationship its step is skipped, so its answer is taken here,
    // gender included.
    if (wizardNarrowRelationshipDetails(*m_details, *m_person, relationship))
        wizardTakeGenderFromDetail(*m_details, *m_person);
}

// --- The steps ---

QString TAddFamilyMemberWizard::instructions(int step) const
{
    // A step without a text of its own gets an empty one, which also clears what the window showed
    // for the step before.
    switch (step) {
    case sWelcome:
        return QStringLiteral(
            "This wizard will walk you through the steps necessary to add a family member to your database.");
    case sName: return QStringLiteral("Enter the family member's first and last name here.");
    case sRelationship:
        return QStringLiteral(
            "Select \"Insured\" if you are adding the person who is named as the insured on your policy. Select "
            "\"Spouse\" if you are adding the husband or wife of the insured. Select \"Dependant Child\" if you are "
            "adding a qualified dependant child. ");
    case sSpecificRelationship:
        return QStringLiteral(
            "For the Letters that we write in the Quillory, it is a lot more conversational to use statements like "
            "\"My Wife\", or \"My Daughter\" rather than \"My Spouse\" or \"My Dependant\". As such, please further "
            "identify the relationship you indicated in the previous step.");
    case sExplainOther:
        return QStringLiteral(
            "You selected the \"Other\" relationship type. Please enter a brief description of what this "
            "relationship is. NOTE: what you enter here may appear on claim forms we generate in an appropriately "
            "labelled entry box.");
    case sGender:
        return QStringLiteral(
            "Male or Female. It doesn't make much of a difference in this version of the Quillory, however this "
            "might become more important in future versions.");
    case sBirthdate:
        return QStringLiteral(
            "This actually is significant. For children, eligibility for coverage is determined. For parents in a "
            "two parent household where both have insurance, the one with the birthdate earlier in the year "
            "determines which policy is the primary policy for the children.");
    case sHandicapped:
        return QStringLiteral(
            "Is this person handicapped? This question generally only needs to be answered if this participant is "
            "over the age of eighteen, not a full-time student not a full-time employee and is claiming extended "
            "dependant benefits under federal or state laws providing such protection. A corresponding box on "
            "applicable claims forms will be checked if you respond \"Yes\".");
    case sSSN:
        return QStringLiteral(
            "Please enter the Social Security Number of this person. This information will only be entered on "
            "certain claims forms that require it. You will be advised before it is used.");
    case sMaritalStatus:
        return QStringLiteral("Married or Not? Please select the appropriate status from the list below.");
    case sEmploymentStatus:
        return QStringLiteral(
            "Working, Learning, Retired or what? Select the item from the list that best describes your current "
            "employment/educational situation.");
    case sEmployer:
        return QStringLiteral(
            "Enter the name of your employer, if employed. Otherwise, if a full-time student, enter the name of the "
            "institution.");
    case sAddress:
        // The primary address is read from the settings each time the step is shown, so a change
        // made meanwhile appears the next time. When the settings are empty, the sentence ends in
        // the bare separators.
        return QStringLiteral(
                   "If this family member's mailing address is different than the address you have already entered "
                   "as your primary mailing address, enter that address here. The address you have entered as your "
                   "primary mailing address is ") +
            setting(QStringLiteral("Address")) + QStringLiteral(", ") + setting(QStringLiteral("City")) +
            QStringLiteral(", ") + setting(QStringLiteral("State")) + QStringLiteral("  ") +
            setting(QStringLiteral("PostalCode"));
    case sHomePhone:
        return QStringLiteral("If this person's home phone number is something other than your home phone number, ") +
            setting(QStringLiteral("HomePhone")) + QStringLiteral(", enter ") +
            QStringLiteral("his or her correct telephone number here.");
    case sWorkPhone:
        return QStringLiteral("If this person's work phone number is something other than your work phone number, ") +
            setting(QStringLiteral("WorkPhone")) + QStringLiteral(", enter ") +
            QStringLiteral("his or her correct telephone number here.");
    case sPolicies:
        return QStringLiteral(
            "From the list of healthcare plans you have entered, below, select those that this family member is "
            "covered by. If you haven't entered this person's plan yet, don't worry; when you do, you will be given "
            "this same opportunity when you enter the healthcare plan.");
    case sSummary:
        return QStringLiteral(
            "Please review the information below. If correct. Press \"Finish\" to store this family member to your "
            "database. Otherwise, you may press \"Back\" to make any necessary corrections.");
    default: return QString();
    }
}

// Shows a step: the base class goes first, then the step's control is filled from the record, and
// the instructions are set last. Because the values come from the record, going back to a step
// shows the answer given earlier.
void TAddFamilyMemberWizard::doStep(int step)
{
    TWizardController::doStep(step);
    IWizardView& view = *wizard();
    const TPersonSchema& p = *m_person;
    switch (step) {
    case sWelcome: view.showWelcome(getStepCount()); break;
    case sName:
        view.setNameOptions(3);
        view.setSalutation(p.getSalutation());
        view.setFirstName(p.getFirstName());
        view.setMI(p.getMI());
        view.setLastName(p.getLastName());
        break;
    case sRelationship:
        view.setChooserOptions(2);
        view.setChooserValue(p.getRelationshipToInsured());
        break;
    case sSpecificRelationship:
        view.setChooserOptions(0);
        view.setChooserValue(p.getRelationshipDetailID());
        break;
    case sExplainOther: view.setTextValue(p.getExplainOtherRelationship()); break;
    case sGender:
        view.setChooserOptions(0);
        view.setChooserValue(p.getGender());
        break;
    case sBirthdate: view.setDateValue(p.getBirthdate()); break;
    case sHandicapped: view.setYesNoValue(p.getIsHandicapped()); break;
    case sSSN: view.setTextValue(p.getSSN()); break;
    case sMaritalStatus:
        view.setChooserOptions(0);
        view.setChooserValue(p.getMaritalStatus());
        break;
    case sEmploymentStatus:
        view.setChooserOptions(0);
        view.setChooserValue(p.getEmploymentStatus());
        break;
    case sEmployer: view.setTextValue(p.getEmployerOrSchoolName()); break;
    case sAddress:
        view.setAddressOptions(1);
        // The second address line is passed as empty because the record takes just one;
        // storeStep() accordingly reads back the first line alone.
        view.setAddress(p.getAddress(), QString(), p.getCity(), p.getState(), p.getPostalCode());
        break;
    case sHomePhone: view.setTextValue(p.getHomePhone()); break;
    case sWorkPhone: view.setTextValue(p.getWorkPhone()); break;
    // The ticked policies are not part of the person record. They stay in this list until finish()
    // turns them into links.
    case sPolicies: view.setCheckedItems(m_memberPolicies); break;
    case sSummary: fillSummary(); break;
    default: break;
    }
    view.setInstructions(instructions(step));
}

// Copies the answer of the step being left from the window into the record. Nothing is checked or
// refused here: the result is srGoOn for every step, and whether an answer is sufficient is left
// to isStepAnswered().
int TAddFamilyMemberWizard::storeStep(int step)
{
    IWizardView& view = *wizard();
    TPersonSchema& p = *m_person;
    switch (step) {
    case sName:
        p.setSalutation(view.getSalutation());
        p.setFirstName(view.getFirstName());
        p.setMI(view.getMI());
        p.setLastName(view.getLastName());
        break;
    case sRelationship:
        p.setRelationshipToInsured(view.getChooserValue());
        // Has to happen as soon as the relationship is known, because skipStep() decides about the
        // next steps from the rows that remain. If one row is left, the narrowing also records it
        // as the answer and takes the gender from it.
        narrowRelationshipDetails(p.getRelationshipToInsured());
        break;
    case sSpecificRelationship:
        p.setRelationshipDetailID(view.getChooserValue());
        // The chosen detail must be in the record before this call, which gets nothing but the
        // list and the record to work from.
        wizardTakeGenderFromDetail(*m_details, p);
        break;
    case sExplainOther: p.setExplainOtherRelationship(view.getTextValue()); break;
    case sGender: p.setGender(view.getChooserValue()); break;
    case sBirthdate: p.setBirthdate(view.getDateValue()); break;
    case sHandicapped: p.setIsHandicapped(view.getYesNoValue()); break;
    case sSSN: p.setSSN(view.getTextValue()); break;
    case sMaritalStatus: p.setMaritalStatus(view.getChooserValue()); break;
    case sEmploymentStatus: p.setEmploymentStatus(view.getChooserValue()); break;
    case sEmployer: p.setEmployerOrSchoolName(view.getTextValue()); break;
    case sAddress:
        p.setAddress(view.getAddress1());
        p.setCity(view.getCity());
        p.setState(view.getState());
        p.setPostalCode(view.getPostalCode());
        break;
    case sHomePhone: p.setHomePhone(view.getTextValue()); break;
    case sWorkPhone: p.setWorkPhone(view.getTextValue()); break;
    case sPolicies: m_memberPolicies = view.getCheckedItems(); break;
    default: break;
    }
    return srGoOn;
}

// Leaves out the steps that earlier answers have made pointless. It depends on what storeStep()
// did for the relationship, so it gives the right result only after that step has been stored.
bool TAddFamilyMemberWizard::skipStep(int step)
{
    switch (step) {
    // There is nothing to choose with no row or one row. With one, narrowRelationshipDetails() has
    // already taken the answer; with two or more, the step is shown.
    case sSpecificRelationship: return m_details->getRecordCount() < 2;
    case sExplainOther: return m_person->getRelationshipToInsured() != kOtherRelationship;
    // When the chosen detail settles the gender, storeStep() has already put it into the record
    // and the question would be redundant.
    case sGender: return wizardDetailGivesGender(*m_details, *m_person);
    default: return false;
    }
}

// Judges by the record and not by the window, so a step has to be stored before the result
// reflects what the user just entered. In the choosers' fields -1 stands for no choice.
bool TAddFamilyMemberWizard::isStepAnswered(int step)
{
    const TPersonSchema& p = *m_person;
    // Text made up of blanks alone counts as no answer, as it is trimmed before the test.
    const auto filled = [](const QString& text) { return !trim(text).isEmpty(); };
    switch (step) {
    case sName: return filled(p.getFirstName()) && filled(p.getLastName());
    case sRelationship: return p.getRelationshipToInsured() != -1;
    case sSpecificRelationship: return p.getRelationshipDetailID() != -1;
    case sExplainOther:
        // For any relationship but "Other" no explanation is needed, so the step counts as
        // answered even with an empty text.
        return p.getRelationshipToInsured() != kOtherRelationship || filled(p.getExplainOtherRelationship());
    case sGender: return p.getGender() != -1;
    case sBirthdate: return TDate::isDateSet(p.getBirthdate());
    case sSSN: return filled(p.getSSN());
    case sMaritalStatus: return p.getMaritalStatus() != -1;
    case sEmploymentStatus: return p.getEmploymentStatus() != -1;
    case sEmployer: return filled(p.getEmployerOrSchoolName());
    // The postal code is not asked for here: street, city and state are enough for the address to
    // count as answered.
    case sAddress: return filled(p.getAddress()) && filled(p.getCity()) && filled(p.getState());
    case sHomePhone: return filled(p.getHomePhone());
    case sWorkPhone: return filled(p.getWorkPhone());
    // Reached by the steps with nothing to miss, such as the welcome, the yes/no question and the
    // policies, where ticking none is a valid answer.
    default: return true;
    }
}

// Builds the review page from the record. Answers that were not given leave out their line, while
// the name and the handicapped line appear in every case. In each line a tab separates the label
// from the value.
void TAddFamilyMemberWizard::fillSummary()
{
    IWizardView& view = *wizard();
    const TPersonSchema& p = *m_person;
    // The page may be shown several times as the user goes back and forth; without clearing, the
    // lines would pile up.
    view.clearSummary();
    view.addSummaryLine(QStringLiteral("Name: \t") + p.getFirstName() + QStringLiteral(" ") + p.getLastName());
    const QString relationship = borrowedDescription("RelationshipToInsured", p.getRelationshipToInsured());
    if (!relationship.isEmpty())
        view.addSummaryLine(QStringLiteral("Relationship: \t") + relationship);
    // locate() does two jobs here: it confirms that the detail is in the list, and it moves the
    // list to that row, from which getDescription() then reads.
    if (p.getRelationshipDetailID() >= 0 &&
        m_details->locate(TRelationshipDetailsListSchema::fIdentifier, p.getRelationshipDetailID()))
        view.addSummaryLine(QStringLiteral("Specific Relationship: \t") + m_details->getDescription());
    if (!p.getExplainOtherRelationship().isEmpty())
        view.addSummaryLine(QStringLiteral("Explain \"Other\" Rel'n: \t") + p.getExplainOtherRelationship());
    const QString gender = borrowedDescription("GenderList", p.getGender());
    if (!gender.isEmpty())
        view.addSummaryLine(QStringLiteral("Gender: \t") + gender);
    if (TDate::isDateSet(p.getBirthdate()))
        view.addSummaryLine(QStringLiteral("Birthdate: \t") + TDate(p.getBirthdate()).asDateString(1));
    // Shown for both answers, since "NO" is an answer too and not a missing value.
    view.addSummaryLine(p.getIsHandicapped() ? QStringLiteral("Handicapped Dependant? \tYES")
                                             : QStringLiteral("Handicapped Dependant? \tNO"));
    if (!p.getSSN().isEmpty())
        view.addSummaryLine(QStringLiteral("Social Security Nr.: \t") + p.getSSN());
    const QString marital = borrowedDescription("MaritalStatusList", p.getMaritalStatus());
    if (!marital.isEmpty())
        view.addSummaryLine(QStringLiteral("Marital Status: \t") + marital);
    const QString employment = borrowedDescription("EmploymentStatusList", p.getEmploymentStatus());
    if (!employment.isEmpty())
        view.addSummaryLine(QStringLiteral("Employment Status: \t") + employment);
    if (!p.getEmployerOrSchoolName().isEmpty())
        view.addSummaryLine(QStringLiteral("Employer or School: \t") + p.getEmployerOrSchoolName());
    if (!p.getAddress().isEmpty()) {
        view.addSummaryLine(QStringLiteral("Mailing Address: \t") + p.getAddress());
        // Starts with a tab and no label, so city, state and postal code stand under the street.
        // They are listed only when there is a street.
        view.addSummaryLine(QStringLiteral("\t") + p.getCity() + QStringLiteral(", ") + p.getState() +
                            QStringLiteral("  ") + p.getPostalCode());
    }
    if (!p.getHomePhone().isEmpty())
        view.addSummaryLine(QStringLiteral("Home Phone: \t") + p.getHomePhone());
    if (!p.getWorkPhone().isEmpty())
        view.addSummaryLine(QStringLiteral("Work Phone: \t") + p.getWorkPhone());
}

// --- The single-page form: the same values as the steps, without narrowing ---

void TAddFamilyMemberWizard::loadFormView()
{
    // The fields filled here are the ones storeFormView() reads back. Keep the two in step: a
    // field missing here would be overwritten there with whatever its untouched control holds.
    const TPersonSchema& p = *m_person;
    setFormSalutation(sName, p.getSalutation());
    setFormFirstName(sName, p.getFirstName());
    setFormMI(sName, p.getMI());
    setFormLastName(sName, p.getLastName());
    setFormChooserValue(sRelationship, p.getRelationshipToInsured());
    setFormChooserValue(sSpecificRelationship, p.getRelationshipDetailID());
    setFormTextValue(sExplainOther, p.getExplainOtherRelationship());
    setFormChooserValue(sGender, p.getGender());
    setFormDateValue(sBirthdate, p.getBirthdate());
    setFormYesNoValue(sHandicapped, p.getIsHandicapped());
    setFormTextValue(sSSN, p.getSSN());
    setFormChooserValue(sMaritalStatus, p.getMaritalStatus());
    setFormChooserValue(sEmploymentStatus, p.getEmploymentStatus());
    setFormTextValue(sEmployer, p.getEmployerOrSchoolName());
    setFormAddress1(sAddress, p.getAddress());
    setFormCity(sAddress, p.getCity());
    setFormState(sAddress, p.getState());
    setFormPostalCode(sAddress, p.getPostalCode());
    setFormTextValue(sHomePhone, p.getHomePhone());
    setFormTextValue(sWorkPhone, p.getWorkPhone());
    setFormCheckedItems(sPolicies, m_memberPolicies);
}

// Takes over the whole form at once, replacing every field it covers. Steps that skipStep() would
// leave out are included, so the explanation is stored whatever the relationship, and the gender
// is the one chosen on the form, not one derived from the specific relationship.
void TAddFamilyMemberWizard::storeFormView()
{
    TPersonSchema& p = *m_person;
    p.setSalutation(getFormSalutation(sName));
    p.setFirstName(getFormFirstName(sName));
    p.setMI(getFormMI(sName));
    p.setLastName(getFormLastName(sName));
    p.setRelationshipToInsured(getFormChooserValue(sRelationship));
    p.setRelationshipDetailID(getFormChooserValue(sSpecificRelationship));
    p.setExplainOtherRelationship(getFormTextValue(sExplainOther));
    p.setGender(getFormChooserValue(sGender));
    p.setBirthdate(getFormDateValue(sBirthdate));
    p.setIsHandicapped(getFormYesNoValue(sHandicapped));
    p.setSSN(getFormTextValue(sSSN));
    p.setMaritalStatus(getFormChooserValue(sMaritalStatus));
    p.setEmploymentStatus(getFormChooserValue(sEmploymentStatus));
    p.setEmployerOrSchoolName(getFormTextValue(sEmployer));
    p.setAddress(getFormAddress1(sAddress));
    p.setCity(getFormCity(sAddress));
    p.setState(getFormState(sAddress));
    p.setPostalCode(getFormPostalCode(sAddress));
    // The form's text is laid out here to suit the column's length. In step mode that length was
    // given to setStepType() when the telephone steps were set up.
    p.setHomePhone(wizardTelephoneFor(getFormTextValue(sHomePhone), p.getFieldLength(TPersonSchema::fHomePhone)));
    p.setWorkPhone(wizardTelephoneFor(getFormTextValue(sWorkPhone), p.getFieldLength(TPersonSchema::fWorkPhone)));
    m_memberPolicies = getFormCheckedItems(sPolicies);
}

// --- Finish ---

bool TAddFamilyMemberWizard::linkMemberPolicies(int memberID, const QList<int>& policies)
{
    // The shared copy comes as the base type, and the policy dates need the real one. If the cast
    // gives null, each policy is passed over below and the method still reports success.
    auto* recorded = dynamic_cast<TPolicySchema*>(borrowed("Policy"));
    TPersonPolicyMatrixSchema links;
    // This only adds links; it removes none. For example, with policies 3 and 5 ticked and a link
    // to 3 already recorded, 3 is passed over and one new link, to 5, is stored. An empty list
    // stores nothing and succeeds.
    for (const int policyID : policies) {
        // A policy that is not in the shared table is skipped and does not make Finish fail. The
        // successful locate() also leaves the table on the row whose dates are read further down.
        if (!recorded || !recorded->locate(TPolicySchema::fIdentifier, policyID))
            continue;
        // A link that exists already stays the only one.
        links.reset();
        // Person and policy together are the search values for restore(). The reset before them
        // matters because the same object serves all passes and still holds the previous link,
        // dates included.
        links.setPersonID(memberID);
        links.setPolicyID(policyID);
        if (links.restore())
            continue;
        // Begins again with an empty record after the search, so that the link is stored as a new
        // one with both keys set anew.
        links.reset();
        links.setPersonID(memberID);
        links.setPolicyID(policyID);
        // The link takes over the policy's own start and end dates, so the member is covered for
        // the policy's whole period.
        links.setFirstDate(recorded->getPolicyStartDate());
        links.setLastDate(recorded->getPolicyEndDate());
        // One failure ends the loop, and finish() passes it on so that the whole transaction
        // fails.
        if (!links.store())
            return false;
    }
    return true;
}

// Opens two cases for a new person, one for checkups and one for minor illnesses. The person must
// have been stored before, because the cases refer to its identifier. For the first name "Ann" the
// descriptions are "Ann's Well Patient Checkups" and "Ann's One-Time Illnesses".
bool TAddFamilyMemberWizard::storeStandingCases()
{
    const QString firstName = m_person->getFirstName();
    const struct {
        QString description;
        QString remarks;
    } cases[] = {
        {firstName + QStringLiteral("'s Well Patient Checkups"),
         QStringLiteral("This Case is reserved for routine well-patient medical examinations for ") + firstName +
             QStringLiteral(".")},
        {firstName + QStringLiteral("'s One-Time Illnesses"),
         QStringLiteral("This Case is reserved for occasional illnesses for ") + firstName +
             QStringLiteral(" that require minimal medical intervention.")},
    };
    for (const auto& standing : cases) {
        // Both cases go through the same record object; without the reset the second pass would
        // work on the case just stored instead of a new one.
        m_cases->reset();
        m_cases->setPersonID(m_person->getIdentifier());
        m_cases->setStartDate(TDate::today());
        m_cases->setIsOpen(true);
        // The first name makes the length of the description vary, so it is fitted to its column
        // before it is stored.
        m_cases->setDescription(m_cases->fitToField(TCasesSchema::fDescription, standing.description));
        m_cases->setRemarks(standing.remarks);
        if (!m_cases->store())
            return false;
    }
    return true;
}

// Stores everything and closes the wizard. The order is fixed: compose the description, write all
// records in one transaction, and only then notify others and end.
void TAddFamilyMemberWizard::finish()
{
    TPersonSchema& p = *m_person;
    // Asked before store(), since a record that has been stored need not count as new any more.
    // The answer is needed twice later, for the standing cases and for their notification.
    const bool wasNew = p.isNew();
    // The description is derived from the name at each Finish, so it follows a corrected name.
    // Last name "Smith", first name "Ann" and initial "B" give "Smith, Ann B", fitted to the
    // column.
    p.setDescription(
        p.fitToField(TPersonSchema::fDescription,
                     p.getLastName() + QStringLiteral(", ") + p.getFirstName() + QStringLiteral(" ") + p.getMI()));
    // The person goes first because the links and cases need its identifier. Any part that fails
    // returns false, so the transaction as a whole fails and no person is left without the links
    // or cases that belong to it.
    const bool stored = storeInTransaction([&] {
        if (!p.store())
            return false;
        if (!linkMemberPolicies(p.getIdentifier(), m_memberPolicies))
            return false;
        // A person who was already recorded succeeds here without further work; otherwise each
        // later edit would add another pair of standing cases.
        return !wasNew || storeStandingCases();
    });
    // After a failure the wizard is not ended and nothing is announced. The answers are still in
    // the record, so the user can try again.
    if (!stored)
        return;
    rememberFormView();
    // Announced after the transaction, so that whoever reloads the table finds the stored row.
    broadcastTableChanged(p.getTableName());
    // Cases were written for a new person only, so other listeners are spared a needless reload.
    if (wasNew)
        broadcastTableChanged(m_cases->getTableName());
    // Both the main window and its hello dialog may be absent, so each is tested before the dialog
    // is refreshed.
    if (TfrmMain* main = TfrmMain::instance())
        if (TfrmHello* hello = main->helloDialog())
            hello->refresh();
    // Lets waiting events, such as repaints after the refresh, be handled before the wizard ends.
    // Ending it stays the last action, with no member used afterwards.
    TEventPump::runPending();
    endWizard();
}
