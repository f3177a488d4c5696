// The Search menu's commands below the window, over a host that records what they ask of it: without a document
// the bookmark, jump and Find Strings commands make no dialog, leave the focus and the panels alone, and the find
// object is one per set of commands.

#include "FormAddBookmark.h"
#include "FormFindStrings.h"
#include "RFindCommands.h"
#include "RFindCommandsHost.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class RecordingFindHost : public RFindCommandsHost
{
public:
    TFormEdit* ActiveDocument() override { return nullptr; }
    QWidget* BarParent() override { return nullptr; }
    QWidget* DialogParent() override { return nullptr; }
    void ShowBar(QWidget*) override { ++fBarsShown; }
    void HideBar() override {}
    void SaveFocus() override { ++fFocusSaves; }
    void ReturnFocus() override { ++fFocusReturns; }
    void FocusDocument() override { ++fDocumentFocuses; }
    void ShowOutput(int index) override { fShown.push_back(index); }

    int fBarsShown = 0;
    int fFocusSaves = 0;
    int fFocusReturns = 0;
    int fDocumentFocuses = 0;
    std::vector<int> fShown;
};

} // namespace

TEST(FindCommandsRoom, WithoutADocumentTheDocumentsCommandsDoNothing)
{
    const struct
    {
        const char* name;
        void (*run)(RFindCommands&);
    } cases[] = {
        {"AddBookmark", [](RFindCommands& c) { c.AddBookmark(); }},
        {"ToggleBookmark", [](RFindCommands& c) { c.ToggleBookmark(); }},
        {"NextBookmark", [](RFindCommands& c) { c.NextBookmark(); }},
        {"PreviousBookmark", [](RFindCommands& c) { c.PreviousBookmark(); }},
        {"ClearAllBookmarks", [](RFindCommands& c) { c.ClearAllBookmarks(); }},
        {"PreviousSector", [](RFindCommands& c) { c.JumpToSector(-1); }},
        {"NextSector", [](RFindCommands& c) { c.JumpToSector(1); }},
        {"JumpToMatchingBrace", [](RFindCommands& c) { c.JumpToMatchingBrace(); }},
        {"JumpToTemplateVariable", [](RFindCommands& c) { c.JumpToTemplateVariable(); }},
        {"FindStrings", [](RFindCommands& c) { c.FindStrings(); }},
        {"Find", [](RFindCommands& c) { c.Find(); }},
        {"Goto", [](RFindCommands& c) { c.Goto(); }},
    };
    ASSERT_EQ(FormAddBookmark, nullptr);
    ASSERT_EQ(FormFindStrings, nullptr);
    for (const auto& c : cases) {
        RecordingFindHost host;
        RFindCommands commands(host);
        c.run(commands);
        EXPECT_EQ(FormAddBookmark, nullptr) << c.name;
        EXPECT_EQ(FormFindStrings, nullptr) << c.name;
        EXPECT_EQ(host.fBarsShown, 0) << c.name;
        EXPECT_EQ(host.fFocusSaves, 0) << c.name;
        EXPECT_EQ(host.fFocusReturns, 0) << c.name;
        EXPECT_EQ(host.fDocumentFocuses, 0) << c.name;
        EXPECT_TRUE(host.fShown.empty()) << c.name;
    }
}

TEST(FindCommandsRoom, TheFindObjectIsMadeOnceForTheCommands)
{
    RecordingFindHost host;
    RFindCommands commands(host);
    RFind* find = commands.FindObject();
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(commands.FindObject(), find);
    RFindCommands other(host);
    EXPECT_NE(other.FindObject(), find);
}
