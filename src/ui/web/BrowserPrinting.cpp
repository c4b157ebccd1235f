// The browser window's printing: the page on a printer or into a PDF file, with the
// window's margins, its whole width fitted to the sheet, and a failure told.
#include <QDir>
#include <QEventLoop>
#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QSaveFile>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "foundation/EventPump.h"
#include "foundation/MessageDlg.h"
#include "foundation/PleaseWait.h"
#include "foundation/Toolbox.h"
#include "ui/controls/LiteStatusBar.h"
#include "ui/web/Browser.h"
#include "ui/web/Printer.h"

namespace {

// The longest wait for a page to load before the window gives up printing it.
constexpr int kEngineWaitMs = 120000;

// The longest wait for a script's answer (one that measures a long page included).
constexpr int kScriptWaitMs = 30000;

const QString kPrinting = QStringLiteral("Printing the page. Please wait...");
// The progress line while the page prints: the engine tells nothing of its progress, so
// the line counts the seconds that the print has taken.
const QString kPrintingFor = QStringLiteral("Seconds so far: %d");
const QString kNotPrinted = QStringLiteral("The page was not printed.\r\r");

// The page's CSS pixels per inch of the sheet.
constexpr double kCssPixelsPerInch = 96.0;

// Before printing: the page laid out at the sheet's printable width (%1 CSS pixels), the
// right edge of its content measured, and a print style that zooms the page so that its
// content fits that width. %2 is null, or the margins [top, right, bottom, left] (CSS
// pixels) that the page itself keeps around its content. Answers the zoom (1 when it fits).
const QString kFitToWidth = QStringLiteral(
    "(function (width, margins) {"
    "  var root = document.documentElement, body = document.body;"
    "  if (!root || !body) return 1;"
    "  var before = root.style.width;"
    "  root.style.width = width + 'px';"
    "  var range = document.createRange();"
    "  range.selectNodeContents(body);"
    "  var right = range.getBoundingClientRect().right + window.scrollX +"
    "              (parseFloat(getComputedStyle(body).marginRight) || 0);"
    "  var rect = root.getBoundingClientRect();"
    "  var needed = Math.max(right - rect.left, 1);"
    "  root.style.width = before;"
    "  var zoom = needed > width ? width / needed : 1;"
    "  var rules = 'html { zoom: ' + zoom + ';';"
    "  if (margins)"
    "    rules += ' padding: ' + margins.map(function (m) { return (m / zoom) + 'px'; }).join(' ') + ';';"
    "  rules += ' }';"
    "  var style = document.getElementById('quillory-print-fit');"
    "  if (!style) {"
    "    style = document.createElement('style');"
    "    style.id = 'quillory-print-fit';"
    "    style.media = 'print';"
    "    (document.head || root).appendChild(style);"
    "  }"
    "  style.textContent = rules;"
    "  return zoom;"
    "})(%1, %2)");

// The engine's answer to a call that reports through a callback (start passes it the
// callback); waits for it, at most limitMs when that is above 0 (then a default answer).
template <class T, class Start>
T engineAnswer(Start start, int limitMs)
{
    T answer{};
    bool answered = false;
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    start([&answer, &answered, waiting](const T& value) {
        if (!waiting)
            return;
        answer = value;
        answered = true;
        waiting->quit();
    });
    if (limitMs > 0)
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    if (!answered)
        TEventPump::run(loop);
    return answer;
}

}  // namespace

void TfrmBrowser::printPage(bool withDialog)
{
    printPage(withDialog, QMarginsF(0.5, 1.0, 0.5, 1.0));
}

void TfrmBrowser::printPage(bool withDialog, const QMarginsF& inches)
{
    if (m_printing)
        return;
    // The page setup is the designed one while the page prints, and the stored one
    // again afterwards. The page counts as printed only when it was: a cancelled or
    // failed print still reminds on close. A failed print is told, with what the system
    // said; the user's own cancel needs no word.
    struct Printable : IPrintable {
        TfrmBrowser& window;
        explicit Printable(TfrmBrowser& w) : window(w) {}
        bool printOn(QPrinter& printer, QString& failure) override { return window.printOn(printer, failure); }
        bool printToPdf(const QString& fileName, const QPageLayout& layout, QString& failure) override
        {
            return window.printToPdf(fileName, layout, failure);
        }
    } printable(*this);
    TToolbox::readPageSetup(inches.top(), inches.left(), inches.bottom(), inches.right());
    // The window stays enabled while it prints: what the person does meanwhile waits for
    // the print anyway, and disabling the window would take the keyboard from its field
    // for good.
    m_printing = true;
    QString failure;
    try {
        const TBrowserPageSetup setup = TToolbox::storedPageSetup();
        const QMarginsF margins(setup.marginLeft, setup.marginTop, setup.marginRight, setup.marginBottom);
        if (TDocumentPrinter::printer().print(this, printable, m_title, margins, withDialog, failure))
            m_printed = true;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    m_printing = false;
    try {
        TToolbox::writePageSetup();
    } catch (const std::exception&) {
    }
    if (!m_printed && !failure.isEmpty())
        TfrmMessageDlg::showMessage(kNotPrinted + failure, mkError, mbOK, 0);
}

bool TfrmBrowser::waitUntilLoaded()
{
    if (!m_loading)
        return true;
    QEventLoop loop;
    connect(this, &TfrmBrowser::pageLoaded, &loop, &QEventLoop::quit);
    QTimer::singleShot(kEngineWaitMs, &loop, &QEventLoop::quit);
    TEventPump::run(loop);
    return !m_loading;
}

QVariant TfrmBrowser::pageScriptAnswer(const QString& script)
{
    // Apart from the page's own scripts (which the program's pages do not run).
    return engineAnswer<QVariant>(
        [&](const auto& done) { m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, done); },
        kScriptWaitMs);
}

bool TfrmBrowser::printing(const QPageLayout& layout, bool pageMargins, QString& failure,
                           const std::function<bool()>& print)
{
    // The engine prints in the background; the window waits for it (what the person does
    // meanwhile waits for the print's end) so that the page setup is restored only
    // afterwards. A long page takes a while: the please-wait window and the status line
    // say that it is printing.
    if (!waitUntilLoaded()) {
        failure = QStringLiteral("The page did not finish loading.");
        return false;
    }
    const QString status = m_status->getPanelText(0);
    m_status->setPanelText(0, kPrinting);
    IPleaseWaitForm* wait = TPleaseWait::form();
    // The engine's print cannot be cancelled, so the window offers no Cancel.
    QTimer seconds;
    if (wait) {
        connect(&seconds, &QTimer::timeout, this, [wait] { wait->step(); });
        seconds.start(1000);
        wait->start(kPrinting, kPrintingFor, false, 0);
    }
    struct Done {
        TfrmBrowser& window;
        IPleaseWaitForm* wait;
        QString status;
        ~Done()
        {
            if (wait)
                wait->stop();
            window.m_status->setPanelText(0, status);
        }
    } done{*this, wait, status};

    // The page keeps its whole width: what is wider than the sheet's printable width is
    // printed smaller, never cut at the right. (The print style changes nothing on the
    // screen; the next print sets it anew.)
    const QMarginsF margins = layout.margins(QPageLayout::Inch);
    const double printable =
        (layout.fullRect(QPageLayout::Inch).width() - margins.left() - margins.right()) * kCssPixelsPerInch;
    const QString pageOwn = pageMargins ? QStringLiteral("[%1, %2, %3, %4]")
                                              .arg(margins.top() * kCssPixelsPerInch, 0, 'f', 2)
                                              .arg(margins.right() * kCssPixelsPerInch, 0, 'f', 2)
                                              .arg(margins.bottom() * kCssPixelsPerInch, 0, 'f', 2)
                                              .arg(margins.left() * kCssPixelsPerInch, 0, 'f', 2)
                                        : QStringLiteral("null");
    pageScriptAnswer(kFitToWidth.arg(printable, 0, 'f', 2).arg(pageOwn));
    return print();
}

bool TfrmBrowser::printToPdf(const QString& fileName, const QPageLayout& layout, QString& failure)
{
    // The engine's own PDF, whose pages keep the page's text, written whole or not at all.
    return printing(layout, false, failure, [&] {
        // The engine answers also when it fails (with nothing), so the wait has no limit.
        const QByteArray pdf = engineAnswer<QByteArray>([&](const auto& done) { m_page->printToPdf(done, layout); }, 0);
        if (pdf.isEmpty()) {
            failure = QStringLiteral("The page viewer could not make the PDF file.");
            return false;
        }
        QSaveFile file(fileName);
        // The file holds the page's personal data.
        const bool written = file.open(QIODevice::WriteOnly) &&
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) && file.write(pdf) == pdf.size() &&
            file.commit();
        if (!written)
            failure = QStringLiteral("The file %1 could not be written: %2")
                          .arg(QDir::toNativeSeparators(fileName), file.errorString());
        return written;
    });
}

bool TfrmBrowser::printOn(QPrinter& printer, QString& failure)
{
    // The engine makes pictures of sheets without margins and draws them over the whole
    // sheet from the printer's drawing corner. With the printer's margins that corner
    // lies at the margins, and the pictures would come out shifted right and down by them
    // and cut at the right and the bottom. So the printer prints the whole sheet and the
    // page keeps the margins itself: at the left and right of every sheet, above the
    // page's start and below its end (the engine sets no margins between the sheets of a
    // print like this).
    const QPageLayout layout = printer.pageLayout();
    printer.setFullPage(true);
    return printing(layout, true, failure, [&] {
        bool printed = false;
        QEventLoop loop;
        connect(m_view, &QWebEngineView::printFinished, &loop, [&](bool success) {
            printed = success;
            loop.quit();
        });
        // No time limit: the engine draws on the printer from a thread of its own until it
        // reports (also when its page process ends), and the printer must live until then.
        m_view->print(&printer);
        TEventPump::run(loop);
        if (!printed)
            failure =
                QStringLiteral("The page viewer could not print on the printer \"%1\".").arg(printer.printerName());
        return printed;
    });
}
