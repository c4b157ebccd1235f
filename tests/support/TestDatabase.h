#pragma once
// The PostgreSQL server of the test run. ./test.sh starts a private server and passes
// it in QUILLORY_PG_HOST, QUILLORY_PG_PORT, QUILLORY_PG_DATABASE, QUILLORY_PG_USER and
// QUILLORY_PG_PASSWORD. A test that needs it fails, never skips, when it is not there.
#include <QString>

namespace quillory::test {

struct PostgresParams {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
};

// False, with the reason, when the environment names no server.
bool postgresParams(PostgresParams& params, QString* why = nullptr);

}  // namespace quillory::test

// Fails the test (it does not skip) when no PostgreSQL server was passed in.
#define QUILLORY_REQUIRE_POSTGRES(params) \
    do { \
        QString why_; \
        if (!::quillory::test::postgresParams(params, &why_)) \
            GTEST_FAIL() << "PostgreSQL test server not available: " << why_.toStdString(); \
    } while (0)
