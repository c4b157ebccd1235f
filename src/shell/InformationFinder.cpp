#include "shell/InformationFinder.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <QStyle>

#include <algorithm>
#include <cmath>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/Date.h"
#include "foundation/MessageDlg.h"
#include "foundation/Toolbox.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/household/PolicySchema.h"
#include "schemas/providers/HealthcareProviderSchema.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/LiteStatusBar.h"
#include "ui/controls/Spacer.h"

const std::array<const char*, 4> TInformationFinderController::kWizardCommands = {
    "RecordaVisittoaHealthcareProvider1",
    "RecordaHealthcareProvidersBill1",
    "EnteranExplanationofBenefits1",
    "RecordaPaymenttoaHealthcareProvider1",
};

const std::array<const char*, 4> TInformationFinderController::kTableWindows = {
    "MEDICALVISIT",
    "MEDICALBILL",
    "EXPLANATIONOFBENEFITS",
    "PAYMENT",
};

namespace {

QPointer<TInformationFinderController>& singleton()
{
    static QPointer<TInformationFinderController> controller;
    return controller;
}

TFinderHost& finderHost()
{
    static TFinderHost host;
    return host;
}

// The colours of the four kinds: visit, bill, EOB, payment.
const std::array<TColor, 4> kKindColors = {0x00FF00, 0xFF0000, 0xFF00FF, 0x0000FF};  // lime, blue, fuchsia, red
const std::array<const char*, 4> kKindLetters = {"V", "B", "E", "P"};

constexpr int kToolbarHeight = 32;
constexpr int kPanelHeight = 233;
constexpr int kButtonWidth = 30;

// A tool-bar picture: a rounded tile in the kind's colour with a short text.
QIcon tileIcon(const QString& text, const QColor& tile, const QColor& ink)
{
    QPixmap picture(22, 22);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(tile.darker(150));
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(1.5, 1.5, 19, 19), 4, 4);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(text.size() <= 1 ? 13 : 10);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRect(0, 0, 22, 22), Qt::AlignCenter, text);
    return QIcon(picture);
}

QColor lighter(TColor color)
{
    const QColor c = toQColor(color);
    return QColor((c.red() + 3 * 255) / 4, (c.green() + 3 * 255) / 4, (c.blue() + 3 * 255) / 4);
}

TLiteSpeedButton* toolButton(QWidget* parent, QHBoxLayout* row, const char* name, const char* hint, const QIcon& icon)
{
    auto* button = new TLiteSpeedButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString::fromUtf8(hint));
    button->setStatusTip(QString::fromUtf8(hint));
    button->setIcon(icon);
    button->setIconSize(QSize(22, 22));
    button->setFixedSize(kButtonWidth, kToolbarHeight);
    button->setAutoRaise(true);
    row->addWidget(button);
    return button;
}

void addSpacer(QWidget* parent, QHBoxLayout* row)
{
    auto* spacer = new TSpacer(parent);
    spacer->setFixedSize(8, kToolbarHeight);
    row->addWidget(spacer);
}

// A value of a database field: NULL reads as 0 and the empty text.
int integerOr0(const TLiteQuery& query, int column)
{
    const QVariant field = query.getField(column);
    return field.isNull() ? 0 : fieldAsInteger(field);
}

double realOr0(const TLiteQuery& query, int column)
{
    const QVariant field = query.getField(column);
    return field.isNull() ? 0.0 : fieldAsDouble(field);
}

TDateTime dateOr0(const TLiteQuery& query, int column)
{
    const QVariant field = query.getField(column);
    if (field.isNull())
        return 0.0;
    const TDateTime value = fieldAsDateTime(field);
    return TDate::isDateSet(value) ? value : 0.0;
}

// "mm/dd/yy" of a day, written from the day's parts (the general formatter goes through
// the local time of day on every row).
QString listDate(TDateTime value)
{
    if (!TDate::isDateSet(value))
        return {};
    const QDate date = dateOfSerial(value);
    if (!date.isValid())
        return {};
    const int parts[3] = {date.month(), date.day(), date.year() % 100};
    QString text(8, QLatin1Char('/'));
    QChar* out = text.data();
    for (int part = 0; part < 3; ++part) {
        out[3 * part] = QLatin1Char(static_cast<char>('0' + parts[part] / 10));
        out[3 * part + 1] = QLatin1Char(static_cast<char>('0' + parts[part] % 10));
    }
    return text;
}

QString longDate(TDateTime value)
{
    return TDate::isDateSet(value) ? TDate(value).asFormattedString(QStringLiteral("mmmm d, yyyy")) : QString();
}

}  // namespace

// --- The window ----------------------------------------------------------------------

TfrmInformationFinder::TfrmInformationFinder(QWidget* parent)
    : TViewForm(parent, QStringLiteral("frmInformationFinder"))
{
    setWindowTitle(QStringLiteral("Information Finder"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(400, 300);
    resize(870, 628);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setFixedHeight(kToolbarHeight);
    buildToolbar(bar);
    column->addWidget(bar);

    auto* panel = new TLitePanel(this);
    panel->setObjectName(QStringLiteral("LitePanel1"));
    panel->setFixedHeight(kPanelHeight);
    buildPanel(panel);
    column->addWidget(panel);

    m_list = new TGridListBox(this);
    m_list->setObjectName(QStringLiteral("list"));
    buildList();
    column->addWidget(m_list, 1);

    m_statusBar = new TLiteStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar"));
    column->addWidget(m_statusBar);

    buildPopups();
    for (QWidget* body : {bar, static_cast<QWidget*>(panel)}) {
        body->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(body, &QWidget::customContextMenuRequested, this,
                         [this, body](const QPoint& at) { m_bodyPopup->popup(body->mapToGlobal(at)); });
    }
}

TfrmInformationFinder::~TfrmInformationFinder()
{
    // A window that goes without being closed (its frame or the program goes) frees its
    // controller all the same.
    if (!m_closed) {
        m_closed = true;
        if (TController* c = controller())
            c->viewNotify(fnClose);
    }
}

void TfrmInformationFinder::buildToolbar(QWidget* bar)
{
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(0);
    QStyle* s = style();
    m_doIt = toolButton(bar, row, "cmdDoIt", "Refresh List", s->standardIcon(QStyle::SP_BrowserReload));
    QObject::connect(m_doIt, &TLiteSpeedButton::OnClick, this, [this] { cmdDoItClick(); });
    addSpacer(bar, row);

    static const char* const includeNames[4] = {"cmdIncludeMedicalVisits", "cmdIncludeMedicalBills", "cmdIncludeEOBs",
                                                "cmdIncludePayments"};
    static const char* const includeHints[4] = {"Incloude Medical Visits in Results",
                                                "Include Medical Bills in Results", "Include EOB's in Results",
                                                "Include Payments in Results"};
    for (size_t k = 0; k < 4; ++k) {
        TLiteSpeedButton* b = toolButton(bar, row, includeNames[k], includeHints[k],
                                         tileIcon(QString::fromLatin1(kKindLetters[k]), lighter(kKindColors[k]),
                                                  toQColor(kKindColors[k]).darker(200)));
        b->setCheckable(true);
        b->setChecked(true);
        QObject::connect(b, &TLiteSpeedButton::OnClick, this, [this] { cmdIncludeClick(); });
        m_include[k] = b;
    }
    addSpacer(bar, row);
    m_clearSelections = toolButton(bar, row, "cmdClearSelections", "Clear all Selections",
                                   s->standardIcon(QStyle::SP_DialogResetButton));
    QObject::connect(m_clearSelections, &TLiteSpeedButton::OnClick, this, [this] { cmdClearSelectionsClick(); });
    addSpacer(bar, row);

    static const char* const addNames[4] = {"cmdAddVisit", "cmdAddBill", "cmdAddEOB", "cmdAddPayment"};
    static const char* const addHints[4] = {"Add Healthcare Provider Visit", "Add Bill", "Add Explanation of Benefits",
                                            "Add Payment"};
    static const char* const editNames[4] = {"cmdEditVisit", "cmdEditBill", "cmdEditEOB", "cmdEditPayment"};
    static const char* const editHints[4] = {"Edit Healthcare Provider Visit", "Edit Bill",
                                             "Edit Explanation of Benefits", "Edit Payment"};
    // The codes of the Add and Edit commands by kind; adding a visit has no command.
    static const int addCodes[4] = {0, fnAddBill, fnAddEOB, fnAddPayment};
    static const int editCodes[4] = {fnEditVisit, fnEditBill, fnEditEOB, fnEditPayment};
    for (size_t k = 0; k < 4; ++k) {
        const QString letter = QString::fromLatin1(kKindLetters[k]);
        const QColor ink = toQColor(kKindColors[k]).darker(200);
        m_add[k] = toolButton(bar, row, addNames[k], addHints[k],
                              tileIcon(QStringLiteral("+") + letter, QColor(255, 255, 255), ink));
        m_edit[k] = toolButton(bar, row, editNames[k], editHints[k],
                               tileIcon(letter + QStringLiteral("\u2026"), lighter(kKindColors[k]), ink));
        m_add[k]->setEnabled(false);
        m_edit[k]->setEnabled(false);
        if (addCodes[k] != 0) {
            const int code = addCodes[k];
            QObject::connect(m_add[k], &TLiteSpeedButton::OnClick, this, [this, code] { popupItemClick(code); });
        }
        const int code = editCodes[k];
        QObject::connect(m_edit[k], &TLiteSpeedButton::OnClick, this, [this, code] { popupItemClick(code); });
        if (k == 1)
            addSpacer(bar, row);
    }
    row->addStretch(1);
    m_help = toolButton(bar, row, "cmdHelp", "HELP!", s->standardIcon(QStyle::SP_DialogHelpButton));
    m_help->setHelp(true);
}

void TfrmInformationFinder::buildPanel(QWidget* panel)
{
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(12);

    // The constraints.
    auto* constraints = new QWidget(panel);
    auto* grid = new QGridLayout(constraints);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    auto comboRow = [&](int line, const char* name, const char* caption, QLabel** label) {
        auto* box = new TGridComboBox(constraints);
        box->setObjectName(QString::fromLatin1(name));
        box->setStyle(TGridComboBox::csDropDownList);
        box->setButtonCount(2);
        box->setMinimumWidth(120);
        auto* text = new TLiteLabel(QString::fromUtf8(caption), constraints);
        text->setBuddy(box);
        grid->addWidget(text, line, 0);
        grid->addWidget(box, line, 1, 1, 3);
        if (label)
            *label = text;
        return box;
    };
    m_policy = comboRow(0, "listInsurancePolicy", "&Insurance Policy", &m_policyLabel);
    m_patient = comboRow(1, "listPatient", "&Patient", &m_patientLabel);
    m_provider = comboRow(2, "listHealthcareProvider", "&Healthcare Provider", nullptr);

    auto dateEdit = [&](const char* name) {
        auto* edit = new TDateTimeEdit(constraints);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setDateTimeStyle(dtDateOnly);
        edit->setFirstPopupYear(1910);
        edit->setLastPopupYear(2009);
        edit->setMinimumWidth(100);
        return edit;
    };
    auto* serviceLabel = new TLiteLabel(QStringLiteral("&Service Date"), constraints);
    m_firstDate = dateEdit("txtFirstServiceDate");
    m_lastDate = dateEdit("txtLastServiceDate");
    serviceLabel->setBuddy(m_firstDate);
    grid->addWidget(serviceLabel, 3, 0);
    grid->addWidget(m_firstDate, 3, 1);
    grid->addWidget(new TLiteLabel(QStringLiteral("to"), constraints), 3, 2, Qt::AlignCenter);
    grid->addWidget(m_lastDate, 3, 3);

    auto* notesLabel = new TLiteLabel(QStringLiteral("&Notes for Visit"), constraints);
    m_remarks = new TLiteEdit(constraints);
    m_remarks->setObjectName(QStringLiteral("txtRemarks"));
    notesLabel->setBuddy(m_remarks);
    grid->addWidget(notesLabel, 4, 0);
    grid->addWidget(m_remarks, 4, 1, 1, 3);

    m_all = new QRadioButton(QStringLiteral("Match &All Constraints"), constraints);
    m_all->setObjectName(QStringLiteral("chkAllConstraints"));
    m_any = new QRadioButton(QStringLiteral("Match An&y Constraint"), constraints);
    m_any->setObjectName(QStringLiteral("chkAnyConstraint"));
    m_all->setChecked(true);
    grid->addWidget(m_all, 5, 1, 1, 3);
    grid->addWidget(m_any, 6, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(7, 1);
    for (QLabel* label : constraints->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        label->setMinimumWidth(label->sizeHint().width());
    constraints->setFixedWidth(370);
    row->addWidget(constraints, 2);

    // The selected item.
    auto* selected = new QWidget(panel);
    // The values in the small face of the window, as the captions of the designed form.
    QFont small = selected->font();
    small.setPointSizeF(std::max(small.pointSizeF() - 1.0, 7.0));
    selected->setFont(small);
    auto* values = new QGridLayout(selected);
    values->setContentsMargins(0, 0, 0, 0);
    values->setHorizontalSpacing(6);
    values->setVerticalSpacing(1);
    auto* heading = new TLiteLabel(QStringLiteral("Selected Item"), selected);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    values->addWidget(heading, 0, 0, 1, 4);
    static const char* const captions[12] = {
        "Service Date",           "Patient",        "Healthcare Provider",
        "Invoice Number",         "Statement Date", "Total Amount",
        "Patient Responsibility", "Claim Number",   "Benefits Approved",
        "Patient Responsibility", "Date Paid",      "Amount Paid",
    };
    static const char* const names[12] = {
        "txtServiceDate",
        "txtPatientName",
        "txtProviderName",
        "txtInvoiceNumber",
        "txtStatementDate",
        "txtTotalAmount",
        "txtPatientResponsibility",
        "txtClaimNumber",
        "txtBenefitsApproved",
        "txtEOBPatientResponsibility",
        "txtDatePaid",
        "txtAmountPaid",
    };
    // Visit and bill in the left pair of columns, EOB and payment in the right one; the
    // captions of each kind in its colour.
    static const int kindOf[12] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 3, 3};
    int line[2] = {1, 1};
    for (size_t i = 0; i < 12; ++i) {
        const int side = kindOf[i] < 2 ? 0 : 1;
        auto* caption = new TLiteLabel(QString::fromLatin1(captions[i]), selected);
        QPalette p = caption->palette();
        p.setColor(QPalette::WindowText,
                   toQColor(kKindColors[static_cast<size_t>(kindOf[i])]).darker(kindOf[i] == 0 ? 160 : 110));
        caption->setPalette(p);
        auto* value = new TLiteLabel(selected);
        value->setObjectName(QString::fromLatin1(names[i]));
        value->setTextFormat(Qt::PlainText);
        value->setFrameShape(QFrame::StyledPanel);
        value->setFrameShadow(QFrame::Sunken);
        value->setMinimumWidth(90);
        caption->setMinimumWidth(caption->sizeHint().width());
        values->addWidget(caption, line[side], side * 2);
        values->addWidget(value, line[side], side * 2 + 1);
        ++line[side];
        // A gap between the kinds.
        if (i == 2 || i == 9)
            values->setRowMinimumHeight(line[side]++, 8);
        m_values[i] = value;
    }
    values->setRowStretch(std::max(line[0], line[1]), 1);
    values->setColumnStretch(1, 1);
    values->setColumnStretch(3, 1);
    row->addWidget(selected, 3);
}

void TfrmInformationFinder::buildList()
{
    m_list->setFixedRows(1);
    m_list->setColCount(8);
    m_list->setPersistentWidths(false);
    m_list->setTrackAutoSize(true);
    QObject::connect(m_list, &TGridListBox::OnMouseUp, this, [this](Qt::MouseButton button, const QPoint& at) {
        if (button != Qt::LeftButton || m_list->indexAt(at).row() < 0)
            return;
        listClick(m_list->columnAt(at.x()));
    });
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        listPopupPopup();
        m_listPopup->popup(m_list->viewport()->mapToGlobal(at));
    });
}

void TfrmInformationFinder::buildPopups()
{
    m_listPopup = new QMenu(this);
    m_listPopup->setObjectName(QStringLiteral("listPopup"));
    auto item = [this](QMenu* menu, const char* name, const char* caption) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    m_popupEdit[0] = item(m_listPopup, "EditVisit1", "Edit &Visit");
    m_popupAdd[1] = item(m_listPopup, "AddBill1", "Add &Bill");
    m_popupEdit[1] = item(m_listPopup, "EditBill1", "Edit &Bill");
    m_popupAdd[2] = item(m_listPopup, "AddEOB1", "Add &EOB");
    m_popupEdit[2] = item(m_listPopup, "EditEOB1", "Edit &EOB");
    m_popupAdd[3] = item(m_listPopup, "AddPayment1", "Add &Payment");
    m_popupEdit[3] = item(m_listPopup, "EditPayment1", "Edit &Payment");
    const std::array<std::pair<QAction*, int>, 7> codes = {{
        {m_popupEdit[0], fnEditVisit},
        {m_popupAdd[1], fnAddBill},
        {m_popupEdit[1], fnEditBill},
        {m_popupAdd[2], fnAddEOB},
        {m_popupEdit[2], fnEditEOB},
        {m_popupAdd[3], fnAddPayment},
        {m_popupEdit[3], fnEditPayment},
    }};
    for (const auto& [action, code] : codes) {
        const int c = code;
        QObject::connect(action, &QAction::triggered, this, [this, c] { popupItemClick(c); });
    }

    m_bodyPopup = new QMenu(this);
    m_bodyPopup->setObjectName(QStringLiteral("bodyPopup"));
    m_refreshItem = item(m_bodyPopup, "RefreshResults1", "&Refresh Results");
    QObject::connect(m_refreshItem, &QAction::triggered, this, [this] { cmdDoItClick(); });
    m_bodyPopup->addSeparator();
    static const char* const includeNames[4] = {"IncludeVisits1", "IncludeBills1", "IncludeEOBs1", "IncludePayments1"};
    static const char* const includeCaptions[4] = {"Include &Visits", "Include &Bills", "Include &EOB's",
                                                   "Include &Payments"};
    for (size_t k = 0; k < 4; ++k) {
        QAction* a = item(m_bodyPopup, includeNames[k], includeCaptions[k]);
        a->setCheckable(true);
        a->setChecked(true);
        const int kind = static_cast<int>(k);
        // The click turns the check mark over by itself; the button's state decides it.
        QObject::connect(a, &QAction::triggered, this, [this, kind] { includeItemClick(kind); });
        m_includeItems[k] = a;
    }
    m_bodyPopup->addSeparator();
    m_clearItem = item(m_bodyPopup, "ClearConstraints1", "&Clear Constraints");
    QObject::connect(m_clearItem, &QAction::triggered, this, [this] { cmdClearSelectionsClick(); });
}

int TfrmInformationFinder::notify(int code)
{
    TController* c = controller();
    return c ? c->viewNotify(code) : 0;
}

void TfrmInformationFinder::cmdDoItClick()
{
    notify(fnSearch);
}

void TfrmInformationFinder::cmdClearSelectionsClick()
{
    notify(fnClearSelections);
}

void TfrmInformationFinder::cmdIncludeClick()
{
    notify(fnUpdateColumns);
}

void TfrmInformationFinder::includeItemClick(int kind)
{
    TLiteSpeedButton* button = cmdInclude(kind);
    button->setChecked(!button->isChecked());
    notify(fnUpdateColumns);
}

void TfrmInformationFinder::listClick(int column)
{
    m_clickedColumn = column;
    notify(fnListClick);
}

void TfrmInformationFinder::listPopupPopup()
{
    notify(fnListPopup);
}

void TfrmInformationFinder::popupItemClick(int code)
{
    notify(code);
}

void TfrmInformationFinder::closeEvent(QCloseEvent* event)
{
    // The controller goes only once the window is really closing: a shut-down of the
    // program that another window refuses leaves the finder open and working.
    failure::guarded<EInformationFinderViewError>(0, "formCloseQuery", [&] {
        TViewForm::closeEvent(event);
        if (event->isAccepted() && !m_closed) {
            m_closed = true;
            notify(fnClose);
        }
    });
}

// --- The controller ------------------------------------------------------------------

TInformationFinderController* TInformationFinderController::instance()
{
    if (!singleton())
        singleton() = new TInformationFinderController();
    return singleton().data();
}

TInformationFinderController* TInformationFinderController::existing()
{
    return singleton().data();
}

void TInformationFinderController::setHost(TFinderHost host)
{
    finderHost() = std::move(host);
}

TInformationFinderController::TInformationFinderController()
{
    m_view = new TfrmInformationFinder();
    try {
        TfrmInformationFinder* v = m_view;
        v->setController(this);
        v->setViewListener(listener());

        TLiteStatusBar* bar = v->statusBar();
        for (const TColor color : kKindColors) {
            const QColor ink = toQColor(color);
            bar->addPanel(100);
            // The label the panel just got is the bar's newest one.
            const QList<QLabel*> labels = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
            if (!labels.isEmpty()) {
                QPalette p = labels.last()->palette();
                p.setColor(QPalette::WindowText, color == kKindColors[0] ? ink.darker(160) : ink);
                labels.last()->setPalette(p);
            }
        }
        bar->addPanel(-1);

        fillLists();

        TGridListBox* grid = v->list();
        static const char* const headings[8] = {"", "Date", "Patient", "Provider", "Visit", "Bill", "EOB", "Pmt"};
        static const int proportions[8] = {1, 2, 6, 6, 1, 1, 1, 1};
        for (int c = 0; c < 8; ++c) {
            grid->setColumnHeading(c, QString::fromLatin1(headings[c]));
            grid->setColumnProportion(c, proportions[c]);
        }
        grid->setColumnAlignment(0, TGridListBox::taCenter, TGridListBox::smNumeric);
        grid->setColumnAlignment(1, TGridListBox::taLeftJustify, TGridListBox::smDate);
        for (int k = 0; k < 4; ++k) {
            grid->setColumnAlignment(kVisitColumn + k, TGridListBox::taCenter, TGridListBox::smNotApplicable);
            grid->setColumnFontInfo(kVisitColumn + k, QStringLiteral("MS Sans Serif"),
                                    k == 0 ? TColor(0x008000) : kKindColors[static_cast<size_t>(k)], 8,
                                    QFont::StyleNormal, false);
        }
        grid->defaultColumnWidths();
        // The keys move the selected row too: its details and buttons follow.
        QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                         [this](const QModelIndex& current, const QModelIndex&) {
                             if (!m_view || !current.isValid())
                                 return;
                             updateEditButtons();
                             refreshSelectedItem();
                         });

        if (const TFinderHost& host = finderHost(); host.addWindow)
            host.addWindow(v);
        v->show();
    } catch (...) {
        delete m_view.data();
        throw;
    }
}

TInformationFinderController::~TInformationFinderController()
{
    try {
        failure::guarded<EInformationFinderError>(0, "dtor", [&] {
            if (singleton() == this)
                singleton().clear();
            if (m_view) {
                m_view->setController(nullptr);
                m_view->setViewListener({});
                if (!m_freeing)
                    m_view->close();
            }
        });
    } catch (const TVantrellException&) {
        // A destructor raises nothing further.
    }
}

void TInformationFinderController::fillLists()
{
    TDataController* dc = TDataController::instance();
    m_providers = std::make_unique<THealthcareProviderSchema>(dc);
    m_policies = std::make_unique<TPolicySchema>(dc);
    m_persons = std::make_unique<TPersonSchema>(dc);
    m_providers->reset();
    m_providers->restore();
    m_policies->reset();
    m_policies->restore();
    m_persons->reset();
    // Every family member but the placeholder row.
    m_persons->first();
    m_persons->setFieldValue(0, 1);
    m_persons->setSearchOperator(0, soNotEqual);
    m_persons->restore();

    TfrmInformationFinder* v = m_view;
    m_providers->populate(*v->listHealthcareProvider());
    m_policies->populate(*v->listInsurancePolicy());
    m_persons->populate(*v->listPatient());
    v->listHealthcareProvider()->setItemIndex(-1);

    const auto single = [](TSchema& schema, TGridComboBox* box, QLabel* label) {
        const bool one = schema.getRecordCount() == 1;
        box->setItemIndex(one ? 0 : -1);
        box->setEnabled(!one);
        box->setVisible(!one);
        label->setEnabled(!one);
        label->setVisible(!one);
    };
    single(*m_policies, v->listInsurancePolicy(), v->lblInsurancePolicy());
    single(*m_persons, v->listPatient(), v->lblPatient());
}

void TInformationFinderController::show()
{
    TfrmInformationFinder* v = m_view;
    if (!v)
        return;
    v->show();
    if (auto* frame = qobject_cast<QMdiSubWindow*>(v->parentWidget())) {
        frame->show();
        if (frame->isMinimized())
            frame->showNormal();
        if (QMdiArea* area = frame->mdiArea())
            area->setActiveSubWindow(frame);
    } else {
        v->raise();
        v->activateWindow();
    }
}

int TInformationFinderController::viewNotify(int code)
{
    switch (code) {
    case fnClose:
        // The window is closing: the controller goes with it.
        m_freeing = true;
        if (singleton() == this)
            singleton().clear();
        deleteLater();
        break;
    case fnClearSelections: clearSelections(); break;
    case fnSearch: search(); break;
    case fnUpdateColumns: updateColumns(); break;
    case fnListClick: editItem(-1); break;
    case fnListPopup: updatePopupMenu(); break;
    case fnEditVisit: editItem(kVisitColumn); break;
    case fnAddBill:
    case fnEditBill: editItem(kBillColumn); break;
    case fnAddEOB:
    case fnEditEOB: editItem(kEOBColumn); break;
    case fnAddPayment:
    case fnEditPayment: editItem(kPaymentColumn); break;
    default: break;
    }
    return 0;
}

void TInformationFinderController::clearSelections()
{
    TfrmInformationFinder* v = m_view;
    if (!v)
        return;
    v->listInsurancePolicy()->setItemIndex(-1);
    v->listPatient()->setItemIndex(-1);
    v->listHealthcareProvider()->setItemIndex(-1);
    v->txtFirstServiceDate()->setDate(TDate::nullDate());
    v->txtLastServiceDate()->setDate(TDate::nullDate());
}

bool TInformationFinderController::notesMatch(const QString& filter, const QString& notes)
{
    return filter.isEmpty() || notes.contains(filter, Qt::CaseSensitive);
}

QString TInformationFinderController::visitSelect(QString* invalidDate) const
{
    TfrmInformationFinder* v = m_view;
    TDataController* dc = TDataController::instance();
    QString sql = QStringLiteral(
        "SELECT MedicalVisit.Identifier, MedicalVisit.DateOfVisit, Person.Description, HealthcareProvider.Description, "
        "MedicalVisit.ReasonForVisit FROM MedicalVisit, Person, HealthcareProvider WHERE ( ( Person.Identifier = "
        "MedicalVisit.PersonID ) AND ( HealthcareProvider.Identifier = MedicalVisit.ProviderID ) ");
    if (!v)
        return sql + QStringLiteral(") ORDER BY DateOfVisit DESC, MedicalVisit.Identifier DESC");

    const bool all = !v->chkAnyConstraint()->isChecked();
    QString constraints;
    const auto addConstraint = [&](const QString& constraint) {
        if (!constraints.isEmpty())
            constraints += all ? QStringLiteral("AND ") : QStringLiteral("OR ");
        constraints += constraint;
    };
    // The day a date edit names; none for an empty edit.
    const auto dayOf = [&](TDateTimeEdit* edit, TDateTime& day) {
        const QString text = edit->text().trimmed();
        if (text.isEmpty())
            return false;
        const TDateTime value = TDate::valueOf(text);
        if (!TDate::isDateSet(value)) {
            if (invalidDate && invalidDate->isEmpty())
                *invalidDate = text;
            return false;
        }
        day = std::floor(value);
        return true;
    };

    if (v->listHealthcareProvider()->getItemIndex() >= 0)
        addConstraint(QStringLiteral("( HealthcareProvider.Identifier = ") +
                      dc->QInt(v->listHealthcareProvider()->getCurrentItemData()) + QStringLiteral(" ) "));
    // A patient box hidden for a household of one chooses nobody: its row would turn
    // "Match Any" into every visit.
    if (!v->listPatient()->isHidden() && v->listPatient()->getItemIndex() >= 0)
        addConstraint(QStringLiteral("( Person.Identifier = ") + dc->QInt(v->listPatient()->getCurrentItemData()) +
                      QStringLiteral(" ) "));
    TDateTime day = 0.0;
    if (dayOf(v->txtFirstServiceDate(), day))
        addConstraint(QStringLiteral("( MedicalVisit.DateOfVisit >= ") + dc->QDate(day) + QStringLiteral(" ) "));
    // On or before the last day, whatever time of that day a visit carries.
    if (dayOf(v->txtLastServiceDate(), day))
        addConstraint(QStringLiteral("( MedicalVisit.DateOfVisit < ") + dc->QDate(day + 1.0) + QStringLiteral(" ) "));

    if (!constraints.isEmpty()) {
        if (!all)
            sql += QStringLiteral("AND ( ") + constraints + QStringLiteral(" ) ");
        else
            sql += QStringLiteral("AND ") + constraints + QStringLiteral(" ");
    }
    return sql + QStringLiteral(") ORDER BY DateOfVisit DESC, MedicalVisit.Identifier DESC");
}

int TInformationFinderController::indexOfVisit(int visitID) const
{
    return m_visitIndex.value(visitID, -1);
}

void TInformationFinderController::setStatusPanel(int panel, const QString& text)
{
    if (m_view)
        m_view->statusBar()->setPanelText(panel, text);
}

void TInformationFinderController::search()
{
    TfrmInformationFinder* v = m_view;
    if (!v)
        return;
    QString invalidDate;
    const QString select = visitSelect(&invalidDate);
    if (!invalidDate.isEmpty()) {
        // A service date that cannot be read would widen the search unnoticed.
        TfrmMessageDlg::showMessage(QStringLiteral("\"%1\" is not a date. Please correct the service date and "
                                                   "search again.")
                                        .arg(invalidDate),
                                    mkWarning, mbOK, 0);
        return;
    }

    v->list()->clear();
    m_rows.clear();
    m_visitIndex.clear();
    m_shownRow = -1;
    clearDetails();
    updateEditButtons();
    const QString filter = v->txtRemarks()->text();

    {
        TLiteQuery visits(TDataController::instance(), select);
        if (!visits.isOpen())
            return;
        for (; !visits.eof(); visits.next()) {
            if (!notesMatch(filter, visits.asString(4)))
                continue;
            TFinderRow row;
            row.VisitID = visits.asInteger(0);
            row.DateOfVisit = dateOr0(visits, 1);
            row.PatientName = visits.asString(2);
            row.ProviderName = visits.asString(3);
            m_visitIndex.insert(row.VisitID, static_cast<int>(m_rows.size()));
            m_rows.push_back(std::move(row));
        }
    }
    setStatusPanel(0, QString::asprintf("%d Visits", rowCount()));

    if (v->cmdIncludeMedicalBills()->isChecked())
        readBills();
    if (v->cmdIncludeEOBs()->isChecked())
        readEOBs();
    if (v->cmdIncludePayments()->isChecked())
        readPayments();
    fillGrid();
}

// Every record of a kind is read in the order it was entered, so that of two naming the
// same visit the later one is kept.
void TInformationFinderController::readBills()
{
    TLiteQuery bills(TDataController::instance(),
                     QStringLiteral("SELECT Identifier, MedicalVisitID, TotalAmount, PatientAmount, InvoiceNumber, "
                                    "StatementDate FROM MedicalBill ORDER BY Identifier"));
    int count = 0;
    for (; bills.isOpen() && !bills.eof(); bills.next()) {
        const int index = indexOfVisit(integerOr0(bills, 1));
        if (index < 0)
            continue;
        TFinderRow& row = m_rows[static_cast<size_t>(index)];
        row.BillID = bills.asInteger(0);
        row.TotalAmount = realOr0(bills, 2);
        row.PatientAmount = realOr0(bills, 3);
        row.InvoiceNumber = bills.asString(4);
        row.StatementDate = dateOr0(bills, 5);
        ++count;
    }
    setStatusPanel(1, QString::asprintf("%d Bills", count));
}

void TInformationFinderController::readEOBs()
{
    TLiteQuery eobs(TDataController::instance(),
                    QStringLiteral("SELECT Identifier, MedicalVisitID, TotalBenefitsApproved, "
                                   "TotalPatientResponsibility, ClaimNumber FROM ExplanationofBenefits "
                                   "ORDER BY Identifier"));
    int count = 0;
    for (; eobs.isOpen() && !eobs.eof(); eobs.next()) {
        const int index = indexOfVisit(integerOr0(eobs, 1));
        if (index < 0)
            continue;
        TFinderRow& row = m_rows[static_cast<size_t>(index)];
        row.EOBID = eobs.asInteger(0);
        row.TotalBenefitsApproved = realOr0(eobs, 2);
        row.TotalPatientResponsibility = realOr0(eobs, 3);
        row.ClaimNumber = eobs.asString(4);
        ++count;
    }
    setStatusPanel(2, QString::asprintf("%d EOB's", count));
}

void TInformationFinderController::readPayments()
{
    TLiteQuery payments(TDataController::instance(),
                        QStringLiteral("SELECT Identifier, MedicalVisitID, DatePaid, Amount FROM Payment "
                                       "ORDER BY Identifier"));
    int count = 0;
    for (; payments.isOpen() && !payments.eof(); payments.next()) {
        const int index = indexOfVisit(integerOr0(payments, 1));
        if (index < 0)
            continue;
        TFinderRow& row = m_rows[static_cast<size_t>(index)];
        row.PaymentID = payments.asInteger(0);
        row.DatePaid = dateOr0(payments, 2);
        row.Amount = realOr0(payments, 3);
        ++count;
    }
    setStatusPanel(3, QString::asprintf("%d Payments", count));
}

void TInformationFinderController::fillGrid()
{
    TGridListBox* grid = m_view->list();
    grid->setRowCount(rowCount() + grid->getFixedRows());
    const QString edit = QStringLiteral("Edit");
    const QString add = QStringLiteral("Add");
    QStringList cells;
    for (int i = 0; i < rowCount(); ++i) {
        const TFinderRow& row = m_rows[static_cast<size_t>(i)];
        cells.clear();
        cells << QString::number(i + 1) << listDate(row.DateOfVisit) << row.PatientName << row.ProviderName << edit
              << (row.BillID != -1 ? edit : add) << (row.EOBID != -1 ? edit : add)
              << (row.PaymentID != -1 ? edit : add);
        grid->add(cells, i);
    }
    grid->resetTopRow();
}

void TInformationFinderController::updateColumns()
{
    TfrmInformationFinder* v = m_view;
    if (!v)
        return;
    for (int k = 0; k < 4; ++k) {
        const bool shown = v->cmdInclude(k)->isChecked();
        v->IncludeItem(k)->setChecked(shown);
        v->list()->setColumnProportion(kVisitColumn + k, shown ? 1 : 0);
        // A width of 0 still leaves the grid's narrowest column line: the column goes.
        v->list()->setColumnHidden(kVisitColumn + k, !shown);
    }
    v->list()->defaultColumnWidths();
}

int TInformationFinderController::selectedEntry() const
{
    if (!m_view)
        return -1;
    TGridListBox* grid = m_view->list();
    if (grid->getItemIndex() < 0)
        return -1;
    // The row's entry is its item data, so that a grid sorted by the user still names
    // the entry it shows.
    const int entry = grid->getCurrentItemData();
    return entry >= 0 && entry < rowCount() ? entry : -1;
}

void TInformationFinderController::updateEditButtons()
{
    TfrmInformationFinder* v = m_view;
    if (!v)
        return;
    const int entry = selectedEntry();
    for (int k = 0; k < 4; ++k) {
        bool has = false;
        if (entry >= 0) {
            const TFinderRow& row = m_rows[static_cast<size_t>(entry)];
            const int ids[4] = {row.VisitID, row.BillID, row.EOBID, row.PaymentID};
            has = ids[k] != -1;
        }
        v->cmdAdd(k)->setEnabled(entry >= 0 && !has);
        v->cmdEdit(k)->setEnabled(entry >= 0 && has);
    }
}

void TInformationFinderController::updatePopupMenu()
{
    TfrmInformationFinder* v = m_view;
    if (!v)
        return;
    const int entry = selectedEntry();
    QAction* editVisit = v->EditVisit1();
    if (entry < 0) {
        editVisit->setEnabled(false);
        editVisit->setText(QStringLiteral("( invalid row selected )"));
        for (QAction* item :
             {v->AddBill1(), v->EditBill1(), v->AddEOB1(), v->EditEOB1(), v->AddPayment1(), v->EditPayment1()})
            item->setVisible(false);
        return;
    }
    editVisit->setEnabled(true);
    editVisit->setText(QStringLiteral("Edit &Visit"));
    const TFinderRow& row = m_rows[static_cast<size_t>(entry)];
    v->AddBill1()->setVisible(row.BillID == -1);
    v->EditBill1()->setVisible(row.BillID != -1);
    v->AddEOB1()->setVisible(row.EOBID == -1);
    v->EditEOB1()->setVisible(row.EOBID != -1);
    v->AddPayment1()->setVisible(row.PaymentID == -1);
    v->EditPayment1()->setVisible(row.PaymentID != -1);
}

void TInformationFinderController::clearDetails()
{
    if (!m_view)
        return;
    for (TLiteLabel* label :
         {m_view->txtServiceDate(), m_view->txtPatientName(), m_view->txtProviderName(), m_view->txtInvoiceNumber(),
          m_view->txtStatementDate(), m_view->txtTotalAmount(), m_view->txtPatientResponsibility(),
          m_view->txtClaimNumber(), m_view->txtBenefitsApproved(), m_view->txtEOBPatientResponsibility(),
          m_view->txtDatePaid(), m_view->txtAmountPaid()})
        label->clear();
}

void TInformationFinderController::refreshSelectedItem()
{
    failure::guarded<EInformationFinderError>(0, "refreshSelectedItem", [&] {
        TfrmInformationFinder* v = m_view;
        const int entry = selectedEntry();
        if (!v || entry < 0 || entry == m_shownRow)
            return;
        m_shownRow = entry;
        const TFinderRow& row = m_rows[static_cast<size_t>(entry)];
        v->txtServiceDate()->setText(longDate(row.DateOfVisit));
        v->txtPatientName()->setText(row.PatientName);
        v->txtProviderName()->setText(row.ProviderName);
        if (row.BillID == -1) {
            v->txtInvoiceNumber()->clear();
            v->txtStatementDate()->clear();
            v->txtTotalAmount()->clear();
            v->txtPatientResponsibility()->clear();
        } else {
            v->txtInvoiceNumber()->setText(row.InvoiceNumber);
            v->txtStatementDate()->setText(longDate(row.StatementDate));
            v->txtTotalAmount()->setText(TToolbox::formatCurrency(row.TotalAmount));
            v->txtPatientResponsibility()->setText(TToolbox::formatCurrency(row.PatientAmount));
        }
        if (row.EOBID == -1) {
            v->txtClaimNumber()->clear();
            v->txtBenefitsApproved()->clear();
            v->txtEOBPatientResponsibility()->clear();
        } else {
            v->txtClaimNumber()->setText(row.ClaimNumber);
            v->txtBenefitsApproved()->setText(TToolbox::formatCurrency(row.TotalBenefitsApproved));
            v->txtEOBPatientResponsibility()->setText(TToolbox::formatCurrency(row.TotalPatientResponsibility));
        }
        if (row.PaymentID == -1) {
            v->txtDatePaid()->clear();
            v->txtAmountPaid()->clear();
        } else {
            v->txtDatePaid()->setText(longDate(row.DatePaid));
            v->txtAmountPaid()->setText(TToolbox::formatCurrency(row.Amount));
        }
    });
}

void TInformationFinderController::editItem(int column)
{
    updateEditButtons();
    refreshSelectedItem();
    TfrmInformationFinder* v = m_view;
    if (!v)
        return;
    if (column == -1)
        column = v->clickedColumn() >= 0 ? v->clickedColumn() : v->list()->currentIndex().column();
    const int entry = selectedEntry();
    if (entry < 0 || column < kVisitColumn || column > kPaymentColumn)
        return;
    const TFinderRow& row = m_rows[static_cast<size_t>(entry)];
    const int kind = column - kVisitColumn;
    const int ids[4] = {row.VisitID, row.BillID, row.EOBID, row.PaymentID};
    const int id = ids[kind];
    const TFinderHost& host = finderHost();
    if (id != -1) {
        if (host.openRecord)
            host.openRecord(QString::fromLatin1(kTableWindows[static_cast<size_t>(kind)]), id);
    } else if (host.runCommand) {
        // The wizard starts empty, in its recording mode.
        host.runCommand(QString::fromLatin1(kWizardCommands[static_cast<size_t>(kind)]));
    }
}
