/*
 * Types a list of lines out character by character in a box that slides between screen positions,
 * and reports progress through the local user's UserTutorialInput. ShowDialogList stores the lines
 * and starts ShowList, a sequence that turns each frame's time into revealed characters. NextText
 * only changes currentIdx, heldAdvances or the visible text, and the running sequence acts on that
 * in a later pass. lineSeconds is the clock that decides when a line counts as read. Once the
 * match has ended, typing runs on real time and LeaveWithTheOutcome closes the box for good.
 */
#include "tutorial/battle/tutorial_dialog.h"

#include "battle/entities/players/local_player.h"
#include "battle/match/game_life_cycle.h"
#include "battle/presentation/cinematic_ending.h"
#include "engine/animation/tween.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/texture.h"
#include "localization/localization_ids.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "services/audio/audio_manager.h"
#include "tutorial/battle/user_tutorial_input.h"
#include "ui/widgets/layout_widgets.h"

namespace tarnex {
namespace {

constexpr int kBeforeTheList = -100;
constexpr float kTintAlpha = 0.25f;

}  // namespace

TARNEX_REGISTER(TutorialDialog);

void TutorialDialog::Describe(Type<TutorialDialog>& type) {
    type.Field<&TutorialDialog::topPositionRatioOffset>("topPositionRatioOffset")
        .Field<&TutorialDialog::middlePositionRatioOffset>("middlePositionRatioOffset")
        .Field<&TutorialDialog::bottomPositionRatioOffset>("bottomPositionRatioOffset")
        .Field<&TutorialDialog::hiddenRatioOffset>("hiddenRatioOffset")
        .Field<&TutorialDialog::rootRatioMove>("rootRatioMove")
        .Field<&TutorialDialog::backgroundTinter>("backgroundTinter")
        .Field<&TutorialDialog::characterImage>("characterImage")
        .Field<&TutorialDialog::fingerTapLocation>("fingerTapLocation")
        .Field<&TutorialDialog::continueCue>("continueCue")
        .Field<&TutorialDialog::textSetter>("textSetter")
        .SingletonRef<&TutorialDialog::localization>("localization")
        .Method<&TutorialDialog::TintScreen>("TintScreen")
        .Method<&TutorialDialog::BlockInput>("BlockInput");
}

void TutorialDialog::OnCreate() {
    ZBBehaviour::OnCreate();
    Instance = this;
    rootRatioMove->SetRatioOffset(hiddenRatioOffset);
    ShowContinueCue(false);
    // match stays empty until the life cycle is delivered, so the other methods test it before
    // they ask whether the match has ended.
    Singletons().Depend<GameLifeCycle>(this, [this](const Ref<GameLifeCycle>& lifeCycle) {
        match = lifeCycle;
        match->OnMatchEnd.Add(this, [this] { OnMatchEnd(); });
    });
}

DialogPosition TutorialDialog::PositionOf(const ContentIdMapping& line) const {
    return match && match->OnMatchEnd.Fired() ? DialogPosition::Bottom : line.Position;
}

void TutorialDialog::OnMatchEnd() {
    // Not kept in `list`, so stopping or replacing the list doesn't cancel the wait for the
    // outcome.
    StartSequence(LeaveWithTheOutcome());
    // Only a line already on screen has to be moved here; later ones get their place from
    // PositionOf when ShowList starts them.
    if (!showingDialog || currentIdx >= static_cast<int>(currentMappings.size())) return;
    rootRatioMove->DOKill();
    rootRatioMove->DOMove(GetRatioPosition(PositionOf(currentMappings[currentIdx])), kMoveSeconds);
}

void TutorialDialog::OnDestroy() {
    // Another box may have taken Instance since, and must keep it.
    if (Instance == this) Instance = nullptr;
}

Vec2 TutorialDialog::GetRatioPosition(DialogPosition position) const {
    switch (position) {
        case DialogPosition::Top: return topPositionRatioOffset;
        case DialogPosition::Middle: return middlePositionRatioOffset;
        case DialogPosition::Bottom: return bottomPositionRatioOffset;
    }
    Fail(LogFormatter::Format("position is out of range: %", static_cast<int>(position)));
}

Sequence TutorialDialog::LeaveWithTheOutcome() {
    co_await Until([] {
        const Ref<OutcomeMessage> outcome = Singletons::MainInstance().TryGet<OutcomeMessage>();
        return !outcome || !outcome->GetObject().ActiveInHierarchy();
    });
    // Set before closing: from here on ShowDialogList returns at once, and nothing in this class
    // resets the flag.
    outcomeGone = true;
    EndDialog();
}

// Counts a word at each step from whitespace to another character, so repeated spaces add nothing.
// Ten words give 10 * 0.3 = 3 seconds, raised to the least time of 4; twenty give 6.
float TutorialDialog::ReadingSeconds(std::string_view line) {
    int words = 0;
    bool inWord = false;
    for (const char c : line) {
        const bool space = c == ' ' || c == '\n' || c == '\t';
        if (!space && !inWord) ++words;
        inWord = !space;
    }
    if (words == 0) return 0;
    return std::max(kLeastReadingSeconds, kReadingSecondsPerWord * static_cast<float>(words));
}

void TutorialDialog::ShowDialogList(std::vector<ContentIdMapping> mappings) {
    // Nothing more is said over the end screen.
    if (outcomeGone) return;
    // The old sequence indexes currentMappings, so it has to stop before the vector is replaced.
    list.Stop();
    // A new list waits, too, until the line on screen has been read, except for the last word over the outcome.
    const bool waitForRead = showingDialog && !(match && match->OnMatchEnd.Fired()) && !ReadLongEnough();
    currentMappings = std::move(mappings);
    // Advances held for the old list must not move the new one on.
    heldAdvances = 0;
    ShowContinueCue(false);
    list = StartSequence(ShowList(waitForRead));
}

bool TutorialDialog::FullyShown() const {
    const Ref<UiText> text = textSetter->Text();
    return text->MaxVisibleCharacters() >= text->CharacterCount();
}

// Both conditions count. Forty characters in five words are typed in about 1 second but stay for
// 4, and a line still typing isn't read however long it has been up.
bool TutorialDialog::ReadLongEnough() const {
    return FullyShown() && lineSeconds >= ReadingSeconds(textSetter->Text()->Text());
}

void TutorialDialog::ShowAll() const {
    const Ref<UiText> text = textSetter->Text();
    text->SetMaxVisibleCharacters(text->CharacterCount());
}

Sequence TutorialDialog::ShowList(bool waitForRead) {
    // The previous line is still on screen here; completing it leaves only its reading time to
    // wait for.
    if (waitForRead) ShowAll();
    while (waitForRead && !ReadLongEnough() && !(match && match->OnMatchEnd.Fired())) {
        co_await NextFrame();
        lineSeconds += Time::Delta();
    }
    showingDialog = true;
    currentIdx = 0;
    textSetter->SetContentId(ContentId::Empty);
    const Ref<LocalUser> user = Singletons().TryGet<LocalUser>();
    // Without a local user or the component the dialog still plays, and only the reports are left
    // out.
    const Ref<UserTutorialInput> input = user ? user->GetComponent<UserTutorialInput>() : nullptr;
    int activeIdx = kBeforeTheList;
    int lastFinishedDialog = kBeforeTheList;
    float accumulator = 0;

    while (currentIdx < static_cast<int>(currentMappings.size())) {
        // The end of a match slows the game down, but not the guide's last word.
        const float delta = match && match->OnMatchEnd.Fired() ? Time::RealDelta() : Time::Delta();
        accumulator += delta;
        lineSeconds += delta;
        // Until the inner loop has started a line, the text and lineSeconds belong to the one
        // before, so activeIdx must have caught up first. Two held advances therefore move past
        // two lines, each after its own reading time.
        if (heldAdvances > 0 && activeIdx == currentIdx && ReadLongEnough()) {
            --heldAdvances;
            ++currentIdx;
            if (currentIdx >= static_cast<int>(currentMappings.size())) break;
        }
        // Spends the saved time in steps of one character and keeps the rest: a frame of 0.06
        // seconds pays for two steps and leaves about 0.01 for the next frame.
        while (accumulator >= kSecondsPerCharacter && currentIdx < static_cast<int>(currentMappings.size())) {
            accumulator -= kSecondsPerCharacter;
            const ContentIdMapping& line = currentMappings[currentIdx];
            // Runs once for each line, on the first step after currentIdx has changed, whether a
            // tap or a held advance changed it.
            if (activeIdx != currentIdx) {
                activeIdx = currentIdx;
                lineSeconds = 0;
                rootRatioMove->DOKill();
                rootRatioMove->DOMove(GetRatioPosition(PositionOf(line)), kMoveSeconds);
                textSetter->SetContentId(line.ContentId);
                // The setter renders late in the frame, but the count below is needed now.
                textSetter->ForceRender();
                // Typing starts from nothing; FullyShown compares this with the character count of
                // the text just rendered.
                textSetter->Text()->SetMaxVisibleCharacters(0);
                characterImage->SetSprite(line.PomrickSprite);
                if (input) input->ClientNextDialog(line.Id);
                if (localization && localization->CurrentLanguage() == LanguageId::English && line.ContentId) {
                    // Cuts off the voice of a line that was moved past early, so that two don't
                    // overlap.
                    AudioManager::Stop(&GetObject());
                    AudioManager::PostEvent("Play_" + line.ContentId->Name(), &GetObject());
                }
            }
            // A complete line keeps coming through here until currentIdx moves, and
            // lastFinishedDialog limits it to one report. A line of four characters is typed in
            // steps one to four and reported in the fifth.
            if (FullyShown()) {
                if (lastFinishedDialog != currentIdx) {
                    lastFinishedDialog = currentIdx;
                    if (input) input->ClientDialogFullyShowing(line.Id);
                }
            } else {
                const Ref<UiText> text = textSetter->Text();
                text->SetMaxVisibleCharacters(text->MaxVisibleCharacters() + 1);
            }
        }
        if (currentIdx >= static_cast<int>(currentMappings.size())) break;
        // A line that only the player's click moves past says so, once there is nothing more to type.
        ShowContinueCue(activeIdx == currentIdx && currentMappings[currentIdx].PlayerCanSkip && FullyShown());
        co_await NextFrame();
    }
    // Reached when currentIdx has passed the last line, which for an empty list is at once.
    // EndDialog stops the sequence before it gets here.
    if (input) input->ClientEndDialog();
    showingDialog = false;
    SlideOut();
}

void TutorialDialog::NextText(bool isFromPlayerInput) {
    if (!showingDialog || currentIdx >= static_cast<int>(currentMappings.size())) return;
    const ContentIdMapping& line = currentMappings[currentIdx];
    if (!isFromPlayerInput) {
        // Moved on by the list once the line has been read; a tap in the meantime doesn't add to the wait.
        ++heldAdvances;
        // With the text complete, only the reading time still holds the advance back.
        ShowAll();
    } else if (FullyShown() && line.PlayerCanSkip) {
        // The player has read on past where the server asked to go.
        heldAdvances = std::max(0, heldAdvances - 1);
        ++currentIdx;
    } else {
        // Also reached by a tap on a complete line that the player may not skip, where it changes
        // nothing.
        ShowAll();
    }
}

Object& TutorialDialog::Box() const { return rootRatioMove->GetObject(); }

void TutorialDialog::EndDialog() {
    // Left running, the sequence would go on typing and bring the box back for its next line.
    list.Stop();
    showingDialog = false;
    SlideOut();
}

void TutorialDialog::ShowContinueCue(bool show) const {
    // ShowList calls this every frame, so the object is touched only on a change. The cue is
    // optional.
    if (continueCue && continueCue->ActiveSelf() != show) continueCue->SetActive(show);
}

void TutorialDialog::SlideOut() {
    ShowContinueCue(false);
    rootRatioMove->DOKill();
    rootRatioMove->DOMove(hiddenRatioOffset, kMoveSeconds);
}

void TutorialDialog::TintScreen(bool tint) {
    // Ends a fade still under way, so that two don't work on the same image.
    Tweens::Kill(backgroundTinter);
    Tweens::Fade(backgroundTinter, tint ? kTintAlpha : 0, tint ? 0.25f : 0.125f);
}

void TutorialDialog::BlockInput(bool block) { backgroundTinter->raycastTarget = block; }

}  // namespace tarnex
