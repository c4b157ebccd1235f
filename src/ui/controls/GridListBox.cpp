/*
 * Keeps a table's texts in a cell store and shows them through a table view, adding row numbering,
 * sorting by heading click, a single choice and item data for each entry. Two row counts run
 * through the code: a grid row includes the heading row when there is one, while an item counts
 * entries from 0, so item = row - m_fixedRows. Adding rows writes to the store at m_lastRow, grows
 * the grid's row count and lets applyShape tell the model; painting is then only asked for. The
 * choice lives in m_hasSelection and m_row, and syncCurrent copies it into the view's selection,
 * not the other way round. User clicks and keys come back through currentChanged into selectCell.
 * Sorting, deleting and clearing all have to keep m_row, m_lastRow and the view in step.
 */
#include "ui/controls/GridListBox.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

#include "foundation/IsXxx.h"
#include "foundation/MousePointer.h"
#include "foundation/Settings.h"
#include "foundation/System.h"
#include "foundation/Toolbox.h"
#include "platform/SystemLocale.h"
#include "ui/controls/GridScrollBar.h"
#include "ui/controls/NumberText.h"
#include "ui/framework/View.h"

namespace {

// The tag that marks the selected row while the cell store sorts; the list uses the
// rows' tags for nothing else, so every other row's tag is 0.
constexpr int kSelectedMark = 1;

// Marks the time the view handles the user's own mouse or key event.
class UserInput {
public:
    // The earlier value is kept and put back, instead of plain false, so an event handled inside
    // another one does not end the outer one's mark.
    explicit UserInput(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~UserInput() { m_flag = m_old; }
    // A copy would put the old value back a second time, possibly while the original is still
    // meant to hold the flag.
    UserInput(const UserInput&) = delete;
    UserInput& operator=(const UserInput&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

// Supplies the list's two error types, so the methods below pass just a code, a name and the work.
// decltype(auto) hands the body's result on with its exact type.
template <class F>
decltype(auto) guardedList(int code, const char* method, F&& body)
{
    return failure::guarded<EGridListBoxError, EGridListBoxAccessViolation>(code, method, std::forward<F>(body));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Construction

TGridListBox::TGridListBox(QWidget* parent) : QTableView(parent), m_cells(std::make_unique<TArray2D>())
{
    // The header, scroll bars and model are created with the list as parent, so Qt owns them;
    // m_cells is held by its own pointer.
    guardedList(3918, "create", [&] {
        m_collator = QCollator(QLocale::system());
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
        m_columns.resize(minimumColumnRecords);
        // An empty list has its last row just before the first entry's row: 0 with a heading row,
        // -1 without.
        m_lastRow = m_fixedRows - 1;
        m_row = m_fixedRows;

        m_model = new TGridListModel(this);
        m_header = new TGridListHeader(this);
        setHorizontalHeader(m_header);
        setVerticalScrollBar(new TGridScrollBar(Qt::Vertical, this));
        setHorizontalScrollBar(new TGridScrollBar(Qt::Horizontal, this));
        setModel(m_model);
        installPainting();
        verticalHeader()->hide();
        // The header's own minimum section size could otherwise hold rows taller than the height
        // measured from the font.
        verticalHeader()->setMinimumSectionSize(1);
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        setShowGrid(false);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setWordWrap(false);
        // Tab then leaves the list for the next control instead of stepping from cell to cell.
        setTabKeyNavigation(false);
        setCornerButtonEnabled(false);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

        // Has to come before the heights below, because it makes the heading font that the heading
        // height is measured with.
        setDefaultFonts();
        m_header->setDefaultSectionSize(m_defaultColWidth);
        setDefaultRowHeight(QFontMetrics(font()).height() + 3);
        setHeadingHeight(QFontMetrics(m_headingFont).height() + 5);
        applyShape();
    });
}

// Column widths are still readable here: the header is a child object, which the base class
// deletes only after this body has run. An exception must not get out, since a destructor that
// throws ends the program.
TGridListBox::~TGridListBox()
{
    try {
        m_destroying = true;
        if (m_persistentWidths)
            storeColumnWidths();
    } catch (...) {
        // Widths that cannot be stored are not worth a failing window close.
    }
}

// Resets every column record through takeDefaultLook, so alignments, sort methods, weights and
// fonts given to columns earlier are lost. Set columns up after this call.
void TGridListBox::loaded()
{
    guardedList(3920, "loaded", [&] {
        takeDefaultLook();
        if (m_persistentWidths)
            restoreColumnWidths();
        else
            defaultColumnWidths();
    });
}

void TGridListBox::loaded(int columns)
{
    // The widths loaded() restores for the columns the list had would be replaced at once.
    guardedList(3920, "loaded", [&] { takeDefaultLook(); });
    // Stands outside the guard above because setColCount has its own; it also restores or works
    // out the widths, this time for the new number of columns.
    setColCount(columns);
}

void TGridListBox::takeDefaultLook()
{
    setDefaultFonts();
    setDefaultRowHeight(QFontMetrics(font()).height() + 3);
    setHeadingHeight(QFontMetrics(m_headingFont).height() + 5);
}

// The model counts entry rows only: with m_rowCount 11 and one heading row it gets 10 rows. The
// heading row is drawn by the header, which is hidden when there is none. Call this after any
// change to m_rowCount, m_colCount or m_fixedRows.
void TGridListBox::applyShape()
{
    m_model->setShape(m_rowCount - m_fixedRows, m_colCount);
    m_header->setVisible(m_fixedRows > 0);
}

// Limited by the number of records, not by m_colCount, so a column can be set up before it is
// shown as long as its record exists. The callers below use it inside guardedList.
TGridListBox::TGridListColumn& TGridListBox::columnRecord(int column)
{
    if (column < 0 || column >= int(m_columns.size()))
        throw EAccessViolation("column record out of range");
    return m_columns[static_cast<size_t>(column)];
}

// The read-only counterpart of columnRecord; it raises the list's own error directly, so it does
// not need a guard around it.
const TGridListBox::TGridListColumn& TGridListBox::columnInfo(int column) const
{
    if (column < 0 || column >= int(m_columns.size()))
        throw EGridListBoxError(QStringLiteral("column - invalid column"), 3909);
    return m_columns[static_cast<size_t>(column)];
}

// Only grows: lowering the column count keeps the records, and their settings return when the
// columns do. New records start with the list's present font.
void TGridListBox::ensureColumnRecords(int count)
{
    if (count <= int(m_columns.size()))
        return;
    TGridListColumn record;
    record.font = font();
    m_columns.resize(static_cast<size_t>(count), record);
}

// ---------------------------------------------------------------------------------------
// Properties

void TGridListBox::setAlternateRowColor(TColor color)
{
    m_alternateRowColor = color;
    viewport()->update();
}

void TGridListBox::setAlternateRowCount(int rows)
{
    m_alternateRowCount = std::max(rows, 0);
    viewport()->update();
}

void TGridListBox::setGutter(int gutter)
{
    m_gutter = gutter;
    viewport()->update();
}

// At least one column is kept. The records are made before the model learns the new count, since
// columnInfo throws for a column that has no record.
void TGridListBox::setColCount(int count)
{
    guardedList(3905, "setColCount", [&] {
        m_colCount = std::max(count, 1);
        ensureColumnRecords(m_colCount);
        applyShape();
        if (m_persistentWidths)
            restoreColumnWidths();
        else
            defaultColumnWidths();
    });
}

void TGridListBox::setTrackAutoSize(bool value)
{
    guardedList(3903, "setTrackAutoSize", [&] {
        m_trackAutoSize = value;
        if (value) {
            // Widths the user had set give way: without clearing this mark checkForElevator could
            // go on treating them as restored once tracking is turned off again.
            m_widthsRestored = false;
            defaultColumnWidths();
        }
    });
}

void TGridListBox::setColumnHeadingAlignment(TAlignment alignment)
{
    m_headingAlignment = alignment;
    m_header->viewport()->update();
}

void TGridListBox::setColumnHeadingWrap(TColumnHeadingWrap wrap)
{
    m_headingWrap = wrap;
    viewport()->update();
    m_header->viewport()->update();
}

void TGridListBox::setColumnHeadingFont(const QFont& headingFont)
{
    guardedList(3912, "setColumnHeadingFont", [&] {
        m_headingFont = headingFont;
        setHeadingHeight(QFontMetrics(m_headingFont).height() + 10);
    });
}

// Allows one heading row or none. It also empties the list logically, as m_lastRow goes back to
// the row before the first entry, so call it before adding rows.
void TGridListBox::setFixedRows(int rows)
{
    m_fixedRows = std::clamp(rows, 0, 1);
    m_lastRow = m_fixedRows - 1;
    m_row = m_fixedRows;
    m_hasSelection = false;
    m_rowCount = std::max(m_rowCount, m_fixedRows + 1);
    applyShape();
    syncCurrent();
}

void TGridListBox::setFixedCols(int columns)
{
    m_fixedCols = std::max(columns, 0);
    viewport()->update();
}

// Sets how many rows the grid has, not how many entries: rows after m_lastRow are blank. An empty
// list still keeps one blank row, so the result is never below m_fixedRows + 1.
void TGridListBox::setRowCount(int rows)
{
    m_rowCount = std::max(rows, m_fixedRows + 1);
    applyShape();
}

void TGridListBox::setDefaultRowHeight(int height)
{
    m_defaultRowHeight = std::max(height, 1);
    verticalHeader()->setDefaultSectionSize(m_defaultRowHeight);
}

void TGridListBox::setHeadingHeight(int height)
{
    m_headingHeight = std::max(height, 1);
    m_header->setFixedHeight(m_headingHeight);
}

// Also gives every present column this width, replacing widths set one by one. A default of 0 is
// remembered as 0, but the header and the columns get at least 1 pixel.
void TGridListBox::setDefaultColWidth(int width)
{
    m_defaultColWidth = std::max(width, 0);
    m_header->setDefaultSectionSize(std::max(m_defaultColWidth, 1));
    for (int c = 0; c < m_colCount; ++c)
        setColWidth(c, m_defaultColWidth);
}

// Answers 0 for a column the list does not have, which a shown column cannot return as setColWidth
// keeps to 1 or more.
int TGridListBox::getColWidth(int column) const
{
    return column >= 0 && column < m_colCount ? m_header->sectionSize(column) : 0;
}

void TGridListBox::setColWidth(int column, int width)
{
    if (column >= 0 && column < m_colCount)
        m_header->resizeSection(column, std::max(width, 1));
}

// Gives a grid row, so an unscrolled list with a heading row answers 1. rowAt gives -1 when no row
// lies at the top, and that is read as item 0.
int TGridListBox::getTopRow() const
{
    const int first = rowAt(0);
    return (first < 0 ? 0 : first) + m_fixedRows;
}

void TGridListBox::setTopRow(int row)
{
    // Brings the scroll bar's range up to date first; after rows were just added, the old range
    // would cut the new value short.
    const_cast<TGridListBox*>(this)->updateGeometries();
    verticalScrollBar()->setValue(std::max(row - m_fixedRows, 0));
}

// Counts whole rows only: a view 205 pixels high with rows of 20 gives 10.
int TGridListBox::visibleRowCount() const
{
    return viewport()->height() / std::max(m_defaultRowHeight, 1);
}

void TGridListBox::showItem(int item)
{
    guardedList(3936, "showItem", [&] {
        // Takes an item, not a grid row. In an empty list m_lastRow - m_fixedRows is -1, so every
        // item is turned away here.
        if (item < 0 || item > m_lastRow - m_fixedRows)
            return;
        // Scrolled as little as needed, and only up or down.
        updateGeometries();
        scrollTo(m_model->index(item, getLeftCol()), QAbstractItemView::EnsureVisible);
    });
}

int TGridListBox::getLeftCol() const
{
    const int first = columnAt(0);
    return first < 0 ? 0 : first;
}

void TGridListBox::scrollToFirstColumn()
{
    horizontalScrollBar()->setValue(0);
}

// ---------------------------------------------------------------------------------------
// Columns

void TGridListBox::setColumnHeading(int column, const QString& text)
{
    guardedList(3906, "setColumnHeading", [&] {
        // Heading texts live in row 0 of the cell store. Without a heading row that row belongs to
        // the first entry, so the text is dropped rather than written over it.
        if (m_fixedRows > 0 && column >= 0 && column < storedColumns) {
            m_cells->setCell(column, 0, text);
            m_header->viewport()->update();
        }
    });
}

void TGridListBox::setColumnProportion(int column, int weight)
{
    guardedList(3907, "setPropColumnWidth", [&] { columnRecord(column).proportion = weight; });
}

void TGridListBox::setColumnAlignment(int column, TAlignment alignment, TSortMethod method)
{
    guardedList(3909, "setColumnAlignment", [&] {
        if (column < 0 || column >= int(m_columns.size()))
            throw EGridListBoxError(QStringLiteral("setColumnAlignment - invalid column"), 3908);
        m_columns[static_cast<size_t>(column)].alignment = alignment;
        m_columns[static_cast<size_t>(column)].sortMethod = method;
        viewport()->update();
    });
}

void TGridListBox::setColumnFontInfo(int column, const QString& fontName, TColor color, int size, QFont::Style style,
                                     bool bold)
{
    guardedList(3910, "setColumnFontInfo", [&] {
        TGridListColumn& record = columnRecord(column);
        QFont f(fontName, size);
        f.setStyle(style);
        f.setBold(bold);
        record.font = f;
        record.fontColor = color;
        viewport()->update();
    });
}

// Resets more than fonts: each column record also goes back to left alignment, text sorting and no
// weight. Only the family and point size of the list's font are taken over, so bold or italic set
// on the list does not reach the columns.
void TGridListBox::setDefaultFonts()
{
    guardedList(3917, "setDefaultFonts", [&] {
        const QFont base = font();
        for (TGridListColumn& record : m_columns) {
            record.alignment = taLeftJustify;
            record.sortMethod = smAscii;
            record.proportion = 0;
            QFont f(base.family());
            f.setPointSizeF(base.pointSizeF());
            record.font = f;
            record.fontColor = clWindowText;
        }
        QFont heading(base.family());
        heading.setPointSizeF(base.pointSizeF());
        heading.setBold(true);
        m_headingFont = heading;
        m_headingFontColor = clWindowText;
    });
}

// ---------------------------------------------------------------------------------------
// Rows

int TGridListBox::getCount() const
{
    return m_lastRow;
}

// addData opens the row and stores its item data; addRow is then told not to open another, and
// writes the texts into that same row.
void TGridListBox::add(const QStringList& texts, int itemData)
{
    guardedList(3927, "add", [&] {
        addData(itemData);
        addRow(texts, false);
    });
}

void TGridListBox::addTextWithData(const QString& text, int itemData)
{
    guardedList(3928, "add", [&] {
        addData(itemData);
        addRow(QStringList{text}, false);
    });
}

void TGridListBox::addTextWithValue(const QString& text, int itemData)
{
    guardedList(3929, "add", [&] {
        addData(itemData);
        addRow(QStringList{text}, false);
    });
}

// For entries without item data: addRow opens the row itself and gives it item data 0.
void TGridListBox::addText(const QString& text)
{
    guardedList(3930, "add", [&] { addRow(QStringList{text}, true); });
}

void TGridListBox::addValues(const QStringList& texts)
{
    guardedList(3931, "add", [&] { addRow(texts, true); });
}

// Opens a new row at the end and has to be followed by writing its texts with newRow false. While
// updates are held back the grid is not enlarged, only m_lastRow moves on; endUpdate catches up.
void TGridListBox::addData(int itemData)
{
    guardedList(3938, "addData", [&] {
        ++m_lastRow;
        if (m_rowCount <= m_lastRow && m_updating == 0)
            setRowCount(m_rowCount + m_allocationSize);
        m_cells->setIdentifier(m_lastRow, itemData);
    });
}

// Common end of all the ways to add an entry. storeCells gets the first column to fill and how
// many there are, so callers with different kinds of text lists share the numbering, growing and
// repainting.
template <typename StoreCells>
void TGridListBox::addRowWith(bool newRow, StoreCells storeCells)
{
    guardedList(3932, "add", [&] {
        if (newRow) {
            ++m_lastRow;
            if (m_rowCount <= m_lastRow && m_updating == 0) {
                // Enlarging the grid must not move what the user is looking at, so the top row is
                // read before and set again after.
                const int top = getTopRow();
                setRowCount(m_rowCount + m_allocationSize);
                setTopRow(top);
            }
            // A reused row of an earlier fill keeps no stale item data.
            m_cells->setIdentifier(m_lastRow, 0);
        }
        int first = 0;
        // The number is the grid row itself, so with a heading row the first entry shows 1. The
        // given texts then start in column 1: with 4 columns, storeCells is asked for 3 cells from
        // column 1.
        if (m_columnNumbers) {
            {
                char16_t digits[TToolbox::kIntegerRoom];
                m_cells->setCell(0, m_lastRow,
                                 QString(reinterpret_cast<const QChar*>(digits), TToolbox::putInteger(digits, m_lastRow)));
            }
            first = 1;
        }
        const int last = std::min(m_colCount, int(storedColumns));
        // The texts go straight into the row's cells, without a copy in between; columns
        // the list has no text for are emptied.
        storeCells(first, last - first);
        // During an update the cells are stored but layout and painting wait, so filling many rows
        // costs one layout in endUpdate and not one per row.
        if (m_updating > 0)
            return;
        rowsAdded();
        // The new row is painted now, wherever it falls in the grid's rows.
        if (m_autoSize)
            viewport()->update();
        else
            updateRow(m_lastRow);
    });
}

void TGridListBox::addRow(const QStringList& texts, bool newRow)
{
    addRowWith(newRow, [&](int first, int columns) {
        m_cells->setCells(first, m_lastRow, columns, texts.constData(), texts.size());
    });
}

// Takes pointers to texts that stay where they are, which spares building a string list for each
// entry. The pointers are used only during the call.
void TGridListBox::add(const QString* const* texts, int count, int itemData)
{
    guardedList(3927, "add", [&] {
        addData(itemData);
        addRowWith(false, [&](int first, int columns) { m_cells->setCells(first, m_lastRow, columns, texts, count); });
    });
}

// With automatic size the spare rows from growing in steps are cut off again: a last row of 12
// leaves 13 grid rows. The scroll bar check comes after that, because it compares the final row
// count with the height.
void TGridListBox::rowsAdded()
{
    if (m_autoSize && m_lastRow > 0)
        setRowCount(m_lastRow + 1);
    checkForElevator();
    keepColumnsWhole(false);
    if (m_forceZeroLeft && getLeftCol() > m_fixedCols)
        scrollToFirstColumn();
}

void TGridListBox::endUpdate()
{
    guardedList(3933, "endUpdate", [&] {
        // Held-back updates nest, and only the outermost end does the work. A call with none open
        // does nothing, so the counter cannot go below 0.
        if (m_updating == 0 || --m_updating > 0)
            return;
        // No rows were allotted while updates were held back, so the grid is brought to the size
        // of the entries here in one step.
        if (m_rowCount <= m_lastRow)
            setRowCount(m_lastRow + 1);
        rowsAdded();
        viewport()->update();
    });
}

// Takes an item, unlike deleteRow, which takes a grid row. With fewer texts than columns the
// remaining cells keep what they had; the row number and the item data are not touched.
void TGridListBox::setRow(int item, const QStringList& texts)
{
    guardedList(3924, "setRow", [&] {
        const int row = item + m_fixedRows;
        const int first = m_columnNumbers ? 1 : 0;
        const int last = std::min(m_colCount, int(storedColumns));
        for (int c = first; c < last; ++c) {
            const qsizetype i = c - first;
            if (i >= texts.size())
                break;
            m_cells->setCell(c, row, texts.at(i));
        }
        viewport()->update();
    });
}

void TGridListBox::deleteRow(int row)
{
    guardedList(3934, "delete", [&] {
        if (m_lastRow < m_fixedRows || row < m_fixedRows || row > m_lastRow)
            return;
        const int columns = std::min(m_colCount, int(storedColumns));
        // Closes the gap by moving each following row up by one, texts and item data together.
        for (int r = row; r < m_lastRow; ++r) {
            for (int c = 0; c < columns; ++c) {
                // Row numbers belong to the place, not the record, so they stay: removing row 2 of
                // 5 leaves 1 to 4, and the last row's 5 is blanked below.
                if (m_columnNumbers && c == 0)
                    continue;
                m_cells->setCell(c, r, m_cells->getCell(c, r + 1));
            }
            m_cells->setIdentifier(r, m_cells->getIdentifier(r + 1));
        }
        for (int c = 0; c < columns; ++c)
            m_cells->setCell(c, m_lastRow, QString());
        --m_lastRow;
        m_cells->setRowCount(std::max(m_lastRow, 0));
        // The selection stays on its record: rows below the removed one moved up.
        if (m_hasSelection && m_row > row && m_row >= m_fixedRows)
            --m_row;
        // When the chosen record was itself the last one, the choice passes to the new last row,
        // or to none in an emptied list. A chosen record removed from the middle leaves m_row as
        // it is, so the record that moved up into its place becomes the choice.
        if (m_hasSelection && m_row > m_lastRow) {
            if (m_lastRow >= m_fixedRows)
                m_row = m_lastRow;
            else
                m_hasSelection = false;
        }
        syncCurrent();
        regen();
    });
}

// Brings grid size, order, widths and picture into line with the entries. Column widths set by
// hand are replaced, since defaultColumnWidths is called regardless of m_widthsRestored.
void TGridListBox::regen()
{
    guardedList(3935, "regen", [&] {
        resetSize();
        defaultColumnWidths();
        viewport()->update();
    });
}

// Cuts the grid down to the entries, or empties it properly when there are none. A default sort
// column is applied again, taking the place of a column the user sorted by.
void TGridListBox::resetSize()
{
    guardedList(3942, "resetSize", [&] {
        if (m_lastRow < m_fixedRows)
            clear();
        else
            setRowCount(m_lastRow + 1);
        resetTopRow();
        if (m_defaultSortColumn >= 0) {
            m_selectedColumn = m_defaultSortColumn;
            m_sortState = int(m_defaultSortOrder);
            resort();
        }
    });
}

void TGridListBox::clear()
{
    guardedList(3951, "clear", [&] { empty(true); });
}

// For a caller that fills the list again at once: the same as clear, but without the layout that
// setTopRow would force.
void TGridListBox::clearForRefill()
{
    guardedList(3951, "clearForRefill", [&] { empty(false); });
}

// Keeps the heading texts, because only the blank row that remains on show, m_fixedRows, has its
// cells emptied. No column counts as sorted afterwards.
void TGridListBox::empty(bool layOut)
{
    m_hasSelection = false;
    setRowCount(m_fixedRows + 1);
    m_lastRow = m_fixedRows - 1;
    m_selectedColumn = -1;
    m_cells->setRowCount(1);
    for (int c = 0; c < storedColumns; ++c)
        m_cells->setCell(c, m_fixedRows, QString());
    m_cells->setRowCount(1);
    syncCurrent();
    if (layOut)
        setTopRow(m_fixedRows);
    else
        verticalScrollBar()->setValue(0);
    viewport()->update();
    m_header->viewport()->update();
}

// ---------------------------------------------------------------------------------------
// Selection

void TGridListBox::syncCurrent()
{
    if (!selectionModel())
        return;
    m_syncing = true;
    try {
        if (m_hasSelection && m_row >= m_fixedRows && m_row < m_rowCount) {
            // Stays in the column the view was on, so choosing another row does not move the
            // current cell sideways.
            const int column = std::max(currentIndex().column(), 0);
            selectionModel()->setCurrentIndex(m_model->index(m_row - m_fixedRows, column),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        } else {
            selectionModel()->clearSelection();
            selectionModel()->clearCurrentIndex();
        }
    } catch (...) {
        m_syncing = false;
        throw;
    }
    m_syncing = false;
}

// Repaints one grid row across the whole width, and nothing when the row is a heading, does not
// exist or lies outside the view.
void TGridListBox::updateRow(int row)
{
    if (row < m_fixedRows)
        return;
    const int item = row - m_fixedRows;
    const int top = rowViewportPosition(item);
    const int height = rowHeight(item);  // 0 for a row the grid does not have
    if (height <= 0 || top + height <= 0 || top >= viewport()->height())
        return;
    viewport()->update(QRect(0, top, viewport()->width(), height));
}

// The one place where the choice is set. The row is not checked: one outside the grid is stored,
// but syncCurrent then selects nothing and getItemIndex answers -1.
bool TGridListBox::selectCell(int column, int row)
{
    return guardedList(3923, "selectCell", [&] {
        // Choosing the same row number again still counts as a change when nothing was chosen
        // before, as its colour has to change.
        const bool changed = row != m_row || !m_hasSelection;
        const int before = m_row;
        m_hasSelection = true;
        m_row = row;
        syncCurrent();
        // Only the row let go and the row chosen change their colour; a scroll that brought
        // the chosen row into sight has repainted what it uncovered.
        if (changed) {
            updateRow(before);
            updateRow(m_row);
        }
        Q_UNUSED(column);
        return true;
    });
}

void TGridListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Only the user's clicks and keys choose a row; the view's own moves of its current
    // index (on focus, on new rows) are put back to the list's choice.
    if (m_syncing)
        return;
    if (m_userInput && current.isValid())
        selectCell(current.column(), current.row() + m_fixedRows);
    else if (!m_userInput)
        QMetaObject::invokeMethod(
            this, [this] { syncCurrent(); }, Qt::QueuedConnection);
}

// Answers -1 also for a blank grid row after the last entry, which the user can click but which
// stands for no record.
int TGridListBox::getItemIndex() const
{
    if (!m_hasSelection || m_row < m_fixedRows || m_row > m_lastRow)
        return -1;
    return m_row - m_fixedRows;
}

// Item -1 means no choice: m_row becomes the row before the first entry. m_hasSelection is then
// still true, so code that asks whether something is chosen must go through getItemIndex.
void TGridListBox::setItemIndex(int item)
{
    selectCell(0, item + m_fixedRows);
}

bool TGridListBox::setCurrentItemData(int itemData)
{
    return guardedList(3948, "setCurrentItemData", [&] {
        // The value -1 is reserved for no choice. Any other value that no entry carries leaves the
        // present choice as it was and gives false; among duplicates the first entry wins.
        if (itemData == -1) {
            setItemIndex(-1);
            return false;
        }
        for (int row = m_fixedRows; row <= m_lastRow; ++row) {
            if (m_cells->getIdentifier(row) == itemData) {
                setItemIndex(row - m_fixedRows);
                return true;
            }
        }
        return false;
    });
}

int TGridListBox::getCurrentItemData() const
{
    return guardedList(3950, "getCurrentItemData", [&] {
        const int item = getItemIndex();
        return item < 0 ? -1 : m_cells->getIdentifier(item + m_fixedRows);
    });
}

// Takes a grid row, not an item, and does not check it against the entries.
int TGridListBox::getItemData(int row) const
{
    return m_cells->getIdentifier(row);
}

bool TGridListBox::isFirst() const
{
    return m_row <= m_fixedRows;
}

bool TGridListBox::isLast() const
{
    return m_row >= m_lastRow;
}

bool TGridListBox::first()
{
    // With nothing chosen, the first row is chosen as well.
    if (!isFirst() || getItemIndex() < 0)
        setItemIndex(0);
    return true;
}

bool TGridListBox::prior()
{
    if (!isFirst())
        setItemIndex(getItemIndex() - 1);
    return true;
}

// Also steps in from no choice: after setItemIndex(-1) getItemIndex gives -1, so the first entry,
// item 0, is chosen. At the last row nothing happens, and the answer is still true.
bool TGridListBox::next()
{
    if (!isLast())
        setItemIndex(getItemIndex() + 1);
    return true;
}

bool TGridListBox::last()
{
    if (!isLast() || getItemIndex() < 0)
        setItemIndex(m_lastRow - m_fixedRows);
    return true;
}

// ---------------------------------------------------------------------------------------
// Texts

QString TGridListBox::getTextAt(int column, int row) const
{
    // The method text of a failure is made only when one is caught: this runs for every
    // painted cell.
    try {
        // A place outside the stored columns or above row 0 has an empty text and is not an error.
        if (column < 0 || column >= storedColumns || row < 0)
            return QString();
        return m_cells->getCell(column, row);
    } catch (const TVantrellException& e) {
        throw EGridListBoxError(e.trace(), 3955, QStringLiteral("getTextAt( aCol:%1, aRow: %2 )").arg(column).arg(row));
    } catch (const EAccessViolation&) {
        throw EGridListBoxAccessViolation(QStringLiteral("getTextAt( aCol:%1, aRow: %2 )").arg(column).arg(row), 3955);
    } catch (const std::exception& e) {
        throw EGridListBoxError(
            QStringLiteral("getTextAt( aCol:%1, aRow: %2 ) - ").arg(column).arg(row) + exceptionMessage(e), 3955);
    }
}

QString TGridListBox::getCell(int column, int row) const
{
    return guardedList(3957, "getCell", [&] { return getTextAt(column, row); });
}

QString TGridListBox::getRowText(int row) const
{
    return getCell(0, row);
}

// Returns a grid row, not an item. The whole first cell has to match, compared by the system
// locale's rules without regard to case; the first match wins, and an empty text is never found.
int TGridListBox::indexOf(const QString& text) const
{
    return guardedList(3956, "indexOf", [&] {
        if (text.isEmpty())
            return -1;
        for (int row = 0; row <= m_lastRow; ++row)
            if (m_collator.compare(m_cells->getCell(0, row), text) == 0)
                return row;
        return -1;
    });
}

// ---------------------------------------------------------------------------------------
// Sorting

double TGridListBox::shownNumber(const QString& text)
{
    return numbertext::read(text, TSystemLocale::current());
}

// Gives -1 for a method that has no comparison; resort then leaves the order alone and
// headingClicked does not sort.
int TGridListBox::sortKindOf(TSortMethod method)
{
    switch (method) {
    case smAscii: return TArray2D::sortText;
    case smNumeric: return TArray2D::sortNumber;
    case smDate: return TArray2D::sortDate;
    case smNumbersThenStrings: return TArray2D::sortMixed;
    case smNotApplicable: return -1;
    }
    return -1;
}

// Sorts by m_selectedColumn in the direction of m_sortState, where 1 is ascending. The chosen
// record stays chosen: its row is tagged, tags travel with their rows, and the tag is looked for
// afterwards. If row 3 is chosen and its record ends up in row 7, m_row becomes 7.
void TGridListBox::resort()
{
    guardedList(3922, "resort", [&] {
        if (m_selectedColumn < 0 || m_selectedColumn >= m_colCount)
            return;
        const bool ascending = m_sortState == 1;
        const TSortMethod method = columnRecord(m_selectedColumn).sortMethod;
        emit OnSortBefore(this, m_selectedColumn, ascending);
        // Pushed after OnSortBefore, so a handler that throws leaves no hourglass behind. From
        // here on both ways out pop it once.
        TMousePointer::instance().push(crHourGlass);
        const bool marked = m_hasSelection && m_row >= m_fixedRows && m_row <= m_lastRow;
        try {
            const int kind = sortKindOf(method);
            if (kind >= 0 && m_selectedColumn < storedColumns) {
                if (marked)
                    m_cells->setTag(m_row, kSelectedMark);
                m_cells->sort(m_selectedColumn, ascending, kind, &shownNumber);
            }
            // Remembered for the find by typed character, which has to compare in the way the
            // column was sorted.
            m_selectedMethod = method;
            if (marked) {
                // The selected record moved with the sort: select its new row.
                for (int row = m_fixedRows; row <= m_lastRow; ++row) {
                    if (m_cells->getTag(row) == kSelectedMark) {
                        m_cells->setTag(row, 0);
                        m_row = row;
                        break;
                    }
                }
                syncCurrent();
                resetTopRow();
            }
            if (m_forceZeroLeft)
                scrollToFirstColumn();
            emit OnSortAfter(this, m_selectedColumn, ascending);
        } catch (...) {
            TMousePointer::instance().pop();
            viewport()->update();
            m_header->viewport()->update();
            throw;
        }
        TMousePointer::instance().pop();
        viewport()->update();
        m_header->viewport()->update();
    });
}

void TGridListBox::headingClicked(int column)
{
    guardedList(3921, "mouseUp", [&] {
        if (!m_userSort)
            return;
        // The choice is dropped before sorting, even if the column turns out not to sort. m_row
        // now lies before the first entry, so resort marks no row and does not scroll to one.
        setItemIndex(-1);
        if (m_fixedRows <= 0 || column < 0 || column >= m_colCount)
            return;
        // A column that has no comparison does not sort.
        if (sortKindOf(columnRecord(column).sortMethod) < 0)
            return;
        // Clicks on the same heading switch between 1, ascending, and 2, descending; another
        // heading starts at ascending.
        if (column == m_selectedColumn) {
            m_sortState = m_sortState == 1 ? 2 : 1;
        } else {
            m_selectedColumn = column;
            m_sortState = 1;
        }
        resort();
    });
}

void TGridListBox::resetTopRow()
{
    guardedList(3954, "resetTopRow", [&] {
        if (m_lastRow < m_fixedRows) {
            setTopRow(m_fixedRows);
            return;
        }
        const int visible = visibleRowCount();
        int top = m_hasSelection ? m_row : m_fixedRows;
        // Avoids blank space below the last entry. With 10 visible rows, a last row of 30 and row
        // 25 chosen, 25 + 10 passes 30, so the top becomes 21. If everything fits, the result can
        // fall below the first entry, which the next line corrects.
        if (top + visible >= m_lastRow)
            top = m_lastRow + 1 - visible;
        top = std::max(top, m_fixedRows);
        setTopRow(top);
    });
}

void TGridListBox::checkForElevator()
{
    guardedList(3943, "checkForElevator", [&] {
        // Widths the user set and the settings gave back are not replaced.
        if (m_widthsRestored && !m_trackAutoSize)
            return;
        // The column widths are made again only when the remembered scroll bar state no longer
        // fits: a bar shown although all rows fit, or none although they do not. With 21 grid rows
        // and 20 visible rows, all fit.
        const bool allShow = visibleRowCount() >= m_rowCount - 1;
        if ((m_scrollBarShown && allShow) || (!m_scrollBarShown && !allShow))
            defaultColumnWidths();
    });
}

// ---------------------------------------------------------------------------------------
// Events

void TGridListBox::keyboardSearch(const QString&)
{
    // The list's own incremental find (IndexKeys) replaces the view's.
}

void TGridListBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Taken before the view sees them, because a table view moves along the columns of the row
    // with Home and End.
    if ((key == Qt::Key_Home || key == Qt::Key_End) && itemCount() > 0) {
        setItemIndex(key == Qt::Key_Home ? 0 : itemCount() - 1);
        event->accept();
        return;
    }
    {
        // The mark ends with this block, before the signals below are sent, so a move of the
        // current index caused by a handler is not taken for the user's choice.
        const UserInput input(m_userInput);
        QTableView::keyPressEvent(event);
    }
    guardedList(3959, "keyDown", [&] {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Accepted only when someone listens; otherwise the event keeps the state the view
            // gave it and can still go on to the parent.
            if (isSignalConnected(QMetaMethod::fromSignal(&TGridListBox::OnCarriageReturn))) {
                event->accept();
                emit OnCarriageReturn();
            }
            return;
        }
        if (key == Qt::Key_Escape) {
            if (isSignalConnected(QMetaMethod::fromSignal(&TGridListBox::OnEscape))) {
                event->accept();
                emit OnEscape();
            }
            return;
        }
        // Only a typed character searches: not arrows, modifiers or shortcuts.
        const QString typed = event->text();
        const bool character = typed.size() == 1 && typed.at(0).isPrint() &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (m_indexKeys && character) {
            // Searches the column the list is sorted by, or the first one when it is unsorted.
            moveTo(m_selectedColumn < 0 ? 0 : m_selectedColumn, typed, m_selectedMethod);
            event->accept();
        }
    });
}

void TGridListBox::mousePressEvent(QMouseEvent* event)
{
    // The press itself chooses the row, through currentChanged, which needs this mark to tell it
    // from the view's own moves.
    const UserInput input(m_userInput);
    QTableView::mousePressEvent(event);
}

void TGridListBox::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    guardedList(3921, "mouseUp", [&] {
        const QModelIndex at = indexAt(event->position().toPoint());
        if (at.isValid()) {
            // Chooses the row under the pointer on release: pressing on one row and letting go
            // over another ends on the second.
            selectCell(at.column(), at.row() + m_fixedRows);
            guardedList(3900, "click", [&] { scrollToFirstColumn(); });
        }
    });
    // Sent after the choice is made, so a handler reads the new one, and also when the release was
    // not over a row.
    emit OnMouseUp(event->button(), event->position().toPoint());
}

void TGridListBox::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    guardedList(3904, "WMSize", [&] {
        // Without tracking, the columns keep their widths when the list is resized.
        if (m_trackAutoSize)
            defaultColumnWidths();
    });
}

void TGridListBox::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // Only the row height follows a new font here; the column and heading fonts stay as they are
    // until setDefaultFonts runs again.
    if (event->type() == QEvent::FontChange) {
        guardedList(3902, "CMFontChanged", [&] {
            setDefaultRowHeight(QFontMetrics(font()).height() + 2);
            if (m_forceZeroLeft)
                scrollToFirstColumn();
        });
    }
}
