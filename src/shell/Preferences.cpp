/*
 * Runs the preferences dialog: it loads the PermanentValues rows into the controls, lets the user
 * edit them and writes the changes back in one transaction. Two parallel tables carry the work,
 * kKeys with the form of each key's text and m_keyControls with its widgets, joined by index;
 * getControlValue and setControlValue translate between text and widget. Two sets of remembered
 * text serve different ends: what the controls read when the dialog opened decides whether a
 * cancel needs a question, and what the database held decides what is written. execute() ties it
 * together in the order load, enable, snapshot, run, store.
 */
#include "shell/Preferences.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFontDialog>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/HtmlHelp.h"
#include "foundation/IsXxx.h"
#include "foundation/MessageDlg.h"
#include "foundation/System.h"
#include "foundation/Toolbox.h"
#include "schemas/lists/SalutationListSchema.h"
#include "shell/BrowseFolder.h"
#include "shell/SettingsGateway.h"
#include "shell/TableWindows.h"
#include "shell/TypefacePanel.h"
#include "ui/controls/Calculator.h"
#include "ui/controls/ColorPicker.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/Controller.h"
#include "ui/framework/ModalRunner.h"
#include "ui/pdf/TrueTypeFont.h"

namespace {

// How a key's text stands in its control.
enum class TForm {
    Text,  // the edit's text
    Phone,  // the edit's text, formatted as a telephone number when read
    Folder,  // the edit's text, ending in the path separator when read
    Upper,  // the edit's text, upper-cased when read
    YesNo,  // a check box: "YES" or "NO"
    Barcode,  // a check box that reads "YES" only while it is enabled
    Position,  // the track bar's position
    ListIndex,  // the drop-down list's item index
    FillColor,  // a swatch's fill colour
    // This form and the next three share one typeface panel between several keys: a panel's name,
    // size, colour and, where it has one, treatment are separate rows in the database.
    FontName,
    FontSize,
    FontColor,
    // Bold and italic as letters: "B", "I", "BI" or empty.
    Treatment,
    RadioPair,  // the first of two radio buttons: "YES" when it is checked
    // Three buttons, read as "Algebraic", "RPN1" or "RPN4".
    CalculatorMode,
    // The number attached to the chosen list item, not its position in the list.
    Salutation,
    // Three buttons, stored as "1", "2" or "3"; with another number none is checked.
    DataSharing,
    // Six buttons, stored as one of the texts in kGraphFills.
    GraphFill,
};

// The form decides which widget class getControlValue and setControlValue cast to. The casts are
// unchecked, so a form that does not fit the widget in the constructor's list is undefined
// behaviour, not an error message.
struct TKeyDef {
    const char* key;
    TForm form;
};

// The keys in their fixed order; a key's position is its index.
const TKeyDef kKeys[TfrmPreferences::kKeyCount] = {
    {"Address", TForm::Text},
    {"ReportRelativeTextSize", TForm::Position},
    {"CellPhone", TForm::Phone},
    {"City", TForm::Text},
    {"FirstName", TForm::Text},
    {"HomePhone", TForm::Phone},
    {"LastName", TForm::Text},
    {"PostalCode", TForm::Text},
    {"ReportBodyTypeface.Color", TForm::FontColor},
    {"ReportBodyTypeface.Name", TForm::FontName},
    {"ReportBodyTypeface.Size", TForm::FontSize},
    {"ReportTitlesTypeface.Color", TForm::FontColor},
    {"ReportTitlesTypeface.Name", TForm::FontName},
    {"ReportTitlesTypeface.Size", TForm::FontSize},
    {"State", TForm::Text},
    {"WorkPhone", TForm::Phone},
    {"ReportFolder", TForm::Folder},
    {"ReportAlternateRowColor", TForm::FillColor},
    {"ReportAlternateColumnColor", TForm::FillColor},
    {"ReportAlternateRowCount", TForm::ListIndex},
    {"ShowExpectedBenefits", TForm::YesNo},
    {"MatchAfterBill", TForm::YesNo},
    {"MatchAfterEOB", TForm::YesNo},
    {"DisplayHeadingsTypeface.Name", TForm::FontName},
    {"DisplayHeadingsTypeface.Size", TForm::FontSize},
    {"DisplayHeadingsTypeface.Color", TForm::FontColor},
    {"DisplayHeadingsTypeface.Treatment", TForm::Treatment},
    {"DisplayNormalTypeface.Name", TForm::FontName},
    {"DisplayNormalTypeface.Size", TForm::FontSize},
    {"DisplayNormalTypeface.Color", TForm::FontColor},
    {"DisplayNormalTypeface.Treatment", TForm::Treatment},
    {"DisplaySmallTypeface.Name", TForm::FontName},
    {"DisplaySmallTypeface.Size", TForm::FontSize},
    {"DisplaySmallTypeface.Color", TForm::FontColor},
    {"DisplaySmallTypeface.Treatment", TForm::Treatment},
    {"ShowReportsInBrowser", TForm::RadioPair},
    {"MatchBillToVisit", TForm::YesNo},
    {"MatchEOBToVisit", TForm::YesNo},
    {"QuickCheckDefinedBenefits", TForm::YesNo},
    {"ShowHelloDialog", TForm::YesNo},
    {"LetterHeadTypeface.Color", TForm::FontColor},
    {"LetterHeadTypeface.Size", TForm::FontSize},
    {"LetterHeadTypeface.Name", TForm::FontName},
    {"LetterBodyTypeface.Color", TForm::FontColor},
    {"LetterBodyTypeface.Size", TForm::FontSize},
    {"LetterBodyTypeface.Name", TForm::FontName},
    {"IncludeLetterhead", TForm::YesNo},
    {"IncludeWorkPhone", TForm::YesNo},
    {"IncludeHomePhone", TForm::YesNo},
    {"IncludeCellPhone", TForm::YesNo},
    {"IncludeEMail", TForm::YesNo},
    {"EMail", TForm::Text},
    {"DefaultState", TForm::Upper},
    {"ReportSameWindow", TForm::RadioPair},
    {"PrintAddressee", TForm::YesNo},
    {"PrintAddresseeBarcode", TForm::Barcode},
    {"BarcodeFont", TForm::FontName},
    {"BarcodeDelimiter", TForm::Text},
    {"AddresseeLeading", TForm::Text},
    {"CloseCalculatorAfterPaste", TForm::YesNo},
    {"CalculatorMode", TForm::CalculatorMode},
    {"Salutation", TForm::Salutation},
    {"DataSharingMode", TForm::DataSharing},
    {"GraphFill", TForm::GraphFill},
    {"GraphTitlesTypeface.Name", TForm::FontName},
    {"GraphTitlesTypeface.Size", TForm::FontSize},
    {"GraphTitlesTypeface.Color", TForm::FontColor},
    {"GraphTitlesTypeface.Treatment", TForm::Treatment},
    {"GraphLegendTypeface.Name", TForm::FontName},
    {"GraphLegendTypeface.Size", TForm::FontSize},
    {"GraphLegendTypeface.Color", TForm::FontColor},
    {"GraphLegendTypeface.Treatment", TForm::Treatment},
    {"GraphExploded", TForm::RadioPair},
};

// The graph fill texts in the order of the fill-mode buttons of the key's controls;
// the patterns button stands for every other text.
const char* const kGraphFills[] = {"color.random",     "grayscale.random", "pattern",
                                   "color.sequential", "color.programmed", "grayscale.sequential"};
// Index of "pattern" above. It must follow if the texts are reordered, and the button list in the
// constructor has to keep the same order too.
constexpr int kPatternFill = 2;

const QString kDiscardQuestion = QStringLiteral("Are you sure that you want to discard your changes?");
constexpr int kDiscardHelpTopic = 1009;

// Checks one button of an exclusive group, or none (nullptr).
void checkOnly(QButtonGroup* group, QAbstractButton* button)
{
    if (button) {
        button->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
    // the buttons are cleared and then put back.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

QString decimal(int value)
{
    // QString::number ignores the locale and puts in no digit grouping, so the text compares equal
    // to a stored number whatever the regional settings are.
    return QString::number(value);
}

TColor swatchColor(const QWidget* swatch)
{
    // Reads the number left by fillSwatch. A swatch without that property gives 0.
    return swatch->property("fillColor").toInt();
}

}  // namespace

// The controller may be null; controller() then finds the program's own at each use. No preference
// is read here: that is left to execute().
TfrmPreferences::TfrmPreferences(QWidget* owner, TDataController* controller)
    : TViewDialog(owner, QStringLiteral("frmPreferences")), m_controller(controller)
{
    // Creates the widgets, so it has to run before the list below copies their pointers.
    buildWindow();
    // Row i belongs to row i of kKeys: the second row, the track bar, serves
    // ReportRelativeTextSize. A new key needs a row at the same place in both and a matching
    // kKeyCount; a shifted row would read and store the wrong control. Keys made of several
    // buttons list them in the order that the reading and writing code expects.
    const QList<QList<QWidget*>> controls = {
        {txtAddress},
        {trackReportRelativeTextSize},
        {txtCellPhone},
        {txtCity},
        {txtFirstName},
        {txtHomePhone},
        {txtLastName},
        {txtZipCode},
        {txtBodyTypeface},
        {txtBodyTypeface},
        {txtBodyTypeface},
        {txtTitlesTypeface},
        {txtTitlesTypeface},
        {txtTitlesTypeface},
        {txtState},
        {txtWorkPhone},
        {txtReportFolder},
        {ShapeAlternateRows},
        {ShapeAlternateColumns},
        {listAlternateRowCount},
        {chkShowExpectedBenefits},
        {chkMatchAfterBill},
        {chkMatchAfterEOB},
        {txtDisplayHeadingsTypeface},
        {txtDisplayHeadingsTypeface},
        {txtDisplayHeadingsTypeface},
        {txtDisplayHeadingsTypeface},
        {txtDisplayNormalTypeface},
        {txtDisplayNormalTypeface},
        {txtDisplayNormalTypeface},
        {txtDisplayNormalTypeface},
        {txtDisplaySmallTypeface},
        {txtDisplaySmallTypeface},
        {txtDisplaySmallTypeface},
        {txtDisplaySmallTypeface},
        {chkReportWindowBrowser, chkReportWindowApplication},
        {chkMatchBillToVisit},
        {chkMatchEOBToVisit},
        {chkQuickCheckDefinedBenefits},
        {chkShowHelloDialog},
        {txtLetterHeadTypeface},
        {txtLetterHeadTypeface},
        {txtLetterHeadTypeface},
        {txtLetterBodyTypeface},
        {txtLetterBodyTypeface},
        {txtLetterBodyTypeface},
        {chkIncludeLetterhead},
        {chkIncludeWorkPhone},
        {chkIncludeHomePhone},
        {chkIncludeCellPhone},
        {chkIncludeEMail},
        {txtEMail},
        {txtDefaultState},
        {chkReportsSameWindow, chkReportsNotSameWindow},
        {chkPrintAddressee},
        {chkPrintAddresseeBarcode},
        {txtBarcodeFont},
        {txtBarcodeDelimiter},
        {txtAddresseeLeading},
        {chkCloseCalculatorAfterPaste},
        {calcModeAlgebraic, calcModeRPN1, calcModeRPN4},
        {listSalutation},
        {chkDataSharingMulti, chkDataSharingChecked, chkDataSharingUnchecked},
        {chkGraphFillColorRandom, chkGraphFillGrayScaleRandom, chkGraphFillPattern, chkGraphFillColorSequential,
         chkGraphFillColorProgrammed, chkGraphFillGrayscaleSequential},
        {txtGraphTitlesTypeface},
        {txtGraphTitlesTypeface},
        {txtGraphTitlesTypeface},
        {txtGraphTitlesTypeface},
        {txtGraphLegendTypeface},
        {txtGraphLegendTypeface},
        {txtGraphLegendTypeface},
        {txtGraphLegendTypeface},
        {chkPieExplodedYes, chkPieExplodedNo},
    };
    for (int i = 0; i < kKeyCount; ++i)
        m_keyControls[i] = controls.at(i);
    bindHandlers();
    FormCreate();
}

TfrmPreferences::~TfrmPreferences() = default;

// Looks the shared instance up at each call instead of keeping it, so a dialog built without a
// controller uses whichever one is current.
TDataController* TfrmPreferences::controller() const
{
    return m_controller ? m_controller : TDataController::instance();
}

const QStringList& TfrmPreferences::preferenceKeys()
{
    // Built on the first call and kept. The order is that of kKeys, which lets indexOfKey use a
    // position in this list as an index into both tables.
    static const QStringList keys = [] {
        QStringList list;
        for (const TKeyDef& def : kKeys)
            list.append(QString::fromLatin1(def.key));
        return list;
    }();
    return keys;
}

// Gives -1 for a name without a control; the comparison is case-sensitive. Such names are normal,
// for instance the ".Filename" entries that storePreferences writes.
int TfrmPreferences::indexOfKey(const QString& key)
{
    return static_cast<int>(preferenceKeys().indexOf(key));
}

void TfrmPreferences::fillSwatch(QFrame* swatch, TColor color)
{
    // The property keeps the exact number that is stored in the database, while the palette below
    // just gives the look. Reading the colour back from the palette could lose the original value.
    swatch->setProperty("fillColor", color);
    // Without this a child widget does not paint its own window colour and the swatch would show
    // its parent's background.
    swatch->setAutoFillBackground(true);
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, toQColor(color));
    p.setColor(QPalette::WindowText, Qt::black);
    swatch->setPalette(p);
}

QWidget* TfrmPreferences::wizardButton() const
{
    return cmdWizard;
}

void TfrmPreferences::FormCreate()
{
    PageControl1->setCurrentIndex(pgPersonal);
}

// A page outside the range is ignored and the current page stays.
void TfrmPreferences::showPage(int page)
{
    if (page >= 0 && page < PageControl1->count())
        PageControl1->setCurrentIndex(page);
}

// Text helpers.

QString TfrmPreferences::styleToTreatment(bool bold, bool italic)
{
    // The order is fixed, bold before italic, so the result can be compared as text with the
    // stored value.
    return QString(bold ? QStringLiteral("B") : QString()) + (italic ? QStringLiteral("I") : QString());
}

QString TfrmPreferences::boolToYesNo(bool value)
{
    return value ? QStringLiteral("YES") : QStringLiteral("NO");
}

TfrmPreferences::TFontStyle TfrmPreferences::treatmentToStyle(const QString& treatment)
{
    // Uses the gateway's reading of the text, so the dialog and the gateway agree on what a
    // treatment means.
    const TSettingsGateway::TTypefaceStyle style = TSettingsGateway::typefaceStyle(treatment);
    return {style.bold, style.italic};
}

// For Arial at 12 points, bold and italic, with the style asked for, the result is "Arial, 12 pt.,
// Bold Italic"; the colour name follows after another comma. A plain font adds nothing for its
// style.
QString TfrmPreferences::typefaceCaption(const QFont& font, TColor color, bool showStyle, bool showColor)
{
    QString caption = font.family() + QStringLiteral(", ") + decimal(font.pointSize()) + QStringLiteral(" pt.");
    if (showStyle) {
        // One comma serves both words, so it is added once before either of them.
        if (font.bold() || font.italic())
            caption += QLatin1Char(',');
        if (font.bold())
            caption += QStringLiteral(" Bold");
        if (font.italic())
            caption += QStringLiteral(" Italic");
    }
    if (showColor)
        caption += QStringLiteral(", ") + TToolbox::colorName(resolveColor(color));  // a system colour by its look
    return caption;
}

// Turns track bar positions 0 to 10 into sizes -5 to +5: position 5 is normal and position 7 gives
// "+2 - Larger".
QString TfrmPreferences::relativeSizeLabel(int position)
{
    static const char* const labels[] = {"-5 - Smallest", "-4 - Smaller", "-3 - Smaller", "-2 - Smaller",
                                         "-1 - Smaller",  " 0 - Normal",  "+1 - Larger",  "+2 - Larger",
                                         "+3 - Larger",   "+4 - Larger",  "+5 - Largest"};
    // Keeps the array access within its eleven entries; other positions get an empty label.
    if (position < 0 || position > 10)
        return QString();
    return QString::fromLatin1(labels[position]);
}

// Reading and writing the controls.

QString TfrmPreferences::getControlValue(const QString& key) const
{
    // An unknown key reads as empty, the same answer getLoadedValue gives for a key it does not
    // hold.
    const int index = indexOfKey(key);
    if (index < 0)
        return QString();
    const QList<QWidget*>& controls = m_keyControls[index];
    // Enough for the forms that have one widget. Those with several buttons use the whole list or
    // the named members.
    QWidget* control = controls.first();
    switch (kKeys[index].form) {
    case TForm::Text: return static_cast<TLiteEdit*>(control)->text();
    case TForm::Phone: {
        // Just the returned text is formatted; the edit keeps what the user typed. Loading and
        // comparing therefore work with the formatted number while the screen does not change.
        const QString text = static_cast<TLiteEdit*>(control)->text();
        try {
            return formatTelephone(text);
        } catch (const std::exception&) {
            return text;  // too many digits to format: kept as typed
        }
    }
    case TForm::Folder: {
        auto* edit = static_cast<TLiteEdit*>(control);
        // Here the edit itself is changed: reading "/home/me" leaves "/home/me/" in the field. An
        // empty folder stays empty, since a lone slash would mean the root folder.
        if (!edit->text().isEmpty() && !edit->text().endsWith(QLatin1Char('/')))
            edit->setText(edit->text() + QLatin1Char('/'));
        return edit->text();
    }
    case TForm::Upper: return static_cast<TLiteEdit*>(control)->text().toUpper();
    case TForm::YesNo: return boolToYesNo(static_cast<QAbstractButton*>(control)->isChecked());
    case TForm::Barcode:
        // isEnabledTo looks at the box and its parents below this dialog. The answer therefore
        // does not change when the dialog as a whole is disabled, but a box that is disabled
        // within it reads "NO" even when checked.
        return boolToYesNo(static_cast<QAbstractButton*>(control)->isChecked() && control->isEnabledTo(this));
    case TForm::Position: return decimal(static_cast<QSlider*>(control)->value());
    // No selection gives "-1", which setControlValue turns back into no selection.
    case TForm::ListIndex: return decimal(static_cast<TLiteComboBox*>(control)->currentIndex());
    case TForm::FillColor: return decimal(swatchColor(control));
    case TForm::FontName: return static_cast<TTypefacePanel*>(control)->typefaceName();
    case TForm::FontSize: return decimal(static_cast<TTypefacePanel*>(control)->typefaceSize());
    case TForm::FontColor: return decimal(static_cast<TTypefacePanel*>(control)->typefaceColor());
    case TForm::Treatment: {
        auto* panel = static_cast<TTypefacePanel*>(control);
        return styleToTreatment(panel->isBold(), panel->isItalic());
    }
    case TForm::RadioPair: return boolToYesNo(static_cast<QAbstractButton*>(control)->isChecked());
    // The last mode is also the answer when no button is checked, matching setControlValue, which
    // picks it for unknown text.
    case TForm::CalculatorMode:
        if (calcModeAlgebraic->isChecked())
            return QStringLiteral("Algebraic");
        if (calcModeRPN1->isChecked())
            return QStringLiteral("RPN1");
        return QStringLiteral("RPN4");
    case TForm::Salutation: return decimal(listSalutation->getCurrentItemData());
    // "3" is read from the third button or from none being checked, which is how the group stands
    // after a value outside 1 to 3.
    case TForm::DataSharing:
        if (chkDataSharingMulti->isChecked())
            return QStringLiteral("1");
        if (chkDataSharingChecked->isChecked())
            return QStringLiteral("2");
        return QStringLiteral("3");
    case TForm::GraphFill:
        // The pattern button is passed over and answered after the loop, so it also covers the
        // case where no button is checked.
        for (int i = 0; i < controls.size(); ++i) {
            if (i != kPatternFill && static_cast<QAbstractButton*>(controls.at(i))->isChecked())
                return QString::fromLatin1(kGraphFills[i]);
        }
        return QString::fromLatin1(kGraphFills[kPatternFill]);
    }
    return QString();
}

// The reverse of getControlValue, with the text put in as it is: formatting, upper-casing and the
// folder's final slash happen on reading. Keys without a control are ignored, so loading can pass
// in each row it finds.
void TfrmPreferences::setControlValue(const QString& key, const QString& value)
{
    const int index = indexOfKey(key);
    if (index < 0)
        return;
    const QList<QWidget*>& controls = m_keyControls[index];
    QWidget* control = controls.first();
    switch (kKeys[index].form) {
    case TForm::Text:
    case TForm::Phone:
    case TForm::Folder:
    case TForm::Upper: static_cast<TLiteEdit*>(control)->setText(value); break;
    // Both check box forms are set alike; whether the barcode box is enabled matters only when it
    // is read.
    case TForm::YesNo:
    case TForm::Barcode: static_cast<QAbstractButton*>(control)->setChecked(TToolbox::toBoolean(value)); break;
    case TForm::Position: static_cast<QSlider*>(control)->setValue(TToolbox::toInteger(value)); break;
    case TForm::ListIndex: {
        auto* list = static_cast<TLiteComboBox*>(control);
        const int item = TToolbox::toInteger(value);
        // A stored position can lie beyond the list's items. It then selects nothing instead of
        // being passed on.
        list->setCurrentIndex(item >= 0 && item < list->count() ? item : -1);
        break;
    }
    case TForm::FillColor: fillSwatch(static_cast<QFrame*>(control), TToolbox::toInteger(value)); break;
    case TForm::FontName: static_cast<TTypefacePanel*>(control)->setTypefaceName(value); break;
    case TForm::FontSize: static_cast<TTypefacePanel*>(control)->setTypefaceSize(TToolbox::toInteger(value)); break;
    case TForm::FontColor: static_cast<TTypefacePanel*>(control)->setTypefaceColor(TToolbox::toInteger(value)); break;
    case TForm::Treatment: {
        // A treatment without letters is not an empty step: it sets both styles off.
        const TFontStyle style = treatmentToStyle(value);
        static_cast<TTypefacePanel*>(control)->setStyle(style.bold, style.italic);
        break;
    }
    case TForm::RadioPair: {
        // For "NO" the second button is checked, because a checked radio button cannot simply be
        // unchecked within its group.
        const bool first = TToolbox::toBoolean(value);
        static_cast<QAbstractButton*>(first ? controls.at(0) : controls.at(1))->setChecked(true);
        break;
    }
    // Exact, case-sensitive comparison; other text falls to RPN4. The picture is refreshed here
    // because it has to match the mode just chosen.
    case TForm::CalculatorMode:
        if (value == QLatin1String("Algebraic"))
            calcModeAlgebraic->setChecked(true);
        else if (value == QLatin1String("RPN1"))
            calcModeRPN1->setChecked(true);
        else
            calcModeRPN4->setChecked(true);
        showCalculatorModeImage();
        break;
    case TForm::Salutation: listSalutation->setCurrentItemData(TToolbox::toInteger(value)); break;
    case TForm::DataSharing: {
        // The stored number counts from 1 and the button list from 0: "2" checks the second button
        // at index 1, while "0" or "7" clears all three.
        const int mode = TToolbox::toInteger(value);
        checkOnly(m_dataSharing,
                  mode >= 1 && mode <= 3 ? static_cast<QAbstractButton*>(controls.at(mode - 1)) : nullptr);
        break;
    }
    case TForm::GraphFill: {
        // Starts at the pattern button, so text that is none of the six selects it.
        // "color.sequential" is found at index 3.
        int chosen = kPatternFill;
        for (int i = 0; i < controls.size(); ++i) {
            if (value == QLatin1String(kGraphFills[i]))
                chosen = i;
        }
        static_cast<QAbstractButton*>(controls.at(chosen))->setChecked(true);
        break;
    }
    }
}

// The loaded values.

QString TfrmPreferences::getLoadedValue(const QString& key) const
{
    // A key that was not loaded gives an empty string. This cannot be confused with a loaded
    // value, since loadPreferences does not remember empty ones.
    for (const auto& pair : m_loadedValues) {
        if (pair.first == key)
            return pair.second;
    }
    return QString();
}

void TfrmPreferences::rememberLoadedValue(const QString& key, const QString& value)
{
    // Replaces the value of a key already present instead of adding a second pair, because
    // getLoadedValue stops at the first match.
    for (auto& pair : m_loadedValues) {
        if (pair.first == key) {
            pair.second = value;
            return;
        }
    }
    m_loadedValues.append({key, value});
}

bool TfrmPreferences::isModified() const
{
    // A key without a stored value shows its control's first state, which reads as a value
    // of its own (an empty list reads "-1", the report folder its default): compared with
    // what the control showed, an untouched dialog is not modified.
    const QStringList& keys = preferenceKeys();
    for (int i = 0; i < keys.size(); ++i) {
        // m_openedValues is filled by execute() once loading is done. Where it has no entry yet,
        // the loaded text stands in for it.
        const QString opened = i < m_openedValues.size() ? m_openedValues.at(i) : getLoadedValue(keys.at(i));
        if (getControlValue(keys.at(i)) != opened)
            return true;
    }
    return false;
}

// Loading.

void TfrmPreferences::loadPreferences()
{
    failure::guarded<EPreferencesError>(0, "loadPreferences", [&] {
        TDataController* dc = controller();
        // The cast gives null when there is no shared schema or it is of another type; the dialog
        // then loads one of its own.
        m_salutationSchema = dynamic_cast<TSalutationListSchema*>(
            TTableWindows::instance().sharedSchema(QStringLiteral("SalutationList")));
        if (!m_salutationSchema) {
            // Owned by a member, because the plain pointer set below goes on being used after this
            // method returns.
            m_ownSalutations = std::make_unique<TSalutationListSchema>(dc);
            m_ownSalutations->restore();
            m_salutationSchema = m_ownSalutations.get();
        }
        // Cleared first so that running the dialog again does not double the entries. The list has
        // to be filled before the rows are read, since the Salutation key selects an item by its
        // number.
        listSalutation->clear();
        m_salutationSchema->populate(*listSalutation);

        // This box has no entry in kKeys: it is read through the gateway here, written separately
        // by storePreferences, and takes no part in isModified().
        chkAutomaticLogin->setChecked(false);
        try {
            chkAutomaticLogin->setChecked(TSettingsGateway::getAutomaticLogin());
        } catch (const std::exception&) {
            // An unreadable flag leaves the box unchecked.
        }

        m_loadedValues.clear();
        // Marks the time during which the code, not the user, changes the controls.
        m_loading = true;
        // Resets the flag on the way out even when the query below throws. Otherwise the dialog
        // would go on as if it were still loading.
        struct TFinally {
            bool& loading;
            ~TFinally() { loading = false; }
        } finally{m_loading};

        TLiteQuery query(dc, QStringLiteral("SELECT Identifier, Description, DefaultValue FROM PermanentValues"));
        if (!query.isOpen())
            throw EPreferencesError(
                QStringLiteral("loadPreferences - The preferences could not be read from the database."), 0);
        // Set before the rows are read: a stored ReportFolder replaces it, and without one the
        // default stays visible.
        txtReportFolder->setText(TSettingsGateway::defaultReportFolder());
        for (; !query.eof(); query.next()) {
            const QString key = query.asString(0);
            QString value = query.asString(1);
            // The value set by the user wins over the default in the same row.
            if (value.isEmpty())
                value = query.asString(2);
            // With neither text the control keeps its present state and the key gets no loaded
            // value.
            if (value.isEmpty())
                continue;
            // A row whose key has no control changes nothing on screen, yet its text is remembered
            // below and can be looked up.
            setControlValue(key, value);
            rememberLoadedValue(key, value);
        }
        // Done once after the loop, because the name, size, colour and treatment of a typeface
        // come in separate rows and the query sets no order for them.
        showAllTypefaceCaptions();
        // Cleared ahead of the guard above so that the samples already run in the normal state.
        m_loading = false;
        // The samples follow the values. One that cannot be written leaves its page
        // empty: the dialog is still of use, to choose another report folder say. When
        // the values themselves could not be read, the samples are not tried: the one
        // error the user has seen says it all.
        for (void (TfrmPreferences::*sample)() :
             {&TfrmPreferences::refreshSampleReport, &TfrmPreferences::refreshSampleLetter}) {
            // The try stands inside the loop, so a failing report sample does not keep the letter
            // sample from being made.
            try {
                (this->*sample)();
            } catch (const std::exception&) {
                // Left empty.
            }
        }
    });
}

void TfrmPreferences::showAllTypefaceCaptions()
{
    // These five show the font's name and size alone. The display and graph typefaces in the
    // second loop also show style and colour; those are the panels with a Treatment key.
    for (TTypefacePanel* panel :
         {txtTitlesTypeface, txtBodyTypeface, txtLetterHeadTypeface, txtLetterBodyTypeface, txtBarcodeFont})
        showTypefaceCaption(panel, false, false);
    for (TTypefacePanel* panel : {txtDisplayHeadingsTypeface, txtDisplayNormalTypeface, txtDisplaySmallTypeface,
                                  txtGraphTitlesTypeface, txtGraphLegendTypeface})
        showTypefaceCaption(panel, true, true);
}

void TfrmPreferences::showTypefaceCaption(TTypefacePanel* panel, bool showStyle, bool showColor)
{
    panel->setText(typefaceCaption(panel->typeface(), panel->typefaceColor(), showStyle, showColor));
}

// Running the dialog.

bool TfrmPreferences::execute()
{
    // The answer tells whether the wizard was asked for, not whether the preferences were stored.
    return failure::guarded<EPreferencesError>(0, "execute", [&] {
        cmdHelp->setEnabled(helpAvailable());
        // Cleared for each run, since the same dialog object can be shown more than once.
        m_wizardRequested = false;
        loadPreferences();
        // Has to come before the snapshot: a Barcode key reads differently depending on whether
        // its box is enabled, and a later change would look like an edit by the user.
        enableControls();
        // Taken through getControlValue, the way isModified() reads later, so formatting such as a
        // telephone number or a folder's final slash does not count as a change.
        m_openedValues.clear();
        for (const QString& key : preferenceKeys())
            m_openedValues.append(getControlValue(key));
        int result = mrNone;
        // Shows the same window again until the user accepts it or a cancel is final. The controls
        // keep their contents between rounds, so answering No to the discard question loses
        // nothing.
        for (;;) {
            result = IModalRunner::runCentred(*this);
            if (result == mrOk)
                break;
            // The window's close box and Escape reject the dialog: a cancel as well.
            if (result == mrCancel || result == QDialog::Rejected) {
                if (!isModified())
                    break;
                if (TfrmMessageDlg::showMessage(kDiscardQuestion, mkWarning, mbYesNo, kDiscardHelpTopic) == mrYes)
                    break;
            }
        }
        // The loop ends with another result only after a cancel, and then nothing is written.
        if (result == mrOk)
            storePreferences();
        return m_wizardRequested;
    });
}

// Storing.

QString TfrmPreferences::findTypefaceFile(const QString& prefix)
{
    // Works from what the dialog shows now, not from what is stored. A prefix without a Treatment
    // key reads as empty there.
    const QString name = getControlValue(prefix + QStringLiteral(".Name"));
    const TFontStyle style = treatmentToStyle(getControlValue(prefix + QStringLiteral(".Treatment")));
    QString file = TSystem::instance().getTrueTypeFilename(name, true);
    // The second search runs only if the system lookup found nothing. It takes the style as a
    // number: 1 for bold, 2 for italic, 3 for both and 0 for plain.
    if (file.isEmpty())
        file = findFontFile(name, (style.bold ? 1 : 0) | (style.italic ? 2 : 0));
    // The user is told here, so callers need only skip the write when the result is empty.
    if (file.isEmpty())
        TfrmMessageDlg::showMessage(
            QStringLiteral("Unable to locate a Truetype font program for ") + name + QStringLiteral("."), mkWarning,
            mbOK, 0);
    return file;
}

// Writes straight away through a gateway of its own, unlike storePreferences, which gathers the
// graph typefaces' files for its transaction.
void TfrmPreferences::storeTypefaceFilename(const QString& prefix)
{
    const QString file = findTypefaceFile(prefix);
    // A font without a file leaves the file name stored earlier untouched.
    if (!file.isEmpty())
        TSettingsGateway(controller()).setPermanentValue(prefix + QStringLiteral(".Filename"), file);
}

// Gathers the writes first and opens the transaction afterwards. The font search can stop at a
// message box, and this way no transaction stays open while the user reads it.
bool TfrmPreferences::storePreferences()
{
    return failure::guarded<EPreferencesError>(0, "storePreferences", [&] {
        TDataController* dc = controller();
        // What is to be written, in order: the graph typefaces' files, then every key whose
        // text changed.
        QList<QPair<QString, QString>> writes;
        for (const QString& prefix : {QStringLiteral("GraphTitlesTypeface"), QStringLiteral("GraphLegendTypeface")}) {
            const QString nameKey = prefix + QStringLiteral(".Name");
            const QString treatmentKey = prefix + QStringLiteral(".Treatment");
            // The file depends on the font's name and its bold and italic style. A change of size
            // or colour alone needs no new search.
            if (getControlValue(nameKey) == getLoadedValue(nameKey) &&
                getControlValue(treatmentKey) == getLoadedValue(treatmentKey))
                continue;
            const QString file = findTypefaceFile(prefix);
            if (!file.isEmpty())
                writes.append({prefix + QStringLiteral(".Filename"), file});
        }
        for (const QString& key : preferenceKeys()) {
            const QString value = getControlValue(key);
            // Compared with the database's text, not with the text at opening. A key without a
            // stored value has an empty loaded text, so accepting the dialog stores what its
            // control shows, for example "-1" for a list without a selection.
            if (value != getLoadedValue(key))
                writes.append({key, value});
        }

        // All or nothing: the first failing statement is kept for the one message that
        // follows the rollback.
        bool failed = false;
        QString failedStatement;
        QString problem;
        bool committed = false;
        {
            // The handler writes to the locals above by reference, so they must outlive the scope.
            // The scope closes before the message box and the steps after the commit, which run
            // with normal error handling.
            TErrorEventsScope scope(
                dc, [&](const QString&, const QSqlError& error, TConnection*, const QString& sql, int& answer) {
                    if (!failed) {
                        failed = true;
                        failedStatement = sql;
                        problem = error.text().trimmed();
                    }
                    // Cancel takes the place of a retry prompt, so the user sees a single message
                    // after the rollback.
                    answer = mrCancel;
                });
            const TSettingsGateway gateway(dc);
            try {
                dc->beginTransaction();
                for (const auto& write : writes) {
                    // Sets the flag itself, because a write can report failure without an error
                    // event. The message then has no reason to show, just the statement that
                    // nothing was changed.
                    if (!gateway.setPermanentValue(write.first, write.second)) {
                        failed = true;
                        break;
                    }
                }
                if (failed) {
                    dc->rollbackTransaction();
                } else {
                    committed = dc->commitTransaction();
                    // Text from an error event during the commit is kept; the general sentence
                    // fills in when there was none.
                    if (!committed && problem.isEmpty())
                        problem = QStringLiteral("The changes could not be committed.");
                }
            } catch (const std::exception& e) {
                // The exception may have come before the transaction began or after it ended, so a
                // rollback is made only if one is still open.
                if (dc->inTransaction()) {
                    try {
                        dc->rollbackTransaction();
                    } catch (const std::exception&) {
                        // The rollback's own failure adds nothing for the user.
                    }
                }
                // The database's message, if the handler caught one, says more than the exception
                // that followed it.
                if (problem.isEmpty())
                    problem = QString::fromUtf8(e.what());
                committed = false;
            }
        }
        // From here the rollback has already been tried, so the message can name the failed
        // statement and the reason without holding anything open.
        if (!committed) {
            QString text = QStringLiteral("Your preferences could not be stored, so none of them was changed.");
            // The message box ends a line at each carriage return; line feeds are not shown.
            if (!failedStatement.isEmpty())
                text += QStringLiteral("\r\rThe statement\r") + failedStatement + QStringLiteral("\rfailed:");
            if (!problem.isEmpty())
                text += QStringLiteral("\r") + TfrmMessageDlg::messageLines(problem);
            TfrmMessageDlg::showMessage(text, mkError, mbOK, 0);
            return false;
        }

        // The automatic login and the calculator's settings are not part of the transaction and
        // could not be rolled back with it. They are changed after the commit, so a failed store
        // leaves them as they were.
        TSettingsGateway::setAutomaticLogin(chkAutomaticLogin->isChecked());
        TfrmCalculator::setCloseAfterPaste(chkCloseCalculatorAfterPaste->isChecked());
        // Algebraic sets logic 1. Both RPN modes set logic 2 and differ only in the stack lines
        // value, 0 for RPN1 and 1 for RPN4. With no button checked, the calculator's defaults
        // stay.
        if (calcModeAlgebraic->isChecked()) {
            TfrmCalculator::setDefaultLogic(1);
            TfrmCalculator::setDefaultStackLines(0);
        } else if (calcModeRPN1->isChecked()) {
            TfrmCalculator::setDefaultLogic(2);
            TfrmCalculator::setDefaultStackLines(0);
        } else if (calcModeRPN4->isChecked()) {
            TfrmCalculator::setDefaultLogic(2);
            TfrmCalculator::setDefaultStackLines(1);
        }
        TSettingsGateway(dc).initStyles();
        // The windows that read the settings (the to-do list asks for the name and address)
        // learn that they changed; inside a caller's transaction the caller tells them once
        // its work is committed.
        if (!writes.isEmpty() && !dc->inTransaction())
            TControllerCollection::instance().broadcast(vcTableChanged, -1, this, QStringLiteral("PermanentValues"));
        // Also reached when there was nothing to write: the empty transaction is committed and no
        // broadcast is sent.
        return true;
    });
}
