#include "FormEdit.h"
#include "MenuWindowFixture.h"
#include "RConfig.h"
#include "RExternal.h"
#include "RHotkey.h"
#include "RScript.h"
#include "RTemplate.h"

#include <QFile>
#include <QMenu>

class ListMenus : public MenuWindowFixture
{
protected:
    // The recent files, most recent first, as the configuration holds them.
    void SetRecent(const QStringList& paths, int count)
    {
        gConfig->fRecentFiles.Clear();
        for (int i = paths.size() - 1; i >= 0; --i)
            gConfig->fRecentFiles.Add(paths[i]);
        gConfig->fRecentListSize = count;
        emit fWindow->MenuOpenRecent->aboutToShow();
    }
    QList<QAction*> RecentEntries() const { return fWindow->MenuOpenRecent->actions().mid(1); }

    void AddTemplate(const QString& name, const QString& category, int shown = 1)
    {
        auto* record = new RTemplate;
        record->fName = name;
        record->fCategory = category;
        record->fShowInMenu = shown;
        record->fFilename = fDir.Path(name + QStringLiteral(".bt"));
        gConfig->fTemplates.Add(record);
    }
    void AddScript(const QString& name, const QByteArray& source)
    {
        auto* record = new RScript;
        record->name = name;
        record->fileName = Source(name + QStringLiteral(".1sc"), source);
        gConfig->fScripts.Add(record);
    }
    void AddHotkey(const QString& name, int kind, const QString& keys)
    {
        auto* record = new RHotkey;
        record->name = name;
        record->type = kind;
        record->keys = keys;
        gConfig->fHotkeys.Add(record);
    }

    // The list part of the Templates or Scripts menu: between its two separators.
    static QStringList ListTexts(const QMenu* menu)
    {
        const QList<QAction*> all = menu->actions();
        int first = 0;
        while (first < all.size() && !all[first]->isSeparator())
            ++first;
        QStringList texts;
        for (int i = first + 1; i < all.size() && !all[i]->isSeparator(); ++i)
            texts << all[i]->text();
        return texts;
    }
};

TEST_F(ListMenus, RecentFilesNumberedWithTheirPaths)
{
    QStringList paths;
    for (int i = 0; i < 12; ++i)
        paths << fDir.Path(QStringLiteral("r%1.bin").arg(i));
    SetRecent(paths, 12);
    const QList<QAction*> entries = RecentEntries();
    ASSERT_EQ(entries.size(), 12);
    for (int i = 0; i < 12; ++i) {
        const QString prefix = i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QStringLiteral("   ");
        EXPECT_EQ(entries[i]->text(), prefix + paths[i]);
        EXPECT_EQ(entries[i]->toolTip(), paths[i]);
        EXPECT_TRUE(entries[i]->isEnabled());
    }
    EXPECT_FALSE(fWindow->ActionOpenRecentNone->isVisible());
    // The count limits the menu, not the list.
    SetRecent(paths, 5);
    EXPECT_EQ(RecentEntries().size(), 5);
}

TEST_F(ListMenus, RecentPathWithAmpersandOpensTheRightFile)
{
    const QString path = fDir.Write(QStringLiteral("R&D.bin"), Counting(8));
    SetRecent({path, fDir.Path(QStringLiteral("other.bin"))}, 16);
    const QList<QAction*> entries = RecentEntries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("&1 ") + fDir.Path(QStringLiteral("R&&D.bin")));
    EXPECT_EQ(entries[0]->toolTip(), path);
    entries[0]->trigger();
    ASSERT_NE(gEdit, nullptr);
    EXPECT_EQ(gEdit->GetFilename(), path);
}

TEST_F(ListMenus, CountZeroOrNegativeListsNothing)
{
    SetRecent({fDir.Path(QStringLiteral("a.bin"))}, 0);
    EXPECT_TRUE(RecentEntries().isEmpty());
    // The list is not empty, so the placeholder stays hidden.
    EXPECT_FALSE(fWindow->ActionOpenRecentNone->isVisible());
    SetRecent({fDir.Path(QStringLiteral("a.bin"))}, -3);
    EXPECT_TRUE(RecentEntries().isEmpty());
    SetRecent({}, 16);
    EXPECT_TRUE(RecentEntries().isEmpty());
    EXPECT_TRUE(fWindow->ActionOpenRecentNone->isVisible());
}

TEST_F(ListMenus, DeletedRecentFileOpensNothing)
{
    const QString gone = fDir.Write(QStringLiteral("gone.bin"), Counting(8));
    SetRecent({gone}, 16);
    ASSERT_TRUE(QFile::remove(gone));
    CloseBoxes();
    RecentEntries()[0]->trigger();
    EXPECT_EQ(gEdit, nullptr);
    EXPECT_FALSE(BoxTexts().isEmpty());
    // The menu still works afterwards.
    const QString here = fDir.Write(QStringLiteral("here.bin"), Counting(8));
    SetRecent({here}, 16);
    RecentEntries()[0]->trigger();
    ASSERT_NE(gEdit, nullptr);
    EXPECT_EQ(gEdit->GetFilename(), here);
}

TEST_F(ListMenus, TemplatesListedWithCategoriesAndKeys)
{
    AddTemplate(QStringLiteral("Hdr"), QString());
    AddTemplate(QStringLiteral("Hidden"), QString(), 0);
    AddTemplate(QStringLiteral("N1"), QStringLiteral("Net"));
    AddTemplate(QStringLiteral("A&B"), QString());
    AddHotkey(QStringLiteral("Hdr"), 4, QStringLiteral("Ctrl+Alt+H"));
    AddHotkey(QStringLiteral("Hdr"), 3, QStringLiteral("Ctrl+Alt+J"));
    fWindow->UpdateMenuTemplates(1);
    // A template's "&" stays an accelerator: its names are not converted.
    EXPECT_EQ(ListTexts(fWindow->MenuTemplates), (QStringList{"&1 Hdr", "&2 Hidden", "&3 A&B", "&4 Net"}));
    const QList<QAction*> all = fWindow->MenuTemplates->actions();
    EXPECT_EQ(all[5]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+H")));
    EXPECT_FALSE(all[6]->isVisible());
    EXPECT_TRUE(all[5]->isEnabled());
    EXPECT_EQ(fWindow->ActionTemplateRun->text(), QStringLiteral("&Run Template"));
    EXPECT_EQ(fWindow->ActionTemplateChoose->toolTip(), QStringLiteral("Run Template"));
    ASSERT_NE(OpenHex(), nullptr);
    EXPECT_EQ(fWindow->ActionTemplateChoose->toolTip(), QStringLiteral("Run Template on: a.bin"));
    EXPECT_TRUE(fWindow->ActionTemplateChoose->isEnabled());
}

TEST_F(ListMenus, StopEntryMovesTheScriptList)
{
    AddScript(QStringLiteral("Endless"), "while (true) { }\n");
    AddScript(QStringLiteral("Other"), "int x;\n");
    fWindow->UpdateMenuScripts(1);
    QList<QAction*> all = fWindow->MenuScripts->actions();
    ASSERT_GT(all.size(), 6);
    EXPECT_TRUE(all[4]->isSeparator());
    EXPECT_EQ(all[5]->text(), QStringLiteral("&1 Endless"));

    TFormEdit* data = OpenHex();
    ASSERT_NE(data, nullptr);
    ASSERT_GE(Queue(1, data, fDir.Path(QStringLiteral("Endless.1sc"))), 0);
    ASSERT_TRUE(WaitRunning(fWindow->GetCompileThread()->compile));
    QCoreApplication::processEvents();
    fWindow->UpdateMenuScripts(1);
    all = fWindow->MenuScripts->actions();
    EXPECT_EQ(all[4], fWindow->ActionDebugStop);
    EXPECT_TRUE(all[5]->isSeparator());
    EXPECT_EQ(all[6]->text(), QStringLiteral("&1 Endless"));
    EXPECT_FALSE(fWindow->ActionScriptRun->isEnabled());
    EXPECT_FALSE(fWindow->ActionScriptChoose->isEnabled());
    // Templates keep no stop entry while a script runs.
    EXPECT_FALSE(fWindow->MenuTemplates->actions().contains(fWindow->ActionDebugStop));

    fWindow->RunEngine()->ForceStopExecute();
    ASSERT_TRUE(WaitIdle());
    fWindow->UpdateMenuScripts(1);
    all = fWindow->MenuScripts->actions();
    EXPECT_FALSE(all.contains(fWindow->ActionDebugStop));
    EXPECT_EQ(all[5]->text(), QStringLiteral("&1 Endless"));
    EXPECT_TRUE(fWindow->ActionScriptRun->isEnabled());
}

TEST_F(ListMenus, ChoosingAScriptRunsIt)
{
    AddScript(QStringLiteral("Poke"), "WriteUByte(0, 0x42);\n");
    fWindow->UpdateMenuScripts(1);
    TFormEdit* data = OpenHex();
    ASSERT_NE(data, nullptr);
    QAction* entry = fWindow->MenuScripts->actions()[5];
    ASSERT_EQ(entry->text(), QStringLiteral("&1 Poke"));
    entry->trigger();
    ASSERT_TRUE(WaitIdle());
    unsigned char byte = 0;
    ASSERT_EQ(data->GetFile()->ReadBytes(0, 1, &byte, 1), 1);
    EXPECT_EQ(byte, 0x42);
}

TEST_F(ListMenus, ToolsListsOnlyVisibleProgramsWithTheirKeys)
{
    for (int i = 0; i < gConfig->fExternals.GetCount(); ++i)
        delete static_cast<RExternal*>(gConfig->fExternals.Get(i));
    gConfig->fExternals.Clear();
    for (const auto& [name, shown] : {std::pair{"Shown1", 1}, std::pair{"Hidden", 0}, std::pair{"Shown2", 1}}) {
        auto* external = new RExternal;
        external->fName = QString::fromLatin1(name);
        external->fVisible = shown;
        gConfig->fExternals.Add(external);
    }
    AddHotkey(QStringLiteral("Shown2"), 0, QStringLiteral("Ctrl+Alt+2"));
    AddHotkey(QStringLiteral("Hidden"), 0, QStringLiteral("Ctrl+Alt+9"));
    fWindow->UpdateMenuTools(1);
    const QList<QAction*> all = fWindow->MenuTools->actions();
    ASSERT_GT(all.size(), 11);
    EXPECT_EQ(all[8], fWindow->ActionToolsBaseConverter);
    EXPECT_EQ(all[9]->text(), QStringLiteral("Shown1"));
    EXPECT_EQ(all[10]->text(), QStringLiteral("Shown2"));
    EXPECT_TRUE(all[11]->isSeparator());
    EXPECT_TRUE(all[9]->shortcut().isEmpty());
    EXPECT_EQ(all[10]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+2")));
}

// The lists are filled at the end of start-up from the configuration read before it.
TEST_F(ListMenus, StartupFillsTheLists)
{
    AddScript(QStringLiteral("Poke"), "WriteUByte(0, 0x42);\n");
    AddTemplate(QStringLiteral("Hdr"), QString());
    fFrame->show();
    ASSERT_FALSE(gStartup);
    EXPECT_EQ(ListTexts(fWindow->MenuScripts), QStringList{QStringLiteral("&1 Poke")});
    EXPECT_EQ(ListTexts(fWindow->MenuTemplates), QStringList{QStringLiteral("&1 Hdr")});
}
