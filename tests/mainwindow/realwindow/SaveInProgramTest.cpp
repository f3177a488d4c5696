// The program under a virtual X server saves a 1 GiB file while keys are typed at it, in insert mode and in
// overwrite mode: the keys change nothing, the saved file holds what the document held, and the document's history
// still leads back to the file as it was.

#include "ProgramUnderX.h"

#include <QFileInfo>

namespace {

using namespace realwindow;

constexpr qint64 kSize = qint64(1) << 30;
constexpr int kSaveMs = 120000;

// 1 GiB of a repeating pattern that no typed key makes.
bool MakeBig(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk(1 << 20, '\0');
    for (int i = 0; i < chunk.size(); ++i)
        chunk[i] = char(0x10 + i % 0x30);
    for (qint64 done = 0; done < kSize; done += chunk.size()) {
        if (file.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

QByteArray Head(const QString& name, int count)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.read(count) : QByteArray();
}

class SaveInProgram : public ProgramUnderX
{
};

TEST_F(SaveInProgram, KeysTypedDuringASaveOfABigFileChangeNothing)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString data = Work(QStringLiteral("big.bin"));
    ASSERT_TRUE(MakeBig(data));
    const QByteArray head = Head(data, 16);

    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    StartProgram(display, {QStringLiteral("-debug"), QStringLiteral("big.bin")});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs))
        << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
    const QString title = QStringLiteral("Zyq Editor - ") + data;
    ASSERT_TRUE(WaitFor([&] { return FindWindow(display, title); }, kStartMs))
        << "no window titled " << title.toStdString();
    ASSERT_EQ(
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, display),
        QString());

    // Insert mode: one byte typed at the start moves every byte, and the save rewrites the whole file. The keys
    // after Ctrl+S arrive while it writes.
    Keys(display, {QStringLiteral("Insert"), QStringLiteral("4"), QStringLiteral("2")});
    ASSERT_TRUE(WaitFor([&] { return Title(display) == title + QLatin1Char('*'); }, kStepMs))
        << Title(display).toStdString();
    Keys(display, {QStringLiteral("ctrl+s"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                   QStringLiteral("d"), QStringLiteral("Delete"), QStringLiteral("ctrl+z")});
    EXPECT_TRUE(WaitFor([&] { return QFileInfo(data).size() == kSize + 1 && Title(display) == title; }, kSaveMs))
        << Title(display).toStdString() << " " << QFileInfo(data).size();
    // Nothing typed during the save reached the document: it is not modified, and the file holds the insert alone.
    QThread::msleep(500);
    EXPECT_EQ(title, Title(display));
    EXPECT_EQ(QByteArray(1, char(0x42)) + head.left(15), Head(data, 16)) << Head(data, 16).toHex().data();
    EXPECT_EQ(kSize + 1, QFileInfo(data).size());

    // Overwrite mode: the insert undone and saved, with keys typed during that save too.
    // The two digits made at most two undo records.
    Keys(display, {QStringLiteral("ctrl+z"), QStringLiteral("ctrl+z")});
    ASSERT_TRUE(WaitFor([&] { return Title(display) == title + QLatin1Char('*'); }, kStepMs))
        << Title(display).toStdString();
    Keys(display, {QStringLiteral("Insert"), QStringLiteral("ctrl+s"), QStringLiteral("e"), QStringLiteral("f"),
                   QStringLiteral("1"), QStringLiteral("ctrl+y")});
    EXPECT_TRUE(WaitFor([&] { return QFileInfo(data).size() == kSize && Title(display) == title; }, kSaveMs))
        << Title(display).toStdString() << " " << QFileInfo(data).size();
    QThread::msleep(500);
    EXPECT_EQ(title, Title(display));
    EXPECT_EQ(head, Head(data, 16)) << Head(data, 16).toHex().data();

    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
    EXPECT_EQ(QDir(Work(QString())).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList{QStringLiteral("big.bin")});
}

} // namespace
