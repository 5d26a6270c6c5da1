#pragma once

#include "foundation/zb_behaviour.h"
#include "foundation/zb_scriptable_object.h"

namespace tarnex {

class DeveloperOption;

/// One backend title and its matchmaker.
class PlayFabDataSource : public ZBScriptableObject {
public:
    static void Describe(Type<PlayFabDataSource>& type);

    [[nodiscard]] const std::string& TitleId() const { return titleId; }
    /// Without "/match".
    [[nodiscard]] const std::string& MatchmakingAddress() const {
        return MatchmakingAddressOverride.empty() ? matchmakingAddress : MatchmakingAddressOverride;
    }

    /// From the command line; it holds for every source.
    static inline std::string MatchmakingAddressOverride;

private:
    std::string titleId;
    std::string matchmakingAddress;
};

/// Chooses the production or the debug title, before the first request is made.
class PlayFabDataSourceSetter : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<PlayFabDataSourceSetter>& type);

    [[nodiscard]] const Ref<PlayFabDataSource>& ClientDataSource() const { return clientDataSource; }
    void SetClientDataSource(Ref<PlayFabDataSource> source);

    /// A dedicated server's title: the four characters after "https://" in its option "playfab_api_endpoint".
    [[nodiscard]] static std::optional<std::string> GetTitleIDNow();

private:
    void OnCreate() override;

    Ref<PlayFabDataSource> prodSourceToUse;
    Ref<PlayFabDataSource> debugSourceToUse;
    Ref<DeveloperOption> useProdInDebug;
    Ref<PlayFabDataSource> clientDataSource;
};

}  // namespace tarnex
