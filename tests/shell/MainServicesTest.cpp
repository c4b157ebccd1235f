// The services the main window offers the other windows: the family's name format, the
// yearly benefit period around a date, finding providers and accounts, the account list
// of a provider, the graph fill code.
#include <gtest/gtest.h>

#include <QDate>

#include "data/DataController.h"
#include "foundation/Date.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/providers/HealthcareProviderAccountSchema.h"
#include "schemas/providers/HealthcareProviderSchema.h"
#include "shell/Main.h"
#include "shell/TableWindows.h"
#include "support/HouseholdDatabase.h"

using namespace quillory::test;

namespace {

TDateTime day(int year, int month, int dayOfMonth)
{
    return toDateTimeSerial(QDate(year, month, dayOfMonth));
}

QDate dateOf(TDateTime value)
{
    return fromDateTimeSerial(value).date();
}

}  // namespace

TEST(BenefitsPeriodTest, ThePeriodAroundADateFollowsTheAnchorsDay)
{
    struct Case {
        QDate anchor;
        QDate date;
        QDate start;
        QDate end;
    };
    const QList<Case> cases = {
        // The anchor's own anniversaries.
        {{2002, 7, 1}, {2003, 6, 30}, {2002, 7, 1}, {2003, 6, 30}},
        {{2002, 7, 1}, {2003, 7, 1}, {2003, 7, 1}, {2004, 6, 30}},
        {{2002, 7, 1}, {2002, 7, 1}, {2002, 7, 1}, {2003, 6, 30}},
        {{2002, 7, 1}, {2010, 12, 31}, {2010, 7, 1}, {2011, 6, 30}},
        // Before the anchor: the period just before the anchor, however far back.
        {{2002, 7, 1}, {2002, 6, 30}, {2001, 7, 1}, {2002, 6, 30}},
        {{2002, 7, 1}, {2001, 1, 1}, {2001, 7, 1}, {2002, 6, 30}},
        {{2002, 1, 1}, {2002, 12, 31}, {2002, 1, 1}, {2002, 12, 31}},
        // 29 February stands on 28 February in common years.
        {{2004, 2, 29}, {2004, 3, 1}, {2004, 2, 29}, {2005, 2, 27}},
        {{2004, 2, 29}, {2005, 2, 27}, {2004, 2, 29}, {2005, 2, 27}},
        {{2004, 2, 29}, {2005, 2, 28}, {2005, 2, 28}, {2006, 2, 27}},
        {{2004, 2, 29}, {2007, 12, 1}, {2007, 2, 28}, {2008, 2, 28}},
        {{2004, 2, 29}, {2008, 2, 29}, {2008, 2, 29}, {2009, 2, 27}},
        {{2004, 2, 29}, {2003, 2, 28}, {2003, 2, 28}, {2004, 2, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.anchor.toString(Qt::ISODate) + " / " + c.date.toString(Qt::ISODate)).toStdString());
        const TDateTime anchor = toDateTimeSerial(c.anchor);
        EXPECT_EQ(dateOf(TfrmMain::getBenefitsPeriodStartDate(toDateTimeSerial(c.date), anchor)), c.start);
        EXPECT_EQ(dateOf(TfrmMain::getBenefitsPeriodEndDate(toDateTimeSerial(c.date), anchor)), c.end);
    }
    // A time of day on the anniversary belongs to the period that it starts; the
    // results are dates at midnight.
    const TDateTime evening = toDateTimeSerial(QDate(2003, 7, 1), QTime(18, 30));
    EXPECT_EQ(TfrmMain::getBenefitsPeriodStartDate(evening, toDateTimeSerial(QDate(2002, 7, 1), QTime(9, 0))),
              day(2003, 7, 1));
}

TEST(BenefitsPeriodTest, UnsetDatesAreReportedByTheConvention)
{
    try {
        TfrmMain::getBenefitsPeriodEndDate(TDate::nullDate(), day(2002, 7, 1));
        FAIL() << "no error";
    } catch (const EMainError& e) {
        EXPECT_EQ(e.message(), "TFrmMain::getBenefitsPeriodEndDate - The period needs a date and an anchor date.");
    }
    EXPECT_THROW(TfrmMain::getBenefitsPeriodStartDate(day(2002, 7, 1), TDate::invalidDate()), EMainError);
}

TEST(GraphFillModeTest, SettingTextsGiveTheirCodes)
{
    const QList<std::pair<QString, int>> cases = {
        {"color.sequential", 0}, {"color.random", 1},      {"color.programmed", 2}, {"grayscale.sequential", 3},
        {"grayscale.random", 4}, {"pattern", 5},           {"Color.Random", 5},     {"", 5},
        {" color.random", 5},    {"grayscale.random.", 5},
    };
    for (const auto& [text, code] : cases)
        EXPECT_EQ(TfrmMain::getGraphFillMode(text), code) << text.toStdString();
}

// The services that read the household's tables, on the global data controller.
class MainServicesTest : public HouseholdDatabaseTest {
protected:
    void SetUp() override
    {
        HouseholdDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        window = std::make_unique<TfrmMain>();
    }

    void TearDown() override
    {
        TTableWindows::instance().setSchemaSource({});
        window.reset();
        HouseholdDatabaseTest::TearDown();
    }

    void person(int id, const QString& lastName)
    {
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Person ( Identifier, Description, LastName ) VALUES ( "
                                            "%1, '%2', '%2' )")
                                 .arg(id)
                                 .arg(lastName)));
    }

    void provider(int id)
    {
        ASSERT_TRUE(db->exec(
            QStringLiteral("INSERT INTO HealthcareProvider ( Identifier, Description ) VALUES ( %1, 'Provider %1' )")
                .arg(id)));
    }

    void account(int id, int providerID, int personID)
    {
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO HealthcareProviderAccount ( Identifier, Description, "
                                            "HealthcareProviderID, PersonID ) VALUES ( %1, 'Account %1', %2, %3 )")
                                 .arg(id)
                                 .arg(providerID)
                                 .arg(personID)));
    }

    std::unique_ptr<TfrmMain> window;
};

TEST_P(MainServicesTest, NameFormatTellsOneMemberOneNameOrSeveral)
{
    // Only the placeholder of "no family member".
    EXPECT_EQ(window->getFamilyMemberNameFormat(), 0);
    person(2, "Smith");
    EXPECT_EQ(window->getFamilyMemberNameFormat(), 0);
    person(3, "Smith");
    EXPECT_EQ(window->getFamilyMemberNameFormat(), 1);
    person(4, "smith");
    EXPECT_EQ(window->getFamilyMemberNameFormat(), 2) << "letter case counts";

    // The shared copy is used when the data entry keeps one, and its cursor moves.
    TPersonSchema shared(TDataController::instance());
    ASSERT_TRUE(shared.restore());
    ASSERT_TRUE(shared.locate(TPersonSchema::fIdentifier, 4));
    shared.setLastName(QStringLiteral("Smith"));
    QStringList asked;
    TTableWindows::instance().setSchemaSource([&](const QString& table) -> TSchema* {
        asked << table;
        return &shared;
    });
    EXPECT_EQ(window->getFamilyMemberNameFormat(), 1);
    EXPECT_EQ(asked, QStringList{"Person"});
    EXPECT_TRUE(shared.eof());

    // A shared copy of another table is an error, not a wrong answer.
    THealthcareProviderSchema other(TDataController::instance());
    TTableWindows::instance().setSchemaSource([&](const QString&) -> TSchema* { return &other; });
    EXPECT_THROW(window->getFamilyMemberNameFormat(), EMainError);
}

TEST_P(MainServicesTest, AccountsAndProvidersAreFoundByTheirKeys)
{
    provider(0);  // an odd row that no account names
    provider(5);
    provider(6);
    person(2, "Smith");
    person(3, "Jones");
    account(3, 5, 2);
    account(7, 5, 3);
    account(8, 6, 2);
    account(9, 99, 2);  // its provider is gone

    THealthcareProviderAccountSchema accounts(TDataController::instance());
    ASSERT_TRUE(accounts.restore());
    EXPECT_TRUE(window->findHealthcareProviderAccount(accounts, 3, 5));
    EXPECT_EQ(accounts.getIdentifier(), 7);
    EXPECT_TRUE(window->findHealthcareProviderAccount(accounts, 2, 6));
    EXPECT_EQ(accounts.getIdentifier(), 8);
    EXPECT_FALSE(window->findHealthcareProviderAccount(accounts, 3, 6));
    EXPECT_TRUE(accounts.eof());

    THealthcareProviderSchema providers(TDataController::instance());
    ASSERT_TRUE(providers.restore());
    EXPECT_TRUE(window->findHealthcareProvider(providers, 8));
    EXPECT_EQ(providers.getIdentifier(), 6);
    EXPECT_TRUE(window->findHealthcareProvider(providers, 7));
    EXPECT_EQ(providers.getIdentifier(), 5);
    // An account that does not exist finds no provider, not even one with Identifier 0.
    EXPECT_FALSE(window->findHealthcareProvider(providers, 4));
    EXPECT_FALSE(window->findHealthcareProvider(providers, -1));
    EXPECT_FALSE(window->findHealthcareProvider(providers, 9));
    // A provider that the caller's schema leaves out is not found.
    ASSERT_TRUE(providers.locate(THealthcareProviderSchema::fIdentifier, 6));
    providers.mark();
    EXPECT_FALSE(window->findHealthcareProvider(providers, 8));
}

TEST_P(MainServicesTest, ProviderAccountListIsReadyForAnInCondition)
{
    provider(5);
    provider(6);
    provider(7);
    account(3, 5, 2);
    account(4, 6, 2);
    account(7, 5, 3);
    EXPECT_EQ(window->getProviderAccountInList(5), "( 3, 7 )");
    EXPECT_EQ(window->getProviderAccountInList(6), "( 4 )");
    EXPECT_EQ(window->getProviderAccountInList(7), "") << "no accounts: no condition";

    // The shared copy is walked when there is one.
    THealthcareProviderAccountSchema shared(TDataController::instance());
    ASSERT_TRUE(shared.restore());
    ASSERT_TRUE(shared.locate(THealthcareProviderAccountSchema::fIdentifier, 4));
    shared.setHealthcareProviderID(5);
    TTableWindows::instance().setSchemaSource(
        [&](const QString& table) -> TSchema* { return table == "HealthcareProviderAccount" ? &shared : nullptr; });
    EXPECT_EQ(window->getProviderAccountInList(5), "( 3, 4, 7 )");
}

INSTANTIATE_TEST_SUITE_P(Engines, MainServicesTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);
