// The data controller: provider texts, the pool and its wait, opening on each engine,
// table rights, the trace file, the idle timer and transactions.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "data/KeyGenerator.h"
#include "data/LiteQuery.h"
#include "data/StatementRunner.h"
#include "data/TableRights.h"
#include "platform/Clock.h"
#include "platform/OdbcDrivers.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedMessageBox.h"

using quillory::test::DatabaseTest;
using quillory::test::Engine;
using quillory::test::TestDatabase;

// A provider text is accepted in two forms: a bare upper-case word such as "MSACCESS", which gives
// 2, or a prefixed driver name, where the "OLE: " row gives 12 and the "ODBC: " row gives 13. The
// row's text is streamed into the expectation so that a failure names the provider.
TEST(DataController, ProviderTextsGiveDriverKinds)
{
    struct Row {
        const char* provider;
        int kind;
    } rows[] = {{"STANDARD", 1},
                {"MSACCESS", 2},
                {"ORACLE", 3},
                {"MSSQL", 4},
                {"DB2", 5},
                {"ODBC", 6},
                {"DBASE", 7},
                {"FOXPRO", 8},
                {"INFORMIX", 9},
                {"INTRBASE", 10},
                {"SYBASE", 11},
                {"OLE: Microsoft Jet 4.0 OLE DB Provider", 12},
                {"ODBC: SQL Server", 13}};
    for (const Row& row : rows)
        EXPECT_EQ(TDataController::databaseDriverName(QString::fromLatin1(row.provider)), row.kind) << row.provider;

    // The match is case-sensitive, and "OLE" without its colon and driver name is not enough.
    // ADD_FAILURE records a failure without leaving the loop, so the remaining texts are still
    // tried.
    for (const char* bad : {"msaccess", "", "OLE", "Jet"}) {
        try {
            TDataController::databaseDriverName(QString::fromLatin1(bad));
            ADD_FAILURE() << "accepted " << bad;
        } catch (const EDataControllerError& e) {
            EXPECT_EQ(e.code(), 3011);
            EXPECT_EQ(e.message(),
                      QStringLiteral("TDataController::databaseDriverName - Invalid driver name: ") +
                          QString::fromLatin1(bad));
        }
    }

    TDataController dc;
    // The setter checks the text before it stores it, so a refused value leaves the earlier
    // provider in place.
    dc.setProvider(QStringLiteral("OLE: SQLite Embedded Database"));
    EXPECT_THROW(dc.setProvider(QStringLiteral("msaccess")), EDataControllerError);
    EXPECT_EQ(dc.getProvider(), "OLE: SQLite Embedded Database");  // keeps the old value
    dc.setProvider(QString());  // an empty text is accepted...
    try {
        dc.open();  // ...but cannot be opened
        ADD_FAILURE() << "opened without a provider";
    } catch (const EDataControllerError& e) {
        EXPECT_EQ(e.code(), 3031);
        // ASSERT is needed here because first() and last() must not be called on an empty list.
        // The trace runs from the origin outwards: the 3011 of databaseDriverName comes first,
        // then the 3031 that open() adds when it wraps the caught error.
        ASSERT_EQ(e.trace().size(), 2);
        EXPECT_TRUE(e.trace().first().startsWith("3011 - "));
        // The controller's own line carries the caught message after the method name.
        EXPECT_EQ(e.trace().last(),
                  "3031 - TDataController::open - TDataController::databaseDriverName - "
                  "Invalid driver name: ");
        // message() is the last trace line without its leading "3031 - ".
        EXPECT_EQ(e.message(), "TDataController::open - TDataController::databaseDriverName - Invalid driver name: ");
    }
}

TEST(DataController, ProviderDialects)
{
    // Both the Jet provider and the Access ODBC driver name lead to addAccess, so quite different
    // names can share a dialect. A name that is not recognised gives addNIL instead of throwing,
    // unlike databaseDriverName.
    EXPECT_EQ(TDataController::providerDialect("Microsoft Jet 4.0 OLE DB Provider"), addAccess);
    EXPECT_EQ(TDataController::providerDialect("Microsoft Access Driver (*.mdb)"), addAccess);
    EXPECT_EQ(TDataController::providerDialect("SQL Server"), addSQLServer);
    EXPECT_EQ(TDataController::providerDialect("SQLOLEDB"), addSQLServer);
    EXPECT_EQ(TDataController::providerDialect("Oracle in OraClient"), addOracle);
    EXPECT_EQ(TDataController::providerDialect("SQLite Embedded Database"), addSQLite);
    EXPECT_EQ(TDataController::providerDialect("PostgreSQL Unicode"), addPostgreSQL);
    EXPECT_EQ(TDataController::providerDialect("Some Provider"), addNIL);
    // dbmsDialect takes the name of the database engine, not that of a provider or driver, and
    // must reach the same dialect constants.
    EXPECT_EQ(TDataController::dbmsDialect("PostgreSQL"), addPostgreSQL);
    EXPECT_EQ(TDataController::dbmsDialect("Microsoft SQL Server"), addSQLServer);
    EXPECT_EQ(TDataController::dbmsDialect("SQLite"), addSQLite);
}

TEST(DataController, HandshakeByDialectAndEngine)
{
    // The mode is added to what the session already has. CONCAT_WS skips NULL arguments, so NULLIF
    // keeps an empty mode from leaving a leading comma: '' becomes 'NO_BACKSLASH_ESCAPES', and
    // 'ANSI' becomes 'ANSI,NO_BACKSLASH_ESCAPES'.
    const QString mysqlMode = QStringLiteral(
        "SET SESSION sql_mode = CONCAT_WS( ',', NULLIF( @@SESSION.sql_mode, '' ), "
        "'NO_BACKSLASH_ESCAPES' )");
    // The handshake depends on all three inputs. The SQL Server dialect sends SET NOCOUNT ON for
    // driver kind 4 but nothing for kind 13, and a generic dialect still gets the backslash
    // setting when the engine name is MySQL or MariaDB. An empty list means that nothing is sent.
    struct Row {
        int dialect;
        int driverKind;
        const char* dbms;
        QStringList expected;
    } rows[] = {
        {sdSQLite, 12, "", {"PRAGMA journal_mode=WAL", "PRAGMA busy_timeout=5000"}},
        {sdPostgreSQL, 13, "PostgreSQL", {"SET standard_conforming_strings = on", "SET client_encoding = 'UTF8'"}},
        {sdSQLServer, 4, "Microsoft SQL Server", {"SET NOCOUNT ON"}},
        {sdSQLServer, 13, "Microsoft SQL Server", {}},
        {sdGeneric, 13, "Some Engine", {}},
        // Engines that may read a backslash as an escape are told not to, whatever the
        // dialect: a text then cannot end its literal early.
        {6, 6, "PostgreSQL", {"SET standard_conforming_strings = on"}},
        {sdGeneric, 13, "MySQL", {mysqlMode}},
        {sdGeneric, 13, "MariaDB", {mysqlMode}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TStatementRunner::handshakeStatements(row.dialect, row.driverKind, QString::fromLatin1(row.dbms)),
                  row.expected)
            << row.dbms << " " << row.dialect;
}

TEST(DataController, PropertiesKeepTheirRules)
{
    // This controller is never opened, so the first three checks see the built-in defaults.
    TDataController dc;
    EXPECT_EQ(dc.getMaxConnection(), 9);
    EXPECT_EQ(dc.getWaitLoops(), 500);
    EXPECT_EQ(dc.getWaitMilliseconds(), 16);
    // Out-of-range values are clamped and not refused: 20 becomes 9 and 0 becomes 1, so the range
    // is 1 to 9.
    dc.setMaxConnection(20);
    EXPECT_EQ(dc.getMaxConnection(), 9);
    dc.setMaxConnection(0);
    EXPECT_EQ(dc.getMaxConnection(), 1);

    // csFatal is final: a later setStatus(csReady) is ignored, so no caller can bring a fatal
    // controller back into use by accident.
    dc.setStatus(csFatal);
    dc.setStatus(csReady);
    EXPECT_EQ(dc.getStatus(), csFatal);
    try {
        dc.getAvailableConnection(false, false);
        ADD_FAILURE() << "a fatal controller handed out a connection";
    } catch (const EDataControllerError& e) {
        EXPECT_TRUE(e.trace().first().contains("controller is in \"Fatal\" state. Now terminating."))
            << e.getTrace().toStdString();
        EXPECT_TRUE(e.trace().first().startsWith("3027 - "));
    }
    // The refusal depends on the status being other than closed. No database was ever opened here,
    // yet the fatal state set above is enough to lock the setting.
    try {
        dc.setMultiThread(true);
        ADD_FAILURE() << "MultiThread changed on a database that is not closed";
    } catch (const EDataControllerError& e) {
        EXPECT_EQ(e.code(), 3010);
        EXPECT_EQ(e.message(), "TDataController::setMultiThread - Cannot change this value on an open database!");
    }
    // With the trusted connection switched off, the trusted user name is simply the one that was
    // set.
    dc.setTrustedConnection(false);
    dc.setUsername(QStringLiteral("alice"));
    EXPECT_EQ(dc.getTrustedUsername(), "alice");
}

TEST(DataController, ProviderNotInstalledFallsBackToTheDefault)
{
    EXPECT_EQ(TDataController::defaultProvider(), "OLE: SQLite Embedded Database");
    // These expectations depend on the machine: the ODBC driver named "PostgreSQL Unicode" has to
    // be installed where the tests run.
    EXPECT_TRUE(TDataController::isProviderInstalled("OLE: SQLite Embedded Database"));
    EXPECT_TRUE(TDataController::isProviderInstalled("OLE: PostgreSQL Database Server"));
    EXPECT_TRUE(TDataController::isProviderInstalled("ODBC: PostgreSQL Unicode"));
    // The list mixes texts that databaseDriverName accepts, such as "MSACCESS", with "garbage",
    // which has no valid form. The installed check answers false for both kinds and does not
    // throw, so a stored setting can be passed through installedProviderOrDefault whatever it
    // holds.
    for (const char* missing :
         {"OLE: Microsoft Jet 4.0 OLE DB Provider", "ODBC: No Such Driver", "MSACCESS", "garbage"}) {
        EXPECT_FALSE(TDataController::isProviderInstalled(QString::fromLatin1(missing))) << missing;
        EXPECT_EQ(TDataController::installedProviderOrDefault(QString::fromLatin1(missing)),
                  TDataController::defaultProvider());
    }
    EXPECT_EQ(TDataController::installedProviderOrDefault("OLE: PostgreSQL Database Server"),
              "OLE: PostgreSQL Database Server");
}

TEST(DataController, OpenFailsClearlyWithoutCreatingAFile)
{
    // SQLite by default creates a database file that is missing, so the controller has to notice
    // the absence before the driver opens it. The directory and its content are removed when dir
    // goes out of scope.
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.db"));
    struct Row {
        const char* provider;
        QString datasource;
        const char* reason;
    } rows[] = {
        {"OLE: SQLite Embedded Database", missing, "does not exist"},
        {"OLE: Microsoft Jet 4.0 OLE DB Provider", missing, "is not available on this computer"},
        {"MSACCESS", missing, "no writable MS Access driver"},
        {"ORACLE", missing, "No ODBC driver for Oracle"},
        {"ODBC: No Such Driver", missing, "is not installed"},
        // A bare file name lives in the user's data folder.
        {"OLE: SQLite Embedded Database", QStringLiteral("Quillory.db"),
         "Vantrell Software/Quillory/Quillory.db\" does not exist"},
        // A value cannot add keys to a connection string.
        {"ODBC: SQLite3", dir.filePath(QStringLiteral("x;PWD=evil.db")), "Database={"},
    };
    for (const Row& row : rows) {
        TDataController dc;
        dc.setProvider(QString::fromLatin1(row.provider));
        dc.setDatasource(row.datasource);
        // The password plays no part in the failures. It is set so that the check below can show
        // that it does not turn up in the error trace.
        dc.setPassword(QStringLiteral("s3cret-pw"));
        try {
            dc.open();
            ADD_FAILURE() << "opened " << row.provider;
        } catch (const EDataControllerError& e) {
            EXPECT_EQ(e.code(), 3031);
            // The reason is sought in the whole trace, because the outermost line has code 3031
            // while the cause sits further in, under 3055. In the last row the expected
            // "Database={" shows the file name being wrapped in braces, which keeps its ";PWD="
            // part inside the value.
            EXPECT_TRUE(e.getTrace().contains(QString::fromLatin1(row.reason))) << e.getTrace().toStdString();
            EXPECT_TRUE(e.getTrace().contains("3055 - ")) << e.getTrace().toStdString();
            EXPECT_FALSE(e.getTrace().contains("s3cret-pw"));
        }
        // A failed open ends in csClosed, not in a half-open or fatal state.
        EXPECT_EQ(dc.getStatus(), csClosed);
        // A second, fresh controller takes the same settings through open(true), which reports the
        // failure as false instead of throwing.
        TDataController quiet;
        quiet.setProvider(QString::fromLatin1(row.provider));
        quiet.setDatasource(row.datasource);
        EXPECT_FALSE(quiet.open(true)) << row.provider;
    }
    // Checked after all the rows, since several of them were pointed at this path.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(DataController, FailedPostgresLoginIsALoginErrorWithoutThePassword)
{
    TestDatabase db(Engine::PostgreSQL);
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    for (const char* provider : {"OLE: PostgreSQL Database Server", "ODBC: PostgreSQL Unicode"}) {
        TDataController dc;
        // configure() fills in the connection settings of the test database, so the provider, data
        // source and password must be replaced after it.
        db.configure(dc);
        dc.setProvider(QString::fromLatin1(provider));
        dc.setDatasource(QStringLiteral("no_such_database"));
        // The ";" and "}" are the characters that can end a value in an ODBC connection string, so
        // they put the quoting to work as well.
        dc.setPassword(QStringLiteral("wrong;pass}word"));
        try {
            dc.open();
            ADD_FAILURE() << "logged in to a database that does not exist";
        } catch (const EDataControllerError& e) {
            EXPECT_TRUE(e.getTrace().contains("3055 - TDataController::open - ")) << e.getTrace().toStdString();
            // Only the part before the "}" is searched for. Brace quoting doubles that character,
            // so a search for the full password would miss a quoted copy of it in the trace.
            EXPECT_FALSE(e.getTrace().contains("wrong;pass")) << e.getTrace().toStdString();
        }
    }
}

TEST(DataController, OdbcCredentialsCannotAddConnectionKeys)
{
    TestDatabase db(Engine::PostgreSQLOdbc);
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    TDataController dc;
    db.configure(dc);
    // A password with a ";" in it is one value: it does not name another database.
    dc.setPassword(db.postgres().password + QStringLiteral(";Database=") + db.postgres().database);
    // The lengthened text is no longer the user's own password, so this open relies on a server
    // that admits the user without checking it. If the text were split at the ";", the session
    // would land in the other database and current_database() would give its name.
    ASSERT_TRUE(dc.open());
    EXPECT_EQ(TLiteQuery::singleStringDC(&dc, "SELECT current_database()", false), db.name());
    // Nor does a user name: there is no such user, so nothing opens.
    TDataController other;
    db.configure(other);
    other.setUsername(db.postgres().user + QStringLiteral(";Database=") + db.postgres().database);
    EXPECT_FALSE(other.open(true));
}

// Each TEST_P below runs once per engine. The fixture supplies dc, a controller that is already
// open, and db, which reaches the same database over a connection of its own. Work done through db
// therefore does not pass through the controller, and db->value sees only what the controller has
// committed.
class ControllerOnEngines : public DatabaseTest {};

TEST_P(ControllerOnEngines, OpensWithTheEnginesDialectAndHandshake)
{
    // Opening the controller opens slot 0 only. The other slots stay closed until they are needed.
    const TConnection* c = dc->connection(0);
    EXPECT_EQ(dc->getStatus(), csReady);
    EXPECT_EQ(c->getStatus(), csReady);
    EXPECT_EQ(dc->connection(1)->getStatus(), csClosed);
    if (quillory::test::isPostgres(engine())) {
        EXPECT_EQ(dc->getADODialect(), addPostgreSQL);
        EXPECT_EQ(dc->getDialect(), sdPostgreSQL);
        EXPECT_EQ(TLiteQuery::singleStringDC(dc.get(), "SHOW standard_conforming_strings", false), "on");
        EXPECT_EQ(TLiteQuery::singleStringDC(dc.get(), "SHOW client_encoding", false), "UTF8");
    } else {
        EXPECT_EQ(dc->getADODialect(), addSQLite);
        EXPECT_EQ(dc->getDialect(), sdSQLite);
        EXPECT_EQ(TLiteQuery::singleStringDC(dc.get(), "PRAGMA journal_mode", false).toLower(), "wal");
    }
    // The engine name is available only over ODBC. The native drivers give an empty text, so their
    // dialect has to come from elsewhere.
    const char* dbms = engine() == Engine::PostgreSQLOdbc ? "PostgreSQL"
        : engine() == Engine::SQLiteOdbc                  ? "SQLite"
                                                          : "";
    EXPECT_EQ(TOdbcDriverManager::dbmsName(c->database()), dbms);
    // Writing another provider changes neither the driver kind nor the dialect of the open
    // connection: the literals stay those of the engine until the next open.
    const int dialect = dc->getDialect();
    // Kind, dialect and a sample literal are remembered before the provider is changed, so that
    // the comparison is with the values of the open connection and not with constants for each
    // engine.
    const int kind = dc->getDriverKind();
    const QString literal = dc->QBool(true);
    dc->setProvider(QStringLiteral("ORACLE"));
    EXPECT_EQ(dc->getDialect(), dialect);
    EXPECT_EQ(dc->getDriverKind(), kind);
    EXPECT_EQ(dc->QBool(true), literal);
    EXPECT_EQ(dc->getProvider(), "ORACLE");
    // SQLite has no user rights, so it reports 15 even for a table that does not exist, where
    // PostgreSQL reports 0.
    EXPECT_EQ(TTableRights::getPermission(dc.get(), dc->getUsername(), "nosuchtable"),
              quillory::test::isPostgres(engine()) ? 0 : 15);
    // PostgreSQL folds the unquoted name to "rights", so the lookup by "Rights" has to allow for
    // that to find the table.
    ASSERT_TRUE(db->exec("CREATE TABLE Rights (Identifier INTEGER)"));
    EXPECT_EQ(TTableRights::getTablePermission(dc.get(), "Rights"), 15);
    // Names are literals, whatever they hold.
    EXPECT_EQ(TTableRights::getPermission(dc.get(), "nobody%1'%4", "Rights"),
              quillory::test::isPostgres(engine()) ? 0 : 15);
    dc->close();
    EXPECT_EQ(dc->getStatus(), csClosed);
    EXPECT_EQ(dc->connection(0)->getStatus(), csClosed);
    // close() also forgets the password, so a later open() needs the settings to be supplied
    // again, as the idle timer test does.
    EXPECT_TRUE(dc->getPassword().isEmpty());
}

TEST_P(ControllerOnEngines, PoolHandsOutFreeConnectionsAndTimesOut)
{
    // Two loops of 1 ms keep the expected timeouts short. The defaults of 500 loops and 16 ms
    // would make each one last about 8 seconds.
    dc->setWaitLoops(2);
    dc->setWaitMilliseconds(1);
    QList<TConnection*> taken;
    // Each call reserves the slot it returns, so the next call has to move on and call i receives
    // slot i. No connection is left free after the loop.
    for (int i = 0; i < TDataController::kPoolSize; ++i) {
        TConnection* c = dc->getAvailableConnection(true, false);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->slot(), i);
        // The text is stored per connection so that the timeout message can tell who holds what:
        // slot 3 later appears as "Con 3 - Busy: SELECT 3".
        c->setLastSQL(QStringLiteral("SELECT %1").arg(i));
        taken << c;
    }
    try {
        dc->actionQuery(QStringLiteral("DELETE FROM nothing"));
        ADD_FAILURE() << "a statement ran without a free connection";
    } catch (const EDataControllerError& e) {
        // actionQuery wraps the error in its own 3024, while the first trace line keeps the 3028
        // of getAvailableConnection.
        EXPECT_EQ(e.code(), 3024);
        EXPECT_TRUE(
            e.trace().first().startsWith("3028 - TDataController::getAvailableConnection - Timeout waiting for "
                                         "available database connections.\r\r"));
        EXPECT_TRUE(e.trace().first().contains("Con 3 - Busy: SELECT 3\r"));
        // One line for each slot of the pool.
        EXPECT_EQ(e.trace().first().count(QLatin1String("Con ")), 10);
    }
    // Slot 4 is now the only free one, so the next request has no other choice.
    dc->releaseConnection(taken[4]);
    EXPECT_EQ(dc->getAvailableConnection(false, false), taken[4]);
    for (TConnection* c : taken)
        dc->releaseConnection(c);

    // With MaxConnection 1 only the first two slots are used.
    dc->setMaxConnection(1);
    // MaxConnection acts as the highest slot index and not as a count: 1 allows slots 0 and 1, and
    // the third request times out. In the same way the default of 9 allows ten slots.
    TConnection* a = dc->getAvailableConnection(true, false);
    TConnection* b = dc->getAvailableConnection(true, false);
    EXPECT_EQ(a->slot(), 0);
    EXPECT_EQ(b->slot(), 1);
    EXPECT_THROW(dc->getAvailableConnection(true, false), EDataControllerError);
}

TEST_P(ControllerOnEngines, TraceFileAndEvents)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("trace.txt"));
    dc->setTraceFilename(file);
    // The trace prefixes each statement with the time, so the clock is frozen to make the file
    // content predictable. It is shared by the whole program and has to be released again
    // afterwards, or later tests would run at this time.
    TClock::setFixed(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 7)));
    // The connection lives only as long as this context object. It ends with the test body, before
    // the captured counter could be used after its lifetime.
    QObject scope;
    int traces = 0;
    QObject::connect(dc.get(), &TDataController::OnTrace, &scope, [&](const QString&, TConnection*) { ++traces; });
    ASSERT_TRUE(db->exec("CREATE TABLE T (Identifier INTEGER)"));
    // actionQuery returns true when the statement failed and false when it succeeded, the reverse
    // of db->exec. The CREATE TABLE above went through db, so it is neither counted nor written to
    // the trace file.
    EXPECT_FALSE(dc->actionQuery("INSERT INTO T VALUES (1)"));
    {
        TLiteQuery q(dc.get(), "SELECT Identifier FROM T");
    }
    TClock::setFixed(std::nullopt);
    EXPECT_EQ(traces, 2);
    QFile trace(file);
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(trace.readAll()),
              "13:05:07   INSERT INTO T VALUES (1)\r\n13:05:07   SELECT Identifier FROM T\r\n");
}

TEST_P(ControllerOnEngines, IdleTimerClosesOnlyReadyConnections)
{
    // The timer settings have to be in place when the connection opens, so the controller is
    // closed and opened again. configure() is repeated because close() cleared the password.
    dc->close();
    db->configure(*dc);
    dc->setTimeoutMinutes(1);
    dc->setTimeoutAction(taClose);
    ASSERT_TRUE(dc->open());
    TConnection* c = dc->connection(0);
    ASSERT_TRUE(c->hasIdleTimer());
    // A timeout of 1 minute starts the countdown at 2.
    EXPECT_EQ(c->idleCountdown(), 2);
    c->setStatus(csBusy);  // reserved by a query
    // The handler is called directly, so no real time passes. Five ticks are more than the
    // countdown of 2, so they would close the connection if a busy one were not exempt.
    for (int tick = 0; tick < 5; ++tick)
        c->onIdleTimer();
    EXPECT_EQ(c->getStatus(), csBusy);
    EXPECT_TRUE(c->isOpen());
    c->setStatus(csReady);
    // Three ticks are one more than the starting countdown, enough to close the connection even if
    // the busy ticks left the countdown at its full value.
    c->onIdleTimer();
    c->onIdleTimer();
    c->onIdleTimer();
    EXPECT_EQ(c->getStatus(), csClosed);
    EXPECT_FALSE(c->isOpen());
    // The next statement opens it again.
    EXPECT_EQ(TLiteQuery::singleLongDC(dc.get(), "SELECT 7"), 7);
}

TEST_P(ControllerOnEngines, TransactionsAreAllOrNothing)
{
    ASSERT_TRUE(db->exec("CREATE TABLE T (Identifier INTEGER PRIMARY KEY, Name " + db->textType() + ")"));
    dc->beginTransaction();
    // While a transaction is open, one connection is pinned and all statements of the controller
    // go through it. Otherwise they could land on different connections and fall outside the
    // transaction.
    TConnection* pinned = dc->pinnedConnection();
    ASSERT_NE(pinned, nullptr);
    EXPECT_FALSE(dc->actionQuery("INSERT INTO T VALUES (1, 'one')"));
    {
        // Queries see the transaction's own rows, and statements inside a query's loop
        // run on the same connection.
        TLiteQuery q(dc.get(), "SELECT Identifier FROM T");
        EXPECT_EQ(q.connection(), pinned);
        EXPECT_FALSE(q.eof());
        EXPECT_FALSE(dc->actionQuery("INSERT INTO T VALUES (2, 'two')"));
    }
    // The query has ended, but its end must not free the pinned connection: that stays reserved
    // until the transaction is over.
    EXPECT_EQ(pinned->getStatus(), csBusy);
    // db reads over its own connection and so sees the committed state only. On SQLite, WAL mode
    // lets this read proceed beside the open write transaction.
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM T").toInt(), 0);  // not yet visible outside
    dc->rollbackTransaction();
    EXPECT_FALSE(dc->inTransaction());
    EXPECT_EQ(pinned->getStatus(), csReady);
    EXPECT_EQ(TLiteQuery::singleLongDC(dc.get(), "SELECT COUNT(*) FROM T"), 0);

    dc->beginTransaction();
    dc->beginTransaction();  // an inner level
    EXPECT_FALSE(dc->actionQuery("INSERT INTO T VALUES (3, 'three')"));
    // An inner commit only closes its level. The transaction stays open, and the outer commit
    // below stores rows 3 and 4 together, which gives the count of 2, since rows 1 and 2 were
    // rolled back.
    EXPECT_TRUE(dc->commitTransaction());
    EXPECT_TRUE(dc->inTransaction());
    EXPECT_FALSE(dc->actionQuery("INSERT INTO T VALUES (4, 'four')"));
    EXPECT_TRUE(dc->commitTransaction());
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM T").toInt(), 2);

    // An inner rollback dooms the whole transaction.
    dc->beginTransaction();
    EXPECT_FALSE(dc->actionQuery("INSERT INTO T VALUES (5, 'five')"));
    dc->beginTransaction();
    dc->rollbackTransaction();
    EXPECT_TRUE(dc->actionQuery("INSERT INTO T VALUES (6, 'six')"));  // refused at once
    // The commit returns false because the inner rollback has already undone row 5, and row 6 was
    // refused. The count stays at 2.
    EXPECT_FALSE(dc->commitTransaction());
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM T").toInt(), 2);

    // The failed commit still ended the transaction, so there is no level left to commit or roll
    // back, and both calls throw.
    EXPECT_THROW(dc->commitTransaction(), EDataControllerError);
    EXPECT_THROW(dc->rollbackTransaction(), EDataControllerError);
}

TEST_P(ControllerOnEngines, CancelInsideATransactionRollsItAllBack)
{
    ASSERT_TRUE(db->exec("CREATE TABLE T (Identifier INTEGER PRIMARY KEY)"));
    dc->beginTransaction();
    EXPECT_FALSE(dc->actionQuery("INSERT INTO T VALUES (1)"));
    // The answer is laid down in advance for the message box that the failing statement will
    // raise.
    quillory::test::messageBox().answer(mrCancel);
    EXPECT_TRUE(dc->actionQuery("INSERT INTO T VALUES (1)"));  // duplicate key, cancelled
    EXPECT_TRUE(dc->actionQuery("INSERT INTO T VALUES (2)"));  // the transaction is doomed
    // The outer commit is still needed after the cancel. It reports the loss with false and ends
    // the doomed transaction, so that the next statement runs normally.
    EXPECT_FALSE(dc->commitTransaction());
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM T").toInt(), 0);
    EXPECT_FALSE(dc->actionQuery("INSERT INTO T VALUES (3)"));  // afterwards all is normal
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM T").toInt(), 1);
}

// The server drops the program's connections (a restart, a network failure): the
// statement that meets the dropped connection is reported, and Retry, like every later
// statement and SELECT, runs on a connection opened afresh.
TEST_P(ControllerOnEngines, RetryAfterTheServerDroppedTheConnectionRunsOnAFreshOne)
{
    if (!quillory::test::isPostgres(engine()))
        GTEST_SKIP() << "only a database server drops connections";
    ASSERT_TRUE(db->exec("CREATE TABLE T (Identifier INTEGER PRIMARY KEY)"));
    EXPECT_FALSE(dc->actionQuery("INSERT INTO T VALUES (1)"));
    // The program's connections: the other client connections of this user to the database.
    const QString others = QStringLiteral(
        "FROM pg_stat_activity WHERE datname = current_database() AND usename = current_user "
        "AND backend_type = 'client backend' AND pid <> pg_backend_pid()");
    // pg_terminate_backend only sends a signal, so the loop waits up to 5 seconds for the sessions
    // to vanish. Without it the next statement might still meet a live connection. The pid
    // condition spares the connection of db, which issues the command.
    const auto dropConnections = [&] {
        ASSERT_TRUE(db->exec("SELECT pg_terminate_backend( pid ) " + others));
        QElapsedTimer waited;
        waited.start();
        while (db->value("SELECT COUNT(*) " + others).toInt() > 0 && waited.elapsed() < 5000)
            QThread::msleep(10);
    };

    dropConnections();
    quillory::test::messageBox().answer(mrRetry);
    EXPECT_FALSE(dc->actionQuery("INSERT INTO T VALUES (2)"));
    // The requests accumulate over the test. One message box belongs to the dropped connection,
    // and the count staying at 1 below shows that the later statements ran without asking.
    EXPECT_EQ(quillory::test::messageBox().requests().size(), 1);
    EXPECT_FALSE(dc->actionQuery("INSERT INTO T VALUES (3)"));
    EXPECT_EQ(TLiteQuery::singleLongDC(dc.get(), "SELECT COUNT(*) FROM T"), 3);
    EXPECT_EQ(quillory::test::messageBox().requests().size(), 1);

    // A SELECT that meets the dropped connection likewise.
    dropConnections();
    quillory::test::messageBox().answer(mrRetry);
    EXPECT_EQ(TLiteQuery::singleLongDC(dc.get(), "SELECT COUNT(*) FROM T"), 3);
    EXPECT_EQ(quillory::test::messageBox().requests().size(), 2);
    EXPECT_FALSE(dc->actionQuery("INSERT INTO T VALUES (4)"));
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM T").toInt(), 4);
    EXPECT_EQ(quillory::test::messageBox().requests().size(), 2);

    // A transaction begun on a dropped connection begins on a fresh one.
    dropConnections();
    // Nothing has been done in the transaction yet, so no work can be lost by reconnecting
    // silently. The count of message boxes therefore stays at 2.
    ASSERT_NO_THROW(dc->beginTransaction());
    EXPECT_FALSE(dc->actionQuery("INSERT INTO T VALUES (5)"));
    EXPECT_TRUE(dc->commitTransaction());
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM T").toInt(), 5);
    EXPECT_EQ(quillory::test::messageBox().requests().size(), 2);
}

namespace {

// Another program's write to a SQLite file that waits at most 100 ms; true when it was written.
bool rivalSQLiteWrite(const QString& file, const QString& statement)
{
    const QString name = QStringLiteral("quillory.rival");
    bool written = false;
    {
        QSqlDatabase rival = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        rival.setDatabaseName(file);
        // The options take effect when the connection is opened, so they must be set before
        // open(). The short wait makes a blocked write fail quickly instead of holding up the
        // test.
        rival.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
        if (rival.open())
            written = QSqlQuery(rival).exec(statement);
        rival.close();
    }
    // Qt requires that no QSqlDatabase or query for the name exists when it is removed. The inner
    // block ends their lifetime first, and the name can then be used again by the next call.
    QSqlDatabase::removeDatabase(name);
    return written;
}

}  // namespace

TEST_P(ControllerOnEngines, KeyCollisionTakesAFreshKey)
{
    ASSERT_TRUE(db->exec("CREATE TABLE T (Identifier INTEGER PRIMARY KEY, Name " + db->textType() + ")"));
    ASSERT_TRUE(db->exec("INSERT INTO T VALUES (41, 'old')"));
    if (!quillory::test::isPostgres(engine())) {
        // SQLite: the highest key and the INSERT are one write transaction, so another
        // program cannot write in between.
        int key = 0;
        // The highest key is 41, so 42 is offered to the callback. The rival write is tried from
        // inside the callback, between reading the key and inserting the row, and fails because
        // the write lock is already held.
        const bool failed = TKeyGenerator::insertWithNewKey(
            dc.get(), "T", "Identifier",
            [&](int k) {
                EXPECT_FALSE(rivalSQLiteWrite(db->name(), QStringLiteral("INSERT INTO T VALUES (%1, 'rival')").arg(k)));
                return QStringLiteral("INSERT INTO T VALUES (%1, 'mine')").arg(k);
            },
            &key);
        EXPECT_FALSE(failed);
        EXPECT_EQ(key, 42);
        EXPECT_EQ(db->value("SELECT Name FROM T WHERE Identifier = 42").toString(), "mine");
        EXPECT_TRUE(quillory::test::messageBox().requests().isEmpty());
        return;
    }
    // PostgreSQL: programs that allocate keys take turns, but a row written otherwise can
    // still take the key first.
    for (bool inTransaction : {false, true}) {
        // The second round repeats the collisions inside a transaction. There PostgreSQL refuses
        // further statements after an error until a rollback, at least to a savepoint, so the key
        // generator has to recover from a refused INSERT without losing the caller's transaction.
        if (inTransaction)
            dc->beginTransaction();
        int attempts = 0;
        int key = 0;
        // Another user stores a row under the same key just before each of the first two attempts.
        const bool failed = TKeyGenerator::insertWithNewKey(
            dc.get(), "T", "Identifier",
            [&](int k) {
                // The callback runs once per attempt and has to build its statement from the key
                // it is given. Outside a transaction the rival takes 42 and 43, so the third
                // attempt stores 44. In the second round it takes 45 and 46, which leaves 47.
                if (++attempts <= 2) {
                    EXPECT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (%1, 'rival')").arg(k)));
                }
                return QStringLiteral("INSERT INTO T VALUES (%1, 'mine')").arg(k);
            },
            &key);
        EXPECT_FALSE(failed);
        EXPECT_EQ(attempts, 3);
        if (inTransaction) {
            EXPECT_EQ(key, 47);
            EXPECT_TRUE(dc->commitTransaction());
        } else {
            EXPECT_EQ(key, 44);
        }
        EXPECT_EQ(db->value(QStringLiteral("SELECT Name FROM T WHERE Identifier = %1").arg(key)).toString(), "mine");
    }
    // Collisions on the key are settled without asking the user.
    EXPECT_TRUE(quillory::test::messageBox().requests().isEmpty());
}

TEST_P(ControllerOnEngines, SQLiteTransactionsHoldTheWriteLockFromTheirStart)
{
    ASSERT_TRUE(db->exec("CREATE TABLE T (Identifier INTEGER PRIMARY KEY, Name " + db->textType() + ")"));
    const bool sqlite = !quillory::test::isPostgres(engine());
    dc->beginTransaction();
    // Reading before writing is the critical order on SQLite: a transaction that starts as a
    // reader can be refused when it later wants to write, if another connection has written
    // meanwhile. Taking the write lock at the start rules that out.
    EXPECT_EQ(TLiteQuery::singleLongDC(dc.get(), "SELECT COUNT(*) FROM T"), 0);
    // Another program's write waits for the transaction on SQLite (here it gives up soon);
    // PostgreSQL locks rows, not the database.
    if (sqlite)
        EXPECT_FALSE(rivalSQLiteWrite(db->name(), "INSERT INTO T VALUES (1, 'rival')"));
    else
        EXPECT_TRUE(db->exec("INSERT INTO T VALUES (1, 'rival')"));
    // The transaction read first and writes afterwards all the same.
    EXPECT_FALSE(dc->actionQuery("INSERT INTO T VALUES (2, 'mine')"));
    EXPECT_TRUE(dc->commitTransaction());
    // SQLite holds only row 2, because the rival write gave up. PostgreSQL holds both rows.
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM T").toInt(), sqlite ? 1 : 2);
    EXPECT_TRUE(quillory::test::messageBox().requests().isEmpty());
}

TEST_P(ControllerOnEngines, AnotherUniqueIndexRefusingTheRowIsReportedAtOnce)
{
    ASSERT_TRUE(db->exec("CREATE TABLE T (Identifier INTEGER PRIMARY KEY, Name " + db->textType() + ")"));
    // The conflict is on Name and not on the key, so no fresh key could ever make the INSERT
    // succeed. The key generator has to tell the two violations apart, or it would go on trying
    // keys in vain.
    ASSERT_TRUE(db->exec("CREATE UNIQUE INDEX T_Name ON T (Name)"));
    ASSERT_TRUE(db->exec("INSERT INTO T VALUES (1, 'taken')"));
    quillory::test::messageBox().answer(mrCancel);
    // A value that no allocation would give, so the check below shows that a failed insert leaves
    // the caller's variable untouched.
    int key = -7;
    QElapsedTimer timer;
    timer.start();
    const bool failed = TKeyGenerator::insertWithNewKey(
        dc.get(), "T", "Identifier", [](int k) { return QStringLiteral("INSERT INTO T VALUES (%1, 'taken')").arg(k); },
        &key);
    EXPECT_TRUE(failed);
    EXPECT_LT(timer.elapsed(), 3000);  // no fresh keys were tried meanwhile
    EXPECT_EQ(key, -7);
    EXPECT_EQ(quillory::test::messageBox().requests().size(), 1);
    // The transaction used for the allocation is closed on failure too, so the controller is left
    // as it was found.
    EXPECT_FALSE(dc->inTransaction());
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM T").toInt(), 1);
}

TEST_P(ControllerOnEngines, RollbackActionsRunOnlyWhenTheTransactionIsRolledBack)
{
    ASSERT_TRUE(db->exec("CREATE TABLE T (Identifier INTEGER PRIMARY KEY)"));
    QStringList ran;
    // The action is dropped and not kept for the next transaction: "outside" appears in none of
    // the lists below.
    dc->onRollback([&] { ran << "outside"; });  // no transaction: nothing to undo

    // Committed: dropped.
    dc->beginTransaction();
    dc->onRollback([&] { ran << "committed"; });
    EXPECT_TRUE(dc->commitTransaction());
    // Rolled back at the outer level after an inner commit: the last registered first.
    dc->beginTransaction();
    dc->onRollback([&] { ran << "outer"; });
    dc->beginTransaction();
    // The inner commit hands its action on to the outer level instead of dropping it, since the
    // outer rollback can still undo the inner work. The actions then run in reverse order, so each
    // one finds the state that it was registered in.
    dc->onRollback([&] { ran << "inner"; });
    EXPECT_TRUE(dc->commitTransaction());
    EXPECT_TRUE(ran.isEmpty());
    dc->rollbackTransaction();
    EXPECT_EQ(ran, (QStringList{"inner", "outer"}));

    // An inner rollback: the work is gone at once.
    ran.clear();
    dc->beginTransaction();
    dc->onRollback([&] { ran << "doomed"; });
    dc->beginTransaction();
    // The inner rollback undoes the whole transaction, so the outer level's action runs here. The
    // failing commit afterwards must not run it a second time.
    dc->rollbackTransaction();
    EXPECT_EQ(ran, QStringList{"doomed"});
    EXPECT_FALSE(dc->commitTransaction());
    EXPECT_EQ(ran, QStringList{"doomed"});

    // A failed statement answered with Cancel rolls the transaction back.
    ran.clear();
    dc->beginTransaction();
    EXPECT_FALSE(dc->actionQuery("INSERT INTO T VALUES (1)"));
    dc->onRollback([&] { ran << "cancelled"; });
    quillory::test::messageBox().answer(mrCancel);
    // The table does not exist, so the statement fails for a reason other than a duplicate key and
    // the prepared Cancel is used.
    EXPECT_TRUE(dc->actionQuery("INSERT INTO Nowhere VALUES (1)"));
    EXPECT_EQ(ran, QStringList{"cancelled"});
    EXPECT_FALSE(dc->commitTransaction());

    // Closing with a transaction open rolls it back too.
    ran.clear();
    dc->beginTransaction();
    dc->onRollback([&] { ran << "closed"; });
    dc->close();
    EXPECT_EQ(ran, QStringList{"closed"});
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM T").toInt(), 0);
}

TEST_P(ControllerOnEngines, UniqueViolationsAreRecognised)
{
    ASSERT_TRUE(db->exec("CREATE TABLE T (Identifier INTEGER PRIMARY KEY)"));
    EXPECT_EQ(dc->actionQueryDetecting("INSERT INTO T VALUES (1)"), TActionResult::Succeeded);
    // A repeated key is told apart from other errors and returned as a result of its own, so the
    // caller can decide what to do. The message box answer is prepared only for the statement
    // after it, which fails because its table is missing.
    EXPECT_EQ(dc->actionQueryDetecting("INSERT INTO T VALUES (1)"), TActionResult::UniqueViolation);
    quillory::test::messageBox().answer(mrCancel);
    EXPECT_EQ(dc->actionQueryDetecting("INSERT INTO Nowhere VALUES (1)"), TActionResult::Failed);
}

// A TEST_P only defines a pattern. This line creates the actual runs, one set for each engine.
QUILLORY_INSTANTIATE_ALL_ENGINES(ControllerOnEngines);

TEST(DataController, SqlServerGrantRowsFoldInOrder)
{
    // Each pair is a grant row, applied in the order given to a value that starts at 0. Here 205
    // adds the right named by the first number and 206 takes it away.
    EXPECT_EQ(TTableRights::permissionFromGrants({}), 0);
    EXPECT_EQ(TTableRights::permissionFromGrants({{193, 205}, {195, 205}, {196, 205}, {197, 205}}), 15);
    // The second row removes what the first one gave for 193, so only the right for 197 remains,
    // which is trUpdate.
    EXPECT_EQ(TTableRights::permissionFromGrants({{193, 205}, {193, 206}, {197, 205}}), trUpdate);
    // A row with 224 adds nothing to the table rights, which leaves trInsert from 195 alone.
    EXPECT_EQ(TTableRights::permissionFromGrants({{224, 205}, {195, 205}}), trInsert);
}
