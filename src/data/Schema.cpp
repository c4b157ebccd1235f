/*
 * Supplies the shared behaviour of schemas and neutral answers for what a schema does not support:
 * the cursor has no rows, lookups give -1 or an empty text, and setters do nothing. The working
 * methods are built on those primitives: readFieldTexts drives restoreFields, first, next and eof,
 * asXML walks the fields of the current row, and fitToField relies on getFieldLength. A change to
 * a neutral answer therefore also changes what these methods do. Table rights are fetched on the
 * first question and kept in the object.
 */
#include "data/Schema.h"

#include <QTextBoundaryFinder>

#include "data/DataController.h"
#include "data/TableRights.h"
#include "foundation/IsXxx.h"
#include "foundation/Toolbox.h"

TSchema::TSchema(TDataController* controller) : m_controller(controller ? controller : TDataController::instance()) {}

TSchema::~TSchema() = default;

// Outside a transaction the action is dropped, not run, since there is nothing to roll back.
void TSchema::onRollback(std::function<void()> action)
{
    if (!m_controller || !m_controller->inTransaction())
        return;
    // The controller may keep the action longer than this schema lives. The weak pointer to
    // m_alive expires with the schema, so a later rollback skips an action that would touch a
    // destroyed object.
    m_controller->onRollback([alive = std::weak_ptr<char>(m_alive), action = std::move(action)] {
        if (!alive.expired())
            action();
    });
}

int TSchema::getRecordCount() const
{
    return m_recordCount;
}

QString TSchema::getTableName() const
{
    return m_tableName;
}

QString TSchema::getSecondaryName() const
{
    return m_secondaryName;
}

std::unique_ptr<TSchema> TSchema::clone() const
{
    return nullptr;
}

void TSchema::reuse() {}

void TSchema::markForStore() {}

int TSchema::getCurrentIdentifier() const
{
    return -1;
}

// The field list is only a hint: this version restores as usual and ignores it, so a caller must
// not count on the other fields being left out.
bool TSchema::restoreFields(const QList<int>& fields)
{
    (void)fields;
    return restore();
}

bool TSchema::readFieldTexts(const QList<int>& fields, const std::function<void(const QStringList&)>& row)
{
    return readFieldTexts(fields, {}, [&](const QStringList& texts, const std::vector<int>&) { row(texts); });
}

// Returns false only when the restore fails; a restore that finds no rows still gives true,
// without a call to row. Both lists passed to row are reused for the next record, so a callback
// that keeps them must copy them.
bool TSchema::readFieldTexts(const QList<int>& fields, const QList<int>& numberFields,
                             const std::function<void(const QStringList&, const std::vector<int>&)>& row)
{
    if (!restoreFields(fields + numberFields))
        return false;
    const int count = getFieldCount();
    QStringList texts;
    std::vector<int> numbers;
    for (bool more = first(); more && !eof(); more = next()) {
        texts.clear();
        // A field number out of range gives an empty text instead of being skipped, so texts keeps
        // the same positions as fields.
        for (const int field : fields)
            texts.append(field >= 0 && field < count ? getFieldValue(field) : QString());
        numbers.clear();
        for (const int field : numberFields) {
            bool whole = false;
            // A value that is no whole number becomes -1: "12" gives 12, while "", "3.5" and a
            // field out of range give -1. A stored -1 looks the same to the callback.
            const int number = field >= 0 && field < count ? getFieldValue(field).toInt(&whole) : -1;
            numbers.push_back(whole ? number : -1);
        }
        row(texts, numbers);
    }
    return true;
}

bool TSchema::deleteByID()
{
    return false;
}

bool TSchema::makenull()
{
    return false;
}

bool TSchema::first()
{
    return false;
}

bool TSchema::next()
{
    return false;
}

// Answering true ends a loop over the rows at once, in step with first and next, which answer
// false.
bool TSchema::eof() const
{
    return true;
}

int TSchema::getFieldCount() const
{
    return m_fieldCount;
}

void TSchema::setSearchOperator(int, int) {}

int TSchema::getSearchOperator(int) const
{
    return soNone;
}

void TSchema::setFieldValue(int, int) {}
void TSchema::setFieldValue(int, const QString&) {}
void TSchema::setFieldValueDateTime(int, TDateTime) {}
void TSchema::setFieldValue(int, double) {}
void TSchema::setFieldValue(int, bool) {}
void TSchema::setSearchValue(int, const QString&) {}

QString TSchema::getSearchValue(int) const
{
    return QString();
}

bool TSchema::isNull(int) const
{
    return false;
}

bool TSchema::isNull(int, int) const
{
    return false;
}

void TSchema::mark() {}
void TSchema::unmark() {}
void TSchema::unmarkAll() {}

int TSchema::getFieldNumber(const QString&) const
{
    return -1;
}

QString TSchema::getFieldName(int) const
{
    return QString();
}

QString TSchema::getFieldDescription(int) const
{
    return QString();
}

QString TSchema::getFieldValue(int) const
{
    return QString();
}

int TSchema::getFieldType(int) const
{
    return 0;
}

QString TSchema::getDefaultValue(int) const
{
    return QString();
}

// A length of -1 means no known limit; fitToField then leaves the text uncut.
int TSchema::getFieldLength(int) const
{
    return -1;
}

int TSchema::getFieldIntegerValue(int) const
{
    return -1;
}

QString TSchema::getForeignKeyTable(int) const
{
    return QString();
}

bool TSchema::isPrimaryKey(int) const
{
    return false;
}

void TSchema::sort(int, bool) {}
void TSchema::getRecordValues(QStringList&) const {}

bool TSchema::isFieldRequired(int) const
{
    return false;
}

bool TSchema::moveTo(int, const QString&)
{
    return false;
}

bool TSchema::locate(int, int)
{
    return false;
}

// Writes the current row only, leaving out fields with an empty value. Table T with A = "x" and an
// empty B gives <T>, <A>x</A> and </T>, with a carriage return after each but the last.
QString TSchema::asXML() const
{
    const QString table = getTableName();
    QString xml = QLatin1Char('<') + table + QStringLiteral(">\r");
    const int count = getFieldCount();
    for (int field = 0; field < count; ++field) {
        const QString value = getFieldValue(field);
        if (value.isEmpty())
            continue;
        const QString name = getFieldName(field);
        xml += QLatin1Char('<') + name + QLatin1Char('>') + TToolbox::HTMLEncode(value) + QStringLiteral("</") + name +
            QStringLiteral(">\r");
    }
    return xml + QStringLiteral("</") + table + QLatin1Char('>');
}

bool TSchema::hasRight(int bit)
{
    if (!m_rightsFetched) {
        // The flag is set after the fetch, so a fetch that throws is tried again at the next
        // question. Once set, later changes to the rights go unseen by this object.
        m_rights = TTableRights::getTablePermission(m_controller, getTableName());
        m_rightsFetched = true;
    }
    return (m_rights & bit) != 0;
}

bool TSchema::canSelect()
{
    return hasRight(trSelect);
}

bool TSchema::canInsert()
{
    return hasRight(trInsert);
}

bool TSchema::canDelete()
{
    return hasRight(trDelete);
}

bool TSchema::canUpdate()
{
    return hasRight(trUpdate);
}

// Any other operator, soNone included, gives an empty text, which a caller has to test before
// building a condition with it.
QString TSchema::operatorText(int op)
{
    switch (op) {
    case soEqual: return QStringLiteral("=");
    case soNotEqual: return QStringLiteral("<>");
    case soGreater: return QStringLiteral(">");
    case soLess: return QStringLiteral("<");
    case soGreaterOrEqual: return QStringLiteral(">=");
    case soLessOrEqual: return QStringLiteral("<=");
    default: return QString();
    }
}

void TSchema::prepareSearch()
{
    unmarkAll();
}

void TSchema::setPresetValue(int field, const QString& value)
{
    if (field < 0)
        return;
    // The list grows to reach the field: setting field 3 in an empty list makes four entries, the
    // first three empty.
    while (m_presetValues.size() <= field)
        m_presetValues.append(QString());
    m_presetValues[field] = value;
}

QString TSchema::getPresetValue(int field) const
{
    // A field beyond the list or below zero reads as empty, so no range check is needed here.
    return m_presetValues.value(field);
}

void TSchema::sortByName(const QString& name, bool ascending)
{
    // An unknown name arrives at sort as -1 when getFieldNumber finds nothing, so a sort must
    // accept that number.
    sort(getFieldNumber(name), ascending);
}

QString TSchema::fitToField(int field, const QString& text) const
{
    const int length = getFieldLength(field);
    if (length <= 0 || text.size() <= length)
        return text;
    // The last character boundary at or before the column's length: a letter with its
    // accents or a character written as two UTF-16 units stays whole or goes whole.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    // With length 3 and "ab" followed by an e and a separate accent, position 3 falls between
    // letter and accent; the step back goes to 2 and leaves "ab".
    boundaries.setPosition(length);
    if (!boundaries.isAtBoundary())
        boundaries.toPreviousBoundary();
    // The lower bound of 0 covers a finder that has no earlier boundary and reports -1, since left
    // would return the whole text for a negative length.
    return text.left(std::max<qsizetype>(boundaries.position(), 0));
}
