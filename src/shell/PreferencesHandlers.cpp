// The preferences dialog's handlers: what keeps dependent controls and the samples in
// step with the user's changes, and the typeface, colour and folder choosers.
#include <QButtonGroup>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include "foundation/HtmlHelp.h"
#include "foundation/IsXxx.h"
#include "foundation/MessageDlg.h"
#include "shell/BrowseFolder.h"
#include "shell/Preferences.h"
#include "shell/TypefaceDialog.h"
#include "shell/TypefacePanel.h"
#include "ui/controls/ColorPicker.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/ModalRunner.h"

namespace {

// Routes user actions to their effects. Once bindHandlers has run, control arrives through Qt
// signals, a panel's OnClick or eventFilter, and mostly ends in enableControls,
// refreshSampleReport or refreshSampleLetter. enableControls works only from what the controls
// hold at that moment, so it can be called at any time after they are built. The typeface, colour
// and folder choosers run a modal dialog and change their control only when it is accepted. Slider
// moves pass through a timer, so that a drag does not refresh the sample report at every step.
constexpr int kPreferencesHelpContext = 16;

}  // namespace

// Needs the controls it names, the timer and m_calcModes to exist already, since it dereferences
// several of them. Passing this as the context object ends each connection together with the
// dialog.
void TfrmPreferences::bindHandlers()
{
    QObject::connect(cmdHelp, &QToolButton::clicked, this, [this] { cmdHelpClick(); });
    QObject::connect(cmdWizard, &QToolButton::clicked, this, [this] { cmdWizardClick(); });
    QObject::connect(cmdPickReportFolder, &QToolButton::clicked, this, [this] { cmdPickReportFolderClick(); });
    // activated fires only for a choice by the user, so setting the row count from code does not
    // refresh the sample.
    QObject::connect(listAlternateRowCount, &QComboBox::activated, this, [this] { refreshSampleReport(); });
    QObject::connect(trackReportRelativeTextSize, &QSlider::valueChanged, this,
                     [this] { trackReportRelativeTextSizeChange(); });
    QObject::connect(timerRelativeTextSize, &QTimer::timeout, this, [this] { timerRelativeTextSizeTimer(); });

    struct TPanelBinding {
        TTypefacePanel* panel;
        bool showStyle;
        bool updateCaption;
        bool showColor;
        int after;  // 0 nothing, 1 the sample report, 2 the sample letter
    };
    // txtBarcodeFont alone has updateCaption false: its text is the barcode sample that
    // enableControls writes, and a typeface caption would overwrite it.
    const TPanelBinding panels[] = {
        {txtBodyTypeface, false, true, false, 1},          {txtTitlesTypeface, false, true, false, 1},
        {txtLetterHeadTypeface, false, true, false, 2},    {txtLetterBodyTypeface, false, true, false, 2},
        {txtBarcodeFont, false, false, false, 2},          {txtDisplayNormalTypeface, true, true, true, 0},
        {txtDisplayHeadingsTypeface, true, true, true, 0}, {txtDisplaySmallTypeface, true, true, true, 0},
        {txtGraphTitlesTypeface, true, true, true, 0},     {txtGraphLegendTypeface, true, true, true, 0},
    };
    for (const TPanelBinding& b : panels) {
        // b is captured by value because the panels array is gone when bindHandlers returns, long
        // before a click. The refresh also follows a cancelled choice, as chooseTypeface returns
        // no result.
        b.panel->OnClick = [this, b] {
            chooseTypeface(b.panel, b.showStyle, b.updateCaption, b.showColor);
            if (b.after == 1)
                refreshSampleReport();
            else if (b.after == 2)
                refreshSampleLetter();
        };
    }

    // Drops the new state that toggled delivers; the handlers read the controls instead. toggled
    // also fires when code changes the state, not only on a click.
    auto onToggle = [this](QAbstractButton* box, std::function<void()> handler) {
        QObject::connect(box, &QAbstractButton::toggled, this, [handler = std::move(handler)] { handler(); });
    };
    onToggle(chkIncludeLetterhead, [this] {
        enableControls();
        refreshSampleLetter();
    });
    onToggle(chkPrintAddresseeBarcode, [this] {
        enableControls();
        refreshSampleLetter();
    });
    onToggle(chkPrintAddressee, [this] { chkPrintAddresseeClick(); });
    for (QAbstractButton* box :
         {static_cast<QAbstractButton*>(chkIncludeHomePhone), static_cast<QAbstractButton*>(chkIncludeWorkPhone),
          static_cast<QAbstractButton*>(chkIncludeCellPhone), static_cast<QAbstractButton*>(chkIncludeEMail)})
        onToggle(box, [this] { refreshSampleLetter(); });
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(chkReportWindowApplication),
                                    static_cast<QAbstractButton*>(chkReportWindowBrowser)})
        onToggle(button, [this] { enableControls(); });
    // A change of mode toggles two buttons, the one left and the one chosen, so the handler may
    // run twice. That is harmless because it looks at which button is checked, not at the sender.
    for (QAbstractButton* button : m_calcModes->buttons())
        onToggle(button, [this] { showCalculatorModeImage(); });
    QObject::connect(txtBarcodeDelimiter, &QLineEdit::textChanged, this, [this] {
        enableControls();
        refreshSampleLetter();
    });
    // These edits take effect when focus leaves them, not at each keystroke as the delimiter does;
    // a half-typed telephone number is therefore not reformatted.
    for (QWidget* edit : {static_cast<QWidget*>(txtZipCode), static_cast<QWidget*>(txtAddresseeLeading),
                          static_cast<QWidget*>(txtHomePhone), static_cast<QWidget*>(txtWorkPhone),
                          static_cast<QWidget*>(txtCellPhone)})
        edit->installEventFilter(this);
}

// The focus branches fall through to the base class, so the edit still gets its own FocusOut. The
// swatch branches return true and consume the press or the space key.
bool TfrmPreferences::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == txtZipCode)
            enableControls();
        else if (watched == txtAddresseeLeading)
            refreshSampleLetter();
        else if (watched == txtHomePhone || watched == txtWorkPhone || watched == txtCellPhone)
            phoneEditExit(static_cast<TLiteEdit*>(watched));
    } else if (event->type() == QEvent::MouseButtonPress &&
               (watched == ShapeAlternateColumns || watched == ShapeAlternateRows)) {
        chooseColor(static_cast<QFrame*>(watched));
        return true;
    } else if (event->type() == QEvent::KeyPress &&
               (watched == ShapeAlternateColumns || watched == ShapeAlternateRows) &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        chooseColor(static_cast<QFrame*>(watched));
        return true;
    }
    return TViewDialog::eventFilter(watched, event);
}

void TfrmPreferences::phoneEditExit(TLiteEdit* edit)
{
    // formatTelephone runs before setText, so a throw leaves the edit untouched. The exception
    // must be caught here, since Qt does not support exceptions passing through its event
    // delivery.
    try {
        edit->setText(formatTelephone(edit->text()));
    } catch (const std::exception& e) {
        // Too many digits: the edit keeps what was typed, and the user learns why.
        TfrmMessageDlg::showMessage(exceptionMessage(e), mkError, mbOK, 0);
    }
}

void TfrmPreferences::chkPrintAddresseeClick()
{
    refreshSampleLetter();
    enableControls();
}

void TfrmPreferences::enableControls()
{
    const QString delimiter = txtBarcodeDelimiter->text();
    // With delimiter "*" and zip code "12345" the panel reads "*12345*".
    txtBarcodeFont->setText(delimiter + txtZipCode->text() + delimiter);
    const bool addressee = chkPrintAddressee->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(chkPrintAddresseeBarcode), static_cast<QWidget*>(txtAddresseeLeading),
                       static_cast<QWidget*>(lblAddresseeLeading)})
        w->setEnabled(addressee);
    // Both ticks are needed. Clearing chkPrintAddressee disables the barcode controls but leaves
    // the barcode tick as it was, so it counts again when the addressee is switched back on.
    const bool barcode = addressee && chkPrintAddresseeBarcode->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(txtBarcodeFont), static_cast<QWidget*>(lblBarcodeFont),
                       static_cast<QWidget*>(txtBarcodeDelimiter), static_cast<QWidget*>(lblBarcodeDelimiter)})
        w->setEnabled(barcode);
    const bool application = chkReportWindowApplication->isChecked();
    chkReportsSameWindow->setEnabled(application);
    chkReportsNotSameWindow->setEnabled(application);
    const bool letterhead = chkIncludeLetterhead->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(txtLetterHeadTypeface), static_cast<QWidget*>(chkIncludeWorkPhone),
                       static_cast<QWidget*>(chkIncludeHomePhone), static_cast<QWidget*>(chkIncludeCellPhone),
                       static_cast<QWidget*>(chkIncludeEMail)})
        w->setEnabled(letterhead);
}

void TfrmPreferences::trackReportRelativeTextSizeChange()
{
    // A running timer is not restarted: moves from 3 to 4 to 7 within one interval change the
    // label each time but refresh the report once, at 7. Values set while loading start no timer.
    if (!m_loading && !timerRelativeTextSize->isActive())
        timerRelativeTextSize->start();
    lblReportRelativeTextSize->setText(relativeSizeLabel(trackReportRelativeTextSize->value()));
}

void TfrmPreferences::timerRelativeTextSizeTimer()
{
    // Stopping makes each start yield a single refresh and lets the next slider move start the
    // timer again.
    timerRelativeTextSize->stop();
    refreshSampleReport();
}

void TfrmPreferences::showCalculatorModeImage()
{
    int picture = -1;
    if (calcModeAlgebraic->isChecked())
        picture = 2;
    else if (calcModeRPN1->isChecked())
        picture = 0;
    else if (calcModeRPN4->isChecked())
        picture = 1;
    // With no mode checked, picture stays -1 and the label keeps its present image.
    if (picture >= 0)
        imgMode->setPixmap(QPixmap::fromImage(calculatorModePicture(picture)));
    imgMode->repaint();
}

void TfrmPreferences::cmdPickReportFolderClick()
{
    TBrowseFolderDialog dialog(this);
    dialog.setTitle(QStringLiteral("Select Reports Folder"));
    dialog.setStartFolder(txtReportFolder->text());
    if (!dialog.execute())
        return;
    QString folder = dialog.getFolder();
    // Trims trailing slashes, so "/data/reports//" becomes "/data/reports"; the size test keeps
    // the root "/" from becoming empty.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    txtReportFolder->setText(folder);
}

void TfrmPreferences::cmdHelpClick()
{
    HtmlHelp(this, m_helpFile, HH_HELP_CONTEXT, kPreferencesHelpContext);
}

void TfrmPreferences::cmdWizardClick()
{
    // The dialog closes with mrOk here too, so this flag is what tells a wizard request from a
    // plain OK.
    m_wizardRequested = true;
    setModalResult(mrOk);
}

void TfrmPreferences::chooseTypeface(TTypefacePanel* panel, bool showStyle, bool updateCaption, bool showColor)
{
    TTypefaceDialog dialog(panel->typeface(), panel->typefaceColor(), this);
    if (IModalRunner::current().run(dialog) != QDialog::Accepted)
        return;
    panel->setTypeface(dialog.selectedFont());
    panel->setTypefaceColor(dialog.selectedColor());
    if (updateCaption)
        showTypefaceCaption(panel, showStyle, showColor);
}

void TfrmPreferences::chooseColor(QFrame* swatch)
{
    TfrmColorPicker picker(this);
    // The swatch carries its colour in the dynamic property fillColor; if that were unset, toInt
    // would give 0.
    picker.setTheColor(swatch->property("fillColor").toInt());
    if (!picker.execute())
        return;
    fillSwatch(swatch, picker.getTheColor());
    refreshSampleReport();
}
