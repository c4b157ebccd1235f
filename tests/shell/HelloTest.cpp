/*
 * Tests the welcome window: which activities the rows in Person, Policy and HealthcareProvider
 * make available, how the activity rows answer the pointer, and how the window drags, minimises,
 * restores and scrolls. A recording host stands in for the main window and notes started
 * activities and help topics. Availability is read when the window is shown or refreshed, so tests
 * put their rows in the database before opening it. Both fixtures open it by the same sequence of
 * calls and delete it before the database session ends. The data tests run on the schema engines,
 * the window tests on SQLite.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "data/LiteQuery.h"
#include "schemas/SchemaDatabase.h"
#include "shell/Hello.h"
#include "shell/HelloPictures.h"
#include "support/FixedScreen.h"
#include "support/ScriptedMessageBox.h"
#include "support/TallFont.h"
#include "support/WidgetPictures.h"

using namespace quillory::test;

namespace {

// Calls are appended rather than flagged, so an activity started twice by one gesture shows up as
// two entries. Tests clear the list before each gesture they judge.
class RecordingHost : public IHelloHost {
public:
    void startActivity(int activity) override { started.append(activity); }
    void helpContext(int topic) override { topics.append(topic); }
    QList<int> started;
    QList<int> topics;
};

// The reasons a row shows in place of its own description. Where several things are missing, the
// first in the order person, policy, provider is named.
const QString kNeedPerson = "Please enter your name and contact information first.";
const QString kNeedPolicy = "Please enter your healthcare plan information first.";
const QString kNeedProvider = "Please enter at least one healthcare provider's information first.";

// Reads the palette, not painted pixels, so the colour helpers see only colours that were set
// through the palette.
QColor background(const QWidget* widget)
{
    return widget->palette().color(QPalette::Window);
}

QColor textColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

// QPixmap has no comparison by content, so both are turned into images first.
bool samePicture(const QLabel* label, const QPixmap& pixmap)
{
    return label->pixmap().toImage() == pixmap.toImage();
}

// A double click as the system delivers it: press, release, double-click press, release.
void doubleClick(QWidget* widget, const QPoint& at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// The part of the widget (all of it by default) lies whole inside `outer`: none of the
// widgets between them cuts it off.
bool wholeInside(const QWidget* widget, const QWidget* outer, QRect shown = QRect())
{
    // A null rectangle stands for the whole widget. Callers pass a smaller one when only part of a
    // control, such as its text, has to show.
    if (shown.isNull())
        shown = widget->rect();
    // Climbs one parent at a time, moving the rectangle into that parent's coordinates before
    // testing it. A part 100 wide at x 750 in a parent 800 wide would reach to 849 and so counts
    // as cut off.
    for (const QWidget* inside = widget; inside != outer; inside = inside->parentWidget()) {
        // A hidden link in the chain, or a top-level widget met before `outer`, means that nothing
        // shows there.
        if (!inside->isVisible() || !inside->parentWidget())
            return false;
        shown.translate(inside->pos());
        if (!inside->parentWidget()->rect().contains(shown))
            return false;
    }
    return true;
}

class HelloOnEngines : public SchemaDatabaseTest {
protected:
    void TearDown() override
    {
        // Closed windows free themselves and leave null pointers here, which delete accepts. What
        // remains has to go before the base class tears down, because the windows use its data
        // access.
        for (const QPointer<TfrmHello>& window : windows)
            delete window.data();
        SchemaDatabaseTest::TearDown();
    }

    // The household: family members besides the placeholder, policies, providers.
    void household(int persons, int policies, int providers)
    {
        // Row 1 is the placeholder family member and stays. New members are therefore numbered
        // from 2 (two persons become 2 and 3), while policies and providers are numbered from 1.
        ASSERT_TRUE(db->exec("DELETE FROM Person WHERE Identifier <> 1"));
        ASSERT_TRUE(db->exec("DELETE FROM Policy"));
        ASSERT_TRUE(db->exec("DELETE FROM HealthcareProvider"));
        for (int i = 0; i < persons; ++i)
            ASSERT_TRUE(
                db->exec(QStringLiteral("INSERT INTO Person ( Identifier, Description ) VALUES ( %1, 'Member %1' )")
                             .arg(i + 2)));
        for (int i = 0; i < policies; ++i)
            ASSERT_TRUE(db->exec(
                QStringLiteral("INSERT INTO Policy ( Identifier, Description ) VALUES ( %1, 'Plan %1' )").arg(i + 1)));
        for (int i = 0; i < providers; ++i)
            ASSERT_TRUE(db->exec(
                QStringLiteral("INSERT INTO HealthcareProvider ( Identifier, Description ) VALUES ( %1, 'Dr %1' )")
                    .arg(i + 1)));
    }

    // A welcome center as the main window opens it.
    TfrmHello* open()
    {
        // The window has no parent and frees itself on closing. The guarded pointer lets the
        // teardown delete it if a test leaves it open.
        auto* hello = new TfrmHello(&host, dc.get());
        windows.append(hello);
        hello->setDragFromBody(true);
        hello->show();
        // Runs after show() because it changes the frame of the window as shown; the height is
        // fitted last, to the frame that results.
        hello->hideCaptionBar();
        hello->fitHeight();
        return hello;
    }

    // The user's stored choice is in Description; the delivered default is in another column and
    // is not consulted here.
    QString storedShowHello()
    {
        return db->value("SELECT Description FROM PermanentValues WHERE Identifier = 'ShowHelloDialog'").toString();
    }

    RecordingHost host;
    QList<QPointer<TfrmHello>> windows;
};

TEST_P(HelloOnEngines, ActivitiesNameTheFirstMissingRow)
{
    struct Case {
        const char* name;
        int persons, policies, providers;
        QStringList reasons;  // activity 1 to 9; empty: available
    };
    // Activity 7 shows the order of the reasons: it needs a policy and a provider, names the
    // policy when both are missing, and names the provider once the policy is there. Activities 1
    // and 3 need nothing and stay available in an empty household.
    const Case cases[] = {
        // Only the placeholder family member: nothing is there yet.
        {"empty",
         0,
         0,
         0,
         {"", kNeedPerson, "", kNeedPerson, kNeedPolicy, kNeedPolicy, kNeedPolicy, kNeedPerson, kNeedProvider}},
        {"person and provider, no policy",
         1,
         0,
         1,
         {"", "", "", kNeedPolicy, kNeedPolicy, kNeedPolicy, kNeedPolicy, "", ""}},
        {"policy and provider, no person", 0, 1, 1, {"", kNeedPerson, "", kNeedPerson, "", "", "", kNeedPerson, ""}},
        {"person and policy, no provider",
         1,
         1,
         0,
         {"", "", "", "", "", "", kNeedProvider, kNeedProvider, kNeedProvider}},
        {"everything", 2, 1, 3, {"", "", "", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before open(), since showing the window is what reads the counts.
        household(c.persons, c.policies, c.providers);
        TfrmHello* hello = open();
        for (int i = 1; i <= kHelloActivityCount; ++i) {
            SCOPED_TRACE(i);
            // Activities count from 1, the list of reasons from 0.
            const QString reason = c.reasons.at(i - 1);
            THelloRow* row = hello->row(i);
            EXPECT_EQ(row->caption()->text(), TfrmHello::activityCaption(i));
            if (reason.isEmpty()) {
                EXPECT_TRUE(hello->isActivityEnabled(i));
                EXPECT_EQ(row->description()->text(), TfrmHello::ownDescription(i));
                EXPECT_FALSE(row->shadow()->isVisible());
                EXPECT_TRUE(samePicture(row->picture(), hello_pictures::activityIcon(i, true)));
            } else {
                EXPECT_FALSE(hello->isActivityEnabled(i));
                EXPECT_EQ(row->description()->text(), reason);
                // The row's own record of its background and the colour in its palette are checked
                // separately, so that neither can change without the other.
                EXPECT_EQ(row->background(), TfrmHello::kUnavailableBackground);
                EXPECT_EQ(background(row), TfrmHello::kUnavailableBackground);
                EXPECT_EQ(textColour(row->caption()), QColor(128, 128, 128));
                EXPECT_EQ(textColour(row->description()), QColor(128, 128, 128));
                // An unavailable row shows its shadow label in white behind the grey caption. An
                // available row hides the shadow until it is hovered.
                EXPECT_TRUE(row->shadow()->isVisible());
                EXPECT_EQ(textColour(row->shadow()), QColor(Qt::white));
                EXPECT_TRUE(samePicture(row->picture(), hello_pictures::activityIcon(i, false)));
            }
        }
        if (qstrcmp(c.name, "empty") == 0)
            saveScreen(hello, QStringLiteral("HelloEmptyHousehold"));
        if (qstrcmp(c.name, "everything") == 0) {
            // Puts the highlight on one row so that the saved picture shows the hovered look too.
            hello->activityMoved(haVisit);
            saveScreen(hello, QStringLiteral("HelloFilledHousehold"));
        }
        hello->close();
    }
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

TEST_P(HelloOnEngines, RefreshPicksUpANewRowAndTheColoursFollowAtTheNextLookUpdate)
{
    household(0, 0, 0);
    TfrmHello* hello = open();
    ASSERT_FALSE(hello->isActivityEnabled(haHealthcarePlan));

    // The family-member wizard finishes.
    ASSERT_TRUE(db->exec("INSERT INTO Person ( Identifier, Description ) VALUES ( 2, 'Pat' )"));
    // Takes over the new counts at once in text, picture and shadow, but leaves the colours alone;
    // the old background is therefore expected a few lines below.
    hello->refresh();
    THelloRow* row = hello->row(haHealthcarePlan);
    EXPECT_TRUE(hello->isActivityEnabled(haHealthcarePlan));
    EXPECT_EQ(row->description()->text(), "Enter basic information about your insurance policy.");
    EXPECT_FALSE(row->shadow()->isVisible());
    EXPECT_TRUE(samePicture(row->picture(), hello_pictures::activityIcon(haHealthcarePlan, true)));
    EXPECT_EQ(row->background(), TfrmHello::kUnavailableBackground);
    // Still waiting for a policy.
    EXPECT_EQ(hello->row(haOtherBenefits)->description()->text(), kNeedPolicy);
    EXPECT_EQ(hello->row(haExplanationOfBenefits)->description()->text(), kNeedProvider);

    // The pointer moves onto the strip round the check box: the next look update.
    hello->activityMoved(0);
    // Activity 0 means no activity. Moving there updates the look of the available rows, and the
    // colours finally follow.
    EXPECT_EQ(row->background(), TfrmHello::kAvailableBackground);
    EXPECT_EQ(textColour(row->caption()), QColor(128, 0, 0));
    EXPECT_EQ(textColour(row->description()), QColor(0, 0, 128));
    EXPECT_TRUE(row->description()->font().italic());
    // Unavailable rows keep their look.
    EXPECT_EQ(hello->row(haOtherBenefits)->background(), TfrmHello::kUnavailableBackground);
}

TEST_P(HelloOnEngines, ClicksStartAnAvailableActivityOnce)
{
    household(1, 1, 1);
    TfrmHello* hello = open();
    const QPoint inside(300, 10);
    // Holds functions rather than widgets, because the same four parts are looked up anew in each
    // activity's row.
    struct Target {
        const char* name;
        QWidget* (*widget)(THelloRow*);
    };
    const Target targets[] = {
        {"row", [](THelloRow* r) -> QWidget* { return r; }},
        {"caption", [](THelloRow* r) -> QWidget* { return r->caption(); }},
        {"shadow", [](THelloRow* r) -> QWidget* { return r->shadow(); }},
        {"description", [](THelloRow* r) -> QWidget* { return r->description(); }},
    };
    for (int activity = 1; activity <= kHelloActivityCount; ++activity) {
        for (const Target& target : targets) {
            SCOPED_TRACE(std::string(target.name) + " of " + std::to_string(activity));
            QWidget* widget = target.widget(hello->row(activity));
            host.started.clear();
            // Each of the four parts has to pass the click on to its row exactly once; were both
            // the part and the row to act on it, the host would list the activity twice.
            QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(20, 5));
            EXPECT_EQ(host.started, QList<int>({activity}));
            host.started.clear();
            // The first press and release already start the activity, so the double-click event
            // and its release must not start it again.
            doubleClick(widget, QPoint(20, 5));
            EXPECT_EQ(host.started, QList<int>({activity}));
        }
        host.started.clear();
        // The picture takes part in hovering but not in clicking: neither a single nor a double
        // click on it starts anything.
        QTest::mouseClick(hello->row(activity)->picture(), Qt::LeftButton, {}, QPoint(18, 18));
        doubleClick(hello->row(activity)->picture(), QPoint(18, 18));
        EXPECT_TRUE(host.started.isEmpty()) << "the picture of " << activity;
    }
    // A press that ends outside the row is no click.
    host.started.clear();
    QTest::mousePress(hello->row(1), Qt::LeftButton, {}, inside);
    // The row that took the press also gets the release, with a position outside itself, so it has
    // to compare the position before it counts a click.
    QTest::mouseRelease(hello->row(1), Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_TRUE(host.started.isEmpty());
}

TEST_P(HelloOnEngines, AnUnavailableActivityDoesNothing)
{
    household(0, 0, 0);
    TfrmHello* hello = open();
    // The seven activities that lack something in an empty household; 1 and 3 are left out because
    // they are available.
    for (int activity : {2, 4, 5, 6, 7, 8, 9}) {
        QTest::mouseMove(hello->row(activity), QPoint(300, 10));
        QTest::mouseClick(hello->row(activity), Qt::LeftButton, {}, QPoint(300, 10));
        // Calls the handlers directly as well as through mouse events, so the test for
        // availability has to sit in the handlers themselves.
        hello->activityMoved(activity);
        hello->activityClicked(activity);
        EXPECT_EQ(hello->row(activity)->background(), TfrmHello::kUnavailableBackground);
        EXPECT_TRUE(hello->row(activity)->shadow()->isVisible());
    }
    EXPECT_TRUE(host.started.isEmpty());
    // The counter-check: an activity that needs no rows does reach the host, so the empty list
    // above is not due to a host that records nothing.
    hello->activityClicked(haOtherFamilyMembers);
    EXPECT_EQ(host.started, QList<int>({haOtherFamilyMembers}));
}

TEST_P(HelloOnEngines, ClosingStoresNoOnlyWithTheBoxChecked)
{
    ASSERT_TRUE(db->exec("UPDATE PermanentValues SET Description = 'YES' WHERE Identifier = 'ShowHelloDialog'"));
    QPointer<TfrmHello> hello = open();
    hello->close();
    // Closing only schedules the deletion. No event loop runs here, so the deferred delete has to
    // be delivered by hand before the pointer can clear.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(hello.isNull()) << "the window frees itself; the main window's pointer clears";
    EXPECT_EQ(storedShowHello(), "YES");

    hello = open();
    // Aims near the left edge at half height, where the check mark sits, as the control can be
    // wider than its text.
    QTest::mouseClick(hello->chkDontShow(), Qt::LeftButton, {}, QPoint(6, hello->chkDontShow()->height() / 2));
    ASSERT_TRUE(hello->chkDontShow()->isChecked());
    QTest::mouseClick(hello->cmdClose(), Qt::LeftButton);
    EXPECT_EQ(storedShowHello(), "NO");

    // Unchecked: a stored "NO" stays.
    hello = open();
    // The first entry of the popup menu closes the window, and this way out follows the same
    // storing rule as the button.
    hello->popupMenu()->actions().first()->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(hello.isNull());
    EXPECT_EQ(storedShowHello(), "NO");
}

TEST_P(HelloOnEngines, FailingCountReachesTheCaller)
{
    // Without this table the count of providers fails, which stands for any data error while
    // availability is worked out.
    ASSERT_TRUE(db->exec("DROP TABLE HealthcareProvider"));
    // Not opened through open(), because show() reads the counts as well and the error would then
    // arise outside the expectation below.
    auto* hello = new TfrmHello(&host, dc.get());
    windows.append(hello);
    // The user cancels the error box; the data-access error comes out of the refresh.
    messageBox().answer(mrCancel);
    EXPECT_THROW(hello->refresh(), ELiteQueryError);
    // One box: the error was shown once, and after the Cancel it went on to the caller instead of
    // being asked again.
    EXPECT_EQ(messageBox().requests().size(), 1);
}

QUILLORY_INSTANTIATE_SCHEMA_ENGINES(HelloOnEngines);

// The window's own behaviour, on a SQLite household with every activity available.
class HelloWindow : public ::testing::Test, protected SchemaDatabaseSession {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(openSession(Engine::SQLite, &why)) << why;
        // Person 1 is already there as the placeholder, so the real member takes 2. With one
        // policy and one provider as well, no activity lacks anything.
        ASSERT_TRUE(db->exec("INSERT INTO Person ( Identifier ) VALUES ( 2 )"));
        ASSERT_TRUE(db->exec("INSERT INTO Policy ( Identifier ) VALUES ( 1 )"));
        ASSERT_TRUE(db->exec("INSERT INTO HealthcareProvider ( Identifier ) VALUES ( 1 )"));
        openAsTheMainWindowDoes(nullptr);
    }
    void TearDown() override
    {
        // The window goes first, as it still refers to the data access that closeSession() ends.
        delete hello.data();
        closeSession();
    }

    // A new window opened as the main window opens it, in the area when one is given;
    // its frame there.
    QMdiSubWindow* openAsTheMainWindowDoes(QMdiArea* area)
    {
        hello = new TfrmHello(&host, dc.get());
        // The window joins the area before it is shown, so that hiding the caption bar and fitting
        // the height apply to the area's frame. Without an area the window is top-level and the
        // result is null.
        QMdiSubWindow* frame = area ? area->addSubWindow(hello) : nullptr;
        hello->setDragFromBody(true);
        hello->show();
        hello->hideCaptionBar();
        hello->fitHeight();
        return frame;
    }

    RecordingHost host;
    QPointer<TfrmHello> hello;
};

TEST_F(HelloWindow, HoverMovesFromRowToRowAndEndsOutsideTheWindow)
{
    THelloRow* three = hello->row(3);
    THelloRow* four = hello->row(4);
    // The timer runs only while a row is highlighted, so it is idle before the first move and
    // stops again when the highlight ends.
    EXPECT_FALSE(hello->timer1()->isActive());
    QTest::mouseMove(three, QPoint(300, 10));
    EXPECT_EQ(hello->hoverActivity(), 3);
    EXPECT_TRUE(hello->timer1()->isActive());
    EXPECT_EQ(three->background(), TfrmHello::kHoverBackground);
    EXPECT_EQ(textColour(three->caption()), QColor(255, 0, 0));
    // The shadow has two uses: dark red behind a hovered caption, white behind an unavailable one.
    EXPECT_TRUE(three->shadow()->isVisible());
    EXPECT_EQ(textColour(three->shadow()), QColor(128, 0, 0));
    EXPECT_EQ(textColour(three->description()), QColor(0, 0, 255));
    EXPECT_TRUE(three->description()->font().underline());

    // Onto the picture of the next row.
    QTest::mouseMove(four->picture(), QPoint(10, 10));
    // One move does both halves of the change: the new row lights up and the old one returns to
    // its resting look, so two rows are not lit at once.
    EXPECT_EQ(hello->hoverActivity(), 4);
    EXPECT_EQ(four->background(), TfrmHello::kHoverBackground);
    EXPECT_EQ(three->background(), TfrmHello::kAvailableBackground);
    EXPECT_FALSE(three->shadow()->isVisible());
    EXPECT_FALSE(three->description()->font().underline());

    // Pressed: the pale background for one update, then hovered again on the next move.
    hello->activityClicked(4);
    // Only the background falls back during the press. The caption keeps its hover red, as the
    // activity is still the hovered one.
    EXPECT_EQ(four->background(), TfrmHello::kAvailableBackground);
    EXPECT_EQ(textColour(four->caption()), QColor(255, 0, 0));
    EXPECT_EQ(host.started, QList<int>({4}));
    hello->activityMoved(4);
    EXPECT_EQ(four->background(), TfrmHello::kHoverBackground);

    // The tick keeps the highlight while the pointer is inside, ends it outside.
    hello->hoverTick(hello->mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(hello->hoverActivity(), 4);
    EXPECT_TRUE(hello->timer1()->isActive());
    // Left of the window and 40 pixels below it, so outside in both directions.
    hello->hoverTick(hello->mapToGlobal(QPoint(-20, hello->height() + 40)));
    EXPECT_EQ(hello->hoverActivity(), 0);
    EXPECT_FALSE(hello->timer1()->isActive());
    EXPECT_EQ(four->background(), TfrmHello::kAvailableBackground);
    // A tick without a highlight does nothing.
    hello->hoverTick(QPoint(-1000, -1000));
    EXPECT_EQ(hello->hoverActivity(), 0);

    // The strip round the check box ends the highlight at once; the check box does not.
    QTest::mouseMove(three, QPoint(300, 10));
    QCheckBox* box = hello->chkDontShow();
    QTest::mouseMove(box, QPoint(5, 5));
    EXPECT_EQ(hello->hoverActivity(), 3);
    // The event is sent straight to the body panel, close to its lower right corner. That stands
    // for the free strip, where neither a row nor the check box takes the move.
    const QWidget* body = hello->panelBody();
    QMouseEvent move(QEvent::MouseMove, QPointF(body->width() - 3, body->height() - 1),
                     body->mapToGlobal(QPointF(body->width() - 3, body->height() - 1)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(hello->panelBody(), &move);
    EXPECT_EQ(hello->hoverActivity(), 0);
    EXPECT_EQ(three->background(), TfrmHello::kAvailableBackground);
}

TEST_F(HelloWindow, MinimizeShowsTheTitleAndRestoreHidesTheCaptionBarAgain)
{
    EXPECT_EQ(hello->height(), 507);
    // The height is not the plain sum of the arguments, which is 503; the fitted height comes out
    // 4 larger. A change of one margin can therefore shift the result by more than its own amount.
    EXPECT_EQ(TfrmHello::fittedHeight(387, 76, 3, 33, 3, 1), 507);
    EXPECT_TRUE(hello->windowFlags() & Qt::FramelessWindowHint);

    QTest::mouseClick(hello->cmdMinimize(), Qt::LeftButton);
    EXPECT_EQ(hello->windowTitle(), "Welcome");
    // Minimised, the window needs its caption bar back to show the title, so the frameless flag is
    // dropped and set again on restoring.
    EXPECT_FALSE(hello->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(hello->isMinimized());

    // Availability changes only at show and refresh, not when the frame changes.
    ASSERT_TRUE(db->exec("DELETE FROM HealthcareProvider"));
    // Changing the frame flags makes Qt hide the window and show it again. That inner show must
    // not count as an opening, or the provider deleted above would already be noticed here.
    hello->restoreWindow();
    QCoreApplication::processEvents();
    EXPECT_FALSE(hello->isMinimized());
    EXPECT_TRUE(hello->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(hello->windowTitle(), "Welcome");
    EXPECT_TRUE(hello->isActivityEnabled(haPayment));
    // Only this explicit call reads the counts again, and payment loses its provider.
    hello->refresh();
    EXPECT_FALSE(hello->isActivityEnabled(haPayment));
}

TEST_F(HelloWindow, HelpAndDragByTheCaptionBar)
{
    QTest::mouseClick(hello->cmdHelp(), Qt::LeftButton);
    EXPECT_EQ(host.topics, QList<int>({11}));
    EXPECT_EQ(hello->cmdHelp()->toolTip(), "Help");
    EXPECT_EQ(hello->cmdMinimize()->toolTip(), "Minimize");
    EXPECT_EQ(hello->cmdClose()->toolTip(), "Close");

    const QPoint before = hello->pos();
    QWidget* caption = hello->panelCaption();
    QTest::mousePress(caption, Qt::LeftButton, {}, QPoint(100, 10));
    // Built by hand so that the left button is named as held, which makes the move a drag. From
    // (100, 10) to (140, 30) the window has to follow by 40 and 20.
    QMouseEvent move(QEvent::MouseMove, QPointF(140, 30), caption->mapToGlobal(QPointF(140, 30)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(caption, &move);
    QTest::mouseRelease(caption, Qt::LeftButton, {}, QPoint(140, 30));
    EXPECT_EQ(hello->pos(), before + QPoint(40, 20));
    EXPECT_TRUE(host.started.isEmpty());
}

TEST_F(HelloWindow, InAnMdiAreaTheSubWindowLosesAndRegainsItsCaptionBar)
{
    // SetUp has already opened a top-level window. It has to go before the pointer is reused for
    // the one inside the area.
    delete hello.data();
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    QMdiSubWindow* frame = openAsTheMainWindowDoes(&area);
    EXPECT_TRUE(frame->windowFlags() & Qt::FramelessWindowHint);
    // The frame is exactly as large as the window, so the hidden caption bar and border leave no
    // margin behind.
    EXPECT_EQ(frame->size(), QSize(800, 507));

    // Dragged by its caption bar, the MDI frame moves.
    const QPoint before = frame->pos();
    QWidget* caption = hello->panelCaption();
    QTest::mousePress(caption, Qt::LeftButton, {}, QPoint(100, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(130, 25), caption->mapToGlobal(QPointF(130, 25)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(caption, &move);
    QTest::mouseRelease(caption, Qt::LeftButton, {}, QPoint(130, 25));
    // The frame follows by the pointer's path, 130 - 100 and 25 - 10. The window itself sits
    // inside the frame, so it is the frame's position that counts.
    EXPECT_EQ(frame->pos(), before + QPoint(30, 15));

    QTest::mouseClick(hello->cmdMinimize(), Qt::LeftButton);
    EXPECT_TRUE(frame->isMinimized());
    EXPECT_FALSE(frame->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(hello->windowTitle(), "Welcome");

    // Restored through the frame, not through the window's own restoreWindow(), so the window has
    // to notice the change of state itself; processing the events gives it the chance.
    frame->showNormal();
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(frame->size(), QSize(800, 507));
    saveScreen(&area, QStringLiteral("HelloInMdiArea"));
    hello->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(hello.isNull());
}

// In a main window's area too small for it the window gives up the room its texts do not
// need and scrolls the rest under its caption bar: whole in the area, the caption bar's
// buttons in view, every text and the check box whole once scrolled to. It keeps its
// designed size where there is room, also when the area becomes smaller while it is open.
TEST_F(HelloWindow, InAnAreaTooSmallForItEveryTextIsWithinReach)
{
    delete hello.data();
    FixedScreen screen(QRect(0, 0, 1280, 1024));
    KeeperInstalled keeper;
    // The area is opened at the first size and then resized to the second. Only the last entry
    // differs between them and so tests an area that shrinks under an open window.
    const struct {
        QSize openedIn;
        QSize shownIn;
        bool scrolls;
    } rooms[] = {
        {QSize(1000, 800), QSize(1000, 800), false},
        {QSize(798, 502), QSize(798, 502), false},  // a main window filling a screen of 800 x 600
        {QSize(640, 400), QSize(640, 400), true},
        {QSize(1000, 800), QSize(660, 360), true},
    };
    for (const auto& [openedIn, shownIn, scrolls] : rooms) {
        SCOPED_TRACE(::testing::Message() << shownIn.width() << "x" << shownIn.height());
        QMdiArea area;
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        // What the area's own border takes, measured once it is shown. Adding it makes the
        // viewport, not the outer widget, come out at the wanted size.
        const QSize around = area.size() - area.viewport()->size();
        area.resize(openedIn + around);
        QMdiSubWindow* frame = openAsTheMainWindowDoes(&area);
        area.resize(shownIn + around);
        // Delivers the layout and resize work that the new size has queued, before anything is
        // measured.
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(area.viewport()->size(), shownIn);

        // The room's values are captured as copies under the same names, because C++17 does not
        // let a lambda capture structured bindings directly. The frame is captured by reference,
        // so the second call sees its restored state.
        const auto expectWhole = [&, scrolls = scrolls, shownIn = shownIn] {
            EXPECT_TRUE(area.viewport()->rect().contains(frame->geometry()))
                << frame->width() << "x" << frame->height();
            // The designed size is demanded only where both directions fit. At 798 x 502 the
            // window may be smaller than 800 x 507 but still must not scroll.
            if (shownIn.width() >= 800 && shownIn.height() >= 507) {
                EXPECT_EQ(hello->size(), QSize(800, 507));
            }
            auto* page = hello->findChild<QScrollArea*>();
            // A window without a scroll area counts as one that does not scroll.
            EXPECT_EQ(page && (page->horizontalScrollBar()->isVisible() || page->verticalScrollBar()->isVisible()),
                      scrolls);
            for (QWidget* button : {hello->cmdHelp(), hello->cmdMinimize(), hello->cmdClose()})
                EXPECT_TRUE(wholeInside(button, area.viewport())) << button->objectName().toStdString();
            // Gathers the names of cut controls, so that a failure lists them together instead of
            // stopping at the first.
            std::string cut;
            for (QWidget* control : hello->findChildren<QWidget*>()) {
                auto* label = qobject_cast<QLabel*>(control);
                // isVisibleTo() leaves out labels the window hides on purpose, such as the shadows
                // of rows that are not hovered.
                const bool text = label && !label->text().isEmpty() && label->isVisibleTo(hello);
                if (!text && control != hello->chkDontShow())
                    continue;
                // What shows of a control: its text, from its left edge, or its lines wrapped to
                // its width.
                const bool wrapped = label && label->wordWrap();
                // An unwrapped label may be wider than its text, so only the width its text asks
                // for has to be in view; a wrapped one needs its full width.
                const QRect shown(0, 0, wrapped ? control->width() : control->sizeHint().width(), control->height());
                if (page && page->widget() && page->widget()->isAncestorOf(control)) {
                    const QPoint centre = control->mapTo(page->widget(), shown.center());
                    // Asks for the centre with half the size as margin on either side; the extra
                    // pixel makes up for rounding. A text 100 wide has its centre at 49 and a
                    // margin of 51, which covers -2 to 100 and so the whole of 0 to 99.
                    page->ensureVisible(centre.x(), centre.y(), shown.width() / 2 + 1, shown.height() / 2 + 1);
                }
                // Two ways of losing text are tested: cut off by a surrounding widget, or too long
                // for the label itself.
                if (!wholeInside(control, area.viewport(), shown) || (label && !showsWholeText(label)))
                    cut += " " + control->objectName().toStdString();
            }
            EXPECT_EQ(cut, "");
        };
        expectWhole();
        // Minimised with its own button and restored: as whole as before.
        QTest::mouseClick(hello->cmdMinimize(), Qt::LeftButton);
        ASSERT_TRUE(frame->isMinimized());
        frame->showNormal();
        QCoreApplication::processEvents();
        {
            SCOPED_TRACE("restored");
            expectWhole();
        }
        saveScreen(&area, QStringLiteral("HelloIn%1x%2").arg(shownIn.width()).arg(shownIn.height()));
        // The window goes before its area leaves scope, and the pointer is clear for the next
        // room.
        delete hello.data();
    }
}

}  // namespace
