#pragma once
// One PDF 1.3 document built in memory and written as a complete file: header, numbered
// objects, cross-reference table and trailer, with the catalog, the information
// dictionary, the page tree, the fonts in use and the drawing canvas.
#include <QDateTime>
#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

#include "ui/pdf/PdfObject.h"

class TPdfCanvas;

struct TPdfXrefEntry {
    char entryType = 'n';  // "n" in use, "f" free
    qint64 byteOffset = -1;
    int generationNumber = 0;
    std::unique_ptr<TPdfObject> value;
};

// The cross-reference table: owns every numbered object; the entry index is the
// object number.
class TPdfXref : public TPdfObjectMgr {
public:
    TPdfXref();
    // Numbers a direct object (which passes into the table); raises
    // "AddObject --wrong object type." for any other.
    void AddObject(TPdfObject* object) override;
    TPdfObject* GetObject(int objectNumber) const override;
    int ItemCount() const { return int(m_entries.size()); }
    TPdfXrefEntry& Items(int index) { return m_entries.at(size_t(index)); }
    void SaveToStream(QIODevice& stream);

private:
    std::vector<TPdfXrefEntry> m_entries;
};

class TPdfHeader {
public:
    void WriteToStream(QIODevice& stream);
};

class TPdfTrailer {
public:
    explicit TPdfTrailer(TPdfObjectMgr* manager);
    TPdfDictionary& Attributes() { return m_attributes; }
    void setXrefAddress(qint64 address) { m_xrefAddress = address; }
    qint64 xrefAddress() const { return m_xrefAddress; }
    void WriteToStream(QIODevice& stream);

private:
    TPdfDictionary m_attributes;
    qint64 m_xrefAddress = 0;
};

struct TPDF_STR_TBL {
    const char* key;
    const char* value;
};

struct TPDF_INT_TBL {
    const char* key;
    int value;
};

// A wrapped dictionary (the dictionary itself belongs to the cross-reference table).
class TPdfDictionaryWrapper {
public:
    virtual ~TPdfDictionaryWrapper() = default;
    virtual void SetData(TPdfDictionary* data) { m_data = data; }
    TPdfDictionary* Data() const { return m_data; }
    static void AddStrElements(TPdfDictionary& dictionary, const TPDF_STR_TBL* rows, int count);
    static void AddIntElements(TPdfDictionary& dictionary, const TPDF_INT_TBL* rows, int count);

protected:
    TPdfDictionary* m_data = nullptr;
};

class TPdfInfo : public TPdfDictionaryWrapper {
public:
    void SetAuthor(const QString& text);
    void SetCreator(const QString& text);
    void SetTitle(const QString& text);
    void SetCreationDate(const QDateTime& dateTime);
    void SetModDate(const QDateTime& dateTime);
};

class TPdfCatalog : public TPdfDictionaryWrapper {
public:
    // Adds the node as "Pages" only when its type is Pages.
    void SetPages(TPdfDictionary* pages);
};

// A font of the document: its name, style and the width of each character.
class TPdfFont : public TPdfDictionaryWrapper {
public:
    TPdfFont(const QString& name, int style) : m_name(name), m_style(style) {}
    const QString& Name() const { return m_name; }
    int Style() const { return m_style; }
    // The advance width of the byte at the one-based position, in thousandths of the
    // font size (the base answers 0).
    virtual int GetCharWidth(const QByteArray& text, int position) const;

private:
    QString m_name;
    int m_style;
};

class TPdfDoc {
public:
    // The text naming the writer in every document's information.
    static const QString Producer;

    TPdfDoc();
    ~TPdfDoc();
    TPdfDoc(const TPdfDoc&) = delete;
    TPdfDoc& operator=(const TPdfDoc&) = delete;

    void StartDocument();
    void FreeDoc();
    bool HasDoc() const { return m_hasDoc; }

    TPdfInfo* GetInfo();
    TPdfCanvas* GetCanvas();
    void AddPage();
    TPdfFont* GetFont(const QString& name, int style = 0, const QString& fileName = QString());
    TPdfFont* CreateFont(const QString& name, int style = 0, const QString& fileName = QString());
    static bool IsStandardFont(const QString& name);

    // Writes the document from the device's start; offsets are taken from its position.
    void SaveToStream(QIODevice& stream);
    // Writes the document into a temporary file (created exclusively, mode 0600) beside
    // the target and, once it is complete, gives it the target's name; an existing file
    // of that name is never replaced (an error says so). Nothing is left behind when
    // writing fails.
    void SaveToFile(const QString& path);
    // SaveToFile under a new name folder + baseName + "_XXXX" + ".pdf", the four
    // hexadecimal digits taken from two random bytes, drawn again while the name is
    // taken; answers the path written.
    QString SaveToNewFile(const QString& folder, const QString& baseName);

    int defaultPageWidth = 612;
    int defaultPageHeight = 792;
    bool landscape = false;

    TPdfXref* Xref() const { return m_xref.get(); }
    TPdfDictionary* CurrentPages() const { return m_currentPages; }
    TPdfCatalog* Catalog() const { return m_catalog; }
    int FontCount() const { return int(m_fonts.size()); }
    TPdfFont* Fonts(int index) const { return m_fonts.at(size_t(index)).get(); }

private:
    void CreateCatalog();
    void CreateInfo();
    TPdfDictionary* CreatePages(TPdfDictionary* parent);

    bool m_hasDoc = false;
    std::unique_ptr<TPdfCanvas> m_canvas;
    std::unique_ptr<TPdfXref> m_xref;
    std::unique_ptr<TPdfHeader> m_header;
    std::unique_ptr<TPdfTrailer> m_trailer;
    TPdfInfo* m_info = nullptr;
    TPdfCatalog* m_catalog = nullptr;
    TPdfDictionary* m_currentPages = nullptr;
    std::vector<std::unique_ptr<TPdfFont>> m_fonts;
    std::vector<std::unique_ptr<TPdfDictionaryWrapper>> m_objects;
};

// Appends the page to the node's "Kids" and sets its "Count".
void addKid(TPdfDictionary* pages, TPdfDictionary* page);
// The entry of that name in the page's "Resources".
TPdfObject* getResource(TPdfDictionary* page, const QString& name);
