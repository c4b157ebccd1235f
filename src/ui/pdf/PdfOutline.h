#pragma once
// The outline tree of a PDF document: the bookmarks a reader shows beside the pages, each
// leading to a destination.
#include <QString>

#include <memory>

#include "ui/pdf/PdfDocParts.h"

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
    TPdfDocumentObjects* Doc() const { return m_doc; }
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
    explicit TPdfOutlineEntry(TPdfDocumentObjects* document);
    // Numbers a new dictionary for the entry and hands the entry to the document.
    static TPdfOutlineEntry* adopt(TPdfDocumentObjects* document, std::unique_ptr<TPdfOutlineEntry> entry);

    TPdfOutlineEntry* m_parent = nullptr;
    TPdfOutlineEntry* m_next = nullptr;
    TPdfOutlineEntry* m_prev = nullptr;
    TPdfOutlineEntry* m_first = nullptr;
    TPdfOutlineEntry* m_last = nullptr;
    TPdfDocumentObjects* m_doc;
    QString m_title;
    std::unique_ptr<TPdfDestination> m_dest;
    bool m_opened = false;
};

// The root of the outline ("Type" /Outlines); it has no title and no destination.
class TPdfOutlineRoot : public TPdfOutlineEntry {
public:
    // A new root, numbered and kept by the document.
    static TPdfOutlineRoot* Create(TPdfDocumentObjects* document);
    // "Count" (every visible entry), "First" (saving the entries) and "Last".
    void Save() override;

private:
    explicit TPdfOutlineRoot(TPdfDocumentObjects* document);
};
