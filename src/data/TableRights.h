#pragma once
// Table rights of a user, as the connected database grants them.
#include <QList>
#include <QPair>
#include <QString>

class TDataController;

// Table rights, as getPermission answers them.
enum TTablePermission : int { tpSelect = 1, tpInsert = 2, tpDelete = 4, tpUpdate = 8, tpAll = 15 };

class TTableRights {
public:
    // Table rights: tpSelect | tpInsert | tpDelete | tpUpdate.
    static int getPermission(TDataController* controller, const QString& user, const QString& table);
    // The rights of the controller's (trusted) user.
    static int getTablePermission(TDataController* controller, const QString& table);
    // The rights that SQL Server's grant rows (action, protecttype) leave, in their order.
    static int permissionFromGrants(const QList<QPair<int, int>>& rows);
};
