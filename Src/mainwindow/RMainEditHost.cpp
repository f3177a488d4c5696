#include "RMainEditHost.h"

#include "FormEdit.h"
#include "FormSelectBar.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RMainGlobals.h"
#include "RStatusBar.h"

#include <QAction>

TFormEdit* RMainEditHost::ActiveDocument()
{
    return gEdit;
}

QWidget* RMainEditHost::DialogParent()
{
    return FormZyqEdWindow;
}

void RMainEditHost::SaveFocus()
{
    fWindow->SaveFocus();
}

void RMainEditHost::ReturnFocus()
{
    fWindow->RestoreFocus(1);
}

void RMainEditHost::CheckViews(TFormEdit* document)
{
    fWindow->MainDocumentNew()->CheckValidInterface(document);
}

void RMainEditHost::FollowUndo(TFormEdit* document)
{
    fWindow->MainDocumentNew()->CheckValidInterface(document);
    fWindow->UpdateInspector(document, document->GetEndian());
    fWindow->MainDocks()->Panels().RefreshResultsPanels();
}

void RMainEditHost::UpdateMenu()
{
    fWindow->UpdateMenuEdit();
}

QAction* RMainEditHost::UndoAction()
{
    return fWindow->ActionEditUndo;
}

QAction* RMainEditHost::RedoAction()
{
    return fWindow->ActionEditRedo;
}

QAction* RMainEditHost::ClipboardAction(int slot)
{
    QAction* const actions[] = {fWindow->ActionEditClipboardWindows, fWindow->ActionEditClipboard1,
                                fWindow->ActionEditClipboard2,       fWindow->ActionEditClipboard3,
                                fWindow->ActionEditClipboard4,       fWindow->ActionEditClipboard5,
                                fWindow->ActionEditClipboard6,       fWindow->ActionEditClipboard7,
                                fWindow->ActionEditClipboard8,       fWindow->ActionEditClipboard9};
    return actions[slot];
}

void RMainEditHost::EnableAction(QAction* action, bool enabled)
{
    fWindow->SetActionEnabled(action, enabled);
}

void RMainEditHost::UpdateUndoMenuLater()
{
    // The window's connection is queued whichever thread emits.
    emit fWindow->onEditorUpdate();
}

void RMainEditHost::ShowStatus(const QString& text)
{
    fWindow->ShowStatusMessage(text, 0);
}

RClipboard* RMainEditHost::Clipboards()
{
    return fWindow->GetClipboard();
}

QString RMainEditHost::SizeText()
{
    return RStatusBar::GetStatusBarSizeText();
}

QString RMainEditHost::PositionText()
{
    QString prefix;
    return RStatusBar::GetStatusBarPositionText(prefix);
}

void RMainEditHost::ShowClipboardSlot()
{
    fWindow->Status()->UpdateStatusBarClipboard();
}

void RMainEditHost::ShowInsertMode()
{
    fWindow->UpdateStatusBarInsert();
}

void RMainEditHost::InsertFile(int overwrite)
{
    fWindow->ImportExportCommands()->InsertFile(overwrite);
}

void RMainEditHost::ActivateKey(const QString& key)
{
    fWindow->ActivateAction(key);
}

void RMainEditHost::ShowSelectBar()
{
    TFormSelectBar* bar = fWindow->AllocateSelectBar();
    bar->ApplyTheme();
    fWindow->ShowAppBar(bar);
    bar->Setup();
}

void RMainEditHost::SetColumnModeChecked(bool on)
{
    fWindow->ActionSelectColumnMode->setChecked(on);
}
