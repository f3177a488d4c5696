// The find bar's reports: the status texts while a search runs and when it ends, the warning colour of the find
// field, the selected hit and the result panels.

#include "FormEdit.h"
#include "FormFindBar.h"
#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "FormVariables.h"
#include "RFile.h"
#include "RFind.h"
#include "RFindBarHost.h"
#include "RFindProjectProvider.h"
#include "RFindRanges.h"
#include "RFindRecord.h"
#include "RMessages.h"
#include "RTemplateGrid.h"
#include "RTemplateView.h"
#include "RTheme.h"
#include "RThreadFind.h"

#include <QApplication>

namespace {

constexpr double kNoColumn = -1000000.0;
// SetCursor's scroll hints and navigation reasons of the reports.
constexpr int kScrollCentred = 2;
constexpr int kScrollFindNext = 258;
constexpr int kNavigationFind = 1;
constexpr int kNavigationReplace = 2;

QString Quoted(const QString& value)
{
    return QStringLiteral("'") + TFormFindBar::ShortenFindValue(value) + QStringLiteral("'");
}

void UpdateClearActions()
{
    if (RFindBarHost* host = R_GetFindBarHost())
        host->UpdateClearActions();
}

} // namespace

bool TFormFindBar::RangesStillLive(TFormEdit* edit, RFindRanges* ranges) const
{
    if (edit)
        return gEditList.contains(edit) && (ranges == edit->GetFindRanges() || ranges == edit->GetFindCountRanges());
    return FormOutputFindInFiles && (ranges == FormOutputFindInFiles->GetFindInFilesRanges(0) ||
                                     ranges == FormOutputFindInFiles->GetFindInFilesRanges(1));
}

void TFormFindBar::RefreshFindPanel(int focus)
{
    if (!FormOutputFind)
        return;
    FormOutputFind->Refresh();
    if (focus)
        FormOutputFind->FocusGrid();
}

void TFormFindBar::RefreshFindInFilesPanel(int focus)
{
    if (!FormOutputFindInFiles)
        return;
    FormOutputFindInFiles->Refresh();
    if (focus)
        FormOutputFindInFiles->FocusGrid();
}

void TFormFindBar::SetFindError(int state)
{
    if (state == fFindError)
        return;
    fFindError = state;
    QPalette palette = QApplication::palette();
    if (state && gTheme) {
        QColor warning = R_MakeQColor(gTheme->GetWarningColor().back);
        warning.setAlpha(255);
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button})
            palette.setColor(QPalette::All, role, warning);
    }
    EditFindValue->setPalette(palette);
}

void TFormFindBar::ShowFindError(int code, const QString& value, Rint64 errorPosition)
{
    R_ClearStatusMessage();
    if (code == RFind::kTooMany) {
        R_ShowInfo(QStringLiteral("Too many occurrences of ") + Quoted(value) +
                   QStringLiteral(" were found. Zyq Editor puts a limit on the number of occurrences of a value that "
                                  "can be found to prevent running out of memory. This limit can be turned off or "
                                  "adjusted using the 'Advanced Options' section of the Find Bar 'Options' dialog."));
    } else if (code == RFind::kReadError) {
        const Rint64 address = gEdit ? gEdit->LocalToVirtualAddress(errorPosition) : errorPosition;
        R_ShowStatusWarning(QStringLiteral("Read error occurred near address '") +
                            QString::number(quint64(address), 16).toUpper() + QStringLiteral("h'. Find stopped."));
    }
}

// ---- Reports while a search runs ----

void TFormFindBar::On_FindRangesUpdated(TFormEdit* edit, RFindRanges* ranges, Rint64 start, Rint64 size)
{
    if (!ranges || !RangesStillLive(edit, ranges))
        return;
    const bool inFiles = fMode == kFindInFiles || fMode == kReplaceInFiles;
    if (!ranges->fCountOnly) {
        const int first = ranges->fResultsShown == 0;
        const bool hits = ranges->GetCurNumRanges() > 0;
        if (hits) {
            ranges->BuildFindViews();
            if (first)
                emit ShowOutput(inFiles ? 2 : 1);
        }
        if (inFiles) {
            RefreshFindInFilesPanel(first);
        } else if (!edit) {
            RefreshFindPanel(first);
        } else {
            if (hits && first) {
                edit->SetSelection(start, size, 1, -1, kNoColumn, kNoColumn);
                edit->SetCursor(start, 0, -1, kScrollCentred, kNavigationFind);
            }
            emit edit->onInvalidateRange(start, start + size, 1);
            edit->SetDirty(true);
            RefreshFindPanel(first);
        }
    }
    const QString found = QString::number(ranges->GetCurNumRanges()) + QStringLiteral(" occurrences");
    if (fMode == kFind)
        R_ShowStatusMessage(QStringLiteral("Searching... found ") + found + QStringLiteral(" (click Cancel to stop)"));
    else if (fMode == kReplace)
        R_ShowStatusMessage(QStringLiteral("Replacing... found ") + found + QStringLiteral(" (click Cancel to stop)"));
    ranges->fResultsShown = 1;
}

void TFormFindBar::On_ShowSearchingFile(int count, const QString& name)
{
    QString text = QStringLiteral("Searching");
    if (count > 0)
        text += QStringLiteral(" ") + QString::number(count) + QStringLiteral(" files");
    R_ShowStatusMessage(text + QStringLiteral(" '") + name + QStringLiteral("'... (click Cancel to stop)"));
}

void TFormFindBar::On_ShowSavingFile(const QString& name)
{
    R_ShowStatusMessage(QStringLiteral("Saving file '") + name + QStringLiteral("'..."));
}

void TFormFindBar::On_ShowSavingFileError(const QString& name, int code)
{
    R_ShowError(QStringLiteral("A problem occurred writing the file '") + name +
                QStringLiteral("' to disk. The disk may be full. (") + QString::number(code < 0 ? -code : code) +
                QStringLiteral(")"));
}

// ---- Reports when a search ends ----

void TFormFindBar::On_FindFinished(TFormEdit* edit, int op, int result, int incremental, int counting,
                                   const QString& value, Rint64 start, Rint64 size, Rint64 errorPosition)
{
    // The document may have closed while the report was queued.
    if (edit && !gEditList.contains(edit))
        return;
    if (op == RThreadFind::kReplaceAll || op == RThreadFind::kReplaceNext)
        ReplaceFinished(edit, op, result, value, start, size, errorPosition);
    else if (op == RThreadFind::kFindInFiles || op == RThreadFind::kReplaceInFiles)
        FindInFilesFinished(op, result, value, errorPosition);
    else if (edit)
        FindFinished(edit, op, result, incremental, counting, value, start, size, errorPosition);
    Layout();
}

int TFormFindBar::FindFinished(TFormEdit* edit, int op, int result, int incremental, int counting, const QString& value,
                               Rint64 start, Rint64 size, Rint64 errorPosition)
{
    UpdateClearActions();
    const bool templateSearch = op >= RThreadFind::kFindVariableName && op <= RThreadFind::kFindVariableComment;
    if (result >= 0 && !templateSearch) {
        SetFindError(0);
        if (op == RThreadFind::kFindNext) {
            const Rint64 incrementalPosition = edit->GetIncrementalSearchPos();
            edit->SetSelection(start, size, 0, -1, kNoColumn, kNoColumn);
            edit->SetCursor(start, 0, -1, kScrollFindNext, kNavigationFind);
            if (incremental) {
                edit->SetIncrementalSearchPos(incrementalPosition);
                return 0;
            }
            if (result == RFind::kFoundWrapped)
                R_ShowStatusWarning(QStringLiteral("Search wrapped."));
            else
                R_ShowStatusMessage(QStringLiteral("Found ") + Quoted(value) + QStringLiteral("."));
            if (FormOutputFind)
                FormOutputFind->ShowIndexInStatusBar();
            RestoreFocusWidget();
        } else {
            RefreshFindPanel(0);
            RFindRanges* list = counting ? edit->GetFindCountRanges() : edit->GetFindRanges();
            const Rint64 hits = list ? list->GetCurNumRanges() : 0;
            QString text = (counting ? QStringLiteral("Counted ") : QStringLiteral("Found ")) + QString::number(hits) +
                           QStringLiteral(" occurrences of ") + Quoted(value) + QStringLiteral(".");
            if (!counting)
                text += QStringLiteral(" (press Esc to hide results)");
            R_ShowStatusMessage(text);
            if (counting) {
                RestoreFocusWidget();
            } else {
                if (FormOutputFind)
                    FormOutputFind->UpdateFindPosition(edit->GetCursorPos());
                if (fOptions.fHideAfterSearch)
                    hide();
                else
                    RestoreFocusWidget();
            }
        }
        return 0;
    }
    if (result >= 0) {
        RTemplateView* view = nullptr;
        const int place = FormVariables ? FormVariables->DetermineWhichTemplateGrid(1) : TFormVariables::kDocumentGrid;
        if (place == TFormVariables::kDocumentGrid) {
            if (edit->GetGrid())
                view = dynamic_cast<RTemplateView*>(edit->GetGrid()->GetView());
        } else if (edit != gEdit) {
            // The panel shows another document's results: there is nothing to highlight or to report.
            R_ClearStatusMessage();
            return 0;
        } else {
            view = FormVariables->GetGrid();
        }
        if (view)
            view->HighlightFoundNode(edit, incremental);
        if (incremental)
            return 0;
        SetFindError(0);
        if (counting)
            R_ShowStatusMessage(QStringLiteral("Counted ") + QString::number(result) +
                                QStringLiteral(" occurrences of ") + Quoted(value) +
                                QStringLiteral(" in template results."));
        else if (result == RFind::kFoundWrapped)
            R_ShowStatusWarning(QStringLiteral("Search wrapped."));
        else
            R_ShowStatusMessage(QStringLiteral("Found ") + Quoted(value) + QStringLiteral(" in template results."));
        if (view && !counting) {
            view->activateWindow();
            view->setFocus();
        }
        return 0;
    }
    if (result == RFind::kCancelled || incremental)
        return 0;
    if (result == RFind::kTooMany || result == RFind::kReadError)
        ShowFindError(result, value, errorPosition);
    else if (result == RFind::kOnlySelection)
        R_ShowStatusWarning(QStringLiteral("No more occurrences of ") + Quoted(value) + QStringLiteral(" found."));
    else
        R_ShowStatusWarning(QStringLiteral("No occurrences of ") + Quoted(value) + QStringLiteral(" found."));
    SetFindError(1);
    RefreshFindPanel(0);
    FocusFindField();
    return 0;
}

int TFormFindBar::ReplaceFinished(TFormEdit* edit, int op, int result, const QString& value, Rint64 start, Rint64 size,
                                  Rint64)
{
    auto* thread = edit ? dynamic_cast<RThreadFind*>(edit->GetThreadFind()) : nullptr;
    if (!thread)
        return -1;
    const bool showAll = thread->GetOptions().fShowAllReplacements != 0;
    UpdateClearActions();
    auto selectResult = [&]() {
        edit->SetSelection(start, size, 1, -1, kNoColumn, kNoColumn);
        edit->SetCursor(start, 0, -1, kScrollCentred, kNavigationReplace);
    };
    if (result < 0 || result == RFind::kReplacedLast) {
        if (result == RFind::kSizeFixed) {
            // Logical and physical drives (kinds 1 and 2) and processes (3) have a fixed size.
            const int kind = edit->GetFile() ? edit->GetFile()->GetSourceKind() : 0;
            if (kind == 1 || kind == 2 || kind == 3)
                R_ShowError(QStringLiteral("Cannot insert or delete bytes from this ") +
                            (kind == 3 ? QStringLiteral("process") : QStringLiteral("drive")) +
                            QStringLiteral(". Enable Pad With Zeros to ensure no bytes are deleted."));
            R_ClearStatusMessage();
        } else if (result == RFind::kLocked) {
            R_ShowError(QStringLiteral("Replace not allowed. File is read only."));
            R_ClearStatusMessage();
        } else if (result != RFind::kCancelled) {
            if (op == RThreadFind::kReplaceAll)
                R_ShowStatusWarning(QStringLiteral("No occurrences of ") + Quoted(value) + QStringLiteral(" found."));
            else
                R_ShowStatusWarning(QStringLiteral("No more occurrences of ") + Quoted(value) +
                                    QStringLiteral(" found."));
            SetFindError(1);
            if (result == RFind::kReplacedLast)
                selectResult();
            FocusFindField();
        }
        if (op == RThreadFind::kReplaceAll && showAll)
            RefreshFindPanel(0);
        return 0;
    }
    const QString invalidCapture = thread->GetRegExCaptureInvalid();
    if (!invalidCapture.isEmpty())
        R_ShowStatusWarning(QStringLiteral("Capture group '") + invalidCapture +
                            QStringLiteral("' not found in regular expression."));
    SetFindError(0);
    selectResult();
    if (op == RThreadFind::kReplaceAll) {
        if (showAll) {
            RefreshFindPanel(1);
            emit ShowOutput(1);
        }
        if (fOptions.fHideAfterSearch)
            hide();
        else
            RestoreFocusWidget();
        R_ShowStatusMessage(QStringLiteral("Replaced ") + QString::number(result) + QStringLiteral(" occurrences of ") +
                            Quoted(value) + QStringLiteral("."));
        return 0;
    }
    if (result == RFind::kFoundWrapped)
        R_ShowStatusWarning(QStringLiteral("Search wrapped."));
    else if (result == RFind::kReplacedFoundNext)
        R_ShowStatusMessage(QStringLiteral("Replaced ") + Quoted(value) + QStringLiteral(" with ") +
                            Quoted(thread->GetReplaceLastValue()) + QStringLiteral("."));
    else
        R_ShowStatusMessage(QStringLiteral("Found ") + Quoted(value) + QStringLiteral("."));
    RestoreFocusWidget();
    return 0;
}

int TFormFindBar::FindInFilesFinished(int op, int result, const QString& value, Rint64 errorPosition)
{
    if (!fThreadFindInFiles)
        return -1;
    // The list of the run, unless the panel has dropped it since.
    RFindRanges* list = fFilesRanges && RangesStillLive(nullptr, fFilesRanges) ? fFilesRanges : nullptr;
    const bool counting = list && list->fCountOnly;
    if (list && !counting) {
        RFindBarHost* host = R_GetFindBarHost();
        for (int i = 0; host && i < list->GetNumRecords(); ++i) {
            RFindRecord* record = list->GetRecord(i);
            if (!record || !record->fFileWasOpen)
                continue;
            if (TFormEdit* view = TFormEdit::GetFirstFileView(host->FindFilePtr(record->fFileName, 0)))
                view->CopyFindInFilesRanges(list, i);
        }
    }
    UpdateClearActions();
    const int searched = list ? list->fFileCount : 0;
    int unsearched = 0;
    for (int i = 0; list && i < list->GetNumRecords(); ++i)
        if (const RFindRecord* record = list->GetRecord(i); record && record->fNotSearched != RFindRecord::kSearched)
            ++unsearched;
    // Named in the status after the totals, and listed in the panel.
    const QString unsearchedText =
        unsearched > 0 ? QStringLiteral(" Could not search ") + QString::number(unsearched) + QStringLiteral(" files.")
                       : QString();
    if (result < 0) {
        if (result == RFind::kTooMany || result == RFind::kReadError) {
            ShowFindError(result, value, errorPosition);
        } else if (result == RFind::kNoFile) {
            R_ClearStatusMessage();
            const std::shared_ptr<RFindProjectProvider> provider = R_GetFindProjectProvider();
            const bool noProject = fOptions.fCurrentProject != 0 && !(provider && provider->IsProjectOpen());
            const QString message = noProject ? QStringLiteral("No project is open for searching.")
                                              : QStringLiteral("No matching files found.");
            if (counting)
                R_ShowStatusWarning(message);
            else
                R_ShowError(message);
        } else if (result != RFind::kCancelled) {
            if ((fOptions.fListAllFiles && searched > 0) || unsearched > 0)
                emit ShowOutput(2);
            const QString message = QStringLiteral("No occurrences of ") + Quoted(value) + QStringLiteral(" found.");
            const QString files =
                QStringLiteral("Searched ") + QString::number(searched) + QStringLiteral(" files.") + unsearchedText;
            if (counting) {
                R_ShowStatusMessage(message + QStringLiteral(" (") + files + QStringLiteral(")"));
            } else {
                R_ShowStatusMessage(files);
                R_ShowInfo(message);
            }
            SetFindError(1);
            RefreshFindInFilesPanel(0);
            FocusFindField();
        }
        return 0;
    }
    SetFindError(0);
    RefreshFindInFilesPanel(0);
    const QString verb = counting                             ? QStringLiteral("Counted ")
                         : op == RThreadFind::kReplaceInFiles ? QStringLiteral("Replaced ")
                                                              : QStringLiteral("Found ");
    const Rint64 total = list ? list->GetTotalFindResults() : 0;
    const int matched = list ? list->fMatchedFileCount : 0;
    R_ShowStatusMessage(verb + QString::number(total) + QStringLiteral(" occurrences of ") + Quoted(value) +
                        QStringLiteral(" in ") + QString::number(matched) + QStringLiteral(" files (searched ") +
                        QString::number(searched) + QStringLiteral(" files).") + unsearchedText);
    if (!counting) {
        if (fOptions.fHideAfterSearch)
            hide();
        else
            RestoreFocusWidget();
    }
    return 0;
}
