#pragma once
// The desktop as the program's windows see it: the area they may use on each screen (the
// screen less its panels and docks), behind a seam that tests script, and the rules that
// keep every window, dialog and MDI child inside that area when it opens.
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWindow>

class QMdiSubWindow;
class QWidget;

class IScreen {
public:
    virtual ~IScreen() = default;
    // The usable area of the screen that holds `point`, or of the primary screen when no
    // screen holds it.
    virtual QRect availableGeometry(const QPoint& point) const = 0;
};

class TScreen {
public:
    // The installed desktop (the real one unless a test installed its own).
    static const IScreen& current();
    // nullptr: the real desktop again.
    static void setScreen(const IScreen* screen);
    static QRect availableAt(const QPoint& point) { return current().availableGeometry(point); }
};

namespace windowplacement {

// The rectangle moved onto `area`; what does not fit is taken from its size down to
// `minimum`, and a window still too large keeps its top left corner in the area.
QRect fitInto(const QRect& rect, const QRect& area, const QSize& minimum);
// A rectangle of the size (no larger than the area) in the middle of the area.
QRect centredIn(const QSize& size, const QRect& area);

// The frame the window manager draws around a top-level window (the main window's when
// the window has none yet).
QMargins frameMargins(const QWidget* window);
// Whether the window manager has framed the window (a window it gives no frame never is).
bool isFramed(const QWidget* window);

// A page that scrolls to the part of `content` that the room it is given cannot show
// (content as large as the room where it fits), so that a window holding it can be made
// smaller than its content.
QWidget* scrollingPage(QWidget* content);

// A top-level window, its frame included, moved into the usable area of its screen, and
// shrunk as far as its layout allows (also below a size that was fixed; a window without
// a layout keeps its size).
void keepOnScreen(QWidget* window);
// A top-level window of the size (its inside) centred, its frame included, in the usable
// area of the screen, and no larger than that area. A window not framed yet is centred
// again once the window manager has framed it.
void centreOnScreen(QWidget* window, const QSize& size);
// A top-level window (a dialog, a tool window) centred, its frame included, on its owner's
// frame: the window of its parent, else the window it stays above, else the main window;
// on the usable area of the screen when none of them shows. It stays inside that area.
void centreOnOwner(QWidget* window);
// A dialog or tool window that is narrower than its caption needs is made as wide as its
// caption, as far as the screen has room: its title bar shows the caption whole.
void widenForCaption(QWidget* window);
// An MDI child moved (and shrunk as far as its widget can be) into the visible part of
// its area.
void keepInArea(QMdiSubWindow* child);

}  // namespace windowplacement

// Watches the program's windows as they open: every top-level window and MDI child
// opens inside the usable desktop (a window is fitted again once the window manager has
// framed it, and MDI children again when their area becomes smaller), a modal box without
// an owner is owned by the active window, so that the window manager shows it above the
// program's other windows, and a dialog or tool window that nobody placed opens over its
// owner (the window manager would put it in a corner of the screen), as wide as its
// caption needs; one without a minimise or maximise button is neither.
class TWindowKeeper final : public QObject {
public:
    // Installs the one keeper on the application (once); uninstall takes it away.
    static void install();
    static void uninstall();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TWindowKeeper() = default;
    // A dialog or tool window that the window manager minimised or maximised although it
    // has no such button is made normal again.
    static void keepButtonlessState(QWidget* widget);
};
