/*
 * Lists ODBC drivers and data sources and reads the DBMS name behind an open Qt connection. The
 * first call of instance() builds the shared handles, and getDrivers() and getDataSources() both
 * walk the driver manager through enumerate(). The static TOdbcDriverManager methods sit on top
 * and turn a failed set-up into an empty list. dbmsName() uses none of those handles: it queries
 * the connection handle that Qt's own driver holds.
 */
#include "platform/OdbcDrivers.h"

#include <QSqlDriver>
#include <QVariant>

#ifdef QUILLORY_HAVE_ODBC
#include <sql.h>
#include <sqlext.h>
#endif

EODBCException::EODBCException(const QString& message, int nativeError, const QString& sqlState)
    : std::runtime_error(message.toStdString()), m_message(message), m_nativeError(nativeError), m_sqlState(sqlState)
{
}

TODBC& TODBC::instance()
{
    // If the constructor throws, the static counts as not initialised, so the next call tries the
    // whole set-up again.
    static TODBC odbc;
    return odbc;
}

#ifdef QUILLORY_HAVE_ODBC

namespace {

SQLHENV envOf(void* handle)
{
    return static_cast<SQLHENV>(handle);
}

// Walks SQLDrivers or SQLDataSources from the first entry on, until a call fails.
template <class Fetch>
QList<QPair<QString, QString>> enumerate(SQLHENV env, Fetch fetch)
{
    QList<QPair<QString, QString>> entries;
    if (!env)
        return entries;
    SQLCHAR name[256];
    SQLCHAR description[1024];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    // SQL_NO_DATA after the last entry ends the loop, and so does a real error, which keeps the
    // entries gathered so far. A text cut to fit its buffer still counts as success and is listed
    // in its shortened form.
    while (SQL_SUCCEEDED(fetch(env, direction, name, SQLSMALLINT(sizeof name), &nameLength, description,
                               SQLSMALLINT(sizeof description), &descriptionLength))) {
        entries.append({QString::fromUtf8(reinterpret_cast<const char*>(name)),
                        QString::fromUtf8(reinterpret_cast<const char*>(description))});
        direction = SQL_FETCH_NEXT;
    }
    return entries;
}

}  // namespace

TODBC::TODBC()
{
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        throw EODBCException(QStringLiteral("Error allocating environment handle"));
    // Stored before the next steps because diagnosed() reads its record through m_environment.
    m_environment = env;
    const char* failure = nullptr;
    SQLHDBC dbc = SQL_NULL_HDBC;
    // The version must be set before a connection handle can be allocated from the environment.
    // The attribute is an integer passed as the pointer value itself, not as an address.
    if (!SQL_SUCCEEDED(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
        failure = "Error setting ODBC version";
    else if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc)))
        failure = "Error allocating connection handle";
    if (failure) {
        // A constructor that raises runs no destructor: the environment goes here.
        const EODBCException error = diagnosed(failure);
        // The diagnostic text is already copied into the exception, since the records vanish with
        // the handle.
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        m_environment = nullptr;
        throw error;
    }
    m_connection = dbc;
}

TODBC::~TODBC()
{
    // Nothing may be raised at the end of the program: a failing release is let go.
    if (m_connection)
        SQLFreeHandle(SQL_HANDLE_DBC, static_cast<SQLHDBC>(m_connection));
    // The environment goes last: it cannot be freed while a connection handle allocated from it
    // still exists.
    if (m_environment)
        SQLFreeHandle(SQL_HANDLE_ENV, envOf(m_environment));
}

EODBCException TODBC::diagnosed(const char* message) const
{
    // An SQLSTATE has five characters, plus one for the terminating null.
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR text[SQL_MAX_MESSAGE_LENGTH] = {0};
    SQLSMALLINT length = 0;
    if (m_environment &&
        SQL_SUCCEEDED(SQLGetDiagRec(SQL_HANDLE_ENV, envOf(m_environment), 1, state, &native, text,
                                    SQLSMALLINT(sizeof text), &length)))
        return EODBCException(QString::fromLatin1(message) + QStringLiteral(": ") +
                                  QString::fromUtf8(reinterpret_cast<const char*>(text)),
                              int(native), QString::fromLatin1(reinterpret_cast<const char*>(state)));
    // With no environment or no record, the error carries the bare message, native code 0 and an
    // empty state.
    return EODBCException(QString::fromLatin1(message));
}

QStringList TODBC::getDrivers() const
{
    QStringList names;
    const auto entries = enumerate(
        envOf(m_environment),
        [](SQLHENV env, SQLUSMALLINT direction, SQLCHAR* name, SQLSMALLINT nameSize, SQLSMALLINT* nameLength,
           SQLCHAR* attributes, SQLSMALLINT attributesSize, SQLSMALLINT* attributesLength) {
            return SQLDrivers(env, direction, name, nameSize, nameLength, attributes, attributesSize, attributesLength);
        });
    // Only the description is kept; the driver's attribute keywords are dropped.
    for (const auto& entry : entries)
        names << entry.first;
    return names;
}

QStringList TODBC::getDataSources(int format) const
{
    QStringList result;
    const auto entries =
        enumerate(envOf(m_environment),
                  [](SQLHENV env, SQLUSMALLINT direction, SQLCHAR* name, SQLSMALLINT nameSize, SQLSMALLINT* nameLength,
                     SQLCHAR* description, SQLSMALLINT descriptionSize, SQLSMALLINT* descriptionLength) {
                      return SQLDataSources(env, direction, name, nameSize, nameLength, description, descriptionSize,
                                            descriptionLength);
                  });
    for (const auto& [name, description] : entries) {
        // For a source "Sales" described as "PostgreSQL", format 0 gives "Sales (PostgreSQL)" and
        // 2 gives "PostgreSQL"; any other number, 1 included, gives "Sales".
        switch (format) {
        case 0: result << name + QStringLiteral(" (") + description + QStringLiteral(")"); break;
        case 2: result << description; break;
        default: result << name; break;
        }
    }
    return result;
}

#else

// Both handles stay null from their initialisers and nothing here throws, so callers simply get
// empty lists.
TODBC::TODBC() = default;
TODBC::~TODBC() = default;

EODBCException TODBC::diagnosed(const char* message) const
{
    return EODBCException(QString::fromLatin1(message));
}

QStringList TODBC::getDrivers() const
{
    return {};
}

QStringList TODBC::getDataSources(int) const
{
    return {};
}

#endif

// Elsewhere in the program a driver manager that cannot be reached is an empty one.
QStringList TOdbcDriverManager::drivers()
{
    try {
        return TODBC::instance().getDrivers();
    } catch (const EODBCException&) {
        return {};
    }
}

QStringList TOdbcDriverManager::dataSources()
{
    try {
        return TODBC::instance().getDataSources(1);
    } catch (const EODBCException&) {
        return {};
    }
}

bool TOdbcDriverManager::isDriverInstalled(const QString& driver)
{
    // Lists the drivers anew on each call and compares the whole name, case included.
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
    // The variant stores the handle itself, so constData() points at it and one dereference yields
    // it. This read is valid only after the type name check above. The handle still belongs to
    // Qt's driver and must not be freed here.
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
