#pragma once

// The main window over a project in the test folder: two files, one of them in a folder of the project, and a live
// folder of three more (and one its mask leaves out), with "Needle" on lines of four of them; the Find in Files
// panel's records read back as hit counts per file.

#include "FindPanelsFixture.h"
#include "FormFindBar.h"
#include "RConfig.h"
#include "RFindProjectProvider.h"
#include "RFindRecord.h"
#include "RMainGlobals.h"
#include "RProject.h"
#include "RThreadFind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <map>
#include <string>

// File name (relative to the folder) to the number of hits a record lists for it (or its reason, for a file that
// could not be searched).
using FileHits = std::map<std::string, int>;

class FindProjectFixture : public FindPanelsFixture
{
protected:
    static constexpr const char* kProject =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<_zyqeditor_project version=\"1.0\">\n"
        " <include_workspace>false</include_workspace>\n"
        " <relative_paths>true</relative_paths>\n"
        " <auto_save>false</auto_save>\n"
        " <file>one.txt</file>\n"
        " <folder name=\"group\" open=\"true\">\n"
        "  <file>two.txt</file>\n"
        " </folder>\n"
        " <folder name=\"live\" dir=\"live\" filter=\"*.txt\" subdirs=\"true\" open=\"false\">\n"
        " </folder>\n"
        "</_zyqeditor_project>\n";

    void SetUp() override
    {
        FindPanelsFixture::SetUp();
        gConfig->fAskReplaceInFiles = 0;
        const struct
        {
            const char* name;
            const char* text;
        } files[] = {
            {"one.txt", "Needle\nhay\nNeedle\n"},
            {"two.txt", "Needle\n"},
            {"live/a.txt", "hay\nNeedle\n"},
            {"live/b.txt", "only hay\n"},
            {"live/sub/c.txt", "Needle\nNeedle\nNeedle\n"},
            // Left out by the live folder's mask.
            {"live/d.bin", "Needle\n"},
        };
        ASSERT_TRUE(QDir().mkpath(fDir.Path(QStringLiteral("live/sub"))));
        for (const auto& f : files)
            fDir.Write(QString::fromLatin1(f.name), QByteArray(f.text));
        fProjectFile = fDir.Write(QStringLiteral("p.zpj"), QByteArray(kProject));
    }

    void TearDown() override
    {
        // A suite that skips before this fixture's SetUp (no X server) still comes here, without a window.
        if (fWindow)
            fWindow->ProjectCommands()->SetProject(nullptr);
        FindPanelsFixture::TearDown();
    }

    void OpenProjectByMenu()
    {
        fChosen = {fProjectFile};
        fWindow->ActionProjectOpen->trigger();
        ASSERT_TRUE(gProject);
        ASSERT_EQ(gProject->fFilename, fProjectFile);
    }

    // The find bar's Find in Files (or Replace in Files) over the current project, run to its end.
    void Run(bool replace)
    {
        (replace ? fWindow->ActionSearchReplaceInFiles : fWindow->ActionSearchFindInFiles)->trigger();
        ASSERT_TRUE(FormFindBar);
        FormFindBar->EditFindValue->setText(QStringLiteral("Needle"));
        if (replace)
            FormFindBar->EditReplaceValue->setText(QStringLiteral("Thread"));
        FormFindBar->EditFindIn->setText(QStringLiteral("Current Project"));
        FormFindBar->EditFileTypes->setText(QStringLiteral("*"));
        if (replace)
            FormFindBar->On_ButtonReplaceAll_clicked();
        else
            FormFindBar->On_ButtonFindAll_clicked();
        WaitForRun();
    }

    void WaitForRun()
    {
        ASSERT_TRUE(FormFindBar);
        RThreadFind* thread = FormFindBar->GetThreadFindInFiles();
        ASSERT_TRUE(thread);
        // The thread reads the project on this thread, which the wait keeps serving.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !thread->isRunning(); }, 30000));
        // Then its report, which comes queued after the progress reports of the run.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QString status = Status();
                return !status.startsWith(QLatin1String("Searching")) &&
                       !status.startsWith(QLatin1String("Replacing")) && !status.startsWith(QLatin1String("Saving"));
            },
            30000))
            << Status().toStdString();
    }

    // The searched files with their hit counts, relative to the folder; the unsearched ones apart.
    FileHits Listed(FileHits* unsearched = nullptr) const
    {
        FileHits hits;
        const QString root = QFileInfo(fDir.Path(QString())).canonicalFilePath() + QLatin1Char('/');
        RFindRanges* list = FilesList();
        for (int i = 0; list && i < list->GetNumRecords(); ++i) {
            const RFindRecord* record = list->GetRecord(i);
            QString name = QFileInfo(record->fFileName).canonicalFilePath();
            if (name.isEmpty())
                name = QDir::cleanPath(record->fFileName);
            name.remove(root);
            name.remove(QDir::cleanPath(fDir.Path(QString())) + QLatin1Char('/'));
            if (record->fNotSearched != RFindRecord::kSearched) {
                if (unsearched)
                    (*unsearched)[name.toStdString()] += record->fNotSearched;
                continue;
            }
            hits[name.toStdString()] += record->fHits.GetCount();
        }
        return hits;
    }

    QByteArray Bytes(const char* name) const
    {
        QFile file(fDir.Path(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QString fProjectFile;
};
