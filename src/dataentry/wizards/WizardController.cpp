/*
 * Runs a wizard from a table of numbered steps, either one question at a time or as a single-page
 * form holding every row. Window commands arrive in viewListener; a move first stores the current
 * answers through storeStep, whose result picks the step to go to, and doStep then sets up the
 * editors that all steps share. The step number lives in the view, not here, so it must be set
 * there before the buttons and the step are refreshed. The step table has to be filled before run,
 * which builds the form rows from it. Once m_ending is set, late commands and handlers do nothing.
 */
#include "dataentry/wizards/WizardController.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QWidget>

#include <cmath>

#include "data/DataController.h"
#include "data/Schema.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryController.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/Wizard.h"
#include "dataentry/wizards/WizardSchemas.h"
#include "dataentry/wizards/WizardTexts.h"
#include "foundation/Date.h"
#include "foundation/EventPump.h"
#include "foundation/HtmlHelp.h"
#include "foundation/IsXxx.h"
#include "foundation/MessageDlg.h"
#include "foundation/Toolbox.h"
#include "shell/Main.h"
#include "ui/controls/RealEdit.h"

namespace {

// The decltype(auto) return type hands the body's own result back unchanged, which is how
// validateStep returns its bool from inside the guard.
template <class F>
decltype(auto) guard(int code, const char* method, F&& body)
{
    return failure::guarded<EWizardControllerError>(code, method, std::forward<F>(body));
}

// Blanks alone count as no answer.
bool isEmptyAnswer(const QString& text)
{
    return trim(text).isEmpty();
}

}  // namespace

TWizardController::TWizardController(QObject* parent) : TWizardController(createWizardWindow(), parent) {}

TWizardController::TWizardController(std::unique_ptr<IWizardView> view, QObject* parent)
    : TController(parent), m_view(std::move(view))
{
    guard(7803, "create", [&] { construct(); });
}

void TWizardController::construct()
{
    if (!m_view)
        throw EWizardControllerError(QStringLiteral("create - no wizard window"), 7803);
    m_view->setController(this);
    // The handler sits in the view and may be called late, so it holds a QPointer, which turns
    // null when the engine is deleted, and also checks m_ending.
    m_view->setIndexHandler([guardThis = QPointer<TWizardController>(this)](int index) {
        if (guardThis && !guardThis->m_ending)
            guardThis->popupMenuClick(index);
    });
    // A window that goes without the engine (its main window closed) takes the engine
    // with it.
    if (auto* object = dynamic_cast<QObject*>(m_view.get())) {
        connect(object, &QObject::destroyed, this, [this] {
            (void)m_view.release();
            // The window is already being destroyed at this point, so the line above gives up
            // ownership without deleting it; otherwise the unique_ptr would delete it a second
            // time. From here on m_view is null, which getStepNumber and viewListener allow for.
            m_ending = true;
            deleteLater();
        });
    }
}

TWizardController::~TWizardController()
{
    try {
        guard(7804, "destroy", [&] {
            if (!m_view)
                return;
            // The disconnect comes before the window is closed and deleted below. Otherwise its
            // destroyed signal would run the handler set in construct on an engine that is itself
            // halfway through destruction.
            if (auto* object = dynamic_cast<QObject*>(m_view.get()))
                disconnect(object, nullptr, this, nullptr);
            m_view->setIndexHandler({});
            m_view->setController(nullptr);
            m_view->closeWindow();
            m_view.reset();
        });
    } catch (const std::exception&) {
        // A destructor must not throw; the window is gone either way.
    }
}

// --- The step table ---

TStepInfo& TWizardController::step(int number)
{
    // Steps are numbered from 1 while the vector starts at 0, so step 3 is m_steps[2]. Step 0 or a
    // number past the end throws instead of reading outside the table.
    if (number < 1 || number > getStepCount())
        throw EWizardControllerError(
            QStringLiteral("step %1 is not in the wizard's %2 steps").arg(number).arg(getStepCount()), 7810);
    return m_steps[static_cast<size_t>(number - 1)];
}

const TStepInfo& TWizardController::stepInfo(int number) const
{
    // Uses the range check of step; the result is handed out as const again, so the cast changes
    // nothing.
    return const_cast<TWizardController*>(this)->step(number);
}

void TWizardController::setStepCount(int count)
{
    // A negative count becomes 0. Growing the table keeps the existing steps and adds default
    // ones; shrinking it drops the steps at the end. The view is told the same count.
    m_steps.resize(static_cast<size_t>(std::max(count, 0)));
    m_view->setStepCount(getStepCount());
}

void TWizardController::setSteps(std::span<const TWizardStep> rows)
{
    int count = 0;
    // The count is the highest step number, not the number of rows, so rows may come in any order
    // and leave gaps: rows for steps 1, 2 and 5 make five steps, of which 3 and 4 get nothing from
    // the rows.
    for (const TWizardStep& row : rows)
        count = std::max(count, row.step);
    setStepCount(count);
    for (const TWizardStep& row : rows) {
        // This also clears the step's chooser list, so setStepChooser has to be called after
        // setSteps, not before.
        setStepCaption(row.step, QString::fromUtf8(row.caption));
        setStepType(row.step, row.type, row.acceptNoAnswer, row.maxLength);
        step(row.step).instructions = QString::fromUtf8(row.instructions);
    }
}

void TWizardController::setStepChooser(int number, TSchema* schema)
{
    // A number past the end extends the table; a number below 1 is refused by step. The caption
    // stays as it was, unlike in the overload that takes one.
    if (number > getStepCount())
        setStepCount(number);
    step(number).chooserSchema = schema;
}

void TWizardController::setStepCaption(int number, const QString& caption)
{
    if (number > getStepCount())
        setStepCount(number);
    TStepInfo& info = step(number);
    info.caption = caption;
    // A step given only a caption loses any list it had. To keep a list, set it after the caption
    // or use the overload that takes both.
    info.chooserSchema = nullptr;
}

void TWizardController::setStepChooser(int number, const QString& caption, TSchema* schema)
{
    if (number > getStepCount())
        setStepCount(number);
    TStepInfo& info = step(number);
    info.caption = caption;
    info.chooserSchema = schema;
}

void TWizardController::setStepType(int number, TWizardInputType type, bool acceptNoAnswer, int maxLength)
{
    if (number > getStepCount())
        setStepCount(number);
    TStepInfo& info = step(number);
    info.inputType = type;
    info.acceptNoAnswer = acceptNoAnswer;
    info.maxLength = maxLength;
}

void TWizardController::setStepYesNoCaptions(int number, const QString& yes, const QString& no)
{
    if (number > getStepCount())
        setStepCount(number);
    TStepInfo& info = step(number);
    // An empty caption is allowed: doStep then shows plain Yes or No.
    info.yesCaption = yes;
    info.noCaption = no;
}

int TWizardController::getStepNumber() const
{
    // Answers 0, which is no valid step, once the window has been destroyed.
    return m_view ? m_view->getStepNumber() : 0;
}

// --- Running ---

void TWizardController::run()
{
    guard(7802, "run", [&] {
        // The form rows are built before the window is shown, from the step table as it stands
        // now; steps added later get no row here.
        initFormView();
        if (TfrmMain* main = TfrmMain::instance()) {
            const QString typeface = main->getPermanentValue(QStringLiteral("DisplayNormalTypeface.Name"));
            if (!typeface.isEmpty())
                m_view->setTypeface(typeface);
        }
        m_view->showWindow();
        TWizardButtons buttons;
        // Each button offers the view that is not open at the moment.
        buttons.formView = !m_formViewMode;
        buttons.wizardView = m_formViewMode;
        buttons.back = false;
        buttons.next = true;
        buttons.finish = false;
        buttons.cancel = true;
        m_view->setButtons(buttons);
        // The step number must be set before showFormView, which stores the current step by that
        // number.
        m_view->setStepNumber(1);
        if (formViewSettingOn())
            showFormView();
    });
}

bool TWizardController::formViewSettingOn() const
{
    // A wizard without a key has no such setting and opens step by step.
    return !m_formViewKey.isEmpty() && settingOn(m_formViewKey);
}

bool TWizardController::settingOn(const QString& key)
{
    TfrmMain* main = TfrmMain::instance();
    // Without a main window there is nowhere to read a setting from, so it counts as off.
    return main && TToolbox::toBoolean(main->getPermanentValue(key));
}

void TWizardController::addSummary(const QString& caption, const QString& value)
{
    m_view->addSummaryLine(caption + QStringLiteral(": \t") + value);
}

void TWizardController::addSummaryMoney(const QString& caption, double amount)
{
    addSummary(caption, QStringLiteral("$") + TToolbox::formatCurrency(amount));
}

void TWizardController::addSummaryDate(const QString& caption, TDateTime date)
{
    // An unset date adds no line at all rather than an empty one.
    if (TDate::isDateSet(date))
        addSummary(caption, TDate(date).asDateString(1));
}

void TWizardController::addSummaryChoice(const QString& caption, TSchema* schema, int identifier)
{
    // The text comes from column 1 of the row that was located; an identifier that is not found
    // adds no line.
    if (wizardLocate(schema, identifier))
        addSummary(caption, schema->getFieldValue(1));
}

void TWizardController::rememberFormView()
{
    // Saved under the same key that formViewSettingOn reads, so the next run opens in the view
    // used last.
    if (TfrmMain* main = TfrmMain::instance(); main && !m_formViewKey.isEmpty())
        main->setPermanentValueBool(m_formViewKey, m_formViewMode);
}

void TWizardController::doStep(int)
{
    guard(7810, "doStep", [&] {
        // The step is read from the view and the argument is ignored. The entry is copied, so it
        // stays valid even if the table is resized while the step is being set up.
        const TStepInfo info = step(getStepNumber());
        // The input type goes first because setChooserSchema and fillChooser read it back from the
        // view; with the previous step's type still set, a list step could be refused.
        m_view->setInputType(info.inputType);
        // The editors are shared by every step: the subclass puts in what it holds.
        m_view->clearAnswers();
        // The salutations, the first time a name is asked, from the shared copy of the table.
        if (info.inputType == witName && m_view->getSalutationCount() == 0)
            if (TSchema* salutations = salutationSchema())
                for (bool more = salutations->first(); more && !salutations->eof(); more = salutations->next())
                    m_view->addSalutationItem(salutations->getFieldValue(1), salutations->getFieldIntegerValue(0));
        if (info.inputType == witYesNo)
            m_view->setYesNoCaptions(info.yesCaption.isEmpty() ? QStringLiteral("Yes") : info.yesCaption,
                                     info.noCaption.isEmpty() ? QStringLiteral("No") : info.noCaption);
        if (info.chooserSchema)
            setChooserSchema(info.chooserSchema);
        // An empty caption or empty instructions leave the previous step's text in place.
        if (!info.caption.isEmpty())
            m_view->setFrameCaption(info.caption);
        if (!info.instructions.isEmpty())
            m_view->setInstructions(info.instructions);
        setAcceptNoAnswer(info.acceptNoAnswer);
        // Any length below 1 is passed on as 0.
        m_view->setMaxLength(info.maxLength >= 1 ? info.maxLength : 0);
    });
}

void TWizardController::setAcceptNoAnswer(bool value)
{
    // Kept here as well as in the view because validateStep needs the flag of the step being
    // shown.
    m_acceptNoAnswer = value;
    m_view->setAcceptNoAnswer(value);
}

bool TWizardController::validateStep(int)
{
    return guard(7811, "validateStep", [&] {
        // The check follows the input type now shown, not the argument. Dates and telephone
        // numbers that pass are written back in their laid-out form, so storeStep reads that text
        // and not the raw typing.
        switch (m_view->getInputType()) {
        case witInteger: {
            const QString text = trim(m_view->getRawText());
            if (m_acceptNoAnswer && text.isEmpty())
                return true;
            // A number the integer value cannot hold is refused like any other non-integer.
            bool fits = false;
            (void)text.toInt(&fits);
            // 3000000000 is made of digits but exceeds 2147483647, so toInt reports failure and
            // the step is refused. An empty answer that is required fails here too.
            return isInteger(text) && fits;
        }
        case witDate: {
            const QString text = trim(m_view->getDateText());
            if (m_acceptNoAnswer && text.isEmpty())
                return true;
            const TDateTime value = TDate::valueOf(text);
            if (!TDate::isDateSet(value))
                return false;
            m_view->setDateText(TDate(value).asDateString(1));
            return true;
        }
        case witCurrency: {
            const QString text = m_view->getCurrencyText();
            if (m_acceptNoAnswer && isEmptyAnswer(text))
                return true;
            // An amount as the field reads it, in the user's way or the program's, and
            // kept to the cent.
            return TRealEdit::checkText(text) == numbertext::TAmountText::Amount;
        }
        case witTelephone: {
            // Laid out by the formatter when that fits, else kept as typed: never cut.
            const std::optional<QString> kept = wizardTelephone(m_view->getRawText(), step(getStepNumber()).maxLength);
            if (!kept)
                return false;
            m_view->setRawText(*kept);
            return true;
        }
        // The other input types have no format to check, so they pass here.
        default: return true;
        }
    });
}

// --- Moving ---

void TWizardController::setButtonsAfterMove()
{
    const int number = getStepNumber();
    // Starts from the present buttons, so those not set here keep their state. With five steps,
    // step 1 offers Next without Back, and step 5 offers Back and Finish, with Finish as the
    // default.
    TWizardButtons buttons = m_view->getButtons();
    buttons.back = number > 1;
    buttons.next = number < getStepCount();
    buttons.finish = number >= getStepCount();
    buttons.finishIsDefault = buttons.finish;
    m_view->setButtons(buttons);
}

void TWizardController::handleStoreResult(int result, int target)
{
    // The target counts only for srGoOn; the other results decide for themselves where the wizard
    // goes.
    switch (result) {
    case srGoOn:
        m_view->setStepNumber(target);
        setButtonsAfterMove();
        doStep(target);
        break;
    // Setting the step up again clears the editors, so what is shown afterwards is what the
    // subclass holds and not what was typed.
    case srStay: doStep(getStepNumber()); break;
    case srEndWizard: endWizard(); break;
    case srRestart:
        // A restart goes to step 2, or to step 1 in a wizard that has only one step.
        m_view->setStepNumber(std::min(2, getStepCount()));
        setButtonsAfterMove();
        doStep(getStepNumber());
        break;
    default:
        // An unknown result is raised as an error, so a mistake in a subclass does not pass as a
        // move.
        throw EWizardControllerError(QStringLiteral("storeStep answered %1, which means nothing").arg(result), 7814);
    }
}

void TWizardController::nextStep()
{
    guard(7812, "nextStep", [&] { moveBy(+1); });
}

void TWizardController::backStep()
{
    guard(7813, "backStep", [&] { moveBy(-1); });
}

void TWizardController::moveBy(int direction)
{
    const int result = storeStep(getStepNumber());
    // storeStep may end the wizard itself, and then the view must not be used any more.
    if (m_ending)
        return;
    // For any result but srGoOn the target stays at the current step.
    int target = getStepNumber();
    if (result == srGoOn) {
        // Past the skipped steps, but never past the first or the last step.
        const int last = direction > 0 ? getStepCount() : 1;
        // Going forward from step 2 of 6 with 3 and 4 skipped, the target runs 3, 4, 5 and stops
        // at 5. At step 6 the loop ends without asking skipStep, so the last step is shown even if
        // it would be skipped; the same holds for step 1 going back.
        do
            target += direction;
        while ((direction > 0 ? target < last : target > last) && skipStep(target));
        // Brings a move off either end back inside: forward from step 6 of 6 gives 7, which
        // becomes 6, and back from step 1 gives 0, which becomes 1.
        target = direction > 0 ? std::min(target, last) : std::max(target, last);
    }
    handleStoreResult(result, target);
}

void TWizardController::gotoStep(int target, bool storeFirst)
{
    guard(7814, "gotoStep", [&] {
        (void)step(target);
        // Without storing, the editors' contents are dropped. This is for callers whose answers
        // are already stored and whose step panel may hold old values.
        if (!storeFirst) {
            m_view->setStepNumber(target);
            setButtonsAfterMove();
            doStep(target);
            return;
        }
        const int result = storeStep(getStepNumber());
        if (m_ending)
            return;
        handleStoreResult(result, target);
    });
}

// --- Commands ---

void TWizardController::viewListener(TViewCommand command, int, int&, QObject*, const QString&)
{
    if (m_ending || !m_view)
        return;
    switch (command) {
    case vcAddDetail: addListItem(); break;
    case vcCancel: cancelWizard(); break;
    case vcHelp: showHelp(); break;
    // Back stores the step like Next does, but without running validateStep first.
    case vcBackStep: backStep(); break;
    case vcNextStep:
        if (validateStep(getStepNumber()))
            nextStep();
        else
            m_view->showDataInputError();
        break;
    case vcFinish: finishCommand(); break;
    // Despite its name this command only clears the chooser's selection; vcWizardView is the one
    // that leaves the form.
    case vcViewAsWizard: m_view->clearChooserSelection(); break;
    case vcFiltersChanged: buildPopupMenu(); break;
    case vcCustomSort: showFormView(); break;
    case vcWizardView: showWizardView(); break;
    default: break;
    }
}

void TWizardController::finishCommand()
{
    if (m_formViewMode) {
        // A date, amount or whole number the form cannot read is refused on its own
        // step, as typed.
        QString typed;
        // Only the fact of a refusal matters here: showWizardView looks for the row again and puts
        // its text on the step.
        if (refusedFormStep(typed) != 0) {
            showWizardView();
            return;
        }
        storeFormView();
    }
    // The result is 0 when the wizard may finish, otherwise the number of the step to fix.
    const int target = checkBeforeFinish();
    if (target == 0) {
        finish();
        return;
    }
    // The step to fix is shown in the step-by-step view, whichever view was open.
    if (m_formViewMode) {
        // The form was stored above, so the mode is switched off directly; showWizardView would
        // store it a second time.
        m_formViewMode = false;
        m_view->setFormPanelVisible(false);
        TWizardButtons buttons = m_view->getButtons();
        buttons.index = true;
        buttons.formView = true;
        buttons.wizardView = false;
        m_view->setButtons(buttons);
        // The step panel was hidden behind the form and may hold old values, so it must not be
        // stored on the way.
        gotoStep(target, false);
        return;
    }
    gotoStep(target);
}

void TWizardController::cancelWizard()
{
    const int answer = TfrmMessageDlg::showMessage(
        QStringLiteral("Are you sure that you want to cancel this Wizard? Your work will not be saved."),
        mkConfirmation, mbYes | mbNo, 25);
    if (answer == mrYes)
        endWizard();
}

void TWizardController::endWizard()
{
    if (m_ending)
        return;
    // Set before the pending events run, so a command or a second call arriving among them is
    // ignored. The window can also go away during those events, which is why m_view is tested
    // afterwards.
    m_ending = true;
    TEventPump::runPending();
    if (m_view) {
        m_view->setIndexHandler({});
        m_view->setController(nullptr);
        if (auto* object = dynamic_cast<QObject*>(m_view.get()))
            disconnect(object, nullptr, this, nullptr);
        m_view->closeWindow();
    }
    // This is often reached from one of the engine's own methods, so deletion waits until control
    // is back in the event loop.
    deleteLater();
}

void TWizardController::showHelp()
{
    // A context of 0 or less means the wizard has no help topic.
    if (m_helpContext <= 0)
        return;
    HtmlHelp(qobject_cast<QWidget*>(dynamic_cast<QObject*>(m_view.get())), QString(), HH_HELP_CONTEXT, m_helpContext);
}

// --- The chooser ---

void TWizardController::fillChooser(TSchema* schema, int textColumn, const QString& select)
{
    const TWizardInputType type = m_view->getInputType();
    const bool checkList = type == witCheckList;
    if (checkList)
        m_view->clearCheckList();
    else
        m_view->clearChooser();
    schema->sort(1, true);
    int selected = -1;
    for (bool more = schema->first(); more && !schema->eof(); more = schema->next()) {
        const QString text = schema->getFieldValue(textColumn);
        const int identifier = schema->getFieldIntegerValue(0);
        if (checkList)
            m_view->addCheckListItem(text, identifier);
        else
            m_view->addChooserItem(text, identifier);
        // Selects the first row whose text matches, so a later row with the same text does not
        // replace it. A negative value means nothing has been found yet.
        if (!select.isEmpty() && selected < 0 && text == select)
            selected = identifier;
    }
    if (selected >= 0)
        m_view->setChooserValue(selected);
}

void TWizardController::setChooserSchema(TSchema* schema, int textColumn)
{
    guard(7817, "setChooserSchema", [&] {
        if (!schema)
            throw EWizardControllerError(QStringLiteral("setChooserSchema - aSchema is NIL!"), 7816);
        // The view must already show a chooser or a check list, so a caller has to set the input
        // type first.
        const TWizardInputType type = m_view->getInputType();
        if (type != witChooser && type != witCheckList)
            throw EWizardControllerError(
                QStringLiteral("setChooserSchema - invalid input type: %1!").arg(static_cast<int>(type)), 9999);
        // Remembered because addListItem stores its new row in this same list.
        m_chooserSchema = schema;
        m_chooserTextColumn = textColumn;
        fillChooser(schema, textColumn, QString());
    });
}

void TWizardController::addListItem()
{
    guard(7805, "addListItem", [&] {
        const QString text = trim(m_view->getNewItemText());
        if (text.isEmpty() || !m_chooserSchema)
            return;
        // The list is often the program's shared copy: whatever the store does, it is
        // read again afterwards, so a refused row does not leave it holding that row alone.
        TSchema* list = m_chooserSchema;
        const auto reload = [list] {
            list->reset();
            list->restore();
        };
        list->reset();
        list->setFieldValue(1, text);
        bool stored = false;
        try {
            stored = list->store();
        } catch (...) {
            reload();
            throw;
        }
        // The list must be read again before it is shown, since until now it holds only the row
        // being added.
        reload();
        if (!stored)
            return;  // the new-item text stays for another try
        // The record windows' code list of the table was read without the new row.
        TDataEntryController::codeListChanged(list->getTableName());
        // Passing the text selects the new row, and the form update below then reads its
        // identifier back as the chooser's value.
        fillChooser(list, 1, text);
        // The form's lists were filled when the wizard started: the new row joins every
        // row of the form that offers this list, so the form can show it chosen.
        if (const int added = m_view->getChooserValue(); added >= 0)
            for (int number = 1; number <= getStepCount(); ++number)
                if (step(number).chooserSchema == list)
                    m_view->addFormListItem(number, text, added);
        m_view->setNewItemText(QString());
    });
}

// --- The index pop-up ---

void TWizardController::buildPopupMenu()
{
    guard(7807, "buildPopupMenu", [&] {
        QList<TWizardIndexEntry> entries;
        const int shown = getStepNumber();
        for (int number = 1; number <= getStepCount(); ++number) {
            const TStepInfo& info = step(number);
            TWizardIndexEntry entry;
            entry.caption = QStringLiteral("%1. ").arg(number) + info.caption;
            // Skipped steps are listed but disabled rather than left out, because popupMenuClick
            // works out the step from the position in the menu.
            entry.enabled = !skipStep(number);
            // The order of the tests matters: a skipped step gets icon 5 even if it is the one
            // shown. After that come 0 for the step shown, 1 for an answered one, and 3 or 4 for
            // an unanswered one that may or may not be left empty.
            if (!entry.enabled)
                entry.icon = 5;
            else if (number == shown)
                entry.icon = 0;
            else if (isStepAnswered(number))
                entry.icon = 1;
            else
                entry.icon = info.acceptNoAnswer ? 3 : 4;
            entries.append(entry);
        }
        m_view->setIndexEntries(entries);
    });
}

void TWizardController::popupMenuClick(int index)
{
    guard(7806, "popupMenuClick", [&] {
        // The menu counts from 0 and the steps from 1, so entry 3 opens step 4. Choosing the step
        // already shown does nothing, not even a store.
        const int target = index + 1;
        if (target == getStepNumber() || target < 1 || target > getStepCount())
            return;
        if (validateStep(getStepNumber()))
            gotoStep(target);
        else
            m_view->showDataInputError();
    });
}

// --- The single-page form ---

int TWizardController::formRowHeight(TWizardInputType type)
{
    // Steps with nothing to type take no room, and the taller editors take 54 instead of 18. These
    // heights must suit the rows the view draws, since initFormView adds them up.
    switch (type) {
    case witNil:
    case witSummary: return 0;
    case witMemo:
    case witCheckList:
    case witAddress: return 18 + 36;
    default: return 18;
    }
}

TSchema* TWizardController::salutationSchema()
{
    // The engine on its own (no main window, no database named) has no list to read.
    const TDataController* data = TDataController::instance();
    if (!TfrmMain::instance() && (!data || data->getDatasource().isEmpty()))
        return nullptr;
    return TCustomControllerManager::instance().getSingletonSchemaByName(QStringLiteral("SalutationList"));
}

void TWizardController::initFormView()
{
    guard(7801, "initFormView", [&] {
        m_view->setFormEnterHandler([guardThis = QPointer<TWizardController>(this)](int number) {
            if (guardThis && !guardThis->m_ending)
                guardThis->formEditorEnter(number);
        });
        TSchema* salutations = nullptr;
        int top = 0;
        for (int number = 1; number <= getStepCount(); ++number) {
            const TStepInfo& info = step(number);
            m_view->addFormRow(number, info.inputType, info.caption, info.maxLength, top);
            TSchema* list = nullptr;
            if (info.inputType == witChooser || info.inputType == witCheckList)
                list = info.chooserSchema;
            else if (info.inputType == witName) {
                // Fetched at the first name step and used again for later ones.
                if (!salutations)
                    salutations = salutationSchema();
                list = salutations;
            }
            // The rows the list holds now, from the first visible one.
            if (list)
                for (bool more = list->first(); more && !list->eof(); more = list->next())
                    m_view->addFormListItem(number, list->getFieldValue(1), list->getFieldIntegerValue(0));
            // For a chooser, a memo, a summary and a date in that order, the rows start at 0, 18,
            // 72 and 72.
            top += formRowHeight(info.inputType);
        }
    });
}

void TWizardController::formEditorEnter(int number)
{
    // A value of 0 means that no row has been entered yet, so there is no highlight to remove.
    if (m_currentFormStep >= 1)
        m_view->setFormLabelHighlighted(m_currentFormStep, false);
    m_currentFormStep = number;
    m_view->setFormLabelHighlighted(number, true);
}

void TWizardController::setCurrentFormStep(int number)
{
    guard(7800, "setCurrentFormStep", [&] {
        // The label of the step left behind does not stay highlighted.
        if (m_currentFormStep >= 1 && m_currentFormStep != number)
            m_view->setFormLabelHighlighted(m_currentFormStep, false);
        m_currentFormStep = number;
        // The focus reports the enter as well once the window is active; before that
        // the highlight is set here.
        if (m_view->focusFormStep(number))
            formEditorEnter(number);
    });
}

void TWizardController::showFormView()
{
    guard(7808, "showFormView", [&] {
        // Already shown: storing the hidden step panel again would put its stale values
        // over the answers.
        if (m_formViewMode)
            return;
        {
            // The flag is true only during this store and is put back even if storeStep throws, so
            // storeStep can tell a change of view from a move. Its result is ignored: the form
            // opens whatever it answers.
            const QScopedValueRollback<bool> switching(m_switchingToForm, true);
            (void)storeStep(getStepNumber());
        }
        m_formViewMode = true;
        loadFormView();
        m_currentFormStep = 0;
        m_view->setFormPanelVisible(true);
        TWizardButtons buttons = m_view->getButtons();
        buttons.formView = false;
        // The form shows all the steps at once, so the index, Back and Next are switched off and
        // Finish becomes the default.
        buttons.index = false;
        buttons.wizardView = true;
        buttons.back = false;
        buttons.next = false;
        buttons.finish = true;
        buttons.finishIsDefault = true;
        m_view->setButtons(buttons);
        TEventPump::runPending();
        // The form opens on row 2, or on row 1 when there is only one step.
        setCurrentFormStep(std::min(2, getStepCount()));
    });
}

void TWizardController::showWizardView()
{
    guard(7809, "showWizardView", [&] {
        // Only from the form: storing a form that was never loaded would overwrite the
        // answers with its empty rows.
        if (!m_formViewMode)
            return;
        QString typed;
        // The refused text is picked up before the form is stored and hidden, so it can be shown
        // again as it was typed.
        const int refused = refusedFormStep(typed);
        m_formViewMode = false;
        storeFormView();
        m_view->setFormPanelVisible(false);
        TWizardButtons buttons = m_view->getButtons();
        buttons.index = true;
        buttons.formView = true;
        buttons.wizardView = false;
        m_view->setButtons(buttons);
        // A row that reads as no date, amount or whole number is the step shown, with its
        // text and the error.
        if (refused != 0)
            m_view->setStepNumber(refused);
        else if (getStepNumber() < 1)
            m_view->setStepNumber(1);
        setButtonsAfterMove();
        doStep(getStepNumber());
        // This must follow doStep, which clears the editors and would wipe the typed text.
        if (refused != 0) {
            switch (m_steps[static_cast<size_t>(refused - 1)].inputType) {
            case witDate: m_view->setDateText(typed); break;
            case witCurrency: m_view->setCurrencyText(typed); break;
            default: m_view->setRawText(typed); break;
            }
            m_view->showDataInputError();
        }
    });
}

int TWizardController::refusedFormStep(QString& typed) const
{
    // Blank rows pass here even on steps that need an answer; only text that cannot be read is
    // refused.
    const auto refuses = [](TWizardInputType type, const QString& text) {
        if (trim(text).isEmpty())
            return false;
        double value = 0.0;
        switch (type) {
        case witDate: return !TDate::isDateSet(TDate::valueOf(text));
        case witCurrency: return TRealEdit::checkText(text) != numbertext::TAmountText::Amount;
        // 12.5 is refused because it differs from its whole part 12, and 2147483648 because it is
        // one more than an int holds.
        case witInteger:
            // A whole number the integer value holds, as the step takes it.
            return TRealEdit::checkText(text, &value) != numbertext::TAmountText::Amount ||
                value != std::trunc(value) || value < -2147483648.0 || value > 2147483647.0;
        default: return false;
        }
    };
    for (int number = 1; number <= getStepCount(); ++number) {
        const QString text = m_view->getFormEntryText(number);
        if (refuses(m_steps[static_cast<size_t>(number - 1)].inputType, text)) {
            typed = text;
            return number;
        }
    }
    // The search stops at the first refused row, so a result of 0 means every row was readable.
    return 0;
}

// --- Storing ---

bool TWizardController::storeInTransaction(const std::function<bool()>& writes, const std::function<void()>& undo)
{
    bool stored = false;
    try {
        stored = storeInTransaction(writes);
    } catch (...) {
        // Runs undo when the writes throw, then lets the exception go on. A plain false leads to
        // undo below instead, so it runs once in either case and not at all after success.
        undo();
        throw;
    }
    if (!stored)
        undo();
    return stored;
}

bool TWizardController::storeInTransaction(const std::function<bool()>& writes)
{
    TDataController* data = TDataController::instance();
    // A missing data controller is an error and not a false result, so it cannot be taken for
    // writes that were refused.
    if (!data)
        throw EWizardControllerError(QStringLiteral("storeInTransaction - not connected to a database"), 9999);
    return data->storeInTransaction(writes);
}

void TWizardController::broadcastTableChanged(const QString& table)
{
    // Passes this as the sender, so that the other controllers hear of the change but the wizard
    // does not get its own message.
    TControllerCollection::instance().broadcastExceptSender(vcTableChanged, -1, this, table);
}
