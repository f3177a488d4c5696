// The Edit menu's state in its room (REditCommands) over a document and a fake window: the Undo and Redo texts and
// when they are left for later, the clipboard slot and its check marks, the two insert modes, and the properties
// dialogs.

#include "DocumentFixture.h"
#include "RClipboard.h"
#include "REditCommands.h"
#include "REditCommandsHost.h"
#include "RFile.h"
#include "RInterface.h"
#include "RPropertiesDialogs.h"
#include "RUndoStack.h"

#include <QAction>
#include <QKeySequence>
#include <future>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>

namespace {

// Keeps the actions the room asks for and counts what it asked of the window.
class FakeEditHost : public REditCommandsHost
{
public:
    FakeEditHost()
    {
        for (auto& action : fClipboardActions) {
            action = std::make_unique<QAction>();
            action->setCheckable(true);
        }
        fUndo.setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
        fRedo.setShortcut(QKeySequence(QStringLiteral("Ctrl+Y")));
    }

    TFormEdit* ActiveDocument() override { return fDocument; }
    void CheckViews(TFormEdit*) override {}
    void FollowUndo(TFormEdit*) override {}
    QWidget* DialogParent() override { return nullptr; }
    void SaveFocus() override { ++fSaves; }
    void ReturnFocus() override { ++fReturns; }
    void ShowStatus(const QString&) override {}
    void UpdateMenu() override { ++fMenuUpdates; }
    QAction* UndoAction() override { return &fUndo; }
    QAction* RedoAction() override { return &fRedo; }
    QAction* ClipboardAction(int slot) override { return fClipboardActions[size_t(slot)].get(); }
    void EnableAction(QAction* action, bool enabled) override { action->setEnabled(enabled); }
    void UpdateUndoMenuLater() override { ++fLater; }
    RClipboard* Clipboards() override { return nullptr; }
    QString SizeText() override { return {}; }
    QString PositionText() override { return {}; }
    void ShowClipboardSlot() override { ++fClipboardShown; }
    void ShowInsertMode() override { ++fInsertShown; }
    void InsertFile(int) override {}
    void ActivateKey(const QString&) override {}
    void ShowSelectBar() override {}
    void SetColumnModeChecked(bool) override {}

    TFormEdit* fDocument = nullptr;
    QAction fUndo, fRedo;
    std::array<std::unique_ptr<QAction>, 10> fClipboardActions;
    int fSaves = 0, fReturns = 0, fMenuUpdates = 0, fLater = 0, fClipboardShown = 0, fInsertShown = 0;
};

// Answers every file with a fixed code and counts the dialogs it ran.
class FakePropertiesDialogs : public RPropertiesDialogs
{
public:
    explicit FakePropertiesDialogs(int answer, int* runs) : fAnswer(answer), fRuns(runs) {}
    int ShowProperties(RFile*, QWidget*) override
    {
        ++*fRuns;
        return fAnswer;
    }

private:
    int fAnswer;
    int* fRuns;
};

class EditCommandsRoom : public DocumentFixture
{
protected:
    // Outlives the documents, which may point at it.
    RInterface fHexProfile;
    FakeEditHost fHost;
    REditCommands fCommands{fHost};
};

// ---- Undo and Redo ----

using EditCommandsRoomUndo = EditCommandsRoom;

TEST_F(EditCommandsRoomUndo, WithoutADocumentBothAreOff)
{
    fHost.fUndo.setEnabled(true);
    fHost.fRedo.setEnabled(true);
    fCommands.UpdateUndoMenu();
    EXPECT_FALSE(fHost.fUndo.isEnabled());
    EXPECT_FALSE(fHost.fRedo.isEnabled());
}

// The texts name the newest step of each list, and the tool tip carries the action's key.
TEST_F(EditCommandsRoomUndo, TextsNameTheNewestStepsAndFollowAnUndo)
{
    fHost.fDocument = OpenDocument(Counting(32));
    RFile* file = fHost.fDocument->GetFile();
    ASSERT_GT(file->InsertBytes(4, 2, nullptr, 0x11, 1), 0);
    REditCommands::NameNewestStep(file, 7);
    fCommands.UpdateUndoMenu();
    EXPECT_TRUE(fHost.fUndo.isEnabled());
    EXPECT_FALSE(fHost.fRedo.isEnabled());
    EXPECT_EQ(fHost.fUndo.text(), QStringLiteral("&Undo ") + RUndoStack::GetOpName(7));
    EXPECT_EQ(fHost.fUndo.toolTip(), QStringLiteral("Undo ") + RUndoStack::GetOpName(7) + QStringLiteral(" (Ctrl+Z)"));

    fCommands.Undo();
    fCommands.UpdateUndoMenu();
    EXPECT_FALSE(fHost.fUndo.isEnabled());
    EXPECT_TRUE(fHost.fRedo.isEnabled());
    EXPECT_EQ(fHost.fRedo.text(), QStringLiteral("&Redo ") + RUndoStack::GetOpName(7));
    EXPECT_EQ(fHost.fLater, 0);
}

// Off the main thread the actions are not touched: the window is asked to come back on its own thread.
TEST_F(EditCommandsRoomUndo, AnotherThreadLeavesTheActionsToTheMainThread)
{
    fHost.fDocument = OpenDocument(Counting(32));
    ASSERT_GT(fHost.fDocument->GetFile()->InsertBytes(0, 1, nullptr, 0, 1), 0);
    fHost.fUndo.setEnabled(false);
    std::thread worker([this] { fCommands.UpdateUndoMenu(); });
    worker.join();
    EXPECT_EQ(fHost.fLater, 1);
    EXPECT_FALSE(fHost.fUndo.isEnabled());
}

// A run holding the file's byte lock owns its undo lists: the menu waits instead of reading them.
TEST_F(EditCommandsRoomUndo, AByteLockHeldElsewhereAsksAgainLater)
{
    fHost.fDocument = OpenDocument(Counting(32));
    RFile* file = fHost.fDocument->GetFile();
    ASSERT_GT(file->InsertBytes(0, 1, nullptr, 0, 1), 0);
    fHost.fUndo.setEnabled(false);
    std::promise<void> locked, release;
    std::thread holder([&] {
        std::lock_guard<std::recursive_mutex> lock(file->GetByteLock());
        locked.set_value();
        release.get_future().wait();
    });
    locked.get_future().wait();
    fCommands.UpdateUndoMenu();
    release.set_value();
    holder.join();
    EXPECT_EQ(fHost.fLater, 1);
    EXPECT_FALSE(fHost.fUndo.isEnabled());

    fCommands.UpdateUndoMenu();
    EXPECT_TRUE(fHost.fUndo.isEnabled());
}

// ---- The clipboard slot ----

struct SlotCase
{
    int index;
    int current; // the slot current afterwards; it starts at 0
};

void PrintTo(const SlotCase& c, std::ostream* os)
{
    *os << "slot " << c.index;
}

class EditCommandsRoomSlots : public EditCommandsRoom, public ::testing::WithParamInterface<SlotCase>
{
};

// Slots 0 to 9 become current, with the status field, Paste's state and one check mark following; any other
// number changes nothing.
TEST_P(EditCommandsRoomSlots, OnlyTheTenSlotsAreTaken)
{
    const SlotCase& c = GetParam();
    fCommands.SetClipboard(c.index);
    EXPECT_EQ(fCommands.ClipboardIndex(), c.current);
    const int taken = c.index == c.current ? 1 : 0;
    EXPECT_EQ(fHost.fClipboardShown, taken);
    EXPECT_EQ(fHost.fMenuUpdates, taken);
    fCommands.UpdateClipboardChecks();
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_EQ(fHost.ClipboardAction(slot)->isChecked(), slot == c.current) << "slot " << slot;
}

INSTANTIATE_TEST_SUITE_P(, EditCommandsRoomSlots,
                         ::testing::Values(SlotCase{0, 0}, SlotCase{4, 4}, SlotCase{9, 9}, SlotCase{-1, 0},
                                           SlotCase{10, 0}));

// ---- Insert modes ----

using EditCommandsRoomInsertMode = EditCommandsRoom;

// Hex and text views keep their own mode; only a change refreshes the status field.
TEST_F(EditCommandsRoomInsertMode, EachKindOfViewKeepsItsOwnMode)
{
    EXPECT_EQ(fCommands.InsertMode(1), 0);
    EXPECT_EQ(fCommands.InsertMode(0), 1);
    fCommands.SetInsertMode(0, 1);
    EXPECT_EQ(fHost.fInsertShown, 0) << "already overwrite";
    fCommands.SetInsertMode(1, 1);
    EXPECT_EQ(fHost.fInsertShown, 1);
    EXPECT_EQ(fCommands.InsertMode(1), 1);
    EXPECT_EQ(fCommands.InsertMode(0), 1);

    // The toggle takes the kind of view the document shows: text without a profile, hex with a hex one.
    fHost.fDocument = OpenDocument(Counting(16));
    ASSERT_FALSE(fHost.fDocument->HasHexInterface());
    fCommands.ToggleInsertMode();
    EXPECT_EQ(fCommands.InsertMode(0), 0);
    EXPECT_EQ(fCommands.InsertMode(1), 1) << "the hex views' mode stays";
    fHexProfile.fTextMode = 0;
    fHexProfile.fID = 1;
    fHost.fDocument->SetInterface(&fHexProfile, 1);
    ASSERT_TRUE(fHost.fDocument->HasHexInterface());
    fCommands.ToggleInsertMode();
    EXPECT_EQ(fCommands.InsertMode(1), 0);
    EXPECT_EQ(fCommands.InsertMode(0), 0) << "the text views' mode stays";
    EXPECT_EQ(fHost.fInsertShown, 3);
}

// ---- Properties ----

struct PropertiesCase
{
    const char* name;
    bool dialogs;
    int answer;
    int runs, menuUpdates;
};

void PrintTo(const PropertiesCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditCommandsRoomProperties : public EditCommandsRoom, public ::testing::WithParamInterface<PropertiesCase>
{
};

// A dialog runs only when some are installed; an accepted one over a disk file brings Read Only up to date.
TEST_P(EditCommandsRoomProperties, RunsTheDialogAndFollowsItsAnswer)
{
    const PropertiesCase& c = GetParam();
    int runs = 0;
    if (c.dialogs)
        fCommands.SetPropertiesDialogs(std::make_unique<FakePropertiesDialogs>(c.answer, &runs));
    EXPECT_EQ(fCommands.HasPropertiesDialogs(), c.dialogs);
    fCommands.ShowFileProperties(nullptr);
    EXPECT_EQ(runs, 0) << "nothing without a view";

    fHost.fDocument = OpenDocument(Counting(16));
    ASSERT_EQ(fHost.fDocument->GetFile()->GetSourceKind(), RFile::kDiskFile);
    fCommands.Properties();
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(fHost.fMenuUpdates, c.menuUpdates);
    EXPECT_EQ(fHost.fSaves, c.runs);
    EXPECT_EQ(fHost.fReturns, c.runs);
}

INSTANTIATE_TEST_SUITE_P(, EditCommandsRoomProperties,
                         ::testing::Values(PropertiesCase{"NoDialogs", false, 1, 0, 0},
                                           PropertiesCase{"Accepted", true, 1, 1, 1},
                                           PropertiesCase{"Cancelled", true, 0, 1, 0}),
                         [](const ::testing::TestParamInfo<PropertiesCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
