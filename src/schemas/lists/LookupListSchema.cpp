#include "schemas/lists/LookupListSchema.h"

#include <cstring>

#include "foundation/Toolbox.h"

TLookupListSchema::TLookupListSchema(const TTableDefinition& definition, TDataController* controller)
    : TTableSchema(definition, controller)
{
    for (int field = 0; field < definition.fieldCount(); ++field)
        if (std::strcmp(definition.columns[static_cast<size_t>(field)].name, "ItemData") == 0)
            m_itemDataField = field;
}

QString TLookupListSchema::getFieldValue(int field) const
{
    if (field != m_itemDataField)
        return TTableSchema::getFieldValue(field);
    const double value = std::get<double>(fieldValue(field));
    return value == -1.0 ? QString() : QString::number(value, 'f', 2);
}

void TLookupListSchema::setFieldValue(int field, const QString& value)
{
    if (field != m_itemDataField) {
        TTableSchema::setFieldValue(field, value);
        return;
    }
    TTableSchema::setFieldValue(field, value.isEmpty() ? -1.0 : TToolbox::toReal(value));
}
