#pragma once
// The page files the program wrote itself (reports, letters, temporary pages). A browser
// window deletes, when it closes, only the files of this list that it has shown: a help
// page or a file the user opened is never deleted.
#include <QSet>
#include <QString>

class TPageFiles {
public:
    TPageFiles() = delete;

    // The base followed by "_" and two random bytes in hexadecimal ("Report_3FA0"): the
    // name of a new page beside others of its kind. The page writer creates the file
    // exclusively and tries further names when one is taken.
    static QString randomName(const QString& base);

    static void add(const QString& path);
    static bool contains(const QString& path);
    static void remove(const QString& path);

private:
    static QString key(const QString& path);
    static QSet<QString>& files();
};
