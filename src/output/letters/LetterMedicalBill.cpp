#include "output/letters/LetterMedicalBill.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "foundation/Date.h"
#include "foundation/HtmlHelp.h"
#include "foundation/IsXxx.h"
#include "foundation/Toolbox.h"
#include "schemas/household/CorrespondenceSchema.h"
#include "schemas/household/PolicySchema.h"
#include "schemas/providers/HealthcareProviderAccountSchema.h"
#include "schemas/providers/HealthcareProviderSchema.h"
#include "schemas/providers/MedicalBillSchema.h"
#include "ui/controls/DialogToolbar.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteCheckListBox.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/ModalRunner.h"

namespace {

constexpr int kLetterType = 1;
QString bodyRow(const QString& content)
{
    return QStringLiteral("<tr><td class=\"BodyText\">") + content + QStringLiteral("</td></tr>");
}

}  // namespace

// --- The letter ---

TLetterMedicalBill::TLetterMedicalBill()
    : m_bill(std::make_unique<TMedicalBillSchema>()),
      m_provider(std::make_unique<THealthcareProviderSchema>()),
      m_account(std::make_unique<THealthcareProviderAccountSchema>()),
      m_policy(std::make_unique<TPolicySchema>())
{
    setCaption(QStringLiteral("Re: Medical Bill"));
    setFileName(setting(QStringLiteral("ReportFolder")) + QStringLiteral("MedicalBillLetter"));
}

TLetterMedicalBill::~TLetterMedicalBill() = default;

bool TLetterMedicalBill::setMedicalBillID(int id)
{
    if (id <= 0)
        return false;
    return failure::guarded<ELetterMedicalBillError>(0, "setMedicalBillID", [&] {
        m_billID = id;
        correspondence().setMedicalBillID(id);
        correspondence().setLetterType(kLetterType);

        auto load = [](TTableSchema& schema, int identifier, const QString& what) {
            schema.reset();
            schema.setFieldValue(0, identifier);
            if (!schema.restore())
                throw ELetterMedicalBillError(QStringLiteral("setMedicalBillID - cannot restore ") + what +
                                                  QStringLiteral(" record %1!").arg(identifier),
                                              0);
        };
        load(*m_bill, id, QStringLiteral("Medical Bill"));
        load(*m_account, m_bill->getProviderAccountID(), QStringLiteral("Healthcare Provider Account"));
        load(*m_policy, m_account->getPolicyID(), QStringLiteral("Healthcare Policy"));
        load(*m_provider, m_account->getHealthcareProviderID(), QStringLiteral("Healthcare Provider"));

        addressee(1) =
            addresseeAt(m_provider->getCompanyName(), QString(), m_provider->getAddress1(), m_provider->getAddress2(),
                        m_provider->getCity(), m_provider->getState(), m_provider->getPostalCode());

        if (m_bill->getStatus() == kUnrecognizedCharges && !selectUnrecognizedCharges())
            return false;
        if (m_copyCarrier)
            addressee(2) =
                addresseeAt(m_policy->getCarrier(), QString(), m_policy->getAddress1(), m_policy->getAddress2(),
                            m_policy->getCity(), m_policy->getState(), m_policy->getPostalCode());
        return compose();
    });
}

bool TLetterMedicalBill::selectUnrecognizedCharges()
{
    TfrmSelectUnrecognizedCharges picker(applicationMainForm());
    picker.loadCharges(m_billID);
    if (!picker.execute())
        return false;
    m_copyCarrier = picker.copyToCarrier();
    m_charges = picker.getSelectedCharges().mid(0, kMaxCharges);
    return true;
}

void TLetterMedicalBill::emitStyles()
{
    appendLetterStyles();
}

QString TLetterMedicalBill::providerSalutation(const THealthcareProviderSchema& provider)
{
    TCustomControllerManager& cache = TCustomControllerManager::instance();
    const QString salutationList = QStringLiteral("SalutationList");
    QString title;
    QString lastName;
    if (!provider.getDoctorLastName().isEmpty()) {
        lastName = provider.getDoctorLastName();
        title = cache.getDescriptionById(salutationList, provider.getDoctorSalutation());
        if (title.isEmpty())
            title = QStringLiteral("Dr.");
    } else if (!provider.getContactLastName().isEmpty()) {
        lastName = provider.getContactLastName();
        title = cache.getDescriptionById(salutationList, provider.getContactSalutation());
        if (title.isEmpty())
            title = provider.getContactFirstName();
    }
    return lastName.isEmpty() ? QString() : title + QStringLiteral(" ") + lastName;
}

void TLetterMedicalBill::labelRow(const QString& label, const QString& value)
{
    emitLine(QStringLiteral("<tr><td class=\"BodyText\" align=\"right\">") + label +
             QStringLiteral("&nbsp;</td><td class=\"BoldText\">") + text(value) + QStringLiteral("</td></tr>"));
}

void TLetterMedicalBill::emitBody()
{
    // The invoice box.
    emitLine(QStringLiteral("<tr><td>"));
    emitLine(QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" align=\"left\" bgcolor=\"#E0E0E0\">"));
    emitLine(
        QStringLiteral("<tr><td class=\"BoldText\" colspan=\"2\" align=\"center\">Concerning your Invoice</td></tr>"));
    if (!m_account->getAccountNumber().isEmpty())
        labelRow(QStringLiteral("Account Nr."), m_account->getAccountNumber());
    if (!m_bill->getInvoiceNumber().isEmpty())
        labelRow(QStringLiteral("Invoice Nr."), m_bill->getInvoiceNumber());
    labelRow(QStringLiteral("Invoice Date"), longDate(m_bill->getStatementDate()));
    labelRow(QStringLiteral("Service Date"), longDate(m_bill->getServiceDate()));
    emitLine(QStringLiteral("</table>"));
    emitLine(QStringLiteral("</td></tr>"));
    emitBlankRow();

    // The salutation.
    const QString salutation = providerSalutation(*m_provider);
    if (salutation.isEmpty())
        emitLine(bodyRow(QStringLiteral("Dear Healthcare Provider,")));
    else
        emitLine(bodyRow(QStringLiteral("Dear ") + text(salutation) + QStringLiteral(",")));

    // The common paragraph.
    emitBlankRow();
    emitLine(QStringLiteral("<tr><td class=\"BodyText\">Regarding the above referenced bill dated ") +
             text(longDate(m_bill->getStatementDate())) + QStringLiteral(", "));
    emitLine(
        QStringLiteral("I am unable to pay the amount you have indicated as the Patient's Responsibility at this "
                       "time."));
    emitLine(QStringLiteral("</td></tr>"));
    emitBlankRow();

    if (m_bill->getStatus() == kWrongCoverage)
        emitWrongCoverage();
    else if (m_bill->getStatus() == kUnrecognizedCharges)
        emitUnrecognizedCharges();
}

void TLetterMedicalBill::emitWrongCoverage()
{
    emitLine(bodyRow(QStringLiteral(
        "The reason I cannot pay is because you have incorrect or missing health insurance coverage information on "
        "file for me. Following is my correct information:")));
    emitBlankRow();
    emitLine(QStringLiteral("<tr><td>"));
    emitLine(QStringLiteral("<table align=\"center\" cellpadding=\"0\" cellspacing=\"0\">"));
    labelRow(QStringLiteral("Carrier Name"), m_policy->getCarrier());
    labelRow(QStringLiteral("Effective Date"), longDate(m_policy->getPolicyStartDate()));
    labelRow(QStringLiteral("Group Number"), m_policy->getGroupNumber());
    labelRow(QStringLiteral("Identification Number"), m_policy->getIDNumber());
    if (!m_policy->getTelephone().isEmpty())
        labelRow(QStringLiteral("Contact Telephone"), m_policy->getTelephone());
    if (!m_policy->getAddress1().isEmpty()) {
        labelRow(QStringLiteral("Contact Address"), m_policy->getAddress1());
        auto more = [this](const QString& value) {
            emitLine(QStringLiteral("<tr><td></td><td class=\"BoldText\">") + text(value) +
                     QStringLiteral("</td></tr>"));
        };
        if (!m_policy->getAddress2().isEmpty())
            more(m_policy->getAddress2());
        more(m_policy->getCity() + QStringLiteral(", ") + m_policy->getState() + QStringLiteral("  ") +
             m_policy->getPostalCode());
    }
    emitLine(QStringLiteral("</table>"));
    emitLine(QStringLiteral("</td></tr>"));
    emitBlankRow();
    emitLine(
        bodyRow(QStringLiteral("Please correct this information in your files, resubmit this claim to my "
                               "carrier, then bill me for the appropriate amount.")));
}

void TLetterMedicalBill::emitUnrecognizedCharges()
{
    QStringList identifiers;
    for (const int id : std::as_const(m_charges))
        identifiers.append(QString::number(id));
    emitLine(
        bodyRow(QStringLiteral("The reason I cannot pay is because I can not recognize some of the services for "
                               "which I have been billed. Following are the unrecognized items:")));
    emitBlankRow();
    emitLine(QStringLiteral("<tr><td><table cellpadding=\"0\" cellspacing=\"10\">"));
    if (!identifiers.isEmpty()) {
        TLiteQuery query(
            QStringLiteral("SELECT ServiceDescription, Cost FROM MedicalBillDetails WHERE Identifier IN ( ") +
            identifiers.join(QStringLiteral(", ")) + QStringLiteral(" ) ORDER BY Identifier"));
        for (; query.isOpen() && !query.eof(); query.next())
            emitLine(QStringLiteral("<tr><td align=\"left\" class=\"BodyText\">") + text(query.asString(0)) +
                     QStringLiteral("</td><td class=\"BoldText\" align=\"right\">") +
                     text(TToolbox::formatCurrencyField(query.getField(1))) + QStringLiteral("</td></tr>"));
    }
    emitLine(QStringLiteral("</table></td></tr>"));
    emitBlankRow();
    emitLine(bodyRow(QStringLiteral("If the above charges are correct, please call me at ") +
                     text(setting(QStringLiteral("HomePhone"))) +
                     QStringLiteral(" to discuss them. If they are incorrect, please correct them in your files, "
                                    "resubmit this claim to my carrier, then bill me for the appropriate amount.")));
}

void TLetterMedicalBill::emitClosing()
{
    TLetterComposerController::emitClosing();
    if (m_copyCarrier) {
        emitBlankRow();
        emitLine(bodyRow(QStringLiteral("cc: ") + text(m_policy->getCarrier()) + QStringLiteral(" re: ") +
                         text(m_policy->getIDNumber())));
    }
}

// --- The line picker ---

TfrmSelectUnrecognizedCharges::TfrmSelectUnrecognizedCharges(QWidget* owner)
    : TViewDialog(owner, QStringLiteral("frmSelectUnrecognizedCharges"))
{
    setWindowTitle(QStringLiteral("Letter to Healthcare Provider re: Unrecognized Charges"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(8);
    const TDialogToolbar toolbar = addDialogToolbar(this, column);
    m_cmdOK = toolbar.ok;
    m_cmdOK->setDefault(true);
    m_cmdCancel = toolbar.cancel;
    m_cmdCancel->setCancel(true);
    m_cmdHelp = toolbar.help;
    m_cmdHelp->setEnabled(helpAvailable());

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 0, 10, 0);
    body->setSpacing(8);
    auto* warning = new TLiteLabel(
        QStringLiteral("IMPORTANT! Please keep in mind that just because you don't recognize a charge, that doesn't "
                       "automatically make it fraud! Make your correspondence a reflection of your willingness to "
                       "resolve this matter to the benefit of all concerned parties."),
        this);
    warning->setObjectName(QStringLiteral("Label1"));
    warning->setWordWrap(true);
    warning->setAlignment(Qt::AlignCenter);
    QFont bold = warning->font();
    bold.setBold(true);
    warning->setFont(bold);
    QPalette highlight = warning->palette();
    highlight.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
    warning->setPalette(highlight);
    body->addWidget(warning);

    m_chkCCCarrier = new TLiteCheckBox(QStringLiteral("CC: this letter to your Insurance Carrier"), this);
    m_chkCCCarrier->setObjectName(QStringLiteral("chkCCCarrier"));
    body->addWidget(m_chkCCCarrier);
    auto* prompt = new TLiteLabel(QStringLiteral("Select the items that are the subject of this letter:"), this);
    prompt->setObjectName(QStringLiteral("Label2"));
    body->addWidget(prompt);
    m_list = new TLiteCheckListBox(this);
    m_list->setObjectName(QStringLiteral("list"));
    prompt->setBuddy(m_list);
    body->addWidget(m_list, 1);
    column->addLayout(body, 1);

    connect(m_list, &QListWidget::itemChanged, this, [this] { enableControls(); });
    connect(m_list, &QListWidget::itemClicked, this, [this] { enableControls(); });
    setFixedSize(460, 380);
}

void TfrmSelectUnrecognizedCharges::loadCharges(int billID)
{
    m_list->clear();
    TLiteQuery query(QStringLiteral("SELECT Identifier, ServiceDescription, Cost FROM MedicalBillDetails WHERE "
                                    "MedicalBillID = ") +
                     TDataController::instance()->QInt(billID) + QStringLiteral(" ORDER BY Identifier"));
    for (int shown = 0; query.isOpen() && !query.eof(); query.next()) {
        if (shown++ >= TLetterMedicalBill::kMaxCharges)
            continue;  // read, not shown
        m_list->addItem(
            query.asInteger(0),
            query.asString(1) + QStringLiteral(" for ") + trim(TToolbox::formatCurrencyField(query.getField(2))));
    }
}

bool TfrmSelectUnrecognizedCharges::execute()
{
    enableControls();
    return IModalRunner::runCentred(*this) == mrOk;
}

QList<int> TfrmSelectUnrecognizedCharges::getSelectedCharges() const
{
    QList<int> chosen;
    for (int i = 0; i < m_list->count() && chosen.size() < TLetterMedicalBill::kMaxCharges; ++i)
        if (m_list->getChecked(i))
            chosen.append(m_list->getIdentifier(i));
    return chosen;
}

bool TfrmSelectUnrecognizedCharges::copyToCarrier() const
{
    return m_chkCCCarrier->isChecked();
}

void TfrmSelectUnrecognizedCharges::enableControls()
{
    m_cmdOK->setEnabled(m_list->getCheckedCount() > 0);
}
