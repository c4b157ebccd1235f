#pragma once
// What every benchmark on the household book does before and around its measurements:
// the books (SQLite files of the fixed book, one per scale, written on first use or taken
// again from QUILLORY_BENCH_BOOKS), the scales asked for (QUILLORY_BENCH_SCALES), a data
// controller put on a book with the program's table cache reading through it, and the
// baselines' reading of every field of a SELECT's rows.
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TDataController;
class TLiteQuery;

namespace quillory::bench {

// The folder of the books: QUILLORY_BENCH_BOOKS=<folder> keeps them there, and a later
// run takes them again (they are written with a fixed seed and last day); without it
// they go into a temporary folder that is removed with this object.
class BenchBooks {
public:
    BenchBooks();

    // Whether the folder can be used.
    bool isValid() const { return !m_folder.isEmpty(); }

    // The file of the book of that scale, written into the folder unless it is there
    // already; empty (with a line on stderr) when it cannot be written. The file's name
    // tells the tables' creation script, so a book of older tables is written anew.
    QString book(int scale) const;

    // The scales of QUILLORY_BENCH_SCALES (a comma-separated list, 1 to 100 each); without
    // it, `defaults`.
    static std::vector<int> scales(std::vector<int> defaults = {1, 10});

    // "10-year book" for scale 1, "10-year book x<scale>" for the others.
    static std::string label(int scale);

private:
    std::optional<QTemporaryDir> m_temporary;  // only when no folder is named
    QString m_folder;
};

// Settings written into a book's database when a controller is put on it (key, value).
using BookSettings = QList<QPair<QString, QString>>;

// Puts the controller on the book file: closes what it had open, empties the program's
// table cache and lets it read through this controller (through the program's own when
// `dc` is it), opens the file and writes the settings. False, with a line on stderr, when
// the file cannot be opened or a setting cannot be written.
bool openBook(TDataController& dc, const QString& file, const BookSettings& settings = {});

// The program's own data controller put on the book file with openBook, again only when
// another file than the last one is asked for.
bool useProgramBook(const QString& file, const BookSettings& settings = {});

// A copy of the book for work that writes to it: the file and its write-ahead log (when
// there is one) copied to `copy`, replacing an earlier copy. The copy's path; empty, with
// a line on stderr, when it cannot be made.
QString copyBook(const QString& book, const QString& copy);

// Closes the program's controller (when open) and empties the table cache.
void closeProgramBook();

// Reads every field of every row of the query, then calls perRow (when given) on the
// row. The rows read; -1 when the query did not open.
int readEveryField(TLiteQuery& query, const std::function<void(const TLiteQuery&)>& perRow = {});

}  // namespace quillory::bench
