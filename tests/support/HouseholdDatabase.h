#pragma once
// Parametrised tests on a fresh household database (every table of db/ with its delivered
// rows) that the program's own data controller works on, as the running program's does.
//
//   class MyTest : public quillory::test::HouseholdDatabaseTest {};
//   TEST_P(MyTest, Something) { ... TDataController::instance() reads the household ... }
#include "schemas/SchemaDatabase.h"
#include "support/DatabaseFixture.h"

namespace quillory::test {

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
