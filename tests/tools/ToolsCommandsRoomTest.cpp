// The Tools menu's commands below the window, over a host that records what they ask of it: without a document
// the commands that need one make no dialog and leave the focus alone; the dialogs' requests for the output panels
// reach the host only while the commands live; the base converter's menu check follows its window once per hiding.

#include "FormBaseConverter.h"
#include "FormCheckSum.h"
#include "FormCompare.h"
#include "FormConverter.h"
#include "FormDisasm.h"
#include "FormHistogram.h"
#include "RToolsCommands.h"
#include "RToolsCommandsHost.h"

#include <QApplication>
#include <QTimer>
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
    TFormEdit* FindCalculator() override { return nullptr; }
    bool NewCalculatorDocument() override { return false; }
    void SelectDocument(TFormEdit*) override {}
    bool BaseConverterChecked() override { return fBaseConverterChecked; }
    void ShowInCharSet(TFormEdit*, RCharSet*, int) override {}
    void UpdateStatusBar() override {}

    int fFocusSaves = 0;
    int fFocusReturns = 0;
    int fMenuUpdates = 0;
    bool fBaseConverterChecked = false;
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

TEST(ToolsCommandsRoom, WithoutADocumentTheDocumentsCommandsDoNothing)
{
    const struct
    {
        const char* name;
        void (RToolsCommands::*command)();
        QWidget* (*dialog)();
    } cases[] = {
        {"CheckSum", &RToolsCommands::CheckSum, []() -> QWidget* { return FormCheckSum; }},
        {"Histogram", &RToolsCommands::Histogram, []() -> QWidget* { return FormHistogram; }},
        {"Disassemble", &RToolsCommands::Disassemble, []() -> QWidget* { return FormDisasm; }},
        {"Convert", &RToolsCommands::Convert, []() -> QWidget* { return FormConverter; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.dialog(), nullptr);
        RecordingToolsHost host;
        RToolsCommands commands(host);
        // A dialog opened by mistake is closed again, so that the case fails instead of waiting for a click; the
        // timer ends with the case.
        QTimer closer;
        closer.setSingleShot(true);
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        closer.start(0);
        (commands.*c.command)();
        EXPECT_EQ(c.dialog(), nullptr) << "a dialog was made";
        EXPECT_EQ(host.fFocusSaves, 0);
        EXPECT_EQ(host.fFocusReturns, 0);
        EXPECT_TRUE(host.fShown.empty());
        delete c.dialog();
    }
}

TEST(ToolsCommandsRoom, TheBaseConverterFollowsTheChecksAndItsHidingUpdatesTheMenuOnce)
{
    ASSERT_EQ(FormBaseConverter, nullptr);
    RecordingToolsHost host;
    RToolsCommands commands(host);
    host.fBaseConverterChecked = true;
    commands.BaseConverter();
    ASSERT_NE(FormBaseConverter, nullptr);
    EXPECT_TRUE(FormBaseConverter->isVisible());
    // The command again (the check still set) and the start-up's look must not join the window twice.
    commands.BaseConverter();
    commands.ShowBaseConverterAtStart();
    EXPECT_TRUE(FormBaseConverter->isVisible());
    EXPECT_EQ(host.fMenuUpdates, 3);

    FormBaseConverter->hide();
    EXPECT_EQ(host.fMenuUpdates, 4) << "the menu's check did not follow the hiding once";

    host.fBaseConverterChecked = true;
    commands.BaseConverter();
    host.fBaseConverterChecked = false;
    commands.BaseConverter();
    EXPECT_FALSE(FormBaseConverter->isVisible());
    EXPECT_EQ(host.fMenuUpdates, 7);

    delete FormBaseConverter;
    TFormBaseConverter::fVisible = 0;
    TFormBaseConverter::fGeometry = QRect();
}
