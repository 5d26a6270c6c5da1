#pragma once

#include "base/files.h"
#include "metagame/client_player_loader.h"
#include "metagame/metagame_bindings.h"
#include "metagame_rules/title_content.h"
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

    std::shared_ptr<TarnexMetagame::Player> player;
};

}  // namespace tarnex
