/*
 * Supplies the pieces from which a document is assembled and serialised. The cross-reference table
 * owns the numbered objects and gives each its index as number; the document fills in the byte
 * offsets while writing, and only then can the table and the trailer be written. Wrappers put
 * typed entries into dictionaries they do not own, and a destination turns its settings into a
 * fresh array when asked.
 */
#include "ui/pdf/PdfDocParts.h"

#include <cstdio>

// ---------------------------------------------------------------------------------------
// Cross-reference table, header, trailer

TPdfXref::TPdfXref()
{
    // PDF reserves entry 0 as the head of the free list, with generation 65535. It also makes the
    // first real object number 1.
    TPdfXrefEntry free;
    free.entryType = 'f';
    free.generationNumber = 65535;
    m_entries.push_back(std::move(free));
}

void TPdfXref::AddObject(TPdfObject* object)
{
    // The check precedes any change, so when it throws the object still belongs to the caller.
    if (!object || object->ObjectType() != otDirectObject)
        throw EPdfInvalidOperation(QStringLiteral("AddObject --wrong object type."));
    TPdfXrefEntry entry;
    entry.generationNumber = object->GenerationNumber();
    entry.value.reset(object);
    m_entries.push_back(std::move(entry));
    // The number is the index of the entry just added, so entries must never be reordered or
    // erased.
    object->AssignNumber(int(m_entries.size()) - 1);
}

TPdfObject* TPdfXref::GetObject(int objectNumber) const
{
    // An unknown number gives null, and so does 0, whose entry holds no object.
    if (objectNumber < 0 || objectNumber >= int(m_entries.size()))
        return nullptr;
    return m_entries[size_t(objectNumber)].value.get();
}

void TPdfXref::SaveToStream(QIODevice& stream)
{
    writeString("xref\r\n0 " + QByteArray::number(qsizetype(m_entries.size())) + "\r\n", stream);
    for (const TPdfXrefEntry& entry : m_entries) {
        char line[32];
        // Every entry must be exactly 20 bytes, 10 + 1 + 5 + 1 + 1 and CR LF, because readers find
        // entries by multiplication. An object at offset 11 with generation 0 becomes "0000000011
        // 00000 n". An offset still at -1, as in entry 0, is written as 0.
        std::snprintf(line, sizeof line, "%010lld %05d %c\r\n",
                      static_cast<long long>(entry.byteOffset < 0 ? 0 : entry.byteOffset), entry.generationNumber,
                      entry.entryType);
        writeString(QByteArray(line), stream);
    }
}

void TPdfHeader::WriteToStream(QIODevice& stream)
{
    writeString("%PDF-1.3 \r\n", stream);
}

TPdfTrailer::TPdfTrailer(TPdfObjectMgr* manager) : m_attributes(manager)
{
    // The zero holds the place: saving looks this number up by name and sets the real count, so
    // the entry must already exist.
    m_attributes.AddNumberItem(QStringLiteral("Size"), 0);
}

void TPdfTrailer::WriteToStream(QIODevice& stream)
{
    // Needs setXrefAddress and the final Size beforehand, since both are written as they stand.
    writeString("trailer\r\n", stream);
    m_attributes.WriteBody(stream);
    writeString("\r\nstartxref\r\n" + QByteArray::number(m_xrefAddress) + "\r\n%%EOF\r\n", stream);
}

// ---------------------------------------------------------------------------------------
// Wrappers

void TPdfDictionaryWrapper::AddStrElements(TPdfDictionary& dictionary, const TPDF_STR_TBL* rows, int count)
{
    // Values are added as PDF names, not text strings: a row of "Type" and "Font" comes out as
    // /Type /Font.
    for (int i = 0; i < count; ++i)
        dictionary.AddNameItem(QString::fromLatin1(rows[i].key), QString::fromLatin1(rows[i].value));
}

void TPdfDictionaryWrapper::AddIntElements(TPdfDictionary& dictionary, const TPDF_INT_TBL* rows, int count)
{
    for (int i = 0; i < count; ++i)
        dictionary.AddNumberItem(QString::fromLatin1(rows[i].key), rows[i].value);
}

// Like the other setters here, this writes straight into m_data, so SetData must have been called
// first.
void TPdfInfo::SetAuthor(const QString& text)
{
    m_data->AddItem(QStringLiteral("Author"), new TPdfText(text));
}

void TPdfInfo::SetCreator(const QString& text)
{
    m_data->AddItem(QStringLiteral("Creator"), new TPdfText(text));
}

void TPdfInfo::SetTitle(const QString& text)
{
    m_data->AddItem(QStringLiteral("Title"), new TPdfText(text));
}

void TPdfInfo::SetCreationDate(const QDateTime& dateTime)
{
    m_data->AddItem(QStringLiteral("CreationDate"), new TPdfText(QString::fromLatin1(formatPdfDate(dateTime))));
}

// Called at every save, whereas the creation date is set once when the document is started.
void TPdfInfo::SetModDate(const QDateTime& dateTime)
{
    m_data->AddItem(QStringLiteral("ModDate"), new TPdfText(QString::fromLatin1(formatPdfDate(dateTime))));
}

TPdfCatalog::TPdfCatalog() = default;

TPdfCatalog::~TPdfCatalog() = default;

// Takes ownership and destroys the previous destination. An empty pointer clears it, and the next
// save then drops the catalog entry.
void TPdfCatalog::SetOpenAction(std::unique_ptr<TPdfDestination> destination)
{
    m_openAction = std::move(destination);
}

void TPdfCatalog::SetPages(TPdfDictionary* pages)
{
    // A null or wrongly typed node is ignored without an error, so the caller must set the node's
    // Type first.
    if (pages && pages->TypeOf() == QStringLiteral("Pages"))
        m_data->AddItem(QStringLiteral("Pages"), pages);
}

int TPdfFont::GetCharWidth(const QByteArray&, int) const
{
    return 0;
}

void addKid(TPdfDictionary* pages, TPdfDictionary* page)
{
    TPdfArray* kids = pages->PdfArrayByName(QStringLiteral("Kids"));
    kids->AddItem(page);
    // Count is taken from the array after the append rather than incremented, so the two agree:
    // the third kid gives 3.
    pages->AddNumberItem(QStringLiteral("Count"), kids->ItemCount());
}

TPdfObject* getResource(TPdfDictionary* page, const QString& name)
{
    // A null page or one without resources gives null instead of failing.
    TPdfDictionary* resources = page ? page->PdfDictionaryByName(QStringLiteral("Resources")) : nullptr;
    return resources ? resources->ValueByName(name) : nullptr;
}

// ---------------------------------------------------------------------------------------
// TPdfDestination

TPdfDestination::TPdfDestination(TPdfDocumentObjects* document, TPdfDictionary* page) : m_doc(document), m_page(page) {}

QString TPdfDestination::TypeName(TPdfDestinationType type)
{
    // Indexed by the enum's value, so both lists must keep the same order: dtFitR is 4 and picks
    // "FitR".
    static const char* const names[] = {"XYZ", "Fit", "FitH", "FitV", "FitR", "FitB", "FitBH", "FitBV"};
    return QString::fromLatin1(names[type]);
}

TPdfArray* TPdfDestination::GetValue() const
{
    auto* result = new TPdfArray(m_doc ? m_doc->Xref() : nullptr);
    if (m_page)
        result->AddItem(m_page);
    result->AddItem(new TPdfName(TypeName(m_type)));
    // Null tells a reader to keep its current position. The limit itself is still a number: -100
    // is written, -101 becomes null, and the default of -1 is written as -1.
    const auto coordinate = [result](int value) {
        if (value < -100)
            result->AddItem(new TPdfNull());
        else
            result->AddItem(new TPdfNumber(value));
    };
    switch (m_type) {
    case dtXYZ:
        coordinate(m_left);
        coordinate(m_top);
        // In PDF a zoom of 0 means the reader's current zoom is kept, so a negative value asks for
        // that.
        result->AddItem(new TPdfReal(m_zoom < 0 ? 0.0 : double(m_zoom)));
        break;
    // The fitting kinds write their numbers directly, without the null rule used for XYZ.
    case dtFitH:
    case dtFitBH: result->AddItem(new TPdfNumber(m_top)); break;
    case dtFitV:
    case dtFitBV: result->AddItem(new TPdfNumber(m_left)); break;
    case dtFitR:
        result->AddItem(new TPdfNumber(m_left));
        result->AddItem(new TPdfNumber(m_bottom));
        result->AddItem(new TPdfNumber(m_right));
        result->AddItem(new TPdfNumber(m_top));
        break;
    case dtFit:
    case dtFitB: break;
    }
    return result;
}
