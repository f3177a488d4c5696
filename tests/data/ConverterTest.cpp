#include "EditFixture.h"
#include "NullFileView.h"
#include "RCharSet.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RConverter.h"
#include "RConverterList.h"
#include "RLinefeedKinds.h"
#include "RSettingsStream.h"

#include <QByteArray>
#include <cerrno>
#include <climits>
#include <iconv.h>
#include <memory>
#include <vector>

namespace {

enum
{
    kAscii = 0,
    kAnsi = 1,
    kEbcdic = 3,
    kUnicode = 4,
    kUtf8 = 20
};

RCharSet* Set(int id)
{
    return RCharSet::LocateCharSet(id, 1);
}

// glibc's iconv over the whole input at once: the reference the conversions are held to.
QByteArray Iconv(const char* from, const char* to, const QByteArray& input)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) {
        ADD_FAILURE() << "iconv_open " << from << " -> " << to;
        return {};
    }
    QByteArray out(input.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = size_t(input.size());
    char* o = out.data();
    size_t outLeft = size_t(out.size());
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == size_t(-1))
        ADD_FAILURE() << "iconv failed: " << errno;
    iconv_close(cd);
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

QByteArray ReadAllBytes(RFile* file)
{
    QByteArray bytes(file->GetSize(), '\0');
    if (!bytes.isEmpty()) {
        EXPECT_EQ(file->GetSize(),
                  file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 0));
    }
    return bytes;
}

class ConverterFixture : public EditFixture
{
protected:
    static void SetUpTestSuite()
    {
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
    }
    void SetUp() override
    {
        EditFixture::SetUp();
        if (!gProgressMain) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
    }
    void TearDown() override
    {
        if (fOwnProgress)
            RProgress::DestroyProgress();
        EditFixture::TearDown();
    }

    // Converts bytes held in memory; null stays null.
    std::unique_ptr<RFile> FromMemory(const QByteArray& bytes, Rint64 start, Rint64 size, int sourceSet,
                                      int sourceBigEndian, int targetSet, int targetBigEndian, int linefeedKind,
                                      int replacement, int bomMode)
    {
        return RConverter::Convert(nullptr, reinterpret_cast<const unsigned char*>(bytes.constData()), start, size,
                                   Set(sourceSet), sourceBigEndian, Set(targetSet), targetBigEndian, linefeedKind,
                                   replacement, bomMode, 0);
    }

    bool fOwnProgress = false;
};

// One conversion of a few bytes from memory.
struct ScratchCase
{
    const char* name;
    const char* sourceHex;
    int sourceSet;
    int sourceBigEndian;
    int targetSet;
    int targetBigEndian;
    int linefeedKind;
    int replacement;
    int bomMode;
    Rint64 start;
    Rint64 size; // -1: to the end
    const char* expectHex;
    // When set, the output after its first skipOut bytes equals iconv's of the source after its first skipIn.
    const char* iconvFrom = nullptr;
    const char* iconvTo = nullptr;
    int skipIn = 0;
    int skipOut = 0;
};

void PrintTo(const ScratchCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConverterScratch : public ConverterFixture, public ::testing::WithParamInterface<ScratchCase>
{
};

TEST_P(ConverterScratch, ConvertsAsTheReferenceDoes)
{
    const ScratchCase& c = GetParam();
    const QByteArray source = QByteArray::fromHex(c.sourceHex);
    const Rint64 size = c.size < 0 ? source.size() - c.start : c.size;
    std::unique_ptr<RFile> out = FromMemory(source, c.start, size, c.sourceSet, c.sourceBigEndian, c.targetSet,
                                            c.targetBigEndian, c.linefeedKind, c.replacement, c.bomMode);
    ASSERT_TRUE(out);
    const QByteArray bytes = ReadAllBytes(out.get());
    EXPECT_EQ(QByteArray::fromHex(c.expectHex).toHex(' '), bytes.toHex(' '));
    if (c.iconvFrom) {
        EXPECT_EQ(Iconv(c.iconvFrom, c.iconvTo, source.mid(c.skipIn)).toHex(' '), bytes.mid(c.skipOut).toHex(' '));
    }
    EXPECT_EQ(RFile::kTemporary, out->GetType());
}

const ScratchCase kScratchCases[] = {
    {"Utf8MarkBecomesTheTargetMark", "efbbbf 68 c3a9", kUtf8, 0, kUnicode, 0, 0, 32, 1, 0, -1, "fffe 6800 e900",
     "UTF-8", "UTF-16LE", 3, 2},
    {"EmptyRangeGivesOnlyTheMark", "", kUtf8, 0, kUnicode, 0, 0, 32, 1, 0, 0, "fffe"},
    {"EmptyRangeGivesTheBigEndianMark", "", kAnsi, 0, kUnicode, 1, 0, 32, 1, 0, 0, "feff"},
    {"EmptyRangeGivesTheUtf8Mark", "", kAnsi, 0, kUtf8, 0, 0, 32, 1, 0, 0, "efbbbf"},
    {"NoMarkAwayFromTheStart", "7878 616263", kAnsi, 0, kUnicode, 0, 0, 32, 1, 2, 3, "6100 6200 6300", "CP1252",
     "UTF-16LE", 2, 0},
    {"Utf16MarkSkippedInMode0", "fffe 4100 4200", kUnicode, 0, kAnsi, 0, 0, 32, 0, 0, -1, "41 42"},
    {"Utf8MarkSkippedInMode0", "efbbbf 61", kUtf8, 0, kUnicode, 0, 0, 32, 0, 0, -1, "6100"},
    {"OddUtf16RangeLosesItsLastByte", "4100 4200 4300 44", kUnicode, 0, kAnsi, 0, 0, 32, -1, 0, -1, "414243"},
    {"AsciiTargetTurnsHighCharactersIntoTheReplacement", "61 c3a9 e282ac f09f9880 62", kUtf8, 0, kAscii, 0, 0, 32, -1,
     0, -1, "61 20 20 20 62"},
    {"NulInAsciiSourceBecomesTheReplacement", "61 00 62", kAscii, 0, kAscii, 0, 0, 0x2E, -1, 0, -1, "61 2e 62"},
    {"UnencodableCharacterBecomesTheReplacement", "61 e4b880 62 e282ac", kUtf8, 0, kAnsi, 0, 0, 0x2A, -1, 0, -1,
     "61 2a 62 80"},
    {"InvalidUtf8BecomesTheReplacement", "61 ff 62", kUtf8, 0, kUnicode, 0, 0, 32, -1, 0, -1, "6100 2000 6200"},
    {"NulsAndInvalidBytesAmongOthers", "00 61 0000 ff 62 ff 00", kUtf8, 0, kUnicode, 0, 0, 0x2E, -1, 0, -1,
     "2e00 6100 2e00 2e00 2e00 6200 2e00 2e00"},
    {"SequenceCutByTheRangeBecomesTheReplacement", "61 e4b8", kUtf8, 0, kUnicode, 0, 0, 0x3F, -1, 0, -1, "6100 3f00"},
    {"SurrogatePairBecomesOneUtf8Character", "3dd8 00de", kUnicode, 0, kUtf8, 0, 0, 32, -1, 0, -1, "f09f9880",
     "UTF-16LE", "UTF-8"},
    {"BigEndianSurrogatePair", "d83d de00 0041", kUnicode, 1, kUtf8, 0, 0, 32, -1, 0, -1, "f09f9880 41", "UTF-16BE",
     "UTF-8"},
    {"LoneSurrogateBecomesTheReplacement", "3dd8 4100", kUnicode, 0, kUtf8, 0, 0, 0x3F, -1, 0, -1, "3f 41"},
    {"Ebcdic037TargetWritesTheEbcdicSpace", "61 c3a9 62", kUtf8, 0, kEbcdic, 0, 0, 32, -1, 0, -1, "81 40 82"},
    {"EbcdicSourceDecodes", "c8 85 93 93 96", kEbcdic, 0, kUtf8, 0, 0, 32, -1, 0, -1, "48656c6c6f", "IBM037", "UTF-8"},
    {"LinefeedsBecomeLf", "61 0d0a 62 0d 63 0a 64", kAnsi, 0, kAnsi, 0, 1, 32, -1, 0, -1, "61 0a 62 0a 63 0a 64"},
    {"LinefeedsBecomeUtf16CrLf", "61 0a 62", kUtf8, 0, kUnicode, 0, 9, 32, -1, 0, -1, "6100 0d00 0a00 6200"},
    {"LinefeedsBecomeBigEndianLineSeparators", "61 0d0a 62", kAnsi, 0, kUnicode, 1, 12, 32, -1, 0, -1,
     "0061 2028 0062"},
    {"EbcdicNelCountsForTheEbcdicSet", "81 15 82", kEbcdic, 0, kAnsi, 0, 1, 32, -1, 0, -1, "61 0a 62"},
    {"SeparatorsCountForTheUnicodeSet", "6100 2820 6200 0c00 6300", kUnicode, 0, kAnsi, 0, 1, 32, -1, 0, -1,
     "61 0a 62 0a 63"},
    {"SeparatorsStayForOtherSets", "61 e280a8 62", kUtf8, 0, kUnicode, 0, 1, 32, -1, 0, -1, "6100 2820 6200"},
    {"KindZeroLeavesLinefeeds", "61 0d0a 62", kAnsi, 0, kUnicode, 0, 0, 32, -1, 0, -1, "6100 0d00 0a00 6200", "CP1252",
     "UTF-16LE"},
};

INSTANTIATE_TEST_SUITE_P(, ConverterScratch, ::testing::ValuesIn(kScratchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConverterFixture, NothingToConvertGivesNoFile)
{
    const QByteArray source("abc");
    EXPECT_FALSE(FromMemory(source, 0, 0, kAnsi, 0, kUnicode, 0, 0, 32, 0));
    EXPECT_FALSE(FromMemory(source, 0, 0, kAnsi, 0, kUnicode, 0, 0, 32, -1));
    // A file range past the end is empty too.
    RFile* file = OpenBytes(QStringLiteral("short.txt"), source);
    EXPECT_FALSE(RConverter::Convert(file, nullptr, 3, 10, Set(kAnsi), 0, Set(kUnicode), 0, 0, 32, 0, 0));
}

// Chunk edges: the source is longer than one 8192-byte chunk and something straddles the boundary.
struct ChunkCase
{
    const char* name;
    QByteArray source;
    int sourceSet;
    int targetSet;
    int linefeedKind;
    QByteArray expect;
};

void PrintTo(const ChunkCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<ChunkCase> ChunkCases()
{
    const QByteArray before(8191, 'x');
    const QByteArray after(100, 'y');
    QByteArray pair;
    for (int i = 0; i < 4095; ++i)
        pair.append("x\0", 2);
    pair.append(QByteArray::fromHex("3dd800de4100"));
    QByteArray mixed;
    while (mixed.size() < 70000)
        mixed += QStringLiteral("Café crème — 日本語 😀 Ελληνικά\n").toUtf8();
    return {
        {"CrLfAcrossChunksIsOneLf", before + "\r\n" + after, kAnsi, kAnsi, 1, before + "\n" + after},
        {"CrLfAcrossChunksIsOneUtf16CrLf", before + "\r\n" + after, kAnsi, kUnicode, 9,
         Iconv("CP1252", "UTF-16LE", before + "\r\n" + after)},
        {"LoneCrEndingAChunkIsOneLf", before + "\r" + after, kAnsi, kAnsi, 1, before + "\n" + after},
        {"Utf8CharacterAcrossChunks", before + QByteArray::fromHex("c3a9") + after, kUtf8, kUnicode, 0,
         Iconv("UTF-8", "UTF-16LE", before + QByteArray::fromHex("c3a9") + after)},
        {"SurrogatePairAcrossChunks", pair, kUnicode, kUtf8, 0, Iconv("UTF-16LE", "UTF-8", pair)},
        {"ManyChunksOfMixedText", mixed, kUtf8, kUnicode, 0, Iconv("UTF-8", "UTF-16LE", mixed)},
    };
}

class ConverterChunks : public ConverterFixture, public ::testing::WithParamInterface<ChunkCase>
{
};

TEST_P(ConverterChunks, FromMemoryAndFromAFile)
{
    const ChunkCase& c = GetParam();
    std::unique_ptr<RFile> fromMemory =
        FromMemory(c.source, 0, c.source.size(), c.sourceSet, 0, c.targetSet, 0, c.linefeedKind, 32, -1);
    ASSERT_TRUE(fromMemory);
    EXPECT_TRUE(ReadAllBytes(fromMemory.get()) == c.expect);

    // Through a file, with a cache small enough that the source and the scratch file are read back in pieces.
    gCache->SetMemLimit(RCache::kMinLimit);
    RFile* file = OpenBytes(QStringLiteral("source.txt"), QByteArray(3, 'p') + c.source);
    std::unique_ptr<RFile> fromFile = RConverter::Convert(file, nullptr, 3, c.source.size(), Set(c.sourceSet), 0,
                                                          Set(c.targetSet), 0, c.linefeedKind, 32, -1, 1);
    ASSERT_TRUE(fromFile);
    EXPECT_TRUE(ReadAllBytes(fromFile.get()) == c.expect);
    ExpectValidList(fromFile.get());
}

INSTANTIATE_TEST_SUITE_P(, ConverterChunks, ::testing::ValuesIn(ChunkCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A document as the converter sees it: InsertTempFile goes to the file's engine part, as the document window's
// does.
class DocumentView : public NullFileView
{
public:
    explicit DocumentView(RFile* file) : fFile(file) {}

    int InsertTempFile(RFile* scratch, Rint64 start, Rint64 size, int undoType, int) override
    {
        ++fInserts;
        return fFile->InsertTempFile(scratch, start, size, undoType);
    }

    RFile* fFile;
    int fInserts = 0;
};

// Sets the main thread's cancel state at the given data read from disk.
class CancellingIO : public TestIO
{
public:
    int cancelAt = 0;
    Rint64 PRead(int fd, void* buffer, Rint64 count, Rint64 offset) override
    {
        if (++reads == cancelAt)
            gProgressMain->cancelState = 1;
        return RFileIO::PRead(fd, buffer, count, offset);
    }
};

class ConverterDocument : public ConverterFixture
{
protected:
    // A document of the given bytes whose source kind the test may set.
    KindFile* OpenDocument(const QByteArray& bytes)
    {
        auto* file = new KindFile(RFile::kDocument);
        fFiles.emplace_back(file);
        EXPECT_EQ(0, file->Open(fDir.Write(QStringLiteral("doc%1.txt").arg(fFiles.size()), bytes), 0));
        return file;
    }

    int Convert(RFile* file, Rint64 start, Rint64 size, int sourceSet, int targetSet, int linefeedKind = 0,
                int bomMode = -1)
    {
        DocumentView view(file);
        return RConverter::Convert(&view, file, start, size, Set(sourceSet), 0, Set(targetSet), 0, linefeedKind, 32,
                                   bomMode);
    }

    QStringList StatusMessages()
    {
        QCoreApplication::sendPostedEvents();
        QStringList texts;
        for (const auto& call : fWindow.calls) {
            if (call.what == QStringLiteral("message"))
                texts << call.text;
        }
        return texts;
    }
};

struct RefusalCase
{
    const char* name;
    QByteArray bytes;
    int sourceSet;
    int targetSet;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConverterDocumentRefusals : public ConverterDocument, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(ConverterDocumentRefusals, FixedSizeFileIsLeftAlone)
{
    const RefusalCase& c = GetParam();
    KindFile* file = OpenDocument(c.bytes);
    file->SetSourceKind(RFile::kLogicalDrive);
    BoxCloser closer;
    EXPECT_EQ(-1, Convert(file, 0, c.bytes.size(), c.sourceSet, c.targetSet));
    ASSERT_EQ(1u, closer.seen.size());
    EXPECT_EQ(QStringLiteral("Error: ") + QString::fromLatin1(c.message), closer.seen[0].text);
    EXPECT_TRUE(ReadAllBytes(file) == c.bytes);
    EXPECT_EQ(0, file->GetUndoStack()->GetUndoCount());
    EXPECT_EQ(0, file->IsModified());
}

const RefusalCase kRefusalCases[] = {
    {"WiderTarget", "abcd", kAnsi, kUnicode,
     "Could not convert bytes to Unicode since bytes cannot be inserted into the file."},
    {"NarrowerTarget", QByteArray::fromHex("610062006300"), kUnicode, kAnsi,
     "Could not convert bytes from Unicode since bytes cannot be deleted from the file."},
    // Same unit width, fewer bytes: the engine refuses.
    {"SameWidthShrinks", QByteArray::fromHex("61c3a962"), kUtf8, kAnsi,
     "Could not perform conversion since bytes cannot be deleted from the file."},
    {"SameWidthGrows", QByteArray::fromHex("61e962"), kAnsi, kUtf8,
     "Could not perform conversion since bytes cannot be inserted into the file."},
};

INSTANTIATE_TEST_SUITE_P(, ConverterDocumentRefusals, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConverterDocument, SameSizeConversionOfAFixedSizeFileIsOneUndoStep)
{
    const QByteArray text("Hello, drive");
    KindFile* file = OpenDocument(text);
    file->SetSourceKind(RFile::kLogicalDrive);
    EXPECT_EQ(text.size(), Convert(file, 0, text.size(), kAscii, kEbcdic));
    EXPECT_TRUE(ReadAllBytes(file) == Iconv("ASCII", "IBM037", text));
    EXPECT_EQ(text.size(), file->GetSize());
    EXPECT_EQ(1, file->Undo());
    EXPECT_TRUE(ReadAllBytes(file) == text);
}

// Small results are copied into the document, large ones shared: both are one undo step.
class ConverterDocumentSizes : public ConverterDocument, public ::testing::WithParamInterface<int>
{
};

TEST_P(ConverterDocumentSizes, ReplacesTheRangeAsOneUndoStep)
{
    QByteArray middle;
    while (middle.size() < GetParam())
        middle += QStringLiteral("é😀a\r\n").toUtf8();
    const QByteArray before("head:"), after(":tail");
    KindFile* file = OpenDocument(before + middle + after);
    RUndoStack* undo = file->GetUndoStack();

    EXPECT_EQ(middle.size(), Convert(file, before.size(), middle.size(), kUtf8, kUnicode, 9));
    const QByteArray converted = Iconv("UTF-8", "UTF-16LE", middle);
    EXPECT_TRUE(ReadAllBytes(file) == before + converted + after);
    EXPECT_EQ(RConverter::kUndoType, undo->GetLastUndoType());
    EXPECT_EQ(QStringLiteral("Convert"), RUndoStack::GetOpName(undo->GetLastUndoType()));
    EXPECT_EQ(QStringList({QStringLiteral("Converting file... (press Esc to cancel)"), QString()}), StatusMessages());
    ExpectValidList(file);

    EXPECT_EQ(1, file->Undo());
    EXPECT_TRUE(ReadAllBytes(file) == before + middle + after);
    EXPECT_EQ(0, undo->GetUndoCount()); // one step
    EXPECT_EQ(1, file->Redo());
    EXPECT_TRUE(ReadAllBytes(file) == before + converted + after);
}

INSTANTIATE_TEST_SUITE_P(, ConverterDocumentSizes, ::testing::Values(100, 5000, 100000));

TEST_F(ConverterDocument, MarkOnlyConversionOfAnEmptyRange)
{
    KindFile* file = OpenDocument("abc");
    EXPECT_EQ(0, Convert(file, 0, 0, kAnsi, kUtf8, 0, 1));
    EXPECT_TRUE(ReadAllBytes(file) == QByteArray::fromHex("efbbbf616263"));
    EXPECT_EQ(RConverter::kUndoType, file->GetUndoStack()->GetLastUndoType());
    // Outside mode 1 an empty range is nothing to do.
    const int records = file->GetUndoStack()->GetUndoCount();
    EXPECT_EQ(0, Convert(file, 1, 0, kAnsi, kUtf8, 0, 0));
    EXPECT_EQ(records, file->GetUndoStack()->GetUndoCount());
}

TEST_F(ConverterDocument, CancelLeavesTheDocumentUnchanged)
{
    const QByteArray text = QByteArray(0x10000, 'c');
    KindFile* file = OpenDocument(text);
    CancellingIO io;
    io.cancelAt = 2; // the third chunk's piece: mid-run
    R_SetFileIO(&io);
    EXPECT_EQ(-1, Convert(file, 0, text.size(), kAnsi, kUnicode));
    EXPECT_GE(io.reads.load(), 2);
    EXPECT_LT(io.reads.load(), 4); // stopped before the end
    EXPECT_TRUE(ReadAllBytes(file) == text);
    EXPECT_EQ(0, file->GetUndoStack()->GetUndoCount());
    EXPECT_EQ(0, file->IsModified());
    EXPECT_EQ(0, gProgressMain->depth.load());
    R_SetFileIO(&fIO);
}

TEST_F(ConverterDocument, ReadOnlyDocumentIsRefused)
{
    KindFile* file = OpenDocument("abc");
    file->SetReadOnly(1);
    BoxCloser closer;
    EXPECT_EQ(-1, Convert(file, 0, 3, kAnsi, kUnicode));
    ASSERT_EQ(1u, closer.seen.size());
    EXPECT_EQ(QStringLiteral("Error: File is read only."), closer.seen[0].text);
    EXPECT_TRUE(ReadAllBytes(file) == "abc");
}

TEST_F(ConverterDocument, RangeBeyondIntSizeGivesOne)
{
    // A 2 GiB fill, converted between the same sets: the result's size is not an int.
    KindFile* file = OpenDocument("");
    gCache->SetMemLimit(8 << 20);
    const Rint64 size = Rint64(INT_MAX) + 1;
    ASSERT_EQ(size, file->InsertBytes(0, size, nullptr, 0x41, -1));
    EXPECT_EQ(1, Convert(file, 0, size, kUnicode, kUnicode));
    EXPECT_EQ(size, file->GetSize());
    EXPECT_EQ(RConverter::kUndoType, file->GetUndoStack()->GetLastUndoType());
    unsigned char tail[4] = {};
    EXPECT_EQ(4, file->ReadBytes(size - 4, 4, tail, 1));
    EXPECT_EQ(QByteArray("AAAA"), QByteArray(reinterpret_cast<char*>(tail), 4));
}

using ConverterTempFile = ConverterDocument;

TEST_F(ConverterTempFile, RefusesToResizeAFixedSizeFile)
{
    const struct
    {
        Rint64 scratchSize;
        const char* message;
    } cases[] = {
        {12, "Could not perform conversion since bytes cannot be inserted into the file."},
        {4, "Could not perform conversion since bytes cannot be deleted from the file."},
    };
    for (const auto& c : cases) {
        KindFile* file = OpenDocument("0123456789");
        file->SetSourceKind(RFile::kPhysicalDrive);
        RFile* scratch = RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile);
        scratch->InsertBytes(0, c.scratchSize, nullptr, 'z', -1);
        const int scratchID = scratch->GetID();
        BoxCloser closer;
        EXPECT_EQ(-89, file->InsertTempFile(scratch, 2, 6, RConverter::kUndoType));
        ASSERT_EQ(1u, closer.seen.size());
        EXPECT_EQ(QStringLiteral("Error: ") + QString::fromLatin1(c.message), closer.seen[0].text);
        EXPECT_FALSE(RFile::GetFileByID(scratchID)); // taken over and destroyed
        EXPECT_TRUE(ReadAllBytes(file) == "0123456789");
        EXPECT_EQ(0, file->GetUndoStack()->GetUndoCount());
    }
}

TEST_F(ConverterTempFile, ReplacesTheRangeAndOwnsTheScratchFile)
{
    for (const Rint64 count : {Rint64(0), Rint64(1024), Rint64(1025), Rint64(0x30000)}) {
        const QByteArray original = RandomBytes(0x8000, 3);
        KindFile* file = OpenDocument(original);
        RFile* scratch = RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile);
        const QByteArray bytes = RandomBytes(count, 4);
        if (count > 0)
            scratch->InsertBytes(0, count, reinterpret_cast<const unsigned char*>(bytes.constData()), -1, -1);
        const int scratchID = scratch->GetID();
        EXPECT_EQ(0, file->InsertTempFile(scratch, 0x100, 0x1000, RConverter::kUndoType));
        EXPECT_FALSE(RFile::GetFileByID(scratchID));
        EXPECT_TRUE(ReadAllBytes(file) == original.left(0x100) + bytes + original.mid(0x1100)) << count;
        // Nothing inserted: the step stays a delete.
        EXPECT_EQ(count > 0 ? RConverter::kUndoType : 1, file->GetUndoStack()->GetLastUndoType()) << count;
        EXPECT_TRUE(Warnings().isEmpty());
        EXPECT_EQ(1, file->Undo());
        EXPECT_TRUE(ReadAllBytes(file) == original) << count;
        EXPECT_EQ(0, file->GetUndoStack()->GetUndoCount());
    }
}

TEST(LinefeedBytes, KindsWriteTheirBytesInBothByteOrders)
{
    const struct
    {
        int kind;
        const char* little;
        const char* big;
    } cases[] = {
        {0, "0d0a", "0d0a"},  {1, "0a", "0a"},
        {2, "0d0a", "0d0a"},  {3, "0d", "0d"},
        {4, "15", "15"},      {5, "25", "25"},
        {6, "0d25", "0d25"},  {7, "0a00", "000a"},
        {8, "0d00", "000d"},  {9, "0d000a00", "000d000a"},
        {10, "8500", "0085"}, {11, "0c00", "000c"},
        {12, "2820", "2028"}, {13, "2920", "2029"},
        {14, "", ""},         {99, "", ""},
        {-1, "", ""},
    };
    for (const auto& c : cases) {
        for (int bigEndian = 0; bigEndian <= 1; ++bigEndian) {
            unsigned char bytes[4] = {0xEE, 0xEE, 0xEE, 0xEE};
            int length = -7;
            GetLinefeedBytesToInsert(c.kind, bigEndian, bytes, &length);
            const QByteArray expect = QByteArray::fromHex(bigEndian ? c.big : c.little);
            EXPECT_EQ(expect.size(), length) << c.kind;
            EXPECT_EQ(expect.toHex(), QByteArray(reinterpret_cast<char*>(bytes), std::max(length, 0)).toHex())
                << c.kind << " big " << bigEndian;
            if (expect.isEmpty()) {
                EXPECT_EQ(0xEE, bytes[0]) << c.kind; // nothing written
            }
        }
    }
}

TEST(LinefeedBytes, WhichUnitsEndALine)
{
    const struct
    {
        int set;
        int unit;
        int next;
        int expect;
    } cases[] = {
        {1, 0x0D, 0x0A, 2}, {1, 0x0D, 0x41, 1},   {1, 0x0A, 0x0D, 1}, {1, 0x0A, 0x0A, 1}, {1, 0x41, 0x0A, 0},
        {1, 0x85, 0, 0},    {1, 0x0C, 0, 0},      {1, 0x2028, 0, 0},  {20, 0x2029, 0, 0}, {3, 0x85, 0, 1},
        {3, 0x0C, 0, 0},    {3, 0x2028, 0, 0},    {3, 0x0D, 0x0A, 2}, {4, 0x0C, 0, 1},    {4, 0x85, 0, 1},
        {4, 0x2028, 0, 1},  {4, 0x2029, 0x0A, 1}, {4, 0x0D, 0x0A, 2}, {4, 0x2027, 0, 0},  {4, 0x0B, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expect, IsLinefeed(c.set, c.unit, c.next)) << c.set << " " << std::hex << c.unit;
}

TEST(ConverterRecords, DefaultsAreTheFourRecords)
{
    RList list;
    list.Add(new RConverter); // replaced
    RConverterList::CreateDefaultConverters(list);
    const struct
    {
        const char* name;
        int kind;
    } expect[] = {{"&ASCII to EBCDIC", 0}, {"&EBCDIC to ASCII", 0}, {"A&SCII to UNICODE", 1}, {"&UNICODE to ASCII", 2}};
    ASSERT_EQ(4, list.GetCount());
    for (int i = 0; i < 4; ++i) {
        const auto* converter = static_cast<RConverter*>(list.Get(i));
        EXPECT_EQ(QString::fromLatin1(expect[i].name), converter->fName);
        EXPECT_EQ(expect[i].kind, converter->fKind);
        EXPECT_EQ(1, converter->fFlag);
        EXPECT_TRUE(converter->fEntries.empty());
    }
    RConverterList::ClearConverters(list);
    EXPECT_EQ(0, list.GetCount());
}

RConverter* SampleConverter(int entries)
{
    auto* converter = new RConverter;
    converter->fName = QStringLiteral("&Mine");
    converter->fFlag = 0;
    converter->fKind = 7;
    for (int i = 0; i < entries; ++i)
        converter->fEntries.push_back({uint8_t(i), 0xFF, 0x80, uint16_t(0x1234 + i), 0xFFFF});
    return converter;
}

TEST(ConverterRecords, WriteThenReadGivesTheSameBytes)
{
    std::unique_ptr<RConverter> two(SampleConverter(2));
    std::unique_ptr<RConverter> three(SampleConverter(3));
    MemStream outTwo, outThree;
    EXPECT_EQ(0, two->Write(outTwo.f()));
    EXPECT_EQ(0, three->Write(outThree.f()));
    EXPECT_EQ(7, outThree.Bytes().size() - outTwo.Bytes().size());

    MemStream in(outThree.Bytes());
    RConverter read;
    read.fEntries.push_back({}); // replaced, not added to
    EXPECT_EQ(0, read.Read(in.f(), 5));
    EXPECT_EQ(three->fName, read.fName);
    EXPECT_EQ(0, read.fFlag);
    EXPECT_EQ(7, read.fKind);
    EXPECT_EQ(three->fEntries, read.fEntries);
    MemStream again;
    read.Write(again.f());
    EXPECT_EQ(outThree.Bytes(), again.Bytes());
}

TEST(ConverterRecords, KindIsReadFromVersion5On)
{
    // A version 4 record has no kind field.
    MemStream old;
    R_WriteString(QStringLiteral("Old"), old.f());
    R_WriteInt(1, old.f());
    R_WriteInt(1, old.f());
    for (unsigned char b : {1, 2, 3})
        R_WriteByte(b, old.f());
    R_WriteShort(4, old.f());
    R_WriteShort(5, old.f());
    MemStream in(old.Bytes());
    RConverter read;
    read.fKind = 9;
    read.Read(in.f(), 4);
    EXPECT_EQ(QStringLiteral("Old"), read.fName);
    EXPECT_EQ(0, read.fKind);
    ASSERT_EQ(1u, read.fEntries.size());
    EXPECT_EQ((RConverterRecord{1, 2, 3, 4, 5}), read.fEntries[0]);
}

TEST(ConverterRecords, DamagedCountStopsAtTheEnd)
{
    MemStream out;
    R_WriteInt(INT_MAX, out.f());
    MemStream in(out.Bytes());
    RList list;
    EXPECT_EQ(0, RConverterList::ReadConverters(list, in.f(), 5));
    EXPECT_LE(list.GetCount(), 1);
    RConverterList::ClearConverters(list);
}

TEST(ConverterRecords, CopyIsDeep)
{
    std::unique_ptr<RConverter> original(SampleConverter(2));
    std::unique_ptr<RConverter> copy(original->Copy());
    EXPECT_EQ(original->fName, copy->fName);
    EXPECT_EQ(original->fFlag, copy->fFlag);
    EXPECT_EQ(original->fKind, copy->fKind);
    EXPECT_EQ(original->fEntries, copy->fEntries);
    copy->fEntries[0].value1 = 1;
    copy->fEntries.pop_back();
    EXPECT_EQ(0x1234, original->fEntries[0].value1);
    EXPECT_EQ(2u, original->fEntries.size());
}

TEST(ConverterRecords, ListRoundTripAndCopy)
{
    RList source;
    RConverterList::CreateDefaultConverters(source);
    source.Add(SampleConverter(1));
    MemStream out;
    EXPECT_EQ(0, RConverterList::WriteConverters(source, out.f()));

    RList read;
    MemStream in(out.Bytes());
    EXPECT_EQ(0, RConverterList::ReadConverters(read, in.f(), 5));
    MemStream again;
    RConverterList::WriteConverters(read, again.f());
    EXPECT_EQ(out.Bytes(), again.Bytes());

    RList copy;
    RConverterList::CopyConverters(copy, source);
    ASSERT_EQ(5, copy.GetCount());
    EXPECT_NE(source.Get(4), copy.Get(4));
    MemStream copied;
    RConverterList::WriteConverters(copy, copied.f());
    EXPECT_EQ(out.Bytes(), copied.Bytes());
    for (RList* list : {&source, &read, &copy})
        RConverterList::ClearConverters(*list);
}

TEST(ConverterRecords, GlobalListStartsWithTheDefaults)
{
    R_InitializeConverters();
    ASSERT_EQ(4, gConverterList->GetCount());
    EXPECT_EQ(QStringLiteral("&UNICODE to ASCII"), gConverterList->Get(3)->fName);
}

} // namespace
