#include "PaintProbe.h"
#include "RHighlight.h"
#include "RHighlightWorker.h"
#include "RList.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// A worker thread as the syntax layer runs it: a queue of editors, newest last, and for each the occurrences and
// expression matches of its published visible range. It reads no field of the editor.
class ThreadedWorker : public RHighlightWorker
{
public:
    ThreadedWorker() : fThread([this] { Run(); }) {}
    ~ThreadedWorker() override
    {
        {
            std::lock_guard lock(fMutex);
            fQuit = true;
        }
        fWake.notify_all();
        fThread.join();
    }

    void StartHighlighting(REditZyq* editor) override
    {
        {
            std::lock_guard lock(fMutex);
            fQueue.erase(std::remove(fQueue.begin(), fQueue.end(), editor), fQueue.end());
            fQueue.push_back(editor);
        }
        fWake.notify_all();
    }

    void StopHighlighting(REditZyq* editor) override
    {
        std::unique_lock lock(fMutex);
        fQueue.erase(std::remove(fQueue.begin(), fQueue.end(), editor), fQueue.end());
        fWake.wait(lock, [&] { return fCurrent != editor; });
    }

    std::atomic<int> fRuns{0};

private:
    void Run()
    {
        for (;;) {
            REditZyq* editor = nullptr;
            {
                std::unique_lock lock(fMutex);
                fWake.wait(lock, [&] { return fQuit || !fQueue.empty(); });
                if (fQuit)
                    return;
                editor = fQueue.back();
                fQueue.pop_back();
                fCurrent = editor;
            }
            Work(editor);
            ++fRuns;
            {
                std::lock_guard lock(fMutex);
                fCurrent = nullptr;
            }
            fWake.notify_all();
        }
    }

    static void Work(REditZyq* editor)
    {
        Rint64 start = 0, size = 0;
        editor->GetPublishedVisibleRange(start, size);
        {
            RRangeList& ranges = editor->GetAutoHighlightRanges();
            RRangeList::Locker lock(ranges);
            ranges.Clear();
            for (Rint64 p = start; p + 4 <= start + size; p += 64)
                ranges.AddRange(p, 4, RTextColor(-1, 0x00FF00));
        }
        {
            QMutexLocker lock(&editor->GetRegExLock());
            for (const auto& highlighter : editor->GetRegExHighlighters()) {
                RRangeList* matches = highlighter->CreateHighlightRanges();
                matches->Clear();
                for (Rint64 p = start + 8; p + 2 <= start + size; p += 64)
                    matches->AddRange(p, 2, RTextColor(gColorNone, gColorNone));
            }
        }
        emit editor->OnInvalidateRangeLocal(start, start + size);
    }

    std::mutex fMutex;
    std::condition_variable fWake;
    std::deque<REditZyq*> fQueue;
    REditZyq* fCurrent = nullptr;
    bool fQuit = false;
    std::thread fThread;
};

class OverlaysThreads : public PaintView
{
protected:
    void TearDown() override
    {
        PaintView::TearDown();
        R_SetHighlightWorker(nullptr);
    }
};

TEST_F(OverlaysThreads, WorkerFillsWhileTheWidgetPaintsEditsAndDies)
{
    ThreadedWorker worker;
    R_SetHighlightWorker(&worker);
    OpenHex(QByteArray(64 * 1024, 'a'));

    RList rules;
    auto* rule = new RHighlight;
    rule->SetMethod(RHighlight::kMethodExpression);
    rule->AddRecord(QStringLiteral("aa"), RTextColor(gColorNone, gColorNone));
    rules.Add(rule);

    int arrivals = 0;
    bool offThread = false;
    QObject::connect(fEditor.get(), &REditZyq::OnInvalidateRangeLocal, fEditor.get(), [&](qlonglong, qlonglong) {
        ++arrivals;
        offThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
    });

    for (int i = 0; i < 40; ++i) {
        fEditor->SetSelection(i * 16, 4, 0, -1);
        if (i % 5 == 0)
            fEditor->SetRegExHighlighters(&rules);
        if (i % 3 == 0)
            fEditor->SetScrollY(i * 4, 0, 1, 0, 1);
        Paint();
        fEditor->UpdateRanges(2, 0, 3);
        fEditor->UpdateRanges(1, 0, 3);
        QCoreApplication::processEvents();
    }
    // Wait for a repaint request to land, then tear the widget down while the worker may still be busy with it.
    for (int i = 0; i < 5000 && arrivals == 0; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    fEditor->SetSelection(0, 4, 0, -1);
    Paint();
    fAdapter.reset();
    fEditor.reset();
    QCoreApplication::processEvents();

    EXPECT_GT(arrivals, 0);
    EXPECT_GT(worker.fRuns.load(), 0);
    EXPECT_FALSE(offThread);
    delete rule;
}

} // namespace
