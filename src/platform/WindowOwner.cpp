/*
 * Rewrites the window's owner property directly over Qt's own XCB connection; built without XCB,
 * it does nothing.
 */
#include "platform/WindowOwner.h"

#include <QGuiApplication>
#include <QWindow>

#if QUILLORY_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace windowowner {

void announce(const QWindow* window, const QWindow* owner)
{
#if QUILLORY_HAVE_XCB
    // winId() would create a missing native window, so both handles are checked first.
    if (!window || !owner || !window->handle() || !owner->handle())
        return;
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto ownerId = static_cast<xcb_window_t>(owner->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
    // XCB buffers requests; flushing sends the change now.
    xcb_flush(connection);
#else
    (void)window;
    (void)owner;
#endif
}

}  // namespace windowowner
