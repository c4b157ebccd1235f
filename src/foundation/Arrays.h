#pragma once
// The rows of a cached code list, in the order the lookup cache keeps them.
#include <QList>
#include <QString>

// One cached row of a code list.
struct TLookupRecord {
    int key = 0;  // the Identifier
    QString textKey;  // the key as text (at most 5 characters), for text-keyed lists
    QString description;  // at most 64 characters
    QString extra1;  // three extra texts of at most 30 characters
    QString extra2;
    QString extra3;
    double itemData = 0.0;  // also the compare key of the array
};

class TLookupRecordArray {
public:
    // An empty array with room for capacity rows.
    explicit TLookupRecordArray(int capacity = 0);
    TLookupRecordArray(const TLookupRecordArray&) = delete;
    TLookupRecordArray& operator=(const TLookupRecordArray&) = delete;

    int getCount() const { return static_cast<int>(m_rows.size()); }
    void clear() { m_rows.clear(); }
    // Room for this many rows without growing again.
    void reserve(int capacity);
    // Stores a copy at the end; answers the new count.
    int append(const TLookupRecord& row);
    int append(TLookupRecord&& row);
    // Copies row i out; an index outside the array raises EAccessViolation.
    void getItem(int index, TLookupRecord& row) const;
    // Row i itself, without a copy; an index outside the array raises EAccessViolation.
    const TLookupRecord& item(int index) const;
    // Stores a copy at index i (i = count appends); any other index raises EAccessViolation.
    void putItem(int index, const TLookupRecord& row);

private:
    QList<TLookupRecord> m_rows;
};
