/*
 * Installs the lambdas through which the record controller and the main window's table windows
 * find a table's schema, controller and window by name; no schema or controller is made here
 * before one of them is called.
 */
#include "dataentry/records/RecordWindows.h"

#include "data/Schema.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "shell/TableWindows.h"

void installRecordWindows()
{
    TDataEntryController::setFactories(
        [](const QString& table, TDataController* controller) { return createSchemaByName(table, controller); },
        [](const QString& table, TDataController* controller) { return createControllerByName(table, controller); });
    TTableWindows& windows = TTableWindows::instance();
    // A table without a record window yields nullptr instead of the shared schema.
    windows.setSchemaSource([](const QString& table) -> TSchema* {
        if (!findRecordWindow(table))
            return nullptr;
        return TCustomControllerManager::instance().getSingletonSchemaByName(table);
    });
    windows.setFactory([](const QString& name) -> ITableWindow* {
        // An empty table name means that the window name belongs to no table.
        const QString table = tableOfWindowName(name);
        if (table.isEmpty())
            return nullptr;
        auto* controller = static_cast<TCustomDataEntryController*>(createControllerByName(table));
        return controller->tableWindow();
    });
}
