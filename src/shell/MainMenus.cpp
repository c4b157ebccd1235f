/*
 * Turns the rows of menuRows() and buttonRows() into QActions filed by name in m_actions, and
 * decides which of them are enabled. A chosen menu item or button goes by name through
 * runCommand(), which looks the handler up in m_handlers at that moment, so handlers can be set
 * after the menus are built. refreshCommandStates() derives the general state from flags and
 * handlers and ends in viewActivated(), which adds what the active child window can do. It uses
 * the looked-up actions without a null check, so buildMenus() and buildToolbar() must run before
 * it; buildPopups() likewise needs the tool bar.
 */
#include "shell/Main.h"

// The main window's menus, tool bar, status bar and pop-ups, built from the command
// table, and the rules that enable their commands.
#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>

#include "foundation/HtmlHelp.h"
#include "shell/MainCommands.h"
#include "ui/controls/LiteStatusBar.h"
#include "ui/framework/ClipboardController.h"
#include "ui/framework/ProgramIcons.h"

using namespace maincommands;

namespace {

// A tool-bar picture where the icon theme has none: the button's short text on a soft tile.
QIcon glyphIcon(const QString& glyph, bool right)
{
    QPixmap picture(24, 24);
    // A new pixmap has undefined pixels, and the tile's margin and rounded corners leave some of
    // them unpainted.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(90, 110, 140));
    painter.setBrush(right ? QColor(255, 236, 200) : QColor(222, 234, 250));
    // The half-pixel offsets centre the one-pixel outline on whole pixels, 1 to 22 of the 24,
    // which keeps its straight edges sharp.
    painter.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    QFont font = painter.font();
    font.setBold(true);
    // Longer texts get smaller letters to fit the tile: one character is 15 pixels high, two are
    // 11, three or more are 8.
    font.setPixelSize(glyph.size() <= 1 ? 15 : glyph.size() == 2 ? 11 : 8);
    painter.setFont(font);
    painter.setPen(QColor(30, 40, 70));
    painter.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, glyph);
    return QIcon(picture);
}

}  // namespace

// --- Building the window ---

void TfrmMain::buildMenus()
{
    // Holds the latest submenu opened at each level, so the order of the rows matters: a level-2
    // row lands in levels[1], the last level-1 submenu before it. A level-0 row must carry
    // rfSubmenu, since it has no parent entry to be added to.
    QMenu* levels[3] = {nullptr, nullptr, nullptr};
    for (const TMenuRow& row : menuRows()) {
        const QString name = QString::fromLatin1(row.name);
        const QString caption = QString::fromUtf8(row.caption);
        QAction* item = nullptr;
        if (row.flags & rfSubmenu) {
            QMenu* submenu = row.level == 0 ? menuBar()->addMenu(caption) : levels[row.level - 1]->addMenu(caption);
            submenu->setObjectName(name);
            if (row.level == 0) {
                // The menu bar has the keyboard only while one of its menus is open (see
                // TProgramStyle): a menu left by the arrow keys gives the menu bar the
                // keyboard, and with no field to hand it back to, the menu bar would keep
                // it, unseen, and open its menus at the next plain letters.
                QObject::connect(submenu, &QMenu::aboutToHide, this, [this] {
                    // Queued because the menu is still closing here. By the time the call runs, a
                    // neighbouring menu reached with the arrow keys has opened and counts as the
                    // active pop-up, so the menu bar keeps the keyboard then.
                    QMetaObject::invokeMethod(
                        this,
                        [this] {
                            if (!QApplication::activePopupWidget() && menuBar()->hasFocus())
                                menuBar()->clearFocus();
                        },
                        Qt::QueuedConnection);
                });
            }
            submenu->setToolTipsVisible(true);
            m_menus.insert(name, submenu);
            levels[row.level] = submenu;
            // A submenu is filed under its own entry in the parent, so m_actions finds submenus as
            // well as plain items.
            item = submenu->menuAction();
        } else {
            item = levels[row.level - 1]->addAction(caption);
        }
        item->setObjectName(name);
        // The text fields are tested by their first character, so a row must give an empty string,
        // not null, for a field it does not use.
        if (*row.shortcut)
            item->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        if (*row.hint) {
            item->setStatusTip(QString::fromUtf8(row.hint));
        }
        if (row.flags & rfCheckable)
            item->setCheckable(true);
        if (*row.table)
            item->setData(QString::fromLatin1(row.table));
        // The line goes into the menu that holds the row, not into a submenu the row has just
        // opened. The menu bar's own rows have no such parent and are left out.
        if ((row.flags & rfSeparatorAfter) && row.level > 0)
            levels[row.level - 1]->addSeparator();
        if (row.flags & rfCheckable) {
            // The check mark is the window's: it shows whether the window is open, so
            // choosing the item leaves it as it was for the command to read.
            QObject::connect(item, &QAction::triggered, this, [this, name, item](bool checked) {
                // Qt flips the mark before it emits triggered. For an open window the mark goes
                // from on to off, checked arrives as false, and this turns it on again, so
                // openDataEntryController() sees an open window. setChecked() does not emit
                // triggered, so nothing runs twice.
                item->setChecked(!checked);
                runCommand(name);
            });
        } else if (!(row.flags & rfSubmenu)) {
            QObject::connect(item, &QAction::triggered, this, [this, name] { runCommand(name); });
        }
        m_actions.insert(name, item);
    }
    // The menu table must hold submenus named Edit1, Search1 and Window1; the lookup gives null
    // for a missing one and the connection is not made.
    QObject::connect(m_menus.value(QStringLiteral("Edit1")), &QMenu::aboutToShow, this,
                     [this] { enableEditMenuItems(); });
    QObject::connect(m_menus.value(QStringLiteral("Search1")), &QMenu::aboutToShow, this,
                     [this] { disableFindMenuItems(); });
    // The Window menu lists the open child windows after its own items.
    QMenu* windows = m_menus.value(QStringLiteral("Window1"));
    QObject::connect(windows, &QMenu::aboutToShow, this, [this, windows] {
        // Drops the entries of the previous opening, known by their windowEntry property; the
        // menu's own items lack it and stay. actions() returns a copy of the list, so removing
        // while looping does not disturb the loop.
        for (QAction* entry : windows->actions())
            if (entry->property("windowEntry").toBool())
                windows->removeAction(entry), entry->deleteLater();
        const QList<QMdiSubWindow*> children = m_mdi->subWindowList();
        int number = 0;
        for (QMdiSubWindow* child : children) {
            // The separator comes with the first child only, so no stray line shows when no window
            // is open. It carries the property too and goes with the entries.
            if (number == 0) {
                QAction* line = windows->addSeparator();
                line->setProperty("windowEntry", true);
            }
            ++number;
            // The third window, titled Notes, becomes "&3 Notes" and answers to the key 3. The
            // title is put in last, so a percent sign in it is not taken for a place marker.
            QAction* entry = windows->addAction(QStringLiteral("&%1 %2").arg(number).arg(child->windowTitle()));
            entry->setProperty("windowEntry", true);
            entry->setCheckable(true);
            entry->setChecked(child == m_mdi->activeSubWindow());
            // The entry outlives the menu's closing and does not own the window; the guarded
            // pointer turns null if the window is destroyed first, and the choice then does
            // nothing.
            QPointer<QMdiSubWindow> target(child);
            QObject::connect(entry, &QAction::triggered, this, [this, target] {
                if (target)
                    m_mdi->setActiveSubWindow(target);
            });
        }
    });
}

void TfrmMain::buildToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("panelToolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setFixedHeight(34);
    m_toolbar->setIconSize(QSize(24, 24));
    // Holds only until buildPopups() switches the bar to its own pop-up menu.
    m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    // Takes the bar out of the list of bars that QMainWindow offers in its own context menu; the
    // bar itself stays visible.
    m_toolbar->toggleViewAction()->setVisible(false);
    bool rightStarted = false;
    for (const TButtonRow& row : buttonRows()) {
        const QString name = QString::fromLatin1(row.name);
        // An expanding blank widget before the first bfRight button pushes it and everything after
        // it to the right end, so the bfRight rows must come last in the table.
        if ((row.flags & bfRight) && !rightStarted) {
            auto* stretch = new QWidget(m_toolbar);
            stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            m_toolbar->addWidget(stretch);
            rightStarted = true;
        }
        const QIcon glyph = glyphIcon(QString::fromUtf8(row.glyph), row.flags & bfRight);
        // The field holds names separated by blanks; skipping empty parts makes an empty field an
        // empty list instead of one empty name.
        const QStringList iconNames = QString::fromLatin1(row.icon).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        auto* button = new QAction(TProgramIcons::themed(iconNames, glyph), QString(), this);
        button->setObjectName(name);
        button->setToolTip(QString::fromUtf8(row.hint));
        button->setStatusTip(QString::fromUtf8(row.hint));
        m_toolbar->addAction(button);
        if (QWidget* widget = m_toolbar->widgetForAction(button)) {
            widget->setObjectName(name);
            // A row without a menu item is a gap 12 pixels wide: it gets no connection below, and
            // refreshCommandStates() finds no item for it and disables it.
            if (!*row.item)
                widget->setFixedWidth(12);
        }
        if (row.flags & bfSpacerAfter)
            m_toolbar->addSeparator();
        const QString item = QString::fromLatin1(row.item);
        // The button runs the item's command directly without triggering the item, so a checkable
        // item's mark is not flipped and needs no restoring.
        if (!item.isEmpty())
            QObject::connect(button, &QAction::triggered, this, [this, item] { runCommand(item); });
        // Buttons share this table with the menu items, so their names must differ from the items'
        // names: a repeated name would replace the earlier entry.
        m_actions.insert(name, button);
    }
}

void TfrmMain::buildStatusBar()
{
    m_statusBar = new TLiteStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar"));
    m_statusBar->setFont(QFont(QStringLiteral("Tahoma")));
    m_statusBar->setFixedHeight(22);
    m_statusBar->setContextMenuPolicy(Qt::CustomContextMenu);
    // The pop-up is read when the user asks for it, so it may be created later, in buildPopups().
    QObject::connect(m_statusBar, &QWidget::customContextMenuRequested, this,
                     [this](const QPoint& at) { m_statusbarPopup->popup(m_statusBar->mapToGlobal(at)); });
    // Leaves QMainWindow without a status bar of its own; the bar is placed in a fixed tool bar at
    // the bottom instead.
    setStatusBar(nullptr);
    // Below the MDI area, as a bar of the window's own.
    auto* bottom = new QToolBar(this);
    bottom->setObjectName(QStringLiteral("statusArea"));
    bottom->setMovable(false);
    bottom->setFloatable(false);
    bottom->setContextMenuPolicy(Qt::PreventContextMenu);
    bottom->addWidget(m_statusBar);
    bottom->setStyleSheet(QStringLiteral("QToolBar { border: 0px; padding: 0px; spacing: 0px; }"));
    // Lets the bar take the full width of the tool bar that holds it, while its height stays at
    // 22.
    m_statusBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    addToolBar(Qt::BottomToolBarArea, bottom);
}

void TfrmMain::buildPopups()
{
    m_toolbarPopup = new QMenu(this);
    m_toolbarPopup->setObjectName(QStringLiteral("ToolbarPopup"));
    QAction* hideToolbar = m_toolbarPopup->addAction(QStringLiteral("Hide Toolbar"));
    hideToolbar->setObjectName(QStringLiteral("ShowToolbar1"));
    QObject::connect(hideToolbar, &QAction::triggered, this, [this] { setToolbarVisible(false); });
    m_actions.insert(hideToolbar->objectName(), hideToolbar);
    // Replaces the policy set in buildToolbar(), which must therefore have run; without this the
    // request signal below would not be emitted.
    m_toolbar->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(m_toolbar, &QWidget::customContextMenuRequested, this,
                     [this](const QPoint& at) { m_toolbarPopup->popup(m_toolbar->mapToGlobal(at)); });

    m_statusbarPopup = new QMenu(this);
    m_statusbarPopup->setObjectName(QStringLiteral("StatusbarPopup"));
    QAction* hideStatusbar = m_statusbarPopup->addAction(QStringLiteral("Hide Status Bar"));
    hideStatusbar->setObjectName(QStringLiteral("ShowStatusBar1"));
    QObject::connect(hideStatusbar, &QAction::triggered, this, [this] { setStatusbarVisible(false); });
    m_actions.insert(hideStatusbar->objectName(), hideStatusbar);

    m_mainPopup = new QMenu(this);
    m_mainPopup->setObjectName(QStringLiteral("MainPopup"));
    QAction* toolbarSwitch = m_mainPopup->addAction(QStringLiteral("Show Toolbar"));
    toolbarSwitch->setObjectName(QStringLiteral("ShowToolbar2"));
    QAction* statusSwitch = m_mainPopup->addAction(QStringLiteral("Show Status Bar"));
    statusSwitch->setObjectName(QStringLiteral("ShowStatusBar2"));
    QObject::connect(toolbarSwitch, &QAction::triggered, this, [this] { setToolbarVisible(!getToolbarVisible()); });
    QObject::connect(statusSwitch, &QAction::triggered, this, [this] { setStatusbarVisible(!getStatusbarVisible()); });
    // The bars can also be hidden from their own pop-ups, so the captions are worked out at each
    // opening. After a hide from the tool bar's pop-up, this one offers "Show Toolbar".
    QObject::connect(m_mainPopup, &QMenu::aboutToShow, this, [this, toolbarSwitch, statusSwitch] {
        toolbarSwitch->setText(getToolbarVisible() ? QStringLiteral("Hide Toolbar") : QStringLiteral("Show Toolbar"));
        statusSwitch->setText(getStatusbarVisible() ? QStringLiteral("Hide Statusbar")
                                                    : QStringLiteral("Show Statusbar"));
    });
    m_actions.insert(toolbarSwitch->objectName(), toolbarSwitch);
    m_actions.insert(statusSwitch->objectName(), statusSwitch);
}

void TfrmMain::showMainPopup(const QPoint& globalPosition)
{
    m_mainPopup->popup(globalPosition);
}

// --- Command states ---

void TfrmMain::setCommandHandler(const QString& itemName, std::function<void()> handler)
{
    // An empty function withdraws the command; an item that depends on its handler is then greyed
    // by the refresh.
    if (handler)
        m_handlers.insert(itemName, std::move(handler));
    else
        m_handlers.remove(itemName);
    refreshCommandStates();
}

namespace {

// The table is created at first use, so commands can be registered before a main window exists.
QHash<QString, std::function<void()>>& programCommands()
{
    static QHash<QString, std::function<void()>> commands;
    return commands;
}

}  // namespace

void TfrmMain::setProgramCommand(const QString& itemName, std::function<void()> handler)
{
    // The program's table takes a copy, which must happen before the handler is moved into the
    // window below. With no window yet, the copy waits for installProgramCommands().
    if (handler)
        programCommands().insert(itemName, handler);
    else
        programCommands().remove(itemName);
    if (TfrmMain* main = instance())
        main->setCommandHandler(itemName, std::move(handler));
}

// A registered command replaces a handler of the same name. The enabled states are not touched
// here; they follow at the next refreshCommandStates().
void TfrmMain::installProgramCommands()
{
    for (auto it = programCommands().cbegin(); it != programCommands().cend(); ++it)
        m_handlers.insert(it.key(), it.value());
}

void TfrmMain::refreshCommandStates()
{
    for (const TMenuRow& row : menuRows()) {
        if (row.flags & rfSubmenu)
            continue;
        const QString name = QString::fromLatin1(row.name);
        QAction* item = m_actions.value(name);
        // The first matching flag decides: a disabled row stays grey even with a handler, and a
        // table item depends on the window factories, not on m_handlers.
        if (row.flags & (rfDisabled | rfFromView))
            item->setEnabled(false);
        else if (row.flags & rfTableItem)
            item->setEnabled(TTableWindows::instance().hasFactory());
        else if (row.flags & rfNoHandler)
            item->setEnabled(true);
        else
            item->setEnabled(m_handlers.contains(name));
    }
    // Submenus whose items are all out of reach are greyed with them.
    for (QMenu* submenu : std::as_const(m_menus)) {
        // Menus added through the menu bar have it as their parent and are never greyed here.
        if (submenu->parent() == menuBar() || !submenu->menuAction())
            continue;
        bool any = false;
        for (QAction* item : submenu->actions())
            any = any || (!item->isSeparator() && item->isEnabled());
        // Window1 gets its window entries only when it opens, so a count made now could miss them.
        if (submenu->objectName() != QLatin1String("Window1"))
            submenu->menuAction()->setEnabled(any);
    }
    // Runs after the items are settled, because a button copies the state of its item; an empty or
    // unknown item name gives null and disables the button.
    for (const TButtonRow& row : buttonRows()) {
        QAction* button = m_actions.value(QString::fromLatin1(row.name));
        const QString item = QString::fromLatin1(row.item);
        if (row.flags & (bfAlwaysDisabled | bfDisabledAtStart | bfFromView))
            button->setEnabled(false);
        else
            button->setEnabled(m_actions.value(item) && m_actions.value(item)->isEnabled());
    }
    // Must follow the loops, since it overrides what flags and handlers gave these three.
    const bool helpOn = helpAvailable();
    m_actions.value(QStringLiteral("Contents1"))->setEnabled(helpOn);
    m_actions.value(QStringLiteral("Index1"))->setEnabled(helpOn);
    m_actions.value(QStringLiteral("cmdHelp"))->setEnabled(helpOn);
    // Undo, Redo, Print and Find follow what the active window can do.
    viewActivated(nullptr);
}

void TfrmMain::runCommand(const QString& itemName)
{
    // The handler is copied out first, so a command may replace or remove its own handler while it
    // runs. A name without a handler does nothing.
    const auto handler = m_handlers.value(itemName);
    if (handler)
        handler();
}

// Finds menu items, submenu entries, buttons and pop-up commands alike; an unknown name gives
// null.
QAction* TfrmMain::action(const QString& name) const
{
    return m_actions.value(name);
}

QMenu* TfrmMain::menu(const QString& name) const
{
    return m_menus.value(name);
}

// Lists the names in table order, items before buttons. Submenus and the commands created in
// buildPopups() are not added.
QStringList TfrmMain::commandNames() const
{
    QStringList names;
    for (const TMenuRow& row : menuRows())
        if (!(row.flags & rfSubmenu))
            names << QString::fromLatin1(row.name);
    for (const TButtonRow& row : buttonRows())
        names << QString::fromLatin1(row.name);
    return names;
}

void TfrmMain::enableEditMenuItems()
{
    mainGuarded("enableEditMenuItems", [&] {
        TClipboardController& controller = clipboard();
        // All four answers are collected before an action changes, so a query that throws leaves
        // every state as it was.
        const std::pair<const char*, bool> abilities[] = {
            {"Cut", controller.canCut()},
            {"Copy", controller.canCopy()},
            {"Paste", controller.canPaste()},
            {"Delete", controller.canDelete()},
        };
        for (const auto& [what, can] : abilities) {
            // Each ability sets a pair: "Cut" gives the item Cut1 and the button cmdCut, and both
            // must exist.
            m_actions.value(QLatin1String(what) + QLatin1Char('1'))->setEnabled(can);
            m_actions.value(QStringLiteral("cmd") + QLatin1String(what))->setEnabled(can);
        }
    });
}

void TfrmMain::disableFindMenuItems()
{
    m_actions.value(QStringLiteral("Find1"))->setEnabled(false);
    m_actions.value(QStringLiteral("FindAgain1"))->setEnabled(false);
}

// Reads the active window from the MDI area and ignores its argument, which is why
// refreshCommandStates() can pass null.
void TfrmMain::viewActivated(QObject* view)
{
    // Failures carry this operation name in their trace, not the method's.
    mainGuarded("CMViewActivate", [&] {
        QMdiSubWindow* active = m_mdi->activeSubWindow();
        // Without an active window, or when no view is found for its widget, child is null and all
        // the abilities below come out false.
        TView* child = active ? TView::ofWidget(active->widget()) : nullptr;
        (void)view;
        const bool undo = child && child->canUndo();
        const bool redo = child && child->canRedo();
        const bool print = child && child->canPrint();
        m_actions.value(QStringLiteral("cmdUndo"))->setEnabled(undo);
        m_actions.value(QStringLiteral("Undo1"))->setEnabled(undo);
        m_actions.value(QStringLiteral("cmdRedo"))->setEnabled(redo);
        m_actions.value(QStringLiteral("Redo1"))->setEnabled(redo);
        m_actions.value(QStringLiteral("cmdPrint"))->setEnabled(print);
        m_actions.value(QStringLiteral("Print1"))->setEnabled(print);
        m_actions.value(QStringLiteral("Find1"))->setEnabled(child && child->canFind());
        m_actions.value(QStringLiteral("FindAgain1"))->setEnabled(child && child->canFindAgain());
    });
}
