// The program entry.
#include <QApplication>
#include <QMainWindow>

#include "Version.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vantrell Software"));
    QApplication::setApplicationName(QStringLiteral(QUILLORY_PRODUCT_NAME));
    QApplication::setApplicationVersion(QStringLiteral(QUILLORY_VERSION_TEXT));
    QApplication::setStyle(QStringLiteral("Fusion"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral(QUILLORY_PRODUCT_NAME));
    window.resize(1024, 720);
    window.show();
    return app.exec();
}
