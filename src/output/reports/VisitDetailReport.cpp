#include "output/reports/VisitDetailReport.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/HtmlHelp.h"
#include "foundation/Settings.h"
#include "output/reports/ReportPage.h"
#include "shell/Main.h"
#include "ui/controls/DialogToolbar.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/ModalRunner.h"
#include "ui/web/HTTP.h"

// --- The report ---

void TVisitDetailReport::run()
{
    auto report = std::make_unique<TVisitDetailReport>();
    if (report->ask())
        report->execute();
}

bool TVisitDetailReport::ask()
{
    TfrmAskVisitDetailReport dialog(TfrmMain::instance());
    if (!dialog.showDialog())
        return false;
    visitID = dialog.getVisitID();
    options = dialog.getOptions();
    return true;
}

void TVisitDetailReport::execute()
{
    TDataController* dc = TDataController::instance();
    const QString select =
        TVisitDetailSections::visitSelect(QStringLiteral("MedicalVisit.Identifier = ") + dc->QInt(visitID), false);
    TVisitDetailSections sections(dc, options);
    std::unique_ptr<THTTP> page = reportPage::create();
    TVisitDetailHTMLReport writer(page.get());
    if (options.exportFormat)
        writer.setExcelCompatible(true);
    const QString style = TVisitDetailSections::styleSheet();
    TLiteQuery visit(dc, select);
    page->appendStyle(style);
    reportPage::open(*page, TVisitDetailSections::pageTitle(), TVisitDetailSections::fileBase());
    m_pageFile = page->getOutputFileName();
    if (visit.isOpen() && !visit.eof())
        sections.writeVisitHeader(*page, visit, visitID, true);
    else
        reportPage::writeTitleTable(*page, TVisitDetailSections::pageTitle());
    sections.writeBills(*page, visitID);
    sections.writeEOBs(*page, visitID);
    sections.writePayments(*page, visitID);
    sections.writeCorrespondence(*page, visitID);
    sections.writeSummary(*page);
    reportPage::finish(*page);
}

// --- The parameter dialog ---

TfrmAskVisitDetailReport::TfrmAskVisitDetailReport(QWidget* owner)
    : TfrmAskVisitDetailReport(owner, QStringLiteral("frmAskVisitDetailReport"),
                               QStringLiteral("Details of a Single Provider Visit"), QStringLiteral("&Visit:"),
                               QStringLiteral("listVisits"), QStringLiteral("MedicalVisit"))
{
}

TfrmAskVisitDetailReport::TfrmAskVisitDetailReport(QWidget* owner, const QString& name, const QString& caption,
                                                   const QString& listLabel, const QString& listName,
                                                   const QString& listTable)
    : TViewDialog(owner, name)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(6);
    const TDialogToolbar toolbar = addDialogToolbar(this, column);
    m_cmdOK = toolbar.ok;
    m_cmdOK->setDefault(true);
    m_cmdCancel = toolbar.cancel;
    m_cmdCancel->setCancel(true);
    m_cmdHelp = toolbar.help;
    connect(m_cmdHelp, &TLiteSpeedButton::OnClick, this, [this] {
        if (TfrmMain* main = TfrmMain::instance())
            main->helpContext(m_helpTopic);
    });

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 4, 12, 4);
    body->setSpacing(6);
    column->addLayout(body);

    m_chkExportFormat = new TLiteCheckBox(QStringLiteral("Format for Spreadsheet Export"), this);
    m_chkExportFormat->setObjectName(QStringLiteral("chkExportFormat"));
    body->addWidget(m_chkExportFormat);

    auto* label = new QLabel(listLabel, this);
    m_listVisits = new TLiteComboBox(this);
    m_listVisits->setObjectName(listName);
    m_listVisits->setMinimumWidth(360);
    label->setBuddy(m_listVisits);
    body->addWidget(label);
    body->addWidget(m_listVisits);
    m_listVisits->setLookupTable(listTable);
    m_listVisits->setCurrentIndex(-1);
    connect(m_listVisits, &QComboBox::currentIndexChanged, this, [this] { enableControls(); });

    auto* extra = new QVBoxLayout;
    m_extraRow = extra;
    body->addLayout(extra);

    auto coloured = [this, body](const char* objectName, const char* text, const char* color) {
        auto* box = new TLiteCheckBox(QString::fromLatin1(text), this);
        box->setObjectName(QString::fromLatin1(objectName));
        if (color)
            box->setStyleSheet(QStringLiteral("QCheckBox { color: %1; }").arg(QString::fromLatin1(color)));
        body->addWidget(box);
        return box;
    };
    m_chkShowMedicalBillDetails = coloured("chkShowMedicalBillDetails", "Show Medical Bill Details", "blue");
    m_chkShowEOBDetails = coloured("chkShowEOBDetails", "Show Explanation of Benefit Details", "purple");
    m_chkShowPaymentDetails = coloured("chkShowPaymentDetails", "Show Payment Details", "red");
    m_chkShowCorrespondenceRemarks = coloured("chkShowCorrespondenceRemarks", "Show Correspondence Remarks", nullptr);
    adjustSize();
}

bool TfrmAskVisitDetailReport::showDialog()
{
    m_cmdHelp->setEnabled(helpAvailable());
    reportPage::restoreDialogValues(*this);
    enableControls();
    const bool ok = IModalRunner::current().run(*this) == mrOk;
    if (ok)
        reportPage::storeDialogValues(*this);
    return ok;
}

void TfrmAskVisitDetailReport::enableControls()
{
    m_cmdOK->setEnabled(m_listVisits->currentIndex() >= 0);
}

int TfrmAskVisitDetailReport::getVisitID() const
{
    return m_listVisits->getCurrentItemData();
}

TVisitDetailOptions TfrmAskVisitDetailReport::getOptions() const
{
    TVisitDetailOptions options;
    options.exportFormat = m_chkExportFormat->isChecked();
    options.showBillDetails = m_chkShowMedicalBillDetails->isChecked();
    options.showEOBDetails = m_chkShowEOBDetails->isChecked();
    options.showPaymentDetails = m_chkShowPaymentDetails->isChecked();
    options.showRemarks = m_chkShowCorrespondenceRemarks->isChecked();
    return options;
}
