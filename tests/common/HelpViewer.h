#pragma once

// A help viewer that notes each command it reads, installed for one test.

#include "RHelp.h"
#include "TestFiles.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStringList>
#include <QThread>

class HelpViewer
{
public:
    HelpViewer()
    {
        RHelp::Deinitialize();
        const QString viewer = fDir.Write(QStringLiteral("assistant"), R"(#!/bin/sh
dir=$(dirname "$0")
while IFS= read -r line; do printf '%s\n' "$line" >> "$dir/stdin"; done
)");
        QFile::setPermissions(viewer, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        RHelp::Initialize(fDir.Write(QStringLiteral("ZyqEditor.qhc"), "collection"), viewer);
    }
    ~HelpViewer() { RHelp::Deinitialize(); }
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    // The commands the viewer read, once count of them arrived.
    QStringList Commands(int count) const
    {
        QDeadlineTimer deadline(10000);
        QStringList lines;
        while (!deadline.hasExpired()) {
            lines = QString::fromUtf8(ReadAll(fDir.Path(QStringLiteral("stdin")))).split('\n', Qt::SkipEmptyParts);
            if (lines.size() >= count)
                break;
            QThread::msleep(5);
        }
        return lines;
    }

    static QString Topic(const char* page)
    {
        return QStringLiteral("SetSource qthelp://") + QLatin1String(kHelpNamespace) + QStringLiteral("/doc/html/") +
               QLatin1String(page) + QStringLiteral(".htm");
    }

private:
    TestDir fDir;
};
