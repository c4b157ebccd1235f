#include "output/letters/LetterPayingMedicalBill.h"

#include "foundation/Date.h"
#include "foundation/Toolbox.h"
#include "foundation/VantrellException.h"
#include "schemas/household/PolicySchema.h"
#include "schemas/providers/HealthcareProviderAccountSchema.h"
#include "schemas/providers/HealthcareProviderSchema.h"
#include "schemas/providers/MedicalBillSchema.h"

TLetterPayingMedicalBill::TLetterPayingMedicalBill()
{
    setCaption(QStringLiteral("Re: Medical Bill"));
    setFileName(setting(QStringLiteral("ReportFolder")) + QStringLiteral("MedicalBillLetter"));
}

TLetterPayingMedicalBill::~TLetterPayingMedicalBill() = default;

bool TLetterPayingMedicalBill::setMedicalBillID(int id)
{
    m_billID = id;
    m_records.load(id, [](const QString& what, int) {
        throw TVantrellException(QStringLiteral("TLetterPayingMedicalBill::setMedicalBillID - cannot restore ") + what +
                                 QStringLiteral(" record!"));
    });

    // The bar code digits: the postal code's digits whatever their number (with the
    // delivery-point digits after a ZIP+4 code), then the check digit.
    QString digits;
    for (const QChar c : m_records.provider->getPostalCode())
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    if (digits.size() == 9)
        digits += extractDigits(m_records.provider->getAddress1());
    addressee(1) = addresseeAt(m_records.provider->getCompanyName(), QString(), m_records.provider->getAddress1(),
                               m_records.provider->getAddress2(), m_records.provider->getCity(),
                               m_records.provider->getState(), m_records.provider->getPostalCode());
    addressee(1).barcodeDigits = digits + postnetCheckDigit(digits);
    return compose();
}

double TLetterPayingMedicalBill::paymentAmount() const
{
    return m_records.bill->isNull(TMedicalBillSchema::fPatientAmount) ? m_records.bill->getTotalAmount()
                                                                      : m_records.bill->getPatientAmount();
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
    if (!m_records.account->getAccountNumber().isEmpty())
        labelRow(QStringLiteral("Account Nr."), m_records.account->getAccountNumber());
    if (!m_records.bill->getInvoiceNumber().isEmpty())
        labelRow(QStringLiteral("Invoice Nr."), m_records.bill->getInvoiceNumber());
    labelRow(QStringLiteral("Invoice Date"), longDate(m_records.bill->getStatementDate()));
    labelRow(QStringLiteral("Service Date"), longDate(m_records.bill->getServiceDate()));
    emitLine(QStringLiteral("</table>"));
    emitLine(QStringLiteral("</td></tr>"));
    emitBlankRow();

    emitLine(QStringLiteral("<tr><td>") + font + m_records.greeting() + QStringLiteral("</font></td></tr>"));

    emitBlankRow();
    emitLine(QStringLiteral("<tr><td>") + font + QStringLiteral("Regarding the above referenced bill dated ") +
             text(longDate(m_records.bill->getStatementDate())) + QStringLiteral(", "));
    emitLine(
        QStringLiteral("enclosed is my payment for the amount you have indicated as the Patient's Responsibility, $") +
        text(TToolbox::formatCurrency(paymentAmount())) + QStringLiteral("."));
    emitLine(QStringLiteral("</font></td></tr>"));
    emitBlankRow();
}
