// The report writer's table text: the frame, the rows of the query with their hooks,
// and the hand-filled rows.
#include <QLocale>
#include <QRegularExpression>

#include "data/LiteQuery.h"
#include "foundation/Date.h"
#include "foundation/FileBuffer.h"
#include "foundation/Toolbox.h"
#include "ui/web/HTMLReport.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isNumberText(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return number.match(text).hasMatch();
}

bool isIntegerMinusOne(const QVariant& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number == -1.0;
}

// A date-time value (or a text in the stored "YYYY-MM-DD HH:MM:SS" form) as the user's
// short date, followed by the time when it has one; an empty text for anything else.
QString dateTimeText(const QVariant& value)
{
    // Date and time are taken apart without a local-time conversion: a stored value
    // means the calendar day and clock time it spells (and converting each cell through
    // the time zone costs more than writing the page).
    QDate day;
    QTime time(0, 0);
    if (value.metaType().id() == QMetaType::QDateTime) {
        const QDateTime moment = value.toDateTime();
        day = moment.date();
        time = moment.time();
    } else if (value.metaType().id() == QMetaType::QDate) {
        day = value.toDate();
    } else if (value.metaType().id() == QMetaType::QString) {
        // The stored form "YYYY-MM-DD HH:MM:SS" (or with a "T").
        const QString text = value.toString();
        if (text.size() != 19)
            return {};
        for (qsizetype i = 0; i < 19; ++i) {
            const QChar c = text.at(i);
            const bool fits = i == 4 || i == 7 ? c == QLatin1Char('-')
                : i == 10                      ? c == QLatin1Char(' ') || c == QLatin1Char('T')
                : i == 13 || i == 16           ? c == QLatin1Char(':')
                                               : c.isDigit() && c.unicode() < 128;
            if (!fits)
                return {};
        }
        day = QDate(QStringView(text).mid(0, 4).toInt(), QStringView(text).mid(5, 2).toInt(),
                    QStringView(text).mid(8, 2).toInt());
        time = QTime(QStringView(text).mid(11, 2).toInt(), QStringView(text).mid(14, 2).toInt(),
                     QStringView(text).mid(17, 2).toInt());
    } else {
        return {};
    }
    if (!day.isValid() || !time.isValid())
        return {};
    QString text = TDate(toDateTimeSerial(day)).asDateString(1);
    if (time != QTime(0, 0))
        text += QLatin1Char(' ') + TDate(toDateTimeSerial(day, time)).asTimeString(0);
    return text;
}

}  // namespace

void THTMLReport::putLine(const QString& text)
{
    if (m_buffer)
        m_buffer->putLine(text);
}

void THTMLReport::setDisplayText(int column, const QString& text)
{
    while (m_displayText.size() <= column)
        m_displayText.append(QString());
    m_displayText[column] = text;
}

char THTMLReport::rowKind(int row) const
{
    return m_alternateRowCount > 0 && (row / m_alternateRowCount) % 2 == 1 ? 'A' : 'B';
}

QString THTMLReport::cell(char kind, int column, int span, const QString& content, const QString& numberText) const
{
    const bool heading = kind == 'T' || kind == 'S' || kind == 'H';
    QString text = heading ? QStringLiteral("  <th") : QStringLiteral("  <td");
    if (span > 1)
        text += QStringLiteral(" colspan=\"%1\"").arg(span);
    if (!heading && m_excel && isNumberText(numberText))
        text += QStringLiteral(" class=xl24 x:num=\"") + numberText + QLatin1Char('"');
    QString className = QString(QLatin1Char(kind));
    if (!heading && column >= 0 && column < m_columns.size() && m_columns.at(column).levels[0].defined)
        className += QString::number(column);
    text += QStringLiteral("><p class=\"") + className + QStringLiteral("\">") + content + QStringLiteral("</p>");
    text += (heading ? QStringLiteral("</th>") : QStringLiteral("</td>")) + kCrLf;
    return text;
}

QString THTMLReport::asHTMLString(int mode)
{
    (void)mode;
    TFileBuffer buffer;
    m_buffer = &buffer;
    struct Release {
        TFileBuffer*& buffer;
        ~Release() { buffer = nullptr; }
    } release{m_buffer};

    const int span = static_cast<int>(m_columns.size());
    buffer.putLine(QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">"));
    buffer.putLine(QStringLiteral("<thead>"));
    const QString spacer = QStringLiteral("<tr>") + kCrLf + QStringLiteral("<td>") + m_filler +
        QStringLiteral("</td>") + kCrLf + QStringLiteral("</tr>");
    if (!m_title.isEmpty())
        buffer.putLine(QStringLiteral("<tr>") + kCrLf + cell('T', -1, span, TToolbox::HTMLEncode(m_title), QString()) +
                       QStringLiteral("</tr>") + kCrLf + spacer);
    for (const QString& subtitle : std::as_const(m_subtitles))
        buffer.putLine(QStringLiteral("<tr>") + kCrLf + cell('S', -1, span, TToolbox::HTMLEncode(subtitle), QString()) +
                       QStringLiteral("</tr>"));
    if (!m_subtitles.isEmpty())
        buffer.putLine(spacer);
    QString header = QStringLiteral("<tr>") + kCrLf;
    for (int n = 0; n < m_columns.size(); ++n) {
        const THTMLReportColumn& c = m_columns.at(n);
        if (!c.hidden)
            header += cell('H', n, 1, m_filler + TToolbox::HTMLEncode(c.caption) + m_filler, QString());
    }
    buffer.putLine(header + QStringLiteral("</tr>"));
    buffer.putLine(QStringLiteral("</thead>") + kCrLf + QStringLiteral("<tbody>"));
    if (m_query)
        writeQueryRows(buffer);
    else
        writeHandRows(buffer);
    buffer.putLine(QStringLiteral("</tbody>") + kCrLf + QStringLiteral("</table>"));
    return buffer.asString();
}

QString THTMLReport::fieldText(int column) const
{
    return fieldAsString(m_query->getField(column));
}

void THTMLReport::writeQueryRows(TFileBuffer& buffer)
{
    TLiteQuery& query = *m_query;
    const int fields = query.getFieldCount();
    QStringList groupValues(fields);
    QStringList lastValues(fields);
    QString uniqueValue;
    int shown = 0;
    while (!query.eof()) {
        if (m_uniqueColumn >= 0 && m_uniqueColumn < fields) {
            const QString value = fieldText(m_uniqueColumn);
            if (shown > 0 && value == uniqueValue) {
                query.next();
                continue;
            }
            uniqueValue = value;
            m_columns[m_uniqueColumn].lastUniqueValue = value;
        }
        prepareRow(query);
        const char kind = rowKind(shown);
        for (int f = 0; f < fields; ++f) {
            QString value = fieldText(f);
            if (m_compareLowerCase)
                value = value.toLower();
            if (value != groupValues.at(f)) {
                groupChanged(f, query);
                groupValues[f] = value;
            }
            if (value != lastValues.at(f)) {
                valueChanged(f, query);
                lastValues[f] = value;
            }
        }
        QString line = QStringLiteral("<tr>") + kCrLf;
        for (int f = 0; f < fields && f < m_columns.size(); ++f) {
            const THTMLReportColumn& c = m_columns.at(f);
            if (c.hidden)
                continue;
            QString linkOpen;
            QString linkClose;
            if (!c.linkTable.isEmpty() && c.linkIdColumn >= 0 && c.linkIdColumn < fields) {
                linkOpen = QStringLiteral("<a href=\"data:") + TToolbox::HTMLEncode(c.linkTable) + QLatin1Char('/') +
                    QString::number(fieldAsInteger(query.getField(c.linkIdColumn))) + QStringLiteral("\">");
                linkClose = QStringLiteral("</a>");
            }
            const QVariant field = query.getField(f);
            const QString display = displayText(f);
            const int alignment = c.levels[0].horizontal;
            QString value;
            QString content;
            if (alignment == 3) {
                if (!display.isEmpty())
                    value = display;
                else if (!field.isNull() && !isIntegerMinusOne(field))
                    value = fieldAsString(field);
                content = value.isEmpty() ? linkOpen + m_filler + linkClose
                                          : linkOpen + m_filler + value + m_filler + linkClose;
            } else if (alignment == 4) {
                if (!display.isEmpty()) {
                    value = display;
                } else if (!field.isNull() && !isIntegerMinusOne(field)) {
                    value = QString::number(fieldAsDouble(field), 'f', 2);
                    value.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
                }
                content = linkOpen + m_filler + value + m_filler + linkClose;
            } else {
                if (!display.isEmpty()) {
                    value = display;
                } else if (!field.isNull()) {
                    const QString date = dateTimeText(field);
                    value = TToolbox::HTMLEncode(date.isEmpty() ? fieldAsString(field) : date);
                }
                content = value.isEmpty() ? linkOpen + m_filler + linkClose
                                          : linkOpen + m_filler + m_filler + value + linkClose;
            }
            line += cell(kind, f, 1, content, value);
        }
        buffer.putLine(line + QStringLiteral("</tr>"));
        finishRow(query);
        ++shown;
        query.next();
    }
    endOfRows(query);
    for (int f = 0; f < fields; ++f)
        groupChanged(f, query);
    endOfReport(query);
    buffer.putLine(QStringLiteral("<input type=\"hidden\" name=\"CheckCount\" value=\"%1\">").arg(shown));
}

void THTMLReport::writeHandRows(TFileBuffer& buffer)
{
    for (int r = 0; r < m_rows.size(); ++r) {
        const char kind = rowKind(r);
        QString line = QStringLiteral("<tr>") + kCrLf;
        const QStringList& row = m_rows.at(r);
        for (int n = 0; n < m_columns.size(); ++n)
            line += cell(kind, n, 1, m_filler + TToolbox::HTMLEncode(row.value(n)), row.value(n));
        buffer.putLine(line + QStringLiteral("</tr>"));
    }
}
