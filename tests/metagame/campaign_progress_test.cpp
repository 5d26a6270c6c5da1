/*
 * Checks that the number of campaign battles won reaches the training bar, its steps, the League
 * object and the loading text. The fixture spawns the campaign components and shows the UI; the
 * test then sets the player's campaign level, runs frames and reads the objects back. It writes no
 * UI state itself, so what it reads is the components' doing.
 */
#include "metagame/campaign_progress.h"
#include "engine/canvas/ui_image.h"
#include "metagame_rules/model/player.h"
#include "support/player_test.h"

namespace tarnex {
namespace {

// Compared as text with the badge's colour, so it needs the alpha digits and the capitals that
// ToHex gives.
constexpr const char* kNextColor = "#FFB53AFF";

/// The battle tab's training bar, cut down to what the campaign's progress changes, over the real campaign of four.
class CampaignProgressTest : public PlayerTest {
protected:
    // The campaign components are spawned before the UI that shows their numbers. Training starts
    // inactive in the template, so the component has to turn it on. The two frames at the end let
    // the step list fill before the test first reads it.
    CampaignProgressTest() {
        Spawn(R"({"components": {
            "CampaignTutorialProgress": {"tutorialCollection": "Campaign", "forceTutorials": "ForceTutorials",
                                         "numberOfTutorialsNeededBeforeNotSkipping": 1},
            "CampaignTutorialLocalization": {"numTutorialsCompletedId": "CampaignWon"}}})");
        Show(R"("Foreground": {
            "components": {"UiRect": {}, "CampaignProgressUI": {
                "objectsToDisableDuringTutorial": ["League"], "objectToEnableDuringTutorial": "Training",
                "progressBar": "Training/Fill", "ratioTextSetter": "Training/Label", "firstNumber": "TrainingDone",
                "secondsNumber": "TrainingTotal", "forceTutorials": "ForceTutorials"}},
            "children": {
                "League": {"components": {"UiRect": {}}},
                "Loading": {"components": {"UiRect": {}, "UiText": {},
                                           "LocalizedTextSetter": {"contentId": "Match_Training"}}},
                "Training": {"active": false, "components": {"UiRect": {}}, "children": {
                    "Label": {"components": {"UiRect": {}, "UiText": {},
                                             "LocalizedTextSetter": {"contentId": "Menu_Training"}}},
                    "Fill": {"components": {"UiRect": {}, "UiImage": {"fill": "Right"}}},
                    "Steps": {"components": {"UiRect": {}, "CampaignLevelList": {
                        "tutorialCollection": "Campaign", "entryPrefab": "@Menu/TrainingStep"}}}}}}})");
        RunFrames(2);
    }

    // Asks for the state in the hierarchy, so an object under a hidden parent counts as hidden
    // too.
    bool Shown(std::string_view path) const { return Find<UiRect>(path)->GetObject().ActiveInHierarchy(); }

    /// The numbers on the steps, with the gold one in brackets.
    std::string Steps() const {
        // A step takes three characters whether it is marked or not. With the first of four in
        // gold the result is "[1] 2  3  4 ", with its closing space, and the expected texts have
        // to keep that spacing.
        std::string shown;
        for (const Ref<Object>& step : Find<UiRect>("Foreground/Training/Steps")->GetObject().CopyOfChildren()) {
            const bool next = step->FindChild("Badge")->GetComponent<UiImage>()->GetColor().ToHex() == kNextColor;
            shown += (next ? "[" : " ") + TextIn(step) + (next ? "]" : " ");
        }
        return shown;
    }
};

// Each row is a new value, reached from the row before through the value's change event.
TEST_F(CampaignProgressTest, TheTrainingBarFollowsTheBattlesWonAndGivesWayToTheLeagueAfterTheLast) {
    EXPECT_EQ(Steps(), "[1] 2  3  4 ") << "as the tab opens, before any change";
    struct Case {
        int won;
        bool training;
        float fill;
        /// Empty when the bar is hidden and what it shows no matter.
        std::string label;
        // Empty skips the check, in the same way as for the label.
        std::string steps;
    };
    // The order of the rows matters. Fill is won battles over four, so one gives 0.25, but at four
    // the bar is hidden and keeps the 0.75 of the row before. The last row goes back to two, to
    // show that the bar returns and the League object gives way again.
    for (const Case& row : std::vector<Case>{{0, true, 0, "TRAINING: 0 OF 4 WON", "[1] 2  3  4 "},
                                             {1, true, 0.25f, "TRAINING: 1 OF 4 WON", " 1 [2] 3  4 "},
                                             {3, true, 0.75f, "TRAINING: 3 OF 4 WON", " 1  2  3 [4]"},
                                             {4, false, 0.75f, "", ""},
                                             {2, true, 0.5f, "TRAINING: 2 OF 4 WON", " 1  2 [3] 4 "}}) {
        SCOPED_TRACE(row.won);
        player->UserReadOnlyData.CampaignLevel.Value.Set(row.won);
        RunFrames();
        EXPECT_EQ(Shown("Foreground/Training"), row.training);
        EXPECT_EQ(Shown("Foreground/League"), !row.training);
        EXPECT_FLOAT_EQ(Find<UiImage>("Foreground/Training/Fill")->FillAmount(), row.fill);
        if (!row.label.empty()) EXPECT_EQ(Find<UiText>("Foreground/Training/Label")->Text(), row.label);
        if (!row.steps.empty()) EXPECT_EQ(Steps(), row.steps);
        // This text lies outside the training bar, so it has to follow the value even in the row
        // where the bar is hidden.
        EXPECT_EQ(Find<UiText>("Foreground/Loading")->Text(),
                  "Preparing your training battle · won so far: " + std::to_string(row.won));
    }
}

}  // namespace
}  // namespace tarnex
