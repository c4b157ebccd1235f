#pragma once
// The main window's command set as data: the main menu, the tool bar and the pop-up
// menus. The window builds its menus and buttons from these rows and gives each the
// handler it has; an item without a handler is either one that does nothing by design,
// one that is disabled by design, or one whose work is not in the program yet (disabled).
#include <QList>
#include <QString>

namespace maincommands {

enum TRowFlag : unsigned {
    rfSubmenu = 1u << 0,  // the row opens a submenu; the rows one level deeper belong to it
    rfSeparatorAfter = 1u << 1,
    rfDisabled = 1u << 2,  // disabled, no handler
    rfNoHandler = 1u << 3,  // enabled, does nothing when chosen
    rfFromView = 1u << 4,  // enabled from what the active window can do
    rfCheckable = 1u << 5,  // shows a check mark while its window is open
    rfTableItem = 1u << 6,  // a table item of the View menu (its window's factory name in `table`)
};

// One row of the main menu. Level 0 rows are the menu bar's menus; level 1 their items;
// level 2 the items of the level-1 submenu above.
struct TMenuRow {
    int level;
    const char* name;
    const char* caption;
    const char* shortcut;  // portable text of QKeySequence, or empty
    const char* hint;
    unsigned flags;
    const char* table;  // the factory name of a View table item, else empty
};

enum TButtonFlag : unsigned {
    bfSpacerAfter = 1u << 0,
    bfRight = 1u << 1,  // one of the buttons at the right end
    bfDisabledAtStart = 1u << 2,
    bfAlwaysDisabled = 1u << 3,
    bfFromView = 1u << 4,
};

// One tool-bar button. `item` names the menu item whose handler the button shares.
struct TButtonRow {
    const char* name;
    const char* hint;
    const char* item;
    const char* glyph;  // the short text drawn on the button's picture when the icon theme lacks its icon
    // The freedesktop names of its icon, the first that the icon theme has; none: the glyph.
    const char* icon;
    unsigned flags;
};

const QList<TMenuRow>& menuRows();
const QList<TButtonRow>& buttonRows();

// The items and buttons that follow what the active window can do.
const QList<QString>& viewDependentNames();

}  // namespace maincommands
