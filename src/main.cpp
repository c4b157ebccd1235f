// The program entry.
#include <QApplication>
#include <QMainWindow>

#include "Version.h"
#include "ui/framework/MessageDlgWindow.h"
#include "ui/framework/PleaseWaitForm.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vantrell Software"));
    QApplication::setApplicationName(QStringLiteral(QUILLORY_PRODUCT_NAME));
    QApplication::setApplicationVersion(QStringLiteral(QUILLORY_VERSION_TEXT));
    QApplication::setStyle(QStringLiteral("Fusion"));

    // Every message box of the program is the program's own window.
    TMessageDlgPresenter messageBox;
    TfrmMessageDlg::setPresenter(&messageBox);
    // Long jobs on the main thread show the please-wait window.
    TfrmPleaseWait::install();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral(QUILLORY_PRODUCT_NAME));
    window.resize(1024, 720);
    window.show();
    const int exitCode = app.exec();
    TfrmMessageDlg::setPresenter(nullptr);
    return exitCode;
}
