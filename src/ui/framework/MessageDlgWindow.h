#pragma once
// The program's message box: a frameless modal window with a coloured caption, a row
// of large buttons, Copy and Help, and a plain-text or HTML body. The presenter below
// answers every TfrmMessageDlg call with it; the program installs it at start-up.
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "foundation/MessageDlg.h"
#include "ui/framework/View.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTextBrowser;
class QFrame;
class TDataController;
class TLiteSpeedButton;
class TLiteStaticText;
class TLitePanel;

class TfrmMessageDlgWindow : public TViewDialog {
    Q_OBJECT
public:
    explicit TfrmMessageDlgWindow(QWidget* parent = nullptr);

    // Sets the window up for one box (kind, caption, body, topic, buttons).
    void prepare(const TMessageRequest& request, bool helpAvailableNow);
    // The lines of a plain text: "\r" ends a line, "\n" is ignored.
    static QStringList splitLines(const QString& text);

    bool dontShowChecked() const;
    void setMessageFont(const QString& typeface) { m_messageFont = typeface; }
    void setHeadingFont(const QString& typeface) { m_headingFont = typeface; }
    void setHelpFile(const QString& fileName) { m_helpFile = fileName; }

    // What Copy puts on the clipboard.
    QString copyText() const;

    TLiteSpeedButton* button(int buttonBit) const;
    TLiteSpeedButton* copyButton() const { return m_copy; }
    TLiteSpeedButton* helpButton() const { return m_help; }
    QCheckBox* dontShowBox() const { return m_dontShow; }
    QWidget* dontShowPanel() const;
    QString captionText() const;
    // The kind's icon shown on both sides of the caption (null: none).
    QPixmap kindIcon() const;
    bool htmlShown() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void copyClick();
    void helpClick();

    TLitePanel* m_title;
    QLabel* m_iconLeft;
    QLabel* m_iconRight;
    TLiteStaticText* m_caption;
    QFrame* m_rule;
    QList<TLiteSpeedButton*> m_buttons;  // Yes, No, OK, Cancel, Abort, Retry, Ignore
    TLiteSpeedButton* m_copy;
    TLiteSpeedButton* m_help;
    QPlainTextEdit* m_text;
    QTextBrowser* m_browser;
    TLitePanel* m_dontShowPanel;
    QCheckBox* m_dontShow;
    QLabel* m_topicLabel;
    QString m_htmlSource;
    QString m_messageFont;
    QString m_headingFont;
    QString m_helpFile;
    int m_topic = 0;
};

class TMessageDlgPresenter : public IMessagePresenter {
public:
    TMessageDlgPresenter();
    ~TMessageDlgPresenter() override;

    int present(const TMessageRequest& request) override;
    void setStatusBar(QObject* statusBar) override;
    void setHelpFile(const QString& fileName) override;
    void setMessageFont(const QString& typeface) override;
    void setHeadingFont(const QString& typeface) override;

    // The box was silenced: its row "ST." + the four-digit topic reads "YES". No open
    // database or a failed query: not silenced.
    bool isSuppressed(int topic);
    // Stores the silencing row; a failure is quiet (the box simply shows again).
    void suppress(int topic);
    static QString suppressionKey(int topic);

    // The data controller holding PermanentValues (nullptr: the program's).
    void setDataController(TDataController* controller) { m_controller = controller; }
    // The window, made on first use.
    TfrmMessageDlgWindow* window();
    // Called with the window just before it runs (tests press its buttons from here).
    std::function<void(TfrmMessageDlgWindow*)> beforeRun;

private:
    TDataController* controller() const;

    QPointer<TfrmMessageDlgWindow> m_window;
    QPointer<QObject> m_statusBar;
    TDataController* m_controller = nullptr;
    QString m_helpFile;
    QString m_messageFont;
    QString m_headingFont;
};
