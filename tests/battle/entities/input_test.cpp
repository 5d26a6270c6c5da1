#include "battle/entities/entity.h"
#include "battle/entities/freezeable.h"
#include "battle/entities/health.h"
#include "battle/entities/input/entity_ghost.h"
#include "battle/entities/input/user_aim_input.h"
#include "battle/entities/input/user_hotbar_input.h"
#include "battle/entities/input/user_input_state.h"
#include "battle/entities/input/user_menu_input.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/players/player_currency.h"
#include "battle/entities/players/player_ship.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/map/game_grid.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/round_timer.h"
#include "battle/presentation/hotbar.h"
#include "battle/presentation/star_count_display.h"
#include "battle/presentation/under_interface.h"
#include "battle/presentation/world_message_pop_up.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/building/salvager.h"
#include "battle/towers/displays/timer_displays.h"
#include "battle/towers/displays/tower_buttons.h"
#include "battle/view_test.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/draw_list.h"
#include "engine/graphics/draw_order.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/vertex.h"
#include "engine/physics/collider.h"
#include "engine/scene/templates.h"
#include "engine/text/world_text.h"
#include "localization/localization_ids.h"
#include "support/allocations.h"
#include "tutorial/battle/tutorial_dialog.h"
#include "tutorial/scene/tutorial_character.h"

namespace tarnex {
namespace {

constexpr const char* kTurret = "basic-turret-building";

std::ptrdiff_t ReloadingTexts() {
    return std::ranges::count_if(Scenes::FindAll<WorldText>(), [](const Ref<WorldText>& text) {
        return text->GetObject().ActiveInHierarchy() && text->Text() == "Reloading";
    });
}

class InputTest : public ViewTest {
protected:
    template <class T>
    static Ref<T> Local() {
        return Service<LocalUser>()->GetComponent<T>();
    }

    /// The left player's client, with a turret of their own that is ready.
    void WatchTurret() {
        Start();
        const std::uint32_t id = IdOf(Build(kLeft, kTurret, -25.0f));
        Wait(6);
        Watch(kLeft);
        turret = Find(id);
        pivot = turret->Position().XY();
    }

    /// The left player's client, with the ship landed and energy for any card of the hand.
    void WatchHand() {
        Start();
        Build(kLeft, "ship-building", OnGround(-43, 3.5f));
        Service<GameLifeCycle>()->RaiseOnMatchEntranceEnd();
        PlayerOf(kLeft)->GetComponent<PlayerCurrency>()->SetCurrency(10);
        Watch(kLeft);
    }

    /// A turret of each side at the edge of the view, watched in turn by its owner's client: `check` runs once for
    /// each, with `turret` and `pivot` set to it.
    void ForEachTurretAtTheEdge(const std::function<void()>& check) {
        Start();
        const OrderedMap<TeamID, std::uint32_t> towers{{kLeft, IdOf(Build(kLeft, kTurret, -54.0f))},
                                                       {kRight, IdOf(Build(kRight, kTurret, 54.0f))}};
        Wait(6);
        const std::size_t end = FrameNumber();
        for (const auto& [team, id] : towers) {
            BecomeClientWithView(team, end);
            Wait(3);
            turret = Find(id);
            pivot = turret->Position().XY();
            check();
            if (HasFatalFailure()) return;
        }
    }

    /// The packets that the client has sent on a channel since the last call.
    int Sent(Channel channel) {
        return static_cast<int>(std::ranges::count(TakeSent(), channel, &Mailbox::Packet::channel));
    }

    /// What each shown health bar draws: the bar, its badge and, for a ship, its stars and name.
    static std::vector<Rect> DrawnBars() {
        std::vector<Rect> bars;
        for (const Ref<Health>& health : Scenes::FindAll<Health>()) {
            if (!health->HealthBar || !health->HealthBar->ActiveInHierarchy()) continue;
            std::optional<Rect> drawn;
            const auto add = [&](Rect part) { drawn = drawn ? drawn->Union(part) : part; };
            health->HealthBar->ForEachComponent<SpriteRenderer>(
                [&](const SpriteRenderer& part) { add(part.WorldRect()); }, Reach::ActiveChildren);
            health->HealthBar->ForEachComponent<UiRect>([&](const UiRect& part) { add(part.WorldRect()); },
                                                        Reach::ActiveChildren);
            if (drawn) bars.push_back(*drawn);
        }
        return bars;
    }

    Ref<Object> turret;
    Vec2 pivot;
};

TEST_F(InputTest, ADragAimsAwayFromThePointerAndIsSentFiveTimesASecond) {
    WatchTurret();
    const Ref<Aimer> aimer = turret->GetComponent<Aimer>();
    const float halfPull = Local<UserAimInput>()->MaxPowerDistance() / 2;
    PressAt(pivot);
    (void)TakeSent();
    int aims = 0;
    for (int frame = 0; frame < 60; ++frame) {
        MoveTo(pivot - Vec2{0.8f, 0.6f} * halfPull);
        aims += Sent(Channel::Unreliable);
    }
    EXPECT_THAT(aims, testing::AnyOf(4, 5));
    EXPECT_NEAR(aimer->Direction().x, 0.8f, 0.01f);
    EXPECT_NEAR(aimer->InputPower(), aimer->Velocity() / 2, 0.5f);
    EXPECT_TRUE(Local<UserAbilityInput>()->CanActivate());

    const float shown = aimer->Power();
    Release();
    EXPECT_EQ(aimer->Power(), shown);
    EXPECT_EQ(Local<UserInputState>()->State(), UserInputState::Mode::Idle);
    EXPECT_FALSE(Local<UserMenuInput>()->CurrentSelected());
}

// What the player sees is the pull that the game uses: the handle stays under the pointer up to full power, and stops
// there, however far the pointer goes on.
TEST_F(InputTest, TheHandleFollowsThePullUpToFullPowerAndStopsThere) {
    WatchTurret();
    const Ref<Aimer> aimer = turret->GetComponent<Aimer>();
    const Ref<Object> handle = Service<LocalUser>()->GetObject().FindChild("Sling/Handle");
    const float full = Local<UserAimInput>()->MaxPowerDistance();
    PressAt(pivot);
    for (const float share : {0.3f, 0.6f, 0.9f, 1.1f, 1.5f}) {
        MoveTo(pivot - Vec2{0.8f, 0.6f} * full * share);
        Wait(0.5f);  // the camera zooms with the pull, which moves the pointer in the world
        const float pulled = Distance(PlayerInput::MousePosition(), pivot);
        const float drawn = Distance(handle->Position().XY(), pivot);
        const float power = aimer->InputPower() / aimer->VelocityWhenStartedAiming();
        EXPECT_NEAR(drawn, std::min(pulled, full), 0.05f) << "pulled " << pulled;
        EXPECT_NEAR(drawn / full, power, 0.01f) << "pulled " << pulled;
        if (pulled < full) EXPECT_NEAR(Distance(OnScreen(handle->Position().XY()), Input::PointerPosition()), 0, 1);
    }
    Release();
}

// A steep lob from low ground takes the pointer down over the hand of cards. The sling is drawn over the cards there,
// where they covered the handle that the player held, and letting go over them fires.
TEST_F(InputTest, AHandleHeldOverTheCardsIsDrawnOverThemAndLettingGoThereFires) {
    // In the pit in front of the zone on Cinder, nearer the cards than a full-power pull.
    Start("Cinder");
    const std::uint32_t id = IdOf(Build(kLeft, kTurret, -12.0f));
    Wait(6);
    Watch(kLeft);
    turret = Find(id);
    pivot = turret->Position().XY();
    const Ref<Aimer> aimer = turret->GetComponent<Aimer>();
    const Ref<Object> handle = Service<LocalUser>()->GetObject().FindChild("Sling/Handle");
    const std::optional<Rect> cards = UnderTheHand(*Camera::Main());
    ASSERT_TRUE(cards);
    const Vec2 onCards{pivot.x + 1, cards->YMax() - 1};
    ASSERT_TRUE(cards->Contains(onCards));
    ASSERT_LT(Distance(onCards, pivot), Local<UserAimInput>()->FullPowerPull(pivot, onCards - pivot));
    PressAt(pivot);
    MoveTo(onCards);
    Wait(0.2f);
    ASSERT_EQ(Local<UserInputState>()->State(), UserInputState::Mode::Aiming);
    ASSERT_TRUE(cards->Contains(handle->Position().XY()));

    // Of all that is drawn, back to front, the last triangle over the handle's middle is the handle's own.
    DrawList drawn;
    DrawOrder::Instance().Collect(*Camera::Main(), drawn);
    const Vec2 middle = handle->Position().XY();
    const Rect ring = handle->GetComponent<SpriteRenderer>()->WorldRect().Expanded(0.01f);
    const auto vertices = drawn.Vertices();
    const auto indices = drawn.Indices();
    std::optional<std::array<Vec2, 3>> top;
    for (std::size_t at = 0; at + 2 < indices.size(); at += 3) {
        const std::array<Vec2, 3> corner{vertices[indices[at]].position, vertices[indices[at + 1]].position,
                                         vertices[indices[at + 2]].position};
        const auto side = [&](int i) {
            const Vec2 edge = corner[(i + 1) % 3] - corner[i];
            const Vec2 to = middle - corner[i];
            return edge.x * to.y - edge.y * to.x;
        };
        const bool over =
            (side(0) >= 0 && side(1) >= 0 && side(2) >= 0) || (side(0) <= 0 && side(1) <= 0 && side(2) <= 0);
        if (over) top = corner;
    }
    ASSERT_TRUE(top);
    for (const Vec2 corner : *top)
        EXPECT_TRUE(ring.Contains(corner)) << "drawn over the handle at " << corner.x << ", " << corner.y;

    Release();
    EXPECT_EQ(Local<UserInputState>()->State(), UserInputState::Mode::Idle);
    EXPECT_NEAR(Dot(aimer->Direction(), (pivot - onCards).Normalized()), 1, 0.001f)
        << "a cancel would have put it back";
}

// A view that moves under a held pointer changes the aim without the hand moving, so it holds still for a whole pull,
// even for a tower at the edge of the screen.
TEST_F(InputTest, TheViewHoldsStillFromThePressOnATowerAtTheEdgeToTheRelease) {
    ForEachTurretAtTheEdge([&] {
        const Vec3 place = Camera::Main()->GetObject().Position();
        const float size = Camera::Main()->size;
        const float full = Local<UserAimInput>()->MaxPowerDistance();
        const Vec2 outwards{pivot.x < 0 ? -0.8f : 0.8f, -0.6f};
        PressAt(pivot);
        for (const float share : {0.3f, 0.6f, 1.0f, 1.4f}) {
            MoveTo(pivot + outwards * full * share);
            for (int frame = 0; frame < 30; ++frame) {
                Step();
                ASSERT_LT(Distance(Camera::Main()->GetObject().Position(), place), 0.01f) << "pulled " << share;
                ASSERT_NEAR(Camera::Main()->size, size, 0.01f) << "pulled " << share;
            }
        }
        EXPECT_EQ(Local<UserInputState>()->State(), UserInputState::Mode::Aiming);
        Release();
    });
}

// A tap on a tower at the edge of the view opens its menu beside it, with every button on the screen.
TEST_F(InputTest, TheMenuOfATowerAtTheEdgeStaysOnTheScreen) {
    ForEachTurretAtTheEdge([&] {
        PressAt(pivot);
        Release();
        ASSERT_EQ(Local<UserMenuInput>()->CurrentSelected(), turret);
        Wait(0.5f);
        const Rect view = Camera::Main()->VisibleRect();
        const Ref<Object> menu = Service<LocalUser>()->GetObject().FindChild("TowerMenu");
        int buttons = 0;
        for (const char* button : {"Salvage", "Refire"}) {
            const Ref<Object> shown = menu->FindChild(button);
            if (!shown->ActiveInHierarchy()) continue;
            ++buttons;
            const Rect drawn = UiRect::Of(*shown)->WorldRect();
            EXPECT_GE(drawn.XMin(), view.XMin() + 0.99f) << button;
            EXPECT_LE(drawn.XMax(), view.XMax() - 0.99f) << button;
        }
        EXPECT_EQ(buttons, 2);
        EXPECT_LT(std::abs(menu->Position().x - turret->Position().x), 14) << "still beside the tower";
        PressAt(pivot + Vec2(0, -20));
        Release();
    });
}

struct Window {
    int width, height;
    /// Whether the window's edge comes nearer a tower at the back of the zone than a full-power pull.
    bool edgeTowerLacksRoom;
};

void PrintTo(const Window& window, std::ostream* out) { *out << window.width << "x" << window.height; }

class EdgePullTest : public InputTest, public testing::WithParamInterface<Window> {
protected:
    void SetUp() override {
        Screen::Set(GetParam().width, GetParam().height);
        InputTest::SetUp();
    }
    void TearDown() override {
        InputTest::TearDown();
        Screen::Set(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }
};

// The pointer can't leave the window, so a tower nearer its edge than a full-power pull reaches full power at the edge,
// and a share of it that share of the way; a tower with room keeps the pull that it has everywhere, whatever the
// window's shape.
TEST_P(EdgePullTest, ATowerNearTheWindowsEdgeReachesFullPowerByAPullToTheEdge) {
    Start();
    const std::uint32_t edge = IdOf(Build(kLeft, kTurret, -54.0f));
    const std::uint32_t roomy = IdOf(Build(kLeft, kTurret, -25.0f));
    Wait(6);
    Watch(kLeft);
    Wait(3);
    const float full = Local<UserAimInput>()->MaxPowerDistance();
    const Ref<Object> handle = Service<LocalUser>()->GetObject().FindChild("Sling/Handle");
    for (const std::uint32_t id : {edge, roomy}) {
        turret = Find(id);
        pivot = turret->Position().XY();
        const Ref<Aimer> aimer = turret->GetComponent<Aimer>();
        const auto power = [&] { return aimer->InputPower() / aimer->VelocityWhenStartedAiming(); };
        for (const Vec2 back : {Vec2{-0.8f, -0.6f}, Vec2{-1, 0}, Vec2{-0.6f, -0.8f}}) {
            const std::string what = "from x " + std::to_string(pivot.x) + " along " + std::to_string(back.x) + ", " +
                                     std::to_string(back.y);
            // How far along the pull the pointer can go before it meets the window's edge, in world units.
            const Vec2 from = OnScreen(pivot);
            const Vec2 step = OnScreen(pivot + back) - from;
            float toEdge = std::numeric_limits<float>::infinity();
            for (const int axis : {0, 1}) {
                if (step[axis] < 0) toEdge = std::min(toEdge, (0.5f - from[axis]) / step[axis]);
                if (step[axis] > 0) toEdge = std::min(toEdge, (Screen::Size()[axis] - 0.5f - from[axis]) / step[axis]);
            }
            if (id == edge && back.y > -0.7f) EXPECT_EQ(toEdge < full, GetParam().edgeTowerLacksRoom) << what;
            if (id == roomy) EXPECT_GT(toEdge, full) << what;
            const float reach = std::min(toEdge, full);

            PressAt(pivot);
            for (const float share : {0.6f, 0.9f}) {
                MoveTo(pivot + back * reach * share);
                EXPECT_NEAR(power(), share, 0.01f) << what;
            }
            Input::FeedPointerMove(from + step * toEdge);
            Step();
            EXPECT_NEAR(power(), 1, 1e-4f) << what;
            EXPECT_NEAR(Distance(handle->Position().XY(), pivot), reach, 0.05f) << what;
            Release();
            Wait(3);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, EdgePullTest,
                         testing::Values(Window{1280, 720, true}, Window{960, 720, true}, Window{1680, 720, false}));

TEST_F(InputTest, OnAPhoneAFastSlideOffTheScreenEdgeCannotFireButAPauseThereCan) {
    WatchTurret();
    Engine::Flags().phone = true;
    const auto ability = Local<UserAbilityInput>();
    PressAt(pivot);
    const Vec2 start = OnScreen(pivot);
    const auto slideTo = [&](float x) {
        for (int frame = 1; frame <= 10; ++frame) {
            Input::FeedPointerMove(Lerp(start, start.WithX(x), frame / 10.0f));
            Step();
        }
    };
    slideTo(Screen::Size().x * 0.1f);
    EXPECT_TRUE(ability->CanActivate()) << "fast, but well inside the screen";

    slideTo(1);
    EXPECT_FALSE(ability->CanActivate());
    Engine::Flags().phone = false;
    EXPECT_TRUE(ability->CanActivate()) << "a mouse may leave the window";
    Engine::Flags().phone = true;

    Wait(0.5f);
    EXPECT_TRUE(ability->CanActivate()) << "resting at the edge";
}

// Within the tower's own body a pull changes nothing, so a held press shows the cancel mark from the start, not only
// once the pointer has come back.
TEST_F(InputTest, APressHeldOnTheTowerShowsTheCancelMarkUntilThePullLeavesIt) {
    WatchTurret();
    const Ref<Object> mark = Service<LocalUser>()->GetObject().FindChild("CancelMarker");
    const float zone = Local<UserAimInput>()->MaxPowerDistance() * 0.1f;
    PressAt(pivot);
    EXPECT_FALSE(mark->ActiveSelf()) << "a tap has yet to be told from a hold";
    MoveTo(pivot - Vec2{zone, 0});
    Wait(0.5f);
    EXPECT_TRUE(mark->ActiveSelf());
    EXPECT_NEAR(Distance(mark->Position().XY(), pivot), 0, 0.01f);
    MoveTo(pivot - Vec2{Local<UserAimInput>()->MaxPowerDistance() / 2, 0});
    EXPECT_FALSE(mark->ActiveSelf());
    Release();
    EXPECT_FALSE(mark->ActiveSelf());
}

// The pick reaches beyond a tower's body, and its feet lie further from its middle than the cancelling zone reaches.
// Wherever the press takes hold of the tower, holding still there long past a tap aims nothing and fires nothing, and
// the shortest pull that aims, or one to full power, aims straight away from the pointer's way from there.
TEST_F(InputTest, APullAimsAlongItselfWhereverThePressTookHoldOfTheTower) {
    WatchTurret();
    const Ref<Aimer> aimer = turret->GetComponent<Aimer>();
    const auto state = Local<UserInputState>();
    const float full = Local<UserAimInput>()->MaxPowerDistance();
    const float shortest = Local<UserTowerInputInfo>()->WorldCancelRadius() + 0.3f;
    const Vec2 way = Vec2{-0.8f, -0.6f};
    for (const Vec2 grip : {Vec2{0, 0}, Vec2{0, -4.2f}, Vec2{2.6f, -3.4f}, Vec2{-2.6f, -3.4f}, Vec2{3.2f, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "held at " << grip.x << ", " << grip.y << " from the middle");
        const Vec2 before = aimer->Direction();
        PressAt(pivot + grip);
        ASSERT_EQ(state->CurrentAimer, aimer) << "the pick reaches there";
        Wait(0.6f);
        EXPECT_EQ(state->State(), UserInputState::Mode::Canceling);
        EXPECT_FALSE(Local<UserAbilityInput>()->CanActivate());
        EXPECT_LT(Distance(aimer->Direction(), before), 0.001f);
        for (const float pull : {shortest, full}) {
            MoveTo(pivot + grip + way * pull);
            EXPECT_EQ(state->State(), UserInputState::Mode::Aiming) << "pulled " << pull;
            EXPECT_NEAR(Dot(aimer->Direction(), -way), 1, 1e-4f) << "pulled " << pull;
            EXPECT_NEAR(aimer->InputPower() / aimer->VelocityWhenStartedAiming(), pull / full, 0.01f);
        }
        MoveTo(pivot + grip);
        Wait(0.1f);
        Release();
        EXPECT_LT(Distance(aimer->Direction(), before), 0.001f) << "back at the grip, the pull was taken back";
    }
}

TEST_F(InputTest, TapsOpenTheMenuAndComingBackToTheTowerCancelsAndNeitherChangesTheAim) {
    WatchTurret();
    const Ref<Aimer> aimer = turret->GetComponent<Aimer>();
    const auto aim = [&] { return aimer->Direction() * aimer->Power(); };
    const Vec2 before = aim();
    for (int tap = 0; tap < 10; ++tap) {
        PressAt(pivot);
        Release();
        EXPECT_EQ(Local<UserMenuInput>()->CurrentSelected(), turret);
    }
    EXPECT_LT(Distance(aim(), before), 0.001f);

    PressAt(pivot);
    MoveTo(pivot + Vec2{9, 0});
    EXPECT_FALSE(Local<UserMenuInput>()->CurrentSelected());
    Wait(0.5f);
    MoveTo(pivot);
    EXPECT_EQ(Local<UserInputState>()->State(), UserInputState::Mode::Canceling);
    Release();
    EXPECT_LT(Distance(aim(), before), 0.001f);

    EXPECT_EQ(Local<UserTowerInput>()->PickTower(), turret);
    const auto picker = Local<UserTowerInput>();
    EXPECT_EQ(CountAllocations([&] { (void)picker->PickTower(); }), 0);
}

// A slow frame, or a tool that clicks, can bring a press and its release, and a drag's moves between them, in one
// frame. Each counts where it was: a tap lets go of its tower and opens its menu, and a flick fires.
TEST_F(InputTest, ATapOrAFlickWithinOneFrameActsAsItWouldOverManyFrames) {
    WatchTurret();
    const auto state = Local<UserInputState>();
    const auto quickly = [&](std::initializer_list<Vec2> path) {
        Input::FeedPointerDown(OnScreen(*path.begin()));
        for (const Vec2 point : path) Input::FeedPointerMove(OnScreen(point));
        Input::FeedPointerUp(OnScreen(*std::prev(path.end())));
        Step();
    };

    quickly({pivot});
    EXPECT_EQ(state->State(), UserInputState::Mode::Idle);
    EXPECT_FALSE(state->CurrentAimer);
    EXPECT_EQ(Local<UserMenuInput>()->CurrentSelected(), turret);
    Wait(0.5f);

    const Ref<Aimer> aimer = turret->GetComponent<Aimer>();
    const Vec2 before = aimer->Direction();
    quickly({pivot, pivot + Vec2{4, -3}, pivot + Vec2{8, -6}});
    EXPECT_EQ(state->State(), UserInputState::Mode::Idle);
    EXPECT_GT(Distance(aimer->Direction(), before), 0.1f);
    EXPECT_NEAR(aimer->Direction().x, -0.8f, 0.01f) << "a cancel would have put the aim back";
}

// A dialog's own buttons carry no marker of their own: the dialog they lie on takes the press for them.
TEST_F(InputTest, APressOnADialogsButtonNeverReachesTheTowerBehindIt) {
    WatchTurret();
    const Ref<Object> dialog = Instantiate(Templates::Parse(R"({
        "components": {"Canvas": {"sortingLayer": "Popup", "sortingOrder": 300}},
        "children": {"Dialog": {"extends": "Kit/Popup", "components": {"UiRect": {"anchor": "Stretch", "size": [0, 0]}},
                                "children": {"No": {"components": {"UiRect": {}, "UiImage": {}, "UiButton": {}}}}}}})"));
    Step();
    PressAt(pivot);
    EXPECT_FALSE(Local<UserTowerInput>()->PickTower());
    EXPECT_EQ(Local<UserInputState>()->State(), UserInputState::Mode::Idle);
    Release();
    Wait(0.5f);
    EXPECT_FALSE(Local<UserMenuInput>()->CurrentSelected());

    DestroyNow(dialog);
    Step();
    PressAt(pivot);
    Release();
    EXPECT_EQ(Local<UserMenuInput>()->CurrentSelected(), turret) << "the dialog closed";
}

TEST_F(InputTest, AMenuButtonSendsItsCommandAndClosesTheMenu) {
    WatchTurret();
    PressAt(pivot);
    Release();
    Wait(0.5f);
    PressAt(Local<SalvageMenuItem>()->Root()->Position().XY());
    EXPECT_TRUE(Local<UserMenuInput>()->CurrentSelected());
    (void)TakeSent();
    Release();
    EXPECT_EQ(Sent(Channel::Reliable), 1);
    EXPECT_FALSE(Local<UserMenuInput>()->CurrentSelected());
}

TEST_F(InputTest, TheButtonOnAnUnbuiltTowerAsksToSalvageIt) {
    Tune(kTurret, "BuildTime", 30);
    Start();
    const std::uint32_t id = IdOf(Place(kLeft, kTurret, OnGround(-25)));
    Watch(kLeft);
    const Ref<CancelButton> button = Find(id)->GetComponent<CancelButton>(Reach::Children);
    // A tower on the same ground may stand 4.5 away, with its level badge and bar over it.
    const Bounds pressed = button->GetComponent<Collider>()->WorldBounds();
    const float tower = Find(id)->Position().x;
    EXPECT_LE(std::max(pressed.Max().x - tower, tower - pressed.Min().x), 2.25f) << "it lies over its own tower";
    PressAt(button->GetObject().Position().XY());
    (void)TakeSent();
    Release();
    EXPECT_EQ(Sent(Channel::Reliable), 1);
}

TEST_F(InputTest, ADropIsSentOnlyNearANodeAndAwayFromTheBar) {
    Start();
    Build(kLeft, "ship-building", OnGround(-43, 3.5f));
    Service<GameLifeCycle>()->RaiseOnMatchEntranceEnd();
    PlayerOf(kLeft)->GetComponent<PlayerCurrency>()->SetCurrency(10);
    const Vec2 node = OnGround(-25);
    Watch(kLeft);
    const Ref<HotbarEntry> card = Service<HotbarManager>()->Entries().back();
    const Vec2 slot = UiRect::Of(*card->Container)->WorldRect().Center();
    for (const auto& [drop, sent] : {std::pair{slot, 0}, {node + Vec2{0, 7}, 0}, {node + Vec2{0, 5}, 1}}) {
        PressAt(slot);
        MoveTo(drop);
        EXPECT_EQ(Service<EntityGhost>()->CurrentEntity, card->Data());
        (void)TakeSent();
        Release();
        EXPECT_EQ(Sent(Channel::Reliable), sent);
        EXPECT_EQ(card->Interactable(), sent == 0);
        Wait(0.5f);
    }
}

// Near an edge of the view the dragged card's name was cut off ("Grenade Laun..."), and at the top it went under the
// clock: it moves in as far as it takes, and stays over the ghost where it fits.
TEST_F(InputTest, TheDraggedCardsLabelStaysWholeInsideTheView) {
    Start();
    Build(kLeft, "ship-building", OnGround(-43, 3.5f));
    Service<GameLifeCycle>()->RaiseOnMatchEntranceEnd();
    Watch(kLeft);
    const Ref<HotbarEntry> card = Service<HotbarManager>()->Entries().back();
    const Object& info = *Service<EntityGhost>()->GetObject().FindChild("Info");
    const std::map<std::string, Vec3> rest{{"Name", info.FindChild("Name")->LocalPosition()},
                                           {"Level", info.FindChild("Level")->LocalPosition()}};
    const Rect view = Camera::Main()->VisibleRect();
    const Rect free = WorldMessagePopUp::ViewUnderTheTop(*Camera::Main());
    ASSERT_LT(free.YMax(), view.YMax() - 2) << "the clock and the names are there";
    const Vec2 middle = view.Center();
    for (const auto& [at, fits] : {std::pair{Vec2{view.XMax() - 0.5f, middle.y}, false},
                                   {Vec2{view.XMin() + 0.5f, middle.y}, false},
                                   {Vec2{middle.x, view.YMax() - 0.5f}, false},
                                   {middle, true}}) {
        SCOPED_TRACE(testing::Message() << "dragged to " << at.x << ", " << at.y);
        PressAt(UiRect::Of(*card->Container)->WorldRect().Center());
        MoveTo(at);
        MoveTo(at);
        ASSERT_TRUE(info.ActiveInHierarchy());
        for (const auto& [part, local] : rest) {
            const Object& text = *info.FindChild(part);
            const Rect shown = Rect::FromCenter(text.Position().XY(), text.GetComponent<WorldText>()->PreferredSize());
            EXPECT_GE(shown.XMin(), view.XMin()) << part;
            EXPECT_LE(shown.XMax(), view.XMax()) << part;
            EXPECT_LE(shown.YMax(), free.YMax()) << part;
            if (fits) EXPECT_LT(Distance(text.LocalPosition(), local), 1e-3f) << part;
        }
        Release();
        Wait(1.5f);
    }
}

// The count to land the ship runs out while its card is still held where it can't land, here over the enemy's half, as
// a slow drag may be on its way to the spot meant: the ship's card is let go on the nearest spot where it can land, and
// no refusal says it may not land, since it does.
TEST_F(InputTest, AShipHeldWhereItCantLandAsTheCountEndsIsLetGoUnrefused) {
    Start();
    PlayerOf(kLeft)->GetComponent<AutoPlaceShip>()->StartCountDown();
    Watch(kLeft);
    const Ref<HotbarEntry> card = Service<HotbarManager>()->Entries().front();
    PressAt(UiRect::Of(*card->Container)->WorldRect().Center());
    MoveTo(OnGround(30));
    ASSERT_EQ(Local<UserInputState>()->State(), UserInputState::Mode::Placing);
    (void)TakeSent();
    std::vector<std::string> refusals;
    for (int frame = 0; frame < 22 * 60 && Local<UserInputState>()->State() == UserInputState::Mode::Placing; ++frame) {
        Step();
        for (const Ref<WorldText>& text : Scenes::FindAll<WorldText>()) {
            if (text->GetObject().ActiveInHierarchy() && text->Text() == "Land your ship on open ground on your half!")
                refusals.push_back(text->Text());
        }
    }
    EXPECT_EQ(Local<UserInputState>()->State(), UserInputState::Mode::Idle);
    EXPECT_EQ(Sent(Channel::Reliable), 1);
    EXPECT_TRUE(refusals.empty());
    Release();
}

// Whatever a gesture on a tower ends in (a tap that opens its menu, a button of that menu, a pull that fires, a pull
// brought back, a press let go over the hand, a tower lost while held), the next press on a card takes it.
TEST_F(InputTest, EveryGestureOnATowerLeavesTheNextCardFreeToTake) {
    Start();
    Build(kLeft, "ship-building", OnGround(-43, 3.5f));
    const std::uint32_t turretId = IdOf(Build(kLeft, kTurret, -25.0f));
    const std::uint32_t laserId = IdOf(Build(kLeft, "laser-building", -15.0f));
    const std::uint32_t doomedId = IdOf(Build(kLeft, kTurret, -33.0f));
    Service<GameLifeCycle>()->RaiseOnMatchEntranceEnd();
    Wait(6);
    PlayerOf(kLeft)->GetComponent<PlayerCurrency>()->SetCurrency(10);
    Watch(kLeft);
    const Ref<UserInputState> state = Local<UserInputState>();
    const Ref<HotbarEntry> card = Service<HotbarManager>()->Entries().back();
    const Vec2 slot = UiRect::Of(*card->Container)->WorldRect().Center();
    const auto pull = [&](const Ref<Object>& tower, Vec2 by) {
        const Vec2 at = tower->Position().XY();
        PressAt(at);
        for (int step = 1; step <= 6; ++step) MoveTo(at + by * static_cast<float>(step) / 6);
    };
    const std::vector<std::pair<std::string, std::function<void()>>> gestures = {
        {"a tap", [&] { PressAt(Find(turretId)->Position().XY()), Release(); }},
        {"the menu's button",
         [&] {
             PressAt(Find(turretId)->Position().XY()), Release(), Wait(0.5f);
             PressAt(Local<RefireMenuItem>()->Root()->Position().XY()), Release();
         }},
        {"a pull that fires", [&] { pull(Find(turretId), {-6, -4}), Release(); }},
        {"a laser's pull", [&] { pull(Find(laserId), {-6, -3}), Release(); }},
        {"a pull brought back",
         [&] { pull(Find(turretId), {-6, -4}), Wait(0.5f), MoveTo(Find(turretId)->Position().XY()), Release(); }},
        {"a pull let go over the hand", [&] { pull(Find(turretId), {0, -4}), MoveTo(slot), Release(); }},
        {"a tower lost while held",
         [&] { pull(Find(doomedId), {-6, -4}), DestroyNow(Find(doomedId)), Step(), Release(); }},
    };
    int aims = 0;
    state->OnStateChange += {this, [&](UserInputState::Mode mode) { aims += mode == UserInputState::Mode::Aiming; }};
    for (const auto& [gesture, act] : gestures) {
        act();
        Wait(0.5f);
        EXPECT_EQ(state->State(), UserInputState::Mode::Idle) << "after " << gesture;
        PressAt(slot);
        EXPECT_EQ(state->State(), UserInputState::Mode::Placing) << "a card pressed after " << gesture;
        MoveTo(slot + Vec2{0, 1});
        Release();
        Wait(0.5f);
    }
    EXPECT_EQ(aims, 5) << "each pull aimed";
}

class QuickDragTest : public InputTest, public testing::WithParamInterface<int> {};

// A quick drag from the hand, in one frame or in two cut after each of its events, drops the card where it let go.
TEST_P(QuickDragTest, AQuickDragOfACardDropsItAsASlowOneWould) {
    WatchHand();
    const Ref<HotbarEntry> card = Service<HotbarManager>()->Entries().back();
    const Vec2 slot = OnScreen(UiRect::Of(*card->Container)->WorldRect().Center());
    const Vec2 drop = OnScreen(OnGround(-25) + Vec2{0, 5});
    const std::vector<std::function<void()>> drag = {
        [&] { Input::FeedPointerDown(slot); }, [&] { Input::FeedPointerMove(Lerp(slot, drop, 0.5f)); },
        [&] { Input::FeedPointerMove(drop); }, [&] { Input::FeedPointerUp(drop); }};
    (void)TakeSent();
    for (size_t event = 0; event < drag.size(); ++event) {
        drag[event]();
        if (static_cast<int>(event) == GetParam() || event + 1 == drag.size()) Step();
    }
    EXPECT_EQ(Sent(Channel::Reliable), 1);
    EXPECT_EQ(Local<UserInputState>()->State(), UserInputState::Mode::Idle);
    EXPECT_FALSE(card->Interactable());
}

INSTANTIATE_TEST_SUITE_P(Cuts, QuickDragTest, testing::Range(0, 4));

// Going at once from one gesture to a card: the gesture's release and the press on the card come in one frame. The
// gesture ends as it would alone, a dropped card is sent, and the next card is taken.
TEST_F(InputTest, ACardPressedInTheFrameOfTheLastReleaseIsTaken) {
    Start();
    Build(kLeft, "ship-building", OnGround(-43, 3.5f));
    const std::uint32_t turretId = IdOf(Build(kLeft, kTurret, -33.0f));
    Service<GameLifeCycle>()->RaiseOnMatchEntranceEnd();
    Wait(6);
    PlayerOf(kLeft)->GetComponent<PlayerCurrency>()->SetCurrency(10);
    Watch(kLeft);
    const Ref<UserInputState> state = Local<UserInputState>();
    const std::vector<Ref<HotbarEntry>> cards = Service<HotbarManager>()->Entries();
    const auto slotOf = [](const Ref<HotbarEntry>& card) { return UiRect::Of(*card->Container)->WorldRect().Center(); };
    const Vec2 pivot = Find(turretId)->Position().XY();
    struct Case {
        std::string gesture;
        Vec2 from, to;
        bool dropsACard;
    };
    const std::vector<Case> cases = {
        {"a card's drop", slotOf(cards.back()), OnGround(-25) + Vec2{0, 5}, true},
        {"a pull that fires", pivot, pivot + Vec2{-6, -4}, false},
    };
    for (const Case& each : cases) {
        PressAt(each.from);
        for (int step = 1; step <= 8; ++step) MoveTo(Lerp(each.from, each.to, static_cast<float>(step) / 8));
        (void)TakeSent();
        const Ref<HotbarEntry> next = cards.at(1);
        Input::FeedPointerUp(OnScreen(each.to));
        Input::FeedPointerMove(OnScreen(slotOf(next)));
        Input::FeedPointerDown(OnScreen(slotOf(next)));
        Step();
        const int sent = Sent(Channel::Reliable);
        EXPECT_TRUE(each.dropsACard ? sent == 1 : sent > 0) << each.gesture << " ends as it would alone: " << sent;
        Step();
        EXPECT_EQ(state->State(), UserInputState::Mode::Placing) << "a card pressed right after " << each.gesture;
        EXPECT_EQ(state->CurrentEntity, next->Data()) << each.gesture;
        MoveTo(slotOf(next) + Vec2{0, 1});
        Release();
        Wait(4);
    }
}

// The card that the hand brings in flies from the preview to its slot, over the cards between. All along, a press takes
// the card that is drawn under the pointer, which is the flying one, never the one beneath it, and its drop is answered
// like any other.
TEST_F(InputTest, APressOnACardFlyingInTakesItAndItsDropIsAnswered) {
    WatchHand();
    const Ref<HotbarManager> hotbar = Service<HotbarManager>();
    const Ref<HotbarEntry> flying = hotbar->Entries().back();
    const Ref<HotbarEntry> passed = hotbar->Entries().at(1);
    ASSERT_NE(flying->Data()->ID(), passed->Data()->ID());
    hotbar->OnCycle(flying->Index(), flying->Data(), passed->Data());
    const Rect slot = UiRect::Of(*passed->Container)->WorldRect();
    int frames = 0;
    while (!slot.Contains(UiRect::Of(flying->GetObject())->WorldRect().Center()) && frames++ < 60) Step();
    ASSERT_LT(frames, 60) << "the card flies over the second slot";
    Input::FeedPointerDown(OnScreen(UiRect::Of(flying->GetObject())->WorldRect().Center()));
    Step();
    ASSERT_EQ(Local<UserInputState>()->State(), UserInputState::Mode::Placing);
    EXPECT_EQ(Local<UserInputState>()->CurrentEntity, flying->Data()) << "took " << passed->Data()->ID();
    // Let go outside every zone, it says so.
    MoveTo(OnGround(-2.4f, 3));
    Release();
    EXPECT_TRUE(std::ranges::any_of(Scenes::FindAll<WorldText>(), [](const Ref<WorldText>& text) {
        return text->GetObject().ActiveInHierarchy() &&
               text->Text() == "Build inside your dashed circles, clear of the enemy's!";
    }));
}

class QuickFlickTest : public InputTest, public testing::WithParamInterface<int> {};

// A pull let go of well within a tap's time, as a tool or a quick hand makes it: pressed on the tower, four moves that
// leave its body only at the third, and the release. However a slow client's frames cut those events, it fires along
// the pull and opens no menu. Each bit of the parameter ends a frame after one of the first four events.
TEST_P(QuickFlickTest, AQuickPullFiresHoweverItsEventsFallIntoFrames) {
    WatchTurret();
    const Ref<Aimer> aimer = turret->GetComponent<Aimer>();
    const Vec2 away = Vec2{4, -3}.Normalized();
    std::vector<std::function<void()>> flick = {[&] { Input::FeedPointerDown(OnScreen(pivot)); }};
    for (const float pulled : {1.0f, 2.5f, 5.0f, 8.0f}) {
        flick.emplace_back([&, pulled] { Input::FeedPointerMove(OnScreen(pivot + away * pulled)); });
    }
    flick.emplace_back([&] { Input::FeedPointerUp(OnScreen(pivot + away * 8.0f)); });
    for (size_t event = 0; event < flick.size(); ++event) {
        flick[event]();
        if ((GetParam() >> event & 1) != 0 || event + 1 == flick.size()) Step();
    }
    EXPECT_EQ(Local<UserInputState>()->State(), UserInputState::Mode::Idle);
    EXPECT_FALSE(Local<UserMenuInput>()->CurrentSelected());
    EXPECT_NEAR(Dot(aimer->Direction(), -away), 1, 0.001f) << "a cancel would have put the aim back";
}

INSTANTIATE_TEST_SUITE_P(Cuts, QuickFlickTest, testing::Range(0, 16));

// A frame's reliable packet leaves before its unreliable one, so an aim sent unreliably in the frame of the release
// would reach the server after the activation: as a new aim, it would drop the shot that a reloading tower had just
// queued, and the tower would never fire. The release's own aim goes reliably, ahead of the activation. A slow frame
// that holds the last move and the release comes at every point of the unreliable aims' rhythm.
TEST_F(InputTest, TheFrameOfAReleaseSendsNoAimBehindTheActivation) {
    WatchTurret();
    const Vec2 away = Vec2{4, -3}.Normalized();
    const auto pulled = [&](int frame) { return pivot + away * (3.0f + 0.2f * static_cast<float>(frame)); };
    // A little more than the 0.2 s between two unreliable aims.
    for (int late = 0; late <= 13; ++late) {
        PressAt(pivot);
        for (int frame = 1; frame <= 20 + late; ++frame) MoveTo(pulled(frame));
        (void)TakeSent();
        Input::FeedPointerMove(OnScreen(pulled(21 + late)));
        Input::FeedPointerUp(OnScreen(pulled(21 + late)));
        Step();
        const std::vector<Mailbox::Packet> sent = TakeSent();
        EXPECT_EQ(std::ranges::count(sent, Channel::Unreliable, &Mailbox::Packet::channel), 0)
            << late << " frames late";
        EXPECT_EQ(std::ranges::count(sent, Channel::Reliable, &Mailbox::Packet::channel), 1) << late << " frames late";
        Wait(0.5f);
    }
}

class FrozenTowerTest : public InputTest, public testing::WithParamInterface<std::pair<float, bool>> {};

// A frozen tower only reloads for longer: a quick pull out of its cancel zone aims it as it would any tower, and one
// let go inside the zone within a tap's time is a tap, which opens its menu and leaves the aim as it was.
TEST_P(FrozenTowerTest, AQuickPullAimsAFrozenTowerAndOneInsideItsCancelZoneIsATap) {
    const auto [pulled, tap] = GetParam();
    Start();
    const Ref<Object> server = Build(kLeft, kTurret, -25.0f);
    const std::uint32_t id = IdOf(server);
    Wait(6);
    server->GetComponent<Freezeable>()->Freeze(10);
    Watch(kLeft);
    turret = Find(id);
    pivot = turret->Position().XY();
    ASSERT_GT(turret->GetComponent<AbilityManager>()->CurCooldown(), 5) << "frozen";
    const Ref<Aimer> aimer = turret->GetComponent<Aimer>();
    const Vec2 before = aimer->Direction();
    const Vec2 away = Vec2{4, -3}.Normalized();
    PressAt(pivot);
    for (int step = 1; step <= 4; ++step) MoveTo(pivot + away * pulled * static_cast<float>(step) / 4);
    Release();
    EXPECT_EQ(Local<UserMenuInput>()->CurrentSelected() == turret, tap);
    if (tap) {
        EXPECT_LT(Distance(aimer->Direction(), before), 0.001f);
    } else {
        EXPECT_NEAR(Dot(aimer->Direction(), -away), 1, 0.001f);
        EXPECT_TRUE(turret->GetComponent<ShotQueueing>()->IsQueued) << "it fires once it thaws";
    }
}

// The cancel zone reaches 2 units from where the press took hold.
INSTANTIATE_TEST_SUITE_P(Pulls, FrozenTowerTest, testing::Values(std::pair{1.5f, true}, std::pair{5.0f, false}));

// Towers keep their width clear of each other and of the ship; a drop that only such room refuses says so, where the
// rising text passes over the health bars.
TEST_F(InputTest, ADropRefusedForRoomSaysWhoseAboveTheHealthBars) {
    Start();
    Build(kLeft, "ship-building", OnGround(-43, 3.5f));
    // Seven apart, with the first as near the ship as it may stand, there is no room between any of them.
    Build(kLeft, kTurret, -32.0f);
    Build(kLeft, kTurret, -25.0f);
    Service<GameLifeCycle>()->RaiseOnMatchEntranceEnd();
    PlayerOf(kLeft)->GetComponent<PlayerCurrency>()->SetCurrency(10);
    Watch(kLeft);
    const Ref<HotbarEntry> card = Service<HotbarManager>()->Entries().back();
    const Vec2 slot = UiRect::Of(*card->Container)->WorldRect().Center();
    const auto shown = [] {
        std::vector<Ref<WorldText>> texts;
        for (const Ref<WorldText>& text : Scenes::FindAll<WorldText>()) {
            if (text->GetObject().ActiveInHierarchy() && text->GetObject().Name() == "Text") texts.push_back(text);
        }
        return texts;
    };
    for (const auto& [x, reason] :
         {std::pair{-28.5f, "Too close to another tower!"}, {-38.0f, "Too close to the ship!"}}) {
        SCOPED_TRACE(reason);
        PressAt(slot);
        MoveTo(OnGround(x, 3));
        (void)TakeSent();
        Release();
        EXPECT_EQ(Sent(Channel::Reliable), 0);
        const auto texts = shown();
        ASSERT_EQ(texts.size(), 1U);
        EXPECT_EQ(texts[0]->Text(), reason);
        // The text rises from 4 above its point.
        const float lowest = texts[0]->GetObject().Parent()->Position().y + 4 - texts[0]->PreferredSize().y / 2;
        for (const Ref<Health>& health : Scenes::FindAll<Health>()) {
            if (!health->HealthBar || !health->HealthBar->ActiveInHierarchy()) continue;
            const Vec2 bar = health->HealthBar->Position().XY();
            if (std::abs(bar.x - x) < 8) EXPECT_GT(lowest, bar.y + 0.5f) << health->GetObject().Name();
        }
        Wait(4.5f);  // past the text's 4 s
    }
}

// Among crowded towers beside the ship, with lanterns hanging above them, a text lifted past every bar would come up
// far above the pointer, where a player watching the drop doesn't see it: it comes up near the pointer instead, and
// still over no health bar, the ship's included, all along its rise.
TEST_F(InputTest, ADropRefusedInACrowdSaysSoNearThePointerAndOverNoBar) {
    Start();
    Build(kLeft, "ship-building", OnGround(-43, 3.5f));
    for (const float x : {-32.0f, -25.0f, -18.0f}) Build(kLeft, kTurret, x);
    Build(kLeft, "lantern-building", OnGround(-29, 9));
    Build(kLeft, "lantern-building", OnGround(-22, 13));
    Service<GameLifeCycle>()->RaiseOnMatchEntranceEnd();
    PlayerOf(kLeft)->GetComponent<PlayerCurrency>()->SetCurrency(10);
    Watch(kLeft);
    const Ref<HotbarEntry> card = Service<HotbarManager>()->Entries().back();
    const Vec2 slot = UiRect::Of(*card->Container)->WorldRect().Center();
    const std::vector<Rect> bars = DrawnBars();
    ASSERT_EQ(bars.size(), 6U);
    // About 30 px at 1280 by 720.
    constexpr float kNear = 3;
    for (const float x : {-28.5f, -21.5f}) {
        SCOPED_TRACE(x);
        const Vec2 drop = OnGround(x, 3);
        PressAt(slot);
        MoveTo(drop);
        Release();
        Ref<WorldText> shown;
        for (const Ref<WorldText>& text : Scenes::FindAll<WorldText>()) {
            if (text->GetObject().ActiveInHierarchy() && text->GetObject().Name() == "Text") shown = text;
        }
        ASSERT_TRUE(shown);
        std::optional<Rect> swept;
        while (shown->GetObject().ActiveInHierarchy()) {
            const Rect now = Rect::FromCenter(shown->GetObject().Position().XY(), shown->PreferredSize());
            swept = swept ? swept->Union(now) : now;
            Step();
        }
        ASSERT_TRUE(swept);
        EXPECT_LE(std::max({swept->YMin() - drop.y, drop.y - swept->YMax(), 0.0f}), kNear);
        EXPECT_TRUE(swept->XMin() < drop.x && drop.x < swept->XMax());
        for (const Rect bar : bars) {
            EXPECT_FALSE(bar.Overlaps(*swept)) << "a bar at " << bar.Center().x << ", " << bar.Center().y;
        }
    }
}

// A drop on the ground before the ship, under its bar and name, with a gun behind the ship and one further on: the
// reason comes up at the drop all along its show, over no bar, and the log says where on the field it is drawn. The
// place of the text's object, which the log gave alone, lies 4 to 7 under the text: a text that stood 1 to 4 under the
// drop read in the log as 9 under it, in the ground.
TEST_F(InputTest, ADropRefusedBeforeTheShipSaysWhyAtTheDropAndTheLogSaysWhereItIsDrawn) {
    Start();
    Build(kLeft, "ship-building", OnGround(-43, 3.5f));
    for (const float x : {-53.5f, -22.5f}) Build(kLeft, kTurret, x);
    Service<GameLifeCycle>()->RaiseOnMatchEntranceEnd();
    PlayerOf(kLeft)->GetComponent<PlayerCurrency>()->SetCurrency(10);
    Watch(kLeft);
    const std::vector<Rect> bars = DrawnBars();
    ASSERT_EQ(bars.size(), 3U);
    std::vector<std::string> logged;
    const EngineLogListener listener([&](LogKind, std::string_view text) {
        if (text.find("Showing 'DropTooNearShip'") != std::string_view::npos) logged.emplace_back(text);
    });
    const Ref<HotbarEntry> card = Service<HotbarManager>()->Entries().back();
    const Vec2 drop = OnGround(-40, 0.5f);
    PressAt(UiRect::Of(*card->Container)->WorldRect().Center());
    MoveTo(drop);
    (void)TakeSent();
    Release();
    EXPECT_EQ(Sent(Channel::Reliable), 0);
    Ref<WorldText> shown;
    for (const Ref<WorldText>& text : Scenes::FindAll<WorldText>()) {
        if (text->GetObject().ActiveInHierarchy() && text->Text() == "Too close to the ship!") shown = text;
    }
    ASSERT_TRUE(shown);
    std::optional<Rect> first;
    std::optional<Rect> swept;
    while (shown->GetObject().ActiveInHierarchy()) {
        const Rect now = Rect::FromCenter(shown->GetObject().Position().XY(), shown->PreferredSize());
        if (!first) first = now;
        swept = swept ? swept->Union(now) : now;
        Step();
    }
    ASSERT_TRUE(first && swept);
    // About 45 px at 1280 by 720, from the drop to the nearest edge of the text.
    constexpr float kAtTheDrop = 4.5f;
    EXPECT_LE(std::max({swept->YMin() - drop.y, drop.y - swept->YMax(), 0.0f}), kAtTheDrop);
    EXPECT_TRUE(swept->XMin() < drop.x && drop.x < swept->XMax());
    for (const Rect bar : bars)
        EXPECT_FALSE(bar.Overlaps(*swept)) << "a bar at " << bar.Center().x << ", " << bar.Center().y;
    ASSERT_EQ(logged.size(), 1U);
    const std::size_t at = logged[0].find("its text first over (");
    ASSERT_NE(at, std::string::npos) << logged[0];
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    ASSERT_EQ(std::sscanf(logged[0].c_str() + at, "its text first over (%f, %f, %f, %f)", &x, &y, &width, &height), 4)
        << logged[0];
    // Its first frame has it a little on its way up.
    constexpr float kFirstStep = 0.1f;
    EXPECT_NEAR(x, first->XMin(), kFirstStep) << logged[0];
    EXPECT_NEAR(y, first->YMin(), kFirstStep) << logged[0];
    EXPECT_NEAR(width, first->width, kFirstStep) << logged[0];
    EXPECT_NEAR(height, first->height, kFirstStep) << logged[0];
}

// While the guide speaks it hangs over the top of the field: the drone with its bubble beside it, or a lesson's box. A
// refusal under it comes up elsewhere near the pointer, never behind what the guide shows nor over the players' names
// above it, all along its rise.
TEST_F(InputTest, ADropRefusedUnderTheGuideSaysSoWhereTheGuideDoesNotHideIt) {
    Start();
    const Vec2 ship = OnGround(-43, 3.5f);
    Build(kLeft, "ship-building", ship);
    Service<GameLifeCycle>()->RaiseOnMatchEntranceEnd();
    PlayerOf(kLeft)->GetComponent<PlayerCurrency>()->SetCurrency(10);
    Watch(kLeft);
    const Ref<Object> drone = Instantiate(Templates::Parse(R"({"extends": "Battle/Guide"})"));
    const Ref<TutorialCharacterManager> manager = drone->GetComponent<TutorialCharacterManager>();
    const Ref<TutorialDialog> box = TutorialDialog::Instance;
    ASSERT_TRUE(box);
    // In pixels.
    const auto onScreen = [](const UiRect& rect) {
        const Ref<Camera> camera = rect.GetComponent<Canvas>(Reach::Parents)->GetCamera();
        const Vec2 a = camera->WorldToScreen(Vec3(rect.WorldRect().Min(), 0)).XY();
        const Vec2 b = camera->WorldToScreen(Vec3(rect.WorldRect().Max(), 0)).XY();
        return Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
    };
    const auto speakFrom = [&](TutorialCharacterPosition place, TooltipAlignment bubble) {
        return [&, place, bubble] {
            manager->SetFacing(ScreenSide::Left);
            manager->SetToConfiguredLocation(place);
            manager->ShowDrone();
            manager->SetTextOrientation(bubble);
            manager->UpdateTextContentId(Assets::Load<ContentId>("Tut_Ai_Gun"));
        };
    };
    // Some 40 px under the first part, a little left of its middle.
    const auto underIt = [](Rect part) {
        return Camera::Main()->ScreenToWorld(Vec3(part.Center().x - 100, part.YMin() - 40, 0)).XY();
    };
    const struct {
        const char* guide;
        std::function<void()> speak;
        Ref<Object> root;
        std::vector<std::string> parts;
        const char* card;
        std::function<Vec2(Rect)> drop;
        std::vector<Vec2> dropsBefore;  // whose texts are still up
    } guides[] = {{"under the drone's bubble",
                   speakFrom(TutorialCharacterPosition::TR, TooltipAlignment::LEFT),
                   drone,
                   {"Bubble/Body", "Character/Image"},
                   "",
                   underIt,
                   {}},
                  // Where below is the ship's bar and name and beside it the bubble, the text was lifted past the
                  // drone onto the player's name.
                  {"a lantern in the air over the ship, just under the drone",
                   speakFrom(TutorialCharacterPosition::TL, TooltipAlignment::RIGHT),
                   drone,
                   {"Character/Image", "Bubble/Body"},
                   "lantern-building",
                   [&](Rect) { return ship + Vec2(0, 14); },
                   {}},
                  // And where the texts of the drops before take the places left below and beside, the newest goes
                  // over them, not onto the name.
                  {"a lantern over the ship under the drone, after two more",
                   speakFrom(TutorialCharacterPosition::TL, TooltipAlignment::RIGHT),
                   drone,
                   {"Character/Image", "Bubble/Body"},
                   "lantern-building",
                   [&](Rect) { return ship + Vec2(0, 14); },
                   {ship + Vec2(-14, 4), ship + Vec2(-14, -3)}},
                  {"under a lesson's box",
                   [&] { box->ShowDialogList({ContentIdMapping{.Id = 1, .ContentId = ContentId::Empty}}); },
                   box->GetObject(),
                   {"Box/Panel", "Box/Character"},
                   "",
                   underIt,
                   {}}};
    // The guide speaks from under a player's name, which a text lifted past the guide would cover instead.
    std::vector<Rect> plates;
    for (const char* plate : {"LeftPlate/Panel", "RightPlate/Panel"}) {
        const Ref<Object> panel = StarCountDisplay::Instance->GetObject().FindChild(plate);
        ASSERT_TRUE(panel) << plate;
        plates.push_back(onScreen(*UiRect::Of(*panel)));
    }
    for (const auto& guide : guides) {
        SCOPED_TRACE(guide.guide);
        guide.speak();
        Wait(1);
        // What the guide shows, then the names.
        std::vector<Rect> shown;
        for (const std::string& path : guide.parts) {
            shown.push_back(onScreen(*UiRect::Of(*guide.root->FindChild(path))));
            ASSERT_GT(shown.back().Size().x, 10) << path;
        }
        std::ranges::copy(plates, std::back_inserter(shown));
        const Vec2 drop = guide.drop(shown.front());
        Ref<HotbarEntry> card;
        for (const Ref<HotbarEntry>& entry : Service<HotbarManager>()->Entries()) {
            if (!*guide.card || entry->Data()->ID() == guide.card) card = entry;
        }
        ASSERT_TRUE(card) << guide.card;
        const auto up = [] {
            std::vector<Ref<WorldText>> texts;
            for (const Ref<WorldText>& each : Scenes::FindAll<WorldText>()) {
                if (each->GetObject().ActiveInHierarchy() && each->GetObject().Name() == "Text") texts.push_back(each);
            }
            return texts;
        };
        for (const Vec2 before : guide.dropsBefore) {
            PressAt(UiRect::Of(*card->Container)->WorldRect().Center());
            MoveTo(before);
            Release();
        }
        const std::vector<Ref<WorldText>> earlier = up();
        ASSERT_EQ(earlier.size(), guide.dropsBefore.size());
        PressAt(UiRect::Of(*card->Container)->WorldRect().Center());
        MoveTo(drop);
        Release();
        Ref<WorldText> text;
        for (const Ref<WorldText>& each : up()) {
            if (std::ranges::find(earlier, each) == earlier.end()) text = each;
        }
        ASSERT_TRUE(text);
        int frames = 0;
        while (text->GetObject().ActiveInHierarchy()) {
            const Rect now = Rect::FromCenter(text->GetObject().Position().XY(), text->PreferredSize());
            const Vec2 a = OnScreen(now.Min());
            const Vec2 b = OnScreen(now.Max());
            const Rect seen =
                Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
            const bool hidden = std::ranges::any_of(shown, [&](Rect part) { return part.Overlaps(seen); });
            EXPECT_FALSE(hidden) << text->Text() << " at " << seen.Center().x << ", " << seen.Center().y << " after "
                                 << frames << " frames";
            if (hidden) break;
            ++frames;
            Step();
        }
        EXPECT_GT(frames, 0);
        manager->HideDrone();
        manager->HideText();
        Wait(3);
    }
}

// The guide can start to speak over a text that is already up: it spoke over the ship's "landed by itself" just as the
// ship came down, and only the end of the line showed beside its bubble. The text moves where it is read.
TEST_F(InputTest, ATextThatTheGuideComesUpOverMovesWhereTheGuideDoesNotHideIt) {
    Start();
    Build(kLeft, "ship-building", OnGround(-43, 3.5f));
    Service<GameLifeCycle>()->RaiseOnMatchEntranceEnd();
    Watch(kLeft);
    const Ref<Object> drone = Instantiate(Templates::Parse(R"({"extends": "Battle/Guide"})"));
    const Ref<TutorialCharacterManager> manager = drone->GetComponent<TutorialCharacterManager>();
    const auto speak = [&] {
        manager->SetFacing(ScreenSide::Left);
        manager->SetToConfiguredLocation(TutorialCharacterPosition::TR);
        manager->ShowDrone();
        manager->SetTextOrientation(TooltipAlignment::LEFT);
        manager->UpdateTextContentId(Assets::Load<ContentId>("Tut_Ai_Gun"));
    };
    const auto onScreen = [](Rect world) {
        const Vec2 a = OnScreen(world.Min());
        const Vec2 b = OnScreen(world.Max());
        return Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
    };
    const auto bubble = [&] {
        const Ref<UiRect> body = UiRect::Of(*drone->FindChild("Bubble/Body"));
        const Ref<Camera> camera = body->GetComponent<Canvas>(Reach::Parents)->GetCamera();
        const Vec2 a = camera->WorldToScreen(Vec3(body->WorldRect().Min(), 0)).XY();
        const Vec2 b = camera->WorldToScreen(Vec3(body->WorldRect().Max(), 0)).XY();
        return Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
    };
    // Where the bubble will be, measured once and then hidden again.
    speak();
    Wait(1);
    const Rect where = bubble();
    ASSERT_GT(where.Size().x, 10);
    manager->HideDrone();
    manager->HideText();
    Wait(3);
    // A refusal in the air under the bubble's middle, whose text rises into it.
    const Vec2 drop = Camera::Main()->ScreenToWorld(Vec3(where.Center().x, where.Center().y, 0)).XY() - Vec2(0, 5.5f);
    const Ref<HotbarEntry> card = Service<HotbarManager>()->Entries().front();
    PressAt(UiRect::Of(*card->Container)->WorldRect().Center());
    MoveTo(drop);
    Release();
    Ref<WorldText> text;
    for (const Ref<WorldText>& each : Scenes::FindAll<WorldText>()) {
        if (each->GetObject().ActiveInHierarchy() && each->GetObject().Name() == "Text") text = each;
    }
    ASSERT_TRUE(text);
    const auto seen = [&] {
        return onScreen(Rect::FromCenter(text->GetObject().Position().XY(), text->PreferredSize()));
    };
    ASSERT_TRUE(seen().Overlaps(where)) << "the text first where the bubble comes";
    speak();
    // From the frame in which the bubble comes up, all along the rest of the rise.
    int frames = 0;
    while (text->GetObject().ActiveInHierarchy()) {
        Step();
        if (!manager->BubbleShown() || !text->GetObject().ActiveInHierarchy()) continue;
        const bool hidden = seen().Overlaps(bubble());
        EXPECT_FALSE(hidden) << text->Text() << " at " << seen().Center().x << ", " << seen().Center().y << " after "
                             << frames << " frames";
        if (hidden) break;
        ++frames;
    }
    EXPECT_GT(frames, 0);
}

// A press on a reloading tower says so once, however often it comes, and the text goes as soon as the tower has
// reloaded.
TEST_F(InputTest, AReloadingTowerSaysSoOnceAndNoLongerThanItReloads) {
    Start();
    const Ref<Object> server = Build(kLeft, kTurret, -25.0f);
    const std::uint32_t id = IdOf(server);
    const auto manager = server->GetComponent<AbilityManager>();
    Fire(server, {6, 6});
    const std::size_t fired = FrameNumber();
    for (int press = 0; press < 3; ++press) {
        Wait(0.15f);
        ASSERT_FALSE(manager->CanQueue());
        EXPECT_FALSE(manager->TryActivate());
    }
    Wait(manager->TimeLeft() + 1);

    BecomeClientWithView(kLeft, fired);
    const auto client = Find(id)->GetComponent<AbilityManager>();
    bool said = false;
    while (client->IsOnCooldown()) {
        Step();
        ASSERT_LE(ReloadingTexts(), 1);
        said = said || ReloadingTexts() == 1;
    }
    EXPECT_TRUE(said);
    Step();
    EXPECT_EQ(ReloadingTexts(), 0) << "the tower has reloaded";
}

// A press refused shortly before the half of the cooldown, from which on a press is queued, says "Reloading" only
// until then: the offer to fire again never stands beside it.
TEST_F(InputTest, TheOfferToFireAgainAndStillReloadingNeverStandTogether) {
    Tune(kTurret, "Cooldown", 4);
    Start();
    const Ref<Object> server = Build(kLeft, kTurret, -25.0f);
    const std::uint32_t id = IdOf(server);
    const auto manager = server->GetComponent<AbilityManager>();
    Fire(server, {6, 6});
    const std::size_t fired = FrameNumber();
    ASSERT_TRUE(WaitFor([&] { return manager->CurCooldown() < manager->TotalCooldown() / 2 + 0.4f; }));
    ASSERT_FALSE(manager->CanQueue());
    EXPECT_FALSE(manager->TryActivate());
    Wait(manager->TimeLeft() + 1);

    BecomeClientWithView(kLeft, fired);
    const auto client = Find(id)->GetComponent<AbilityManager>();
    const Ref<QueueButton> offer = Find(id)->GetComponent<QueueButton>(Reach::Children);
    ASSERT_TRUE(offer);
    bool said = false;
    bool offered = false;
    while (client->IsOnCooldown()) {
        Step();
        const bool saying = ReloadingTexts() > 0;
        const bool offering = offer->Group->Alpha() > 0;
        EXPECT_FALSE(saying && offering) << "with " << client->CurCooldown() << " left";
        said = said || saying;
        offered = offered || offering;
    }
    EXPECT_TRUE(said);
    EXPECT_TRUE(offered);
}

// Presses on two reloading towers side by side, and again on the first, leave one text for each tower, and neither
// is drawn over the other: read together they ran into one another.
TEST_F(InputTest, ReloadingTowersSideBySideSaySoWithoutCoveringEachOther) {
    Start();
    const Ref<Object> first = Build(kLeft, kTurret, -25.0f);
    const Ref<Object> second = Build(kLeft, kTurret, -20.5f);
    Fire(first, {6, 6});
    const std::size_t fired = FrameNumber();
    Fire(second, {6, 6});
    for (const Ref<Object>& tower : {first, second, first}) {
        Wait(0.1f);
        ASSERT_FALSE(tower->GetComponent<AbilityManager>()->CanQueue());
        EXPECT_FALSE(tower->GetComponent<AbilityManager>()->TryActivate());
    }
    Wait(second->GetComponent<AbilityManager>()->TimeLeft() + 1);
    const std::uint32_t id = IdOf(second);

    BecomeClientWithView(kLeft, fired);
    const auto client = Find(id)->GetComponent<AbilityManager>();
    std::ptrdiff_t most = 0;
    while (client->IsOnCooldown()) {
        Step();
        std::vector<Rect> texts;
        for (const Ref<WorldText>& text : Scenes::FindAll<WorldText>()) {
            if (!text->GetObject().ActiveInHierarchy() || text->Text() != "Reloading") continue;
            texts.push_back(Rect::FromCenter(text->GetObject().Position().XY(), text->PreferredSize()));
        }
        ASSERT_LE(texts.size(), 2U) << "one for each tower";
        most = std::max(most, std::ssize(texts));
        for (std::size_t i = 1; i < texts.size(); ++i) {
            EXPECT_FALSE(texts[0].Overlaps(texts[i])) << "with " << client->CurCooldown() << " left";
        }
    }
    EXPECT_EQ(most, 2) << "both towers said so at once";
}

// A press on a reloading tower beside one that offers to fire again says so over neither that offer nor its queued
// label: drawn over "FIRE", the two read as one garbled line.
TEST_F(InputTest, AReloadingTowersTextLeavesTheOfferToFireBesideItInView) {
    Tune(kTurret, "Cooldown", 4);
    Start();
    const Ref<Object> reloading = Build(kLeft, kTurret, -25.0f);
    const Ref<Object> ready = Build(kLeft, kTurret, -20.5f);
    Fire(ready, {6, 6});
    const std::size_t fired = FrameNumber();
    Wait(2.5f);
    Fire(reloading, {6, 6});
    Wait(0.1f);
    EXPECT_FALSE(reloading->GetComponent<AbilityManager>()->TryActivate());
    Wait(4);
    const std::uint32_t id = IdOf(ready);

    BecomeClientWithView(kLeft, fired);
    const Ref<QueueButton> offer = Find(id)->GetComponent<QueueButton>(Reach::Children);
    ASSERT_TRUE(offer);
    int together = 0;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        Step();
        if (offer->Group->Alpha() < 1) continue;
        const Rect button = UiRect::Of(offer->Button->GetObject())->WorldRect();
        for (const Ref<WorldText>& text : Scenes::FindAll<WorldText>()) {
            if (!text->GetObject().ActiveInHierarchy() || text->Text() != "Reloading") continue;
            ++together;
            EXPECT_FALSE(Rect::FromCenter(text->GetObject().Position().XY(), text->PreferredSize()).Overlaps(button))
                << "at frame " << frame;
        }
    }
    EXPECT_GT(together, 0) << "the text and the offer stood together";
}

// A reloading tower's word stands over that tower wherever it stands, in a row of towers that offer to fire and beside
// the ship: kept clear of the ship's bar and name, it came up some seven units higher than its neighbours' words, far
// over the ship, where a player no longer took it for that tower's.
TEST_F(InputTest, AReloadingTowersWordStandsOverItBesideTheShipAndInARow) {
    Tune(kTurret, "Cooldown", 6);
    Start();
    Build(kLeft, "ship-building", OnGround(-43, 3.5f));
    std::vector<Ref<Object>> towers;
    for (const float x : {-35.0f, -30.5f, -26.0f, -21.5f, -17.0f}) towers.push_back(Build(kLeft, kTurret, x));
    for (const std::size_t offering : {1U, 3U}) Fire(towers[offering], {6, 6});
    const std::size_t fired = FrameNumber();
    Wait(3.5f);
    for (const std::size_t refused : {0U, 2U, 4U}) {
        Fire(towers[refused], {6, 6});
        Wait(0.3f);
        EXPECT_FALSE(towers[refused]->GetComponent<AbilityManager>()->TryActivate());
    }
    Wait(3);
    std::vector<std::uint32_t> ids;
    for (const Ref<Object>& tower : towers) ids.push_back(IdOf(tower));

    BecomeClientWithView(kLeft, fired);
    // The word's middle ends its rise 7 over the tower; among labels it may stand a little higher.
    constexpr float kHighest = 11;
    std::set<std::uint32_t> said;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        Step();
        for (const Ref<WorldText>& text : Scenes::FindAll<WorldText>()) {
            if (!text->GetObject().ActiveInHierarchy() || text->Text() != "Reloading") continue;
            const Vec2 at = text->GetObject().Position().XY();
            const auto over = std::ranges::find_if(
                ids, [&](std::uint32_t id) { return std::abs(Find(id)->Position().x - at.x) < 2.25f; });
            ASSERT_NE(over, ids.end()) << "a word at " << at.x << " over no tower";
            said.insert(*over);
            EXPECT_LE(at.y - Find(*over)->Position().y, kHighest) << "over the tower at " << Find(*over)->Position().x;
        }
    }
    EXPECT_EQ(said.size(), 3U) << "each refused tower said so";
}

// Three towers of a cluster pressed while they reload say so at once, and each text keeps clear, all along its rise,
// of every label that shows meanwhile, another tower's or its own: the offers to fire that come up beside it, the dials
// that count down under the towers, and the bars with their level badges. Nine units wide, the word stood over both
// neighbours' offers, and one that found no room above came up under the towers, over their dials.
TEST_F(InputTest, ReloadingTowersOfAClusterSaySoOverNoLabelOfAnyTower) {
    Tune(kTurret, "Cooldown", 4);
    Start();
    std::vector<Ref<Object>> towers;
    for (const float x : {-29.5f, -25.0f, -20.5f, -16.0f}) towers.push_back(Build(kLeft, kTurret, x));
    Fire(towers[0], {6, 6});
    Fire(towers[3], {6, 6});
    const std::size_t fired = FrameNumber();
    Wait(1.5f);
    Fire(towers[1], {6, 6});
    Fire(towers[2], {6, 6});
    Wait(0.1f);
    for (const std::size_t refused : {1U, 2U, 3U}) {
        EXPECT_FALSE(towers[refused]->GetComponent<AbilityManager>()->TryActivate());
    }
    Wait(5);
    const std::size_t end = FrameNumber();
    std::vector<std::uint32_t> ids;
    for (const Ref<Object>& tower : towers) ids.push_back(IdOf(tower));

    BecomeClientWithView(kLeft, fired);
    const auto drawn = [](const Object& part) {
        std::optional<Rect> area;
        part.ForEachComponent<SpriteRenderer>(
            [&](const SpriteRenderer& sprite) { area = area ? area->Union(sprite.WorldRect()) : sprite.WorldRect(); },
            Reach::ActiveChildren);
        return area;
    };
    std::ptrdiff_t most = 0;
    int besideAnOffer = 0;
    while (FrameNumber() < end) {
        Step();
        std::vector<std::pair<std::string, Rect>> labels;
        for (const std::uint32_t id : ids) {
            const Ref<Object> tower = Find(id);
            const std::string whose = " of the tower at " + std::to_string(tower->Position().x);
            const Ref<QueueButton> button = tower->GetComponent<QueueButton>(Reach::Children);
            if (button->Group->Alpha() > 0)
                labels.emplace_back("the offer" + whose, UiRect::Of(button->Button->GetObject())->WorldRect());
            if (button->QueuedTextGroup->Alpha() > 0)
                labels.emplace_back("the queued label" + whose,
                                    UiRect::Of(button->QueuedTextGroup->GetObject())->WorldRect());
            if (const auto dial = drawn(tower->GetComponent<TimerUIDisplay>(Reach::Children)->GetObject()))
                labels.emplace_back("the dial" + whose, *dial);
            if (const auto bar = drawn(*tower->GetComponent<Health>()->HealthBar))
                labels.emplace_back("the bar" + whose, *bar);
        }
        std::vector<Rect> texts;
        for (const Ref<WorldText>& text : Scenes::FindAll<WorldText>()) {
            if (text->GetObject().ActiveInHierarchy() && text->Text() == "Reloading")
                texts.push_back(Rect::FromCenter(text->GetObject().Position().XY(), text->PreferredSize()));
        }
        most = std::max(most, std::ssize(texts));
        for (const Rect text : texts) {
            for (const auto& [what, label] : labels) {
                if (what.starts_with("the offer")) ++besideAnOffer;
                EXPECT_FALSE(text.Overlaps(label)) << "a text at " << text.Center().x << " over " << what;
            }
        }
    }
    // Large enough to read, three words side by side would cover one another: the newest replaces the one it would
    // cover.
    EXPECT_EQ(most, 2) << "two of the three said so at once";
    EXPECT_GT(besideAnOffer, 0) << "offers came up while texts stood";
}

// A tower pressed while another text stands over its cluster, such as a drop refused there, says that it reloads over
// itself and ends the other: kept clear of it, the word came up some 16 units over the tower, and stood there alone,
// with no tower under it, once the other had gone.
TEST_F(InputTest, AReloadingTowersWordComesUpOverItEvenWhileAnotherTextStandsThere) {
    Tune(kTurret, "Cooldown", 8);
    Start();
    Build(kRight, "ship-building", OnGround(22, 3.5f));
    std::vector<Ref<Object>> towers;
    for (const float x : {-4.5f, 0.0f, 4.5f, 9.0f}) towers.push_back(Build(kRight, kTurret, x));
    Service<GameLifeCycle>()->RaiseOnMatchEntranceEnd();
    PlayerOf(kRight)->GetComponent<PlayerCurrency>()->SetCurrency(10);
    const Ref<Object>& pressed = towers[2];
    Fire(pressed, {-6, 6});
    const std::size_t fired = FrameNumber();
    Wait(2.5f);
    const std::size_t refused = FrameNumber();
    ASSERT_FALSE(pressed->GetComponent<AbilityManager>()->TryActivate());
    Wait(4);
    const std::size_t end = FrameNumber();
    const std::uint32_t id = IdOf(pressed);

    BecomeClientWithView(kRight, fired);
    while (FrameNumber() + 30 < refused) Step();
    const Ref<HotbarEntry> card = Service<HotbarManager>()->Entries().back();
    PressAt(UiRect::Of(*card->Container)->WorldRect().Center());
    MoveTo(OnGround(3.5f, 3));
    Release();
    const auto texts = [](std::string_view wanted) {
        std::vector<Ref<WorldText>> found;
        for (const Ref<WorldText>& text : Scenes::FindAll<WorldText>()) {
            if (text->GetObject().ActiveInHierarchy() && text->Text() == wanted) found.push_back(text);
        }
        return found;
    };
    ASSERT_EQ(texts("Too close to another tower!").size(), 1U);
    const Vec2 tower = Find(id)->Position().XY();
    int frames = 0;
    while (FrameNumber() < end) {
        Step();
        for (const Ref<WorldText>& word : texts("Reloading")) {
            ++frames;
            const Vec2 at = word->GetObject().Position().XY();
            // Its rise ends 7 over the tower, and a short lift may clear its own bar.
            EXPECT_LE(at.y - tower.y, 9) << "at frame " << frames;
            EXPECT_LT(std::abs(at.x - tower.x), 2.5f) << "at frame " << frames;
            const Rect drawn = Rect::FromCenter(at, word->PreferredSize());
            for (const Ref<WorldText>& other : texts("Too close to another tower!")) {
                EXPECT_FALSE(
                    drawn.Overlaps(Rect::FromCenter(other->GetObject().Position().XY(), other->PreferredSize())))
                    << "the two texts over each other";
            }
        }
    }
    EXPECT_GT(frames, 60) << "the tower said that it reloads";
}

// Whatever refuses a drop, its reason comes up where the player reads it whole, all along its rise: inside the window
// and under none of what is drawn over the field, the hand, the players' names, the clock and the guide's box, even
// where the labels of a crowded cluster leave it no clear place near the pointer.
TEST_F(InputTest, ARefusedDropSaysWhyWhereNothingDrawnOverTheFieldHidesIt) {
    Tune(kTurret, "Cooldown", 6);
    Start();
    Build(kRight, "ship-building", OnGround(36, 3.5f));
    std::vector<Ref<Object>> towers;
    for (const float x : {25.0f, 20.5f, 16.0f, 11.5f, 7.0f}) towers.push_back(Build(kRight, kTurret, x));
    Build(kRight, "lantern-building", OnGround(22, 9));
    for (const Ref<Object>& tower : towers) Fire(tower, {-6, 6});
    Wait(3.5f);
    // Two shots queued, and offers to fire over the rest, with every dial counting down.
    for (const std::size_t queued : {1U, 3U}) towers[queued]->GetComponent<AbilityManager>()->TryActivate();
    Service<GameLifeCycle>()->RaiseOnMatchEntranceEnd();
    PlayerOf(kRight)->GetComponent<PlayerCurrency>()->SetCurrency(10);
    Watch(kRight);
    // As an ordinary match shows it; this one has no round timer.
    const Ref<Object> clock = Service<RoundTimerDisplay>()->timerRoot;
    clock->SetActive(true);
    ASSERT_TRUE(clock->ActiveInHierarchy());
    const Ref<TutorialDialog> guide = TutorialDialog::Instance;
    ASSERT_TRUE(guide);
    // In pixels.
    const auto onScreen = [](const UiRect& rect) {
        const Ref<Camera> camera = rect.GetComponent<Canvas>(Reach::Parents)->GetCamera();
        const Vec2 a = camera->WorldToScreen(Vec3(rect.WorldRect().Min(), 0)).XY();
        const Vec2 b = camera->WorldToScreen(Vec3(rect.WorldRect().Max(), 0)).XY();
        return Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
    };
    const auto drawnOver = [&] {
        std::vector<std::pair<std::string, Rect>> parts{
            {"the hand", onScreen(*UiRect::Of(Scenes::FindAll<HotbarBacking>().at(0)->GetObject()))},
            {"the clock", onScreen(*UiRect::Of(*clock))}};
        for (const Ref<UiRect>& plate : StarCountDisplay::Instance->Plates())
            parts.emplace_back("a name", onScreen(*plate));
        if (guide->ShowingDialog()) {
            for (const char* part : {"Box/Panel", "Box/Character"})
                parts.emplace_back("the guide's box", onScreen(*UiRect::Of(*guide->GetObject().FindChild(part))));
        }
        return parts;
    };
    const Rect window = Rect::FromMinMax({}, Screen::Size());
    const auto under = [](const Rect& part, float below) {
        return Camera::Main()->ScreenToWorld(Vec3(part.Center().x, part.YMin() - below, 0)).XY();
    };
    const struct {
        const char* drop;
        const char* card;
        std::function<Vec2()> at;
        const char* reason;
        bool locked = false;
    } drops[] = {
        {"in the air just under the clock", "machine-gun-building",
         [&] { return under(onScreen(*UiRect::Of(*clock)), 20); },
         "Build inside your dashed circles, clear of the enemy's!"},
        {"between two towers of the cluster", "machine-gun-building", [&] { return OnGround(18.25f, 1); },
         "Too close to another tower!"},
        {"under the cluster's labels, beside the ship", "machine-gun-building", [&] { return OnGround(29, 1); },
         "Too close to another tower!"},
        {"beside a tower while the guide speaks and the hand is locked", "basic-turret-building",
         [&] { return OnGround(9.25f, 1); }, "That card is locked!", true},
    };
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.drop);
        if (drop.locked) {
            guide->ShowDialogList(
                {ContentIdMapping{.Id = 1, .ContentId = Assets::Load<ContentId>("Tutorial_BuildLanternShield")}});
            // As the lesson's locks reach the client.
            const auto hand = Service<LocalPlayer>()->GetComponent<EntityHandManager>();
            for (int slot = 0; slot < 5; ++slot) hand->SetCardLock(slot, true);
            Wait(0.5f);
        }
        Ref<HotbarEntry> card;
        for (const Ref<HotbarEntry>& entry : Service<HotbarManager>()->Entries()) {
            if (entry->Data()->ID() == drop.card) card = entry;
        }
        ASSERT_TRUE(card);
        PressAt(UiRect::Of(*card->Container)->WorldRect().Center());
        MoveTo(drop.at());
        (void)TakeSent();
        Release();
        EXPECT_EQ(Sent(Channel::Reliable), 0);
        Ref<WorldText> text;
        for (const Ref<WorldText>& each : Scenes::FindAll<WorldText>()) {
            if (each->GetObject().ActiveInHierarchy() && each->Text() == drop.reason) text = each;
        }
        ASSERT_TRUE(text) << drop.reason;
        int frames = 0;
        while (text->GetObject().ActiveInHierarchy()) {
            const Rect now = Rect::FromCenter(text->GetObject().Position().XY(), text->PreferredSize());
            const Vec2 a = OnScreen(now.Min());
            const Vec2 b = OnScreen(now.Max());
            const Rect seen =
                Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
            bool readable = window.Contains(seen.Min()) && window.Contains(seen.Max());
            EXPECT_TRUE(readable) << "at " << seen.Center().x << ", " << seen.Center().y << " after " << frames
                                  << " frames";
            for (const auto& [what, part] : drawnOver()) {
                const bool hidden = part.Overlaps(seen);
                EXPECT_FALSE(hidden) << "under " << what << " at " << seen.Center().x << ", " << seen.Center().y
                                     << " after " << frames << " frames";
                readable = readable && !hidden;
            }
            if (!readable) break;
            ++frames;
            Step();
        }
        if (!HasFailure()) EXPECT_GT(frames, 60) << "up a second at least";
    }
}

TEST_F(InputTest, AHostileClientGainsNothing) {
    Start();
    const Ref<Object> user = Service<PlayFabPlayers>()->Players.front()->UserObject;
    const Ref<Object> mine = Build(kLeft, kTurret, -25.0f);
    const Ref<Object> theirs = Build(kRight, kTurret, 25.0f);
    const Ref<Object> drill = Build(kLeft, "magnet-drill-building", -45.0f);
    Wait(6);
    const auto aim = user->GetComponent<UserAimInput>();
    const Vec2 theirAim = theirs->GetComponent<Aimer>()->Direction();
    for (const Ref<Object>& target : {theirs, Ref<Object>(), user, PlayerOf(kLeft), Object::Find("Match")}) {
        aim->CmdPress(target, true);
        aim->CmdUpdateAimReliable(target, Vec2::Up(), 10, false, Channel::Reliable);
        user->GetComponent<UserAbilityInput>()->CmdActivate(target);
        user->GetComponent<SalvageMenuItem>()->CmdSalvage(target);
    }
    aim->CmdUpdateAimReliable(drill, Vec2::Up(), 10, false, Channel::Reliable);
    const auto hotbar = user->GetComponent<UserHotbarInput>();
    hotbar->CmdSpawnEntity(99, {}, kTurret);
    EXPECT_THAT([&] { hotbar->CmdSpawnEntity(0, {}, ""); }, testing::ThrowsMessage<Failure>("NULL"));
    EXPECT_THAT([&] { hotbar->CmdSpawnEntity(0, {}, "no-such-card"); },
                testing::ThrowsMessage<Failure>("'no-such-card'"));
    Step(2);
    EXPECT_EQ(theirs->GetComponent<Aimer>()->Direction(), theirAim);
    EXPECT_EQ(theirs->GetComponent<AbilityManager>()->ActivationCount(), 0);

    const Ref<Aimer> aimer = mine->GetComponent<Aimer>();
    aim->CmdUpdateAimReliable(mine, Vec2::Up(), 1e9f, false, static_cast<Channel>(7));
    for (const Vec2 direction : {Vec2{}, Vec2{50, 0}, Vec2{NAN, 0}}) {
        EXPECT_THAT([&] { aim->CmdUpdateAimUnreliable(mine, direction, 1, false, Channel::Unreliable); },
                    testing::ThrowsMessage<AssertionFailure>(testing::HasSubstr("was not a unit length vector")));
    }
    EXPECT_EQ(aimer->Direction(), Vec2::Up());
    EXPECT_EQ(aimer->Power(), aimer->Velocity());

    const auto energy = PlayerOf(kLeft)->GetComponent<PlayerCurrency>();
    energy->SetCurrency(0);
    const int refund = mine->GetComponent<Salvager>()->Refund();
    for (int twice = 0; twice < 2; ++twice) user->GetComponent<SalvageMenuItem>()->CmdSalvage(mine);
    EXPECT_EQ(energy->CurrencyInt(), refund);
    EXPECT_GT(refund, 0);
}

}  // namespace
}  // namespace tarnex
