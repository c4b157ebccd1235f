#pragma once
// The program's pseudo-random numbers: the minimal standard generator of Park and Miller
// (computed by Schrage's method), seeded from the tick count, and an entropy pool that
// the edit controls stir with the timing of key presses.
#include <QtGlobal>

#include <array>

class TRand32 {
public:
    static constexpr qint32 Modulus = 2147483647;
    static constexpr int PoolWords = 512;

    static TRand32& instance();
    TRand32() = default;

    // Sets the state unless the value is 0 or 2147483647; answers the state.
    qint32 setSeed(qint32 value);
    // The state from the tick count and the time since the last reseed.
    void reseed();
    // The next value, 1 to 2147483646.
    qint32 nextValue();
    // Mixes the bitCount lowest bits of the value's low 16 bits into the pool.
    void addEntropy(quint32 value, int bitCount);
    // What every key press in the program's edits does: the state takes two bits of the
    // generator's next values and the pool two bits of the tick count.
    void stir();

    qint32 state() const { return m_state; }
    const std::array<quint16, PoolWords>& pool() const { return m_pool; }
    int wordIndex() const { return m_wordIndex; }
    int bitIndex() const { return m_bitIndex; }

    // Milliseconds of the monotonic clock, as the 32-bit tick count.
    static quint32 tickCount();

private:
    void stirPool();

    int m_wordIndex = 0;
    int m_bitIndex = 0;
    quint32 m_previousTick = 0;
    qint32 m_state = 0;
    std::array<quint16, PoolWords> m_pool{};
};
