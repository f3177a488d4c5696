#include "FoldHighlightFixture.h"

#include <random>

namespace {

// Far more rounds where the build watches every memory access between threads, which is what this test is for.
constexpr int kRounds = kThreadSanitized ? 2400 : 600;

QByteArray Repeated(const QByteArray& unit, qsizetype size)
{
    QByteArray out;
    while (out.size() < size)
        out += unit;
    return out;
}

const char* const kSyntaxes[] = {"cpp", "html", "json", "javascript", "css"};

} // namespace

// Documents typed into, scrolled and painted, given other syntaxes (or their injections re-pointed), folded and
// closed from the main thread, while the parse thread parses their pieces (with injections) and the fold thread
// scans them. The checks are the sanitizers' (a race, a use after free, a leak at the end) and a document that still
// parses and folds.
class SyntaxThreadStress : public FoldHighlightFixture
{
protected:
    void SetUp() override
    {
        FoldHighlightFixture::SetUp();
        for (const char* name : kSyntaxes) {
            RSyntax* syntax = Shipped(name);
            ASSERT_NE(syntax, nullptr) << name;
            ASSERT_EQ(syntax->CreateMaps(), 0) << name;
            fSyntaxes.push_back(syntax);
        }
    }

    TFormEdit* Open(size_t kind)
    {
        static const QByteArray units[] = {
            "int f(int a) {\n  if (a) { return a * 2; }\n  /* c */ return 0;\n}\n",
            "<div><p class=\"a\">x</p><script>let a = { b: [1, 2] };</script><style>p { color: red; }</style></div>\n",
            "{\"a\": [1, 2, {\"b\": null}], \"c\": \"d\"},\n",
        };
        TFormEdit* document = OpenDocument(Repeated(units[kind % 3], 6000));
        document->SetSyntaxID(fSyntaxes[kind % 3]->fID, 0);
        return document;
    }

    void Close(size_t index)
    {
        TFormEdit* document = fDocuments[index].get();
        document->GetFile()->RemoveView(document);
        fDocuments.erase(fDocuments.begin() + qsizetype(index));
    }

    std::vector<RSyntax*> fSyntaxes;
};

TEST_F(SyntaxThreadStress, EditsScrollsSyntaxChangesFoldsAndClosesRaceNoParseOrScan)
{
    for (size_t kind = 0; kind < 3; ++kind)
        Open(kind);
    std::mt19937 random(160);
    const auto below = [&](size_t n) { return size_t(random() % n); };
    static const QByteArray typed[] = {"{", "}", "<script>", "</script>", "\"", "x = 1;", "\n", "/*", "*/", "[", "]"};
    size_t opened = 3;
    for (int round = 0; round < kRounds; ++round) {
        TFormEdit* document = fDocuments[below(fDocuments.size())].get();
        RFile* file = document->GetFile();
        const Rint64 size = file->GetSize();
        const Rint64 pos = Rint64(below(size_t(size) + 1));
        switch (below(9)) {
        case 0:
        case 1: {
            const QByteArray& text = typed[below(std::size(typed))];
            file->InsertBytes(pos, text.size(), reinterpret_cast<const unsigned char*>(text.constData()), 0, 1);
            break;
        }
        case 2:
            if (size > 100)
                file->DeleteBytes(std::min(pos, size - 20), 1 + Rint64(below(20)), 1);
            else
                file->Undo();
            break;
        case 3: {
            // Scrolled and painted: the paint colours the rows it shows and draws their fold guides.
            REditZyq* editor = document->GetCurrentEditor();
            editor->ScrollY(int(below(200)) - 100, 1, 0, 0, 0);
            (void)editor->grab();
            break;
        }
        case 4:
            document->SetSyntaxID(fSyntaxes[below(fSyntaxes.size())]->fID, 0);
            break;
        case 5:
            // A fold scan queued as a parse queues it (for a document with folds), and now and then the folds
            // dropped while it may run; a new syntax brings them back.
            if (Folds(document)) {
                Folds(document)->InvalidateRange(0, size);
                R_ThreadSymbols(1, true)->StartFindSymbols(document);
                if (below(4) == 0)
                    document->DeleteFolds();
            }
            break;
        case 6:
            if (fDocuments.size() > 1)
                Close(below(fDocuments.size()));
            if (fDocuments.size() < 4)
                Open(opened++);
            break;
        case 7:
            // As after the syntax list is read again: the injections re-pointed while their pieces may parse.
            if (auto* tree = dynamic_cast<RSyntaxTree*>(document->GetSyntaxTree()))
                tree->UpdateInjectionPointers();
            break;
        default:
            file->Undo();
            break;
        }
        // The parse results and scan reports reach the documents as the event loop would hand them over.
        QCoreApplication::sendPostedEvents();
    }

    // Every document still ends parsed, and a fresh C document folds.
    Settle();
    QCoreApplication::sendPostedEvents();
    Idle();
    for (auto& document : fDocuments) {
        auto* tree = dynamic_cast<RSyntaxTree*>(document->GetSyntaxTree());
        ASSERT_NE(tree, nullptr);
        Parse(document.get());
        ASSERT_GT(tree->GetNumRanges(), 0);
        EXPECT_EQ(NeedsParse(tree->GetRange(0)), 0);
    }
    TFormEdit* last = Open(0);
    Parse(last);
    ASSERT_NE(Folds(last), nullptr);
    std::shared_lock lock(Folds(last)->GetLock());
    EXPECT_FALSE(Folds(last)->GetChildren().empty());
}
