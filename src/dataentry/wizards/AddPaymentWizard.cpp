/*
 * Leads the user through recording one payment to a healthcare provider and stores it with the
 * detail rows that split it by payment type. Each answer goes into the payment record, or into a
 * few flags and the breakdown list, as its step is stored, and showing a step reads it back from
 * there, so the steps and the single-page form work on the same state. The chosen account drives
 * the rest: it decides which bills and visits are offered and may preset the payment type.
 * Finishing checks the required answers, writes payment and details in one transaction, and only
 * then tells other windows and starts the claim letter.
 */
#include "dataentry/wizards/AddPaymentWizard.h"

#include <QCoreApplication>

#include <cmath>

#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/DuplicateChecker.h"
#include "dataentry/wizards/PaymentDetails.h"
#include "dataentry/wizards/WizardSchemas.h"
#include "dataentry/wizards/WizardTexts.h"
#include "foundation/Date.h"
#include "foundation/EventPump.h"
#include "foundation/MessageDlg.h"
#include "foundation/Toolbox.h"
#include "schemas/providers/HealthcareProviderAccountSchema.h"
#include "schemas/providers/HealthcareProviderSchema.h"
#include "schemas/providers/MedicalBillSchema.h"
#include "schemas/providers/MedicalVisitSchema.h"
#include "schemas/providers/PaymentDetailsSchema.h"
#include "schemas/providers/PaymentSchema.h"
#include "shell/Main.h"
#include "ui/framework/ModalRunner.h"

namespace {

using W = TAddPaymentWizard;
using Payment = TPaymentSchema;

// The payment type that is reimbursed through a claim, and the provider's choice of
// claim submission that presets it.
constexpr int kClaimPaymentType = 6;
constexpr int kSubmittedByPatient = 2;
// The reserved visit that takes the payments recorded without one.
constexpr int kNoVisit = 1;
// A breakdown row counts from above half a cent.
constexpr double kSmallestAmount = 0.005;

// One writer is shared by the whole program, not one per wizard. It is reached through this
// function so that the setter and the wizards see the same object.
W::TClaimLetterWriter& claimLetterWriter()
{
    // Constructed on the first call, so it can be installed at startup whatever the order in which
    // other statics are initialised. It stays empty until a writer is set.
    static W::TClaimLetterWriter writer;
    return writer;
}

// clang-format off
const TWizardStep kSteps[] = {
    {W::sWelcome, "Welcome!", witNil, false, 0,
     "This wizard will walk you through the steps necessary to record a payment to a healthcare provider to your "
     "database."},
    {W::sDatePaid, "Date of Payment", witDate, false, 0,
     "Enter the date that you made the payment. Use \"T\" as a shortcut for Today's date."},
    {W::sProviderAccount, "Select Healthcare Provider", witChooser, false, 0,
     "From the list below, select the healthcare provider who was paid. "},
    {W::sAmount, "Amount Paid", witCurrency, false, 0,
     "Enter the total dollar amount paid to this healthcare provider."},
    {W::sBreakdown, "Include Breakdown Detail of Payment?", witYesNo, false, 0, nullptr},
    {W::sPaymentType, "Select Type of Payment", witChooser, false, 0,
     "From the list below, select the type of payment you made. Most likely, if you are remitting payment for a "
     "bill, this is a copayment or a payment for services not covered by your healthcare plan."},
    {W::sMedicalBill, "Select Correspondinding Medical Bill", witChooser, true, 0,
     "From the list below, select the medical bill that you are paying. This is an optional step, however by "
     "associating this payment with a particular bill, we will be able to make more accurate predictions and create "
     "more accurate reports for you."},
    {W::sMedicalVisit, "Select Correspondinding Healthcare Provider Visit", witChooser, true, 0,
     "From the list below, select the visit against which you are making a payment. This is an optional step, "
     "however by associating this payment with a particular visit, we will be able to make more accurate predictions "
     "and create more accurate reports for you."},
    {W::sClaimLetter, "Create Reimbursement Letter and Form?", witYesNo, true, 0,
     "You indicated a payment type that requires you to submit a form to your insurance carrier for reimbursement. "
     "Would you like the Quillory to generate this form and a cover letter for you once we're done entering this "
     "data?"},
    {W::sSummary, "All Done!", witSummary, false, 0,
     "Please review the information below. If correct. Press \"Finish\" to store this payment to your database. "
     "Otherwise, you may press \"Back\" to make any necessary corrections."},
};
// clang-format on

QString breakdownInstructions(double amount)
{
    // Built when the step is shown, because it quotes the amount just entered; the step table
    // therefore holds a null text for this step.
    return QStringLiteral(
               "Would you like to break down the total dollar amount into subcategories? Answer \"Yes\" "
               "to enter a list of dollar amounts that total to $") +
        TToolbox::formatCurrency(amount) + QStringLiteral(", the amount you entered in the ") +
        QStringLiteral("prior step. Answer \"No\" to assign the entire payment to a single category.");
}

}  // namespace

TAddPaymentWizard::TAddPaymentWizard(QObject* parent) : TWizardController(parent)
{
    build();
}

TAddPaymentWizard::TAddPaymentWizard(std::unique_ptr<IWizardView> view, QObject* parent)
    : TWizardController(std::move(view), parent)
{
    build();
}

// Defined here, where the schema headers are included, because a unique_ptr can only delete a
// complete type.
TAddPaymentWizard::~TAddPaymentWizard() = default;

void TAddPaymentWizard::start()
{
    (new TAddPaymentWizard())->run();
}

// Replaces the writer installed before. Passing an empty function turns the letter off again: the
// letter step is then skipped and finish calls nothing.
void TAddPaymentWizard::setClaimLetterWriter(TClaimLetterWriter writer)
{
    claimLetterWriter() = std::move(writer);
}

bool TAddPaymentWizard::hasClaimLetterWriter()
{
    return static_cast<bool>(claimLetterWriter());
}

// Shared by both constructors. The owned schemas must exist before the step choosers are set,
// since the visit step is given a plain pointer to one of them.
void TAddPaymentWizard::build()
{
    m_payment = std::make_unique<TPaymentSchema>();
    m_details = std::make_unique<TPaymentDetailsSchema>();
    m_bills = std::make_unique<TMedicalBillSchema>();
    m_visits = std::make_unique<TMedicalVisitSchema>();
    m_account = std::make_unique<THealthcareProviderAccountSchema>();
    // The element type is spelled out because the pointers are of different schema classes, from
    // which a common base cannot be deduced.
    for (auto* schema : std::initializer_list<TSchema*>{m_payment.get(), m_details.get(), m_bills.get(), m_visits.get(),
                                                        m_account.get()})
        schema->reset();

    // These lists are the program's shared copies, borrowed and not owned. Code that reads a row
    // from them locates it first and does not count on an earlier position.
    TCustomControllerManager& cache = TCustomControllerManager::instance();
    m_accounts = cache.getSingletonSchemaByName(QStringLiteral("HealthcareProviderAccount"));
    m_providers = cache.getSingletonSchemaByName(QStringLiteral("HealthcareProvider"));
    m_paymentTypes = cache.getSingletonSchemaByName(QStringLiteral("PaymentTypeList"));

    // The checker is one shared instance, so it is reset for each new wizard.
    TDuplicateChecker::instance()->reset();
    setHelpContext(39);
    setFormViewKey(QStringLiteral("FormView.AddPayment.Add"));
    setSteps(kSteps);
    setStepChooser(sProviderAccount, m_accounts);
    setStepChooser(sPaymentType, m_paymentTypes);
    // The bills are offered once an account is known; the visits are also the form's list.
    setStepChooser(sMedicalVisit, m_visits.get());
}

void TAddPaymentWizard::run()
{
    TWizardController::run();
    // The base class may already have ended the wizard, in which case neither the provider check
    // nor the first step may follow.
    if (isEnding())
        return;
    // A payment needs an account to go to, so without a single provider the wizard explains this
    // and ends before any step is shown.
    if (TLiteQuery::singleLong(QStringLiteral("SELECT COUNT(*) FROM HealthcareProvider")) <= 0) {
        TfrmMessageDlg::showMessage(
            QStringLiteral("Add at least one Healthcare Provider before adding a payment to a Healthcare Provider!"),
            mkWarning, mbOK, 1022);
        endWizard();
        return;
    }
    wizard()->setWizardCaption(QStringLiteral("Record a Payment to a Healthcare Provider"));
    // In form view mode the questions are on the single page, so no first step is opened.
    if (!getFormViewMode())
        doStep(1);
}

// --- The lists of steps 7 and 8 ---

// Every bill of the payment's account; none before an account is chosen.
void TAddPaymentWizard::loadBills()
{
    // Clearing first drops the rows and the criterion of an account chosen earlier. The account
    // set below then acts as the search criterion for restore.
    m_bills->reset();
    const int account = m_payment->getProviderAccountID();
    if (account < 0)
        return;
    m_bills->setProviderAccountID(account);
    // After a failed search the schema still holds the account set as criterion; the reset leaves
    // a truly empty list.
    if (!m_bills->restore())
        m_bills->reset();
}

// Every visit to the provider of the payment's account; none before an account is chosen.
void TAddPaymentWizard::loadVisits()
{
    // Visits belong to a provider, while bills belong to an account, so this takes two lookups:
    // account to provider, then provider to visits. Visits are thus not narrowed to the one
    // account.
    m_visits->reset();
    m_account->reset();
    const int account = m_payment->getProviderAccountID();
    if (account < 0)
        return;
    m_account->setIdentifier(account);
    // An account that cannot be read, or that names no provider, leaves the visit list empty
    // instead of searching with a meaningless provider.
    if (!m_account->restore() || m_account->getHealthcareProviderID() < 0) {
        m_account->reset();
        return;
    }
    m_visits->setProviderID(m_account->getHealthcareProviderID());
    if (!m_visits->restore())
        m_visits->reset();
}

// --- The breakdown ---

void TAddPaymentWizard::editBreakdown()
{
    // Works on a copy held by the window: the present breakdown is filled in, edited there and
    // read back only after OK.
    TfrmMain* main = TfrmMain::instance();
    TfrmPaymentDetails window(main);
    window.showPaymentTypes(m_paymentTypes);
    window.setExpectedTotal(m_payment->getAmount());
    for (const TBreakdownEntry& entry : m_breakdown)
        window.setTypeAmount(entry.paymentType, entry.amount);
    // Called once the earlier entries are in, so that the window's figures include them when it
    // opens.
    window.recalculate();
    // Cancelling returns before the list is cleared, so the breakdown entered earlier survives.
    if (IModalRunner::current().run(window) != mrOk)
        return;
    m_breakdown.clear();
    for (int row = 0; row < TfrmPaymentDetails::kRowCount; ++row) {
        const double amount = window.getRowAmount(row);
        // Blank rows are dropped here. A row of 0.00 is left out and one of 0.01 is kept, so the
        // stored list holds only entries that will become detail rows.
        if (amount > kSmallestAmount)
            m_breakdown.append({amount, window.getRowType(row)});
    }
}

// A breakdown that can be stored: some rows, adding up to the amount paid within a cent.
bool TAddPaymentWizard::breakdownComplete() const
{
    // An empty list is refused by itself, as it would otherwise pass for an amount of zero.
    if (m_breakdown.isEmpty())
        return false;
    double total = 0.0;
    for (const TBreakdownEntry& entry : m_breakdown)
        total += entry.amount;
    // Sums of cents held as doubles are rarely exact, hence the tolerance. For 100.00 paid, rows
    // of 60.00 and 40.00 pass, while 60.00 and 39.50 leave 0.50 over and fail.
    return wizardWithinACent(m_payment->getAmount() - total);
}

// --- The steps ---

bool TAddPaymentWizard::skipStep(int step)
{
    switch (step) {
    // With a breakdown, each row carries its own type, so there is no single type to ask for.
    case sPaymentType: return m_breakdownWanted;
    // Judged by the type of the payment itself, not by the breakdown rows. A type preset from the
    // provider counts here even when the type step was skipped.
    case sClaimLetter: return m_payment->getPaymentTypeID() != kClaimPaymentType || !hasClaimLetterWriter();
    default: return false;
    }
}

// The amount is tested for null and not for zero, so an entered 0.00 counts as an answer. Steps
// not listed are always answered; whether a breakdown adds up is checked in checkBeforeFinish.
bool TAddPaymentWizard::isStepAnswered(int step)
{
    switch (step) {
    case sDatePaid: return TDate::isDateSet(m_payment->getDatePaid());
    case sProviderAccount: return !m_payment->isNull(Payment::fProviderAccountID);
    case sAmount: return !m_payment->isNull(Payment::fAmount);
    case sPaymentType: return !m_payment->isNull(Payment::fPaymentTypeID);
    case sMedicalBill: return !m_payment->isNull(Payment::fMedicalBillID);
    case sMedicalVisit: return !m_payment->isNull(Payment::fMedicalVisitID);
    default: return true;
    }
}

void TAddPaymentWizard::doStep(int step)
{
    TWizardController::doStep(step);
    IWizardView* view = wizard();
    // Read back after the base call, because the step it ends up showing need not be the one asked
    // for. Everything below goes by this number.
    const int shown = getStepNumber();
    // Set on every chooser step, so that the option for payment types does not stay on for the
    // lists that follow.
    if (stepInfo(shown).inputType == witChooser)
        view->setChooserOptions(shown == sPaymentType ? 2 : 0);
    switch (shown) {
    case sWelcome: view->showWelcome(getStepCount()); break;
    case sDatePaid: view->setDateValue(m_payment->getDatePaid()); break;
    case sProviderAccount: view->setChooserValue(m_payment->getProviderAccountID()); break;
    case sAmount:
        // Nothing entered yet leaves the editor empty.
        if (!m_payment->isNull(Payment::fAmount))
            view->setFloatValue(m_payment->getAmount());
        break;
    case sBreakdown: view->setYesNoValue(m_breakdownWanted); break;
    case sPaymentType: view->setChooserValue(m_payment->getPaymentTypeID()); break;
    case sMedicalBill:
        // Loaded each time the step is shown, since the user may have gone back and changed the
        // account. The rows must be there before the list is attached and the earlier choice
        // selected in it.
        loadBills();
        setChooserSchema(m_bills.get());
        view->setChooserValue(m_payment->getMedicalBillID());
        break;
    case sMedicalVisit:
        // Same order as for the bills: load, attach, then select.
        loadVisits();
        setChooserSchema(m_visits.get());
        view->setChooserValue(m_payment->getMedicalVisitID());
        break;
    case sClaimLetter: view->setYesNoValue(m_letterWanted); break;
    case sSummary: fillSummary(); break;
    default: break;
    }
    // The one step whose instructions tell an answer of before.
    if (shown == sBreakdown)
        view->setInstructions(breakdownInstructions(m_payment->getAmount()));
}

bool TAddPaymentWizard::validateStep(int step)
{
    // The provider step has its own rule and does not run the base check; the other steps keep the
    // base behaviour.
    if (getStepNumber() != sProviderAccount)
        return TWizardController::validateStep(step);
    // A provider whose claims the patient submits presets the claim payment type, unless
    // a type was chosen already.
    const int chosen = wizard()->getChooserValue();
    // The choice is taken from the view because storeStep is what puts it into the payment.
    // Account and provider are looked up in turn, and if either is not found there is simply no
    // preset.
    if (wizardLocate(m_accounts, chosen)) {
        const int provider = m_accounts->getFieldIntegerValue(THealthcareProviderAccountSchema::fHealthcareProviderID);
        if (wizardLocate(m_providers, provider) &&
            m_providers->getFieldIntegerValue(THealthcareProviderSchema::fClaimSubmissionBy) == kSubmittedByPatient &&
            m_payment->getPaymentTypeID() == -1) {
            // For a provider marked 2 and a payment whose type is still -1, the type becomes 6.
            // The type step then opens with it selected, and the user can still change it.
            m_payment->setPaymentTypeID(kClaimPaymentType);
            m_letterWanted = true;
        }
    }
    // The step passes whether or not a preset was made.
    return true;
}

// Moves the answer of the step on screen into the payment or the flags. The result tells the base
// class how to continue: go on, start over or end the wizard.
int TAddPaymentWizard::storeStep(int step)
{
    (void)step;
    IWizardView* view = wizard();
    switch (getStepNumber()) {
    case sDatePaid: m_payment->setDatePaid(view->getDateValue()); break;
    case sProviderAccount: {
        const int chosen = view->getChooserValue();
        // A bill or visit chosen for another account is not one of this account's.
        if (chosen != m_payment->getProviderAccountID()) {
            // -1 stands for no choice. Choosing the same account again does not come here, so its
            // bill and visit are kept.
            m_payment->setMedicalBillID(-1);
            m_payment->setMedicalVisitID(-1);
        }
        m_payment->setProviderAccountID(chosen);
        break;
    }
    case sAmount: m_payment->setAmount(view->getFloatValue()); break;
    case sBreakdown:
        // The answer is kept even if the breakdown window is then cancelled. With no rows entered,
        // checkBeforeFinish later leads back to this step.
        m_breakdownWanted = view->getYesNoValue();
        // On the way to the form view no window is opened.
        if (m_breakdownWanted && !isSwitchingToForm())
            editBreakdown();
        break;
    case sPaymentType: {
        const int chosen = view->getChooserValue();
        // On the way to the form view the choice is just kept: the duplicate question could end or
        // restart the wizard in the middle of the switch.
        if (isSwitchingToForm()) {
            m_payment->setPaymentTypeID(chosen);
            break;
        }
        // Asked here because account, amount and date are known by now and only the type was
        // missing. It is passed as chosen, since the payment does not hold it yet.
        switch (TDuplicateChecker::instance()->checkSimilarPayment(m_payment->getIdentifier(),
                                                                   m_payment->getProviderAccountID(), chosen,
                                                                   m_payment->getAmount(), m_payment->getDatePaid())) {
        // Neither ending nor restarting stores the chosen type; only the default branch does.
        case mrCancel: return srEndWizard;
        case mrYes: return srRestart;
        default:
            m_payment->setPaymentTypeID(chosen);
            // This only ever switches the letter on. Choosing another type does not withdraw it.
            if (chosen == kClaimPaymentType)
                m_letterWanted = true;
            break;
        }
        break;
    }
    case sMedicalBill: m_payment->setMedicalBillID(view->getChooserValue()); break;
    case sMedicalVisit: m_payment->setMedicalVisitID(view->getChooserValue()); break;
    case sClaimLetter: m_letterWanted = view->getYesNoValue(); break;
    default: break;
    }
    return srGoOn;
}

// The answers a payment cannot be stored without (the form view lets any be left out),
// and a breakdown that was asked for but does not add up to the amount paid.
int TAddPaymentWizard::checkBeforeFinish()
{
    // Returns the first step that still needs an answer, in wizard order, so the user is taken to
    // the earliest gap; 0 at the end means the payment can be stored.
    for (const int step : {sDatePaid, sProviderAccount, sAmount})
        if (!isStepAnswered(step))
            return step;
    // The amount can be changed after the breakdown was entered. Rows of 60.00 and 40.00 that
    // matched 100.00 no longer do once the amount is 120.00, and the user is sent back to them.
    if (m_breakdownWanted && !breakdownComplete()) {
        TfrmMessageDlg::showMessage(QStringLiteral("The breakdown of this payment does not add up to its Amount "
                                                   "Paid. Please review the breakdown before you store the payment."),
                                    mkWarning, mbOK, 0);
        return sBreakdown;
    }
    // A type is required only where it is asked for; with a breakdown the rows supply the types.
    if (!skipStep(sPaymentType) && !isStepAnswered(sPaymentType))
        return sPaymentType;
    return 0;
}

// --- The single-page form ---

void TAddPaymentWizard::loadFormView()
{
    setFormDateValue(sDatePaid, m_payment->getDatePaid());
    setFormChooserValue(sProviderAccount, m_payment->getProviderAccountID());
    // An amount not entered yet is left alone, so the form does not show a zero the user never
    // typed.
    if (!m_payment->isNull(Payment::fAmount))
        setFormFloatValue(sAmount, m_payment->getAmount());
    setFormYesNoValue(sBreakdown, m_breakdownWanted);
    setFormChooserValue(sPaymentType, m_payment->getPaymentTypeID());
    setFormChooserValue(sMedicalBill, m_payment->getMedicalBillID());
    setFormChooserValue(sMedicalVisit, m_payment->getMedicalVisitID());
    setFormYesNoValue(sClaimLetter, m_letterWanted);
}

// The counterpart of loadFormView. The form carries only the yes or no of the breakdown, not its
// rows, so a Yes given here without rows is caught by checkBeforeFinish.
void TAddPaymentWizard::storeFormView()
{
    m_payment->setDatePaid(getFormDateValue(sDatePaid));
    const int account = getFormChooserValue(sProviderAccount);
    // Must come before the bill and visit are read below: the old account's choices are cleared
    // first, and a choice made on the form is then put on top.
    if (account != m_payment->getProviderAccountID()) {
        m_payment->setMedicalBillID(-1);
        m_payment->setMedicalVisitID(-1);
    }
    m_payment->setProviderAccountID(account);
    m_payment->setAmount(getFormFloatValue(sAmount));
    m_breakdownWanted = getFormYesNoValue(sBreakdown);
    m_payment->setPaymentTypeID(getFormChooserValue(sPaymentType));
    // The form's bill and visit rows are those known when it was built (none for the
    // bills): a bill or visit chosen on its step, which the form cannot show, is kept.
    if (const int bill = getFormChooserValue(sMedicalBill); bill >= 0)
        m_payment->setMedicalBillID(bill);
    if (const int visit = getFormChooserValue(sMedicalVisit); visit >= 0)
        m_payment->setMedicalVisitID(visit);
    m_letterWanted = getFormYesNoValue(sClaimLetter);
}

// --- The summary ---

void TAddPaymentWizard::fillSummary()
{
    // The summary is rebuilt from the current answers each time it is shown, so the earlier lines
    // have to go first.
    wizard()->clearSummary();
    addSummaryDate(QStringLiteral("Date Paid"), m_payment->getDatePaid());
    addSummaryMoney(QStringLiteral("Amount Paid"), m_payment->getAmount());
    addSummaryChoice(QStringLiteral("Healthcare Provider"), m_accounts, m_payment->getProviderAccountID());
    addSummaryChoice(QStringLiteral("Payment Type"), m_paymentTypes, m_payment->getPaymentTypeID());
    if (m_payment->getPaymentTypeID() == kClaimPaymentType && !hasClaimLetterWriter())
        addSummary(QStringLiteral("Reimbursement Letter"), QStringLiteral("Write the claim for this payment later."));
    const QString none = QStringLiteral("Not Specified.");
    // Bill and visit are named from the lists their steps last loaded. An identifier without a row
    // there is shown as not specified, although the payment still holds it.
    addSummary(QStringLiteral("Bill"),
               wizardLocate(m_bills.get(), m_payment->getMedicalBillID()) ? m_bills->getDescription() : none);
    addSummary(QStringLiteral("Visit"),
               wizardLocate(m_visits.get(), m_payment->getMedicalVisitID()) ? m_visits->getDescription() : none);
}

// --- Finishing ---

// The Description of the healthcare provider of the payment's account.
QString TAddPaymentWizard::providerDescription() const
{
    // Goes from account to provider through the shared lists. If either is missing the result is
    // empty, and the payment's description then consists of the date suffix alone.
    if (!wizardLocate(m_accounts, m_payment->getProviderAccountID()))
        return QString();
    const int provider = m_accounts->getFieldIntegerValue(THealthcareProviderAccountSchema::fHealthcareProviderID);
    if (!wizardLocate(m_providers, provider))
        return QString();
    return m_providers->getFieldValue(THealthcareProviderSchema::fDescription);
}

// The writes of a finish, inside its transaction: false as soon as one fails.
bool TAddPaymentWizard::storeRecords()
{
    // Both -1 and 0 mean that no visit was chosen, and such a payment is filed under the reserved
    // visit 1. This changes the answer itself, which is why finish puts it back after a failure.
    if (m_payment->getMedicalVisitID() <= 0)
        m_payment->setMedicalVisitID(kNoVisit);
    // Composed at this point because provider and date are final only now, and fitted to the field
    // before it is set.
    m_payment->setDescription(m_payment->fitToField(
        Payment::fDescription, providerDescription() + wizardDateSuffix(m_payment->getDatePaid())));
    // The payment goes first, since the detail rows below refer to it by its identifier.
    if (!m_payment->store())
        return false;

    auto storeDetail = [this](double amount, int paymentType) {
        // One schema object writes all the rows; the reset keeps values of the previous row from
        // carrying over into the next.
        m_details->reset();
        m_details->setPaymentID(m_payment->getIdentifier());
        m_details->setAmount(amount);
        m_details->setPaymentTypeID(paymentType);
        return m_details->store();
    };
    // Without a breakdown the full amount becomes a single detail row with the payment's own type,
    // so a reader of the details finds the whole payment there in both cases.
    if (!m_breakdownWanted)
        return storeDetail(m_payment->getAmount(), m_payment->getPaymentTypeID());
    // Stops at the first row that fails; the false result makes the surrounding transaction fail
    // as a whole.
    for (const TBreakdownEntry& entry : m_breakdown)
        if (entry.amount > kSmallestAmount && !storeDetail(entry.amount, entry.paymentType))
            return false;
    return true;
}

void TAddPaymentWizard::finish()
{
    // A failed store leaves the answers as they were: no visit stays no visit.
    const int chosenVisit = m_payment->getMedicalVisitID();
    // The first function does the writes, the second undoes the change to the answers if they
    // fail. On failure the wizard stays open, and nothing is announced or written as a letter.
    if (!storeInTransaction([this] { return storeRecords(); }, [&] { m_payment->setMedicalVisitID(chosenVisit); }))
        return;

    // Announced only after the transaction has succeeded, so that listeners who reload find the
    // new rows.
    broadcastTableChanged(QStringLiteral("Payment"));
    broadcastTableChanged(QStringLiteral("PaymentDetails"));
    rememberFormView();
    // Wanted once (the provider's claims are the patient's to submit, or the answer on its
    // step) stays wanted when another type is chosen later: the claim dialog lets the user
    // pick the payments to claim.
    if (m_letterWanted && hasClaimLetterWriter())
        claimLetterWriter()();
    // Lets events that are already waiting be handled before the wizard is ended, which must
    // remain the last call here.
    TEventPump::runPending();
    endWizard();
}
