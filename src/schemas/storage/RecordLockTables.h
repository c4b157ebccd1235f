#pragma once
// The tables of the multi-user record locks: RLMUsers (one row per running program) and
// RLMRecords (one row per locked record, unique per table and record number). The record
// lock manager reads and writes them with statements of its own.
#include "schemas/engine/TableDefinition.h"

class TRecordLockTables {
public:
    TRecordLockTables() = delete;

    static const TTableDefinition& users();
    static const TTableDefinition& records();
};
