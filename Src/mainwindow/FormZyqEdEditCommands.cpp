// The Edit menu: undo and redo with the texts of their actions, clipboard commands, inserting and overwriting
// bytes, the file size, the date and colour inserts, the clipboard slots and the insert mode.

#include "FormColorPicker.h"
#include "FormEdit.h"
#include "FormPasteSpecial.h"
#include "FormSelect.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RClipboard.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RMainGlobals.h"
#include "RMessages.h"
#include "RTableView.h"
#include "RUndoStack.h"
#include "RUtilCharBuffer.h"
#include "RUtilText.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTextEdit>
#include <QThread>
#include <memory>
#include <mutex>

std::function<QDateTime()> TFormZyqEd::fInsertClock;

namespace {

constexpr Qt::WindowFlags kEditDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Undo kinds of the steps these commands make; the undo menu names them.
constexpr int kUndoOverwriteBytes = 9;
constexpr int kUndoShrinkFile = 10;
constexpr int kUndoGrowFile = 11;
constexpr int kUndoInsertDate = 25;
constexpr int kUndoOverwriteDate = 26;
constexpr int kUndoInsertColor = 27;
constexpr int kUndoOverwriteColor = 28;

void SetNewestUndoType(RFile* file, int type)
{
    std::lock_guard<std::recursive_mutex> lock(file->GetByteLock());
    if (RUndoStack* stack = file->GetUndoStack())
        stack->SetUndoType(type);
}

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

} // namespace

// ---- Undo and redo ----

void TFormZyqEd::UpdateMenuEditUndo()
{
    // A script's edits arrive here on the interpreter thread: the widgets are left to the queued slot.
    if (QThread::currentThread() != thread()) {
        emit onEditorUpdate();
        return;
    }
    RFile* file = gFile;
    if (!file || !file->GetUndoStack()) {
        SetActionEnabled(ActionEditUndo, false);
        SetActionEnabled(ActionEditRedo, false);
        return;
    }
    // The lists belong to whichever thread edits under the byte lock; a run holding it now refreshes later.
    std::unique_lock<std::recursive_mutex> lock(file->GetByteLock(), std::try_to_lock);
    if (!lock.owns_lock()) {
        QMetaObject::invokeMethod(this, &TFormZyqEd::On_EditorUpdate, Qt::QueuedConnection);
        return;
    }
    const RUndoStack* stack = file->GetUndoStack();
    const int undoType = stack->GetUndoList() ? stack->GetLastUndoType() : 0;
    const int redoType = stack->GetRedoList() ? stack->GetLastRedoType() : 0;
    const bool canUndo = stack->GetUndoList() != nullptr;
    const bool canRedo = stack->GetRedoList() != nullptr;
    lock.unlock();

    SetActionEnabled(ActionEditUndo, canUndo);
    SetActionEnabled(ActionEditRedo, canRedo);
    auto show = [](QAction* action, int type, int& shown, const QString& textStart, const QString& tipStart) {
        if (type == shown)
            return;
        shown = type;
        const QString name = RUndoStack::GetOpName(type);
        action->setText(textStart + name);
        action->setToolTip(tipStart + name + QStringLiteral(" (") +
                           action->shortcut().toString(QKeySequence::PortableText) + QLatin1Char(')'));
    };
    show(ActionEditUndo, undoType, fLastUndoType, QStringLiteral("&Undo "), QStringLiteral("Undo "));
    show(ActionEditRedo, redoType, fLastRedoType, QStringLiteral("&Redo "), QStringLiteral("Redo "));
}

void TFormZyqEd::on_ActionEditUndo_triggered()
{
    if (TFormEdit* document = gEdit) {
        document->EditorUndo();
        CheckValidInterface(document);
        UpdateInspector(document, document->GetEndian());
        RefreshResultsPanels();
    }
}

void TFormZyqEd::on_ActionEditRedo_triggered()
{
    if (TFormEdit* document = gEdit) {
        document->EditorRedo();
        CheckValidInterface(document);
        UpdateInspector(document, document->GetEndian());
        RefreshResultsPanels();
    }
}

// ---- Cut, copy, paste and delete ----

void TFormZyqEd::on_ActionEditCut_triggered()
{
    if (gEdit)
        gEdit->EditorCut(1);
}

void TFormZyqEd::on_ActionEditCopy_triggered()
{
    // A results grid or a text panel with the focus copies its own contents, document or not.
    QWidget* focus = QApplication::focusWidget();
    if (auto* grid = qobject_cast<RTableView*>(focus)) {
        grid->on_ActionCopy_triggered();
        return;
    }
    if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        text->copy();
        return;
    }
    if (gEdit)
        gEdit->EditorCopy(-1);
}

void TFormZyqEd::on_ActionEditPaste_triggered()
{
    if (TFormEdit* document = gEdit) {
        document->EditorPaste(-1, 1, QString(), -1, 0);
        CheckValidInterface(document);
    }
}

void TFormZyqEd::CopyAs(int format)
{
    if (gEdit)
        gEdit->EditorCopy(format);
}

void TFormZyqEd::PasteFrom(int format)
{
    if (TFormEdit* document = gEdit) {
        document->EditorPaste(format, 1, QString(), -1, 0);
        CheckValidInterface(document);
    }
}

void TFormZyqEd::on_ActionEditPasteSpecial_triggered()
{
    TFormEdit* document = gEdit;
    if (!document)
        return;
    if (!FormPasteSpecial)
        FormPasteSpecial = new TFormPasteSpecial(FormZyqEdWindow, kEditDialogFlags);
    if (FormPasteSpecial->BuildList() == 0) {
        R_ShowWarning(QStringLiteral("No data on the clipboard to paste."));
        return;
    }
    SaveFocus();
    if (FormPasteSpecial->exec() == QDialog::Accepted && gEdit == document) {
        document->EditorPaste(-1, 1, FormPasteSpecial->GetChosenFormat(), -1, 0);
        CheckValidInterface(document);
    }
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionEditDelete_triggered()
{
    if (!gEdit)
        return;
    gEdit->EditorDelete(1, 0);
    RestoreFocus(1);
}

// ---- Inserting and overwriting bytes, the file size ----

TFormSelect* TFormZyqEd::AllocateSelectDialog(int mode)
{
    TFormSelect** global = mode == TFormSelect::kInsertBytes      ? &FormInsertBytes
                           : mode == TFormSelect::kOverwriteBytes ? &FormOverwriteBytes
                           : mode == TFormSelect::kSetFileSize    ? &FormSetFileSize
                                                                  : &FormStartingAddress;
    if (!*global)
        *global = new TFormSelect(mode, FormZyqEdWindow, kEditDialogFlags);
    return *global;
}

void TFormZyqEd::on_ActionEditInsertBytes_triggered()
{
    TFormEdit* document = gEdit;
    RFile* file = gFile;
    if (!document || !file || !file->CheckCanInsertBytes(1))
        return;
    SaveFocus();
    TFormSelect* dialog = AllocateSelectDialog(TFormSelect::kInsertBytes);
    dialog->Setup(TFormSelect::kInsertBytes, document->GetVirtualCursorPos(), -1, file->GetSize());
    if (dialog->exec() == QDialog::Accepted && gEdit == document) {
        document->InsertBytes(dialog->GetStart(), dialog->GetSize(), uchar(dialog->GetValue()));
        CheckValidInterface(document);
    }
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionEditOverwriteBytes_triggered()
{
    TFormEdit* document = gEdit;
    RFile* file = gFile;
    if (!document || !file)
        return;
    const Rint64 selSize = document->GetSelSize();
    const Rint64 start = selSize > 0 ? document->GetVirtualSelStart() : document->GetVirtualCursorPos();
    SaveFocus();
    TFormSelect* dialog = AllocateSelectDialog(TFormSelect::kOverwriteBytes);
    dialog->Setup(TFormSelect::kOverwriteBytes, start, selSize > 0 ? selSize : -1, file->GetSize());
    if (dialog->exec() == QDialog::Accepted && gEdit == document) {
        const Rint64 first = dialog->GetStart();
        const Rint64 changed = file->ChangeBytes(first, dialog->GetSize(), nullptr, dialog->GetValue(), 1);
        if (changed > 0) {
            SetNewestUndoType(file, kUndoOverwriteBytes);
            UpdateMenuEditUndo();
            document->SetCursor(first, 0, -1, REditZyq::kScrollMinimalAtOnce, -1);
            document->SetSelection(first, changed, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
            ShowStatusMessage(RFile::OpMessage("Overwrote", changed, 0), 0);
        }
    }
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionEditSetFileSize_triggered()
{
    TFormEdit* document = gEdit;
    RFile* file = gFile;
    if (!document || !file)
        return;
    const int kind = file->GetSourceKind();
    if (kind == RFile::kLogicalDrive || kind == RFile::kPhysicalDrive) {
        R_ShowError(QStringLiteral("Cannot change the size of a drive."));
        return;
    }
    if (kind == RFile::kProcess) {
        R_ShowError(QStringLiteral("Cannot change the size of a process."));
        return;
    }
    const Rint64 current = file->GetSize();
    SaveFocus();
    TFormSelect* dialog = AllocateSelectDialog(TFormSelect::kSetFileSize);
    dialog->Setup(TFormSelect::kSetFileSize, -1, current, current);
    const bool accepted = dialog->exec() == QDialog::Accepted && gEdit == document;
    const Rint64 size = accepted ? dialog->GetSize() : -1;
    const int fill = dialog->GetValue();
    if (accepted && size >= 0) {
        if (size > current) {
            const Rint64 inserted = file->InsertBytes(current, size - current, nullptr, fill, 1);
            if (inserted > 0) {
                ShowStatusMessage(RFile::OpMessage("Inserted", inserted, 0), 0);
                SetNewestUndoType(file, kUndoGrowFile);
                UpdateMenuEditUndo();
            }
        } else if (size < current) {
            const Rint64 deleted = file->DeleteBytes(size, current - size, 1);
            if (deleted > 0) {
                ShowStatusMessage(RFile::OpMessage("Deleted", deleted, 0), 0);
                SetNewestUndoType(file, kUndoShrinkFile);
                UpdateMenuEditUndo();
            }
        } else {
            ShowStatusMessage(QStringLiteral("File size not changed."), 0);
        }
    }
    RestoreFocus(1);
}

// ---- Date and colour ----

void TFormZyqEd::on_ActionEditInsertDateTime_triggered()
{
    TFormEdit* document = gEdit;
    if (!document)
        return;
    const QDateTime now = fInsertClock ? fInsertClock() : R_GetLocalTime();
    const QString format = gConfig ? gConfig->fInsertDateFormat : QStringLiteral("h:mm AP M/d/yyyy");
    // The format's names (AM/PM, months, days) are the C locale's whatever the system's.
    InsertText(document, now.toString(format), kUndoInsertDate, kUndoOverwriteDate);
}

void TFormZyqEd::on_ActionEditInsertColor_triggered()
{
    TFormEdit* document = gEdit;
    if (!document)
        return;
    const int color = TFormColorPicker::SelectColor(gConfig ? gConfig->fLastInsertedColor : 0, nullptr);
    if (color != -1 && gEdit == document) {
        const QString format = gConfig ? gConfig->fInsertColorFormat : QStringLiteral("#RRGGBB");
        InsertText(document, FormatColor(format, color), kUndoInsertColor, kUndoOverwriteColor);
        if (gConfig)
            gConfig->fLastInsertedColor = color;
    }
    RestoreFocus(1);
}

// ---- Clipboards and copied texts ----

void TFormZyqEd::SetClipboardIndex(int index)
{
    if (index < 0 || index > 9)
        return;
    if (fClipboard)
        fClipboard->SetCurrentSlot(index);
    fClipboardIndex = index;
    UpdateStatusBarClipboard();
    // Paste follows the slot too.
    UpdateMenuEdit();
    RestoreFocus(1);
}

void TFormZyqEd::UpdateMenuEditClipboards()
{
    QAction* const actions[] = {ActionEditClipboardWindows, ActionEditClipboard1, ActionEditClipboard2,
                                ActionEditClipboard3,       ActionEditClipboard4, ActionEditClipboard5,
                                ActionEditClipboard6,       ActionEditClipboard7, ActionEditClipboard8,
                                ActionEditClipboard9};
    for (int i = 0; i < 10; ++i)
        actions[i]->setChecked(i == fClipboardIndex);
}

void TFormZyqEd::on_ActionEditClipboardClear_triggered()
{
    if (fClipboard)
        fClipboard->ClearAllClipboards();
    QGuiApplication::clipboard()->setText(QString());
    ShowStatusMessage(QStringLiteral("Cleared all clipboards."), 0);
}

void TFormZyqEd::on_ActionEditCopyFilePath_triggered()
{
    if (gEdit)
        QGuiApplication::clipboard()->setText(gEdit->GetFilename());
}

void TFormZyqEd::on_ActionEditCopySize_triggered()
{
    if (!gEdit)
        return;
    const QString text = GetStatusBarSizeText();
    QGuiApplication::clipboard()->setText(text);
    ShowStatusMessage(QStringLiteral("Copied '") + text + QStringLiteral("' to the clipboard."), 0);
}

void TFormZyqEd::on_ActionEditCopyPosition_triggered()
{
    if (!gEdit)
        return;
    QString prefix;
    const QString text = GetStatusBarPositionText(prefix);
    QGuiApplication::clipboard()->setText(text);
    ShowStatusMessage(QStringLiteral("Copied '") + text + QStringLiteral("' to the clipboard."), 0);
}

// ---- Insert and overwrite mode ----

void TFormZyqEd::SetInsertMode(int mode, int hex)
{
    int& stored = hex ? fHexInsertMode : fTextInsertMode;
    if (stored == mode)
        return;
    stored = mode;
    UpdateStatusBarInsert();
    for (TFormEdit* document : gEditList)
        if (document != gEdit)
            document->ApplyCursorSize();
    if (gEdit)
        gEdit->ApplyCursorSize();
}

void TFormZyqEd::on_ActionEditInsert_triggered()
{
    const int hex = gEdit && gEdit->HasHexInterface() ? 1 : 0;
    SetInsertMode(GetInsertMode(hex) ? 0 : 1, hex);
    RestoreFocus(1);
}
