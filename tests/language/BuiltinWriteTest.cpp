#include "RFile.h"
#include "RFileFactory.h"
#include "RUndoStack.h"
#include "TemplateTestDriver.h"

#include <gtest/gtest.h>
#include <string>

// Writing, inserting, deleting and filling bytes of the target file, the run's undo step, and inserting other files.

namespace {

const char* const kData = "0102030405060708";

class BuiltinWrite : public ::testing::Test
{
protected:
    void SetUp() override { driver.SetData(QByteArray::fromHex(kData)); }
    void TearDown() override { RTestCompile::probe = nullptr; }

    TemplateRun Run(const std::string& source, int isScript = 1, TemplateRunOptions options = TemplateRunOptions())
    {
        options.isScript = isScript;
        return driver.Run(QByteArray::fromStdString(source), options);
    }
    RFile* File() const { return driver.Document()->file; }
    // The document's bytes as they stand, in hex.
    std::string Bytes() const
    {
        QByteArray bytes(qsizetype(File()->GetSize()), 0);
        File()->ReadBytes(0, bytes.size(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes.toHex().toStdString();
    }
    int ReturnedInt()
    {
        int value = -12345;
        EXPECT_EQ(driver.compile.GetReturnValInteger(&value), 0);
        return value;
    }

    TemplateTestDriver driver;
};

// Each typed writer's bytes in both orders (the values' encodings as Python's struct module packs them).
struct TypedWriteCase
{
    const char* writer;
    const char* value;
    const char* little;
    const char* big;
};

const TypedWriteCase kTypedWrites[] = {
    {"WriteByte", "-2", "fe", "fe"},
    {"WriteUByte", "0x81", "81", "81"},
    {"WriteShort", "-2", "feff", "fffe"},
    {"WriteUShort", "0x1234", "3412", "1234"},
    {"WriteInt", "-2", "feffffff", "fffffffe"},
    {"WriteUInt", "0x12345678", "78563412", "12345678"},
    {"WriteInt64", "-2", "feffffffffffffff", "fffffffffffffffe"},
    {"WriteQuad", "0x0102030405060708", "0807060504030201", "0102030405060708"},
    {"WriteUInt64", "0x8000000000000001", "0100000000000080", "8000000000000001"},
    {"WriteUQuad", "1", "0100000000000000", "0000000000000001"},
    {"WriteFloat", "1.5", "0000c03f", "3fc00000"},
    {"WriteDouble", "1.1", "9a9999999999f13f", "3ff199999999999a"},
    {"WriteHFloat", "1.0", "003c", "3c00"},
    // An int where a double is expected converts.
    {"WriteDouble", "2", "0000000000000040", "4000000000000000"},
};

TEST_F(BuiltinWrite, TypedWritersInBothByteOrders)
{
    for (const TypedWriteCase& c : kTypedWrites) {
        for (const int big : {0, 1}) {
            SCOPED_TRACE(std::string(c.writer) + (big ? " big-endian" : " little-endian"));
            const std::string source = std::string(big ? "BigEndian();" : "") + c.writer + "(8, " + c.value + ");";
            const TemplateRun run = Run(source);
            ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
            EXPECT_EQ(Bytes(), std::string(kData) + (big ? c.big : c.little));
        }
    }
}

// A script's changes and the file they leave; a failing call leaves the bytes as they were.
struct WriteCase
{
    const char* what;
    const char* source;
    const char* bytes;   // the file afterwards, in hex
    const char* message; // null: the run succeeds
};

const WriteCase kWriteCases[] = {
    {"WriteInt at the size grows by exactly 4", "WriteInt(8, 0x11223344);", "010203040506070844332211", nullptr},
    {"WriteInt past the end zero-fills the gap", "WriteInt(10, 1);",
     "01020304050607080000"
     "01000000",
     nullptr},
    {"WriteInt inside overwrites", "WriteInt(2, -1);", "0102ffffffff0708", nullptr},
    {"start offset moves every position", "OffsetSetStart(6); WriteShort(0, 0x1111); WriteByte(2, 0x22);",
     "010203040506111122", nullptr},
    {"a negative position reaches back to the start offset", "OffsetSetStart(4); WriteByte(-4, 0x77);",
     "7702030405060708", nullptr},
    {"WriteBytes writes n bytes of the buffer", "local uchar b[4] = {0xA1, 0xA2, 0xA3, 0xA4}; WriteBytes(b, 7, 3);",
     "01020304050607a1a2a3", nullptr},
    {"WriteBytes takes a char string", "WriteBytes(\"xyz\", 1, 2);", "0178790405060708", nullptr},
    {"WriteBytes of 0 bytes writes nothing", "local uchar b[1]; WriteBytes(b, 20, 0);", kData, nullptr},
    {"WriteString writes the text without terminator", "WriteString(6, \"abc\");", "010203040506616263", nullptr},
    {"WriteWString little-endian", "WriteWString(0, L\"ab\");", "6100620005060708", nullptr},
    {"WriteWString big-endian", "BigEndian(); WriteWString(0, L\"ab\");", "0061006205060708", nullptr},
    {"InsertBytes with a value", "InsertBytes(2, 3, 0xAA);", "0102aaaaaa030405060708", nullptr},
    {"InsertBytes fills with 0 by default", "InsertBytes(0, 1);", "000102030405060708", nullptr},
    {"InsertBytes past the end appends", "InsertBytes(100, 2, 9);", "01020304050607080909", nullptr},
    {"DeleteBytes", "DeleteBytes(1, 2);",
     "0104050607"
     "08",
     nullptr},
    {"DeleteBytes clips its count at the end", "DeleteBytes(6, 10);", "010203040506", nullptr},
    {"OverwriteBytes inside", "OverwriteBytes(1, 2, 0xEE);", "01eeee0405060708", nullptr},
    {"OverwriteBytes fills with 0 by default", "OverwriteBytes(7, 1);", "0102030405060700", nullptr},
    {"OverwriteBytes grows with its value", "OverwriteBytes(6, 4, 0xEE);", "010203040506eeeeeeee", nullptr},
    {"OverwriteBytes past the end fills the gap with its value", "OverwriteBytes(10, 1, 0xEE);",
     "0102030405060708eeeeee", nullptr},

    {"WriteBytes checks the buffer before growing the file", "local uchar b[2]; WriteBytes(b, 6, 4);", kData,
     "Error on write file."},
    {"WriteBytes with a negative count", "local uchar b[2]; WriteBytes(b, 0, -1);", kData, "Error on write file."},
    {"InsertBytes of nothing", "InsertBytes(2, 0);", kData, "Error on insert."},
    {"DeleteBytes at the end", "DeleteBytes(8, 1);", kData, "Error on delete."},
    {"DeleteBytes of nothing", "DeleteBytes(0, 0);", kData, "Error on delete."},
    {"OverwriteBytes of nothing", "OverwriteBytes(0, 0);", kData, "Error on overwrite."},

    // A negative script position would otherwise become a position near 2^64 and grow the file by exabytes.
    {"negative position of a typed write", "WriteInt(-1, 5);", kData, "Error on write to file."},
    {"negative position below the start offset", "OffsetSetStart(4); WriteByte(-5, 1);", kData,
     "Error on write to file."},
    {"negative position of WriteBytes", "local uchar b[2]; WriteBytes(b, -3, 2);", kData, "Error on write file."},
    {"negative position of WriteString", "WriteString(-1, \"a\");", kData, "Error on write string."},
    {"negative position of WriteWString", "WriteWString(-2, L\"a\");", kData, "Error on write string."},
    {"negative position of InsertBytes", "InsertBytes(-1, 1);", kData, "Error on insert."},
    {"negative position of DeleteBytes", "DeleteBytes(-1, 1);", kData, "Error on delete."},
    {"negative position of OverwriteBytes", "OverwriteBytes(-1, 1);", kData, "Error on overwrite."},
    {"end of a typed write past int64", "WriteInt(0x7FFFFFFFFFFFFFFE, 1);", kData, "Error on write to file."},
    {"start offset plus position past int64", "OffsetSetStart(16); WriteByte(0x7FFFFFFFFFFFFFF8, 1);", kData,
     "Error on write to file."},
    {"end of an insert past int64", "InsertBytes(4, 0x7FFFFFFFFFFFFFFF);", kData, "Error on insert."},
    {"end of an overwrite past int64", "OverwriteBytes(4, 0x7FFFFFFFFFFFFFFF, 1);", kData, "Error on overwrite."},
    {"end of a delete past int64", "DeleteBytes(4, 0x7FFFFFFFFFFFFFFF);", kData, "Error on delete."},

    {"writers need a file", "FileSelect(-2);\nWriteByte(0, 1);", kData,
     "Function 'WriteByte' can only be executed when the script is being run on a file."},
    {"a char string where the position is expected", "WriteInt(\"1\", 1);", kData,
     "For function 'WriteInt', argument 1 was an incompatible type."},
    {"exact count", "WriteString(0);", kData, "Function 'WriteString' requires 2 arguments, but 1 were received."},
};

TEST_F(BuiltinWrite, ChangesAndFailures)
{
    for (const WriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.what);
        const TemplateRun run = Run(c.source);
        ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
        if (c.message) {
            EXPECT_EQ(run.startResult, -2);
            EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.message))) << run.output.toStdString();
            ASSERT_FALSE(run.errorLines.empty());
            EXPECT_EQ(run.errorLines.back().line, QByteArray(c.source).count('\n') + 1);
        } else {
            EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
        }
        EXPECT_EQ(Bytes(), c.bytes);
    }
}

// With a start offset of 100, eight bytes at position 0 of a 104-byte file end at 108.
TEST_F(BuiltinWrite, WriteBytesGrowsFromTheStartOffset)
{
    driver.SetData(QByteArray(104, 0x55));
    const TemplateRun run = Run("OffsetSetStart(100); local uchar b[8] = {1, 2, 3, 4, 5, 6, 7, 8}; "
                                "WriteBytes(b, 0, 8);");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(File()->GetSize(), 108);
    EXPECT_EQ(Bytes().substr(192), "555555550102030405060708");
}

// A read-only file refuses every change: the status bar says why, the call fails and the bytes stay.
TEST_F(BuiltinWrite, ReadOnlyFileRefusesEveryChange)
{
    RTestCompile::probe = [](RTestCompile* compile, _node*, RList*) {
        compile->targetFile->SetReadOnly(1);
        return RVariant(4, 0);
    };
    const struct
    {
        const char* call;
        const char* message;
    } cases[] = {
        {"WriteByte(0, 1);", "Error on write to file."},      {"WriteInt(8, 1);", "Error on write to file."},
        {"WriteString(0, \"a\");", "Error on write string."}, {"InsertBytes(0, 1);", "Error on insert."},
        {"DeleteBytes(0, 1);", "Error on delete."},           {"OverwriteBytes(0, 1);", "Error on overwrite."},
        {"OverwriteBytes(7, 2);", "Error on overwrite."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        const TemplateRun run = Run(std::string("TestProbe(); ") + c.call);
        EXPECT_EQ(run.startResult, -2);
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.message))) << run.output.toStdString();
        EXPECT_TRUE(run.statusWarnings.contains(QStringLiteral("File is read only.")));
        EXPECT_EQ(Bytes(), kData);
        EXPECT_FALSE(File()->IsModified());
    }
}

// The run's changes undo in one step, apart from the user's edit before them, and mark the file modified.
TEST_F(BuiltinWrite, RunChangesEndAsOneUndoStep)
{
    RTestCompile::probe = [](RTestCompile* compile, _node*, RList*) {
        const unsigned char byte = 0x99;
        compile->targetFile->ChangeBytes(7, 1, &byte, -1, 1);
        compile->targetFile->SetModified(0);
        return RVariant(4, 0);
    };
    const TemplateRun run =
        Run("TestProbe(); WriteByte(0, 0xFF); InsertBytes(1, 2, 0xAA); DeleteBytes(5, 1); OverwriteBytes(9, 2, 1);");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(Bytes(), "ffaaaa0203050607990101");
    EXPECT_TRUE(File()->IsModified());
    EXPECT_EQ(driver.Document()->undoStepsClosed, 1);
    EXPECT_TRUE(run.statusMessages.contains(QStringLiteral("File was modified by script.")));

    ASSERT_EQ(File()->Undo(), 1);
    EXPECT_EQ(Bytes(), "0102030405060799");
    ASSERT_EQ(File()->Undo(), 1);
    EXPECT_EQ(Bytes(), kData);
    EXPECT_EQ(File()->Undo(), 0);
}

TEST_F(BuiltinWrite, RunWithoutChangesLeavesTheFileAlone)
{
    const TemplateRun run = Run("ReadByte(0); FSeek(4);");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_FALSE(File()->IsModified());
    EXPECT_EQ(driver.Document()->undoStepsClosed, 0);
    EXPECT_FALSE(run.statusMessages.contains(QStringLiteral("File was modified by script.")));
}

// A failing call still leaves the changes before it as the run's undo step.
TEST_F(BuiltinWrite, FailedRunStillClosesItsStep)
{
    const TemplateRun run = Run("WriteByte(0, 0xFF);\nDeleteBytes(20, 1);");
    EXPECT_EQ(run.startResult, -2);
    EXPECT_TRUE(File()->IsModified());
    ASSERT_EQ(File()->Undo(), 1);
    EXPECT_EQ(Bytes(), kData);
}

TEST_F(BuiltinWrite, AfterDisableUndoAChangeCannotBeUndone)
{
    const TemplateRun run = Run("DisableUndo(); WriteByte(0, 0xFF); InsertBytes(0, 1);");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(Bytes(), "00ff02030405060708");
    EXPECT_TRUE(File()->IsModified());
    // The file has an empty stack again, for the user's next edits.
    ASSERT_NE(File()->GetUndoStack(), nullptr);
    EXPECT_EQ(File()->Undo(), 0);
    EXPECT_EQ(Bytes(), "00ff02030405060708");
}

TEST_F(BuiltinWrite, UndoSwitches)
{
    const struct
    {
        const char* what;
        int isScript;
        const char* source;
        const char* message;
        int result;
    } cases[] = {
        {"state follows the switches", 1,
         "local int a = IsUndoEnabled(); DisableUndo(); local int b = IsUndoEnabled(); EnableUndo();\n"
         "return a * 100 + b * 10 + IsUndoEnabled();",
         nullptr, 101},
        {"EnableUndo keeps an existing stack", 1, "WriteByte(0, 1); EnableUndo(); return IsUndoEnabled();", nullptr, 1},
        {"scripts only", 0, "DisableUndo();", "Function 'DisableUndo' can only be executed in a script.", 0},
        {"IsUndoEnabled too", 0, "IsUndoEnabled();", "Function 'IsUndoEnabled' can only be executed in a script.", 0},
        {"need a file", 1, "FileSelect(-2); EnableUndo();",
         "Function 'EnableUndo' can only be executed when the script is being run on a file.", 0},
        {"take no arguments", 1, "DisableUndo(1);", "Function 'DisableUndo' requires 0 arguments, but 1 were received.",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TemplateRun run = Run(c.source, c.isScript);
        if (c.message) {
            EXPECT_EQ(run.startResult, -2);
            EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.message))) << run.output.toStdString();
        } else {
            ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
            EXPECT_EQ(ReturnedInt(), c.result);
        }
    }
}

// Two views of one file share its undo stack: the run's edits of it close into one step, once.
TEST_F(BuiltinWrite, UndoStepsCloseOncePerFile)
{
    TestDir dir;
    const QString path = dir.Write(QStringLiteral("other.bin"), QByteArray::fromHex("a0a1"));
    std::unique_ptr<RFile> otherFile(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    ASSERT_EQ(otherFile->Open(path, 0), 0);
    FakeDocument other(otherFile.get(), path);
    FakeDocument secondView(otherFile.get(), path);
    TemplateRunOptions options;
    options.otherDocuments = {&other, &secondView};
    const TemplateRun run = Run("FileSelect(1); WriteByte(0, 0xB0); FileSelect(0); WriteByte(0, 0xC0);", 1, options);
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(driver.Document()->undoStepsClosed, 1);
    EXPECT_EQ(other.undoStepsClosed + secondView.undoStepsClosed, 1);
    EXPECT_TRUE(otherFile->IsModified());
    ASSERT_EQ(otherFile->Undo(), 1);
    EXPECT_EQ(otherFile->Undo(), 0);
}

TEST_F(BuiltinWrite, InsertFileAsksTheMainWindow)
{
    driver.receiver.insertFileStatus = -3;
    const TemplateRun run = Run("OffsetSetStart(2); return InsertFile(\"extra.bin\", 3);");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ReturnedInt(), -3);
    ASSERT_EQ(driver.receiver.insertFiles.size(), 1u);
    const InsertFileRequest& request = driver.receiver.insertFiles[0];
    EXPECT_EQ(request.document, driver.Document());
    EXPECT_EQ(request.fileName, QStringLiteral("extra.bin"));
    EXPECT_EQ(request.position, 5);

    // A position before the start of the file fails without a request.
    driver.receiver.insertFiles.clear();
    const TemplateRun negative = Run("return InsertFile(\"extra.bin\", -1);");
    ASSERT_EQ(negative.startResult, 0) << negative.output.toStdString();
    EXPECT_EQ(ReturnedInt(), -1);
    EXPECT_TRUE(driver.receiver.insertFiles.empty());
}

} // namespace
