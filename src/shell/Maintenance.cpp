/*
 * Empties the user's data from the database, or wipes the program's settings and stored login
 * passwords, after a warning dialog and a last yes-or-no question. The database path first refuses
 * if other programs are registered in RLMUsers, then repeats that check inside one transaction,
 * runs the statement list and commits or rolls back as a whole. FirstFailure collects what went
 * wrong meanwhile, so the user gets one message instead of a retry prompt per statement. The
 * change broadcasts go out once the commit has succeeded. The settings path has no such rollback:
 * it deletes passwords first, then settings, and reports afterwards what could not be removed.
 */
#include "shell/Maintenance.h"

#include <QObject>
#include <QSettings>
#include <QSqlError>

#include <memory>
#include <optional>

#include "data/DataController.h"
#include "data/Dialect.h"
#include "data/LiteQuery.h"
#include "data/RecordLockManager.h"
#include "foundation/MessageDlg.h"
#include "foundation/Settings.h"
#include "foundation/System.h"
#include "platform/SecretStore.h"
#include "shell/Warning.h"
#include "ui/framework/Controller.h"
#include "ui/login/LoginStore.h"

namespace {

// Help topic for the last question of both commands and for the closing message of the database
// reset; the error boxes pass 0 instead.
constexpr int kHelpTopic = 1001;

const QString kDatabaseWarning = QStringLiteral(
    "Proceeding will delete all Permanent Values, Insurance Policies, Healthcare Providers, Family Members, EOB's and "
    "Medical Bills from your database!");
const QString kDatabaseLastChance = QStringLiteral(
    "LAST CHANCE -- You're about to delete ALL non-permanent data from your database. Do you want to continue?");
const QString kDatabaseDone = QStringLiteral("All Done! You should immediately exit the program then restart.");
const QString kRegistryWarning = QStringLiteral("Proceeding will delete all Quillory keys from the Windows Registry!");
const QString kRegistryLastChance = QStringLiteral(
    "LAST CHANCE -- You're about to delete ALL program keys from the registry. Do you want to continue?");

// The lists whose rows delivered with the database (OEM true) stay.
const QStringList kClearedLists = {
    QStringLiteral("BenefitClassList"),
    QStringLiteral("ClaimStatusList"),
    QStringLiteral("ClaimSubmissionByList"),
    QStringLiteral("CorrespondenceReasonList"),
    QStringLiteral("CorrespondenceStatusList"),
    QStringLiteral("EOBReasonList"),
    QStringLiteral("GenderList"),
    QStringLiteral("HealthcareProviderTypeList"),
    QStringLiteral("HowFollowUpList"),
    QStringLiteral("HowPatientAmountList"),
    QStringLiteral("MedicalBillStatusList"),
    QStringLiteral("NetworkClassList"),
    QStringLiteral("PaymentTypeList"),
    QStringLiteral("PolicyTypeList"),
    QStringLiteral("RelationshipDetailsList"),
    QStringLiteral("RelationshipToInsured"),
    QStringLiteral("SalutationList"),
};

// While the reset runs, a failed statement is not offered for retry: the first failure
// is kept for the one message that follows the rollback, and answered with Cancel,
// which dooms the transaction.
class FirstFailure {
public:
    // The handler captures this and writes into the object's own members, so the object must stay
    // where it was built. That is why copying is deleted below, which also rules out moving.
    explicit FirstFailure(TDataController* dc)
        : m_scope(dc, [this](const QString&, const QSqlError& error, TConnection*, const QString& sql, int& answer) {
              // One failure can bring further errors after it. They are still answered with
              // Cancel, but the text kept is that of the first, which is the cause.
              if (!failed) {
                  failed = true;
                  statement = sql;
                  text = error.text().trimmed();
              }
              answer = mrCancel;
          })
    {
    }
    FirstFailure(const FirstFailure&) = delete;
    FirstFailure& operator=(const FirstFailure&) = delete;

    // A failure that reached no error event (errors ignored, an exception).
    void note(const QString& failedStatement, const QString& problem)
    {
        // Keeps the database's own error text when the handler has already recorded one. The
        // general wording passed in here counts only when no error event came.
        if (failed)
            return;
        failed = true;
        statement = failedStatement;
        text = problem;
    }

    // Read by resetDatabase to decide between commit and rollback, and set both by the error
    // handler and by note().
    bool failed = false;
    QString statement;
    QString text;

private:
    // Declared last on purpose: members are built in order and destroyed in reverse, so the three
    // fields the handler writes exist before it is installed and outlive it.
    TErrorEventsScope m_scope;
};

// Ends in a backslash so that an application name can be appended directly: for a company named
// Acme, "Software\Acme\" followed by "Common".
QString companyRoot()
{
    return QStringLiteral("Software\\") + TSystem::instance().getCompanyName() + QLatin1Char('\\');
}

}  // namespace

// The fallbacks are looked up once, here, and kept as plain pointers. This class does not delete
// them, so a controller or lock manager passed in must outlive it.
TMaintenance::TMaintenance(TDataController* controller, TRecordLockManager* locks)
    : m_controller(controller ? controller : TDataController::instance()),
      m_locks(locks ? locks : &TRecordLockManager::instance())
{
}

// Builds the list without running anything: 21 fixed statements followed by one for each of the 17
// cleared lists, 38 in total. resetDatabase runs them in this order and stops at the first that
// fails.
QStringList TMaintenance::resetStatements(const QString& falseLiteral)
{
    // The PermanentValues rows stay and lose just their Description, because loadPreferences in
    // the preferences dialog falls back to the DefaultValue of the same row when the description
    // is empty. In MedicalVisit and Person the row with Identifier 1 is spared.
    QStringList statements = {
        QStringLiteral("UPDATE PermanentValues SET Description = NULL"),
        QStringLiteral("DELETE FROM Claim"),
        QStringLiteral("DELETE FROM PaymentDetails"),
        QStringLiteral("DELETE FROM Payment"),
        QStringLiteral("DELETE FROM MedicalBillToEOB"),
        QStringLiteral("DELETE FROM MedicalBillDetails"),
        QStringLiteral("DELETE FROM MedicalBill"),
        QStringLiteral("DELETE FROM ExplanationOfBenefitsDetails"),
        QStringLiteral("DELETE FROM ExplanationOfBenefits"),
        // Appeals belong to EOBs and the matrix to policies: new EOBs and policies take
        // the freed keys again and would inherit them.
        QStringLiteral("DELETE FROM AppealsAndProtests"),
        QStringLiteral("DELETE FROM MedicalVisit WHERE Identifier <> 1"),
        QStringLiteral("DELETE FROM HealthcareProviderAccount"),
        QStringLiteral("DELETE FROM HealthcareProvider"),
        QStringLiteral("DELETE FROM BenefitsPeriodDetails"),
        QStringLiteral("DELETE FROM BenefitsPeriod"),
        QStringLiteral("DELETE FROM Policy"),
        QStringLiteral("DELETE FROM PersonPolicyMatrix"),
        QStringLiteral("DELETE FROM Person WHERE Identifier <> 1"),
        QStringLiteral("DELETE FROM Cases"),
        QStringLiteral("DELETE FROM Correspondence"),
        QStringLiteral("DELETE FROM BenefitContact"),
    };
    // The false literal comes from the caller because dialects write it differently. With the
    // literal 0 the first one reads DELETE FROM BenefitClassList WHERE OEM = 0, which spares the
    // rows delivered with the database.
    for (const QString& list : kClearedLists)
        statements.append(QStringLiteral("DELETE FROM ") + list + QStringLiteral(" WHERE OEM = ") + falseLiteral);
    return statements;
}

// Kept by hand in alphabetical order, apart from resetStatements. A table newly added to the
// statements is not announced to open windows until it is added here as well.
QStringList TMaintenance::changedTables()
{
    return {
        QStringLiteral("AppealsAndProtests"),
        QStringLiteral("BenefitClassList"),
        QStringLiteral("BenefitContact"),
        QStringLiteral("BenefitsPeriod"),
        QStringLiteral("BenefitsPeriodDetails"),
        QStringLiteral("Cases"),
        QStringLiteral("Claim"),
        QStringLiteral("ClaimStatusList"),
        QStringLiteral("ClaimSubmissionByList"),
        QStringLiteral("Correspondence"),
        QStringLiteral("CorrespondenceReasonList"),
        QStringLiteral("CorrespondenceStatusList"),
        QStringLiteral("EOBReasonList"),
        QStringLiteral("ExplanationOfBenefits"),
        QStringLiteral("ExplanationOfBenefitsDetails"),
        QStringLiteral("GenderList"),
        QStringLiteral("HealthcareProvider"),
        QStringLiteral("HealthcareProviderAccount"),
        QStringLiteral("HealthcareProviderTypeList"),
        QStringLiteral("HowFollowUpList"),
        QStringLiteral("HowPatientAmountList"),
        QStringLiteral("MedicalBill"),
        QStringLiteral("MedicalBillDetails"),
        QStringLiteral("MedicalBillStatusList"),
        QStringLiteral("MedicalBillToEOB"),
        QStringLiteral("MedicalVisit"),
        QStringLiteral("NetworkClassList"),
        QStringLiteral("Payment"),
        QStringLiteral("PaymentDetails"),
        QStringLiteral("PaymentTypeList"),
        QStringLiteral("Person"),
        QStringLiteral("Policy"),
        QStringLiteral("PolicyTypeList"),
        QStringLiteral("RelationshipDetailsList"),
        QStringLiteral("RelationshipToInsured"),
        QStringLiteral("SalutationList"),
    };
}

// The return value says whether the registrations could be read, and the list says who was found.
// An empty list together with true means that nobody else is connected, so callers must test the
// return value first.
bool TMaintenance::otherPrograms(QStringList& programs) const
{
    return failure::guarded<EMaintenanceError>(0, "otherPrograms", [&] {
        programs.clear();
        // Our own registration, when we have one (none in the mode without locks).
        const int own = m_locks->userID();
        TLiteQuery users(m_controller,
                         QStringLiteral("SELECT Identifier, Username, Computername FROM RLMUsers ORDER BY Identifier"));
        // Must not be mistaken for an empty table: false makes both callers give up the reset,
        // whereas an empty list would let it go ahead.
        if (!users.isOpen())
            return false;
        for (; !users.eof(); users.next()) {
            if (own > 0 && users.asInteger(0) == own)
                continue;
            // Blank names get a placeholder so that the line stays readable: an empty user on
            // computer PC7 becomes "(unknown user) on PC7".
            const QString user = users.asString(1).trimmed();
            const QString computer = users.asString(2).trimmed();
            programs.append((user.isEmpty() ? QStringLiteral("(unknown user)") : user) + QStringLiteral(" on ") +
                            (computer.isEmpty() ? QStringLiteral("(unknown computer)") : computer));
        }
        return true;
    });
}

// Used before the questions are asked. Registrations that cannot be read count as a refusal too,
// since a program that is still connected could not be ruled out.
bool TMaintenance::refusedForOthers() const
{
    QStringList programs;
    if (!otherPrograms(programs)) {
        TfrmMessageDlg::showMessage(QStringLiteral("The database cannot be reset: the programs connected to it could "
                                                   "not be read. Nothing was changed."),
                                    mkError, mbOK, 0);
        return true;
    }
    if (programs.isEmpty())
        return false;
    showRefusal(programs);
    return true;
}

// Shared by the early check and the one inside the transaction. The programs stand one per line
// between two blank lines; the second caller has already ended its transaction, so the closing
// words about nothing being changed hold there as well.
void TMaintenance::showRefusal(const QStringList& programs)
{
    // The message box ends a line at each carriage return; line feeds are not shown.
    TfrmMessageDlg::showMessage(QStringLiteral("The database cannot be reset while other programs are connected to "
                                               "it:\r\r") +
                                    programs.join(QLatin1Char('\r')) +
                                    QStringLiteral("\r\rNothing was changed. Close the program there, then try again."),
                                mkWarning, mbOK, 0);
}

bool TMaintenance::resetDatabase(QWidget* owner, const std::function<void()>& refreshWelcomeCenter)
{
    return failure::guarded<EMaintenanceError>(0, "resetDatabase", [&] {
        // Refused before the user is asked anything, and checked again inside the
        // transaction, where nobody can register in between: on SQLite the transaction
        // holds the write lock from its start, on PostgreSQL the registrations are locked
        // against new ones until the commit.
        if (refusedForOthers())
            return false;
        // Two separate consents are needed. Stopping at either one leaves before a transaction is
        // opened, so there is nothing to undo.
        if (!TfrmWarning::confirm(owner, kDatabaseWarning))
            return false;
        if (TfrmMessageDlg::showMessage(kDatabaseLastChance, mkWarning, mbYesNo, kHelpTopic) != mrYes)
            return false;

        TDataController* dc = m_controller;
        const QStringList statements = resetStatements(dc->QBool(false));
        // These three outlive the try block because the messages are chosen after it: committed
        // tells success from the rest, refused tells a refusal from a failure, and others holds
        // the names for the refusal.
        bool committed = false;
        bool refused = false;
        QStringList others;
        {
            // Lives for the inner block alone, so the special error handling has ended before the
            // broadcasts below make windows reload. Errors in those reloads are not swallowed by
            // it.
            FirstFailure failure(dc);
            try {
                dc->beginTransaction();
                // In PostgreSQL, SHARE mode lets others go on reading the table but blocks
                // inserts, updates and deletes. The statement waits for writers that are already
                // under way, so a registration just being made is seen by the check that follows.
                const QString lockRegistrations = QStringLiteral("LOCK TABLE RLMUsers IN SHARE MODE");
                // A true result of actionQuery means failure, here and in the loop below. The
                // dialect is tested first, so other databases never receive the LOCK statement.
                if (dc->getDialect() == sdPostgreSQL && dc->actionQuery(lockRegistrations)) {
                    failure.note(lockRegistrations, QStringLiteral("The statement failed."));
                } else if (!otherPrograms(others)) {
                    failure.note(QString(),
                                 QStringLiteral("The programs connected to the database could not be read."));
                } else if (!others.isEmpty()) {
                    // Not recorded as a failure, because nothing went wrong. It still leads to the
                    // rollback, which ends the transaction and releases the lock on the
                    // registrations.
                    refused = true;
                } else {
                    // Stops at the first failure, since the whole transaction will be rolled back
                    // anyway.
                    for (const QString& statement : statements) {
                        if (dc->actionQuery(statement)) {
                            failure.note(statement, QStringLiteral("The statement failed."));
                            break;
                        }
                    }
                }
                if (failure.failed || refused) {
                    dc->rollbackTransaction();
                } else {
                    // A commit can fail without throwing. The reset counts as made only when this
                    // returns true, and the broadcasts depend on that.
                    committed = dc->commitTransaction();
                    if (!committed)
                        failure.note(QString(), QStringLiteral("The changes could not be committed."));
                }
            } catch (const TVantrellException& e) {
                // The exception may come from beginTransaction itself, or from a point where the
                // transaction has already ended, so a rollback is tried only while one is open.
                if (dc->inTransaction()) {
                    try {
                        dc->rollbackTransaction();
                    } catch (const TVantrellException&) {
                        // The rollback's own failure adds nothing for the user.
                    }
                }
                failure.note(QString(), e.message());
                committed = false;
            }
            if (!committed) {
                // Tested before the failure text is put together, so the user still learns which
                // programs are connected even when the rollback after a refusal threw.
                if (refused) {
                    showRefusal(others);
                    return false;
                }
                // Grows by up to two parts: the statement that failed, and the reason given for
                // it. Failures that belong to no statement, such as the commit, leave the first
                // part out.
                QString text = QStringLiteral("The database could not be reset, so nothing was changed.");
                if (!failure.statement.isEmpty())
                    text += QStringLiteral("\r\rThe statement\r") + failure.statement + QStringLiteral("\rfailed:");
                if (!failure.text.isEmpty())
                    text += QStringLiteral("\r") + TfrmMessageDlg::messageLines(failure.text);
                TfrmMessageDlg::showMessage(text, mkError, mbOK, 0);
                return false;
            }
        }

        // Only now that the reset is in: every open window and cached copy reloads. A
        // receiver that fails does not keep the others from hearing, nor the user from
        // learning that the reset was made.
        std::optional<TVantrellException> firstProblem;
        for (const QString& table : changedTables()) {
            try {
                TControllerCollection::instance().broadcast(vcTableChanged, -1, owner, table);
            } catch (const TVantrellException& e) {
                // Keeps the first exception and lets the loop go on to the remaining tables; it is
                // thrown again once the user has been told.
                if (!firstProblem)
                    firstProblem.emplace(e);
            }
        }
        // An empty std::function throws when it is called, so a caller without a welcome center to
        // refresh may pass an empty one.
        if (refreshWelcomeCenter)
            refreshWelcomeCenter();
        TfrmMessageDlg::showMessage(kDatabaseDone, mkInformation, mbOK, kHelpTopic);
        // Comes after the closing message, so the user knows that the data is gone before an error
        // from a reload is handled.
        if (firstProblem)
            throw *firstProblem;
        return true;
    });
}

// Works in two passes over the same two application names, first the passwords and then the
// settings. A failure in one place does not stop the rest: the results are gathered in two flags
// and reported together at the end.
bool TMaintenance::resetRegistryEntries(QWidget* owner, ISecretStore& secrets)
{
    return failure::guarded<EMaintenanceError>(0, "resetRegistryEntries", [&] {
        if (!TfrmWarning::confirm(owner, kRegistryWarning))
            return false;
        if (TfrmMessageDlg::showMessage(kRegistryLastChance, mkWarning, mbYesNo, kHelpTopic) != mrYes)
            return false;

        const QString company = TSystem::instance().getCompanyName();
        // Both the program's own settings and the shared "Common" branch are removed, passwords
        // included.
        const QStringList applications = {TQLRSettings::instance().getApplicationKey(), QStringLiteral("Common")};

        // The passwords first: the settings name the logins whose passwords are kept.
        bool secretsRemoved = true;
        // With no secret store available the step is skipped and secretsRemoved stays true, so the
        // user sees no complaint about passwords.
        if (secrets.isAvailable()) {
            for (const QString& application : applications) {
                const QString key = companyRoot() + application;
                // The &= operator does not short-circuit as && would: the deletion on its right
                // runs even after an earlier one has failed, while the flag remembers the failure.
                secretsRemoved &=
                    secrets.deleteSecret(TLoginStore::autoLoginSecretKey(key + QStringLiteral("\\General")));
                // Null means there are no logins to go through for this application, so the loop
                // moves on to the next. The secret for its automatic login has been dealt with
                // above.
                const std::unique_ptr<TSettings> logins = TLoginStore::openRegistryKey(key + QStringLiteral("\\Login"));
                if (!logins)
                    continue;
                // The names under the Login key lead to the secrets. For an entry "home" in the
                // shared settings the secret is "Common\Login\home\Password", without the company
                // root in front.
                for (const QString& name : logins->getKeyNames())
                    secretsRemoved &= secrets.deleteSecret(application + QStringLiteral("\\Login\\") + name +
                                                           QStringLiteral("\\Password"));
            }
        }

        bool settingsRemoved = true;
        for (const QString& application : applications) {
            // On Windows this is the company and application key under Software in the current
            // user's part of the registry.
            QSettings settings(QSettings::NativeFormat, QSettings::UserScope, company, application);
            // clear() alone leaves the change pending. sync() carries it out at once, so the
            // status read next tells whether the removal worked.
            settings.clear();
            settings.sync();
            settingsRemoved &= settings.status() == QSettings::NoError;
        }

        // What was removed before a failure stays removed. Running the command again takes up
        // whatever is left.
        if (!settingsRemoved || !secretsRemoved) {
            QString text;
            if (!settingsRemoved)
                text = QStringLiteral("The program's settings could not all be removed.");
            // The two sentences may appear together, with a blank line between them if the first
            // is there.
            if (!secretsRemoved)
                text += (text.isEmpty() ? QString() : QStringLiteral("\r\r")) +
                    QStringLiteral(
                            "The passwords kept for the logins could not all be removed from the secret "
                            "store.");
            TfrmMessageDlg::showMessage(text, mkError, mbOK, 0);
            return false;
        }
        return true;
    });
}
