/*
 * Lets the user choose a colour in a modal dialog and keeps it as three components of 0 to 255.
 * List entries and swatches hand a whole colour to pickColor; sliders and edits go through
 * pickComponent, which swaps one component and then calls pickColor as well. From there
 * setTheColor writes the three components back to the sliders and edits and repaints the sample.
 * The shared flag m_reacting breaks the loop this would cause: it is off while the controls are
 * being written, so their change signals are ignored. A caller sets the starting colour, calls
 * execute and reads getTheColor when that returns true.
 */
#include "ui/controls/ColorPicker.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

#include "foundation/HtmlHelp.h"
#include "foundation/MessageDlg.h"
#include "foundation/Toolbox.h"
#include "ui/controls/DialogToolbar.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/ModalRunner.h"

// The 32 x 32 swatches, 8 x 8 pixels each; a mouse release on one reports its row and
// column.
class TSwatchField : public QWidget {
public:
    using ColorOf = std::function<TColor(int, int)>;
    using Picked = std::function<void(int, int)>;

    // Painting asks colorOf for a colour and a click reports to picked, both with row first and
    // column second. The field stores no colours of its own, so a change of mode or axis position
    // needs no more than a repaint.
    TSwatchField(QWidget* parent, ColorOf colorOf, Picked picked)
        : QWidget(parent), m_colorOf(std::move(colorOf)), m_picked(std::move(picked))
    {
        setObjectName(QStringLiteral("swatches"));
        // 32 swatches of 8 pixels make 256. The paint loop and the division in mouseReleaseEvent
        // rely on the same two numbers, so the three places must change together.
        setFixedSize(256, 256);
        setCursor(Qt::CrossCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // i is the row and sets y, j is the column and sets x: swatch (4, 12) starts at x = 96, y
        // = 32.
        for (int i = 0; i < 32; ++i)
            for (int j = 0; j < 32; ++j)
                painter.fillRect(j * 8, i * 8, 8, 8, toQColor(m_colorOf(i, j)));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The widget that got the press also gets the release, even when the pointer has since
        // left it. The rectangle test therefore keeps row and column within 0 to 31; without it a
        // release at y = -3 would count as row 0, because integer division rounds towards zero. A
        // release at x = 100, y = 37 gives row 4, column 12.
        const QPoint p = event->position().toPoint();
        if (event->button() == Qt::LeftButton && rect().contains(p))
            m_picked(p.y() / 8, p.x() / 8);
    }

private:
    ColorOf m_colorOf;
    Picked m_picked;
};

namespace {

// Height in pixels of a list row, used for both the size hint and the swatch inside the row, so
// that the two stay in step.
constexpr int kRowHeight = 16;

// An entry's name is drawn in its own colour, unless that colour would vanish into the
// list's background (white, pale pastels): then in the window's text colour.
QColor readableOn(const QColor& color, const QColor& background)
{
    // Brightness from 0 to 255, with green weighing most and blue least. On a white background
    // (255) yellow comes to about 226, a difference of 29, and is replaced by the text colour;
    // lime comes to about 150, a difference of 105, and keeps its own colour.
    const auto luminance = [](const QColor& c) { return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue(); };
    return std::abs(luminance(color) - luminance(background)) < 40.0 ? toQColor(clWindowText) : color;
}

// A list entry: a swatch of the entry's colour with a black outline, then its name in
// that colour (in the highlight colours while selected).
class ColorItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        // The item's data is the colour number itself, the same value listClick hands to
        // pickColor, so the row shows what a click on it will pick.
        const QColor color = toQColor(index.data(TLiteListBox::ItemDataRole).toInt());
        // The view draws its rows with one shared painter; without save and restore the pen, brush
        // and font set here would carry over into the next row.
        painter->save();
        painter->fillRect(r, toQColor(selected ? clHighlight : clWindow));
        painter->setPen(Qt::black);
        painter->setBrush(color);
        // A QRect made from two points includes both, so this one is 38 by 12 pixels, and the
        // one-pixel pen adds a pixel to the right and below. The outline thus ends at left + 40,
        // just short of the name, which starts at left + 42.
        painter->drawRect(QRect(QPoint(r.left() + 2, r.top() + 2), QPoint(r.left() + 39, r.top() + kRowHeight - 3)));
        painter->setPen(selected ? toQColor(clHighlightText) : readableOn(color, toQColor(clWindow)));
        painter->setFont(option.font);
        painter->drawText(QRect(r.left() + 42, r.top(), r.width() - 42, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The 42 is the space the swatch takes before the name and must match the text offset in
        // paint, or long names would be cut off.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width() + 42, kRowHeight);
    }
};

TLiteListBox* makeColorList(QWidget* parent, const QString& name)
{
    auto* list = new TLiteListBox(parent);
    list->setObjectName(name);
    // The view may measure one row and use the result for the others, which holds because the
    // delegate gives the same height to every row.
    list->setUniformItemSizes(true);
    // setItemDelegate does not take ownership, so the delegate gets the list as its parent and is
    // deleted with it.
    list->setItemDelegate(new ColorItemDelegate(list));
    return list;
}

// Brings a number into the range of one byte: 300 becomes 255 and -5 becomes 0. Without this, 256
// in red would add 1 to green when getTheColor sums the components.
int clampComponent(int value)
{
    return std::clamp(value, 0, 255);
}

// Keeps the dialog deaf to its controls for the life of one change, also when it fails.
class Deaf {
public:
    // Takes the flag by reference, so the flag must outlive this object. The destructor sets it to
    // true whatever it was before, which means that a setTheColor call made ahead of execute
    // already leaves the dialog reacting.
    explicit Deaf(bool& reacting) : m_reacting(reacting) { m_reacting = false; }
    ~Deaf() { m_reacting = true; }
    Deaf(const Deaf&) = delete;
    Deaf& operator=(const Deaf&) = delete;

private:
    bool& m_reacting;
};

}  // namespace

// The numbers hold red in the lowest byte, then green, then blue, the reverse of the usual web
// notation: Orange, 0x0080FF, is red 255, green 128, blue 0. Some values occur under two names,
// such as Silver and Light Gray, so a colour does not lead back to a single name.
const QList<TfrmColorPicker::TNamedColor>& TfrmColorPicker::commonColors()
{
    static const QList<TNamedColor> colors = {
        {"Black", 0x000000},         {"Maroon", 0x000080},        {"Olive", 0x008080},
        {"Navy", 0x800000},          {"Purple", 0x800080},        {"Teal", 0x808000},
        {"Gray", 0x808080},          {"Silver", 0xC0C0C0},        {"Red", 0x0000FF},
        {"Lime", 0x00FF00},          {"Yellow", 0x00FFFF},        {"Blue", 0xFF0000},
        {"Fuchsia", 0xFF00FF},       {"Aqua", 0xFFFF00},          {"Light Gray", 0xC0C0C0},
        {"Dark Gray", 0x808080},     {"White", 0xFFFFFF},         {"Pastel Pink", 0xEEEEFF},
        {"Pastel Purple", 0xFFEEFF}, {"Pastel Yellow", 0xA7FFFF}, {"Pastel Magenta", 0xFFC0FF},
        {"Pastel Cyan", 0xFFFFA7},   {"Pastel Blue", 0xFFB0B0},   {"Pastel Green", 0xB0FFB0},
        {"Pastel Red", 0xC0C0FF},    {"Orange", 0x0080FF},        {"Sienna", 0x004080},
        {"Lilac", 0xFF0080},         {"Violet", 0xFF0080}};
    return colors;
}

// The entries hold system colour indexes and not colours; fillSystemColors turns them into colours
// when it fills the list, so the table itself does not depend on the user's colour scheme.
const QList<TfrmColorPicker::TSystemColorEntry>& TfrmColorPicker::systemColors()
{
    static const QList<TSystemColorEntry> colors = {{"Scroll Bar", COLOR_SCROLLBAR},
                                                    {"Background", COLOR_BACKGROUND},
                                                    {"Active Caption", COLOR_ACTIVECAPTION},
                                                    {"Inactive Caption", COLOR_INACTIVECAPTION},
                                                    {"Menu", COLOR_MENU},
                                                    {"Window", COLOR_WINDOW},
                                                    {"Window Frame", COLOR_WINDOWFRAME},
                                                    {"Menu Text", COLOR_MENUTEXT},
                                                    {"Window Text", COLOR_WINDOWTEXT},
                                                    {"Caption Text", COLOR_CAPTIONTEXT},
                                                    {"Active Border", COLOR_ACTIVEBORDER},
                                                    {"Inactive Border", COLOR_INACTIVEBORDER},
                                                    {"Application Workspace", COLOR_APPWORKSPACE},
                                                    {"Highlight", COLOR_HIGHLIGHT},
                                                    {"Highlight Text", COLOR_HIGHLIGHTTEXT},
                                                    {"Button Face", COLOR_BTNFACE},
                                                    {"Button Shadow", COLOR_BTNSHADOW},
                                                    {"Gray/Disabled Text", COLOR_GRAYTEXT},
                                                    {"Button Text", COLOR_BTNTEXT},
                                                    {"Inactive Caption Text", COLOR_INACTIVECAPTIONTEXT},
                                                    {"Button Highlight", COLOR_BTNHIGHLIGHT},
                                                    {"3D Shadow", COLOR_3DDKSHADOW},
                                                    {"3D Light", COLOR_3DLIGHT},
                                                    {"Info (Hint) Text", COLOR_INFOTEXT},
                                                    {"Info (Hint) Background", COLOR_INFOBK},
                                                    {"Menu", COLOR_MENU}};
    return colors;
}

TfrmColorPicker::TfrmColorPicker(QWidget* owner) : TViewDialog(owner, QStringLiteral("frmColorPicker"))
{
    setWindowTitle(QStringLiteral("Color Picker"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 6);
    column->setSpacing(6);

    const TDialogToolbar toolbar = addDialogToolbar(this, column);
    m_cmdOK = toolbar.ok;
    m_cmdCancel = toolbar.cancel;
    m_cmdHelp = toolbar.help;
    connect(m_cmdHelp, &TLiteSpeedButton::OnClick, this, &TfrmColorPicker::helpClick);

    // The three pages.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // The pages are created without a parent; addTab further down makes the tab widget their
    // owner.
    auto* systemPage = new QWidget;
    systemPage->setObjectName(QStringLiteral("TabSheet1"));
    auto* commonPage = new QWidget;
    commonPage->setObjectName(QStringLiteral("TabSheet2"));
    m_customPage = new QWidget;
    m_customPage->setObjectName(QStringLiteral("TabSheet3"));
    m_listSystemColors = makeColorList(systemPage, QStringLiteral("listSystemColors"));
    m_listCommonColors = makeColorList(commonPage, QStringLiteral("listCommonColors"));
    for (auto [page, list] : {std::pair<QWidget*, TLiteListBox*>{systemPage, m_listSystemColors},
                              std::pair<QWidget*, TLiteListBox*>{commonPage, m_listCommonColors}}) {
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(list);
        // The lambdas below need a plain pointer, copied by value: list is a structured binding
        // that ends with this pass of the loop, and C++ allows capturing one only since C++20.
        TLiteListBox* target = list;
        // A click or an arrow key on an entry picks its colour; a click beside the
        // entries picks nothing.
        connect(list, &QListWidget::itemClicked, this,
                [this, target](QListWidgetItem* item) { listClick(target, target->row(item)); });
        // A click on a new row raises both signals and sets the same colour twice, with the same
        // result. itemClicked is still needed: after the sliders have moved, a click on the row
        // that is already current changes no row, yet has to bring its colour back.
        connect(list, &QListWidget::currentRowChanged, this, [this, target](int row) { listClick(target, row); });
    }

    // The custom page: axis bar on top, axis slider on the left, swatches in the rest.
    auto* customColumn = new QVBoxLayout(m_customPage);
    customColumn->setContentsMargins(2, 2, 2, 2);
    customColumn->setSpacing(2);
    m_panelAxis = new QWidget(m_customPage);
    m_panelAxis->setObjectName(QStringLiteral("panelAxis"));
    auto* axisRow = new QHBoxLayout(m_panelAxis);
    axisRow->setContentsMargins(2, 0, 2, 0);
    axisRow->setSpacing(2);
    axisRow->addWidget(new QLabel(QStringLiteral("Axis:"), m_panelAxis));
    m_axisGroup = new QButtonGroup(this);
    m_axisGroup->setExclusive(true);
    // The order must follow TAxisMode, because the position in this table becomes the mode number.
    // Each caption names the two components that vary over the swatches; the slider sets the
    // third.
    const struct {
        const char* name;
        const char* caption;
        const char* hint;
    } axes[4] = {{"cmdAxisRGB", "RGB", "RGB Simplex"},
                 {"cmdAxisRB", "R-B", "Red to Blue"},
                 {"cmdAxisRG", "R-G", "Red to Green"},
                 {"cmdAxisGB", "G-B", "Green to Blue"}};
    for (int mode = 0; mode < 4; ++mode) {
        auto* b = new TLiteSpeedButton(m_panelAxis);
        b->setObjectName(QString::fromLatin1(axes[mode].name));
        b->setText(QString::fromLatin1(axes[mode].caption));
        b->setToolTip(QString::fromLatin1(axes[mode].hint));
        b->setCheckable(true);
        b->setMinimumWidth(36);
        // The mode doubles as the button's id in the group, which setAxisMode reads back with
        // checkedId.
        m_axisGroup->addButton(b, mode);
        axisRow->addWidget(b);
        m_axisButtons[mode] = b;
        connect(b, &TLiteSpeedButton::OnClick, this, &TfrmColorPicker::setAxisMode);
    }
    m_axisButtons[amRGBSimplex]->setChecked(true);
    axisRow->addStretch(1);
    customColumn->addWidget(m_panelAxis);

    auto* customRow = new QHBoxLayout;
    customRow->setSpacing(2);
    m_panelSlider = new QWidget(m_customPage);
    m_panelSlider->setObjectName(QStringLiteral("panelSlider"));
    auto* sliderColumn = new QVBoxLayout(m_panelSlider);
    sliderColumn->setContentsMargins(2, 2, 2, 2);
    m_shapeAxis = new QFrame(m_panelSlider);
    m_shapeAxis->setObjectName(QStringLiteral("shapeAxis"));
    m_shapeAxis->setFixedSize(24, 12);
    m_shapeAxis->setFrameShape(QFrame::Box);
    m_trackAxis = new QSlider(Qt::Vertical, m_panelSlider);
    m_trackAxis->setObjectName(QStringLiteral("trackAxis"));
    m_trackAxis->setRange(0, 255);
    // Puts 0 at the top of the vertical slider, so that its value grows downwards, in the
    // direction in which the swatch rows grow.
    m_trackAxis->setInvertedAppearance(true);
    m_labelAxis = new QLabel(QStringLiteral("000"), m_panelSlider);
    m_labelAxis->setObjectName(QStringLiteral("labelAxis"));
    sliderColumn->addWidget(m_shapeAxis, 0, Qt::AlignHCenter);
    sliderColumn->addWidget(m_trackAxis, 1, Qt::AlignHCenter);
    sliderColumn->addWidget(m_labelAxis, 0, Qt::AlignHCenter);
    connect(m_trackAxis, &QSlider::valueChanged, this, &TfrmColorPicker::trackAxisChange);
    customRow->addWidget(m_panelSlider);
    // Both callbacks use swatchColor with the current mode and slider position, so a click picks
    // the colour that the field computes for that swatch when painting.
    m_swatches = new TSwatchField(
        m_customPage, [this](int row, int col) { return swatchColor(row, col); },
        [this](int row, int col) { pickColor(swatchColor(row, col)); });
    customRow->addStretch(1);
    customRow->addWidget(m_swatches, 0, Qt::AlignVCenter);
    customRow->addStretch(1);
    customColumn->addLayout(customRow, 1);

    m_pages->addTab(systemPage, QStringLiteral("System"));
    m_pages->addTab(commonPage, QStringLiteral("Common"));
    m_pages->addTab(m_customPage, QStringLiteral("Custom"));
    // The Common page comes up first; the index follows the order of the addTab calls above.
    m_pages->setCurrentIndex(1);
    auto* pagesRow = new QHBoxLayout;
    pagesRow->setContentsMargins(6, 0, 6, 0);
    pagesRow->addWidget(m_pages);
    column->addLayout(pagesRow, 1);

    // Sample and the three component rows.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(8, 0, 8, 0);
    grid->setHorizontalSpacing(6);
    grid->addWidget(new QLabel(QStringLiteral("Sample:"), this), 0, 0);
    m_shapeSample = new QFrame(this);
    m_shapeSample->setObjectName(QStringLiteral("shapeSample"));
    m_shapeSample->setFixedSize(230, 32);
    m_shapeSample->setFrameShape(QFrame::Box);
    grid->addWidget(m_shapeSample, 0, 1, 1, 2, Qt::AlignLeft);
    // The order must follow TComponent, because c is used below as the component number for the
    // sliders, the edits and their signal handlers.
    const struct {
        const char* caption;
        const char* bar;
        const char* edit;
        TColor color;
    } rows[3] = {{"Red:", "barRed", "txtRed", clRed},
                 {"Green:", "barGreen", "txtGreen", clGreen},
                 {"Blue:", "barBlue", "txtBlue", clBlue}};
    for (int c = 0; c < 3; ++c) {
        auto* caption = new QLabel(QString::fromLatin1(rows[c].caption), this);
        QPalette p = caption->palette();
        p.setColor(QPalette::WindowText, toQColor(rows[c].color));
        caption->setPalette(p);
        auto* bar = new QSlider(Qt::Horizontal, this);
        bar->setObjectName(QString::fromLatin1(rows[c].bar));
        bar->setRange(0, 255);
        bar->setTickPosition(QSlider::TicksBelow);
        bar->setTickInterval(16);
        auto* edit = new TLiteEdit(this);
        edit->setObjectName(QString::fromLatin1(rows[c].edit));
        edit->setFrame(false);
        // Set before textChanged is connected, so this starting text does not reach editChange.
        // The first setTheColor replaces it by the plain number, for example "0".
        edit->setText(QStringLiteral("000"));
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 8);
        edit->setMaxLength(6);
        grid->addWidget(caption, c + 1, 0);
        grid->addWidget(bar, c + 1, 1);
        grid->addWidget(edit, c + 1, 2);
        m_bars[c] = bar;
        m_edits[c] = edit;
        // c is captured by value, so each handler keeps the number of its own component after the
        // loop has ended.
        connect(bar, &QSlider::valueChanged, this, [this, c](int value) { pickComponent(c, value); });
        connect(edit, &QLineEdit::textChanged, this, [this, c] { editChange(c); });
    }
    column->addLayout(grid);

    fillShape(m_shapeSample, clBlack);
    // Gives the axis slider, its label and its colour shape their first state. It has to come
    // after the custom page is built, since it uses the button group, the slider and the swatch
    // field.
    setAxisMode();
    m_cmdHelp->setEnabled(helpAvailable());
    // Comes last so that the size hint covers the finished layout. 340 is the least width; the 0
    // leaves the height to the layout.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

QWidget* TfrmColorPicker::swatchField() const
{
    return m_swatches;
}

// The colour is not reset here, so the dialog opens with whatever setTheColor stored last. Choices
// take effect at once and are not undone when the dialog is cancelled; a caller must use
// getTheColor only after a true result.
bool TfrmColorPicker::execute()
{
    m_axisMode = amRGBSimplex;
    m_axisButtons[amRGBSimplex]->setChecked(true);
    fillSystemColors();
    fillCommonColors();
    buildSwatches();
    // From here on the controls change the colour. The flag is not switched off again when the
    // dialog closes.
    m_reacting = true;
    m_cmdHelp->setEnabled(helpAvailable());
    return IModalRunner::current().run(*this) == mrOk;
}

// Packs the components with red lowest: red 255, green 128 and blue 0 give 255 + 128 * 256 =
// 33023, which is 0x0080FF. As no component exceeds 255, the sums cannot run into each other.
TColor TfrmColorPicker::getTheColor() const
{
    return getRed() + getGreen() * 256 + getBlue() * 65536;
}

void TfrmColorPicker::setTheColor(TColor color)
{
    // Without this, moving the red slider would raise valueChanged and start a nested change that
    // combines the new red with the old green and blue. It stays in force until the method
    // returns, so the sample is painted before the controls are heard again.
    Deaf deaf(m_reacting);
    setComponent(cRed, colorRed(color));
    setComponent(cGreen, colorGreen(color));
    setComponent(cBlue, colorBlue(color));
    // Uses the stored components and not the argument, so the sample shows exactly what
    // getTheColor returns.
    fillShape(m_shapeSample, getTheColor());
}

void TfrmColorPicker::pickColor(TColor color)
{
    if (m_reacting)
        setTheColor(color);
}

void TfrmColorPicker::setComponent(int component, int value)
{
    if (component < cRed || component > cBlue)
        return;
    const int clamped = clampComponent(value);
    // Stored before the slider moves: if the dialog is reacting when this is called, the slider's
    // signal leads into pickComponent, which must find the new value here.
    m_components[component] = clamped;
    m_bars[component]->setValue(clamped);
    const QString text = QString::number(clamped);
    // Rewriting an equal text would move the cursor while the user types. Typing 12 leaves the
    // edit alone, whereas 012 differs from "12" and is replaced.
    if (m_edits[component]->text() != text)
        m_edits[component]->setText(text);
}

void TfrmColorPicker::pickComponent(int component, int value)
{
    if (!m_reacting || component < cRed || component > cBlue)
        return;
    // Starts from the stored components, so the two that were not touched keep their values. With
    // 10, 20, 30 stored, a green of 300 yields 10, 255, 30.
    int parts[3] = {getRed(), getGreen(), getBlue()};
    parts[component] = clampComponent(value);
    // setTheColor writes every component back, so an edit holding 300 shows 255.
    pickColor(rgbColor(parts[cRed], parts[cGreen], parts[cBlue]));
}

void TfrmColorPicker::editChange(int component)
{
    if (m_reacting)
        pickComponent(component, TToolbox::toInteger(m_edits[component]->text()));
}

void TfrmColorPicker::listClick(TLiteListBox* list, int row)
{
    // currentRowChanged reports -1 when no row is current; such a row leaves the colour as it is.
    if (row < 0 || row >= list->count())
        return;
    pickColor(list->getItemData(row));
}

void TfrmColorPicker::fillSystemColors()
{
    // Clearing first lets execute run repeatedly without doubling the entries. The system colours
    // are resolved anew on each call, so the list follows a change of the user's colour scheme
    // between two openings.
    m_listSystemColors->clear();
    for (const TSystemColorEntry& entry : systemColors())
        m_listSystemColors->addItem(QString::fromLatin1(entry.name), resolveColor(clSystemColor | entry.index));
}

void TfrmColorPicker::fillCommonColors()
{
    m_listCommonColors->clear();
    for (const TNamedColor& entry : commonColors())
        m_listCommonColors->addItem(QString::fromLatin1(entry.name), entry.color);
}

void TfrmColorPicker::buildSwatches()
{
    paintSwatches();
}

void TfrmColorPicker::paintSwatches()
{
    // Only schedules a repaint, so several calls in a row, as while dragging the axis slider, can
    // end in a single painting.
    m_swatches->update();
}

TColor TfrmColorPicker::swatchColorFor(int mode, int axisPosition, int row, int column)
{
    switch (mode) {
    // The field splits into 4 by 4 blocks of 8 by 8 swatches. Green is constant within a block and
    // rises by 16 per block across and by 64 per block down; inside a block red rises downwards
    // and blue to the right, by 32 each. Row 10, column 19 gives red 2 * 32 = 64, green 64 + 32 =
    // 96, blue 3 * 32 = 96. The axis position plays no part.
    case amRGBSimplex: return rgbColor((row % 8) * 32, (row / 8) * 64 + (column / 8) * 16, (column % 8) * 32);
    // In the three axis modes two components run over the field in steps of 8, from 0 to 248 at
    // row or column 31, while the slider supplies the remaining one from its full range of 0 to
    // 255.
    case amRedToBlue: return rgbColor(row * 8, axisPosition, column * 8);
    case amRedToGreen: return rgbColor(row * 8, column * 8, axisPosition);
    case amGreenToBlue: return rgbColor(axisPosition, row * 8, column * 8);
    default: return clBlack;
    }
}

TColor TfrmColorPicker::swatchColor(int row, int column) const
{
    return swatchColorFor(m_axisMode, m_trackAxis->value(), row, column);
}

void TfrmColorPicker::setAxisMode()
{
    // Reads the group and not the sender, so the constructor can call this as well as a button.
    // checkedId is -1 when no button is down; the mode and colours then stay as they were.
    const int down = m_axisGroup->checkedId();
    m_trackAxis->setEnabled(down != amRGBSimplex);
    if (down >= amRGBSimplex && down <= amGreenToBlue) {
        // Indexed by mode, each colour stands for the component the slider sets: green for R-B,
        // blue for R-G, red for G-B. Gray marks the simplex mode, in which the slider sets
        // nothing.
        static const TColor axisColors[4] = {clGray, clLime, clBlue, clRed};
        m_axisMode = down;
        QPalette p = m_labelAxis->palette();
        p.setColor(QPalette::WindowText, toQColor(axisColors[down]));
        m_labelAxis->setPalette(p);
        fillShape(m_shapeAxis, axisColors[down]);
    }
    paintSwatches();
}

void TfrmColorPicker::trackAxisChange()
{
    // Pads to three digits, so 7 reads "007" and the label keeps its length while the slider
    // moves.
    m_labelAxis->setText(QString::number(m_trackAxis->value()).rightJustified(3, QLatin1Char('0')));
    paintSwatches();
}

void TfrmColorPicker::helpClick()
{
    if (helpAvailable())
        HtmlHelp(this, QString(), HH_DISPLAY_TOPIC, 0);
}

void TfrmColorPicker::fillShape(QFrame* shape, TColor color)
{
    // A child widget does not paint its own background unless this is set, and the colour would
    // stay hidden. The Window role then fills the frame, while WindowText draws its black box
    // line.
    shape->setAutoFillBackground(true);
    QPalette p = shape->palette();
    p.setColor(QPalette::Window, toQColor(color));
    p.setColor(QPalette::WindowText, Qt::black);
    shape->setPalette(p);
}
