#include "RConfig.h"
#include "RSettingsStream.h"
#include "RUtilFile.h"
#include "TestFiles.h"
#include "ThemeFixture.h"

#include <QFile>
#include <QtEndian>
#include <csignal>
#include <sys/resource.h>

using namespace RSlot;

namespace {

QByteArray Bytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Put(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

int IntAt(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<qint32>(bytes.constData() + at);
}

} // namespace

class ThemeFile : public ThemeFixture
{
protected:
    QString path(const char* name) const { return fDir.Path(QLatin1String(name)); }

    // Import that records the message it shows.
    int Import(RTheme& t, const QString& name, QString* message = nullptr)
    {
        gSuppressErrors = false;
        BoxCloser closer;
        const int result = t.Import(name);
        gSuppressErrors = true;
        if (message)
            *message = closer.seen.empty() ? QString() : closer.seen[0].text;
        return result;
    }

    TestDir fDir;
};

TEST_F(ThemeFile, BuiltInThemeExportsNoEntriesItsNameAndItsStyles)
{
    theme().ChangeTheme(QStringLiteral("Midnight"), 1, 0);
    ASSERT_EQ(theme().Export(path("a.ztm")), 0);
    const QByteArray bytes = Bytes(path("a.ztm"));
    ASSERT_GT(bytes.size(), 40);
    EXPECT_EQ(bytes.left(4), QByteArray("%THM"));
    EXPECT_EQ(IntAt(bytes, 4), 4);
    EXPECT_EQ(IntAt(bytes, 8), 0);
    EXPECT_EQ(IntAt(bytes, 12), 0x300);
    EXPECT_EQ(IntAt(bytes, 20), 0);
    EXPECT_EQ(IntAt(bytes, 24), 8); // "Midnight"
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 28), 8),
              QStringLiteral("Midnight"));
    EXPECT_EQ(IntAt(bytes, 44), int(theme().fStyles.size()));
    EXPECT_EQ(bytes.right(8).left(4), QByteArray("%EOF"));
    EXPECT_EQ(IntAt(bytes, bytes.size() - 4), 1);
}

TEST_F(ThemeFile, CustomThemeExportsItsEntriesFirstAndItsBase)
{
    theme().fCustomBase = QStringLiteral("Rain Cloud");
    theme().fCustomCount = 3;
    theme().fCustomIndex = {300, 5, 9};
    theme().fCustomColor = {0x1, 0x2, 0x3};
    theme().ChangeTheme(QStringLiteral("Custom"), 1, 0);
    theme().SetColor(2, 0x22);
    theme().SetModified(2, 1);
    theme().SetColor(200, 0x33);
    theme().SetModified(200, 1);
    ASSERT_EQ(theme().Export(path("c.ztm")), 0);
    const QByteArray bytes = Bytes(path("c.ztm"));
    EXPECT_EQ(IntAt(bytes, 8), 5);
    const int expected[5][2] = {{300, 1}, {5, 2}, {9, 3}, {2, 0x22}, {200, 0x33}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(IntAt(bytes, 12 + 8 * i), expected[i][0]) << i;
        EXPECT_EQ(IntAt(bytes, 16 + 8 * i), expected[i][1]) << i;
    }
    EXPECT_EQ(IntAt(bytes, 64), 10); // "Rain Cloud" after native, flags and rounded
}

TEST_F(ThemeFile, ExportAndImportCarryColoursBitsAndStyleColoursButNotBoldness)
{
    theme().ChangeTheme(QStringLiteral("Blue Sky"), 1, 0);
    theme().SetColor(EditorBack, 0xC4D5E6);
    theme().SetModified(EditorBack, 1);
    theme().fNative = 0x1234;
    theme().fFlags = 0x55;
    theme().fRounded = 0x21;
    RSyntaxStyle* keyword = theme().FindSyntaxStyle(QStringLiteral("keyword"));
    ASSERT_NE(keyword, nullptr);
    keyword->fColor = RTextColor(0x010101, 0x020202);
    keyword->fBold = 1;
    const RTextColor light(3, 4);
    const RTextColor dark(5, 6);
    theme().AddSyntaxStyle(QStringLiteral("mine"), RTextColor(), 1, 0, 1, &light, &dark);
    ASSERT_EQ(theme().Export(path("Ocean.ztm")), 0);

    RTheme other;
    ASSERT_EQ(Import(other, path("Ocean.ztm")), 0);
    EXPECT_EQ(other.fCustomName, QStringLiteral("Ocean"));
    EXPECT_EQ(other.fCustomBase, QStringLiteral("Blue Sky"));
    EXPECT_EQ(other.GetThemeList(0, 0, 0, 1).last(), QStringLiteral("Custom (Ocean)"));
    other.ChangeTheme(QStringLiteral("Custom"), 1, 0);
    EXPECT_EQ(other.GetColor(EditorBack), 0xC4D5E6);
    EXPECT_EQ(other.fNative, 0x1234);
    EXPECT_EQ(other.fFlags, 0x55);
    EXPECT_EQ(other.fRounded, 0x21);
    const RSyntaxStyle* imported = other.FindSyntaxStyle(QStringLiteral("keyword"));
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->fColor, RTextColor(0x010101, 0x020202));
    EXPECT_EQ(imported->fBold, 0);
    const RSyntaxStyle* mine = other.FindSyntaxStyle(QStringLiteral("mine"));
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->fColor, light);
    EXPECT_EQ(mine->fDefaultDarkColor, dark);
    EXPECT_EQ(mine->fBold, 0);
}

// Files written as older versions: header, entries, native, flags, [rounded], base, [styles].
QByteArray OldFile(int version, const QString& base)
{
    QByteArray bytes("%THM");
    auto put = [&bytes](int v) {
        char b[4];
        qToLittleEndian<qint32>(v, b);
        bytes.append(b, 4);
    };
    put(version);
    put(1);
    put(13);
    put(0x777777);
    put(0x11);
    put(0x22);
    if (version > 3)
        put(0x33);
    put(int(base.size()));
    bytes.append(reinterpret_cast<const char*>(base.utf16()), base.size() * 2);
    if (version > 1) {
        put(1);
        put(4);
        bytes.append(reinterpret_cast<const char*>(u"abcd"), 8);
        put(0x10);
        put(0x20);
        put(0);
        put(1);
        if (version > 2) {
            for (int i = 0; i < 8; ++i)
                put(0x100 + i);
        }
    }
    bytes.append("%EOF");
    put(1);
    return bytes;
}

class ThemeFileVersions : public ThemeFile, public ::testing::WithParamInterface<int>
{
};

TEST_P(ThemeFileVersions, OlderFilesReadWhatTheyHold)
{
    const int version = GetParam();
    Put(path("old.ztm"), OldFile(version, QStringLiteral("Midnight")));
    theme().fCustomRounded = 0x44;
    ASSERT_EQ(Import(theme(), path("old.ztm")), 0);
    EXPECT_EQ(theme().fCustomCount, 1);
    EXPECT_EQ(theme().fCustomIndex, std::vector<int32_t>({13}));
    EXPECT_EQ(theme().fCustomNative, 0x11);
    EXPECT_EQ(theme().fCustomFlags, 0x22);
    EXPECT_EQ(theme().fCustomRounded, version > 3 ? 0x33 : 0x44);
    EXPECT_EQ(theme().fCustomBase, QStringLiteral("Midnight"));
    if (version == 1) {
        EXPECT_EQ(theme().fCustomStyles, nullptr);
        return;
    }
    ASSERT_NE(theme().fCustomStyles, nullptr);
    ASSERT_EQ(theme().fCustomStyles->size(), 1u);
    const RSyntaxStyle& s = *theme().fCustomStyles->front();
    EXPECT_EQ(s.fName, QStringLiteral("abcd"));
    EXPECT_EQ(s.fCustom, 1);
    EXPECT_EQ(s.fDarkColor, version > 2 ? RTextColor(0x102, 0x103) : RTextColor(-1, -1));
}

INSTANTIATE_TEST_SUITE_P(, ThemeFileVersions, ::testing::Values(1, 2, 3, 4));

struct RefusedCase
{
    const char* label;
    QByteArray bytes;
    const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.label;
}

class ThemeFileRefused : public ThemeFile, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(ThemeFileRefused, MessageAndNothingChanged)
{
    const RefusedCase& c = GetParam();
    Put(path("bad.ztm"), c.bytes);
    theme().fCustomName = QStringLiteral("Before");
    theme().fCustomBase = QStringLiteral("Midnight");
    theme().fCustomCount = 1;
    theme().fCustomIndex = {1};
    theme().fCustomColor = {2};
    theme().fCustomRounded = 9;
    QString message;
    EXPECT_EQ(Import(theme(), path("bad.ztm"), &message), -1);
    EXPECT_TRUE(message.contains(QStringLiteral("The file '") + path("bad.ztm") + QLatin1String(c.message)))
        << message.toStdString();
    EXPECT_EQ(theme().fCustomName, QStringLiteral("Before"));
    EXPECT_EQ(theme().fCustomBase, QStringLiteral("Midnight"));
    EXPECT_EQ(theme().fCustomCount, 1);
    EXPECT_EQ(theme().fCustomIndex, std::vector<int32_t>({1}));
    EXPECT_EQ(theme().fCustomRounded, 9);
    EXPECT_EQ(theme().fCustomStyles, nullptr);
}

QByteArray WithCount(int count)
{
    QByteArray bytes = OldFile(4, QStringLiteral("x"));
    qToLittleEndian<qint32>(count, bytes.data() + 8);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    , ThemeFileRefused,
    ::testing::Values(RefusedCase{"Newer", OldFile(5, QStringLiteral("x")),
                                  "' is from a newer version of Zyq Editor and cannot be read."},
                      RefusedCase{"Bookmarks", QByteArray("%ZBK\x06\0\0\0", 8),
                                  "' does not seem to be a valid theme file. No data could be imported."},
                      RefusedCase{"Empty", QByteArray(),
                                  "' does not seem to be a valid theme file. No data could be imported."},
                      RefusedCase{"NegativeCount", WithCount(-1), "' does not contain any valid records."},
                      RefusedCase{"HugeCount", WithCount(0x7FFFFFFF), "' does not contain any valid records."},
                      RefusedCase{"CutInTheBase", OldFile(4, QStringLiteral("Midnight")).left(40),
                                  "' does not contain any valid records."}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.label); });

TEST_F(ThemeFile, EveryTruncationIsRefusedWithoutChange)
{
    theme().ChangeTheme(QStringLiteral("Blue Sky"), 1, 0);
    theme().SetColor(EditorBack, 0x445566);
    theme().SetModified(EditorBack, 1);
    // Two styles keep the file short enough to cut at every byte.
    theme().fStyles.resize(2);
    ASSERT_EQ(theme().Export(path("whole.ztm")), 0);
    const QByteArray whole = Bytes(path("whole.ztm"));
    // The end tag is not read; everything before it must be there.
    const qsizetype needed = whole.size() - 8;
    RTheme other;
    other.fCustomName = QStringLiteral("Before");
    for (qsizetype n = 0; n < needed; ++n) {
        Put(path("cut.ztm"), whole.left(n));
        ASSERT_EQ(other.Import(path("cut.ztm")), -1) << n;
        ASSERT_EQ(other.fCustomName, QStringLiteral("Before")) << n;
    }
    Put(path("cut.ztm"), whole.left(needed));
    EXPECT_EQ(other.Import(path("cut.ztm")), 0);
}

// A full disk, stood in for by a file size limit: the write fails, and no partial file is left.
TEST_F(ThemeFile, FailedWriteLeavesNoFileAndReportsIt)
{
    gSuppressErrors = false;
    {
        BoxCloser closer;
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 64;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const int result = theme().Export(path("full.ztm"));
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(result, -1);
        EXPECT_FALSE(QFile::exists(path("full.ztm")));
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_TRUE(closer.seen[0].text.contains(QStringLiteral("Could not open file '") + path("full.ztm") +
                                                 QStringLiteral("' for writing.")));
    }
    {
        BoxCloser closer;
        EXPECT_EQ(theme().Export(path("missing/folder/x.ztm")), -1);
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_FALSE(QFile::exists(path("missing/folder/x.ztm")));
    }
    gSuppressErrors = true;
}
