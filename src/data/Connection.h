#pragma once
// One pooled connection of the data controller, and what it asks of the controller that
// owns it: the login values, the route and dialect, the error dialog and the events.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <map>

#include "data/ControllerErrors.h"
#include "data/SqlLiterals.h"

class QTimer;
class TConnection;

enum TConnectionStatus : int { csClosed = 0, csReady = 1, csBusy = 2, csError = 3, csFatal = 4 };
enum TTimeoutAction : int { taNothing = 0, taPing = 1, taClose = 2 };

// The outcome of a statement that may collide on a unique key (see actionQueryDetecting).
enum class TActionResult { Succeeded, Failed, UniqueViolation };

// The side of the data controller that its pooled connections see.
class TConnectionOwner {
public:
    virtual ~TConnectionOwner() = default;

    // Unique per controller, part of every Qt connection name.
    virtual int serial() const = 0;
    // The login values.
    virtual QString getProvider() const = 0;
    virtual QString providerName() const = 0;
    virtual QString getDatasource() const = 0;
    virtual QString getHost() const = 0;
    virtual QString getUsername() const = 0;
    virtual QString getPassword() const = 0;
    virtual bool getTrustedConnection() const = 0;
    // The route and dialect; a connection sets the ADO dialect that it finds.
    virtual int getDriverKind() const = 0;
    virtual int getDialect() const = 0;
    virtual void setADODialect(TADODialect dialect) = 0;
    // Why a connection could not be opened, for the person who asked for it.
    virtual void noteOpenFailure(const QString& reason) = 0;
    // What an idle connection does.
    virtual int getTimeoutMinutes() const = 0;
    virtual TTimeoutAction getTimeoutAction() const = 0;
    // Statements: errors ignored, the trace, the error dialog (2 Cancel, 3 Abort,
    // 4 Retry), and the transaction's pinned connection.
    virtual bool getIgnoreErrors() const = 0;
    virtual void announce(const QString& statement, TConnection* connection) = 0;
    virtual int askAboutError(const QString& message, const QSqlError& error, const QString& statement,
                              TConnection* connection) = 0;
    virtual TConnection* pinnedConnection() const = 0;
    // Rolls the pinned connection's transaction back at once and dooms the rest of it.
    virtual void rollbackTransactionNow() = 0;
    // The events: before every change of a connection's status, and around every attempt
    // of a statement.
    virtual void connectionStatusChanging(TConnection* connection, TConnectionStatus status) = 0;
    virtual void connectionSQLActive(const QString& statement, TConnection* connection, bool active) = 0;

    // Ends the program (Abort). Tests install their own hook; the default exits at once.
    static std::function<void(int)> setTerminateHook(std::function<void(int)> hook);
    static void terminate(int exitCode);
};

// One pooled connection: its own QSqlDatabase under a unique connection name, used on
// the main thread only.
class TConnection {
public:
    TConnection(TConnectionOwner* controller, int slot, const QString& name, bool forLogging);
    ~TConnection();
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    // Connects; true when connected. Quiet: a failed login answers false instead of raising.
    bool open(bool quiet);
    void close();
    TConnectionStatus getStatus() const { return m_status; }
    // Fires OnStatusChange, then stores the status (a fatal connection stays fatal).
    void setStatus(TConnectionStatus status);
    // Runs one statement that returns no rows; TRUE WHEN IT FAILED.
    bool executeAction(const QString& statement);
    // As executeAction, but a unique-key violation is answered, not shown.
    TActionResult executeActionDetecting(const QString& statement);
    // The data source's base name, "." and the connection's name.
    QString getDatabaseName() const;
    QString getLastSQL() const { return m_lastSQL; }
    void setLastSQL(const QString& statement) { m_lastSQL = statement; }
    // One tick of the idle timer (every 30 s while it runs).
    void onIdleTimer();

    int slot() const { return m_slot; }
    QString name() const { return m_name; }
    bool isForLogging() const { return m_forLogging; }
    int rowsAffected() const { return m_rowsAffected; }
    int idleCountdown() const { return m_idleCountdown; }
    bool hasIdleTimer() const { return m_idleTimer != nullptr; }
    TConnectionOwner* controller() const { return m_controller; }
    // The Qt connection name (unique in the process) and the connection itself.
    QString connectionName() const { return m_connectionName; }
    QSqlDatabase database() const;
    // What the connection was opened with; it never holds the password.
    QString connectionString() const { return m_connectionString; }
    // The Qt driver of the open connection ("QSQLITE", "QPSQL", "QODBC"), else empty.
    QString driverName() const { return m_driverName; }
    bool isOpen() const;

    // SELECTs that the program runs again and again with the same text are kept prepared
    // on the connection that ran them, forward only, so that they are not compiled anew
    // each time. takeKept hands the statement to one reader (prepared now when the
    // connection has none free; false when it cannot be prepared) and giveKeptBack takes
    // it back, finished, for the next reader. Closing the connection drops them all.
    bool takeKept(const QString& select, QSqlQuery& query);
    void giveKeptBack(const QString& select, QSqlQuery&& query);
    int keptCount() const { return static_cast<int>(m_kept.size()); }

    // After a failed statement: a server connection that is found dropped (the server
    // restarted, the network failed) is opened afresh in place, so that Retry and later
    // statements run on a live one; true when it was. A connection that carries a
    // transaction is left as it is: the transaction's work went with it.
    bool reopenIfLost();

private:
    friend class TDataController;
    struct Target;
    Target target() const;
    void handshake(QSqlDatabase& db);
    void restartIdleCountdown();
    TActionResult runAction(const QString& statement, bool detectUnique);

    TConnectionOwner* m_controller;
    int m_slot;
    QString m_name;
    bool m_forLogging;
    int m_rowsAffected = 0;
    int m_idleCountdown = 0;
    QTimer* m_idleTimer = nullptr;
    QString m_lastSQL;
    QString m_connectionName;
    QString m_connectionString;
    QString m_driverName;
    TConnectionStatus m_status = csClosed;
    std::map<QString, QSqlQuery> m_kept;
};
