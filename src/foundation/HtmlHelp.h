#pragma once
// The help pages: help/index.html and help/<topic>.html in the program's data folder,
// shown in the program's browser window. Without pages help is unavailable and the help
// commands stay disabled.
#include <QString>

class QWidget;

// The help commands that the windows pass.
enum THelpCommand : int {
    HH_DISPLAY_TOPIC = 0,  // data 0: the index page
    HH_DISPLAY_INDEX = 2,  // the index page
    HH_HELP_CONTEXT = 15,  // data: the topic's context number
    HH_CLOSE_ALL = 18  // closes every help window
};

// What shows a help page; the main window installs one over its browser window.
class IHelpViewer {
public:
    virtual ~IHelpViewer() = default;
    virtual void showPage(QWidget* owner, const QString& pageFile) = 0;
    virtual void closeAll() {}
};

// Finds the help pages in the data folder (TSystem::getDataFolder, or the folder
// given); true when they are (or already were) found.
bool LoadHtmlHelp();
bool LoadHtmlHelp(const QString& dataFolder);
// Closes every help window and forgets the pages.
void UnloadHtmlHelp();
bool helpAvailable();
// The help folder in use; empty while help is unavailable.
QString helpFolder();
// The page of a command: the topic's page for HH_HELP_CONTEXT (the index page when that
// topic has none), the index page for HH_DISPLAY_TOPIC and HH_DISPLAY_INDEX; empty for
// other commands or while help is unavailable.
QString helpPage(int command, int data);

// Shows the page of a command in the installed viewer (the help file name of the
// original help library is not needed and is ignored). True when a page was shown or,
// for HH_CLOSE_ALL, the help windows were closed.
bool HtmlHelp(QWidget* owner, const QString& helpFile, int command, int data);

// Installs the viewer (not owned); nullptr removes it. Answers the one before.
IHelpViewer* setHelpViewer(IHelpViewer* viewer);
