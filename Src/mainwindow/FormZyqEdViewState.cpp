// The View menu shows the active document's display profile: radio-like entries checked by the profile's values,
// sub-menus shown only for the kind of profile they apply to, and the dock entries checked by their panels
// (RMainDocks); what follows a document's new starting address.

#include "FormBookmarks.h"
#include "FormEdit.h"
#include "FormOutputCompare.h"
#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RConfig.h"
#include "RInterface.h"
#include "RMainDocks.h"
#include "RMainGlobals.h"
#include "RStatusBar.h"
#include "RSyntaxMenuList.h"
#include "RThemeMenuList.h"
#include "RViewLists.h"

#include <QDockWidget>
#include <QMenu>
#include <initializer_list>

namespace {

struct Choice
{
    QAction* action;
    int value;
};

// Checks the entries whose value equals the current one; entries are made checkable as the form leaves some not.
void CheckChoices(std::initializer_list<Choice> choices, int current)
{
    for (const Choice& choice : choices) {
        choice.action->setCheckable(true);
        choice.action->setChecked(choice.value == current);
    }
}

void Check(QAction* action, bool checked)
{
    action->setCheckable(true);
    action->setChecked(checked);
}

void SetMenuTitle(QMenu* menu, const QString& title)
{
    if (menu->title() != title)
        menu->setTitle(title);
}

} // namespace

void TFormZyqEd::UpdateMenuView(int rebuild)
{
    TFormEdit* document = gEdit;
    const RInterface* profile = document ? document->GetInterface() : nullptr;
    const bool has = profile != nullptr;
    const bool text = has && !profile->IsHexInterface();
    const bool hex = has && profile->IsHexInterface();
    const bool source = document && (document->IsScript() || document->IsTemplate());
    // A value of a missing profile reads -1, unless a step says otherwise.
    const auto value = [profile](int RInterface::*field) { return profile ? profile->*field : -1; };
    const auto enable = [this](std::initializer_list<QAction*> actions, bool on) {
        for (QAction* action : actions)
            SetActionEnabled(action, on);
    };

    // Font.
    enable({MenuFont->menuAction(), ActionViewFont, ActionViewFontDefault, ActionViewFontLineSpacing}, has);
    Check(ActionViewFontDefault, has && profile->fUseDefaultFont != 0);
    UpdateActionText(ActionViewFontDefault, hex    ? QStringLiteral("&Use Default Hex Editor Font")
                                            : text ? QStringLiteral("&Use Default Text Editor Font")
                                                   : QStringLiteral("&Use Default Font"));

    // Addresses; the None format is never offered.
    SetActionEnabled(MenuViewAddresses->menuAction(), has);
    SetMenuTitle(MenuViewAddresses, text ? QStringLiteral("Li&ne Numbers") : QStringLiteral("&Addresses"));
    SetActionEnabled(ActionViewAddressesShow, has && !document->IsCalculator());
    Check(ActionViewAddressesShow, !has || profile->fAddressAutoHide == 0);
    const std::initializer_list<Choice> addresses = {
        {ActionViewAddressesHex, 0},        {ActionViewAddressesDecimal, 1},   {ActionViewAddressesOctal, 3},
        {ActionViewAddressesLineNumber, 4}, {ActionViewAddressesSectorHex, 5}, {ActionViewAddressesSectorDecimal, 6},
        {ActionViewAddressesNone, 7},       {ActionViewAddressesShortHex, 8},  {ActionViewAddressesShortDecimal, 9}};
    for (const Choice& choice : addresses)
        SetActionEnabled(choice.action, has);
    CheckChoices(addresses, value(&RInterface::fAddressType));
    enable({ActionViewStartingAddress, ActionViewClearStartingAddress}, has);
    HideAction(ActionViewAddressesNone);

    // Line width: the document's own width wins over the profile's.
    const int ownWidth = document ? document->GetBytesPerLine() : -1;
    const int width = ownWidth >= 0 ? ownWidth : value(&RInterface::fBytesPerLine);
    SetActionEnabled(MenuViewLineWidth->menuAction(), has);
    SetActionVisible(MenuViewLineWidth->menuAction(), !text);
    const std::initializer_list<Choice> widths = {{ActionViewWidthFixedAuto, 0}, {ActionViewWidth4, 4},
                                                  {ActionViewWidth8, 8},         {ActionViewWidth12, 12},
                                                  {ActionViewWidth16, 16},       {ActionViewWidth20, 20}};
    for (const Choice& choice : widths)
        SetActionEnabled(choice.action, has);
    SetActionEnabled(ActionViewWidthCustom, has);
    CheckChoices(widths, hex ? width : -2);
    Check(ActionViewWidthCustom,
          hex && width > 0 && width != 4 && width != 8 && width != 12 && width != 16 && width != 20);
    SetActionEnabled(ActionViewWidthDefault, has);
    Check(ActionViewWidthDefault, document && ownWidth < 0);
    UpdateActionText(ActionViewWidthDefault,
                     QStringLiteral("Use &Default") +
                         (has ? QStringLiteral(" Line Width for '%1'").arg(profile->fName) : QString()));

    // Linefeeds and word wrap.
    SetActionEnabled(MenuViewLinefeeds->menuAction(), has);
    SetActionVisible(MenuViewLinefeeds->menuAction(), text);
    SetActionEnabled(ActionViewWordWrap, text);
    Check(ActionViewWordWrap, text && document->GetWordWrap());
    const int wrap = value(&RInterface::fWordWrap);
    const int column = has ? profile->fWrapWidth : -2;
    CheckChoices({{ActionViewWordWrapAuto, 0}, {ActionViewWordWrapOn, 1}, {ActionViewWordWrapOff, 2}}, wrap);
    Check(ActionViewWordWrapWindow, has && column == -1);
    Check(ActionViewWordWrapCol80, has && column == 80);
    Check(ActionViewWordWrapCustomCol, has && column > 0 && column != 80);
    Check(ActionViewWordWrapLetters, has && profile->fWrapOnLetters != 0);
    Check(ActionViewWordWrapWords, has && profile->fWrapOnLetters == 0);
    Check(ActionViewShowWrapLine, has && profile->fShowWrapLine != 0);

    // Column selection and selection moves of the Select menu.
    SetActionEnabled(ActionSelectColumnMode, has);
    Check(ActionSelectColumnMode, has && document->GetColumnMode());
    enable({ActionSelectMoveForward, ActionSelectMoveBack}, has);

    // Tabs.
    SetActionEnabled(MenuViewTabs->menuAction(), has);
    SetActionVisible(MenuViewTabs->menuAction(), text);
    SetActionEnabled(ActionViewWhitespace, text);
    Check(ActionViewWhitespace, has && profile->fShowWhitespace != 0);
    const int tabs = value(&RInterface::fTabSize);
    const int indent = value(&RInterface::fIndentSize);
    const auto standard = [](int size) { return size == 1 || size == 2 || size == 3 || size == 4 || size == 8; };
    CheckChoices(
        {{ActionViewTabs1, 1}, {ActionViewTabs2, 2}, {ActionViewTabs3, 3}, {ActionViewTabs4, 4}, {ActionViewTabs8, 8}},
        tabs);
    Check(ActionViewTabsCustom, !standard(tabs));
    CheckChoices({{ActionViewTabsIndent1, 1},
                  {ActionViewTabsIndent2, 2},
                  {ActionViewTabsIndent3, 3},
                  {ActionViewTabsIndent4, 4},
                  {ActionViewTabsIndent8, 8}},
                 indent);
    Check(ActionViewTabsIndentCustom, !standard(indent));
    Check(ActionViewTabsInsertSpaces, has && profile->fInsertSpaces != 0);
    Check(ActionViewTabsInsertTabs, has && profile->fInsertSpaces == 0);
    enable({ActionViewTabs1, ActionViewTabs2, ActionViewTabs3, ActionViewTabs4, ActionViewTabs8, ActionViewTabsCustom,
            ActionViewTabsIndent1, ActionViewTabsIndent2, ActionViewTabsIndent3, ActionViewTabsIndent4,
            ActionViewTabsIndent8, ActionViewTabsIndentCustom, ActionViewTabsInsertSpaces, ActionViewTabsInsertTabs},
           has);

    // Group by, division lines and sector lines.
    SetActionEnabled(MenuGroupBy->menuAction(), has);
    SetActionVisible(MenuGroupBy->menuAction(), !text);
    const int group = value(&RInterface::fGroupBy);
    CheckChoices({{ActionViewGroupByByte, 1},
                  {ActionViewGroupByShort, 2},
                  {ActionViewGroupByInt, 4},
                  {ActionViewGroupByQuad, 8}},
                 group);
    Check(ActionViewGroupByCustom, group != 1 && group != 2 && group != 4 && group != 8 && group != -1);
    SetActionEnabled(ActionViewSwapLittleHexBytes, has);
    Check(ActionViewSwapLittleHexBytes, has && profile->fSwapLittleHexBytes != 0);
    SetActionEnabled(MenuDivisionLines->menuAction(), has);
    SetActionVisible(MenuDivisionLines->menuAction(), !text);
    const int division = value(&RInterface::fDivisionLines);
    CheckChoices({{ActionViewDivisionNone, 0},
                  {ActionViewDivision1, 1},
                  {ActionViewDivision2, 2},
                  {ActionViewDivision4, 4},
                  {ActionViewDivision8, 8}},
                 division);
    Check(ActionViewDivisionCustom, division > 2 && division != 4 && division != 8);
    SetActionEnabled(ActionViewDivisionSetOffset, has);
    enable({ActionViewSectorLines, ActionViewSectorLinesShow, ActionViewSectorLinesSetSize,
            ActionViewSectorLinesSetOffset},
           has);
    Check(ActionViewSectorLinesShow, has && profile->fSectorLines != 0);

    // Left and right areas.
    SetActionEnabled(MenuLeftArea->menuAction(), has);
    SetActionVisible(MenuLeftArea->menuAction(), !text);
    CheckChoices({{ActionViewLeftAreaHex, 0},
                  {ActionViewLeftAreaChar, 1},
                  {ActionViewLeftAreaOctal, 2},
                  {ActionViewLeftAreaBinary, 3},
                  {ActionViewLeftAreaDecimal, 4}},
                 value(&RInterface::fTypeLeft));
    SetActionEnabled(MenuRightArea->menuAction(), has);
    SetActionVisible(MenuRightArea->menuAction(), !text);
    CheckChoices({{ActionViewRightAreaHex, 0},
                  {ActionViewRightAreaChar, 1},
                  {ActionViewRightAreaOctal, 2},
                  {ActionViewRightAreaBinary, 3},
                  {ActionViewRightAreaDecimal, 4},
                  {ActionViewRightAreaHide, -1}},
                 value(&RInterface::fTypeRight));

    // Byte order of the document.
    enable({MenuEndian->menuAction(), ActionViewEndian, ActionViewEndianLittle, ActionViewEndianBig,
            ActionViewEndianToggle},
           has);
    const int endian = document ? document->GetEndian() : -1;
    Check(ActionViewEndianLittle, endian == 0);
    Check(ActionViewEndianBig, endian == 1);
    Check(ActionViewEndianToggle, endian == 1);

    // Ruler.
    enable({MenuRuler->menuAction(), ActionViewRuler, ActionViewRulerShow, ActionViewRulerHex, ActionViewRulerDecimal,
            ActionViewRulerShowLabels, ActionViewRulerShowArrows},
           has);
    Check(ActionViewRulerShow, has && profile->fRulerShow != 0);
    CheckChoices({{ActionViewRulerHex, 0}, {ActionViewRulerDecimal, 1}}, value(&RInterface::fRulerUnits));
    Check(ActionViewRulerShowLabels, has && profile->fRulerShowLabels != 0);
    Check(ActionViewRulerShowArrows, has && profile->fRulerShowArrows != 0);

    // The lists inside the View menu, then the panels.
    fViewLists->UpdateCharSets(rebuild);
    fViewLists->UpdateProfiles(rebuild);
    fViewLists->UpdateHighlights(rebuild);
    fSyntaxMenuList->Update(rebuild);
    fThemeMenuList->Update(rebuild);
    MainDocks()->UpdateMenuViewWindows();
    SetActionEnabled(ActionViewTemplate, document && document->GetInterface());
    Check(ActionViewTemplate, document && document->GetInterface() && document->IsTemplateVisible(1));
    UpdateMenuViewToolBars(rebuild);

    // File bar.
    enable({ActionViewFileBarRun, ActionViewFileBarRepository, ActionViewFileBarDebug}, source);
    Check(ActionViewFileBarRun, source && gConfig && gConfig->fFileBarRun != 0);
    Check(ActionViewFileBarRepository, source && gConfig && gConfig->fFileBarRepository != 0);
    Check(ActionViewFileBarDebug, source && gConfig && gConfig->fFileBarDebug != 0);
    SetActionEnabled(ActionViewFileBarOld, has);
    Check(ActionViewFileBarOld, has && gConfig && (source ? gConfig->fOldFileBarScripts : gConfig->fOldFileBar) != 0);

    // Status-bar formats: without a profile every format reads 0.
    SetActionEnabled(MenuStatusBar->menuAction(), has);
    const auto format = [profile](int RInterface::*field) { return profile ? profile->*field : 0; };
    CheckChoices({{ActionViewStatusPosHex, 0},
                  {ActionViewStatusPosDec, 1},
                  {ActionViewStatusPosBoth, 2},
                  {ActionViewStatusPosOctal, 3},
                  {ActionViewStatusPosLine, 4},
                  {ActionViewStatusPosSectorHex, 5},
                  {ActionViewStatusPosSectorDecimal, 6},
                  {ActionViewStatusPosShortHex, 8},
                  {ActionViewStatusPosShortDecimal, 9}},
                 format(&RInterface::fStatusPos));
    CheckChoices({{ActionViewStatusSizeHex, 0},
                  {ActionViewStatusSizeDec, 1},
                  {ActionViewStatusSizeBoth, 2},
                  {ActionViewStatusSizeOctal, 3},
                  {ActionViewStatusSizeLine, 4},
                  {ActionViewStatusSizeSectorHex, 5},
                  {ActionViewStatusSizeSectorDecimal, 6},
                  {ActionViewStatusSizeShortHex, 8},
                  {ActionViewStatusSizeShortDecimal, 9}},
                 format(&RInterface::fStatusSize));
    Check(ActionViewStatusSizeCommas, format(&RInterface::fStatusSizeCommas) != 0);
    CheckChoices({{ActionViewStatusSelectionHex, 0},
                  {ActionViewStatusSelectionDec, 1},
                  {ActionViewStatusSelectionBoth, 2},
                  {ActionViewStatusSelectionOctal, 3},
                  {ActionViewStatusSelectionLine, 4},
                  {ActionViewStatusSelectionSectorHex, 5},
                  {ActionViewStatusSelectionSectorDecimal, 6},
                  {ActionViewStatusSelectionShortHex, 8},
                  {ActionViewStatusSelectionShortDecimal, 9}},
                 format(&RInterface::fStatusSelection));
    CheckChoices({{ActionViewStatusValueHex, 0},
                  {ActionViewStatusValueDecimal, 1},
                  {ActionViewStatusValueBoth, 2},
                  {ActionViewStatusValueNone, 7},
                  {ActionViewStatusValueBinary, 10}},
                 format(&RInterface::fStatusValue));

    // Mini map and full screen.
    enable({MenuMiniMap->menuAction(), ActionViewMiniMapShow, ActionViewMiniMapOptions}, has);
    Check(ActionViewMiniMapShow, has && profile->fMiniMapShow != 0);
    UpdateActionText(ActionViewFullScreen,
                     fFullScreen ? QStringLiteral("Leave Full Scree&n") : QStringLiteral("Enter Full Scree&n"));
}

void TFormZyqEd::UpdateAllFloatingFileBars()
{
    for (TFormEdit* document : std::as_const(gEditList))
        document->ApplyFloatingButtons();
    UpdateMenuView(0);
}

void TFormZyqEd::ApplyStartingAddress()
{
    UpdateStatusBarPosition();
    fStatus->UpdateStatusBarOffset();
    fStatus->UpdateStatusBarToolTips();
    // The panels that show addresses.
    const auto refresh = [](auto* panel) {
        if (panel)
            panel->RefreshIfVisible();
    };
    refresh(FormOutputFindInFiles);
    refresh(FormOutputFind);
    refresh(FormOutputCompare);
    refresh(FormBookmarks);
    RefreshVariables();
}
