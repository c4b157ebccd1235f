/*
 * Implements an edit with up to three embedded buttons and a drop-down grid of entries, each with
 * an integer item data. The drop-down window is costly, so until something needs it the rows and
 * the choice wait in m_rows and the pending fields; buildList then moves them into the grid, which
 * is the only source from there on. A choice travels from the grid through showChoice into the
 * editor and into the label that covers it in the list-only style. Enabling of the buttons is
 * derived state: updateButtons has to run after rows or choice change.
 */
#include "ui/controls/GridComboBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "data/LookupSchema.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/Screen.h"

namespace {

// Runs a method body through the shared failure wrapper with this control's error type, code and
// method name. A return inside the body leaves only the lambda; decltype(auto) passes its value on
// unchanged.
template <class F>
decltype(auto) guardedCombo(int code, const char* method, F&& body)
{
    return failure::guarded<EGridComboBoxError>(code, method, std::forward<F>(body));
}

// The buttons' glyphs: a drop-down arrow, an ellipsis for the edit button and a cross
// for the clear button (their disabled look comes from the icon).
QIcon drawGlyph(TGridComboBox::TComboBoxButtonStyle style)
{
    QPixmap picture(10, 10);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    switch (style) {
    case TGridComboBox::cbbDropDown: painter.drawPolygon(QPolygon({QPoint(1, 3), QPoint(8, 3), QPoint(4, 7)})); break;
    case TGridComboBox::cbbEdit:
        for (int x : {1, 4, 7})
            painter.fillRect(QRect(x, 7, 2, 2), Qt::black);
        break;
    case TGridComboBox::cbbClear:
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(2, 2, 7, 7);
        painter.drawLine(7, 2, 2, 7);
        break;
    case TGridComboBox::cbbNone: break;
    }
    // Painting ends before the icon takes the pixmap, so the icon does not copy a picture that is
    // still being painted.
    painter.end();
    return QIcon(picture);
}

// Each glyph is drawn once: every box shows the same ones.
QIcon glyph(TGridComboBox::TComboBoxButtonStyle style)
{
    static std::array<QIcon, 4> glyphs;
    static std::array<bool, 4> drawn{};
    const auto at = static_cast<size_t>(style);
    // A style value outside the cache is drawn afresh instead of indexing past the array.
    if (at >= glyphs.size())
        return drawGlyph(style);
    if (!drawn[at]) {
        glyphs[at] = drawGlyph(style);
        drawn[at] = true;
    }
    return glyphs[at];
}

QString hintOf(TGridComboBox::TComboBoxButtonStyle style)
{
    switch (style) {
    case TGridComboBox::cbbDropDown: return QStringLiteral("List");
    case TGridComboBox::cbbClear: return QStringLiteral("Clear");
    case TGridComboBox::cbbEdit: return QStringLiteral("Edit");
    case TGridComboBox::cbbNone: break;
    }
    return {};
}

// The drop-down window: a borderless pop-up that closes when it loses the mouse or the
// keyboard; a press outside it only closes it (it is not passed on, so a click on the
// drop-down button closes the list instead of opening it again).
class DropDownWindow : public QFrame {
public:
    DropDownWindow(QWidget* parent, std::function<void()> onHide)
        : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint), m_onHide(std::move(onHide))
    {
        setAttribute(Qt::WA_NoMouseReplay);
        setFrameShape(QFrame::NoFrame);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
        setAutoFillBackground(true);
    }

protected:
    // Runs for every way the window closes, whether showList hides it or Qt closes the pop-up
    // after a press outside, so the callback is the one place that sees them all.
    void hideEvent(QHideEvent* event) override
    {
        QFrame::hideEvent(event);
        if (m_onHide)
            m_onHide();
    }

private:
    std::function<void()> m_onHide;
};

}  // namespace

// Creates the buttons and the label first, because setButtonCount then styles, shows and places
// them. Failures are rethrown as the control's own error: 3800 keeps the trace of a program
// exception, 3801 carries the message of any other standard one.
TGridComboBox::TGridComboBox(QWidget* parent) : TLiteEdit(parent)
{
    try {
        for (int i = 0; i < buttonSlots; ++i) {
            auto* button = new TLiteSpeedButton(this);
            button->setCursor(Qt::ArrowCursor);
            button->setAutoRaise(true);
            button->setIconSize(QSize(10, 10));
            button->setVisible(i == 0);
            connect(button, &TLiteSpeedButton::OnClick, this, [this, i] { buttonClick(i); });
            m_buttons[static_cast<size_t>(i)] = button;
        }

        // The drop-down window and its list are built when first needed (buildList).
        m_label = new TLiteLabel(this);
        m_label->setColor(clWhite);
        m_label->setIndent(2);
        m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_label->hide();

        setButtonCount(3);
        updateButtons(m_controlEnabled);
        setEditRect();
    } catch (const TVantrellException& e) {
        throw EGridComboBoxError(e.trace(), 3800, QStringLiteral("create"));
    } catch (const std::exception& e) {
        throw EGridComboBoxError(QStringLiteral("create - ") + exceptionMessage(e), 3801);
    }
}

// Creates the drop-down window, applies the settings stored while there was no list, and then
// hands over the waiting rows and choice. Call it only through ensureList, which makes sure that
// it runs once.
void TGridComboBox::buildList()
{
    m_listForm = new DropDownWindow(this, [this] { listFormHidden(); });
    m_listForm->resize(width(), 200);
    auto* formLayout = new QVBoxLayout(m_listForm);
    formLayout->setContentsMargins(0, 0, 0, 0);
    m_listPanel = new TLitePanel(m_listForm);
    m_listPanel->setFrameShape(QFrame::Box);
    m_listPanel->setLineWidth(1);
    QPalette panelColours = m_listPanel->palette();
    panelColours.setColor(QPalette::WindowText, Qt::black);
    m_listPanel->setPalette(panelColours);
    formLayout->addWidget(m_listPanel);
    auto* panelLayout = new QVBoxLayout(m_listPanel);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    m_list = new TGridListBox(m_listPanel);
    m_list->setPersistentWidths(false);
    // Without fixed rows, grid row and entry number are the same; the other methods still convert,
    // since list() hands the grid to callers who may change this.
    m_list->setFixedRows(0);
    m_list->setColCount(m_listColumns.value_or(1));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setDefaultRowHeight(std::max(15, QFontMetrics(m_list->font()).height() + 2));
    m_list->setIndexKeys(m_listIndexKeys);
    if (m_listFont)
        m_list->setFont(*m_listFont);
    if (m_listEnabled)
        m_list->setEnabled(*m_listEnabled);
    panelLayout->addWidget(m_list);
    connect(m_list, &TGridListBox::OnCarriageReturn, this, [this] { selectItem(); });
    connect(m_list, &TGridListBox::OnEscape, this, [this] { cancelSelection(); });
    connect(m_list, &TGridListBox::OnMouseUp, this,
            [this](Qt::MouseButton button, const QPoint&) { selectItemWithMouse(button); });
    // The label stays above everything else in the box.
    m_label->raise();

    // The exchange empties m_rows, so the rows are not held twice once the grid has them.
    if (const std::shared_ptr<const TLookupRows> rows = std::exchange(m_rows, nullptr))
        for (int row = 0; row < rows->count(); ++row)
            m_list->add(QStringList{rows->description(row)}, rows->key(row));
    // The choice comes after the rows, because an index is valid only for rows that already exist.
    // The pending fields keep their values but no longer count: their readers ask m_list first.
    if (m_pendingSelection)
        m_list->setItemIndex(m_pendingRow);
}

// Builds the list on first use. Const getters need it too, hence the const_cast: building changes
// where the rows are kept, not what the control contains.
TGridListBox* TGridComboBox::ensureList() const
{
    if (!m_list)
        const_cast<TGridComboBox*>(this)->buildList();
    return m_list;
}

TGridListBox* TGridComboBox::list() const
{
    return ensureList();
}

QFrame* TGridComboBox::listForm() const
{
    ensureList();
    return m_listForm;
}

// Returns the chosen entry or -1 without building the list, so it is cheap enough for
// updateButtons. With three waiting rows, a pending row of 5 gives -1.
int TGridComboBox::listItemIndex() const
{
    if (m_list)
        return m_list->getItemIndex();
    // As the list keeps it: a choice outside its rows is no choice.
    if (!m_pendingSelection || m_pendingRow < 0 || m_pendingRow >= itemCount())
        return -1;
    return m_pendingRow;
}

// Stores the choice as it is while there is no list; listItemIndex does the range check when it is
// read.
void TGridComboBox::setListItemIndex(int entry)
{
    if (m_list) {
        m_list->setItemIndex(entry);
        return;
    }
    m_pendingSelection = true;
    m_pendingRow = entry;
}

QString TGridComboBox::entryText(int entry) const
{
    // The grid counts its fixed rows, entries do not: with one fixed row, entry 2 is grid row 3.
    if (m_list)
        return m_list->getCell(0, entry + m_list->getFixedRows());
    return m_rows ? m_rows->description(entry) : QString();
}

int TGridComboBox::itemCount() const
{
    if (m_list)
        return m_list->itemCount();
    return m_rows ? m_rows->count() : 0;
}

QStringList TGridComboBox::itemTexts() const
{
    QStringList texts;
    const int count = itemCount();
    texts.reserve(count);
    for (int entry = 0; entry < count; ++entry)
        texts.append(entryText(entry));
    return texts;
}

// The buttons, the label and the drop-down window are Qt children of the control and are deleted
// with it.
TGridComboBox::~TGridComboBox() = default;

// ---------------------------------------------------------------------------------------
// Filling

void TGridComboBox::clear()
{
    guardedCombo(3814, "clear", [&] {
        QLineEdit::clear();
        if (m_list) {
            m_list->clear();
        } else {
            // Waiting rows and the pending choice go together, so an old index cannot point into
            // rows that are set later.
            m_rows.reset();
            m_pendingSelection = false;
            m_pendingRow = 0;
        }
        m_label->clear();
        updateButtons(m_controlEnabled);
    });
}

// Builds the list at once, unlike setRows. The buttons are refreshed only for the first row,
// because the drop-down button depends on whether there are rows and not on how many.
void TGridComboBox::addRow(const QStringList& cells, int itemData)
{
    guardedCombo(3818, "addItem", [&] {
        ensureList()->add(cells, itemData);
        if (m_list->itemCount() == 1)
            updateButtons(m_controlEnabled);
    });
}

// Replaces all rows. Without a list the shared set is merely kept, and nothing is copied until the
// drop-down is needed. clear() runs first and drops a pending choice, so set the rows before the
// choice. A null or empty set leaves the box cleared.
void TGridComboBox::setRows(std::shared_ptr<const TLookupRows> rows)
{
    guardedCombo(3818, "addItem", [&] {
        clear();
        if (!rows || rows->count() == 0)
            return;
        if (m_list) {
            for (int row = 0; row < rows->count(); ++row)
                m_list->add(QStringList{rows->description(row)}, rows->key(row));
        } else {
            m_rows = std::move(rows);
        }
        updateButtons(m_controlEnabled);
    });
}

void TGridComboBox::setLookupTable(const QString& table, bool clearFirst)
{
    setLookupTableWith(table, QStringLiteral("Identifier"), clearFirst, QStringLiteral("Description"));
}

void TGridComboBox::setLookupTableWith(const QString& table, const QString& keyColumn, bool clearFirst,
                                       const QString& textColumn)
{
    setLookupTableWithDC(nullptr, table, keyColumn, clearFirst, textColumn);
}

// Fills the list straight from a table; the two shorter forms end here. A null controller stands
// for the shared instance. Column 0 of the query is the key that becomes the item data, column 1
// the text.
void TGridComboBox::setLookupTableWithDC(TDataController* controller, const QString& table, const QString& keyColumn,
                                         bool clearFirst, const QString& textColumn)
{
    guardedCombo(3820, "setLookupTable", [&] {
        // Names cannot be bound as query parameters and go into the statement as text, so each one
        // is checked first. A refused name throws before the table name or the list has changed.
        for (const QString& name : {table, keyColumn, textColumn})
            if (!isPlainSqlName(name))
                throw EGridComboBoxError(QStringLiteral("setLookupTable - not a table or column name: ") + name, 3820);
        m_lookupTable = table;
        const QString select =
            QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY Description").arg(keyColumn, textColumn, table);
        TLiteQuery query(controller ? controller : TDataController::instance(), select);
        ensureList();
        // This clears the grid only; unlike the control's own clear(), it leaves the editor and
        // the label as they are.
        if (clearFirst)
            m_list->clear();
        if (query.isOpen()) {
            while (!query.eof()) {
                m_list->addTextWithValue(query.asString(1), query.asInteger(0));
                query.next();
            }
        }
        updateButtons(m_controlEnabled);
    });
}

// ---------------------------------------------------------------------------------------
// The choice

void TGridComboBox::showChoice()
{
    // Brings editor and label in line with the current choice. No choice gives an empty text, so
    // setting -1 also empties the editor. Call it after each change of the index; it does not
    // refresh the buttons.
    const int item = listItemIndex();
    const QString text = item >= 0 ? entryText(item) : QString();
    if (m_label->isVisibleTo(this)) {
        m_label->setText(text);
        // Raising repaints the label: only when something lies over it.
        if (children().constLast() != m_label)
            m_label->raise();
    }
    // The same choice again leaves the editor as it is (no repaint of it and its buttons);
    // another one paints the text area again, not the frame and the buttons.
    if (text != this->text())
        replaceText(text);
}

// Gives the key of the chosen row, or -1 when nothing is chosen, both before and after the list
// exists.
int TGridComboBox::getCurrentItemData() const
{
    if (m_list)
        return m_list->getCurrentItemData();
    const int item = listItemIndex();
    return item < 0 || !m_rows ? -1 : m_rows->key(item);
}

void TGridComboBox::setCurrentItemData(int itemData)
{
    guardedCombo(3813, "setCurrentItemData", [&] {
        if (m_list) {
            if (!m_list->setCurrentItemData(itemData))
                m_list->setItemIndex(-1);  // an unknown item data chooses nothing
        } else {
            // Item data -1 means no choice and is not looked up, so a row whose key is -1 cannot
            // be chosen this way while the rows are waiting.
            const int row = itemData == -1 || !m_rows ? -1 : m_rows->rowOf(itemData);
            setListItemIndex(row);
        }
        showChoice();
        updateButtons(m_controlEnabled);
    });
}

// Falls back on the editor's text when no entry is chosen, so a typed text that matches an entry
// counts as that entry. This search builds the list; listItemIndex is the variant without that
// effect.
int TGridComboBox::getItemIndex() const
{
    return guardedCombo(3816, "getItemIndex", [&] {
        const int item = listItemIndex();
        if (item >= 0)
            return item;
        if (!text().isEmpty() && itemCount() > 0) {
            const int row = ensureList()->indexOf(text());
            // The search returns a grid row. A result below the fixed rows is a heading or the -1
            // of a failed search, and neither is an entry; with one fixed row, grid row 3 is entry
            // 2.
            if (row >= m_list->getFixedRows())
                return row - m_list->getFixedRows();
        }
        return item;
    });
}

void TGridComboBox::setItemIndex(int entry)
{
    guardedCombo(3817, "setItemIndex", [&] {
        // Every negative index becomes -1, the one value for no choice.
        setListItemIndex(entry < 0 ? -1 : entry);
        showChoice();
        updateButtons(m_controlEnabled);
    });
}

// In the list-only style the label is what the user sees, so its text is the value; otherwise the
// editor's is.
QString TGridComboBox::getTextValue() const
{
    return m_label->isVisibleTo(this) ? m_label->text() : text();
}

// Chooses the entry with this text. A value that is not in the list clears the choice, and
// showChoice then empties the editor instead of showing the value.
void TGridComboBox::setTextValue(const QString& value)
{
    guardedCombo(3821, "setTextValue", [&] {
        const int row = ensureList()->indexOf(value);
        m_list->setItemIndex(row < 0 ? -1 : row - m_list->getFixedRows());
        showChoice();
    });
}

// ---------------------------------------------------------------------------------------
// Buttons

TLiteSpeedButton* TGridComboBox::getButton(int index) const
{
    return index >= 0 && index < buttonSlots ? m_buttons[static_cast<size_t>(index)] : nullptr;
}

void TGridComboBox::setButtonCount(int count)
{
    m_buttonCount = std::clamp(count, 0, buttonSlots);
    switch (count) {
    case 1:
        setButtonStyle(0, cbbDropDown);
        setButtonStyle(1, cbbNone);
        setButtonStyle(2, cbbNone);
        break;
    case 2:
        setButtonStyle(0, cbbDropDown);
        setButtonStyle(1, cbbClear);
        setButtonStyle(2, cbbNone);
        break;
    case 3:
        setButtonStyle(0, cbbDropDown);
        setButtonStyle(1, cbbEdit);
        setButtonStyle(2, cbbClear);
        break;
    default: break;
    }
    // The geometry steps come last, because placing and margins look at which buttons the styles
    // have just shown or hidden.
    setLabelWidth();
    setButtonPositions();
    setEditRect();
}

TGridComboBox::TComboBoxButtonStyle TGridComboBox::getButtonStyle(int index) const
{
    return index >= 0 && index < buttonSlots ? m_buttonStyles[static_cast<size_t>(index)] : cbbNone;
}

// Changes the look and visibility of one slot. The button is left disabled until the next
// updateButtons, which knows whether rows and a choice exist, and its place is not recomputed
// here.
void TGridComboBox::setButtonStyle(int index, TComboBoxButtonStyle style)
{
    if (index < 0 || index >= buttonSlots)
        return;
    m_buttonStyles[static_cast<size_t>(index)] = style;
    TLiteSpeedButton* button = m_buttons[static_cast<size_t>(index)];
    button->setToolTip(hintOf(style));
    button->setIcon(glyph(style));
    button->setEnabled(false);
    button->setVisible(style != cbbNone);
}

bool TGridComboBox::getButtonFlat() const
{
    return m_buttons[0]->autoRaise();
}

void TGridComboBox::setButtonFlat(bool flat)
{
    for (TLiteSpeedButton* button : m_buttons)
        button->setAutoRaise(flat);
    // Flat and raised buttons are spaced differently, so they have to be placed again.
    setButtonPositions();
}

// Derives the enabling from the contents: the drop-down button needs at least one row, the clear
// button a chosen entry. Three rows and no choice enable only the first. It uses the calls that do
// not build the list, so focus changes stay cheap.
void TGridComboBox::updateButtons(bool enabled)
{
    for (int i = 0; i < buttonSlots; ++i) {
        TLiteSpeedButton* button = m_buttons[static_cast<size_t>(i)];
        switch (m_buttonStyles[static_cast<size_t>(i)]) {
        case cbbDropDown: button->setEnabled(enabled && itemCount() > 0); break;
        case cbbClear: button->setEnabled(enabled && listItemIndex() >= 0); break;
        case cbbEdit: button->setEnabled(false); break;
        case cbbNone: break;
        }
    }
}

void TGridComboBox::buttonClick(int index)
{
    guardedCombo(3805, "buttonClick", [&] {
        switch (getButtonStyle(index)) {
        case cbbDropDown:
            // Both signals go out before the list opens, so a handler can still fill or change the
            // rows that are about to be shown.
            emit OnSelectItem();
            emit OnClick();
            showList(!isListVisible());
            emit OnButtonClick();
            break;
        case cbbClear:
            setItemIndex(-1);
            m_buttons[static_cast<size_t>(index)]->setEnabled(false);
            emit OnThirdButtonClick();
            break;
        case cbbEdit:
        case cbbNone: break;
        }
    });
}

// ---------------------------------------------------------------------------------------
// The drop-down list

int TGridComboBox::listFormWidth(bool scrolling, int maximum) const
{
    // As wide as the control, or as the widest entry needs when that is more: every
    // column as wide as the widest cell, its gutter and margins, and the scroll bar.
    const int columns = std::max(m_list->getColCount(), 1);
    const QFontMetrics metrics(m_list->font());
    int widest = 0;
    // At most the first 2001 rows (0 to 2000) are measured, which bounds the time an opening takes
    // with a long list.
    const int measured = std::min(m_list->getLastRow(), 2000);
    for (int row = 0; row <= measured; ++row)
        for (int column = 0; column < columns; ++column)
            widest = std::max(widest, metrics.horizontalAdvance(m_list->getCell(column, row)));
    // With two columns, a widest cell of 60, a gutter of 2 and a scroll bar this is 2 * (60 + 2 +
    // 8) + 20 = 160.
    const int needed = columns * (widest + m_list->getGutter() + 8) + (scrolling ? 20 : 2);
    int formWidth = std::max(width(), needed);
    // The limit never makes the window narrower than the control: 160 needed, a maximum of 150 and
    // a control of 120 give 150, but a control of 155 gives 155. A maximum of 0 means no limit.
    if (maximum > 0)
        formWidth = std::min(formWidth, std::max(maximum, width()));
    return formWidth;
}

bool TGridComboBox::isListVisible() const
{
    return m_listForm && m_listForm->isVisible();
}

// Opens or closes the drop-down. Closing hides the window, which runs listFormHidden before hide()
// returns, so a caller that accepts the choice must set m_chosen beforehand.
void TGridComboBox::showList(bool visible)
{
    guardedCombo(3809, "showList", [&] {
        // This also covers closing before any window was built, so m_listForm is not null below.
        if (visible == isListVisible())
            return;
        if (!visible) {
            m_listForm->hide();
            setFocus();
            return;
        }
        ensureList();
        // The entry is remembered before the user can move in the list; listFormHidden goes back
        // to it unless m_chosen gets set.
        m_itemAtOpen = m_list->getItemIndex();
        m_chosen = false;
        m_list->resetSize();
        const QPoint below = mapToGlobal(QPoint(0, height()));
        const int columns = std::max(m_list->getColCount(), 1);
        const int lastRow = m_list->getLastRow();
        const QRect area = TScreen::availableAt(below);
        const int formWidth = listFormWidth(m_listDisplayRows < lastRow, area.isEmpty() ? 0 : area.width());
        int rows = 0;
        // Both numbers count from zero. With 8 display rows, a last row of 20 shows 9 rows and
        // reserves 20 pixels for the scroll bar; a last row of 4 shows all 5 and reserves only the
        // 2 pixels of the frame.
        if (m_listDisplayRows < lastRow) {
            m_list->setDefaultColWidth((formWidth - 20) / columns);
            rows = m_listDisplayRows + 1;
        } else {
            m_list->setDefaultColWidth((formWidth - 2) / columns);
            rows = lastRow + 1;
        }
        rows = std::max(rows, 1);  // an empty list still shows its empty row
        const int formHeight = rows * m_list->getDefaultRowHeight() + 2;
        const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. Without any screen
        // the huge value makes the list open downwards.
        const int screenBottom = shown ? shown->geometry().bottom() + 1 : 1 << 20;
        // Opens below the control if the window fits, otherwise above it. With the control's
        // bottom at 1000, a height of 22, a window of 137 and a screen of 1080, 1137 is too much,
        // so the top is 1000 - 22 - 137 - 1 = 840.
        const int top = formHeight + below.y() < screenBottom ? below.y() + 1 : below.y() - height() - formHeight - 1;
        // A list wider than the control may not reach past the desktop's right edge.
        int left = below.x() - 1;
        // On a desktop from 0 to 1919, a window 200 wide at 1800 would end at 2000 and moves left
        // to 1720. The left edge of the area wins if the window is wider than the area.
        if (!area.isEmpty() && left + formWidth > area.right() + 1)
            left = std::max(area.left(), area.right() + 1 - formWidth);
        m_listForm->setGeometry(left, top, formWidth, formHeight);
        m_listForm->show();
        // The list gets the keyboard only after the window is shown; from then on its own signals
        // report Enter and Escape.
        m_list->setFocus();
        m_list->resetTopRow();
    });
}

void TGridComboBox::selectItemWithMouse(Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    guardedCombo(3806, "selectItemWithMouse", [&] {
        // Has to be set before showList(false): hiding the window runs listFormHidden, which would
        // otherwise put the old entry back.
        m_chosen = true;
        showList(false);
        showChoice();
        emit OnClick();
        emit OnSelectItem();
        for (int i = 0; i < buttonSlots; ++i)
            if (m_buttonStyles[static_cast<size_t>(i)] == cbbClear)
                m_buttons[static_cast<size_t>(i)]->setEnabled(isEnabled() && getItemIndex() >= 0);
    });
}

// The keyboard's way to accept an entry. It sets m_chosen before closing for the same reason as
// the mouse, but emits OnSelectItem without OnClick.
void TGridComboBox::selectItem()
{
    guardedCombo(3808, "selectItem", [&] {
        m_chosen = true;
        showList(false);
        showChoice();
        emit OnSelectItem();
    });
}

// m_chosen stays false here, so closing the window restores the entry from before.
void TGridComboBox::cancelSelection()
{
    guardedCombo(3807, "cancelSelection", [&] { showList(false); });
}

// Called by the drop-down window whenever it hides. Opened on entry 2 and moved to 5 with the
// arrows, the list returns to 2 on Escape but keeps 5 after selectItem.
void TGridComboBox::listFormHidden()
{
    // Closed without a choice (Escape, a click elsewhere, the drop-down button): the
    // list goes back to the entry that is shown, so text and item data agree.
    if (m_list && !m_chosen && m_list->getItemIndex() != m_itemAtOpen)
        m_list->setItemIndex(m_itemAtOpen);
}

// ---------------------------------------------------------------------------------------
// Style, enabling, visibility

void TGridComboBox::setStyle(TComboBoxStyle style)
{
    switch (style) {
    case csDropDown:
        m_style = style;
        m_label->hide();
        setKeyPressLock(false);
        setReadOnly(false);
        break;
    case csDropDownList:
        // The text is chosen from the list only: typed characters, pastes and drops
        // leave it alone.
        m_style = style;
        // The label covers the editor from here on, so it takes over the text already there.
        m_label->setText(text());
        m_label->show();
        m_label->raise();
        setKeyPressLock(true);
        setReadOnly(true);
        // Must follow show(), since setLabelWidth skips a hidden label.
        setLabelWidth();
        break;
    default: throw EGridComboBoxError(QStringLiteral("setStyle - selected combobox style is not yet supported!"), 3802);
    }
}

void TGridComboBox::setBorderStyle(TBorderStyle style)
{
    guardedCombo(3804, "setBorderStyle", [&] {
        setFrame(style != bsNone);
        for (TLiteSpeedButton* button : m_buttons)
            if (button->isVisibleTo(this))
                button->setAutoRaise(style == bsNone);
        // Spacing depends on the raised look and the label's inset on the frame, so both are
        // recomputed after the change.
        setButtonPositions();
        setLabelWidth();
    });
}

void TGridComboBox::setEnabled(bool value)
{
    // Set before the base call, because changeEvent runs inside it and passes the new state to
    // buttons, list and label only if m_enableAll is true.
    m_enableAll = true;
    m_controlEnabled = value;
    TLiteEdit::setEnabled(value);
    m_enableText = value;
}

void TGridComboBox::setEnableText(bool value)
{
    // With this flag off, changeEvent leaves m_controlEnabled and the stored list state untouched
    // when the edit's own state changes.
    m_enableAll = false;
    m_enableText = value;
    TLiteEdit::setEnabled(value);
}

// Hiding takes effect at once; true only records the wish, and the next setVisible(true) shows the
// control.
void TGridComboBox::setTextVisible(bool value)
{
    m_textVisible = value;
    if (!value)
        TLiteEdit::setVisible(false);
}

void TGridComboBox::setVisible(bool visible)
{
    TLiteEdit::setVisible(visible && m_textVisible);
    if (m_buttons[0]) {
        updateButtons(m_controlEnabled);
        // A slot appears only if the control is to be visible, the slot is within the button count
        // and it has a style.
        for (int i = 0; i < buttonSlots; ++i)
            m_buttons[static_cast<size_t>(i)]->setVisible(visible && i < m_buttonCount &&
                                                          m_buttonStyles[static_cast<size_t>(i)] != cbbNone);
    }
}

void TGridComboBox::setListIndexKeys(bool value)
{
    m_listIndexKeys = value;
    if (m_list)
        m_list->setIndexKeys(value);
}

// Like the other list settings, the count is stored for buildList and passed on at once only if
// the list exists, so setting it does not build one.
void TGridComboBox::setListColCount(int count)
{
    m_listColumns = count;
    if (m_list)
        m_list->setColCount(count);
}

void TGridComboBox::setListFont(const QFont& listFont)
{
    m_listFont = listFont;
    if (m_list)
        m_list->setFont(listFont);
}

// ---------------------------------------------------------------------------------------
// Geometry

int TGridComboBox::minimumHeight() const
{
    try {
        const int system = QFontMetrics(QApplication::font()).height();
        const int own = fontMetrics().height();
        const int extra = std::min(own, system) / 4;
        return own + extra + (hasFrame() ? 4 * 2 : 0);
    } catch (...) {
        return -1;
    }
}

QSize TGridComboBox::sizeHint() const
{
    QSize size = TLiteEdit::sizeHint();
    if (m_enforceMinimumHeight)
        size.setHeight(std::max(size.height(), minimumHeight()));
    return size;
}

QSize TGridComboBox::minimumSizeHint() const
{
    QSize size = TLiteEdit::minimumSizeHint();
    if (m_enforceMinimumHeight)
        size.setHeight(std::max(size.height(), minimumHeight()));
    return size;
}

void TGridComboBox::setLabelWidth()
{
    // A hidden label is not kept up to date; setStyle calls this again when it shows the label.
    if (!m_label || !m_label->isVisibleTo(this))
        return;
    const int frame = hasFrame() ? 2 : 0;
    // With a width of 200, three buttons and a frame, the label starts at 2 and is 200 - 45 - 2 =
    // 153 wide. The lower bound of 0 holds for a control narrower than its buttons.
    m_label->setGeometry(frame, frame, std::max(width() - m_buttonCount * 15 - frame, 0), height() - 2 * frame);
}

// Places the shown buttons from the right edge. At a width of 200 with three slots, flat buttons
// start at 155, 170 and 185, raised ones at 149, 166 and 183.
void TGridComboBox::setButtonPositions()
{
    guardedCombo(3803, "setButtonPositions", [&] {
        for (int i = 0; i < buttonSlots; ++i) {
            TLiteSpeedButton* button = m_buttons[static_cast<size_t>(i)];
            // isVisibleTo asks for the button's own setting, so placing also works before the
            // window is on screen.
            if (!button || !button->isVisibleTo(this))
                continue;
            const int stepsFromRight = m_buttonCount - 1 - i;
            if (button->autoRaise())
                button->setGeometry(width() - 15 - stepsFromRight * 15, 1, 14, height() - 2);
            else
                button->setGeometry(width() - 17 - stepsFromRight * 17, 0, 14, height() - 3);
        }
    });
}

// Keeps the text clear of the buttons by a right margin of 15 pixels for each one shown, plus one:
// three buttons give 46.
void TGridComboBox::setEditRect()
{
    guardedCombo(3810, "setEditRect", [&] {
        int shown = 0;
        for (TLiteSpeedButton* button : m_buttons)
            if (button && button->isVisibleTo(this))
                ++shown;
        setTextMargins(0, 0, shown * 15 + 1, 0);
    });
}

// ---------------------------------------------------------------------------------------
// Events

void TGridComboBox::keyPressEvent(QKeyEvent* event)
{
    // The edit handles the key first, so in the editable style the character is already in the
    // text when the list opens.
    TLiteEdit::keyPressEvent(event);
    guardedCombo(3819, "keyDown", [&] {
        if (isListVisible() || !isEnabled())
            return;
        // A typed character opens the list on the first entry at or after it; the
        // arrow down and F4 open it as it is. Other keys (modifiers, Tab, Enter, Escape,
        // the other arrows) leave it closed.
        const QString typed = event->text();
        // Enter and Escape can also deliver one character, but not a printable one; with Ctrl, Alt
        // or Meta the key is a command and not typing.
        const bool character = typed.size() == 1 && typed.at(0).isPrint() &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const bool opener = event->key() == Qt::Key_F4 || event->key() == Qt::Key_Down;
        if (!character && !opener)
            return;
        if (itemCount() <= 0)
            return;
        showList(true);
        if (character) {
            // Moves only after showList has remembered the old entry, so Escape undoes this jump
            // as well.
            m_list->moveTo(0, typed, TGridListBox::smAscii);
            // Typing in the editable style keeps the typed text; the list follows it.
        }
    });
}

void TGridComboBox::focusInEvent(QFocusEvent* event)
{
    TLiteEdit::focusInEvent(event);
    // Rows or choice may have been changed through list(), which does not refresh the buttons, so
    // focus changes catch up on it.
    updateButtons(m_controlEnabled);
    if (m_label->isVisibleTo(this))
        m_label->setFocused(true);
}

void TGridComboBox::focusOutEvent(QFocusEvent* event)
{
    TLiteEdit::focusOutEvent(event);
    updateButtons(m_controlEnabled);
    if (m_label->isVisibleTo(this))
        m_label->setFocused(false);
}

void TGridComboBox::mouseReleaseEvent(QMouseEvent* event)
{
    TLiteEdit::mouseReleaseEvent(event);
    emit OnClick();
    // Refreshed after the signal, so that changes made by an OnClick handler already count.
    updateButtons(m_controlEnabled);
}

void TGridComboBox::resizeEvent(QResizeEvent* event)
{
    TLiteEdit::resizeEvent(event);
    if (m_enforceMinimumHeight) {
        const int wanted = minimumHeight();
        // This resize sends a nested resize event; there the height is enough, so it does not
        // repeat. The steps below then use the final size.
        if (wanted > 0 && height() < wanted)
            resize(width(), wanted);
    }
    setButtonPositions();
    setEditRect();
    setLabelWidth();
}

void TGridComboBox::changeEvent(QEvent* event)
{
    TLiteEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && m_enableAll && m_label) {
        // isEnabled() is also false when a parent is disabled, so the buttons follow the effective
        // state and not just setEnabled.
        m_controlEnabled = isEnabled();
        updateButtons(m_controlEnabled);
        m_listEnabled = isEnabled();
        if (m_list)
            m_list->setEnabled(isEnabled());
        if (m_label->isVisibleTo(this))
            m_label->setEnabled(isEnabled());
    } else if (event->type() == QEvent::FontChange && m_label) {
        // A new font of the control replaces one given by setListFont; whichever came last is
        // used.
        m_listFont = font();
        if (m_list)
            m_list->setFont(font());
    }
}
