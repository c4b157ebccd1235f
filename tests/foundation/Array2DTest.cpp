#include <gtest/gtest.h>

#include <vector>

#include <QStringList>

#include <functional>

#include "foundation/Array2D.h"
#include "platform/SystemLocale.h"
#include "support/ScriptedMessageBox.h"
#include "support/TestHelpers.h"

namespace {

using quillory::test::raised;

TEST(TArray2D, BlocksComeIntoBeingWhenARowIsWritten)
{
    TArray2D cells;
    EXPECT_EQ(cells.getIdentifier(300), -1);
    EXPECT_EQ(cells.getTag(300), -1);
    EXPECT_EQ(cells.getCell(0, 300), "");

    cells.setCell(0, 256, QStringLiteral("x"));
    EXPECT_EQ(cells.getIdentifier(300), 0);  // same block: a zero-filled row
    EXPECT_EQ(cells.getTag(300), 0);
    EXPECT_EQ(cells.getIdentifier(255), -1);  // the block before does not exist
    EXPECT_EQ(cells.getCell(0, 256), "x");
    EXPECT_EQ(cells.getCell(1, 256), "");

    cells.setIdentifier(257, 12);
    cells.setTag(257, 34);
    EXPECT_EQ(cells.getIdentifier(257), 12);
    EXPECT_EQ(cells.getTag(257), 34);
    EXPECT_EQ(cells.getRowCount(), 256);  // identifiers and tags leave the row count alone
}

TEST(TArray2D, RowCountFollowsTheHighestCellWritten)
{
    TArray2D cells;
    cells.setCell(2, 40, QStringLiteral("a"));
    EXPECT_EQ(cells.getRowCount(), 40);
    cells.setCell(2, 10, QStringLiteral("b"));
    EXPECT_EQ(cells.getRowCount(), 40);

    cells.setRowCount(5);  // cells of higher rows stay stored
    EXPECT_EQ(cells.getRowCount(), 5);
    EXPECT_EQ(cells.getCell(2, 40), "a");
}

TEST(TArray2D, GrowsBeyondTheOld1025Blocks)
{
    TArray2D cells;
    const int row = 1025 * 256 + 5;
    cells.setCell(9, row, QStringLiteral("far"));
    cells.setIdentifier(row, 7);
    EXPECT_EQ(cells.getCell(9, row), "far");
    EXPECT_EQ(cells.getIdentifier(row), 7);
    EXPECT_EQ(cells.getRowCount(), row);
}

// A row written at once holds what the same cells written one by one hold: texts, the
// emptied cells past the texts, the row count; a bad column writes nothing.
TEST(TArray2D, ARowWrittenAtOnceEqualsItsCellsOneByOne)
{
    struct Case {
        const char* name;
        int column;
        int row;
        int columns;
        QStringList texts;
    };
    const QList<Case> cases = {
        {"all texts", 1, 3, 4, {"a", "b", "c", "d"}},
        {"fewer texts", 0, 300, 5, {"a", "b"}},
        {"more texts", 2, 7, 2, {"a", "b", "c"}},
        {"no columns", 0, 600, 0, {"a"}},
        {"last column", 9, 1, 1, {"z"}},
    };
    for (const Case& c : cases) {
        TArray2D oneByOne;
        TArray2D atOnce;
        TArray2D byWhereTheyLie;
        for (TArray2D* cells : {&oneByOne, &atOnce, &byWhereTheyLie})
            for (int col = 0; col < TArray2D::columnCount; ++col)
                cells->setCell(col, c.row, QStringLiteral("old"));
        for (TArray2D* cells : {&oneByOne, &atOnce, &byWhereTheyLie})
            cells->setRowCount(0);
        for (int i = 0; i < c.columns; ++i)
            oneByOne.setCell(c.column + i, c.row, i < c.texts.size() ? c.texts.at(i) : QString());
        atOnce.setCells(c.column, c.row, c.columns, c.texts.constData(), c.texts.size());
        std::vector<const QString*> places;
        for (const QString& text : c.texts)
            places.push_back(&text);
        byWhereTheyLie.setCells(c.column, c.row, c.columns, places.data(), c.texts.size());
        for (const TArray2D* cells : {&atOnce, &byWhereTheyLie}) {
            EXPECT_EQ(cells->getRowCount(), oneByOne.getRowCount()) << c.name;
            for (int col = 0; col < TArray2D::columnCount; ++col)
                EXPECT_EQ(cells->getCell(col, c.row), oneByOne.getCell(col, c.row)) << c.name << " column " << col;
        }
    }

    TArray2D cells;
    const QStringList texts{"a", "b"};
    const EArray2D e = raised<EArray2D>([&] { cells.setCells(9, 1, 2, texts.constData(), texts.size()); });
    EXPECT_EQ(e.code(), 2313);
    EXPECT_EQ(e.message(), "TArray2D::setCell - column 10 out of range");
    EXPECT_EQ(cells.getCell(9, 1), "");
    EXPECT_EQ(cells.getRowCount(), 0);
}

// Rows of several blocks change places; a column that only some blocks keep travels
// with its rows too, and the store keeps answering for every row.
TEST(TArray2D, ASortMovesRowsAcrossBlocks)
{
    TArray2D cells;
    constexpr int rows = 700;
    const auto key = [](int row) { return QStringLiteral("r%1").arg(rows - row, 4, 10, QLatin1Char('0')); };
    for (int row = 1; row <= rows; ++row) {
        cells.setCell(0, row, key(row));
        cells.setIdentifier(row, row);
        cells.setTag(row, -row);
    }
    cells.setCell(7, 3, QStringLiteral("third"));
    cells.setCell(7, 650, QStringLiteral("late"));

    cells.sort(0, true, TArray2D::sortText);

    for (int at = 1; at <= rows; ++at) {
        const int row = cells.getIdentifier(at);
        ASSERT_EQ(row, rows + 1 - at) << at;
        EXPECT_EQ(cells.getCell(0, at), key(row)) << at;
        EXPECT_EQ(cells.getTag(at), -row) << at;
        EXPECT_EQ(cells.getCell(7, at), row == 3 ? "third" : (row == 650 ? "late" : "")) << at;
    }
    EXPECT_EQ(cells.getRowCount(), rows);

    // By the column that the middle block does not keep: its rows count as empty, not as
    // the cells of the block before them; equal keys keep their order.
    TArray2D sparse;
    for (int row = 1; row <= rows; ++row)
        sparse.setIdentifier(row, row);
    sparse.setCell(7, 200, QStringLiteral("b"));
    sparse.setCell(7, 650, QStringLiteral("a"));
    sparse.sort(7, false, TArray2D::sortText);
    EXPECT_EQ(sparse.getIdentifier(1), 200);
    EXPECT_EQ(sparse.getIdentifier(2), 650);
    for (int at = 3; at <= rows; ++at) {
        const int expected = at - 2 < 200 ? at - 2 : (at - 2 < 649 ? at - 1 : at);
        ASSERT_EQ(sparse.getIdentifier(at), expected) << at;
        EXPECT_EQ(sparse.getCell(7, at), "") << at;
    }
}

TEST(TArray2D, BadColumnsAndRowsRaiseTheMethodsCode)
{
    struct Case {
        const char* name;
        std::function<void(TArray2D&)> call;
        int code;
        QString message;
    };
    const QList<Case> cases = {
        {"column 10", [](TArray2D& c) { c.setCell(10, 1, "x"); }, 2313, "TArray2D::setCell - column 10 out of range"},
        {"column -1", [](TArray2D& c) { c.setCell(-1, 1, "x"); }, 2313, "TArray2D::setCell - column -1 out of range"},
        {"row -1", [](TArray2D& c) { c.setCell(0, -1, "x"); }, 2313, "TArray2D::setCell - row -1 out of range"},
        {"read column", [](TArray2D& c) { c.getCell(10, 1); }, 2314,
         "TArray2D::getCell( 10, 1 ) - column 10 out of range"},
        {"identifier", [](TArray2D& c) { c.setIdentifier(-2, 1); }, 2303,
         "TArray2D::setIdentifier - row -2 out of range"},
        {"tag", [](TArray2D& c) { c.setTag(-3, 1); }, 2304, "TArray2D::setTag - row -3 out of range"},
    };
    for (const Case& c : cases) {
        TArray2D cells;
        const EArray2D e = raised<EArray2D>([&] { c.call(cells); });
        EXPECT_EQ(e.code(), c.code) << c.name;
        EXPECT_EQ(e.message(), c.message) << c.name;
    }

    // The sort's own step adds its line before the sort's.
    TArray2D cells;
    cells.setCell(0, 2, QStringLiteral("x"));
    const EArray2D e = raised<EArray2D>([&] { cells.sort(10, true, TArray2D::sortText); });
    EXPECT_EQ(e.code(), 2301);
    EXPECT_EQ(e.trace(), (QStringList{"2302 - TArray2D::quickSort - column 10 out of range", "2301 - TArray2D::sort"}));
}

// One sort case: the sort column's cells of rows 1..n before, and after the sort.
struct SortCase {
    const char* name;
    int kind;
    bool ascending;
    QStringList before;
    QStringList after;
};

void PrintTo(const SortCase& c, std::ostream* os)
{
    *os << c.name;
}

class TArray2DSort : public ::testing::TestWithParam<SortCase> {
protected:
    void SetUp() override
    {
        TSystemLocale locale;
        locale.dateOrder = TSystemLocale::DateOrder::MDY;
        TSystemLocale::setOverride(locale);
    }
};

TEST_P(TArray2DSort, SortsByOneColumnAndMovesWholeRows)
{
    const SortCase& c = GetParam();
    TArray2D cells;
    cells.setCell(4, 0, QStringLiteral("caption"));
    for (int i = 0; i < c.before.size(); ++i) {
        const int row = i + 1;
        cells.setCell(4, row, c.before[i]);
        cells.setCell(0, row, c.before[i] + QStringLiteral("#"));
        cells.setIdentifier(row, 100 + row);
        cells.setTag(row, 200 + row);
    }
    cells.setCell(4, static_cast<int>(c.before.size()) + 1, QStringLiteral("below the count"));
    cells.setRowCount(static_cast<int>(c.before.size()));

    cells.sort(4, c.ascending, c.kind);

    QStringList after;
    for (int row = 1; row <= c.before.size(); ++row) {
        const QString text = cells.getCell(4, row);
        after.append(text);
        EXPECT_EQ(cells.getCell(0, row), text + QStringLiteral("#")) << c.name;
        // identifier and tag travel with their row; equal texts may share a key, so
        // look the original row up by both.
        const int original = cells.getIdentifier(row) - 100;
        EXPECT_EQ(c.before.value(original - 1), text) << c.name;
        EXPECT_EQ(cells.getTag(row), 200 + original) << c.name;
    }
    EXPECT_EQ(after, c.after) << c.name;
    EXPECT_EQ(cells.getCell(4, 0), "caption");
    EXPECT_EQ(cells.getCell(4, static_cast<int>(c.before.size()) + 1), "below the count");
    EXPECT_TRUE(quillory::test::messageBox().requests().isEmpty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TArray2DSort,
    ::testing::Values(
        // Texts ignore letter case; rows with equal keys keep their order.
        SortCase{"text ascending",
                 TArray2D::sortText,
                 true,
                 {"banana", "Apple", "cherry", "apple"},
                 {"Apple", "apple", "banana", "cherry"}},
        SortCase{"text descending",
                 TArray2D::sortText,
                 false,
                 {"banana", "Apple", "cherry", "apple"},
                 {"cherry", "banana", "Apple", "apple"}},
        // Rows that change places along long cycles; letters beyond ASCII among them.
        SortCase{"text cycles",
                 TArray2D::sortText,
                 true,
                 {"b", "\u00c9", "a", "B", "\u00e9", "c", "A"},
                 {"a", "A", "b", "B", "c", "\u00c9", "\u00e9"}},
        // Rows that come as runs already in order (the last one left over in a pass of
        // merges); equal keys of different runs keep their rows' order.
        SortCase{"text runs ascending",
                 TArray2D::sortText,
                 true,
                 {"b", "d", "a", "B", "c", "b"},
                 {"a", "b", "B", "b", "c", "d"}},
        SortCase{"text runs descending",
                 TArray2D::sortText,
                 false,
                 {"b", "a", "d", "B", "c", "b", "A"},
                 {"d", "c", "b", "B", "b", "a", "A"}},
        SortCase{"number ascending",
                 TArray2D::sortNumber,
                 true,
                 {"10", "9", "-3", "1,234.50", "", "abc"},
                 {"-3", "", "abc", "9", "10", "1,234.50"}},
        SortCase{
            "number descending", TArray2D::sortNumber, false, {"10", "9", "$2.5", "100"}, {"100", "10", "9", "$2.5"}},
        // Cells that are no date count as the invalid date, before the null (empty) date,
        // and open no message box.
        SortCase{"date ascending",
                 TArray2D::sortDate,
                 true,
                 {"01/05/2026", "not a date", "", "12/31/2025", "2/30/2024", "3/1/1999"},
                 {"not a date", "2/30/2024", "", "3/1/1999", "12/31/2025", "01/05/2026"}},
        SortCase{"date descending",
                 TArray2D::sortDate,
                 false,
                 {"12/31/2025", "junk", "01/05/2026", "1/1/99999"},
                 {"01/05/2026", "12/31/2025", "junk", "1/1/99999"}},
        SortCase{"mixed ascending", TArray2D::sortMixed, true, {"10", "abc", "9", ""}, {"9", "10", "", "abc"}},
        SortCase{"mixed descending", TArray2D::sortMixed, false, {"10", "abc", "9", ""}, {"abc", "", "10", "9"}},
        SortCase{"not sorted", 4, true, {"b", "a", "c"}, {"b", "a", "c"}},
        SortCase{"one row", TArray2D::sortText, true, {"z"}, {"z"}}),
    [](const ::testing::TestParamInfo<SortCase>& param) {
        std::string name = param.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

}  // namespace
