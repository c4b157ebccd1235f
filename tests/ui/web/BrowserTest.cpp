// The browser window: a report page with hostile texts, links that reach the handler
// only when the user clicks them, help pages followed inside the window, every page
// told loaded, history, and the page files deleted on close. (Printing and mail:
// BrowserPrintAndMailTest.)
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cerrno>
#include <csignal>

#include "support/BrowserPages.h"
#include "support/ScriptedMessageBox.h"
#include "support/TestHelpers.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/web/Browser.h"
#include "ui/web/BrowserFixture.h"
#include "ui/web/PageFiles.h"

namespace browser_test {
namespace {

using quillory::test::clickLink;
using quillory::test::runScript;
using quillory::test::shownText;
using quillory::test::waitForPage;
using quillory::test::waitForSignal;
using quillory::test::waitUntil;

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

TEST_F(BrowserTest, SaveCopyAndFind)
{
    const QString file = writeReport(QStringLiteral("Save"), QStringLiteral("Save"));
    TfrmBrowser browser;
    browser.navigate(QStringLiteral("Save"), file);
    const QString target = dir.filePath(QStringLiteral("kept/copy.html"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("kept"))));
    TfrmBrowser::setSaveChooser([&](QWidget*, const QString& caption, const QString&, const QString&) {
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
}  // namespace browser_test
