// What a record window writes out: the printable page of the shown record (a four-column
// table of names and values in the browser window) and the record as XML on the
// clipboard.

#include "data/Schema.h"
#include "dataentry/records/DataEntryController.h"
#include "dataentry/records/DataEntryView.h"
#include "foundation/Toolbox.h"
#include "shell/SettingsGateway.h"
#include "ui/framework/ClipboardController.h"
#include "ui/web/HTMLReport.h"
#include "ui/web/HTTP.h"
#include "ui/web/PageFiles.h"

namespace {

// The text without the characters that XML 1.0 cannot carry at all, not even as a
// character reference: the control characters but tab, line feed and carriage return,
// U+FFFE and U+FFFF, and halves of surrogate pairs that stand alone.
QString xmlCarriable(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate()) {
            if (i + 1 < size && text.at(i + 1).isLowSurrogate()) {
                kept += c;
                kept += text.at(++i);
            }
            continue;
        }
        if (c.isLowSurrogate())
            continue;
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r')
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        kept += c;
    }
    return kept;
}

}  // namespace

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
        // The page holds personal data: it goes into the report folder as a new file only
        // its owner may read (never over another file), and the browser window that shows
        // it deletes it when it closes.
        const QString folder = TSettingsGateway(dataController()).getPermanentValue(QStringLiteral("ReportFolder"));
        // Named as the report pages are (two random bytes), so that many pages of one
        // table can stand open at once.
        const QString name = TPageFiles::randomName(m_schema->getTableName() + QStringLiteral("DataEntryRecord"));
        THTTP page;
        page.appendStyle(style);
        if (!page.init(pageTitle(), QString(), folder + name))
            throw EDataEntryControllerError(
                QStringLiteral("defaultPrintSchema - the page could not be written into the report folder ") + folder +
                    QStringLiteral(": ") + page.getLastErrorMessage(),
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
        const QString value = xmlCarriable(m_schema->getFieldValue(i));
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
