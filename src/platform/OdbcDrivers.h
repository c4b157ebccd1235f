#pragma once
// The ODBC driver manager (unixODBC): the installed drivers and data sources, and the
// DBMS name of an open QODBC connection. Without unixODBC the lists are empty.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <stdexcept>

// A failure of the driver manager itself (its handles), with the first diagnostic record
// of the environment when there is one.
class EODBCException : public std::runtime_error {
public:
    EODBCException(const QString& message, int nativeError = 0, const QString& sqlState = QString());
    const QString& message() const { return m_message; }
    int nativeError() const { return m_nativeError; }
    const QString& sqlState() const { return m_sqlState; }

private:
    QString m_message;
    int m_nativeError;
    QString m_sqlState;
};

// The program's one connection to the driver manager: an environment handle for ODBC 3
// and a connection handle, made on first use and kept to the end of the program.
class TODBC {
public:
    static TODBC& instance();
    ~TODBC();
    TODBC(const TODBC&) = delete;
    TODBC& operator=(const TODBC&) = delete;

    // The descriptions of the installed drivers, in the driver manager's order.
    QStringList getDrivers() const;
    // One entry per data source: format 0 name + " (" + description + ")", 1 the name,
    // 2 the description.
    QStringList getDataSources(int format) const;

private:
    TODBC();
    // The error with the environment's first diagnostic record, when there is one.
    EODBCException diagnosed(const char* message) const;

    void* m_environment = nullptr;
    void* m_connection = nullptr;
};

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
