#include "ui/framework/Screen.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "ui/framework/ViewCommands.h"

namespace {

class TDesktopScreen final : public IScreen {
public:
    QRect availableGeometry(const QPoint& point) const override
    {
        QScreen* screen = QGuiApplication::screenAt(point);
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect();
    }
};

const IScreen* g_installedScreen = nullptr;

// One axis of fitInto.
void fitAxis(int start, int length, int areaStart, int areaLength, int minimum, int& outStart, int& outLength)
{
    if (length > areaLength)
        length = std::max(areaLength, std::min(minimum, length));
    start = std::max(areaStart, std::min(start, areaStart + areaLength - length));
    outStart = start;
    outLength = length;
}

// The size to centre a window at again once the window manager has framed it.
constexpr char kCentredSize[] = "quillory_centredSize";

bool isSizeable(const QWidget* window)
{
    return window->minimumSize() != window->maximumSize() &&
        !(window->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
}

// The smallest size a window (a top-level window or the widget of an MDI child) can be
// given where the room it has is too small: what its layout needs, also below a size that
// was fixed; a window without a layout keeps its size, a sizeable one its minimum.
QSize smallestSize(const QWidget* window)
{
    const QSize needed = window->layout() ? window->minimumSizeHint() : QSize();
    if (window->minimumSize() == window->maximumSize())
        return needed.isValid() ? needed.boundedTo(window->size()) : window->size();
    if (!isSizeable(window))
        return window->size();
    return window->minimumSize().expandedTo(needed);
}

// The window's inside given the size: a window of fixed size keeps that size fixed.
void resizeWindow(QWidget* window, const QSize& size)
{
    if (window->minimumWidth() == window->maximumWidth())
        window->setFixedWidth(size.width());
    if (window->minimumHeight() == window->maximumHeight())
        window->setFixedHeight(size.height());
    window->resize(size);
}

QMargins frameOfWindow(const QWidget* window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    const QWindow* handle = window->windowHandle();
    QMargins frame = handle ? handle->frameMargins() : QMargins();
    if (frame.isNull()) {
        // Not yet framed by the window manager: the frame the main window has, if any.
        if (const QWidget* main = applicationMainForm(); main && main != window && main->windowHandle())
            frame = main->windowHandle()->frameMargins();
    }
    return frame;
}

// The frame of a shown window as the window system reports it now (the widget's own
// idea of its frame can be the empty frame it had before the window manager framed it).
QRect frameOnScreen(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameGeometry() : window->frameGeometry();
}

// The widget whose top-level native window this is.
QWidget* widgetOf(const QWindow* window)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window)
            return widget;
    return nullptr;
}

// The window that a dialog or tool window belongs to: its parent's window, else the
// window it stays above, else the main window.
const QWidget* ownerOf(const QWidget* window)
{
    if (const QWidget* parent = window->parentWidget())
        return parent->window();
    if (const QWindow* handle = window->windowHandle(); handle && handle->transientParent())
        if (const QWidget* above = widgetOf(handle->transientParent()); above && above != window)
            return above;
    const QWidget* main = applicationMainForm();
    return main != window ? main : nullptr;
}

// The width of a frame that shows the caption whole in its title bar.
int captionWidth(const QString& caption)
{
    if (caption.isEmpty())
        return 0;
    // Title bars show the caption in the desktop's font, bold, centred on the bar between
    // its icon at one end and its minimise, maximise and close buttons at the other, each
    // button about as wide as the bar is high: the caption has the room that the width of
    // the three buttons leaves on either side.
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(caption) + 2 * (3 * (metrics.height() + 6) + 8);
}

}  // namespace

const IScreen& TScreen::current()
{
    static const TDesktopScreen desktop;
    return g_installedScreen ? *g_installedScreen : desktop;
}

void TScreen::setScreen(const IScreen* screen)
{
    g_installedScreen = screen;
}

namespace windowplacement {

QMargins frameMargins(const QWidget* window)
{
    return window && window->isWindow() ? frameOfWindow(window) : QMargins();
}

bool isFramed(const QWidget* window)
{
    const QWindow* handle = window && window->isWindow() ? window->windowHandle() : nullptr;
    return handle && window->isVisible() && !handle->frameMargins().isNull();
}

QWidget* scrollingPage(QWidget* content)
{
    auto* page = new QScrollArea;
    page->setFrameShape(QFrame::NoFrame);
    page->setWidgetResizable(true);
    page->setWidget(content);
    return page;
}

QRect fitInto(const QRect& rect, const QRect& area, const QSize& minimum)
{
    if (area.isEmpty())
        return rect;
    int left = 0, width = 0, top = 0, height = 0;
    fitAxis(rect.left(), rect.width(), area.left(), area.width(), minimum.width(), left, width);
    fitAxis(rect.top(), rect.height(), area.top(), area.height(), minimum.height(), top, height);
    return QRect(left, top, width, height);
}

QRect centredIn(const QSize& size, const QRect& area)
{
    const QSize bounded = size.boundedTo(area.size());
    return QRect(area.left() + (area.width() - bounded.width()) / 2,
                 area.top() + (area.height() - bounded.height()) / 2, bounded.width(), bounded.height());
}

void keepOnScreen(QWidget* window)
{
    if (!window || !window->isWindow() || window->isMaximized() || window->isFullScreen() || window->isMinimized())
        return;
    const QMargins frame = windowplacement::frameMargins(window);
    const QRect geometry = window->geometry();
    const QRect area = TScreen::availableAt(geometry.center()).marginsRemoved(frame);
    if (area.isEmpty())
        return;
    const QRect fitted = fitInto(geometry, area, smallestSize(window));
    if (fitted == geometry)
        return;
    resizeWindow(window, fitted.size());
    // A framed window is placed by its frame's corner; one not framed yet by its inside,
    // where only its size changed.
    if (isFramed(window))
        window->move(fitted.marginsAdded(frame).topLeft());
    else if (fitted.topLeft() != geometry.topLeft())
        window->setGeometry(fitted);
}

void centreOnScreen(QWidget* window, const QSize& size)
{
    if (!window)
        return;
    const QRect available = TScreen::availableAt(window->geometry().center());
    if (available.isEmpty()) {
        window->resize(size);
        return;
    }
    // The frame, as far as it is known, centred on the area and no larger than it; the
    // window manager puts the frame's corner where it is asked to.
    const QMargins frame = windowplacement::frameMargins(window);
    const QRect placed = centredIn(size.expandedTo(window->minimumSize()).grownBy(frame), available);
    resizeWindow(window, placed.size().shrunkBy(frame));
    window->move(placed.topLeft());
    window->setProperty(kCentredSize, isFramed(window) ? QVariant() : QVariant(size));
}

void widenForCaption(QWidget* window)
{
    if (!window || !window->isWindow() || (window->windowFlags() & Qt::FramelessWindowHint) || window->isMaximized() ||
        window->isFullScreen() || window->isMinimized())
        return;
    const QMargins frame = windowplacement::frameMargins(window);
    const QRect area = TScreen::availableAt(window->geometry().center()).marginsRemoved(frame);
    int wanted = captionWidth(window->windowTitle()) - frame.left() - frame.right();
    if (!area.isEmpty())
        wanted = std::min(wanted, area.width());
    if (window->width() >= wanted)
        return;
    if (window->minimumWidth() == window->maximumWidth())
        window->setFixedWidth(wanted);
    else
        window->resize(std::min(wanted, window->maximumWidth()), window->height());
}

void centreOnOwner(QWidget* window)
{
    if (!window || !window->isWindow())
        return;
    const QWidget* owner = ownerOf(window);
    const QRect ownerFrame = owner && owner->isVisible() ? frameOnScreen(owner) : QRect();
    const QRect area = TScreen::availableAt(ownerFrame.isValid() ? ownerFrame.center() : window->geometry().center());
    const QRect around = ownerFrame.isValid() ? ownerFrame : area;
    const QMargins frame = windowplacement::frameMargins(window);
    const QSize frameSize = window->size().grownBy(frame);
    QRect placed(around.center() - QPoint(frameSize.width() / 2, frameSize.height() / 2), frameSize);
    if (!area.isEmpty())
        placed = fitInto(placed, area, frameSize);
    // A window the window system has but the window manager has not framed yet takes the
    // position of its inside; any other the position of its frame.
    const QWindow* handle = window->windowHandle();
    const bool unframed = window->testAttribute(Qt::WA_WState_Created) && handle && handle->frameMargins().isNull();
    window->move(unframed ? placed.topLeft() + QPoint(frame.left(), frame.top()) : placed.topLeft());
}

void keepInArea(QMdiSubWindow* child)
{
    QMdiArea* mdi = child ? child->mdiArea() : nullptr;
    if (!mdi || child->isMaximized() || child->isMinimized())
        return;
    const QRect visible = mdi->viewport()->rect();
    const QRect geometry = child->geometry();
    // The frame is as small as its widget can be (the frame's own minimum holds its
    // widget's present size).
    QWidget* widget = child->widget();
    const QMargins around = child->contentsMargins();
    const QSize smallest = widget ? smallestSize(widget).grownBy(around).expandedTo(child->minimumSize())
                                  : child->minimumSize().expandedTo(child->minimumSizeHint());
    const QRect fitted = fitInto(geometry, visible, smallest);
    if (fitted == geometry)
        return;
    if (widget && fitted.size() != geometry.size())
        resizeWindow(widget, fitted.size().shrunkBy(around));
    child->setGeometry(fitted);
}

}  // namespace windowplacement

namespace {

QPointer<TWindowKeeper>& installedKeeper()
{
    static QPointer<TWindowKeeper> keeper;
    return keeper;
}

}  // namespace

void TWindowKeeper::install()
{
    if (installedKeeper() || !qApp)
        return;
    auto* keeper = new TWindowKeeper;
    keeper->setParent(qApp);
    qApp->installEventFilter(keeper);
    installedKeeper() = keeper;
}

void TWindowKeeper::uninstall()
{
    delete installedKeeper().data();
}

void TWindowKeeper::keepButtonlessState(QWidget* widget)
{
    // A window manager may minimise or maximise a window that asks for neither (openbox
    // offers both on every dialog, and minimises a modal one with the window it belongs
    // to): a dialog or tool window without those buttons goes back to its normal state,
    // which shows the window it belongs to again too.
    if (!widget->isWindow())
        return;
    const Qt::WindowType type = widget->windowType();
    if (type != Qt::Dialog && type != Qt::Tool)
        return;
    const Qt::WindowFlags flags = widget->windowFlags();
    Qt::WindowStates refused;
    if (!(flags & Qt::WindowMinimizeButtonHint))
        refused |= Qt::WindowMinimized;
    if (!(flags & Qt::WindowMaximizeButtonHint))
        refused |= Qt::WindowMaximized | Qt::WindowFullScreen;
    if (!(widget->windowState() & refused))
        return;
    // After the state change has run its course in Qt.
    QMetaObject::invokeMethod(
        widget,
        [window = QPointer<QWidget>(widget), refused] {
            if (window && window->isVisible() && (window->windowState() & refused))
                window->setWindowState(window->windowState() & ~refused);
        },
        Qt::QueuedConnection);
}

namespace {

// A window shown before the window manager framed it, to be placed again with its frame,
// and where Qt had it then.
struct TAwaitingFrame {
    QPointer<QWidget> window;
    QPoint shownAt;
};

QList<TAwaitingFrame>& awaitingFrames()
{
    static QList<TAwaitingFrame> windows;
    return windows;
}

// The MDI area whose visible part this widget is, if any.
QMdiArea* areaOfViewport(QObject* watched)
{
    auto* viewport = static_cast<QWidget*>(watched);
    auto* area = qobject_cast<QMdiArea*>(viewport->parentWidget());
    return area && area->viewport() == viewport ? area : nullptr;
}

// A window placed before its frame was known, placed again by the same rule with its
// frame: centred again, or kept on the screen.
void placeFramed(QWidget* window)
{
    const QVariant centred = window->property(kCentredSize);
    if (centred.isValid())
        windowplacement::centreOnScreen(window, centred.toSize());
    else
        windowplacement::keepOnScreen(window);
}

// Once the window manager has framed a window shown before: placed again with its frame.
void placeWhenFramed(QWidget* window)
{
    if (!windowplacement::isFramed(window))
        return;
    // Framing moves the inside of a window placed by its frame's corner from that corner
    // by the frame's margins; any other move (the person's, or none while framing kept
    // the inside where it was) is not this one, and the window stays where it is.
    const auto waiting = std::find_if(awaitingFrames().begin(), awaitingFrames().end(),
                                      [window](const TAwaitingFrame& entry) { return entry.window == window; });
    if (waiting == awaitingFrames().end())
        return;
    const QMargins frame = window->windowHandle()->frameMargins();
    const bool framingMove = window->geometry().topLeft() == waiting->shownAt + QPoint(frame.left(), frame.top());
    awaitingFrames().erase(waiting);
    if (framingMove)
        placeFramed(window);
}

// A window or MDI area moved or resized: a window that waited for its frame is placed
// with it, and a smaller area keeps its MDI children whole.
void followGeometry(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move && !awaitingFrames().isEmpty()) {
        awaitingFrames().removeIf([](const TAwaitingFrame& entry) { return !entry.window; });
        for (const TAwaitingFrame& entry : QList<TAwaitingFrame>(awaitingFrames()))
            if (watched == entry.window.data())
                placeWhenFramed(entry.window);
        return;
    }
    if (event->type() != QEvent::Resize || !watched->isWidgetType())
        return;
    const auto* resize = static_cast<QResizeEvent*>(event);
    const QSize old = resize->oldSize();
    if (!old.isValid() || (resize->size().width() >= old.width() && resize->size().height() >= old.height()))
        return;
    if (QMdiArea* area = areaOfViewport(watched))
        for (QMdiSubWindow* child : area->subWindowList())
            if (child->isVisible())
                windowplacement::keepInArea(child);
}

// A top-level window as it shows: inside the usable area, and placed again once the
// window manager has framed it, where it has not yet.
void placeShown(QWidget* window)
{
    // A window the window system frames at once is placed with its frame now.
    if (windowplacement::isFramed(window)) {
        placeFramed(window);
        return;
    }
    windowplacement::keepOnScreen(window);
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return;
    awaitingFrames().removeIf([window](const TAwaitingFrame& entry) { return entry.window == window; });
    awaitingFrames().append({window, window->geometry().topLeft()});
}

}  // namespace

bool TWindowKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && watched->isWidgetType()) {
        keepButtonlessState(static_cast<QWidget*>(watched));
        return false;
    }
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        followGeometry(watched, event);
        return false;
    }
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (auto* child = qobject_cast<QMdiSubWindow*>(widget)) {
        windowplacement::keepInArea(child);
        return false;
    }
    if (!widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    // Menus, pop-up lists and tool tips are placed by the toolkit itself.
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool)
        return false;
    if (widget->isModal() && !widget->parentWidget()) {
        QWindow* handle = widget->windowHandle();
        QWidget* owner = QApplication::activeWindow();
        if (!owner || owner == widget)
            owner = applicationMainForm();
        if (handle && owner && owner != widget && owner->windowHandle())
            handle->setTransientParent(owner->windowHandle());
    }
    if (type != Qt::Window)
        windowplacement::widenForCaption(widget);
    if (type != Qt::Window && !widget->testAttribute(Qt::WA_Moved))
        windowplacement::centreOnOwner(widget);
    placeShown(widget);
    return false;
}
