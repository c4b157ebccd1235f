/*
 * Implements the IWizardView interface as a Qt window with two ways of entering answers. In the
 * wizard view, one set of editors is shared by the steps, so the engine writes a step's value in
 * and reads the answer out before moving on. In the form view each step has its own row, kept in a
 * map by step number, and the calls with Form in their names take that number to find it. What the
 * user does leaves the window as view commands, or through the two callbacks the engine installs
 * for index choices and for entering a form editor. Next is worked out from the input type, the
 * accept-no-answer flag and the panel's content, so these must agree before enableControls() runs.
 */
#pragma once
// The one window every wizard shows: a frame with the step's caption, the instructions,
// the step number and a progress pie, one input panel per input type (exactly one shown
// at a time) and the wizard's buttons. It decides nothing about steps: the buttons send
// view commands to the engine, and Next stays enabled only while the panel shown holds
// an answer or the step accepts none.
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>

#include "dataentry/wizards/WizardView.h"
#include "ui/framework/View.h"

// Forward declarations are enough because this header only holds and returns pointers to these
// classes. Code that calls their methods, or converts such a pointer to QWidget*, has to include
// the full definition.
class QGroupBox;
class QLabel;
class QMenu;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QWidget;
class TLiteCheckListBox;
class TLiteComboBox;
class TLiteEdit;
class TLiteListBox;
class TLiteMemo;
class TLiteSpeedButton;
class TDateTimeEdit;
class TGridComboBox;
class TMarquee;
class TProgressPie;
class TRealEdit;

// TViewForm has to stay first in the base list: Qt's meta-object compiler requires the
// QObject-derived base before any plain interface.
class TfrmWizard : public TViewForm, public IWizardView {
    Q_OBJECT
public:
    explicit TfrmWizard(QWidget* parent = nullptr);
    ~TfrmWizard() override;

    // --- IWizardView ---
    void setController(TController* controller) override;
    // Returns the stored number rather than reading the step display; it is 0 until a step has
    // been set.
    int getStepNumber() const override { return m_stepNumber; }
    void setStepNumber(int value) override;
    void setStepCount(int count) override;
    // Stays witNil until the engine chooses a type.
    TWizardInputType getInputType() const override { return m_inputType; }
    void setInputType(TWizardInputType type) override;
    void setAcceptNoAnswer(bool value) override;
    QString getFrameCaption() const override;
    void setFrameCaption(const QString& value) override;
    // The window title is the only storage for this caption, so any other code that changes the
    // title changes what is returned here. The frame's caption is a separate text.
    QString getWizardCaption() const override { return windowTitle(); }
    void setWizardCaption(const QString& value) override { setWindowTitle(value); }
    QString getInstructions() const override;
    void setInstructions(const QString& value) override;
    QString getRawText() const override;
    void setRawText(const QString& value) override;
    QString getDateText() const override;
    void setDateText(const QString& value) override;
    QString getCurrencyText() const override;
    void setCurrencyText(const QString& value) override;
    QString getMemoValue() const override;
    void setMemoValue(const QString& value) override;
    void setMaxLength(int value) override;
    // Steps of the same input type share one editor, so an earlier step's answer would still be
    // there for the next one unless it is cleared or overwritten.
    void clearAnswers() override;
    QString getTextValue() const override;
    void setTextValue(const QString& value) override;
    int getIntValue() const override;
    void setIntValue(int value) override;
    double getFloatValue() const override;
    void setFloatValue(double value) override;
    TDateTime getDateValue() const override;
    void setDateValue(TDateTime value) override;
    // A bool cannot tell No from no choice at all. Ask hasYesNoAnswer() before taking false as the
    // user's answer.
    bool getYesNoValue() const override;
    void setYesNoValue(bool value) override;
    bool hasYesNoAnswer() const override;
    // The captions sit on the one pair of radio buttons that Yes/No steps share, so wording set
    // for one step can carry over to the next unless it is set again.
    void setYesNoCaptions(const QString& yes, const QString& no) override;
    void clearChooser() override;
    // Choices are named by identifier, not by position: an item added second with identifier 40 is
    // selected with setChooserValue(40), not with 1.
    void addChooserItem(const QString& text, int identifier) override;
    int getChooserValue() const override;
    void setChooserValue(int identifier) override;
    // Separate from clearChooser(): this drops the choice while the items stay, so a step can be
    // shown unanswered without filling the list again.
    void clearChooserSelection() override;
    QString getNewItemText() const override;
    void setNewItemText(const QString& value) override;
    void clearCheckList() override;
    void addCheckListItem(const QString& text, int identifier) override;
    QList<int> getCheckedItems() const override;
    void setCheckedItems(const QList<int>& identifiers) override;
    QString getTypefaceValue() const override;
    void setTypefaceValue(const QString& value) override;
    // No call to empty the salutation list is declared here, so the count is how a caller can see
    // that it is already filled and avoid adding the same entries twice.
    int getSalutationCount() const override;
    void addSalutationItem(const QString& text, int identifier) override;
    int getSalutation() const override;
    void setSalutation(int identifier) override;
    QString getFirstName() const override;
    void setFirstName(const QString& value) override;
    QString getMI() const override;
    void setMI(const QString& value) override;
    QString getLastName() const override;
    void setLastName(const QString& value) override;
    QString getAddress1() const override;
    QString getAddress2() const override;
    QString getCity() const override;
    QString getState() const override;
    QString getPostalCode() const override;
    // The five parts are written together but read one at a time. Form rows differ: there each
    // part has its own setter.
    void setAddress(const QString& address1, const QString& address2, const QString& city, const QString& state,
                    const QString& postalCode) override;
    void setChooserOptions(int flags) override;
    void setNameOptions(int flags) override;
    void setAddressOptions(int flags) override;
    void clearSummary() override;
    void addSummaryLine(const QString& text) override;
    void showDataInputError() override;
    void showWelcome(int stepCount) override;
    void setButtons(const TWizardButtons& buttons) override;
    // Hands out a copy, so changing the result does not touch the window; changes have to go
    // through setButtons().
    TWizardButtons getButtons() const override { return m_buttons; }
    void setIndexEntries(const QList<TWizardIndexEntry>& entries) override;
    // Replaces the earlier handler, as only one is kept. Whatever the handler captures must
    // outlive this window or be cleared by installing an empty one.
    void setIndexHandler(std::function<void(int index)> handler) override { m_indexHandler = std::move(handler); }
    void setTypeface(const QString& name) override;
    void setFormPanelVisible(bool visible) override;
    // The caller supplies the vertical position, so stacking rows without overlap is its job;
    // layoutFormRows() afterwards adjusts widths and horizontal positions only.
    void addFormRow(int step, TWizardInputType type, const QString& caption, int maxLength, int top) override;
    void addFormListItem(int step, const QString& text, int identifier) override;
    // Called with the step number, not the editor, so a row with several editors, such as a name
    // or an address, reports the same step from each of them.
    void setFormEnterHandler(std::function<void(int step)> handler) override { m_formEnter = std::move(handler); }
    void setFormLabelHighlighted(int step, bool highlighted) override;
    bool isFormLabelHighlighted(int step) const override;
    bool focusFormStep(int step) override;
    // Rows exist side by side, so these calls need the step to pick an editor, and they can read
    // or write a step other than the one being worked on.
    QString getFormTextValue(int step) const override;
    void setFormTextValue(int step, const QString& value) override;
    QString getFormMemoValue(int step) const override;
    void setFormMemoValue(int step, const QString& value) override;
    int getFormIntValue(int step) const override;
    void setFormIntValue(int step, int value) override;
    double getFormFloatValue(int step) const override;
    void setFormFloatValue(int step, double value) override;
    TDateTime getFormDateValue(int step) const override;
    QString getFormEntryText(int step) const override;
    void setFormDateValue(int step, TDateTime value) override;
    bool getFormYesNoValue(int step) const override;
    void setFormYesNoValue(int step, bool value) override;
    int getFormChooserValue(int step) const override;
    void setFormChooserValue(int step, int identifier) override;
    QString getFormTypefaceValue(int step) const override;
    void setFormTypefaceValue(int step, const QString& name) override;
    QList<int> getFormCheckedItems(int step) const override;
    void setFormCheckedItems(int step, const QList<int>& identifiers) override;
    int getFormSalutation(int step) const override;
    void setFormSalutation(int step, int identifier) override;
    QString getFormFirstName(int step) const override;
    void setFormFirstName(int step, const QString& value) override;
    QString getFormMI(int step) const override;
    void setFormMI(int step, const QString& value) override;
    QString getFormLastName(int step) const override;
    void setFormLastName(int step, const QString& value) override;
    QString getFormAddress1(int step) const override;
    void setFormAddress1(int step, const QString& value) override;
    QString getFormAddress2(int step) const override;
    void setFormAddress2(int step, const QString& value) override;
    QString getFormCity(int step) const override;
    void setFormCity(int step, const QString& value) override;
    QString getFormState(int step) const override;
    void setFormState(int step, const QString& value) override;
    QString getFormPostalCode(int step) const override;
    void setFormPostalCode(int step, const QString& value) override;
    void showWindow() override;
    void closeWindow() override;

    // Next follows the panel's answer.
    void enableControls() override;

    // --- For the form view and the tests ---
    // The scroll box of the form and the widget holding its rows.
    QScrollArea* formArea() const { return m_form; }
    QWidget* formPanel() const;
    // The editors of one step's row (nullptr for those its input type has not).
    struct TFormRow {
        QLabel* label = nullptr;
        TLiteEdit* text = nullptr;
        TRealEdit* number = nullptr;
        TDateTimeEdit* date = nullptr;
        TLiteMemo* memo = nullptr;
        // A drop-down here, where the wizard panel uses an open list box, since a row editor is by
        // default only 17 pixels high.
        TGridComboBox* chooser = nullptr;
        TLiteCheckListBox* checkList = nullptr;
        // Has to be the parent of the two buttons below. Qt makes radio buttons with the same
        // parent exclude each other, so without a container per row, picking Yes in one row would
        // clear the choice in another.
        QWidget* yesNoPanel = nullptr;
        QRadioButton* yes = nullptr;
        QRadioButton* no = nullptr;
        TGridComboBox* salutation = nullptr;
        TLiteEdit* firstName = nullptr;
        TLiteEdit* mi = nullptr;
        TLiteEdit* lastName = nullptr;
        // Address lines 1 and 2, city, state, postal code.
        TLiteEdit* address[5] = {};
    };
    // nullptr for a step without a row.
    const TFormRow* formRow(int step) const;
    QWidget* currentPanel() const;
    QString errorMessage() const;
    bool isErrorShown() const;
    bool isWelcomeShown() const;
    QMenu* indexMenu() const { return m_indexMenu; }
    // This accessor and those after it expose the live widgets without giving up ownership;
    // callers must not delete them.
    TLiteSpeedButton* backButton() const { return m_back; }
    TLiteSpeedButton* nextButton() const { return m_next; }
    TLiteSpeedButton* finishButton() const { return m_finish; }
    TLiteSpeedButton* cancelButton() const { return m_cancel; }
    TLiteSpeedButton* indexButton() const { return m_index; }
    TLiteSpeedButton* formViewButton() const { return m_formView; }
    TLiteSpeedButton* wizardViewButton() const { return m_wizardView; }
    TLiteEdit* textEdit() const { return m_text; }
    TDateTimeEdit* dateEdit() const { return m_date; }
    TRealEdit* currencyEdit() const { return m_currency; }
    TLiteMemo* memo() const { return m_memo; }
    TLiteListBox* chooserList() const { return m_chooser; }
    TLiteEdit* newItemEdit() const { return m_newItem; }
    TLiteListBox* summaryList() const { return m_summary; }
    TLiteCheckListBox* checkList() const { return m_checkList; }
    TLiteListBox* typefaceList() const { return m_typefaces; }
    QLabel* typefaceSample() const { return m_sample; }
    QRadioButton* yesButton() const { return m_yes; }
    QRadioButton* noButton() const { return m_no; }
    TLiteEdit* addressEdit(int index) const;
    TLiteEdit* firstNameEdit() const { return m_first; }
    TLiteEdit* lastNameEdit() const { return m_last; }

    // Opens the index pop-up at a point of the screen (the engine fills it first).
    void popupIndex(const QPoint& globalPosition);

protected:
    // Qt calls this before the window goes away, both for the user's close box and for close()
    // called in code; ignoring the event keeps the window open.
    void closeEvent(QCloseEvent* event) override;
    // Receives only the requests that the child widget under the pointer has not handled itself.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The widget pointers below start as nullptr, so this has to run before the engine's first
    // call that touches a widget.
    void build();
    QWidget* buildChooserPanel();
    QWidget* buildAddressPanel();
    QWidget* buildNamePanel();
    QWidget* buildTypefacePanel();
    QWidget* buildCheckListPanel();
    // The command is fixed when the button is made, so a new button needs a command of its own
    // rather than extra logic in the window.
    TLiteSpeedButton* makeButton(const QString& text, const QString& hint, TViewCommand command);
    void send(TViewCommand command, QObject* sender);
    void showSample(const QString& typeface);
    QString defaultState() const;
    // The reference stays valid while further rows are added, because std::map never moves its
    // elements; it ends when that row is erased.
    TFormRow& newFormRow(int step);
    // Makes a form editor: placed, borderless, tagged with its step, reporting its enter.
    template <class Editor>
    Editor* formEditor(int step, int left, int top, int width, int height = 17);
    // Takes a plain QObject so that one routine serves every editor class; the step is found from
    // the tag formEditor() put on the widget.
    void formEditorEntered(QObject* editor);
    // Widens the label column to the widest caption in the window's font (never below its
    // designed width), moves the editors right by as much, and widens the window to match.
    void layoutFormRows();

    int m_stepNumber = 0;
    TWizardInputType m_inputType = witNil;
    // False to begin with, so an empty panel holds Next back until the engine says the step may go
    // unanswered.
    bool m_acceptNoAnswer = false;
    bool m_closing = false;
    TWizardButtons m_buttons;
    // Empty until installed, and calling an empty std::function throws, so test it before use. The
    // same holds for m_formEnter.
    std::function<void(int)> m_indexHandler;
    std::function<void(int)> m_formEnter;
    // Look rows up with find(): operator[] on an unknown step would insert a row of null pointers,
    // and formRow() would then no longer return nullptr for it. Erasing an entry does not delete
    // its widgets, which belong to their Qt parents.
    std::map<int, TFormRow> m_formRows;
    QObject* m_formFocusWatch = nullptr;

    // From here on the raw pointers are references to widgets in this window's Qt tree; the tree
    // deletes them, so the destructor must not.
    QGroupBox* m_frame = nullptr;
    QLabel* m_instructions = nullptr;
    QString m_instructionsText;  // as set, with its designed line breaks
    TMarquee* m_stepDisplay = nullptr;
    TProgressPie* m_pie = nullptr;
    QLabel* m_welcome = nullptr;
    QGroupBox* m_error = nullptr;
    QLabel* m_errorText = nullptr;
    // Keeps the rule of one visible panel: making one page current hides the page before it, so
    // panels need no show and hide calls of their own.
    QStackedWidget* m_stack = nullptr;
    QWidget* m_empty = nullptr;
    QScrollArea* m_form = nullptr;
    // Editors are placed on it by coordinates, not by a Qt layout, so it does not grow by itself
    // as rows are added; its size has to be set for the scroll area to reach the last row.
    QWidget* m_formRowsWidget = nullptr;
    QWidget* m_body = nullptr;
    TLiteEdit* m_text = nullptr;
    TRealEdit* m_currency = nullptr;
    TDateTimeEdit* m_date = nullptr;
    TLiteMemo* m_memo = nullptr;
    QWidget* m_yesNo = nullptr;
    QRadioButton* m_yes = nullptr;
    QRadioButton* m_no = nullptr;
    TLiteListBox* m_summary = nullptr;
    QWidget* m_chooserPanel = nullptr;
    TLiteListBox* m_chooser = nullptr;
    TLiteSpeedButton* m_addItem = nullptr;
    TLiteSpeedButton* m_clearItem = nullptr;
    QLabel* m_newItemLabel = nullptr;
    TLiteEdit* m_newItem = nullptr;
    QWidget* m_addressPanel = nullptr;
    QList<TLiteEdit*> m_address;
    QLabel* m_address2Label = nullptr;
    QWidget* m_namePanel = nullptr;
    TLiteComboBox* m_salutation = nullptr;
    TLiteEdit* m_first = nullptr;
    QLabel* m_miLabel = nullptr;
    TLiteEdit* m_mi = nullptr;
    TLiteEdit* m_last = nullptr;
    QWidget* m_typefacePanel = nullptr;
    TLiteListBox* m_typefaces = nullptr;
    QLabel* m_sample = nullptr;
    QWidget* m_checkListPanel = nullptr;
    TLiteCheckListBox* m_checkList = nullptr;
    TLiteSpeedButton* m_back = nullptr;
    TLiteSpeedButton* m_next = nullptr;
    TLiteSpeedButton* m_finish = nullptr;
    TLiteSpeedButton* m_cancel = nullptr;
    TLiteSpeedButton* m_help = nullptr;
    // The button, not a position in the index; the pop-up list is m_indexMenu.
    TLiteSpeedButton* m_index = nullptr;
    TLiteSpeedButton* m_formView = nullptr;
    TLiteSpeedButton* m_wizardView = nullptr;
    QMenu* m_indexMenu = nullptr;
};

// The program's wizard window: into the main window's area when there is one.
std::unique_ptr<IWizardView> createWizardWindow();
