/*
 * Ships log records to a remote sink as JSON. The constructor builds a base message from facts
 * that stay fixed, and DoAppend copies it for each record, adding the players, the game mode and
 * the recycle count. Signals from other services keep those values current, and one mutex guards
 * them.
 */
#include "server/logstash_appender.h"

#include "battle/match/game_mode.h"
#include "battle/match/play_fab_players.h"
#include "foundation/logging/command_line_args.h"
#include "server/player_authentication.h"
#include "startup/backend/playfab_data_source.h"
#include "startup/hosting/server_life_cycle.h"
#include "startup/hosting/server_settings.h"

namespace tarnex::SV {

void LogstashAppender::AttachIfConfigured(const PlayFabServerSettings& settings) {
    const std::string endpoint = CommandLineArgs::Get("logs_endpoint", true).value_or("");
    if (!endpoint.empty()) Logger::Root().AddAppender(std::make_shared<LogstashAppender>(endpoint, settings));
}

LogstashAppender::LogstashAppender(const std::string& endpoint, const PlayFabServerSettings& settings)
    : sink(endpoint),
      baseMessage(Json::Object({
          {"logsene-app-token", CommandLineArgs::Get("logs_key").value_or("")},
          {"Application", "GameServer"},
          {"LobbyID", settings.LobbyId.value_or("")},
          {"ID", settings.ServerID},
          {"Environment", ToUpper(PlayFabDataSourceSetter::GetTitleIDNow().value_or(""))},
          {"Version", LogSink::VersionText()},
          {"HostName", settings.Hostname},
          {"Port", std::to_string(settings.Port)},
      })) {
    ServerLifeCycle::OnRecycle += {this, &LogstashAppender::OnRecycle};
    SubscribeToDynamicValues();
}

void LogstashAppender::SubscribeToDynamicValues() {
    Singletons& services = Singletons::MainInstance();
    services.Depend<PlayFabPlayerAuthentication>(this, [this](const Ref<PlayFabPlayerAuthentication>& admission) {
        admission->OnPlayerValidated.Add(this, [this](const PlayerEntryPtr& entry) {
            const std::lock_guard lock(mutex);
            players.push_back(entry->PlayFabId());
        });
    });
    services.Depend<GameModeSync>(this, [this](const Ref<GameModeSync>& modes) {
        modes->OnGameModeDecided.Add(this, [this](const Ref<GameMode>& mode) {
            const std::lock_guard lock(mutex);
            gameMode = mode->Id;
        });
    });
}

void LogstashAppender::OnRecycle() {
    {
        const std::lock_guard lock(mutex);
        ++recycles;
        players.clear();
        gameMode.clear();
    }
    // Done after the lock is released: a handler that ran at once would lock the same mutex, which
    // a thread can't take twice.
    SubscribeToDynamicValues();
}

void LogstashAppender::DoAppend(const LoggingEvent& event) {
    if (LogSink::IsPrivate(event) || !sink.IsOpen()) return;
    std::unique_lock lock(mutex);
    const auto compose = [&] {
        Json message = baseMessage;
        // Session tells apart the matches of one server: lobby "abc" gives "abc-0" at first and
        // "abc-1" after a recycle.
        message.Set("Players", Json::ArrayOf(players))
            .Set("Recycles", recycles)
            .Set("GameMode", gameMode)
            .Set("Session", baseMessage.GetString("LobbyID") + "-" + std::to_string(recycles));
        LogSink::AddRecord(message, event, event.GetPossibleStackTrace());
        // Idx counts from 0 and moves on only after a successful send, so a record that fails
        // leaves no gap.
        return message.Set("Idx", sent);
    };
    const LogSink::Outcome outcome = sink.Send(compose);
    if (outcome.sent) ++sent;
    // Released before Report, since a record logged from there would enter DoAppend again and wait
    // on this mutex.
    lock.unlock();
    outcome.Report();
}

}  // namespace tarnex::SV
