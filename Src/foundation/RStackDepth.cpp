#include "RStackDepth.h"

#include <pthread.h>

std::uintptr_t R_ThreadStackLow()
{
    thread_local std::uintptr_t stackLow = 0;
    thread_local bool known = false;
    if (!known) {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            void* address = nullptr;
            size_t size = 0;
            if (pthread_attr_getstack(&attributes, &address, &size) == 0)
                stackLow = reinterpret_cast<std::uintptr_t>(address);
            pthread_attr_destroy(&attributes);
        }
        known = true;
    }
    return stackLow;
}

std::uintptr_t R_ComputeStackFloor()
{
    // Sanitizer builds have much larger frames, and the error report itself formats and emits a message.
    constexpr std::uintptr_t kMargin = 1024 * 1024;
    const std::uintptr_t low = R_ThreadStackLow();
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    if (low == 0 || here <= low)
        return 1;
    const std::uintptr_t available = here - low;
    return low + (available > 4 * kMargin ? kMargin : available / 4);
}
