#pragma once
// Wizards on a household database: the program's data controller and table cache work on
// the test's database, dates are typed month first; a wizard started here is driven
// through its real window and freed afterwards when it is still open. Rows are seeded and
// read back through the schemas.
#include <QCoreApplication>
#include <QDate>
#include <QPointer>

#include <optional>

#include "data/DataController.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/Wizard.h"
#include "dataentry/wizards/WizardController.h"
#include "platform/DateTime.h"
#include "platform/SystemLocale.h"
#include "schemas/household/BenefitContactSchema.h"
#include "schemas/household/BenefitsPeriodDetailsSchema.h"
#include "schemas/household/BenefitsPeriodSchema.h"
#include "schemas/household/PolicySchema.h"
#include "support/HouseholdDatabase.h"
#include "support/ScriptedMessageBox.h"

namespace quillory::test {

inline TDateTime day(int year, int month, int dayOfMonth)
{
    return toDateTimeSerial(QDate(year, month, dayOfMonth));
}

class WizardDatabaseTest : public HouseholdDatabaseTest {
protected:
    void SetUp() override
    {
        HouseholdDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        TCustomControllerManager::instance().useDataController(nullptr);
        // Dates typed month first, as the window writes them.
        TSystemLocale::setOverride(TSystemLocale{});
    }

    void TearDown() override
    {
        freeWizard();
        TCustomControllerManager::instance().useDataController(nullptr);
        TSystemLocale::setOverride(std::nullopt);
        HouseholdDatabaseTest::TearDown();
    }

    void freeWizard()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (controller)
            delete controller.data();
        controller = nullptr;
    }

    // Starts a wizard (it frees itself when it ends).
    template <class W>
    W* start()
    {
        auto* started = new W(std::make_unique<TfrmWizard>());
        controller = started;
        started->run();
        return started;
    }
    TfrmWizard* wizardWindow() const { return controller ? dynamic_cast<TfrmWizard*>(controller->wizard()) : nullptr; }
    int step() const { return controller ? controller->getStepNumber() : 0; }
    void command(TViewCommand code)
    {
        int result = 0;
        controller->viewListener(code, -1, result, nullptr, {});
    }
    bool ended()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return controller.isNull() || controller->isEnding();
    }

    int count(const QString& sql) { return db->value(sql).toInt(); }
    int rows(const QString& table, const QString& where = QString())
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                     (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    }

    // A table's copy in the cache read again, as after another window stored it.
    static void refreshCache(const QString& table)
    {
        int result = 0;
        TCustomControllerManager::instance().viewListener(vcTableChanged, -1, result, nullptr, table);
    }

    // A current policy; its Description is the carrier's name unless one is given.
    int addPolicy(const QString& carrier, int type, std::optional<TDateTime> start = std::nullopt,
                  const QString& description = QString())
    {
        TPolicySchema policy;
        policy.reset();
        policy.setCarrier(carrier);
        policy.setTypeID(type);
        if (start)
            policy.setPolicyStartDate(*start);
        policy.setDescription(description.isEmpty() ? carrier : description);
        policy.setIsCurrent(true);
        EXPECT_TRUE(policy.store());
        return policy.getIdentifier();
    }

    struct Terms {
        double deductible = -1;
        double copayRate = -1;
        double copayLimit = -1;
        double maxOutOfPocket = -1;
        double encounterFee = -1;
        int carryover = -1;
        double annualLimit = -1;
    };

    int addPeriod(int policy, const QString& description, TDateTime start, bool current, const Terms& terms)
    {
        TBenefitsPeriodSchema period;
        period.reset();
        period.setPolicyID(policy);
        period.setDescription(description);
        period.setStartDate(start);
        period.setIsCurrent(current);
        period.setDefaultDeductible(terms.deductible);
        period.setDefaultCopayRate(terms.copayRate);
        period.setDefaultCopayLimit(terms.copayLimit);
        period.setDefaultMaxOutOfPocket(terms.maxOutOfPocket);
        period.setDefaultEncounterFee(terms.encounterFee);
        period.setDefaultCarryoverPeriod(terms.carryover);
        period.setAnnualLimit(terms.annualLimit);
        EXPECT_TRUE(period.store());
        return period.getIdentifier();
    }

    int addCategory(int period, int benefitClass, int network, double deductible, double copayLimit = -1,
                    int contact = -1)
    {
        TBenefitsPeriodDetailsSchema category;
        category.reset();
        category.setBenefitsPeriodID(period);
        category.setBenefitClassID(benefitClass);
        category.setNetworkClassID(network);
        category.setDeductible(deductible);
        category.setCopayLimit(copayLimit);
        category.setBenefitContactID(contact);
        category.setSeparateDeductible(true);
        EXPECT_TRUE(category.store());
        return category.getIdentifier();
    }

    int addContact(const QString& description)
    {
        TBenefitContactSchema contact;
        contact.reset();
        contact.setDescription(description);
        contact.setTelephone(QStringLiteral("(555) 010-0000"));
        EXPECT_TRUE(contact.store());
        return contact.getIdentifier();
    }

    // The rows of a table that match an example set up by fill (all rows when it sets
    // nothing), in the order of their keys.
    template <class S, class F>
    std::unique_ptr<S> rows(F&& fill)
    {
        auto schema = std::make_unique<S>();
        schema->reset();
        fill(*schema);
        if (!schema->restore())
            schema->reset();
        return schema;
    }

    // The SQL type of a column put back after a test broke its table.
    QString columnType(const QString& kind) const
    {
        const bool pg = engine() == Engine::PostgreSQL || engine() == Engine::PostgreSQLOdbc;
        if (kind == QLatin1String("text"))
            return db->textType();
        if (kind == QLatin1String("money"))
            return pg ? QStringLiteral("NUMERIC(19,4)") : QStringLiteral("REAL");
        if (kind == QLatin1String("date"))
            return pg ? QStringLiteral("TIMESTAMP") : QStringLiteral("TEXT");
        return QStringLiteral("INTEGER");
    }

    QPointer<TWizardController> controller;
};

}  // namespace quillory::test
