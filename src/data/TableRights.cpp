/*
 * Answers a user's table rights as a sum of bits, asking the database in the way its engine
 * allows. SQL Server's grant rows are fetched and folded here, PostgreSQL adds the bits up in one
 * SELECT, and other engines get all rights without a query. getTablePermission asks the same for
 * the controller's trusted user.
 */
#include "data/TableRights.h"

#include "data/DataController.h"
#include "data/LiteQuery.h"

int TTableRights::permissionFromGrants(const QList<QPair<int, int>>& rows)
{
    int bits = 0;
    // The last row for an action decides: (193, 205), (195, 205), (193, 206) gives 1, then 3, then
    // 2. Rows with other actions are skipped.
    for (const auto& [action, protectType] : rows) {
        int bit = 0;
        switch (action) {
        case 193: bit = trSelect; break;
        case 195: bit = trInsert; break;
        case 196: bit = trDelete; break;
        case 197: bit = trUpdate; break;
        default: continue;
        }
        if (protectType == 205)
            bits |= bit;
        else
            bits &= ~bit;
    }
    return bits;
}

int TTableRights::getPermission(TDataController* controller, const QString& user, const QString& table)
{
    return failure::guarded<EDataControllerError, EDataControllerAccessViolation>(3014, "getPermission", [&] {
        if (controller->getADODialect() == addSQLServer) {
            // Rows granted to the user count, and so do those granted to the user's gid.
            const QString sql = QStringLiteral(
                                    "SELECT p.action, p.protecttype FROM sysprotects p "
                                    "INNER JOIN sysobjects o ON o.id = p.id, sysusers u "
                                    "WHERE o.name = %1 AND u.name = %2 AND ( p.uid = u.uid OR p.uid = u.gid )")
                                    .arg(controller->Q(table), controller->Q(user));
            TLiteQuery query(controller, sql);
            QList<QPair<int, int>> rows;
            for (; !query.eof(); query.next())
                rows.append({query.asInteger(0), query.asInteger(1)});
            return permissionFromGrants(rows);
        }
        if (controller->getDialect() == sdPostgreSQL) {
            // current_user goes in unquoted, as an SQL expression; a given name goes in as a
            // literal.
            const QString role = user.isEmpty() ? QStringLiteral("current_user") : controller->Q(user);
            const QString name = controller->Q(table);
            auto right = [&](const char* privilege, int bit) {
                // One pass: a "%1" inside the names must stay as it is.
                return QStringLiteral("CASE WHEN has_table_privilege( %1, %2, '%3' ) THEN %4 ELSE 0 END")
                    .arg(role, name, QLatin1String(privilege), QString::number(bit));
            };
            // has_table_privilege raises an error for an unknown table or role, so the outer CASE
            // answers 0 for those first. With SELECT and UPDATE held, the sum is 1 + 8 = 9.
            const QString sql = QStringLiteral(
                                    "SELECT CASE WHEN to_regclass( %1 ) IS NULL OR NOT EXISTS "
                                    "( SELECT 1 FROM pg_roles WHERE rolname = %2 ) THEN 0 ELSE %3 + %4 + %5 + %6 END")
                                    .arg(name, role, right("SELECT", trSelect), right("INSERT", trInsert),
                                         right("DELETE", trDelete), right("UPDATE", trUpdate));
            return TLiteQuery::singleLongDC(controller, sql);
        }
        return static_cast<int>(trAll);
    });
}

int TTableRights::getTablePermission(TDataController* controller, const QString& table)
{
    return getPermission(controller, controller->getTrustedUsername(), table);
}
