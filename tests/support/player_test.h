#pragma once

#include "base/files.h"
#include "metagame/client_player_loader.h"
#include "metagame/metagame_bindings.h"
#include "metagame_rules/title_content.h"
#include "platform/playfab_http.h"
#include "support/ui_test.h"

namespace tarnex {

/// The game's overlay and services, and a new account as the loaded player. There is no backend.
class PlayerTest : public UiTest {
protected:
    PlayerTest() {
        Instantiate(Templates::Load("Services/AppServices"));
        MetagameBindings::Bind();
        const auto content = TarnexMetagame::LoadTitleContent(Paths::Content() / "title");
        player =
            TarnexMetagame::Player::New(content.newAccount, std::make_shared<TarnexMetagame::TitleData>(content.title));
        player->AccountInfo.PlayFabId = "ADA";
        player->Init();
        ClientPlayerLoader::Publish(player);
    }

    ~PlayerTest() override {
        if (silentBackend) PlayFabHttp::SetTransport(nullptr);
    }

    /// The menu's metagame services over a backend that never answers: actions apply to the player at once and stay
    /// queued.
    void StartMetagame() {
        PlayFabHttp::SetTransport(std::make_shared<SilentTransport>());
        silentBackend = true;
        ClientPlayerLoader::Forget();
        Spawn(R"({"components": {"StatRegistry": {}, "EntityDB": {}, "PlayerEntityDecks": {}}})");
        ClientPlayerLoader::Publish(player);
        Spawn(R"({"components": {"MetagameSystem": {}}})");
        Spawn(R"({"components": {"PlayerLeague": {"leagueCollection": "Leagues/All", "playFabItems": "AllItems"}}})");
    }

    std::shared_ptr<TarnexMetagame::Player> player;

private:
    class SilentTransport : public PlayFabTransport {
        void MakeApiCall(std::shared_ptr<CallRequestContainer>) override {}
    };
    bool silentBackend = false;
};

}  // namespace tarnex
