#pragma once
// A code list in memory: every row (Identifier, Description, ItemData) of one table,
// sorted by Description, to fill combo boxes and to name an Identifier fast; and the
// program's cache of such lists, one per table name, each read once per run.
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <vector>

#include "data/Schema.h"
#include "foundation/Arrays.h"
#include "foundation/ComboTargets.h"
#include "foundation/VantrellException.h"

QUILLORY_UNIT_ERROR(ELookupSchemaError, "TLookupSchema::");

// The rows of a code list as they were when it was taken: the Description and the
// Identifier of each row, in the list's order. It never changes, so several combo boxes
// can show one copy, and a combo box can fill its drop-down list from it when the list
// is first needed.
class TLookupRows {
public:
    TLookupRows() = default;
    // The rows in this order: (Identifier, Description).
    explicit TLookupRows(const QList<QPair<int, QString>>& rows);

    int count() const { return static_cast<int>(m_keys.size()); }
    int key(int row) const { return m_keys[static_cast<size_t>(row)]; }
    const QString& description(int row) const { return m_descriptions[static_cast<size_t>(row)]; }
    // The first row with this Identifier; -1 when none has it.
    int rowOf(int key) const;

private:
    friend class TLookupSchema;
    void append(int key, const QString& description);

    std::vector<int> m_keys;
    std::vector<QString> m_descriptions;
    QHash<int, int> m_firstRowOf;
};

class TLookupSchema : public TSchema {
public:
    // A Description is cut to this many characters.
    static constexpr int kDescriptionLength = 64;
    // A text key is cut to this many characters.
    static constexpr int kTextKeyLength = 5;
    // Lists of more rows than this show the please-wait window while they load.
    static constexpr int kPleaseWaitRows = 500;

    // nullptr: the program's controller.
    explicit TLookupSchema(TDataController* controller = nullptr);
    ~TLookupSchema() override;

    void setTableName(const QString& table);
    // The table name, or "<lookup schema>" when none is set.
    QString getTableName() const override;

    // The current row: Identifier -1, no Description, ItemData -1.0; new, not modified.
    void reset() override;
    // Reads every row of the table into the cache; true when it was read.
    bool restoreVector();
    // Fills a grid combo box with every cached row in cache order: the Description, with
    // the Identifier as item data.
    void populate(IGridComboBoxTarget& box);
    // The cached rows as populate gives them (reloaded first when stale), as one shared
    // copy that stays as it is when the cache is read again.
    std::shared_ptr<const TLookupRows> rows();
    // The Description of the first cached row with this Identifier; empty when none.
    QString getDescriptionOf(int identifier);

    // The single row of the current Identifier.
    bool restore() override;
    // INSERT or UPDATE of the current row; raises 2100 when not exactly one row was written.
    bool store() override;
    // DELETE of the current row; true when the statement succeeded.
    bool deleteRecords() override;
    int getCurrentIdentifier() const override { return m_identifier; }

    QString getCountSQLStatement() const;
    QString getSelectSQLStatement() const;

    // The current row.
    int getIdentifier() const { return m_identifier; }
    void setIdentifier(int identifier);
    QString getDescription() const { return m_description; }
    void setDescription(const QString& description);
    double getItemData() const { return m_itemData; }
    void setItemData(double itemData);
    bool isNew() const { return m_isNew; }
    bool isModified() const { return m_isModified; }

    // The cache.
    int getCachedCount() const { return m_rows.getCount(); }
    // Set by this object's store and delete: the next populate or getDescriptionOf reloads.
    bool isStale() const { return m_stale; }
    // Another writer changed the table: the next populate or getDescriptionOf reloads.
    void markStale() { m_stale = true; }
    bool isLoaded() const { return m_loaded; }
    // The table's key is a text (the rows keep it in textKey).
    bool hasTextKey() const { return m_textKey; }

private:
    void reloadWhenStale();
    // Stable, by Description without regard to case, in the user's locale.
    void sortRows();
    // Loading has ended, whether or not every row was read.
    void finishLoading();
    // Identifier -> index of the first cached row with it, for getDescriptionOf.
    void indexRows();

    int m_identifier = -1;
    QString m_description;
    double m_itemData = -1.0;
    TLookupRecordArray m_rows;
    QHash<int, int> m_firstRowOf;
    // The shared copy of the rows as they are now; made on request.
    std::shared_ptr<const TLookupRows> m_shared;
    bool m_stale = false;
    bool m_loaded = false;
    bool m_textKey = false;
    // Counts the rows this object has held (reset, restore): a rollback puts back only
    // the row that was stored.
    int m_generation = 0;
};

// The program's cache of code lists: one schema per table name (compared exactly, so
// "Gender" and "gender" are two entries), created and loaded on first request and kept
// until the program ends.
class TLookupSchemaCollection {
public:
    // nullptr: the program's controller.
    explicit TLookupSchemaCollection(TDataController* controller = nullptr);
    ~TLookupSchemaCollection();
    TLookupSchemaCollection(const TLookupSchemaCollection&) = delete;
    TLookupSchemaCollection& operator=(const TLookupSchemaCollection&) = delete;

    // The program's cache, created on first use.
    static TLookupSchemaCollection& instance();

    // The cached schema of the table, loaded on its first request.
    TLookupSchema* getTable(const QString& tableName);
    int getCount() const { return static_cast<int>(m_schemas.size()); }
    // A record window stored or deleted rows of the table (its name compared without
    // regard to case): its cached schema, if any, reads the table again on next use.
    void tableChanged(const QString& tableName);

private:
    TDataController* m_controller;
    std::vector<std::unique_ptr<TLookupSchema>> m_schemas;
};
