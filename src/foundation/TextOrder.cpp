#include "foundation/TextOrder.h"

#include <algorithm>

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
    m_texts.push_back(QStringView(text));
    m_ascii.push_back(ascii ? 1 : 0);
}

int TTextOrder::compareTexts(const QString& a, const QString& b) const
{
    return m_plain ? comparePlain(a, b) : m_collator.compare(a, b);
}

int TTextOrder::comparePlain(QStringView a, QStringView b) const
{
    const auto fold = [](char16_t ch) { return ch >= u'A' && ch <= u'Z' ? char16_t(ch + (u'a' - u'A')) : ch; };
    const char16_t* x = a.utf16();
    const char16_t* y = b.utf16();
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype i = 0;
    for (; i < common; ++i) {
        if (x[i] == y[i])
            continue;
        if ((x[i] | y[i]) >= 0x80)
            break;
        const char16_t p = fold(x[i]);
        const char16_t q = fold(y[i]);
        if (p != q)
            return p < q ? -1 : 1;
    }
    if (i == common)
        return a.size() < b.size() ? -1 : (b.size() < a.size() ? 1 : 0);
    // A character written as a surrogate pair is collated whole.
    if (i > 0 && QChar::isHighSurrogate(x[i - 1]))
        --i;
    return m_collator.compare(a.sliced(i), b.sliced(i));
}

int TTextOrder::compareAscii(QStringView a, QStringView b)
{
    return compareAsciiBeginnings(a, b).value_or(0);
}

std::optional<int> TTextOrder::compareAsciiBeginnings(QStringView a, QStringView b)
{
    const auto fold = [](char16_t ch) { return ch >= u'A' && ch <= u'Z' ? char16_t(ch + (u'a' - u'A')) : ch; };
    const auto* x = reinterpret_cast<const char16_t*>(a.constData());
    const auto* y = reinterpret_cast<const char16_t*>(b.constData());
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        if ((x[i] | y[i]) >= 0x80)
            return std::nullopt;
        const char16_t p = fold(x[i]);
        const char16_t q = fold(y[i]);
        if (p != q)
            return p < q ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (b.size() < a.size() ? 1 : 0);
}
