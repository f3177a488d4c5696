#include "FormEdit.h"
#include "FormOperation.h"
#include "RGroupBox.h"
#include "ROperation.h"
#include "SortDocumentFixture.h"

#include <QListWidget>
#include <string>

// The Hex Operations dialog over a real document: its list, the states each operation gives the fields, the
// refusals of its input and what running the stored choices does and reports.

namespace {

class HexOpsDialog : public SortDocumentFixture
{
protected:
    void SetUp() override
    {
        SortDocumentFixture::SetUp();
        fSaved = {TFormOperation::fOp, TFormOperation::fType, TFormOperation::fFormat, TFormOperation::fRange};
        fSavedTexts = {TFormOperation::fOperand, TFormOperation::fStep, TFormOperation::fSkip};
        TFormOperation::fType = 1;
        TFormOperation::fFormat = 1;
        TFormOperation::fRange = 1;
        TFormOperation::fOperand.clear();
        TFormOperation::fStep.clear();
        TFormOperation::fSkip.clear();
        fDialog = std::make_unique<TFormOperation>(nullptr, Qt::Dialog);
    }
    void TearDown() override
    {
        fDialog.reset();
        gEdit = nullptr;
        TFormOperation::fOp = fSaved[0];
        TFormOperation::fType = fSaved[1];
        TFormOperation::fFormat = fSaved[2];
        TFormOperation::fRange = fSaved[3];
        TFormOperation::fOperand = fSavedTexts[0];
        TFormOperation::fStep = fSavedTexts[1];
        TFormOperation::fSkip = fSavedTexts[2];
        SortDocumentFixture::TearDown();
    }

    TFormEdit* OpenBytesDocument(const QByteArray& bytes)
    {
        gEdit = OpenHexDocument(bytes);
        return gEdit;
    }

    // Validates the dialog's fields, closing the message box it raises; the box's text, empty for none.
    std::string Validate(int* result)
    {
        BoxCloser closer;
        *result = fDialog->ValidateInput();
        return closer.seen.empty() ? std::string()
                                   : closer.seen.front().text.remove(QStringLiteral("Error: ")).toStdString();
    }

    // Runs the stored choices; the error box's text, empty for none.
    std::string Perform(Rint64* result = nullptr)
    {
        BoxCloser closer;
        const Rint64 r = fDialog->PerformOperation();
        if (result)
            *result = r;
        return closer.seen.empty() ? std::string()
                                   : closer.seen.front().text.remove(QStringLiteral("Error: ")).toStdString();
    }

    std::unique_ptr<TFormOperation> fDialog;
    std::vector<int> fSaved;
    std::vector<QString> fSavedTexts;
};

TEST_F(HexOpsDialog, ListHoldsOperationsAndTwoSeparators)
{
    OpenBytesDocument(QByteArray(4, '\0'));
    fDialog->Setup(kOpAdd);
    ASSERT_EQ(fDialog->ListOps->count(), 22);
    for (int row = 0; row < 22; ++row) {
        const int op = fDialog->GetRowOperation(row);
        QListWidgetItem* item = fDialog->ListOps->item(row);
        if (row == 10 || row == 15) {
            EXPECT_EQ(op, -1);
            EXPECT_TRUE(item->text().isEmpty());
            EXPECT_FALSE(item->flags() & Qt::ItemIsEnabled);
        } else {
            ASSERT_GE(op, 0);
            EXPECT_EQ(item->text().toStdString(), gOpNames[op]);
            EXPECT_EQ(fDialog->GetOperationRow(op), row);
        }
    }
    EXPECT_EQ(fDialog->LabelCurrent->text(), QStringLiteral("Add"));
    EXPECT_TRUE(fDialog->LabelCurrent->font().bold());
    EXPECT_EQ(fDialog->ListOps->currentRow(), 1);
    // Choosing a row shows its operation.
    fDialog->ListOps->setCurrentRow(16);
    EXPECT_EQ(TFormOperation::fOp, kOpShiftLeft);
    EXPECT_EQ(fDialog->LabelDescription->text().toStdString(), gOpDescription[kOpShiftLeft]);
}

TEST_F(HexOpsDialog, OperationsWithoutOperandDisableOperandAndStep)
{
    OpenBytesDocument(QByteArray(4, '\0'));
    for (int op = 0; op < kOpCount; ++op) {
        fDialog->Setup(op);
        const bool none = op == kOpNegate || op == kOpSwapBytes || op == kOpBinaryInvert;
        EXPECT_EQ(fDialog->EditOperand->isEnabled(), !none) << op;
        EXPECT_EQ(fDialog->EditStep->isEnabled(), !none) << op;
        EXPECT_TRUE(fDialog->EditSkip->isEnabled()) << op;
        EXPECT_EQ(fDialog->ComboType->count(), op <= kOpSwapBytes ? 10 : 8) << op;
    }
    // Without an operand the step is still checked.
    fDialog->Setup(kOpNegate);
    fDialog->EditStep->setText(QStringLiteral("zz"));
    int result = 0;
    EXPECT_EQ(Validate(&result), "Operand Step contains an invalid value.");
    EXPECT_EQ(result, -1);
}

TEST_F(HexOpsDialog, TypeListShrinksForBitOperations)
{
    OpenBytesDocument(QByteArray(4, '\0'));
    struct Case
    {
        int type;
        int expected;
    };
    for (const Case c : {Case{9, 0}, Case{5, 5}}) {
        fDialog->Setup(kOpDivide);
        fDialog->ComboType->setCurrentIndex(c.type);
        fDialog->SelectOperation(kOpBinaryAnd);
        EXPECT_EQ(fDialog->ComboType->currentIndex(), c.expected);
    }
}

struct RefusalCase
{
    const char* name;
    int op;
    int type;
    const char* operand;
    const char* step;
    const char* skip;
    const char* message;
    bool expands;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class HexOpsDialogRefusal : public HexOpsDialog, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(HexOpsDialogRefusal, KeepsDialogOpenWithMessage)
{
    const RefusalCase& c = GetParam();
    OpenBytesDocument(QByteArray(4, '\0'));
    fDialog->Setup(c.op);
    fDialog->GroupOptions->SetExpanded(0, 1);
    fDialog->ComboType->setCurrentIndex(c.type);
    fDialog->EditOperand->setText(QString::fromLatin1(c.operand));
    fDialog->EditStep->setText(QString::fromLatin1(c.step));
    fDialog->EditSkip->setText(QString::fromLatin1(c.skip));
    int result = 0;
    EXPECT_EQ(Validate(&result), c.message);
    EXPECT_EQ(result, c.message[0] ? -1 : 0);
    EXPECT_EQ(fDialog->GroupOptions->expanded != 0, c.expands);
}

INSTANTIATE_TEST_SUITE_P(
    HexOpsDialog, HexOpsDialogRefusal,
    ::testing::Values(
        RefusalCase{"NoType", kOpAdd, -1, "1", "", "", "Choose a type to treat the data as.", false},
        RefusalCase{"EmptyOperand", kOpAdd, 1, "", "", "", "Operand contains an invalid value.", false},
        RefusalCase{"OperandTooLarge", kOpAdd, 1, "256", "", "", "Operand contains an invalid value.", false},
        RefusalCase{"NegativeUnsigned", kOpAdd, 3, "-1", "", "", "Operand contains an invalid value.", false},
        RefusalCase{"BadStep", kOpAdd, 1, "1", "x", "", "Operand Step contains an invalid value.", true},
        RefusalCase{"BadSkip", kOpAdd, 1, "1", "", "q", "Skip Bytes contains an invalid value.", true},
        RefusalCase{"NegativeSkip", kOpAdd, 1, "1", "", "-1", "Skip Bytes contains an invalid value.", true},
        RefusalCase{"EmptyStepAndSkipAccepted", kOpAdd, 1, "1", "", "", "", false},
        RefusalCase{"NegateNeedsNoOperand", kOpNegate, 1, "", "", "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HexOpsDialog, ResultsAfterTheDialog)
{
    struct Case
    {
        const char* name;
        int op;
        int type;
        int format;
        const char* operand;
        const char* skip;
        Rint64 selStart;
        Rint64 selSize;
        const char* message;
        const char* expected;
    };
    const Case cases[] = {
        {"SwapSingleBytes", kOpSwapBytes, 1, 1, "", "", 0, 0, "Swapping single bytes produces no changes to the data.",
         "01020304"},
        {"SelectionTooShort", kOpAdd, 5, 1, "1", "", 0, 3,
         "Not enough bytes in the selection to perform the operation.", "01020304"},
        {"FileTooShort", kOpAdd, 7, 1, "1", "", 0, 0, "Not enough bytes in the file to perform the operation.",
         "01020304"},
        {"SkipOutOfRange", kOpAdd, 1, 1, "1", "20000000", 0, 0,
         "An error occurred performing the operation. The operand might be out of range.", "01020304"},
        {"HexOperand", kOpAdd, 1, 2, "10", "", 0, 0, "", "11121314"},
        {"SelectionOnly", kOpAdd, 1, 1, "1", "", 1, 2, "", "01030404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormEdit* document = OpenBytesDocument(QByteArray::fromHex("01020304"));
        if (c.selSize > 0)
            document->SetSelection(c.selStart, c.selSize, 0, 0, 0, 0);
        TFormOperation::fRange = 1;
        fDialog->Setup(c.op);
        fDialog->ComboType->setCurrentIndex(c.type);
        fDialog->RadioDecimal->setChecked(c.format == 1);
        fDialog->RadioHex->setChecked(c.format == 2);
        fDialog->EditOperand->setText(QString::fromLatin1(c.operand));
        fDialog->EditSkip->setText(QString::fromLatin1(c.skip));
        int valid = 0;
        ASSERT_EQ(Validate(&valid), "");
        EXPECT_EQ(Perform(), c.message);
        EXPECT_EQ(Bytes(document->GetFile()).toHex().toStdString(), c.expected);
    }
}

TEST_F(HexOpsDialog, WholeFileWithoutSelectionKeepsStoredRange)
{
    TFormEdit* document = OpenBytesDocument(QByteArray(16, '\0'));
    TFormOperation::fRange = 1;
    fDialog->Setup(kOpAdd);
    EXPECT_FALSE(fDialog->RadioSelection->isEnabled());
    EXPECT_TRUE(fDialog->RadioFile->isChecked());
    fDialog->EditOperand->setText(QStringLiteral("1"));
    int valid = 0;
    ASSERT_EQ(Validate(&valid), "");
    Rint64 result = 0;
    EXPECT_EQ(Perform(&result), "");
    EXPECT_EQ(result, 16);
    EXPECT_EQ(Bytes(document->GetFile()), QByteArray(16, '\1'));
    EXPECT_EQ(TFormOperation::fRange, 1);
    EXPECT_EQ(Status("message").back(), "Performed operation: 16 [10h] bytes");
}

} // namespace
