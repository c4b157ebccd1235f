#include "foundation/TextOrder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// A to Z as a to z.
char16_t fold(char16_t ch)
{
    return ch >= u'A' && ch <= u'Z' ? char16_t(ch + (u'a' - u'A')) : ch;
}

}  // namespace

TTextOrder::TTextOrder(const QLocale& locale) : m_collator(locale)
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_plain = locale.language() == QLocale::C;
    // A collator that could not be made for the locale gives empty keys, which would
    // make every text equal: its texts are then compared one pair at a time.
    if (!m_plain) {
        const QCollatorSortKey a = m_collator.sortKey(QStringLiteral("a"));
        const QCollatorSortKey b = m_collator.sortKey(QStringLiteral("b"));
        m_useKeys = a.compare(b) < 0 && m_collator.compare(QStringLiteral("a"), QStringLiteral("b")) < 0;
    }
}

void TTextOrder::reserve(size_t count)
{
    if (m_useKeys) {
        m_keys.reserve(count);
    } else {
        m_texts.reserve(count);
        m_ascii.reserve(count);
        m_beginnings.reserve(count);
    }
}

void TTextOrder::add(const QString& text)
{
    ++m_count;
    if (m_useKeys) {
        m_keys.emplace_back(m_collator.sortKey(text));
        return;
    }
    bool ascii = m_plain;
    for (qsizetype i = 0; ascii && i < text.size(); ++i)
        ascii = text[i].unicode() < 0x80;
    // The first eighteen characters folded, seven bits each from the highest of the first
    // number on (nine to a number), and zeros past the end: where two texts differ within
    // them, the first differing seven bits are those of the first differing folded
    // characters, or the zeros of the text that ended first (which compareAscii puts
    // first). Equal numbers settle nothing.
    Beginning beginning;
    if (ascii)
        for (qsizetype i = 0; i < 18; ++i) {
            std::uint64_t& number = i < 9 ? beginning.first : beginning.second;
            number = number << 7 | (i < text.size() ? fold(text[i].unicode()) : 0u);
        }
    m_texts.push_back(QStringView(text));
    m_ascii.push_back(ascii ? 1 : 0);
    m_beginnings.push_back(beginning);
}

int TTextOrder::compareTexts(const QString& a, const QString& b) const
{
    return m_plain ? comparePlain(a, b) : m_collator.compare(a, b);
}

int TTextOrder::comparePlain(QStringView a, QStringView b) const
{
    qsizetype at = 0;
    if (const std::optional<int> order = compareAlikeOrAscii(a, b, at))
        return *order;
    // A character written as a surrogate pair is collated whole.
    if (at > 0 && a[at - 1].isHighSurrogate())
        --at;
    return m_collator.compare(a.sliced(at), b.sliced(at));
}

int TTextOrder::compareAscii(QStringView a, QStringView b)
{
    qsizetype at = 0;
    return compareAlikeOrAscii(a, b, at).value_or(0);
}

std::optional<int> TTextOrder::compareAlikeOrAscii(QStringView a, QStringView b, qsizetype& at)
{
    const char16_t* x = a.utf16();
    const char16_t* y = b.utf16();
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype i = 0;
    // Four characters at a time while both texts go on alike (a list's neighbours share
    // long beginnings).
    for (; i + 4 <= common; i += 4) {
        std::uint64_t p = 0;
        std::uint64_t q = 0;
        std::memcpy(&p, x + i, sizeof p);
        std::memcpy(&q, y + i, sizeof q);
        if (p != q)
            break;
    }
    for (; i < common; ++i) {
        if (x[i] == y[i])
            continue;
        if ((x[i] | y[i]) >= 0x80) {
            at = i;
            return std::nullopt;
        }
        const char16_t p = fold(x[i]);
        const char16_t q = fold(y[i]);
        if (p != q)
            return p < q ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (b.size() < a.size() ? 1 : 0);
}
