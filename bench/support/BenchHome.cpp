/*
 * Redirects the process's settings and data folders to a temporary folder through environment
 * variables and answers message boxes with Cancel, so a BenchHome has to exist before anything
 * reads those variables.
 */
#include "support/BenchHome.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>

#include "platform/SystemLocale.h"
#include "ui/framework/ProgramStyle.h"

namespace quillory::bench {

BenchHome::BenchHome()
{
    if (m_dir.isValid()) {
        setenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))).constData(), 1);
        setenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data"))).constData(), 1);
    }
    // The last argument 0 keeps a platform chosen by the caller, while the two folders above
    // replace values that are already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

QString BenchHome::folder(const QString& name) const
{
    if (!isValid())
        return {};
    const QString path = m_dir.filePath(name);
    return QDir().mkpath(path) ? path : QString();
}

int BenchMessages::present(const TMessageRequest& request)
{
    std::fprintf(stderr, "message box: %s\n", qPrintable(request.text.left(300)));
    ++shown;
    return mrCancel;
}

BenchMessages& benchMessages()
{
    static BenchMessages messages;
    return messages;
}

void setUpProgramWindows()
{
    TProgramStyle::install();
    TSystemLocale::setOverride(TSystemLocale{});
    TfrmMessageDlg::setPresenter(&benchMessages());
}

}  // namespace quillory::bench
