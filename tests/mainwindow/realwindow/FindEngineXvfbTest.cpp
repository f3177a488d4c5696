// The command line's replace in the program itself: the file saved after it equals the stream editor's result,
// and one undo and save gives the original back: plain, as a regular expression and as a whole word.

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

    // The original as the stream editor changes it with an extended expression; empty when it failed.
    QByteArray Sed(const QString& script)
    {
        const QString name = Work(QStringLiteral("original.txt"));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(Data()) < 0)
            return QByteArray();
        file.close();
        QProcess sed;
        sed.start(QStringLiteral("sed"), {QStringLiteral("-E"), script, name});
        if (!sed.waitForFinished(kStepMs) || sed.exitStatus() != QProcess::NormalExit || sed.exitCode() != 0)
            return QByteArray();
        return sed.readAllStandardOutput();
    }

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
        // A start before this one said the same: only this start's words count.
        fOut.clear();
        StartProgram(fDisplay, {QStringLiteral("-debug"), name, argument});
        ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << fOut.toStdString();
        // The title may carry a modified mark: any visible window that names the file.
        ASSERT_TRUE(WaitFor(
            [&] {
                fWindowId = SearchVisible(fDisplay, QStringLiteral("data\\.txt")).section(QLatin1Char('\n'), 0, 0);
                return !fWindowId.isEmpty();
            },
            kStartMs))
            << "no window for data.txt";
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, fDisplay);
        Keys(fDisplay, {QStringLiteral("ctrl+s")});
        EXPECT_TRUE(WaitFor([&] { return ReadFile(name) == expected; }, kStepMs)) << argument.toStdString();
        Keys(fDisplay, {QStringLiteral("ctrl+z"), QStringLiteral("ctrl+s")});
        EXPECT_TRUE(WaitFor([&] { return ReadFile(name) == original; }, kStepMs)) << argument.toStdString();
        // A clean exit without documents, so that the next start finds no recovery state to ask about and no
        // layout that opens the file before its command line does.
        Keys(fDisplay, {QStringLiteral("ctrl+alt+w"), QStringLiteral("alt+f"), QStringLiteral("x")});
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

    const QByteArray plain = Sed(QStringLiteral("s/ZyqNeedle0123456/ZyqThread/g"));
    ASSERT_FALSE(plain.isEmpty());
    ASSERT_NE(plain, original);
    ReplaceSaveUndo(QStringLiteral("-replace:ZyqNeedle0123456:ZyqThread"), plain);

    const QByteArray regex = Sed(QStringLiteral("s/ZyqNeedle[0-9]+/X/g"));
    ASSERT_NE(regex, plain);
    ReplaceSaveUndo(QStringLiteral("-replace:ZyqNeedle[0-9]+\\r:X"), regex);

    // Whole words as the engine judges them: no letter or digit before, no digit after; a letter after is fine.
    // Twice, as the character between two neighbours belongs to one match of the stream editor only.
    const QString wordScript = QStringLiteral("s/(^|[^A-Za-z0-9])ZyqNeedle0123456([^0-9]|$)/\\1ZyqThread\\2/g");
    const QByteArray word = Sed(wordScript + QLatin1Char(';') + wordScript);
    ASSERT_NE(word, plain);
    ReplaceSaveUndo(QStringLiteral("-replace:ZyqNeedle0123456\\w:ZyqThread"), word);
}

} // namespace
