#include "FoldHighlightFixture.h"

#include <algorithm>
#include <map>
#include <random>
#include <string>

namespace {

// Edits per language (2,100 in all), more where the build watches the threads.
constexpr int kEdits = kThreadSanitized ? 1200 : 700;

struct Language
{
    const char* name;
    // The shipped definition of the document, then those of the languages injected into it.
    std::vector<const char*> syntaxes;
    QByteArray start;
    // Pieces of text the random edits insert and overwrite with: tokens that open and close the constructs
    // reparses must join and split again.
    std::vector<QByteArray> snippets;
};

// The snippets read best packed; the formatter would put them one a line.
// clang-format off
const Language kLanguages[] = {
    {"C",
     {"cpp"},
     "#include <stdio.h>\n/* header */\nint f(int a) {\n  if (a > 1) {\n    return a * f(a - 1);\n  }\n"
     "  return 1; // base\n}\n\nstruct s { int x; char c; };\nint main(void) {\n  printf(\"%d\\n\", f(5));\n"
     "  return 0;\n}\n",
     {"int ", "x", " = ", "1", ";", "\n", "{", "}", "(", ")", "/*", "*/", "\"", "//", "if (a) ", "return ",
      "#define M 1\n", "'c'", ",", "+", "struct t { int y; };", "  "}},
    {"HtmlWithInjections",
     {"html", "javascript", "css"},
     "<!DOCTYPE html>\n<html>\n<head>\n<style>p { color: red; }\n.a { margin: 0 }</style>\n</head>\n<body>\n"
     "<p class=\"a\">Hi <b>there</b></p>\n<script>let a = 1;\nfunction g(b) { return b + a; }</script>\n"
     "<!-- note -->\n<div>x</div>\n</body>\n</html>\n",
     {"<p>", "</p>", "<script>", "</script>", "<style>", "</style>", "let b = 2;", "p { color: blue; }", "<!--",
      "-->", "\"", "=", " class=\"b\"", ">", "<", "\n", "x", "{", "}", "'s'", "/*", "*/"}},
    {"Json",
     {"json"},
     "{\n  \"name\": \"zyq\",\n  \"list\": [1, 2.5, -3e4, true, false, null],\n  \"nested\": {\"a\": {\"b\": []}},\n"
     "  \"text\": \"with \\\"escapes\\\" \\u00e9\"\n}\n",
     {"{", "}", "[", "]", "\"k\"", ":", ",", "1", "true", "null", "\"", "\\", " ", "\n", "-2.5e3", "{\"a\": 1}"}},
};
// clang-format on

void PrintTo(const Language& language, std::ostream* out)
{
    *out << language.name;
}

// What a parse of a document makes of its bytes: each tree as text (the top-level piece, then every injected
// language's by syntax id) and the colour of every byte.
struct Outcome
{
    std::string trees;
    std::vector<RTextColor> colours;
};

std::string TreeOf(const RTreeCopy& tree)
{
    char* text = ts_node_string(ts_tree_root_node(tree.get()));
    std::string out(text);
    free(text);
    return out;
}

Outcome OutcomeOf(RSyntaxTree* tree, const QByteArray& bytes)
{
    Outcome out;
    out.colours.assign(size_t(bytes.size()), RTextColor(gColorNone, gColorNone));
    tree->ApplySyntaxHighlighting(0, bytes.size(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                  out.colours.data());
    const int index = tree->FindRange(0);
    if (index < 0)
        return out;
    RSyntaxRange* piece = tree->GetRange(index);
    out.trees = TreeOf(piece->CopyTree());
    std::map<int, std::string> injected;
    // A language whose regions are all gone may keep its child piece, without a tree.
    for (RSyntaxRange* child : piece->Injections())
        if (RTreeCopy copy = child->CopyTree())
            injected[child->fInjectedSyntaxId] = TreeOf(copy);
    for (const auto& [id, text] : injected)
        out.trees += "\n" + std::to_string(id) + ": " + text;
    return out;
}

// The first byte whose colours differ, or -1.
qsizetype FirstColourDifference(const std::vector<RTextColor>& a, const std::vector<RTextColor>& b)
{
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i].fore != b[i].fore || a[i].back != b[i].back)
            return qsizetype(i);
    return a.size() == b.size() ? -1 : qsizetype(std::min(a.size(), b.size()));
}

} // namespace

// A document edited at random, its pieces reparsed incrementally after every edit, against a parse from scratch of
// the same bytes by a tree of its own.
class SyntaxDifferential : public FoldHighlightFixture, public ::testing::WithParamInterface<Language>
{
protected:
    void SetUp() override
    {
        FoldHighlightFixture::SetUp();
        // Every style its own colour, so that a capture mapped to the wrong style shows.
        for (size_t i = 0; i < gTheme->fStyles.size(); ++i)
            gTheme->fStyles[i]->fColor = RTextColor(RColor(0x100000 + i), RColor(0x200000 + i));
        for (const char* name : GetParam().syntaxes) {
            RSyntax* syntax = Shipped(name);
            ASSERT_NE(syntax, nullptr) << name;
            syntax->ApplyStyles();
            ASSERT_EQ(syntax->CreateMaps(), 0) << name;
            fSyntaxes.push_back(syntax);
        }
    }

    // Waits for the parses an edit queued, and for the pieces the colouring creates after an edit deleted one.
    static void SettleAll(RSyntaxTree* tree, const QByteArray& bytes)
    {
        Settle();
        std::vector<RTextColor> colours(size_t(bytes.size()), RTextColor(gColorNone, gColorNone));
        tree->ApplySyntaxHighlighting(0, bytes.size(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                      colours.data());
        Settle();
        QCoreApplication::sendPostedEvents();
    }

    Outcome Fresh(const QByteArray& bytes)
    {
        std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
        EXPECT_EQ(file->Create(QStringLiteral("fresh"), 0), 0);
        if (!bytes.isEmpty()) {
            EXPECT_EQ(
                file->InsertBytes(0, bytes.size(), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, -1),
                bytes.size());
        }
        RSyntaxTree tree;
        tree.SetSyntax(fSyntaxes[0]);
        tree.SetFile(file.get());
        tree.ParseBytes(0, bytes.size());
        Settle();
        return OutcomeOf(&tree, bytes);
    }

    static QByteArray Bytes(RFile* file)
    {
        QByteArray bytes(qsizetype(file->GetSize()), '\0');
        EXPECT_EQ(file->ReadBytes(0, bytes.size(), reinterpret_cast<unsigned char*>(bytes.data()), 0), bytes.size());
        return bytes;
    }

    std::vector<RSyntax*> fSyntaxes;
};

TEST_P(SyntaxDifferential, EveryIncrementalParseEqualsAParseFromScratch)
{
    const Language& language = GetParam();
    TFormEdit* document = OpenDocument(language.start);
    document->SetSyntaxID(fSyntaxes[0]->fID, 0);
    Parse(document);
    auto* tree = dynamic_cast<RSyntaxTree*>(document->GetSyntaxTree());
    ASSERT_NE(tree, nullptr);
    RFile* file = document->GetFile();

    const unsigned seed = 160u + unsigned(language.start.size());
    std::mt19937 random(seed);
    const auto below = [&](Rint64 n) { return n <= 0 ? Rint64(0) : Rint64(random() % Ruint64(n)); };
    std::string last;
    for (int step = 0; step < kEdits; ++step) {
        const Rint64 size = file->GetSize();
        const QByteArray& snippet = language.snippets[size_t(below(Rint64(language.snippets.size())))];
        const auto* text = reinterpret_cast<const unsigned char*>(snippet.constData());
        const Rint64 pos = below(size + 1);
        int op = int(below(4));
        // The document stays long enough for a deletion never to take its whole piece.
        if (op == 1 && size < 64)
            op = 0;
        if (op == 0) {
            ASSERT_EQ(file->InsertBytes(pos, snippet.size(), text, 0, 1), snippet.size());
            last = "insert \"" + snippet.toStdString() + "\" at " + std::to_string(pos);
        } else if (op == 1) {
            const Rint64 count = std::min<Rint64>(1 + below(16), size - pos);
            if (count > 0) {
                ASSERT_EQ(file->DeleteBytes(pos, count, 1), count);
            }
            last = "delete " + std::to_string(count) + " at " + std::to_string(pos);
        } else if (op == 2) {
            const Rint64 count = std::min<Rint64>(snippet.size(), size - pos);
            if (count > 0) {
                ASSERT_EQ(file->ChangeBytes(pos, count, text, 0, 1), count);
            }
            last = "overwrite " + std::to_string(count) + " at " + std::to_string(pos) + " with \"" +
                   snippet.toStdString() + "\"";
        } else {
            file->Undo();
            last = "undo";
        }
        const QByteArray bytes = Bytes(file);
        SettleAll(tree, bytes);
        const Outcome incremental = OutcomeOf(tree, bytes);
        const Outcome fresh = Fresh(bytes);
        const std::string where = "seed " + std::to_string(seed) + ", edit " + std::to_string(step) + " (" + last +
                                  ") of:\n" + bytes.toStdString();
        ASSERT_EQ(incremental.trees, fresh.trees) << where;
        const qsizetype differs = FirstColourDifference(incremental.colours, fresh.colours);
        ASSERT_EQ(differs, -1) << "first different colour at " << differs << ", " << where;
    }
    Idle();
}

INSTANTIATE_TEST_SUITE_P(Languages, SyntaxDifferential, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });
