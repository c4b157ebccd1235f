/*
 * Shows the program's HTML pages in a window with its own toolbar, history, find bar, and mail and
 * save commands. Loads asked for by the program, by history moves or by a refresh go through
 * doNavigate, which notes the expected page, starts the engine and then updates history and
 * controller; a followed help link joins the same path after the engine has begun. The engine's
 * page passes refused links back to the window, and its end-of-load reports are matched against
 * the expected address before pageLoaded is emitted. Page files registered with TPageFiles are
 * deleted together with the window that showed them.
 */
#include "ui/web/Browser.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSaveFile>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineFindTextResult>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "foundation/HtmlHelp.h"
#include "foundation/MessageDlg.h"
#include "foundation/System.h"
#include "foundation/Toolbox.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/LiteStatusBar.h"
#include "ui/framework/ClipboardController.h"
#include "ui/web/Email.h"
#include "ui/web/PageFiles.h"

namespace {

// The pointer turns null by itself when the window is destroyed, so browserInstance can tell that
// a new one is needed.
QPointer<TfrmBrowser>& sharedInstance()
{
    static QPointer<TfrmBrowser> instance;
    return instance;
}

// An empty function until setHost is called, in which case present shows the window itself. The
// save chooser and save folder below are kept the same way, with saveAs supplying their fallbacks.
TfrmBrowser::THost& host()
{
    static TfrmBrowser::THost value;
    return value;
}

TfrmBrowser::TSaveChooser& saveChooser()
{
    static TfrmBrowser::TSaveChooser value;
    return value;
}

TfrmBrowser::TSaveFolder& saveFolder()
{
    static TfrmBrowser::TSaveFolder value;
    return value;
}

// Negative because 0 is itself a valid standard icon number in Qt.
constexpr int kNoIcon = -1;

// A scheme must be longer than one letter, so the drive in "C:/reports/a.html" is not taken for
// one and the text is treated as a path. Relative paths are made absolute against the current
// folder.
QUrl pageUrl(const QString& location)
{
    const QUrl url(location);
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(QFileInfo(location).absoluteFilePath());
}

bool isWebAddress(const QString& location)
{
    const QString scheme = QUrl(location).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Undoes a file address to a path and leaves a plain path as it is, so the file operations accept
// either form of location.
QString localPath(const QString& location)
{
    const QUrl url(location);
    return url.isLocalFile() ? url.toLocalFile() : location;
}

// A help page: a file inside the help folder in use (links cannot climb out of it).
bool isHelpPage(const QUrl& url)
{
    if (!url.isLocalFile() || helpFolder().isEmpty())
        return false;
    // Canonical paths have links and ".." steps resolved, and are empty for something that does
    // not exist. The slash added below keeps "/app/help2/a.htm" from passing as a file of
    // "/app/help".
    const QString folder = QFileInfo(helpFolder()).canonicalFilePath();
    const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
    return !folder.isEmpty() && !file.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
}

QUrl withoutFragment(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveFragment);
}

// A page file this large makes a document of gigabytes in the engine's page process. A
// second one built beside it (the next page, or the same one refreshed) can run that
// process out of memory maps and end it, so the page after such a page is built in a new
// page process, the old one ending with its page.
constexpr qint64 kOwnProcessBytes = 8 * 1024 * 1024;

const QString kPageProcessEnded = QStringLiteral(
    "The page could not be shown: the page viewer stopped, most likely for lack of memory. Click Refresh Page to "
    "show it again.");

// Goes before what the system said of a failure, after the failure itself.
const QString kSystemSaid = QStringLiteral("\r\rThe system returned this error message: ");

const QString kReminder = QStringLiteral(
    "You haven't printed this document. Normally, documents of this type are intended to be printed. Do you want to "
    "print this document?\r\r* Yes - prints the document and closes the browser.\r* No - closes the browser without "
    "printing\r* Cancel - returns to the browser");

}  // namespace

// The page of the window's view. It follows no link by itself: the window's own loads
// (a new page, a history move, a reload) pass, a jump within the page passes, a help page
// opens here as the window's next page, and every other navigation is refused and handed
// to the window, which decides where it leads.
class TBrowserEnginePage : public QWebEnginePage {
public:
    // The window is held by a guarded pointer because the page is a child of the view, which is
    // destroyed after the window's own destructor has run.
    TBrowserEnginePage(TfrmBrowser* window, QObject* parent) : QWebEnginePage(parent), m_window(window) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        // Loads started through the view arrive as typed navigations and so are not mistaken for
        // clicked links. Frames inside a page are refused in this case and the next.
        if (type == NavigationTypeTyped || type == NavigationTypeReload)
            return isMainFrame;
        if (!isMainFrame)
            return false;
        // The two addresses are equal once their fragments are removed, as with "a.html#top"
        // followed from "a.html"; the engine just scrolls, and no history entry is made.
        if (url.hasFragment() && withoutFragment(url) == withoutFragment(this->url()))
            return true;
        // A help page is the engine's own navigation, made the window's next page. (Were
        // it refused and then loaded by the window, the end of the refused navigation
        // could come amid that load, and the engine tells one end of its loading
        // however many navigations it held: the page would never be told loaded.)
        if (m_window && isHelpPage(url)) {
            // Told before the navigation is accepted, so the window already expects this address
            // when the engine reports the end of the load.
            m_window->helpPageFollowed(url);
            return true;
        }
        if (m_window)
            m_window->linkRefused(url);
        return false;
    }
    // Drops the page's console messages, which the base class would otherwise write to the log.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

private:
    QPointer<TfrmBrowser> m_window;
};

TfrmBrowser::TfrmBrowser(QWidget* parent) : TViewForm(parent, QStringLiteral("frmBrowser"))
{
    failure::guarded<EBrowserError>(8301, "ctor", [&] {
        // Closing also destroys the window, and the destructor then removes the page files it
        // showed.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("Browser"));
        resize(787, 492);

        auto* frame = new QVBoxLayout(this);
        frame->setContentsMargins(3, 3, 3, 3);
        frame->setSpacing(0);
        setStyleSheet(QStringLiteral("TfrmBrowser { background: #000080; }"));
        setAutoFillBackground(true);
        QPalette framePalette = palette();
        framePalette.setColor(QPalette::Window, QColor(0, 0, 128));
        setPalette(framePalette);

        auto* bar = new QWidget(this);
        bar->setObjectName(QStringLiteral("toolBar"));
        bar->setAutoFillBackground(true);
        bar->setPalette(QApplication::palette());
        auto* barLayout = new QHBoxLayout(bar);
        barLayout->setContentsMargins(2, 2, 2, 2);
        barLayout->setSpacing(1);
        // The system menu's button shows the program's icon, as a window's title bar does.
        addButton(bar, QStringLiteral("cmdSystemMenu"), QString(), QStringLiteral("System Menu"), kNoIcon,
                  &TfrmBrowser::systemMenu)
            ->setIcon(QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_TitleBarMenuButton)
                                                          : QApplication::windowIcon());
        // Preferences and Options start disabled, and enableControls leaves them alone. Their
        // clicks go as commands to the current controller, with the button as sender.
        addButton(bar, QStringLiteral("cmdPreferences"), QStringLiteral("Preferences"), QStringLiteral("Preferences"),
                  kNoIcon, nullptr)
            ->setEnabled(false);
        addButton(bar, QStringLiteral("cmdOptions"), QStringLiteral("Options"), QStringLiteral("Options"), kNoIcon,
                  nullptr)
            ->setEnabled(false);
        connect(button(QStringLiteral("cmdPreferences")), &TLiteSpeedButton::OnClick, this,
                [this] { sendCommand(vcViewAsWizard, button(QStringLiteral("cmdPreferences"))); });
        connect(button(QStringLiteral("cmdOptions")), &TLiteSpeedButton::OnClick, this,
                [this] { sendCommand(vcFiltersChanged, button(QStringLiteral("cmdOptions"))); });
        addButton(bar, QStringLiteral("cmdPrintWithDialog"), QStringLiteral("Print..."),
                  QStringLiteral("Print this Page (Show Dialog)"), kNoIcon, &TfrmBrowser::print);
        // Connected by hand, since addButton takes an action without arguments and printPage needs
        // to be told not to show the dialog.
        addButton(bar, QStringLiteral("cmdPrintNow"), QStringLiteral("Print"), QStringLiteral("Print this Page NOW!"),
                  kNoIcon, nullptr);
        connect(button(QStringLiteral("cmdPrintNow")), &TLiteSpeedButton::OnClick, this, [this] { printPage(false); });
        addButton(bar, QStringLiteral("cmdSendTo"), QStringLiteral("Mail"),
                  QStringLiteral("Send to Mail Recipient as Message"), kNoIcon, &TfrmBrowser::sendTo);
        addButton(bar, QStringLiteral("cmdSendToAttached"), QStringLiteral("Attach"),
                  QStringLiteral("Send to Mail Recipient as Attachment"), kNoIcon, &TfrmBrowser::sendToAttached);
        addButton(bar, QStringLiteral("cmdCopy"), QStringLiteral("Copy"), QStringLiteral("Copy HTML to Clipboard"),
                  kNoIcon, &TfrmBrowser::copyPage);
        addButton(bar, QStringLiteral("cmdSaveAs"), QStringLiteral("Save"),
                  QStringLiteral("Save this File Permanently"), QStyle::SP_DialogSaveButton, &TfrmBrowser::saveAs);
        addButton(bar, QStringLiteral("cmdFind"), QStringLiteral("Find"), QStringLiteral("Find Text on this Page"),
                  kNoIcon, &TfrmBrowser::showFindBar);
        addButton(bar, QStringLiteral("cmdRefresh"), QString(), QStringLiteral("Refresh Page"),
                  QStyle::SP_BrowserReload, &TfrmBrowser::reload);
        addButton(bar, QStringLiteral("cmdBack"), QString(), QStringLiteral("Back"), QStyle::SP_ArrowBack,
                  &TfrmBrowser::back);
        addButton(bar, QStringLiteral("cmdBackList"), QStringLiteral("\u25BE"), QStringLiteral("Back ..."), kNoIcon,
                  nullptr);
        connect(button(QStringLiteral("cmdBackList")), &TLiteSpeedButton::OnClick, this, [this] { showList(true); });
        addButton(bar, QStringLiteral("cmdForward"), QString(), QStringLiteral("Forward"), QStyle::SP_ArrowForward,
                  &TfrmBrowser::forward);
        addButton(bar, QStringLiteral("cmdForwardList"), QStringLiteral("\u25BE"), QStringLiteral("Forward ..."),
                  kNoIcon, nullptr);
        connect(button(QStringLiteral("cmdForwardList")), &TLiteSpeedButton::OnClick, this,
                [this] { showList(false); });
        barLayout->addStretch(1);
        addButton(bar, QStringLiteral("cmdHelp"), QStringLiteral("HELP!"), QStringLiteral("HELP!"), kNoIcon,
                  &TfrmBrowser::help);
        addButton(bar, QStringLiteral("cmdMinimize"), QString(), QStringLiteral("Minimize"),
                  QStyle::SP_TitleBarMinButton, nullptr);
        connect(button(QStringLiteral("cmdMinimize")), &TLiteSpeedButton::OnClick, this, [this] { minimize(); });
        addButton(bar, QStringLiteral("cmdMaximize"), QString(), QStringLiteral("Maximize"),
                  QStyle::SP_TitleBarMaxButton, nullptr);
        connect(button(QStringLiteral("cmdMaximize")), &TLiteSpeedButton::OnClick, this, [this] { maximize(); });
        addButton(bar, QStringLiteral("cmdRestore"), QString(), QStringLiteral("Restore"),
                  QStyle::SP_TitleBarNormalButton, nullptr);
        connect(button(QStringLiteral("cmdRestore")), &TLiteSpeedButton::OnClick, this, [this] { restoreWindow(); });
        addButton(bar, QStringLiteral("cmdClose"), QString(), QStringLiteral("Close"), QStyle::SP_TitleBarCloseButton,
                  nullptr);
        connect(button(QStringLiteral("cmdClose")), &TLiteSpeedButton::OnClick, this, [this] { close(); });
        frame->addWidget(bar);

        auto* line = new QFrame(this);
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background: #0000FF;"));
        frame->addWidget(line);

        m_titlePanel = new QLabel(this);
        m_titlePanel->setObjectName(QStringLiteral("pnlTitle"));
        m_titlePanel->setAutoFillBackground(true);
        QPalette titlePalette = m_titlePanel->palette();
        titlePalette.setColor(QPalette::Window, titlePalette.color(QPalette::Highlight));
        titlePalette.setColor(QPalette::WindowText, titlePalette.color(QPalette::HighlightedText));
        m_titlePanel->setPalette(titlePalette);
        QFont titleFont = m_titlePanel->font();
        titleFont.setBold(true);
        m_titlePanel->setFont(titleFont);
        m_titlePanel->setContentsMargins(4, 1, 4, 1);
        frame->addWidget(m_titlePanel);

        // The view has to exist before attachEnginePage, which makes the engine page its child and
        // sets it on the view.
        m_view = new QWebEngineView(this);
        m_view->setObjectName(QStringLiteral("iBrowser"));
        attachEnginePage();
        // The engine's own menu would move through its history, not the window's.
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
        frame->addWidget(m_view, 1);

        m_findBar = new QWidget(this);
        m_findBar->setAutoFillBackground(true);
        m_findBar->setPalette(QApplication::palette());
        auto* findLayout = new QHBoxLayout(m_findBar);
        findLayout->setContentsMargins(4, 2, 4, 2);
        findLayout->addWidget(new QLabel(QStringLiteral("Find:"), m_findBar));
        m_findEdit = new QLineEdit(m_findBar);
        m_findEdit->setObjectName(QStringLiteral("edtFind"));
        findLayout->addWidget(m_findEdit, 1);
        connect(m_findEdit, &QLineEdit::returnPressed, this, [this] { findText(m_findEdit->text()); });
        m_findBar->hide();
        frame->addWidget(m_findBar);

        m_status = new TLiteStatusBar(this);
        m_status->addPanel(-1);
        frame->addWidget(m_status);

        // Both calls look the buttons up by name, so they come after the whole toolbar is built.
        enableControls();
        updateWindowButtons();
    });
}

TfrmBrowser::~TfrmBrowser()
{
    // The page goes with the view, after this window: nothing it reports reaches the window.
    if (m_page)
        disconnect(m_page, nullptr, this, nullptr);
    try {
        failure::guarded<EBrowserError>(8302, "dtor", [&] {
            QStringList deleted;
            // The same file may have been shown more than once, so paths already handled are
            // skipped. Files not registered with TPageFiles, such as a page the user opened from
            // elsewhere, are left on disk.
            for (const QString& file : std::as_const(m_shownFiles)) {
                const QString path = localPath(file);
                if (deleted.contains(path) || !TPageFiles::contains(path))
                    continue;
                deleted.append(path);
                try {
                    TToolbox::deleteFile(path);
                } catch (const std::exception&) {
                    // Already gone: the closing goes on.
                }
                // The entry is taken out of the register even when the deletion failed.
                TPageFiles::remove(path);
            }
            // A browser that is not the shared one leaves the shared pointer as it is.
            if (sharedInstance() == this || m_shared)
                sharedInstance().clear();
        });
    } catch (...) {
        // A destructor raises nothing.
    }
}

// The pointer is stored before the window is presented, so a host that asks for the shared browser
// while showing it gets this window and not a second one.
TfrmBrowser* TfrmBrowser::browserInstance()
{
    return failure::guarded<EBrowserError>(8300, "browserInstance", [] {
        if (!sharedInstance()) {
            auto* browser = new TfrmBrowser();
            browser->m_shared = true;
            sharedInstance() = browser;
            present(browser);
        }
        return sharedInstance().data();
    });
}

void TfrmBrowser::present(TfrmBrowser* browser)
{
    if (host())
        host()(browser);
    else
        browser->show();
}

void TfrmBrowser::setHost(THost value)
{
    host() = std::move(value);
}

void TfrmBrowser::setSaveChooser(TSaveChooser chooser)
{
    saveChooser() = std::move(chooser);
}

void TfrmBrowser::setSaveFolder(TSaveFolder folder)
{
    saveFolder() = std::move(folder);
}

// Makes a button, adds it to the bar's layout and returns it for further setup. The name matters,
// because button() finds it again by that name; a null action leaves the click for the caller to
// connect.
TLiteSpeedButton* TfrmBrowser::addButton(QWidget* bar, const QString& name, const QString& caption, const QString& hint,
                                         int icon, void (TfrmBrowser::*action)())
{
    auto* b = new TLiteSpeedButton(bar);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    if (icon != kNoIcon)
        b->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(icon)));
    if (!caption.isEmpty())
        b->setText(caption);
    // A caption takes precedence over an icon: Save is given both and shows its text, while Back
    // has an empty caption and shows its arrow.
    b->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
    if (action)
        connect(b, &TLiteSpeedButton::OnClick, this, action);
    bar->layout()->addWidget(b);
    return b;
}

// Gives null for an unknown name, and the callers use the result unchecked, so a button renamed in
// the constructor must be renamed in each lookup too.
TLiteSpeedButton* TfrmBrowser::button(const QString& name) const
{
    return findChild<TLiteSpeedButton*>(name);
}

// The topic and the help file may be set in either order; the Help button comes on once both are
// there.
void TfrmBrowser::setHelpContext(int topic)
{
    m_helpContext = topic;
    enableControls();
}

void TfrmBrowser::setHelpFile(const QString& file)
{
    m_helpFile = file;
    enableControls();
}

void TfrmBrowser::setTitle(const QString& title)
{
    m_title = title;
    setWindowTitle(QStringLiteral("Browser - ") + title);
    m_titlePanel->setText(title);
}

void TfrmBrowser::navigate(const QString& title, const QString& location)
{
    doNavigate(nullptr, title, false, false, location);
}

// Keeps the present title; otherwise the same as navigate, with a new history entry and no
// controller.
void TfrmBrowser::openLocation(const QString& location)
{
    doNavigate(nullptr, m_title, false, false, location);
}

void TfrmBrowser::showControlled(TController* controller, const QString& title, const QString& location)
{
    doNavigate(controller, title, false, false, location);
}

// Goes through doNavigate and not the engine's own reload, so a very large page gets a new page
// process here too. The null controller has no effect, because a refresh leaves the current one in
// place.
void TfrmBrowser::reload()
{
    if (m_index < 0 || m_index >= m_history.size())
        return;
    const TNavigationItem item = m_history.at(m_index);
    doNavigate(nullptr, item.title, true, false, item.location);
}

void TfrmBrowser::doNavigate(TController* controller, const QString& title, bool refresh, bool historyMove,
                             const QString& location)
{
    failure::guarded<EBrowserError>(8305, "doNavigate", [&] {
        // Web pages are the user's browser's business.
        if (isWebAddress(location)) {
            // Leaves before the title, the history or the loading state is touched, so the page on
            // show stays as it was.
            TSystem::instance().openLink(location);
            return;
        }
        m_navigating = true;
        // Clears the flag when the function is left by an exception as well as by a normal return.
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{m_navigating};
        setTitle(title);
        // Must come before startLoading, while m_location still names the page being left. After a
        // 9 MB page even a small one gets a new engine page; a file that is gone has size 0 and
        // does not cause a change.
        if (!m_location.isEmpty() && QFileInfo(localPath(m_location)).size() >= kOwnProcessBytes)
            attachEnginePage();
        // The page loads from its file in the background (a file has no size limit).
        startLoading(location);
        m_view->load(m_loadingUrl);
        enterPage(controller, title, refresh, historyMove, location);
    });
}

// The engine is already loading this page when the window hears of it, so no load is started here.
// The rest matches a normal navigation: the title is kept, a history entry is added and the old
// controller is released.
void TfrmBrowser::helpPageFollowed(const QUrl& url)
{
    failure::guarded<EBrowserError>(8305, "doNavigate", [&] {
        m_status->setPanelText(0, url.toString());
        const QString location = url.toLocalFile();
        startLoading(location);
        enterPage(nullptr, m_title, false, false, location);
    });
}

// Sets down what loadingEnded compares the engine's reports with, so it has to run before the
// engine can report on the new page. Clearing m_stoppedByLink keeps a stop during the last load
// from being counted against this one.
void TfrmBrowser::startLoading(const QString& location)
{
    m_location = location;
    m_loadingUrl = pageUrl(location);
    m_loading = true;
    m_stoppedByLink = false;
}

// A new page changes both history and controller, a history move just the controller, and a
// refresh neither.
void TfrmBrowser::enterPage(TController* controller, const QString& title, bool refresh, bool historyMove,
                            const QString& location)
{
    // A history move has already changed m_index, so the buttons are brought up to date here;
    // addNavigationInfo does that itself for a new page.
    if (refresh || historyMove) {
        enableControls();
    } else {
        // Remembered for the destructor, which deletes those of the files that TPageFiles lists.
        m_shownFiles.append(location);
        addNavigationInfo(controller, title, location);
    }
    if (!refresh) {
        // The old controller is told to stop before the new one starts, even when both are the
        // same object. A page without a controller leaves the window with none.
        if (TController* current = this->controller())
            current->deactivate();
        setController(controller);
        if (controller)
            controller->activate();
    }
}

void TfrmBrowser::attachEnginePage()
{
    QWebEnginePage* previous = m_page;
    m_page = new TBrowserEnginePage(this, m_view);
    // The pages are the program's own and need no scripts; nothing they hold reaches
    // the network or opens windows.
    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    // The engine sends an empty address when the mouse leaves a link, which clears the panel
    // again.
    connect(m_page, &QWebEnginePage::linkHovered, this, [this](const QString& url) { m_status->setPanelText(0, url); });
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        // Success, failure and a stop all count as an end; loadingEnded sorts them out.
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
            loadingEnded(info);
    });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    pageProcessEnded();
            });
    // The view is moved to the new page before the old one is deleted, so it is not left with a
    // destroyed page.
    m_view->setPage(m_page);
    delete previous;
}

void TfrmBrowser::linkRefused(const QUrl& url)
{
    // The engine reports an end for the refused navigation too, and loadingEnded uses this list to
    // recognise it.
    m_refusedLinks.append(withoutFragment(url));
    // Handled after the engine's call returns: the handler may open windows.
    QTimer::singleShot(0, this, [this, url] { followLink(url); });
}

// Decides whether a report ends the window's load, interrupts it or has nothing to do with it. Say
// B is loading and link L is clicked on the old page: the end of L sets m_stoppedByLink and loads
// B again. If a failure of B without an error then arrives, B is loaded once more and the flag is
// cleared. The next end of B is passed on through pageLoaded.
void TfrmBrowser::loadingEnded(const QWebEngineLoadingInfo& info)
{
    const QUrl ended = withoutFragment(info.url());
    // Taken off the list before the test for a load under way, as a link clicked on an idle page
    // would otherwise stay there and match a later report. One entry goes for each report, since
    // the same link can be refused twice.
    const bool refused = m_refusedLinks.removeOne(ended);
    if (!m_loading)
        return;
    // Both addresses are tried, because the view may still name another page while the expected
    // one is loading.
    const bool ours = ended == withoutFragment(m_view->url()) || ended == withoutFragment(m_loadingUrl);
    // A link clicked on the page being replaced stops the engine's loading, the window's
    // page with it. The engine may tell of that stop once more, late, as a failure
    // without any error in the name of the window's page, which then loads untold. Either
    // way the page is loaded again, after the engine's call.
    const bool lateStop = ours && m_stoppedByLink && info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
        info.errorDomain() == QWebEngineLoadingInfo::NoErrorDomain;
    if ((!ours && refused) || lateStop) {
        // Becomes true after a stop by a link and false after the late report, so a second such
        // failure counts as the real result and the page is not loaded without end.
        m_stoppedByLink = !lateStop;
        QTimer::singleShot(0, this, [this, url = m_loadingUrl] {
            // By the time the timer fires the user may have gone to another page or the load may
            // have ended; the address captured earlier shows whether the retry still applies.
            if (m_loading && m_loadingUrl == url)
                m_view->load(url);
        });
        return;
    }
    if (!ours)
        return;
    // Cleared before the signal, so a receiver that navigates at once can set it again for its own
    // load.
    m_loading = false;
    emit pageLoaded(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
}

void TfrmBrowser::pageProcessEnded()
{
    // The view is left empty. A load under way has failed; the user is told after the
    // engine's call has returned.
    if (m_loading) {
        m_loading = false;
        emit pageLoaded(false);
    }
    QTimer::singleShot(0, this, [] { TfrmMessageDlg::showMessage(kPageProcessEnded, mkError, mbOK, 0); });
}

// From history A, B, C with A on show, opening D moves the index to 1, drops B and C and leaves A,
// D with m_last at 1.
void TfrmBrowser::addNavigationInfo(TController* controller, const QString& title, const QString& location)
{
    failure::guarded<EBrowserError>(8304, "addNavigationInfo", [&] {
        ++m_index;
        // Later entries are dropped; the history grows as far as it is used.
        while (m_history.size() > m_index)
            m_history.removeLast();
        m_history.append(TNavigationItem{title, location, controller});
        m_last = m_index;
        enableControls();
    });
}

// Works from m_index and m_last, so it has to run after each change to them. With three entries
// and the middle one shown (index 1, last 2), both directions are enabled.
void TfrmBrowser::enableControls()
{
    failure::guarded<EBrowserError>(8303, "enableControls", [&] {
        button(QStringLiteral("cmdHelp"))->setEnabled(m_helpContext > 0 && !m_helpFile.isEmpty());
        button(QStringLiteral("cmdBack"))->setEnabled(m_index > 0);
        button(QStringLiteral("cmdBackList"))->setEnabled(m_index > 0);
        button(QStringLiteral("cmdForward"))->setEnabled(m_index < m_last);
        button(QStringLiteral("cmdForwardList"))->setEnabled(m_index < m_last);
    });
}

void TfrmBrowser::goToEntry(int index)
{
    if (index < 0 || index > m_last || index >= m_history.size())
        return;
    // Set before the navigation, because enterPage works out the button states from it. The
    // entry's own controller is passed along and becomes active again with its page.
    m_index = index;
    const TNavigationItem item = m_history.at(index);
    doNavigate(item.controller, item.title, false, true, item.location);
}

void TfrmBrowser::back()
{
    failure::guarded<EBrowserError>(8311, "cmdBackClick", [&] {
        if (m_index > 0)
            goToEntry(m_index - 1);
    });
}

void TfrmBrowser::forward()
{
    failure::guarded<EBrowserError>(8312, "cmdForwardClick", [&] {
        if (m_index < m_last)
            goToEntry(m_index + 1);
    });
}

// Lists the entries before the current one, oldest first; at index 2 these are 0 and 1. Each
// action carries its history index, so pages with equal titles stay distinct. The menu is left for
// the caller to delete.
QMenu* TfrmBrowser::backListMenu()
{
    return failure::guarded<EBrowserError>(8309, "showBackList", [&] {
        auto* menu = new QMenu(this);
        for (int i = 0; i < m_index; ++i)
            menu->addAction(m_history.at(i).title)->setData(i);
        return menu;
    });
}

QMenu* TfrmBrowser::forwardListMenu()
{
    return failure::guarded<EBrowserError>(8310, "showForwardList", [&] {
        auto* menu = new QMenu(this);
        for (int i = m_index + 1; i <= m_last; ++i)
            menu->addAction(m_history.at(i).title)->setData(i);
        return menu;
    });
}

// Waits until the menu is closed; a null action means nothing was chosen. The menu is deleted
// after the choice has been used, since the action belongs to it.
void TfrmBrowser::showList(bool backwards)
{
    QMenu* menu = backwards ? backListMenu() : forwardListMenu();
    TLiteSpeedButton* anchor = button(backwards ? QStringLiteral("cmdBackList") : QStringLiteral("cmdForwardList"));
    QAction* chosen = menu->exec(anchor->mapToGlobal(QPoint(0, anchor->height())));
    if (chosen) {
        failure::guarded<EBrowserError>(8308, "popupMenuClick", [&] { goToEntry(chosen->data().toInt()); });
    }
    menu->deleteLater();
    enableControls();
}

// Links with the data scheme are the program's own commands and go to the handler, if one is set.
// Web and mail addresses go to the system, and other schemes are just shown in the status bar.
void TfrmBrowser::followLink(const QUrl& url)
{
    const QString link = url.toString();
    m_status->setPanelText(0, link);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("data")) {
        if (m_onLink)
            m_onLink(this, link);
    } else if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
               scheme == QLatin1String("mailto")) {
        TSystem::instance().openLink(link);
    }
}

// Reads the page's file and not what the engine holds, so the result is the HTML source, taken as
// UTF-8. An unreadable file gives an empty text.
QString TfrmBrowser::pageText() const
{
    QFile file(localPath(m_location));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool TfrmBrowser::saveAsFile(const QString& fileName, QString* failure)
{
    // The parameter named failure does not hide the namespace here, since a name before "::" is
    // not looked up among variables.
    return failure::guarded<EBrowserError>(8306, "saveAs", [&] {
        auto failed = [&](const QString& reason) {
            if (failure)
                *failure = reason;
            return false;
        };
        QFile source(localPath(m_location));
        if (!source.open(QIODevice::ReadOnly))
            return failed(QStringLiteral("the page's own file could not be read: ") + source.errorString());
        // Written whole or not at all, readable by its owner only: it holds personal data.
        QSaveFile target(fileName);
        if (!target.open(QIODevice::WriteOnly))
            return failed(target.errorString());
        // Set before the first byte is written, so the content is not readable by others even
        // while the copy is being made.
        target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Copied in pieces of 16 KB, so a page of many megabytes is not held in memory whole.
        while (!source.atEnd()) {
            const QByteArray piece = source.read(16384);
            if (target.write(piece) != piece.size()) {
                const QString reason = target.errorString();
                // Discards the temporary file, so a file already standing under the target name
                // keeps its old content.
                target.cancelWriting();
                return failed(reason);
            }
        }
        // The target appears under its name when commit succeeds; until then the data sits in a
        // temporary file. A failed commit is reported like a failed write.
        return target.commit() || failed(target.errorString());
    });
}

void TfrmBrowser::saveAs()
{
    const QString caption = QStringLiteral("Save Report as...");
    const QString filter = QStringLiteral("Web Page (*.htm *.html);;All Files (*)");
    // The report folder, where the program writes its pages; without one, the page's own.
    QString folder = saveFolder() ? saveFolder()() : QString();
    if (folder.isEmpty() && !localPath(m_location).isEmpty())
        folder = QFileInfo(localPath(m_location)).absolutePath();
    QString name;
    // A chooser that has been set replaces the file dialog entirely; in both cases an empty name
    // means the user cancelled.
    if (saveChooser())
        name = saveChooser()(this, caption, folder, filter);
    else
        name = QFileDialog::getSaveFileName(this, caption, folder, filter);
    if (name.isEmpty())
        return;
    // A name typed as "report" is saved as "report.html", while "report.htm" stays as typed.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".html");
    QString failure;
    if (!saveAsFile(name, &failure))
        TfrmMessageDlg::showMessage(QStringLiteral("The page could not be saved as ") + name + QStringLiteral(": ") +
                                        failure + QLatin1Char('.'),
                                    mkError, mbOK, 0);
}

void TfrmBrowser::copyPage()
{
    TClipboardController::instance().copyText(pageText());
}

void TfrmBrowser::sendTo()
{
    try {
        TEmail email;
        email.setSubject(m_title);
        const QString text = pageText();
        // The mailer itself is asked whether it can carry the text, so the limit follows the way
        // the mail is handed over.
        if (TEmail::mailer().canCarryBody(text)) {
            email.setLongText(text);
        } else {
            // Too long for a message text on the way to the mail program: the page
            // goes as an attachment instead.
            email.setTruncAttFN(false);
            email.attachment().append(localPath(m_location));
        }
        const int result = email.SendMail();
        tellNotSent(result, email.failure());
    } catch (const EMapiUnavailable&) {
        TfrmMessageDlg::showMessage(EMapiUnavailable::message(), mkError, mbOK, 0);
    }
}

void TfrmBrowser::sendToAttached()
{
    try {
        TEmail email;
        email.setTruncAttFN(false);
        email.setSubject(m_title);
        email.attachment().append(localPath(m_location));
        const int result = email.SendMail();
        tellNotSent(result, email.failure());
    } catch (const EMapiUnavailable&) {
        TfrmMessageDlg::showMessage(EMapiUnavailable::message(), mkError, mbOK, 0);
    }
}

void TfrmBrowser::tellNotSent(int result, const QString& systemText)
{
    // The user's own cancel needs no word; any other failure is told, never silent, with
    // what the system said.
    if (result == SUCCESS_SUCCESS || result == MAPI_USER_ABORT)
        return;
    // A missing attachment gets its own message, because the page's file may have been deleted
    // since it was shown.
    QString text = result == MAPI_E_ATTACHMENT_NOT_FOUND
        ? QStringLiteral("The page's file no longer exists. Nothing was sent.")
        : QStringLiteral("The page could not be handed to the mail program. Nothing was sent.");
    if (!systemText.isEmpty())
        text += kSystemSaid + systemText;
    TfrmMessageDlg::showMessage(text, mkError, mbOK, 0);
}

// Does nothing until a page has been opened. The earlier search text is selected, so typing
// replaces it and Enter repeats it.
void TfrmBrowser::showFindBar()
{
    failure::guarded<EBrowserError>(8307, "cmdFindClick", [&] {
        if (m_location.isEmpty())
            return;
        m_findBar->show();
        m_findEdit->setFocus();
        m_findEdit->selectAll();
    });
}

void TfrmBrowser::findText(const QString& text, std::function<void(bool)> done)
{
    if (text.isEmpty()) {
        if (done)
            done(false);
        return;
    }
    // The engine answers later, perhaps after the window has gone. The guarded pointer protects
    // the status bar in that case, and the caller's function is still told the result.
    QPointer<TfrmBrowser> self(this);
    m_view->page()->findText(text, {}, [self, text, done = std::move(done)](const QWebEngineFindTextResult& result) {
        const bool found = result.numberOfMatches() > 0;
        if (self && !found)
            self->m_status->setPanelText(
                0, QStringLiteral("\"") + text + QStringLiteral("\" was not found on this page."));
        if (done)
            done(found);
    });
}

void TfrmBrowser::help()
{
    // Tests the same condition as the Help button's state, so a call that does not come from the
    // button is harmless when no topic is set.
    if (m_helpContext > 0 && !m_helpFile.isEmpty())
        HtmlHelp(this, m_helpFile, HH_HELP_CONTEXT, m_helpContext);
}

// Without a controller the command is dropped. The result the controller writes back is not used.
void TfrmBrowser::sendCommand(int command, QObject* sender)
{
    if (TController* target = controller()) {
        int result = 0;
        target->viewListener(static_cast<TViewCommand>(command), -1, result, sender, QString());
    }
}

// Stands in for a title bar's system menu. The menu is a local object, which works because exec
// returns only once it has been closed.
void TfrmBrowser::systemMenu()
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("&Restore"), this, [this] { restoreWindow(); })
        ->setEnabled(windowState().testFlag(Qt::WindowMaximized) || windowState().testFlag(Qt::WindowMinimized));
    menu.addAction(QStringLiteral("&Move"))->setEnabled(false);
    menu.addAction(QStringLiteral("&Size"))->setEnabled(false);
    menu.addAction(QStringLiteral("Mi&nimize"), this, [this] { minimize(); });
    menu.addAction(QStringLiteral("&Maximize"), this, [this] { maximize(); });
    menu.addSeparator();
    QAction* closeAction = menu.addAction(QStringLiteral("&Close"), this, [this] { close(); });
    closeAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    menu.exec(mapToGlobal(QPoint(0, 0)));
}

// A normal window offers Maximize, a maximized one Restore, and a minimized one both. Needs
// running after each change of state, which afterMaximize and afterRestore do.
void TfrmBrowser::updateWindowButtons()
{
    const Qt::WindowStates state = windowState();
    button(QStringLiteral("cmdMaximize"))->setVisible(!state.testFlag(Qt::WindowMaximized));
    button(QStringLiteral("cmdRestore"))
        ->setVisible(state.testFlag(Qt::WindowMaximized) || state.testFlag(Qt::WindowMinimized));
}

void TfrmBrowser::afterMaximize()
{
    updateWindowButtons();
}

void TfrmBrowser::afterRestore()
{
    updateWindowButtons();
}

void TfrmBrowser::closeEvent(QCloseEvent* event)
{
    // Not while the page is printing: the print waits for this window.
    if (m_printing) {
        event->ignore();
        return;
    }
    // The reminder appears when it is switched on and the page has not been printed. Cancel keeps
    // the window open, No closes it, and Yes prints without the dialog and then goes on to close.
    if (!m_printed && m_printReminder) {
        const int answer = TfrmMessageDlg::showMessage(kReminder, mkConfirmation, mbYes | mbNo | mbCancel, 26);
        if (answer == mrCancel) {
            event->ignore();
            return;
        }
        if (answer == mrYes)
            printPage(false);
    }
    // Reached once nothing has held the closing back; the window and its registered page files go
    // soon after.
    TViewForm::closeEvent(event);
}
