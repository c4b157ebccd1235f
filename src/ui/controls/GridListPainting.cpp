// The grid list's model, heading row and painting: cells and headings are drawn as
// designed from the cell store, and only the rows in view are ever painted.
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyledItemDelegate>

#include <algorithm>

#include "ui/controls/GridListBox.h"

namespace {

// Binds the grid list's two error types in one place, so a painting method passes just a code, its
// name and its body; decltype(auto) hands back whatever the guarded call returns, references
// included.
template <class F>
decltype(auto) guardedPaint(int code, const char* method, F&& body)
{
    return failure::guarded<EGridListBoxError, EGridListBoxAccessViolation>(code, method, std::forward<F>(body));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Model

TGridListModel::TGridListModel(TGridListBox* list) : QAbstractTableModel(list), m_list(list) {}

// A valid parent is a cell, and cells have no children here: answering 0 for it keeps the model a
// flat table. columnCount does the same.
int TGridListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TGridListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant TGridListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // The model counts body rows from 0 while the cell store counts the fixed rows too: with one
    // fixed row, model row 0 is grid row 1.
    return m_list->getTextAt(index.column(), index.row() + m_list->getFixedRows());
}

QVariant TGridListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Without a fixed row, grid row 0 is a body row, and its text must not appear as a heading as
    // well.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || m_list->getFixedRows() == 0)
        return {};
    return m_list->getTextAt(section, 0);
}

// Brings the columns and then the rows to the new counts, changing each count between its begin
// and end call as Qt requires, so that attached views follow. Going from 3 to 5 columns inserts 3
// to 4, going back removes 3 to 4; an equal count announces nothing, and a negative one is taken
// as 0.
void TGridListModel::setShape(int rows, int columns)
{
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    if (columns > m_columns) {
        beginInsertColumns(QModelIndex(), m_columns, columns - 1);
        m_columns = columns;
        endInsertColumns();
    } else if (columns < m_columns) {
        beginRemoveColumns(QModelIndex(), columns, m_columns - 1);
        m_columns = columns;
        endRemoveColumns();
    }
    if (rows > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows(QModelIndex(), rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
}

void TGridListModel::refreshAll()
{
    // An empty model has no corner cells to name, so nothing is announced for it.
    if (m_rows > 0 && m_columns > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1), {Qt::DisplayRole});
}

// ---------------------------------------------------------------------------------------
// Heading row

TGridListHeader::TGridListHeader(TGridListBox* list) : QHeaderView(Qt::Horizontal, list), m_list(list)
{
    // Qt's own section clicks stay off because mouseReleaseEvent decides what a click on a heading
    // is.
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Interactive);
    // Qt raises a positive section size to the minimum, so a minimum of 1 lets a column become as
    // narrow as the list asks.
    setMinimumSectionSize(1);
    setStretchLastSection(false);
}

void TGridListHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    m_list->paintHeading(painter, rect, logicalIndex);
}

// Headings are painted from the list's own state and not from the selection model, so the repaint
// the base class would do for a new current cell is left out. The same holds for selectionChanged.
void TGridListHeader::currentChanged(const QModelIndex&, const QModelIndex&) {}

void TGridListHeader::selectionChanged(const QItemSelection&, const QItemSelection&) {}

void TGridListHeader::mousePressEvent(QMouseEvent* event)
{
    m_pressedAt = event->position().toPoint();
    QHeaderView::mousePressEvent(event);
}

void TGridListHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class goes first, so that a column resize in progress is finished before the list
    // hears of a click.
    QHeaderView::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    // A press that was dragged, as in resizing a column, ends at another point and is no click; a
    // single pixel of movement is enough.
    const bool samePlace = at == m_pressedAt;
    // Cleared before the early return, so that a later release without its own press cannot match
    // an old position.
    m_pressedAt = QPoint(-1, -1);
    if (event->button() != Qt::LeftButton || !samePlace)
        return;
    // The result is -1 beyond the last section, and a click there is ignored.
    const int column = logicalIndexAt(at);
    if (column >= 0)
        m_list->headingClicked(column);
}

// ---------------------------------------------------------------------------------------
// Cell painting

class TGridListBox::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TGridListBox* list) : QStyledItemDelegate(list), m_list(list) {}
    // Takes just the rectangle from the option: selection and colours come from the list, which is
    // why the style's own item drawing is not called. The model row is shifted by the fixed rows,
    // as in the model's data().
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_list->paintCell(painter, option.rect, index.column(), index.row() + m_list->m_fixedRows);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        return QSize(m_list->getColWidth(index.column()), m_list->m_defaultRowHeight);
    }

private:
    TGridListBox* m_list;
};

void TGridListBox::installPainting()
{
    // A view does not own its delegate; being a child of the list is what deletes this one.
    setItemDelegate(new Delegate(this));
}

// ---------------------------------------------------------------------------------------
// Painting

TColor TGridListBox::cellColor(int column, int row) const
{
    // A row that holds no item (the grid keeps at least one body row, and room for more
    // while it fills) is no row at all: plain window colour.
    if (row >= m_fixedRows && row > m_lastRow)
        return clWindow;
    // The order of the tests below is the precedence: a fixed cell keeps its face colour even in
    // the selected row, and selection hides the alternate colour.
    const bool fixed = row < m_fixedRows || column < m_fixedCols;
    const bool selected = m_hasSelection && row == m_row;
    if (fixed)
        return clBtnFace;
    if (selected)
        return clActiveCaption;
    // Bands are counted in grid rows, fixed rows included: with a count of 2, rows 0 and 1 are
    // plain, 2 and 3 coloured, 4 and 5 plain. A count of 0 turns banding off and keeps the
    // division from being reached.
    if (m_alternateRowCount > 0 && (row / m_alternateRowCount) % 2 == 1)
        return m_alternateRowColor;
    return clWindow;
}

// Places one line of text by alignment, with freePixels kept clear at the right. In a column 100
// wide with 16 free pixels, a text 40 wide starts 42 pixels in when right-aligned (100 - 16 - 40 -
// 2) and 22 when centred (44 / 2), provided the gutter leaves the left edge below that.
void TGridListBox::drawCellText(QPainter* painter, const QRect& rect, int column, const QString& text,
                                const QFont& cellFont, TAlignment alignment, int top, int freePixels) const
{
    // A text that begins with character 255 is drawn as if it were empty.
    if (text.isEmpty() || text.at(0).unicode() == 255)
        return;
    painter->setFont(cellFont);
    const QFontMetrics metrics(cellFont);
    const int leftEdge = rect.left() + m_gutter + 2;
    int left = leftEdge;
    // Only a text placed by its width is measured: measuring lays the text out as drawing
    // it does, and most columns are left-aligned.
    if (alignment == taRightJustify)
        left = rect.left() + getColWidth(column) - freePixels - metrics.horizontalAdvance(text) - 2;
    else if (alignment == taCenter)
        left = rect.left() + (getColWidth(column) - freePixels - metrics.horizontalAdvance(text)) / 2;
    // A text wider than its column is read from its start: it is cut at the right only.
    left = std::max(left, leftEdge);
    // The clip stays until the caller restores the painter, which it does right after
    // the text: every caller draws the text last, inside its own save and restore.
    if (m_headingWrap == cwTrim)
        painter->setClipRect(rect.adjusted(0, 0, -freePixels, 0), Qt::IntersectClip);
    // QPainter takes the baseline here, so the ascent turns the wanted upper edge into one.
    painter->drawText(QPoint(left, top + metrics.ascent()), text);
}

void TGridListBox::paintCell(QPainter* painter, const QRect& rect, int column, int row) const
{
    guardedPaint(3916, "drawCell", [&] {
        const bool fixed = row < m_fixedRows || column < m_fixedCols;
        const bool selected = m_hasSelection && row == m_row;
        painter->save();
        painter->fillRect(rect, toQColor(cellColor(column, row)));
        // Matches the first test in cellColor: such a row gets its background and neither edges
        // nor text. The return leaves just the lambda, so the painter has to be restored before
        // it.
        if (row >= m_fixedRows && row > m_lastRow) {
            painter->restore();
            return;
        }
        if (fixed) {
            // Light lines at the left and top, dark ones at the right and bottom make the cell
            // look raised.
            painter->setPen(toQColor(clBtnHighlight));
            painter->drawLine(rect.bottomLeft(), rect.topLeft());
            painter->drawLine(rect.topLeft(), rect.topRight());
            painter->setPen(toQColor(clBtnShadow));
            painter->drawLine(rect.topRight(), rect.bottomRight());
            painter->drawLine(rect.bottomRight(), rect.bottomLeft());
            painter->setPen(toQColor(m_headingFontColor));
            drawCellText(painter, rect, column, getTextAt(column, row), m_headingFont, m_headingAlignment,
                         rect.top() + 1, 0);
        } else {
            // A column beyond the column records borrows the first record's font, colour and
            // alignment.
            const TGridListColumn& record =
                column < int(m_columns.size()) ? m_columns[static_cast<size_t>(column)] : m_columns.front();
            painter->setPen(toQColor(selected ? clHighlightText : record.fontColor));
            drawCellText(painter, rect, column, getTextAt(column, row), record.font, record.alignment, rect.top(), 0);
        }
        painter->restore();
    });
}

void TGridListBox::paintHeading(QPainter* painter, const QRect& rect, int column) const
{
    guardedPaint(3916, "drawCell", [&] {
        painter->save();
        painter->fillRect(rect, toQColor(clBtnFace));
        painter->setPen(toQColor(clBtnHighlight));
        painter->drawLine(rect.bottomLeft(), rect.topLeft());
        painter->drawLine(rect.topLeft(), rect.topRight());
        painter->setPen(toQColor(clBtnShadow));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomRight(), rect.bottomLeft());
        int freePixels = 0;
        if (column == m_selectedColumn && m_sortState != 0) {
            // One past the last pixel, unlike QRect::right(), which is one less.
            const int right = rect.left() + rect.width();
            const int top = rect.top();
            QPolygon arrow;
            // State 1 has its base at 13 and its tip at 2, so it points up; any other nonzero
            // state points down.
            if (m_sortState == 1)
                arrow << QPoint(right - 15, top + 13) << QPoint(right - 3, top + 13) << QPoint(right - 9, top + 2);
            else
                arrow << QPoint(right - 15, top + 2) << QPoint(right - 3, top + 2) << QPoint(right - 9, top + 13);
            painter->setPen(QPen(Qt::black));
            painter->setBrush(toQColor(m_sortState == 1 ? TColor(0x00FF00) : TColor(0x0000FF)));
            painter->drawPolygon(arrow);
            painter->setBrush(Qt::NoBrush);
            // The arrow starts 15 pixels from the right edge, so 16 keep a centred or
            // right-aligned heading clear of it; a left-aligned one does not use the value for its
            // position.
            if (m_headingAlignment != taLeftJustify)
                freePixels = 16;
        }
        painter->setPen(toQColor(m_headingFontColor));
        // Without a fixed row the heading is drawn blank, since grid row 0 then belongs to the
        // body.
        drawCellText(painter, rect, column, m_fixedRows > 0 ? getTextAt(column, 0) : QString(), m_headingFont,
                     m_headingAlignment, rect.top() + 1, freePixels);
        painter->restore();
    });
}
