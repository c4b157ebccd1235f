/*
 * Asks for one medical visit and the kinds of detail wanted, then writes a page about that visit
 * and shows it. The dialog's answers are copied into the report's visitID and options, which is
 * all that passes from asking to writing. The page is filled by one TVisitDetailSections object,
 * section by section, inside the callback given to TReportPage::write. The dialog adds a visit
 * list and four check boxes to the common report dialog, and OK stays disabled until a visit is
 * chosen.
 */
#include "output/reports/VisitDetailReport.h"
#include "output/reports/ReportRoad.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/HtmlHelp.h"
#include "foundation/Settings.h"
#include "shell/Main.h"
#include "ui/controls/DialogToolbar.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteLabel.h"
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

// On Cancel it returns false before visitID and options are touched, and run then writes no page.
bool TVisitDetailReport::ask()
{
    TfrmAskVisitDetailReport dialog(TReportRoad::dialogOwner());
    if (!dialog.showDialog())
        return false;
    visitID = dialog.getVisitID();
    options = dialog.getOptions();
    return true;
}

void TVisitDetailReport::execute()
{
    // A controller set on the report takes precedence; otherwise the program's own is used for the
    // SELECT and the sections alike.
    TDataController* dc = controller ? controller : TDataController::instance();
    const QString select =
        TVisitDetailSections::visitSelect(QStringLiteral("MedicalVisit.Identifier = ") + dc->QInt(visitID), false);
    TVisitDetailSections sections(dc, options);
    TReportPage page;
    TVisitDetailHTMLReport writer(&page.writer());
    if (options.exportFormat)
        writer.setExcelCompatible(true);
    // The style sheet call also yields the report folder. Both are fetched before the visit query
    // opens, so that page.write needs no separate folder read while that query is active.
    QString folder;
    const QString style = TVisitDetailSections::styleSheet(&folder);
    page.useFolder(folder);
    TLiteQuery visit(dc, select);
    page.writer().appendStyle(style);
    m_pageFile = page.write(TVisitDetailSections::pageTitle(), TVisitDetailSections::fileBase(), [&](THTTP& html) {
        // When the visit's row is not found the page still gets a title, and the sections below
        // run all the same.
        if (visit.isOpen() && !visit.eof())
            sections.writeVisitHeader(html, visit, visitID, true);
        else
            TReportPage::writeTitleTable(html, TVisitDetailSections::pageTitle());
        sections.writeBills(html, visitID);
        sections.writeEOBs(html, visitID);
        sections.writePayments(html, visitID);
        sections.writeCorrespondence(html, visitID);
        // Unlike the calls before it, this one gets no visit id and must rely on what the sections
        // object holds, so keep it last.
        sections.writeSummary(html);
    });
}

// --- The parameter dialog ---

TfrmAskVisitDetailReport::TfrmAskVisitDetailReport(QWidget* owner)
    : TfrmAskVisitDetailReport(owner, QStringLiteral("frmAskVisitDetailReport"),
                               QStringLiteral("Details of a Single Provider Visit"), 28, QStringLiteral("&Visit:"),
                               QStringLiteral("listVisits"), QStringLiteral("MedicalVisit"))
{
}

TfrmAskVisitDetailReport::TfrmAskVisitDetailReport(QWidget* owner, const QString& name, const QString& caption,
                                                   int helpTopic, const QString& listLabel, const QString& listName,
                                                   const QString& listTable)
    : TReportDialog(owner, name, caption, helpTopic)
{
    QVBoxLayout* box = body();
    TLiteLabel* label = makeLabel(listLabel, nullptr);
    m_listVisits = new TLiteComboBox(this);
    m_listVisits->setObjectName(listName);
    m_listVisits->setMinimumWidth(360);
    label->setBuddy(m_listVisits);
    box->addWidget(label);
    box->addWidget(m_listVisits);
    m_listVisits->setLookupTable(listTable);
    // Start with no visit selected. This comes before the connect, so the reset does not call
    // enableControls during construction.
    m_listVisits->setCurrentIndex(-1);
    connect(m_listVisits, &QComboBox::currentIndexChanged, this, [this] { enableControls(); });

    auto* extra = new QVBoxLayout;
    // Still empty here, this layout reserves the place between the list and the check boxes for
    // controls added through m_extraRow.
    m_extraRow = extra;
    box->addLayout(extra);

    auto coloured = [this, box](const char* objectName, const char* text, const char* color) {
        auto* check = new QCheckBox(QString::fromLatin1(text), this);
        // The object name is part of the key of the stored value, for example
        // "frmAskVisitDetailReport.chkShowEOBDetails"; renaming a box loses its remembered state.
        check->setObjectName(QString::fromLatin1(objectName));
        if (color)
            check->setStyleSheet(QStringLiteral("QCheckBox { color: %1; }").arg(QString::fromLatin1(color)));
        box->addWidget(check);
        return check;
    };
    m_chkShowMedicalBillDetails = coloured("chkShowMedicalBillDetails", "Show Medical Bill Details", "blue");
    m_chkShowEOBDetails = coloured("chkShowEOBDetails", "Show Explanation of Benefit Details", "purple");
    m_chkShowPaymentDetails = coloured("chkShowPaymentDetails", "Show Payment Details", "red");
    m_chkShowCorrespondenceRemarks = coloured("chkShowCorrespondenceRemarks", "Show Correspondence Remarks", nullptr);
}

void TfrmAskVisitDetailReport::enableControls()
{
    // The index is -1 with nothing selected, while the first visit has index 0, hence >= 0.
    okButton()->setEnabled(m_listVisits->currentIndex() >= 0);
}

int TfrmAskVisitDetailReport::getVisitID() const
{
    // Returns the data attached to the selected item, not its row number; OK being disabled
    // without a selection ensures there is one.
    return m_listVisits->getCurrentItemData();
}

TVisitDetailOptions TfrmAskVisitDetailReport::getOptions() const
{
    TVisitDetailOptions options;
    options.exportFormat = exportFormatBox()->isChecked();
    options.showBillDetails = m_chkShowMedicalBillDetails->isChecked();
    options.showEOBDetails = m_chkShowEOBDetails->isChecked();
    options.showPaymentDetails = m_chkShowPaymentDetails->isChecked();
    options.showRemarks = m_chkShowCorrespondenceRemarks->isChecked();
    return options;
}
