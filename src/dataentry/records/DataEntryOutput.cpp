// What a record window writes out: the printable page of the shown record (a four-column
// table of names and values in the browser window) and the record as XML on the
// clipboard.
#include "data/Schema.h"
#include "dataentry/records/DataEntryController.h"
#include "dataentry/records/DataEntryView.h"
#include "foundation/Toolbox.h"
#include "ui/framework/ClipboardController.h"
#include "ui/web/HTMLReport.h"
#include "ui/web/HTTP.h"

QString TDataEntryController::pageTitle()
{
    return QStringLiteral("[local://] Quillory - Data Entry Record");
}

QString TDataEntryController::recordPageTable(QString* styleSheet) const
{
    THTMLReport report;
    report.setTitle(m_schema->getTableName() + QStringLiteral(" Data Entry Record"));
    report.setAlternateRowStyle(0, 8, 0, TColor(0xD0FFD0), clDefault, 0, 0);
    report.setAlternateColumnColor(TColor(0xFFFFD0));
    report.setTypefaceCodes(9, 0);
    for (const char* caption : {"Name", "Value", "Name", "Value"})
        report.addColumn(QString::fromLatin1(caption));
    report.setColumnFontStyle(0, 2);
    report.setColumnFontStyle(2, 2);
    report.setColumnTextAlignment(-1, 1);
    for (int i = 0; i < m_schema->getFieldCount(); ++i) {
        report.addCell(m_schema->getFieldName(i));
        QString value = m_schema->getFieldValue(i);
        if (!m_schema->getForeignKeyTable(i).isEmpty() && i < m_view->fields().count())
            value = m_view->getLookupValue(i, m_schema->getFieldIntegerValue(i));
        report.addCell(value);
    }
    // An odd number of fields leaves the last row half full.
    if (m_schema->getFieldCount() % 2 != 0) {
        report.addCell(QString());
        report.addCell(QString());
    }
    if (styleSheet)
        *styleSheet = report.getStyleSheet();
    return report.asHTMLString();
}

void TDataEntryController::defaultPrintSchema()
{
    guard(2038, "defaultPrintSchema", [&] {
        QString style;
        const QString table = recordPageTable(&style);
        // The page holds personal data: a private temporary file that the browser window
        // deletes when it closes.
        THTTP page;
        page.appendStyle(style);
        if (!page.initTemporary(pageTitle(), m_schema->getTableName() + QStringLiteral("DataEntryRecord_XXXXXX.html")))
            throw EDataEntryControllerError(
                QStringLiteral("defaultPrintSchema - the page could not be written: ") + page.getLastErrorMessage(),
                2038);
        page.emitLine(table);
        page.done(THTTP::smNewBrowser);
    });
}

QString TDataEntryController::recordXML() const
{
    const QString table = m_schema->getTableName();
    const QString crlf = QStringLiteral("\r\n");
    QString xml = QStringLiteral("<") + table + QStringLiteral(">") + crlf;
    for (int i = 0; i < m_schema->getFieldCount(); ++i) {
        const QString value = m_schema->getFieldValue(i);
        if (value.isEmpty())
            continue;
        const QString name = m_schema->getFieldName(i);
        xml += QStringLiteral("  <") + name + QStringLiteral(">") + TToolbox::HTMLEncode(value) + QStringLiteral("</") +
            name + QStringLiteral(">") + crlf;
    }
    xml += QStringLiteral("</") + table + QStringLiteral(">") + crlf;
    return xml;
}

void TDataEntryController::defaultEmitXML()
{
    guard(2037, "defaultEmitXML", [&] { TClipboardController::instance().copyText(recordXML()); });
}
