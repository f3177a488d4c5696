// The Tools menu's commands below the window, over a host that records what they ask of it: the dialogs' requests
// for the output panels reach the host only while the commands live.

#include "FormCompare.h"
#include "RToolsCommands.h"
#include "RToolsCommandsHost.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class RecordingToolsHost : public RToolsCommandsHost
{
public:
    TFormEdit* ActiveDocument() override { return nullptr; }
    QWidget* DialogParent() override { return nullptr; }
    void SaveFocus() override { ++fFocusSaves; }
    void ReturnFocus() override { ++fFocusReturns; }
    void UpdateMenu() override { ++fMenuUpdates; }
    void ShowOutput(int index) override { fShown.push_back(index); }
    void RefreshOutput(int index) override { fRefreshed.push_back(index); }

    int fFocusSaves = 0;
    int fFocusReturns = 0;
    int fMenuUpdates = 0;
    std::vector<int> fShown;
    std::vector<int> fRefreshed;
};

} // namespace

TEST(ToolsCommandsRoom, TheCompareDialogsPanelRequestsReachTheHostWhileTheCommandsLive)
{
    ASSERT_EQ(FormCompare, nullptr);
    RecordingToolsHost host;
    auto commands = std::make_unique<RToolsCommands>(host);
    commands->AllocateCompareDialog();
    TFormCompare* dialog = FormCompare;
    ASSERT_NE(dialog, nullptr);
    commands->AllocateCompareDialog();
    EXPECT_EQ(FormCompare, dialog) << "a second dialog was made";

    emit dialog->ShowOutput(3);
    emit dialog->RefreshOutput(3, 1);
    EXPECT_EQ(host.fShown, std::vector<int>{3});
    EXPECT_EQ(host.fRefreshed, std::vector<int>{3});

    // The dialog outlives the commands: its requests then go nowhere.
    commands.reset();
    emit dialog->ShowOutput(4);
    emit dialog->RefreshOutput(4, 0);
    EXPECT_EQ(host.fShown, std::vector<int>{3});
    EXPECT_EQ(host.fRefreshed, std::vector<int>{3});
    delete dialog;
    EXPECT_EQ(FormCompare, nullptr);
}
