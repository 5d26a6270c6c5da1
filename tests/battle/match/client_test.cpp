/*
 * Checks what a client derives or stores for itself: the mirrored view, the record of its last
 * server and the history of cards met. The view depends on both the team and a stored preference
 * for a hand, so each combination starts from a reset engine. The two stored records are also fed
 * damaged text, which must be survived without keeping or repeating it.
 */
#include "base/json_record.h"
#include "base/preferences.h"
#include "battle/entities/team.h"
#include "battle/match/telemetry/battle_trackers.h"
#include "battle/presentation/camera_flip.h"
#include "services/game_configuration.h"
#include "startup/connection/matchmaking.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

using MatchClientTest = SceneTest;

TEST_F(MatchClientTest, TheViewIsMirroredSoThatOnesOwnSideIsUnderTheChosenHand) {
    using enum TeamID;
    // The view is flipped for TeamOne with the right hand and for TeamTwo with the left. An
    // unknown hand gives the same results as "RightHanded".
    for (const auto& [team, hand, flipped] : {std::tuple{TeamOne, "LeftHanded", false},
                                              {TeamOne, "RightHanded", true},
                                              {TeamTwo, "LeftHanded", true},
                                              {TeamTwo, "RightHanded", false},
                                              // A stored hand that a later version dropped counts as the default.
                                              {TeamOne, "HandOfAnOlderVersion", true},
                                              {TeamTwo, "HandOfAnOlderVersion", false}}) {
        Engine::Reset();
        NetClient::StartOffline();
        const Ref<Object> camera = Spawn(R"({"position": [0, 0, -10], "components": {
            "GameConfiguration": {}, "PivotWithCameraFlip": {}, "CameraFlipSetting": {
                "handednessSetting": "Handedness", "leftHand": "LeftHanded", "rightHand": "RightHanded"}}})");
        Preferences::SetString("Handedness", hand);
        // The opponent's tower comes first, and has to wait to learn whose it is.
        const auto theirs = Spawn(R"({"components": {"Team": {}}})")->GetComponent<Team>();
        theirs->SetTeamIdentifier(OtherTeam(team));
        // Ownership is relative to the local player's team, so the event has to hold back until
        // that team is set on the next line.
        EXPECT_FALSE(theirs->OnTeamSet.Fired());
        Spawn(R"({"components": {"Team": {}, "LocalPlayer": {}}})")->GetComponent<Team>()->SetTeamIdentifier(team);

        EXPECT_EQ(theirs->OnOwnershipSet.SavedValue(), Ownership::Theirs);
        // CameraFlipped returns a team and not a yes or no: the other team when the view is
        // flipped, and otherwise the team it was given.
        EXPECT_EQ(TeamExtensions::CameraFlipped(team), flipped ? OtherTeam(team) : team);
        // A flip moves the camera to the far side of the plane, from z = -10 to z = 10.
        EXPECT_EQ(camera->Position().z, flipped ? 10 : -10);
        // This object is spawned after the side is known, so it has to mirror itself at once,
        // without waiting for an event.
        EXPECT_EQ(Spawn(R"({"components": {"ScaleWithCameraFlip": {}}})")->LocalScale().x, flipped ? -1 : 1);
    }
    // Removes the stored hand so that later tests do not inherit the last row's.
    Preferences::DeleteAll();
}

TEST_F(MatchClientTest, AnUnreadableOrOutdatedServerRecordIsDeleted) {
    PlayFabMatchmaking::SetPreviousServer(ServerConnectionData{.IpAddress = "10.0.0.7",
                                                               .Port = 7777,
                                                               .Secret = ClientRequest{.SecurePacket = "ticket"},
                                                               .GameMode = "Versus"});
    const auto server = PlayFabMatchmaking::GetPreviousServer();
    ASSERT_TRUE(server);
    EXPECT_EQ(server->Secret->SecurePacket, "ticket");
    // Control requests go to a port of their own, derived from the game's: 7777 gives 9777.
    EXPECT_EQ(server->ControlUrl("client-quit"), "http://10.0.0.7:9777/client-quit");

    // The texts are in turn empty, broken JSON, an array in place of a record, a field of the
    // wrong type, and a record with an outdated version.
    for (const char* text : {"", "ticket{", "[1]", R"({"Port": "ticket"})", R"({"version": 0})"}) {
        Preferences::SetString("playfab-ticket-secret", text);
        EXPECT_FALSE(PlayFabMatchmaking::GetPreviousServer()) << text;
        EXPECT_FALSE(Preferences::HasKey("playfab-ticket-secret"));
    }
    // Three of the texts contain "ticket", so a warning that quoted the stored record would show
    // up here.
    EXPECT_THAT(TakeWarnings(), testing::Each(testing::Not(testing::HasSubstr("ticket"))));
}

TEST_F(MatchClientTest, TheCardHistoryKeepsTheLatestMatchesAndSurvivesDamage) {
    // Unreadable text yields a history that can still be added to, not a failure.
    MatchesCardHistory history = MatchesCardHistory::Parse("not a history");
    // With a limit of 2, the third Add pushes out the match with count 1. Age counts back from the
    // newest: match 3 has age 1 and match 2 has age 2.
    for (int match = 1; match <= 3; ++match) history.Add({{"laser", match}}, 2);
    EXPECT_EQ(json_record::Write(history), Json::Parse(R"({"matches": [
        {"age": 2, "entries": [{"name": "laser", "count": 2}]},
        {"age": 1, "entries": [{"name": "laser", "count": 3}]}]})"));
}

}  // namespace
}  // namespace tarnex
