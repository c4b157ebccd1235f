// The browser window: a report page with hostile texts, links that reach the handler
// only when the user clicks them, history, printing to a PDF file, mail through a fake
// xdg-email, and the page files deleted on close.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include "foundation/Toolbox.h"
#include "platform/ShellOpen.h"
#include "support/ScriptedMessageBox.h"
#include "support/TestHelpers.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteSpeedButton.h"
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

// Waits until the condition holds (at most five seconds).
template <class F>
bool waitFor(F condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 5000)
            return false;
        QTest::qWait(20);
    }
    return true;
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

    // Clicks the link with the given target as a user would.
    static void clickLink(TfrmBrowser& browser, const QString& href)
    {
        QTextBrowser* view = browser.textBrowser();
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.charFormat().anchorHref() != href)
                    continue;
                QTextCursor cursor(view->document());
                cursor.setPosition(fragment.position() + 1);
                const QPoint at = view->cursorRect(cursor).center();
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                return;
            }
        }
        ADD_FAILURE() << "no link " << href.toStdString();
    }

    QTemporaryDir dir;
    QStringList opened;
};

TEST_F(BrowserTest, ShowsTheReportWithHostileTextsEncoded)
{
    const QString file = writeReport(QStringLiteral("Payments_0A1B"), QStringLiteral("Payments & <Co>"));
    TfrmBrowser browser;
    browser.show();
    browser.navigate(QStringLiteral("Payments & <Co>"), file);
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("Browser - Payments & <Co>"));
    const QString shown = browser.textBrowser()->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Payments & <Co>")));
    EXPECT_EQ(shown.count(kHostile), 2);  // subtitle and cell, each decoded exactly once
    EXPECT_FALSE(shown.contains(QStringLiteral("&amp;")));
    EXPECT_FALSE(shown.contains(QStringLiteral("&#x")));
    browser.resize(787, 492);
    quillory::test::saveScreen(&browser, QStringLiteral("browser-report"));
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
    EXPECT_TRUE(links.isEmpty());
    EXPECT_TRUE(opened.isEmpty());

    clickLink(browser, QStringLiteral("data:HealthcareProvider/17"));
    EXPECT_EQ(links, QStringList{QStringLiteral("data:HealthcareProvider/17")});
    EXPECT_EQ(browser.getLocation(), second);  // the window did not navigate

    clickLink(browser, QStringLiteral("https://example.org/help"));
    EXPECT_EQ(links.size(), 1);
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.org/help")});

    // A web address given to the window goes to the user's browser, not into the history.
    browser.openLocation(QStringLiteral("http://example.org/"));
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(browser.history().size(), 2);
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
        bool print(QWidget* parent, QTextDocument& document, const QString& title, const QMarginsF& inches,
                   bool withDialog) override
        {
            margins = inches;
            dialog = withDialog;
            during = TToolbox::storedPageSetup();
            return TDocumentPrinter::print(parent, document, title, inches, withDialog);
        }
        QMarginsF margins;
        bool dialog = true;
        TBrowserPageSetup during;
    };
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    RecordingPrinter printer(pdf);
    TDocumentPrinter::setPrinter(&printer);

    TfrmBrowser browser;
    browser.navigate(QStringLiteral("Payments"), writeReport(QStringLiteral("Print"), QStringLiteral("Payments")));
    EXPECT_FALSE(browser.isPrinted());
    browser.printPage(false);
    EXPECT_TRUE(browser.isPrinted());
    EXPECT_FALSE(printer.dialog);
    EXPECT_EQ(printer.margins, QMarginsF(0.5, 1.0, 0.5, 1.0));
    EXPECT_TRUE(printer.during.header.isEmpty());
    EXPECT_TRUE(readFile(pdf).startsWith("%PDF-"));
    const TBrowserPageSetup after = TToolbox::storedPageSetup();
    EXPECT_EQ(after.header, before.header);
    EXPECT_EQ(after.marginTop, before.marginTop);
}

TEST_F(BrowserTest, PrintReminderOnClose)
{
    struct NoPrinter : IPrinter {
        int calls = 0;
        bool print(QWidget*, QTextDocument&, const QString&, const QMarginsF&, bool withDialog) override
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
    // A fake xdg-email first on PATH records its arguments, one per line.
    const QString bin = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString record = dir.filePath(QStringLiteral("args.txt"));
    QFile script(bin + QStringLiteral("/xdg-email"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n--\\n' \"$a\"; done > \"%1.tmp\"\n"
                                "mv \"%1.tmp\" \"%1\"\n")
                     .arg(record)
                     .toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ':' + oldPath);
    auto recorded = [&] {
        EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(record); }));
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

    // A deleted attachment: nothing is sent.
    TEmail email;
    email.setSubject(QString(300, QLatin1Char('s')));
    EXPECT_EQ(email.getSubject().size(), 255);
    email.attachment().append(dir.filePath(QStringLiteral("gone.html")));
    EXPECT_EQ(email.SendMail(), MAPI_E_ATTACHMENT_NOT_FOUND);
    QTest::qWait(100);
    EXPECT_FALSE(QFileInfo::exists(record));

    qputenv("PATH", QByteArray("/nonexistent"));
    auto& box = quillory::test::messageBox();
    box.answer(mrOk);
    browser.sendTo();
    ASSERT_EQ(box.requests().size(), 1);
    EXPECT_EQ(box.requests().first().text, QStringLiteral("MAPI services are not available on this system"));
    qputenv("PATH", oldPath);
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
    EXPECT_TRUE(browser.findText(QStringLiteral("Second provider")));
    EXPECT_FALSE(browser.findText(QStringLiteral("not on the page")));
    browser.setHelpContext(21);
    EXPECT_FALSE(browser.button(QStringLiteral("cmdHelp"))->isEnabled());
    browser.setHelpFile(QStringLiteral("Quillory.chm"));
    EXPECT_TRUE(browser.button(QStringLiteral("cmdHelp"))->isEnabled());
}

}  // namespace
