/*
 * Prepares databases for the benchmarks and the book writer before a data controller works on
 * them. Each setup task opens its own short-lived Qt connection, runs its statements and closes it
 * again, handing failures back as a false result with a text. Creating and dropping databases
 * share one path that checks the engine and the name before connecting. The controller functions
 * at the end translate the same target into the controller's settings, which have to be in place
 * before it is opened.
 */
#include "support/BenchDatabase.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <cstdio>

#include "data/DataController.h"
#include "schemas/engine/CreationScript.h"

namespace quillory::bench {

namespace {

// Qt replaces an existing connection when a name is added again, so each connection gets a new
// number: the first ends in .1, the next in .2. The counter is atomic, so calls from several
// threads get different names too.
QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("quillory.bench.setup.%1").arg(++counter);
}

// A private Qt connection to a database of the target (the target's own when name is
// empty); closed and removed when it goes.
class SetupConnection {
public:
    // Does not throw when opening fails: the error text is kept, and callers have to ask isOpen()
    // before using database().
    SetupConnection(const DatabaseTarget& target, const QString& databaseName = QString())
        : m_name(nextConnectionName())
    {
        QSqlDatabase db;
        if (target.engine == BenchEngine::SQLite) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
            db.setDatabaseName(target.sqliteFile);
            // Lets a statement wait up to 5000 ms for a lock held by another connection before it
            // fails as busy.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
            db.setHostName(target.host);
            db.setPort(target.port);
            db.setDatabaseName(databaseName.isEmpty() ? target.database : databaseName);
            db.setUserName(target.user);
            db.setPassword(target.password);
        }
        // On PostgreSQL, messages below warning level are turned off for this session, such as the
        // notice that DROP DATABASE IF EXISTS gives for a missing database.
        if (!db.open())
            m_error = db.lastError().text();
        else if (target.engine == BenchEngine::PostgreSQL)
            QSqlQuery(db).exec(QStringLiteral("SET client_min_messages = warning"));
    }
    ~SetupConnection()
    {
        {
            // The inner block ends this handle before removeDatabase, which otherwise warns that
            // the connection is still in use. The false keeps the lookup from opening a connection
            // that failed to open.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // A copy would share the connection name, and the first of the two to go would remove the
    // connection under the other.
    SetupConnection(const SetupConnection&) = delete;
    SetupConnection& operator=(const SetupConnection&) = delete;

    bool isOpen() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // Handles and queries made from this must go before the SetupConnection does. The functions
    // below declare their query after the connection, so it is destroyed first.
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    QString m_error;
};

// Callers may pass null when they do not want the reason.
void setWhy(QString* why, const QString& text)
{
    if (why)
        *why = text;
}

}  // namespace

QString DatabaseTarget::describe() const
{
    if (engine == BenchEngine::SQLite)
        return QStringLiteral("SQLite file ") + sqliteFile;
    return QStringLiteral("PostgreSQL database %1 on %2:%3").arg(database, host).arg(port);
}

// An empty password is accepted, since a server may not ask for one. An unset port fails the
// number conversion and counts as missing. The target is filled in as far as possible even when
// the result is false.
bool postgresTargetFromEnvironment(DatabaseTarget& target, QString* why)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    target.engine = BenchEngine::PostgreSQL;
    target.host = env.value(QStringLiteral("QUILLORY_PG_HOST"));
    target.database = env.value(QStringLiteral("QUILLORY_PG_DATABASE"));
    target.user = env.value(QStringLiteral("QUILLORY_PG_USER"));
    target.password = env.value(QStringLiteral("QUILLORY_PG_PASSWORD"));
    bool ok = false;
    target.port = env.value(QStringLiteral("QUILLORY_PG_PORT")).toInt(&ok);
    if (target.host.isEmpty() || target.database.isEmpty() || target.user.isEmpty() || !ok || target.port <= 0) {
        setWhy(why,
               QStringLiteral("QUILLORY_PG_HOST, QUILLORY_PG_PORT, QUILLORY_PG_DATABASE and QUILLORY_PG_USER "
                              "must all be set"));
        return false;
    }
    return true;
}

bool isPlainDatabaseName(const QString& name)
{
    // Length 63 is PostgreSQL's usual limit for a name: one first character and up to 62 more. So
    // book_10y passes, while 10y_book (leading digit) and my-book (hyphen) do not.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return plain.match(name).hasMatch();
}

namespace {

// A database name cannot be bound as a query parameter, so it is put into the statement text; the
// name check therefore has to stay ahead of statement.arg(name). No transaction is begun, because
// PostgreSQL refuses CREATE DATABASE and DROP DATABASE inside one.
bool serverStatement(const DatabaseTarget& server, const QString& name, const QString& statement, QString* why)
{
    if (server.engine != BenchEngine::PostgreSQL) {
        setWhy(why, QStringLiteral("databases are created on a PostgreSQL server only"));
        return false;
    }
    if (!isPlainDatabaseName(name)) {
        setWhy(why, QStringLiteral("\"%1\" is no plain database name (letters, digits and _)").arg(name));
        return false;
    }
    SetupConnection connection(server);
    if (!connection.isOpen()) {
        setWhy(why, connection.error());
        return false;
    }
    QSqlQuery query(connection.database());
    if (!query.exec(statement.arg(name))) {
        setWhy(why, query.lastError().text());
        return false;
    }
    return true;
}

}  // namespace

// Fails when a database of that name already exists.
bool createPostgresDatabase(const DatabaseTarget& server, const QString& name, QString* why)
{
    return serverStatement(server, name, QStringLiteral("CREATE DATABASE %1"), why);
}

// A database that is already gone counts as success, and FORCE ends sessions still connected to
// it, which would otherwise block the drop.
bool dropPostgresDatabase(const DatabaseTarget& server, const QString& name, QString* why)
{
    return serverStatement(server, name, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)"), why);
}

bool runSetupStatements(const DatabaseTarget& target, const QStringList& statements, QString* why)
{
    SetupConnection connection(target);
    if (!connection.isOpen()) {
        setWhy(why, connection.error());
        return false;
    }
    QSqlQuery query(connection.database());
    // Statements run in list order on one connection. No transaction is opened here, so this
    // function does not undo what earlier statements did when a later one fails.
    for (const QString& statement : statements) {
        if (!query.exec(statement)) {
            setWhy(why, statement.left(200) + QStringLiteral(": ") + query.lastError().text());
            return false;
        }
    }
    return true;
}

// A false result means the database could not be opened, not that tables are missing; *has is
// written only on success.
bool hasProgramTables(const DatabaseTarget& target, bool* has, QString* why)
{
    SetupConnection connection(target);
    if (!connection.isOpen()) {
        setWhy(why, connection.error());
        return false;
    }
    // The name is compared without regard to case because PostgreSQL folds unquoted table names to
    // lower case.
    const QStringList tables = connection.database().tables();
    *has = tables.contains(QStringLiteral("Policy"), Qt::CaseInsensitive);
    return true;
}

bool createProgramTables(const DatabaseTarget& target, QString* why)
{
    const TDatabaseEngine engine =
        target.engine == BenchEngine::SQLite ? TDatabaseEngine::SQLite : TDatabaseEngine::PostgreSQL;
    return runSetupStatements(target, TCreationScript::statements(TCreationScript::script(engine)), why);
}

EmptyDatabase::EmptyDatabase()
{
    // The target keeps its default engine, SQLite, so only the file has to be set.
    m_target.sqliteFile = m_folder.filePath(QStringLiteral("empty.db"));
    // Set in advance for the case where the folder is invalid: the && then skips
    // createProgramTables, which would otherwise supply its own reason.
    QString why = QStringLiteral("no temporary folder");
    m_valid = m_folder.isValid() && createProgramTables(m_target, &why);
    if (!m_valid)
        std::fprintf(stderr, "the empty database cannot be made: %s\n", qPrintable(why));
}

void configureController(TDataController& controller, const DatabaseTarget& target)
{
    if (target.engine == BenchEngine::SQLite) {
        controller.setProvider(QStringLiteral("OLE: SQLite Embedded Database"));
        controller.setDatasource(target.sqliteFile);
    } else {
        controller.setProvider(QStringLiteral("OLE: PostgreSQL Database Server"));
        controller.setDatasource(target.database);
        // Host and port travel as one string, for example localhost:5432.
        controller.setHost(target.host + QLatin1Char(':') + QString::number(target.port));
        controller.setUsername(target.user);
        controller.setPassword(target.password);
    }
    const auto report = [](const QString& message, const QSqlError& error, TConnection*, const QString& statement,
                           int& answer) {
        std::fprintf(stderr, "database error: %s\n  %s\n  in: %s\n", qPrintable(message), qPrintable(error.text()),
                     qPrintable(statement.left(300)));
        answer = 2;  // Cancel: the statement fails and its caller reports it
    };
    // All three events share one handler, so an error is reported and answered the same way
    // whichever of them the controller raises.
    controller.OnADODBEngineError = report;
    controller.OnDBEngineError = report;
    controller.OnDatabaseError = report;
}

// The error handlers set by configureController stay on the controller, so later database errors
// also go to stderr.
bool openSqlite(TDataController& controller, const QString& file)
{
    DatabaseTarget target;
    target.sqliteFile = file;
    configureController(controller, target);
    if (controller.open())
        return true;
    std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
    return false;
}

}  // namespace quillory::bench
