// The grid of family members and policies: its layout, its scrolling, and the links OK
// writes on SQLite and PostgreSQL, all or nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <functional>
#include <ostream>

#include "dataentry/wizards/CheckboxGridView.h"
#include "dataentry/wizards/HouseholdWizardFixture.h"
#include "dataentry/wizards/PersonPlanMatchController.h"
#include "dataentry/wizards/WizardCommands.h"
#include "schemas/household/PersonPolicyMatrixSchema.h"
#include "shell/Main.h"
#include "shell/MainWindowFixture.h"
#include "support/ScriptedModalRunner.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteSpeedButton.h"

namespace person_plan_match_test {

using namespace quillory::test;

namespace {

using Pair = QPair<int, int>;  // person, policy

// The press lands in the middle of the widget, whatever its size, so the same helper serves tool
// buttons and grid boxes. A box has to be scrolled into view by the caller first; toggle() below
// does that.
void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(widget->width() / 2, widget->height() / 2));
}

// --- The window by itself ---

TEST(CheckBoxGridViewTest, TwoMembersAndThreePoliciesMakeThreeRowsUnderTwoTurnedCaptions)
{
    // Columns are members and rows are policies. They are handed over first, and counts, labels
    // and boxes are read after buildGrid(). The identifiers 12, 15 and 7 to 9 differ from the
    // indexes on purpose, so a mix-up of the two shows at once.
    TfrmCheckBoxGridView grid;
    grid.addColumn(QStringLiteral("Ann"), 12);
    grid.addColumn(QStringLiteral("Bob"), 15);
    for (int policy : {7, 8, 9})
        grid.addRow(QStringLiteral("Policy %1").arg(policy), policy);
    grid.buildGrid();
    ASSERT_EQ(grid.getRowCount(), 3);
    ASSERT_EQ(grid.getColumnCount(), 2);
    EXPECT_EQ(grid.getRowIdentifier(2), 9);
    EXPECT_EQ(grid.getColumnIdentifier(1), 15);
    // Index 3 is one past the last of the three rows; an index outside the grid answers -1 instead
    // of failing.
    EXPECT_EQ(grid.getRowIdentifier(3), -1);
    // The size follows designedSize(): 250 plus 19 for each column across and for each row down,
    // so 250 + 19 * 2 = 288 and 250 + 19 * 3 = 307.
    EXPECT_EQ(grid.size(), QSize(288, 307));
    EXPECT_EQ(grid.rowLabel(1)->text(), QStringLiteral("Policy 8"));
    // The mask leaves out a vertical flag that the label may carry beside AlignRight.
    EXPECT_EQ(grid.rowLabel(1)->alignment() & Qt::AlignRight, Qt::AlignRight);
    // A fatal check, because the pointer is used in the next lines.
    ASSERT_TRUE(grid.columnLabel(1));
    EXPECT_EQ(grid.columnLabel(1)->text(), QStringLiteral("Bob"));
    EXPECT_EQ(grid.columnLabel(0)->font().family(), grid.captionTypeface());
    // A turned caption is as tall as its text is long, one pitch apart from the next,
    // and ends just above the first row.
    const QFontMetrics metrics(grid.columnLabel(0)->font());
    EXPECT_GE(grid.columnLabel(0)->height(), metrics.horizontalAdvance(QStringLiteral("Ann")));
    EXPECT_LE(grid.columnLabel(0)->height(), metrics.horizontalAdvance(QStringLiteral("Ann")) + 10);
    EXPECT_EQ(grid.columnLabel(1)->x() - grid.columnLabel(0)->x(), TfrmCheckBoxGridView::kPitch);
    const int headerBottom = grid.columnLabel(0)->parentWidget()->height();
    // bottom() is the last pixel row of the label, y + height - 1, so with the next check the
    // caption may end 1 to 7 pixels above the header's height and still lie wholly inside the
    // header.
    EXPECT_GT(grid.columnLabel(0)->geometry().bottom(), headerBottom - 8);
    EXPECT_LT(grid.columnLabel(0)->geometry().bottom(), headerBottom);
    // Boxes line up under their captions and beside their rows.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            // The row comes first and the column second, here and in isCellChecked().
            QCheckBox* box = grid.checkBox(i, j);
            ASSERT_TRUE(box);
            EXPECT_FALSE(box->isChecked());
            EXPECT_EQ(box->text(), QString());
            // y() and x() count from each widget's own parent. The numbers agree here while
            // nothing is scrolled; the scrolling test maps the positions to the window instead and
            // expects the same one pixel between caption and box.
            EXPECT_EQ(box->y(), grid.rowLabel(i)->y());
            EXPECT_EQ(box->x() - grid.columnLabel(j)->x(), 1);
        }
    // Past the last row or the last column there is no box, and the answer is a null pointer that
    // callers have to test.
    EXPECT_EQ(grid.checkBox(3, 0), nullptr);
    EXPECT_EQ(grid.checkBox(0, 2), nullptr);

    // Ticks by Identifier; a pair outside the grid changes nothing.
    grid.setCellByIdentifiers(8, 15, true);
    // Policy 8 is a row but 99 is no column; the next call has it the other way round. Both halves
    // of the pair must be found before a box changes.
    grid.setCellByIdentifiers(8, 99, true);
    grid.setCellByIdentifiers(99, 15, true);
    // Policy 8 is row 1 and member 15 is column 1, so (1, 1) is the one cell that may be ticked
    // after the three calls.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(grid.isCellChecked(i, j), i == 1 && j == 1) << i << "," << j;
    // A cell outside the grid reads as not ticked, for a negative index as well as for one too
    // large.
    EXPECT_FALSE(grid.isCellChecked(-1, 0));
    EXPECT_FALSE(grid.isCellChecked(0, 5));
    grid.setCellByIdentifiers(8, 15, false);
    EXPECT_FALSE(grid.isCellChecked(1, 1));

    // The tool bar: select all, select none; help has nothing to show.
    EXPECT_EQ(grid.selectAllButton()->toolTip(), QStringLiteral("Select All List Items"));
    EXPECT_EQ(grid.selectNoneButton()->toolTip(), QStringLiteral("Clear all List Items"));
    EXPECT_EQ(grid.okButton()->toolTip(), QStringLiteral("OK!"));
    EXPECT_EQ(grid.cancelButton()->toolTip(), QStringLiteral("Cancel"));
    EXPECT_EQ(grid.helpButton()->toolTip(), QStringLiteral("HELP!"));
    EXPECT_FALSE(grid.helpButton()->isEnabled());
    // The window is shown and waited for before the clicks, so they go to widgets that are on the
    // screen and laid out.
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    click(grid.selectAllButton());
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_TRUE(grid.isCellChecked(i, j));
    // Runs on the grid that the button before has just filled, so empty boxes here come from the
    // clearing and not from the start state.
    click(grid.selectNoneButton());
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_FALSE(grid.isCellChecked(i, j));
    // A click on a box ticks it.
    click(grid.checkBox(2, 0));
    EXPECT_TRUE(grid.isCellChecked(2, 0));
}

TEST(CheckBoxGridViewTest, TheWindowFitsTheScreenAndTheBoxesScroll)
{
    // Width and height are cut to the room independently of each other. {1390, 345} in {1000, 700}
    // loses width and keeps its height; {400, 1390} keeps its width and loses height. The last row
    // has a default QSize, which is -1 by -1: with no room known the wanted size stands, where a
    // plain minimum would give -1.
    const struct {
        QSize wanted;
        QSize room;
        QSize fitted;
    } cases[] = {
        {{288, 307}, {1000, 700}, {288, 307}},  {{1390, 345}, {1000, 700}, {1000, 345}},
        {{400, 1390}, {1000, 700}, {400, 700}}, {{1390, 1390}, {1000, 700}, {1000, 700}},
        {{288, 307}, {}, {288, 307}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfrmCheckBoxGridView::fittedSize(c.wanted, c.room), c.fitted);
    // Rows are the first argument but drive the height: 5 rows and 60 columns give 1390 wide and
    // 345 high, which is the second size in the table above.
    EXPECT_EQ(TfrmCheckBoxGridView::designedSize(5, 60), QSize(250 + 19 * 60, 250 + 19 * 5));

    // 60 policies and 60 members: every box is there and reachable by scrolling, and
    // the captions follow the boxes both ways.
    TfrmCheckBoxGridView grid;
    // Member k gets Identifier 100 + k and policy k gets 200 + k, so the last of them, 160 and
    // 260, stand at column 59 and row 59.
    for (int k = 1; k <= 60; ++k) {
        grid.addColumn(QStringLiteral("Member %1").arg(k), 100 + k);
        grid.addRow(QStringLiteral("Policy %1").arg(k), 200 + k);
    }
    // A caption of a whole description's length is cut short rather than pushing the
    // boxes off the window.
    const QString longest = QString(72, QLatin1Char('W'));
    // This is a 61st column at index 60, after the sixty numbered ones. That is why the checks
    // below that look at column 59 do not look at the rightmost one.
    grid.addColumn(longest, 999);
    grid.buildGrid();
    EXPECT_LE(grid.columnLabel(60)->height(), 260);
    // The tool tip keeps the full text that the shortened caption cannot show.
    EXPECT_EQ(grid.columnLabel(60)->toolTip(), longest);
    // 260 is policy 60 in row 59 and 160 is member 60 in column 59; a box can be ticked by
    // Identifier before the window is shown or scrolled.
    grid.setCellByIdentifiers(260, 160, true);
    EXPECT_TRUE(grid.isCellChecked(59, 59));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(grid.width(), screen.width());
    EXPECT_LE(grid.height(), screen.height());
    QScrollBar* across = grid.cellArea()->horizontalScrollBar();
    QScrollBar* down = grid.cellArea()->verticalScrollBar();
    // Both bars need a range for the rest to mean anything. A grid that fitted whole would have
    // nothing to scroll, so the test stops here rather than pass without testing.
    ASSERT_GT(across->maximum(), 0);
    ASSERT_GT(down->maximum(), 0);
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    // Lets the scrolling take effect in boxes and captions before their positions are measured.
    QCoreApplication::processEvents();
    saveScreen(&grid, QStringLiteral("CheckBoxGridScrolledToTheEnd"));
    // Box and captions need not share a parent, so all three positions are brought into the
    // window's coordinates before they are compared.
    const QPoint lastBox = grid.checkBox(59, 59)->mapTo(&grid, QPoint(0, 0));
    const QPoint lastColumn = grid.columnLabel(59)->mapTo(&grid, QPoint(0, 0));
    const QPoint lastRow = grid.rowLabel(59)->mapTo(&grid, QPoint(0, 0));
    EXPECT_TRUE(grid.rect().contains(lastBox));
    // The same one pixel as in the small grid: the captions moved across by just as much as the
    // boxes did.
    EXPECT_EQ(lastBox.x() - lastColumn.x(), 1);
    EXPECT_EQ(lastBox.y(), lastRow.y());
    EXPECT_TRUE(grid.rect().contains(lastColumn));
    // The captions never scroll out of view: the last column's caption stands above the
    // boxes, the last row's caption left of them.
    EXPECT_LT(lastColumn.y() + grid.columnLabel(59)->height(), lastBox.y());
    // The row caption may end right where the box begins but may not reach under it: x + width is
    // at most the x of the box.
    EXPECT_LT(lastRow.x() + grid.rowLabel(59)->width(), lastBox.x() + 1);
    // Column 58, because the box at (59, 59) is ticked already and a click would clear it.
    click(grid.checkBox(59, 58));
    EXPECT_TRUE(grid.isCellChecked(59, 58));
}

// --- The grid on a household ---

class PersonPlanMatchTest : public HouseholdWizardFixture {
protected:
    // One row of the table. The defaulted comparison covers all five fields, so two equal lists
    // mean that keys and dates survived too; a row deleted and written again under a new key would
    // differ.
    struct Link {
        int identifier;
        int person;
        int policy;
        QString firstDate;
        QString lastDate;
        bool operator==(const Link&) const = default;
        // GoogleTest finds this friend by the type of its argument and uses it when a comparison
        // fails, so the message shows readable rows instead of bytes.
        friend void PrintTo(const Link& link, std::ostream* out)
        {
            *out << "#" << link.identifier << " person " << link.person << " policy " << link.policy << " from '"
                 << link.firstDate.toStdString() << "' to '" << link.lastDate.toStdString() << "'";
        }
    };

    void SetUp() override
    {
        // A fatal failure in the base SetUp() ends just that function. Without the check the code
        // would go on with a fixture that is not set up.
        HouseholdWizardFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Messages from the setup are dropped, so the tests can count requests from zero.
        messageBox().reset();
    }

    // The table as it stands, in key order.
    QList<Link> links()
    {
        QList<Link> all;
        TPersonPolicyMatrixSchema table;
        table.reset();
        // When restore() answers false the list stays empty, the same as for a table without rows.
        if (table.restore())
            for (bool more = table.first(); more; more = table.next())
                all.append({table.getIdentifier(), table.getPersonID(), table.getPolicyID(),
                            table.getFieldValue(TPersonPolicyMatrixSchema::fFirstDate),
                            table.getFieldValue(TPersonPolicyMatrixSchema::fLastDate)});
        return all;
    }
    // A set drops a pair recorded twice. The tests therefore compare the number of links() with it
    // as well, which is how a leftover duplicate shows.
    QSet<Pair> pairs()
    {
        QSet<Pair> all;
        for (const Link& link : links())
            all.insert({link.person, link.policy});
        return all;
    }
    // Writes the row by SQL, around the controller under test. firstDate goes into the statement
    // as it is, so it has to be a finished SQL expression: NULL, or what timestamp() gives.
    // LastDate is not set.
    void link(int personID, int policyID, const QString& firstDate = QStringLiteral("NULL"))
    {
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO PersonPolicyMatrix ( Identifier, PersonID, PolicyID, "
                                            "FirstDate ) VALUES ( %1, %2, %3, %4 )")
                                 .arg(++lastLink)
                                 .arg(personID)
                                 .arg(policyID)
                                 .arg(firstDate)));
    }
    // PostgreSQL gets a typed TIMESTAMP literal, SQLite the quoted text alone.
    QString timestamp(const char* text) const
    {
        return isPostgres(engine()) ? QStringLiteral("TIMESTAMP '%1'").arg(QLatin1String(text))
                                    : QStringLiteral("'%1'").arg(QLatin1String(text));
    }

    // Opens the grid on the household and lets the script work it; answers the result.
    int openGrid(const std::function<int(TfrmCheckBoxGridView&)>& script)
    {
        // The controller lives to the end of the function because the result is read from its view
        // after run() has returned. The scripts below answer a code that differs from the one the
        // test expects, so the result shows what the buttons did and not what the script said.
        TPersonPlanMatchController matcher;
        // The runner has to exist before run(), which opens the modal window that the script
        // works.
        ScriptedModalRunner runner([&](QDialog& dialog) {
            // Another kind of dialog fails the test and is cancelled, so the modal run can still
            // end.
            auto* grid = dynamic_cast<TfrmCheckBoxGridView*>(&dialog);
            EXPECT_TRUE(grid);
            return grid ? script(*grid) : int(mrCancel);
        });
        matcher.run();
        EXPECT_EQ(runner.runs(), 1);
        return matcher.getView()->result();
    }
    // The (row, column) of a pair in the grid.
    static QPoint cell(const TfrmCheckBoxGridView& grid, int person, int policy)
    {
        // The answer holds the column in x and the row in y. Callers pass y() first to checkBox()
        // and isCellChecked().
        for (int i = 0; i < grid.getRowCount(); ++i)
            for (int j = 0; j < grid.getColumnCount(); ++j)
                if (grid.getRowIdentifier(i) == policy && grid.getColumnIdentifier(j) == person)
                    return {j, i};
        ADD_FAILURE() << "no box for person " << person << " and policy " << policy;
        return {-1, -1};
    }
    // One click turns the tick over, so the same call adds a pair that was off and removes one
    // that was on.
    static void toggle(TfrmCheckBoxGridView& grid, int person, int policy)
    {
        const QPoint at = cell(grid, person, policy);
        if (QCheckBox* box = grid.checkBox(at.y(), at.x())) {
            // In a grid of 60 members the box may lie outside the visible part; it is scrolled in
            // and the events are run before the click.
            grid.cellArea()->ensureWidgetVisible(box);
            QCoreApplication::processEvents();
            click(box);
        }
    }

    // A household of `members` members and `policies` policies, each member covered by
    // every policy whose number divides theirs.
    void household(int members, int policies)
    {
        // Both lists count from 0, so person[m - 1] is member m and policy[p - 1] is policy p.
        // Policies are dated 2021 and later while the links below get a day in 2019, which lets a
        // test tell a link that was kept from one newly written with its policy's date.
        for (int p = 1; p <= policies; ++p)
            policy.append(addPolicy(QStringLiteral("Carrier %1").arg(p), 1, day(2020 + p, 1, 1),
                                    QStringLiteral("Carrier %1 - PPO").arg(p)));
        for (int m = 1; m <= members; ++m)
            person.append(addPerson(QStringLiteral("Member%1").arg(m), QStringLiteral("Family")));
        lastLink = 100;
        // Member 6 with three policies gets the policies 1, 2 and 3, member 5 gets policy 1 alone.
        // The keys run from 101 upwards, since link() counts before it writes.
        for (int m = 1; m <= members; ++m)
            for (int p = 1; p <= policies; ++p)
                if (m % p == 0)
                    link(person[m - 1], policy[p - 1], timestamp("2019-02-03 00:00:00"));
    }

    // Statements of that kind on the links are refused from now on (an INSERT only for
    // the rows the condition names, as "$.Column").
    void refuseStatement(const QString& action, const QString& condition)
    {
        if (isPostgres(engine())) {
            // PostgreSQL triggers call a function, so that is made first. OR REPLACE lets a second
            // call in the same test pass, because allowStatement() drops the trigger and leaves
            // the function.
            ASSERT_TRUE(
                db->exec(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_link() RETURNS trigger AS $$ BEGIN "
                                        "RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql")));
            QString when = condition;
            // The condition is written once for both engines with "$." for the row. It becomes
            // NEW, which a DELETE does not have, so a refused DELETE needs an empty condition.
            when.replace(QStringLiteral("$."), QStringLiteral("NEW."));
            ASSERT_TRUE(
                db->exec(QStringLiteral("CREATE TRIGGER refused_link BEFORE %1 ON PersonPolicyMatrix FOR EACH "
                                        "ROW %2 EXECUTE FUNCTION refuse_link()")
                             .arg(action, when.isEmpty() ? QString() : QStringLiteral("WHEN ( %1 )").arg(when))));
            return;
        }
        QString when = condition;
        when.replace(QStringLiteral("$."), QStringLiteral("NEW."));
        // RAISE(ABORT) undoes the refused statement and keeps what the transaction did before it.
        // A table that is unchanged afterwards therefore needs a rollback by the code under test.
        ASSERT_TRUE(db->exec(QStringLiteral("CREATE TRIGGER refused_link BEFORE %1 ON PersonPolicyMatrix %2 BEGIN "
                                            "SELECT RAISE(ABORT, 'refused'); END")
                                 .arg(action, when.isEmpty() ? QString() : QStringLiteral("WHEN ") + when)));
    }
    void allowStatement()
    {
        // PostgreSQL names a trigger together with its table; SQLite knows it by its name alone.
        ASSERT_TRUE(db->exec(isPostgres(engine()) ? QStringLiteral("DROP TRIGGER refused_link ON PersonPolicyMatrix")
                                                  : QStringLiteral("DROP TRIGGER refused_link")));
    }

    QList<int> person;
    QList<int> policy;
    // The highest key given out so far. Links that the controller adds are expected above it.
    int lastLink = 100;
};

TEST_P(PersonPlanMatchTest, OkWithoutChangesKeepsEveryLinkAsItWas)
{
    household(60, 5);
    // Person 1, kept by every reset and shown nowhere, keeps its link too.
    link(1, policy[0]);
    const QList<Link> before = links();
    // Of 60 members, 60 have a number divisible by 1, 30 by 2, 20 by 3, 15 by 4 and 12 by 5; with
    // the link of person 1 that makes 138.
    ASSERT_EQ(before.size(), 60 + 30 + 20 + 15 + 12 + 1);
    int shown = 0;
    EXPECT_EQ(openGrid([&](TfrmCheckBoxGridView& grid) {
                  EXPECT_EQ(grid.getRowCount(), 5);
                  EXPECT_EQ(grid.getColumnCount(), 60);
                  for (int i = 0; i < 5; ++i)
                      for (int j = 0; j < 60; ++j)
                          shown += grid.isCellChecked(i, j) ? 1 : 0;
                  saveScreen(&grid, QStringLiteral("PersonPlanMatchSixtyMembers"));
                  EXPECT_GT(grid.cellArea()->horizontalScrollBar()->maximum(), 0);
                  click(grid.okButton());
                  return int(mrCancel);
              }),
              mrOk);
    // The 137 links of the members shown are ticked; the one of person 1 has no column to show it.
    EXPECT_EQ(shown, before.size() - 1);
    // The rows are equal in key and dates as well, so OK may not delete and write anew what has
    // not changed.
    EXPECT_EQ(links(), before);
    EXPECT_TRUE(listener->heard.isEmpty());
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

// Ticks added and removed give exactly the pairs ticked: a new link carries its policy's
// dates, a link left alone keeps its key and dates, a pair recorded twice becomes one.
TEST_P(PersonPlanMatchTest, OkWritesExactlyThePairsTicked)
{
    household(60, 5);
    // 7 is not divisible by 3, so the household gives no such link and these two are the only rows
    // of the pair.
    link(person[6], policy[2]);  // Member7 twice on policy 3
    link(person[6], policy[2]);
    link(person[7], policy[1]);  // Member8 on policy 2 three times (once from the household)
    link(person[7], policy[1]);
    const QList<Link> before = links();
    // None of these exists yet: 1 and 7 are odd and 59 is not divisible by 5. Member 7 is in both
    // lists, to gain policy 2 and lose policy 3 in one go.
    const QList<Pair> added = {{person[0], policy[1]}, {person[58], policy[4]}, {person[6], policy[1]}};
    // The last pair is the one recorded twice; clearing its one box has to remove both rows.
    const QList<Pair> removed = {{person[59], policy[4]}, {person[1], policy[0]}, {person[6], policy[2]}};
    // 137 household links and 4 extra rows make 141 rows but 138 different pairs. Three come and
    // three go, so 138 rows are expected at the end, with the triple of member 8 down to one
    // although nobody touched its box.
    QSet<Pair> expected;
    for (const Link& l : before)
        expected.insert({l.person, l.policy});
    for (const Pair& p : added)
        expected.insert(p);
    for (const Pair& p : removed)
        expected.remove(p);

    EXPECT_EQ(openGrid([&](TfrmCheckBoxGridView& grid) {
                  for (const Pair& p : added + removed)
                      toggle(grid, p.first, p.second);
                  click(grid.okButton());
                  return int(mrCancel);
              }),
              mrOk);
    const QList<Link> after = links();
    EXPECT_EQ(pairs(), expected);
    EXPECT_EQ(after.size(), expected.size()) << "a ticked pair is one row";
    for (const Link& l : after) {
        // A new link is known by its key above lastLink. Its date must be set and must differ from
        // the 2019 day that the household's links carry.
        if (added.contains(Pair(l.person, l.policy))) {
            EXPECT_GT(l.identifier, lastLink);
            EXPECT_NE(l.firstDate, QString());
            EXPECT_NE(l.firstDate, before.first().firstDate);
            continue;
        }
        // Everything else is a row that stood before, as it stood.
        EXPECT_TRUE(before.contains(l)) << l.identifier;
    }
    EXPECT_TRUE(listener->heard.isEmpty());
}

TEST_P(PersonPlanMatchTest, LinksOfMembersAndPoliciesNoLongerRecordedAreRemoved)
{
    household(4, 2);
    // The rows are deleted by SQL and their links stay behind. The table also accepts the unknown
    // identifiers 9999 and 9998 below and, in row 500, a link without any person.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM Person WHERE Identifier = %1").arg(person[3])));
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM Policy WHERE Identifier = %1").arg(policy[1])));
    link(person[0], 9999);
    link(9998, policy[0]);
    ASSERT_TRUE(db->exec(
        QStringLiteral("INSERT INTO PersonPolicyMatrix ( Identifier, PolicyID ) VALUES ( 500, %1 )").arg(policy[0])));
    link(1, policy[0]);
    EXPECT_EQ(openGrid([&](TfrmCheckBoxGridView& grid) {
                  // Four members less one and two policies less one; person 1 gets no column.
                  EXPECT_EQ(grid.getColumnCount(), 3);
                  EXPECT_EQ(grid.getRowCount(), 1);
                  click(grid.okButton());
                  return int(mrCancel);
              }),
              mrOk);
    // OK alone, with no box touched, clears the links that lead nowhere. The link of person 1 to a
    // policy still recorded stays, though the grid does not show it.
    EXPECT_EQ(pairs(),
              (QSet<Pair>{{person[0], policy[0]}, {person[1], policy[0]}, {person[2], policy[0]}, {1, policy[0]}}));
}

TEST_P(PersonPlanMatchTest, SelectAllAndNoneTickEveryShownPairAndOnlyThose)
{
    household(6, 3);
    link(1, policy[1]);
    openGrid([&](TfrmCheckBoxGridView& grid) {
        click(grid.selectAllButton());
        click(grid.okButton());
        return int(mrCancel);
    });
    // Six members by three policies give 18 pairs, and the hidden link of person 1 makes 19.
    QSet<Pair> all{{1, policy[1]}};
    for (int m : person)
        for (int p : policy)
            all.insert({m, p});
    EXPECT_EQ(pairs(), all);
    EXPECT_EQ(links().size(), all.size());

    openGrid([&](TfrmCheckBoxGridView& grid) {
        click(grid.selectNoneButton());
        click(grid.okButton());
        return int(mrCancel);
    });
    // The link of person 1 survives the clearing as well, because the grid has no box for it.
    EXPECT_EQ(pairs(), (QSet<Pair>{{1, policy[1]}}));

    // Cancel, and closing the window, change nothing.
    const QList<Link> before = links();
    for (const bool viaButton : {true, false}) {
        // The script answers mrOk, yet the result must differ: what counts is how the window was
        // left.
        EXPECT_NE(openGrid([&](TfrmCheckBoxGridView& grid) {
                      click(grid.selectAllButton());
                      if (viaButton)
                          click(grid.cancelButton());
                      else
                          grid.close();
                      return int(mrOk);
                  }),
                  mrOk);
        EXPECT_EQ(links(), before);
    }
}

// A statement refused at a delete or at an insert leaves the table as it was and the
// window open with its ticks; OK again, once the table takes the statement, writes it all.
TEST_P(PersonPlanMatchTest, AFailingStatementLeavesTheTableAsItWas)
{
    household(12, 3);
    // This row has to go on OK whatever is ticked, so it adds a deletion to those of the toggled
    // pairs.
    link(person[5], 9999);  // a link without its policy
    const QList<Link> before = links();
    // Members 1 and 11 gain a policy. Member 2 loses policy 1, and member 12, divisible by 1 and
    // by 3, loses two. So one OK needs both inserts and deletes.
    const QList<Pair> toggled = {{person[0], policy[1]},
                                 {person[1], policy[0]},
                                 {person[10], policy[2]},
                                 {person[11], policy[0]},
                                 {person[11], policy[2]}};
    struct Case {
        const char* what;
        const char* trigger;  // which statement is refused
    };
    for (const Case& c : {Case{"delete", "DELETE"}, Case{"insert", "INSERT"}}) {
        SCOPED_TRACE(c.what);
        // A delete is refused for any row. An insert is refused for member 11 alone, while the one
        // for member 1 is let through and has to be taken back too.
        const bool refusingDelete = QLatin1String(c.trigger) == QLatin1String("DELETE");
        const QString condition = refusingDelete ? QString() : QStringLiteral("$.PersonID = %1").arg(person[10]);
        refuseStatement(QLatin1String(c.trigger), condition);
        messageBox().reset();
        messageBox().answer(mrCancel);
        bool stayedOpen = false;
        QList<Link> meanwhile;
        const int result = openGrid([&](TfrmCheckBoxGridView& grid) {
            // Added before and after the refused one, and removed before and after it.
            for (const Pair& p : toggled)
                toggle(grid, p.first, p.second);
            click(grid.okButton());
            stayedOpen = grid.isVisible();
            // Read while the window is still open, between the refused OK and the second one.
            meanwhile = links();
            EXPECT_TRUE(
                grid.isCellChecked(cell(grid, person[10], policy[2]).y(), cell(grid, person[10], policy[2]).x()));
            allowStatement();
            click(grid.okButton());
            return int(mrCancel);
        });
        EXPECT_TRUE(stayedOpen);
        // The one message belongs to the refused OK; the second OK runs without any.
        EXPECT_EQ(messageBox().requests().size(), 1);
        EXPECT_EQ(meanwhile, before);
        EXPECT_EQ(result, mrOk);
        QSet<Pair> expected;
        for (const Link& l : before)
            if (l.policy != 9999)
                expected.insert({l.person, l.policy});
        // remove() answers whether the pair was there. If not it is inserted, which mirrors what a
        // click does to a box. From 22 pairs, two come and three go, leaving 21.
        for (const Pair& p : toggled)
            if (!expected.remove(p))
                expected.insert(p);
        EXPECT_EQ(pairs(), expected);
        EXPECT_EQ(links().size(), expected.size());

        // Back to the household as it was.
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM PersonPolicyMatrix")));
        // The second round starts from the same rows under the same keys. Members and policies
        // were not touched, so the toggled pairs stay valid.
        for (const Link& l : before)
            ASSERT_TRUE(
                db->exec(QStringLiteral("INSERT INTO PersonPolicyMatrix ( Identifier, PersonID, PolicyID, "
                                        "FirstDate ) VALUES ( %1, %2, %3, %4 )")
                             .arg(l.identifier)
                             .arg(l.person)
                             .arg(l.policy)
                             .arg(l.firstDate.isEmpty() ? QStringLiteral("NULL") : timestamp("2019-02-03 00:00:00"))));
        // Stops the test if the rebuilt rows differ, since the next round compares against the
        // same list.
        ASSERT_EQ(links(), before);
    }
}

TEST_P(PersonPlanMatchTest, ARealisticHouseholdLooksTidy)
{
    const int ppo =
        addPolicy(QStringLiteral("Blue Meadow Health"), 1, day(2023, 1, 1), QStringLiteral("Blue Meadow Health - PPO"));
    const int dental = addPolicy(QStringLiteral("Brightsmile Dental"), 1, day(2022, 7, 1),
                                 QStringLiteral("Brightsmile Dental - Dental"));
    const int vision = addPolicy(QStringLiteral("ClearView Vision Plan"), 1, day(2024, 1, 1),
                                 QStringLiteral("ClearView Vision Plan - Vision"));
    const int dad = addPerson(QStringLiteral("Thomas J"), QStringLiteral("Whitaker"), 1);
    const int mom = addPerson(QStringLiteral("Margaret"), QStringLiteral("Whitaker"));
    const int kid1 = addPerson(QStringLiteral("Emily"), QStringLiteral("Whitaker"));
    const int kid2 = addPerson(QStringLiteral("Benjamin"), QStringLiteral("Whitaker-Montgomery"));
    for (int m : {dad, mom, kid1, kid2})
        link(m, ppo);
    link(dad, dental);
    link(mom, dental);
    link(kid1, vision);
    openGrid([&](TfrmCheckBoxGridView& grid) {
        EXPECT_EQ(grid.getColumnCount(), 4);
        EXPECT_EQ(grid.getRowCount(), 3);
        // Vision is linked to one child and not to the other, which shows that the ticks follow
        // the pair and not the whole row.
        EXPECT_TRUE(grid.isCellChecked(cell(grid, kid1, vision).y(), cell(grid, kid1, vision).x()));
        EXPECT_FALSE(grid.isCellChecked(cell(grid, kid2, vision).y(), cell(grid, kid2, vision).x()));
        // Every caption is shown whole.
        for (int j = 0; j < 4; ++j)
            EXPECT_GE(grid.columnLabel(j)->height(),
                      QFontMetrics(grid.columnLabel(j)->font()).horizontalAdvance(grid.columnLabel(j)->text()));
        // 0x2026 is the ellipsis character, which stands at the end of a text that was cut short.
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(grid.rowLabel(i)->text().endsWith(QChar(0x2026)));
        saveScreen(&grid, QStringLiteral("PersonPlanMatchHousehold"));
        return int(mrCancel);
    });
}

}  // namespace

// A TEST_P has no runs until its suite is instantiated; this gives the tests above one run for
// each engine.
QUILLORY_INSTANTIATE_SCHEMA_ENGINES(PersonPlanMatchTest);

namespace {

// --- The main window's command ---

class PersonPlanMatchCommandTest : public MainWindowFixture {};

TEST_P(PersonPlanMatchCommandTest, TheMenuItemOpensTheGrid)
{
    // The commands are installed before the main window starts, and the menu item is triggered
    // after that.
    installWizards();
    ASSERT_TRUE(start());
    messageBox().reset();
    QAction* item = window->action(QStringLiteral("MatchFamilyMemberstoHealthcarePlans1"));
    ASSERT_TRUE(item);
    QString opened;
    ScriptedModalRunner runner([&](QDialog& dialog) {
        // The name is copied inside the script, because the dialog is gone once trigger() has
        // returned.
        opened = QString::fromLatin1(dialog.metaObject()->className());
        EXPECT_EQ(dialog.parentWidget(), static_cast<QWidget*>(window.get()));
        return int(mrCancel);
    });
    item->trigger();
    EXPECT_EQ(runner.runs(), 1);
    EXPECT_EQ(opened, QStringLiteral("TfrmCheckBoxGridView"));
    EXPECT_TRUE(window->findChildren<TfrmCheckBoxGridView*>().isEmpty()) << "the window ends with the command";
}

}  // namespace

QUILLORY_INSTANTIATE_SCHEMA_ENGINES(PersonPlanMatchCommandTest);

}  // namespace person_plan_match_test
