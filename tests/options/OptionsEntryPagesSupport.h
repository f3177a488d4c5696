#pragma once

// The Templates and Scripts pages over files in a scratch folder, the file choosers answered by the test, the data
// engine up (the header reader opens files through it) and a repository that knows one template and one script.

#include "RDataEngine.h"
#include "RFile.h"
#include "RFileDialog.h"
#include "RRepository.h"
#include "RScript.h"
#include "RTemplate.h"
#include "RUtilPath.h"
#include "ShortcutsSupport.h"

#include <QComboBox>
#include <QDir>
#include <QToolButton>

class EntryPagesFixture : public ShortcutsFixture
{
protected:
    void SetUp() override
    {
        ShortcutsFixture::SetUp();
        fOwnEngine = gFileList == nullptr;
        if (fOwnEngine)
            R_InitDataEngine();
        RConfig::ClearTemplates(fConfig->fTemplates);
        RConfig::ClearScripts(fConfig->fScripts);
        fRepository = std::make_unique<RRepository>();
        fRepository->SetFoldersForTest(fFiles.Path(QStringLiteral("repo")), fFiles.Path(QStringLiteral("data")));
        const QString database = fRepository->GetRepositoryChangeFile(1);
        QDir().mkpath(QFileInfo(database).absolutePath());
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<template><id>7</id><filename>ZIP.bt</filename><version>2.1</version><category>Archive"
                   "</category><date>2026-01-01</date><hash>0123456789012345678901234567890123456789</hash>"
                   "</template>\n"
                   "<script><id>9</id><filename>Join.zsc</filename><version>1.5</version><category>File"
                   "</category><date>2026-01-02</date><hash>0123456789012345678901234567890123456789</hash>"
                   "</script>\n");
        file.close();
        fRepository->Read();
        fSavedRepository = gRepository;
        gRepository = fRepository.get();
    }
    void TearDown() override
    {
        RFileDialog::SetAnswer({});
        fDialog.reset();
        gRepository = fSavedRepository;
        fRepository.reset();
        ShortcutsFixture::TearDown();
        if (fOwnEngine)
            R_ShutdownDataEngine();
    }

    void AddTemplate(const char* name, const char* category = "", int repositoryId = 0, const QString& file = {})
    {
        auto* record = new RTemplate;
        record->fName = QLatin1String(name);
        record->fCategory = QLatin1String(category);
        record->fRepositoryID = repositoryId;
        record->fFilename = file;
        fConfig->fTemplates.Add(record);
    }
    void AddScript(const char* name, int repositoryId = 0, const QString& file = {})
    {
        auto* script = new RScript;
        script->name = QLatin1String(name);
        script->repositoryId = repositoryId;
        script->fileName = file;
        fConfig->fScripts.Add(script);
    }
    void Open(int page)
    {
        fDialog->Setup();
        fDialog->ShowGroup(page);
    }
    // The next choosers answer with these paths (none: cancelled) and record what they were asked.
    void Answer(const QStringList& paths)
    {
        RFileDialog::SetAnswer([this, paths](const RFileDialog::Request& request) {
            fRequests.push_back(request);
            return paths;
        });
    }
    QStringList Rows(QListWidget* list) const
    {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        return rows;
    }
    QString Write(const QString& name, const QByteArray& bytes = {}) { return fFiles.Write(name, bytes); }

    TestDir fFiles;
    std::unique_ptr<RRepository> fRepository;
    RRepository* fSavedRepository = nullptr;
    std::vector<RFileDialog::Request> fRequests;
    bool fOwnEngine = false;
};
