/*
 * Exercises the PlayFab client calls against a live backend program and against a transport that
 * merely stores what it is given. With the backend, answers arrive while the test runs frames;
 * with the stored containers, the test reads them or passes an answer to PlayFabHttp::OnResponse
 * itself. The fixture ties its callbacks to a spawned owner object and keeps the latest error in a
 * member, which has to be cleared before a new error can be told from an old one.
 */
#include "platform/playfab_client_api.h"

#include "support/program.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

class HeldTransport : public PlayFabTransport {
public:
    void MakeApiCall(std::shared_ptr<CallRequestContainer> container) override {
        calls.push_back(std::move(container));
    }

    std::vector<std::shared_ptr<CallRequestContainer>> calls;
};

class ClientApi : public SceneTest {
protected:
    // Endpoint is static and outlives the test, so the value saved at construction is put back
    // here.
    ~ClientApi() override { PlayFabSettings::Endpoint = endpoint; }

    // The callback holds result by reference, so result must live until the answer has come.
    // "token" is custom data that is expected back in results and errors alike.
    template <class Request>
    void Send(const Request& request, std::optional<typename Request::Result>& result) {
        PlayFabClientAPI::Call(request, {owner, [&result](const typename Request::Result& got) { result = got; }},
                               {owner, [this](const PlayFabError& got) { error = got; }}, "token");
    }

    template <class Request>
    std::optional<typename Request::Result> RoundTrip(const Request& request) {
        std::optional<typename Request::Result> result;
        error.reset();
        Send(request, result);
        // Neither callback may run within the call itself; an answer has to come with a later
        // frame.
        EXPECT_FALSE(result || error);
        EXPECT_TRUE(WaitUntil([&] { return RunFrames(), result || error; }));
        return result;
    }

    const std::string endpoint = PlayFabSettings::Endpoint;
    Ref<Object> owner = Spawn("{}");
    std::optional<PlayFabError> error;
};

TEST_F(ClientApi, LoginStartsTheSessionThatLaterCallsUse) {
    BackendProgram backend;
    PlayFabSettings::Endpoint = backend.Url() + "/";
    EXPECT_FALSE(RoundTrip(GetUserDataRequest{}));
    EXPECT_EQ(error.value().Error, PlayFabErrorCode::NotAuthenticated);

    LoginWithAndroidDeviceIDRequest login{.AndroidDeviceId = "device"};
    login.CreateAccount = true;
    EXPECT_EQ(RoundTrip(login).value().CustomData, "token");
    RoundTrip(UpdateUserDataRequest{.Data = {{"Key", "value"}}});
    EXPECT_EQ(RoundTrip(GetUserDataRequest{}).value().Data.At("Key").Value, "value");

    backend.Running().Process().Stop();
    EXPECT_FALSE(RoundTrip(GetUserDataRequest{}));
    EXPECT_EQ(error.value().Error, PlayFabErrorCode::ServiceUnavailable);
    EXPECT_EQ(error.value().CustomData, "token");
}

TEST_F(ClientApi, TransportSeesTheCriticalFlagAndOneIdPerRequest) {
    const auto transport = std::make_shared<HeldTransport>();
    PlayFabHttp::SetTransport(transport);
    PurchaseItemRequest request{.ItemId = "GoldCrate"};
    PlayFabClientAPI::Call(request);
    request.Critical = true;
    PlayFabClientAPI::Call(request);

    const auto& [first, second] = std::tie(*transport->calls.at(0), *transport->calls.at(1));
    // The first container must still say false, although the same request object was changed after
    // that call.
    EXPECT_FALSE(first.ApiRequest.Critical);
    EXPECT_TRUE(second.ApiRequest.Critical);
    EXPECT_EQ(first.Payload, second.Payload);
    EXPECT_NE(first.RequestHeaders.Get("X-Request-Id"), second.RequestHeaders.Get("X-Request-Id"));
}

TEST_F(ClientApi, UnreadableAnswerIsAnErrorAndADeadOwnerHearsNothing) {
    const auto transport = std::make_shared<HeldTransport>();
    PlayFabHttp::SetTransport(transport);
    std::optional<GetUserDataResult> result;
    Send(GetUserDataRequest{}, result);

    // Damage at three depths: no JSON at all, a good code without data, and data whose field has
    // the wrong type.
    for (const char* body : {"<html>", R"({"code": 200})", R"({"code": 200, "data": {"Data": 5}})"}) {
        error.reset();
        PlayFabHttp::OnResponse(*transport->calls.at(0), body);
        EXPECT_TRUE(error) << body;
        EXPECT_THAT(TakeErrors(),
                    testing::ElementsAre(testing::HasSubstr("Exception parsing result of /Client/GetUserData")));
    }

    Destroy(owner);
    // From here on even a readable answer must leave result empty.
    RunFrames();
    PlayFabHttp::OnResponse(*transport->calls.at(0), R"({"code": 200, "data": {}})");
    EXPECT_FALSE(result);
}

}  // namespace
}  // namespace tarnex
