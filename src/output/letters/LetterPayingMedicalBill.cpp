#include "output/letters/LetterPayingMedicalBill.h"

#include "foundation/Date.h"
#include "foundation/Toolbox.h"
#include "foundation/VantrellException.h"
#include "output/letters/LetterMedicalBill.h"
#include "schemas/household/PolicySchema.h"
#include "schemas/providers/HealthcareProviderAccountSchema.h"
#include "schemas/providers/HealthcareProviderSchema.h"
#include "schemas/providers/MedicalBillSchema.h"

TLetterPayingMedicalBill::TLetterPayingMedicalBill()
    : m_bill(std::make_unique<TMedicalBillSchema>()),
      m_provider(std::make_unique<THealthcareProviderSchema>()),
      m_account(std::make_unique<THealthcareProviderAccountSchema>()),
      m_policy(std::make_unique<TPolicySchema>())
{
    setCaption(QStringLiteral("Re: Medical Bill"));
    setFileName(setting(QStringLiteral("ReportFolder")) + QStringLiteral("MedicalBillLetter"));
}

TLetterPayingMedicalBill::~TLetterPayingMedicalBill() = default;

bool TLetterPayingMedicalBill::setMedicalBillID(int id)
{
    m_billID = id;
    auto load = [](TTableSchema& schema, int identifier, const char* what) {
        schema.reset();
        schema.setFieldValue(0, identifier);
        if (identifier <= 0 || !schema.restore())
            throw TVantrellException(QStringLiteral("TLetterPayingMedicalBill::setMedicalBillID - cannot restore ") +
                                     QString::fromLatin1(what) + QStringLiteral(" record!"));
    };
    load(*m_bill, id, "Medical Bill");
    load(*m_account, m_bill->getProviderAccountID(), "Healthcare Provider Account");
    load(*m_policy, m_account->getPolicyID(), "Healthcare Policy");
    load(*m_provider, m_account->getHealthcareProviderID(), "Healthcare Provider");

    // The bar code digits: the postal code's digits whatever their number (with the
    // delivery-point digits after a ZIP+4 code), then the check digit.
    QString digits;
    for (const QChar c : m_provider->getPostalCode())
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    if (digits.size() == 9)
        digits += extractDigits(m_provider->getAddress1());
    addressee(1) =
        addresseeAt(m_provider->getCompanyName(), QString(), m_provider->getAddress1(), m_provider->getAddress2(),
                    m_provider->getCity(), m_provider->getState(), m_provider->getPostalCode());
    addressee(1).barcodeDigits = digits + postnetCheckDigit(digits);
    return compose();
}

double TLetterPayingMedicalBill::paymentAmount() const
{
    return m_bill->isNull(TMedicalBillSchema::fPatientAmount) ? m_bill->getTotalAmount() : m_bill->getPatientAmount();
}

void TLetterPayingMedicalBill::emitStyles()
{
    appendLetterStyles();
}

QString TLetterPayingMedicalBill::fontTag() const
{
    return QStringLiteral("<font face=\"") + text(setting(QStringLiteral("LetterBodyTypeface.Name"))) +
        QStringLiteral("\" size=\"2\" color=\"Black\">");
}

void TLetterPayingMedicalBill::labelRow(const QString& label, const QString& value)
{
    const QString font = fontTag();
    emitLine(QStringLiteral("<tr><td align=\"right\">") + font + label + QStringLiteral("&nbsp;</font></td><td>") +
             font + QStringLiteral("<b>") + text(value) + QStringLiteral("</b></font></td></tr>"));
}

void TLetterPayingMedicalBill::emitBody()
{
    const QString font = fontTag();
    emitLine(QStringLiteral("<tr><td>"));
    emitLine(QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" align=\"left\" bgcolor=\"#E0E0E0\">"));
    emitLine(QStringLiteral("<tr><td colspan=\"2\" align=\"center\">") + font +
             QStringLiteral("<b>Concerning your Invoice</b></font></td></tr>"));
    if (!m_account->getAccountNumber().isEmpty())
        labelRow(QStringLiteral("Account Nr."), m_account->getAccountNumber());
    if (!m_bill->getInvoiceNumber().isEmpty())
        labelRow(QStringLiteral("Invoice Nr."), m_bill->getInvoiceNumber());
    labelRow(QStringLiteral("Invoice Date"), longDate(m_bill->getStatementDate()));
    labelRow(QStringLiteral("Service Date"), longDate(m_bill->getServiceDate()));
    emitLine(QStringLiteral("</table>"));
    emitLine(QStringLiteral("</td></tr>"));
    emitBlankRow();

    const QString salutation = TLetterMedicalBill::providerSalutation(*m_provider);
    emitLine(QStringLiteral("<tr><td>") + font +
             (salutation.isEmpty() ? QStringLiteral("Dear Healthcare Provider,")
                                   : QStringLiteral("Dear ") + text(salutation) + QStringLiteral(",")) +
             QStringLiteral("</font></td></tr>"));

    emitBlankRow();
    emitLine(QStringLiteral("<tr><td>") + font + QStringLiteral("Regarding the above referenced bill dated ") +
             text(longDate(m_bill->getStatementDate())) + QStringLiteral(", "));
    emitLine(
        QStringLiteral("enclosed is my payment for the amount you have indicated as the Patient's Responsibility, $") +
        text(TToolbox::formatCurrency(paymentAmount())) + QStringLiteral("."));
    emitLine(QStringLiteral("</font></td></tr>"));
    emitBlankRow();
}
