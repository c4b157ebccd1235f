// The ODBC driver manager's lists come from unixODBC.
#include <gtest/gtest.h>

#include <QSqlDatabase>

#include "platform/OdbcDrivers.h"

TEST(OdbcDriverManager, ListsTheInstalledDrivers)
{
    const QStringList drivers = TOdbcDriverManager::drivers();
    EXPECT_TRUE(drivers.contains("PostgreSQL Unicode")) << drivers.join(", ").toStdString();
    EXPECT_TRUE(drivers.contains("SQLite3")) << drivers.join(", ").toStdString();
    EXPECT_TRUE(TOdbcDriverManager::isDriverInstalled("SQLite3"));
    EXPECT_FALSE(TOdbcDriverManager::isDriverInstalled("No Such Driver"));
    // Only an open ODBC connection has a DBMS name.
    EXPECT_EQ(TOdbcDriverManager::dbmsName(QSqlDatabase()), "");
}
