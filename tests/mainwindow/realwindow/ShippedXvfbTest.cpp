// The shipped scripts in the program itself on a virtual X server, on a fresh configuration: the first start
// installs them, and Scripts > Analysis > IsASCII, chosen by its menu keys, runs on the open file and answers in a
// box of its own title; on a file that is not ASCII it also selects the first other byte, which Delete then takes out
// and Ctrl+S saves, so that the file on disk shows which byte the script named. A bitmap (24-bit bottom-up, 8-bit
// top-down with a palette), a sound file and an archive Python writes run the shipped BMP.bt, WAV.bt and ZIP.bt as
// they open, and the results grid, every node opened and exported by its context menu, holds their header fields
// with the values Python's struct, wave and zipfile read. The Scripts menu's keys reach all five scripts.

#include "ProgramUnderX.h"

#include <QMap>
#include <ostream>

namespace {

using namespace realwindow;

struct AsciiCase
{
    const char* what;
    QByteArray bytes;
    QByteArray afterDelete; // the file once Delete and Ctrl+S have acted on the script's selection
};

class ShippedXvfb : public ProgramUnderX, public ::testing::WithParamInterface<AsciiCase>
{
protected:
    QString WindowName(const QString& window)
    {
        return Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window}, fDisplay);
    }

    void Shot(const QString& name)
    {
        ProgramUnderX::Shot(fDisplay,
                            QStringLiteral("shipped-") + QLatin1String(GetParam().what) + QLatin1Char('-') + name);
    }

    QString fDisplay;
};

TEST_P(ShippedXvfb, IsASCIIFromTheScriptsMenuNamesTheFirstOtherByte)
{
    const AsciiCase& c = GetParam();
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString data = Work(QStringLiteral("check.txt"));
    {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
    }
    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(fDisplay, {QStringLiteral("check.txt")})) << ProgramReport();

    // Scripts (Alt+I), its first category (Analysis) and the category's first script (IsASCII).
    const QString box = NewWindowAfter(fDisplay, {QStringLiteral("alt+i"), QStringLiteral("1"), QStringLiteral("1")});
    ASSERT_FALSE(box.isEmpty()) << "the menu keys brought no box; " << ProgramReport();
    EXPECT_EQ(WindowName(box), QStringLiteral("IsASCII"));
    Shot(QStringLiteral("box.png"));
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), box}, fDisplay);
    Keys(fDisplay, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(box); }, kStepMs));

    Focus(fDisplay);
    Keys(fDisplay, {QStringLiteral("Delete"), QStringLiteral("ctrl+s")});
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data) == c.afterDelete; }, kStepMs))
        << ReadFile(data).toHex().toStdString();
    Shot(QStringLiteral("after.png"));
    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

// An ASCII file leaves the cursor where it was, at the start: Delete takes the first byte.
INSTANTIATE_TEST_SUITE_P(Files, ShippedXvfb,
                         ::testing::Values(AsciiCase{"ascii", "plain text\n", "lain text\n"},
                                           AsciiCase{"binary",
                                                     QByteArray("ab\x01"
                                                                "cd\n"),
                                                     "abcd\n"}),
                         [](const auto& info) { return std::string(info.param.what); });

// Each script writes its file (argv[2]; argv[1] picks a variant) and reads it back with Python's own readers: one
// "name value" line a field the template's grid must show.
const char* const kBitmapScript = R"(
import struct, sys
bits, path = int(sys.argv[1]), sys.argv[2]
width, height = (3, 2) if bits == 24 else (5, -3)
row = (width * bits // 8 + 3) & ~3
colors = 0 if bits == 24 else 4
offset = 14 + 40 + colors * 4
image = row * abs(height)
with open(path, "wb") as f:
    f.write(struct.pack("<2sIHHI", b"BM", offset + image, 0, 0, offset))
    f.write(struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image, 2835, 2835, colors, 0))
    f.write(bytes(b for i in range(colors) for b in (i * 60, i * 30, i * 10, 0)))
    f.write(bytes(i * 7 & 0xFF for i in range(image)))
data = open(path, "rb").read()
_, size, _, _, off = struct.unpack_from("<2sIHHI", data, 0)
print("bfSize", size)
print("bfOffBits", off)
names = ("biSize", "biWidth", "biHeight", "biPlanes", "biBitCount", "biCompression", "biSizeImage",
         "biXPelsPerMeter", "biYPelsPerMeter", "biClrUsed", "biClrImportant")
for name, value in zip(names, struct.unpack_from("<IiiHHIIiiII", data, 14)):
    if name != "biCompression":
        print(name, value)
)";

const char* const kWaveScript = R"(
import struct, sys, wave
path = sys.argv[2]
with wave.open(path, "wb") as w:
    w.setnchannels(2)
    w.setsampwidth(2)
    w.setframerate(11025)
    w.writeframes(bytes(range(64)))
with wave.open(path) as w:
    channels, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
data = open(path, "rb").read()
fmt = data.index(b"fmt ")
_, _, _, _, average, align, _ = struct.unpack_from("<IHHIIHH", data, fmt + 4)
print("nChannels", channels)
print("nSamplesPerSec", rate)
print("nAvgBytesPerSec", average)
print("nBlockAlign", align)
print("wBitsPerSample", width * 8)
)";

const char* const kZipScript = R"(
import struct, sys, zipfile
path = sys.argv[2]
with zipfile.ZipFile(path, "w") as z:
    z.writestr(zipfile.ZipInfo("notes.txt", (2024, 5, 6, 7, 8, 10)), b"zip bytes " * 9)
    z.comment = b"shipped"
with zipfile.ZipFile(path) as z:
    info = z.infolist()[0]
data = open(path, "rb").read()
end = data.rindex(b"PK\x05\x06")
_, _, _, _, entries, size, offset, _ = struct.unpack_from("<IHHHHIIH", data, end)
print("crc32", info.CRC)
print("compressedSize", info.compress_size)
print("uncompressedSize", info.file_size)
print("nameLength", len(info.filename))
print("entries", entries)
print("directorySize", size)
print("directoryOffset", offset)
)";

struct FileCase
{
    const char* what;
    const char* file;
    const char* script;
    const char* variant;
};

std::ostream& operator<<(std::ostream& out, const FileCase& c)
{
    return out << c.what;
}

// The cells of one CSV line; a quoted cell may hold commas.
QStringList CsvCells(const QString& line)
{
    QStringList cells(1);
    bool quoted = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char(',') && !quoted)
            cells << QString();
        else
            cells.last() += c;
    }
    return cells;
}

// A grid value as a number: decimal, or hex with a trailing "h" or a leading "0x".
qint64 GridNumber(QString text, bool* ok)
{
    text = text.trimmed();
    if (text.endsWith(QLatin1Char('h'), Qt::CaseInsensitive))
        return text.chopped(1).toLongLong(ok, 16);
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return text.mid(2).toLongLong(ok, 16);
    return text.toLongLong(ok, 10);
}

class ShippedXvfbFields : public ProgramUnderX, public ::testing::WithParamInterface<FileCase>
{
protected:
    QString fDisplay;
};

TEST_P(ShippedXvfbFields, OpeningAFileShowsItsFieldsAsPythonReadsThem)
{
    const FileCase& c = GetParam();
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString data = Work(QLatin1String(c.file));
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QLatin1String(c.script), QLatin1String(c.variant), data});
    if (!python.waitForStarted())
        GTEST_SKIP() << "python3 is missing";
    ASSERT_TRUE(python.waitForFinished(kStepMs));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QMap<QString, qint64> expected;
    for (const QByteArray& line : python.readAllStandardOutput().split('\n'))
        if (const QList<QByteArray> parts = line.trimmed().split(' '); parts.size() == 2)
            expected.insert(QString::fromLatin1(parts[0]), parts[1].toLongLong());
    ASSERT_GE(expected.size(), 5);
    const QByteArray before = ReadFile(data);

    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(fDisplay, {QLatin1String(c.file)})) << ProgramReport();

    // Ctrl+J takes the keyboard into the results grid; its context menu opens every node, then exports them.
    const QString csv = Work(QStringLiteral("fields.csv"));
    QString dialog;
    for (int attempt = 0; attempt < 3 && dialog.isEmpty(); ++attempt) {
        Focus(fDisplay);
        Keys(fDisplay, {QStringLiteral("ctrl+j")});
        QThread::msleep(300);
        if (NewWindowAfter(fDisplay, {QStringLiteral("shift+F10")}).isEmpty())
            continue;
        Keys(fDisplay, {QStringLiteral("x")});
        QThread::msleep(300);
        if (NewWindowAfter(fDisplay, {QStringLiteral("shift+F10")}).isEmpty())
            continue;
        dialog = NewWindowAfter(fDisplay, {QStringLiteral("v")});
        if (dialog.isEmpty())
            Keys(fDisplay, {QStringLiteral("Escape")});
    }
    ASSERT_FALSE(dialog.isEmpty()) << "no export dialog; " << ProgramReport();
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog}, fDisplay);
    QThread::msleep(300);
    Keys(fDisplay, {QStringLiteral("ctrl+a")});
    Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), csv},
         fDisplay);
    Keys(fDisplay, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return ReadFile(csv).contains(expected.lastKey().toUtf8()); }, kStepMs))
        << ProgramReport();

    const QStringList lines = QString::fromUtf8(ReadFile(csv)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    const QStringList header = CsvCells(lines.first());
    const int nameColumn = header.indexOf(QStringLiteral("Name"));
    const int valueColumn = header.indexOf(QStringLiteral("Value"));
    ASSERT_GE(nameColumn, 0) << lines.first().toStdString();
    ASSERT_GE(valueColumn, 0) << lines.first().toStdString();
    QMap<QString, qint64> shown;
    for (const QString& line : lines.mid(1)) {
        const QStringList cells = CsvCells(line);
        if (cells.size() <= std::max(nameColumn, valueColumn))
            continue;
        const QString name = cells[nameColumn].trimmed().section(QLatin1Char(' '), -1);
        bool ok = false;
        const qint64 value = GridNumber(cells[valueColumn], &ok);
        if (expected.contains(name) && ok)
            shown.insert(name, value);
    }
    EXPECT_EQ(shown, expected) << ReadFile(csv).toStdString();
    EXPECT_EQ(ReadFile(data), before);
    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedXvfbFields,
                         ::testing::Values(FileCase{"Bitmap24BottomUp", "picture.bmp", kBitmapScript, "24"},
                                           FileCase{"Bitmap8TopDownPalette", "picture.bmp", kBitmapScript, "8"},
                                           FileCase{"WaveStereo", "sound.wav", kWaveScript, ""},
                                           FileCase{"ZipWithComment", "notes.zip", kZipScript, ""}),
                         [](const auto& info) { return std::string(info.param.what); });

using ShippedXvfbMenus = ProgramUnderX;

// The Scripts menu holds the five scripts by category, each category's by name: its menu keys bring each script's
// own first box or question, which Escape closes.
TEST_F(ShippedXvfbMenus, TheScriptsMenuListsTheFiveScriptsByCategory)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    {
        QFile file(Work(QStringLiteral("menu.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("some text\n");
    }
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("menu.txt")})) << ProgramReport();
    const auto name = [&](const QString& window) {
        return Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window}, display);
    };
    const struct
    {
        const char* category;
        const char* item;
        const char* title; // the start of the first window's title
    } entries[] = {{"1", "1", "IsASCII"},
                   {"2", "1", "Multiple Paste"},
                   {"2", "2", "Randomize"},
                   {"3", "1", "Join File"},
                   {"3", "2", "Split File"}};
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.title);
        Focus(display);
        const QString window = NewWindowAfter(
            display, {QStringLiteral("alt+i"), QLatin1String(entry.category), QLatin1String(entry.item)});
        ASSERT_FALSE(window.isEmpty()) << "the menu keys brought no window; " << ProgramReport();
        EXPECT_TRUE(name(window).startsWith(QLatin1String(entry.title))) << name(window).toStdString();
        // A cancelled question may be followed by the script's message: Escape until none of its windows is left.
        const auto open = [&] {
            for (const QString& id : VisibleWindows(display))
                if (name(id).startsWith(QLatin1String(entry.title)))
                    return id;
            return QString();
        };
        for (int presses = 0; presses < 4 && !open().isEmpty(); ++presses) {
            Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), open()}, display);
            Keys(display, {QStringLiteral("Escape")});
            WaitFor([&] { return open().isEmpty(); }, 2000);
        }
        ASSERT_TRUE(open().isEmpty()) << "the script's window stays open";
    }
    EXPECT_EQ(ReadFile(Work(QStringLiteral("menu.txt"))), QByteArray("some text\n"));
    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

} // namespace
