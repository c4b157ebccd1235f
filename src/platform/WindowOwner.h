#pragma once
// The window a dialog or tool window belongs to, as the window manager knows it: on X11
// the owner's native window named in the window's WM_TRANSIENT_FOR, which keeps the
// window above its owner. The toolkit names it only when the window is shown, so when
// the owner's native window is made anew (a window that takes a page view is) while the
// window shows, the window manager would go on taking it for the owner of nothing.
class QWindow;

namespace windowowner {

// Names the owner's present native window as the owner of a shown window; nothing where
// the window system is not X11 or either has no native window.
void announce(const QWindow* window, const QWindow* owner);

}  // namespace windowowner
