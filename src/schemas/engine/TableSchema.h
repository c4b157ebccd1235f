#pragma once
// The record engine of every table schema: one implementation of the 48 operations of
// TSchema, driven by a table definition. A schema object holds a vector of records
// (each the column values in SELECT order, the state bytes isNew, modified and marked,
// and one changed byte per column) with a cursor, an example in record 0 with one search
// operator and one search value per column, and the table's SQL: query by example,
// restore, store, delete.
//
// Every table class (TPolicySchema, TMedicalBillSchema, the lookup lists ...) derives
// from it, holds its definition and adds its typed get<Column>/set<Column> pairs, which
// QUILLORY_TABLE_SCHEMA generates from the table's column list. Errors are raised as the
// table's own classes (EPolicySchemaError ...), with the codes of its block.
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

#include "schemas/engine/TableDefinition.h"

class IComboBoxTarget;
class IGridComboBoxTarget;

class TTableSchema : public TSchema {
public:
    // The value of one column in a record: integer and small integer as qint32, float,
    // money and date-time as double, boolean as bool, text and memo as QString (an empty
    // text is the null value "none").
    using TFieldValue = std::variant<qint32, double, bool, QString>;
    struct TFieldCell {
        TFieldValue value;
        bool changed = false;
    };
    struct TRecord {
        std::vector<TFieldCell> cells;
        bool isNew = true;
        bool modified = false;
        bool marked = false;
        // Set by a store inside a transaction that is still open: which store last wrote
        // the record (0: none), so that a rollback finds it again.
        quint64 storedStamp = 0;
    };

    // The offsets of the error codes from the table's base. 11 is this engine's own: a
    // refused search setting (a column number outside the table, or a between whose
    // upper bound is no value of the column); 27 also answers an operation on the
    // current record when there is none.
    enum ErrorOffset : int {
        eoReleaseVector = 0,
        eoAllocateVector = 1,
        eoSort = 2,
        eoGetRecordValues = 3,
        eoReset = 4,
        eoReuse = 5,
        eoMoveTo = 6,
        eoStore = 7,
        eoDelete = 8,
        eoDeleteByID = 9,
        eoMakenull = 10,
        eoSearchSetting = 11,
        eoSetLongint = 12,
        eoSetString = 13,
        eoDateTimeConversion = 14,
        eoSetDateTime = 15,
        eoDoubleConversion = 16,
        eoSetDouble = 17,
        eoIsFieldRequired = 18,
        eoGetFieldNumber = 19,
        eoGetFieldDescription = 20,
        eoGetFieldName = 21,
        eoIsNull = 22,
        eoGetFieldValue = 23,
        eoGetFieldType = 24,
        eoGetDefaultValue = 25,
        eoGetFieldLength = 26,
        eoAccessViolation = 27,
        eoNotNumeric = 28,
        eoGetForeignKeyTable = 29,
        eoIsPrimaryKey = 30,
        eoRestoreTraced = 31,
        eoRestore = 32,
        eoDeleteAll = 33,
        eoBooleanConversion = 34,
        eoSetBoolean = 35,
    };

    TTableSchema(const TTableDefinition& definition, TDataController* controller);
    ~TTableSchema() override;

    const TTableDefinition& definition() const { return m_definition; }

    // --- TSchema ---
    QString getTableName() const override;
    QString getSecondaryName() const override;
    std::unique_ptr<TSchema> clone() const override;
    void reuse() override;
    void markForStore() override;
    void reset() override;
    int getCurrentIdentifier() const override;
    bool restore() override;
    // Reads only the Identifier and the fields named; every other field holds its null
    // value.
    bool restoreFields(const QList<int>& fields) override;
    // Reads the rows straight into texts and numbers; the records stay as they are.
    using TSchema::readFieldTexts;
    bool readFieldTexts(const QList<int>& fields, const QList<int>& numberFields,
                        const std::function<void(const QStringList&, const std::vector<int>&)>& row) override;
    bool store() override;
    bool deleteRecords() override;
    bool deleteByID() override;
    bool makenull() override;
    bool first() override;
    bool next() override;
    bool eof() const override;
    int getFieldCount() const override;
    void setSearchOperator(int field, int op) override;
    int getSearchOperator(int field) const override;
    using TSchema::setFieldValue;
    void setFieldValue(int field, int value) override;
    void setFieldValue(int field, const QString& value) override;
    void setFieldValueDateTime(int field, TDateTime value) override;
    void setFieldValue(int field, double value) override;
    void setFieldValue(int field, bool value) override;
    void setSearchValue(int field, const QString& value) override;
    QString getSearchValue(int field) const override;
    bool isNull(int field) const override;
    bool isNull(int record, int field) const override;
    void mark() override;
    void unmark() override;
    void unmarkAll() override;
    int getFieldNumber(const QString& name) const override;
    QString getFieldName(int field) const override;
    QString getFieldDescription(int field) const override;
    QString getFieldValue(int field) const override;
    int getFieldType(int field) const override;
    QString getDefaultValue(int field) const override;
    int getFieldLength(int field) const override;
    int getFieldIntegerValue(int field) const override;
    QString getForeignKeyTable(int field) const override;
    bool isPrimaryKey(int field) const override;
    void sort(int field, bool ascending) override;
    void getRecordValues(QStringList& values) const override;
    bool isFieldRequired(int field) const override;
    bool moveTo(int field, const QString& value) override;
    bool locate(int field, int value) override;

    // The value of a column of the current record as it is held.
    const TFieldValue& fieldValue(int field) const;

    // --- State of the current record ---
    bool isNewRecord() const;
    bool isModifiedRecord() const;
    bool isMarked() const;
    bool isFieldChanged(int field) const;

    // --- The SQL ---
    // The WHERE text of the example in record 0 (" WHERE ( ... ) " or empty). It copies
    // the example text of a text column with operator 0, 9 or 12 into its search value.
    QString buildWhereClause();
    // " WHERE ( " or "AND ", then "( " + condition + " ) ".
    static void appendCondition(QString& where, const QString& condition);
    // "SELECT <every column> FROM <table>" without a WHERE text.
    QString selectText() const;

protected:
    // Typed access to the current record, used by the generated accessors. Values are
    // written through the setters' rule: only a different value is stored, and it sets
    // the column's changed byte and the record's modified byte.
    int integerValue(int field) const;
    double doubleValue(int field) const;
    bool booleanValue(int field) const;
    QString textValue(int field) const;
    void setIntegerValue(int field, int value);
    void setDoubleValue(int field, double value);
    void setBooleanValue(int field, bool value);
    void setTextValue(int field, const QString& value);

    // Sets the isNew or modified byte of the current record and nothing else.
    void setNewMark(bool value);
    void setModifiedMark(bool value);

    // Fills a combo box with the visible records: the text column's value as the text,
    // the key column's integer value as the item data. The plain combo box also gets
    // the text in capitals as its second text.
    void populateFields(IGridComboBoxTarget& box, int keyField, int textField);
    void populateFields(IComboBoxTarget& box, int keyField, int textField);

    void allocateVector(int count);
    void releaseVector();
    bool storeRecord(int record);

private:
    const TColumnDefinition& column(int field) const { return m_definition.columns[static_cast<size_t>(field)]; }
    int code(int offset) const { return m_definition.errorBase + offset; }
    TFieldValue nullValue(int field) const;
    bool valueIsNull(const TFieldValue& value, TFieldType type) const;
    bool isSqlNull(const TFieldValue& value, TFieldType type) const;
    QString literal(const TFieldValue& value, TFieldType type) const;
    QString valueText(const TFieldValue& value, TFieldType type) const;
    QString betweenUpperBound(int field) const;
    void setCell(int field, TFieldValue value);
    bool hasCurrentRecord() const;
    const TFieldValue& accessorValue(int field) const;
    void setAccessorValue(int field, TFieldValue value);
    TRecord& currentRecord(const char* operation, int offset);
    const TRecord& currentRecord(const char* operation, int offset) const;
    void checkField(int field, const char* operation, int offset) const;
    QString accessorName(const char* prefix, int field) const;
    void resetSearchOperators(bool booleansToo);
    void quickSort(int field, bool ascending, int low, int high);
    bool insertRecord(TRecord& record);
    void readRows(int expectedCount, const QString& select);
    // Reads the rows of a SELECT whose columns are these fields, in this order.
    void readFieldRows(const QString& select, const std::vector<int>& fields);
    // "SELECT <the Identifier and these fields> FROM <table> <WHERE text of the example>
    // ORDER BY Identifier"; `read` gets the fields selected, in their order. The fields
    // `asBytes` are selected as "CAST( <name> AS BLOB )" (SQLite: their stored bytes).
    QString fieldSelect(const QList<int>& fields, std::vector<int>& read, const QList<int>& asBytes = {});

    template <class F>
    auto wrapped(int offset, const char* method, F&& body) const;

    [[noreturn]] void raiseError(const QString& text, int offset) const;
    [[noreturn]] void raiseAccessViolation(const QString& text, int offset) const;
    [[noreturn]] void raiseInvalidConversion(const QString& text, int offset) const;
    [[noreturn]] void raiseInvalidFieldNumber(const QString& text, int offset) const;

    const TTableDefinition& m_definition;
    std::vector<TRecord> m_records;
    std::vector<int> m_searchOperators;
    QStringList m_searchValues;
    quint64 m_lastStoredStamp = 0;
};

// --- Generated class bodies ---

#define QUILLORY_FIELD_ENUMERATOR(Name, ...) f##Name,

#define QUILLORY_VALUE_TYPE_Integer int
#define QUILLORY_VALUE_TYPE_SmallInt int
#define QUILLORY_VALUE_TYPE_Float double
#define QUILLORY_VALUE_TYPE_Money double
#define QUILLORY_VALUE_TYPE_DateTime TDateTime
#define QUILLORY_VALUE_TYPE_Boolean bool
#define QUILLORY_VALUE_TYPE_Text QString
#define QUILLORY_VALUE_TYPE_Memo QString

#define QUILLORY_PARAM_TYPE_Integer int
#define QUILLORY_PARAM_TYPE_SmallInt int
#define QUILLORY_PARAM_TYPE_Float double
#define QUILLORY_PARAM_TYPE_Money double
#define QUILLORY_PARAM_TYPE_DateTime TDateTime
#define QUILLORY_PARAM_TYPE_Boolean bool
#define QUILLORY_PARAM_TYPE_Text const QString&
#define QUILLORY_PARAM_TYPE_Memo const QString&

#define QUILLORY_GET_Integer integerValue
#define QUILLORY_GET_SmallInt integerValue
#define QUILLORY_GET_Float doubleValue
#define QUILLORY_GET_Money doubleValue
#define QUILLORY_GET_DateTime doubleValue
#define QUILLORY_GET_Boolean booleanValue
#define QUILLORY_GET_Text textValue
#define QUILLORY_GET_Memo textValue

#define QUILLORY_SET_Integer setIntegerValue
#define QUILLORY_SET_SmallInt setIntegerValue
#define QUILLORY_SET_Float setDoubleValue
#define QUILLORY_SET_Money setDoubleValue
#define QUILLORY_SET_DateTime setDoubleValue
#define QUILLORY_SET_Boolean setBooleanValue
#define QUILLORY_SET_Text setTextValue
#define QUILLORY_SET_Memo setTextValue

#define QUILLORY_COLUMN_ACCESSORS(Name, Type, ...) \
    QUILLORY_VALUE_TYPE_##Type get##Name() const \
    { \
        return QUILLORY_GET_##Type(f##Name); \
    } \
    void set##Name(QUILLORY_PARAM_TYPE_##Type value) \
    { \
        QUILLORY_SET_##Type(f##Name, value); \
    }

// The class body of a table schema: the field numbers (fIdentifier ...), the
// constructors (Create, CreateDC), clone, the definition and one getter and setter per
// column. The unit's .cpp adds QUILLORY_TABLE_SCHEMA_IMPL(Class).
#define QUILLORY_TABLE_SCHEMA(Class, COLUMNS) \
public: \
    enum Field : int { COLUMNS(QUILLORY_FIELD_ENUMERATOR) FieldCount }; \
    explicit Class(TDataController* controller = nullptr); \
    static const TTableDefinition& tableDefinition(); \
    std::unique_ptr<TSchema> clone() const override; \
    COLUMNS(QUILLORY_COLUMN_ACCESSORS)

#define QUILLORY_TABLE_SCHEMA_IMPL(Class) \
    Class::Class(TDataController* controller) : TTableSchema(tableDefinition(), controller) {} \
    std::unique_ptr<TSchema> Class::clone() const \
    { \
        return std::make_unique<Class>(dataController()); \
    }
