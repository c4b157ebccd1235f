#pragma once
// The outline tree of a PDF document (the bookmarks a reader shows beside the pages) and
// the destinations that outline entries and the document's open action point at: a page
// and how the reader fits it into its window.
#include <QString>

#include <memory>

#include "ui/pdf/PdfDocParts.h"

class TPdfDoc;

enum TPdfDestinationType { dtXYZ = 0, dtFit, dtFitH, dtFitV, dtFitR, dtFitB, dtFitBH, dtFitBV };

// A page and a view of it.
class TPdfDestination {
public:
    TPdfDestination(TPdfDoc* document, TPdfDictionary* page);

    TPdfDoc* Doc() const { return m_doc; }
    TPdfDictionary* Page() const { return m_page; }
    TPdfDestinationType DestinationType() const { return m_type; }
    void SetDestinationType(TPdfDestinationType type) { m_type = type; }
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Right() const { return m_right; }
    int Bottom() const { return m_bottom; }
    void SetLeft(int value) { m_left = value; }
    void SetTop(int value) { m_top = value; }
    void SetRight(int value) { m_right = value; }
    void SetBottom(int value) { m_bottom = value; }
    float Zoom() const { return m_zoom; }
    void SetZoom(float value) { m_zoom = value; }

    // The destination as written: the page reference, the kind as a name, then the
    // kind's numbers (XYZ: left, top and zoom, a coordinate below -100 as null and a
    // negative zoom as 0; FitH and FitBH: top; FitV and FitBV: left; FitR: left, bottom,
    // right, top; Fit and FitB: none). The caller owns the new array.
    TPdfArray* GetValue() const;

    static QString TypeName(TPdfDestinationType type);

private:
    TPdfDoc* m_doc;
    TPdfDictionary* m_page;
    TPdfDestinationType m_type = dtXYZ;
    int m_left = -1;
    int m_top = -1;
    int m_right = -1;
    int m_bottom = -1;
    float m_zoom = 1.0f;
};

// One entry of the outline: its title, where it leads, and its place among its parent's
// children. Entries belong to the document's object list; their dictionaries to the
// cross-reference table.
class TPdfOutlineEntry : public TPdfDictionaryWrapper {
public:
    ~TPdfOutlineEntry() override;

    // A new entry under the parent, numbered and kept by the parent's document, not yet
    // among the parent's children; raises "CreateEntry --invalid parent." without one.
    static TPdfOutlineEntry* CreateEntry(TPdfOutlineEntry* parent);
    // A new entry appended as the last child.
    TPdfOutlineEntry* AddChild();

    // Writes the entry's links and values into its dictionary, then those of its first
    // child and of the next entry.
    virtual void Save();

    TPdfOutlineEntry* Parent() const { return m_parent; }
    TPdfOutlineEntry* Next() const { return m_next; }
    TPdfOutlineEntry* Prev() const { return m_prev; }
    TPdfOutlineEntry* First() const { return m_first; }
    TPdfOutlineEntry* Last() const { return m_last; }
    TPdfDoc* Doc() const { return m_doc; }
    const QString& Title() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    TPdfDestination* Dest() const { return m_dest.get(); }
    void SetDest(std::unique_ptr<TPdfDestination> destination) { m_dest = std::move(destination); }
    bool Opened() const { return m_opened; }
    void SetOpened(bool opened) { m_opened = opened; }
    // The entries shown below this one while it is open: each child, and the open
    // descendants of each open child.
    int OpenDescendants() const;

protected:
    explicit TPdfOutlineEntry(TPdfDoc* document);
    // Numbers a new dictionary for the entry and hands the entry to the document.
    static TPdfOutlineEntry* adopt(TPdfDoc* document, std::unique_ptr<TPdfOutlineEntry> entry);

    TPdfOutlineEntry* m_parent = nullptr;
    TPdfOutlineEntry* m_next = nullptr;
    TPdfOutlineEntry* m_prev = nullptr;
    TPdfOutlineEntry* m_first = nullptr;
    TPdfOutlineEntry* m_last = nullptr;
    TPdfDoc* m_doc;
    QString m_title;
    std::unique_ptr<TPdfDestination> m_dest;
    bool m_opened = false;
};

// The root of the outline ("Type" /Outlines); it has no title and no destination.
class TPdfOutlineRoot : public TPdfOutlineEntry {
public:
    // A new root, numbered and kept by the document.
    static TPdfOutlineRoot* Create(TPdfDoc* document);
    // "Count" (every visible entry), "First" (saving the entries) and "Last".
    void Save() override;

private:
    explicit TPdfOutlineRoot(TPdfDoc* document);
};
