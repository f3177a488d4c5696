#include "OptionsEditAsSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

using OptionsEditAs = OptionsEditAsFixture;

TEST_F(OptionsEditAs, LinefeedRowsFollowTheCharacterSetsGroup)
{
    const struct
    {
        const char* label;
        int charSet;
        int kind;
        int count;
        int index;
    } cases[] = {
        {"UTF-16 lists all seven", kUnicode, 12, 7, 5},
        {"ASCII lists three", kAscii, 1, 3, 1},
        {"EBCDIC lists three", kEbcdic, 4, 3, 2},
        {"UTF-16 CRLF under ASCII is CRLF", kAscii, 9, 3, 0},
        {"an unknown kind selects the first", kAnsi, 99, 3, 0},
    };
    for (const auto& c : cases) {
        Open({{"Text", 10, true, c.charSet}});
        Working(0)->fDefaultLinefeeds = c.kind;
        D().SetSelectedItem(TFormOptions::kListInterface, 0);
        EXPECT_EQ(D().LabelInterfaceLinefeeds->text(), QStringLiteral("Default Linefeeds:")) << c.label;
        EXPECT_EQ(D().ComboInterfaceLinefeeds->count(), c.count) << c.label;
        EXPECT_EQ(D().ComboInterfaceLinefeeds->currentIndex(), c.index) << c.label;
        EXPECT_FALSE(D().EditInterfaceLinefeeds->isVisibleTo(&D())) << c.label;
    }
    EXPECT_EQ(Items(D().ComboInterfaceLinefeeds), QStringList({"CRLF (DOS)", "LF (Unix)", "CR (Mac)"}));

    // Reading back: an index past the group gives its CRLF kind.
    const int past[][3] = {{0, 5, 2}, {1, 3, 6}, {2, 7, 9}, {3, 0, 0}, {0, 1, 1}, {2, 6, 13}};
    for (const auto& p : past)
        EXPECT_EQ(TFormOptions::IndexToLinefeedType(p[0], p[1]), p[2]) << p[0] << "/" << p[1];

    // The choice reaches the profile on OK.
    Open({{"Text", 10, true, kUnicode}});
    D().ComboInterfaceLinefeeds->setCurrentIndex(4);
    PressOKAnswering();
    EXPECT_EQ(Stored(0)->fDefaultLinefeeds, 11);
}

TEST_F(OptionsEditAs, HexLineWidthSwitchesBetweenFixedAndAuto)
{
    Open({{"Hex", 10, false, kAnsi}});
    Working(0)->fBytesPerLine = 0;
    D().SetSelectedItem(TFormOptions::kListInterface, 0);
    EXPECT_EQ(D().LabelInterfaceLinefeeds->text(), QStringLiteral("Line Width:"));
    EXPECT_EQ(D().ComboInterfaceLinefeeds->currentIndex(), 1);
    EXPECT_FALSE(D().EditInterfaceLinefeeds->isEnabled());

    D().ComboInterfaceLinefeeds->setCurrentIndex(0);
    EXPECT_EQ(Working(0)->fBytesPerLine, 16);
    EXPECT_EQ(D().EditInterfaceLinefeeds->text(), QStringLiteral("16"));
    EXPECT_TRUE(D().EditInterfaceLinefeeds->isEnabled());

    D().ComboInterfaceLinefeeds->setCurrentIndex(1);
    EXPECT_EQ(Working(0)->fBytesPerLine, 0);
    EXPECT_TRUE(D().EditInterfaceLinefeeds->text().isEmpty());
    EXPECT_FALSE(D().EditInterfaceLinefeeds->isEnabled());

    // A typed width is taken on OK.
    D().ComboInterfaceLinefeeds->setCurrentIndex(0);
    D().EditInterfaceLinefeeds->setText(QStringLiteral("8"));
    PressOKAnswering();
    EXPECT_EQ(Stored(0)->fBytesPerLine, 8);
}

TEST_F(OptionsEditAs, ByteOrderMarkNeedsASetThatHasOne)
{
    Open({{"Text", 10, true, kAnsi}});
    EXPECT_FALSE(D().CheckInterfaceBOM->isEnabled());
    D().ComboInterfaceCharSet->setCurrentIndex(CharSetIndex(kUtf8));
    EXPECT_TRUE(D().CheckInterfaceBOM->isEnabled());
    D().ComboInterfaceCharSet->setCurrentIndex(CharSetIndex(kEbcdic));
    EXPECT_FALSE(D().CheckInterfaceBOM->isEnabled());
}

TEST_F(OptionsEditAs, GroupTitleAndFieldsFollowTheKind)
{
    Open({{"Hex", 10, false, kAnsi}, {"Text", 11, true, kAnsi}});
    EXPECT_EQ(D().GroupInterfaces->title(), QStringLiteral("Edit As Options (Hex)"));
    EXPECT_FALSE(D().EditTabSize->isEnabled());
    EXPECT_TRUE(D().EditTabSize->text().isEmpty());
    Select(1);
    EXPECT_EQ(D().GroupInterfaces->title(), QStringLiteral("Edit As Options (Text)"));
    EXPECT_TRUE(D().EditTabSize->isEnabled());
    EXPECT_EQ(D().EditTabSize->text(), QStringLiteral("4"));
    D().SetSelectedItem(TFormOptions::kListInterface, 0);
    RConfig::ClearInterfaces(D().fInterfaces);
    D().fSelectedInterface = nullptr;
    D().FillList(TFormOptions::kListInterface);
    D().SetSelectedItem(TFormOptions::kListInterface, 0);
    EXPECT_EQ(D().GroupInterfaces->title(), QStringLiteral("Edit As Options"));
    EXPECT_FALSE(D().EditInterfaceName->isEnabled());
    EXPECT_EQ(D().ButtonInterfaceFont->text(), QStringLiteral("Select Font"));
}

TEST_F(OptionsEditAs, NewAsksTheKindAndCancelAddsNothing)
{
    Open({{"Hex", 10, false, kAnsi}});
    {
        BoxCloser closer(Press(QStringLiteral("&Cancel")));
        D().ButtonInterfaceNew->click();
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].text,
                  QStringLiteral("Would you like to create a text-based Edit As or a hex-based Edit As?"));
        // The box lays its buttons out by role.
        QStringList buttons = closer.seen[0].buttons;
        buttons.sort();
        EXPECT_EQ(buttons, QStringList({"&Cancel", "&Hex", "&Text"}));
    }
    EXPECT_EQ(D().fInterfaces.GetCount(), 1);

    const struct
    {
        const char* button;
        bool hex;
        const char* title;
    } kinds[] = {{"&Text", false, "Edit As Options (Text)"}, {"&Hex", true, "Edit As Options (Hex)"}};
    for (const auto& k : kinds) {
        BoxCloser closer(Press(QString::fromLatin1(k.button)));
        D().ButtonInterfaceNew->click();
        RInterface* added = Working(D().fInterfaces.GetCount() - 1);
        EXPECT_EQ(added->IsHexInterface() != 0, k.hex) << k.button;
        EXPECT_EQ(D().fSelectedInterface, added) << k.button;
        EXPECT_EQ(D().GroupInterfaces->title(), QLatin1String(k.title)) << k.button;
    }
    EXPECT_EQ(D().GetListItem(TFormOptions::kListInterface, 1, 0, 0), QStringLiteral("Interface1"));
    EXPECT_EQ(D().GetListItem(TFormOptions::kListInterface, 2, 0, 0), QStringLiteral("Interface2"));
    // The Edit As choices of the other pages list the new entries at once.
    EXPECT_EQ(Items(D().ComboCreatingFilesInterface), QStringList({"Hex", "Interface1", "Interface2"}));
}

TEST_F(OptionsEditAs, ChoicesForNewAndOpenedFilesMatchByText)
{
    // Names that differ only by "&" show one text; choosing it takes the first in list order.
    Open({{"&Hex", 10, false, kAnsi}, {"He&x", 11, false, kAnsi}, {"Text", 12, true, kAnsi}});
    EXPECT_EQ(Items(D().ComboOpeningFilesInterface), QStringList({"Hex", "Hex", "Text"}));
    D().ComboCreatingFilesInterface->setCurrentIndex(2);
    EXPECT_EQ(D().fCreatingInterfaceID, 12);
    D().ComboCreatingFilesInterface->setCurrentIndex(1);
    EXPECT_EQ(D().fCreatingInterfaceID, 10);
    D().RadioOpenInterfaceCustom->click();
    EXPECT_TRUE(D().ComboOpeningFilesInterface->isEnabled());
    D().ComboOpeningFilesInterface->setCurrentIndex(2);
    D().RadioOpenInterfaceAuto->click();
    EXPECT_FALSE(D().ComboOpeningFilesInterface->isEnabled());
    PressOKAnswering();
    EXPECT_EQ(fConfig->fCreatingInterface, 10);
    EXPECT_EQ(fConfig->fOpeningInterface, 12);
    EXPECT_EQ(fConfig->fAutoInterface, 1);

    // A stored choice that names no profile takes the first.
    fConfig->fCreatingInterface = 777;
    D().Setup();
    EXPECT_EQ(D().ComboCreatingFilesInterface->currentIndex(), 0);
    EXPECT_EQ(D().fCreatingInterfaceID, 10);
}

TEST_F(OptionsEditAs, DeletingIsRefusedForTheLastAndTheBuiltIns)
{
    const struct
    {
        const char* label;
        std::vector<Profile> profiles;
        int row;
        const char* message;
    } cases[] = {
        {"last", {{"Hex", 10, false, kAnsi}}, 0, "Error: Cannot delete. There must be at least one Edit As."},
        {"script",
         {{"Hex", 10, false, kAnsi}, {"&Script", -100, true, kAnsi}},
         1,
         "Error: Cannot delete the built-in script Edit As."},
        {"template",
         {{"Hex", 10, false, kAnsi}, {"&Template", -200, true, kAnsi}},
         1,
         "Error: Cannot delete the built-in template Edit As."},
    };
    for (const auto& c : cases) {
        RConfig::ClearInterfaces(fConfig->fInterfaces);
        for (const Profile& p : c.profiles) {
            auto* profile = new RInterface;
            profile->fName = QString::fromUtf8(p.name);
            profile->fID = p.id;
            fConfig->fInterfaces.Add(profile);
        }
        D().Setup();
        D().ShowGroup(TFormOptions::kPageInterfaces);
        Select(c.row);
        BoxCloser closer(Press(QStringLiteral("&OK")));
        D().ButtonInterfaceDelete->click();
        ASSERT_EQ(closer.seen.size(), 1u) << c.label;
        EXPECT_EQ(closer.seen[0].text, QLatin1String(c.message)) << c.label;
        EXPECT_EQ(D().fInterfaces.GetCount(), int(c.profiles.size())) << c.label;
    }

    // Any other entry goes, and the choices of the other pages forget it.
    Open({{"Hex", 10, false, kAnsi}, {"Text", 11, true, kAnsi}});
    D().ComboCreatingFilesInterface->setCurrentIndex(1);
    Select(1);
    D().ButtonInterfaceDelete->click();
    EXPECT_EQ(Items(D().ComboCreatingFilesInterface), QStringList({"Hex"}));
    EXPECT_EQ(D().fCreatingInterfaceID, 10);
}

TEST_F(OptionsEditAs, OkChecksNamesAndSizes)
{
    const struct
    {
        const char* label;
        const char* field; // "tab", "indent", "width" or "name"
        const char* value;
        const char* message; // null: accepted
        QLineEdit* Ui_FormOptions::*focus;
    } cases[] = {
        {"duplicate name", "name", "Hex", "Error: Two Edit As' exists with the same name 'Hex'.", nullptr},
        {"empty name", "name", "", "Error: An Edit As exists with no name.", nullptr},
        {"tab 0", "tab", "0", "Error: Enter a tab size between 0 and 65535.", &Ui_FormOptions::EditTabSize},
        {"tab 65536", "tab", "65536", "Error: Enter a tab size between 0 and 65535.", &Ui_FormOptions::EditTabSize},
        {"tab not a number", "tab", "4x", "Error: Enter a tab size between 0 and 65535.", &Ui_FormOptions::EditTabSize},
        {"tab 65535", "tab", "65535", nullptr, nullptr},
        {"indent 0", "indent", "0", "Error: Enter an indent size between 0 and 65535.",
         &Ui_FormOptions::EditIndentSize},
        {"indent 1", "indent", "1", nullptr, nullptr},
        {"width 1025", "width", "1025", "Error: Enter a fixed width between 0 and 65535.",
         &Ui_FormOptions::EditInterfaceLinefeeds},
        {"width 1024", "width", "1024", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        Open({{"Hex", 10, false, kAnsi}, {"Text", 11, true, kAnsi}});
        const QString value = QString::fromLatin1(c.value);
        const QString field = QString::fromLatin1(c.field);
        Select(field == QLatin1String("width") ? 0 : 1);
        if (field == QLatin1String("name"))
            D().EditInterfaceName->setText(value);
        else if (field == QLatin1String("tab"))
            D().EditTabSize->setText(value);
        else if (field == QLatin1String("indent"))
            D().EditIndentSize->setText(value);
        else
            D().EditInterfaceLinefeeds->setText(value);
        D().ShowGroup(TFormOptions::kPageGeneral);
        fDialog->show();
        const std::vector<SeenBox> seen = PressOKAnswering();
        if (!c.message) {
            EXPECT_TRUE(seen.empty()) << c.label;
            EXPECT_EQ(fDialog->result(), QDialog::Accepted) << c.label;
            continue;
        }
        ASSERT_EQ(seen.size(), 1u) << c.label;
        EXPECT_EQ(seen[0].text, QLatin1String(c.message)) << c.label;
        EXPECT_EQ(D().fCurrentPage, TFormOptions::kPageInterfaces) << c.label;
        EXPECT_EQ(D().ListInterfaces->currentRow(), field == QLatin1String("width") ? 0 : 1) << c.label;
        if (c.focus) {
            EXPECT_EQ(D().focusWidget(), D().*(c.focus)) << c.label;
        }
        fDialog->hide();
    }
}

TEST_F(OptionsEditAs, SubgroupSelectsTheProfileWithoutItsAccelerator)
{
    Open({{"&Text", 10, true, kAnsi}, {"&Hex", 11, false, kAnsi}});
    D().SelectSubgroup(TFormOptions::kPageInterfaces, QStringLiteral("&Hex"));
    EXPECT_EQ(D().ListInterfaces->currentRow(), 1);
    EXPECT_EQ(D().EditInterfaceName->text(), QStringLiteral("&Hex"));
    D().SelectSubgroup(TFormOptions::kPageInterfaces, QStringLiteral("Nothing"));
    EXPECT_EQ(D().ListInterfaces->currentRow(), 1);
    D().SelectSubgroup(TFormOptions::kPageGeneral, QStringLiteral("&Text"));
    EXPECT_EQ(D().ListInterfaces->currentRow(), 1);
}

TEST_F(OptionsEditAs, MasksAreStoredAsTypedAndMatchWithoutCrashing)
{
    const QString masks[] = {QString(500, QLatin1Char('*')) + QStringLiteral(".x"), QStringLiteral("*.["), QString()};
    for (const QString& mask : masks) {
        Open({{"Text", 10, true, kAnsi}, {"Hex", 11, false, kAnsi}});
        Select(1);
        D().EditInterfaceFileMask->setText(mask);
        PressOKAnswering();
        EXPECT_EQ(Stored(1)->fFileMask, mask);
        // Later profiles win; whatever the mask matches, the call returns a profile of the list.
        RInterface* matched = fConfig->MatchInterface(QStringLiteral("a.[x"), 0);
        EXPECT_TRUE(matched == Stored(0) || matched == Stored(1));
    }
}
