#include "OpenWindowFixture.h"
#include "RConfig.h"
#include "RFileFactory.h"
#include "RInterface.h"
#include "RInterfaceHistory.h"
#include "RLinefeeds.h"
#include "ScopedSyntaxes.h"

#include <functional>
#include <memory>
#include <ostream>

namespace {

QByteArray AllBytes()
{
    QByteArray bytes(256, '\0');
    for (int i = 0; i < 256; ++i)
        bytes[i] = char(i);
    return bytes;
}

QString ProfileName(TFormEdit* window)
{
    return window && window->GetInterface() ? window->GetInterface()->fName : QString();
}

} // namespace

using ProfileDetect = OpenWindowFixture;

// What a window opened with automatic detection shows, from the name and the first bytes.
struct DetectCase
{
    const char* label;
    const char* name;
    QByteArray bytes;
    const char* profile;
    int charSet; // the window's character set, -1 not checked

    friend void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.label; }
};

class ProfileDetectOpen : public OpenWindowFixture, public ::testing::WithParamInterface<DetectCase>
{
};

TEST_P(ProfileDetectOpen, ChoosesTheProfile)
{
    const DetectCase& c = GetParam();
    auto* masked = new RInterface;
    masked->fName = QStringLiteral("&Masked");
    masked->fID = 900;
    masked->fFileMask = QStringLiteral("*.msk");
    gConfig->fInterfaces.Add(masked);
    gConfig->fAutoInterface = 1;

    TFormEdit* window = nullptr;
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, fDir.Write(QString::fromLatin1(c.name), c.bytes), nullptr,
                                                    false, 0, true, true, nullptr, -1, -1, -1, -1, 1, -1, &window),
              0);
    EXPECT_EQ(ProfileName(window), QString::fromLatin1(c.profile));
    if (c.charSet != -1) {
        EXPECT_EQ(window->GetCharSetIDValue(), c.charSet);
    }
    // No syntax definitions exist yet.
    EXPECT_EQ(window->GetSyntaxID(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    , ProfileDetectOpen,
    ::testing::Values(DetectCase{"EmptyIsText", "x.dat", QByteArray(), "&Text", -1},
                      DetectCase{"AllBytesAreHex", "x.dat", AllBytes(), "&Hex", -1},
                      DetectCase{"Utf8Mark", "x.dat", QByteArray("\xEF\xBB\xBFhello\nworld\n"), "UTF-&8", 20},
                      DetectCase{"PlainText", "x.dat", QByteArray("one\ntwo\n"), "&Text", -1},
                      // A mask naming the file wins over what the bytes say.
                      DetectCase{"MaskOverBytes", "x.msk", AllBytes(), "&Masked", -1},
                      DetectCase{"MaskOverEmpty", "x.bin", QByteArray(), "&Hex", -1}),
    [](const ::testing::TestParamInfo<DetectCase>& info) { return std::string(info.param.label); });

TEST_F(ProfileDetect, ChosenProfileWhenDetectionIsOff)
{
    gConfig->fAutoInterface = 0;
    gConfig->fOpeningInterface = 3; // "&Unicode"
    TFormEdit* window = nullptr;
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, fDir.Write(QStringLiteral("y.dat"), AllBytes()), nullptr,
                                                    false, 0, true, true, nullptr, -1, -1, -1, -1, 1, -1, &window),
              0);
    EXPECT_EQ(ProfileName(window), QStringLiteral("&Unicode"));
}

// A history entry brings back the view of the file; its syntax only while syntaxes are remembered.
struct HistoryCase
{
    const char* label;
    int rememberProfiles;
    int rememberSyntax;
    const char* profile;
    int charSet;
    int bigEndian;
    int dataWidth;
    int syntax;

    friend void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.label; }
};

class ProfileDetectHistory : public OpenWindowFixture, public ::testing::WithParamInterface<HistoryCase>
{
};

TEST_P(ProfileDetectHistory, RestoresTheRememberedView)
{
    const HistoryCase& c = GetParam();
    gConfig->fRememberInterface = c.rememberProfiles;
    gConfig->fRememberLastSyntax = c.rememberSyntax;
    const QString name = fDir.Write(QStringLiteral("h.dat"), QByteArray("text\n"));
    // Profile "&Hex" (1), big-endian, other profile "&Code" (6), character set 4, 8 bytes per row, syntax 41.
    gConfig->fInterfaceHistory->Add(name, 1, 1, 0, 0, 6, 4, 8, 41);
    ScopedSyntaxes syntaxes;
    syntaxes.AddMatch(12, QStringLiteral("*.dat"));

    TFormEdit* window = nullptr;
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, name, nullptr, false, 0, true, true, nullptr, -1, -1, -1, -1,
                                                    1, -1, &window),
              0);
    EXPECT_EQ(ProfileName(window), QString::fromLatin1(c.profile));
    EXPECT_EQ(window->GetCharSetIDValue(), c.charSet);
    EXPECT_EQ(window->GetEndian(), c.bigEndian);
    EXPECT_EQ(window->GetBytesPerLine(), c.dataWidth);
    EXPECT_EQ(window->GetSyntaxID(), c.syntax);
    EXPECT_EQ(window->IsSyntaxChosen(), c.syntax == 41 ? 1 : 0);
    if (c.rememberProfiles) {
        EXPECT_EQ(window->GetTextInterfaceID(), 6);
    }
}

INSTANTIATE_TEST_SUITE_P(, ProfileDetectHistory,
                         ::testing::Values(HistoryCase{"ProfileAndSyntax", 1, 1, "&Hex", 4, 1, 8, 41},
                                           HistoryCase{"SyntaxDetectedAgain", 1, 0, "&Hex", 4, 1, 8, 12},
                                           HistoryCase{"Forgotten", 0, 1, "&Text", 20, 0, -1, 12}),
                         [](const ::testing::TestParamInfo<HistoryCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(ProfileDetect, LastUsedViewIsRememberedForTheNextOpen)
{
    const QString name = fDir.Write(QStringLiteral("s.dat"), AllBytes());
    TFormEdit* window = nullptr;
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, name, nullptr, false, 0, true, true, nullptr, -1, -1, -1, -1,
                                                    1, -1, &window),
              0);
    ASSERT_EQ(fWindow->MainDocumentNew()->ChangeFileInterface(window, QStringLiteral("&Code"), 1, 0), 0);
    window->SetCharSetID(4);
    window->SetBytesPerLine(0);
    window->SetSyntaxID(33, 1);
    fWindow->MainDocumentNew()->SaveLastUsedInterface(window);

    int profile = 0, bigEndian = 0, wrap = 0, column = 0, other = 0, charSet = 0, width = 0, syntax = 0;
    ASSERT_EQ(
        gConfig->fInterfaceHistory->Find(name, &profile, &bigEndian, &wrap, &column, &other, &charSet, &width, &syntax),
        0);
    EXPECT_EQ(profile, 6);
    EXPECT_EQ(other, 1); // the hex profile it showed before
    EXPECT_EQ(charSet, 4);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(syntax, 33);
}

TEST_F(ProfileDetect, NewFileTakesTheDefaultProfileForNewFiles)
{
    gConfig->fCreatingInterface = 1; // "&Hex"
    // A history entry under the new name is no file of the user's.
    gConfig->fInterfaceHistory->Add(QStringLiteral("Untitled1"), 3, 0, 0, 0, -1, -1, -1, -1);
    TFormEdit* window = fWindow->MainDocumentNew()->CreateFile(0, false);
    ASSERT_TRUE(window);
    EXPECT_EQ(ProfileName(window), QStringLiteral("&Hex"));
    EXPECT_EQ(ProfileName(fWindow->MainDocumentNew()->CreateFile(1, false)), QStringLiteral("&Script"));
    EXPECT_EQ(ProfileName(fWindow->MainDocumentNew()->CreateFile(2, false)), QStringLiteral("&Template"));
}

TEST_F(ProfileDetect, TextWindowWithoutLinesFallsBackToHex)
{
    TFormEdit* window = nullptr;
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, fDir.Write(QStringLiteral("t.dat"), QByteArray("a\nb\n")),
                                                    nullptr, false, 0, true, true, nullptr, -1, -1, -1, -1, 1, -1,
                                                    &window),
              0);
    ASSERT_EQ(ProfileName(window), QStringLiteral("&Text"));
    ASSERT_TRUE(window->GetLinefeeds());
    fWindow->MainDocumentNew()->CheckValidInterface(window);
    EXPECT_EQ(ProfileName(window), QStringLiteral("&Text"));

    window->GetLinefeeds()->Clear();
    fWindow->MainDocumentNew()->CheckValidInterface(window);
    EXPECT_EQ(ProfileName(window), QStringLiteral("&Hex"));
    EXPECT_TRUE(window->HasHexInterface());
    // Back in text the index is built anew from the bytes.
    ASSERT_EQ(fWindow->MainDocumentNew()->ChangeFileInterface(window, QStringLiteral("&Text"), 0, 0), 0);
    EXPECT_EQ(ProfileName(window), QStringLiteral("&Text"));
    ASSERT_TRUE(window->GetLinefeeds());
    EXPECT_GE(window->GetLinefeeds()->GetNumLines(), 2);
}

// Detection from the bytes alone never looks at the name: an empty x.bin reads as text, although the
// hex profile's mask would claim the name when a window opens it.
TEST_F(ProfileDetect, BytesAloneIgnoreTheName)
{
    for (const auto& [bytes, profile] : {std::pair{QByteArray(), "&Text"}, std::pair{AllBytes(), "&Hex"}}) {
        std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        ASSERT_EQ(file->Open(fDir.Write(QStringLiteral("x.bin"), bytes), 1), 0);
        int endian = -1;
        int charSet = -1;
        RInterface* found = fWindow->MainDocumentNew()->AutoDetectInterface(file.get(), &endian, &charSet);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->fName, QString::fromLatin1(profile));
    }
}

TEST_F(ProfileDetect, SyntaxFromFullNameBeforeBaseName)
{
    const QString name = fDir.Write(QStringLiteral("x.c"), QByteArray("int x;\n"));
    RFile* file = RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile);
    ASSERT_EQ(file->Open(name, 1), 0);
    // First in the list but only for the base name; the second matches the full name.
    ScopedSyntaxes syntaxes;
    syntaxes.AddMatch(10, QStringLiteral("x.c"));
    syntaxes.AddMatch(11, QStringLiteral("*/x.c"));
    EXPECT_EQ(fWindow->MainDocumentNew()->AutoDetectSyntax(file, -1, 0), 11);
    syntaxes.Clear();
    syntaxes.AddMatch(10, QStringLiteral("x.c"));
    EXPECT_EQ(fWindow->MainDocumentNew()->AutoDetectSyntax(file, -1, 0), 10);
    syntaxes.Clear();
    syntaxes.AddMatch(12, QString());
    syntaxes.AddMatch(13, QStringLiteral("*.h;*.cpp"));
    EXPECT_EQ(fWindow->MainDocumentNew()->AutoDetectSyntax(file, -1, 0), -1);
    delete file;
}

// Identifying expressions see the first min(size, 2048) bytes; one that fails on the full name is tried again
// with the base name.
struct IdCase
{
    int size;
    int shownCount;

    friend void PrintTo(const IdCase& c, std::ostream* os) { *os << c.size; }
};

class ProfileDetectIdBytes : public OpenWindowFixture, public ::testing::WithParamInterface<IdCase>
{
};

TEST_P(ProfileDetectIdBytes, ExpressionsSeeTheFirstBytes)
{
    const IdCase& c = GetParam();
    QByteArray bytes(c.size, 'q');
    const QString name = fDir.Write(QStringLiteral("i.dat"), bytes);
    RFile* file = RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile);
    ASSERT_EQ(file->Open(name, 1), 0);
    ScopedSyntaxes syntaxes;
    syntaxes.AddMatch(20, QStringLiteral("*.dat"), QStringLiteral("x"));
    // Accepts exactly the bytes it should be shown, and only under the base name: the full-name pass leaves the
    // first one alone to try.
    const QString exact = QStringLiteral("\\Aq{%1}\\z").arg(c.shownCount);
    syntaxes.AddMatch(21, QStringLiteral("i.dat"), exact);
    EXPECT_EQ(fWindow->MainDocumentNew()->AutoDetectSyntax(file, -1, 0), 21);
    syntaxes.Clear();
    syntaxes.AddMatch(21, QStringLiteral("i.dat"), QStringLiteral("\\Aq{%1}\\z").arg(c.shownCount + 1));
    EXPECT_EQ(fWindow->MainDocumentNew()->AutoDetectSyntax(file, -1, 0), -1);
    delete file;
}

INSTANTIATE_TEST_SUITE_P(, ProfileDetectIdBytes,
                         ::testing::Values(IdCase{100, 100}, IdCase{2048, 2048}, IdCase{5000, 2048}),
                         [](const ::testing::TestParamInfo<IdCase>& info) { return std::to_string(info.param.size); });

TEST_F(ProfileDetect, SyntaxGivesProfileAndCalculatorItsOwn)
{
    ScopedSyntaxes syntaxes;
    syntaxes.AddMatch(44, QStringLiteral("*.qqq"), QString(), QStringLiteral("Code"));
    TFormEdit* window = nullptr;
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, fDir.Write(QStringLiteral("z.qqq"), AllBytes()), nullptr,
                                                    false, 0, true, true, nullptr, -1, -1, -1, -1, 1, -1, &window),
              0);
    EXPECT_EQ(ProfileName(window), QStringLiteral("&Code"));
    EXPECT_EQ(window->GetSyntaxID(), 44);
    EXPECT_EQ(window->IsSyntaxChosen(), 0);

    TFormEdit* calculator = fWindow->MainDocumentNew()->CreateFile(3, false);
    ASSERT_TRUE(calculator);
    EXPECT_EQ(calculator->GetSyntaxID(), 2);
    EXPECT_EQ(ProfileName(calculator), QStringLiteral("&Script"));

    // Without highlighting no syntax is chosen at all.
    gConfig->fSyntaxHighlighting = 0;
    TFormEdit* plain = nullptr;
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, fDir.Write(QStringLiteral("w.qqq"), AllBytes()), nullptr,
                                                    false, 0, true, true, nullptr, -1, -1, -1, -1, 1, -1, &plain),
              0);
    EXPECT_EQ(plain->GetSyntaxID(), -1);
    EXPECT_EQ(ProfileName(plain), QStringLiteral("&Hex"));
}
