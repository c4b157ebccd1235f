/*
 * Checks the integer list and the lookup row list: how they grow, read back, empty and refuse bad
 * indexes. Indexes start at 0 in both, but add returns the index of the new value while append
 * returns the new count.
 */
#include <gtest/gtest.h>

#include "foundation/Arrays.h"
#include "foundation/LongintArray.h"

namespace {

TEST(TLongintArray, AddIndexOfAndGetItem)
{
    TLongintArray items(100);
    EXPECT_EQ(items.add(42), 0);
    EXPECT_EQ(items.add(7), 1);
    EXPECT_EQ(items.add(42), 2);
    EXPECT_EQ(items.getCount(), 3);
    EXPECT_EQ(items.indexOf(42), 0);  // a value held twice: the lower index
    EXPECT_EQ(items.indexOf(8), -1);
    EXPECT_EQ(items.getItem(1), 7);
    items.clear();
    EXPECT_EQ(items.getCount(), 0);
    EXPECT_EQ(items.add(1), 0);
}

TEST(TLongintArray, IndexOutsideRaises5704)
{
    TLongintArray items;
    items.add(1);
    // One index below the range, one equal to the count and one far beyond it. ADD_FAILURE lets
    // the loop go on to the next index.
    for (int index : {-1, 1, 50}) {
        try {
            items.getItem(index);
            ADD_FAILURE() << index;
        } catch (const ELongintArrayError& e) {
            EXPECT_EQ(e.code(), 5704);
            EXPECT_EQ(e.message(), QStringLiteral("TLongintArray::getItem - List index out of bounds (%1)").arg(index));
        }
    }
}

TEST(TLookupRecordArray, AppendGetAndPutCopyRows)
{
    TLookupRecordArray rows(512);
    TLookupRecord row;
    row.key = 4;
    row.description = QStringLiteral("Dental");
    row.itemData = 2.5;
    EXPECT_EQ(rows.append(row), 1);
    // Changing the same variable after append must not touch row 0, which is still read as key 4
    // below.
    row.key = 5;
    row.description = QStringLiteral("Vision");
    EXPECT_EQ(rows.append(row), 2);

    TLookupRecord out;
    rows.getItem(0, out);
    EXPECT_EQ(out.key, 4);
    EXPECT_EQ(out.description, "Dental");
    EXPECT_EQ(out.itemData, 2.5);

    // Exchanging two rows the way the lookup cache sorts them.
    TLookupRecord first, second;
    // Both rows are copied out before either is written, since the first putItem overwrites row 0.
    rows.getItem(0, first);
    rows.getItem(1, second);
    rows.putItem(0, second);
    rows.putItem(1, first);
    rows.getItem(0, out);
    EXPECT_EQ(out.description, "Vision");

    rows.putItem(2, first);  // index = count appends
    EXPECT_EQ(rows.getCount(), 3);
    // With three rows, index 5 would leave a gap and raises. Index 3 equals the count and cannot
    // be read.
    EXPECT_THROW(rows.putItem(5, first), EAccessViolation);
    EXPECT_THROW(rows.getItem(3, out), EAccessViolation);
    EXPECT_THROW(rows.getItem(-1, out), EAccessViolation);

    rows.clear();
    EXPECT_EQ(rows.getCount(), 0);
}

}  // namespace
