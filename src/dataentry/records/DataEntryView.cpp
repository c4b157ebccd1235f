/*
 * Builds the window on which one table's records are listed and edited, and keeps its size fitted
 * to its contents. The left half holds the list with its find edit, filters and detail list, the
 * right half the tool bar and the pages of fields. User actions do no work here: they are posted
 * as commands to the listener, which answers through the setters. Fields are added one by one,
 * then initDisplay measures captions and code lists, lays the pages out and sizes the window. Code
 * list widths are estimated first and remembered, as measuring long lists is slow.
 */
#include "dataentry/records/DataEntryView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "data/LookupSchema.h"
#include "dataentry/records/AskIDNumber.h"
#include "foundation/Toolbox.h"
#include "platform/Color.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/LiteStatusBar.h"
#include "ui/controls/Rolodex.h"
#include "ui/framework/ProgramIcons.h"
#include "ui/framework/Screen.h"

namespace {

// A text's width estimated from its characters: each character's advance plus the
// kerning of each pair of neighbours, both measured once per typeface. Shaping adds
// nothing else to a Latin-1 text but ligatures of three or more letters and rounding, so
// the estimate stays within a pixel or two of the measured width. The widths are kept in
// 64ths of a pixel, the unit the font engine measures in, so that the sums are exact
// and stay in integer registers: a long code list has hundreds of thousands of
// characters to add up.
class TWidthEstimator {
public:
    // Takes the tables of this typeface from a cache shared by all estimators, or adds empty ones
    // that fill as characters are met. When 17 typefaces are held, the next new one empties the
    // cache. That frees tables other estimators may point to, so an estimator is made for one
    // measurement and not kept.
    explicit TWidthEstimator(const QFont& font) : m_metrics(font)
    {
        TTables& tables = cachedTables();
        const QString key = font.key();
        auto found = tables.find(key);
        if (found == tables.end()) {
            if (tables.size() > 16)
                tables.clear();
            found = tables.emplace(key, std::make_unique<TTable>()).first;
        }
        m_table = found->second.get();
    }

    // In 64ths of a pixel; -1 for a text with a character beyond Latin-1.
    qint64 estimate(const QString& text)
    {
        // Adds the first character's advance, then for each further one its advance and the
        // kerning with the one before. For "AVA" that is the advances of A, V and A plus the
        // kernings of AV and VA.
        qint64 width = 0;
        const QChar* c = text.constData();
        const QChar* const end = c + text.size();
        if (c == end)
            return 0;
        int previous = c->unicode();
        // The tables have 256 entries per character, so a code above 0xff must be refused before
        // it is used as an index.
        if (previous > 0xff)
            return -1;
        width += advance(previous);
        for (++c; c != end; ++c) {
            const int code = c->unicode();
            if (code > 0xff)
                return -1;
            width += advance(code) + kerning(previous, code);
            previous = code;
        }
        return width;
    }

private:
    // The widths of one typeface: 256 advances and one kerning for each ordered pair. Everything
    // starts as unknown and is measured when first asked for, so only the pairs that occur cost a
    // measurement.
    struct TTable {
        TTable()
        {
            advances.fill(unknown);
            kernings.assign(256 * 256, unknown);
        }
        std::array<qint32, 256> advances;
        std::vector<qint32> kernings;
    };
    using TTables = std::map<QString, std::unique_ptr<TTable>>;
    // Kernings may be zero or negative, so neither can mark an empty entry. The smallest 32-bit
    // number is no width a font gives.
    static constexpr qint32 unknown = std::numeric_limits<qint32>::min();

    static TTables& cachedTables()
    {
        static TTables tables;
        return tables;
    }

    // Rounds to the nearest 64th: 7.5 pixels become 480 units.
    static qint32 toUnits(qreal pixels) { return static_cast<qint32>(std::lround(pixels * 64)); }

    qint32 advance(int code)
    {
        const qint32 value = m_table->advances[static_cast<size_t>(code)];
        return value != unknown ? value : measureAdvance(code);
    }

    qint32 kerning(int first, int second)
    {
        // The pair's place is first * 256 + second, so the order of the two matters. A (65)
        // followed by V (86) lies at 16726.
        const qint32 value = m_table->kernings[static_cast<size_t>(first * 256 + second)];
        return value != unknown ? value : measureKerning(first, second);
    }

    // The first sight of a character or a pair, kept out of the adding loop.
    [[gnu::noinline]] qint32 measureAdvance(int code)
    {
        // A reference into the table, so the assignment stores the width for later calls.
        qint32& value = m_table->advances[static_cast<size_t>(code)];
        value = toUnits(m_metrics.horizontalAdvance(QString(QChar(code))));
        return value;
    }

    [[gnu::noinline]] qint32 measureKerning(int first, int second)
    {
        qint32& value = m_table->kernings[static_cast<size_t>(first * 256 + second)];
        const QChar pair[2] = {QChar(first), QChar(second)};
        // What the pair's width differs by from its two single advances. If A and V take 512 units
        // each and AV together 960, the kerning is -64. The calls to advance may measure and store
        // those widths first; the kerning table keeps its size, so the reference stays valid.
        value = toUnits(m_metrics.horizontalAdvance(QString(pair, 2))) - advance(first) - advance(second);
        return value;
    }

    QFontMetricsF m_metrics;
    // Points into the shared cache and does not own the table.
    TTable* m_table = nullptr;
};

// What a button does, and the command it posts when it is a plain command button.
struct TButtonInfo {
    // Becomes the button's object name; the hint below becomes its tool tip.
    const char* name;
    const char* hint;
    QStyle::StandardPixmap icon;  // when the icon theme has none of the names
    const char* themeIcon;  // freedesktop icon names, the first the theme has
    int command;  // -1: handled on its own
};

// The rows must stand in the order of TDataEntryButton, because infoOf uses the button's number as
// the index. A row inserted in one place but not in the other shifts name, icon and command of
// every button after it. Surplus rows do not compile, but a missing one leaves an empty entry at
// the end.
constexpr std::array<TButtonInfo, dataEntryButtonCount> buttonInfo{{
    {"cmdSave", "Save this Record", QStyle::SP_DialogSaveButton, "document-save", -1},
    {"cmdCancel", "Cancel", QStyle::SP_DialogCancelButton, "dialog-cancel process-stop", vcCancel},
    {"cmdPrint", "Print this Record", QStyle::SP_FileDialogContentsView, "document-print", vcPrint},
    {"cmdDelete", "Delete this Record", QStyle::SP_TrashIcon, "edit-delete", vcDelete},
    {"cmdAdd", "Add new Record", QStyle::SP_FileIcon, "document-new", vcAdd},
    {"cmdSuppressSaveWarnings", "Suppress \"Save?\" Warnings", QStyle::SP_MessageBoxWarning, "dialog-warning", -1},
    {"cmdFirst", "Goto First Record", QStyle::SP_MediaSkipBackward, "go-first", vcFirstRecord},
    {"cmdPrior", "Goto Prior Record", QStyle::SP_MediaSeekBackward, "go-previous", vcPriorRecord},
    {"cmdNext", "Goto Next Record", QStyle::SP_MediaSeekForward, "go-next", vcNextRecord},
    {"cmdLast", "Goto Last Record", QStyle::SP_MediaSkipForward, "go-last", vcLastRecord},
    {"cmdXML", "Copy XML to Clipboard", QStyle::SP_FileDialogDetailedView, "edit-copy", vcEmitXML},
    {"cmdGotoID", "Goto ID Number", QStyle::SP_FileDialogStart, "go-jump", -1},
    {"cmdViewAsWizard", "View as Wizard", QStyle::SP_ComputerIcon, "document-properties", vcViewAsWizard},
    {"cmdHelp", "HELP!", QStyle::SP_MessageBoxQuestion, "help-browser", vcHelp},
    {"cmdEditRelatedList", "Edit Related List", QStyle::SP_FileDialogListView, "accessories-text-editor", -1},
    {"cmdDeleteListItem", "Delete List Item", QStyle::SP_DialogDiscardButton, "list-remove", -1},
    {"cmdAddListItem", "Add List Item", QStyle::SP_FileDialogNewFolder, "list-add", -1},
    {"cmdRefreshList", "Refresh List Now", QStyle::SP_BrowserReload, "view-refresh", vcRefresh},
    {"cmdAutoRefresh", "Automagically Refresh List", QStyle::SP_BrowserStop, "media-playback-start", -1},
    {"cmdReuse", "Reuse Entered Values", QStyle::SP_FileLinkIcon, "edit-paste", -1},
    {"cmdCustomSort", "Custom List Sort", QStyle::SP_ArrowDown, "view-sort-ascending", vcCustomSort},
    {"cmdClearFilters", "Clear All Filters", QStyle::SP_LineEditClearButton, "edit-clear", vcClearFilters},
    {"cmdAddDetail", "Add Detail Record", QStyle::SP_FileIcon, "list-add", vcAddDetail},
    {"cmdEditDetail", "Edit Detail Record", QStyle::SP_FileDialogDetailedView, "document-properties", vcEditDetail},
    {"cmdDeleteDetail", "Delete Detail Record", QStyle::SP_TrashIcon, "edit-delete", vcDeleteDetail},
}};

const TButtonInfo& infoOf(TDataEntryButton which)
{
    return buttonInfo[static_cast<size_t>(which)];
}

// A button's picture, read once per style: every record window shows the same ones.
QIcon buttonIcon(QStyle* style, TDataEntryButton which)
{
    // The guarded pointer turns null when the style is destroyed. A new style that happens to get
    // the same address is therefore not taken for the old one, and the icons are read again.
    static QPointer<QStyle> iconStyle;
    static QHash<int, QIcon> icons;
    if (iconStyle != style) {
        icons.clear();
        iconStyle = style;
    }
    const QStyle::StandardPixmap picture = infoOf(which).icon;
    auto found = icons.constFind(int(which));
    if (found == icons.constEnd()) {
        // The names are tried in the order they are written, separated by spaces. The style's own
        // picture is handed along as the fallback.
        const QStringList names =
            QString::fromLatin1(infoOf(which).themeIcon).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        found = icons.insert(int(which), TProgramIcons::themed(names, style->standardIcon(picture)));
    }
    return found.value();
}

// A plain child widget lets its parent's background show through. Setting the palette colour has
// no visible effect until automatic filling is switched on as well.
void fillBackground(QWidget* widget, TColor color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, toQColor(color));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A foreign-key table's name is a plain name; anything else never reaches a statement.
bool isPlainName(const QString& name)
{
    // A table name cannot be passed to a statement as a quoted value, so its characters are
    // checked before it is joined in. The pattern asks for a letter or underscore first, so an
    // empty name fails too.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

}  // namespace

// Runs the body under the window's own error type, labelled with a code and the method's name. The
// body's result is handed through with its exact type, which lets the methods that add fields
// return the new field from inside the guard.
template <class F>
decltype(auto) TfrmDataEntryView::guardedView(int code, const char* method, F&& body)
{
    return failure::guarded<EDataEntryViewError>(code, method, std::forward<F>(body));
}

// Builds the window from the outside in, and the order matters. The two halves need the splitter,
// the popup menu refers to buttons of both halves, and the field collection is given the pages
// that buildRightPanel creates. The collection comes last, so methods that use m_fields can only
// be called once the constructor is through.
TfrmDataEntryView::TfrmDataEntryView(QWidget* parent, const QString& name) : TViewForm(parent, name)
{
    guardedView(3121, "formCreate", [&] {
        resize(clientWidth, clientHeight);
        auto* root = new QVBoxLayout(this);
        root->setContentsMargins(0, 0, 0, 0);
        root->setSpacing(0);
        m_splitter = new QSplitter(Qt::Horizontal, this);
        m_splitter->setObjectName(QStringLiteral("splitterMain"));
        m_splitter->setChildrenCollapsible(false);
        root->addWidget(m_splitter, 1);
        // Both halves join the splitter and are given their widths while they are empty:
        // the splitter measures the smallest size of every half it holds whenever one
        // joins or the widths are set, and a built half takes as long to measure as every
        // control in it (the shown window measures it once more anyway).
        m_leftPanel = new QWidget(m_splitter);
        m_rightPanel = new QWidget(m_splitter);
        m_splitter->setSizes({leftPanelWidth, clientWidth - leftPanelWidth});
        buildLeftPanel();
        buildRightPanel();
        // Extra width goes to the fields; the list keeps its own width when the window grows.
        m_splitter->setStretchFactor(0, 0);
        m_splitter->setStretchFactor(1, 1);

        m_statusBar = new TLiteStatusBar(this);
        m_statusBar->setObjectName(QStringLiteral("statusBar"));
        // The panels are created in a fixed order, and the status setters reach them by their
        // position.
        for (int width : {90, 90, 120, 60, 100})
            m_statusBar->addPanel(width);
        root->addWidget(m_statusBar);

        m_timer = new QTimer(this);
        m_timer->setObjectName(QStringLiteral("timerUserFiltersChanged"));
        // One shot only: after the delay a single vcFiltersChanged is posted, and nothing more
        // until restartFilterTimer is called again.
        m_timer->setInterval(filterDelay);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, [this] {
            m_timer->stop();
            post(vcFiltersChanged);
        });

        buildPopupMenu();
        m_fields = std::make_unique<TDisplayFieldCollection>(this, m_pages);
    });
}

TfrmDataEntryView::~TfrmDataEntryView()
{
    // A window on its way out reports nothing more (the focused editor still loses the
    // focus while it is destroyed), and the fields' controls go first, with the fields.
    TViewForm::setViewListener(TViewListener());
    // The fields have a listener of their own, so clearing the window's alone would not silence
    // them.
    m_fields->setViewListener(TViewListener());
    m_fields.reset();
}

// Makes one button, files it under its number so that button() can find it, and connects its
// click. Callers may change its size or state afterwards. A click ends in post, directly or
// through a method for buttons that need more than a command.
TLiteSpeedButton* TfrmDataEntryView::makeButton(TDataEntryButton which, QWidget* parent, const QString& name,
                                                const QString& hint, const QIcon& icon)
{
    auto* button = new TLiteSpeedButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(30, 30);
    m_buttons[static_cast<size_t>(which)] = button;
    connect(button, &TLiteSpeedButton::OnClick, this, [this, which] {
        using B = TDataEntryButton;
        switch (which) {
        // The argument tells whether the entered values are to be kept for the next record: -1
        // with the toggle down, 0 with it up. The member has to be named through this, because the
        // local variable button hides the method.
        case TDataEntryButton::Save: post(vcSave, this->button(B::ReuseValues)->isChecked() ? -1 : 0); break;
        case TDataEntryButton::GotoID: gotoIDClick(); break;
        case TDataEntryButton::SuppressSaveWarnings:
        case TDataEntryButton::AutoRefresh:
        case TDataEntryButton::ReuseValues: toggleClick(which); break;
        default:
            // Buttons whose table entry has -1 and no case above post nothing.
            if (infoOf(which).command >= 0)
                post(static_cast<TViewCommand>(infoOf(which).command));
            break;
        }
    });
    return button;
}

// Stacks the left half from top to bottom: the caption with its buttons, the find edit and
// filters, the rolodex, then the record list above the detail list. The filter layout stays empty
// here; the controller adds its rows to it later.
void TfrmDataEntryView::buildLeftPanel()
{
    m_leftPanel->setObjectName(QStringLiteral("panelLeft"));
    m_leftPanel->setMinimumWidth(leftPanelWidth);
    auto* column = new QVBoxLayout(m_leftPanel);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    QStyle* style = this->style();
    auto iconOf = [&](TDataEntryButton which) { return buttonIcon(style, which); };
    // The buttons in this half are smaller than makeButton's standard of 30 pixels, so size and
    // icon are set again. The button is returned so that the caller can make it checkable or
    // disable it in the same line.
    auto add = [&](TDataEntryButton which, QWidget* parent, QHBoxLayout* row) {
        TLiteSpeedButton* b = makeButton(which, parent, QString::fromLatin1(infoOf(which).name),
                                         QString::fromUtf8(infoOf(which).hint), iconOf(which));
        b->setFixedSize(24, 24);
        b->setIconSize(QSize(16, 16));
        row->addWidget(b);
        return b;
    };

    // The list caption and its buttons.
    auto* captionPanel = new QWidget(m_leftPanel);
    captionPanel->setObjectName(QStringLiteral("panelListCaption"));
    auto* captionRow = new QHBoxLayout(captionPanel);
    captionRow->setContentsMargins(4, 0, 0, 0);
    captionRow->setSpacing(1);
    m_listCaption = new TLiteLabel(QStringLiteral("List"), captionPanel);
    m_listCaption->setObjectName(QStringLiteral("lblListCaption"));
    QFont bold = m_listCaption->font();
    bold.setBold(true);
    m_listCaption->setFont(bold);
    m_listCaption->setTextFormat(Qt::PlainText);
    captionRow->addWidget(m_listCaption, 1);
    add(TDataEntryButton::RefreshList, captionPanel, captionRow);
    add(TDataEntryButton::AutoRefresh, captionPanel, captionRow)->setCheckable(true);
    add(TDataEntryButton::ReuseValues, captionPanel, captionRow)->setCheckable(true);
    add(TDataEntryButton::CustomSort, captionPanel, captionRow)->setCheckable(true);
    column->addWidget(captionPanel);

    // The find edit and the user filters.
    m_panelListFind = new QWidget(m_leftPanel);
    m_panelListFind->setObjectName(QStringLiteral("panelListFind"));
    auto* findColumn = new QVBoxLayout(m_panelListFind);
    findColumn->setContentsMargins(4, 2, 2, 2);
    findColumn->setSpacing(2);
    auto* findRow = new QHBoxLayout;
    auto* findLabel = new TLiteLabel(QStringLiteral("&Find:"), m_panelListFind);
    findLabel->setObjectName(QStringLiteral("lblFind"));
    m_txtFind = new TLiteEdit(m_panelListFind);
    m_txtFind->setObjectName(QStringLiteral("txtFind"));
    // The ampersand in the label's text makes F its shortcut, and the buddy is the edit that
    // receives the focus.
    findLabel->setBuddy(m_txtFind);
    findRow->addWidget(findLabel);
    findRow->addWidget(m_txtFind, 1);
    findColumn->addLayout(findRow);
    auto* filterRow = new QHBoxLayout;
    auto* filtersLabel = new TLiteLabel(QStringLiteral("Filters"), m_panelListFind);
    filtersLabel->setObjectName(QStringLiteral("lblFilters"));
    filterRow->addWidget(filtersLabel, 1);
    // Disabled until applyUserFilters finds a filter in use.
    add(TDataEntryButton::ClearFilters, m_panelListFind, filterRow)->setEnabled(false);
    findColumn->addLayout(filterRow);
    m_filterLayout = new QVBoxLayout;
    m_filterLayout->setSpacing(2);
    findColumn->addLayout(m_filterLayout);
    column->addWidget(m_panelListFind);
    // Finding moves within the rows already listed and reads nothing from the database. An emptied
    // edit leaves the list where it is. The list is created further down, which is in order here
    // because the member is read only when the user types.
    connect(m_txtFind, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            m_list->moveToText(text);
    });

    m_rolodex = new TRolodex(m_leftPanel);
    m_rolodex->setObjectName(QStringLiteral("rolodex"));
    connect(m_rolodex, &TRolodex::OnButtonClick, this,
            [this](TRolodex*, const QString& which) { m_list->moveToText(which); });
    column->addWidget(m_rolodex);

    // The record list over the detail panel.
    m_listSplitter = new QSplitter(Qt::Vertical, m_leftPanel);
    m_listSplitter->setObjectName(QStringLiteral("splitterDetails"));
    m_listSplitter->setChildrenCollapsible(false);
    m_list = new TGridListBox(m_listSplitter);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setFixedRows(1);
    m_list->setDefaultRowHeight(15);
    m_list->setAlternateRowColor(0xE0FFE0);
    m_list->setAlternateRowCount(1);
    // Rows are ordered by the first column unless another order is chosen.
    m_list->setDefaultSortColumn(0);
    m_list->setForceZeroLeft(true);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The list's key releases reach eventFilter this way, so that moving with the keyboard selects
    // a record just as a click does.
    m_list->installEventFilter(this);
    // Posted on release of the left button only. The right button opens the popup menu and must
    // not change the shown record.
    connect(m_list, &TGridListBox::OnMouseUp, this, [this](Qt::MouseButton mouse, const QPoint&) {
        if (mouse == Qt::LeftButton)
            post(vcListSelect);
    });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        preparePopupMenu();
        // For a scrolling view Qt reports the position relative to the viewport, so the viewport
        // has to translate it to the screen. Using the list itself would shift the menu by its
        // frame and headings.
        m_popup->popup(m_list->viewport()->mapToGlobal(at));
    });

    m_panelDetails = new QWidget(m_listSplitter);
    m_panelDetails->setObjectName(QStringLiteral("panelDetails"));
    fillBackground(m_panelDetails, 0xF0F0F0);
    auto* detailColumn = new QVBoxLayout(m_panelDetails);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    detailColumn->setSpacing(0);
    auto* detailCaptionPanel = new QWidget(m_panelDetails);
    detailCaptionPanel->setObjectName(QStringLiteral("panelDetailsCaption"));
    fillBackground(detailCaptionPanel, clHighlight);
    auto* detailRow = new QHBoxLayout(detailCaptionPanel);
    detailRow->setContentsMargins(4, 1, 1, 1);
    detailRow->setSpacing(1);
    m_detailCaption = new TLiteLabel(detailCaptionPanel);
    m_detailCaption->setObjectName(QStringLiteral("lblDetailsCaption"));
    m_detailCaption->setTextFormat(Qt::PlainText);
    QPalette captionPalette = m_detailCaption->palette();
    captionPalette.setColor(QPalette::WindowText, toQColor(clHighlightText));
    m_detailCaption->setPalette(captionPalette);
    m_detailCaption->setFont(bold);
    // A long table name with its count takes a second line rather than being cut.
    m_detailCaption->setWordWrap(true);
    detailRow->addWidget(m_detailCaption, 1);
    add(TDataEntryButton::AddDetail, detailCaptionPanel, detailRow);
    // Editing and deleting need a detail record to work on, so both start disabled. Adding needs
    // none.
    add(TDataEntryButton::EditDetail, detailCaptionPanel, detailRow)->setEnabled(false);
    add(TDataEntryButton::DeleteDetail, detailCaptionPanel, detailRow)->setEnabled(false);
    detailColumn->addWidget(detailCaptionPanel);
    m_listDetails = new TGridListBox(m_panelDetails);
    m_listDetails->setObjectName(QStringLiteral("listDetails"));
    m_listDetails->setFixedRows(1);
    m_listDetails->setDefaultRowHeight(15);
    m_listDetails->setAlternateRowColor(0xE0E0FF);
    m_listDetails->setAlternateRowCount(1);
    m_listDetails->setForceZeroLeft(true);
    detailColumn->addWidget(m_listDetails, 1);
    connect(m_listDetails, &TGridListBox::OnMouseUp, this, [this](Qt::MouseButton mouse, const QPoint&) {
        if (mouse == Qt::LeftButton)
            post(vcDetailClick);
    });
    // A double click also releases the mouse button, so vcDetailClick is posted for the same row
    // as well as vcEditDetail.
    connect(m_listDetails, &QAbstractItemView::doubleClicked, this, [this] { post(vcEditDetail); });
    // Stays hidden until initDetailsPanel is called for a table that has details.
    m_panelDetails->hide();
    // Three parts for the records and two for the details, the same shares that initDetailsPanel
    // sets.
    m_listSplitter->setStretchFactor(0, 3);
    m_listSplitter->setStretchFactor(1, 2);
    column->addWidget(m_listSplitter, 1);
}

void TfrmDataEntryView::buildRightPanel()
{
    m_rightPanel->setObjectName(QStringLiteral("panelRight"));
    auto* column = new QVBoxLayout(m_rightPanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_toolbar = new QWidget(m_rightPanel);
    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    auto* row = new QHBoxLayout(m_toolbar);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    QStyle* style = this->style();
    using B = TDataEntryButton;
    // The order here is the order on the tool bar and is independent of the order in buttonInfo.
    for (B which :
         {B::Save, B::Cancel, B::Print, B::Delete, B::Add, B::SuppressSaveWarnings, B::First, B::Prior, B::Next,
          B::Last, B::CopyXML, B::GotoID, B::ViewAsWizard, B::EditRelatedList, B::DeleteListItem, B::AddListItem}) {
        row->addWidget(makeButton(which, m_toolbar, QString::fromLatin1(infoOf(which).name),
                                  QString::fromUtf8(infoOf(which).hint), buttonIcon(style, which)));
    }
    // The stretch takes the free width, which keeps Help at the right edge.
    row->addStretch(1);
    row->addWidget(makeButton(B::Help, m_toolbar, QString::fromLatin1(infoOf(B::Help).name),
                              QString::fromUtf8(infoOf(B::Help).hint), buttonIcon(style, B::Help)));
    button(B::SuppressSaveWarnings)->setCheckable(true);
    button(B::SuppressSaveWarnings)->hide();
    button(B::ViewAsWizard)->setEnabled(false);
    // These buttons are created all the same, so that button() returns a real button for them and
    // they can be switched on later.
    for (B hidden : {B::EditRelatedList, B::DeleteListItem, B::AddListItem}) {
        button(hidden)->setEnabled(false);
        button(hidden)->hide();
    }
    column->addWidget(m_toolbar);

    m_pages = new QTabWidget(m_rightPanel);
    m_pages->setObjectName(QStringLiteral("pages"));
    // The tabs stand at the side, so they cost width, not height. recalcWidth therefore adds the
    // tab bar's width to the window's.
    m_pages->setTabPosition(QTabWidget::West);
    m_pages->setUsesScrollButtons(false);
    m_pages->tabBar()->setExpanding(false);
    m_pages->setAttribute(Qt::WA_Hover);
    // A page scrolls to the fields it cannot show: a window smaller than its fields (in a
    // small main window) keeps every field within reach.
    for (int i = 1; i <= TDisplayFieldCollection::pageCount; ++i) {
        auto* page = new QScrollArea;
        page->setObjectName(QStringLiteral("page%1").arg(i));
        page->setFrameShape(QFrame::NoFrame);
        // The inner area follows the page's size as long as it fits. The scroll bars appear only
        // when the fields need more room.
        page->setWidgetResizable(true);
        auto* fieldsArea = new QWidget;
        fieldsArea->setObjectName(QStringLiteral("page%1Fields").arg(i));
        page->setWidget(fieldsArea);
        // Lets eventFilter see the page's size change and lay the fields out again.
        page->installEventFilter(this);
        m_pages->addTab(page, QString::number(i));
        // Pages are numbered from 1 and tabs from 0. All pages exist from the start, but only the
        // first shows its tab.
        m_pages->setTabVisible(i - 1, i == 1);
    }
    column->addWidget(m_pages, 1);
}

// Each menu entry is tied to a tool bar or list button. It posts the command that buttonInfo holds
// for that button, so entry and button cannot drift apart, and preparePopupMenu copies the
// button's enabled state to it.
void TfrmDataEntryView::buildPopupMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("popupMenu"));
    using B = TDataEntryButton;
    auto item = [&](QMenu* menu, const QString& text, B which) {
        QAction* action = menu->addAction(text);
        m_popupItems.append({action, which});
        connect(action, &QAction::triggered, this, [this, which] {
            // This button has no command in the table, as the number has to be asked for first.
            if (which == B::GotoID)
                gotoIDClick();
            else
                post(static_cast<TViewCommand>(infoOf(which).command));
        });
    };
    QMenu* sort = m_popup->addMenu(QStringLiteral("&Sort"));
    item(sort, QStringLiteral("&Custom..."), B::CustomSort);
    m_popup->addSeparator();
    item(m_popup, QStringLiteral("&First Record"), B::First);
    item(m_popup, QStringLiteral("&Prior Record"), B::Prior);
    item(m_popup, QStringLiteral("&Goto Record"), B::GotoID);
    item(m_popup, QStringLiteral("&Next Record"), B::Next);
    item(m_popup, QStringLiteral("&Last Record"), B::Last);
    m_popup->addSeparator();
    item(m_popup, QStringLiteral("&Print"), B::Print);
    item(m_popup, QStringLiteral("&XML to Clipboard"), B::CopyXML);
    connect(m_popup, &QMenu::aboutToShow, this, &TfrmDataEntryView::preparePopupMenu);
}

// The menu has no state of its own. Whatever setButtonEnabled did to a button holds for its entry
// the next time the menu opens.
void TfrmDataEntryView::preparePopupMenu()
{
    for (const auto& [action, which] : m_popupItems)
        action->setEnabled(button(which)->isEnabled());
}

// ---------------------------------------------------------------------------------------
// Commands

void TfrmDataEntryView::post(TViewCommand command, int argument)
{
    // Without a listener nobody could act on the command, so it is dropped. That is the case
    // before a controller has attached itself and again while the window is being destroyed.
    if (!viewListener())
        return;
    callListener(command, argument);
}

void TfrmDataEntryView::toggleClick(TDataEntryButton which)
{
    using B = TDataEntryButton;
    if (which == B::SuppressSaveWarnings) {
        // Here 1 means switched on and 2 switched off.
        post(vcSuppressSaveWarnings, button(which)->isChecked() ? 1 : 2);
        return;
    }
    // The two list toggles may both be up; pressing one down releases the other.
    const B other = which == B::AutoRefresh ? B::ReuseValues : B::AutoRefresh;
    // Releasing the other button comes before the command is posted, because the argument below is
    // read from the buttons' final state.
    if (button(which)->isChecked())
        button(other)->setChecked(false);
    // Posted for either toggle, since pressing ReuseValues may just have released AutoRefresh. The
    // argument is 0 while AutoRefresh is down and -1 otherwise.
    post(vcAutoRefresh, button(B::AutoRefresh)->isChecked() ? 0 : -1);
}

void TfrmDataEntryView::gotoIDClick()
{
    // Tested before the question is put, so that the user is not asked for a number nobody will
    // use.
    if (!viewListener())
        return;
    const int id = askIDNumber(applicationMainForm() ? applicationMainForm() : this);
    post(vcGotoID, id);
}

void TfrmDataEntryView::restartFilterTimer()
{
    // Starting a running timer begins its interval anew. The command therefore comes only when the
    // filters have been left alone for the whole delay.
    m_timer->start();
}

void TfrmDataEntryView::setButtonEnabled(TDataEntryButton which, bool enabled)
{
    button(which)->setEnabled(enabled);
}

bool TfrmDataEntryView::eventFilter(QObject* watched, QEvent* event)
{
    // A key held down repeats its release events. Only the final, real release selects, so running
    // through the list with an arrow key loads one record, not every one passed.
    if (watched == m_list && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat())
            post(vcListSelect);
    }
    // Only the page in front matters, since the others are not laid out to their real size. Before
    // the window is shown the sizes are provisional, and showEvent does the fitting then.
    if (event->type() == QEvent::Resize && watched == m_pages->currentWidget() && isVisible())
        fitFieldsToPages();
    // The event is only looked at, never consumed, so list and pages still handle it as usual.
    return TViewForm::eventFilter(watched, event);
}

void TfrmDataEntryView::showEvent(QShowEvent* event)
{
    // The order counts: the frame first gives the window its final size, and only then is the
    // height of the pages known to which the fields are fitted.
    TViewForm::showEvent(event);
    fitFrame();
    fitFieldsToPages();
}

void TfrmDataEntryView::fitFieldsToPages()
{
    // The pages' real height is known once the window is shown and its frame has found
    // its place in the main window's area: the fields are laid out again for it, so that
    // the pages, not a scroll bar, hold what a window of that height can show. A field
    // that has the keyboard is not moved from under the user: the page scrolls instead.
    const int pageHeight = tabClientHeight() - 10;
    // An unchanged height ends the call. This also keeps a resize caused by the layout itself from
    // starting another round.
    if (m_fields->count() == 0 || pageHeight <= 0 || pageHeight == m_fields->pageHeight())
        return;
    if (QWidget* focused = QApplication::focusWidget(); focused && m_pages->isAncestorOf(focused))
        return;
    // Laying the fields out may bring another page to the front. The user's page is put back if
    // the new layout still uses it: with two pages in use, index 1 is restored and index 2 is not.
    const int page = m_pages->currentIndex();
    m_fields->setPageHeight(pageHeight);
    m_fields->layout();
    if (page > 0 && page < m_fields->pagesUsed())
        m_pages->setCurrentIndex(page);
}

void TfrmDataEntryView::closeEvent(QCloseEvent* event)
{
    // A window nobody listens to has nobody to object, so it closes at once.
    if (!viewListener()) {
        event->accept();
        return;
    }
    // The listener may destroy this window while it answers. The guarded pointer then turns null,
    // and the method returns without touching the window or the event.
    QPointer<TfrmDataEntryView> self(this);
    const int result = callListener(vcCloseQuery, -1, nullptr, QString(), -1);
    if (!self)
        return;
    // The listener refuses the closing with 0; any other answer lets the window go.
    if (result != 0)
        event->accept();
    else
        event->ignore();
}

// ---------------------------------------------------------------------------------------
// Operations of the controller

void TfrmDataEntryView::setTypeface(const QString& name)
{
    m_fields->setTypeface(name);
}

void TfrmDataEntryView::setReadOnly(bool value)
{
    // Kept for setStatus, which words the status text by it. The text already shown does not
    // change here, so the read-only state has to be set before the status.
    m_readOnly = value;
    m_fields->setReadOnly(value);
}

// Modes without a case give an empty panel. The read-only wording exists for mode 1 alone; the
// modes for adding and for details read the same either way.
QString TfrmDataEntryView::statusText(int mode, bool readOnly)
{
    switch (mode) {
    case 0: return QStringLiteral("Add Record");
    case 1: return readOnly ? QStringLiteral("View Record (R/O)") : QStringLiteral("Edit Record");
    case 4: return QStringLiteral("Add Detail Record");
    case 5: return QStringLiteral("Edit Detail Record");
    default: return QString();
    }
}

void TfrmDataEntryView::setStatus(int mode, int id)
{
    guardedView(3100, "setStatus", [&] {
        (void)id;
        // The mode is stored as well as shown, so it can be asked for later.
        m_mode = mode;
        m_statusBar->setPanelText(spStatus, statusText(mode, m_readOnly));
    });
}

void TfrmDataEntryView::setStatusDirty(bool value)
{
    guardedView(3106, "setStatusDirty",
                [&] { m_statusBar->setPanelText(spEdited, value ? QStringLiteral("EDITED") : QString()); });
}

void TfrmDataEntryView::setIdentifier(int id)
{
    guardedView(3107, "setIdentifier", [&] {
        // A record not yet stored has no positive number, and its panel is left blank.
        m_statusBar->setPanelText(spIdentifier,
                                  id > 0 ? QStringLiteral("ID: ") + QString::asprintf("%d", id) : QString());
    });
}

void TfrmDataEntryView::setNumberOfItems(int count)
{
    guardedView(3104, "setNumberOfItems", [&] {
        m_statusBar->setPanelText(spItems, QString::asprintf("%d Items", count));
        // The list works out its size again after each change of the counts, as rows may have come
        // or gone.
        m_list->resetSize();
    });
}

void TfrmDataEntryView::setNumberOfItems(int count, int visibleCount)
{
    guardedView(3104, "setNumberOfItems", [&] {
        m_statusBar->setPanelText(spItems, QString::asprintf("%d Items", count));
        // A negative count means that the number shown is not known or of no interest, and blanks
        // the panel. Zero is a real result and reads "0 Shown".
        m_statusBar->setPanelText(spShown, visibleCount < 0 ? QString() : QString::asprintf("%d Shown", visibleCount));
        m_list->resetSize();
    });
}

void TfrmDataEntryView::setNumberOfVisibleItems(int count)
{
    guardedView(3105, "setNumberOfVisibleItems", [&] {
        m_statusBar->setPanelText(spShown, count < 0 ? QString() : QString::asprintf("%d Shown", count));
        m_list->resetSize();
    });
}

// The count appears only when there is something to count: "Notes" with 3 records gives "Notes (3
// Items)", with none just "Notes".
QString TfrmDataEntryView::detailCaptionText(const QString& caption, int count)
{
    if (count > 0)
        return QStringLiteral("%1 (%2 Items)").arg(caption).arg(count);
    return caption;
}

void TfrmDataEntryView::setDetailTableName(int index, const QString& caption)
{
    guardedView(3102, "setDetailTableName", [&] {
        // The index goes into fixed arrays, so it is checked before anything is stored.
        if (index < 0 || index >= detailSlots)
            throw EDataEntryViewError(QStringLiteral("setDetailTableName - no detail slot %1").arg(index), 3102);
        m_detailCaptions[static_cast<size_t>(index)] = caption;
        // Caption and count arrive in separate calls and in either order. Each call stores its own
        // part and composes the text anew from both.
        refreshDetailCaption(index);
    });
}

void TfrmDataEntryView::setDetailRecordCount(int index, int count)
{
    guardedView(3103, "setDetailRecordCount", [&] {
        if (index < 0 || index >= detailSlots)
            throw EDataEntryViewError(QStringLiteral("setDetailRecordCount - no detail slot %1").arg(index), 3103);
        m_detailCounts[static_cast<size_t>(index)] = count;
        refreshDetailCaption(index);
    });
}

void TfrmDataEntryView::refreshDetailCaption(int index)
{
    guardedView(3101, "refreshDetailCaption", [&] {
        if (index < 0 || index >= detailSlots)
            throw EDataEntryViewError(QStringLiteral("refreshDetailCaption - no detail slot %1").arg(index), 3101);
        // One detail list is shown: the first.
        if (index == 0)
            m_detailCaption->setText(detailCaptionText(m_detailCaptions[0], m_detailCounts[0]));
    });
}

QString TfrmDataEntryView::detailCaption() const
{
    return m_detailCaption->text();
}

void TfrmDataEntryView::initDetailsPanel()
{
    guardedView(3114, "initDetailsPanel", [&] {
        m_panelDetails->show();
        // Before the first layout the splitter may have hardly any height. With at least 300 to
        // share, the lists get 180 and 120, and the splitter scales these to its real height.
        const int total = std::max(m_listSplitter->height(), 300);
        m_listSplitter->setSizes({total * 3 / 5, total * 2 / 5});
    });
}

bool TfrmDataEntryView::isDirty() const
{
    return m_fields->isDirty();
}

void TfrmDataEntryView::setDirty(bool value)
{
    guardedView(3111, "setDirty", [&] { m_fields->setDirty(value); });
}

void TfrmDataEntryView::setViewListener(const TViewListener& listener)
{
    guardedView(3109, "setViewListener", [&] {
        // The window posts commands and the fields report on their own, so both need the same
        // listener. It can only be set once the field collection exists.
        TViewForm::setViewListener(listener);
        m_fields->setViewListener(listener);
    });
}

void TfrmDataEntryView::setListCaption(const QString& text)
{
    m_listCaption->setText(text);
}

QString TfrmDataEntryView::listCaption() const
{
    return m_listCaption->text();
}

// ---------------------------------------------------------------------------------------
// Field definition

TDisplayField* TfrmDataEntryView::appendField(const QString& caption, int type)
{
    // The step shared by the methods that add fields. It sets caption and type but does not call
    // initDisplay; each caller first sets the properties that are its own and then calls it last.
    TDisplayField* field = m_fields->addField();
    field->setCaption(caption);
    field->setType(type);
    return field;
}

TDisplayField* TfrmDataEntryView::addField(const QString& caption, int type, int option, bool required, int maxLength)
{
    (void)option;
    // The guard is called directly here, because its label includes the caption. An error then
    // names the field that could not be added.
    return failure::guarded<EDataEntryViewError>(3115, QStringLiteral("addField( ") + caption + QStringLiteral(" )"),
                                                 [&] {
                                                     TDisplayField* field = appendField(caption, type);
                                                     field->setRequired(required);
                                                     field->setMaxLength(maxLength);
                                                     field->initDisplay();
                                                     return field;
                                                 });
}

// A hidden field still takes its place in the collection. Field numbers of the schema serve as
// indexes into it, so leaving the field out would shift all those after it.
TDisplayField* TfrmDataEntryView::addHiddenField(const QString& name, int type)
{
    return guardedView(3116, "addHiddenField", [&] {
        TDisplayField* field = appendField(name, type);
        field->setHidden(true);
        field->initDisplay();
        return field;
    });
}

// The preset is set before initDisplay, so the field starts out with its value.
TDisplayField* TfrmDataEntryView::addReadOnlyField(const QString& caption, int type, const QString& preset)
{
    return guardedView(3118, "addReadOnlyField", [&] {
        TDisplayField* field = appendField(caption, type);
        field->setDisplayOnly(true);
        field->setValue(preset);
        field->initDisplay();
        return field;
    });
}

// Shows a code's description without building a list to choose from: one query fetches the single
// text. The field's value remains the code itself, and only what is displayed is the description.
TDisplayField* TfrmDataEntryView::addReadOnlyLookupField(const QString& caption, int type, const QString& table,
                                                         const QString& preset)
{
    return guardedView(3117, "addReadOnlyLookupField", [&] {
        // The name becomes part of the statement below, so it is checked first. The code cannot
        // carry any text into the statement, since it is turned into an integer.
        if (!isPlainName(table))
            throw EDataEntryViewError(QStringLiteral("addReadOnlyLookupField - \"%1\" is no table name").arg(table),
                                      3117);
        // A window without a data controller of its own uses the program's common one.
        TDataController* controller = m_dataController ? m_dataController : TDataController::instance();
        const QString select = QStringLiteral("SELECT Description FROM ") + table +
            QStringLiteral(" WHERE ( Identifier = ") + controller->QInt(TToolbox::toInteger(preset)) +
            QStringLiteral(" )");
        const QString description = TLiteQuery::singleStringDC(controller, select, false);
        TDisplayField* field = appendField(caption, type);
        field->setDisplayOnly(true);
        field->setValue(preset);
        field->setDisplayValue(description);
        field->initDisplay();
        return field;
    });
}

TDisplayField* TfrmDataEntryView::addLookupField(const QString& caption, const QString& table)
{
    return guardedView(3120, "addLookupField", [&] {
        // The window's own collection of code lists is preferred; without one the common
        // collection serves. The table is looked up before the field is appended, so a failing
        // lookup leaves no half-made field behind.
        TLookupSchemaCollection& lookups = m_lookups ? *m_lookups : TLookupSchemaCollection::instance();
        TLookupSchema* list = lookups.getTable(table);
        TDisplayField* field = appendField(caption, dftInteger);
        field->setLookupList(list);
        field->setRequired(true);
        field->initDisplay();
        return field;
    });
}

// Takes the choices from the caller instead of a code table. In all else it matches
// addLookupField, including that a choice is required.
TDisplayField* TfrmDataEntryView::addLookupFieldWithRows(const QString& caption, const QList<TLookupRow>& rows)
{
    return guardedView(3120, "addLookupField", [&] {
        TDisplayField* field = appendField(caption, dftInteger);
        field->setLookupRows(rows);
        field->setRequired(true);
        field->initDisplay();
        return field;
    });
}

// The list uses this to show names in place of codes. A field that is no lookup gives an empty
// text, which is different from an error.
QString TfrmDataEntryView::getLookupValue(int fieldIndex, int id)
{
    return guardedView(3119, "getLookupValue", [&] {
        TDisplayField* field = m_fields->getField(fieldIndex);
        return field->isLookup() ? field->lookupDescription(id) : QString();
    });
}

// ---------------------------------------------------------------------------------------
// Layout

namespace {

// The width of the widest of `count` texts, text(i) giving each. Shaping every text of a
// long code list is slow, so each Latin-1 text is first estimated; the text of the widest
// estimate is measured, then every text whose estimate comes so near that width that it
// might be wider. Other texts are always measured.
template <typename Text>
int widestOf(const QFont& font, qsizetype count, const Text& text)
{
    const QFontMetrics metrics(font);
    TWidthEstimator estimator(font);
    int widest = 0;
    // The estimates are kept because the second pass needs them again; computing them twice would
    // cost more than the memory.
    std::vector<qint64> estimates(static_cast<size_t>(count));
    qsizetype widestGuess = -1;
    for (qsizetype i = 0; i < count; ++i) {
        // Three outcomes: a text beyond Latin-1 has no estimate and is measured at once, a new
        // highest estimate becomes the candidate, and anything else waits for the second pass.
        const qint64 guess = estimator.estimate(text(i));
        estimates[static_cast<size_t>(i)] = guess;
        if (guess < 0)
            widest = std::max(widest, metrics.horizontalAdvance(text(i)));
        else if (widestGuess < 0 || guess > estimates[static_cast<size_t>(widestGuess)])
            widestGuess = i;
    }
    // The candidate is measured first, since a high value to beat spares most of the other
    // measurements. There is no candidate if the list is empty or no text could be estimated; an
    // empty list gives 0.
    if (widestGuess >= 0)
        widest = std::max(widest, metrics.horizontalAdvance(text(widestGuess)));
    // Only a text whose estimate comes near the widest width can be wider.
    for (qsizetype i = 0; i < count; ++i) {
        if (i == widestGuess || estimates[static_cast<size_t>(i)] < 0)
            continue;
        const qreal guess = static_cast<qreal>(estimates[static_cast<size_t>(i)]) / 64;
        // The margin is a 64th of the estimate plus 3 pixels, which covers rounding and ligatures.
        // An estimate of 128 is measured if the widest so far is at most 133; against 140 it is
        // passed over.
        if (guess + guess / 64 + 3 >= widest)
            widest = std::max(widest, metrics.horizontalAdvance(text(i)));
    }
    return widest;
}

}  // namespace

// Each text is handed over by reference, so going through a long list does not copy any string.
int TfrmDataEntryView::widestTextWidth(const QFont& font, const QStringList& texts)
{
    return widestOf(font, texts.size(), [&texts](qsizetype i) -> const QString& { return texts[i]; });
}

namespace {

// The widest choice of a code list, as measured once per font for one copy of its rows:
// every window of a table measures the same lists again, and a list with thousands of
// rows takes a while to measure.
struct TMeasuredRows {
    // A weak reference: the remembered width must not keep a code list alive that no box uses any
    // more.
    std::weak_ptr<const TLookupRows> rows;
    QString font;
    int width = 0;
};

// Shared by all windows, which is what lets a second window of the same table skip the measuring.
std::vector<TMeasuredRows>& measuredRows()
{
    static std::vector<TMeasuredRows> measured;
    return measured;
}

}  // namespace

// Gives the width in pixels of the widest entry of the field's box, or 0 for a field without one.
// initDisplay then leaves the editor column as it is.
int TfrmDataEntryView::widestChoiceWidth(const TDisplayField& field, const QFont& font)
{
    const TGridComboBox* combo = field.comboBox();
    if (!combo)
        return 0;
    // A box whose list is built is measured as it is.
    const std::shared_ptr<const TLookupRows> rows = combo->sharedRows();
    if (!rows)
        return widestTextWidth(font, combo->itemTexts());
    std::vector<TMeasuredRows>& measured = measuredRows();
    // Entries whose rows are gone are dropped first, so the store does not grow with every list
    // that was ever loaded.
    std::erase_if(measured, [](const TMeasuredRows& entry) { return entry.rows.expired(); });
    const QString key = font.key();
    // The rows are compared by identity, not by content. A list that was read again is a new
    // object and is measured afresh, so an old width cannot outlive a change to the codes.
    for (const TMeasuredRows& entry : measured)
        if (entry.font == key && entry.rows.lock() == rows)
            return entry.width;
    // The box shows the shared rows' Descriptions: measured where they lie.
    const int width = widestOf(font, rows->count(),
                               [&rows](qsizetype i) -> const QString& { return rows->description(int(i)); });
    measured.push_back({rows, key, width});
    return width;
}

void TfrmDataEntryView::initDisplay()
{
    guardedView(3112, "initDisplay", [&] {
        // 1. The label column holds the widest caption.
        QFont labelFont = font();
        // Any caption label will do, as the captions share one typeface. Fields without a label
        // are skipped, and if none has one the window's own font is used.
        for (int i = 0; i < m_fields->count(); ++i)
            if (TLiteLabel* label = m_fields->getField(i)->captionLabel()) {
                labelFont = label->font();
                break;
            }
        const QFontMetrics labelMetrics(labelFont);
        m_widestCaption = 0;
        int widestChoice = 0;
        int comboButtons = 0;
        for (int i = 0; i < m_fields->count(); ++i) {
            TDisplayField* field = m_fields->getField(i);
            // Hidden fields take no room, so their captions must not widen the column.
            if (field->isHidden())
                continue;
            // A check box carries its caption itself, so its own size is asked for. The other
            // captions are measured with the colon that is drawn after them.
            const int width = field->checkBox() ? field->checkBox()->sizeHint().width() - 20
                                                : labelMetrics.horizontalAdvance(field->caption() + QLatin1Char(':'));
            m_widestCaption = std::max(m_widestCaption, width);
            // 2. The editor column holds the widest code text beside the combo box's buttons.
            if (TGridComboBox* combo = field->comboBox()) {
                widestChoice = std::max(widestChoice, widestChoiceWidth(*field, combo->font()));
                // Each button of a box takes 17 pixels. The box with the most buttons counts, even
                // if another one has the widest text.
                comboButtons = std::max(comboButtons, combo->getButtonCount() * 17);
            }
        }
        m_fields->setLabelWidth(m_widestCaption + 4);
        if (widestChoice > 0) {
            // A box with one button needs 26 + 17 + 12 = 55 pixels beside its text, which is the
            // first term. With a text of 200 and two buttons the second term wins: 200 + 26 + 34 +
            // 12 = 272.
            const int needed = std::max(widestChoice + 55, widestChoice + 26 + comboButtons + 12);
            // The column is only ever widened here, so a width set earlier stays if it is large
            // enough.
            if (m_fields->editorWidth() < needed)
                m_fields->setEditorWidth(needed);
        }
        // 3. The pages, then every field shown.
        m_lastWidth.reset();
        recalcWidth();
        const int client = tabClientHeight();
        m_fields->setPageHeight(client - 10);
        // The layout spreads the fields by label width, editor width and page height, so all three
        // are set before it runs.
        m_fields->layout();
        for (int i = 0; i < m_fields->count(); ++i)
            m_fields->getField(i)->setVisible(true);
        // 4. Width and height, laid out afresh now that the fields are shown.
        m_lastWidth.reset();
        // The first call worked with the columns known before the layout. The layout may have
        // changed their number, and the window's width depends on it.
        recalcWidth();
        int shown = 0;
        for (int i = 0; i < m_fields->count(); ++i)
            shown += m_fields->getField(i)->isHidden() ? 0 : 1;
        // What the window needs in height besides the pages: the tool bar, the status bar and the
        // frame.
        const int chrome = height() - client;
        // 18 pixels for each field shown and 60 more for each memo. With 80 pixels around the
        // pages, ten fields and one memo come to 80 + 180 + 60 = 320.
        const int needed = chrome + 18 * shown + 60 * m_fields->memoCount();
        // The least height at which the left half stays usable: its caption, find edit, filters,
        // rolodex and detail list, and five rows of the record list.
        const int minimum = chrome + m_listDetails->sizeHint().height() +
            m_detailCaption->parentWidget()->sizeHint().height() + m_listCaption->parentWidget()->sizeHint().height() +
            m_panelListFind->sizeHint().height() + m_rolodex->sizeHint().height() + 5 * m_list->getDefaultRowHeight();
        // Few fields shrink the window, but not below that minimum. If the fields need more than
        // the present height the window stays as it is, and the fields spread over pages or
        // scroll.
        if (needed < minimum)
            resizeWindow(width(), minimum);
        else if (needed < height())
            resizeWindow(width(), needed);
    });
}

int TfrmDataEntryView::tabClientHeight() const
{
    // A window that has not been shown yet has not placed its pages: their height is
    // what the tool bar and the status bar leave of the window.
    int height = 0;
    QWidget* page = m_pages->currentWidget();
    // The attribute says whether the window itself has been shown. Until then the page's height is
    // only a default and would mislead the layout.
    if (page && testAttribute(Qt::WA_WState_Visible)) {
        height = page->height();
    } else {
        const int frame = 2 * m_pages->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_pages);
        height = this->height() - m_toolbar->sizeHint().height() - m_statusBar->minimumHeight() - frame;
    }
    // A page narrower than its fields gives the foot of the page to its scroll bar.
    auto* scrolled = qobject_cast<QScrollArea*>(page);
    // This test needs a page that already has a width. A page of width 0 has not been placed, and
    // every field would seem too wide for it.
    if (scrolled && page->width() > 0 && m_fields->extent().width() > page->width())
        height -= scrolled->horizontalScrollBar()->sizeHint().height();
    return height;
}

void TfrmDataEntryView::recalcWidth()
{
    guardedView(3113, "recalcWidth", [&] {
        // A snapshot of everything the width depends on, together with the present sizes. It is
        // taken before the work to see whether anything changed, and again after it to remember
        // the result.
        const auto inputs = [&] {
            TWidthInputs now;
            // Asks whether the panel would show once the window does. Plain isVisible would be
            // false for every panel before the window is first shown.
            now.leftPanel = m_leftPanel->isVisibleTo(this);
            now.widestCaption = m_widestCaption;
            now.editorWidth = m_fields->editorWidth();
            now.columns = m_fields->columns();
            now.tabs = m_pages->tabBar()->sizeHint().width();
            now.size = size();
            if (now.leftPanel)
                now.splitterSizes = m_splitter->sizes();
            return now;
        };
        // Nothing has changed since the last run, so the costly measuring is skipped. A caller
        // that needs the work done in any case resets m_lastWidth first, as initDisplay does.
        if (m_lastWidth && *m_lastWidth == inputs())
            return;
        // The window's least size follows the panels shown.
        m_splitter->refresh();
        if (layout()) {
            // The layout's stored minimum may still include a panel that was just hidden, or lack
            // one just shown. Without this the resize below could be held to the old limit.
            layout()->invalidate();
            layout()->activate();
        }
        const int tabs = m_pages->tabBar()->sizeHint().width();
        // Caption, editor and 12 pixels for each column, then 40 for the borders and the tabs.
        // Captions of 120, editors of 272, two columns and tabs of 24 give 404 * 2 + 40 + 24 =
        // 872.
        int width = (m_widestCaption + m_fields->editorWidth() + 12) * m_fields->columns() + 40 + tabs;
        if (m_leftPanel->isVisibleTo(this)) {
            width += leftPanelWidth + m_splitter->handleWidth();
            resizeWindow(width, height());
            // Set after the resize, because the splitter shares out the width it has at that
            // moment. The left half gets its fixed width and the fields all the rest.
            m_splitter->setSizes({leftPanelWidth, width - leftPanelWidth});
        } else {
            resizeWindow(width, height());
        }
        // Taken after the resize, so it holds the sizes this call produced. If the user then
        // changes the window's size, the next call sees a difference and computes again.
        m_lastWidth = inputs();
    });
}

void TfrmDataEntryView::resizeWindow(int width, int height)
{
    // Remembered even if it cannot be granted now. showEvent calls fitFrame again, which then
    // works from the size asked for and not from a reduced one.
    m_wantedSize = QSize(width, height);
    // A shown window in a frame of its own takes its size from the frame; any other at
    // once, as what is measured next reads it.
    if (!fitFrame() || !isVisible())
        resize(width, height);
}

bool TfrmDataEntryView::fitFrame()
{
    // In the main window's area the frame decides the window's size: it takes the size the
    // window asks for, no larger than the part of the area the user sees (the pages scroll
    // to what the window cannot show). A frame not shown yet is given its size before it
    // shows, so that the window opens at its size at once.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // False means that no frame decides the size: there is none, it is minimized or maximized and
    // must stay so, or no size has been asked for yet. resizeWindow then resizes the window
    // itself.
    if (!frame || frame->isMinimized() || frame->isMaximized() || !m_wantedSize.isValid())
        return false;
    // The wish is for the window's inside, so the frame's borders are added before it is compared
    // with the area.
    QSize framed = m_wantedSize.grownBy(frame->contentsMargins());
    if (QMdiArea* area = frame->mdiArea(); area && area->isVisible())
        framed = framed.boundedTo(area->viewport()->size());
    // Skipped for an equal size, which avoids a needless resize and the new layout of the fields
    // that may follow from it.
    if (frame->size() != framed)
        frame->resize(framed);
    // A frame that has grown may reach beyond the area's edge and is moved back into it. One not
    // yet shown has no final place, so it is left alone.
    if (frame->isVisible())
        windowplacement::keepInArea(frame);
    return true;
}

void TfrmDataEntryView::setLeftPanelVisible(bool visible)
{
    m_leftPanel->setVisible(visible);
    // The fields keep their width: hiding the panel makes the window narrower by the panel and the
    // splitter's handle, and showing it adds both again.
    recalcWidth();
}

bool TfrmDataEntryView::isLeftPanelVisible() const
{
    // Holds for a window not shown yet too, where isVisible would report every panel as hidden.
    return m_leftPanel->isVisibleTo(this);
}
