// The program on a desktop: where its windows open, what its tool bar shows, and which
// window lies above which.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include "foundation/MessageDlg.h"
#include "shell/Hello.h"
#include "shell/Main.h"
#include "shell/MainCommands.h"
#include "shell/MainWindowFixture.h"
#include "shell/ToDoList.h"
#include "support/FixedScreen.h"
#include "support/ScriptedMessageBox.h"
#include "support/WidgetPictures.h"
#include "ui/framework/MessageDlgWindow.h"
#include "ui/framework/RealMessageBox.h"
#include "ui/framework/Screen.h"

using namespace quillory::test;

namespace {

// The windows as the desktop shows them, lowest first, saved as <name>.png into the
// QUILLORY_SCREENS folder.
void saveDesktop(const QRect& desktop, const QList<QWidget*>& windows, const QString& name)
{
    const QString folder = qEnvironmentVariable("QUILLORY_SCREENS");
    if (folder.isEmpty())
        return;
    QImage image(desktop.size(), QImage::Format_RGB32);
    image.fill(QColor(58, 110, 165));
    QPainter painter(&image);
    for (QWidget* window : windows) {
        const QRect frame = window->geometry().translated(-desktop.topLeft());
        painter.drawPixmap(frame.topLeft(), window->grab());
        painter.setPen(QColor(40, 40, 40));
        painter.drawRect(frame.adjusted(-1, -1, 0, 0));
    }
    painter.end();
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG");
}

}  // namespace

class DesktopTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        TWindowKeeper::install();
    }
    void TearDown() override
    {
        TWindowKeeper::uninstall();
        MainWindowFixture::TearDown();
    }
};

TEST_P(DesktopTest, TheFirstStartOpensTheMainWindowCentredWithItsToolbarIcons)
{
    FixedScreen screen(QRect(0, 30, 1920, 1050));  // a panel along the top
    ASSERT_TRUE(start());
    messageBox().answer(mrOk);  // the welcome page
    window->show();
    EXPECT_EQ(window->geometry(), QRect(443, 205, 1033, 700));

    // Every button but the two narrow menu arrows shows its icon from the icon theme.
    int themed = 0;
    for (const maincommands::TButtonRow& row : maincommands::buttonRows()) {
        auto* action = window->findChild<QAction*>(QString::fromLatin1(row.name));
        ASSERT_NE(action, nullptr) << row.name;
        const QStringList names = QString::fromLatin1(row.icon).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (names.isEmpty())
            continue;
        EXPECT_FALSE(action->icon().isNull()) << row.name;
        EXPECT_TRUE(names.contains(action->icon().name())) << row.name << ": " << action->icon().name().toStdString();
        ++themed;
    }
    EXPECT_EQ(themed, 22);
    // The program's own icon on its windows, not the toolkit's.
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_TRUE(QApplication::windowIcon().availableSizes().contains(QSize(256, 256)));
    saveScreen(window.get(), QStringLiteral("MainWindowToolbar"));
}

TEST_P(DesktopTest, OnASmallScreenTheMainWindowOpensWhole)
{
    FixedScreen screen(QRect(0, 0, 1024, 700));
    markLaterStart();
    ASSERT_TRUE(start());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->frameGeometry(), QRect(0, 0, 1024, 700));
}

TEST_P(DesktopTest, TheToDoListStaysBelowTheProgramsMessageBoxes)
{
    FixedScreen screen(QRect(0, 0, 1280, 800));
    markLaterStart();
    ASSERT_TRUE(start());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The to-do list of a later start, and the welcome center from the View menu.
    ASSERT_NE(window->toDoController(), nullptr);
    window->findChild<QAction*>(QStringLiteral("WelcomeCenter1"))->trigger();
    ASSERT_NE(window->helloDialog(), nullptr);
    QWidget* toDo = window->toDoController()->view();
    ASSERT_NE(toDo, nullptr);
    ASSERT_TRUE(toDo->isVisible());  // an empty household has things to do
    // Above the main window as its tool window, but not above every window of the desktop.
    EXPECT_EQ(toDo->parentWidget(), window.get());
    EXPECT_EQ(toDo->windowType(), Qt::Tool);
    EXPECT_FALSE(toDo->windowFlags() & Qt::WindowStaysOnTopHint);

    // A warning box of the program opens owned by the program's window, above the list.
    bool seen = false;
    {
        RealMessageBox real;
        real.act = [&](TfrmMessageDlgWindow* box) {
            seen = true;
            EXPECT_TRUE(box->isModal());
            EXPECT_FALSE(box->windowFlags() & Qt::WindowStaysOnTopHint);
            ASSERT_NE(box->windowHandle(), nullptr);
            EXPECT_NE(box->windowHandle()->transientParent(), nullptr);
            EXPECT_TRUE(QRect(0, 0, 1280, 800).contains(box->frameGeometry()));
            saveDesktop(QRect(0, 0, 1280, 800), {window.get(), toDo, box},
                        QStringLiteral("WelcomeCenterToDoListAndWarning"));
            box->done(mrOk);
        };
        TfrmMessageDlg::showMessage(
            QStringLiteral("The birth date you entered lies in the future.\r\rPlease check it."), mkWarning, mbOK, 0);
    }
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(Engines, DesktopTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL), engineParamName);
