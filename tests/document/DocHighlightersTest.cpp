#include "DocumentFixture.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RHighlight.h"
#include "RInterface.h"

#include <QMutexLocker>
#include <memory>
#include <vector>

// The rules a document shows: its profile's ids, then its own file highlights, as its own copies of the
// configuration's rules; expression rules go to both editors; the file highlights' saved text.

namespace {

class DocHighlighters : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        fSavedConfig = gConfig;
        gConfig = &fConfig;
        RConfig::ClearHighlights(fConfig.fHighlights);
    }

    void TearDown() override
    {
        DocumentFixture::TearDown();
        gConfig = fSavedConfig;
    }

    // A rule of the configuration colouring every byte value with that background; method 2 is an expression rule.
    RHighlight* AddRule(int id, RColor back, int method = RHighlight::kMethodBytes)
    {
        auto* rule = new RHighlight();
        rule->fID = id;
        rule->fName = QStringLiteral("rule %1").arg(id);
        rule->fMethod = method;
        rule->AddRecord(method == RHighlight::kMethodExpression ? QStringLiteral("ab+") : QStringLiteral("0..255"),
                        RTextColor(-1, back));
        rule->fCustomColor = 1;
        rule->fColor = RTextColor(-1, back);
        fConfig.fHighlights.Add(rule);
        return rule;
    }

    TFormEdit* OpenWithRules(std::vector<int> profileIds)
    {
        auto profile = std::make_unique<RInterface>();
        for (int id : profileIds)
            profile->AddHighlight(id);
        TFormEdit* document = OpenDocument(QByteArray(16, 'a'));
        document->SetInterfacePointer(profile.get());
        fProfiles.push_back(std::move(profile));
        return document;
    }

    static std::vector<int> ActiveIds(TFormEdit* document)
    {
        std::vector<int> ids;
        for (const RHighlight* rule : document->GetHighlights())
            ids.push_back(rule->fID);
        return ids;
    }

    static int ExpressionCount(REditZyq* editor) { return int(editor->GetRegExHighlighters().size()); }

    RConfig fConfig;
    std::vector<std::unique_ptr<RInterface>> fProfiles;
    RConfig* fSavedConfig = nullptr;
};

TEST_F(DocHighlighters, ProfileRulesThenFileHighlights)
{
    for (int id : {3, 5, 7})
        AddRule(id, 0x100 + id);
    const struct
    {
        const char* what;
        std::vector<int> profile;
        std::vector<int> file;
        std::vector<int> active;
    } cases[] = {
        {"a shared id once, at the profile's place", {3, 5}, {5, 7}, {3, 5, 7}},
        {"file highlights alone", {}, {7, 3}, {7, 3}},
        {"an id the configuration lacks is skipped", {9, 3}, {11}, {3}},
        {"nothing", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TFormEdit* document = OpenWithRules(c.profile);
        for (int id : c.file)
            document->AddFileHighlight(id);
        document->ResolveHighlighters();
        EXPECT_EQ(ActiveIds(document), c.active);
        EXPECT_EQ(document->GetNumFileHighlights(), int(c.file.size()));
    }
}

TEST_F(DocHighlighters, ActiveRulesAreTheDocumentsOwnCopies)
{
    AddRule(3, 0x103);
    RHighlight* doomed = AddRule(7, 0x107);
    TFormEdit* document = OpenWithRules({3});
    document->AddFileHighlight(7);
    document->ResolveHighlighters();
    ASSERT_EQ(ActiveIds(document), (std::vector<int>{3, 7}));
    EXPECT_NE(document->GetHighlights()[1], doomed);

    // Deleted in the configuration: the document keeps colouring safely until it resolves again, then skips it,
    // while its file highlights still name it.
    fConfig.fHighlights.Remove(doomed);
    delete doomed;
    std::vector<uchar> bytes(4, 'a');
    std::vector<RTextColor> colors(4);
    document->ApplyColors(0, 4, bytes.data(), colors.data());
    document->ResolveHighlighters();
    EXPECT_EQ(ActiveIds(document), (std::vector<int>{3}));
    EXPECT_EQ(document->GetFileHighlights(), QStringLiteral("7"));
}

TEST_F(DocHighlighters, FirstListedRuleShowsOnTop)
{
    AddRule(3, 0x103);
    AddRule(5, 0x105);
    TFormEdit* document = OpenWithRules({5});
    document->AddFileHighlight(3);
    document->ApplyInterface(0);
    ASSERT_EQ(ActiveIds(document), (std::vector<int>{5, 3}));
    std::vector<uchar> bytes(2, 'a');
    std::vector<RTextColor> colors(2);
    ASSERT_EQ(document->ApplyColors(0, 2, bytes.data(), colors.data()), 2);
    EXPECT_EQ(colors[0].back, 0x105);
}

TEST_F(DocHighlighters, ExpressionRulesReachBothEditors)
{
    AddRule(3, 0x103);
    AddRule(4, 0x104, RHighlight::kMethodExpression);
    TFormEdit* document = OpenWithRules({3});
    document->ApplyInterface(0);
    EXPECT_EQ(ExpressionCount(document->ScrollArea->Editor), 0);
    EXPECT_EQ(ExpressionCount(document->ScrollAreaTop->Editor), 0);

    document->AddFileHighlight(4);
    document->ResolveHighlighters();
    EXPECT_EQ(ExpressionCount(document->ScrollArea->Editor), 1);
    EXPECT_EQ(ExpressionCount(document->ScrollAreaTop->Editor), 1);
    // Each editor holds a copy of its own.
    EXPECT_NE(document->ScrollArea->Editor->GetRegExHighlighters()[0].get(),
              document->ScrollAreaTop->Editor->GetRegExHighlighters()[0].get());

    document->RemoveFileHighlight(4);
    document->ResolveHighlighters();
    EXPECT_EQ(ExpressionCount(document->ScrollArea->Editor), 0);
}

TEST_F(DocHighlighters, FileHighlightsAsSavedText)
{
    TFormEdit* document = OpenWithRules({});
    EXPECT_EQ(document->GetFileHighlights(), QString());
    EXPECT_EQ(document->FindFileHighlight(3), -1);
    const struct
    {
        const char* text;
        const char* kept;
    } cases[] = {
        {"3,,x,0,7", "3,7"}, {"4294967296,5", "5"}, {"-2,2147483647", "-2,2147483647"}, {"", ""}, {"3,3", "3,3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        document->SetFileHighlights(QString::fromLatin1(c.text));
        EXPECT_EQ(document->GetFileHighlights(), QString::fromLatin1(c.kept));
    }
    document->SetFileHighlights(QStringLiteral("3,7"));
    document->AddFileHighlight(7);
    document->AddFileHighlight(9);
    EXPECT_EQ(document->GetFileHighlights(), QStringLiteral("3,7,9"));
    EXPECT_EQ(document->FindFileHighlight(9), 2);
    document->RemoveFileHighlight(3);
    EXPECT_EQ(document->GetFileHighlights(), QStringLiteral("7,9"));
    document->ClearFileHighlights();
    EXPECT_EQ(document->GetNumFileHighlights(), 0);
    EXPECT_EQ(document->GetFileHighlights(), QString());
}

} // namespace
