/*
 * Checks how failed backend calls are repeated, logged and turned into a shutdown. FailWith points
 * the client at a local listener that refuses everything, then alternates between pumping the HTTP
 * client until it is idle and advancing game time by one frame. Since no frame runs during a
 * request, the measured seconds are purely the waits between attempts.
 */
#include "startup/backend/playfab_www.h"

#include "base/http_listener.h"
#include "platform/playfab_client_api.h"
#include "support/program.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A backend that gives one answer to everything, and a clock that stands still while a request is under way.
class PlayFabWwwTest : public SceneTest {
protected:
    PlayFabWwwTest() { Spawn(R"({"components": {"PlayFabWww": {}}})"); }
    ~PlayFabWwwTest() override { PlayFabSettings::Endpoint = endpoint; }

    /// Gives the second at which the caller heard of the failure.
    int FailWith(int errorCode, bool critical) {
        const HttpListener backend({.threads = 1}, [&](const ServedRequest& request) {
            // A set, so repeats that carry the same id leave one entry.
            requestIds.emplace(request.headers.Get("X-Request-Id"));
            return ServedReply{.body = Json::Object({{"code", 400}, {"errorCode", errorCode}}).Dump()};
        });
        PlayFabSettings::Endpoint = HttpOrigin("127.0.0.1", backend.Port());

        std::optional<float> heardAt;
        LoginWithAndroidDeviceIDRequest request{.AndroidDeviceId = "secret-id"};
        request.Critical = critical;
        PlayFabClientAPI::Call(request, {}, Callback<const PlayFabError&>::Unowned([&] { heardAt = Time::RealNow(); }));
        const float start = Time::RealNow();
        while (!heardAt && Time::RealNow() - start < 60) {
            // A busy client at this point means that a new attempt has just gone out. The list
            // keeps growing over several calls within one test.
            if (!HttpClient::Shared().IsIdle()) attempts.push_back(static_cast<int>(Time::RealNow() - start));
            EXPECT_TRUE(WaitUntil([] { return HttpClient::Shared().Pump(), HttpClient::Shared().IsIdle(); }));
            // An eighth of a second is exact in binary, so the sums reach whole seconds without
            // rounding error.
            if (!heardAt) RunFrames(1, 0.125);
        }
        // Negative if the caller heard nothing within sixty seconds.
        return static_cast<int>(heardAt.value_or(-1) - start);
    }

    // Taken before any test changes the endpoint, so that the destructor can put it back.
    std::string endpoint = PlayFabSettings::Endpoint;
    std::vector<int> attempts;
    std::set<std::string> requestIds;
};

TEST_F(PlayFabWwwTest, RepeatsOneRequestFiveTimesAndLogsNoCredential) {
    EXPECT_EQ(FailWith(1110, false), 31);
    // The waits double: 1, 2, 4 and 8 seconds between attempts, then 16 more before the caller
    // hears, which makes 31.
    EXPECT_THAT(attempts, ElementsAre(0, 1, 3, 7, 15));
    EXPECT_EQ(requestIds.size(), 1);
    EXPECT_THAT(TakeWarnings(), testing::AllOf(testing::SizeIs(5), testing::Each(Not(HasSubstr("secret-id")))));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("LoginWithAndroidDeviceID after 5 attempts")));
    EXPECT_FALSE(PlayFabWww::CriticalShutdown);
}

TEST_F(PlayFabWwwTest, OnlyTheFirstCriticalRefusalShutsDown) {
    // Zero seconds means that a critical call is refused without a repeat.
    EXPECT_EQ(FailWith(1058, true), 0);
    EXPECT_FALSE(PlayFabWww::CriticalShutdown);
    EXPECT_EQ(FailWith(1001, true), 0);
    EXPECT_TRUE(PlayFabWww::CriticalShutdown);
    EXPECT_THAT(TakeWarnings(), testing::IsEmpty());
    EXPECT_EQ(FailWith(1001, true), 0);
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("already shutting down")));
    // Covers all three calls: the last refusal adds a warning but no further error.
    EXPECT_THAT(TakeErrors(), testing::SizeIs(2));
}

}  // namespace
}  // namespace tarnex
