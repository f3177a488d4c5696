// The find bar's searches: gathering value, type, position, range and options and handing them to a find thread,
// repeating, counting and cancelling.

#include "FormEdit.h"
#include "FormFindBar.h"
#include "FormOutputFindInFiles.h"
#include "RConfig.h"
#include "RFind.h"
#include "RFindBarHost.h"
#include "RFindRanges.h"
#include "RMessages.h"
#include "RThreadFind.h"
#include "RUtilText.h"

#include <algorithm>

namespace {

QString WithoutLineBreaks(const QString& value)
{
    QString result = value;
    result.remove(QLatin1Char('\r'));
    result.remove(QLatin1Char('\n'));
    return result;
}

} // namespace

RThreadFind* TFormFindBar::DocumentThread(TFormEdit* edit)
{
    auto* thread = dynamic_cast<RThreadFind*>(edit->CreateThreadFind());
    if (thread)
        ConnectThread(thread);
    return thread;
}

void TFormFindBar::ConnectThread(RThreadFind* thread)
{
    const auto queued = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
    connect(thread, &RThreadFind::onFindFinished, this, &TFormFindBar::On_FindFinished, queued);
    RFind* engine = thread->GetEngine();
    connect(engine, &RFind::FindRangesUpdated, this, &TFormFindBar::On_FindRangesUpdated, queued);
    connect(engine, &RFind::ShowSearchingFile, this, &TFormFindBar::On_ShowSearchingFile, queued);
    connect(engine, &RFind::ShowSavingFile, this, &TFormFindBar::On_ShowSavingFile, queued);
    connect(engine, &RFind::ShowSavingFileError, this, &TFormFindBar::On_ShowSavingFileError, queued);
}

RThreadFind* TFormFindBar::CreateThreadFindInFiles()
{
    if (!fThreadFindInFiles) {
        fThreadFindInFiles = std::make_unique<RThreadFind>();
        ConnectThread(fThreadFindInFiles.get());
    }
    return fThreadFindInFiles.get();
}

void TFormFindBar::CalculateSearchRange(TFormEdit* edit, Rint64* start, Rint64* size)
{
    *start = 0;
    *size = 0;
    if (!edit || !edit->GetLockedFindRange())
        return;
    const Rint64 dataSize = edit->GetDataSize();
    Rint64 rangeStart = std::max<Rint64>(edit->GetLockedFindStart(), 0);
    Rint64 rangeSize = std::max<Rint64>(edit->GetLockedFindSize(), 0);
    if (rangeStart > dataSize)
        rangeStart = dataSize;
    if (rangeStart + rangeSize > dataSize)
        rangeSize = dataSize - rangeStart;
    *start = rangeStart;
    *size = rangeSize;
}

bool TFormFindBar::QuickFindNextAvailable() const
{
    return fOptions.fQuickFindNext && gEdit && gEdit->IsFocused() && gEdit->GetSelSize() > 0;
}

bool TFormFindBar::GetFindExecuted()
{
    return GetFindObject()->IsFindExecuted() != 0;
}

bool TFormFindBar::GetReplaceExecuted()
{
    return GetFindObject()->IsReplaceExecuted() != 0;
}

void TFormFindBar::PerformFind(int findAll, int direction, int incremental, int counting)
{
    TFormEdit* edit = gEdit;
    if (!edit)
        return;
    RFind* find = GetFindObject();
    RThreadFind* thread = DocumentThread(edit);
    if (!thread)
        return;

    bool grabbed = false;
    if (QuickFindNextAvailable() && !findAll)
        grabbed = GrabCurrentSelection();
    QString value;
    int type = fFindType[fFindGroup];
    bool fromBar = true;
    if (counting && isHidden() && !grabbed && GrabCurrentSelection())
        grabbed = true;
    fIdleTime = 0;
    if (isHidden() && !grabbed) {
        value = find->GetLastFindText();
        type = find->GetLastFindType();
        fromBar = false;
    }
    if (fromBar) {
        if (ValidateInput(incremental) < 0)
            return;
        value = EditFindValue->text();
        type = fFindType[fFindGroup];
    }

    Rint64 position = 0, size = 0;
    if (incremental) {
        position = edit->GetIncrementalSearchPos();
    } else {
        if (edit->GetSelSize() > 0) {
            position = edit->GetSelStart();
            size = edit->GetSelSize();
        } else {
            position = edit->GetCursorPos();
        }
        AddToHistoryList(0, value, type);
    }

    const int finalType = GetFinalFindType();
    if (finalType == RFind::kTypeHex)
        value = WithoutLineBreaks(value);
    SaveFocusWidget();
    Rint64 rangeStart = 0, rangeSize = 0;
    CalculateSearchRange(edit, &rangeStart, &rangeSize);
    int op = findAll ? RThreadFind::kFindAll : RThreadFind::kFindNext;
    if (IsTemplateType(finalType))
        op = RThreadFind::kFindVariableName + (finalType - RFind::kTypeName);
    thread->StartFind(op, direction, position, size, incremental, find, edit, fOptions, value, nullptr, 0, type,
                      edit->GetEndian(), edit->GetCharSetID(), rangeStart, rangeSize, counting);
    if (!incremental)
        R_ShowStatusMessage(QStringLiteral("Searching... (click Cancel to stop)"));
    thread->start();
    ScheduleLayout();
}

void TFormFindBar::PerformReplace(int all, int forward)
{
    TFormEdit* edit = gEdit;
    if (!edit)
        return;
    RFind* find = GetFindObject();
    RThreadFind* thread = DocumentThread(edit);
    if (!thread)
        return;
    QString value, replacement;
    int type = 0, replaceType = 0;
    if (isVisible()) {
        if (ValidateInput(0) < 0)
            return;
        value = EditFindValue->text();
        replacement = EditReplaceValue->text();
        type = fFindType[fFindGroup];
        replaceType = fReplaceType[fFindGroup];
    } else {
        value = find->GetLastFindText();
        replacement = find->GetLastReplaceText();
        type = find->GetLastFindType();
        replaceType = find->GetLastReplaceType();
    }
    const int finalType = GetFinalFindType();
    if (IsTemplateType(finalType)) {
        R_ShowError(QStringLiteral("Replace currently not supported with variable names or values."));
        return;
    }
    Rint64 position = edit->GetCursorPos(), size = 0;
    if (edit->GetSelSize() > 0) {
        position = edit->GetSelStart();
        size = edit->GetSelSize();
    }
    AddToHistoryList(0, value, type);
    AddToHistoryList(1, replacement, replaceType);
    SaveFocusWidget();
    if (finalType == RFind::kTypeHex)
        value = WithoutLineBreaks(value);
    Rint64 rangeStart = 0, rangeSize = 0;
    CalculateSearchRange(edit, &rangeStart, &rangeSize);
    thread->StartReplace(all ? RThreadFind::kReplaceAll : RThreadFind::kReplaceNext, forward, position, size, find,
                         edit, fOptions, value, nullptr, 0, type, replacement, nullptr, 0, replaceType,
                         edit->GetEndian(), edit->GetCharSetID(), rangeStart, rangeSize);
    R_ShowStatusMessage(QStringLiteral("Replacing... (click Cancel to stop)"));
    thread->start();
    ScheduleLayout();
}

void TFormFindBar::PerformFindInFiles(int replace, int counting)
{
    RFind* find = GetFindObject();
    RFindRanges* results = FormOutputFindInFiles ? FormOutputFindInFiles->GetFindInFilesRanges(counting) : nullptr;
    if (ValidateInput(0) < 0)
        return;
    QString value = EditFindValue->text();
    const QString replacement = EditReplaceValue->text();
    const QString place = EditFindIn->text();
    const QString masks = EditFileTypes->text();
    const int type = fFindType[fFindGroup];
    const int replaceType = fReplaceType[fFindGroup];
    const int byteOrder = GetByteOrderForSearch();
    const int charSet = GetCharsetForSearch();
    const int finalType = GetFinalFindType();
    if (IsTemplateType(finalType)) {
        R_ShowError(QStringLiteral("Finding in files currently not supported with variable names or values."));
        return;
    }
    AddToHistoryList(0, value, type);
    if (replace)
        AddToHistoryList(1, replacement, replaceType);
    if (gConfig) {
        gConfig->fFindInFilesDirHistory.Add(place);
        gConfig->fFindInFilesTypeHistory.Add(masks);
    }
    RFindBarHost* host = R_GetFindBarHost();
    if (replace && gConfig && gConfig->fAskReplaceInFiles && host) {
        int check = 0;
        const int role = host->AskWithCheck(
            QMessageBox::Question,
            QStringLiteral(
                "Undo is not supported on a replace in files operation.\nAre you sure you want to continue?"),
            QStringLiteral("Do not show this message again"), &check, QStringLiteral("C&ontinue"),
            QMessageBox::AcceptRole, QStringLiteral("&Cancel"), QMessageBox::RejectRole);
        if (role == QMessageBox::RejectRole)
            return;
        if (check)
            gConfig->fAskReplaceInFiles = 0;
    }
    if (!results)
        return;

    RThreadFind* thread = CreateThreadFindInFiles();
    SaveFocusWidget();
    if (finalType == RFind::kTypeHex)
        value = WithoutLineBreaks(value);
    if (host)
        host->ClearFindInFileRanges(counting);
    else {
        CancelFindInFiles();
        results->Clear();
    }
    FormOutputFindInFiles->Refresh();

    const int special = thread->FindSpecialFindPlace(place);
    fOptions.fAllOpenFiles = special == 0 ? 1 : 0;
    fOptions.fCurrentProject = special == 1 ? 1 : 0;
    if (replace)
        thread->StartReplace(RThreadFind::kReplaceInFiles, 0, 0, 0, find, nullptr, fOptions, value, nullptr, 0, type,
                             replacement, nullptr, 0, replaceType, byteOrder, charSet, 0, 0);
    else
        thread->StartFind(RThreadFind::kFindInFiles, 0, 0, 0, 0, find, nullptr, fOptions, value, nullptr, 0, type,
                          byteOrder, charSet, 0, 0, 0);
    fFilesRanges = results;
    thread->StartFindInFiles(results, place, masks);
    R_ShowStatusMessage(replace ? QStringLiteral("Replacing... scanning directories. (click Cancel to stop)")
                                : QStringLiteral("Searching... scanning directories. (click Cancel to stop)"));
    thread->start();
    ScheduleLayout();
}

void TFormFindBar::FindNext(int forward)
{
    if (isVisible() || GetFindExecuted() || QuickFindNextAvailable()) {
        PerformFind(0, forward, 0, 0);
        return;
    }
    if (RFindBarHost* host = R_GetFindBarHost())
        host->RunFindCommand();
}

void TFormFindBar::Count()
{
    DetermineFindGroup();
    if (isVisible()) {
        if (fMode == kFindInFiles || fMode == kReplaceInFiles)
            PerformFindInFiles(0, 1);
        else if (gEdit)
            PerformFind(1, fOptions.fDirection, 0, 1);
        return;
    }
    if (!gEdit)
        return;
    if (gEdit->GetSelSize() > 0)
        PerformFind(1, fOptions.fDirection, 0, 1);
    else
        R_ShowError(QStringLiteral("Please make a selection before counting occurrences."));
}

// ---- Triggers ----

void TFormFindBar::on_ButtonFindNext_clicked()
{
    PerformFind(0, 1, 0, 0);
}

void TFormFindBar::on_ButtonFindPrevious_clicked()
{
    PerformFind(0, 0, 0, 0);
}

void TFormFindBar::On_ButtonFindAll_clicked()
{
    if (fMode == kFindInFiles || fMode == kReplaceInFiles)
        PerformFindInFiles(0, 0);
    else
        PerformFind(1, fOptions.fDirection, 0, 0);
}

void TFormFindBar::on_ButtonReplaceNext_clicked()
{
    PerformReplace(0, 1);
}

void TFormFindBar::on_ButtonReplacePrevious_clicked()
{
    PerformReplace(0, 0);
}

void TFormFindBar::On_ButtonReplaceAll_clicked()
{
    if (fMode == kReplaceInFiles)
        PerformFindInFiles(1, 0);
    else
        PerformReplace(1, fOptions.fDirection);
}

void TFormFindBar::on_EditFindValue_returnPressed()
{
    switch (fMode) {
    case kFind:
        PerformFind(fOptions.fFindAllOccurrences, fOptions.fDirection, 0, 0);
        break;
    case kReplace:
        PerformFind(0, fOptions.fDirection, 0, 0);
        break;
    case kFindInFiles:
        PerformFindInFiles(0, 0);
        break;
    default:
        PerformFindInFiles(1, 0);
        break;
    }
}

void TFormFindBar::on_EditReplaceValue_returnPressed()
{
    if (fMode == kReplaceInFiles)
        PerformFindInFiles(1, 0);
    else
        PerformReplace(0, fOptions.fDirection);
}

void TFormFindBar::On_EditFiles_returnPressed()
{
    PerformFindInFiles(fMode == kReplaceInFiles ? 1 : 0, 0);
}

void TFormFindBar::on_EditFindValue_textEdited(const QString& text)
{
    RefreshFindHexBytes();
    SetFindError(0);
    if (!fOptions.fIncremental || (fMode != kFind && fMode != kReplace))
        return;
    if (!text.isEmpty()) {
        if (!IsFindRunning(0))
            PerformFind(0, fOptions.fDirection, 1, 0);
        return;
    }
    if (IsFindRunning(1) && IsIncremental())
        CancelFind(1);
    if (TFormEdit* edit = gEdit) {
        const Rint64 position = edit->GetIncrementalSearchPos();
        edit->SetSelection(position, 0, 0, -1, -1000000.0, -1000000.0);
        edit->SetCursor(position, 0, -1, 0, 1);
    }
}

void TFormFindBar::on_ButtonCancel_clicked()
{
    CancelFind(1);
}

void TFormFindBar::on_ButtonUnlockRange_clicked()
{
    if (gEdit)
        gEdit->SetLockedFindRange(0);
    Layout();
}

// ---- Running and cancelling ----

bool TFormFindBar::IsFindRunning(int includeIncremental) const
{
    if (fMode == kFind || fMode == kReplace) {
        auto* thread = gEdit ? dynamic_cast<RThreadFind*>(gEdit->GetThreadFind()) : nullptr;
        if (!thread || !thread->isRunning())
            return false;
        return includeIncremental || !thread->GetIncremental();
    }
    return fThreadFindInFiles && fThreadFindInFiles->isRunning();
}

bool TFormFindBar::IsIncremental() const
{
    if (fMode != kFind && fMode != kReplace)
        return false;
    auto* thread = gEdit ? dynamic_cast<RThreadFind*>(gEdit->GetThreadFind()) : nullptr;
    return thread && thread->GetIncremental();
}

void TFormFindBar::CancelFind(int wait)
{
    if (fMode == kFind || fMode == kReplace) {
        if (auto* thread = gEdit ? dynamic_cast<RThreadFind*>(gEdit->GetThreadFind()) : nullptr)
            thread->CancelFind(wait, 1, 1);
    } else if (fThreadFindInFiles) {
        fThreadFindInFiles->CancelFind(wait, 1, 1);
    }
}

void TFormFindBar::CancelFindInFiles()
{
    if (fThreadFindInFiles)
        fThreadFindInFiles->CancelFind(1, 0, 1);
}

void TFormFindBar::AboutToDelete(TFormEdit* edit)
{
    if (!fThreadFindInFiles)
        return;
    if (fThreadFindInFiles->AboutToDelete(edit) == -1 && edit)
        fThreadFindInFiles->CancelFind(1, 1, 1);
}
