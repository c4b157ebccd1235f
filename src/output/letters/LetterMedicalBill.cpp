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

// --- The records of a bill ---

TBillRecords::TBillRecords()
    : bill(std::make_unique<TMedicalBillSchema>()),
      account(std::make_unique<THealthcareProviderAccountSchema>()),
      policy(std::make_unique<TPolicySchema>()),
      provider(std::make_unique<THealthcareProviderSchema>())
{
}

TBillRecords::~TBillRecords() = default;

void TBillRecords::load(int billID, const std::function<void(const QString& what, int identifier)>& missing)
{
    auto restore = [&missing](TTableSchema& schema, int identifier, const QString& what) {
        schema.reset();
        schema.setFieldValue(0, identifier);
        if (identifier <= 0 || !schema.restore())
            missing(what, identifier);
    };
    restore(*bill, billID, QStringLiteral("Medical Bill"));
    restore(*account, bill->getProviderAccountID(), QStringLiteral("Healthcare Provider Account"));
    restore(*policy, account->getPolicyID(), QStringLiteral("Healthcare Policy"));
    restore(*provider, account->getHealthcareProviderID(), QStringLiteral("Healthcare Provider"));
}

QString TBillRecords::greeting() const
{
    const QString salutation = TLetterMedicalBill::providerSalutation(*provider);
    return salutation.isEmpty() ? QStringLiteral("Dear Healthcare Provider,")
                                : QStringLiteral("Dear ") + TToolbox::HTMLEncode(salutation) + QStringLiteral(",");
}

// --- The letter ---

TLetterMedicalBill::TLetterMedicalBill()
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

        m_records.load(id, [](const QString& what, int identifier) {
            throw ELetterMedicalBillError(QStringLiteral("setMedicalBillID - cannot restore ") + what +
                                              QStringLiteral(" record %1!").arg(identifier),
                                          0);
        });

        addressee(1) = addresseeAt(m_records.provider->getCompanyName(), QString(), m_records.provider->getAddress1(),
                                   m_records.provider->getAddress2(), m_records.provider->getCity(),
                                   m_records.provider->getState(), m_records.provider->getPostalCode());

        if (m_records.bill->getStatus() == kUnrecognizedCharges && !selectUnrecognizedCharges())
            return false;
        if (m_copyCarrier)
            addressee(2) = addresseeAt(m_records.policy->getCarrier(), QString(), m_records.policy->getAddress1(),
                                       m_records.policy->getAddress2(), m_records.policy->getCity(),
                                       m_records.policy->getState(), m_records.policy->getPostalCode());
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
    if (!m_records.account->getAccountNumber().isEmpty())
        labelRow(QStringLiteral("Account Nr."), m_records.account->getAccountNumber());
    if (!m_records.bill->getInvoiceNumber().isEmpty())
        labelRow(QStringLiteral("Invoice Nr."), m_records.bill->getInvoiceNumber());
    labelRow(QStringLiteral("Invoice Date"), longDate(m_records.bill->getStatementDate()));
    labelRow(QStringLiteral("Service Date"), longDate(m_records.bill->getServiceDate()));
    emitLine(QStringLiteral("</table>"));
    emitLine(QStringLiteral("</td></tr>"));
    emitBlankRow();

    // The salutation.
    emitLine(bodyRow(m_records.greeting()));

    // The common paragraph.
    emitBlankRow();
    emitLine(QStringLiteral("<tr><td class=\"BodyText\">Regarding the above referenced bill dated ") +
             text(longDate(m_records.bill->getStatementDate())) + QStringLiteral(", "));
    emitLine(
        QStringLiteral("I am unable to pay the amount you have indicated as the Patient's Responsibility at this "
                       "time."));
    emitLine(QStringLiteral("</td></tr>"));
    emitBlankRow();

    if (m_records.bill->getStatus() == kWrongCoverage)
        emitWrongCoverage();
    else if (m_records.bill->getStatus() == kUnrecognizedCharges)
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
    labelRow(QStringLiteral("Carrier Name"), m_records.policy->getCarrier());
    labelRow(QStringLiteral("Effective Date"), longDate(m_records.policy->getPolicyStartDate()));
    labelRow(QStringLiteral("Group Number"), m_records.policy->getGroupNumber());
    labelRow(QStringLiteral("Identification Number"), m_records.policy->getIDNumber());
    if (!m_records.policy->getTelephone().isEmpty())
        labelRow(QStringLiteral("Contact Telephone"), m_records.policy->getTelephone());
    if (!m_records.policy->getAddress1().isEmpty()) {
        labelRow(QStringLiteral("Contact Address"), m_records.policy->getAddress1());
        auto more = [this](const QString& value) {
            emitLine(QStringLiteral("<tr><td></td><td class=\"BoldText\">") + text(value) +
                     QStringLiteral("</td></tr>"));
        };
        if (!m_records.policy->getAddress2().isEmpty())
            more(m_records.policy->getAddress2());
        more(m_records.policy->getCity() + QStringLiteral(", ") + m_records.policy->getState() + QStringLiteral("  ") +
             m_records.policy->getPostalCode());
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
        emitLine(bodyRow(QStringLiteral("cc: ") + text(m_records.policy->getCarrier()) + QStringLiteral(" re: ") +
                         text(m_records.policy->getIDNumber())));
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
