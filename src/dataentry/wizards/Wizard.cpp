/*
 * Builds and runs the window a wizard is answered in: a framed step with instructions, a step
 * counter and one input panel at a time, or a single-page form in its place, above a row of
 * buttons. The window decides nothing about the steps. Its buttons send commands to the listener
 * taken from the controller, which in turn sets the input type, fills the panel and reads the
 * answer back. One field remembers the input type, and together with the buttons allowed and the
 * accept-no-answer flag it decides whether Next can be pressed. For a step, set the input type
 * first and the texts, options and values after it, because changing the type hides messages and
 * resets some panels.
 */
#include "dataentry/wizards/Wizard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

#include "dataentry/wizards/WizardTexts.h"
#include "foundation/Date.h"
#include "foundation/HtmlHelp.h"
#include "foundation/IsXxx.h"
#include "platform/Color.h"
#include "shell/Main.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/LiteCheckListBox.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteMemo.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/RealEdit.h"
#include "ui/framework/Marquee.h"
#include "ui/framework/ProgressPie.h"
#include "ui/framework/Screen.h"

namespace {

// Draws a summary line "caption<tab>value" as two columns: every value starts at the same
// left edge, just right of the widest caption of the list (at least one tab width), so the
// values line up whatever the captions' lengths.
class TSummaryDelegate : public QStyledItemDelegate {
public:
    // The least left edge of the value column, in pixels. It wins over the 60 % limit too: with
    // 100 pixels available the limit would be 60, yet the values still start at 94.
    static constexpr int tabWidth = 94;
    // Pixels between the widest caption and the values. Half of it is kept clear when a caption
    // has to be cut short.
    static constexpr int gap = 8;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The left edge of the value column for the list's lines in this font.
    static int valueLeft(const QAbstractItemModel* model, const QFontMetrics& metrics, int available)
    {
        // With 400 pixels available and a widest caption of 120, the column starts at 120 + 8 =
        // 128. A caption of 300 would ask for 308 and is held at 400 * 3 / 5 = 240, so paint cuts
        // that caption with an ellipsis.
        int widest = 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString text = model->index(row, 0).data(Qt::DisplayRole).toString();
            const qsizetype tabAt = text.indexOf(QLatin1Char('\t'));
            // Lines without a tab (-1) and lines that begin with one (0) have no caption to line
            // up, so a long plain sentence does not push the values to the right.
            if (tabAt > 0)
                widest = std::max(widest, metrics.horizontalAdvance(text.left(tabAt).trimmed()));
        }
        // Captions never crowd the values out: the column stays in the list's left 60 %.
        return std::min(std::max(tabWidth, widest + gap), std::max(tabWidth, available * 3 / 5));
    }

    // The style draws the item without its text, which gives the usual background, selection and
    // focus look, and the text is then drawn by hand in one or two columns. The column edge is
    // worked out from the whole model for every line painted, so lines added later move all the
    // values together.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QString text = item.text;
        // The text has to be gone before the style draws the item, or it would appear a second
        // time under the two columns.
        item.text.clear();
        const QWidget* widget = item.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).adjusted(2, 0, -2, 0);
        const qsizetype tabAt = text.indexOf(QLatin1Char('\t'));
        const QString caption = tabAt < 0 ? text : text.left(tabAt).trimmed();
        QString value = tabAt < 0 ? QString() : text.mid(tabAt + 1);
        // Only the first tab separates the columns. Later ones belong to the value and become
        // spaces, since the text is drawn on a single line.
        value.replace(QLatin1Char('\t'), QLatin1Char(' '));
        painter->save();
        painter->setFont(item.font);
        painter->setPen(
            item.palette.color(item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                               item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const QFontMetrics metrics(item.font);
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        if (tabAt < 0) {
            painter->drawText(area, flags, metrics.elidedText(caption, Qt::ElideRight, area.width()));
        } else {
            const int left = valueLeft(index.model(), metrics, area.width());
            // Half the gap stays free here, so that even a shortened caption does not touch its
            // value.
            const QRect captionArea(area.left(), area.top(), left - gap / 2, area.height());
            // The width is held at zero when the list is narrower than the column edge, as a
            // negative width would make an invalid rectangle.
            const QRect valueArea(area.left() + left, area.top(), std::max(0, area.width() - left), area.height());
            painter->drawText(captionArea, flags, metrics.elidedText(caption, Qt::ElideRight, captionArea.width()));
            painter->drawText(valueArea, flags, metrics.elidedText(value, Qt::ElideRight, valueArea.width()));
        }
        painter->restore();
    }
};

// The step's panels, one shown at a time: the stack asks for the room of the panel it
// shows (a stack asks for that of its largest), so that a step's instructions have all
// the room its own panel leaves them.
class TPanelStack final : public QStackedWidget {
public:
    using QStackedWidget::QStackedWidget;

    QSize sizeHint() const override { return currentWidget() ? currentWidget()->sizeHint() : QSize(0, 0); }
    // A page's own fixed minimum counts as well as what its layout asks for, whichever is larger
    // in each direction.
    QSize minimumSizeHint() const override
    {
        const QWidget* shown = currentWidget();
        return shown ? shown->minimumSizeHint().expandedTo(shown->minimumSize()) : QSize(0, 0);
    }
};

// A style sheet rule for the text colour, written as Qt's #rrggbb name of the colour.
QString colorSheet(TColor color)
{
    return QStringLiteral("color: %1;").arg(toQColor(color).name());
}

// A caption tied to its field: the letter after "&" in the text then moves the keyboard to that
// field, which a plain label would not do.
QLabel* fieldLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// The window is made without a parent and belongs to whoever receives the pointer.
std::unique_ptr<IWizardView> createWizardWindow()
{
    auto window = std::make_unique<TfrmWizard>();
    return window;
}

TfrmWizard::TfrmWizard(QWidget* parent) : TViewForm(parent, QStringLiteral("frmWizard"))
{
    build();
}

TfrmWizard::~TfrmWizard() = default;

// The button passes itself along as the sender, so the listener can tell which control a command
// came from. Both the command and the button are captured by value, as they must outlast this
// call.
TLiteSpeedButton* TfrmWizard::makeButton(const QString& text, const QString& hint, TViewCommand command)
{
    auto* button = new TLiteSpeedButton(this);
    button->setText(text);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(56);
    // OnClick: a click, and Enter or Escape when the button is the default or the cancel one.
    connect(button, &TLiteSpeedButton::OnClick, this, [this, button, command] { send(command, button); });
    return button;
}

void TfrmWizard::build()
{
    setWindowTitle(QStringLiteral("Wizard"));
    setFixedSize(514, 509);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The step's frame scrolls where the main window's area leaves the window less than
    // its height: the buttons below it stay in view.
    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(8, 8, 8, 4);
    m_frame = new QGroupBox(body);
    bodyLayout->addWidget(m_frame);
    // What comes back is the scrolling wrapper, and it is this wrapper, not the page inside it,
    // that is hidden when the single-page form takes over.
    m_body = windowplacement::scrollingPage(body);
    outer->addWidget(m_body, 1);

    auto* frameLayout = new QVBoxLayout(m_frame);
    auto* top = new QHBoxLayout;
    m_instructions = new QLabel(m_frame);
    // Plain text keeps characters such as "<" in the instructions from being read as markup.
    m_instructions->setTextFormat(Qt::PlainText);
    m_instructions->setWordWrap(true);
    m_instructions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_instructions->setStyleSheet(colorSheet(clNavy));
    m_instructions->setMinimumHeight(60);
    top->addWidget(m_instructions, 1);
    auto* progress = new QVBoxLayout;
    m_stepDisplay = new TMarquee(m_frame);
    m_stepDisplay->setPipSize(4);
    m_stepDisplay->setCodePage(1252);
    m_stepDisplay->setBrightColor(clHighlight);
    m_stepDisplay->setDimColor(clBtnFace);
    m_stepDisplay->setMaxChars(2);
    m_stepDisplay->setFixedWidth(60);
    m_stepDisplay->setAutoHeight(true);
    progress->addWidget(m_stepDisplay);
    m_pie = new TProgressPie(m_frame);
    m_pie->setFixedSize(60, 60);
    m_pie->setDirection(dirAntiClockwise);
    m_pie->setStartAngle(90);
    m_pie->setShowLineIf0Percent(false);
    m_pie->setShowLineIf100Percent(false);
    m_pie->setMin(0);
    // A placeholder range until setStepCount gives the real number of steps.
    m_pie->setMax(1);
    progress->addWidget(m_pie);
    progress->addStretch();
    top->addLayout(progress);
    frameLayout->addLayout(top);

    m_welcome = new QLabel(m_frame);
    m_welcome->setWordWrap(true);
    QFont bold = m_welcome->font();
    bold.setBold(true);
    m_welcome->setFont(bold);
    m_welcome->setStyleSheet(colorSheet(clHighlight));
    m_welcome->hide();
    frameLayout->addWidget(m_welcome);

    m_error = new QGroupBox(QStringLiteral("Data Input Error"), m_frame);
    m_error->setStyleSheet(QStringLiteral("QGroupBox { color: %1; font-weight: bold; }").arg(toQColor(clRed).name()));
    auto* errorLayout = new QHBoxLayout(m_error);
    auto* errorIcon = new QLabel(m_error);
    errorIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    errorIcon->setAlignment(Qt::AlignTop);
    errorLayout->addWidget(errorIcon);
    m_errorText = new QLabel(m_error);
    m_errorText->setWordWrap(true);
    m_errorText->setStyleSheet(QStringLiteral("color: %1; font-weight: normal;").arg(toQColor(clRed).name()));
    errorLayout->addWidget(m_errorText, 1);
    m_error->hide();
    frameLayout->addWidget(m_error);

    m_stack = new TPanelStack(m_frame);
    // The stack's size hint depends on the page shown, so the layout has to be told to ask again
    // each time the page changes. Otherwise the new page would keep the room of the old one.
    connect(m_stack, &QStackedWidget::currentChanged, m_stack, &QWidget::updateGeometry);
    frameLayout->addWidget(m_stack, 1);

    m_empty = new QWidget(m_stack);
    m_stack->addWidget(m_empty);

    // Puts a one-line editor at the top of a page of its own, with the stretch below it taking the
    // spare height. setInputType finds the page again as the editor's parent widget, so an editor
    // added here must stay a direct child of its page.
    auto oneLine = [this](QWidget* editor) {
        auto* page = new QWidget(m_stack);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 8, 0, 0);
        editor->setParent(page);
        layout->addWidget(editor);
        layout->addStretch();
        m_stack->addWidget(page);
    };
    // One field serves text, whole numbers and telephone numbers. Only the input type tells them
    // apart, so code that reads or rewrites this field has to look at the type first.
    m_text = new TLiteEdit;
    oneLine(m_text);
    connect(m_text, &QLineEdit::textChanged, this, [this] { enableControls(); });
    connect(m_text, &QLineEdit::editingFinished, this, [this] {
        if (m_inputType != witTelephone)
            return;
        // Leaving the field rewrites the number in the form wizardTelephone returns. When it
        // returns nothing, the typed text stays as it is for the user to correct.
        if (const std::optional<QString> kept = wizardTelephone(m_text->text(), m_text->maxLength()))
            m_text->setText(*kept);
    });
    m_currency = new TRealEdit;
    m_currency->setCurrencySymbol(true);
    m_currency->setThousandsSeparator(true);
    m_currency->setFixedDecimalPlaces(2);
    // Room for 16 typed characters, and for every amount kept as the field writes it.
    m_currency->setMaxLength(std::max(16, m_currency->longestTextLength()));
    m_currency->setMaximumWidth(160);
    // The check on Next reads the amount as it was typed, not as leaving the field would
    // rewrite it.
    m_currency->setRefreshOnExit(false);
    oneLine(m_currency);
    connect(m_currency, &QLineEdit::textChanged, this, [this] { enableControls(); });
    m_date = new TDateTimeEdit;
    m_date->setDateTimeStyle(dtDateOnly);
    m_date->setFirstPopupYear(1900);
    // Worked out once, as the window is built.
    m_date->setLastPopupYear(QDate::currentDate().year() + 20);
    m_date->setKeepsUnreadable(true);  // after its warning, for the check on Next to refuse
    m_date->setMaximumWidth(160);
    oneLine(m_date);
    connect(m_date, &QLineEdit::textChanged, this, [this] { enableControls(); });
    m_memo = new TLiteMemo(m_stack);
    m_stack->addWidget(m_memo);
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] { enableControls(); });

    m_yesNo = new QWidget(m_stack);
    auto* yesNoLayout = new QVBoxLayout(m_yesNo);
    m_yes = new QRadioButton(QStringLiteral("&Yes"), m_yesNo);
    m_yes->setStyleSheet(colorSheet(clGreen));
    m_no = new QRadioButton(QStringLiteral("N&o"), m_yesNo);
    m_no->setStyleSheet(colorSheet(clRed));
    yesNoLayout->addWidget(m_yes);
    yesNoLayout->addWidget(m_no);
    yesNoLayout->addStretch();
    m_stack->addWidget(m_yesNo);
    connect(m_yes, &QRadioButton::clicked, this, [this] { enableControls(); });
    connect(m_no, &QRadioButton::clicked, this, [this] { enableControls(); });

    m_summary = new TLiteListBox(m_stack);
    m_summary->setFrameShape(QFrame::NoFrame);
    // The list does not take ownership of a delegate, so the list is also given as its parent and
    // deletes it in the end.
    m_summary->setItemDelegate(new TSummaryDelegate(m_summary));
    m_stack->addWidget(m_summary);

    m_stack->addWidget(buildChooserPanel());
    m_stack->addWidget(buildAddressPanel());
    m_stack->addWidget(buildNamePanel());
    m_stack->addWidget(buildTypefacePanel());
    m_stack->addWidget(buildCheckListPanel());

    // The single-page form takes the whole frame in place of the step panels.
    m_form = new QScrollArea(this);
    m_form->setFrameShape(QFrame::NoFrame);
    m_form->setWidgetResizable(true);
    auto* formContent = new QWidget;
    auto* formLayout = new QVBoxLayout(formContent);
    formLayout->setContentsMargins(6, 8, 6, 8);
    m_formRowsWidget = new QWidget(formContent);
    formLayout->addWidget(m_formRowsWidget, 0, Qt::AlignLeft | Qt::AlignTop);
    formLayout->addStretch();
    m_form->setWidget(formContent);
    m_form->hide();
    outer->addWidget(m_form, 1);

    // The button field.
    auto* buttons = new QWidget(this);
    // Without this a child widget paints no background of its own, and the white set in the
    // palette below would not show.
    buttons->setAutoFillBackground(true);
    QPalette white = buttons->palette();
    white.setColor(QPalette::Window, Qt::white);
    buttons->setPalette(white);
    auto* grid = new QGridLayout(buttons);
    grid->setContentsMargins(8, 6, 8, 6);
    m_help = makeButton(QStringLiteral("&Help"), QStringLiteral("HELP!!!"), vcHelp);
    m_help->setHelp(true);
    // Set once here: setButtons does not touch Help, which depends on whether help can be opened
    // and not on the step.
    m_help->setEnabled(helpAvailable());
    m_index = makeButton(QStringLiteral("&Index"), QStringLiteral("Index of Wizard"), vcFiltersChanged);
    disconnect(m_index, &QToolButton::clicked, this, nullptr);
    connect(m_index, &QToolButton::clicked, this, [this] { popupIndex(QCursor::pos()); });
    // The command names do not follow the captions: Form View sends vcCustomSort and Index sends
    // vcFiltersChanged. A controller has to answer to these pairs, so change both sides together.
    m_formView = makeButton(QStringLiteral("Form &View"), QStringLiteral("View as Single Page Form"), vcCustomSort);
    m_wizardView = makeButton(QStringLiteral("&Wizard View"), QStringLiteral("View as Wizard"), vcWizardView);
    m_wizardView->setEnabled(false);
    m_back = makeButton(QStringLiteral("&Back"), QStringLiteral("Back to Prior Step"), vcBackStep);
    m_next = makeButton(QStringLiteral("&Next"), QStringLiteral("Forward to Next Step"), vcNextStep);
    m_next->setDefault(true);
    m_finish = makeButton(QStringLiteral("&Finish"), QStringLiteral("Done with Entries"), vcFinish);
    m_cancel = makeButton(QStringLiteral("&Cancel"), QStringLiteral("Cancel this Wizard"), vcCancel);
    m_cancel->setCancel(true);
    grid->addWidget(m_help, 0, 0);
    grid->addWidget(m_index, 0, 1);
    grid->addWidget(m_formView, 0, 2);
    grid->addWidget(m_wizardView, 0, 3);
    grid->setColumnStretch(4, 1);
    grid->addWidget(m_back, 1, 0);
    grid->addWidget(m_next, 1, 1);
    grid->addWidget(m_finish, 1, 2);
    grid->addWidget(m_cancel, 1, 3);
    outer->addWidget(buttons);

    m_indexMenu = new QMenu(this);
    // This comes last, because it needs every button and panel to exist. It applies the starting
    // values of the button set, and the next call then shows the empty page.
    setButtons(m_buttons);
    setInputType(witNil);
}

QWidget* TfrmWizard::buildChooserPanel()
{
    m_chooserPanel = new QWidget(m_stack);
    auto* layout = new QGridLayout(m_chooserPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_chooser = new TLiteListBox(m_chooserPanel);
    connect(m_chooser, &QListWidget::itemClicked, this, [this] { enableControls(); });
    // A selection can also change by keyboard or from code, which no click reports, so both
    // signals refresh Next.
    connect(m_chooser, &QListWidget::itemSelectionChanged, this, [this] { enableControls(); });
    m_clearItem = new TLiteSpeedButton(m_chooserPanel);
    m_clearItem->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    m_clearItem->setToolTip(QStringLiteral("Clear List Selection"));
    // The clear button sends vcViewAsWizard, which has nothing to do with the Wizard View button.
    // The selection is not cleared here: that is left to whoever handles the command, through
    // clearChooserSelection.
    connect(m_clearItem, &QToolButton::clicked, this, [this] { send(vcViewAsWizard, m_clearItem); });
    m_newItemLabel = new QLabel(
        QStringLiteral("If you don't see the item you want, enter a new one here then press \"+\""), m_chooserPanel);
    m_newItemLabel->setWordWrap(true);
    m_newItem = new TLiteEdit(m_chooserPanel);
    m_addItem = new TLiteSpeedButton(m_chooserPanel);
    m_addItem->setText(QStringLiteral("+"));
    m_addItem->setToolTip(QStringLiteral("Add Item to List"));
    // The window adds nothing to the list itself. The listener reads the typed text with
    // getNewItemText and puts the item in, and Next is refreshed afterwards in case the new item
    // was chosen.
    connect(m_addItem, &QToolButton::clicked, this, [this] {
        send(vcAddDetail, m_addItem);
        enableControls();
    });
    layout->addWidget(m_chooser, 0, 0);
    layout->addWidget(m_clearItem, 0, 1, Qt::AlignTop);
    layout->addWidget(m_newItemLabel, 1, 0, 1, 2);
    layout->addWidget(m_newItem, 2, 0);
    layout->addWidget(m_addItem, 2, 1);
    // Starts with neither the clear button nor the row for a new item.
    setChooserOptions(0);
    return m_chooserPanel;
}

QWidget* TfrmWizard::buildAddressPanel()
{
    m_addressPanel = new QWidget(m_stack);
    auto* layout = new QGridLayout(m_addressPanel);
    layout->setContentsMargins(0, 8, 0, 0);
    // The order of these captions fixes the positions used throughout the class: 0 and 1 are the
    // street lines, 2 the city, 3 the state and 4 the ZIP code. A field inserted in the middle
    // would shift the getters, setAddress and the test for Next.
    const QStringList captions = {QStringLiteral("Street Address &1"), QStringLiteral("Street Address &2"),
                                  QStringLiteral("Ci&ty"), QStringLiteral("&State"), QStringLiteral("&ZIP Code")};
    // Goes in step with the captions: two letters for a state, and ten characters for a ZIP code
    // written like 12345-6789.
    const int lengths[] = {50, 50, 50, 2, 10};
    for (int i = 0; i < 5; ++i) {
        auto* edit = new TLiteEdit(m_addressPanel);
        edit->setMaxLength(lengths[i]);
        auto* label = fieldLabel(captions.at(i), edit, m_addressPanel);
        // Kept so that the caption can be greyed together with its field.
        if (i == 1)
            m_address2Label = label;
        if (i == 3)
            edit->setMaximumWidth(40);
        if (i == 4)
            edit->setMaximumWidth(100);
        layout->addWidget(label, i, 0);
        layout->addWidget(edit, i, 1);
        m_address.append(edit);
        // The second street line is not needed for an answer, so typing in it cannot change
        // whether Next is allowed.
        if (i != 1)
            connect(edit, &QLineEdit::textChanged, this, [this] { enableControls(); });
    }
    layout->setRowStretch(5, 1);
    return m_addressPanel;
}

QWidget* TfrmWizard::buildNamePanel()
{
    m_namePanel = new QWidget(m_stack);
    auto* layout = new QGridLayout(m_namePanel);
    layout->setContentsMargins(0, 8, 0, 0);
    m_salutation = new TLiteComboBox(m_namePanel);
    // The salutation and the middle initial start greyed, and setNameOptions turns them on for
    // wizards that ask for them.
    m_salutation->setEnabled(false);
    m_first = new TLiteEdit(m_namePanel);
    m_first->setMaxLength(25);
    m_mi = new TLiteEdit(m_namePanel);
    m_mi->setMaxLength(25);
    m_mi->setMaximumWidth(40);
    m_mi->setEnabled(false);
    m_last = new TLiteEdit(m_namePanel);
    m_last->setMaxLength(32);
    m_miLabel = fieldLabel(QStringLiteral("MI"), m_mi, m_namePanel);
    m_miLabel->setEnabled(false);
    layout->addWidget(m_salutation, 1, 0);
    layout->addWidget(fieldLabel(QStringLiteral("F&irst"), m_first, m_namePanel), 0, 1);
    layout->addWidget(m_first, 1, 1);
    layout->addWidget(m_miLabel, 0, 2);
    layout->addWidget(m_mi, 1, 2);
    layout->addWidget(fieldLabel(QStringLiteral("&Last"), m_last, m_namePanel), 0, 3);
    layout->addWidget(m_last, 1, 3);
    layout->setRowStretch(2, 1);
    for (TLiteEdit* edit : {m_first, m_mi, m_last})
        connect(edit, &QLineEdit::textChanged, this, [this] { enableControls(); });
    return m_namePanel;
}

QWidget* TfrmWizard::buildTypefacePanel()
{
    m_typefacePanel = new QWidget(m_stack);
    auto* layout = new QVBoxLayout(m_typefacePanel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_typefaces = new TLiteListBox(m_typefacePanel);
    m_sample = new QLabel(QStringLiteral("Sample - ABCDE abcde 1234567890"), m_typefacePanel);
    m_sample->setFrameShape(QFrame::Panel);
    m_sample->setFrameShadow(QFrame::Sunken);
    m_sample->setMinimumHeight(40);
    m_sample->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_typefaces, 1);
    layout->addWidget(m_sample);
    // Whatever chooses a face (a click, the arrow keys, Home, End, Space) shows it in the
    // sample, so that the sample always shows the face that Next keeps.
    connect(m_typefaces, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = m_typefaces->selectedItems();
        // Clearing the list also raises this signal, with nothing selected. The sample is then
        // left alone, and only Next is refreshed.
        if (!selected.isEmpty())
            showSample(selected.first()->text());
        enableControls();
    });
    return m_typefacePanel;
}

QWidget* TfrmWizard::buildCheckListPanel()
{
    m_checkListPanel = new QWidget(m_stack);
    auto* layout = new QVBoxLayout(m_checkListPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QHBoxLayout;
    auto* all = new TLiteSpeedButton(m_checkListPanel);
    all->setText(QStringLiteral("All"));
    all->setToolTip(QStringLiteral("Select All List Items"));
    auto* none = new TLiteSpeedButton(m_checkListPanel);
    none->setText(QStringLiteral("None"));
    none->setToolTip(QStringLiteral("Clear all List Items"));
    tools->addWidget(all);
    tools->addWidget(none);
    tools->addStretch();
    m_checkList = new TLiteCheckListBox(m_checkListPanel);
    layout->addLayout(tools);
    layout->addWidget(m_checkList, 1);
    connect(all, &QToolButton::clicked, this, [this] {
        m_checkList->checkAll(true);
        enableControls();
    });
    connect(none, &QToolButton::clicked, this, [this] {
        m_checkList->checkAll(false);
        enableControls();
    });
    connect(m_checkList, &QListWidget::itemChanged, this, [this] { enableControls(); });
    return m_checkListPanel;
}

// --- Commands ---

void TfrmWizard::send(TViewCommand command, QObject* sender)
{
    // The single way out for the window's commands: they reach whatever listener setController
    // installed.
    callListener(command, -1, sender);
}

// The listener follows the controller. Passing null installs an empty listener, so the window no
// longer calls into the controller it had before.
void TfrmWizard::setController(TController* controller)
{
    TView::setController(controller);
    setViewListener(controller ? controller->listener() : TViewListener());
}

// The command goes out first, so that the controller can refill the entries with setIndexEntries
// and the menu shows the present state of the steps. Nothing opens when the menu is still empty or
// the step does not allow the index.
void TfrmWizard::popupIndex(const QPoint& globalPosition)
{
    send(vcFiltersChanged, m_index);
    if (!m_indexMenu->isEmpty() && m_buttons.index)
        m_indexMenu->popup(globalPosition);
}

// Replaces the whole menu. The handler receives an entry's position in this list, not its caption
// or a step number, so the caller must keep the list in the same order to know what was picked.
void TfrmWizard::setIndexEntries(const QList<TWizardIndexEntry>& entries)
{
    static const QStyle::StandardPixmap icons[] = {QStyle::SP_ArrowRight,        QStyle::SP_DialogApplyButton,
                                                   QStyle::SP_FileIcon,          QStyle::SP_FileDialogInfoView,
                                                   QStyle::SP_MessageBoxWarning, QStyle::SP_DialogCancelButton};
    // The old actions belong to the menu and are deleted with this, and the connections that carry
    // their positions go with them.
    m_indexMenu->clear();
    for (int i = 0; i < entries.size(); ++i) {
        const TWizardIndexEntry& entry = entries.at(i);
        QAction* action = m_indexMenu->addAction(entry.caption);
        action->setEnabled(entry.enabled);
        // Icons are numbered 0 to 5 in the order of the table above: 1 gives the apply mark, for
        // example. Any other number, such as -1, leaves the entry without an icon.
        if (entry.icon >= 0 && entry.icon < 6)
            action->setIcon(style()->standardIcon(icons[entry.icon]));
        connect(action, &QAction::triggered, this, [this, i] {
            if (m_indexHandler)
                m_indexHandler(i);
        });
    }
}

// A right click opens the same menu as the Index button. Accepting the event keeps it from
// travelling on to the parent.
void TfrmWizard::contextMenuEvent(QContextMenuEvent* event)
{
    popupIndex(event->globalPos());
    event->accept();
}

void TfrmWizard::closeEvent(QCloseEvent* event)
{
    // Closing the frame is cancelling: the engine asks first, and a confirmed cancel lets
    // the close go on (the main window's Exit waits for it).
    if (!m_closing && controller()) {
        send(vcCancel, this);
        // The result of the question is read from the flag: if handling the cancel led to
        // closeWindow, the flag is now set and the close goes on. If the user chose to stay, it is
        // still false and the window remains open.
        if (!m_closing) {
            event->ignore();
            return;
        }
    }
    TViewForm::closeEvent(event);
}

// --- Showing ---

void TfrmWizard::showWindow()
{
    // Inside the main window the wizard becomes one of its framed child windows. Without a main
    // window it is shown as a window of its own.
    if (TfrmMain* main = TfrmMain::instance()) {
        QMdiSubWindow* frame = main->addMdiChild(this);
        // With these hints the frame has a title bar but no system menu and no close, minimize or
        // maximize buttons, so leaving goes through the wizard's own buttons.
        frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        frame->show();
    }
    show();
}

// Only hides the window and deletes nothing, so the owner can still read the answers afterwards.
// The flag is set before anything else, so that a close event arriving from here on is not turned
// into another cancel.
void TfrmWizard::closeWindow()
{
    m_closing = true;
    // The frame has to be hidden as well, or an empty title bar would stay behind in the main
    // window.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->hide();
    hide();
}

// Zero or less means no step: the counter goes blank and the pie empties. Otherwise the number is
// also the pie's position, so step 5 of 20 fills a quarter of it.
void TfrmWizard::setStepNumber(int value)
{
    m_stepNumber = value > 0 ? value : 0;
    m_stepDisplay->setCaption(value > 0 ? QString::asprintf("%d", value) : QString());
    m_pie->setPosition(m_stepNumber);
}

void TfrmWizard::setStepCount(int count)
{
    m_pie->setMax(count);
    m_pie->update();
}

// Prepares the window for a step of the given type: it picks the page and the control that gets
// the keyboard, and takes down the welcome text and any error. showWelcome, showDataInputError and
// setAddressOptions therefore have to come after it. Most values stay as they were; clearAnswers
// empties them.
void TfrmWizard::setInputType(TWizardInputType type)
{
    m_inputType = type;
    m_welcome->hide();
    m_error->hide();
    QWidget* page = m_empty;
    QWidget* focus = nullptr;
    switch (type) {
    case witMemo: page = focus = m_memo; break;
    case witText:
    case witInteger:
    case witTelephone:
        page = m_text->parentWidget();
        focus = m_text;
        break;
    case witCurrency:
        page = m_currency->parentWidget();
        focus = m_currency;
        break;
    case witDate:
        page = m_date->parentWidget();
        focus = m_date;
        break;
    case witAddress:
        page = m_addressPanel;
        // Undoes what setAddressOptions may have greyed for an earlier address step.
        m_address.at(1)->setEnabled(true);
        m_address2Label->setEnabled(true);
        focus = m_address.at(0);
        break;
    case witName:
        page = m_namePanel;
        focus = m_first;
        break;
    case witSummary: page = focus = m_summary; break;
    case witChooser:
        page = m_chooserPanel;
        focus = m_chooser;
        break;
    case witCheckList:
        page = m_checkListPanel;
        focus = m_checkList;
        break;
    case witYesNo:
        page = m_yesNo;
        focus = m_yes;
        // Qt refuses to uncheck the checked button of an exclusive group. Taking Yes out leaves No
        // alone in its group, so both can be unchecked, and putting Yes back makes them exclude
        // each other again.
        m_yes->setAutoExclusive(false);
        m_yes->setChecked(false);
        m_no->setChecked(false);
        m_yes->setAutoExclusive(true);
        break;
    case witTypeface:
        page = m_typefacePanel;
        focus = m_typefaces;
        // The font families are listed the first time they are needed and kept from then on. The
        // identifier is 0 for each of them, because the answer is the text.
        if (m_typefaces->count() == 0) {
            const QStringList families = QFontDatabase::families();
            for (const QString& family : families)
                m_typefaces->addItem(family, 0);
        }
        break;
    case witNil: break;
    }
    m_stack->setCurrentWidget(page);
    // The keyboard stays in the wizard on every step (the page that had it is hidden now),
    // so that its access keys keep working.
    if (focus)
        focus->setFocus();
    else
        setFocus();
    enableControls();
}

// Showing the form also switches the stack to its empty page, so after the form is hidden again
// the step area has no input panel until setInputType chooses one. Asking to hide a form that is
// not showing changes nothing, which leaves the current step's panel alone.
void TfrmWizard::setFormPanelVisible(bool visible)
{
    if (visible) {
        m_welcome->hide();
        m_error->hide();
        m_stack->setCurrentWidget(m_empty);
        m_body->hide();
        m_form->show();
    } else if (!m_form->isHidden()) {
        m_form->hide();
        m_body->show();
    }
}

// The container the form's rows go into, not the scrolling area around it.
QWidget* TfrmWizard::formPanel() const
{
    return m_formRowsWidget;
}

QWidget* TfrmWizard::currentPanel() const
{
    // The hidden flag is asked for and not whether the widget is visible, because a widget in a
    // window not yet shown counts as invisible. The answer is therefore right before the window
    // appears, too.
    return m_form->isHidden() ? m_stack->currentWidget() : m_form;
}

// Keeps the set and applies it to the buttons. Next is not set directly: the set only permits it,
// and enableControls also asks for an answer. Enter goes to Finish instead of Next when the set
// says so.
void TfrmWizard::setButtons(const TWizardButtons& buttons)
{
    m_buttons = buttons;
    m_back->setEnabled(buttons.back);
    m_finish->setEnabled(buttons.finish);
    m_cancel->setEnabled(buttons.cancel);
    m_formView->setEnabled(buttons.formView);
    m_wizardView->setEnabled(buttons.wizardView);
    m_index->setEnabled(buttons.index);
    m_next->setDefault(!buttons.finishIsDefault);
    m_finish->setDefault(buttons.finishIsDefault);
    enableControls();
}

void TfrmWizard::setAcceptNoAnswer(bool value)
{
    m_acceptNoAnswer = value;
    enableControls();
}

// Decides whether Next can be pressed, and is called after each change that could matter. It asks
// only whether something was entered, not whether it makes sense: "abc" in a whole-number step
// enables Next, and refusing it is left to the check made when Next is pressed.
void TfrmWizard::enableControls()
{
    // Signals and setters can arrive while build is still making the panels, before there is a
    // Next button.
    if (!m_next)
        return;
    bool answered = true;
    switch (m_inputType) {
    case witNil: answered = true; break;
    // A summary has no step to go on to, so Next stays off here even when no answer is accepted.
    case witSummary: answered = false; break;
    default:
        // Leaves the outer switch with the step counted as answered.
        if (m_acceptNoAnswer)
            break;
        switch (m_inputType) {
        case witMemo: answered = !m_memo->toPlainText().isEmpty(); break;
        case witText:
        case witInteger:
        case witTelephone: answered = !m_text->text().isEmpty(); break;
        case witDate: answered = !m_date->text().isEmpty(); break;
        case witCurrency: answered = !m_currency->text().isEmpty(); break;
        case witAddress:
            // Street, city and state are required; the second street line and the ZIP code may
            // stay empty.
            answered = !m_address.at(0)->text().isEmpty() && !m_address.at(2)->text().isEmpty() &&
                !m_address.at(3)->text().isEmpty();
            break;
        case witName: answered = !m_first->text().isEmpty() && !m_last->text().isEmpty(); break;
        case witChooser:
            answered = m_chooser->getCurrentItemData() != -1 || !m_chooser->selectedItems().isEmpty();
            break;
        case witYesNo: answered = m_yes->isChecked() || m_no->isChecked(); break;
        case witTypeface: answered = m_typefaces->currentRow() >= 0 && !m_typefaces->selectedItems().isEmpty(); break;
        case witCheckList: answered = m_checkList->getCheckedCount() > 0; break;
        default: break;
        }
    }
    m_next->setEnabled(m_buttons.next && answered);
}

// --- Captions and texts ---

QString TfrmWizard::getFrameCaption() const
{
    return m_frame->title();
}

void TfrmWizard::setFrameCaption(const QString& value)
{
    m_frame->setTitle(value);
}

QString TfrmWizard::getInstructions() const
{
    return m_instructionsText;
}

// Two versions are held: the text as given, which getInstructions returns, and the one with its
// lines rearranged for the label. Comparing or restoring instructions should use the first.
void TfrmWizard::setInstructions(const QString& value)
{
    m_instructionsText = value;
    m_instructions->setText(designedLines(value));
}

void TfrmWizard::showDataInputError()
{
    switch (m_inputType) {
    case witInteger:
        m_errorText->setText(
            QStringLiteral("We were expecting an integer value here. Please enter a whole number, with "
                           "no punctuation nor spacing in the indicated space."));
        break;
    case witDate:
        // The form and the example are the user's date order, as the date field reads it.
        m_errorText->setText(
            QStringLiteral("We were expecting a date here. Enter \"T\" to indicate today's date. or a date in the "
                           "form %1. For example, enter %2 to indicate Christmas Day, 2001. If the date you are "
                           "entering is in the current year, you can omit the year portion of the date. You may also "
                           "click the calendar icon to pick a date from a calendar.")
                .arg(TDate::dayPattern(), TDate(toDateTimeSerial(QDate(2001, 12, 25))).asDateString(1)));
        break;
    case witCurrency:
        m_errorText->setText(
            QStringLiteral("We were expecting a currency value here. Please enter a dollar amount with "
                           "no dollar sign nor punctuation save for an optional decimal point to "
                           "indicate cents."));
        break;
    case witTelephone:
        // The limit named is the field's own, as last set by setMaxLength, so the message agrees
        // with what the field keeps.
        m_errorText->setText(QStringLiteral("This telephone number is too long to keep. Please enter it with at "
                                            "most %1 characters.")
                                 .arg(m_text->maxLength()));
        break;
    default: break;
    }
    m_error->show();
}

QString TfrmWizard::errorMessage() const
{
    return m_errorText->text();
}

bool TfrmWizard::isErrorShown() const
{
    return !m_error->isHidden();
}

bool TfrmWizard::isWelcomeShown() const
{
    return !m_welcome->isHidden();
}

// The count is called a maximum because steps may be skipped. Call this after setInputType, which
// hides the text again.
void TfrmWizard::showWelcome(int stepCount)
{
    m_welcome->setText(QStringLiteral("* This wizard has at most ") + QString::asprintf("%d", stepCount) +
                       QStringLiteral(" steps.\n\n* Depending on your responses, some steps may be skipped.\n\n"
                                      "* Click the \"Next\" button below to begin."));
    m_welcome->show();
}

void TfrmWizard::setTypeface(const QString& name)
{
    QFont font = this->font();
    font.setFamily(name);
    setFont(font);
    // The form's captions are measured in the window's font.
    layoutFormRows();
}

// --- Values ---

QString TfrmWizard::getRawText() const
{
    // The text exactly as typed, for checks that must see spaces and stray characters.
    // getTextValue gives the tidied form.
    return m_text->text();
}

void TfrmWizard::setRawText(const QString& value)
{
    m_text->setText(value);
}

QString TfrmWizard::getDateText() const
{
    return m_date->text();
}

void TfrmWizard::setDateText(const QString& value)
{
    m_date->setText(value);
}

QString TfrmWizard::getCurrencyText() const
{
    return m_currency->text();
}

void TfrmWizard::setCurrencyText(const QString& value)
{
    m_currency->setText(value);
}

QString TfrmWizard::getMemoValue() const
{
    return m_memo->toPlainText();
}

void TfrmWizard::setMemoValue(const QString& value)
{
    m_memo->setPlainText(value);
}

// A value below 1 means no particular limit and restores Qt's usual 32767. Qt cuts a text that is
// already too long, so set the limit for a step before filling in its value.
void TfrmWizard::setMaxLength(int value)
{
    m_text->setMaxLength(value >= 1 ? value : 32767);
}

// Empties the answers but keeps the choices: the items of the chooser, the check list, the
// typefaces and the salutations all stay. The instructions, options and messages are not touched
// either.
void TfrmWizard::clearAnswers()
{
    m_text->clear();
    m_currency->clear();
    m_date->clear();
    m_memo->clear();
    m_chooser->clearSelection();
    // Clearing the selection leaves the current row where it was, and enableControls looks at that
    // row's identifier, so the row has to be reset too or Next could stay enabled.
    m_chooser->setCurrentRow(-1);
    m_newItem->clear();
    m_yes->setAutoExclusive(false);
    m_yes->setChecked(false);
    m_no->setChecked(false);
    m_yes->setAutoExclusive(true);
    for (int i = 0; i < m_checkList->count(); ++i)
        m_checkList->setChecked(i, false);
    m_typefaces->clearSelection();
    m_typefaces->setCurrentRow(-1);
    m_salutation->setCurrentIndex(-1);
    m_first->clear();
    m_mi->clear();
    m_last->clear();
    for (TLiteEdit* line : std::as_const(m_address))
        line->clear();
    enableControls();
}

QString TfrmWizard::getTextValue() const
{
    // Trims the ends and turns each run of white space into one space: "  12  Main St " becomes
    // "12 Main St".
    return m_text->text().simplified();
}

void TfrmWizard::setTextValue(const QString& value)
{
    m_text->setText(value);
    enableControls();
}

// Takes the first run of digits in the text, with a minus directly before it if there is one: "12
// years" gives 12 and "1,234" gives 1. No digits, or a number too large for an int such as
// 99999999999, gives -1. As -1 also means no answer, a typed -1 cannot be told apart from an empty
// field.
int TfrmWizard::getIntValue() const
{
    const QString text = m_text->text();
    static const QRegularExpression digits(QStringLiteral("(-?)(\\d+)"));
    const QRegularExpressionMatch match = digits.match(text);
    if (!match.hasMatch())
        return -1;
    bool ok = false;
    const int value = (match.captured(1) + match.captured(2)).toInt(&ok);
    return ok ? value : -1;
}

void TfrmWizard::setIntValue(int value)
{
    // The counterpart of getIntValue: -1 stands for no answer and leaves the field empty.
    m_text->setText(value == -1 ? QString() : QString::asprintf("%d", value));
}

double TfrmWizard::getFloatValue() const
{
    // An empty field gives -1, so that it can be told from an amount of 0.00 that was really
    // entered.
    return m_currency->text().trimmed().isEmpty() ? -1.0 : m_currency->getValue();
}

void TfrmWizard::setFloatValue(double value)
{
    m_currency->setValue(value);
}

// An empty field and a text that is no date both give the null date. A caller that has to tell
// them apart needs getDateText.
TDateTime TfrmWizard::getDateValue() const
{
    if (m_date->text().trimmed().isEmpty())
        return TDate::nullDate();
    const TDateTime value = TDate::valueOf(m_date->text());
    return TDate::isDateSet(value) ? value : TDate::nullDate();
}

void TfrmWizard::setDateValue(TDateTime value)
{
    // In the system's date order, as the check on Next reads it back.
    m_date->setText(TDate::isDateSet(value) ? TDate(value).asDateString(1) : QString());
}

// False means either No or not answered yet; hasYesNoAnswer tells the two apart.
bool TfrmWizard::getYesNoValue() const
{
    return m_yes->isChecked();
}

void TfrmWizard::setYesNoValue(bool value)
{
    (value ? m_yes : m_no)->setChecked(true);
    // Checking a button from code does not raise the clicked signal that the buttons are connected
    // to, so Next has to be refreshed here.
    enableControls();
}

bool TfrmWizard::hasYesNoAnswer() const
{
    return m_yes->isChecked() || m_no->isChecked();
}

// An "&" in a caption sets its access key. The captions stay for later yes/no steps, since
// setInputType does not bring back the standard ones.
void TfrmWizard::setYesNoCaptions(const QString& yes, const QString& no)
{
    m_yes->setText(yes);
    m_no->setText(no);
}

void TfrmWizard::clearChooser()
{
    m_chooser->clear();
}

void TfrmWizard::addChooserItem(const QString& text, int identifier)
{
    m_chooser->addItem(text, identifier);
}

int TfrmWizard::getChooserValue() const
{
    // The selection is asked first, because a row can still be current after its selection was
    // cleared. Since -1 means nothing chosen, no item should use it as its identifier.
    return m_chooser->selectedItems().isEmpty() ? -1 : m_chooser->getCurrentItemData();
}

void TfrmWizard::setChooserValue(int identifier)
{
    // The former choice is cleared before the new one is looked up, so it does not outlast this
    // call.
    m_chooser->clearSelection();
    m_chooser->setCurrentItemData(identifier);
    enableControls();
}

void TfrmWizard::clearChooserSelection()
{
    m_chooser->clearSelection();
    m_chooser->setCurrentRow(-1);
    enableControls();
}

// What the user typed beside the "+" button. The text stays there until setNewItemText or
// clearAnswers changes it.
QString TfrmWizard::getNewItemText() const
{
    return m_newItem->text();
}

void TfrmWizard::setNewItemText(const QString& value)
{
    m_newItem->setText(value);
}

void TfrmWizard::clearCheckList()
{
    m_checkList->clear();
}

void TfrmWizard::addCheckListItem(const QString& text, int identifier)
{
    // The check list takes the identifier first and the text second, the reverse of the chooser.
    m_checkList->addItem(identifier, text);
}

// The identifiers come in the order of the list, not in the order they were ticked.
QList<int> TfrmWizard::getCheckedItems() const
{
    QList<int> checked;
    for (int i = 0; i < m_checkList->count(); ++i)
        if (m_checkList->getChecked(i))
            checked.append(m_checkList->getIdentifier(i));
    return checked;
}

// Sets every item, not just the ones named: with items 1, 2 and 3 in the list and {2, 9} given, 2
// is ticked, 1 and 3 are cleared, and 9 is ignored. The items must therefore be added first.
void TfrmWizard::setCheckedItems(const QList<int>& identifiers)
{
    for (int i = 0; i < m_checkList->count(); ++i)
        m_checkList->setChecked(i, identifiers.contains(m_checkList->getIdentifier(i)));
    enableControls();
}

// Only the family changes; the size and style of the sample stay as they are.
void TfrmWizard::showSample(const QString& typeface)
{
    QFont font = m_sample->font();
    font.setFamily(typeface);
    m_sample->setFont(font);
    m_sample->setText(typeface + QStringLiteral(" ABC def 123"));
}

QString TfrmWizard::getTypefaceValue() const
{
    const QList<QListWidgetItem*> selected = m_typefaces->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void TfrmWizard::setTypefaceValue(const QString& value)
{
    // A value may be set before a typeface step was ever shown, so the list is filled here as
    // well. Without it nothing would be found and the setting would look empty.
    if (m_typefaces->count() == 0)
        for (const QString& family : QFontDatabase::families())
            m_typefaces->addItem(family, 0);
    // This match ignores upper and lower case, so a kept "arial" finds "Arial", and
    // getTypefaceValue then returns the spelling of the list.
    const QList<QListWidgetItem*> found = m_typefaces->findItems(value, Qt::MatchFixedString);
    m_typefaces->clearSelection();
    // An unknown or empty typeface leaves nothing selected, and the sample falls back to the
    // window's own font.
    if (found.isEmpty() || value.isEmpty()) {
        m_typefaces->setCurrentRow(-1);
        QFont font = m_sample->font();
        font.setFamily(this->font().family());
        m_sample->setFont(font);
        m_sample->setText(QStringLiteral("Sample"));
    } else {
        m_typefaces->setCurrentItem(found.first());
        found.first()->setSelected(true);
        showSample(found.first()->text());
    }
    enableControls();
}

int TfrmWizard::getSalutationCount() const
{
    return m_salutation->count();
}

void TfrmWizard::addSalutationItem(const QString& text, int identifier)
{
    m_salutation->addItem(text, QString(), identifier);
    // A combo box makes the first item added to it current by itself, which would look like an
    // answer. Because of this reset, fill the list before calling setSalutation: an item added
    // later drops the choice.
    m_salutation->setCurrentIndex(-1);
}

int TfrmWizard::getSalutation() const
{
    return m_salutation->currentIndex() < 0 ? -1 : m_salutation->getCurrentItemData();
}

void TfrmWizard::setSalutation(int identifier)
{
    // An identifier that is not in the list is found at -1, which leaves the box without a choice,
    // just as -1 itself does.
    m_salutation->setCurrentIndex(identifier == -1 ? -1 : m_salutation->findData(identifier));
}

QString TfrmWizard::getFirstName() const
{
    // The parts of the name come back as typed, without the tidying that getTextValue does.
    return m_first->text();
}

void TfrmWizard::setFirstName(const QString& value)
{
    m_first->setText(value);
    enableControls();
}

QString TfrmWizard::getMI() const
{
    return m_mi->text();
}

void TfrmWizard::setMI(const QString& value)
{
    m_mi->setText(value);
    enableControls();
}

QString TfrmWizard::getLastName() const
{
    return m_last->text();
}

void TfrmWizard::setLastName(const QString& value)
{
    m_last->setText(value);
    enableControls();
}

TLiteEdit* TfrmWizard::addressEdit(int index) const
{
    // A position outside 0 to 4 gives null and does not stop the program, so the caller has to
    // check the pointer.
    return m_address.value(index);
}

QString TfrmWizard::getAddress1() const
{
    return m_address.at(0)->text();
}

QString TfrmWizard::getAddress2() const
{
    return m_address.at(1)->text();
}

QString TfrmWizard::getCity() const
{
    return m_address.at(2)->text();
}

QString TfrmWizard::getState() const
{
    return m_address.at(3)->text();
}

QString TfrmWizard::getPostalCode() const
{
    return m_address.at(4)->text();
}

// The state kept under the DefaultState setting, or empty when there is no main window to ask.
QString TfrmWizard::defaultState() const
{
    TfrmMain* main = TfrmMain::instance();
    return main ? main->getPermanentValue(QStringLiteral("DefaultState")) : QString();
}

void TfrmWizard::setAddress(const QString& address1, const QString& address2, const QString& city, const QString& state,
                            const QString& postalCode)
{
    m_address.at(0)->setText(address1);
    m_address.at(1)->setText(address2);
    m_address.at(2)->setText(city);
    // An empty state is filled with the default, so with "CA" as the default an address without a
    // state shows CA and counts as having one for Next. To show all five lines blank, use
    // clearAnswers.
    m_address.at(3)->setText(state.isEmpty() ? defaultState() : state);
    m_address.at(4)->setText(postalCode);
    enableControls();
}

// Bit 1 shows the clear button and bit 2 the row for adding an item, so 3 shows both. Each call
// settles both parts, and a bit left out hides its part.
void TfrmWizard::setChooserOptions(int flags)
{
    m_clearItem->setVisible((flags & 1) != 0);
    const bool newItem = (flags & 2) != 0;
    m_newItemLabel->setVisible(newItem);
    m_newItem->setVisible(newItem);
    m_addItem->setVisible(newItem);
}

// Bit 1 turns on the salutation and bit 2 the middle initial with its caption. A bit left out
// changes nothing, so what was turned on once stays on for the life of the window.
void TfrmWizard::setNameOptions(int flags)
{
    if (flags & 1)
        m_salutation->setEnabled(true);
    if (flags & 2) {
        m_mi->setEnabled(true);
        m_miLabel->setEnabled(true);
    }
}

// Here the bit takes something away: 1 greys the second street line and 0 allows it. Call it after
// setInputType, which enables the line again for an address step.
void TfrmWizard::setAddressOptions(int flags)
{
    const bool enabled = (flags & 1) == 0;
    m_address.at(1)->setEnabled(enabled);
    m_address2Label->setEnabled(enabled);
}

void TfrmWizard::clearSummary()
{
    m_summary->clear();
}

// Write the line as a caption, a tab and a value to have it drawn in two columns. Without a tab
// the text runs over the full width. The -1 marks a line that stands for no item.
void TfrmWizard::addSummaryLine(const QString& text)
{
    m_summary->addItem(text, -1);
}
