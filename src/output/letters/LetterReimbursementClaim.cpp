#include "output/letters/LetterReimbursementClaim.h"

#include <QPointer>
#include <QSet>
#include <QStringList>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "foundation/IsXxx.h"
#include "foundation/MessageDlg.h"
#include "foundation/Toolbox.h"
#include "output/reports/ReportRoad.h"
#include "schemas/household/ClaimSchema.h"
#include "ui/web/HTTP.h"

namespace claim_letter {

// "#,##0.00"
QString money(double value)
{
    return trim(TToolbox::formatCurrency(value));
}

// A stored text in a cell: encoded as it is, or upper-cased first.
QString plain(const QString& value)
{
    return TToolbox::HTMLEncode(value);
}
QString upper(const QString& value)
{
    return TToolbox::HTMLEncode(upperCaseLetters(value));
}

QString label(const QString& fixed)
{
    return QStringLiteral("<td class=\"ClaimText\">") + fixed + QStringLiteral("</td>");
}
QString wideLabel(const QString& fixed)
{
    return QStringLiteral("<td colspan=\"2\" class=\"ClaimText\">") + fixed + QStringLiteral("</td>");
}
QString answer(const QString& html)
{
    return QStringLiteral("<td class=\"ClaimResp\">") + html + QStringLiteral("</td>");
}
QString wideAnswer(const QString& html)
{
    return QStringLiteral("<td colspan=\"2\" class=\"ClaimResp\">") + html + QStringLiteral("</td>");
}
QString title(int span, const QString& fixed)
{
    return (span > 1 ? QStringLiteral("<td colspan=\"%1\" class=\"ClaimBold\">").arg(span)
                     : QStringLiteral("<td class=\"ClaimBold\">")) +
        fixed + QStringLiteral("</td>");
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("YES") : QStringLiteral("NO");
}

// "street, more, city, state  postal code", the parts that are not set left out with
// their separators.
QString addressLine(const QStringList& lines, const QString& state, const QString& postalCode)
{
    QStringList parts;
    for (const QString& line : lines)
        if (!line.isEmpty())
            parts.append(line);
    const QString region = (state + QStringLiteral("  ") + postalCode).trimmed();
    if (!region.isEmpty())
        parts.append(region);
    return parts.join(QStringLiteral(", "));
}

QString joined(const QList<int>& identifiers)
{
    QStringList texts;
    for (const int id : identifiers)
        texts.append(QString::number(id));
    return texts.join(QStringLiteral(", "));
}

}  // namespace claim_letter

namespace cl = claim_letter;

// --- The letter ---

TLetterReimbursementClaim::TLetterReimbursementClaim()
{
    setCaption(QStringLiteral("Re: Reimbursement for Medical Payments"));
    setFileName(setting(QStringLiteral("ReportFolder")) + QStringLiteral("ClaimReimbursementLetter"));
}

TLetterReimbursementClaim::~TLetterReimbursementClaim() = default;

QString TLetterReimbursementClaim::paymentList() const
{
    return cl::joined(m_payments);
}

void TLetterReimbursementClaim::loadPolicy()
{
    TLiteQuery query(
        QStringLiteral("SELECT Policy.Identifier, Payment.Identifier, Policy.Carrier, Policy.ClaimAddressee, "
                       "Policy.ClaimAddress1, Policy.ClaimAddress2, Policy.ClaimCity, Policy.ClaimState, "
                       "Policy.ClaimPostalCode, Policy.GroupNumber, Policy.IDNumber, Person.FirstName, Person.MI, "
                       "Person.LastName, Person.SSN, Person.BirthDate, Policy.GroupName, Person.Identifier FROM "
                       "Policy, HealthcareProviderAccount, Payment, Person WHERE ( ( Policy.Identifier = "
                       "HealthcareProviderAccount.PolicyID ) AND ( HealthcareProviderAccount.Identifier = "
                       "Payment.ProviderAccountID ) AND ( Policy.PrimaryInsuredID = Person.Identifier ) AND ( "
                       "Payment.Identifier IN ( ") +
        paymentList() + QStringLiteral(" ) ) ) ORDER BY Policy.Identifier, Payment.Identifier"));
    m_policyID = 0;
    for (; query.isOpen() && !query.eof(); query.next()) {
        m_policyID = query.asInteger(0);
        m_carrier = query.asString(2);
        m_claimAddressee = query.asString(3);
        addressee(1) = addresseeAt(m_carrier, m_claimAddressee, query.asString(4), query.asString(5), query.asString(6),
                                   query.asString(7), query.asString(8));
        m_groupNumber = query.asString(9);
        m_idNumber = query.asString(10);
        m_memberName =
            query.asString(13) + QStringLiteral(", ") + query.asString(11) + QStringLiteral(" ") + query.asString(12);
        m_memberSSN = query.asString(14);
        m_memberBirthDate = query.asDateTime(15);
        m_groupName = query.asString(16);
        m_insuredID = query.asInteger(17);
    }
}

void TLetterReimbursementClaim::loadPayments()
{
    m_listed.clear();
    TLiteQuery query(
        QStringLiteral(
            "SELECT Payment.DatePaid, HealthcareProvider.CompanyName, Person.FirstName, Person.MI, Person.LastName, "
            "Payment.Amount, Payment.Identifier, Payment.Description, Person.SSN, Person.BirthDate, "
            "Person.RelationshipToInsured, Person.ExplainOtherRelationship, Person.Gender, Person.EmploymentStatus, "
            "Person.IsHandicapped, MedicalVisit.EmploymentRelatedInjury, MedicalVisit.WorkersCompensation, "
            "MedicalVisit.AutoAccident, MedicalVisit.AutoAccidentState, MedicalVisit.OtherAccident, "
            "MedicalVisit.IsPregnancy, MedicalVisit.BriefDescription FROM Person, MedicalVisit, HealthcareProvider, "
            "HealthcareProviderAccount, Payment WHERE ( ( HealthcareProviderAccount.PolicyID = ") +
        TDataController::instance()->QInt(m_policyID) +
        QStringLiteral(" ) AND ( HealthcareProvider.Identifier = HealthcareProviderAccount.HealthcareProviderID ) "
                       "AND ( HealthcareProviderAccount.Identifier = Payment.ProviderAccountID ) AND ( "
                       "MedicalVisit.Identifier = Payment.MedicalVisitID ) AND ( Person.Identifier = "
                       "MedicalVisit.PersonID ) AND ( Payment.Identifier IN ( ") +
        paymentList() + QStringLiteral(" ) ) ) ORDER BY ") + TReportRoad::orderBy(QStringLiteral("Payment.DatePaid")) +
        QStringLiteral(", Payment.Identifier"));
    for (; query.isOpen() && !query.eof(); query.next()) {
        TClaimPayment row;
        row.datePaid = query.asDateTime(0);
        row.companyName = query.asString(1);
        row.firstName = query.asString(2);
        row.mi = query.asString(3);
        row.lastName = query.asString(4);
        // No amount recorded counts as 0; a credit (below 0) is listed and claimed as it stands.
        row.amount = query.getField(5).isNull() ? 0.0 : query.asDouble(5);
        row.paymentID = query.asInteger(6);
        row.description = query.asString(7);
        row.ssn = query.asString(8);
        row.birthDate = query.asDateTime(9);
        row.relationship = query.asInteger(10);
        row.explainOther = query.asString(11);
        row.gender = query.asInteger(12);
        row.employmentStatus = query.asInteger(13);
        row.handicapped = query.asBoolean(14);
        row.employmentInjury = query.asBoolean(15);
        row.workersCompensation = query.asBoolean(16);
        row.autoAccident = query.asBoolean(17);
        row.autoAccidentState = query.asString(18);
        row.otherAccident = query.asBoolean(19);
        row.briefDescription = query.asString(21);
        m_listed.append(row);
    }
}

bool TLetterReimbursementClaim::run()
{
    if (m_payments.isEmpty())
        return false;
    loadPolicy();
    loadPayments();
    if (m_policyID <= 0 || m_listed.isEmpty())
        return false;
    return compose();
}

bool TLetterReimbursementClaim::markOnly()
{
    if (m_payments.isEmpty())
        return false;
    loadPolicy();
    loadPayments();
    if (m_listed.isEmpty())
        return false;
    if (!storeWithLetter())
        return false;
    m_filed = true;
    return true;
}

bool TLetterReimbursementClaim::storeWithLetter()
{
    for (const TClaimPayment& payment : std::as_const(m_listed))
        if (!markClaimed(payment))
            return false;
    return true;
}

bool TLetterReimbursementClaim::markClaimed(const TClaimPayment& payment)
{
    TClaimSchema claim;
    claim.reset();
    claim.setPaymentID(payment.paymentID);
    claim.setClaimStatus(kSubmittedClaim);
    claim.setClaimSubmitDate(TDate::today());
    claim.setExpectedAmount(payment.amount);
    claim.setDescription(wholeCharacters(payment.description, 0, claim.getFieldLength(TClaimSchema::fDescription)));
    if (!claim.store())
        return false;
    TDataController* data = TDataController::instance();
    return !data->actionQuery(QStringLiteral("UPDATE Payment SET ClaimID = ") + data->QInt(claim.getIdentifier()) +
                              QStringLiteral(" WHERE Identifier = ") + data->QInt(payment.paymentID));
}

void TLetterReimbursementClaim::letterFiled()
{
    m_filed = true;
    announceClaims(this);
}

void TLetterReimbursementClaim::announceClaims(TController* sender)
{
    for (const QString& table : {QStringLiteral("Claim"), QStringLiteral("Payment")})
        TControllerCollection::instance().broadcastExceptSender(vcTableChanged, -1, sender, table);
}

// --- The page ---

void TLetterReimbursementClaim::emitStyles()
{
    appendLetterStyles(12);
    THTTP& out = page();
    out.appendStyle(letterRule(QStringLiteral("th"), 12, QStringLiteral("LetterBodyTypeface.Name"),
                               QStringLiteral("font-size: 10pt; background-color: white; color: black; "
                                              "font-weight: bold; text-align: center; vertical-align: middle;")));
    const char* const formRules[] = {
        "td.ClaimTitle { font-family: Arial, sans-serif; line-height: 120%; font-size: 10pt; background-color: white; "
        "color: black; vertical-align: middle; font-weight: bold; }",
        "td.ClaimSubtitle { font-family: Arial, sans-serif; line-height: 110%; font-size: 8pt; background-color: "
        "white; color: black; vertical-align: middle; }",
        "td.ClaimBold { font-family: Arial, sans-serif; line-height: 120%; font-size: 6pt; background-color: white; "
        "color: black; vertical-align: middle; font-weight: bold; }",
        "td.ClaimText { font-family: Arial, sans-serif; line-height: 120%; font-size: 6pt; background-color: white; "
        "color: black; vertical-align: middle; }",
        "td.ClaimResp { font-family: \"Courier New\", Courier, monospace; line-height: 110%; font-size: 10pt; "
        "background-color: white; color: black; font-weight: bold; vertical-align: middle; }",
        "td.ThickLine { font-family: Arial, sans-serif; line-height: 100%; font-size: 0.8pt; height: 0.8pt; "
        "background-color: black; color: black; vertical-align: bottom; }",
        "td.ThinLine  { font-family: Arial, sans-serif; line-height: 100%; font-size: 0.2pt; height: 0.2pt; "
        "background-color: black; color: black; vertical-align: bottom; }",
    };
    for (const char* rule : formRules)
        out.appendStyle(QStringLiteral("\t") + QString::fromLatin1(rule));
}

void TLetterReimbursementClaim::emitLetterhead(const TLetterAddressee& to)
{
    if (m_coverLetter)
        TLetterComposerController::emitLetterhead(to);
    else
        emitLine(QStringLiteral("<table align=\"left\" cellspacing=\"0\" cellpadding=\"0\">"));
}

void TLetterReimbursementClaim::emitClosing()
{
    if (m_coverLetter)
        TLetterComposerController::emitClosing();
}

void TLetterReimbursementClaim::emitBody()
{
    if (!m_coverLetter)
        return;
    const int n = static_cast<int>(m_listed.size());
    emitLine(QStringLiteral("<tr><td class=\"BodyText\">Regarding my policy, Nr. ") + cl::plain(m_idNumber) +
             (m_groupNumber.isEmpty() ? QString() : QStringLiteral(", Group ") + cl::plain(m_groupNumber)) +
             QStringLiteral("</td></tr>"));
    emitBlankRow();
    emitLine(m_claimAddressee.isEmpty() ? QStringLiteral("<tr><td class=\"BodyText\">Dear Claims Processor,</td></tr>")
                                        : QStringLiteral("<tr><td class=\"BodyText\">Dear ") +
                     cl::plain(m_claimAddressee) + QStringLiteral(",</td></tr>"));
    emitBlankRow();
    emitLine(
        n == 1 ? QStringLiteral("<tr><td class=\"BodyText\">Enclosed is a photocopy of my medical bill ")
               : QStringLiteral("<tr><td class=\"BodyText\">Enclosed are photocopies of my %1 medical bills ").arg(n));
    if (m_printForms)
        emitLine(n == 1 ? QStringLiteral("and a completed Health Insurance Claim Form ")
                        : QStringLiteral("and completed Health Insurance Claim Forms "));
    emitLine(QStringLiteral("to document my healthcare expenses for the following services that I have prepaid:"));
    emitLine(QStringLiteral("</td></tr>"));
    emitBlankRow();

    emitLine(QStringLiteral("<tr><td><table cellpadding=\"2\" cellspacing=\"0\">"));
    emitLine(QStringLiteral("<tr><th>Date</th><th>Healthcare Provider</th><th>Patient</th><th>Amount</th></tr>"));
    double total = 0;
    for (const TClaimPayment& row : std::as_const(m_listed)) {
        emitLine(QStringLiteral("<tr><td class=\"BodyText\">") +
                 cl::plain(longDate(row.datePaid, QStringLiteral("mmm d, yyyy"))) +
                 QStringLiteral("&nbsp;&nbsp;&nbsp;</td>"));
        emitLine(QStringLiteral("<td class=\"BodyText\">") + cl::plain(row.companyName) +
                 QStringLiteral("&nbsp;&nbsp;&nbsp;</td>"));
        emitLine(QStringLiteral("<td class=\"BodyText\">") +
                 cl::plain(row.firstName + QStringLiteral(" ") + row.lastName) +
                 QStringLiteral("&nbsp;&nbsp;&nbsp;</td>"));
        emitLine(QStringLiteral("<td class=\"BodyText\" align=\"right\">") + cl::plain(cl::money(row.amount)) +
                 QStringLiteral("</td></tr>"));
        total += row.amount;
    }
    if (total > 0) {
        emitLine(QStringLiteral("<tr><td class=\"BoldText\" align=\"right\">TOTAL&nbsp;&nbsp;&nbsp;</td>"));
        emitLine(QStringLiteral("<td colspan=\"2\"></td>"));
        emitLine(QStringLiteral("<td class=\"BoldText\" align=\"right\">") + cl::plain(cl::money(total)) +
                 QStringLiteral("</td></tr>"));
    }
    emitLine(QStringLiteral("</table></td></tr>"));
    emitBlankRow();
    emitLine(QStringLiteral(
        "<tr><td class=\"BodyText\">Please process this claim and mail reimbursement to me at my address on "
        "file.</td></tr>"));
}

// --- The claim form ---

void TLetterReimbursementClaim::emitRule(int columns)
{
    emitLine(QStringLiteral("<tr><td colspan=\"%1\" class=\"ThinLine\">&nbsp;</td></tr>").arg(columns));
}

void TLetterReimbursementClaim::openFormRow()
{
    emitLine(QStringLiteral("<tr><td width=\"1\" class=\"ThinLine\"></td>"));
}

void TLetterReimbursementClaim::closeFormRow()
{
    emitLine(QStringLiteral("<td width=\"1\" class=\"ThinLine\"></td></tr>"));
}

void TLetterReimbursementClaim::emitFormSpacer()
{
    emitLine(QStringLiteral("<tr><td class=\"ClaimText\">&nbsp;</td></tr>"));
}

void TLetterReimbursementClaim::openSection(const QString& tableAttributes)
{
    emitLine(QStringLiteral("<tr><td>"));
    emitLine(QStringLiteral("<table ") + tableAttributes + QStringLiteral(">"));
}

void TLetterReimbursementClaim::closeSection()
{
    emitLine(QStringLiteral("</table>"));
    emitLine(QStringLiteral("</td></tr>"));
    emitFormSpacer();
}

void TLetterReimbursementClaim::formRow(const QStringList& cells)
{
    openFormRow();
    for (const QString& cell : cells)
        emitLine(cell);
    closeFormRow();
}

void TLetterReimbursementClaim::emitEnclosure()
{
    if (!m_printForms)
        return;
    // One form per payment listed: each has its own patient, visit and accident facts.
    for (qsizetype i = 0; i < m_listed.size(); ++i)
        emitClaimForm(m_listed.at(i), m_coverLetter || i > 0);
}

void TLetterReimbursementClaim::emitClaimForm(const TClaimPayment& payment, bool newPage)
{
    using namespace claim_letter;
    const QString section = QStringLiteral("width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" align=\"center\"");
    const QString na = QStringLiteral("N/A");

    const bool accident =
        payment.employmentInjury || payment.workersCompensation || payment.autoAccident || payment.otherAccident;
    const QString injury = accident ? payment.briefDescription : na;
    const QString condition = accident ? na : payment.briefDescription;
    const QString accidentDate = accident ? QString() : na;
    QString student = na;
    QString handicapped = na;
    if (payment.relationship == 3 && TDate::isDateSet(payment.birthDate) &&
        TToolbox::yearsBetween(payment.birthDate, TDate::today()) >= 19) {
        student = yesNo(payment.employmentStatus == 3);
        handicapped = yesNo(payment.handicapped);
    }
    TCustomControllerManager& cache = TCustomControllerManager::instance();
    const QString relationship =
        cache.getDescriptionById(QStringLiteral("RelationshipToInsured"), payment.relationship);
    const QString gender = cache.getDescriptionById(QStringLiteral("GenderList"), payment.gender);
    const QString homeAddress = addressLine({setting(QStringLiteral("Address")), setting(QStringLiteral("City"))},
                                            setting(QStringLiteral("State")), setting(QStringLiteral("PostalCode")));
    const QString homePhone = setting(QStringLiteral("HomePhone"));

    if (newPage) {
        emitLine(QStringLiteral("<tr><td>"));
        page().pageEject();
        emitLine(QStringLiteral("</td></tr>"));
    }

    // Heading: where the form goes.
    const TLetterAddressee& to = addressee(1);
    emitLine(QStringLiteral("<tr><td>"));
    emitLine(QStringLiteral("<table cellpadding=\"0\" cellspacing=\"0\">"));
    emitLine(QStringLiteral("<tr><td class=\"ClaimTitle\">HEALTH INSURANCE CLAIM FORM</td></tr>"));
    emitLine(QStringLiteral("<tr><td class=\"ClaimSubtitle\">Send Completed Claim Form to:</td></tr>"));
    for (const QString& line : {to.name, to.attention, to.address1, to.address2})
        if (!line.isEmpty())
            emitLine(QStringLiteral("<tr><td class=\"ClaimResp\">") + plain(line) + QStringLiteral("</td></tr>"));
    emitLine(QStringLiteral("<tr><td class=\"ClaimResp\">") +
             plain(to.city + QStringLiteral(", ") + to.state + QStringLiteral("  ") + to.postalCode) +
             QStringLiteral("</td></tr>"));
    emitBlankRow();
    emitLine(QStringLiteral("</table>"));
    emitLine(QStringLiteral("</td></tr>"));

    // Notice.
    openSection(section);
    emitRule(3);
    formRow({QStringLiteral("<td class=\"ClaimSubtitle\"><b>NOTICE TO ALL PARTIES COMPLETING THIS FORM:</b>"),
             QStringLiteral("Filling out this form with information known to be false or willfully omitting "
                            "important facts is an act of fraud. Criminal and/or civil penalties can result from "
                            "such acts.</td>")});
    emitRule(3);
    closeSection();

    // Policy.
    openSection(section);
    emitRule(4);
    formRow({title(2, QStringLiteral("POLICY IDENTIFICATION"))});
    emitRule(4);
    formRow({label(QStringLiteral("GROUP NUMBER")), label(QStringLiteral("IDENTIFICATION NUMBER"))});
    formRow({answer(plain(m_groupNumber)), answer(plain(m_idNumber))});
    emitRule(4);
    closeSection();

    // Patient.
    openSection(section);
    emitRule(5);
    formRow({title(3, QStringLiteral("PATIENT INFORMATION"))});
    emitRule(5);
    formRow({label(QStringLiteral("PATIENT'S FULL LEGAL NAME")), label(QStringLiteral("SOCIAL SECURITY NUMBER")),
             label(QStringLiteral("DATE OF BIRTH"))});
    formRow(
        {answer(upper(payment.lastName + QStringLiteral(", ") + payment.firstName + QStringLiteral(" ") + payment.mi)),
         answer(plain(payment.ssn)), answer(upper(longDate(payment.birthDate, QStringLiteral("mmm d, yyyy"))))});
    emitRule(5);
    formRow({label(QStringLiteral("RELATIONSHIP TO INSURED")), label(QStringLiteral("IF \"OTHER\" PLEASE EXPLAIN")),
             label(QStringLiteral("SEX"))});
    formRow({answer(upper(relationship)), answer(upper(payment.explainOther)), answer(upper(gender))});
    emitRule(5);
    formRow({wideLabel(QStringLiteral("CURRENT ADDRESS")), label(QStringLiteral("HOME PHONE"))});
    formRow({wideAnswer(upper(homeAddress)), answer(plain(homePhone))});
    emitRule(5);
    formRow({label(QStringLiteral("IF CLAIM IS FOR A CHILD 19 OR OLDER, IS CHILD...")),
             label(QStringLiteral("A FULL-TIME STUDENT?")), label(QStringLiteral("HANDICAPPED?"))});
    formRow({QStringLiteral("<td></td>"), answer(student), answer(handicapped)});
    emitRule(5);
    closeSection();

    // Payee.
    openSection(section);
    emitRule(3);
    formRow({title(1, QStringLiteral("PAYEE"))});
    emitRule(3);
    formRow({label(QStringLiteral("MAKE PAYMENT TO THE HEALTHCARE PROVIDER OR THE POLICY HOLDER?"))});
    formRow({answer(QStringLiteral("POLICY HOLDER"))});
    emitRule(3);
    closeSection();

    // Member.
    openSection(section);
    emitRule(5);
    formRow({title(3, QStringLiteral("MEMBER INFORMATION"))});
    emitRule(5);
    formRow({label(QStringLiteral("MEMBER NAME")), label(QStringLiteral("SOCIAL SECURITY NUMBER")),
             label(QStringLiteral("DATE OF BIRTH"))});
    formRow({answer(upper(m_memberName)), answer(plain(m_memberSSN)),
             answer(upper(longDate(m_memberBirthDate, QStringLiteral("mmm d, yyyy"))))});
    emitRule(5);
    formRow({wideLabel(QStringLiteral("CURRENT ADDRESS")), label(QStringLiteral("HOME PHONE"))});
    formRow({wideAnswer(upper(homeAddress)), answer(plain(homePhone))});
    emitRule(5);
    formRow({wideLabel(QStringLiteral("GROUP NAME")), label(QStringLiteral("WORK PHONE"))});
    formRow({wideAnswer(upper(m_groupName)), answer(plain(setting(QStringLiteral("WorkPhone"))))});
    emitRule(5);
    closeSection();

    // Claim.
    openSection(section);
    emitRule(5);
    formRow({title(3, QStringLiteral("CLAIM INFORMATION"))});
    emitRule(5);
    formRow({label(QStringLiteral("IS CLAIM FOR AN ACCIDENTAL INJURY?")),
             label(QStringLiteral("IS THIS A WORKERS COMPENSATION CLAIM?")),
             label(QStringLiteral("DATE OF ACCIDENT"))});
    formRow({answer(yesNo(accident)), answer(yesNo(payment.workersCompensation)), answer(plain(accidentDate))});
    emitRule(5);
    formRow({label(QStringLiteral("IS CLAIM FOR AN AUTOMOBILE INJURY?")),
             label(QStringLiteral("STATE OF AUTOMOBILE INJURY")), QStringLiteral("<td class=\"ClaimText\"></td>")});
    formRow({answer(yesNo(payment.autoAccident)), answer(payment.autoAccident ? upper(payment.autoAccidentState) : na),
             QStringLiteral("<td class=\"ClaimResp\"></td>")});
    emitRule(5);
    formRow({QStringLiteral("<td colspan=\"3\" class=\"ClaimText\">DESCRIBE INJURY</td>")});
    formRow({QStringLiteral("<td colspan=\"3\" class=\"ClaimResp\">") + upper(injury) + QStringLiteral("</td>")});
    emitRule(5);
    formRow({QStringLiteral("<td colspan=\"3\" class=\"ClaimText\"><b>NON-ACCIDENTAL</b> INJURY OR ILLNESS</td>")});
    emitRule(5);
    formRow({label(QStringLiteral("DATE FIRST TREATED")),
             QStringLiteral("<td colspan=\"2\" class=\"ClaimText\">DESCRIPTION OF THE CONDITION(S) FOR WHICH THE "
                            "PATIENT RECEIVED THESE SERVICES</td>")});
    formRow({QStringLiteral("<td class=\"ClaimResp\"></td>"),
             QStringLiteral("<td colspan=\"2\" class=\"ClaimResp\">") + upper(condition) + QStringLiteral("</td>")});
    emitRule(5);
    closeSection();

    // Other coverage.
    openSection(section);
    emitRule(5);
    formRow({title(3, QStringLiteral("OTHER COVERAGE INFORMATION"))});
    formRow({QStringLiteral("<td colspan=\"3\" class=\"ClaimText\">Are there any OTHER benefits available to you, "
                            "your spouse, or your dependants from OTHER Group Insurance, including OTHER ") +
             plain(m_carrier) +
             QStringLiteral(" policies, OTHER Emplorer, Labour, Professional Organizations, School, etc.?</td>")});
    emitOtherCoverage();
    closeSection();

    // Release.
    emitLine(QStringLiteral("<tr><td>"));
    emitLine(QStringLiteral("<table width=\"100%\" align=\"center\">"));
    emitLine(QStringLiteral(
                 "<tr><td colspan=\"4\" class=\"ClaimSubtitle\"><b>RELEASE OF INFORMATION: I Certify that the above "
                 "information is correct and that the bills attached were incurred by the patient listed above. I "
                 "authorize any medical professional, hospital, medical or medically related facility, pharmacy, "
                 "government agency, insurance company, or other person or firm to provide ") +
             plain(m_carrier) +
             QStringLiteral(" information, including copies or records, concerning advice, care or treatment "
                            "provided the patient above including, without limitation, information relating to "
                            "mental illness, use of drugs or alcohol, upon presentation of the original copy of this "
                            "signed authorization. </b>I understand that such information will be used by ") +
             plain(m_carrier) +
             QStringLiteral(" for the purpose of evaluating a claim for insurance benefits for services provided to "
                            "the patient named above. I understand that I or any authorized representative will "
                            "receive a copy of this authorization upon request. The authorization is valid from the "
                            "date signed for the duration of the claim.</td></tr>"));
    emitLine(QStringLiteral("<tr><td align=\"right\" class=\"ClaimSubtitle\">Policy Holder Sign Here:</td>"));
    emitLine(QStringLiteral("<td width=\"50%\"></td>"));
    emitLine(QStringLiteral("<td class=\"ClaimSubtitle\">Date:</td>"));
    emitLine(QStringLiteral("<td class=\"ClaimResp\">") +
             upper(longDate(TDate::today(), QStringLiteral("mmm d, yyyy"))) + QStringLiteral("</td></tr>"));
    emitLine(QStringLiteral("<tr><td></td><td class=\"ThinLine\">&nbsp;</td><td colspan=\"2\"></td></tr>"));
    emitLine(QStringLiteral("</table>"));
    emitLine(QStringLiteral("</td></tr>"));
    emitBlankRow();
    emitLine(
        QStringLiteral("<tr><td class=\"ClaimText\">This form was filled in by the policy holder from the "
                       "household's records. Please attach the itemized bills of the services claimed.</td></tr>"));
}

void TLetterReimbursementClaim::emitOtherCoverage()
{
    TDataController* data = TDataController::instance();
    TLiteQuery query(
        QStringLiteral("SELECT Policy.Carrier, Policy.IDNumber, Policy.PolicyStartDate, Policy.Address1, "
                       "Policy.Address2, Policy.City, Policy.State, Policy.PostalCode, Policy.Telephone, "
                       "Person.FirstName, Person.MI, Person.LastName, Person.SSN, RelationshipToInsured.Description, "
                       "Person.ExplainOtherRelationship FROM PersonPolicyMatrix, Policy, Person, "
                       "RelationshipToInsured WHERE ( ( PersonPolicyMatrix.PersonID = ") +
        data->QInt(m_insuredID) + QStringLiteral(" ) AND ( PersonPolicyMatrix.PolicyID <> ") + data->QInt(m_policyID) +
        QStringLiteral(" ) AND ( Person.RelationshipToInsured = RelationshipToInsured.Identifier ) AND ( "
                       "Policy.PrimaryInsuredID = Person.Identifier ) AND ( PersonPolicyMatrix.PolicyID = "
                       "Policy.Identifier ) ) ORDER BY Policy.Identifier"));
    bool any = false;
    for (; query.isOpen() && !query.eof(); query.next()) {
        QStringList row;
        for (int i = 0; i < 15; ++i)
            row.append(i == 2 ? longDate(query.asDateTime(i), QStringLiteral("mmm d, yyyy")) : query.asString(i));
        emitOtherCoverageBlock(&row);
        any = true;
    }
    if (!any)
        emitOtherCoverageBlock(nullptr);
}

void TLetterReimbursementClaim::emitOtherCoverageBlock(const QStringList* row)
{
    using namespace claim_letter;
    const QString na = answer(QStringLiteral("N/A"));
    const QString wideNa = wideAnswer(QStringLiteral("N/A"));
    auto at = [row](int i) { return row ? row->at(i) : QString(); };
    emitRule(5);
    formRow({wideLabel(QStringLiteral("POLICY HOLDER NAME")), label(QStringLiteral("SOCIAL SECURITY NUMBER"))});
    if (row)
        formRow({wideAnswer(upper(at(9) + (at(10).isEmpty() ? QString() : QStringLiteral(" ") + at(10)) +
                                  QStringLiteral(" ") + at(11))),
                 answer(plain(at(12)))});
    else
        formRow({wideNa, na});
    emitRule(5);
    formRow(
        {label(QStringLiteral("RELATIONSHIP TO INSURED")), wideLabel(QStringLiteral("IF \"OTHER\" PLEASE EXPLAIN"))});
    if (row)
        formRow({answer(upper(at(13))), at(13) == QStringLiteral("Other") ? wideAnswer(upper(at(14))) : wideNa});
    else
        formRow({na, wideNa});
    emitRule(5);
    formRow({label(QStringLiteral("INSURANCE CARRIER NAME")), label(QStringLiteral("POLICY NUMBER")),
             label(QStringLiteral("EFFECTIVE DATE"))});
    if (row)
        formRow({answer(upper(at(0))), answer(upper(at(1))), answer(upper(at(2)))});
    else
        formRow({na, na, na});
    emitRule(5);
    formRow({wideLabel(QStringLiteral("ADDRESS")), label(QStringLiteral("TELEPHONE NUMBER"))});
    if (row)
        formRow({wideAnswer(upper(addressLine({at(3), at(4), at(5)}, at(6), at(7)))), answer(upper(at(8)))});
    else
        formRow({wideNa, na});
    emitRule(5);
}

// --- Claiming the chosen payments ---

int TLetterReimbursementClaim::claimPayments(const QList<int>& chosen, bool printForms, bool coverLetter,
                                             bool printNothing)
{
    QList<int> payments;
    for (const int id : chosen)
        if (id > 0 && !payments.contains(id))
            payments.append(id);
    if (payments.isEmpty())
        return 0;
    const QString list = claim_letter::joined(payments);

    // The payments a letter can list, by policy: with a visit of a family member, and an
    // account of a policy that names its primary insured.
    TLiteQuery listable(
        QStringLiteral("SELECT HealthcareProviderAccount.PolicyID, Payment.Identifier FROM Person, Person "
                       "Insured, Policy, MedicalVisit, HealthcareProvider, HealthcareProviderAccount, Payment "
                       "WHERE ( ( Policy.Identifier = HealthcareProviderAccount.PolicyID ) AND ( "
                       "Policy.PrimaryInsuredID = Insured.Identifier ) AND ( HealthcareProvider.Identifier = "
                       "HealthcareProviderAccount.HealthcareProviderID ) AND ( "
                       "HealthcareProviderAccount.Identifier = Payment.ProviderAccountID ) AND ( "
                       "MedicalVisit.Identifier = Payment.MedicalVisitID ) AND ( Person.Identifier = "
                       "MedicalVisit.PersonID ) AND ( Payment.Identifier IN ( ") +
        list + QStringLiteral(" ) ) ) ORDER BY HealthcareProviderAccount.PolicyID, Payment.Identifier"));
    if (!listable.isOpen())
        return 0;
    QList<int> policies;
    QList<QList<int>> byPolicy;
    QSet<int> found;
    for (; !listable.eof(); listable.next()) {
        const int policy = listable.asInteger(0);
        if (policies.isEmpty() || policies.last() != policy) {
            policies.append(policy);
            byPolicy.append(QList<int>());
        }
        byPolicy.last().append(listable.asInteger(1));
        found.insert(listable.asInteger(1));
    }
    listable.close();

    QStringList refused;
    for (const int id : std::as_const(payments)) {
        if (found.contains(id))
            continue;
        const QString description =
            TLiteQuery::singleString(QStringLiteral("SELECT Description FROM Payment WHERE Identifier = ") +
                                         TDataController::instance()->QInt(id),
                                     true);
        refused.append(description.isEmpty() ? QStringLiteral("Payment %1").arg(id) : description);
    }
    if (!refused.isEmpty()) {
        TfrmMessageDlg::showMessage(
            QStringLiteral("No claim was written. A claim letter lists a payment with the visit it paid for (and the "
                           "family member of that visit) and the policy of the provider's account, and these payments "
                           "have none:\r\n\r\n") +
                refused.join(QStringLiteral("\r\n")) +
                QStringLiteral("\r\n\r\nRecord the visit of each of these payments (or untick them) and write the "
                               "claim letter again."),
            mkWarning, mbOK, 0);
        return 0;
    }

    if (printNothing) {
        // Filing the claims without a letter is one action: the claims of every policy are
        // stored in one transaction, all or none, and announced after it.
        const bool stored = TDataController::instance()->storeInTransaction([&byPolicy] {
            for (const QList<int>& group : std::as_const(byPolicy)) {
                TLetterReimbursementClaim claims;
                claims.setPayments(group);
                if (!claims.markOnly())
                    return false;
            }
            return true;
        });
        if (!stored)
            return 0;
        announceClaims(nullptr);
        return static_cast<int>(byPolicy.size());
    }

    int filed = 0;
    for (const QList<int>& group : std::as_const(byPolicy)) {
        // The letter lives as long as the window that shows it; one never shown goes now.
        QPointer<TLetterReimbursementClaim> letter = new TLetterReimbursementClaim();
        letter->setPayments(group);
        letter->setPrintForms(printForms);
        letter->setCoverLetter(coverLetter || !printForms);
        bool done = false;
        try {
            done = letter->run();
        } catch (...) {
            delete letter.data();
            throw;
        }
        if (done)
            ++filed;
        if (!done && letter)
            delete letter.data();
        if (!done)
            break;  // the data controller has told the user why; the letters before stay filed
    }
    return filed;
}
