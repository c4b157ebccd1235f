#pragma once
// A list of errors that an operation met without stopping: each with its message, a code
// and a flag, in the order met.
#include <QList>
#include <QString>

struct TErrorEntry {
    QString message;
    int code = 0;
    bool flag = false;
};

class TErrorList {
public:
    void add(const QString& message, int code, bool flag);
    int count() const { return int(m_entries.size()); }
    const TErrorEntry& item(int index) const { return m_entries.at(index); }
    void clear() { m_entries.clear(); }

private:
    QList<TErrorEntry> m_entries;
};
