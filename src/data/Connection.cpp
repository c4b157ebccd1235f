/*
 * Turns the controller's login values into a Qt driver and its parameters, opens a named
 * QSqlDatabase with them and runs action statements on it. Opening goes from working out the
 * target through the login and the dialect to the session handshake, and only then does the status
 * become ready. Each statement marks the connection busy, and a failure goes to the controller's
 * error dialog, whose answer decides between another attempt and giving up. Kept prepared SELECTs,
 * the idle timer and the status all hang on the same Qt connection name, so closing clears them
 * together.
 */
#include "data/Connection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <cstdlib>
#include <stdexcept>

#include "data/ConnectionString.h"
#include "data/DriverKind.h"
#include "data/Providers.h"
#include "data/StatementRunner.h"
#include "foundation/MessageDlg.h"
#include "foundation/MousePointer.h"
#include "platform/OdbcDrivers.h"

using namespace providers;

namespace {

// A function-local static is built on first use, so a hook can be installed even during static
// initialisation.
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
    // A closing brace inside the value is doubled so that it does not end the value: "a}b;c"
    // becomes "{a}}b;c}".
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
    // "db1:5433" gives host "db1" and port 5433, while "db1:x" stays whole with port -1. Text with
    // several colons, such as the IPv6 address "::1", is never split.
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

}  // namespace

// ---------------------------------------------------------------------------------------
// TConnectionOwner

std::function<void(int)> TConnectionOwner::setTerminateHook(std::function<void(int)> hook)
{
    // The previous hook is returned so that the caller can put it back later; an empty function
    // restores the plain exit.
    std::function<void(int)> before = terminateHook();
    terminateHook() = hook ? std::move(hook) : [](int exitCode) { std::exit(exitCode); };
    return before;
}

// An installed hook may return, so code after a call to this must still leave its objects in
// order.
void TConnectionOwner::terminate(int exitCode)
{
    terminateHook()(exitCode);
}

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
    // False where no user name or password is sent: SQLite files and trusted SQL Server logins.
    bool passCredentials = true;
    TADODialect dialect = addNIL;
    QString problem;  // why it cannot be opened on this computer
    // Empty while fileMissing is set means that no file was named at all; open words its message
    // accordingly.
    QString missingFile;
    bool fileMissing = false;
};

TConnection::TConnection(TConnectionOwner* controller, int slot, const QString& name, bool forLogging)
    : m_controller(controller), m_slot(slot), m_name(name), m_forLogging(forLogging)
{
    // Controller 2 with slot 0 gives "quillory.2.0". Qt looks connections up by this name, so it
    // must differ between any two that exist together.
    m_connectionName = QStringLiteral("quillory.%1.%2").arg(controller->serial()).arg(slot);
}

TConnection::~TConnection()
{
    // Closing fires a status event whose listener may throw, and an exception that leaves a
    // destructor ends the program.
    try {
        close();
    } catch (...) {
        // A destructor reports nothing.
    }
    delete m_idleTimer;
}

QSqlDatabase TConnection::database() const
{
    // The false keeps Qt from opening the connection as a side effect of the lookup.
    return QSqlDatabase::database(m_connectionName, false);
}

bool TConnection::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && database().isOpen();
}

QString TConnection::getDatabaseName() const
{
    // Only the last suffix is dropped: "/data/book.v2.db" with the name "log" gives "book.v2.log".
    const QString base = QFileInfo(m_controller->getDatasource()).completeBaseName();
    return m_name.isEmpty() ? base : base + QLatin1Char('.') + m_name;
}

TConnection::Target TConnection::target() const
{
    const TConnectionOwner& dc = *m_controller;
    Target t;
    const int kind = dc.getDriverKind();
    const QString name = dc.providerName();
    if (kind == dkOLE) {
        if (name == kSQLiteProvider) {
            t.driver = QStringLiteral("QSQLITE");
            t.dialect = addSQLite;
            // The datasource wins over the host. A name without a slash is looked for in the
            // application's data folder, not in the current one.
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
            // The URI option makes the driver read the "file:" form. Percent-encoding keeps "?"
            // and "#" from ending the path there, so "a#1.db" is passed as "a%231.db". A locked
            // database is waited for up to 5000 ms.
            t.options = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000");
            t.passCredentials = false;
        } else if (name == kPostgreSQLProvider) {
            t.driver = QStringLiteral("QPSQL");
            t.dialect = addPostgreSQL;
            // The Qt driver takes the port separately, while the shown text keeps the host as it
            // was entered.
            splitHost(dc.getHost(), t.host, t.port);
            t.databaseName = dc.getDatasource();
            t.options = QStringLiteral("connect_timeout=15");
            t.shown = QStringLiteral("Server=") + dc.getHost() + QStringLiteral(";Database=") + t.databaseName +
                QStringLiteral(";UID=") + dc.getUsername();
        } else {
            t.problem = QStringLiteral(
                            "The database provider \"%1\" is not available on this computer; "
                            "use \"OLE: %2\" or \"OLE: %3\".")
                            .arg(name, kSQLiteProvider, kPostgreSQLProvider);
        }
        return t;
    }

    t.driver = QStringLiteral("QODBC");
    if (kind == dkODBCDriver) {
        t.dialect = providerDialect(name);
        t.shown = QStringLiteral("DRIVER=") + braced(name);
        if (t.dialect == addAccess) {
            if (!dc.getHost().isEmpty()) {
                t.shown += QStringLiteral(";DBQ=") + braced(dc.getHost());
            } else {
                // A bare name is looked for beside the program and gets a suffix if it has none:
                // "book" becomes "book.mdb" in the program's folder. The suffix test ignores case.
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
                // Only PostgreSQL hosts are split; for other engines the server text goes to the
                // driver unchanged.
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
            // Checked here so that the person gets a message naming the file rather than a driver
            // error.
            if (t.dialect == addSQLite && !QFileInfo(dc.getDatasource()).isFile()) {
                t.fileMissing = true;
                t.missingFile = dc.getDatasource();
            }
        }
        if (t.dialect == addSQLServer && dc.getTrustedConnection()) {
            t.shown += QStringLiteral(";Trusted_Connection=Yes");
            t.passCredentials = false;
        }
        // An empty driver list is not taken as proof that the driver is missing; in that case the
        // attempt to open decides.
        if (!TOdbcDriverManager::drivers().isEmpty() && !TOdbcDriverManager::isDriverInstalled(name))
            t.problem = QStringLiteral("The ODBC driver \"%1\" is not installed on this computer.").arg(name);
    } else if (kind == dkMSAccess) {
        t.problem = QStringLiteral(
            "MS Access databases cannot be opened here: there is no writable MS Access driver "
            "on Linux. Move the data into an SQLite or PostgreSQL database.");
    } else if (kind == dkODBC) {
        t.shown = QStringLiteral("DSN=") + braced(dc.getHost());
        if (!dc.getDatasource().isEmpty())
            t.shown += QStringLiteral(";Database=") + braced(dc.getDatasource());
    } else if (const ClassicEngine* engine = classicEngine(kind)) {
        const QString driver = installedDriverFor(*engine);
        if (driver.isEmpty()) {
            t.problem =
                QStringLiteral(
                    "No ODBC driver for %1 is installed on this computer (looked for a driver "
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
    // On the ODBC routes the shown text is also what the driver receives, so anything added to it
    // affects the login. The password must stay out of it; open passes that separately.
    t.databaseName = t.shown;
    return t;
}

bool TConnection::open(bool quiet)
{
    // Starting from a closed state frees the Qt connection name, which is registered again below.
    close();
    if (m_controller->getDriverKind() == dkNone)
        databaseDriverName(m_controller->getProvider());
    const Target t = target();
    // Stored before the checks, so that a failed attempt can still report what it tried to open.
    m_connectionString = t.shown;
    // The reason is noted with the controller first, so a quiet caller that only gets false can
    // still show why.
    auto fail = [&](const QString& reason) {
        m_controller->noteOpenFailure(reason);
        if (quiet)
            return false;
        throw EDBLoginError(QStringLiteral("open - ") + reason + QStringLiteral("\r\rConnection string: ") +
                                withoutPassword(m_connectionString) + QLatin1Char('\r'),
                            3055);
    };
    if (!t.problem.isEmpty())
        return fail(t.problem);
    if (t.fileMissing)
        return fail(t.missingFile.isEmpty()
                        ? QStringLiteral("No database file was named.")
                        : QStringLiteral("The database file \"%1\" does not exist.").arg(t.missingFile));
    if (!QSqlDatabase::isDriverAvailable(t.driver))
        return fail(QStringLiteral("The Qt SQL driver %1 is not installed.").arg(t.driver));

    bool opened = false;
    // Declared outside the block because the QSqlDatabase handle inside must be gone before
    // removeDatabase; Qt warns that the connection is still in use otherwise.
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
        // The database's own message is preferred, as the combined text also carries the driver's
        // wording.
        const QString reason = error.databaseText().isEmpty() ? error.text() : error.databaseText();
        return fail(reason.trimmed());
    }
    m_driverName = t.driver;

    // On these two routes the dialect was derived from the provider or driver name, so the name
    // that the database itself reports takes precedence. This has to be settled before the
    // handshake, which asks the controller for its dialect.
    if (m_controller->getDriverKind() == dkOLE || m_controller->getDriverKind() == dkODBCDriver) {
        TADODialect dialect = t.dialect;
        const TADODialect reported = dbmsDialect(TOdbcDriverManager::dbmsName(database()));
        if (reported != addNIL)
            dialect = reported;
        m_controller->setADODialect(dialect);
    }
    QSqlDatabase db = database();
    handshake(db);
    setStatus(csReady);
    if (m_controller->getTimeoutMinutes() > 0 && m_controller->getTimeoutAction() != taNothing) {
        // The timer outlives a close and is used again at the next open, so its signal is
        // connected only once.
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
        // The first program to open a new SQLite file turns it to WAL mode; one that opens
        // it meanwhile waits, as for any other writer.
        QSqlError error;
        if (!TStatementRunner::retryWhileBusy(
                [&](QSqlError* failed) {
                    return TStatementRunner::runHandshake(db, m_controller->getDialect(), m_controller->getDriverKind(),
                                                          failed);
                },
                &error)) {
            // The reason is noted before anything is torn down, and the connection is
            // unregistered, so a session without its settings is never used.
            const QString reason = error.databaseText().isEmpty() ? error.text() : error.databaseText();
            m_controller->noteOpenFailure(reason.trimmed());
            db.close();
            QSqlDatabase::removeDatabase(m_connectionName);
            throw std::runtime_error(reason.trimmed().toStdString());
        }
    });
}

void TConnection::close()
{
    // Both are tested because a connection is already registered with Qt, yet still has the closed
    // status, between the login and the end of the handshake.
    if (m_status == csClosed && !QSqlDatabase::contains(m_connectionName))
        return;
    if (m_idleTimer)
        m_idleTimer->stop();
    // Listeners hear of the change while the database is still open.
    if (m_status != csClosed)
        setStatus(csClosed);
    // Prepared statements belong to the connection: they go before it does.
    m_kept.clear();
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = database();
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_driverName.clear();
}

bool TConnection::takeKept(const QString& select, QSqlQuery& query)
{
    // The statement leaves the map while it is being read. A second reader of the same text
    // meanwhile finds none and gets a newly prepared one, so the two never move each other's
    // cursor.
    const auto kept = m_kept.find(select);
    if (kept != m_kept.end()) {
        query = std::move(kept->second);
        m_kept.erase(kept);
        return true;
    }
    if (!isOpen())
        return false;
    QSqlQuery prepared(database());
    // Forward-only mode has to be set before the statement is prepared and run; the driver then
    // need not cache rows.
    prepared.setForwardOnly(true);
    if (!prepared.prepare(select))
        return false;
    query = std::move(prepared);
    return true;
}

void TConnection::giveKeptBack(const QString& select, QSqlQuery&& query)
{
    // Only a few texts are ever kept; should that grow, the connection starts afresh.
    constexpr size_t kMostKept = 16;
    // Ends the read and releases its resources, such as SQLite's read lock, but leaves the
    // statement prepared.
    query.finish();
    // A statement of a database that was closed (and perhaps opened again) while it was
    // read belongs to no open database: it is dropped, never run again.
    const QSqlDatabase db = database();
    if (!db.isOpen() || query.driver() != db.driver() || query.lastQuery() != select)
        return;
    // With 16 statements held, the next one given back empties the map and is then the only one in
    // it.
    if (m_kept.size() >= kMostKept)
        m_kept.clear();
    // When two readers of the same text both return their statement, the later one replaces the
    // earlier.
    m_kept.insert_or_assign(select, std::move(query));
}

bool TConnection::reopenIfLost()
{
    // An SQLite file has no server session to lose, so there is nothing to reopen for it.
    if (m_controller->getDialect() != sdPostgreSQL || m_controller->pinnedConnection() == this ||
        !QSqlDatabase::contains(m_connectionName))
        return false;
    QSqlDatabase db = database();
    // An answer to this probe shows that the session is alive and that the statement failed for a
    // reason of its own.
    if (db.isOpen() && QSqlQuery(db).exec(QStringLiteral("SELECT 1")))
        return false;
    // The prepared statements went with the old session.
    m_kept.clear();
    db.close();
    // The QSqlDatabase still holds its login parameters, so the target need not be worked out
    // again.
    if (!db.open())
        return false;
    QSqlError error;
    // Session settings ended with the old session, so the handshake must be repeated before any
    // statement runs.
    if (!TStatementRunner::runHandshake(db, m_controller->getDialect(), m_controller->getDriverKind(), &error)) {
        db.close();
        return false;
    }
    return true;
}

void TConnection::setStatus(TConnectionStatus status)
{
    // The event comes before the store, so a listener that throws leaves the old status in place.
    try {
        m_controller->connectionStatusChanging(this, status);
    } catch (const std::exception& e) {
        throw EConnectionError(QStringLiteral("setStatus - ") + exceptionMessage(e), 3062);
    }
    if (m_status != csFatal)
        m_status = status;
}

void TConnection::restartIdleCountdown()
{
    // Counted in ticks of 30 seconds, two to the minute. For 10 minutes it starts at 20; 19 ticks
    // bring it down to 1 and the 20th finds it below 2 and acts. The first tick may come early, so
    // the wait lies between 9.5 and 10 minutes.
    m_idleCountdown = m_controller->getTimeoutMinutes() * 2;
}

void TConnection::onIdleTimer()
{
    // With any action other than taClose, taPing included, the countdown merely starts again here.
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
    // Pointer and status changes are undone on both ways out, normal and by exception. The result
    // starts as Failed, so a break that sets nothing reports a failure.
    TConnectionOwner& dc = *m_controller;
    m_rowsAffected = 0;
    m_lastSQL = statement;
    dc.announce(statement, this);
    setStatus(csBusy);
    TMousePointer::instance().push(crAppStart);
    TActionResult result = TActionResult::Failed;
    try {
        QSqlDatabase db = database();
        // Each turn is one attempt with its own query object, framed by one active and one
        // inactive event.
        for (;;) {
            dc.connectionSQLActive(statement, this, true);
            QSqlQuery query(db);
            QSqlError error;
            // The flag is true only inside a PostgreSQL transaction, where a failed statement
            // makes the server refuse the following ones until a rollback.
            const bool ok = TStatementRunner::execute(
                db, query, statement, dc.pinnedConnection() == this && dc.getDialect() == sdPostgreSQL, &error);
            if (ok) {
                // Read from the query now, since the object is gone at the end of this turn.
                m_rowsAffected = query.numRowsAffected();
                restartIdleCountdown();
                dc.connectionSQLActive(statement, this, false);
                result = TActionResult::Succeeded;
                break;
            }
            dc.connectionSQLActive(statement, this, false);
            // Answered before the reopening, the ignore setting and the dialog, so the caller
            // alone deals with the collision and no rollback is done here.
            if (detectUnique && TStatementRunner::isUniqueViolation(error)) {
                result = TActionResult::UniqueViolation;
                break;
            }
            // The answer is not needed: the original error is handled either way, and db refers to
            // the same named connection, so a Retry uses the reopened session.
            reopenIfLost();
            if (dc.getIgnoreErrors())
                break;
            // Only Retry runs the statement again; every other answer ends it.
            const int answer = dc.askAboutError(QStringLiteral("Error Updating Database"), error, statement, this);
            if (answer != mrRetry) {
                // The rollback comes before a possible Abort, since terminate normally does not
                // return. Outside a transaction there is nothing to undo.
                if (dc.pinnedConnection() == this)
                    dc.rollbackTransactionNow();
                if (answer == mrAbort)
                    TConnectionOwner::terminate(1);
                break;
            }
        }
    } catch (...) {
        // A pinned connection stays busy between statements, because its transaction is still
        // open.
        if (dc.pinnedConnection() != this)
            setStatus(csReady);
        TMousePointer::instance().pop();
        throw;
    }
    if (dc.pinnedConnection() != this)
        setStatus(csReady);
    TMousePointer::instance().pop();
    return result;
}
