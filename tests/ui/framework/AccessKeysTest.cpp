// Keys the window system gave to a pop-up that has closed before they were handled (the
// person typed on while the program was busy with the key that chose from the menu) go to
// the window that has the keyboard, and run none of the closed menu's commands.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "ui/framework/AccessKeys.h"

TEST(TStrayKeyGuard, KeysLeftForAClosedMenuReachTheWindowWithTheKeyboard)
{
    TStrayKeyGuard::install();
    QWidget window;
    auto* edit = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(edit);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();

    QMenu menu;
    int chosen = 0;
    QObject::connect(menu.addAction(QStringLiteral("&Explanations")), &QAction::triggered, [&] { ++chosen; });
    menu.addAction(QStringLiteral("&Details"));
    // Open, the menu takes its letters.
    menu.popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QTest::keyClick(menu.windowHandle(), Qt::Key_E);
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(menu.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));

    // Closed, the letters that were on their way to it reach the edit, whole and in order.
    for (const Qt::Key key : {Qt::Key_E, Qt::Key_D, Qt::Key_E})
        QTest::keyClick(menu.windowHandle(), key);
    EXPECT_EQ(edit->text(), QStringLiteral("ede"));
    EXPECT_EQ(chosen, 1);
}
