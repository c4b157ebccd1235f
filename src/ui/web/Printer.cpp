#include "ui/web/Printer.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

namespace {

IPrinter*& installedPrinter()
{
    static IPrinter* printer = nullptr;
    return printer;
}

}  // namespace

bool TDocumentPrinter::print(QWidget* parent, QTextDocument& document, const QString& title, const QMarginsF& inches,
                             bool withDialog)
{
    QPrinter printer(QPrinter::HighResolution);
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
    document.print(&printer);
    return printer.printerState() != QPrinter::Error;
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
