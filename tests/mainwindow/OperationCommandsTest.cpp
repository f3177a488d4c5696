#include "ExecuteFixture.h"
#include "FormOperation.h"
#include "FormSort.h"
#include "RDocumentWorker.h"
#include "ROperation.h"
#include "RProgress.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// The Tools menu's twenty operation commands and Sort in the main window: the ids they hand the dialog, a run
// through the dialog with its undo name, the states without a document, and Sort during a running sort.

namespace {

class OperationCommands : public ExecuteFixture
{
protected:
    void TearDown() override
    {
        delete FormOperation;
        delete FormSort;
        ExecuteFixture::TearDown();
    }

    static QByteArray Bytes(TFormEdit* document)
    {
        RFile* file = document->GetFile();
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }
};

// A sort that runs until the test removes it; records the cancel request.
class HeldSort : public RDocumentWorker
{
public:
    int GetKind() const override { return kKindSort; }
    void Cancel() override { ++cancels; }
    RProgress* GetProgress() const override { return nullptr; }
    void StartSort(const TSortOptions&) override {}
    int cancels = 0;
};

using HexOpsDialogCommands = OperationCommands;
using SortDialogCommand = OperationCommands;

TEST_F(HexOpsDialogCommands, EntriesPassTheirIds)
{
    Open("data.bin", Counting(16));
    QAction* actions[kOpCount] = {fWindow->ActionToolsOperationAssign,
                                  fWindow->ActionToolsOperationAdd,
                                  fWindow->ActionToolsOperationSubtract,
                                  fWindow->ActionToolsOperationMultiply,
                                  fWindow->ActionToolsOperationDivide,
                                  fWindow->ActionToolsOperationNegate,
                                  fWindow->ActionToolsOperationModulus,
                                  fWindow->ActionToolsOperationMinimum,
                                  fWindow->ActionToolsOperationMaximum,
                                  fWindow->ActionToolsOperationSwap,
                                  fWindow->ActionToolsOperationAnd,
                                  fWindow->ActionToolsOperationOr,
                                  fWindow->ActionToolsOperationXor,
                                  fWindow->ActionToolsOperationInvert,
                                  fWindow->ActionToolsOperationShiftLeft,
                                  fWindow->ActionToolsOperationShiftRight,
                                  fWindow->ActionToolsOperationBlockShiftLeft,
                                  fWindow->ActionToolsOperationBlockShiftRight,
                                  fWindow->ActionToolsOperationRotateLeft,
                                  fWindow->ActionToolsOperationRotateRight};
    for (int id = 0; id < kOpCount; ++id) {
        QString shown;
        QTimer::singleShot(0, [&shown] {
            ASSERT_NE(FormOperation, nullptr);
            shown = FormOperation->LabelCurrent->text();
            FormOperation->ButtonCancel->click();
        });
        actions[id]->trigger();
        EXPECT_EQ(TFormOperation::fOp, id);
        EXPECT_EQ(shown.toStdString(), gOpNames[id]);
    }
    // Upper and Lower Case have no operation: no dialog, no change.
    FormOperation->hide();
    const QByteArray before = Bytes(gEdit);
    for (QAction* action : {fWindow->ActionToolsOperationUpperCase, fWindow->ActionToolsOperationLowerCase}) {
        action->trigger();
        EXPECT_FALSE(FormOperation->isVisible());
    }
    EXPECT_EQ(Bytes(gEdit), before);
}

TEST_F(HexOpsDialogCommands, AddThroughTheDialogIsOneUndoStep)
{
    TFormEdit* document = Open("data.bin", Counting(16));
    TFormOperation::fType = 1;
    TFormOperation::fFormat = 1;
    TFormOperation::fOperand.clear();
    TFormOperation::fStep.clear();
    TFormOperation::fSkip.clear();
    QTimer::singleShot(0, [] {
        ASSERT_NE(FormOperation, nullptr);
        EXPECT_EQ(FormOperation->windowTitle(), QStringLiteral("Hex Operations"));
        EXPECT_EQ(FormOperation->LabelCurrent->text(), QStringLiteral("Add"));
        FormOperation->EditOperand->setText(QStringLiteral("1"));
        FormOperation->ButtonOK->click();
    });
    fWindow->ActionToolsOperationAdd->trigger();
    QByteArray added = Counting(16);
    for (char& c : added)
        c = char(c + 1);
    EXPECT_EQ(Bytes(document), added);
    EXPECT_EQ(Status(), QStringLiteral("Performed operation: 16 [10h] bytes"));
    EXPECT_EQ(fWindow->ActionEditUndo->text(), QStringLiteral("&Undo Hex Operation"));
    fWindow->ActionEditUndo->trigger();
    EXPECT_EQ(Bytes(document), Counting(16));
}

TEST_F(HexOpsDialogCommands, DisabledWithoutDocument)
{
    fWindow->UpdateMenuTools(0);
    EXPECT_FALSE(fWindow->ActionToolsOperationAdd->isEnabled());
    EXPECT_FALSE(fWindow->ActionToolsSort->isEnabled());
    fWindow->ActionToolsOperationAdd->trigger();
    EXPECT_EQ(FormOperation, nullptr);
    Open("data.bin", Counting(4));
    fWindow->UpdateMenuTools(0);
    EXPECT_TRUE(fWindow->ActionToolsOperationAdd->isEnabled());
    EXPECT_TRUE(fWindow->ActionToolsSort->isEnabled());
}

TEST_F(SortDialogCommand, SortDuringASortCancelsIt)
{
    TFormEdit* document = Open("data.bin", Counting(4));
    HeldSort held;
    document->AddWorker(&held);
    fWindow->UpdateMenuTools(0);
    EXPECT_FALSE(fWindow->ActionToolsSort->isEnabled());
    fWindow->on_ActionToolsSort_triggered();
    EXPECT_EQ(held.cancels, 1);
    EXPECT_TRUE(!FormSort || !FormSort->isVisible());
    document->RemoveWorkerThread(&held);
    fWindow->ToolsCommands()->SortFinished();
    EXPECT_TRUE(fWindow->ActionToolsSort->isEnabled());
}

} // namespace
