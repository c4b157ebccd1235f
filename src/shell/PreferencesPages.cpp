// The preferences dialog's window: its pages and controls and the pictures drawn for them.
#include <QButtonGroup>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Color.h"
#include "shell/Preferences.h"
#include "shell/TypefacePanel.h"
#include "ui/controls/DialogToolbar.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/Screen.h"

namespace {

// Backdrop of the calculator picture. It is an opaque color because calculatorModePicture draws
// into an image format without transparency.
const QColor kSilver(192, 192, 192);

// Creates a line edit owned by its parent and findable by its object name. A maxLength of 0, the
// default, leaves the control's own length limit untouched; a positive value caps the number of
// characters, as the calls passing 1, 2 and 3 do.
TLiteEdit* makeEdit(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* edit = new TLiteEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

TLiteCheckBox* makeCheck(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new TLiteCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Joins the new button to the given group, which decides exclusivity in place of the shared parent
// widget. No id is passed, so the group assigns a negative one by itself; identify a choice by its
// button pointer, not by an id counted from 0. Nothing is checked here, so a group starts without
// a selection until some other code checks a button.
QRadioButton* makeRadio(QWidget* parent, const char* name, const QString& caption, QButtonGroup* group)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    group->addButton(button);
    return button;
}

// The buddy is the control that receives the focus when the letter marked with & in the caption is
// pressed with Alt. Without a buddy the label has no such shortcut and shows the & as plain text.
QLabel* makeLabel(QWidget* parent, const QString& caption, QWidget* buddy = nullptr)
{
    auto* label = new QLabel(caption, parent);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

// Fixes the label to the size of the picture, so a layout with room to spare cannot stretch the
// cell's widget and shift the drawing away from the control it illustrates.
QLabel* makePicture(QWidget* parent, const QPixmap& picture)
{
    auto* label = new QLabel(parent);
    label->setPixmap(picture);
    label->setFixedSize(picture.size());
    return label;
}

// A small pie of five slices in one of the graph fill modes (the fill buttons' order).
QPixmap fillPicture(int mode)
{
    // A new pixmap has undefined contents, so it is made transparent before painting. The corners
    // outside the circle then show whatever background the group box has.
    QPixmap picture(40, 40);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor colours[] = {QColor(220, 60, 60), QColor(60, 140, 220), QColor(240, 200, 40),
                                     QColor(80, 180, 90), QColor(160, 80, 200)};
    static const QColor coded[] = {QColor(0, 0, 160), QColor(0, 128, 0), QColor(200, 0, 0), QColor(255, 160, 0),
                                   QColor(128, 0, 128)};
    static const int grays[] = {40, 90, 140, 190, 230};
    // A fixed permutation instead of a real random draw, so the picture looks the same each time
    // it is made. Slice 0 takes entry 3 (green) and slice 1 entry 0 (red). Each index from 0 to 4
    // occurs once, which keeps the five slices distinct; an index above 4 would read past the
    // color and gray tables.
    static const int randomOrder[] = {3, 0, 4, 1, 2};
    static const Qt::BrushStyle patterns[] = {Qt::BDiagPattern, Qt::CrossPattern, Qt::FDiagPattern, Qt::HorPattern,
                                              Qt::DiagCrossPattern};
    const QRectF pie(2, 2, 36, 36);
    for (int slice = 0; slice < 5; ++slice) {
        QBrush brush;
        // The mode is the position of the radio button in the list of buildGraphsPage, so the two
        // orders must stay the same. Mode 5, sequential grayscale, is handled by the default
        // branch, as would be any value outside 0 to 4.
        switch (mode) {
        case 0: brush = QBrush(colours[randomOrder[slice]]); break;
        case 1:
            brush = QBrush(QColor(grays[randomOrder[slice]], grays[randomOrder[slice]], grays[randomOrder[slice]]));
            break;
        case 2: brush = QBrush(Qt::black, patterns[slice]); break;
        case 3: brush = QBrush(colours[slice]); break;
        case 4: brush = QBrush(coded[slice]); break;
        default: brush = QBrush(QColor(grays[slice], grays[slice], grays[slice])); break;
        }
        // Pattern mode paints a slice twice. A pattern brush draws just its black lines and leaves
        // the gaps untouched, so a white slice goes down first; without it the background would
        // show through between the lines.
        p.setBrush(mode == 2 ? QBrush(Qt::white) : brush);
        p.setPen(QPen(Qt::black, 1));
        // Qt measures pie angles in sixteenths of a degree, counterclockwise from three o'clock.
        // Slice 2 starts at 2 * 72 * 16 = 2304 and spans 1152; five spans make 5760, exactly the
        // full circle.
        p.drawPie(pie, slice * 72 * 16, 72 * 16);
        if (mode == 2) {
            p.setBrush(brush);
            p.drawPie(pie, slice * 72 * 16, 72 * 16);
        }
    }
    return picture;
}

// A pie with one slice drawn out (exploded) or closed.
QPixmap explodedPicture(bool exploded)
{
    QPixmap picture(40, 40);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    // The margin of 5 pixels leaves room for the slice that moves by 4. Shifted, its rectangle
    // runs from (9, 1) to (39, 31) and still fits the 40 by 40 picture; a larger shift or pie
    // would be clipped.
    const QRectF pie(5, 5, 30, 30);
    p.setBrush(QColor(60, 140, 220));
    // The large piece covers 60 to 360 degrees and the small one drawn after it covers 0 to 60, so
    // together they close the circle when the small one is not moved.
    p.drawPie(pie, 60 * 16, 300 * 16);
    p.setBrush(QColor(220, 60, 60));
    // The small slice lies in the upper right quarter, so it moves right and up. Y grows downward,
    // hence the negative second offset.
    p.drawPie(exploded ? pie.translated(4, -4) : pie, 0, 60 * 16);
    return picture;
}

// The icon comes from the current widget style, so its look follows the platform. The style may
// deliver a pixmap smaller than the 32 by 32 asked for, which makePicture copes with by taking the
// size from the picture itself.
QPixmap toDoPicture(QStyle* style)
{
    return style->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32);
}

}  // namespace

// Draws a miniature calculator for one logic mode. Index 1 gives a four-line display with an ENTER
// key, index 2 a one-line display with an "=" key, and any other index a one-line display with an
// ENTER key. The size of 71 by 70 matches the fixed size of imgMode in buildGeneralPage, so change
// both together.
QImage TfrmPreferences::calculatorModePicture(int index)
{
    QImage picture(71, 70, QImage::Format_RGB32);
    // The image memory starts undefined, so the fill has to come before any drawing.
    picture.fill(kSilver);
    QPainter p(&picture);
    // The edges of the display and the key are one pixel wide; without smoothing they stay crisp
    // and keep their exact colors.
    p.setRenderHint(QPainter::Antialiasing, false);
    QFont digits(QStringLiteral("DejaVu Sans Mono"));
    // The size is given in pixels, not points, so the digits fit the 10-pixel rows below whatever
    // the screen's resolution setting is.
    digits.setPixelSize(9);
    digits.setBold(true);
    p.setFont(digits);
    const QStringList lines = index == 1
        ? QStringList{QStringLiteral("4.00"), QStringLiteral("3.00"), QStringLiteral("2.00"), QStringLiteral("1.00")}
        : QStringList{QStringLiteral("0.00")};
    // The display: a sunken pale panel with its lines right-aligned.
    const int lineHeight = 10;
    // The height grows with the number of lines: one line gives 14 pixels (rows 4 to 17), four
    // give 44 (rows 4 to 47). The key starts at row 70 - 4 - 18 = 48, so four lines fill the space
    // exactly and a fifth would run into the key.
    const QRect display(5, 4, 61, static_cast<int>(lines.size()) * lineHeight + 4);
    p.fillRect(display, QColor(220, 232, 210));
    // Dark edges at the top and left with white ones at the bottom and right make the panel look
    // sunken. The key further down uses the opposite arrangement, white first and dark second, to
    // look raised.
    p.setPen(QColor(128, 128, 128));
    p.drawLine(display.topLeft(), display.topRight());
    p.drawLine(display.topLeft(), display.bottomLeft());
    p.setPen(Qt::white);
    p.drawLine(display.bottomLeft(), display.bottomRight());
    p.drawLine(display.topRight(), display.bottomRight());
    p.setPen(Qt::black);
    // Lines go from top to bottom, so "1.00" ends up lowest. Row 2 starts at 4 + 2 + 2 * 10 = 26.
    // Taking 6 off the width after moving 2 to the right leaves a gap of 4 pixels between the
    // digits and the right edge.
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRect(display.left() + 2, display.top() + 2 + i * lineHeight, display.width() - 6, lineHeight),
                   Qt::AlignRight | Qt::AlignVCenter, lines.at(i));
    // The key: a raised button under the display.
    const QRect key(13, 70 - 4 - 18, 45, 18);
    p.fillRect(key, QColor(212, 208, 200));
    p.setPen(Qt::white);
    p.drawLine(key.topLeft(), key.topRight());
    p.drawLine(key.topLeft(), key.bottomLeft());
    p.setPen(QColor(64, 64, 64));
    p.drawLine(key.bottomLeft(), key.bottomRight());
    p.drawLine(key.topRight(), key.bottomRight());
    QFont label(QStringLiteral("DejaVu Sans"));
    // A single "=" gets a larger font to be readable, while the five letters of ENTER need the
    // smaller one on a key 45 pixels wide.
    label.setPixelSize(index == 2 ? 13 : 9);
    label.setBold(true);
    p.setFont(label);
    p.setPen(Qt::black);
    p.drawText(key, Qt::AlignCenter, index == 2 ? QStringLiteral("=") : QStringLiteral("ENTER"));
    return picture;
}

// Creates the toolbar, the tabs and the timer, and through the build...Page methods the controls
// on the pages. The member pointers to the controls are set along the way, so code that loads or
// reads preferences through them must run after this method. It gives the controls neutral
// starting states, not the user's saved values.
void TfrmPreferences::buildWindow()
{
    // CustomizeWindowHint turns off the default title bar buttons, so the flags listed after it
    // decide what appears: title, system menu and close button, but no minimize or maximize. The
    // last flag gives the window a thin, non-resizable border on Windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Preferences"));
    setModal(true);

    // The side margins are 0 so that the toolbar reaches the window's edges; the pages get their
    // own side margins from pageRow further down.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 6);
    column->setSpacing(4);

    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    toolbar->setFixedHeight(34);
    auto* buttons = new QHBoxLayout(toolbar);
    buttons->setContentsMargins(4, 2, 4, 2);
    buttons->setSpacing(2);
    QStyle* st = style();
    cmdOK = makeToolButton(toolbar, QStringLiteral("cmdOK"), QStringLiteral("OK!"),
                           st->standardIcon(QStyle::SP_DialogOkButton));
    cmdOK->setDefault(true);
    // OK and Cancel carry a modal result, which tells the caller how the dialog ended. The wizard
    // and help buttons get none here, so their actions do not count as accepting or rejecting the
    // changes.
    cmdOK->setModalResult(mrOk);
    cmdCancel = makeToolButton(toolbar, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"),
                               st->standardIcon(QStyle::SP_DialogCancelButton));
    cmdCancel->setCancel(true);
    cmdCancel->setModalResult(mrCancel);
    cmdWizard = makeToolButton(toolbar, QStringLiteral("cmdWizard"),
                               QStringLiteral("Show me the Preferences Wizard instead of this!"),
                               st->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdHelp = makeToolButton(toolbar, QStringLiteral("cmdHelp"), QStringLiteral("HELP!"),
                             st->standardIcon(QStyle::SP_MessageBoxQuestion));
    cmdHelp->setHelp(true);
    // The stretch between the wizard and help buttons takes the spare width and pushes help to the
    // far right, away from the buttons that end the dialog.
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addSpacing(13);
    buttons->addWidget(cmdWizard);
    buttons->addStretch(1);
    buttons->addWidget(cmdHelp);
    column->addWidget(toolbar);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // With no scroll arrows there is no way to reach a tab pushed out of view. The five icons and
    // captions have to fit the 608 pixels left by the 620-pixel window and two margins of 6, so
    // check the width after adding a tab or lengthening a caption.
    PageControl1->setUsesScrollButtons(false);
    // Each page scrolls to the options that a screen too small for the dialog leaves out.
    const auto addPage = [&](QWidget* page, QStyle::StandardPixmap icon, const QString& caption) {
        // The tab holds the widget returned by scrollingPage, so do not assume that
        // PageControl1->widget(i) is the page itself. The page builders return a widget without a
        // parent, and it is handed on right here.
        PageControl1->addTab(windowplacement::scrollingPage(page), st->standardIcon(icon), caption);
    };
    // The order of these calls sets the tab indexes 0 to 4. The object names do not follow it:
    // General at index 1 is TabSheet3 and Reporting at index 2 is TabSheet2. Code that selects a
    // page by number depends on this order, not on the names.
    addPage(buildPersonalPage(), QStyle::SP_DirHomeIcon, QStringLiteral("Personal Information"));
    addPage(buildGeneralPage(), QStyle::SP_ComputerIcon, QStringLiteral("General"));
    addPage(buildReportingPage(), QStyle::SP_FileDialogDetailedView, QStringLiteral("Reporting"));
    addPage(buildLetterPage(), QStyle::SP_FileIcon, QStringLiteral("Letter Writing"));
    addPage(buildGraphsPage(), QStyle::SP_DriveDVDIcon, QStringLiteral("Graphs"));
    auto* pageRow = new QHBoxLayout;
    pageRow->setContentsMargins(6, 0, 6, 0);
    pageRow->addWidget(PageControl1);
    column->addLayout(pageRow, 1);

    // Only set up here and left stopped. It fires once a second for as long as it runs because it
    // is not single-shot, so code that starts it for one delayed action must also stop it.
    timerRelativeTextSize = new QTimer(this);
    timerRelativeTextSize->setObjectName(QStringLiteral("timerRelativeTextSize"));
    timerRelativeTextSize->setInterval(1000);
    timerRelativeTextSize->setSingleShot(false);

    // The size does not depend on the pages' contents. A page whose controls need more height than
    // the tab area offers relies on the scrolling set up in addPage.
    setFixedSize(620, 660);
}

// Creates the edits first and places them afterwards; the addRow calls, not the order of creation,
// decide where a field appears. The returned page has no parent yet, but it already owns the
// controls created on it.
QWidget* TfrmPreferences::buildPersonalPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto* column = new QVBoxLayout(page);
    auto* intro = new QLabel(QStringLiteral("We use this information to address correspondence that you create while "
                                            "using the Quillory. It is never transmitted to anyone electronically nor "
                                            "used without your consent."),
                             page);
    intro->setWordWrap(true);
    // Changes just the text color of a copy of the palette, so the other colors stay as they were.
    // The highlight color comes from the current theme and is read once, when the page is built.
    QPalette introPalette = intro->palette();
    introPalette.setColor(QPalette::WindowText, introPalette.color(QPalette::Highlight));
    intro->setPalette(introPalette);
    column->addWidget(intro);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtFirstName = makeEdit(page, "txtFirstName");
    txtLastName = makeEdit(page, "txtLastName");
    txtAddress = makeEdit(page, "txtAddress");
    txtCity = makeEdit(page, "txtCity");
    // Two characters are enough for a state abbreviation; txtDefaultState below has the same
    // limit, so its value always fits into this field.
    txtState = makeEdit(page, "txtState", 2);
    txtZipCode = makeEdit(page, "txtZipCode");
    txtHomePhone = makeEdit(page, "txtHomePhone");
    txtWorkPhone = makeEdit(page, "txtWorkPhone");
    txtCellPhone = makeEdit(page, "txtCellPhone");
    txtEMail = makeEdit(page, "txtEMail");
    listSalutation = new TGridComboBox(page);
    listSalutation->setObjectName(QStringLiteral("listSalutation"));
    // This setStyle takes the combo box's own drop-down mode and has nothing to do with the QStyle
    // that draws widgets.
    listSalutation->setStyle(TGridComboBox::csDropDownList);
    listSalutation->setButtonCount(2);
    listSalutation->setListColCount(1);
    txtDefaultState = makeEdit(page, "txtDefaultState", 2);

    // Handles rows with a single control, which becomes both the field and the label's buddy. A
    // row made of several controls cannot use it, because its field is a layout and a layout
    // cannot be a buddy.
    auto addRow = [&](const QString& caption, QWidget* field) { form->addRow(makeLabel(page, caption, field), field); };
    addRow(QStringLiteral("&Salutation"), listSalutation);
    addRow(QStringLiteral("&First Name"), txtFirstName);
    addRow(QStringLiteral("&Last Name"), txtLastName);
    addRow(QStringLiteral("&Address"), txtAddress);
    addRow(QStringLiteral("&City"), txtCity);
    // State and ZIP code share one form row. The label in the form's left column gets txtState as
    // buddy, while the ZIP label sits inside the row with its own buddy, so both shortcuts lead to
    // the right edit. The stretch at the end keeps the narrow edits together on the left.
    auto* stateRow = new QHBoxLayout;
    txtState->setFixedWidth(40);
    txtZipCode->setFixedWidth(120);
    stateRow->addWidget(txtState);
    stateRow->addSpacing(12);
    stateRow->addWidget(makeLabel(page, QStringLiteral("&ZIP Code"), txtZipCode));
    stateRow->addWidget(txtZipCode);
    stateRow->addStretch(1);
    form->addRow(makeLabel(page, QStringLiteral("&State"), txtState), stateRow);
    addRow(QStringLiteral("&Home Phone"), txtHomePhone);
    addRow(QStringLiteral("&Work Phone"), txtWorkPhone);
    addRow(QStringLiteral("Cell &Phone"), txtCellPhone);
    addRow(QStringLiteral("&EMail"), txtEMail);
    column->addLayout(form);
    column->addSpacing(12);
    // Placed below the form instead of in it, because the long caption would widen the form's
    // label column and push the other fields to the right.
    auto* defaultRow = new QHBoxLayout;
    txtDefaultState->setFixedWidth(40);
    defaultRow->addWidget(
        makeLabel(page, QStringLiteral("Automatically fill in all &State blanks with"), txtDefaultState));
    defaultRow->addWidget(txtDefaultState);
    defaultRow->addStretch(1);
    column->addLayout(defaultRow);
    column->addStretch(1);
    return page;
}

// Builds the General page. The two button groups belong to the dialog, while the radio buttons
// belong to their group boxes; a group just links its buttons and does not own them. No check box
// or radio button is switched on here.
QWidget* TfrmPreferences::buildGeneralPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    auto* column = new QVBoxLayout(page);
    column->setSpacing(4);
    chkAutomaticLogin =
        makeCheck(page, "chkAutomaticLogin", QStringLiteral("&Login Automatically (no username/password/host prompt)"));
    chkShowExpectedBenefits = makeCheck(page, "chkShowExpectedBenefits",
                                        QStringLiteral("Show &Expected Benefits Summary after adding a Medical Bill"));
    chkMatchAfterBill = makeCheck(page, "chkMatchAfterBill",
                                  QStringLiteral("Show &Match Bill to EOB Dialog after entering a Medical Bill"));
    chkMatchAfterEOB =
        makeCheck(page, "chkMatchAfterEOB", QStringLiteral("Show Match &Bill to EOB Dialog after entering an EOB"));
    for (QWidget* w : {static_cast<QWidget*>(chkAutomaticLogin), static_cast<QWidget*>(chkShowExpectedBenefits),
                       static_cast<QWidget*>(chkMatchAfterBill), static_cast<QWidget*>(chkMatchAfterEOB)})
        column->addWidget(w);

    auto* typefaces = new QGroupBox(QStringLiteral("Application Display Typefaces"), page);
    auto* typefaceForm = new QFormLayout(typefaces);
    txtDisplayNormalTypeface = new TTypefacePanel(typefaces, QStringLiteral("txtDisplayNormalTypeface"));
    txtDisplayHeadingsTypeface = new TTypefacePanel(typefaces, QStringLiteral("txtDisplayHeadingsTypeface"));
    txtDisplaySmallTypeface = new TTypefacePanel(typefaces, QStringLiteral("txtDisplaySmallTypeface"));
    typefaceForm->addRow(makeLabel(typefaces, QStringLiteral("&Normal Text"), txtDisplayNormalTypeface),
                         txtDisplayNormalTypeface);
    typefaceForm->addRow(makeLabel(typefaces, QStringLiteral("&Headings"), txtDisplayHeadingsTypeface),
                         txtDisplayHeadingsTypeface);
    typefaceForm->addRow(makeLabel(typefaces, QStringLiteral("&Small Text"), txtDisplaySmallTypeface),
                         txtDisplaySmallTypeface);
    column->addWidget(typefaces);

    auto* toDo = new QGroupBox(QStringLiteral("To Do List Behavior"), page);
    auto* toDoRow = new QHBoxLayout(toDo);
    // Aligned to the top so that the picture stays level with the first check box instead of
    // centering itself beside the three.
    toDoRow->addWidget(makePicture(toDo, toDoPicture(style())), 0, Qt::AlignTop);
    auto* toDoChecks = new QVBoxLayout;
    chkMatchBillToVisit =
        makeCheck(toDo, "chkMatchBillToVisit", QStringLiteral("Show Medical Bills not matched to Patient &Visits"));
    chkMatchEOBToVisit =
        makeCheck(toDo, "chkMatchEOBToVisit", QStringLiteral("Show EOB's not matched to &Patient Visits"));
    chkQuickCheckDefinedBenefits =
        makeCheck(toDo, "chkQuickCheckDefinedBenefits",
                  QStringLiteral("&Quick check of Defined Coverages for Bills, Visits and EOB's"));
    toDoChecks->addWidget(chkMatchBillToVisit);
    toDoChecks->addWidget(chkMatchEOBToVisit);
    toDoChecks->addWidget(chkQuickCheckDefinedBenefits);
    toDoRow->addLayout(toDoChecks, 1);
    column->addWidget(toDo);

    chkShowHelloDialog =
        makeCheck(page, "chkShowHelloDialog", QStringLiteral("Show \"Welcome!\" Dialog when program starts"));
    column->addWidget(chkShowHelloDialog);

    // The calculator and data sharing boxes stand side by side and divide the width 3 to 2, as far
    // as their minimum sizes allow.
    auto* lower = new QHBoxLayout;
    auto* calculator = new QGroupBox(QStringLiteral("Calculator Behavior"), page);
    calculator->setToolTip(QStringLiteral(
        "If you do not understand what we mean by \"Algebraic\" vs. \"RPN\", leave this selection alone!"));
    auto* calcGrid = new QGridLayout(calculator);
    m_calcModes = new QButtonGroup(this);
    // Holds the place for a calculator picture but stays blank here. The fixed size keeps the
    // options beside it from moving when a picture is set or replaced.
    imgMode = new QLabel(calculator);
    imgMode->setObjectName(QStringLiteral("imgMode"));
    imgMode->setFixedSize(71, 70);
    chkCloseCalculatorAfterPaste = makeCheck(calculator, "chkCloseCalculatorAfterPaste",
                                             QStringLiteral("Close Calculator after &Paste Operation"));
    calcModeAlgebraic =
        makeRadio(calculator, "calcModeAlgebraic", QStringLiteral("Algebraic Logic (recommended)"), m_calcModes);
    calcModeRPN1 =
        makeRadio(calculator, "calcModeRPN1", QStringLiteral("RPN Logic, 1 Line (discouraged!)"), m_calcModes);
    calcModeRPN4 = makeRadio(calculator, "calcModeRPN4", QStringLiteral("RPN Logic, 4 Lines"), m_calcModes);
    // Spans the four grid rows taken by the check box and the three modes in column 1. An added
    // option needs a larger span here.
    calcGrid->addWidget(imgMode, 0, 0, 4, 1, Qt::AlignTop);
    calcGrid->addWidget(chkCloseCalculatorAfterPaste, 0, 1);
    calcGrid->addWidget(calcModeAlgebraic, 1, 1);
    calcGrid->addWidget(calcModeRPN1, 2, 1);
    calcGrid->addWidget(calcModeRPN4, 3, 1);
    lower->addWidget(calculator, 3);

    auto* sharing = new QGroupBox(QStringLiteral("Data Sharing Behavior"), page);
    auto* sharingColumn = new QVBoxLayout(sharing);
    m_dataSharing = new QButtonGroup(this);
    chkDataSharingMulti = makeRadio(sharing, "chkDataSharingMulti", QStringLiteral("Multi-User"), m_dataSharing);
    chkDataSharingChecked =
        makeRadio(sharing, "chkDataSharingChecked", QStringLiteral("Single-User Checked"), m_dataSharing);
    chkDataSharingUnchecked =
        makeRadio(sharing, "chkDataSharingUnchecked", QStringLiteral("Single-User Unchecked"), m_dataSharing);
    sharingColumn->addWidget(chkDataSharingMulti);
    sharingColumn->addWidget(chkDataSharingChecked);
    sharingColumn->addWidget(chkDataSharingUnchecked);
    sharingColumn->addStretch(1);
    lower->addWidget(sharing, 2);
    column->addLayout(lower);
    column->addStretch(1);
    return page;
}

// Builds the Reporting page: the report folder, colors, row frequency, text size, typefaces,
// window choices and an example area. The two color swatches have no click signal of their own and
// report to the dialog through its event filter.
QWidget* TfrmPreferences::buildReportingPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto* column = new QVBoxLayout(page);
    column->setSpacing(4);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);

    txtReportFolder = makeEdit(page, "txtReportFolder");
    cmdPickReportFolder =
        makeToolButton(page, QStringLiteral("cmdPickReportFolder"), QStringLiteral("Select Folder for Reports"),
                       style()->standardIcon(QStyle::SP_DirOpenIcon));
    cmdPickReportFolder->setFixedSize(24, 24);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(txtReportFolder, 1);
    folderRow->addWidget(cmdPickReportFolder);
    form->addRow(makeLabel(page, QStringLiteral("&Folder for Reports"), txtReportFolder), folderRow);

    // Turns a plain frame into a color picker field. A QFrame emits no click signal, so the dialog
    // is installed as event filter and gets the mouse and key events first. StrongFocus lets the
    // frame take the focus by Tab, by click and through its label's shortcut; without it the buddy
    // set below would have no effect. White is just the starting color.
    auto makeSwatch = [&](const char* name) {
        auto* swatch = new QFrame(page);
        swatch->setObjectName(QString::fromLatin1(name));
        swatch->setFrameShape(QFrame::Box);
        swatch->setFixedHeight(21);
        swatch->setMinimumWidth(200);
        swatch->setCursor(Qt::PointingHandCursor);
        swatch->setFocusPolicy(Qt::StrongFocus);
        swatch->installEventFilter(this);
        fillSwatch(swatch, clWhite);
        return swatch;
    };
    ShapeAlternateColumns = makeSwatch("ShapeAlternateColumns");
    ShapeAlternateRows = makeSwatch("ShapeAlternateRows");
    form->addRow(makeLabel(page, QStringLiteral("Color of Alternate &Columns"), ShapeAlternateColumns),
                 ShapeAlternateColumns);
    form->addRow(makeLabel(page, QStringLiteral("Color of Alternate &Rows"), ShapeAlternateRows), ShapeAlternateRows);

    listAlternateRowCount = new TLiteComboBox(page);
    listAlternateRowCount->setObjectName(QStringLiteral("listAlternateRowCount"));
    // The index of an item equals the number its text starts with: "0 - Never" is index 0 and "4"
    // is index 4. Keep that match when adding entries, as it lets the index stand for the count.
    // The qualified call picks QComboBox's own addItem even if TLiteComboBox declares another.
    for (const char* item : {"0 - Never", "1 - Every Other Row", "2", "3", "4"})
        listAlternateRowCount->QComboBox::addItem(QString::fromLatin1(item));
    // Adding the first item to an empty combo box selects it, so the selection is cleared again.
    // Until a value is loaded, currentIndex() is -1, which is different from choosing "0 - Never".
    listAlternateRowCount->setCurrentIndex(-1);
    form->addRow(makeLabel(page, QStringLiteral("&Frequency of Alternate Rows"), listAlternateRowCount),
                 listAlternateRowCount);

    trackReportRelativeTextSize = new QSlider(Qt::Horizontal, page);
    trackReportRelativeTextSize->setObjectName(QStringLiteral("trackReportRelativeTextSize"));
    // Eleven positions with 5 in the middle. The page step is lowered to 1 because the default of
    // 10 would jump from one end of this range to the other.
    trackReportRelativeTextSize->setRange(0, 10);
    trackReportRelativeTextSize->setPageStep(1);
    trackReportRelativeTextSize->setSingleStep(1);
    trackReportRelativeTextSize->setTickInterval(1);
    trackReportRelativeTextSize->setTickPosition(QSlider::TicksBelow);
    trackReportRelativeTextSize->setValue(5);
    // Gets its text from the same value 5 that the slider was just given. Nothing connects the two
    // here, so a change to one starting value has to be made to the other as well.
    lblReportRelativeTextSize = new QLabel(relativeSizeLabel(5), page);
    lblReportRelativeTextSize->setObjectName(QStringLiteral("lblReportRelativeTextSize"));
    // Reserves room so that the slider beside it does not change its length when the text gets
    // longer or shorter, as long as it fits in 100 pixels.
    lblReportRelativeTextSize->setMinimumWidth(100);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(trackReportRelativeTextSize, 1);
    sizeRow->addWidget(lblReportRelativeTextSize);
    form->addRow(makeLabel(page, QStringLiteral("Relative Text &Size"), trackReportRelativeTextSize), sizeRow);
    column->addLayout(form);

    auto* typefaces = new QGroupBox(QStringLiteral("Typefaces"), page);
    auto* typefaceForm = new QFormLayout(typefaces);
    txtBodyTypeface = new TTypefacePanel(typefaces, QStringLiteral("txtBodyTypeface"));
    txtTitlesTypeface = new TTypefacePanel(typefaces, QStringLiteral("txtTitlesTypeface"));
    typefaceForm->addRow(makeLabel(typefaces, QStringLiteral("&Body"), txtBodyTypeface), txtBodyTypeface);
    typefaceForm->addRow(makeLabel(typefaces, QStringLiteral("&Titles"), txtTitlesTypeface), txtTitlesTypeface);
    column->addWidget(typefaces);

    auto* windows = new QFrame(page);
    windows->setObjectName(QStringLiteral("Panel1"));
    windows->setFrameShape(QFrame::StyledPanel);
    auto* windowGrid = new QGridLayout(windows);
    windowGrid->setVerticalSpacing(2);
    // Two groups are needed because the four radio buttons share one parent. Left to themselves
    // they would exclude one another, and choosing the browser would clear the same-window choice.
    // Each column of the grid below is one independent pair.
    m_reportWindow = new QButtonGroup(this);
    m_sameWindow = new QButtonGroup(this);
    chkReportWindowApplication = makeRadio(windows, "chkReportWindowApplication",
                                           QStringLiteral("Show Reports in an Application Window"), m_reportWindow);
    chkReportWindowBrowser = makeRadio(windows, "chkReportWindowBrowser",
                                       QStringLiteral("Show Reports in the Default Web Browser"), m_reportWindow);
    chkReportsSameWindow =
        makeRadio(windows, "chkReportsSameWindow", QStringLiteral("Show all Reports in the same Window"), m_sameWindow);
    chkReportsNotSameWindow = makeRadio(windows, "chkReportsNotSameWindow",
                                        QStringLiteral("Show each Report in its own Window"), m_sameWindow);
    windowGrid->addWidget(chkReportWindowApplication, 0, 0);
    windowGrid->addWidget(chkReportWindowBrowser, 1, 0);
    windowGrid->addWidget(chkReportsSameWindow, 0, 1);
    windowGrid->addWidget(chkReportsNotSameWindow, 1, 1);
    column->addWidget(windows);

    column->addWidget(new QLabel(QStringLiteral("Example:"), page));
    WebBrowser = new QTextBrowser(page);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    // A click on a link in the example just emits a signal and does not load the target, so the
    // example cannot be replaced by another document.
    WebBrowser->setOpenLinks(false);
    WebBrowser->setMinimumHeight(150);
    // The example takes the spare height of the page, which is why no stretch follows it, unlike
    // on the Personal and General pages.
    column->addWidget(WebBrowser, 1);
    return page;
}

// Builds the Letter Writing page. The letterhead and addressee options each have a group box with
// its own grid; the body font and the example belong directly to the page. The check boxes are not
// tied here to the controls that depend on them.
QWidget* TfrmPreferences::buildLetterPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet4"));
    auto* column = new QVBoxLayout(page);
    column->setSpacing(4);

    auto* letterhead = new QGroupBox(QStringLiteral("Letterhead"), page);
    auto* headGrid = new QGridLayout(letterhead);
    headGrid->setVerticalSpacing(2);
    txtLetterHeadTypeface = new TTypefacePanel(letterhead, QStringLiteral("txtLetterHeadTypeface"));
    chkIncludeLetterhead =
        makeCheck(letterhead, "chkIncludeLetterhead", QStringLiteral("&Include Letterhead in the letters we write."));
    chkIncludeHomePhone = makeCheck(letterhead, "chkIncludeHomePhone", QStringLiteral("Include &Home Phone Number"));
    chkIncludeWorkPhone = makeCheck(letterhead, "chkIncludeWorkPhone", QStringLiteral("Include &Work Phone Number"));
    chkIncludeCellPhone = makeCheck(letterhead, "chkIncludeCellPhone", QStringLiteral("Include &Cell Phone Number"));
    chkIncludeEMail = makeCheck(letterhead, "chkIncludeEMail", QStringLiteral("Include your &EMail Address"));
    // The check boxes span both columns, so their long captions do not widen column 0. That column
    // then needs just the width of the "Font" label, and column 1 gives the rest to the typeface
    // panel.
    headGrid->addWidget(chkIncludeLetterhead, 0, 0, 1, 2);
    headGrid->addWidget(makeLabel(letterhead, QStringLiteral("&Font"), txtLetterHeadTypeface), 1, 0);
    headGrid->addWidget(txtLetterHeadTypeface, 1, 1);
    headGrid->addWidget(chkIncludeHomePhone, 2, 0, 1, 2);
    headGrid->addWidget(chkIncludeWorkPhone, 3, 0, 1, 2);
    headGrid->addWidget(chkIncludeCellPhone, 4, 0, 1, 2);
    headGrid->addWidget(chkIncludeEMail, 5, 0, 1, 2);
    headGrid->setColumnStretch(1, 1);
    column->addWidget(letterhead);

    auto* addressee =
        new QGroupBox(QStringLiteral("Addressee (\"To\") Information (PLEASE read Help before using!)"), page);
    auto* toGrid = new QGridLayout(addressee);
    toGrid->setVerticalSpacing(2);
    chkPrintAddressee = makeCheck(addressee, "chkPrintAddressee", QStringLiteral("Print &Addressee"));
    chkPrintAddresseeBarcode =
        makeCheck(addressee, "chkPrintAddresseeBarcode", QStringLiteral("Print POST&NET Barcode"));
    txtBarcodeFont = new TTypefacePanel(addressee, QStringLiteral("txtBarcodeFont"));
    // This label and the ones for the delimiter and the leading space are kept in members with
    // object names, unlike the other labels of the page, so other methods can reach them together
    // with their edits.
    lblBarcodeFont = makeLabel(addressee, QStringLiteral("Postnet Fon&t:"), txtBarcodeFont);
    lblBarcodeFont->setObjectName(QStringLiteral("lblBarcodeFont"));
    // A single character is accepted, since the delimiter is one symbol.
    txtBarcodeDelimiter = makeEdit(addressee, "txtBarcodeDelimiter", 1);
    txtBarcodeDelimiter->setFixedWidth(30);
    lblBarcodeDelimiter = makeLabel(addressee, QStringLiteral("Barcode &Delimiter:"), txtBarcodeDelimiter);
    lblBarcodeDelimiter->setObjectName(QStringLiteral("lblBarcodeDelimiter"));
    // Three characters allow values up to 999 points. The limit concerns the length alone and no
    // validator is set here, so code reading the field has to deal with empty or non-numeric text.
    txtAddresseeLeading = makeEdit(addressee, "txtAddresseeLeading", 3);
    txtAddresseeLeading->setFixedWidth(40);
    lblAddresseeLeading = makeLabel(addressee, QStringLiteral("&Space before Addressee (pts.)"), txtAddresseeLeading);
    lblAddresseeLeading->setObjectName(QStringLiteral("lblAddresseeLeading"));
    toGrid->addWidget(chkPrintAddressee, 0, 0);
    auto* leadingRow = new QHBoxLayout;
    leadingRow->addWidget(lblAddresseeLeading);
    leadingRow->addWidget(txtAddresseeLeading);
    leadingRow->addStretch(1);
    // The row spans columns 1 and 2, as the delimiter row and the barcode font panel do. The label
    // and its narrow edit stay side by side within it, and the spare width goes to the stretch at
    // the end and to column 2.
    toGrid->addLayout(leadingRow, 0, 1, 1, 2);
    toGrid->addWidget(chkPrintAddresseeBarcode, 1, 0);
    auto* delimiterRow = new QHBoxLayout;
    delimiterRow->addWidget(lblBarcodeDelimiter);
    delimiterRow->addWidget(txtBarcodeDelimiter);
    delimiterRow->addStretch(1);
    toGrid->addLayout(delimiterRow, 1, 1, 1, 2);
    toGrid->addWidget(lblBarcodeFont, 2, 0, Qt::AlignRight);
    toGrid->addWidget(txtBarcodeFont, 2, 1, 1, 2);
    toGrid->setColumnStretch(2, 1);
    column->addWidget(addressee);

    auto* bodyRow = new QHBoxLayout;
    txtLetterBodyTypeface = new TTypefacePanel(page, QStringLiteral("txtLetterBodyTypeface"));
    bodyRow->addWidget(makeLabel(page, QStringLiteral("&Body Font:"), txtLetterBodyTypeface));
    bodyRow->addWidget(txtLetterBodyTypeface, 1);
    column->addLayout(bodyRow);

    column->addWidget(new QLabel(QStringLiteral("Example:"), page));
    browserLetter = new QTextBrowser(page);
    browserLetter->setObjectName(QStringLiteral("browserLetter"));
    browserLetter->setOpenLinks(false);
    browserLetter->setMinimumHeight(180);
    column->addWidget(browserLetter, 1);
    return page;
}

// Builds the Graphs page, where a drawn sample stands before each radio button of the fill and
// exploded choices. The pictures are made once, while the page is built.
QWidget* TfrmPreferences::buildGraphsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet5"));
    auto* column = new QVBoxLayout(page);
    auto* intro = new QLabel(QStringLiteral("Graphs are created as PDF (Adobe® Acrobat®) files. You must have a PDF "
                                            "reader such as Acrobat® or Acrobat® Reader® installed to view them."),
                             page);
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignCenter);
    column->addWidget(intro);
    column->addSpacing(8);

    auto* form = new QFormLayout;
    txtGraphTitlesTypeface = new TTypefacePanel(page, QStringLiteral("txtGraphTitlesTypeface"));
    txtGraphLegendTypeface = new TTypefacePanel(page, QStringLiteral("txtGraphLegendTypeface"));
    form->addRow(makeLabel(page, QStringLiteral("&Title Font:"), txtGraphTitlesTypeface), txtGraphTitlesTypeface);
    form->addRow(makeLabel(page, QStringLiteral("&Legend Font:"), txtGraphLegendTypeface), txtGraphLegendTypeface);
    column->addLayout(form);

    auto* fill = new QGroupBox(QStringLiteral("Fill Mode"), page);
    auto* fillGrid = new QGridLayout(fill);
    m_graphFill = new QButtonGroup(this);
    chkGraphFillColorRandom = makeRadio(fill, "chkGraphFillColorRandom", QStringLiteral("Random Colors"), m_graphFill);
    chkGraphFillGrayScaleRandom =
        makeRadio(fill, "chkGraphFillGrayScaleRandom", QStringLiteral("Random Grayscale"), m_graphFill);
    chkGraphFillPattern = makeRadio(fill, "chkGraphFillPattern", QStringLiteral("Patterns"), m_graphFill);
    chkGraphFillColorSequential =
        makeRadio(fill, "chkGraphFillColorSequential", QStringLiteral("Sequential Colors"), m_graphFill);
    chkGraphFillColorProgrammed =
        makeRadio(fill, "chkGraphFillColorProgrammed", QStringLiteral("Coded Colors"), m_graphFill);
    chkGraphFillGrayscaleSequential =
        makeRadio(fill, "chkGraphFillGrayscaleSequential", QStringLiteral("Sequential Grayscale"), m_graphFill);
    // The position in this list is passed to fillPicture as the mode, so the order must match the
    // cases of its switch. Swapping two entries would put the wrong sample beside a button without
    // any error.
    const QList<QRadioButton*> fills = {chkGraphFillColorRandom,     chkGraphFillGrayScaleRandom,
                                        chkGraphFillPattern,         chkGraphFillColorSequential,
                                        chkGraphFillColorProgrammed, chkGraphFillGrayscaleSequential};
    // Fills the grid column by column, three choices high, with two grid columns per choice:
    // picture, then button. For i = 4, sequence "Coded Colors", the row is 4 % 3 = 1 and the
    // column (4 / 3) * 2 = 2, so the picture goes to (1, 2) and the button to (1, 3).
    for (int i = 0; i < fills.size(); ++i) {
        const int row = i % 3;
        const int col = (i / 3) * 2;
        fillGrid->addWidget(makePicture(fill, fillPicture(i)), row, col);
        fillGrid->addWidget(fills.at(i), row, col + 1);
    }
    // Columns 1 and 3 hold the buttons and share the spare width equally; the picture columns 0
    // and 2 stay as narrow as their 40-pixel pictures.
    fillGrid->setColumnStretch(1, 1);
    fillGrid->setColumnStretch(3, 1);
    column->addWidget(fill);

    auto* exploded = new QGroupBox(QStringLiteral("Exploded View?"), page);
    auto* explodedRow = new QHBoxLayout(exploded);
    m_exploded = new QButtonGroup(this);
    chkPieExplodedYes = makeRadio(exploded, "chkPieExplodedYes", QStringLiteral("Yes"), m_exploded);
    chkPieExplodedNo = makeRadio(exploded, "chkPieExplodedNo", QStringLiteral("No"), m_exploded);
    // The order of the additions pairs each picture with the button to its right: the drawn-out
    // slice with Yes, the closed pie with No.
    explodedRow->addWidget(makePicture(exploded, explodedPicture(true)));
    explodedRow->addWidget(chkPieExplodedYes, 1);
    explodedRow->addWidget(makePicture(exploded, explodedPicture(false)));
    explodedRow->addWidget(chkPieExplodedNo, 1);
    column->addWidget(exploded);
    column->addStretch(1);
    return page;
}
