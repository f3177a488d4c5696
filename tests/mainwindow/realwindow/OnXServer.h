#pragma once

// A window fixture run on the X server ctest starts for the suite: skipped without one, and with the progress
// objects the application makes at start-up, which outlive the fixture's windows.

#include "RealWindow.h"

#include <QGuiApplication>
#include <gtest/gtest.h>
#include <optional>

namespace RealWindow {

template <class Fixture> class OnXServer : public Fixture
{
protected:
    // A suite's SetUp calls this first and returns when the case was skipped or failed here.
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (run through ctest, which starts one)";
        Fixture::SetUp();
        fProgress.emplace();
    }

    void TearDown() override
    {
        Fixture::TearDown();
        fProgress.reset();
    }

    std::optional<StartUpProgress> fProgress;
};

} // namespace RealWindow
