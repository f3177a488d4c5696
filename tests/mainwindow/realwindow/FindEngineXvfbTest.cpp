// The command line's replace in the program itself: the file saved after it equals the stream editor's result,
// and one undo and save gives the original back.

#include "ProgramUnderX.h"

#include <random>

namespace {

using namespace realwindow;

class FindEngineXvfb : public ProgramUnderX
{
protected:
    // Random alphanumeric lines; every 97th holds the needle, some as part of a longer word or number.
    static QByteArray Data()
    {
        std::mt19937 random(75);
        const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        QByteArray data;
        for (int line = 0; line < 3000; ++line) {
            for (int i = 0; i < 40; ++i)
                data += alphabet[random() % 62];
            if (line % 97 == 0)
                data += " ZyqNeedle0123456 ";
            if (line % 291 == 0)
                data += "ZyqNeedle0123456x ZyqNeedle01234567";
            data += '\n';
        }
        return data;
    }

    // Whole words as the engine judges them: a value ending in a digit may be followed by a letter.
    // Runs the program with the argument, saves, and checks the file; then undoes, saves and checks again.
    void ReplaceSaveUndo(const QString& argument, const QByteArray& expected)
    {
        ChildGuard programGuard{fProgram};
        const QString name = Work(QStringLiteral("data.txt"));
        const QByteArray original = Data();
        {
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(original);
        }
        StartProgram(fDisplay, {QStringLiteral("-debug"), name, argument});
        ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << fOut.toStdString();
        // The title may carry a modified mark: any visible window that names the file.
        ASSERT_TRUE(WaitFor(
            [&] {
                fWindowId = Tool(QStringLiteral("xdotool"),
                                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                  QStringLiteral("data\\.txt")},
                                 fDisplay)
                                .section(QLatin1Char('\n'), 0, 0);
                return !fWindowId.isEmpty();
            },
            kStartMs))
            << "no window for data.txt";
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, fDisplay);
        Keys(fDisplay, {QStringLiteral("ctrl+s")});
        EXPECT_TRUE(WaitFor([&] { return ReadFile(name) == expected; }, kStepMs)) << argument.toStdString();
        Keys(fDisplay, {QStringLiteral("ctrl+z"), QStringLiteral("ctrl+s")});
        EXPECT_TRUE(WaitFor([&] { return ReadFile(name) == original; }, kStepMs)) << argument.toStdString();
        // A clean exit, so that the next start finds no recovery state to ask about.
        Keys(fDisplay, {QStringLiteral("alt+f"), QStringLiteral("x")});
        EXPECT_TRUE(fProgram.waitForFinished(kStartMs)) << "the program did not exit from File > Exit";
    }

    QString fDisplay;
};

TEST_F(FindEngineXvfb, CommandLineReplaceSavesAndUndoes)
{
    ChildGuard serverGuard{fServer};
    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
    const QByteArray original = Data();

    QByteArray plain = original;
    plain.replace("ZyqNeedle0123456", "ZyqThread");
    ReplaceSaveUndo(QStringLiteral("-replace:ZyqNeedle0123456:ZyqThread"), plain);
}

} // namespace
