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
        keepRowNumbersWhole();
    });
}

void TGridListBox::keepRowNumbersWhole()
{
    if (!m_columnNumbers || m_colCount < 2)
        return;
    // The number is painted in its column's font from the gutter and two pixels in, with two
    // pixels to spare.
    const QFontMetrics metrics(m_columns.empty() ? font() : m_columns.front().font);
    const int room = metrics.horizontalAdvance(QString::number(std::max(m_lastRow, 1))) + m_gutter + 4;
    const int lacking = room - getColWidth(0);
    if (lacking <= 0)
        return;
    int widest = 1;
    for (int c = 2; c < m_colCount; ++c)
        if (getColWidth(c) > getColWidth(widest))
            widest = c;
    const int taken = std::min(lacking, std::max(getColWidth(widest) - room, 0));
    if (taken <= 0)
        return;
    setColWidth(widest, getColWidth(widest) - taken);
    setColWidth(0, getColWidth(0) + taken);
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
