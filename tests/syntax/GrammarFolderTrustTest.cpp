// Grammar libraries are code: a configuration that names a grammar folder of its own (imported, or written by
// another program) gets none of its libraries loaded until the user agrees, once, to that folder; what the user
// chose is remembered with the file's SHA-256 outside the configuration.

#include "MessagesTestSupport.h"
#include "RGrammarTrust.h"
#include "RStandardPaths.h"
#include "RUtilPath.h"
#include "SyntaxFixture.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace {

QByteArray Sha256Hex(const QString& path)
{
    return QCryptographicHash::hash(ReadAll(path), QCryptographicHash::Sha256).toHex();
}

} // namespace

class GrammarFolderTrust : public SyntaxFixture
{
protected:
    void SetUp() override
    {
        SyntaxFixture::SetUp();
        RGrammarTrust::Reset();
        qputenv("ZYQ_PLANTED_MARKER", QFile::encodeName(Marker()));
        ASSERT_TRUE(QDir().mkpath(Planted()));
        ASSERT_TRUE(QFile::copy(
            QString::fromUtf8(buildpaths::FixtureLibraries()) + QStringLiteral("/planted-grammar.so"), Library()));
        // The configuration, as an imported file would have it: every built-in syntax now looks there.
        fConfig->SetSyntaxDLLDir(Planted());
    }
    void TearDown() override
    {
        qunsetenv("ZYQ_PLANTED_MARKER");
        RGrammarTrust::Reset();
        SyntaxFixture::TearDown();
    }

    QString Planted() const { return QFileInfo(fRoot.Path(QStringLiteral("planted"))).absoluteFilePath(); }
    QString Library() const { return Planted() + QStringLiteral("/libtree-sitter-cpp.so"); }
    QString Marker() const { return fRoot.Path(QStringLiteral("marker")); }
    bool Loaded() const { return QFileInfo::exists(Marker()); }
    // Every built-in syntax asked for its language, as opening a file of each kind would.
    static void InstallEverySyntax()
    {
        for (int i = 0; i < R_SyntaxList().GetCount(); ++i) {
            R_SyntaxList().Get(i)->InstallSyntax();
            R_SyntaxList().Get(i)->GetLanguage();
        }
    }
};

TEST_F(GrammarFolderTrust, APlantedLibraryInTheConfiguredFolderLoadsNothingWithoutTheQuestion)
{
    ASSERT_GT(R_SyntaxList().GetCount(), 0);
    InstallEverySyntax();
    EXPECT_FALSE(Loaded()) << "the planted library ran";
    EXPECT_FALSE(RSyntax::IsLibraryAllowed(Library()));
    RSyntax* cpp = nullptr;
    for (int i = 0; i < R_SyntaxList().GetCount() && !cpp; ++i)
        if (RSyntax::ResolveFilename(R_SyntaxList().Get(i)->fDLLFile) == Library())
            cpp = R_SyntaxList().Get(i);
    ASSERT_NE(cpp, nullptr) << "no built-in syntax loads the planted name";
    EXPECT_EQ(cpp->LoadDLLPointer(), RSyntax::kLibraryNotLoadable);
    EXPECT_TRUE(Warnings().contains(QStringLiteral("Error in syntax '%1'. Library 'libtree-sitter-cpp.so' could not be "
                                                   "loaded (check 32 vs 64 bit).")
                                        .arg(R_RemoveAmpersand(cpp->fName))));
    EXPECT_FALSE(Loaded());
}

TEST_F(GrammarFolderTrust, TheQuestionNamesTheFolderOnceAndNoLoadsNothingFromIt)
{
    {
        // A run without a window has nobody to ask: nothing loads.
        BoxCloser closer(Press(QStringLiteral("&Yes")));
        EXPECT_EQ(RGrammarTrust::CheckConfiguredFolder(fConfig->GetSyntaxDLLDir(1), false), 0);
        EXPECT_TRUE(closer.seen.empty());
    }
    BoxCloser closer(Press(QStringLiteral("&No")));
    EXPECT_EQ(RGrammarTrust::CheckConfiguredFolder(fConfig->GetSyntaxDLLDir(1), true), 0);
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text, RGrammarTrust::QuestionText(Planted()));
    EXPECT_TRUE(closer.seen[0].text.contains(QLatin1Char('\'') + Planted() + QLatin1Char('\'')));
    EXPECT_EQ(closer.seen[0].buttons, (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
    // Once per run.
    EXPECT_EQ(RGrammarTrust::CheckConfiguredFolder(fConfig->GetSyntaxDLLDir(1), true), 0);
    EXPECT_EQ(closer.seen.size(), 1u);
    InstallEverySyntax();
    EXPECT_FALSE(Loaded());
}

TEST_F(GrammarFolderTrust, YesLoadsTheFolderAndRemembersEachLibraryByItsHashOutsideTheConfiguration)
{
    const QString store = fRoot.Path(QStringLiteral("cfg/TrustedGrammars.txt"));
    RGrammarTrust::SetStoreFile(store);
    {
        BoxCloser closer(Press(QStringLiteral("&Yes")));
        EXPECT_EQ(RGrammarTrust::CheckConfiguredFolder(fConfig->GetSyntaxDLLDir(1), true), 1);
        EXPECT_EQ(closer.seen.size(), 1u);
    }
    EXPECT_EQ(ReadAll(store), Sha256Hex(Library()) + '\t' + QFileInfo(Library()).canonicalFilePath().toUtf8() + '\n');
    EXPECT_EQ(QFileInfo(store).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    RSyntax syntax;
    syntax.fName = QStringLiteral("C++");
    syntax.fDLLFile = QStringLiteral("($SYNTAX_DLL_DIR)/libtree-sitter-cpp.so");
    syntax.LoadDLLPointer();
    EXPECT_TRUE(Loaded()) << "the library the user agreed to was not loaded";

    // The next run reads the choice back and asks nothing.
    RGrammarTrust::Reset();
    RGrammarTrust::SetStoreFile(store);
    {
        BoxCloser closer(Press(QStringLiteral("&No")));
        EXPECT_EQ(RGrammarTrust::CheckConfiguredFolder(fConfig->GetSyntaxDLLDir(1), true), -1);
        EXPECT_TRUE(closer.seen.empty());
    }
    EXPECT_TRUE(RSyntax::IsLibraryAllowed(Library()));
    // The same name with other bytes is not what the user agreed to; the question comes again.
    {
        QFile file(Library());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("x");
    }
    EXPECT_FALSE(RSyntax::IsLibraryAllowed(Library()));
    BoxCloser closer(Press(QStringLiteral("&No")));
    EXPECT_EQ(RGrammarTrust::CheckConfiguredFolder(fConfig->GetSyntaxDLLDir(1), true), 0);
    EXPECT_EQ(closer.seen.size(), 1u);
}

TEST_F(GrammarFolderTrust, TheProgramsOwnFolderAndAStoreLineThatIsNoHashAskNothingAndAllowNothingElse)
{
    BoxCloser closer(Press(QStringLiteral("&No")));
    fConfig->SetSyntaxDLLDir(RStandardPaths::GetDefaultSyntaxDLLDir());
    EXPECT_EQ(RGrammarTrust::CheckConfiguredFolder(fConfig->GetSyntaxDLLDir(1), true), -1);
    EXPECT_TRUE(RSyntax::IsLibraryAllowed(GrammarDir() + QStringLiteral("/libtree-sitter-go.so")));
    EXPECT_TRUE(closer.seen.empty());

    // A store written by hand: a short hash, a line without one, empty lines.
    const QString store = fRoot.Write(QStringLiteral("TrustedGrammars.txt"),
                                      "abc\t" + Library().toUtf8() + "\n" + Library().toUtf8() + "\n\n\t\n");
    RGrammarTrust::SetStoreFile(store);
    EXPECT_FALSE(RSyntax::IsLibraryAllowed(Library()));
    const QString link = fRoot.Path(QStringLiteral("grammars"));
    ASSERT_TRUE(QFile::link(GrammarDir(), link));
    // A link to the program's folder leads to the program's own libraries, which load as they are.
    EXPECT_TRUE(RSyntax::IsLibraryAllowed(link + QStringLiteral("/libtree-sitter-go.so")));
    // ".." out of the program's folder leads out of it.
    EXPECT_FALSE(RSyntax::IsLibraryAllowed(GrammarDir() + QStringLiteral("/../../../planted/libtree-sitter-cpp.so")));
}
