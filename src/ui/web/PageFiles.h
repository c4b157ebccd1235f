#pragma once
// The page files the program wrote itself (reports, letters, temporary pages). A browser
// window deletes, when it closes, only the files of this list that it has shown: a help
// page or a file the user opened is never deleted.
#include <QSet>
#include <QString>

class TPageFiles {
public:
    TPageFiles() = delete;

    static void add(const QString& path);
    static bool contains(const QString& path);
    static void remove(const QString& path);

private:
    static QString key(const QString& path);
    static QSet<QString>& files();
};
