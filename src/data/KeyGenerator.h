#pragma once
// New rows under fresh keys.
#include <QString>

#include <functional>

class TDataController;

class TKeyGenerator {
public:
    // Stores a new row under a fresh key (highest + 1): makeInsert builds the INSERT for
    // a key. Programs that add rows to one table at once take turns (the key and the
    // INSERT are one transaction: the caller's, or one of its own); when a row written
    // otherwise took the key first, a fresh key is taken and the INSERT tried again.
    // TRUE WHEN IT FAILED; *key receives the key that was stored (only on success).
    static bool insertWithNewKey(TDataController* controller, const QString& table, const QString& keyColumn,
                                 const std::function<QString(int key)>& makeInsert, int* key = nullptr);
};
