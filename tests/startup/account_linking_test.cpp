/*
 * Drives the account linking dialogs and the token transfer against a backend that replies from a
 * script. Start makes a session, builds the manager and fires the login event by hand; Confirm
 * then walks through the dialogs one tap at a time, and Transfer runs the token route. Both reach
 * the backend's coroutine, which notes the call's name before it replies a frame later. Tests
 * steer it through its tables of answers and refusals, which they may change between two taps.
 */
#include "foundation/logging/developer_option.h"
#include "platform/games_service.h"
#include "platform/playfab_client_api.h"
#include "startup/login/player_login.h"
#include "startup/login/social_platform_account_manager.h"
#include "support/player_test.h"
#include "ui/themes/themed_controls.h"

namespace tarnex {
namespace {

using testing::ElementsAre;

/// Answers each call as the test has laid down, and with an empty success otherwise.
class ScriptedBackend : public PlayFabTransport {
public:
    void MakeApiCall(std::shared_ptr<CallRequestContainer> container) override { StartUnhosted(Answer(container)); }

    std::map<std::string, Json> answers;
    // Looked up before the answers, so a call named in both fails.
    std::set<std::string> refused;
    std::vector<std::string> calls;

private:
    Sequence Answer(std::shared_ptr<CallRequestContainer> container) {
        // Keeps the part of the endpoint after the prefix, so "/Client/LinkCustomID" is noted as
        // "LinkCustomID".
        const std::string call = calls.emplace_back(container->ApiEndpoint.substr(std::strlen("/Client/")));
        co_await NextFrame();
        if (refused.contains(call)) co_return container->ErrorCallback({});
        container->ReadResult(answers.contains(call) ? answers[call] : Json::Object({{"SessionTicket", "t"}}))();
    }
};

class LinkingService : public GamesService {
    [[nodiscard]] bool SupportsLinking() const override { return true; }
    [[nodiscard]] std::string LocalUserId() const override { return "G1"; }
};

class AccountLinking : public PlayerTest {
protected:
    // These are process-wide settings. The body runs before the members are destroyed, so the
    // replacement pointer is cleared while the service still exists.
    ~AccountLinking() override {
        GamesService::Replacement = nullptr;
        DeveloperOption::GetOption("EnableDeviceLinking")->SetValue(false);
        PlayFabHttp::SetTransport(nullptr);
        PlayFabHttp::ForgetSession();
    }

    // Without linkable the option is still on, but no linking service is put in place. Answers and
    // refusals wanted during the login must be set before this call.
    void Start(bool linkable) {
        Engine::Flags().development = true;
        DeveloperOption::GetOption("EnableDeviceLinking")->SetValue(true);
        if (linkable) GamesService::Replacement = &service;
        PlayFabHttp::SetTransport(backend);
        PlayFabClientAPI::Call(LoginWithAndroidDeviceIDRequest{});
        RunFrames(2);
        // Forgets the login made only to get a session, so that tests see just the calls that
        // linking makes.
        backend->calls.clear();
        const auto login =
            Object::Create("Login")->AddComponent<PlayerLogin>([](PlayerLogin& it) { it.SetEnabled(false); });
        manager = Instantiate(Templates::Load("Startup/AccountLinking"))->GetComponent<SocialPlatformAccountManager>();
        login->OnLogin.Fire({});
        RunFor(3);
    }
    // Gives the type of the dialog that was open, read before the tap can replace it. The two
    // seconds afterwards let the next dialog appear, so successive calls follow the chain.
    InformationModalType Confirm() const {
        const Ref<InformationModalUI> dialog = Scenes::FindFirst<InformationModalUI>();
        const InformationModalType type = dialog->Config()->ModalType;
        TapOn(dialog->Buttons().front()->GetObject());
        RunFor(2);
        return type;
    }
    // Stays empty if no result arrives within ten frames, and an empty optional equals none of the
    // expected results.
    std::optional<CustomLinkingResult> Transfer() {
        std::optional<CustomLinkingResult> result;
        manager->LinkWithCustomLinkingToken("0badcafe", {manager, [&](CustomLinkingResult got) { result = got; }});
        RunFrames(10);
        return result;
    }

    LinkingService service;
    std::shared_ptr<ScriptedBackend> backend = std::make_shared<ScriptedBackend>();
    Ref<SocialPlatformAccountManager> manager;
};

TEST_F(AccountLinking, BehindItsGateOnlyATokenCanBeMade) {
    Start(false);
    EXPECT_EQ(Transfer(), CustomLinkingResult::DISABLED);
    std::string token;
    manager->GenerateLinkingTokenForAccount({manager, [&](bool, const std::string& text) { token = text; }});
    RunFrames(5);
    EXPECT_THAT(token, testing::MatchesRegex("[0-9a-f]{8}"));
    // The exact list also shows that the disabled transfer sent nothing.
    EXPECT_THAT(backend->calls, ElementsAre("LinkCustomID", "UpdateUserData"));
}

TEST_F(AccountLinking, AnUnlinkedPlayerIsAskedAndMayRetry) {
    backend->refused = {"LinkGoogleAccount"};
    backend->answers["GetAccountInfo"] = Json::Parse(R"({"AccountInfo": {"GoogleInfo": {"GoogleId": "G1"}}})");
    Start(true);
    EXPECT_EQ(Confirm(), InformationModalType::AccountLinkingPrompt);
    // The retry dialog is already open here, so its button is what sends the call that now
    // succeeds.
    backend->refused.clear();
    EXPECT_EQ(Confirm(), InformationModalType::AccountLinkOpRetry);
    EXPECT_EQ(Confirm(), InformationModalType::AccountLinkSuccess);
    EXPECT_TRUE(manager->LinkedToGoogle());

    manager->UnlinkPlatformAccount(SocialAccountPlatform::GOOGLE);
    RunFrames(2);
    EXPECT_FALSE(manager->LinkedToGoogle());
}

TEST_F(AccountLinking, AnotherPlayersAccountIsRestoredToThisDevice) {
    // Maps the service's own user id to another player, which turns the linking prompt into a
    // restore prompt.
    backend->answers["GetPlayFabIDsFromGoogleIDs"] =
        Json::Parse(R"({"Data": [{"GoogleId": "G1", "PlayFabId": "BOB"}]})");
    Start(true);
    backend->calls.clear();
    EXPECT_EQ(Confirm(), InformationModalType::RestoreExistingAccountPrompt);
    EXPECT_THAT(backend->calls, ElementsAre("LoginWithGoogleAccount", "LinkAndroidDeviceID"));
    EXPECT_EQ(Scenes::FindFirst<InformationModalUI>()->Config()->ModalType,
              InformationModalType::AccountRestoreRestartPrompt);
}

TEST_F(AccountLinking, ATransfersResultSaysHowFarItGot) {
    Start(true);
    // Read from the bottom up, the rows follow the transfer: a refused login is a plain error, a
    // refused device link needs a restart, and a refused unlink at the end still counts as
    // success.
    const std::pair<const char*, CustomLinkingResult> cases[] = {
        {"", CustomLinkingResult::SUCCESS_RESTART},
        {"UnlinkCustomID", CustomLinkingResult::SUCCESS_RESTART},
        {"LinkAndroidDeviceID", CustomLinkingResult::ERROR_REQUIRE_RESTART},
        {"LoginWithCustomID", CustomLinkingResult::ERROR},
    };
    for (const auto& [failing, expected] : cases) {
        // Replaces the whole set, so one row's refusal doesn't carry over into the next.
        backend->refused = {failing};
        EXPECT_EQ(Transfer(), expected) << failing;
    }
    EXPECT_THAT(TakeErrors(), testing::Each(testing::Not(testing::HasSubstr("0badcafe"))));
}

}  // namespace
}  // namespace tarnex
