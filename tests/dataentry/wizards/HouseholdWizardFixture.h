#pragma once
// Wizards driven through their real window on a fresh household database, as the wizard
// database fixture sets it up, with the clock fixed, a listener that hears the table-changed
// broadcasts (and counts the named table's rows as another connection sees them, to show
// that a broadcast comes after the commit), and statements refused on demand.
#include <QCoreApplication>
#include <QListWidget>
#include <QMap>
#include <QTest>

#include <functional>
#include <memory>

#include "WizardDatabaseFixture.h"
#include "platform/Clock.h"
#include "schemas/household/PersonSchema.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/Controller.h"

namespace quillory::test {

// The answer a step gets before Next is pressed, by step.
using Answers = QMap<int, std::function<void(TfrmWizard&)>>;

class HouseholdWizardFixture : public WizardDatabaseTest {
protected:
    struct Heard {
        QString table;
        int rowsSeen;
    };
    class Listener : public TController {
    public:
        explicit Listener(HouseholdWizardFixture* owner) : m_owner(owner) {}
        void viewListener(TViewCommand command, int, int&, QObject*, const QString& text) override
        {
            if (command == vcTableChanged)
                heard.append({text, m_owner->rows(text)});
        }
        QList<Heard> heard;
        QStringList tables() const
        {
            QStringList names;
            for (const Heard& h : heard)
                names.append(h.table);
            return names;
        }

    private:
        HouseholdWizardFixture* m_owner;
    };

    void SetUp() override
    {
        WizardDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        TClock::setFixed(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
        listener = std::make_unique<Listener>(this);
    }

    void TearDown() override
    {
        freeWizard();
        listener.reset();
        TClock::setFixed(std::nullopt);
        WizardDatabaseTest::TearDown();
    }

    // Next as the user presses it: nothing happens while the button is disabled.
    void clickNext() { QTest::mouseClick(window->nextButton(), Qt::LeftButton); }

    // Answers each step shown and presses Next up to the last step; the steps shown.
    QList<int> walk(const Answers& answers)
    {
        QList<int> visited;
        const int last = controller->getStepCount();
        for (int guard = 0; guard < 2 * last && window->getStepNumber() < last; ++guard) {
            const int step = window->getStepNumber();
            visited.append(step);
            if (answers.contains(step))
                answers[step](*window);
            clickNext();
            if (window->getStepNumber() == step) {
                ADD_FAILURE() << "Next did not leave step " << step;
                break;
            }
        }
        visited.append(window->getStepNumber());
        return visited;
    }
    static QList<int> allStepsBut(int last, const QList<int>& skipped)
    {
        QList<int> steps;
        for (int step = 1; step <= last; ++step)
            if (!skipped.contains(step))
                steps.append(step);
        return steps;
    }
    // The summary's lines, when the summary is shown.
    QStringList summary() const
    {
        QStringList lines;
        if (auto* list = qobject_cast<QListWidget*>(window->currentPanel()))
            for (int i = 0; i < list->count(); ++i)
                lines.append(list->item(i)->text());
        return lines;
    }

    int addPerson(const QString& first, const QString& last, int relationship = 2)
    {
        TPersonSchema person;
        person.reset();
        person.setFirstName(first);
        person.setLastName(last);
        person.setDescription(last + QStringLiteral(", ") + first);
        person.setRelationshipToInsured(relationship);
        EXPECT_TRUE(person.store());
        return person.getIdentifier();
    }

    // Rows of the table for which the condition holds are refused from now on (INSERT and
    // UPDATE); the condition names the columns as "$.Column".
    void refuse(const QString& table, const QString& condition)
    {
        if (isPostgres(engine())) {
            QString check = condition;
            check.replace(QStringLiteral("$."), QString());
            ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD CONSTRAINT refused_") +
                                 table + QStringLiteral(" CHECK ( NOT ( ") + check + QStringLiteral(" ) ) NOT VALID")));
            return;
        }
        QString when = condition;
        when.replace(QStringLiteral("$."), QStringLiteral("NEW."));
        for (const char* action : {"INSERT", "UPDATE"})
            ASSERT_TRUE(db->exec(QStringLiteral("CREATE TRIGGER refused_%1_%2 BEFORE %2 ON %1 WHEN %3 BEGIN SELECT "
                                                "RAISE(ABORT, 'refused'); END")
                                     .arg(table, QString::fromLatin1(action), when)));
    }
    void allow(const QString& table)
    {
        if (isPostgres(engine())) {
            ASSERT_TRUE(
                db->exec(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" DROP CONSTRAINT refused_") + table));
            return;
        }
        for (const char* action : {"INSERT", "UPDATE"})
            ASSERT_TRUE(db->exec(QStringLiteral("DROP TRIGGER refused_%1_%2").arg(table, QString::fromLatin1(action))));
    }

    std::unique_ptr<Listener> listener;
    TfrmWizard* window = nullptr;
};

}  // namespace quillory::test
