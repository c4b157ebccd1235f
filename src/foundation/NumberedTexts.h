#pragma once
// Texts found by a whole number, each made once: the names of a column's codes, the
// texts of a column's days. A list of many rows asks for them once a row, so the numbers
// that lie near each other are kept in a table, which is read far faster than a hash;
// any other number is kept in a hash.
#include <QHash>
#include <QString>

#include <algorithm>
#include <vector>

class TNumberedTexts {
public:
    // The table holds the numbers from 0 on.
    TNumberedTexts() = default;
    // The table starts `lead` below the first number asked for (not below 0).
    explicit TNumberedTexts(int lead) : m_lead(lead), m_base(-1) {}

    // The text of `number`; `textOf()` makes it the first time it is asked for.
    template <typename TextOf>
    const QString& get(int number, TextOf textOf)
    {
        if (m_base < 0)
            m_base = std::max(0, number - m_lead);
        const long long index = static_cast<long long>(number) - m_base;
        if (index < 0 || index >= kTableSize) {
            auto known = m_others.constFind(number);
            if (known == m_others.constEnd())
                known = m_others.insert(number, textOf());
            return known.value();
        }
        const auto at = static_cast<size_t>(index);
        if (at >= m_known.size()) {
            m_known.resize(at + 1, 0);
            m_texts.resize(at + 1);
        }
        if (!m_known[at]) {
            m_texts[at] = textOf();
            m_known[at] = 1;
        }
        return m_texts[at];
    }

private:
    static constexpr int kTableSize = 1 << 16;
    int m_lead = 0;
    int m_base = 0;
    std::vector<QString> m_texts;
    std::vector<unsigned char> m_known;
    QHash<int, QString> m_others;
};
