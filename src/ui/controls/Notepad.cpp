/*
 * The window is a fixed-height tool bar above a text editor that takes the remaining space. OK and
 * Cancel carry modal results that end the modal loop started by execute, which reports whether the
 * result was OK. The text itself goes in and out through memo().
 */
#include "ui/controls/Notepad.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/controls/DialogToolbar.h"
#include "ui/controls/LiteSpeedButton.h"

TfrmNotepad::TfrmNotepad(QWidget* parent) : TViewDialog(parent, QStringLiteral("frmNotepad"))
{
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Notepad"));
    resize(592, 579);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(14);
    setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolBar = new QWidget(this);
    toolBar->setFixedHeight(32);
    auto* bar = new QHBoxLayout(toolBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    m_ok = makeGlyphButton(toolBar, "cmdOK", QStyle::SP_DialogOkButton, QStringLiteral("OK!"));
    m_ok->setModalResult(mrOk);
    m_cancel = makeGlyphButton(toolBar, "cmdCancel", QStyle::SP_DialogCancelButton, QStringLiteral("Cancel"));
    m_cancel->setModalResult(mrCancel);
    m_help = makeGlyphButton(toolBar, "cmdHelp", QStyle::SP_CustomBase, QStringLiteral("HELP!"));
    // A tool button in its default style shows its text only while it has no icon.
    m_help->setIcon(QIcon());
    m_help->setText(QStringLiteral("?"));
    // Without a modal result, F1 emits the button's OnClick and leaves the window open.
    m_help->setHelp(true);
    bar->addWidget(m_ok);
    bar->addWidget(m_cancel);
    bar->addStretch();
    bar->addWidget(m_help);
    layout->addWidget(toolBar);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("memNotepad"));
    m_memo->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_memo);
}

bool TfrmNotepad::execute()
{
    if (parentWidget()) {
        // Centred over the window that asked for it.
        const QRect owner = parentWidget()->window()->frameGeometry();
        // The parent may be a control inside a window, so its top-level window is used, whose
        // frame is in screen coordinates as move needs. For an owner centred at 800, 500 and a
        // size of 592 by 579, the window goes to 505, 211.
        move(owner.center() - rect().center());
    }
    return exec() == mrOk;
}
