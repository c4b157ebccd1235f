#pragma once
// STAND-INS until the foundation units land on main (cursor stack, high-resolution wait,
// trace file, user name, null date). Each is replaced by the real unit before release.
#include <QString>

namespace standin {

// The application-starting cursor around a statement (cursor stack push(-19) / pop).
void pushStatementCursor();
void popStatementCursor();
// Waits the milliseconds while the event loop runs (user input is held back).
void waitMilliseconds(int milliseconds);
// Appends one line to a text file, creating it when missing.
void appendLine(const QString& fileName, const QString& line);
// The login name of the user running the program.
QString userName();

}  // namespace standin
