// The duplicate checker on SQLite and PostgreSQL: which entries are questioned (same
// names, nearby dates, similar amounts, never the record itself), what the question
// says, and which values it remembers so that an unchanged entry is asked about once.
#include <gtest/gtest.h>

#include <functional>

#include "data/DataController.h"
#include "dataentry/wizards/DuplicateChecker.h"
#include "foundation/Date.h"
#include "foundation/MessageDlg.h"
#include "support/HouseholdDatabase.h"
#include "support/ScriptedMessageBox.h"

namespace duplicate_checker_test {

using quillory::test::messageBox;

namespace {

// Checks a shared duplicate checker by handing it entries that resemble, or just miss, a small set
// of stored records. A scripted message box stands in for the user: it supplies the answer and
// records each request, so a test can tell whether a question came and what it said. The checker
// is a single instance that remembers entries between calls, so the tests reset it wherever an
// earlier entry could silence a later question. Tables of cases drive most checks, while separate
// tests cover the memory, the SQL sent, negative amounts and a match whose provider is missing.
TDateTime day(int year, int month, int dayOfMonth)
{
    return toDateTimeSerial(QDate(year, month, dayOfMonth));
}

// The date of the stored records. With seven days allowed on either side, entries from March 3 to
// March 17 count as near it.
const TDateTime kMarch10 = day(2024, 3, 10);
// Holds both an apostrophe and double quotes, so it has to survive quoting in the SQL and still
// appear unchanged in the question.
const QString kCompany = QStringLiteral("O'Brien \"Family\" Clinic");

// A household with one record of each kind that the checks compare: provider 10 (its
// account 20 for person 2), bill 30, visit 40, payment 50 and EOB 60, all of March 10,
// 2024 and 100.00; provider 11 has a doctor known by the last name only.
class DuplicateCheckerTest : public quillory::test::HouseholdDatabaseTest {
protected:
    // Rows go in from the referenced to the referring: person and providers, then the account that
    // joins them, then the records that point to the account or provider. The identifiers are
    // fixed because the tests pass them to the checks directly.
    void SetUp() override
    {
        HouseholdDatabaseTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so the result is tested
        // here before the database is used.
        if (HasFatalFailure())
            return;
        TDataController* global = TDataController::instance();
        // The date as a literal in the dialect of the engine under test, ready to be placed in the
        // statements without further quotes.
        const QString date = global->QDate(kMarch10);
        ASSERT_TRUE(
            db->exec(QStringLiteral("INSERT INTO Person ( Identifier, Description, LastName, FirstName ) "
                                    "VALUES ( 2, 'Doe, Jane', 'Doe', 'Jane' )")));
        // The company name goes through Q(), which quotes it and doubles its apostrophe; the
        // doctor's name is a fixed literal with the apostrophe doubled by hand, so it is stored as
        // O'Hara.
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO HealthcareProvider ( Identifier, Description, CompanyName, "
                                            "DoctorFirstName, DoctorLastName, Address1, City, State, PostalCode ) "
                                            "VALUES ( 10, 'Clinic', %1, 'Ann', 'O''Hara', '1 Main St', "
                                            "'Springfield', 'IL', '62701' )")
                                 .arg(global->Q(kCompany))));
        // The first name is left out, not stored as an empty text. This row is what an entry with
        // only the last name Smith must match, while the same kind of entry for O'Hara must not
        // match provider 10.
        ASSERT_TRUE(
            db->exec(QStringLiteral("INSERT INTO HealthcareProvider ( Identifier, Description, CompanyName, "
                                    "DoctorLastName ) VALUES ( 11, 'Smith', 'Smith Practice', 'Smith' )")));
        // Bills, payments and EOBs name their provider only through this account: a question about
        // bill 30 gets from account 20 to provider 10 and so to the clinic's name.
        ASSERT_TRUE(
            db->exec(QStringLiteral("INSERT INTO HealthcareProviderAccount ( Identifier, Description, "
                                    "HealthcareProviderID, PersonID ) VALUES ( 20, 'Account', 10, 2 )")));
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO MedicalBill ( Identifier, Description, InvoiceNumber, "
                                            "ServiceDate, ProviderAccountID, PersonID, TotalAmount ) VALUES ( 30, "
                                            "'Bill', 'INV-1', %1, 20, 2, 100.00 )")
                                 .arg(date)));
        // A visit points to the provider itself, so checkSimilarVisit takes 10 where the bill,
        // payment and EOB checks take account 20.
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO MedicalVisit ( Identifier, Description, PersonID, "
                                            "ProviderID, DateOfVisit ) VALUES ( 40, 'Visit', 2, 10, %1 )")
                                 .arg(date)));
        // A payment is stored with a payment type and no person, which is why its check compares
        // the type where the bill check compares the patient.
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Payment ( Identifier, Description, DatePaid, Amount, "
                                            "ProviderAccountID, PaymentTypeID ) VALUES ( 50, 'Payment', %1, 100.00, "
                                            "20, 1 )")
                                 .arg(date)));
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO ExplanationOfBenefits ( Identifier, Description, "
                                            "ClaimNumber, ProviderAccountID, PersonID, DateOfService, TotalBilled ) "
                                            "VALUES ( 60, 'EOB', 'CL-9', 20, 2, %1, 100.00 )")
                                 .arg(date)));
        // The checker outlives each test, so values remembered by an earlier one would keep a
        // first question here from being asked.
        checker().reset();
    }

    // Returns the one shared instance, so a reset through this reference affects whatever later
    // calls see.
    static TDuplicateChecker& checker() { return *TDuplicateChecker::instance(); }

    // Runs a check with No scripted; true when it asked (and answered No).
    static bool asks(const std::function<int(TDuplicateChecker&)>& check)
    {
        // The question is detected by growth of the request list, so requests already recorded by
        // the calling test do not count as one.
        const qsizetype before = messageBox().requests().size();
        // No is scripted before the check runs, because the check shows its question and returns
        // the answer within the same call.
        messageBox().answer(mrNo);
        const int answer = check(checker());
        const bool asked = messageBox().requests().size() > before;
        // Clears the recorded request so that the next call starts from an empty list. Whether a
        // question came has to be worked out before this.
        messageBox().reset();
        // Ties the result to the question: a check that asks hands back the user's answer, and one
        // that finds nothing returns mrOk without showing anything.
        EXPECT_EQ(answer, asked ? mrNo : mrOk);
        return asked;
    }
};

// One row of a case table: the call to make and whether it should lead to a question. The checker
// is passed in, so the call runs only when the loop reaches it, after the reset.
struct CheckCase {
    // Added to the failure message through SCOPED_TRACE, since all cases fail at the same
    // assertion.
    const char* name;
    std::function<int(TDuplicateChecker&)> check;
    // The expected outcome, compared with what the fixture's asks() reports; the field and the
    // method share a name but are separate things.
    bool asks;
};

// Goes through the checks in pairs of near hits and near misses. The first argument is the
// identifier of the record being edited: -1 is a new entry that can match any stored row, while a
// stored identifier such as 10 or 30 leaves that row out, so a record is not reported as a
// duplicate of itself.
TEST_P(DuplicateCheckerTest, QuestionsWhatLooksLikeAStoredRecord)
{
    // Placed between quotes without escaping, this text would close the literal and add a
    // condition that is true for each row, so a question would come. The cases expect none, which
    // holds only if it is compared as plain text.
    const QString hostile = QStringLiteral("x' OR '1'='1");
    // The amount window runs from 0.9 to 1.1 times the amount entered, not the stored one. For the
    // stored 100.00, 1000/11 (about 90.91) times 1.1 gives 100 and 1000/9 (about 111.11) times 0.9
    // gives 100, so both ends count as similar. Just outside, 90.90 reaches only 99.99 and 111.12
    // starts at 100.008, so neither asks. For dates, 7 days to either side ask and 8 do not.
    const CheckCase cases[] = {
        {"same doctor", [](auto& c) { return c.checkProviderByDoctorName(-1, "Ann", "O'Hara"); }, true},
        {"same doctor, other case", [](auto& c) { return c.checkProviderByDoctorName(-1, "ANN", "o'hara"); }, true},
        {"the doctor's own record", [](auto& c) { return c.checkProviderByDoctorName(10, "Ann", "O'Hara"); }, false},
        {"other doctor", [](auto& c) { return c.checkProviderByDoctorName(-1, "Ann", "O'Harra"); }, false},
        {"doctor without last name", [](auto& c) { return c.checkProviderByDoctorName(-1, "Ann", ""); }, false},
        {"doctor by last name, stored with a first name",
         [](auto& c) { return c.checkProviderByDoctorName(-1, "", "O'Hara"); }, false},
        {"doctor known by last name only", [](auto& c) { return c.checkProviderByDoctorName(-1, "", "Smith"); }, true},
        {"same company", [](auto& c) { return c.checkProviderByCompanyName(-1, kCompany); }, true},
        {"the company's own record", [](auto& c) { return c.checkProviderByCompanyName(10, kCompany); }, false},
        {"hostile company", [&](auto& c) { return c.checkProviderByCompanyName(-1, hostile); }, false},
        {"company with a quote", [](auto& c) { return c.checkProviderByCompanyName(-1, "O'Brien"); }, false},
        {"same claim number", [](auto& c) { return c.checkEOBClaimNumber(-1, "CL-9"); }, true},
        {"the claim's own record", [](auto& c) { return c.checkEOBClaimNumber(60, "CL-9"); }, false},
        {"hostile claim number", [&](auto& c) { return c.checkEOBClaimNumber(-1, hostile); }, false},
        {"empty claim number", [](auto& c) { return c.checkEOBClaimNumber(-1, ""); }, false},
        {"same invoice", [](auto& c) { return c.checkBillInvoiceNumber(-1, 20, "INV-1"); }, true},
        {"same invoice, other account", [](auto& c) { return c.checkBillInvoiceNumber(-1, 21, "INV-1"); }, false},
        {"the invoice's own bill", [](auto& c) { return c.checkBillInvoiceNumber(30, 20, "INV-1"); }, false},
        {"empty invoice", [](auto& c) { return c.checkBillInvoiceNumber(-1, 20, ""); }, false},
        {"bill 7 days later", [](auto& c) { return c.checkSimilarBill(-1, 20, 100.0, day(2024, 3, 17), 2); }, true},
        {"bill 7 days earlier", [](auto& c) { return c.checkSimilarBill(-1, 20, 100.0, day(2024, 3, 3), 2); }, true},
        {"bill 8 days later", [](auto& c) { return c.checkSimilarBill(-1, 20, 100.0, day(2024, 3, 18), 2); }, false},
        {"bill 8 days earlier", [](auto& c) { return c.checkSimilarBill(-1, 20, 100.0, day(2024, 3, 2), 2); }, false},
        {"stored bill 1.1 times", [](auto& c) { return c.checkSimilarBill(-1, 20, 1000.0 / 11.0, kMarch10, 2); }, true},
        {"stored bill 0.9 times", [](auto& c) { return c.checkSimilarBill(-1, 20, 1000.0 / 9.0, kMarch10, 2); }, true},
        {"bill a little less", [](auto& c) { return c.checkSimilarBill(-1, 20, 90.90, kMarch10, 2); }, false},
        {"bill a little more", [](auto& c) { return c.checkSimilarBill(-1, 20, 111.12, kMarch10, 2); }, false},
        {"bill of another patient", [](auto& c) { return c.checkSimilarBill(-1, 20, 100.0, kMarch10, 3); }, false},
        {"the bill itself", [](auto& c) { return c.checkSimilarBill(30, 20, 100.0, kMarch10, 2); }, false},
        {"visit 7 days later", [](auto& c) { return c.checkSimilarVisit(-1, 10, day(2024, 3, 17), 2); }, true},
        {"visit 8 days earlier", [](auto& c) { return c.checkSimilarVisit(-1, 10, day(2024, 3, 2), 2); }, false},
        {"visit elsewhere", [](auto& c) { return c.checkSimilarVisit(-1, 11, kMarch10, 2); }, false},
        {"the visit itself", [](auto& c) { return c.checkSimilarVisit(40, 10, kMarch10, 2); }, false},
        {"stored payment 1.1 times",
         [](auto& c) { return c.checkSimilarPayment(-1, 20, 1, 1000.0 / 11.0, day(2024, 3, 3)); }, true},
        {"stored payment 0.9 times", [](auto& c) { return c.checkSimilarPayment(-1, 20, 1, 1000.0 / 9.0, kMarch10); },
         true},
        {"payment a little more", [](auto& c) { return c.checkSimilarPayment(-1, 20, 1, 111.12, kMarch10); }, false},
        {"payment of another type", [](auto& c) { return c.checkSimilarPayment(-1, 20, 2, 100.0, kMarch10); }, false},
        {"payment 8 days later", [](auto& c) { return c.checkSimilarPayment(-1, 20, 1, 100.0, day(2024, 3, 18)); },
         false},
        {"the payment itself", [](auto& c) { return c.checkSimilarPayment(50, 20, 1, 100.0, kMarch10); }, false},
        {"EOB 1.1 times", [](auto& c) { return c.checkSimilarEOB(-1, 20, 110.0, day(2024, 3, 17), 2); }, true},
        {"EOB far above", [](auto& c) { return c.checkSimilarEOB(-1, 20, 200.0, kMarch10, 2); }, false},
        {"EOB of another account", [](auto& c) { return c.checkSimilarEOB(-1, 21, 100.0, kMarch10, 2); }, false},
        {"the EOB itself", [](auto& c) { return c.checkSimilarEOB(60, 20, 100.0, kMarch10, 2); }, false},
    };
    for (const CheckCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Forgets the case before, so an expected silence comes from the comparison with the
        // stored rows and not from a remembered entry.
        checker().reset();
        EXPECT_EQ(asks(test.check), test.asks);
    }
    // The hostile texts broke nothing.
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM HealthcareProvider")).toInt(), 2);
}

// Compares each question in full: caption, text, kind, buttons and topic. It also sends each of
// the three possible answers through the check, which has to return it unchanged.
TEST_P(DuplicateCheckerTest, EachQuestionNamesTheFoundRecord)
{
    // Pairs a call that is certain to find a record with the request it should produce.
    struct Question {
        std::function<int(TDuplicateChecker&)> check;
        const char* caption;
        // The topic number sent with the request. It differs for each of the eight questions, so
        // it tells apart two that share caption and text.
        int topic;
        QString text;
    };
    // Common to the bill, visit, payment and EOB questions. It breaks off before the name of the
    // record, which each of them appends; the doctor, company and claim number questions have
    // wordings of their own. Lines are separated by \r alone, and the comparison is exact.
    const QString block = QStringLiteral(
        "Do you want to change your entries?\r\r* Select \"Yes\" to change your entries.\r* Select \"No\" to heave "
        "your entries as is.\r* Select \"Cancel\" to cancel the entry of this ");
    // Provider 10 as the doctor and company questions show it: company, doctor, street, then city,
    // state and postal code on one line with two spaces before the code.
    const QString provider = kCompany + QStringLiteral("\rAnn O'Hara\r1 Main St\rSpringfield, IL  62701\r");
    // Used for two checks, by invoice number and by similarity. Both describe the stored bill in
    // the same words and differ only in topic, 1039 and 1040.
    const QString bill = QStringLiteral(
                             "In your database, you already have a Bill identical to or similar to the one you are "
                             "entering. Here's some of of its information: \r\rHealthcare Provider: ") +
        kCompany +
        QStringLiteral("\rInvoice Number: INV-1\rDate of Service: March 10, 2024\rTotal Bill Amount: $ 100.00 \r\r") +
        block + QStringLiteral("Bill altogether.");
    // Some entries differ from the stored record on purpose. The similar bill is entered as 95.00
    // on March 12, whose window of 85.50 to 104.50 takes in 100.00, yet the text must show March
    // 10 and $ 100.00. The visit is entered for March 9 and also shown as March 10. The details
    // therefore have to come from the database and not from the entry.
    const Question questions[] = {
        {[](auto& c) { return c.checkProviderByDoctorName(-1, "Ann", "O'Hara"); },
         "Possible Duplicate Healthcare Provider", 1036,
         QStringLiteral("You already have a doctor named Ann O'Hara in your database. Here's some of his contact "
                        "information: \r\r") +
             provider +
             QStringLiteral("Do you want to change his name?\r\r* Select \"Yes\" to change his name.\r* Select "
                            "\"No\" to heave his name as is.\r* Select \"Cancel\" to cancel the entry of this "
                            "Healthcare Provider altogether.")},
        {[](auto& c) { return c.checkProviderByCompanyName(-1, kCompany); }, "Possible Duplicate Healthcare Provider",
         1037,
         QStringLiteral("You already have a healthcare provider Company named ") + kCompany +
             QStringLiteral(" in your database. Here's some of its contact information: \r\r") + provider +
             QStringLiteral("Do you want to change this name?\r\r* Select \"Yes\" to change this name.\r* Select "
                            "\"No\" to heave his name as is.\r* Select \"Cancel\" to cancel the entry of this "
                            "Healthcare Provider altogether.")},
        {[](auto& c) { return c.checkEOBClaimNumber(-1, "CL-9"); }, "Duplicate E.O.B. Claim Number", 1038,
         QStringLiteral("You already have an Explanation of Benefits with Claim Number CL-9. Do you want to change "
                        "your Claim Number?\r\r* Select \"Yes\" to change your Claim nUMBER.\r* Select \"No\" to "
                        "heave your Claim Number as is.\r* Select \"Cancel\" to cancel the entry of this Explanation "
                        "of Benefits altogether.")},
        {[](auto& c) { return c.checkBillInvoiceNumber(-1, 20, "INV-1"); }, "Possible Duplicate Bill", 1039, bill},
        {[](auto& c) { return c.checkSimilarBill(-1, 20, 95.0, day(2024, 3, 12), 2); }, "Possible Duplicate Bill", 1040,
         bill},
        {[](auto& c) { return c.checkSimilarVisit(-1, 10, day(2024, 3, 9), 2); }, "Possible Duplicate Visit", 1041,
         QStringLiteral("In your database, you already have a Medical Visit identical to or similar to the one you "
                        "are entering. Here's some of of its information: \r\rHealthcare Provider: ") +
             kCompany + QStringLiteral("\rDate of Service: March 10, 2024\r\r") + block +
             QStringLiteral("Medical Visit altogether.")},
        {[](auto& c) { return c.checkSimilarPayment(-1, 20, 1, 100.0, kMarch10); }, "Possible Duplicate Payment", 1042,
         QStringLiteral("In your database, you already have an Payment identical to or similar to the one you are "
                        "entering. Here's some of of its information: \r\rPayee: ") +
             kCompany +
             QStringLiteral("\rDate Paud: March 10, 2024\rAmount Paid: $ 100.00 \rPayment Type: Co-payment\r") + block +
             QStringLiteral("Payment altogether.")},
        {[](auto& c) { return c.checkSimilarEOB(-1, 20, 100.0, kMarch10, 2); }, "Possible Duplicate E.O.B.", 1043,
         QStringLiteral("In your database, you already have an Explanation of Benefits identical to or similar to "
                        "the one you are entering. Here's some of of its information: \r\rClaim Number: CL-9\r"
                        "Healthcare Provider: ") +
             kCompany + QStringLiteral("\rDate of Service: March 10, 2024\rTotal Amount Billed: $ 100.00 \r") + block +
             QStringLiteral("Explanation of Benefits altogether.")},
    };
    for (const Question& question : questions) {
        SCOPED_TRACE(question.caption);
        checker().reset();
        for (const int answer : {mrYes, mrNo, mrCancel}) {
            // Needed in each pass: the same entry is checked three times, and a remembered one
            // would not be questioned the second time.
            checker().reset();
            messageBox().answer(answer);
            EXPECT_EQ(question.check(checker()), answer);
        }
        // One request for each answer. This is fatal because the next line reads the first
        // element, which must exist.
        ASSERT_EQ(messageBox().requests().size(), 3);
        // The first request stands for all three, as only the scripted answer changes between
        // them. It is a reference into the recorded list, so the list is reset only after the last
        // comparison.
        const TMessageRequest& request = messageBox().requests().at(0);
        EXPECT_EQ(request.caption, QString::fromLatin1(question.caption));
        EXPECT_EQ(request.text, question.text);
        EXPECT_EQ(request.kind, mkInformation);
        EXPECT_EQ(request.buttons, mbYes | mbNo | mbCancel);
        EXPECT_EQ(request.topic, question.topic);
        // Empties the list so that the count of 3 holds for the next question too.
        messageBox().reset();
    }
}

// Follows what the checker remembers across calls, so the order of the lines matters and there is
// no reset until near the end. The No given by asks() does not bring the question back for an
// unchanged entry.
TEST_P(DuplicateCheckerTest, AnUnchangedEntryIsQuestionedOnce)
{
    // The same bill twice asks once; one cent more asks again; back to the first amount too.
    EXPECT_TRUE(asks([](auto& c) { return c.checkSimilarBill(-1, 20, 100.0, kMarch10, 2); }));
    // Bill 30 still matches; the silence comes from the remembered entry alone.
    EXPECT_FALSE(asks([](auto& c) { return c.checkSimilarBill(-1, 20, 100.0, kMarch10, 2); }));
    // The window for 100.01, about 90.01 to 110.01, still takes in the stored 100.00, so the
    // changed amount is enough to bring the question back.
    EXPECT_TRUE(asks([](auto& c) { return c.checkSimilarBill(-1, 20, 100.01, kMarch10, 2); }));
    // Only the latest entry is remembered: 100.01 has replaced 100.00, which therefore counts as
    // new again.
    EXPECT_TRUE(asks([](auto& c) { return c.checkSimilarBill(-1, 20, 100.0, kMarch10, 2); }));

    // An empty invoice number asks nothing and keeps the remembered one.
    EXPECT_TRUE(asks([](auto& c) { return c.checkBillInvoiceNumber(-1, 20, "INV-1"); }));
    EXPECT_FALSE(asks([](auto& c) { return c.checkBillInvoiceNumber(-1, 20, ""); }));
    // Would ask again if the empty number had overwritten INV-1 in the checker's memory.
    EXPECT_FALSE(asks([](auto& c) { return c.checkBillInvoiceNumber(-1, 20, "INV-1"); }));
    // So does a doctor without a last name, and an empty company.
    EXPECT_TRUE(asks([](auto& c) { return c.checkProviderByDoctorName(-1, "Ann", "O'Hara"); }));
    EXPECT_FALSE(asks([](auto& c) { return c.checkProviderByDoctorName(-1, "Ann", ""); }));
    // Silent because Ann O'Hara is still remembered after the incomplete name in between.
    EXPECT_FALSE(asks([](auto& c) { return c.checkProviderByDoctorName(-1, "Ann", "O'Hara"); }));
    EXPECT_TRUE(asks([](auto& c) { return c.checkProviderByCompanyName(-1, kCompany); }));
    EXPECT_FALSE(asks([](auto& c) { return c.checkProviderByCompanyName(-1, ""); }));
    // The same pattern for companies: the empty name left the remembered one in place.
    EXPECT_FALSE(asks([](auto& c) { return c.checkProviderByCompanyName(-1, kCompany); }));

    // The claim-number check asks every time.
    EXPECT_TRUE(asks([](auto& c) { return c.checkEOBClaimNumber(-1, "CL-9"); }));
    // No memory is kept here, so the same claim number is questioned each time it is checked.
    EXPECT_TRUE(asks([](auto& c) { return c.checkEOBClaimNumber(-1, "CL-9"); }));

    // A visit and a payment remember theirs; reset forgets everything.
    EXPECT_TRUE(asks([](auto& c) { return c.checkSimilarVisit(-1, 10, kMarch10, 2); }));
    // The visit has its own remembered entry, as do the payment and the EOB below; checking one
    // kind does not stand in for another.
    EXPECT_FALSE(asks([](auto& c) { return c.checkSimilarVisit(-1, 10, kMarch10, 2); }));
    EXPECT_TRUE(asks([](auto& c) { return c.checkSimilarPayment(-1, 20, 1, 100.0, kMarch10); }));
    EXPECT_FALSE(asks([](auto& c) { return c.checkSimilarPayment(-1, 20, 1, 100.0, kMarch10); }));
    EXPECT_TRUE(asks([](auto& c) { return c.checkSimilarEOB(-1, 20, 100.0, kMarch10, 2); }));
    EXPECT_FALSE(asks([](auto& c) { return c.checkSimilarEOB(-1, 20, 100.0, kMarch10, 2); }));
    // One reset covers all kinds of entry. The visit and the invoice number after it were both
    // remembered above, and both must be asked about again.
    checker().reset();
    EXPECT_TRUE(asks([](auto& c) { return c.checkSimilarVisit(-1, 10, kMarch10, 2); }));
    EXPECT_TRUE(asks([](auto& c) { return c.checkBillInvoiceNumber(-1, 20, "INV-1"); }));
}

// Captures the SQL that two checks send and compares it word for word. Both entries match nothing,
// so each check sends its count and no further statement to fetch details.
TEST_P(DuplicateCheckerTest, CountsWithTheDialectsLiterals)
{
    TDataController* global = TDataController::instance();
    QStringList statements;
    // The handler writes to a local list through a reference, so it must be disconnected before
    // this test returns.
    const auto connection = QObject::connect(global, &TDataController::OnTrace,
                                             [&](const QString& statement, TConnection*) { statements << statement; });
    // An account of -1 appears in the statement as null, while the record's own -1 stays a number,
    // and the apostrophe in A'B is doubled.
    EXPECT_FALSE(asks([](auto& c) { return c.checkBillInvoiceNumber(-1, -1, "A'B"); }));
    // The 7 is the visit's own identifier and ends up in the <> condition. Provider 11 has no
    // visits, which keeps this to a single statement.
    EXPECT_FALSE(asks([](auto& c) { return c.checkSimilarVisit(7, 11, kMarch10, 2); }));
    QObject::disconnect(connection);
    // Two checks, two statements. Fatal, because both positions are read below.
    ASSERT_EQ(statements.size(), 2);
    EXPECT_EQ(statements.at(0),
              QStringLiteral("SELECT COUNT(*) FROM MedicalBill WHERE ( ( Identifier <> -1 ) AND ( "
                             "ProviderAccountID = null ) AND ( InvoiceNumber = 'A''B' ) )"));
    // March 10 less and plus seven days gives March 3 and March 17, with >= and <= so that both
    // days belong to the range. The dates are built with QDate() because their literals depend on
    // the engine.
    EXPECT_EQ(statements.at(1),
              QStringLiteral("SELECT COUNT(*) FROM MedicalVisit WHERE ( ( Identifier <> 7 ) AND ( "
                             "ProviderID = 11 ) AND ( PersonID = 2 ) AND ( DateOfVisit >= ") +
                  global->QDate(day(2024, 3, 3)) + QStringLiteral(" ) AND ( DateOfVisit <= ") +
                  global->QDate(day(2024, 3, 17)) + QStringLiteral(" ) )"));
}

// A credit (a negative amount) entered twice is questioned as an amount above 0 is: the
// similar amounts lie between 0.9 and 1.1 times it whichever its sign.
TEST_P(DuplicateCheckerTest, ANegativeAmountEnteredTwiceIsQuestioned)
{
    // The same day as the records from SetUp, so in the cases below only amount, type and account
    // or patient decide.
    const QString date = TDataController::instance()->QDate(kMarch10);
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO MedicalBill ( Identifier, Description, ServiceDate, "
                                        "ProviderAccountID, PersonID, TotalAmount ) VALUES ( 31, 'Credit', %1, 20, 2, "
                                        "-40.00 )")
                             .arg(date)));
    // Payment type 2 sets the refund apart from payment 50, which has type 1 and belongs to the
    // same account.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Payment ( Identifier, Description, DatePaid, Amount, "
                                        "ProviderAccountID, PaymentTypeID ) VALUES ( 51, 'Refund', %1, -40.00, 20, 2 )")
                             .arg(date)));
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO ExplanationOfBenefits ( Identifier, Description, "
                                        "ProviderAccountID, PersonID, DateOfService, TotalBilled ) VALUES ( 61, "
                                        "'Adjustment', 20, 2, %1, -40.00 )")
                             .arg(date)));
    // For -40.00 the two products are -36 and -44, so the larger factor gives the lower bound; a
    // range taken from 0.9 times up to 1.1 times would be empty. An entry of -42.00 spans -46.20
    // to -37.80 and takes in -40.00. A charge of 40.00 spans 36 to 44, which holds neither -40.00
    // nor the stored 100.00, so it asks nothing.
    const CheckCase cases[] = {
        {"the same credit", [](auto& c) { return c.checkSimilarBill(-1, 20, -40.0, kMarch10, 2); }, true},
        {"a credit a little larger", [](auto& c) { return c.checkSimilarBill(-1, 20, -42.0, kMarch10, 2); }, true},
        {"a charge of the same size", [](auto& c) { return c.checkSimilarBill(-1, 20, 40.0, kMarch10, 2); }, false},
        {"the same refund", [](auto& c) { return c.checkSimilarPayment(-1, 20, 2, -40.0, kMarch10); }, true},
        {"the same EOB adjustment", [](auto& c) { return c.checkSimilarEOB(-1, 20, -40.0, kMarch10, 2); }, true},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first two bill entries would differ anyway, but the reset keeps each case
        // independent of the order of the table.
        checker().reset();
        EXPECT_EQ(asks(c.check), c.asks);
    }
}

// Shows that the decision to ask rests on the count alone. The count reads only the visits, where
// visit 40 still names provider 10, so a failed lookup of the details must not suppress the
// question.
TEST_P(DuplicateCheckerTest, AMatchWithoutItsProviderStillAsks)
{
    // A visit whose provider row is gone: the count finds it, the details are empty.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM HealthcareProvider")));
    // Yes this time, so that the result is told apart from both mrOk, which means no question, and
    // the No used by asks().
    messageBox().answer(mrYes);
    EXPECT_EQ(checker().checkSimilarVisit(-1, 10, kMarch10, 2), mrYes);
    ASSERT_EQ(messageBox().requests().size(), 1);
    // The date is blank as well as the name, although the visit row still has its date: without
    // the provider the lookup of the details yields nothing at all.
    EXPECT_TRUE(
        messageBox().requests().at(0).text.contains(QStringLiteral("Healthcare Provider: \rDate of Service: "
                                                                   "\r\r")));
}

// Parameterized tests run only once they are instantiated; this covers the TEST_P cases of the
// fixture above.
QUILLORY_INSTANTIATE_SCHEMA_ENGINES(DuplicateCheckerTest);

}  // namespace

}  // namespace duplicate_checker_test
