#include "REditCommands.h"

#include "FormColorPicker.h"
#include "FormEdit.h"
#include "FormPasteSpecial.h"
#include "FormSelect.h"
#include "RClipboard.h"
#include "RConfig.h"
#include "REditCommandsHost.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RMessages.h"
#include "RPropertiesDialogs.h"
#include "RTableView.h"
#include "RUndoStack.h"
#include "RUtilCharBuffer.h"
#include "RUtilText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QTextEdit>
#include <QThread>
#include <memory>
#include <mutex>

namespace {

constexpr Qt::WindowFlags kEditDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Undo kinds of the steps these commands make; the undo menu names them.
enum : int
{
    kUndoOverwriteBytes = 9,
    kUndoShrinkFile = 10,
    kUndoGrowFile = 11,
    kUndoInsertDate = 25,
    kUndoOverwriteDate = 26,
    kUndoInsertColor = 27,
    kUndoOverwriteColor = 28
};

// The colour format with each upper-case "RR", "GG" and "BB" replaced by that component in two hex digits; the
// colour holds red in its low byte.
QString FormatColor(const QString& format, int color)
{
    QString text;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        int shift = -1;
        if (i + 1 < format.size() && format[i + 1] == c)
            shift = c == QLatin1Char('R') ? 0 : c == QLatin1Char('G') ? 8 : c == QLatin1Char('B') ? 16 : -1;
        if (shift < 0) {
            text += c;
            continue;
        }
        text += QStringLiteral("%1").arg((color >> shift) & 0xff, 2, 16, QLatin1Char('0')).toUpper();
        ++i;
    }
    return text;
}

// Writes text at the cursor of the document, encoded in its character set and byte order, as one undo step.
void InsertText(TFormEdit* document, const QString& text, int insertType, int overwriteType)
{
    int length = 0;
    const std::unique_ptr<char[]> bytes(
        R_QStringToCString(text, document->GetCharSetID(), document->GetEndian(), &length, 1));
    if (bytes && length > 0)
        document->EditorInsertData(reinterpret_cast<const uchar*>(bytes.get()), length, insertType, overwriteType);
}

RFile* FileOf(TFormEdit* document)
{
    return document ? document->GetFile() : nullptr;
}

bool IsDrive(const RFile* file)
{
    const int kind = file->GetSourceKind();
    return kind == RFile::kLogicalDrive || kind == RFile::kPhysicalDrive;
}

} // namespace

std::function<QDateTime()> REditCommands::fInsertClock;

REditCommands::REditCommands(REditCommandsHost& host) : fHost(host) {}

REditCommands::~REditCommands() = default;

std::pair<TFormEdit*, RFile*> REditCommands::ActiveFile()
{
    TFormEdit* document = fHost.ActiveDocument();
    return {document, FileOf(document)};
}

void REditCommands::NameNewestStep(RFile* file, int type)
{
    std::lock_guard<std::recursive_mutex> lock(file->GetByteLock());
    if (RUndoStack* stack = file->GetUndoStack())
        stack->SetUndoType(type);
}

// ---- Undo and redo ----

void REditCommands::Undo()
{
    if (TFormEdit* document = fHost.ActiveDocument()) {
        document->EditorUndo();
        fHost.FollowUndo(document);
    }
}

void REditCommands::Redo()
{
    if (TFormEdit* document = fHost.ActiveDocument()) {
        document->EditorRedo();
        fHost.FollowUndo(document);
    }
}

// ---- Cut, copy, paste and delete ----

void REditCommands::Cut()
{
    if (TFormEdit* document = fHost.ActiveDocument())
        document->EditorCut(1);
}

void REditCommands::Copy()
{
    QWidget* focus = QApplication::focusWidget();
    if (auto* grid = qobject_cast<RTableView*>(focus)) {
        grid->on_ActionCopy_triggered();
        return;
    }
    if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        text->copy();
        return;
    }
    CopyAs(-1);
}

void REditCommands::Paste()
{
    PasteFrom(-1);
}

void REditCommands::CopyAs(int format)
{
    if (TFormEdit* document = fHost.ActiveDocument())
        document->EditorCopy(format);
}

void REditCommands::PasteFrom(int format)
{
    if (TFormEdit* document = fHost.ActiveDocument()) {
        document->EditorPaste(format, 1, QString(), -1, 0);
        fHost.CheckViews(document);
    }
}

TFormPasteSpecial* REditCommands::MakePasteSpecialDialog()
{
    FormPasteSpecial = new TFormPasteSpecial(fHost.DialogParent(), kEditDialogFlags);
    return FormPasteSpecial;
}

void REditCommands::PasteSpecial()
{
    TFormEdit* document = fHost.ActiveDocument();
    if (!document)
        return;
    TFormPasteSpecial* dialog = FormPasteSpecial ? FormPasteSpecial : MakePasteSpecialDialog();
    if (dialog->BuildList() == 0) {
        R_ShowWarning(QStringLiteral("No data on the clipboard to paste."));
        return;
    }
    fHost.SaveFocus();
    if (dialog->exec() == QDialog::Accepted && fHost.ActiveDocument() == document) {
        document->EditorPaste(-1, 1, dialog->GetChosenFormat(), -1, 0);
        fHost.CheckViews(document);
    }
    fHost.ReturnFocus();
}

void REditCommands::Delete()
{
    TFormEdit* document = fHost.ActiveDocument();
    if (!document)
        return;
    document->EditorDelete(1, 0);
    fHost.ReturnFocus();
}

// ---- Inserting and overwriting bytes, the file size ----

TFormSelect* REditCommands::AllocateSelectDialog(int mode)
{
    TFormSelect** global = mode == TFormSelect::kInsertBytes      ? &FormInsertBytes
                           : mode == TFormSelect::kOverwriteBytes ? &FormOverwriteBytes
                           : mode == TFormSelect::kSetFileSize    ? &FormSetFileSize
                                                                  : &FormStartingAddress;
    if (!*global)
        *global = new TFormSelect(mode, fHost.DialogParent(), kEditDialogFlags);
    return *global;
}

void REditCommands::InsertBytes()
{
    const auto [document, file] = ActiveFile();
    if (!file || !file->CheckCanInsertBytes(1))
        return;
    fHost.SaveFocus();
    TFormSelect* dialog = AllocateSelectDialog(TFormSelect::kInsertBytes);
    dialog->Setup(TFormSelect::kInsertBytes, document->GetVirtualCursorPos(), -1, file->GetSize());
    if (dialog->exec() == QDialog::Accepted && fHost.ActiveDocument() == document) {
        document->InsertBytes(dialog->GetStart(), dialog->GetSize(), uchar(dialog->GetValue()));
        fHost.CheckViews(document);
    }
    fHost.ReturnFocus();
}

void REditCommands::OverwriteBytes()
{
    const auto [document, file] = ActiveFile();
    if (!file)
        return;
    const Rint64 selSize = document->GetSelSize();
    const Rint64 start = selSize > 0 ? document->GetVirtualSelStart() : document->GetVirtualCursorPos();
    fHost.SaveFocus();
    TFormSelect* dialog = AllocateSelectDialog(TFormSelect::kOverwriteBytes);
    dialog->Setup(TFormSelect::kOverwriteBytes, start, selSize > 0 ? selSize : -1, file->GetSize());
    if (dialog->exec() == QDialog::Accepted && fHost.ActiveDocument() == document) {
        const Rint64 first = dialog->GetStart();
        const Rint64 changed = file->ChangeBytes(first, dialog->GetSize(), nullptr, dialog->GetValue(), 1);
        if (changed > 0) {
            NameNewestStep(file, kUndoOverwriteBytes);
            UpdateUndoMenu();
            document->SetCursor(first, 0, -1, REditZyq::kScrollMinimalAtOnce, -1);
            document->SetSelection(first, changed, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
            fHost.ShowStatus(RFile::OpMessage("Overwrote", changed, 0));
        }
    }
    fHost.ReturnFocus();
}

void REditCommands::SetFileSize()
{
    const auto [document, file] = ActiveFile();
    if (!file)
        return;
    if (IsDrive(file)) {
        R_ShowError(QStringLiteral("Cannot change the size of a drive."));
        return;
    }
    if (file->GetSourceKind() == RFile::kProcess) {
        R_ShowError(QStringLiteral("Cannot change the size of a process."));
        return;
    }
    const Rint64 current = file->GetSize();
    fHost.SaveFocus();
    TFormSelect* dialog = AllocateSelectDialog(TFormSelect::kSetFileSize);
    dialog->Setup(TFormSelect::kSetFileSize, -1, current, current);
    const bool accepted = dialog->exec() == QDialog::Accepted && fHost.ActiveDocument() == document;
    const Rint64 size = accepted ? dialog->GetSize() : -1;
    const int fill = dialog->GetValue();
    if (accepted && size >= 0) {
        if (size > current) {
            const Rint64 inserted = file->InsertBytes(current, size - current, nullptr, fill, 1);
            if (inserted > 0) {
                fHost.ShowStatus(RFile::OpMessage("Inserted", inserted, 0));
                NameNewestStep(file, kUndoGrowFile);
                UpdateUndoMenu();
            }
        } else if (size < current) {
            const Rint64 deleted = file->DeleteBytes(size, current - size, 1);
            if (deleted > 0) {
                fHost.ShowStatus(RFile::OpMessage("Deleted", deleted, 0));
                NameNewestStep(file, kUndoShrinkFile);
                UpdateUndoMenu();
            }
        } else {
            fHost.ShowStatus(QStringLiteral("File size not changed."));
        }
    }
    fHost.ReturnFocus();
}

void REditCommands::InsertFile(int overwrite)
{
    if (fHost.ActiveDocument())
        fHost.InsertFile(overwrite);
}

// ---- Date and colour ----

void REditCommands::InsertDateTime()
{
    TFormEdit* document = fHost.ActiveDocument();
    if (!document)
        return;
    const QString format = gConfig ? gConfig->fInsertDateFormat : QStringLiteral("h:mm AP M/d/yyyy");
    // The format's names (AM/PM, months, days) are the C locale's whatever the system's.
    InsertText(document, (fInsertClock ? fInsertClock() : R_GetLocalTime()).toString(format), kUndoInsertDate,
               kUndoOverwriteDate);
}

void REditCommands::InsertColor()
{
    TFormEdit* document = fHost.ActiveDocument();
    if (!document)
        return;
    const int color = TFormColorPicker::SelectColor(gConfig ? gConfig->fLastInsertedColor : 0, nullptr);
    if (color != -1 && fHost.ActiveDocument() == document) {
        const QString format = gConfig ? gConfig->fInsertColorFormat : QStringLiteral("#RRGGBB");
        InsertText(document, FormatColor(format, color), kUndoInsertColor, kUndoOverwriteColor);
        if (gConfig)
            gConfig->fLastInsertedColor = color;
    }
    fHost.ReturnFocus();
}

// ---- Clipboards and copied texts ----

void REditCommands::SetClipboard(int index)
{
    if (index < 0 || index > 9)
        return;
    if (RClipboard* clipboards = fHost.Clipboards())
        clipboards->SetCurrentSlot(index);
    fClipboardIndex = index;
    fHost.ShowClipboardSlot();
    // Paste follows the slot too.
    fHost.UpdateMenu();
    fHost.ReturnFocus();
}

void REditCommands::UpdateClipboardChecks()
{
    for (int slot = 0; slot < 10; ++slot)
        fHost.ClipboardAction(slot)->setChecked(slot == fClipboardIndex);
}

void REditCommands::ClearClipboards()
{
    if (RClipboard* clipboards = fHost.Clipboards())
        clipboards->ClearAllClipboards();
    QGuiApplication::clipboard()->setText(QString());
    fHost.ShowStatus(QStringLiteral("Cleared all clipboards."));
}

void REditCommands::CopyFilePath()
{
    if (TFormEdit* document = fHost.ActiveDocument())
        QGuiApplication::clipboard()->setText(document->GetFilename());
}

void REditCommands::CopyStatusField(QString (REditCommandsHost::*field)())
{
    if (!fHost.ActiveDocument())
        return;
    const QString text = (fHost.*field)();
    QGuiApplication::clipboard()->setText(text);
    fHost.ShowStatus(QStringLiteral("Copied '") + text + QStringLiteral("' to the clipboard."));
}

void REditCommands::CopySize()
{
    CopyStatusField(&REditCommandsHost::SizeText);
}

void REditCommands::CopyPosition()
{
    CopyStatusField(&REditCommandsHost::PositionText);
}

void REditCommands::ToggleInsertMode()
{
    TFormEdit* document = fHost.ActiveDocument();
    const int hex = document && document->HasHexInterface() ? 1 : 0;
    SetInsertMode(InsertMode(hex) ? 0 : 1, hex);
    fHost.ReturnFocus();
}

void REditCommands::SetInsertMode(int mode, int hex)
{
    int& stored = StoredInsertMode(hex);
    if (stored == mode)
        return;
    stored = mode;
    fHost.ShowInsertMode();
    TFormEdit* active = fHost.ActiveDocument();
    for (TFormEdit* document : gEditList)
        if (document != active)
            document->ApplyCursorSize();
    if (active)
        active->ApplyCursorSize();
}

// ---- The Undo and Redo texts ----

void REditCommands::UpdateUndoMenu()
{
    // A script's edits arrive here on the interpreter thread: the widgets are left to the main thread.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        fHost.UpdateUndoMenuLater();
        return;
    }
    QAction* undo = fHost.UndoAction();
    QAction* redo = fHost.RedoAction();
    RFile* file = FileOf(fHost.ActiveDocument());
    if (!file || !file->GetUndoStack()) {
        fHost.EnableAction(undo, false);
        fHost.EnableAction(redo, false);
        return;
    }
    // The lists belong to whichever thread edits under the byte lock; a run holding it now refreshes later.
    std::unique_lock<std::recursive_mutex> lock(file->GetByteLock(), std::try_to_lock);
    if (!lock.owns_lock()) {
        fHost.UpdateUndoMenuLater();
        return;
    }
    const RUndoStack* stack = file->GetUndoStack();
    const int undoType = stack->GetUndoList() ? stack->GetLastUndoType() : 0;
    const int redoType = stack->GetRedoList() ? stack->GetLastRedoType() : 0;
    const bool canUndo = stack->GetUndoList() != nullptr;
    const bool canRedo = stack->GetRedoList() != nullptr;
    lock.unlock();

    fHost.EnableAction(undo, canUndo);
    fHost.EnableAction(redo, canRedo);
    auto show = [](QAction* action, int type, int& shown, const QString& textStart, const QString& tipStart) {
        if (type == shown)
            return;
        shown = type;
        const QString name = RUndoStack::GetOpName(type);
        action->setText(textStart + name);
        action->setToolTip(tipStart + name + QStringLiteral(" (") +
                           action->shortcut().toString(QKeySequence::PortableText) + QLatin1Char(')'));
    };
    show(undo, undoType, fLastUndoType, QStringLiteral("&Undo "), QStringLiteral("Undo "));
    show(redo, redoType, fLastRedoType, QStringLiteral("&Redo "), QStringLiteral("Redo "));
}

// ---- The file's flags and properties ----

void REditCommands::ToggleReadOnly()
{
    RFile* file = FileOf(fHost.ActiveDocument());
    if (!file)
        return;
    if (file->IsReadOnly() && !file->CheckCanWrite(1)) {
        const QString name = file->GetName();
        if (file->GetLastLockVolumeFailed())
            R_ShowError(QStringLiteral("Cannot write to drive '") + name + QStringLiteral("'.\n") +
                        QStringLiteral("Windows now requires that all file handles on the drive be closed before "
                                       "changes can be written."));
        else
            R_ShowError(QStringLiteral("Cannot write to '") + name + QStringLiteral("'.\n") +
                        QStringLiteral("The file may be marked as read-only on disk, the file may be on a read-only "
                                       "disk such as a CD-ROM, or another program may be accessing this file."));
        fHost.UpdateMenu();
        return;
    }
    file->SetReadOnly(file->IsReadOnly() ? 0 : 1);
    file->UpdateAllTitles();
    fHost.UpdateMenu();
}

void REditCommands::ToggleKeepFileTime()
{
    RFile* file = FileOf(fHost.ActiveDocument());
    if (!file)
        return;
    if (IsDrive(file)) {
        R_ShowError(QStringLiteral("Cannot lock the file time of a drive."));
    } else if (file->GetSourceKind() == RFile::kProcess) {
        R_ShowError(QStringLiteral("Cannot lock the file time of a process."));
    } else {
        file->SetKeepTime(file->GetKeepTime() ? 0 : 1);
        file->UpdateAllTitles();
    }
    fHost.UpdateMenu();
}

void REditCommands::Properties()
{
    ShowFileProperties(fHost.ActiveDocument());
}

void REditCommands::ShowFileProperties(TFormEdit* view)
{
    RFile* file = FileOf(view);
    if (!file || !fPropertiesDialogs)
        return;
    fHost.SaveFocus();
    const int accepted = fPropertiesDialogs->ShowProperties(file, fHost.DialogParent());
    // The file dialog may have changed the permissions on disk, which Read Only shows.
    if (accepted == 1 && file->GetSourceKind() == RFile::kDiskFile)
        fHost.UpdateMenu();
    fHost.ReturnFocus();
}

void REditCommands::SetPropertiesDialogs(std::unique_ptr<RPropertiesDialogs> dialogs)
{
    fPropertiesDialogs = std::move(dialogs);
}

void REditCommands::PropertiesByKey()
{
    fHost.ActivateKey(QStringLiteral("Alt+Enter"));
}
