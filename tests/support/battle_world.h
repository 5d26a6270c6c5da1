#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "base/random.h"
#include "battle/entities/team_id.h"
#include "engine/net/net_manager.h"
#include "support/temp_dir.h"

namespace tarnex {

namespace TarnexMetagame {
class Player;
struct TitleData;
}  // namespace TarnexMetagame

class GameDataCache;
class MissileCollision;
class PlayerEntry;
class PlayFabPlayers;

/// An offline, seeded server with two participants who own every card, on a real map and with the real templates.
/// What it sends can afterwards be replayed to either participant's client.
class BattleWorld {
public:
    static constexpr TeamID kLeft = TeamID::TeamOne;
    static constexpr TeamID kRight = TeamID::TeamTwo;

    BattleWorld();
    ~BattleWorld();

    /// Replaces a number of the title data, before `Start`.
    void Tune(const std::string& card, const std::string& stat, float value);
    /// Begins a match without ships.
    void Start(const std::string& map = "Verdance");

    void Step(int frames = 1);
    void Wait(float seconds) { Step(RoundToInt(seconds * kFramesPerSecond)); }
    /// False when the condition doesn't come true in time.
    bool WaitFor(const std::function<bool()>& condition, float seconds = 15);

    [[nodiscard]] Ref<Object> PlayerOf(TeamID team) const;
    /// Where something stands whose origin is `height` above the topmost ground at `x`.
    [[nodiscard]] static Vec2 OnGround(float x, float height = 2.5f);
    /// Places a card, without energy, hand or drone.
    Ref<Object> Place(TeamID team, const std::string& card, Vec2 position);
    /// Places a card and waits until it is built.
    Ref<Object> Build(TeamID team, const std::string& card, Vec2 position);
    Ref<Object> Build(TeamID team, const std::string& card, float x) { return Build(team, card, OnGround(x)); }

    /// Aims so that a shot leaves with this velocity, as far as the tower can.
    static void Aim(const Ref<Object>& tower, Vec2 velocity);
    /// Aims and activates. Gives the first object that the tower spawned for it, if any.
    static Ref<Object> Fire(const Ref<Object>& tower, Vec2 velocity);
    /// The velocity with which a tower's falling shot, leaving at this elevation, arrives at a point.
    [[nodiscard]] static Vec2 Lob(const Ref<Object>& tower, Vec2 target, float degrees = 45);
    [[nodiscard]] static float HealthOf(const Ref<Object>& entity);
    /// The shots in flight, without the copies that the towers' previews fly (the server keeps those awake).
    [[nodiscard]] static std::vector<Ref<MissileCollision>> FlyingShots();
    [[nodiscard]] static float StatOf(const Ref<Object>& entity, std::string_view stat);

    /// How many frames the server has run, or the client has replayed.
    [[nodiscard]] std::size_t FrameNumber() const { return frame; }
    /// Ends the server and starts that side's client, replayed up to a frame. `Step` then replays on.
    void BecomeClient(TeamID team, std::size_t untilFrame);
    /// The same with the real camera, HUD and end screen, as they are once the entrance is over.
    void BecomeClientWithView(TeamID team, std::size_t untilFrame);
    /// What the client has sent since the last call. It reaches no server.
    [[nodiscard]] std::vector<Mailbox::Packet> TakeSent() { return inbox->TakeOutgoing(); }
    [[nodiscard]] static std::uint32_t IdOf(const Ref<Object>& object);
    /// This peer's copy of a networked object, or none.
    [[nodiscard]] static Ref<Object> Find(std::uint32_t id);

private:
    static constexpr int kFramesPerSecond = 60;

    struct Participant {
        std::shared_ptr<PlayerEntry> entry;
        Ref<Object> player;
        std::vector<std::vector<Mailbox::Packet>> mail;
    };

    void AddScene();
    void Join(TeamID team);
    [[nodiscard]] std::shared_ptr<TarnexMetagame::Player> NewAccount(TeamID team) const;

    ScopedRandom seeded{1};
    TempDir extraContent;
    std::shared_ptr<TarnexMetagame::TitleData> title;
    std::unique_ptr<PlayFabPlayers> players;
    std::unique_ptr<GameDataCache> cache;
    OrderedMap<TeamID, Participant> participants;
    std::size_t frame = 0;
    TeamID replayed = TeamID::None;
    Mailbox* inbox = nullptr;
};

}  // namespace tarnex
