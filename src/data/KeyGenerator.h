#pragma once
// New rows under fresh keys.
#include <QString>

#include <functional>

class TDataController;

class TKeyGenerator {
public:
    // Stores a new row under a fresh key (highest + 1): makeInsert builds the INSERT for
    // a key; on a unique-key violation a fresh key is taken and the INSERT tried again.
    // TRUE WHEN IT FAILED; *key receives the key that was stored.
    static bool insertWithNewKey(TDataController* controller, const QString& table, const QString& keyColumn,
                                 const std::function<QString(int key)>& makeInsert, int* key = nullptr);
};
