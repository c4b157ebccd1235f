/*
 * Checks an integer list that carries its own read cursor: first rewinds it, current reads, next
 * advances and eof tells when the items are used up. The answer -1 stands for no item and for a
 * value not found, so a stored -1 would look the same to a caller.
 */
#include <gtest/gtest.h>

#include "foundation/IntList.h"

namespace {

// Moves the list's own cursor, hence the non-const reference, and leaves it at eof. An empty list
// never enters the loop.
QList<int> walk(TIntList& list)
{
    QList<int> seen;
    list.first();
    while (!list.eof()) {
        seen.append(list.current());
        list.next();
    }
    return seen;
}

TEST(TIntList, WalkVisitsEveryItemOnceThenEof)
{
    TIntList list;
    for (int value : {5, 7, 9})
        list.add(value);
    EXPECT_EQ(walk(list), (QList<int>{5, 7, 9}));
    EXPECT_TRUE(list.eof());
    EXPECT_EQ(list.current(), -1);
    EXPECT_EQ(list.next(), 9);  // past the end the last item is answered again
    EXPECT_TRUE(list.eof());

    list.add(11);  // adding clears eof
    EXPECT_FALSE(list.eof());
    // The walk rewinds first, so it starts again at 5 and not at the new item.
    EXPECT_EQ(walk(list), (QList<int>{5, 7, 9, 11}));
}

TEST(TIntList, EmptyListIsAtEofAndAnswersMinusOne)
{
    TIntList list;
    EXPECT_EQ(list.first(), -1);
    EXPECT_TRUE(list.eof());
    EXPECT_EQ(list.current(), -1);
    EXPECT_EQ(list.next(), -1);
    EXPECT_TRUE(list.eof());
    EXPECT_EQ(list.asString(), "");

    list.add(3);
    list.clear();
    EXPECT_EQ(list.getCount(), 0);
    EXPECT_TRUE(list.eof());
    EXPECT_EQ(walk(list), QList<int>{});
}

TEST(TIntList, GrowsPastTheOldLimitOf2049)
{
    TIntList list;
    // add answers the index of the new item: the third call adds 4 and returns 2.
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(list.add(i * 2), i);
    EXPECT_EQ(list.getCount(), 5000);
    // Each value is twice its index, so 2048 holds 4096; these lookups lie on both sides of the
    // old limit.
    EXPECT_EQ(list.getItem(2048), 4096);
    EXPECT_EQ(list.getItem(2049), 4098);
    EXPECT_EQ(list.getItem(4999), 9998);
    EXPECT_EQ(list.indexOf(9998), 4999);
    EXPECT_EQ(walk(list).size(), 5000);
}

TEST(TIntList, LookupsAndText)
{
    TIntList list;
    for (int value : {3, 14, 3})
        list.add(value);
    // A bad index answers -1; it raises nothing.
    for (int index : {-1, 3, 1000})
        EXPECT_EQ(list.getItem(index), -1) << index;
    EXPECT_EQ(list.getItem(1), 14);
    // The value 3 is stored at 0 and 2; the first position wins.
    EXPECT_EQ(list.indexOf(3), 0);
    EXPECT_EQ(list.indexOf(4), -1);
    EXPECT_EQ(list.asString(), "3, 14, 3");
}

}  // namespace
