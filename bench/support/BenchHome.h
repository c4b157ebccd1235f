#pragma once
// What every benchmark program sets up before its application object: a folder of its own
// for the program's settings and data (automatic login, window placements, written pages),
// so that a run neither reads nor changes the user's; the offscreen platform unless another
// is asked for; and message boxes that never wait for a user.
#include <QString>
#include <QTemporaryDir>

#include "foundation/MessageDlg.h"

namespace quillory::bench {

class BenchHome {
public:
    // Sets XDG_CONFIG_HOME and XDG_DATA_HOME to folders inside a new temporary folder, and
    // QT_QPA_PLATFORM to offscreen when it is not set. Made before the application object.
    BenchHome();
    BenchHome(const BenchHome&) = delete;
    BenchHome& operator=(const BenchHome&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    // A path inside the folder, for the run's own files (copies of a book, written pages).
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    // A new folder inside the folder; empty when it cannot be made.
    QString folder(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

// A message box during a measurement is a failure of its own: it is written out and
// answered Cancel at once instead of waiting for a user; `shown` counts them.
class BenchMessages final : public IMessagePresenter {
public:
    int present(const TMessageRequest& request) override;
    int shown = 0;
};

// The one presenter of the run, installed by the programs whose work can ask something.
BenchMessages& benchMessages();

// What a benchmark of the program's windows sets up after its application object: the
// program's look (its style, as the program sets it), month/day/year dates, and
// benchMessages() answering every message box at once, so that a move interrupted by one
// fails its check instead of waiting.
void setUpProgramWindows();

}  // namespace quillory::bench
