/*
 * Plays short battles as the server, notes frame numbers at telling moments, then calls
 * BecomeClient with a side and a frame to see the same stretch through that side's eyes. Towers
 * are carried over by network id: a test takes IdOf on the server and looks the mirrored tower up
 * with Find after the switch. The server must have run at least as long as the client later
 * watches, so the waits before the switch outlast those after it. Popups, dials and offers are
 * then sampled frame by frame or at chosen seconds, and where a loop could pass without having
 * seen anything, a counter or set proves that it did.
 */
#include <set>

#include "battle/entities/freezeable.h"
#include "battle/entities/healable.h"
#include "battle/entities/health.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/displays/health_bars.h"
#include "battle/towers/displays/health_popups.h"
#include "battle/towers/displays/spine_player.h"
#include "battle/towers/displays/timer_displays.h"
#include "battle/towers/displays/tower_buttons.h"
#include "engine/animation/world_skeleton.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/text/text_layout.h"
#include "engine/text/world_text.h"
#include "localization/localization_manager.h"
#include "support/battle_test.h"

namespace tarnex {
namespace {

using testing::ElementsAre;

constexpr const char* kTurret = "basic-turret-building";

/// What the players' clients show over a tower, replayed from a server's battle.
class TowerDisplayTest : public BattleTest {
protected:
    // Looks at direct children only and gives null when none matches. SecondsShown and DialShown
    // use the result unchecked, so they need a tower that carries the timer part.
    static Ref<Object> Child(const Ref<Object>& entity, std::string_view templatePath) {
        for (Object* child : entity->Children()) {
            if (child->TemplatePath() == templatePath) return child;
        }
        return nullptr;
    }

    /// Anywhere below the entity.
    static Ref<Object> Descendant(const Ref<Object>& entity, std::string_view templatePath) {
        // Depth first: a child is tested before its own subtree, and the first match ends the
        // search.
        for (Object* child : entity->Children()) {
            if (child->TemplatePath() == templatePath) return child;
            if (Ref<Object> found = Descendant(child, templatePath)) return found;
        }
        return nullptr;
    }

    // Reads the label whether or not the dial is showing; a caller that cares asks DialShown
    // first.
    static std::string SecondsShown(const Ref<Object>& tower) {
        return Child(tower, "Towers/Parts/Timer")->FindChild("Dial/Seconds")->GetComponent<WorldText>()->Text();
    }

    // Asks for the whole hierarchy, so a dial under a switched-off parent counts as hidden too.
    static bool DialShown(const Ref<Object>& tower) {
        return Child(tower, "Towers/Parts/Timer")->FindChild("Dial")->ActiveInHierarchy();
    }

    /// Waits, and notes every floating number that comes up meanwhile.
    void WatchNumbers(float seconds) {
        // Goes one frame at a time, at 60 frames to the second, so that a number which comes and
        // goes within the wait is still caught. Half a second makes 30 steps.
        for (int frame = 0; frame < RoundToInt(seconds * 60); ++frame) {
            Step();
            NoteNumbers();
        }
    }

    // A popup is a text whose direct parent carries PopUpSpacing. Each is noted once, with the
    // text it had when first seen; a later change of its text would not show in the list.
    void NoteNumbers() {
        for (const Ref<WorldText>& text : Scenes::FindAll<WorldText>()) {
            const Ref<Object> popup = text->GetObject().Parent();
            if (popup && popup->GetComponent<PopUpSpacing>() && !seen.contains(popup)) {
                seen.insert(popup);
                numbers.push_back(text->Text());
            }
        }
    }
    // Both go together: with only the list cleared, a popup still on screen would count as known
    // and never be listed again.
    void ForgetNumbers() {
        seen.clear();
        numbers.clear();
    }

    /// The floating numbers noted so far, oldest first.
    std::vector<std::string> numbers;

private:
    // The popups already noted, since one stays up for many frames. The set has no useful order,
    // so the order of appearance is kept by the list above.
    std::set<Ref<Object>> seen;
};

TEST_F(TowerDisplayTest, OnlyTheOwnerSeesTheCooldownDialCountTheSecondsDown) {
    Tune(kTurret, "Cooldown", 3);
    Start();
    const Ref<Object> tower = Build(kLeft, kTurret, -25);
    const std::uint32_t id = IdOf(tower);
    Fire(tower, {10, 10});
    // Taken right after the shot, so each replay begins with the whole cooldown of 3 seconds still
    // to run.
    const std::size_t fired = FrameNumber();
    // Covers the 3.5 seconds that each side watches below.
    Wait(4);

    for (const TeamID side : {kLeft, kRight}) {
        BecomeClient(side, fired);
        const Ref<Object> mirrored = Find(id);
        std::vector<std::string> seconds;
        // Samples fall 0.5, 1.5 and 2.5 seconds after the shot, leaving 2.5, 1.5 and 0.5 of the 3
        // seconds, shown rounded down as 2, 1 and 0. Sampling at the half seconds keeps clear of
        // the moments when the digit changes.
        for (int i = 0; i < 3; ++i) {
            Wait(0.5f);
            if (DialShown(mirrored)) seconds.push_back(SecondsShown(mirrored));
            Wait(0.5f);
        }
        if (side == kLeft) {
            EXPECT_THAT(seconds, ElementsAre("2", "1", "0"));
        } else {
            EXPECT_THAT(seconds, ElementsAre()) << "the opponent's towers show no dial";
        }
        // Now 3.5 seconds after the shot, half a second past the end of the cooldown.
        Wait(0.5f);
        EXPECT_FALSE(DialShown(mirrored)) << "the dial goes once the tower is ready";
        // The rest drives the dial by hand, which makes sense only on the side that has one
        // showing.
        if (side != kLeft) continue;
        const Ref<TimerUIDisplay> dial = Child(mirrored, "Towers/Parts/Timer")->GetComponent<TimerUIDisplay>();
        dial->SetMax(3);
        Step();
        EXPECT_EQ(SecondsShown(mirrored), "x") << "a new run shows no seconds before its first value";
        // As in the countdown, the fraction is cut off: 2.5 reads as 2.
        dial->SetCurrentValue(2.5f, 1);
        Step();
        EXPECT_EQ(SecondsShown(mirrored), "2");
    }
}

TEST_F(TowerDisplayTest, TheOwnerIsOfferedToFireAgainOnceHalfTheCooldownHasPassed) {
    Tune(kTurret, "Cooldown", 4);
    Start();
    const Ref<Object> tower = Build(kLeft, kTurret, -25);
    const std::uint32_t id = IdOf(tower);
    // The replay starts here, a second before the first shot, so that the time before any shot is
    // covered too.
    const std::size_t built = FrameNumber();
    Wait(1);
    Fire(tower, {10, 10});
    Wait(6);

    for (const TeamID side : {kLeft, kRight}) {
        BecomeClient(side, built);
        // Null when the tower has no such component below it, which is what the opponent's view is
        // expected to give.
        const Ref<QueueButton> button = Find(id)->GetComponent<QueueButton>(Reach::Children);
        if (side == kRight) {
            EXPECT_FALSE(button) << "nothing is offered on the opponent's towers";
            continue;
        }
        std::vector<float> shown;
        // The waits add up to 0.5, 2, 4 and 6 seconds after building. With the shot at 1 second
        // and a cooldown of 4, the offer is due from 3 seconds on, so the first two samples are 0
        // and the last two 1. The last falls after the cooldown has ended: the offer stays while
        // the tower is ready.
        for (const float wait : {0.5f, 1.5f, 2.0f, 2.0f}) {
            Wait(wait);
            shown.push_back(button->Group->Alpha());
        }
        EXPECT_THAT(shown, ElementsAre(0, 0, 1, 1)) << "not before the first shot, nor in the first half of a cooldown";
    }
}

// Two towers on the same ground stand 4.5 apart: in any language, the offer to fire and the word that replaces it stay
// within that, so that neighbours' labels never run together.
TEST_F(TowerDisplayTest, TheOfferToFireAndItsQueuedWordFitBetweenNeighboursInEveryLanguage) {
    constexpr float kNeighboursApart = 4.5f;
    Start();
    const std::uint32_t id = IdOf(Build(kLeft, kTurret, -25));
    // Nothing needs replaying here, so the client joins at the present frame.
    BecomeClient(kLeft, FrameNumber());
    const Ref<QueueButton> button = Find(id)->GetComponent<QueueButton>(Reach::Children);
    ASSERT_TRUE(button);
    const Ref<UiText> offer = button->Root->GetComponent<UiText>(Reach::Children);
    const Ref<UiText> queued = button->QueuedTextRoot->GetComponent<UiText>(Reach::Children);
    ASSERT_TRUE(offer && queued);
    // The characters as laid out in the label's box, in world units.
    const auto inkWidth = [](const UiText& label) {
        const TextLayout& layout = label.LayoutIn(label.GetRect().LocalRect());
        // Starting from the infinities lets the first character set both ends, wherever in the box
        // the text begins.
        float min = kInfinity;
        float max = -kInfinity;
        for (const TextLayout::Character& character : layout.Characters()) {
            min = std::min(min, character.pen.x);
            // The pen is in the label's own units while the advance is a fraction of the font
            // size. A pen at 2 with an advance of 0.5 at font size 3 ends at 3.5.
            max = std::max(max, character.pen.x + character.advance * layout.FontSize());
        }
        return (max - min) * label.GetObject().WorldScale().x;
    };
    const Ref<LocalizationManager> localization = Singletons::MainInstance().Get<LocalizationManager>();
    ASSERT_TRUE(localization);
    // The language is the process's own: the tests after this one read their texts in English.
    struct BackToEnglish {
        LocalizationManager& localization;
        ~BackToEnglish() { localization.SetCurrentLanguage("English"); }
    } backToEnglish{*localization};
    for (const auto& [language, entry] : localization->AllLanguages()) {
        localization->SetCurrentLanguage(language);
        // The labels are read a frame after the switch of language.
        Step();
        for (const Ref<UiText>& label : {offer, queued}) {
            SCOPED_TRACE(language + ": \"" + label->Text() + "\"");
            // Must come before the width: without characters the infinities stay as they were and
            // the width is minus infinity, which would pass any upper limit.
            ASSERT_FALSE(label->Text().empty());
            // The limit is 4.5 - 0.5 = 4 world units, so two neighbours' labels keep at least half
            // a unit between them.
            EXPECT_LT(inkWidth(*label), kNeighboursApart - 0.5f) << "with room to spare beside a neighbour's";
        }
    }
}

// The offer to fire and the queued label that replaces it come and go with a short slide above their tower's bar and
// level badge: sliding from the foot of the tower, the dark label crossed the badge of the tall mortar whenever its
// queued shot went.
TEST_F(TowerDisplayTest, TheOfferAndTheQueuedLabelComeAndGoAboveTheirTowersBar) {
    Start();
    const Ref<Object> tower = Build(kLeft, "grenade-launcher-building", -25);
    const std::uint32_t id = IdOf(tower);
    const std::size_t built = FrameNumber();
    const auto manager = tower->GetComponent<AbilityManager>();
    Fire(tower, {6, 6});
    // Becomes true partway through the reload. The half second after it gives the offer time to
    // reach full opacity, which the replay demands at the moment of the press.
    ASSERT_TRUE(WaitFor([&] { return manager->CanQueue(); }));
    Wait(0.5f);
    // The owner presses the offer then.
    const std::size_t pressed = FrameNumber();
    ASSERT_TRUE(manager->TryActivate());
    // The first activation was the shot above; the second is the queued one going off. The second
    // of waiting after it keeps the label's departure within the replayed stretch.
    ASSERT_TRUE(WaitFor([&] { return manager->ActivationCount() == 2; }));
    Wait(1);
    const std::size_t end = FrameNumber();

    BecomeClient(kLeft, built);
    const Ref<Object> mirrored = Find(id);
    const Ref<QueueButton> button = mirrored->GetComponent<QueueButton>(Reach::Children);
    const Ref<Object> bar = mirrored->GetComponent<Health>()->HealthBar;
    ASSERT_TRUE(button && bar);
    // All of the bar, its badge included, shown or not yet.
    std::optional<Rect> drawn;
    bar->ForEachComponent<SpriteRenderer>(
        [&](const SpriteRenderer& part) { drawn = drawn ? drawn->Union(part.WorldRect()) : part.WorldRect(); },
        Reach::ActiveChildren);
    ASSERT_TRUE(drawn);
    int offered = 0;
    int queued = 0;
    while (FrameNumber() < end) {
        // The replayed frames carry the server's numbers, so the click lands on the frame in which
        // the server took the request. Here the button is pressed as a player would, to set the
        // client's own labels moving.
        if (FrameNumber() == pressed) {
            ASSERT_EQ(button->Group->Alpha(), 1);
            button->Button->Click();
        }
        Step();
        // Each group travels with its name for the failure message and a pointer to its counter,
        // so one body checks both labels.
        for (const auto& [group, what, count] : {std::tuple{button->Group, "the offer", &offered},
                                                 {button->QueuedTextGroup, "the queued label", &queued}}) {
            // A label with no opacity can't be seen and may lie anywhere. Partly faded ones are
            // checked, as that is when they slide.
            if (group->Alpha() <= 0) continue;
            ++*count;
            EXPECT_FALSE(UiRect::Of(group->GetObject())->WorldRect().Overlaps(*drawn))
                << what << " at " << group->Alpha() << " of its opacity";
        }
    }
    // Without these two, labels that never appeared would pass the loop unnoticed.
    EXPECT_GT(offered, 0);
    EXPECT_GT(queued, 0);
}

TEST_F(TowerDisplayTest, AHurtTowersBarShowsAndItsTrailFollowsAfterAPause) {
    Start();
    const Ref<Object> tower = Build(kLeft, kTurret, -25);
    const std::uint32_t id = IdOf(tower);
    const float health = HealthOf(tower);
    const std::size_t before = FrameNumber();
    // Half the health makes the expected widths simple: the fill must end at half of its full
    // width.
    tower->GetComponent<Health>()->TakeDamage(health / 2, Vec2::Right(), true);
    // More than the 2.1 seconds that the client watches below.
    Wait(3);

    BecomeClient(kLeft, before);
    const Ref<Object> bar = Find(id)->GetComponent<HealthBarTurret>(Reach::Children)->GetObject();
    const Ref<SpriteRenderer> fill = bar->FindChild("Bar/Fill")->GetComponent<SpriteRenderer>();
    const Ref<SpriteRenderer> trail = bar->FindChild("Bar/Trail")->GetComponent<SpriteRenderer>();
    // Read before the client has stepped to the hit, while the fill still has its whole width. The
    // unhurt bar is hidden by its colour's alpha, not by its size.
    const float full = fill->Size().x;
    EXPECT_EQ(fill->GetColor().a, 0) << "an unhurt tower shows no bar";

    // By 0.6 seconds the fill has reached half and is opaque, while the trail hasn't moved yet.
    Wait(0.6f);
    EXPECT_NEAR(fill->Size().x, full / 2, 0.01f);
    EXPECT_EQ(fill->GetColor().a, 1);
    EXPECT_NEAR(trail->Size().x, full, 0.01f) << "the trail waits";
    // At 1.1 seconds the trail must be strictly between the two ends. The margin of 0.1 on both
    // sides tells a gradual slide from a trail that waits on or jumps.
    Wait(0.5f);
    EXPECT_LT(trail->Size().x, full - 0.1f);
    EXPECT_GT(trail->Size().x, full / 2 + 0.1f);
    Wait(1);
    EXPECT_NEAR(trail->Size().x, full / 2, 0.01f);
}

TEST_F(TowerDisplayTest, DamageShowsRoundedAtOnceAndHealingAddsUpForASecond) {
    // Plenty of health, so that the three hits, 46 in all, don't destroy the tower. They also
    // leave more missing than the 30 healed, so the heal isn't cut short at full health.
    Tune(kTurret, "MaxHealth", 1000);
    Start();
    const Ref<Object> tower = Build(kLeft, kTurret, -25);
    const std::uint32_t id = IdOf(tower);
    const std::size_t before = FrameNumber();
    // Spaced a tenth of a second apart, yet each must get its own number: hits aren't added up as
    // healing is. Of the halves, 2.5 goes to 2 and 3.5 to 4.
    for (const float damage : {2.5f, 3.5f, 40.0f}) {
        tower->GetComponent<Health>()->TakeDamage(damage, Vec2::Right(), true);
        Wait(0.1f);
    }
    // 30 health over 3 seconds is gathered into one number a second, hence three times +10 below
    // rather than many small ones.
    tower->GetComponent<Healable>()->Heal(30, 3, false);
    Wait(5);

    for (const TeamID side : {kLeft, kRight}) {
        BecomeClient(side, before);
        // The heal starts about 0.3 seconds into the replay and its first number needs a second,
        // so only the hits are up by now.
        WatchNumbers(0.5f);
        EXPECT_THAT(numbers, ElementsAre("-2", "-4", "-40")) << "halves go to the even number";
        WatchNumbers(4);
        const std::string healed = "+10 <sprite name=Health>";
        EXPECT_THAT(numbers, ElementsAre("-2", "-4", "-40", healed, healed, healed)) << "a heal says it is health";
        // Both sides must see the same list from the start, so nothing noted for the first may
        // carry over.
        ForgetNumbers();
    }

    // What a server names may be far beyond any health, and a negative damage heals.
    const auto display = Find(id)->GetComponent<HealthChangedPopupDisplay>(Reach::Children);
    // 3e9 is more than a 32-bit integer can hold (2147483647). Only the sign and the number of
    // popups are checked, not the digits.
    for (const float damage : {3e9f, -3e9f}) display->DoDamagePopup(damage);
    WatchNumbers(0.1f);
    ASSERT_EQ(numbers.size(), 2U);
    EXPECT_EQ(numbers[0].front(), '-');
    EXPECT_EQ(numbers[1].front(), '+');
}

TEST_F(TowerDisplayTest, NumbersOfHitsThatLandTogetherStandInAColumnOverTheirOwnTowerAndTheNewestFew) {
    Start();
    // On the same ground, as close as two towers stand.
    const Ref<Object> tower = Build(kLeft, kTurret, -25);
    // 4.5 away from the first tower at -25.
    const Ref<Object> neighbour = Build(kLeft, kTurret, -20.5f);
    const std::uint32_t id = IdOf(tower);
    const std::uint32_t neighbourId = IdOf(neighbour);
    // No recorded hits are wanted, so the client joins at the present and the popups are raised by
    // hand below.
    BecomeClient(kRight, FrameNumber());
    const auto display = Find(id)->GetComponent<HealthChangedPopupDisplay>(Reach::Children);
    const auto neighbours = Find(neighbourId)->GetComponent<HealthChangedPopupDisplay>(Reach::Children);
    // The box is the text's extent, for overlaps. The middle is the x of the popup itself, which
    // is what has to match its tower.
    struct Shown {
        Rect box;
        float middle;
    };
    // Within this test the name hides the fixture's list of noted texts; this one measures what is
    // on screen at the moment of the call.
    const auto numbers = [] {
        std::vector<Shown> shown;
        for (const Ref<PopUpSpacing>& number : Scenes::FindAll<PopUpSpacing>()) {
            const Ref<WorldText> text = number->GetComponent<WorldText>(Reach::Children);
            shown.push_back({Rect::FromCenter(text->GetObject().Position().XY(), text->PreferredSize()),
                             number->GetObject().Position().x});
        }
        return shown;
    };
    const auto overlapping = [](const std::vector<Shown>& shown) {
        for (std::size_t one = 0; one < shown.size(); ++one) {
            // Starts after the first index, so each pair is compared once and no box with itself.
            for (std::size_t other = one + 1; other < shown.size(); ++other) {
                if (shown[one].box.Overlaps(shown[other].box)) return true;
            }
        }
        return false;
    };

    // A burst on one tower and a grenade's bomblets on both.
    for (const float damage : {7.0f, 70.0f, 125.0f}) display->DoDamagePopup(damage);
    for (const float damage : {36.0f, 36.0f}) neighbours->DoDamagePopup(damage);
    Step();
    Wait(0.2f);
    // The fourth number on this tower, a moment after the burst. It pushes out the oldest, the 7,
    // leaving 70, 125 and 12 there and the neighbour's two: five in all.
    display->DoDamagePopup(12);
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        const std::vector<Shown> shown = numbers();
        ASSERT_EQ(shown.size(), 5U) << "the newest three of the one, both of the other";
        std::string boxes;
        // Gathered in advance so that a failure prints every box of the frame.
        for (const Shown& number : shown) boxes += LogFormatter::Format(" %-%", number.box.Min(), number.box.Max());
        ASSERT_FALSE(overlapping(shown)) << "at frame " << frame << boxes;
        for (const Shown& number : shown) {
            const bool overATower = std::abs(number.middle - Find(id)->Position().x) < 0.01f ||
                                    std::abs(number.middle - Find(neighbourId)->Position().x) < 0.01f;
            EXPECT_TRUE(overATower) << "each over its own tower, not at " << number.middle;
        }
    }

    // Long enough for every number to fade. The next hit then finds an empty column and must get
    // place 0, not the place after the last one handed out.
    Wait(1);
    ASSERT_TRUE(numbers().empty());
    display->DoDamagePopup(3);
    Step();
    for (const Ref<PopUpSpacing>& number : Scenes::FindAll<PopUpSpacing>()) {
        EXPECT_EQ(number->Place(), 0) << "a later hit rises from the bottom again";
    }
}

// A gun offers to fire again over its bar, where the numbers of hits on other things rise: over a gun they rise from
// above the offer, so that a hit while it shows leaves its word readable.
class GunNumbersTest : public TowerDisplayTest, public testing::WithParamInterface<const char*> {};

TEST_P(GunNumbersTest, TheNumbersOfHitsOnAGunRiseClearOfItsOfferToFire) {
    {
        // The template path of the gun, from the list given where the suite is instantiated.
        const char* gun = GetParam();
        Tune(gun, "Cooldown", 4);
        Start();
        const Ref<Object> tower = Build(kLeft, gun, -25);
        const std::uint32_t id = IdOf(tower);
        const std::size_t built = FrameNumber();
        Wait(1);
        Fire(tower, {10, 10});
        // The whole cooldown after the shot, so the replay includes the second half, in which the
        // offer stands.
        Wait(4);

        BecomeClient(kLeft, built);
        const Ref<QueueButton> button = Find(id)->GetComponent<QueueButton>(Reach::Children);
        ASSERT_TRUE(button);
        // The shot comes 1 second into the replay and half the cooldown 2 seconds later, so the
        // offer is due at about 3 seconds. The limit of 5 leaves time for it to fade in.
        ASSERT_TRUE(WaitFor([&] { return button->Group->Alpha() == 1; }, 5)) << "the offer to fire";
        // Measured once. The check of its opacity after the loop backs this up, as the offer must
        // still be fully there at the end.
        const Rect offer = UiRect::Of(button->Group->GetObject())->WorldRect();
        const auto display = Find(id)->GetComponent<HealthChangedPopupDisplay>(Reach::Children);
        for (const float damage : {7.0f, 70.0f, 125.0f}) display->DoDamagePopup(damage);
        int seen = 0;
        for (int frame = 0; frame < 60; ++frame) {
            Step();
            for (const Ref<PopUpSpacing>& number : Scenes::FindAll<PopUpSpacing>()) {
                const Ref<WorldText> text = number->GetComponent<WorldText>(Reach::Children);
                // The preferred size is in the text's own units and is scaled to the world for the
                // box. A mirrored object can have a negative scale, and abs keeps the box from
                // turning inside out.
                const Vec2 size = text->PreferredSize();
                const Vec3 scale = text->GetObject().WorldScale();
                const Rect box = Rect::FromCenter(text->GetObject().Position().XY(),
                                                  Vec2(size.x * std::abs(scale.x), size.y * std::abs(scale.y)));
                ++seen;
                EXPECT_FALSE(box.Overlaps(offer))
                    << "\"" << text->Text() << "\" at frame " << frame << " over the offer";
            }
        }
        // The overlap check proves nothing unless at least one number was on screen.
        EXPECT_GT(seen, 0);
        EXPECT_EQ(button->Group->Alpha(), 1) << "the offer stood all along";
    }
}

// Four guns side by side, as close as towers stand, firing out of step and hit meanwhile: at every frame of the owner's
// view, no label of one lies over a label of another, no number over a word, and each stands over its own gun.
TEST_F(TowerDisplayTest, FourGunsSideBySideKeepTheirLabelsApartAndOverThemselves) {
    Tune(kTurret, "Cooldown", 3);
    Start();
    std::vector<std::uint32_t> ids;
    for (const float x : {-29.5f, -25.0f, -20.5f, -16.0f}) ids.push_back(IdOf(Build(kLeft, kTurret, x)));
    const std::size_t built = FrameNumber();
    // Each fires at its own moment, and the second queues its next shot in the second half of its reload.
    for (const std::uint32_t id : ids) {
        Fire(Find(id), {10, 10});
        Wait(0.7f);
    }
    // The second gun fired about 2.1 seconds ago, already past half of its 3. After the further
    // 0.3 seconds some 0.6 remain, so the request is queued rather than fired at once.
    const Ref<AbilityManager> second = Find(ids[1])->GetComponent<AbilityManager>();
    ASSERT_TRUE(WaitFor([&] { return second->CanQueue(); }));
    Wait(0.3f);
    // The owner presses its offer then.
    const std::size_t pressed = FrameNumber();
    ASSERT_TRUE(second->TryActivate());
    Wait(4);
    const std::size_t end = FrameNumber();

    BecomeClient(kLeft, built);
    // One thing visible in the current frame. The gun is an index into ids, not a network id.
    struct Label {
        std::string what;
        std::size_t gun;
        Rect box;
    };
    const auto labels = [&] {
        std::vector<Label> shown;
        for (std::size_t gun = 0; gun < ids.size(); ++gun) {
            const Ref<Object> tower = Find(ids[gun]);
            // Only sprites with some opacity count, so a bar that is wholly faded adds no label.
            std::optional<Rect> bar;
            tower->GetComponent<Health>()->HealthBar->ForEachComponent<SpriteRenderer>(
                [&](const SpriteRenderer& part) {
                    if (part.GetColor().a > 0) bar = bar ? bar->Union(part.WorldRect()) : part.WorldRect();
                },
                Reach::ActiveChildren);
            if (bar) shown.push_back({"bar", gun, *bar});
            // Used unchecked, which holds because the client here is the owner's side; for an
            // opponent it would be null.
            const Ref<QueueButton> button = tower->GetComponent<QueueButton>(Reach::Children);
            // The offer's canvas is wider than the button drawn on it.
            if (button->Group->Alpha() > 0)
                shown.push_back({"offer", gun, UiRect::Of(button->Button->GetObject())->WorldRect()});
            if (button->QueuedTextGroup->Alpha() > 0) {
                shown.push_back({"queued", gun, UiRect::Of(button->QueuedTextGroup->GetObject())->WorldRect()});
            }
            if (DialShown(tower)) {
                std::optional<Rect> dial;
                Child(tower, "Towers/Parts/Timer")
                    ->FindChild("Dial")
                    ->ForEachComponent<SpriteRenderer>(
                        [&](const SpriteRenderer& part) {
                            dial = dial ? dial->Union(part.WorldRect()) : part.WorldRect();
                        },
                        Reach::ActiveChildren);
                if (dial) shown.push_back({"dial", gun, *dial});
            }
        }
        // Numbers are found across the scene and given to the gun nearest in x. One at -24.8 is
        // 0.2 from the second gun and at least 4.3 from the others, so it gets index 1.
        for (const Ref<PopUpSpacing>& number : Scenes::FindAll<PopUpSpacing>()) {
            const Ref<WorldText> text = number->GetComponent<WorldText>(Reach::Children);
            const Vec2 size = text->PreferredSize();
            const Vec3 scale = text->GetObject().WorldScale();
            const float x = number->GetObject().Position().x;
            const auto gun = std::ranges::min_element(
                ids, {}, [&](std::uint32_t id) { return std::abs(Find(id)->Position().x - x); });
            shown.push_back({"number", static_cast<std::size_t>(gun - ids.begin()),
                             Rect::FromCenter(text->GetObject().Position().XY(),
                                              Vec2(size.x * std::abs(scale.x), size.y * std::abs(scale.y)))});
        }
        return shown;
    };
    std::set<std::string> seen;
    int frame = 0;
    while (FrameNumber() < end) {
        // Matches the server's activation, in the same frame.
        if (FrameNumber() == pressed) Find(ids[1])->GetComponent<QueueButton>(Reach::Children)->Button->Click();
        // Hits on every gun, in bursts, while their words come and go.
        if (frame % 40 == 0) {
            const std::uint32_t id = ids[(frame / 40) % ids.size()];
            for (const float damage : {7.0f, 36.0f}) {
                Find(id)->GetComponent<HealthChangedPopupDisplay>(Reach::Children)->DoDamagePopup(damage);
            }
        }
        Step();
        ++frame;
        const std::vector<Label> shown = labels();
        for (std::size_t one = 0; one < shown.size(); ++one) {
            const Label& label = shown[one];
            seen.insert(label.what);
            // For numbers, the nearest gun was chosen above, so this limit is what catches one
            // drifting between two guns: halfway lies 2.25 from either, well over 0.5.
            const float gunX = Find(ids[label.gun])->Position().x;
            ASSERT_LT(std::abs(label.box.Center().x - gunX), 0.5f)
                << label.what << " of gun " << label.gun << " not over it, at frame " << frame;
            for (std::size_t other = one + 1; other < shown.size(); ++other) {
                const Label& another = shown[other];
                // A gun's own labels are laid out together, but its numbers rise over them. How a gun's numbers
                // stack is NumbersOfHitsThatLandTogether's.
                const bool numbers = label.what == "number" && another.what == "number";
                const bool laidOutTogether = label.what != "number" && another.what != "number";
                // Pairs from different guns are always compared. Within one gun only a number
                // against a word is: offer with bar is skipped, and so is number with number, but
                // number with offer is checked.
                if (label.gun == another.gun && (numbers || laidOutTogether)) continue;
                ASSERT_FALSE(label.box.Overlaps(another.box))
                    << label.what << " of gun " << label.gun << " over " << another.what << " of gun " << another.gun
                    << " at frame " << frame;
            }
        }
    }
    // Each kind of label must have been up at least once, or its overlap checks never ran.
    EXPECT_THAT(seen, testing::IsSupersetOf({"bar", "offer", "queued", "dial", "number"}));
}

// The cannon, and the grenade launcher, whose body stands tallest under its bar.
INSTANTIATE_TEST_SUITE_P(Guns, GunNumbersTest, testing::Values(kTurret, "grenade-launcher-building"));

TEST_F(TowerDisplayTest, TheIceOnATowerFrozenBeforeTheOpponentSeesItFormsOnceItComesIntoView) {
    Start();
    const Ref<Object> tower = Place(kRight, kTurret, OnGround(25));
    const std::uint32_t id = IdOf(tower);
    // Noted before the freeze, so the replay holds the freeze from its beginning.
    const std::size_t placed = FrameNumber();
    tower->GetComponent<Freezeable>()->Freeze(2);
    // Outlasts the 2 second freeze, so that the thaw is in the replay too.
    Wait(3);

    BecomeClient(kLeft, placed);
    Step();
    const Ref<Object> ice = Descendant(Find(id), "Towers/Parts/Ice");
    ASSERT_TRUE(ice);
    // The ice part exists already but is inactive, as the search through children doesn't depend
    // on its being shown.
    EXPECT_FALSE(ice->ActiveInHierarchy()) << "the opponent doesn't see the tower yet";
    ASSERT_TRUE(WaitFor([&] { return ice->ActiveInHierarchy(); }, 1));
    Step();
    const auto& playing = ice->GetComponent<SpinePlayer>()->SkeletonAnimation()->Current();
    // Nothing may be playing, so this is checked before the name is read.
    ASSERT_TRUE(playing);
    EXPECT_EQ(playing->animationName, "start") << "the ice forms as the tower comes into view";
    Wait(1.4f);
    EXPECT_EQ(ice->GetComponent<SpinePlayer>()->SkeletonAnimation()->Current()->animationName, "end");
    Wait(0.5f);
    // Asks for the ice's own switch: the tower is in view by now, so the ice itself must have been
    // turned off, not something above it.
    EXPECT_FALSE(ice->ActiveSelf()) << "it thaws when the freeze is over";
}

}  // namespace
}  // namespace tarnex
