#pragma once
// The program's multi-column list: a table view over a model that reads the rows from a
// cell store (rows of texts with one item data each), a heading row painted with its
// sort arrow, optional row bands, sorting by a click on a heading, incremental find by
// typed characters, and column widths that are kept between runs.
//
// Row numbers are grid rows: with one fixed (heading) row, row 0 is the heading and the
// data rows are 1 to lastRow; with no fixed row the data rows start at 0. An item index
// counts the data rows from 0 (item i is grid row i + FixedRows).
#include <QAbstractTableModel>
#include <QCollator>
#include <QFont>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>

#include <memory>
#include <utility>
#include <vector>

#include "foundation/Array2D.h"
#include "foundation/VantrellException.h"
#include "platform/Color.h"

QUILLORY_UNIT_ERROR(EGridListBoxError, "TGridListBox::");
QUILLORY_UNIT_SUBERROR(EGridListBoxAccessViolation, EGridListBoxError, " - Access violation");

class TGridListBox;

// The rows of the list as a table model: data rows only (the heading row is the view's
// horizontal header). The texts are read from the list's cell store when painted.
class TGridListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TGridListModel(TGridListBox* list);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Makes the model's shape follow the list's row and column counts.
    void setShape(int rows, int columns);
    // Everything may have changed (after a sort or a refill).
    void refreshAll();

private:
    TGridListBox* m_list;
    int m_rows = 0;
    int m_columns = 0;
};

// The heading row: painted as designed (bevel, heading font, sort arrow) and reporting
// a press and release at one place as a heading click.
class TGridListHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TGridListHeader(TGridListBox* list);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    // The headings look the same whatever row or cell is chosen: a new choice in the list
    // repaints none of them.
    void currentChanged(const QModelIndex& current, const QModelIndex& old) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TGridListBox* m_list;
    QPoint m_pressedAt{-1, -1};
};

class TGridListBox : public QTableView {
    Q_OBJECT
public:
    enum TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
    enum TSortMethod { smAscii = 0, smNumeric = 1, smDate = 2, smNumbersThenStrings = 3, smNotApplicable = 4 };
    enum TGridColumnSort { gcsNone = 0, gcsAscending = 1, gcsDescending = 2 };
    enum TColumnHeadingWrap { cwRaw = 0, cwTrim = 1, cwWrap = 2 };

    struct TGridListColumn {
        TAlignment alignment = taLeftJustify;
        TSortMethod sortMethod = smAscii;
        QFont font;
        TColor fontColor = clWindowText;
        int proportion = 0;
    };

    // At least this many column records exist; more are made when the column count grows.
    static constexpr int minimumColumnRecords = 21;
    // Columns whose texts the cell store keeps.
    static constexpr int storedColumns = TArray2D::columnCount;

    explicit TGridListBox(QWidget* parent = nullptr);
    ~TGridListBox() override;

    // What the program does once a window has named and placed the list: default fonts,
    // row heights, the designed options, then the stored (or default) column widths.
    void loaded();
    // loaded() and then setColCount(columns), with the widths restored (or made) once, for
    // those columns: the list is left as the two calls leave it.
    void loaded(int columns);

    // Published properties.
    TColor getAlternateRowColor() const { return m_alternateRowColor; }
    void setAlternateRowColor(TColor color);
    int getAlternateRowCount() const { return m_alternateRowCount; }
    void setAlternateRowCount(int rows);
    int getDefaultSortColumn() const { return m_defaultSortColumn; }
    void setDefaultSortColumn(int column) { m_defaultSortColumn = column; }
    TGridColumnSort getDefaultSortOrder() const { return m_defaultSortOrder; }
    void setDefaultSortOrder(TGridColumnSort order) { m_defaultSortOrder = order; }
    int getGutter() const { return m_gutter; }
    void setGutter(int gutter);
    int getColCount() const { return m_colCount; }
    // The column count, then the stored widths (PersistentWidths) or the default ones.
    void setColCount(int count);
    bool getIndexKeys() const { return m_indexKeys; }
    void setIndexKeys(bool value) { m_indexKeys = value; }
    bool getUserSort() const { return m_userSort; }
    void setUserSort(bool value) { m_userSort = value; }
    bool getAutoSize() const { return m_autoSize; }
    void setAutoSize(bool value) { m_autoSize = value; }
    bool getTrackAutoSize() const { return m_trackAutoSize; }
    // Turning it on recomputes the default widths at once.
    void setTrackAutoSize(bool value);
    bool getColumnNumbers() const { return m_columnNumbers; }
    void setColumnNumbers(bool value) { m_columnNumbers = value; }
    bool getForceZeroLeft() const { return m_forceZeroLeft; }
    void setForceZeroLeft(bool value) { m_forceZeroLeft = value; }
    bool getPersistentWidths() const { return m_persistentWidths; }
    void setPersistentWidths(bool value) { m_persistentWidths = value; }
    // The last restore found a stored width for every column: the widths are the user's,
    // and a scroll bar that comes or goes leaves them as they are.
    bool getWidthsRestored() const { return m_widthsRestored; }
    int getAllocationSize() const { return m_allocationSize; }
    void setAllocationSize(int rows) { m_allocationSize = rows > 0 ? rows : 1; }
    TAlignment getColumnHeadingAlignment() const { return m_headingAlignment; }
    void setColumnHeadingAlignment(TAlignment alignment);
    TColumnHeadingWrap getColumnHeadingWrap() const { return m_headingWrap; }
    void setColumnHeadingWrap(TColumnHeadingWrap wrap);
    QFont getColumnHeadingFont() const { return m_headingFont; }
    TColor getColumnHeadingFontColor() const { return m_headingFontColor; }
    // Assigns the font; the heading row becomes the font's height + 10 pixels.
    void setColumnHeadingFont(const QFont& font);
    int getSelectedColumn() const { return m_selectedColumn; }
    TSortMethod getSelectedMethod() const { return m_selectedMethod; }
    // 0 unsorted, 1 ascending, 2 descending.
    int getSortState() const { return m_sortState; }
    int getFixedRows() const { return m_fixedRows; }
    // 0 or 1 (a heading row); the row bookkeeping restarts.
    void setFixedRows(int rows);
    int getFixedCols() const { return m_fixedCols; }
    void setFixedCols(int columns);

    // The grid underneath.
    int getRowCount() const { return m_rowCount; }
    void setRowCount(int rows);
    int getDefaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(int height);
    int getHeadingHeight() const { return m_headingHeight; }
    void setHeadingHeight(int height);
    int getDefaultColWidth() const { return m_defaultColWidth; }
    // Every column gets this width.
    void setDefaultColWidth(int width);
    int getColWidth(int column) const;
    void setColWidth(int column, int width);
    // Grid row of the first visible data row, and the number of fully visible data rows.
    int getTopRow() const;
    void setTopRow(int row);
    int visibleRowCount() const;
    // Scrolls the data row of an item into view (a row just stored or chosen by the program).
    void showItem(int item);
    int getLeftCol() const;
    // The current grid row (the grid's Row).
    int getRow() const { return m_row; }
    bool getHasSelection() const { return m_hasSelection; }
    bool getScrollBarShown() const { return m_scrollBarShown; }
    int getLastRow() const { return m_lastRow; }

    // Columns.
    void setColumnHeading(int column, const QString& text);
    void setColumnProportion(int column, int weight);
    void setColumnAlignment(int column, TAlignment alignment, TSortMethod method);
    void setColumnFontInfo(int column, const QString& fontName, TColor color, int size,
                           QFont::Style style = QFont::StyleNormal, bool bold = false);
    const TGridListColumn& columnInfo(int column) const;
    void setDefaultFonts();

    // Rows.
    int getCount() const;
    // Number of data rows.
    int itemCount() const { return m_lastRow - m_fixedRows + 1; }
    void add(const QStringList& texts, int itemData);
    // The same with the row's texts given by where they lie: the list copies them from
    // there, and a filler of many rows builds no list of texts for each.
    void add(const QString* const* texts, int count, int itemData);
    void addTextWithData(const QString& text, int itemData);
    void addTextWithValue(const QString& text, int itemData);
    void addText(const QString& text);
    void addValues(const QStringList& texts);
    void addData(int itemData);
    void addRow(const QStringList& texts, bool newRow);
    // Rows added between beginUpdate and endUpdate (which pair up and may nest) are only
    // stored: the grid takes its new size, its column widths and its repaint once, at the
    // last endUpdate, where it grows to hold every row added (AutoSize: exactly those).
    // The rows, their texts and item data are those that the same adds give one by one.
    void beginUpdate() { ++m_updating; }
    void endUpdate();
    bool isUpdating() const { return m_updating > 0; }
    void setRow(int item, const QStringList& texts);
    // Removes a grid row; a selected record stays selected.
    void deleteRow(int row);
    void regen();
    void resetSize();
    void clear();
    // Empties the list as clear() does for a refill that lays the list out when it is
    // complete (doItemsLayout): its scroll bars keep their ranges until then, so that a
    // list refilled at once does not hide and show them on the way.
    void clearForRefill();

    // Selection.
    int getItemIndex() const;
    void setItemIndex(int item);
    bool setCurrentItemData(int itemData);
    int getCurrentItemData() const;
    // The item data of a grid row.
    int getItemData(int row) const;
    bool first();
    bool prior();
    bool next();
    bool last();
    bool isFirst() const;
    bool isLast() const;
    // Selects a grid row as a click would; answers true.
    bool selectCell(int column, int row);

    // Texts.
    QString getTextAt(int column, int row) const;
    QString getCell(int column, int row) const;
    QString getRowText(int row) const;
    int indexOf(const QString& text) const;

    // Incremental find; the result is the selected item, -1 when none.
    int moveToAscending(int column, const QString& text, TSortMethod method);
    int moveToDescending(int column, const QString& text, TSortMethod method);
    int moveTo(int column, const QString& text, TSortMethod method);
    int moveToText(const QString& text);

    // Sorting by SelectedColumn in the order of the sort state; a selected record stays
    // selected and in view.
    void resort();
    // What a click on a heading does (when UserSort): no data row stays selected, then the
    // column sorts ascending, or the other way round when it was the sorted one.
    void headingClicked(int column);
    void resetTopRow();
    void checkForElevator();

    // Column widths.
    void defaultColumnWidths();
    void restoreColumnWidths();
    void storeColumnWidths();
    // The settings names of the widths: the window's name, ".", the list's name and
    // ".ColWidth"; empty when either has no name (such a list keeps no widths).
    QString widthKeyPrefix() const;

    // The designed widths: with proportions (column 0's above 0), by column numbers, or
    // equal. Every division truncates.
    static std::vector<int> computeColumnWidths(int clientWidth, int reserve, const std::vector<int>& proportions,
                                                bool columnNumbers, int defaultRowHeight);
    // The colour of a cell's background and whether it counts as fixed or selected.
    TColor cellColor(int column, int row) const;
    // A sort method's cell store kind; -1 for smNotApplicable.
    static int sortKindOf(TSortMethod method);
    // A cell of a column sorted by number, read as the number fields read what they show:
    // the user's decimal mark and thousands separator, a currency sign, a minus sign or an
    // amount in parentheses. (A column sorted by day reads its days as the date fields do.)
    static double shownNumber(const QString& text);

signals:
    void OnSortBefore(TGridListBox* sender, int column, bool ascending);
    void OnSortAfter(TGridListBox* sender, int column, bool ascending);
    void OnCarriageReturn();
    void OnEscape();
    // A mouse button was released over the data rows (after the list's own handling).
    void OnMouseUp(Qt::MouseButton button, const QPoint& position);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyboardSearch(const QString& search) override;

private:
    friend class TGridListModel;
    friend class TGridListHeader;
    class Delegate;

    TGridListColumn& columnRecord(int column);
    void ensureColumnRecords(int count);
    void applyShape();
    // What an added row asks of the grid: room, the scroll bar's width, the first column
    // in view and a repaint.
    void rowsAdded();
    // A numbered list's number column widens to show its widest row number whole and, with
    // `headings`, every column to show its heading whole, taking the room from the columns
    // with room to spare.
    void keepColumnsWhole(bool headings);
    // What addRow does once the row's texts are in place: `storeCells(first, columns)`
    // writes them from the given column on.
    template <typename StoreCells>
    void addRowWith(bool newRow, StoreCells storeCells);
    void installPainting();
    // The default fonts and the row heights they give.
    void takeDefaultLook();
    void syncCurrent();
    // clear(), laying the list out at once or leaving that to the refill's end.
    void empty(bool layOut);
    // Repaints one row of the grid (a fixed row or one out of sight paints nothing).
    void updateRow(int row);
    void scrollToFirstColumn();
    bool matchesAscending(const QString& key, const QString& cell, TSortMethod method) const;
    bool matchesDescending(const QString& key, const QString& cell, TSortMethod method) const;
    int finishFind(int matchedRow, int column);
    void paintCell(QPainter* painter, const QRect& rect, int column, int row) const;
    void paintHeading(QPainter* painter, const QRect& rect, int column) const;
    void drawCellText(QPainter* painter, const QRect& rect, int column, const QString& text, const QFont& font,
                      TAlignment alignment, int top, int freePixels) const;

    TColor m_alternateRowColor = 0xFFFFFF;
    int m_alternateRowCount = 0;
    bool m_indexKeys = false;
    bool m_forceZeroLeft = false;
    bool m_scrollBarShown = false;
    bool m_userSort = true;
    bool m_columnNumbers = false;
    bool m_autoSize = false;
    bool m_trackAutoSize = false;
    int m_defaultSortColumn = -1;
    TGridColumnSort m_defaultSortOrder = gcsAscending;
    int m_selectedColumn = -1;
    int m_sortState = 0;
    TSortMethod m_selectedMethod = smAscii;
    std::unique_ptr<TArray2D> m_cells;
    bool m_persistentWidths = true;
    // The widthKeyPrefix last built while the enclosing window was whole: a list
    // destroyed with its window stores its widths under it, not under an outer window.
    mutable QString m_widthKeyPrefix;
    bool m_widthsRestored = false;
    bool m_destroying = false;
    int m_allocationSize = 100;
    int m_gutter = 0;
    QFont m_headingFont;
    TColor m_headingFontColor = clWindowText;
    TAlignment m_headingAlignment = taCenter;
    TColumnHeadingWrap m_headingWrap = cwTrim;
    std::vector<TGridListColumn> m_columns;
    bool m_hasSelection = false;
    int m_lastRow = 0;

    int m_colCount = 5;
    int m_rowCount = 5;
    int m_fixedRows = 1;
    int m_fixedCols = 0;
    int m_row = 1;
    int m_defaultRowHeight = 24;
    int m_headingHeight = 24;
    int m_defaultColWidth = 64;
    bool m_syncing = false;
    int m_updating = 0;
    bool m_userInput = false;
    QCollator m_collator;
    TGridListModel* m_model = nullptr;
    TGridListHeader* m_header = nullptr;
};

// Keeps a list between beginUpdate and endUpdate for the length of a fill: end() lays the
// list out once the rows are in, and a fill that fails part-way still ends the update, so
// that no list is left waiting for rows that never come.
class TGridListUpdate {
public:
    explicit TGridListUpdate(TGridListBox& list) : m_list(&list) { list.beginUpdate(); }
    ~TGridListUpdate()
    {
        try {
            end();
        } catch (...) {
            // The fill's own failure is the one that is reported.
        }
    }
    TGridListUpdate(const TGridListUpdate&) = delete;
    TGridListUpdate& operator=(const TGridListUpdate&) = delete;
    void end()
    {
        if (TGridListBox* list = std::exchange(m_list, nullptr))
            list->endUpdate();
    }

private:
    TGridListBox* m_list;
};
