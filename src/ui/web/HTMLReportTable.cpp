// The report writer's table text: the frame, the rows of the query with their hooks,
// and the hand-filled rows.
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "data/LiteQuery.h"
#include "foundation/Date.h"
#include "foundation/Toolbox.h"
#include "platform/SystemLocale.h"
#include "ui/web/HTMLReport.h"
#include "ui/web/HTTP.h"

namespace {

// The spreadsheet form's attribute of a number cell, before the number and its closing quote.
constexpr char kNumberAttribute[] = " class=xl24 x:num=\"";

bool isNumberText(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return number.match(text).hasMatch();
}

// Whether a text holds ASCII characters only.
bool isAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 128)
            return false;
    return true;
}

// Whether two texts are the same, or (with `ignoreCase`) the same once lower-cased.
bool sameText(const QString& a, const QString& b, bool ignoreCase)
{
    if (a == b)
        return true;
    if (!ignoreCase)
        return false;
    // Lower-casing leaves ASCII texts as long as they are and changes A-Z only; other
    // texts are compared lower-cased.
    if (!isAscii(a) || !isAscii(b))
        return a.toLower() == b.toLower();
    if (a.size() != b.size())
        return false;
    const QChar* p = a.constData();
    const QChar* q = b.constData();
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t c = p[i].unicode();
        char16_t d = q[i].unicode();
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
        if (d >= u'A' && d <= u'Z')
            d = static_cast<char16_t>(d + 32);
        if (c != d)
            return false;
    }
    return true;
}

// A value of floating point that is not NULL, and its number.
bool plainDouble(const QVariant& value, double& number)
{
    if (value.typeId() != QMetaType::Double || value.isNull())
        return false;
    number = *static_cast<const double*>(value.constData());
    return true;
}

// A field's type and whether it is NULL, as typeId and isNull give them, read once per
// field and row without their calls.
struct FieldLook {
    int type = QMetaType::UnknownType;
    bool null = true;
};

FieldLook lookAt(const QVariant& value)
{
    const QVariant::Private& d = value.data_ptr();
    FieldLook look;
    look.type = d.typeId();
    switch (look.type) {
    // Types that hold no pointer: NULL is the variant's own mark.
    case QMetaType::QString:
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::Bool: look.null = d.is_null; break;
    default: look.null = value.isNull(); break;
    }
    return look;
}

// The same of a value of floating point.
bool plainDouble(const QVariant& value, const FieldLook& look, double& number)
{
    if (look.type != QMetaType::Double || look.null)
        return false;
    number = *static_cast<const double*>(value.constData());
    return true;
}

// A value of integer kind that is not NULL, and its number.
bool plainInteger(const QVariant& value, const FieldLook& look, qlonglong& number)
{
    if ((look.type != QMetaType::LongLong && look.type != QMetaType::Int) || look.null)
        return false;
    number = look.type == QMetaType::LongLong ? *static_cast<const qlonglong*>(value.constData())
                                              : *static_cast<const int*>(value.constData());
    return true;
}

bool isIntegerMinusOne(const QVariant& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number == -1.0;
}

// The table's text is made as the UTF-8 bytes the page is written in.
void add(std::string& to, QStringView text)
{
    TToolbox::appendUtf8(to, text);
}

template <size_t N>
void add(std::string& to, const char (&text)[N])
{
    to.append(text, N - 1);
}

// The decimal digits of a number added to the end.
void addInteger(std::string& to, int number)
{
    char digits[TToolbox::kIntegerRoom];
    to.append(digits, static_cast<size_t>(TToolbox::putInteger(digits, number)));
}

// The length of the stored date-time form "YYYY-MM-DD HH:MM:SS".
constexpr qsizetype kStoredDateLength = 19;

// A date-time value (or a text in the stored "YYYY-MM-DD HH:MM:SS" form) as the user's
// short date, followed by the time when it has one; an empty text for anything else.
QString dateTimeText(const QVariant& value)
{
    // Date and time are taken apart without a local-time conversion: a stored value
    // means the calendar day and clock time it spells (and converting each cell through
    // the time zone costs more than writing the page).
    QDate day;
    int hour = 0, minute = 0, second = 0, msec = 0;
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        day = moment.date();
        const QTime time = moment.time();
        if (!time.isValid())
            return {};
        hour = time.hour();
        minute = time.minute();
        second = time.second();
        msec = time.msec();
        break;
    }
    case QMetaType::QDate: day = value.toDate(); break;
    case QMetaType::QString: {
        // The stored form "YYYY-MM-DD HH:MM:SS" (or with a "T").
        const QString& text = *static_cast<const QString*>(value.constData());
        if (text.size() != 19)
            return {};
        const QChar* c = text.constData();
        for (qsizetype i = 0; i < 19; ++i) {
            const char16_t u = c[i].unicode();
            const bool fits = i == 4 || i == 7 ? u == u'-'
                : i == 10                      ? u == u' ' || u == u'T'
                : i == 13 || i == 16           ? u == u':'
                                               : u >= u'0' && u <= u'9';
            if (!fits)
                return {};
        }
        // Every digit was checked above.
        const auto number = [c](qsizetype from, qsizetype length) {
            int result = 0;
            for (qsizetype i = from; i < from + length; ++i)
                result = result * 10 + (c[i].unicode() - u'0');
            return result;
        };
        day = QDate(number(0, 4), number(5, 2), number(8, 2));
        hour = number(11, 2);
        minute = number(14, 2);
        second = number(17, 2);
        if (hour > 23 || minute > 59 || second > 59)
            return {};
        break;
    }
    default: return {};
    }
    if (!day.isValid())
        return {};
    QString text = TDate::dayString(day, 1);
    if (hour != 0 || minute != 0 || second != 0 || msec != 0)
        text += QLatin1Char(' ') + TDate(toDateTimeSerial(day, QTime(hour, minute, second, msec))).asTimeString(0);
    return text;
}

// The year, month and day of a text in the stored form of a plain day, "YYYY-MM-DD
// 00:00:00" (or with a "T"), whose 19 characters begin at c; false for any other text.
// Only the form is checked, not that such a day exists.
bool storedDayParts(const char16_t* c, int& year, int& month, int& day)
{
    if (c[4] != u'-' || c[7] != u'-' || (c[10] != u' ' && c[10] != u'T'))
        return false;
    static constexpr char16_t kMidnight[] = u"00:00:00";
    if (!std::equal(kMidnight, kMidnight + 8, c + 11))
        return false;
    // The eight digits of year, month and day, each checked.
    const auto digit = [c](int i) { return static_cast<unsigned>(c[i]) - u'0'; };
    const unsigned digits[8] = {digit(0), digit(1), digit(2), digit(3), digit(5), digit(6), digit(8), digit(9)};
    unsigned over = 0;
    for (const unsigned d : digits)
        over |= d > 9 ? 1u : 0u;
    if (over)
        return false;
    year = static_cast<int>(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3]);
    month = static_cast<int>(digits[4] * 10 + digits[5]);
    day = static_cast<int>(digits[6] * 10 + digits[7]);
    return true;
}

// A text in the stored form of a plain day written at out as dateTimeText writes it,
// straight from its digits: the count of characters, or -1 for any other text, which goes
// the way of dateTimeText.
int putStoredDay(char16_t* out, const QString& text)
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (text.size() != kStoredDateLength ||
        !storedDayParts(reinterpret_cast<const char16_t*>(text.constData()), year, month, day))
        return -1;
    return TDate::putShortDay(out, year, month, day);
}

// A fixed piece of the rows' bytes, kept padded to whole blocks of 16 bytes: it is
// copied a block at a time into a row, which keeps room for the piece's last block.
class Piece {
public:
    static constexpr size_t kBlock = 16;
    void assign(const std::string& bytes)
    {
        m_size = bytes.size();
        m_bytes.assign((m_size + kBlock - 1) / kBlock * kBlock, '\0');
        std::copy(bytes.begin(), bytes.end(), m_bytes.begin());
    }
    size_t size() const { return m_size; }
    // The room a copy takes.
    size_t room() const { return m_bytes.size(); }
    const char* data() const { return m_bytes.data(); }

private:
    std::vector<char> m_bytes;
    size_t m_size = 0;
};

// How the stored plain days are written: the user's date order and the encoded bytes of
// the date separator.
struct DayForm {
    TSystemLocale::DateOrder order = TSystemLocale::DateOrder::MDY;
    char separator[TToolbox::kUtf8Room(1)] = {};
    size_t separatorLength = 0;

    DayForm()
    {
        const TSystemLocale& locale = TSystemLocale::current();
        order = locale.dateOrder;
        const QChar separatorText = locale.dateSeparator;
        separatorLength =
            static_cast<size_t>(TToolbox::putHTMLEncodedUtf8(separator, QStringView(&separatorText, 1)) - separator);
    }
};

// The room putStoredDayBytes takes.
constexpr size_t kStoredDayRoom = 8 + 2 * TToolbox::kUtf8Room(1) + 8;

// A text in the stored form of a plain day of the years 1000 to 9999, "YYYY-MM-DD
// 00:00:00" (or with a "T"), as the encoded UTF-8 bytes of putStoredDay's day, written at
// out straight from the text's digits: the count of bytes, or -1 for any other text, which
// goes the way of putStoredDay.
int putStoredDayBytes(char* out, const char16_t* c, const DayForm& form)
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (!storedDayParts(c, year, month, day) || year < 1000)
        return -1;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month < 1 || month > 12 || day < 1 || day > (month == 2 && leap ? 29 : kDays[month - 1]))
        return -1;
    // The day of the zero serial stands for no date.
    if (year == 1899 && month == 12 && day == 30)
        return -1;
    // The parts copied from the text, the separator's bytes copied eight wide (the room
    // takes them).
    char* at = out;
    const auto two = [&at, c](int from) {
        at[0] = static_cast<char>(c[from]);
        at[1] = static_cast<char>(c[from + 1]);
        at += 2;
    };
    const auto four = [&at, c] {
        at[0] = static_cast<char>(c[0]);
        at[1] = static_cast<char>(c[1]);
        at[2] = static_cast<char>(c[2]);
        at[3] = static_cast<char>(c[3]);
        at += 4;
    };
    const auto separator = [&at, &form] {
        std::memcpy(at, form.separator, 8);
        at += form.separatorLength;
    };
    switch (form.order) {
    case TSystemLocale::DateOrder::MDY: two(5), separator(), two(8), separator(), four(); break;
    case TSystemLocale::DateOrder::DMY: two(8), separator(), two(5), separator(), four(); break;
    case TSystemLocale::DateOrder::YMD: four(), separator(), two(5), separator(), two(8); break;
    default: return -1;
    }
    return static_cast<int>(at - out);
}

// A row's bytes, written through a pointer: room is made for each cell before it is
// written (a block that is not filled first, as a string's resize would), and the whole
// row is then added to the table's text at once.
// The most room a table keeps for the next on its thread.
constexpr size_t kKeptRoom = 1 << 20;

class RowText {
public:
    // The block of an earlier table on this thread is taken again when there is one: a
    // page's rows need about the same room each time.
    RowText()
    {
        if (Block& kept = spare(); kept.bytes) {
            m_block = std::move(kept.bytes);
            m_end = m_block.get() + kept.size;
        }
        start();
    }
    ~RowText()
    {
        if (Block& kept = spare(); !kept.bytes && static_cast<size_t>(m_end - m_block.get()) <= kKeptRoom) {
            kept.size = static_cast<size_t>(m_end - m_block.get());
            kept.bytes = std::move(m_block);
        }
    }
    RowText(const RowText&) = delete;
    RowText& operator=(const RowText&) = delete;
    void start() { m_at = m_block.get(); }
    // Room for at least count more bytes.
    void room(size_t count)
    {
        if (static_cast<size_t>(m_end - m_at) >= count)
            return;
        const size_t used = static_cast<size_t>(m_at - m_block.get());
        const size_t size = std::max(2 * static_cast<size_t>(m_end - m_block.get()), used + count + 2048);
        std::unique_ptr<char[]> grown(new char[size]);
        std::copy(m_block.get(), m_at, grown.get());
        m_block = std::move(grown);
        m_at = m_block.get() + used;
        m_end = m_block.get() + size;
    }
    void put(const char* text, size_t length)
    {
        std::memcpy(m_at, text, length);
        m_at += length;
    }
    void put(const std::string& text) { put(text.data(), text.size()); }
    // A piece, copied a block at a time (room: the piece's room).
    void put(const Piece& piece)
    {
#if defined(__SSE2__)
        const char* const from = piece.data();
        for (size_t at = 0; at < piece.room(); at += Piece::kBlock)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(m_at + at),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at)));
#else
        std::memcpy(m_at, piece.data(), piece.size());
#endif
        m_at += piece.size();
    }
    template <size_t N>
    void put(const char (&text)[N])
    {
        std::memcpy(m_at, text, N - 1);
        m_at += N - 1;
    }
    // A text as its UTF-8 bytes (room: TToolbox::kUtf8Room of its length).
    void putUtf8(QStringView text) { m_at = TToolbox::putUtf8(m_at, text); }
    void putInteger(qlonglong number) { m_at += TToolbox::putInteger(m_at, number); }
    // A text encoded, as its UTF-8 bytes (room: TToolbox::kUtf8Room of its length).
    void putEncoded(QStringView text) { m_at = TToolbox::putHTMLEncodedUtf8(m_at, text); }
    void addTo(std::string& to) const { to.append(m_block.get(), size()); }
    const char* data() const { return m_block.get(); }
    size_t size() const { return static_cast<size_t>(m_at - m_block.get()); }
    bool empty() const { return m_at == m_block.get(); }

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        size_t size = 0;
    };
    static Block& spare()
    {
        thread_local Block block;
        return block;
    }

    std::unique_ptr<char[]> m_block;
    char* m_at = nullptr;
    char* m_end = nullptr;
};

}  // namespace

// Lines each followed by CR LF, gathered in one block of UTF-8 bytes, the form the page
// is written in. With a page, the block is handed to the page whenever it has grown past
// a piece (at a line's end, so no character is split), and the last piece ends the
// page's line.
//
// The query's rows are written into a block of their own, which follows the text: while
// nothing else is written between them, the rows go to the page straight from their
// block, without being copied into the text first.
struct THTMLReport::TableText {
    static constexpr size_t kPiece = 65536;

    std::string text;
    RowText rows;
    THTTP* page = nullptr;
    bool started = false;

    // The text's room of an earlier table on this thread is taken again, as the rows' is.
    TableText() { text.swap(spareText()); }
    ~TableText()
    {
        if (spareText().capacity() < text.capacity() && text.capacity() <= kKeptRoom) {
            text.clear();
            text.swap(spareText());
        }
    }
    TableText(const TableText&) = delete;
    TableText& operator=(const TableText&) = delete;
    static std::string& spareText()
    {
        thread_local std::string kept;
        return kept;
    }

    // The text, the rows written so far moved to its end: for anything written after them.
    std::string& settled()
    {
        if (!rows.empty()) {
            rows.addTo(text);
            rows.start();
        }
        return text;
    }
    void putLine(const QString& line)
    {
        std::string& to = settled();
        add(to, line);
        add(to, "\r\n");
        handOver();
    }
    void handOver()
    {
        if (page && settled().size() >= kPiece)
            emitPart(false);
    }
    // After a row written into the rows' block.
    void rowEnded()
    {
        if (!page || text.size() + rows.size() < kPiece)
            return;
        if (!text.empty()) {
            emitPart(false);
            return;
        }
        page->emitLineBytes(QByteArrayView(rows.data(), static_cast<qsizetype>(rows.size())), !started, false);
        started = true;
        rows.start();
    }
    // The text and the rows written after it, handed over one after the other: the rows
    // go from their own block, not copied into the text first.
    void emitPart(bool last)
    {
        const bool withRows = !rows.empty();
        if (!text.empty() || !withRows) {
            page->emitLineBytes(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())), !started,
                                last && !withRows);
            started = true;
            text.clear();
        }
        if (withRows) {
            page->emitLineBytes(QByteArrayView(rows.data(), static_cast<qsizetype>(rows.size())), !started, last);
            started = true;
            rows.start();
        }
    }
    QString asString()
    {
        settled();
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
};

void THTMLReport::putLine(const QString& text)
{
    if (m_buffer)
        m_buffer->putLine(text);
}

void THTMLReport::putEncodedLine(QStringView opening, const QString& text, QStringView closing)
{
    if (!m_buffer)
        return;
    std::string& to = m_buffer->settled();
    add(to, opening);
    TToolbox::appendHTMLEncodedUtf8(to, text);
    add(to, closing);
    add(to, "\r\n");
    m_buffer->handOver();
}

const QVariant& THTMLReport::field(int column) const
{
    if (m_rowValues && column >= 0 && column < static_cast<int>(m_rowValues->size()))
        return (*m_rowValues)[static_cast<size_t>(column)];
    m_fieldRead = m_query ? m_query->getField(column) : QVariant();
    return m_fieldRead;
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

void THTMLReport::openCell(std::string& to, char kind, int column, int span, const QString& numberText) const
{
    const bool heading = kind == 'T' || kind == 'S' || kind == 'H';
    if (heading)
        add(to, "  <th");
    else
        add(to, "  <td");
    if (span > 1) {
        add(to, " colspan=\"");
        addInteger(to, span);
        add(to, "\"");
    }
    if (!heading && m_excel && isNumberText(numberText)) {
        add(to, kNumberAttribute);
        add(to, numberText);
        add(to, "\"");
    }
    add(to, "><p class=\"");
    to += kind;
    if (!heading && column >= 0 && column < m_columns.size() && m_columns.at(column).levels[0].defined)
        addInteger(to, column);
    add(to, "\">");
}

void THTMLReport::closeCell(std::string& to, char kind)
{
    if (kind == 'T' || kind == 'S' || kind == 'H')
        add(to, "</p></th>\r\n");
    else
        add(to, "</p></td>\r\n");
}

QString THTMLReport::asHTMLString(int mode)
{
    (void)mode;
    TableText buffer;
    writeTable(buffer);
    return buffer.asString();
}

void THTMLReport::writeHTML(THTTP& page)
{
    TableText buffer;
    buffer.page = &page;
    buffer.text.reserve(TableText::kPiece + 8192);
    writeTable(buffer);
    buffer.emitPart(true);
}

void THTMLReport::writeTable(TableText& buffer)
{
    m_buffer = &buffer;
    struct Release {
        TableText*& buffer;
        ~Release() { buffer = nullptr; }
    } release{m_buffer};

    // The head is written straight into the table's text, as the rows are.
    const int span = static_cast<int>(m_columns.size());
    std::string& to = buffer.settled();
    add(to, "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">\r\n<thead>\r\n");
    const auto spacer = [&] {
        add(to, "<tr>\r\n<td>");
        add(to, m_filler);
        add(to, "</td>\r\n</tr>\r\n");
    };
    const auto titleRow = [&](char kind, const QString& text) {
        add(to, "<tr>\r\n");
        openCell(to, kind, -1, span, QString());
        TToolbox::appendHTMLEncodedUtf8(to, text);
        closeCell(to, kind);
        add(to, "</tr>\r\n");
    };
    if (!m_title.isEmpty()) {
        titleRow('T', m_title);
        spacer();
    }
    for (const QString& subtitle : std::as_const(m_subtitles))
        titleRow('S', subtitle);
    if (!m_subtitles.isEmpty())
        spacer();
    add(to, "<tr>\r\n");
    for (int n = 0; n < m_columns.size(); ++n) {
        const THTMLReportColumn& c = m_columns.at(n);
        if (c.hidden)
            continue;
        openCell(to, 'H', n, 1, QString());
        add(to, m_filler);
        TToolbox::appendHTMLEncodedUtf8(to, c.caption);
        add(to, m_filler);
        closeCell(to, 'H');
    }
    add(to, "</tr>\r\n</thead>\r\n<tbody>\r\n");
    buffer.handOver();
    if (m_query)
        writeQueryRows(buffer);
    else
        writeHandRows(buffer);
    add(buffer.settled(), "</tbody>\r\n</table>\r\n");
    buffer.handOver();
}

namespace {

// A field read straight into the row's slot for it: the value is made where it stays,
// with no temporary moved in (which costs more than the read on a short field).
void readFieldInto(TLiteQuery& query, int field, QVariant& slot)
{
    slot.~QVariant();
    try {
        new (&slot) QVariant(query.getField(field));
    } catch (...) {
        new (&slot) QVariant();
        throw;
    }
}

}  // namespace

void THTMLReport::writeQueryRows(TableText& buffer)
{
    TLiteQuery& query = *m_query;
    const int fields = query.getFieldCount();
    const int shownColumns = std::min(fields, static_cast<int>(m_columns.size()));
    // The decimal mark of the money fields.
    const QChar decimalMark = TSystemLocale::current().decimalSeparator;
    const bool plainDecimalPoint = decimalMark == QLatin1Char('.');
    std::string filler;
    add(filler, m_filler);
    Piece fillerPiece;
    fillerPiece.assign(filler);
    const DayForm dayForm;

    // What stays the same from row to row: each column's cell openings for both row
    // kinds (with the start of its link, or the filler) and its cell's end. Outside the
    // spreadsheet form a cell's opening carries the end of the cell before it (or the
    // row's start), and the row's end the last cell's end.
    struct ColumnPlan {
        std::string lead[2];  // B, A: "  <td><p class=\"B..\">" + link start or filler
        std::string leadAfterCell[2];  // the same without "  <td", for a cell with attributes
        std::string linkEnd;  // "\">" + filler, after the link's id
        std::string close;  // "</a>" of a link + "</p></td>\r\n"
        Piece open[2];  // the end of the cell before, or "<tr>\r\n", + lead
        Piece linkEndPiece;
        int linkColumn = -1;
        size_t fixedRoom = 0;  // the most the cell's fixed pieces take, link id and filler included
        // The last stored date text read, and what it gave: dates come again row
        // after row.
        QString lastDateSource;
        QString lastDateText;
    };
    std::vector<ColumnPlan> plans(static_cast<size_t>(shownColumns));
    for (int f = 0; f < shownColumns; ++f) {
        const THTMLReportColumn& c = m_columns.at(f);
        ColumnPlan& plan = plans[static_cast<size_t>(f)];
        std::string linkStart;
        if (!c.linkTable.isEmpty() && c.linkIdColumn >= 0 && c.linkIdColumn < fields) {
            add(linkStart, "<a href=\"data:");
            TToolbox::appendHTMLEncodedUtf8(linkStart, c.linkTable);
            add(linkStart, "/");
            plan.linkColumn = c.linkIdColumn;
            plan.linkEnd = "\">" + filler;
        }
        for (int k = 0; k < 2; ++k) {
            std::string& after = plan.leadAfterCell[k];
            add(after, "><p class=\"");
            after += k == 0 ? 'B' : 'A';
            if (c.levels[0].defined)
                addInteger(after, f);
            add(after, "\">");
            after += plan.linkColumn >= 0 ? linkStart : filler;
            plan.lead[k] = "  <td" + after;
        }
        if (plan.linkColumn >= 0)
            add(plan.close, "</a>");
        add(plan.close, "</p></td>\r\n");
        plan.linkEndPiece.assign(plan.linkEnd);
    }
    std::string before = "<tr>\r\n";
    for (int f = 0; f < shownColumns; ++f) {
        if (m_columns.at(f).hidden)
            continue;
        ColumnPlan& plan = plans[static_cast<size_t>(f)];
        for (int k = 0; k < 2; ++k)
            plan.open[k].assign(before + plan.lead[k]);
        before = plan.close;
        plan.fixedRoom = std::max(plan.open[0].room(), plan.open[1].room()) + plan.lead[0].size() +
                         plan.lead[1].size() + TToolbox::kIntegerRoom + plan.linkEndPiece.room() +
                         2 * fillerPiece.room() + plan.close.size() + kStoredDayRoom + 64;
    }
    Piece rowEnd;
    rowEnd.assign(before + "</tr>\r\n");
    // The rows are written straight into the table's block for them.
    RowText& row = buffer.rows;

    // Each column's value when it last changed, and its text once that was needed.
    struct Change {
        QVariant field;
        QString text;
        bool textKnown = true;
    };
    std::vector<Change> changes(static_cast<size_t>(fields));
    QString uniqueValue;
    std::vector<QVariant> values(static_cast<size_t>(fields));
    std::vector<FieldLook> looks(static_cast<size_t>(fields));
    std::vector<QString> texts(static_cast<size_t>(fields));
    std::vector<char> textKnown(static_cast<size_t>(fields));
    // A field is made a text once per row, and only when the text is wanted (amounts
    // are written from their numbers); a stored text is read where it is, not copied.
    const auto textOf = [&](int f) -> const QString& {
        const size_t at = static_cast<size_t>(f);
        const QVariant& field = values[at];
        if (looks[at].type == QMetaType::QString)
            return *static_cast<const QString*>(field.constData());
        if (!textKnown[at]) {
            texts[at] = fieldAsString(field);
            textKnown[at] = 1;
        }
        return texts[at];
    };
    QString value;
    QString dateShown;
    int shown = 0;
    // The hooks read the row's values through field while a row is written.
    struct Forget {
        const std::vector<QVariant>*& values;
        ~Forget() { values = nullptr; }
    } forget{m_rowValues};
    while (!query.eof()) {
        m_rowValues = nullptr;
        for (int f = 0; f < fields; ++f) {
            readFieldInto(query, f, values[static_cast<size_t>(f)]);
            looks[static_cast<size_t>(f)] = lookAt(values[static_cast<size_t>(f)]);
            textKnown[static_cast<size_t>(f)] = 0;
        }
        m_rowValues = &values;
        if (m_uniqueColumn >= 0 && m_uniqueColumn < fields) {
            const QString& text = textOf(m_uniqueColumn);
            if (shown > 0 && text == uniqueValue) {
                query.next();
                continue;
            }
            uniqueValue = text;
            m_columns[m_uniqueColumn].lastUniqueValue = text;
        }
        prepareRow(query);
        const int kind = rowKind(shown) == 'A' ? 1 : 0;
        // A group and a value change together: both follow the column's text. Two
        // numbers of floating point have the same text exactly when they are equal (a
        // negative zero reads "0" as zero does), any two NaNs included.
        for (int f = 0; f < (m_watchChanges ? fields : 0); ++f) {
            Change& last = changes[static_cast<size_t>(f)];
            const QVariant& field = values[static_cast<size_t>(f)];
            double a = 0, b = 0;
            bool same = false;
            if (plainDouble(field, a) && plainDouble(last.field, b)) {
                same = (std::isnan(a) && std::isnan(b)) || a == b;
            } else {
                if (!last.textKnown) {
                    last.text = fieldAsString(last.field);
                    last.textKnown = true;
                }
                same = sameText(textOf(f), last.text, m_compareLowerCase);
            }
            if (!same) {
                groupChanged(f, query);
                valueChanged(f, query);
                last.field = field;
                last.textKnown = textKnown[static_cast<size_t>(f)] != 0 || field.typeId() == QMetaType::QString;
                if (last.textKnown)
                    last.text = textOf(f);
            }
        }
        // The row is written into the rows' block, after whatever the hooks above put
        // into the table's text.
        if (m_excel) {
            row.room(8);
            row.put("<tr>\r\n");
        }
        for (int f = 0; f < shownColumns; ++f) {
            const THTMLReportColumn& c = m_columns.at(f);
            if (c.hidden)
                continue;
            const ColumnPlan& plan = plans[static_cast<size_t>(f)];
            const QVariant& field = values[static_cast<size_t>(f)];
            const FieldLook& look = looks[static_cast<size_t>(f)];
            const QString& display = f < m_displayText.size() ? m_displayText.at(f) : QString();
            const int alignment = c.levels[0].horizontal;
            value.clear();
            const QString* encoded = nullptr;  // a text written encoded, in place of value
            char16_t day[16];
            int dayLength = -1;  // a stored plain day written from its digits, in place of value
            char dayBytes[kStoredDayRoom];
            int dayBytesLength = -1;  // the same written as bytes straight from the stored text
            bool filled = false;  // the value stands between fillers even when empty
            char number[TToolbox::kFixedTwoDecimalsRoom];
            int numberLength = -1;  // an amount or integer written from its number, in place of value
            if (alignment == 3) {
                qlonglong whole = 0;
                if (!display.isEmpty())
                    value = display;
                else if (!m_excel && plainInteger(field, look, whole))
                    numberLength = whole == -1 ? -1 : TToolbox::putInteger(number, whole);
                else if (!look.null && !isIntegerMinusOne(field))
                    value = textOf(f);
            } else if (alignment == 4) {
                double amount = 0;
                if (!display.isEmpty()) {
                    value = display;
                } else if (plainDouble(field, look, amount) ? amount != -1.0
                                                            : !look.null && !isIntegerMinusOne(field)) {
                    if (look.type != QMetaType::Double)
                        amount = fieldAsDouble(field);
                    // The spreadsheet form looks at the written value itself.
                    if (plainDecimalPoint && !m_excel)
                        numberLength = TToolbox::putFixedTwoDecimals(number, amount);
                    if (numberLength < 0) {
                        value = TToolbox::fixedTwoDecimals(amount);
                        if (!plainDecimalPoint)
                            value.replace(QLatin1Char('.'), decimalMark);
                    }
                }
                filled = true;
            } else {
                if (!display.isEmpty()) {
                    value = display;
                } else if (!look.null) {
                    const QString& text = textOf(f);
                    encoded = &text;
                    const int type = look.type;
                    if (type == QMetaType::QString) {
                        // Only a text of the stored form's length can be a date.
                        if (text.size() == kStoredDateLength && !m_excel &&
                            (dayBytesLength = putStoredDayBytes(
                                 dayBytes, reinterpret_cast<const char16_t*>(text.constData()), dayForm)) > 0) {
                            encoded = nullptr;
                        } else if (text.size() == kStoredDateLength && !m_excel &&
                                   (dayLength = putStoredDay(day, text)) > 0) {
                            encoded = nullptr;
                        } else if (text.size() == kStoredDateLength) {
                            ColumnPlan& memo = plans[static_cast<size_t>(f)];
                            if (memo.lastDateSource.isNull() || text != memo.lastDateSource) {
                                memo.lastDateText = dateTimeText(field);
                                memo.lastDateSource = text;
                            }
                            if (!memo.lastDateText.isEmpty())
                                encoded = &memo.lastDateText;
                        }
                    } else if (type == QMetaType::QDateTime || type == QMetaType::QDate) {
                        dateShown = dateTimeText(field);
                        if (!dateShown.isEmpty())
                            encoded = &dateShown;
                    }
                    // The spreadsheet form looks at the written value itself.
                    if (m_excel && encoded) {
                        value = TToolbox::HTMLEncode(*encoded);
                        encoded = nullptr;
                    }
                }
            }
            // The cell's pieces: the fixed ones, the value (twice in the spreadsheet form)
            // and the encoded text or day, at six bytes per character.
            row.room(plan.fixedRoom + std::size("  <td\"") + std::size(kNumberAttribute) +
                     2 * TToolbox::kUtf8Room(value.size()) + TToolbox::kFixedTwoDecimalsRoom +
                     TToolbox::kUtf8Room(std::size(day)) + (encoded ? TToolbox::kUtf8Room(encoded->size()) : 0));
            if (!m_excel) {
                row.put(plan.open[kind]);
            } else if (isNumberText(value)) {
                row.put("  <td");
                row.put(kNumberAttribute);
                row.putUtf8(value);
                row.put("\"");
                row.put(plan.leadAfterCell[kind]);
            } else {
                row.put(plan.lead[kind]);
            }
            if (plan.linkColumn >= 0) {
                // A key that fits an integer is taken as fieldAsInteger takes it.
                const size_t id = static_cast<size_t>(plan.linkColumn);
                qlonglong key = 0;
                if (plainInteger(values[id], looks[id], key) && key >= std::numeric_limits<int>::min() &&
                    key <= std::numeric_limits<int>::max())
                    row.putInteger(key);
                else
                    row.putInteger(fieldAsInteger(values[id]));
                row.put(plan.linkEndPiece);
            }
            if (alignment == 3) {
                if (numberLength > 0) {
                    row.put(number, static_cast<size_t>(numberLength));
                    row.put(fillerPiece);
                } else if (!value.isEmpty()) {
                    row.putUtf8(value);
                    row.put(fillerPiece);
                }
            } else if (filled) {
                if (numberLength > 0)
                    row.put(number, static_cast<size_t>(numberLength));
                else
                    row.putUtf8(value);
                row.put(fillerPiece);
            } else if (dayBytesLength > 0) {
                row.put(fillerPiece);
                row.put(dayBytes, static_cast<size_t>(dayBytesLength));
            } else if (dayLength > 0) {
                row.put(fillerPiece);
                row.putEncoded(QStringView(day, dayLength));
            } else if (encoded) {
                // An encoded text is empty only when its text is.
                if (!encoded->isEmpty()) {
                    row.put(fillerPiece);
                    row.putEncoded(*encoded);
                }
            } else if (!value.isEmpty()) {
                row.put(fillerPiece);
                row.putUtf8(value);
            }
            if (m_excel)
                row.put(plan.close);
        }
        if (m_excel) {
            row.room(8);
            row.put("</tr>\r\n");
        } else {
            row.room(rowEnd.room());
            row.put(rowEnd);
        }
        buffer.rowEnded();
        finishRow(query);
        ++shown;
        query.next();
    }
    m_rowValues = nullptr;
    endOfRows(query);
    for (int f = 0; f < fields; ++f)
        groupChanged(f, query);
    endOfReport(query);
    std::string& to = buffer.settled();
    add(to, "<input type=\"hidden\" name=\"CheckCount\" value=\"");
    addInteger(to, shown);
    add(to, "\">\r\n");
    buffer.handOver();
}

void THTMLReport::writeHandRows(TableText& buffer)
{
    std::string& to = buffer.settled();
    for (int r = 0; r < m_rows.size(); ++r) {
        const char kind = rowKind(r);
        const QStringList& row = m_rows.at(r);
        add(to, "<tr>\r\n");
        for (int n = 0; n < m_columns.size(); ++n) {
            const QString text = row.value(n);
            openCell(to, kind, n, 1, text);
            add(to, m_filler);
            TToolbox::appendHTMLEncodedUtf8(to, text);
            closeCell(to, kind);
        }
        add(to, "</tr>\r\n");
        buffer.handOver();
    }
}
