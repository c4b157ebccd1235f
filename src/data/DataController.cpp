/*
 * Lends pooled connections to SQL statements and holds on to one of them while a transaction runs.
 * open derives the driver kind from the provider text and opens one slot; statements then get
 * their connection from getAvailableConnection, which opens further slots when no open one is
 * free. A transaction stores its connection in m_pinned, and getAvailableConnection returns that
 * one until the outermost level ends. Worker threads report their end through the event loop, so
 * close and the destructor pump events until m_threads is empty before they touch the pool.
 */
#include "data/DataController.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include "data/ActionQuery.h"
#include "data/DatabaseErrors.h"
#include "data/Providers.h"
#include "data/StatementRunner.h"
#include "foundation/EventPump.h"
#include "foundation/HiresTimer.h"
#include "foundation/MessageDlg.h"
#include "foundation/MousePointer.h"
#include "foundation/System.h"
#include "foundation/TextFile.h"
#include "platform/Clock.h"
#include "platform/OdbcDrivers.h"

using providers::kPostgreSQLProvider;
using providers::kSQLiteProvider;

namespace {

// Incremented before use, so the first controller gets serial 1 and a later one does not reuse the
// number of a destroyed one.
int g_nextSerial = 0;

// The names for busy and error end in a colon and a blank because statusReport puts the
// connection's last SQL right behind them. A status not listed here gives an empty text.
const char* statusName(TConnectionStatus status)
{
    switch (status) {
    case csClosed: return "Closed";
    case csReady: return "Ready";
    case csBusy: return "Busy: ";
    case csError: return "Error: ";
    default: return "";
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TDataController

TDataController::TDataController(QObject* owner) : QObject(owner), m_serial(++g_nextSerial)
{
    // reset fills every slot of the pool. getAvailableConnection and statusReport use the slots
    // without a null check, so they depend on this.
    failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(3012, "reset", [&] { reset(); });
}

TDataController::~TDataController()
{
    // Running workers still use pool connections and report to this object, so they are waited for
    // before anything is closed. An exception that left a destructor would end the program, hence
    // the catch-all.
    try {
        waitForActionThreads();
        close();
    } catch (...) {
        // A destructor reports nothing.
    }
    m_password.clear();
    if (!m_dirtyClose)
        for (auto& connection : m_connections)
            connection.reset();
}

TDataController* TDataController::instance()
{
    // The application object owns the controller. QPointer turns null when that owner deletes it,
    // so a later call builds a new controller instead of returning a dangling pointer.
    static QPointer<TDataController> controller;
    if (!controller)
        controller = new TDataController(QCoreApplication::instance());
    return controller;
}

void TDataController::reset()
{
    failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(3012, "reset", [&] {
        // The old connections go first and ten new ones are built last, when the settings have
        // their starting values again. m_pinned points into the pool, so it must be cleared along
        // with it. Rollback actions still registered are dropped here without being run.
        for (auto& connection : m_connections)
            connection.reset();
        m_adoDialect = addNIL;
        m_dialectOverride = 0;
        m_driverKind = dkNone;
        m_providerName.clear();
        m_dirtyClose = false;
        m_allTimestamp = false;
        m_waitMilliseconds = 16;
        m_ignoreErrors = false;
        m_waitLoops = 500;
        m_maxConnection = 9;
        m_multiSession = false;
        m_multiThread = false;
        m_traceFilename.clear();
        m_datasource.clear();
        m_timeoutAction = taNothing;
        m_timeoutMinutes = 0;
        m_odbcDriver.clear();
        m_provider.clear();
        m_host.clear();
        m_username.clear();
        m_password.clear();
        m_trustedConnection = false;
        m_schemaName.clear();
        m_statusValue = csClosed;
        m_rowsAffected = 0;
        m_pinned = nullptr;
        m_transactionDepth = 0;
        m_transactionDoomed = false;
        m_transactionOpen = false;
        m_rollbackActions.clear();
        for (int i = 0; i < kPoolSize; ++i)
            m_connections[static_cast<size_t>(i)] = std::make_unique<TConnection>(this, i, QString::number(i), false);
    });
}

void TDataController::applyProvider()
{
    // An unknown name raises before the assignment, so the earlier driver kind and provider name
    // survive a failure.
    m_driverKind = databaseDriverName(m_provider);
    if (m_driverKind == dkOLE || m_driverKind == dkODBCDriver)
        m_providerName = m_provider.mid(m_provider.indexOf(QLatin1Char(':')) + 1).trimmed();
    else
        m_providerName.clear();
    // A classic driver has no ADO dialect, so one left from an earlier provider is taken back. For
    // the two ADO kinds the dialect stays as it is until setADODialect is called.
    if (m_driverKind != dkOLE && m_driverKind != dkODBCDriver)
        setADODialect(addNIL);
}

bool TDataController::open(bool quiet)
{
    // Cleared before the attempt, so that a reason found afterwards belongs to this open.
    m_openFailure.clear();
    return failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(3031, "open", [&] {
        applyProvider();
        // One connection is enough to prove the login. It is not reserved, so the first statement
        // can use it at once, and the other slots open on demand. When this fails, the
        // controller's status stays what it was.
        if (getAvailableConnection(false, quiet)) {
            setStatus(csReady);
            return true;
        }
        return false;
    });
}

void TDataController::close()
{
    failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(3025, "close", [&] {
        // Workers come first: they need their connections until the statement ends, and
        // threadFinished would set a connection closed here back to csReady.
        waitForActionThreads();
        if (m_pinned) {
            // The open transaction is undone while its connection still works, and all levels are
            // dropped together. A caller that still holds a level must not commit it afterwards,
            // since commitTransaction raises at depth 0.
            rollbackTransactionNow();
            m_transactionDepth = 0;
            m_transactionDoomed = false;
            m_pinned = nullptr;
        }
        // Only these login values go. Settings such as the schema name, the trusted login and the
        // trace file stay until reset.
        m_datasource.clear();
        m_provider.clear();
        m_host.clear();
        m_username.clear();
        m_password.clear();
        setStatus(csClosed);
        if (!m_dirtyClose)
            for (auto& connection : m_connections)
                if (connection)
                    connection->close();
    });
}

TConnection* TDataController::getAvailableConnection(bool reserve, bool quiet)
{
    return failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(
        3029, "getAvailableConnection", [&]() -> TConnection* {
            if (m_statusValue == csFatal)
                throw EDataControllerError(
                    QStringLiteral("getAvailableConnection - controller is in \"Fatal\" state. Now terminating."),
                    3027);
            // Inside a transaction the pinned connection is returned whatever its status is, and
            // the reserve argument has no effect. Otherwise statements of one transaction could
            // land on different connections.
            if (m_pinned)
                return m_pinned;
            // With the starting values this makes 501 rounds with a wait of 16 milliseconds after
            // each, so about 8 seconds pass before the timeout is raised.
            for (int round = 0; round <= m_waitLoops; ++round) {
                // m_maxConnection is the highest slot number, not a count: 9 means the ten slots 0
                // to 9. Open connections are looked for first, so a new login happens only when
                // none of them is ready.
                for (int slot = 0; slot <= m_maxConnection; ++slot) {
                    TConnection* c = m_connections[static_cast<size_t>(slot)].get();
                    if (!c->isForLogging() && c->getStatus() == csReady) {
                        if (reserve)
                            c->setStatus(csBusy);
                        // Without a reservation the connection stays csReady, so the next call may
                        // return the same one.
                        return c;
                    }
                }
                for (int slot = 0; slot <= m_maxConnection; ++slot) {
                    TConnection* c = m_connections[static_cast<size_t>(slot)].get();
                    if (!c->isForLogging() && c->getStatus() == csClosed) {
                        // A failed open ends the search at once; the remaining closed slots would
                        // use the same login values.
                        if (!c->open(quiet))
                            return nullptr;
                        if (reserve)
                            c->setStatus(csBusy);
                        return c;
                    }
                }
                waitForConnection();
            }
            throw EDataControllerError(
                QStringLiteral("getAvailableConnection - Timeout waiting for available database connections.\r\r") +
                    statusReport(),
                3028);
        });
}

void TDataController::waitForConnection()
{
    // Timers and posted events run meanwhile; a click or key press waits until the
    // statement that waits here has run.
    THiresTimer& wait = THiresTimer::instance();
    // The delay is set on each call because the timer is a shared instance and other code may have
    // changed it.
    wait.setDelay(m_waitMilliseconds);
    wait.sleepUntil();
}

void TDataController::releaseConnection(TConnection* connection)
{
    // A pinned connection is left alone, so code that ends a transaction must clear m_pinned
    // before it calls this.
    if (!connection || connection == m_pinned)
        return;
    // A connection that was closed meanwhile keeps csClosed, and getAvailableConnection opens it
    // again when it is needed.
    if (connection->getStatus() == csBusy || connection->getStatus() == csError)
        connection->setStatus(csReady);
}

QString TDataController::statusReport() const
{
    QString report;
    // Covers the whole pool, also slots above m_maxConnection. Two lines may read "Con 0 - Busy:
    // DELETE FROM T" and "Con 1 - Closed".
    for (int slot = 0; slot < kPoolSize; ++slot) {
        const TConnection* c = m_connections[static_cast<size_t>(slot)].get();
        report += QStringLiteral("Con %1 - ").arg(slot) + QLatin1String(statusName(c->getStatus()));
        if (c->getStatus() == csBusy || c->getStatus() == csError)
            report += c->getLastSQL();
        report += QLatin1Char('\r');
    }
    return report;
}

void TDataController::connectionStatusChanging(TConnection* connection, TConnectionStatus status)
{
    emit OnStatusChange(this, connection, status);
}

void TDataController::connectionSQLActive(const QString& statement, TConnection* connection, bool active)
{
    emit OnSQLActive(statement, connection, active);
}

void TDataController::trace(const QString& statement)
{
    // The file is opened and closed for each statement, so it is not held open between two
    // statements.
    TTextFile file;
    file.appendTo(m_traceFilename);
    file.putLn(TClock::now().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("   ") + statement);
    file.close();
}

void TDataController::announce(const QString& statement, TConnection* connection)
{
    emit OnTrace(statement, connection);
    if (!m_traceFilename.isEmpty())
        trace(statement);
}

bool TDataController::actionQuery(const QString& statement)
{
    return failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(3024, "actionQuery", [&] {
        // After a rollback the pinned connection has no open transaction any more. A statement run
        // now would take effect on its own, so it is answered as failed without reaching the
        // database.
        if (m_pinned && m_transactionDoomed)
            return true;
        // In this mode false means only that the statement was started. Success and row count
        // arrive with OnActionThreadFinished, and m_rowsAffected keeps its old value. Inside a
        // transaction statements run one after the other on the pinned connection instead.
        if (m_multiThread && !m_pinned) {
            // Reserved, because the worker uses the connection after this method has returned and
            // no other statement may pick it meanwhile.
            TConnection* c = getAvailableConnection(true, false);
            if (!c)
                return true;
            startActionThread(c, statement);
            return false;
        }
        TConnection* c = getAvailableConnection(false, false);
        if (!c)
            throw EDataControllerError(QStringLiteral("actionQuery - no database connection"), 3024);
        const bool failed = c->executeAction(statement);
        m_rowsAffected = c->rowsAffected();
        return failed;
    });
}

TActionResult TDataController::actionQueryDetecting(const QString& statement)
{
    return failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(
        3022, "actionQueryDetecting", [&] {
            // A doomed transaction answers as in actionQuery. There is no worker branch in this
            // method, since the caller needs the result itself and not just the news that the
            // statement was started.
            if (m_pinned && m_transactionDoomed)
                return TActionResult::Failed;
            TConnection* c = getAvailableConnection(false, false);
            if (!c)
                throw EDataControllerError(QStringLiteral("actionQueryDetecting - no database connection"), 3022);
            const TActionResult result = c->executeActionDetecting(statement);
            m_rowsAffected = c->rowsAffected();
            return result;
        });
}

void TDataController::beginTransaction()
{
    failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(3015, "beginTransaction", [&] {
        // Only the outermost level talks to the database; an inner one just raises the depth.
        if (m_transactionDepth == 0) {
            TConnection* c = getAvailableConnection(true, false);
            if (!c)
                throw EDataControllerError(QStringLiteral("beginTransaction - no database connection"), 3015);
            QSqlDatabase db = c->database();
            // An ODBC driver begins a transaction without a word to the server, so a
            // connection that the server dropped is looked at first.
            if (db.driverName() == QLatin1String("QODBC"))
                c->reopenIfLost();
            QSqlError error;
            // A busy database is tried again by retryWhileBusy. The attempt on a reopened
            // connection below is made once.
            bool begun = TStatementRunner::retryWhileBusy(
                [&](QSqlError* failed) { return TStatementRunner::beginWriteTransaction(db, failed); }, &error);
            // A connection that the server dropped begins on a fresh one.
            if (!begun && c->reopenIfLost())
                begun = TStatementRunner::beginWriteTransaction(db, &error);
            if (!begun) {
                // The connection goes back and the depth is still 0, so after a failed begin the
                // caller has nothing to roll back.
                releaseConnection(c);
                throw EDataControllerError(QStringLiteral("beginTransaction - ") + error.text(), 3015);
            }
            m_pinned = c;
            m_transactionOpen = true;
            m_transactionDoomed = false;
        }
        // Counted last, when nothing can fail any more, so the depth holds only levels that really
        // began.
        ++m_transactionDepth;
    });
}

bool TDataController::storeInTransaction(const std::function<bool()>& writes)
{
    // Stands outside the try block: when the begin itself raises, there is no level of this call
    // to roll back.
    beginTransaction();
    bool stored = false;
    try {
        stored = writes();
    } catch (...) {
        rollbackTransaction();
        throw;
    }
    if (!stored) {
        rollbackTransaction();
        return false;
    }
    // commitTransaction gives up this level even when it raises, so no rollback follows here.
    // Inside an outer transaction true means only that nothing has doomed the work so far; the
    // outermost commit decides.
    return commitTransaction();
}

bool TDataController::commitTransaction()
{
    return failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(3016, "commitTransaction", [&] {
        if (m_transactionDepth == 0)
            throw EDataControllerError(QStringLiteral("commitTransaction - no transaction is open"), 3016);
        // With depth 2 the inner commit lowers it to 1 and sends nothing to the database. The
        // answer is false when some level has already rolled back.
        if (--m_transactionDepth > 0)
            return !m_transactionDoomed;
        TConnection* c = m_pinned;
        bool committed = false;
        QString problem;
        if (m_transactionDoomed) {
            // The database was rolled back when the transaction was doomed and m_transactionOpen
            // is false since then, so this call only runs actions registered after that.
            rollbackTransactionNow();
        } else {
            QSqlDatabase db = c->database();
            QSqlError error;
            committed = TStatementRunner::endWriteTransaction(db, true, &error);
            if (committed) {
                m_rollbackActions.clear();
            } else {
                // The reason for the failed commit is kept, then the database and the records in
                // memory are both put back. The error is raised further down, when the state is in
                // order.
                problem = error.text();
                TStatementRunner::endWriteTransaction(db, false, nullptr);
                runRollbackActions();
            }
            m_transactionOpen = false;
        }
        // Cleared before releaseConnection, which ignores a pinned connection and would leave this
        // one busy for good.
        m_pinned = nullptr;
        m_transactionDoomed = false;
        releaseConnection(c);
        // Raised last, so that the caller finds an unpinned controller that can begin a new
        // transaction.
        if (!problem.isNull())
            throw EDataControllerError(QStringLiteral("commitTransaction - ") + problem, 3016);
        return committed;
    });
}

void TDataController::rollbackTransaction()
{
    failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(3017, "rollbackTransaction", [&] {
        if (m_transactionDepth == 0)
            throw EDataControllerError(QStringLiteral("rollbackTransaction - no transaction is open"), 3017);
        // The database is rolled back at once, at whatever depth. With depth 2 an inner rollback
        // leaves depth 1, still pinned and doomed, and the outer commit then answers false.
        rollbackTransactionNow();
        if (--m_transactionDepth == 0) {
            TConnection* c = m_pinned;
            m_pinned = nullptr;
            m_transactionDoomed = false;
            releaseConnection(c);
        }
    });
}

// Undoes the work but leaves depth and pin to the callers. m_transactionOpen lets the database
// roll back just once, however many levels ask for it, while actions registered since the last
// call still run.
void TDataController::rollbackTransactionNow()
{
    if (m_pinned && m_transactionOpen) {
        QSqlDatabase db = m_pinned->database();
        TStatementRunner::endWriteTransaction(db, false, nullptr);
    }
    m_transactionOpen = false;
    if (m_pinned)
        m_transactionDoomed = true;
    runRollbackActions();
}

void TDataController::onRollback(std::function<void()> action)
{
    // A doomed transaction still accepts actions; they run when the next level ends.
    if (m_pinned && action)
        m_rollbackActions.push_back(std::move(action));
}

void TDataController::runRollbackActions()
{
    std::vector<std::function<void()>> actions;
    // The list is emptied before the first action runs, so an action that registers another one
    // does not disturb this loop.
    actions.swap(m_rollbackActions);
    // Newest first, so the oldest value wins: for a field changed from 1 to 2 to 3, the actions
    // put back 2 and then 1.
    for (auto action = actions.rbegin(); action != actions.rend(); ++action) {
        try {
            (*action)();
        } catch (...) {
            // Putting one record back never keeps the others from it.
        }
    }
}

QString TDataController::formatDouble(int width, int decimals, double value) const
{
    return failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(
        3020, "formatDouble", [&] { return sqlLiteral::formatDouble(width, decimals, value); });
}

QString TDataController::QTable(const QString& table) const
{
    return sqlLiteral::table(m_schemaName, table);
}

QString TDataController::QInStr(const QString& search, const QString& column) const
{
    return sqlLiteral::inStr(getDialect(), search, column);
}

QString TDataController::Q(const QString& text) const
{
    return failure::guardedShort<EDataControllerError>(3036, "Q", [&] { return sqlLiteral::text(getDialect(), text); });
}

QString TDataController::QInt(int value) const
{
    return sqlLiteral::integer(value);
}

QString TDataController::QDate(TDateTime value) const
{
    // m_allTimestamp is handed on so that the literal builder can take the setting into account
    // for plain dates.
    return failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(
        3037, "QDate", [&] { return sqlLiteral::date(getDialect(), value, m_allTimestamp); });
}

QString TDataController::QTimestamp(TDateTime value) const
{
    return failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(
        3038, "QTimestamp", [&] { return sqlLiteral::timestamp(getDialect(), value); });
}

QString TDataController::QDbl(double value) const
{
    return failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(3041, "QDbl", [&] {
        bool invalid = false;
        const QString literal = sqlLiteral::real(value, &invalid);
        // The user is told about a value that could not be processed, but the caller still gets
        // the literal that was built.
        if (invalid)
            TfrmMessageDlg::showMessage(QStringLiteral("QDbl: error processing value"), mkError, mbOK, 3);
        return literal;
    });
}

QString TDataController::QBool(bool value) const
{
    return failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(
        3044, "QBool", [&] { return sqlLiteral::boolean(m_driverKind, m_adoDialect, value); });
}

QString TDataController::QConcat(const QStringList& expressions) const
{
    return sqlLiteral::concat(getDialect(), expressions);
}

int TDataController::databaseDriverName(const QString& provider)
{
    return providers::databaseDriverName(provider);
}

TADODialect TDataController::providerDialect(const QString& name)
{
    return providers::providerDialect(name);
}

TADODialect TDataController::dbmsDialect(const QString& dbmsName)
{
    return providers::dbmsDialect(dbmsName);
}

int TDataController::getDialect() const
{
    // An override of 0 means that there is none, and the driver kind itself then serves as the
    // dialect.
    return m_dialectOverride != 0 ? m_dialectOverride : m_driverKind;
}

QString TDataController::defaultProvider()
{
    return QStringLiteral("OLE: ") + kSQLiteProvider;
}

bool TDataController::isProviderInstalled(const QString& provider)
{
    int kind = dkNone;
    try {
        // This is a question and not a demand, so a provider text that is unknown answers false
        // instead of raising.
        kind = databaseDriverName(provider);
    } catch (const EDataControllerError&) {
        return false;
    }
    const bool odbc = QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"));
    if (kind == dkOLE) {
        // Skips the four characters of "OLE:" and trims the blank. The names behind it are served
        // by Qt's own drivers, so the Qt plugin is what has to be present. Other OLE names are
        // answered with false.
        const QString name = provider.mid(4).trimmed();
        if (name == kSQLiteProvider)
            return QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"));
        if (name == kPostgreSQLProvider)
            return QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"));
        return false;
    }
    // Needs two things: Qt's ODBC plugin and the named driver in the system. Here five characters
    // are skipped, for "ODBC:".
    if (kind == dkODBCDriver)
        return odbc && TOdbcDriverManager::isDriverInstalled(provider.mid(5).trimmed());
    if (kind == dkMSAccess)
        return false;
    if (kind == dkODBC)
        return odbc;
    // The remaining kinds are classic engine names, reached through ODBC. They count as installed
    // when some driver for that engine is found.
    const providers::ClassicEngine* engine = providers::classicEngine(kind);
    return odbc && engine && !providers::installedDriverFor(*engine).isEmpty();
}

QString TDataController::installedProviderOrDefault(const QString& provider)
{
    // The default is returned without a check of its own.
    return isProviderInstalled(provider) ? provider : defaultProvider();
}

void TDataController::showADOError(const QString& message, const QSqlError* error, int& answer,
                                   const QString* statement, TConnection* connection)
{
    answer = TfrmMessageDlg::showDatabaseError(message, formatADOError(error, connection, statement), mkError,
                                               mbCancelAbortRetry, 0);
}

void TDataController::showBDEError(const QString& message, const QSqlError* error, int& answer,
                                   const QString* statement, TConnection* connection)
{
    // A missing error is passed on as a null pointer and not as an empty list, so the formatter
    // can tell it from an error without entries.
    const QList<TEngineErrorEntry> entries = error ? engineErrorEntries(*error) : QList<TEngineErrorEntry>();
    answer = TfrmMessageDlg::showDatabaseError(
        message, formatBDEError(error ? &entries : nullptr, connection, statement), mkError, mbCancelAbortRetry, 0);
}

void TDataController::showOtherDatabaseError(const QString& message, const QSqlError* error, int& answer,
                                             const QString* statement, TConnection* connection)
{
    answer = TfrmMessageDlg::showDatabaseError(message, formatDatabaseError(error, connection, statement), mkError,
                                               mbCancelAbortRetry, 0);
}

int TDataController::askAboutError(const QString& message, const QSqlError& error, const QString& statement,
                                   TConnection* connection)
{
    // The connection shows csError while the question is open. Afterwards it gets its earlier
    // status back, or csBusy if that was csError already, so the error mark does not outlast the
    // answer.
    const TConnectionStatus before = connection->getStatus();
    connection->setStatus(csError);
    int answer = mrNone;
    if (isADO()) {
        if (OnADODBEngineError)
            OnADODBEngineError(message, error, connection, statement, answer);
        else
            showADOError(message, &error, answer, &statement, connection);
    } else {
        if (OnDBEngineError)
            OnDBEngineError(message, error, connection, statement, answer);
        else
            showBDEError(message, &error, answer, &statement, connection);
    }
    connection->setStatus(before == csError ? csBusy : before);
    return answer;
}

void TDataController::waitForActionThreads()
{
    // An entry leaves the list in threadFinished, which runs from this thread's event loop.
    // Blocking here without handling events would wait forever.
    while (!m_threads.isEmpty())
        TEventPump::runPending(5);
}

// The caller must have reserved the connection. threadFinished sets it back to csReady and
// schedules the deletion of the thread object, so the returned pointer is good only until then.
TActionQueryThread* TDataController::startActionThread(TConnection* connection, const QString& statement)
{
    connection->setLastSQL(statement);
    announce(statement, connection);
    auto* thread = new TActionQueryThread(statement, connection);
    m_threads.append(thread);
    // Connected before the start, so that a very short statement cannot end unnoticed. With this
    // object as receiver, the handler runs in the controller's thread and not in the worker.
    connect(thread, &QThread::finished, this, [this, thread] { threadFinished(thread); });
    thread->start();
    return thread;
}

void TDataController::threadFinished(TActionQueryThread* thread)
{
    // Taken off the list before the signal goes out, so a slot that calls waitForActionThreads
    // does not wait for this thread.
    if (!m_threads.removeOne(thread))
        return;
    TConnection* c = thread->connection();
    c->setLastSQL(thread->statement());
    c->m_rowsAffected = thread->rowsAffected();
    // Set before the signal, so a slot can already start its next statement on this connection.
    c->setStatus(csReady);
    emit OnActionThreadFinished(thread->statement(), c, thread->failed(), thread->rowsAffected());
    // Deleted later because the signal's arguments are read from the thread, and this code runs in
    // answer to the thread's own signal.
    thread->deleteLater();
}

void TDataController::setADODialect(TADODialect dialect)
{
    // Both fields change together: QBool reads the ADO dialect, the other dialect-dependent
    // builders read the override through getDialect.
    m_adoDialect = dialect;
    m_dialectOverride = sqlLiteral::dialectOfADODialect(dialect);
}

void TDataController::setMaxConnection(int value)
{
    // Limited to 1 to 9, so 12 becomes 9 and 0 becomes 1. The value is used as a slot number, and
    // anything above 9 would reach past the ten slots; 1 still allows two connections.
    m_maxConnection = value > 9 ? 9 : (value < 1 ? 1 : value);
}

void TDataController::setMultiSession(bool value)
{
    // The controller's own status decides, so close must come first; that a single connection is
    // closed is not enough.
    if (m_statusValue != csClosed)
        throw EDataControllerError(QStringLiteral("setMultiSession - Cannot change this value on an open database!"),
                                   3010);
    m_multiSession = value;
}

void TDataController::setMultiThread(bool value)
{
    if (m_statusValue != csClosed)
        throw EDataControllerError(QStringLiteral("setMultiThread - Cannot change this value on an open database!"),
                                   3010);
    m_multiThread = value;
}

void TDataController::setProvider(const QString& value)
{
    // An unknown name raises here and the property keeps its old value. The driver kind,
    // the provider name and so the dialect follow from the text at the next open.
    if (!value.isEmpty())
        databaseDriverName(value);
    m_provider = value;
}

QString TDataController::getTrustedUsername() const
{
    return m_trustedConnection ? TSystem::instance().getUser() : m_username;
}

void TDataController::setStatus(TConnectionStatus value)
{
    // csFatal is final for this setter: open and close cannot leave it, and getAvailableConnection
    // refuses to work. Only reset, which writes the field directly, clears it.
    if (m_statusValue != csFatal)
        m_statusValue = value;
}

// The current handlers are copied in the initializers, before the body replaces them. The
// controller is held by plain pointer and must outlive the scope. Nested scopes must end in
// reverse order, or an inner handler comes back after its scope has gone.
TErrorEventsScope::TErrorEventsScope(TDataController* controller, TDataController::ErrorEvent handler)
    : m_controller(controller),
      m_ado(controller->OnADODBEngineError),
      m_engine(controller->OnDBEngineError),
      m_other(controller->OnDatabaseError)
{
    controller->OnADODBEngineError = handler;
    controller->OnDBEngineError = handler;
    controller->OnDatabaseError = std::move(handler);
}

TErrorEventsScope::~TErrorEventsScope()
{
    // Puts back the handlers saved at the start, so one assigned while the scope lived is lost
    // here.
    m_controller->OnADODBEngineError = std::move(m_ado);
    m_controller->OnDBEngineError = std::move(m_engine);
    m_controller->OnDatabaseError = std::move(m_other);
}
