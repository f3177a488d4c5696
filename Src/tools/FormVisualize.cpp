#include "FormVisualize.h"

#include "FormEdit.h"
#include "REditZyq.h"
#include "RInterface.h"
#include "RTheme.h"

#include <QPointer>

TFormVisualize* FormVisualize = nullptr;

namespace {

// Files up to this version hold no profiles of the panel.
constexpr int kLastVersionWithoutProfiles = 12002;
constexpr int kThemeMiniMapBackground = 167;

} // namespace

TFormVisualize::TFormVisualize(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setupUi(this);
    FormVisualize = this;
    MiniMap->SetScrollBar(ScrollBarRight);
    ScrollBarRight->setEnabled(false);
    MiniMap->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MiniMap, &QWidget::customContextMenuRequested, this,
            &TFormVisualize::on_MiniMap_customContextMenuRequested);
    fTextProfile = std::make_unique<RInterface>();
    fTextProfile->SetupDefaultMiniMap(1);
    fHexProfile = std::make_unique<RInterface>();
    fHexProfile->SetupDefaultMiniMap(0);
    R_SetVisualizeLink(this);
}

TFormVisualize::~TFormVisualize()
{
    if (R_GetVisualizeLink() == this)
        R_SetVisualizeLink(nullptr);
    if (FormVisualize == this)
        FormVisualize = nullptr;
}

void TFormVisualize::SetEditor(REditZyq* editor)
{
    if (editor == fEditor)
        return;
    if (fEditor) {
        disconnect(fEditor, &REditZyq::OnScroll, this, &TFormVisualize::On_EditorScroll);
        disconnect(fEditor, nullptr, MiniMap, nullptr);
        disconnect(fEditorGone);
    }
    fEditor = editor;
    MiniMap->SetEditor(editor);
    if (editor) {
        connect(editor, &REditZyq::OnLineChanged, MiniMap, &RMiniMap::On_LineChanged);
        connect(editor, &REditZyq::OnWrapWidthChanged, MiniMap, &RMiniMap::On_WrapWidthChanged);
        connect(editor, &REditZyq::OnScroll, this, &TFormVisualize::On_EditorScroll);
        // A closed document takes its editor along; the map and the bar hold it in guarded pointers, the panel
        // must not keep pointing at it either.
        fEditorGone = connect(editor, &QObject::destroyed, this, [this, editor] {
            if (fEditor == editor) {
                fEditor = nullptr;
                ScrollBarRight->setEnabled(false);
            }
        });
    }
    ScrollBarRight->SetEditor(editor);
    ScrollBarRight->UpdateScroll();
}

void TFormVisualize::AttachToEdit(TFormEdit* document)
{
    SetEditor(document ? document->GetCurrentEditor() : nullptr);
}

void TFormVisualize::DetachFromEdit(TFormEdit* document)
{
    if (document && fEditor && document->GetCurrentEditor() == fEditor)
        SetEditor(nullptr);
}

void TFormVisualize::ApplyInterface(int textMode, RLinefeeds* linefeeds)
{
    if (textMode)
        MiniMap->ApplyInterface(fTextProfile.get(), linefeeds);
    else
        MiniMap->ApplyInterface(fHexProfile.get(), linefeeds);
    MiniMap->SetTextMode(textMode ? 1 : 0);
}

void TFormVisualize::ApplyTheme()
{
    MiniMap->ApplyTheme();
    if (!gTheme)
        return;
    QPalette palette = MiniMap->palette();
    palette.setColor(QPalette::Base, R_MakeQColor(gTheme->GetColor(kThemeMiniMapBackground)));
    MiniMap->setPalette(palette);
}

void TFormVisualize::InvalidateRange(Rint64 start, Rint64 end)
{
    MiniMap->InvalidateRange(start, end);
}

void TFormVisualize::Refresh()
{
    MiniMap->Refresh();
}

void TFormVisualize::RefreshIfVisible()
{
    if (isVisible())
        Refresh();
}

void TFormVisualize::InvalidateRange(TFormEdit*, Rint64 start, Rint64 end)
{
    InvalidateRange(start, end);
}

void TFormVisualize::Refresh(TFormEdit*)
{
    Refresh();
}

void TFormVisualize::Attach(TFormEdit* document, int textMode, RLinefeeds* linefeeds)
{
    AttachToEdit(document);
    ApplyInterface(textMode, linefeeds);
    ApplyTheme();
}

void TFormVisualize::Detach(TFormEdit* document)
{
    DetachFromEdit(document);
}

void TFormVisualize::On_EditorScroll()
{
    ScrollBarRight->UpdateScroll();
    MiniMap->UpdateScroll();
}

void TFormVisualize::on_MiniMap_customContextMenuRequested(const QPoint&)
{
    // The mini-map options pop-up is not part of the program yet: a right click opens nothing.
}

void TFormVisualize::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
}

void TFormVisualize::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fHexProfile->fMiniMapWidth = MiniMap->width();
    fHexProfile->CalculateMiniMapBytesPerLine();
    if (!MiniMap->GetTextMode())
        MiniMap->SetDataWidth(fHexProfile->fMiniMapBytesPerLine);
}

int TFormVisualize::ReadOptions(FILE* file, int version, TFormVisualize* panel)
{
    if (version <= kLastVersionWithoutProfiles || !panel)
        return 0;
    if (panel->fTextProfile->Read(file, version) < 0 || panel->fHexProfile->Read(file, version) < 0)
        return -1;
    return 0;
}

int TFormVisualize::WriteOptions(FILE* file, int version, TFormVisualize* panel)
{
    if (!panel)
        return -1;
    return panel->fTextProfile->Write(file, version) < 0 || panel->fHexProfile->Write(file, version) < 0 ? -1 : 0;
}
