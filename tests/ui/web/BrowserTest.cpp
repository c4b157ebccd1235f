// The browser window: a report page with hostile texts, links that reach the handler
// only when the user clicks them, help pages followed inside the window, history,
// printing to a PDF file, mail through a fake xdg-email, and the page files deleted on
// close.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cerrno>
#include <csignal>

#include "foundation/HtmlHelp.h"
#include "foundation/PleaseWait.h"
#include "foundation/Toolbox.h"
#include "platform/ShellOpen.h"
#include "support/BrowserPages.h"
#include "support/ScriptedMessageBox.h"
#include "support/TestHelpers.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/PleaseWaitForm.h"
#include "ui/web/Browser.h"
#include "ui/web/Email.h"
#include "ui/web/HTMLReport.h"
#include "ui/web/HTTP.h"
#include "ui/web/PageFiles.h"
#include "ui/web/Printer.h"

namespace {

const QString kHostile = QStringLiteral("<script>alert('x')</script> Smith & \"Jones\" Zoë Ωμέγα");

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using quillory::test::clickLink;
using quillory::test::PdfText;
using quillory::test::pdfText;
using quillory::test::runScript;
using quillory::test::runTool;
using quillory::test::savePdfPictures;
using quillory::test::shownText;
using quillory::test::ToolRun;
using quillory::test::waitForPage;
using quillory::test::waitForSignal;
using quillory::test::waitUntil;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TShellOpen::setOpener([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override
    {
        if (!m_path.isNull())
            qputenv("PATH", m_path);
        UnloadHtmlHelp();
        TShellOpen::setOpener({});
        TDocumentPrinter::setPrinter(nullptr);
        TEmail::setMailer(nullptr);
    }

    // A report page written by the page writer and the report writer.
    QString writeReport(const QString& name, const QString& title)
    {
        THTTP page;
        THTMLReport report(&page);
        report.setTitle(title);
        report.addSubtitle(kHostile);
        report.addColumn(QStringLiteral("Provider"));
        report.addColumn(QStringLiteral("Amount"));
        report.addCell(kHostile);
        report.addCell(QStringLiteral("12.50"));
        report.addCell(QStringLiteral("Second provider"));
        report.addCell(QStringLiteral("7.00"));
        page.appendStyle(report.getStyleSheet());
        EXPECT_TRUE(page.init(title, QString(), dir.filePath(name)));
        page.emitLine(report.asHTMLString(0));
        page.emitLine(
            QStringLiteral("<p><a href=\"data:HealthcareProvider/17\">Open provider</a> "
                           "<a href=\"https://example.org/help\">Web help</a></p>"));
        page.done(THTTP::smNone);
        return page.getOutputFileName();
    }

    // The help written into <dir>/data/help loaded as the program's help (unloaded after
    // the test); the path of its index page, empty when it does not load.
    QString loadHelp()
    {
        if (!LoadHtmlHelp(dir.filePath(QStringLiteral("data"))))
            return {};
        return QFileInfo(dir.filePath(QStringLiteral("data/help/index.html"))).canonicalFilePath();
    }

    // A program of the given name, first on PATH for the rest of the test: a shell
    // script with the given body.
    void fakeProgram(const QString& name, const QString& body)
    {
        const QString bin = dir.filePath(QStringLiteral("bin"));
        ASSERT_TRUE(QDir().mkpath(bin));
        QFile script(bin + QLatin1Char('/') + name);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + body.toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (m_path.isNull()) {
            m_path = qgetenv("PATH");
            qputenv("PATH", bin.toUtf8() + ':' + m_path);
        }
    }

    QTemporaryDir dir;
    QStringList opened;

private:
    QByteArray m_path;
};

TEST_F(BrowserTest, ShowsTheReportWithHostileTextsEncoded)
{
    const QString file = writeReport(QStringLiteral("Payments_0A1B"), QStringLiteral("Payments & <Co>"));
    TfrmBrowser browser;
    browser.show();
    browser.navigate(QStringLiteral("Payments & <Co>"), file);
    EXPECT_TRUE(browser.isLoading());
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("Browser - Payments & <Co>"));
    const QString shown = shownText(&browser);
    EXPECT_TRUE(shown.contains(QStringLiteral("Payments & <Co>")));
    EXPECT_EQ(shown.count(kHostile), 2);  // subtitle and cell, each decoded exactly once
    EXPECT_FALSE(shown.contains(QStringLiteral("&amp;")));
    EXPECT_FALSE(shown.contains(QStringLiteral("&#x")));
    EXPECT_EQ(runScript(&browser, QStringLiteral("document.querySelectorAll('script').length")).toInt(), 0);
    browser.resize(787, 492);
    quillory::test::saveScreen(&browser, QStringLiteral("browser-report"));
    quillory::test::savePagePicture(&browser, QStringLiteral("browser-report"));
}

TEST_F(BrowserTest, AppliesThePagesStyleSheetAsWritten)
{
    const QString file = dir.filePath(QStringLiteral("styled.html"));
    writeFile(file,
              "<html><head><style>\n"
              "  td.Amount { font-family: \"No Such Face\", monospace; font-size: 13pt; color: rgb( 255, 0, 0 ); "
              "text-align: right; font-weight: bold; }\n"
              "  table { border-collapse: collapse; width: 300px; }\n"
              "</style></head><body><table><tr><td class=\"Amount\" id=\"a\">12.50</td></tr></table></body></html>");
    TfrmBrowser browser;
    browser.show();
    browser.navigate(QStringLiteral("Styled"), file);
    const QVariantList style =
        runScript(&browser,
                  QStringLiteral("(function(){ var s = getComputedStyle(document.getElementById('a'));"
                                 " return [s.fontSize, s.color, s.textAlign, s.fontWeight, s.fontFamily,"
                                 " document.querySelector('table').getBoundingClientRect().width]; })()"))
            .toList();
    ASSERT_EQ(style.size(), 6);
    EXPECT_EQ(style.at(0).toString(), QStringLiteral("17.3333px"));  // 13pt
    EXPECT_EQ(style.at(1).toString(), QStringLiteral("rgb(255, 0, 0)"));
    EXPECT_EQ(style.at(2).toString(), QStringLiteral("right"));
    EXPECT_EQ(style.at(3).toString(), QStringLiteral("700"));
    EXPECT_EQ(style.at(4).toString(), QStringLiteral("\"No Such Face\", monospace"));
    EXPECT_EQ(style.at(5).toInt(), 300);
}

TEST_F(BrowserTest, LoadsAPageLargerThanTwoMegabytesWhole)
{
    // A household's long report: more than the 2 MB that a page handed over as text may hold.
    // Each row carries a long note, so that the page is large without the thousands of rows
    // whose layout would only cost time.
    const QString note = QStringLiteral("A note about the visit that takes some room on the line. ").repeated(16);
    QByteArray page = "<html><head><title>Long</title></head><body><table>\n";
    int rows = 0;
    while (page.size() < 2600 * 1024)
        page += QStringLiteral(
                    "<tr><td>Row %1</td><td>Dr. Provider with a long name</td><td>1,234.56</td>"
                    "<td>%2</td></tr>\n")
                    .arg(++rows)
                    .arg(note)
                    .toUtf8();
    page += "</table><p id=\"end\">End of report</p></body></html>\n";
    const QString file = dir.filePath(QStringLiteral("long.html"));
    writeFile(file, page);
    TfrmBrowser browser;
    browser.show();
    QSignalSpy loaded(&browser, &TfrmBrowser::pageLoaded);
    browser.navigate(QStringLiteral("Long"), file);
    ASSERT_TRUE(waitForPage(&browser));
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_TRUE(loaded.first().first().toBool());
    EXPECT_EQ(runScript(&browser, QStringLiteral("document.querySelectorAll('tr').length")).toInt(), rows);
    EXPECT_EQ(runScript(&browser, QStringLiteral("document.getElementById('end').textContent")).toString(),
              QStringLiteral("End of report"));
}

// The page process of a page, once the engine has started one.
qint64 pageProcess(TfrmBrowser& browser)
{
    QWebEnginePage* page = browser.webView()->page();
    QSignalSpy started(page, &QWebEnginePage::renderProcessPidChanged);
    if (page->renderProcessPid() <= 0)
        waitForSignal(started, [](const QList<QVariant>& signal) { return signal.at(0).toLongLong() > 0; });
    return page->renderProcessPid();
}

// Waits until the engine reports that the page's process has ended, and the window has
// dealt with it.
bool waitForPageProcessEnd(QSignalSpy& ended)
{
    const bool reported = waitForSignal(ended, [](const QList<QVariant>&) { return true; });
    QCoreApplication::processEvents();
    return reported;
}

bool processGone(qint64 pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

TEST_F(BrowserTest, APageProcessThatEndsIsToldAndRefreshShowsThePageAgain)
{
    // The engine's page process may end on its own (a crash, or killed when memory runs
    // out). A load under way fails at once instead of leaving the window loading for good,
    // the user is told, and Refresh Page shows the page again.
    const QString file = writeReport(QStringLiteral("Ended"), QStringLiteral("Ended"));
    TfrmBrowser browser;
    browser.show();
    auto& box = quillory::test::messageBox();
    // A page shown first, so that the next load starts in a page process already running,
    // which is ended as the load starts.
    browser.navigate(QStringLiteral("First"), writeReport(QStringLiteral("First"), QStringLiteral("First")));
    ASSERT_TRUE(waitForPage(&browser));
    QWebEnginePage* page = browser.webView()->page();
    ASSERT_GT(pageProcess(browser), 0);
    const auto killWhenStarted = QObject::connect(
        page, &QWebEnginePage::loadStarted, [page] { ::kill(static_cast<pid_t>(page->renderProcessPid()), SIGKILL); });
    QSignalSpy loaded(&browser, &TfrmBrowser::pageLoaded);
    QSignalSpy ended(page, &QWebEnginePage::renderProcessTerminated);
    box.answer(mrOk);
    browser.navigate(QStringLiteral("Ended"), file);
    ASSERT_TRUE(waitForPageProcessEnd(ended));
    ASSERT_FALSE(box.requests().isEmpty());
    QObject::disconnect(killWhenStarted);
    EXPECT_FALSE(browser.isLoading());
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_FALSE(loaded.first().first().toBool());
    EXPECT_EQ(box.requests().first().kind, mkError);
    EXPECT_EQ(box.requests().first().text,
              QStringLiteral("The page could not be shown: the page viewer stopped, most likely for lack of memory. "
                             "Click Refresh Page to show it again."));

    QTest::mouseClick(browser.button(QStringLiteral("cmdRefresh")), Qt::LeftButton);
    ASSERT_TRUE(waitForPage(&browser));
    EXPECT_TRUE(loaded.last().first().toBool());
    EXPECT_TRUE(shownText(&browser).contains(QStringLiteral("Second provider")));

    // The same once the page is shown: the window is not left blank without a word.
    box.answer(mrOk);
    ended.clear();
    ::kill(static_cast<pid_t>(pageProcess(browser)), SIGKILL);
    ASSERT_TRUE(waitForPageProcessEnd(ended));
    ASSERT_EQ(box.requests().size(), 2);
    EXPECT_EQ(box.requests().last().text, box.requests().first().text);
    QTest::mouseClick(browser.button(QStringLiteral("cmdRefresh")), Qt::LeftButton);
    ASSERT_TRUE(waitForPage(&browser));
    EXPECT_TRUE(shownText(&browser).contains(QStringLiteral("Second provider")));
    EXPECT_EQ(browser.history().size(), 2);
}

TEST_F(BrowserTest, ThePageAfterAVeryLargePageGetsAPageProcessOfItsOwn)
{
    // A page of many megabytes takes gigabytes in its page process, and a second one built
    // beside it could run that process out of memory. Leaving such a page ends its page
    // process; smaller pages share theirs. The large page here is mostly a comment, cheap
    // for the engine to read.
    const QString large = dir.filePath(QStringLiteral("large.html"));
    writeFile(large, "<html><body><p>Large page</p><!-- " + QByteArray(9 * 1024 * 1024, 'x') + " --></body></html>");
    const QString first = writeReport(QStringLiteral("First"), QStringLiteral("First"));
    const QString second = writeReport(QStringLiteral("Second"), QStringLiteral("Second"));
    TfrmBrowser browser;
    browser.show();

    browser.navigate(QStringLiteral("First"), first);
    ASSERT_TRUE(waitForPage(&browser));
    const qint64 small = pageProcess(browser);
    browser.navigate(QStringLiteral("Large"), large);
    ASSERT_TRUE(waitForPage(&browser));
    EXPECT_EQ(pageProcess(browser), small);
    EXPECT_TRUE(shownText(&browser).contains(QStringLiteral("Large page")));

    // The same large page refreshed, then a small one: each in a new page process, the
    // previous one ended.
    browser.reload();
    ASSERT_TRUE(waitForPage(&browser));
    const qint64 refreshed = pageProcess(browser);
    EXPECT_NE(refreshed, small);
    EXPECT_TRUE(waitUntil([&] { return processGone(small); }));
    EXPECT_TRUE(shownText(&browser).contains(QStringLiteral("Large page")));
    browser.navigate(QStringLiteral("Second"), second);
    ASSERT_TRUE(waitForPage(&browser));
    const qint64 after = pageProcess(browser);
    EXPECT_NE(after, refreshed);
    EXPECT_TRUE(waitUntil([&] { return processGone(refreshed); }));
    EXPECT_TRUE(shownText(&browser).contains(QStringLiteral("Second provider")));

    // The window's own history and links work on the new page as on the first.
    browser.back();
    ASSERT_TRUE(waitForPage(&browser));
    EXPECT_TRUE(shownText(&browser).contains(QStringLiteral("Large page")));
    browser.forward();
    ASSERT_TRUE(waitForPage(&browser));
    ASSERT_TRUE(clickLink(&browser, QStringLiteral("https://example.org/help")));
    EXPECT_TRUE(opened.contains(QStringLiteral("https://example.org/help")));
    EXPECT_TRUE(quillory::test::messageBox().requests().isEmpty());
}

TEST_F(BrowserTest, OnlyLinksTheUserClicksReachTheHandler)
{
    const QString first = writeReport(QStringLiteral("One"), QStringLiteral("One"));
    const QString second = writeReport(QStringLiteral("Two"), QStringLiteral("Two"));
    TfrmBrowser browser;
    QStringList links;
    browser.setOnLink([&](TfrmBrowser* sender, const QString& link) {
        EXPECT_EQ(sender, &browser);
        links << link;
    });
    browser.resize(787, 700);
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    browser.navigate(QStringLiteral("One"), first);
    browser.openLocation(second);
    browser.reload();
    browser.back();
    browser.forward();
    ASSERT_TRUE(waitForPage(&browser));
    EXPECT_TRUE(links.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    const QUrl shown = browser.webView()->url();
    EXPECT_EQ(shown, QUrl::fromLocalFile(second));

    ASSERT_TRUE(clickLink(&browser, QStringLiteral("data:HealthcareProvider/17")));
    EXPECT_EQ(links, QStringList{QStringLiteral("data:HealthcareProvider/17")});
    EXPECT_EQ(browser.getLocation(), second);  // the window did not navigate
    EXPECT_FALSE(browser.isLoading());
    EXPECT_EQ(browser.webView()->url(), shown);

    ASSERT_TRUE(clickLink(&browser, QStringLiteral("https://example.org/help")));
    EXPECT_EQ(links.size(), 1);
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.org/help")});
    EXPECT_EQ(browser.webView()->url(), shown);

    // A web address given to the window goes to the user's browser, not into the history.
    browser.openLocation(QStringLiteral("http://example.org/"));
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(browser.history().size(), 2);
}

TEST_F(BrowserTest, ALinkClickedWhileTheNextPageLoadsLeavesThatPageLoading)
{
    // A record link clicked on a report page just as the next page starts to load (the
    // click reaches the page being replaced): its navigation, which the window refuses,
    // stops the engine's load of the next page, and the engine tells nothing more of that
    // page. The window loads it again, and the page is shown and reported loaded.
    const QString first = writeReport(QStringLiteral("First"), QStringLiteral("First"));
    const QString note = QStringLiteral("A note about the visit that takes some room on the line. ").repeated(16);
    QByteArray page = "<html><body><table>\n";
    while (page.size() < 2600 * 1024)
        page += QStringLiteral("<tr><td>%1</td></tr>\n").arg(note).toUtf8();
    page += "</table><p id=\"end\">End of the next page</p></body></html>\n";
    const QString next = dir.filePath(QStringLiteral("next.html"));
    writeFile(next, page);
    TfrmBrowser browser;
    browser.resize(787, 600);
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    browser.navigate(QStringLiteral("First"), first);
    const QVariantList link = quillory::test::linkPlace(&browser, QStringLiteral("data:HealthcareProvider/17"));
    QSignalSpy loaded(&browser, &TfrmBrowser::pageLoaded);
    browser.navigate(QStringLiteral("Next"), next);
    ASSERT_TRUE(quillory::test::clickAt(&browser, link));
    ASSERT_TRUE(waitForPage(&browser)) << "the next page was never reported loaded";
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_TRUE(loaded.first().first().toBool());
    EXPECT_EQ(browser.webView()->url(), QUrl::fromLocalFile(next));
    EXPECT_EQ(runScript(&browser, QStringLiteral("document.getElementById('end').textContent")).toString(),
              QStringLiteral("End of the next page"));
}

TEST_F(BrowserTest, HelpLinksOpenInsideTheWindowWithBackAndForward)
{
    // The help pages of a data folder; a page beside the folder is no help page.
    const QString help = dir.filePath(QStringLiteral("data/help"));
    ASSERT_TRUE(QDir().mkpath(help));
    writeFile(help + QStringLiteral("/index.html"),
              "<html><body><h1>Contents</h1><p><a href=\"8.html\">Reports</a></p>"
              "<p><a href=\"../outside.html\">Outside</a></p>"
              "<p><a href=\"mailto:help@example.org\">Write to us</a></p></body></html>");
    writeFile(help + QStringLiteral("/8.html"),
              "<html><body><h1>Reports topic</h1><p><a href=\"index.html#top\">Contents</a></p></body></html>");
    writeFile(dir.filePath(QStringLiteral("data/outside.html")), "<html><body>Outside</body></html>");
    const QString index = loadHelp();
    ASSERT_FALSE(index.isEmpty());
    const QString topic = QFileInfo(help + QStringLiteral("/8.html")).canonicalFilePath();

    TfrmBrowser browser;
    browser.resize(787, 600);
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    browser.navigate(QStringLiteral("Help"), index);
    ASSERT_TRUE(clickLink(&browser, QStringLiteral("8.html")));
    ASSERT_EQ(browser.getLocation(), topic);
    EXPECT_TRUE(shownText(&browser).contains(QStringLiteral("Reports topic")));
    ASSERT_EQ(browser.history().size(), 2);
    EXPECT_TRUE(browser.button(QStringLiteral("cmdBack"))->isEnabled());

    QTest::mouseClick(browser.button(QStringLiteral("cmdBack")), Qt::LeftButton);
    EXPECT_EQ(browser.getLocation(), index);
    EXPECT_TRUE(shownText(&browser).contains(QStringLiteral("Contents")));
    EXPECT_TRUE(browser.button(QStringLiteral("cmdForward"))->isEnabled());
    QTest::mouseClick(browser.button(QStringLiteral("cmdForward")), Qt::LeftButton);
    EXPECT_EQ(browser.getLocation(), topic);
    EXPECT_TRUE(shownText(&browser).contains(QStringLiteral("Reports topic")));
    browser.back();
    ASSERT_TRUE(waitForPage(&browser));

    // A link out of the help folder is not followed; a mail address goes to the desktop.
    ASSERT_TRUE(clickLink(&browser, QStringLiteral("../outside.html")));
    ASSERT_TRUE(clickLink(&browser, QStringLiteral("mailto:help@example.org")));
    EXPECT_EQ(opened, QStringList{QStringLiteral("mailto:help@example.org")});
    EXPECT_EQ(browser.getLocation(), index);
    EXPECT_EQ(browser.history().size(), 2);
    EXPECT_EQ(browser.webView()->url(), QUrl::fromLocalFile(index));
    EXPECT_TRUE(QFileInfo::exists(index));
}

TEST_F(BrowserTest, AFolderBesideTheHelpFolderIsNoHelpFolder)
{
    // "help2" starts like "help" but is another folder: its pages are not followed inside
    // the window.
    const QString help = dir.filePath(QStringLiteral("data/help"));
    const QString sibling = dir.filePath(QStringLiteral("data/help2"));
    ASSERT_TRUE(QDir().mkpath(help));
    ASSERT_TRUE(QDir().mkpath(sibling));
    writeFile(help + QStringLiteral("/index.html"),
              "<html><body><p><a href=\"../help2/other.html\">Beside</a></p></body></html>");
    writeFile(sibling + QStringLiteral("/other.html"), "<html><body>Beside the help</body></html>");
    const QString index = loadHelp();
    ASSERT_FALSE(index.isEmpty());

    TfrmBrowser browser;
    browser.resize(787, 492);
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    browser.navigate(QStringLiteral("Help"), index);
    ASSERT_TRUE(clickLink(&browser, QStringLiteral("../help2/other.html")));
    ASSERT_TRUE(waitForPage(&browser));
    EXPECT_EQ(browser.getLocation(), index);
    EXPECT_EQ(browser.history().size(), 1);
    EXPECT_EQ(browser.webView()->url(), QUrl::fromLocalFile(index));
}

TEST_F(BrowserTest, AnAddressNothingOpensIsShownWithTheAddress)
{
    // No program on the desktop takes a mail or web link: the user is told, with the
    // address (which the box can copy), and the window stays on its page.
    TShellOpen::setOpener([this](const QUrl& url) {
        opened << url.toString();
        return false;
    });
    const QString file = dir.filePath(QStringLiteral("links.html"));
    writeFile(file,
              "<html><body><p><a href=\"mailto:help@example.org\">Write to us</a></p>"
              "<p><a href=\"https://example.org/forum\">Forum</a></p></body></html>");
    TfrmBrowser browser;
    browser.resize(787, 492);
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    browser.navigate(QStringLiteral("Links"), file);
    auto& box = quillory::test::messageBox();
    for (const QString& link :
         {QStringLiteral("mailto:help@example.org"), QStringLiteral("https://example.org/forum")}) {
        SCOPED_TRACE(link.toStdString());
        box.reset();
        box.answer(mrOk);
        ASSERT_TRUE(clickLink(&browser, link));
        ASSERT_FALSE(box.requests().isEmpty());
        EXPECT_EQ(opened.last(), link);
        EXPECT_EQ(box.requests().first().kind, mkError);
        EXPECT_TRUE(box.requests().first().text.contains(link)) << box.requests().first().text.toStdString();
        EXPECT_EQ(browser.webView()->url(), QUrl::fromLocalFile(file));
    }
}

TEST_F(BrowserTest, HistoryAndPageFilesDeletedOnClose)
{
    QStringList files;
    for (const char* name : {"R1", "R2", "R3", "R4"})
        files << writeReport(QString::fromLatin1(name), QString::fromLatin1(name));
    QFile foreign(dir.filePath(QStringLiteral("help.html")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("<p>Help page</p>");
    foreign.close();

    QPointer<TfrmBrowser> browser = TfrmBrowser::browserInstance();
    ASSERT_TRUE(browser);
    EXPECT_TRUE(browser->isShared());
    EXPECT_EQ(TfrmBrowser::browserInstance(), browser.data());
    for (int i = 0; i < 3; ++i)
        browser->navigate(QStringLiteral("R%1").arg(i + 1), files.at(i));
    EXPECT_TRUE(browser->button(QStringLiteral("cmdBack"))->isEnabled());
    EXPECT_FALSE(browser->button(QStringLiteral("cmdForward"))->isEnabled());
    browser->back();
    EXPECT_TRUE(browser->button(QStringLiteral("cmdForward"))->isEnabled());
    QMenu* later = browser->forwardListMenu();
    ASSERT_EQ(later->actions().size(), 1);
    EXPECT_EQ(later->actions().first()->text(), QStringLiteral("R3"));
    browser->navigate(QStringLiteral("R4"), files.at(3));  // drops R3 from the history
    ASSERT_EQ(browser->history().size(), 3);
    EXPECT_EQ(browser->history().last().title, QStringLiteral("R4"));
    EXPECT_FALSE(browser->button(QStringLiteral("cmdForward"))->isEnabled());
    browser->reload();
    EXPECT_EQ(browser->shownFiles().size(), 4);
    browser->navigate(QStringLiteral("Help"), foreign.fileName());

    QFile::remove(files.at(1));  // deleted meanwhile by the user
    browser->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(browser);
    for (const QString& file : files)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_TRUE(QFileInfo::exists(foreign.fileName()));  // not a page the program wrote
    QPointer<TfrmBrowser> next = TfrmBrowser::browserInstance();
    EXPECT_NE(next.data(), nullptr);
    delete next.data();
}

TEST_F(BrowserTest, PrintsToAPdfFileWithTheDesignedMargins)
{
    const TBrowserPageSetup before = TToolbox::storedPageSetup();
    struct RecordingPrinter : TDocumentPrinter {
        using TDocumentPrinter::TDocumentPrinter;
        bool print(QWidget* parent, IPrintable& page, const QString& title, const QMarginsF& inches,
                   bool withDialog, QString& failure) override
        {
            margins = inches;
            dialog = withDialog;
            during = TToolbox::storedPageSetup();
            return TDocumentPrinter::print(parent, page, title, inches, withDialog, failure);
        }
        QMarginsF margins;
        bool dialog = true;
        TBrowserPageSetup during;
    };
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    RecordingPrinter printer(pdf);
    TDocumentPrinter::setPrinter(&printer);

    TfrmBrowser browser;
    browser.show();
    // Printed while the page still loads: the print waits for it.
    browser.navigate(QStringLiteral("Payments"), writeReport(QStringLiteral("Print"), QStringLiteral("Payments")));
    EXPECT_FALSE(browser.isPrinted());
    browser.printPage(false);
    EXPECT_TRUE(browser.isPrinted());
    EXPECT_FALSE(printer.dialog);
    EXPECT_EQ(printer.margins, QMarginsF(0.5, 1.0, 0.5, 1.0));
    EXPECT_TRUE(printer.during.header.isEmpty());
    EXPECT_EQ(printer.during.marginTop, 1.0);
    const QByteArray printed = readFile(pdf);
    EXPECT_TRUE(printed.startsWith("%PDF-"));
    EXPECT_GT(printed.size(), 2000);  // the page, not an empty sheet
    const TBrowserPageSetup after = TToolbox::storedPageSetup();
    EXPECT_EQ(after.header, before.header);
    EXPECT_EQ(after.marginTop, before.marginTop);
    EXPECT_TRUE(browser.isEnabled());

    // The letter's margins.
    QFile::remove(pdf);
    browser.printPage(true, QMarginsF(0.5, 0.75, 0.5, 0.75));
    EXPECT_TRUE(printer.dialog);
    EXPECT_EQ(printer.margins, QMarginsF(0.5, 0.75, 0.5, 0.75));
    EXPECT_TRUE(readFile(pdf).startsWith("%PDF-"));
}

// Records what the please-wait window was asked to show, and whether the program went on
// answering events while it showed.
class RecordingPleaseWait final : public IPleaseWaitForm {
public:
    RecordingPleaseWait() : m_before(TPleaseWait::setForm(this)) {}
    ~RecordingPleaseWait() override { TPleaseWait::setForm(m_before); }
    void start(const QString& message, const QString& progressTemplate, bool cancelAllowed, int) override
    {
        messages << message;
        templates << progressTemplate;
        cancellable = cancelAllowed;
        ++depth;
        steps = 0;
        QTimer::singleShot(0, [this] {
            if (depth > 0)
                eventsWhileShown = true;
        });
        // The job goes on only after its window has moved on so many times.
        if (holdUntilSteps > 0) {
            EXPECT_TRUE(waitUntil([this] { return steps >= holdUntilSteps; }));
        }
    }
    bool step() override
    {
        ++steps;
        return false;
    }
    void stop() override { --depth; }
    QStringList messages;
    QStringList templates;
    bool cancellable = true;
    int depth = 0;
    int steps = 0;
    int holdUntilSteps = 0;
    bool eventsWhileShown = false;

private:
    IPleaseWaitForm* m_before;
};

TEST_F(BrowserTest, APageWiderThanTheSheetPrintsWholeAsTextWithinTheMargins)
{
    // A report of many columns, far wider than the printable width of a sheet, its last
    // column "Emergency", printed to a PDF file: every column on the sheet within the
    // margins, as text the reader can search (no pictures of pages), on few pages; the
    // please-wait window shows while it prints, its progress line counting the seconds
    // (the engine tells nothing else of its progress), and the program answers meanwhile.
    QByteArray page =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n"
        "<html><head><style>td, th { white-space: nowrap; padding: 2px 8px; font: 10pt sans-serif; }</style>"
        "</head><body><table><tr>";
    for (int c = 1; c < 12; ++c)
        page += "<th>Column heading " + QByteArray::number(c) + "</th>";
    page += "<th>Emergency</th></tr>\n";
    for (int r = 1; r <= 150; ++r) {
        page += "<tr>";
        for (int c = 1; c < 12; ++c)
            page += "<td>Provider " + QByteArray::number(r) + " cell " + QByteArray::number(c) + "</td>";
        page += "<td>Last" + QByteArray::number(r) + "</td></tr>\n";
    }
    page += "</table></body></html>\n";
    const QString file = dir.filePath(QStringLiteral("wide.html"));
    writeFile(file, page);
    const QString pdf = dir.filePath(QStringLiteral("wide.pdf"));
    TDocumentPrinter printer(pdf);
    TDocumentPrinter::setPrinter(&printer);
    RecordingPleaseWait wait;
    wait.holdUntilSteps = 2;

    TfrmBrowser browser;
    browser.resize(787, 492);
    browser.show();
    browser.navigate(QStringLiteral("Wide"), file);
    ASSERT_TRUE(waitForPage(&browser));
    EXPECT_GT(runScript(&browser, QStringLiteral("document.querySelector('table').offsetWidth")).toInt(), 2 * 720);
    browser.printPage(false);
    EXPECT_TRUE(browser.isPrinted());
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(QFile::permissions(pdf) & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);

    EXPECT_EQ(wait.messages, QStringList{QStringLiteral("Printing the page. Please wait...")});
    EXPECT_EQ(wait.templates, QStringList{QStringLiteral("Seconds so far: %d")});
    EXPECT_EQ(TfrmPleaseWait::progressText(wait.templates.first(), 2), QStringLiteral("Seconds so far: 2"));
    EXPECT_FALSE(wait.cancellable);
    EXPECT_EQ(wait.depth, 0);
    EXPECT_TRUE(wait.eventsWhileShown);
    wait.holdUntilSteps = 0;

    const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    const ToolRun images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_EQ(images.exitCode, 0) << images.output.toStdString();
    EXPECT_EQ(images.output.trimmed().split(QLatin1Char('\n')).size(), 2)
        << images.output.toStdString();  // heading only
    const ToolRun info = runTool(QStringLiteral("pdfinfo"), {pdf});
    static const QRegularExpression pagesLine(QStringLiteral("Pages:\\s+(\\d+)"));
    const int pages = pagesLine.match(info.output).captured(1).toInt();
    EXPECT_GE(pages, 1);
    EXPECT_LE(pages, 6) << info.output.toStdString();
    EXPECT_LT(QFileInfo(pdf).size(), 400 * 1024);

    const PdfText printed = pdfText(pdf);
    const QSizeF& sheet = printed.sheet;
    const QRectF& inked = printed.inked;
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_TRUE(printed.words.contains(QStringLiteral("Emergency")));
    EXPECT_TRUE(printed.words.contains(QStringLiteral("Last1")));
    EXPECT_TRUE(printed.words.contains(QStringLiteral("Last150")));
    // The designed margins: half an inch left and right, an inch at the top and bottom.
    EXPECT_GE(inked.left(), 36.0 - 0.5);
    EXPECT_LE(inked.right(), sheet.width() - 36.0 + 0.5);
    EXPECT_GE(inked.top(), 72.0 - 0.5);
    EXPECT_LE(inked.bottom(), sheet.height() - 72.0 + 0.5);
    // Readable: not shrunk beyond need (the page is about three times the printable width).
    EXPECT_GT(inked.width(), (sheet.width() - 72.0) * 0.9);

    savePdfPictures(pdf, QStringLiteral("browser-wide-print"), 2);

    // On a printer the engine draws pictures of the same sheets: the first one holds the
    // whole width within the margins too.
    struct PicturePrinter final : IPrinter {
        QString file;
        bool print(QWidget*, IPrintable& page, const QString&, const QMarginsF& inches, bool, QString& failure) override
        {
            QPrinter printer(QPrinter::PrinterResolution);
            printer.setResolution(150);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            printer.setPageMargins(inches, QPageLayout::Inch);
            return page.printOn(printer, failure);
        }
    } pictures;
    pictures.file = dir.filePath(QStringLiteral("pictures.pdf"));
    TDocumentPrinter::setPrinter(&pictures);
    wait.messages.clear();
    browser.printPage(false);
    EXPECT_EQ(wait.messages.size(), 1);
    const QString sheet1 = dir.filePath(QStringLiteral("sheet"));
    ASSERT_EQ(runTool(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
                       QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                       pictures.file, sheet1})
                  .exitCode,
              0);
    const QImage picture(sheet1 + QStringLiteral(".png"));
    ASSERT_FALSE(picture.isNull());
    QRect ink;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 160)
                ink = ink.united(QRect(x, y, 1, 1));
    // 72 dots per inch: the margins in points, a dot of tolerance. (The page goes on onto
    // the next sheet, so the first one is inked down to its foot.)
    EXPECT_GE(ink.left(), 36 - 1);
    EXPECT_LE(ink.right(), picture.width() - 36 + 1);
    EXPECT_GE(ink.top(), 72 - 1);
    EXPECT_GT(ink.width(), (picture.width() - 72) * 9 / 10);
    savePdfPictures(pictures.file, QStringLiteral("browser-wide-print-pictures"));
}

TEST_F(BrowserTest, AFailedPrintIsToldAndIsNotAPrint)
{
    // A cancelled dialog or a failing printer leaves the page unprinted, so closing the
    // window still reminds. A failure is told, with what failed and what the system
    // said; the user's own cancel needs no word.
    struct FailingPrinter : IPrinter {
        QString why;
        bool print(QWidget*, IPrintable&, const QString&, const QMarginsF&, bool, QString& failure) override
        {
            failure = why;
            return false;
        }
    } printer;
    TDocumentPrinter::setPrinter(&printer);
    TfrmBrowser browser;
    browser.navigate(QStringLiteral("Letter"), writeReport(QStringLiteral("Failed"), QStringLiteral("Letter")));
    auto& box = quillory::test::messageBox();
    for (const QString& why : {QString(), QStringLiteral("The printer \"Office\" reported an error.")}) {
        SCOPED_TRACE(why.toStdString());
        box.reset();
        printer.why = why;
        if (!why.isEmpty())
            box.answer(mrOk);
        browser.printPage(true);
        EXPECT_FALSE(browser.isPrinted());
        if (why.isEmpty()) {
            EXPECT_TRUE(box.requests().isEmpty());
        } else {
            ASSERT_EQ(box.requests().size(), 1);
            EXPECT_EQ(box.requests().first().kind, mkError);
            EXPECT_EQ(box.requests().first().text, QStringLiteral("The page was not printed.\r\r") + why);
        }
    }
}

TEST_F(BrowserTest, APrintThatTheSystemRefusesIsToldWithItsReason)
{
    // The real printer: Print NOW on a system without a printer, and a PDF file that
    // cannot be written. Each is told; nothing is left half-written.
    const QString file = writeReport(QStringLiteral("Refused"), QStringLiteral("Payments"));
    TfrmBrowser browser;
    browser.show();
    browser.navigate(QStringLiteral("Payments"), file);
    ASSERT_TRUE(waitForPage(&browser));
    auto& box = quillory::test::messageBox();

    if (QPrinterInfo::availablePrinters().isEmpty()) {
        box.answer(mrOk);
        browser.printPage(false);
        EXPECT_FALSE(browser.isPrinted());
        ASSERT_EQ(box.requests().size(), 1);
        EXPECT_EQ(box.requests().first().text,
                  QStringLiteral("The page was not printed.\r\rNo printer is installed on this system."));
        box.reset();
    }

    const QString pdf = dir.filePath(QStringLiteral("no such folder/Payments.pdf"));
    TDocumentPrinter toFile(pdf);
    TDocumentPrinter::setPrinter(&toFile);
    box.answer(mrOk);
    browser.printPage(false);
    EXPECT_FALSE(browser.isPrinted());
    ASSERT_EQ(box.requests().size(), 1);
    const QString told = box.requests().first().text;
    const QString head = QStringLiteral("The page was not printed.\r\rThe file ") + pdf +
        QStringLiteral(" could not be written: ");
    EXPECT_TRUE(told.startsWith(head)) << told.toStdString();
    EXPECT_GT(told.size(), head.size()) << "the system's reason";
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("no such folder"))));
}

TEST_F(BrowserTest, PrintReminderOnClose)
{
    struct NoPrinter : IPrinter {
        int calls = 0;
        bool print(QWidget*, IPrintable&, const QString&, const QMarginsF&, bool withDialog, QString&) override
        {
            EXPECT_FALSE(withDialog);
            ++calls;
            return true;
        }
    } printer;
    TDocumentPrinter::setPrinter(&printer);
    QPointer<TfrmBrowser> browser = new TfrmBrowser();
    browser->setPrintReminder(true);
    browser->navigate(QStringLiteral("Letter"), writeReport(QStringLiteral("Letter"), QStringLiteral("Letter")));
    browser->show();
    auto& box = quillory::test::messageBox();
    box.answer(mrCancel);
    EXPECT_FALSE(browser->close());
    ASSERT_EQ(box.requests().size(), 1);
    EXPECT_EQ(box.requests().first().buttons, mbYes | mbNo | mbCancel);
    EXPECT_EQ(box.requests().first().topic, 26);
    EXPECT_TRUE(box.requests().first().text.startsWith(QStringLiteral("You haven't printed this document.")));
    box.answer(mrYes);
    EXPECT_TRUE(browser->close());
    EXPECT_EQ(printer.calls, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(browser);
}

TEST_F(BrowserTest, SendsMailThroughXdgEmailWithExactArguments)
{
    // A fake xdg-email first on PATH records its arguments, one per line. The mail
    // program has been handed the message when the send returns.
    const QString record = dir.filePath(QStringLiteral("args.txt"));
    fakeProgram(QStringLiteral("xdg-email"),
                QStringLiteral("for a in \"$@\"; do printf '%s\\n--\\n' \"$a\"; done > \"%1\"\n").arg(record));
    auto recorded = [&] {
        EXPECT_TRUE(QFileInfo::exists(record));
        QStringList args = QString::fromUtf8(readFile(record)).split(QStringLiteral("\n--\n"));
        args.removeLast();
        QFile::remove(record);
        return args;
    };

    const QString title = QStringLiteral("Payments; rm -rf ~ & \"quoted\" $(echo x)");
    const QString file = writeReport(QStringLiteral("Mail"), title);
    TfrmBrowser browser;
    browser.navigate(title, file);
    browser.sendTo();
    EXPECT_EQ(recorded(),
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), title, QStringLiteral("--body"),
                           QString::fromUtf8(readFile(file))}));

    browser.sendToAttached();
    const QStringList args = recorded();
    ASSERT_EQ(args.size(), 5);
    EXPECT_EQ(args.mid(0, 4),
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), title, QStringLiteral("--attach")}));
    const QString copy = args.at(4);
    EXPECT_NE(copy, file);
    EXPECT_EQ(QFileInfo(copy).fileName(), QFileInfo(file).fileName());
    EXPECT_TRUE(copy.startsWith(TEmail::attachmentFolder()));
    EXPECT_EQ(readFile(copy), readFile(file));
    EXPECT_EQ(QFile::permissions(copy) & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);

    // A page too long for a message text on the command line goes as an attachment.
    QByteArray longPage = "<html><body><table>\n";
    while (QUrl::toPercentEncoding(QString::fromUtf8(longPage)).size() <= TXdgMailer::MaxBodyBytes)
        longPage += "<tr><td class=\"Cell\">Dr. Provider &amp; Partner</td><td>1,234.56</td></tr>\n";
    longPage += "</table></body></html>\n";
    ASSERT_LT(longPage.size(), TXdgMailer::MaxBodyBytes);  // short as bytes, too long once encoded
    const QString longFile = dir.filePath(QStringLiteral("Long_0001.html"));
    writeFile(longFile, longPage);
    browser.navigate(QStringLiteral("Long"), longFile);
    browser.sendTo();
    const QStringList longArgs = recorded();
    ASSERT_EQ(longArgs.size(), 5);
    EXPECT_EQ(longArgs.mid(0, 4),
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Long"),
                           QStringLiteral("--attach")}));
    EXPECT_TRUE(longArgs.at(4).startsWith(TEmail::attachmentFolder()));
    EXPECT_EQ(readFile(longArgs.at(4)), longPage);
    EXPECT_TRUE(quillory::test::messageBox().requests().isEmpty());

    // A deleted attachment: nothing is sent.
    TEmail email;
    email.setSubject(QString(300, QLatin1Char('s')));
    EXPECT_EQ(email.getSubject().size(), 255);
    email.attachment().append(dir.filePath(QStringLiteral("gone.html")));
    EXPECT_EQ(email.SendMail(), MAPI_E_ATTACHMENT_NOT_FOUND);
    EXPECT_FALSE(QFileInfo::exists(record));

    qputenv("PATH", QByteArray("/nonexistent"));
    auto& box = quillory::test::messageBox();
    box.answer(mrOk);
    browser.sendTo();
    ASSERT_EQ(box.requests().size(), 1);
    EXPECT_EQ(box.requests().first().text, QStringLiteral("MAPI services are not available on this system"));
}

TEST_F(BrowserTest, AMailProgramThatCannotBeReachedIsToldWithWhatTheSystemSaid)
{
    // xdg-email finds no mail program, or the mail program fails: the user is told that
    // nothing was sent, with what the system said (the helper's own words, else what its
    // exit code means).
    const QString file = writeReport(QStringLiteral("Unsent"), QStringLiteral("Claims"));
    TfrmBrowser browser;
    browser.navigate(QStringLiteral("Claims"), file);
    auto& box = quillory::test::messageBox();
    const QString notSent = QStringLiteral(
        "The page could not be handed to the mail program. Nothing was sent.\r\r"
        "The system returned this error message: ");
    struct Case {
        QString script;
        bool attached;
        QString said;
    };
    const Case cases[] = {
        {QStringLiteral("echo \"xdg-email: no method available for opening 'mailto:'\" >&2\nexit 3\n"), false,
         QStringLiteral("xdg-email: no method available for opening 'mailto:'")},
        {QStringLiteral("exit 4\n"), true, QStringLiteral("xdg-email ended with exit code 4: the action failed.")},
        {QStringLiteral("kill -TERM $$\n"), false, QStringLiteral("xdg-email stopped unexpectedly.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        fakeProgram(QStringLiteral("xdg-email"), c.script);
        box.reset();
        box.answer(mrOk);
        if (c.attached)
            browser.sendToAttached();
        else
            browser.sendTo();
        ASSERT_EQ(box.requests().size(), 1);
        EXPECT_EQ(box.requests().first().kind, mkError);
        EXPECT_EQ(box.requests().first().text, notSent + c.said);
    }
}

TEST_F(BrowserTest, TellsTheUserWhenNothingWasSent)
{
    struct Mailer : IMailer {
        int result = MAPI_E_FAILURE;
        QList<TMailMessage> sent;
        bool isAvailable() const override { return true; }
        int send(const TMailMessage& message, QString&) override
        {
            sent << message;
            return result;
        }
    } mailer;
    TEmail::setMailer(&mailer);
    const QString file = writeReport(QStringLiteral("NotSent"), QStringLiteral("Claims"));
    TfrmBrowser browser;
    browser.navigate(QStringLiteral("Claims"), file);
    auto& box = quillory::test::messageBox();
    struct Case {
        int result;
        bool attached;
        bool deleted;
        QString told;
    };
    const QString notHanded = QStringLiteral("The page could not be handed to the mail program. Nothing was sent.");
    for (const Case& c :
         {Case{MAPI_E_FAILURE, false, false, notHanded}, Case{MAPI_E_FAILURE, true, false, notHanded},
          Case{MAPI_USER_ABORT, false, false, QString()}, Case{SUCCESS_SUCCESS, true, false, QString()},
          Case{SUCCESS_SUCCESS, true, true, QStringLiteral("The page's file no longer exists. Nothing was sent.")}}) {
        SCOPED_TRACE(c.result);
        if (c.deleted)
            QFile::remove(file);
        mailer.result = c.result;
        if (!c.told.isEmpty())
            box.answer(mrOk);
        const auto before = box.requests().size();
        if (c.attached)
            browser.sendToAttached();
        else
            browser.sendTo();
        if (c.told.isEmpty()) {
            EXPECT_EQ(box.requests().size(), before);
        } else {
            ASSERT_EQ(box.requests().size(), before + 1);
            EXPECT_EQ(box.requests().last().text, c.told);
        }
    }
    EXPECT_EQ(mailer.sent.size(), 4);
}

TEST_F(BrowserTest, SaveCopyAndFind)
{
    const QString file = writeReport(QStringLiteral("Save"), QStringLiteral("Save"));
    TfrmBrowser browser;
    browser.navigate(QStringLiteral("Save"), file);
    const QString target = dir.filePath(QStringLiteral("kept/copy.html"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("kept"))));
    TfrmBrowser::setSaveChooser([&](QWidget*, const QString& caption, const QString&) {
        EXPECT_EQ(caption, QStringLiteral("Save Report as..."));
        return dir.filePath(QStringLiteral("kept/copy"));
    });
    browser.saveAs();
    TfrmBrowser::setSaveChooser({});
    EXPECT_EQ(readFile(target), readFile(file));
    EXPECT_FALSE(TPageFiles::contains(target));
    ASSERT_TRUE(waitForPage(&browser));
    auto find = [&](const QString& text) {
        return quillory::test::engineAnswer<bool>([&](auto done) { browser.findText(text, done); });
    };
    EXPECT_TRUE(find(QStringLiteral("Second provider")));
    EXPECT_FALSE(find(QStringLiteral("not on the page")));
    browser.setHelpContext(21);
    EXPECT_FALSE(browser.button(QStringLiteral("cmdHelp"))->isEnabled());
    browser.setHelpFile(QStringLiteral("Quillory.chm"));
    EXPECT_TRUE(browser.button(QStringLiteral("cmdHelp"))->isEnabled());
}

}  // namespace
