#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "base/random.h"
#include "battle/entities/team_id.h"
#include "engine/scene/scene.h"
#include "server/computer_player.h"
#include "support/temp_dir.h"

namespace tarnex {

class PlayFabPlayers;

struct Contestant {
    std::vector<std::string> deck;
    LerpedAIDifficulty difficulty;
};

struct MatchResult {
    /// `None` for a draw.
    TeamID winner = TeamID::None;
    float seconds = 0;
    bool overtime = false;
};

/// The real battle scene on an offline server, seeded, with the computer on both sides.
class ComputerMatch {
public:
    /// The cards that one side has played, and how often each kind has fired.
    struct Tally {
        OrderedMap<std::string, int> played;
        OrderedMap<std::string, int> fired;
    };

    [[nodiscard]] static const TarnexMetagame::TitleData& Title();
    [[nodiscard]] static LerpedAIDifficulty AtRating(int rating);

    ComputerMatch(const std::string& map, const Contestant& left, const Contestant& right, std::uint64_t seed);
    ~ComputerMatch();

    /// False if the condition doesn't come true within that much of the battle's time.
    bool RunUntil(const std::function<bool()>& condition, float seconds);
    /// Throws if the match doesn't end.
    MatchResult PlayOut();

    [[nodiscard]] Ref<Object> UserOf(TeamID team) const;
    /// The side's player object in the battle, with its hand.
    [[nodiscard]] Ref<Object> PlayerOf(TeamID team) const;
    [[nodiscard]] const Tally& TallyOf(TeamID team) { return tallies[team]; }

private:
    void LoadScenes();
    void Seat(const Contestant& contestant, const std::string& id);
    void Watch(const Ref<Object>& player);

    ScopedRandom seeded;
    TempDir extraContent;
    Referable lifetime;
    std::unique_ptr<PlayFabPlayers> players;
    OrderedMap<TeamID, Tally> tallies;
};

}  // namespace tarnex
