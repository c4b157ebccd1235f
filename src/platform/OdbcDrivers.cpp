#include "platform/OdbcDrivers.h"

#include <QSqlDriver>
#include <QVariant>

#ifdef QUILLORY_HAVE_ODBC
#include <sql.h>
#include <sqlext.h>
#endif

namespace {

#ifdef QUILLORY_HAVE_ODBC
// Walks SQLDrivers or SQLDataSources from the first entry on.
template <class Fetch>
QStringList enumerate(Fetch fetch)
{
    QStringList names;
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return names;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR name[512];
    SQLSMALLINT length = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(fetch(env, direction, name, static_cast<SQLSMALLINT>(sizeof name), &length))) {
        names << QString::fromUtf8(reinterpret_cast<const char*>(name));
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return names;
}
#endif

}  // namespace

QStringList TOdbcDriverManager::drivers()
{
#ifdef QUILLORY_HAVE_ODBC
    return enumerate([](SQLHENV env, SQLUSMALLINT direction, SQLCHAR* name, SQLSMALLINT size, SQLSMALLINT* length) {
        SQLCHAR attributes[1024];
        SQLSMALLINT attributesLength = 0;
        return SQLDrivers(env, direction, name, size, length, attributes, sizeof attributes, &attributesLength);
    });
#else
    return {};
#endif
}

QStringList TOdbcDriverManager::dataSources()
{
#ifdef QUILLORY_HAVE_ODBC
    return enumerate([](SQLHENV env, SQLUSMALLINT direction, SQLCHAR* name, SQLSMALLINT size, SQLSMALLINT* length) {
        SQLCHAR description[512];
        SQLSMALLINT descriptionLength = 0;
        return SQLDataSources(env, direction, name, size, length, description, sizeof description, &descriptionLength);
    });
#else
    return {};
#endif
}

bool TOdbcDriverManager::isDriverInstalled(const QString& driver)
{
    return drivers().contains(driver);
}

QString TOdbcDriverManager::dbmsName(const QSqlDatabase& database)
{
#ifdef QUILLORY_HAVE_ODBC
    if (database.driverName() != QLatin1String("QODBC") || !database.isOpen() || !database.driver())
        return {};
    const QVariant handle = database.driver()->handle();
    // The driver hands out its connection handle as an SQLHANDLE, which is a void*.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "SQLHANDLE") != 0 && qstrcmp(handle.typeName(), "void*") != 0))
        return {};
    SQLHDBC dbc = *static_cast<SQLHDBC const*>(handle.constData());
    if (!dbc)
        return {};
    SQLCHAR name[256] = {0};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_DBMS_NAME, name, sizeof name, &length)))
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(name));
#else
    (void)database;
    return {};
#endif
}
