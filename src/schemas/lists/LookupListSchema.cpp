/*
 * Gives code lists their special handling of ItemData and turns their compact starting rows into
 * the form a table definition needs. The constructor finds the ItemData field once, and the
 * reading and writing methods compare against it, leaving other fields to the base class.
 * deliveredListRows works apart from any schema object and keeps what it builds in static storage.
 */
#include "schemas/lists/LookupListSchema.h"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "foundation/Toolbox.h"

TLookupListSchema::TLookupListSchema(const TTableDefinition& definition, TDataController* controller)
    : TTableSchema(definition, controller)
{
    // Found by name because lists may have further columns; without a match the field stays -1.
    for (int field = 0; field < definition.fieldCount(); ++field)
        if (std::strcmp(definition.columns[static_cast<size_t>(field)].name, "ItemData") == 0)
            m_itemDataField = field;
}

QString TLookupListSchema::getFieldValue(int field) const
{
    if (field != m_itemDataField)
        return TTableSchema::getFieldValue(field);
    // std::get throws if the field holds another type, so ItemData must remain a Float column.
    const double value = std::get<double>(fieldValue(field));
    // The null value shows as an empty text; 1234.5 gives "1234.50". QString::number ignores the
    // locale.
    return value == -1.0 ? QString() : QString::number(value, 'f', 2);
}

void TLookupListSchema::setFieldValue(int field, const QString& value)
{
    if (field != m_itemDataField) {
        TTableSchema::setFieldValue(field, value);
        return;
    }
    // Mirrors getFieldValue: an empty text is stored as exactly -1.0, which is why the comparison
    // there can be exact.
    TTableSchema::setFieldValue(field, value.isEmpty() ? -1.0 : TToolbox::toReal(value));
}

bool TLookupListSchema::readFieldTexts(const QList<int>& fields, const QList<int>& numberFields,
                                       const std::function<void(const QStringList&, const std::vector<int>&)>& row)
{
    // Asking for ItemData in either list is enough to take the record route, where the override of
    // getFieldValue applies.
    if (m_itemDataField >= 0 && (fields.contains(m_itemDataField) || numberFields.contains(m_itemDataField)))
        return TSchema::readFieldTexts(fields, numberFields, row);
    return TTableSchema::readFieldTexts(fields, numberFields, row);
}

std::span<const TDeliveredRow> deliveredListRows(std::span<const TColumnDefinition> columns,
                                                 std::span<const TListRow> rows)
{
    // Every list's rows, built once with its definition.
    static std::deque<std::string> numbers;
    // Deques, because emplace_back at their end leaves existing elements in place. Pointers into
    // earlier strings and rows would dangle if a growing vector moved them.
    static std::deque<std::vector<TDeliveredValue>> values;
    static std::deque<std::vector<TDeliveredRow>> tables;
    const auto number = [](int value) { return numbers.emplace_back(std::to_string(value)).c_str(); };
    const auto flag = [](bool value) { return value ? "true" : "false"; };

    std::vector<TDeliveredRow>& delivered = tables.emplace_back();
    for (const TListRow& row : rows) {
        std::vector<TDeliveredValue>& out = values.emplace_back();
        // The columns set the order of the values, and a column without a case, such as ItemData,
        // is left out. For GenderList, row 1 becomes Identifier "1", Description "Male", ReadOnly
        // "true", OEM "true".
        for (const TColumnDefinition& column : columns) {
            const auto is = [&column](const char* name) { return std::strcmp(column.name, name) == 0; };
            if (is("Identifier"))
                out.push_back({column.name, number(row.identifier)});
            else if (is("Description"))
                out.push_back({column.name, row.description});
            else if (is("ShortDescription") && row.shortDescription)
                out.push_back({column.name, row.shortDescription});
            else if (is("WantLetter"))
                out.push_back({column.name, flag(row.wantLetter)});
            else if (is("RelationshipID") && row.relationshipID != -1)
                out.push_back({column.name, number(row.relationshipID)});
            else if (is("Gender") && row.gender != -1)
                out.push_back({column.name, number(row.gender)});
            else if (is("ReadOnly"))
                out.push_back({column.name, flag(row.readOnly)});
            else if (is("OEM"))
                out.push_back({column.name, flag(true)});
        }
        // Added only when out is complete, since the row refers to its values and further growth
        // could move them.
        delivered.push_back({out});
    }
    return delivered;
}
