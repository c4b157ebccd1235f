/*
 * Picks icons by name from the desktop's theme, with a fallback theme that install() sets up, so
 * install() should run before icons are asked for.
 */
#include "ui/framework/ProgramIcons.h"

#include <QApplication>
#include <QFileInfo>

#include "foundation/System.h"

QString TProgramIcons::programIconFile()
{
    return TSystem::instance().getDataFolder() + QStringLiteral("/quillory.png");
}

void TProgramIcons::install()
{
    QIcon::setFallbackThemeName(fallbackThemeName());
    // A desktop that names no theme of its own takes the fallback as its theme.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(fallbackThemeName());
    const QString file = programIconFile();
    // Without the file the windows keep the icon they would have had.
    if (qApp && QFileInfo::exists(file))
        QApplication::setWindowIcon(QIcon(file));
}

// The order of the names is the order of preference; an empty list gives the fallback.
QIcon TProgramIcons::themed(const QStringList& names, const QIcon& fallback)
{
    for (const QString& name : names)
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    return fallback;
}

QIcon TProgramIcons::themed(const char* name, const QIcon& fallback)
{
    return themed(QStringList{QString::fromLatin1(name)}, fallback);
}
