/*
 * Describes the two lock tables as plain definitions that no schema class stands behind, so class
 * name, error raiser and factory stay null. A lock row points to its user row through RLMUserID,
 * and the unique key on table name and record number lets the database itself refuse a second
 * lock.
 */
#include "schemas/storage/RecordLockTables.h"

namespace {

constexpr TColumnDefinition kUserColumns[] = {
    {"Identifier", ftInteger, 10, "@@", "", true, ""},
    {"Username", ftText, 255, "@@", "", false, ""},
    {"Computername", ftText, 255, "@@", "", false, ""},
};

constexpr TColumnDefinition kRecordColumns[] = {
    {"Identifier", ftInteger, 10, "@@", "", true, ""},
    {"RLMUserID", ftInteger, 10, "@@", "RLMUsers", false, ""},
    {"Tablename", ftText, 255, "@@", "", false, ""},
    {"Recnum", ftInteger, 10, "@@", "", false, ""},
};

// A record is locked once: the second lock of the same record fails on this key.
constexpr const char* kRecordKey[] = {"Tablename", "Recnum"};
// Not unique, since one user may hold many locks; the index finds them by user.
constexpr const char* kRecordIndexes[] = {"RLMUserID"};

}  // namespace

const TTableDefinition& TRecordLockTables::users()
{
    static const TTableDefinition definition{
        .tableName = "RLMUsers",
        .className = nullptr,
        .errorBase = 0,
        .columns = kUserColumns,
        .errors = nullptr,
        .create = nullptr,
        .indexedColumns = {},
        .deliveredRows = {},
    };
    return definition;
}

const TTableDefinition& TRecordLockTables::records()
{
    static const TTableDefinition definition{
        .tableName = "RLMRecords",
        .className = nullptr,
        .errorBase = 0,
        .columns = kRecordColumns,
        .errors = nullptr,
        .create = nullptr,
        .indexedColumns = kRecordIndexes,
        .deliveredRows = {},
        .uniqueKey = kRecordKey,
    };
    return definition;
}
