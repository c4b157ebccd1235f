#pragma once
// The order of texts in a list sorted by a text column: the user's locale's order,
// ignoring letter case, as QCollator compares them. Each text's key is made once when it
// is added, so that a sort of many rows compares keys instead of collating the same
// texts again at every comparison.
#include <QCollator>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class TTextOrder {
public:
    explicit TTextOrder(const QLocale& locale);

    void reserve(size_t count);
    // Adds the next text; its number is the count of texts added before it. The order
    // keeps no copy: the text stays as it is until the order's last comparison.
    void add(const QString& text);
    size_t size() const { return m_count; }

    // Below zero when text a comes before text b, zero when the two are equal in this
    // order, above zero otherwise: the sign that the case-insensitive collator gives.
    int compare(size_t a, size_t b) const
    {
        if (m_useKeys)
            return m_keys[a]->compare(*m_keys[b]);
        if (m_ascii[a] && m_ascii[b]) {
            const Beginning& x = m_beginnings[a];
            const Beginning& y = m_beginnings[b];
            if (x.first != y.first)
                return x.first < y.first ? -1 : 1;
            if (x.second != y.second)
                return x.second < y.second ? -1 : 1;
            return compareAscii(m_texts[a], m_texts[b]);
        }
        if (m_plain)
            return comparePlain(m_texts[a], m_texts[b]);
        return m_collator.compare(m_texts[a], m_texts[b]);
    }

    // The same order for two texts that were not added, compared once (a pass that only
    // checks whether texts are in order makes no keys).
    int compareTexts(const QString& a, const QString& b) const;

private:
    // The C locale's case-insensitive order of two texts of ASCII characters only.
    static int compareAscii(QStringView a, QStringView b);
    // The same order of two texts when it is settled where both are alike or in ASCII: at
    // the first characters that differ folded, or at the end of one of them. None when the
    // texts first differ in a character beyond ASCII, at `at`.
    static std::optional<int> compareAlikeOrAscii(QStringView a, QStringView b, qsizetype& at);
    // The C locale's collator's order of any two texts: it compares character by
    // character, so the part where both texts are the same decides nothing and only the
    // rest from the first difference is collated.
    int comparePlain(QStringView a, QStringView b) const;

    QCollator m_collator;
    // The C locale's collator compares the characters, A to Z folded to a to z: two ASCII
    // texts are compared here directly. Any other locale's collator gives keys whose
    // order is its own.
    bool m_plain = false;
    bool m_useKeys = false;
    size_t m_count = 0;
    std::vector<QStringView> m_texts;
    std::vector<unsigned char> m_ascii;
    // The first characters of an ASCII text, folded, as two numbers (see add): two texts
    // whose numbers differ compare as their numbers do, and only texts with equal numbers
    // are compared character by character.
    struct Beginning {
        std::uint64_t first = 0;
        std::uint64_t second = 0;
    };
    std::vector<Beginning> m_beginnings;
    std::vector<std::optional<QCollatorSortKey>> m_keys;
};
