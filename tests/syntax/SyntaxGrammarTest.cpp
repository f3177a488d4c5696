#include "SyntaxFixture.h"

#include <QLibrary>
#include <ostream>

namespace {

struct NamesCase
{
    const char* label;
    const char* path;
    QStringList names;
    friend void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.path; }
};

class SyntaxGrammarNames : public ::testing::TestWithParam<NamesCase>
{
};

TEST_P(SyntaxGrammarNames, CandidatesInTheOrderTried)
{
    EXPECT_EQ(RSyntax::GetLoadFunctionNames(QString::fromUtf8(GetParam().path)), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(
    , SyntaxGrammarNames,
    ::testing::Values(NamesCase{"CSharp",
                                "/usr/lib/libtree-sitter-c-sharp.so",
                                {"tree_sitter_c-sharp", "tree_sitter__c-sharp", "tree_sitter_c_sharp",
                                 "tree_sitter__c_sharp", "tree_sitter_C_sharp", "tree_sitter_C_SHARP"}},
                      NamesCase{"Go",
                                "libtree-sitter-go.so",
                                {"tree_sitter_go", "tree_sitter__go", "tree_sitter_Go", "tree_sitter_GO"}},
                      NamesCase{"UpperLib",
                                "LIBtree-sitter-go.so",
                                {"tree_sitter_go", "tree_sitter__go", "tree_sitter_Go", "tree_sitter_GO"}},
                      NamesCase{"MixedLibIsKept", "Libtree-sitter-go.so", {"Libtree_sitter_go"}},
                      NamesCase{"EmptyLanguage", "libtree-sitter-.so", {"tree_sitter_", "tree_sitter__"}},
                      NamesCase{"OtherLibrary", "/x/libfoo-bar.so", {"foo_bar"}},
                      NamesCase{"OnlyTheLastExtensionGoes",
                                "libtree-sitter-go.so.1",
                                {"tree_sitter_go.so", "tree_sitter__go.so", "tree_sitter_Go.so", "tree_sitter_GO.SO"}}),
    [](const ::testing::TestParamInfo<NamesCase>& info) { return std::string(info.param.label); });

struct GrammarCase
{
    const char* language;
    int syntaxID;
    const char* sample;
    friend void PrintTo(const GrammarCase& c, std::ostream* os) { *os << c.language; }
};

const GrammarCase kShipped[] = {
    {"cpp", 1, "#include <x>\nnamespace n { template <class T> int f(T t) { return t + 1; } }\n"},
    {"zyq", 2, "typedef struct { int x; char name[4]; } HEADER;\nHEADER head;\n"},
    {"c-sharp", 11, "class A { public int F(int x) { return x * 2; } }\n"},
    {"html", 3, "<!DOCTYPE html><html><body><p class=\"a\">Hi</p><script>var x = 1;</script></body></html>\n"},
    {"java", 20, "class A { int f(int x) { return x; } }\n"},
    {"javascript", 21, "function f(a) { return [a, {b: 2}]; }\n"},
    {"json", 22, "{\"a\": [1, 2.5, true, null, \"s\"]}\n"},
    {"xml", 5, "<?xml version=\"1.0\"?>\n<root a=\"1\"><child>text</child><!-- c --></root>\n"},
    {"css", 12, "a.b > c { color: #fff; margin: 0 auto; }\n"},
    {"bash", 8, "for f in *.txt; do echo \"$f\"; done\n"},
    {"python", 37, "def f(x):\n    return [i * 2 for i in x]\n"},
    {"go", 18, "package main\n\nfunc main() { x := 1; _ = x }\n"},
    {"rust", 40, "fn main() { let v: Vec<i32> = vec![1, 2]; println!(\"{:?}\", v); }\n"},
    {"typescript", 46, "interface A { x: number }\nconst a: A = { x: 1 };\n"},
};

class SyntaxGrammarShipped : public SyntaxFixture, public ::testing::WithParamInterface<GrammarCase>
{
};

// Each shipped grammar loads under one of its candidates, parses its language, and its shipped definition file
// (extracted from the archive on first use) compiles into maps under the runtime.
TEST_P(SyntaxGrammarShipped, LoadsParsesAndItsDefinitionCompiles)
{
    const GrammarCase& c = GetParam();
    const QString library = GrammarDir() + QStringLiteral("/libtree-sitter-%1.so").arg(QLatin1String(c.language));
    ASSERT_TRUE(QFile::exists(library)) << "grammar not built: " << library.toStdString();
    RSyntax* syntax = R_SyntaxList().FindSyntax(c.syntaxID);
    ASSERT_NE(syntax, nullptr);
    ASSERT_EQ(syntax->InstallSyntax(), 0) << Warnings().join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(SyntaxDir() + QStringLiteral("/%1.syntaxzyq").arg(QLatin1String(c.language))));

    const TSLanguage* language = syntax->GetLanguage();
    ASSERT_NE(language, nullptr);
    TSParser* parser = ts_parser_new();
    ASSERT_TRUE(ts_parser_set_language(parser, language));
    TSTree* tree = ts_parser_parse_string(parser, nullptr, c.sample, uint32_t(std::strlen(c.sample)));
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(ts_node_has_error(ts_tree_root_node(tree))) << ts_node_string(ts_tree_root_node(tree));
    ts_tree_delete(tree);
    ts_parser_delete(parser);

    ASSERT_EQ(syntax->CreateMaps(), 0);
    EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join('\n').toStdString();
    ASSERT_NE(syntax->fHighlightMap, nullptr);
    EXPECT_NE(syntax->fHighlightMap->fQuery, nullptr);
    ASSERT_NE(syntax->fMatchMap, nullptr);
    EXPECT_NE(syntax->fMatchMap->fQuery, nullptr);
    ASSERT_NE(syntax->fFoldMap, nullptr);
    EXPECT_NE(syntax->fFoldMap->fQuery, nullptr);
    EXPECT_EQ(syntax->fSymbolMap, nullptr);
}

INSTANTIATE_TEST_SUITE_P(, SyntaxGrammarShipped, ::testing::ValuesIn(kShipped),
                         [](const ::testing::TestParamInfo<GrammarCase>& info) {
                             std::string name;
                             for (const char* p = info.param.language; *p; ++p)
                                 if (*p != '-')
                                     name += *p;
                             return name;
                         });

using SyntaxGrammar = SyntaxFixture;

TEST_F(SyntaxGrammar, CSharpResolvesUnderItsThirdCandidate)
{
    const QString path = GrammarDir() + QStringLiteral("/libtree-sitter-c-sharp.so");
    QLibrary library(path);
    ASSERT_TRUE(library.load());
    const QStringList names = RSyntax::GetLoadFunctionNames(path);
    EXPECT_EQ(library.resolve(names[0].toLatin1().constData()), nullptr);
    EXPECT_EQ(library.resolve(names[1].toLatin1().constData()), nullptr);
    EXPECT_NE(library.resolve(names[2].toLatin1().constData()), nullptr);
    EXPECT_EQ(R_SyntaxList().FindSyntax(11)->LoadDLLPointer(), 0);
}

TEST_F(SyntaxGrammar, HtmlInjectsJavaScriptAndCss)
{
    RSyntax* html = R_SyntaxList().FindSyntax(3);
    ASSERT_EQ(html->CreateMaps(), 0);
    ASSERT_NE(html->fInjectionMap, nullptr);
    const RSyntaxMap& map = *html->fInjectionMap;
    ASSERT_EQ(map.fPatternCount, 2);
    EXPECT_EQ(map.CheckInjectionID(0, 0), 21);
    EXPECT_EQ(map.CheckInjectionID(1, 0), 12);
}

struct WarningCase
{
    const char* label;
    const char* name;
    // The library: a built grammar's language, a fixture library, or a file the test writes.
    const char* library;
    const char* libraryText; // written to the library path when not null
    const char* definition;  // the definition's file name in the test's syntax folder
    bool writeDefinition;
    const char* warning;
    friend void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.label; }
};

class SyntaxGrammarWarnings : public SyntaxFixture, public ::testing::WithParamInterface<WarningCase>
{
};

TEST_P(SyntaxGrammarWarnings, EachFailureSaysWhatIsMissing)
{
    const WarningCase& c = GetParam();
    RSyntax syntax;
    syntax.fName = QString::fromUtf8(c.name);
    QString library = QString::fromUtf8(c.library);
    if (c.libraryText) {
        library = SyntaxDir() + QLatin1Char('/') + library;
        QFile file(library);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.libraryText);
        RSyntax::AllowLibrary(library);
    } else if (library.startsWith(QLatin1String("fixture:"))) {
        library = FixtureLibrary(c.library + 8);
    }
    syntax.fDLLFile = library;
    syntax.fSyntaxFile = QStringLiteral("($SYNTAX_DIR)/") + QString::fromUtf8(c.definition);
    if (c.writeDefinition) {
        QFile file(SyntaxDir() + QLatin1Char('/') + QString::fromUtf8(c.definition));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("(identifier) @variable\n");
    }
    EXPECT_EQ(syntax.InstallSyntax(), -1);
    EXPECT_EQ(Warnings(), QStringList{QString::fromUtf8(c.warning)});
    EXPECT_EQ(syntax.CreateMaps(), -1);
    EXPECT_EQ(syntax.fHighlightMap, nullptr);
    EXPECT_EQ(syntax.fNeedRebuild.load(), 1) << "tried again at the next use";
}

INSTANTIATE_TEST_SUITE_P(
    , SyntaxGrammarWarnings,
    ::testing::Values(
        WarningCase{"NoGrammarShipped", "&Ada", "($SYNTAX_DLL_DIR)/libtree-sitter-ada.so", nullptr, "ada.syntaxzyq",
                    true, "Error in syntax 'Ada'. Library 'libtree-sitter-ada.so' not found."},
        WarningCase{
            "NotALibrary", "&Junk", "libtree-sitter-junk.so", "not a library", "junk.syntaxzyq", true,
            "Error in syntax 'Junk'. Library 'libtree-sitter-junk.so' could not be loaded (check 32 vs 64 bit)."},
        WarningCase{
            "RefusedAbi", "&New", "fixture:libtree-sitter-abi16.so", nullptr, "new.syntaxzyq", true,
            "Error in syntax 'New'. Library 'libtree-sitter-abi16.so' could not be loaded (check 32 vs 64 bit)."},
        WarningCase{"NoEntryPoint", "&None", "fixture:libtree-sitter-noentry.so", nullptr, "none.syntaxzyq", true,
                    "Error in syntax 'None'. Function 'tree_sitter_noentry' not found in 'libtree-sitter-noentry.so'."},
        WarningCase{"NoDefinition", "&G&o", "($SYNTAX_DLL_DIR)/libtree-sitter-go.so", nullptr, "nowhere.syntaxzyq",
                    false, "Error in syntax 'Go'. File 'nowhere.syntaxzyq' not found."}),
    [](const ::testing::TestParamInfo<WarningCase>& info) { return std::string(info.param.label); });

TEST_F(SyntaxGrammar, AFailedResolutionIsTriedAgain)
{
    RSyntax syntax;
    syntax.fName = QStringLiteral("&None");
    syntax.fDLLFile = FixtureLibrary("libtree-sitter-noentry.so");
    syntax.fSyntaxFile = QStringLiteral("($SYNTAX_DIR)/go.syntaxzyq");
    EXPECT_EQ(syntax.InstallSyntax(), -1);
    EXPECT_EQ(syntax.LoadDLLPointer(), RSyntax::kNoEntryPoint);
    EXPECT_EQ(syntax.GetLanguage(), nullptr);
    EXPECT_EQ(syntax.InstallSyntax(), -1);
    EXPECT_EQ(Warnings().size(), 2);
    // The same definition with a library that now has its entry point: no restart needed.
    syntax.fDLLFile = QStringLiteral("($SYNTAX_DLL_DIR)/libtree-sitter-go.so");
    EXPECT_EQ(syntax.InstallSyntax(), 0);
    EXPECT_NE(syntax.GetLanguage(), nullptr);
    // Once resolved, nothing more is checked.
    syntax.fDLLFile = QStringLiteral("/nowhere/libtree-sitter-go.so");
    EXPECT_EQ(syntax.InstallSyntax(), 0);
    EXPECT_EQ(Warnings().size(), 2);
}

// The map builds of every paint try a missing library again but say so once; opening a document of the syntax, or
// refreshing its definition, says it again, and the library found later is used at once.
TEST_F(SyntaxGrammar, APaintRetriesAMissingLibraryWithoutRepeatingItsWarning)
{
    RSyntax syntax;
    syntax.fName = QStringLiteral("&Zig");
    syntax.fDLLFile = QStringLiteral("/nowhere/libtree-sitter-go.so");
    syntax.fSyntaxFile = QStringLiteral("($SYNTAX_DIR)/go.syntaxzyq");
    const QStringList once{QStringLiteral("Error in syntax 'Zig'. Library 'libtree-sitter-go.so' not found.")};
    EXPECT_EQ(syntax.CreateMaps(), -1);
    EXPECT_EQ(syntax.CreateMaps(), -1);
    EXPECT_EQ(Warnings(), once);
    EXPECT_EQ(syntax.InstallSyntax(), -1);
    EXPECT_EQ(syntax.CreateMaps(), -1);
    EXPECT_EQ(Warnings().size(), 2);
    syntax.SetNeedRebuild(1);
    EXPECT_EQ(syntax.CreateMaps(), -1);
    EXPECT_EQ(Warnings().size(), 3);
    syntax.fDLLFile = QStringLiteral("($SYNTAX_DLL_DIR)/libtree-sitter-go.so");
    EXPECT_EQ(syntax.CreateMaps(), 0);
    EXPECT_NE(syntax.fHighlightMap, nullptr);
}

// Options > OK puts copies of the dialog's copies in place of every syntax: the next paints of a document whose
// grammar is missing stay quiet about what its opening said, and the next document opened says it again.
TEST_F(SyntaxGrammar, TheOptionsDialogsCopiesKeepAReportedWarningReported)
{
    RSyntax* ada = R_SyntaxList().FindSyntax(6); // no grammar ships for Ada
    ASSERT_NE(ada, nullptr);
    EXPECT_EQ(ada->InstallSyntax(), -1);
    EXPECT_EQ(ada->CreateMaps(), -1);
    const QString said = QStringLiteral("Error in syntax 'Ada'. Library 'libtree-sitter-ada.so' not found.");
    ASSERT_EQ(Warnings(), QStringList{said});
    RList working;
    RSyntaxList::CopySyntaxes(working, R_SyntaxList());
    RSyntaxList::CopySyntaxes(R_SyntaxList(), working);
    RSyntaxList::ClearSyntaxes(working);
    ada = R_SyntaxList().FindSyntax(6);
    EXPECT_EQ(ada->CreateMaps(), -1);
    EXPECT_EQ(ada->CreateMaps(), -1);
    EXPECT_EQ(Warnings(), QStringList{said});
    EXPECT_EQ(ada->InstallSyntax(), -1);
    EXPECT_EQ(Warnings(), (QStringList{said, said}));
}

TEST_F(SyntaxGrammar, AMissingDefinitionIsExtractedFromTheArchive)
{
    RSyntax* go = R_SyntaxList().FindSyntax(18);
    const QString file = SyntaxDir() + QStringLiteral("/go.syntaxzyq");
    ASSERT_FALSE(QFile::exists(file));
    EXPECT_NE(go->InstallSyntaxFile(), 0);
    QFile shipped(QString::fromUtf8(buildpaths::ResourceSyntaxDir()) + QStringLiteral("/go.syntaxzyq"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadAll(file), shipped.readAll());
    // A file the user changed is left as it is.
    {
        QFile mine(file);
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("(identifier) @variable\n");
    }
    EXPECT_EQ(go->InstallSyntax(), 0);
    EXPECT_EQ(ReadAll(file), QByteArray("(identifier) @variable\n"));
    EXPECT_TRUE(Warnings().isEmpty());
}

// A library is code: one named from outside the grammar folders loads only once the user chose it.
TEST_F(SyntaxGrammar, ALibraryOutsideTheGrammarFoldersLoadsOnlyWhenChosen)
{
    const QString copy = SyntaxDir() + QStringLiteral("/libtree-sitter-go.so");
    ASSERT_TRUE(QFile::copy(GrammarDir() + QStringLiteral("/libtree-sitter-go.so"), copy));
    RSyntax syntax;
    syntax.fName = QStringLiteral("Go");
    syntax.fDLLFile = copy;
    EXPECT_FALSE(RSyntax::IsLibraryAllowed(copy));
    EXPECT_EQ(syntax.LoadDLLPointer(), RSyntax::kLibraryNotLoadable);
    EXPECT_EQ(syntax.GetLanguage(), nullptr);
    EXPECT_TRUE(RSyntax::IsLibraryAllowed(GrammarDir() + QStringLiteral("/libtree-sitter-go.so")));

    RSyntax::AllowLibrary(copy);
    EXPECT_EQ(syntax.LoadDLLPointer(), 0);
    EXPECT_NE(syntax.GetLanguage(), nullptr);
}

} // namespace
