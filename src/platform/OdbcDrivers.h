#pragma once
// The ODBC driver manager (unixODBC): the installed drivers and data sources, and the
// DBMS name of an open QODBC connection. Without unixODBC the lists are empty.
#include <QSqlDatabase>
#include <QStringList>

class TOdbcDriverManager {
public:
    // Descriptions of the installed drivers, in the driver manager's order.
    static QStringList drivers();
    // Names of the data sources.
    static QStringList dataSources();
    static bool isDriverInstalled(const QString& driver);
    // SQL_DBMS_NAME of an open QODBC connection; empty for anything else.
    static QString dbmsName(const QSqlDatabase& database);
};
