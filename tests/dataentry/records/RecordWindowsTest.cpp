// The record windows reached from a started main window, on SQLite and PostgreSQL: a View
// table item opens its table's window and closes it again, a record link brings the
// window to its record, and the main window's services read the shared table copies.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

#include "data/DataController.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/records/RecordWindows.h"
#include "foundation/MessageDlg.h"
#include "foundation/Settings.h"
#include "shell/EnvironmentChecker.h"
#include "shell/Main.h"
#include "shell/TableWindows.h"
#include "support/DatabaseFixture.h"
#include "support/MemorySecretStore.h"
#include "support/ScriptedMessageBox.h"
#include "support/WidgetPictures.h"
#include "ui/controls/GridListBox.h"
#include "ui/login/LoginStore.h"

using namespace quillory::test;

namespace {

class PassingProbe final : public IEnvironmentProbe {
public:
    int screenWidth() const override { return 1280; }
    bool hasDatabaseDriver() const override { return true; }
    bool hasDocumentOpener() const override { return true; }
    int qtMajorVersion() const override { return 6; }
};

class RecordWindowsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        QString failed;
        ASSERT_TRUE(createHouseholdTables(*db, &failed)) << failed.toStdString();
        // A later start: no welcome page, no welcome center.
        ASSERT_TRUE(
            db->exec(QStringLiteral("UPDATE PermanentValues SET Description = '4' "
                                    "WHERE Identifier = 'LastBoot.Count'")));
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE PermanentValues SET Description = '%1' "
                                            "WHERE Identifier = 'LastBoot.ProgramVersion'")
                                 .arg(QString::asprintf("%4.2f", TfrmMain::programVersion()))));
        ASSERT_TRUE(
            db->exec(QStringLiteral("UPDATE PermanentValues SET Description = 'NO' "
                                    "WHERE Identifier = 'ShowHelloDialog'")));
        dc->close();
        TEnvironmentChecker::instance().setProbe(std::make_unique<PassingProbe>());
        TDataController probe;
        db->configure(probe);
        TAutoLoginValues values;
        values.datasource = probe.getDatasource();
        values.provider = probe.getProvider();
        values.host = probe.getHost();
        values.username = probe.getUsername();
        values.password = probe.getPassword();
        values.rememberPassword = true;
        ASSERT_TRUE(TLoginStore::saveAutoLogin(TfrmMain::kRegistryKey, values, secrets));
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
        TDataController* global = TDataController::instance();
        if (global->getStatus() != csClosed)
            global->close();
        TEnvironmentChecker::instance().setProbe(nullptr);
        TQLRSettings::instance().deleteValue(TLoginStore::autoLoginPrefix() + QStringLiteral("Datasource"));
        messageBox().reset();
        DatabaseTest::TearDown();
    }

    bool start()
    {
        window = std::make_unique<TfrmMain>();
        window->setSecretStore(&secrets);
        if (!window->FormCreate())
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

    // The record views that the main window's area shows.
    QList<TfrmDataEntryView*> recordWindows() const
    {
        QList<TfrmDataEntryView*> views;
        for (QMdiSubWindow* frame : window->mdiArea()->subWindowList())
            if (auto* view = qobject_cast<TfrmDataEntryView*>(frame->widget()); view && frame->isVisible())
                views.append(view);
        return views;
    }

    MemorySecretStore secrets;
    std::unique_ptr<TfrmMain> window;
};

TEST_P(RecordWindowsTest, ViewItemsOpenAndCloseTheirTablesWindows)
{
    ASSERT_TRUE(start());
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
    saveScreen(window.get(), QStringLiteral("RecordWindow_Policy"));
    policies->trigger();
    settle();
    EXPECT_TRUE(recordWindows().isEmpty());
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

TEST_P(RecordWindowsTest, LinksAndTheMainWindowsServicesUseTheSameWindowsAndCopies)
{
    ASSERT_TRUE(start());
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

INSTANTIATE_TEST_SUITE_P(Engines, RecordWindowsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

}  // namespace
