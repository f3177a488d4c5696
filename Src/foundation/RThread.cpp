#include "RThread.h"

#include "RProgress.h"

RThread::RThread(QObject* parent) : QThread(parent), progress(std::make_unique<RProgress>(0))
{
    progress->ConnectToMainWindow();
}

RThread::~RThread() = default;
