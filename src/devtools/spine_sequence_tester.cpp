/*
 * Plays Spine states from the keypad, to try out animations by hand. On creation it can show a
 * canvas that lists the states and can give the skeleton other data. After that, each frame looks
 * for a pressed digit and passes the state at that index to the SpinePlayer.
 */
#include "battle/towers/displays/spine_player.h"
#include "engine/animation/world_skeleton.h"
#include "engine/canvas/ui_text.h"
#include "engine/input/input.h"
#include "services/animation/spine_animation_state.h"
#include "ui/themes/custom_elements.h"

namespace tarnex {

/// For artists: the keypad's digits play the first ten states of a list.
class SpineSequenceTester final : public ZBBehaviour {
public:
    static void Describe(Type<SpineSequenceTester>& type) {
        using Self = SpineSequenceTester;
        type.Field<&Self::skeletonAnimation>("skeletonAnimation")
            .Field<&Self::spinePlayer>("spinePlayer")
            .Field<&Self::spineStates>("spineStates")
            .Field<&Self::showDebugCanvas>("showDebugCanvas")
            .Field<&Self::debugCanvasPrefab>("debugCanvasPrefab")
            .Field<&Self::skeletonDataAsset>("skeletonDataAsset");
    }

private:
    static constexpr int kKeyCount = 10;

    // The two options are independent: the list needs only showDebugCanvas, and without a
    // skeletonDataAsset the skeleton keeps the data it has. The new asset is assigned before
    // Initialize, so that the skeleton is set up from it.
    void OnCreate() override {
        ZBBehaviour::OnCreate();
        if (showDebugCanvas) ShowList();
        if (!skeletonDataAsset) return;
        skeletonAnimation->skeletonData = skeletonDataAsset;
        skeletonAnimation->Initialize(true);
    }

    // Relies on the keypad's digits being consecutive in KeyCode: i = 3 tests Keypad3 and plays
    // spineStates[3]. A shorter list ends the loop early, so digits past its end do nothing. If
    // two digits go down in the same frame, the lower one wins.
    void OnFrame() override {
        for (int i = 0; i < kKeyCount && i < std::ssize(spineStates); ++i) {
            const auto key = static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + i);
            if (Input::KeyDown(key)) return spinePlayer->SetAnimation(spineStates[i]);
        }
    }

    // Lists every state, also those past the tenth, which no key reaches. The number before a name
    // is its index and so, up to 9, its key.
    void ShowList() const {
        std::string list;
        for (std::size_t i = 0; i < spineStates.size(); ++i)
            list += LogFormatter::Log(i, ": ", spineStates[i]->Name(), "\n");
        Instantiate(debugCanvasPrefab, Placement{.position = Vec3::Zero()})->Text()->SetText(list);
    }

    Ref<WorldSkeleton> skeletonAnimation;
    Ref<SpinePlayer> spinePlayer;
    std::vector<Ref<SpineAnimationState>> spineStates;
    bool showDebugCanvas = false;
    /// A canvas, and the label it shows.
    Ref<TextWrapper> debugCanvasPrefab;
    Ref<SkeletonData> skeletonDataAsset;
};
TARNEX_REGISTER(SpineSequenceTester);

}  // namespace tarnex
