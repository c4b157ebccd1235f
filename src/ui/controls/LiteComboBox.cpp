/*
 * Extends Qt's combo box with an integer and a second text per entry, lookup filling, a focus
 * colour and faster width measuring. Entries enter singly, in bulk or from a query, and the
 * getters read their data back by role. A user's choice and focus changes are posted as child
 * messages. widestComboItemWidth serves both the popup's width and the size hint that
 * TQuickSizedComboBox caches until its first showing or a font or style change.
 */
#include "ui/controls/LiteComboBox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QRegularExpression>
#include <QStandardItemModel>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "ui/framework/ViewCommands.h"

// Accepts a letter or underscore followed by letters, digits or underscores: Lookup_2 passes,
// while 2Lookup, a.b and an empty name do not. The pattern is static, so it is built once.
bool isPlainSqlName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

TLiteComboBox::TLiteComboBox(QWidget* parent) : QComboBox(parent)
{
    try {
        setEditable(false);
        // Qt emits activated when the user picks an entry, even the current one again, but not
        // when code sets the index.
        connect(this, qOverload<int>(&QComboBox::activated), this, [this] {
            failure::guarded<ELiteComboBoxError>(5002, "click", [&] { postChildMessage(this, cm::ChildClick); });
        });
        showColor(clWindow);
    } catch (const TVantrellException& e) {
        throw ELiteComboBoxError(e.trace(), 5005, QStringLiteral("ctor"));
    } catch (const std::exception& e) {
        throw ELiteComboBoxError(QStringLiteral("ctor - ") + exceptionMessage(e), 5006);
    }
}

void TLiteComboBox::showColor(TColor color)
{
    m_shownColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Base, toQColor(color));
    // Some styles paint an uneditable combo box from Button rather than Base, so a highlight goes
    // into both; with the plain window colour the button keeps its usual face.
    p.setColor(QPalette::Button, toQColor(color == clWindow ? clBtnFace : color));
    setPalette(p);
}

void TLiteComboBox::clear()
{
    failure::guarded<ELiteComboBoxError>(5003, "clear", [&] { QComboBox::clear(); });
}

void TLiteComboBox::addItem(const QString& text, const QString& secondText, int itemData)
{
    QComboBox::addItem(text);
    const int index = count() - 1;
    setItemData(index, itemData, ItemDataRole);
    setItemData(index, secondText, SecondTextRole);
}

// Builds the rows outside the model with their data already set and appends them together, so
// views hear of one insertion instead of an insertion and two data changes per entry. With any
// model other than a QStandardItemModel it falls back to addItem.
void TLiteComboBox::addItems(const std::vector<std::pair<QString, int>>& items)
{
    auto* model = qobject_cast<QStandardItemModel*>(this->model());
    if (!model) {
        for (const auto& [text, itemData] : items)
            addItem(text, QString(), itemData);
        return;
    }
    QList<QStandardItem*> rows;
    rows.reserve(qsizetype(items.size()));
    for (const auto& [text, itemData] : items) {
        auto* row = new QStandardItem(text);
        row->setData(itemData, ItemDataRole);
        row->setData(QString(), SecondTextRole);
        rows.append(row);
    }
    // The model takes ownership of the rows here.
    if (!rows.isEmpty())
        model->invisibleRootItem()->appendRows(rows);
}

int TLiteComboBox::getItemData(int index) const
{
    // With nothing selected currentIndex is -1, so getCurrentItemData also gives -1; a stored -1
    // looks the same to the caller.
    return index >= 0 && index < count() ? itemData(index, ItemDataRole).toInt() : -1;
}

QString TLiteComboBox::getSecondText(int index) const
{
    return index >= 0 && index < count() ? itemData(index, SecondTextRole).toString() : QString();
}

int TLiteComboBox::getCurrentItemData() const
{
    return getItemData(currentIndex());
}

void TLiteComboBox::setLookupTable(const QString& table)
{
    setLookupTableWith(table, QStringLiteral("Identifier"), QStringLiteral("Description"));
}

void TLiteComboBox::setLookupTableWith(const QString& table, const QString& keyColumn, const QString& textColumn)
{
    setLookupTableWithDC(nullptr, table, keyColumn, textColumn);
}

void TLiteComboBox::setLookupTableWithDC(TDataController* controller, const QString& table, const QString& keyColumn,
                                         const QString& textColumn)
{
    failure::guarded<ELiteComboBoxError>(5001, "setLookupTableWith", [&] {
        // All three names become part of the SQL text, so each is checked before the query is
        // built.
        for (const QString& name : {table, keyColumn, textColumn})
            if (!isPlainSqlName(name))
                throw ELiteComboBoxError(QStringLiteral("setLookupTableWith - not a table or column name: ") + name,
                                         5001);
        const QString select =
            QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY Description").arg(keyColumn, textColumn, table);
        TLiteQuery query(controller ? controller : TDataController::instance(), select);
        if (!query.isOpen())
            return;
        while (!query.eof()) {
            // The description serves as both shown text and second text, the key as item data.
            // Rows are appended: a caller who wants a fresh list clears it first.
            addItem(query.asString(1), query.asString(1), query.asInteger(0));
            query.next();
        }
    });
}

void TLiteComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    postChildMessage(this, cm::ChildEnabled);
    showColor(m_focusColor);
}

void TLiteComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    postChildMessage(this, cm::ChildDisabled);
    showColor(clWindow);
}

void TLiteComboBox::showPopup()
{
    // The entries' text, the item's margins on both sides and the scroll bar: no entry is
    // cut short.
    QAbstractItemView* list = view();
    // Room for the scroll bar is added whether or not it shows. With texts 200 wide, a focus
    // margin of 2 and a bar of 17, the list needs 200 + 20 + 17 = 237 pixels; a wider box wins.
    const int margins = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 16;
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->setMinimumWidth(std::max(width(), widestComboItemWidth(this) + margins + scrollBar));
    list->setTextElideMode(Qt::ElideNone);
    QComboBox::showPopup();
}

int widestComboItemWidth(const QComboBox* combo)
{
    // A text's ink reaches from its first glyph's left bearing to its last glyph's right
    // one, its advances between: from the characters alone that is known up to kerning
    // and rounding. Texts are measured from the widest such estimate down, until the
    // rest cannot reach the widest measured. Texts with characters other than printable
    // Latin-1 ones are all measured.
    const QFontMetrics fm = combo->fontMetrics();
    const QFontMetricsF exact(combo->font());
    const int count = combo->count();
    std::vector<std::pair<qreal, int>> estimates;
    estimates.reserve(size_t(count));
    std::array<qreal, 256> advance;
    std::array<qreal, 256> leftBearing;
    std::array<qreal, 256> rightBearing;
    // Tells which slots of the three uninitialised arrays hold metrics, so each distinct character
    // is measured once for all entries.
    std::array<bool, 256> known{};
    bool estimable = true;
    for (int i = 0; i < count && estimable; ++i) {
        const QString text = combo->itemText(i);
        qreal width = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            // Leaves out control characters, the soft hyphen and everything above 0xFF, which also
            // keeps u within the 256 slots.
            if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAD || u > 0xFF) {
                estimable = false;
                break;
            }
            if (!known[u]) {
                known[u] = true;
                advance[u] = exact.horizontalAdvance(c);
                leftBearing[u] = exact.leftBearing(c);
                rightBearing[u] = exact.rightBearing(c);
            }
            width += advance[u];
        }
        // A positive bearing is blank space and narrows the ink, a negative one is overhang and
        // widens it: advances of 50 with bearings of 1 and -2 give 51.
        if (estimable && !text.isEmpty())
            width -= leftBearing[text.front().unicode()] + rightBearing[text.back().unicode()];
        estimates.emplace_back(width, i);
    }
    int widest = -1;
    // The loop stopped at the first unsuitable character and the estimates are incomplete, so
    // every entry is measured.
    if (!estimable) {
        for (int i = 0; i < count; ++i)
            widest = std::max(widest, fm.boundingRect(combo->itemText(i)).width());
        return widest;
    }
    std::sort(estimates.begin(), estimates.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    // Allowance for what the estimate may miss: at a line height of 16 it is 10 pixels.
    const qreal slack = 2 + fm.height() / 2.0;
    for (const auto& [estimate, i] : estimates) {
        // Estimates fall from here on, so the rest can be skipped too. With a slack of 10 and a
        // widest text of 120, an estimate of 109 ends the loop and 110 is still measured.
        if (widest >= 0 && estimate + slack < widest)
            break;
        widest = std::max(widest, fm.boundingRect(combo->itemText(i)).width());
    }
    // Still -1 when the combo box has no entries.
    return widest;
}

QSize TQuickSizedComboBox::sizeHint() const
{
    // The cache imitates one case, sizing to the contents at first showing; other policies, a
    // minimum length or a placeholder go to the base class.
    if (sizeAdjustPolicy() != AdjustToContentsOnFirstShow || minimumContentsLength() != 0 ||
        !placeholderText().isEmpty())
        return TLiteComboBox::sizeHint();
    // An invalid size marks the hint as not yet computed. Entries added after the first showing do
    // not reset it.
    if (!m_hint.isValid())
        m_hint = contentsHint();
    return m_hint;
}

void TQuickSizedComboBox::showEvent(QShowEvent* event)
{
    // The size taken before the first showing is forgotten then, as the combo box
    // forgets its own.
    if (!m_shown)
        m_hint = QSize();
    m_shown = true;
    TLiteComboBox::showEvent(event);
}

void TQuickSizedComboBox::changeEvent(QEvent* event)
{
    // Both alter the measurements behind the hint, which is dropped before the base class reacts
    // and may ask for a size.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_hint = QSize();
    TLiteComboBox::changeEvent(event);
}

QSize TQuickSizedComboBox::contentsHint() const
{
    // The measuring below covers text alone, so a single icon hands the whole calculation to the
    // base class.
    for (int i = 0; i < count(); ++i)
        if (!itemIcon(i).isNull())
            return TLiteComboBox::sizeHint();
    const QFontMetrics fm = fontMetrics();
    // An empty box is seven x wide. The height is rounded up, at least 14, plus 2: a font height
    // of 15.3 gives 18, one of 12 gives 16.
    QSize hint(count() == 0 ? 7 * fm.horizontalAdvance(QLatin1Char('x')) : widestComboItemWidth(this),
               std::max(int(std::ceil(QFontMetricsF(fm).height())), 14) + 2);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style adds its frame and arrow around the bare contents size.
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, hint, this);
}
