#pragma once
// Wizards driven through their real window on a fresh household database, as the wizard
// database fixture sets it up, with the clock fixed and a listener that hears the
// table-changed broadcasts (and counts the named table's rows as another connection sees
// them, to show that a broadcast comes after the commit).
#include <QApplication>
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

    // The wizard's window shown and active, with the keyboard, as on the desktop.
    void activate()
    {
        QWidget* top = window->window();
        top->show();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    }
    // Enter as a person presses it: on the control of the wizard that has the keyboard.
    void pressEnter()
    {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused && (focused == window || window->isAncestorOf(focused))) << "the keyboard is elsewhere";
        QTest::keyClick(focused, Qt::Key_Return);
    }

    // Answers each step shown and presses Next up to the step given (the last one when
    // none is); the steps shown.
    QList<int> walk(const Answers& answers, int until = 0)
    {
        QList<int> visited;
        const int last = until > 0 ? until : controller->getStepCount();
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

    std::unique_ptr<Listener> listener;
    TfrmWizard* window = nullptr;
};

}  // namespace quillory::test
