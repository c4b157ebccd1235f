#pragma once
// The program's window for pages: an MDI child with a browser engine view that shows the
// HTML files of reports and letters, with its own tool bar (print, mail, copy, save,
// find, refresh, back and forward, help) and a history. Pages load from their files in
// the background, so the window answers input while a long page loads. The view follows
// no link itself: a link the user activates goes to the window's link handler when it is
// one of the program's "data:" links, opens inside the window when it is a help page, and
// goes to the user's desktop when it is a web or mail address. When the window closes it
// deletes the page files the program wrote that it has shown.
#include <QList>
#include <QMarginsF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>

#include "foundation/VantrellException.h"
#include "ui/framework/View.h"
#include "ui/web/LinkHandler.h"

class QLabel;
class QLineEdit;
class QMenu;
class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineView;
class QWidget;
class TController;
class TLiteSpeedButton;
class TLiteStatusBar;
class QPageLayout;
class QPrinter;

QUILLORY_UNIT_ERROR(EBrowserError, "TBrowser::");

// One history entry.
struct TNavigationItem {
    QString title;
    QString location;
    QPointer<TController> controller;
};

class TfrmBrowser : public TViewForm {
    Q_OBJECT
public:
    explicit TfrmBrowser(QWidget* parent = nullptr);
    ~TfrmBrowser() override;

    // The shared window (created on first use and shown); it is created again after the
    // user closed it.
    static TfrmBrowser* browserInstance();
    // Shows a new window: through the installed host (the main window puts it into its
    // MDI area), else as a window of its own.
    static void present(TfrmBrowser* browser);
    using THost = std::function<void(TfrmBrowser*)>;
    static void setHost(THost host);
    // Where Save asks for a file name: (window, caption, folder to start in, filter) ->
    // the chosen name or an empty text. The default is Qt's file dialog.
    using TSaveChooser = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;
    static void setSaveChooser(TSaveChooser chooser);
    // The folder that Save starts in (the program's report folder); without one, the
    // folder of the page shown.
    using TSaveFolder = std::function<QString()>;
    static void setSaveFolder(TSaveFolder folder);

    void setOnLink(TLinkHandler handler) { m_onLink = std::move(handler); }
    const TLinkHandler& getOnLink() const { return m_onLink; }
    void setHelpContext(int topic);
    void setHelpFile(const QString& file);
    void setTitle(const QString& title);
    QString getTitle() const { return m_title; }
    QString getLocation() const { return m_location; }
    bool isShared() const { return m_shared; }
    bool isPrinted() const { return m_printed; }
    void setPrintReminder(bool on) { m_printReminder = on; }

    // A new page.
    void navigate(const QString& title, const QString& location);
    void openLocation(const QString& location);
    void showControlled(TController* controller, const QString& title, const QString& location);
    // The current entry again (no history entry, no shown file).
    void reload();
    void back();
    void forward();
    // The pop-up lists of earlier and later entries (each action's data: the entry index).
    QMenu* backListMenu();
    QMenu* forwardListMenu();
    void goToEntry(int index);

    // Prints the page with the window's margins (top and bottom 1 inch, left and right
    // half an inch), or with the given ones (inches); waits until the page is printed.
    void printPage(bool withDialog);
    void printPage(bool withDialog, const QMarginsF& inches);
    // The page's file saved as the given file (created anew, mode 0600); true when written.
    // A copy of the page's file; false with the reason in the system's words.
    bool saveAsFile(const QString& fileName, QString* failure = nullptr);
    void saveAs();
    void copyPage();
    void sendTo();
    void sendToAttached();
    // Finds the next place of the text on the page (wrapping); the answer (true when
    // found) comes when the search is done.
    void findText(const QString& text, std::function<void(bool)> done = {});

    void enableControls() override;
    void print() override { printPage(true); }
    bool canPrint() const override { return true; }
    bool canFind() const override { return true; }
    void afterMaximize() override;
    void afterRestore() override;

    const QList<TNavigationItem>& history() const { return m_history; }
    int historyIndex() const { return m_index; }
    const QStringList& shownFiles() const { return m_shownFiles; }
    QWebEngineView* webView() const { return m_view; }
    // True from the start of a page's load until it is loaded (or failed).
    bool isLoading() const { return m_loading; }
    TLiteStatusBar* statusBar() const { return m_status; }
    QLabel* titlePanel() const { return m_titlePanel; }
    TLiteSpeedButton* button(const QString& name) const;

signals:
    // A page (the window's own or a help page) has finished loading.
    void pageLoaded(bool ok);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void doNavigate(TController* controller, const QString& title, bool refresh, bool historyMove,
                    const QString& location);
    // The window's page is the one at the location from now on, loading.
    void startLoading(const QString& location);
    // The history, the shown files and the page's controller after a new page.
    void enterPage(TController* controller, const QString& title, bool refresh, bool historyMove,
                   const QString& location);
    // A help page link that the engine follows in the window: the window's next page.
    void helpPageFollowed(const QUrl& url);
    void addNavigationInfo(TController* controller, const QString& title, const QString& location);
    // A new engine page for the view, set up as the window's pages are; the previous one
    // (and with it its page process, unless another page shares it) ends.
    void attachEnginePage();
    // The engine's page process ended unasked (a crash, or killed for want of memory).
    void pageProcessEnded();
    friend class TBrowserEnginePage;
    // The page refused a navigation that the window did not start (a link the user
    // clicked); the window handles the link.
    void linkRefused(const QUrl& url);
    void followLink(const QUrl& url);
    // The engine has stopped loading (the page loaded, failed or was stopped).
    void loadingEnded(const QWebEngineLoadingInfo& info);
    bool printOn(QPrinter& printer, QString& failure);
    bool printToPdf(const QString& fileName, const QPageLayout& layout, QString& failure);
    // Runs a print of the page on sheets of the layout: waits until the page is loaded,
    // fits its width to the sheets' printable width (and, with pageMargins, keeps the
    // layout's margins in the page itself) and shows that it prints meanwhile.
    bool printing(const QPageLayout& layout, bool pageMargins, QString& failure, const std::function<bool()>& print);
    // The answer of a script run on the page apart from its own scripts; waits for it.
    QVariant pageScriptAnswer(const QString& script);
    bool waitUntilLoaded();
    void tellNotSent(int result, const QString& systemText);
    QString pageText() const;
    TLiteSpeedButton* addButton(QWidget* bar, const QString& name, const QString& caption, const QString& hint,
                                int icon, void (TfrmBrowser::*action)());
    void systemMenu();
    void showFindBar();
    void showList(bool backwards);
    void sendCommand(int command, QObject* sender);
    void help();
    void updateWindowButtons();

    QWebEngineView* m_view = nullptr;
    QWebEnginePage* m_page = nullptr;
    QLabel* m_titlePanel = nullptr;
    TLiteStatusBar* m_status = nullptr;
    QWidget* m_findBar = nullptr;
    QLineEdit* m_findEdit = nullptr;
    TLinkHandler m_onLink;
    int m_helpContext = 0;
    QString m_helpFile;
    bool m_printed = false;
    bool m_printReminder = false;
    QStringList m_shownFiles;
    QList<TNavigationItem> m_history;
    int m_index = -1;
    int m_last = -1;
    bool m_shared = false;
    QString m_title;
    QString m_location;
    bool m_navigating = false;
    bool m_loading = false;
    // The address of the page the window loads or shows.
    QUrl m_loadingUrl;
    // Refused navigations whose end the engine has not reported yet.
    QList<QUrl> m_refusedLinks;
    // The window's page was loaded again after a clicked link had stopped its load.
    bool m_stoppedByLink = false;
    bool m_printing = false;
};
