#pragma once
// An edit with a chooser button at its right end; the button raises OnButtonClick. With
// EditorEnabled off, cutting and pasting into the edit are refused.
#include <QIcon>

#include "ui/controls/EditButtons.h"
#include "ui/controls/LiteEdit.h"

class TLiteSpeedButton;

QUILLORY_UNIT_ERROR(EButtonEditError, "TButtonEdit::");

class TButtonEdit : public TLiteEdit {
    Q_OBJECT
    // Read by the Edit menu's cut and paste, which act on the focused edit.
    Q_PROPERTY(bool EditorEnabled READ getEditorEnabled WRITE setEditorEnabled)
public:
    explicit TButtonEdit(QWidget* parent = nullptr);

    bool getEditorEnabled() const { return m_editorEnabled; }
    void setEditorEnabled(bool value) { m_editorEnabled = value; }
    TBorderStyle getBorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TBorderStyle style);
    QIcon getBitmap() const;
    void setBitmap(const QIcon& glyph);
    // Always 20: the button keeps its width.
    int getButtonWidth() const { return editbuttons::buttonWidth; }
    TLiteSpeedButton* button() const { return m_button; }

    // Cut and paste as the edit allows them.
    void cut();
    void paste();

signals:
    void OnButtonClick(QObject* sender);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool editorAllowed() const { return m_editorEnabled && !isReadOnly(); }
    void placeButton();

    bool m_editorEnabled = true;
    TBorderStyle m_borderStyle = TBorderStyle::bsSingle;
    TLiteSpeedButton* m_button = nullptr;
};
