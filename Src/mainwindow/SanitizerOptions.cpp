// In a sanitizer build the program leaves out the same leaks in system libraries as the tests (a leak at exit
// that it cannot free would otherwise make it exit 1). The runtime reads this before main.
#ifdef ZYQ_LSAN_SUPPRESSIONS
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" ZYQ_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
#endif
