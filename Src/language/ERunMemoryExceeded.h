#pragma once

#include <new>

// Thrown by an allocation that would take a template or script run past its memory limit, before anything is
// allocated. A std::bad_alloc, so that code which cleans up after running out of memory does so here too; the
// statement that caused it turns it into a run-time error.
class ERunMemoryExceeded : public std::bad_alloc
{
public:
    const char* what() const noexcept override { return "run memory limit exceeded"; }
};
