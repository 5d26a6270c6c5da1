#include "startup/backend/playfab_data_source.h"

#include "base/log.h"
#include "foundation/logging/command_line_args.h"
#include "foundation/logging/developer_option.h"
#include "platform/playfab_http.h"

namespace tarnex {

TARNEX_REGISTER(PlayFabDataSource);

void PlayFabDataSource::Describe(Type<PlayFabDataSource>& type) {
    type.Field<&PlayFabDataSource::titleId>("titleId").Field<&PlayFabDataSource::matchmakingAddress>(
        "matchmakingAddress");
}

TARNEX_REGISTER(PlayFabDataSourceSetter);

void PlayFabDataSourceSetter::Describe(Type<PlayFabDataSourceSetter>& type) {
    type.Field<&PlayFabDataSourceSetter::prodSourceToUse>("prodSourceToUse")
        .Field<&PlayFabDataSourceSetter::debugSourceToUse>("debugSourceToUse")
        .Field<&PlayFabDataSourceSetter::useProdInDebug>("useProdInDebug");
}

void PlayFabDataSourceSetter::OnCreate() {
    ZBBehaviour::OnCreate();
    SetClientDataSource(Engine::Flags().development && !useProdInDebug->Value() ? debugSourceToUse : prodSourceToUse);
    Singletons().Register(this);
    LogInfo("Using TitleId %", PlayFabSettings::TitleId);
}

void PlayFabDataSourceSetter::SetClientDataSource(Ref<PlayFabDataSource> source) {
    clientDataSource = std::move(source);
    PlayFabSettings::TitleId = clientDataSource->TitleId();
}

std::optional<std::string> PlayFabDataSourceSetter::GetTitleIDNow() {
    constexpr std::size_t kLength = 4;
    const std::string endpoint = CommandLineArgs::Get("playfab_api_endpoint", true).value_or("");
    // The title's id opens the host name, after whichever scheme the address names.
    const std::size_t scheme = endpoint.find("://");
    const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    if (endpoint.size() >= start + kLength) return endpoint.substr(start, kLength);
    EngineLog::Info("Unable to get Title ID: playfab_api_endpoint is missing or too short");
    return std::nullopt;
}

}  // namespace tarnex
