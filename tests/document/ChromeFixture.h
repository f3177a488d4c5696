#pragma once

// Documents with the chrome around them (file bar, floating buttons, list pop-up, mini-map options, window list):
// a configuration of their own, profiles for hex, text, script and template documents, and doubles of the two
// links up to the main window that record what the chrome asks.

#include "DocumentFixture.h"
#include "QuietFrame.h"
#include "RConfig.h"
#include "RDocumentChromeLink.h"
#include "RFileFactory.h"
#include "RInterface.h"

#include <QAction>
#include <map>
#include <vector>

// The run and activation calls the chrome makes, in order, as text.
class RecordingFrame : public QuietFrame
{
public:
    void SelectFile(TFormEdit* document) override
    {
        selected = document;
        gEdit = document;
    }
    int RunTemplate(int fromSource, int) override
    {
        calls.push_back(QStringLiteral("RunTemplate %1").arg(fromSource));
        return -1;
    }
    int RunScript(int fromSource, int) override
    {
        calls.push_back(QStringLiteral("RunScript %1").arg(fromSource));
        return -1;
    }
    void ActivateTemplate(TFormEdit* target, TFormEdit*, const QString& fileName, int chosen) override
    {
        calls.push_back(QStringLiteral("ActivateTemplate %1 %2").arg(fileName).arg(chosen));
        if (target)
            target->SetActiveTemplate(fileName, chosen);
    }
    void ActivateScript(TFormEdit* target, TFormEdit*, const QString& fileName, int chosen) override
    {
        calls.push_back(QStringLiteral("ActivateScript %1 %2").arg(fileName).arg(chosen));
        if (target)
            target->SetActiveScript(fileName, chosen);
    }
    void On_EditorContextMenu(const QPoint&, int kind) override { menus.push_back(kind); }

    std::vector<QString> calls;
    std::vector<int> menus;
    TFormEdit* selected = nullptr;
};

class ChromeDouble : public RDocumentChromeLink
{
public:
    ChromeDouble()
    {
        for (const char* name :
             {"ActionTemplateRun", "ActionScriptRun", "ActionViewFileBarOld", "ActionDebugContinue", "ActionDebugPause",
              "ActionDebugStop", "ActionDebugStepOver", "ActionDebugStepInto", "ActionDebugStepOut"}) {
            auto* action = new QAction(QString::fromLatin1(name).mid(6), &fOwner);
            action->setObjectName(QString::fromLatin1(name));
            fActions[QString::fromLatin1(name)] = action;
        }
        fActions[QStringLiteral("ActionTemplateRun")]->setShortcut(QKeySequence(Qt::Key_F5));
        fActions[QStringLiteral("ActionScriptRun")]->setShortcut(QKeySequence(Qt::Key_F7));
        fActions[QStringLiteral("ActionTemplateRun")]->setToolTip(QStringLiteral("Run Template (F5)"));
        fActions[QStringLiteral("ActionScriptRun")]->setToolTip(QStringLiteral("Run Script (F7)"));
        fActions[QStringLiteral("ActionViewFileBarOld")]->setToolTip(QStringLiteral("Old File Bar (Ctrl+/)"));
    }
    void ApplyInterface(RInterface* profile) override
    {
        applied.push_back(profile);
        for (TFormEdit* document : gEditList)
            if (document->GetInterface() == profile)
                document->ApplyInterface(1);
    }
    void ResizeAllMiniMaps(RInterface* profile) override
    {
        resized.push_back(profile);
        for (TFormEdit* document : gEditList)
            if (document->GetInterface() == profile)
                document->ResizeMiniMaps();
    }
    void ActivateSyntax(TFormEdit*, const QString& name, int chosen) override
    {
        syntaxes.push_back(name + QStringLiteral(" %1").arg(chosen));
    }
    void RefreshSyntax(const QString& name) override { refreshed.push_back(name); }
    void UpdateAllFloatingFileBars() override
    {
        ++floatingUpdates;
        for (TFormEdit* document : gEditList)
            document->ApplyFloatingButtons();
    }
    void JumpToNavigationItem(const QString& value) override { jumps.push_back(value); }
    void EvaluateCalculator(TFormEdit*) override { ++evaluated; }
    void RunCalculator(TFormEdit* document, const QString& targetName, Rint64 firstLine) override
    {
        calculatorRuns.push_back({document, targetName, firstLine});
    }
    int GetRunState() override { return runState; }
    int IsDebugEnabled() const override { return debugEnabled; }
    int SaveDocument(TFormEdit* document) override
    {
        saved.push_back(document);
        return 0;
    }
    bool CloseDocument(TFormEdit* document) override
    {
        closed.push_back(document);
        gEditList.removeAll(document);
        return true;
    }
    QString GetSyntaxName(int id) const override { return id > 0 ? QStringLiteral("Syntax%1").arg(id) : QString(); }
    QAction* FindAction(const QString& objectName) override
    {
        auto it = fActions.find(objectName);
        return it == fActions.end() ? nullptr : it->second;
    }

    std::vector<RInterface*> applied;
    std::vector<RInterface*> resized;
    std::vector<QString> syntaxes;
    std::vector<QString> refreshed;
    std::vector<QString> jumps;
    std::vector<TFormEdit*> saved;
    std::vector<TFormEdit*> closed;
    struct CalculatorRun
    {
        TFormEdit* document;
        QString targetName;
        Rint64 firstLine;
    };
    std::vector<CalculatorRun> calculatorRuns;
    int floatingUpdates = 0;
    int evaluated = 0;
    int runState = 0;
    int debugEnabled = 1;

private:
    QObject fOwner;
    std::map<QString, QAction*> fActions;
};

class ChromeFixture : public DocumentFixture
{
protected:
    enum Kind
    {
        kHex,
        kText,
        kScript,
        kTemplate
    };

    void SetUp() override
    {
        DocumentFixture::SetUp();
        fSavedConfig = gConfig;
        gConfig = &fConfig;
        fSavedFrame = R_GetDocumentFrameLink();
        R_SetDocumentFrameLink(&fFrame);
        fSavedChrome = R_GetDocumentChromeLink();
        R_SetDocumentChromeLink(&fChrome);
        fSavedEdit = gEdit;
        fSavedList = gEditList;
        gEditList.clear();
        const struct
        {
            int id;
            int text;
            const char* name;
        } profiles[] = {{1, 0, "&Hex"},
                        {2, 1, "&Text"},
                        {TFormEdit::kScriptInterfaceID, 1, "&Script"},
                        {TFormEdit::kTemplateInterfaceID, 1, "T&emplate"}};
        for (const auto& p : profiles) {
            // The configuration owns its profiles.
            auto* profile = new RInterface;
            profile->fID = p.id;
            profile->fTextMode = p.text;
            profile->fName = QString::fromLatin1(p.name);
            profile->fUseDefaultFont = 0;
            profile->fFont = TestFont();
            profile->fCharSetID = 1;
            profile->SetupDefaultMiniMap(p.text);
            fConfig.fInterfaces.Add(profile);
            fProfiles.push_back(profile);
        }
    }

    void TearDown() override
    {
        gEditList.clear();
        for (auto& document : fDocuments)
            document->GetFile()->RemoveView(document.get());
        fDocuments.clear();
        gEditList = fSavedList;
        gEdit = fSavedEdit;
        R_SetDocumentChromeLink(fSavedChrome);
        R_SetDocumentFrameLink(fSavedFrame);
        gConfig = fSavedConfig;
        DocumentFixture::TearDown();
    }

    RInterface* Profile(Kind kind) { return fProfiles[size_t(kind)]; }

    // A document of a kind over a file of that name, listed as open.
    TFormEdit* Open(Kind kind, const QString& name, const QByteArray& bytes = QByteArray(16, 'x'))
    {
        const QString path = fDir.Write(name, bytes);
        fFiles.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        RFile* file = fFiles.back().get();
        EXPECT_EQ(0, file->Open(path, 0));
        TFormEdit* document = Attach(file, kind == kHex ? 0 : 1);
        document->SetInterface(Profile(kind), 1);
        document->ApplyInterface(0);
        gEditList.append(document);
        return document;
    }

    RConfig fConfig;
    RecordingFrame fFrame;
    ChromeDouble fChrome;
    std::vector<RInterface*> fProfiles;

private:
    RConfig* fSavedConfig = nullptr;
    RDocumentFrameLink* fSavedFrame = nullptr;
    RDocumentChromeLink* fSavedChrome = nullptr;
    TFormEdit* fSavedEdit = nullptr;
    QList<TFormEdit*> fSavedList;
};
