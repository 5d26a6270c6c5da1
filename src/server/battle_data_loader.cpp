/*
 * Turns the participants of a match into the stats that a battle runs on. LoadPlayer fills a
 * human's entry from the backend, MakeComputer derives an opponent's entry from a human's that is
 * already filled, and LoadBattleData hangs the stats of the entries under those of the match. The
 * last two need entries that have a player, so a failed load must be dealt with before them.
 * MakeComputer also sets the difficulty that Difficulty() hands out afterwards.
 */
#include "server/battle_data_loader.h"

#include "battle/entities/entity_db.h"
#include "battle/entities/players/ai_definitions.h"
#include "battle/match/game_mode.h"
#include "server/server_call.h"
#include "tutorial/tutorial_id.h"

namespace tarnex {
namespace {

using TarnexMetagame::Player;

constexpr float kSecondsBetweenAttempts = 0.5F;

std::vector<std::string> NamesOf(const std::vector<Ref<EntityId>>& cards) {
    std::vector<std::string> names;
    for (const Ref<EntityId>& card : cards) names.push_back(card->Name());
    return names;
}

void Fill(PlayerEntry& entry, const std::shared_ptr<Player>& player) {
    player->Init();
    entry.SetPlayer(player);
    entry.PlayerName = player->AccountInfo.TitleInfo.DisplayName;
    entry.Country = entry.IncomingPlayer ? entry.IncomingPlayer->CountryCode : "";
    entry.SkillRating = player->Statistic("Skill Rating").Value();
    entry.MatchmakingRating = Player::GetMMR(*player).Value.Value();
}

}  // namespace

TARNEX_REGISTER(BattleDataLoader);

void BattleDataLoader::Describe(Type<BattleDataLoader>& type) {
    type.Field<&BattleDataLoader::attempts>("attempts")
        .Field<&BattleDataLoader::computerNames>("computerNames")
        .Field<&BattleDataLoader::campaignOpponentName>("campaignOpponentName");
}

void BattleDataLoader::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

Sequence BattleDataLoader::LoadPlayer(PlayerEntryPtr entry) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (attempt > 0) co_await WallSeconds(kSecondsBetweenAttempts);
        ServerCall call{LoadPlayerRequest{entry->PlayFabId()}};
        co_await call;
        if (const auto result = call.Result()) co_return Fill(*entry, Player::FromWire(result->Player));
        LogWarning("Can't load %: %", entry->PlayFabId(), call.Error());
        // An answer without a result is final. Only a call that got no answer is tried again: with
        // 5 attempts, a silent backend costs four pauses of half a second, 2 seconds besides the
        // calls themselves.
        if (call.Answered()) co_return;
    }
}

PlayerEntryPtr BattleDataLoader::MakeComputer(const PlayerEntry& human, const GameMode& mode,
                                              const Ref<TutorialId>& campaign) {
    const TarnexMetagame::TitleData& title = *human.Player()->TitleData;
    // A campaign battle ignores how good the human is: rating 0 picks the difficulty and, unless
    // the campaign has a deck for the computer, the deck too.
    const int rating = campaign ? 0 : human.MatchmakingRating;
    difficulty = LerpedAIDifficulty::ForRating(title.AIDifficulties, rating);

    const int requested = human.IsDev() ? human.JoinMessage->RequestedDeck : PlayFabDataMessage::kNoDeck;
    const std::vector<std::string> deck = campaign && campaign->AIDeck
                                              ? NamesOf(campaign->AIDeck->Ids())
                                              : ComputerPlayer::ChooseDeck(title, rating, requested);
    // This replaces the human's own selected deck. It has to come before Make, which takes the
    // level of the computer's cards from the average of that deck.
    if (campaign && !campaign->PlayerEntities().empty()) {
        ComputerPlayer::GiveDeck(*human.Player(), NamesOf(campaign->PlayerEntities()));
    }

    const auto player = ComputerPlayer::Make(*human.Player(), deck, difficulty);
    player->AccountInfo.PlayFabId = PlayerEntry::AiPlayFabId;
    const auto computer = std::make_shared<PlayerEntry>(PlayerEntry::AiPlayFabId, player);
    computer->Validated = true;
    computer->PlayerName =
        mode.GenerateAiName
            ? ComputerPlayer::ChooseName(computerNames, human.PlayFabId(),
                                         static_cast<int>(human.Player()->Statistic("Games Played").Value()))
            : campaignOpponentName;
    computer->SkillRating = human.SkillRating;
    computer->MatchmakingRating = human.MatchmakingRating;
    return computer;
}

void BattleDataLoader::LoadBattleData(const GameMode& mode, const std::vector<PlayerEntryPtr>& participants) {
    const auto game = std::make_shared<StatCollection>(mode.GameStats->Values(), nullptr);
    GameDataCache::PlayerDefinitions definitions;
    for (const PlayerEntryPtr& entry : participants) {
        // The participants share one game collection. Their own stats must exist before the deck
        // is loaded, since the deck's are built on them.
        const BattleData::PlayerData& own = definitions.Add(entry->PlayFabId(), {*entry, game});
        Singletons().Get<EntityDB>()->LoadPlayerBattleDeck(*entry, own.Stats, *entry->Player()->TitleData);
    }
    dataCache = std::make_unique<GameDataCache>(std::move(definitions), game);
}

}  // namespace tarnex
