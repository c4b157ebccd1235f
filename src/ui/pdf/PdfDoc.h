#pragma once
// One PDF 1.3 document built in memory and written as a complete file: header, numbered
// objects, cross-reference table and trailer, with the catalog, the information
// dictionary, the page tree, the fonts in use and the drawing canvas.
#include <QDateTime>
#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

#include "ui/pdf/PdfDocParts.h"

class TPdfCanvas;
class TPdfOutlineRoot;

class TPdfDoc : public TPdfCanvasOwner, public TPdfDocumentObjects {
public:
    // The text naming the writer in every document's information.
    static const QString Producer;

    TPdfDoc();
    ~TPdfDoc() override;
    TPdfDoc(const TPdfDoc&) = delete;
    TPdfDoc& operator=(const TPdfDoc&) = delete;

    void StartDocument();
    void FreeDoc();
    bool HasDoc() const override { return m_hasDoc; }

    TPdfInfo* GetInfo();
    TPdfCanvas* GetCanvas();
    void AddPage();
    TPdfFont* GetFont(const QString& name, int style = 0, const QString& fileName = QString()) override;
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

    int DefaultPageHeight() const override { return defaultPageHeight; }

    int defaultPageWidth = 612;
    int defaultPageHeight = 792;
    bool landscape = false;
    // With outlines the document gets an outline tree (set before StartDocument).
    bool useOutlines = false;

    TPdfXref* Xref() const override { return m_xref.get(); }
    TPdfDictionary* CurrentPages() const { return m_currentPages; }
    TPdfCatalog* Catalog() const { return m_catalog; }
    // The outline's root; none without useOutlines.
    TPdfOutlineRoot* OutlineRoot() const { return m_outlineRoot; }
    void AddObjectWrapper(std::unique_ptr<TPdfDictionaryWrapper> wrapper) override;
    int FontCount() const { return int(m_fonts.size()); }
    TPdfFont* Fonts(int index) const { return m_fonts.at(size_t(index)).get(); }

private:
    void CreateCatalog();
    void CreateOutlines();
    void CreateInfo();
    TPdfDictionary* CreatePages(TPdfDictionary* parent);

    bool m_hasDoc = false;
    std::unique_ptr<TPdfCanvas> m_canvas;
    std::unique_ptr<TPdfXref> m_xref;
    std::unique_ptr<TPdfHeader> m_header;
    std::unique_ptr<TPdfTrailer> m_trailer;
    TPdfInfo* m_info = nullptr;
    TPdfCatalog* m_catalog = nullptr;
    TPdfOutlineRoot* m_outlineRoot = nullptr;
    TPdfDictionary* m_currentPages = nullptr;
    std::vector<std::unique_ptr<TPdfFont>> m_fonts;
    std::vector<std::unique_ptr<TPdfDictionaryWrapper>> m_objects;
};
