#pragma once
// Table rights of a user, as the connected database grants them.
#include <QList>
#include <QPair>
#include <QString>

class TDataController;

// Table-right bits, as getPermission answers them.
enum TTableRight : int { trSelect = 1, trInsert = 2, trDelete = 4, trUpdate = 8, trAll = 15 };

class TTableRights {
public:
    // Table rights: trSelect | trInsert | trDelete | trUpdate.
    static int getPermission(TDataController* controller, const QString& user, const QString& table);
    // The rights of the controller's (trusted) user.
    static int getTablePermission(TDataController* controller, const QString& table);
    // The rights that SQL Server's grant rows (action, protecttype) leave, in their order.
    static int permissionFromGrants(const QList<QPair<int, int>>& rows);
};
