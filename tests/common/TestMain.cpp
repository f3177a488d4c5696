#include <QApplication>
#include <gtest/gtest.h>

// Sanitizer settings live here rather than in the test environment, so that a test binary run by hand, by
// ctest or by a debugger behaves the same. The runtimes read these before main.
extern "C" {
const char* __asan_default_options()
{
    return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1";
}
const char* __lsan_default_options()
{
    return "suppressions=" ZYQ_TESTS_DIR "/lsan.supp:print_suppressions=0";
}
const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
const char* __tsan_default_options()
{
    return "halt_on_error=1:second_deadlock_stack=1:suppressions=" ZYQ_TESTS_DIR "/tsan.supp";
}
}

// One application object for every test binary: palette, cursor and widget code need it.
int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
