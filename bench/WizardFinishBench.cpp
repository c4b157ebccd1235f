// What the user waits for after pressing Finish in a wizard: from Finish to its rows
// stored (the transaction committed), for the visit wizard (a visit to a recorded provider
// with a payment: MedicalVisit, Payment and PaymentDetails rows) and the payment wizard
// (Payment and PaymentDetails). Each wizard is walked through its real window up to its
// summary beforehand, untimed, with the answers the wizard tests give; only Finish is
// timed, on the wall clock (a commit waits on the disk). Against it, the least any
// program can spend to store those rows: copies of the rows Finish wrote, written again
// through the sqlite3 C API in one transaction on the same file. Prints the median ratio.
//
// The wizards write into a copy of the ten-year household book, so the book stays as it
// was for the other benchmarks. QUILLORY_BENCH_BOOKS=<folder> keeps the book there and
// takes it again on the next run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QList>
#include <QMap>
#include <QPointer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "dataentry/wizards/AddPaymentWizard.h"
#include "dataentry/wizards/HealthcareProviderVisitWizard.h"
#include "dataentry/wizards/Wizard.h"
#include "dataentry/wizards/WizardCommands.h"
#include "foundation/MessageDlg.h"
#include "platform/SystemLocale.h"
#include "shell/Main.h"
#include "support/BenchHome.h"
#include "support/BookBench.h"
#include "support/RatioBenchmark.h"
#include "support/RawSqlite.h"
#include "ui/controls/RealEdit.h"

using namespace quillory::bench;

namespace {

// The answer a step gets before Next is pressed, by step; a step without one is passed.
using Answers = QMap<int, std::function<void(TfrmWizard&)>>;

// Each walk enters another day (the date of the walk now made), so that no Finish meets
// its predecessor's rows as a duplicate (one within a week counts): fifteen days further
// back each time, before the
// book's ten years.
QString walkDay;

QString nextDay()
{
    static int walks = 0;
    return QDate(1999, 12, 31).addDays(-15 * walks++).toString(QStringLiteral("MM/dd/yyyy"));
}

void drain()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

long long highestKey(const QString& table)
{
    return TLiteQuery::singleLong(QStringLiteral("SELECT MAX(Identifier) FROM ") + table);
}

// One wizard of the run: how it is made and answered, and the rows its Finish writes.
struct WizardRun {
    std::string name;
    std::function<TWizardController*()> make;
    Answers answers;
    // The tables whose rows Finish writes: the first one's new row, and for each further
    // table the rows whose column ties them to the new rows of an earlier table.
    struct Tie {
        QString table;
        QString column;
        int earlier = -1;
    };
    QList<Tie> tables;

    QPointer<TWizardController> ready;  // walked up to its summary, waiting for Finish
    long long before = 0;  // the first table's highest key before Finish

    // The wizard opened and walked to its summary, as a user answers it.
    bool prepare()
    {
        const int shownBefore = benchMessages().shown;
        walkDay = nextDay();
        TWizardController* wizard = make();
        ready = wizard;
        wizard->run();
        auto* window = dynamic_cast<TfrmWizard*>(wizard->wizard());
        if (!window)
            return false;
        const int last = wizard->getStepCount();
        for (int guard = 0; guard < 2 * last && ready && window->getStepNumber() < last; ++guard) {
            const int step = window->getStepNumber();
            if (answers.contains(step))
                answers.value(step)(*window);
            int result = 0;
            wizard->viewListener(vcNextStep, -1, result, nullptr, {});
        }
        before = highestKey(tables.first().table);
        if (ready && window->getStepNumber() == last && benchMessages().shown == shownBefore)
            return true;
        std::fprintf(stderr, "the %s stays on step %d\n", name.c_str(), ready ? window->getStepNumber() : -1);
        return false;
    }

    // Finish pressed (the wizard stores its rows in its transaction and ends).
    bool finish()
    {
        if (!ready && !prepare())
            return false;
        int result = 0;
        ready->viewListener(vcFinish, -1, result, nullptr, {});
        return true;
    }

    // After a Finish, untimed: its rows are there, the wizard, which ended, goes with its
    // window, and the next one waits at its summary.
    bool stored()
    {
        drain();
        if (highestKey(tables.first().table) <= before || !ready.isNull()) {
            std::fprintf(stderr, "the %s did not store its rows and end on Finish\n", name.c_str());
            return false;
        }
        return true;
    }
    bool tidy() { return stored() && prepare(); }

    // The rows the last Finish wrote, copied for the raw writer.
    bool copyRows(RawSqliteWriter& raw) const
    {
        const long long first = highestKey(tables.first().table);
        if (first <= before || !raw.copyRow(tables.first().table, first))
            return false;
        QList<QStringList> keys = {{QString::number(first)}};
        for (qsizetype t = 1; t < tables.size(); ++t) {
            const Tie& tie = tables[t];
            TLiteQuery rows(QStringLiteral("SELECT Identifier FROM ") + tie.table + QStringLiteral(" WHERE ") +
                            tie.column + QStringLiteral(" IN ( ") + keys[tie.earlier].join(QStringLiteral(", ")) +
                            QStringLiteral(" )"));
            keys.append(QStringList());
            for (; rows.isOpen() && !rows.eof(); rows.next()) {
                keys.last().append(QString::number(rows.asInteger(0)));
                if (!raw.copyRow(tie.table, rows.asInteger(0)))
                    return false;
            }
            if (keys.last().isEmpty())
                return false;
        }
        return true;
    }
};

// The book's first account of a family member: its provider, person and policy.
struct Account {
    int id = -1;
    int provider = -1;
    int person = -1;
    int policy = -1;
};

Account firstAccount()
{
    Account account;
    TLiteQuery rows(
        QStringLiteral("SELECT Identifier, HealthcareProviderID, PersonID, PolicyID FROM "
                       "HealthcareProviderAccount WHERE PersonID > 1 ORDER BY Identifier"));
    if (rows.isOpen() && !rows.eof())
        account = {rows.asInteger(0), rows.asInteger(1), rows.asInteger(2), rows.asInteger(3)};
    return account;
}

void choose(Answers& answers, int step, int id)
{
    answers[step] = [id](TfrmWizard& w) { w.setChooserValue(id); };
}

void no(Answers& answers, int step)
{
    answers[step] = [](TfrmWizard& w) { w.setYesNoValue(false); };
}

// A run of wizard W, its answers still to be given.
template <class W>
WizardRun wizardRun(std::string name)
{
    WizardRun run;
    run.name = std::move(name);
    run.make = [] { return new W(std::make_unique<TfrmWizard>()); };
    return run;
}

WizardRun visitWizard(const Account& account)
{
    using W = THealthcareProviderVisitWizard;
    WizardRun run = wizardRun<W>("visit wizard (a recorded provider, with a payment)");
    Answers& a = run.answers;
    choose(a, W::sFamilyMember, account.person);
    choose(a, W::sProvider, account.provider);
    choose(a, W::sPolicy, account.policy);
    a[W::sDateOfVisit] = [](TfrmWizard& w) { w.setDateText(walkDay); };
    a[W::sBriefDescription] = [](TfrmWizard& w) { w.setTextValue(QStringLiteral("Sprained ankle")); };
    a[W::sReasonForVisit] = [](TfrmWizard& w) { w.setMemoValue(QStringLiteral("Fell")); };
    a[W::sAmountPaid] = [](TfrmWizard& w) { w.currencyEdit()->setText(QStringLiteral("25.00")); };
    choose(a, W::sPaymentType, 5);
    for (const int step :
         {W::sEmploymentRelated, W::sWorkersCompensation, W::sAutoAccident, W::sOtherAccident, W::sPregnancy})
        no(a, step);
    run.tables = {{QStringLiteral("MedicalVisit"), QString(), -1},
                  {QStringLiteral("Payment"), QStringLiteral("MedicalVisitID"), 0},
                  {QStringLiteral("PaymentDetails"), QStringLiteral("PaymentID"), 1}};
    return run;
}

WizardRun paymentWizard(const Account& account)
{
    using W = TAddPaymentWizard;
    WizardRun run = wizardRun<W>("payment wizard (no breakdown)");
    Answers& a = run.answers;
    a[W::sDatePaid] = [](TfrmWizard& w) { w.setDateText(walkDay); };
    choose(a, W::sProviderAccount, account.id);
    a[W::sAmount] = [](TfrmWizard& w) { w.currencyEdit()->setText(QStringLiteral("80.00")); };
    no(a, W::sBreakdown);
    choose(a, W::sPaymentType, 3);
    run.tables = {{QStringLiteral("Payment"), QString(), -1},
                  {QStringLiteral("PaymentDetails"), QStringLiteral("PaymentID"), 0}};
    return run;
}

}  // namespace

int main(int argc, char** argv)
{
    const BenchHome home;
    QApplication app(argc, argv);
    TSystemLocale::setOverride(TSystemLocale{});  // month/day/year dates
    // No claim letter follows a Finish.
    // A message box (a duplicate warning, say) is no part of the measured way: it is
    // answered Cancel at once, and the wizard's walk counts as failed.
    TfrmMessageDlg::setPresenter(&benchMessages());
    THealthcareProviderVisitWizard::setClaimLetterWriter({});
    TAddPaymentWizard::setClaimLetterWriter({});

    const BenchBooks files;
    const QString file = copyBook(files.book(1), home.filePath(QStringLiteral("wizard-book.db")));
    if (file.isEmpty() || !useProgramBook(file)) {
        std::fprintf(stderr, "the book cannot be used\n");
        return 1;
    }
    // The wizards look up the main window's services (a provider's account, say).
    auto main = std::make_unique<TfrmMain>();
    const Account account = firstAccount();
    if (account.id < 0) {
        std::fprintf(stderr, "the book has no account of a family member\n");
        return 1;
    }

    std::vector<std::unique_ptr<WizardRun>> runs;
    runs.push_back(std::make_unique<WizardRun>(visitWizard(account)));
    runs.push_back(std::make_unique<WizardRun>(paymentWizard(account)));
    std::vector<std::unique_ptr<RawSqliteWriter>> writers;
    for (const auto& run : runs) {
        // One Finish first, whose rows the raw writer copies.
        auto raw = std::make_unique<RawSqliteWriter>(file);
        if (!run->finish() || !run->stored() || !run->copyRows(*raw) || !run->prepare()) {
            std::fprintf(stderr, "the %s does not store its rows\n", run->name.c_str());
            return 1;
        }
        WizardRun* wizard = run.get();
        RawSqliteWriter* writer = raw.get();
        registerRatio(
            "Finish to rows stored, " + wizard->name + ", 10-year book / raw sqlite3 write of the same " +
                std::to_string(writer->copies()) + " rows in one transaction",
            [wizard] { return wizard->finish(); }, [writer] { return writer->write(); }, 15, kNoTarget,
            RatioClock::Wall, [wizard] { return wizard->tidy(); });
        writers.push_back(std::move(raw));
    }
    const int exitCode = runRatios(argc, argv);
    for (const auto& run : runs)
        delete run->ready.data();
    drain();
    main.reset();
    writers.clear();
    closeProgramBook();
    return exitCode;
}
