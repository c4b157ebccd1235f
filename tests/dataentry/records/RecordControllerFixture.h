#pragma once
// Record-controller tests on a household database: the controllers get their code lists
// and record locks (this program registered as alice on pc1) from the test's database;
// every controller a test opens and keeps in `opened` is freed afterwards.
#include <QCoreApplication>
#include <QList>
#include <QPointer>

#include <memory>

#include "data/LookupSchema.h"
#include "data/RecordLockManager.h"
#include "dataentry/records/DataEntryController.h"
#include "schemas/SchemaDatabase.h"

namespace quillory::test {

class RecordControllerFixture : public SchemaDatabaseTest {
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        lookups = std::make_unique<TLookupSchemaCollection>(dc.get());
        locks = std::make_unique<TRecordLockManager>(dc.get());
        locks->login(QStringLiteral("alice"), QStringLiteral("pc1"));
        TDataEntryController::setServices({lookups.get(), locks.get()});
    }

    void TearDown() override
    {
        for (const QPointer<TDataEntryController>& c : std::as_const(opened))
            delete c.data();
        opened.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TDataEntryController::setServices({});
        locks.reset();
        lookups.reset();
        SchemaDatabaseTest::TearDown();
    }

    std::unique_ptr<TLookupSchemaCollection> lookups;
    std::unique_ptr<TRecordLockManager> locks;
    QList<QPointer<TDataEntryController>> opened;
};

}  // namespace quillory::test
