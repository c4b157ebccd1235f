#pragma once
// Printing a page: the browser window hands its page to the printer in use, with the
// margins of the stored page setup. The real printer asks for the printer with Qt's
// print dialog when asked to; tests install one that prints to a PDF file.
#include <QMarginsF>
#include <QString>

class QPageLayout;
class QPrinter;
class QWidget;

// What can be printed, either way answering when it is done (true when it was printed,
// else failure says what failed and what the system said): drawn on a printer that is
// set up (margins, device), or written as a PDF file of the sheets of a page layout
// (size, orientation, margins), whose pages keep its text.
class IPrintable {
public:
    virtual ~IPrintable() = default;
    virtual bool printOn(QPrinter& printer, QString& failure) = 0;
    virtual bool printToPdf(const QString& fileName, const QPageLayout& layout, QString& failure) = 0;
};

class IPrinter {
public:
    virtual ~IPrinter() = default;
    // Prints the page with the margins (inches); true when it was printed. When it was
    // not, failure is empty when the user cancelled the dialog, else it says what failed
    // and what the system said.
    virtual bool print(QWidget* parent, IPrintable& page, const QString& title, const QMarginsF& inches,
                       bool withDialog, QString& failure) = 0;
};

// The page on a QPrinter: the system's default printer, or a PDF file when one is named
// (then never with a dialog) or chosen in the print dialog; a PDF file is the page's own.
class TDocumentPrinter : public IPrinter {
public:
    explicit TDocumentPrinter(const QString& pdfFile = QString()) : m_pdfFile(pdfFile) {}
    bool print(QWidget* parent, IPrintable& page, const QString& title, const QMarginsF& inches, bool withDialog,
               QString& failure) override;

    // The printer in use (the real one unless one is installed); answers the one
    // installed before. nullptr restores the real printer.
    static IPrinter* setPrinter(IPrinter* printer);
    static IPrinter& printer();

private:
    QString m_pdfFile;
};
