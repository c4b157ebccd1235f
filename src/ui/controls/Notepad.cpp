#include "ui/controls/Notepad.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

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
    const auto makeButton = [&](const char* name, QStyle::StandardPixmap icon, const char* hint) {
        auto* button = new TLiteSpeedButton(toolBar);
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(style()->standardIcon(icon));
        button->setToolTip(QString::fromLatin1(hint));
        button->setFixedSize(30, 32);
        return button;
    };
    m_ok = makeButton("cmdOK", QStyle::SP_DialogOkButton, "OK!");
    m_ok->setModalResult(mrOk);
    m_cancel = makeButton("cmdCancel", QStyle::SP_DialogCancelButton, "Cancel");
    m_cancel->setModalResult(mrCancel);
    m_help = makeButton("cmdHelp", QStyle::SP_CustomBase, "HELP!");
    m_help->setIcon(QIcon());
    m_help->setText(QStringLiteral("?"));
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
        move(owner.center() - rect().center());
    }
    return exec() == mrOk;
}
