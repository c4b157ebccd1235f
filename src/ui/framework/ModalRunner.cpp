#include "ui/framework/ModalRunner.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

namespace {

IModalRunner* g_installed = nullptr;

}  // namespace

int TExecModalRunner::run(QDialog& dialog)
{
    return dialog.exec();
}

IModalRunner& IModalRunner::current()
{
    static TExecModalRunner execRunner;
    return g_installed ? *g_installed : execRunner;
}

IModalRunner* IModalRunner::install(IModalRunner* runner)
{
    IModalRunner* before = g_installed;
    g_installed = runner;
    return before;
}

int IModalRunner::runCentred(QDialog& dialog)
{
    QWidget* owner = dialog.parentWidget();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = owner ? owner->frameGeometry() : screen ? screen->availableGeometry() : QRect();
    if (area.isValid())
        dialog.move(area.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    return current().run(dialog);
}
