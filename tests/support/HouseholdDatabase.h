#pragma once
// Parametrised tests on a fresh household database (every table of db/ with its delivered
// rows) that the program's own data controller works on, as the running program's does.
//
//   class MyTest : public quillory::test::HouseholdDatabaseTest {};
//   TEST_P(MyTest, Something) { ... TDataController::instance() reads the household ... }
#include <QStringList>

#include "schemas/SchemaDatabase.h"
#include "support/DatabaseFixture.h"

namespace quillory::test {

// A small household to enter things for: two family members, a policy, a provider with an
// account for the first member and a visit there.
inline const QStringList& smallHouseholdRows()
{
    static const QStringList rows = {
        QStringLiteral("INSERT INTO Person ( Identifier, Description, FirstName, LastName ) "
                       "VALUES ( 2, 'Doe, Ann', 'Ann', 'Doe' )"),
        QStringLiteral("INSERT INTO Person ( Identifier, Description, FirstName, LastName ) "
                       "VALUES ( 3, 'Doe, Bob', 'Bob', 'Doe' )"),
        QStringLiteral("INSERT INTO Policy ( Identifier, Description ) VALUES ( 2, 'Acme - PPO' )"),
        QStringLiteral("INSERT INTO HealthcareProvider ( Identifier, Description, CompanyName ) "
                       "VALUES ( 2, 'Smith Clinic', 'Smith Clinic' )"),
        QStringLiteral("INSERT INTO HealthcareProviderAccount ( Identifier, Description, HealthcareProviderID, "
                       "PersonID, PolicyID, BenefitClassID, NetworkClassID ) "
                       "VALUES ( 2, 'John Smith For Ann Doe', 2, 2, 2, 3, 2 )"),
        QStringLiteral("INSERT INTO MedicalVisit ( Identifier, Description, ProviderID, PersonID ) "
                       "VALUES ( 2, 'Smith Clinic - 03/01/2026', 2, 2 )"),
    };
    return rows;
}

class HouseholdDatabaseTest : public DatabaseTest {
protected:
    // With openGlobal false the program's controller is left closed (a test that logs
    // in itself opens it).
    void SetUpHousehold(bool openGlobal)
    {
        // The fixture's own controller stays closed: the program's controller reads the
        // household.
        const DatabaseContent household = householdContent(GetParam());
        SetUpWith(&household, false);
        if (HasFatalFailure())
            return;
        if (openGlobal) {
            TDataController* global = TDataController::instance();
            db->configure(*global);
            ASSERT_TRUE(global->open());
        }
    }
    void SetUp() override { SetUpHousehold(true); }

    void TearDown() override
    {
        TDataController* global = TDataController::instance();
        if (global->getStatus() != csClosed)
            global->close();
        DatabaseTest::TearDown();
    }
};

}  // namespace quillory::test
