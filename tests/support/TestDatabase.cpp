/*
 * Fills the connection parameters from the environment and reports whether they suffice to reach a
 * server.
 */
#include "support/TestDatabase.h"

#include <QProcessEnvironment>

namespace quillory::test {

bool postgresParams(PostgresParams& params, QString* why)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    params.host = env.value(QStringLiteral("QUILLORY_PG_HOST"));
    params.database = env.value(QStringLiteral("QUILLORY_PG_DATABASE"));
    params.user = env.value(QStringLiteral("QUILLORY_PG_USER"));
    params.password = env.value(QStringLiteral("QUILLORY_PG_PASSWORD"));
    bool ok = false;
    // An unset or non-numeric port leaves ok false and the port 0, replacing the struct's default
    // of 5432.
    params.port = env.value(QStringLiteral("QUILLORY_PG_PORT")).toInt(&ok);
    // The password is not required. On failure params has already been overwritten.
    if (params.host.isEmpty() || params.database.isEmpty() || params.user.isEmpty() || !ok) {
        if (why)
            *why = QStringLiteral(
                "QUILLORY_PG_HOST, QUILLORY_PG_PORT, QUILLORY_PG_DATABASE and QUILLORY_PG_USER "
                "are not all set; run the tests through ./test.sh");
        return false;
    }
    return true;
}

}  // namespace quillory::test
