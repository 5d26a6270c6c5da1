/*
 * Invents an opponent to suit a human: a difficulty, a deck, a name and an account. The human's
 * rating selects the difficulty and the deck, and Make then combines both with the human's own
 * levels. Helpers at the top read levels from the selected deck and the inventory, where a missing
 * item counts as level 1. Nothing is kept between calls.
 */
#include "server/computer_player.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "base/files.h"
#include "base/random.h"
#include "metagame_rules/title_content.h"

namespace tarnex {

using namespace TarnexMetagame;

namespace {

EntityDeck& SelectedDeck(const Player& player) {
    return player.UserReadOnlyData.Decks.Value.Get(player.UserReadOnlyData.SelectedDeck.Value.Value());
}

int LevelOf(const Player& player, std::string_view id) {
    const auto item = player.FindItem(id);
    return item ? item->CustomData.Level.Value() : 1;
}

int AverageDeckLevel(const Player& player) {
    const EntityDeck& deck = SelectedDeck(player);
    int sum = 0;
    for (const auto& card : deck.All()) sum += LevelOf(player, card->Value());
    // Whole division rounds down: levels 3, 4 and 4 sum to 11 and average 3. An empty deck counts
    // as level 1.
    return deck.Count() == 0 ? 1 : sum / deck.Count();
}

/// The same on every machine, unlike std::hash.
std::uint64_t SeedOf(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ULL;
    // The cast matters for letters beyond ASCII: whether a plain char is signed differs between
    // platforms, and so would the hash. Overflow of the unsigned product simply wraps.
    for (const char letter : text) hash = (hash ^ static_cast<unsigned char>(letter)) * 1099511628211ULL;
    return hash;
}

}  // namespace

LerpedAIDifficulty::LerpedAIDifficulty(float factor, const AIDifficulty& bottom, const AIDifficulty& top) {
    const auto between = [&, share = std::clamp(factor, 0.0F, 1.0F)](auto field) {
        // The blend is done in floats and cast back, so a whole-number field loses its fraction:
        // 1.5 becomes 1.
        this->*field = static_cast<std::remove_cvref_t<decltype(bottom.*field)>>(
            std::lerp(static_cast<float>(bottom.*field), static_cast<float>(top.*field), share));
    };
    between(&AIDifficulty::ShipLevelAdd);
    between(&AIDifficulty::TurretLevelAdd);
    between(&AIDifficulty::DecisionMakingSkill);
    between(&AIDifficulty::DecisionMakingSlowness);
    between(&AIDifficulty::TurretShootingSlowness);
    between(&AIDifficulty::CheatMoneyPerSecond);
    between(&AIDifficulty::Accuracy);
    MaxActiveTurrets = bottom.MaxActiveTurrets;
}

LerpedAIDifficulty LerpedAIDifficulty::ForRating(std::span<const AIDifficulty> table, int rating) {
    Check(!table.empty(), "The title has no difficulties for the computer.");
    // The first row whose minimum is above the rating. With minimums 0, 100 and 300, a rating of
    // 150 finds 300 as top and 100 as bottom, and a factor of 50 / 200 = 0.25. Since bottom <=
    // rating < top, the span is never zero.
    const auto top = std::ranges::upper_bound(table, rating, {}, &AIDifficulty::MmrMinimum);
    if (top == table.begin()) return {0, *top, *top};
    const AIDifficulty& bottom = *std::prev(top);
    if (top == table.end()) return {0, bottom, bottom};
    const auto span = static_cast<float>(top->MmrMinimum - bottom.MmrMinimum);
    return {static_cast<float>(rating - bottom.MmrMinimum) / span, bottom, *top};
}

const std::vector<std::string>& ComputerPlayer::ChooseDeck(const TitleData& title, int rating, int requestedDeck) {
    if (requestedDeck >= 0 && requestedDeck < std::ssize(title.AIDecks)) return At(title.AIDecks, requestedDeck).Towers;
    // The decks that share the highest minimum at or below the rating are one band; each match draws one of them.
    // Below every minimum, the lowest band serves.
    Check(!title.AIDecks.empty(), "The title has no decks for the computer.");
    // Starts from the lowest band and only rises. With minimums 0, 200, 200 and 500, a rating of
    // 300 ends at 200, and two decks are drawn from.
    int band = std::ranges::min(title.AIDecks, {}, &AIDeck::MinimumMmr).MinimumMmr;
    for (const AIDeck& deck : title.AIDecks) {
        if (deck.MinimumMmr <= rating) band = std::max(band, deck.MinimumMmr);
    }
    std::vector<const AIDeck*> choices;
    for (const AIDeck& deck : title.AIDecks) {
        if (deck.MinimumMmr == band) choices.push_back(&deck);
    }
    return Random::Pick(choices)->Towers;
}

const std::string& ComputerPlayer::ChooseName(const std::vector<std::string>& names, std::string_view humanId,
                                              int gamesPlayed) {
    Check(!names.empty(), "The computer has no names.");
    std::vector<int> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    // The seed fixes the shuffle for this human, so the count of games can walk through the same
    // order match after match.
    const ScopedRandom seeded(SeedOf(humanId));
    Random::Shuffle(order);
    const int count = static_cast<int>(order.size());
    // Adding the count keeps a negative remainder in range: of 5 names, game 7 takes place 2 and
    // game -2 takes place 3.
    return At(names, At(order, ((gamesPlayed % count) + count) % count));
}

std::shared_ptr<Player> ComputerPlayer::Make(const Player& human, const std::vector<std::string>& deck,
                                             const LerpedAIDifficulty& difficulty) {
    const auto computer = Player::New(LoadTitleContent(Paths::Content() / "title").newAccount, human.TitleData);
    computer->Init();
    // Before the levels are set below, so that cards granted here get theirs too.
    GiveDeck(*computer, deck);

    const int cardLevel = AverageDeckLevel(human) + difficulty.TurretLevelAdd;
    const int shipLevel = LevelOf(human, kShipId) + difficulty.ShipLevelAdd;
    const int highestLevel = static_cast<int>(human.TitleData->ShipLevels.size());
    for (const auto& item : computer->UserInventory.GetAll()) {
        // The number of ship levels caps the cards as well. It must be at least 1, as std::clamp
        // needs its bounds in order.
        item->CustomData.Level.Set(std::clamp(item->ItemId == kShipId ? shipLevel : cardLevel, 1, highestLevel));
    }
    return computer;
}

void ComputerPlayer::GiveDeck(Player& player, const std::vector<std::string>& deck) {
    DirtyArray<DString>& cards = SelectedDeck(player).Entities;
    cards.Clear();
    for (const std::string& id : deck) {
        if (!player.FindItem(id)) player.GrantItem(id, 0, "Battle");
        cards.Add(std::make_shared<DString>(id));
    }
}

}  // namespace tarnex
