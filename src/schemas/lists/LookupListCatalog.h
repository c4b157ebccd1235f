#pragma once
// The twenty code lists: their schema classes, the captions of their record windows, what
// Reset Database does to them, and the rows that a new database holds in them.
#include <QList>
#include <QString>
#include <QStringList>

#include <span>

#include "schemas/household/CreationScript.h"
#include "schemas/household/SchemaCatalog.h"

// One row delivered with the database; it carries OEM true. Columns that the list does
// not have are ignored; a null value is left out of the row.
struct TDeliveredRow {
    int identifier;
    const char* description;
    // Rows whose Identifier the program relies on cannot be changed or deleted by the user.
    bool readOnly = false;
    const char* shortDescription = nullptr;  // PolicyTypeList, MedicalBillStatusList
    bool wantLetter = false;                 // MedicalBillStatusList
    int relationshipID = -1;                 // RelationshipDetailsList
    int gender = -1;                         // RelationshipDetailsList
};

struct TLookupList {
    const TTableDefinition* definition;
    const char* windowTitle;     // the caption of the list's record window
    bool resetDeletesUserRows;   // Reset Database deletes the rows whose OEM is false
    std::span<const TDeliveredRow> rows;
};

class TLookupListCatalog {
public:
    TLookupListCatalog() = delete;

    // The twenty lists, in catalogue order.
    static const QList<TLookupList>& lists();
    // The list of a table, compared without regard to case; nullptr when it is none.
    static const TLookupList* find(const QString& tableName);
    // The INSERT statements of a list's delivered rows, without their closing ";".
    static QStringList deliveredRowStatements(const TLookupList& list, TScriptEngine engine);
    // Every list's delivered rows in the creation scripts.
    static TScriptFragment deliveredRowsFragment();
};
