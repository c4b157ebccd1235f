#include <gtest/gtest.h>

#include "foundation/Random.h"

TEST(TRand32, MinimalStandardSequenceFromSeedOne)
{
    TRand32 generator;
    EXPECT_EQ(generator.setSeed(1), 1);
    EXPECT_EQ(generator.nextValue(), 16807);
    EXPECT_EQ(generator.nextValue(), 282475249);
    EXPECT_EQ(generator.nextValue(), 1622650073);
    qint32 value = 0;
    for (int i = 4; i <= 10000; ++i)
        value = generator.nextValue();
    EXPECT_EQ(value, 1043618065);
}

TEST(TRand32, SeedsZeroAndModulusAreRefused)
{
    TRand32 generator;
    generator.setSeed(42);
    EXPECT_EQ(generator.setSeed(2147483647), 42);
    EXPECT_EQ(generator.setSeed(0), 42) << "setSeed(0) reads the state";

    // A zero state reseeds from the clock before the next value.
    TRand32 fresh;
    EXPECT_EQ(fresh.state(), 0);
    for (int i = 0; i < 1000; ++i) {
        const qint32 value = fresh.nextValue();
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 2147483646);
    }
}

TEST(TRand32, EntropyFillsWordsAndStirsThePool)
{
    TRand32 generator;
    generator.addEntropy(0b101 | 0xF0000, 3);  // bits above the low 16 never count
    EXPECT_EQ(generator.pool()[0], 0b101);
    EXPECT_EQ(generator.bitIndex(), 3);
    EXPECT_EQ(generator.wordIndex(), 0);

    // Thirteen more bits complete word 0 (0xFFFD) and the pool is stirred: each pair
    // (word i + 1 high, word i low) takes one generator step, word 511 with word 0 last.
    generator.addEntropy(0x1FFF, 13);
    EXPECT_EQ(generator.wordIndex(), 1);
    EXPECT_EQ(generator.bitIndex(), 0);
    const auto& pool = generator.pool();
    EXPECT_EQ(pool[0], 0x4F2D);
    EXPECT_EQ(pool[1], 0xF94A);
    EXPECT_EQ(pool[2], 0x0FF3);
    EXPECT_EQ(pool[3], 0x61D7);
    EXPECT_EQ(pool[511], 0x1E48);
}

TEST(TRand32, KeyPressStirKeepsTheGeneratorInRange)
{
    TRand32 generator;
    generator.setSeed(1);
    for (int key = 0; key < 200; ++key) {
        generator.stir();
        const qint32 value = generator.nextValue();
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 2147483646);
    }
    EXPECT_EQ(generator.wordIndex() * 16 + generator.bitIndex(), 400) << "two pool bits per key";
}
