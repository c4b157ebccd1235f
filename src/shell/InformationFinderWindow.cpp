/*
 * Builds the whole finder window in code: a tool bar, a panel with the search constraints beside
 * the values of the selected item, the results grid, a status bar and two popup menus. Clicks and
 * menu choices become TFinderNotify codes that go through notify() to the controller; the window
 * runs no search itself. The Include buttons hold the state of what is shown, and the matching
 * menu items act through them. A double click is tracked across two events with m_doubleClicked,
 * so that it counts as one click on the grid. m_closed is shared by closeEvent and the destructor,
 * so that the controller hears fnClose once, whichever comes first.
 */
#include "shell/InformationFinderWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/LiteStatusBar.h"
#include "ui/controls/Spacer.h"

namespace {

// The colours of the four kinds: visit, bill, EOB, payment.
const std::array<TColor, 4> kKindColors = {0x00FF00, 0xFF0000, 0xFF00FF, 0x0000FF};  // lime, blue, fuchsia, red
// Indexed in step with kKindColors: the loops over the four kinds take letter and colour by the
// same index, so both arrays must keep the same order.
const std::array<const char*, 4> kKindLetters = {"V", "B", "E", "P"};

// Also the height of each tool button and spacer, so that these fill the bar exactly.
constexpr int kToolbarHeight = 32;
constexpr int kPanelHeight = 233;
constexpr int kButtonWidth = 30;

// A tool-bar picture: a rounded tile in the kind's colour with a short text.
QIcon tileIcon(const QString& text, const QColor& tile, const QColor& ink)
{
    // The size equals the icon size set in toolButton, so the picture is not scaled down or up on
    // a screen of normal density.
    QPixmap picture(22, 22);
    // A new pixmap holds undefined pixels; without this fill the corners outside the rounded tile
    // would show them.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(tile.darker(150));
    painter.setBrush(tile);
    // The half-pixel offsets put the one-pixel outline on pixel centres, which keeps it sharp with
    // antialiasing on.
    painter.drawRoundedRect(QRectF(1.5, 1.5, 19, 19), 4, 4);
    QFont font = painter.font();
    font.setBold(true);
    // A single letter gets 13 pixels; longer texts such as "+B" get 10 so that they fit inside the
    // tile.
    font.setPixelSize(text.size() <= 1 ? 13 : 10);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRect(0, 0, 22, 22), Qt::AlignCenter, text);
    return QIcon(picture);
}

// Mixes one part of the colour with three parts of white. A channel of 0 becomes 765 / 4 = 191 and
// one of 255 stays 255, so lime turns into (191, 255, 191) and no channel can leave the range of
// QColor.
QColor lighter(TColor color)
{
    const QColor c = toQColor(color);
    return QColor((c.red() + 3 * 255) / 4, (c.green() + 3 * 255) / 4, (c.blue() + 3 * 255) / 4);
}

// The button joins the row at once, so the order of the calls is the order from left to right in
// the tool bar. Its parent owns it; the returned pointer serves only to connect and keep it.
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

}  // namespace

// Kinds run from 0 to 3 in the order visit, bill, EOB, payment. at() throws for anything else, and
// a negative kind becomes a huge index in the cast, so it throws as well.
TColor TfrmInformationFinder::kindColor(int kind)
{
    return kKindColors.at(static_cast<size_t>(kind));
}

// --- The window ----------------------------------------------------------------------

TfrmInformationFinder::TfrmInformationFinder(QWidget* parent)
    : TViewForm(parent, QStringLiteral("frmInformationFinder"))
{
    setWindowTitle(QStringLiteral("Information Finder"));
    // An accepted close also destroys the window, so pointers to it must be guarded, as the
    // controller's QPointer is.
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
    // The grid is the only part with a stretch; bar and panel have fixed heights, so the grid
    // takes up the height gained when the window grows.
    column->addWidget(m_list, 1);

    m_statusBar = new TLiteStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar"));
    column->addWidget(m_statusBar);

    buildPopups();
    // Only the bar and the panel open the body menu; the grid has a menu of its own, connected in
    // buildList. The cast gives both list entries the same type, which the braced list needs.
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
        // Set before the call, so that nothing the controller does while it is being freed can
        // lead to a second fnClose.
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
        // All four kinds start included. The menu items made in buildPopups start checked too, and
        // the two must agree from the start because includeItemClick flips the button, not the
        // item.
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
        // Both start disabled, as a new window has no result row to act on.
        m_add[k]->setEnabled(false);
        m_edit[k]->setEnabled(false);
        // The filter swallows the double-click event. Otherwise Qt would treat it as a second
        // press, and its release would send the same command again.
        m_add[k]->installEventFilter(this);
        m_edit[k]->installEventFilter(this);
        // Code 0 marks a kind without a command, so the visit's Add button is shown but stays
        // unconnected.
        if (addCodes[k] != 0) {
            const int code = addCodes[k];
            QObject::connect(m_add[k], &TLiteSpeedButton::OnClick, this, [this, code] { popupItemClick(code); });
        }
        const int code = editCodes[k];
        QObject::connect(m_edit[k], &TLiteSpeedButton::OnClick, this, [this, code] { popupItemClick(code); });
        // Parts the visit and bill buttons from the EOB and payment buttons, the same split as the
        // two halves of the value panel.
        if (k == 1)
            addSpacer(bar, row);
    }
    row->addStretch(1);
    m_help = toolButton(bar, row, "cmdHelp", "HELP!",
                        tileIcon(QStringLiteral("?"), QColor(255, 236, 200), QColor(30, 40, 70)));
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
    // Makes one caption and drop-down list on the given grid line. The list spans columns 1 to 3
    // and so is as wide as the two date fields with the "to" between them. The buddy link lets the
    // caption's Alt letter move the focus to the list. `label` receives the caption if the caller
    // wants to keep it and may be null, as for the provider.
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
    // The two radio buttons share a parent, so Qt makes them exclusive: choosing one clears the
    // other, and one of them is set from the start.
    m_all->setChecked(true);
    grid->addWidget(m_all, 5, 1, 1, 3);
    grid->addWidget(m_any, 6, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Row 7 is empty and takes the spare height, which keeps rows 0 to 6 together at the top.
    grid->setRowStretch(7, 1);
    // Stops the layout from squeezing captions until they are cut off. This has to come after the
    // last caption is made, and it looks at direct children only, so labels inside the edit
    // controls keep their own sizes.
    for (QLabel* label : constraints->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        label->setMinimumWidth(label->sizeHint().width());
    constraints->setFixedWidth(370);
    row->addWidget(constraints, 2);

    // The selected item.
    auto* selected = new QWidget(panel);
    // The values in the small face of the window, as the captions of the designed form.
    QFont small = selected->font();
    // One point smaller, but at least 7: 9 becomes 8, and 7.5 becomes 7. A font sized in pixels
    // reports -1 here and also ends at 7. The labels created below with this parent inherit the
    // font.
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
    // captions, names, kindOf and m_values are all read by the same index, so an entry added or
    // moved in one must be added or moved in all of them.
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
    // The next free grid row of the left and the right half; both start at 1 because the heading
    // fills row 0.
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
        // Names and numbers from the records show exactly as stored; by default QLabel would
        // render text that looks like markup.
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
    // The left half uses rows 1 to 3, a gap in 4, and 5 to 8, ending at 9; the right half ends at
    // 7. Row 9 is therefore the first one free in both halves, and it takes the spare height.
    values->setRowStretch(std::max(line[0], line[1]), 1);
    values->setColumnStretch(1, 1);
    values->setColumnStretch(3, 1);
    row->addWidget(selected, 3);
}

void TfrmInformationFinder::buildList()
{
    // Row 0 is the heading, which is why the controller's entries are the grid rows less one.
    m_list->setFixedRows(1);
    m_list->setColCount(8);
    m_list->setPersistentWidths(false);
    m_list->setTrackAutoSize(true);
    // Mouse events of a scrolling view arrive at its viewport, so a filter on the grid itself
    // would miss the double click.
    m_list->viewport()->installEventFilter(this);
    // A double click arrives as press, release, double click, release. The first release is
    // handled as a click; the second finds m_doubleClicked set by eventFilter, clears it and
    // stops, so one double click does not act twice.
    QObject::connect(m_list, &TGridListBox::OnMouseUp, this, [this](Qt::MouseButton button, const QPoint& at) {
        if (m_doubleClicked) {
            m_doubleClicked = false;
            return;
        }
        // Below the last row indexAt gives an invalid index whose row is -1, so clicks on the
        // empty area are ignored.
        if (button != Qt::LeftButton || m_list->indexAt(at).row() < 0)
            return;
        listClick(m_list->columnAt(at.x()));
    });
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The controller is notified before the menu opens, so that it can still adjust the items
        // for the selected row.
        listPopupPopup();
        // A scrolling view reports this position relative to its viewport, so the viewport has to
        // do the mapping; the grid's own frame would shift the menu.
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
    // Pairs each item with the same code as its tool button, so both ways reach the controller
    // alike. There is no item for adding a visit, so m_popupAdd is filled for kinds 1 to 3 only.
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
        // A plain copy, because C++17 does not let a lambda capture a structured binding.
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

// Every code to the controller from a click or menu goes through here. With no controller attached
// the event is dropped and the result is 0.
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

// Flips the Include button, then has the controller bring items and columns into line with it.
// With the button on, a click turns it off, and the update then leaves the item unchecked as well.
void TfrmInformationFinder::includeItemClick(int kind)
{
    TLiteSpeedButton* button = cmdInclude(kind);
    button->setChecked(!button->isChecked());
    notify(fnUpdateColumns);
}

void TfrmInformationFinder::listClick(int column)
{
    // Stored before the call because viewNotify carries only a code; the controller has to fetch
    // the column from the window.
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

// Watches the grid's viewport and the Add and Edit buttons. For the grid the double click is only
// noted and passed on, so the grid still handles it; the flag is used up by the next release.
bool TfrmInformationFinder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_list->viewport()) {
            m_doubleClicked = true;
            return false;
        }
        // The buttons: the second press never goes down, so its release clicks nothing.
        return true;
    }
    return TViewForm::eventFilter(watched, event);
}

void TfrmInformationFinder::closeEvent(QCloseEvent* event)
{
    // The controller goes only once the window is really closing: a shut-down of the
    // program that another window refuses leaves the finder open and working.
    failure::guarded<EInformationFinderViewError>(0, "formCloseQuery", [&] {
        // Runs first because it may refuse the close; the test below relies on the event's final
        // state.
        TViewForm::closeEvent(event);
        if (event->isAccepted() && !m_closed) {
            // Tells the destructor, which runs later because of WA_DeleteOnClose, that the
            // controller has already been notified.
            m_closed = true;
            notify(fnClose);
        }
    });
}
