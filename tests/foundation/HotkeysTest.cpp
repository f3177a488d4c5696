#include "RHotkey.h"
#include "TestFiles.h"

#include <QAction>
#include <QKeySequence>
#include <gtest/gtest.h>

namespace {

struct SplitCase
{
    const char* text;
    QStringList expected;
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class HotkeysSeparate : public testing::TestWithParam<SplitCase>
{
};

TEST_P(HotkeysSeparate, KeepsTheCommaKey)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(RHotkey::SeparateKeyList(QString::fromUtf8(c.text)), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(, HotkeysSeparate,
                         testing::Values(SplitCase{"Ctrl+S, Ctrl+T", {"Ctrl+S", "Ctrl+T"}},
                                         SplitCase{"Ctrl+S,Ctrl+T", {"Ctrl+S", "Ctrl+T"}},
                                         SplitCase{"Ctrl+,", {"Ctrl+,"}},
                                         SplitCase{"Ctrl+,, Ctrl+T", {"Ctrl+,", "Ctrl+T"}}, SplitCase{",", {","}},
                                         SplitCase{", A", {"", "A"}}, SplitCase{"A, ", {"A"}},
                                         SplitCase{"A,  B", {"A", " B"}}, SplitCase{"", {}}, SplitCase{"F5", {"F5"}},
                                         SplitCase{", ,", {"", ","}}));

struct GroupCase
{
    const char* objectName;
    const char* group;
};

void PrintTo(const GroupCase& c, std::ostream* os)
{
    *os << c.objectName;
}

class HotkeysActionGroup : public testing::TestWithParam<GroupCase>
{
};

TEST_P(HotkeysActionGroup, FromObjectName)
{
    const GroupCase& c = GetParam();
    QAction action;
    action.setObjectName(QString::fromUtf8(c.objectName));
    EXPECT_EQ(RHotkey::ExtractActionGroup(&action), QString::fromUtf8(c.group)) << c.objectName;

    RHotkey record;
    record.name = action.objectName();
    record.type = -1;
    EXPECT_EQ(RHotkey::ExtractHotkeyGroup(&record), QString::fromUtf8(c.group)) << "a menu command record";
}

INSTANTIATE_TEST_SUITE_P(, HotkeysActionGroup,
                         testing::Values(GroupCase{"ActionFileSave", "File"}, GroupCase{"ActionSearchFind", "Find"},
                                         GroupCase{"ActionWindowsMergeAll", "Window"},
                                         GroupCase{"ActionTemplateRun", "Templates"},
                                         GroupCase{"ActionTemplate", "Templates"},
                                         GroupCase{"ActionScriptRunLast", "Scripts"}, GroupCase{"ActionView", "View"},
                                         GroupCase{"ActionE", "E"}, GroupCase{"Action", ""}, GroupCase{"", ""},
                                         // Any letter the toolkit calls upper case ends the word.
                                         GroupCase{"ActionTools\xC3\x84ndern", "Tools"}));

TEST(HotkeysListGroup, ByRecordType)
{
    const std::pair<int, const char*> cases[] = {
        {0, "Tools"}, {1, "View"}, {2, "View"}, {3, "Scripts"}, {4, "Templates"}, {5, ""},
        {6, "View"},  {7, ""},     {8, ""},     {9, "File"},    {10, ""},         {-2, ""},
    };
    for (const auto& [type, group] : cases) {
        RHotkey record;
        record.name = QStringLiteral("ActionFileSave"); // only menu commands read their group from the name
        record.type = type;
        EXPECT_EQ(RHotkey::ExtractHotkeyGroup(&record), QString::fromUtf8(group)) << "type " << type;
    }
    EXPECT_EQ(RHotkey::ExtractHotkeyGroup(nullptr), QString());
    EXPECT_EQ(RHotkey::ExtractActionGroup(nullptr), QString());
}

TEST(HotkeysApply, KeysBecomeShortcuts)
{
    QAction action;
    action.setShortcut(QKeySequence(Qt::Key_F9));

    RHotkey record;
    record.keys = QStringLiteral("Ctrl+S, Ctrl+Shift+S");
    record.ApplyShortcuts(&action);
    EXPECT_EQ(action.shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}))
        << "the old shortcut is replaced";

    record.keys = QStringLiteral("Ctrl+,, F2");
    record.ApplyShortcuts(&action);
    EXPECT_EQ(action.shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Comma), QKeySequence(Qt::Key_F2)}));

    record.keys.clear();
    record.ApplyShortcuts(&action);
    EXPECT_TRUE(action.shortcuts().isEmpty());
}

TEST(HotkeysApply, DeletedRecordCountsWithItsDefaults)
{
    QAction action;
    RHotkey record;
    record.defaultKeys = QStringLiteral("F3");
    record.keys = QStringLiteral("Ctrl+G, Alt+G");

    EXPECT_EQ(RHotkey::ExtractActionShortcuts(&action, &record), (QStringList{"Ctrl+G", "Alt+G"}));
    record.ApplyShortcuts(&action);
    EXPECT_EQ(action.shortcuts().size(), 2);

    record.deleted = 1;
    EXPECT_EQ(RHotkey::ExtractActionShortcuts(&action, &record), QStringList{"F3"});
    record.ApplyShortcuts(&action);
    EXPECT_EQ(action.shortcuts(), QList<QKeySequence>{QKeySequence(Qt::Key_F3)});

    // Without a record the action's own shortcuts are read back as text.
    action.setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Comma), QKeySequence(Qt::SHIFT | Qt::Key_F1)});
    const QStringList current = RHotkey::ExtractActionShortcuts(&action, nullptr);
    EXPECT_EQ(current, (QStringList{"Ctrl+,", "Shift+F1"}));
    EXPECT_TRUE(RHotkey::ExtractActionShortcuts(nullptr, nullptr).isEmpty());
}

TEST(HotkeysStream, WriteReadAndCopy)
{
    RHotkey first;
    first.name = QStringLiteral("ActionFileSave");
    first.type = -1;
    first.defaultKeys = QStringLiteral("Ctrl+S");
    first.keys = QStringLiteral("Ctrl+S, Ctrl+Shift+S");
    first.deleted = 1;
    RHotkey second;
    second.name = QString::fromUtf8("Gr\xC3\xB6\xC3\x9F"
                                    "en.bt");
    second.type = 4;
    second.keys = QStringLiteral("Ctrl+,");

    MemStream out;
    EXPECT_EQ(first.Write(out.f()), 0);
    EXPECT_EQ(second.Write(out.f()), 0);

    MemStream in(out.Bytes());
    RHotkey a, b;
    a.deleted = 1;
    EXPECT_EQ(a.Read(in.f(), 17013), 0);
    EXPECT_EQ(b.Read(in.f(), 17013), 0);
    EXPECT_EQ(a.name, first.name);
    EXPECT_EQ(a.type, -1);
    EXPECT_EQ(a.defaultKeys, first.defaultKeys);
    EXPECT_EQ(a.keys, first.keys);
    EXPECT_EQ(a.deleted, 0) << "the reset mark is not stored";
    EXPECT_EQ(b.name, second.name);
    EXPECT_EQ(b.type, 4);
    EXPECT_EQ(b.defaultKeys, QString());
    EXPECT_EQ(b.keys, second.keys);

    // A record cut short leaves defaults, not the previous contents.
    RHotkey cut;
    MemStream truncated(out.Bytes().left(6));
    cut.name = QStringLiteral("stale");
    cut.type = 3;
    cut.keys = QStringLiteral("F1");
    EXPECT_EQ(cut.Read(truncated.f(), 17013), 0);
    EXPECT_EQ(cut.type, -1);
    EXPECT_TRUE(cut.keys.isEmpty());

    std::unique_ptr<RHotkey> copy(first.Copy());
    EXPECT_EQ(copy->name, first.name);
    EXPECT_EQ(copy->type, first.type);
    EXPECT_EQ(copy->defaultKeys, first.defaultKeys);
    EXPECT_EQ(copy->keys, first.keys);
    EXPECT_EQ(copy->deleted, 1) << "a copy keeps the reset mark for the dialog that made it";
}

} // namespace
