#include "RInterface.h"
#include "RStandardPaths.h"
#include "SyntaxFixture.h"

#include <ostream>

namespace {

struct BuiltInRow
{
    const char* name;
    int id;
    const char* masks;
    const char* language;
    int rank;
    const char* injection;
    const char* editAs;
    int mode;

    friend void PrintTo(const BuiltInRow& r, std::ostream* os) { *os << r.name; }
};

// The fresh list, row by row in its order.
const BuiltInRow kRows[] = {
    {"&Zyq", 2, "*.bt,*.zsc", "zyq", 0, "", "", 0},
    {"&Ada", 6, "*.adb,*.ads", "ada", 0, "ada", "Code", -1},
    {"&ASM", 7, "*.s,*.asm", "asm", 0, "asm", "Code", -1},
    {"&Bash", 8, "*.sh,*.bash", "bash", 0, "bash", "Code", -1},
    {"&C/C++", 1, "*.cpp,*.c,*.h,*.hpp,*.cxx,*.cc", "cpp", 1, "cpp", "Code", 0},
    {"&Common Lisp", 10, "*.lisp", "commonlisp", 0, "commonlisp", "Code", -1},
    {"&CSS", 12, "*.css", "css", 0, "css", "Code", -1},
    {"&C#", 11, "*.cs", "c-sharp", 0, "c-sharp", "Code", 1},
    {"&D", 13, "*.d,*.dd", "d", 0, "d", "Code", -1},
    {"&Dart", 14, "*.dart", "dart", 0, "dart", "Code", -1},
    {"&Elixir", 15, "*.ex,*.exs", "elixir", 0, "elixir", "Code", -1},
    {"&Fortran", 16, "*.F90,*.f90,*.f,*.f77,*.f95", "fortran", 0, "fortran", "Code", -1},
    {"&GLSL", 17, "*.vert,*.frag,*.vsh,*.fsh,*.glsl", "glsl", 0, "glsl", "Code", -1},
    {"&Go", 18, "*.go", "go", 0, "go", "Code", -1},
    {"&Haskell", 19, "*.hs", "haskell", 0, "haskell", "Code", -1},
    {"&HTML", 3, "*.html,*.htm,*.xhtml,*.xht,*.shtml", "html", 2, "html", "Tagged", 2},
    {"&Java", 20, "*.java", "java", 0, "java", "Code", 3},
    {"&JavaScript", 21, "*.js", "javascript", 0, "javascript", "Code", 4},
    {"&JSON", 22, "*.json", "json", 0, "json", "Tagged", 5},
    {"&JSON5", 23, "", "json5", 0, "json5", "Tagged", 5},
    {"&Julia", 24, "*.jl", "julia", 0, "julia", "Code", -1},
    {"&Kotlin", 25, "*.kt,*.kts", "kotlin", 0, "kotlin", "Code", -1},
    {"&Latex", 26, "*.tex,*.sty,*.cls,*.aux", "latex", 0, "latex", "Code", -1},
    {"&LLVM", 27, "*.llvm,*.ll", "llvm", 0, "llvm", "Code", -1},
    {"&Lua", 28, "*.lua", "lua", 0, "lua", "Code", -1},
    {"&Make", 29, "makefile,Makefile,MAKEFILE,GNUmakefile,*.mk,*.mak,*.dsp", "make", 0, "make", "Code", -1},
    {"&Markdown", 30, "*.md,*.markdown", "markdown", 0, "markdown", "Text", -1},
    {"&Matlab", 31, "", "matlab", 0, "matlab", "Code", -1},
    {"&Objective-C", 32, "*.m", "objc", 0, "objc", "Code", 6},
    {"&OCaml", 33, "*.ml,*.mli", "ocaml", 0, "ocaml", "Code", -1},
    {"&Pascal", 34, "*.pas,*.pp,*.lpr", "pascal", 0, "pascal", "Code", -1},
    {"&Perl", 35, "*.pl,*.pm", "perl", 0, "perl", "Code", -1},
    {"&PHP", 4, "*.php", "php", 3, "php", "Code", -1},
    {"&Powershell", 36, "*.ps1,*.psm1", "powershell", 0, "powershell", "Code", -1},
    {"&Python", 37, "*.py", "python", 0, "python", "Code", -1},
    {"&R", 38, "*.r", "r", 0, "r", "Code", -1},
    {"&Ruby", 39, "*.rb", "ruby", 0, "ruby", "Code", -1},
    {"&Rust", 40, "*.rs", "rust", 0, "rust", "Code", -1},
    {"&Scala", 41, "*.scala,*.sbt", "scala", 0, "scala", "Code", -1},
    {"&Scheme", 42, "*.scm,*.ss", "scheme", 0, "scheme", "Code", -1},
    {"&Sql", 43, "*.sql", "sql", 0, "sql", "Code", -1},
    {"&Swift", 44, "*.swift", "swift", 0, "swift", "Code", -1},
    {"&SyntaxZyq", 45, "*.syntaxzyq,*.scm", "syntaxzyq", 0, "syntaxzyq", "Code", -1},
    {"&TypeScript", 46, "*.ts,*.tsx", "typescript", 0, "typescript", "Code", 4},
    {"&XML", 5, "*.xml,*.xsl,*.xslt", "xml", 4, "xml", "Tagged", 7},
    {"&YAML", 47, "*.yml,*.yaml", "yaml", 0, "yaml", "Tagged", -1},
    {"&Zig", 48, "*.zig", "zig", 0, "zig", "Code", -1},
};

class BuiltinSyntaxesRow : public SyntaxFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(BuiltinSyntaxesRow, HoldsItsTableRowAtItsPlace)
{
    const BuiltInRow& row = kRows[GetParam()];
    ASSERT_EQ(R_SyntaxList().GetCount(), 47);
    const RSyntax* s = R_SyntaxList().Get(GetParam());
    EXPECT_EQ(s->fName, QString::fromUtf8(row.name));
    EXPECT_EQ(s->fID, row.id);
    EXPECT_EQ(s->fFileMask, QString::fromUtf8(row.masks));
    EXPECT_EQ(s->fRecentRank, row.rank);
    EXPECT_EQ(s->fDLLFile, QStringLiteral("($SYNTAX_DLL_DIR)/libtree-sitter-%1.so").arg(QLatin1String(row.language)));
    EXPECT_EQ(s->fSyntaxFile, QStringLiteral("($SYNTAX_DIR)/%1.syntaxzyq").arg(QLatin1String(row.language)));
    EXPECT_EQ(s->fInjectionName, QString::fromUtf8(row.injection));
    EXPECT_EQ(s->fEditAs, QString::fromUtf8(row.editAs));
    EXPECT_EQ(s->fBeautifyMode, row.mode);
    EXPECT_EQ(s->fVisible, 1);
    EXPECT_EQ(s->fKeepOnTop, 0);
    EXPECT_EQ(s->IsBuiltIn(), 1);
}

INSTANTIATE_TEST_SUITE_P(, BuiltinSyntaxesRow, ::testing::Range(0, int(std::size(kRows))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name;
                             for (const char* c = kRows[info.param].name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name + (kRows[info.param].id == 11 ? "Sharp" : "");
                         });

using BuiltinSyntaxes = SyntaxFixture;

TEST_F(BuiltinSyntaxes, RecentEntriesOfAFreshListAreCppHtmlPhpXml)
{
    EXPECT_EQ(R_SyntaxList().GetRecentSyntaxList(1, 12), (QStringList{"C/C++", "HTML", "PHP", "XML"}));
    EXPECT_EQ(R_SyntaxList().CountNumSyntaxes(0, 2), 1);
    EXPECT_EQ(R_SyntaxList().CountNumSyntaxes(0, 0), 43);
    EXPECT_EQ(R_SyntaxList().CountNumSyntaxes(1, 0), 0);
}

// The word a fenced block names its language with: an injection name, else a file extension a definition's masks
// take; a definition that is never injected (Zyq) is not found by its extension.
TEST_F(BuiltinSyntaxes, ALanguageNamedInTheTextIsFoundByNameOrExtension)
{
    const struct
    {
        const char* word;
        int id;
    } cases[] = {{"cpp", 1},  {"c", 1},   {" C ", 1}, {"python", 37}, {"py", 37}, {"js", 21},
                 {"html", 3}, {"md", 30}, {"bt", 0},  {"nosuch", 0},  {"", 0},    {"*", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(R_SyntaxList().FindSyntaxNamedInText(QString::fromLatin1(c.word)), c.id) << "'" << c.word << "'";
}

// Files before 17000 held no beautify modes: the built-in ones are set by id, and the "Ta&gged" profile's too.
TEST_F(BuiltinSyntaxes, BeautifyModesOfAnOlderFileGoByIdAndReachTheTaggedProfile)
{
    RSyntaxList& list = R_SyntaxList();
    ASSERT_TRUE(fConfig->WriteFixture(16999));
    list.Clear();
    ASSERT_TRUE(fConfig->ReadBack());
    const std::pair<int, int> modes[] = {{2, 0},  {1, 0},  {11, 1}, {3, 2}, {20, 3},  {21, 4}, {22, 5},
                                         {23, 5}, {32, 6}, {46, 4}, {5, 7}, {37, -1}, {30, -1}};
    for (const auto& [id, mode] : modes)
        EXPECT_EQ(list.FindSyntax(id)->fBeautifyMode, mode) << id;
    RInterface* tagged = fConfig->FindInterface(QStringLiteral("Ta&gged"));
    ASSERT_NE(tagged, nullptr);
    EXPECT_EQ(tagged->fBeautifyMode, 7);

    // A list that lost JSON5 still gets the others.
    list.Delete(list.IndexOf(list.FindSyntax(23)));
    for (RSyntax* s : list.Items())
        s->fBeautifyMode = -1;
    tagged->fBeautifyMode = -1;
    list.AddBeautifyModes(*fConfig);
    EXPECT_EQ(list.FindSyntax(22)->fBeautifyMode, 5);
    EXPECT_EQ(list.FindSyntax(5)->fBeautifyMode, 7);
    EXPECT_EQ(list.FindSyntax(23), nullptr);
    EXPECT_EQ(tagged->fBeautifyMode, 7);
}

TEST_F(BuiltinSyntaxes, InsertionInOrderIgnoresAmpersandsAndCaseAndFollowsEqualNames)
{
    RSyntaxList& list = R_SyntaxList();
    list.Clear();
    for (const char* name : {"&Perl", "&Ruby"}) {
        auto* s = new RSyntax;
        s->fName = QString::fromUtf8(name);
        list.Insert(-1, s);
    }
    auto* lower = new RSyntax;
    lower->fName = QStringLiteral("python");
    EXPECT_EQ(list.AddSyntaxInOrder(lower), 1);
    auto* twin = new RSyntax;
    twin->fName = QStringLiteral("&Python");
    EXPECT_EQ(list.AddSyntaxInOrder(twin), 2);
    EXPECT_EQ(list.Get(1), lower);
    EXPECT_EQ(list.Get(3)->fName, QStringLiteral("&Ruby"));
    auto* last = new RSyntax;
    last->fName = QStringLiteral("Zz");
    EXPECT_EQ(list.AddSyntaxInOrder(last), 4);
}

TEST_F(BuiltinSyntaxes, MovingToTheRecentTopShiftsOnlyThoseItPasses)
{
    RSyntaxList& list = R_SyntaxList();
    list.MoveSyntaxToRecentTop(list.FindSyntax(4)); // PHP, rank 3
    EXPECT_EQ(list.FindSyntax(1)->fRecentRank, 2);
    EXPECT_EQ(list.FindSyntax(3)->fRecentRank, 3);
    EXPECT_EQ(list.FindSyntax(4)->fRecentRank, 1);
    EXPECT_EQ(list.FindSyntax(5)->fRecentRank, 4);

    list.MoveSyntaxToRecentTop(list.FindSyntax(18)); // Go, never used
    EXPECT_EQ(list.FindSyntax(18)->fRecentRank, 1);
    EXPECT_EQ(list.FindSyntax(4)->fRecentRank, 2);
    EXPECT_EQ(list.FindSyntax(1)->fRecentRank, 3);
    EXPECT_EQ(list.FindSyntax(3)->fRecentRank, 4);
    EXPECT_EQ(list.FindSyntax(5)->fRecentRank, 5);
    EXPECT_EQ(list.FindSyntax(37)->fRecentRank, 0);
    // In list order, not in the order of use.
    EXPECT_EQ(list.GetRecentSyntaxList(1, 12), (QStringList{"C/C++", "Go", "HTML", "PHP", "XML"}));
    EXPECT_EQ(list.GetRecentSyntaxList(0, 2), (QStringList{"&Go", "&PHP"}));
}

TEST_F(BuiltinSyntaxes, UniqueIdsStartAtARandomPlaceThenFollow)
{
    ASSERT_EQ(fConfig->fNextSyntaxID, 1000);
    const int first = fConfig->GetSyntaxUniqueID();
    EXPECT_GE(first, 1000);
    EXPECT_LE(first, 10999);
    EXPECT_EQ(fConfig->GetSyntaxUniqueID(), first + 1);
    EXPECT_EQ(fConfig->GetSyntaxUniqueID(), first + 2);
    EXPECT_EQ(fConfig->fNextSyntaxID, first + 2);
}

TEST_F(BuiltinSyntaxes, DefaultFoldersStoreEmptyAndComeBackWithASlash)
{
    fConfig->SetSyntaxDir(RStandardPaths::GetDefaultSyntaxDir());
    EXPECT_TRUE(fConfig->syntaxDir.isEmpty());
    EXPECT_EQ(fConfig->GetSyntaxDir(0), RStandardPaths::GetDefaultSyntaxDir().endsWith('/')
                                            ? RStandardPaths::GetDefaultSyntaxDir()
                                            : RStandardPaths::GetDefaultSyntaxDir() + '/');
    fConfig->SetSyntaxDLLDir(RStandardPaths::GetDefaultSyntaxDLLDir());
    EXPECT_TRUE(fConfig->syntaxDLLDir.isEmpty());
    EXPECT_EQ(fConfig->GetSyntaxDLLDir(0), QStringLiteral("($PROGDIR)/Data/tree-sitter/"));
    EXPECT_EQ(fConfig->GetSyntaxDLLDir(1), GrammarDir() + '/');

    const QString mine = fRoot.Path(QStringLiteral("mine"));
    fConfig->SetSyntaxDir(mine);
    EXPECT_EQ(fConfig->syntaxDir, mine);
    // Expanded, a missing folder is made.
    EXPECT_EQ(fConfig->GetSyntaxDir(1), mine + '/');
    EXPECT_TRUE(QDir(mine).exists());
    EXPECT_EQ(fConfig->GetLastSyntaxDir(), mine + '/');
    fConfig->fLastSyntaxDir = QStringLiteral("/last");
    EXPECT_EQ(fConfig->GetLastSyntaxDir(), QStringLiteral("/last"));
}

// The list goes through the configuration file: a first start writes the built-in list, and what the user changed
// comes back after a restart.
TEST_F(BuiltinSyntaxes, ChangesSurviveTheConfigurationFile)
{
    RSyntaxList& list = R_SyntaxList();
    list.MoveSyntaxToRecentTop(list.FindSyntax(18));
    list.FindSyntax(37)->fFileMask = QStringLiteral("*.py,*.pyw");
    list.FindSyntax(37)->fCustomized = 1;
    fConfig->Write();
    list.Clear();
    ASSERT_TRUE(fConfig->ReadBack());
    ASSERT_EQ(list.GetCount(), 47);
    EXPECT_EQ(list.FindSyntax(37)->fFileMask, QStringLiteral("*.py,*.pyw"));
    EXPECT_EQ(list.FindSyntax(37)->fCustomized, 1);
    EXPECT_EQ(list.GetRecentSyntaxList(1, 12), (QStringList{"C/C++", "Go", "HTML", "PHP", "XML"}));
}

// Files of 15001 and before held another layout of their syntaxes: the built-in list takes their place.
TEST_F(BuiltinSyntaxes, AnOldFileGetsTheBuiltInList)
{
    RSyntaxList& list = R_SyntaxList();
    list.FindSyntax(37)->fFileMask = QStringLiteral("*.pyx");
    list.FindSyntax(1)->fBeautifyMode = -1;
    ASSERT_TRUE(fConfig->WriteFixture(15001));
    list.Clear();
    ASSERT_TRUE(fConfig->ReadBack());
    ASSERT_EQ(list.GetCount(), 47);
    EXPECT_EQ(list.FindSyntax(37)->fFileMask, QStringLiteral("*.py"));
    EXPECT_EQ(list.FindSyntax(1)->fBeautifyMode, 0);
}

} // namespace
