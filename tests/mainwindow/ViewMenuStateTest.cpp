#include "FormEdit.h"
#include "MenuWindowFixture.h"
#include "RInterface.h"

#include <QDockWidget>
#include <functional>
#include <ostream>
#include <string>

namespace {

// One state of the View menu: a profile set-up, then what the menu must show.
struct ViewCase
{
    const char* name;
    // 0 no page, 1 hex profile, 2 text profile.
    int kind;
    std::function<void(RInterface&, TFormEdit&)> setUp;
    std::function<void(TFormZyqEd&)> expect;
};

void PrintTo(const ViewCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<QAction*> StatusHexEntries(TFormZyqEd& w)
{
    return {w.ActionViewStatusPosHex, w.ActionViewStatusSizeHex, w.ActionViewStatusSelectionHex,
            w.ActionViewStatusValueHex};
}

std::vector<QMenu*> HexOnlyMenus(TFormZyqEd& w)
{
    return {w.MenuViewLineWidth, w.MenuGroupBy, w.MenuDivisionLines, w.MenuLeftArea, w.MenuRightArea};
}

std::vector<QAction*> WidthEntries(TFormZyqEd& w)
{
    return {w.ActionViewWidthFixedAuto, w.ActionViewWidth4,  w.ActionViewWidth8,     w.ActionViewWidth12,
            w.ActionViewWidth16,        w.ActionViewWidth20, w.ActionViewWidthCustom};
}

std::vector<QAction*> Checked(const std::vector<QAction*>& actions)
{
    std::vector<QAction*> checked;
    for (QAction* action : actions)
        if (action->isChecked())
            checked.push_back(action);
    return checked;
}

} // namespace

class ViewMenuState : public MenuWindowFixture, public ::testing::WithParamInterface<ViewCase>
{
};

TEST_P(ViewMenuState, FollowsTheProfile)
{
    const ViewCase& c = GetParam();
    if (c.kind != 0) {
        TFormEdit* document = c.kind == 1 ? OpenHex() : OpenText();
        ASSERT_NE(document, nullptr);
        // Each case runs in a sandbox of its own: the shared profile may change.
        ASSERT_NE(document->GetInterface(), nullptr);
        c.setUp(*document->GetInterface(), *document);
        fWindow->UpdateMenuView(0);
        c.expect(*fWindow);
    } else {
        fWindow->UpdateMenus(0);
        c.expect(*fWindow);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , ViewMenuState,
    ::testing::Values(
        ViewCase{"NoPage", 0, nullptr,
                 [](TFormZyqEd& w) {
                     for (QMenu* menu : HexOnlyMenus(w)) {
                         EXPECT_TRUE(menu->menuAction()->isVisible()) << menu->objectName().toStdString();
                         EXPECT_FALSE(menu->menuAction()->isEnabled()) << menu->objectName().toStdString();
                     }
                     EXPECT_FALSE(w.MenuViewLinefeeds->menuAction()->isVisible());
                     EXPECT_FALSE(w.MenuViewTabs->menuAction()->isVisible());
                     for (QAction* action : {w.ActionViewAddressesShow, w.ActionViewRightAreaHide,
                                             w.ActionViewTabsCustom, w.ActionViewTabsIndentCustom})
                         EXPECT_TRUE(action->isChecked()) << action->objectName().toStdString();
                     for (QAction* action : StatusHexEntries(w))
                         EXPECT_TRUE(action->isChecked()) << action->objectName().toStdString();
                     EXPECT_EQ(w.ActionViewFontDefault->text(), QStringLiteral("&Use Default Font"));
                     EXPECT_EQ(w.ActionViewFullScreen->text(), QStringLiteral("Enter Full Scree&n"));
                     EXPECT_FALSE(w.ActionViewAddressesNone->isVisible());
                     EXPECT_TRUE(Checked(WidthEntries(w)).empty());
                 }},
        ViewCase{"Text", 2, [](RInterface&, TFormEdit&) {},
                 [](TFormZyqEd& w) {
                     EXPECT_TRUE(w.MenuViewLinefeeds->menuAction()->isVisible());
                     EXPECT_TRUE(w.MenuViewTabs->menuAction()->isVisible());
                     for (QMenu* menu : HexOnlyMenus(w))
                         EXPECT_FALSE(menu->menuAction()->isVisible()) << menu->objectName().toStdString();
                     EXPECT_EQ(w.MenuViewAddresses->title(), QStringLiteral("Li&ne Numbers"));
                     EXPECT_EQ(w.ActionViewFontDefault->text(), QStringLiteral("&Use Default Text Editor Font"));
                     EXPECT_TRUE(w.ActionViewWordWrap->isEnabled());
                 }},
        ViewCase{"Hex", 1, [](RInterface&, TFormEdit&) {},
                 [](TFormZyqEd& w) {
                     EXPECT_FALSE(w.MenuViewLinefeeds->menuAction()->isVisible());
                     EXPECT_FALSE(w.MenuViewTabs->menuAction()->isVisible());
                     for (QMenu* menu : HexOnlyMenus(w)) {
                         EXPECT_TRUE(menu->menuAction()->isVisible()) << menu->objectName().toStdString();
                         EXPECT_TRUE(menu->menuAction()->isEnabled()) << menu->objectName().toStdString();
                     }
                     EXPECT_EQ(w.MenuViewAddresses->title(), QStringLiteral("&Addresses"));
                     EXPECT_EQ(w.ActionViewFontDefault->text(), QStringLiteral("&Use Default Hex Editor Font"));
                     EXPECT_FALSE(w.ActionViewWordWrap->isEnabled());
                 }},
        ViewCase{
            "HexWidth6ChecksCustomOnly", 1, [](RInterface& p, TFormEdit&) { p.fBytesPerLine = 6; },
            [](TFormZyqEd& w) { EXPECT_EQ(Checked(WidthEntries(w)), std::vector<QAction*>{w.ActionViewWidthCustom}); }},
        ViewCase{
            "HexWidth16", 1, [](RInterface& p, TFormEdit&) { p.fBytesPerLine = 16; },
            [](TFormZyqEd& w) { EXPECT_EQ(Checked(WidthEntries(w)), std::vector<QAction*>{w.ActionViewWidth16}); }},
        ViewCase{"TextWidth16ChecksNone", 2, [](RInterface& p, TFormEdit&) { p.fBytesPerLine = 16; },
                 [](TFormZyqEd& w) { EXPECT_TRUE(Checked(WidthEntries(w)).empty()); }},
        ViewCase{"OwnWidthUnchecksDefault", 1,
                 [](RInterface& p, TFormEdit& d) {
                     p.fName = QStringLiteral("&Hex");
                     p.fBytesPerLine = 16;
                     d.SetBytesPerLine(8);
                 },
                 [](TFormZyqEd& w) {
                     EXPECT_FALSE(w.ActionViewWidthDefault->isChecked());
                     EXPECT_TRUE(w.ActionViewWidthDefault->text().endsWith(QStringLiteral(" Line Width for '&Hex'")));
                     EXPECT_EQ(Checked(WidthEntries(w)), std::vector<QAction*>{w.ActionViewWidth8});
                 }},
        ViewCase{"FollowsProfileWidthChecksDefault", 1, [](RInterface&, TFormEdit& d) { d.SetBytesPerLine(-1); },
                 [](TFormZyqEd& w) { EXPECT_TRUE(w.ActionViewWidthDefault->isChecked()); }},
        ViewCase{"GroupMinusOneChecksNone", 1, [](RInterface& p, TFormEdit&) { p.fGroupBy = -1; },
                 [](TFormZyqEd& w) {
                     EXPECT_TRUE(Checked({w.ActionViewGroupByByte, w.ActionViewGroupByShort, w.ActionViewGroupByInt,
                                          w.ActionViewGroupByQuad, w.ActionViewGroupByCustom})
                                     .empty());
                 }},
        ViewCase{"Group3IsCustom", 1, [](RInterface& p, TFormEdit&) { p.fGroupBy = 3; },
                 [](TFormZyqEd& w) { EXPECT_TRUE(w.ActionViewGroupByCustom->isChecked()); }},
        ViewCase{"Division3IsCustom", 1, [](RInterface& p, TFormEdit&) { p.fDivisionLines = 3; },
                 [](TFormZyqEd& w) {
                     EXPECT_TRUE(w.ActionViewDivisionCustom->isChecked());
                     EXPECT_FALSE(w.ActionViewDivision4->isChecked());
                 }},
        ViewCase{"Division8IsNotCustom", 1, [](RInterface& p, TFormEdit&) { p.fDivisionLines = 8; },
                 [](TFormZyqEd& w) {
                     EXPECT_FALSE(w.ActionViewDivisionCustom->isChecked());
                     EXPECT_TRUE(w.ActionViewDivision8->isChecked());
                 }},
        ViewCase{"AddressNoneNeverShown", 1, [](RInterface& p, TFormEdit&) { p.fAddressType = 7; },
                 [](TFormZyqEd& w) {
                     EXPECT_FALSE(w.ActionViewAddressesNone->isVisible());
                     EXPECT_EQ(w.ActionViewAddressesNone->statusTip(), QStringLiteral("1"));
                 }},
        ViewCase{"HiddenAddressesUncheckShow", 1, [](RInterface& p, TFormEdit&) { p.fAddressAutoHide = 1; },
                 [](TFormZyqEd& w) { EXPECT_FALSE(w.ActionViewAddressesShow->isChecked()); }},
        ViewCase{"AreasAndStatusFormats", 1,
                 [](RInterface& p, TFormEdit&) {
                     p.fTypeLeft = 3;
                     p.fTypeRight = -1;
                     p.fStatusPos = 9;
                     p.fStatusValue = 10;
                 },
                 [](TFormZyqEd& w) {
                     EXPECT_TRUE(w.ActionViewLeftAreaBinary->isChecked());
                     EXPECT_TRUE(w.ActionViewRightAreaHide->isChecked());
                     EXPECT_TRUE(w.ActionViewStatusPosShortDecimal->isChecked());
                     EXPECT_FALSE(w.ActionViewStatusPosHex->isChecked());
                     EXPECT_TRUE(w.ActionViewStatusValueBinary->isChecked());
                 }},
        ViewCase{"TabsOfATextProfile", 2,
                 [](RInterface& p, TFormEdit&) {
                     p.fTabSize = 8;
                     p.fIndentSize = 5;
                     p.fInsertSpaces = 0;
                 },
                 [](TFormZyqEd& w) {
                     EXPECT_TRUE(w.ActionViewTabs8->isChecked());
                     EXPECT_FALSE(w.ActionViewTabsCustom->isChecked());
                     EXPECT_TRUE(w.ActionViewTabsIndentCustom->isChecked());
                     EXPECT_TRUE(w.ActionViewTabsInsertTabs->isChecked());
                     EXPECT_FALSE(w.ActionViewTabsInsertSpaces->isChecked());
                 }}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

// Full screen renames its entry both ways.
TEST_F(ViewMenuState, FullScreenText)
{
    fWindow->fFullScreen = 1;
    fWindow->UpdateMenuView(0);
    EXPECT_EQ(fWindow->ActionViewFullScreen->text(), QStringLiteral("Leave Full Scree&n"));
    fWindow->fFullScreen = 0;
    fWindow->UpdateMenuView(0);
    EXPECT_EQ(fWindow->ActionViewFullScreen->text(), QStringLiteral("Enter Full Scree&n"));
}

// A panel counts as shown only when it can be seen: one tabbed behind another does not.
TEST_F(ViewMenuState, DockEntriesFollowVisiblePanels)
{
    fWindow->MainDocks()->ResetDocks(0);
    fFrame->show();
    fWindow->DockOutput->show();
    fWindow->DockOutputFind->show();
    fWindow->DockOutput->raise();
    QCoreApplication::processEvents();
    fWindow->MainDocks()->UpdateMenuViewWindows();
    EXPECT_TRUE(fWindow->ActionViewOutput->isChecked());
    EXPECT_FALSE(fWindow->ActionViewFindResults->isChecked());
    fWindow->DockOutputFind->raise();
    QCoreApplication::processEvents();
    fWindow->MainDocks()->UpdateMenuViewWindows();
    EXPECT_FALSE(fWindow->ActionViewOutput->isChecked());
    EXPECT_TRUE(fWindow->ActionViewFindResults->isChecked());
    fWindow->DockOutput->hide();
    fWindow->DockOutputFind->hide();
    fWindow->MainDocks()->UpdateMenuViewWindows();
    EXPECT_FALSE(fWindow->ActionViewFindResults->isChecked());
}
