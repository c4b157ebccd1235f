#pragma once
// Where a benchmark or the book writer works: a SQLite file, or a database on a
// PostgreSQL server whose login comes from the environment (QUILLORY_PG_HOST,
// QUILLORY_PG_PORT, QUILLORY_PG_DATABASE, QUILLORY_PG_USER, QUILLORY_PG_PASSWORD; the
// password is never printed). Setup statements (the creation script, CREATE DATABASE)
// run on a private Qt connection; rows go through the data controller.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TDataController;

namespace quillory::bench {

enum class BenchEngine { SQLite, PostgreSQL };

struct DatabaseTarget {
    BenchEngine engine = BenchEngine::SQLite;
    QString sqliteFile;  // SQLite: the file
    QString host;  // PostgreSQL: the server and login
    int port = 5432;
    QString database;
    QString user;
    QString password;

    // "SQLite file <path>" or "PostgreSQL database <name> on <host>:<port>".
    QString describe() const;
};

// The PostgreSQL login of the environment; false, with the reason, when it is incomplete.
bool postgresTargetFromEnvironment(DatabaseTarget& target, QString* why);

// Whether a name can be a database that this program creates: a letter or "_", then
// letters, digits and "_", at most 63 characters. Nothing else is ever put into a
// CREATE DATABASE or DROP DATABASE statement.
bool isPlainDatabaseName(const QString& name);

// Creates (or, with drop, removes) a database on the target's server, connecting to the
// target's own database to do so.
bool createPostgresDatabase(const DatabaseTarget& server, const QString& name, QString* why);
bool dropPostgresDatabase(const DatabaseTarget& server, const QString& name, QString* why);

// Runs setup statements on a private connection to the target; false, with the failing
// statement and the error, when one fails (the rest are not run).
bool runSetupStatements(const DatabaseTarget& target, const QStringList& statements, QString* why);

// Whether the target already holds the program's tables (the table Policy is there).
bool hasProgramTables(const DatabaseTarget& target, bool* has, QString* why);

// Creates the program's tables from the creation script of the target's engine.
bool createProgramTables(const DatabaseTarget& target, QString* why);

// A SQLite database of the program's tables with their delivered rows only, in a temporary
// folder removed with this object: the floor under a measurement on a book.
class EmptyDatabase {
public:
    // Writes the database; on failure a line on stderr says why, and isValid() is false.
    EmptyDatabase();
    EmptyDatabase(const EmptyDatabase&) = delete;
    EmptyDatabase& operator=(const EmptyDatabase&) = delete;

    bool isValid() const { return m_valid; }
    // The database's file.
    QString file() const { return m_target.sqliteFile; }

private:
    QTemporaryDir m_folder;
    DatabaseTarget m_target;
    bool m_valid = false;
};

// The login values of the target in a data controller (not yet opened). Database errors
// are written to standard error and answered "Cancel" (the statement fails), so that no
// dialog waits for a user who is not there.
void configureController(TDataController& controller, const DatabaseTarget& target);

// Configures the controller for the SQLite file and opens it; false, with a line on
// stderr, when it cannot be opened.
bool openSqlite(TDataController& controller, const QString& file);

}  // namespace quillory::bench
