/*
 * Sets up and drives a small battle for tests: SetUp takes the shipped title data, points the unit
 * cards at templates it writes, and spawns the scene that holds the EntityDB. NewAccount then
 * makes an account, Join turns it into a player object on a team, and Build has that player spawn
 * a card. The steps share the title, the player list and the stat cache, and a test edits the
 * title between SetUp and Join, because the stats are read from it when the deck is loaded.
 */
#pragma once

#include "base/files.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/health.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/players/entity_spawner.h"
#include "battle/entities/players/player_currency.h"
#include "battle/entities/players/player_id.h"
#include "battle/entities/team.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/stats/game_data_cache.h"
#include "battle/match/stats/stat.h"
#include "battle/match/stats/stat_loader.h"
#include "metagame/player_entity_decks.h"
#include "metagame_rules/model/player.h"
#include "metagame_rules/title_content.h"
#include "support/scene_test.h"

namespace tarnex {

/// An offline server with the real cards and player object. Every card becomes the same plain target.
class EntityTest : public SceneTest {
protected:
    using Ids = std::vector<std::string>;

    void SetUp() override {
        // Shipped() is loaded once and is const, so each test gets its own TitleData to change.
        title = std::make_shared<TarnexMetagame::TitleData>(Shipped().title);
        for (auto& [id, definition] : title->Entities) {
            // Definitions of another class keep the asset link that they were shipped with.
            if (definition.Class != TarnexMetagame::EntityClassDefinition::Unit) continue;
            definition.Asset.Link = "Test/" + id;
            WriteContent("templates/Test/" + id + ".json", CardTemplate(id));
        }
        NetServer::StartOffline();
        players = std::make_unique<PlayFabPlayers>();
        const StatNumbers numbers{{StatOf("MaxGold"), 10}, {StatOf("StartingGold"), 10}};
        cache = std::make_unique<GameDataCache>(GameDataCache::PlayerDefinitions(),
                                                std::make_shared<StatCollection>(numbers, nullptr));
        Spawn(R"({"components": {
            "StatRegistry": {}, "EntityDB": {}, "FramerateManager": {}, "EntityManager": {}, "GlobalEntitySpawner": {},
            "AssetManager": {},
            "PlayerEntityDecks": {},
            "NetObject": {}, "GameLifeCycle": {}, "PlayerSpawner": {}, "ShipPlacementChecker": {"enabled": false}}})");
        // Only after the Spawn above, since the EntityDB is a component of that object.
        db = Singletons::MainInstance().Get<EntityDB>();
        RunFrames();
    }

    // SetUp calls this once for each unit card, so a derived fixture can override it to give cards
    // other components. The id goes unescaped between two raw strings: "x" ends the text as
    // "entityId": "x"}}}.
    virtual std::string CardTemplate(const std::string& id) const {
        return R"({"extends": "Entities/Damageable", "components": {"EntityReference": {"entityId": ")" + id +
               R"("}}})";
    }

    static const TarnexMetagame::TitleContent& Shipped() {
        static const auto content = TarnexMetagame::LoadTitleContent(Paths::Content() / "title");
        return content;
    }

    static Ref<Stat> StatOf(std::string_view name) { return Assets::Load<Stat>(name); }

    // Only makes the entry; Join adds it to the players and gives it a connection.
    PlayerEntryPtr NewAccount(const std::string& id) const {
        const auto player = TarnexMetagame::Player::New(Shipped().newAccount, title);
        player->Init();
        player->AccountInfo.PlayFabId = id;
        return std::make_shared<PlayerEntry>(id, player);
    }

    /// Gives the participant's player object.
    Ref<Object> Join(const PlayerEntryPtr& entry, TeamID team) {
        players->Players.push_back(entry);
        // The deck is loaded with the stats of the account's own cache entry, before the player
        // object exists.
        db->LoadPlayerBattleDeck(*entry, cache->Players.Add(entry->PlayFabId(), {*entry, cache->Stats}).Stats, *title);
        entry->Connection = NetServer::ConnectOffline();
        entry->UserObject = Instantiate(Templates::Load("Battle/User"));
        entry->UserObject->GetComponent<Team>()->SetTeamIdentifier(team);
        NetServer::SetPlayer(entry->Connection, entry->UserObject);

        Ref<Object> player = Instantiate(Templates::Load("Battle/Player"));
        player->GetComponent<Team>()->SetTeamIdentifier(team);
        // Team and entry are set before the server spawns the object.
        player->GetComponent<PlayerID>()->SetPlayerEntry(entry);
        player->GetComponent<PlayerID>()->SetPlayer(player);
        NetServer::Spawn(player);
        entry->UserObject->GetComponent<PlayerReference>()->SetPlayer(player);
        RunFrames(3);
        return player;
    }

    // Goes straight to the player's spawner, not through the hand. The card is looked up on that
    // player, so the same id can give two players different levels.
    Ref<Object> Build(const Ref<Object>& player, const std::string& id) {
        const auto spawner = player->GetComponent<EntitySpawner>();
        const EntityPtr card = spawner->GetEntityForId(id);
        Ref<Object> built = spawner->SpawnEntity(card, {});
        RunFrames(3);
        return built;
    }

    std::shared_ptr<TarnexMetagame::TitleData> title;
    std::unique_ptr<PlayFabPlayers> players;
    std::unique_ptr<GameDataCache> cache;
    Ref<EntityDB> db;
};

}  // namespace tarnex
