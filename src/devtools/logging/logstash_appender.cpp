/*
 * Ships the client's log records to a remote sink and, separately, writes a heartbeat to a local
 * file. ClientLogstashAppenderComponent::Init settles the log id and creates the appender if an
 * endpoint is given. From then on DoAppend filters each event, takes one from the send budget and
 * has the sink send what Compose builds. One mutex guards the budget and the count of metagame
 * loads, which the event handler and the logging calls share.
 */
#include "devtools/logging/logstash_appender.h"

#include <fstream>

#include "base/preferences.h"
#include "base/random.h"
#include "battle/match/app.h"
#include "foundation/logging/command_line_args.h"
#include "metagame/client_player_loader.h"
#include "metagame_rules/model/player.h"
#include "platform/device.h"
#include "platform/playfab_http.h"
#include "startup/application_life_cycle.h"
#include "startup/game_restart_manager.h"
#include "startup/login/player_login.h"
#include "ui/overlays/loading_screen.h"
#include "utilities/text_utilities.h"

namespace tarnex {
namespace {

// Hex digits kept of a new UUID, which has 32 once its dashes are removed.
constexpr std::size_t kLogIdLength = 15;
constexpr float kHeartbeatSeconds = 30;

}  // namespace

Developer::LogstashAppender::LogstashAppender(const std::string& endpoint, std::string token, Levels threshold,
                                              int sendLimit, std::string logId)
    : sink(endpoint),
      token(std::move(token)),
      threshold(ScrivelUtil::GetLevel(threshold)),
      sendLimit(sendLimit),
      logId(std::move(logId)) {
    ApplicationLifeCycle::OnReturnToMetagame.Add(this, [this] {
        // Compose reads this count while DoAppend holds the same mutex, so the handler has to take
        // it as well.
        const std::lock_guard lock(mutex);
        ++metagameLoads;
    });
}

void Developer::LogstashAppender::DoAppend(const LoggingEvent& event) {
    // VerboseLogs lifts the threshold but not the privacy check: a private record is dropped at
    // any level. Dropped records cost nothing of the budget.
    if (LogSink::IsPrivate(event) || (event.Level < threshold && !PlayerLogin::VerboseLogs)) return;
    LogSink::Outcome outcome;
    {
        const std::lock_guard lock(mutex);
        if (sendLimit < 1) return;
        // Counted before sending, so a failed attempt uses up the budget too. With a limit of 500,
        // the 501st record that passes the filter is ignored, even if no datagram ever left.
        --sendLimit;
        outcome = sink.Send([&] { return Compose(event); });
    }
    outcome.Report();
}

Json Developer::LogstashAppender::Compose(const LoggingEvent& event) const {
    // There may be no player yet, as for records logged before login; the id is then empty.
    const auto& player = ClientPlayerLoader::Player();
    const std::string stack = event.GetPossibleStackTrace();
    // EventID is made from the stack trace where there is one, so records from the same place
    // share a code even if their messages contain different numbers. Without a trace, the message
    // decides.
    Json message = Json::Object({
        {"logsene-app-token", token},
        {"Application", "GameClient"},
        {"PlayfabID", player ? player->AccountInfo.PlayFabId : ""},
        {"LogID", logId},
        {"Version", LogSink::VersionText()},
        {"Platform", Device::kPlatformName},
        {"Device", Device::kModel},
        {"Debug", Engine::Flags().development},
        {"Environment", ToUpper(PlayFabSettings::TitleId)},
        {"EventID", CreateUniqueEventCode(stack.empty() ? event.RenderedMessage : stack)},
        {"MetagameLoads", metagameLoads},
        {"PanicLoads", GameRestartManager::Panics},
    });
    LogSink::AddRecord(message, event, stack);
    return message;
}

// Packs the 32-bit hash into four bytes, lowest first, and encodes them. Shifting makes the order
// independent of the processor: 0x01020304 gives the bytes 04 03 02 01 and so "BAMCAQ==".
std::string Developer::LogstashAppender::CreateUniqueEventCode(std::string_view text) {
    const auto hash = static_cast<std::uint32_t>(GetStableHashCode(text));
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(hash >> shift);
    return ToBase64(bytes);
}

TARNEX_REGISTER(ClientLogstashAppenderComponent);

void ClientLogstashAppenderComponent::Describe(Type<ClientLogstashAppenderComponent>& type) {
    type.Field<&ClientLogstashAppenderComponent::sendLimit>("sendLimit");
}

void ClientLogstashAppenderComponent::Init() {
    if (App::IsServer()) return;
    // The new id is only the default for an installation that has none stored. Writing the result
    // back makes later starts find the same one.
    LogID = Preferences::GetString(LogIDKey, ReplaceAll(NewUuid(), "-", "").substr(0, kLogIdLength));
    Preferences::SetString(LogIDKey, LogID);
    // Set before the endpoint is checked, so the loading screen can show the id even where no log
    // is shipped.
    LoadingScreen::LogIdSource = [] { return LogID; };

    const std::string endpoint = CommandLineArgs::Get("logs_endpoint", true).value_or("");
    // Returning here leaves appender null, and Appender() then returns null.
    if (App::IsEditor() || endpoint.empty()) return;
    const std::string token = CommandLineArgs::Get("logs_key", true).value_or("");
    appender = std::make_shared<Developer::LogstashAppender>(endpoint, token, Threshold(), sendLimit, LogID);
}

TARNEX_REGISTER(LogDebugger);

void LogDebugger::OnStart() {
    if (CommandLineArgs::TryGet("backuplogpath", path) && !path.empty()) {
        GetObject().KeepAcrossScenes();
    } else {
        // Without a path there is nothing to write to, and disabling the component spares the
        // check in each frame.
        SetEnabled(false);
    }
}

void LogDebugger::OnFrame() {
    if (Time::RealNow() <= nextLogTime) return;
    // Moved on before writing, so a file that can't be written brings one warning per interval
    // instead of one per frame.
    nextLogTime = Time::RealNow() + kHeartbeatSeconds;
    const std::optional<LoggingEvent>& last = tarnex::Logger::PreviousLog();
    // Opened anew for each heartbeat and closed on return. The flush below comes before the check
    // of the stream, as a buffered write could otherwise fail unnoticed.
    std::ofstream file(path, std::ios::app);
    file << "Debug Update at [" << NumberToString(Time::RealNow()) << "] previous log was ["
         << (last ? last->RenderedMessage : "nothing") << "]\n"
         << std::flush;
    if (!file) EngineLog::Warning("Can't write to " + path);
}

}  // namespace tarnex
