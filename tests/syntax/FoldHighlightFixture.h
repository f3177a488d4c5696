#pragma once

// Documents in text or hex profiles over files of the test's own, with the real syntax list and grammars, the fold
// and symbol tables, their scanners and the highlight thread installed as the program installs them.

#include "EditorFixture.h"
#include "EventWait.h"
#include "FormEdit.h"
#include "QuietFrame.h"
#include "RDocumentFrameLink.h"
#include "REditZyq.h"
#include "RFoldGuideProvider.h"
#include "RHighlightWorker.h"
#include "RInterface.h"
#include "RScrollAreaZyq.h"
#include "RSymbolTable.h"
#include "RThreadHighlight.h"
#include "RThreadSymbols.h"
#include "SyntaxTreeFixture.h"

#include <memory>
#include <vector>

class FoldHighlightFixture : public SyntaxTreeFixture
{
protected:
    void SetUp() override
    {
        SyntaxTreeFixture::SetUp();
        R_SetDocumentFrameLink(&fFrame);
        R_InstallSyntaxTrees();
        R_InstallSymbolTables();
        R_InstallHighlightThread();
    }

    void TearDown() override
    {
        // The threads read their hooks: they are done first.
        Idle();
        for (int mode : {0, 1})
            if (RThreadSymbols* thread = R_ThreadSymbols(mode, false))
                thread->SetBeforeScanHook(nullptr);
        R_ThreadHighlight()->SetAfterSearchHook(nullptr);
        if (gThreadParse)
            Settle();
        for (auto& document : fDocuments)
            document->GetFile()->RemoveView(document.get());
        fDocuments.clear();
        Idle();
        R_SetHighlightWorker(nullptr);
        R_SetFoldGuideProvider(nullptr);
        R_SetDocumentSymbolsEngine(nullptr);
        R_InstallDocumentSyntaxFactory(nullptr);
        R_SetDocumentFrameLink(nullptr);
        QCoreApplication::sendPostedEvents();
        SyntaxTreeFixture::TearDown();
    }

    // Every scanner and the highlight thread done.
    static void Idle()
    {
        for (int mode : {0, 1})
            if (RThreadSymbols* thread = R_ThreadSymbols(mode, false))
                thread->WaitIdle();
        R_ThreadHighlight()->WaitIdle();
    }

    TFormEdit* OpenDocument(const QByteArray& bytes, bool text = true)
    {
        RFile* file = OpenBytes(bytes);
        fProfiles.push_back(std::make_unique<RInterface>());
        RInterface* profile = fProfiles.back().get();
        profile->fID = text ? 6 : 1;
        profile->fTextMode = text ? 1 : 0;
        profile->fBytesPerLine = 16;
        profile->fCharSetID = 1;
        profile->fWordWrap = 0;
        profile->fUseDefaultFont = 0;
        profile->fFont = TestFont();
        profile->fTabSize = 4;
        profile->fSyntaxLines = 1;
        fDocuments.push_back(std::make_unique<TFormEdit>());
        TFormEdit* document = fDocuments.back().get();
        document->resize(800, 500);
        document->SetFile(file);
        file->AddView(document);
        document->SetInterface(profile, 1);
        document->ApplyInterface(0);
        document->Initialize();
        document->SetActive(1);
        return document;
    }

    // A document of the shipped definition of language, parsed and folded.
    TFormEdit* OpenWithSyntax(const char* language, const QByteArray& bytes)
    {
        RSyntax* syntax = Shipped(language);
        EXPECT_NE(syntax, nullptr);
        if (!syntax)
            return nullptr;
        EXPECT_EQ(syntax->CreateMaps(), 0);
        TFormEdit* document = OpenDocument(bytes);
        document->SetSyntaxID(syntax->fID, 0);
        Parse(document);
        return document;
    }

    // Parses the whole file and lets the fold scan that follows end.
    void Parse(TFormEdit* document)
    {
        auto* tree = dynamic_cast<RSyntaxTree*>(document->GetSyntaxTree());
        ASSERT_NE(tree, nullptr);
        tree->ParseBytes(0, document->GetFile()->GetSize());
        Settle();
        QCoreApplication::sendPostedEvents();
        Idle();
        QCoreApplication::sendPostedEvents();
    }

    static RSymbolTable* Folds(TFormEdit* document) { return dynamic_cast<RSymbolTable*>(document->GetSymbolTable(1)); }

    QuietFrame fFrame;
    std::vector<std::unique_ptr<RInterface>> fProfiles;
    std::vector<std::unique_ptr<TFormEdit>> fDocuments;
};
