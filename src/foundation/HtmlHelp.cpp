/*
 * Finds the folder of help pages, maps a help command to a page file and hands that page to the
 * registered viewer. Folder and viewer sit in one shared state, where a non-empty folder is what
 * counts as loaded. Showing a page needs both a successful load and a viewer, while closing needs
 * only the viewer.
 */
#include "foundation/HtmlHelp.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/System.h"
#include "foundation/VantrellException.h"

namespace {

struct HelpState {
    QString folder;  // empty: not loaded
    // Not owned: nothing here deletes it, so it has to outlive its registration.
    IHelpViewer* viewer = nullptr;
};

HelpState& state()
{
    static HelpState value;
    return value;
}

QString indexPage(const QString& folder)
{
    return folder + QStringLiteral("/index.html");
}

}  // namespace

bool LoadHtmlHelp()
{
    if (helpAvailable())
        return true;
    return LoadHtmlHelp(TSystem::instance().getDataFolder());
}

bool LoadHtmlHelp(const QString& dataFolder)
{
    return failure::guardedShort<TVantrellException>(4101, "LoadHtmlHelp", [&] {
        if (helpAvailable())
            return true;
        if (dataFolder.isEmpty())
            return false;
        const QString folder = QDir::cleanPath(dataFolder + QStringLiteral("/help"));
        // The index page must exist before the folder is accepted, because helpPage later falls
        // back to it without checking.
        if (!QFileInfo(indexPage(folder)).isFile())
            return false;
        state().folder = folder;
        return true;
    });
}

void UnloadHtmlHelp()
{
    failure::guardedShort<TVantrellException>(4100, "UnloadHtmlHelp", [] {
        if (!helpAvailable())
            return;
        // The viewer stays registered after its windows close, so a later load can use it again.
        if (state().viewer)
            state().viewer->closeAll();
        state().folder.clear();
    });
}

bool helpAvailable()
{
    return !state().folder.isEmpty();
}

QString helpFolder()
{
    return state().folder;
}

QString helpPage(int command, int data)
{
    if (!helpAvailable())
        return {};
    const QString index = indexPage(state().folder);
    switch (command) {
    case HH_DISPLAY_TOPIC:
    case HH_DISPLAY_INDEX: return index;
    case HH_HELP_CONTEXT: {
        const QString topic = state().folder + QLatin1Char('/') + QString::number(data) + QStringLiteral(".html");
        // Data 42 opens 42.html if that file exists; zero, a negative number or a missing topic
        // gives the index.
        return data > 0 && QFileInfo(topic).isFile() ? topic : index;
    }
    default: return {};
    }
}

bool HtmlHelp(QWidget* owner, const QString& helpFile, int command, int data)
{
    (void)helpFile;
    IHelpViewer* viewer = state().viewer;
    if (!viewer)
        return false;
    // Handled before the page lookup, which has no page for this command and would end the call
    // with false.
    if (command == HH_CLOSE_ALL) {
        viewer->closeAll();
        return true;
    }
    const QString page = helpPage(command, data);
    if (page.isEmpty())
        return false;
    viewer->showPage(owner, page);
    return true;
}

IHelpViewer* setHelpViewer(IHelpViewer* viewer)
{
    // The previous viewer is returned so that a caller can put it back.
    IHelpViewer* before = state().viewer;
    state().viewer = viewer;
    return before;
}
