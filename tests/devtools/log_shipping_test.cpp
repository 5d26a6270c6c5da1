/*
 * Sends log records to a UDP socket on the loopback address and checks what arrives, then tests
 * the heartbeat file and the support mail link. The fixture binds the socket first and hands its
 * address to the appenders as their endpoint. Command line arguments are shared by the whole
 * process, so tests set them before creating what reads them, and the destructor clears them.
 */
#include <arpa/inet.h>
#include <unistd.h>

#include "base/files.h"
#include "base/strings.h"
#include "devtools/logging/logstash_appender.h"
#include "devtools/open_email_support_ticket.h"
#include "foundation/logging/command_line_args.h"
#include "server/logstash_appender.h"
#include "startup/hosting/server_life_cycle.h"
#include "startup/hosting/server_settings.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

class LogShipping : public SceneTest {
protected:
    LogShipping() {
        // The port is left at zero, so the system picks a free one, and getsockname reads back
        // which. Network byte order needs ntohs before the number goes into the endpoint.
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof(address);
        Check(bind(descriptor, reinterpret_cast<sockaddr*>(&address), size) == 0, "Can't listen.");
        getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &size);
        endpoint = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    }
    ~LogShipping() override {
        close(descriptor);
        CommandLineArgs::Set({});
    }

    /// Everything sent so far: a last datagram of our own marks the end.
    std::vector<Json> Received() const {
        (void)LogSink(endpoint).Send([] { return Json(); });
        std::vector<Json> messages;
        // The buffer is larger than any UDP datagram, so none gets cut. recv blocks while nothing
        // is queued, so the loop relies on the null message sent above to end it.
        for (std::array<char, 65536> buffer;;) {
            const Json message = Json::Parse(
                {buffer.data(), static_cast<std::size_t>(recv(descriptor, buffer.data(), buffer.size(), 0))});
            if (message.IsNull()) return messages;
            messages.push_back(message);
        }
    }
    // Each key is followed by a space, the last one too, so the expected strings end with a space.
    static std::string Keys(const Json& message) {
        std::string keys;
        for (const auto& [key, value] : message.Members()) keys += key + " ";
        return keys;
    }
    static LoggingEvent Record(Levels level, std::string_view text) {
        return ScrivelUtil::CreateEvent(level, text, nullptr);
    }

    // Initialized before the constructor's body runs, which binds it.
    int descriptor = socket(AF_INET, SOCK_DGRAM, 0);
    std::string endpoint;
};

TEST_F(LogShipping, AClientSpendsItsBudgetOnlyOnWhatItMaySend) {
    // The budget is 2 records from Info upwards. The private record and the Debug one must not use
    // it up: "abc" and "größer" spend it, and "over budget" is dropped.
    Developer::LogstashAppender appender(endpoint, "token", Levels::Info, 2, "id");
    appender.DoAppend(Record(Levels::Error, "$$PRIVATE_LOG$$ secret"));
    appender.DoAppend(Record(Levels::Debug, "too quiet"));
    for (const char* text : {"abc", "größer", "over budget"}) appender.DoAppend(Record(Levels::Info, text));

    const std::vector<Json> messages = Received();
    ASSERT_EQ(messages.size(), 2U);
    EXPECT_EQ(Keys(messages[0]),
              "logsene-app-token Application PlayfabID LogID Version Platform Device Debug Environment EventID "
              "MetagameLoads PanicLoads Message Stack Level SourceContext GameTime ");
    EXPECT_EQ(messages[0]["EventID"], "qjKGQQ==");
    // One question mark stands for each character outside ASCII, not for each of its bytes: ö and
    // ß take two bytes each in UTF-8, yet give two marks together.
    EXPECT_EQ(messages[1]["Message"], "gr??er");
}

TEST_F(LogShipping, AServerNumbersEveryRecordAndFollowsItsRecycling) {
    CommandLineArgs::Set({"logs_key=token"});
    PlayFabServerSettings settings;
    settings.LobbyId = "7";
    SV::LogstashAppender appender(endpoint, settings);
    // Even the Finest level is expected to arrive, unlike with the client's appender above.
    appender.DoAppend(Record(Levels::Finest, "first"));
    appender.DoAppend(Record(Levels::Info, "$$PRIVATE_LOG$$ secret"));
    ServerLifeCycle::OnRecycle.Fire();
    appender.DoAppend(Record(Levels::Info, "second"));

    const std::vector<Json> messages = Received();
    ASSERT_EQ(messages.size(), 2U);
    EXPECT_EQ(Keys(messages[1]),
              "logsene-app-token Application LobbyID ID Environment Version HostName Port Players Recycles GameMode "
              "Session Message Stack Level SourceContext GameTime Idx ");
    // The lobby's id, then the number of recycles so far: one here.
    EXPECT_EQ(messages[1]["Session"], "7-1");
    // Numbers start at 0 and run on across the recycling. The private record takes none, or this
    // would be 2.
    EXPECT_EQ(messages[1]["Idx"], 1);
}

TEST_F(LogShipping, TheHeartbeatGoesOnWhileGameTimeStandsStill) {
    const TempDir folder;
    const std::filesystem::path file = folder.Path() / "heartbeat.txt";
    CommandLineArgs::Set({"backup-log-path=" + file.string()});
    Spawn(R"({"components": {"LogDebugger": {}}})");
    // With game time stopped, a heartbeat that counted scaled time would not get past its first
    // line; 31 seconds of frames must give exactly two.
    Time::SetScale(0);
    RunFor(31);
    const auto beat = testing::StartsWith("Debug Update at [");
    EXPECT_THAT(Split(Trim(ReadFileOrFail(file)), '\n'), testing::ElementsAre(beat, beat));
}

TEST_F(LogShipping, TheSupportButtonShowsWithAnAddressFromTheSceneOrTheOption) {
    // The fields are spliced into the component's JSON, so each call builds a new button, which
    // decides afresh whether it stays active.
    const auto shown = [](const std::string& fields) {
        return Spawn(R"({"components": {"PlayerPrefsSender": {}, "OpenEmailSupportTicket": {)" + fields + "}}}")
            ->ActiveSelf();
    };
    CommandLineArgs::Set({});
    EXPECT_FALSE(shown(R"("subject": "Help ")"));
    EXPECT_TRUE(shown(R"("subject": "Help ", "email": "help@studio.example")"));
    CommandLineArgs::Set({"support_email=desk@studio.example"});
    EXPECT_TRUE(shown(R"("subject": "Help ")"));
    CommandLineArgs::Set({});
}

TEST(SupportMail, TheSubjectCannotAddFieldsToTheLink) {
    // An & or = left as it is would start a new field such as cc; encoded as %26 and %3D, they
    // stay part of the subject.
    EXPECT_EQ(OpenEmailSupportTicket::MailLink("a@b.example", "Help ", "X&cc=y"),
              "mailto:a@b.example?subject=Help%20X%26cc%3Dy");
}

}  // namespace
}  // namespace tarnex
