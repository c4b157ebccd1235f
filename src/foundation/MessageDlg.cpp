/*
 * Packs each message call into a TMessageRequest and passes it to the current presenter, whose
 * modal result goes back to the caller. The presenter is looked up on every call: the installed
 * one, or else a shared fallback built on QMessageBox. The installed pointer is a plain global
 * that is not owned, so a presenter must be taken out with setPresenter before it is destroyed.
 * Status bar, help file and font settings go to the presenter in place at that moment and are not
 * repeated for a later one.
 */
#include "foundation/MessageDlg.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTextDocument>

namespace {

// The plain box used until the program installs its own window.
class FallbackPresenter final : public IMessagePresenter {
public:
    int present(const TMessageRequest& request) override
    {
        // A box needs a widget application; without one the first offered button answers, so
        // mbYesNo gives mrYes.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return firstOffered(request.buttons);
        QMessageBox box;
        box.setIcon(icon(request.kind));
        // Only a null caption selects the kind's own; an empty one that is not null is kept.
        box.setWindowTitle(request.caption.isNull() ? caption(request.kind) : request.caption);
        QString text = request.text;
        if (request.form == TMessageRequest::Form::HTMLFile) {
            QFile file(request.text);
            QTextDocument doc;
            if (file.open(QIODevice::ReadOnly))
                doc.setHtml(QString::fromUtf8(file.readAll()));
            text = doc.toPlainText();
        }
        // Lines end at CR, CR LF or LF.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // CR LF has to be replaced before this, or each pair would become two line ends.
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        box.setText(text);
        const std::pair<int, QMessageBox::StandardButton> map[] = {
            {mbYes, QMessageBox::Yes},       {mbNo, QMessageBox::No},       {mbOK, QMessageBox::Ok},
            {mbCancel, QMessageBox::Cancel}, {mbAbort, QMessageBox::Abort}, {mbRetry, QMessageBox::Retry},
            {mbIgnore, QMessageBox::Ignore}};
        QMessageBox::StandardButtons buttons;
        for (const auto& [bit, standard] : map)
            if (request.buttons & bit)
                buttons |= standard;
        box.setStandardButtons(buttons ? buttons : QMessageBox::Ok);
        const int pressed = box.exec();
        for (const auto& [bit, standard] : map)
            if (pressed == standard)
                return modalResultOfButton(bit);
        // Reached when exec reports none of the mapped buttons: Cancel answers if it was offered,
        // otherwise the first offered button.
        return request.buttons & mbCancel ? mrCancel : firstOffered(request.buttons);
    }

private:
    static int firstOffered(int buttons)
    {
        // Goes through the bits from lowest to highest, so mbOKCancel gives mrOk. The loop relies
        // on mbIgnore being the highest bit.
        for (int bit = 1; bit <= mbIgnore; bit <<= 1)
            if (buttons & bit)
                return modalResultOfButton(bit);
        return mrOk;
    }
    static QMessageBox::Icon icon(int kind)
    {
        switch (kind) {
        case mkWarning: return QMessageBox::Warning;
        case mkError: return QMessageBox::Critical;
        case mkConfirmation: return QMessageBox::Question;
        default: return QMessageBox::Information;
        }
    }
    static QString caption(int kind)
    {
        switch (kind) {
        case mkWarning: return QStringLiteral("Warning");
        case mkError: return QStringLiteral("Error");
        case mkConfirmation: return QStringLiteral("Confirmation");
        default: return QStringLiteral("Information");
        }
    }
};

FallbackPresenter& fallback()
{
    static FallbackPresenter instance;
    return instance;
}

IMessagePresenter* g_presenter = nullptr;

}  // namespace

int modalResultOfButton(int button)
{
    switch (button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    default: return mrNone;
    }
}

IMessagePresenter* TfrmMessageDlg::setPresenter(IMessagePresenter* presenter)
{
    IMessagePresenter* before = g_presenter;
    g_presenter = presenter;
    return before;
}

IMessagePresenter* TfrmMessageDlg::presenter()
{
    return g_presenter ? g_presenter : &fallback();
}

int TfrmMessageDlg::present(const TMessageRequest& request)
{
    return presenter()->present(request);
}

QString TfrmMessageDlg::messageLines(QString text)
{
    // CR LF goes first so that it ends one line, not two: "a", CR LF, "b", LF, "c" becomes three
    // lines parted by single carriage returns.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(QLatin1Char('\n'), QLatin1Char('\r'));
}

int TfrmMessageDlg::showMessage(const QString& text, int kind, int buttons, int topic)
{
    // The null caption makes the presenter use the kind's own.
    return showMessageWithCaption(QString(), text, kind, buttons, topic);
}

int TfrmMessageDlg::showMessageWithCaption(const QString& caption, const QString& text, int kind, int buttons,
                                           int topic)
{
    return present({TMessageRequest::Form::Text, caption, text, kind, buttons, topic});
}

int TfrmMessageDlg::showHTMLMessage(const QString& caption, const QString& fileName, int kind, int buttons, int topic)
{
    const int result = present({TMessageRequest::Form::HTMLFile, caption, fileName, kind, buttons, topic});
    // The presenter gets only the file name, so the file must last until present returns. Callers
    // should pass a file made for this message, as it is gone afterwards.
    QFile::remove(fileName);
    return result;
}

int TfrmMessageDlg::showDatabaseError(const QString& caption, const QString& report, int kind, int buttons, int topic)
{
    return present({TMessageRequest::Form::DatabaseError, caption, report, kind, buttons, topic});
}

void TfrmMessageDlg::setStatusBar(QObject* statusBar)
{
    presenter()->setStatusBar(statusBar);
}
void TfrmMessageDlg::setHelpFile(const QString& fileName)
{
    presenter()->setHelpFile(fileName);
}
void TfrmMessageDlg::setMessageFont(const QString& typeface)
{
    presenter()->setMessageFont(typeface);
}
void TfrmMessageDlg::setHeadingFont(const QString& typeface)
{
    presenter()->setHeadingFont(typeface);
}
