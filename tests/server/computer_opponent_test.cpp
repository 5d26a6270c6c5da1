/*
 * Plays whole computer matches and checks what the computer does in them: that skill decides the
 * winner, that a side keeps to its tower limit, where towers are put, when lanterns are hit and
 * which files a server reads. Each match is built from decks and ratings out of the title data and
 * a fixed seed. The tests then read the match result, the tallies, or what their own handlers on
 * dropped cards have collected. A disabled entry at the end prints results for balancing instead
 * of checking them.
 */
#include "server/ai/computer_opponent.h"

#include <cstdlib>
#include <iostream>
#include <set>

#include "base/files.h"
#include "battle/entities/entity.h"
#include "battle/entities/health.h"
#include "battle/entities/players/ai_definitions.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/players/player_ship.h"
#include "battle/match/game_life_cycle.h"
#include "server/computer_match.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

constexpr TeamID kLeft = TeamID::TeamOne;
constexpr TeamID kRight = TeamID::TeamTwo;
constexpr int kEasiest = 0;
constexpr int kHardest = 5000;
const std::vector<std::string> kMaps{"Verdance", "Cinder", "Glacia", "Dunara", "Umbra", "Vale"};

// The deck is an index into the title's AIDecks and is independent of the rating, so a weak player
// can hold a strong band's deck and the other way round.
Contestant Playing(int deck, int rating) {
    return {At(ComputerMatch::Title().AIDecks, deck).Towers, ComputerMatch::AtRating(rating)};
}

using ComputerOpponentTest = SceneTest;

class HardestAgainstEasiest : public SceneTest, public testing::WithParamInterface<int> {};

// Between them, the rows hold every map and the first deck of each of the computer's bands (the title's first six), and
// the first band's second.
TEST_P(HardestAgainstEasiest, TheHardestWinsInRegularTime) {
    // Row 0 puts deck 1 at the hardest rating on the left against deck 0 at the easiest; row 1
    // puts deck 2 on the right. Changing sides keeps an advantage of one side from passing for
    // skill. The row is also the seed.
    const int row = GetParam();
    const Contestant hard = Playing(row + 1, kHardest);
    const Contestant easy = Playing(0, kEasiest);
    const bool hardIsLeft = row % 2 == 0;
    ComputerMatch match(kMaps[row], hardIsLeft ? hard : easy, hardIsLeft ? easy : hard, row);

    const MatchResult result = match.PlayOut();

    EXPECT_EQ(result.winner, hardIsLeft ? kLeft : kRight);
    EXPECT_FALSE(result.overtime);
}

INSTANTIATE_TEST_SUITE_P(Maps, HardestAgainstEasiest, testing::Range(0, 6));

TEST_F(ComputerOpponentTest, APausedOneOnlyPlacesItsShipAndLosesEvenToTheEasiest) {
    ComputerMatch match("Verdance", Playing(0, kHardest), Playing(0, kEasiest), 1);
    // Set after the constructor, which has already spawned and woken this computer, but before any
    // frame of PlayOut.
    match.UserOf(kLeft)->GetComponent<ScriptedAi>()->DisabledAfterShipPlaced = true;

    EXPECT_EQ(match.PlayOut().winner, kRight);

    // The one kind of card is the ship itself.
    EXPECT_EQ(match.TallyOf(kLeft).played.size(), 1U);
    int turrets = 0;
    for (const auto& [card, count] : match.TallyOf(kRight).played) {
        if (card != "ship-building" && card != "lantern-building") turrets += count;
    }
    // The paused side puts up nothing that could shoot, so the winner has no tower to replace and
    // plays exactly its limit. The ship and the lantern don't count towards it.
    EXPECT_EQ(turrets, ComputerMatch::AtRating(kEasiest).MaxActiveTurrets);
}

// Counted from each drop on, so that a tower on its way or just placed counts too.
TEST_F(ComputerOpponentTest, KeepsNoMoreTowersStandingThanItsBandAllows) {
    constexpr int kNewcomers = 100;
    const int limit = ComputerMatch::AtRating(kNewcomers).MaxActiveTurrets;
    for (int seed = 0; seed < std::ssize(kMaps); ++seed) {
        ComputerMatch match(kMaps[seed], Playing(0, kEasiest), Playing(1, kNewcomers), seed);
        std::vector<Ref<Object>> towers;
        // Declared after the match and so destroyed before it; the handler is tied to this object,
        // not to the match's own lifetime.
        const Referable watching;
        match.PlayerOf(kRight)->GetComponent<EntityHandManager>()->OnEntityDropped.Add(
            &watching, [&](const Ref<Object>& entity, const EntityPtr& card) {
                if (card->ID() != "ship-building" && card->ID() != "lantern-building") towers.push_back(entity);
            });
        int most = 0;
        match.RunUntil(
            [&] {
                // The list only grows. A destroyed tower stays in it as an empty reference, which
                // is tested before its health is asked for.
                const auto standing = std::ranges::count_if(
                    towers, [](const Ref<Object>& tower) { return tower && tower->GetComponent<Health>()->Alive(); });
                most = std::max(most, static_cast<int>(standing));
                // The condition doubles as a probe: it runs before every frame, so the peak is
                // taken over the whole match and not just at its end.
                return Singletons::MainInstance().Get<GameLifeCycle>()->OnMatchEnd.Fired();
            },
            300);

        // Equality asks for more than the limit being kept: the computer must also have reached it
        // at some moment, or the test would pass for one that builds nothing.
        EXPECT_EQ(most, limit) << kMaps[seed];
    }
}

// What only a client's eyes and ears use: sounds, fonts, the string table, the pages of the interface's art, and the
// battle's view with its interface. (The towers' and ships' own bars and buttons still come with their templates.)
bool ShowsOrPlays(const std::string& file) {
    static const std::vector<std::string_view> kPresentation{"content/sounds/",
                                                             "baked/sounds/",
                                                             "content/strings/",
                                                             "content/fonts/",
                                                             "content/templates/Menu/",
                                                             "content/templates/Popups/",
                                                             "content/templates/Battle/View.json",
                                                             "content/templates/Battle/Notices.json",
                                                             "content/templates/Battle/Connection.json"};
    static const std::vector<std::string_view> kInterfaceAtlases{"ui", "menu", "cards", "icons"};
    const auto in = [&](std::string_view folder) { return file.starts_with(folder); };
    const bool interfacePage = std::ranges::any_of(kInterfaceAtlases, [&](std::string_view atlas) {
        return in("baked/art/" + std::string(atlas) + "/") && file.ends_with(".tex");
    });
    return file.ends_with(".ttf") || interfacePage || std::ranges::any_of(kPresentation, in) ||
           (in("content/templates/Hud/") && !in("content/templates/Hud/Parts/"));
}

// Gives a path relative to the first root that contains it, with the root's short name in front,
// so a file of the content folder becomes "content/scenes/Battle.json". A relative path that
// starts with ".." lies outside that root. A file under neither root, such as one in a temporary
// folder, keeps its full path.
std::string Named(const std::filesystem::path& file) {
    for (const auto& [root, name] : {std::pair{Paths::Content(), "content"}, std::pair{Paths::Baked(), "baked"}}) {
        const std::filesystem::path relative = file.lexically_normal().lexically_relative(root);
        if (!relative.empty() && *relative.begin() != "..") return name + ("/" + relative.generic_string());
    }
    return file.generic_string();
}

TEST_F(ComputerOpponentTest, AServerReadsNoContentThatOnlyClientsShowOrPlay) {
    std::set<std::string> read;
    {
        WatchFileReads([&](const std::filesystem::path& file) { read.insert(Named(file)); });
        // Declared before the match, so it is destroyed after it and reads made while the match is
        // torn down are still recorded. It also takes the watcher away if the match throws, before
        // the set that the watcher writes to is gone.
        const struct StopWatching {
            ~StopWatching() { WatchFileReads({}); }
        } stop;
        ComputerMatch match("Verdance", Playing(1, kHardest), Playing(2, kHardest), 3);
        match.PlayOut();
    }

    // Proves that the watcher saw reads and that Named gives the expected form; otherwise an empty
    // set would pass the check below.
    EXPECT_TRUE(read.contains("content/scenes/Battle.json") && read.contains("content/templates/Towers/Tower.json"));
    std::vector<std::string> presentation;
    std::ranges::copy_if(read, std::back_inserter(presentation), ShowsOrPlays);
    EXPECT_THAT(presentation, testing::IsEmpty());
}

// A variable that is set but isn't a number counts as 0, as atoi has it, and not as the default.
int Setting(const char* name, int otherwise) { return std::getenv(name) ? std::atoi(std::getenv(name)) : otherwise; }

// Six different cards from all that the title has stats for, without the ship and the lantern. The
// pool must hold at least six, since resize would fill up a shorter one with empty ids.
std::vector<std::string> RandomDeck(RandomSource& random) {
    std::vector<std::string> pool;
    for (const auto& [id, card] : ComputerMatch::Title().EntityStats) {
        if (id != "ship-building" && id != "lantern-building") pool.push_back(id);
    }
    const ScopedRandom seeded(random);
    Random::Shuffle(pool);
    pool.resize(6);
    return pool;
}

// Not a test but the tool for balancing: one line of JSON a match. See docs/computer-opponent.md.
TEST_F(ComputerOpponentTest, DISABLED_Tournament) {
    const int first = Setting("FIRST", 0);
    for (int seed = first; seed < first + Setting("MATCHES", 10); ++seed) {
        RandomSource random(seed);
        // With DECK unset each side draws a deck of its own; with DECK=2 both hold the title's
        // deck 2. Only the deck is taken from Playing, so its rating of 0 has no effect: the
        // ratings come from LEFT and RIGHT, 600 by default.
        const auto enter = [&](const char* rating) {
            const int deck = Setting("DECK", -1);
            return Contestant{deck < 0 ? RandomDeck(random) : Playing(deck, 0).deck,
                              ComputerMatch::AtRating(Setting(rating, 600))};
        };
        const std::array sides{enter("LEFT"), enter("RIGHT")};
        const std::string& map = kMaps[seed];
        ComputerMatch match(map, sides[0], sides[1], seed);
        const MatchResult result = match.PlayOut();

        Json line = Json::Object({{"seed", seed},
                                  {"map", map},
                                  {"seconds", result.seconds},
                                  {"overtime", result.overtime},
                                  {"winner", static_cast<int>(result.winner)}});
        for (const TeamID team : {kLeft, kRight}) {
            // A copy, because looking up a card that was never played adds it with a count of 0.
            ComputerMatch::Tally tally = match.TallyOf(team);
            // Each card maps to a pair, times played and times fired: [3, 12] is three drops and
            // twelve shots in all.
            Json cards = Json::Object({{"lantern-building", Json::Array({tally.played["lantern-building"], 0})}});
            for (const std::string& card : sides[team == kRight].deck) {
                cards.Set(card, Json::Array({tally.played[card], tally.fired[card]}));
            }
            line.Set(team == kLeft ? "left" : "right", cards);
        }
        std::cout << line.Dump() << std::endl;
    }
}

// The first band's towers keep out from in front of its ship, where they took a newcomer's shots at its bow and those
// that fell just short; and its shots, whose errors are wide, keep clear of a newcomer's new lantern, which one hit
// puts out. Both on the first planet's maps, the first band's computer on each side.
TEST_F(ComputerOpponentTest, TheFirstBandLeavesItsShipOpenAndANewLanternAlight) {
    constexpr float kScreen = 18;
    constexpr float kHeadHeight = 2.5f;
    constexpr float kSecondsAlight = 10;
    // Shots fired before a lantern was dropped may still come down on it.
    constexpr float kSecondsInFlight = 3;
    int towers = 0;
    int lanterns = 0;
    for (int seed = 0; seed < 12; ++seed) {
        const std::string map = seed % 2 == 0 ? "Verdance" : "Vale";
        SCOPED_TRACE(map + ", seed " + std::to_string(seed));
        ComputerMatch match(map, Playing(0, kEasiest), Playing(seed % 2, kEasiest), seed);
        const Referable watching;
        const Ref<Object> right = match.PlayerOf(kRight);
        right->GetComponent<EntityHandManager>()->OnEntityDropped.Add(
            &watching, [&](const Ref<Object>& tower, const EntityPtr& card) {
                const Ref<Object> ship = right->GetComponent<PlayerShip>()->Ship();
                if (!ship || card->ID() == "ship-building" || card->ID() == "lantern-building") return;
                ++towers;
                const Vec2 from = tower->Position().XY() - ship->Position().XY();
                // The right side's ship faces left, so in front means a smaller x. A tower at
                // (-10, 0) from the ship fails; one at (-10, -3) is low enough to pass, and one at
                // (5, 0) stands behind.
                const bool inFront = from.x < 0 && from.x > -kScreen && from.y > -kHeadHeight;
                EXPECT_FALSE(inFront) << card->ID() << " at " << from.x << ", " << from.y << " from the ship";
            });
        match.PlayerOf(kLeft)->GetComponent<EntityHandManager>()->OnEntityDropped.Add(
            &watching, [&](const Ref<Object>& lantern, const EntityPtr& card) {
                if (card->ID() != "lantern-building") return;
                ++lanterns;
                // Each lantern's handler keeps its own time of dropping. A hit after 2 s is let
                // through, one after 6 s fails and one after 12 s is let through again.
                lantern->GetComponent<Health>()->OnDamageEvt.Add(&watching, [&, dropped = Time::Now()](float, Vec2) {
                    const float age = Time::Now() - dropped;
                    EXPECT_FALSE(age > kSecondsInFlight && age < kSecondsAlight)
                        << "a lantern was hit after " << age << " s";
                });
            });
        (void)match.PlayOut();
    }
    // These totals over all twelve matches keep the checks inside the handlers from passing just
    // because no tower or lantern was ever dropped.
    EXPECT_GT(towers, 30);
    EXPECT_GE(lanterns, 5);
}

}  // namespace
}  // namespace tarnex
