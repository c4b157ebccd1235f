#pragma once
// Connection strings as reports show them: never with a password.
#include <QString>
#include <QStringList>

// The entries of a connection string ("key=value;..." with {braced} values), without
// those that name a password (PWD, Password).
QStringList connectionStringEntries(const QString& connectionString);
QString withoutPassword(const QString& connectionString);
