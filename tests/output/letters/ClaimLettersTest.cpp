// The payment letter and the reimbursement claim letter with its dialog, on a fresh
// household database of every engine: the designed wording with hostile texts encoded,
// one letter per policy, the claims filed with the letter all or nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include "data/DataController.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "foundation/Date.h"
#include "foundation/IsXxx.h"
#include "foundation/Toolbox.h"
#include "output/letters/AskClaimLetter.h"
#include "output/letters/LetterComposer.h"
#include "output/letters/LetterPayingMedicalBill.h"
#include "output/letters/LetterReimbursementClaim.h"
#include "output/letters/Letters.h"
#include "output/letters/RecordSelector.h"
#include "platform/Clock.h"
#include "platform/SystemLocale.h"
#include "shell/Preferences.h"
#include "shell/SettingsGateway.h"
#include "support/BrowserPages.h"
#include "support/HouseholdDatabase.h"
#include "support/ScriptedMessageBox.h"
#include "support/ScriptedModalRunner.h"
#include "support/WidgetPictures.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteCheckListBox.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/web/Browser.h"
#include "ui/web/Printer.h"

namespace claim_letters_test {

using namespace quillory::test;

namespace {

// Expected markup goes through the program's own encoder, so the tests fix where encoded text
// stands in a page. That raw markup is gone is checked apart, with plain searches such as the one
// for <script>.
QString enc(const QString& text)
{
    return TToolbox::HTMLEncode(text);
}
// Capitals come first, then the encoding. The other way round an ampersand would already be &amp;
// and would turn into &AMP;, which the first letter test looks for.
QString encUpper(const QString& text)
{
    return TToolbox::HTMLEncode(upperCaseLetters(text));
}

// A file that cannot be opened reads as an empty text. A search that expects something in the page
// then fails, while a search that expects nothing passes, so the absence checks count only beside
// a search that expects a match.
QString readPage(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Each expected text is found after the one before it.
void expectInOrder(const QString& page, const QStringList& lines)
{
    // The search position moves past each match, so a text listed twice must stand in the page
    // twice. A missing text leaves the position where it was, and the remaining texts are still
    // looked for from the last match.
    qsizetype at = 0;
    for (const QString& expected : lines) {
        const qsizetype found = page.indexOf(expected, at);
        EXPECT_GE(found, 0) << "missing or out of order: " << expected.toStdString();
        if (found >= 0)
            at = found + expected.size();
    }
}

// Notes the table change announcements in the order they arrive. With rowsSeen set it also runs a
// query while the announcement is being delivered, so the count shows what had been written at
// that moment and not at the end of the call.
class TableListener : public TController {
public:
    void viewListener(TViewCommand command, int, int&, QObject*, const QString& text) override
    {
        if (command == vcTableChanged) {
            heard.append(text);
            // Without a rowsSeen function the list of counts stays empty. The counts line up with
            // the heard names only if the function is set before the first announcement, as the
            // tests do.
            if (rowsSeen)
                seen.append(rowsSeen(text));
        }
    }
    QStringList heard;
    // The rows of the named table that another connection sees when it is announced.
    std::function<int(const QString&)> rowsSeen;
    QList<int> seen;
};

// Between them these four texts hold the characters that matter in markup and in SQL: angle
// brackets, ampersand, double quote and apostrophe. A place that forgets to encode or quote one of
// them shows up in the page or fails the insert.
const QString kCarrier = QStringLiteral("Acme <Health> & \"Co\"");
const QString kChildFirst = QStringLiteral("Kid <b>");
const QString kChildLast = QStringLiteral("O'Hara & Sons");
const QString kInjury = QStringLiteral("fell & hurt <knee>");

}  // namespace

// A payment reaches its policy through its provider account: account 2 belongs to policy 2 (Acme),
// account 3 to policy 3 (Beta). The patient comes from the visit: visit 2 is the child's accident,
// visit 3 the insured's checkup. So payments 10 and 12 share one Acme letter but have different
// patients, while payment 11 stands alone with Beta.
class ClaimLettersTest : public HouseholdDatabaseTest {
protected:
    void SetUp() override
    {
        HouseholdDatabaseTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so this one has to look for
        // the failure itself before it uses the database.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folder.isValid());
        // The manager is a single shared instance that outlives a test. It is set to null here and
        // again in TearDown, so no test meets the controller of the one before.
        TCustomControllerManager::instance().useDataController(nullptr);
        // The date is part of the expected output: the form is dated MAY 6, 2024, and the child
        // born on January 1, 2004 counts as 20. TearDown lifts the fixed time again.
        TClock::setFixed(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
        // A default locale replaces that of the machine, so amounts such as 1,040.50 and dates
        // such as 04/03/2024 come out the same wherever the tests run.
        TSystemLocale::setOverride(TSystemLocale{});
        set("ReportFolder", folder.path() + QStringLiteral("/"));
        set("PrintAddressee", QStringLiteral("YES"));
        set("FirstName", QStringLiteral("John"));
        set("LastName", QStringLiteral("Doe"));
        set("Address", QStringLiteral("9 Elm <Court>"));
        set("City", QStringLiteral("Springfield"));
        set("State", QStringLiteral("IL"));
        set("PostalCode", QStringLiteral("62701"));
        set("HomePhone", QStringLiteral("555-0101"));
        listener = std::make_unique<TableListener>();

        TDataController* data = TDataController::instance();
        // Date, text and boolean literals are written by the data controller, because their
        // spelling differs between the engines and the same seeds must run on each.
        auto date = [data](int y, int m, int d) { return data->QDate(toDateTimeSerial(QDate(y, m, d))); };
        // Rows come after the ones they refer to: persons, then policies with their insured, then
        // the provider, its accounts and the visits. Policy 3 is left without group and claim
        // addressee, which gives the Beta letter its shorter policy line and its general greeting.
        const QString seeds[] = {
            QStringLiteral("INSERT INTO Person ( Identifier, Description, FirstName, MI, LastName, SSN, Birthdate, "
                           "RelationshipToInsured, Gender ) VALUES ( 2, 'Doe, John', 'John', 'Q', 'Doe', "
                           "'123-45-6789', %1, 1, 1 )")
                .arg(date(1970, 3, 4)),
            QStringLiteral("INSERT INTO Person ( Identifier, Description, FirstName, LastName, SSN, Birthdate, "
                           "RelationshipToInsured, Gender, EmploymentStatus, IsHandicapped ) VALUES ( 3, 'Kid', %1, "
                           "%2, '987-65-4321', %3, 3, 2, 3, %4 )")
                .arg(data->Q(kChildFirst), data->Q(kChildLast), date(2004, 1, 1), data->QBool(false)),
            QStringLiteral("INSERT INTO Policy ( Identifier, Description, Carrier, PrimaryInsuredID, IDNumber, "
                           "GroupNumber, GroupName, ClaimAddressee, ClaimAddress1, ClaimCity, ClaimState, "
                           "ClaimPostalCode, PolicyStartDate ) VALUES ( 2, 'Acme', %1, 2, 'XZ123', 'G-77', "
                           "'Widgets & Co', 'Claims <Dept>', '42 Oak Street', 'Hartford', 'CT', '06101', %2 )")
                .arg(data->Q(kCarrier), date(2024, 1, 1)),
            QStringLiteral("INSERT INTO Policy ( Identifier, Description, Carrier, PrimaryInsuredID, IDNumber, "
                           "ClaimAddress1, ClaimCity, ClaimState, ClaimPostalCode, PolicyStartDate ) VALUES ( 3, "
                           "'Beta', 'Beta Mutual', 2, 'BM-5', '1 Beta Way', 'Boston', 'MA', '02101', %1 )")
                .arg(date(2023, 7, 1)),
            QStringLiteral("INSERT INTO PersonPolicyMatrix ( Identifier, PersonID, PolicyID ) VALUES ( 1, 2, 2 )"),
            QStringLiteral("INSERT INTO PersonPolicyMatrix ( Identifier, PersonID, PolicyID ) VALUES ( 2, 2, 3 )"),
            QStringLiteral("INSERT INTO HealthcareProvider ( Identifier, Description, CompanyName ) VALUES ( 2, "
                           "'Lakeside', 'Lakeside <Clinic>' )"),
            QStringLiteral("INSERT INTO HealthcareProviderAccount ( Identifier, Description, HealthcareProviderID, "
                           "PolicyID ) VALUES ( 2, 'Acme account', 2, 2 )"),
            QStringLiteral("INSERT INTO HealthcareProviderAccount ( Identifier, Description, HealthcareProviderID, "
                           "PolicyID ) VALUES ( 3, 'Beta account', 2, 3 )"),
            QStringLiteral("INSERT INTO MedicalVisit ( Identifier, Description, PersonID, ProviderID, AutoAccident, "
                           "AutoAccidentState, BriefDescription ) VALUES ( 2, 'Visit 2', 3, 2, %1, 'IL', %2 )")
                .arg(data->QBool(true), data->Q(kInjury)),
            QStringLiteral("INSERT INTO MedicalVisit ( Identifier, Description, PersonID, ProviderID, "
                           "BriefDescription ) VALUES ( 3, 'Visit 3', 2, 2, 'checkup' )"),
        };
        for (const QString& seed : seeds)
            ASSERT_TRUE(db->exec(seed)) << seed.toStdString();
        // The paid dates rise with the numbers, so 12 is the latest. The Acme payments add up to
        // 125.00 + 1,040.50 = 1,165.50, the total the two-policy test expects.
        payment(10, 2, 2, 125.0, date(2024, 4, 1));
        payment(11, 3, 3, 80.0, date(2024, 4, 2));
        payment(12, 2, 3, 1040.5, date(2024, 4, 3));
    }

    void TearDown() override
    {
        // Letter windows are top-level widgets that no test closes, so they are deleted here while
        // the database still exists. The list is returned by value, so deleting a window does not
        // disturb the loop.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* browser = qobject_cast<TfrmBrowser*>(widget))
                delete browser;
        // Objects waiting for deleteLater go only when their event is delivered. It is delivered
        // here, before the listener and the database they may still refer to are taken down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        listener.reset();
        TCustomControllerManager::instance().useDataController(nullptr);
        TClock::setFixed(std::nullopt);
        TSystemLocale::setOverride(std::nullopt);
        HouseholdDatabaseTest::TearDown();
    }

    // ASSERT needs a function that returns nothing, and on failure it leaves only this helper: the
    // test is marked as failed but carries on.
    static void set(const char* key, const QString& value)
    {
        ASSERT_TRUE(TSettingsGateway().setPermanentValue(QString::fromLatin1(key), value));
    }

    // The date arrives as finished SQL text and is put in without quotes, so a caller can pass the
    // word NULL for a payment without a date.
    void payment(int id, int account, int visit, double amount, const QString& datePaid)
    {
        // The number fills both places of %1, so payment 10 is described as 'Payment 10 <x>'. The
        // markup in it lets the tests tell raw text from encoded text.
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Payment ( Identifier, Description, ProviderAccountID, "
                                            "PaymentTypeID, MedicalVisitID, Amount, DatePaid ) VALUES ( %1, "
                                            "'Payment %1 <x>', %2, 6, %3, %4, %5 )")
                                 .arg(id)
                                 .arg(account)
                                 .arg(visit)
                                 .arg(TDataController::instance()->QDbl(amount), datePaid)));
    }

    // Only pages are listed, sorted by name, so the PDF that a test writes into the same folder is
    // not taken for a letter.
    QStringList letterFiles() const
    {
        return QDir(folder.path()).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    }
    int count(const QString& select) { return db->value(select).toInt(); }
    int claims() { return count(QStringLiteral("SELECT COUNT(*) FROM Claim")); }
    // A comparison with NULL does not hold, so a payment whose ClaimID is NULL is left out, and so
    // is one with 0.
    int claimed() { return count(QStringLiteral("SELECT COUNT(*) FROM Payment WHERE ClaimID > 0")); }
    int letters() { return count(QStringLiteral("SELECT COUNT(*) FROM Correspondence")); }
    // Qt promises no order for its top-level widgets. With more than one letter open, only the
    // number of windows can be relied on.
    QList<TfrmBrowser*> browsers() const
    {
        QList<TfrmBrowser*> shown;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* browser = qobject_cast<TfrmBrowser*>(widget))
                shown.append(browser);
        return shown;
    }

    // The folder and what is in it go away with the fixture. SetUp points the ReportFolder setting
    // at it, which is how the letters land here.
    QTemporaryDir folder;
    std::unique_ptr<TableListener> listener;
};

// Follows one payment through the whole path: the rows filed, the announcements, the saved page,
// the window that shows it, a second writing and the printout. The hostile typeface and telephone
// are set before the letter is written, since the page takes them from the settings.
TEST_P(ClaimLettersTest, OneLetterWithItsFormFilesItsClaimsAndEncodesEveryText)
{
    // Counts the rows of whichever table is announced, at the moment it is announced. The listener
    // calls this during claimPayments, so it needs the database of this fixture.
    listener->rowsSeen = [this](const QString& table) {
        return count(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    };
    set("LetterBodyTypeface.Name", QStringLiteral("Evil\"; } </style><script>x()</script>"));
    set("WorkPhone", QStringLiteral("555-0102 <w>"));
    // The flags ask for the claim forms, for the cover letter, and for filing without printing, in
    // that order. The result is the number of policies dealt with, not of payments, and 0 means
    // nothing was filed.
    ASSERT_EQ(TLetterReimbursementClaim::claimPayments({10}, true, true, false), 1);

    // Filed: one claim, the payment linked to it, the letter's record; announced after.
    ASSERT_EQ(claims(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT PaymentID FROM Claim")), 10);
    EXPECT_EQ(count(QStringLiteral("SELECT ClaimStatus FROM Claim")), 1);
    EXPECT_DOUBLE_EQ(db->value(QStringLiteral("SELECT ExpectedAmount FROM Claim")).toDouble(), 125.0);
    EXPECT_EQ(db->value(QStringLiteral("SELECT Description FROM Claim")).toString(), QStringLiteral("Payment 10 <x>"));
    // The link runs both ways: the claim names payment 10, and the payment carries the number that
    // the new claim received.
    EXPECT_EQ(count(QStringLiteral("SELECT ClaimID FROM Payment WHERE Identifier = 10")),
              count(QStringLiteral("SELECT Identifier FROM Claim")));
    EXPECT_EQ(claimed(), 1);
    EXPECT_EQ(letters(), 1);
    EXPECT_EQ(listener->heard,
              (QStringList{QStringLiteral("Correspondence"), QStringLiteral("Claim"), QStringLiteral("Payment")}));
    // One letter record and one claim, then the three payment rows that SetUp put in.
    EXPECT_EQ(listener->seen, (QList<int>{1, 1, 3})) << "announced after the commit";

    const QStringList files = letterFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith(QStringLiteral("ClaimReimbursementLetter_")));
    const QString page = readPage(folder.filePath(files.first()));
    // The letter's record keeps the whole page, so the stored text and the file must agree to the
    // character.
    EXPECT_EQ(db->value(QStringLiteral("SELECT LetterText FROM Correspondence")).toString(), page);

    // Nothing stored or set escapes its context; upper case comes before the encoding.
    EXPECT_FALSE(page.contains(QStringLiteral("<script>")));
    // The form has bold markup of its own, as in its notice to all parties, so a bare <b> cannot
    // be searched for. The carriage return narrows the search to a bold tag that ends a line.
    EXPECT_FALSE(page.contains(QStringLiteral("<b>\r")));
    EXPECT_FALSE(page.contains(QStringLiteral("<knee>")));
    EXPECT_FALSE(page.contains(QStringLiteral("&AMP;")));
    EXPECT_FALSE(page.contains(QStringLiteral("&LT;")));
    // The typeface set above contains a closing style tag. If it came through as it is, the page
    // would have more than one and the style sheet would end early.
    EXPECT_EQ(page.count(QStringLiteral("</style>")), 1);
    EXPECT_FALSE(page.contains(enc(QStringLiteral(", ,")))) << "an address without its lines leaves no commas";
    // Inside a style element entities are not decoded, so HTML encoding does not help there. The
    // value is escaped as a CSS string: the quote becomes \" and the angle brackets become \3C and
    // \3E, each followed by a blank that ends the escape.
    EXPECT_TRUE(page.contains(QStringLiteral("\ttd.BodyText  { font-family: \"Evil\\\"; } \\3C /style\\3E")))
        << page.toStdString();

    // The order carries the meaning here. Cells such as YES, NO and 125.00 occur several times
    // with the same markup, and only their place after the neighbours tells which question they
    // answer. A cell added or moved in the form has to be added or moved in this list too.
    expectInOrder(
        page,
        {
            QStringLiteral("<tr><td class=\"BodyText\">") + enc(kCarrier) + QStringLiteral("</td></tr>"),
            QStringLiteral("<tr><td class=\"BodyText\">") + enc(QStringLiteral("42 Oak Street")) +
                QStringLiteral("</td></tr>"),
            QStringLiteral("<tr><td class=\"BodyText\">Regarding my policy, Nr. XZ123, Group G-77</td></tr>"),
            QStringLiteral("<tr><td class=\"BodyText\">Dear ") + enc(QStringLiteral("Claims <Dept>")) +
                QStringLiteral(",</td></tr>"),
            QStringLiteral("<tr><td class=\"BodyText\">Enclosed is a photocopy of my medical bill "),
            QStringLiteral("and a completed Health Insurance Claim Form "),
            QStringLiteral("to document my healthcare expenses for the following services that I have prepaid:"),
            QStringLiteral("<tr><th>Date</th><th>Healthcare Provider</th><th>Patient</th><th>Amount</th></tr>"),
            QStringLiteral("<tr><td class=\"BodyText\">") + enc(QStringLiteral("Apr 1, 2024")) +
                QStringLiteral("&nbsp;&nbsp;&nbsp;</td>"),
            QStringLiteral("<td class=\"BodyText\">") + enc(QStringLiteral("Lakeside <Clinic>")) +
                QStringLiteral("&nbsp;&nbsp;&nbsp;</td>"),
            QStringLiteral("<td class=\"BodyText\">") + enc(kChildFirst + QStringLiteral(" ") + kChildLast) +
                QStringLiteral("&nbsp;&nbsp;&nbsp;</td>"),
            QStringLiteral("<td class=\"BodyText\" align=\"right\">125.00</td></tr>"),
            QStringLiteral("<tr><td class=\"BoldText\" align=\"right\">TOTAL&nbsp;&nbsp;&nbsp;</td>"),
            QStringLiteral("<td class=\"BoldText\" align=\"right\">125.00</td></tr>"),
            QStringLiteral("<tr><td class=\"BodyText\">Please process this claim and mail reimbursement to me at my "
                           "address on file.</td></tr>"),
            QStringLiteral("<tr><td class=\"BodyText\">Most sincerely,</td></tr>"),
            QStringLiteral("<h1 class=\"PageEject\">&nbsp;</h1>"),
            QStringLiteral("<tr><td class=\"ClaimTitle\">HEALTH INSURANCE CLAIM FORM</td></tr>"),
            QStringLiteral("<tr><td class=\"ClaimResp\">") + enc(kCarrier) + QStringLiteral("</td></tr>"),
            QStringLiteral("<tr><td class=\"ClaimResp\">") + enc(QStringLiteral("Claims <Dept>")) +
                QStringLiteral("</td></tr>"),
            QStringLiteral("<td class=\"ClaimSubtitle\"><b>NOTICE TO ALL PARTIES COMPLETING THIS FORM:</b>"),
            QStringLiteral("<td colspan=\"2\" class=\"ClaimBold\">POLICY IDENTIFICATION</td>"),
            QStringLiteral("<td class=\"ClaimResp\">G-77</td>"),
            QStringLiteral("<td class=\"ClaimResp\">") +
                encUpper(kChildLast + QStringLiteral(", ") + kChildFirst + QStringLiteral(" ")) +
                QStringLiteral("</td>"),
            QStringLiteral("<td class=\"ClaimResp\">987-65-4321</td>"),
            QStringLiteral("<td class=\"ClaimResp\">") + enc(QStringLiteral("JAN 1, 2004")) + QStringLiteral("</td>"),
            QStringLiteral("<td class=\"ClaimText\">IF \"OTHER\" PLEASE EXPLAIN</td>"),
            QStringLiteral("<td class=\"ClaimResp\">CHILD</td>"),
            QStringLiteral("<td class=\"ClaimResp\">FEMALE</td>"),
            QStringLiteral("<td class=\"ClaimResp\" colspan=\"2\">").left(0) +
                QStringLiteral("<td colspan=\"2\" class=\"ClaimResp\">") +
                encUpper(QStringLiteral("9 Elm <Court>, Springfield, IL  62701")) + QStringLiteral("</td>"),
            // A child of 20 who studies full time.
            QStringLiteral("<td></td>"),
            QStringLiteral("<td class=\"ClaimResp\">YES</td>"),
            QStringLiteral("<td class=\"ClaimResp\">NO</td>"),
            QStringLiteral("<td class=\"ClaimResp\">POLICY HOLDER</td>"),
            QStringLiteral("<td class=\"ClaimResp\">") + enc(QStringLiteral("DOE, JOHN Q")) + QStringLiteral("</td>"),
            QStringLiteral("<td colspan=\"2\" class=\"ClaimResp\">") + encUpper(QStringLiteral("Widgets & Co")) +
                QStringLiteral("</td>"),
            QStringLiteral("<td class=\"ClaimResp\">") + enc(QStringLiteral("555-0102 <w>")) + QStringLiteral("</td>"),
            // An automobile accident in IL.
            QStringLiteral("<td class=\"ClaimResp\">YES</td>"),
            QStringLiteral("<td class=\"ClaimResp\">NO</td>"),
            QStringLiteral("<td class=\"ClaimResp\"></td>"),
            QStringLiteral("<td class=\"ClaimResp\">YES</td>"),
            QStringLiteral("<td class=\"ClaimResp\">IL</td>"),
            QStringLiteral("<td colspan=\"3\" class=\"ClaimResp\">") + encUpper(kInjury) + QStringLiteral("</td>"),
            QStringLiteral("<td colspan=\"2\" class=\"ClaimResp\">N/A</td>"),
            QStringLiteral("including OTHER ") + enc(kCarrier) + QStringLiteral(" policies, OTHER Emplorer"),
            // The other policy of the primary insured.
            QStringLiteral("<td colspan=\"2\" class=\"ClaimResp\">") + enc(QStringLiteral("JOHN Q DOE")) +
                QStringLiteral("</td>"),
            QStringLiteral("<td class=\"ClaimResp\">SELF</td>"),
            QStringLiteral("<td class=\"ClaimResp\">") + enc(QStringLiteral("BETA MUTUAL")) + QStringLiteral("</td>"),
            QStringLiteral("<td class=\"ClaimResp\">BM-5</td>"),
            QStringLiteral("<td class=\"ClaimResp\">") + enc(QStringLiteral("JUL 1, 2023")) + QStringLiteral("</td>"),
            QStringLiteral("to provide ") + enc(kCarrier) + QStringLiteral(" information, including copies"),
            QStringLiteral("<td class=\"ClaimResp\">") + enc(QStringLiteral("MAY 6, 2024")) +
                QStringLiteral("</td></tr>"),
        });

    // Shown in a window of its own; writing it again files no further claims.
    const QList<TfrmBrowser*> shown = browsers();
    // ASSERT and not EXPECT, because the next line takes the first window and there must be one.
    ASSERT_EQ(shown.size(), 1);
    TfrmBrowser* browser = shown.first();
    EXPECT_EQ(browser->getTitle(), QStringLiteral("Letter Composer - Re: Reimbursement for Medical Payments"));
    // Looks at the text the window shows, not at the file, so a page that was written but not
    // loaded is noticed.
    EXPECT_TRUE(quillory::test::shownText(browser).contains(QStringLiteral("HEALTH INSURANCE CLAIM FORM")));
    browser->resize(780, 900);
    saveScreen(browser, QStringLiteral("letter_claim_reimbursement"));
    quillory::test::savePagePicture(browser, QStringLiteral("letter_claim_reimbursement"));
    // The window's controller is the letter itself. The cast gives null for any other kind of
    // controller, and the check stops the test before the pointer is used.
    auto* letter = qobject_cast<TLetterReimbursementClaim*>(browser->controller());
    ASSERT_NE(letter, nullptr);
    set("FirstName", QStringLiteral("Johnny"));
    // Writing the letter again picks up the changed first name, while the counts of claims and
    // records stay at one: filing belongs to claimPayments, not to composing the page.
    ASSERT_TRUE(letter->recompose());
    EXPECT_EQ(claims(), 1);
    EXPECT_EQ(letters(), 1);
    EXPECT_TRUE(readPage(letter->getLetterFile()).contains(enc(QStringLiteral("Johnny Doe"))));

    // Printed to a PDF file with the letter's margins, the letter and its form keep their
    // whole width within the margins, as text.
    ASSERT_TRUE(quillory::test::waitForPage(browser));
    const QString pdf = folder.filePath(QStringLiteral("letter.pdf"));
    TDocumentPrinter printer(pdf);
    // The printer is a local object handed over by address. It must be taken back before this test
    // returns, so no ASSERT may stand between the two setPrinter calls.
    TDocumentPrinter::setPrinter(&printer);
    browser->printPage(false, QMarginsF(0.5, 0.75, 0.5, 0.75));
    TDocumentPrinter::setPrinter(nullptr);
    const PdfText printed = pdfText(pdf);
    // Words can be read from the PDF only if the page was printed as text. A page printed as a
    // picture would give an empty list.
    ASSERT_FALSE(printed.words.isEmpty());
    EXPECT_TRUE(printed.words.join(QLatin1Char(' ')).contains(QStringLiteral("HEALTH INSURANCE CLAIM FORM")));
    // A PDF measures in points, 72 to the inch, so the side margin of 0.5 inch is 36 points. Half
    // a point is allowed for rounding on either side.
    EXPECT_GE(printed.inked.left(), 36.0 - 0.5);
    EXPECT_LE(printed.inked.right(), printed.sheet.width() - 36.0 + 0.5);
    savePdfPictures(pdf, QStringLiteral("letter_claim_reimbursement_print"));
}

// Three payments on two policies: 10 and 12 go into the Acme letter and 11 into the Beta letter.
// The forms are switched off, so neither the form nor the sentence that mentions it may appear.
TEST_P(ClaimLettersTest, PaymentsOfTwoPoliciesGetOneLetterEach)
{
    set("LetterBodyTypeface.Name", QStringLiteral("Georgia"));
    // Two letters, yet three claims below: letters are counted by policy and claims by payment.
    EXPECT_EQ(TLetterReimbursementClaim::claimPayments({10, 11, 12}, false, true, false), 2);
    EXPECT_EQ(claims(), 3);
    EXPECT_EQ(claimed(), 3);
    EXPECT_EQ(letters(), 2);
    // The join holds only where claim and payment point at each other. A payment without a claim
    // gives 0 and one with two matching claims gives 2, so exactly 1 rules out both.
    for (const int payment : {10, 11, 12})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Claim, Payment WHERE Claim.PaymentID = Payment.Identifier "
                                       "AND Payment.ClaimID = Claim.Identifier AND Payment.Identifier = %1")
                            .arg(payment)),
                  1)
            << payment;

    const QStringList files = letterFiles();
    ASSERT_EQ(files.size(), 2);
    QString acme;
    QString beta;
    // The file names do not tell which policy a letter is for, so the page is recognised by the
    // Acme policy number. The page without it is taken as Beta's.
    for (const QString& file : files) {
        const QString page = readPage(folder.filePath(file));
        (page.contains(QStringLiteral("XZ123")) ? acme : beta) = page;
    }
    // The Acme letter: its two payments, no form.
    expectInOrder(acme,
                  {QStringLiteral("Regarding my policy, Nr. XZ123"),
                   QStringLiteral("<tr><td class=\"BodyText\">Enclosed are photocopies of my 2 medical bills "),
                   QStringLiteral("to document my healthcare expenses"),
                   QStringLiteral("<td class=\"BodyText\" align=\"right\">125.00</td></tr>"),
                   QStringLiteral("<td class=\"BodyText\" align=\"right\">1,040.50</td></tr>"),
                   QStringLiteral("<td class=\"BoldText\" align=\"right\">1,165.50</td></tr>")});
    EXPECT_FALSE(acme.contains(QStringLiteral("Claim Form")));
    // 80.00 is the Beta payment. Together with the search for 125.00 in the other letter it shows
    // that no amount strays into the wrong letter.
    EXPECT_FALSE(acme.contains(QStringLiteral("80.00")));
    EXPECT_FALSE(acme.contains(QStringLiteral("HEALTH INSURANCE CLAIM FORM")));
    // The Beta letter: its one payment, to its own carrier.
    expectInOrder(beta,
                  {QStringLiteral("<tr><td class=\"BodyText\">") + enc(QStringLiteral("Beta Mutual")) +
                       QStringLiteral("</td></tr>"),
                   QStringLiteral("Regarding my policy, Nr. BM-5</td></tr>"), QStringLiteral("Dear Claims Processor,"),
                   QStringLiteral("Enclosed is a photocopy of my medical bill "),
                   QStringLiteral("<td class=\"BodyText\" align=\"right\">80.00</td></tr>")});
    EXPECT_FALSE(beta.contains(QStringLiteral("125.00")));
    EXPECT_EQ(browsers().size(), 2);
}

// Each round makes the database refuse writes to one table. In the first the claim itself fails.
// In the second the claim goes in and linking the payment fails, so the claim already written has
// to be undone.
TEST_P(ClaimLettersTest, AFailingClaimStatementLeavesNothingBehind)
{
    for (const char* table : {"Claim", "Payment"}) {
        SCOPED_TRACE(table);
        const QString refused = QString::fromLatin1(table);
        if (refused == QStringLiteral("Payment")) {
            // The refusal of the first round is still in force. Unless it is lifted, the second
            // round would stop at the claim again and never reach the payment.
            ASSERT_TRUE(db->allow(QStringLiteral("Claim")));
        }
        ASSERT_TRUE(db->refuse(refused));
        // The listener and the message box outlive a round, so their records are cleared and the
        // answer is given anew. Otherwise the second round would count what the first one left.
        listener->heard.clear();
        messageBox().reset();
        messageBox().answer(mrCancel);  // the database error
        EXPECT_EQ(TLetterReimbursementClaim::claimPayments({10, 12}, true, true, false), 0);
        EXPECT_GE(messageBox().requests().size(), 1);
        EXPECT_EQ(claims(), 0);
        EXPECT_EQ(claimed(), 0);
        EXPECT_EQ(letters(), 0);
        // Not only the rows are missing after a failure. No page may be left in the folder and no
        // window open for claims that were never filed.
        EXPECT_TRUE(letterFiles().isEmpty());
        EXPECT_TRUE(browsers().isEmpty());
        EXPECT_TRUE(listener->heard.isEmpty());
    }
}

// With nothing printed there is no letter per policy to tie the claims to, so one refused claim
// must undo those of the other policy as well. The second half repeats the same call without the
// refusal.
TEST_P(ClaimLettersTest, FilingClaimsWithoutALetterIsAllOrNothingOverEveryPolicy)
{
    // The claim of the Beta policy's payment, filed after the Acme ones, is refused.
    ASSERT_TRUE(db->refuse(QStringLiteral("Claim"), QStringLiteral("$.PaymentID = 11")));
    messageBox().answer(mrCancel);  // the database error
    EXPECT_EQ(TLetterReimbursementClaim::claimPayments({10, 11, 12}, false, false, true), 0);
    EXPECT_GE(messageBox().requests().size(), 1);
    EXPECT_EQ(claims(), 0);
    EXPECT_EQ(claimed(), 0);
    EXPECT_TRUE(listener->heard.isEmpty());

    ASSERT_TRUE(db->allow(QStringLiteral("Claim")));
    // The Payment table has its three rows from the start, so a plain count would say nothing
    // about the links. Only rows with a ClaimID are counted, and these reach 3 once the claims
    // have been filed.
    listener->rowsSeen = [this](const QString& table) {
        return count(
            QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") +
            (table == QStringLiteral("Claim") ? QStringLiteral("Identifier > 0") : QStringLiteral("ClaimID > 0")));
    };
    // The result is again the number of policies, 2, even though no letter is written.
    EXPECT_EQ(TLetterReimbursementClaim::claimPayments({10, 11, 12}, false, false, true), 2);
    EXPECT_EQ(claims(), 3);
    EXPECT_EQ(claimed(), 3);
    EXPECT_EQ(letters(), 0);
    EXPECT_TRUE(letterFiles().isEmpty());
    // The loop below passes over an empty list without checking anything, so there must have been
    // an announcement first.
    ASSERT_FALSE(listener->heard.isEmpty());
    for (const int seen : std::as_const(listener->seen))
        EXPECT_EQ(seen, 3) << "announced after the commit";
}

// One unfit payment refuses the whole call: payment 10 could be claimed but is not, and the result
// is 0.
TEST_P(ClaimLettersTest, APaymentWithoutAVisitIsRefusedBeforeAnythingIsWritten)
{
    // The fixture's visits are numbered 2 and 3. The 1 given here is what the claim code treats as
    // no visit.
    payment(13, 2, 1, 55.0, TDataController::instance()->QDate(toDateTimeSerial(QDate(2024, 4, 5))));
    messageBox().answer(mrOk);
    EXPECT_EQ(TLetterReimbursementClaim::claimPayments({10, 13}, true, true, false), 0);
    ASSERT_EQ(messageBox().requests().size(), 1);
    // The message names the payment by its description, with the angle brackets as they stand,
    // since this is the text of a message box and not of a page.
    EXPECT_TRUE(messageBox().requests().first().text.contains(QStringLiteral("Payment 13 <x>")));
    EXPECT_EQ(claims(), 0);
    EXPECT_EQ(letters(), 0);
    EXPECT_TRUE(letterFiles().isEmpty());
}

// Drives the dialog as a user would and then checks what was filed. The script runs in place of
// the modal loop while writeClaimLetter is still waiting for the dialog's outcome.
TEST_P(ClaimLettersTest, TheDialogPicksThePaymentsAndTheChoices)
{
    // Payment 11 is claimed already: only "all" shows it.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE Payment SET ClaimID = 99 WHERE Identifier = 11")));
    installLetters();
    ScriptedModalRunner runner([&](QDialog& shown) {
        // The cast to a reference throws if some other dialog is shown, so the script cannot go on
        // with the wrong window.
        auto& dialog = dynamic_cast<TfrmAskClaimLetter&>(shown);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Claim Letter and Form"));
        EXPECT_EQ(dialog.list()->count(), 2);
        EXPECT_EQ(dialog.list()->getIdentifier(0), 12) << "latest first";
        // The line shows the provider's short description, not the company name that goes into the
        // letter, then the date and the amount.
        EXPECT_EQ(dialog.list()->item(0)->text(), QStringLiteral("Lakeside   04/03/2024   1,040.50"));
        EXPECT_EQ(dialog.list()->getCheckedCount(), 2);
        EXPECT_TRUE(dialog.okButton()->isEnabled());
        saveScreen(&dialog, QStringLiteral("claim_letter_dialog"));

        dialog.showAllButton()->click();
        EXPECT_EQ(dialog.list()->count(), 3);
        dialog.showNewButton()->click();
        EXPECT_EQ(dialog.list()->count(), 2);

        QTest::mouseClick(dialog.selectNoneButton(), Qt::LeftButton);
        // With no payment ticked there is nothing to claim, so OK is off. Ticking the payments
        // brings it back.
        EXPECT_FALSE(dialog.okButton()->isEnabled());
        QTest::mouseClick(dialog.selectAllButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.okButton()->isEnabled());

        // Unticking both print boxes ticks "Don't Print Anything"; ticking that unticks them.
        dialog.coverLetterBox()->click();
        dialog.formsBox()->click();
        EXPECT_TRUE(dialog.nothingBox()->isChecked());
        EXPECT_TRUE(dialog.okButton()->isEnabled());
        dialog.formsBox()->click();
        EXPECT_FALSE(dialog.nothingBox()->isChecked());
        // The cover letter box is still unticked from the first click. Ticking this one therefore
        // has only the forms box left to untick.
        dialog.nothingBox()->click();
        EXPECT_FALSE(dialog.formsBox()->isChecked());
        EXPECT_FALSE(dialog.coverLetterBox()->isChecked());

        // Row 0 is payment 12, as checked above, so payment 10 is the only one left for the claim.
        dialog.list()->setChecked(0, false);  // payment 12 stays unclaimed
        // This click settles the outcome: the claim is filed below although the script itself ends
        // with mrCancel.
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        return mrCancel;
    });
    writeClaimLetter();
    // Nothing printed: the claim is filed without a letter.
    EXPECT_EQ(claims(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT PaymentID FROM Claim")), 10);
    EXPECT_EQ(letters(), 0);
    EXPECT_TRUE(letterFiles().isEmpty());
    EXPECT_TRUE(browsers().isEmpty());
    // Correspondence is missing from the list, since no letter means no letter record to announce.
    EXPECT_EQ(listener->heard, (QStringList{QStringLiteral("Claim"), QStringLiteral("Payment")}));

    // Cancelled: nothing more.
    ScriptedModalRunner cancel([](QDialog&) { return mrCancel; });
    writeClaimLetter();
    EXPECT_EQ(claims(), 1);
}

// Payments 10 and 12 share a policy, so they make one document with two forms. On the child's form
// the accident text fills its own cell and the next one reads N/A. On the insured's form it is the
// other way round, because visit 3 is not marked as an accident.
TEST_P(ClaimLettersTest, TheFormsAloneWhenNoCoverLetterIsWantedOnePerPayment)
{
    EXPECT_EQ(TLetterReimbursementClaim::claimPayments({10, 12}, true, false, false), 1);
    const QString page = readPage(folder.filePath(letterFiles().value(0)));
    EXPECT_EQ(page.count(QStringLiteral("HEALTH INSURANCE CLAIM FORM")), 2);
    EXPECT_FALSE(page.contains(QStringLiteral("Enclosed")));
    EXPECT_FALSE(page.contains(QStringLiteral("Most sincerely,")));
    // The closing quote and bracket keep the search to elements that use the class, so a rule for
    // it in the style sheet is not counted. The first form opens the document and needs no page
    // break.
    EXPECT_EQ(page.count(QStringLiteral("PageEject\">")), 1) << "the second form starts a page";
    // Each form with its own patient: the child's accident, then the insured's checkup.
    expectInOrder(
        page,
        {QStringLiteral("<td colspan=\"3\" class=\"ClaimResp\">") + encUpper(kInjury) + QStringLiteral("</td>"),
         QStringLiteral("<td colspan=\"2\" class=\"ClaimResp\">N/A</td>"), QStringLiteral("PageEject\">"),
         QStringLiteral("<td class=\"ClaimResp\">") + enc(QStringLiteral("DOE, JOHN Q")) + QStringLiteral("</td>"),
         QStringLiteral("<td colspan=\"3\" class=\"ClaimResp\">N/A</td>"),
         QStringLiteral("<td colspan=\"2\" class=\"ClaimResp\">CHECKUP</td>")});
    // One claim for each payment, though the call above reported one document.
    EXPECT_EQ(claims(), 2);
}

// A credit lowers the total and a missing amount counts as nothing: 125.00 - 40.00 + 0 = 85.00,
// the last line expected in the letter.
TEST_P(ClaimLettersTest, ACreditIsListedAndClaimedAsItStandsAndNoAmountAsZero)
{
    TDataController* data = TDataController::instance();
    const QString datePaid = data->QDate(toDateTimeSerial(QDate(2024, 4, 4)));
    payment(13, 2, 3, -40.0, datePaid);  // a credit of the provider
    payment(15, 2, 3, 0.0, datePaid);
    // The helper takes a number and cannot write NULL, so the row goes in with 0 and its amount is
    // removed afterwards.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE Payment SET Amount = NULL WHERE Identifier = 15")));

    {
        // The dialog is built directly and never shown. loadPayments fills the list, which is
        // enough to read its lines.
        TfrmAskClaimLetter dialog;
        dialog.loadPayments();
        QStringList texts;
        for (int i = 0; i < dialog.list()->count(); ++i)
            texts.append(dialog.list()->item(i)->text());
        EXPECT_TRUE(texts.contains(QStringLiteral("Lakeside   04/04/2024   (40.00)")))
            << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Lakeside   04/04/2024   - 0 -"))) << texts.join(u'|').toStdString();
    }

    ASSERT_EQ(TLetterReimbursementClaim::claimPayments({10, 13, 15}, false, true, false), 1);
    const QString page = readPage(folder.filePath(letterFiles().value(0)));
    expectInOrder(page,
                  {QStringLiteral("<td class=\"BodyText\" align=\"right\">125.00</td></tr>"),
                   QStringLiteral("<td class=\"BodyText\" align=\"right\">(40.00)</td></tr>"),
                   QStringLiteral("<td class=\"BodyText\" align=\"right\">") + enc(QStringLiteral("- 0 -")) +
                       QStringLiteral("</td></tr>"),
                   QStringLiteral("<td class=\"BoldText\" align=\"right\">85.00</td></tr>")});
    const QString expected = QStringLiteral("SELECT ExpectedAmount FROM Claim WHERE PaymentID = %1");
    EXPECT_DOUBLE_EQ(db->value(expected.arg(13)).toDouble(), -40.0);
    EXPECT_DOUBLE_EQ(db->value(expected.arg(15)).toDouble(), 0.0);
    // A NULL converts to 0.0 as well, so the comparison above cannot tell the two apart. This line
    // makes sure that a real zero was stored.
    EXPECT_FALSE(db->value(expected.arg(15)).isNull());
    EXPECT_EQ(claimed(), 3);
}

// Database engines differ in whether NULL sorts first or last, so the place of an undated payment
// has to be fixed by the program. The dialog runs from latest to earliest with the undated one at
// the end. The letter runs the opposite way and starts with it.
TEST_P(ClaimLettersTest, APaymentWithoutADateStandsInTheSamePlaceOnEveryEngine)
{
    payment(13, 2, 3, 7.0, QStringLiteral("NULL"));
    {
        TfrmAskClaimLetter dialog;
        dialog.loadPayments();
        // The three payments of the fixture and the undated one. The last index used below, 3,
        // depends on this count.
        ASSERT_EQ(dialog.list()->count(), 4);
        EXPECT_EQ(dialog.list()->getIdentifier(0), 12) << "latest first";
        EXPECT_EQ(dialog.list()->getIdentifier(3), 13) << "the undated last";
    }
    // Paid dates decide the order in the letter, not the order of the numbers passed in: 13 comes
    // first with 7.00, then 10 with 125.00, then 12 with 1,040.50.
    ASSERT_EQ(TLetterReimbursementClaim::claimPayments({10, 12, 13}, false, true, false), 1);
    expectInOrder(readPage(folder.filePath(letterFiles().value(0))),
                  {QStringLiteral("<td class=\"BodyText\" align=\"right\">7.00</td></tr>"),
                   QStringLiteral("<td class=\"BodyText\" align=\"right\">125.00</td></tr>"),
                   QStringLiteral("<td class=\"BodyText\" align=\"right\">1,040.50</td></tr>")});
}

// --- The payment letter ---

TEST_P(ClaimLettersTest, PaymentLetterNamesTheBillAndTheAmountEncoded)
{
    // The doubled apostrophe is SQL for a single one. The salutation number 999 is expected to
    // come out as "Dr." in the greeting.
    ASSERT_TRUE(
        db->exec(QStringLiteral("UPDATE HealthcareProvider SET Address1 = '42 Oak Street', City = 'Chicago', "
                                "State = 'IL', PostalCode = '60601-1234', DoctorLastName = 'O''Brien <md>', "
                                "DoctorSalutation = 999 WHERE Identifier = 2")));
    TDataController* data = TDataController::instance();
    // The total of 300 and the patient's share of 125 differ on purpose of the check: the letter
    // must name the share. The statement date and the service date differ too, and each has its
    // own place in the text.
    ASSERT_TRUE(db->exec(
        QStringLiteral("INSERT INTO MedicalBill ( Identifier, Description, ProviderAccountID, "
                       "InvoiceNumber, StatementDate, ServiceDate, TotalAmount, PatientAmount, Status ) "
                       "VALUES ( 5, 'Bill', 2, 'INV <7>', %1, %2, 300, 125, 1 )")
            .arg(data->QDate(toDateTimeSerial(QDate(2024, 4, 2))), data->QDate(toDateTimeSerial(QDate(2024, 3, 28))))));
    set("LetterBodyTypeface.Name", QStringLiteral("Times\" onmouseover=\"x()"));
    set("PrintAddresseeBarcode", QStringLiteral("YES"));

    installLetters();
    ScriptedModalRunner runner([&](QDialog& dialog) {
        auto& selector = dynamic_cast<TfrmRecordSelector&>(dialog);
        selector.list()->setCurrentItemData(5);
        // The row was chosen by code, so the state of the OK button is brought up to date here. A
        // disabled button would not take the click that follows.
        selector.updateOKButton();
        QTest::mouseClick(selector.okButton(), Qt::LeftButton);
        return mrCancel;
    });
    payBill();
    const QStringList files = letterFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith(QStringLiteral("MedicalBillLetter_")));
    const QString page = readPage(folder.filePath(files.first()));
    // In this letter the typeface also stands in a font attribute. There its double quote has to
    // be encoded, or the value would end early and the rest would be read as a further attribute.
    const QString font = QStringLiteral("<font face=\"") + enc(QStringLiteral("Times\" onmouseover=\"x()")) +
        QStringLiteral("\" size=\"2\" color=\"Black\">");
    EXPECT_FALSE(page.contains(QStringLiteral("onmouseover=\"")));
    EXPECT_FALSE(page.contains(QStringLiteral("<md>")));
    // The barcode digits are 60601, 1234, the 42 of the house number and a check digit that brings
    // the digit sum to a multiple of ten. 60601 gives 13, 1234 gives 10 and 42 gives 6, together
    // 29, so the check digit is 1 and the line reads 606011234421.
    expectInOrder(
        page,
        {
            QStringLiteral("<tr><td class=\"Postnet\">6060112344210</td></tr>").left(0) +
                QStringLiteral("<tr><td class=\"BodyText\">") + enc(QStringLiteral("Lakeside <Clinic>")) +
                QStringLiteral("</td></tr>"),
            QStringLiteral("<tr><td class=\"Postnet\">606011234421</td></tr>"),
            QStringLiteral("<tr><td colspan=\"2\" align=\"center\">") + font +
                QStringLiteral("<b>Concerning your Invoice</b></font></td></tr>"),
            QStringLiteral("<tr><td align=\"right\">") + font + QStringLiteral("Invoice Nr.&nbsp;</font></td><td>") +
                font + QStringLiteral("<b>") + enc(QStringLiteral("INV <7>")) + QStringLiteral("</b></font></td></tr>"),
            QStringLiteral("<tr><td align=\"right\">") + font + QStringLiteral("Service Date&nbsp;</font></td><td>") +
                font + QStringLiteral("<b>") + enc(QStringLiteral("March 28, 2024")) +
                QStringLiteral("</b></font></td></tr>"),
            QStringLiteral("<tr><td>") + font + QStringLiteral("Dear ") + enc(QStringLiteral("Dr. O'Brien <md>")) +
                QStringLiteral(",</font></td></tr>"),
            QStringLiteral("<tr><td>") + font + QStringLiteral("Regarding the above referenced bill dated ") +
                enc(QStringLiteral("April 2, 2024")) + QStringLiteral(", "),
            QStringLiteral("enclosed is my payment for the amount you have indicated as the Patient's "
                           "Responsibility, $") +
                enc(TToolbox::formatCurrency(125)) + QStringLiteral("."),
            QStringLiteral("</font></td></tr>"),
            QStringLiteral("<tr><td class=\"BodyText\">Most sincerely,</td></tr>"),
        });
    // The sentence above was expected with whatever formatCurrency returns. This line fixes that
    // value itself, with its blank on either side.
    EXPECT_EQ(TToolbox::formatCurrency(125), QStringLiteral(" 125.00 "));
    // Only the composer's columns are set on the record.
    EXPECT_EQ(letters(), 1);
    EXPECT_TRUE(db->value(QStringLiteral("SELECT MedicalBillID FROM Correspondence")).isNull());
    EXPECT_TRUE(db->value(QStringLiteral("SELECT LetterType FROM Correspondence")).isNull());
    ASSERT_EQ(browsers().size(), 1);
    browsers().first()->resize(760, 700);
    saveScreen(browsers().first(), QStringLiteral("letter_paying_a_bill"));

    // The letter window's Preferences button: the letter page, no way to the wizard; what
    // is stored there shows in the letter written again.
    {
        // This runner takes the dialog that the button opens, and its script runs while the mouse
        // click below is still being handled.
        ScriptedModalRunner preferences([&](QDialog& dialog) {
            auto& window = dynamic_cast<TfrmPreferences&>(dialog);
            EXPECT_EQ(window.PageControl1->currentIndex(), int(TfrmPreferences::pgLetter));
            EXPECT_FALSE(window.wizardButton()->isEnabled());
            window.chkIncludeLetterhead->setChecked(true);
            return int(mrOk);
        });
        TLiteSpeedButton* button = browsers().first()->button(QStringLiteral("cmdPreferences"));
        ASSERT_TRUE(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        // The checks inside the script run only if the dialog opened. One run proves that they
        // did.
        EXPECT_EQ(preferences.runs(), 1);
    }
    // The ticked box is stored as the text YES, the same form in which the fixture writes its
    // yes-or-no settings.
    EXPECT_EQ(db->value(QStringLiteral("SELECT Description FROM PermanentValues WHERE Identifier = "
                                       "'IncludeLetterhead'"))
                  .toString(),
              QStringLiteral("YES"));
    // The file name is the one noted before the change, so the letter was written again into the
    // same file and not into a second one.
    EXPECT_TRUE(readPage(folder.filePath(files.first())).contains(QStringLiteral("class=\"Heading\"")));

    // A bill that does not exist: the designed error, nothing written.
    TLetterPayingMedicalBill missing;
    // The text to be checked stands in the exception's trace, which EXPECT_THROW could not look
    // into. The ADD_FAILURE reports the case where no exception comes at all.
    try {
        missing.setMedicalBillID(0);
        ADD_FAILURE() << "no error";
    } catch (const TVantrellException& e) {
        EXPECT_TRUE(e.trace()
                        .join(QLatin1Char('\n'))
                        .contains(QStringLiteral(
                            "TLetterPayingMedicalBill::setMedicalBillID - cannot restore Medical Bill record!")));
    }
    // Still the one record of the first letter: the failed look-up added none.
    EXPECT_EQ(letters(), 1);
}

// The tests above are only patterns with a parameter. This line gives them the engines to run on,
// and without it none of them would be run.
QUILLORY_INSTANTIATE_OUTPUT_ENGINES(ClaimLettersTest);

}  // namespace claim_letters_test
