#pragma once
// The two maintenance commands of the Edit menu: Reset Database empties the household's
// data and clears every setting in one transaction, Reset Registry Entries removes the
// program's settings and the passwords kept for its logins. Both ask through the warning
// dialog and a last confirmation first.
#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/VantrellException.h"

class QWidget;
class ISecretStore;
class TDataController;
class TRecordLockManager;

QUILLORY_UNIT_ERROR(EMaintenanceError, "TMaintenance::");

class TMaintenance {
public:
    // nullptr: the program's data controller and record-lock manager.
    explicit TMaintenance(TDataController* controller = nullptr, TRecordLockManager* locks = nullptr);

    // Runs the command. True when the database was reset (and the broadcasts, the
    // welcome-center refresh and the closing message followed); false when the user
    // stopped, the reset was refused, or it failed and was rolled back.
    bool resetDatabase(QWidget* owner, const std::function<void()>& refreshWelcomeCenter);
    // Runs the command. True when the settings were removed.
    bool resetRegistryEntries(QWidget* owner, ISecretStore& secrets);

    // The statements of the reset, in order, with the dialect's false literal.
    static QStringList resetStatements(const QString& falseLiteral);
    // The tables announced as changed after the reset, in order.
    static QStringList changedTables();
    // The other programs registered in RLMUsers, as "user on computer"; nothing read is
    // answered as false.
    bool otherPrograms(QStringList& programs) const;

private:
    // True (after telling the user) when other programs are registered or the
    // registrations could not be read.
    bool refusedForOthers() const;
    static void showRefusal(const QStringList& programs);

    TDataController* m_controller;
    TRecordLockManager* m_locks;
};
