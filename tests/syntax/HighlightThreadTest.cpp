#include "FoldHighlightFixture.h"
#include "RHighlight.h"
#include "RList.h"

#include <QReadLocker>
#include <QSignalSpy>

namespace {

constexpr RColor kAutoBack = 0x3355AA;

using Ranges = std::vector<std::pair<Rint64, Rint64>>;

Ranges Of(const RRangeList& list)
{
    RRangeList::Locker lock(list);
    Ranges out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.emplace_back(list.Get(i)->start, list.Get(i)->size);
    return out;
}

RHighlight* Rule(const char* pattern, int customColor = 0)
{
    auto* rule = new RHighlight;
    rule->SetMethod(RHighlight::kMethodExpression);
    rule->AddRecord(QString::fromLatin1(pattern), RTextColor(0x111111, 0x222222));
    rule->fCustomColor = customColor;
    rule->fColor = RTextColor(0x123456, 0x654321);
    return rule;
}

} // namespace

class HighlightThread : public FoldHighlightFixture
{
protected:
    REditZyq* Editor(TFormEdit* document, bool wholeWord = true)
    {
        REditZyq* editor = document->GetCurrentEditor();
        REditOptions options = editor->GetOptions();
        options.fAutoHighlightWholeWord = wholeWord ? 1 : 0;
        options.fAutoHighlightMatchCase = 1;
        editor->SetOptions(options);
        editor->SetAutoHighlightBackColor(kAutoBack);
        editor->SetAutoHighlight(1);
        return editor;
    }
    // The pass for a selection, run here as the thread runs it: 1 highlighted, 0 nothing to highlight.
    // (The thread itself is idle: its engine serves one caller at a time.)
    static int Select(REditZyq* editor, Rint64 start, Rint64 size)
    {
        R_ThreadHighlight()->WaitIdle();
        editor->SetSelection(start, size, 0, -1);
        editor->PublishVisibleRange();
        return R_ThreadHighlight()->AutoHighlightEditor(editor, editor->GetPublishedHighlightView());
    }
    static void SetRules(REditZyq* editor, std::initializer_list<RHighlight*> rules)
    {
        RList list;
        for (RHighlight* rule : rules)
            list.Add(rule);
        editor->SetRegExHighlighters(&list);
        for (RHighlight* rule : rules)
            delete rule;
    }
    static Ranges RuleRanges(REditZyq* editor, size_t index)
    {
        QMutexLocker lock(&editor->GetRegExLock());
        const auto& rules = editor->GetRegExHighlighters();
        if (index >= rules.size() || !rules[index]->fRanges)
            return {};
        return Of(*rules[index]->fRanges);
    }
    static RTextColor RuleColor(REditZyq* editor, size_t index)
    {
        QMutexLocker lock(&editor->GetRegExLock());
        return editor->GetRegExHighlighters()[index]->fRanges->Get(0)->color;
    }
    static int Rules(REditZyq* editor)
    {
        R_ThreadHighlight()->WaitIdle();
        editor->PublishVisibleRange();
        return R_ThreadHighlight()->RegExHighlightEditor(editor, editor->GetPublishedHighlightView());
    }
};

TEST_F(HighlightThread, AWholeWordMarksItsOtherWholeWordOccurrencesOnly)
{
    REditZyq* editor = Editor(OpenDocument("a cat. cats cat\n"));
    ASSERT_EQ(Select(editor, 2, 3), 1);
    EXPECT_EQ(Of(editor->GetAutoHighlightRanges()), (Ranges{{12, 3}})) << "not in cats, not the selection";
    EXPECT_EQ(editor->GetAutoHighlightRanges().Get(0)->color.back, kAutoBack);

    struct Case
    {
        const char* name;
        const char* text;
        Rint64 start, size;
        bool wholeWord;
    };
    const Case nothing[] = {
        {"part of a word", "a cat. cats cat\n", 2, 2, true},
        {"only spaces, whole word off", "a   b   a\n", 1, 3, false},
        {"an empty selection", "a cat cat\n", 2, 0, true},
    };
    for (const Case& c : nothing) {
        REditZyq* other = Editor(OpenDocument(c.text), c.wholeWord);
        EXPECT_EQ(Select(other, c.start, c.size), 0) << c.name;
    }
}

TEST_F(HighlightThread, HexModeMarksTheBytesAnywhere)
{
    REditZyq* editor = Editor(OpenDocument("xcatycatcats", false));
    ASSERT_EQ(Select(editor, 1, 3), 1);
    EXPECT_EQ(Of(editor->GetAutoHighlightRanges()), (Ranges{{5, 3}, {8, 3}}));
}

TEST_F(HighlightThread, SelectionsUpTo128KiBAreSearched)
{
    REditZyq* editor = Editor(OpenDocument(QByteArray(0x30000, 'a'), false));
    const int before = R_ThreadHighlight()->GetSearchCount();
    Select(editor, 0, RThreadHighlight::kMaxSelection);
    EXPECT_EQ(R_ThreadHighlight()->GetSearchCount(), before + 1);
    EXPECT_EQ(Select(editor, 0, RThreadHighlight::kMaxSelection + 1), 0);
    EXPECT_EQ(R_ThreadHighlight()->GetSearchCount(), before + 1) << "one byte more is not searched";
}

TEST_F(HighlightThread, RulesMarkTheirMatchesOnScreenInTheirColours)
{
    QByteArray text;
    for (int i = 0; i < 5000; ++i)
        text += "line " + QByteArray::number(i) + " x\n";
    REditZyq* editor = Editor(OpenDocument(text));
    SetRules(editor, {Rule("[0-9]+"), Rule("x", 1), Rule("[unclosed"), Rule("(l+)+$")});
    QSignalSpy repaints(editor, &REditZyq::OnInvalidateRangeLocal);
    ASSERT_EQ(Rules(editor), 1);
    Rint64 start = 0, size = 0;
    editor->GetPublishedVisibleRange(start, size);
    ASSERT_GT(size, 0);
    const Ranges numbers = RuleRanges(editor, 0);
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers[0], (std::pair<Rint64, Rint64>{5, 1}));
    for (const auto& [at, length] : numbers) {
        EXPECT_GE(at, start) << "only the visible window";
        EXPECT_LE(at + length, start + size);
    }
    EXPECT_EQ(RuleColor(editor, 0).fore, RThreadHighlight::kDefaultFore);
    EXPECT_EQ(RuleColor(editor, 0).back, RThreadHighlight::kDefaultBack);
    EXPECT_EQ(RuleColor(editor, 1).fore, 0x123456) << "a rule's own colours";
    EXPECT_TRUE(RuleRanges(editor, 2).empty()) << "a pattern that does not compile";
    ASSERT_EQ(repaints.count(), 1);
    EXPECT_GE(repaints[0][0].toLongLong(), start);
    EXPECT_LE(repaints[0][1].toLongLong(), start + size);

    // Nothing changed: nothing to repaint.
    ASSERT_EQ(Rules(editor), 1);
    EXPECT_EQ(repaints.count(), 1);

    // Scrolled on: the numbers now on screen.
    editor->SetScrollY(2000, 0, 1, 0, 1);
    ASSERT_EQ(Rules(editor), 1);
    const Rint64 line2000 = text.indexOf("line 2000 ");
    EXPECT_EQ(RuleRanges(editor, 0)[0], (std::pair<Rint64, Rint64>{line2000 + 5, 4}));
}

TEST_F(HighlightThread, ACatastrophicPatternEndsAtTheRetryLimit)
{
    REditZyq* editor = Editor(OpenDocument(QByteArray(4000, 'a') + "!"));
    SetRules(editor, {Rule("(a+)+$"), Rule("!")});
    ASSERT_EQ(Rules(editor), 1);
    EXPECT_EQ(RuleRanges(editor, 1), (Ranges{{4000, 1}})) << "the next rule still marks";
}

TEST_F(HighlightThread, ARuleListReplacedDuringTheSearch)
{
    REditZyq* editor = Editor(OpenDocument("12 ab 34\n"));
    SetRules(editor, {Rule("[0-9]+")});
    // Emptied meanwhile: the result is dropped.
    R_ThreadHighlight()->SetAfterSearchHook([](REditZyq* e, int) { e->ClearRegExHighlighters(); });
    ASSERT_EQ(Rules(editor), 1);
    EXPECT_TRUE(editor->GetRegExHighlighters().empty());
    // Replaced by another list: the result goes to the rule now at that index.
    SetRules(editor, {Rule("[0-9]+")});
    R_ThreadHighlight()->SetAfterSearchHook([](REditZyq* e, int) { SetRules(e, {Rule("[a-z]+")}); });
    ASSERT_EQ(Rules(editor), 1);
    R_ThreadHighlight()->SetAfterSearchHook(nullptr);
    EXPECT_EQ(RuleRanges(editor, 0), (Ranges{{0, 2}, {6, 2}}));
}

TEST_F(HighlightThread, TheThreadServesEditorsFromTheirPaints)
{
    REditZyq* editor = Editor(OpenDocument("a cat. cats cat\n"));
    editor->SetSelection(2, 3, 0, -1);
    editor->StartAutoHighlight();
    R_ThreadHighlight()->WaitIdle();
    EXPECT_EQ(Of(editor->GetAutoHighlightRanges()), (Ranges{{12, 3}}));
    // Closing the document stops what is queued for its editors.
    editor->SetSelection(12, 3, 0, -1);
    editor->StartAutoHighlight();
    fDocuments.back()->GetFile()->RemoveView(fDocuments.back().get());
    fDocuments.pop_back();
    R_ThreadHighlight()->WaitIdle();
}

// Typing, scrolling and closing while the parse, fold and highlight threads work on the same document (run under
// ThreadSanitizer too).
TEST_F(HighlightThread, TypingScrollingAndClosingWhileTheThreadsRun)
{
    QByteArray source;
    for (int i = 0; i < 400; ++i)
        source += "int f" + QByteArray::number(i) + "(int a) {\n  if (a > " + QByteArray::number(i) +
                  ") {\n    return a;\n  }\n  return 0;\n}\n";
    for (int round = 0; round < 3; ++round) {
        TFormEdit* document = OpenWithSyntax("cpp", source);
        ASSERT_NE(document, nullptr);
        REditZyq* editor = Editor(document);
        SetRules(editor, {Rule("[0-9]+"), Rule("return")});
        auto* tree = dynamic_cast<RSyntaxTree*>(document->GetSyntaxTree());
        ASSERT_NE(tree, nullptr);
        for (int step = 0; step < 30; ++step) {
            const Rint64 at = Rint64(step) * 97 % document->GetFile()->GetSize();
            const unsigned char typed[] = "{ x; }\n";
            document->GetFile()->InsertBytes(at, 7, typed, 0, -1);
            tree->ParseBytes(at, 100);
            editor->SetSelection(at, 1, 0, -1);
            editor->SetScrollY(step * 20, 0, 1, 0, 1);
            editor->StartAutoHighlight();
            QCoreApplication::processEvents();
        }
        // Closed with the threads at work.
        document->GetFile()->RemoveView(document);
        fDocuments.pop_back();
        QCoreApplication::processEvents();
    }
    Idle();
}
