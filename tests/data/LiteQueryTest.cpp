// The SELECT query object: typed reads with NULLs, the one-value helpers and keys, a
// failed or cancelled SELECT, and connections held by nested queries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "data/LiteQuery.h"
#include "data/TableRights.h"
#include "foundation/MousePointer.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedMessageBox.h"

using quillory::test::messageBox;

TEST(LiteQueryFields, NullsReadAsTheProgramsNullValues)
{
    const QVariant null;
    EXPECT_EQ(fieldAsInteger(null), -1);
    EXPECT_EQ(fieldAsDouble(null), -1.0);
    EXPECT_EQ(fieldAsDateTime(null), sqlLiteral::kNullDate);
    EXPECT_EQ(fieldAsString(null), "");
    EXPECT_FALSE(fieldAsBoolean(null));

    EXPECT_EQ(fieldAsDateTime(QVariant(37986.5)), 37986.5);
    EXPECT_EQ(fieldAsDateTime(QVariant(QStringLiteral("2003-12-31 12:00:00"))), 37986.5);
    EXPECT_EQ(fieldAsDateTime(QVariant(QStringLiteral("2003-12-31"))), 37986.0);
    EXPECT_EQ(fieldAsDateTime(QVariant(QDateTime(QDate(2003, 12, 31), QTime(12, 0)))), 37986.5);
    EXPECT_EQ(fieldAsDateTime(QVariant(QStringLiteral("31/12/2003"))), 0.0078125);  // the invalid date
    EXPECT_EQ(fieldAsInteger(QVariant(QStringLiteral("12.0000"))), 12);
    EXPECT_DOUBLE_EQ(fieldAsDouble(QVariant(QStringLiteral("1234.5600"))), 1234.56);
    for (const QVariant& truth :
         {QVariant(-1), QVariant(1), QVariant(true), QVariant(qlonglong(-1)), QVariant(qlonglong(1LL << 40)),
          QVariant(0.5), QVariant(QStringLiteral("t")), QVariant(QStringLiteral("1"))})
        EXPECT_TRUE(fieldAsBoolean(truth)) << truth.toString().toStdString();
    for (const QVariant& falsehood :
         {QVariant(0), QVariant(false), QVariant(qlonglong(0)), QVariant(0.0), QVariant(QStringLiteral("f")),
          QVariant(QStringLiteral("0"))})
        EXPECT_FALSE(fieldAsBoolean(falsehood)) << falsehood.toString().toStdString();
}

TEST(LiteQueryFields, WholeNumbersReadAsTheGeneralConversionReadsThem)
{
    // Keys and counts come as 64-bit integers: those that fit read as the value's own
    // conversion reads them; the others go its way (and are not cut to 32 bits silently
    // by the direct read).
    for (const qlonglong whole : {0LL, 1LL, -1LL, 42LL, 2147483647LL, -2147483647LL - 1, 2147483648LL,
                                  -2147483649LL, 1LL << 40, std::numeric_limits<qlonglong>::max(),
                                  std::numeric_limits<qlonglong>::min()}) {
        const QVariant field(whole);
        bool ok = false;
        const int general = field.toInt(&ok);
        if (ok && whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())
            EXPECT_EQ(fieldAsInteger(field), general) << whole;
        else
            EXPECT_EQ(fieldAsInteger(field), ok ? general : static_cast<int>(std::llround(field.toDouble())))
                << whole;
    }
    for (const int whole : {0, -1, 7, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
        EXPECT_EQ(fieldAsInteger(QVariant(whole)), whole);
}

TEST(LiteQueryFields, TextsReadAsTheValuesOwnTexts)
{
    // Whatever kind a driver hands over, a field's text is the value's own text.
    const QList<QVariant> values = {QVariant(QStringLiteral("Dr. O'Neil")),
                                    QVariant(QString()),
                                    QVariant(0),
                                    QVariant(-17),
                                    QVariant(2147483647),
                                    QVariant(qlonglong(-9223372036854775807LL - 1)),
                                    QVariant(qlonglong(1234567890123LL)),
                                    QVariant(1234.5),
                                    QVariant(0.1),
                                    QVariant(-0.0),
                                    QVariant(1e21),
                                    QVariant(true),
                                    QVariant(QDate(2003, 12, 31)),
                                    QVariant(QDateTime(QDate(2003, 12, 31), QTime(12, 0))),
                                    QVariant(QByteArray("bytes"))};
    for (const QVariant& value : values)
        EXPECT_EQ(fieldAsString(value), value.toString()) << value.typeName();
    // A NULL of any kind reads as an empty text.
    for (const QMetaType type : {QMetaType::fromType<QString>(), QMetaType::fromType<qlonglong>(),
                                 QMetaType::fromType<int>(), QMetaType::fromType<double>()})
        EXPECT_TRUE(fieldAsString(QVariant(type, nullptr)).isEmpty()) << type.name();
}

class LiteQueryOnEngines : public quillory::test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        const QString date =
            quillory::test::isPostgres(engine()) ? QStringLiteral("TIMESTAMP") : QStringLiteral("TEXT");
        const QString money =
            quillory::test::isPostgres(engine()) ? QStringLiteral("NUMERIC(19,4)") : QStringLiteral("NUMERIC");
        const QString boolean =
            quillory::test::isPostgres(engine()) ? QStringLiteral("BOOLEAN") : QStringLiteral("INTEGER");
        ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE Bill (Identifier INTEGER PRIMARY KEY, Description %1, "
                                            "StatementDate %2, TotalAmount %3, Paid %4 NOT NULL DEFAULT false)")
                                 .arg(db->textType(), date, money, boolean)));
    }
};

TEST_P(LiteQueryOnEngines, ReadsRowsThroughTheBuilders)
{
    const TDateTime when = toDateTimeSerial(QDate(2003, 12, 31), QTime(12, 0));
    EXPECT_FALSE(dc->actionQuery(
        QStringLiteral("INSERT INTO Bill VALUES (%1, %2, %3, %4, %5)")
            .arg(dc->QInt(1), dc->Q("Dr. O'Neil"), dc->QTimestamp(when), dc->QDbl(1234.5), dc->QBool(true))));
    EXPECT_FALSE(dc->actionQuery(
        QStringLiteral("INSERT INTO Bill VALUES (%1, %2, %3, %4, %5)")
            .arg(dc->QInt(2), dc->Q(""), dc->QDate(sqlLiteral::kNullDate), dc->QDbl(-1.0), dc->QBool(false))));
    TLiteQuery q(dc.get(),
                 "SELECT Identifier, Description, StatementDate, TotalAmount, Paid FROM Bill ORDER BY Identifier");
    ASSERT_TRUE(q.isOpen());
    EXPECT_EQ(q.getFieldCount(), 5);
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asInteger(0), 1);
    EXPECT_EQ(q.asString(1), "Dr. O'Neil");
    EXPECT_EQ(q.asDateTime(2), when);
    EXPECT_DOUBLE_EQ(q.asDouble(3), 1234.5);
    EXPECT_TRUE(q.asBoolean(4));
    q.next();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asString(1), "");
    EXPECT_EQ(q.asDateTime(2), sqlLiteral::kNullDate);
    EXPECT_EQ(q.asDouble(3), -1.0);
    EXPECT_FALSE(q.asBoolean(4));
    q.next();
    EXPECT_TRUE(q.eof());
    EXPECT_THROW(q.getField(0), ELiteQueryError);
    q.first();  // runs the SELECT again
    EXPECT_EQ(q.asInteger(0), 1);
    // Dates compare as dates in WHERE.
    EXPECT_EQ(TLiteQuery::singleLongDC(dc.get(),
                                       "SELECT COUNT(*) FROM Bill WHERE StatementDate >= " +
                                           dc->QDate(toDateTimeSerial(QDate(2003, 12, 31)))),
              1);
}

TEST_P(LiteQueryOnEngines, OneValueHelpersAndKeys)
{
    EXPECT_EQ(TLiteQuery::singleLongDC(dc.get(), "SELECT MAX( Identifier ) FROM Bill"), 0);
    EXPECT_EQ(TLiteQuery::autoNumberDC(dc.get(), "Bill", "Identifier"), 1);
    EXPECT_FALSE(dc->actionQuery("INSERT INTO Bill (Identifier, Description) VALUES (41, 'x')"));
    EXPECT_EQ(TLiteQuery::autoNumberDC(dc.get(), "Bill", "Identifier"), 42);
    EXPECT_EQ(TLiteQuery::singleDoubleDC(dc.get(), "SELECT TotalAmount FROM Bill"), 0.0);
    EXPECT_EQ(TLiteQuery::singleStringDC(dc.get(), "SELECT Description FROM Bill WHERE Identifier = 99", true), "");
    EXPECT_EQ(TLiteQuery::singleStringDC(dc.get(), "SELECT StatementDate FROM Bill", true), "");
    try {
        TLiteQuery::singleStringDC(dc.get(), "SELECT Description FROM Bill WHERE Identifier = 99", false);
        ADD_FAILURE() << "no row read as a value";
    } catch (const ELiteQueryError& e) {
        EXPECT_EQ(e.code(), 5416);
        EXPECT_TRUE(e.getTrace().contains("No corresponding data found.")) << e.getTrace().toStdString();
    }
}

TEST_P(LiteQueryOnEngines, GlobalControllerHelpers)
{
    TDataController* global = TDataController::instance();
    db->configure(*global);
    ASSERT_TRUE(global->open());
    EXPECT_EQ(TLiteQuery::autoNumber("Bill", "Identifier"), 1);
    EXPECT_EQ(TLiteQuery::singleLong("SELECT 3"), 3);
    try {
        TLiteQuery::singleStringRequired("SELECT Description FROM Bill");
        ADD_FAILURE() << "no row read as a value";
    } catch (const ELiteQueryError& e) {
        EXPECT_EQ(e.code(), 5417);
        EXPECT_EQ(e.message(), "TLiteQuery::singleString");
        // The method's own line only: the no-row exception leaves no line of its own.
        EXPECT_EQ(e.trace(), QStringList{"5417 - TLiteQuery::singleString"});
    }
    try {
        TLiteQuery::singleString("SELECT Description FROM Bill WHERE Identifier = 99", false);
        ADD_FAILURE() << "no row read as a value";
    } catch (const ELiteQueryError& e) {
        EXPECT_EQ(e.trace(), QStringList{"5417 - TLiteQuery::singleString"});
    }
    EXPECT_EQ(TLiteQuery::singleString("SELECT Description FROM Bill", true), "");
    ASSERT_FALSE(global->actionQuery("INSERT INTO Bill (Identifier, Description) VALUES (7, 'seven')"));
    EXPECT_EQ(TLiteQuery::singleString("SELECT Description FROM Bill", false), "seven");
    global->close();
}

TEST_P(LiteQueryOnEngines, CancelledSelectCannotBeReadAsIfItSucceeded)
{
    QObject scope;
    QList<bool> flags;
    QObject::connect(dc.get(), &TDataController::OnSQLActive, &scope,
                     [&](const QString&, TConnection*, bool a) { flags << a; });
    messageBox().answer(mrRetry);
    messageBox().answer(mrCancel);
    TLiteQuery q(dc.get(), "SELECT Nothing FROM Nowhere");
    EXPECT_FALSE(q.isOpen());
    EXPECT_EQ(flags, (QList<bool>{true, false, true, false}));
    ASSERT_EQ(messageBox().requests().size(), 2);
    EXPECT_EQ(messageBox().requests().first().caption, "Error Reading ADO Database");
    EXPECT_THROW(q.eof(), ELiteQueryError);
    EXPECT_THROW(q.getField(0), ELiteQueryError);

    // A one-value helper on a cancelled SELECT raises instead of answering 0.
    messageBox().answer(mrCancel);
    try {
        TLiteQuery::singleLongDC(dc.get(), "SELECT MAX( Nothing ) FROM Nowhere");
        ADD_FAILURE() << "a cancelled SELECT read as 0";
    } catch (const ELiteQueryError& e) {
        EXPECT_EQ(e.code(), 5412);
        EXPECT_TRUE(e.getTrace().contains("5413 - ")) << e.getTrace().toStdString();
    }
}

TEST_P(LiteQueryOnEngines, NestedQueriesTakeFurtherConnectionsAndGiveThemBack)
{
    EXPECT_FALSE(dc->actionQuery("INSERT INTO Bill (Identifier) VALUES (1)"));
    const int cursors = TMousePointer::instance().count();
    {
        TLiteQuery outer(dc.get(), "SELECT Identifier FROM Bill");
        EXPECT_EQ(outer.connection()->getStatus(), csBusy);
        EXPECT_EQ(TMousePointer::instance().count(), cursors + 1);
        {
            TLiteQuery inner(dc.get(), "SELECT COUNT(*) FROM Bill");
            EXPECT_EQ(TMousePointer::instance().count(), cursors + 2);
            EXPECT_NE(inner.connection(), outer.connection());
            EXPECT_EQ(inner.connection()->getStatus(), csBusy);
            EXPECT_FALSE(dc->actionQuery("UPDATE Bill SET Description = 'read'"));
        }
        EXPECT_EQ(dc->connection(1)->getStatus(), csReady);
        EXPECT_EQ(TMousePointer::instance().count(), cursors + 1);
    }
    EXPECT_EQ(TMousePointer::instance().count(), cursors);
    for (int slot = 0; slot < TDataController::kPoolSize; ++slot)
        EXPECT_NE(dc->connection(slot)->getStatus(), csBusy);
}

// A SELECT kept prepared reads what the table holds at each run; a second reader of the
// same text while the first still reads, a transaction, a closed connection and a kept
// statement that no longer runs each fall back to the plain route.
TEST_P(LiteQueryOnEngines, KeptStatementsReadAnewAndStepAsideWhenTheyCannotServe)
{
    const QString select = QStringLiteral("SELECT Identifier, Description FROM Bill ORDER BY Identifier");
    const auto rows = [](TLiteQuery& q) {
        QStringList seen;
        for (; q.isOpen() && !q.eof(); q.next())
            seen << q.asString(0) + QLatin1Char(':') + q.asString(1);
        return seen;
    };
    const auto kept = [this] {
        int count = 0;
        for (int slot = 0; slot < TDataController::kPoolSize; ++slot)
            count += dc->connection(slot)->keptCount();
        return count;
    };
    ASSERT_FALSE(dc->actionQuery("INSERT INTO Bill (Identifier, Description) VALUES (1, 'one')"));
    {
        TLiteQuery q(dc.get(), select, TLiteQuery::KeepPrepared);
        EXPECT_EQ(rows(q), QStringList{"1:one"});
        EXPECT_EQ(kept(), 0) << "a statement being read is not free for another reader";
    }
    EXPECT_EQ(kept(), 1);

    // Changed rows are read at the next run; a second reader of the same text meanwhile
    // gets a statement of its own; running the SELECT again from the first row works.
    ASSERT_FALSE(dc->actionQuery("UPDATE Bill SET Description = 'first' WHERE Identifier = 1"));
    ASSERT_FALSE(dc->actionQuery("INSERT INTO Bill (Identifier, Description) VALUES (2, 'two')"));
    const QStringList both{"1:first", "2:two"};
    {
        TLiteQuery outer(dc.get(), select, TLiteQuery::KeepPrepared);
        ASSERT_TRUE(outer.isOpen());
        EXPECT_EQ(outer.asString(1), "first");
        {
            TLiteQuery inner(dc.get(), select, TLiteQuery::KeepPrepared);
            EXPECT_EQ(rows(inner), both);
        }
        EXPECT_EQ(rows(outer), both);
        outer.first();
        EXPECT_EQ(rows(outer), both);
    }
    EXPECT_EQ(kept(), 2);

    // Inside a transaction the SELECT runs as any other, and sees the transaction's rows.
    dc->beginTransaction();
    ASSERT_FALSE(dc->actionQuery("INSERT INTO Bill (Identifier, Description) VALUES (3, 'three')"));
    {
        TLiteQuery q(dc.get(), select, TLiteQuery::KeepPrepared);
        EXPECT_EQ(rows(q), (QStringList{"1:first", "2:two", "3:three"}));
    }
    dc->rollbackTransaction();
    EXPECT_EQ(kept(), 2);

    // A kept statement that no longer runs is dropped, and the failure is met as any
    // other SELECT's; once the table is back, the SELECT is kept again.
    ASSERT_FALSE(dc->actionQuery("DROP TABLE Bill"));
    messageBox().answer(mrCancel);
    {
        TLiteQuery q(dc.get(), select, TLiteQuery::KeepPrepared);
        EXPECT_FALSE(q.isOpen());
    }
    EXPECT_EQ(messageBox().requests().size(), 1);
    EXPECT_LE(kept(), 1);
    ASSERT_FALSE(dc->actionQuery(QStringLiteral("CREATE TABLE Bill (Identifier INTEGER PRIMARY KEY, Description %1)")
                                     .arg(db->textType())));
    ASSERT_FALSE(dc->actionQuery("INSERT INTO Bill (Identifier, Description) VALUES (4, 'four')"));
    for (int run = 0; run < 3; ++run) {
        TLiteQuery q(dc.get(), select, TLiteQuery::KeepPrepared);
        EXPECT_EQ(rows(q), QStringList{"4:four"}) << run;
    }

    // Closing the controller drops what its connections kept; it works as before after.
    dc->close();
    EXPECT_EQ(kept(), 0);
    db->configure(*dc);
    ASSERT_TRUE(dc->open());
    TLiteQuery q(dc.get(), select, TLiteQuery::KeepPrepared);
    EXPECT_EQ(rows(q), QStringList{"4:four"});
}

// A SELECT read in place gives every row and every kind of value as the driver gives
// them, and the bytes of its texts where the engine's own statement is read (SQLite
// through its own driver, outside a transaction); anywhere else it reads as any SELECT.
TEST_P(LiteQueryOnEngines, RowsReadInPlaceReadAsTheDriverGivesThem)
{
    const QStringList names{QStringLiteral("Dr. O'Neil"), QString(), QStringLiteral("Zoë Ångström, 東京 🙂"),
                            QStringLiteral("")};
    dc->beginTransaction();
    for (int id = 1; id <= 600; ++id) {
        const QString name = names[id % names.size()];
        EXPECT_FALSE(dc->actionQuery(
            QStringLiteral("INSERT INTO Bill (Identifier, Description, StatementDate, TotalAmount) "
                           "VALUES (%1, %2, %3, %4)")
                .arg(dc->QInt(id), name.isNull() ? QStringLiteral("NULL") : dc->Q(name + QString::number(id)),
                     id % 3 == 0 ? QStringLiteral("NULL")
                                 : dc->QDate(toDateTimeSerial(QDate(2001, 1, 1).addDays(id))),
                     id % 5 == 0 ? QStringLiteral("NULL") : dc->QDbl(id * 1.25 - 400))));
    }
    ASSERT_TRUE(dc->commitTransaction());
    const bool inPlace = engine() == quillory::test::Engine::SQLite;
    const QString blob = inPlace ? QStringLiteral(", CAST( Description AS BLOB )") : QString();
    const QString select = QStringLiteral("SELECT Identifier, Identifier * 4000000000, Description, StatementDate, "
                                          "TotalAmount, Paid") +
        blob + QStringLiteral(" FROM Bill ORDER BY Identifier");
    // Every cell as the driver's value (its kind and what it reads as); where its bytes
    // are given, the column and the text they make, which must be the value's own.
    const auto read = [](TLiteQuery& q, QStringList* bytes) {
        QStringList cells;
        for (; !q.eof(); q.next())
            for (int column = 0; column < q.getFieldCount(); ++column) {
                const QVariant field = q.getField(column);
                cells << QString::fromLatin1(field.metaType().name()) + (field.isNull() ? "!" : "=") +
                        field.toString() + "|" + q.asString(column) + "|" + QString::number(q.asInteger(column)) +
                        "|" + QString::number(q.asDateTime(column), 'g', 17);
                const char* data = nullptr;
                qsizetype size = -1;
                if (bytes && q.fieldBytes(column, data, size)) {
                    const QString text = QString::fromUtf8(data, size);
                    *bytes << QString::number(column) + ":" +
                            (text == QString::fromUtf8(field.toByteArray()) ? text : "not the value: " + text);
                }
            }
        return cells;
    };
    TLiteQuery driver(dc.get(), select);
    const QStringList expected = read(driver, nullptr);
    ASSERT_EQ(expected.size(), 600 * (inPlace ? 7 : 6));

    // The bytes given in place: the description and its blob where it is not NULL, the
    // date where it is not NULL, no number.
    QStringList expectedBytes;
    if (inPlace)
        for (int id = 1; id <= 600; ++id) {
            const QString name = names[id % names.size()];
            if (!name.isNull())
                expectedBytes << "2:" + name + QString::number(id);
            if (id % 3 != 0)
                expectedBytes << "3:" + TLiteQuery(dc.get(), "SELECT StatementDate FROM Bill WHERE Identifier = " +
                                                                 dc->QInt(id))
                                            .asString(0);
            if (!name.isNull())
                expectedBytes << "6:" + name + QString::number(id);
        }
    TLiteQuery q(dc.get(), select, TLiteQuery::ReadInPlace);
    QStringList bytes;
    EXPECT_EQ(read(q, &bytes), expected);
    EXPECT_EQ(bytes, expectedBytes);
    EXPECT_THROW(q.getField(0), ELiteQueryError);
    // Run again from the first row, it reads in place as before.
    q.first();
    bytes.clear();
    EXPECT_EQ(read(q, &bytes), expected);
    EXPECT_EQ(bytes, expectedBytes);

    // Inside a transaction the rows are read through the driver.
    dc->beginTransaction();
    {
        TLiteQuery pinned(dc.get(), select, TLiteQuery::ReadInPlace);
        bytes.clear();
        EXPECT_EQ(read(pinned, &bytes), expected);
        EXPECT_TRUE(bytes.isEmpty());
    }
    dc->rollbackTransaction();
}

// A row that the engine cannot give ends the read with an error: the rows before it are
// not taken for all the rows there are.
TEST_P(LiteQueryOnEngines, ARowThatCannotBeReadFailsTheRead)
{
    // Only SQLite through its own driver makes its rows as they are read; through the
    // other drivers the SELECT itself fails.
    if (engine() != quillory::test::Engine::SQLite)
        GTEST_SKIP();
    const QString select =
        QStringLiteral("SELECT abs( x ) FROM ( SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT -9223372036854775807 - 1 )");
    for (const bool inPlace : {false, true}) {
        std::unique_ptr<TLiteQuery> q = inPlace ? std::make_unique<TLiteQuery>(dc.get(), select, TLiteQuery::ReadInPlace)
                                                : std::make_unique<TLiteQuery>(dc.get(), select);
        ASSERT_TRUE(q->isOpen()) << inPlace;
        int rows = 0;
        try {
            for (; !q->eof(); q->next())
                rows += q->asInteger(0);
            ADD_FAILURE() << "the rows read as complete; in place: " << inPlace;
        } catch (const ELiteQueryError& e) {
            EXPECT_TRUE(e.getTrace().contains("integer overflow")) << e.getTrace().toStdString();
        }
        EXPECT_EQ(rows, 3) << inPlace;
        EXPECT_FALSE(q->isOpen());
        EXPECT_THROW(q->eof(), ELiteQueryError);
    }
    // The connection serves the next SELECT.
    EXPECT_EQ(TLiteQuery::singleLongDC(dc.get(), "SELECT 7"), 7);
}

// A statement taken from a connection that is closed and opened again while it is read
// belongs to the connection that is gone: it is not kept for the new one.
TEST_P(LiteQueryOnEngines, KeptStatementOfAClosedConnectionIsNotKeptByItsSuccessor)
{
    // An ODBC driver does not let go of a connection with a statement still open.
    if (engine() == quillory::test::Engine::PostgreSQLOdbc || engine() == quillory::test::Engine::SQLiteOdbc)
        GTEST_SKIP();
    const QString select = QStringLiteral("SELECT Identifier, Description FROM Bill ORDER BY Identifier");
    ASSERT_FALSE(dc->actionQuery("INSERT INTO Bill (Identifier, Description) VALUES (1, 'one')"));
    {
        TLiteQuery warm(dc.get(), select, TLiteQuery::KeepPrepared);
    }
    {
        TLiteQuery reader(dc.get(), select, TLiteQuery::KeepPrepared);
        ASSERT_TRUE(reader.isOpen());
        dc->close();
        db->configure(*dc);
        ASSERT_TRUE(dc->open());
    }
    int kept = 0;
    for (int slot = 0; slot < TDataController::kPoolSize; ++slot)
        kept += dc->connection(slot)->keptCount();
    EXPECT_EQ(kept, 0);
    for (int run = 0; run < 2; ++run) {
        TLiteQuery q(dc.get(), select, TLiteQuery::KeepPrepared);
        ASSERT_TRUE(q.isOpen()) << run;
        ASSERT_FALSE(q.eof()) << run;
        EXPECT_EQ(q.asString(1), "one") << run;
    }
}

QUILLORY_INSTANTIATE_ALL_ENGINES(LiteQueryOnEngines);

// Table rights exist on PostgreSQL only.
class LiteQueryOnPostgres : public quillory::test::DatabaseTest {};

TEST_P(LiteQueryOnPostgres, PermissionErrorIsNamed)
{
    ASSERT_TRUE(db->exec("CREATE TABLE Secret (Identifier INTEGER)"));
    ASSERT_TRUE(db->exec("REVOKE ALL ON Secret FROM " + db->postgres().user));
    EXPECT_EQ(TTableRights::getPermission(dc.get(), dc->getUsername(), "Secret"), 0);
    const int cursors = TMousePointer::instance().count();
    // More refusals than the pool has connections: each gives its connection back.
    for (int round = 0; round <= TDataController::kPoolSize; ++round) {
        try {
            TLiteQuery q(dc.get(), "SELECT Identifier FROM Secret");
            ADD_FAILURE() << "read a table without the right";
        } catch (const ELiteQueryError& e) {
            EXPECT_TRUE(e.getTrace().contains("5406 - TLiteQuery::create - SELECT permission required"))
                << e.getTrace().toStdString();
        }
    }
    EXPECT_EQ(TMousePointer::instance().count(), cursors);
    for (int slot = 0; slot < TDataController::kPoolSize; ++slot)
        EXPECT_NE(dc->connection(slot)->getStatus(), csBusy) << "slot " << slot;
    EXPECT_EQ(TLiteQuery::singleLongDC(dc.get(), "SELECT 7"), 7);
}

INSTANTIATE_TEST_SUITE_P(Engines, LiteQueryOnPostgres,
                         ::testing::Values(quillory::test::Engine::PostgreSQL, quillory::test::Engine::PostgreSQLOdbc),
                         quillory::test::engineParamName);

TEST(LiteQueryNoConnection, RaisesInsteadOfUsingNoConnection)
{
    TDataController dc;  // never opened, no provider
    try {
        TLiteQuery q(&dc, "SELECT 1");
        ADD_FAILURE() << "a query ran without a connection";
    } catch (const ELiteQueryError& e) {
        EXPECT_EQ(e.code(), 5403);
    }
    EXPECT_THROW(dc.actionQuery("DELETE FROM T"), EDataControllerError);
    // On the program's own controller, unopened here, the failure names the statement.
    try {
        TLiteQuery q("SELECT 1 AS Marker");
        ADD_FAILURE() << "a query ran without a connection";
    } catch (const ELiteQueryError& e) {
        EXPECT_EQ(e.code(), 5404);
        EXPECT_TRUE(e.getTrace().contains("create( \"SELECT 1 AS Marker\" )")) << e.getTrace().toStdString();
    }
}

TEST_P(LiteQueryOnEngines, OnlyRetryRepeatsAFailedSelect)
{
    for (const int given : {int(mrNone), int(mrOk), int(mrIgnore), int(mrYes), 99}) {
        int asked = 0;
        dc->OnADODBEngineError = [&](const QString&, const QSqlError&, TConnection*, const QString&, int& answer) {
            ++asked;
            answer = asked < 5 ? given : mrCancel;  // a loop would end here, not hang
        };
        TLiteQuery q(dc.get(), "SELECT Nothing FROM Nowhere");
        EXPECT_FALSE(q.isOpen());
        EXPECT_EQ(asked, 1) << "answer " << given;
    }
}
