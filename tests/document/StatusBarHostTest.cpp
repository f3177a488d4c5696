// The status bar over a plain status bar and a recording frame, with no document open: what reaches the frame
// through its host (field menus, clicks, the recovery tip, the reload check, the commands' shortcuts in the tips) and
// what the bar keeps to itself.

#include "FormEdit.h"
#include "RStatusBar.h"
#include "RStatusBarHost.h"
#include "RStatusLabel.h"

#include <QMenu>
#include <QPoint>
#include <QStatusBar>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace {

using S = RStatusBar;

class RecordingHost : public RStatusBarHost
{
public:
    QMenu* FieldMenu(int field) override
    {
        auto& menu = fMenus[field];
        if (!menu)
            menu = std::make_unique<QMenu>();
        return menu.get();
    }
    void FillFieldMenu(int field, QMenu* menu) override { fFilled.push_back({field, menu}); }
    void FieldClicked(int field) override { fClicked.push_back(field); }
    QString FieldShortcut(int field) override { return fShortcuts[field]; }
    QString SyntaxName(int) override { return QString(); }
    int InsertMode(bool) override { return 1; }
    int ClipboardIndex() override { return 0; }
    void CursorShown(Rint64) override {}
    void ProfileShown() override {}
    QString RecoveryToolTip() override { return fRecoveryTip; }
    void ReloadingChanged(bool on) override { fReloading.push_back(on); }
    int ConvertLinefeeds(int) override
    {
        ++fConversions;
        return 1;
    }

    std::map<int, std::unique_ptr<QMenu>> fMenus;
    std::vector<std::pair<int, QMenu*>> fFilled;
    std::vector<int> fClicked;
    std::map<int, QString> fShortcuts;
    QString fRecoveryTip;
    std::vector<bool> fReloading;
    int fConversions = 0;
};

class StatusBarHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(gEdit, nullptr);
        fHost.fShortcuts[S::kStatusEndian] = QStringLiteral("Ctrl+E");
        fStatus = std::make_unique<RStatusBar>(&fBar, fHost);
    }
    RStatusLabel* Label(int field) const { return fStatus->GetStatusLabel(field); }

    RecordingHost fHost;
    QStatusBar fBar;
    std::unique_ptr<RStatusBar> fStatus;
};

TEST_F(StatusBarHost, EveryFieldOpensTheMenuTheFrameGaveIt)
{
    for (int field = 0; field < S::kNumStatusFields; ++field)
        EXPECT_EQ(Label(field)->fMenu, fHost.fMenus[field].get()) << "field " << field;
}

// The frame fills the menus of its commands when they open; Linefeeds is the bar's own and, with no text document,
// keeps what it had.
TEST_F(StatusBarHost, OpeningAMenuLetsTheFrameFillIt)
{
    const int filled[] = {S::kStatusPosition, S::kStatusValue,     S::kStatusSize,
                          S::kStatusOffset,   S::kStatusInterface, S::kStatusCharSet};
    for (int field : filled) {
        fHost.fFilled.clear();
        emit Label(field)->aboutToShow();
        ASSERT_EQ(fHost.fFilled.size(), 1u) << "field " << field;
        EXPECT_EQ(fHost.fFilled[0].first, field);
        EXPECT_EQ(fHost.fFilled[0].second, fHost.fMenus[field].get());
    }
    fHost.fFilled.clear();
    emit Label(S::kStatusLinefeeds)->aboutToShow();
    EXPECT_TRUE(fHost.fFilled.empty());
    EXPECT_TRUE(fHost.fMenus[S::kStatusLinefeeds]->isEmpty());
    EXPECT_EQ(fHost.fConversions, 0);
}

TEST_F(StatusBarHost, ClicksOnTheCommandFieldsGoToTheFrame)
{
    const struct
    {
        int field;
        bool reaches;
    } cases[] = {{S::kStatusEndian, true},    {S::kStatusInsert, true},   {S::kStatusReload, true},
                 {S::kStatusSyntax, false},   {S::kStatusMessage, false}, {S::kStatusPosition, false},
                 {S::kStatusClipboard, false}};
    for (const auto& c : cases) {
        fHost.fClicked.clear();
        emit Label(c.field)->clicked(QPoint());
        EXPECT_EQ(fHost.fClicked, c.reaches ? std::vector<int>{c.field} : std::vector<int>{}) << "field " << c.field;
    }
}

// A tip names the shortcut of the command a click runs, when it has one.
TEST_F(StatusBarHost, TipsNameTheFramesShortcuts)
{
    EXPECT_TRUE(Label(S::kStatusEndian)->toolTip().endsWith(QStringLiteral("\r\nClick or press Ctrl+E to toggle")));
    EXPECT_EQ(Label(S::kStatusInsert)->toolTip(),
              QStringLiteral("Insert/Overwrite Mode\r\n  INS=Insert\r\n  OVR=Overwrite"));
    fHost.fShortcuts[S::kStatusInsert] = QStringLiteral("Ins");
    fStatus->UpdateStatusBarToolTips();
    EXPECT_TRUE(Label(S::kStatusInsert)->toolTip().endsWith(QStringLiteral("\r\nClick or press Ins to toggle")));
}

// Without a recovery manager (a null tip) the field keeps its plain tip; the manager's tip replaces it, an empty
// one too.
TEST_F(StatusBarHost, RecoveryTipComesFromTheFrameWhenItHasOne)
{
    RStatusLabel* label = Label(S::kStatusRecovery);
    emit label->toolTipAboutToShow();
    EXPECT_EQ(label->toolTip(), QStringLiteral("Auto-Recovery"));
    fHost.fRecoveryTip = QStringLiteral("Saved 2 s ago");
    emit label->toolTipAboutToShow();
    EXPECT_EQ(label->toolTip(), QStringLiteral("Saved 2 s ago"));
    fHost.fRecoveryTip = QStringLiteral("");
    emit label->toolTipAboutToShow();
    EXPECT_TRUE(label->toolTip().isEmpty());
}

// The frame hears of each change once, and the Reload field shows its icon while reloading is on.
TEST_F(StatusBarHost, ReloadingTellsTheFrameOfEachChange)
{
    const struct
    {
        int on;
        bool icon;
    } steps[] = {{1, true}, {1, true}, {0, false}, {0, false}, {2, true}};
    for (const auto& step : steps) {
        fStatus->SetReloadingModifiedFiles(step.on);
        EXPECT_EQ(!fStatus->GetStatusIconName(S::kStatusReload).isEmpty(), step.icon) << step.on;
    }
    EXPECT_EQ(fHost.fReloading, (std::vector<bool>{true, false, true}));
}

} // namespace
