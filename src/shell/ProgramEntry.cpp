#include "shell/ProgramEntry.h"

#include <QDebug>

#include <cstdio>
#include <memory>

#include "Version.h"
#include "foundation/HtmlHelp.h"
#include "foundation/MessageDlg.h"
#include "foundation/System.h"
#include "foundation/VantrellException.h"
#include "shell/Main.h"
#include "ui/framework/MessageDlgWindow.h"
#include "ui/framework/PleaseWaitForm.h"
#include "ui/framework/ProgramStyle.h"
#include "ui/framework/Screen.h"

TQuilloryApplication::TQuilloryApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TQuilloryApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        routeEscapedException(receiver, std::current_exception());
        return false;
    }
}

void TQuilloryApplication::routeEscapedException(QObject* receiver, const std::exception_ptr& error)
{
    if (TfrmMain* main = TfrmMain::instance()) {
        try {
            main->exceptionHandler(receiver, error);
            return;
        } catch (...) {
            // The handler itself failed: fall through to the error output.
        }
    }
    try {
        std::rethrow_exception(error);
    } catch (const TVantrellException& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.getTrace()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "An unknown error occurred.\n");
    }
}

int programEntry(int argc, char** argv, const std::function<void()>& install)
{
    // The page windows' browser engine shares its drawing contexts with the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TQuilloryApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vantrell Software"));
    QApplication::setApplicationName(QStringLiteral(QUILLORY_PRODUCT_NAME));
    QApplication::setApplicationVersion(QStringLiteral(QUILLORY_VERSION_TEXT));
    // No display name: the window system would add it to every title, and the titles
    // already name the program ("Quillory - [Family Members]").
    QGuiApplication::setDesktopFileName(QStringLiteral("quillory"));
    TProgramStyle::install();

    TSystem& system = TSystem::instance();
    if (!system.setMutex())
        return 0;  // another copy runs: no window, no message
    struct MutexRelease {
        ~MutexRelease()
        {
            try {
                TSystem::instance().resetMutex();
            } catch (...) {
            }
        }
    } release;

    // Every message box of the program is the program's own window.
    TMessageDlgPresenter messageBox;
    TfrmMessageDlg::setPresenter(&messageBox);
    TfrmPleaseWait::install();
    TWindowKeeper::install();
    LoadHtmlHelp();
    if (install)
        install();

    int exitCode = 0;
    {
        auto window = std::make_unique<TfrmMain>();
        window->setQuitsApplication(true);
        bool started = false;
        try {
            started = window->FormCreate();
        } catch (...) {
            TQuilloryApplication::routeEscapedException(window.get(), std::current_exception());
            // Shown; the program goes on when it got as far as the database.
            started = window->isConnected() && !window->terminateRequested();
        }
        if (started) {
            window->show();
            exitCode = QApplication::exec();
        } else {
            window->close();
        }
    }
    UnloadHtmlHelp();
    TfrmMessageDlg::setPresenter(nullptr);
    return exitCode;
}
