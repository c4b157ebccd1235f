#pragma once
// The welcome center: an MDI child without a system caption bar that lists the nine
// data-entry activities a new household goes through, in order, greys out those whose
// prerequisites are not in the database yet, and starts the chosen one through its host
// (the main window). It draws its own black caption bar with Help, Minimize and Close,
// and is moved by dragging its frame or caption bar (DragFromBody).
//
// The main window keeps its reference to the open welcome center in a
// QPointer<TfrmHello>: the window deletes itself when it closes, and the pointer clears
// itself at that moment, so no call back to the host is needed to forget it.
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>

#include "shell/SettingsGateway.h"
#include "ui/framework/View.h"

class QCheckBox;
class QMenu;
class QTimer;
class QToolButton;
class TDataController;
#include "ui/controls/LiteLabel.h"

// The activities, in the order a new household does them.
enum THelloActivity {
    haAboutYourself = 1,
    haHealthcarePlan = 2,
    haOtherFamilyMembers = 3,
    haOtherBenefits = 4,
    haHealthcareProvider = 5,
    haVisit = 6,
    haBill = 7,
    haExplanationOfBenefits = 8,
    haPayment = 9,
};
constexpr int kHelloActivityCount = 9;

// What the welcome center asks of the main window.
class IHelloHost {
public:
    virtual ~IHelloHost() = default;
    // Starts activity 1 to 9 (THelloActivity): the family-member wizard for the user,
    // the policy wizard, the family-member wizard for another member, the benefit
    // category, provider, visit, bill, explanation-of-benefits and payment wizards.
    virtual void startActivity(int activity) = 0;
    // Shows help topic `topic`.
    virtual void helpContext(int topic) = 0;
};

// The household's rows that the activities depend on.
struct THelloCounts {
    int persons = 0;  // family members, the placeholder row left out
    int policies = 0;
    int providers = 0;
};

// One activity row: background, caption, its shadow, the description and the picture.
// The row, its caption, shadow and description report moves and clicks (a double click
// counts as one click); the picture reports moves only.
class THelloRow : public QFrame {
    Q_OBJECT
public:
    THelloRow(int activity, const QString& caption, QWidget* parent);

    int activity() const { return m_activity; }
    QLabel* caption() const { return m_caption; }
    QLabel* shadow() const { return m_shadow; }
    QLabel* description() const { return m_description; }
    QLabel* picture() const { return m_picture; }
    QColor background() const { return m_background; }
    void setBackground(const QColor& colour);

signals:
    void moved(int activity);
    void clicked(int activity);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_activity;
    QColor m_background;
    bool m_pressed = false;
    QLabel* m_picture;
    QLabel* m_shadow;
    QLabel* m_caption;
    QLabel* m_description;
};

class TfrmHello : public TViewForm {
public:
    // Counts through the given controller (nullptr: the program's); the host may be
    // nullptr (activities and help then do nothing). The window deletes itself when it
    // is closed.
    explicit TfrmHello(IHelloHost* host, TDataController* controller = nullptr, QWidget* parent = nullptr);

    // Re-evaluates the activities (the integer arguments of the designed call are unused).
    void refresh() override;
    // The look update of the hover highlight.
    void enableControls() override;
    // Removes the system caption bar again after a restore from minimized.
    void afterRestore() override;

    // Which activities may start and the texts and pictures of every row.
    void enableActivities();
    // The window's height: frame, caption bar, banner, rule and body.
    void fitHeight();
    static int fittedHeight(int body, int top, int rule, int caption, int innerBorder, int outerBorder);

    // The description of each activity (index 0 for activity 1) for the given counts: its
    // own text when it is available, else the reason naming the first missing row.
    static QStringList descriptions(const THelloCounts& counts);
    static QString ownDescription(int activity);
    static QString activityCaption(int activity);
    // Whether the activity may be started now.
    bool isActivityEnabled(int activity) const;
    // The counts as the database holds them now.
    THelloCounts countRows() const;

    // Removes and restores the system caption bar of the window (of its MDI frame when
    // it sits in one).
    void hideCaptionBar();
    void showCaptionBar();

    // The handlers of the window's events.
    void activityMoved(int activity);  // a move over row `activity`, 0 over the body's strip
    void activityClicked(int activity);
    // The hover-end tick, with the pointer's screen position.
    void hoverTick(const QPoint& globalCursor);
    void cmdMinimizeClick();
    void cmdHelpClick();

    int hoverActivity() const { return m_hoverActivity; }
    THelloRow* row(int activity) const { return m_rows.at(static_cast<size_t>(activity - 1)); }
    QCheckBox* chkDontShow() const { return m_dontShow; }
    QToolButton* cmdHelp() const { return m_help; }
    QToolButton* cmdMinimize() const { return m_minimize; }
    QToolButton* cmdClose() const { return m_close; }
    QTimer* timer1() const { return m_timer; }
    QMenu* popupMenu() const { return m_popup; }
    QWidget* panelBody() const { return m_body; }
    QWidget* panelCaption() const { return m_captionBar; }
    QLabel* txtCaption() const { return m_captionText; }

    // Looks of a row.
    static const QColor kAvailableBackground;
    static const QColor kHoverBackground;
    static const QColor kUnavailableBackground;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCaptionBar(QWidget* parent);
    void buildBanner(QWidget* parent);
    void buildBody(QWidget* parent);
    // The banner and body laid out for the room they have, and the smallest room in which
    // every text of theirs shows whole (never more than the designed room).
    void arrangeContent();
    QSize smallestContentSize() const;
    int bannerHeightFor(int width) const;
    void setUnavailableLook(THelloRow* row);
    void setAvailableLook(THelloRow* row);
    void setHighlightLook(THelloRow* row, const QColor& background);
    void watchFrame();

    IHelloHost* m_host;
    TDataController* m_controller;
    TSettingsGateway m_settings;
    std::array<bool, kHelloActivityCount> m_activityEnabled{};
    int m_hoverActivity = 0;
    int m_pressedActivity = 0;
    bool m_updating = false;
    bool m_reframing = false;
    QPointer<QWidget> m_watchedFrame;
    // The program's main window, watched for its close: a welcome center closed because
    // the program ends stores nothing.
    QPointer<QWidget> m_programWindow;
    bool m_programEnding = false;

    QFrame* m_borderOuter;
    QFrame* m_borderInner;
    QFrame* m_captionBar = nullptr;
    TLiteStaticText* m_captionText = nullptr;
    QToolButton* m_help = nullptr;
    QToolButton* m_minimize = nullptr;
    QToolButton* m_close = nullptr;
    // The banner, the rule and the body, which scroll under the caption bar.
    QWidget* m_content = nullptr;
    QWidget* m_top = nullptr;
    QLabel* m_caduceus = nullptr;
    QWidget* m_topText = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_label3 = nullptr;
    QFrame* m_rule = nullptr;
    QWidget* m_body = nullptr;
    std::array<THelloRow*, kHelloActivityCount> m_rows{};
    std::array<QFrame*, kHelloActivityCount - 1> m_rowRules{};
    QFrame* m_bottomRule = nullptr;
    QCheckBox* m_dontShow = nullptr;
    QTimer* m_timer;
    QMenu* m_popup;
};
