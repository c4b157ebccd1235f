#pragma once
// The cell store behind the grid list box: rows of ten text cells, each row with an
// identifier and a tag. Rows live in blocks of 256 that come into being when one of
// their rows is first written; the store grows as far as the rows written to it. A
// block keeps the cells of a column only once a text was written into that column, so
// a list of three columns holds three columns of texts, not ten.
// Row 0 is the caption row; data rows start at 1.
#include <QString>

#include <array>
#include <map>
#include <memory>

#include "foundation/VantrellException.h"

QUILLORY_UNIT_ERROR(EArray2D, "TArray2D::");

class TArray2D {
public:
    static constexpr int columnCount = 10;
    static constexpr int blockSize = 256;

    // Sort kinds: texts (case-insensitive, in the user's locale), numbers, dates, and
    // numbers first then texts. Any other kind leaves the rows in their order.
    static constexpr int sortText = 0;
    static constexpr int sortNumber = 1;
    static constexpr int sortDate = 2;
    static constexpr int sortMixed = 3;

    TArray2D();
    ~TArray2D();
    TArray2D(const TArray2D&) = delete;
    TArray2D& operator=(const TArray2D&) = delete;

    // The row count only; cells of higher rows stay stored.
    void setRowCount(int rows) { m_rowCount = rows; }
    int getRowCount() const { return m_rowCount; }

    // Raises the row count to row when it is lower and stores a copy of the text.
    void setCell(int column, int row, const QString& text);
    // Stores `columns` cells of one row from `column` on as setCell does each: the first
    // `count` of them take the texts, any further ones are emptied. A column out of range
    // fails before any cell is written.
    void setCells(int column, int row, int columns, const QString* texts, qsizetype count);
    // The same with the texts given by where they lie.
    void setCells(int column, int row, int columns, const QString* const* texts, qsizetype count);
    // The cell's text; empty when nothing was written there.
    QString getCell(int column, int row) const;
    void setIdentifier(int row, int value);
    void setTag(int row, int value);
    // -1 when the row's block does not exist; 0 for an unwritten row of an existing block.
    int getIdentifier(int row) const;
    int getTag(int row) const;

    // Reads a cell's text as a number, for the sorts by number and the numbers of the
    // mixed kind.
    using NumberReader = double (*)(const QString&);

    // Sorts rows 1 to the row count by one column; cells, identifier and tag move together.
    // Rows with equal keys keep their order. By date, cells are read as TDate::valueOf
    // reads them (in the locale's order of day, month and year); cells that are no date
    // count as the invalid date (before empty cells, the null date) and open no message
    // box. Numbers are read by `number`, TToolbox::toReal when none is given. Each cell
    // is read once per sort.
    void sort(int column, bool ascending, int kind, NumberReader number = nullptr);

private:
    using Column = std::array<QString, blockSize>;
    struct Block {
        std::array<std::unique_ptr<Column>, columnCount> columns;
        std::array<int, blockSize> identifiers{};
        std::array<int, blockSize> tags{};
    };

    const Block* findBlock(int row) const;
    Block& blockForWriting(int row);
    Block& allocateBlock(int block);
    static Column& columnForWriting(Block& block, int column);
    template <typename TextAt>
    void storeCells(int column, int row, int columns, qsizetype count, TextAt textAt);
    void sortRows(int lo, int hi, NumberReader readNumber);

    int m_rowCount = 0;
    int m_sortKind = sortText;
    int m_sortColumn = 0;
    bool m_ascending = true;
    std::map<int, std::unique_ptr<Block>> m_blocks;
    // The block written last: rows are mostly written one after another, so most writes
    // find their block here without a look-up. Blocks stay where they are until the store
    // goes.
    int m_lastBlockNumber = -1;
    Block* m_lastBlock = nullptr;
};
