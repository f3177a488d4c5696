#include "FormEdit.h"
#include "FormMiniMapOptions.h"
#include "RConfig.h"
#include "RDocumentChromeLink.h"
#include "RDocumentFrameLink.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFunctionList.h"
#include "RHelp.h"
#include "RInterface.h"
#include "RMiniMap.h"
#include "RScrollAreaZyq.h"
#include "RTableView.h"
#include "RTemplateGrid.h"
#include "RTheme.h"
#include "RToolButton.h"
#include "RTypedef.h"
#include "RVisualizeLink.h"

#include <QCursor>
#include <QMenu>
#include <cstring>

namespace {

bool IsWordByte(uchar b)
{
    return (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_';
}

// Keywords of the language and the help topic each opens, in the order they are looked at.
struct KeywordTopic
{
    const char* word;
    const char* topic;
};

const KeywordTopic kKeywordTopics[] = {
    {"else", "ControlStatements"},
    {"for", "ControlStatements"},
    {"if", "ControlStatements"},
    {"while", "ControlStatements"},
    {"do", "ControlStatements"},
    {"sizeof", "Sizeof"},
    {"typedef", "DataTypes"},
    {"return", "ControlStatements"},
    {"#include", "Includes"},
    {"include", "Includes"},
    {"break", "ControlStatements"},
    {"continue", "ControlStatements"},
    {"switch", "ControlStatements"},
    {"case", "ControlStatements"},
    {"default", "ControlStatements"},
    {"exists", "Sizeof"},
    {"startof", "Sizeof"},
    {"enum", "DataTypes"},
    {"struct", "Structs"},
    {"union", "Structs"},
    {"const", "ScriptVariables"},
    {"local", "TemplateVariables"},
    {"signed", "DataTypes"},
    {"unsigned", "DataTypes"},
};

} // namespace

// ---- Mini maps ----

void TFormEdit::ResizeMiniMap(RScrollAreaZyq* area, int width)
{
    if (fLayoutPending) {
        fPendingMiniMapWidth = width;
        return;
    }
    if (fInterface) {
        area->SetMiniMapSide(fInterface->fMiniMapPosition == 0 ? 0 : 1);
        if (fInterface->IsHexInterface())
            area->MiniMap->SetDataWidth(fInterface->fMiniMapBytesPerLine);
    }
    area->ResizeMiniMap(width);
}

void TFormEdit::ResizeMiniMaps()
{
    const int width = fInterface && fInterface->fMiniMapShow ? fInterface->fMiniMapWidth : 0;
    ResizeMiniMap(ScrollArea, width);
    ResizeMiniMap(ScrollAreaTop, width);
    PlaceFloatingButtons();
}

void TFormEdit::On_SplitterMiniMap_splitterResized(int width)
{
    if (!fInterface)
        return;
    fInterface->fMiniMapWidth = width;
    if (fInterface->IsHexInterface())
        fInterface->CalculateMiniMapBytesPerLine();
    fInterface->fMiniMapShow = width > 0 ? 1 : 0;
    if (RDocumentChromeLink* chrome = R_GetDocumentChromeLink())
        chrome->ResizeAllMiniMaps(fInterface);
    else
        ResizeMiniMaps();
    PlaceFloatingButtons();
}

void TFormEdit::CreateMiniMapOptionsDialog()
{
    if (fMiniMapOptions)
        return;
    fMiniMapOptions = new TFormMiniMapOptions(window(), Qt::Window | Qt::FramelessWindowHint);
    connect(fMiniMapOptions, &TFormMiniMapOptions::miniMapUpdated, this, &TFormEdit::On_MiniMapOptions_miniMapUpdated);
}

void TFormEdit::On_ButtonMiniMap_clicked()
{
    if (!fInterface)
        return;
    CreateMiniMapOptionsDialog();
    fMiniMapOptions->Display(fInterface, fMiniMapOptionsButton, nullptr, 1, 0, ScrollArea->MiniMap);
}

void TFormEdit::On_MiniMap_customContextMenuRequested(const QPoint& pt)
{
    auto* map = qobject_cast<QWidget*>(sender());
    if (!map || !fInterface)
        return;
    CreateMiniMapOptionsDialog();
    const QPoint global = map->mapToGlobal(pt);
    fMiniMapOptions->Display(fInterface, nullptr, &global, 1, 0, qobject_cast<RMiniMap*>(map));
}

void TFormEdit::On_MiniMapOptions_miniMapUpdated()
{
    if (RDocumentChromeLink* chrome = R_GetDocumentChromeLink())
        chrome->ApplyInterface(fInterface);
    else
        ApplyInterface(1);
    if (IsActiveDocument())
        if (RVisualizeLink* visualize = R_GetVisualizeLink())
            visualize->Refresh(this);
}

void TFormEdit::ApplyMiniMapOptionsButtonColor()
{
    if (!fMiniMapOptionsButton || !gTheme)
        return;
    QPalette palette = fMiniMapOptionsButton->palette();
    palette.setColor(QPalette::ButtonText, gTheme->GetQColor(171));
    fMiniMapOptionsButton->setPalette(palette);
}

// ---- Results grid menu ----

void TFormEdit::CreateContextMenu()
{
    if (fGridMenu)
        return;
    fGridMenu = std::make_unique<QMenu>(this);
    if (fGrid)
        fGrid->CreateVariablesContextMenu(fGridMenu.get());
    if (!fGridMenu->isEmpty())
        fGridMenu->addSeparator();
    QMenu* position = fGridMenu->addMenu(QStringLiteral("Template Results P&osition"));
    position->addAction(ActionPositionBottom);
    position->addAction(ActionPositionRight);
    ActionPositionBottom->setCheckable(true);
    ActionPositionRight->setCheckable(true);
    if (QAction* local = fGrid ? fGrid->GetShowLocalVariablesAction() : nullptr)
        fGridMenu->addAction(local);
    fGridMenu->addSeparator();
    if (QAction* clear = fGrid ? fGrid->GetClearAction() : nullptr)
        fGridMenu->addAction(clear);
}

void TFormEdit::ConfigureContextMenu()
{
    // The grid's entries follow the run: Clear is greyed while the debugger holds one.
    if (fGrid)
        fGrid->ConfigureContextMenu();
    const int position = gConfig ? gConfig->fSplitPosition : 0;
    ActionPositionBottom->setChecked(position == 0);
    ActionPositionRight->setChecked(position == 1);
}

void TFormEdit::on_GridAuto_customContextMenuRequested(const QPoint& pt)
{
    CreateContextMenu();
    ConfigureContextMenu();
    GridAuto->Popup(fGridMenu.get(), pt);
}

// ---- Context help ----

bool TFormEdit::ContextSensitiveHelp()
{
    if (!fCurrentEditor || !fCurrentEditor->hasFocus() || !fFile)
        return false;
    if (!IsScript() && !IsTemplate() && !IsCalculator())
        return false;

    // The word at the cursor, or from the selection's start forward.
    const Rint64 size = fFile->GetSize();
    const Rint64 selSize = GetSelSize();
    const Rint64 start = selSize > 0 ? GetSelStart() : GetCursorPos();
    constexpr int kMaxWord = 256;
    QByteArray word;
    for (Rint64 p = start; p < size && word.size() < kMaxWord; ++p) {
        uchar b = 0;
        if (fFile->ReadBytes(p, 1, &b, 1) != 1 || !IsWordByte(b))
            break;
        word.append(char(b));
    }
    if (selSize <= 0) {
        for (Rint64 p = start - 1; p >= 0 && word.size() < kMaxWord; --p) {
            uchar b = 0;
            if (fFile->ReadBytes(p, 1, &b, 1) != 1 || !IsWordByte(b))
                break;
            word.prepend(char(b));
        }
    }

    if (!word.isEmpty()) {
        for (int i = 0; i < gFunctionCount; ++i) {
            if (std::strcmp(gFunctionList[i].name, word.constData()) == 0) {
                RHelp::ShowID(gFunctionList[i].name);
                return true;
            }
        }
        for (const KeywordTopic& entry : kKeywordTopics) {
            if (word == entry.word) {
                RHelp::ShowTopic(entry.topic, nullptr);
                return true;
            }
        }
        for (const RTypedef& type : gBaseTypedefs) {
            if (type.name == word.constData()) {
                RHelp::ShowTopic(word.startsWith('T') ? "FuncTools" : "DataTypes", nullptr);
                return true;
            }
        }
    }
    if (IsCalculator()) {
        RHelp::ShowTopic("Calculator", nullptr);
        return true;
    }
    return false;
}
