/*
 * Takes the user through the key, limits, fees and contact of one benefits category and writes
 * them in a single transaction at the end. Until then the answers live in two records, the
 * category and a possible new contact: doStep shows them and storeStep takes them back, as
 * loadFormView and storeFormView do for the single-page form. Period, class and network form the
 * key; when it has changed, showCategoryKey loads the stored category of that key or starts an
 * empty one. storeAll looks the key up again before writing, and finish announces the changed
 * tables and ends the wizard.
 */
#include "dataentry/wizards/AddBenefitCategoryWizard.h"

#include <QCoreApplication>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/DuplicateChecker.h"
#include "dataentry/wizards/WizardTexts.h"
#include "foundation/EventPump.h"
#include "foundation/MessageDlg.h"
#include "schemas/household/BenefitContactSchema.h"
#include "schemas/household/BenefitsPeriodDetailsSchema.h"

namespace {

using Category = TBenefitsPeriodDetailsSchema;
using W = TAddBenefitCategoryWizard;

// One text per step, in step order: instructions takes entry step - 1, so a step inserted among
// the others needs its text at the same place here, or the later steps show their neighbour's
// text.
const char* const kInstructions[] = {
    // Welcome
    "This wizard will walk you through the steps necessary to add a Benefit Category to an Insurance Policy.",
    // Period
    "Listed below are all of your active Insurance Policies. Select the one for which you are adding a new Benefit "
    "Class. If the same policy appears more than once, you must select the entry that corresponds to the "
    "appropriate policy year.",
    // Benefit class
    "Listed below are all of the existing Benefit Classes. Select the class of service that most closely "
    "identifies the service you are adding to this policy. If you do not see a reasonable match, click the \"+\" "
    "button to add a new one.",
    // Network class
    "Listed below are Network Classes. Select the class that most closely identifies the Benefit Category you are "
    "adding to this policy.",
    // Category key: composed when shown
    "",
    // Deductible
    "Enter the deductible for this Benefit.",
    // Copay rate
    "Enter the Copayment Rate for this Benefit. This is a percentage, and should be entered as a whole number. For "
    "example, enter \"10\" to indicate 10%. If this Benefit has no copayment, leave this figure blank.",
    // Copay limit
    "Enter the Copayment Limit for this Benefit. This is a dollar amount. We need the dollar amount up to which "
    "you pay the copayment you listed in the previous step. Be careful here: We're looking for the total medical "
    "expenses, not the total dollars you pay. For example, if you have a 10% Copayment for the first $2,000.00 in "
    "expenses, which means you pay a maximum of $200.00 as a copayment, you should enter $2,000.00 not $200.00. "
    "If this Benefit has no copayment limit, leave this figure blank.",
    // Out of pocket
    "Enter the Maximum Out of Pocket Expenses for this Benefit. This is a dollar amount. If your policy does not "
    "state a Maximum for Out of Pocket expenses for this benefit, leave this entry blank.",
    // Visit limit
    "For some services, like chiropractic and psychiatric visits, your policy might include a limited number of "
    "visits per year, rather than a specific dollar limit to the benefit. If this benefit is so limited, enter the "
    "number of visits here, otherwise leave this entry blank.",
    // Encounter fee
    "Many policies today have what is called an Encounter Fee. This is a small dollar amount, usually ten to "
    "twenty dollars, that is paid to your healthcare provider at the time of service. This encounter fee does not "
    "apply against your annual deductible nor copayment amounts. If this benefit has an encounter fee, enter this "
    "value here.",
    // Separate deductible
    "Is the deductible for this benefit separate from the policy's standard deductible? Do you need to meet a "
    "separate deductible for this benefit? If so, answer yes, otherwise answer no.",
    // Separate copayment
    "Is the copayment for this benefit separate from the policy's standard copayment? Do you need to meet a "
    "separate copayment for this benefit? If so, answer yes, otherwise answer no.",
    // Separate out of pocket
    "Is the Out of Pocket Limit for this benefit separate from the policy's standard Out of Pocket Maximum? answer "
    "yes, otherwise answer no.",
    // Carryover
    "If this benefit has a carryover deductible period, enter the number of months here. Although most carriers "
    "have discontinued this practice, some policies provide for a deductible carryover period at the end of each "
    "benefit year. If your policy has a carryover period, this means that any deductibles paid in the last so "
    "many months of a benefits period also apply against the following year's deductible. If this benefit has "
    "such a carryover period, enter the number of months here, otherwise leave it blank.",
    // Lifetime limit
    "If your policy has a lifetime benefit limit on this type of benefit, and that lifetime limit differs from "
    "your plan's general lifetime benefit limit, enter that dollar amount here, otherwise leave this figure "
    "blank.",
    // Annual limit
    "If your policy limits the yearly payout for this benefit, enter this figure here. Note that it is quite "
    "common for policies to have annual limits with respect to dental, psychiatric and chiropractic care, to name "
    "a few.",
    // Contact
    "Listed below are contacts for individual benefits. If the specific benefit you are entering has separate or "
    "additional contact information beyond that which you have provided for the policy itself, select that "
    "contact here, or enter it on the subsequent screens.",
    // Contact address
    "If the specific benefit you are entering has a separate mailing address, you may enter that information "
    "here.",
    // Contact e-mail
    "If the specific benefit you are entering has a separate email address to which you may address "
    "correspondence, enter that address here.",
    // Daytime telephone
    "If the specific benefit you are entering has a separate daytime/routine telephone that you are directed to "
    "call, enter that telephone number here.",
    // Emergency telephone
    "If the specific benefit you are entering has a separate after-hours/emergency telephone that you are "
    "directed to call, enter that telephone number here.",
    // Summary
    "Please review the information below. If correct. Press \"Finish\" to store this Benefits Category to your "
    "database. Otherwise, you may press \"Back\" to make any necessary corrections.",
};

// Ties a step to its caption, its input type and its column in the category. The type also decides
// how the column is read: witCurrency needs a double, witInteger a qint32 and witYesNo a bool,
// since std::get throws on a variant that holds another type.
struct TValueStep {
    int step;
    const char* caption;
    TWizardInputType type;
    int field;
};
// The steps that hold one column of the category.
const TValueStep kValueSteps[] = {
    {W::stDeductible, "Deductible", witCurrency, Category::fDeductible},
    {W::stCopayRate, "Copayment Rate", witCurrency, Category::fCopayRate},
    {W::stCopayLimit, "Copayment Limit", witCurrency, Category::fCopayLimit},
    {W::stMaxOutOfPocket, "Maximum Out of Pocket Expenses", witCurrency, Category::fMaxOutOfPocket},
    {W::stVisitLimit, "Limited Number of Paid Visits per Year", witInteger, Category::fAnnualVisitLimit},
    {W::stEncounterFee, "Encounter Fee", witCurrency, Category::fEncounterFee},
    {W::stSeparateDeductible, "Separate Deductible?", witYesNo, Category::fSeparateDeductible},
    {W::stSeparateCopayment, "Separate Copayment?", witYesNo, Category::fSeparateCopayment},
    {W::stSeparateMaxOutOfPocket, "Separate Out of Pocket Limit?", witYesNo, Category::fSeparateMaxOutOfPocket},
    {W::stCarryover, "Carryover Deductible Period", witInteger, Category::fCarryoverDeductiblePeriod},
    {W::stLifetimeLimit, "Lifetime Benefit Limit", witCurrency, Category::fSeparateLifetimeLimit},
    {W::stAnnualLimit, "Annual Benefit Limit", witCurrency, Category::fSeparateAnnualLimit},
};

// Searches the table from the top; nullptr means that the step holds no single category column,
// which is how the default branches of doStep, storeStep and isStepAnswered tell such steps apart.
const TValueStep* valueStep(int step)
{
    for (const TValueStep& value : kValueSteps)
        if (value.step == step)
            return &value;
    return nullptr;
}

TSchema* cached(const char* table)
{
    return TCustomControllerManager::instance().getSingletonSchemaByName(QString::fromLatin1(table));
}

// The Description of a cached row; found tells whether the row is there.
QString cachedDescription(const char* table, int identifier, bool* found = nullptr)
{
    TSchema* schema = cached(table);
    // An Identifier of -1 stands for nothing chosen and is not searched for. locate looks in
    // column 0, and the row it finds is the one getFieldValue(1) then reads, so a lookup can move
    // the current row of the shared copy.
    const bool there = identifier != -1 && schema->locate(0, identifier);
    if (found)
        *found = there;
    return there ? schema->getFieldValue(1) : QString();
}

double amountOf(const Category& category, int field)
{
    return std::get<double>(category.fieldValue(field));
}

}  // namespace

TAddBenefitCategoryWizard::TAddBenefitCategoryWizard() : TWizardController()
{
    setUp();
}

TAddBenefitCategoryWizard::TAddBenefitCategoryWizard(std::unique_ptr<IWizardView> view)
    : TWizardController(std::move(view))
{
    setUp();
}

TAddBenefitCategoryWizard::~TAddBenefitCategoryWizard() = default;

// Makes both records before anything reads them and describes every step to the base class. The
// choosers get the same shared copies that cachedDescription reads, so a choice and its text in
// the summary come from one list.
void TAddBenefitCategoryWizard::setUp()
{
    m_category = std::make_unique<Category>();
    m_contact = std::make_unique<TBenefitContactSchema>();
    m_category->reset();
    m_contact->reset();
    setHelpContext(19);
    // No duplicates are asked about here; answers left from another wizard go.
    TDuplicateChecker::instance()->reset();
    setFormViewKey(QStringLiteral("FormView.AddBenefitCategory"));

    // Steps are numbered from 1, so the number of the last one is also the count.
    setStepCount(stSummary);
    setStepCaption(stWelcome, QStringLiteral("Welcome!"));
    setStepType(stWelcome, witNil, false);
    setStepChooser(stPeriod, QStringLiteral("Select Insurance Policy"), cached("BenefitsPeriod"));
    setStepType(stPeriod, witChooser, false);
    setStepChooser(stBenefitClass, QStringLiteral("Select Benefit Class"), cached("BenefitClassList"));
    setStepType(stBenefitClass, witChooser, false);
    setStepChooser(stNetworkClass, QStringLiteral("Select Network Class"), cached("NetworkClassList"));
    setStepType(stNetworkClass, witChooser, false);
    setStepCaption(stCategoryKey, QStringLiteral("You are entering a new Benefits Category for this Policy"));
    setStepType(stCategoryKey, witNil, false);
    for (const TValueStep& value : kValueSteps) {
        setStepCaption(value.step, QString::fromLatin1(value.caption));
        // The amount and count steps pass true, as the contact steps do; a yes/no step, which
        // isStepAnswered reports as answered whatever its value, passes false.
        setStepType(value.step, value.type, value.type != witYesNo);
    }
    setStepChooser(stContact, QStringLiteral("Select Benefit Contact"), cached("BenefitContact"));
    setStepType(stContact, witChooser, true);
    setStepCaption(stContactAddress, QStringLiteral("Enter Contact Address"));
    setStepType(stContactAddress, witAddress, true);
    setStepCaption(stContactEMail, QStringLiteral("Enter Contact EMail"));
    setStepType(stContactEMail, witText, true);
    setStepCaption(stContactTelephone, QStringLiteral("Enter Daytime/Normal Telephone Nr."));
    // A telephone number is laid out only when the layout fits its column.
    setStepType(stContactTelephone, witTelephone, true, m_contact->getFieldLength(TBenefitContactSchema::fTelephone));
    setStepCaption(stContactEmergencyTelephone, QStringLiteral("Enter After-Hours/Emergency Telephone Nr."));
    setStepType(stContactEmergencyTelephone, witTelephone, true,
                m_contact->getFieldLength(TBenefitContactSchema::fEmergencyTelephone));
    setStepCaption(stSummary, QStringLiteral("All Done!"));
    setStepType(stSummary, witSummary, false);
}

// A step outside stWelcome to stSummary gives an empty text, which keeps the index below inside
// the array.
QString TAddBenefitCategoryWizard::instructions(int step) const
{
    if (step < stWelcome || step > stSummary)
        return {};
    return QString::fromUtf8(kInstructions[step - 1]);
}

// Starts the wizard in the base class, then ends it again after a warning when no policy is
// stored, because a category has to be attached to the benefits period of a policy.
void TAddBenefitCategoryWizard::run()
{
    TWizardController::run();
    if (TLiteQuery::singleLong(QStringLiteral("SELECT COUNT(*) FROM Policy")) < 1) {
        TfrmMessageDlg::showMessage(
            QStringLiteral("Add at least one Insurance Policy before adding a Benefit Category!"), mkWarning, mbOK,
            1019);
        endWizard();
        return;
    }
    wizard()->setWizardCaption(QStringLiteral("Add or Edit a Benefit Category to an Insurance Policy"));
    // In form view the single page takes the place of the steps, so no first step is opened.
    if (!getFormViewMode())
        doStep(stWelcome);
}

// --- The category's key ---

bool TAddBenefitCategoryWizard::categoryKeyChanged() const
{
    // Compares the choices with the key that showCategoryKey last looked up. One differing part is
    // enough, and once that method has run the answer stays false until another choice is stored.
    return m_category->getBenefitsPeriodID() != m_lastPeriodID || m_category->getBenefitClassID() != m_lastClassID ||
        m_category->getNetworkClassID() != m_lastNetworkID;
}

namespace {

// The WHERE clause that picks the rows of the category's key, starting with a blank so that it can
// follow a table name directly. categoryExists and storedCategoryId share it, so both look at the
// same rows.
QString keyCondition(const Category& category)
{
    TDataController* dc = TDataController::instance();
    return QStringLiteral(" WHERE ( BenefitsPeriodID = ") + dc->QInt(category.getBenefitsPeriodID()) +
        QStringLiteral(" ) ") + QStringLiteral("AND ( BenefitClassID = ") + dc->QInt(category.getBenefitClassID()) +
        QStringLiteral(" ) ") + QStringLiteral("AND ( NetworkClassID = ") + dc->QInt(category.getNetworkClassID()) +
        QStringLiteral(" )");
}

}  // namespace

bool TAddBenefitCategoryWizard::categoryExists() const
{
    return TLiteQuery::singleLong(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriodDetails") +
                                  keyCondition(*m_category)) > 0;
}

int TAddBenefitCategoryWizard::storedCategoryId() const
{
    // MIN over no rows is NULL, so the count is asked first and a missing key is reported plainly
    // as -1.
    if (!categoryExists())
        return -1;
    // Should several rows share the key, the lowest Identifier is taken: of 8 and 15 it answers 8.
    return TLiteQuery::singleLong(QStringLiteral("SELECT MIN(Identifier) FROM BenefitsPeriodDetails") +
                                  keyCondition(*m_category));
}

// Builds one bulleted line for each part of the key that its cached list holds; a part that is not
// chosen or not found is left out. It reads the category, so it has to run before the record is
// reset.
QString TAddBenefitCategoryWizard::keyText() const
{
    QString key;
    bool found = false;
    QString text = cachedDescription("BenefitsPeriod", m_category->getBenefitsPeriodID(), &found);
    if (found)
        key = QStringLiteral("\n*   Insurance Policy: ") + text;
    text = cachedDescription("BenefitClassList", m_category->getBenefitClassID(), &found);
    if (found)
        key += QStringLiteral("\n*   Benefit Class: ") + text;
    text = cachedDescription("NetworkClassList", m_category->getNetworkClassID(), &found);
    if (found)
        key += QStringLiteral("\n*   Network Class: ") + text;
    return key;
}

// Settles which record the following steps edit. When the chosen key has a stored category, its
// values are loaded and the user is told that they will be changed; without one, or when loading
// fails, an empty record with the key begins. Either way the values entered under an earlier key
// are dropped.
void TAddBenefitCategoryWizard::showCategoryKey()
{
    // Copied first, because the reset below clears the key in the category; the copies also mark
    // this key as handled for categoryKeyChanged.
    m_lastPeriodID = m_category->getBenefitsPeriodID();
    m_lastClassID = m_category->getBenefitClassID();
    m_lastNetworkID = m_category->getNetworkClassID();
    const QString key = keyText();
    const int stored = storedCategoryId();
    // keyText and storedCategoryId read the key from the category, so both come before this reset.
    m_category->reset();
    if (stored != -1) {
        m_category->setIdentifier(stored);
        // Loads the row of the Identifier just set. Its contact comes along, so when it has one
        // the contact detail steps are skipped.
        if (m_category->restore()) {
            wizard()->setFrameCaption(QStringLiteral("You are Editing an Existing Benefits Category"));
            wizard()->setInstructions(
                QStringLiteral("The information you have entered so far:\n") + key + QStringLiteral("\n\n") +
                QStringLiteral("corresponds to an existing benefits category. On the following Wizard steps, you "
                               "will be making changes to the values for this existing category. If this is not "
                               "what you want, go back and choose a different Policy, Benefit Class and/or "
                               "Network Class."));
            return;
        }
        // After a failed load the record still carries the Identifier set above, so it is emptied
        // again before it serves as a new one.
        m_category->reset();
    }
    m_category->setBenefitsPeriodID(m_lastPeriodID);
    m_category->setBenefitClassID(m_lastClassID);
    m_category->setNetworkClassID(m_lastNetworkID);
    wizard()->setInstructions(QStringLiteral("The information you have entered so far:\n") + key +
                              QStringLiteral("\n\n") +
                              QStringLiteral("corresponds to a new benefits category. On the following Wizard "
                                             "steps, you will be entering new values for this existing category. "
                                             "If this is not what you want, go back and choose a different Policy, "
                                             "Benefit Class and/or Network Class."));
}

// --- The contact ---

bool TAddBenefitCategoryWizard::contactChosen() const
{
    return m_category->getBenefitContactID() != -1;
}

// Tells whether the typed details are worth a contact row. The second address line and the postal
// code are not asked: filled in alone they store no contact.
bool TAddBenefitCategoryWizard::newContactEntered() const
{
    const TBenefitContactSchema& c = *m_contact;
    return !c.getAddress1().isEmpty() || !c.getCity().isEmpty() || !c.getState().isEmpty() ||
        !c.getEMailAddress().isEmpty() || !c.getTelephone().isEmpty() || !c.getEmergencyTelephone().isEmpty();
}

// Names the new contact after its use, as no step asks for a name: period "Plan A" and class
// "Dental" give "Plan A - Dental", one of them alone gives just its own text, and neither gives
// the placeholder. The result is fitted to the Description column.
QString TAddBenefitCategoryWizard::contactDescription() const
{
    const QString period = cachedDescription("BenefitsPeriod", m_category->getBenefitsPeriodID());
    const QString benefitClass = cachedDescription("BenefitClassList", m_category->getBenefitClassID());
    QString description;
    if (period.isEmpty() && benefitClass.isEmpty())
        description = QStringLiteral("(no name!)");
    else if (!period.isEmpty() && !benefitClass.isEmpty())
        description = period + QStringLiteral(" - ") + benefitClass;
    else
        description = period.isEmpty() ? benefitClass : period;
    return m_contact->fitToField(TBenefitContactSchema::fDescription, description);
}

// --- Steps ---

bool TAddBenefitCategoryWizard::skipStep(int step)
{
    // The key step is shown once for a key; going back and forth without changing a choice passes
    // over it and keeps the values entered so far.
    if (step == stCategoryKey)
        return !categoryKeyChanged();
    // A range test, so the address, e-mail and two telephone steps must stay next to each other in
    // the step order. They describe a new contact and have no use once an existing one is chosen.
    if (step >= stContactAddress && step <= stContactEmergencyTelephone)
        return contactChosen();
    return false;
}

// Lets the base class change the step, then fills the view from the two records, so an answer is
// shown again when the user comes back to its step.
void TAddBenefitCategoryWizard::doStep(int step)
{
    TWizardController::doStep(step);
    IWizardView* view = wizard();
    // The step is read back from the base class and not taken from the argument, because the two
    // can differ when steps are skipped.
    const int shown = getStepNumber();
    view->setInstructions(instructions(shown));
    const Category& c = *m_category;
    const TBenefitContactSchema& contact = *m_contact;
    switch (shown) {
    case stWelcome: view->showWelcome(getStepCount()); break;
    case stPeriod:
        view->setChooserOptions(0);
        view->setChooserValue(c.getBenefitsPeriodID());
        break;
    case stBenefitClass:
        view->setChooserOptions(2);
        view->setChooserValue(c.getBenefitClassID());
        break;
    case stNetworkClass:
        view->setChooserOptions(2);
        view->setChooserValue(c.getNetworkClassID());
        break;
    case stCategoryKey:
        // Looks the key up only when it differs from the last one; repeating it would reset the
        // record and lose the values entered since.
        if (categoryKeyChanged())
            showCategoryKey();
        break;
    case stContact:
        view->setChooserOptions(1);
        view->setChooserValue(c.getBenefitContactID());
        break;
    case stContactAddress:
        view->setAddress(contact.getAddress1(), contact.getAddress2(), contact.getCity(), contact.getState(),
                         contact.getPostalCode());
        break;
    case stContactEMail: view->setTextValue(contact.getEMailAddress()); break;
    case stContactTelephone: view->setTextValue(contact.getTelephone()); break;
    case stContactEmergencyTelephone: view->setTextValue(contact.getEmergencyTelephone()); break;
    case stSummary:
        // The step can be reached more than once, and without this the lines of the last visit
        // would stay above the new ones.
        view->clearSummary();
        for (const QString& line : summaryLines())
            view->addSummaryLine(line);
        break;
    default:
        if (const TValueStep* value = valueStep(shown)) {
            switch (value->type) {
            case witCurrency: view->setFloatValue(amountOf(c, value->field)); break;
            case witInteger: view->setIntValue(std::get<qint32>(c.fieldValue(value->field))); break;
            case witYesNo: view->setYesNoValue(std::get<bool>(c.fieldValue(value->field))); break;
            default: break;
            }
        }
        break;
    }
}

// Moves the view's answer into the category or the contact in memory; the database is not written
// before finish. The answer is srGoOn in all cases, also for steps with nothing to store, such as
// the welcome and the summary.
int TAddBenefitCategoryWizard::storeStep(int step)
{
    IWizardView* view = wizard();
    Category& c = *m_category;
    TBenefitContactSchema& contact = *m_contact;
    switch (step) {
    case stPeriod: c.setBenefitsPeriodID(view->getChooserValue()); break;
    case stBenefitClass: c.setBenefitClassID(view->getChooserValue()); break;
    case stNetworkClass: c.setNetworkClassID(view->getChooserValue()); break;
    case stContact: c.setBenefitContactID(view->getChooserValue()); break;
    case stContactAddress:
        contact.setAddress1(view->getAddress1());
        contact.setAddress2(view->getAddress2());
        contact.setCity(view->getCity());
        contact.setState(view->getState());
        contact.setPostalCode(view->getPostalCode());
        break;
    case stContactEMail: contact.setEMailAddress(view->getTextValue()); break;
    case stContactTelephone: contact.setTelephone(view->getTextValue()); break;
    case stContactEmergencyTelephone: contact.setEmergencyTelephone(view->getTextValue()); break;
    default:
        if (const TValueStep* value = valueStep(step)) {
            switch (value->type) {
            case witCurrency: c.setFieldValue(value->field, view->getFloatValue()); break;
            case witInteger: c.setFieldValue(value->field, view->getIntValue()); break;
            case witYesNo: c.setFieldValue(value->field, view->getYesNoValue()); break;
            default: break;
            }
        }
        break;
    }
    return srGoOn;
}

// Tells whether a step has a value. Unset choices, amounts and counts hold -1, so 0 is an answer:
// a deductible of 0 counts, one of -1 does not. The steps not tested here, the yes/no questions
// among them, are reported as answered.
bool TAddBenefitCategoryWizard::isStepAnswered(int step)
{
    const Category& c = *m_category;
    const TBenefitContactSchema& contact = *m_contact;
    switch (step) {
    case stPeriod: return c.getBenefitsPeriodID() != -1;
    case stBenefitClass: return c.getBenefitClassID() != -1;
    case stNetworkClass: return c.getNetworkClassID() != -1;
    case stContact: return contactChosen();
    case stContactAddress:
        // A chosen contact answers this step by itself. A typed address needs its first line, city
        // and state; the second line and the postal code may be missing.
        return contactChosen() ||
            (!contact.getAddress1().isEmpty() && !contact.getCity().isEmpty() && !contact.getState().isEmpty());
    case stContactEMail: return contactChosen() || !contact.getEMailAddress().isEmpty();
    case stContactTelephone: return contactChosen() || !contact.getTelephone().isEmpty();
    case stContactEmergencyTelephone: return contactChosen() || !contact.getEmergencyTelephone().isEmpty();
    default:
        if (const TValueStep* value = valueStep(step)) {
            if (value->type == witCurrency)
                return amountOf(c, value->field) != -1.0;
            if (value->type == witInteger)
                return std::get<qint32>(c.fieldValue(value->field)) != -1;
        }
        return true;
    }
}

// Builds the review text from the two records, with a tab between a caption and its value. A
// negative amount means not entered: the deductible is then left out, while the other amounts get
// a wording such as "No Limit." An amount of 0 is printed as a figure.
QStringList TAddBenefitCategoryWizard::summaryLines() const
{
    const Category& c = *m_category;
    QStringList lines;
    bool found = false;
    QString text = cachedDescription("BenefitsPeriod", c.getBenefitsPeriodID(), &found);
    if (found)
        lines << QStringLiteral("Insurance Policy: \t") + text;
    text = cachedDescription("BenefitClassList", c.getBenefitClassID(), &found);
    if (found)
        lines << QStringLiteral("Benefit Class: \t") + text;
    text = cachedDescription("NetworkClassList", c.getNetworkClassID(), &found);
    if (found)
        lines << QStringLiteral("Network Class: \t") + text;
    if (c.getDeductible() >= 0)
        lines << QStringLiteral("Deductible: \t") + wizardAmount(c.getDeductible());
    lines << (c.getCopayRate() >= 0
                  ? QStringLiteral("Copay Rate: \t") + wizardAmount(c.getCopayRate()) + QLatin1Char('%')
                  : QStringLiteral("Copay Rate: \tNone."));
    lines << (c.getCopayLimit() >= 0 ? QStringLiteral("Copay Limit: \t") + wizardAmount(c.getCopayLimit())
                                     : QStringLiteral("Copay Limit: \tNo Limit."));
    lines << (c.getMaxOutOfPocket() >= 0
                  ? QStringLiteral("Max. Out of Pocket: \t") + wizardAmount(c.getMaxOutOfPocket())
                  : QStringLiteral("Max. Out of Pocket: \tNo Limit."));
    lines << (c.getAnnualVisitLimit() < 0
                  ? QStringLiteral("Paid Visits per Year: \tNot Limited.")
                  : QStringLiteral("Paid Visits per Year: \t") + QString::number(c.getAnnualVisitLimit()));
    lines << (c.getEncounterFee() >= 0 ? QStringLiteral("Encounter Fee: \t") + wizardAmount(c.getEncounterFee())
                                       : QStringLiteral("Encounter Fee: \tNone."));
    const auto yesNo = [](bool value) { return value ? QStringLiteral("Yes") : QStringLiteral("No"); };
    lines << QStringLiteral("Separate Deductible? \t") + yesNo(c.getSeparateDeductible());
    lines << QStringLiteral("Separate Copayment? \t") + yesNo(c.getSeparateCopayment());
    lines << QStringLiteral("Separate Out of Pocket Limit? \t") + yesNo(c.getSeparateMaxOutOfPocket());
    // Unlike the visit limit above, 0 counts as none here too: -1 and 0 both give "None.", and 3
    // gives "3 months."
    lines << (c.getCarryoverDeductiblePeriod() < 1 ? QStringLiteral("Carryover Deductible: \tNone.")
                                                   : QStringLiteral("Carryover Deductible: \t") +
                      QString::number(c.getCarryoverDeductiblePeriod()) + QStringLiteral(" months."));
    lines << (c.getSeparateLifetimeLimit() >= 0
                  ? QStringLiteral("Lifetime Limit: \t$") + wizardAmount(c.getSeparateLifetimeLimit())
                  : QStringLiteral("Lifetime Limit: \tNone."));
    lines << (c.getSeparateAnnualLimit() >= 0
                  ? QStringLiteral("Annual Limit: \t$") + wizardAmount(c.getSeparateAnnualLimit())
                  : QStringLiteral("Annual Limit: \tNone."));
    text = cachedDescription("BenefitContact", c.getBenefitContactID(), &found);
    if (found)
        lines << QStringLiteral("Benefit Contact: \t") + text;
    // The new contact is listed only when it is the one stored (no contact chosen).
    if (!contactChosen()) {
        const TBenefitContactSchema& contact = *m_contact;
        // The first address line decides whether the address is listed at all; the lines after it
        // begin with a tab, so they line up with the value and not with the caption.
        if (!contact.getAddress1().isEmpty()) {
            lines << QStringLiteral("Benefit Contact Address: \t") + contact.getAddress1();
            if (!contact.getAddress2().isEmpty())
                lines << QStringLiteral("\t") + contact.getAddress2();
            if (!contact.getCity().isEmpty())
                lines << QStringLiteral("\t") + contact.getCity() + QStringLiteral(", ") + contact.getState() +
                        QStringLiteral("  ") + contact.getPostalCode();
        }
        if (!contact.getEMailAddress().isEmpty())
            lines << QStringLiteral("Benefit Contact EMail: \t") + contact.getEMailAddress();
        if (!contact.getTelephone().isEmpty())
            lines << QStringLiteral("Benefit Contact Phone: \t") + contact.getTelephone();
        if (!contact.getEmergencyTelephone().isEmpty())
            lines << QStringLiteral("Emergeny Contact Phone: \t") + contact.getEmergencyTelephone();
    }
    return lines;
}

// --- The single-page form ---

void TAddBenefitCategoryWizard::loadFormView()
{
    // Fills the inputs of the single page from the records in one go. storeFormView reads the same
    // inputs back, so a column added to one of the two has to be added to the other.
    const Category& c = *m_category;
    const TBenefitContactSchema& contact = *m_contact;
    setFormChooserValue(stPeriod, c.getBenefitsPeriodID());
    setFormChooserValue(stBenefitClass, c.getBenefitClassID());
    setFormChooserValue(stNetworkClass, c.getNetworkClassID());
    for (const TValueStep& value : kValueSteps) {
        switch (value.type) {
        case witCurrency: setFormFloatValue(value.step, amountOf(c, value.field)); break;
        case witInteger: setFormIntValue(value.step, std::get<qint32>(c.fieldValue(value.field))); break;
        case witYesNo: setFormYesNoValue(value.step, std::get<bool>(c.fieldValue(value.field))); break;
        default: break;
        }
    }
    setFormChooserValue(stContact, c.getBenefitContactID());
    setFormAddress1(stContactAddress, contact.getAddress1());
    setFormAddress2(stContactAddress, contact.getAddress2());
    setFormCity(stContactAddress, contact.getCity());
    setFormState(stContactAddress, contact.getState());
    setFormPostalCode(stContactAddress, contact.getPostalCode());
    setFormTextValue(stContactEMail, contact.getEMailAddress());
    setFormTextValue(stContactTelephone, contact.getTelephone());
    setFormTextValue(stContactEmergencyTelephone, contact.getEmergencyTelephone());
}

// Takes the whole page into the records at once. The key gets no lookup here, so a category loaded
// earlier can end up with another key; storeAll settles that by the key when it writes.
void TAddBenefitCategoryWizard::storeFormView()
{
    Category& c = *m_category;
    TBenefitContactSchema& contact = *m_contact;
    c.setBenefitsPeriodID(getFormChooserValue(stPeriod));
    c.setBenefitClassID(getFormChooserValue(stBenefitClass));
    c.setNetworkClassID(getFormChooserValue(stNetworkClass));
    for (const TValueStep& value : kValueSteps) {
        switch (value.type) {
        case witCurrency: c.setFieldValue(value.field, getFormFloatValue(value.step)); break;
        case witInteger: c.setFieldValue(value.field, getFormIntValue(value.step)); break;
        case witYesNo: c.setFieldValue(value.field, getFormYesNoValue(value.step)); break;
        default: break;
        }
    }
    c.setBenefitContactID(getFormChooserValue(stContact));
    contact.setAddress1(getFormAddress1(stContactAddress));
    contact.setAddress2(getFormAddress2(stContactAddress));
    contact.setCity(getFormCity(stContactAddress));
    contact.setState(getFormState(stContactAddress));
    contact.setPostalCode(getFormPostalCode(stContactAddress));
    contact.setEMailAddress(getFormTextValue(stContactEMail));
    contact.setTelephone(getFormTextValue(stContactTelephone));
    contact.setEmergencyTelephone(getFormTextValue(stContactEmergencyTelephone));
}

// --- Finishing ---

int TAddBenefitCategoryWizard::checkBeforeFinish()
{
    // A category of no period, class or network belongs to nothing that shows it.
    for (const int step : {stPeriod, stBenefitClass, stNetworkClass})
        if (!isStepAnswered(step))
            return step;
    // No step has the number 0, so it can stand for nothing missing. Otherwise the first gap is
    // answered: with class and network both unset, that is the benefit class step.
    return 0;
}

// Writes the new contact, if there is one, and then the category, inside the transaction that
// finish opens. The order matters, because the category holds the contact's Identifier, which is
// read only after the contact is stored. The result is false as soon as one of the two cannot be
// stored.
bool TAddBenefitCategoryWizard::storeAll()
{
    Category& c = *m_category;
    if (!contactChosen() && newContactEntered()) {
        m_contact->setDescription(contactDescription());
        if (!m_contact->store())
            return false;
        // From here on contactChosen is true, which is why finish has to put the old value back
        // when the transaction fails.
        c.setBenefitContactID(m_contact->getIdentifier());
    }
    // The key decides, whatever the record held before: the stored category of the key
    // takes the values entered, else they make a new one.
    const int stored = storedCategoryId();
    if (stored != -1) {
        // A record that already is the stored row keeps its state. Any other takes over the row's
        // Identifier and is no longer new, so the write goes to the existing row instead of adding
        // a second one with the same key.
        if (c.isNewRecord() || c.getIdentifier() != stored) {
            c.setIdentifier(stored);
            c.setNew(false);
            c.setModified(true);
        }
    } else if (!c.isNewRecord() || c.getIdentifier() != -1) {
        // The key has no stored category, yet the record still points to one. Example: category 12
        // was loaded and its network class then changed to one without a category; dropping the 12
        // makes a new row and leaves category 12 alone.
        c.setIdentifier(-1);
        c.setNew(true);
        c.setModified(true);
    } else {
        c.setModified(true);
    }
    return c.store();
}

// Stores everything in one transaction and ends the wizard only on success. When storing fails,
// neither the broadcasts nor endWizard is reached, and the answers stay in the records.
void TAddBenefitCategoryWizard::finish()
{
    // storeAll may change the contact's Identifier, so the old one, and whether a contact will be
    // written, are noted before it runs.
    const int chosenContact = m_category->getBenefitContactID();
    const bool storesContact = chosenContact == -1 && newContactEntered();
    bool stored = false;
    try {
        stored = storeInTransaction([this] { return storeAll(); });
    } catch (...) {
        // A rollback undoes the database but not the record in memory, which could still hold the
        // Identifier of a contact that was never kept.
        m_category->setBenefitContactID(chosenContact);
        throw;
    }
    if (!stored) {
        // The contact went with the rollback: the category points to none again.
        m_category->setBenefitContactID(chosenContact);
        return;
    }
    // Announced only after the transaction has succeeded, and for the contacts only when this run
    // added one; choosing an existing contact leaves that table unchanged.
    if (storesContact)
        broadcastTableChanged(QStringLiteral("BenefitContact"));
    broadcastTableChanged(QStringLiteral("BenefitsPeriodDetails"));
    rememberFormView();
    // Anything the broadcasts have queued is handled before the wizard ends.
    TEventPump::runPending();
    endWizard();
}
