/*
 * Builds a document's bookmark tree in memory and writes it into PDF dictionaries. Each entry gets
 * a dictionary numbered in the cross-reference table and is then handed to the document, so the
 * parent, sibling and child links are plain pointers that own nothing. Entries are linked through
 * their parent, and titles, destinations and opened flags reach the dictionaries when Save runs,
 * so Save comes after the tree is filled.
 */
#include "ui/pdf/PdfOutline.h"

#include <stdexcept>

// ---------------------------------------------------------------------------------------
// TPdfOutlineEntry

TPdfOutlineEntry::TPdfOutlineEntry(TPdfDocumentObjects* document) : m_doc(document) {}

TPdfOutlineEntry::~TPdfOutlineEntry() = default;

// The raw pointer is taken before the move, because the moved-from entry is null afterwards. The
// dictionary is attached first, so the document receives an entry that already has its data.
TPdfOutlineEntry* TPdfOutlineEntry::adopt(TPdfDocumentObjects* document, std::unique_ptr<TPdfOutlineEntry> entry)
{
    auto* dictionary = new TPdfDictionary(document->Xref());
    document->Xref()->AddObject(dictionary);
    entry->SetData(dictionary);
    TPdfOutlineEntry* result = entry.get();
    document->AddObjectWrapper(std::move(entry));
    return result;
}

// Sets the upward link alone; AddChild makes the sibling links. An entry made here directly is not
// reached by its parent's Save or OpenDescendants.
TPdfOutlineEntry* TPdfOutlineEntry::CreateEntry(TPdfOutlineEntry* parent)
{
    if (!parent || !parent->m_doc || !parent->m_doc->HasDoc())
        throw std::runtime_error("CreateEntry --invalid parent.");
    std::unique_ptr<TPdfOutlineEntry> entry(new TPdfOutlineEntry(parent->m_doc));
    entry->m_parent = parent;
    return adopt(parent->m_doc, std::move(entry));
}

TPdfOutlineEntry* TPdfOutlineEntry::AddChild()
{
    TPdfOutlineEntry* child = CreateEntry(this);
    if (m_last) {
        m_last->m_next = child;
        child->m_prev = m_last;
    } else {
        m_first = child;
    }
    m_last = child;
    return child;
}

// With two children, the first open and holding three closed ones, the result is (1 + 3) + 1 = 5.
// The entry's own opened flag is not looked at; the caller weighs it.
int TPdfOutlineEntry::OpenDescendants() const
{
    int count = 0;
    for (const TPdfOutlineEntry* child = m_first; child; child = child->m_next)
        count += 1 + (child->m_opened ? child->OpenDescendants() : 0);
    return count;
}

void TPdfOutlineEntry::Save()
{
    // Siblings are saved one after the other, not by recursion along the chain.
    for (TPdfOutlineEntry* entry = this; entry; entry = entry->m_next) {
        TPdfDictionary* data = entry->Data();
        const int open = entry->OpenDescendants();
        // The sign tells a reader whether the entry starts open: two closed children give 2 under
        // an open entry and -2 under a closed one.
        data->AddNumberItem(QStringLiteral("Count"), entry->m_opened ? open : -open);
        data->AddItem(QStringLiteral("Title"), new TPdfText(entry->m_title));
        // Removing the item matters on a second Save, when a destination written earlier has since
        // been cleared.
        if (entry->m_dest)
            data->AddItem(QStringLiteral("Dest"), entry->m_dest->GetValue());
        else
            data->RemoveItem(QStringLiteral("Dest"));
        if (entry->m_parent)
            data->AddItem(QStringLiteral("Parent"), entry->m_parent->Data());
        if (entry->m_first) {
            data->AddItem(QStringLiteral("First"), entry->m_first->Data());
            // One call is enough for all the children, as the loop in that call walks their
            // sibling chain; recursion is as deep as the tree.
            entry->m_first->Save();
        }
        if (entry->m_last)
            data->AddItem(QStringLiteral("Last"), entry->m_last->Data());
        if (entry->m_prev)
            data->AddItem(QStringLiteral("Prev"), entry->m_prev->Data());
        if (entry->m_next)
            data->AddItem(QStringLiteral("Next"), entry->m_next->Data());
    }
}

// ---------------------------------------------------------------------------------------
// TPdfOutlineRoot

TPdfOutlineRoot::TPdfOutlineRoot(TPdfDocumentObjects* document) : TPdfOutlineEntry(document)
{
    m_opened = true;
}

TPdfOutlineRoot* TPdfOutlineRoot::Create(TPdfDocumentObjects* document)
{
    std::unique_ptr<TPdfOutlineRoot> root(new TPdfOutlineRoot(document));
    // Kept in the derived type, since adopt returns the base type and takes the pointer away.
    TPdfOutlineRoot* result = root.get();
    adopt(document, std::move(root));
    result->Data()->AddNameItem(QStringLiteral("Type"), QStringLiteral("Outlines"));
    return result;
}

void TPdfOutlineRoot::Save()
{
    m_data->AddNumberItem(QStringLiteral("Count"), OpenDescendants());
    if (m_first) {
        m_data->AddItem(QStringLiteral("First"), m_first->Data());
        m_first->Save();
    }
    if (m_last)
        m_data->AddItem(QStringLiteral("Last"), m_last->Data());
}
