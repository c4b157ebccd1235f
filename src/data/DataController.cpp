#include "data/DataController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cstdlib>
#include <stdexcept>

#include "data/ActionQuery.h"
#include "data/DatabaseErrors.h"
#include "data/LiteQuery.h"
#include "foundation/HiresTimer.h"
#include "foundation/MessageDlg.h"
#include "foundation/MousePointer.h"
#include "foundation/System.h"
#include "foundation/TextFile.h"
#include "platform/Clock.h"
#include "platform/OdbcDrivers.h"

namespace {

const QString kSQLiteProvider = QStringLiteral("SQLite Embedded Database");
const QString kPostgreSQLProvider = QStringLiteral("PostgreSQL Database Server");

int g_nextSerial = 0;

std::function<void(int)>& terminateHook()
{
    static std::function<void(int)> hook = [](int exitCode) { std::exit(exitCode); };
    return hook;
}

// A connection-string value. A value with a character that the string's syntax uses
// (";", "{", "}", "=", outer blanks) goes in braces, so that it stays one value; others
// stay plain, as not every driver reads braces.
QString inBraces(const QString& value)
{
    QString inner = value;
    inner.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + inner + QLatin1Char('}');
}

QString braced(const QString& value)
{
    static const QRegularExpression special(QStringLiteral("[;{}=]|^\\s|\\s$"));
    return value.contains(special) ? inBraces(value) : value;
}

// A user name goes in braces only when it would otherwise end early or open braces of
// its own: the PostgreSQL driver reads no braces around a user name.
QString bracedUser(const QString& value)
{
    return value.contains(QLatin1Char(';')) || value.startsWith(QLatin1Char('{')) ? inBraces(value) : value;
}

// "host:port" split in two; a host without a numeric port keeps the whole text.
void splitHost(const QString& text, QString& host, int& port)
{
    host = text;
    port = -1;
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0 || text.count(QLatin1Char(':')) > 1)
        return;
    bool ok = false;
    const int value = text.mid(colon + 1).toInt(&ok);
    if (ok && value > 0) {
        host = text.left(colon);
        port = value;
    }
}

// The classic driver names that open through an installed ODBC driver of their engine.
struct ClassicEngine {
    int kind;
    const char* engine;
    QStringList driverWords;
};

const QList<ClassicEngine>& classicEngines()
{
    static const QList<ClassicEngine> engines = {
        {1, "Paradox, dBase or FoxPro", {QStringLiteral("Paradox"), QStringLiteral("dBase"), QStringLiteral("FoxPro")}},
        {3, "Oracle", {QStringLiteral("Oracle")}},
        {4, "Microsoft SQL Server", {QStringLiteral("SQL Server"), QStringLiteral("FreeTDS")}},
        {5, "DB2", {QStringLiteral("DB2")}},
        {7, "dBase", {QStringLiteral("dBase")}},
        {8, "FoxPro", {QStringLiteral("FoxPro")}},
        {9, "Informix", {QStringLiteral("Informix")}},
        {10, "InterBase", {QStringLiteral("InterBase"), QStringLiteral("Firebird")}},
        {11, "Sybase", {QStringLiteral("Sybase"), QStringLiteral("Adaptive Server"), QStringLiteral("FreeTDS")}},
    };
    return engines;
}

// The first installed ODBC driver whose name holds one of the words; empty when none.
QString installedDriverFor(const ClassicEngine& engine)
{
    const QStringList drivers = TOdbcDriverManager::drivers();
    for (const QString& word : engine.driverWords)
        for (const QString& driver : drivers)
            if (driver.contains(word, Qt::CaseInsensitive))
                return driver;
    return {};
}

const ClassicEngine* classicEngine(int kind)
{
    for (const ClassicEngine& engine : classicEngines())
        if (engine.kind == kind)
            return &engine;
    return nullptr;
}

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
// TConnection

// What a connection opens: the Qt driver and its parameters.
struct TConnection::Target {
    QString driver;
    QString databaseName;
    QString host;
    int port = -1;
    QString options;
    QString shown;  // the connection string as reports show it; never a password
    bool passCredentials = true;
    TADODialect dialect = addNIL;
    QString problem;  // why it cannot be opened on this computer
    QString missingFile;
    bool fileMissing = false;
};

TConnection::TConnection(TDataController* controller, int slot, const QString& name, bool forLogging)
    : m_controller(controller), m_slot(slot), m_name(name), m_forLogging(forLogging)
{
    m_connectionName = QStringLiteral("quillory.%1.%2").arg(controller->serial()).arg(slot);
}

TConnection::~TConnection()
{
    try {
        close();
    } catch (...) {
        // A destructor reports nothing.
    }
    delete m_idleTimer;
}

QSqlDatabase TConnection::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool TConnection::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && database().isOpen();
}

QString TConnection::getDatabaseName() const
{
    const QString base = QFileInfo(m_controller->getDatasource()).completeBaseName();
    return m_name.isEmpty() ? base : base + QLatin1Char('.') + m_name;
}

TConnection::Target TConnection::target() const
{
    const TDataController& dc = *m_controller;
    Target t;
    const int kind = dc.getDriverKind();
    const QString name = dc.providerName();
    if (kind == 12) {
        if (name == kSQLiteProvider) {
            t.driver = QStringLiteral("QSQLITE");
            t.dialect = addSQLite;
            QString file = dc.getDatasource().isEmpty() ? dc.getHost() : dc.getDatasource();
            if (!file.isEmpty() && !file.contains(QLatin1Char('/')))
                file = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') + file;
            t.shown = file;
            if (file.isEmpty() || !QFileInfo(file).isFile()) {
                t.fileMissing = true;
                t.missingFile = file;
            }
            // Opened read-write through a URI so that a missing file is never created.
            t.databaseName = QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(file, "/")) +
                             QStringLiteral("?mode=rw");
            t.options = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000");
            t.passCredentials = false;
        } else if (name == kPostgreSQLProvider) {
            t.driver = QStringLiteral("QPSQL");
            t.dialect = addPostgreSQL;
            splitHost(dc.getHost(), t.host, t.port);
            t.databaseName = dc.getDatasource();
            t.options = QStringLiteral("connect_timeout=15");
            t.shown = QStringLiteral("Server=") + dc.getHost() + QStringLiteral(";Database=") + t.databaseName +
                      QStringLiteral(";UID=") + dc.getUsername();
        } else {
            t.problem = QStringLiteral("The database provider \"%1\" is not available on this computer; "
                                       "use \"OLE: %2\" or \"OLE: %3\".")
                            .arg(name, kSQLiteProvider, kPostgreSQLProvider);
        }
        return t;
    }

    t.driver = QStringLiteral("QODBC");
    if (kind == 13) {
        t.dialect = TDataController::providerDialect(name);
        t.shown = QStringLiteral("DRIVER=") + braced(name);
        if (t.dialect == addAccess) {
            if (!dc.getHost().isEmpty()) {
                t.shown += QStringLiteral(";DBQ=") + braced(dc.getHost());
            } else {
                QString file = dc.getDatasource();
                if (!file.contains(QLatin1Char('\\')) && !file.contains(QLatin1Char('/')))
                    file = QCoreApplication::applicationDirPath() + QLatin1Char('/') + file;
                if (!file.right(4).toUpper().endsWith(QLatin1String(".MDB")))
                    file += QStringLiteral(".mdb");
                t.shown += QStringLiteral(";Data Source=") + braced(file);
            }
        } else {
            if (!dc.getHost().isEmpty()) {
                QString host;
                int port = -1;
                if (t.dialect == addPostgreSQL)
                    splitHost(dc.getHost(), host, port);
                else
                    host = dc.getHost();
                t.shown += QStringLiteral(";Server=") + braced(host);
                if (port > 0)
                    t.shown += QStringLiteral(";Port=") + braced(QString::number(port));
            }
            t.shown += QStringLiteral(";Database=") + braced(dc.getDatasource());
            if (t.dialect == addSQLite)
                t.shown += QStringLiteral(";NoCreat=1");
            if (t.dialect == addSQLite && !QFileInfo(dc.getDatasource()).isFile()) {
                t.fileMissing = true;
                t.missingFile = dc.getDatasource();
            }
        }
        if (t.dialect == addSQLServer && dc.getTrustedConnection()) {
            t.shown += QStringLiteral(";Trusted_Connection=Yes");
            t.passCredentials = false;
        }
        if (!TOdbcDriverManager::drivers().isEmpty() && !TOdbcDriverManager::isDriverInstalled(name))
            t.problem = QStringLiteral("The ODBC driver \"%1\" is not installed on this computer.").arg(name);
    } else if (kind == 2) {
        t.problem = QStringLiteral("MS Access databases cannot be opened here: there is no writable MS Access driver "
                                   "on Linux. Move the data into an SQLite or PostgreSQL database.");
    } else if (kind == 6) {
        t.shown = QStringLiteral("DSN=") + braced(dc.getHost());
        if (!dc.getDatasource().isEmpty())
            t.shown += QStringLiteral(";Database=") + braced(dc.getDatasource());
    } else if (const ClassicEngine* engine = classicEngine(kind)) {
        const QString driver = installedDriverFor(*engine);
        if (driver.isEmpty()) {
            t.problem = QStringLiteral("No ODBC driver for %1 is installed on this computer (looked for a driver "
                                       "whose name holds \"%2\").")
                            .arg(QString::fromLatin1(engine->engine), engine->driverWords.join(QStringLiteral("\" or \"")));
        } else {
            t.shown = QStringLiteral("DRIVER=") + braced(driver);
            if (!dc.getHost().isEmpty())
                t.shown += QStringLiteral(";Server=") + braced(dc.getHost());
            if (!dc.getDatasource().isEmpty())
                t.shown += QStringLiteral(";Database=") + braced(dc.getDatasource());
        }
    }
    t.databaseName = t.shown;
    return t;
}

bool TConnection::open(bool quiet)
{
    close();
    if (m_controller->getDriverKind() == 0)
        TDataController::databaseDriverName(m_controller->getProvider());
    const Target t = target();
    m_connectionString = t.shown;
    auto fail = [&](const QString& reason) {
        if (quiet)
            return false;
        throw EDBLoginError(QStringLiteral("open - ") + reason + QStringLiteral("\r\rConnection string: ") +
                                withoutPassword(m_connectionString) + QLatin1Char('\r'),
                            3055);
    };
    if (!t.problem.isEmpty())
        return fail(t.problem);
    if (t.fileMissing)
        return fail(t.missingFile.isEmpty() ? QStringLiteral("No database file was named.")
                                            : QStringLiteral("The database file \"%1\" does not exist.").arg(t.missingFile));
    if (!QSqlDatabase::isDriverAvailable(t.driver))
        return fail(QStringLiteral("The Qt SQL driver %1 is not installed.").arg(t.driver));

    bool opened = false;
    QSqlError error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(t.driver, m_connectionName);
        db.setDatabaseName(t.databaseName);
        if (!t.host.isEmpty())
            db.setHostName(t.host);
        if (t.port > 0)
            db.setPort(t.port);
        db.setConnectOptions(t.options);
        if (t.passCredentials) {
            // The ODBC driver appends ";UID=" and ";PWD=" with these values as they
            // stand, so a value with a ";" would end early and add keys of its own.
            const bool odbc = t.driver == QLatin1String("QODBC");
            db.setUserName(odbc ? bracedUser(m_controller->getUsername()) : m_controller->getUsername());
            db.setPassword(odbc ? braced(m_controller->getPassword()) : m_controller->getPassword());
        }
        opened = db.open();
        if (!opened)
            error = db.lastError();
    }
    if (!opened) {
        QSqlDatabase::removeDatabase(m_connectionName);
        const QString reason = error.databaseText().isEmpty() ? error.text() : error.databaseText();
        return fail(reason.trimmed());
    }
    m_driverName = t.driver;

    if (m_controller->getDriverKind() == 12 || m_controller->getDriverKind() == 13) {
        TADODialect dialect = t.dialect;
        const TADODialect reported = TDataController::dbmsDialect(TOdbcDriverManager::dbmsName(database()));
        if (reported != addNIL)
            dialect = reported;
        m_controller->setADODialect(dialect);
    }
    QSqlDatabase db = database();
    handshake(db);
    setStatus(csReady);
    if (m_controller->getTimeoutMinutes() > 0 && m_controller->getTimeoutAction() != taNothing) {
        if (!m_idleTimer) {
            m_idleTimer = new QTimer;
            m_idleTimer->setInterval(30000);
            QObject::connect(m_idleTimer, &QTimer::timeout, [this] { onIdleTimer(); });
        }
        restartIdleCountdown();
        m_idleTimer->start();
    }
    return true;
}

void TConnection::handshake(QSqlDatabase& db)
{
    failure::guardedNoted<EConnectionError>(3051, "handshake", [&] {
        QSqlError error;
        if (!TActionQueryThread::runHandshake(db, m_controller->getDialect(), m_controller->getDriverKind(), &error)) {
            const QString reason = error.databaseText().isEmpty() ? error.text() : error.databaseText();
            db.close();
            QSqlDatabase::removeDatabase(m_connectionName);
            throw std::runtime_error(reason.trimmed().toStdString());
        }
    });
}

void TConnection::close()
{
    if (m_status == csClosed && !QSqlDatabase::contains(m_connectionName))
        return;
    if (m_idleTimer)
        m_idleTimer->stop();
    if (m_status != csClosed)
        setStatus(csClosed);
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = database();
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_driverName.clear();
}

void TConnection::setStatus(TConnectionStatus status)
{
    try {
        emit m_controller->OnStatusChange(m_controller, this, status);
    } catch (const std::exception& e) {
        throw EConnectionError(QStringLiteral("setStatus - ") + exceptionMessage(e), 3062);
    }
    if (m_status != csFatal)
        m_status = status;
}

void TConnection::restartIdleCountdown()
{
    m_idleCountdown = m_controller->getTimeoutMinutes() * 2;
}

void TConnection::onIdleTimer()
{
    if (m_idleCountdown < 2) {
        // Only a connection that nobody uses is closed; a busy one gets another period.
        if (m_controller->getTimeoutAction() == taClose && m_status == csReady) {
            close();
            if (m_idleTimer)
                m_idleTimer->stop();
        }
        restartIdleCountdown();
    } else {
        --m_idleCountdown;
    }
}

bool TConnection::executeAction(const QString& statement)
{
    return runAction(statement, false) != TActionResult::Succeeded;
}

TActionResult TConnection::executeActionDetecting(const QString& statement)
{
    return runAction(statement, true);
}

TActionResult TConnection::runAction(const QString& statement, bool detectUnique)
{
    TDataController& dc = *m_controller;
    m_rowsAffected = 0;
    m_lastSQL = statement;
    dc.announce(statement, this);
    setStatus(csBusy);
    TMousePointer::instance().push(crAppStart);
    TActionResult result = TActionResult::Failed;
    try {
        QSqlDatabase db = database();
        for (;;) {
            emit dc.OnSQLActive(statement, this, true);
            QSqlQuery query(db);
            QSqlError error;
            const bool ok = TActionQueryThread::execute(db, query, statement, dc.m_pinned == this && dc.getDialect() == sdPostgreSQL, &error);
            if (ok) {
                m_rowsAffected = query.numRowsAffected();
                restartIdleCountdown();
                emit dc.OnSQLActive(statement, this, false);
                result = TActionResult::Succeeded;
                break;
            }
            emit dc.OnSQLActive(statement, this, false);
            if (detectUnique && TDataController::isUniqueViolation(error)) {
                result = TActionResult::UniqueViolation;
                break;
            }
            if (dc.getIgnoreErrors())
                break;
            const int answer = dc.askAboutError(QStringLiteral("Error Updating Database"), error, statement, this);
            if (answer == mrCancel || answer == mrAbort) {
                if (dc.m_pinned == this)
                    dc.rollbackTransactionNow();
                if (answer == mrAbort)
                    TDataController::terminate(1);
                break;
            }
        }
    } catch (...) {
        if (dc.m_pinned != this)
            setStatus(csReady);
        TMousePointer::instance().pop();
        throw;
    }
    if (dc.m_pinned != this)
        setStatus(csReady);
    TMousePointer::instance().pop();
    return result;
}

TActionQueryThread* TConnection::startActionThread(const QString& statement)
{
    m_lastSQL = statement;
    m_controller->announce(statement, this);
    auto* thread = new TActionQueryThread(statement, this);
    m_controller->m_threads.append(thread);
    QObject::connect(thread, &QThread::finished, m_controller, [controller = m_controller, thread] { controller->threadFinished(thread); });
    thread->start();
    return thread;
}

// ---------------------------------------------------------------------------------------
// TDataController

TDataController::TDataController(QObject* owner) : QObject(owner), m_serial(++g_nextSerial)
{
    failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(3012, "reset", [&] { reset(); });
}

TDataController::~TDataController()
{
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
    static QPointer<TDataController> controller;
    if (!controller)
        controller = new TDataController(QCoreApplication::instance());
    return controller;
}

void TDataController::reset()
{
    failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(3012, "reset", [&] {
        for (auto& connection : m_connections)
            connection.reset();
        m_adoDialect = addNIL;
        m_dialectOverride = 0;
        m_driverKind = 0;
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
        for (int i = 0; i < kPoolSize; ++i)
            m_connections[static_cast<size_t>(i)] = std::make_unique<TConnection>(this, i, QString::number(i), false);
    });
}

bool TDataController::open(bool quiet)
{
    return failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(3031, "open", [&] {
        m_driverKind = databaseDriverName(m_provider);
        if (m_driverKind == 12 || m_driverKind == 13)
            m_providerName = m_provider.mid(m_provider.indexOf(QLatin1Char(':')) + 1).trimmed();
        else
            m_providerName.clear();
        if (m_driverKind != 12 && m_driverKind != 13)
            setADODialect(addNIL);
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
        waitForActionThreads();
        if (m_pinned) {
            rollbackTransactionNow();
            m_transactionDepth = 0;
            m_transactionDoomed = false;
            m_pinned = nullptr;
        }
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
    return failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(3029, "getAvailableConnection", [&]() -> TConnection* {
        if (m_statusValue == csFatal)
            throw EDataControllerError(QStringLiteral("getAvailableConnection - controller is in \"Fatal\" state. Now terminating."), 3027);
        if (m_pinned)
            return m_pinned;
        for (int round = 0; round <= m_waitLoops; ++round) {
            for (int slot = 0; slot <= m_maxConnection; ++slot) {
                TConnection* c = m_connections[static_cast<size_t>(slot)].get();
                if (!c->isForLogging() && c->getStatus() == csReady) {
                    if (reserve)
                        c->setStatus(csBusy);
                    return c;
                }
            }
            for (int slot = 0; slot <= m_maxConnection; ++slot) {
                TConnection* c = m_connections[static_cast<size_t>(slot)].get();
                if (!c->isForLogging() && c->getStatus() == csClosed) {
                    if (!c->open(quiet))
                        return nullptr;
                    if (reserve)
                        c->setStatus(csBusy);
                    return c;
                }
            }
            waitForConnection();
        }
        throw EDataControllerError(QStringLiteral("getAvailableConnection - Timeout waiting for available database connections.\r\r") +
                                       statusReport(),
                                   3028);
    });
}

void TDataController::waitForConnection()
{
    // Timers and posted events run meanwhile, but no user input is delivered: a click or
    // key press waits until a connection has been found.
    THiresTimer& wait = THiresTimer::instance();
    wait.setDelay(m_waitMilliseconds);
    wait.sleepUntil(QEventLoop::ExcludeUserInputEvents);
}

void TDataController::releaseConnection(TConnection* connection)
{
    if (!connection || connection == m_pinned)
        return;
    if (connection->getStatus() == csBusy || connection->getStatus() == csError)
        connection->setStatus(csReady);
}

QString TDataController::statusReport() const
{
    QString report;
    for (int slot = 0; slot < kPoolSize; ++slot) {
        const TConnection* c = m_connections[static_cast<size_t>(slot)].get();
        report += QStringLiteral("Con %1 - ").arg(slot) + QLatin1String(statusName(c->getStatus()));
        if (c->getStatus() == csBusy || c->getStatus() == csError)
            report += c->getLastSQL();
        report += QLatin1Char('\r');
    }
    return report;
}

int TDataController::permissionFromGrants(const QList<QPair<int, int>>& rows)
{
    int bits = 0;
    for (const auto& [action, protectType] : rows) {
        int bit = 0;
        switch (action) {
        case 193: bit = tpSelect; break;
        case 195: bit = tpInsert; break;
        case 196: bit = tpDelete; break;
        case 197: bit = tpUpdate; break;
        default: continue;
        }
        if (protectType == 205)
            bits |= bit;
        else
            bits &= ~bit;
    }
    return bits;
}

int TDataController::getPermission(const QString& user, const QString& table)
{
    return failure::guarded<EDataControllerError, EDataControllerAccessViolation>(3014, "getPermission", [&] {
        if (m_adoDialect == addSQLServer) {
            const QString sql = QStringLiteral("SELECT p.action, p.protecttype FROM sysprotects p "
                                               "INNER JOIN sysobjects o ON o.id = p.id, sysusers u "
                                               "WHERE o.name = %1 AND u.name = %2 AND ( p.uid = u.uid OR p.uid = u.gid )")
                                    .arg(Q(table), Q(user));
            TLiteQuery query(this, sql);
            QList<QPair<int, int>> rows;
            for (; !query.eof(); query.next())
                rows.append({query.asInteger(0), query.asInteger(1)});
            return permissionFromGrants(rows);
        }
        if (getDialect() == sdPostgreSQL) {
            const QString role = user.isEmpty() ? QStringLiteral("current_user") : Q(user);
            const QString name = Q(table);
            auto right = [&](const char* privilege, int bit) {
                // One pass: a "%1" inside the names must stay as it is.
                return QStringLiteral("CASE WHEN has_table_privilege( %1, %2, '%3' ) THEN %4 ELSE 0 END")
                    .arg(role, name, QLatin1String(privilege), QString::number(bit));
            };
            const QString sql = QStringLiteral("SELECT CASE WHEN to_regclass( %1 ) IS NULL OR NOT EXISTS "
                                               "( SELECT 1 FROM pg_roles WHERE rolname = %2 ) THEN 0 ELSE %3 + %4 + %5 + %6 END")
                                    .arg(name, role, right("SELECT", tpSelect), right("INSERT", tpInsert),
                                         right("DELETE", tpDelete), right("UPDATE", tpUpdate));
            return TLiteQuery::singleLongDC(this, sql);
        }
        return static_cast<int>(tpAll);
    });
}

int TDataController::getTablePermission(const QString& table)
{
    return getPermission(getTrustedUsername(), table);
}

void TDataController::trace(const QString& statement)
{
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
        if (m_pinned && m_transactionDoomed)
            return true;
        if (m_multiThread && !m_pinned) {
            TConnection* c = getAvailableConnection(true, false);
            if (!c)
                return true;
            c->startActionThread(statement);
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
    return failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(3022, "actionQueryDetecting", [&] {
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

bool TDataController::insertWithNewKey(const QString& table, const QString& keyColumn,
                                       const std::function<QString(int)>& makeInsert, int* key)
{
    return failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(3018, "insertWithNewKey", [&] {
        constexpr int kAttempts = 10;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const int next = TLiteQuery::autoNumberDC(this, table, keyColumn);
            const TActionResult result = actionQueryDetecting(makeInsert(next));
            if (result == TActionResult::Succeeded) {
                if (key)
                    *key = next;
                return false;
            }
            if (result == TActionResult::Failed)
                return true;
        }
        // Still colliding: one last attempt that reports its error like any other.
        const int next = TLiteQuery::autoNumberDC(this, table, keyColumn);
        const bool failed = actionQuery(makeInsert(next));
        if (!failed && key)
            *key = next;
        return failed;
    });
}

void TDataController::beginTransaction()
{
    failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(3015, "beginTransaction", [&] {
        if (m_transactionDepth == 0) {
            TConnection* c = getAvailableConnection(true, false);
            if (!c)
                throw EDataControllerError(QStringLiteral("beginTransaction - no database connection"), 3015);
            QSqlDatabase db = c->database();
            if (!db.transaction()) {
                releaseConnection(c);
                throw EDataControllerError(QStringLiteral("beginTransaction - ") + db.lastError().text(), 3015);
            }
            m_pinned = c;
            m_transactionOpen = true;
            m_transactionDoomed = false;
        }
        ++m_transactionDepth;
    });
}

bool TDataController::commitTransaction()
{
    return failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(3016, "commitTransaction", [&] {
        if (m_transactionDepth == 0)
            throw EDataControllerError(QStringLiteral("commitTransaction - no transaction is open"), 3016);
        if (--m_transactionDepth > 0)
            return !m_transactionDoomed;
        TConnection* c = m_pinned;
        bool committed = false;
        QString problem;
        if (m_transactionDoomed) {
            rollbackTransactionNow();
        } else {
            QSqlDatabase db = c->database();
            committed = db.commit();
            if (!committed) {
                problem = db.lastError().text();
                db.rollback();
            }
            m_transactionOpen = false;
        }
        m_pinned = nullptr;
        m_transactionDoomed = false;
        releaseConnection(c);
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
        rollbackTransactionNow();
        if (--m_transactionDepth == 0) {
            TConnection* c = m_pinned;
            m_pinned = nullptr;
            m_transactionDoomed = false;
            releaseConnection(c);
        }
    });
}

void TDataController::rollbackTransactionNow()
{
    if (m_pinned && m_transactionOpen) {
        QSqlDatabase db = m_pinned->database();
        db.rollback();
    }
    m_transactionOpen = false;
    if (m_pinned)
        m_transactionDoomed = true;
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
    static const QList<QPair<QString, int>> names = {
        {QStringLiteral("STANDARD"), 1}, {QStringLiteral("MSSQL"), 4},    {QStringLiteral("MSACCESS"), 2},
        {QStringLiteral("ORACLE"), 3},   {QStringLiteral("DB2"), 5},      {QStringLiteral("ODBC"), 6},
        {QStringLiteral("DBASE"), 7},    {QStringLiteral("FOXPRO"), 8},   {QStringLiteral("INFORMIX"), 9},
        {QStringLiteral("INTRBASE"), 10}, {QStringLiteral("SYBASE"), 11},
    };
    for (const auto& [name, kind] : names)
        if (provider == name)
            return kind;
    if (provider.startsWith(QLatin1String("OLE:")))
        return 12;
    if (provider.startsWith(QLatin1String("ODBC:")))
        return 13;
    throw EDataControllerError(QStringLiteral("databaseDriverName - Invalid driver name: ") + provider, 3011);
}

TADODialect TDataController::providerDialect(const QString& name)
{
    static const QList<QPair<QString, TADODialect>> words = {
        {QStringLiteral("*.mdb"), addAccess},      {QStringLiteral("Jet"), addAccess},
        {QStringLiteral("SQL Server"), addSQLServer}, {QStringLiteral("Oracle"), addOracle},
        {QStringLiteral("DB2"), addDB2},           {QStringLiteral("SQLOLEDB"), addSQLServer},
        {QStringLiteral("SQLite"), addSQLite},     {QStringLiteral("PostgreSQL"), addPostgreSQL},
    };
    for (const auto& [word, dialect] : words)
        if (name.contains(word))
            return dialect;
    return addNIL;
}

TADODialect TDataController::dbmsDialect(const QString& dbmsName)
{
    static const QList<QPair<QString, TADODialect>> words = {
        {QStringLiteral("ACCESS"), addAccess},  {QStringLiteral("SQL Server"), addSQLServer},
        {QStringLiteral("Oracle"), addOracle},  {QStringLiteral("DB2"), addDB2},
        {QStringLiteral("SQLite"), addSQLite},  {QStringLiteral("PostgreSQL"), addPostgreSQL},
    };
    for (const auto& [word, dialect] : words)
        if (dbmsName.contains(word, Qt::CaseInsensitive))
            return dialect;
    return addNIL;
}

int TDataController::getDialect() const
{
    return m_dialectOverride != 0 ? m_dialectOverride : m_driverKind;
}

QString TDataController::defaultProvider()
{
    return QStringLiteral("OLE: ") + kSQLiteProvider;
}

bool TDataController::isProviderInstalled(const QString& provider)
{
    int kind = 0;
    try {
        kind = databaseDriverName(provider);
    } catch (const EDataControllerError&) {
        return false;
    }
    const bool odbc = QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"));
    if (kind == 12) {
        const QString name = provider.mid(4).trimmed();
        if (name == kSQLiteProvider)
            return QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"));
        if (name == kPostgreSQLProvider)
            return QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"));
        return false;
    }
    if (kind == 13)
        return odbc && TOdbcDriverManager::isDriverInstalled(provider.mid(5).trimmed());
    if (kind == 2)
        return false;
    if (kind == 6)
        return odbc;
    const ClassicEngine* engine = classicEngine(kind);
    return odbc && engine && !installedDriverFor(*engine).isEmpty();
}

QString TDataController::installedProviderOrDefault(const QString& provider)
{
    return isProviderInstalled(provider) ? provider : defaultProvider();
}

bool TDataController::isUniqueViolation(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("23505") || code == QLatin1String("2067") || code == QLatin1String("1555"))
        return true;
    const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
    return text.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("duplicate key value violates unique constraint"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("23505"));
}

void TDataController::showADOError(const QString& message, const QSqlError* error, int& answer, const QString* statement,
                                   TConnection* connection)
{
    answer = TfrmMessageDlg::showDatabaseError(message, formatADOError(error, connection, statement), mkError,
                                               mbCancelAbortRetry, 0);
}

void TDataController::showBDEError(const QString& message, const QSqlError* error, int& answer, const QString* statement,
                                   TConnection* connection)
{
    const QList<TEngineErrorEntry> entries = error ? engineErrorEntries(*error) : QList<TEngineErrorEntry>();
    answer = TfrmMessageDlg::showDatabaseError(message, formatBDEError(error ? &entries : nullptr, connection, statement),
                                               mkError, mbCancelAbortRetry, 0);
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

std::function<void(int)> TDataController::setTerminateHook(std::function<void(int)> hook)
{
    std::function<void(int)> before = terminateHook();
    terminateHook() = hook ? std::move(hook) : [](int exitCode) { std::exit(exitCode); };
    return before;
}

void TDataController::terminate(int exitCode)
{
    terminateHook()(exitCode);
}

void TDataController::waitForActionThreads()
{
    while (!m_threads.isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void TDataController::threadFinished(TActionQueryThread* thread)
{
    if (!m_threads.removeOne(thread))
        return;
    TConnection* c = thread->connection();
    c->setLastSQL(thread->statement());
    c->m_rowsAffected = thread->rowsAffected();
    c->setStatus(csReady);
    emit OnActionThreadFinished(thread->statement(), c, thread->failed(), thread->rowsAffected());
    thread->deleteLater();
}

void TDataController::setADODialect(TADODialect dialect)
{
    m_adoDialect = dialect;
    m_dialectOverride = sqlLiteral::dialectOfADODialect(dialect);
}

void TDataController::setMaxConnection(int value)
{
    m_maxConnection = value > 9 ? 9 : (value < 1 ? 1 : value);
}

void TDataController::setMultiSession(bool value)
{
    if (m_statusValue != csClosed)
        throw EDataControllerError(QStringLiteral("setMultiSession - Cannot change this value on an open database!"), 3010);
    m_multiSession = value;
}

void TDataController::setMultiThread(bool value)
{
    if (m_statusValue != csClosed)
        throw EDataControllerError(QStringLiteral("setMultiThread - Cannot change this value on an open database!"), 3010);
    m_multiThread = value;
}

void TDataController::setProvider(const QString& value)
{
    const int kind = value.isEmpty() ? 0 : databaseDriverName(value);
    m_provider = value;
    m_driverKind = kind;
    m_providerName = kind == 12 || kind == 13 ? value.mid(value.indexOf(QLatin1Char(':')) + 1).trimmed() : QString();
}

QString TDataController::getTrustedUsername() const
{
    return m_trustedConnection ? TSystem::instance().getUser() : m_username;
}

void TDataController::setStatus(TConnectionStatus value)
{
    if (m_statusValue != csFatal)
        m_statusValue = value;
}
