#pragma once

#include "RTypes.h"

#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A forked copy of the test process that fills a region of its own with a known pattern and waits. The region is
// two read/write pages between two inaccessible ones, so it is one line of the child's maps of its own. On 'd' the
// child sends the region's bytes back as it sees them; it ends when the parent goes.
class ProbeChild
{
public:
    static constexpr size_t kPage = 4096;
    static constexpr size_t kSize = 2 * kPage;
    static constexpr const char* kName = "zyqprobe";

    static unsigned char Pattern(size_t i) { return static_cast<unsigned char>((i * 7 + 3) & 0xFF); }

    ProbeChild()
    {
        void* area = ::mmap(nullptr, kSize + 2 * kPage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (area == MAP_FAILED)
            return;
        fArea = static_cast<unsigned char*>(area);
        ::mprotect(fArea + kPage, kSize, PROT_READ | PROT_WRITE);
        int ready[2];
        int command[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        if (::pipe2(command, O_CLOEXEC) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        fPid = ::fork();
        if (fPid == 0) {
            ::close(ready[0]);
            ::close(command[1]);
            ::prctl(PR_SET_NAME, kName, 0, 0, 0);
            unsigned char* region = fArea + kPage;
            for (size_t i = 0; i < kSize; ++i)
                region[i] = Pattern(i);
            char c = 'r';
            (void)!::write(ready[1], &c, 1);
            while (::read(command[0], &c, 1) == 1) {
                for (size_t done = 0; done < kSize;) {
                    const ssize_t step = ::write(ready[1], region + done, kSize - done);
                    if (step <= 0)
                        ::_exit(2);
                    done += size_t(step);
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(command[0]);
        fFromChild = ready[0];
        fToChild = command[1];
        char c = 0;
        if (fPid < 0 || ::read(fFromChild, &c, 1) != 1)
            fPid = -1;
    }
    ~ProbeChild()
    {
        if (fToChild >= 0)
            ::close(fToChild);
        if (fPid > 0) {
            ::kill(fPid, SIGKILL);
            ::waitpid(fPid, nullptr, 0);
        }
        if (fFromChild >= 0)
            ::close(fFromChild);
        if (fArea)
            ::munmap(fArea, kSize + 2 * kPage);
    }
    ProbeChild(const ProbeChild&) = delete;
    ProbeChild& operator=(const ProbeChild&) = delete;

    int Pid() const { return fPid; }
    // Where the pattern lies in the child (the same address as in this process, which holds no pattern there).
    Ruint64 Address() const { return Ruint64(reinterpret_cast<uintptr_t>(fArea + kPage)); }

    // The region as the child itself sees it.
    std::vector<unsigned char> Dump()
    {
        std::vector<unsigned char> bytes(kSize);
        const char c = 'd';
        if (::write(fToChild, &c, 1) != 1)
            return {};
        for (size_t done = 0; done < kSize;) {
            const ssize_t step = ::read(fFromChild, bytes.data() + done, kSize - done);
            if (step <= 0)
                return {};
            done += size_t(step);
        }
        return bytes;
    }

    // Empty when this process may read the child's memory through /proc; else why not.
    std::string MemoryUnavailableReason() const
    {
        if (fPid <= 0)
            return "the probe child could not be started";
        const std::string path = "/proc/" + std::to_string(fPid) + "/mem";
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return path + " cannot be opened here (" + std::strerror(errno) +
                   "): ptrace access to children is not allowed";
        unsigned char byte = 0;
        const bool read = ::pread(fd, &byte, 1, off_t(Address())) == 1;
        ::close(fd);
        if (!read)
            return path + " cannot be read here: ptrace access to children is not allowed";
        return std::string();
    }

private:
    unsigned char* fArea = nullptr;
    pid_t fPid = -1;
    int fFromChild = -1;
    int fToChild = -1;
};
