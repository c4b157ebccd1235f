// quillory-book: writes the ten-year household book into an empty database, and checks
// that the record engine restores every table of it.
//
//   quillory-book --sqlite FILE [--scale N] [--seed S] [--last-day YYYY-MM-DD] [--keys-from-store] [--verify]
//   quillory-book --sqlite FILE --fresh ...   (the file is removed first)
//   quillory-book --postgres [--create-database NAME|auto [--drop-afterwards]] [...]
//
// A new SQLite file gets the program's tables first; an existing one must hold no book
// yet. --postgres reaches the server named by QUILLORY_PG_HOST, QUILLORY_PG_PORT,
// QUILLORY_PG_DATABASE, QUILLORY_PG_USER and QUILLORY_PG_PASSWORD, and writes into that
// database, or into a new one made by --create-database. With --verify the book is then
// restored table by table; a database that already holds a book is only checked.
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "data/DataController.h"
#include "support/BenchDatabase.h"
#include "support/HouseholdBook.h"

using namespace quillory::bench;

namespace {

// Returns 2 so that main can end with "return usage(...)"; failures after the command line has
// been accepted return 1 instead. Without a problem, as for --help, only the usage text is
// written.
int usage(const char* problem = nullptr)
{
    if (problem)
        std::fprintf(stderr, "quillory-book: %s\n\n", problem);
    std::fprintf(
        stderr,
        "usage: quillory-book (--sqlite FILE [--fresh] | --postgres [--create-database NAME|auto "
        "[--drop-afterwards]])\n"
        "                     [--scale N] [--seed S] [--last-day YYYY-MM-DD] [--keys-from-store] [--verify]\n"
        "--fresh removes the SQLite file first; --create-database auto names the new database after the process\n"
        "--keys-from-store lets every store take MAX(Identifier) + 1 itself (slower; as the windows do)\n");
    return 2;
}

// Lists the rows written per table in the order of result.counts, then the total and the rate. A
// run timed at zero seconds prints a rate of 0 instead of dividing by zero; 120000 rows in 8
// seconds print as 15000 rows/s.
void printCounts(const BookResult& result)
{
    std::printf("%-32s %10s\n", "table", "rows");
    for (const BookTableCount& count : result.counts)
        std::printf("%-32s %10d\n", qPrintable(count.table), count.rows);
    std::printf("%-32s %10d\n", "total", result.total());
    std::printf("written in %.1f s (%.0f rows/s)\n", result.seconds,
                result.seconds > 0 ? result.total() / result.seconds : 0.0);
}

// True when every table restored every row and no reference dangles.
bool printCheck(const QList<BookCheckRow>& rows)
{
    std::printf("\n%-32s %10s %10s %9s %9s %10s %10s\n", "table", "counted", "restored", "dangling", "negative",
                "first ms", "warm ms");
    // Starts true and can only fall to false, so one bad table fails the whole check while the
    // later tables are still printed. With no rows at all the result stays true.
    bool ok = true;
    double total = 0;
    double warm = 0;
    int totalRows = 0;
    for (const BookCheckRow& row : rows) {
        // Each row asks row.ok() for its own mark, independent of the running result, so every
        // mismatching table is marked and not just the first.
        std::printf("%-32s %10d %10d %9d %9d %10.1f %10.1f%s\n", qPrintable(row.table), row.counted, row.restored,
                    row.dangling, row.negative, row.firstMs, row.warmMs, row.ok() ? "" : "  <-- MISMATCH");
        ok = ok && row.ok();
        total += row.firstMs;
        warm += row.warmMs;
        totalRows += row.restored;
    }
    // The totals line leaves the counted, dangling and negative columns blank: only restored rows
    // and the two times are summed.
    std::printf("%-32s %10s %10d %9s %9s %10.1f %10.1f\n", "all tables", "", totalRows, "", "", total, warm);
    std::printf(ok ? "check passed: every table restored all its rows, no EOB has a negative reduction\n"
                   : "check FAILED\n");
    return ok;
}

}  // namespace

// Runs in a fixed order: read the arguments, check their combination, make the database and its
// tables if needed, write or check the book, then drop a database made for this run. Exit code 2
// means an unusable command line, 1 a failure while working, 0 success.
int main(int argc, char** argv)
{
    // Has to come before QGuiApplication, which reads the variable when it is constructed. The
    // last argument 0 keeps a platform the caller has already set; otherwise the program runs
    // without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);

    DatabaseTarget target;
    BookOptions options;
    bool haveTarget = false;
    bool verify = false;
    bool dropAfterwards = false;
    bool fresh = false;
    QString newDatabase;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Takes the argument after the current option and moves i onto it, so the loop does not
        // read it again as an option. After the last argument it returns an empty string and
        // leaves i alone; each option that needs a value refuses an empty one with its own usage
        // message.
        const auto value = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        if (arg == QLatin1String("--sqlite")) {
            target.engine = BenchEngine::SQLite;
            target.sqliteFile = value();
            if (target.sqliteFile.isEmpty())
                return usage("--sqlite needs a file");
            haveTarget = true;
        } else if (arg == QLatin1String("--postgres")) {
            QString why;
            // Sets the engine as well as the login, so when both --sqlite and --postgres are
            // given, the later one decides the engine.
            if (!postgresTargetFromEnvironment(target, &why))
                return usage(qPrintable(why));
            haveTarget = true;
        } else if (arg == QLatin1String("--create-database")) {
            newDatabase = value();
            // The process id keeps databases of runs going on at the same time apart: process 4711
            // gets quillory_book_4711. The name made here passes through the same check as one
            // given by hand.
            if (newDatabase == QLatin1String("auto"))
                newDatabase = QStringLiteral("quillory_book_%1").arg(QCoreApplication::applicationPid());
            if (!isPlainDatabaseName(newDatabase))
                return usage("--create-database needs a plain name (letters, digits and _)");
        } else if (arg == QLatin1String("--fresh")) {
            fresh = true;
        } else if (arg == QLatin1String("--drop-afterwards")) {
            dropAfterwards = true;
        } else if (arg == QLatin1String("--scale")) {
            bool ok = false;
            options.scale = value().toInt(&ok);
            // The range is checked here, before any database is touched; text that is no number
            // leaves ok false and is refused the same way.
            if (!ok || options.scale < 1 || options.scale > 1000)
                return usage("--scale needs a whole number from 1 to 1000");
        } else if (arg == QLatin1String("--seed")) {
            bool ok = false;
            options.seed = value().toULongLong(&ok);
            if (!ok)
                return usage("--seed needs a whole number");
        } else if (arg == QLatin1String("--last-day")) {
            options.lastDay = QDate::fromString(value(), Qt::ISODate);
            if (!options.lastDay.isValid())
                return usage("--last-day needs a date YYYY-MM-DD");
        } else if (arg == QLatin1String("--keys-from-store")) {
            options.keysFromStore = true;
        } else if (arg == QLatin1String("--verify")) {
            verify = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            return usage();
        } else {
            return usage(qPrintable(QStringLiteral("unknown argument ") + arg));
        }
    }
    // The combinations are checked only after the loop, because options may come in any order:
    // --fresh may stand before the --sqlite it belongs to.
    if (!haveTarget)
        return usage("name a database: --sqlite FILE or --postgres");
    if (!newDatabase.isEmpty() && target.engine != BenchEngine::PostgreSQL)
        return usage("--create-database goes with --postgres");
    if (dropAfterwards && newDatabase.isEmpty())
        return usage("--drop-afterwards goes with --create-database");
    if (fresh && target.engine != BenchEngine::SQLite)
        return usage("--fresh goes with --sqlite");
    // The file goes before any connection to it is opened. A file that does not exist yet is no
    // error; one that cannot be removed ends the run, since its old rows would otherwise still be
    // there.
    if (fresh && QFileInfo::exists(target.sqliteFile) && !QFile::remove(target.sqliteFile)) {
        std::fprintf(stderr, "quillory-book: cannot remove %s\n", qPrintable(target.sqliteFile));
        return 1;
    }

    QString why;
    // Copied before target.database is changed to the new name below. The drop at the end needs
    // the original database, because PostgreSQL refuses to drop the database a session is
    // connected to.
    const DatabaseTarget server = target;  // the database through which others are made and dropped
    if (!newDatabase.isEmpty()) {
        if (!createPostgresDatabase(target, newDatabase, &why)) {
            std::fprintf(stderr, "quillory-book: cannot create the database %s: %s\n", qPrintable(newDatabase),
                         qPrintable(why));
            return 1;
        }
        target.database = newDatabase;
    }
    int exitCode = 0;
    {
        // The tables are looked for and created on setup connections that are closed again before
        // the data controller opens the same database.
        bool hasTables = false;
        if (!hasProgramTables(target, &hasTables, &why)) {
            std::fprintf(stderr, "quillory-book: cannot open %s: %s\n", qPrintable(target.describe()), qPrintable(why));
            return 1;
        }
        if (!hasTables && !createProgramTables(target, &why)) {
            std::fprintf(stderr, "quillory-book: cannot create the tables: %s\n", qPrintable(why));
            return 1;
        }
        // Lives only in this block, so the controller is gone before the database may be dropped
        // below.
        TDataController dc;
        configureController(dc, target);
        // An exception from writing or checking becomes a message and exit code 1 here, so that
        // closing the controller and the requested drop still take place.
        try {
            if (!dc.open(true)) {
                std::fprintf(stderr, "quillory-book: cannot open %s\n", qPrintable(target.describe()));
                return 1;
            }
            std::printf("%s, scale %d\n", qPrintable(target.describe()), options.scale);
            // Rows are written only into a database that holds no book. One that already has
            // records is an error without --verify, and with it goes straight on to the check,
            // unchanged by the writer.
            if (isEmptyForBook(&dc)) {
                const BookResult result = writeHouseholdBook(&dc, options);
                printCounts(result);
            } else if (!verify) {
                std::fprintf(stderr,
                             "quillory-book: the database already holds records; give an empty one, "
                             "or --verify to check the book it holds\n");
                exitCode = 1;
            } else {
                std::printf("the database already holds a book: checking it\n");
            }
            // Serves both a book just written and one found in place. The check is skipped when
            // the database was refused above.
            if (exitCode == 0 && verify && !printCheck(checkBook(&dc)))
                exitCode = 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "quillory-book: %s\n", qPrintable(exceptionMessage(e)));
            exitCode = 1;
        }
        dc.close();
    }
    // Also reached after a failed write or check, so a temporary database does not outlive such a
    // run. The earlier option check guarantees that newDatabase is not empty here.
    if (dropAfterwards && !dropPostgresDatabase(server, newDatabase, &why)) {
        std::fprintf(stderr, "quillory-book: cannot drop the database %s: %s\n", qPrintable(newDatabase),
                     qPrintable(why));
        // A failed drop turns success into 1 but leaves an earlier failure code as it is.
        exitCode = exitCode ? exitCode : 1;
    }
    return exitCode;
}
