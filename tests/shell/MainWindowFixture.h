#pragma once
// Parametrised tests of a started main window: a fresh household database, a passing
// environment check and the automatic login to that database, as the login dialog leaves
// it. start() runs the window's start-up; TearDown closes it and the database.
#include <QMdiArea>
#include <QString>

#include <memory>

#include "data/DataController.h"
#include "foundation/Settings.h"
#include "shell/EnvironmentChecker.h"
#include "shell/Main.h"
#include "support/HouseholdDatabase.h"
#include "support/MemorySecretStore.h"
#include "support/ScriptedMessageBox.h"
#include "ui/login/LoginStore.h"

namespace quillory::test {

class PassingProbe final : public IEnvironmentProbe {
public:
    int screenWidth() const override { return 1280; }
    bool hasDatabaseDriver() const override { return true; }
    bool hasDocumentOpener() const override { return true; }
    int qtMajorVersion() const override { return 6; }
};

class MainWindowFixture : public HouseholdDatabaseTest {
protected:
    void SetUp() override
    {
        // The main window logs in itself.
        SetUpHousehold(false);
        if (HasFatalFailure())
            return;
        TEnvironmentChecker::instance().setProbe(std::make_unique<PassingProbe>());
        rememberLogin();
    }

    void TearDown() override
    {
        if (window) {
            window->close();
            window.reset();
        }
        TEnvironmentChecker::instance().setProbe(nullptr);
        TQLRSettings::instance().deleteValue(TLoginStore::autoLoginPrefix() + QStringLiteral("Datasource"));
        messageBox().reset();
        HouseholdDatabaseTest::TearDown();
    }

    // The automatic login to the test database, as the login dialog leaves it.
    void rememberLogin()
    {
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
    }

    // The settings of a later start: no welcome page, no welcome center.
    void markLaterStart()
    {
        ASSERT_TRUE(db->exec(
            QStringLiteral("UPDATE PermanentValues SET Description = '4' WHERE Identifier = 'LastBoot.Count'")));
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE PermanentValues SET Description = '%1' "
                                            "WHERE Identifier = 'LastBoot.ProgramVersion'")
                                 .arg(QString::asprintf("%4.2f", TfrmMain::programVersion()))));
        ASSERT_TRUE(db->exec(
            QStringLiteral("UPDATE PermanentValues SET Description = 'NO' WHERE Identifier = 'ShowHelloDialog'")));
    }

    // SetUp for a household that has started the program before (markLaterStart).
    void SetUpLaterStart()
    {
        MainWindowFixture::SetUp();
        if (!HasFatalFailure())
            markLaterStart();
    }

    // A main window that has run its start-up.
    bool start()
    {
        window = std::make_unique<TfrmMain>();
        window->setSecretStore(&secrets);
        return window->FormCreate();
    }

    MemorySecretStore secrets;
    std::unique_ptr<TfrmMain> window;
};

}  // namespace quillory::test
