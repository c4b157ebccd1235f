#pragma once
// Searching the file system for a path or a wildcard pattern, as a directory search does:
// "*" stands for any run of characters and "?" for one, in the last path component only.
#include <QString>
#include <QStringList>

// The paths of the entries (files, folders, links, hidden ones included) that the path
// or pattern finds; "." and ".." are not entries.
QStringList findEntries(const QString& pathOrPattern);
