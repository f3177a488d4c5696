#include "ClipboardFixture.h"
#include "RImportPass.h"
#include "RStandardPaths.h"

#include <QFileInfo>
#include <QTextCodec>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The import engine as the clipboard meets it: records what it was handed, then "decodes" by prefixing the text
// with "decoded:" and returns the chosen result.
struct FakeImport
{
    static inline int result = 0;
    static inline int calls = 0;
    static inline int format = -1;
    static inline QString fileName;
    static inline QByteArray text;
    static inline mode_t mode = 0;
    static inline uid_t owner = 0;
    static inline bool regular = false;

    static int Import(int importFormat, const QString& name, RFile* target)
    {
        ++calls;
        format = importFormat;
        fileName = name;
        struct stat info;
        if (::lstat(QFile::encodeName(name).constData(), &info) == 0) {
            mode = info.st_mode & 07777;
            owner = info.st_uid;
            regular = S_ISREG(info.st_mode);
        }
        text = ReadAll(name);
        const QByteArray decoded = "decoded:" + text;
        target->InsertBytes(0, decoded.size(), reinterpret_cast<const unsigned char*>(decoded.constData()), -1, -1);
        return result;
    }
};

// Hands out chosen temporary names; an empty list falls back to the real folder.
class TempSettings : public RSettings
{
public:
    mutable QStringList names;
    mutable int asked = 0;
    QString GetTempFile(Rint64 size) const override
    {
        ++asked;
        if (names.isEmpty())
            return RSettings::GetTempFile(size);
        return names.takeFirst();
    }
};

class ClipboardImportFixture : public ClipboardFixture
{
protected:
    void SetUp() override
    {
        ClipboardFixture::SetUp();
        FakeImport::result = 0;
        FakeImport::calls = 0;
        FakeImport::fileName.clear();
        FakeImport::mode = 0;
        RImportPass::SetImportHook(&FakeImport::Import);
        static_cast<RSettings&>(fTempSettings) = *gSettings;
        fSaved = gSettings;
        gSettings = &fTempSettings;
    }
    void TearDown() override
    {
        gSettings = fSaved;
        RImportPass::SetImportHook(nullptr);
        ClipboardFixture::TearDown();
    }

    std::unique_ptr<RFile> Import(const QByteArray& text, int format = 3)
    {
        return std::unique_ptr<RFile>(fClipboard->ClipboardImportData(
            nullptr, reinterpret_cast<const unsigned char*>(text.constData()), int(text.size()), format));
    }

    TempSettings fTempSettings;
    RSettings* fSaved = nullptr;
};

struct ImportCase
{
    const char* name;
    int result;
    bool gives;
    QString status;
};

void PrintTo(const ImportCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClipboardImport : public ClipboardImportFixture, public ::testing::WithParamInterface<ImportCase>
{
};

TEST_P(ClipboardImport, ReportsTheResult)
{
    FakeImport::result = GetParam().result;
    std::unique_ptr<RFile> file = Import(":0300000001020304F2");
    EXPECT_EQ(1, FakeImport::calls);
    EXPECT_EQ(3, FakeImport::format);
    EXPECT_EQ(QByteArray(":0300000001020304F2"), FakeImport::text);
    EXPECT_EQ(GetParam().gives, file != nullptr);
    if (file) {
        EXPECT_EQ(RFile::kTemporary, file->GetType());
        EXPECT_EQ(ToVector("decoded::0300000001020304F2"), Read(file.get()));
    }
    EXPECT_EQ(QStringList({GetParam().status}), Status());
    EXPECT_FALSE(QFileInfo::exists(FakeImport::fileName));
}

INSTANTIATE_TEST_SUITE_P(
    Clipboard, ClipboardImport,
    ::testing::Values(
        ImportCase{"Success", 0, true, QStringLiteral("message: Imported: 27 [1Bh] bytes")},
        ImportCase{"BadLength", 20000005, true,
                   QStringLiteral("warning: Line length was not divisible for 4 on line 5 of clipboard data. Data may "
                                  "be imported incorrectly.")},
        ImportCase{"BadChecksum", 10000003, true,
                   QStringLiteral("warning: Invalid checksum detected on line 3 of clipboard data.")},
        ImportCase{"BadText", 7, true,
                   QStringLiteral("warning: Invalid text bytes detected on line 7 of clipboard data.")},
        ImportCase{"CannotOpen", -1, false,
                   QStringLiteral("warning: Clipboard temporary file could not be opened. Error on clipboard "
                                  "operation.")},
        ImportCase{"NoData", -2, false, QStringLiteral("warning: Clipboard did not contain any valid data to import.")},
        ImportCase{"UnknownFormat", -3, false, QStringLiteral("warning: Unknown data format for clipboard data.")}),
    [](const auto& info) { return std::string(info.param.name); });

using ClipboardImportTemp = ClipboardImportFixture;

TEST_F(ClipboardImportTemp, PrivateFileInThePerUserFolderRemovedAfterwards)
{
    std::unique_ptr<RFile> file = Import("data");
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(RStandardPaths::GetDefaultTempDir(0, 0), QFileInfo(FakeImport::fileName).path());
    EXPECT_TRUE(FakeImport::regular);
    EXPECT_EQ(0600u, unsigned(FakeImport::mode));
    EXPECT_EQ(::geteuid(), FakeImport::owner);
    EXPECT_FALSE(QFileInfo::exists(FakeImport::fileName));
}

TEST_F(ClipboardImportTemp, SettingsSuggestAFreshNameInThePrivateFolder)
{
    const QString name = fTempSettings.RSettings::GetTempFile(100);
    ASSERT_FALSE(name.isEmpty());
    const QString folder = RStandardPaths::GetDefaultTempDir(0, 0);
    EXPECT_EQ(folder, QFileInfo(name).path());
    EXPECT_FALSE(QFileInfo::exists(name));
    struct stat info;
    ASSERT_EQ(0, ::lstat(QFile::encodeName(folder).constData(), &info));
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(0u, unsigned(info.st_mode & 077));
    EXPECT_NE(name, fTempSettings.RSettings::GetTempFile(100));
    // No room for the size: no name.
    EXPECT_TRUE(fTempSettings.RSettings::GetTempFile(Rint64(1) << 62).isEmpty());
}

TEST_F(ClipboardImportTemp, NameTakenMeanwhileIsNeverWrittenThrough)
{
    // Another user's link planted under the suggested name: followed, it would overwrite the target.
    const QString target = fDir.Write(QStringLiteral("victim.txt"), "keep");
    const QString planted = fDir.Path(QStringLiteral("planted.tmp"));
    ASSERT_EQ(0, ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(planted).constData()));
    const QString fresh = fDir.Path(QStringLiteral("fresh.tmp"));
    fTempSettings.names = {planted, fresh};
    std::unique_ptr<RFile> file = Import("data");
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(fresh, FakeImport::fileName);
    EXPECT_EQ(QByteArray("keep"), ReadAll(target));
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_TRUE(QFileInfo(planted).isSymLink()); // not ours to remove
}

TEST_F(ClipboardImportTemp, NoTemporaryFileNoImport)
{
    fTempSettings.names = {QString()};
    EXPECT_EQ(nullptr, Import("data"));
    EXPECT_EQ(0, FakeImport::calls);
    EXPECT_EQ(QStringList({QStringLiteral(
                  "warning: Could not create temporary file in clipboard operation. Operation failed.")}),
              Status());
}

TEST_F(ClipboardImportTemp, FromAFileItsFirstBytes)
{
    RFile* source = OpenBytes(QStringLiteral("src.txt"), "0123456789");
    std::unique_ptr<RFile> file(fClipboard->ClipboardImportData(source, nullptr, 4, 1));
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(QByteArray("0123"), FakeImport::text);

    RFile* empty = OpenBytes(QStringLiteral("empty.txt"), QByteArray());
    EXPECT_EQ(nullptr, fClipboard->ClipboardImportData(empty, nullptr, 4, 1));
    EXPECT_EQ(1, FakeImport::calls);
    EXPECT_TRUE(Status().contains(
        QStringLiteral("warning: Error writing to temporary file in clipboard operation. Operation failed.")));
}

// ClipboardConvertData: copies and pastes through export, import or a change of character set.
using ClipboardConvert = ClipboardImportFixture;

struct CharSetCase
{
    const char* name;
    int from, fromOrder, to, toOrder;
    QByteArray in, out;
};

void PrintTo(const CharSetCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClipboardConvertCharSet : public ClipboardFixture, public ::testing::WithParamInterface<CharSetCase>
{
};

TEST_P(ClipboardConvertCharSet, ConvertsABuffer)
{
    const CharSetCase& c = GetParam();
    Rint64 size = -1;
    ClipBytes data(fClipboard->ClipboardConvertData(-1, nullptr, reinterpret_cast<const unsigned char*>(c.in.data()),
                                                    c.in.size(), -1, &size, c.from, c.fromOrder, c.to, c.toOrder,
                                                    nullptr),
                   &std::free);
    EXPECT_EQ(c.out.toHex(' '), Bytes(data, size).toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Clipboard, ClipboardConvertCharSet,
    ::testing::Values(CharSetCase{"Utf16LeToUtf8", 4, 0, 20, 0, QByteArray("A\0\xE9\0", 4), "A\xC3\xA9"},
                      CharSetCase{"Utf16BeToUtf8", 4, 1, 20, 0, QByteArray("\0A\0\xE9", 4), "A\xC3\xA9"},
                      CharSetCase{"Utf8ToUtf16Be", 20, 0, 4, 1, "A\xC3\xA9", QByteArray("\0A\0\xE9", 4)},
                      CharSetCase{"ByteOrderOnly", 4, 0, 4, 1, QByteArray("A\0", 2), QByteArray("\0A", 2)},
                      CharSetCase{"AnsiToUtf8", 1, 0, 20, 0, "caf\xE9\x80", "caf\xC3\xA9\xE2\x82\xAC"},
                      CharSetCase{"EbcdicToUtf8", 3, 0, 20, 0, "\xC1\x40\xF1", "A 1"},
                      CharSetCase{"SurrogatePair", 4, 0, 20, 0, QByteArray("\x3D\xD8\x00\xDE", 4), "\xF0\x9F\x98\x80"},
                      CharSetCase{"OddTailIsReplaced", 4, 0, 20, 0, QByteArray("A\0B", 3), "A\xEF\xBF\xBD"},
                      CharSetCase{"SameSetUnchanged", 20, 0, 20, 0, "\xFF\xFE", "\xFF\xFE"},
                      CharSetCase{"UnknownSetUnchanged", -1, 0, 20, 0, "\xE9", "\xE9"},
                      CharSetCase{"NoTargetUnchanged", 4, 0, -1, 0, QByteArray("A\0", 2), QByteArray("A\0", 2)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipboardConvert, SequencesSplitBetweenPiecesConvertWhole)
{
    // A surrogate pair across the 1 MiB pieces the conversion reads in, and a UTF-8 character across them.
    QByteArray utf16(0x100000 - 2, 'a');
    for (int i = 1; i < utf16.size(); i += 2)
        utf16[i] = 0;
    utf16.append(QByteArray("\x3D\xD8\x00\xDE", 4));
    Rint64 size = 0;
    ClipBytes data(fClipboard->ClipboardConvertData(-1, nullptr, reinterpret_cast<const unsigned char*>(utf16.data()),
                                                    utf16.size(), -1, &size, 4, 0, 20, 0, nullptr),
                   &std::free);
    const QByteArray out = Bytes(data, size);
    EXPECT_EQ((0x100000 - 2) / 2 + 4, out.size());
    EXPECT_EQ(QByteArray("\xF0\x9F\x98\x80"), out.right(4));

    QByteArray utf8(0x100000 - 1, 'b');
    utf8.append("\xC3\xA9");
    ClipBytes wide(fClipboard->ClipboardConvertData(-1, nullptr, reinterpret_cast<const unsigned char*>(utf8.data()),
                                                    utf8.size(), -1, &size, 20, 0, 4, 0, nullptr),
                   &std::free);
    const QByteArray back = Bytes(wide, size);
    EXPECT_EQ(2 * (0x100000 - 1) + 2, back.size());
    EXPECT_EQ(QByteArray("\xE9\0", 2), back.right(2));
}

TEST_F(ClipboardConvert, ReadsTheFileWhenGiven)
{
    RFile* file = OpenBytes(QStringLiteral("a.txt"), QByteArray("A\0B\0", 4));
    Rint64 size = 0;
    ClipBytes data(fClipboard->ClipboardConvertData(-1, file, nullptr, 0, -1, &size, 4, 0, 20, 0, nullptr), &std::free);
    EXPECT_EQ(QByteArray("AB"), Bytes(data, size));
}

TEST_F(ClipboardConvert, NothingToConvertGivesNothing)
{
    Rint64 size = 5;
    const unsigned char byte = 'x';
    EXPECT_EQ(nullptr, fClipboard->ClipboardConvertData(-1, nullptr, &byte, 0, -1, &size, 0, 0, 20, 0, nullptr));
    EXPECT_EQ(0, size);
    RFile* empty = OpenBytes(QStringLiteral("empty.txt"), QByteArray());
    EXPECT_EQ(nullptr, fClipboard->ClipboardConvertData(-1, empty, nullptr, 0, -1, &size, 0, 0, 20, 0, nullptr));
    EXPECT_TRUE(Status().isEmpty());
}

TEST_F(ClipboardConvert, ExportNeedsAFileAndUsesTheWindow)
{
    const unsigned char bytes[] = {0x12, 0x34};
    Rint64 size = 0;
    EXPECT_EQ(nullptr, fClipboard->ClipboardConvertData(1, nullptr, bytes, 2, -1, &size, 0, 0, 20, 0, nullptr));
    EXPECT_EQ(QStringList({QStringLiteral("warning: Unsupported operation on clipboard data. Operation failed.")}),
              Status());

    FakeView view;
    RFile* file = OpenBytes(QStringLiteral("b.bin"), QByteArray("\x12\x34\x56", 3));
    // The export writes UTF-8 text, whatever set the bytes were in.
    ClipBytes text(fClipboard->ClipboardConvertData(1, file, nullptr, 2, -1, &size, 4, 0, 20, 0, &view), &std::free);
    EXPECT_EQ(QByteArray("12 34 "), Bytes(text, size));
    // Without a window the format is skipped.
    ClipBytes raw(fClipboard->ClipboardConvertData(1, file, nullptr, 3, -1, &size, 0, 0, 0, 0, nullptr), &std::free);
    EXPECT_EQ(QByteArray("\x12\x34\x56", 3), Bytes(raw, size));
    view.exportResult = -5;
    EXPECT_EQ(nullptr, fClipboard->ClipboardConvertData(1, file, nullptr, 3, -1, &size, 0, 0, 20, 0, &view));
}

TEST_F(ClipboardConvert, ImportDecodesAndSkipsTheCharSet)
{
    const QByteArray text("\xE9\xE9");
    Rint64 size = 0;
    ClipBytes data(fClipboard->ClipboardConvertData(-1, nullptr, reinterpret_cast<const unsigned char*>(text.data()),
                                                    text.size(), 2, &size, 1, 0, 20, 0, nullptr),
                   &std::free);
    EXPECT_EQ(QByteArray("decoded:\xE9\xE9"), Bytes(data, size));
    EXPECT_EQ(2, FakeImport::format);
    FakeImport::result = -2;
    EXPECT_EQ(nullptr,
              fClipboard->ClipboardConvertData(-1, nullptr, reinterpret_cast<const unsigned char*>(text.data()),
                                               text.size(), 2, &size, 1, 0, 20, 0, nullptr));
}

} // namespace
