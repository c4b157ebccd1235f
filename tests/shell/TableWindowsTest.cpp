// The main window's table windows: the View menu's table items, the factory behind them,
// the record links of the program's pages and their parsing.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

#include "data/DataController.h"
#include "platform/ShellOpen.h"
#include "shell/Main.h"
#include "shell/MainCommands.h"
#include "shell/TableWindows.h"
#include "support/HouseholdDatabase.h"
#include "support/ScriptedMessageBox.h"
#include "ui/web/Browser.h"

using namespace quillory::test;

namespace {

// A table window's controller as the data entry would make it: it checks its item
// while open, clears it when it closes, and closes on the close request when allowed.
class FakeTableWindow final : public TController, public ITableWindow {
public:
    explicit FakeTableWindow(QString windowName) : name(std::move(windowName)) {}

    void setTypeface(const QString& value) override
    {
        typeface = value;
        // Kept beside the text, so that an empty typeface can be told from none given at all.
        typefaceGiven = true;
    }
    void setWindowMenuItem(QAction* value) override
    {
        item = value;
        // The window sets the check mark itself, which is what ties a checked item to an open
        // window.
        item->setChecked(true);
    }
    void gotoRecord(int id, QObject* sender) override
    {
        // Keeps every move in order, so a test can tell a repeated move to the same record from no
        // move.
        records << id;
        lastSender = sender;
    }
    // One object serves both interfaces: ITableWindow for opening and moving, TController for the
    // view commands.
    TController* controller() override { return this; }
    void viewListener(TViewCommand command, int argument, int& result, QObject*, const QString&) override
    {
        // Other commands leave result as the caller set it.
        if (command != vcCloseQuery)
            return;
        // Noted before the decision, so refused requests are counted as well.
        closeRequests << argument;
        result = allowClose ? 1 : 0;
        if (allowClose) {
            // The item is null if no menu item was given, if a test took it away, or if the action
            // has been destroyed.
            if (item)
                item->setChecked(false);
            // Deferred, so the object outlives the call it is still answering. Tests run
            // flushDeletes before they look for the window to be gone.
            deleteLater();
        }
    }

    QString name;
    QString typeface;
    bool typefaceGiven = false;
    // False plays the user who cancels at the unsaved-edits question.
    bool allowClose = true;
    // A QPointer, because the action belongs to the main window's menus and may be destroyed
    // before this object.
    QPointer<QAction> item;
    QList<int> records;
    QList<int> closeRequests;
    // Compared in the tests but not dereferenced.
    QObject* lastSender = nullptr;
};

// Carries out pending deleteLater calls at once, as no event loop does it here. The null receiver
// means all objects, not just the fake windows.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class TableWindowsTest : public HouseholdDatabaseTest {
protected:
    void SetUp() override
    {
        HouseholdDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // Gives the normal typeface a known name before the main window is made; the marked table
        // windows are compared with it later.
        ASSERT_TRUE(
            db->exec(QStringLiteral("UPDATE PermanentValues SET Description = 'DejaVu Serif' WHERE "
                                    "Identifier = 'DisplayNormalTypeface.Name'")));
        window = std::make_unique<TfrmMain>();
    }

    void TearDown() override
    {
        // The factory sits in a singleton and its lambda captures this fixture, so it is taken out
        // first; left in place, it would reach the next test with a dangling pointer.
        TTableWindows::instance().setFactory({});
        window.reset();
        // The windows a test leaves open go with it.
        for (const QPointer<FakeTableWindow>& open : std::as_const(windows))
            delete open.data();
        // Windows already closed are null in the list, and deleting a null pointer does nothing.
        // Deletions still pending are carried out here, before the base class ends its part of the
        // fixture.
        flushDeletes();
        // Requests left in the message box would otherwise be counted by the next test.
        messageBox().reset();
        HouseholdDatabaseTest::TearDown();
    }

    // Installs the fake factory; every window it makes is remembered.
    void installFactory()
    {
        TTableWindows::instance().setFactory([this](const QString& name) -> ITableWindow* {
            // Records the name exactly as the factory receives it. A closed window leaves a null
            // entry in windows, so indexes stay valid: windows[0] is still the first one made.
            asked << name;
            auto* made = new FakeTableWindow(name);
            windows << made;
            return made;
        });
    }

    QAction* item(const char* name) const { return window->action(QString::fromLatin1(name)); }

    // The checked table items of the View menu.
    QStringList checkedTableItems() const
    {
        QStringList checked;
        // The flag is tested first, so item() is dereferenced for table items alone. The names
        // come out in the order of the menu rows.
        for (const maincommands::TMenuRow& row : maincommands::menuRows())
            if ((row.flags & maincommands::rfTableItem) && item(row.name)->isChecked())
                checked << QString::fromLatin1(row.name);
        return checked;
    }

    std::unique_ptr<TfrmMain> window;
    QStringList asked;
    QList<QPointer<FakeTableWindow>> windows;
};

TEST_P(TableWindowsTest, TableItemsFollowTheFactoryAndOpenThenCloseTheirWindow)
{
    EXPECT_FALSE(item("Cases1")->isEnabled()) << "no record windows without the data entry";
    installFactory();
    // Installing the factory enables the items of the main window that already exists; it need not
    // be made again.
    EXPECT_TRUE(item("Cases1")->isEnabled());
    EXPECT_TRUE(item("RelationshipstoInsured1")->isEnabled());
    EXPECT_TRUE(window->menu(QStringLiteral("Lists1"))->menuAction()->isEnabled());

    item("Cases1")->trigger();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(asked, QStringList{"CASES"});
    EXPECT_TRUE(item("Cases1")->isChecked());
    EXPECT_TRUE(windows[0]->records.isEmpty()) << "Identifier 0 moves to no record";

    // The user keeps the window open at the unsaved-edits question.
    windows[0]->allowClose = false;
    // A checkable QAction flips its mark when triggered, so after a refused close the mark must be
    // back on. The request carries -1, and the window stays the same one.
    item("Cases1")->trigger();
    EXPECT_EQ(windows[0]->closeRequests, QList<int>{-1});
    EXPECT_TRUE(item("Cases1")->isChecked());

    windows[0]->allowClose = true;
    item("Cases1")->trigger();
    // The window has agreed to close but is destroyed only when its deferred deletion runs.
    flushDeletes();
    EXPECT_EQ(windows[0], nullptr) << "closed on the second choice";
    EXPECT_FALSE(item("Cases1")->isChecked());
    EXPECT_EQ(asked.size(), 1) << "closing makes no window";

    // "&Family Members" goes through showFamilyMembers.
    item("FamilyMemberts1")->trigger();
    EXPECT_EQ(asked.last(), "PERSON");
    EXPECT_EQ(checkedTableItems(), QStringList{"FamilyMemberts1"});

    // An empty function counts as no factory, so the items are disabled again.
    TTableWindows::instance().setFactory({});
    EXPECT_FALSE(item("Cases1")->isEnabled());
}

TEST_P(TableWindowsTest, EveryNameChecksOnlyItsOwnItemAndGetsTheTypefaceWhenMarked)
{
    installFactory();
    const QList<TTableWindowRow>& rows = TTableWindows::rows();
    // The size is fixed here so that a row added or lost is noticed; it has to be changed together
    // with the table.
    ASSERT_EQ(rows.size(), 37);
    int marked = 0;
    for (const TTableWindowRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The View menu's item of the row names the same window.
        ASSERT_NE(item(row.menuItem), nullptr);
        // The action's data carries the window name, which is the link between a menu item and its
        // row.
        EXPECT_EQ(item(row.menuItem)->data().toString(), QLatin1String(row.name));
        // Any letter case reaches the window.
        window->openDataEntryController(QString::fromLatin1(row.name).toLower(), 0);
        ASSERT_FALSE(windows.isEmpty());
        FakeTableWindow* made = windows.last();
        // The name went in as lower case and reaches the factory in the table's own spelling.
        EXPECT_EQ(made->name, QLatin1String(row.name));
        // Comparing the whole list also proves that no other table item was checked by mistake.
        EXPECT_EQ(checkedTableItems(), QStringList{QString::fromLatin1(row.menuItem)});
        // Windows whose row is not marked must not be given a typeface, not even an empty one.
        EXPECT_EQ(made->typefaceGiven, row.typeface);
        if (row.typeface) {
            EXPECT_EQ(made->typeface, "DejaVu Serif");
            ++marked;
        }
        // The same name with Identifier 0 while the window is open closes it, just as the menu
        // item does. This leaves no checked item for the next row.
        window->openDataEntryController(QString::fromLatin1(row.name), 0);
        flushDeletes();
        EXPECT_TRUE(checkedTableItems().isEmpty());
    }
    EXPECT_EQ(marked, 16);

    // The Part's own examples of items with similar names.
    for (const auto& [menuItem, name] : {std::pair{"BenefitContacts1", "BENEFITCONTACT"},
                                         std::pair{"CorrespondenceReasons1", "CORRESPONDENCEREASONLIST"},
                                         std::pair{"CorrespondenceStatuses1", "CORRESPONDENCESTATUSLIST"},
                                         std::pair{"NetworkClasses1", "NETWORKCLASSLIST"}}) {
        // The first trigger opens the window and the second closes it, so every pair starts with
        // all items unchecked.
        item(menuItem)->trigger();
        EXPECT_EQ(asked.last(), QLatin1String(name));
        EXPECT_EQ(checkedTableItems(), QStringList{QString::fromLatin1(menuItem)});
        item(menuItem)->trigger();
        flushDeletes();
    }
}

TEST_P(TableWindowsTest, RecordLinksMoveTheOpenWindowInsteadOfOpeningAnother)
{
    installFactory();
    window->navigationHandler(nullptr, QStringLiteral("data:MedicalVisit/12"));
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0]->records, QList<int>{12});
    // The main window names itself as the sender, although the link came without a browser.
    EXPECT_EQ(windows[0]->lastSender, window.get());

    // These three links all mean record 7: letter case in the table name, a further part after a
    // second slash and a letter before the digits make no difference.
    window->navigationHandler(nullptr, QStringLiteral("data:medicalvisit/7"));
    window->navigationHandler(nullptr, QStringLiteral("data:MedicalVisit/7/extra"));
    window->navigationHandler(nullptr, QStringLiteral("data:MedicalVisit/x7"));
    EXPECT_EQ(windows.size(), 1) << "the open window is not opened a second time";
    EXPECT_EQ(windows[0]->records, (QList<int>{12, 7, 7, 7}));

    // A record link never closes a window: without a record (none, 0, or the -1 of a
    // NULL key) the open window stays as it is.
    for (const char* link : {"data:MedicalVisit/abc", "data:MedicalVisit/0", "data:MedicalVisit/-1"}) {
        // This differs from openDataEntryController with Identifier 0, which closes an open
        // window; the link path must not pass such a link on as a close.
        window->navigationHandler(nullptr, QString::fromLatin1(link));
        flushDeletes();
        EXPECT_TRUE(item("MedicalVisits1")->isChecked()) << link;
        EXPECT_TRUE(windows[0]->closeRequests.isEmpty()) << link;
    }
    EXPECT_EQ(windows.size(), 1);
    // The View item still closes it; a link without a record then opens it again.
    item("MedicalVisits1")->trigger();
    flushDeletes();
    EXPECT_FALSE(item("MedicalVisits1")->isChecked());
    // With no window open the same link does open one, and since "abc" holds no number the window
    // is not moved to a record.
    window->navigationHandler(nullptr, QStringLiteral("data:MedicalVisit/abc"));
    EXPECT_EQ(windows.size(), 2);
    EXPECT_TRUE(windows[1]->records.isEmpty());

    // Links that are no record links do nothing; web addresses go to the user's browser.
    QStringList opened;
    // Collects the addresses instead of starting a real browser. The lambda refers to the local
    // list, so the opener is removed again before that list goes out of scope.
    TShellOpen::setOpener([&](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    TfrmBrowser browser;
    for (const char* link :
         {"https://example.org/", "mailto:someone@example.org", "DATA:Cases/3", "data:/3", "javascript:alert(1)"})
        window->navigationHandler(&browser, QString::fromLatin1(link));
    EXPECT_TRUE(opened.isEmpty());
    // Of the addresses tried here, this one alone reaches the opener. The loop before it also
    // shows that the prefix is case-sensitive, unlike the table name: "DATA:Cases/3" is no record
    // link.
    window->navigationHandler(&browser, QStringLiteral("http://example.org/page"));
    TShellOpen::setOpener(nullptr);
    EXPECT_EQ(opened, QStringList{"http://example.org/page"});
    EXPECT_EQ(windows.size(), 2);
}

TEST_P(TableWindowsTest, UnknownNamesAreReportedAndOpenNothing)
{
    installFactory();
    try {
        // The name is unknown to the table, so the call throws before the factory is asked. The
        // message repeats the name in the caller's own spelling.
        window->openDataEntryController(QStringLiteral("BenefitsPeriodDetails"), 3);
        FAIL() << "no error";
    } catch (const EMainError& e) {
        EXPECT_EQ(e.message(),
                  "TFrmMain::openDataEntryController - openDataEntryController: What the heck is "
                  "BenefitsPeriodDetails???");
    }
    // The same name in a record link, followed in a page, reaches the exception handler.
    messageBox().answer(mrOk);
    // The exception does not leave the link handler but ends in a message box. That box opens
    // within this call, so its answer had to be prepared beforehand.
    TfrmMain::linkHandler()(nullptr, QStringLiteral("data:BenefitsPeriodDetails/3"));
    ASSERT_EQ(messageBox().requests().size(), 1);
    // On this path the name is in capitals, whereas the direct call above kept its mixed case.
    EXPECT_TRUE(messageBox().requests().first().text.contains(
        "TFrmMain::openDataEntryController - openDataEntryController: What the heck is BENEFITSPERIODDETAILS???"))
        << messageBox().requests().first().text.toStdString();
    // Still empty after both attempts: the factory is not called for a name the table does not
    // know.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(checkedTableItems().isEmpty());

    // A name the data entry has no window for says so.
    TTableWindows::instance().setFactory([](const QString&) -> ITableWindow* { return nullptr; });
    // Here the name is known but the factory returns null, which gives a different message and
    // leaves the item unchecked.
    try {
        window->openDataEntryController(QStringLiteral("Cases"), 0);
        FAIL() << "no error";
    } catch (const EMainError& e) {
        EXPECT_EQ(e.message(), "TFrmMain::openDataEntryController - The window of Cases is not available.");
    }
    EXPECT_FALSE(item("Cases1")->isChecked());
}

TEST_P(TableWindowsTest, AWindowGoneWithoutClearingItsItemIsOpenedAgain)
{
    installFactory();
    window->openDataEntryController(QStringLiteral("PAYMENT"), 0);
    ASSERT_EQ(windows.size(), 1);
    windows[0]->item = nullptr;  // its item stays checked
    // Deleting the window directly bypasses the close request, the step in which the fake clears
    // its item. The check mark is now left over with no window behind it.
    delete windows[0].data();
    ASSERT_TRUE(item("Payments1")->isChecked());
    // The left-over mark must not be taken for an open window: the call makes a second one and
    // moves it to record 5.
    window->openDataEntryController(QStringLiteral("PAYMENT"), 5);
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[1]->records, QList<int>{5});
    EXPECT_TRUE(item("Payments1")->isChecked());
}

TEST_P(TableWindowsTest, BrowserWindowsOfTheMainWindowFollowRecordLinks)
{
    installFactory();
    auto* browser = new TfrmBrowser();
    TfrmBrowser::present(browser);
    // The handler has to be present before it is called on the next line.
    ASSERT_TRUE(static_cast<bool>(browser->getOnLink()));
    // Takes the route of a link clicked in a page: the browser's handler passes "Claim" and 4 on,
    // and the factory is asked for CLAIM.
    browser->getOnLink()(browser, QStringLiteral("data:Claim/4"));
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0]->name, "CLAIM");
    EXPECT_EQ(windows[0]->records, QList<int>{4});
    browser->close();
}

// The tests of this fixture run once each, on SQLite.
INSTANTIATE_TEST_SUITE_P(Engines, TableWindowsTest, ::testing::Values(Engine::SQLite), engineParamName);

// --- Record links ---

TEST(DataLinkTest, SplitsTheProgramsRecordLinks)
{
    // A table name of 64 characters is still accepted; the case with one more expects both outputs
    // to stay untouched.
    const QString long64 = QString(64, QLatin1Char('T'));
    struct Case {
        QString link;
        QString table;  // "-" : untouched
        int id;  // -99: untouched
    };
    // Table and id are set separately: "data:MedicalVisit/" gives the name but leaves the id
    // alone, while "/abc" gives 0, as text without digits. An id that is too long or too large is
    // also left alone. 2147483647 is the largest 32-bit int and passes; 4294967303 is 2^32 + 7 and
    // would turn into 7 if merely cut to 32 bits, so the case expects -99.
    const QList<Case> cases = {
        {"data:MedicalVisit/12", "MedicalVisit", 12},
        {"data:medicalvisit/7", "medicalvisit", 7},
        {"data:MedicalVisit/7/extra", "MedicalVisit", 7},
        {"data:MedicalVisit/x7", "MedicalVisit", 7},
        {"data:MedicalVisit/abc", "MedicalVisit", 0},
        {"data:MedicalVisit/0", "MedicalVisit", 0},
        {"data:MedicalVisit/", "MedicalVisit", -99},
        {"data:MedicalVisit", "MedicalVisit", -99},
        {"data:BenefitsPeriodDetails/3", "BenefitsPeriodDetails", 3},
        {"data:/7", "-", -99},
        {"data:", "-", -99},
        {"Data:MedicalVisit/7", "-", -99},
        {"http://example.org/a/b", "-", -99},
        {"mailto:someone@example.org", "-", -99},
        {"", "-", -99},
        {"data:" + long64 + "/5", long64, 5},
        {"data:" + long64 + "T/5", "-", -99},
        {"data:Cases/" + QString(64, QLatin1Char('0')) + "3", "Cases", -99},
        {"data:Cases/2147483647", "Cases", 2147483647},
        {"data:Cases/4294967303", "Cases", -99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        // Both outputs start with values that no case expects from a successful parse, so "not
        // written" can be told from "written as empty or 0".
        QString table = QStringLiteral("-");
        int id = -99;
        parseDataLink(c.link, table, id);
        EXPECT_EQ(table, c.table);
        EXPECT_EQ(id, c.id);
    }
}
