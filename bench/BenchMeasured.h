#pragma once

#include <benchmark/benchmark.h>

// Benchmarks whose figures are all taken by one measurement (measure returns it, made once and kept): each reports
// one field, in seconds, as its manual time; a measurement that holds an error text skips with it.
template <auto Field, typename Measure> void ReportMeasured(benchmark::State& state, Measure measure)
{
    const auto& m = measure();
    if (!m.error.isEmpty()) {
        state.SkipWithError(m.error.toUtf8().constData());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(m.*Field);
}
