#pragma once
// The settings table PermanentValues (Identifier, Description, DefaultValue): one row per
// setting, every value a text, the key compared without regard to case. The program
// reads and writes the values (Description); DefaultValue is read when a value is unset
// and is never written by the program. A new database holds one row per key below, its
// value unset and its DefaultValue the setting's design state (for the preferences, what
// the preferences window shows when nothing is stored).
#include <QString>

#include <span>

#include "schemas/engine/TableDefinition.h"

// How a setting's text encodes its value.
enum TPermanentValueKind {
    pvBoolean,  // "YES" / "NO"
    pvInteger,  // "%d"; -1 is stored as NULL
    pvColour,  // the colour value as a signed "%d"; system colours are negative
    pvTreatment,  // "B" bold, then "I" italic; empty for a plain face
    pvTypeface,  // a typeface name, or the path of its font file
    pvText,  // as typed
    pvFolder,  // a folder ending in a separator
    pvChoice,  // one of a fixed set of texts
    pvDate,  // "mm/dd/yyyy"
    pvReal,  // "%4.2f"
};

struct TPermanentValueKey {
    const char* key;
    TPermanentValueKind kind;
    bool preference;  // one of the preferences window's keys
    const char* defaultValue;  // nullptr: none (NULL)
};

class TPermanentValuesTable {
public:
    TPermanentValuesTable() = delete;

    // Every key that the program reads or writes.
    static std::span<const TPermanentValueKey> keys();
    // The key's entry, compared without regard to case; nullptr when it is none.
    static const TPermanentValueKey* find(const QString& key);
    // The table, with one delivered row per key.
    static const TTableDefinition& tableDefinition();
};
