#include "shell/Main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>

#include "data/DataController.h"
#include "data/RecordLockManager.h"
#include "foundation/EventPump.h"
#include "foundation/HtmlHelp.h"
#include "foundation/MessageDlg.h"
#include "foundation/Random.h"
#include "foundation/Settings.h"
#include "foundation/System.h"
#include "foundation/Toolbox.h"
#include "platform/Clock.h"
#include "platform/SecretStore.h"
#include "shell/About.h"
#include "shell/EnvironmentChecker.h"
#include "shell/InformationFinder.h"
#include "shell/MainCommands.h"
#include "shell/Maintenance.h"
#include "shell/Preferences.h"
#include "shell/ProgramUpdate.h"
#include "shell/SQLMonitor.h"
#include "shell/ToDoList.h"
#include "shell/Warning.h"
#include "ui/controls/Calculator.h"
#include "ui/controls/LiteStatusBar.h"
#include "ui/framework/AccessKeys.h"
#include "ui/framework/ClipboardController.h"
#include "ui/framework/ModalRunner.h"
#include "ui/framework/ProgramIcons.h"
#include "ui/framework/Screen.h"
#include "ui/login/Login.h"
#include "ui/login/LoginStore.h"
#include "ui/web/Browser.h"
#include "ui/web/HTTP.h"
#include "ui/web/PageHost.h"

using namespace maincommands;

const QString TfrmMain::kRegistryKey = QStringLiteral("Software\\Vantrell Software\\Quillory\\General");

namespace {

QPointer<TfrmMain>& mainWindow()
{
    static QPointer<TfrmMain> window;
    return window;
}

// Help pages show in the program's browser window.
class THelpBrowserViewer final : public IHelpViewer {
public:
    void showPage(QWidget* owner, const QString& pageFile) override
    {
        (void)owner;
        TfrmBrowser* browser = TfrmBrowser::browserInstance();
        browser->navigate(QStringLiteral("Help"), pageFile);
        browser->setOnLink(TfrmMain::linkHandler());
    }
};

THelpBrowserViewer& helpViewer()
{
    static THelpBrowserViewer viewer;
    return viewer;
}

// A window that opens in the main window's area has the keyboard, wherever the command
// that opened it came from. When another window of the program has the keyboard (the
// to-do list, which stays above the main window, or the calculator), the main window takes
// it as the child shows; a modal window keeps it, and another program's window is left
// alone.
class TKeyboardToOpenedChild final : public QObject {
public:
    TKeyboardToOpenedChild(QMdiSubWindow* frame, QWidget* main) : QObject(frame), m_main(main)
    {
        frame->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        (void)watched;
        if (event->type() != QEvent::Show || event->spontaneous() || !m_main || !m_main->isVisible())
            return false;
        const QWidget* active = QApplication::activeWindow();
        if (active && active != m_main && !QApplication::activeModalWidget()) {
            m_main->activateWindow();
            TStrayKeyGuard::handOver(m_main);
        }
        return false;
    }

private:
    QPointer<QWidget> m_main;
};

// The long part of a hint: the text after "|", or all of it.
QString longHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar >= 0 ? hint.mid(bar + 1) : hint;
}

}  // namespace

TfrmMain::TfrmMain(QWidget* parent) : TViewMainWindow(parent, QStringLiteral("frmMain"))
{
    mainWindow() = this;
    setApplicationMainForm(this);
    TProgramIcons::install();
    setWindowTitle(QStringLiteral("Quillory"));
    resize(kInitialWidth, kInitialHeight);
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    // A window larger than the visible area can still be scrolled to its far side.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(m_mdi, &QWidget::customContextMenuRequested, this,
                     [this](const QPoint& at) { showMainPopup(m_mdi->mapToGlobal(at)); });
    QObject::connect(m_mdi, &QMdiArea::subWindowActivated, this,
                     [this](QMdiSubWindow* window) { viewActivated(window ? window->widget() : nullptr); });
    setCentralWidget(m_mdi);
    // The child that has the keyboard answers its own access keys before the menu bar.
    new TMdiAccessKeys(m_mdi);
    buildMenus();
    buildToolbar();
    buildStatusBar();
    buildPopups();
    installHandlers();
    installProgramCommands();
    refreshCommandStates();
    // Pages and help open in the MDI area, at the browser window's own size; the window
    // draws as they need from its first showing.
    pagehost::prepare(this);
    TfrmBrowser::setHost([this](TfrmBrowser* browser) {
        if (!browser->getOnLink())
            browser->setOnLink(linkHandler());
        addMdiChild(browser, browser->size());
        browser->show();
    });
    TfrmBrowser::setSaveFolder([this] { return getPermanentValue(QStringLiteral("ReportFolder")); });
    QObject::connect(&TTableWindows::instance(), &TTableWindows::factoryChanged, this,
                     [this] { refreshCommandStates(); });
    setHelpViewer(&helpViewer());
}

TfrmMain::~TfrmMain()
{
    // The MDI area's children are closed by the widget's own destructor, after this
    // window's menus and commands are gone: their activation must not reach them.
    if (m_mdi)
        m_mdi->disconnect(this);
    setHelpViewer(nullptr);
    TfrmBrowser::setHost({});
    TfrmBrowser::setSaveFolder({});
    TfrmMessageDlg::setStatusBar(nullptr);
    if (applicationMainForm() == this)
        setApplicationMainForm(nullptr);
}

TfrmMain* TfrmMain::instance()
{
    return mainWindow().data();
}

// --- Commands ---

void TfrmMain::installHandlers()
{
    auto on = [this](const char* name, std::function<void()> handler) {
        m_handlers.insert(QString::fromLatin1(name), std::move(handler));
    };
    on("Exit1", [this] { close(); });
    on("Cut1", [this] { clipboard().cut(); });
    on("Copy1", [this] { clipboard().copy(); });
    on("Paste1", [this] { clipboard().paste(); });
    on("Delete1", [this] { clipboard().deleteSelection(); });
    // The active window prints as its own Print does; Print is off where it cannot.
    on("Print1", [this] {
        QMdiSubWindow* active = m_mdi->activeSubWindow();
        TView* view = active ? TView::ofWidget(active->widget()) : nullptr;
        if (view && view->canPrint())
            view->print();
    });
    on("Calculator1", [] { TfrmCalculator::showCalculator(); });
    on("SQLMonitor1", [this] { showSQLMonitor(); });
    on("ToDoList1", [this] {
        // Checked while the to-do window shows: the item then closes it.
        if (m_actions.value(QStringLiteral("ToDoList1"))->isChecked() && m_toDoController)
            m_toDoController->close();
        else
            createToDoController();
    });
    on("Preferences1", [this] { showPreferences(); });
    on("Cascade1", [this] { m_mdi->cascadeSubWindows(); });
    on("Tile1", [this] { m_mdi->tileSubWindows(); });
    on("ArrangeIcons1", [this] {
        // The minimised windows in a row along the bottom of the frame.
        int x = 0;
        for (QMdiSubWindow* child : m_mdi->subWindowList()) {
            if (!child->isMinimized())
                continue;
            const QSize size = child->size();
            child->move(x, m_mdi->viewport()->height() - size.height());
            x += size.width();
        }
    });
    on("Contents1", [this] { help(0); });
    on("Index1", [this] { HtmlHelp(this, m_helpFilename, HH_DISPLAY_INDEX, 0); });
    on("VantrellSoftwareontheWeb1", [this] { openLink(QStringLiteral("HomePageAddress")); });
    on("CustomerService1", [this] { openLink(QStringLiteral("SupportPageAddress")); });
    on("OnlineDiscussionForum1", [this] { openLink(QStringLiteral("ForumPageAddress")); });
    on("ResetDatabase1", [this] {
        TMaintenance(dataController()).resetDatabase(this, [this] {
            if (m_helloDialog)
                m_helloDialog->refresh();
        });
    });
    on("ResetRegistryEntries1", [this] { TMaintenance(dataController()).resetRegistryEntries(this, secretStore()); });
    on("WelcomeCenter1", [this] {
        if (!m_helloDialog)
            createHelloDialog();
    });
    // The information finder opens its records and wizards through the main window.
    on("InformationFinder1", [this] {
        TInformationFinderController::setHost(
            {[this](QWidget* window) { addMdiChild(window); },
             [this](const QString& tableWindow, int id) { openDataEntryController(tableWindow, id); },
             [this](const QString& menuItem) { runCommand(menuItem); }});
        TInformationFinderController::instance()->show();
    });
    on("CheckforProgramUpdates1", [] { TProgramUpdate().checkForUpdates(); });
    on("AboutQuillory1", [this] {
        TfrmAbout about(this);
        IModalRunner::current().run(about);
    });
    // The table items of the View menu open their record windows.
    for (const TMenuRow& row : menuRows()) {
        if (!(row.flags & rfTableItem))
            continue;
        const QString itemName = QString::fromLatin1(row.name);
        const QString windowName = QString::fromLatin1(row.table);
        on(row.name, [this, itemName, windowName] { tableWindowCommand(itemName, windowName); });
    }
}

void TfrmMain::help(int topicData)
{
    mainGuarded("help", [&] { HtmlHelp(this, m_helpFilename, HH_DISPLAY_TOPIC, topicData); });
}

void TfrmMain::helpContext(int context)
{
    mainGuarded("helpContext", [&] { HtmlHelp(this, m_helpFilename, HH_HELP_CONTEXT, context); });
}

QString TfrmMain::webAddress(const QString& settingName)
{
    // The addresses are settings of the program, with the maker's pages as defaults.
    static const QHash<QString, QString> defaults = {
        {QStringLiteral("HomePageAddress"), QStringLiteral("https://www.vantrell.example/")},
        {QStringLiteral("SupportPageAddress"), QStringLiteral("https://www.vantrell.example/Support")},
        {QStringLiteral("ForumPageAddress"), QStringLiteral("https://groups.vantrell.example/quillory")},
    };
    return TQLRSettings::instance().readStringOr(settingName, defaults.value(settingName));
}

void TfrmMain::openLink(const QString& settingName)
{
    // An address nothing opens is shown by the program's handler, its message naming the
    // address; the error does not travel on through the menu that started it.
    try {
        TSystem::instance().URL(webAddress(settingName));
    } catch (...) {
        exceptionHandler(this, std::current_exception());
    }
}

QMdiSubWindow* TfrmMain::addMdiChild(QWidget* child, const QSize& frameSize)
{
    QMdiSubWindow* frame = nullptr;
    if (frameSize.isValid()) {
        // Sized before it joins the area, which keeps a size that was set and places the
        // frame by it.
        frame = new QMdiSubWindow;
        frame->setWidget(child);
        frame->resize(m_mdi->isVisible() ? frameSize.boundedTo(m_mdi->viewport()->size()) : frameSize);
        m_mdi->addSubWindow(frame);
    } else {
        frame = m_mdi->addSubWindow(child);
    }
    frame->setAttribute(Qt::WA_DeleteOnClose);
    new TKeyboardToOpenedChild(frame, this);
    // A window that closes itself (its own Close button) takes its frame with it. Queued:
    // when the frame itself is what deletes the window, the frame is gone by then and
    // the call is dropped with it.
    QObject::connect(child, &QObject::destroyed, frame, &QWidget::close, Qt::QueuedConnection);
    return frame;
}

void TfrmMain::showPreferences()
{
    mainGuarded("showPreferences", [&] {
        bool wizard = false;
        {
            TfrmPreferences dialog(this);
            dialog.setHelpFile(m_helpFilename);
            wizard = dialog.execute();
        }
        if (wizard)
            runCommand(QStringLiteral("PreferencesWizard1"));
    });
}

void TfrmMain::showSQLMonitor()
{
    // One monitor at a time; with one open the command does nothing.
    if (m_sqlMonitor)
        return;
    auto* monitor = new TfrmSQLMonitor(dataController());
    m_sqlMonitor = monitor;
    addMdiChild(monitor, monitor->size());
    monitor->show();
}

// --- Settings ---

QString TfrmMain::getPermanentValue(const QString& key) const
{
    return m_settings.getPermanentValue(key);
}

bool TfrmMain::setPermanentValue(const QString& key, const QString& value) const
{
    return m_settings.setPermanentValue(key, value);
}

bool TfrmMain::setPermanentValueBool(const QString& key, bool value) const
{
    return m_settings.setPermanentValueBool(key, value);
}

bool TfrmMain::setPermanentValueInt(const QString& key, int value) const
{
    return m_settings.setPermanentValueInt(key, value);
}

bool TfrmMain::setPermanentValueDate(const QString& key, TDateTime value) const
{
    return m_settings.setPermanentValueDate(key, value);
}

void TfrmMain::initStyles() const
{
    m_settings.initStyles();
}

TDataController* TfrmMain::dataController()
{
    return TDataController::instance();
}

TClipboardController& TfrmMain::clipboard()
{
    return TClipboardController::instance();
}

ISecretStore& TfrmMain::secretStore() const
{
    return m_secrets ? *m_secrets : TSecretStore::instance();
}

// --- Status bar, hints, exceptions ---

QString TfrmMain::noticeLine()
{
    return QStringLiteral("Quillory - Copyright (C) Vantrell Software. All rights reserved.");
}

QString TfrmMain::getStatus() const
{
    return m_statusBar->getPanelText(0);
}

void TfrmMain::setStatus(const QString& text)
{
    try {
        if (!getStatusbarVisible() || text == m_statusBar->getPanelText(0))
            return;
        m_statusBar->setPanelText(0, text);
        // Only the bar is painted now; no other pending work runs in the middle of
        // whatever changed the status.
        m_statusBar->repaint();
    } catch (...) {
    }
}

void TfrmMain::setStatusPanel1(const QString& text)
{
    if (m_statusBar->panelCount() > 1)
        m_statusBar->setPanelTextAligned(1, text, Qt::AlignLeft | Qt::AlignVCenter);
}

void TfrmMain::sqlActiveHandler(const QString& sql, TConnection* connection, bool active)
{
    (void)sql;
    (void)connection;
    m_runningStatements += active ? 1 : -1;
    setStatus(m_runningStatements > 0 ? QStringLiteral("DATA") : QStringLiteral("READY!"));
}

void TfrmMain::hintHandler(const QString& hint)
{
    const QString text = longHint(hint);
    setStatusPanel1(text.isEmpty() ? noticeLine() : text);
}

void TfrmMain::exceptionHandler(QObject* sender, const std::exception_ptr& error)
{
    (void)sender;
    try {
        std::rethrow_exception(error);
    } catch (const TVantrellException& e) {
        e.show();
        setStatusPanel1(e.getTrace());
    } catch (const std::exception& e) {
        const QString message = QString::fromLocal8Bit(e.what());
        TfrmMessageDlg::showMessage(message, mkError, mbOK, 0);
        setStatusPanel1(message);
    } catch (...) {
        const QString message = QStringLiteral("An unknown error occurred.");
        TfrmMessageDlg::showMessage(message, mkError, mbOK, 0);
        setStatusPanel1(message);
    }
}

bool TfrmMain::getToolbarVisible() const
{
    return !m_toolbar->isHidden();
}

void TfrmMain::setToolbarVisible(bool value)
{
    m_toolbar->setVisible(value);
    setPermanentValueBool(QStringLiteral("ToolbarVisible"), value);
}

bool TfrmMain::getStatusbarVisible() const
{
    return !m_statusBar->isHidden();
}

void TfrmMain::showStatusbar(bool value)
{
    m_statusBar->setVisible(value);
    if (QWidget* area = m_statusBar->parentWidget())
        area->setVisible(value);
}

void TfrmMain::setStatusbarVisible(bool value)
{
    showStatusbar(value);
    setPermanentValueBool(QStringLiteral("StatusbarVisible"), value);
}

bool TfrmMain::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == cm::ClipboardChanged) {
        enableEditMenuItems();
        return true;
    }
    if (type == cm::ViewActivate) {
        viewActivated(static_cast<TViewActivateEvent*>(event)->view());
        return true;
    }
    if (type == QEvent::StatusTip) {
        hintHandler(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return TViewMainWindow::event(event);
}

// --- Start-up ---

double TfrmMain::programVersion()
{
    TSystem& system = TSystem::instance();
    return system.getMajorVersion() + system.getMinorVersion() / 100.0;
}

void TfrmMain::requestTerminate()
{
    m_terminateRequested = true;
    if (m_quitsApplication)
        QCoreApplication::quit();
}

bool TfrmMain::FormCreate()
{
    return mainGuarded("FormCreate", [&] {
        m_runningStatements = 0;
        // The stored placement (the first start: the middle of the desktop) before anything
        // gives the window system this window, as the splash below does: the window manager
        // then puts the frame exactly where it was stored.
        if (!restoreDimensionsNormal())
            windowplacement::centreOnScreen(this, QSize(kInitialWidth, kInitialHeight));
        // The about box serves as the splash while the program starts.
        auto splash = std::make_unique<TfrmAbout>(this);
        splash->setModal(false);
        splash->show();
        TEventPump::runPending();
        struct SplashCloser {
            std::unique_ptr<TfrmAbout>& splash;
            ~SplashCloser()
            {
                if (splash)
                    splash->close();
            }
        } closer{splash};

        m_actions.value(QStringLiteral("Exit1"))->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
        const QString dataFolder = TSystem::instance().getDataFolder();
        m_helpFilename = dataFolder + QStringLiteral("/help/index.html");
        m_rootStylesheet = dataFolder + QStringLiteral("/stylesheet.css");
        TfrmMessageDlg::setHelpFile(m_helpFilename);
        refreshCommandStates();

        if (!TEnvironmentChecker::instance().check()) {
            requestTerminate();
            return false;
        }
        TRand32::instance().reseed();

        m_statusBar->addPanel(75);
        m_statusBar->addPanel(-1);
        setStatusPanel1(noticeLine());

        if (!connect()) {
            // With what the last attempt found (a missing database file, the server's
            // refusal), which the person needs to mend it.
            QString message = QStringLiteral(
                "Unable to connect to specified datasource. Please check login parameters and try again.");
            const QString reason = dataController()->openFailure();
            if (!reason.isEmpty())
                message += QStringLiteral("\r\r") + reason;
            TfrmMessageDlg::showMessage(message, mkError, mbOK, 1000);
            requestTerminate();
            return false;
        }
        m_connected = true;

        TRecordLockManager& locks = TRecordLockManager::instance();
        switch (TToolbox::toInteger(getPermanentValue(QStringLiteral("DataSharingMode")))) {
        case 1: locks.setMode(lmMultiUser); break;
        case 2: locks.setMode(lmSingleUserChecked); break;
        case 3: locks.setMode(lmSingleUserUnchecked); break;
        default: break;
        }
        locks.login(TSystem::instance().getUser(), TSystem::instance().getComputer());

        TfrmMessageDlg::setStatusBar(m_statusBar);
        // Listens beside the SQL monitor, never instead of it.
        QObject::connect(dataController(), &TDataController::OnSQLActive, this, &TfrmMain::sqlActiveHandler);
        initStyles();
        TfrmMessageDlg::setMessageFont(getPermanentValue(QStringLiteral("DisplayNormalTypeface.Name")));
        TfrmMessageDlg::setHeadingFont(getPermanentValue(QStringLiteral("DisplayHeadingsTypeface.Name")));

        const bool statusbar = TToolbox::toBoolean(getPermanentValue(QStringLiteral("StatusbarVisible")));
        showStatusbar(statusbar);
        m_toolbar->setVisible(TToolbox::toBoolean(getPermanentValue(QStringLiteral("ToolbarVisible"))));

        m_lastBootCount = TToolbox::toInteger(getPermanentValue(QStringLiteral("LastBoot.Count")));
        const QString storedVersion = getPermanentValue(QStringLiteral("LastBoot.ProgramVersion"));
        m_lastProgramVersion = TToolbox::toReal(storedVersion);

        TfrmCalculator::setCloseAfterPaste(
            TToolbox::toBoolean(getPermanentValue(QStringLiteral("CloseCalculatorAfterPaste"))));
        const QString mode = getPermanentValue(QStringLiteral("CalculatorMode"));
        if (mode == QLatin1String("Algebraic")) {
            TfrmCalculator::setDefaultLogic(1);
            TfrmCalculator::setDefaultStackLines(0);
        } else if (mode == QLatin1String("RPN1")) {
            TfrmCalculator::setDefaultLogic(2);
            TfrmCalculator::setDefaultStackLines(0);
        } else if (mode == QLatin1String("RPN4")) {
            TfrmCalculator::setDefaultLogic(2);
            TfrmCalculator::setDefaultStackLines(1);
        }

        setPermanentValueInt(QStringLiteral("LastBoot.Count"), m_lastBootCount + 1);
        setPermanentValueDate(QStringLiteral("LastBoot.Date"), toDateTimeSerial(TClock::today()));
        // Compared as the stored text, so that a value written by this version is
        // never written again for a rounding difference.
        const QString version = QString::asprintf("%4.2f", programVersion());
        if (QString::asprintf("%4.2f", m_lastProgramVersion) != version || storedVersion.trimmed().isEmpty())
            setPermanentValue(QStringLiteral("LastBoot.ProgramVersion"), version);

        m_created = true;
        setStatus(QStringLiteral("READY!"));
        return true;
    });
}

QString TfrmMain::defaultDatasource()
{
    return TSystem::instance().getAppDataFolder() + QStringLiteral("/Quillory.db");
}

bool TfrmMain::connect()
{
    try {
        if (autoLogin())
            return true;
        TfrmLogin login(this, &secretStore());
        login.setHelpContext(8);
        login.setHelpFile(m_helpFilename);
        login.setRegistryKey(kRegistryKey);
        login.setDefaultProvider(TDataController::defaultProvider());
        login.setDefaultHost(QString());
        login.setDefaultDatasource(defaultDatasource());
        login.setDefaultUsername(QString());
        login.setDefaultPassword(QString());
        login.setAutoSave(true);
        if (!login.execute()) {
            requestTerminate();
            return false;
        }
        login.applyTo(*dataController());
        return dataController()->open();
    } catch (...) {
        return false;
    }
}

bool TfrmMain::autoLogin()
{
    try {
        if (!TSettingsGateway::getAutomaticLogin())
            return false;
        TAutoLoginValues values;
        if (!TLoginStore::loadAutoLogin(kRegistryKey, values, secretStore()))
            return false;
        TDataController* dc = dataController();
        const QString datasource = values.datasource.value_or(defaultDatasource());
        const QString provider =
            TfrmLogin::usableProvider(values.provider.value_or(TDataController::defaultProvider()));
        dc->setDatasource(datasource);
        dc->setProvider(provider);
        if (values.host)
            dc->setHost(*values.host);
        if (values.username)
            dc->setUsername(*values.username);
        if (values.rememberPassword.value_or(false) && values.password)
            dc->setPassword(*values.password);
        if (values.trustedConnection)
            dc->setTrustedConnection(*values.trustedConnection);
        TfrmLogin::routeDataSourceName(*dc);
        return dc->open();
    } catch (...) {
        return false;
    }
}

void TfrmMain::setVisible(bool visible)
{
    TViewMainWindow::setVisible(visible);
    // The windows that open with the main window open after the window system has it, so
    // that the window manager stacks the main window's tool window, the to-do list, above
    // its owner: a tool window that maps before its owner would end up below it.
    if (visible && m_created && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmMain::FormShow()
{
    mainGuarded("FormShow", [&] {
        if (m_lastBootCount == 0)
            firstRunDefaults();
        // At the first start the window that the first-run work opened (the preferences
        // wizard), which the person must answer first, keeps the keyboard; the list opens
        // beside it.
        createToDoController(m_lastBootCount > 0 || !m_mdi->currentSubWindow());
        if (m_lastBootCount > 0 && TToolbox::toBoolean(getPermanentValue(QStringLiteral("ShowHelloDialog"))))
            createHelloDialog();
    });
}

void TfrmMain::firstRunDefaults()
{
    mainGuarded("firstRunDefaults", [&] {
        const QStringList families = QFontDatabase::families();
        if (families.contains(QStringLiteral("Tahoma"))) {
            setPermanentValue(QStringLiteral("DisplayHeadingsTypeface.Name"), QStringLiteral("Tahoma"));
            setPermanentValueInt(QStringLiteral("DisplayHeadingsTypeface.Size"), 9);
            setPermanentValue(QStringLiteral("DisplayNormalTypeface.Name"), QStringLiteral("Tahoma"));
            setPermanentValueInt(QStringLiteral("DisplayNormalTypeface.Size"), 8);
            setPermanentValue(QStringLiteral("DisplaySmallTypeface.Name"), QStringLiteral("Tahoma"));
            setPermanentValueInt(QStringLiteral("DisplaySmallTypeface.Size"), 6);
        }
        if (families.contains(QStringLiteral("USPS Barcode")))
            setPermanentValue(QStringLiteral("BarcodeFont"), QStringLiteral("USPS Barcode"));
        showWelcomePage();
        // The preferences wizard in its first-run mode (its finish opens the welcome center).
        runCommand(QStringLiteral("PreferencesWizard.firstRun"));
    });
}

void TfrmMain::showWelcomePage()
{
    mainGuarded("showWelcomePage", [&] {
        THTTP page;
        page.addStyleSheetLink(m_rootStylesheet);
        if (!page.initTemporary(QStringLiteral("Dialog"), QString::fromLatin1(kDialogPageTemplate)))
            return;
        page.emitLine(QStringLiteral("<p class=\"topic\">Welcome to the Quillory!</p>"));
        page.emitLine(QStringLiteral(
            "<p>Thank you for choosing the Quillory. We are pleased to bring you this program for keeping your "
            "household's health insurance records, and we hope that it proves useful to you and your family. "
            "Your suggestions are always welcome: write to us at "
            "<a href=\"mailto:support@vantrell.example\">support@vantrell.example</a>.</p>"));
        page.done(THTTP::smNone);
        TfrmMessageDlg::showHTMLMessage(QStringLiteral("Welcome!"), page.getOutputFileName(), mkInformation, mbOK,
                                        1002);
    });
}

// --- Shut-down ---

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    m_closing = true;
    FormClose();
    event->accept();
}

bool TfrmMain::FormCloseQuery()
{
    return mainGuarded("FormCloseQuery", [&] {
        // Every open window is asked first; one refusal keeps the program running.
        for (QMdiSubWindow* child : m_mdi->subWindowList()) {
            TView* view = TView::ofWidget(child->widget());
            if (view && view->controller()) {
                if (view->callListener(vcCloseQuery, -1, this, {}, -1) == 0)
                    return false;
            }
        }
        for (QMdiSubWindow* child : m_mdi->subWindowList()) {
            if (!child->close())
                return false;
        }
        storeDimensions();
        return true;
    });
}

void TfrmMain::FormClose()
{
    struct Terminate {
        TfrmMain* window;
        ~Terminate() { window->requestTerminate(); }
    } terminate{this};
    mainGuarded("formClose", [&] {
        if (m_connected) {
            TRecordLockManager::instance().logout();
            TDataController* dc = dataController();
            if (dc->getStatus() == csReady)
                dc->close();
            m_connected = false;
        }
        TEventPump::runPending();
    });
}

// --- Welcome center, maintenance, update ---

void TfrmMain::createHelloDialog()
{
    mainGuarded("createHelloDialog", [&] {
        auto* hello = new TfrmHello(this, dataController(), m_mdi);
        m_helloDialog = hello;
        addMdiChild(hello);
        hello->setDragFromBody(true);
        hello->show();
        hello->hideCaptionBar();
        hello->fitHeight();
    });
}

namespace {

// The main window's side of the to-do list.
class TMainToDoHost final : public IToDoHost {
public:
    explicit TMainToDoHost(TfrmMain* main) : m_main(main) {}
    QString getPermanentValue(const QString& key) const override { return m_main->getPermanentValue(key); }
    void helpContext(int topic) override { m_main->helpContext(topic); }
    void showPreferences() override { m_main->action(QStringLiteral("Preferences1"))->trigger(); }
    void addFamilyMember(bool isSelf) override { m_main->addFamilyMember(isSelf); }
    void showFamilyMembers() override { m_main->showFamilyMembers(); }
    void addInsurancePolicy() override { m_main->addInsurancePolicy(); }
    void matchBillToEOB() override
    {
        m_main->action(QStringLiteral("MatchaMedicalBilltoanExplanationofBenefits1"))->trigger();
    }
    void manageOpenLetters() override {}

private:
    TfrmMain* m_main;
};

}  // namespace

void TfrmMain::createToDoController(bool takeKeyboard)
{
    mainGuarded("createToDoController", [&] {
        if (!m_toDoHost)
            m_toDoHost = std::make_unique<TMainToDoHost>(this);
        m_toDoController = new TToDoController(m_toDoHost.get(), dataController(), this,
                                               m_actions.value(QStringLiteral("ToDoList1")), takeKeyboard);
    });
}

TToDoController* TfrmMain::toDoController() const
{
    return m_toDoController.data();
}

void TfrmMain::startActivity(int activity)
{
    mainGuarded("startActivity", [&] {
        switch (activity) {
        case 1: addFamilyMember(true); break;
        case 2: addInsurancePolicy(); break;
        case 3: addFamilyMember(false); break;
        case 4: addBenefitCategory(); break;
        case 5: runCommand(QStringLiteral("AddanewHealthcareProvider1")); break;
        case 6: runCommand(QStringLiteral("RecordaVisittoaHealthcareProvider1")); break;
        case 7: runCommand(QStringLiteral("RecordaHealthcareProvidersBill1")); break;
        case 8: runCommand(QStringLiteral("EnteranExplanationofBenefits1")); break;
        case 9: runCommand(QStringLiteral("RecordaPaymenttoaHealthcareProvider1")); break;
        default: break;
        }
    });
}

void TfrmMain::addFamilyMember(bool isSelf)
{
    mainGuarded("addFamilyMember", [&] {
        runCommand(isSelf ? QString::fromLatin1(kAddSelfCommand) : QStringLiteral("AddanewFamilyMember1"));
    });
}

void TfrmMain::addInsurancePolicy()
{
    mainGuarded("addInsurancePolicy", [&] { runCommand(QStringLiteral("AddanewInsurancePolicy1")); });
}

void TfrmMain::addBenefitCategory()
{
    mainGuarded("addBenefitCategory", [&] { runCommand(QStringLiteral("AddaBenefitCategorytoanInsurancePolicy1")); });
}

void TfrmMain::newBenefitsPeriod()
{
    mainGuarded("newBenefitsPeriod", [&] { runCommand(QStringLiteral("BeginanewBenefitsPeriod1")); });
}

bool TfrmMain::confirmWarning(const QString& text)
{
    return TfrmWarning::confirm(this, text);
}

void TfrmMain::downloadUpdate()
{
    TProgramUpdate().downloadUpdate();
}
