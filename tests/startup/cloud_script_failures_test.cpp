/*
 * Checks how the game recovers when a cloud function is reached but its script throws. The fixture
 * installs the failing transport, spawns the components that pick a backend, match a version and
 * sync the time, and then fires the login event that sets them going. Tests count the functions
 * the transport was asked for and read the log.
 */
#include "metagame/metagame_system.h"
#include "metagame_rules/actions/card_actions.h"
#include "platform/device.h"
#include "platform/playfab_http.h"
#include "startup/backend/version_manager.h"
#include "startup/login/player_login.h"
#include "support/player_test.h"

namespace tarnex {
namespace {

using testing::Contains;
using testing::HasSubstr;

/// Every cloud function fails in its script, as a backend does whose script throws.
class FailingScripts : public PlayFabTransport {
public:
    void MakeApiCall(std::shared_ptr<CallRequestContainer> container) override { StartUnhosted(Answer(container)); }

    std::vector<std::string> functions;

private:
    Sequence Answer(std::shared_ptr<CallRequestContainer> container) {
        const std::string function = Json::Parse(container->Payload).GetString("FunctionName");
        functions.push_back(function);
        co_await NextFrame();
        // The failure travels inside a successful reply: ReadResult is used rather than the error
        // callback, so callers must look at the Error field to notice it.
        container->ReadResult(Json::Object(
            {{"FunctionName", function},
             {"Error", Json::Object({{"Error", "JavascriptException"}, {"Message", "the script threw"}})}}))();
    }
};

class CloudScriptFailures : public PlayerTest {
protected:
    CloudScriptFailures() {
        // The backend is a member with its own initialiser, so it exists before this body runs.
        PlayFabHttp::SetTransport(backend);
        // The login component is disabled and serves only to hold the title data and the event
        // fired below.
        const Ref<Object> login = Spawn(R"({"components": {
            "PlayerLogin": {"enabled": false}, "VersionManager": {"taskId": "Startup/Loading/Version"}}})");
        // This client's own row, as the login brings it.
        login->GetComponent<PlayerLogin>()->PlayerInfo.TitleData.Set(
            "Versions", Json::Object({{"entries", Json::Array({Json::Object({{"platform", VersionMatrix::MyPlatform()},
                                                                             {"version", Device::AppVersion},
                                                                             {"cloudScript", 1}})})}})
                            .Dump());
        Spawn(R"({"components": {
            "PlayFabDataSourceSetter": {"prodSourceToUse": "Startup/DataSources/Production",
                                        "debugSourceToUse": "Startup/DataSources/Debug",
                                        "useProdInDebug": "UseProdInDebug"},
            "VersionedCloudScript": {}, "ServerTimeSync": {"serverTimeCheckTime": 60}}})");
        // Gives the new components a frame to start before the login event reaches them.
        RunFrames();
        login->GetComponent<PlayerLogin>()->OnPlayerLogin.Fire();
    }
    ~CloudScriptFailures() override { PlayFabHttp::SetTransport(nullptr); }

    [[nodiscard]] long Sent(const std::string& function) const {
        return std::ranges::count(backend->functions, function);
    }

    std::shared_ptr<FailingScripts> backend = std::make_shared<FailingScripts>();
};

TEST_F(CloudScriptFailures, AFailedTimeScriptLetsTheNextLoadAskAgain) {
    // The reply comes one frame after the request, so three frames cover both the request and its
    // failure.
    RunFrames(3);
    EXPECT_EQ(Sent("getTime"), 1);
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Failed to load time")));

    // One second more than serverTimeCheckTime, which leaves room for one further request but not
    // two.
    RunFor(61);
    EXPECT_EQ(Sent("getTime"), 2);
    // This warning would mean that the failed load was still counted as running and blocked the
    // new one.
    EXPECT_THAT(TakeWarnings(), Not(Contains(HasSubstr("already in progress"))));
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Failed to load time")));
}

TEST_F(CloudScriptFailures, ABatchWhoseScriptFailedIsLoggedAsAnError) {
    Spawn(R"({"components": {"Metagame::MetagameSystem": {}}})");
    const auto system = Singletons::MainInstance().Get<Metagame::MetagameSystem>();
    system->ExecuteAction(std::make_shared<TarnexMetagame::SelectDeckAction>(1));
    bool answered = false;
    // The callback has to run even though the script failed, or whoever waits for the queue would
    // hang.
    system->SendQueueASAP(Callback<>::Unowned([&] { answered = true; }));
    RunFrames(3);
    EXPECT_TRUE(answered);
    // Within these frames the failed batch is sent once and not repeated.
    EXPECT_EQ(Sent("applyActions"), 1);
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Error sending metagame actions")));
}

}  // namespace
}  // namespace tarnex
