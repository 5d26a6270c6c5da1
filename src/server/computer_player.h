#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "metagame_rules/model/player.h"

namespace tarnex {

/// A difficulty between two of the title's.
struct LerpedAIDifficulty : TarnexMetagame::AIDifficulty {
    static constexpr int kNoTurretLimit = 9999;

    LerpedAIDifficulty() { MaxActiveTurrets = kNoTurretLimit; }
    /// `factor` is clamped to 0..1. The limit of turrets is the bottom's.
    LerpedAIDifficulty(float factor, const AIDifficulty& bottom, const AIDifficulty& top);

    /// From a table in rising order of `MmrMinimum`.
    [[nodiscard]] static LerpedAIDifficulty ForRating(std::span<const AIDifficulty> table, int rating);
};

/// Makes up the account that the computer doesn't have.
class ComputerPlayer {
public:
    /// The deck of that index if there is one, otherwise one drawn from the strongest band of decks that suits the
    /// rating: those that share the highest `MinimumMmr` at or below it.
    [[nodiscard]] static const std::vector<std::string>& ChooseDeck(const TarnexMetagame::TitleData& title, int rating,
                                                                    int requestedDeck);
    /// A match for `human`: its ship and cards are at the levels of theirs, plus what the difficulty adds.
    [[nodiscard]] static std::shared_ptr<TarnexMetagame::Player> Make(const TarnexMetagame::Player& human,
                                                                      const std::vector<std::string>& deck,
                                                                      const LerpedAIDifficulty& difficulty);
    /// The computer's name in a human's match after `gamesPlayed` others: the names in an order of that human's own,
    /// one a match, so that none comes round again before all the others have. Throws when there are no names.
    [[nodiscard]] static const std::string& ChooseName(const std::vector<std::string>& names, std::string_view humanId,
                                                       int gamesPlayed);
    /// Makes these cards the player's selected deck, granting those that they lack.
    static void GiveDeck(TarnexMetagame::Player& player, const std::vector<std::string>& deck);
};

}  // namespace tarnex
