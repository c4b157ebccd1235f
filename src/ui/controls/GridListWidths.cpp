// The grid list's column widths: the designed defaults (by proportion, by column
// numbers, or equal) and the widths kept in the common settings between runs.
#include <algorithm>

#include <QFontMetrics>

#include "foundation/Settings.h"
#include "foundation/System.h"
#include "ui/controls/GridListBox.h"
#include "ui/framework/View.h"

namespace {

template <class F>
decltype(auto) guardedWidths(int code, const char* method, F&& body)
{
    return failure::guarded<EGridListBoxError, EGridListBoxAccessViolation>(code, method, std::forward<F>(body));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Column widths

std::vector<int> TGridListBox::computeColumnWidths(int clientWidth, int reserve, const std::vector<int>& proportions,
                                                   bool columnNumbers, int defaultRowHeight)
{
    const int count = int(proportions.size());
    std::vector<int> widths(proportions.size(), 0);
    if (count == 0)
        return widths;
    const int room = clientWidth - reserve;
    if (proportions[0] > 0) {
        int total = 0;
        for (int p : proportions)
            total += p;
        if (total <= 0)
            return widths;
        const int unit = room / total;
        int rest = room - unit * total;
        for (size_t i = 0; i < proportions.size(); ++i) {
            const int p = proportions[i];
            int extra = 0;
            if (p <= rest) {
                extra = p;
                rest -= p;
            } else if (rest > 0) {
                extra = rest;
                rest = 0;
            }
            widths[i] = p * unit + extra - 1;
        }
    } else if (columnNumbers) {
        widths[0] = defaultRowHeight * 3 / 2;
        if (count > 1)
            for (size_t i = 1; i < widths.size(); ++i)
                widths[i] = (room - widths[0]) / (count - 1);
    } else {
        for (int& w : widths)
            w = room / count;
    }
    return widths;
}

void TGridListBox::defaultColumnWidths()
{
    guardedWidths(3944, "defaultColumnWidths", [&] {
        int reserve = 0;
        if (visibleRowCount() < m_rowCount - 1) {
            reserve = TSystem::instance().getScrollBarWidth();
            m_scrollBarShown = true;
        } else {
            m_scrollBarShown = false;
        }
        std::vector<int> proportions;
        proportions.reserve(static_cast<size_t>(std::max(m_colCount, 0)));
        for (int c = 0; c < m_colCount; ++c)
            proportions.push_back(c < int(m_columns.size()) ? m_columns[static_cast<size_t>(c)].proportion : 0);
        const int clientWidth = width() - 2 * frameWidth();
        const std::vector<int> widths =
            computeColumnWidths(clientWidth, reserve, proportions, m_columnNumbers, m_defaultRowHeight);
        for (int c = 0; c < m_colCount; ++c)
            setColWidth(c, widths[static_cast<size_t>(c)]);
        keepColumnsWhole(true);
    });
}

void TGridListBox::keepColumnsWhole(bool headings)
{
    if (m_colCount < 2 || !(headings || m_columnNumbers))
        return;
    // What each column needs to show whole: its heading, centred between the gutters with
    // two pixels to spare on each side, and in a numbered list the widest row number,
    // painted in its column's font from the gutter and two pixels in, with two to spare.
    std::vector<int> need(static_cast<size_t>(m_colCount), 0);
    std::vector<int> width(static_cast<size_t>(m_colCount), 0);
    const QFontMetrics headingMetrics(m_headingFont);
    for (int c = 0; c < m_colCount; ++c) {
        const auto at = static_cast<size_t>(c);
        width[at] = getColWidth(c);
        const QString heading = m_fixedRows > 0 ? getTextAt(c, 0) : QString();
        if (!heading.isEmpty())
            need[at] = headingMetrics.horizontalAdvance(heading) + 2 * (m_gutter + 2);
    }
    if (m_columnNumbers) {
        const QFontMetrics metrics(m_columns.empty() ? font() : m_columns.front().font);
        need[0] = std::max(need[0], metrics.horizontalAdvance(QString::number(std::max(m_lastRow, 1))) + m_gutter + 4);
    }
    // A column that would be cut (its numbers always; its heading when asked) takes the
    // pixels it lacks from the columns with room to spare beyond their own needs, the
    // roomiest first, as far as they can spare them. Columns laid out empty stay so.
    for (int c = 0; c < m_colCount; ++c) {
        const auto at = static_cast<size_t>(c);
        if (width[at] <= 0 || !(headings || (m_columnNumbers && c == 0)))
            continue;
        int lacking = need[at] - width[at];
        while (lacking > 0) {
            size_t donor = at;
            int spare = 0;
            for (size_t d = 0; d < width.size(); ++d)
                if (d != at && width[d] - need[d] > spare) {
                    donor = d;
                    spare = width[d] - need[d];
                }
            if (donor == at)
                break;
            const int taken = std::min(lacking, spare);
            width[donor] -= taken;
            width[at] += taken;
            lacking -= taken;
        }
    }
    for (int c = 0; c < m_colCount; ++c)
        if (width[static_cast<size_t>(c)] != getColWidth(c))
            setColWidth(c, width[static_cast<size_t>(c)]);
}

QString TGridListBox::widthKeyPrefix() const
{
    // While the window is destroyed it is no longer known as a view, and the search
    // would find the window around it: the name found while it was whole holds.
    if (m_destroying && !m_widthKeyPrefix.isEmpty())
        return m_widthKeyPrefix;
    const TView* view = TView::enclosing(parentWidget());
    const QString owner = view ? view->name() : (parentWidget() ? window()->objectName() : QString());
    if (owner.isEmpty() || objectName().isEmpty())
        return {};
    const QString prefix = owner + QLatin1Char('.') + objectName() + QStringLiteral(".ColWidth");
    if (!m_destroying)
        m_widthKeyPrefix = prefix;
    return prefix;
}

void TGridListBox::storeColumnWidths()
{
    guardedWidths(3945, "storeColumnWidths", [&] {
        const QString prefix = widthKeyPrefix();
        if (prefix.isEmpty())
            return;
        // Each write saves the settings file: a width the file already holds is left as it
        // is, so closing a window whose columns were not resized writes nothing.
        TCommonSettings& settings = TCommonSettings::instance();
        for (int c = 0; c < m_colCount; ++c) {
            const QString key = prefix + QString::number(c);
            const int w = getColWidth(c);
            if (w == 0 || settings.readIntegerValue(key) != w)
                settings.writeInteger(key, w);
        }
    });
}

void TGridListBox::restoreColumnWidths()
{
    m_widthsRestored = false;
    try {
        const QString prefix = widthKeyPrefix();
        if (prefix.isEmpty()) {
            defaultColumnWidths();
            return;
        }
        QStringList names;
        names.reserve(m_colCount);
        for (int c = 0; c < m_colCount; ++c)
            names.append(prefix + QString::number(c));
        const QList<int> stored = TCommonSettings::instance().readIntegerValues(names);
        bool everyColumn = m_colCount > 0;
        for (int c = 0; c < m_colCount; ++c) {
            int w = stored[c];
            if (w < 1) {
                everyColumn = false;
                w = m_colCount > 0 ? (width() - 20) / m_colCount : m_defaultColWidth;
            }
            setColWidth(c, w);
        }
        m_widthsRestored = everyColumn;
    } catch (const TVantrellException& e) {
        throw EGridListBoxError(e.trace(), 3946, QStringLiteral("restoreColumnWidths"));
    } catch (const std::exception&) {
        defaultColumnWidths();
    }
}
