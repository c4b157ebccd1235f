// Where the program's dialogs open on the desktop: over the main window, whatever opens
// them and however they run.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPair>
#include <QTimer>

#include "desktop/XDesktop.h"
#include "output/letters/LetterMedicalBill.h"
#include "shell/ToDoList.h"
#include "support/ScriptedMessageBox.h"
#include "support/TallFont.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/web/Browser.h"

using namespace quillory::test;
using namespace quillory::test::x11;

namespace {

// The runs of marked columns, [first, last], columns closer than `gap` joined.
QList<QPair<int, int>> runsOf(const QList<bool>& ink, int gap)
{
    QList<QPair<int, int>> runs;
    for (int x = 0; x < ink.size(); ++x) {
        if (!ink.at(x))
            continue;
        if (!runs.isEmpty() && x - runs.last().second <= gap)
            runs.last().second = x;
        else
            runs.append({x, x});
    }
    return runs;
}

// A title bar as the window manager draws it for a caption with room to spare: how far
// its icon reaches in from the left and its buttons from the right, and how wide the
// caption's ink is between them.
struct CaptionAlone {
    int iconEnd = -1;
    int buttonsFromRight = -1;
    int width = -1;
};

CaptionAlone captionAlone(const QString& caption)
{
    QWidget wide;
    wide.setWindowTitle(caption);
    wide.resize(1100, 60);
    wide.show();
    CaptionAlone alone;
    if (!waitForFrame(&wide))
        return alone;
    // Icon, caption and buttons, wide apart; the caption the widest.
    QList<QPair<int, int>> runs;
    const bool drawn = QTest::qWaitFor([&] {
        runs = runsOf(titleBarInk(&wide), 12);
        return runs.size() >= 3;
    });
    if (!drawn)
        return alone;
    const QList<bool> ink = titleBarInk(&wide);
    alone.iconEnd = runs.first().second;
    alone.buttonsFromRight = int(ink.size()) - runs.last().first;
    for (const auto& run : runs.mid(1, runs.size() - 2))
        alone.width = std::max(alone.width, run.second - run.first + 1);
    return alone;
}

}  // namespace

class X11DialogTest : public XMainWindowTest {
protected:
    // The main window of a later start away from the middle of the screen, so that a
    // dialog centred on the screen is not taken for one centred on the main window.
    void startPlaced()
    {
        markLaterStart();
        ASSERT_TRUE(startShown());
        // Both on the X server and in Qt's idea of it: a dialog is centred on the frame Qt
        // knows.
        ASSERT_TRUE(placeByHand(window.get(), QRect(420, 160, 820, 600))) << frameOnScreen(window.get());
        if (window->toDoController() && window->toDoController()->view())
            window->toDoController()->view()->close();
    }

    // The dialog's frame shows centred on the main window's.
    void expectCentred(const QWidget* dialog) const
    {
        const QRect owner = frameOnScreen(window.get());
        const QRect frame = frameOnScreen(dialog);
        EXPECT_TRUE(owner.contains(frame)) << "dialog " << frame << ", main window " << owner;
        EXPECT_LE((frame.center() - owner.center()).manhattanLength(), 2)
            << "dialog " << frame << ", main window " << owner;
    }

    void expectOverMainWindow(const std::function<void()>& open, const char* name)
    {
        withNewDialog(
            open, [&](QWidget* dialog) { expectCentred(dialog); }, name);
    }

    // The user presses the dialog's minimise and maximise buttons that the window manager
    // draws: the dialog stays as it was, and so does the main window.
    void expectNeitherMinimisedNorMaximised(const std::function<void()>& open, const char* name)
    {
        withNewDialog(
            open,
            [&](QWidget* dialog) {
                const QRect frame = frameOnScreen(dialog);
                minimiseByHand(dialog);
                ASSERT_TRUE(waitForWindowManager(dialog));
                EXPECT_TRUE(QTest::qWaitFor([&] {
                    return windowManagerState(dialog) == 1 && windowManagerState(window.get()) == 1;
                })) << "dialog "
                    << windowManagerState(dialog) << ", main window " << windowManagerState(window.get());
                maximiseByHand(dialog);
                ASSERT_TRUE(waitForWindowManager(dialog));
                EXPECT_TRUE(QTest::qWaitFor([&] { return frameOnScreen(dialog) == frame; }))
                    << frameOnScreen(dialog) << " instead of " << frame;
                EXPECT_TRUE(dialog->isVisible());
                EXPECT_EQ(dialog->windowState(), Qt::WindowNoState);
            },
            name);
    }
};

TEST_P(X11DialogTest, DialogsOpenOverTheMainWindow)
{
    ASSERT_TRUE(loadHelp());
    startPlaced();
    // A tool of its own (not modal), a modal window of the program, and the print dialog
    // of a page window.
    expectOverMainWindow([&] { window->action(QStringLiteral("Calculator1"))->trigger(); }, "calculator");
    // Closing the matching window asks whether the match is to be cancelled.
    messageBox().answer(mrYes);
    expectOverMainWindow(
        [&] { window->action(QStringLiteral("MatchaMedicalBilltoanExplanationofBenefits1"))->trigger(); },
        "matching window");
    TfrmBrowser* browser = openHelp();
    ASSERT_NE(browser, nullptr);
    // The page's own Print... button (it asks for the printer).
    expectOverMainWindow(
        [&] { QTest::mouseClick(browser->button(QStringLiteral("cmdPrintWithDialog")), Qt::LeftButton); },
        "print dialog");
}

TEST_P(X11DialogTest, DialogsAreNeitherMinimisedNorMaximised)
{
    ASSERT_TRUE(loadHelp());
    startPlaced();
    expectNeitherMinimisedNorMaximised([&] { window->action(QStringLiteral("Calculator1"))->trigger(); }, "calculator");
    expectNeitherMinimisedNorMaximised([&] { window->action(QStringLiteral("InsuranceCoverageSummary1"))->trigger(); },
                                       "report options");
    TfrmBrowser* browser = openHelp();
    ASSERT_NE(browser, nullptr);
    expectNeitherMinimisedNorMaximised(
        [&] { QTest::mouseClick(browser->button(QStringLiteral("cmdPrintWithDialog")), Qt::LeftButton); },
        "print dialog");
}

// A dialog's caption shows whole in its title bar, as wide as in a bar with room to spare,
// not cut short in the middle: also in a font narrower than its caption is long (the
// dialogs' contents take less room in it).
TEST_P(X11DialogTest, CaptionsShowWholeInTheirTitleBars)
{
    TallFont tall;
    startPlaced();
    const auto expectWholeCaption = [&](QWidget* dialog) {
        const CaptionAlone alone = captionAlone(dialog->windowTitle());
        ASSERT_GT(alone.width, 0) << "no caption found in a wide title bar";
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        const QList<bool> ink = titleBarInk(dialog);
        int first = -1;
        int last = -1;
        for (int x = alone.iconEnd + 1; x < int(ink.size()) - alone.buttonsFromRight; ++x)
            if (ink.at(x)) {
                first = first < 0 ? x : first;
                last = x;
            }
        EXPECT_GE(last - first + 1, alone.width - 1)
            << "\"" << dialog->windowTitle().toStdString() << "\" in a frame " << frameOnScreen(dialog) << ": "
            << last - first + 1 << " of its " << alone.width << " pixels show";
        saveScreen(dialog, QStringLiteral("Caption_") + dialog->objectName());
        // Made wider, it still opens over the middle of the main window.
        EXPECT_LE(std::abs(frameOnScreen(dialog).center().x() - frameOnScreen(window.get()).center().x()), 2)
            << "dialog " << frameOnScreen(dialog) << ", main window " << frameOnScreen(window.get());
    };
    withNewDialog([&] { window->action(QStringLiteral("CorrespondenceHistory1"))->trigger(); }, expectWholeCaption,
                  "report options");
    withNewDialog(
        [&] {
            TfrmSelectUnrecognizedCharges picker(window.get());
            picker.execute();
        },
        expectWholeCaption, "letter's line picker");
}

INSTANTIATE_TEST_SUITE_P(Engines, X11DialogTest, ::testing::Values(Engine::SQLite), engineParamName);
