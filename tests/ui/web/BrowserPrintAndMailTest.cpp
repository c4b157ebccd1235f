// The browser window sends its page out: printed to a PDF file or a printer with the
// designed margins, the page's whole width and a progress line, a failed print told;
// mail through a fake xdg-email, a failed send told.
#include <gtest/gtest.h>

#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>

#include "foundation/PleaseWait.h"
#include "foundation/Toolbox.h"
#include "support/BrowserPages.h"
#include "support/ScriptedMessageBox.h"
#include "support/TestHelpers.h"
#include "ui/framework/PleaseWaitForm.h"
#include "ui/web/Browser.h"
#include "ui/web/BrowserFixture.h"

namespace browser_test {
namespace {

using quillory::test::PdfText;
using quillory::test::pdfText;
using quillory::test::runScript;
using quillory::test::runTool;
using quillory::test::savePdfPictures;
using quillory::test::ToolRun;
using quillory::test::waitForPage;
using quillory::test::waitUntil;

TEST_F(BrowserTest, PrintsToAPdfFileWithTheDesignedMargins)
{
    const TBrowserPageSetup before = TToolbox::storedPageSetup();
    struct RecordingPrinter : TDocumentPrinter {
        using TDocumentPrinter::TDocumentPrinter;
        bool print(QWidget* parent, IPrintable& page, const QString& title, const QMarginsF& inches, bool withDialog,
                   QString& failure) override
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
    // A cancelled dialog, a failing printer, or a printer the page viewer cannot draw on
    // leaves the page unprinted, so closing the window still reminds. A failure is told,
    // with what failed and what the system said; the user's own cancel needs no word.
    struct FailingPrinter : IPrinter {
        QString why;
        // When set, the page itself prints on a printer whose file cannot be made.
        QString unusableFile;
        bool print(QWidget*, IPrintable& page, const QString&, const QMarginsF&, bool, QString& failure) override
        {
            if (!unusableFile.isEmpty()) {
                QPrinter printer(QPrinter::PrinterResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(unusableFile);
                return page.printOn(printer, failure);
            }
            failure = why;
            return false;
        }
    } printer;
    TDocumentPrinter::setPrinter(&printer);
    TfrmBrowser browser;
    browser.navigate(QStringLiteral("Letter"), writeReport(QStringLiteral("Failed"), QStringLiteral("Letter")));
    auto& box = quillory::test::messageBox();
    const QString engineFailed = QStringLiteral("The page viewer could not print on the printer");
    struct Case {
        QString why;
        QString unusableFile;
        QString told;  // the start of what the box says after "The page was not printed."; empty: no box
    };
    const QList<Case> cases = {
        {QString(), QString(), QString()},
        {QStringLiteral("The printer \"Office\" reported an error."), QString(),
         QStringLiteral("The printer \"Office\" reported an error.")},
        {QString(), dir.filePath(QStringLiteral("no such folder/Letter.pdf")), engineFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.why + c.unusableFile).toStdString());
        box.reset();
        printer.why = c.why;
        printer.unusableFile = c.unusableFile;
        if (!c.told.isEmpty())
            box.answer(mrOk);
        browser.printPage(true);
        EXPECT_FALSE(browser.isPrinted());
        if (c.told.isEmpty()) {
            EXPECT_TRUE(box.requests().isEmpty());
        } else {
            ASSERT_EQ(box.requests().size(), 1);
            EXPECT_EQ(box.requests().first().kind, mkError);
            EXPECT_TRUE(
                box.requests().first().text.startsWith(QStringLiteral("The page was not printed.\r\r") + c.told))
                << box.requests().first().text.toStdString();
        }
    }
}

// While it lives, the process writes no file past the given size: a write beyond it fails
// (the system's "File too large") instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = std::min(bytes, m_before.rlim_max);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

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
    const QString head =
        QStringLiteral("The page was not printed.\r\rThe file ") + pdf + QStringLiteral(" could not be written: ");
    EXPECT_TRUE(told.startsWith(head)) << told.toStdString();
    EXPECT_GT(told.size(), head.size()) << "the system's reason";
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("no such folder"))));

    // An older file of that name, and a write that fails once the file is open (the
    // process may write no file past 1 KB meanwhile): told, and the older file whole.
    const QString older = dir.filePath(QStringLiteral("Payments.pdf"));
    const QByteArray olderBytes = "%PDF-1.4\n% an older print of the payments\n";
    writeFile(older, olderBytes);
    TDocumentPrinter overOlder(older);
    TDocumentPrinter::setPrinter(&overOlder);
    box.reset();
    box.answer(mrOk);
    {
        const FileSizeLimit limit(1024);
        browser.printPage(false);
    }
    EXPECT_FALSE(browser.isPrinted());
    ASSERT_EQ(box.requests().size(), 1);
    EXPECT_TRUE(box.requests().first().text.startsWith(QStringLiteral("The page was not printed.\r\rThe file ") +
                                                       older + QStringLiteral(" could not be written: ")))
        << box.requests().first().text.toStdString();
    EXPECT_EQ(readFile(older), olderBytes);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("Payments*")}, QDir::Files), QStringList{"Payments.pdf"})
        << "nothing half-written beside it";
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

}  // namespace
}  // namespace browser_test
