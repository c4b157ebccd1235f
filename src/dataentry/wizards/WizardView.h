#pragma once
// What the wizard engine sees of its window: the input types, the values of the panel
// now shown, the buttons and the index entries. The window implements it; the engine's
// tests put a plain object in its place.
#include <QList>
#include <QString>

#include <functional>

#include "platform/DateTime.h"

class TController;

enum TWizardInputType : int {
    witNil = 0,
    witMemo = 1,
    witText = 2,
    witInteger = 3,
    witDate = 4,
    witCurrency = 5,
    witTelephone = 6,
    witAddress = 7,
    witName = 8,
    witSummary = 9,
    witChooser = 10,
    witYesNo = 11,
    witTypeface = 12,
    witCheckList = 13,
};

// The enabled buttons of the window; the default button is Next or Finish.
struct TWizardButtons {
    bool back = false;
    bool next = true;
    bool finish = false;
    bool cancel = true;
    bool formView = true;
    bool wizardView = false;
    bool index = true;
    bool finishIsDefault = false;
    bool operator==(const TWizardButtons& other) const = default;
};

// One entry of the index pop-up. Icons: 0 the step shown, 1 answered, 3 optional and not
// answered, 4 required and not answered, 5 skipped.
struct TWizardIndexEntry {
    QString caption;
    bool enabled = true;
    int icon = 0;
    bool operator==(const TWizardIndexEntry& other) const = default;
};

class IWizardView {
public:
    virtual ~IWizardView() = default;

    virtual void setController(TController* controller) = 0;

    // 0 when empty.
    virtual int getStepNumber() const = 0;
    virtual void setStepNumber(int value) = 0;
    // The progress pie's maximum.
    virtual void setStepCount(int count) = 0;
    virtual TWizardInputType getInputType() const = 0;
    // Shows that type's panel, focuses it and re-evaluates Next.
    virtual void setInputType(TWizardInputType type) = 0;
    virtual void setAcceptNoAnswer(bool value) = 0;
    virtual QString getFrameCaption() const = 0;
    virtual void setFrameCaption(const QString& value) = 0;
    virtual QString getWizardCaption() const = 0;
    virtual void setWizardCaption(const QString& value) = 0;
    virtual QString getInstructions() const = 0;
    virtual void setInstructions(const QString& value) = 0;

    // The editors as typed (what validation reads and rewrites).
    virtual QString getRawText() const = 0;
    virtual void setRawText(const QString& value) = 0;
    virtual QString getDateText() const = 0;
    virtual void setDateText(const QString& value) = 0;
    virtual QString getCurrencyText() const = 0;
    virtual void setCurrencyText(const QString& value) = 0;
    virtual QString getMemoValue() const = 0;
    virtual void setMemoValue(const QString& value) = 0;
    // Below 1: unlimited.
    virtual void setMaxLength(int value) = 0;

    // Empties every answer the panels hold (the lists keep their rows): a step shows only
    // the value the wizard puts in for it, never what an earlier step left there.
    virtual void clearAnswers() = 0;

    // The typed values.
    virtual QString getTextValue() const = 0;
    virtual void setTextValue(const QString& value) = 0;
    virtual int getIntValue() const = 0;
    virtual void setIntValue(int value) = 0;
    virtual double getFloatValue() const = 0;
    virtual void setFloatValue(double value) = 0;
    virtual TDateTime getDateValue() const = 0;
    virtual void setDateValue(TDateTime value) = 0;
    // True only while Yes is checked; hasYesNoAnswer tells whether either is.
    virtual bool getYesNoValue() const = 0;
    virtual void setYesNoValue(bool value) = 0;
    virtual bool hasYesNoAnswer() const = 0;
    virtual void setYesNoCaptions(const QString& yes, const QString& no) = 0;

    // The chooser list and the check list, filled by the engine.
    virtual void clearChooser() = 0;
    virtual void addChooserItem(const QString& text, int identifier) = 0;
    virtual int getChooserValue() const = 0;
    virtual void setChooserValue(int identifier) = 0;
    virtual void clearChooserSelection() = 0;
    virtual QString getNewItemText() const = 0;
    virtual void setNewItemText(const QString& value) = 0;
    virtual void clearCheckList() = 0;
    virtual void addCheckListItem(const QString& text, int identifier) = 0;
    virtual QList<int> getCheckedItems() const = 0;
    virtual void setCheckedItems(const QList<int>& identifiers) = 0;

    virtual QString getTypefaceValue() const = 0;
    virtual void setTypefaceValue(const QString& value) = 0;
    // The salutation list, filled by the engine the first time a name step is shown.
    virtual int getSalutationCount() const = 0;
    virtual void addSalutationItem(const QString& text, int identifier) = 0;
    // The SalutationList Identifier, -1 when none.
    virtual int getSalutation() const = 0;
    virtual void setSalutation(int identifier) = 0;
    virtual QString getFirstName() const = 0;
    virtual void setFirstName(const QString& value) = 0;
    virtual QString getMI() const = 0;
    virtual void setMI(const QString& value) = 0;
    virtual QString getLastName() const = 0;
    virtual void setLastName(const QString& value) = 0;
    virtual QString getAddress1() const = 0;
    virtual QString getAddress2() const = 0;
    virtual QString getCity() const = 0;
    virtual QString getState() const = 0;
    virtual QString getPostalCode() const = 0;
    // An empty state takes the setting "DefaultState".
    virtual void setAddress(const QString& address1, const QString& address2, const QString& city, const QString& state,
                            const QString& postalCode) = 0;
    // Bit 0: the clear button; bit 1: the new-item edit and its add button.
    virtual void setChooserOptions(int flags) = 0;
    // Bit 0 enables the salutation, bit 1 the middle initial; clear bits change nothing.
    virtual void setNameOptions(int flags) = 0;
    // Bit 0 disables the second address line.
    virtual void setAddressOptions(int flags) = 0;
    virtual void clearSummary() = 0;
    virtual void addSummaryLine(const QString& text) = 0;

    virtual void showDataInputError() = 0;
    virtual void showWelcome(int stepCount) = 0;
    virtual void setButtons(const TWizardButtons& buttons) = 0;
    virtual TWizardButtons getButtons() const = 0;
    // The index pop-up's entries, rebuilt each time it opens; a chosen entry is
    // reported to the handler with its index (0 for step 1).
    virtual void setIndexEntries(const QList<TWizardIndexEntry>& entries) = 0;
    virtual void setIndexHandler(std::function<void(int index)> handler) = 0;
    virtual void setTypeface(const QString& name) = 0;
    // The single-page form in place of the step panels.
    virtual void setFormPanelVisible(bool visible) = 0;

    // --- The single-page form: one row of editors per step, addressed by step number.
    // Builds the row of one step at the top given (pixels from the form's top edge): the
    // editors of its input type and, for every type but witNil and witSummary, a label
    // with the caption. maxLength below 1: unlimited.
    virtual void addFormRow(int step, TWizardInputType type, const QString& caption, int maxLength, int top) = 0;
    // Adds an entry to the list of a step's chooser, check list or salutation box.
    virtual void addFormListItem(int step, const QString& text, int identifier) = 0;
    // Reported with the editor's step whenever a form editor takes the focus.
    virtual void setFormEnterHandler(std::function<void(int step)> handler) = 0;
    // The step's label in the highlight colour or back in the window-text colour; a
    // step without a label ignores it.
    virtual void setFormLabelHighlighted(int step, bool highlighted) = 0;
    virtual bool isFormLabelHighlighted(int step) const = 0;
    // Focuses the first of the step's editors in the order chooser, text, date, number,
    // memo, Yes, salutation, first address line; false when the step has none of them.
    virtual bool focusFormStep(int step) = 0;

    // The values of the rows. A step without the editor asked for reads as empty (-1
    // for identifiers and amounts) and ignores what is set.
    virtual QString getFormTextValue(int step) const = 0;
    virtual void setFormTextValue(int step, const QString& value) = 0;
    virtual QString getFormMemoValue(int step) const = 0;
    virtual void setFormMemoValue(int step, const QString& value) = 0;
    // The number editor truncated to an integer; -1 when it is empty or holds no number.
    virtual int getFormIntValue(int step) const = 0;
    virtual void setFormIntValue(int step, int value) = 0;
    // -1.0 when empty or holding no amount.
    virtual double getFormFloatValue(int step) const = 0;
    virtual void setFormFloatValue(int step, double value) = 0;
    virtual TDateTime getFormDateValue(int step) const = 0;
    // The text of a date, amount or whole-number row as typed.
    virtual QString getFormEntryText(int step) const = 0;
    virtual void setFormDateValue(int step, TDateTime value) = 0;
    virtual bool getFormYesNoValue(int step) const = 0;
    virtual void setFormYesNoValue(int step, bool value) = 0;
    // The Identifier of the chosen row, -1 when none.
    virtual int getFormChooserValue(int step) const = 0;
    virtual void setFormChooserValue(int step, int identifier) = 0;
    virtual QString getFormTypefaceValue(int step) const = 0;
    virtual void setFormTypefaceValue(int step, const QString& name) = 0;
    virtual QList<int> getFormCheckedItems(int step) const = 0;
    virtual void setFormCheckedItems(int step, const QList<int>& identifiers) = 0;
    virtual int getFormSalutation(int step) const = 0;
    virtual void setFormSalutation(int step, int identifier) = 0;
    virtual QString getFormFirstName(int step) const = 0;
    virtual void setFormFirstName(int step, const QString& value) = 0;
    virtual QString getFormMI(int step) const = 0;
    virtual void setFormMI(int step, const QString& value) = 0;
    virtual QString getFormLastName(int step) const = 0;
    virtual void setFormLastName(int step, const QString& value) = 0;
    virtual QString getFormAddress1(int step) const = 0;
    virtual void setFormAddress1(int step, const QString& value) = 0;
    virtual QString getFormAddress2(int step) const = 0;
    virtual void setFormAddress2(int step, const QString& value) = 0;
    virtual QString getFormCity(int step) const = 0;
    virtual void setFormCity(int step, const QString& value) = 0;
    virtual QString getFormState(int step) const = 0;
    virtual void setFormState(int step, const QString& value) = 0;
    virtual QString getFormPostalCode(int step) const = 0;
    virtual void setFormPostalCode(int step, const QString& value) = 0;

    virtual void showWindow() = 0;
    // Closes the window for good; the engine calls it as it ends.
    virtual void closeWindow() = 0;
};
