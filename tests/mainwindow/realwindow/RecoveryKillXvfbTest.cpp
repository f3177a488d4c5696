// The program under a virtual X server edits a 1 GiB file by a script and by typed keys, writes its auto-recovery
// file and is killed. The next start brings the file back, asks whether to recover, replays the recovery file and
// saves exactly the bytes the edits make, which a Python model computes from the same edits; undoing every
// replayed step leaves the document unmodified. A document a script creates and fills comes back the same way.

#include "BuildPaths.h"
#include "GrabProbe.h"
#include "ProgramUnderX.h"
#include "RUndoStack.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <cstring>

namespace {

using namespace realwindow;

constexpr qint64 kMiB = qint64(1) << 20;
constexpr qint64 kSize = qint64(1) << 30;
// Writes wait 5 s after the last edit; a write of 1 MiB and more under the sanitizers takes a few seconds more.
constexpr int kRecoveryMs = 60000;
constexpr int kSaveMs = 180000;

// The sparse source file with random islands where the edits fall, and the bytes the edits below make of it.
// Zero runs are left as holes so that neither file costs 1 GiB of disk.
constexpr char kModel[] = R"(
import os, random, sys
src, out, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
MiB = 1 << 20
islands = [0, 256 * MiB, 512 * MiB - MiB // 2, 768 * MiB, size - MiB]
rnd = random.Random(72)
with open(src, 'wb') as f:
    f.truncate(size)
    for at in islands:
        f.seek(at)
        f.write(rnd.randbytes(MiB))
# The document as pieces: (offset in the source, length) or bytes of its own.
pieces = [(0, size)]
def split(at):
    pos = 0
    for i, p in enumerate(pieces):
        n = len(p) if isinstance(p, bytes) else p[1]
        if pos == at:
            return i
        if pos < at < pos + n:
            k = at - pos
            if isinstance(p, bytes):
                pieces[i:i + 1] = [p[:k], p[k:]]
            else:
                pieces[i:i + 1] = [(p[0], k), (p[0] + k, p[1] - k)]
            return i + 1
        pos += n
    return len(pieces)
def delete(at, n):
    a, b = split(at), split(at + n)
    del pieces[a:b]
def insert(at, data):
    pieces.insert(split(at), data)
def change(at, data):
    delete(at, len(data))
    insert(at, data)
def length():
    return sum(len(p) if isinstance(p, bytes) else p[1] for p in pieces)
# The script.
insert(512 * MiB, b'\x5a' * MiB)
change(512 * MiB + 1000, bytes((i * 7 + 3) & 0xFF for i in range(20000)))
change(256 * MiB + 4096, b'\xc3' * 65536)
delete(769 * MiB + 8192, 4096)
change(0, b'\x11')
change(length() - 1, b'\x22')
# The keys: 4 2 typed in insert mode at the start, then a b in overwrite mode.
insert(0, b'\x42')
change(1, b'\xab')
with open(src, 'rb') as s, open(out, 'wb') as o:
    for p in pieces:
        if isinstance(p, bytes):
            o.write(p)
            continue
        s.seek(p[0])
        left = p[1]
        while left:
            chunk = s.read(min(left, MiB))
            if chunk.count(0) == len(chunk):
                o.seek(len(chunk), os.SEEK_CUR)
            else:
                o.write(chunk)
            left -= len(chunk)
    o.truncate(o.tell())
)";

constexpr char kScript[] = R"(
uchar buf[20000];
int i;
for (i = 0; i < 20000; i++)
    buf[i] = (i * 7 + 3) & 0xFF;
InsertBytes(536870912, 1048576, 0x5A);
WriteBytes(buf, 536870912 + 1000, 20000);
OverwriteBytes(268435456 + 4096, 65536, 0xC3);
DeleteBytes(805306368 + 1048576 + 8192, 4096);
WriteUByte(0, 0x11);
WriteUByte(FileSize() - 1, 0x22);
)";

struct Record
{
    int type = 0;
    int status = 0;
    int fill = 0;
    qint64 position = 0;
    qint64 size = 0;
    int byte = -1; // the stored byte of a fill or one-byte edit
};

// A recovery file as far as it reads; complete when it ends in its end tag right after its last record.
struct RecoveryFile
{
    QString path;
    bool complete = false;
    int kind = 0;
    qint64 created = 0;
    qint64 edits = 0;
    std::vector<Record> records;

    int UndoSteps() const
    {
        int steps = 0;
        for (const Record& record : records)
            steps += record.status != 255 ? 1 : 0;
        return steps;
    }
};

RecoveryFile ReadRecovery(const QString& path)
{
    RecoveryFile result;
    result.path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray bytes = file.readAll();
    qint64 at = 0;
    const auto take = [&](qint64 n) -> const char* {
        if (at + n > bytes.size())
            return nullptr;
        const char* p = bytes.constData() + at;
        at += n;
        return p;
    };
    const auto integer = [&](int n, qint64* value) {
        const char* p = take(n);
        if (!p)
            return false;
        quint64 v = 0;
        for (int i = 0; i < n; ++i)
            v |= quint64(quint8(p[i])) << (8 * i);
        *value = n == 4 ? qint64(qint32(v)) : qint64(v);
        return true;
    };
    qint64 version = 0, units = 0, ignored = 0;
    const char* tag = take(4);
    if (!tag || std::memcmp(tag, "%ZRC", 4) != 0 || !integer(4, &version) || !integer(4, &units) || units < 0 ||
        !take(2 * units) || !integer(8, &ignored) || !integer(8, &ignored) || !integer(8, &result.created) ||
        !integer(8, &result.edits))
        return result;
    qint64 kind = 0;
    if (!integer(1, &kind))
        return result;
    result.kind = int(kind);
    for (;;) {
        tag = take(4);
        if (!tag)
            return result;
        if (std::memcmp(tag, "%EOF", 4) == 0) {
            result.complete = at == bytes.size();
            return result;
        }
        Record record;
        qint64 type = 0, status = 0, fill = 0;
        if (std::memcmp(tag, "%REC", 4) != 0 || !integer(1, &type) || !integer(1, &status) || !integer(1, &fill) ||
            !integer(8, &record.position) || !integer(8, &record.size))
            return result;
        record.type = int(type);
        record.status = int(status);
        record.fill = int(fill);
        const int op = RUndoStack::ConvertTypeToOp(record.type, true);
        if (op != 1) {
            const qint64 data = record.fill || record.size == 1 ? 1 : record.size;
            const char* p = take(data);
            if (!p)
                return result;
            if (data == 1)
                record.byte = quint8(*p);
        }
        result.records.push_back(record);
    }
}

class RecoveryKillXvfb : public ProgramUnderX
{
protected:
    // The one recovery file in the sandbox's data folder, where the program keeps them by default.
    RecoveryFile Recovery()
    {
        QStringList found;
        QDirIterator it(fSandbox.filePath(QStringLiteral("data")), {QStringLiteral("*.recovery")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found.size() == 1 ? ReadRecovery(found.front()) : RecoveryFile();
    }

    // Waits until the recovery file holds every record the journal had, the newest being this one-byte change.
    bool WaitRecovery(qint64 position, int byte, RecoveryFile* file)
    {
        return WaitFor(
            [&] {
                *file = Recovery();
                return file->complete && qint64(file->records.size()) == file->edits && !file->records.empty() &&
                       file->records.back().position == position && file->records.back().byte == byte;
            },
            kRecoveryMs);
    }

    // The main window: the visible window whose title begins with the program's name.
    bool FindMain(const QString& display, const QString& title)
    {
        if (!FindWindow(display, title))
            return false;
        return Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId},
                    display)
            .isEmpty();
    }

    // Focuses the main window again: without a window manager a closed dialog leaves the focus nowhere.
    void Refocus(const QString& display)
    {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, display);
    }

    QString WindowTitled(const QString& display, const QString& title)
    {
        const QString ids = SearchVisible(display, QStringLiteral("^") + title + QStringLiteral("$"));
        return ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0);
    }

    void Grab(const QString& display, const QString& name) { Shot(display, name); }

    QString Errors() { return QString::fromLocal8Bit(fProgram.readAllStandardError()); }
};

TEST_F(RecoveryKillXvfb, KilledProgramsEditsComeBackExactly)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString data = Work(QStringLiteral("big.bin"));
    const QString expected = Work(QStringLiteral("expected.bin"));
    {
        QProcess model;
        model.start(QString::fromUtf8(buildpaths::Python()),
                    {QStringLiteral("-c"), QString::fromLatin1(kModel), data, expected, QString::number(kSize)});
        ASSERT_TRUE(model.waitForFinished(kSaveMs) && model.exitCode() == 0)
            << model.readAllStandardError().toStdString();
    }
    ASSERT_EQ(kSize, QFileInfo(data).size());
    {
        QFile script(Work(QStringLiteral("edit.1sc")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(kScript);
    }
    const qint64 finalSize = QFileInfo(expected).size();
    ASSERT_EQ(kSize + kMiB - 4096 + 1, finalSize);

    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    StartProgram(display, {QStringLiteral("-debug"), QStringLiteral("big.bin"), QStringLiteral("-script:edit.1sc")});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << fOut.toStdString() << Errors().toStdString();
    const QString title = QStringLiteral("Zyq Editor - ") + data;
    ASSERT_TRUE(WaitFor([&] { return FindMain(display, title + QLatin1Char('*')); }, kStartMs))
        << "no window titled " << title.toStdString() << "*; " << Errors().toStdString();

    // The script's edits are written first; the keys' edits are appended to the same file by the next write.
    RecoveryFile recovery;
    ASSERT_TRUE(WaitRecovery(kSize + kMiB - 4096 - 1, 0x22, &recovery))
        << recovery.path.toStdString() << " " << recovery.records.size() << "/" << recovery.edits;
    EXPECT_EQ(2, recovery.kind);
    const QString firstName = recovery.path;
    Refocus(display);
    Keys(display, {QStringLiteral("ctrl+Home"), QStringLiteral("Insert"), QStringLiteral("4"), QStringLiteral("2"),
                   QStringLiteral("Insert"), QStringLiteral("a"), QStringLiteral("b")});
    ASSERT_TRUE(WaitRecovery(1, 0xAB, &recovery))
        << recovery.path.toStdString() << " " << recovery.records.size() << "/" << recovery.edits;
    EXPECT_NE(firstName, recovery.path) << "every write names the file anew";
    const int steps = recovery.UndoSteps();
    ASSERT_GE(steps, 3) << "the script and both typing modes each make a step of their own";

    fProgram.kill();
    ASSERT_TRUE(fProgram.waitForFinished(kStepMs));
    ASSERT_EQ(QProcess::CrashExit, fProgram.exitStatus());
    EXPECT_TRUE(QFile::exists(recovery.path));

    // The next start brings the file back with the layout and asks whether to recover.
    fOut.clear();
    StartProgram(display, {QStringLiteral("-debug")});
    QString question;
    ASSERT_TRUE(WaitFor(
        [&] { return !(question = WindowTitled(display, QStringLiteral("Recover Changes"))).isEmpty(); }, kStartMs))
        << "the start did not ask to recover: " << fOut.toStdString() << Errors().toStdString();
    ASSERT_TRUE(WaitForKeyboard(display, question));
    // The picture once the question is drawn.
    const QRect box = Geometry(display, question).adjusted(4, 4, -4, -4);
    ShotUntil([&] { return Shot(display, QStringLiteral("recovery-kill-recover.png")); },
              [&](const QImage& shot) { return GrabProbe::Ink(shot, box, GrabProbe::Background(shot, box)) > 200; });
    Keys(display, {QStringLiteral("alt+r")});
    ASSERT_TRUE(WaitFor([&] { return FindMain(display, title + QLatin1Char('*')); }, kSaveMs))
        << "the replay did not leave the document modified";
    EXPECT_TRUE(WindowTitled(display, QStringLiteral("Recover Changes")).isEmpty());
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << fOut.toStdString() << Errors().toStdString();

    // One undo per recorded step: the document stays modified until the last one.
    QStringList undos;
    for (int i = 0; i + 1 < steps; ++i)
        undos << QStringLiteral("ctrl+z");
    Refocus(display);
    Keys(display, undos);
    // Judged once a menu opened after the undos shows, which the program does after handling them.
    const QString menu = OpenMenu(display, QStringLiteral("alt+e"));
    ASSERT_FALSE(menu.isEmpty());
    Keys(display, {QStringLiteral("Escape")});
    ASSERT_TRUE(WindowGone(display, menu));
    EXPECT_EQ(title + QLatin1Char('*'), Title(display)) << "fewer undo steps than recorded ones";
    Keys(display, {QStringLiteral("ctrl+z")});
    EXPECT_TRUE(WaitFor([&] { return Title(display) == title; }, kSaveMs)) << Title(display).toStdString();

    // Redone and saved, the file holds what the model computed.
    QStringList redos;
    for (int i = 0; i < steps; ++i)
        redos << QStringLiteral("ctrl+shift+z");
    Keys(display, redos);
    ASSERT_TRUE(WaitFor([&] { return Title(display) == title + QLatin1Char('*'); }, kStepMs))
        << Title(display).toStdString();
    // Keys arrive in order: the save follows the last redo.
    Keys(display, {QStringLiteral("ctrl+s")});
    ASSERT_TRUE(WaitFor([&] { return Title(display) == title && QFileInfo(data).size() == finalSize; }, kSaveMs))
        << Title(display).toStdString() << " " << QFileInfo(data).size();
    QProcess compare;
    compare.start(QStringLiteral("cmp"), {data, expected});
    ASSERT_TRUE(compare.waitForFinished(kSaveMs));
    EXPECT_EQ(0, compare.exitCode()) << compare.readAllStandardOutput().toStdString();

    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

TEST_F(RecoveryKillXvfb, AScriptsNewDocumentComesBackAfterAKill)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    {
        QFile script(Work(QStringLiteral("make.1sc")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("FileNew();\nInsertBytes(0, 6);\nWriteString(0, \"Hello!\");\n");
    }
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    StartProgram(display, {QStringLiteral("-debug"), QStringLiteral("-script:make.1sc")});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << fOut.toStdString() << Errors().toStdString();

    // The one recovery file: the new document's six bytes as its journal.
    RecoveryFile recovery;
    ASSERT_TRUE(WaitFor(
        [&] {
            recovery = Recovery();
            return recovery.complete && recovery.records.size() == 1u && recovery.records[0].size == 6;
        },
        kRecoveryMs))
        << "no recovery file for the script's document: " << recovery.path.toStdString() << " "
        << recovery.records.size() << "\n"
        << Errors().toStdString();
    // Each recovery write is followed by the configuration with the open documents, which the next start reopens.
    const QDateTime written = QFileInfo(recovery.path).lastModified();
    ASSERT_TRUE(WaitFor(
        [&] {
            QDirIterator it(fSandbox.path(), {QStringLiteral("*.cfg")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                if (QFileInfo(it.next()).lastModified() >= written)
                    return true;
            return false;
        },
        kRecoveryMs))
        << "the configuration was not written after the recovery file";

    fProgram.kill();
    ASSERT_TRUE(fProgram.waitForFinished(kStepMs));
    ASSERT_EQ(QProcess::CrashExit, fProgram.exitStatus());

    // The next start offers it; recovered and saved, the document holds the script's bytes.
    fOut.clear();
    StartProgram(display, {QStringLiteral("-debug")});
    QString question;
    ASSERT_TRUE(WaitFor(
        [&] { return !(question = WindowTitled(display, QStringLiteral("Recover Changes"))).isEmpty(); }, kStartMs))
        << "the start did not offer the document: " << fOut.toStdString() << Errors().toStdString();
    ASSERT_TRUE(WaitForKeyboard(display, question));
    Keys(display, {QStringLiteral("alt+r")});
    ASSERT_TRUE(WaitFor([&] { return WindowTitled(display, QStringLiteral("Recover Changes")).isEmpty(); }, kStepMs));
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << fOut.toStdString() << Errors().toStdString();
    // The main window shows the recovered, never-saved document, modified.
    ASSERT_TRUE(WaitFor(
        [&] {
            const QString ids = SearchVisible(display, QStringLiteral("^Zyq Editor - Untitled.*[*]$"));
            fWindowId = ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0);
            return !fWindowId.isEmpty();
        },
        kStepMs))
        << "shown: " << ShownTitles(display).toStdString();
    Refocus(display);
    const QString saved = Work(QStringLiteral("saved.bin"));
    const QString dialog = NewDialogAfter(display, {QStringLiteral("ctrl+s")});
    ASSERT_FALSE(dialog.isEmpty()) << "no save dialog for the recovered document";
    ASSERT_TRUE(WaitForKeyboard(display, dialog));
    EnterPath(display, dialog, saved);
    EXPECT_TRUE(WaitFor([&] { return QFileInfo(saved).size() == 6; }, kSaveMs)) << QFileInfo(saved).size();
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Hello!"));

    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

} // namespace
