#include "FoldHighlightFixture.h"

#include <QSemaphore>
#include <QWriteLocker>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace {

const QByteArray kNested = "int f(int a) {\n  if (a) {\n    a++;\n  }\n}\n";

// The file spans of a table's folds in preorder.
std::string FoldShape(RSymbolTable* table)
{
    std::shared_lock lock(table->GetLock());
    std::string out;
    std::function<void(const RSymbolNodeList*, Rint64)> walk = [&](const RSymbolNodeList* list, Rint64 base) {
        if (!list)
            return;
        for (const RSymbolNode* node : *list) {
            out += (out.empty() ? "" : " ") + std::to_string(base + node->fOffset) + "-" +
                   std::to_string(base + node->End());
            walk(node->fChildren, base + node->fOffset);
        }
    };
    walk(&table->GetChildren(), 0);
    return out;
}

} // namespace

class FoldThread : public FoldHighlightFixture
{
protected:
    // Scans of the fold thread recorded and, for the first one while fHoldFirst, held until released.
    void Hold()
    {
        R_ThreadSymbols(1, true)->SetBeforeScanHook([this](TFormEdit* document) {
            {
                std::lock_guard lock(fMutex);
                fOrder.push_back(document);
            }
            if (fHoldFirst.exchange(false)) {
                fEntered.release();
                fRelease.acquire();
                fLeft = true;
            }
        });
    }
    std::vector<TFormEdit*> Order()
    {
        std::lock_guard lock(fMutex);
        return fOrder;
    }

    std::mutex fMutex;
    std::vector<TFormEdit*> fOrder;
    std::atomic<bool> fHoldFirst{true};
    std::atomic<bool> fLeft{false};
    QSemaphore fEntered;
    QSemaphore fRelease;
};

TEST_F(FoldThread, TheNewestDocumentIsScannedFirstAndRequestsCollapse)
{
    TFormEdit* x = OpenDocument("x");
    TFormEdit* a = OpenDocument("a");
    TFormEdit* b = OpenDocument("b");
    Hold();
    R_ThreadSymbols(1, true)->StartFindSymbols(x);
    fEntered.acquire();
    R_ThreadSymbols(1, true)->StartFindSymbols(a);
    R_ThreadSymbols(1, true)->StartFindSymbols(b);
    R_ThreadSymbols(1, true)->StartFindSymbols(a);
    fRelease.release();
    R_ThreadSymbols(1, true)->WaitIdle();
    EXPECT_EQ(Order(), (std::vector<TFormEdit*>{x, a, b}));
}

TEST_F(FoldThread, ClosingADocumentWaitsForItsRunningScan)
{
    TFormEdit* document = OpenWithSyntax("cpp", kNested);
    ASSERT_NE(Folds(document), nullptr);
    Hold();
    Folds(document)->InvalidateRange(0, 10);
    R_ThreadSymbols(1, true)->StartFindSymbols(document);
    fEntered.acquire();
    // Released from elsewhere while the close below waits; whenever that comes, the close returns only after it.
    std::thread releaser([this] {
        QThread::msleep(50);
        fRelease.release();
    });
    document->DeleteFolds();
    EXPECT_TRUE(fLeft.load()) << "the close returned while the scan still ran";
    EXPECT_EQ(Folds(document), nullptr);
    releaser.join();
}

TEST_F(FoldThread, AParseOfNothingQueuesNoScanAndEveryRequestIsServed)
{
    TFormEdit* document = OpenWithSyntax("cpp", kNested);
    ASSERT_NE(Folds(document), nullptr);
    fHoldFirst = false;
    Hold();
    emit document->onParseFinished(7, 7);
    QCoreApplication::sendPostedEvents();
    R_ThreadSymbols(1, true)->WaitIdle();
    EXPECT_TRUE(Order().empty()) << "an empty changed span";
    // Requests right after the thread found its queue empty still start it.
    for (size_t i = 1; i <= 200; ++i) {
        R_ThreadSymbols(1, true)->StartFindSymbols(document);
        ASSERT_TRUE(WaitFor([&] { return Order().size() == i; }, 20000)) << "request " << i << " was lost";
    }
}

TEST_F(FoldThread, TypingABlockAddsItsFoldOnlyTheChangedSpanIsScanned)
{
    TFormEdit* document = OpenWithSyntax("cpp", kNested);
    RSymbolTable* folds = Folds(document);
    ASSERT_NE(folds, nullptr);
    EXPECT_EQ(FoldShape(folds), "13-40 24-38");
    RSymbolNode* outer = folds->GetChildren()[0];
    // A new block inside the if's: typed at the start of the line "    a++;".
    const QByteArray typed = "    if (x) {}\n";
    ASSERT_EQ(document->GetFile()->InsertBytes(26, typed.size(),
                                               reinterpret_cast<const unsigned char*>(typed.constData()), 0, -1),
              typed.size());
    QCoreApplication::sendPostedEvents();
    Parse(document);
    EXPECT_EQ(FoldShape(folds), "13-54 24-52 37-39");
    EXPECT_EQ(folds->GetChildren()[0], outer) << "the unchanged outer fold stays";
}

TEST_F(FoldThread, NoShippedSyntaxMakesASymbolTable)
{
    TFormEdit* document = OpenWithSyntax("cpp", kNested);
    EXPECT_EQ(document->GetSymbolTable(0), nullptr);
    EXPECT_EQ(document->IsCreatingSymbols(), 0);
    RThreadSymbols symbols(0);
    EXPECT_EQ(symbols.ScanForSymbols(document), 0);
    int definition = -1, declaration = -1;
    document->CheckCanGotoDefinition(definition, declaration);
    EXPECT_EQ(definition, 0);
    EXPECT_EQ(document->GotoDefinition(1), 0);
}

// A definition of C whose symbol map captures calls and function definitions by name.
TEST_F(FoldThread, GotoDefinitionWithASymbolMapSelectsTheDefinitionsName)
{
    const QByteArray source = "int twice(int a) { return a * 2; }\nint main() { return twice(4); }\n";
    RSyntax* syntax = Shipped("cpp");
    ASSERT_NE(syntax, nullptr);
    ASSERT_EQ(syntax->CreateMaps(), 0);
    {
        std::unique_lock lock(*syntax->fLock);
        auto map = std::make_unique<RSyntaxMap>(RSyntaxMap::kSymbol, syntax);
        const QByteArray query = "(function_definition declarator: (function_declarator declarator: (identifier) "
                                 "@name)) @definition.function\n"
                                 "(call_expression function: (identifier) @name) @reference.call\n";
        int offset = 0, type = 0;
        ASSERT_EQ(map->CreateMap(query.constData(), query.size(), &offset, &type), 0) << offset;
        map->BuildStyleMap();
        syntax->fSymbolMap = std::move(map);
    }
    TFormEdit* document = OpenDocument(source);
    document->SetSyntaxID(syntax->fID, 0);
    Parse(document);
    ASSERT_NE(document->GetSymbolTable(0), nullptr);
    const Rint64 call = source.indexOf("twice(4)") + 2;
    document->SetCursor(call, 0, -1, 0, -1);
    int definition = 0, declaration = 1;
    document->CheckCanGotoDefinition(definition, declaration);
    EXPECT_EQ(definition, 1);
    EXPECT_EQ(declaration, 0) << "no declarations are linked";
    EXPECT_EQ(document->GotoDefinition(0), 0);
    ASSERT_EQ(document->GotoDefinition(1), 1);
    REditZyq* editor = document->GetCurrentEditor();
    EXPECT_EQ(editor->GetSelStart(), 4);
    EXPECT_EQ(editor->GetSelSize(), 5);
    EXPECT_EQ(editor->GetCursorPos(), 9);
    std::unique_lock lock(*syntax->fLock);
    syntax->fSymbolMap.reset();
}

TEST_F(FoldThread, TheEditorsGuidesComeFromTheDocumentsFoldTable)
{
    TFormEdit* document = OpenWithSyntax("cpp", kNested);
    RFoldGuideProvider* guides = R_GetFoldGuideProvider();
    ASSERT_NE(guides, nullptr);
    REditZyq* editor = document->GetCurrentEditor();
    uint16_t columns[64];
    // The line "    a++;" lies in the body of f (its line indented 0) and the if's (indented 2).
    ASSERT_EQ(guides->CalculateFoldLinePositions(26, columns, 64, editor), 2);
    EXPECT_EQ(columns[0], editor->CalculateFoldColumn(13));
    EXPECT_EQ(columns[1], editor->CalculateFoldColumn(24));
    EXPECT_EQ(columns[1], 2);
    EXPECT_EQ(guides->CalculateFoldLinePositions(0, columns, 64, editor), 0) << "outside every block";
    // A save holds its file's lock while it turns the event loop, which paints: guides drawn then take the locks in
    // a plain paint's order (the thread-sanitized build reports the other order as a potential deadlock).
    {
        std::lock_guard saving(document->GetFile()->GetByteLock());
        EXPECT_EQ(guides->CalculateFoldLinePositions(26, columns, 64, editor), 2) << "during a save";
    }
    document->GetInterface()->fSyntaxLines = 0;
    EXPECT_EQ(guides->CalculateFoldLinePositions(26, columns, 64, editor), 0) << "folding switched off";
}
