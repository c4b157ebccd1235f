// Controllers, their registry and the broadcast of table changes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "support/TestHelpers.h"
#include "ui/framework/Controller.h"

namespace {

// Exercises the shared controller collection with controllers that record every command they hear.
// Constructing a controller registers it and destroying it frees its slot, so the tests steer the
// walk of a broadcast through the order in which they make and free objects. A hook run on each
// received command lets a receiver throw, or free and create other controllers, in the middle of
// that walk. The checks then compare who heard what, and which exception came back to the caller.
// The last test covers the plain base controller and a listener that outlives its controller.
struct Heard {
    TViewCommand command;
    int argument;
    QObject* sender;
    QString text;
};

class RecordingController : public TController {
public:
    void viewListener(TViewCommand command, int argument, int& result, QObject* sender, const QString& text) override
    {
        // Recorded before the hook runs, so a receiver that throws still counts as having heard
        // the command.
        heard.push_back({command, argument, sender, text});
        if (onHear)
            onHear();
        (void)result;
    }
    std::vector<Heard> heard;
    // Empty by default, in which case the controller only records.
    std::function<void()> onHear;
};

// Every test starts from a collection holding none of its controllers; controllers of
// other tests are gone by then.
class ControllerCollectionTest : public ::testing::Test {
protected:
    TControllerCollection& collection = TControllerCollection::instance();
};

TEST_F(ControllerCollectionTest, ControllersRegisterForTheirLifetimeAndReuseTheLowestFreeSlot)
{
    // The collection is a singleton that may already hold controllers, so the counts are compared
    // with this starting value.
    const int before = collection.getCount();
    auto a = std::make_unique<RecordingController>();
    auto b = std::make_unique<RecordingController>();
    EXPECT_EQ(collection.getCount(), before + 2);
    EXPECT_TRUE(collection.contains(a.get()));

    int slotOfA = -1;
    // Goes by slotCount rather than getCount, because freed slots can lie between occupied ones.
    for (int i = 0; i < collection.slotCount(); ++i)
        if (collection.slot(i) == a.get())
            slotOfA = i;
    a.reset();
    EXPECT_EQ(collection.getCount(), before + 1);
    auto c = std::make_unique<RecordingController>();
    // When a was made it took the lowest free slot, so once a is gone that slot is again the
    // lowest one and c must land there, ahead of any slot behind b.
    EXPECT_EQ(collection.slot(slotOfA), c.get());

    // Removing twice changes nothing the second time.
    collection.remove(c.get());
    const int after = collection.getCount();
    collection.remove(c.get());
    EXPECT_EQ(collection.getCount(), after);
    // Puts c back so that it is registered again when its destructor runs.
    collection.add(c.get());
}

TEST_F(ControllerCollectionTest, MoreThan129ControllersAreAllRegisteredAndHearTheBroadcast)
{
    std::vector<std::unique_ptr<RecordingController>> many;
    for (int i = 0; i < 140; ++i)
        many.push_back(std::make_unique<RecordingController>());
    collection.broadcast(vcTableChanged, -1, nullptr, QStringLiteral("MedicalVisit"));
    for (const auto& c : many) {
        // Stops the test here if nothing was heard, since reading heard[0] of an empty vector is
        // undefined.
        ASSERT_EQ(c->heard.size(), 1u);
        EXPECT_EQ(c->heard[0].command, vcTableChanged);
        EXPECT_EQ(c->heard[0].argument, -1);
        EXPECT_EQ(c->heard[0].text, QStringLiteral("MedicalVisit"));
    }
}

TEST_F(ControllerCollectionTest, BroadcastExceptSenderSkipsTheSenderAndPassesNoSender)
{
    RecordingController a, b;
    QObject someone;
    collection.broadcastExceptSender(vcTableChanged, -1, &a, QStringLiteral("Policy"));
    EXPECT_TRUE(a.heard.empty());
    ASSERT_EQ(b.heard.size(), 1u);
    // The sender only serves to leave a out; b is handed a null sender instead of &a.
    EXPECT_EQ(b.heard[0].sender, nullptr);

    collection.broadcast(vcTableChanged, -1, &someone, QStringLiteral("Policy"));
    ASSERT_EQ(a.heard.size(), 1u);
    EXPECT_EQ(a.heard[0].sender, &someone);

    // A sender that is not registered: everybody hears it.
    RecordingController outsider;
    // The constructor has registered outsider, so it has to be taken out by hand to become an
    // unknown sender.
    collection.remove(&outsider);
    collection.broadcastExceptSender(vcTableChanged, -1, &outsider, QStringLiteral("Policy"));
    EXPECT_EQ(a.heard.size(), 2u);
    // b has heard all three broadcasts, while a missed the first one as its sender and stands at
    // two.
    EXPECT_EQ(b.heard.size(), 3u);
    EXPECT_TRUE(outsider.heard.empty());
}

// A receiver that raises no longer keeps the later ones from hearing the command; the
// caller still gets the failure with the designed code, text and trace.
TEST_F(ControllerCollectionTest, EveryReceiverHearsTheBroadcastAlsoAfterOneRaises)
{
    struct Case {
        const char* name;
        std::function<void()> raise;
        bool exceptSender;
        int code;
        QStringList trace;
    };
    // An exception of the own family keeps its trace line and gets a second one for the broadcast,
    // while the text of a standard exception is appended to the single broadcast line. The code
    // tells the entry point: 2800 for broadcast, 2802 for broadcastExceptSender, though both
    // traces name broadcast.
    const std::vector<Case> cases = {
        {"own family",
         [] { throw TVantrellException(QStringLiteral("reload failed"), 4242); },
         false,
         2800,
         {QStringLiteral("4242 - reload failed"), QStringLiteral("2800 - TControllerCollection::broadcast")}},
        {"platform family",
         [] { throw std::runtime_error("bad table"); },
         false,
         2800,
         {QStringLiteral("2800 - TControllerCollection::broadcast - bad table")}},
        {"except sender",
         [] { throw TVantrellException(QStringLiteral("reload failed"), 4242); },
         true,
         2802,
         {QStringLiteral("4242 - reload failed"), QStringLiteral("2802 - TControllerCollection::broadcast")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declaration order is registration order, so first comes before the raising receiver, and
        // second and last come after it.
        RecordingController sender, first, raising, second, last;
        int raisingCalls = 0;
        raising.onHear = [&] {
            ++raisingCalls;
            if (raisingCalls == 1)
                c.raise();
        };
        // A later failure must not replace the first: "second failure" appears in none of the
        // expected traces, and last still has to hear the command.
        second.onHear = [] { throw TVantrellException(QStringLiteral("second failure"), 1); };
        const auto error = quillory::test::raised<EControllerCollectionError>([&] {
            if (c.exceptSender)
                collection.broadcastExceptSender(vcTableChanged, -1, &sender, QStringLiteral("Payment"));
            else
                collection.broadcast(vcTableChanged, -1, nullptr, QStringLiteral("Payment"));
        });
        EXPECT_EQ(error.code(), c.code);
        EXPECT_EQ(error.trace(), c.trace);
        EXPECT_EQ(first.heard.size(), 1u);
        EXPECT_EQ(second.heard.size(), 1u);
        EXPECT_EQ(last.heard.size(), 1u);
    }
}

TEST_F(ControllerCollectionTest, AnExceptionOutsideThePlatformFamilyPassesUnchangedAfterTheWalk)
{
    RecordingController raising, later;
    // An int does not derive from std::exception, so it is not wrapped in
    // EControllerCollectionError, but it is held back until later has been called.
    raising.onHear = [] { throw 42; };
    try {
        collection.broadcast(vcTableChanged, -1, nullptr, QStringLiteral("Cases"));
        ADD_FAILURE() << "nothing raised";
    } catch (int value) {
        EXPECT_EQ(value, 42);
    }
    EXPECT_EQ(later.heard.size(), 1u);
}

TEST_F(ControllerCollectionTest, ControllersFreedOrMadeDuringTheWalk)
{
    auto a = std::make_unique<RecordingController>();
    auto b = std::make_unique<RecordingController>();
    auto c = std::make_unique<RecordingController>();
    int heardByC = 0;
    // Counted outside the controller, because c is freed further down and its own heard list goes
    // with it.
    c->onHear = [&] { ++heardByC; };
    std::unique_ptr<RecordingController> d;
    // A frees B and makes D, which takes B's slot behind A: D is called, B is not.
    a->onHear = [&] {
        // b has to go first; with d made before that, b's slot would still be taken. That d is
        // then called shows that the walk reads the slots as it reaches them and not from a copy
        // made at the start.
        b.reset();
        d = std::make_unique<RecordingController>();
    };
    collection.broadcast(vcTableChanged, -1, nullptr, QStringLiteral("Person"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->heard.size(), 1u);
    EXPECT_EQ(heardByC, 1);

    // A controller freed before the walk reaches it is skipped.
    a->onHear = [&] { c.reset(); };
    collection.broadcast(vcTableChanged, -1, nullptr, QStringLiteral("Person"));
    EXPECT_EQ(heardByC, 1);
    EXPECT_EQ(d->heard.size(), 2u);
}

TEST(ControllerTest, TheBaseControllerIgnoresEverything)
{
    TController controller;
    // Any value other than zero serves, so that a base class that reset the result would be
    // noticed.
    int result = 17;
    controller.viewListener(vcCloseQuery, -1, result, nullptr, QString());
    EXPECT_EQ(result, 17);
    EXPECT_EQ(controller.viewNotify(3), 0);
    EXPECT_FALSE(controller.storeToSchema(true));

    // A listener bound to a controller that is gone does nothing.
    auto gone = std::make_unique<TController>();
    // Taken while the controller is alive and called after its deletion, so the listener has to
    // find out by itself that its target is gone.
    TViewListener listener = gone->listener();
    gone.reset();
    listener(vcSave, 0, result, nullptr, QString());
    EXPECT_EQ(result, 17);
}

}  // namespace
