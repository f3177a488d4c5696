#include "BenchBars.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Templates over archives as large as real ones, run by the program without a window (-noui) as a user runs them
// in a batch, beside python3 doing the same walk and printing the same lines into a file: a tar-like archive of
// 300 MB (512-byte headers with octal sizes, the data skipped with FSeek, a Printf per member), a zip-like one of
// 130 MB (the central directory, then each entry's local header) and 1,000,000 Printf lines over a small file. The
// inputs are made at run time in a temporary folder. Each side is a process of its own, timed from its start to its
// end; the program's figures include its start-up (about 0.2 s), python's its own. Both sides must print the same
// lines, and an archive walk must stay under kMaxResidentMiB of peak resident memory.

extern char** environ;

namespace {

constexpr long kMaxResidentMiB = 200;
int gMisses = 0;

const char kGenerator[] = R"PY(
import os, random, struct, sys

def tar_like(path, target):
    rng = random.Random(161)
    pool = os.urandom(1 << 16)
    written = index = 0
    with open(path, 'wb') as out:
        while written < target:
            size = rng.randrange(0, 3000)
            name = ("dir%03d/member%06d.dat" % (index % 997, index)).encode()
            header = bytearray(512)
            header[0:len(name)] = name
            header[100:124] = b"0000644\0" b"0001750\0" b"0001750\0"
            header[124:136] = b"%011o\0" % size
            header[136:148] = b"%011o\0" % 1700000000
            header[148:156] = b"        "
            header[156:157] = b"0"
            header[257:265] = b"ustar\0" b"00"
            header[148:156] = b"%06o\0 " % (sum(header) & 0o777777)
            out.write(header)
            padded = (size + 511) // 512 * 512
            at = rng.randrange(0, len(pool) - padded)
            out.write(pool[at:at + size])
            out.write(bytes(padded - size))
            written += 512 + padded
            index += 1
        out.write(bytes(1024))

def zip_like(path, target):
    rng = random.Random(162)
    pool = os.urandom(1 << 16)
    directory = []
    offset = index = 0
    with open(path, 'wb') as out:
        while offset < target:
            size = rng.randrange(0, 4000)
            name = ("folder%03d/entry%06d.bin" % (index % 991, index)).encode()
            crc = rng.getrandbits(32)
            out.write(struct.pack('<IHHHHHIIIHH', 0x04034B50, 20, 0, 0, 0x6000, 0x5821, crc, size, size, len(name), 0))
            out.write(name)
            at = rng.randrange(0, len(pool) - size)
            out.write(pool[at:at + size])
            directory.append((crc, size, name, offset))
            offset += 30 + len(name) + size
            index += 1
        start = offset
        for crc, size, name, at in directory:
            out.write(struct.pack('<IHHHHHHIIIHHHHHII', 0x02014B50, 0x031E, 20, 0, 0, 0x6000, 0x5821, crc, size, size,
                                  len(name), 0, 0, 0, 0, 0o100644 << 16, at))
            out.write(name)
        end = out.tell()
        out.write(struct.pack('<IHHHHIIH', 0x06054B50, 0, 0, index, index, end - start, start, 0))

tar_like(sys.argv[1], 300 * 1000 * 1000)
zip_like(sys.argv[2], 126 * 1000 * 1000)
open(sys.argv[3], 'wb').write(bytes(4096))
)PY";

const char kWalker[] = R"PY(
import struct, sys

def walk_tar(path, out):
    with open(path, 'rb') as f:
        end = f.seek(0, 2)
        pos = 0
        while pos + 512 <= end:
            f.seek(pos)
            header = f.read(512)
            if header[0] == 0:
                break
            name = header[0:100].split(b'\0', 1)[0].decode('latin-1')
            size = int(header[124:136].split(b'\0', 1)[0].strip() or b'0', 8)
            out.write("name=%s size=%d\n" % (name, size))
            pos += 512 + (size + 511) // 512 * 512

def walk_zip(path, out):
    with open(path, 'rb') as f:
        end = f.seek(0, 2)
        f.seek(end - 22)
        entries, dir_size, dir_offset = struct.unpack('<IHHHHIIH', f.read(22))[4:7]
        f.seek(dir_offset)
        directory = f.read(dir_size)
        at = 0
        for _ in range(entries):
            fields = struct.unpack_from('<IHHHHHHIIIHHHHHII', directory, at)
            at += 46 + fields[10] + fields[11] + fields[12]
            f.seek(fields[16])
            local = struct.unpack('<IHHHHHIIIHH', f.read(30))
            name = f.read(local[9]).decode('latin-1')
            out.write("name=%s size=%d\n" % (name, local[8]))

def printf_lines(path, out):
    for i in range(1000000):
        out.write("name=%s size=%d\n" % ("member%06d" % i, i * 7))

kind, path, output = sys.argv[1:4]
with open(output, 'w') as out:
    {'tar': walk_tar, 'zip': walk_zip, 'printf': printf_lines}[kind](path, out)
)PY";

// The header as a template for the format would declare it, its fields grouped so that a walk stays below the
// interpreter's warning about a million variables.
const char kTarTemplate[] = R"BT(
typedef struct {
    char  name[100];
    char  ids[24];
    char  size[12];
    uchar rest[376];
} TARHEADER;

local int64 pos = 0;
local int64 size;
local int i;
local string digits;
while (pos + 512 <= FileSize() && ReadUByte(pos) != 0) {
    FSeek(pos);
    TARHEADER header;
    digits = header.size;
    size = 0;
    for (i = 0; i < 12 && digits[i] >= '0' && digits[i] <= '7'; i++)
        size = size * 8 + (digits[i] - '0');
    Printf("name=%s size=%Ld\n", header.name, size);
    pos += 512 + (size + 511) / 512 * 512;
}
)BT";

const char kZipTemplate[] = R"BT(
LittleEndian();
typedef struct {
    uint   signature <format=hex>;
    ushort disks[2];
    ushort entriesOnDisk;
    ushort entries;
    uint   directorySize;
    uint   directoryOffset;
    ushort commentLength;
} ZIPEND;

typedef struct {
    uint   signature <format=hex>;
    uchar  fields[24];
    ushort lengths[3];
    uchar  more[8];
    uint   headerOffset;
    char   name[lengths[0]];
} ZIPDIRENTRY;

typedef struct {
    uint   signature <format=hex>;
    uchar  fields[14];
    uint   sizes[2];
    ushort lengths[2];
    char   name[lengths[0]];
} ZIPLOCALHEADER;

FSeek(FileSize() - 22);
ZIPEND end;
FSeek(end.directoryOffset);
ZIPDIRENTRY dir[end.entries] <optimize=false>;
local int i;
for (i = 0; i < end.entries; i++) {
    FSeek(dir[i].headerOffset);
    ZIPLOCALHEADER record;
    Printf("name=%s size=%d\n", record.name, record.sizes[1]);
}
)BT";

const char kPrintfTemplate[] = R"BT(
local int i;
for (i = 0; i < 1000000; i++)
    Printf("name=%s size=%d\n", Str("member%06d", i), i * 7);
)BT";

struct ChildResult
{
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;
    long peakKiB = 0;
};

// Runs the program with standard output into outPath, in an environment of its own (no display, private folders).
ChildResult RunChild(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                     const std::string& outPath)
{
    ChildResult result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return result;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return result;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    result.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    result.peakKiB = usage.ru_maxrss;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

class Inputs
{
public:
    static Inputs& Get()
    {
        static Inputs inputs;
        return inputs;
    }

    bool ready = false;
    std::string Path(const char* name) const
    {
        return (fDir.path() + QLatin1Char('/') + QLatin1String(name)).toStdString();
    }

    std::vector<std::string> Environment() const
    {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text(*entry);
            bool dropped = false;
            for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "XDG_", "HOME=", "TMPDIR="})
                dropped = dropped || text.rfind(name, 0) == 0;
            if (!dropped)
                environment.push_back(text);
        }
        for (const char* folder :
             {"HOME=home", "XDG_CONFIG_HOME=config", "XDG_DATA_HOME=data", "XDG_CACHE_HOME=cache", "TMPDIR=tmp"}) {
            const std::string text(folder);
            const size_t equals = text.find('=');
            environment.push_back(text.substr(0, equals + 1) + Path(text.substr(equals + 1).c_str()));
        }
        return environment;
    }

private:
    Inputs()
    {
        for (const char* folder : {"home", "config", "data", "cache", "tmp"})
            ::mkdir(Path(folder).c_str(), 0700);
        ready = Write("generate.py", kGenerator) && Write("walk.py", kWalker) && Write("tar.bt", kTarTemplate) &&
                Write("zip.bt", kZipTemplate) && Write("printf.bt", kPrintfTemplate);
        std::printf("Writing a 300 MB tar-like and a 130 MB zip-like archive into %s\n", Path("").c_str());
        ready = ready &&
                RunChild({"python3", Path("generate.py"), Path("archive.tar"), Path("archive.zip"), Path("small.bin")},
                         Environment(), "/dev/null")
                    .ok;
    }

    bool Write(const char* name, const char* text) const
    {
        QFile file(QString::fromStdString(Path(name)));
        return file.open(QIODevice::WriteOnly) && file.write(text) == qint64(std::strlen(text));
    }

    QTemporaryDir fDir;
};

const char* InputOf(const std::string& kind)
{
    return kind == "tar" ? "archive.tar" : kind == "zip" ? "archive.zip" : "small.bin";
}

QByteArray ReadAll(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Report(benchmark::State& state, const ChildResult& run)
{
    state.SetIterationTime(run.seconds);
    state.counters["cpu_s"] = run.cpuSeconds;
    state.counters["peak_MiB"] = double(run.peakKiB) / 1024.0;
}

void BM_Python(benchmark::State& state, const std::string& kind)
{
    Inputs& inputs = Inputs::Get();
    for (auto _ : state) {
        if (!inputs.ready) {
            state.SkipWithError("the inputs could not be made");
            return;
        }
        const ChildResult run = RunChild({"python3", inputs.Path("walk.py"), kind, inputs.Path(InputOf(kind)),
                                          inputs.Path((kind + ".python.txt").c_str())},
                                         inputs.Environment(), "/dev/null");
        if (!run.ok) {
            state.SkipWithError("python3 failed");
            return;
        }
        Report(state, run);
    }
}

void BM_Template(benchmark::State& state, const std::string& kind)
{
    Inputs& inputs = Inputs::Get();
    for (auto _ : state) {
        if (!inputs.ready) {
            state.SkipWithError("the inputs could not be made");
            return;
        }
        const std::string out = inputs.Path((kind + ".template.txt").c_str());
        const ChildResult run = RunChild(
            {ZYQ_PROGRAM, "-noui", inputs.Path(InputOf(kind)), "-template:" + inputs.Path((kind + ".bt").c_str())},
            inputs.Environment(), out);
        if (!run.ok) {
            state.SkipWithError("the program failed");
            return;
        }
        Report(state, run);
        // The first line announces the run; the rest must be python's lines exactly.
        QByteArray printed = ReadAll(out);
        printed.remove(0, printed.indexOf('\n') + 1);
        const QByteArray expected = ReadAll(inputs.Path((kind + ".python.txt").c_str()));
        if (expected.isEmpty() || printed != expected) {
            ++gMisses;
            std::printf("%s: the template printed %lld bytes, python3 %lld; they differ MISSED\n", kind.c_str(),
                        qlonglong(printed.size()), qlonglong(expected.size()));
        }
        if (kind != "printf" && run.peakKiB > kMaxResidentMiB * 1024) {
            ++gMisses;
            std::printf("%s: peak resident memory %.1f MiB (at most %ld) MISSED\n", kind.c_str(),
                        double(run.peakKiB) / 1024.0, kMaxResidentMiB);
        }
    }
}

// Each python side runs before its template, so that the template's lines are compared with that round's.
BENCHMARK_CAPTURE(BM_Python, tar, std::string("tar"))->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Template, tar, std::string("tar"))->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Python, zip, std::string("zip"))->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Template, zip, std::string("zip"))->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Python, printf, std::string("printf"))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Template, printf, std::string("printf"))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int ZyqBenchMisses()
{
    return gMisses;
}

ZYQ_BENCH_BARS({"BM_Template/tar/iterations:1/manual_time", 2.0, "BM_Python/tar/iterations:1/manual_time"},
               {"BM_Template/zip/iterations:1/manual_time", 2.0, "BM_Python/zip/iterations:1/manual_time"},
               {"BM_Template/printf/iterations:1/manual_time", 2.0, "BM_Python/printf/iterations:1/manual_time"})
