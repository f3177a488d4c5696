// The Theme/Colors page: the tree built from the colour table, the edits that go into the live theme at once,
// the theme choice and look flags, and Cancel putting back the theme the dialog was opened with.

#include "EventWait.h"
#include "OptionsThemeSupport.h"
#include "RThemeSlotNames.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTimer>

namespace {

class OptionsColorsTree : public OptionsColorsFixture
{
};
class OptionsColorsEdit : public OptionsColorsFixture
{
};
class OptionsThemeChoice : public OptionsColorsFixture
{
};

constexpr int kAll = 0xFFFF;

struct PickerCase
{
    const char* group;
    const char* row; // empty: the group row itself
    int fore, back;
    int foreNone, backNone;
    int foreMask, backMask;
    int foreAlpha, backAlpha;
};

} // namespace

TEST_F(OptionsColorsTree, GroupsComeInTableOrderExpandedWithoutTheOtherPlatformsDialogRows)
{
    OpenColors();
    const QStringList groups = {QStringLiteral("Application"),
                                QStringLiteral("Title Bar"),
                                QStringLiteral("Menu/Right Click Menu"),
                                QStringLiteral("Dialogs"),
                                QStringLiteral("Tool Bar"),
                                QStringLiteral("Status Bar"),
                                QStringLiteral("Startup Page"),
                                QStringLiteral("File Tabs"),
                                QStringLiteral("Dock Window Tabs"),
                                QStringLiteral("Dock Windows (Workspace/Output/etc.)"),
                                QStringLiteral("Tables (Inspector/Template Results/etc.)"),
                                QStringLiteral("Graphs (Find/Compare/Histogram/etc.)"),
                                QStringLiteral("App Bars (Find/Goto/Select Bars)"),
                                QStringLiteral("Editor"),
                                QStringLiteral("Hex Editor"),
                                QStringLiteral("Scroll Bars"),
                                QStringLiteral("Mini Map"),
                                QStringLiteral("Find"),
                                QStringLiteral("Compare"),
                                QStringLiteral("Template Styles"),
                                QStringLiteral("Syntax Styles")};
    QStringList shown;
    for (int i = 0; i < D().TreeColors->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = D().TreeColors->topLevelItem(i);
        shown << top->text(0);
        EXPECT_TRUE(top->isExpanded()) << top->text(0).toStdString();
    }
    EXPECT_EQ(shown, groups);

    QStringList dialogRows;
    for (int c = 0; c < Row(QStringLiteral("Dialogs"))->childCount(); ++c)
        dialogRows << Row(QStringLiteral("Dialogs"))->child(c)->text(0);
    EXPECT_EQ(dialogRows,
              (QStringList{QStringLiteral("Entry Field"), QStringLiteral("Tool Tip"), QStringLiteral("Button"),
                           QStringLiteral("Highlight"), QStringLiteral("Link"), QStringLiteral("Group Box"),
                           QStringLiteral("Lines"), QStringLiteral("Disabled Text"), QStringLiteral("Item Header")}));
    // The syntax styles follow the theme's list.
    ASSERT_EQ(D().ColorsPage().SyntaxStylesItem()->childCount(), int(gTheme->fStyles.size()));
    EXPECT_EQ(StyleRow(0)->text(0), gTheme->fStyles[0]->fName);
    EXPECT_TRUE(StyleRow(0)->flags() & Qt::ItemIsEditable);
}

TEST_F(OptionsColorsTree, RowsCarryTheirSlotsNoneMasksAndOpacitySlots)
{
    OpenColors();
    const PickerCase cases[] = {
        {"Application", "", 1, 0, 0, 0, 0, 0, -1, -1},
        {"Application", "Dock Header", 6, 7, 1, 1, 0, 4, -1, -1},
        {"Title Bar", "Icon Hover", -1, 308, 0, 1, 0, 0, -1, 310},
        {"Title Bar", "Disabled Text", 319, -1, 0, 0, 0, 0, 320, -1},
        {"Menu/Right Click Menu", "", 187, 188, 1, 1, 1024, 1024, -1, -1},
        {"Menu/Right Click Menu", "Menu Checked", -1, 194, 0, 1, 0, 1024, -1, -1},
        {"Menu/Right Click Menu", "Menu Bar Highlighted", 95, 96, 1, 1, 1, 1, -1, -1},
        {"Dialogs", "Group Box", -1, 321, 0, 1, 0, 2048, -1, -1},
        {"Dialogs", "Disabled Text", 197, -1, 0, 0, 512, 0, 219, -1},
        {"Tool Bar", "Button Down", 150, 151, 1, 1, 128, 128, -1, 159},
        {"Status Bar", "", 8, 9, 1, 1, 0, 32, -1, -1},
        {"File Tabs", "Close Icon Hover", 315, 316, 1, 0, kAll, kAll, -1, 317},
        {"Tables (Inspector/Template Results/etc.)", "Header Highlight", -1, 140, 0, 1, 0, 64, -1, -1},
        {"Editor", "Selected", 14, 15, 0, 0, 0, 0, 160, 161},
        {"Editor", "Highlighting (Text)", 323, 324, 1, 1, 0, 0, -1, -1},
        {"Hex Editor", "", -1, -1, 0, 0, 0, 0, -1, -1},
        {"Hex Editor", "Empty Area", -1, 35, 0, 1, 0, 0, -1, -1},
        {"Scroll Bars", "", -1, 172, 0, 1, 0, 256, -1, -1},
        {"Mini Map", "Hex Selection Box Highlighted ", -1, 230, 0, 1, 0, 0, -1, 232},
        {"Compare", "Only In", 46, 47, 1, 1, 0, 0, -1, -1},
        {"Syntax Styles", "", -1, -1, 0, 0, 0, 0, -1, -1},
    };
    for (const PickerCase& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " / " + c.row);
        QTreeWidgetItem* row = Row(QLatin1String(c.group), QLatin1String(c.row));
        ASSERT_NE(row, nullptr);
        const struct
        {
            int column, slot, none, mask, alpha;
        } sides[] = {{1, c.fore, c.foreNone, c.foreMask, c.foreAlpha},
                     {2, c.back, c.backNone, c.backMask, c.backAlpha}};
        for (const auto& side : sides) {
            RColorPicker* picker = Picker(row, side.column);
            if (side.slot == -1) {
                EXPECT_EQ(picker, nullptr) << "column " << side.column;
                continue;
            }
            ASSERT_NE(picker, nullptr) << "column " << side.column;
            EXPECT_EQ(picker->colorIndex, side.slot);
            EXPECT_EQ(picker->allowNone, side.none) << "column " << side.column;
            EXPECT_EQ(picker->nativeMask, side.mask) << "column " << side.column;
            EXPECT_EQ(picker->alphaIndex, side.alpha) << "column " << side.column;
            EXPECT_TRUE(picker->styleName.isEmpty());
        }
    }

    // Twenty template styles on slot pairs from 248 on.
    QTreeWidgetItem* templates = Row(QStringLiteral("Template Styles"));
    ASSERT_EQ(templates->childCount(), 20);
    EXPECT_EQ(templates->child(0)->text(0), QStringLiteral("sHeading1"));
    EXPECT_EQ(templates->child(19)->text(0), QStringLiteral("sDataAccent"));
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Picker(templates->child(i), 1)->colorIndex, 248 + 2 * i);
        EXPECT_EQ(Picker(templates->child(i), 2)->colorIndex, 249 + 2 * i);
        EXPECT_EQ(Picker(templates->child(i), 1)->allowNone, 1);
        EXPECT_EQ(Picker(templates->child(i), 2)->nativeMask, 0);
    }
}

TEST_F(OptionsColorsTree, PickersShowNativeWhenTheirMaskMeetsTheThemesFlags)
{
    const struct
    {
        int flags;
        bool menu, menuBar, closeHover;
    } cases[] = {{0, false, false, false}, {1024, true, false, true},  {1, false, true, true},
                 {8, false, false, true},  {2048, false, false, true}, {1 | 1024, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        gTheme->fNative = c.flags;
        OpenColors();
        const QString menu = QStringLiteral("Menu/Right Click Menu");
        for (const QString& row : {QString(), QStringLiteral("Menu Item Disabled"), QStringLiteral("Menu Outline")})
            EXPECT_EQ(Picker(Row(menu, row), 1)->native, c.menu ? 1 : 0) << row.toStdString();
        EXPECT_EQ(Picker(Row(menu, QStringLiteral("Menu Checked")), 2)->native, c.menu ? 1 : 0);
        for (const QString& row : {QStringLiteral("Menu Bar"), QStringLiteral("Menu Bar Selected")}) {
            EXPECT_EQ(Picker(Row(menu, row), 1)->native, c.menuBar ? 1 : 0) << row.toStdString();
            EXPECT_EQ(Picker(Row(menu, row), 2)->native, c.menuBar ? 1 : 0) << row.toStdString();
        }
        QTreeWidgetItem* hover = Row(QStringLiteral("File Tabs"), QStringLiteral("Close Icon Hover"));
        EXPECT_EQ(Picker(hover, 1)->native, c.closeHover ? 1 : 0);
        EXPECT_EQ(Picker(hover, 2)->native, c.closeHover ? 1 : 0);
    }
}

TEST_F(OptionsColorsTree, StyleButtonsShowOnlyOnTheSyntaxStyles)
{
    OpenColors();
    D().show();
    D().TreeColors->setCurrentItem(Row(QStringLiteral("Editor"), QStringLiteral("Caret")));
    EXPECT_TRUE(D().ButtonStyleNew->isHidden());
    EXPECT_TRUE(D().ButtonStyleDelete->isHidden());
    D().TreeColors->setCurrentItem(D().ColorsPage().SyntaxStylesItem());
    EXPECT_FALSE(D().ButtonStyleNew->isHidden());
    EXPECT_TRUE(D().ButtonStyleNew->isEnabled());
    EXPECT_FALSE(D().ButtonStyleDelete->isEnabled());
    EXPECT_FALSE(D().ButtonStyleMoveUp->isEnabled());
    D().TreeColors->setCurrentItem(StyleRow(0));
    EXPECT_TRUE(D().ButtonStyleDelete->isEnabled());
    EXPECT_TRUE(D().ButtonStyleMoveDown->isEnabled());
    D().hide();
}

TEST_F(OptionsColorsEdit, AChosenColourGoesLiveAndMarksTheSlot)
{
    OpenColors();
    QTreeWidgetItem* editor = Row(QStringLiteral("Editor"));
    RColorPicker* back = Picker(editor, 2);
    ASSERT_FALSE(gTheme->GetModified(RSlot::EditorBack));
    const int applied = fHost.applied;
    Choose(back, 0x302010);
    EXPECT_EQ(gTheme->GetColor(RSlot::EditorBack), 0x302010);
    EXPECT_TRUE(gTheme->GetModified(RSlot::EditorBack));
    EXPECT_TRUE(IsBold(editor));
    EXPECT_TRUE(HasReset(editor));
    EXPECT_EQ(D().fThemeTouched, 1);
    EXPECT_GT(fHost.applied, applied);

    // The same colour again sends nothing.
    QSignalSpy spy(back, &RColorPicker::ColorChanged);
    const int appliedAfter = fHost.applied;
    Choose(back, 0x302010);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(fHost.applied, appliedAfter);

    // The opacity of a picker with an opacity slot goes with it.
    RColorPicker* selected = Picker(Row(QStringLiteral("Editor"), QStringLiteral("Selected")), 2);
    selected->SetAlpha(77, 1);
    EXPECT_EQ(gTheme->GetColor(selected->alphaIndex), 77);
    EXPECT_TRUE(gTheme->GetModified(selected->alphaIndex));
}

TEST_F(OptionsColorsEdit, ResetOnASlotRowTakesTheThemesOwnColourAgain)
{
    OpenColors();
    const RColor original = gTheme->fColors[RSlot::EditorBack].load();
    QTreeWidgetItem* editor = Row(QStringLiteral("Editor"));
    Choose(Picker(editor, 2), 0x102030);
    ASSERT_TRUE(HasReset(editor));
    D().fThemeTouched = 0;
    qobject_cast<QAbstractButton*>(D().TreeColors->itemWidget(editor, 4))->click();
    EXPECT_EQ(RColor(gTheme->fColors[RSlot::EditorBack].load()), original);
    EXPECT_FALSE(gTheme->GetModified(RSlot::EditorBack));
    EXPECT_EQ(D().fThemeTouched, 1);
    // The button goes once its click is over.
    EXPECT_TRUE(WaitFor([&] { return !HasReset(editor); }, 10000));
    EXPECT_FALSE(IsBold(editor));
    EXPECT_EQ(Picker(editor, 2)->GetColor(), original);
}

TEST_F(OptionsColorsEdit, APreviewChangesAStyleWithoutMarkingIt)
{
    OpenColors();
    QTreeWidgetItem* row = StyleRow(0);
    RSyntaxStyle* style = gTheme->FindSyntaxStyle(row->text(0));
    ASSERT_NE(style, nullptr);
    ASSERT_FALSE(style->fModified);
    RColorPicker* fore = Picker(row, 1);
    ASSERT_EQ(fore->styleName, style->fName);
    fore->SetColor(0x0000AA, 1, 0);
    EXPECT_EQ(style->fColor.fore, 0x0000AA);
    EXPECT_FALSE(style->fModified);
    EXPECT_FALSE(IsBold(row));
    EXPECT_FALSE(HasReset(row));
    Choose(fore, 0x0000BB);
    EXPECT_TRUE(style->fModified);
    EXPECT_TRUE(IsBold(row));
    EXPECT_TRUE(HasReset(row));

    // Bold is a style flag; the box sits in column 3 and names its style.
    QCheckBox* bold = BoldBox(row);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->statusTip(), style->fName);
    bold->click();
    EXPECT_EQ(style->fBold, bold->isChecked() ? 1 : 0);
}

TEST_F(OptionsColorsEdit, NewMoveAndDeleteKeepTheStyleRowsInStep)
{
    OpenColors();
    gTheme->AddSyntaxStyle(QStringLiteral("style1"), {gColorNone, gColorNone}, 0, 0, 1, nullptr, nullptr);
    gTheme->AddSyntaxStyle(QStringLiteral("style2"), {gColorNone, gColorNone}, 0, 0, 1, nullptr, nullptr);
    D().FillColorTreeStyles();
    const int count = int(gTheme->fStyles.size());
    D().on_ButtonStyleNew_clicked();
    ASSERT_EQ(int(gTheme->fStyles.size()), count + 1);
    EXPECT_EQ(gTheme->fStyles.back()->fName, QStringLiteral("style3"));
    EXPECT_EQ(gTheme->fStyles.back()->fCustom, 1);
    EXPECT_EQ(D().TreeColors->currentItem(), StyleRow(count));
    EXPECT_EQ(StyleRow(count)->text(0), QStringLiteral("style3"));

    // The first cannot go up, the last cannot go down.
    const QString first = gTheme->fStyles.front()->fName;
    D().TreeColors->setCurrentItem(StyleRow(0));
    D().on_ButtonStyleMoveUp_clicked();
    EXPECT_EQ(gTheme->fStyles.front()->fName, first);
    D().TreeColors->setCurrentItem(StyleRow(count));
    D().on_ButtonStyleMoveDown_clicked();
    EXPECT_EQ(gTheme->fStyles.back()->fName, QStringLiteral("style3"));
    D().on_ButtonStyleMoveUp_clicked();
    EXPECT_EQ(gTheme->fStyles[size_t(count - 1)]->fName, QStringLiteral("style3"));
    EXPECT_EQ(StyleRow(count - 1)->text(0), QStringLiteral("style3"));
    EXPECT_EQ(D().TreeColors->currentItem(), StyleRow(count - 1));

    // Deleting the first selects the new first.
    const QString second = gTheme->fStyles[1]->fName;
    D().TreeColors->setCurrentItem(StyleRow(0));
    D().on_ButtonStyleDelete_clicked();
    EXPECT_EQ(gTheme->fStyles.front()->fName, second);
    EXPECT_EQ(D().TreeColors->currentItem(), StyleRow(0));
    EXPECT_EQ(StyleRow(0)->text(0), second);
    EXPECT_EQ(D().ColorsPage().SyntaxStylesItem()->childCount(), count);
}

TEST_F(OptionsColorsEdit, TheLastStyleCannotBeDeleted)
{
    OpenColors();
    gTheme->fStyles.resize(1);
    D().FillColorTreeStyles();
    D().TreeColors->setCurrentItem(StyleRow(0));
    BoxCloser closer(Press(QStringLiteral("&OK")));
    D().on_ButtonStyleDelete_clicked();
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: Cannot delete. There must be at least one style."));
    EXPECT_EQ(gTheme->fStyles.size(), 1u);
}

TEST_F(OptionsColorsEdit, RenamingRefusesATakenNameAndFollowsTheDefaultThemesStyles)
{
    OpenColors();
    const RTheme defaults;
    ASSERT_GE(defaults.fStyles.size(), 2u);
    const QString builtIn = defaults.fStyles[1]->fName;
    gTheme->fStyles.erase(gTheme->fStyles.begin() + 1);
    gTheme->AddSyntaxStyle(QStringLiteral("mine"), defaults.fStyles[1]->fColor, 0, 0, 1, nullptr, nullptr);
    gTheme->AddSyntaxStyle(QStringLiteral("other"), {0x123456, gColorNone}, 0, 0, 1, nullptr, nullptr);
    D().FillColorTreeStyles();
    const int mine = gTheme->FindSyntaxStyleIndex(QStringLiteral("mine"));
    const int other = gTheme->FindSyntaxStyleIndex(QStringLiteral("other"));

    {
        BoxCloser closer(Press(QStringLiteral("&OK")));
        StyleRow(mine)->setText(0, QStringLiteral("other"));
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].text,
                  QStringLiteral("Error: Cannot change style name because the name already exists."));
    }
    EXPECT_EQ(StyleRow(mine)->text(0), QStringLiteral("mine"));
    EXPECT_EQ(gTheme->fStyles[size_t(mine)]->fName, QStringLiteral("mine"));

    // A built-in name: no longer the user's own; modified only when the colours differ from the default's.
    StyleRow(mine)->setText(0, builtIn);
    const RSyntaxStyle* renamed = gTheme->fStyles[size_t(mine)].get();
    EXPECT_EQ(renamed->fName, builtIn);
    EXPECT_EQ(renamed->fCustom, 0);
    EXPECT_EQ(renamed->fModified, 0);
    gTheme->fStyles.erase(gTheme->fStyles.begin() + mine);
    D().FillColorTreeStyles();
    StyleRow(other - 1)->setText(0, builtIn);
    EXPECT_EQ(gTheme->fStyles[size_t(other - 1)]->fCustom, 0);
    EXPECT_EQ(gTheme->fStyles[size_t(other - 1)]->fModified, 1);
}

TEST_F(OptionsThemeChoice, ASeparatorDoesNothingAndACancelledQuestionRestoresTheCombo)
{
    OpenColors();
    const QStringList names = gTheme->GetThemeList(0, 1, 0, 1);
    const int current = D().ComboTheme->currentIndex();
    ASSERT_EQ(names.value(current), gTheme->fName);
    const int separator = int(names.indexOf(QStringLiteral("-----Older Themes-----")));
    ASSERT_GE(separator, 0);
    D().ComboTheme->setCurrentIndex(separator);
    EXPECT_TRUE(fHost.changes.isEmpty());
    EXPECT_EQ(D().fThemeTouched, 0);

    const QString before = gTheme->fName;
    const int other = current == 0 ? 1 : 0;
    fHost.refuse = 1;
    D().ComboTheme->setCurrentIndex(other);
    EXPECT_EQ(fHost.changes, QStringList{names[other]});
    EXPECT_EQ(gTheme->fName, before);
    EXPECT_EQ(D().ComboTheme->currentIndex(), current);

    fHost.refuse = 0;
    D().ComboTheme->setCurrentIndex(other);
    EXPECT_EQ(gTheme->fName, names[other]);
    EXPECT_EQ(D().ComboTheme->currentIndex(), other);
    EXPECT_EQ(D().fThemeTouched, 1);
}

TEST_F(OptionsThemeChoice, TheOptionsMenuSetsLookFlagsAndThePolicy)
{
    OpenColors();
    gTheme->fNative = 0;
    gTheme->fRounded = 0;
    D().SetupThemeOptions();
    D().ActionThemeNativeMenus->trigger();
    EXPECT_EQ(gTheme->fNative, 1024);
    EXPECT_EQ(Picker(Row(QStringLiteral("Menu/Right Click Menu")), 1)->native, 1);
    D().ActionThemeRoundedScrollBars->trigger();
    EXPECT_EQ(gTheme->fRounded, 16);
    D().ActionThemeResetNever->trigger();
    EXPECT_EQ(gTheme->fResetOnSwitchNoAsk, 1);
    EXPECT_EQ(gTheme->fResetOnSwitch, 0);
    D().SetupThemeOptions();
    EXPECT_TRUE(D().ActionThemeResetNever->isChecked());
    EXPECT_FALSE(D().ActionThemeResetAsk->isChecked());
    EXPECT_TRUE(D().ActionThemeNativeMenus->isChecked());
    EXPECT_FALSE(D().ActionThemeNativeMenuBar->isChecked());
}

// Every change of the live theme made on the page is undone by Cancel: the main window restores the copy
// taken at loading whenever the page touched the theme.
TEST_F(OptionsThemeChoice, CancelPutsBackTheThemeAfterEveryKindOfChange)
{
    TestDir files;
    const QString themeFile = files.Path(QStringLiteral("t.ztm"));
    {
        RTheme other;
        other.ChangeTheme(other.GetThemeList(0, 0, 0, 0).value(1), 1, 0);
        other.SetColor(RSlot::EditorBack, 0x445566);
        ASSERT_EQ(other.Export(themeFile), 0);
    }
    const struct
    {
        const char* what;
        std::function<void(OptionsThemeChoice&)> act;
    } cases[] = {
        {"colour", [](OptionsThemeChoice& t) { t.Choose(t.Picker(t.Row(QStringLiteral("Editor")), 2), 0x102030); }},
        {"bold", [](OptionsThemeChoice& t) { t.BoldBox(t.StyleRow(0))->click(); }},
        {"style reset",
         [](OptionsThemeChoice& t) {
             qobject_cast<QAbstractButton*>(t.D().TreeColors->itemWidget(t.StyleRow(0), 4))->click();
             QCoreApplication::processEvents();
         }},
        {"rename", [](OptionsThemeChoice& t) { t.StyleRow(0)->setText(0, QStringLiteral("renamed")); }},
        {"look flag", [](OptionsThemeChoice& t) { t.D().ActionThemeRoundedTabs->trigger(); }},
        {"reset policy", [](OptionsThemeChoice& t) { t.D().ActionThemeResetAlways->trigger(); }},
        {"theme choice",
         [](OptionsThemeChoice& t) {
             t.D().ComboTheme->setCurrentIndex(t.D().ComboTheme->currentIndex() == 0 ? 1 : 0);
         }},
        {"page reset", [](OptionsThemeChoice& t) { t.D().ResetOptions(TFormOptions::kPageColors); }},
        {"theme import",
         [&themeFile](OptionsThemeChoice& t) {
             RFileDialog::SetAnswer([&themeFile](const RFileDialog::Request&) { return QStringList{themeFile}; });
             t.D().ImportList(TFormOptions::kPageColors);
             RFileDialog::SetAnswer({});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gTheme->ChangeTheme(QStringLiteral("Starry Sky"), 1, 1);
        gTheme->SetColor(RSlot::AppBack, 0x111111);
        gTheme->SetModified(RSlot::AppBack, 1);
        gTheme->fRounded = 0;
        gTheme->fResetOnSwitchNoAsk = 0;
        // A modified built-in style, for its Reset button.
        gTheme->fStyles[0]->fColor.fore = 0x010203;
        gTheme->fStyles[0]->fModified = 1;
        RTheme loaded;
        loaded.Copy(*gTheme);
        OpenColors();
        c.act(*this);
        ASSERT_FALSE(ThemesEqual(*gTheme, loaded)) << "the action changed nothing";
        EXPECT_EQ(D().fThemeTouched, 1);
        // What the main window does after a cancelled dialog.
        if (D().fThemeTouched)
            D().ResetTheme();
        EXPECT_TRUE(ThemesEqual(*gTheme, loaded));
        EXPECT_EQ(D().fThemeTouched, 0);
    }
}

TEST_F(OptionsColorsEdit, PickerAccessorsSignalOnlyARealChange)
{
    RColorPicker fore;
    RColorPicker back;
    QSignalSpy foreSpy(&fore, &RColorPicker::ColorChanged);
    QSignalSpy backSpy(&back, &RColorPicker::ColorChanged);
    TFormOptions::SetColor(&fore, &back, RTextColor(0x010203, gColorNone));
    EXPECT_EQ(TFormOptions::GetColor(&fore, &back), RTextColor(0x010203, gColorNone));
    ASSERT_EQ(foreSpy.count(), 1);
    EXPECT_EQ(foreSpy[0][0].toInt(), 1);
    EXPECT_EQ(backSpy.count(), 1);
    TFormOptions::SetColor(&fore, 0x010203u);
    EXPECT_EQ(foreSpy.count(), 1);
    EXPECT_EQ(TFormOptions::GetColor(&back), gColorNone);
}
