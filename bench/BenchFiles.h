#pragma once

// Files for the editor benches: the data engine and character sets set up once, the files in a private folder,
// opened as documents and kept for the program's life.

#include "RCharSetList.h"
#include "RCodecs.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RProgress.h"
#include "RSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class BenchFiles
{
public:
    BenchFiles()
    {
        R_InitDataEngine();
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
        if (!gProgressMain)
            RProgress::CreateProgress();
        gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
        RemoveAtExit(dir.path());
    }

    RFile* Open(const QString& path)
    {
        files.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        if (files.back()->Open(path, 0) != 0)
            return nullptr;
        return files.back().get();
    }

    // A sparse file of size bytes, made once per size and tail; its last `tail` bytes hold a pattern, so that the
    // end is not all zeros.
    RFile* Sparse(Rint64 size, Rint64 tail = 0)
    {
        RFile*& cached = sparse[{size, tail}];
        if (cached)
            return cached;
        const QString path = dir.filePath(QStringLiteral("sparse%1-%2.bin").arg(size).arg(tail));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || !out.resize(size))
            return nullptr;
        if (tail > 0) {
            QByteArray pattern(int(std::min(size, tail)), '\0');
            for (int i = 0; i < pattern.size(); ++i)
                pattern[i] = char(i * 7 + (i >> 9));
            if (!out.seek(size - pattern.size()) || out.write(pattern) != pattern.size())
                return nullptr;
        }
        out.close();
        cached = Open(path);
        return cached;
    }

    QTemporaryDir dir;

private:
    // Benches keep their files in a context that lives until the process ends and is never destroyed, so the
    // temporary folder (a gigabyte for some) would outlive every run.
    static std::vector<QString>& Leftovers()
    {
        static std::vector<QString> paths;
        return paths;
    }
    static void RemoveLeftovers()
    {
        for (const QString& path : Leftovers())
            QDir(path).removeRecursively();
    }
    static void RemoveAtExit(const QString& path)
    {
        Leftovers().push_back(path); // before the handler, so the list outlives it
        static const bool registered = std::atexit(RemoveLeftovers) == 0;
        (void)registered;
    }

    std::vector<std::unique_ptr<RFile>> files;
    std::map<std::pair<Rint64, Rint64>, RFile*> sparse;
};
