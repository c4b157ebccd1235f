#pragma once
// What is particular to each table on the record-window side: the record windows of the
// 39 tables as one table of definitions (title, list columns, user filters, detail
// table), the factories from a table name to a new schema or a new record controller,
// and the program-wide cache of one fully read copy of each table, which the wizards,
// editors, letters, reports and graphs take their code lists and choosers from.
#include <QList>
#include <QString>

#include <map>
#include <memory>

#include "data/Schema.h"
#include "dataentry/records/DataEntryController.h"

class ITableWindow;
class TDataController;

// The record window of one table.
struct TRecordWindowDefinition {
    const char* key;  // the table name upper-cased
    const char* title;
    // Field names of the list columns; none: the default columns (fields 0 and 1).
    QList<const char*> listColumns;
    // Field names of the user filters, in order.
    QList<const char*> userFilters;
    // The detail table as its schema names it ("" none) and its columns' field names.
    const char* detailTable;
    QList<const char*> detailColumns;
    // The cached copy leaves out the placeholder row with Identifier 1 (the row that a
    // database reset keeps).
    bool cacheSkipsPlaceholder;
};

// The 39 tables, in the order their names are compared.
const QList<TRecordWindowDefinition>& recordWindowDefinitions();
// The definition of a table name, compared upper-cased; nullptr when unknown.
const TRecordWindowDefinition* findRecordWindow(const QString& name);
// The table of a name of the main window's table-window factory (two of its names differ
// from their tables'); empty when the name has no record window.
QString tableOfWindowName(const QString& windowName);

// A new schema of the named table, on the controller (nullptr: the program's own),
// holding one empty record. Unknown: "createSchemaByName: What the heck is <name>???".
std::unique_ptr<TSchema> createSchemaByName(const QString& name, TDataController* controller = nullptr);
// A new record controller of the named table with its (unbuilt) window. Unknown:
// "createControllerByName: What the heck is <name>???".
TDataEntryController* createControllerByName(const QString& name, TDataController* controller = nullptr);

// The record controller of a table, set up from its definition.
class TCustomDataEntryController : public TDataEntryController {
    Q_OBJECT
public:
    TCustomDataEntryController(const TRecordWindowDefinition& definition, TDataController* controller);
    const TRecordWindowDefinition& definition() const { return m_definition; }
    // The controller as the main window's table window; it lives as long as the controller.
    ITableWindow* tableWindow();

private:
    const TRecordWindowDefinition& m_definition;
    ITableWindow* m_tableWindow = nullptr;
};

// A family member: an empty Description becomes "LastName, FirstName".
class TPersonDataEntryController : public TCustomDataEntryController {
    Q_OBJECT
public:
    using TCustomDataEntryController::TCustomDataEntryController;

protected:
    bool storeToSchemaEvent() override;
};

// A policy: the Description is rebuilt on every save from the carrier and the short name
// of its policy type, marked when the policy is not current.
class TPolicyDataEntryController : public TCustomDataEntryController {
    Q_OBJECT
public:
    using TCustomDataEntryController::TCustomDataEntryController;

protected:
    bool storeToSchemaEvent() override;
};

// The program-wide cache: one fully read copy of each table, read on first request and
// read again whenever a table-changed command (29) names the table. The copies belong to
// the cache; every caller shares a copy and its cursor, so a caller positions it right
// before reading.
class TCustomControllerManager : public TController {
    Q_OBJECT
public:
    static TCustomControllerManager& instance();

    // The data controller the copies are read through (nullptr: the program's own). It
    // empties the cache: set it before anyone holds a copy (start-up, tests).
    void useDataController(TDataController* controller);
    // The cached copy of a table. A copy whose last read failed is read again here.
    // Unknown: "getSingletonSchemaByName: What the heck is <name>???".
    TSchema* getSingletonSchemaByName(const QString& name);
    // Field 1 of the cached row with that Identifier; empty when there is none.
    QString getDescriptionById(const QString& tableName, int id);
    // Whether the table's copy was ever requested.
    bool holds(const QString& name) const;
    // Command 29 reads the named table's copy again (when there is one).
    void viewListener(TViewCommand command, int argument, int& result, QObject* sender, const QString& text) override;

private:
    TCustomControllerManager() = default;
    struct TSlot {
        std::unique_ptr<TSchema> schema;
        bool current = false;
    };
    void read(TSlot& slot, const TRecordWindowDefinition& definition);

    TDataController* m_controller = nullptr;
    std::map<QString, TSlot> m_slots;
};
