#pragma once
// The desktop of the tests in this folder: a real X server with a window manager
// (scripts/x-session.sh), which places, frames and stacks the program's windows as a
// person's desktop does. What the window manager made of a window is read from the server
// itself, and the tests wait on the window manager's answers, never for a fixed time.
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>

#include "data/LookupSchema.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/records/RecordWindows.h"
#include "dataentry/wizards/WizardCommands.h"
#include "foundation/HtmlHelp.h"
#include "output/letters/Letters.h"
#include "output/reports/ReportCommands.h"
#include "shell/MainWindowFixture.h"
#include "ui/framework/Screen.h"
#include "ui/web/Browser.h"

// Rectangles in test failures, readable: x,y widthxheight.
inline std::ostream& operator<<(std::ostream& out, const QRect& rect)
{
    return out << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height();
}

namespace quillory::test::x11 {

inline xcb_connection_t* connection()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

inline xcb_window_t root()
{
    xcb_connection_t* c = connection();
    return c ? xcb_setup_roots_iterator(xcb_get_setup(c)).data->root : 0;
}

inline xcb_atom_t atom(const char* name)
{
    xcb_connection_t* c = connection();
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                         &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit items of a window's property (windows, cardinals); empty when it has none.
inline QList<uint32_t> property(xcb_window_t window, const char* name)
{
    xcb_connection_t* c = connection();
    const auto cookie = xcb_get_property(c, 0, window, atom(name), XCB_ATOM_ANY, 0, 4096);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                          &std::free);
    QList<uint32_t> items;
    if (!reply || reply->format != 32)
        return items;
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        items.append(values[i]);
    return items;
}

inline xcb_window_t windowOf(const QWidget* widget)
{
    return widget && widget->windowHandle() ? static_cast<xcb_window_t>(widget->windowHandle()->winId()) : 0;
}

// The windows the window manager manages, lowest first.
inline QList<uint32_t> stacking()
{
    return property(root(), "_NET_CLIENT_LIST_STACKING");
}

// The place of the window in the stacking order (0 the lowest), -1 when not managed.
inline qsizetype stackIndex(const QWidget* widget)
{
    return stacking().indexOf(windowOf(widget));
}

// The window's frame on the screen as the window manager drew it: the window's place on
// the root window with the frame extents the window manager announces around it.
inline QRect frameOnScreen(const QWidget* widget)
{
    xcb_connection_t* c = connection();
    const xcb_window_t window = windowOf(widget);
    if (!c || !window)
        return {};
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root(), 0, 0), nullptr), &std::free);
    if (!geometry || !origin)
        return {};
    const QList<uint32_t> extents = property(window, "_NET_FRAME_EXTENTS");  // left, right, top, bottom
    const QRect client(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    if (extents.size() != 4)
        return client;
    return client.adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
}

// The window that has the keyboard: the X server's input focus.
inline xcb_window_t inputFocus()
{
    xcb_connection_t* c = connection();
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> reply(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    return reply ? reply->focus : xcb_window_t(XCB_NONE);
}

// The window the window manager made the active one.
inline xcb_window_t activeWindow()
{
    return property(root(), "_NET_ACTIVE_WINDOW").value(0, XCB_NONE);
}

// Waits until the window has the keyboard, as the X server and the window manager say
// and as the program knows it.
inline bool waitUntilItHasTheKeyboard(const QWidget* widget)
{
    return QTest::qWaitFor([&] {
        return inputFocus() == windowOf(widget) && activeWindow() == windowOf(widget) && widget->isActiveWindow();
    });
}

// Key symbols of keys without a letter (a letter's or digit's symbol is its ASCII code).
constexpr xcb_keysym_t kAltKey = 0xffe9;
constexpr xcb_keysym_t kControlKey = 0xffe3;
constexpr xcb_keysym_t kReturnKey = 0xff0d;
constexpr xcb_keysym_t kEscapeKey = 0xff1b;
constexpr xcb_keysym_t kLeftKey = 0xff51;

// The key of the keyboard that gives the symbol without a modifier; 0 when none does.
inline xcb_keycode_t keyCodeOf(xcb_keysym_t symbol)
{
    xcb_connection_t* c = connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const auto count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr),
        &std::free);
    if (!mapping)
        return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    for (int code = 0; code < count; ++code)
        if (symbols[code * mapping->keysyms_per_keycode] == symbol)
            return static_cast<xcb_keycode_t>(setup->min_keycode + code);
    return 0;
}

// A person presses the keys one after the other and lets them go in the opposite order
// (Alt, then V: Alt+V), on the keyboard of the X server, which gives them to the window
// that has the keyboard.
inline void pressKeys(std::initializer_list<xcb_keysym_t> keys)
{
    xcb_connection_t* c = connection();
    for (const xcb_keysym_t key : keys)
        xcb_test_fake_input(c, XCB_KEY_PRESS, keyCodeOf(key), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        xcb_test_fake_input(c, XCB_KEY_RELEASE, keyCodeOf(*key), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
}

// A person types the text (lower-case letters and digits) on the keyboard.
inline void typeText(const char* text)
{
    for (const char* letter = text; *letter; ++letter)
        pressKeys({xcb_keysym_t(static_cast<unsigned char>(*letter))});
}

// A person typing at their own pace from now on: the X server spaces the keys itself, on
// a connection of their own (a connection waiting for its keys holds up nothing of the
// program's).
class Typist {
public:
    Typist() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~Typist()
    {
        waitUntilTyped();
        xcb_disconnect(m_connection);
    }
    Typist(const Typist&) = delete;
    Typist& operator=(const Typist&) = delete;

    // Each letter (lower-case letters and digits) pressed `pause` milliseconds after the
    // one before; returns at once.
    void type(const char* text, int pause)
    {
        for (const char* letter = text; *letter; ++letter) {
            const xcb_keycode_t key = keyCodeOf(xcb_keysym_t(static_cast<unsigned char>(*letter)));
            xcb_test_fake_input(m_connection, XCB_KEY_PRESS, key, letter == text ? XCB_CURRENT_TIME : uint32_t(pause),
                                XCB_NONE, 0, 0, 0);
            xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        }
        xcb_flush(m_connection);
    }
    // Returns once every key has been pressed; the program does nothing meanwhile, as
    // when it is busy.
    void waitUntilTyped()
    {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    xcb_connection_t* m_connection;
};

// A person clicks the left mouse button at the point of the screen.
inline void clickAt(const QPoint& global)
{
    xcb_connection_t* c = connection();
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root(), static_cast<int16_t>(global.x()),
                        static_cast<int16_t>(global.y()), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
}

// A person clicks at the point of the screen, and the program has the click: a window
// manager that gives a window the keyboard at a click hands the click itself on a moment
// later, after keys typed meanwhile may have arrived. False when no click arrived.
inline bool clickAtAndWait(const QPoint& global)
{
    struct Releases final : QObject {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            seen = seen || event->type() == QEvent::MouseButtonRelease;
            return false;
        }
    } releases;
    qApp->installEventFilter(&releases);
    clickAt(global);
    const bool arrived = QTest::qWaitFor([&] { return releases.seen; });
    qApp->removeEventFilter(&releases);
    return arrived;
}

// The program's windows that the X server gave the keyboard to while it was installed,
// in order, as the program read the news.
class KeyboardNews final : public QAbstractNativeEventFilter {
public:
    KeyboardNews() { qApp->installNativeEventFilter(this); }
    ~KeyboardNews() override { qApp->removeNativeEventFilter(this); }
    KeyboardNews(const KeyboardNews&) = delete;
    KeyboardNews& operator=(const KeyboardNews&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_FOCUS_IN)
            return false;
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        // Not the news that the pointer lies over a window while the keyboard is elsewhere.
        if (focus->detail != XCB_NOTIFY_DETAIL_POINTER)
            given.append(focus->event);
        return false;
    }

    QList<xcb_window_t> given;
};

// Waits until the window is shown on the screen in its window manager's frame.
inline bool waitForFrame(QWidget* widget)
{
    const bool exposed = QTest::qWaitForWindowExposed(widget);
    const bool framed = QTest::qWaitFor(
        [widget] { return !property(windowOf(widget), "_NET_FRAME_EXTENTS").isEmpty() && stackIndex(widget) >= 0; });
    if (!exposed || !framed)
        ADD_FAILURE() << "exposed " << exposed << ", extents " << property(windowOf(widget), "_NET_FRAME_EXTENTS").size()
                      << ", managed " << (stackIndex(widget) >= 0);
    return exposed && framed;
}

// Waits until the window manager stacks `upper` above `lower`.
inline bool waitUntilAbove(const QWidget* upper, const QWidget* lower)
{
    return QTest::qWaitFor([&] {
        const QList<uint32_t> order = stacking();
        const qsizetype top = order.indexOf(windowOf(upper));
        const qsizetype bottom = order.indexOf(windowOf(lower));
        return top >= 0 && bottom >= 0 && top > bottom;
    });
}

// The user moves and sizes a window on the desktop (the window manager frames it there).
// True once both the X server and Qt know the window's new frame.
inline bool placeByHand(QWidget* widget, const QRect& frame)
{
    const QMargins margins = widget->windowHandle()->frameMargins();
    widget->resize(frame.size().shrunkBy(margins));
    widget->windowHandle()->setFramePosition(frame.topLeft());
    // Qt follows the window manager's news a moment later.
    return QTest::qWaitFor(
        [&] { return frameOnScreen(widget) == frame && widget->windowHandle()->frameGeometry() == frame; });
}

// Whether the window manager shows the window maximised (across and down).
inline bool maximisedOnScreen(const QWidget* widget)
{
    const QList<uint32_t> state = property(windowOf(widget), "_NET_WM_STATE");
    return state.contains(atom("_NET_WM_STATE_MAXIMIZED_VERT")) && state.contains(atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

// The columns of the window's title bar, as the window manager drew it on the screen,
// in which something other than the bar's background shows (its icon, its caption, its
// buttons), from the frame's left edge.
inline QList<bool> titleBarInk(const QWidget* widget)
{
    xcb_connection_t* c = connection();
    const QRect frame = frameOnScreen(widget);
    const QList<uint32_t> extents = property(windowOf(widget), "_NET_FRAME_EXTENTS");
    QList<bool> ink;
    if (!c || frame.isEmpty() || extents.size() != 4 || extents[2] < 8)
        return ink;
    const auto width = static_cast<uint16_t>(frame.width());
    const auto height = static_cast<uint16_t>(extents[2]);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root(), static_cast<int16_t>(frame.x()),
                                          static_cast<int16_t>(frame.y()), width, height, ~0U),
                            nullptr),
        &std::free);
    if (!image || xcb_get_image_data_length(image.get()) < width * height * 4)
        return ink;
    const auto* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image.get()));
    const auto differs = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 48)
                return true;
        return false;
    };
    ink.fill(false, width);
    // The bar's background is the same along each row (a gradient from top to bottom): the
    // colour most of the row shows. The border rows at the top and the bottom are left out.
    for (int y = 2; y < height - 2; ++y) {
        const uint32_t* row = pixels + y * width;
        QHash<uint32_t, int> seen;
        uint32_t background = row[0];
        for (int x = 0; x < width; ++x)
            if (++seen[row[x] & 0xFFFFFF] > seen[background & 0xFFFFFF])
                background = row[x];
        for (int x = 2; x < width - 2; ++x)
            if (differs(row[x], background))
                ink[x] = true;
    }
    return ink;
}

// Asks the window manager what the user asks of a window through its frame or a pager
// (a request the window manager answers by its own rules, with its data).
inline void askWindowManager(const QWidget* widget, const char* request, std::initializer_list<uint32_t> data)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = windowOf(widget);
    message.type = atom(request);
    int i = 0;
    for (const uint32_t item : data)
        message.data.data32[i++] = item;
    xcb_send_event(connection(), 0, root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection());
}

// The source of a request: a pager or taskbar, which stands for the user's own request.
constexpr uint32_t kUserRequest = 2;

// The user closes the window with its frame's close button: the window manager asks the
// window to close. True once the window is gone from the screen.
inline bool closeByHand(QWidget* widget)
{
    askWindowManager(widget, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, kUserRequest});
    const QPointer<QWidget> watched(widget);
    return QTest::qWaitFor([&] { return !watched || !watched->isVisible(); });
}

// The window's state as the window manager keeps it (ICCCM): 1 normal, 3 minimised;
// 0 when it has none.
inline uint32_t windowManagerState(const QWidget* widget)
{
    return property(windowOf(widget), "WM_STATE").value(0, 0);
}

// The user minimises the window with its frame's button.
inline void minimiseByHand(const QWidget* widget)
{
    askWindowManager(widget, "WM_CHANGE_STATE", {3});  // IconicState
}

// The user maximises the window with its frame's button (or a double click on its title).
inline void maximiseByHand(const QWidget* widget)
{
    askWindowManager(widget, "_NET_WM_STATE",
                     {1 /* add */, atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ"),
                      kUserRequest});
}

// Waits until the window manager has handled every request sent so far about the window:
// it answers one more, harmless, request last.
inline bool waitForWindowManager(const QWidget* widget)
{
    const uint32_t marker = atom("_NET_WM_STATE_SKIP_PAGER");
    const bool had = property(windowOf(widget), "_NET_WM_STATE").contains(marker);
    askWindowManager(widget, "_NET_WM_STATE", {2 /* toggle */, marker, 0, kUserRequest});
    return QTest::qWaitFor([&] { return property(windowOf(widget), "_NET_WM_STATE").contains(marker) != had; });
}

// The widget shows whole in its window: none of the widgets it lies in cuts it off.
inline bool showsWhole(const QWidget* widget)
{
    if (!widget->isVisible())
        return false;
    QRect shown = widget->rect();
    for (const QWidget* inside = widget; !inside->isWindow(); inside = inside->parentWidget()) {
        shown.translate(inside->pos());
        if (!inside->parentWidget()->rect().contains(shown))
            return false;
    }
    return true;
}

// With QUILLORY_SCREENS set, a picture of the whole screen as the person sees it (window
// manager's frames included) in that folder.
inline void saveDesktop(const QString& name)
{
    const QString folder = qEnvironmentVariable("QUILLORY_SCREENS");
    if (folder.isEmpty() || !QGuiApplication::primaryScreen())
        return;
    QDir().mkpath(folder);
    // Every window painted on the screen as it stands now (the main window draws through
    // OpenGL, which shows its frames a moment later): for a picture only, never for a check.
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (shown->isVisible())
            shown->repaint();
    QTest::qWait(250);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG");
}

// The main window of the program on the real desktop: started as the program starts it
// (its window keeper installed), shown, and framed by the window manager.
class XMainWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "the desktop tests run on an X server with a window manager: scripts/x-session.sh <test program>";
        ASSERT_FALSE(property(root(), "_NET_SUPPORTING_WM_CHECK").isEmpty()) << "no window manager runs";
        MainWindowFixture::SetUp();
        // The program's windows, as its start-up hands them to the main window.
        installRecordWindows();
        installWizards();
        installLetters();
        installReports();
        TWindowKeeper::install();
    }
    void TearDown() override
    {
        UnloadHtmlHelp();
        TWindowKeeper::uninstall();
        MainWindowFixture::TearDown();
    }

    // The program's help pages, from the source's resources; unloaded after the test.
    static bool loadHelp() { return LoadHtmlHelp(QStringLiteral(QUILLORY_SOURCE_DIR "/resources")); }

    // Opens the help pages in the program's browser window (the Help command); the
    // window once shown on the screen, null when none opened.
    TfrmBrowser* openHelp()
    {
        window->action(QStringLiteral("cmdHelp"))->trigger();
        for (QMdiSubWindow* child : window->mdiArea()->subWindowList())
            if (auto* browser = dynamic_cast<TfrmBrowser*>(child->widget()))
                return QTest::qWaitForWindowExposed(browser) ? browser : nullptr;
        return nullptr;
    }

    // Runs the main window's start-up and shows it as the program does (as the program's
    // only main window); false when the start-up fails or the window never shows.
    bool startShown()
    {
        window = std::make_unique<TfrmMain>();
        window->setSecretStore(&secrets);
        // Its shut-down ends the application, which closes the program's other windows.
        window->setQuitsApplication(true);
        if (!window->FormCreate())
            return false;
        window->show();
        return waitForFrame(window.get());
    }

    // A window of the program that opened after the main window started: not the main
    // window, not its to-do list.
    QWidget* newWindow() const
    {
        if (QWidget* modal = QApplication::activeModalWidget())
            return modal;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget != window.get() && widget->isVisible() &&
                widget->objectName() != QStringLiteral("frmToDoList") &&
                (widget->windowType() == Qt::Dialog || widget->windowType() == Qt::Tool))
                return widget;
        return nullptr;
    }

    // Runs `open`, which opens a dialog (modal or not); once the window manager framed the
    // dialog, runs `check` on it and closes it.
    void withNewDialog(const std::function<void()>& open, const std::function<void(QWidget*)>& check, const char* name)
    {
        SCOPED_TRACE(name);
        bool seen = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* dialog = newWindow();
            if (!dialog || seen)
                return;
            seen = true;
            poll.stop();
            EXPECT_TRUE(waitForFrame(dialog));
            check(dialog);
            if (auto* box = qobject_cast<QDialog*>(dialog); box && box->isModal())
                box->reject();
            else
                dialog->close();
        });
        poll.start();
        open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen; }));
        poll.stop();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !newWindow(); }));
    }

    // The record window of that title that the main window's area shows, null when none.
    TfrmDataEntryView* recordWindow(const QString& title) const
    {
        for (QMdiSubWindow* frame : window->mdiArea()->subWindowList())
            if (auto* view = qobject_cast<TfrmDataEntryView*>(frame->widget());
                view && frame->isVisible() && view->windowTitle() == title)
                return view;
        return nullptr;
    }

    // The lists that Medical Bills reads (the bills' visits and provider accounts and the
    // bills themselves), long enough for the "Please Wait" window: opening the window runs
    // three jobs. They are read afresh at the next opening, as at the program's first.
    static constexpr const char* kBillsLongLists[] = {"MedicalVisit", "HealthcareProviderAccount", "MedicalBill"};
    void lengthenTheBillsLists()
    {
        for (const char* table : kBillsLongLists)
            ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO %1 (Identifier, Description) WITH RECURSIVE n(i) AS "
                                                "(SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
                                                "SELECT i, '%1 ' || i FROM n")
                                     .arg(QLatin1String(table))));
        forgetTheBillsLists();
    }
    static void forgetTheBillsLists()
    {
        for (const char* table : kBillsLongLists)
            TLookupSchemaCollection::instance().tableChanged(QLatin1String(table));
    }

    // The usable area of the screen, as the window manager announces it.
    static QRect workArea()
    {
        const QList<uint32_t> area = property(root(), "_NET_WORKAREA");
        return area.size() >= 4 ? QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3])) : QRect();
    }
};

}  // namespace quillory::test::x11
