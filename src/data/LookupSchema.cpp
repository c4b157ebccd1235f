/*
 * Keeps lookup tables of key, description and item data in memory and edits their rows one record
 * at a time. A schema holds two separate things: the list of its whole table, loaded by
 * restoreVector, and one current record that restore, store and deleteRecords move to and from the
 * database. Writing marks the list stale instead of patching it, and the reading methods load it
 * again before they answer. After a load the list is sorted first and indexed second, since the
 * index holds row positions. The collection hands out a loaded schema for each table name asked
 * for.
 */
#include "data/LookupSchema.h"

#include <QLocale>

#include <algorithm>
#include <numeric>
#include <utility>

#include "data/DataController.h"
#include "data/KeyGenerator.h"
#include "data/LiteQuery.h"
#include "foundation/IsXxx.h"
#include "foundation/PleaseWait.h"
#include "foundation/TextOrder.h"

namespace {

constexpr int kInitialRows = 512;

}  // namespace

// ---------------------------------------------------------------------------------------
// TLookupRows

TLookupRows::TLookupRows(const QList<QPair<int, QString>>& rows)
{
    m_keys.reserve(static_cast<size_t>(rows.size()));
    m_descriptions.reserve(static_cast<size_t>(rows.size()));
    for (const auto& [key, description] : rows)
        append(key, description);
}

// Keys and descriptions are parallel, so both must grow together. The row number is taken before
// the push, while count() is still the place the new row will get. With keys 5, 7, 5 the list has
// three rows and rowOf(5) gives 0.
void TLookupRows::append(int key, const QString& description)
{
    // A key that comes again keeps its first row.
    if (!m_firstRowOf.contains(key))
        m_firstRowOf.insert(key, count());
    m_keys.push_back(key);
    m_descriptions.push_back(description);
}

// Gives -1 for a key that no row has, so callers must test the result before they use it as a row
// number.
int TLookupRows::rowOf(int key) const
{
    return m_firstRowOf.value(key, -1);
}

// ---------------------------------------------------------------------------------------
// TLookupSchema

TLookupSchema::TLookupSchema(TDataController* controller) : TSchema(controller), m_rows(kInitialRows)
{
    failure::guarded<ELookupSchemaError>(2117, "ctor", [&] {
        m_fieldCount = 3;
        reset();
    });
}

TLookupSchema::~TLookupSchema() = default;

// Loads nothing: rows already in the list stay until the next restoreVector. The SQL is built from
// this name, so it has to be set before the first load.
void TLookupSchema::setTableName(const QString& table)
{
    m_tableName = table;
}

QString TLookupSchema::getTableName() const
{
    // The placeholder is for display and comparison only; the SQL methods read m_tableName itself.
    return m_tableName.isEmpty() ? QStringLiteral("<lookup schema>") : m_tableName;
}

// Clears the current record only; the loaded list and its index stay. The new generation tells
// rollback handlers of earlier stores that the record they remember is gone. Identifier -1 means
// that no key was given yet, which makes store ask for a new one.
void TLookupSchema::reset()
{
    ++m_generation;
    m_identifier = -1;
    m_description.clear();
    m_itemData = -1.0;
    m_isNew = true;
    m_isModified = false;
}

void TLookupSchema::setIdentifier(int identifier)
{
    m_identifier = identifier;
    m_isModified = true;
}

void TLookupSchema::setDescription(const QString& description)
{
    // Cut to the same length as the descriptions that restoreVector and restore read.
    m_description = wholeCharacters(description, 0, kDescriptionLength);
    m_isModified = true;
}

void TLookupSchema::setItemData(double itemData)
{
    m_itemData = itemData;
    m_isModified = true;
}

// The count only sizes the reserve and the progress form. The load itself runs to the end of the
// rows, so it does not depend on this number being exact.
QString TLookupSchema::getCountSQLStatement() const
{
    return failure::guarded<ELookupSchemaError>(2123, "getCountSQLStatement", [&] {
        return QStringLiteral("SELECT COUNT(*) FROM ") + dataController()->QTable(m_tableName) +
            QStringLiteral(" WHERE ( 1 = 1 ) ");
    });
}

// restoreVector reads these columns by position (0 key, 1 description, 2 item data), so their
// order must not change without it.
QString TLookupSchema::getSelectSQLStatement() const
{
    const QString& n = m_tableName;
    return QStringLiteral("SELECT ") + n + QStringLiteral(".Identifier, ") + n + QStringLiteral(".Description, ") + n +
        QStringLiteral(".ItemData FROM ") + dataController()->QTable(n) +
        QStringLiteral(" WHERE ( 1 = 1 )  ORDER BY ") + n + QStringLiteral(".Description");
}

bool TLookupSchema::restoreVector()
{
    return failure::guarded<ELookupSchemaError>(
        2103, QStringLiteral("restoreVector( ") + m_tableName + QStringLiteral(" )"), [&] {
            IPleaseWaitForm* form = TPleaseWait::form();
            // Drops only this object's hold on the shared list. Whoever still has a pointer from
            // rows() keeps the old rows unchanged.
            m_shared.reset();
            m_rows.clear();
            m_firstRowOf.clear();
            m_recordCount = 0;
            // Leaves an empty list and does not touch m_stale, so a list that was stale is tried
            // again at the next read. restore sets this flag when the table cannot be read.
            if (getTableUnavailable())
                return false;

            TDataController* dc = dataController();
            const int count = TLiteQuery::singleLongDC(dc, getCountSQLStatement());
            TLiteQuery query(dc, getSelectSQLStatement(), TLiteQuery::ReadInPlace);
            // Room for every row at once: a list of many thousand rows grown step by step
            // is copied again and again.
            m_rows.reserve(count);
            const bool showForm = form && count > kPleaseWaitRows;
            if (showForm)
                form->start(QStringLiteral("Loading ") + m_tableName, QString(), false, count);
            try {
                bool firstRow = true;
                for (; !query.eof(); query.next()) {
                    if (showForm)
                        form->step();  // the list cannot be cancelled
                    const QVariant key = query.getField(0);
                    // The first row decides for the whole list whether keys are text or whole
                    // numbers. In a numeric list a NULL key reads as -1; in a text list only
                    // textKey is filled and row.key keeps its default.
                    if (firstRow)
                        m_textKey = key.typeId() == QMetaType::QString;
                    firstRow = false;
                    TLookupRecord row;
                    if (m_textKey)
                        row.textKey = wholeCharacters(fieldAsString(key), 0, kTextKeyLength);
                    else
                        row.key = fieldAsInteger(key);
                    // The text as SQLite holds it, read once into the Description.
                    const char* bytes = nullptr;
                    qsizetype size = 0;
                    // The bytes are valid only until query.next(), so they are turned into a
                    // QString here. fieldBytes gives false for NULL, for a number and when the
                    // rows are not read in place; asString then takes over.
                    row.description = wholeCharacters(
                        query.fieldBytes(1, bytes, size) ? QString::fromUtf8(bytes, size) : query.asString(1), 0,
                        kDescriptionLength);
                    const QVariant itemData = query.getField(2);
                    // NULL counts as 0.0 in the list; fieldAsDouble alone would give -1.0.
                    row.itemData = itemData.isNull() ? 0.0 : fieldAsDouble(itemData);
                    m_rows.append(std::move(row));
                }
            } catch (...) {
                if (showForm)
                    form->stop();
                // After a failed read the rows read so far are kept, sorted and indexed, so that
                // list and index agree. This also clears m_stale, so later reads use the partial
                // list until something marks it stale again.
                finishLoading();
                throw;
            }
            if (showForm)
                form->stop();
            finishLoading();
            return true;
        });
}

// Shared end of a complete and a broken-off load. The index must come after the sort, because
// sorting moves rows and would leave the stored positions pointing at others.
void TLookupSchema::finishLoading()
{
    m_shared.reset();
    m_stale = false;
    m_loaded = true;
    m_recordCount = m_rows.getCount();
    try {
        sortRows();
    } catch (...) {
        indexRows();  // the rows as they were read stay findable
        throw;
    }
    indexRows();
}

// For keys 4, 9, 4 the walk sets 4 to row 2, 9 to row 1, then 4 again to row 0, since insert
// replaces the earlier value.
void TLookupSchema::indexRows()
{
    m_firstRowOf.clear();
    m_firstRowOf.reserve(m_rows.getCount());
    // Walked from the end, so that a key that comes again ends up with its first row.
    for (int i = m_rows.getCount() - 1; i >= 0; --i)
        m_firstRowOf.insert(m_rows.item(i).key, i);
}

void TLookupSchema::sortRows()
{
    failure::guarded<ELookupSchemaError>(2108, "sort", [&] {
        const int count = m_rows.getCount();
        if (count < 2)
            return;
        // The SELECT gave the rows sorted by the database's rules for letter case and for
        // characters outside ASCII, which most often agree with the user's locale (in the C
        // locale both put the folded characters in code order) but not always (a locale's
        // accents, blanks and punctuation, a server's collation): the rows are put in the
        // locale's order only when one pass finds them out of it. A stable sort of sorted
        // rows leaves them as they are, so the order is the same either way.
        TTextOrder order(QLocale::system());
        bool sorted = true;
        // Equal texts count as sorted, and the pass ends at the first pair out of order.
        for (int i = 1; sorted && i < count; ++i)
            sorted = order.compareTexts(m_rows.item(i - 1).description, m_rows.item(i).description) <= 0;
        if (sorted)
            return;
        // The rows are copied because putItem overwrites places in m_rows that are still needed as
        // sources. order gets its texts in the same sequence, so that position i means the same
        // row in both.
        std::vector<TLookupRecord> rows;
        rows.reserve(static_cast<size_t>(count));
        order.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            rows.push_back(m_rows.item(i));
            order.add(rows.back().description);
        }
        std::vector<size_t> index(static_cast<size_t>(count));
        std::iota(index.begin(), index.end(), size_t{0});
        // Sorts row numbers, not rows: descriptions c, a, b give the index 1, 2, 0, so place 0
        // takes old row 1. Rows with equal descriptions keep the order the SELECT gave them.
        std::stable_sort(index.begin(), index.end(), [&](size_t a, size_t b) { return order.compare(a, b) < 0; });
        for (int i = 0; i < count; ++i)
            m_rows.putItem(i, rows[index[static_cast<size_t>(i)]]);
    });
}

// The result of the load is not looked at: when the table is unavailable, callers go on with an
// empty list.
void TLookupSchema::reloadWhenStale()
{
    if (m_stale)
        restoreVector();
}

void TLookupSchema::populate(IGridComboBoxTarget& box)
{
    failure::guarded<ELookupSchemaError>(2127, "populate", [&] {
        // Emptied before the reload, so a load that fails leaves no outdated items in the box.
        box.clear();
        reloadWhenStale();
        for (int i = 0; i < m_rows.getCount(); ++i) {
            const TLookupRecord& row = m_rows.item(i);
            box.addItem(row.description, row.key);
        }
    });
}

// The copy is made at the first call and handed to later callers until a reload drops it. It is
// const because all of them share it.
std::shared_ptr<const TLookupRows> TLookupSchema::rows()
{
    return failure::guarded<ELookupSchemaError>(2127, "populate", [&] {
        reloadWhenStale();
        if (!m_shared) {
            auto shared = std::make_shared<TLookupRows>();
            shared->m_keys.reserve(static_cast<size_t>(m_rows.getCount()));
            shared->m_descriptions.reserve(static_cast<size_t>(m_rows.getCount()));
            for (int i = 0; i < m_rows.getCount(); ++i) {
                const TLookupRecord& row = m_rows.item(i);
                shared->m_keys.push_back(row.key);
                shared->m_descriptions.push_back(row.description);
            }
            // The same rows in the same order: the cache's index names their first rows.
            shared->m_firstRowOf = m_firstRowOf;
            m_shared = std::move(shared);
        }
        return m_shared;
    });
}

// An unknown key gives an empty text, the same as a row whose description is empty. The reload has
// to come before the search, as it rebuilds both the index and the rows.
QString TLookupSchema::getDescriptionOf(int identifier)
{
    return failure::guarded<ELookupSchemaError>(2138, "getDescriptionOf", [&] {
        reloadWhenStale();
        const auto found = m_firstRowOf.constFind(identifier);
        if (found == m_firstRowOf.constEnd())
            return QString();
        return m_rows.item(found.value()).description;
    });
}

// Reads the row of m_identifier into the current record. When no such row exists it returns false
// and leaves the key, the texts and m_isNew as they were, but the modified mark is already
// cleared.
bool TLookupSchema::restore()
{
    return failure::guarded<ELookupSchemaError>(2122, "restore", [&] {
        // From here on a rollback of an earlier store must not put its old key and flags over this
        // record.
        ++m_generation;
        m_isModified = false;
        if (getTableUnavailable() || m_identifier == -1)
            return false;
        TDataController* dc = dataController();
        std::unique_ptr<TLiteQuery> query;
        try {
            query = std::make_unique<TLiteQuery>(
                dc,
                QStringLiteral("SELECT Identifier, Description, ItemData FROM ") + dc->QTable(m_tableName) +
                    QStringLiteral(" WHERE ( Identifier = ") + dc->QInt(m_identifier) + QStringLiteral(" )"));
        } catch (const std::exception&) {
            // A failed SELECT is not reported as an error: it is treated like a query that did not
            // open and makes the table unavailable, which also stops restoreVector.
            query.reset();
        }
        // A table that cannot be read is not asked again by this object.
        if (!query || !query->isOpen()) {
            setTableUnavailable(true);
            return false;
        }
        if (query->eof())
            return false;
        m_identifier = query->asInteger(0);
        m_description = wholeCharacters(query->asString(1), 0, kDescriptionLength);
        m_itemData = query->asDouble(2);
        m_isNew = false;
        return true;
    });
}

// Inserts a new record, under a generated key if it has none, or updates the existing row. The
// members change only after the database accepted the row, so a failed store leaves the record as
// it was.
bool TLookupSchema::store()
{
    // Our own errors pass on unchanged (2100 among them); anything else becomes 2101.
    try {
        TDataController* dc = dataController();
        const QString table = dc->QTable(m_tableName);
        // Only the saved text is trimmed; m_description keeps its blanks until the record is read
        // again.
        const QString description = dc->Q(trim(m_description));
        const QString itemData = dc->QDbl(m_itemData);
        bool failed = false;
        int stored = m_identifier;
        if (m_isNew) {
            // A function of the key, so that the key generator can build the statement for the key
            // it picks.
            const auto insert = [&](int key) {
                return QStringLiteral("INSERT INTO ") + table +
                    QStringLiteral(" ( Identifier, Description, ItemData ) VALUES ( ") + dc->QInt(key) +
                    QStringLiteral(", ") + description + QStringLiteral(", ") + itemData + QStringLiteral(" )");
            };
            if (m_identifier == -1)
                failed =
                    TKeyGenerator::insertWithNewKey(dc, m_tableName, QStringLiteral("Identifier"), insert, &stored);
            else
                failed = dc->actionQuery(insert(m_identifier));
        } else {
            const QString id = dc->QInt(m_identifier);
            failed =
                dc->actionQuery(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET Identifier = ") + id +
                                QStringLiteral(", Description = ") + description + QStringLiteral(", ItemData = ") +
                                itemData + QStringLiteral(" WHERE ( Identifier = ") + id + QStringLiteral(" )"));
        }
        // An UPDATE whose key matches no row runs without failing but affects 0 rows; that counts
        // as an error too.
        if (failed || dc->getRowsAffected() != 1)
            throw ELookupSchemaError(
                QStringLiteral("store - error storing ") + m_tableName + QStringLiteral(" lookup value"), 2100);
        // Inside a transaction the row is saved only when the transaction commits: a
        // rollback makes the row new or modified again, under the key it had before.
        onRollback(
            [this, generation = m_generation, identifier = m_identifier, isNew = m_isNew, isModified = m_isModified] {
                // Set even when the record has moved on, because the list may have been reloaded
                // inside the transaction and still show the undone row.
                m_stale = true;
                if (m_generation != generation)
                    return;
                m_identifier = identifier;
                m_isNew = isNew;
                m_isModified = isModified;
            });
        m_identifier = stored;
        m_stale = true;
        m_loaded = true;
        m_isNew = false;
        m_isModified = false;
        return true;
    } catch (const TVantrellException&) {
        throw;
    } catch (const std::exception& e) {
        throw ELookupSchemaError(QStringLiteral("store - ") + exceptionMessage(e), 2101);
    }
}

// Deletes by the current key. Unlike store it does not check the number of affected rows, so a key
// without a row still returns true. The current record's members stay as they are.
bool TLookupSchema::deleteRecords()
{
    return failure::guarded<ELookupSchemaError>(2120, "delete", [&] {
        TDataController* dc = dataController();
        const bool failed =
            dc->actionQuery(QStringLiteral("DELETE FROM ") + dc->QTable(m_tableName) +
                            QStringLiteral(" WHERE ( Identifier = ") + dc->QInt(m_identifier) + QStringLiteral(" )"));
        m_stale = true;
        m_loaded = true;
        return !failed;
    });
}

// ---------------------------------------------------------------------------------------
// TLookupSchemaCollection

TLookupSchemaCollection::TLookupSchemaCollection(TDataController* controller) : m_controller(controller) {}

TLookupSchemaCollection::~TLookupSchemaCollection() = default;

TLookupSchemaCollection& TLookupSchemaCollection::instance()
{
    static TLookupSchemaCollection collection;
    return collection;
}

// Goes through all schemas without stopping at the first match: getTable tells names apart by
// letter case, so Color and COLOR may both be held. Nothing is loaded here; each schema reloads at
// its next read.
void TLookupSchemaCollection::tableChanged(const QString& tableName)
{
    for (const std::unique_ptr<TLookupSchema>& schema : m_schemas)
        if (schema->getTableName().compare(tableName, Qt::CaseInsensitive) == 0)
            schema->markStale();
}

// The collection keeps ownership of the schema it returns. Growing m_schemas moves only the owning
// pointers, so schemas handed out earlier stay where they are.
TLookupSchema* TLookupSchemaCollection::getTable(const QString& tableName)
{
    return failure::guarded<ELookupSchemaError>(2140, "getTable", [&] {
        for (const std::unique_ptr<TLookupSchema>& schema : m_schemas)
            if (schema->getTableName() == tableName)
                return schema.get();
        auto schema = std::make_unique<TLookupSchema>(m_controller);
        schema->setTableName(tableName);
        schema->reset();
        // Loaded before it is added: if the load throws, the schema is dropped and the next call
        // starts afresh. A table that is merely unavailable is still added, with an empty list.
        schema->restoreVector();
        m_schemas.push_back(std::move(schema));
        return m_schemas.back().get();
    });
}
