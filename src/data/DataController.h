#pragma once
// The program's single door to the database: the login values, the route and SQL
// dialect that follow from the provider text, a pool of ten connections, the statement
// events, the literal builders of the connected dialect, action statements and
// transactions on one pinned connection.
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "data/Connection.h"
#include "data/DriverKind.h"
#include "data/SqlLiterals.h"
#include "foundation/VantrellException.h"

class TActionQueryThread;

class TDataController : public QObject, public TConnectionOwner {
    Q_OBJECT
public:
    static constexpr int kPoolSize = 10;

    explicit TDataController(QObject* owner = nullptr);
    ~TDataController() override;

    // The program's controller, created on first use.
    static TDataController* instance();

    // The constructor's values; ten closed connections.
    void reset();
    // Opens the first connection; true and Status csReady when it could be opened.
    bool open(bool quiet = false);
    // Why the last open failed, in the engine's words or the program's (a missing file, a
    // driver that is not installed); empty once an open succeeded, and before any. Never
    // a password.
    QString openFailure() const { return m_openFailure; }
    void noteOpenFailure(const QString& reason) override { m_openFailure = reason; }
    // What open does first: the driver kind and provider name from Provider (an unknown
    // or empty name raises 3011). Writing Provider alone changes neither.
    void applyProvider();
    // Clears the login values, Status csClosed, closes the connections unless DirtyClose.
    void close();
    // A free connection (reserved: csBusy) or nullptr when an open failed quietly.
    TConnection* getAvailableConnection(bool reserve, bool quiet);
    // Hands a reserved connection back (it stays reserved while it carries a transaction).
    void releaseConnection(TConnection* connection);
    // One line per connection, each ending in "\r".
    QString statusReport() const;
    // Appends "hh:nn:ss", three blanks and the statement to TraceFilename.
    void trace(const QString& statement);
    // Once per statement before its first attempt: OnTrace, and the trace file when named.
    void announce(const QString& statement, TConnection* connection) override;
    // Runs an INSERT, UPDATE or DELETE; TRUE WHEN IT FAILED.
    bool actionQuery(const QString& statement);
    // As actionQuery, but a unique-key violation is answered without the error dialog.
    TActionResult actionQueryDetecting(const QString& statement);

    // Transactions: every statement and query of the controller runs on one pinned
    // connection until the outermost commit or rollback. Levels nest; a rollback at any
    // level dooms the whole transaction (later action statements fail at once, and the
    // outermost commit rolls back). A transaction is a write transaction: on SQLite it
    // holds the database's write lock from its start, so it waits for another program's
    // transaction to end instead of failing at its first write.
    void beginTransaction();
    // True when the work was committed, false when it was rolled back instead.
    bool commitTransaction();
    void rollbackTransaction();
    bool inTransaction() const { return m_pinned != nullptr; }
    // The writes inside one transaction: committed when they answer true, rolled back
    // when they answer false or raise (the error passes on). True when committed.
    bool storeInTransaction(const std::function<bool()>& writes);
    // Inside a transaction: an action that puts back what a write inside it changed in
    // memory (a record's marks and new key), run when the transaction is rolled back
    // (the last registered first) and dropped when the outermost commit succeeds.
    // Outside a transaction nothing is registered.
    void onRollback(std::function<void()> action);
    TConnection* pinnedConnection() const override { return m_pinned; }

    // Literal builders of the connected dialect.
    QString formatDouble(int width, int decimals, double value) const;
    QString QTable(const QString& table) const;
    QString QInStr(const QString& search, const QString& column) const;
    QString Q(const QString& text) const;
    QString QInt(int value) const;
    QString QDate(TDateTime value) const;
    QString QTimestamp(TDateTime value) const;
    QString QDbl(double value) const;
    QString QBool(bool value) const;
    // Texts joined into one text expression (what the statements write as "+").
    QString QConcat(const QStringList& expressions) const;

    // Driver kind of a provider text; an unknown text raises 3011.
    static int databaseDriverName(const QString& provider);
    // The ADO dialect that a provider or driver name stands for.
    static TADODialect providerDialect(const QString& name);
    // The ADO dialect of a DBMS name as an ODBC driver reports it.
    static TADODialect dbmsDialect(const QString& dbmsName);
    bool isADO() const { return m_driverKind == dkOLE || m_driverKind == dkODBCDriver; }
    int getDialect() const override;
    int getDriverKind() const override { return m_driverKind; }
    // The provider name without its "OLE: " or "ODBC: " prefix.
    QString providerName() const override { return m_providerName; }

    // Providers on this computer.
    static QString defaultProvider();
    static bool isProviderInstalled(const QString& provider);
    // The provider when it is installed, else the default.
    static QString installedProviderOrDefault(const QString& provider);

    // The built-in error dialogs (or the matching error event when it is set); the
    // answer is 2 Cancel, 3 Abort or 4 Retry.
    void showADOError(const QString& message, const QSqlError* error, int& answer, const QString* statement,
                      TConnection* connection);
    void showBDEError(const QString& message, const QSqlError* error, int& answer, const QString* statement,
                      TConnection* connection);
    void showOtherDatabaseError(const QString& message, const QSqlError* error, int& answer, const QString* statement,
                                TConnection* connection);
    // The dialog of this controller's route for a failed statement; sets csError meanwhile.
    int askAboutError(const QString& message, const QSqlError& error, const QString& statement,
                      TConnection* connection) override;

    // Worker threads of MultiThread statements still running.
    int runningActionThreads() const { return static_cast<int>(m_threads.size()); }
    // Waits (handling events) until every worker thread has ended.
    void waitForActionThreads();

    // Properties.
    TADODialect getADODialect() const { return m_adoDialect; }
    void setADODialect(TADODialect dialect) override;
    bool getDirtyClose() const { return m_dirtyClose; }
    void setDirtyClose(bool value) { m_dirtyClose = value; }
    bool getAllTimestamp() const { return m_allTimestamp; }
    void setAllTimestamp(bool value) { m_allTimestamp = value; }
    int getWaitMilliseconds() const { return m_waitMilliseconds; }
    void setWaitMilliseconds(int value) { m_waitMilliseconds = value; }
    bool getIgnoreErrors() const override { return m_ignoreErrors; }
    void setIgnoreErrors(bool value) { m_ignoreErrors = value; }
    int getWaitLoops() const { return m_waitLoops; }
    void setWaitLoops(int value) { m_waitLoops = value; }
    int getMaxConnection() const { return m_maxConnection; }
    void setMaxConnection(int value);
    bool getMultiSession() const { return m_multiSession; }
    void setMultiSession(bool value);
    bool getMultiThread() const { return m_multiThread; }
    void setMultiThread(bool value);
    QString getTraceFilename() const { return m_traceFilename; }
    void setTraceFilename(const QString& value) { m_traceFilename = value; }
    QString getDatasource() const override { return m_datasource; }
    void setDatasource(const QString& value) { m_datasource = value; }
    TTimeoutAction getTimeoutAction() const override { return m_timeoutAction; }
    void setTimeoutAction(TTimeoutAction value) { m_timeoutAction = value; }
    int getTimeoutMinutes() const override { return m_timeoutMinutes; }
    void setTimeoutMinutes(int value) { m_timeoutMinutes = value; }
    QString getODBCDriver() const { return m_odbcDriver; }
    void setODBCDriver(const QString& value) { m_odbcDriver = value; }
    QString getProvider() const override { return m_provider; }
    void setProvider(const QString& value);
    QString getHost() const override { return m_host; }
    void setHost(const QString& value) { m_host = value; }
    QString getUsername() const override { return m_username; }
    void setUsername(const QString& value) { m_username = value; }
    QString getTrustedUsername() const;
    QString getPassword() const override { return m_password; }
    void setPassword(const QString& value) { m_password = value; }
    bool getTrustedConnection() const override { return m_trustedConnection; }
    void setTrustedConnection(bool value) { m_trustedConnection = value; }
    QString getSchemaName() const { return m_schemaName; }
    void setSchemaName(const QString& value) { m_schemaName = value; }
    TConnectionStatus getStatus() const { return m_statusValue; }
    void setStatus(TConnectionStatus value);
    int getRowsAffected() const { return m_rowsAffected; }

    TConnection* connection(int slot) const { return m_connections.at(static_cast<size_t>(slot)).get(); }
    // Unique per controller, part of every Qt connection name.
    int serial() const override { return m_serial; }

    // Error events: when set, called instead of the built-in dialog; they answer through
    // the last argument (2 Cancel, 3 Abort, 4 Retry). The ADO event serves the "OLE:"
    // and "ODBC:" providers, the engine event the classic driver names.
    using ErrorEvent = std::function<void(const QString& message, const QSqlError& error, TConnection* connection,
                                          const QString& statement, int& answer)>;
    ErrorEvent OnADODBEngineError;
    ErrorEvent OnDBEngineError;
    ErrorEvent OnDatabaseError;

signals:
    // True just before each attempt of a statement or SELECT, false right after it.
    void OnSQLActive(const QString& statement, TConnection* connection, bool active);
    // Once per statement, before its first attempt.
    void OnTrace(const QString& statement, TConnection* connection);
    // Before every change of a connection's status.
    void OnStatusChange(TDataController* controller, TConnection* connection, TConnectionStatus status);
    // A worker thread's statement has ended (failed: it did not succeed).
    void OnActionThreadFinished(const QString& statement, TConnection* connection, bool failed, int rowsAffected);

private:
    void waitForConnection();
    // Runs the statement on a worker thread with a connection of its own.
    TActionQueryThread* startActionThread(TConnection* connection, const QString& statement);
    void threadFinished(TActionQueryThread* thread);
    void rollbackTransactionNow() override;
    // Runs the registered rollback actions and forgets them.
    void runRollbackActions();
    void connectionStatusChanging(TConnection* connection, TConnectionStatus status) override;
    void connectionSQLActive(const QString& statement, TConnection* connection, bool active) override;

    int m_serial;
    std::array<std::unique_ptr<TConnection>, kPoolSize> m_connections;
    QList<TActionQueryThread*> m_threads;
    TConnection* m_pinned = nullptr;
    int m_transactionDepth = 0;
    bool m_transactionDoomed = false;
    bool m_transactionOpen = false;
    std::vector<std::function<void()>> m_rollbackActions;

    TADODialect m_adoDialect = addNIL;
    int m_dialectOverride = 0;
    int m_driverKind = dkNone;
    QString m_providerName;
    bool m_dirtyClose = false;
    bool m_allTimestamp = false;
    int m_waitMilliseconds = 16;
    bool m_ignoreErrors = false;
    int m_waitLoops = 500;
    int m_maxConnection = 9;
    bool m_multiSession = false;
    bool m_multiThread = false;
    QString m_traceFilename;
    QString m_datasource;
    TTimeoutAction m_timeoutAction = taNothing;
    int m_timeoutMinutes = 0;
    QString m_odbcDriver;
    QString m_provider;
    QString m_host;
    QString m_username;
    QString m_password;
    QString m_openFailure;
    bool m_trustedConnection = false;
    QString m_schemaName;
    TConnectionStatus m_statusValue = csClosed;
    int m_rowsAffected = 0;
};

// While it lives, every database error of the controller goes to one handler instead of
// the error dialogs (the handler sets the answer: Cancel, Abort or Retry); the
// controller's own handlers come back when it goes.
class TErrorEventsScope {
public:
    TErrorEventsScope(TDataController* controller, TDataController::ErrorEvent handler);
    ~TErrorEventsScope();
    TErrorEventsScope(const TErrorEventsScope&) = delete;
    TErrorEventsScope& operator=(const TErrorEventsScope&) = delete;

private:
    TDataController* m_controller;
    TDataController::ErrorEvent m_ado;
    TDataController::ErrorEvent m_engine;
    TDataController::ErrorEvent m_other;
};
