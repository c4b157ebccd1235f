/*
 * Holds records of one table in memory and exchanges them with the database, driven by a
 * TTableDefinition instead of code per table. A record is a row of typed cells with marks, and a
 * cursor chooses the one that getters, setters and marks work on. For a search the first record is
 * the example: its values and the search operators become a WHERE clause, and restore then
 * replaces the records by the rows found. Modified records go back through store as UPDATE or
 * INSERT. A missing value is held as a sentinel of the column's type, and failures are raised
 * through the definition's error functions, so they carry the unit's own exception classes.
 */
#include "schemas/engine/TableSchema.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "data/DataController.h"
#include "data/KeyGenerator.h"
#include "data/LiteQuery.h"
#include "foundation/ComboTargets.h"
#include "foundation/Date.h"
#include "foundation/NumberedTexts.h"
#include "foundation/Toolbox.h"

namespace {

bool isIntegerType(TFieldType type)
{
    return type == ftInteger || type == ftSmallInt;
}

bool isRealType(TFieldType type)
{
    return type == ftFloat || type == ftMoney;
}

bool isTextType(TFieldType type)
{
    return type == ftText || type == ftMemo;
}

// "%f": fixed point with two decimals and the locale's decimal separator, no grouping.
QString fixedTwo(double value)
{
    // QString::number writes "." under any locale, so the decimal point is exchanged by hand:
    // 1234.5 gives "1234.50", or "1234,50" where the point is a comma.
    QString text = QString::number(value, 'f', 2);
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

// A real as the user typed or was shown it. Under a locale whose decimal point is not
// ".", a text in the locale's form ("1.234,50", "1 234,50 €") is read in that form; any
// other text ("12.50", "$1,234.50", as the program's currency texts are written) is
// read as TToolbox reads it, with "." as the point.
double readReal(const QString& text)
{
    const QLocale locale;
    const QString point = locale.decimalPoint();
    if (point == QLatin1String("."))
        return TToolbox::toReal(text);
    bool ok = false;
    // The locale gets the first try, so where "." groups digits "1.234" is read as 1234, not as
    // 1.234. A text that it refuses, for instance for a currency sign, goes on to the tests below.
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (ok && std::isfinite(value))
        return value;
    // The later of the two signs is taken as the decimal point. Under a comma locale "$1,234.50"
    // has its "." last and goes to TToolbox, and so does a text with neither sign, as both
    // searches give -1. In "1.234,50 €" the comma stands last, so the code goes on.
    if (text.lastIndexOf(point) <= text.lastIndexOf(QLatin1Char('.')))
        return TToolbox::toReal(text);
    // The locale's point stands last: whatever "." or group separator comes before it
    // only groups the digits.
    QString plain = text;
    // The separators must go before the point is exchanged, or the new "." would be removed with
    // them: "1.234,50 €" becomes "1234,50 €" and then "1234.50 €".
    plain.remove(locale.groupSeparator());
    plain.remove(QLatin1Char('.'));
    plain.replace(point, QStringLiteral("."));
    return TToolbox::toReal(plain);
}

int roundHalfEven(double value, bool& ok)
{
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    // The range is tested on the rounded value and before the cast, because casting a double
    // outside the range of int is undefined. NaN, infinity and 2147483647.5, which rounds to
    // 2147483648, leave ok false and give 0.
    const double rounded = std::nearbyint(value);
    ok = std::isfinite(rounded) && rounded >= std::numeric_limits<int>::min() &&
        rounded <= std::numeric_limits<int>::max();
    return ok ? static_cast<int>(rounded) : 0;
}

}  // namespace

// Runs a body under the unit's failure convention and passes its result through. The guard takes a
// body without a result, so a value travels out in an optional. Reading it at the end relies on
// the guard throwing when the body did not finish.
template <class F>
auto TTableSchema::wrapped(int offset, const char* method, F&& body) const
{
    using R = std::invoke_result_t<F&>;
    if constexpr (std::is_void_v<R>) {
        m_definition.errors->guarded(code(offset), method, [&] { body(); });
    } else {
        std::optional<R> result;
        m_definition.errors->guarded(code(offset), method, [&] { result.emplace(body()); });
        return *result;
    }
}

void TTableSchema::raiseError(const QString& text, int offset) const
{
    // The raiser is called through a plain function pointer, so the compiler cannot see that it
    // throws. The terminate after it marks the end that is not reached, which lets getFieldNumber
    // and betweenUpperBound finish with a raise and no return value. The three raisers below work
    // the same way.
    m_definition.errors->error(text, code(offset));
    std::terminate();
}

void TTableSchema::raiseAccessViolation(const QString& text, int offset) const
{
    m_definition.errors->accessViolation(text, code(offset));
    std::terminate();
}

void TTableSchema::raiseInvalidConversion(const QString& text, int offset) const
{
    m_definition.errors->invalidConversion(text, code(offset));
    std::terminate();
}

void TTableSchema::raiseInvalidFieldNumber(const QString& text, int offset) const
{
    m_definition.errors->invalidFieldNumber(text, code(offset));
    std::terminate();
}

// The field count must be set before allocateVector, which sizes the cells by it. A new object
// then holds one blank record marked as new, ready to be filled for an INSERT or used as a search
// example. The operators start as soEqual, and reset switches those of the boolean columns to
// soNone.
TTableSchema::TTableSchema(const TTableDefinition& definition, TDataController* controller)
    : TSchema(controller), m_definition(definition)
{
    m_tableName = QString::fromLatin1(definition.tableName);
    m_fieldCount = definition.fieldCount();
    m_searchOperators.assign(static_cast<size_t>(m_fieldCount), soEqual);
    for (int field = 0; field < m_fieldCount; ++field)
        m_searchValues.append(QString());
    allocateVector(1);
    reset();
}

TTableSchema::~TTableSchema() = default;

// --- Records and their values ---

TTableSchema::TFieldValue TTableSchema::nullValue(int field) const
{
    // The sentinels are ordinary values of the type, so a -1 in a number column counts as no value
    // throughout this class. Booleans have no such value and start as false. The alternative
    // chosen here also fixes what the cell holds: other methods read it with std::get by column
    // type, which throws when the two disagree.
    switch (column(field).type) {
    case ftInteger:
    case ftSmallInt: return qint32(-1);
    case ftFloat:
    case ftMoney: return -1.0;
    case ftDateTime: return TDate::nullDate();
    case ftBoolean: return false;
    case ftText:
    case ftMemo: return QString();
    }
    return QString();
}

bool TTableSchema::valueIsNull(const TFieldValue& value, TFieldType type) const
{
    // Comparing doubles exactly is right here, because the sentinel is stored as it is and not
    // computed; -0.99 is a value and -1.0 is none. A boolean is not null in either state, which is
    // why a search leaves booleans out by operator and not by value.
    switch (type) {
    case ftInteger:
    case ftSmallInt: return std::get<qint32>(value) == -1;
    case ftFloat:
    case ftMoney: return std::get<double>(value) == -1.0;
    case ftDateTime: return std::get<double>(value) == TDate::nullDate();
    case ftBoolean: return false;
    case ftText:
    case ftMemo: return std::get<QString>(value).isEmpty();
    }
    return false;
}

// The invalid date is held as typed, but never written as a date.
bool TTableSchema::isSqlNull(const TFieldValue& value, TFieldType type) const
{
    // isNull goes by valueIsNull and skips this test, so a mistyped date can still be told from an
    // empty field in memory while the SQL treats both as missing.
    if (type == ftDateTime && std::get<double>(value) == TDate::invalidDate())
        return true;
    return valueIsNull(value, type);
}

QString TTableSchema::literal(const TFieldValue& value, TFieldType type) const
{
    // The invalid date is turned into the null date before it reaches the builder. Other sentinels
    // are passed on unchanged, and the UPDATE in storeRecord and the lower bound of a between
    // depend on the builders to write them.
    TDataController* dc = dataController();
    switch (type) {
    case ftInteger:
    case ftSmallInt: return dc->QInt(std::get<qint32>(value));
    case ftFloat:
    case ftMoney: return dc->QDbl(std::get<double>(value));
    case ftDateTime: return dc->QTimestamp(isSqlNull(value, type) ? TDate::nullDate() : std::get<double>(value));
    case ftBoolean: return dc->QBool(std::get<bool>(value));
    case ftText:
    case ftMemo: return dc->Q(std::get<QString>(value));
    }
    return QString();
}

QString TTableSchema::valueText(const TFieldValue& value, TFieldType type) const
{
    // Missing numbers and dates give an empty text, and setFieldValue( String ) turns an empty
    // text back into the sentinel for numbers. The invalid date is not caught here and gets
    // whatever text TDate has for it.
    switch (type) {
    case ftInteger:
    case ftSmallInt: {
        const qint32 v = std::get<qint32>(value);
        if (v == -1)
            return QString();
        // Written straight from the digits: lists read this for every row.
        char16_t digits[TToolbox::kIntegerRoom];
        // putInteger fills the buffer and its result is used as the length, so no terminator is
        // needed. The cast works because QChar and char16_t have the same size and layout.
        return QString(reinterpret_cast<const QChar*>(digits), TToolbox::putInteger(digits, v));
    }
    case ftFloat:
    case ftMoney: {
        const double v = std::get<double>(value);
        return v == -1.0 ? QString() : fixedTwo(v);
    }
    case ftDateTime: {
        const double v = std::get<double>(value);
        return v == TDate::nullDate() ? QString() : TDate(v).asDateString(1);
    }
    case ftBoolean: return std::get<bool>(value) ? QStringLiteral("true") : QStringLiteral("false");
    case ftText:
    case ftMemo: return std::get<QString>(value);
    }
    return QString();
}

void TTableSchema::checkField(int field, const char* operation, int offset) const
{
    // Callers test the field before they ask for the current record, so a wrong index is reported
    // as an invalid field number even when there is no record.
    if (field < 0 || field >= m_fieldCount)
        raiseInvalidFieldNumber(QString::fromLatin1(operation), offset);
}

TTableSchema::TRecord& TTableSchema::currentRecord(const char* operation, int offset)
{
    // The cursor stands outside the vector when first or next found nothing more, and also at 0
    // after releaseVector has emptied it. Both cases raise here before the vector is indexed.
    if (m_cursor < 0 || m_cursor >= static_cast<int>(m_records.size()))
        raiseAccessViolation(QString::fromLatin1(operation), offset);
    return m_records[static_cast<size_t>(m_cursor)];
}

const TTableSchema::TRecord& TTableSchema::currentRecord(const char* operation, int offset) const
{
    // Casting const away lets both forms share one check; the other form changes nothing itself,
    // and the result is const again on return.
    return const_cast<TTableSchema*>(this)->currentRecord(operation, offset);
}

QString TTableSchema::accessorName(const char* prefix, int field) const
{
    return QString::fromLatin1(prefix) + QString::fromLatin1(column(field).name);
}

void TTableSchema::setCell(int field, TFieldValue value)
{
    TRecord& record = m_records[static_cast<size_t>(m_cursor)];
    TFieldCell& cell = record.cells[static_cast<size_t>(field)];
    // Setting the value already held leaves the marks alone, so store does not write a record for
    // it. The comparison covers the variant's alternative too: an int given to a double cell would
    // count as different, so callers convert first. The cursor must already be on a record.
    if (cell.value == value)
        return;
    cell.value = std::move(value);
    cell.changed = true;
    record.modified = true;
}

bool TTableSchema::hasCurrentRecord() const
{
    return m_cursor >= 0 && m_cursor < static_cast<int>(m_records.size());
}

const TTableSchema::TFieldValue& TTableSchema::accessorValue(int field) const
{
    // Just the cursor is tested here, so the caller must pass a valid field number. The reference
    // returned points into the record vector and lasts no longer than that record stays in place.
    if (!hasCurrentRecord())
        raiseAccessViolation(accessorName("get", field), eoAccessViolation);
    return m_records[static_cast<size_t>(m_cursor)].cells[static_cast<size_t>(field)].value;
}

void TTableSchema::setAccessorValue(int field, TFieldValue value)
{
    // The date is tested before the cursor, so a day outside the calendar is refused as a
    // conversion error even without a current record, and the cell keeps its old value.
    if (column(field).type == ftDateTime && !isCalendarSerial(std::get<double>(value)))
        raiseInvalidConversion(accessorName("set", field), eoDateTimeConversion);
    if (!hasCurrentRecord())
        raiseAccessViolation(accessorName("set", field), eoAccessViolation);
    setCell(field, std::move(value));
}

int TTableSchema::integerValue(int field) const
{
    // These typed getters convert nothing. std::get throws when the column holds another kind, so
    // integerValue fits Integer and SmallInt columns and doubleValue fits Float, Money and
    // DateTime.
    return std::get<qint32>(accessorValue(field));
}

double TTableSchema::doubleValue(int field) const
{
    return std::get<double>(accessorValue(field));
}

bool TTableSchema::booleanValue(int field) const
{
    return std::get<bool>(accessorValue(field));
}

QString TTableSchema::textValue(int field) const
{
    return std::get<QString>(accessorValue(field));
}

void TTableSchema::setIntegerValue(int field, int value)
{
    // The value goes into the cell as the alternative given, without the conversions of the
    // setFieldValue family. The setter must therefore match the column's type, or later reads by
    // type throw.
    setAccessorValue(field, qint32(value));
}

void TTableSchema::setDoubleValue(int field, double value)
{
    setAccessorValue(field, value);
}

void TTableSchema::setBooleanValue(int field, bool value)
{
    setAccessorValue(field, value);
}

// An empty text is held as none, so setting it where none is held changes nothing.
void TTableSchema::setTextValue(int field, const QString& value)
{
    setAccessorValue(field, value.isEmpty() ? QString() : value);
}

// --- Construction, vector, reset, reuse ---

QString TTableSchema::getTableName() const
{
    return m_tableName;
}

QString TTableSchema::getSecondaryName() const
{
    return QString();
}

std::unique_ptr<TSchema> TTableSchema::clone() const
{
    // The new object gets the same controller and nothing else: records, search operators and
    // search values stay behind.
    return m_definition.create(dataController());
}

void TTableSchema::allocateVector(int count)
{
    wrapped(eoAllocateVector, "allocateVector", [&] {
        TRecord blank;
        blank.cells.resize(static_cast<size_t>(m_fieldCount));
        for (int field = 0; field < m_fieldCount; ++field)
            blank.cells[static_cast<size_t>(field)].value = nullValue(field);
        // Any records held before are dropped. A count of 0 or less still gives one record, since
        // the setters and the search example need one to work on.
        m_records.assign(static_cast<size_t>(count > 0 ? count : 1), blank);
        m_recordCount = static_cast<int>(m_records.size());
        m_cursor = 0;
    });
}

void TTableSchema::releaseVector()
{
    wrapped(eoReleaseVector, "releaseVector", [&] {
        // Afterwards there is no current record, and reading or setting a field raises until rows
        // are read or reset, reuse or allocateVector supplies a blank one.
        m_records.clear();
        m_recordCount = 0;
        m_cursor = 0;
    });
}

void TTableSchema::resetSearchOperators(bool booleansToo)
{
    // A boolean has no null value, so under soEqual a blank example would ask for "= false" and
    // hide the rows that are true. soNone keeps such columns out of the search until the caller
    // sets an operator.
    for (int field = 0; field < m_fieldCount; ++field)
        m_searchOperators[static_cast<size_t>(field)] =
            (column(field).type == ftBoolean && !booleansToo) ? soNone : soEqual;
}

void TTableSchema::reset()
{
    wrapped(eoReset, "reset", [&] {
        resetSearchOperators(false);
        if (m_records.empty())
            allocateVector(1);
        // The records in the vector are all blanked, not just the current one, and their number
        // stays as it was. The texts set by setSearchValue are not touched.
        for (TRecord& record : m_records) {
            for (int field = 0; field < m_fieldCount; ++field) {
                TFieldCell& cell = record.cells[static_cast<size_t>(field)];
                cell.value = nullValue(field);
                cell.changed = false;
            }
            record.isNew = true;
            record.modified = false;
            record.marked = false;
            // A rollback handler left by storeRecord looks for the stamp it gave. Clearing the
            // stamp keeps it from putting an old key into a record that has been blanked since.
            record.storedStamp = 0;
        }
        first();
    });
}

void TTableSchema::reuse()
{
    wrapped(eoReuse, "reuse", [&] {
        // Here booleans take part in a search again, because the values that stay in the records
        // are meant to count.
        resetSearchOperators(true);
        if (m_records.empty())
            allocateVector(1);
        for (TRecord& record : m_records) {
            // Without a key but with its other values kept, the record is a copy to be stored as a
            // new row. Its modified mark is cleared as well, so store skips it until a setter
            // changes a value or markForStore is called.
            record.cells[0].value = qint32(-1);
            for (TFieldCell& cell : record.cells)
                cell.changed = false;
            record.isNew = true;
            record.modified = false;
            record.marked = false;
            record.storedStamp = 0;
        }
        first();
    });
}

void TTableSchema::markForStore()
{
    // Makes store write the current record even if no setter changed a cell, for instance a copy
    // prepared by reuse.
    setModifiedMark(true);
}

// --- Navigation and marks ---

bool TTableSchema::first()
{
    m_cursor = 0;
    // Marked records are passed over, so a loop of first and next visits the unmarked ones. When
    // there are none, the cursor ends at m_recordCount, which is what eof tests. The count must
    // therefore follow the vector's size wherever the vector changes.
    while (m_cursor < m_recordCount && m_records[static_cast<size_t>(m_cursor)].marked)
        ++m_cursor;
    return m_cursor < m_recordCount;
}

bool TTableSchema::next()
{
    // The test keeps the cursor from running past the end, so calling next again at the end
    // changes nothing and gives false again.
    if (m_cursor < m_recordCount)
        ++m_cursor;
    while (m_cursor < m_recordCount && m_records[static_cast<size_t>(m_cursor)].marked)
        ++m_cursor;
    return m_cursor < m_recordCount;
}

bool TTableSchema::eof() const
{
    return m_cursor >= m_recordCount;
}

int TTableSchema::getCurrentIdentifier() const
{
    return std::get<qint32>(currentRecord("getCurrentIdentifier", eoAccessViolation).cells[0].value);
}

void TTableSchema::mark()
{
    // The record stays current until the cursor moves; the mark takes effect at the next first or
    // next. store does not look at it, so a marked record that was modified is still written.
    currentRecord("mark", eoAccessViolation).marked = true;
}

void TTableSchema::unmark()
{
    currentRecord("unmark", eoAccessViolation).marked = false;
}

void TTableSchema::unmarkAll()
{
    for (TRecord& record : m_records)
        record.marked = false;
}

bool TTableSchema::isNewRecord() const
{
    return currentRecord("isNew", eoAccessViolation).isNew;
}

bool TTableSchema::isModifiedRecord() const
{
    return currentRecord("isModified", eoAccessViolation).modified;
}

bool TTableSchema::isMarked() const
{
    return currentRecord("isMarked", eoAccessViolation).marked;
}

bool TTableSchema::isFieldChanged(int field) const
{
    checkField(field, "isFieldChanged", eoAccessViolation);
    // The flag is raised by setCell and lowered by reset and reuse. It stays raised when a later
    // setter puts the first value back.
    return currentRecord("isFieldChanged", eoAccessViolation).cells[static_cast<size_t>(field)].changed;
}

void TTableSchema::setNewMark(bool value)
{
    currentRecord("setNew", eoAccessViolation).isNew = value;
}

void TTableSchema::setModifiedMark(bool value)
{
    currentRecord("setModified", eoAccessViolation).modified = value;
}

// --- Search settings ---

int TTableSchema::getFieldCount() const
{
    return m_fieldCount;
}

void TTableSchema::setSearchOperator(int field, int op)
{
    checkField(field, "setSearchOperator", eoSearchSetting);
    // The operator is not tested against the column's type here. buildWhereClause sorts that out,
    // and a boolean column, for instance, adds no condition for an operator other than equal, not
    // equal and the two null tests.
    m_searchOperators[static_cast<size_t>(field)] = op;
}

int TTableSchema::getSearchOperator(int field) const
{
    checkField(field, "getSearchOperator", eoSearchSetting);
    return m_searchOperators[static_cast<size_t>(field)];
}

void TTableSchema::setSearchValue(int field, const QString& value)
{
    checkField(field, "setSearchValue", eoSearchSetting);
    // The text is kept unread. For number and date columns it is parsed when a between needs its
    // upper bound, so a text that does not fit raises at the search and not here.
    m_searchValues[field] = value;
}

QString TTableSchema::getSearchValue(int field) const
{
    checkField(field, "getSearchValue", eoSearchSetting);
    return m_searchValues.at(field);
}

// --- The setFieldValue family ---

void TTableSchema::setFieldValue(int field, int value)
{
    checkField(field, "setFieldValue( Longint )", eoSetLongint);
    if (column(field).type == ftDateTime && !isCalendarSerial(value))
        raiseInvalidConversion(
            QStringLiteral("setFieldValue( ") + QString::fromLatin1(column(field).name) + QStringLiteral(", Longint )"),
            eoDateTimeConversion);
    currentRecord("setFieldValue( Longint )", eoSetLongint);
    // One number means different things by column: 5 becomes 5 in an integer column, 5.0 in a
    // money column, "5" in a text and true in a boolean. In a date column it is the day serial, at
    // midnight. The value -1 makes a number column null but is kept as "-1" in a text column.
    switch (column(field).type) {
    case ftInteger:
    case ftSmallInt: setCell(field, qint32(value)); break;
    case ftFloat:
    case ftMoney:
    case ftDateTime: setCell(field, static_cast<double>(value)); break;
    case ftText:
    case ftMemo: setCell(field, QString::number(value)); break;
    case ftBoolean: setCell(field, value != 0); break;
    }
}

void TTableSchema::setFieldValue(int field, const QString& value)
{
    checkField(field, "setFieldValue( String )", eoSetString);
    currentRecord("setFieldValue( String )", eoSetString);
    // An empty text clears a number to its sentinel, where parsing would have to make some number
    // of it. A date text is not put through the calendar test of the other setters: TDate decides
    // what it is, and isSqlNull later keeps an invalid date out of the SQL.
    switch (column(field).type) {
    case ftInteger:
    case ftSmallInt: setCell(field, qint32(value.isEmpty() ? -1 : TToolbox::toInteger(value))); break;
    case ftFloat:
    case ftMoney: setCell(field, value.isEmpty() ? -1.0 : readReal(value)); break;
    case ftDateTime: setCell(field, TDate(value).asDateTime()); break;
    case ftText:
    case ftMemo: setCell(field, value.isEmpty() ? QString() : value); break;
    case ftBoolean: setCell(field, TToolbox::toBoolean(value)); break;
    }
}

void TTableSchema::setFieldValueDateTime(int field, TDateTime value)
{
    checkField(field, "setFieldValueDateTime", eoSetDateTime);
    const TFieldType type = column(field).type;
    if (type != ftDateTime && !isTextType(type))
        raiseInvalidConversion(QStringLiteral("setFieldValueDateTime( ") + QString::fromLatin1(column(field).name) +
                                   QStringLiteral(", TDateTime )"),
                               eoDateTimeConversion);
    // A day outside the calendar (or not a number) has no date to store or to show.
    if (!isCalendarSerial(value))
        raiseInvalidConversion(QStringLiteral("setFieldValueDateTime( ") + QString::fromLatin1(column(field).name) +
                                   QStringLiteral(", TDateTime )"),
                               eoDateTimeConversion);
    currentRecord("setFieldValueDateTime", eoSetDateTime);
    // A text column gets the date in the same form that valueText shows for a date column, so both
    // read alike on screen.
    if (type == ftDateTime)
        setCell(field, value);
    else
        setCell(field, TDate(value).asDateString(1));
}

void TTableSchema::setFieldValue(int field, double value)
{
    checkField(field, "setFieldValue( Double )", eoSetDouble);
    const TFieldType type = column(field).type;
    // Built ahead because two places need it: the type and calendar test right below, and the
    // rounding of a value that does not fit an integer column.
    const QString refusal =
        QStringLiteral("setFieldValue( ") + QString::fromLatin1(column(field).name) + QStringLiteral(", Double )");
    if (type == ftBoolean || (type == ftDateTime && !isCalendarSerial(value)))
        raiseInvalidConversion(refusal, eoDoubleConversion);
    currentRecord("setFieldValue( Double )", eoSetDouble);
    switch (type) {
    case ftInteger:
    case ftSmallInt: {
        bool ok = false;
        // An integer column takes the rounded value, so 2.5 is held as 2. A value such as
        // 3000000000 is refused instead of being cut off, and the cell is left as it was.
        const int rounded = roundHalfEven(value, ok);
        if (!ok)
            raiseInvalidConversion(refusal, eoDoubleConversion);
        setCell(field, qint32(rounded));
        break;
    }
    case ftFloat:
    case ftMoney:
    case ftDateTime: setCell(field, value); break;
    case ftText:
    case ftMemo: setCell(field, fixedTwo(value)); break;
    case ftBoolean: break;
    }
}

void TTableSchema::setFieldValue(int field, bool value)
{
    checkField(field, "setFieldValue( Boolean )", eoSetBoolean);
    const TFieldType type = column(field).type;
    if (!isIntegerType(type) && type != ftBoolean)
        raiseInvalidConversion(
            QStringLiteral("setFieldValue( ") + QString::fromLatin1(column(field).name) + QStringLiteral(", Boolean )"),
            eoBooleanConversion);
    currentRecord("setFieldValue( Boolean )", eoSetBoolean);
    if (type == ftBoolean)
        setCell(field, value);
    else
        setCell(field, qint32(value ? -1 : 0));
}

// --- Reading values ---

bool TTableSchema::isNull(int field) const
{
    checkField(field, "isNull", eoIsNull);
    const TRecord& record = currentRecord("isNull", eoIsNull);
    return valueIsNull(record.cells[static_cast<size_t>(field)].value, column(field).type);
}

bool TTableSchema::isNull(int record, int field) const
{
    checkField(field, "isNull", eoIsNull);
    // This form reads by index and leaves the cursor where it is. It also reaches marked records,
    // which first and next pass over.
    if (record < 0 || record >= static_cast<int>(m_records.size()))
        raiseAccessViolation(QStringLiteral("isNull"), eoIsNull);
    return valueIsNull(m_records[static_cast<size_t>(record)].cells[static_cast<size_t>(field)].value,
                       column(field).type);
}

QString TTableSchema::getFieldValue(int field) const
{
    checkField(field, "getFieldValue", eoGetFieldValue);
    const TRecord& record = currentRecord("getFieldValue", eoGetFieldValue);
    return valueText(record.cells[static_cast<size_t>(field)].value, column(field).type);
}

const TTableSchema::TFieldValue& TTableSchema::fieldValue(int field) const
{
    // The reference shows the cell itself, sentinel included. Sorting, restoring or resetting the
    // records changes what it refers to or ends its life, so it should be copied if it is needed
    // for longer.
    checkField(field, "fieldValue", eoGetFieldValue);
    return currentRecord("fieldValue", eoGetFieldValue).cells[static_cast<size_t>(field)].value;
}

int TTableSchema::getFieldIntegerValue(int field) const
{
    // A wrong index and a column of another type raise the same error here. A missing value comes
    // back as -1, since the sentinel is not translated.
    if (field < 0 || field >= m_fieldCount || !isIntegerType(column(field).type))
        raiseError(QStringLiteral("getFieldIntegerValue( %1 ) - Field is not numeric.").arg(field), eoNotNumeric);
    return std::get<qint32>(
        currentRecord("getFieldIntegerValue", eoNotNumeric).cells[static_cast<size_t>(field)].value);
}

void TTableSchema::getRecordValues(QStringList& values) const
{
    wrapped(eoGetRecordValues, "getRecordValues", [&] {
        // A caller can pass the same list for one record after another: it grows to the number of
        // fields once, and later calls just overwrite the texts. Entries beyond the field count
        // stay as they are.
        while (values.size() < m_fieldCount)
            values.append(QString());
        for (int field = 0; field < m_fieldCount; ++field)
            values[field] = getFieldValue(field);
    });
}

// --- Metadata ---

int TTableSchema::getFieldNumber(const QString& name) const
{
    // The search ignores case and takes the first match. An unknown name does not come back as -1
    // but raises at the end, so callers need no test of the result.
    const QString upper = name.toUpper();
    for (int field = 0; field < m_fieldCount; ++field)
        if (QString::fromLatin1(column(field).name).toUpper() == upper)
            return field;
    raiseInvalidFieldNumber(QStringLiteral("getFieldNumber( ") + name + QStringLiteral(" )"), eoGetFieldNumber);
}

QString TTableSchema::getFieldName(int field) const
{
    checkField(field, "getFieldName", eoGetFieldName);
    return QString::fromLatin1(column(field).name);
}

QString TTableSchema::getFieldDescription(int field) const
{
    checkField(field, "getFieldDescription", eoGetFieldDescription);
    // The caption is returned as it is defined, so an internal column gives its "@@" and the
    // caller has to recognise it.
    return QString::fromUtf8(column(field).caption);
}

int TTableSchema::getFieldType(int field) const
{
    checkField(field, "getFieldType", eoGetFieldType);
    return column(field).type;
}

QString TTableSchema::getDefaultValue(int field) const
{
    checkField(field, "getDefaultValue", eoGetDefaultValue);
    return QString::fromLatin1(column(field).defaultValue);
}

int TTableSchema::getFieldLength(int field) const
{
    checkField(field, "getFieldLength", eoGetFieldLength);
    return column(field).length;
}

QString TTableSchema::getForeignKeyTable(int field) const
{
    checkField(field, "getForeignKeyTable", eoGetForeignKeyTable);
    return QString::fromLatin1(column(field).foreignKey);
}

bool TTableSchema::isPrimaryKey(int field) const
{
    checkField(field, "isPrimaryKey", eoIsPrimaryKey);
    // Column 0 must be Identifier in each column list. The SQL in this class names Identifier in
    // its text but takes the key's value from cell 0, so another order would write one column's
    // value as the key.
    return field == 0;
}

bool TTableSchema::isFieldRequired(int field) const
{
    checkField(field, "isFieldRequired", eoIsFieldRequired);
    return column(field).required;
}

// --- Finding and sorting ---

bool TTableSchema::moveTo(int field, const QString& value)
{
    // A table without text columns is searched by the base class. Otherwise the comparison below
    // is exact, with letter case, and works on text and memo columns alone.
    if (!m_definition.hasTextColumn())
        return TSchema::moveTo(field, value);
    return wrapped(eoMoveTo, "moveTo", [&] {
        const bool comparable = field >= 0 && field < m_fieldCount && isTextType(column(field).type);
        // For a field that cannot be compared the loop still runs to the end, so a failed search
        // leaves the cursor behind the last record in either case. Marked records are not found.
        for (bool found = first(); found; found = next())
            if (comparable &&
                std::get<QString>(m_records[static_cast<size_t>(m_cursor)].cells[static_cast<size_t>(field)].value) ==
                    value)
                return true;
        return false;
    });
}

bool TTableSchema::locate(int field, int value)
{
    // Testing the type first keeps std::get from throwing on a column of another kind. Searching
    // for -1 finds the first unmarked record without a value, and a failed search leaves the
    // cursor at the end.
    const bool comparable = field >= 0 && field < m_fieldCount && isIntegerType(column(field).type);
    for (bool found = first(); found; found = next())
        if (comparable &&
            std::get<qint32>(m_records[static_cast<size_t>(m_cursor)].cells[static_cast<size_t>(field)].value) == value)
            return true;
    return false;
}

namespace {

int compareValues(const TTableSchema::TFieldValue& a, const TTableSchema::TFieldValue& b)
{
    // Both values must come from the same column: the type is asked of a, and std::get throws if b
    // holds another. Doubles that are neither smaller nor larger count as equal, and false sorts
    // before true.
    if (const auto* i = std::get_if<qint32>(&a)) {
        const qint32 j = std::get<qint32>(b);
        return *i < j ? -1 : (*i > j ? 1 : 0);
    }
    if (const auto* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        return *x < y ? -1 : (*x > y ? 1 : 0);
    }
    // Texts by their character codes: letter case matters ("Zebra" before "apple"). The
    // SQL comparisons ignore case; the in-memory order does not.
    if (const auto* s = std::get_if<QString>(&a)) {
        const int order = QString::compare(*s, std::get<QString>(b), Qt::CaseSensitive);
        // QString::compare promises just the sign, so the result is brought to -1, 0 or 1 like the
        // other branches.
        return (order > 0) - (order < 0);
    }
    return int(std::get<bool>(a)) - int(std::get<bool>(b));
}

}  // namespace

// The partition sort of the record vector; whole records change places, state included.
void TTableSchema::quickSort(int field, bool ascending, int low, int high)
{
    const auto value = [&](int record) -> const TFieldValue& {
        return m_records[static_cast<size_t>(record)].cells[static_cast<size_t>(field)].value;
    };
    const int direction = ascending ? 1 : -1;
    int i = 0;
    // Splits around the middle value, sorts the left part by recursion and goes round again for
    // the right part. For 3, 1, 2 ascending the pivot is 1: 3 and 1 change places, giving 1, 3, 2
    // with i at 1. The second round takes 3 as pivot over the last two and gives 1, 2, 3.
    do {
        i = low;
        int j = high;
        // A copy: the swaps below move the record it was read from.
        const TFieldValue pivot = value((low + high) / 2);  // NOLINT(performance-unnecessary-copy-initialization)
        do {
            // Both scans stop at a value equal to the pivot, which keeps them inside the range
            // without a test of the bounds. It also means that equal records can change places, so
            // the order of an earlier sort is not kept among them.
            while (direction * compareValues(value(i), pivot) < 0)
                ++i;
            while (direction * compareValues(pivot, value(j)) < 0)
                --j;
            if (i <= j) {
                std::swap(m_records[static_cast<size_t>(i)], m_records[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (low < j)
            quickSort(field, ascending, low, j);
        // i now stands at the start of the right part. Going on in the loop instead of calling
        // again saves a level of recursion for that part.
        low = i;
    } while (i < high);
}

void TTableSchema::sort(int field, bool ascending)
{
    wrapped(eoSort, "sort", [&] {
        if (m_records.size() < 2)
            return;
        checkField(field, "sort", eoSort);
        // The cursor keeps its index while the records move, so another record may be current
        // afterwards; call first before reading. Marked records are sorted along with the others.
        quickSort(field, ascending, 0, static_cast<int>(m_records.size()) - 1);
    });
}

// --- Combo boxes ---

void TTableSchema::populateFields(IGridComboBoxTarget& box, int keyField, int textField)
{
    // The cursor is used for the walk and ends behind the last record, so the caller's position is
    // lost. Marked records are left out. keyField must be an integer column, or
    // getFieldIntegerValue raises with the box already cleared.
    box.clear();
    for (bool found = first(); found; found = next())
        box.addItem(getFieldValue(textField), getFieldIntegerValue(keyField));
}

void TTableSchema::populateFields(IComboBoxTarget& box, int keyField, int textField)
{
    box.clear();
    for (bool found = first(); found; found = next()) {
        const int key = getFieldIntegerValue(keyField);
        const QString text = getFieldValue(textField);
        // The second text is the upper-case form of the shown one, handed over beside it so that
        // the box has both with the key.
        box.addItem(text, text.toUpper(), key);
    }
}

// --- The SQL ---

void TTableSchema::appendCondition(QString& where, const QString& condition)
{
    where += where.isEmpty() ? QStringLiteral(" WHERE ( ") : QStringLiteral("AND ");
    where += QStringLiteral("( ") + condition + QStringLiteral(" ) ");
}

// The upper bound of a between: the search value read as a plain value (a C-locale
// number; for a date an ISO date or date-time, or a day number) and written through the
// builders. An empty text gives the null literal; any other text is refused.
QString TTableSchema::betweenUpperBound(int field) const
{
    TDataController* dc = dataController();
    const TColumnDefinition& col = column(field);
    const QString text = m_searchValues.at(field).trimmed();
    // An empty bound is legal and is written from the column's sentinel, so it must be caught
    // before the parsing below, which would refuse it.
    if (text.isEmpty()) {
        if (isIntegerType(col.type))
            return dc->QInt(-1);
        if (isRealType(col.type))
            return dc->QDbl(-1.0);
        if (col.type == ftDateTime)
            return dc->QDate(TDate::nullDate());
    }
    bool ok = false;
    if (isIntegerType(col.type)) {
        int value = text.toInt(&ok);
        if (!ok) {
            // Whole numbers in another spelling are let in through a double: "1e3" and "12.0" give
            // 1000 and 12, while "12.5" is refused. The size is tested before the cast, which is
            // undefined for a double outside the range of int; NaN fails the comparison with its
            // own truncation.
            const double real = text.toDouble(&ok);
            ok = ok && real == std::trunc(real) && std::fabs(real) <= std::numeric_limits<int>::max();
            value = ok ? static_cast<int>(real) : 0;
        }
        if (ok)
            return dc->QInt(value);
    } else if (isRealType(col.type)) {
        double value = text.toDouble(&ok);
        // The plain form with "." is tried first and the user's locale second, so "1.5" means the
        // same everywhere and "1,5" is still read where the comma is the decimal point.
        if (!ok)
            value = QLocale().toDouble(text, &ok);
        if (ok && std::isfinite(value))
            return dc->QDbl(value);
    } else if (col.type == ftDateTime) {
        // An ISO date, or an ISO date and time, is read as it is written: the local clock,
        // which skips some days and times when summer time begins, has no say. A text with
        // a zone of its own is read by the date-time parser.
        QDate day = QDate::fromString(text.left(10), Qt::ISODate);
        QTime time(0, 0);
        if (day.isValid() && text.size() > 10) {
            // For "2024-03-31 02:30" the first ten characters give the day, the character at index
            // 10 must be "T" or a blank, and "02:30" gives the time. Any other separator leaves
            // the time invalid, which sends the text to the parser below.
            const QChar separator = text.at(10);
            time = separator == QLatin1Char('T') || separator == QLatin1Char(' ')
                ? QTime::fromString(text.mid(11), Qt::ISODate)
                : QTime();
        }
        if (!day.isValid() || !time.isValid()) {
            const QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
            day = moment.date();
            time = moment.time();
        }
        double serial = 0.0;
        if (day.isValid() && time.isValid()) {
            serial = toDateTimeSerial(day, time);
            ok = true;
        } else {
            // A text that is no date in either form may still be a day number. If it is no number
            // either, ok turns false and the error at the end is raised.
            serial = text.toDouble(&ok);
        }
        ok = ok && isCalendarSerial(serial);
        // A serial without a fraction is midnight and is written as a date, one with a time as a
        // timestamp. A number ending in .25, for instance, is six in the morning and takes the
        // second form.
        if (ok)
            return serial == std::trunc(serial) ? dc->QDate(serial) : dc->QTimestamp(serial);
    }
    // Reached by a text that no branch could read. The bounds above are written from parsed
    // values, so the search text itself appears in this message and not in the SQL.
    raiseError(QStringLiteral("buildWhereClause - the upper bound \"") + text + QStringLiteral("\" of ") +
                   QString::fromLatin1(col.name) + QStringLiteral(" is no value of the column"),
               eoSearchSetting);
}

QString TTableSchema::buildWhereClause()
{
    if (m_records.empty())
        raiseAccessViolation(QStringLiteral("buildWhereClause"), eoAccessViolation);
    TDataController* dc = dataController();
    // The example is the first record wherever the cursor stands, even if that record is marked.
    // Search values must therefore be set in record 0.
    const TRecord& example = m_records.front();
    QString where;
    for (int field = 0; field < m_fieldCount; ++field) {
        const TColumnDefinition& col = column(field);
        const QString name = QString::fromLatin1(col.name);
        const TFieldValue& value = example.cells[static_cast<size_t>(field)].value;
        const int op = m_searchOperators[static_cast<size_t>(field)];
        const QString comparison = operatorText(op);
        // The two null tests come first because they hold for columns of any type and pay no
        // attention to the example's value.
        if (op == soIsNull) {
            appendCondition(where, name + QStringLiteral(" IS NULL"));
        } else if (op == soIsNotNull) {
            appendCondition(where, name + QStringLiteral(" IS NOT NULL"));
        } else if (isIntegerType(col.type) || isRealType(col.type) || col.type == ftDateTime) {
            if (op == soBetween) {
                // Both bounds are inclusive. If the builders write 10 and 20, a column A gives "(
                // ( A >= 10 ) AND ( A <= 20 ) )", and the outer pair from appendCondition keeps
                // the two halves together among other conditions.
                const QString lower = col.type == ftDateTime
                    ? dc->QDate(isSqlNull(value, col.type) ? TDate::nullDate() : std::get<double>(value))
                    : literal(value, col.type);
                appendCondition(where,
                                QStringLiteral("( ") + name + QStringLiteral(" >= ") + lower +
                                    QStringLiteral(" ) AND ( ") + name + QStringLiteral(" <= ") +
                                    betweenUpperBound(field) + QStringLiteral(" )"));
            } else if (!comparison.isEmpty() && !isSqlNull(value, col.type)) {
                // Reached just for a real value: a field left at its sentinel adds no condition,
                // which is how a blank example with default operators selects the whole table.
                appendCondition(where,
                                name + QLatin1Char(' ') + comparison + QLatin1Char(' ') + literal(value, col.type));
            }
        } else if (isTextType(col.type)) {
            const QString& text = std::get<QString>(value);
            if (!comparison.isEmpty()) {
                if (!text.isEmpty())
                    appendCondition(where, name + QLatin1Char(' ') + comparison + QLatin1Char(' ') + dc->Q(text));
            } else if (op == soStartsWith) {
                // QInStr gives the position of the text in the column, counted from 1, so "= 1"
                // means that the column begins with it and "> 0" below that it occurs anywhere.
                appendCondition(where, dc->QInStr(text, name) + QStringLiteral("= 1"));
            } else if (op == soContains) {
                appendCondition(where, dc->QInStr(text, name) + QStringLiteral("> 0"));
            } else if (op == soNone || op == soBetween || op == soRegExp) {
                // These operators put no condition on a text column. The example's text is passed
                // on as the search value, replacing what setSearchValue had stored for the field.
                m_searchValues[field] = text;
            }
        } else if (col.type == ftBoolean && (op == soEqual || op == soNotEqual)) {
            // Both operators come down to a comparison with false. Equal to true and not equal to
            // false give "<> false"; equal to false and not equal to true give "= false". This
            // also finds rows in which true is stored as -1 or as another number than 1.
            const bool differsFromFalse = std::get<bool>(value) == (op == soEqual);
            appendCondition(
                where, name + (differsFromFalse ? QStringLiteral(" <> ") : QStringLiteral(" = ")) + dc->QBool(false));
        }
    }
    // Closes the bracket that appendCondition opened with the first condition. Two conditions give
    // " WHERE ( ( A IS NULL ) AND ( B IS NOT NULL ) ) ". With no condition the text stays empty,
    // which deleteRecords relies on to recognise a delete of the whole table.
    if (!where.isEmpty())
        where += QStringLiteral(") ");
    return where;
}

QString TTableSchema::selectText() const
{
    // The columns are named in the order of the definition, because readRows fetches them by
    // position. With "*" the order of the table in the database would decide which value lands in
    // which cell.
    QStringList names;
    for (const TColumnDefinition& col : m_definition.columns)
        names.append(QString::fromLatin1(col.name));
    return QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
        dataController()->QTable(m_tableName);
}

bool TTableSchema::restore()
{
    bool found = false;
    m_definition.errors->guardedRestore(m_definition.errorBase, [&] {
        TDataController* dc = dataController();
        // The clause must be built before the vector is released, since it reads its values from
        // the first record. After a search that found nothing the vector is empty, so another
        // restore raises until reset or reuse has supplied a record again.
        const QString where = buildWhereClause();
        releaseVector();
        const int counted =
            TLiteQuery::singleLongDC(dc, QStringLiteral("SELECT COUNT(*) FROM ") + dc->QTable(m_tableName) + where);
        QString select = selectText() + where;
        // Outside the Access dialect, "the database's order" is the order of the keys.
        if (dc->getDialect() != sdAccess) {
            // A WHERE clause ends with a blank, but without one the text may end with the table's
            // name, and "ORDER BY" would run into it.
            if (!select.endsWith(QLatin1Char(' ')))
                select += QLatin1Char(' ');
            select += QStringLiteral("ORDER BY Identifier");
        }
        readRows(counted, select);
        found = !m_records.empty();
        if (found)
            first();
    });
    return found;
}

QString TTableSchema::fieldSelect(const QList<int>& fields, std::vector<int>& read, const QList<int>& asBytes)
{
    TDataController* dc = dataController();
    const QString where = buildWhereClause();
    // Identifier is read first in any case, so a record has its key. Repeats and numbers outside
    // the table are dropped: 3, 3, 0 and 99 in a table of ten columns give 0 and 3. The caller
    // gets this list back because positions in the SELECT follow it and not the fields it asked
    // for.
    read.assign(1, 0);
    for (const int field : fields)
        if (field > 0 && field < m_fieldCount && std::find(read.begin(), read.end(), field) == read.end())
            read.push_back(field);
    QStringList names;
    for (const int field : read) {
        const QString name = QString::fromLatin1(column(field).name);
        names.append(asBytes.contains(field) ? QStringLiteral("CAST( ") + name + QStringLiteral(" AS BLOB )") : name);
    }
    QString select = QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
        dc->QTable(m_tableName) + where;
    // Outside the Access dialect, "the database's order" is the order of the keys.
    if (dc->getDialect() != sdAccess) {
        if (!select.endsWith(QLatin1Char(' ')))
            select += QLatin1Char(' ');
        select += QStringLiteral("ORDER BY Identifier");
    }
    return select;
}

bool TTableSchema::restoreFields(const QList<int>& fields)
{
    bool found = false;
    m_definition.errors->guardedRestore(m_definition.errorBase, [&] {
        std::vector<int> read;
        // As in restore, the clause inside this SELECT needs the first record, so it comes before
        // the release. Fields that were not asked for hold null values afterwards, while an UPDATE
        // by storeRecord writes all columns; read a record in full with restore before editing and
        // storing it.
        const QString select = fieldSelect(fields, read);
        releaseVector();
        readFieldRows(select, read);
        found = !m_records.empty();
        if (found)
            first();
    });
    return found;
}

namespace {

// The number of a date text in the form "YYYY-MM-DD", alone or with the time " 00:00:00",
// with a month of at most 12 and a day of at most 31: days that follow each other have
// numbers near each other, and the two forms of a day have different numbers. -1 for a
// text of any other form, which no number could tell apart from another day's. The text
// is given as its characters or as its UTF-8 bytes.
template <typename Char>
int plainDayOf(const Char* text, qsizetype size)
{
    static constexpr char midnight[] = " 00:00:00";
    if (size != 10 && size != 19)
        return -1;
    // A longer text must be midnight to the letter. A time such as " 14:30:00" gives -1, because
    // the number has no room for it and two times of one day would share a text.
    for (qsizetype i = 10; i < size; ++i)
        if (text[i] != Char(midnight[i - 10]))
            return -1;
    int parts[3] = {0, 0, 0};
    int part = 0;
    for (qsizetype i = 0; i < 10; ++i) {
        const auto ch = static_cast<char16_t>(text[i]);
        if (i == 4 || i == 7) {
            if (ch != u'-')
                return -1;
            ++part;
        } else if (ch >= u'0' && ch <= u'9') {
            parts[part] = parts[part] * 10 + (ch - u'0');
        } else {
            return -1;
        }
    }
    // Limits just what the number can hold without running into the next part: months 0 to 12 and
    // days 0 to 31. A text like "2024-00-10" still gets a number, and plainDayText sorts it out.
    if (parts[1] > 12 || parts[2] > 31)
        return -1;
    // A mixed-base number with 13 places for the month, 32 for the day and one bit for the form.
    // "2024-03-15" gives 2024 * 13 + 3 = 26315, times 32 plus 15 = 842095, and doubled 1684190;
    // with " 00:00:00" it is 1684191. The largest, 8319999 for year 9999, fits an int easily.
    return ((parts[0] * 13 + parts[1]) * 32 + parts[2]) * 2 + (size == 19 ? 1 : 0);
}

// The text of a day numbered by plainDayOf as the user's short date, written from its
// digits; an empty optional for a day that is no plain day of the calendar, which goes
// the general way.
std::optional<QString> plainDayText(int day)
{
    // Undoes plainDayOf, dropping the form bit first: 1684190 and 1684191 both give 842095, whose
    // remainder by 32 is day 15. The quotient 26315 splits by 13 into year 2024 and month 3.
    const int date = day / 2;
    char16_t text[16];
    const int size = TDate::putShortDay(text, date / 32 / 13, date / 32 % 13, date % 32);
    if (size < 0)
        return std::nullopt;
    return QString(reinterpret_cast<const QChar*>(text), size);
}

// A list's dates mostly lie within some years of each other: the texts of a date
// column's days (by plainDayOf) are kept in a table that starts two years before the
// first day read.
constexpr int kDayTextsLead = 2 * 13 * 32 * 2;

}  // namespace

bool TTableSchema::readFieldTexts(const QList<int>& fields, const QList<int>& numberFields,
                                  const std::function<void(const QStringList&, const std::vector<int>&)>& row)
{
    // Passes the rows to the callback one by one and keeps none as records, so the vector and the
    // cursor stay as they are. The callback runs inside restore's error guard, so a standard
    // exception that it throws also comes out as a restore error.
    bool found = false;
    m_definition.errors->guardedRestore(m_definition.errorBase, [&] {
        // SQLite hands a text over as UTF-16 only after translating it from the UTF-8 it
        // keeps, at a cost far above that of reading it: the texts and dates shown are
        // asked for as their bytes and made into texts here (a date from its bytes, once
        // per day).
        // Only from a database that keeps its texts as UTF-8: the bytes are those it keeps.
        QList<int> asBytes;
        if (dataController()->getDialect() == sdSQLite &&
            TLiteQuery::singleStringDC(dataController(), QStringLiteral("PRAGMA encoding"), true) ==
                QLatin1String("UTF-8"))
            for (const int field : fields)
                if (field >= 0 && field < m_fieldCount && !asBytes.contains(field) &&
                    (column(field).type == ftText || column(field).type == ftMemo ||
                     column(field).type == ftDateTime))
                    asBytes.append(field);
        std::vector<int> read;
        // Texts and numbers share one SELECT, and fieldSelect drops the repeats, so a column
        // wanted both ways is read once from the database.
        const QString select = fieldSelect(fields + numberFields, read, asBytes);
        // Where each asked-for field is in the SELECT (-1: not in the table).
        const auto positionOf = [&](int field) {
            // fieldSelect has put each valid field into read, so the search finds it; the range
            // test must come first, because an unknown field would give the end position.
            return field >= 0 && field < m_fieldCount
                ? static_cast<int>(std::find(read.begin(), read.end(), field) - read.begin())
                : -1;
        };
        std::vector<TFieldType> types;
        for (const int field : read)
            types.push_back(column(field).type);
        // Only the columns asked for as texts are written as texts; a column asked for
        // as a number is read as one, and only when it is a whole number.
        // Each column's text is written into the first place that shows it and copied
        // into any further one.
        std::vector<std::vector<qsizetype>> places(read.size());
        // For fields 2, 5, 2 the SELECT reads 0, 2, 5. Column 1 then has places 0 and 2, column 2
        // has place 1, and column 0, read for the key alone, has none and is skipped. A field that
        // is not in the table leaves its text empty.
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const int c = positionOf(fields[i]);
            if (c >= 0)
                places[static_cast<size_t>(c)].push_back(i);
        }
        std::vector<int> numberAt;
        for (const int field : numberFields) {
            const int c = positionOf(field);
            // An entry of -1 stands for an unknown field or one that is not an integer column, and
            // the callback receives -1 for it in each row.
            numberAt.push_back(c >= 0 && isIntegerType(types[static_cast<size_t>(c)]) ? c : -1);
        }
        // A date's text is costly to read and to write, and dates come again: each is
        // read and written once, found again by the text the engine gave (an engine that
        // brings dates as texts; a plain day's text by its day, and written straight from
        // its digits) or by its day serial (one that brings them as dates).
        QHash<double, QString> dates;
        // The lead is two years in plainDayOf's numbering, where a year takes 13 * 32 * 2 = 832
        // numbers: 1664 in all. Dates somewhat older than the first one read still fall into the
        // table.
        TNumberedTexts datesByDay(kDayTextsLead);
        QHash<QString, QString> datesByText;
        QStringList texts(fields.size());
        std::vector<int> numbers(numberAt.size());
        TLiteQuery query(dataController(), select, TLiteQuery::ReadInPlace);
        // A field's bytes: where the engine holds them (rows read in place), or those of
        // the blob the driver made, kept in `field`; false for any other value, which is
        // then in `field`.
        const auto bytesOf = [&query](int index, QVariant& field, const char*& data, qsizetype& size) {
            if (query.fieldBytes(index, data, size))
                return true;
            // Whatever was fetched stays in the caller's variable even when the answer is false,
            // so the caller can go on with it without asking the query again. A NULL takes this
            // way too.
            field = query.getField(index);
            if (field.isNull() || field.typeId() != QMetaType::QByteArray)
                return false;
            const auto& bytes = *static_cast<const QByteArray*>(field.constData());
            data = bytes.constData();
            size = bytes.size();
            return true;
        };
        for (; !query.eof(); query.next()) {
            found = true;
            for (size_t c = 0; c < read.size(); ++c) {
                if (places[c].empty())
                    continue;
                const int index = static_cast<int>(c);
                // A reference into the row's list, so writing the text here already fills the
                // first place. The same list serves all rows, so a callback that keeps texts must
                // copy them.
                QString& text = texts[places[c].front()];
                switch (types[c]) {
                case ftInteger:
                case ftSmallInt: text = valueText(qint32(query.asInteger(index)), types[c]); break;
                case ftFloat:
                case ftMoney: text = valueText(query.asDouble(index), types[c]); break;
                case ftDateTime: {
                    QVariant field;
                    const char* data = nullptr;
                    qsizetype size = 0;
                    // Bytes read in place leave the variant unset. It is fetched just when a date
                    // has to go the general way, so plain days do not pay for it.
                    const auto value = [&]() -> const QVariant& {
                        if (!field.isValid())
                            field = query.getField(index);
                        return field;
                    };
                    QString given;
                    int day = -1;
                    if (bytesOf(index, field, data, size)) {
                        day = plainDayOf(data, size);
                        if (day < 0)
                            given = QString::fromUtf8(data, size);
                    } else if (!field.isNull() && field.typeId() == QMetaType::QString) {
                        given = *static_cast<const QString*>(field.constData());
                        day = plainDayOf(reinterpret_cast<const char16_t*>(given.constData()), given.size());
                    } else {
                        // Neither text nor bytes: a date value from the driver, or a NULL. Its
                        // text is kept by serial, so a repeated date is formatted once.
                        const double serial = fieldAsDateTime(field);
                        auto known = dates.constFind(serial);
                        if (known == dates.constEnd())
                            known = dates.insert(serial, valueText(serial, ftDateTime));
                        text = known.value();
                        break;
                    }
                    if (day >= 0) {
                        // The two forms of a day have separate numbers and so separate entries,
                        // though plainDayText gives both the same text. If it refuses the day, the
                        // general reading decides and its text is kept under that number.
                        text = datesByDay.get(day, [&] {
                            if (std::optional<QString> plain = plainDayText(day))
                                return *std::move(plain);
                            return valueText(fieldAsDateTime(value()), ftDateTime);
                        });
                        break;
                    }
                    // Texts of other forms, for instance with a time of day, are kept under the
                    // full text as it came, so two times of one day do not share an entry.
                    auto known = datesByText.constFind(given);
                    if (known == datesByText.constEnd())
                        known = datesByText.insert(given, valueText(fieldAsDateTime(value()), ftDateTime));
                    text = known.value();
                    break;
                }
                case ftBoolean: text = valueText(query.asBoolean(index), types[c]); break;
                case ftText:
                case ftMemo: {
                    QVariant field;
                    const char* data = nullptr;
                    qsizetype size = 0;
                    // bytesOf has left the fetched value in field when it answers false, so the
                    // fallback needs no second read.
                    text = bytesOf(index, field, data, size) ? QString::fromUtf8(data, size) : fieldAsString(field);
                    break;
                }
                }
                for (size_t p = 1; p < places[c].size(); ++p)
                    texts[places[c][p]] = text;
            }
            for (size_t n = 0; n < numberAt.size(); ++n)
                numbers[n] = numberAt[n] < 0 ? -1 : qint32(query.asInteger(numberAt[n]));
            // Both lists are reused and refilled for the next row. The callback gets them by const
            // reference and must copy what it wants to keep.
            row(texts, numbers);
        }
    });
    return found;
}

namespace {

// One field of the query's current row, read as its column's type.
void readColumnValue(TLiteQuery& query, int index, TFieldType type, TTableSchema::TFieldValue& value)
{
    // The value assigned has the same alternative that nullValue uses for the type. Were a cell
    // filled with another, for instance an int in a money column, later std::get calls on it would
    // throw.
    switch (type) {
    case ftInteger:
    case ftSmallInt: value = qint32(query.asInteger(index)); break;
    case ftFloat:
    case ftMoney: value = query.asDouble(index); break;
    case ftDateTime: value = query.asDateTime(index); break;
    case ftBoolean: value = query.asBoolean(index); break;
    case ftText:
    case ftMemo: value = query.asString(index); break;
    }
}

}  // namespace

// Every row the SELECT gives is kept: the count only sizes the first allocation.
void TTableSchema::readRows(int expectedCount, const QString& select)
{
    // Rows are appended, so the caller must have released the vector first; otherwise the old
    // records would remain in front of the new ones.
    TLiteQuery query(dataController(), select);
    m_records.reserve(static_cast<size_t>(expectedCount > 0 ? expectedCount : 0));
    std::vector<TFieldType> types;
    for (const TColumnDefinition& col : m_definition.columns)
        types.push_back(col.type);
    while (!query.eof()) {
        TRecord& record = m_records.emplace_back();
        // A row from the database must not count as new, or store would INSERT it a second time
        // instead of updating it.
        record.isNew = false;
        record.cells.resize(types.size());
        for (size_t field = 0; field < types.size(); ++field) {
            readColumnValue(query, static_cast<int>(field), types[field], record.cells[field].value);
        }
        query.next();
    }
    m_recordCount = static_cast<int>(m_records.size());
    m_cursor = 0;
}

void TTableSchema::readFieldRows(const QString& select, const std::vector<int>& fields)
{
    TLiteQuery query(dataController(), select);
    std::vector<TFieldType> types;
    for (const int field : fields)
        types.push_back(column(field).type);
    // The fields that are not read keep their null values.
    TRecord blank;
    // Each row starts as a copy of this record, so fields that were not read hold a proper
    // sentinel of their type. A default-made cell could hold the wrong alternative and make a
    // later read throw.
    blank.isNew = false;
    blank.cells.resize(static_cast<size_t>(m_fieldCount));
    for (int field = 0; field < m_fieldCount; ++field)
        blank.cells[static_cast<size_t>(field)].value = nullValue(field);
    while (!query.eof()) {
        TRecord& record = m_records.emplace_back(blank);
        for (size_t at = 0; at < fields.size(); ++at) {
            // Position at in the SELECT belongs to field number fields[at]; mixing up the two
            // would put values into the wrong cells.
            readColumnValue(query, static_cast<int>(at), types[at],
                            record.cells[static_cast<size_t>(fields[at])].value);
        }
        query.next();
    }
    m_recordCount = static_cast<int>(m_records.size());
    m_cursor = 0;
}

bool TTableSchema::store()
{
    return wrapped(eoStore, "store", [&] {
        for (int record = 0; record < static_cast<int>(m_records.size()); ++record) {
            // Needed because storeRecord answers false for an unmodified record, which would be
            // taken as a failure here. With nothing to write, store gives true.
            if (!m_records[static_cast<size_t>(record)].modified)
                continue;
            // Stops at the first record that could not be written. Those before it have been sent
            // and have lost their marks; later ones stay modified, so another store goes on from
            // here.
            if (!storeRecord(record))
                return false;
        }
        return true;
    });
}

bool TTableSchema::storeRecord(int index)
{
    TRecord& record = m_records[static_cast<size_t>(index)];
    if (!record.modified)
        return false;
    TDataController* dc = dataController();
    // The state is noted before anything is written, because insertRecord puts a new key into the
    // record. The rollback handler below needs the old one.
    const bool wasNew = record.isNew;
    const TFieldValue keyBefore = record.cells[0].value;
    const bool schemaWasNew = m_isNew;
    const bool schemaWasModified = m_isModified;
    bool written = false;
    if (record.isNew) {
        written = insertRecord(record);
    } else {
        // Setting the key to itself gives the list a first entry, so the columns after it can each
        // begin with a comma. All columns are written, not just the changed ones.
        QString sql = QStringLiteral("UPDATE ") + dc->QTable(m_tableName) + QStringLiteral(" SET Identifier = ") +
            literal(record.cells[0].value, column(0).type);
        for (int field = 1; field < m_fieldCount; ++field)
            sql += QStringLiteral(", ") + QString::fromLatin1(column(field).name) + QStringLiteral(" = ") +
                literal(record.cells[static_cast<size_t>(field)].value, column(field).type);
        const QString key = dc->QInt(std::get<qint32>(record.cells[0].value));
        sql += QStringLiteral(" WHERE ( Identifier = ") + key + QStringLiteral(" ) ");
        // actionQuery answers true for a failure, hence the negation. Zero changed rows is not
        // taken as proof that the row is gone; a count by key decides before the error is raised.
        written = !dc->actionQuery(sql);
        // No row changed: when the row is gone (deleted in another window or by another
        // user while it was being edited), the edits were saved nowhere. That is
        // reported, and the record keeps its marks.
        if (written && dc->getRowsAffected() == 0 &&
            TLiteQuery::singleLongDC(dc,
                                     QStringLiteral("SELECT COUNT(*) FROM ") + dc->QTable(m_tableName) +
                                         QStringLiteral(" WHERE ( Identifier = ") + key + QStringLiteral(" )")) == 0)
            raiseError(QStringLiteral("store - The record was deleted while it was being edited (in another "
                                      "window or by another user), so the changes could not be saved: it is "
                                      "no longer in the table ") +
                           m_tableName + QLatin1Char('.'),
                       eoStore);
    }
    // The marks go only with a statement that succeeded: a failed one is written again.
    if (written) {
        record.isNew = false;
        record.modified = false;
        m_isNew = false;
        m_isModified = false;
        // Inside a transaction the row is saved only when the transaction commits: a
        // rollback makes the record new or modified again, under the key it had before.
        if (dc->inTransaction()) {
            const quint64 stampBefore = record.storedStamp;
            // The record is found again by this stamp and not by its index or address, since
            // sorting moves records and a restore replaces them before the transaction ends. If no
            // record has the stamp any longer, the handler does nothing.
            const quint64 stamp = ++m_lastStoredStamp;
            record.storedStamp = stamp;
            onRollback([=, this] {
                for (TRecord& stored : m_records) {
                    if (stored.storedStamp != stamp)
                        continue;
                    stored.isNew = wasNew;
                    stored.modified = true;
                    stored.cells[0].value = keyBefore;
                    // Undoes one step of a chain. An INSERT with stamp 1 followed by an UPDATE
                    // with stamp 2 goes back to 1 by the second handler, and the first then finds
                    // it and restores the old key and the new mark. This needs the latest handler
                    // to run first.
                    stored.storedStamp = stampBefore;
                    m_isNew = schemaWasNew;
                    m_isModified = schemaWasModified;
                    return;
                }
            });
        }
    }
    return written;
}

// A new record without a key takes the table's highest Identifier + 1; when another
// user takes the same key first, the INSERT takes a fresh one and runs again.
bool TTableSchema::insertRecord(TRecord& record)
{
    TDataController* dc = dataController();
    const QString table = dc->QTable(m_tableName);
    const auto insertText = [&](int key) {
        // The key must be in the record before the columns are gone through, because it is written
        // like any other cell. The function can be called several times, once for each key tried.
        record.cells[0].value = qint32(key);
        QStringList names;
        QStringList literals;
        for (int field = 0; field < m_fieldCount; ++field) {
            const TFieldValue& value = record.cells[static_cast<size_t>(field)].value;
            // Missing values are left out, so the database fills the columns itself. Booleans are
            // not null and so are written each time.
            if (isSqlNull(value, column(field).type))
                continue;
            names.append(QString::fromLatin1(column(field).name));
            literals.append(literal(value, column(field).type));
        }
        return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" ( ") + names.join(QStringLiteral(", ")) +
            QStringLiteral(" ) VALUES ( ") + literals.join(QStringLiteral(", ")) + QStringLiteral(" )");
    };
    // A record that brings its own key is inserted under it in a single try; no other key is taken
    // if that fails.
    const int given = std::get<qint32>(record.cells[0].value);
    if (given != -1)
        return !dc->actionQuery(insertText(given));
    int key = -1;
    bool failed = true;
    try {
        failed = TKeyGenerator::insertWithNewKey(dc, m_tableName, QStringLiteral("Identifier"), insertText, &key);
    } catch (...) {
        // A key tried on the way (perhaps another user's) is no key of this record.
        record.cells[0].value = qint32(-1);
        throw;
    }
    // After a failure the record must have no key, or the next store would insert it under the
    // last one tried instead of asking for a fresh one.
    record.cells[0].value = qint32(failed ? -1 : key);
    return !failed;
}

bool TTableSchema::deleteRecords()
{
    return wrapped(eoDelete, "delete", [&] {
        const QString where = buildWhereClause();
        // An example without any condition would delete the whole table, so it is refused before a
        // statement is built. Default operators on a blank record lead here.
        if (where.isEmpty())
            raiseError(QStringLiteral("delete - Attempt to delete all records in table. Use makenull() instead."),
                       eoDeleteAll);
        TDataController* dc = dataController();
        const bool failed = dc->actionQuery(QStringLiteral("DELETE FROM ") + dc->QTable(m_tableName) + where);
        // A statement that ran but matched no row gives false as well. The records in memory are
        // not removed.
        return !failed && dc->getRowsAffected() > 0;
    });
}

bool TTableSchema::deleteByID()
{
    return wrapped(eoDeleteByID, "deleteByID", [&] {
        // The search operators play no part here; the key of the current record alone decides.
        // That record stays in the vector and the cursor does not move, so the caller has to drop
        // or reset it.
        const qint32 identifier = std::get<qint32>(currentRecord("deleteByID", eoDeleteByID).cells[0].value);
        TDataController* dc = dataController();
        const bool failed =
            dc->actionQuery(QStringLiteral("DELETE FROM ") + dc->QTable(m_tableName) +
                            QStringLiteral(" WHERE ( Identifier = ") + dc->QInt(identifier) + QStringLiteral(" ) "));
        return !failed && dc->getRowsAffected() > 0;
    });
}

bool TTableSchema::makenull()
{
    return wrapped(eoMakenull, "makenull", [&] {
        TDataController* dc = dataController();
        // Empties the table whatever the example and the operators say. Affected rows are not
        // looked at, so a table that was already empty counts as success, unlike in the two
        // deletes above.
        return !dc->actionQuery(QStringLiteral("DELETE FROM ") + dc->QTable(m_tableName));
    });
}
