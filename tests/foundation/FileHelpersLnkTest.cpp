#include "RUtilLnk.h"
#include "TestFiles.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

enum : quint32
{
    kIdList = 0x01,
    kLinkInfo = 0x02,
    kName = 0x04,
    kRelative = 0x08,
    kWorkingDir = 0x10,
    kUnicode = 0x80,
    kRelativeFlags = kRelative | kWorkingDir | kUnicode,
};

void PutU16(QByteArray& bytes, quint16 value)
{
    char le[2];
    qToLittleEndian(value, le);
    bytes.append(le, 2);
}

void PutU32(QByteArray& bytes, quint32 value)
{
    char le[4];
    qToLittleEndian(value, le);
    bytes.append(le, 4);
}

void SetU32(QByteArray& bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

void PutUnits(QByteArray& bytes, const QString& text)
{
    for (QChar c : text)
        PutU16(bytes, c.unicode());
}

// The 76-byte header: its size, the class id 00021401-0000-0000-C000-000000000046, the link flags.
QByteArray Header(quint32 flags)
{
    QByteArray bytes;
    PutU32(bytes, 0x4C);
    bytes.append("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);
    PutU32(bytes, flags);
    bytes.append(76 - bytes.size(), '\0');
    return bytes;
}

QByteArray IdList(const QByteArray& items)
{
    QByteArray bytes;
    PutU16(bytes, quint16(items.size()));
    return bytes + items;
}

// Link information with the local base path and common path suffix as 8-bit strings (header of 28 bytes).
QByteArray LinkInfo8Bit(const QByteArray& basePath, const QByteArray& suffix, quint32 infoFlags = 1)
{
    const quint32 baseAt = 28;
    const quint32 suffixAt = baseAt + quint32(basePath.size()) + 1;
    QByteArray bytes;
    for (quint32 value : {quint32(0), quint32(28), infoFlags, quint32(0), baseAt, quint32(0), suffixAt})
        PutU32(bytes, value);
    bytes += basePath + '\0' + suffix + '\0';
    SetU32(bytes, 0, quint32(bytes.size()));
    return bytes;
}

// The same with a 36-byte header whose last two values point at UTF-16 copies; the 8-bit copies say "ANSI" so that
// a reader taking the wrong ones shows.
QByteArray LinkInfoUnicode(const QString& basePath, const QString& suffix)
{
    QByteArray bytes(36, '\0');
    const quint32 ansiBase = 36;
    bytes += QByteArray("ANSI\0ANSI\0", 10);
    const quint32 unicodeBase = quint32(bytes.size());
    PutUnits(bytes, basePath);
    PutU16(bytes, 0);
    const quint32 unicodeSuffix = quint32(bytes.size());
    PutUnits(bytes, suffix);
    PutU16(bytes, 0);
    const quint32 values[9] = {quint32(bytes.size()), 36, 1, 0, ansiBase, 0, ansiBase + 5, unicodeBase, unicodeSuffix};
    for (int i = 0; i < 9; ++i)
        SetU32(bytes, 4 * i, values[i]);
    return bytes;
}

QByteArray StringData(const QString& text)
{
    QByteArray bytes;
    PutU16(bytes, quint16(text.size()));
    PutUnits(bytes, text);
    return bytes;
}

// A link with every part this reader looks at: an id list, Unicode link information, a name, a relative path and
// a working folder, the last string ending the file.
QByteArray FullLink()
{
    return Header(kIdList | kLinkInfo | kName | kRelativeFlags) + IdList(QByteArray(10, 'i')) +
           LinkInfoUnicode(QString::fromUtf8("/mnt/\xC3\xBC/"), QString::fromUtf8("\xC3\xA4.txt")) +
           StringData("A name") + StringData("../data//x.bin") + StringData("/home/u/docs/");
}

struct Outcome
{
    int result;
    QString name;
    QString target;
};

Outcome Dereference(const TestDir& dir, const QByteArray& bytes)
{
    Outcome outcome;
    outcome.name = dir.Write("link.lnk", bytes);
    outcome.target = QStringLiteral("unchanged");
    outcome.result = R_DereferenceLnkFile(outcome.name, outcome.target);
    return outcome;
}

class EnvGuard
{
public:
    EnvGuard(const char* name, const QByteArray* value) : fName(name), fHad(qEnvironmentVariableIsSet(name))
    {
        fOld = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvGuard()
    {
        if (fHad)
            qputenv(fName, fOld);
        else
            qunsetenv(fName);
    }

private:
    const char* fName;
    bool fHad;
    QByteArray fOld;
};

} // namespace

TEST(FileHelpersLnk, ResolvesTargets)
{
    const QByteArray srv("/srv");
    EnvGuard root("ZYQ_LNK_ROOT", &srv);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString expectedName;
        QString expectedTarget;
    };
    const Case cases[] = {
        {"working folder and relative path",
         Header(kRelativeFlags) + StringData("../data//x.bin") + StringData("/home/u/docs/"), "/home/u/data/x.bin",
         "/home/u/data/x.bin"},
        {"variables in the working folder",
         Header(kRelativeFlags) + StringData("a/./b/") + StringData("%ZYQ_LNK_ROOT%/docs"), "/srv/docs/a/b",
         "/srv/docs/a/b"},
        {"absolute relative path", Header(kRelativeFlags) + StringData("/etc/x") + StringData("/home"), "/etc/x",
         "/etc/x"},
        {"8-bit link information", Header(kLinkInfo) + LinkInfo8Bit("/mnt/c/", "file.txt"), "/mnt/c/file.txt",
         "unchanged"},
        {"link information before the relative path", FullLink(), QString::fromUtf8("/mnt/\xC3\xBC/\xC3\xA4.txt"),
         "/home/u/data/x.bin"},
        {"link information and an empty name string",
         Header(kLinkInfo | kName) + LinkInfo8Bit("/a/", "b") + StringData(QString()), "/a/b", "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDir dir;
        const Outcome outcome = Dereference(dir, c.bytes);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.name, c.expectedName);
        EXPECT_EQ(outcome.target, c.expectedTarget);
    }
}

TEST(FileHelpersLnk, LinksWithoutTargetLeaveTheName)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"no flags", Header(0)},
        {"only an id list and a name", Header(kIdList | kName) + IdList("items") + StringData("n")},
        {"link information without a local path", Header(kLinkInfo) + LinkInfo8Bit("/a/", "b", 0)},
        {"relative path that is not Unicode", Header(kRelative | kWorkingDir) + StringData("x") + StringData("/home")},
        {"relative path without working folder", Header(kRelative | kUnicode) + StringData("x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDir dir;
        const QString file = dir.Path("link.lnk");
        const Outcome outcome = Dereference(dir, c.bytes);
        EXPECT_EQ(outcome.result, -1);
        EXPECT_EQ(outcome.name, file);
        EXPECT_EQ(outcome.target, "unchanged");
    }

    QString name = TestDir().Path("missing.lnk");
    const QString before = name;
    QString target;
    EXPECT_EQ(R_DereferenceLnkFile(name, target), -1);
    EXPECT_EQ(name, before);
}

TEST(FileHelpersLnk, TruncatedFilesFail)
{
    const QByteArray full = FullLink();
    TestDir dir;
    for (qsizetype length = 0; length < full.size(); ++length) {
        const Outcome outcome = Dereference(dir, full.left(length));
        ASSERT_EQ(outcome.result, -1) << "length " << length;
        ASSERT_EQ(outcome.name, dir.Path("link.lnk"));
        ASSERT_EQ(outcome.target, "unchanged");
    }
    EXPECT_EQ(Dereference(dir, full).result, 0);
}

TEST(FileHelpersLnk, OffsetsOutOfRangeFail)
{
    QByteArray unicode = Header(kLinkInfo) + LinkInfoUnicode("/a/", "b");
    SetU32(unicode, 76 + 28, 0xFFFFFFF0u);
    QByteArray eightBit = Header(kLinkInfo) + LinkInfo8Bit("/a/", "b");
    SetU32(eightBit, 76 + 24, 0x7FFFFFFFu);
    QByteArray unterminated = Header(kLinkInfo) + LinkInfo8Bit("/a/", "b");
    unterminated.chop(1);
    QByteArray hugeInfo = Header(kLinkInfo | kName) + LinkInfo8Bit("/a/", "b") + StringData("n");
    SetU32(hugeInfo, 76, 0xFFFFFFFFu);
    QByteArray longString = Header(kRelativeFlags) + StringData("x") + StringData("/home");
    longString[76] = char(0xFF);
    longString[77] = char(0xFF);

    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"Unicode base path offset", unicode},
        {"8-bit suffix offset", eightBit},
        {"8-bit suffix without terminator", unterminated},
        {"link information size", hugeInfo},
        {"id list size", Header(kIdList | kName) + IdList("items").replace(0, 2, "\xFF\xFF") + StringData("n")},
        {"string count", longString},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDir dir;
        const Outcome outcome = Dereference(dir, c.bytes);
        EXPECT_EQ(outcome.result, -1);
        EXPECT_EQ(outcome.name, dir.Path("link.lnk"));
    }
}

TEST(FileHelpersLnk, ExpandEnvironmentVariables)
{
    const QByteArray value("v");
    const QByteArray self("<%ZYQ_LNK_SELF%>");
    const QByteArray utf8("\xC3\xBC");
    EnvGuard profile("USERPROFILE", nullptr);
    EnvGuard a("ZYQ_LNK_A", &value);
    EnvGuard s("ZYQ_LNK_SELF", &self);
    EnvGuard u("ZYQ_LNK_U", &utf8);
    struct Case
    {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"%USERPROFILE%\\x", "\\x"},
        {"%ZYQ_LNK_A%-%ZYQ_LNK_A%", "v-v"},
        {"%ZYQ_LNK_SELF%/%ZYQ_LNK_A%", "<%ZYQ_LNK_SELF%>/v"}, // an inserted value is not expanded again
        {"%ZYQ_LNK_U%", "\xC3\xBC"},
        {"%not a name%", "%not a name%"},
        {"100% sure", "100% sure"},
        {"%%ZYQ_LNK_A%%", "%v%"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R_ExpandLnkEnvVars(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}
