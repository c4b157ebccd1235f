/*
 * Runs a Qt folder dialog through the current modal runner and keeps the first selected path. A
 * cancel or an empty selection returns false and leaves the folder of an earlier run in place, so
 * getFolder counts only after a true result.
 */
#include "shell/BrowseFolder.h"

#include <QApplication>
#include <QFileDialog>

#include "foundation/MessageDlg.h"
#include "ui/framework/ModalRunner.h"

TBrowseFolderDialog::TBrowseFolderDialog(QWidget* owner) : m_owner(owner) {}

bool TBrowseFolderDialog::execute()
{
    QFileDialog dialog(m_owner ? m_owner : QApplication::activeWindow(), m_title, m_start);
    dialog.setObjectName(QStringLiteral("dlgBrowseFolder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (IModalRunner::current().run(dialog) != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return false;
    m_folder = chosen.first();
    return true;
}
