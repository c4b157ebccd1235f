// The report writer's table text: the frame, the rows of the query with their hooks,
// and the hand-filled rows.
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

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

// Whether two texts are the same, or (with `ignoreCase`) the same once lower-cased.
bool sameText(const QString& a, const QString& b, bool ignoreCase)
{
    if (a == b)
        return true;
    if (!ignoreCase)
        return false;
    const qsizetype size = a.size();
    const QChar* p = a.constData();
    const QChar* q = b.constData();
    bool ascii = size == b.size();
    for (qsizetype i = 0; ascii && i < size; ++i) {
        char16_t c = p[i].unicode();
        char16_t d = q[i].unicode();
        if (c >= 128 || d >= 128) {
            ascii = false;
            break;
        }
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
        if (d >= u'A' && d <= u'Z')
            d = static_cast<char16_t>(d + 32);
        if (c != d)
            return false;
    }
    // Plain ASCII texts of one length compared above; others as lower-cased texts.
    return ascii || a.toLower() == b.toLower();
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
        // Every digit was checked above.
        const auto number = [&text](qsizetype from, qsizetype length) {
            int result = 0;
            for (qsizetype i = from; i < from + length; ++i)
                result = result * 10 + (text.at(i).unicode() - u'0');
            return result;
        };
        day = QDate(number(0, 4), number(5, 2), number(8, 2));
        time = QTime(number(11, 2), number(14, 2), number(17, 2));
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

void THTMLReport::writeQueryRows(TFileBuffer& buffer)
{
    TLiteQuery& query = *m_query;
    const int fields = query.getFieldCount();
    const int shownColumns = std::min(fields, static_cast<int>(m_columns.size()));
    const QString decimalText = QLocale::system().decimalPoint();
    const bool plainDecimalPoint = decimalText == QLatin1String(".");

    // What stays the same from row to row: each column's cell openings for both row
    // kinds and the start of its link.
    struct ColumnPlan {
        QString openB;  // "><p class=\"B..\">"
        QString openA;
        QString linkStart;  // "<a href=\"data:" + table + "/"
        int linkColumn = -1;
    };
    std::vector<ColumnPlan> plans(static_cast<size_t>(shownColumns));
    for (int f = 0; f < shownColumns; ++f) {
        const THTMLReportColumn& c = m_columns.at(f);
        ColumnPlan& plan = plans[static_cast<size_t>(f)];
        const QString suffix = c.levels[0].defined ? QString::number(f) : QString();
        plan.openB = QStringLiteral("><p class=\"B") + suffix + QStringLiteral("\">");
        plan.openA = QStringLiteral("><p class=\"A") + suffix + QStringLiteral("\">");
        if (!c.linkTable.isEmpty() && c.linkIdColumn >= 0 && c.linkIdColumn < fields) {
            plan.linkStart = QStringLiteral("<a href=\"data:") + TToolbox::HTMLEncode(c.linkTable) + QLatin1Char('/');
            plan.linkColumn = c.linkIdColumn;
        }
    }

    // Each column's text when its value last changed.
    std::vector<QString> changedTexts(static_cast<size_t>(fields));
    QString uniqueValue;
    std::vector<QVariant> values(static_cast<size_t>(fields));
    std::vector<QString> texts(static_cast<size_t>(fields));
    QString line;
    qsizetype rowRoom = 256;
    QString value;
    int shown = 0;
    while (!query.eof()) {
        // Each field is read and made a text once per row.
        for (int f = 0; f < fields; ++f) {
            values[static_cast<size_t>(f)] = query.getField(f);
            texts[static_cast<size_t>(f)] = fieldAsString(values[static_cast<size_t>(f)]);
        }
        if (m_uniqueColumn >= 0 && m_uniqueColumn < fields) {
            const QString& text = texts[static_cast<size_t>(m_uniqueColumn)];
            if (shown > 0 && text == uniqueValue) {
                query.next();
                continue;
            }
            uniqueValue = text;
            m_columns[m_uniqueColumn].lastUniqueValue = text;
        }
        prepareRow(query);
        const char kind = rowKind(shown);
        // A group and a value change together: both follow the column's text.
        for (int f = 0; f < fields; ++f) {
            const QString& text = texts[static_cast<size_t>(f)];
            QString& changed = changedTexts[static_cast<size_t>(f)];
            if (!sameText(text, changed, m_compareLowerCase)) {
                groupChanged(f, query);
                valueChanged(f, query);
                changed = text;
            }
        }
        // The buffer keeps the last row's text: the next one starts in a fresh block of
        // about its size.
        line = QString();
        line.reserve(rowRoom);
        line += QLatin1String("<tr>\r\n");
        for (int f = 0; f < shownColumns; ++f) {
            const THTMLReportColumn& c = m_columns.at(f);
            if (c.hidden)
                continue;
            const ColumnPlan& plan = plans[static_cast<size_t>(f)];
            const QVariant& field = values[static_cast<size_t>(f)];
            const QString& display = f < m_displayText.size() ? m_displayText.at(f) : QString();
            const int alignment = c.levels[0].horizontal;
            value.clear();
            bool filled = false;  // the value stands between fillers even when empty
            if (alignment == 3) {
                if (!display.isEmpty())
                    value = display;
                else if (!field.isNull() && !isIntegerMinusOne(field))
                    value = texts[static_cast<size_t>(f)];
            } else if (alignment == 4) {
                if (!display.isEmpty()) {
                    value = display;
                } else if (!field.isNull() && !isIntegerMinusOne(field)) {
                    value = QString::number(fieldAsDouble(field), 'f', 2);
                    if (!plainDecimalPoint)
                        value.replace(QLatin1Char('.'), decimalText);
                }
                filled = true;
            } else {
                if (!display.isEmpty()) {
                    value = display;
                } else if (!field.isNull()) {
                    const QString date = dateTimeText(field);
                    TToolbox::appendHTMLEncoded(value, date.isEmpty() ? texts[static_cast<size_t>(f)] : date);
                }
            }
            line += QLatin1String("  <td");
            if (m_excel && isNumberText(value))
                line += QStringLiteral(" class=xl24 x:num=\"") + value + QLatin1Char('"');
            line += kind == 'A' ? plan.openA : plan.openB;
            if (plan.linkColumn >= 0) {
                line += plan.linkStart;
                line += QString::number(fieldAsInteger(values[static_cast<size_t>(plan.linkColumn)]));
                line += QLatin1String("\">");
            }
            line += m_filler;
            if (alignment == 3) {
                if (!value.isEmpty()) {
                    line += value;
                    line += m_filler;
                }
            } else if (filled) {
                line += value;
                line += m_filler;
            } else if (!value.isEmpty()) {
                line += m_filler;
                line += value;
            }
            if (plan.linkColumn >= 0)
                line += QLatin1String("</a>");
            line += QLatin1String("</p></td>\r\n");
        }
        line += QLatin1String("</tr>");
        rowRoom = std::max(rowRoom, line.size() + 64);
        buffer.putLine(line);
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
