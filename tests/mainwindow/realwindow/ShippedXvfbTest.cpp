// The shipped scripts in the program itself on a virtual X server, on a fresh configuration: the first start
// installs them, and Scripts > Analysis > IsASCII, chosen by its menu keys, runs on the open file and answers in a
// box of its own title; on a file that is not ASCII it also selects the first other byte, which Delete then takes out
// and Ctrl+S saves, so that the file on disk shows which byte the script named. A bitmap (24-bit bottom-up, 8-bit
// top-down with a palette), a sound file and an archive Python writes run the shipped BMP.bt, WAV.bt and ZIP.bt as
// they open, and the results grid, every node opened and exported by its context menu, holds their header fields
// with the values Python's struct, wave and zipfile read; F5 runs the opening's template again without a question,
// and on files of no template's mask the Templates menu entries run them. The menu's entries for the five text
// templates paint a sample source in the colours of their styles. The Scripts menu's keys reach all five scripts.

#include "BuildPaths.h"
#include "ProgramUnderX.h"

#include <QColor>
#include <QMap>
#include <cstdlib>
#include <iterator>
#include <ostream>

namespace {

using namespace realwindow;

struct AsciiCase
{
    const char* what;
    QByteArray bytes;
    QByteArray afterDelete; // the file once Delete and Ctrl+S have acted on the script's selection
};

// The program started on one file of the work folder, which the test writes, on a server of its own.
class ShippedProgram : public ProgramUnderX
{
protected:
    void StartWith(const QString& name, const QByteArray& bytes)
    {
        {
            QFile file(Work(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        fDisplay = StartServer();
        ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
        ASSERT_TRUE(StartOn(fDisplay, {name})) << ProgramReport();
    }

    QString fDisplay;
    // The program ends before its server, whatever the test did.
    ChildGuard fServerGuard{fServer};
    ChildGuard fProgramGuard{fProgram};
};

class ShippedXvfb : public ShippedProgram, public ::testing::WithParamInterface<AsciiCase>
{
protected:
    QString WindowName(const QString& window) { return realwindow::WindowName(fDisplay, window); }

    void Shot(const QString& name)
    {
        ProgramUnderX::Shot(fDisplay,
                            QStringLiteral("shipped-") + QLatin1String(GetParam().what) + QLatin1Char('-') + name);
    }
};

TEST_P(ShippedXvfb, IsASCIIFromTheScriptsMenuNamesTheFirstOtherByte)
{
    const AsciiCase& c = GetParam();
    const QString data = Work(QStringLiteral("check.txt"));
    StartWith(QStringLiteral("check.txt"), c.bytes);
    ASSERT_FALSE(HasFatalFailure());

    // Scripts (Alt+I), its first category (Analysis) and the category's first script (IsASCII).
    const QString box =
        NewWindowAfterMenu(fDisplay, {QStringLiteral("alt+i"), QStringLiteral("1"), QStringLiteral("1")});
    ASSERT_FALSE(box.isEmpty()) << "the menu keys brought no box; " << ProgramReport();
    EXPECT_EQ(WindowName(box), QStringLiteral("IsASCII"));
    Shot(QStringLiteral("box.png"));
    KeysTo(fDisplay, box, {QStringLiteral("Return")});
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

// How the template comes to run on the file.
enum class Run
{
    Opening, // the file's mask and ID bytes pick it as the file opens
    RunKey,  // F5 runs the template the opening picked, again
    Menu,    // a file of no template's mask; the Templates menu entry, chosen by its keys, runs it
};

struct FileCase
{
    const char* what;
    const char* file;
    const char* script;
    const char* variant;
    Run run = Run::Opening;
    const char* category = ""; // the Templates menu keys of Run::Menu
    const char* item = "";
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
    python.start(QString::fromUtf8(buildpaths::Python()),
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
    if (c.run == Run::RunKey) {
        // The template is known already: F5 asks nothing.
        EXPECT_TRUE(NewWindowAfter(fDisplay, {QStringLiteral("F5")}).isEmpty()) << "F5 brought a window";
    } else if (c.run == Run::Menu) {
        Keys(fDisplay, {QStringLiteral("alt+l"), QLatin1String(c.category), QLatin1String(c.item)});
    }

    // Ctrl+J takes the keyboard into the results grid; its context menu opens every node, then exports them.
    const QString csv = Work(QStringLiteral("fields.csv"));
    const QString dialog = ExportResults(fDisplay, csv);
    ASSERT_FALSE(dialog.isEmpty()) << "no export dialog; " << ProgramReport();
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

INSTANTIATE_TEST_SUITE_P(RunKey, ShippedXvfbFields,
                         ::testing::Values(FileCase{"Bitmap", "picture.bmp", kBitmapScript, "24", Run::RunKey},
                                           FileCase{"Wave", "sound.wav", kWaveScript, "", Run::RunKey},
                                           FileCase{"Zip", "notes.zip", kZipScript, "", Run::RunKey}),
                         [](const auto& info) { return std::string(info.param.what); });

// The menu groups the templates by category, the categories and each one's entries by name: Archive, Audio, Image,
// Markup, Programming.
INSTANTIATE_TEST_SUITE_P(Menu, ShippedXvfbFields,
                         ::testing::Values(FileCase{"Bitmap", "picture.dat", kBitmapScript, "8", Run::Menu, "3", "1"},
                                           FileCase{"Wave", "sound.dat", kWaveScript, "", Run::Menu, "2", "1"},
                                           FileCase{"Zip", "notes.dat", kZipScript, "", Run::Menu, "1", "1"}),
                         [](const auto& info) { return std::string(info.param.what); });

struct SourceCase
{
    const char* what;
    const char* category; // the template's Templates menu keys
    const char* item;
    const char* text;
};

std::ostream& operator<<(std::ostream& out, const SourceCase& c)
{
    return out << c.what;
}

// The hue groups (of twelve) that the pixels turned to a colour in after show, at least minimum pixels each: one a
// style the template painted.
QMap<int, int> NewHues(const QImage& before, const QImage& after, const QRect& area, int minimum = 12)
{
    QMap<int, int> hues;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor was = before.pixelColor(x, y);
            const QColor now = after.pixelColor(x, y);
            if (was == now || now.hsvSaturation() < 70 || now.value() < 70)
                continue;
            if (was.hsvSaturation() >= 70 && std::abs(was.hsvHue() - now.hsvHue()) < 15)
                continue;
            ++hues[now.hsvHue() / 30];
        }
    for (auto it = hues.begin(); it != hues.end();)
        it = it.value() < minimum ? hues.erase(it) : std::next(it);
    return hues;
}

class ShippedXvfbColours : public ShippedProgram, public ::testing::WithParamInterface<SourceCase>
{
};

// A source in a file of no template's mask shows in the colours the editor picks for its text by itself (tags, for
// markup); its template chosen from the Templates menu paints its keywords, comments, strings and numbers, and the
// text's rows take at least three colours they did not show before.
TEST_P(ShippedXvfbColours, TheTemplatesMenuEntryColoursTheSource)
{
    const SourceCase& c = GetParam();
    const QString data = Work(QStringLiteral("sample.txt"));
    StartWith(QStringLiteral("sample.txt"), c.text);
    ASSERT_FALSE(HasFatalFailure());
    const QString& display = fDisplay;
    // The editor's first rows, right of the line numbers and below the toolbars; the docks lie further right and
    // below.
    const QRect area(fWindowRect.left() + 45, fWindowRect.top() + 85, fWindowRect.width() * 6 / 10, 150);
    const auto shoot = [&](const char* step) {
        return Shot(display,
                    QStringLiteral("shipped-colours-%1-%2.png").arg(QLatin1String(c.what), QLatin1String(step)))
            .convertToFormat(QImage::Format_RGB32);
    };
    QThread::msleep(500);
    const QImage plain = shoot("plain");
    ASSERT_FALSE(plain.isNull());

    Focus(display);
    Keys(display, {QStringLiteral("alt+l"), QLatin1String(c.category), QLatin1String(c.item)});
    const QImage painted = ShotUntil([&] { return shoot("painted"); },
                                     [&](const QImage& shot) { return NewHues(plain, shot, area).size() >= 3; });
    const QMap<int, int> hues = NewHues(plain, painted, area);
    std::string seen;
    for (auto it = hues.begin(); it != hues.end(); ++it)
        seen += " hue " + std::to_string(it.key() * 30) + ": " + std::to_string(it.value());
    EXPECT_GE(hues.size(), 3) << "the styles painted:" << seen;
    EXPECT_EQ(ReadFile(data), QByteArray(c.text));
    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ShippedXvfbColours,
    ::testing::Values(
        SourceCase{"Zyq", "5", "3",
                   "// a header record\nstruct HEADER {\n    uint magic <format=hex>;\n    char tag[4];\n} head;\n"
                   "if (head.magic == 0x1234)\n    Printf(\"found %d\\n\", 42);\n"},
        SourceCase{"CPP", "5", "1",
                   "#include <cstdio>\n// the count\nint main()\n{\n    const int count = 42;\n"
                   "    return std::printf(\"%d items\\n\", count) > 0 ? 0 : 1;\n}\n"},
        SourceCase{"PHP", "5", "2",
                   "<html><body>\n<!-- a page -->\n<?php\n// the total\n$total = 42;\n"
                   "if ($total > 10) {\n    echo \"many: \" . $total;\n}\n?>\n</body></html>\n"},
        SourceCase{"XML", "4", "2",
                   "<?xml version=\"1.0\"?>\n<!-- the list -->\n<list count=\"3\">\n"
                   "  <item id=\"1\">first &amp; best</item>\n  <![CDATA[raw <text>]]>\n</list>\n"},
        SourceCase{"HTML", "4", "1",
                   "<!DOCTYPE html>\n<!-- the page -->\n<html lang=\"en\">\n<body class=\"main\">\n"
                   "<p>One &amp; two</p>\n<script>var n = 42; // a count\n</script>\n</body>\n</html>\n"}),
    [](const auto& info) { return std::string(info.param.what); });

using ShippedXvfbMenus = ShippedProgram;

// The Scripts menu holds the five scripts by category, each category's by name: its menu keys bring each script's
// own first box or question, which Escape closes.
TEST_F(ShippedXvfbMenus, TheScriptsMenuListsTheFiveScriptsByCategory)
{
    StartWith(QStringLiteral("menu.txt"), "some text\n");
    ASSERT_FALSE(HasFatalFailure());
    const QString& display = fDisplay;
    const auto name = [&](const QString& window) { return WindowName(display, window); };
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
        const QString window = NewWindowAfterMenu(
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
            KeysTo(display, open(), {QStringLiteral("Escape")});
            WaitFor([&] { return open().isEmpty(); }, 2000);
        }
        ASSERT_TRUE(open().isEmpty()) << "the script's window stays open";
    }
    EXPECT_EQ(ReadFile(Work(QStringLiteral("menu.txt"))), QByteArray("some text\n"));
    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

} // namespace
