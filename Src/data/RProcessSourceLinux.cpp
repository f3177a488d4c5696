#include "RProcessSourceLinux.h"

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace {
// Closes the descriptor on every way out.
struct FileDescriptor
{
    int fd = -1;
    explicit FileDescriptor(int value) : fd(value) {}
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
};

// The kernel refuses reads of these through mem, so they are listed without access.
bool IsUnreadableSpecial(const std::string& path)
{
    return path.rfind("[vvar", 0) == 0 || path == "[vsyscall]";
}

bool IsFileBacked(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

// Field 22 of the stat file, the start in clock ticks after boot; counted after the name's closing bracket, as the
// name itself may hold blanks and brackets. 0 when it cannot be read.
Ruint64 StartTime(const std::string& path)
{
    FileDescriptor stat(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (stat.fd < 0)
        return 0;
    char text[1024];
    const ssize_t length = ::read(stat.fd, text, sizeof(text) - 1);
    if (length <= 0)
        return 0;
    text[length] = 0;
    const char* field = std::strrchr(text, ')');
    if (!field)
        return 0;
    // After the bracket: the state is field 3, so the start time is the 20th field from there.
    for (int i = 0; i < 20 && field; ++i)
        field = std::strchr(field + 1, ' ');
    return field ? Ruint64(std::strtoull(field + 1, nullptr, 10)) : 0;
}

// pread and pwrite take a signed offset: addresses past it cannot be reached.
constexpr Ruint64 kMaxOffset = Ruint64(INT64_MAX);

template <typename Move>
int MoveMemory(const std::string& path, int openFlags, Ruint64 address, Rint64 count, Rint64* done, Move move)
{
    Rint64 moved = 0;
    int result = -1;
    if (count <= 0) {
        result = 0;
    } else if (address <= kMaxOffset && Ruint64(count) <= kMaxOffset - address) {
        FileDescriptor file(::open(path.c_str(), openFlags | O_CLOEXEC));
        while (file.fd >= 0 && moved < count) {
            const ssize_t step = move(file.fd, moved, size_t(count - moved), off_t(address + Ruint64(moved)));
            if (step < 0 && errno == EINTR)
                continue;
            if (step <= 0)
                break;
            moved += step;
        }
        if (moved == count)
            result = 0;
    }
    if (done)
        *done = moved;
    return result;
}
} // namespace

RProcessSourceLinux::RProcessSourceLinux(std::string procRoot) : fRoot(std::move(procRoot)) {}

std::string RProcessSourceLinux::ProcessPath(int processId, const char* leaf) const
{
    return fRoot + "/" + std::to_string(processId) + "/" + leaf;
}

std::vector<RProcessSource::Entry> RProcessSourceLinux::ListProcesses()
{
    std::vector<Entry> list;
    DIR* directory = ::opendir(fRoot.c_str());
    if (!directory)
        return list;
    while (const dirent* item = ::readdir(directory)) {
        const char* text = item->d_name;
        if (*text < '1' || *text > '9' || !std::all_of(text, text + std::char_traits<char>::length(text), [](char c) {
                return c >= '0' && c <= '9';
            }))
            continue;
        const long long id = std::strtoll(text, nullptr, 10);
        if (id <= 0 || id > INT32_MAX)
            continue;
        // A process that ended since the listing is left out.
        FileDescriptor comm(::open(ProcessPath(int(id), "comm").c_str(), O_RDONLY | O_CLOEXEC));
        if (comm.fd < 0)
            continue;
        char name[64];
        const ssize_t length = ::read(comm.fd, name, sizeof(name));
        if (length < 0)
            continue;
        QString processName = QString::fromUtf8(name, int(length));
        if (processName.endsWith(QLatin1Char('\n')))
            processName.chop(1);
        list.push_back(Entry{processName, int(id), StartTime(ProcessPath(int(id), "stat"))});
    }
    ::closedir(directory);
    return list;
}

bool RProcessSourceLinux::ParseMapsLine(const std::string& line, MapsLine& out)
{
    unsigned long long start = 0;
    unsigned long long end = 0;
    char perms[5] = {};
    unsigned long long offset = 0;
    unsigned int major = 0;
    unsigned int minor = 0;
    unsigned long long inode = 0;
    int consumed = 0;
    if (std::sscanf(line.c_str(), "%llx-%llx %4s %llx %x:%x %llu%n", &start, &end, perms, &offset, &major, &minor,
                    &inode, &consumed) != 7 ||
        end < start || std::char_traits<char>::length(perms) != 4)
        return false;
    out.start = start;
    out.end = end;
    out.read = perms[0] == 'r';
    out.write = perms[1] == 'w';
    out.execute = perms[2] == 'x';
    out.shared = perms[3] == 's';
    const size_t from = line.find_first_not_of(' ', size_t(consumed));
    out.path = from == std::string::npos ? std::string() : line.substr(from);
    while (!out.path.empty() && (out.path.back() == '\n' || out.path.back() == '\r'))
        out.path.pop_back();
    return true;
}

bool RProcessSourceLinux::ReadMaps(int processId, std::vector<MapsLine>& lines) const
{
    lines.clear();
    if (processId <= 0)
        return false;
    std::FILE* file = std::fopen(ProcessPath(processId, "maps").c_str(), "re");
    if (!file)
        return false;
    char* buffer = nullptr;
    size_t capacity = 0;
    bool ok = true;
    errno = 0;
    while (::getline(&buffer, &capacity, file) >= 0) {
        MapsLine line;
        if (ParseMapsLine(buffer, line))
            lines.push_back(std::move(line));
    }
    // A process the user may not inspect opens but refuses the read.
    if (std::ferror(file))
        ok = false;
    std::free(buffer);
    std::fclose(file);
    return ok;
}

bool RProcessSourceLinux::ListHeaps(int processId, std::vector<RProcessHeap>& heaps)
{
    heaps.clear();
    std::vector<MapsLine> lines;
    if (!ReadMaps(processId, lines))
        return false;
    // Files with executable code are the modules; their other mappings are part of the image too.
    std::map<std::string, bool> executable;
    for (const MapsLine& line : lines) {
        if (IsFileBacked(line.path) && line.execute)
            executable[line.path] = true;
    }
    heaps.reserve(lines.size());
    for (const MapsLine& line : lines) {
        RProcessHeap heap;
        heap.startAddress = line.start;
        heap.size = line.end - line.start;
        heap.flags = RProcessHeap::kCommitted;
        if (!IsUnreadableSpecial(line.path)) {
            if (line.read)
                heap.flags |= RProcessHeap::kRead;
            if (line.write)
                heap.flags |= RProcessHeap::kWrite;
        }
        if (line.execute)
            heap.flags |= RProcessHeap::kExecute;
        if (IsFileBacked(line.path))
            heap.flags |= executable.count(line.path) ? RProcessHeap::kImage : RProcessHeap::kMapped;
        else if (line.shared)
            heap.flags |= RProcessHeap::kMapped;
        else
            heap.flags |= RProcessHeap::kPrivate;
        heaps.push_back(heap);
    }
    return true;
}

std::vector<RProcessModule> RProcessSourceLinux::ListModules(int processId)
{
    std::vector<MapsLine> lines;
    std::vector<RProcessModule> modules;
    if (!ReadMaps(processId, lines))
        return modules;
    std::map<std::string, std::pair<Ruint64, Ruint64>> extents;
    std::map<std::string, bool> executable;
    for (const MapsLine& line : lines) {
        if (!IsFileBacked(line.path))
            continue;
        if (line.execute)
            executable[line.path] = true;
        auto [it, added] = extents.try_emplace(line.path, line.start, line.end);
        if (!added) {
            it->second.first = std::min(it->second.first, line.start);
            it->second.second = std::max(it->second.second, line.end);
        }
    }
    for (const auto& [path, extent] : extents) {
        if (executable.count(path))
            modules.push_back(RProcessModule{QString::fromStdString(path), extent.first, extent.second - extent.first});
    }
    return modules;
}

int RProcessSourceLinux::ReadMemory(int processId, Ruint64 address, unsigned char* buffer, Rint64 count, Rint64* done)
{
    return MoveMemory(
        ProcessPath(processId, "mem"), O_RDONLY, address, count, done,
        [buffer](int fd, Rint64 at, size_t size, off_t offset) { return ::pread(fd, buffer + at, size, offset); });
}

int RProcessSourceLinux::WriteMemory(int processId, Ruint64 address, const unsigned char* buffer, Rint64 count,
                                     Rint64* done)
{
    return MoveMemory(
        ProcessPath(processId, "mem"), O_WRONLY, address, count, done,
        [buffer](int fd, Rint64 at, size_t size, off_t offset) { return ::pwrite(fd, buffer + at, size, offset); });
}
