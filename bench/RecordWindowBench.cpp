// The MedicalBill record window on the ten-year household book and on its tenfold
// variant, each a SQLite file written for the run:
// - opening the window with its record list filled (and closing it again), against the
//   record engine's restore of the same rows through the table's schema, and
// - moving to the next record of the list (lock, load, show; a batch of moves), against
//   loading the same records by Identifier through the schema alone.
// - and, as the floor under a move, the same lock taken and the same record loaded
//   through the schema with no window at all, against the same baseline; the move is
//   also timed against that floor, and so are the same moves with the window's painting
//   left out (drawn afterwards, untimed), which shows what of a move is the drawing.
// - The move's target is held against a floor that paints too: the lock moved, the
//   record loaded and its values set into a plain Qt form of the same fields (a line
//   edit, check box, combo box, text box or label for each field the record window
//   shows), shown and painted. The time of one move is printed as well.
// The opening and the move are also timed against their own SELECTs read through the
// sqlite3 C API, and, as the floor under an opening, the window built and shown on an
// empty table against the same restore. What the user waits for (an opening, a move,
// which writes its lock row) is timed on the wall clock.
// Prints the median ratio of each pair with its spread.
//
// QUILLORY_BENCH_BOOKS=<folder> keeps the written books there and takes them again on
// the next run (they are written with a fixed seed and last day); without it they are
// written into a temporary folder and removed afterwards. QUILLORY_BENCH_SCALES=1,10 (the
// default) names the books' scales.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "data/DataController.h"
#include "data/LookupSchema.h"
#include "data/RecordLockManager.h"
#include "data/Schema.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/records/DisplayField.h"
#include "foundation/MessageDlg.h"
#include "support/BenchDatabase.h"
#include "support/BenchHome.h"
#include "support/BookBench.h"
#include "support/RatioBenchmark.h"
#include "support/RawSqlite.h"
#include "ui/controls/GridListBox.h"

using namespace quillory::bench;

namespace {

const QString kTable = QStringLiteral("MedicalBill");
// Moves per piece of work: one move alone is too short to time steadily.
constexpr int kMovesPerWork = 25;

// One book, open, with the services its record windows use.
struct Book {
    int scale = 1;
    QString file;
    std::unique_ptr<TDataController> dc;
    std::unique_ptr<TLookupSchemaCollection> lookups;
    std::unique_ptr<TRecordLockManager> locks;
    int bills = 0;  // rows of MedicalBill
};

bool loadBook(Book& book, bool empty = false)
{
    book.dc = std::make_unique<TDataController>();
    if (!openBook(*book.dc, book.file))
        return false;
    book.lookups = std::make_unique<TLookupSchemaCollection>(book.dc.get());
    book.locks = std::make_unique<TRecordLockManager>(book.dc.get());
    book.locks->login(QStringLiteral("bench"), QStringLiteral("bench-pc"));
    std::unique_ptr<TSchema> bills = createSchemaByName(kTable, book.dc.get());
    // A restore that finds no row answers false: on the empty database that is the point.
    if (!bills->restore() && !empty)
        return false;
    book.bills = bills->getRecordCount();
    return empty ? book.bills == 0 : book.bills > 0;
}

// The record windows of this book take its code lists, locks and cached tables.
void useBook(const Book& book)
{
    TDataEntryController::setServices({book.lookups.get(), book.locks.get()});
    TCustomControllerManager::instance().useDataController(book.dc.get());
}

void closeWindow(TDataEntryController* controller)
{
    delete controller;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens the record window of the bills as the main window does: built, its list filled
// and shown.
TDataEntryController* openWindow(const Book& book)
{
    useBook(book);
    TDataEntryController* controller = createControllerByName(kTable, book.dc.get());
    controller->setWindowMenuItem(nullptr);
    QApplication::processEvents();  // paints the window and the visible rows
    return controller;
}

// Open the window with its list filled, then close it.
bool openAndClose(const Book& book)
{
    TDataEntryController* controller = openWindow(book);
    const bool filled = controller->view() && controller->view()->list()->itemCount() == book.bills;
    closeWindow(controller);
    return filled;
}

// The first opening on a book: the window opened and closed on a data controller newly
// put on the book's file, whose connections have read no page of it yet (the code lists,
// read once for the program, are the book's).
bool openFirstAndClose(const Book& book)
{
    TDataController dc;
    if (!openBook(dc, book.file))
        return false;
    TDataEntryController::setServices({book.lookups.get(), book.locks.get()});
    TCustomControllerManager::instance().useDataController(&dc);
    TDataEntryController* controller = createControllerByName(kTable, &dc);
    controller->setWindowMenuItem(nullptr);
    QApplication::processEvents();
    const bool filled = controller->view() && controller->view()->list()->itemCount() == book.bills;
    closeWindow(controller);
    useBook(book);
    return filled;
}

// The baseline: every row of the table through its schema.
bool restoreAll(const Book& book)
{
    std::unique_ptr<TSchema> bills = createSchemaByName(kTable, book.dc.get());
    return bills->restore() && bills->getRecordCount() == book.bills;
}

// A window kept open on the book, stepping through its list.
struct Mover {
    const Book* book = nullptr;
    TDataEntryController* controller = nullptr;
    std::vector<int> order;  // the Identifiers in the list's order
    size_t measuredAt = 0;  // the list position the window shows
    size_t baselineAt = 0;  // the position the baseline loaded last
    std::unique_ptr<TSchema> single;  // the baseline's schema
    // The floor: a second program's lock stepping through the list half a list ahead of
    // the window (the window stays put while it runs, so the two never meet).
    std::unique_ptr<TRecordLockManager> floorLocks;
    std::unique_ptr<TSchema> floorSchema;
    size_t floorAt = 0;
    // The painted floor's plain form: one plain Qt control per field the window shows.
    struct PlainField {
        TDisplayField* field = nullptr;  // the window's field (its code list names a code)
        QLineEdit* line = nullptr;
        QPlainTextEdit* memo = nullptr;
        QCheckBox* check = nullptr;
        QComboBox* combo = nullptr;
        QLabel* label = nullptr;
    };
    std::unique_ptr<QWidget> plainForm;
    std::vector<PlainField> plainFields;
};

// The plain Qt form of the window's fields: a caption and a plain control of the same
// kind for every field the window shows, laid out in a form and shown.
void buildPlainForm(Mover& mover)
{
    TDisplayFieldCollection& fields = mover.controller->view()->fields();
    mover.plainForm = std::make_unique<QWidget>();
    auto* layout = new QFormLayout(mover.plainForm.get());
    for (int i = 0; i < fields.count(); ++i) {
        TDisplayField* field = fields.getField(i);
        if (field->isHidden())
            continue;
        Mover::PlainField plain;
        plain.field = field;
        QWidget* control = nullptr;
        if (field->memo())
            control = plain.memo = new QPlainTextEdit;
        else if (field->checkBox())
            control = plain.check = new QCheckBox;
        else if (field->comboBox()) {
            control = plain.combo = new QComboBox;
            plain.combo->addItem(QString());
        } else if (field->editor())
            control = plain.line = new QLineEdit;
        else
            control = plain.label = new QLabel;
        layout->addRow(TDisplayField::labelText(field->caption()), control);
        mover.plainFields.push_back(plain);
    }
    mover.plainForm->resize(mover.controller->view()->window()->size());
    mover.plainForm->show();
    QApplication::processEvents();
}

bool startMover(Mover& mover, const Book& book)
{
    mover.book = &book;
    mover.controller = openWindow(book);
    TGridListBox* list = mover.controller->view()->list();
    for (int item = 0; item < list->itemCount(); ++item)
        mover.order.push_back(list->getItemData(item + list->getFixedRows()));
    if (mover.order.size() != static_cast<size_t>(book.bills))
        return false;
    // The window starts on the first record, as after a click on "First".
    int result = 0;
    mover.controller->viewListener(vcFirstRecord, 0, result, nullptr, QString());
    mover.measuredAt = 0;
    mover.single = createSchemaByName(kTable, book.dc.get());
    mover.floorSchema = createSchemaByName(kTable, book.dc.get());
    mover.floorLocks = std::make_unique<TRecordLockManager>(book.dc.get());
    mover.floorLocks->login(QStringLiteral("bench-floor"), QStringLiteral("bench-pc"));
    mover.floorAt = mover.order.size() / 2;
    if (!mover.floorLocks->lockRecord(kTable, mover.order[mover.floorAt]))
        return false;
    buildPlainForm(mover);
    return mover.controller->lockedRecord() == mover.order.front();
}

// Moves to the next record (from the last back to the first), as the "Next" button does,
// and lets the window paint after each move. Unpainted, the window's posted events (its
// painting and the layouts the new texts ask for) are left out: the window's own work on
// a move without the drawing. What they left to draw is drawn afterwards, untimed
// (paintMoves).
bool moveNext(Mover& mover, bool painted = true)
{
    useBook(*mover.book);
    int result = 0;
    for (int i = 0; i < kMovesPerWork; ++i) {
        const bool wrap = mover.measuredAt + 1 >= mover.order.size();
        mover.controller->viewListener(wrap ? vcFirstRecord : vcNextRecord, 0, result, nullptr, QString());
        mover.measuredAt = wrap ? 0 : mover.measuredAt + 1;
        if (painted)
            QApplication::processEvents();
        if (mover.controller->lockedRecord() != mover.order[mover.measuredAt])
            return false;
    }
    return true;
}

bool paintMoves()
{
    QApplication::processEvents();
    return true;
}

// One record loaded by Identifier through the schema; false when it is not the one.
bool loadById(TSchema& schema, int id)
{
    schema.reset();
    schema.setFieldValue(0, id);
    schema.restore();
    return schema.getRecordCount() == 1 && schema.getCurrentIdentifier() == id;
}

// The baseline: the same records loaded by Identifier through the schema.
bool loadNext(Mover& mover)
{
    TSchema& schema = *mover.single;
    for (int i = 0; i < kMovesPerWork; ++i) {
        mover.baselineAt = mover.baselineAt + 1 >= mover.order.size() ? 0 : mover.baselineAt + 1;
        if (!loadById(schema, mover.order[mover.baselineAt]))
            return false;
    }
    return true;
}

// One move of the floor: the lock moved to the next record and that record loaded by
// Identifier through the schema, as a move must at the least, with no window.
bool lockAndLoadOne(Mover& mover)
{
    const size_t next = mover.floorAt + 1 >= mover.order.size() ? 0 : mover.floorAt + 1;
    const int from = mover.order[mover.floorAt];
    const int id = mover.order[next];
    if (!mover.floorLocks->moveLock(kTable, from, id))
        return false;
    mover.floorAt = next;
    return loadById(*mover.floorSchema, id);
}

// The floor under a move.
bool lockAndLoadNext(Mover& mover)
{
    for (int i = 0; i < kMovesPerWork; ++i)
        if (!lockAndLoadOne(mover))
            return false;
    return true;
}

// The painted floor under a move: the lock moved and the record loaded as above, its
// values set into the plain form, and the form painted.
bool lockLoadAndPaintNext(Mover& mover)
{
    TSchema& schema = *mover.floorSchema;
    for (int i = 0; i < kMovesPerWork; ++i) {
        if (!lockAndLoadOne(mover))
            return false;
        // A control whose text stays is left alone, so that only what changed is painted
        // again (as the record window does).
        for (const Mover::PlainField& plain : mover.plainFields) {
            const QString value = schema.getFieldValue(plain.field->index());
            if (plain.line) {
                if (plain.line->text() != value)
                    plain.line->setText(value);
            } else if (plain.memo) {
                if (plain.memo->toPlainText() != value)
                    plain.memo->setPlainText(value);
            } else if (plain.check) {
                plain.check->setChecked(value == QLatin1String("1") ||
                                        value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
            } else if (plain.combo) {
                const QString description = plain.field->lookupDescription(value.toInt());
                if (plain.combo->itemText(0) != description)
                    plain.combo->setItemText(0, description);
            } else if (plain.label->text() != value) {
                plain.label->setText(value);
            }
        }
        QApplication::processEvents();
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const BenchHome home;
    QApplication app(argc, argv);
    setUpProgramWindows();

    const BenchBooks files;
    if (!files.isValid())
        return 1;

    // The floor under an opening: the same window on a database whose tables are empty.
    const EmptyDatabase empty;
    if (!empty.isValid())
        return 1;
    Book emptyBook;
    emptyBook.file = empty.file();
    if (!loadBook(emptyBook, true)) {
        std::fprintf(stderr, "the empty database cannot be used\n");
        return 1;
    }

    std::vector<std::unique_ptr<Book>> books;
    std::vector<std::unique_ptr<Mover>> movers;
    for (const int scale : BenchBooks::scales()) {
        auto book = std::make_unique<Book>();
        book->scale = scale;
        book->file = files.book(scale);
        if (book->file.isEmpty() || !loadBook(*book)) {
            std::fprintf(stderr, "the book of scale %d cannot be used\n", scale);
            return 1;
        }
        auto mover = std::make_unique<Mover>();
        if (!startMover(*mover, *book)) {
            std::fprintf(stderr, "the record window of the book of scale %d cannot step through its list\n", scale);
            return 1;
        }
        const Book* b = book.get();
        Mover* m = mover.get();
        const std::string label = BenchBooks::label(scale);
        const std::string rows = std::to_string(b->bills) + " rows";
        const std::string opening = "MedicalBill window open with list, " + label + " (" + rows + ")";
        registerRatio(
            opening + " / schema restore", [b] { return openAndClose(*b); }, [b] { return restoreAll(*b); }, 15, 1.5,
            RatioClock::Wall);
        // The SELECTs of an opening are read raw on every book; on the ten-year book the
        // window's building dominates (the floor line below), so it is printed only.
        registerRawRatio(
            opening, *b->dc, b->file, [b] { return openAndClose(*b); }, 15, scale == 1 ? kNoTarget : 3.0);
        // The first opening on a newly opened book (its code lists read as well), against
        // the opening on a book whose window was opened before: what a larger page cache
        // of the connections must not make slower.
        registerRatio(
            "MedicalBill window first open with list on a newly opened book, " + label + " / " + opening,
            [b] { return openFirstAndClose(*b); }, [b] { return openAndClose(*b); }, 15, kNoTarget, RatioClock::Wall);
        if (scale == 1) {
            const Book* e = &emptyBook;
            registerRatio(
                "MedicalBill window built and shown on an empty table (the floor under an opening) / schema "
                "restore, " +
                    label,
                [e] { return openAndClose(*e); }, [b] { return restoreAll(*b); }, 15, kNoTarget, RatioClock::Wall);
        }
        const std::string move = "MedicalBill window next record (lock, load, show), " + label;
        const std::string floor =
            "MedicalBill lock moved and record loaded, no window (the floor under a move), " + label;
        registerRatio(
            move +
                " / its painted floor (lock moved, record loaded, its values set into a plain Qt form of the "
                "same fields, shown and painted)",
            [m] { return moveNext(*m); }, [m] { return lockLoadAndPaintNext(*m); }, 15, 1.5, RatioClock::Wall);
        registerRatio(
            move + " / its floor (lock moved and record loaded)", [m] { return moveNext(*m); },
            [m] { return lockAndLoadNext(*m); }, 15, kNoTarget, RatioClock::Wall);
        registerRatio(
            "MedicalBill window next record without painting (lock, load, fields set), " + label +
                " / its floor (lock moved and record loaded)",
            [m] { return moveNext(*m, false); }, [m] { return lockAndLoadNext(*m); }, 15, kNoTarget, RatioClock::Wall,
            [] { return paintMoves(); });
        registerRatio(
            move + " / schema load by Identifier", [m] { return moveNext(*m); }, [m] { return loadNext(*m); }, 15,
            kNoTarget, RatioClock::Wall);
        registerRatio(
            floor + " / schema load by Identifier", [m] { return lockAndLoadNext(*m); }, [m] { return loadNext(*m); },
            15, kNoTarget, RatioClock::Wall);
        registerRawRatio(
            move, *b->dc, b->file, [m] { return moveNext(*m); }, 15, kNoTarget);
        books.push_back(std::move(book));
        movers.push_back(std::move(mover));
    }
    const int exitCode = runRatios(argc, argv);
    // The time of one move, from the measured side of the move against its painted floor.
    for (const auto& book : books) {
        const std::string move = "MedicalBill window next record (lock, load, show), " + BenchBooks::label(book->scale);
        if (const RatioResult* result = ratioResultStartingWith(move + " / its painted floor"))
            std::printf("%s\n",
                        formatTime(move + ", one move, wall clock", result->measuredMedianMs / kMovesPerWork,
                                   result->measuredMinMs / kMovesPerWork, result->measuredMaxMs / kMovesPerWork)
                            .c_str());
    }
    std::fflush(stdout);
    for (const auto& mover : movers) {
        mover->floorLocks->logout();
        mover->plainForm.reset();
        closeWindow(mover->controller);
    }
    TDataEntryController::setServices({});
    TCustomControllerManager::instance().useDataController(nullptr);
    TfrmMessageDlg::setPresenter(nullptr);
    return exitCode;
}
