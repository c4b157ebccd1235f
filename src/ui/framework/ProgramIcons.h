#pragma once
// The program's pictures from the desktop: icons of the desktop's icon theme by their
// freedesktop names, with an icon theme that the program's scripts install to fall back
// on, and the program's own icon for its windows.
#include <QIcon>
#include <QString>

class TProgramIcons {
public:
    // The theme that serves the names the desktop's own theme lacks.
    static QString fallbackThemeName() { return QStringLiteral("Tango"); }
    // The program's own icon: "quillory.png" in the data folder.
    static QString programIconFile();

    // Once at start-up: the fallback theme, and the program's icon on every window.
    static void install();
    // The first of the names that the desktop's theme (or the fallback theme) has;
    // otherwise `fallback`.
    static QIcon themed(const QStringList& names, const QIcon& fallback = {});
    static QIcon themed(const char* name, const QIcon& fallback = {});
};
