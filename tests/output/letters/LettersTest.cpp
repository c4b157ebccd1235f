// The letter composer, the bill letter with its line picker and the record selector, on
// a fresh household database of every engine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "data/DataController.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "foundation/Toolbox.h"
#include "output/letters/LetterComposer.h"
#include "output/letters/LetterMedicalBill.h"
#include "output/letters/Letters.h"
#include "output/letters/RecordSelector.h"
#include "platform/Clock.h"
#include "platform/SystemLocale.h"
#include "schemas/household/CorrespondenceSchema.h"
#include "schemas/household/PolicySchema.h"
#include "schemas/providers/HealthcareProviderAccountSchema.h"
#include "schemas/providers/HealthcareProviderSchema.h"
#include "schemas/providers/MedicalBillDetailsSchema.h"
#include "schemas/providers/MedicalBillSchema.h"
#include "shell/SettingsGateway.h"
#include "support/BrowserPages.h"
#include "support/GridListRows.h"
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

namespace letters_test {

using namespace quillory::test;

// --- The bar code digits ---

TEST(LetterBarcode, DigitsAndCheckDigit)
{
    // The expected digits are the postal code's own digits, then up to two from the address, then
    // one check digit. A ZIP+4 row with two address digits therefore comes to 9 + 2 + 1 = 12
    // characters.
    struct Case {
        const char* postalCode;
        const char* address1;
        const char* digits;  // check digit included
    };
    // Traced for the first row: the hyphen is dropped, "1234 Main" gives 12, and the digits of
    // 60601123412 sum to 26, so the check digit is 4. In the second row the postal code has only
    // five digits, so the address adds nothing: 6+0+6+0+1 = 13, check 7.
    const Case cases[] = {
        {"60601-1234", "1234 Main", "606011234124"},  // ZIP+4, two delivery-point digits, check 4
        {"60601", "1234 Main", "606017"},  // five digits as stored, check 7
        {"K1A 0B1", "24 Sussex", "0"},  // neither 5 nor 9 digits: the check digit alone
        {"", "", "0"},
        {"606011234", "7 Elm Road", "60601123470"},  // one delivery-point digit
        {"60601-1234", "Main Street", "6060112347"},  // none
        {"12345", "", "123455"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            TLetterComposerController::barcodeDigits(QString::fromUtf8(c.postalCode), QString::fromUtf8(c.address1)),
            QString::fromUtf8(c.digits))
            << c.postalCode << " / " << c.address1;

    // Digits are taken from the start of the address and cut at two: "123" gives "12". Letters
    // directly behind a digit do not matter, so "5th" gives "5", and an address that starts with a
    // letter gives nothing.
    const std::pair<const char*, const char*> extracted[] = {
        {"123 Main Street", "12"}, {"7 Elm Road", "7"}, {"Main Street", ""}, {"5th Avenue", "5"}, {"", ""}};
    for (const auto& [address, digits] : extracted)
        EXPECT_EQ(TLetterComposerController::extractDigits(QString::fromUtf8(address)), QString::fromUtf8(digits))
            << address;

    // The check digit lifts the digit sum to the next multiple of ten: 12345 sums to 15 and needs
    // 5. A sum that is already a multiple needs 0, not 10, as "19" and the empty text show.
    // Hyphens are skipped.
    const std::pair<const char*, const char*> checks[] = {{"12345", "5"},     {"606011234", "7"}, {"", "0"},
                                                          {"6-0-6-0-1", "7"}, {"55555", "5"},     {"19", "0"}};
    for (const auto& [digits, check] : checks)
        EXPECT_EQ(TLetterComposerController::postnetCheckDigit(QString::fromUtf8(digits)), QString::fromUtf8(check))
            << digits;
}

// --- The letters on a household ---

namespace {

// Expected fragments go through the toolbox's own encoder, so the tests pin down where a value is
// encoded, not how each character is spelled.
QString letterHtml(const QString& text)
{
    return TToolbox::HTMLEncode(text);
}

// A file that cannot be opened gives a null string, so a contains() check on a missing letter
// fails instead of crashing.
QString readLetterFile(const QString& path)
{
    QFile file(path);
    // Opened without the text flag, so line ends arrive as written; the preferences test compares
    // "\r\n" literally.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Collects what the program announces while a test runs. Constructing it is all the tests do to
// have it hear the broadcasts.
class LetterBroadcastListener : public TController {
public:
    void viewListener(TViewCommand command, int, int&, QObject*, const QString& text) override
    {
        // Other commands are ignored, so the list holds one entry for each announced table change
        // and its length counts the announcements.
        if (command == vcTableChanged)
            heard.append(text);
    }
    QStringList heard;
};

}  // namespace

// Fixture for all letter and selector tests, run once for each database engine. A letter is
// created with new and ends with its browser window, so tests that show one leave it to TearDown
// or delete the window; tests whose letter opens no window delete the letter themselves.
class LettersTest : public HouseholdDatabaseTest {
protected:
    void SetUp() override
    {
        // The base class comes first because it provides the database that the settings and
        // records below are written to.
        HouseholdDatabaseTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the set-up would go on with no usable database.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folder.isValid());
        // Set to null here and again in TearDown, so that a data controller handed to the manager
        // for one test does not carry over to the next.
        TCustomControllerManager::instance().useDataController(nullptr);
        // The letters print the current day, so the clock is held at this moment and "May 6, 2024"
        // can be expected word for word.
        TClock::setFixed(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
        // A default-constructed locale replaces the machine's own, so dates and amounts read the
        // same wherever the tests run.
        TSystemLocale::setOverride(TSystemLocale{});
        set("ReportFolder", folder.path());
        set("PrintAddressee", QStringLiteral("YES"));
        // Created last, so nothing that happens during set-up ends up in its list.
        listener = std::make_unique<LetterBroadcastListener>();
    }

    // Takes things down in reverse dependency: windows and their letters first, while the
    // listener, the fixed clock and the database still exist, and the base class with the database
    // last.
    void TearDown() override
    {
        // Closes the browser windows a test left open, also after an assertion ended it early. The
        // loop runs over a list returned by value, so a window that goes does not change what is
        // iterated.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* browser = qobject_cast<TfrmBrowser*>(widget))
                delete browser;
        // Deferred deletions normally wait for an event loop, which is not running here. Sending
        // them explicitly, with a null receiver for all objects, ends the letters whose windows
        // were just deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        listener.reset();
        TCustomControllerManager::instance().useDataController(nullptr);
        TClock::setFixed(std::nullopt);
        TSystemLocale::setOverride(std::nullopt);
        HouseholdDatabaseTest::TearDown();
    }

    // Stores a setting permanently, where the letters read it when they compose. The assertion
    // returns only from this function: a failed write marks the test as failed but the test body
    // goes on.
    static void set(const char* key, const QString& value)
    {
        ASSERT_TRUE(TSettingsGateway().setPermanentValue(QString::fromLatin1(key), value));
    }

    // A provider, its policy and account, and a bill of the status; the bill's Identifier.
    int household(int status, const QString& companyName = QStringLiteral("Lakeside Clinic"),
                  const QString& doctorLastName = QStringLiteral("Hart"), int doctorSalutation = 5)
    {
        // The order follows the keys: the account needs the identifiers of the provider and the
        // policy, and the bill needs those of the account and the policy. Each identifier is read
        // after its record is stored.
        TPolicySchema policy;
        policy.reset();
        policy.setCarrier(QStringLiteral("Acme Health"));
        policy.setTypeID(1);
        policy.setPolicyStartDate(toDateTimeSerial(QDate(2024, 1, 1)));
        policy.setGroupNumber(QStringLiteral("G-77"));
        policy.setIDNumber(QStringLiteral("XZ123"));
        policy.setTelephone(QStringLiteral("800-555-0100"));
        policy.setAddress1(QStringLiteral("1 Insurance Plaza"));
        policy.setCity(QStringLiteral("Hartford"));
        policy.setState(QStringLiteral("CT"));
        policy.setPostalCode(QStringLiteral("06101"));
        policy.setDescription(QStringLiteral("Acme Health"));
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(policy.store());

        THealthcareProviderSchema provider;
        provider.reset();
        provider.setCompanyName(companyName);
        // The description is cut to 72 characters here and to 40 for the bill below, before " -
        // INV-1" is added. The longest company name the tests use has 34 characters, so it passes
        // both cuts whole.
        provider.setDescription(companyName.left(72));
        provider.setAddress1(QStringLiteral("1234 Main"));
        provider.setCity(QStringLiteral("Chicago"));
        provider.setState(QStringLiteral("IL"));
        // Together with "1234 Main" this gives the bar code 606011234124 that the wording test
        // looks for.
        provider.setPostalCode(QStringLiteral("60601-1234"));
        provider.setDoctorLastName(doctorLastName);
        provider.setDoctorSalutation(doctorSalutation);
        EXPECT_TRUE(provider.store());

        THealthcareProviderAccountSchema account;
        account.reset();
        account.setHealthcareProviderID(provider.getIdentifier());
        account.setPolicyID(policy.getIdentifier());
        account.setAccountNumber(QStringLiteral("AC-9"));
        account.setDescription(QStringLiteral("Account"));
        EXPECT_TRUE(account.store());

        TMedicalBillSchema bill;
        bill.reset();
        bill.setProviderAccountID(account.getIdentifier());
        bill.setPolicyID(policy.getIdentifier());
        // The status decides which letter is written: 2 gives the wrong coverage wording, and 6
        // first opens the picker for unrecognized charges.
        bill.setStatus(status);
        bill.setInvoiceNumber(QStringLiteral("INV-1"));
        // The statement and service dates differ on purpose of the checks: the letter must show
        // April 2 and the record selector March 28, so a mix-up of the two fields is noticed.
        bill.setStatementDate(toDateTimeSerial(QDate(2024, 4, 2)));
        bill.setServiceDate(toDateTimeSerial(QDate(2024, 3, 28)));
        bill.setTotalAmount(250.5);
        bill.setDescription(companyName.left(40) + QStringLiteral(" - INV-1"));
        EXPECT_TRUE(bill.store());
        return bill.getIdentifier();
    }

    // Adds one charge to a bill and returns its identifier, which the picker test compares with
    // the charges chosen.
    int line(int bill, const QString& service, double cost)
    {
        TMedicalBillDetailsSchema details;
        details.reset();
        details.setMedicalBillID(bill);
        details.setServiceDescription(service);
        details.setCost(cost);
        details.setBenefitClassID(1);
        EXPECT_TRUE(details.store());
        return details.getIdentifier();
    }

    // Bare file names sorted by name, so a result can be compared with a list directly; use
    // folder.filePath() to open one.
    QStringList letterFiles() const
    {
        return QDir(folder.path()).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    }
    int correspondenceRows() { return db->value(QStringLiteral("SELECT COUNT(*) FROM Correspondence")).toInt(); }
    // An identifier without a row gives an empty text.
    QString storedText(int id)
    {
        return db->value(QStringLiteral("SELECT LetterText FROM Correspondence WHERE Identifier = %1").arg(id))
            .toString();
    }

    // Google Test builds a new fixture for each test, so each test starts with an empty report
    // folder, and the folder is removed with the fixture.
    QTemporaryDir folder;
    // Held by pointer so that SetUp can create it late and TearDown can destroy it before the
    // manager and the database go.
    std::unique_ptr<LetterBroadcastListener> listener;
};

// Follows one letter through its whole life: values with markup in them are composed into the
// page, then the letter is filed, announced, shown, printed and closed.
TEST_P(LettersTest, HostileProviderTextsAreEncodedInTheDesignedWording)
{
    // The company name carries a script element, quotes and an ampersand; the doctor's name and
    // the typeface below try to close the style block.
    const QString company = QStringLiteral("<script>alert(\"x\")</script> & Sons");
    const QString doctor = QStringLiteral("O'Brien </style>");
    // For the unlisted salutation 999 the greeting falls back to "Dr. ", as the "Dear" line below
    // expects.
    const int bill = household(2, company, doctor, 999);  // a salutation that is not listed
    set("PrintAddressee", QStringLiteral("YES"));
    set("PrintAddresseeBarcode", QStringLiteral("YES"));
    set("BarcodeDelimiter", QStringLiteral("*"));
    set("IncludeLetterhead", QStringLiteral("YES"));
    set("IncludeHomePhone", QStringLiteral("YES"));
    set("IncludeWorkPhone", QStringLiteral("YES"));
    set("HomePhone", QStringLiteral("555-0101"));
    set("WorkPhone", QStringLiteral("555-0102"));
    set("FirstName", QStringLiteral("Ann \"<i>\""));
    set("LastName", QStringLiteral("Lee & Co"));
    set("AddresseeLeading", QStringLiteral("24"));
    set("LetterBodyTypeface.Name", QStringLiteral("Evil\"; } </style><script>x()</script>"));
    set("LetterHeadTypeface.Name", QStringLiteral("Georgia"));

    auto* letter = new TLetterMedicalBill();
    // A QPointer turns null when its object is destroyed, which lets the end of the test see that
    // the letter is gone without touching it.
    QPointer<TLetterMedicalBill> alive(letter);
    // This one call composes the page, writes the file, files the record and opens the window, so
    // everything below checks its results.
    ASSERT_TRUE(letter->setMedicalBillID(bill));

    const QStringList files = letterFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith(QStringLiteral("MedicalBillLetter_"))) << files.first().toStdString();
    const QString path = folder.filePath(files.first());
    // The mask leaves only the group and other bits, and all must be off: the letter holds account
    // and insurance data and belongs to its owner alone.
    EXPECT_EQ(
        QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
        QFile::Permissions());
    const QString page = readLetterFile(path);

    // Nothing stored or set by the user escapes its context.
    EXPECT_FALSE(page.contains(QStringLiteral("<script>"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("<i>")));
    // The one match is the page's own closing tag. An unencoded doctor's name or typeface would
    // raise the count.
    EXPECT_EQ(page.count(QStringLiteral("</style>")), 1);
    EXPECT_TRUE(page.contains(QStringLiteral("<tr><td class=\"BodyText\">") + letterHtml(company) +
                              QStringLiteral("</td></tr>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<tr><td class=\"Heading\">") +
                              letterHtml(QStringLiteral("Ann \"<i>\" Lee & Co")) + QStringLiteral("</td></tr>")));
    // In the style sheet the typeface sits inside a quoted CSS string, where HTML encoding would
    // not help. The quote is written as \" and the angle brackets as \3C and \3E; the space behind
    // each code ends the escape and is not part of the name.
    EXPECT_TRUE(
        page.contains(QStringLiteral("\ttd.BodyText { font-family: \"Evil\\\"; } \\3C /style\\3E \\3C "
                                     "script\\3E x()\\3C /script\\3E \", sans-serif; line-height: 120%;")))
        << page.toStdString();
    EXPECT_TRUE(
        page.contains(QStringLiteral("\ttd.Heading  { font-family: \"Georgia\", serif; line-height: 120%; font-size: "
                                     "12pt; background-color: white; color: black; text-align: center; "
                                     "vertical-align: middle; }")));
    // The AddresseeLeading setting of 24 becomes the point size of a paragraph holding just a
    // space, which sets the distance above the addressee.
    EXPECT_TRUE(
        page.contains(QStringLiteral("  P.LEADING { font-family: \"Times New Roman\", serif; font-size: 24pt; }")));

    // The designed wording.
    const QStringList lines = {
        QStringLiteral("<table align=\"left\" cellspacing=\"0\" cellpadding=\"0\">"),
        QStringLiteral("<tr><td class=\"Heading\">") + letterHtml(QStringLiteral("Home Phone: 555-0101")) +
            QStringLiteral("</td></tr>"),
        QStringLiteral("<tr><td class=\"Heading\">") + letterHtml(QStringLiteral("Work Phone: 555-0102")) +
            QStringLiteral("</td></tr>"),
        QStringLiteral("<tr><td><p class=\"LEADING\">&nbsp;</p></td></tr>"),
        QStringLiteral("<tr><td class=\"BodyText\">") + letterHtml(QStringLiteral("Chicago, IL  60601-1234")) +
            QStringLiteral("</td></tr>"),
        QStringLiteral("<tr><td class=\"Postnet\">*606011234124*</td></tr>"),
        QStringLiteral("<tr><td class=\"BodyText\">") + letterHtml(QStringLiteral("May 6, 2024")) +
            QStringLiteral("</td></tr>"),
        QStringLiteral("<tr><td class=\"BoldText\" colspan=\"2\" align=\"center\">Concerning your Invoice</td></tr>"),
        QStringLiteral("<tr><td class=\"BodyText\" align=\"right\">Account Nr.&nbsp;</td><td "
                       "class=\"BoldText\">AC-9</td></tr>"),
        QStringLiteral("<tr><td class=\"BodyText\" align=\"right\">Invoice Date&nbsp;</td><td class=\"BoldText\">") +
            letterHtml(QStringLiteral("April 2, 2024")) + QStringLiteral("</td></tr>"),
        QStringLiteral("<tr><td class=\"BodyText\">Dear ") + letterHtml(QStringLiteral("Dr. ") + doctor) +
            QStringLiteral(",</td></tr>"),
        QStringLiteral("<tr><td class=\"BodyText\">Regarding the above referenced bill dated ") +
            letterHtml(QStringLiteral("April 2, 2024")) + QStringLiteral(", "),
        QStringLiteral(
            "I am unable to pay the amount you have indicated as the Patient's Responsibility at this time."),
        QStringLiteral("<tr><td class=\"BodyText\">The reason I cannot pay is because you have incorrect or missing "
                       "health insurance coverage information on file for me. Following is my correct "
                       "information:</td></tr>"),
        QStringLiteral("<tr><td class=\"BodyText\" align=\"right\">Carrier Name&nbsp;</td><td "
                       "class=\"BoldText\">") +
            letterHtml(QStringLiteral("Acme Health")) + QStringLiteral("</td></tr>"),
        QStringLiteral("<tr><td></td><td class=\"BoldText\">") + letterHtml(QStringLiteral("Hartford, CT  06101")) +
            QStringLiteral("</td></tr>"),
        QStringLiteral("<tr><td class=\"BodyText\">Please correct this information in your files, resubmit this claim "
                       "to my carrier, then bill me for the appropriate amount.</td></tr>"),
        QStringLiteral("<tr><td class=\"BodyText\">Most sincerely,</td></tr>"),
    };
    // Each search starts where the previous line was found, so the loop checks order as well as
    // presence. A missing line leaves the position alone, and the lines after it are still
    // checked.
    qsizetype at = 0;
    for (const QString& expected : lines) {
        const qsizetype found = page.indexOf(expected, at);
        EXPECT_GE(found, 0) << "missing or out of order: " << expected.toStdString();
        if (found >= 0)
            at = found;
    }
    // Without a copy to the carrier there is no cc line and no second page. The end of the tag is
    // part of the next pattern, so a mere style rule named PageEject would not match.
    EXPECT_FALSE(page.contains(QStringLiteral("cc: ")));
    EXPECT_FALSE(page.contains(QStringLiteral("PageEject\">")));

    // Filed once, announced, shown.
    ASSERT_EQ(correspondenceRows(), 1);
    const int id = letter->correspondence().getIdentifier();
    // The record keeps the complete page, identical to the file, not just the body of the letter.
    EXPECT_EQ(storedText(id), page);
    EXPECT_EQ(db->value(QStringLiteral("SELECT LetterType FROM Correspondence")).toInt(), 1);
    EXPECT_EQ(db->value(QStringLiteral("SELECT MedicalBillID FROM Correspondence")).toInt(), bill);
    // Only the filing of the letter is heard; the records that household() stored before it leave
    // no entry.
    EXPECT_EQ(listener->heard, QStringList{QStringLiteral("Correspondence")});
    ASSERT_NE(letter->browser(), nullptr);
    EXPECT_EQ(letter->browser()->getLocation(), path);
    EXPECT_EQ(letter->browser()->getTitle(), QStringLiteral("Letter Composer - Re: Medical Bill"));
    EXPECT_TRUE(quillory::test::shownText(letter->browser()).contains(QStringLiteral("Concerning your Invoice")));
    saveScreen(letter->browser(), QStringLiteral("letter_bill_wrong_coverage"));

    // The letter's own print command: through the print dialog, with the letter margins.
    struct RecordingPrinter : IPrinter {
        // Margins are given in inches in the order left, top, right, bottom, so the letter asks
        // for 0.5 at the sides and 0.75 above and below.
        QMarginsF margins;
        bool dialog = false;
        // Takes the place of the real printer: it notes how it was called and reports success,
        // after which the browser counts the page as printed.
        bool print(QWidget*, IPrintable&, const QString&, const QMarginsF& inches, bool withDialog, QString&) override
        {
            margins = inches;
            dialog = withDialog;
            return true;
        }
    } printer;
    // The previous printer is kept and put back right after the command, because this one is a
    // local object and the pointer would outlive it.
    IPrinter* realPrinter = TDocumentPrinter::setPrinter(&printer);
    int handled = 0;
    // The command is handed to the letter directly, in the form a broadcast would deliver it.
    letter->viewListener(vcPrint, 0, handled, nullptr, QString());
    TDocumentPrinter::setPrinter(realPrinter);
    EXPECT_EQ(printer.margins, QMarginsF(0.5, 0.75, 0.5, 0.75));
    EXPECT_TRUE(printer.dialog);
    EXPECT_TRUE(letter->browser()->isPrinted());

    // The window that closes deletes its file and ends the letter.
    delete letter->browser();
    // The letter does not go inside the window's destructor chain alone but through a deferred
    // deletion, so it has to be sent before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(alive.isNull());
}

// Letters share the report folder and the table, so each needs a file name, window and record of
// its own, and closing one must not touch the other.
TEST_P(LettersTest, TwoLettersOpenAtOnceKeepTheirOwnFiles)
{
    const int first = household(1);
    const int second = household(1, QStringLiteral("Riverside Lab"), QString());
    auto* a = new TLetterMedicalBill();
    auto* b = new TLetterMedicalBill();
    QPointer<TLetterMedicalBill> aliveB(b);
    ASSERT_TRUE(a->setMedicalBillID(first));
    ASSERT_TRUE(b->setMedicalBillID(second));
    ASSERT_EQ(letterFiles().size(), 2);
    EXPECT_NE(a->getLetterFile(), b->getLetterFile());
    EXPECT_NE(a->browser(), b->browser());
    EXPECT_TRUE(readLetterFile(a->getLetterFile()).contains(QStringLiteral("Lakeside")));
    EXPECT_TRUE(readLetterFile(b->getLetterFile()).contains(QStringLiteral("Riverside")));
    // The second provider was stored without a doctor's last name, so the greeting turns to the
    // general form.
    EXPECT_TRUE(readLetterFile(b->getLetterFile()).contains(QStringLiteral("Dear Healthcare Provider,")));
    EXPECT_EQ(correspondenceRows(), 2);

    // Noted before the first window closes, so the check below compares against the name from when
    // both letters were open.
    const QString kept = b->getLetterFile();
    delete a->browser();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Fatal, because the lines below go on using this letter.
    ASSERT_FALSE(aliveB.isNull());
    EXPECT_EQ(letterFiles(), QStringList{QFileInfo(kept).fileName()});
    EXPECT_TRUE(quillory::test::shownText(b->browser()).contains(QStringLiteral("Riverside")));
}

// Composing again must replace, not add: the file name, the record's identifier and the row count
// stay the same while the text changes.
TEST_P(LettersTest, RecomposeUpdatesTheSameRecordAndFile)
{
    const int bill = household(1);
    set("FirstName", QStringLiteral("Ann"));
    auto* letter = new TLetterMedicalBill();
    ASSERT_TRUE(letter->setMedicalBillID(bill));
    const QString file = letter->getLetterFile();
    const int id = letter->correspondence().getIdentifier();

    set("FirstName", QStringLiteral("Beatrice"));
    ASSERT_TRUE(letter->recompose());
    EXPECT_EQ(letter->getLetterFile(), file);
    EXPECT_EQ(letterFiles(), QStringList{QFileInfo(file).fileName()});
    const QString page = readLetterFile(file);
    EXPECT_TRUE(page.contains(QStringLiteral("Beatrice")));
    ASSERT_EQ(correspondenceRows(), 1);
    EXPECT_EQ(letter->correspondence().getIdentifier(), id);
    EXPECT_EQ(storedText(id), page);
    // One announcement for the first filing and one for the update, so open views hear of both.
    EXPECT_EQ(listener->heard, (QStringList{QStringLiteral("Correspondence"), QStringLiteral("Correspondence")}));
    EXPECT_EQ(letter->browser()->getLocation(), file);
    EXPECT_TRUE(quillory::test::shownText(letter->browser()).contains(QStringLiteral("Beatrice")));

    // A refused update leaves the letter shown and its stored text as they were.
    ASSERT_TRUE(db->refuse(QStringLiteral("Correspondence")));
    set("FirstName", QStringLiteral("Cecilia"));
    // The answer is queued ahead because the message appears while recompose() is still running.
    messageBox().answer(mrCancel);  // the database error
    EXPECT_FALSE(letter->recompose());
    EXPECT_GE(messageBox().requests().size(), 1);
    // "Cecilia" reaches neither the file nor the record, so the two still agree after the failure.
    EXPECT_EQ(readLetterFile(file), page);
    EXPECT_EQ(storedText(id), page);
    EXPECT_EQ(letterFiles().size(), 1);
    // Still two entries: an update that failed is not announced.
    EXPECT_EQ(listener->heard.size(), 2);
}

// The letter object still holds the record as it was filed. Writing all its fields back would
// reopen a matter that was closed in the meantime, so composing again may change the text but not
// these columns.
TEST_P(LettersTest, RecomposeKeepsWhatWasRecordedOnTheLetterSinceItWasFiled)
{
    const int bill = household(1);
    auto* letter = new TLetterMedicalBill();
    ASSERT_TRUE(letter->setMedicalBillID(bill));
    const int id = letter->correspondence().getIdentifier();
    // Meanwhile the letter's record is edited elsewhere: the matter is closed with remarks.
    TDataController* data = TDataController::instance();
    // Plain SQL goes past the letter's own copy of the record. QBool and QDate write the values in
    // the form the current engine expects. The first arg() fills %1 and %2 together, the second
    // fills %3.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE Correspondence SET IsOpen = %1, DateClosed = %2, Status = 2, "
                                        "RemarksOpen = 'Billed the wrong policy', RemarksClosing = 'Rebilled' "
                                        "WHERE Identifier = %3")
                             .arg(data->QBool(false), data->QDate(toDateTimeSerial(QDate(2024, 5, 20))))
                             .arg(id)));

    set("FirstName", QStringLiteral("Beatrice"));
    ASSERT_TRUE(letter->recompose());
    EXPECT_EQ(storedText(id), readLetterFile(letter->getLetterFile()));
    EXPECT_TRUE(storedText(id).contains(QStringLiteral("Beatrice")));
    // Each condition is added to this query in turn; a count of 1 means the row still holds that
    // value, and a failure names the one that was lost.
    const QString row = QStringLiteral("SELECT COUNT(*) FROM Correspondence WHERE Identifier = %1 AND ").arg(id);
    for (const QString& kept : {QStringLiteral("IsOpen = ") + data->QBool(false),
                                QStringLiteral("DateClosed = ") + data->QDate(toDateTimeSerial(QDate(2024, 5, 20))),
                                QStringLiteral("Status = 2"), QStringLiteral("RemarksOpen = 'Billed the wrong policy'"),
                                QStringLiteral("RemarksClosing = 'Rebilled'"),
                                QStringLiteral("MedicalBillID = %1").arg(bill), QStringLiteral("LetterType = 1")})
        EXPECT_EQ(db->value(row + kept).toInt(), 1) << kept.toStdString();
    EXPECT_EQ(correspondenceRows(), 1);

    // A record deleted meanwhile is not filed anew: the letter says it is gone.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM Correspondence WHERE Identifier = %1").arg(id)));
    const QString shown = readLetterFile(letter->getLetterFile());
    set("FirstName", QStringLiteral("Cecilia"));
    // A missing row is an exception here, unlike the refused update, which returns false after a
    // message.
    EXPECT_ANY_THROW(letter->recompose());
    EXPECT_EQ(correspondenceRows(), 0);
    // The page on disk stays as last shown, without "Cecilia", and no new row or file takes the
    // place of the deleted one.
    EXPECT_EQ(readLetterFile(letter->getLetterFile()), shown);
    EXPECT_EQ(letterFiles().size(), 1);
}

// Covers the preferences button both without a runner, when it is disabled, and with one, when a
// click runs it and then writes the letter again into the same file and record.
TEST_P(LettersTest, PreferencesFromTheBrowserWindowWriteTheLetterAgain)
{
    const int bill = household(1);
    set("IncludeLetterhead", QStringLiteral("NO"));
    set("Address", QStringLiteral("9 Oak Lane"));
    // The program's own preferences window, installed by another test, is not at hand here.
    TLetterComposerController::setPreferencesRunner(nullptr);
    auto* letter = new TLetterMedicalBill();
    ASSERT_TRUE(letter->setMedicalBillID(bill));
    TLiteSpeedButton* preferences = letter->browser()->button(QStringLiteral("cmdPreferences"));
    EXPECT_FALSE(preferences->isEnabled()) << "no preferences window to offer";
    // Ends the first letter and removes its file, but its Correspondence row stays, which matters
    // for the row count at the end.
    delete letter->browser();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    int runs = 0;
    // The runner acts like a user who changes the address in the preferences. It captures local
    // variables by reference, so it must be removed before the test ends.
    TLetterComposerController::setPreferencesRunner([&] {
        ++runs;
        set("Address", QStringLiteral("12 Elm Court"));
    });
    letter = new TLetterMedicalBill();
    ASSERT_TRUE(letter->setMedicalBillID(bill));
    const QString file = letter->getLetterFile();
    // Without a letterhead the sender's address stands under the date; unset parts leave no lines.
    const QString date = QStringLiteral("<tr><td class=\"BodyText\">") + letterHtml(QStringLiteral("May 6, 2024")) +
        QStringLiteral("</td></tr>\r\n");
    // The blank row directly behind the address shows that the name, city and phone numbers, which
    // are not set, leave no empty rows.
    EXPECT_TRUE(readLetterFile(file).contains(date + QStringLiteral("  <tr><td class=\"BodyText\">") +
                                              letterHtml(QStringLiteral("9 Oak Lane")) +
                                              QStringLiteral("</td></tr>\r\n  <tr><td>&nbsp;</td></tr>")))
        << readLetterFile(file).toStdString();
    EXPECT_FALSE(readLetterFile(file).contains(QStringLiteral("class=\"Heading\"")));
    preferences = letter->browser()->button(QStringLiteral("cmdPreferences"));
    ASSERT_TRUE(preferences->isEnabled());
    // The click is handled before this call returns: the runner changes the setting and the letter
    // is rewritten, so the results can be checked at once.
    QTest::mouseClick(preferences, Qt::LeftButton);
    TLetterComposerController::setPreferencesRunner(nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(letter->getLetterFile(), file);
    EXPECT_TRUE(readLetterFile(file).contains(letterHtml(QStringLiteral("12 Elm Court"))));
    EXPECT_EQ(storedText(letter->correspondence().getIdentifier()), readLetterFile(file));
    // One row from the letter closed earlier and one from this letter; writing it again added
    // none.
    EXPECT_EQ(correspondenceRows(), 2);
    EXPECT_TRUE(quillory::test::shownText(letter->browser()).contains(QStringLiteral("12 Elm Court")));
}

// With ReportSameWindow set, both letters use one window, so neither letter's life can be tied to
// it in the simple way of the other tests.
TEST_P(LettersTest, LettersInTheSharedWindow)
{
    const int first = household(1);
    const int second = household(1, QStringLiteral("Riverside Lab"));
    set("ReportSameWindow", QStringLiteral("YES"));
    auto* a = new TLetterMedicalBill();
    auto* b = new TLetterMedicalBill();
    ASSERT_TRUE(a->setMedicalBillID(first));
    ASSERT_TRUE(b->setMedicalBillID(second));
    ASSERT_EQ(a->browser(), b->browser());
    TfrmBrowser* shared = a->browser();
    EXPECT_TRUE(shared->isShared());
    // The window shows the letter written last.
    EXPECT_EQ(shared->getLocation(), b->getLetterFile());
    EXPECT_EQ(letterFiles().size(), 2) << "the earlier letter stays in the window's history";

    // The reverse of the usual order: the letter goes before its window. The window must let go of
    // it, so the button that would rewrite that letter is turned off.
    delete b;
    EXPECT_FALSE(shared->button(QStringLiteral("cmdPreferences"))->isEnabled());
    EXPECT_EQ(TfrmBrowser::browserInstance(), shared) << "the shared window stays open";
    delete shared;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing the shared window removes the files of both letters, even that of the letter deleted
    // before it.
    EXPECT_TRUE(letterFiles().isEmpty());
}

// Writing without showing must still produce the file and the record; only the window is left out.
TEST_P(LettersTest, LettersWrittenWithoutShowingAreFiledButOpenNoWindow)
{
    const int bill = household(1);
    TLetterComposerController::setShowLetters(false);
    auto* letter = new TLetterMedicalBill();
    const bool written = letter->setMedicalBillID(bill);
    // Switched back before the first assertion, because the switch is static: a test that stopped
    // here would otherwise leave later tests without windows.
    TLetterComposerController::setShowLetters(true);
    ASSERT_TRUE(written);
    EXPECT_EQ(letter->browser(), nullptr);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TfrmBrowser*>(widget), nullptr) << "no browser window opens";
    EXPECT_EQ(letterFiles(), QStringList{QFileInfo(letter->getLetterFile()).fileName()});
    EXPECT_EQ(correspondenceRows(), 1);
    EXPECT_EQ(storedText(letter->correspondence().getIdentifier()), readLetterFile(letter->getLetterFile()));
    // No window exists that could end this letter, so the test deletes it.
    delete letter;

    // Showing again: the next letter opens its window.
    auto* shown = new TLetterMedicalBill();
    ASSERT_TRUE(shown->setMedicalBillID(bill));
    ASSERT_NE(shown->browser(), nullptr);
    EXPECT_EQ(shown->browser()->getLocation(), shown->getLetterFile());
}

// File and record stand or fall together: when the database refuses the row, no file, window or
// announcement may remain.
TEST_P(LettersTest, ARefusedRecordLeavesNoLetterBehind)
{
    const int bill = household(1);
    ASSERT_TRUE(db->refuse(QStringLiteral("Correspondence")));
    messageBox().answer(mrCancel);  // the database error
    auto* letter = new TLetterMedicalBill();
    EXPECT_FALSE(letter->setMedicalBillID(bill));
    EXPECT_GE(messageBox().requests().size(), 1);
    EXPECT_TRUE(letterFiles().isEmpty());
    EXPECT_EQ(correspondenceRows(), 0);
    EXPECT_EQ(letter->browser(), nullptr);
    EXPECT_TRUE(listener->heard.isEmpty());
    // The identifier is back at -1, the value of a record not yet stored, so the object does not
    // point at a row that does not exist.
    EXPECT_EQ(letter->correspondence().getIdentifier(), -1) << "the record is new again";
    delete letter;
}

// Status 6 asks which charges are disputed before it writes. Choosing two of three lines and a
// copy for the carrier gives two addressed copies in one page, filed as one record.
TEST_P(LettersTest, UnrecognizedChargesWithACopyToTheCarrier)
{
    const int bill = household(6);
    const int first = line(bill, QStringLiteral("Office visit <level 3>"), 120.0);
    // This identifier is not kept, because the line is left unchecked and must not appear in the
    // letter.
    line(bill, QStringLiteral("Bandage"), 4.5);
    const int third = line(bill, QStringLiteral("X-ray & reading"), 80.25);
    set("PrintAddressee", QStringLiteral("YES"));
    set("HomePhone", QStringLiteral("555-0101"));

    // The runner calls this function in place of the modal loop, so it must be installed before
    // the letter opens its dialog.
    ScriptedModalRunner runner([&](QDialog& dialog) {
        // The cast to a reference throws if another dialog than the picker comes up.
        auto& picker = dynamic_cast<TfrmSelectUnrecognizedCharges&>(dialog);
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("Letter to Healthcare Provider re: Unrecognized Charges"));
        EXPECT_EQ(picker.list()->count(), 3);
        // The list shows plain text, so the angle brackets stand as typed, and the cost gets two
        // decimals: 120.0 reads "120.00".
        EXPECT_EQ(picker.list()->item(0)->text(), QStringLiteral("Office visit <level 3> for 120.00"));
        EXPECT_FALSE(picker.okButton()->isEnabled());
        saveScreen(&picker, QStringLiteral("letter_unrecognized_charges_picker"));
        picker.list()->setChecked(0, true);
        picker.list()->setChecked(2, true);
        EXPECT_TRUE(picker.okButton()->isEnabled());
        picker.carrierBox()->setChecked(true);
        QTest::mouseClick(picker.okButton(), Qt::LeftButton);
        // The click on OK has already closed the dialog with its own result, which counts over the
        // value returned here; the letter is written although this says cancel.
        return mrCancel;
    });
    auto* letter = new TLetterMedicalBill();
    ASSERT_TRUE(letter->setMedicalBillID(bill));
    // The identifiers come in list order, here for rows 0 and 2.
    EXPECT_EQ(letter->chosenCharges(), (QList<int>{first, third}));
    EXPECT_TRUE(letter->copiesCarrier());
    const QString page = readLetterFile(letter->getLetterFile());
    // A single page break separates the provider's copy from the carrier's.
    EXPECT_EQ(page.count(QStringLiteral("<h1 class=\"PageEject\">&nbsp;</h1>")), 1);
    EXPECT_EQ(page.count(QStringLiteral("<tr><td class=\"BodyText\">") + letterHtml(QStringLiteral("Acme Health")) +
                         QStringLiteral("</td></tr>")),
              1)
        << "the carrier's copy is addressed to it";
    // Each chosen charge stands once in each copy, which gives two; the same holds for the X-ray
    // line and the cc line below.
    EXPECT_EQ(page.count(QStringLiteral("<tr><td align=\"left\" class=\"BodyText\">") +
                         letterHtml(QStringLiteral("Office visit <level 3>")) + QStringLiteral("</td>")),
              2);
    EXPECT_EQ(page.count(QStringLiteral("X-ray")), 2);
    EXPECT_FALSE(page.contains(QStringLiteral("Bandage")));
    EXPECT_EQ(page.count(QStringLiteral("<tr><td class=\"BodyText\">cc: ") + letterHtml(QStringLiteral("Acme Health")) +
                         QStringLiteral(" re: XZ123</td></tr>")),
              2);
    EXPECT_TRUE(page.contains(QStringLiteral("please call me at 555-0101 to discuss them.")));
    letter->browser()->resize(760, 900);
    saveScreen(letter->browser(), QStringLiteral("letter_bill_unrecognized_charges"));
    EXPECT_EQ(correspondenceRows(), 1);
}

// Cancelling must stop everything before the first write, and a long bill must not overfill the
// picker.
TEST_P(LettersTest, CancelledPickerWritesNothing)
{
    const int bill = household(6);
    // 250 lines: the picker shows the first 200.
    ASSERT_TRUE(
        db->exec(QStringLiteral("INSERT INTO MedicalBillDetails (Identifier, MedicalBillID, ServiceDescription, "
                                "Cost, BenefitClassID) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                "FROM n WHERE i < 250) SELECT i, %1, 'Line', 1, 1 FROM n")
                     .arg(bill)));
    ScriptedModalRunner runner([](QDialog& dialog) {
        EXPECT_EQ(dynamic_cast<TfrmSelectUnrecognizedCharges&>(dialog).list()->count(), 200);
        return mrCancel;
    });
    auto* letter = new TLetterMedicalBill();
    EXPECT_FALSE(letter->setMedicalBillID(bill));
    EXPECT_TRUE(letterFiles().isEmpty());
    EXPECT_EQ(correspondenceRows(), 0);
    EXPECT_EQ(letter->browser(), nullptr);
    delete letter;
}

// The bill exists but its account does not, so the letter cannot reach the provider. That is an
// error with a trace, while an identifier of 0 simply returns false.
TEST_P(LettersTest, MissingRecordsAreReported)
{
    const int bill = household(1);
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM HealthcareProviderAccount")));
    // On the stack, because no window opens in this test that would delete the letter.
    TLetterMedicalBill letter;
    try {
        letter.setMedicalBillID(bill);
        ADD_FAILURE() << "no error";
    } catch (const ELetterMedicalBillError& e) {
        // The whole trace is searched, so the check holds wherever in it the message about the
        // account stands.
        const QString trace = e.trace().join(QLatin1Char('\n'));
        EXPECT_TRUE(trace.contains(QStringLiteral("cannot restore Healthcare Provider Account record")))
            << trace.toStdString();
    }
    EXPECT_FALSE(letter.setMedicalBillID(0));
    EXPECT_TRUE(letterFiles().isEmpty());
    EXPECT_EQ(correspondenceRows(), 0);
}

// --- The record selector ---

TEST_P(LettersTest, RecordSelectorListsTheBillsAndReturnsTheChosenOne)
{
    // The two bills differ in status and company, so the columns can be told apart by row.
    const int first = household(1);
    const int second = household(2, QStringLiteral("Riverside Lab"));
    // A bill without its account does not appear.
    ASSERT_TRUE(
        db->exec(QStringLiteral("INSERT INTO MedicalBill (Identifier, ProviderAccountID, Status) VALUES "
                                "(99, 4711, 1)")));

    TfrmRecordSelector selector;
    selector.setTablename(QStringLiteral("MedicalBill"));
    EXPECT_EQ(selector.windowTitle(), QStringLiteral("Select - Medical Bill"));
    TGridListBox* list = selector.list();
    // Three bills are stored but two are listed: bill 99 names account 4711, which does not exist.
    ASSERT_EQ(list->itemCount(), 2);
    // getCell takes the column first and then the row, and row 0 holds the headings, so the first
    // bill is in row 1.
    EXPECT_EQ(list->getCell(1, 0), QStringLiteral("Healthcare Provider"));
    EXPECT_EQ(list->getCell(1, 1), QStringLiteral("Lakeside Clinic"));
    EXPECT_EQ(list->getCell(2, 1), QStringLiteral("03/28/24"));
    EXPECT_EQ(list->getCell(3, 1), QStringLiteral("INV-1"));
    EXPECT_EQ(list->getCell(4, 1), TToolbox::formatCurrency(250.5));
    // The status is shown as a text: the second bill has status 2.
    EXPECT_EQ(list->getCell(5, 2), QStringLiteral("Coverage Data"));
    EXPECT_EQ(selector.getSelectedID(), -1);
    EXPECT_EQ(list->columnInfo(1).proportion, 16);
    EXPECT_EQ(list->columnInfo(4).alignment, TGridListBox::taRightJustify);

    ScriptedModalRunner runner([&](QDialog&) {
        EXPECT_FALSE(selector.okButton()->isEnabled());
        saveScreen(&selector, QStringLiteral("record_selector_medical_bill"));
        // The model counts its rows without the heading, so index row 1 is the second bill, which
        // getCell calls row 2. The click goes to the viewport because that is the widget that
        // receives mouse events in an item view.
        const QRect cell = list->visualRect(list->model()->index(1, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_TRUE(selector.okButton()->isEnabled());
        QTest::mouseClick(selector.okButton(), Qt::LeftButton);
        return mrCancel;
    });
    EXPECT_TRUE(selector.execute());
    EXPECT_EQ(selector.getSelectedID(), second);
    (void)first;
}

// The service days sort by day: "12/30/23" before "01/05/24".
TEST_P(LettersTest, RecordSelectorSortsTheServiceDaysByDay)
{
    const int earlier = household(1);
    const int later = household(2, QStringLiteral("Riverside Lab"));
    TDataController* controller = TDataController::instance();
    // household() gives both bills the same service date, so the days are set apart here. Compared
    // as text, "01/05/24" would come before "12/30/23" and the wrong bill would lead.
    for (const auto& [bill, day] : {std::pair{earlier, QDate(2023, 12, 30)}, std::pair{later, QDate(2024, 1, 5)}})
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE MedicalBill SET ServiceDate = %1 WHERE Identifier = %2")
                                 .arg(controller->QDate(toDateTimeSerial(day)))
                                 .arg(bill)));
    TfrmRecordSelector selector;
    selector.setTablename(QStringLiteral("MedicalBill"));
    // Shown without execute(), since the heading clicks need a window that is laid out but no
    // modal loop.
    selector.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&selector));
    TGridListBox* list = selector.list();
    // The first click sorts upwards, the second click on the same heading turns the order round.
    clickHeading(list, 2);
    EXPECT_EQ(listed(list), (std::vector<int>{earlier, later}))
        << columnTexts(list, 2).join(QStringLiteral(", ")).toStdString();
    clickHeading(list, 2);
    EXPECT_EQ(listed(list), (std::vector<int>{later, earlier}));
}

// Each block has its own selector and its own runner, which ends with the block, so no script
// reaches the next selector.
TEST_P(LettersTest, RecordSelectorDoubleClickEmptyListAndOtherNames)
{
    const int bill = household(1);
    {
        TfrmRecordSelector selector;
        selector.setTablename(QStringLiteral("MedicalBill"));
        ScriptedModalRunner runner([&](QDialog&) {
            const QRect cell = selector.list()->visualRect(selector.list()->model()->index(0, 1));
            // A double click both selects the bill and confirms the dialog, without a click on OK.
            QTest::mouseDClick(selector.list()->viewport(), Qt::LeftButton, {}, cell.center());
            return mrCancel;
        });
        EXPECT_TRUE(selector.execute());
        EXPECT_EQ(selector.getSelectedID(), bill);
    }
    {
        TfrmRecordSelector selector;
        // Table names are matched with their exact case; another spelling gives the bare title and
        // an empty list, not an error.
        selector.setTablename(QStringLiteral("medicalbill"));
        EXPECT_EQ(selector.windowTitle(), QStringLiteral("Select"));
        EXPECT_EQ(selector.list()->itemCount(), 0);
        ScriptedModalRunner runner([&](QDialog&) {
            EXPECT_FALSE(selector.okButton()->isEnabled());
            QTest::mouseClick(selector.cancelButton(), Qt::LeftButton);
            // Returns OK on purpose: the Cancel click came first and decides, so execute() must
            // still report false.
            return mrOk;
        });
        EXPECT_FALSE(selector.execute());
    }
    // Deleted only now, because the first block needs the bill.
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM MedicalBill")));
    {
        TfrmRecordSelector selector;
        selector.setTablename(QStringLiteral("MedicalBill"));
        EXPECT_EQ(selector.list()->itemCount(), 0);
        ScriptedModalRunner runner([&](QDialog&) {
            EXPECT_FALSE(selector.okButton()->isEnabled());
            return mrCancel;
        });
        EXPECT_FALSE(selector.execute());
    }
}

TEST_P(LettersTest, DisputingABillPicksTheBillThenWritesTheLetter)
{
    household(1);
    const int second = household(1, QStringLiteral("Riverside Lab"));
    ScriptedModalRunner runner([&](QDialog& dialog) {
        auto& selector = dynamic_cast<TfrmRecordSelector&>(dialog);
        // The row is chosen from code rather than by a click, so the button is refreshed
        // explicitly; a disabled button would ignore the click below.
        selector.list()->setCurrentItemData(second);
        selector.updateOKButton();
        QTest::mouseClick(selector.okButton(), Qt::LeftButton);
        return mrCancel;
    });
    disputeBill();
    ASSERT_EQ(letterFiles().size(), 1);
    EXPECT_TRUE(
        readLetterFile(folder.filePath(letterFiles().first())).contains(letterHtml(QStringLiteral("Riverside Lab"))));
    // The table holds a single row at this point, so the query needs no condition.
    EXPECT_EQ(db->value(QStringLiteral("SELECT MedicalBillID FROM Correspondence")).toInt(), second);

    // Cancelled: nothing.
    ScriptedModalRunner cancel([](QDialog&) { return mrCancel; });
    disputeBill();
    EXPECT_EQ(letterFiles().size(), 1);
    EXPECT_EQ(correspondenceRows(), 1);
}

// Runs the fixture's tests for each output engine; without it Google Test would have no parameters
// to run them with. The bar code test at the top needs no database and runs once.
QUILLORY_INSTANTIATE_OUTPUT_ENGINES(LettersTest);

}  // namespace letters_test
