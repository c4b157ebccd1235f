/*
 * Collects the details of one case, either step by step or on a single form page, and stores them
 * as a row of the Cases table. Both ways of entry work on the same m_cases record plus
 * m_autoAccidentState, which is held apart and copied into the record at finish. Construction
 * registers the steps and must come before run, which turns the user away when no family member
 * exists. In the step view doStep fills the page from the record and storeStep writes the page
 * back; loadFormView and storeFormView do the same for the whole form. Before storing,
 * checkBeforeFinish names the step that still needs attention, and finish then saves in a
 * transaction and closes the wizard.
 */
#include "dataentry/wizards/AddCaseWizard.h"

#include <QAction>
#include <QCoreApplication>

#include <cmath>

#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/DuplicateChecker.h"
#include "foundation/Date.h"
#include "foundation/EventPump.h"
#include "foundation/MessageDlg.h"
#include "schemas/household/CasesSchema.h"
#include "schemas/household/PersonSchema.h"

namespace {

constexpr int kHelpContext = 36;
constexpr int kNoFamilyMemberTopic = 1018;

const QString kRemarksHelp = QStringLiteral(
    "You may optionally enter any remarks here. Consult the online help for what you might want to enter here.");

// One row per step. The rows are filled by position, so the order of these fields has to match the
// initializers in caseSteps.
struct TCaseStep {
    TAddCaseWizard::Step step;
    const char* caption;
    TWizardInputType type;
    // Passed on to setStepType. Steps marked false that can be left empty also have to be listed
    // in checkBeforeFinish to be enforced there.
    bool optional;
    QString instructions;
};

// The table is built once, on the first call, and shared afterwards. Its rows must follow the
// order of the Step values, which count from 1, because doStep finds the instructions by position
// rather than by comparing the step field.
const QList<TCaseStep>& caseSteps()
{
    using W = TAddCaseWizard;
    static const QList<TCaseStep> steps = {
        {W::sWelcome, "Welcome!", witNil, false,
         QStringLiteral("This wizard will walk you through the steps necessary to add a Case to the Quillory. Cases "
                        "are entirely optional. They serve to organize and group sets of related healthcare "
                        "encounters. For example, if you broke your arm, you might want to create a case called \"My "
                        "Broken Arm\" and associate all visits related to that injury to the \"My Broken Arm\" "
                        "case.")},
        {W::sDescription, "Description", witText, false,
         QStringLiteral("Enter a brief one-line description for this case. This should be a summary that will allow "
                        "you to easily identify the case.")},
        {W::sBriefDescription, "Injury/Condition Description", witText, false,
         QStringLiteral("For injuries, enter a brief description of the injury sustained. For illnesses, briefly "
                        "describe the condition being treated. This will be printed on claim forms in an entry named "
                        "\"Briefly Describe Injury\" or \"Briefly Describe Condition\", if this helps put this "
                        "question into a frame of reference for you.")},
        {W::sPatient, "Who is the Patient?", witChooser, false,
         QStringLiteral("From the list below, select the family member to whom this case applies.")},
        {W::sFirstDate, "First Date", witDate, false, QStringLiteral("Enter the first date for this case.")},
        {W::sLastDate, "Last Date", witDate, true,
         QStringLiteral("Enter the last date for this case if it is known, otherwise, you'll probably just want to "
                        "skip this step.")},
        {W::sEmploymentRelated, "Employment-Related Injury?", witYesNo, false,
         QStringLiteral("If this case is related to an employment-related injury, check \"Yes\", otherwise check "
                        "\"No\". This will impact certain claims forms the software may create for you. Rather than "
                        "discussing the ramifications of this choice here, we urgently recommend that you seek "
                        "competant legal counsel if you have sustained a serious employment-related injury.")},
        {W::sWorkersCompensation, "Worker's Compensation Claim?", witYesNo, false,
         QStringLiteral("If this case is related to an employment-related injury and falls under the jurisdiction of "
                        "a Worker's Compensation claim, check \"Yes\" here, otherwise select \"No\".")},
        {W::sAutoAccident, "Automobile-Related Injury?", witYesNo, false,
         QStringLiteral("If this case is related to injuries sustained as a result of an automobile accident, check "
                        "\"Yes\", otherwise check \"No\". Again, you are admonished to seek competant legal counsel "
                        "in the event of a serious injury.")},
        {W::sAutoAccidentState, "State of Occurrence", witText, false,
         QStringLiteral("If this case is related to injuries sustained as a result of an automobile accident, enter "
                        "the two-character abbreviation for the state where the accident occurred here.")},
        {W::sOtherAccident, "Other Accident or Injury?", witYesNo, false,
         QStringLiteral("If this case is related to an accident that is NOT an automobile related accident, select "
                        "\"Yes\", otherwise select \"No\".")},
        {W::sPregnancy, "Pregnancy?", witYesNo, false,
         QStringLiteral("If this case is related to a pregnancy, select \"Yes\", otherwise select \"No\".")},
        {W::sRemarks, "Remarks", witMemo, true, QStringLiteral("You may optionally enter any remarks here.")},
        {W::sSubjective, "Subjective Remarks", witMemo, true, kRemarksHelp},
        {W::sObjective, "Objective Remarks", witMemo, true, kRemarksHelp},
        {W::sAction, "Action Remarks", witMemo, true, kRemarksHelp},
        {W::sPlan, "Plan Remarks", witMemo, true, kRemarksHelp},
        {W::sSummary, "All Done!", witSummary, false,
         QStringLiteral("Please review the information below. If correct. Press \"Finish\" to store this Case to your "
                        "database. Otherwise, you may press \"Back\" to make any necessary corrections.")},
    };
    return steps;
}

// The memo steps and the column each holds.
struct TMemoStep {
    // Memo steps are handled by looping over kMemoSteps, so a further memo column needs a row
    // there and one in caseSteps, but no new case in the switches.
    TAddCaseWizard::Step step;
    // Pointers to the getter and setter let one loop serve different columns. They are called as
    // (m_cases.get()->*get)(), with the raw pointer because unique_ptr has no ->* operator, and
    // with the outer parentheses because the call would otherwise bind first.
    QString (TCasesSchema::*get)() const;
    void (TCasesSchema::*set)(const QString&);
    const char* summaryLabel;
};

// The order here is also the order in which the remarks appear at the end of the summary.
const TMemoStep kMemoSteps[] = {
    {TAddCaseWizard::sRemarks, &TCasesSchema::getRemarks, &TCasesSchema::setRemarks, "Remarks: \t"},
    {TAddCaseWizard::sSubjective, &TCasesSchema::getSubjective, &TCasesSchema::setSubjective, "Subjective: \t"},
    {TAddCaseWizard::sObjective, &TCasesSchema::getObjective, &TCasesSchema::setObjective, "Objective: \t"},
    {TAddCaseWizard::sAction, &TCasesSchema::getAction, &TCasesSchema::setAction, "Action: \t"},
    {TAddCaseWizard::sPlan, &TCasesSchema::getPlan, &TCasesSchema::setPlan, "Plan: \t"},
};

// The yes/no steps and the column each holds.
struct TYesNoStep {
    TAddCaseWizard::Step step;
    bool (TCasesSchema::*get)() const;
    void (TCasesSchema::*set)(bool);
};

// The summary does not loop over this table: showSummary writes its yes/no lines one by one, so a
// new row here needs a line there as well.
const TYesNoStep kYesNoSteps[] = {
    {TAddCaseWizard::sEmploymentRelated, &TCasesSchema::getEmploymentRelatedInjury,
     &TCasesSchema::setEmploymentRelatedInjury},
    {TAddCaseWizard::sWorkersCompensation, &TCasesSchema::getWorkersCompensation,
     &TCasesSchema::setWorkersCompensation},
    {TAddCaseWizard::sAutoAccident, &TCasesSchema::getAutoAccident, &TCasesSchema::setAutoAccident},
    {TAddCaseWizard::sOtherAccident, &TCasesSchema::getOtherAccident, &TCasesSchema::setOtherAccident},
    {TAddCaseWizard::sPregnancy, &TCasesSchema::getIsPregnancy, &TCasesSchema::setIsPregnancy},
};

// Returns the shared Person schema, not a private copy. Calls such as first() and locate() move
// its current record, so callers position it themselves before reading a field.
TSchema* personSchema()
{
    return TCustomControllerManager::instance().getSingletonSchemaByName(QStringLiteral("Person"));
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("YES") : QStringLiteral("NO");
}

}  // namespace

TAddCaseWizard::TAddCaseWizard(QObject* parent) : TWizardController(parent)
{
    construct();
}

TAddCaseWizard::TAddCaseWizard(std::unique_ptr<IWizardView> view, QObject* parent)
    : TWizardController(std::move(view), parent)
{
    construct();
}

TAddCaseWizard::~TAddCaseWizard() = default;

// Shared by both constructors. The record must exist and be reset before the end of this method,
// where the patient may already be filled in.
void TAddCaseWizard::construct()
{
    setHelpContext(kHelpContext);
    setFormViewKey(QStringLiteral("FormView.AddCase"));
    TDuplicateChecker::instance()->reset();
    m_cases = std::make_unique<TCasesSchema>();
    m_cases->reset();

    TSchema* persons = personSchema();
    for (const TCaseStep& step : caseSteps()) {
        // A chooser step is given the Person schema as the source of its list along with its
        // caption; the other step types need the caption alone.
        if (step.type == witChooser)
            setStepChooser(step.step, QString::fromLatin1(step.caption), persons);
        else
            setStepCaption(step.step, QString::fromLatin1(step.caption));
        setStepType(step.step, step.type, step.optional);
    }
    // With exactly one family member the patient step is skipped, so nobody would ever choose a
    // person. Filling in the Identifier here keeps that skipped step from leaving the case without
    // a patient.
    if (hasSinglePerson() && persons->first())
        m_cases->setPersonID(persons->getFieldIntegerValue(TPersonSchema::fIdentifier));
}

// Counts the records of the shared Person schema at each call, so the answer follows that schema
// if it changes while the wizard is open.
bool TAddCaseWizard::hasSinglePerson() const
{
    return personSchema()->getRecordCount() == 1;
}

// Refuses to start without a family member, since a case needs a patient. The count is taken from
// the database and leaves out Identifier 1: a table holding just that row gives 0 and ends the
// wizard before any page is shown.
void TAddCaseWizard::run()
{
    // The cached copy leaves the placeholder person out; so does this count.
    if (TLiteQuery::singleLong(QStringLiteral("SELECT COUNT(*) FROM Person WHERE Identifier <> 1")) <= 0) {
        TfrmMessageDlg::showMessage(QStringLiteral("Add at least one Family Member before entering a Case!"), mkWarning,
                                    mbOK, kNoFamilyMemberTopic);
        endWizard();
        return;
    }
    wizard()->setWizardCaption(QStringLiteral("Record a Case"));
    TWizardController::run();
    if (!getFormViewMode())
        doStep(sWelcome);
}

// --- The step-by-step view ---

void TAddCaseWizard::doStep(int step)
{
    // The base class goes first, and the step is then read back with getStepNumber instead of
    // trusting the argument, so that the instructions and the value loaded below belong to the
    // step the controller is really on.
    TWizardController::doStep(step);
    const int shown = getStepNumber();
    IWizardView* view = wizard();
    // Steps count from 1 and the list from 0: step 1, the welcome page, takes row 0, and the
    // description in step 2 takes row 1.
    view->setInstructions(caseSteps().at(shown - 1).instructions);
    switch (shown) {
    case sWelcome: view->showWelcome(getStepCount()); break;
    case sDescription: view->setTextValue(m_cases->getDescription()); break;
    case sBriefDescription: view->setTextValue(m_cases->getBriefDescription()); break;
    case sPatient:
        view->setChooserOptions(0);
        view->setChooserValue(m_cases->getPersonID());
        break;
    case sFirstDate: view->setDateValue(m_cases->getStartDate()); break;
    case sLastDate: view->setDateValue(m_cases->getEndDate()); break;
    case sAutoAccidentState: view->setTextValue(m_autoAccidentState); break;
    case sSummary: showSummary(); break;
    // The remaining steps are yes/no or memo steps. A step is in at most one of the two tables, so
    // at most one of the loops sets a value.
    default:
        for (const TYesNoStep& yesNoStep : kYesNoSteps)
            if (yesNoStep.step == shown)
                view->setYesNoValue((m_cases.get()->*yesNoStep.get)());
        for (const TMemoStep& memoStep : kMemoSteps)
            if (memoStep.step == shown)
                view->setMemoValue((m_cases.get()->*memoStep.get)());
        break;
    }
}

// Copies the page into the record without checking it, and lets the wizard go on in every case.
// Missing or contradictory values are caught later by checkBeforeFinish.
int TAddCaseWizard::storeStep(int step)
{
    IWizardView* view = wizard();
    switch (step) {
    case sDescription: m_cases->setDescription(view->getTextValue()); break;
    case sBriefDescription: m_cases->setBriefDescription(view->getTextValue()); break;
    case sPatient: m_cases->setPersonID(view->getChooserValue()); break;
    case sFirstDate: m_cases->setStartDate(view->getDateValue()); break;
    case sLastDate: m_cases->setEndDate(view->getDateValue()); break;
    // Kept outside the record until finish, so the summary and the form have to read this member
    // and not the column.
    case sAutoAccidentState: m_autoAccidentState = view->getTextValue(); break;
    // The welcome and summary pages also arrive here, match neither table and store nothing.
    default:
        for (const TYesNoStep& yesNoStep : kYesNoSteps)
            if (yesNoStep.step == step)
                (m_cases.get()->*yesNoStep.set)(view->getYesNoValue());
        for (const TMemoStep& memoStep : kMemoSteps)
            if (memoStep.step == step)
                (m_cases.get()->*memoStep.set)(view->getMemoValue());
        break;
    }
    return srGoOn;
}

// Tells whether a step holds a value, whether or not it is optional. A person of -1 counts as not
// chosen.
bool TAddCaseWizard::isStepAnswered(int step)
{
    switch (step) {
    case sDescription: return !m_cases->getDescription().isEmpty();
    case sBriefDescription: return !m_cases->getBriefDescription().isEmpty();
    case sPatient: return m_cases->getPersonID() != -1;
    case sFirstDate: return TDate::isDateSet(m_cases->getStartDate());
    case sLastDate: return TDate::isDateSet(m_cases->getEndDate());
    // The state matters just for an automobile accident. With the accident answered No the step
    // counts as answered even when empty; with Yes and an empty state it does not.
    case sAutoAccidentState: return !m_cases->getAutoAccident() || !m_autoAccidentState.isEmpty();
    default:
        for (const TMemoStep& memoStep : kMemoSteps)
            if (memoStep.step == step)
                return !(m_cases.get()->*memoStep.get)().isEmpty();
        // A yes/no value has no empty state, so those steps count as answered from the start, as
        // do the welcome and summary pages.
        return true;
    }
}

// Depends on the current record, so changing the automobile answer from No to Yes brings the state
// step back. checkBeforeFinish uses the same test and does not demand a value for a skipped step.
bool TAddCaseWizard::skipStep(int step)
{
    switch (step) {
    case sPatient: return hasSinglePerson();
    case sAutoAccidentState: return !m_cases->getAutoAccident();
    default: return false;
    }
}

void TAddCaseWizard::showSummary()
{
    IWizardView* view = wizard();
    // The summary can be reached again after going back, and without clearing, the lines would
    // pile up.
    view->clearSummary();
    view->addSummaryLine(QStringLiteral("Description: \t") + m_cases->getDescription());
    view->addSummaryLine(QStringLiteral("Brief Summary: \t") + m_cases->getBriefDescription());
    TSchema* persons = personSchema();
    // Looking up the person moves the shared schema to that record, from which the description is
    // then read. If no person is chosen or the lookup fails, the line is left out.
    if (m_cases->getPersonID() != -1 && persons->locate(TPersonSchema::fIdentifier, m_cases->getPersonID()))
        view->addSummaryLine(QStringLiteral("Person: \t") + persons->getFieldValue(TPersonSchema::fDescription));
    if (TDate::isDateSet(m_cases->getStartDate()))
        view->addSummaryLine(QStringLiteral("First Date: \t") + TDate(m_cases->getStartDate()).asDateString(1));
    if (TDate::isDateSet(m_cases->getEndDate()))
        view->addSummaryLine(QStringLiteral("Date Resolved: \t") + TDate(m_cases->getEndDate()).asDateString(1));
    view->addSummaryLine(QStringLiteral("Employment Related Injury: \t") +
                         yesNo(m_cases->getEmploymentRelatedInjury()));
    view->addSummaryLine(QStringLiteral("Worker's Compensation: \t") + yesNo(m_cases->getWorkersCompensation()));
    view->addSummaryLine(QStringLiteral("Automobile Accident: \t") + yesNo(m_cases->getAutoAccident()));
    // The state is listed just for an automobile accident, though a state typed earlier is still
    // held in m_autoAccidentState when the answer is No.
    if (m_cases->getAutoAccident())
        view->addSummaryLine(QStringLiteral("Auto Accident State: \t") + m_autoAccidentState);
    view->addSummaryLine(QStringLiteral("Other Accident: \t") + yesNo(m_cases->getOtherAccident()));
    view->addSummaryLine(QStringLiteral("Pregnancy: \t") + yesNo(m_cases->getIsPregnancy()));
    for (const TMemoStep& memoStep : kMemoSteps) {
        const QString text = (m_cases.get()->*memoStep.get)();
        if (!text.isEmpty())
            view->addSummaryLine(QString::fromLatin1(memoStep.summaryLabel) + text);
    }
}

// --- The single-page form ---

void TAddCaseWizard::loadFormView()
{
    setFormTextValue(sDescription, m_cases->getDescription());
    setFormTextValue(sBriefDescription, m_cases->getBriefDescription());
    setFormChooserValue(sPatient, m_cases->getPersonID());
    setFormDateValue(sFirstDate, m_cases->getStartDate());
    setFormDateValue(sLastDate, m_cases->getEndDate());
    setFormTextValue(sAutoAccidentState, m_autoAccidentState);
    for (const TYesNoStep& yesNoStep : kYesNoSteps)
        setFormYesNoValue(yesNoStep.step, (m_cases.get()->*yesNoStep.get)());
    for (const TMemoStep& memoStep : kMemoSteps)
        setFormMemoValue(memoStep.step, (m_cases.get()->*memoStep.get)());
}

// The counterpart of loadFormView. It overwrites every field listed with the form's value, empty
// ones included, and validates nothing.
void TAddCaseWizard::storeFormView()
{
    m_cases->setDescription(getFormTextValue(sDescription));
    m_cases->setBriefDescription(getFormTextValue(sBriefDescription));
    m_cases->setPersonID(getFormChooserValue(sPatient));
    m_cases->setStartDate(getFormDateValue(sFirstDate));
    m_cases->setEndDate(getFormDateValue(sLastDate));
    m_autoAccidentState = getFormTextValue(sAutoAccidentState);
    for (const TYesNoStep& yesNoStep : kYesNoSteps)
        (m_cases.get()->*yesNoStep.set)(getFormYesNoValue(yesNoStep.step));
    for (const TMemoStep& memoStep : kMemoSteps)
        (m_cases.get()->*memoStep.set)(getFormMemoValue(memoStep.step));
}

// --- Finishing ---

int TAddCaseWizard::checkBeforeFinish()
{
    for (const int step : {sDescription, sBriefDescription, sPatient, sFirstDate, sAutoAccidentState})
        if (!skipStep(step) && !isStepAnswered(step))
            return step;
    // A case does not end before it begins.
    if (TDate::isDateSet(m_cases->getEndDate()) &&
        std::floor(m_cases->getEndDate()) < std::floor(m_cases->getStartDate())) {
        TfrmMessageDlg::showMessage(QStringLiteral("The last date of this case comes before its first date, ") +
                                        TDate(m_cases->getStartDate()).asDateString(1) +
                                        QStringLiteral(". Please enter a last date on or after the first date."),
                                    mkWarning, mbOK, 0);
        return sLastDate;
    }
    return 0;
}

void TAddCaseWizard::finish()
{
    // A case counts as open as long as it has no last date. This is derived again at each attempt,
    // so it follows a date changed after a failed store.
    m_cases->setIsOpen(!TDate::isDateSet(m_cases->getEndDate()));
    // A state typed before the accident was answered No stays with the case.
    m_cases->setAutoAccidentState(m_autoAccidentState);
    // On failure the wizard stays open with its data, and nobody is told of a change. The steps
    // below rely on the row being stored.
    if (!storeInTransaction([this] { return m_cases->store(); }))
        return;
    broadcastTableChanged(QStringLiteral("Cases"));
    rememberFormView();
    // Pending events are run before the wizard ends, while this object and its window are still in
    // use; ending it stays the last step.
    TEventPump::runPending();
    endWizard();
}
