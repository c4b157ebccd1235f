// The grid list: filling, sorting by heading clicks with every sort method, the
// selected record surviving the program's own sorts, incremental find by typed
// characters, keys, column widths and the painted headings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "foundation/Date.h"
#include "foundation/Settings.h"
#include "platform/DateTime.h"
#include "platform/SystemLocale.h"
#include "support/GridListRows.h"
#include "support/TestHelpers.h"
#include "support/WidgetPictures.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/RealEdit.h"

namespace {

using GL = TGridListBox;

// A window holding one list, shown so that geometry and events are real.
class GridListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TSystemLocale::setOverride(TSystemLocale{});
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("frmProbe"));
        auto* layout = new QVBoxLayout(window.get());
        list = new TGridListBox(window.get());
        list->setObjectName(QStringLiteral("list"));
        list->setPersistentWidths(false);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(9);
        list->setFont(f);
        list->loaded();
        layout->addWidget(list);
        window->resize(420, 260);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void fill(const std::vector<QStringList>& rows, int firstData = 1)
    {
        list->clear();
        int data = firstData;
        for (const QStringList& r : rows)
            list->add(r, data++);
        list->resetSize();
    }

    QStringList column(int c) const { return quillory::test::columnTexts(list, c); }

    void clickHeading(int c) { quillory::test::clickHeading(list, c); }

    void clickRow(int item)
    {
        const QRect r = list->visualRect(list->model()->index(item, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }

    std::unique_ptr<QWidget> window;
    TGridListBox* list = nullptr;
};

TEST_F(GridListTest, FillsRowByRowAndTrimsToTheData)
{
    list->setColCount(3);
    EXPECT_EQ(list->getCount(), 0);
    for (int i = 0; i < 250; ++i)
        list->add({QStringLiteral("n%1").arg(i), QStringLiteral("b"), QStringLiteral("c")}, 1000 + i);
    EXPECT_EQ(list->getCount(), 250);
    EXPECT_EQ(list->getRowCount(), 305);  // 5, grown in steps of AllocationSize
    list->resetSize();
    EXPECT_EQ(list->getRowCount(), 251);
    EXPECT_EQ(list->model()->rowCount(), 250);
    EXPECT_EQ(list->model()->data(list->model()->index(249, 0)).toString(), QStringLiteral("n249"));
    EXPECT_EQ(list->getItemData(250), 1249);

    // An empty list shows one empty row; a click on it chooses nothing.
    list->clear();
    list->resetSize();
    EXPECT_EQ(list->model()->rowCount(), 1);
    clickRow(0);
    EXPECT_EQ(list->getItemIndex(), -1);
    EXPECT_EQ(list->getCurrentItemData(), -1);

    // A refill reuses rows without their old item data or texts.
    list->addValues({QStringLiteral("only")});
    list->resetSize();
    EXPECT_EQ(list->getItemData(1), 0);
    EXPECT_EQ(list->getCell(1, 1), QString());
}

// The numbers of a numbered list are the decimal texts of their rows, across the lengths
// of their texts.
TEST_F(GridListTest, RowNumbersAreTheDecimalTextsOfTheRows)
{
    list->setColumnNumbers(true);
    list->setColCount(2);
    list->beginUpdate();
    for (int i = 0; i < 10001; ++i)
        list->add({QStringLiteral("x")}, i);
    list->endUpdate();
    for (const int row : {1, 9, 10, 11, 99, 100, 101, 999, 1000, 1234, 9999, 10000, 10001})
        EXPECT_EQ(list->getCell(0, row), QString::number(row)) << row;
}

namespace {

// A list alone in a window of its own, its column widths not kept between windows.
struct ListInWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TGridListBox* list = new TGridListBox(window.get());
    ListInWindow()
    {
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(list);
        list->setPersistentWidths(false);
    }
};

}  // namespace

// Rows added in one update give the list that the same rows added one by one give to a
// grid sized for them beforehand: texts, item data, size, column widths (which follow the
// scroll bar) and picture.
TEST(GridListUpdate, ABatchOfAddsEqualsTheAddsOneByOne)
{
    TSystemLocale::setOverride(TSystemLocale{});
    struct Probe : ListInWindow {
        Probe()
        {
            list->setColumnNumbers(true);
            list->setColCount(3);
            list->setForceZeroLeft(true);
            list->setAlternateRowCount(1);
            list->setAlternateRowColor(0xE0FFE0);
            list->loaded();
            list->setColumnProportion(0, 1);
            list->setColumnProportion(1, 6);
            list->setColumnProportion(2, 3);
            list->setTrackAutoSize(true);
            window->resize(320, 200);
            window->show();
        }
    };
    const auto rowTexts = [](int i) { return QStringList{QStringLiteral("name %1").arg(i), QString::number(i * 3)}; };
    for (const int rows : {0, 1, 4, 60}) {
        SCOPED_TRACE(rows);
        Probe oneByOne;
        Probe batch;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(oneByOne.window.get()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(batch.window.get()));

        oneByOne.list->clear();
        oneByOne.list->setRowCount(rows + oneByOne.list->getFixedRows());
        for (int i = 0; i < rows; ++i)
            oneByOne.list->add(rowTexts(i), 100 + i);

        batch.list->clear();
        batch.list->beginUpdate();
        batch.list->beginUpdate();
        for (int i = 0; i < rows; ++i)
            batch.list->add(rowTexts(i), 100 + i);
        batch.list->endUpdate();
        // Only the last of nested updates gives the grid its size.
        EXPECT_TRUE(batch.list->isUpdating());
        EXPECT_EQ(batch.list->model()->rowCount(), 1);
        batch.list->endUpdate();
        EXPECT_FALSE(batch.list->isUpdating());

        for (Probe* probe : {&oneByOne, &batch}) {
            probe->list->resetTopRow();
            QApplication::processEvents();
        }
        EXPECT_EQ(batch.list->getRowCount(), oneByOne.list->getRowCount());
        EXPECT_EQ(batch.list->model()->rowCount(), oneByOne.list->model()->rowCount());
        EXPECT_EQ(batch.list->getLastRow(), oneByOne.list->getLastRow());
        EXPECT_EQ(batch.list->getScrollBarShown(), oneByOne.list->getScrollBarShown());
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(batch.list->getColWidth(c), oneByOne.list->getColWidth(c)) << "column " << c;
        for (int row = 0; row <= oneByOne.list->getLastRow(); ++row) {
            EXPECT_EQ(batch.list->getItemData(row), oneByOne.list->getItemData(row)) << "row " << row;
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(batch.list->getCell(c, row), oneByOne.list->getCell(c, row)) << "row " << row;
        }
        EXPECT_EQ(batch.list->grab().toImage(), oneByOne.list->grab().toImage());
    }
    // An end without a begin changes nothing.
    Probe unpaired;
    unpaired.list->endUpdate();
    EXPECT_FALSE(unpaired.list->isUpdating());
}

// A list emptied for a refill that lays it out at its end ends as a list cleared at once
// does: scroll bars, their ranges and places, column widths and picture, whatever the list
// held before; and a scroll bar needed before and after the refill keeps a range all the
// way, so that it is not hidden and shown again.
TEST(GridListUpdate, ARefillKeepsTheScrollBarsAndEndsAsAClearedList)
{
    TSystemLocale::setOverride(TSystemLocale{});
    struct Probe : ListInWindow {
        Probe()
        {
            list->setFixedRows(1);
            list->setDefaultRowHeight(15);
            list->setForceZeroLeft(true);
            list->setColCount(3);
            list->setTrackAutoSize(true);
            list->loaded();
            window->resize(320, 200);
            window->show();
        }
        void refill(int rows, bool keepScrollBars)
        {
            if (keepScrollBars)
                list->clearForRefill();
            else
                list->clear();
            for (int i = 0; i < rows; ++i)
                list->add({QStringLiteral("line %1").arg(i), QString::number(i * 7), QStringLiteral("x")}, 10 + i);
            list->loaded();
            list->horizontalScrollBar()->setValue(0);
            list->doItemsLayout();
        }
    };
    Probe cleared;
    Probe refilled;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cleared.window.get()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(refilled.window.get()));
    QSignalSpy ranges(refilled.list->verticalScrollBar(), &QScrollBar::rangeChanged);
    const int fills[] = {60, 150, 3, 0, 2, 60, 1, 0};
    for (const int rows : fills) {
        SCOPED_TRACE(rows);
        // The lists start the refill scrolled down where they can be.
        for (Probe* probe : {&cleared, &refilled})
            probe->list->verticalScrollBar()->setValue(probe->list->verticalScrollBar()->maximum() / 2);
        const bool barBefore = refilled.list->verticalScrollBar()->maximum() > 0;
        ranges.clear();
        cleared.refill(rows, false);
        refilled.refill(rows, true);
        const bool barAfter = refilled.list->verticalScrollBar()->maximum() > 0;
        if (barBefore && barAfter) {
            for (const QList<QVariant>& range : std::as_const(ranges))
                EXPECT_GT(range.at(1).toInt(), 0);
        }
        for (int round = 0; round < 3; ++round)
            QApplication::processEvents();
        for (const Qt::Orientation o : {Qt::Vertical, Qt::Horizontal}) {
            const QScrollBar* a =
                o == Qt::Vertical ? cleared.list->verticalScrollBar() : cleared.list->horizontalScrollBar();
            const QScrollBar* b =
                o == Qt::Vertical ? refilled.list->verticalScrollBar() : refilled.list->horizontalScrollBar();
            EXPECT_EQ(b->isVisible(), a->isVisible()) << o;
            EXPECT_EQ(b->minimum(), a->minimum()) << o;
            EXPECT_EQ(b->maximum(), a->maximum()) << o;
            EXPECT_EQ(b->value(), a->value()) << o;
        }
        EXPECT_EQ(refilled.list->getScrollBarShown(), cleared.list->getScrollBarShown());
        EXPECT_EQ(refilled.list->model()->rowCount(), cleared.list->model()->rowCount());
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(refilled.list->getColWidth(c), cleared.list->getColWidth(c)) << "column " << c;
        EXPECT_EQ(refilled.list->grab().toImage(), cleared.list->grab().toImage());
    }
}

TEST_F(GridListTest, SelectionByItemData)
{
    list->setColCount(1);
    fill({{QStringLiteral("a")}, {QStringLiteral("b")}, {QStringLiteral("c")}}, 7);
    EXPECT_TRUE(list->setCurrentItemData(8));
    EXPECT_EQ(list->getItemIndex(), 1);
    EXPECT_FALSE(list->setCurrentItemData(5));
    EXPECT_EQ(list->getItemIndex(), 1);
    EXPECT_FALSE(list->setCurrentItemData(-1));
    EXPECT_EQ(list->getItemIndex(), -1);
    EXPECT_EQ(list->getCurrentItemData(), -1);

    list->first();
    EXPECT_EQ(list->getCurrentItemData(), 7);
    list->next();
    list->next();
    EXPECT_TRUE(list->isLast());
    EXPECT_EQ(list->getCurrentItemData(), 9);
    list->prior();
    EXPECT_EQ(list->getItemIndex(), 1);
    list->last();
    EXPECT_EQ(list->getItemIndex(), 2);

    // A click selects; the arrow keys move the selection.
    clickRow(0);
    EXPECT_EQ(list->getCurrentItemData(), 7);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->getCurrentItemData(), 8);
    EXPECT_EQ(list->indexOf(QStringLiteral("B")), 2);
    EXPECT_EQ(list->indexOf(QString()), -1);
}

struct SortCase {
    GL::TSortMethod method;
    QStringList texts;
    QStringList ascending;
};

TEST_F(GridListTest, HeadingClicksSortByEveryMethod)
{
    const SortCase cases[] = {
        {GL::smAscii, {"b", "A", "c"}, {"A", "b", "c"}},
        {GL::smNumeric, {"10", "9", "2.5", "-1"}, {"-1", "2.5", "9", "10"}},
        {GL::smDate, {"12/01/2023", "01/15/2024", "03/02/2022"}, {"03/02/2022", "12/01/2023", "01/15/2024"}},
        {GL::smNumbersThenStrings, {"10", "9", "abc", "2"}, {"2", "9", "10", "abc"}},
    };
    list->setColCount(3);
    for (const SortCase& c : cases) {
        SCOPED_TRACE(int(c.method));
        std::vector<QStringList> rows;
        for (const QString& t : c.texts)
            rows.push_back({QStringLiteral("x"), t, QStringLiteral("y")});
        fill(rows);
        list->setColumnAlignment(1, GL::taLeftJustify, c.method);
        QSignalSpy before(list, &TGridListBox::OnSortBefore);
        QSignalSpy after(list, &TGridListBox::OnSortAfter);

        clickHeading(1);
        EXPECT_EQ(column(1), c.ascending);
        EXPECT_EQ(list->getSelectedColumn(), 1);
        EXPECT_EQ(list->getSortState(), 1);
        EXPECT_EQ(list->getSelectedMethod(), c.method);
        EXPECT_EQ(list->getItemIndex(), -1);  // a heading click leaves no row selected
        ASSERT_EQ(after.count(), 1);
        EXPECT_EQ(after.at(0).at(1).toInt(), 1);
        EXPECT_TRUE(after.at(0).at(2).toBool());
        EXPECT_EQ(before.count(), 1);

        clickHeading(1);
        QStringList descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(column(1), descending);
        EXPECT_EQ(list->getSortState(), 2);

        // The item data travel with their texts.
        for (int row = 1; row <= list->getLastRow(); ++row)
            EXPECT_EQ(c.texts.at(list->getItemData(row) - 1), list->getCell(1, row));
    }
    // Another column sorts ascending; a press on one heading released on another sorts nothing.
    clickHeading(0);
    EXPECT_EQ(list->getSelectedColumn(), 0);
    EXPECT_EQ(list->getSortState(), 1);
    QHeaderView* header = list->horizontalHeader();
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(2) + 20, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(2) + 24, y));
    EXPECT_EQ(list->getSelectedColumn(), 0);

    // A column without a comparison, or a list without UserSort, does not sort.
    list->setColumnAlignment(2, GL::taLeftJustify, GL::smNotApplicable);
    clickHeading(2);
    EXPECT_EQ(list->getSelectedColumn(), 0);
    list->setUserSort(false);
    clickHeading(1);
    EXPECT_EQ(list->getSelectedColumn(), 0);
}

// Days, amounts and numbers as the fields show them sort by their values in every locale,
// wherever their texts would put them: a day's text begins with its day or month, an
// amount's with a currency sign or a parenthesis, and it groups its thousands.
TEST_F(GridListTest, DaysAndAmountsSortByTheirValuesInEveryLocale)
{
    const QDate days[] = {{2020, 1, 15}, {2026, 1, 15}, {2022, 3, 15}, {2024, 12, 3},
                          {2025, 12, 3}, {2017, 1, 4},  {1999, 12, 31}};
    const double amounts[] = {1234.56, 99.0, -5.25, 100.5, 12345.0, 0.5, -1000.0};
    const int numbers[] = {1, 10, 100, 101, 11, 2, -3};
    list->setColCount(3);
    for (const char* name : {"en_US", "en_GB", "de_DE", "C"}) {
        SCOPED_TRACE(name);
        const QLocale locale(QString::fromLatin1(name));
        QLocale::setDefault(locale);
        TSystemLocale::setOverride(TSystemLocale::fromLocale(locale));
        std::vector<QStringList> rows;
        for (size_t i = 0; i < std::size(days); ++i)
            rows.push_back({TDate(toDateTimeSerial(days[i])).asDateString(1),
                            TRealEdit::formatValue(amounts[i], true, true, 2),
                            TRealEdit::formatValue(numbers[i], false, false, 0)});
        fill(rows);
        list->setColumnAlignment(0, GL::taLeftJustify, GL::smDate);
        list->setColumnAlignment(1, GL::taRightJustify, GL::smNumeric);
        list->setColumnAlignment(2, GL::taRightJustify, GL::smNumeric);
        // Each column's values in the order the list shows them, read back as the fields
        // read them.
        const auto shownDays = [&] {
            std::vector<QDate> shown;
            for (const QString& text : column(0))
                shown.push_back(fromDateTimeSerial(TDate::valueOf(text)).date());
            return shown;
        };
        const auto shown = [&](int c) {
            std::vector<double> values;
            for (const QString& text : column(c))
                values.push_back(TRealEdit::readValue(text));
            return values;
        };
        clickHeading(0);
        std::vector<QDate> expectedDays(std::begin(days), std::end(days));
        std::sort(expectedDays.begin(), expectedDays.end());
        EXPECT_EQ(shownDays(), expectedDays) << column(0).join(QStringLiteral(", ")).toStdString();
        clickHeading(0);
        std::reverse(expectedDays.begin(), expectedDays.end());
        EXPECT_EQ(shownDays(), expectedDays);
        for (const auto& [c, values] : {std::pair{1, std::vector<double>(std::begin(amounts), std::end(amounts))},
                                        std::pair{2, std::vector<double>(std::begin(numbers), std::end(numbers))}}) {
            std::vector<double> expected = values;
            std::sort(expected.begin(), expected.end());
            clickHeading(c);
            EXPECT_EQ(shown(c), expected) << column(c).join(QStringLiteral(", ")).toStdString();
            clickHeading(c);
            std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(shown(c), expected);
        }
    }
}

TEST_F(GridListTest, TheSelectedRecordSurvivesTheProgramsSorts)
{
    list->setColCount(2);
    list->setDefaultSortColumn(0);
    fill({{"Carol", "3"}, {"alice", "1"}, {"Bob", "2"}, {"dave", "4"}}, 30);  // data 30 Carol ... 33 dave
    EXPECT_EQ(column(0), (QStringList{"alice", "Bob", "Carol", "dave"}));
    ASSERT_TRUE(list->setCurrentItemData(32));  // Bob
    EXPECT_EQ(list->getItemIndex(), 1);

    // regen re-applies the default sort, here descending: Bob stays chosen.
    list->setDefaultSortOrder(GL::gcsDescending);
    list->regen();
    EXPECT_EQ(column(0), (QStringList{"dave", "Carol", "Bob", "alice"}));
    EXPECT_EQ(list->getCurrentItemData(), 32);
    EXPECT_EQ(list->getItemIndex(), 2);

    // resort by another column.
    list->setColumnAlignment(1, GL::taRightJustify, GL::smNumeric);
    clickHeading(1);
    ASSERT_TRUE(list->setCurrentItemData(33));  // dave
    clickHeading(1);  // a heading click: no row stays chosen
    EXPECT_EQ(list->getItemIndex(), -1);
    ASSERT_TRUE(list->setCurrentItemData(33));
    list->resort();
    EXPECT_EQ(list->getCurrentItemData(), 33);

    // Deleting a row above the chosen one keeps the choice on its record.
    list->setDefaultSortColumn(-1);
    list->setDefaultSortOrder(GL::gcsAscending);
    fill({{"a", "1"}, {"b", "2"}, {"c", "3"}}, 7);
    ASSERT_TRUE(list->setCurrentItemData(9));
    list->deleteRow(1);
    EXPECT_EQ(column(0), (QStringList{"b", "c"}));
    EXPECT_EQ(list->getCurrentItemData(), 9);

    // In a long list the chosen record is brought into view after the sort.
    list->setColCount(1);
    list->setDefaultSortColumn(0);
    std::vector<QStringList> many;
    for (int i = 0; i < 1000; ++i)
        many.push_back({QStringLiteral("row %1").arg(i, 4, 10, QLatin1Char('0'))});
    fill(many, 0);
    ASSERT_TRUE(list->setCurrentItemData(5));
    list->setDefaultSortOrder(GL::gcsDescending);
    list->resetSize();
    EXPECT_EQ(list->getCurrentItemData(), 5);
    EXPECT_EQ(list->getItemIndex(), 994);
    const QRect shown = list->visualRect(list->model()->index(994, 0));
    EXPECT_TRUE(list->viewport()->rect().contains(shown.center()));
}

TEST_F(GridListTest, DeleteMovesRowsUpAndKeepsTheNumbers)
{
    list->setColCount(2);
    list->setColumnNumbers(true);
    fill({{"apple"}, {"banana"}, {"cherry"}}, 7);
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3"}));
    list->deleteRow(2);
    EXPECT_EQ(column(0), (QStringList{"1", "2"}));
    EXPECT_EQ(column(1), (QStringList{"apple", "cherry"}));
    EXPECT_EQ(list->getItemData(2), 9);
    EXPECT_EQ(list->getCount(), 2);
    clickHeading(1);
    clickHeading(1);  // descending
    EXPECT_EQ(column(1), (QStringList{"cherry", "apple"}));  // the removed row takes no part
    list->deleteRow(5);  // outside the rows: nothing
    EXPECT_EQ(list->getCount(), 2);
}

struct FindCase {
    const char* name;
    bool descending;
    QStringList rows;
    QString key;
    GL::TSortMethod method;
    int item;
};

TEST_F(GridListTest, IncrementalFind)
{
    const FindCase cases[] = {
        {"ascending b", false, {"apple", "Banana", "cherry"}, "b", GL::smAscii, 1},
        {"ascending past the end", false, {"apple", "Banana", "cherry"}, "z", GL::smAscii, 2},
        {"single row, no match", false, {"apple"}, "z", GL::smAscii, -1},
        {"descending prefix", true, {"cherry", "Banana", "apple"}, "ba", GL::smAscii, 1},
        {"mixed: number key", false, {"2", "9", "10", "abc"}, "5", GL::smNumbersThenStrings, 1},
        {"mixed: text key skips numbers", false, {"2", "9", "abc", "xyz"}, "b", GL::smNumbersThenStrings, 3},
        {"mixed descending", true, {"abc", "10", "9", "2"}, "9", GL::smNumbersThenStrings, 2},
        // Columns sorted by number or day are found by value ("10" is not before "2"); a
        // key that is no number or day is found as text.
        {"numbers", false, {"1", "2", "9", "10", "11", "100"}, "10", GL::smNumeric, 3},
        {"numbers descending", true, {"100", "11", "10", "9", "2", "1"}, "10", GL::smNumeric, 2},
        {"amounts", false, {"(5.00)", "$99.00", "$1,234.56"}, "100", GL::smNumeric, 2},
        {"numbers, a word", false, {"1", "2", "b"}, "b", GL::smNumeric, 2},
        {"days", false, {"12/31/2019", "01/15/2020", "03/02/2022", "01/04/2023"}, "1/1/2021", GL::smDate, 2},
        {"days descending", true, {"01/04/2023", "03/02/2022", "01/15/2020"}, "02/28/2022", GL::smDate, 2},
    };
    list->setColCount(1);
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QStringList> rows;
        for (const QString& r : c.rows)
            rows.push_back({r});
        fill(rows);
        const int found =
            c.descending ? list->moveToDescending(0, c.key, c.method) : list->moveToAscending(0, c.key, c.method);
        EXPECT_EQ(found, c.item);
        EXPECT_EQ(list->getItemIndex(), c.item);
    }

    // Without a heading row the find reaches the first entry.
    list->setFixedRows(0);
    fill({{"apple"}, {"banana"}});
    EXPECT_EQ(list->moveToText(QStringLiteral("a")), 0);
    EXPECT_EQ(list->getCurrentItemData(), 1);
    EXPECT_EQ(list->getTopRow(), 0);
}

TEST_F(GridListTest, OnlyTypedCharactersSearch)
{
    list->setColCount(1);
    fill({{"apple"}, {"Banana"}, {"cherry"}, {"1 Main St"}, {"2 Oak Ave"}});
    list->setIndexKeys(true);
    list->setFocus();

    QTest::keyClick(list, Qt::Key_C);
    EXPECT_EQ(list->getCell(0, list->getRow()), QStringLiteral("cherry"));
    QTest::keyClick(list, Qt::Key_B, Qt::ShiftModifier);
    EXPECT_EQ(list->getCell(0, list->getRow()), QStringLiteral("Banana"));

    // A keypad digit searches for the digit, not for a letter.
    QTest::keyClick(list, Qt::Key_1, Qt::KeypadModifier);
    EXPECT_EQ(list->getCell(0, list->getRow()), QStringLiteral("apple"));  // "1" sorts before the letters
    QTest::keyClick(list, Qt::Key_2, Qt::KeypadModifier);
    EXPECT_EQ(list->getItemIndex(), 0);  // "2" <= "apple" as well: the first row at or after it

    // Modifier keys alone, Left and Right search for nothing.
    ASSERT_TRUE(list->setCurrentItemData(2));
    for (Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Left, Qt::Key_Right, Qt::Key_F5})
        QTest::keyClick(list, key);
    EXPECT_EQ(list->getCurrentItemData(), 2);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->getCurrentItemData(), 1);

    // Enter and Escape reach their events; without IndexKeys letters do not search.
    QSignalSpy enter(list, &TGridListBox::OnCarriageReturn);
    QSignalSpy escape(list, &TGridListBox::OnEscape);
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(escape.count(), 1);
    list->setIndexKeys(false);
    QTest::keyClick(list, Qt::Key_C);
    EXPECT_EQ(list->getCurrentItemData(), 1);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->getItemIndex(), 4);
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(list->getItemIndex(), 0);
}

TEST_F(GridListTest, ColumnWidths)
{
    EXPECT_EQ(TGridListBox::computeColumnWidths(403, 0, {1, 2, 1}, false, 18), (std::vector<int>{100, 201, 99}));
    EXPECT_EQ(TGridListBox::computeColumnWidths(300, 0, {0, 0, 0}, false, 18), (std::vector<int>{100, 100, 100}));
    EXPECT_EQ(TGridListBox::computeColumnWidths(316, 16, {0, 0, 0}, false, 18), (std::vector<int>{100, 100, 100}));
    EXPECT_EQ(TGridListBox::computeColumnWidths(327, 0, {0, 0, 0}, true, 18), (std::vector<int>{27, 150, 150}));

    // Kept under the window's and the list's names; a missing value gets (Width - 20) / ColCount.
    window->setObjectName(QStringLiteral("frmSortList"));
    list->setPersistentWidths(true);
    EXPECT_EQ(list->widthKeyPrefix(), QStringLiteral("frmSortList.list.ColWidth"));
    list->setColCount(3);
    EXPECT_EQ(list->getColWidth(0), (list->width() - 20) / 3);
    list->setColWidth(1, 140);
    list->storeColumnWidths();
    TCommonSettings& settings = TCommonSettings::instance();
    EXPECT_EQ(settings.readIntegerValue(QStringLiteral("frmSortList.list.ColWidth1")), 140);
    list->setColWidth(1, 50);
    list->restoreColumnWidths();
    EXPECT_EQ(list->getColWidth(1), 140);
    // Every column is stored again where the file lacks its width or holds something else.
    settings.deleteValue(QStringLiteral("frmSortList.list.ColWidth0"));
    settings.writeString(QStringLiteral("frmSortList.list.ColWidth2"), QStringLiteral("wide"));
    list->storeColumnWidths();
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(settings.readIntegerValue(QStringLiteral("frmSortList.list.ColWidth") + QString::number(c)),
                  list->getColWidth(c))
            << "column " << c;

    // A list without a name keeps nothing.
    list->setObjectName(QString());
    EXPECT_EQ(list->widthKeyPrefix(), QString());
    list->setPersistentWidths(false);

    // Errors carry their codes.
    const auto error = quillory::test::raised<EGridListBoxError>(
        [&] { list->setColumnAlignment(21, GL::taLeftJustify, GL::smAscii); });
    EXPECT_EQ(error.code(), 3909);
    EXPECT_TRUE(error.getTrace().contains(QStringLiteral("setColumnAlignment - invalid column")));
}

// A list loaded with its columns is left as one loaded and then given its columns: widths
// stored for every column, for some, for none, and a list that keeps no widths.
TEST(GridListLoaded, WithItsColumnsEqualsLoadedThenGivenItsColumns)
{
    struct Probe : ListInWindow {
        explicit Probe(bool persistent)
        {
            window->setObjectName(QStringLiteral("frmLoadedProbe"));
            list->setObjectName(QStringLiteral("list"));
            list->setPersistentWidths(persistent);
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPointSize(11);
            list->setFont(f);
            window->resize(360, 220);
            window->show();
        }
    };
    TCommonSettings& settings = TCommonSettings::instance();
    const QString prefix = QStringLiteral("frmLoadedProbe.list.ColWidth");
    const std::vector<std::vector<int>> stored{{70, 120, 90, 60, 50}, {70, 0, 90}, {}};
    for (const bool persistent : {true, false})
        for (const std::vector<int>& widths : stored) {
            SCOPED_TRACE(testing::Message() << persistent << " " << widths.size());
            for (int c = 0; c < 5; ++c) {
                const auto at = static_cast<size_t>(c);
                if (at < widths.size() && widths[at] > 0)
                    settings.writeInteger(prefix + QString::number(c), widths[at]);
                else
                    settings.deleteValue(prefix + QString::number(c));
            }
            Probe twoSteps(persistent);
            Probe once(persistent);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(twoSteps.window.get()));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(once.window.get()));
            twoSteps.list->loaded();
            twoSteps.list->setColCount(3);
            once.list->loaded(3);
            EXPECT_EQ(once.list->getColCount(), 3);
            EXPECT_EQ(once.list->model()->columnCount(), twoSteps.list->model()->columnCount());
            EXPECT_EQ(once.list->getWidthsRestored(), twoSteps.list->getWidthsRestored());
            EXPECT_EQ(once.list->getScrollBarShown(), twoSteps.list->getScrollBarShown());
            EXPECT_EQ(once.list->getDefaultRowHeight(), twoSteps.list->getDefaultRowHeight());
            EXPECT_EQ(once.list->getHeadingHeight(), twoSteps.list->getHeadingHeight());
            EXPECT_EQ(once.list->getColumnHeadingFont(), twoSteps.list->getColumnHeadingFont());
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(once.list->getColWidth(c), twoSteps.list->getColWidth(c)) << "column " << c;
                EXPECT_EQ(once.list->columnInfo(c).font, twoSteps.list->columnInfo(c).font) << "column " << c;
            }
            // Widths that were stored come back.
            if (persistent && !widths.empty()) {
                EXPECT_EQ(once.list->getColWidth(0), 70);
            }
            // Neither list stores its widths when it goes.
            once.list->setPersistentWidths(false);
            twoSteps.list->setPersistentWidths(false);
        }
    for (int c = 0; c < 5; ++c)
        settings.deleteValue(prefix + QString::number(c));
}

// A numbered list filled with more rows than its number column was shaped for shows every
// number whole: the column widens to the widest number, taking just the pixels it lacks
// from the widest column, so that every other text shown whole stays whole, and the
// columns still fill the list. A number that fits leaves the shares as they were.
TEST_F(GridListTest, TheNumberColumnShowsEveryRowNumberWhole)
{
    window->resize(720, 300);
    QCoreApplication::processEvents();
    list->setColumnNumbers(true);
    list->setColCount(5);
    const int proportions[] = {1, 16, 6, 8, 6};
    for (int c = 0; c < 5; ++c)
        list->setColumnProportion(c, proportions[c]);
    list->setTrackAutoSize(true);
    auto widths = [&] {
        std::vector<int> w;
        for (int c = 0; c < 5; ++c)
            w.push_back(list->getColWidth(c));
        return w;
    };
    const QFontMetrics metrics(list->font());
    const QStringList texts = {QStringLiteral("Provider"), QStringLiteral("07/06/16"), QStringLiteral("INV1"),
                               QStringLiteral("1.00")};
    // The room a text takes in its column: painted from the gutter and two pixels in, with
    // two pixels to spare.
    const auto roomOf = [&](int column, const QString& text) {
        return QFontMetrics(list->columnInfo(column).font).horizontalAdvance(text) + list->getGutter() + 4;
    };
    for (const int rows : {7, 120, 1191, 58970}) {
        SCOPED_TRACE(rows);
        list->clear();
        list->resetSize();
        list->defaultColumnWidths();
        const std::vector<int> shaped = widths();
        list->beginUpdate();
        for (int i = 0; i < rows; ++i)
            list->add(texts, i + 1);
        list->endUpdate();
        QCoreApplication::processEvents();
        const std::vector<int> filled = widths();
        const int room = metrics.horizontalAdvance(QString::number(rows)) + list->getGutter() + 4;
        EXPECT_GE(filled[0], room) << "number column " << filled[0] << " for \"" << rows << "\"";
        if (room <= shaped[0]) {
            EXPECT_EQ(filled[0], shaped[0]) << "a number that fits keeps the designed share";
        }
        // Against the designed shares of the same rows (with the scroll bar they brought),
        // the number column takes only the pixels its numbers lack, and no other text
        // shown whole in its share is cut.
        list->setColumnNumbers(false);
        list->defaultColumnWidths();
        const std::vector<int> unnumbered = widths();
        list->setColumnNumbers(true);
        list->defaultColumnWidths();
        ASSERT_EQ(widths(), filled);
        EXPECT_EQ(filled[0], std::max(room, unnumbered[0])) << "the number column takes what its numbers lack";
        int taken = 0;
        for (int c = 1; c < 5; ++c) {
            taken += unnumbered[static_cast<size_t>(c)] - filled[static_cast<size_t>(c)];
            const QString& text = texts.at(c - 1);
            if (roomOf(c, text) <= unnumbered[static_cast<size_t>(c)]) {
                EXPECT_GE(filled[static_cast<size_t>(c)], roomOf(c, text))
                    << "\"" << text.toStdString() << "\" is cut in column " << c;
            }
        }
        EXPECT_EQ(taken, filled[0] - unnumbered[0]) << "the other columns give up only what the numbers take";
        int filledTotal = 0;
        for (const int w : filled)
            filledTotal += w;
        EXPECT_LE(filledTotal, list->viewport()->width()) << "the columns fit the list";
        EXPECT_GE(filledTotal, list->viewport()->width() - 5) << "the columns still fill the list";
    }
}

// A heading wider than its column's share takes the pixels it lacks from the columns that
// can spare them without cutting their own headings; the columns still fill the list. With
// no room to spare anywhere the shares stay as designed.
TEST_F(GridListTest, AHeadingWiderThanItsShareTakesRoomFromColumnsThatCanSpareIt)
{
    list->setColCount(4);
    const char* headings[] = {"Service Description", "Approved", "Patient Responsibility", "Note"};
    const int proportions[] = {8, 3, 3, 6};
    for (int c = 0; c < 4; ++c) {
        list->setColumnHeading(c, QString::fromLatin1(headings[c]));
        list->setColumnProportion(c, proportions[c]);
    }
    const QFontMetrics metrics(list->getColumnHeadingFont());
    const auto needs = [&](int c) {
        return metrics.horizontalAdvance(QString::fromLatin1(headings[c])) + 2 * (list->getGutter() + 2);
    };
    struct Case {
        int windowWidth;
        bool room;
    };
    for (const Case& at : {Case{560, true}, Case{120, false}}) {
        SCOPED_TRACE(at.windowWidth);
        window->resize(at.windowWidth, 260);
        QCoreApplication::processEvents();
        list->defaultColumnWidths();
        const std::vector<int> shares = TGridListBox::computeColumnWidths(
            list->width() - 2 * list->frameWidth(), 0, {proportions[0], proportions[1], proportions[2], proportions[3]},
            false, 0);
        ASSERT_LT(shares[2], needs(2)) << "the heading is wider than its share";
        for (int c = 0; !at.room && c < 4; ++c)
            ASSERT_LT(shares[static_cast<size_t>(c)], needs(c)) << "no column can spare a pixel";
        int total = 0;
        int sharesTotal = 0;
        for (int c = 0; c < 4; ++c) {
            total += list->getColWidth(c);
            sharesTotal += shares[static_cast<size_t>(c)];
            if (at.room) {
                EXPECT_GE(list->getColWidth(c), needs(c)) << headings[c];
            } else {
                EXPECT_EQ(list->getColWidth(c), shares[static_cast<size_t>(c)]) << headings[c];
            }
        }
        EXPECT_EQ(total, sharesTotal);
    }
}

TEST_F(GridListTest, HeadingsArrowAndBandsArePaintedAsDesigned)
{
    list->setColCount(3);
    list->setColumnHeading(0, QStringLiteral("Provider"));
    list->setColumnHeading(1, QStringLiteral("Amount"));
    list->setColumnHeading(2, QStringLiteral("Date"));
    list->setColumnAlignment(1, GL::taRightJustify, GL::smNumeric);
    list->setColumnAlignment(2, GL::taLeftJustify, GL::smDate);
    list->setAlternateRowCount(1);
    list->setAlternateRowColor(0xF0F8E8);
    list->setDefaultColWidth(120);
    fill({{"General Hospital", "125.00", "01/15/2024"},
          {"Dr. Rivera", "40.00", "02/03/2024"},
          {"City Pharmacy", "12.50", "02/10/2024"},
          {"hidden", "0", "03/01/2024"}});
    list->setRow(
        3, {QString(QChar(255)) + QStringLiteral("not painted"), QStringLiteral("0"), QStringLiteral("03/01/2024")});
    clickHeading(1);
    EXPECT_EQ(list->cellColor(0, 1), list->getAlternateRowColor());
    EXPECT_EQ(list->cellColor(0, 2), clWindow);
    EXPECT_EQ(list->cellColor(0, 0), clBtnFace);

    QImage heading = list->horizontalHeader()->grab().toImage();
    // The ascending arrow is green and sits at the right of the sorted heading.
    const int right = list->horizontalHeader()->sectionViewportPosition(1) + list->horizontalHeader()->sectionSize(1);
    EXPECT_EQ(QColor(heading.pixel(right - 9, 9)), QColor(0, 255, 0));
    clickHeading(1);
    heading = list->horizontalHeader()->grab().toImage();
    EXPECT_EQ(QColor(heading.pixel(right - 9, 5)), QColor(255, 0, 0));
    clickHeading(1);

    list->resize(362, 120);
    EXPECT_TRUE(quillory::test::matchesGolden(list->grab().toImage(), QStringLiteral("grid_headings"), 48, 60,
                                              QStringLiteral("ui/controls/golden")));
    quillory::test::saveScreen(window.get(), QStringLiteral("grid-list"));
}

TEST_F(GridListTest, RowsWithoutAnItemAreNoRowsAndWideHeadingsShowTheirStart)
{
    list->setColCount(2);
    list->setColumnHeading(0, QStringLiteral("ServiceDescription"));
    list->setColumnHeading(1, QStringLiteral("Cost"));
    list->setAlternateRowCount(1);
    list->setAlternateRowColor(0xE0FFE0);
    const QColor plain = toQColor(clWindow);
    const auto rowColor = [&](int item) {
        const QImage image = list->viewport()->grab().toImage();
        const QRect r = list->visualRect(list->model()->index(item, 0));
        return QColor(image.pixel(r.right() - 3, r.center().y()));
    };
    // An empty list: the one body row the grid keeps is painted as no row.
    list->clear();
    ASSERT_GE(list->model()->rowCount(), 1);
    EXPECT_EQ(list->cellColor(0, list->getFixedRows()), clWindow);
    EXPECT_EQ(rowColor(0), plain);
    // Filling without trimming leaves room for more rows: only the filled ones show.
    list->add(QStringList{QStringLiteral("Office visit"), QStringLiteral("120.00")}, 1);
    list->add(QStringList{QStringLiteral("X-ray"), QStringLiteral("80.00")}, 2);
    list->loaded();
    EXPECT_EQ(rowColor(0), toQColor(list->getAlternateRowColor()));
    EXPECT_EQ(rowColor(1), plain);
    if (list->model()->rowCount() > 2) {
        EXPECT_EQ(rowColor(2), plain);
    }

    // A centred heading wider than its column starts at the column's left edge: two
    // headings with the same start look the same in a narrow column, whatever follows.
    list->setColWidth(0, 40);
    const auto headingImage = [&](const QString& text) {
        list->setColumnHeading(0, text);
        return list->horizontalHeader()->grab().toImage();
    };
    const QImage shorter = headingImage(QStringLiteral("ServiceDescription"));
    const QImage longer = headingImage(QStringLiteral("ServiceDescription of the line"));
    const QImage blank = headingImage(QString());
    int differing = 0;
    int drawn = 0;
    for (int x = 0; x < 38; ++x)
        for (int y = 0; y < shorter.height(); ++y) {
            differing += shorter.pixel(x, y) != longer.pixel(x, y) ? 1 : 0;
            drawn += shorter.pixel(x, y) != blank.pixel(x, y) ? 1 : 0;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(drawn, 0);
}

// Stepping through a long list moves its thumb a pixel every few dozen rows: the bar is
// painted again only when its picture changes, and what was painted last is always what
// the bar shows now (thumb and ends), however the list was moved.
TEST_F(GridListTest, TheScrollBarIsPaintedAgainOnlyWhenItsThumbOrEndsChange)
{
    list->setColCount(2);
    list->clear();
    for (int i = 0; i < 3000; ++i)
        list->add({QStringLiteral("row %1").arg(i), QString::number(i)}, i + 1);
    list->loaded();
    list->resetSize();
    list->first();
    QScrollBar* bar = list->verticalScrollBar();
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_GT(bar->maximum(), 2000);

    // The bar's picture as its style draws it for the bar's state now.
    const auto picture = [bar] {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.subControls = QStyle::SC_All;
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.upsideDown = bar->invertedAppearance();
        const QRect thumb =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        return std::make_tuple(thumb, bar->value() == bar->minimum(), bar->value() == bar->maximum());
    };
    struct Paints : QObject {
        std::function<std::tuple<QRect, bool, bool>()> picture;
        std::tuple<QRect, bool, bool> last;
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                ++count;
                last = picture();
            }
            return false;
        }
    } paints;
    paints.picture = picture;
    paints.last = picture();
    bar->installEventFilter(&paints);

    struct Step {
        Qt::Key key;
        int times;
    };
    const Step steps[] = {{Qt::Key_Down, 400}, {Qt::Key_PageDown, 3}, {Qt::Key_Up, 40},  {Qt::Key_End, 1},
                          {Qt::Key_Up, 30},    {Qt::Key_Down, 30},    {Qt::Key_Home, 1}, {Qt::Key_Down, 2}};
    int moves = 0;
    int thumbChanges = 0;
    for (const Step& step : steps) {
        for (int i = 0; i < step.times; ++i) {
            SCOPED_TRACE(QStringLiteral("key %1, press %2").arg(step.key).arg(i).toStdString());
            const auto before = picture();
            QTest::keyClick(list, step.key);
            QApplication::processEvents();
            ++moves;
            thumbChanges += picture() != before ? 1 : 0;
            ASSERT_EQ(paints.last, picture());
        }
    }
    EXPECT_GT(thumbChanges, 5);
    EXPECT_LT(paints.count, moves / 4);
    EXPECT_EQ(list->getCurrentItemData(), 3);
}

}  // namespace
