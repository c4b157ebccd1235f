#include "ui/framework/ModalRunner.h"

#include <QDialog>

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
