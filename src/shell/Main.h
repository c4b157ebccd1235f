#pragma once
// The program's main window: the MDI frame with its menus, tool bar and status bar. Its
// start-up connects to the database and readies the record locks and settings; its
// first showing does the first-run work and opens the welcome center; its closing asks
// the open windows, logs out of the record-lock tables and closes the database.
#include <QHash>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

#include "platform/DateTime.h"
#include "shell/Hello.h"
#include "shell/MainErrors.h"
#include "shell/SQLMonitor.h"
#include "shell/SettingsGateway.h"
#include "shell/TableWindows.h"
#include "ui/framework/Controller.h"
#include "ui/framework/View.h"
#include "ui/web/LinkHandler.h"

class ISecretStore;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class TClipboardController;
class TConnection;
class TDataController;
class TLiteStatusBar;
class TfrmBrowser;
class THealthcareProviderAccountSchema;
class THealthcareProviderSchema;
class IToDoHost;
class TToDoController;

class TfrmMain : public TViewMainWindow, public IHelloHost {
    Q_OBJECT
public:
    // The automatic-login key of the program's settings.
    static const QString kRegistryKey;
    // The window's size at the first start (then as the user left it).
    static constexpr int kInitialWidth = 1033;
    static constexpr int kInitialHeight = 700;

    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The program's main window; nullptr while there is none.
    static TfrmMain* instance();

    // The start-up sequence, the stored placement first. False when the program stops
    // during start-up (the environment check was refused or no connection was made): the
    // application has then been asked to end.
    bool FormCreate();
    // The first showing: the first-run work, the to-do list, the welcome center, once the
    // window system has the window (setVisible). The start-up restored the placement.
    void FormShow();
    void setVisible(bool visible) override;
    // Stores the placement and asks every open window whether it may close; false
    // when one of them refuses.
    bool FormCloseQuery();
    // Logs out of the record-lock tables, closes the database, ends the application.
    void FormClose();

    bool connect();
    // The embedded database that the automatic login opens when none is remembered.
    static QString defaultDatasource();
    bool autoLogin();

    // What reaches the application from an escaped exception, and the hint of the
    // control under the pointer.
    void exceptionHandler(QObject* sender, const std::exception_ptr& error);
    void hintHandler(const QString& hint);
    void sqlActiveHandler(const QString& sql, TConnection* connection, bool active);

    QString getStatus() const;
    void setStatus(const QString& text);
    bool getToolbarVisible() const;
    void setToolbarVisible(bool value);
    bool getStatusbarVisible() const;
    void setStatusbarVisible(bool value);

    void firstRunDefaults();
    void showWelcomePage();

    QString getHelpFilename() const { return m_helpFilename; }
    QString getRootStylesheet() const { return m_rootStylesheet; }
    TDataController* dataController();
    TClipboardController& clipboard();
    TfrmSQLMonitor* sqlMonitor() const { return m_sqlMonitor.data(); }
    TfrmHello* helloDialog() const { return m_helloDialog.data(); }

    // The settings (see TSettingsGateway).
    QString getPermanentValue(const QString& key) const;
    bool setPermanentValue(const QString& key, const QString& value) const;
    bool setPermanentValueBool(const QString& key, bool value) const;
    bool setPermanentValueInt(const QString& key, int value) const;
    bool setPermanentValueDate(const QString& key, TDateTime value) const;
    void initStyles() const;

    // The commands.
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;
    QStringList commandNames() const;
    void enableEditMenuItems();
    void disableFindMenuItems();
    void viewActivated(QObject* view);
    void help(int topicData);
    void helpContext(int context) override;
    // The welcome center's activities 1 to 6 start their wizards; the others do nothing.
    void startActivity(int activity) override;
    // The wizards' starters. The data entry installs them as program commands (see
    // setProgramCommand) under their menu items' names and, for the user's own family
    // member, under kAddSelfCommand; without one installed these do nothing.
    void addFamilyMember(bool isSelf);
    void addInsurancePolicy();
    void addBenefitCategory();
    void newBenefitsPeriod();
    static constexpr const char* kAddSelfCommand = "addFamilyMember.self";
    bool confirmWarning(const QString& text);
    void createHelloDialog();
    void downloadUpdate();
    void showSQLMonitor();
    // The to-do list (ToDoList.h), made at the first showing and by the View menu's item:
    // a new controller, kept in place of the last one; it shows its window only when it
    // lists something, taking the keyboard unless told not to. The kept controller is
    // nullptr once its window is gone.
    void createToDoController(bool takeKeyboard = true);
    TToDoController* toDoController() const;
    // Runs a new preferences dialog; when the user asked for the wizard instead, the
    // preferences wizard follows (when one is installed).
    void showPreferences();
    // Puts a window into the MDI area; its frame goes when the window does. With a valid
    // frame size the frame opens at that size (as large as the area's visible part at
    // most) and the area places it accordingly; otherwise the frame fits the window.
    QMdiSubWindow* addMdiChild(QWidget* child, const QSize& frameSize = QSize());
    // The pages the main window shows in the message box are private temporary files that
    // the page writer makes (THTTP::initTemporary with kDialogPageTemplate); no predictable
    // name in the temporary folder is handed out.
    static constexpr const char* kDialogPageTemplate = "Dialog_XXXXXX.html";

    // The record windows of the tables (MainServices.cpp). Opens the window of a window
    // name (any letter case) or, when it is open, brings it to the record `id` (1 or
    // above) or asks it to close (below 1).
    void openDataEntryController(const QString& name, int id);
    void showFamilyMembers();
    // Every link a page of the program's browser windows follows: web addresses are
    // shown by the browser window, record links open their table's window.
    void navigationHandler(TfrmBrowser* browser, const QString& link);
    // The link handler of the program's pages: the main window's navigation handler;
    // what fails is shown by the exception handler. Nothing happens without a main window.
    static TLinkHandler linkHandler();

    // Services for the other windows (MainServices.cpp).
    // 0: one family member or none; 1: all share one last name; 2: the last names differ.
    int getFamilyMemberNameFormat();
    // The yearly period, anchored on the anchor's month and day, in which the date lies.
    // An anchor on 29 February stands on 28 February in common years.
    static TDateTime getBenefitsPeriodStartDate(TDateTime date, TDateTime anchor);
    static TDateTime getBenefitsPeriodEndDate(TDateTime date, TDateTime anchor);
    // Walks the accounts from the first; true with the cursor on the first account of
    // the person with the provider, else false with the cursor past the end.
    bool findHealthcareProviderAccount(THealthcareProviderAccountSchema& accounts, int personID, int providerID);
    // Puts the providers' cursor on the provider of the account; false when the account
    // does not exist or its provider is not among them.
    bool findHealthcareProvider(THealthcareProviderSchema& providers, int accountID);
    // "( 3, 7 )": the Identifiers of the provider's accounts, for an IN condition; the
    // empty text when it has none.
    QString getProviderAccountInList(int providerID);
    // The chart fill code of a GraphFill setting text (compared exactly).
    static int getGraphFillMode(const QString& text);

    // The window's parts.
    QMdiArea* mdiArea() const { return m_mdi; }
    TLiteStatusBar* liteStatusBar() const { return m_statusBar; }
    QToolBar* toolbar() const { return m_toolbar; }
    int lastBootCount() const { return m_lastBootCount; }
    double lastProgramVersion() const { return m_lastProgramVersion; }
    int runningStatements() const { return m_runningStatements; }
    // The notice line of status panel 1.
    static QString noticeLine();
    // The running version as major + minor / 100.
    static double programVersion();
    // The address of a web page of the Help menu: the setting of that name in the
    // program's settings, else the maker's page.
    static QString webAddress(const QString& settingName);

    // Seams. The secret store of the remembered passwords (default: the desktop's).
    void setSecretStore(ISecretStore* secrets) { m_secrets = secrets; }
    ISecretStore& secretStore() const;
    // Whether a request to end the program ends the application's event loop; the
    // program entry turns it on. The request is remembered either way.
    void setQuitsApplication(bool value) { m_quitsApplication = value; }
    bool terminateRequested() const { return m_terminateRequested; }
    bool isConnected() const { return m_connected; }

    // A command's handler, by the menu item's name; commands without one are disabled
    // unless they do nothing by design. Later parts of the program add theirs.
    void setCommandHandler(const QString& itemName, std::function<void()> handler);
    // A handler that every main window gets, the present one and those made later: what
    // the program's start-up installs before its main window exists.
    static void setProgramCommand(const QString& itemName, std::function<void()> handler);
    bool hasCommandHandler(const QString& itemName) const { return m_handlers.contains(itemName); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void buildPopups();
    void installHandlers();
    void installProgramCommands();
    void refreshCommandStates();
    void runCommand(const QString& itemName);
    void requestTerminate();
    void showMainPopup(const QPoint& globalPosition);
    void openLink(const QString& address);
    void setStatusPanel1(const QString& text);
    // Shows or hides the status bar without storing the setting.
    void showStatusbar(bool value);
    void tableWindowCommand(const QString& itemName, const QString& windowName);

    // The table windows by window name: the controller the factory gave (gone when its
    // window closed) and what it is as a table window.
    struct TTableWindowRef {
        QPointer<TController> controller;
        ITableWindow* window = nullptr;
    };
    QHash<QString, TTableWindowRef> m_tableWindows;

    QString m_helpFilename;
    QString m_rootStylesheet;
    TSettingsGateway m_settings;
    QMdiArea* m_mdi = nullptr;
    QToolBar* m_toolbar = nullptr;
    TLiteStatusBar* m_statusBar = nullptr;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, std::function<void()>> m_handlers;
    QMenu* m_toolbarPopup = nullptr;
    QMenu* m_statusbarPopup = nullptr;
    QMenu* m_mainPopup = nullptr;
    QPointer<TfrmSQLMonitor> m_sqlMonitor;
    // Clears itself when the window closes (the window deletes itself).
    QPointer<TfrmHello> m_helloDialog;
    std::unique_ptr<IToDoHost> m_toDoHost;
    QPointer<TToDoController> m_toDoController;
    ISecretStore* m_secrets = nullptr;
    int m_runningStatements = 0;
    int m_lastBootCount = -1;  // -1 until start-up has read it: not known to be a first run
    double m_lastProgramVersion = 0.0;
    bool m_shown = false;
    bool m_created = false;
    bool m_connected = false;
    bool m_closing = false;
    bool m_quitsApplication = false;
    bool m_terminateRequested = false;
};
