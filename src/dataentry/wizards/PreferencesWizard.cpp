/*
 * Collects the program's preferences step by step or on a single-page form and, when no one but
 * the reserved person is recorded yet, the first person's own data. Until finish the input stays
 * in memory: settings as named answers, personal fields in m_person, the login choice in
 * m_automaticLogin. A hidden preferences window supplies the settings at construction; doStep and
 * loadFormView put values on screen, storeStep and storeFormView take them back. finish passes the
 * settings back through that window and stores them together with the person in one transaction.
 */
#include "dataentry/wizards/PreferencesWizard.h"

#include <QCoreApplication>

#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/WizardSchemas.h"
#include "foundation/Date.h"
#include "foundation/EventPump.h"
#include "foundation/IsXxx.h"
#include "foundation/Toolbox.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/lists/RelationshipDetailsListSchema.h"
#include "shell/Hello.h"
#include "shell/Main.h"
#include "shell/Preferences.h"
#include "shell/SettingsGateway.h"

namespace {

using W = TPreferencesWizard;

// The page kind of each step has to agree with the view calls that doStep and storeStep make for
// it: a witChooser step is read with getChooserValue, a witDate step with getDateValue, a witYesNo
// step with getYesNoValue. Changing a kind here therefore means changing the step's handling as
// well.
const TWizardStep kSteps[] = {
    {W::sWelcome, "Welcome!", witNil, false, 0,
     "This wizard will walk you through the steps necessary to establish your preferences "
     "for the basic appearance and behavior of the Quillory. Many of the steps after the "
     "first few might not make sense to you until you become better acquainted with this "
     "program. Because of this, once you start to encounter questions that you don't feel "
     "comfortable answering, simply advance to the end, save your answers, and return to "
     "this Wizard at another time. NOTHING YOU ENTER WILL EVER BE TRANSMITTED NOR STORED "
     "ELSEWHERE WITHOUT YOUR ADVANCE KNOWLEDGE AND PERMISSION."},
    {W::sName, "Your Name", witName, false, 0, "Please enter your first and last name here."},
    {W::sAddress, "Your Address", witAddress, false, 0, "Please enter your mailing address here."},
    {W::sHomePhone, "Home Telephone", witTelephone, true, 0,
     "Enter your home or evening/weekend telephone number here."},
    {W::sWorkPhone, "Work Telephone", witTelephone, true, 0, "Enter your daytime or work telephone number here."},
    {W::sMobilePhone, "Mobile Telephone", witTelephone, true, 0, "Enter your mobile telephone number here."},
    {W::sEMail, "EMail Address", witText, true, 0, "Enter your daytime EMail address here."},
    {W::sRelationship, "Select Relationship to Insured", witChooser, true, 0,
     "Select \"Insured\" if you are adding the person who is named as the insured on your "
     "policy. Select \"Spouse\" if you are adding the husband or wife of the insured. Select "
     "\"Dependant Child\" if you are adding a qualified dependant child. "},
    {W::sSpecificRelationship, "Specific Relationship to Insured", witChooser, true, 0,
     "For the Letters that we write in the Quillory, it is a lot more conversational to use "
     "statements like \"My Wife\", or \"My Daughter\" rather than \"My Spouse\" or \"My Dependant\"."
     " As such, please further identify the relationship you indicated in the previous step."},
    {W::sGender, "Select Gender", witChooser, true, 0,
     "Male or Female. It doesn't make much of a difference in this version of the Quillory, "
     "however this might become more important in future versions."},
    {W::sBirthdate, "Enter Date of Birth", witDate, true, 0,
     "This actually is significant. For children, eligibility for coverage is determined. "
     "For parents in a two parent household where both have insurance, the one with the "
     "birthdate earlier in the year determines which policy is the primary policy for the "
     "children."},
    {W::sMaritalStatus, "Marital Status", witChooser, false, 0,
     "Married or Not? Please select the appropriate status from the list below."},
    {W::sEmploymentStatus, "Employment Status", witChooser, false, 0,
     "Working, Learning, Retired or what? Select the item from the list that best describes "
     "your current employment/educational situation."},
    {W::sEmployer, "Employer or School Name", witText, false, 0,
     "Enter the name of your employer, if employed. Otherwise, if a full-time student, enter"
     " the name of the institution."},
    {W::sSSN, "Social Security Number", witText, true, 0,
     "Enter the participant's Social Security Number. This is only reported on those forms "
     "that require it. You will always be notified before it is used. If you do not wish to "
     "enter it, you may skip it."},
    {W::sAutomaticLogin, "Automatic Login", witYesNo, false, 0,
     "Do you want the Quillory to automatically log you into the application? If you are the"
     " only person who uses this computer, and you have no concerns about security, you can "
     "answer this question \"Yes\", otherwise if security or confidentiality is a concern, "
     "answer \"No\". If you answer \"No\", you will be challenged with a Username/Password "
     "dialog each time you start the program."},
    {W::sShowExpectedBenefits, "Show Expected Benefits", witYesNo, false, 0,
     "After you enter a medical bill, would you like to see the information panel that shows"
     " your estimated benefits and patient responsibile items?"},
    {W::sMatchAfterBill, "Match to EOB After Entering Medical Bill", witYesNo, false, 0,
     "After you enter a medical bill, would you like to try to match that bill to an "
     "existing Explanation of Benefits? Normally, you would answer \"Yes\" to this, unless you"
     " are certain that your Explanations of Benefits consistently arrive at your home after"
     " your medical bills."},
    {W::sMatchAfterEOB, "Match to Bill After Entering EOB", witYesNo, false, 0,
     "After you enter an Explanation of Benefits, would you like to try to match that EOB to"
     " an existing Medical Bill? Normally, you would answer \"Yes\" to this, unless you are "
     "certain that your Medical Bills consistently arrive at your home after your "
     "Explanations of Benefits."},
    {W::sShowReportsInBrowser, "Show Reports in Web Browser", witYesNo, false, 0,
     "The advantage of displaying reports in your Web Browser is that you can take advantage"
     " of all of your browser's features. The advantage of displaying in an application "
     "window is that special data-links that accompany reported information will take you to"
     " that particular record in your Quillory database."},
    {W::sShowHelloDialog, "Show Welcome Center", witYesNo, false, 0,
     "When the program starts, do you want to see the Welcome Center screen? This is the "
     "screen with the title \"Welcome to the Quillory!\" and has the most common activities "
     "listed below it for you to select from."},
    {W::sDefaultState, "State", witText, false, 0,
     "Enter the two-character abbreviation for the State that most or all of the addresses "
     "that you use in the Quillory use. This will simplify future entry of addresses by "
     "filling this in for you."},
    {W::sHeadingsTypeface, "Large Display Text", witTypeface, false, 0,
     "Select the typeface that should be used for headings and titles in the program. This "
     "applies to display and input features, not reporting nor letter-writing displays."},
    {W::sNormalTypeface, "Normal Display Text", witTypeface, false, 0,
     "Select the typeface that should be used for normal and descriptive text in the "
     "program. This applies to display and input features, not reporting nor letter-writing "
     "displays."},
    {W::sSmallTypeface, "Small Display Text", witTypeface, false, 0,
     "Select the typeface that should be used for \"small\" text that is occasionally in the "
     "program. This applies to display and input features, not reporting nor letter-writing "
     "displays. Although this small size is used infrequently, only when space is at a "
     "premium, care should be taken when selecting this typeface. We strongly recommend that"
     " you leave this selection at its default setting unless you have a specific reason for"
     " changing it."},
    {W::sSummary, "All Done!", witSummary, false, 0,
     "Please review the information below. If correct. Press \"Finish\" to store the "
     "preferences to your database. Otherwise, you may press \"Back\" to make any necessary "
     "corrections."}};

// How a setting is kept while the wizard holds it.
enum class TKind { text, phone, flag, typeface };

// The settings that one step asks for alone.
struct TSettingStep {
    // The step is also the number under which the single-page form addresses the same field.
    W::Step step;
    // The key has to appear in kKeys too, because loadAnswers and putAnswers go by that list. A
    // key found here alone would be asked for but neither read from the preferences window nor
    // written to it.
    const char* key;
    // The kind selects the view call in both directions and decides what counts as answered.
    TKind kind;
};

// A step listed here is handled by its kind alone, so a further setting of these kinds needs a row
// here and no case in the switches. Name and address are absent because each asks for several
// settings at once, the personal steps because their values live in m_person, and the automatic
// login because it goes through TSettingsGateway.
const TSettingStep kSettingSteps[] = {
    {W::sHomePhone, "HomePhone", TKind::phone},
    {W::sWorkPhone, "WorkPhone", TKind::phone},
    {W::sMobilePhone, "CellPhone", TKind::phone},
    {W::sEMail, "EMail", TKind::text},
    {W::sShowExpectedBenefits, "ShowExpectedBenefits", TKind::flag},
    {W::sMatchAfterBill, "MatchAfterBill", TKind::flag},
    {W::sMatchAfterEOB, "MatchAfterEOB", TKind::flag},
    {W::sShowReportsInBrowser, "ShowReportsInBrowser", TKind::flag},
    {W::sShowHelloDialog, "ShowHelloDialog", TKind::flag},
    {W::sDefaultState, "DefaultState", TKind::text},
    {W::sHeadingsTypeface, "DisplayHeadingsTypeface.Name", TKind::typeface},
    {W::sNormalTypeface, "DisplayNormalTypeface.Name", TKind::typeface},
    {W::sSmallTypeface, "DisplaySmallTypeface.Name", TKind::typeface},
};

// Every setting the wizard reads and writes, in the order they are written.
const char* const kKeys[] = {"Salutation",
                             "FirstName",
                             "LastName",
                             "Address",
                             "City",
                             "State",
                             "PostalCode",
                             "HomePhone",
                             "WorkPhone",
                             "CellPhone",
                             "EMail",
                             "ShowExpectedBenefits",
                             "MatchAfterBill",
                             "MatchAfterEOB",
                             "ShowReportsInBrowser",
                             "ShowHelloDialog",
                             "DefaultState",
                             "DisplayHeadingsTypeface.Name",
                             "DisplayNormalTypeface.Name",
                             "DisplaySmallTypeface.Name"};

// Null means that the step is not a single setting; doStep, storeStep and isStepAnswered then go
// on to their own switch.
const TSettingStep* settingStep(int step)
{
    for (const TSettingStep& row : kSettingSteps)
        if (row.step == step)
            return &row;
    return nullptr;
}

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// This is the one spelling of a flag among the answers. The flag method compares with YES exactly,
// so a flag has to be written through setFlag to be read back correctly.
QString yesNo(bool value)
{
    return value ? QStringLiteral("YES") : QStringLiteral("NO");
}

// The lists obtained here serve the choosers and the summary and are not deleted by the wizard.
TSchema* borrowed(const char* table)
{
    return TCustomControllerManager::instance().getSingletonSchemaByName(QString::fromLatin1(table));
}

// Blanks alone are no answer: a name of three spaces is trimmed to nothing and counts as missing.
bool filled(const QString& text)
{
    return !trim(text).isEmpty();
}

}  // namespace

TPreferencesWizard::TPreferencesWizard(QObject* parent) : TWizardController(parent)
{
    construct();
}

// Takes over a view made by the caller; ownership passes to the base class. The rest of the setup
// is the same as in the other constructor.
TPreferencesWizard::TPreferencesWizard(std::unique_ptr<IWizardView> view, QObject* parent)
    : TWizardController(std::move(view), parent)
{
    construct();
}

TPreferencesWizard::~TPreferencesWizard()
{
    // The main window owns the hidden window too; whichever goes first takes it along.
    delete m_prefs.data();
}

// Decides once, for the whole life of the wizard, whether a first person is to be recorded.
// skipStep, isStepAnswered, fillSummary and finish all rely on that one decision, so a person
// added by other means while the wizard is open does not change its course.
void TPreferencesWizard::construct()
{
    setFormViewKey(QStringLiteral("FormView.Preferences"));
    // The reserved Person 1 is no family member.
    m_firstPerson = TLiteQuery::singleLong(QStringLiteral("SELECT COUNT(*) FROM Person WHERE Identifier <> 1")) <= 0;
    // The person begins blank and exists in memory only; finish is the one place that stores it,
    // and then only for a first person.
    m_person = std::make_unique<TPersonSchema>();
    m_person->reset();
    // The specific relationships get a schema of the wizard's own instead of a borrowed one,
    // because storeStep narrows the list to the chosen relationship. Doing that to a shared schema
    // would change it for its other users.
    m_details = std::make_unique<TRelationshipDetailsListSchema>();
    m_details->reset();
    m_details->restore();

    setSteps(kSteps);
    setStepChooser(sRelationship, borrowed("RelationshipToInsured"));
    // The chooser is given the address of this object. Later code therefore narrows and reloads it
    // in place and does not replace it.
    setStepChooser(sSpecificRelationship, m_details.get());
    setStepChooser(sGender, borrowed("GenderList"));
    setStepChooser(sMaritalStatus, borrowed("MaritalStatusList"));
    setStepChooser(sEmploymentStatus, borrowed("EmploymentStatusList"));
    setStepYesNoCaptions(sAutomaticLogin, QStringLiteral("Yes (Recommended)"), QStringLiteral("No"));
    setStepYesNoCaptions(sShowReportsInBrowser, QStringLiteral("Show Reports in your Browser"),
                         QStringLiteral("Show Reports in a Window"));

    // The main window becomes the parent. The preferences have to be loaded into the controls
    // before loadAnswers, which reads them from there.
    m_prefs = new TfrmPreferences(TfrmMain::instance());
    try {
        m_prefs->loadPreferences();
        loadAnswers();
    } catch (...) {
        // The wizard is not made, so its destructor does not release the window.
        delete m_prefs.data();
        throw;
    }
}

// Requires that the hidden window still exists, since the pointer is dereferenced without a check.
TfrmPreferences& TPreferencesWizard::preferences() const
{
    return *m_prefs;
}

// Copies the window's control values into the answers and then brings two sorts of them into a
// fixed form, on which the later reading depends.
void TPreferencesWizard::loadAnswers()
{
    for (const char* name : kKeys) {
        const QString value = m_prefs->getControlValue(key(name));
        setAnswer(key(name), value);
    }
    // The salutation is kept as the text of a whole number, because doStep, loadFormView and
    // finish turn it back with toInt.
    setAnswer(QStringLiteral("Salutation"), QString::number(TToolbox::toInteger(answer(QStringLiteral("Salutation")))));
    // Flags are rewritten as YES or NO whatever form the control returned. Without this pass a
    // value that toBoolean accepts but that is spelled otherwise would read as false in flag.
    for (const TSettingStep& row : kSettingSteps)
        if (row.kind == TKind::flag)
            setFlag(key(row.key), TToolbox::toBoolean(answer(key(row.key))));
    // The login choice is not among kKeys, so it is read separately here and written separately in
    // finish.
    m_automaticLogin = TSettingsGateway::getAutomaticLogin();
}

// Anything other than the exact text YES is false, an empty answer included.
bool TPreferencesWizard::flag(const QString& name) const
{
    return answer(name) == QLatin1String("YES");
}

void TPreferencesWizard::setFlag(const QString& name, bool value)
{
    setAnswer(name, yesNo(value));
}

// The caption is set after the base class has started the wizard. Outside the form view the
// current step is then filled through doStep; in the form view that call is left out.
void TPreferencesWizard::run()
{
    TWizardController::run();
    wizard()->setWizardCaption(QStringLiteral("Select your Preferences"));
    if (!getFormViewMode())
        doStep(getStepNumber());
}

// --- The specific relationships ---

void TPreferencesWizard::takeDefaultState()
{
    // Fills a gap and does not overwrite: with the address in OH and no default state the answer
    // becomes OH, while an existing PA stays. As the address step comes before the default state
    // step, the user finds the value there and can still change it.
    if (answer(QStringLiteral("DefaultState")).isEmpty())
        setAnswer(QStringLiteral("DefaultState"), answer(QStringLiteral("State")));
}

// --- The steps ---

void TPreferencesWizard::doStep(int step)
{
    // The base class handles the step first, and the stored values go into its page afterwards.
    TWizardController::doStep(step);
    IWizardView& view = *wizard();
    const TPersonSchema& p = *m_person;
    // Steps with a single setting are finished here; the switch below deals with the remaining
    // ones.
    if (const TSettingStep* setting = settingStep(step)) {
        const QString value = answer(key(setting->key));
        switch (setting->kind) {
        case TKind::text:
        case TKind::phone: view.setTextValue(value); break;
        case TKind::flag: view.setYesNoValue(flag(key(setting->key))); break;
        case TKind::typeface: view.setTypefaceValue(value); break;
        }
        return;
    }
    switch (step) {
    // The welcome page is told the number of steps.
    case sWelcome: view.showWelcome(getStepCount()); break;
    case sName:
        view.setNameOptions(1);
        view.setSalutation(answer(QStringLiteral("Salutation")).toInt());
        view.setFirstName(answer(QStringLiteral("FirstName")));
        view.setLastName(answer(QStringLiteral("LastName")));
        break;
    case sAddress:
        view.setAddressOptions(1);
        view.setAddress(answer(QStringLiteral("Address")), QString(), answer(QStringLiteral("City")),
                        answer(QStringLiteral("State")), answer(QStringLiteral("PostalCode")));
        break;
    case sRelationship:
        view.setChooserOptions(2);
        view.setChooserValue(p.getRelationshipToInsured());
        // A relationship not yet chosen is -1, the value isStepAnswered tests for.
        break;
    case sSpecificRelationship:
        view.setChooserOptions(0);
        // The list behind this chooser is the one that storeStep narrowed when the relationship
        // step was left.
        view.setChooserValue(p.getRelationshipDetailID());
        break;
    case sGender:
        view.setChooserOptions(0);
        view.setChooserValue(p.getGender());
        break;
    case sBirthdate: view.setDateValue(p.getBirthdate()); break;
    case sMaritalStatus:
        view.setChooserOptions(0);
        view.setChooserValue(p.getMaritalStatus());
        break;
    case sEmploymentStatus:
        view.setChooserOptions(0);
        view.setChooserValue(p.getEmploymentStatus());
        break;
    case sEmployer: view.setTextValue(p.getEmployerOrSchoolName()); break;
    case sSSN: view.setTextValue(p.getSSN()); break;
    case sAutomaticLogin: view.setYesNoValue(m_automaticLogin); break;
    // The summary is built anew each time the step is shown, so a correction made after going back
    // appears in it.
    case sSummary: fillSummary(); break;
    default: break;
    }
}

// The reverse of doStep: takes the page's values into memory and writes nothing to the database.
// It returns srGoOn in every case, so no input is turned down here; whether a step is complete is
// told by isStepAnswered.
int TPreferencesWizard::storeStep(int step)
{
    IWizardView& view = *wizard();
    TPersonSchema& p = *m_person;
    if (const TSettingStep* setting = settingStep(step)) {
        const QString name = key(setting->key);
        switch (setting->kind) {
        case TKind::text: setAnswer(name, view.getTextValue()); break;
        // Back stores without the check that lays the number out, so it is laid out here.
        case TKind::phone: setAnswer(name, formatTelephone(view.getTextValue())); break;
        case TKind::flag: setFlag(name, view.getYesNoValue()); break;
        case TKind::typeface:
            // A typeface that this computer lacks is not listed: the stored name stays.
            if (const QString chosen = view.getTypefaceValue(); !chosen.isEmpty())
                setAnswer(name, chosen);
            break;
        }
        return srGoOn;
    }
    switch (step) {
    case sName:
        setAnswer(QStringLiteral("Salutation"), QString::number(view.getSalutation()));
        setAnswer(QStringLiteral("FirstName"), view.getFirstName());
        setAnswer(QStringLiteral("LastName"), view.getLastName());
        break;
    case sAddress:
        setAnswer(QStringLiteral("Address"), view.getAddress1());
        setAnswer(QStringLiteral("City"), view.getCity());
        setAnswer(QStringLiteral("State"), view.getState());
        setAnswer(QStringLiteral("PostalCode"), view.getPostalCode());
        // This has to follow the storing of State above, since that answer is what it copies.
        takeDefaultState();
        break;
    case sRelationship:
        // The new relationship is set on the person before the list is narrowed, because the
        // narrowing receives both the person and the relationship. The following step then offers
        // the reduced list.
        p.setRelationshipToInsured(view.getChooserValue());
        wizardNarrowRelationshipDetails(*m_details, p, p.getRelationshipToInsured());
        break;
    case sSpecificRelationship:
        // The detail has to be on the person before the gender is derived from it. The gender step
        // comes later, so a choice made there replaces the derived one.
        p.setRelationshipDetailID(view.getChooserValue());
        wizardTakeGenderFromDetail(*m_details, p);
        break;
    case sGender: p.setGender(view.getChooserValue()); break;
    case sBirthdate: p.setBirthdate(view.getDateValue()); break;
    case sMaritalStatus: p.setMaritalStatus(view.getChooserValue()); break;
    case sEmploymentStatus: p.setEmploymentStatus(view.getChooserValue()); break;
    case sEmployer: p.setEmployerOrSchoolName(view.getTextValue()); break;
    case sSSN: p.setSSN(view.getTextValue()); break;
    // Kept in the member until finish; leaving the wizard earlier does not change the login
    // setting.
    case sAutomaticLogin: m_automaticLogin = view.getYesNoValue(); break;
    default: break;
    }
    return srGoOn;
}

// Once someone is recorded, the personal steps drop out and the wizard goes from the email address
// straight to the automatic login. The test is a range over the Step values, so a new personal
// step has to be numbered between sRelationship and sSSN, and a step of another sort must not be.
bool TPreferencesWizard::skipStep(int step)
{
    return step >= sRelationship && step <= sSSN && !m_firstPerson;
}

// Judges the values held in memory and not the page on screen, so storeStep has to have run for
// the current input to count.
bool TPreferencesWizard::isStepAnswered(int step)
{
    const TPersonSchema& p = *m_person;
    // A flag is always YES or NO and so needs no test; a text, telephone number or typeface needs
    // more than blanks.
    if (const TSettingStep* setting = settingStep(step))
        return setting->kind == TKind::flag || filled(answer(key(setting->key)));
    switch (step) {
    case sName: return filled(answer(QStringLiteral("FirstName"))) && filled(answer(QStringLiteral("LastName")));
    case sAddress:
        // The postal code is not required.
        return filled(answer(QStringLiteral("Address"))) && filled(answer(QStringLiteral("City"))) &&
            filled(answer(QStringLiteral("State")));
    // Without a first person to record, this step and the next three count as answered although
    // the blank person holds no values. For the choosers -1 stands for nothing chosen.
    case sRelationship: return !m_firstPerson || p.getRelationshipToInsured() != -1;
    case sSpecificRelationship: return !m_firstPerson || p.getRelationshipDetailID() != -1;
    case sGender: return !m_firstPerson || p.getGender() != -1;
    case sBirthdate: return !m_firstPerson || TDate::isDateSet(p.getBirthdate());
    case sMaritalStatus: return p.getMaritalStatus() != -1;
    case sEmploymentStatus: return p.getEmploymentStatus() != -1;
    case sEmployer: return filled(p.getEmployerOrSchoolName());
    case sSSN: return filled(p.getSSN());
    // The welcome, automatic login and summary steps have nothing that could be missing.
    default: return true;
    }
}

// Works from the answers and m_person, the same values that finish will store. The old lines are
// cleared first, since the step may be shown several times.
void TPreferencesWizard::fillSummary()
{
    IWizardView& view = *wizard();
    const TPersonSchema& p = *m_person;
    const auto value = [this](const char* name) { return answer(key(name)); };
    // Turns the stored YES into the Yes shown to the user; any other text shows as No.
    const auto yes = [this](const char* name) {
        return answer(key(name)) == QLatin1String("YES") ? QStringLiteral("Yes") : QStringLiteral("No");
    };
    view.clearSummary();
    addSummary(QStringLiteral("Your Name"), value("FirstName") + QStringLiteral(" ") + value("LastName"));
    addSummary(QStringLiteral("Address"), value("Address"));
    // The second address line has no caption, and its leading tab stands in for one. City Dayton,
    // state OH and postal code 45402 give a tab followed by "Dayton, OH  45402".
    view.addSummaryLine(QStringLiteral("\t") + value("City") + QStringLiteral(", ") + value("State") +
                        QStringLiteral("  ") + value("PostalCode"));
    addSummary(QStringLiteral("Home Phone"), value("HomePhone"));
    addSummary(QStringLiteral("Work Phone"), value("WorkPhone"));
    addSummary(QStringLiteral("Mobile Phone"), value("CellPhone"));
    addSummary(QStringLiteral("EMail Address"), value("EMail"));
    // Otherwise the personal steps were skipped and the person is blank, so the whole block is
    // left out.
    if (m_firstPerson) {
        addSummaryChoice(QStringLiteral("Relationship"), borrowed("RelationshipToInsured"),
                         p.getRelationshipToInsured());
        // The chosen detail is looked up in m_details, so its row has to be in the list as last
        // narrowed or reloaded.
        addSummaryChoice(QStringLiteral("Specific Relationship"), m_details.get(), p.getRelationshipDetailID());
        addSummaryChoice(QStringLiteral("Gender"), borrowed("GenderList"), p.getGender());
        // A birthdate that was not entered gets no line, and neither does an empty employer or
        // number below.
        if (TDate::isDateSet(p.getBirthdate()))
            addSummary(QStringLiteral("Birthdate"), TDate(p.getBirthdate()).asDateString(1));
        addSummaryChoice(QStringLiteral("Marital Status"), borrowed("MaritalStatusList"), p.getMaritalStatus());
        addSummaryChoice(QStringLiteral("Employment Status"), borrowed("EmploymentStatusList"),
                         p.getEmploymentStatus());
        if (!p.getEmployerOrSchoolName().isEmpty())
            addSummary(QStringLiteral("Employer or School"), p.getEmployerOrSchoolName());
        if (!p.getSSN().isEmpty())
            addSummary(QStringLiteral("Social Security Nr."), p.getSSN());
    }
    addSummary(QStringLiteral("Automatic Login"), m_automaticLogin ? QStringLiteral("Yes") : QStringLiteral("No"));
    addSummary(QStringLiteral("Show Expected Benefits"), yes("ShowExpectedBenefits"));
    addSummary(QStringLiteral("Match After Entering a Bill"), yes("MatchAfterBill"));
    addSummary(QStringLiteral("Match After Entering an EOB"), yes("MatchAfterEOB"));
    addSummary(QStringLiteral("Show Reports in Browser"), yes("ShowReportsInBrowser"));
    addSummary(QStringLiteral("Show \"Welcome!\" Dialog"), yes("ShowHelloDialog"));
    // This is the default state for new addresses; the state of the user's own address already
    // stands in the address line.
    addSummary(QStringLiteral("State"), value("DefaultState"));
    addSummary(QStringLiteral("Display Headings Typeface"), value("DisplayHeadingsTypeface.Name"));
    addSummary(QStringLiteral("Display Normal Typeface"), value("DisplayNormalTypeface.Name"));
    addSummary(QStringLiteral("Display Small Typeface"), value("DisplaySmallTypeface.Name"));
}

// --- The single-page form: the same values as the steps, without narrowing ---

void TPreferencesWizard::loadFormView()
{
    // Puts the current values into the form from the same places as doStep does. The personal
    // fields are filled even when no first person is to be recorded; finish decides whether they
    // are stored.
    const TPersonSchema& p = *m_person;
    setFormSalutation(sName, answer(QStringLiteral("Salutation")).toInt());
    setFormFirstName(sName, answer(QStringLiteral("FirstName")));
    setFormLastName(sName, answer(QStringLiteral("LastName")));
    setFormAddress1(sAddress, answer(QStringLiteral("Address")));
    setFormCity(sAddress, answer(QStringLiteral("City")));
    setFormState(sAddress, answer(QStringLiteral("State")));
    setFormPostalCode(sAddress, answer(QStringLiteral("PostalCode")));
    // Goes through the same table as the steps, so a setting added there appears here without
    // further code.
    for (const TSettingStep& row : kSettingSteps) {
        const QString value = answer(key(row.key));
        switch (row.kind) {
        case TKind::text:
        case TKind::phone: setFormTextValue(row.step, value); break;
        case TKind::flag: setFormYesNoValue(row.step, flag(key(row.key))); break;
        case TKind::typeface: setFormTypefaceValue(row.step, value); break;
        }
    }
    setFormChooserValue(sRelationship, p.getRelationshipToInsured());
    setFormChooserValue(sSpecificRelationship, p.getRelationshipDetailID());
    setFormChooserValue(sGender, p.getGender());
    setFormDateValue(sBirthdate, p.getBirthdate());
    setFormChooserValue(sMaritalStatus, p.getMaritalStatus());
    setFormChooserValue(sEmploymentStatus, p.getEmploymentStatus());
    setFormTextValue(sEmployer, p.getEmployerOrSchoolName());
    setFormTextValue(sSSN, p.getSSN());
    setFormYesNoValue(sAutomaticLogin, m_automaticLogin);
}

// Takes the whole form into memory at once, where storeStep takes one page. The order matters in
// two places: the address and the default state are read before the state is copied, and the
// detail list is reloaded for the summary.
void TPreferencesWizard::storeFormView()
{
    TPersonSchema& p = *m_person;
    setAnswer(QStringLiteral("Salutation"), QString::number(getFormSalutation(sName)));
    setAnswer(QStringLiteral("FirstName"), getFormFirstName(sName));
    setAnswer(QStringLiteral("LastName"), getFormLastName(sName));
    setAnswer(QStringLiteral("Address"), getFormAddress1(sAddress));
    setAnswer(QStringLiteral("City"), getFormCity(sAddress));
    setAnswer(QStringLiteral("State"), getFormState(sAddress));
    setAnswer(QStringLiteral("PostalCode"), getFormPostalCode(sAddress));
    for (const TSettingStep& row : kSettingSteps) {
        const QString name = key(row.key);
        switch (row.kind) {
        case TKind::text: setAnswer(name, getFormTextValue(row.step)); break;
        // The number is laid out as in storeStep, so both ways of entry leave the same form of
        // answer.
        case TKind::phone: setAnswer(name, formatTelephone(getFormTextValue(row.step))); break;
        case TKind::flag: setFlag(name, getFormYesNoValue(row.step)); break;
        case TKind::typeface:
            // An empty choice leaves the stored name alone, as in the typeface steps.
            if (const QString chosen = getFormTypefaceValue(row.step); !chosen.isEmpty())
                setAnswer(name, chosen);
            break;
        }
    }
    // After the default state of the form: an empty one takes the address's state.
    takeDefaultState();
    p.setRelationshipToInsured(getFormChooserValue(sRelationship));
    // The form offers every specific relationship: the summary finds the one chosen there.
    m_details->reset();
    m_details->restore();
    p.setRelationshipDetailID(getFormChooserValue(sSpecificRelationship));
    // The gender is taken as the form shows it and is not derived from the specific relationship,
    // unlike in the steps.
    p.setGender(getFormChooserValue(sGender));
    p.setBirthdate(getFormDateValue(sBirthdate));
    p.setMaritalStatus(getFormChooserValue(sMaritalStatus));
    p.setEmploymentStatus(getFormChooserValue(sEmploymentStatus));
    p.setEmployerOrSchoolName(getFormTextValue(sEmployer));
    p.setSSN(getFormTextValue(sSSN));
    m_automaticLogin = getFormYesNoValue(sAutomaticLogin);
}

// --- Finish ---

void TPreferencesWizard::putAnswers()
{
    // Hands over the complete list, unchanged answers included, so that the window's controls
    // match the wizard before storePreferences is called.
    for (const char* name : kKeys)
        m_prefs->setControlValue(key(name), answer(key(name)));
}

// Stores first and announces afterwards. A failure ends the method before the login flag is set,
// before other windows are told and before the wizard closes, so the answers remain for another
// attempt.
void TPreferencesWizard::finish()
{
    TPersonSchema& p = *m_person;
    if (m_firstPerson) {
        const QString lastName = answer(QStringLiteral("LastName"));
        const QString firstName = answer(QStringLiteral("FirstName"));
        // The description is the last name, a comma and the first name, as in "Smith, Anna",
        // fitted to the length of its field. Of the settings, just the name and salutation go to
        // the person; the address and telephone numbers remain preferences.
        p.setDescription(p.fitToField(TPersonSchema::fDescription, lastName + QStringLiteral(", ") + firstName));
        p.setSalutation(answer(QStringLiteral("Salutation")).toInt());
        p.setLastName(lastName);
        p.setFirstName(firstName);
    }
    // The window stores what its controls hold, so the answers have to be there before the
    // transaction starts.
    putAnswers();
    // The user's row and the settings are one change: both are written or neither.
    const bool stored = storeInTransaction([&] {
        // The person goes first. If that fails, the preferences are not attempted and the false
        // result undoes the transaction.
        if (m_firstPerson && !p.store())
            return false;
        return m_prefs->storePreferences();
    });
    if (!stored)
        return;
    // After the window stored its own copy of the flag, so the wizard's answer stays.
    TSettingsGateway::setAutomaticLogin(m_automaticLogin);
    rememberFormView();
    // Announced after the transaction has succeeded, so that whoever reads the tables again finds
    // the new rows. The person's table is named only if a person was written.
    if (m_firstPerson)
        broadcastTableChanged(p.getTableName());
    broadcastTableChanged(QStringLiteral("PermanentValues"));
    // On a first run the welcome center is opened. Otherwise one that is already open is
    // refreshed, and only when a person was added.
    if (m_firstRunMode)
        openWelcomeCenter();
    else if (TfrmMain* main = TfrmMain::instance(); main && m_firstPerson)
        if (TfrmHello* hello = main->helloDialog())
            hello->refresh();
    // Events still waiting, such as those the messages above may have caused, are run while the
    // wizard exists. Ending it comes last, and no member is used after that.
    TEventPump::runPending();
    endWizard();
}

// Without a main window there is nothing to open the welcome center from, and the call does
// nothing.
void TPreferencesWizard::openWelcomeCenter()
{
    TfrmMain* main = TfrmMain::instance();
    if (!main)
        return;
    // One welcome center: one the user opened meanwhile is brought up to date instead.
    if (TfrmHello* hello = main->helloDialog()) {
        hello->refresh();
        return;
    }
    // Reached only when the main window has no welcome center yet, so a second one is not made.
    main->createHelloDialog();
}
