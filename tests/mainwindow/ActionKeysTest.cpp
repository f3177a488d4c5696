#include "MenuWindowFixture.h"
#include "RConfig.h"
#include "RHotkey.h"
#include "RStringList.h"

#include <QSignalSpy>

class ActionKeys : public MenuWindowFixture
{
protected:
    RHotkey* AddHotkey(const QString& name, int kind, const QString& keys)
    {
        auto* record = new RHotkey;
        record->name = name;
        record->type = kind;
        record->keys = keys;
        gConfig->fHotkeys.Add(record);
        return record;
    }
    static QKeySequence Key(const char* text) { return QKeySequence(QString::fromLatin1(text)); }
};

TEST_F(ActionKeys, UserRecordsReplaceTheCatalogueKeys)
{
    ASSERT_EQ(fWindow->ActionFileSave->shortcut(), Key("Ctrl+S"));
    const int records = gConfig->fHotkeys.GetCount();
    AddHotkey(QStringLiteral("ActionFileSave"), -1, QStringLiteral("Ctrl+Alt+S"));
    AddHotkey(QStringLiteral("ActionFileOpen"), -1, QString());
    AddHotkey(QStringLiteral("ActionNoSuchThing"), -1, QStringLiteral("Ctrl+Alt+Q"));
    AddHotkey(QStringLiteral("ActionFileNew"), -1, QStringLiteral("Ctrl+Alt+N, Ctrl+Alt+M"));
    // Another kind names a list item, not an action.
    AddHotkey(QStringLiteral("ActionFileClose"), 4, QStringLiteral("Ctrl+Alt+C"));
    const QList<QKeySequence> closeKeys = fWindow->ActionFileClose->shortcuts();
    fWindow->ApplyHotkeys();

    EXPECT_EQ(fWindow->ActionFileSave->shortcuts(), QList<QKeySequence>{Key("Ctrl+Alt+S")});
    EXPECT_TRUE(fWindow->ActionFileOpen->shortcuts().isEmpty());
    EXPECT_EQ(fWindow->ActionFileNew->shortcuts(), (QList<QKeySequence>{Key("Ctrl+Alt+N"), Key("Ctrl+Alt+M")}));
    EXPECT_EQ(fWindow->ActionFileClose->shortcuts(), closeKeys);
    EXPECT_EQ(gConfig->fHotkeys.GetCount(), records + 5);
    // The hint names the first key only.
    fWindow->ActionFileNew->setToolTip(QStringLiteral("New"));
    TFormZyqEd::UpdateActionHint(fWindow->ActionFileNew);
    EXPECT_EQ(fWindow->ActionFileNew->toolTip(),
              QStringLiteral("New (") + Key("Ctrl+Alt+N").toString(QKeySequence::NativeText) + QLatin1Char(')'));
}

TEST_F(ActionKeys, HintsReadTextThenKey)
{
    fWindow->UpdateActionHints();
    EXPECT_EQ(fWindow->ActionFileOpen->toolTip(), QStringLiteral("Open File (Ctrl+O)"));
    // The cut at the first parenthesis also takes a part of the text.
    EXPECT_EQ(fWindow->ActionEditCopyAsHtml->toolTip(), QStringLiteral("Copy as Web Page"));
    const QString once = fWindow->ActionFileSave->toolTip();
    fWindow->UpdateActionHints();
    EXPECT_EQ(fWindow->ActionFileSave->toolTip(), once);
    EXPECT_EQ(once, QStringLiteral("Save (Ctrl+S)"));
}

TEST_F(ActionKeys, RenamingKeepsTheHint)
{
    QAction* action = fWindow->ActionFileSave;
    TFormZyqEd::UpdateActionText(action, QStringLiteral("&Keep It"));
    EXPECT_EQ(action->text(), QStringLiteral("&Keep It"));
    EXPECT_EQ(action->toolTip(), QStringLiteral("Keep It (Ctrl+S)"));
    // The same text again leaves the tool tip, even with another key now.
    action->setShortcut(Key("Ctrl+K"));
    TFormZyqEd::UpdateActionText(action, QStringLiteral("&Keep It"));
    EXPECT_EQ(action->toolTip(), QStringLiteral("Keep It (Ctrl+S)"));
}

TEST_F(ActionKeys, AliasReachesWhoeverOwnsTheKey)
{
    QAction* enlarge = fWindow->ActionViewFontEnlarge;
    ASSERT_EQ(enlarge->shortcut(), Key("Ctrl++"));
    enlarge->setEnabled(true);
    QSignalSpy enlarged(enlarge, &QAction::triggered);
    fWindow->ActionViewFontHidden->trigger();
    EXPECT_EQ(enlarged.count(), 1);
    fWindow->ActivateAction(QStringLiteral("Ctrl++"));
    EXPECT_EQ(enlarged.count(), 2);

    // Moved away by the user: Ctrl+= reaches nothing.
    AddHotkey(QStringLiteral("ActionViewFontEnlarge"), -1, QStringLiteral("Ctrl+Alt+E"));
    fWindow->ApplyHotkeys();
    fWindow->ActionViewFontHidden->trigger();
    EXPECT_EQ(enlarged.count(), 2);
    // A key nobody owns does nothing either.
    fWindow->ActivateAction(QStringLiteral("Ctrl+Alt+Shift+F12"));
    fWindow->ActivateAction(QString());
    EXPECT_EQ(enlarged.count(), 2);
    EXPECT_EQ(fWindow->ActionViewFontHidden->statusTip(), QStringLiteral("1"));
}

TEST_F(ActionKeys, MatchHotkeysKeepsOneSlotPerName)
{
    RHotkey* second = AddHotkey(QStringLiteral("Two"), 3, QStringLiteral("Ctrl+2"));
    AddHotkey(QStringLiteral("One"), 4, QStringLiteral("Ctrl+1"));
    RStringList names;
    for (const char* name : {"One", "Two", "Three"})
        names.Add(QString::fromLatin1(name));
    RList result;
    result.Add(second);
    fWindow->MatchHotkeys(&names, &result, 3);
    ASSERT_EQ(result.GetCount(), 3);
    EXPECT_EQ(result.Get(0), nullptr);
    EXPECT_EQ(result.Get(1), second);
    EXPECT_EQ(result.Get(2), nullptr);
}

// Start-up puts the user's keys on before the hints are made.
TEST_F(ActionKeys, StartupAppliesKeysThenHints)
{
    AddHotkey(QStringLiteral("ActionFileSave"), -1, QStringLiteral("Ctrl+Alt+S"));
    fWindow->InitializeApplication();
    EXPECT_EQ(fWindow->ActionFileSave->shortcut(), Key("Ctrl+Alt+S"));
    EXPECT_EQ(fWindow->ActionFileSave->toolTip(),
              QStringLiteral("Save (") + Key("Ctrl+Alt+S").toString(QKeySequence::NativeText) + QLatin1Char(')'));
}
