#include "ERuntimeError.h"
#include "RCompile.h"
#include "RFile.h"
#include "RUndoStack.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"

#include <gtest/gtest.h>

// Writing a file variable back: its bytes in its own byte order, a bitfield merged into the bits around it, and a
// template refused.

namespace {

QByteArray FileBytes(TemplateTestDriver& driver)
{
    RFile* file = driver.compile.targetFile;
    QByteArray bytes(int(file->GetSize()), '\0');
    file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
    return bytes;
}

// A temporary copy holding a new value, as an assignment makes it.
RVariable* WithValue(RVariable* variable, int code, long long value)
{
    RVariable* copy = RCompile::CreateReferenceVariable(variable);
    copy->flags &= ~FLAG_REFERENCE;
    copy->children = nullptr;
    copy->value = new RVariant(code, value);
    return copy;
}

TEST(LangRunDeclWrite, ScriptWritesBytesInTheVariablesOrder)
{
    struct
    {
        const char* name;
        const char* source;
        int index;
        int code;
        long long value;
        const char* after;
    } cases[] = {
        {"LittleEndianShort", "ushort v;", 0, 3, 0x0A0B, "0B0A0000"},
        {"BigEndianShort", "BigEndian(); ushort v;", 0, 3, 0x0A0B, "0A0B0000"},
        // b takes bits 3-7 of the unit; a's bits stay.
        {"BitfieldKeepsItsNeighbours", "uint a:3; uint b:5;", 1, 5, 0x1F, "FF000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateTestDriver driver;
        driver.SetData(QByteArray::fromHex("07000000"));
        const TemplateRun run = driver.Run(c.source);
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        driver.compile.scriptMode = 1;
        driver.compile.UpdateVariable(nullptr, WithValue(driver.compile.GetVariable(c.index), c.code, c.value), 1);
        EXPECT_EQ(FileBytes(driver).toHex().toUpper(), QByteArray(c.after));
        EXPECT_EQ(driver.compile.targetFile->GetUndoStack()->GetUndoCount(), 1);
    }
}

TEST(LangRunDeclWrite, TemplateCannotWriteAFileVariable)
{
    TemplateTestDriver driver;
    driver.SetData(QByteArray::fromHex("07000000"));
    ASSERT_EQ(driver.Run("uint v;").startResult, 0);
    RVariable* copy = WithValue(driver.compile.GetVariable(0), 5, 1);
    driver.compile.scriptMode = 0;
    EXPECT_THROW(driver.compile.UpdateVariable(nullptr, copy, 1), ERuntimeError);
    EXPECT_TRUE(driver.receiver.PlainOutput().contains("Could not assign to a non-local variable in a template."));
    EXPECT_EQ(FileBytes(driver).toHex().toUpper(), QByteArray("07000000"));
}

} // namespace
