#include <stdio.h>
#include <stdlib.h>

__attribute__((constructor)) static void linktest_loaded(void)
{
    const char* marker = getenv("ZYQ_LINKTEST_MARKER");
    if (marker && *marker) {
        FILE* f = fopen(marker, "a");
        if (f) {
            fputs("loaded\n", f);
            fclose(f);
        }
    }
}

int add(int a, int b)
{
    return a + b;
}

double scale(double value, float factor)
{
    return value * factor;
}

const char* greet(void)
{
    return "hello";
}

void fill(int* out)
{
    *out = 42;
}

int sum(int* values, int count)
{
    int total = 0;
    for (int i = 0; i < count; ++i)
        total += values[i];
    return total;
}

long long big(long long value)
{
    return value * 2;
}
