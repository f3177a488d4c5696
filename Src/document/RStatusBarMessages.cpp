// The message field (holds, warnings, overrides) and the progress bar of long operations.

#include "FormEdit.h"
#include "RDocumentFindThread.h"
#include "RDocumentWorker.h"
#include "RProgress.h"
#include "RStatusBar.h"
#include "RStatusLabel.h"
#include "RUtilCore.h"

#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>
#include <atomic>
#include <shared_mutex>
#include <vector>

namespace {

constexpr int kHoldMs = 2000;
// A single running operation never shows a full bar: it is not done until it ends.
constexpr int kMaxPercent = 96;

std::atomic<RStatusBar::StatusClock> sStatusClock{&R_GetTime};

quint32 StatusNow()
{
    return quint32(sStatusClock.load(std::memory_order_relaxed)());
}

} // namespace

void RStatusBar::SetStatusClock(StatusClock clock)
{
    sStatusClock.store(clock ? clock : &R_GetTime, std::memory_order_relaxed);
}

namespace {

// The difference stays unsigned 32-bit, so a hold survives the clock wrapping.
bool IsHeld(quint32 start, int length)
{
    return length > 0 && quint32(StatusNow() - start) < quint32(length);
}

} // namespace

void RStatusBar::ShowStatusMessage(const QString& text, int hold)
{
    if (IsHeld(fStatusHoldStart, fStatusHoldLength))
        return;
    fStatusMessage = text;
    fStatusWarning = 0;
    SetHighlightStatusBar(0);
    SetStatusBarLabel(kStatusMessage, text, QString());
    if (hold) {
        fStatusHoldStart = StatusNow();
        fStatusHoldLength = kHoldMs;
    }
}

void RStatusBar::ShowStatusWarning(const QString& text, int holdMs, int respectHold)
{
    if (respectHold && IsHeld(fStatusHoldStart, fStatusHoldLength))
        return;
    fStatusMessage = text;
    fStatusWarning = 1;
    SetHighlightStatusBar(1);
    SetStatusBarLabel(kStatusMessage, text, QString());
    fStatusHoldStart = StatusNow();
    fStatusHoldLength = holdMs == -1 ? kHoldMs : holdMs;
}

void RStatusBar::ReplaceStatusMessage(const QString& text, int hold)
{
    fStatusMessage = text;
    SetStatusBarLabel(kStatusMessage, text, QString());
    if (hold) {
        fStatusHoldStart = StatusNow();
        fStatusHoldLength = kHoldMs;
    }
}

void RStatusBar::ReplaceWithPlainMessage(const QString& text)
{
    fStatusWarning = 0;
    SetHighlightStatusBar(0);
    ReplaceStatusMessage(text, 0);
}

void RStatusBar::ClearStatusMessage()
{
    if (IsHeld(fStatusHoldStart, fStatusHoldLength))
        return;
    fStatusMessage.clear();
    fStatusWarning = 0;
    SetHighlightStatusBar(0);
    SetStatusBarLabel(kStatusMessage, QString(), QString());
}

void RStatusBar::ShowStatusOverride(const QString& text)
{
    if (text == fStatusOverride)
        return;
    fStatusOverride = text;
    if (!text.isEmpty()) {
        SetHighlightStatusBar(0);
        SetStatusBarLabel(kStatusMessage, text, QString());
    } else {
        SetHighlightStatusBar(fStatusWarning);
        SetStatusBarLabel(kStatusMessage, fStatusMessage, QString());
    }
}

QString RStatusBar::GetStatusMessage() const
{
    return fStatusLabels[kStatusMessage] ? fStatusLabels[kStatusMessage]->text() : QString();
}

bool RStatusBar::GetHighlightStatusBar() const
{
    return fStatusLabels[kStatusMessage] && fStatusLabels[kStatusMessage]->fHighlight;
}

void RStatusBar::SetHighlightStatusBar(int highlight)
{
    if (fStatusLabels[kStatusMessage])
        fStatusLabels[kStatusMessage]->SetHighlight(highlight);
}

void RStatusBar::ProjectShowStatusMessage(int count, int folders, int removed)
{
    if (count < 1) {
        ShowStatusMessage(removed ? QStringLiteral("No files were deleted from the project.")
                                  : QStringLiteral("No new files were added to the project."),
                          0);
        return;
    }
    QString text;
    if (removed)
        text = folders ? QStringLiteral("Removed %1 folders from the project.")
                       : QStringLiteral("Removed %1 files from the project.");
    else
        text = folders ? QStringLiteral("Added %1 folders to the project.")
                       : QStringLiteral("Added %1 files to the project.");
    ShowStatusMessage(text.arg(count), 0);
    // The project tree refreshes here once the project panel exists.
}

void RStatusBar::On_UpdateProgressBar()
{
    std::vector<RProgress*> collected;
    auto collect = [&collected](RProgress* progress) {
        if (progress)
            collected.push_back(progress);
    };
    collect(gProgressMain);
    collect(gProgressCompile);
    // The document's workers are walked under its read lock, held until the bar is set.
    std::shared_lock<std::shared_mutex> workerLock;
    if (gEdit)
        workerLock = std::shared_lock<std::shared_mutex>(*gEdit->GetWorkerLock());
    if (gEdit) {
        if (RDocumentFindThread* find = gEdit->GetThreadFind()) {
            // A find started while typing keeps out of the status bar.
            RProgress* progress = find->GetProgress();
            if (progress && progress->statusBar.load())
                collect(progress);
        }
        if (const std::vector<RDocumentWorker*>* workers = gEdit->GetWorkers()) {
            for (RDocumentWorker* worker : *workers)
                collect(worker ? worker->GetProgress() : nullptr);
        }
    }

    int shown = 0;
    int cancel = 0;
    for (RProgress* progress : collected) {
        if (progress->visible.load(std::memory_order_relaxed))
            shown = 1;
        // A worker's operation that asked for it may be cancelled from the bar.
        if (progress->depth.load(std::memory_order_relaxed) > 0 && progress->fromWorker.load(std::memory_order_relaxed))
            cancel = 1;
    }
    if (fSaveCancel && gProgressMain && gProgressMain->depth.load(std::memory_order_relaxed) > 0)
        cancel = 1;
    if (shown != fProgressVisible)
        SetProgressVisible(shown, cancel);

    if (fProgressBar && fProgressBar->isVisibleTo(fBar)) {
        int sum = 0;
        int count = 0;
        for (RProgress* progress : collected) {
            const Rint64 total = progress->total.load(std::memory_order_relaxed);
            if (progress->depth.load(std::memory_order_relaxed) <= 0 || total <= 0)
                continue;
            const Rint64 done = progress->position.load(std::memory_order_relaxed);
            sum += int(std::min<Rint64>(done * 100 / total, kMaxPercent));
            ++count;
        }
        const int value = count > 0 ? sum / count : 0;
        if (fProgressBar->value() != value)
            fProgressBar->setValue(value);
    }
}

void RStatusBar::SetProgressVisible(int show, int cancel)
{
    show = show ? 1 : 0;
    cancel = cancel ? 1 : 0;
    if (show == fProgressVisible && cancel == fCancelVisible)
        return;
    QStatusBar* bar = fBar;
    const int height = std::max(bar->height() - 4, 0);
    if (!fProgressBar) {
        fProgressBar = new QProgressBar(bar);
        fProgressBar->setObjectName(QStringLiteral("StatusProgressBar"));
        // The percentage in words too: a bar alone is hard to read while it barely moves.
        fProgressBar->setTextVisible(true);
        fProgressBar->setFormat(QStringLiteral("%p%"));
        fProgressBar->setAlignment(Qt::AlignCenter);
        fProgressBar->setRange(0, 100);
        fProgressBar->setMaximumHeight(height);
        fProgressBar->hide();
    }
    if (!fProgressCancel) {
        fProgressCancel = new QToolButton(bar);
        fProgressCancel->setObjectName(QStringLiteral("StatusProgressCancel"));
        fProgressCancel->setText(QStringLiteral("Cancel"));
        fProgressCancel->setMaximumHeight(height);
        fProgressCancel->hide();
        connect(fProgressCancel, &QToolButton::clicked, this, &RStatusBar::On_ButtonProgressCancel_clicked);
    }

    if (show) {
        if (!fProgressBar->isVisibleTo(bar)) {
            bar->insertWidget(3, fProgressBar);
            int width = 0;
            for (int index : {kStatusSize, kStatusOffset, kStatusInterface}) {
                width += fStatusLabels[index]->width();
                fStatusLabels[index]->hide();
            }
            if (cancel && !fProgressCancel->isVisibleTo(bar)) {
                bar->insertWidget(4, fProgressCancel);
                const int buttonWidth = fProgressCancel->minimumSizeHint().width();
                fProgressCancel->setFixedWidth(buttonWidth);
                fProgressCancel->show();
                width -= buttonWidth;
            }
            width = std::max(width, 0);
            fProgressBar->setMinimumWidth(width);
            fProgressBar->setMaximumWidth(width);
            fProgressBar->show();
        }
    } else {
        bar->removeWidget(fProgressBar);
        fProgressBar->hide();
        if (fProgressCancel->isVisibleTo(bar)) {
            bar->removeWidget(fProgressCancel);
            fProgressCancel->hide();
            fCancelVisible = 0;
        }
        for (int index : {kStatusSize, kStatusOffset, kStatusInterface})
            fStatusLabels[index]->show();
    }
    fProgressVisible = show;
    fCancelVisible = show && cancel ? 1 : 0;
}

int RStatusBar::DoCancel()
{
    RProgress* progress = gProgressMain;
    if (!progress || progress->depth.load() <= 0 || !progress->cancelEnabled)
        return 0;
    progress->cancelState.store(1);
    return 1;
}

void RStatusBar::On_ButtonProgressCancel_clicked()
{
    // A save takes the cancel only while it can still leave the file as it was.
    if (fSaveCancel)
        DoCancel();
    if (gEdit) {
        std::shared_lock<std::shared_mutex> lock(*gEdit->GetWorkerLock());
        if (const std::vector<RDocumentWorker*>* workers = gEdit->GetWorkers()) {
            for (RDocumentWorker* worker : *workers) {
                if (RProgress* progress = worker ? worker->GetProgress() : nullptr)
                    progress->cancelState.store(1);
            }
        }
    }
    // The find bar's search is stopped here too once the find bar exists.
}
