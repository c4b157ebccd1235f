/*
 * Builds a byte string that two calls can compare to tell whether a SQLite database may have
 * changed in between. After the controller's serial it appends the slot, handle and data version
 * of each pooled connection that has an open SQLite handle. The version comes from a file control
 * call on the handle, not from a query.
 */
#include "data/DataVersion.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include "data/Connection.h"
#include "data/DataController.h"

namespace {

template <typename T>
void put(QByteArray& to, const T& value)
{
    to.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

namespace dataVersion {

std::optional<QByteArray> mark(const TDataController* dc)
{
    if (!dc || dc->inTransaction())
        return std::nullopt;
    QByteArray result;
    result.reserve(256);
    put(result, dc->serial());
    bool any = false;
    for (int slot = 0; slot < TDataController::kPoolSize; ++slot) {
        const TConnection* connection = dc->connection(slot);
        if (!connection || connection->driverName().isEmpty())
            continue;
        // One pooled connection of another engine voids the whole mark, because a partial mark
        // could stay equal while that engine's data changed.
        if (connection->driverName() != QLatin1String("QSQLITE"))
            return std::nullopt;
        const QSqlDatabase db = connection->database();
        const QVariant handle = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            continue;
        sqlite3* sqlite = *static_cast<sqlite3* const*>(handle.constData());
        if (!sqlite)
            continue;
        // Changes with every write of this connection, and with every change by another
        // connection that this one has seen begin a transaction since.
        unsigned int version = 0;
        if (sqlite3_file_control(sqlite, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
            return std::nullopt;
        put(result, slot);
        // The handle's address tells a connection reopened under another handle from the earlier
        // one, even when both report the same version.
        put(result, sqlite);
        put(result, version);
        any = true;
    }
    if (!any)
        return std::nullopt;
    return result;
}

}  // namespace dataVersion
