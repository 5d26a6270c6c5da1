#pragma once

#include <string>
#include <string_view>

#include "server/server_test.h"

namespace tarnex {

/// One campaign battle on the real server, with the test as the player's client, from the seat to the moment the
/// tutorial knows its player.
template <typename Tutorial>
class CampaignBattleTest : public ServerTest {
protected:
    explicit CampaignBattleTest(std::string_view level) {
        WriteContent("assets/Campaign.json",
                     R"({"type": "TutorialCollection", "value": [")" + std::string(level) + R"("]})");
    }

    void SetUp() override {
        ServerTest::SetUp();
        ASSERT_EQ(Announce(ada, "campaign"), Json(SeatAnswer::kAccepted));
        ASSERT_TRUE(Join(ada));
        ASSERT_TRUE(AwaitSpawn());
        tutorial = Scenes::FindAll<Tutorial>().at(0);
        ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(tutorial->RealPlayer()); }));
    }

    Ref<Tutorial> tutorial;
};

}  // namespace tarnex
