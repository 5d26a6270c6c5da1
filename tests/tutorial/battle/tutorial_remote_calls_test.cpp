/*
 * Checks what a tutorial's remote calls do on a player's client, and that a press on a dialog
 * never moves the guide on. Play sends the calls of a table of rows on the server side at a fixed
 * spacing, then becomes a client and goes through the same stretch of frames, running each row's
 * check a set time after its call. Rows build on one another, since arrows, rings and the passage
 * shown by one row are still there for the next, so their order matters. Checks find battle
 * objects again by id instead of using the references taken on the server side.
 */
#include "battle/entities/build_icon_manager.h"
#include "battle/entities/input/entity_ghost.h"
#include "battle/match/map/map_selector.h"
#include "battle/presentation/energy_bar.h"
#include "battle/presentation/match_entrance.h"
#include "battle/towers/aiming/arc_drawer.h"
#include "battle/view_test.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/scene/templates.h"
#include "localization/localization_ids.h"
#include "tutorial/battle/placement_tutorial.h"
#include "tutorial/battle/tutorial_dialog.h"
#include "tutorial/scene/pointer_manager.h"

namespace tarnex {
namespace {

// Each row's server half runs on the battle's own tutorial component, which stays idle without a match around it; the
// client half looks at what the client made of the remote call.
class TutorialRemoteCallsTest : public ViewTest {
protected:
    // send runs in the server pass and check in the client pass. Each text in warnings must occur
    // in some warning logged since the previous row's check; further warnings don't fail the row.
    struct Row {
        std::string name;
        std::function<void(TutorialBase&)> send;
        std::function<void(const TutorialBase&)> check;
        std::vector<std::string> warnings = {};
    };

    // Looked up afresh for each use, because the component found before BecomeClientWithView need
    // not be the one found after it.
    static Ref<TutorialBase> Tutorial() { return Scenes::FindAll<TutorialBase>().at(0); }
    void Play(const std::vector<Row>& rows) {
        // Each check falls 80 frames after its own call and 10 before the next one. The third row,
        // for example, is sent at start + 180 and checked at start + 260, while the fourth is sent
        // at start + 270. Were kSettle to reach kFramesPerRow, a check would see the effect of the
        // following row too.
        constexpr int kFramesPerRow = 90;
        constexpr int kSettle = 80;
        const std::size_t start = FrameNumber();
        for (const Row& row : rows) {
            row.send(*Tutorial());
            Step(kFramesPerRow);
        }
        BecomeClientWithView(kLeft, start);
        // Drops what was logged while becoming a client, so that the first row is matched only
        // against warnings from its own stretch.
        TakeWarnings();
        for (std::size_t index = 0; index < rows.size(); ++index) {
            SCOPED_TRACE(rows[index].name);
            // The target frame is counted from start, so frames spent inside a check would not
            // shift later rows. The first row steps to start + 80, and the others then step 90
            // frames each.
            Step(static_cast<int>(start + index * kFramesPerRow + kSettle - FrameNumber()));
            rows[index].check(*Tutorial());
            std::vector<std::string> warned = TakeWarnings();
            for (const std::string& expected : rows[index].warnings) {
                EXPECT_TRUE(std::ranges::any_of(warned, [&](const std::string& line) {
                    return line.find(expected) != std::string::npos;
                })) << expected;
            }
        }
    }
};

TEST_F(TutorialRemoteCallsTest, EachCallHasItsEffectOnTheClientAndAHideOfNothingOnlyWarns) {
    Start("TutorialPlacement");
    // Both buildings are placed before Play notes its start frame, so they exist for the whole
    // stretch that the client goes through.
    const Ref<Object> lantern = Build(kRight, "lantern-building", OnGround(28));
    const Ref<Object> gun = Build(kLeft, "basic-turret-building", OnGround(-33));
    // The ids carry over to the client pass, where Find turns them into the client's objects; the
    // references above serve only as arguments of the server's calls.
    const std::uint32_t lanternId = IdOf(lantern);
    const std::uint32_t gunId = IdOf(gun);
    // Gives an empty reference when the lantern has no ring, so that a check can assert on it
    // before reading the ring's scale.
    const auto ringOf = [=](const TutorialBase& tutorial) {
        const auto found = tutorial.ShowingTargets().find(Find(lanternId));
        return found == tutorial.ShowingTargets().end() ? Ref<Object>() : found->second;
    };

    Play({
        {"an arrow at a point stands there, pointing the given way",
         [](TutorialBase& t) { t.ShowArrow(Vec2(10, 4), Vec2(1, 0)); },
         [](const TutorialBase& t) {
             ASSERT_EQ(t.ActiveArrows().size(), 1u);
             const Ref<Object> arrow = t.ActiveArrows()[0].Arrow;
             EXPECT_NEAR(Distance(arrow->Position().XY(), Vec2(10, 4)), 0, 0.01f);
             EXPECT_NEAR(Distance(arrow->Up().XY(), Vec2(1, 0)), 0, 0.01f);
         }},
        {"an arrow at the energy bar stands on the bar",
         [](TutorialBase& t) { t.ShowArrow(ArrowPosition::CurrentEnergyBar); },
         [](const TutorialBase& t) {
             ASSERT_EQ(t.ActiveArrows().size(), 2u);
             // Ids count up from 0 in the order of showing. The next row's HideArrow(0) therefore
             // takes away the first row's arrow and moves this one, still with id 1, to the front
             // of the list.
             EXPECT_EQ(t.ActiveArrows()[1].Id, 1);
             const Vec2 bar = Service<EnergyBar>()->TutorialEnergyPointerPosition->WorldRect().Center();
             EXPECT_NEAR(Distance(t.ActiveArrows()[1].Arrow->Position().XY(), bar), 0, 0.01f);
         }},
        {"a hidden arrow goes", [](TutorialBase& t) { t.HideArrow(0); },
         [](const TutorialBase& t) {
             ASSERT_EQ(t.ActiveArrows().size(), 1u);
             EXPECT_EQ(t.ActiveArrows()[0].Id, 1);
         }},
        {"hiding it again only warns",
         [](TutorialBase& t) { t.HideArrow(0); },
         [](const TutorialBase& t) { EXPECT_EQ(t.ActiveArrows().size(), 1u); },
         {"Received HideArrow with no matching ID. id: 0, active: 1"}},
        {"a ring on a lantern is a lantern's size",
         [=](TutorialBase& t) { t.ShowTarget(lantern, TargetScale::Lantern); },
         [=](const TutorialBase& t) {
             const Ref<Object> ring = ringOf(t);
             ASSERT_TRUE(ring);
             EXPECT_EQ(ring->Parent(), Find(lanternId));
             // The ring's scale can lie up to a tenth above its base at the moment of the check,
             // so a band is tested, 0.85 to 0.935, with a thousandth of slack at both ends.
             EXPECT_GE(ring->LocalScale().x, 0.85f - 0.001f);
             EXPECT_LE(ring->LocalScale().x, 0.85f * 1.1f + 0.001f);
         }},
        {"a second ring replaces the first",
         [=](TutorialBase& t) { t.ShowTarget(lantern, TargetScale::Ship); },
         [=](const TutorialBase& t) {
             // Targets are kept by object, so the lantern has one entry however often it is
             // marked. A scale of at least 2 shows that this is the new ring, since the earlier
             // one never passed 0.935.
             EXPECT_EQ(t.ShowingTargets().size(), 1u);
             EXPECT_GE(ringOf(t)->LocalScale().x, 2 - 0.001f);
         },
         {"Target already exists for this object"}},
        {"a hidden ring goes", [=](TutorialBase& t) { t.HideTarget(lantern); },
         [](const TutorialBase& t) { EXPECT_TRUE(t.ShowingTargets().empty()); }},
        {"hiding it again only warns",
         [=](TutorialBase& t) { t.HideTarget(lantern); },
         [](const TutorialBase& t) { EXPECT_TRUE(t.ShowingTargets().empty()); },
         {"No target spawned for object"}},
        {"a build icon holds back the game's own and stands out from them",
         [](TutorialBase& t) { t.ShowBuildIcon(Vec2(-30, 0), 3, true); },
         [](const TutorialBase&) {
             // The lock is what keeps the game's own icons away, which is why exactly one icon may
             // be found below. The 3 in the call is the icon's id, by which the next row hides it.
             EXPECT_TRUE(Service<BuildIconManager>()->TutorialLock);
             const std::vector<Ref<BuildIconVisual>> icons = Scenes::FindAll<BuildIconVisual>();
             ASSERT_EQ(icons.size(), 1u);
             EXPECT_LT(Distance(icons[0]->GetObject().Position().XY(), Vec2(-30, 0)), 0.01f);
             EXPECT_GE(icons[0]->GetObject().LocalScale().x, 4 - 0.001f);
         }},
        {"hiding it lets them back", [](TutorialBase& t) { t.HideBuildIcon(3); },
         [](const TutorialBase&) { EXPECT_FALSE(Service<BuildIconManager>()->TutorialLock); }},
        {"the tint dims the screen and swallows taps",
         [](TutorialBase& t) {
             t.SetTint(true);
             t.SetBlockInput(true);
         },
         [](const TutorialBase&) {
             // Dimming and blocking are read off the same image, alpha for the one and
             // raycastTarget for the other. The row that lifts them checks both again, as a fully
             // transparent image could still swallow taps.
             const Ref<UiImage> tint = Part("TutorialDialog/Tint")->GetComponent<UiImage>();
             EXPECT_NEAR(tint->Alpha(), 0.25f, 0.01f);
             EXPECT_TRUE(tint->raycastTarget);
         }},
        {"and lifts again",
         [](TutorialBase& t) {
             t.SetTint(false);
             t.SetBlockInput(false);
         },
         [](const TutorialBase&) {
             const Ref<UiImage> tint = Part("TutorialDialog/Tint")->GetComponent<UiImage>();
             EXPECT_NEAR(tint->Alpha(), 0, 0.01f);
             EXPECT_FALSE(tint->raycastTarget);
         }},
        {"the raised hand of cards draws above the tint", [](TutorialBase& t) { t.SetHighlightHotbar(true); },
         [](const TutorialBase&) {
             EXPECT_EQ(EntranceBottomBarSlideIn::Instance->GetComponent<Canvas>()->SortingOrder(), 400);
         }},
        {"and goes back down", [](TutorialBase& t) { t.SetHighlightHotbar(false); },
         [](const TutorialBase&) {
             EXPECT_EQ(EntranceBottomBarSlideIn::Instance->GetComponent<Canvas>()->SortingOrder(), 0);
         }},
        {"the preview watches for the shot target", [=](TutorialBase& t) { t.SetTutorialShotTarget(gun, lantern); },
         [=](const TutorialBase&) {
             // The server's references go into the call, but the client's drawer must point to the
             // client's own lantern, hence the lookup by id on both sides.
             EXPECT_EQ(Find(gunId)->GetComponent<ArcDrawer>(Reach::Children)->TutorialTarget, Find(lanternId));
         }},
        {"the hand drags from a tower", [=](TutorialBase& t) { t.ShowPointer(gun, Vec2(-38, -10)); },
         [](const TutorialBase&) {
             EXPECT_TRUE(Service<PointerManager>()->IsShowing());
             EXPECT_EQ(Service<PointerManager>()->CurrentPointerType(), PointerType::Drag);
         }},
        {"taps on the dialog box", [](TutorialBase& t) { t.ShowPointerDialog(); },
         [](const TutorialBase&) { EXPECT_EQ(Service<PointerManager>()->CurrentPointerType(), PointerType::Tap); }},
        {"and goes", [](TutorialBase& t) { t.HidePointer(); },
         [](const TutorialBase&) { EXPECT_FALSE(Service<PointerManager>()->IsShowing()); }},
        {"a flushed passage shows in the box",
         [](TutorialBase& t) {
             // Both lines are pushed before the single flush, and the client must receive them as
             // one list of two in the order of pushing.
             t.PushDialog(Assets::Load<ContentId>("Tutorial_Aoi"));
             t.PushDialog(Assets::Load<ContentId>("Tutorial_BuildTurret2"));
             t.FlushDialogs();
         },
         [](const TutorialBase&) {
             ASSERT_TRUE(TutorialDialog::Instance->ShowingDialog());
             const auto& lines = TutorialDialog::Instance->CurrentMappings();
             ASSERT_EQ(lines.size(), 2u);
             EXPECT_EQ(lines[0].Id, 2);
             EXPECT_EQ(lines[1].Id, 6) << "the first registration of a line that stands twice";
         }},
        // It moves on once the line has been up long enough to read (TutorialDialogTest).
        {"the server's word holds a line that has not been up long enough to read",
         [](TutorialBase& t) { t.NextDialog(); },
         [](const TutorialBase&) { EXPECT_EQ(TutorialDialog::Instance->CurrentIndex(), 0); }},
        {"ending the passage hides the box", [](TutorialBase& t) { t.EndDialogs(); },
         [](const TutorialBase&) { EXPECT_FALSE(TutorialDialog::Instance->ShowingDialog()); }},
    });
}

// A tap anywhere moves the guide past a line the player may skip, but a press on a dialog is the dialog's own.
TEST_F(TutorialRemoteCallsTest, APressOnADialogNeverMovesTheGuideOn) {
    Start("TutorialPlacement");
    Wait(0.2f);
    BecomeClientWithView(kLeft, FrameNumber());
    const Ref<TutorialDialog> guide = TutorialDialog::Instance;
    ASSERT_TRUE(guide);
    guide->ShowDialogList({{0, Assets::Load<ContentId>("Tutorial_Aoi"), true, DialogPosition::Top, nullptr},
                           {1, Assets::Load<ContentId>("Tutorial_BuildTurret2"), true, DialogPosition::Top, nullptr}});
    // Long enough for the first line to type out. A tap on a line still typing would only complete
    // it, and the index would stay 0 even if the press had wrongly reached the guide.
    Wait(5);
    // Time alone doesn't move a skippable line on, so a later change of the index can be put down
    // to the press.
    ASSERT_EQ(guide->CurrentIndex(), 0);

    // The dialog is stretched over the whole screen in the popup layer, so the press at (0, 10)
    // falls on it wherever its button lies.
    const Ref<Object> dialog = Instantiate(Templates::Parse(R"({
        "components": {"Canvas": {"sortingLayer": "Popup", "sortingOrder": 300}},
        "children": {"Dialog": {"extends": "Kit/Popup", "components": {"UiRect": {"anchor": "Stretch", "size": [0, 0]}},
                                "children": {"No": {"components": {"UiRect": {}, "UiImage": {}, "UiButton": {}}}}}}})"));
    Step();
    PressAt(Vec2(0, 10));
    Release();
    EXPECT_EQ(guide->CurrentIndex(), 0) << "the press was the dialog's, which covers the screen";

    // The second press goes to the same point, so the missing dialog is the only thing that
    // differs between the two.
    DestroyNow(dialog);
    Step();
    PressAt(Vec2(0, 10));
    Release();
    EXPECT_EQ(guide->CurrentIndex(), 1) << "a tap on the field moves on";
}

}  // namespace
}  // namespace tarnex
