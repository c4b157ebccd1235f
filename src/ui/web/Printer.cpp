#include "ui/web/Printer.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

IPrinter*& installedPrinter()
{
    static IPrinter* printer = nullptr;
    return printer;
}

}  // namespace

bool TDocumentPrinter::print(QWidget* parent, IPrintable& page, const QString& title, const QMarginsF& inches,
                             bool withDialog, QString& failure)
{
    failure.clear();
    // A printer gets the page as pictures of its sheets: 300 dots per inch print sharp
    // text, where the printer's own resolution would make pictures of a gigabyte. (A PDF
    // file is written by the page itself, with its text.)
    QPrinter printer(QPrinter::PrinterResolution);
    printer.setResolution(300);
    printer.setDocName(title);
    if (!m_pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_pdfFile);
        withDialog = false;
    }
    printer.setPageMargins(inches, QPageLayout::Inch);
    if (withDialog) {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Print"));
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return page.printToPdf(printer.outputFileName(), printer.pageLayout(), failure);
    // Without a printer the print system gives no device to print on.
    if (printer.printerName().isEmpty()) {
        failure = QPrinterInfo::availablePrinters().isEmpty()
            ? QStringLiteral("No printer is installed on this system.")
            : QStringLiteral(
                  "This system has no default printer. Choose a printer with Print this Page (Show Dialog).");
        return false;
    }
    if (!page.printOn(printer, failure))
        return false;
    if (printer.printerState() == QPrinter::Error) {
        failure = QStringLiteral("The printer \"%1\" reported an error.").arg(printer.printerName());
        return false;
    }
    return true;
}

IPrinter* TDocumentPrinter::setPrinter(IPrinter* printer)
{
    IPrinter* before = installedPrinter();
    installedPrinter() = printer;
    return before;
}

IPrinter& TDocumentPrinter::printer()
{
    static TDocumentPrinter real;
    return installedPrinter() ? *installedPrinter() : real;
}
