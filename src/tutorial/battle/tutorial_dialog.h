#pragma once

#include <vector>

#include "foundation/zb_behaviour.h"
#include "tutorial/battle/tutorial_base.h"

namespace tarnex {

class GameLifeCycle;
class LocalizationManager;
class LocalizedTextSetter;
class RatioMove;
class UiImage;

/// The box in which the tutorial character speaks. It types each line out, lets a tap finish it and, where the line
/// allows, move on, and tells the server of every line it starts, every line it has typed out and the end of the list.
/// It also owns the screen's tint, which can swallow taps, and the spot where the pointing hand asks for a tap.
class TutorialDialog : public ZBBehaviour {
public:
    static void Describe(Type<TutorialDialog>& type);

    /// One character per this many seconds of frame time; of real time once the match has ended.
    static constexpr float kSecondsPerCharacter = 0.025f;
    static constexpr float kMoveSeconds = 0.25f;
    /// A slow reader's pace, and the least time any line is up for.
    static constexpr float kReadingSecondsPerWord = 0.3f;
    static constexpr float kLeastReadingSeconds = 4;

    /// How long a slow reader needs for a line, counted from when it starts to type; nothing for a blank one.
    [[nodiscard]] static float ReadingSeconds(std::string_view line);

    /// The box of the battle scene.
    static inline Ref<TutorialDialog> Instance;

    /// Starts over with these lines once the line showing has been read.
    void ShowDialogList(std::vector<ContentIdMapping> mappings);
    /// A tap of the player, or the server's word: completes the line that is typing, or moves past one that is complete
    /// if the player may skip it or the server says so. The server's word waits until the line has been up for its
    /// reading time, so that a line is never swept away before it can be read; a player's tap moves on at once.
    void NextText(bool isFromPlayerInput);
    /// Slides the box away, reporting nothing.
    void EndDialog();
    void TintScreen(bool tint);
    /// While blocked, the tint takes every tap meant for the interface beneath it.
    void BlockInput(bool block);

    [[nodiscard]] const Ref<Object>& FingerTapLocation() const { return fingerTapLocation; }
    [[nodiscard]] bool ShowingDialog() const { return showingDialog; }
    /// What moves in and out: the panel with the line, and the guide's picture.
    [[nodiscard]] Object& Box() const;
    /// Says that a click moves on, on a line that waits for one.
    [[nodiscard]] const Ref<Object>& ContinueCue() const { return continueCue; }
    [[nodiscard]] int CurrentIndex() const { return currentIdx; }
    [[nodiscard]] const std::vector<ContentIdMapping>& CurrentMappings() const { return currentMappings; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    Sequence ShowList(bool waitForRead);
    [[nodiscard]] Vec2 GetRatioPosition(DialogPosition position) const;
    /// Where a line stands. Once the match has ended its outcome fills the top of the screen, so the box goes low.
    [[nodiscard]] DialogPosition PositionOf(const ContentIdMapping& line) const;
    void OnMatchEnd();
    /// The guide's last word stands beside the outcome banner, and goes with it, before the end screen.
    Sequence LeaveWithTheOutcome();
    [[nodiscard]] bool FullyShown() const;
    [[nodiscard]] bool ReadLongEnough() const;
    void ShowAll() const;
    void SlideOut();
    /// The cue that a click moves on: up while the line on screen is typed out and waits for one.
    void ShowContinueCue(bool show) const;

    Vec2 topPositionRatioOffset;
    Vec2 middlePositionRatioOffset;
    Vec2 bottomPositionRatioOffset;
    Vec2 hiddenRatioOffset;
    Ref<RatioMove> rootRatioMove;
    Ref<UiImage> backgroundTinter;
    Ref<UiImage> characterImage;
    Ref<Object> fingerTapLocation;
    Ref<Object> continueCue;
    Ref<LocalizedTextSetter> textSetter;
    Ref<LocalizationManager> localization;
    Ref<GameLifeCycle> match;

    std::vector<ContentIdMapping> currentMappings;
    int currentIdx = 0;
    /// The server's words to move on that wait for the current line to be read.
    int heldAdvances = 0;
    /// Frame time that the current line has been up for.
    float lineSeconds = 0;
    bool showingDialog = false;
    bool outcomeGone = false;
    SequenceHandle list;
};

}  // namespace tarnex
