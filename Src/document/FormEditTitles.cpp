// Titles, the shared options of the results grid, activity and focus of a document window.

#include "FormEdit.h"
#include "RBookmark.h"
#include "RConfig.h"
#include "RDocumentFrameLink.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RMainThreadCall.h"
#include "RScrollAreaZyq.h"
#include "RSettingsStream.h"
#include "RTabBar.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "RTableView.h"
#include "RUtilPath.h"
#include "RVisualizeLink.h"

#include <QApplication>
#include <QFocusEvent>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace {

bool IsPassingFocus(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

void SetTabMarks(RTabBar* bar, int index, const QString& text, const QString& tip, RFile* file)
{
    bar->setTabText(index, text);
    bar->setTabToolTip(index, tip);
    bar->SetTabShowReadOnly(index, file->IsReadOnly() ? 1 : 0);
    bar->SetTabShowKeepTime(index, file->GetKeepTime() ? 1 : 0);
}

} // namespace

// ---- Names and titles ----

QString TFormEdit::GetFilenameWithUID() const
{
    return fFile ? fFile->GetFilenameWithUID() : QString();
}

int TFormEdit::GetViewIndex() const
{
    if (!fFile)
        return -1;
    const std::vector<RFileViewBase*> views = fFile->GetViews();
    const auto it = std::find(views.begin(), views.end(), static_cast<const RFileViewBase*>(this));
    return it == views.end() ? -1 : int(it - views.begin());
}

int TFormEdit::AppendViewNumber(QString& name) const
{
    if (!fFile || fFile->GetViews().size() < 2)
        return 0;
    const int index = GetViewIndex();
    if (index < 0)
        return 0;
    name += QLatin1Char(':') + QString::number(index + 1);
    return 1;
}

QString TFormEdit::GetFilenameWithViewNumber() const
{
    QString name = GetFilename();
    AppendViewNumber(name);
    return name;
}

std::vector<TFormEdit*> TFormEdit::GetFileViews(RFile* file)
{
    std::vector<TFormEdit*> views;
    if (!file)
        return views;
    for (RFileViewBase* view : file->GetViews()) {
        if (auto* window = dynamic_cast<TFormEdit*>(view))
            views.push_back(window);
    }
    return views;
}

TFormEdit* TFormEdit::GetFirstFileView(RFile* file)
{
    if (!file)
        return nullptr;
    for (RFileViewBase* view : file->GetViews()) {
        if (auto* window = dynamic_cast<TFormEdit*>(view))
            return window;
    }
    return nullptr;
}

QString TFormEdit::GetFilenameFromTitle(const QString& title)
{
    static const QString kReadOnly = QStringLiteral(" (Read Only)");
    static const QString kKeepTime = QStringLiteral(" (Keep Time)");
    QString name = title;
    for (;;) {
        if (name.endsWith(QLatin1Char('*')))
            name.chop(1);
        else if (name.endsWith(kReadOnly))
            name.chop(kReadOnly.size());
        else if (name.endsWith(kKeepTime))
            name.chop(kKeepTime.size());
        else
            return name;
    }
}

void TFormEdit::SetTitle()
{
    if (!fFile)
        return;
    const int drive = fFile->GetSourceKind() == RFile::kLogicalDrive || fFile->GetSourceKind() == RFile::kPhysicalDrive;
    QString title = fFile->GetName();
    AppendViewNumber(title);
    if (fFile->IsModified() && !fCalculator)
        title += QLatin1Char('*');

    const int index = CalculateTabIndex();
    if (RTabWidget* tabs = GetTabWidget(); tabs && index != -1) {
        const QString text = R_ConvertAmpersands(R_GetBaseName(title, drive));
        SetTabMarks(tabs->tabBar(), index, text, title, fFile);
        if (RTabWidgetStack* stack = GetTabWidgetStack(); stack && IsActiveTab())
            stack->UpdateTitle();
        // The floating window's title bar shows the same tabs.
        if (RTabBar* linked = tabs->tabBar()->fLinkedBar; linked && index < linked->count())
            SetTabMarks(linked, index, text, title, fFile);
    }

    if (fFile->IsReadOnly())
        title += QStringLiteral(" (Read Only)");
    if (fFile->GetKeepTime())
        title += QStringLiteral(" (Keep Time)");

    RDocumentFrameLink* link = R_GetDocumentFrameLink();
    if (link)
        link->UpdateOpenedList(this, title);
    // After a rename or save-as the bookmark definition follows the file.
    if (fBookmark && fBookmark->name != fFile->GetName()) {
        fBookmark->name = fFile->GetName();
        if (link)
            link->UpdateBookmarkedFiles();
    }
    SetCaption(title);
    setWindowTitle(title);
    if (link && IsActiveDocument())
        link->ShowWindowTitle(this, title);
    // The unsaved state counts as a local modification.
    UpdateRepositoryIcon();
}

void TFormEdit::On_SetTitle()
{
    SetTitle();
}

// ---- Shared options of the results grid ----

int TFormEdit::ReadOptions(FILE* file, int version)
{
    // An old block stops where the file does: what it lacks keeps its default.
    auto readInt = [file](int* value) {
        int read = 0;
        if (R_ReadInt(&read, file))
            *value = read;
    };
    if (version <= 13) {
        if (RTableView::ReadWidthsAndFormats(file, fColWidths, fDisplayFormats, 5, 6)) {
            fDisplayFormats[0] = 10001;
            fColWidths[5] = 62;
            readInt(&fStartAddressesType);
        }
        return 0;
    }
    if (version <= 14001) {
        if (RTableView::ReadWidthsAndFormats(file, fColWidths, fDisplayFormats, 6, 7)) {
            fDisplayFormats[0] = 10001;
            fColWidths[5] = 62;
            readInt(&fStartAddressesType);
        }
        return 0;
    }
    if (!RTableView::ReadWidthsAndFormats(file, fColWidths, fDisplayFormats, 7, 7))
        return 0;
    if (version <= 14009)
        fColWidths[5] = 62;
    readInt(&fStartAddressesType);
    if (version >= 14004)
        readInt(&fSelectByCells);
    if (version >= 15024)
        readInt(&fMouseWheelSelects);
    return 0;
}

int TFormEdit::WriteOptions(FILE* file, int)
{
    bool ok = true;
    ok = ok && R_WriteInts(fColWidths, file);
    ok = ok && R_WriteInts(fDisplayFormats, file);
    ok = ok && R_WriteInt(fStartAddressesType, file) && R_WriteInt(fSelectByCells, file) &&
         R_WriteInt(fMouseWheelSelects, file);
    return ok ? 0 : -1;
}

void TFormEdit::RegisterOptions(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::FormEdit, {[](FILE* f, int version) { return ReadOptions(f, version); },
                                                  [](FILE* f, int version) { return WriteOptions(f, version); }});
}

// ---- Activity, focus and small hooks ----

void TFormEdit::SetActive(int active)
{
    for (REditZyq* editor : {GetMainEditor(), GetSplitEditor()})
        editor->SetActive(active);
    RVisualizeLink* visualize = R_GetVisualizeLink();
    if (!visualize)
        return;
    if (!active) {
        visualize->Detach(this);
        return;
    }
    // The panel draws a text document by lines.
    const int text = IsTextMode() ? 1 : 0;
    if (text)
        CreateLinefeeds();
    visualize->Attach(this, text, text ? fLinefeeds : nullptr);
}

void TFormEdit::EditorFocus(Qt::FocusReason reason)
{
    if (!fFile || !fInterface)
        return;
    if (auto* editor = qobject_cast<REditZyq*>(sender()))
        fCurrentEditor = editor;
    fGridFocused = false;
    if (IsPassingFocus(reason))
        return;
    if (RVisualizeLink* visualize = R_GetVisualizeLink())
        visualize->Attach(this, IsTextMode() ? 1 : 0, GetLinefeeds());
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink()) {
        link->UpdateInspector(this, GetOperatorEndian());
        link->SelectFile(this);
    }
    if (reason == Qt::MouseFocusReason)
        emit onEnsureFileFocused();
}

void TFormEdit::On_GridAuto_Focused(Qt::FocusReason reason)
{
    if (fFile && fInterface) {
        fGridFocused = true;
        if (!IsPassingFocus(reason)) {
            if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
                link->SelectFile(this);
            if (!GridAuto->hasFocus())
                GridAuto->setFocus(Qt::OtherFocusReason);
        }
    }
    // The Variables panel clears it when it takes the focus.
    if (gConfig)
        gConfig->fTemplateGridFocus = 1;
}

void TFormEdit::Focus()
{
    if (!fFile || !fInterface)
        return;
    if (fGridFocused)
        GridAuto->setFocus(Qt::OtherFocusReason);
    else if (fCurrentEditor)
        fCurrentEditor->setFocus(Qt::OtherFocusReason);
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        link->UpdateInspector(this, GetOperatorEndian());
    // The on-disk checks may ask the user: not inside the focus change.
    QTimer::singleShot(0, this, &TFormEdit::On_CheckModifications);
}

void TFormEdit::focusInEvent(QFocusEvent* event)
{
    REditPage::focusInEvent(event);
    Focus();
}

void TFormEdit::On_CheckModifications()
{
    if (!fFile)
        return;
    RDocumentFrameLink* link = R_GetDocumentFrameLink();
    if (!link)
        return;
    // A deleted file that the user was asked about may close this document: nothing more then.
    if (link->CheckForDelete(fFile) == 1)
        return;
    link->CheckForChange(fFile, 0);
}

int TFormEdit::IsFocused() const
{
    return fCurrentEditor && fCurrentEditor->hasFocus() ? 1 : 0;
}

void TFormEdit::FocusEditor()
{
    if (!fCurrentEditor)
        return;
    fCurrentEditor->setFocus(Qt::OtherFocusReason);
    fCurrentEditor->activateWindow();
}

void TFormEdit::PushNavigationHistory(int reason)
{
    if (!fFile)
        return;
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        link->PushNavigationHistory(this, GetCursorPos(), reason);
}

void TFormEdit::On_PushNavigationHistory(int reason)
{
    PushNavigationHistory(reason);
}

void TFormEdit::TriggerAutoRecovery()
{
    if (!fFile || fCalculator)
        return;
    // The file engine calls this from the thread that edits; the frame is the main thread's.
    if (!RMainThreadCall::InMainThread()) {
        RMainThreadCall::Post(this, [this] { TriggerAutoRecovery(); });
        return;
    }
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        link->TriggerAutoRecovery(fFile);
}

int TFormEdit::GetRecoveryState() const
{
    return fFile ? fFile->GetRecoveryState() : -1;
}
