#pragma once
// The program's entry: the single-instance lock, the application object, the main
// window and the event loop.
#include <QApplication>

#include <exception>
#include <functional>

// The application object: an exception that escapes any event handler goes to the main
// window's exception handler instead of ending the program.
class TQuilloryApplication : public QApplication {
public:
    TQuilloryApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Where an escaped exception goes: the main window's handler while there is one,
    // else the error output.
    static void routeEscapedException(QObject* receiver, const std::exception_ptr& error);
};

// Runs the program; answers the process's exit code. A second copy that finds the lock
// held ends at once with 0, showing nothing. `install` runs once the application object
// exists and before the main window is made: the higher layers hand their windows to the
// shell there.
int programEntry(int argc, char** argv, const std::function<void()>& install = {});
