// The Format menu of the built program under a virtual X server: a C file changed through the menu and its
// shortcuts, saved and compared with the bytes a model of the same commands computes, then undone step by step.

#include "ProgramUnderX.h"
#include "SyntaxBuildPaths.h"

namespace {

using namespace realwindow;

class TextFormatXvfb : public ProgramUnderX
{
};

TEST_F(TextFormatXvfb, MenuAndShortcutsEditAsTheModelDoesAndUndoAll)
{
    QByteArray original;
    for (int i = 0; i < 20; ++i)
        original += "int v" + QByteArray::number(i) + " = " + QByteArray::number(i) + ";\n";
    const QString path = Work(QStringLiteral("f.c"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(original) == original.size());
    }
    const QString model = Work(QStringLiteral("model.c"));
    QProcess python;
    python.start(QString::fromUtf8(buildpaths::Python()), {buildpaths::FormatModel(), path, model});
    ASSERT_TRUE(python.waitForFinished(kStepMs) && python.exitCode() == 0) << python.readAllStandardError().data();
    const QByteArray expect = ReadFile(model);
    ASSERT_FALSE(expect.isEmpty());

    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("f.c")}));

    const QStringList commands[] = {
        {QStringLiteral("alt+o"), QStringLiteral("i")}, // Increase Line Indent
        {QStringLiteral("alt+o"), QStringLiteral("c")}, // Comment Selection
        {QStringLiteral("ctrl+shift+d")},               // Duplicate
        {QStringLiteral("ctrl+shift+Up")},              // Move Lines Up
        {QStringLiteral("ctrl+shift+u")},               // Uppercase
        {QStringLiteral("ctrl+shift+BackSpace")},       // Delete Line
    };
    Keys(display, {QStringLiteral("ctrl+Home"), QStringLiteral("shift+Down"), QStringLiteral("shift+Down"),
                   QStringLiteral("shift+Down")});
    for (const QStringList& keys : commands)
        Keys(display, keys);
    Keys(display, {QStringLiteral("ctrl+s")});
    EXPECT_EQ(SavedAs(path, expect), expect) << ProgramReport();

    QStringList undo;
    for (size_t i = 0; i < std::size(commands); ++i)
        undo << QStringLiteral("ctrl+z");
    Keys(display, undo);
    Keys(display, {QStringLiteral("ctrl+s")});
    EXPECT_EQ(SavedAs(path, original), original) << ProgramReport();
}

} // namespace
