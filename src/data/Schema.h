#pragma once
// The abstract base of every table schema: a vector of records of one table with a
// cursor, an example record with per-column search operators for the query by example,
// and the table's own SELECT, INSERT, UPDATE and DELETE texts run on a data controller.
// Record windows, wizards, reports and letters work on tables only through this
// interface.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "data/TableRights.h"
#include "platform/DateTime.h"

class TDataController;

// Field type codes: what getFieldType answers.
enum TFieldType : int {
    ftSmallInt = 2,
    ftInteger = 3,
    ftBoolean = 5,
    ftFloat = 6,
    ftMoney = 8,
    ftDateTime = 11,
    ftMemo = 16,
    ftText = 24,
};

// Search operator codes of the query by example (one per column).
enum TSearchOperator : int {
    soNone = 0,
    soEqual = 1,
    soNotEqual = 2,
    soIsNull = 3,
    soIsNotNull = 4,
    soGreater = 5,
    soLess = 6,
    soGreaterOrEqual = 7,
    soLessOrEqual = 8,
    soBetween = 9,
    soStartsWith = 10,
    soContains = 11,
    soRegExp = 12,
};

class TSchema {
public:
    // Create / CreateDC: nullptr means the global controller. A derived class resets
    // itself at the end of its own constructor.
    explicit TSchema(TDataController* controller = nullptr);
    virtual ~TSchema();

    TSchema(const TSchema&) = delete;
    TSchema& operator=(const TSchema&) = delete;

    // --- The virtual operations, in slot order ---
    virtual int getRecordCount() const;
    virtual QString getTableName() const;
    virtual QString getSecondaryName() const;
    // A new object of the same class on the same controller, in its constructed state.
    virtual std::unique_ptr<TSchema> clone() const;
    virtual void reuse();
    // The current record is written by the next store even when no column is set before
    // it (a reused record saved as it stands). Nothing here; the table classes mark it.
    virtual void markForStore();
    virtual void reset() = 0;
    virtual int getCurrentIdentifier() const;
    virtual bool restore() = 0;
    virtual bool store() = 0;
    // "delete": the rows that match the example.
    virtual bool deleteRecords() = 0;
    virtual bool deleteByID();
    virtual bool makenull();
    virtual bool first();
    virtual bool next();
    virtual bool eof() const;
    virtual int getFieldCount() const;
    virtual void setSearchOperator(int field, int op);
    virtual int getSearchOperator(int field) const;
    virtual void setFieldValue(int field, int value);
    virtual void setFieldValue(int field, const QString& value);
    virtual void setFieldValueDateTime(int field, TDateTime value);
    virtual void setFieldValue(int field, double value);
    virtual void setFieldValue(int field, bool value);
    virtual void setSearchValue(int field, const QString& value);
    virtual QString getSearchValue(int field) const;
    virtual bool isNull(int field) const;
    virtual bool isNull(int record, int field) const;
    virtual void mark();
    virtual void unmark();
    virtual void unmarkAll();
    virtual int getFieldNumber(const QString& name) const;
    virtual QString getFieldName(int field) const;
    virtual QString getFieldDescription(int field) const;
    virtual QString getFieldValue(int field) const;
    virtual int getFieldType(int field) const;
    virtual QString getDefaultValue(int field) const;
    virtual int getFieldLength(int field) const;
    virtual int getFieldIntegerValue(int field) const;
    virtual QString getForeignKeyTable(int field) const;
    virtual bool isPrimaryKey(int field) const;
    virtual void sort(int field, bool ascending);
    // Entries 0 .. field count - 1 receive getFieldValue; the list grows as needed.
    virtual void getRecordValues(QStringList& values) const;
    virtual bool isFieldRequired(int field) const;
    virtual bool moveTo(int field, const QString& value);
    virtual bool locate(int field, int value);
    virtual QString asXML() const;

    // A restore for a reader that needs only some fields: the rows of the example, of
    // which only these fields and the Identifier must be read; the other fields may keep
    // their null values. The schema's own restore reads them all.
    virtual bool restoreFields(const QList<int>& fields);
    // The rows of the example one after the other, without keeping them: `row` gets the
    // texts of these fields (as getFieldValue gives them; empty for a field the table
    // does not have) in this order, with the rows in the order restore keeps them.
    // Answers whether there was a row. The schema's records are left as restoreFields
    // leaves them, or (for a schema that reads the rows itself) as they were.
    bool readFieldTexts(const QList<int>& fields, const std::function<void(const QStringList&)>& row);
    // The same, where the fields of `numberFields` are wanted as numbers, not texts: `row`
    // also gets their whole-number values in that order (-1 for the null value and for a
    // field that is no whole number or that the table does not have), and no text is made
    // for them unless `fields` names them too.
    virtual bool readFieldTexts(const QList<int>& fields, const QList<int>& numberFields,
                                const std::function<void(const QStringList&, const std::vector<int>&)>& row);

    // A text literal is a text, never a Boolean.
    void setFieldValue(int field, const char* value) { setFieldValue(field, QString::fromUtf8(value)); }

    // --- Implemented here ---
    bool canSelect();
    bool canInsert();
    bool canDelete();
    bool canUpdate();
    // "=", "<>", ">", "<", ">=", "<=" for the codes 1, 2, 5 to 8; empty otherwise.
    static QString operatorText(int op);
    void prepareSearch();
    void setPresetValue(int field, const QString& value);
    QString getPresetValue(int field) const;
    void sortByName(const QString& name, bool ascending);
    // A composed text (a Description built from several columns) cut to the length of the
    // column it goes into, never inside a character; a column without a length takes it
    // whole.
    QString fitToField(int field, const QString& text) const;
    bool getTableUnavailable() const { return m_tableUnavailable; }
    void setTableUnavailable(bool value) { m_tableUnavailable = value; }

    TDataController* dataController() const { return m_controller; }

protected:
    // Inside the controller's transaction: an action that puts this object's records back
    // (marks, new keys) when the transaction is rolled back. Once this object is gone the
    // action does nothing.
    void onRollback(std::function<void()> action);

    int m_recordCount = 0;
    int m_cursor = 0;
    QString m_tableName;
    QString m_secondaryName;
    int m_fieldCount = 0;
    // The new and modified flags of a single-row schema.
    bool m_isNew = false;
    bool m_isModified = false;

private:
    bool hasRight(int bit);

    bool m_rightsFetched = false;
    int m_rights = trAll;
    QStringList m_presetValues;
    TDataController* m_controller = nullptr;
    bool m_tableUnavailable = false;
    // Alive as long as this object: what the rollback actions look at.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};
