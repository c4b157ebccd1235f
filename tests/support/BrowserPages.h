#pragma once
// The browser window's page in tests. The engine loads, searches and answers in the
// background, so these helpers wait for it: until the page is loaded, for its text, for
// a script's answer; and they click a link where the page shows it, as a user would.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <memory>

#include "support/TestHelpers.h"
#include "ui/web/Browser.h"

namespace quillory::test {

constexpr int kPageWaitMs = 60000;

// Runs the event loop until the condition holds; false after the time is up.
template <class F>
bool waitUntil(F condition, int ms = kPageWaitMs)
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

// Waits until the window's page has loaded.
inline bool waitForPage(TfrmBrowser* browser, int ms = kPageWaitMs)
{
    return waitUntil([browser] { return !browser->isLoading(); }, ms);
}

// The answer of an engine call that reports through a callback.
template <class T, class Start>
T engineAnswer(Start start)
{
    auto answer = std::make_shared<std::pair<bool, T>>(false, T());
    start([answer](const T& value) {
        answer->first = true;
        answer->second = value;
    });
    EXPECT_TRUE(waitUntil([answer] { return answer->first; })) << "the engine did not answer";
    return answer->second;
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

// Clicks the link with the given target where the page shows it.
inline bool clickLink(TfrmBrowser* browser, const QString& href)
{
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{href}).toJson(QJsonDocument::Compact));
    const QVariant at =
        runScript(browser,
                  QStringLiteral("(function(){ var a = Array.from(document.querySelectorAll('a')).find("
                                 "function(e){ return e.getAttribute('href') === %1[0]; });"
                                 " if (!a) return null; a.scrollIntoView({block: 'center'});"
                                 " var r = a.getClientRects()[0]; return [r.left + 2, r.top + r.height / 2]; })()")
                      .arg(literal));
    const QVariantList point = at.toList();
    if (point.size() != 2) {
        ADD_FAILURE() << "no link " << href.toStdString();
        return false;
    }
    QWidget* target = browser->webView()->focusProxy();
    if (!target) {
        ADD_FAILURE() << "the page has no input widget";
        return false;
    }
    const QPoint pos(qRound(point.at(0).toDouble()), qRound(point.at(1).toDouble()));
    QTest::mouseMove(target, pos);
    QTest::mouseClick(target, Qt::LeftButton, {}, pos);
    return true;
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
