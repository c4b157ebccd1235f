/*
 * Checks that an undo stack stops growing at its capacity and reports every add to its window
 * through a posted event. The tests must pump the queue with sendPostedEvents before a notice
 * counts, and a deleted window must not stop recording.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include "foundation/UndoStack.h"

namespace {

// A window that counts the undo notices it receives.
class NoticeCounter : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == TUndoChangedEvent::EventType) {
            const auto* notice = static_cast<TUndoChangedEvent*>(e);
            // A notice with other parameters is still consumed but not counted, so a wrong payload
            // shows up as a count that is too low.
            if (notice->wParam() == 1 && notice->lParam() == 0)
                ++notices;
            return true;
        }
        return QObject::event(e);
    }
    int notices = 0;
};

}  // namespace

TEST(TUndoStack, RecordsUpToItsCapacityAndNotifiesEveryTime)
{
    NoticeCounter form;
    QObject edit;
    TUndoStack stack(&form);
    EXPECT_FALSE(stack.canUndo());
    EXPECT_FALSE(stack.canRedo());

    stack.add(&edit, QStringLiteral("first"));
    EXPECT_EQ(form.notices, 0) << "the notice is posted, not sent";
    QCoreApplication::sendPostedEvents(&form);
    EXPECT_EQ(form.notices, 1);
    EXPECT_TRUE(stack.canUndo());
    EXPECT_FALSE(stack.canRedo());

    for (int i = 1; i < TUndoStack::Capacity; ++i)
        stack.add(&edit, QString::number(i));
    EXPECT_EQ(stack.count(), 127);
    stack.add(&edit, QStringLiteral("one too many"));
    EXPECT_EQ(stack.count(), 127);
    EXPECT_EQ(stack.position(), 127);
    EXPECT_FALSE(stack.canRedo());
    QCoreApplication::sendPostedEvents(&form);
    // One notice from the first add, 126 from the loop and one from the add at full capacity: 1 +
    // 126 + 1 = 128.
    EXPECT_EQ(form.notices, 128);
}

TEST(TUndoStack, AWindowThatIsGoneIsNotNotified)
{
    auto* form = new NoticeCounter;
    TUndoStack stack(form);
    delete form;
    stack.add(nullptr, QStringLiteral("text"));
    EXPECT_EQ(stack.form(), nullptr);
    EXPECT_EQ(stack.count(), 1);
}
