// The Disassembler dialog and the disassembly panel over real documents and the real disassembler: architecture
// options, byte order, range, the Opcode variable it makes, the panel's per-document rows, Clear and its options.

#include "FormDisasm.h"
#include "FormOutputDisasm.h"
#include "GridTestSupport.h"
#include "RDisasm.h"
#include "RSettingsStream.h"
#include "RVariable.h"
#include "RVariableFlags.h"
#include "TestFiles.h"

#include <QScrollBar>
#include <cstdio>

namespace {

// x86-64: push rbp; mov rbp, rsp; mov eax, 0x2a; pop rbp; ret, then nops to 100 bytes.
QByteArray Code()
{
    QByteArray code = QByteArray::fromHex("554889e5b82a0000005dc3");
    code += QByteArray(100 - code.size(), char(0x90));
    return code;
}

class DisasmDialog : public GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        savedFactory = R_GetDisasmProviderFactory();
        R_InstallDisasmEngine();
        savedOptions = TFormDisasm::fOptions;
        TFormDisasm::fOptions = TFormDisasmOptions();
        dialog = std::make_unique<TFormDisasm>(nullptr, Qt::Dialog);
        FormDisasm = dialog.get();
    }
    void TearDown() override
    {
        dialog.reset();
        TFormDisasm::fOptions = savedOptions;
        R_SetDisasmProviderFactory(savedFactory);
        gEdit = nullptr;
        GridFixture::TearDown();
    }

    TFormEdit* OpenCode()
    {
        TFormEdit* document = Open(Code());
        gEdit = document;
        return document;
    }

    QStringList VisibleChecks() const
    {
        QStringList texts;
        for (QCheckBox* box : {dialog->Check1, dialog->Check2, dialog->Check3, dialog->Check4, dialog->Check5})
            if (!box->isHidden())
                texts << box->text();
        return texts;
    }

    static RVariable* OnlyVariable(TFormEdit* document)
    {
        RCompile* results = document->GetDisasmResults();
        return results && results->GetNumVariables() == 1 ? results->GetVariable(0) : nullptr;
    }

    std::unique_ptr<TFormDisasm> dialog;
    TFormDisasmOptions savedOptions;
    RDisasmProviderFactory savedFactory = nullptr;
};

TEST_F(DisasmDialog, ArchitecturesAndTheirOptions)
{
    OpenCode();
    ASSERT_EQ(dialog->ListArch->count(), 13);
    EXPECT_EQ(dialog->ListArch->item(0)->text(), "X86 (16-Bit)");
    EXPECT_EQ(dialog->ListArch->item(12)->text(), "Motorola 68000");
    const std::pair<int, QStringList> cases[] = {
        {3, {}},
        {4, {"ARM v8", "ARM MClass", "ARM Thumb Mode"}},
        {6, {"MIPS Micro", "MIPS 32r6", "MIPS ii", "MIPS iii"}},
        {7, {"MIPS Micro", "MIPS ii", "MIPS iii"}},
        {9, {"PowerPC QPX"}},
        {10, {"SPARC v9"}},
        {11, {}},
        {13, {"68010", "68020", "68030", "68040", "68060"}},
    };
    for (const auto& [arch, texts] : cases) {
        SCOPED_TRACE(arch);
        dialog->ListArch->setCurrentRow(arch - 1);
        EXPECT_EQ(TFormDisasm::fOptions.architecture, arch);
        EXPECT_EQ(VisibleChecks(), texts);
    }
}

TEST_F(DisasmDialog, OptionsCombineExceptTheProcessorModels)
{
    OpenCode();
    dialog->ListArch->setCurrentRow(12);
    dialog->Check1->click(); // 68010
    dialog->Check2->click(); // 68020 unticks 68010
    EXPECT_FALSE(dialog->Check1->isChecked());
    EXPECT_TRUE(dialog->Check2->isChecked());
    EXPECT_EQ(dialog->GetArch(), 13 | 0x10000);

    dialog->ListArch->setCurrentRow(3);
    dialog->Check3->click(); // Thumb
    dialog->Check1->click(); // v8
    EXPECT_TRUE(dialog->Check3->isChecked());
    EXPECT_EQ(dialog->GetArch(), 4 | 0x100 | 0x40);
    EXPECT_EQ(TFormDisasm::fOptions.options, 0x10000 | 0x100 | 0x40) << "each architecture keeps its choices";

    dialog->ListArch->setCurrentRow(5);
    dialog->Check2->click(); // MIPS 32r6
    dialog->ListArch->setCurrentRow(6);
    EXPECT_TRUE(TFormDisasm::fOptions.options & 0x400);
    EXPECT_EQ(dialog->GetArch(), 7) << "no 32r6 for 64-bit MIPS";
}

TEST_F(DisasmDialog, ByteOrderFollowsTheArchitectureAndTheDocument)
{
    TFormEdit* document = OpenCode();
    document->SetEndian(1);
    dialog->Setup();
    const std::tuple<int, bool, bool> cases[] = {
        {10, false, true}, {13, false, true}, {3, false, false}, {4, true, true}, {9, true, true}};
    for (const auto& [arch, enabled, big] : cases) {
        SCOPED_TRACE(arch);
        dialog->ListArch->setCurrentRow(arch - 1);
        EXPECT_EQ(dialog->RadioEndianBig->isEnabled(), enabled);
        EXPECT_EQ(dialog->RadioEndianBig->isChecked(), big);
        EXPECT_EQ(dialog->RadioEndianLittle->isChecked(), !big);
    }
    dialog->RadioEndianLittle->click();
    EXPECT_EQ(dialog->GetEndian(), 0);
    dialog->Setup(); // each run starts again from the document's order
    EXPECT_EQ(dialog->GetEndian(), 1);
}

TEST_F(DisasmDialog, RangeAndTheVariableItMakes)
{
    TFormEdit* document = OpenCode();
    dialog->Setup();
    EXPECT_FALSE(dialog->RadioSelection->isEnabled());
    EXPECT_TRUE(dialog->RadioFile->isChecked());
    EXPECT_EQ(TFormDisasm::fOptions.range, 1) << "the remembered range survives a run without a selection";

    document->SetSelection(0, 11, 0, 0, -1000000.0, -1000000.0);
    TFormDisasm::fOptions.architecture = 3;
    dialog->Setup();
    EXPECT_TRUE(dialog->RadioSelection->isChecked());
    ASSERT_EQ(dialog->PerformDisasm(), 0);
    EXPECT_TRUE(driver.window.statusMessages.contains("Disassembled 11 bytes."));
    RVariable* op = OnlyVariable(document);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->name, "op");
    EXPECT_EQ(op->start, 0);
    EXPECT_EQ(op->size, 11);
    EXPECT_EQ(op->Attributes().disasmMode, 3);
    EXPECT_EQ(op->flags & FLAG_BIG_ENDIAN, 0u);

    // AT&T with ARM still marks the mode; the big-endian order reaches the variable; a second run replaces.
    dialog->ListArch->setCurrentRow(3);
    dialog->ComboSyntax->setCurrentIndex(1);
    dialog->RadioEndianBig->click();
    dialog->RadioFile->setChecked(true);
    ASSERT_EQ(dialog->PerformDisasm(), 0);
    op = OnlyVariable(document);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->Attributes().disasmMode, 4 | 0x20);
    EXPECT_EQ(op->size, 100);
    EXPECT_NE(op->flags & FLAG_BIG_ENDIAN, 0u);
    EXPECT_EQ(TFormDisasm::fOptions.range, 0);
}

TEST_F(DisasmDialog, EmptyRangeClearsWithoutAMessage)
{
    TFormEdit* document = Open(QByteArray());
    gEdit = document;
    dialog->Setup();
    driver.window.statusMessages.clear();
    ASSERT_EQ(dialog->PerformDisasm(), 0);
    EXPECT_EQ(document->GetDisasmResults()->GetNumVariables(), 0);
    EXPECT_TRUE(driver.window.statusMessages.filter("Disassembled").isEmpty());
}

TEST_F(DisasmDialog, OptionsRecordByVersion)
{
    TestDir dir;
    const QString path = dir.Path("options.bin");
    TFormDisasmOptions written;
    written.architecture = 13;
    written.options = 0x8000;
    written.syntax = 1;
    written.range = 0;
    {
        std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(written.WriteOptions(file, 17013), 0);
        std::fclose(file);
    }
    for (const int version : {12005, 12006}) {
        SCOPED_TRACE(version);
        std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "rb");
        ASSERT_NE(file, nullptr);
        TFormDisasmOptions read;
        EXPECT_EQ(read.ReadOptions(file, version), 0);
        std::fclose(file);
        EXPECT_EQ(read.architecture, version > 12005 ? 13 : 2);
        EXPECT_EQ(read.options, version > 12005 ? 0x8000 : 0);
        EXPECT_EQ(read.syntax, version > 12005 ? 1 : 0);
    }
}

class DisasmPanel : public DisasmDialog
{
protected:
    void SetUp() override
    {
        DisasmDialog::SetUp();
        panel = std::make_unique<TFormOutputDisasm>(nullptr);
        panel->resize(400, 200);
    }
    void TearDown() override
    {
        panel.reset();
        DisasmDialog::TearDown();
    }

    // The grid's rows of variables (its model keeps one spare row).
    int Rows() const
    {
        const RList* rows = panel->GridDisasm->GetVariableViews();
        return rows ? rows->GetCount() : 0;
    }

    void Disassemble(TFormEdit* document)
    {
        gEdit = document;
        TFormDisasm::fOptions.architecture = 3;
        dialog->Setup();
        ASSERT_EQ(dialog->PerformDisasm(), 0);
        panel->Refresh();
    }

    std::unique_ptr<TFormOutputDisasm> panel;
};

TEST_F(DisasmPanel, OneRowPerInstructionFollowingTheDocument)
{
    TFormEdit* a = OpenCode();
    TFormEdit* b = Open(QByteArray(200, char(0x90)));
    TFormEdit* none = Open(QByteArray(10, 'x'));
    panel->show();
    Disassemble(a);
    // The variable's row, opened, then push, mov, mov, pop, ret and 89 nops.
    EXPECT_EQ(Rows(), 1 + 5 + 89);
    EXPECT_EQ(Cell(panel->GridDisasm, 1, 2).trimmed(), "mov rbp, rsp");
    Disassemble(b);
    EXPECT_EQ(Rows(), 1 + 200);

    gEdit = a;
    panel->Refresh();
    panel->GridDisasm->verticalScrollBar()->setValue(20);
    panel->GridDisasm->setCurrentIndex(panel->GridDisasm->model()->index(22, 1));
    const int scrolled = panel->GridDisasm->verticalScrollBar()->value();
    panel->SaveInspectorVariablesScrollState();
    gEdit = b;
    panel->Refresh();
    panel->RestoreInspectorVariablesScrollState();
    EXPECT_EQ(Rows(), 1 + 200);
    gEdit = none;
    panel->Refresh();
    EXPECT_EQ(Rows(), 0);
    gEdit = a;
    panel->Refresh();
    panel->RestoreInspectorVariablesScrollState();
    EXPECT_EQ(panel->GridDisasm->currentIndex().row(), 22);
    EXPECT_EQ(panel->GridDisasm->verticalScrollBar()->value(), scrolled);

    driver.window.statusMessages.clear();
    panel->ActionClear->trigger();
    EXPECT_TRUE(driver.window.statusMessages.contains("Cleared disassembler."));
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(a->GetDisasmResults(), nullptr);
    gEdit = b;
    panel->Refresh();
    EXPECT_EQ(Rows(), 1 + 200) << "the other document keeps its disassembly";
}

TEST_F(DisasmPanel, OptionsRecordByVersion)
{
    TestDir dir;
    const QString path = dir.Path("panel.bin");
    panel->fColWidths[1] = 333;
    panel->fDisplayFormats[1] = 2;
    panel->fStartAddressesType = 2;
    panel->fSelectByCells = 1;
    panel->fMouseWheelSelects = 1;
    {
        std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(TFormOutputDisasm::WriteOptions(file, 17013, panel.get()), 0);
        std::fclose(file);
    }
    struct Case
    {
        int version;
        int width;
        int start;
        int cells;
        int wheel;
    };
    for (const Case& c : {Case{12006, 300, 0, 0, 0}, Case{16013, 333, 2, 1, 0}, Case{17013, 333, 2, 1, 1}}) {
        SCOPED_TRACE(c.version);
        TFormOutputDisasm read(nullptr);
        std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "rb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(TFormOutputDisasm::ReadOptions(file, c.version, &read), 0);
        std::fclose(file);
        EXPECT_EQ(read.fColWidths[1], c.width);
        EXPECT_EQ(read.fStartAddressesType, c.start);
        EXPECT_EQ(read.fSelectByCells, c.cells);
        EXPECT_EQ(read.fMouseWheelSelects, c.wheel);
    }
}

} // namespace
