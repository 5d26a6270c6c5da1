#pragma once

#include <deque>
#include <functional>

#include "engine/animation/tween.h"
#include "foundation/zb_behaviour.h"
#include "tutorial/screen_side.h"
#include "ui/tooltips/tooltip_manager.h"

namespace tarnex {

class CanvasGroup;
class ContentId;
class GameLifeCycle;
class LocalizedTextSetter;
class UiRect;

enum class TutorialCharacterPosition { TL, ML, BL, TM, MM, BM, TR, MR, BR };
TARNEX_ENUM(TutorialCharacterPosition, TL, ML, BL, TM, MM, BM, TR, MR, BR);

/// The guide drone on the battle's interface, at one of nine places or at a point, with a speech bubble on one of its
/// sides. Left and right follow the local player's view, which may be mirrored. While the banner across the field
/// shows, such as the warning that half a minute is left, the guide fades out of its way and back with its line as it
/// was, whose reading time waits meanwhile: it speaks from beside the clock, where the banner stands.
class TutorialCharacterManager : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<TutorialCharacterManager>& type);

    void SetFacing(ScreenSide side);
    void SetToConfiguredLocation(TutorialCharacterPosition pos);
    void SetCharacterToUpperLeft() { SetCharacterTo(0, 1); }
    void SetCharacterToMiddleLeft() { SetCharacterTo(0, 0.5f); }
    void SetCharacterToLowerLeft() { SetCharacterTo(0, 0); }
    void SetCharacterToUpperCenter() { SetCharacterTo(0.5f, 1); }
    void SetCharacterToMiddleCenter() { SetCharacterTo(0.5f, 0.5f); }
    void SetCharacterToLowerCenter() { SetCharacterTo(0.5f, 0); }
    void SetCharacterToUpperRight() { SetCharacterTo(1, 1); }
    void SetCharacterToMiddleRight() { SetCharacterTo(1, 0.5f); }
    void SetCharacterToLowerRight() { SetCharacterTo(1, 0); }
    void SetCharacterToPosition(Vec2 worldPos);

    void ShowDrone();
    void HideDrone();
    /// Without a content the bubble keeps its text. A new text, and a hide of the bubble or the drone, wait until the
    /// text in the bubble has been up for a slow reader's time (`TutorialDialog::ReadingSeconds`), and then come in the
    /// order they were asked for.
    void ShowText(Vec3 worldPos, const Ref<ContentId>& bubbleSpeechContent, TooltipAlignment tooltipAlignment);
    void HideText();
    void UpdateTextContentId(const Ref<ContentId>& content);
    /// Puts the bubble on that side of the character, or the other one in a mirrored view.
    void SetTextOrientation(TooltipAlignment alignment);

    /// Does this in turn with what the bubble is still waiting to do, so that the drone moves with its next line.
    void InTurn(std::function<void()> act) { Ask({.act = std::move(act)}); }

    [[nodiscard]] bool BubbleShown() const;
    [[nodiscard]] bool DroneShown() const;
    /// What the guide draws now: the drone and its bubble, each while it shows.
    [[nodiscard]] std::vector<Ref<UiRect>> ShownParts() const;
    /// Whether a box of the field, in world units, lies inside the window and clear of the guide at its place: of the
    /// drone and of the widest bubble beside it, on either side, shown now or not. A lesson's mark that passes is seen
    /// whatever the guide says next.
    [[nodiscard]] bool LeavesInView(Rect field) const;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnFrame() override;
    /// One thing asked of the bubble: a new text, a show at a place, or a hide.
    struct BubbleRequest {
        bool hide = false;
        bool show = false;
        bool showDrone = false;
        bool hideDrone = false;
        std::function<void()> act;
        Vec3 worldPos;
        /// Where the bubble goes instead of `worldPos`, read when the request is carried out: the guide's canvas moves
        /// with the camera, which may still be zooming while an earlier line is read.
        Ref<Object> anchor;
        Ref<ContentId> content;
        TooltipAlignment alignment = TooltipAlignment::UNDEFINED;
    };

    void MatchEnded();
    void SetCharacterTo(float x, float y);
    void Ask(BubbleRequest request);
    /// Whether the request must wait for the text on show to be read.
    [[nodiscard]] bool MustWait(const BubbleRequest& request) const;
    void Carry(const BubbleRequest& request);
    Sequence CarryWhenRead();
    void SetTextNow(const Ref<ContentId>& content);
    void ShowTextNow(Vec3 worldPos, Ref<Object> anchor, const Ref<ContentId>& content, TooltipAlignment alignment);
    void HideTextNow();
    void ShowDroneNow();
    void HideDroneNow();
    Sequence OpenBubble(Vec3 worldPos, Ref<Object> anchor, Ref<ContentId> content, TooltipAlignment alignment);
    Sequence OpenDrone();

    std::deque<BubbleRequest> waiting;
    SequenceHandle carrying;
    /// The game time at which the bubble's text came into view.
    double textShownAt = 0;

    Tween showSequence;
    Tween hideSequence;
    Tween droneShowSequence;
    Tween droneHideSequence;
    float bubbleOpenAnimationDuration = 0.25f;
    Ref<Object> speechBubbleContainer;
    Ref<Object> speechBubblePointer;
    Ref<UiRect> speechBubble;
    Ref<LocalizedTextSetter> speechLocalization;
    Ref<Object> bubbleContent;
    Ref<Object> tutorialCharacter;
    Ref<UiRect> tutorialCharacterRect;
    Ref<Object> characterImage;
    Ref<Object> characterArt;
    Ref<Object> characterLeft;
    Ref<Object> characterRight;
    Ref<Object> characterTop;
    Ref<Object> characterBottom;
    Ref<GameLifeCycle> gameLifeCycle;
    Ref<CanvasGroup> group;
};

/// Whether a lesson's mark on a spot of the field, its ring or the tower built there with its counter, lies inside the
/// window and clear of the guide at its place; true where no guide is.
[[nodiscard]] bool MarkInViewOfTheGuide(Vec2 spot);

/// Lets a tutorial state show the guide and make it speak. Silent while its state isn't current.
class TutorialCharacterCaller : public ZBBehaviour {
public:
    static void Describe(Type<TutorialCharacterCaller>& type);

    void ShowCharacter();
    void ShowCharacterAtPosition(Vec2 pos);
    void ShowText();
    void ShowText(const Ref<ContentId>& content);
    void HideText();
    void HideDrone();
    void HideBoth();

private:
    ScreenSide screenSide = ScreenSide::Right;
    TutorialCharacterPosition defaultPosition = TutorialCharacterPosition::BL;
    TooltipAlignment textAlignment = TooltipAlignment::RIGHT;
    Ref<ContentId> textContent;
    Ref<TutorialCharacterManager> characterManager;
};

}  // namespace tarnex
