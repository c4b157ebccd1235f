// Windows open inside the usable desktop: the rule that fits a rectangle into an area,
// the keeper that applies it to every window as it opens, and a saved placement that
// lies off the screen.
#include <gtest/gtest.h>

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTest>
#include <QWindow>

#include <memory>

#include "foundation/Settings.h"
#include "support/FixedScreen.h"
#include "ui/framework/Screen.h"
#include "ui/framework/View.h"

using namespace quillory::test;

namespace {

TEST(ScreenTest, RectanglesAreFittedIntoTheArea)
{
    const QRect area(0, 30, 1024, 670);  // a panel above
    const struct {
        QRect rect;
        QSize minimum;
        QRect expected;
    } cases[] = {
        {QRect(100, 100, 400, 300), QSize(), QRect(100, 100, 400, 300)},  // inside: unchanged
        {QRect(900, 600, 400, 300), QSize(), QRect(624, 400, 400, 300)},  // past the right and bottom edges
        {QRect(-50, 0, 400, 300), QSize(), QRect(0, 30, 400, 300)},  // past the left and under the panel
        {QRect(5000, 5000, 400, 300), QSize(), QRect(624, 400, 400, 300)},  // on a screen that is gone
        {QRect(10, 40, 1200, 900), QSize(600, 400), QRect(0, 30, 1024, 670)},  // shrunk to the area
        {QRect(10, 40, 1200, 900), QSize(1100, 800), QRect(0, 30, 1100, 800)},  // no smaller than it can be
    };
    for (const auto& c : cases)
        EXPECT_EQ(windowplacement::fitInto(c.rect, area, c.minimum), c.expected) << c.rect.x() << "," << c.rect.y();
    EXPECT_EQ(windowplacement::centredIn(QSize(1033, 700), QRect(0, 30, 1920, 1050)), QRect(443, 205, 1033, 700));
    EXPECT_EQ(windowplacement::centredIn(QSize(1033, 700), QRect(0, 0, 1024, 700)), QRect(0, 0, 1024, 700));
}

TEST(ScreenTest, WindowsAndMdiChildrenOpenInsideTheDesktop)
{
    FixedScreen screen(QRect(0, 0, 1024, 700));
    KeeperInstalled keeper;

    // A dialog that would open past the bottom right corner is moved in whole.
    QDialog dialog;
    dialog.setFixedSize(400, 300);
    dialog.move(900, 650);
    dialog.show();
    // The window's frame, title bar included, lies inside.
    EXPECT_TRUE(QRect(0, 0, 1024, 700).contains(dialog.frameGeometry())) << dialog.x() << "," << dialog.y();
    EXPECT_EQ(dialog.size(), QSize(400, 300));
    dialog.hide();

    // A window larger than the desktop that can be made smaller is.
    QWidget window;
    window.setGeometry(200, 100, 1400, 900);
    window.show();
    EXPECT_EQ(window.frameGeometry(), QRect(0, 0, 1024, 700));
    window.hide();

    // An MDI child opens inside the visible part of its area.
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    auto* child = new QWidget;
    child->resize(500, 350);
    QMdiSubWindow* frame = area.addSubWindow(child);
    frame->move(300, 200);
    frame->show();
    EXPECT_TRUE(area.viewport()->rect().contains(frame->geometry()))
        << frame->x() << "," << frame->y() << " " << frame->width() << "x" << frame->height();
}

// A window taller than the desktop gives up what its layout can spare, also where its size
// was fixed, and keeps its designed size where there is room; one whose content cannot
// shrink keeps its size. An MDI child alike, in its area, also when the area shrinks.
TEST(ScreenTest, WindowsTooLargeForTheirRoomShrinkAsFarAsTheirContentAllows)
{
    FixedScreen screen(QRect(0, 0, 800, 500));
    KeeperInstalled keeper;
    const auto scrollingDialog = [](QWidget* parent) {
        auto* dialog = new QDialog(parent);
        auto* content = new QWidget;
        content->setMinimumSize(560, 640);
        auto* layout = new QVBoxLayout(dialog);
        layout->addWidget(windowplacement::scrollingPage(content));
        dialog->setFixedSize(620, 660);
        return dialog;
    };
    std::unique_ptr<QDialog> tall(scrollingDialog(nullptr));
    tall->show();
    // As tall as the desktop, as wide as designed.
    EXPECT_TRUE(QRect(0, 0, 800, 500).contains(tall->frameGeometry()));
    EXPECT_EQ(tall->frameGeometry().height(), 500);
    EXPECT_EQ(tall->width(), 620);
    EXPECT_EQ(tall->minimumSize(), tall->maximumSize()) << "still of fixed size";
    tall->hide();
    // Without a layout the content cannot shrink: the window keeps its size, its corner inside.
    QDialog rigid;
    rigid.setFixedSize(400, 700);
    rigid.show();
    EXPECT_EQ(rigid.size(), QSize(400, 700));
    EXPECT_EQ(rigid.frameGeometry().top(), 0);
    rigid.hide();

    QMdiArea area;
    area.resize(700, 400);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    auto* wizard = new QWidget;
    auto* column = new QVBoxLayout(wizard);
    auto* steps = new QWidget;
    steps->setMinimumSize(300, 420);
    column->addWidget(windowplacement::scrollingPage(steps), 1);
    column->addWidget(new QPushButton(QStringLiteral("Next")));
    wizard->setFixedSize(514, 509);
    QMdiSubWindow* frame = area.addSubWindow(wizard);
    frame->show();
    EXPECT_TRUE(area.viewport()->rect().contains(frame->geometry())) << frame->width() << "x" << frame->height();
    EXPECT_EQ(wizard->width(), 514);
    // The area made smaller: the child again whole in it.
    area.resize(700, 300);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(area.viewport()->rect().contains(frame->geometry())) << frame->width() << "x" << frame->height();

    FixedScreen roomy(QRect(0, 0, 1280, 800));
    std::unique_ptr<QDialog> designed(scrollingDialog(nullptr));
    designed->show();
    EXPECT_EQ(designed->size(), QSize(620, 660));
}

TEST(ScreenTest, AModalBoxWithoutOwnerBelongsToTheActiveWindow)
{
    KeeperInstalled keeper;
    QWidget owner;
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    QDialog box;
    box.setModal(true);
    box.show();
    ASSERT_NE(box.windowHandle(), nullptr);
    EXPECT_EQ(box.windowHandle()->transientParent(), owner.windowHandle());
    box.hide();
}

TEST(ScreenTest, ASavedPlacementOffTheScreenIsMovedIn)
{
    {
        TQLRSettings settings;
        settings.useAlternateKey(QStringLiteral("Window Settings"));
        settings.writeInteger(QStringLiteral("frmFarAway.Top"), 3000);
        settings.writeInteger(QStringLiteral("frmFarAway.Left"), 4000);
        settings.writeBool(QStringLiteral("frmFarAway.Maximized"), false);
        settings.closeAlternateKey();
    }
    FixedScreen screen(QRect(0, 24, 1024, 676));
    TViewForm window(nullptr, QStringLiteral("frmFarAway"));
    window.resize(300, 200);
    ASSERT_TRUE(window.restoreDimensionsNormal());
    EXPECT_TRUE(QRect(0, 24, 1024, 676).contains(QRect(window.pos(), window.size())))
        << window.x() << "," << window.y();
    EXPECT_EQ(window.pos(), QPoint(724, 500));
}

}  // namespace
