#pragma once
// The program's message box calls. Every warning, error, information and question goes
// through these class functions; the window that answers them is installed as the
// presenter (the real window at start-up, a scripted one in tests).
#include <QString>

class QObject;

// Kinds.
enum TMsgDlgKind : int { mkWarning = 0, mkError = 1, mkInformation = 2, mkConfirmation = 3 };

// Button mask bits, left to right in this order.
enum TMsgDlgButton : int { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbAbort = 16, mbRetry = 32, mbIgnore = 64 };
inline constexpr int mbYesNo = mbYes | mbNo;  // 3
inline constexpr int mbOKCancel = mbOK | mbCancel;  // 12
inline constexpr int mbCancelAbortRetry = mbCancel | mbAbort | mbRetry;  // 56

// Modal results.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7
};

// The modal result of one button bit; 0 for a value that is not a single button.
int modalResultOfButton(int button);

// One call as the presenter receives it.
struct TMessageRequest {
    enum class Form { Text, HTMLFile, DatabaseError };
    Form form = Form::Text;
    QString caption;  // null: the kind's own caption
    QString text;  // the text, the report, or the HTML file's name
    int kind = mkInformation;
    int buttons = mbOK;
    int topic = 0;

    // An OK-only box with a help topic may be silenced by the user for good.
    bool silenceable() const { return buttons == mbOK && topic > 0; }
};

class IMessagePresenter {
public:
    virtual ~IMessagePresenter() = default;
    // Shows the box modally and answers the modal result of the pressed button.
    virtual int present(const TMessageRequest& request) = 0;
    virtual void setStatusBar(QObject* statusBar) { (void)statusBar; }
    virtual void setHelpFile(const QString& fileName) { (void)fileName; }
    virtual void setMessageFont(const QString& typeface) { (void)typeface; }
    virtual void setHeadingFont(const QString& typeface) { (void)typeface; }
};

class TfrmMessageDlg {
public:
    static int showMessage(const QString& text, int kind, int buttons, int topic);
    static int showMessageWithCaption(const QString& caption, const QString& text, int kind, int buttons, int topic);
    // The page is shown, then the file is deleted.
    static int showHTMLMessage(const QString& caption, const QString& fileName, int kind, int buttons, int topic);
    static int showDatabaseError(const QString& caption, const QString& report, int kind, int buttons, int topic);
    // A text of several lines (a database's error text, say) as a message shows it: the
    // message ends a line at each carriage return and ignores line feeds.
    static QString messageLines(QString text);

    static void setStatusBar(QObject* statusBar);
    static void setHelpFile(const QString& fileName);
    static void setMessageFont(const QString& typeface);
    static void setHeadingFont(const QString& typeface);

    // Installs the window that answers the calls (not owned); nullptr restores the
    // plain fallback box. Answers the presenter that was installed before.
    static IMessagePresenter* setPresenter(IMessagePresenter* presenter);
    static IMessagePresenter* presenter();

private:
    static int present(const TMessageRequest& request);
};
