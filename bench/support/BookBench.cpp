/*
 * Prepares the database files that the benchmarks read and puts data controllers on them.
 * BenchBooks::book gives one file per scale and calls writeBook when it is not there yet. openBook
 * connects a controller with such a file, and useProgramBook does this for the program's own
 * controller while remembering the file it last opened. That remembered name is shared state, so
 * the program's controller should be opened and closed through useProgramBook and
 * closeProgramBook.
 */
#include "support/BookBench.h"

#include <benchmark/benchmark.h>

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <exception>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "foundation/VantrellException.h"
#include "schemas/engine/CreationScript.h"
#include "shell/SettingsGateway.h"
#include "support/BenchDatabase.h"
#include "support/HouseholdBook.h"

namespace quillory::bench {

namespace {

// Writes the book of that scale into the new file `file`; on failure nothing of it stays.
bool writeBook(const QString& file, int scale)
{
    DatabaseTarget target;
    target.sqliteFile = file;
    QString why;
    if (!createProgramTables(target, &why)) {
        std::fprintf(stderr, "cannot create the tables in %s: %s\n", qPrintable(file), qPrintable(why));
        // BenchBooks::book takes a file that exists for a finished book, so each failure in this
        // function removes what was written so far.
        QFile::remove(file);
        return false;
    }
    TDataController dc;
    if (!openSqlite(dc, file)) {
        QFile::remove(file);
        return false;
    }
    BookOptions options;
    options.scale = scale;
    options.lastDay = QDate(2026, 6, 30);
    try {
        std::fprintf(stderr, "writing the household book, scale %d, into %s\n", scale, qPrintable(file));
        const BookResult result = writeHouseholdBook(&dc, options);
        std::fprintf(stderr, "  %d rows in %.1f s\n", result.total(), result.seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot write the book: %s\n", qPrintable(exceptionMessage(e)));
        dc.close();
        QFile::remove(file);
        return false;
    }
    dc.close();
    return true;
}

}  // namespace

BenchBooks::BenchBooks()
{
    const QString kept = qEnvironmentVariable("QUILLORY_BENCH_BOOKS");
    if (kept.isEmpty()) {
        if (m_temporary.emplace().isValid())
            m_folder = m_temporary->path();
    } else if (QDir().mkpath(kept)) {
        m_folder = kept;
    }
    if (m_folder.isEmpty())
        std::fprintf(stderr, "no folder for the household books\n");
}

QString BenchBooks::book(int scale) const
{
    if (m_folder.isEmpty())
        return QString();
    // The name carries the tables' creation script, so that a book made before a table or
    // index changed is not taken for one of the tables as they are now.
    static const QString tables =
        QString::fromLatin1(QCryptographicHash::hash(TCreationScript::script(TDatabaseEngine::SQLite).toUtf8(),
                                                     QCryptographicHash::Sha1)
                                .toHex()
                                .left(10));
    const QString file =
        QDir(m_folder).filePath(QStringLiteral("household-book-x%1-%2.db").arg(scale).arg(tables));
    // The || is evaluated before the conditional, so the name is returned when the file exists or
    // could be written. Scale 10 gives a name that starts with household-book-x10.
    return QFileInfo::exists(file) || writeBook(file, scale) ? file : QString();
}

std::vector<int> BenchBooks::scales(std::vector<int> defaults)
{
    const QString only = qEnvironmentVariable("QUILLORY_BENCH_SCALES");
    if (only.isEmpty())
        return defaults;
    std::vector<int> scales;
    // toInt gives 0 for a part that is not a number, so the range test drops it too: "1, x, 200,
    // 5" gives 1 and 5. If no part passes, the result is empty and not the defaults.
    for (const QString& part : only.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const int scale = part.trimmed().toInt(); scale >= 1 && scale <= 100)
            scales.push_back(scale);
    return scales;
}

QString copyBook(const QString& book, const QString& copy)
{
    bool copied = !book.isEmpty() && !copy.isEmpty();
    // The first round is the database itself, which has to exist; a missing log is passed over.
    // Old files at the destination are removed in both rounds, because a log left from an earlier
    // copy does not belong to the new database.
    for (const QLatin1String suffix : {QLatin1String(""), QLatin1String("-wal")}) {
        QFile::remove(copy + suffix);
        if (copied && (suffix.isEmpty() || QFile::exists(book + suffix)))
            copied = QFile::copy(book + suffix, copy + suffix);
    }
    if (!copied) {
        std::fprintf(stderr, "the book %s cannot be copied to %s\n", qPrintable(book), qPrintable(copy));
        return {};
    }
    return copy;
}

std::string BenchBooks::label(int scale)
{
    return scale == 1 ? "10-year book" : "10-year book x" + std::to_string(scale);
}

bool openBook(TDataController& dc, const QString& file, const BookSettings& settings)
{
    if (dc.getStatus() != csClosed)
        dc.close();
    // nullptr stands for the program's own controller. Another controller is handed over by
    // address, so it should outlive its use by the table cache.
    TCustomControllerManager::instance().useDataController(&dc == TDataController::instance() ? nullptr : &dc);
    if (!openSqlite(dc, file))
        return false;
    const TSettingsGateway gateway(&dc);
    for (const auto& [key, value] : settings) {
        if (!gateway.setPermanentValue(key, value)) {
            std::fprintf(stderr, "cannot write the setting %s into %s\n", qPrintable(key), qPrintable(file));
            return false;
        }
    }
    return true;
}

namespace {

// The file the program's controller was last put on by useProgramBook.
QString& programBookFile()
{
    static QString file;
    return file;
}

}  // namespace

bool useProgramBook(const QString& file, const BookSettings& settings)
{
    TDataController* dc = TDataController::instance();
    QString& open = programBookFile();
    if (open == file && dc->getStatus() != csClosed)
        return true;
    // Forgotten before the attempt, so that a failure in openBook, even one after the file was
    // opened, makes the next call start afresh.
    open.clear();
    if (!openBook(*dc, file, settings))
        return false;
    open = file;
    return true;
}

void closeProgramBook()
{
    programBookFile().clear();
    TCustomControllerManager::instance().useDataController(nullptr);
    TDataController* dc = TDataController::instance();
    if (dc->getStatus() != csClosed)
        dc->close();
}

int readEveryField(TLiteQuery& query, const std::function<void(const TLiteQuery&)>& perRow)
{
    if (!query.isOpen())
        return -1;
    const int fields = query.getFieldCount();
    int rows = 0;
    for (; !query.eof(); query.next()) {
        // DoNotOptimize keeps the compiler from dropping reads whose values are not used.
        for (int field = 0; field < fields; ++field)
            benchmark::DoNotOptimize(query.getField(field));
        if (perRow)
            perRow(query);
        ++rows;
    }
    return rows;
}

}  // namespace quillory::bench
