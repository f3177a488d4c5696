#pragma once

// The form's scroll bar holds its editor in a guarded pointer, which needs the full class.
#include "REditZyq.h"
#include "RTypes.h"
#include "RVisualizeLink.h"
#include "ui_FormVisualize.h"

#include <QWidget>
#include <cstdio>
#include <memory>

class RInterface;
class RLinefeeds;
class TFormEdit;

// The Visualize dock panel: a large mini map of the active document's focused editor with a scroll bar that
// scrolls that editor. It binds the two widgets to the editor and keeps its own two display profiles for them,
// one for text and one for hex. Created once in its dock and kept in FormVisualize; it registers itself as the
// documents' visualize link. Main thread only.
class TFormVisualize : public QWidget, public Ui_FormVisualize, public RVisualizeLink
{
    Q_OBJECT

public:
    explicit TFormVisualize(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TFormVisualize() override;

    // Binds the panel to the document's focused editor; null detaches.
    void AttachToEdit(TFormEdit* document);
    // Lets go when the document's focused editor is the one attached.
    void DetachFromEdit(TFormEdit* document);
    void ApplyInterface(int textMode, RLinefeeds* linefeeds);
    void ApplyTheme();
    void InvalidateRange(Rint64 start, Rint64 end);
    void Refresh();
    void RefreshIfVisible();
    REditZyq* GetAttachedEditor() const { return fEditor; }
    RInterface* GetTextProfile() const { return fTextProfile.get(); }
    RInterface* GetHexProfile() const { return fHexProfile.get(); }

    // RVisualizeLink
    void InvalidateRange(TFormEdit* document, Rint64 start, Rint64 end) override;
    void Refresh(TFormEdit* document) override;
    void Attach(TFormEdit* document, int textMode, RLinefeeds* linefeeds) override;
    void Detach(TFormEdit* document) override;

    // Read only when the file's version is above 12002.
    static int ReadOptions(FILE* file, int version, TFormVisualize* panel);
    static int WriteOptions(FILE* file, int version, TFormVisualize* panel);

    void On_EditorScroll();
    void on_MiniMap_customContextMenuRequested(const QPoint& point);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetEditor(REditZyq* editor);

    std::unique_ptr<RInterface> fTextProfile;
    std::unique_ptr<RInterface> fHexProfile;
    REditZyq* fEditor = nullptr; // the attached editor, a child of a document
    QMetaObject::Connection fEditorGone;
};

extern TFormVisualize* FormVisualize;
