// The grid combo box: buttons, the drop-down list opened by button and by typed
// characters, the entry shown for each choice, styles and enabling, and fills from a
// lookup table, the lookup cache and a table schema on a real database.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

#include <memory>
#include <vector>

#include "data/LookupSchema.h"
#include "schemas/SchemaDatabase.h"
#include "schemas/household/PersonSchema.h"
#include "support/PaintChecks.h"
#include "support/TestHelpers.h"
#include "support/WidgetPictures.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/ClipboardController.h"

namespace {

using GC = TGridComboBox;

class GridComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("frmProbe"));
        combo = new TGridComboBox(window.get());
        combo->setGeometry(20, 20, 220, 24);
        other = new TLiteEdit(window.get());
        other->setGeometry(20, 60, 220, 24);
        window->resize(300, 140);
        window->move(100, 100);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override { combo->showList(false); }

    void fill(const QStringList& texts, int firstData = 10, int step = 10)
    {
        combo->clear();
        int data = firstData;
        for (const QString& t : texts) {
            combo->addItem(t, data);
            data += step;
        }
    }

    TLiteSpeedButton* dropDown() const { return combo->getButton(0); }
    TLiteSpeedButton* clearButton() const { return combo->getButton(2); }

    std::unique_ptr<QWidget> window;
    TGridComboBox* combo = nullptr;
    TLiteEdit* other = nullptr;
};

TEST_F(GridComboTest, ShowsTheEntryItChooses)
{
    EXPECT_FALSE(dropDown()->isEnabled());
    combo->addItem(QStringLiteral("Deductible"), 10);
    EXPECT_TRUE(dropDown()->isEnabled());  // from the first entry on
    fill({QStringLiteral("Deductible"), QStringLiteral("Co-payment"), QStringLiteral("Limit")});

    const struct {
        int entry;
        QString text;
        int data;
    } cases[] = {{0, "Deductible", 10}, {2, "Limit", 30}, {1, "Co-payment", 20}, {-1, "", -1}, {7, "", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        combo->setItemIndex(c.entry);
        EXPECT_EQ(combo->text(), c.text);
        EXPECT_EQ(combo->getCurrentItemData(), c.data);
        EXPECT_EQ(combo->getItemIndex(), c.data < 0 ? -1 : c.entry);
        EXPECT_EQ(clearButton()->isEnabled(), c.data >= 0);
    }

    combo->setCurrentItemData(20);
    EXPECT_EQ(combo->text(), QStringLiteral("Co-payment"));
    EXPECT_EQ(combo->getCurrentItemData(), 20);
    // An item data that no entry carries chooses nothing (never the previous entry).
    combo->setCurrentItemData(99);
    EXPECT_EQ(combo->text(), QString());
    EXPECT_EQ(combo->getCurrentItemData(), -1);

    combo->setTextValue(QStringLiteral("limit"));
    EXPECT_EQ(combo->getCurrentItemData(), 30);
    EXPECT_EQ(combo->getTextValue(), QStringLiteral("Limit"));

    // The clear button empties the choice and fires its event.
    combo->setCurrentItemData(20);
    ASSERT_TRUE(clearButton()->isEnabled());
    QSignalSpy third(combo, &TGridComboBox::OnThirdButtonClick);
    QTest::mouseClick(clearButton(), Qt::LeftButton);
    EXPECT_EQ(combo->text(), QString());
    EXPECT_EQ(combo->getCurrentItemData(), -1);
    EXPECT_FALSE(clearButton()->isEnabled());
    EXPECT_EQ(third.count(), 1);
    EXPECT_FALSE(combo->getButton(1)->isEnabled());  // the edit button is the window's
}

TEST_F(GridComboTest, DropDownOpensSizedAndChoosesWithMouseAndKeys)
{
    QStringList many;
    for (int i = 0; i < 20; ++i)
        many << QStringLiteral("Entry %1").arg(i, 2, 10, QLatin1Char('0'));
    fill(many, 1, 1);
    QSignalSpy selected(combo, &TGridComboBox::OnSelectItem);
    QTest::mouseClick(dropDown(), Qt::LeftButton);
    ASSERT_TRUE(combo->isListVisible());
    const int rowHeight = combo->list()->getDefaultRowHeight();
    EXPECT_EQ(combo->listForm()->height(), 9 * rowHeight + 2);
    EXPECT_EQ(combo->listForm()->width(), combo->width());
    EXPECT_EQ(combo->listForm()->y(), combo->mapToGlobal(QPoint(0, combo->height())).y() + 1);
    EXPECT_TRUE(combo->list()->verticalScrollBar()->isVisible());

    // A click on an entry chooses it and closes the list.
    TGridListBox* list = combo->list();
    const QRect third = list->visualRect(list->model()->index(3, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_FALSE(combo->isListVisible());
    EXPECT_EQ(combo->text(), QStringLiteral("Entry 03"));
    EXPECT_EQ(combo->getCurrentItemData(), 4);
    EXPECT_GE(selected.count(), 2);  // the drop-down button's click, then the choice

    // Five entries: five rows, no scroll bar.
    fill({"a", "b", "c", "d", "e"});
    combo->showList(true);
    EXPECT_EQ(combo->listForm()->height(), 5 * rowHeight + 2);
    // Escape closes without a choice; Enter chooses the selected entry.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(combo->isListVisible());
    EXPECT_EQ(combo->getCurrentItemData(), -1);
    combo->showList(true);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(combo->isListVisible());
    EXPECT_EQ(combo->getCurrentItemData(), list->getCurrentItemData());
    EXPECT_EQ(combo->text(), list->getCell(0, list->getItemIndex()));

    // Near the bottom of the screen the list opens above the control.
    const QRect screen = combo->screen()->geometry();
    window->move(100, screen.bottom() - 60);
    QCoreApplication::processEvents();
    combo->showList(true);
    EXPECT_LT(combo->listForm()->geometry().bottom(), combo->mapToGlobal(QPoint(0, 0)).y());
}

TEST_F(GridComboTest, TheDropDownListIsAsWideAsItsLongestEntry)
{
    const QString longest = QStringLiteral("The Patient Pays and Claims Reimbursement");
    fill({QStringLiteral("The Provider Files the Claim"), longest, QStringLiteral("No Claim")});
    combo->setGeometry(20, 20, 120, 24);
    combo->showList(true);
    ASSERT_TRUE(combo->isListVisible());
    TGridListBox* list = combo->list();
    const int needed = QFontMetrics(list->font()).horizontalAdvance(longest);
    EXPECT_GE(list->getColWidth(0), needed + list->getGutter() + 2) << "the entry is cut";
    EXPECT_GE(combo->listForm()->width(), needed);
    EXPECT_GE(combo->listForm()->width(), combo->width());
    quillory::test::saveScreen(combo->listForm(), QStringLiteral("GridComboBox_LongEntries"));
    combo->showList(false);

    // Short entries: as wide as the control, as designed.
    fill({QStringLiteral("a"), QStringLiteral("b")});
    combo->showList(true);
    EXPECT_EQ(combo->listForm()->width(), combo->width());
}

TEST(LiteComboBoxTest, TheDropDownListIsAsWideAsItsLongestEntry)
{
    QWidget window;
    auto* combo = new TLiteComboBox(&window);
    const QString longest = QStringLiteral("Waiting for the Explanation of Benefits");
    combo->addItem(QStringLiteral("Paid in Full"), QString(), 1);
    combo->addItem(longest, QString(), 2);
    combo->setGeometry(10, 10, 110, 24);
    window.resize(200, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    combo->showPopup();
    QWidget* popup = combo->view()->window();
    ASSERT_TRUE(popup->isVisible());
    const int needed = QFontMetrics(combo->font()).horizontalAdvance(longest);
    EXPECT_GE(combo->view()->viewport()->width(), needed) << "the entry is cut";
    quillory::test::saveScreen(popup, QStringLiteral("LiteComboBox_LongEntries"));
    combo->hidePopup();
}

TEST_F(GridComboTest, TypedCharactersOpenAndFind)
{
    fill({QStringLiteral("Alpha Clinic"), QStringLiteral("Bayside Dental"), QStringLiteral("Cedar Pharmacy"),
          QStringLiteral("Delta Labs")});
    combo->setStyle(GC::csDropDownList);
    combo->setFocus();

    // Modifier keys and Tab do not open the list.
    QTest::keyClick(combo, Qt::Key_Shift);
    EXPECT_FALSE(combo->isListVisible());

    QTest::keyClick(combo, Qt::Key_B);
    ASSERT_TRUE(combo->isListVisible());
    EXPECT_EQ(combo->list()->getCurrentItemData(), 20);
    EXPECT_EQ(combo->text(), QString());  // the typed letter changes no text
    quillory::test::saveScreen(combo->listForm(), QStringLiteral("grid-combo-open"));
    // Further typing goes on finding in the open list.
    QTest::keyClick(combo->list(), Qt::Key_D);
    EXPECT_EQ(combo->list()->getCurrentItemData(), 40);
    QTest::keyClick(combo->list(), Qt::Key_Return);
    EXPECT_EQ(combo->getTextValue(), QStringLiteral("Delta Labs"));
    EXPECT_EQ(combo->textLabel()->text(), QStringLiteral("Delta Labs"));
    EXPECT_EQ(combo->getCurrentItemData(), 40);
    quillory::test::saveScreen(window.get(), QStringLiteral("grid-combo-chosen"));
}

TEST_F(GridComboTest, DropDownListStyleRefusesTypingAndPastes)
{
    fill({QStringLiteral("Male"), QStringLiteral("Female")});
    combo->setStyle(GC::csDropDownList);
    combo->setItemIndex(1);
    combo->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    TClipboardController::instance().paste();
    QTest::keyClick(combo, Qt::Key_V, Qt::ControlModifier);
    combo->showList(false);
    combo->setFocus();
    QTest::keyClicks(combo, QStringLiteral("xyz"));
    combo->showList(false);
    EXPECT_EQ(combo->text(), QStringLiteral("Female"));
    EXPECT_FALSE(TClipboardController::instance().canPaste());

    // An unsupported style fails and keeps the style.
    const auto error = quillory::test::raised<EGridComboBoxError>([&] { combo->setStyle(GC::csSimple); });
    EXPECT_EQ(error.code(), 3802);
    EXPECT_EQ(combo->getStyle(), GC::csDropDownList);

    // The editable style takes typed text; getTextValue reads the edit there.
    combo->setStyle(GC::csDropDown);
    combo->setText(QStringLiteral("Fem"));
    EXPECT_EQ(combo->getTextValue(), QStringLiteral("Fem"));
}

TEST_F(GridComboTest, EnablingTextAloneOrEverything)
{
    fill({QStringLiteral("One"), QStringLiteral("Two")});
    combo->setItemIndex(0);
    combo->setEnableText(false);
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_TRUE(dropDown()->isEnabledTo(combo));  // the buttons keep their own state
    EXPECT_TRUE(clearButton()->isEnabledTo(combo));
    combo->setEnableText(true);
    EXPECT_TRUE(dropDown()->isEnabled());

    combo->setEnabled(false);
    EXPECT_FALSE(dropDown()->isEnabledTo(combo));
    EXPECT_FALSE(combo->list()->isEnabled());
    combo->setEnabled(true);
    EXPECT_TRUE(dropDown()->isEnabled());
    EXPECT_TRUE(combo->list()->isEnabled());

    // Two buttons: drop-down and clear at the right end, 15 pixels apart when flat.
    combo->setButtonCount(2);
    combo->setButtonFlat(true);
    EXPECT_EQ(combo->getButtonStyle(1), GC::cbbClear);
    EXPECT_FALSE(combo->getButton(2)->isVisibleTo(combo));
    EXPECT_EQ(combo->getButton(1)->geometry(), QRect(combo->width() - 15, 1, 14, combo->height() - 2));
    EXPECT_EQ(combo->getButton(0)->x(), combo->width() - 30);
}

// A box given shared rows answers as a box filled entry by entry, before its drop-down
// list is built and after, and the built list holds the rows with the choice selected.
TEST_F(GridComboTest, SharedRowsActAsAddedEntries)
{
    const QList<QPair<int, QString>> rows{{10, QStringLiteral("Deductible")},
                                          {20, QStringLiteral("Co-payment")},
                                          {10, QStringLiteral("Deductible again")},
                                          {30, QStringLiteral("Limit")}};
    TGridComboBox added(window.get());
    for (const auto& [key, text] : rows)
        added.addItem(text, key);
    combo->setStyle(GC::csDropDownList);
    added.setStyle(GC::csDropDownList);
    combo->addItem(QStringLiteral("left over"), 99);
    combo->setRows(std::make_shared<const TLookupRows>(rows));

    const auto same = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(combo->text(), added.text());
        EXPECT_EQ(combo->getTextValue(), added.getTextValue());
        EXPECT_EQ(combo->getItemIndex(), added.getItemIndex());
        EXPECT_EQ(combo->getCurrentItemData(), added.getCurrentItemData());
        EXPECT_EQ(combo->itemCount(), added.itemCount());
        EXPECT_EQ(combo->itemTexts(), added.itemTexts());
        for (int button = 0; button < GC::buttonSlots; ++button)
            EXPECT_EQ(combo->getButton(button)->isEnabled(), added.getButton(button)->isEnabled());
    };
    same("filled");
    // A key that two rows carry chooses the first; -1 and unknown keys choose nothing.
    for (const int key : {20, 10, 30, -1, 99, 30}) {
        combo->setCurrentItemData(key);
        added.setCurrentItemData(key);
        same(qPrintable(QStringLiteral("key %1").arg(key)));
    }
    for (const int entry : {2, -1, 7, 1}) {
        combo->setItemIndex(entry);
        added.setItemIndex(entry);
        same(qPrintable(QStringLiteral("entry %1").arg(entry)));
    }

    // Opening builds the list: every row, the choice selected.
    QTest::mouseClick(dropDown(), Qt::LeftButton);
    ASSERT_TRUE(combo->isListVisible());
    EXPECT_EQ(combo->list()->itemCount(), static_cast<int>(rows.size()));
    EXPECT_EQ(combo->list()->getItemIndex(), 1);
    EXPECT_EQ(combo->list()->getCell(0, 2), QStringLiteral("Deductible again"));
    QTest::keyClick(combo->list(), Qt::Key_Down);
    QTest::keyClick(combo->list(), Qt::Key_Return);
    added.setItemIndex(2);
    same("chosen in the list");

    // Emptied, the box offers nothing until rows come again.
    combo->clear();
    added.clear();
    same("cleared");
    combo->setRows(std::make_shared<const TLookupRows>(rows));
    combo->setCurrentItemData(30);
    EXPECT_EQ(combo->text(), QStringLiteral("Limit"));
    EXPECT_EQ(combo->list()->getCurrentItemData(), 30);
}

// What combo boxes show on screen after a run of choices is what painting them afresh
// gives: with 0 to 3 buttons, flat or not, with and without the label of the drop-down
// list style, enabled, disabled and focused, short and tall, with short, long, tall and
// deep texts. A new choice paints the text area again; the frame and the edit button,
// whose looks stay, are left alone.
TEST(GridComboPaintTest, ChoicesOnScreenAreWhatAFreshPaintShows)
{
    const quillory::test::SteadyCursor steady;
    QWidget host;
    host.resize(520, 330);
    const QStringList entries = {
        QStringLiteral("Dr. Smith - 1001"),
        QStringLiteral("gjpq yg"),  // descenders
        QStringLiteral("\u00c5\u00c9\u00d1 \u00c1gy"),  // accents above capitals
        QStringLiteral("A much longer entry than any of these boxes shows at once"),
        QStringLiteral("77"),
        QStringLiteral("Jones"),
    };
    struct Shape {
        int buttons;
        GC::TComboBoxStyle style;
        GC::TBorderStyle border;
        int height;
        int width;
    };
    const Shape shapes[] = {
        {3, GC::csDropDownList, GC::bsSingle, 17, 220},  // as in the record windows
        {3, GC::csDropDownList, GC::bsSingle, 24, 220},
        {2, GC::csDropDownList, GC::bsNone, 17, 220},
        {1, GC::csDropDownList, GC::bsSingle, 21, 120},
        {0, GC::csDropDownList, GC::bsSingle, 21, 120},
        {3, GC::csDropDown, GC::bsSingle, 17, 220},
        {2, GC::csDropDown, GC::bsNone, 24, 220},
        {1, GC::csDropDown, GC::bsSingle, 21, 80},
        {0, GC::csDropDown, GC::bsSingle, 21, 120},
    };
    // Every shape enabled, then every shape disabled.
    std::vector<TGridComboBox*> combos;
    for (const bool enabled : {true, false}) {
        for (const Shape& shape : shapes) {
            auto* box = new TGridComboBox(&host);
            box->setEnforceMinimumHeight(false);
            box->setStyle(shape.style);
            box->setButtonCount(shape.buttons);
            box->setBorderStyle(shape.border);
            const int at = static_cast<int>(combos.size());
            box->setGeometry(10 + (at % 2) * 260, 10 + (at / 2) * 30, shape.width, shape.height);
            for (int entry = 0; entry < entries.size(); ++entry)
                box->addItem(entries[entry], 10 * (entry + 1));
            box->setEnabled(enabled);
            combos.push_back(box);
        }
    }
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QApplication::setActiveWindow(&host);
    combos[1]->setFocus();  // its label shows the focus colour
    QApplication::processEvents();
    // Each choice after the first, from one entry to another: the clear button keeps its
    // state, so nothing outside the text area needs painting.
    const int choices[] = {0, 1, -1, 2, 3, 4, 5, 1, 0};
    int previous = -1;
    for (const int choice : choices) {
        SCOPED_TRACE(choice);
        if (choice == 4) {  // the editable box shows its text cursor
            combos[5]->setFocus();
            QApplication::processEvents();
        }
        const bool sameLooks = previous >= 0 && choice >= 0 && choice != 4;
        previous = choice;
        std::vector<std::unique_ptr<quillory::test::PaintedRegion>> painted;
        std::vector<std::unique_ptr<quillory::test::PaintedRegion>> editButtons;
        for (TGridComboBox* box : combos) {
            painted.push_back(std::make_unique<quillory::test::PaintedRegion>());
            box->installEventFilter(painted.back().get());
            editButtons.push_back(std::make_unique<quillory::test::PaintedRegion>());
            box->getButton(1)->installEventFilter(editButtons.back().get());
        }
        for (TGridComboBox* box : combos)
            box->setItemIndex(choice);
        for (int round = 0; round < 3; ++round)
            QApplication::processEvents();
        for (size_t i = 0; i < combos.size() && sameLooks; ++i) {
            const int frame = combos[i]->getBorderStyle() == GC::bsSingle ? 1 : 0;
            const QRegion outside =
                painted[i]->painted.subtracted(combos[i]->rect().adjusted(frame, frame, -frame, -frame));
            EXPECT_TRUE(outside.isEmpty()) << "box " << i;
            if (combos[i]->getButtonStyle(1) == GC::cbbEdit) {
                EXPECT_TRUE(editButtons[i]->painted.isEmpty()) << "box " << i;
            }
        }
        painted.clear();  // the fresh paint below paints every box whole
        editButtons.clear();
        const QImage shown = host.screen()->grabWindow(host.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage fresh = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), fresh.size());
        EXPECT_TRUE(shown == fresh);
    }
}

// Fills from the database: the combo's own lookup, the lookup cache and a table schema.
class GridComboFillTest : public quillory::test::SchemaDatabaseTest {};

TEST_P(GridComboFillTest, LookupsAndTableSchemasFillTheRealControl)
{
    TGridComboBox combo;
    combo.addItem(QStringLiteral("left over"), 99);
    combo.setLookupTableWithDC(dc.get(), QStringLiteral("GenderList"), QStringLiteral("Identifier"), true,
                               QStringLiteral("Description"));
    EXPECT_EQ(combo.getLookupTable(), QStringLiteral("GenderList"));
    const int genders = db->value(QStringLiteral("SELECT COUNT(*) FROM GenderList")).toInt();
    ASSERT_GT(genders, 1);
    EXPECT_EQ(combo.list()->itemCount(), genders);
    combo.setCurrentItemData(2);
    EXPECT_EQ(combo.text(),
              db->value(QStringLiteral("SELECT Description FROM GenderList WHERE Identifier = 2")).toString());
    EXPECT_TRUE(combo.getButton(0)->isEnabled());
    const auto error = quillory::test::raised<EGridComboBoxError>([&] {
        combo.setLookupTableWithDC(dc.get(), QStringLiteral("GenderList; DROP TABLE Person"),
                                   QStringLiteral("Identifier"), true, QStringLiteral("Description"));
    });
    EXPECT_EQ(error.code(), 3820);

    TLookupSchema lookup(dc.get());
    lookup.setTableName(QStringLiteral("GenderList"));
    ASSERT_TRUE(lookup.restoreVector());
    TGridComboBox cached;
    cached.addItem(QStringLiteral("left over"), 99);
    lookup.populate(cached);
    EXPECT_EQ(cached.list()->itemCount(), genders);
    cached.setCurrentItemData(1);
    EXPECT_EQ(cached.text(),
              db->value(QStringLiteral("SELECT Description FROM GenderList WHERE Identifier = 1")).toString());

    // The shared rows are those populate gives; a box keeps the rows it was given when
    // the cache is read again, and the next request sees the new rows.
    const std::shared_ptr<const TLookupRows> shared = lookup.rows();
    EXPECT_EQ(lookup.rows(), shared);
    TGridComboBox sharing;
    sharing.setRows(shared);
    EXPECT_EQ(sharing.itemTexts(), cached.itemTexts());
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO GenderList ( Identifier, Description ) VALUES ( 77, 'Zz' )")));
    ASSERT_TRUE(lookup.restoreVector());
    EXPECT_EQ(sharing.itemCount(), genders);
    EXPECT_EQ(lookup.rows()->count(), genders + 1);
    EXPECT_EQ(lookup.rows()->description(lookup.rows()->rowOf(77)), QStringLiteral("Zz"));

    ASSERT_TRUE(db->exec(
        QStringLiteral("INSERT INTO Person ( Identifier, Description ) VALUES ( 2, 'Dana' ), ( 3, 'Robin' )")));
    TPersonSchema people(dc.get());
    ASSERT_TRUE(people.restore());
    TGridComboBox persons;
    people.populate(persons);
    EXPECT_EQ(persons.list()->itemCount(), 3);  // with the reserved row 1
    persons.setCurrentItemData(3);
    EXPECT_EQ(persons.text(), QStringLiteral("Robin"));
    persons.setItemIndex(persons.list()->itemCount() - 1);
    EXPECT_EQ(persons.getCurrentItemData(), persons.list()->getItemData(persons.list()->getLastRow()));
    EXPECT_EQ(persons.text(), persons.list()->getCell(0, persons.list()->getLastRow()));
}

QUILLORY_INSTANTIATE_SCHEMA_ENGINES(GridComboFillTest);

}  // namespace
