// The record windows reached from a started main window, on SQLite and PostgreSQL: a View
// table item opens its table's window and closes it again, a record link brings the
// window to its record, and the main window's services read the shared table copies.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "data/DataController.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/records/RecordWindows.h"
#include "foundation/Date.h"
#include "foundation/MessageDlg.h"
#include "foundation/Settings.h"
#include "platform/DateTime.h"
#include "platform/SystemLocale.h"
#include "schemas/household/BenefitsPeriodDetailsSchema.h"
#include "schemas/household/BenefitsPeriodSchema.h"
#include "schemas/household/CasesSchema.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/providers/MedicalBillSchema.h"
#include "schemas/providers/PaymentSchema.h"
#include "shell/EnvironmentChecker.h"
#include "shell/Main.h"
#include "shell/MainCommands.h"
#include "shell/MainWindowFixture.h"
#include "shell/TableWindows.h"
#include "support/FixedScreen.h"
#include "support/MemorySecretStore.h"
#include "support/ScriptedMessageBox.h"
#include "support/WidgetPictures.h"
#include "ui/controls/Calculator.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteMemo.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/LiteStatusBar.h"
#include "ui/controls/Notepad.h"
#include "ui/controls/RealEdit.h"
#include "ui/framework/Screen.h"
#include "ui/login/LoginStore.h"

using namespace quillory::test;

namespace {

using B = TDataEntryButton;

// Drives the record windows through a started main window, once per database engine. SetUp
// prepares the database and installs the record window factories but leaves the main window
// unstarted, so a test can first insert rows or install a screen and then call start() or
// startShown(). Windows are opened with View menu actions or record links; settle() then lets
// closed windows go, and recordWindows() tells which views are on screen. Dialogs are answered by
// the scripted messageBox(), so an answer must be queued before the action that asks.
class RecordWindowsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // Prepares without starting the main window. Rows that a test inserts afterwards are
        // therefore in the database before a record window loads its table.
        SetUpLaterStart();
        // A fatal assertion leaves just the function it stands in, so a failed base set-up comes
        // back here as a normal return. Without this check the factories would be installed on a
        // half-prepared fixture.
        if (HasFatalFailure())
            return;
        // Must come before start(): the tests expect the View items and record links to find their
        // windows from the moment the main window is up.
        installRecordWindows();
    }

    void TearDown() override
    {
        // A test may have left `window` null, as after File > Exit, when it drops the main window
        // itself. Otherwise the window is closed first, which takes the normal closing path, and
        // destroyed afterwards.
        if (window) {
            window->close();
            window.reset();
        }
        // Objects given to deleteLater() are destroyed here, while the factories, the schema
        // source and the data controller are still set. Clearing those first would let destructors
        // run against services that are already gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // These are process-wide singletons and static settings, so they outlive the fixture.
        // Emptying them keeps the next test from reaching factories and a data controller that
        // belong to this one.
        TTableWindows::instance().setFactory({});
        TTableWindows::instance().setSchemaSource({});
        TDataEntryController::setFactories({}, {});
        TCustomControllerManager::instance().useDataController(nullptr);
        MainWindowFixture::TearDown();
    }

    // Returns false instead of asserting, because a fatal assertion needs a void function; callers
    // wrap the call in ASSERT_TRUE. The fixed size gives the geometry checks and the saved
    // pictures the same layout in each run.
    bool startShown()
    {
        if (!start())
            return false;
        window->resize(1100, 720);
        window->show();
        return true;
    }

    // Lets closed windows and their controllers go.
    static void settle()
    {
        // Deferred deletions are sent explicitly because processEvents() does not deliver those
        // posted at the same event loop level. Destroying a window can post further events and
        // deletions, for example for its controller, so the pair is repeated: a deletion posted in
        // round one is carried out in round two. Work that needs more than three rounds is not
        // waited for.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // Every editor of every page shows inside its page without scrolling (none is cut
    // off at the window's edge), and the pages' tabs are in order.
    static void expectEditorsInsideTheirPages(TfrmDataEntryView* view, const QString& table)
    {
        // Works on a laid-out window, so the view must already be shown. An assertion that fails
        // in here ends this helper and not the calling test, and the table name in the messages
        // tells which window was looked at.
        QTabWidget* pages = view->pages();
        for (int p = 0; p < pages->count(); ++p) {
            // Tabs are numbered from 1 while pages are indexed from 0, so page 0 has to read "1".
            // The text is checked before hidden tabs are skipped, which means a hidden page keeps
            // its number too.
            EXPECT_EQ(pages->tabText(p), QString::number(p + 1)) << table.toStdString();
            if (!pages->isTabVisible(p))
                continue;
            auto* page = qobject_cast<QScrollArea*>(pages->widget(p));
            ASSERT_NE(page, nullptr) << table.toStdString();
            // The viewport's rectangle starts at 0,0 and is the part of the page that shows
            // without scrolling. An editor's geometry is relative to its page widget, so comparing
            // the two holds for a page that has not been scrolled.
            const QRect inside = page->viewport()->rect();
            // Direct children alone are taken because geometry() is relative to the parent. The
            // inner parts of a compound editor, such as its button, would be measured from a
            // different origin.
            for (QWidget* editor : view->fields().pageWidget(p)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // isHidden() tells whether the editor itself was hidden. isVisible() would be
                // false for the editors of a page that is not in front, and they would go
                // unchecked.
                if (!editor->isHidden()) {
                    EXPECT_TRUE(inside.contains(editor->geometry()))
                        << table.toStdString() << " page " << p + 1 << ": " << editor->objectName().toStdString();
                }
            }
        }
    }

    // The record views that the main window's area shows.
    QList<TfrmDataEntryView*> recordWindows() const
    {
        // The cast drops frames that hold some other kind of widget, and the visibility test drops
        // frames that are closed but not yet destroyed. A frame counts as visible just while the
        // main window is shown, so the list is also empty after File > Exit. The result is a
        // snapshot: closing windows while walking through it does not disturb the loop.
        QList<TfrmDataEntryView*> views;
        for (QMdiSubWindow* frame : window->mdiArea()->subWindowList())
            if (auto* view = qobject_cast<TfrmDataEntryView*>(frame->widget()); view && frame->isVisible())
                views.append(view);
        return views;
    }
};

// Checks placement on a desktop smaller than the usual test window: first the main window must lie
// within the screen, then the record window within the area that the main window offers it.
TEST_P(RecordWindowsTest, OnASmallScreenARecordWindowOpensWhole)
{
    // A small desktop, and the keeper that places the windows on it.
    FixedScreen desktop(QRect(0, 0, 1024, 700));
    // In place before start(), so that the main window is already placed under the keeper when it
    // comes up.
    KeeperInstalled keeper;
    // Uses start() and not startShown(), whose fixed width of 1100 would not fit into a screen
    // 1024 wide.
    ASSERT_TRUE(start());
    window->show();
    // frameGeometry() takes in the title bar and borders where the platform reports them, so the
    // whole window has to fit and not just its contents.
    EXPECT_TRUE(QRect(0, 0, 1024, 700).contains(window->frameGeometry()));
    // The action is found by its object name, so the spelling here has to match that name letter
    // for letter.
    window->findChild<QAction*>(QStringLiteral("FamilyMemberts1"))->trigger();
    settle();
    const QList<TfrmDataEntryView*> views = recordWindows();
    ASSERT_EQ(views.size(), 1);
    // A view's parent is its MDI frame. The frame's geometry is measured in the area's viewport,
    // the same coordinates as the rectangle it is compared with below.
    auto* frame = qobject_cast<QMdiSubWindow*>(views.first()->parentWidget());
    ASSERT_NE(frame, nullptr);
    const QRect visible = window->mdiArea()->viewport()->rect();
    EXPECT_TRUE(visible.contains(frame->geometry()))
        << frame->x() << "," << frame->y() << " " << frame->width() << "x" << frame->height() << " in "
        << visible.width() << "x" << visible.height();
    saveScreen(window.get(), QStringLiteral("RecordWindow_FamilyMembers_SmallScreen"));
}

// The warnings that Qt writes while they are caught, each with its text.
class CaughtWarnings {
public:
    // Qt's message handler is one plain function for the whole process and gets no object pointer.
    // The instance therefore registers itself in current(), and the handler that was active before
    // is kept for the destructor. One instance at a time is assumed, since a second would take
    // over the pointer.
    CaughtWarnings() : m_before(qInstallMessageHandler(&CaughtWarnings::catchOne)) { current() = this; }
    ~CaughtWarnings()
    {
        // The former handler goes back in before the pointer is cleared, so a message that arrives
        // between the two steps goes to the former handler and not to an object that is going
        // away.
        qInstallMessageHandler(m_before);
        current() = nullptr;
    }
    // A copy would put the former handler back a second time and clear the pointer while the
    // original is still catching.
    CaughtWarnings(const CaughtWarnings&) = delete;
    CaughtWarnings& operator=(const CaughtWarnings&) = delete;
    // Hands over the texts and leaves an empty list, so that warnings caught for one table are not
    // counted against the next.
    QStringList take() { return std::exchange(m_texts, {}); }

private:
    static CaughtWarnings*& current()
    {
        // Shared by all instances and returned by reference, so the constructor and the destructor
        // can assign through the call.
        static CaughtWarnings* caught = nullptr;
        return caught;
    }
    // Keeps warnings and anything more serious. They are not passed on to the former handler, so
    // while an instance lives they can be seen through take() alone.
    static void catchOne(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // What the offscreen platform says of the window manager's work it cannot do.
        if (type == QtDebugMsg || type == QtInfoMsg || text.startsWith(QStringLiteral("This plugin does not support")))
            return;
        // A message can come with no instance registered, since the constructor installs the
        // handler before it sets the pointer; such a message is dropped.
        if (current())
            current()->m_texts.append(text);
    }

    QtMessageHandler m_before;
    QStringList m_texts;
};

// Goes through the whole table list with one window open at a time. The catcher is created after
// the start, so what Qt says during start-up is not judged, and a warning is reported under the
// table whose window caused it.
TEST_P(RecordWindowsTest, EveryRecordWindowOpensAndClosesWithoutAWarning)
{
    ASSERT_TRUE(startShown());
    CaughtWarnings warnings;
    for (const TTableWindowRow& row : TTableWindows::rows()) {
        // Adds the table's name to a failure inside the loop, which would otherwise not tell which
        // of the windows was open.
        SCOPED_TRACE(row.name);
        QAction* item = window->action(QString::fromLatin1(row.menuItem));
        ASSERT_NE(item, nullptr);
        // The same action toggles its window: the first trigger opens it, the second one below
        // closes it. settle() follows both, so that warnings from delayed work and from
        // destructors fall into this table's share.
        item->trigger();
        settle();
        ASSERT_EQ(recordWindows().size(), 1);
        item->trigger();
        settle();
        EXPECT_TRUE(recordWindows().isEmpty());
        EXPECT_EQ(warnings.take(), QStringList());
    }
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

// Follows one menu item through open and closed, comparing its check mark with the window at both
// stages, then does the same for a second table.
TEST_P(RecordWindowsTest, ViewItemsOpenAndCloseTheirTablesWindows)
{
    ASSERT_TRUE(startShown());
    QAction* types = window->action(QStringLiteral("PaymentTypes1"));
    ASSERT_TRUE(types->isEnabled());
    EXPECT_FALSE(types->isChecked());

    types->trigger();
    ASSERT_EQ(recordWindows().size(), 1);
    TfrmDataEntryView* view = recordWindows().first();
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Payment Types"));
    EXPECT_EQ(view->objectName(), QStringLiteral("PaymentTypeListDataEntryView"));
    EXPECT_TRUE(types->isChecked());
    // The expected number of rows is read from the database and not written down here, so the test
    // keeps holding when the set of payment types changes.
    const int rows = db->value(QStringLiteral("SELECT COUNT(*) FROM PaymentTypeList")).toInt();
    EXPECT_EQ(view->list()->itemCount(), rows);
    saveScreen(window.get(), QStringLiteral("RecordWindow_PaymentTypeList"));

    // Chosen again, the item closes its window.
    types->trigger();
    // Closing leaves deletions and other events pending. They are worked off before the window
    // list and the item's check mark are read.
    settle();
    EXPECT_TRUE(recordWindows().isEmpty());
    EXPECT_FALSE(types->isChecked());

    // A second table, with the display typeface.
    QAction* policies = window->action(QStringLiteral("InsurancePolicies1"));
    policies->trigger();
    ASSERT_EQ(recordWindows().size(), 1);
    EXPECT_EQ(recordWindows().first()->windowTitle(), QStringLiteral("Policies"));
    EXPECT_TRUE(policies->isChecked());
    expectEditorsInsideTheirPages(recordWindows().first(), QStringLiteral("Policy"));
    saveScreen(window.get(), QStringLiteral("RecordWindow_Policy"));
    policies->trigger();
    settle();
    EXPECT_TRUE(recordWindows().isEmpty());
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

// Record links have the form data:name/identifier. The first link opens the window on record 2 and
// the second moves the same window to record 3; after that the schema copies handed to the main
// window are compared with the ones the controllers use.
TEST_P(RecordWindowsTest, LinksAndTheMainWindowsServicesUseTheSameWindowsAndCopies)
{
    ASSERT_TRUE(startShown());
    // A record link with a name that differs from the factory's reaches its window.
    window->navigationHandler(nullptr, QStringLiteral("data:RelationshipsToInsured/2"));
    ASSERT_EQ(recordWindows().size(), 1);
    TfrmDataEntryView* view = recordWindows().first();
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Relationships to Insured"));
    EXPECT_EQ(view->list()->getCurrentItemData(), 2);
    EXPECT_TRUE(window->action(QStringLiteral("RelationshipstoInsured1"))->isChecked());
    // The same link again brings the open window to the record.
    window->navigationHandler(nullptr, QStringLiteral("data:RelationshipsToInsured/3"));
    // A count of one shows that the link reused the open window. The view pointer fetched before
    // the second link is still the one asked for the current record.
    EXPECT_EQ(recordWindows().size(), 1);
    EXPECT_EQ(view->list()->getCurrentItemData(), 3);

    // The main window reads the shared copies.
    TSchema* people = TTableWindows::instance().sharedSchema(QStringLiteral("Person"));
    // Compares pointers, not contents: both sources have to hand out the same schema object. The
    // two calls write the table name in different case, so the lookup must not depend on it.
    EXPECT_EQ(people, TCustomControllerManager::instance().getSingletonSchemaByName(QStringLiteral("PERSON")));
    // Not each table has a shared copy; for this one the answer has to be a null pointer, which
    // callers must be ready for.
    EXPECT_EQ(TTableWindows::instance().sharedSchema(QStringLiteral("PersonPolicyMatrix")), nullptr);
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

// Loads one record in each of five windows and checks the list, the status bar, the detail list
// and the layout with real contents, since long values are what would push an editor or a list out
// of place.
TEST_P(RecordWindowsTest, RecordWindowsShowALoadedRecord)
{
    // The order matters where rows refer to one another: person 2 comes before the policy that
    // insures them, and both come before the bill and the explanation of benefits that name them.
    // The main records all have Identifier 2, so one link pattern ending in /2 reaches each of
    // them. The detail rows have their own numbers and point back to 2.
    const QStringList rows = {
        "INSERT INTO Person (Identifier, Description, LastName, FirstName, MI, City, State, PostalCode, HomePhone) "
        "VALUES (2, 'Doe, Jane', 'Doe', 'Jane', 'Q', 'Springfield', 'IL', '62701', '555-0100')",
        "INSERT INTO Policy (Identifier, Description, PrimaryInsuredID, Carrier, GroupNumber, GroupName, IDNumber, "
        "City, State, Telephone, LifetimeLimit, AnnualLimit) VALUES (2, 'Acme Health - PPO', 2, 'Acme Health', "
        "'G-100', 'Widget Works', 'XJ-4471', 'Hartford', 'CT', '800-555-0199', 1000000, 25000)",
        "INSERT INTO HealthcareProvider (Identifier, Description, CompanyName, Address1, City, State, PostalCode, "
        "DoctorLastName, DoctorFirstName, DoctorTelephone) VALUES (2, 'Dr. Smith', 'Springfield Family Practice', "
        "'12 Elm Street', 'Springfield', 'IL', '62702', 'Smith', 'Alan', '555-0123')",
        "INSERT INTO MedicalBill (Identifier, Description, InvoiceNumber, PersonID, PolicyID, TotalAmount, "
        "PatientAmount) VALUES (2, 'Dr. Smith - 1001', '1001', 2, 2, 200, 40)",
        "INSERT INTO MedicalBillDetails (Identifier, MedicalBillID, ServiceDescription, Cost) VALUES "
        "(1, 2, 'Office visit', 120)",
        "INSERT INTO MedicalBillDetails (Identifier, MedicalBillID, ServiceDescription, Cost) VALUES "
        "(2, 2, 'X-ray of the left arm, two views', 80)",
        "INSERT INTO ExplanationOfBenefits (Identifier, Description, ClaimNumber, PersonID, PolicyID, TotalBilled, "
        "TotalBenefitsApproved, TotalPatientResponsibility) VALUES (2, 'Claim C-77', 'C-77', 2, 2, 200, 160, 40)",
        "INSERT INTO ExplanationOfBenefitsDetails (Identifier, ExplanationOfBenefitsID, ServiceDescription, "
        "AmountBilled) VALUES (1, 2, 'Office visit', 120)",
    };
    // The rows go in before the start, so the windows find them when they first load.
    for (const QString& row : rows)
        ASSERT_TRUE(db->exec(row)) << row.toStdString();
    ASSERT_TRUE(startShown());
    for (const char* table : {"Person", "Policy", "HealthcareProvider", "MedicalBill", "ExplanationOfBenefits"}) {
        const QString name = QString::fromLatin1(table);
        window->navigationHandler(nullptr, QStringLiteral("data:") + name + QStringLiteral("/2"));
        QList<TfrmDataEntryView*> views = recordWindows();
        ASSERT_EQ(views.size(), 1) << table;
        TfrmDataEntryView* view = views.first();
        EXPECT_EQ(view->list()->getCurrentItemData(), 2) << table;
        EXPECT_EQ(view->statusBar()->getPanelText(spIdentifier), QStringLiteral("ID: 2")) << table;
        // The detail list starts at its left edge.
        if (view->detailsPanel()->isVisibleTo(view)) {
            // Rows are required first because an empty detail list has nothing to scroll, and the
            // check of the scroll bar would then pass without proving anything.
            EXPECT_GT(view->listDetails()->itemCount(), 0) << table;
            EXPECT_EQ(view->listDetails()->horizontalScrollBar()->value(), 0) << table;
        }
        expectEditorsInsideTheirPages(view, name);
        saveScreen(view, QStringLiteral("RecordWindow_Loaded_") + name);
        // One window at a time: the next round expects to find exactly one, and takes the first in
        // the list as its own.
        view->close();
        settle();
        EXPECT_TRUE(recordWindows().isEmpty()) << table;
    }
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

// File > Exit asks about unsaved edits only for a window whose record the user changed.
// Every record window of the View menu is opened from the menu on a new record and looked
// through with Tab, which changes nothing (no window says EDITED); then one field of one
// window gets a text.
TEST_P(RecordWindowsTest, ExitAsksOnlyAboutTheRecordThatWasEdited)
{
    ASSERT_TRUE(startShown());
    window->activateWindow();
    // Key events and focus depend on the main window being active. Activation is asked for and
    // arrives later, so the test waits for it before it uses the keyboard.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Assertions in a lambda leave the lambda and not the test. Each call is therefore followed by
    // a HasFatalFailure() check, which stops the test before it exits a half-opened set of
    // windows.
    auto openEveryWindow = [&] {
        int opened = 0;
        for (const maincommands::TMenuRow& row : maincommands::menuRows()) {
            // The menu table also holds entries that open no table; the flag bit picks out the
            // ones that do.
            if (!(row.flags & maincommands::rfTableItem))
                continue;
            QAction* item = window->action(QString::fromLatin1(row.name));
            ASSERT_NE(item, nullptr) << row.name;
            item->trigger();
            settle();
            ASSERT_TRUE(item->isChecked()) << row.name;
            ++opened;
            // The user moves through the window's first fields without typing.
            QWidget* focus = QApplication::focusWidget();
            // Opening a window has to move the keyboard into it. The next check makes sure that
            // the focused widget belongs to the new frame and not to one opened earlier, since the
            // Tabs would otherwise go through the wrong window.
            ASSERT_NE(focus, nullptr) << row.name;
            ASSERT_TRUE(window->mdiArea()->activeSubWindow()->isAncestorOf(focus)) << row.name;
            // The focused widget is asked for again before each key, because the Tab before it has
            // moved the focus on.
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // The values loaded into the new record are no change of the person's.
            auto* shown = qobject_cast<TfrmDataEntryView*>(window->mdiArea()->activeSubWindow()->widget());
            ASSERT_NE(shown, nullptr) << row.name;
            EXPECT_EQ(shown->statusBar()->getPanelText(spEdited), QString()) << row.name;
        }
        // The windows stay open, so after the loop there must be as many as there were items
        // triggered. File > Exit then has to deal with the full set at once.
        ASSERT_EQ(recordWindows().size(), opened);
    };

    openEveryWindow();
    if (HasFatalFailure())
        return;
    window->action(QStringLiteral("Exit1"))->trigger();
    settle();
    // One failure per request, with its text, tells more than a wrong count would: it shows what
    // the program asked although nothing had been edited.
    for (const TMessageRequest& request : messageBox().requests())
        ADD_FAILURE() << "asked: " << request.text.toStdString();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(recordWindows().isEmpty());
    // The provider window stood on a new record during the exit. A count of zero shows that
    // leaving it untouched did not store an empty row.
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM HealthcareProvider")).toInt(), 0);

    // Again, and now a company name is typed into the new provider.
    window.reset();
    // Works off what the destroyed main window left behind before a second one is started in the
    // same process.
    settle();
    ASSERT_TRUE(startShown());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    openEveryWindow();
    if (HasFatalFailure())
        return;
    TfrmDataEntryView* providers = nullptr;
    for (TfrmDataEntryView* view : recordWindows())
        if (view->objectName() == QStringLiteral("HealthcareProviderDataEntryView"))
            providers = view;
    ASSERT_NE(providers, nullptr);
    // Later windows were opened on top of this one. Its frame is brought to the front so that the
    // click and the keys below reach it.
    window->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(providers->parentWidget()));
    // The editor is found by its object name. That it is the company name's editor is confirmed by
    // the last query, which reads the typed text back from that column.
    auto* company = providers->findChild<QLineEdit*>(QStringLiteral("txtField6"));
    ASSERT_NE(company, nullptr);
    QTest::mouseClick(company, Qt::LeftButton, {}, QPoint(5, company->height() / 2));
    ASSERT_TRUE(company->hasFocus());
    QTest::keyClicks(company, QStringLiteral("Springfield Family Practice"));
    QTest::keyClick(company, Qt::Key_Tab);
    // Queued before the exit is triggered, because the question is asked and answered inside
    // trigger().
    messageBox().answer(mrYes);
    window->action(QStringLiteral("Exit1"))->trigger();
    settle();
    // Exactly one question although a whole set of windows is open: the windows that were merely
    // looked through must not add their own.
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().first().text, QStringLiteral("You have unsaved edits. Save them first?"));
    EXPECT_FALSE(window->isVisible());
    // The table was empty before, so one row means that the typed record was stored once.
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM HealthcareProvider")).toInt(), 1);
    EXPECT_EQ(db->value(QStringLiteral("SELECT CompanyName FROM HealthcareProvider")).toString(),
              QStringLiteral("Springfield Family Practice"));
}

// --- What a person changes in a record window is kept, whichever way it was changed ---

// Two records in each of four windows: Cases, Benefit Period Details, Payments and Family
// Members, every field the tests change holding a value.
class RecordWindowEditsTest : public RecordWindowsTest {
protected:
    // Inserts records 2 and 3 in each table the tests use, so that Next on record 2 has a record
    // to move to, and then starts the main window on them.
    void SetUp() override
    {
        RecordWindowsTest::SetUp();
        if (HasFatalFailure())
            return;
        // PostgreSQL takes no bare 0 or 1 for a boolean column in an INSERT, so the flags are
        // written as false and true there and as numbers on SQLite.
        const bool pg = isPostgres(GetParam());
        const QString no = pg ? QStringLiteral("false") : QStringLiteral("0");
        const QString yes = pg ? QStringLiteral("true") : QStringLiteral("1");
        for (int id : {2, 3}) {
            // The texts are filled in two steps. Where a flag is needed, arg("%1", no) replaces %1
            // by itself and %2 by the flag in a single pass, which leaves %1 open for the
            // identifier. The loop below fills that in: for id 3, 'Broken arm %1' becomes 'Broken
            // arm 3'. The person stands first because both cases belong to person 2.
            const QStringList rows = {
                QStringLiteral("INSERT INTO Person (Identifier, Description, LastName, FirstName, Birthdate) "
                               "VALUES (%1, 'Doe, Jane %1', 'Doe', 'Jane %1', '1975-03-15 00:00:00')"),
                QStringLiteral("INSERT INTO Cases (Identifier, Description, PersonID, StartDate, IsOpen, "
                               "BriefDescription, Remarks) VALUES (%1, 'Broken arm %1', 2, '2024-01-05 00:00:00', "
                               "%2, 'Fall from a ladder', 'Cast for six weeks')")
                    .arg(QStringLiteral("%1"), no),
                // Benefit class 1: General Medical Care.
                QStringLiteral("INSERT INTO BenefitsPeriodDetails (Identifier, BenefitClassID, Deductible, CopayRate, "
                               "SeparateDeductible, CarryoverDeductiblePeriod) VALUES (%1, 1, 250, 20, %2, 3)")
                    .arg(QStringLiteral("%1"), yes),
                QStringLiteral("INSERT INTO Payment (Identifier, Description, DatePaid, Amount) VALUES "
                               "(%1, 'Check %1', '2024-02-10 00:00:00', 80)"),
                QStringLiteral("INSERT INTO MedicalBill (Identifier, Description, InvoiceNumber, ServiceDate, "
                               "TotalAmount, PatientAmount) VALUES (%1, 'Bill %1', 'INV-%1', '2024-01-05 00:00:00', "
                               "150, 30)"),
                QStringLiteral("INSERT INTO BenefitsPeriod (Identifier, Description, StartDate, IsCurrent, "
                               "DefaultDeductible, DefaultCarryoverPeriod) VALUES (%1, 'Plan year %1', "
                               "'2024-01-01 00:00:00', %2, 500, 3)")
                    .arg(QStringLiteral("%1"), no),
            };
            // arg(id) replaces each %1 in the text, so the identifier and the numbered
            // descriptions are filled by the one call.
            for (const QString& row : rows)
                ASSERT_TRUE(db->exec(row.arg(id))) << row.toStdString();
        }
        ASSERT_TRUE(startShown());
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override
    {
        // The default locale and the override apply to the whole process, so they are put back
        // before the base class closes the windows and before another test formats a date or an
        // amount.
        QLocale::setDefault(m_locale);
        TSystemLocale::setOverride(std::nullopt);
        RecordWindowsTest::TearDown();
    }

    // The user's locale, as the program finds it.
    void useLocale(const char* name)
    {
        // Both settings are changed together because both are read: amountText() takes its decimal
        // sign from TSystemLocale, while the currency case formats through a default QLocale.
        // Windows that are already open may still show text in the former locale, so the locale is
        // set before a window is opened.
        const QLocale locale(QString::fromLatin1(name));
        QLocale::setDefault(locale);
        TSystemLocale::setOverride(TSystemLocale::fromLocale(locale));
    }

    // The window of a table, opened on a record through a record link.
    TfrmDataEntryView* openOn(const QString& table, int id)
    {
        // The main window has the keyboard again (a calculator or a notepad had it).
        window->activateWindow();
        // Expected and not asserted, since a fatal assertion cannot be used in a function that
        // returns a value. For the same reason failures below are added by hand and reported as a
        // null pointer, which the callers check.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The table BenefitsPeriodDetails has the window BenefitPeriodDetails.
        const QString name =
            table == QStringLiteral("BenefitsPeriodDetails") ? QStringLiteral("BenefitPeriodDetails") : table;
        // An exception thrown while the window opens is turned into a failure with its trace, so
        // that the test ends at the caller's check with the cause in its output.
        try {
            window->navigationHandler(nullptr, QStringLiteral("data:%1/%2").arg(name).arg(id));
        } catch (const TVantrellException& e) {
            ADD_FAILURE() << e.getTrace().toStdString();
            return nullptr;
        }
        // The view is found by its object name, built from the table's name and not the link's:
        // BenefitsPeriodDetails is linked as BenefitPeriodDetails, but its view is
        // BenefitsPeriodDetailsDataEntryView.
        for (TfrmDataEntryView* view : recordWindows())
            if (view->objectName() == table + QStringLiteral("DataEntryView")) {
                window->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view->parentWidget()));
                EXPECT_EQ(view->list()->getCurrentItemData(), id);
                return view;
            }
        ADD_FAILURE() << "no window of " << table.toStdString();
        return nullptr;
    }
    void closeAll()
    {
        // Closing a window with unsaved edits asks, so a caller that leaves one dirty must have
        // queued an answer before it calls this.
        for (TfrmDataEntryView* view : recordWindows())
            view->close();
        settle();
    }

    // Column names in the order of the schema's fields. The tests use a field constant such as
    // fStartDate both as a position in this list and as a field number of the view. A table
    // without a shared schema gives an empty list.
    QStringList columns(const QString& table) const
    {
        QStringList names;
        TSchema* schema = TTableWindows::instance().sharedSchema(table);
        for (int i = 0; schema && i < schema->getFieldCount(); ++i)
            names << schema->getFieldName(i);
        return names;
    }
    // Reads straight from the database and not from the schema copy the window works on, so an
    // edit that reached memory but was not written cannot pass as stored. Table and column are set
    // into the SQL as names, so they must come from the test itself.
    QVariant stored(const QString& table, const QString& column, int id)
    {
        return db->value(QStringLiteral("SELECT %1 FROM %2 WHERE Identifier = %3").arg(column, table).arg(id));
    }
    // Every column of a row (an empty text and no value alike).
    QVariantList row(const QString& table, int id)
    {
        // Takes a snapshot for comparison before and after an edit. No value and an empty text
        // both become an invalid QVariant, so a save that writes one for the other does not count
        // as a change. Positions match columns().
        QVariantList values;
        for (const QString& column : columns(table)) {
            const QVariant value = stored(table, column, id);
            values << (value.isNull() || value.toString().isEmpty() ? QVariant() : value);
        }
        return values;
    }

private:
    // A default-constructed QLocale copies the default in force when the fixture is created,
    // before useLocale() has run. TearDown puts this one back.
    const QLocale m_locale;
};

namespace edits {

// A value as the window shows it and the database holds it: a text, a day, an amount, or
// a whole number (a code list's Identifier, 1 or 0 of a check box).
bool sameValue(const QVariant& stored, const QVariant& expected)
{
    // The type of the expected value chooses the comparison, so a test has to pass a QDate, a
    // double or an int where it means one; anything else is compared as text.
    switch (expected.typeId()) {
    case QMetaType::QDate: {
        // The database may hand a day back as a date and time or as text. From the text the first
        // ten characters are taken: "1975-03-15 00:00:00" gives 1975-03-15, and the time of day is
        // left out.
        const QDate day = stored.typeId() == QMetaType::QDateTime
            ? stored.toDateTime().date()
            : QDate::fromString(stored.toString().left(10), Qt::ISODate);
        return day == expected.toDate();
    }
    // Compared in whole cents, so that binary fractions do not matter: 12.75 becomes 1275 on both
    // sides.
    case QMetaType::Double: return qRound64(stored.toDouble() * 100) == qRound64(expected.toDouble() * 100);
    // A null converts to 0 as well, so it is ruled out first; otherwise a cleared check box and a
    // field with no value would look the same.
    case QMetaType::Int: return !stored.isNull() && stored.toInt() == expected.toInt();
    default: return stored.toString() == expected.toString();
    }
}

// What the field shows, read as the kind of value `like` is.
QVariant shown(TDisplayField* field, const QVariant& like)
{
    // The special editors are tried first, because the cast to QLineEdit further down applies to
    // the one-line fields and its result is used without a check. A check box is read as 1 or 0
    // and a lookup as its entry's identifier, the form in which the database holds them.
    if (field->checkBox())
        return int(field->checkBox()->isChecked());
    if (field->comboBox())
        return field->comboBox()->getCurrentItemData();
    if (field->memo())
        return field->memo()->toPlainText();
    const QString text = qobject_cast<QLineEdit*>(field->editor())->text();
    switch (like.typeId()) {
    case QMetaType::QDate: return dateOfSerial(TDate::valueOf(text));
    case QMetaType::Double: return TRealEdit::readValue(text);
    case QMetaType::Int: return text.toInt();
    default: return text;
    }
}

// Writes a day the way the date field itself does on leaving it. Text typed by a test thus has the
// current locale's order and separators.
QString dayText(const QDate& day)
{
    return TDateTimeEdit::exitText(toDateTimeSerial(day));
}
// Takes the amount with a point and puts in the current decimal sign: "1234.56" stays as it is
// under en_US and becomes "1234,56" under de_DE.
QString amountText(const QString& cPoint)
{
    QString text = cPoint;
    return text.replace(QLatin1Char('.'), TSystemLocale::current().decimalSeparator);
}

// The ways a person changes a field.
using Way = std::function<void(TDisplayField*)>;

// Keys typed as a person types them, also characters that no key of the test library's
// table stands for ("£", "€", a no-break space).
void typeKeys(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // Plain ASCII goes through keyClick(), which looks the key up by its character. Anything
        // above is sent as an unknown key that carries the character as its text.
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void clickInto(QWidget* editor)
{
    // The press lands 4 pixels from the left edge at half height. It gives the editor the
    // keyboard, so the key events that follow are handled as they are for a person who clicked
    // into the text.
    QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(4, editor->height() / 2));
}
// Takes a function and not a text, because the table of changes is built once, before the locale
// loop. The text is made when the way is run, in the locale then in force. Ctrl+A selects the old
// contents so that typing replaces them, and Tab leaves the field.
Way typed(const std::function<QString()>& text)
{
    return [text](TDisplayField* f) {
        clickInto(f->editor());
        QTest::keyClick(f->editor(), Qt::Key_A, Qt::ControlModifier);
        typeKeys(f->editor(), text());
        QTest::keyClick(f->editor(), Qt::Key_Tab);
    };
}
// Typed into the field, which keeps the keyboard (the window's buttons take none).
Way typedStaying(const QString& text)
{
    // No Tab at the end: the field still has the focus when the record is left, so its text has
    // not gone through what the field does on losing the keyboard.
    return [text](TDisplayField* f) {
        clickInto(f->editor());
        QTest::keyClick(f->editor(), Qt::Key_A, Qt::ControlModifier);
        typeKeys(f->editor(), text);
    };
}
Way clearedByKeys()
{
    return [](TDisplayField* f) {
        clickInto(f->editor());
        QTest::keyClick(f->editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f->editor(), Qt::Key_Delete);
        QTest::keyClick(f->editor(), Qt::Key_Tab);
    };
}
Way pastedByKey(const std::function<QString()>& text)
{
    // Sets the application's clipboard and pastes with Ctrl+V over the selected contents. As with
    // typed(), the text is made at the time of the run.
    return [text](TDisplayField* f) {
        QGuiApplication::clipboard()->setText(text());
        clickInto(f->editor());
        QTest::keyClick(f->editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f->editor(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(f->editor(), Qt::Key_Tab);
    };
}
Way pickedDay(int day)
{
    // An assertion in one of these lambdas ends the lambda alone. Tests that run them therefore
    // look at HasFatalFailure() or at the results that follow.
    return [day](TDisplayField* f) {
        TDateTimeEdit* edit = f->dateEdit();
        QTest::mouseClick(edit->calendarButton(), Qt::LeftButton);
        ASSERT_TRUE(edit->isCalendarVisible());
        // Presses the first button that bears the day's number. If none does, nothing is pressed,
        // the calendar stays open, and the check after the loop reports it.
        for (int j = 0; j < TDateTimeEdit::dayButtonCount; ++j)
            if (edit->dayButton(j)->text() == QString::number(day)) {
                QTest::mouseClick(edit->dayButton(j), Qt::LeftButton);
                break;
            }
        EXPECT_FALSE(edit->isCalendarVisible());
    };
}
// The calendar opened by its button or from the keyboard (F4), the day moved to with the
// calendar's keys and picked with `pick`.
Way dayByKeys(bool openedByKey, const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>& keys, Qt::Key pick)
{
    return [openedByKey, keys, pick](TDisplayField* f) {
        TDateTimeEdit* edit = f->dateEdit();
        // From the keyboard the field needs the focus before F4 can reach it; the button opens the
        // calendar without that step.
        if (openedByKey) {
            edit->setFocus(Qt::TabFocusReason);
            QTest::keyClick(edit, Qt::Key_F4);
        } else {
            QTest::mouseClick(edit->calendarButton(), Qt::LeftButton);
        }
        ASSERT_TRUE(edit->isCalendarVisible());
        // The keys go where a person's go: to the open pop-up.
        ASSERT_EQ(QApplication::activePopupWidget(), edit->calendar());
        for (const auto& [key, modifiers] : keys)
            QTest::keyClick(QApplication::activePopupWidget(), key, modifiers);
        QTest::keyClick(QApplication::activePopupWidget(), pick);
        EXPECT_FALSE(edit->isCalendarVisible());
    };
}
Way thenTab(const Way& way)
{
    // Runs another way and then presses Tab in whichever widget has the focus afterwards, which
    // also requires that closing a pop-up gave the keyboard back to something.
    return [way](TDisplayField* f) {
        way(f);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
}
// The calculator below the field: the keys typed, then Paste To.
Way calculated(const QString& keys)
{
    return [keys](TDisplayField* f) {
        bool ran = false;
        // Queued before the button is pressed, because the click is expected not to return until
        // the calculator has closed; the timer fires while it is open. The check of `ran` directly
        // after the click depends on this order, and so does capturing `ran` by reference.
        QTimer::singleShot(0, f->realEdit(), [&ran, keys] {
            TfrmCalculator* calc = TfrmCalculator::pasteCalculator();
            ASSERT_NE(calc, nullptr);
            ran = true;
            QTest::keyClicks(calc, keys);
            QTest::mouseClick(calc->key(QStringLiteral("cmdPasteTo")), Qt::LeftButton);
            // Should Paste To leave the calculator open, it is closed here so that the press on
            // the field's button can come back.
            if (TfrmCalculator::pasteCalculator())
                TfrmCalculator::pasteCalculator()->close();
        });
        QTest::mouseClick(f->realEdit()->button(), Qt::LeftButton);
        EXPECT_TRUE(ran);
    };
}
// The memo's notepad: `act` on its text, then OK (or Cancel).
Way inNotepad(const std::function<void(QPlainTextEdit*)>& act, bool ok = true)
{
    return [act, ok](TDisplayField* f) {
        bool ran = false;
        // The memo announces its notepad by a signal. The work is put off once more with a zero
        // timer, so that it runs after the signal has been handled and the notepad can take the
        // click on its button.
        const QMetaObject::Connection c =
            QObject::connect(f->memo(), &TLiteMemo::notepadOpened, f->memo(), [&](TfrmNotepad* notepad) {
                QTimer::singleShot(0, notepad, [&, notepad] {
                    ran = true;
                    act(notepad->memo());
                    QTest::mouseClick(ok ? notepad->okButton() : notepad->cancelButton(), Qt::LeftButton);
                });
            });
        QTest::mouseClick(f->memo()->button(), Qt::LeftButton);
        // The connected lambda refers to local variables, so it must not outlive this call; a
        // notepad opened later would otherwise write to a variable that is gone.
        QObject::disconnect(c);
        EXPECT_TRUE(ran);
    };
}
// The entry of the field's list with this text, chosen with the mouse.
Way chosenWithMouse(const QString& entry)
{
    return [entry](TDisplayField* f) {
        TGridComboBox* box = f->comboBox();
        QTest::mouseClick(box->getButton(0), Qt::LeftButton);
        ASSERT_TRUE(box->isListVisible());
        TGridListBox* list = box->list();
        // The row is found by its text. An unknown entry gives -1 and with it an invalid index,
        // which the next check catches.
        const QModelIndex index = list->model()->index(int(box->itemTexts().indexOf(entry)), 0);
        ASSERT_TRUE(index.isValid());
        // An entry further down has to be scrolled into view first, since the click goes to the
        // place where the list draws it.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        EXPECT_FALSE(box->isListVisible());
    };
}
// A letter typed in the field opens its list on the first entry from that letter on;
// Enter takes it.
Way chosenWithKeys(const QString& letter)
{
    // Enter goes to the list and not to the field, because the list is open by then. Which entry
    // it takes depends on the code list: in the table of changes "S" is expected to lead to
    // identifier 3.
    return [letter](TDisplayField* f) {
        TGridComboBox* box = f->comboBox();
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, letter);
        ASSERT_TRUE(box->isListVisible());
        QTest::keyClick(box->list(), Qt::Key_Return);
    };
}
Way clearButton()
{
    return [](TDisplayField* f) { QTest::mouseClick(f->comboBox()->getButton(2), Qt::LeftButton); };
}
Way clicked()
{
    return [](TDisplayField* f) { QTest::mouseClick(f->checkBox(), Qt::LeftButton, {}, QPoint(6, 8)); };
}
Way spaceBar()
{
    return [](TDisplayField* f) {
        f->checkBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f->checkBox(), Qt::Key_Space);
    };
}

// One row of the table of changes: where the field is, how it is changed and what must come of it.
// The table stands for a window and a database table alike.
struct Change {
    const char* name;
    const char* table;
    // Serves both as the field's number in the view and as its position in columns(), so one
    // constant names the editor and the column.
    int field;
    Way way;
    // The value the field then shows and the record is to hold.
    std::function<QVariant()> expected;
    // Typed or picked days and amounts are tried in each locale.
    bool inEachLocale = false;
};

// The ways a person leaves a record window with unsaved edits: the next record, closing
// the window, File > Exit.
enum Leave { NextRecord, CloseWindow, Exit };
void leave(TfrmMain& main, TfrmDataEntryView* view, Leave how)
{
    // Closing acts on the frame around the view, as a press on its close button does, and Exit
    // goes through the main window's action. A question raised on the way is answered from the
    // queue before the call returns.
    switch (how) {
    case NextRecord: QTest::mouseClick(view->button(B::Next), Qt::LeftButton); break;
    case CloseWindow: view->parentWidget()->close(); break;
    case Exit: main.action(QStringLiteral("Exit1"))->trigger(); break;
    }
}

}  // namespace edits

// Each kind of field changed in each way it offers: the status bar says EDITED, moving to
// the next record asks, and Yes stores exactly the value the field showed and nothing
// else; days and amounts under en_US, en_GB and de_DE.
TEST_P(RecordWindowEditsTest, EveryWayOfChangingAFieldIsAskedAboutAndStored)
{
    using namespace edits;
    using C = TCasesSchema;
    using D = TBenefitsPeriodDetailsSchema;
    // These four make functions that return the expected value, and its type selects the
    // comparison in sameValue(). An empty text has a second meaning: it says that the field and
    // the column are to be empty.
    auto text = [](const char* value) { return [value] { return QVariant(QString::fromUtf8(value)); }; };
    auto day = [](int y, int m, int d) { return [y, m, d] { return QVariant(QDate(y, m, d)); }; };
    auto amount = [](double value) { return [value] { return QVariant(value); }; };
    auto number = [](int value) { return [value] { return QVariant(value); }; };
    // The calendar cases can be followed by hand. From 5 January 2024, Left gives the 4th and two
    // Downs the 11th and the 18th. From 15 March 1975, Page Up gives 15 February, and three Downs
    // give the 22nd, 1 March and 8 March, since that February has 28 days. In the pasted text with
    // line breaks, the carriage return and the line feed become one blank each, hence two blanks
    // before "again".
    const std::vector<Change> changes = {
        {"text, keys", "Cases", C::fDescription, typed([] { return QStringLiteral("Broken arm 2, left"); }),
         text("Broken arm 2, left")},
        {"text, pasted by key", "Cases", C::fBriefDescription,
         pastedByKey([] { return QStringLiteral("Fell at home"); }), text("Fell at home")},
        // The one-line field shows tabs and line breaks as blanks: so it holds them.
        {"text, pasted with a tab and line breaks", "Cases", C::fBriefDescription,
         pastedByKey([] { return QStringLiteral("Fell\tat\nhome\r\nagain"); }), text("Fell at home  again")},
        {"memo, pasted from the Edit menu", "Cases", C::fRemarks,
         [this](TDisplayField* f) {
             // The paste goes through the main window's Edit menu, so the action has to find the
             // memo that has the focus. Selecting the contents first makes the paste replace them.
             QGuiApplication::clipboard()->setText(QStringLiteral("Cast removed"));
             clickInto(f->memo());
             f->memo()->selectAll();
             window->action(QStringLiteral("Paste1"))->trigger();
         },
         text("Cast removed")},
        {"memo, keys", "Cases", C::fRemarks,
         [](TDisplayField* f) {
             // Ctrl+End puts the cursor behind the stored text, so the typing adds to it and the
             // expected value starts with the old contents.
             clickInto(f->memo());
             QTest::keyClick(f->memo(), Qt::Key_End, Qt::ControlModifier);
             QTest::keyClicks(f->memo(), QStringLiteral(", then physiotherapy"));
             QTest::keyClick(f->memo(), Qt::Key_Tab);
         },
         text("Cast for six weeks, then physiotherapy")},
        {"memo, notepad", "Cases", C::fRemarks,
         inNotepad([](QPlainTextEdit* memo) { memo->appendPlainText(QStringLiteral("Checked 03/02")); }),
         text("Cast for six weeks\nChecked 03/02")},
        {"date, keys", "Cases", C::fStartDate, typed([] { return dayText(QDate(2024, 2, 29)); }), day(2024, 2, 29),
         true},
        {"date, calendar", "Cases", C::fStartDate, pickedDay(20), day(2024, 1, 20), true},
        {"date, calendar then Tab", "Person", TPersonSchema::fBirthdate, thenTab(pickedDay(9)), day(1975, 3, 9), true},
        {"date, calendar's arrow keys and Return", "Cases", C::fStartDate,
         dayByKeys(false, {{Qt::Key_Left, {}}, {Qt::Key_Down, {}}, {Qt::Key_Down, {}}}, Qt::Key_Return),
         day(2024, 1, 18), true},
        {"date, calendar opened by F4, Page Up, arrows into the next month and Enter", "Person",
         TPersonSchema::fBirthdate,
         dayByKeys(true, {{Qt::Key_PageUp, {}}, {Qt::Key_Down, {}}, {Qt::Key_Down, {}}, {Qt::Key_Down, {}}},
                   Qt::Key_Enter),
         day(1975, 3, 8), true},
        {"date, cleared by keys", "Cases", C::fStartDate, clearedByKeys(), text("")},
        {"check box, mouse", "Cases", C::fIsOpen, clicked(), number(1)},
        {"check box, key", "BenefitsPeriodDetails", D::fSeparateDeductible, spaceBar(), number(0)},
        {"lookup, mouse", "BenefitsPeriodDetails", D::fBenefitClassID, chosenWithMouse(QStringLiteral("Urgent Care")),
         number(7)},
        {"lookup, keys", "BenefitsPeriodDetails", D::fBenefitClassID, chosenWithKeys(QStringLiteral("S")), number(3)},
        {"lookup, clear button", "BenefitsPeriodDetails", D::fBenefitClassID, clearButton(), text("")},
        {"money, keys", "Payment", TPaymentSchema::fAmount, typed([] { return amountText(QStringLiteral("1234.56")); }),
         amount(1234.56), true},
        {"money, keys, the locale's own currency form", "Payment", TPaymentSchema::fAmount,
         typed([] { return QLocale().toCurrencyString(1234.56); }), amount(1234.56), true},
        {"money, keys, with a dollar sign and grouping", "Payment", TPaymentSchema::fAmount,
         typed([] { return QStringLiteral("$1,234.56"); }), amount(1234.56), true},
        {"money, keys, ten digits and cents", "Payment", TPaymentSchema::fAmount,
         typed([] { return amountText(QStringLiteral("1234567890.12")); }), amount(1234567890.12), true},
        {"money, keys, the largest amount", "BenefitsPeriodDetails", D::fDeductible,
         typed([] { return amountText(QStringLiteral("9999999999999.99")); }), amount(9999999999999.99), true},
        {"money, calculator", "Payment", TPaymentSchema::fAmount, calculated(QStringLiteral("12.5+0.25=")),
         amount(12.75), true},
        {"money, pasted by key", "BenefitsPeriodDetails", D::fDeductible,
         pastedByKey([] { return amountText(QStringLiteral("2500.5")); }), amount(2500.5), true},
        {"number, calculator", "BenefitsPeriodDetails", D::fCopayRate, calculated(QStringLiteral("17.5")), amount(17.5),
         true},
        {"whole number, keys", "BenefitsPeriodDetails", D::fCarryoverDeductiblePeriod,
         typed([] { return QStringLiteral("12"); }), number(12)},
    };
    // The open windows are closed after the locale has changed, so that they are opened again with
    // days and amounts in the new form. The amount with a dollar sign and a grouping comma is
    // expected to mean 1234.56 under de_DE as well.
    for (const char* locale : {"en_US", "en_GB", "de_DE"}) {
        useLocale(locale);
        closeAll();
        for (const Change& change : changes) {
            // Changes that do not depend on the locale run once, under en_US. The comparison goes
            // through string_view because two char pointers would be compared by address.
            if (!change.inEachLocale && std::string_view(locale) != "en_US")
                continue;
            SCOPED_TRACE(testing::Message() << change.name << ", " << locale);
            const QString table = QString::fromLatin1(change.table);
            TfrmDataEntryView* view = openOn(table, 2);
            ASSERT_NE(view, nullptr);
            // Taken from the database before the edit; it serves to find unintended changes and to
            // put the record back.
            const QVariantList before = row(table, 2);
            TDisplayField* field = view->fields().getField(change.field);
            messageBox().reset();
            change.way(field);
            ASSERT_FALSE(HasFatalFailure());
            settle();
            const QVariant expected = change.expected();
            const bool emptied = expected.typeId() == QMetaType::QString && expected.toString().isEmpty();
            if (emptied) {
                EXPECT_TRUE(field->asString().isEmpty()) << field->asString().toStdString();
            } else {
                EXPECT_TRUE(sameValue(shown(field, expected), expected)) << field->asString().toStdString();
            }
            EXPECT_EQ(view->statusBar()->getPanelText(spEdited), QStringLiteral("EDITED"));
            EXPECT_TRUE(messageBox().requests().isEmpty()) << "nothing asked yet";

            // Queued just now, after the check that nothing has been asked yet. A question raised
            // by the edit itself would otherwise have been answered unnoticed.
            messageBox().answer(mrYes);
            QTest::mouseClick(view->button(B::Next), Qt::LeftButton);
            settle();
            // Without exactly one question the checks below would read a request that is not
            // there, so the failure is noted and the loop goes on with the next change.
            if (messageBox().requests().size() != 1) {
                ADD_FAILURE() << "asked " << messageBox().requests().size() << " times";
                closeAll();
                continue;
            }
            EXPECT_EQ(messageBox().requests().first().text, QStringLiteral("You have unsaved edits. Save them first?"));
            // Identifier 3 in the list shows that answering Yes did not stop the move: the record
            // was stored and Next was still carried out.
            EXPECT_EQ(view->list()->getCurrentItemData(), 3) << "the next record is shown";
            const QString column = columns(table).at(change.field);
            const QVariant now = stored(table, column, 2);
            if (emptied) {
                EXPECT_TRUE(now.isNull() || now.toString().isEmpty()) << now.toString().toStdString();
            } else {
                EXPECT_TRUE(sameValue(now, expected))
                    << column.toStdString() << " holds " << now.toString().toStdString();
            }
            // Nothing else of the record changed.
            const QVariantList after = row(table, 2);
            // The edited column has been checked on its own. The others must be as before, which
            // catches a save that rewrites a date, an amount or a flag in another form while
            // storing the one that was edited.
            for (int i = 0; i < after.size(); ++i) {
                if (i != change.field) {
                    EXPECT_EQ(after.at(i), before.at(i)) << columns(table).at(i).toStdString();
                }
            }
            closeAll();
            // The record as it was, for the next change.
            const QVariant was = before.at(change.field);
            // No value is written as a bare NULL, since in quotes it would be a text. row()
            // reports an empty text as no value too, so such a column comes back as NULL.
            ASSERT_TRUE(
                db->exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE Identifier = 2")
                             .arg(table, column,
                                  was.isNull() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(was.toString()))));
        }
    }
}

// A day picked from the calendar, the way the issue was found: moving to the next record,
// closing the window and File > Exit each ask, and Yes stores the day.
TEST_P(RecordWindowEditsTest, EveryWayOfLeavingAsksAboutAPickedDay)
{
    using namespace edits;
    // The days differ because the stored day is not put back between the rounds: the birthdate
    // goes from 15 March 1975 to the 20th, the 21st and the 22nd, and each pick is a real change.
    const struct {
        const char* name;
        Leave leave;
        int day;
    } leavings[] = {{"next record", NextRecord, 20}, {"close", CloseWindow, 21}, {"File > Exit", Exit, 22}};
    for (const auto& leaving : leavings) {
        SCOPED_TRACE(leaving.name);
        // File > Exit ends with the main window dropped, so a round that follows one has to start
        // a new one.
        if (!window) {
            ASSERT_TRUE(startShown());
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
        TfrmDataEntryView* view = openOn(QStringLiteral("Person"), 2);
        ASSERT_NE(view, nullptr);
        messageBox().reset();
        pickedDay(leaving.day)(view->fields().getField(TPersonSchema::fBirthdate));
        settle();
        messageBox().answer(mrYes);
        leave(*window, view, leaving.leave);
        settle();
        ASSERT_EQ(messageBox().requests().size(), 1);
        EXPECT_EQ(messageBox().requests().first().text, QStringLiteral("You have unsaved edits. Save them first?"));
        EXPECT_TRUE(
            sameValue(stored(QStringLiteral("Person"), QStringLiteral("Birthdate"), 2), QDate(1975, 3, leaving.day)));
        // After Exit the main window is hidden but still exists. It is destroyed here, and
        // TearDown copes with the null pointer.
        if (leaving.leave == Exit) {
            EXPECT_FALSE(window->isVisible());
            window.reset();
            settle();
        } else {
            // Next leaves the window open on the following record, while closing leaves none.
            EXPECT_EQ(recordWindows().size(), leaving.leave == NextRecord ? 1 : 0);
            closeAll();
        }
    }
}

// A money field holding a text that is no amount (or an amount too large to keep to the
// cent), or a date field holding no day of the calendar: Next, closing the window and
// File > Exit each ask, and Yes is refused with the program's message for it. Nothing of
// the record changes, the window stays on the record with the text as it was typed, and
// the program goes on.
TEST_P(RecordWindowEditsTest, AFieldHoldingNoValueOfItsKindIsRefusedWithItsText)
{
    using namespace edits;
    // Where `message` is null, the test checks that the refusal quotes the typed text and ends
    // with the usual sentence; the full wording is compared in one row for each kind of refusal
    // and window. The amount that is too large has 14 digits before the point, one more than the
    // largest amount kept. "12.3.4" and "12,50.1" mix separators so that they are no amount in the
    // row's locale.
    const struct {
        const char* table;
        int field;
        const char* text;
        bool pasted;
        Leave leave;
        const char* locale;
        const char* message;
    } cases[] = {
        {"Payment", TPaymentSchema::fAmount, "abc", false, NextRecord, "en_US",
         "The amount \"abc\" of Amount is not an amount. Please correct it; nothing was saved."},
        {"Payment", TPaymentSchema::fAmount, "abc", false, CloseWindow, "en_US", nullptr},
        {"Payment", TPaymentSchema::fAmount, "abc", true, Exit, "en_US", nullptr},
        {"Payment", TPaymentSchema::fAmount, "12a.50", false, NextRecord, "en_US", nullptr},
        {"Payment", TPaymentSchema::fAmount, "12a.50", true, CloseWindow, "en_US", nullptr},
        {"Payment", TPaymentSchema::fAmount, "12a.50", false, Exit, "en_US", nullptr},
        {"Payment", TPaymentSchema::fAmount, "12 34", true, NextRecord, "en_US", nullptr},
        {"Payment", TPaymentSchema::fAmount, "12 34", true, CloseWindow, "en_US", nullptr},
        {"Payment", TPaymentSchema::fAmount, "12 34", true, Exit, "en_US", nullptr},
        {"Payment", TPaymentSchema::fAmount, "12.3.4", false, NextRecord, "en_GB", nullptr},
        {"Payment", TPaymentSchema::fAmount, "12,50.1", false, CloseWindow, "de_DE", nullptr},
        {"Payment", TPaymentSchema::fAmount, "99999999999999.99", false, NextRecord, "en_US",
         "The amount \"99999999999999.99\" of Amount is larger than the largest amount kept, "
         "9,999,999,999,999.99. Please correct it; nothing was saved."},
        {"MedicalBill", TMedicalBillSchema::fTotalAmount, "abc", false, NextRecord, "en_US",
         "The amount \"abc\" of Total Bill Amount is not an amount. Please correct it; nothing was saved."},
        {"BenefitsPeriod", TBenefitsPeriodSchema::fDefaultDeductible, "n/a", false, Exit, "en_US",
         "The amount \"n/a\" of Default Deductible is not an amount. Please correct it; nothing was saved."},
        // (Next takes the keyboard first: a date field left warns and is emptied, as every
        // date field of a record window does with a text that is no date.)
        {"Person", TPersonSchema::fBirthdate, "1/1/0001", false, CloseWindow, "en_US",
         "The date \"1/1/0001\" of Birthdate is not a date. Please correct it; nothing was saved."},
        {"Person", TPersonSchema::fBirthdate, "1/1/0099", false, Exit, "en_GB", nullptr},
    };
    for (const auto& c : cases) {
        // This name hides the function typed() from the namespace for the rest of the loop; the
        // ways used below are pastedByKey() and typedStaying().
        const QString typed = QString::fromLatin1(c.text);
        const QString table = QString::fromLatin1(c.table);
        SCOPED_TRACE(testing::Message() << c.table << " " << c.text << (c.pasted ? " pasted" : " typed") << ", "
                                        << c.locale << ", leaving by " << int(c.leave));
        useLocale(c.locale);
        TfrmDataEntryView* view = openOn(table, 2);
        ASSERT_NE(view, nullptr);
        const QVariantList before = row(table, 2);
        TDisplayField* field = view->fields().getField(c.field);
        messageBox().reset();
        (c.pasted ? pastedByKey([typed] { return typed; }) : typedStaying(typed))(field);
        settle();
        auto* editor = qobject_cast<QLineEdit*>(field->editor());
        ASSERT_NE(editor, nullptr);
        // Pasting ends with a Tab and typing does not, yet the text has to be unchanged in both
        // cases: leaving an amount field must not reformat or drop what it cannot read.
        EXPECT_EQ(editor->text(), typed);
        EXPECT_EQ(view->statusBar()->getPanelText(spEdited), QStringLiteral("EDITED"));

        // Two answers in the order of the dialogs: Yes to the question whether to save, then OK to
        // the refusal that follows it.
        messageBox().answer(mrYes);
        messageBox().answer(mrOk);
        leave(*window, view, c.leave);
        settle();
        const QString column = columns(table).at(c.field);
        // With another number of dialogs the edit may have been stored, or the program may have
        // exited. The block brings back what the next case needs: a running main window, no open
        // record window and the old value in the column. No is queued in case closing asks about
        // the edit again.
        if (messageBox().requests().size() != 2) {
            ADD_FAILURE() << "asked " << messageBox().requests().size() << " times; " << column.toStdString()
                          << " holds " << stored(table, column, 2).toString().toStdString();
            if (!window->isVisible()) {
                window.reset();
                settle();
                ASSERT_TRUE(startShown());
                window->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            }
            messageBox().reset();
            messageBox().answer(mrNo);
            closeAll();
            ASSERT_TRUE(db->exec(QStringLiteral("UPDATE %1 SET %2 = '%3' WHERE Identifier = 2")
                                     .arg(table, column, before.at(c.field).toString())));
            continue;
        }
        EXPECT_EQ(messageBox().requests().at(0).text, QStringLiteral("You have unsaved edits. Save them first?"));
        const TMessageRequest& refusal = messageBox().requests().at(1);
        // The full text where the row gives one, otherwise the parts that the refusals have in
        // common.
        if (c.message) {
            EXPECT_EQ(refusal.text, QString::fromLatin1(c.message));
        } else {
            EXPECT_TRUE(refusal.text.contains(QLatin1Char('"') + typed + QLatin1Char('"')))
                << refusal.text.toStdString();
            EXPECT_TRUE(refusal.text.endsWith(QStringLiteral("Please correct it; nothing was saved.")))
                << refusal.text.toStdString();
        }
        EXPECT_EQ(refusal.kind, mkWarning);
        // Nothing was stored, and everything stays as it was shown.
        EXPECT_EQ(row(table, 2), before);
        // Holds for File > Exit too: a refused save has to call off the exit and not just the
        // closing of the one window.
        EXPECT_TRUE(window->isVisible());
        ASSERT_TRUE(recordWindows().contains(view));
        EXPECT_EQ(view->list()->getCurrentItemData(), 2);
        EXPECT_EQ(editor->text(), typed);
        // The view must still count as edited, so that leaving it again asks again and the typed
        // text is not lost silently.
        EXPECT_TRUE(view->isDirty());

        // The edit given up (the field emptied first: a date field left with its text
        // would warn again).
        editor->clear();
        // The two dialogs already checked are dropped, and No is queued for the question that
        // closing the still edited window brings up.
        messageBox().reset();
        messageBox().answer(mrNo);
        closeAll();
        EXPECT_EQ(row(table, 2), before);
    }
}

// Looking without changing: a calendar, a calculator, a notepad and a list opened and
// closed again, OK in a notepad that changed nothing, Tab through the fields. No window
// says EDITED, none asks when it is left, and no record changes.
TEST_P(RecordWindowEditsTest, OpeningAFieldsToolWithoutAChangeAsksAndStoresNothing)
{
    using namespace edits;
    using C = TCasesSchema;
    using D = TBenefitsPeriodDetailsSchema;
    const QStringList tables = {QStringLiteral("Cases"), QStringLiteral("BenefitsPeriodDetails"),
                                QStringLiteral("Payment"), QStringLiteral("Person")};
    // One snapshot per table, taken before the first look and compared after the exit, so a write
    // at whatever point of the test shows up.
    QList<QVariantList> before;
    for (const QString& table : tables)
        before << row(table, 2);
    // Each row opens a tool and leaves it without a new value. Two of them do confirm: the
    // calculator pastes 250 over the stored 250, and the notepad is closed with OK on the same
    // text. An edit is thus judged by the value and not by the tool having been used.
    const struct {
        const char* name;
        const char* table;
        int field;
        Way look;
    } looks[] = {
        {"calendar closed with Escape", "Cases", C::fStartDate,
         [](TDisplayField* f) {
             QTest::mouseClick(f->dateEdit()->calendarButton(), Qt::LeftButton);
             ASSERT_TRUE(f->dateEdit()->isCalendarVisible());
             QTest::keyClick(f->dateEdit()->calendar(), Qt::Key_Escape);
             EXPECT_FALSE(f->dateEdit()->isCalendarVisible());
         }},
        {"calendar's month turned, closed with its button", "Person", TPersonSchema::fBirthdate,
         [](TDisplayField* f) {
             QTest::mouseClick(f->dateEdit()->calendarButton(), Qt::LeftButton);
             QTest::mouseClick(f->dateEdit()->nextButton(), Qt::LeftButton);
             QTest::mouseClick(f->dateEdit()->calendarButton(), Qt::LeftButton);
             // Brings the calendar down whichever state the second press on its button left it in,
             // so that no open pop-up catches the clicks that follow.
             f->dateEdit()->showCalendar(false);
         }},
        {"calculator closed without Paste To", "Payment", TPaymentSchema::fAmount,
         [](TDisplayField* f) {
             // As in calculated(), the work is queued before the button is pressed. The keys
             // change the calculator's own display, and closing it must leave the field alone.
             QTimer::singleShot(0, f->realEdit(), [] {
                 QTest::keyClicks(TfrmCalculator::pasteCalculator(), QStringLiteral("99"));
                 TfrmCalculator::pasteCalculator()->close();
             });
             QTest::mouseClick(f->realEdit()->button(), Qt::LeftButton);
         }},
        {"calculator pasting the amount shown", "BenefitsPeriodDetails", D::fDeductible,
         calculated(QStringLiteral("250"))},
        {"notepad cancelled", "Cases", C::fRemarks,
         inNotepad([](QPlainTextEdit* memo) { memo->setPlainText(QStringLiteral("changed")); }, false)},
        {"notepad closed with OK, nothing changed", "Cases", C::fRemarks, inNotepad([](QPlainTextEdit*) {})},
        {"list closed with Escape", "BenefitsPeriodDetails", D::fBenefitClassID,
         [](TDisplayField* f) {
             QTest::mouseClick(f->comboBox()->getButton(0), Qt::LeftButton);
             ASSERT_TRUE(f->comboBox()->isListVisible());
             // The selection is moved before Escape, so the list is closed with a different entry
             // marked; the field has to keep the old one.
             QTest::keyClick(f->comboBox()->list(), Qt::Key_Down);
             QTest::keyClick(f->comboBox()->list(), Qt::Key_Escape);
             EXPECT_FALSE(f->comboBox()->isListVisible());
         }},
        {"list closed with its button", "BenefitsPeriodDetails", D::fBenefitClassID,
         [](TDisplayField* f) {
             QTest::mouseClick(f->comboBox()->getButton(0), Qt::LeftButton);
             QTest::mouseClick(f->comboBox()->getButton(0), Qt::LeftButton);
             f->comboBox()->showList(false);
         }},
        {"Tab through the fields", "Payment", TPaymentSchema::fDatePaid,
         [](TDisplayField* f) {
             // Six Tabs lead from the date through the fields that follow. Passing through formats
             // and reads back their contents, which must not count as a change.
             clickInto(f->editor());
             for (int i = 0; i < 6; ++i)
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         }},
    };
    // The second locale writes dates and amounts differently from the way they are stored. A value
    // that did not survive being shown and read back would mark the record as edited there.
    for (const char* locale : {"en_US", "de_DE"}) {
        useLocale(locale);
        for (const auto& look : looks) {
            SCOPED_TRACE(testing::Message() << look.name << ", " << locale);
            TfrmDataEntryView* view = openOn(QString::fromLatin1(look.table), 2);
            ASSERT_NE(view, nullptr);
            messageBox().reset();
            look.look(view->fields().getField(look.field));
            ASSERT_FALSE(HasFatalFailure());
            settle();
            EXPECT_FALSE(view->isDirty());
            EXPECT_EQ(view->statusBar()->getPanelText(spEdited), QString());
            QTest::mouseClick(view->button(B::Next), Qt::LeftButton);
            settle();
            EXPECT_EQ(view->list()->getCurrentItemData(), 3);
            // The text behind the check is built just when the check fails, so first() is not
            // called on an empty list.
            EXPECT_TRUE(messageBox().requests().isEmpty()) << messageBox().requests().first().text.toStdString();
        }
        // Windows of the same table are reused between the looks, and openOn() brings them back
        // from record 3 to record 2. They are closed before the locale changes.
        closeAll();
        EXPECT_TRUE(messageBox().requests().isEmpty());
    }
    window->action(QStringLiteral("Exit1"))->trigger();
    settle();
    EXPECT_TRUE(messageBox().requests().isEmpty());
    for (int t = 0; t < tables.size(); ++t)
        EXPECT_EQ(row(tables.at(t), 2), before.at(t)) << tables.at(t).toStdString();
}

// Each test of the fixture runs once per engine, and GetParam() gives the engine to the code that
// has to tell them apart. The derived fixture needs its own line below, since an instantiation
// covers just the suite it names.
INSTANTIATE_TEST_SUITE_P(Engines, RecordWindowsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);
INSTANTIATE_TEST_SUITE_P(Engines, RecordWindowEditsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

}  // namespace
