#pragma once

#include "FormEdit.h"
#include "FormRepositorySubmit.h"
#include "RDocumentChromeLink.h"
#include "RFileFactory.h"
#include "RInterface.h"
#include "RTheme.h"
#include "RepoDialogFixture.h"

#include <memory>
#include <vector>

// The main window's side a submit needs: saving a document (recorded; the save writes the file so that a later
// reading of the disk sees it). The other calls are not made by the submit dialog.
class SubmitChrome : public RDocumentChromeLink
{
public:
    void ApplyInterface(RInterface*) override {}
    void ResizeAllMiniMaps(RInterface*) override {}
    void ActivateSyntax(TFormEdit*, const QString&, int) override {}
    void RefreshSyntax(const QString&) override {}
    void UpdateAllFloatingFileBars() override {}
    void JumpToNavigationItem(const QString&) override {}
    void EvaluateCalculator(TFormEdit*) override {}
    void RunCalculator(TFormEdit*, const QString&, Rint64) override {}
    int GetRunState() override { return 0; }
    int IsDebugEnabled() const override { return 0; }
    int SaveDocument(TFormEdit* document) override
    {
        saved.push_back(document);
        return saveResult;
    }
    bool CloseDocument(TFormEdit*) override { return false; }
    QString GetSyntaxName(int) const override { return QString(); }
    QAction* FindAction(const QString&) override { return nullptr; }

    std::vector<TFormEdit*> saved;
    int saveResult = 0;
};

// Documents of templates and scripts in the work folder over the repository fixture, the submit dialog created
// fresh for each test.
class RepoSubmitFixture : public RepoDialogFixture
{
protected:
    void SetUp() override
    {
        RepoDialogFixture::SetUp();
        fSavedTheme = gTheme;
        fTheme = std::make_unique<RTheme>();
        gTheme = fTheme.get();
        fSavedChrome = R_GetDocumentChromeLink();
        R_SetDocumentChromeLink(&fChrome);
        const struct
        {
            int id;
            int text;
            const char* name;
        } profiles[] = {{1, 0, "&Hex"},
                        {TFormEdit::kTemplateInterfaceID, 1, "T&emplate"},
                        {TFormEdit::kScriptInterfaceID, 1, "&Script"}};
        for (int i = 0; i < 3; ++i) {
            auto* profile = new RInterface; // the configuration owns it
            profile->fID = profiles[i].id;
            profile->fTextMode = profiles[i].text;
            profile->fName = QString::fromLatin1(profiles[i].name);
            profile->fCharSetID = 1;
            profile->SetupDefaultMiniMap(profiles[i].text);
            fConfig->fInterfaces.Add(profile);
            fProfiles[i] = profile;
        }
        fConfig->fSubmitAuthor = QString();
        fConfig->fSubmitEmail = QString();
    }
    void TearDown() override
    {
        delete FormRepositorySubmit;
        FormRepositorySubmit = nullptr;
        for (auto& document : fDocuments)
            document->GetFile()->RemoveView(document.get());
        fDocuments.clear();
        fFiles.clear();
        R_SetDocumentChromeLink(fSavedChrome);
        gTheme = fSavedTheme;
        fTheme.reset();
        RepoDialogFixture::TearDown();
    }

    // A document over work/<name> holding the bytes, in text layout unless hex is asked for; a script when the
    // name ends in ".zsc".
    TFormEdit* OpenDocument(const QString& name, const QByteArray& bytes, bool hex = false, bool readOnly = false)
    {
        const QString path = Path(QStringLiteral("work/") + name);
        WriteAll(path, bytes);
        return OpenPath(path, hex ? 0 : (name.endsWith(QLatin1String(".zsc")) ? 2 : 1), readOnly);
    }
    // A document over a file on disk with one of the profiles (0 hex, 1 template, 2 script).
    TFormEdit* OpenPath(const QString& path, int profile = 1, bool readOnly = false)
    {
        return OpenPath(path, fProfiles[profile], readOnly);
    }
    TFormEdit* OpenPath(const QString& path, RInterface* profile, bool readOnly)
    {
        fFiles.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        RFile* file = fFiles.back().get();
        EXPECT_EQ(0, file->Open(path, readOnly ? 1 : 0));
        fDocuments.push_back(std::make_unique<TFormEdit>());
        TFormEdit* document = fDocuments.back().get();
        document->resize(800, 500);
        document->SetFile(file);
        file->AddView(document);
        document->Initialize();
        document->SetInterface(profile, 1);
        document->ApplyInterface(0);
        return document;
    }
    TFormRepositorySubmit* Dialog() { return TFormRepositorySubmit::Instance(); }
    // The document's text as lines, its line breaks dropped.
    static QStringList Lines(TFormEdit* document)
    {
        QStringList lines;
        QString line;
        for (Rint64 n = 0; document->ReadLine(n, &line, Rint64(1) << 30) == 0; ++n)
            lines << line;
        return lines;
    }

    SubmitChrome fChrome;
    RInterface* fProfiles[3] = {nullptr, nullptr, nullptr};

private:
    std::vector<std::unique_ptr<RFile>> fFiles;
    std::vector<std::unique_ptr<TFormEdit>> fDocuments;
    std::unique_ptr<RTheme> fTheme;
    RTheme* fSavedTheme = nullptr;
    RDocumentChromeLink* fSavedChrome = nullptr;
};
