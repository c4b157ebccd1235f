#pragma once
// The engine under every wizard: a table of numbered steps that a subclass fills in its
// constructor, the walk through them (Back, Next, Finish, Cancel, Help, Index) with
// skipped steps and validation by input type, and the switch to the single-page form.
// Saving is the subclass's business (finish). The engine talks to its window only
// through IWizardView, so it holds no widget code.
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "dataentry/wizards/WizardView.h"
#include "foundation/VantrellException.h"
#include "ui/framework/Controller.h"

class TSchema;

QUILLORY_UNIT_ERROR(EWizardControllerError, "TWizardController::");

struct TStepInfo {
    QString caption;
    TWizardInputType inputType = witNil;
    // Below 1: unlimited.
    int maxLength = 0;
    bool acceptNoAnswer = false;
    // Fills the chooser list or check list of the step; not owned.
    TSchema* chooserSchema = nullptr;
    QString yesCaption;
    QString noCaption;
    // What the window shows above the step's answer as the step is shown; empty when the
    // wizard composes it itself.
    QString instructions;
};

// One row of a wizard's step table, as a wizard writes it down.
struct TWizardStep {
    int step;
    const char* caption;
    TWizardInputType type;
    bool acceptNoAnswer;
    int maxLength;  // of a text answer; below 1: unlimited
    const char* instructions;  // nullptr: composed as the step is shown
};

// What storeStep answers.
enum TStoreResult : int { srGoOn = 0, srStay = 1, srEndWizard = 2, srRestart = 3 };

class TWizardController : public TController {
    Q_OBJECT
public:
    // With the program's wizard window.
    explicit TWizardController(QObject* parent = nullptr);
    // With the window given (owned from now on).
    explicit TWizardController(std::unique_ptr<IWizardView> view, QObject* parent = nullptr);
    ~TWizardController() override;

    IWizardView* wizard() const { return m_view.get(); }

    // --- The step table, addressed from 1; it grows as steps are added ---
    void setStepCount(int count);
    // The whole table from its rows (the count is the highest step of a row).
    void setSteps(std::span<const TWizardStep> rows);
    int getStepCount() const { return static_cast<int>(m_steps.size()); }
    void setStepCaption(int step, const QString& caption);
    void setStepChooser(int step, const QString& caption, TSchema* schema);
    // The schema of a chooser step whose caption stands.
    void setStepChooser(int step, TSchema* schema);
    void setStepType(int step, TWizardInputType type, bool acceptNoAnswer, int maxLength = 0);
    void setStepYesNoCaptions(int step, const QString& yes, const QString& no);
    const TStepInfo& stepInfo(int step) const;

    // The setting that remembers whether the wizard was last finished in the form view
    // ("FormView." + the wizard's name): run opens the form when it reads "YES".
    QString getFormViewKey() const { return m_formViewKey; }
    void setFormViewKey(const QString& key) { m_formViewKey = key; }
    int getHelpContext() const { return m_helpContext; }
    void setHelpContext(int context) { m_helpContext = context; }
    bool getFormViewMode() const { return m_formViewMode; }
    int getCurrentFormStep() const { return m_currentFormStep; }
    bool getAcceptNoAnswer() const { return m_acceptNoAnswer; }
    TSchema* getChooserSchema() const { return m_chooserSchema; }
    int getStepNumber() const;
    // True while the step shown is stored on the way to the form view: its result is not
    // acted on, so a wizard asks no question (a duplicate check, say) then.
    bool isSwitchingToForm() const { return m_switchingToForm; }
    // True once the wizard has ended (its deletion is queued).
    bool isEnding() const { return m_ending; }

    // --- Non-virtual operations ---
    void setAcceptNoAnswer(bool value);
    void setChooserSchema(TSchema* schema, int textColumn = 1);
    void addListItem();
    void nextStep();
    void backStep();
    void gotoStep(int step, bool storeFirst = true);
    void buildPopupMenu();
    void popupMenuClick(int index);
    void showHelp();
    void initFormView();
    void showFormView();
    void showWizardView();
    void setCurrentFormStep(int step);
    // A form editor took the focus: its step becomes the current one and its label is
    // highlighted in place of the previous step's.
    void formEditorEnter(int step);
    // How far a step's row moves the running top of the form down.
    static int formRowHeight(TWizardInputType type);

    // --- The single-page form's values, by step (what loadFormView and storeFormView use)
    QString getFormTextValue(int step) const { return m_view->getFormTextValue(step); }
    void setFormTextValue(int step, const QString& value) { m_view->setFormTextValue(step, value); }
    QString getFormMemoValue(int step) const { return m_view->getFormMemoValue(step); }
    void setFormMemoValue(int step, const QString& value) { m_view->setFormMemoValue(step, value); }
    int getFormIntValue(int step) const { return m_view->getFormIntValue(step); }
    void setFormIntValue(int step, int value) { m_view->setFormIntValue(step, value); }
    double getFormFloatValue(int step) const { return m_view->getFormFloatValue(step); }
    void setFormFloatValue(int step, double value) { m_view->setFormFloatValue(step, value); }
    TDateTime getFormDateValue(int step) const { return m_view->getFormDateValue(step); }
    void setFormDateValue(int step, TDateTime value) { m_view->setFormDateValue(step, value); }
    bool getFormYesNoValue(int step) const { return m_view->getFormYesNoValue(step); }
    void setFormYesNoValue(int step, bool value) { m_view->setFormYesNoValue(step, value); }
    int getFormChooserValue(int step) const { return m_view->getFormChooserValue(step); }
    void setFormChooserValue(int step, int identifier) { m_view->setFormChooserValue(step, identifier); }
    QString getFormTypefaceValue(int step) const { return m_view->getFormTypefaceValue(step); }
    void setFormTypefaceValue(int step, const QString& name) { m_view->setFormTypefaceValue(step, name); }
    QList<int> getFormCheckedItems(int step) const { return m_view->getFormCheckedItems(step); }
    void setFormCheckedItems(int step, const QList<int>& ids) { m_view->setFormCheckedItems(step, ids); }
    int getFormSalutation(int step) const { return m_view->getFormSalutation(step); }
    void setFormSalutation(int step, int identifier) { m_view->setFormSalutation(step, identifier); }
    QString getFormFirstName(int step) const { return m_view->getFormFirstName(step); }
    void setFormFirstName(int step, const QString& value) { m_view->setFormFirstName(step, value); }
    QString getFormMI(int step) const { return m_view->getFormMI(step); }
    void setFormMI(int step, const QString& value) { m_view->setFormMI(step, value); }
    QString getFormLastName(int step) const { return m_view->getFormLastName(step); }
    void setFormLastName(int step, const QString& value) { m_view->setFormLastName(step, value); }
    QString getFormAddress1(int step) const { return m_view->getFormAddress1(step); }
    void setFormAddress1(int step, const QString& value) { m_view->setFormAddress1(step, value); }
    QString getFormAddress2(int step) const { return m_view->getFormAddress2(step); }
    void setFormAddress2(int step, const QString& value) { m_view->setFormAddress2(step, value); }
    QString getFormCity(int step) const { return m_view->getFormCity(step); }
    void setFormCity(int step, const QString& value) { m_view->setFormCity(step, value); }
    QString getFormState(int step) const { return m_view->getFormState(step); }
    void setFormState(int step, const QString& value) { m_view->setFormState(step, value); }
    QString getFormPostalCode(int step) const { return m_view->getFormPostalCode(step); }
    void setFormPostalCode(int step, const QString& value) { m_view->setFormPostalCode(step, value); }

    // The engine answers the window's commands; every other code is ignored.
    void viewListener(TViewCommand command, int argument, int& result, QObject* sender, const QString& text) override;

    // --- What a wizard overrides ---
    virtual void storeFormView() {}
    virtual void loadFormView() {}
    virtual bool validateStep(int step);
    virtual int checkBeforeFinish() { return 0; }
    virtual void doStep(int step);
    virtual int storeStep(int step)
    {
        (void)step;
        return srGoOn;
    }
    virtual bool isStepAnswered(int step)
    {
        (void)step;
        return true;
    }
    virtual void finish() = 0;
    virtual bool skipStep(int step)
    {
        (void)step;
        return false;
    }
    virtual void run();

protected:
    // The salutations of the name rows: the program's cached SalutationList copy, or
    // nullptr without the program's main window.
    virtual TSchema* salutationSchema();

    // Ends the wizard without saving: closes the window and queues the controller's
    // deletion (it may be inside one of its own calls now). finish calls it after saving.
    void endWizard();

    // Writes the form-view setting as the wizard is finished: "YES" in the form view,
    // else "NO". Cancelling writes nothing.
    void rememberFormView();
    // Runs the writes of a finish as one transaction on the program's data controller.
    // True once committed. When a write answers false or raises, everything is rolled
    // back: the records stored inside go back to new (keys -1, marks restored), so the
    // wizard can stay open with its answers and a second Finish stores everything once.
    // A raised error is passed on after the rollback.
    bool storeInTransaction(const std::function<bool()>& writes);
    // The same; when the writes fail or raise, undo first puts back what they changed in
    // the wizard's own answers (a record they chose for it, say).
    bool storeInTransaction(const std::function<bool()>& writes, const std::function<void()>& undo);
    // Tells every other live controller that a table changed (command 29); a wizard calls
    // it for each table it stored, after the commit.
    void broadcastTableChanged(const QString& table);
    // Whether the program's setting of that key is on; off without the main window.
    static bool settingOn(const QString& key);

    // --- Summary lines: "caption: <tab>value" ---
    void addSummary(const QString& caption, const QString& value);
    // "$" and the amount with two decimals.
    void addSummaryMoney(const QString& caption, double amount);
    // The day as the date fields show it (mm/dd/yyyy where the user's date order is month
    // first); no line for a date not set.
    void addSummaryDate(const QString& caption, TDateTime date);
    // The Description (column 1) of the schema's row with that Identifier; no line when
    // there is no such row.
    void addSummaryChoice(const QString& caption, TSchema* schema, int identifier);

private:
    void construct();
    bool formViewSettingOn() const;
    TStepInfo& step(int number);
    void moveTo(int target);
    // One step on or back (direction +1 or -1) after the present step is stored.
    void moveBy(int direction);
    void handleStoreResult(int result, int target);
    void setButtonsAfterMove();
    void cancelWizard();
    void finishCommand();
    // The first step whose form row holds a text that reads as no date, amount or whole
    // number (as its step would refuse it), and that text; 0 when every row reads.
    int refusedFormStep(QString& typed) const;
    void fillChooser(TSchema* schema, int textColumn, const QString& select);

    std::unique_ptr<IWizardView> m_view;
    std::vector<TStepInfo> m_steps;
    int m_helpContext = -1;
    QString m_formViewKey;
    bool m_formViewMode = false;
    bool m_switchingToForm = false;
    int m_currentFormStep = 0;
    bool m_acceptNoAnswer = false;
    bool m_ending = false;
    TSchema* m_chooserSchema = nullptr;
    int m_chooserTextColumn = 1;
};
