// Dates from 1 January of the year 1 to 31 December 9999 are stored and read back on
// SQLite and on PostgreSQL; a day number outside that calendar, not a number or infinite
// is refused with the table's invalid-conversion error, and nothing of it is written.
#include <gtest/gtest.h>

#include <QDate>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "foundation/Date.h"
#include "platform/DateTime.h"
#include "schemas/SchemaDatabase.h"
#include "schemas/household/PolicySchema.h"
#include "support/ScriptedMessageBox.h"

namespace {

const TDateTime kFirstDay = toDateTimeSerial(QDate(1, 1, 1));
const TDateTime kLastDay = toDateTimeSerial(QDate(9999, 12, 31));

struct Refusal {
    bool raised = false;
    int code = 0;
    QString message;
};

template <class F>
Refusal refusal(F&& call)
{
    try {
        call();
    } catch (const TVantrellException& e) {
        return {true, e.code(), e.message()};
    }
    return {};
}

class CalendarLimits : public quillory::test::SchemaDatabaseTest {};

TEST_P(CalendarLimits, FirstAndLastDayAreStoredAndReadBack)
{
    const TDateTime days[] = {kFirstDay, kFirstDay - 0.5 /* noon of the first day */, kLastDay, kLastDay + 0.75};
    for (const TDateTime day : days) {
        TPolicySchema policy(dc.get());
        policy.setCarrier(QStringLiteral("Limits"));
        policy.setFieldValueDateTime(TPolicySchema::fPolicyStartDate, day);
        ASSERT_TRUE(policy.store()) << day;
        TPolicySchema read(dc.get());
        read.setIdentifier(policy.getIdentifier());
        ASSERT_TRUE(read.restore()) << day;
        EXPECT_EQ(fromDateTimeSerial(read.getPolicyStartDate()), fromDateTimeSerial(day)) << day;
    }
    EXPECT_TRUE(quillory::test::messageBox().requests().isEmpty());
}

TEST_P(CalendarLimits, DaysOutsideTheCalendarAreRefusedAndNothingIsWritten)
{
    const TDateTime kept = toDateTimeSerial(QDate(2024, 2, 29));
    TPolicySchema policy(dc.get());
    policy.setCarrier(QStringLiteral("Limits"));
    policy.setPolicyStartDate(kept);
    ASSERT_TRUE(policy.store());

    const TDateTime outside[] = {
        kFirstDay - 1.0,
        kLastDay + 1.0,
        -1e300,
        1e300,
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
    };
    for (const TDateTime value : outside) {
        const Refusal stamp = refusal([&] { policy.setFieldValueDateTime(TPolicySchema::fPolicyStartDate, value); });
        EXPECT_TRUE(stamp.raised) << value;
        EXPECT_EQ(stamp.code, 13864) << value;
        EXPECT_TRUE(stamp.message.endsWith(QStringLiteral(" - invalid conversion"))) << stamp.message.toStdString();
        const Refusal real = refusal([&] { policy.setFieldValue(TPolicySchema::fPolicyStartDate, value); });
        EXPECT_EQ(real.code, 13866) << value;
        EXPECT_EQ(refusal([&] { policy.setPolicyStartDate(value); }).code, 13864) << value;
        // Formatted into a text column, it is no date either.
        EXPECT_EQ(refusal([&] { policy.setFieldValueDateTime(TPolicySchema::fCarrier, value); }).code, 13864) << value;
        EXPECT_EQ(policy.getPolicyStartDate(), kept) << value;
        EXPECT_EQ(policy.getCarrier(), QStringLiteral("Limits")) << value;
        EXPECT_FALSE(policy.isModifiedRecord()) << value;
    }
    for (const int day :
         {static_cast<int>(kFirstDay) - 1, static_cast<int>(kLastDay) + 1, std::numeric_limits<int>::max()}) {
        EXPECT_EQ(refusal([&] { policy.setFieldValue(TPolicySchema::fPolicyStartDate, day); }).code, 13864) << day;
        EXPECT_EQ(policy.getPolicyStartDate(), kept) << day;
    }
    // Nor is it a bound of a search.
    TPolicySchema between(dc.get());
    between.setPolicyStartDate(kept);
    between.setSearchOperator(TPolicySchema::fPolicyStartDate, soBetween);
    between.setSearchValue(TPolicySchema::fPolicyStartDate, QString::number(kLastDay + 1.0));
    EXPECT_TRUE(refusal([&] { between.buildWhereClause(); }).raised);

    statements.clear();
    ASSERT_TRUE(policy.store());
    EXPECT_TRUE(statementsStartingWith(QStringLiteral("UPDATE")).isEmpty());

    // The SQL builders refuse such a value themselves.
    for (const TDateTime value : outside) {
        EXPECT_TRUE(refusal([&] { dc->QDate(value); }).raised) << value;
        EXPECT_TRUE(refusal([&] { dc->QTimestamp(value); }).raised) << value;
    }
    TPolicySchema read(dc.get());
    read.setIdentifier(policy.getIdentifier());
    ASSERT_TRUE(read.restore());
    EXPECT_EQ(read.getPolicyStartDate(), kept);
    EXPECT_TRUE(quillory::test::messageBox().requests().isEmpty());
}

// The test runs in a time zone of its own (a POSIX rule, no zone files needed).
class LocalTimeZone {
public:
    explicit LocalTimeZone(const char* rule)
    {
        const char* tz = std::getenv("TZ");
        m_had = tz != nullptr;
        if (tz)
            m_saved = tz;
        setenv("TZ", rule, 1);
        tzset();
    }
    ~LocalTimeZone()
    {
        if (m_had)
            setenv("TZ", m_saved.constData(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    LocalTimeZone(const LocalTimeZone&) = delete;
    LocalTimeZone& operator=(const LocalTimeZone&) = delete;

private:
    bool m_had = false;
    QByteArray m_saved;
};

// Where summer time begins at midnight the local clock has no such day-start: the day
// is a date all the same, and so is a time that the clock skips.
TEST_P(CalendarLimits, DaysAndTimesThatTheLocalClockSkipsAreStoredAndReadBack)
{
    // Summer time from the third Sunday of October: that Sunday's 0:00 to 1:00 is skipped.
    const LocalTimeZone zone("BRT3BRST,M10.3.0/0,M2.3.0/0");
    const TDateTime skipped[] = {
        toDateTimeSerial(QDate(2018, 10, 21)),
        toDateTimeSerial(QDate(2018, 10, 21), QTime(0, 30)),
    };
    for (const TDateTime day : skipped) {
        TPolicySchema policy(dc.get());
        policy.setCarrier(QStringLiteral("Skipped"));
        ASSERT_NO_THROW(policy.setFieldValueDateTime(TPolicySchema::fPolicyStartDate, day)) << day;
        bool stored = false;
        ASSERT_NO_THROW(stored = policy.store()) << day;
        ASSERT_TRUE(stored) << day;
        TPolicySchema read(dc.get());
        read.setIdentifier(policy.getIdentifier());
        ASSERT_TRUE(read.restore()) << day;
        EXPECT_EQ(dateOfSerial(read.getPolicyStartDate()), dateOfSerial(day)) << day;
        EXPECT_EQ(timeOfSerial(read.getPolicyStartDate()), timeOfSerial(day)) << day;
    }
    // Such a day or time is a bound of a search as well.
    for (const char* bound : {"2018-10-21", "2018-10-21 00:30:00", "2018-10-21T00:30:00"}) {
        TPolicySchema between(dc.get());
        between.setPolicyStartDate(toDateTimeSerial(QDate(2018, 10, 1)));
        between.setSearchOperator(TPolicySchema::fPolicyStartDate, soBetween);
        between.setSearchValue(TPolicySchema::fPolicyStartDate, QString::fromLatin1(bound));
        ASSERT_NO_THROW(between.restore()) << bound;
        EXPECT_EQ(between.getRecordCount(), QByteArray(bound).size() == 10 ? 1 : 2) << bound;
    }
    EXPECT_TRUE(quillory::test::messageBox().requests().isEmpty());
}

QUILLORY_INSTANTIATE_SCHEMA_ENGINES(CalendarLimits);

}  // namespace
