// The manager's analytics side: events into the analytics service with or without debug lines, refused events
// caught, and the start-up whose answer arrives later and sets up the service only when it is available.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "engine/kit/AnalyticsSink.h"

namespace vellorin::testing {
namespace {

// These tests send events through the manager and read the result in two places: the analytics
// service attached to the world, and the captured debug log. The service must be configured before
// the manager starts, because loading Splash starts the availability check that uses those
// settings. The check's answer arrives only while the world is stepped, so the start-up tests look
// once before it and again after running past it. The parametrized fixture repeats that path for
// different statuses.
class AdAnalyticsTest : public AdsWorld {
protected:
    AnalyticsSink& service() { return AnalyticsSink::of(world); }
};

TEST_F(AdAnalyticsTest, EventsGoToTheAnalyticsStoreWithADebugLineWhenAsked) {
    scenes.loadNow("Splash");
    manager().LogEvent("Store Screen opened");
    manager().isDebugLog = false;
    manager().LogEvent("Quit game ");
    // The trailing space in "Quit game " is part of the expected name: events are stored as given,
    // and switching isDebugLog off drops only the debug line.
    EXPECT_EQ(events(), (std::vector<std::string>{"Store Screen opened", "Quit game "}));
    EXPECT_EQ(log.count("Logging an Event: Store Screen opened"), 1u);
    EXPECT_FALSE(log.contains("Logging an Event: Quit game"));
    // The same operation reached by its name, with the event name passed as a string argument.
    ASSERT_TRUE(manager().call("LogEvent", std::string("Mission4Failed")));
    EXPECT_EQ(events().back(), "Mission4Failed");
}

TEST_F(AdAnalyticsTest, EventWithAParameterCarriesItToTheStore) {
    scenes.loadNow("Splash");
    manager().LogEvent("Mission2Completed", "coins", "390");
    EXPECT_EQ(log.count("Logging an Event: Mission2Completed | coins | 390"), 1u);
    const AnalyticsEvent stored = service().events().back();
    EXPECT_EQ(stored.name, "Mission2Completed");
    EXPECT_EQ(stored.parameterName, "coins");
    EXPECT_EQ(stored.parameterValue, "390");
}

TEST_F(AdAnalyticsTest, RefusedEventIsCaughtAndWrittenOnlyWithDebugOn) {
    scenes.loadNow("Splash");
    manager().LogEvent("");
    // The reason follows the prefix with no space between them, so the expected text really reads
    // "Generatedan".
    EXPECT_TRUE(log.contains("Exception Generatedan event needs a name"));
    // The event name is valid here; the value "5" without a parameter name is what gets it
    // refused.
    manager().LogEvent("Rate us link clicked", "", "5");
    EXPECT_TRUE(log.contains("Exception Generatedevent \"Rate us link clicked\": a parameter value needs a parameter name"));

    manager().isDebugLog = false;
    // Drops the lines of the two refusals above, so the emptiness check covers only the calls made
    // with debug off.
    log.clear();
    manager().LogEvent("");
    manager().LogEvent("More app link clicked");
    EXPECT_TRUE(log.lines().empty()) << "nothing at all goes to the debug output";
    EXPECT_EQ(events(), std::vector<std::string>{"More app link clicked"});
}

struct StartUpCase {
    int status;
    bool setUp; // the service gets its user id, property and visit timeout
    const char* line;
};

class AdAnalyticsStartUp : public AdAnalyticsTest, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(AdAnalyticsStartUp, AnswersLaterAndSetsUpTheServiceOnlyWhenAvailable) {
    AnalyticsSettings analytics;
    analytics.checkStatus = GetParam().status;
    analytics.checkSeconds = 0.5f;
    analytics.signUpMethod = "test-provider";
    analytics.userId = "test-user";
    service().configure(analytics);
    // Collection starts switched off, so finding it on later can only be the work of the start-up.
    service().setCollectionEnabled(false);
    scenes.loadNow("Splash");
    EXPECT_EQ(manager().dependencyStatus, analyticsUnavailable) << "no answer yet";
    EXPECT_TRUE(log.contains("Checking the analytics service."));
    // 0.6 s of steps outlasts the 0.5 s the check is set to take.
    run(0.6f);
    EXPECT_EQ(manager().dependencyStatus, GetParam().status);
    EXPECT_TRUE(log.contains(GetParam().line));
    const bool setUp = GetParam().setUp;
    EXPECT_EQ(service().collectionEnabled(), setUp);
    EXPECT_EQ(service().userId(), setUp ? "test-user" : "");
    // 1800 s after a set-up, 600 s when the start-up leaves the service alone.
    EXPECT_EQ(service().visitTimeoutSeconds(), setUp ? 30 * 60 : 10 * 60);
    EXPECT_EQ(service().userProperties().count("signUpMethod"), setUp ? 1u : 0u);
    if (setUp) {
        EXPECT_EQ(service().userProperties().at("signUpMethod"), "test-provider");
    }
}

INSTANTIATE_TEST_SUITE_P(Status, AdAnalyticsStartUp,
                         ::testing::Values(StartUpCase{0, true, "Set user properties."},
                                           StartUpCase{3, false, "Could not resolve all analytics dependencies: missing"},
                                           StartUpCase{7, false, "Could not resolve all analytics dependencies: unavailable"}));

TEST_F(AdAnalyticsTest, EventsBeforeTheAnswerAreKeptAndLaterOnesCarryTheUserId) {
    AnalyticsSettings analytics;
    analytics.checkSeconds = 0.5f;
    analytics.userId = "test-user";
    service().configure(analytics);
    scenes.loadNow("Splash");
    manager().LogEvent("Setting screen opened");
    run(0.6f);
    manager().LogEvent("Rate us link clicked");
    const auto stored = service().events();
    ASSERT_EQ(stored.size(), 2u);
    // The event logged before the answer keeps its empty user id; the id set later is not filled
    // in afterwards.
    EXPECT_EQ(stored[0].userId, "");
    EXPECT_EQ(stored[1].userId, "test-user");
}

TEST_F(AdAnalyticsTest, StartUpStepsWriteNothingWithDebugOff) {
    AnalyticsSettings analytics;
    analytics.checkStatus = 2;
    service().configure(analytics);
    GameObject& object = world.createObject("Ads");
    // The object stays off until isDebugLog is false, so that the manager starts with it already
    // cleared. Added to an active object, it could start with debug lines still on.
    object.setActive(false);
    object.addComponent<adsManager>().isDebugLog = false;
    object.setActive(true);
    run(0.5f);
    // Status 2 proves that the check ran and answered, so the silent log below is not just a
    // start-up that never happened.
    EXPECT_EQ(manager().dependencyStatus, 2);
    EXPECT_FALSE(log.contains("analytics"));
}

} // namespace
} // namespace vellorin::testing
