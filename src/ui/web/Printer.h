#pragma once
// Printing a page: the browser window hands its document to the printer in use, with
// the margins of the stored page setup. The real printer asks for the printer with
// Qt's print dialog when asked to; tests install one that prints to a PDF file.
#include <QMarginsF>
#include <QString>

class QTextDocument;
class QWidget;

class IPrinter {
public:
    virtual ~IPrinter() = default;
    // Prints the document with the margins (inches); true when it was printed, false
    // when the user cancelled the dialog or the printer failed.
    virtual bool print(QWidget* parent, QTextDocument& document, const QString& title, const QMarginsF& inches,
                       bool withDialog) = 0;
};

// QTextDocument::print on a QPrinter: the system's default printer, or a PDF file when
// one is named (then never with a dialog).
class TDocumentPrinter : public IPrinter {
public:
    explicit TDocumentPrinter(const QString& pdfFile = QString()) : m_pdfFile(pdfFile) {}
    bool print(QWidget* parent, QTextDocument& document, const QString& title, const QMarginsF& inches,
               bool withDialog) override;

    // The printer in use (the real one unless one is installed); answers the one
    // installed before. nullptr restores the real printer.
    static IPrinter* setPrinter(IPrinter* printer);
    static IPrinter& printer();

private:
    QString m_pdfFile;
};
