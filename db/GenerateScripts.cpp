// quillory-dbscript: writes the creation scripts db/sqlite/create.sql and
// db/postgres/create.sql from the table definitions.
//   quillory-dbscript [source root]     (default: the current folder)
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

#include "schemas/engine/CreationScript.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QDir root(arguments.size() > 1 ? arguments.at(1) : QDir::currentPath());
    // The first failure ends the run, so the SQLite script may be new while the PostgreSQL one is
    // still old.
    for (const TDatabaseEngine engine : {TDatabaseEngine::SQLite, TDatabaseEngine::PostgreSQL}) {
        const QString path = root.filePath(TCreationScript::relativePath(engine));
        // QSaveFile creates no folders. A folder that could not be made shows up as the open
        // failure below.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "Cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
            return 1;
        }
        file.write(TCreationScript::script(engine).toUtf8());
        // The text goes to a temporary file that replaces the target only here, so a failure keeps
        // the old script. An earlier write error also makes commit fail.
        if (!file.commit()) {
            std::fprintf(stderr, "Cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
            return 1;
        }
        std::printf("Wrote %s\n", qPrintable(path));
    }
    return 0;
}
