/*
 * Builds, fills, reads and places the labelled editors of a record window, one field object per
 * column, and reports what the user does in them. The collection creates the fields and holds what
 * they share: typeface, column widths, dirty flag and listener. A field is configured first, then
 * initDisplay() builds its controls hidden on the first page, and layout() afterwards moves them
 * to their rows and pages. User edits pass through userChanged(), which marks field and record
 * dirty before notifying the listener, while values loaded by setValue() are kept apart by a
 * loading flag. Focus changes arrive through an event filter and become one enter and one exit
 * notification per visit.
 */
#include "dataentry/records/DisplayField.h"

#include <algorithm>

#include <QApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>

#include "data/LookupSchema.h"
#include "foundation/Toolbox.h"
#include "foundation/UndoStack.h"
#include "platform/Color.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteMemo.h"
#include "ui/controls/RealEdit.h"

namespace {

// Runs the body under failure::guarded with this unit's exception type. The method may be a plain
// string or a callable that builds the text, as setValue() passes; decltype(auto) hands the body's
// result back unchanged.
template <class M, class F>
decltype(auto) guardedField(int code, const M& method, F&& body)
{
    return failure::guarded<EDisplayFieldError>(code, method, std::forward<F>(body));
}

// The codes of an editor kind's change, enter and exit handlers.
struct THandlerCodes {
    // Each code goes to guardedField() together with the name of the same event, so the two must
    // be changed as a pair.
    int change;
    int enter;
    int exit;
    const char* changeName;
    const char* enterName;
    const char* exitName;
};

// connectChange(), entered() and left() choose among the tables below by the kind of editor the
// field has, so a failure is reported under the code of that kind.
constexpr THandlerCodes textCodes{3412, 3413, 3414, "editChange", "editEnter", "editExit"};
constexpr THandlerCodes dateCodes{3418, 3419, 3420, "calendarChange", "calendarEnter", "calendarExit"};
constexpr THandlerCodes realCodes{3421, 3422, 3423, "RealEditorChange", "RealEditorEnter", "RealEditorExit"};
constexpr THandlerCodes memoCodes{3424, 3425, 3426, "MemoChange", "MemoEnter", "MemoExit"};
constexpr THandlerCodes checkCodes{3427, 3428, 3429, "checkBoxClick", "checkBoxEnter", "checkBoxExit"};
constexpr THandlerCodes comboCodes{3408, 3409, 3410, "comboBoxClick", "comboBoxEnter", "comboBoxExit"};

// Sets both text roles because the helper colours labels as well as check boxes. It starts from
// the widget's own palette, so the other colours stay as they are.
void setTextColor(QWidget* widget, TColor color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, toQColor(color));
    palette.setColor(QPalette::ButtonText, toQColor(color));
    widget->setPalette(palette);
}

// Focus that goes to a pop-up (calendar, drop-down list) or to another window for a
// while (calculator, notepad, message box) does not leave the field.
bool leavesField(Qt::FocusReason reason)
{
    // The test serves both directions: losing focus to a pop-up is no exit, and getting it back
    // from one is no entry.
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

// The focus went to a part of the editor itself, such as its drop-down list.
bool staysInside(QObject* editor)
{
    // Climbs from the focused widget through its parents, so a list nested several levels below
    // the editor still counts. With no focused widget the loop does not run and the answer is
    // false.
    for (QObject* w = QApplication::focusWidget(); w; w = w->parent())
        if (w == editor)
            return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TDisplayField

TDisplayField::TDisplayField(TDisplayFieldCollection* owner, int index) : m_owner(owner), m_index(index) {}

TDisplayField::~TDisplayField()
{
    // The filter comes off before the delete, because destroying a focused widget can still send
    // focus events, and those would reach a field that is itself being destroyed.
    for (QWidget* control : controls()) {
        control->removeEventFilter(this);
        delete control;
    }
}

// Only the family comes from the collection; size and weight remain those of the application font.
QFont TDisplayField::typefaceFont() const
{
    QFont font = QApplication::font();
    font.setFamily(m_owner->typeface());
    return font;
}

// An ampersand in a label marks a shortcut key, so it is doubled to be shown as itself: "R&D"
// becomes "R&&D:" and appears as "R&D:".
QString TDisplayField::labelText(const QString& caption)
{
    QString text = caption;
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text + QLatin1Char(':');
}

// Converts a length in characters to pixels. Zero or less means no known length and gives the
// default width, and lengths above widestLength share one capped width. In between, 9 characters
// give 11 * 9 + 7 = 106 and 15 give 172.
int TDisplayField::editorWidthFor(int maxLength)
{
    if (maxLength <= 0)
        return defaultEditorWidth;
    if (maxLength > widestLength)
        return widestEditor;
    return 11 * maxLength + 7;
}

// Check boxes with an editor do not come here, since they carry their caption themselves. The
// label starts on the first page and place() moves it later.
void TDisplayField::createCaptionLabel()
{
    m_captionLabel = new TLiteLabel(labelText(m_caption), m_owner->pageWidget(0));
    m_captionLabel->setObjectName(QStringLiteral("lblField%1").arg(m_index));
    m_captionLabel->setFont(typefaceFont());
    // A transparent label: the page's colour shows through.
    m_captionLabel->setAutoFillBackground(false);
    m_captionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_captionLabel->hide();
    // Applied last, because the underline is a property of the font and the setFont() above would
    // wipe it out.
    setRequired(m_required);
}

// Common last step for every editor. The caption label has to exist by now to get its buddy, and
// the event filter installed here is what feeds entered() and left(). The width is left to
// setMaxLength() or the caller.
void TDisplayField::setupEditor(QWidget* editor, const QString& name, int height)
{
    editor->setObjectName(name);
    editor->setFont(typefaceFont());
    editor->resize(editor->width(), height);
    editor->hide();
    editor->installEventFilter(this);
    if (m_captionLabel)
        m_captionLabel->setBuddy(editor);
}

void TDisplayField::initDisplay()
{
    guardedField(3431, "initDisplay", [&] {
        // A second call finds the flag set and builds nothing twice. A hidden field has no
        // controls at all: it is only marked as initialised and lives on its stored value.
        if (m_initialised || m_hidden) {
            m_initialised = true;
            return;
        }
        // Every control is created on the first page, since the final page is known only once
        // layout() has added up the row heights.
        QWidget* page = m_owner->pageWidget(0);
        if (m_lookup && !m_displayOnly) {
            createCaptionLabel();
            m_comboBox = new TGridComboBox(page);
            m_comboBox->setStyle(TGridComboBox::csDropDownList);
            m_comboBox->setButtonCount(3);
            m_comboBox->setBorderStyle(TGridComboBox::bsSingle);
            m_comboBox->setEnforceMinimumHeight(false);
            m_comboBox->setListIndexKeys(true);
            setupEditor(m_comboBox, QStringLiteral("cboField%1").arg(m_index), editorHeight);
            fillComboBox();
            // Filling the list must not look like a choice: the box starts with no row, and
            // m_lastChoice agrees with that before the signals are connected.
            m_comboBox->setItemIndex(-1);
            m_lastChoice = -1;
            // Three signals lead to the same check. One choice may raise more than one of them,
            // but the comparison with m_lastChoice lets it be reported once.
            connect(m_comboBox, &TGridComboBox::OnSelectItem, this, [this] { comboChoiceMaybeChanged(m_comboBox); });
            connect(m_comboBox, &TGridComboBox::OnThirdButtonClick, this,
                    [this] { comboChoiceMaybeChanged(m_comboBox); });
            // Text changes count only while the user is in the field and no value is being loaded,
            // which leaves the changes made from the keyboard.
            connect(m_comboBox, &QLineEdit::textChanged, this, [this] {
                if (m_inside && !m_loading)
                    comboChoiceMaybeChanged(m_comboBox);
            });
            // This branch returns before setMaxLength(), which reports the width of the line
            // editors, so the combo box reports its own.
            m_owner->growEditorWidth(m_comboBox->width());
            m_initialised = true;
            return;
        }
        switch (m_type) {
        case dftText:
        case dftWideText:
        case dftSmallInt:
        case dftInteger:
        case dftWord:
        case dftAutoIncrement:
            // Nine characters, a minus sign included, hold at most 999999999, which fits a 32-bit
            // integer.
            if (m_type == dftSmallInt || m_type == dftInteger || m_type == dftWord)
                m_maxLength = 9;
            createCaptionLabel();
            // A display-only field shows its value in a label and needs no editor; an
            // auto-increment number is the exception and gets a text editor that is kept
            // read-only.
            if (m_displayOnly && m_type != dftAutoIncrement)
                break;
            m_textEdit = new TLiteEdit(page);
            m_textEdit->setFrame(true);
            m_textEdit->setUndoStack(&TUndoStack::instance());
            // Both patterns also match an empty text, so the field can be cleared. Only the
            // dftWord pattern refuses a minus sign.
            if (m_type == dftSmallInt || m_type == dftInteger || m_type == dftWord) {
                // A whole number: the keyboard cannot put letters into it.
                m_textEdit->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(m_type == dftWord ? QStringLiteral("\\d*") : QStringLiteral("-?\\d*")),
                    m_textEdit));
            }
            setupEditor(m_textEdit, QStringLiteral("txtField%1").arg(m_index), editorHeight);
            connectChange(m_textEdit);
            break;
        case dftBoolean:
            if (m_displayOnly) {
                createCaptionLabel();
                break;
            }
            // The box shows the caption without a colon: labelText() doubles the ampersands and
            // adds ":", and chopped(1) takes that last character off again, so "Active" stays
            // "Active".
            m_checkBox = new TLiteCheckBox(labelText(m_caption).chopped(1), page);
            setupEditor(m_checkBox, QStringLiteral("chkField%1").arg(m_index), editorHeight);
            // Qt emits clicked for the user's action and not for setChecked(), so this handler
            // needs no test of the loading flag.
            connect(m_checkBox, &QCheckBox::clicked, this,
                    [this] { userChanged(m_checkBox, checkCodes.change, checkCodes.changeName); });
            break;
        case dftFloat:
        case dftCurrency:
        case dftMoney:
            m_maxLength = 15;
            createCaptionLabel();
            if (m_displayOnly)
                break;
            m_realEdit = new TRealEdit(page);
            m_realEdit->setBorderStyle(TBorderStyle::bsSingle);
            m_realEdit->setThousandsSeparator(true);
            m_realEdit->setRefreshOnExit(true);
            // A text that is no amount stays as typed: the window refuses to save it.
            m_realEdit->setKeepsUnreadable(true);
            m_realEdit->setCurrencySymbol(m_type == dftCurrency);
            setupEditor(m_realEdit, QStringLiteral("realField%1").arg(m_index), editorHeight);
            connectChange(m_realEdit);
            break;
        case dftDate:
        case dftTime:
        case dftDateTime:
            m_maxLength = 15;
            createCaptionLabel();
            if (m_displayOnly)
                break;
            m_dateEdit = new TDateTimeEdit(page);
            m_dateEdit->setBorderStyle(bsSingle);
            // The schema keeps the day of a date-time column; its time is never edited.
            m_dateEdit->setDateTimeStyle(m_type == dftTime ? dtTimeOnly : dtDateOnly);
            setupEditor(m_dateEdit, QStringLiteral("calField%1").arg(m_index), editorHeight);
            connectChange(m_dateEdit);
            break;
        case dftMemo:
            createCaptionLabel();
            if (m_displayOnly)
                break;
            m_memo = new TLiteMemo(page);
            m_memo->setBorderStyle(TBorderStyle::bsSingle);
            // Without this the Tab key would be typed into the memo, and the keyboard could not
            // move on to the next field.
            m_memo->setTabChangesFocus(true);
            setupEditor(m_memo, QStringLiteral("memoField%1").arg(m_index), memoHeight);
            m_memo->resize(memoWidth, memoHeight);
            connectChange(m_memo);
            // setMaxLength() passes over memos, so the shared editor column learns of this width
            // here.
            m_owner->growEditorWidth(memoWidth);
            break;
        default: break;
        }
        if (m_displayOnly && m_captionLabel) {
            m_displayLabel = new QLabel(page);
            m_displayLabel->setFont(typefaceFont());
            m_displayLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // A stored value is shown character for character; with automatic detection QLabel
            // could take one such as "<b>x</b>" for markup.
            m_displayLabel->setTextFormat(Qt::PlainText);
            setTextColor(m_displayLabel, clBlue);
            m_displayLabel->hide();
            m_displayLabel->setText(m_displayText.isEmpty() ? m_value : m_displayText);
        }
        if (m_textEdit && m_displayOnly)
            m_textEdit->setReadOnly(true);
        // The flag has to be set before the calls below, as setMaxLength() only stores its number
        // while the field is not initialised. The value comes last, so that it can widen the limit
        // for a stored text longer than that.
        m_initialised = true;
        setMaxLength(m_maxLength);
        setReadOnly(m_readOnly);
        if (!m_value.isEmpty())
            setValue(m_value);
    });
}

// The kind is found by comparing pointers, so the member must already point to the editor when
// this is called. What is not the text, date or amount editor is treated as the memo.
void TDisplayField::connectChange(QWidget* editor)
{
    const THandlerCodes codes = editor == m_textEdit ? textCodes
        : editor == m_dateEdit                       ? dateCodes
        : editor == m_realEdit                       ? realCodes
                                                     : memoCodes;
    // Every change of the text is the user's, whichever way it came (keys, the mouse, a
    // paste, the calendar, the calculator, the notepad, an undo), and whether or not the
    // editor had the focus then, but two the program makes itself: a value loaded
    // (setValue), and a date or an amount that the editor writes again in full when it
    // is left (no OnChange).
    auto changed = [this, editor, codes] {
        if (!m_loading)
            userChanged(editor, codes.change, codes.changeName);
    };
    if (auto* line = qobject_cast<TLiteEdit*>(editor))
        connect(line, &TLiteEdit::OnChange, this, changed);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
        connect(memo, &QPlainTextEdit::textChanged, this, changed);
}

// The index is tested first, so a box without a chosen row does not hold any code, whatever its
// item data reads.
bool TDisplayField::comboHolds(int code) const
{
    return m_comboBox->getItemIndex() >= 0 && m_comboBox->getCurrentItemData() == code;
}

void TDisplayField::fillComboBox()
{
    // The combo box shares the code list's rows; its drop-down list is filled from them
    // when first opened.
    m_comboBox->setRows(lookupRows());
    m_comboBox->updateButtons(m_comboBox->isEnabled());
}

// Rows from the code list are shared with it directly. Rows given by the caller are copied once
// into a constant snapshot, which is handed out again until setLookupRows() drops it.
std::shared_ptr<const TLookupRows> TDisplayField::lookupRows() const
{
    if (m_lookupList)
        return m_lookupList->rows();
    if (!m_givenRows)
        m_givenRows = std::make_shared<const TLookupRows>(m_lookupRows);
    return m_givenRows;
}

// Has to be called before initDisplay() for a combo box to be built, because m_lookup selects that
// branch; a later call only refills an existing box. The list is not owned here. With nullptr,
// lookupRows() falls back to the given rows.
void TDisplayField::setLookupList(TLookupSchema* list)
{
    m_lookup = true;
    m_lookupList = list;
    if (m_comboBox)
        fillComboBox();
}

void TDisplayField::setLookupRows(const QList<TLookupRow>& rows)
{
    m_lookup = true;
    m_lookupList = nullptr;
    m_lookupRows = rows;
    // The snapshot still holds the earlier rows; without the reset, fillComboBox() would show
    // those again.
    m_givenRows.reset();
    if (m_comboBox)
        fillComboBox();
}

// Among given rows the first match wins, and an identifier that is not there gives a null string.
QString TDisplayField::lookupDescription(int identifier) const
{
    if (m_lookupList)
        return m_lookupList->getDescriptionOf(identifier);
    for (const TLookupRow& row : m_lookupRows)
        if (row.first == identifier)
            return row.second;
    return QString();
}

QStringList TDisplayField::lookupTexts() const
{
    return m_comboBox ? m_comboBox->itemTexts() : QStringList();
}

TLiteLabel* TDisplayField::captionLabel() const
{
    return m_captionLabel;
}

QLabel* TDisplayField::displayLabel() const
{
    return m_displayLabel;
}

TLiteEdit* TDisplayField::textEdit() const
{
    return m_textEdit;
}

TDateTimeEdit* TDisplayField::dateEdit() const
{
    return m_dateEdit;
}

TRealEdit* TDisplayField::realEdit() const
{
    return m_realEdit;
}

TLiteMemo* TDisplayField::memo() const
{
    return m_memo;
}

TLiteCheckBox* TDisplayField::checkBox() const
{
    return m_checkBox;
}

TGridComboBox* TDisplayField::comboBox() const
{
    return m_comboBox;
}

// A field has at most one editor, so the order of the tests does not matter. The result is nullptr
// for a hidden field, for most display-only ones and before initDisplay(), and callers have to
// check for that.
QWidget* TDisplayField::editor() const
{
    if (m_textEdit)
        return m_textEdit;
    if (m_dateEdit)
        return m_dateEdit;
    if (m_realEdit)
        return m_realEdit;
    if (m_memo)
        return m_memo;
    if (m_comboBox)
        return m_comboBox;
    if (m_checkBox)
        return m_checkBox;
    return nullptr;
}

// Lists just the controls that exist, so deleting, showing and placing a field work the same for
// every type.
QList<QWidget*> TDisplayField::controls() const
{
    QList<QWidget*> all;
    for (QWidget* w : std::initializer_list<QWidget*>{m_captionLabel, m_displayLabel, m_textEdit, m_dateEdit,
                                                      m_realEdit, m_memo, m_checkBox, m_comboBox})
        if (w)
            all.append(w);
    return all;
}

// May be called before the label exists: the flag is kept and createCaptionLabel() applies it.
// Here it changes only the underline of the caption; the content of the field is not checked.
void TDisplayField::setRequired(bool value)
{
    guardedField(3402, "setRequired ", [&] {
        m_required = value;
        if (m_captionLabel) {
            QFont font = m_captionLabel->font();
            font.setUnderline(value);
            m_captionLabel->setFont(font);
        }
    });
}

void TDisplayField::setReadOnly(bool value)
{
    m_readOnly = value;
    // A display-only editor stays locked even when the rest of the window becomes editable.
    if (m_textEdit)
        m_textEdit->setReadOnly(value || m_displayOnly);
    if (m_dateEdit)
        m_dateEdit->setReadOnly(value);
    if (m_realEdit)
        m_realEdit->setReadOnly(value);
    if (m_memo)
        m_memo->setReadOnly(value);
    // The combo box and the check box are disabled rather than set read-only, so in this state
    // they take no focus either.
    if (m_comboBox)
        m_comboBox->setEnabled(!value);
    if (m_checkBox)
        m_checkBox->setEnabled(!value);
}

void TDisplayField::setMaxLength(int length)
{
    guardedField(3406, "setMaxLength", [&] {
        // The number is kept in any case; before initialisation nothing else happens, and
        // initDisplay() calls again with it. Zero or less leaves the editor's limit and width
        // alone.
        m_maxLength = length;
        if (!m_initialised || length <= 0)
            return;
        QLineEdit* edit = m_textEdit ? static_cast<QLineEdit*>(m_textEdit)
            : m_dateEdit             ? static_cast<QLineEdit*>(m_dateEdit)
            : m_realEdit             ? static_cast<QLineEdit*>(m_realEdit)
                                     : nullptr;
        if (!edit)
            return;
        // A stored text longer than the limit keeps every character it has, and an amount
        // field holds every amount it keeps as it writes it ("-9,999,999,999,999.99"):
        // its own rewrite of what was typed is never cut.
        const int room = m_realEdit ? m_realEdit->longestTextLength() : 0;
        edit->setMaxLength(std::max({length, room, static_cast<int>(edit->text().size())}));
        // The width follows the requested length, not the limit just set. With length 10 over a
        // stored text of 14 characters the limit is 14, but the width is still worked out from 10.
        edit->resize(editorWidthFor(length), edit->height());
        m_owner->growEditorWidth(edit->width());
    });
}

// Only true travels up to the collection: one field becoming clean does not make the record clean.
// This also lets the collection's setDirty(false) call here for every field without being called
// back.
void TDisplayField::setModified(bool value)
{
    m_modified = value;
    if (value)
        m_owner->setDirty(true);
}

// The controls are built hidden, so they appear only after a call with true. A hidden field just
// records the flag.
void TDisplayField::setVisible(bool value)
{
    guardedField(3430, "setVisible", [&] {
        m_visible = value;
        if (m_hidden)
            return;
        for (QWidget* control : controls())
            control->setVisible(value);
    });
}

void TDisplayField::setValue(const QString& text)
{
    const auto method = [&] { return QStringLiteral("setValue( ") + text + QStringLiteral(" )"); };
    guardedField(3404, method, [&] {
        // The text is kept as given, because asString() answers with it for display-only and
        // hidden fields.
        m_value = text;
        const bool loading = m_loading;
        m_loading = true;
        // Puts the flag back on every way out, an exception included. It restores the former state
        // instead of false, so a nested call does not end the loading of the outer one.
        struct Restore {
            bool& flag;
            bool was;
            ~Restore() { flag = was; }
        } restore{m_loading, loading};
        if (m_textEdit && !(m_displayOnly && m_type != dftAutoIncrement)) {
            // The limit is raised before the text goes in, as a line edit cuts what exceeds its
            // maximum length.
            if (m_textEdit->maxLength() < text.size())
                m_textEdit->setMaxLength(static_cast<int>(text.size()));
            // An editor that shows the text already is not painted again.
            m_textEdit->replaceText(text, 0);
        } else if (m_dateEdit) {
            m_dateEdit->replaceText(text, 0);
        } else if (m_realEdit) {
            // The schema writes an amount with the locale's decimal mark ("1234,56"
            // under a decimal comma): it is read as the editor reads what the user types.
            if (text.trimmed().isEmpty())
                m_realEdit->replaceText(QString());
            else
                m_realEdit->setValue(TRealEdit::readValue(text));
        } else if (m_memo) {
            m_memo->setPlainText(text);
        } else if (m_checkBox) {
            m_checkBox->setChecked(TToolbox::toBoolean(text));
        } else if (m_displayLabel) {
            // A read-only link to another table names the record, not its number.
            m_displayLabel->setText(m_displayText.isEmpty() ? text : m_displayText);
        } else if (m_comboBox) {
            // A code left over from the previous record must not survive into this one.
            m_unlistedCode.clear();
            if (text.trimmed().isEmpty()) {
                m_comboBox->setItemIndex(-1);
            } else {
                const int code = TToolbox::leadingInteger(text);
                m_comboBox->setCurrentItemData(code);
                // The reread is tried once, and only for codes of zero or more from a code list;
                // rows given by the caller have no source to read again. markStale() comes before
                // fillComboBox(), which asks the list for its rows.
                if (!comboHolds(code) && code >= 0 && m_lookupList) {
                    // The code list was read before this code was added (by a wizard, or
                    // by another user of a shared database): it is read again.
                    m_lookupList->markStale();
                    fillComboBox();
                    m_comboBox->setCurrentItemData(code);
                }
                // A code the list still lacks is remembered as text, so asString() can return it
                // while no row is chosen and the record does not lose it.
                if (!comboHolds(code))
                    m_unlistedCode = text;
            }
            // The loaded row becomes the reference for comboChoiceMaybeChanged(), so a later
            // signal for the same row is not taken for an edit.
            m_lastChoice = m_comboBox->getItemIndex() >= 0 ? m_comboBox->getCurrentItemData() : -1;
        }
    });
}

// Gives the value in the form for the record, not the form on the screen: a combo box answers with
// its code and a check box with "1" or "0". Before initDisplay() it is the stored text.
QString TDisplayField::asString() const
{
    return guardedField(3405, "asString", [&]() -> QString {
        // Decided before any control is looked at, so a linked record yields its stored value and
        // not the description shown in the label.
        if (m_displayOnly || m_hidden)
            return m_value;
        if (m_textEdit)
            return m_textEdit->text();
        if (m_dateEdit)
            return m_dateEdit->text();
        if (m_realEdit) {
            // The amount as the editor reads it (and shows it once left), not as typed:
            // "12,5" is 12.50 to the editor, and so it is to the record.
            const QString text = m_realEdit->text();
            // An empty amount stays empty; formatting it would turn a missing value into a number.
            if (text.trimmed().isEmpty())
                return text;
            return TRealEdit::formatValue(m_realEdit->getValue(), m_realEdit->getThousandsSeparator(),
                                          m_realEdit->getCurrencySymbol(), m_realEdit->getFixedDecimalPlaces());
        }
        if (m_memo)
            return m_memo->toPlainText();
        if (m_checkBox)
            return m_checkBox->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        if (m_comboBox) {
            if (m_comboBox->getItemIndex() < 0)
                return m_unlistedCode;
            return QString::asprintf("%d", m_comboBox->getCurrentItemData());
        }
        return m_value;
    });
}

void TDisplayField::setDisplayValue(const QString& text)
{
    // Kept even before initDisplay(), which then shows this text in place of the value. Once the
    // controls are built, a field without a display label is refused with an exception.
    m_displayText = text;
    if (m_initialised && !m_displayLabel)
        throw EDisplayFieldError(QStringLiteral("setDisplayValue() - field has not been defined as read-only"), 3403);
    if (m_displayLabel)
        m_displayLabel->setText(text);
}

void TDisplayField::setHighlighted(bool value)
{
    m_highlighted = value;
    // A check box draws its own caption, so it is coloured itself; other fields have a label for
    // that. Before either exists only the flag is kept.
    QWidget* label = m_checkBox ? static_cast<QWidget*>(m_checkBox) : static_cast<QWidget*>(m_captionLabel);
    if (!label)
        return;
    setTextColor(label, value ? clHighlight : clWindowText);
}

// layout() also asks this for the next field, before placing it, to see whether it still fits. A
// display-only field takes one line whatever its type, so a read-only memo is no taller than a
// text.
int TDisplayField::rowHeight() const
{
    QWidget* last = nullptr;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_textEdit, m_dateEdit, m_realEdit, m_memo, m_comboBox, m_checkBox})
        if (w)
            last = w;
    if (m_displayOnly && m_captionLabel && !(m_textEdit && m_type == dftAutoIncrement))
        return editorHeight;
    return last ? last->height() : editorHeight;
}

// Moves the field's controls to a page and returns the height used, one pixel of spacing included,
// which layout() adds to its running position.
int TDisplayField::place(QWidget* page, int x, int y, int labelWidth, int editorWidth)
{
    return guardedField(3433, "repositionControl", [&] {
        m_left = x;
        m_top = y;
        // QWidget::setParent() hides the widget, so a control already on the right page is left
        // alone; one that does move needs setVisible(true) to show again.
        for (QWidget* control : controls())
            if (control->parentWidget() != page)
                control->setParent(page);
        if (m_captionLabel)
            m_captionLabel->setGeometry(x, y, m_captionLabel->sizeHint().width(), editorHeight);
        // These editors keep the width they have and are only moved, unlike the combo box below,
        // which is fitted to the shared column: an editor width of 200 gives it 174.
        for (QWidget* editorControl : std::initializer_list<QWidget*>{m_textEdit, m_dateEdit, m_realEdit, m_memo})
            if (editorControl)
                editorControl->move(x + labelWidth, y);
        if (m_comboBox)
            m_comboBox->setGeometry(x + labelWidth, y, editorWidth - 26, editorHeight);
        if (m_checkBox)
            m_checkBox->setGeometry(x, y, labelWidth + 24, editorHeight);
        // The label's text sits where an editor's text would: 2 pixels higher.
        if (m_displayLabel)
            m_displayLabel->setGeometry(x + labelWidth, y - 2, std::max(editorWidth, 40), editorHeight);
        return rowHeight() + 1;
    });
}

void TDisplayField::post(int command, QObject* sender, const QString& text)
{
    m_owner->notify(command, m_index, sender, text);
}

void TDisplayField::userChanged(QObject* sender, int code, const char* method)
{
    guardedField(code, method, [&] {
        // The field and the record are marked first, so the listener already finds them dirty when
        // the change reaches it.
        setModified(true);
        post(vcFieldChange, sender, QString());
    });
}

void TDisplayField::comboChoiceMaybeChanged(QObject* sender)
{
    if (m_loading || !m_comboBox)
        return;
    // The value -1 stands for no chosen row, both here and in m_lastChoice.
    const int choice = m_comboBox->getItemIndex() >= 0 ? m_comboBox->getCurrentItemData() : -1;
    if (choice == m_lastChoice)
        return;
    m_lastChoice = choice;
    // The user's choice replaces a code the list did not have; otherwise asString() could still
    // return the old one after the box is emptied.
    m_unlistedCode.clear();
    userChanged(sender, comboCodes.change, comboCodes.changeName);
}

// The text sent with the exit notification differs from asString(): a check box gives "true" or
// "false", a combo box without a row gives "-1", and an amount is passed as it is displayed.
QString TDisplayField::exitText() const
{
    if (m_checkBox)
        return m_checkBox->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    if (m_comboBox)
        return QString::asprintf("%d", m_comboBox->getItemIndex() >= 0 ? m_comboBox->getCurrentItemData() : -1);
    if (m_memo)
        return m_memo->toPlainText();
    if (auto* line = qobject_cast<QLineEdit*>(editor()))
        return line->text();
    return QString();
}

void TDisplayField::entered(QObject* sender)
{
    const THandlerCodes codes = m_checkBox ? checkCodes
        : m_comboBox                       ? comboCodes
        : m_dateEdit                       ? dateCodes
        : m_realEdit                       ? realCodes
        : m_memo                           ? memoCodes
                                           : textCodes;
    guardedField(codes.enter, codes.enterName, [&] {
        // While this is set, another focus-in is not a second entry, and text changes in the combo
        // box count as the user's.
        m_inside = true;
        post(vcFieldEnter, sender, QString());
    });
}

void TDisplayField::left(QObject* sender)
{
    const THandlerCodes codes = m_checkBox ? checkCodes
        : m_comboBox                       ? comboCodes
        : m_dateEdit                       ? dateCodes
        : m_realEdit                       ? realCodes
        : m_memo                           ? memoCodes
                                           : textCodes;
    guardedField(codes.exit, codes.exitName, [&] {
        // A choice not yet reported goes out before the exit, so the listener receives the change
        // first and the exit after it.
        if (m_comboBox)
            comboChoiceMaybeChanged(sender);
        post(vcFieldExit, sender, exitText());
    });
}

// Turns the editor's focus events into entered() and left(). An exit needs three things: the field
// was entered, the reason is a real departure, and the focus is not on a part of the editor
// itself.
bool TDisplayField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != editor())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        const auto* focus = static_cast<QFocusEvent*>(event);
        if (!m_inside && leavesField(focus->reason()))
            entered(watched);
    } else if (event->type() == QEvent::FocusOut) {
        const auto* focus = static_cast<QFocusEvent*>(event);
        if (m_inside && leavesField(focus->reason()) && !staysInside(watched)) {
            // Cleared before the editor handles the event, so a second focus-out raised in the
            // meantime cannot report the exit twice.
            m_inside = false;
            // The editor handles its own leaving first (a date or an amount is written
            // again in full), so that the exit carries the text the user now sees.
            static_cast<QObject*>(watched)->event(event);
            left(watched);
            // The editor has already had this event through the direct call above; returning true
            // keeps Qt from delivering it again.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// TDisplayFieldCollection

TDisplayFieldCollection::TDisplayFieldCollection(QWidget* view, QTabWidget* pages)
    : m_view(view), m_pages(pages), m_typeface(defaultTypeface())
{
}

TDisplayFieldCollection::~TDisplayFieldCollection() = default;

QString TDisplayFieldCollection::defaultTypeface()
{
    // Every record window asks, and the font database answers a family it lacks only after
    // a search of the font configuration: the answer is kept until the program's fonts
    // change (a font added or removed, or another application object).
    struct TAnswer {
        QPointer<QGuiApplication> app;
        bool known = false;
        bool hasTahoma = false;
    };
    static TAnswer answer;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // The guarded pointer becomes null when its application object is destroyed, so a new object
    // is noticed even at the same address. The connection is made once per object and ends with
    // it.
    if (answer.app != app) {
        answer.app = app;
        answer.known = false;
        if (app)
            QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [] { answer.known = false; });
    }
    if (!answer.known) {
        answer.hasTahoma = QFontDatabase::hasFamily(QStringLiteral("Tahoma"));
        // Without an application object no signal would announce a font change, so the answer is
        // then worked out afresh on each call.
        answer.known = app != nullptr;
    }
    if (answer.hasTahoma)
        return QStringLiteral("Tahoma");
    return QApplication::font().family();
}

// A blank name selects the default. Controls take their font when they are built, so this has to
// be set before the fields' initDisplay(); existing controls are not changed.
void TDisplayFieldCollection::setTypeface(const QString& name)
{
    m_typeface = name.trimmed().isEmpty() ? defaultTypeface() : name;
}

TDisplayField* TDisplayFieldCollection::addField()
{
    if (count() >= maxFields)
        throw EDisplayFieldError(QStringLiteral("addField - more than %1 fields").arg(maxFields), 3400);
    // The new field's index is the count before it is appended, which is its position in the list.
    // The collection owns the field, and the returned pointer stays valid as the list grows,
    // because only the owning pointers move.
    m_fields.push_back(std::make_unique<TDisplayField>(this, count()));
    return m_fields.back().get();
}

TDisplayField* TDisplayFieldCollection::getField(int index) const
{
    if (index < 0 || index >= count())
        throw EDisplayFieldError(QStringLiteral("getField( %1 ) - no such field").arg(index), 3400);
    return m_fields[static_cast<size_t>(index)].get();
}

// Counts memo editors that have been built: the result is zero before initDisplay(), and
// display-only memos are not included.
int TDisplayFieldCollection::memoCount() const
{
    return static_cast<int>(
        std::count_if(m_fields.begin(), m_fields.end(), [](const auto& field) { return field->memo() != nullptr; }));
}

// The shared column only widens: reports of 106, 172 and 106 leave it at 172 or more, so it suits
// the widest editor whatever the order of the fields.
void TDisplayFieldCollection::growEditorWidth(int width)
{
    m_editorWidth = std::max(m_editorWidth, width);
}

void TDisplayFieldCollection::notify(int command, int argument, QObject* sender, const QString& text)
{
    // Without a listener a notification is dropped; the fields keep working and still track their
    // changes.
    if (!m_listener)
        return;
    int result = 0;
    m_listener(static_cast<TViewCommand>(command), argument, result, sender, text);
}

void TDisplayFieldCollection::setReadOnly(bool value)
{
    for (const auto& field : m_fields)
        field->setReadOnly(value);
}

void TDisplayFieldCollection::setDirty(bool value)
{
    m_dirty = value;
    // Cleaning the record cleans every field. Marking it dirty touches none, as only the field
    // that changed sets its own flag.
    if (!value)
        for (const auto& field : m_fields)
            field->setModified(false);
}

QWidget* TDisplayFieldCollection::pageWidget(int page) const
{
    if (!m_pages)
        return m_view;
    // The page number is clamped, so with nine tabs page 12 gives the last one. The tab widget
    // needs at least one tab here.
    QWidget* tab = m_pages->widget(std::clamp(page, 0, m_pages->count() - 1));
    // A page that scrolls holds its fields on the widget it scrolls.
    if (auto* scrolled = qobject_cast<QScrollArea*>(tab); scrolled && scrolled->widget())
        return scrolled->widget();
    return tab;
}

// Stacks the fields downwards and opens a new page, or without tabs a new column, when the next
// one does not fit. The fields must have been initialised, since row heights and the shared editor
// width come from their controls.
void TDisplayFieldCollection::layout()
{
    std::vector<TDisplayField*> shown;
    for (const auto& field : m_fields)
        if (!field->isHidden())
            shown.push_back(field.get());
    int x = 10;
    int y = 2;
    int page = 0;
    m_columns = 1;
    m_pagesUsed = 1;
    const int lastPage = m_pages ? std::min<int>(pageCount, m_pages->count()) - 1 : 0;
    // Only the first tab is shown to begin with; the others return as the fields reach them, so a
    // repeated layout leaves no empty tab visible.
    if (m_pages)
        for (int i = 0; i < m_pages->count(); ++i)
            m_pages->setTabVisible(i, i == 0);
    // What the fields take on each page, so that a page smaller than its fields scrolls
    // to every one of them.
    std::vector<QRect> taken(static_cast<size_t>(lastPage + 1));
    for (size_t i = 0; i < shown.size(); ++i) {
        TDisplayField* field = shown[i];
        y += field->place(pageWidget(page), x, y, m_labelWidth, m_editorWidth);
        // Read after place(), when the geometry is final; the united rectangle is the area the
        // page's fields need.
        for (const QWidget* control : field->controls())
            taken[static_cast<size_t>(page)] |= control->geometry();
        // Nothing follows the last field, so a page it happens to fill does not open an empty one.
        if (i + 1 == shown.size())
            break;
        const int next = shown[i + 1]->rowHeight();
        // With a page height of 400 and a next row of 21 the limit is 400 - 21 + 3 = 382: at y =
        // 381 the field still goes on this page, at 382 it starts a new one.
        if (y < m_pageHeight - next + 3)
            continue;
        if (m_pages) {
            // A table that needs more than the nine pages goes on down the last one.
            if (page == lastPage)
                continue;
            y = 2;
            ++page;
            m_pages->setTabVisible(page, true);
            m_pagesUsed = page + 1;
        } else {
            y = 2;
            // The next column begins one label and one editor further right: widths of 120 and 200
            // move x from 10 to 330.
            x += m_labelWidth + m_editorWidth;
            ++m_columns;
        }
    }
    m_extent = QSize();
    for (int p = 0; p <= lastPage; ++p) {
        // QRect::right() and bottom() name the last pixel inside, hence the + 1 below, followed by
        // margins of 10 and 2. Fields from x = 10 with a width of 300 end at 309 and need 320.
        const QRect& fields = taken[static_cast<size_t>(p)];
        // A page without fields (the tables use few of the nine) needs no room.
        const QSize extent = fields.isNull() ? QSize(0, 0) : QSize(fields.right() + 1 + 10, fields.bottom() + 1 + 2);
        // Only a page that scrolls gets a minimum size, on its inner widget, so the tab around it
        // can still become smaller than its fields.
        if (m_pages && pageWidget(p) != m_pages->widget(p))
            pageWidget(p)->setMinimumSize(extent);
        m_extent = m_extent.expandedTo(extent);
    }
    // Tab order follows the fields' order, page after page.
    QWidget* previous = nullptr;
    // Fields without an editor are passed over, and the chain links the editors on either side of
    // them.
    for (TDisplayField* field : shown) {
        QWidget* editor = field->editor();
        if (!editor)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, editor);
        previous = editor;
    }
    // Every page used is shown once, the last one first, so that its controls are set up
    // before the user turns to it; the window opens on the first page.
    if (m_pages) {
        if (m_pagesUsed > 1)
            m_pages->setCurrentIndex(m_pagesUsed - 1);
        m_pages->setCurrentIndex(0);
    }
}
