#pragma once

#include <functional>

namespace bw::lyrics {

// Where a word sweep stands within the word being sung, from the word's two ends measured once:
// the steps in between lay out no text.
class SweepSpan {
public:
    // The x at fraction of characters [from, to); measure(f) gives it at the word's start (0) and
    // end (1), and is asked again only when the word changes.
    double x(int from, int to, double fraction, const std::function<double(double)>& measure) {
        if (from != m_from || to != m_to) {
            m_from = from;
            m_to = to;
            m_start = measure(0.0);
            m_end = measure(1.0);
        }
        return m_start + fraction * (m_end - m_start);
    }
    // A new line (or a new look of it): the next step measures again.
    void reset() { m_from = m_to = -1; }

private:
    int m_from = -1;
    int m_to = -1;
    double m_start = 0;
    double m_end = 0;
};

} // namespace bw::lyrics
