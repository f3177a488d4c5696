#include "BuiltinTestSupport.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "ROperationEngines.h"
#include "RToolEngines.h"
#include "RUndoStack.h"

// HexOperation, SortLines and SortRecords over the engines of the tools layer: the range and arguments they hand
// over, their results and the refusals.

namespace {

class BuiltinHexOperation : public BuiltinFixture
{
protected:
    void SetUp() override { R_InstallOperationEngines(); }
    void TearDown() override
    {
        R_SetHexOperationEngine(nullptr);
        R_SetSortEngine(nullptr);
    }

    QByteArray Data() const
    {
        RFile* file = driver.Document()->GetFile();
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }

    // Runs the script over the bytes; its result and the bytes afterwards, as hex.
    std::pair<std::string, std::string> RunOver(const QByteArray& bytes, const std::string& source,
                                                TemplateRunOptions options = TemplateRunOptions())
    {
        driver.SetData(bytes);
        const TemplateRun run = Run(source, 1, options);
        EXPECT_EQ(run.compileResult, 0) << run.output.toStdString();
        EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
        return {ResultText(), Data().toHex().toStdString()};
    }
};

TEST_F(BuiltinHexOperation, ResultsAndBytes)
{
    struct Case
    {
        const char* source;
        const char* bytes;
        const char* result;
        const char* expected;
    };
    const Case cases[] = {
        {"return HexOperation(HEXOP_ADD, 0, 6, (uchar)1, 0, 1);", "000000000000", "6", "010001000100"},
        {"return HexOperation(HEXOP_ASSIGN, 0, 0, (uchar)7);", "0000", "2", "0707"},
        {"return HexOperation(HEXOP_ASSIGN, 0, 4, (uchar)0, (uchar)1);", "ffffffff", "4", "00010203"},
        {"return HexOperation(HEXOP_ADD, 0, 4, 1);", "01000000", "4", "02000000"},
        {"BigEndian(); return HexOperation(HEXOP_ADD, 0, 4, 1);", "00000001", "4", "00000002"},
        {"return HexOperation(HEXOP_ADD, 0, 4, (uchar)1, 0, -1);", "00000000", "-2", "00000000"},
        {"return HexOperation(HEXOP_ADD, 0, 4, \"ab\");", "00000000", "-1", "00000000"},
        {"return HexOperation(HEXOP_BINARY_AND, 0, 8, 1.5);", "0000000000000000", "-1", "0000000000000000"},
        {"return HexOperation(HEXOP_ADD, 1, 8, (uchar)1);", "000000", "2", "000101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const auto [result, bytes] = RunOver(QByteArray::fromHex(c.bytes), c.source);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(bytes, c.expected);
    }
}

TEST_F(BuiltinHexOperation, ArrayOperandRefused)
{
    const auto [result, bytes] = RunOver(QByteArray::fromHex("0000"), "int a[2]; return HexOperation(HEXOP_ADD, 0, "
                                                                      "2, a);");
    EXPECT_EQ(result, "-1");
    EXPECT_EQ(bytes, "0000");
}

TEST_F(BuiltinHexOperation, OneUndoStep)
{
    driver.SetData(QByteArray::fromHex("000000000000"));
    const TemplateRun run = Run("return HexOperation(HEXOP_ADD, 0, 6, (uchar)1, 0, 1);");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    RFile* file = driver.Document()->GetFile();
    EXPECT_EQ(file->Undo(), 1);
    EXPECT_EQ(Data().toHex(), QByteArray("000000000000"));
}

TEST_F(BuiltinHexOperation, ScriptOnly)
{
    driver.SetData(QByteArray(4, '\0'));
    for (const char* call : {"HexOperation(HEXOP_ADD, 0, 4, 1);", "SortLines();", "SortRecords(4, \"int\");"}) {
        const TemplateRun run = Run(call, 0);
        const std::string name = std::string(call).substr(0, std::string(call).find('('));
        ExpectError(run, "Function '" + name + "' can only be executed in a script.");
    }
}

class BuiltinSort : public BuiltinHexOperation
{
};

TEST_F(BuiltinSort, Lines)
{
    TemplateRunOptions text;
    text.textLines = true;
    struct Case
    {
        const char* source;
        const char* input;
        const char* result;
        const char* expected;
        bool lines;
    };
    const Case cases[] = {
        {"return SortLines();", "c\na\nb\n", "0", "a\nb\nc\n", true},
        {"return SortLines(0, 0, 0);", "c\na\nb\n", "0", "c\nb\na\n", true},
        {"return SortLines(0, 0, 1, 0);", "b\nA\na\nB\n", "0", "A\na\nb\nB\n", true},
        {"return SortLines(0, 0, 1, 1, 1);", "x\ny\nx\n", "0", "x\ny\n", true},
        {"return SortLines(0, 0, 1, 1, 0, 0, 0, 0, -1, \"\\\\t\", 1);", "1\tz\n2\ta\n", "0", "2\ta\n1\tz\n", true},
        {"return SortLines(2, 4);", "z\nc\nb\na\n", "0", "z\nb\nc\na\n", true},
        {"return SortLines();", "c\na\n", "-1", "c\na\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        TemplateRunOptions options;
        options.textLines = c.lines;
        driver.SetData(QByteArray(c.input));
        const TemplateRun run = Run(c.source, 1, options);
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(ResultText(), c.result);
        EXPECT_EQ(Data().toStdString(), c.expected);
    }
}

TEST_F(BuiltinSort, Records)
{
    struct Case
    {
        const char* source;
        const char* input;
        const char* result;
        const char* expected;
    };
    const Case cases[] = {
        {"return SortRecords(8, \"uint\", 0, 4);", "aaaaaaaa03000000bbbbbbbb01000000", "0",
         "bbbbbbbb01000000aaaaaaaa03000000"},
        {"BigEndian(); return SortRecords(8, \"uint\", 0, 4);", "aaaaaaaa00000003bbbbbbbb00000001", "0",
         "bbbbbbbb00000001aaaaaaaa00000003"},
        {"return SortRecords(2, \"string\");", "62006100", "0", "61006200"},
        {"return SortRecords(2, \"string\", 0, 0, 0, 0, 0);", "61006200", "0", "62006100"},
        {"return SortRecords(1, \"DOSDATE\");", "0201", "-1", "0201"},
        {"return SortRecords(0, \"int\");", "0201", "-1", "0201"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const auto [result, bytes] = RunOver(QByteArray::fromHex(c.input), c.source);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(bytes, c.expected);
    }
}

} // namespace
