#include "data/RecordLockManager.h"

#include "data/DataController.h"
#include "data/KeyGenerator.h"
#include "data/LiteQuery.h"

namespace {

// Rounds of lockRecord when its row collides only on the key (another program took the
// same one at the same moment) or a stale lock was just removed.
constexpr int kLockAttempts = 10;

}  // namespace

TRecordLockManager::TRecordLockManager(TDataController* controller)
    : m_controller(controller ? controller : TDataController::instance())
{
}

TRecordLockManager& TRecordLockManager::instance()
{
    static TRecordLockManager manager;
    return manager;
}

TLockMode TRecordLockManager::modeOf(const QString& dataSharingMode)
{
    const QString value = dataSharingMode.trimmed();
    if (value == QLatin1String("2"))
        return lmSingleUserChecked;
    if (value == QLatin1String("3"))
        return lmSingleUserUnchecked;
    return lmMultiUser;
}

void TRecordLockManager::login(const QString& user, const QString& computer)
{
    const bool registered = failure::guarded<ERecordLockManagerError>(6300, "login", [&] {
        if (m_mode == lmSingleUserUnchecked) {
            m_userID = 0;
            return true;
        }
        TDataController* dc = m_controller;
        const QString u = dc->Q(user);
        const QString c = dc->Q(computer);
        const QString who = QStringLiteral("( ( Username = ") + u + QStringLiteral(" ) AND ( Computername = ") + c +
            QStringLiteral(" ) )");
        if (TLiteQuery::singleLongDC(dc, QStringLiteral("SELECT Identifier FROM RLMUsers WHERE ") + who) > 0) {
            dc->actionQuery(
                QStringLiteral("DELETE FROM RLMRecords WHERE RLMUserID IN ( SELECT Identifier FROM RLMUsers WHERE ") +
                who + QStringLiteral(" )"));
            dc->actionQuery(QStringLiteral("DELETE FROM RLMUsers WHERE ") + who);
        }
        int key = -1;
        const bool failed = TKeyGenerator::insertWithNewKey(
            dc, QStringLiteral("RLMUsers"), QStringLiteral("Identifier"),
            [&](int next) {
                return QStringLiteral("INSERT INTO RLMUsers ( Identifier, Username, Computername ) VALUES ( ") +
                    dc->QInt(next) + QStringLiteral(", ") + u + QStringLiteral(", ") + c + QStringLiteral(" )");
            },
            &key);
        m_userID = failed ? -1 : key;
        return !failed;
    });
    if (!registered)
        throw ERecordLockManagerError(QStringLiteral("login - ") + user + QStringLiteral(" could not be registered"),
                                      6300);
}

void TRecordLockManager::logout()
{
    failure::guarded<ERecordLockManagerError>(6301, "logout", [&] {
        if (m_mode == lmSingleUserUnchecked)
            return;
        const QString id = m_controller->QInt(m_userID);
        m_controller->actionQuery(QStringLiteral("DELETE FROM RLMRecords WHERE RLMUserID = ") + id);
        m_controller->actionQuery(QStringLiteral("DELETE FROM RLMUsers WHERE Identifier = ") + id);
        m_userID = -1;
    });
}

bool TRecordLockManager::lockRecord(const QString& table, int record)
{
    if (m_mode != lmSingleUserUnchecked && m_userID <= 0)
        throw ERecordLockManagerError(QStringLiteral("lockRecord - nobody is logged in"), 6302);
    return failure::guarded<ERecordLockManagerError>(6302, "lockRecord", [&] {
        if (m_mode == lmSingleUserUnchecked)
            return true;
        TDataController* dc = m_controller;
        const QString t = dc->Q(table);
        const QString n = dc->QInt(record);
        const QString theRecord =
            QStringLiteral("( Tablename = ") + t + QStringLiteral(" ) AND ( Recnum = ") + n + QStringLiteral(" )");
        // The INSERT is the test: the database keeps one row per record, so of two
        // programs that lock one record at the same moment exactly one writes its row.
        // The row takes the next key in the same statement (no separate query for the
        // highest key); two programs that take one key at once collide on it and the
        // loser tries again.
        const QString insert =
            QStringLiteral(
                "INSERT INTO RLMRecords ( Identifier, RLMUserID, Tablename, Recnum ) SELECT COALESCE( MAX( "
                "Identifier ), 0 ) + 1, ") +
            dc->QInt(m_userID) + QStringLiteral(", ") + t + QStringLiteral(", ") + n +
            QStringLiteral(" FROM RLMRecords");
        for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
            const TActionResult result = dc->actionQueryDetecting(insert);
            if (result == TActionResult::Succeeded)
                return true;
            if (result == TActionResult::Failed)
                break;
            // A unique key stopped the row: the record is held, or only the key collided.
            bool held = false;
            int holder = 0;
            {
                TLiteQuery lock(dc, QStringLiteral("SELECT RLMUserID FROM RLMRecords WHERE ") + theRecord);
                if (!lock.isOpen())
                    break;
                held = !lock.eof();
                if (held)
                    holder = lock.asInteger(0);
            }
            if (!held)
                continue;
            {
                TLiteQuery user(dc,
                                QStringLiteral("SELECT Username FROM RLMUsers WHERE Identifier = ") + dc->QInt(holder));
                if (!user.isOpen())
                    break;
                if (!user.eof()) {
                    m_holderID = holder;
                    m_holderName = user.asString(0);
                    return false;
                }
            }
            // The holder is registered no more: the lock is stale and is taken over.
            const QString ofHolder = holder == -1
                ? QStringLiteral("( RLMUserID IS NULL )")
                : QStringLiteral("( RLMUserID = ") + dc->QInt(holder) + QStringLiteral(" )");
            if (dc->actionQuery(QStringLiteral("DELETE FROM RLMRecords WHERE ( ") + theRecord +
                                QStringLiteral(" AND ") + ofHolder + QStringLiteral(" )")))
                break;
        }
        m_holderID = 0;
        m_holderName.clear();
        return false;
    });
}

void TRecordLockManager::unlockRecord(const QString& table, int record)
{
    failure::guarded<ERecordLockManagerError>(6303, "unlockRecord", [&] {
        if (m_mode == lmSingleUserUnchecked)
            return;
        TDataController* dc = m_controller;
        dc->actionQuery(QStringLiteral("DELETE FROM RLMRecords WHERE ( ( Tablename = ") + dc->Q(table) +
                        QStringLiteral(" ) AND ( Recnum = ") + dc->QInt(record) +
                        QStringLiteral(" ) AND ( RLMUserID = ") + dc->QInt(m_userID) + QStringLiteral(" ) )"));
    });
}

bool TRecordLockManager::moveLock(const QString& table, int from, int to)
{
    if (m_mode != lmSingleUserUnchecked && m_userID <= 0)
        throw ERecordLockManagerError(QStringLiteral("moveLock - nobody is logged in"), 6302);
    const bool moved = failure::guarded<ERecordLockManagerError>(6302, "moveLock", [&] {
        if (m_mode == lmSingleUserUnchecked)
            return true;
        if (from <= 0 || from == to)
            return false;
        // The row keeps its key; the database's one row per record refuses the move when
        // the new record is held (by anybody, a stale holder included).
        TDataController* dc = m_controller;
        const TActionResult result = dc->actionQueryDetecting(
            QStringLiteral("UPDATE RLMRecords SET Recnum = ") + dc->QInt(to) +
            QStringLiteral(" WHERE ( ( Tablename = ") + dc->Q(table) + QStringLiteral(" ) AND ( Recnum = ") +
            dc->QInt(from) + QStringLiteral(" ) AND ( RLMUserID = ") + dc->QInt(m_userID) + QStringLiteral(" ) )"));
        return result == TActionResult::Succeeded && dc->getRowsAffected() == 1;
    });
    if (moved)
        return true;
    // Refused, or nothing of this program's to move: the lock is taken as always (naming
    // the holder, taking over a stale lock), and the old one let go once it is.
    if (!lockRecord(table, to))
        return false;
    if (from > 0 && from != to)
        unlockRecord(table, from);
    return true;
}
