#pragma once
// The browser window's page in tests. The engine loads, searches and answers in the
// background, so these helpers wait for it: for the window's word that its page has
// loaded, for the engine's answer, for the engine's word that a clicked link's navigation
// has ended. Each wait ends on that signal, whatever the machine's load; a time limit far
// beyond any page's time only turns a signal that never comes into a failure.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRectF>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <memory>

#include "support/TestHelpers.h"
#include "ui/web/Browser.h"

namespace quillory::test {

// The longest wait for the engine's word before a test fails.
constexpr int kEngineSilenceMs = 300000;

// Runs the event loop until the condition holds, for what has no signal to wait on;
// false after the time is up.
template <class F>
bool waitUntil(F condition, int ms = kEngineSilenceMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// Runs the event loop until the spy has caught a signal that satisfies the condition.
template <class F>
bool waitForSignal(QSignalSpy& spy, F condition)
{
    qsizetype seen = 0;
    for (;;) {
        for (; seen < spy.size(); ++seen) {
            if (condition(spy.at(seen)))
                return true;
        }
        if (!spy.wait(kEngineSilenceMs))
            return false;
    }
}

// Waits until the window's page has loaded (or failed to).
inline bool waitForPage(TfrmBrowser* browser)
{
    if (!browser->isLoading())
        return true;
    QSignalSpy loaded(browser, &TfrmBrowser::pageLoaded);
    loaded.wait(kEngineSilenceMs);
    return !browser->isLoading();
}

// The answer of an engine call that reports through a callback.
template <class T, class Start>
T engineAnswer(Start start)
{
    struct Answer {
        bool given = false;
        T value = T();
        QEventLoop loop;
    };
    auto answer = std::make_shared<Answer>();
    start([answer](const T& value) {
        answer->given = true;
        answer->value = value;
        answer->loop.quit();
    });
    if (!answer->given) {
        QTimer::singleShot(kEngineSilenceMs, &answer->loop, &QEventLoop::quit);
        answer->loop.exec();
    }
    EXPECT_TRUE(answer->given) << "the engine did not answer";
    return answer->value;
}

// The text the window's page shows (after it has loaded).
inline QString shownText(TfrmBrowser* browser)
{
    EXPECT_TRUE(waitForPage(browser)) << "the page did not load";
    return engineAnswer<QString>([browser](auto done) { browser->webView()->page()->toPlainText(done); });
}

// A script's answer on the window's page, run apart from the page's own scripts.
inline QVariant runScript(TfrmBrowser* browser, const QString& script)
{
    EXPECT_TRUE(waitForPage(browser)) << "the page did not load";
    return engineAnswer<QVariant>([browser, script](auto done) {
        browser->webView()->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, done);
    });
}

// Where the page shows the link with the given target (the page scrolled to it), in the
// coordinates of the page's input widget; an empty list when it has no such link.
inline QVariantList linkPlace(TfrmBrowser* browser, const QString& href)
{
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{href}).toJson(QJsonDocument::Compact));
    return runScript(browser,
                     QStringLiteral("(function(){ var a = Array.from(document.querySelectorAll('a')).find("
                                    "function(e){ return e.getAttribute('href') === %1[0]; });"
                                    " if (!a) return null; a.scrollIntoView({block: 'center'});"
                                    " var r = a.getClientRects()[0]; return [r.left + 2, r.top + r.height / 2]; })()")
                         .arg(literal))
        .toList();
}

// Clicks the page where it shows a link, as a user does, and waits until the engine has
// ended the navigation the click started (the window refuses those that it does not start
// itself) and the window has dealt with the link: handed it to its handler or the desktop,
// or started to load the help page it leads to.
inline bool clickAt(TfrmBrowser* browser, const QVariantList& point)
{
    if (point.size() != 2) {
        ADD_FAILURE() << "no such link";
        return false;
    }
    QWidget* target = browser->webView()->focusProxy();
    if (!target) {
        ADD_FAILURE() << "the page has no input widget";
        return false;
    }
    QSignalSpy loading(browser->webView()->page(), &QWebEnginePage::loadingChanged);
    const QPoint pos(qRound(point.at(0).toDouble()), qRound(point.at(1).toDouble()));
    QTest::mouseMove(target, pos);
    QTest::mouseClick(target, Qt::LeftButton, {}, pos);
    const bool ended = waitForSignal(loading, [](const QList<QVariant>& signal) {
        // (The loading news has no empty form, so it is read in place.)
        const auto* info = static_cast<const QWebEngineLoadingInfo*>(signal.at(0).constData());
        return info->status() != QWebEngineLoadingInfo::LoadStartedStatus;
    });
    EXPECT_TRUE(ended) << "the engine did not end the link's navigation";
    // The window deals with the link as soon as the engine has reported.
    QCoreApplication::processEvents();
    return ended;
}

// Clicks the link with the given target where the page shows it (see clickAt).
inline bool clickLink(TfrmBrowser* browser, const QString& href)
{
    const QVariantList point = linkPlace(browser, href);
    if (point.size() != 2) {
        ADD_FAILURE() << "no link " << href.toStdString();
        return false;
    }
    return clickAt(browser, point);
}

// What a printed PDF file shows (through pdftotext): the size of its first sheet, its words
// in reading order, and the box around all of them, in points from a sheet's top left.
struct PdfText {
    QSizeF sheet;
    QStringList words;
    QRectF inked;
};

inline PdfText pdfText(const QString& pdf)
{
    PdfText text;
    const QString html =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}).output;
    static const QRegularExpression page(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    const QRegularExpressionMatch size = page.match(html);
    if (size.hasMatch())
        text.sheet = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        text.words << m.captured(5);
        text.inked = text.inked.isNull() ? box : text.inked.united(box);
    }
    return text;
}

// With QUILLORY_SCREENS set, the sheets of a PDF file as pictures there (<name>-<n>.png,
// through pdftoppm), up to lastSheet when it is given.
inline void savePdfPictures(const QString& pdf, const QString& name, int lastSheet = 0)
{
    const QString folder = qEnvironmentVariable("QUILLORY_SCREENS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QStringList arguments = {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60")};
    if (lastSheet > 0)
        arguments << QStringLiteral("-l") << QString::number(lastSheet);
    runTool(QStringLiteral("pdftoppm"), arguments << pdf << QDir(folder).filePath(name));
}

// The page printed to PDF by the engine (a blank widget grab is all the headless
// platform gives), for the pictures a person looks at: with QUILLORY_SCREENS set, its
// sheets are saved there as <name>-page-<n>.png.
inline void savePagePicture(TfrmBrowser* browser, const QString& name)
{
    if (qEnvironmentVariableIsEmpty("QUILLORY_SCREENS") || !waitForPage(browser))
        return;
    const QByteArray pdf =
        engineAnswer<QByteArray>([browser](auto done) { browser->webView()->page()->printToPdf(done); });
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("page.pdf")));
    if (pdf.isEmpty() || !file.open(QIODevice::WriteOnly))
        return;
    file.write(pdf);
    file.close();
    savePdfPictures(file.fileName(), name + QStringLiteral("-page"));
}

}  // namespace quillory::test
