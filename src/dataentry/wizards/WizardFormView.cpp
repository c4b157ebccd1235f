// The wizard window's single-page form: one row of editors per step, placed at fixed
// pixels, a label that is highlighted while its row has the focus, and the values of
// the rows by step number.
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

#include "dataentry/wizards/Wizard.h"
#include "foundation/Date.h"
#include "platform/Color.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteCheckListBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteMemo.h"
#include "ui/controls/RealEdit.h"

namespace {

constexpr int kEditorLeft = 220;
constexpr int kEditorHeight = 17;
constexpr int kWideEditor = 265;
// Six pixels narrower than kEditorLeft, which leaves a gap between a right-aligned caption and its
// editor.
constexpr int kLabelWidth = 214;
// The dynamic property that carries the step number on the editors, so the focus handler can find
// the step again from a bare QObject.
constexpr char kStepProperty[] = "Tag";
// An editor's designed left edge, before the label column grows.
constexpr char kLeftProperty[] = "designedLeft";
// The window's designed width, for the label column's designed width.
constexpr int kWindowWidth = 514;

// Reports the focus entering any editor it watches.
class TFocusWatch : public QObject {
public:
    // The watch knows nothing of steps or rows: it hands the widget that got the focus to the
    // callback, and one instance can serve many editors.
    TFocusWatch(QObject* parent, std::function<void(QObject*)> entered) : QObject(parent), m_entered(std::move(entered))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_entered(watched);
        // The event is passed on, not swallowed, so the editor still handles its own focus.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QObject*)> m_entered;
};

void setLabelColor(QLabel* label, TColor color)
{
    // Only the text role of the label's own palette is replaced; its other colours stay as they
    // were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(color));
    label->setPalette(palette);
}

}  // namespace

// Erasing first means that a step added twice starts again with an empty row, without editor
// pointers left over from the earlier type.
TfrmWizard::TFormRow& TfrmWizard::newFormRow(int step)
{
    m_formRows.erase(step);
    return m_formRows[step];
}

// Returns nullptr for a step that has no row, such as a witNil or witSummary step. The value
// functions below rely on this and test both the row and the editor they need, so asking a step of
// another type is harmless.
const TfrmWizard::TFormRow* TfrmWizard::formRow(int step) const
{
    const auto found = m_formRows.find(step);
    return found == m_formRows.end() ? nullptr : &found->second;
}

// Makes an editor as a child of the rows widget, which owns it, and marks it with its step and its
// designed left edge. The first call also creates the focus watch that later editors share.
template <class Editor>
Editor* TfrmWizard::formEditor(int step, int left, int top, int width, int height)
{
    if (!m_formFocusWatch)
        m_formFocusWatch = new TFocusWatch(this, [this](QObject* editor) { formEditorEntered(editor); });
    auto* editor = new Editor(m_formRowsWidget);
    editor->setGeometry(left, top, width, height);
    editor->setProperty(kStepProperty, step);
    // Kept apart from the actual position because layoutFormRows moves the editor. Each layout
    // starts from this value, so repeated layouts do not add up their shifts.
    editor->setProperty(kLeftProperty, left);
    editor->installEventFilter(m_formFocusWatch);
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Text, toQColor(clWindowText));
    editor->setPalette(palette);
    return editor;
}

void TfrmWizard::formEditorEntered(QObject* editor)
{
    // A widget without the step property gives an invalid variant, for which ok is false, and no
    // step is reported.
    bool ok = false;
    const int step = editor->property(kStepProperty).toInt(&ok);
    if (ok && m_formEnter)
        m_formEnter(step);
}

// Builds the editors for one step, then its label, then lays the whole form out again. Which
// pointers of the row are set depends on the type alone, and the value functions tell the kinds of
// row apart by them.
void TfrmWizard::addFormRow(int step, TWizardInputType type, const QString& caption, int maxLength, int top)
{
    if (type == witNil || type == witSummary)
        return;
    TFormRow& row = newFormRow(step);
    // The lambda captures top by reference, so the address case can move it down between calls and
    // the next edit lands on the next line.
    auto lineEdit = [&](int left, int width, int length) {
        auto* edit = formEditor<TLiteEdit>(step, left, top, width);
        edit->setFrame(false);
        if (length > 0)
            edit->setMaxLength(length);
        return edit;
    };
    auto comboBox = [&](int width) {
        auto* box = formEditor<TGridComboBox>(step, kEditorLeft, top, width);
        box->setEnforceMinimumHeight(false);
        box->setButtonCount(1);
        box->setBorderStyle(TGridComboBox::bsNone);
        return box;
    };
    switch (type) {
    case witText:
    case witTelephone:
        // Ten pixels a character up to the full width: a limit of 12 gives 120 pixels, a limit of
        // 40 gives 265 instead of 400. Without a limit the edit has the full width and no maximum
        // length.
        row.text =
            lineEdit(kEditorLeft, maxLength > 0 ? std::min(10 * maxLength, kWideEditor) : kWideEditor, maxLength);
        break;
    case witInteger:
    // Whole numbers and amounts share one kind of editor and differ only in how it formats: an
    // amount has the currency symbol, thousands separators and two decimals, a whole number none
    // of these.
    case witCurrency: {
        const bool money = type == witCurrency;
        row.number = formEditor<TRealEdit>(step, kEditorLeft, top, 100);
        row.number->setCurrencySymbol(money);
        row.number->setThousandsSeparator(money);
        row.number->setFixedDecimalPlaces(money ? 2 : 0);
        row.number->setBorderStyle(TBorderStyle::bsNone);
        row.number->setKeepsUnreadable(true);  // refused at Finish, as typed
        break;
    }
    case witDate:
        row.date = formEditor<TDateTimeEdit>(step, kEditorLeft, top, 100);
        row.date->setDateTimeStyle(dtDateOnly);
        row.date->setDateFormat(1);
        row.date->setRefreshOnExit(true);
        row.date->setKeepsUnreadable(true);  // refused at Finish, as typed
        row.date->setFirstPopupYear(TDateTimeEdit::earliestPopupYear);
        row.date->setLastPopupYear(QDate::currentDate().year() + TDateTimeEdit::popupYearsAhead);
        row.date->setBorderStyle(bsNone);
        // Starts the row empty, so a date nobody entered reads back as nullDate.
        row.date->setText(QString());
        break;
    case witMemo:
        row.memo = formEditor<TLiteMemo>(step, kEditorLeft, top, kWideEditor, 53);
        row.memo->setBorderStyle(TBorderStyle::bsNone);
        break;
    case witChooser: row.chooser = comboBox(kWideEditor); break;
    case witTypeface: {
        row.chooser = comboBox(kWideEditor);
        const QStringList families = QFontDatabase::families();
        // Each family gets the same identifier 0, so a typeface is read and set by its name and
        // not through the chooser's item data.
        for (const QString& family : families)
            row.chooser->addRow({family}, 0);
        break;
    }
    case witCheckList:
        row.checkList = formEditor<TLiteCheckListBox>(step, kEditorLeft, top, kWideEditor, 53);
        row.checkList->setFrameShape(QFrame::NoFrame);
        break;
    case witYesNo:
        // The two buttons get a panel of their own because Qt makes radio buttons with the same
        // parent exclude each other; directly on the rows widget, the answers of different steps
        // would clear one another. The panel carries the designed left edge, and the buttons move
        // with it.
        row.yesNoPanel = new QWidget(m_formRowsWidget);
        row.yesNoPanel->setGeometry(kEditorLeft, top, 170, kEditorHeight);
        row.yesNoPanel->setProperty(kStepProperty, step);
        row.yesNoPanel->setProperty(kLeftProperty, kEditorLeft);
        // The form's own captions: the step's are for the step-by-step view.
        row.yes = new QRadioButton(QStringLiteral("&Yes"), row.yesNoPanel);
        row.no = new QRadioButton(QStringLiteral("&No"), row.yesNoPanel);
        row.yes->setGeometry(0, 0, 75, kEditorHeight);
        row.no->setGeometry(75, 0, 75, kEditorHeight);
        for (QRadioButton* button : {row.yes, row.no}) {
            button->setProperty(kStepProperty, step);
            button->installEventFilter(m_formFocusWatch);
        }
        break;
    case witName:
        // The four editors stand one pixel apart and end where a wide editor ends: the last starts
        // at 383 and is 102 wide, which gives 485, the same as 220 + 265.
        row.salutation = comboBox(50);
        row.firstName = lineEdit(271, 90, 25);
        row.mi = lineEdit(362, 20, 2);
        row.lastName = lineEdit(383, 102, 32);
        break;
    case witAddress:
        row.address[0] = lineEdit(kEditorLeft, kWideEditor, 50);
        // The address takes three lines, 18 pixels apart. The 36 pixels are taken off again at the
        // end so that the label stands beside the first line.
        top += 18;
        row.address[1] = lineEdit(kEditorLeft, kWideEditor, 50);
        top += 18;
        row.address[2] = lineEdit(kEditorLeft, 165, 50);
        row.address[3] = lineEdit(386, 26, 2);
        row.address[4] = lineEdit(413, 72, 10);
        top -= 36;
        break;
    case witNil:
    case witSummary: break;
    }
    row.label = new QLabel(caption, m_formRowsWidget);
    row.label->setGeometry(0, top, kLabelWidth, kEditorHeight);
    row.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.label->setProperty(kStepProperty, step);
    setLabelColor(row.label, clWindowText);
    layoutFormRows();
}

// Widens the label column to the longest caption and moves the editors and the window by the same
// amount. A caption of 250 pixels gives a shift of 36: editors designed at 220 go to 256 and the
// window from 514 to 550. The column never gets narrower than designed.
void TfrmWizard::layoutFormRows()
{
    int labelWidth = kLabelWidth;
    for (const auto& [step, row] : m_formRows)
        if (row.label)
            labelWidth = std::max(labelWidth, row.label->sizeHint().width());
    const int shift = labelWidth - kLabelWidth;
    // Only direct children are visited, so the parts inside an editor or a yes/no panel keep their
    // places relative to it.
    for (QObject* child : m_formRowsWidget->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setGeometry(0, label->y(), labelWidth, label->height());
        else if (const QVariant left = widget->property(kLeftProperty); left.isValid())
            widget->move(left.toInt() + shift, widget->y());
    }
    // The rows widget is as large as its rows, so the scroll box scrolls over all of them.
    QRect used(0, 0, 1, 1);
    for (QObject* child : m_formRowsWidget->children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            used = used.united(widget->geometry());
    // QRect::right and bottom name the last pixel inside the rectangle, hence the added 1 to get a
    // size.
    m_formRowsWidget->setFixedSize(used.right() + 1, used.bottom() + 1);
    // The window grows by what the captions took beyond the designed column.
    if (width() != kWindowWidth + shift) {
        setFixedWidth(kWindowWidth + shift);
        // The cast gives nullptr when the window does not sit in an MDI frame; then only the
        // window itself is resized.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->adjustSize();
    }
}

// Adds to whichever list the row has: the chooser, the salutation of a name row or the check list.
// A step without a list ignores the call. The identifier is what the value functions later return
// for the entry.
void TfrmWizard::addFormListItem(int step, const QString& text, int identifier)
{
    const TFormRow* row = formRow(step);
    if (!row)
        return;
    if (row->chooser)
        row->chooser->addRow({text}, identifier);
    else if (row->salutation)
        row->salutation->addRow({text}, identifier);
    else if (row->checkList)
        row->checkList->addItem(identifier, text);
}

void TfrmWizard::setFormLabelHighlighted(int step, bool highlighted)
{
    // The state is also kept as a property, so isFormLabelHighlighted need not compare colours.
    if (const TFormRow* row = formRow(step); row && row->label) {
        setLabelColor(row->label, highlighted ? clHighlight : clWindowText);
        row->label->setProperty("highlighted", highlighted);
    }
}

bool TfrmWizard::isFormLabelHighlighted(int step) const
{
    const TFormRow* row = formRow(step);
    return row && row->label && row->label->property("highlighted").toBool();
}

bool TfrmWizard::focusFormStep(int step)
{
    const TFormRow* row = formRow(step);
    if (!row)
        return false;
    // At most a few of these are set for one row, and the first that is set gets the focus: the
    // salutation for a name, the first line for an address.
    const QList<QWidget*> order = {row->chooser, row->text, row->date,       row->number,
                                   row->memo,    row->yes,  row->salutation, row->address[0]};
    for (QWidget* editor : order) {
        if (editor) {
            m_form->ensureWidgetVisible(editor);
            editor->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

// --- Values ---

QString TfrmWizard::getFormTextValue(int step) const
{
    const TFormRow* row = formRow(step);
    return row && row->text ? row->text->text() : QString();
}

void TfrmWizard::setFormTextValue(int step, const QString& value)
{
    if (const TFormRow* row = formRow(step); row && row->text)
        row->text->setText(value);
}

QString TfrmWizard::getFormMemoValue(int step) const
{
    const TFormRow* row = formRow(step);
    return row && row->memo ? row->memo->toPlainText() : QString();
}

void TfrmWizard::setFormMemoValue(int step, const QString& value)
{
    if (const TFormRow* row = formRow(step); row && row->memo)
        row->memo->setPlainText(value);
}

// Returns -1 when the step has no number row or its text is not an amount, so a caller cannot tell
// these from a typed -1; getFormEntryText gives the text itself.
int TfrmWizard::getFormIntValue(int step) const
{
    const TFormRow* row = formRow(step);
    double read = 0.0;
    // A text that is no number is refused on its own step when the form is left.
    if (!row || !row->number || TRealEdit::checkText(row->number->text(), &read) != numbertext::TAmountText::Amount)
        return -1;
    // Decimals are cut off towards zero, so 3.9 gives 3 and -3.9 gives -3. The limits are tested
    // while the value is still a double, because converting one outside the int range is
    // undefined: 3000000000 gives 2147483647.
    const double value = std::trunc(read);
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

void TfrmWizard::setFormIntValue(int step, int value)
{
    if (const TFormRow* row = formRow(step); row && row->number)
        row->number->setValue(static_cast<double>(value));
}

double TfrmWizard::getFormFloatValue(int step) const
{
    const TFormRow* row = formRow(step);
    double read = 0.0;
    // A text that is no amount is refused on its own step when the form is left.
    if (!row || !row->number || TRealEdit::checkText(row->number->text(), &read) != numbertext::TAmountText::Amount)
        return -1.0;
    return read;
}

void TfrmWizard::setFormFloatValue(int step, double value)
{
    if (const TFormRow* row = formRow(step); row && row->number)
        row->number->setValue(value);
}

TDateTime TfrmWizard::getFormDateValue(int step) const
{
    const TFormRow* row = formRow(step);
    if (!row || !row->date || row->date->text().trimmed().isEmpty())
        return TDate::nullDate();
    // A text that is no date was warned about as the row was left, and is refused on its
    // own step when the form is left.
    const TDateTime value = TDate::valueOf(row->date->text());
    // Brings an unset result to the one value nullDate, the same as for an empty row.
    return TDate::isDateSet(value) ? value : TDate::nullDate();
}

// The text as typed, for date and number rows only. It lets a caller tell an unreadable entry from
// an empty one, which the value getters report alike.
QString TfrmWizard::getFormEntryText(int step) const
{
    const TFormRow* row = formRow(step);
    if (!row)
        return QString();
    if (row->date)
        return row->date->text();
    return row->number ? row->number->text() : QString();
}

void TfrmWizard::setFormDateValue(int step, TDateTime value)
{
    const TFormRow* row = formRow(step);
    if (!row || !row->date)
        return;
    row->date->setDate(value);
    // Cleared after setDate, so that nothing it may have written for an unset date stays in the
    // row.
    if (!TDate::isDateSet(value))
        row->date->setText(QString());
}

// False stands for No, for neither button chosen and for a step without a yes/no row.
bool TfrmWizard::getFormYesNoValue(int step) const
{
    const TFormRow* row = formRow(step);
    return row && row->yes && row->yes->isChecked();
}

void TfrmWizard::setFormYesNoValue(int step, bool value)
{
    if (const TFormRow* row = formRow(step); row && row->yes) {
        // Both buttons are set because Qt does not let the checked button of an exclusive pair be
        // unchecked directly: going from Yes to No, it is checking No that clears Yes.
        row->yes->setChecked(value);
        row->no->setChecked(!value);
    }
}

int TfrmWizard::getFormChooserValue(int step) const
{
    const TFormRow* row = formRow(step);
    // The index is tested first, so that no item data is read without a selected entry; -1 means
    // no choice.
    return row && row->chooser && row->chooser->getItemIndex() >= 0 ? row->chooser->getCurrentItemData() : -1;
}

void TfrmWizard::setFormChooserValue(int step, int identifier)
{
    if (const TFormRow* row = formRow(step); row && row->chooser)
        row->chooser->setCurrentItemData(identifier);
}

QString TfrmWizard::getFormTypefaceValue(int step) const
{
    const TFormRow* row = formRow(step);
    return row && row->chooser ? row->chooser->getTextValue() : QString();
}

void TfrmWizard::setFormTypefaceValue(int step, const QString& name)
{
    const TFormRow* row = formRow(step);
    if (!row || !row->chooser)
        return;
    const TGridComboBox* box = row->chooser;
    // Grid rows include the fixed rows at the top, entries do not: with one fixed row, entry 0 is
    // in grid row 1.
    const int first = box->list()->getFixedRows();
    for (int entry = 0; entry < box->list()->itemCount(); ++entry) {
        if (box->list()->getCell(0, entry + first).compare(name, Qt::CaseInsensitive) == 0) {
            // The entry's own number: setItemIndex counts from 0 as the entries do.
            row->chooser->setItemIndex(entry);
            return;
        }
    }
    // A name that is not among the installed families leaves nothing selected, rather than the
    // previous choice.
    row->chooser->setItemIndex(-1);
}

QList<int> TfrmWizard::getFormCheckedItems(int step) const
{
    QList<int> checked;
    if (const TFormRow* row = formRow(step); row && row->checkList)
        for (int i = 0; i < row->checkList->count(); ++i)
            if (row->checkList->getChecked(i))
                checked.append(row->checkList->getIdentifier(i));
    return checked;
}

// Sets every item, so those not in the list are unchecked. Identifiers without an item are
// ignored.
void TfrmWizard::setFormCheckedItems(int step, const QList<int>& identifiers)
{
    if (const TFormRow* row = formRow(step); row && row->checkList)
        for (int i = 0; i < row->checkList->count(); ++i)
            row->checkList->setChecked(i, identifiers.contains(row->checkList->getIdentifier(i)));
}

int TfrmWizard::getFormSalutation(int step) const
{
    const TFormRow* row = formRow(step);
    return row && row->salutation && row->salutation->getItemIndex() >= 0 ? row->salutation->getCurrentItemData() : -1;
}

void TfrmWizard::setFormSalutation(int step, int identifier)
{
    if (const TFormRow* row = formRow(step); row && row->salutation)
        row->salutation->setCurrentItemData(identifier);
}

namespace {

// A row of another type has no such edit, which reads as an empty text; setEditText likewise does
// nothing then.
QString editText(const TLiteEdit* edit)
{
    return edit ? edit->text() : QString();
}

void setEditText(TLiteEdit* edit, const QString& value)
{
    if (edit)
        edit->setText(value);
}

}  // namespace

// Defines the getter and setter for one text field of a name or address row. The second argument
// may be any member expression, including an array element.
#define QUILLORY_FORM_TEXT(Name, member) \
    QString TfrmWizard::getForm##Name(int step) const \
    { \
        const TFormRow* row = formRow(step); \
        return row ? editText(row->member) : QString(); \
    } \
    void TfrmWizard::setForm##Name(int step, const QString& value) \
    { \
        if (const TFormRow* row = formRow(step)) \
            setEditText(row->member, value); \
    }

// The address indexes must match the order in which addFormRow creates the edits: two full lines,
// then the three edits that share the last line.
QUILLORY_FORM_TEXT(FirstName, firstName)
QUILLORY_FORM_TEXT(MI, mi)
QUILLORY_FORM_TEXT(LastName, lastName)
QUILLORY_FORM_TEXT(Address1, address[0])
QUILLORY_FORM_TEXT(Address2, address[1])
QUILLORY_FORM_TEXT(City, address[2])
QUILLORY_FORM_TEXT(State, address[3])
QUILLORY_FORM_TEXT(PostalCode, address[4])

#undef QUILLORY_FORM_TEXT
