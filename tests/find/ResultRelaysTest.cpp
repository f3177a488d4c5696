// The result panels' relays below the window, over a host that records what they ask of it: the output numbers
// and their docks, and the refreshes asked from another thread that wait for the main thread.

#include "RResultRelays.h"
#include "RResultRelaysHost.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

class RecordingRelaysHost : public RResultRelaysHost
{
public:
    void ShowDock(QDockWidget* dock) override { fShown.push_back(dock); }
    void RefreshCompare() override { ++fCompareRefreshes; }
    void MarkComparePosition(Rint64 position) override { fCompareMarks.push_back(position); }
    void MarkProcessPosition(Rint64 position) override { fProcessMarks.push_back(position); }

    std::vector<QDockWidget*> fShown;
    int fCompareRefreshes = 0;
    std::vector<Rint64> fCompareMarks, fProcessMarks;
};

class ResultRelays : public ::testing::Test
{
protected:
    ResultRelays()
    {
        RResultRelays::Docks docks{};
        for (size_t i = 0; i < docks.size(); ++i) {
            fDocks.push_back(std::make_unique<QDockWidget>());
            docks[i] = fDocks.back().get();
        }
        fRelays = std::make_unique<RResultRelays>(fHost, docks);
    }

    std::vector<std::unique_ptr<QDockWidget>> fDocks;
    RecordingRelaysHost fHost;
    std::unique_ptr<RResultRelays> fRelays;
};

} // namespace

// Each of the eight numbers shows its own dock; any other number shows none.
TEST_F(ResultRelays, EachOutputNumberShowsItsDock)
{
    for (int number = -1; number <= 8; ++number) {
        fHost.fShown.clear();
        fRelays->On_ShowOutput(number);
        if (number < 0 || number > 7) {
            EXPECT_TRUE(fHost.fShown.empty()) << number;
        } else {
            ASSERT_EQ(fHost.fShown.size(), 1u) << number;
            EXPECT_EQ(fHost.fShown[0], fDocks[size_t(number)].get()) << number;
        }
    }
}

// The compare and process panels live above the find room: their marks go to the host as they are.
TEST_F(ResultRelays, PositionsOfTheHigherPanelsReachTheHost)
{
    fRelays->UpdateOutputComparePosition(12);
    fRelays->UpdateOutputProcessPosition(-1);
    fRelays->UpdateOutputFindPosition(3);
    EXPECT_EQ(fHost.fCompareMarks, std::vector<Rint64>{12});
    EXPECT_EQ(fHost.fProcessMarks, std::vector<Rint64>{-1});
}

// A refresh asked on another thread runs on the main thread once its events run; on the main thread at once.
TEST_F(ResultRelays, ARefreshFromAnotherThreadWaitsForTheMainThread)
{
    std::thread worker([this] { emit fRelays->onUpdateCompareResults(); });
    worker.join();
    EXPECT_EQ(fHost.fCompareRefreshes, 0);
    QCoreApplication::sendPostedEvents(fRelays.get());
    EXPECT_EQ(fHost.fCompareRefreshes, 1);

    emit fRelays->onUpdateCompareResults();
    EXPECT_EQ(fHost.fCompareRefreshes, 2);
}
