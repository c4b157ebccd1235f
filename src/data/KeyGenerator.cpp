#include "data/KeyGenerator.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>

#include "data/DataController.h"
#include "data/Dialect.h"
#include "data/LiteQuery.h"

namespace {

// How long a row waits for a free key while other programs keep taking the ones it tried.
constexpr qint64 kCollisionWaitMilliseconds = 20000;
// The longest pause between two tries.
constexpr int kLongestPauseMilliseconds = 50;
// The first number of the PostgreSQL advisory locks that guard key allocation.
constexpr qint32 kKeyLockClass = 0x51554B59;

// The second number of a table's key lock: a hash of its name that every program computes
// alike (FNV-1a over the lower-case name).
qint32 keyLockOf(const QString& table)
{
    quint32 hash = 2166136261u;
    for (const char byte : table.toLower().toUtf8()) {
        hash ^= static_cast<quint8>(byte);
        hash *= 16777619u;
    }
    return static_cast<qint32>(hash);
}

// Whether a row holds the key.
bool keyIsTaken(TDataController* controller, const QString& table, const QString& keyColumn, int key)
{
    return TLiteQuery::singleLongDC(controller,
                                    QStringLiteral("SELECT COUNT(*) FROM ") + controller->QTable(table) +
                                        QStringLiteral(" WHERE ( ") + keyColumn + QStringLiteral(" = ") +
                                        controller->QInt(key) + QStringLiteral(" )")) > 0;
}

// MAX + 1 and the INSERT until a key is stored. Runs inside a transaction; on PostgreSQL the
// table's key lock is taken first, so that programs allocating keys of one table take turns
// and see each other's committed rows. Rows written without the lock (another tool) can
// still take the key first: then a fresh key is tried after a short random pause, for as
// long as the time limit allows.
bool insertInTransaction(TDataController* controller, const QString& table, const QString& keyColumn,
                         const std::function<QString(int)>& makeInsert, int* key)
{
    if (controller->getDialect() == sdPostgreSQL &&
        controller->actionQuery(QStringLiteral("SELECT pg_advisory_xact_lock( ") + controller->QInt(kKeyLockClass) +
                                QStringLiteral(", ") + controller->QInt(keyLockOf(controller->QTable(table))) +
                                QStringLiteral(" )")))
        return true;
    QElapsedTimer waited;
    waited.start();
    for (int attempt = 0; waited.elapsed() < kCollisionWaitMilliseconds; ++attempt) {
        const int next = TLiteQuery::autoNumberDC(controller, table, keyColumn);
        const TActionResult result = controller->actionQueryDetecting(makeInsert(next));
        if (result == TActionResult::Succeeded) {
            *key = next;
            return false;
        }
        if (result == TActionResult::Failed)
            return true;
        // Another unique index refused the row: a fresh key would not help.
        if (!keyIsTaken(controller, table, keyColumn, next))
            break;
        const int longest = std::min(kLongestPauseMilliseconds, 1 << std::min(attempt, 6));
        QThread::msleep(static_cast<unsigned long>(QRandomGenerator::global()->bounded(1, longest + 1)));
    }
    // Still colliding, or refused for another reason: one last attempt that reports its
    // error like any other.
    const int next = TLiteQuery::autoNumberDC(controller, table, keyColumn);
    if (controller->actionQuery(makeInsert(next)))
        return true;
    *key = next;
    return false;
}

}  // namespace

bool TKeyGenerator::insertWithNewKey(TDataController* controller, const QString& table, const QString& keyColumn,
                                     const std::function<QString(int)>& makeInsert, int* key)
{
    return failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(3018, "insertWithNewKey", [&] {
        // The highest key and the INSERT under the next one form one transaction (the
        // caller's, or one of its own), so that no other program takes the same key in
        // between: SQLite's transaction holds the write lock, PostgreSQL's the table's
        // key lock until it ends.
        const bool own = !controller->inTransaction();
        if (own && controller->getDialect() == sdPostgreSQL) {
            // One try straight away: mostly no other program is adding a row to the table,
            // and the lock would only cost time.
            const int next = TLiteQuery::autoNumberDC(controller, table, keyColumn);
            const TActionResult result = controller->actionQueryDetecting(makeInsert(next));
            if (result == TActionResult::Succeeded && key)
                *key = next;
            if (result != TActionResult::UniqueViolation)
                return result == TActionResult::Failed;
        }
        if (own)
            controller->beginTransaction();
        int stored = -1;
        bool failed = true;
        try {
            failed = insertInTransaction(controller, table, keyColumn, makeInsert, &stored);
        } catch (...) {
            if (own && controller->inTransaction())
                controller->rollbackTransaction();
            throw;
        }
        if (own) {
            if (failed)
                controller->rollbackTransaction();
            else if (!controller->commitTransaction())
                failed = true;
        }
        if (!failed && key)
            *key = stored;
        return failed;
    });
}
