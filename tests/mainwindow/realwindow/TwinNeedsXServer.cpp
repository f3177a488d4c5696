// The twin is measured against the program on an X server: on another platform its dialogs and pointer differ
// from the program's. Without an X server (the program run by hand, offscreen) every case of this program skips,
// as ctest runs it under a virtual X server of its own.

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

class TwinNeedsXServer : public testing::Environment
{
public:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one, or under xvfb-run)";
    }
};

[[maybe_unused]] testing::Environment* const sTwinNeedsXServer =
    testing::AddGlobalTestEnvironment(new TwinNeedsXServer);

} // namespace
