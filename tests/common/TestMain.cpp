#include "BuildPaths.h"
#include "CaseResultWriter.h"
#include "CaseWatchdog.h"

#include <QApplication>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

// Sanitizer settings live here rather than in the test environment, so that a test binary run by hand, by
// ctest or by a debugger behaves the same. The runtimes read these before main; the leak and thread sanitizers'
// options, which name files of the source tree, are set in tests/CMakeLists.txt.
extern "C" {
const char* __asan_default_options()
{
    return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1";
}
// These two call into another file: left uninstrumented, since the runtimes ask before they have set themselves up
// (the thread sanitizer's entry hook in a caller crashes then).
__attribute__((no_sanitize("address", "thread", "undefined"))) const char* __lsan_default_options()
{
    return buildpaths::LeakSanitizerOptions();
}
const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
__attribute__((no_sanitize("address", "thread", "undefined"))) const char* __tsan_default_options()
{
    return buildpaths::ThreadSanitizerOptions();
}
}

#if defined(__SANITIZE_THREAD__)
#include <cstdarg>
#include <dlfcn.h>
#include <sched.h>

// QProcess starts its child with clone(CLONE_VM | CLONE_VFORK): the child runs on our memory until it executes.
// ThreadSanitizer's clone interceptor does its fork bookkeeping in the child all the same, and with shared memory
// that lands on the starting thread's own state: its interceptors and synchronisation stay switched off for good,
// so every later lock and unlock of that thread is lost and true orderings are reported as races (or a later
// thread start aborts the run as one after a multi-threaded fork). The runtime turns vfork into fork for the same
// reason; a shared-memory child is made a copy here as well, before the interceptor sees it.
extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...)
{
    va_list list;
    va_start(list, arg);
    pid_t* parentTid = va_arg(list, pid_t*);
    void* tls = va_arg(list, void*);
    pid_t* childTid = va_arg(list, pid_t*);
    va_end(list);
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const Clone next = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    if ((flags & CLONE_VM) && (flags & CLONE_VFORK))
        flags &= ~(CLONE_VM | CLONE_VFORK);
    return next(fn, stack, flags, arg, parentTid, tls, childTid);
}
#endif

// A test area whose code needs the program's own application object (made in a sandbox of its own) defines this;
// every other area gets a plain QApplication.
QApplication* ZyqMakeTestApplication(int& argc, char** argv) __attribute__((weak));

namespace {

// A failure that belongs to no single case: in a suite's or the program's set-up or tear-down.
bool FailedOutsideCases()
{
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    if (unit.ad_hoc_test_result().Failed())
        return true;
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        if (unit.GetTestSuite(i)->ad_hoc_test_result().Failed())
            return true;
    }
    return false;
}

} // namespace

// One application object for every test binary: palette, cursor and widget code need it.
//
// ctest runs a suite in one process with ZYQ_TEST_RESULTS naming a folder for the cases' results, which it then
// reports case by case; such a run fails itself only for what no case owns (a suite's set-up, a leak, a crash).
// ZYQ_TEST_CASE_TIMEOUT (seconds) stops the process when one case hangs.
int main(int argc, char** argv)
{
    // Run by hand, a binary gets the platform ctest gives it: some areas lay their windows out on a screen of a
    // fixed size.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", buildpaths::TestPlatform ? buildpaths::TestPlatform() : "offscreen");
    // No test reaches an outside address: the network addresses lead to a closed loopback port unless a test
    // points them at its own server.
    for (const char* variable : {"ZYQ_REPOSITORY_URL", "ZYQ_UPDATE_URL", "ZYQ_WEB_URL"})
        if (!qEnvironmentVariableIsSet(variable))
            qputenv(variable, "http://127.0.0.1:9/");
#if defined(__SANITIZE_THREAD__)
    // The programs the tests start (the editor, the viewers) are built with the sanitizer too and read no options
    // of their own: they inherit these, suppressions included.
    if (!qEnvironmentVariableIsSet("TSAN_OPTIONS"))
        qputenv("TSAN_OPTIONS", buildpaths::ThreadSanitizerOptions());
#endif
    // A death test's child runs this binary again; it must not empty the folder its parent is writing to.
    bool deathTestChild = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strstr(argv[i], "internal_run_death_test"))
            deathTestChild = true;
    }
    ::testing::InitGoogleTest(&argc, argv);
    const std::unique_ptr<QApplication> app(ZyqMakeTestApplication ? ZyqMakeTestApplication(argc, argv)
                                                                   : new QApplication(argc, argv));

    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    const int caseTimeout = qEnvironmentVariableIntValue("ZYQ_TEST_CASE_TIMEOUT");
    if (caseTimeout > 0 && !deathTestChild)
        listeners.Append(new CaseWatchdog(std::chrono::seconds(caseTimeout)));
    const QString resultDir = deathTestChild ? QString() : qEnvironmentVariable("ZYQ_TEST_RESULTS");
    CaseResultWriter* writer = nullptr;
    if (!resultDir.isEmpty()) {
        writer = new CaseResultWriter(resultDir);
        listeners.Append(writer); // owned by gtest from here on
        // The folder is this run's alone: a case that starts this binary again as a child must neither empty it
        // nor write its own results there (short suites share a run, so the folder holds the earlier suites' too).
        qunsetenv("ZYQ_TEST_RESULTS");
    }

    const int failed = RUN_ALL_TESTS();
    if (writer)
        return FailedOutsideCases() || !writer->AllWritten() ? 1 : 0;
    return failed;
}
