#pragma once
// What the twenty code lists share: the five list columns Identifier, Description,
// ItemData, ReadOnly and OEM (three lists add columns of their own), and the base class
// of their schemas on the record engine.
//
// ReadOnly marks a row that the record window does not let the user change or delete;
// OEM a row delivered with the database, which Reset Database keeps. ItemData carries a
// number without a meaning of its own: the record window keeps it in a hidden field as
// the text that getFieldValue gives and sets it back from that text, so that text is a
// machine-readable one ("1234.50", whatever the locale) and is read back as such.
#include <span>

#include "schemas/engine/TableSchema.h"

// Column, type, length, caption, foreign-key table, required, default: the five columns
// of a plain list with a Description of the given length.
#define QUILLORY_LOOKUP_LIST_COLUMNS_OF_LENGTH(X, DescriptionLength) \
    X(Identifier, Integer, 10, "", "", true, "0") \
    X(Description, Text, DescriptionLength, "", "", false, "") \
    X(ItemData, Float, 12, "@@", "", false, "0") \
    X(ReadOnly, Boolean, 1, "@@", "", false, "") \
    X(OEM, Boolean, 1, "@@", "", false, "")

#define QUILLORY_LOOKUP_LIST_COLUMNS(X) QUILLORY_LOOKUP_LIST_COLUMNS_OF_LENGTH(X, 72)

// One row that a new database holds in a list; it carries OEM true. Columns that the list
// does not have are passed over; null values (no short description, -1) are left out.
struct TListRow {
    int identifier;
    const char* description;
    // A row whose Identifier the program relies on: the user cannot change or delete it.
    bool readOnly = false;
    const char* shortDescription = nullptr;  // PolicyTypeList, MedicalBillStatusList
    bool wantLetter = false;  // MedicalBillStatusList
    int relationshipID = -1;  // RelationshipDetailsList
    int gender = -1;  // RelationshipDetailsList
};

// The rows as a table definition delivers them; they are kept for the program's life.
std::span<const TDeliveredRow> deliveredListRows(std::span<const TColumnDefinition> columns,
                                                 std::span<const TListRow> rows);

class TLookupListSchema : public TTableSchema {
public:
    TLookupListSchema(const TTableDefinition& definition, TDataController* controller);

    using TTableSchema::setFieldValue;
    // ItemData as a machine-readable text: two decimals and a point.
    QString getFieldValue(int field) const override;
    // ItemData read from such a text (an empty text is the null value -1.0).
    void setFieldValue(int field, const QString& value) override;
    // ItemData's texts are those of getFieldValue: a read that asks for it goes through
    // the records.
    using TSchema::readFieldTexts;
    bool readFieldTexts(const QList<int>& fields, const QList<int>& numberFields,
                        const std::function<void(const QStringList&, const std::vector<int>&)>& row) override;

private:
    int m_itemDataField = -1;
};

// The definition of a list unit's table with its delivered rows (an array of TListRow),
// its constructor and clone, for the unit's .cpp:
//   QUILLORY_LOOKUP_LIST_IMPL(BenefitClassList, 12050, QUILLORY_LOOKUP_LIST_COLUMNS, kLookupListSchema.hRows)
#define QUILLORY_LOOKUP_LIST_IMPL(Table, ErrorBase, COLUMNS, Rows) \
    namespace { \
    const TColumnDefinition k##Table##Columns[] = {COLUMNS(QUILLORY_COLUMN_DEFINITION)}; \
    } \
    const TTableDefinition& T##Table##Schema::tableDefinition() \
    { \
        static const TTableDefinition definition{ \
            #Table, \
            "T" #Table "Schema", \
            ErrorBase, \
            k##Table##Columns, \
            QUILLORY_SCHEMA_RAISER(Table), \
            [](TDataController* controller) -> std::unique_ptr<TSchema> { \
                return std::make_unique<T##Table##Schema>(controller); \
            }, \
            {}, \
            deliveredListRows(k##Table##Columns, Rows), \
        }; \
        return definition; \
    } \
    T##Table##Schema::T##Table##Schema(TDataController* controller) : TLookupListSchema(tableDefinition(), controller) \
    { \
    } \
    std::unique_ptr<TSchema> T##Table##Schema::clone() const \
    { \
        return std::make_unique<T##Table##Schema>(dataController()); \
    }
