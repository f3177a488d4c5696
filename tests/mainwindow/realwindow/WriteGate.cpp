// Preloaded into the built program by the real-window tests that act while a save runs: a write into the folder
// ZYQ_WRITE_GATE_DIR passes while the file ZYQ_WRITE_GATE exists; while it does not, the write makes
// ZYQ_WRITE_GATE.held and waits for it. The test removes the gate, starts the save, waits for the mark and types
// at a save that certainly runs, whatever the speed of the build, then lets it go by making the gate again.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

bool IsGated(int fd)
{
    const char* dir = std::getenv("ZYQ_WRITE_GATE_DIR");
    if (!dir || !*dir || !std::getenv("ZYQ_WRITE_GATE"))
        return false;
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return false;
    target[length] = '\0';
    const size_t prefix = std::strlen(dir);
    return std::strncmp(target, dir, prefix) == 0 && target[prefix] == '/';
}

// A gate left shut for two minutes opens by itself: a fault ends in the test's checks, not in a hang.
void Wait(int fd)
{
    if (!IsGated(fd))
        return;
    const std::string gate = std::getenv("ZYQ_WRITE_GATE");
    struct stat info;
    if (stat(gate.c_str(), &info) == 0)
        return;
    const std::string held = gate + ".held";
    const int marker = open(held.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (marker >= 0)
        close(marker);
    const timespec pause{0, 2000000};
    for (int i = 0; i < 60000 && stat(gate.c_str(), &info) != 0; ++i)
        nanosleep(&pause, nullptr);
}

template <typename F> F Next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset)
{
    static auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    Wait(fd);
    return next(fd, buffer, count, offset);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    static auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    Wait(fd);
    return next(fd, buffer, count, offset);
}

ssize_t write(int fd, const void* buffer, size_t count)
{
    static auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    Wait(fd);
    return next(fd, buffer, count);
}

ssize_t copy_file_range(int in, off_t* inOffset, int out, off_t* outOffset, size_t count, unsigned flags)
{
    static auto next = Next<ssize_t (*)(int, off_t*, int, off_t*, size_t, unsigned)>("copy_file_range");
    Wait(out);
    return next(in, inOffset, out, outOffset, count, flags);
}
}
