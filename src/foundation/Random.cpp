/*
 * Runs two separate sources: the generator state, which nextValue steps, and the bit pool, which
 * addEntropy fills and stirPool mixes. nextValue does not read the pool, while stir feeds both.
 * The members carry no lock, so threads must not share an instance unguarded.
 */
#include "foundation/Random.h"

#include <QElapsedTimer>

namespace {

constexpr qint32 Multiplier = 16807;
constexpr qint32 Quotient = 127773;  // Modulus div Multiplier
constexpr qint32 Remainder = 2836;  // Modulus mod Multiplier

// One step of the generator on the pool's 32-bit pairs: the low 32 bits of the result.
quint32 poolStep(quint32 x)
{
    const qint64 y = qint64(Multiplier) * qint64(x % Quotient) - qint64(Remainder) * qint64(x / Quotient);
    return quint32(y);
}

}  // namespace

TRand32& TRand32::instance()
{
    static TRand32 generator;
    return generator;
}

quint32 TRand32::tickCount()
{
    QElapsedTimer timer;
    timer.start();
    return quint32(timer.msecsSinceReference());
}

qint32 TRand32::setSeed(qint32 value)
{
    if (value != 0 && value != Modulus)
        m_state = value;
    return m_state;
}

void TRand32::reseed()
{
    const quint32 tick = tickCount();
    m_state = qint32((tick << 16) ^ (tick - m_previousTick));
    m_previousTick = tick;
}

qint32 TRand32::nextValue()
{
    // Both values would trap the generator: each gives t = 0 below, and so Modulus again and
    // again.
    if (m_state == 0 || m_state == Modulus)
        reseed();
    const qint32 hi = m_state / Quotient;
    const qint32 lo = m_state % Quotient;
    // Neither product can overflow 32 bits: lo is at most 127772, and 16807 * 127772 is
    // 2147464004. State 1 gives 16807.
    const qint32 t = Multiplier * lo - Remainder * hi;
    m_state = t > 0 ? t : t + Modulus;
    return m_state;
}

void TRand32::addEntropy(quint32 value, int bitCount)
{
    const quint32 bits = value & 0xFFFF;
    for (int i = 0; i < qBound(0, bitCount, 16); ++i) {
        const quint16 bit = quint16((bits >> i) & 1);
        m_pool[static_cast<size_t>(m_wordIndex)] ^= quint16(bit << m_bitIndex);
        if (++m_bitIndex > 15) {
            m_bitIndex = 0;
            m_wordIndex = (m_wordIndex + 1) % PoolWords;
            stirPool();
        }
    }
}

void TRand32::stirPool()
{
    // Neighbouring pairs overlap, so each step takes in the result of the one before; the last
    // word then pairs with the first.
    for (int i = 0; i < PoolWords - 1; ++i) {
        const quint32 y =
            poolStep((quint32(m_pool[static_cast<size_t>(i + 1)]) << 16) | m_pool[static_cast<size_t>(i)]);
        m_pool[static_cast<size_t>(i)] = quint16(y & 0xFFFF);
        m_pool[static_cast<size_t>(i + 1)] = quint16(y >> 16);
    }
    const quint32 y = poolStep((quint32(m_pool[0]) << 16) | m_pool[PoolWords - 1]);
    m_pool[PoolWords - 1] = quint16(y & 0xFFFF);
    m_pool[0] = quint16(y >> 16);
}

void TRand32::stir()
{
    // 0 is refused as a seed, so this call only reads the state.
    const qint32 a = setSeed(0);
    const qint32 b = nextValue();
    const qint32 c = nextValue();
    // Replaces the state left by the two nextValue calls with the old one shifted left two bits,
    // its low bits taken from b and c.
    setSeed(qint32((quint32(a) << 2) | quint32(b & 1) | quint32(c & 2)));
    addEntropy(tickCount() >> 5, 2);
}
