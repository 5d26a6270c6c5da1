/*
 * Plays short battles and checks what a player then sees and hears: plates and stars, the
 * entrance, camera, hotbar, messages, chat, the end screen and the overlay. Most tests first set
 * the battle up as the server, then turn into one team's client through Watch or
 * BecomeClientWithView, let time pass and read the scene by object path. What a client should
 * receive must therefore be done before that switch. Screen positions are compared through the
 * cameras, because the view is mirrored to keep the player's own ship on the right.
 */
#include "battle/entities/entity.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/players/entity_spawner.h"
#include "battle/entities/players/player_currency.h"
#include "battle/entities/players/player_ship.h"
#include "battle/entities/team.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/map/game_grid.h"
#include "battle/match/map/map_selector.h"
#include "battle/match/play_fab_players.h"
#include "battle/presentation/battle_effects.h"
#include "battle/presentation/camera_manager.h"
#include "battle/presentation/display_names.h"
#include "battle/presentation/end_screen_spoils.h"
#include "battle/presentation/hotbar.h"
#include "battle/presentation/imgui.h"
#include "battle/presentation/match_entrance.h"
#include "battle/presentation/message_pop_up.h"
#include "battle/presentation/quick_chat.h"
#include "battle/presentation/star_count_display.h"
#include "battle/view_test.h"
#include "engine/animation/animator.h"
#include "engine/audio/sound_engine.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/text/text_layout.h"
#include "localization/localization_ids.h"
#include "support/allocations.h"

namespace tarnex {
namespace {

class HudTest : public ViewTest {
protected:
    static EntityPtr Card(const std::string& id) { return Service<EntityDB>()->All().At(id + "-building"); }
    static std::string TextOf(const std::string& path) { return Part(path)->GetComponent<UiText>()->Text(); }
    static Ref<UiImage> ImageOf(const Ref<HotbarEntry>& entry, const std::string& name) {
        return entry->GetObject().FindChild(name)->GetComponent<UiImage>();
    }
};

TEST_F(HudTest, EitherTeamSeesItsShipNameStarsAndBlueOnTheRight) {
    Start();
    PlayerOf(kLeft)->GetComponent<DisplayNames>()->SetNames("Ada", false, "DE", "", false, "de");
    PlayerOf(kRight)->GetComponent<DisplayNames>()->SetNames("Ada", false, "DE", "", false, "de");
    Wait(0.2f);
    // Taken once before the loop, so that both teams' views start from the same moment of the
    // battle.
    const std::size_t end = FrameNumber();
    for (const TeamID team : {kLeft, kRight}) {
        BecomeClientWithView(team, end);
        // The left team's ship stands at negative x and must still appear in the right half, so
        // its view is mirrored.
        EXPECT_GT(OnScreen({team == kLeft ? -43.0f : 43.0f, 0}).x, Screen::Width() / 2);
        EXPECT_EQ(TextOf("Hud/RightPlate/Panel/Name"), "<sprite name=DE> Ada");
        EXPECT_EQ(TextOf("Hud/LeftPlate/Panel/Name"), "<sprite name=Unknown> Captain");
        const Color edge = Part("Hud/RightPlate/Panel/Edge")->GetComponent<UiImage>()->GetColor();
        EXPECT_GT(edge.b, edge.r);

        std::vector<std::string> sounds;
        Referable ear;
        SoundEngine::OnPosted().Add(&ear, [&](std::string_view name, const auto&...) { sounds.emplace_back(name); });
        // The same count comes twice, and the other side earns its first star as well, yet just
        // one sound may be heard: a repeated count is no new star, and the opponent's is silent
        // here.
        for (const int count : {2, 2}) StarCountDisplay::Instance->UpdateStarCount(team, count);
        StarCountDisplay::Instance->UpdateStarCount(OtherTeam(team), 1);
        EXPECT_EQ(sounds, std::vector<std::string>{"Play_trx_ui_earn_2_stars"});
        Wait(3);
        const Ref<Object> star = Part("Hud/RightPlate/Panel/Stars/Second/Star");
        EXPECT_TRUE(star->GetComponent<UiImage>()->Enabled());
        // An anchored position of zero means that the star's flight has ended in its slot.
        EXPECT_NEAR(UiRect::Of(*star)->AnchoredPosition().Length(), 0, 0.01f);
        EXPECT_FALSE(Part("Hud/LeftPlate/Panel/Stars/Second/Star")->GetComponent<UiImage>()->Enabled());

        const Ref<Animator> won = star->GetComponent<Animator>();
        EXPECT_TRUE(won->GetBool("teamTwo") && !won->GetBool("teamOne")) << "the right side's star";
        EXPECT_TRUE(star->FindChild("Glint")->ActiveSelf()) << "a won star twinkles";
        EXPECT_TRUE(Part("Hud/LeftPlate/Panel/Stars/First/Star")->GetComponent<Animator>()->GetBool("teamOne"));
        const Ref<Object> unwon = Part("Hud/RightPlate/Panel/Stars/Third/Star");
        EXPECT_FALSE(unwon->GetComponent<Animator>()->GetBool("teamTwo"));
        EXPECT_FALSE(unwon->FindChild("Glint")->ActiveSelf());
    }
}

/// Where the characters of a label are drawn, in the canvas.
Rect InkOf(const UiText& label) {
    const Rect box = label.GetRect().LocalRect();
    const Rect drawn = label.GetRect().WorldRect();
    const TextLayout& layout = label.LayoutIn(box);
    // Starting from an inverted box, the first visible character sets both corners. A label
    // without one keeps min above max, which the return turns into an empty rectangle.
    Vec2 min{kInfinity, kInfinity};
    Vec2 max{-kInfinity, -kInfinity};
    for (const TextLayout::Character& character : layout.Characters()) {
        if (character.code == U' ') continue;
        min = Min(min, character.pen);
        // The pen marks a character's lower left corner. Its box is one advance wide and 0.7 of
        // the scaled font size high: at size 20 and scale 1 that is 14.
        max = Max(max, character.pen + Vec2(character.advance, 0.7f * character.scale) * layout.FontSize());
    }
    // Maps a point by its share of the box, so that any scaling of the label by an animation is
    // included. A point a quarter along the local box lands a quarter along the drawn one.
    const auto inCanvas = [&](Vec2 local) {
        const Vec2 share = local - box.Min();
        return drawn.Min() + Vec2(share.x / box.width * drawn.width, share.y / box.height * drawn.height);
    };
    return min.x > max.x ? Rect() : Rect::FromMinMax(inCanvas(min), inCanvas(max));
}

// The banners slide in from the sides and "VS" pops up between them, and later they slide away; the longest of the
// computer's names and the widest name a player may choose stay clear of it all the way, where the banners overshot
// their place on the way in and swung in before leaving.
TEST_F(HudTest, TheNamesOnTheEntranceStayClearOfVersusAllThroughTheirSlide) {
    Start();
    const std::string widest(16, 'W');
    // The fourth argument is the name that this player reads for the opponent, so from the left
    // team's view it stands on the left banner and the player's own on the right.
    PlayerOf(kLeft)->GetComponent<DisplayNames>()->SetNames(widest, false, "DE", "Commodore Thistle", false, "");
    Wait(0.2f);
    BecomeClientWithView(kLeft, FrameNumber());
    const Ref<UiText> versus = Part("Hud/Entrance/Names/Band/Versus/Label")->GetComponent<UiText>();
    const std::vector<Ref<UiText>> names{Part("Hud/Entrance/Names/Band/LeftName/Name")->GetComponent<UiText>(),
                                         Part("Hud/Entrance/Names/Band/RightName/Name")->GetComponent<UiText>()};
    const Ref<Animator> banners = Part("Hud/Entrance/Names")->GetComponent<Animator>();
    for (const char* slide : {"Slide In", "Slide Out"}) {
        banners->SetTrigger(slide);
        for (int frame = 0; frame < 60; ++frame) {
            Step();
            const Rect vs = InkOf(*versus);
            // Until "VS" has a size there is nothing for the names to run into.
            if (vs.IsEmpty()) continue;
            ASSERT_TRUE(names[0]->Text().ends_with("Commodore Thistle") && names[1]->Text().ends_with(widest))
                << names[0]->Text() << " and " << names[1]->Text();
            // Ten pixels of the interface's own, at a scale of one.
            const float margin = 10 * names[0]->GetRect().WorldRect().width / names[0]->GetRect().LocalRect().width;
            for (const Ref<UiText>& name : names) {
                const Rect ink = InkOf(*name);
                // Widening only the "VS" box keeps the margin on both of its sides, and the check
                // runs in each frame because an animation may overshoot between its start and its
                // end.
                EXPECT_FALSE(ink.Overlaps(vs.Expanded(margin)))
                    << slide << ": " << name->Text() << " reaches " << (ink.Center().x < 0 ? ink.XMax() : ink.XMin())
                    << " with VS " << vs.XMin() << " to " << vs.XMax() << " at frame " << frame;
            }
        }
    }
}

// The cover says what the menu's search panel said, "Searching for an opponent", which is over once the battle shows:
// as the cover lifts, its words go while it still hides nearly all of the field, instead of hanging faded over it.
TEST_F(HudTest, TheCoversWordsGoBeforeTheFieldShowsThrough) {
    Start();
    BecomeClientWithView(kLeft, FrameNumber());
    // Groups multiply down the hierarchy, so what is seen of an element is the product of its own
    // alpha and that of the groups above it.
    const auto alphaOf = [](const std::string& path) {
        float alpha = 1;
        Part(path)->ForEachComponent<CanvasGroup>([&](const CanvasGroup& group) { alpha *= group.Alpha(); },
                                                  Reach::Parents);
        return alpha;
    };
    const std::string cover = "Hud/Entrance/Cover";
    const std::string words = cover + "/Message";
    // The cover is put back to fully shown, whatever the entrance has done with it so far;
    // otherwise the loop below might end at once and check nothing.
    Part(cover)->GetComponent<CanvasGroup>()->SetAlpha(1);
    Part(cover)->GetComponent<UiImage>()->SetEnabled(true);
    if (const auto group = Part(words)->GetComponent<CanvasGroup>()) group->SetAlpha(1);
    ASSERT_EQ(alphaOf(words), 1);
    Service<MatchEntranceReference>()->FadeIn();
    // The message is a child of the cover. Without a fade of its own it would share the cover's
    // alpha, 0.85 at 0.85, and fail here; it has to reach 0 before the cover falls below 0.9.
    for (int frame = 0; frame < 90 && alphaOf(cover) > 0; ++frame) {
        Step();
        if (alphaOf(cover) < 0.9f) EXPECT_EQ(alphaOf(words), 0) << "with the cover at " << alphaOf(cover);
    }
}

// The battle's own camera holds still while a player aims; a camera set to zoom and pan does it like this.
TEST_F(HudTest, AnAimedTowerStaysPutWhileTheCameraZoomsAndOneAtTheEdgeMakesItPan) {
    Start();
    Wait(0.2f);
    const std::size_t end = FrameNumber();
    for (const TeamID team : {kLeft, kRight}) {
        BecomeClientWithView(team, end);
        const Ref<CameraZoom> zoom = Service<CameraManager>()->CameraZoom;
        // The fields are set through reflection on this one instance, since the battle's camera is
        // set to hold still.
        zoom->GetType().FindField("powerZoomModifier")->Set(*zoom, 3.0f);
        zoom->GetType().FindField("edgePanModifier")->Set(*zoom, 5.0f);
        const Ref<Object> tower = Object::Create("Tower");
        tower->SetPosition({25, -5, 0});
        const Vec2 before = OnScreen({25, -5});
        const float size = Camera::Main()->size;
        zoom->SetZoomAroundTransform(1, tower);
        zoom->SetZoomAroundTransform(0.1f, tower);
        Wait(2);
        EXPECT_GT(Camera::Main()->size, size + 1);
        // The view has grown, yet the tower may move by less than one pixel: the camera has to
        // shift while it zooms so that the tower keeps its place on the screen.
        EXPECT_LT(Distance(OnScreen({25, -5}), before), 1);

        zoom->EndZooming();
        Wait(3);
        tower->SetPosition({56, 0, 0});
        zoom->SetZoomAroundTransform(0, tower);
        Wait(2);
        // With a power of 0 and the tower far out at 56, the camera pans by the whole modifier of
        // 5. It does so towards positive x in the world for both teams, although their views are
        // mirrored.
        EXPECT_NEAR(Camera::Main()->GetObject().Position().x, 5, 0.1f);
    }
}

// A level is half the width seen up to 16:9; wider, the height of 16:9 is kept, so that the land grows no taller.
TEST(CameraZoomTest, EveryScreenShowsTheLevelsWidthAndNoLessThanTheHeightOf16By9) {
    constexpr float kLevel = 48;
    // The size is half the height seen. At 4:3 it is 48 / (4 / 3) = 36 and at 16:9 it is 27. Wider
    // screens keep 27, so at 21:9 half the width is 27 * 7 / 3 = 63, which is 48 * 1.3125.
    for (const auto& [width, height, halfWidth] : std::vector<std::tuple<int, int, float>>{
             {960, 720, kLevel}, {1280, 720, kLevel}, {1680, 720, kLevel * 1.3125f}, {2520, 1080, kLevel * 1.3125f}}) {
        Screen::Set(width, height);
        const float size = CameraZoom::GetAspectModifiedZoom(kLevel);
        EXPECT_NEAR(size * Screen::Aspect(), halfWidth, 0.01f) << width << "x" << height;
        EXPECT_GE(size, kLevel * 9 / 16 - 0.01f) << width << "x" << height;
    }
    // The screen's size is shared by the whole process, so later tests need the default back.
    Screen::Set(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

// The bottom bar covers the middle of the screen's lower edge, where the ground between the ships lies lowest. A tower
// standing on the lowest ground of its side there, and sunk further by two craters of the heaviest gun, as a tower
// under fire is, keeps its reload dial in view above the bar, on every map.
TEST(LowTowerTest, ATowerOnTheLowestGroundOverTheBarKeepsItsDialAboveIt) {
    // Of the guns, the one with the widest crater.
    constexpr const char* kGun = "basic-turret-building";
    std::vector<std::string> maps;
    for (const Ref<MapID>& id : Assets::Load<MapCollection>("Data/Maps/AllMaps")->AllMaps) maps.push_back(id->Name());
    // An empty list would let the loop pass without checking a single map.
    ASSERT_GE(maps.size(), 6U);
    for (const std::string& map : maps) {
        SCOPED_TRACE(map);
        BattleWorld world;
        world.Start(map);
        const Ref<GameGrid> grid = Singletons::MainInstance().Get<GameGrid>();
        const EntityPtr gun = world.PlayerOf(BattleWorld::kLeft)->GetComponent<EntitySpawner>()->GetEntityForId(kGun);
        grid->Generate(gun);
        // Where the left side's towers may stand.
        std::vector<Vec2> spots;
        for (const GameGrid::GridNode& node : grid->Nodes()) {
            // Nodes in the air are no ground to stand on, and the limit on x keeps to the left
            // side's land.
            if (!node.Air && node.Position.x < -1) spots.push_back(node.Position);
        }
        const auto lowest = std::ranges::min_element(spots, {}, &Vec2::y);
        ASSERT_NE(lowest, spots.end());
        const Ref<Object> tower = world.Build(BattleWorld::kLeft, kGun, *lowest);
        // The shot makes the gun reload, which is what brings up the dial that is measured below.
        BattleWorld::Fire(tower, {10, 10});
        // The server's object does not outlast the switch to the client, so the tower is found
        // again by its id.
        const std::uint32_t id = BattleWorld::IdOf(tower);
        world.Wait(0.2f);
        world.BecomeClientWithView(BattleWorld::kLeft, world.FrameNumber());
        world.Wait(0.5f);
        const Ref<Object> shown = BattleWorld::Find(id);
        ASSERT_TRUE(shown);
        float dialBottom = kInfinity;
        for (const Ref<SpriteRenderer>& sprite : shown->GetComponents<SpriteRenderer>(Reach::Children)) {
            if (sprite->GetObject().Name() == "Back" && sprite->GetObject().Parent()->Name() == "Dial")
                dialBottom = std::min(dialBottom, sprite->WorldRect().YMin());
        }
        ASSERT_LT(dialBottom, kInfinity) << "the reloading tower shows no dial";
        // The dial hangs at a fixed distance from its tower. Measured once here, that distance can
        // be applied to any other spot.
        const float drop = shown->Position().y - dialBottom;

        const Ref<Object> tray = Object::Find("Camera")->Root().FindChild("Hud/BottomBar/Tray");
        const Rect box = UiRect::Of(*tray)->WorldRect();
        const Ref<Camera> canvasCamera = tray->GetComponent<Canvas>(Reach::Parents)->GetCamera();
        // The bar lives in the canvas and the ground in the battle, each with its own camera, so
        // the corner goes through screen pixels to get from one to the other.
        const Vec3 topLeft = Camera::Main()->ScreenToWorld(canvasCamera->WorldToScreen({box.XMin(), box.YMax(), 0}));
        const Vec3 topRight = Camera::Main()->ScreenToWorld(canvasCamera->WorldToScreen({box.XMax(), box.YMax(), 0}));
        float low = kInfinity;
        for (const Vec2 spot : spots) {
            // In the left team's mirrored view the screen's left corner has the larger x in the
            // world, so the ends of the range have to be sorted first.
            if (spot.x > std::min(topLeft.x, topRight.x) && spot.x < std::max(topLeft.x, topRight.x))
                low = std::min(low, spot.y);
        }
        // Two craters, each half as deep as it is wide.
        const float sunk = BattleWorld::StatOf(shown, "CraterSize");
        // Two craters, each half as deep as wide, sink the tower by one whole CraterSize. A map
        // with no spot above the bar leaves low at infinity and passes.
        EXPECT_GT(low - sunk - drop, topLeft.y) << "the lowest spot under the bar, at " << low;
    }
}

TEST_F(HudTest, CardsShowTheMissingEnergyTheirLockAndTheirSuccessor) {
    Tune("machine-gun-building", "Cost", 4);
    Tune("lantern-building", "Cost", 0);
    Start();
    // With earning stopped the energy stays at exactly 1, so the fill checked below does not
    // depend on how long the test waits.
    PlayerOf(kLeft)->GetComponent<PlayerCurrency>()->SetEarning(false);
    PlayerOf(kLeft)->GetComponent<PlayerCurrency>()->SetCurrency(1);
    Watch(kLeft);
    const Ref<HotbarManager> hotbar = Service<HotbarManager>();
    // The second list names the locked slots. With three cards the last index is 2, so 3 only
    // brings a warning while the lock on 2 still takes effect.
    hotbar->OnNewHand({Card("machine-gun"), Card("lantern"), Card("basic-turret")}, {2, 3}, Card("laser"));
    EXPECT_THAT(TakeWarnings(), testing::Contains(testing::HasSubstr("out of range index. index: 3")));
    Wait(1);

    const auto& cards = hotbar->Entries();
    EXPECT_EQ(ImageOf(cards[0], "Picture")->GetColor(), HotbarEntry::HSVBlackAndWhite);
    // The card costs 4 and the player has 1, so three quarters are missing. The free card beside
    // it stays coloured and hides its cost.
    EXPECT_NEAR(ImageOf(cards[0], "Missing")->FillAmount(), 0.75f, 0.01f);
    EXPECT_EQ(ImageOf(cards[1], "Picture")->GetColor(), HotbarEntry::HSVDefault);
    EXPECT_FALSE(cards[1]->GetObject().FindChild("Cost")->ActiveSelf());
    EXPECT_EQ(ImageOf(cards[2], "Frame")->GetColor(), HotbarEntry::HSVBlackAndWhite);
    // A locked card is grey because of its lock; its missing energy is not shown on top of that.
    EXPECT_EQ(ImageOf(cards[2], "Missing")->FillAmount(), 0);
    EXPECT_EQ(TextOf("Hud/BottomBar/Energy/Hexagon/Current"), "1");

    const auto centreOf = [](Object& object) { return UiRect::Of(object)->WorldRect().Center(); };
    cards[0]->SlideUpFromBar();
    // The laser was announced as the next card, so it has to set out from the preview's place. A
    // second later it lies in its slot and can be played.
    hotbar->OnCycle(0, Card("laser"), Card("heal"));
    EXPECT_LT(Distance(centreOf(cards[0]->GetObject()), centreOf(*Part("Hud/BottomBar/Next/Preview"))), 0.01f);
    Wait(1);
    EXPECT_LT(Distance(centreOf(cards[0]->GetObject()), centreOf(*cards[0]->Container)), 0.01f);
    EXPECT_TRUE(cards[0]->Interactable());
}

// A new card flies from the preview into its slot over the cards before it: at no point of its way do two cost badges
// lie over each other, and its own shows once it is in.
TEST_F(HudTest, ACardComingInShowsItsCostInItsSlotAndNeverOverAnother) {
    Start();
    Watch(kLeft);
    const Ref<HotbarManager> hotbar = Service<HotbarManager>();
    hotbar->OnNewHand({Card("machine-gun"), Card("laser"), Card("basic-turret"), Card("heal"), Card("shield")}, {},
                      Card("grenade-launcher"));
    Wait(1);
    const auto& cards = hotbar->Entries();
    const auto badges = [&] {
        std::vector<Rect> shown;
        for (const Ref<HotbarEntry>& card : cards) {
            const Ref<Object> badge = card->GetObject().FindChild("Cost");
            if (badge->ActiveInHierarchy()) shown.push_back(UiRect::Of(*badge)->WorldRect());
        }
        return shown;
    };
    // Makes sure that every card shows its badge at rest. If badges were hidden from the start,
    // the search for overlaps would pass without comparing any.
    ASSERT_EQ(badges().size(), cards.size());
    cards.back()->SlideUpFromBar();
    // The last slot is refilled because the way there leads over all the other cards.
    hotbar->OnCycle(static_cast<int>(cards.size()) - 1, Card("grenade-launcher"), Card("laser"));
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        const std::vector<Rect> shown = badges();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i].Overlaps(shown[j])) << "badges " << i << " and " << j << " at frame " << frame;
        }
    }
    // A badge that merely stayed hidden would pass the loop, so the newcomer's must be back at the
    // end.
    EXPECT_EQ(badges().size(), cards.size());
}

TEST_F(HudTest, MessagesTakeTurnsAndOneThatIsForcedAwayMakesRoom) {
    Start();
    Watch(kLeft);
    for (const char* id : {"Chat_Oops", "Chat_GoodLuck", "Chat_GoodGame"}) {
        Service<MessagePopUp>()->ShowMessage(Assets::Load<ContentId>(id), 2, {}, 200, false);
    }
    // Each message lasts two seconds and the waits add up: after one second the first is up, after
    // three the second. Two seconds on, the third would be due anyway, so ForceHide has to bring
    // it within half a second.
    for (const auto& [seconds, text] : {std::pair{1.0f, "Oops!"}, {2.0f, "Good luck!"}}) {
        Wait(seconds);
        EXPECT_EQ(TextOf("Hud/Messages/Banner/Text"), text);
    }
    Service<MessagePopUp>()->ForceHide();
    Wait(0.5f);
    EXPECT_EQ(TextOf("Hud/Messages/Banner/Text"), "Good game!");
    EXPECT_GT(Part("Hud/Messages/Banner")->LocalScale().x, 0);
    Wait(2);
    // The label keeps its last words when the banner goes, so only a scale of 0 tells that nothing
    // is shown.
    EXPECT_EQ(Part("Hud/Messages/Banner")->LocalScale().x, 0);
}

// As a training's script lands both ships the moment landing starts: the count's start and stop reach the client
// together, before the banner has taken the count from its queue.
TEST_F(HudTest, ALandingCountStoppedAsItStartsNeverComesUpAfterwards) {
    Start();
    const Ref<AutoPlaceShip> landing = PlayerOf(kLeft)->GetComponent<AutoPlaceShip>();
    landing->StartCountDown();
    landing->StopCountDown();
    Step();
    Watch(kLeft);
    // Checked once a second, because a count still waiting in the queue would come up late rather
    // than at once.
    for (int second = 0; second < 3; ++second) {
        Wait(1);
        EXPECT_EQ(Part("Hud/Messages/Banner")->LocalScale().x, 0) << TextOf("Hud/Messages/Banner/Text");
    }
}

TEST_F(HudTest, TheServerForwardsOneEmotePerCooldownAndAForgedOneIsDropped) {
    Start();
    const auto chat = Service<PlayFabPlayers>()->Players.front()->UserObject->GetComponent<UserChatManager>();
    Wait(1.5f);
    // These two go out in the same instant but name different teams. Index 8 reads "Oops!", as the
    // end of the test shows, so the words found in the left bubble belong to another call.
    chat->CmdAttemptSpawnChat(8, static_cast<int>(kRight));
    chat->CmdAttemptSpawnChat(6, static_cast<int>(kLeft));
    Wait(1);
    chat->CmdAttemptSpawnChat(7, static_cast<int>(kLeft));
    Wait(3);
    // By now three seconds have passed since the last attempt, so a cooldown alone is unlikely to
    // be what keeps this index out.
    chat->CmdAttemptSpawnChat(99, static_cast<int>(kLeft));
    Watch(kRight);
    EXPECT_EQ(TextOf("Hud/Chat/LeftBubble/Container/Words"), "Good luck!");
    EXPECT_EQ(Part("Hud/Chat/LeftBubble/Container")->LocalScale().x, 0);

    // The second attempt comes one second after the first and must not replace its words, so the
    // player's own side keeps to a cooldown longer than that.
    for (const int index : {8, 9}) {
        Service<UserChatManager>()->AttemptSpawnChat(index);
        Wait(1);
    }
    EXPECT_EQ(TextOf("Hud/Chat/RightBubble/Container/Words"), "Oops!");
}

TEST_F(HudTest, TheEndingSlowsTheBattleAndTheEndScreenRunsAtFullSpeed) {
    Start();
    Watch(kLeft);
    Service<GameLifeCycle>()->RaiseOnMatchEnd({.Winner = kRight, .EndReason = "burn-down"});
    Wait(4);
    EXPECT_LT(Time::Scale(), 0.15f);
    EXPECT_EQ(TextOf("Ending/Outcome/Result"), "Defeat");
    EXPECT_TRUE(WaitFor([] { return Part("EndScreen/Screen")->ActiveSelf(); }, 3));
    Wait(4);
    // At a time scale below 0.15, four seconds are at most 0.6 seconds of battle time. Scales that
    // have reached exactly 1 show that the end screen's animations do not follow the slowed clock.
    EXPECT_EQ(Part("EndScreen/Screen/Continue")->LocalScale().x, 1);
    EXPECT_TRUE(ContainsText(TextOf("EndScreen/Screen/Outcome"), ">Defeat<"));
    EXPECT_TRUE(ContainsText(TextOf("EndScreen/Screen/Outcome"), "your flagship burned out before the enemy's"));
    EXPECT_EQ(Part("EndScreen/Screen/Outcome")->LocalScale().x, 1);
}

// The time left, said just before the end, goes with the battle instead of standing behind the outcome.
TEST_F(HudTest, ABannerEndsWithTheBattle) {
    Start();
    Watch(kLeft);
    Service<MessagePopUp>()->ShowMessage(Assets::Load<ContentId>("Match_ThirtySeconds"), 3, {}, 200, false);
    // A second message waits behind the first. Ending the battle has to empty the queue too, or
    // this one would come up as soon as the first is gone.
    Service<MessagePopUp>()->ShowMessage(Assets::Load<ContentId>("Chat_Oops"), 3, {}, 200, false);
    Wait(0.5f);
    ASSERT_GT(Part("Hud/Messages/Banner")->LocalScale().x, 0);
    Service<GameLifeCycle>()->RaiseOnMatchEnd({.Winner = kRight, .EndReason = "burn-down"});
    // Looks every half second for twelve seconds, longer than both messages would take together,
    // so that neither can appear unnoticed between the outcome and the end screen.
    for (float waited = 0; waited < 12; waited += 0.5f) {
        Wait(0.5f);
        EXPECT_EQ(Part("Hud/Messages/Banner")->LocalScale().x, 0)
            << TextOf("Hud/Messages/Banner/Text") << " after " << waited << " s";
    }
}

// Each parameter pairs the reason given for the match's end with words that the end screen must
// show for it.
class DrawEndScreenTest : public HudTest, public testing::WithParamInterface<std::pair<const char*, const char*>> {};

// A draw says how it came: both ships burned out at once, or both held out to the end of overtime.
TEST_P(DrawEndScreenTest, SaysHowTheDrawCame) {
    const auto& [reason, why] = GetParam();
    Start();
    Watch(kLeft);
    // With no winner, "burn-down" has to give other words than in a defeat, so the text depends on
    // the reason and the winner together.
    Service<GameLifeCycle>()->RaiseOnMatchEnd({.Winner = TeamID::None, .EndReason = reason});
    ASSERT_TRUE(WaitFor([] { return Part("EndScreen/Screen")->ActiveSelf(); }, 8));
    EXPECT_TRUE(ContainsText(TextOf("EndScreen/Screen/Outcome"), ">Draw<"));
    EXPECT_TRUE(ContainsText(TextOf("EndScreen/Screen/Outcome"), why)) << TextOf("EndScreen/Screen/Outcome");
}

INSTANTIATE_TEST_SUITE_P(Reasons, DrawEndScreenTest,
                         testing::Values(std::pair{"burn-down", "both flagships burned out in the same moment"},
                                         std::pair{"draw", "Both flagships held out to the end of overtime."}));

TEST_F(HudTest, TheEndScreenShowsTheOpponentsCardsInTheirColours) {
    Start();
    Watch(kLeft);
    // The first list is the player's own and fills the right side, the second is the opponent's
    // and fills the left with the red pictures. Ships are in both lists but get no card, so one
    // icon remains on the right and two on the left.
    Service<EndScreenTurretCardDisplay>()->SetUpLists({"ship-building", "laser-building"},
                                                      {"ship-building", "laser-building", "heal-building"});
    Service<GameLifeCycle>()->RaiseOnMatchEnd({.Winner = kLeft, .EndReason = "ship destroyed"});
    ASSERT_TRUE(WaitFor([] { return Part("EndScreen/Screen")->ActiveSelf(); }, 8));
    EXPECT_TRUE(ContainsText(TextOf("EndScreen/Screen/Outcome"), "You destroyed the enemy flagship."));
    const auto icons = [](const std::string& side) {
        std::vector<std::string> names;
        for (const Object* card : Part("EndScreen/Screen/" + side + "/Body/TopRow")->Children()) {
            names.push_back(card->GetComponent<EndScreenTurretCard>()->CardIcon->GetSprite()->Name());
        }
        return names;
    };
    EXPECT_THAT(icons("Right"), testing::ElementsAre("cards/laser-building"));
    EXPECT_THAT(icons("Left"), testing::ElementsAre("cards/laser-building_red", "cards/heal-building_red"));
}

TEST_F(HudTest, ATutorialHoldsTheFieldDarkAgainstTheInput) {
    Start();
    Watch(kLeft);
    Service<AOIDarkener>()->Darken(true);
    // The flag marks a call as the tutorial's own. Darkness set with true stays through a Lighten
    // with false, as the input would send it, and only a Lighten with true ends it.
    Service<AOIDarkener>()->Lighten(false);
    Wait(1);
    EXPECT_TRUE(Part("Ghost/Shade")->ActiveSelf());
    Service<AOIDarkener>()->Lighten(true);
    Wait(1);
    EXPECT_FALSE(Part("Ghost/Shade")->ActiveSelf());
}

TEST_F(SceneTest, TheOverlayShowsWhatIsDrawnForOneFrameAndDrawsItAgainWithoutAllocating) {
    Spawn(R"({"components": {"PoolManager": {}}})", "Pools");
    Spawn(R"({"components": {"Camera": {}}, "children": {"Overlay": {"extends": "Parts/Overlay"}}})", "Camera");
    RunFrames();
    const Ref<Sprite> dot = Assets::Load<Sprite>("fx/dot");
    // Counts by sprite, so other renderers in the scene do not matter.
    const auto shown = [&] {
        return std::ranges::count_if(Scenes::FindAll<SpriteRenderer>(),
                                     [&](const Ref<SpriteRenderer>& each) { return each->GetSprite() == dot; });
    };
    // More than the pool starts with, as for a long arc.
    const auto drawArc = [&] {
        for (int i = 0; i < 50; ++i) {
            IMGUI::DrawSprite(dot, {i * 0.3f, 1}, Quat::Identity(), {0.4f, 0.4f}, Color::White(),
                              {"UI", IMGUISpriteOrder::ArcDot}, true);
        }
    };
    drawArc();
    EXPECT_EQ(shown(), 50);
    RunFrames();
    // A drawing lasts one frame, so whoever wants it to stay must draw it again each frame, as the
    // lambda below does.
    EXPECT_EQ(shown(), 0);

    const auto frame = [&] {
        drawArc();
        RunFrames();
    };
    // One whole round goes uncounted first, so that pools and buffers can reach the size they
    // need. Only a repeat of the same work must do without allocating.
    frame();
    EXPECT_EQ(CountAllocations(frame), 0U);
}

}  // namespace
}  // namespace tarnex
