// A household's first records, from an empty database, the way a person enters them: the
// welcome center's activities in their order, each wizard driven through its real window
// with the mouse and the keyboard (clicks on Next, Enter, the access key), then the match
// of the bill with its EOB from the menu. Every step must show only its own value before
// it is answered (never what an earlier step left in a shared editor), and after every
// Finish each column of each row written must hold what was typed or chosen, and no
// column anything else.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <functional>
#include <map>
#include <optional>

#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/wizards/AddBenefitCategoryWizard.h"
#include "dataentry/wizards/AddEOBWizard.h"
#include "dataentry/wizards/AddFamilyMemberWizard.h"
#include "dataentry/wizards/AddHealthcareProviderWizard.h"
#include "dataentry/wizards/AddInsurancePolicyWizard.h"
#include "dataentry/wizards/AddMedicalBillWizard.h"
#include "dataentry/wizards/AddPaymentWizard.h"
#include "dataentry/wizards/HealthcareProviderVisitWizard.h"
#include "dataentry/wizards/MatchBillToEOB.h"
#include "dataentry/wizards/MedicalBillDetails.h"
#include "dataentry/wizards/Wizard.h"
#include "dataentry/wizards/WizardCommands.h"
#include "dataentry/wizards/WizardWindowFixture.h"
#include "platform/Clock.h"
#include "platform/SystemLocale.h"
#include "shell/Hello.h"
#include "shell/Main.h"
#include "support/GridListRows.h"
#include "support/ScriptedMessageBox.h"
#include "support/ScriptedModalRunner.h"
#include "support/WidgetPictures.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteCheckListBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteMemo.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/RealEdit.h"

namespace welcome_center_path_test {

using namespace quillory::test;
using namespace quillory::test::wizard_window;
using wizard_window::Answer;
using wizard_window::Answers;

namespace {

// The day handed to startWithWizards for the whole walk. The dates typed later fall on both sides
// of it: the visit of 05/02/2024 lies before, while the bill's 05/10, the EOB's 05/20 and the
// payment's 05/22 lie after.
const QDate kToday(2024, 5, 6);

// What a step's panel shows: the text of its editor, "#<Identifier>" of the chosen row,
// "Yes" or "No", the name or the address lines joined by "|", the checked Identifiers
// joined by ","; empty when it shows nothing.
QString shown(TfrmWizard& w)
{
    // The input type picks the one editor to read, because the steps share their editors. A value
    // left over from an earlier step therefore comes back as text, and complete() compares that
    // text with the answer's before value.
    switch (w.getInputType()) {
    case witText:
    case witInteger:
    case witTelephone: return w.textEdit()->text();
    case witCurrency: return w.currencyEdit()->text();
    case witDate: return w.dateEdit()->text();
    case witMemo: return w.memo()->toPlainText();
    // A negative chooser value means that no row is chosen and gives the empty string. Any other
    // value keeps its "#", so row 0 would read "#0" and could not be mistaken for nothing.
    case witChooser: return w.getChooserValue() < 0 ? QString() : QStringLiteral("#%1").arg(w.getChooserValue());
    // With neither button checked the result is empty, which keeps an unanswered question apart
    // from one that already shows No.
    case witYesNo:
        return w.yesButton()->isChecked() ? QStringLiteral("Yes")
                                          : (w.noButton()->isChecked() ? QStringLiteral("No") : QString());
    // Only the bare separator counts as empty. A leftover in one half still shows: a last name
    // alone gives "|Walker".
    case witName: {
        const QString name = w.getFirstName() + QLatin1Char('|') + w.getLastName();
        return name == QLatin1String("|") ? QString() : name;
    }
    // Five parts give four separators, so "||||" means that all of them are empty. The second
    // address line keeps its place even when blank: 12 Elm St in Springfield reads "12 Elm
    // St||Springfield|IL|62701".
    case witAddress: {
        const QString lines =
            QStringList{w.getAddress1(), w.getAddress2(), w.getCity(), w.getState(), w.getPostalCode()}.join(
                QLatin1Char('|'));
        return lines == QLatin1String("||||") ? QString() : lines;
    }
    // The Identifiers stay in the order getCheckedItems() gives them, without sorting, so an
    // expected text with several of them must use that same order. No checked item gives the empty
    // string.
    case witCheckList: {
        QStringList ids;
        for (const int id : w.getCheckedItems())
            ids << QString::number(id);
        return ids.join(QLatin1Char(','));
    }
    // An input type without a case above reads as showing nothing. A new type with an editor of
    // its own needs a case here, or complete() would compare an empty string instead of what the
    // step shows.
    default: return QString();
    }
}

// A stored value against the one expected: dates by their day, money to the cent,
// booleans however the engine spells them.
bool sameValue(const QVariant& expected, const QVariant& actual)
{
    // This must come before the conversions below: a null turns into 0 or an empty text there, and
    // would then pass for an expected 0.0 or false.
    if (actual.isNull())
        return false;
    // The type of the expected value, not of the stored one, picks the comparison, since engines
    // may return the same column in different types. The literals in walkThePath matter for this
    // reason: 500.0 is compared as money, while 500 would be compared as the exact text "500".
    switch (expected.typeId()) {
    case QMetaType::QDate: {
        // A column that comes back as a date with a time must stand at midnight, so a time of day
        // stored along with a typed date is a mismatch.
        if (actual.typeId() == QMetaType::QDateTime)
            return actual.toDateTime().date() == expected.toDate() && actual.toDateTime().time() == QTime(0, 0);
        if (actual.typeId() == QMetaType::QDate)
            return actual.toDate() == expected.toDate();
        // Any other type is compared as text, with the midnight time included: QDate(1980, 4, 12)
        // must read "1980-04-12 00:00:00".
        return actual.toString() == expected.toDate().toString(QStringLiteral("yyyy-MM-dd")) + " 00:00:00";
    }
    // Half a cent of tolerance absorbs the rounding of floating-point columns without hiding a
    // wrong cent: 240.004 passes for 240.0, 240.01 does not.
    case QMetaType::Double: return std::abs(actual.toDouble() - expected.toDouble()) < 0.005;
    // The four spellings listed count as true and every other text as false, so an expected false
    // also accepts "0" or "f". A null has already been turned down above.
    case QMetaType::Bool: {
        const QString text = actual.toString().toLower();
        const bool value = text == "1" || text == "-1" || text == "t" || text == "true";
        return value == expected.toBool();
    }
    // Whole numbers are compared by their digits, so "2" matches 2 while "2.0" does not.
    case QMetaType::Int: return actual.toString() == QString::number(expected.toInt());
    default: return actual.toString() == expected.toString();
    }
}

// An unset column: null, or false for a flag.
bool unset(const QVariant& actual)
{
    if (actual.isNull())
        return true;
    const QString text = actual.toString().toLower();
    // The text comparison covers flags that an engine returns as numbers or letters. It also lets
    // a plain 0 in a number column count as unset. An empty text that is not null does not count,
    // so a column filled with "" by mistake is reported.
    return actual.typeId() == QMetaType::Bool ? !actual.toBool() : (text == "0" || text == "false" || text == "f");
}

using Row = std::map<QString, QVariant>;

// One walk over one database: later activities choose rows that earlier ones wrote, so their order
// is fixed. The members carry what has to outlive a single wizard: moves runs on through all of
// them, and bill and eob pass the new Identifiers from walkThePath() to modal(), which is called
// from inside a window.
class WelcomeCenterPathTest : public WizardWindowFixture {
protected:
    void SetUp() override
    {
        SetUpLaterStart();
        // A failed ASSERT inside a called function only leaves that function, so each start step
        // is followed by this check. Without it the lines below would use a window that may not
        // exist.
        if (HasFatalFailure())
            return;
        startWithWizards(kToday);
        if (HasFatalFailure())
            return;
        // The window has to be shown and active before any key is sent, because
        // QApplication::focusWidget() is null while no window of the program has the focus. The
        // result of the wait is dropped, and next() has a fallback for a missing focus widget.
        window->show();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
        settle();
    }

    // A click on the caption of a welcome-center activity; the wizard it opened.
    TfrmWizard* activity(int number, const QString& caption)
    {
        // Back to the program's window, as after a dialog a person clicks into it.
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
        clickActivity(number);
        TfrmWizard* wizard = openWizard();
        // A failure is recorded but the null pointer is still returned. complete() tests for it
        // and leaves at once, so callers can pass the result straight on.
        EXPECT_TRUE(wizard) << "activity " << number;
        if (wizard) {
            // The caption ties the activity's number to the wizard it should open. Without this
            // check a wrong wizard would show up later as puzzling step mismatches.
            EXPECT_EQ(wizard->getWizardCaption(), caption);
        }
        return wizard;
    }

    // Next as a person gives it, in turn a click, Enter in the editor, and the access key
    // (a click on a memo step, where Enter starts a new line).
    void next(TfrmWizard* wizard)
    {
        // The count runs on across wizards: moves 0, 1 and 2 give a click, Enter and the access
        // key, and move 3 is a click again. A memo step uses up its turn as well. Adding a step
        // early in the path therefore changes which way each later step is left.
        const int way = moves++ % 3;
        // Keys go to the widget that has the focus, as they do for a person. The wizard itself
        // stands in when nothing is focused, so that keyClick never gets a null widget.
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : wizard;
        if (way == 0 || wizard->getInputType() == witMemo) {
            QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
        } else if (way == 1) {
            QTest::keyClick(focused, Qt::Key_Return);
        } else {
            // The access key presses the button as a click does, a moment later.
            const int step = wizard->getStepNumber();
            QTest::keyClick(focused, Qt::Key_N, Qt::AltModifier);
            // The wait keeps the event loop running until the step changes or Next goes disabled.
            // On a timeout the macro returns from next(), so this method must stay void.
            // complete() then finds the step unchanged and reports it.
            QTRY_VERIFY_WITH_TIMEOUT(wizard->getStepNumber() != step || !wizard->nextButton()->isEnabled(), 1000);
        }
    }

    // Walks the wizard to its summary: each step shown must show only its own value before
    // the person acts; then Finish. The steps shown, in order.
    QList<int> complete(TfrmWizard* wizard, int summaryStep, const Answers& answers, const QString& name)
    {
        QList<int> visited;
        EXPECT_TRUE(wizard);
        if (!wizard)
            return visited;
        // The guard bounds the walk at three times the summary's step number, so a wizard that
        // keeps moving between its steps cannot hang the test: a summary at step 20 allows 60
        // moves. A walk that runs out of moves is caught by the check of the step number after the
        // loop.
        for (int guard = 0; guard < 3 * summaryStep && wizard->getStepNumber() < summaryStep; ++guard) {
            const int step = wizard->getStepNumber();
            visited << step;
            SCOPED_TRACE(name.toStdString() + " step " + std::to_string(step) + " " +
                         wizard->getFrameCaption().toStdString());
            const auto answer = answers.find(step);
            // This check has to come before the answer is given, as afterwards the editor holds
            // the new value and a leftover could no longer be seen. A step with no entry in
            // answers must show nothing, and is then left with Next alone.
            EXPECT_EQ(shown(*wizard), answer == answers.end() ? QString() : answer->second.before)
                << "what the step shows before it is answered";
            if (answer != answers.end())
                answer->second.act(*wizard);
            if (::testing::Test::HasFatalFailure())
                return visited;
            picture(wizard, name, step);
            next(wizard);
            // The failure is recorded first, and then a plain click is tried, so that one key that
            // does not work still lets the rest of the path be checked. A step that refuses the
            // click too ends the walk here, before Finish is pressed.
            if (wizard->getStepNumber() == step) {
                // The access key and Enter must move on as the click does.
                ADD_FAILURE() << "Next did not leave the step: " << wizard->errorMessage().toStdString();
                QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
                if (wizard->getStepNumber() == step)
                    return visited;
            }
        }
        visited << wizard->getStepNumber();
        // This also catches a wizard that went past its summary, since the loop stops at any step
        // number from summaryStep upward.
        EXPECT_EQ(wizard->getStepNumber(), summaryStep);
        picture(wizard, name, summaryStep);
        QTest::mouseClick(wizard->finishButton(), Qt::LeftButton);
        settle();
        EXPECT_FALSE(openWizard()) << name.toStdString() << " stayed open after Finish";
        return visited;
    }

    // Takes a picture only when QUILLORY_SCREENS is set and the wizard's name followed by the step
    // number is in pictured. Step 9 of "Bill" is looked up as "Bill9" and saved as
    // "PathBillStep9".
    void picture(TfrmWizard* wizard, const QString& name, int step)
    {
        if (qEnvironmentVariable("QUILLORY_SCREENS").isEmpty() || !pictured.contains(name + QString::number(step)))
            return;
        QCoreApplication::processEvents();
        saveScreen(wizard, QStringLiteral("Path%1Step%2").arg(name).arg(step));
    }

    // Finds the row a wizard has just written by taking the highest Identifier. It has to be
    // called straight after that wizard's Finish, before anything else adds a row to the table.
    int newest(const QString& table) { return value(QStringLiteral("SELECT MAX(Identifier) FROM ") + table); }
    int rows(const QString& table) { return value(QStringLiteral("SELECT COUNT(*) FROM ") + table); }

    // Every column of the row: those listed hold their values, all others nothing.
    void expectRow(const QString& table, int identifier, const Row& expected)
    {
        // The ASSERTs below leave only this method and not the walk, and they need it to return
        // void. The walk stops at its next check of HasFatalFailure().
        SCOPED_TRACE(table.toStdString() + " " + std::to_string(identifier));
        QSqlQuery query(db->database());
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT * FROM %1 WHERE Identifier = %2").arg(table).arg(identifier)));
        ASSERT_TRUE(query.next()) << "no row";
        const QSqlRecord record = query.record();
        std::map<QString, QVariant> wanted;
        // Names are lower-cased on both sides, because engines differ in the case in which they
        // report column names.
        for (const auto& [column, value] : expected)
            wanted[column.toLower()] = value;
        for (int i = 0; i < record.count(); ++i) {
            const QString column = record.fieldName(i).toLower();
            if (column == QLatin1String("identifier"))
                continue;
            const QVariant actual = record.value(i);
            const auto it = wanted.find(column);
            // A column missing from the expected row must be unset. This is how a value written to
            // the wrong column, or carried over from another step, is found, so a column that a
            // wizard newly fills must be added to the expected rows.
            if (it == wanted.end()) {
                EXPECT_TRUE(unset(actual)) << column.toStdString() << " holds " << actual.toString().toStdString();
                continue;
            }
            EXPECT_TRUE(sameValue(it->second, actual))
                << column.toStdString() << " holds " << actual.toString().toStdString() << " instead of "
                << it->second.toString().toStdString();
            // Each column found is taken out, so whatever remains after the loop names no column
            // of the table. A misspelt name in an expected row thus fails instead of going
            // unchecked.
            wanted.erase(it);
        }
        for (const auto& [column, value] : wanted)
            ADD_FAILURE() << "no column " << column.toStdString();
    }

    // The modal windows of the path: the bill's line items get two lines, then OK.
    int modal(QDialog& dialog)
    {
        // The window's class decides how it is worked, and the value returned is the result given
        // to the runner. This runs while the wizard or the menu command that opened the window is
        // still waiting for it.
        if (auto* lines = dynamic_cast<TfrmMedicalBillDetails*>(&dialog)) {
            // The two costs must add up to the total typed in the bill wizard, 150.00 + 90.00 =
            // 240.00, or the OK button checked below should not be enabled. Change them together
            // with the answer for Bill::sTotalAmount and the expected MedicalBillDetails rows.
            const struct {
                const char* description;
                const char* cost;
                const char* benefitClass;
            } typed[] = {{"Office visit", "150.00", "General Medical Care"},
                         {"Blood test", "90.00", "Laboratory and X-Ray"}};
            for (const auto& line : typed) {
                typeInto(lines->descriptionEdit(), QString::fromLatin1(line.description));
                // Selecting the text first makes the typed amount replace what the field holds,
                // where it would otherwise be added to it.
                lines->costEdit()->selectAll();
                typeInto(lines->costEdit(), QString::fromLatin1(line.cost));
                lines->benefitClassBox()->setTextValue(QString::fromLatin1(line.benefitClass));
                EXPECT_TRUE(lines->saveButton()->isEnabled());
                QTest::mouseClick(lines->saveButton(), Qt::LeftButton);
            }
            EXPECT_TRUE(lines->okButton()->isEnabled()) << "the lines add up to the bill";
            if (!qEnvironmentVariable("QUILLORY_SCREENS").isEmpty())
                saveScreen(&dialog, QStringLiteral("PathBillLines"));
            QTest::mouseClick(lines->okButton(), Qt::LeftButton);
            return mrOk;
        }
        // The bill is chosen in the first list and the EOB in the second, by the Identifiers kept
        // in bill and eob. Both must therefore be set before the menu command opens this window,
        // as they are after activities 7 and 8.
        if (auto* match = dynamic_cast<TfrmMatchBillToEOB*>(&dialog)) {
            QTest::mouseClick(match->pickBillButton(), Qt::LeftButton);
            EXPECT_TRUE(clickRow(match->list(1), bill));
            QTest::mouseClick(match->nextButton(), Qt::LeftButton);
            EXPECT_TRUE(clickRow(match->list(2), eob));
            QTest::mouseClick(match->nextButton(), Qt::LeftButton);
            QTest::mouseClick(match->nextButton(), Qt::LeftButton);
            if (!qEnvironmentVariable("QUILLORY_SCREENS").isEmpty())
                saveScreen(&dialog, QStringLiteral("PathMatch"));
            EXPECT_TRUE(match->matchButton()->isEnabled());
            QTest::mouseClick(match->matchButton(), Qt::LeftButton);
            // The result does not tell whether a match was made. walkThePath() reads that from
            // MedicalBillToEOB and the DateMatched columns.
            return mrCancel;
        }
        // A window nobody planned for is reported by its class name and answered with a cancel, so
        // the walk can go on instead of waiting for input.
        ADD_FAILURE() << "an unexpected window " << dialog.metaObject()->className();
        return mrCancel;
    }

    void walkThePath();

    QSet<QString> pictured;
    int moves = 0;
    // Holds -1 until the bill's row has been written; eob does the same for its own row.
    int bill = -1;
    int eob = -1;
};

void WelcomeCenterPathTest::walkThePath()
{
    using Family = TAddFamilyMemberWizard;
    using Policy = TAddInsurancePolicyWizard;
    using Category = TAddBenefitCategoryWizard;
    using Provider = TAddHealthcareProviderWizard;
    using Visit = THealthcareProviderVisitWizard;
    using Bill = TAddMedicalBillWizard;
    using EOB = TAddEOBWizard;
    using Payment = TAddPaymentWizard;
    // Each key is the name passed to complete() followed by the step number, the same text that
    // picture() builds. A name changed in only one of the two places would silently drop the
    // picture.
    pictured = {"Bill" + QString::number(Bill::sPatientAmount), "EOB" + QString::number(EOB::sTotalNotCovered),
                "Self" + QString::number(Family::sAddress), "Payment" + QString::number(Payment::sBreakdown)};
    // The runner has to exist before the first modal window opens and stay until the last. It is
    // shared by the whole walk, so its count of runs at the end covers both the line items and the
    // match.
    ScriptedModalRunner runner([this](QDialog& dialog) { return modal(dialog); });

    window->action(QStringLiteral("WelcomeCenter1"))->trigger();
    ASSERT_TRUE(window->helloDialog());

    // --- 1. Yourself ---
    // The user is the insured; a flag is never unset, so it shows its No.
    complete(activity(1, QStringLiteral("Add a Family Member")), Family::sSummary,
             {{Family::sName, name(QStringLiteral("Joe"), QStringLiteral("Walker"))},
              {Family::sRelationship, keep(QStringLiteral("#1"))},
              {Family::sGender, choose(1)},
              {Family::sBirthdate, date(QStringLiteral("04/12/1980"))},
              {Family::sHandicapped, yesNo(false, QStringLiteral("No"))},
              {Family::sSSN, text(QStringLiteral("123-45-6789"))},
              {Family::sMaritalStatus, choose(2)},
              {Family::sEmploymentStatus, choose(1)},
              {Family::sEmployer, text(QStringLiteral("Walker Tools"))},
              {Family::sAddress,
               address(QStringLiteral("12 Elm St"), QStringLiteral("Springfield"), QStringLiteral("IL"),
                       QStringLiteral("62701"))},
              {Family::sHomePhone, text(QStringLiteral("2175550100"))},
              {Family::sWorkPhone, text(QStringLiteral("2175550199"))}},
             QStringLiteral("Self"));
    // Stops the walk if this wizard went wrong, as the activities after it choose the rows it
    // wrote. The same check follows each later wizard.
    ASSERT_FALSE(HasFatalFailure());
    const int self = newest(QStringLiteral("Person"));
    ASSERT_GT(self, 1);
    // Some values differ from what was typed. The description is built as last name, comma, first
    // name and a closing blank, and ten digits are stored as a formatted number: 2175550100
    // becomes "(217) 555-0100". The question answered No needs no entry, since a stored false
    // counts as unset.
    expectRow(QStringLiteral("Person"), self,
              {{"FirstName", "Joe"},
               {"LastName", "Walker"},
               {"Description", "Walker, Joe "},
               {"RelationshipToInsured", 1},
               {"Gender", 1},
               {"Birthdate", QDate(1980, 4, 12)},
               {"SSN", "123-45-6789"},
               {"MaritalStatus", 2},
               {"EmploymentStatus", 1},
               {"EmployerOrSchoolName", "Walker Tools"},
               {"Address", "12 Elm St"},
               {"City", "Springfield"},
               {"State", "IL"},
               {"PostalCode", "62701"},
               {"HomePhone", "(217) 555-0100"},
               {"WorkPhone", "(217) 555-0199"}});

    // --- 2. A policy with its first benefits period ---
    complete(activity(2, QStringLiteral("Add an Insurance Policy")), Policy::sSummary,
             {{Policy::sCarrier, text(QStringLiteral("Acme Health"))},
              {Policy::sPolicyType, choose(2, QStringLiteral("#1"))},
              {Policy::sPrimaryInsured, choose(self)},
              {Policy::sGroupNumber, text(QStringLiteral("G-77"))},
              {Policy::sGroupName, text(QStringLiteral("Walker Tools"))},
              {Policy::sIDNumber, text(QStringLiteral("ID-1"))},
              {Policy::sTelephone, text(QStringLiteral("8005550123"))},
              {Policy::sStartDate, date(QStringLiteral("01/01/2024"))},
              {Policy::sDeductible, amount(QStringLiteral("500"))},
              {Policy::sCopayRate, amount(QStringLiteral("20"))},
              {Policy::sCopayLimit, amount(QStringLiteral("2000"))},
              {Policy::sEncounterFee, amount(QStringLiteral("15"))},
              {Policy::sCoveredPersons, check([=] { return QList<int>{self}; })}},
             QStringLiteral("Policy"));
    ASSERT_FALSE(HasFatalFailure());
    const int policy = newest(QStringLiteral("Policy"));
    const int period = newest(QStringLiteral("BenefitsPeriod"));
    ASSERT_GT(policy, 0);
    ASSERT_GT(period, 0);
    // The description joins the carrier with the name of the chosen type: type 2 gives "Acme
    // Health - Dental". That type had to be changed by hand, because the step offers #1 before it
    // is answered.
    expectRow(QStringLiteral("Policy"), policy,
              {{"Carrier", "Acme Health"},
               {"Description", "Acme Health - Dental"},
               {"TypeID", 2},
               {"PrimaryInsuredID", self},
               {"GroupNumber", "G-77"},
               {"GroupName", "Walker Tools"},
               {"IDNumber", "ID-1"},
               {"Telephone", "(800) 555-0123"},
               {"PolicyStartDate", QDate(2024, 1, 1)},
               {"IsCurrent", true}});
    // The same Finish must also write the policy's first period. Its description adds the year of
    // the start date, 01/01/2024 giving "(2024)". The copay rate is stored as the typed 20, not as
    // a fraction.
    expectRow(QStringLiteral("BenefitsPeriod"), period,
              {{"PolicyID", policy},
               {"Description", "Acme Health - Dental (2024)"},
               {"StartDate", QDate(2024, 1, 1)},
               {"IsCurrent", true},
               {"DefaultDeductible", 500.0},
               {"DefaultCopayRate", 20.0},
               {"DefaultCopayLimit", 2000.0},
               {"DefaultEncounterFee", 15.0}});
    // The person checked as covered must be linked to the policy exactly once; a count of 2 would
    // mean a duplicate link.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PersonPolicyMatrix WHERE PersonID = %1 AND PolicyID = %2")
                        .arg(self)
                        .arg(policy)),
              1);

    // --- 3. Another family member ---
    complete(activity(3, QStringLiteral("Add a Family Member")), Family::sSummary,
             {{Family::sName, name(QStringLiteral("Ann"), QStringLiteral("Walker"))},
              {Family::sRelationship, choose(2, QStringLiteral("#1"))},
              {Family::sSpecificRelationship, choose(2)},
              {Family::sBirthdate, date(QStringLiteral("09/30/1982"))},
              {Family::sHandicapped, yesNo(false, QStringLiteral("No"))},
              {Family::sMaritalStatus, choose(2)},
              {Family::sEmploymentStatus, choose(1)},
              {Family::sEmployer, text(QStringLiteral("Elm School"))},
              {Family::sPolicies, check([=] { return QList<int>{policy}; })}},
             QStringLiteral("Spouse"));
    ASSERT_FALSE(HasFatalFailure());
    const int spouse = newest(QStringLiteral("Person"));
    // The newest person must be a new one. If Finish had written nothing, newest() would return
    // Joe's row again.
    ASSERT_GT(spouse, self);
    // No answer for the gender is given in this run, yet the row must hold 2, so the wizard has to
    // fill it from the other answers. The address, phones and SSN are not listed and must stay
    // unset, which shows that nothing typed for Joe reached Ann's row.
    expectRow(QStringLiteral("Person"), spouse,
              {{"FirstName", "Ann"},
               {"LastName", "Walker"},
               {"Description", "Walker, Ann "},
               {"RelationshipToInsured", 2},
               {"RelationshipDetailID", 2},
               {"Gender", 2},
               {"Birthdate", QDate(1982, 9, 30)},
               {"MaritalStatus", 2},
               {"EmploymentStatus", 1},
               {"EmployerOrSchoolName", "Elm School"}});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PersonPolicyMatrix WHERE PersonID = %1 AND PolicyID = %2")
                        .arg(spouse)
                        .arg(policy)),
              1);

    // --- 4. A benefit category ---
    const int categoriesBefore = rows(QStringLiteral("BenefitsPeriodDetails"));
    complete(activity(4, QStringLiteral("Add or Edit a Benefit Category to an Insurance Policy")), Category::stSummary,
             {{Category::stPeriod, choose(period)},
              {Category::stBenefitClass, choose(3)},
              {Category::stNetworkClass, choose(2)},
              {Category::stDeductible, amount(QStringLiteral("750"))},
              {Category::stCopayRate, amount(QStringLiteral("30"))},
              {Category::stSeparateDeductible, yesNo(true, QStringLiteral("No"))},
              {Category::stSeparateCopayment, keep(QStringLiteral("No"))},
              {Category::stSeparateMaxOutOfPocket, keep(QStringLiteral("No"))}},
             QStringLiteral("Category"));
    ASSERT_FALSE(HasFatalFailure());
    // Compared with the count taken before the wizard, because the table need not be empty at this
    // point. Exactly one row may be added.
    EXPECT_EQ(rows(QStringLiteral("BenefitsPeriodDetails")), categoriesBefore + 1);
    // SeparateDeductible is listed because it was answered Yes. The two flags kept at No are left
    // out, as a stored false passes for unset.
    expectRow(QStringLiteral("BenefitsPeriodDetails"), newest(QStringLiteral("BenefitsPeriodDetails")),
              {{"BenefitsPeriodID", period},
               {"BenefitClassID", 3},
               {"NetworkClassID", 2},
               {"Deductible", 750.0},
               {"CopayRate", 30.0},
               {"SeparateDeductible", true}});

    // --- 5. A provider ---
    complete(activity(5, QStringLiteral("Add a Healthcare Provider")), Provider::sSummary,
             {{Provider::sCompanyName, text(QStringLiteral("Elm Clinic"))},
              {Provider::sMailingAddress,
               address(QStringLiteral("3 Oak Ave"), QStringLiteral("Springfield"), QStringLiteral("IL"),
                       QStringLiteral("62702"))},
              {Provider::sAccountNumber, text(QStringLiteral("A-100"))},
              {Provider::sOfficeTelephone, text(QStringLiteral("2175550150"))},
              {Provider::sBenefitClass, keep(QStringLiteral("#1"))},
              {Provider::sNetworkClass, keep(QStringLiteral("#1"))},
              {Provider::sPatient, choose(self)},
              {Provider::sPolicy, choose(policy)},
              {Provider::sClaimSubmission, choose(1)},
              {Provider::sTaxIDIsSSN, keep(QStringLiteral("No"))}},
             QStringLiteral("Provider"));
    ASSERT_FALSE(HasFatalFailure());
    const int provider = newest(QStringLiteral("HealthcareProvider"));
    // This wizard writes two rows, the provider and an account that ties it to a patient and a
    // policy. Later activities choose the account, while the visit chooses the provider, so both
    // Identifiers are kept.
    const int account = newest(QStringLiteral("HealthcareProviderAccount"));
    ASSERT_GT(provider, 0);
    expectRow(QStringLiteral("HealthcareProvider"), provider,
              {{"CompanyName", "Elm Clinic"},
               {"Description", "Elm Clinic"},
               {"Address1", "3 Oak Ave"},
               {"City", "Springfield"},
               {"State", "IL"},
               {"PostalCode", "62702"},
               {"DoctorTelephone", "(217) 555-0150"},
               {"BenefitClassID", 1},
               {"NetworkClassID", 1},
               {"ClaimSubmissionBy", 1},
               {"IsActive", true}});
    // The account's description is put together from the company and the patient, "Elm Clinic For
    // Joe Walker". The two classes and the claim submission choice must appear here as well as in
    // the provider's row.
    expectRow(QStringLiteral("HealthcareProviderAccount"), account,
              {{"AccountNumber", "A-100"},
               {"Description", "Elm Clinic For Joe Walker"},
               {"HealthcareProviderID", provider},
               {"PersonID", self},
               {"PolicyID", policy},
               {"BenefitClassID", 1},
               {"NetworkClassID", 1},
               {"ClaimSubmissionBy", 1}});

    // --- 6. A visit ---
    complete(activity(6, QStringLiteral("Record a Visit to a Healthcare Provider")), Visit::sSummary,
             {{Visit::sFamilyMember, choose(self)},
              {Visit::sProvider, choose(provider)},
              // The provider's classes are offered.
              {Visit::sBenefitClass, keep(QStringLiteral("#1"))},
              {Visit::sNetworkClass, keep(QStringLiteral("#1"))},
              {Visit::sDateOfVisit, date(QStringLiteral("05/02/2024"))},
              {Visit::sBriefDescription, text(QStringLiteral("Check-up"))},
              {Visit::sReasonForVisit, memo(QStringLiteral("Yearly check-up"))},
              {Visit::sEmploymentRelated, yesNo(false, QStringLiteral("No"))},
              {Visit::sWorkersCompensation, yesNo(false, QStringLiteral("No"))},
              {Visit::sAutoAccident, yesNo(false, QStringLiteral("No"))},
              {Visit::sOtherAccident, yesNo(false, QStringLiteral("No"))},
              {Visit::sPregnancy, yesNo(false, QStringLiteral("No"))}},
             QStringLiteral("Visit"));
    ASSERT_FALSE(HasFatalFailure());
    const int visit = newest(QStringLiteral("MedicalVisit"));
    ASSERT_GT(visit, 1);
    // The policy is not among the answers, yet the row must hold it. The description joins the
    // provider with the date of the visit in month/day/year form, and the five questions answered
    // No are left out as unset.
    expectRow(QStringLiteral("MedicalVisit"), visit,
              {{"PersonID", self},
               {"ProviderID", provider},
               {"PolicyID", policy},
               {"BenefitClassID", 1},
               {"NetworkClassID", 1},
               {"DateOfVisit", QDate(2024, 5, 2)},
               {"BriefDescription", "Check-up"},
               {"ReasonForVisit", "Yearly check-up"},
               {"Description", "Elm Clinic - 05/02/2024"}});

    // --- 7. A bill with two line items ---
    complete(activity(7, QStringLiteral("Record a Medical Bill")), Bill::sSummary,
             {{Bill::sInvoiceNumber, text(QStringLiteral("INV-9"))},
              {Bill::sStatementDate, date(QStringLiteral("05/10/2024"))},
              {Bill::sServiceDate, date(QStringLiteral("05/02/2024"))},
              {Bill::sDateReceived, date(QStringLiteral("05/13/2024"))},
              {Bill::sProviderAccount, choose(account)},
              {Bill::sVisit, choose(visit)},
              // The account's patient.
              {Bill::sPatient, keep(QStringLiteral("#%1").arg(self))},
              {Bill::sTotalAmount, amount(QStringLiteral("240.00"))},
              {Bill::sPatientAmount, amount(QStringLiteral("60.00"))},
              {Bill::sHowPatientAmount, choose(1)},
              {Bill::sEditDetails, yesNo(true, QStringLiteral("No"))},
              {Bill::sStatus, choose(1)}},
             QStringLiteral("Bill"));
    ASSERT_FALSE(HasFatalFailure());
    // Kept in the member and not in a local, because modal() needs it when the match window opens.
    bill = newest(QStringLiteral("MedicalBill"));
    ASSERT_GT(bill, 0);
    // The description has two blanks between the invoice number and the statement date, and the
    // comparison is exact. The policy is again expected without having been asked for.
    expectRow(QStringLiteral("MedicalBill"), bill,
              {{"InvoiceNumber", "INV-9"},
               {"StatementDate", QDate(2024, 5, 10)},
               {"ServiceDate", QDate(2024, 5, 2)},
               {"DateReceived", QDate(2024, 5, 13)},
               {"ProviderAccountID", account},
               {"MedicalVisitID", visit},
               {"PersonID", self},
               {"PolicyID", policy},
               {"TotalAmount", 240.0},
               {"PatientAmount", 60.0},
               {"HowPatientAmount", 1},
               {"Status", 1},
               {"Description", "Elm Clinic - INV-9  05/10/2024"}});
    ASSERT_EQ(rows(QStringLiteral("MedicalBillDetails")), 2);
    // The two lines were saved one after the other, so their Identifiers are taken to be
    // consecutive: with a newest of 2, the office visit is 1 and the blood test 2.
    const int firstLine = newest(QStringLiteral("MedicalBillDetails")) - 1;
    expectRow(
        QStringLiteral("MedicalBillDetails"), firstLine,
        {{"MedicalBillID", bill}, {"ServiceDescription", "Office visit"}, {"Cost", 150.0}, {"BenefitClassID", 1}});
    // The class was chosen by its caption in the line items window. "Laboratory and X-Ray" must be
    // stored as Identifier 8, just as "General Medical Care" is stored as 1 in the line before.
    expectRow(QStringLiteral("MedicalBillDetails"), firstLine + 1,
              {{"MedicalBillID", bill}, {"ServiceDescription", "Blood test"}, {"Cost", 90.0}, {"BenefitClassID", 8}});

    // --- 8. Its EOB ---
    complete(activity(8, QStringLiteral("Record an Explanation of Benefits")), EOB::sSummary,
             {{EOB::sClaimNumber, text(QStringLiteral("CLM-1"))},
              {EOB::sDateReceived, date(QStringLiteral("05/20/2024"))},
              {EOB::sProvider, choose(account)},
              {EOB::sVisit, choose(visit)},
              // The account's patient and classes.
              {EOB::sPatient, keep(QStringLiteral("#%1").arg(self))},
              {EOB::sBenefitClass, keep(QStringLiteral("#1"))},
              {EOB::sNetworkClass, keep(QStringLiteral("#1"))},
              {EOB::sDateOfService, date(QStringLiteral("05/02/2024"))},
              {EOB::sTotalBilled, amount(QStringLiteral("240.00"))},
              {EOB::sTotalNotCovered, amount(QStringLiteral("40.00"))},
              {EOB::sNotCoveredReason, choose(1)},
              {EOB::sTotalApproved, amount(QStringLiteral("200.00"))},
              {EOB::sTotalPatientResponsibility, amount(QStringLiteral("60.00"))},
              {EOB::sEditDetails, yesNo(false)},
              {EOB::sEncounterFee, amount(QStringLiteral("15.00"))},
              {EOB::sDeductible, amount(QStringLiteral("30.00"))},
              {EOB::sCopayment, amount(QStringLiteral("15.00"))},
              {EOB::sCheckReceived, keep(QStringLiteral("No"))}},
             QStringLiteral("EOB"));
    ASSERT_FALSE(HasFatalFailure());
    eob = newest(QStringLiteral("ExplanationOfBenefits"));
    ASSERT_GT(eob, 0);
    // The amounts fit together: 240 billed less 40 not covered leaves 200 approved, and the
    // patient's 60 is 15 of encounter fee, 30 of deductible and 15 of copayment. Keep these sums
    // when changing a figure.
    expectRow(QStringLiteral("ExplanationOfBenefits"), eob,
              {{"ClaimNumber", "CLM-1"},
               {"Description", "Elm Clinic - 05/02/2024"},
               {"DateReceived", QDate(2024, 5, 20)},
               {"ProviderAccountID", account},
               {"MedicalVisitID", visit},
               {"PersonID", self},
               {"PolicyID", policy},
               {"BenefitClassID", 1},
               {"NetworkClassID", 1},
               {"DateOfService", QDate(2024, 5, 2)},
               {"TotalBilled", 240.0},
               {"TotalNotCovered", 40.0},
               {"EOBReasonID", 1},
               {"TotalBenefitsApproved", 200.0},
               {"TotalPatientResponsibility", 60.0},
               {"PatientEncounterFee", 15.0},
               {"PatientDeductible", 30.0},
               {"PatientCopayment", 15.0}});

    // --- 9. A payment ---
    complete(activity(9, QStringLiteral("Record a Payment to a Healthcare Provider")), Payment::sSummary,
             {{Payment::sDatePaid, date(QStringLiteral("05/22/2024"))},
              {Payment::sProviderAccount, choose(account)},
              {Payment::sAmount, amount(QStringLiteral("60.00"))},
              {Payment::sBreakdown, keep(QStringLiteral("No"))},
              {Payment::sPaymentType, choose(3)},
              {Payment::sMedicalBill, choose(bill)},
              {Payment::sMedicalVisit, choose(visit)}},
             QStringLiteral("Payment"));
    ASSERT_FALSE(HasFatalFailure());
    const int payment = newest(QStringLiteral("Payment"));
    ASSERT_GT(payment, 0);
    expectRow(QStringLiteral("Payment"), payment,
              {{"Amount", 60.0},
               {"Description", "Elm Clinic - 05/22/2024"},
               {"DatePaid", QDate(2024, 5, 22)},
               {"ProviderAccountID", account},
               {"PaymentTypeID", 3},
               {"MedicalBillID", bill},
               {"MedicalVisitID", visit}});
    // Even with the breakdown left at No, one detail row is expected, carrying the full 60.00 and
    // the payment's own type.
    ASSERT_EQ(rows(QStringLiteral("PaymentDetails")), 1);
    expectRow(QStringLiteral("PaymentDetails"), newest(QStringLiteral("PaymentDetails")),
              {{"PaymentID", payment}, {"Amount", 60.0}, {"PaymentTypeID", 3}});

    // --- 10. The match of the bill with its EOB ---
    window->action(QStringLiteral("MatchaMedicalBilltoanExplanationofBenefits1"))->trigger();
    settle();
    // One run comes from answering Yes to Bill::sEditDetails and one from the menu command. The
    // EOB's details and the payment's breakdown are answered No, so a third run would mean that a
    // window opened unasked.
    EXPECT_EQ(runner.runs(), 2) << "the line items and the match";
    EXPECT_EQ(rows(QStringLiteral("MedicalBillToEOB")), 1);
    // The match is expected as Identifier 1, the first row ever written to this table.
    expectRow(QStringLiteral("MedicalBillToEOB"), 1, {{"MedicalBillID", bill}, {"ExplanationOfBenefitsID", eob}});
    // Both sides must be marked as matched, and a count of 1 over the whole table also shows that
    // no other bill was marked.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM MedicalBill WHERE DateMatched IS NOT NULL")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ExplanationOfBenefits WHERE DateMatched IS NOT NULL")), 1);
}

TEST_P(WelcomeCenterPathTest, AHouseholdsFirstRecordsStoreWhatWasTypedAndEachStepShowsOnlyItsOwnValue)
{
    walkThePath();
}

}  // namespace

QUILLORY_INSTANTIATE_SCHEMA_ENGINES(WelcomeCenterPathTest);

}  // namespace welcome_center_path_test
