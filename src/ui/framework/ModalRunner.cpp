/*
 * Hands modal dialogs to one process-wide runner: runCentred sizes and places the dialog, then
 * current picks who runs it.
 */
#include "ui/framework/ModalRunner.h"

#include <QDialog>

#include "ui/framework/Screen.h"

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
    // Widening comes first, since a width changed after centring would leave the dialog off
    // centre.
    windowplacement::widenForCaption(&dialog);
    windowplacement::centreOnOwner(&dialog);
    return current().run(dialog);
}
