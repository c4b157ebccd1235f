#pragma once
// A value made from a source and kept with it: asked again with an equal source it is
// given as it was made, else it is made again. For values that are dear to make and
// asked for again and again with the same source (kept per thread where threads share it).

#include <utility>

template <class Source, class Made>
class TMadeFrom {
public:
    template <class Make>
    const Made& get(Source source, Make make)
    {
        if (!m_known || !(m_source == source)) {
            m_made = make();
            m_source = std::move(source);
            m_known = true;
        }
        return m_made;
    }

private:
    bool m_known = false;
    Source m_source{};
    Made m_made{};
};
