#pragma once

#include "RConfig.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RProgress.h"
#include "RSettings.h"
#include "RSyntaxCache.h"
#include "RSyntaxRange.h"
#include "RSyntaxTree.h"
#include "RThreadParse.h"
#include "SyntaxFixture.h"
#include "TestFiles.h"

#include <memory>
#include <shared_mutex>
#include <string>
#include <tree_sitter/api.h>
#include <vector>

// Whether the build watches every memory access between threads: the thread tests then run longer.
#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitized = true;
#else
constexpr bool kThreadSanitized = false;
#endif

// Syntax trees over files of the test's own, parsed by the real parse thread with the built grammars; no document.
class SyntaxTreeFixture : public SyntaxFixture
{
protected:
    void SetUp() override
    {
        SyntaxFixture::SetUp();
        fSavedSettings = *gSettings;
        R_InitDataEngine();
        gSettings->swapDir = fDir.Path(QStringLiteral("swap"));
        if (!gProgressMain) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
        fSavedCache = gSyntaxCache;
        gSyntaxCache = nullptr;
        // A piece's parse under a sanitizer on a busy machine can outlast the program's time-out, which only the
        // cases about it set.
        if (!gThreadParse)
            gThreadParse = new RThreadParse();
        gThreadParse->SetTimeout(0);
        fSavedConfig = gConfig;
        gConfig = fConfig.get();
    }

    void TearDown() override
    {
        fTrees.clear();
        gConfig = fSavedConfig;
        delete gSyntaxCache;
        gSyntaxCache = fSavedCache;
        if (gThreadParse) {
            gThreadParse->SetTimeout(RThreadParse::kDefaultTimeout);
            gThreadParse->SetSlice(RThreadParse::kSliceMicros);
        }
        fFiles.clear();
        if (fOwnProgress)
            RProgress::DestroyProgress();
        R_ShutdownDataEngine();
        *gSettings = fSavedSettings;
        SyntaxFixture::TearDown();
    }

    RFile* OpenBytes(const QByteArray& bytes)
    {
        const QString path = fDir.Write(QStringLiteral("f%1.txt").arg(fFiles.size()), bytes);
        fFiles.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        EXPECT_EQ(0, fFiles.back()->Open(path, 0));
        return fFiles.back().get();
    }

    // The shipped definition of the language.
    RSyntax* Shipped(const char* language)
    {
        QFile file(QString::fromUtf8(buildpaths::ResourceSyntaxDir()) + QStringLiteral("/%1.syntaxzyq").arg(language));
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        return WithDefinition(language, file.readAll());
    }

    RSyntaxTree* TreeOver(RFile* file, RSyntax* syntax)
    {
        fTrees.push_back(std::make_unique<RSyntaxTree>());
        RSyntaxTree* tree = fTrees.back().get();
        tree->SetSyntax(syntax);
        tree->SetFile(file);
        return tree;
    }

    static void Settle() { gThreadParse->WaitIdle(); }

    // The S-expression of the runtime's own parse of the text, for comparison with a piece's tree.
    static std::string ParseDirectly(RSyntax* syntax, const QByteArray& text)
    {
        TSParser* parser = ts_parser_new();
        ts_parser_set_language(parser, syntax->GetLanguage());
        TSTree* tree = ts_parser_parse_string(parser, nullptr, text.constData(), uint32_t(text.size()));
        char* s = ts_node_string(ts_tree_root_node(tree));
        std::string out(s);
        free(s);
        ts_tree_delete(tree);
        ts_parser_delete(parser);
        return out;
    }

    // Whether a piece waits for a parse, read as the parse thread writes it.
    static int NeedsParse(RSyntaxRange* range)
    {
        std::shared_lock lock(*range->fLock);
        return range->fNeedsParse;
    }

    // The S-expression of a piece's current tree.
    static std::string TreeText(RSyntaxRange* range)
    {
        std::shared_lock lock(*range->fLock);
        if (!range->fTree)
            return {};
        char* text = ts_node_string(ts_tree_root_node(range->fTree));
        std::string out(text);
        free(text);
        return out;
    }

    TestDir fDir;
    std::vector<std::unique_ptr<RFile>> fFiles;
    std::vector<std::unique_ptr<RSyntaxTree>> fTrees;

private:
    RSettings fSavedSettings;
    RSyntaxCache* fSavedCache = nullptr;
    RConfig* fSavedConfig = nullptr;
    bool fOwnProgress = false;
};
