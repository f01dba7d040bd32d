// The UN network: its start with a game id, placements that load and reload by themselves, and the result
// every show reports exactly once.
#include "engine/kit/AdKitFixture.h"
#include "engine/kit/UnNetwork.h"

namespace vellorin::testing {
namespace {

// Runs the UN network on the simulated ad layer and checks what its callers see. A placement needs
// time to load after the start, so tests run 0.6 s before they rely on it; a show uses up the
// loaded ad, reports through the callback and lets the placement load again. Results collect in
// `heard` and take() hands them over and empties the list, so a later take() sees only newer
// reports.
class UnNetworkTest : public AdKitTest {
protected:
    UnNetwork& un() { return layer().un(); }
    UnPlacement::ResultCallback note() {
        return [this](UnShowResult r) { heard.push_back(unShowResultName(r)); };
    }
};

TEST_F(UnNetworkTest, StartsOnlyWithAGameIdOfFiveToTenDigits) {
    // No digits, one too few, one too many, and the right length with a letter in it.
    for (const char* bad : {"", "1234", "12345678901", "12a45"}) {
        un().initialize(bad);
        EXPECT_FALSE(un().isInitialized()) << bad;
    }
    un().initialize("12345");
    EXPECT_TRUE(un().isInitialized());
    // Started is not yet ready: the placements still have to load.
    EXPECT_FALSE(un().isReady());
    run(0.6f);
    EXPECT_TRUE(un().isReady());
    EXPECT_TRUE(un().isReady(UnNetwork::rewardedPlacement));
    EXPECT_FALSE(un().isReady("banner"));
}

TEST_F(UnNetworkTest, ShowingWhatIsNotReadyFailsOnTheNextFrame) {
    un().show(UnNetwork::rewardedPlacement, note());
    // The callback must not run inside show(), so a caller is not re-entered while it is still
    // asking.
    EXPECT_TRUE(take().empty());
    step();
    EXPECT_EQ(take(), std::vector<std::string>{"Failed"});
}

struct ResultCase {
    AdOutcome outcome;
    const char* result;
};

class UnResults : public UnNetworkTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(UnResults, AreReportedOnceAndThePlacementLoadsItsNext) {
    settings.set(AdNetworkCode::UN, "rewardedVideo").outcome = GetParam().outcome;
    apply();
    un().initialize("1000001");
    run(0.6f);
    un().show(UnNetwork::rewardedPlacement, note());
    // The loaded ad is used up as soon as the show begins, not when it ends.
    EXPECT_FALSE(un().isReady(UnNetwork::rewardedPlacement));
    run(3.0f);
    EXPECT_EQ(take(), std::vector<std::string>{GetParam().result});
    EXPECT_TRUE(un().isReady(UnNetwork::rewardedPlacement)) << "loaded again by itself";
    // The first report has already been taken, so a second one in these 5 s would stand alone in
    // the list.
    run(5.0f);
    EXPECT_TRUE(take().empty());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, UnResults,
                         ::testing::Values(ResultCase{AdOutcome::Watched, "Finished"},
                                           ResultCase{AdOutcome::Skipped, "Skipped"},
                                           ResultCase{AdOutcome::Failed, "Failed"}));

TEST_F(UnNetworkTest, DefaultAdIsAVideoInterstitialShownWithoutACallback) {
    un().initialize("1000001");
    run(0.6f);
    un().show();
    step();
    ASSERT_EQ(layer().showing().size(), 1u);
    EXPECT_EQ(layer().showing()[0].format, AdFormat::Interstitial);
    EXPECT_TRUE(layer().showing()[0].video);
    run(2.5f);
    EXPECT_TRUE(layer().showing().empty());
}

TEST_F(UnNetworkTest, FailedLoadIsRetriedAfterItsRetryTime) {
    // With a fill rate of 0 the first load fails. The rate is restored after 0.6 s, but the
    // placement does not notice before its retry: at 3.1 s it is still empty, at 4.1 s it is
    // loaded.
    settings.set(AdNetworkCode::UN, "video").fillRate = 0.0f;
    apply();
    un().initialize("1000001");
    run(0.6f);
    settings.set(AdNetworkCode::UN, "video").fillRate = 1.0f;
    apply();
    run(2.5f);
    EXPECT_FALSE(un().isReady()) << "waiting for its retry";
    run(1.0f);
    EXPECT_TRUE(un().isReady());
}

TEST_F(UnNetworkTest, SecondStartChangesNothing) {
    un().initialize("1000001");
    run(0.6f);
    // Drops the calls of the first start, so the comparison below holds the second one alone. That
    // call is still recorded although it changes nothing.
    layer().takeCalls();
    un().initialize("2000002");
    run(0.6f);
    EXPECT_EQ(layer().takeCalls(), std::vector<std::string>{"UN initialize 2000002"});
    EXPECT_TRUE(un().isReady());
}

} // namespace
} // namespace vellorin::testing
