// The record windows reached from a started main window, on SQLite and PostgreSQL: a View
// table item opens its table's window and closes it again, a record link brings the
// window to its record, and the main window's services read the shared table copies.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include "data/DataController.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/records/RecordWindows.h"
#include "foundation/MessageDlg.h"
#include "foundation/Settings.h"
#include "shell/EnvironmentChecker.h"
#include "shell/Main.h"
#include "shell/MainCommands.h"
#include "shell/MainWindowFixture.h"
#include "shell/TableWindows.h"
#include "support/FixedScreen.h"
#include "support/MemorySecretStore.h"
#include "support/ScriptedMessageBox.h"
#include "support/WidgetPictures.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteStatusBar.h"
#include "ui/framework/Screen.h"
#include "ui/login/LoginStore.h"

using namespace quillory::test;

namespace {

class RecordWindowsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        SetUpLaterStart();
        if (HasFatalFailure())
            return;
        installRecordWindows();
    }

    void TearDown() override
    {
        if (window) {
            window->close();
            window.reset();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TTableWindows::instance().setFactory({});
        TTableWindows::instance().setSchemaSource({});
        TDataEntryController::setFactories({}, {});
        TCustomControllerManager::instance().useDataController(nullptr);
        MainWindowFixture::TearDown();
    }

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
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // Every editor of every page lies inside its page (none is cut off at the window's
    // edge), and the pages' tabs are in order.
    static void expectEditorsInsideTheirPages(TfrmDataEntryView* view, const QString& table)
    {
        QTabWidget* pages = view->pages();
        const QRect inside(QPoint(0, 0), pages->currentWidget()->size());
        for (int p = 0; p < pages->count(); ++p) {
            EXPECT_EQ(pages->tabText(p), QString::number(p + 1)) << table.toStdString();
            if (!pages->isTabVisible(p))
                continue;
            for (QWidget* editor : pages->widget(p)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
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
        QList<TfrmDataEntryView*> views;
        for (QMdiSubWindow* frame : window->mdiArea()->subWindowList())
            if (auto* view = qobject_cast<TfrmDataEntryView*>(frame->widget()); view && frame->isVisible())
                views.append(view);
        return views;
    }
};

TEST_P(RecordWindowsTest, OnASmallScreenARecordWindowOpensWhole)
{
    // A small desktop, and the keeper that places the windows on it.
    FixedScreen desktop(QRect(0, 0, 1024, 700));
    KeeperInstalled keeper;
    ASSERT_TRUE(start());
    window->show();
    EXPECT_TRUE(QRect(0, 0, 1024, 700).contains(window->frameGeometry()));
    window->findChild<QAction*>(QStringLiteral("FamilyMemberts1"))->trigger();
    settle();
    const QList<TfrmDataEntryView*> views = recordWindows();
    ASSERT_EQ(views.size(), 1);
    auto* frame = qobject_cast<QMdiSubWindow*>(views.first()->parentWidget());
    ASSERT_NE(frame, nullptr);
    const QRect visible = window->mdiArea()->viewport()->rect();
    EXPECT_TRUE(visible.contains(frame->geometry()))
        << frame->x() << "," << frame->y() << " " << frame->width() << "x" << frame->height() << " in "
        << visible.width() << "x" << visible.height();
    saveScreen(window.get(), QStringLiteral("RecordWindow_FamilyMembers_SmallScreen"));
}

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
    const int rows = db->value(QStringLiteral("SELECT COUNT(*) FROM PaymentTypeList")).toInt();
    EXPECT_EQ(view->list()->itemCount(), rows);
    saveScreen(window.get(), QStringLiteral("RecordWindow_PaymentTypeList"));

    // Chosen again, the item closes its window.
    types->trigger();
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
    EXPECT_EQ(recordWindows().size(), 1);
    EXPECT_EQ(view->list()->getCurrentItemData(), 3);

    // The main window reads the shared copies.
    TSchema* people = TTableWindows::instance().sharedSchema(QStringLiteral("Person"));
    EXPECT_EQ(people, TCustomControllerManager::instance().getSingletonSchemaByName(QStringLiteral("PERSON")));
    EXPECT_EQ(TTableWindows::instance().sharedSchema(QStringLiteral("PersonPolicyMatrix")), nullptr);
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

TEST_P(RecordWindowsTest, RecordWindowsShowALoadedRecord)
{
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
            EXPECT_GT(view->listDetails()->itemCount(), 0) << table;
            EXPECT_EQ(view->listDetails()->horizontalScrollBar()->value(), 0) << table;
        }
        expectEditorsInsideTheirPages(view, name);
        saveScreen(view, QStringLiteral("RecordWindow_Loaded_") + name);
        view->close();
        settle();
        EXPECT_TRUE(recordWindows().isEmpty()) << table;
    }
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

// File > Exit asks about unsaved edits only for a window whose record the user changed.
// Every record window of the View menu is opened from the menu and looked through with
// Tab, which changes nothing; then one field of one window gets a text.
TEST_P(RecordWindowsTest, ExitAsksOnlyAboutTheRecordThatWasEdited)
{
    ASSERT_TRUE(startShown());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto openEveryWindow = [&] {
        int opened = 0;
        for (const maincommands::TMenuRow& row : maincommands::menuRows()) {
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
            ASSERT_NE(focus, nullptr) << row.name;
            ASSERT_TRUE(window->mdiArea()->activeSubWindow()->isAncestorOf(focus)) << row.name;
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        ASSERT_EQ(recordWindows().size(), opened);
    };

    openEveryWindow();
    if (HasFatalFailure())
        return;
    window->action(QStringLiteral("Exit1"))->trigger();
    settle();
    for (const TMessageRequest& request : messageBox().requests())
        ADD_FAILURE() << "asked: " << request.text.toStdString();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(recordWindows().isEmpty());
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM HealthcareProvider")).toInt(), 0);

    // Again, and now a company name is typed into the new provider.
    window.reset();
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
    window->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(providers->parentWidget()));
    auto* company = providers->findChild<QLineEdit*>(QStringLiteral("txtField6"));
    ASSERT_NE(company, nullptr);
    QTest::mouseClick(company, Qt::LeftButton, {}, QPoint(5, company->height() / 2));
    ASSERT_TRUE(company->hasFocus());
    QTest::keyClicks(company, QStringLiteral("Springfield Family Practice"));
    QTest::keyClick(company, Qt::Key_Tab);
    messageBox().answer(mrYes);
    window->action(QStringLiteral("Exit1"))->trigger();
    settle();
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().first().text, QStringLiteral("You have unsaved edits. Save them first?"));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM HealthcareProvider")).toInt(), 1);
    EXPECT_EQ(db->value(QStringLiteral("SELECT CompanyName FROM HealthcareProvider")).toString(),
              QStringLiteral("Springfield Family Practice"));
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordWindowsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

}  // namespace
