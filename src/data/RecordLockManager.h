#pragma once
// Multi-user record locks, kept in two tables of the shared database: RLMUsers holds who
// is logged in (one row per running program), RLMRecords which records are open for
// editing and by whom. A record held by anybody, this program's other windows included,
// cannot be locked again until its holder lets it go. The tables come with the creation
// scripts; RLMRecords holds one row per (Tablename, Recnum), which is what keeps two
// programs from locking one record.
#include <QString>

#include "foundation/VantrellException.h"

class TDataController;

QUILLORY_UNIT_ERROR(ERecordLockManagerError, "TRecordLockManager::");

// The record-lock modes; the setting DataSharingMode holds them as "1", "2" and "3".
enum TLockMode : int {
    lmMultiUser = 0,  // locks kept in the tables
    lmSingleUserChecked = 1,  // locks kept in the tables, as multi-user
    lmSingleUserUnchecked = 2,  // no lock statements at all; every lock is granted
};

class TRecordLockManager {
public:
    // nullptr: the program's controller. Multi-user mode, nobody logged in.
    explicit TRecordLockManager(TDataController* controller = nullptr);
    TRecordLockManager(const TRecordLockManager&) = delete;
    TRecordLockManager& operator=(const TRecordLockManager&) = delete;

    // The program's manager, created on first use.
    static TRecordLockManager& instance();

    // The mode of a DataSharingMode value: "1" multi-user, "2" single-user checked,
    // "3" single-user unchecked; any other value is multi-user.
    static TLockMode modeOf(const QString& dataSharingMode);
    TLockMode mode() const { return m_mode; }
    void setMode(TLockMode mode) { m_mode = mode; }

    // Registers this program. Earlier registrations of the same user on the same computer
    // (a program that ended without logging out) go, with all their locks.
    void login(const QString& user, const QString& computer);
    // Removes this program's locks and registration.
    void logout();
    // True when the lock was taken: its row was written. False when somebody holds the
    // record; holderID and holderName then name the holder. A lock whose holder is
    // registered no more is stale and is taken over.
    bool lockRecord(const QString& table, int record);
    // Removes this program's lock of the record; another holder's lock stays.
    void unlockRecord(const QString& table, int record);
    // Takes record `to` and lets go of this program's lock of record `from` of the same
    // table, as lockRecord(to) followed by unlockRecord(from) on success, but as a rule
    // in one statement: this program's lock row moves to the new record, which the
    // database refuses when somebody holds that record. False as lockRecord: `to` is
    // held by somebody (holderID and holderName name the holder) and `from` stays held.
    bool moveLock(const QString& table, int from, int to);

    // The holder found by the last refused lockRecord (0 and empty when the lock row
    // could not be written for another reason).
    int holderID() const { return m_holderID; }
    QString holderName() const { return m_holderName; }
    // This program's RLMUsers Identifier: -1 before login and after logout, 0 after
    // login in single-user unchecked mode.
    int userID() const { return m_userID; }

private:
    TLockMode m_mode = lmMultiUser;
    int m_holderID = 0;
    QString m_holderName;
    int m_userID = -1;
    TDataController* m_controller;
};
