// The test run's PostgreSQL server answers a real round trip through the Qt driver.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "support/TestDatabase.h"

TEST(PostgresServer, RoundTrip)
{
    quillory::test::PostgresParams params;
    QUILLORY_REQUIRE_POSTGRES(params);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("roundtrip"));
        db.setHostName(params.host);
        db.setPort(params.port);
        db.setDatabaseName(params.database);
        db.setUserName(params.user);
        db.setPassword(params.password);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TEMPORARY TABLE t (id INTEGER, name citext)")))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO t VALUES (1, 'O''Brien')")));
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT name FROM t WHERE name = 'o''brien'")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "O'Brien");
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("roundtrip"));
}
