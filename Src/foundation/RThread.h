#pragma once

#include <QThread>
#include <atomic>
#include <memory>

class RProgress;

// Base of the background threads that report through a progress object of their own (found by
// RProgress::FindProgress while the thread runs). Adds no virtual operation; subclasses override run as usual.
class RThread : public QThread
{
    Q_OBJECT

public:
    // Made on the main thread: the progress object is connected to the main window here, when one is registered.
    explicit RThread(QObject* parent = nullptr);
    ~RThread() override;

    RProgress* GetProgress() const { return progress.get(); }

private:
    std::unique_ptr<RProgress> progress;
    std::atomic<int> fEnds{0}; // runs ended, counted on the worker
};
