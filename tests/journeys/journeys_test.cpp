#include <gmock/gmock.h>

#include "base/strings.h"
#include "support/program.h"

namespace tarnex {
namespace {

constexpr double kLongestJourney = 850;

std::vector<std::string> ListScripts() {
    Program client("journey-client", {});
    if (client.Process().Wait(kPatienceSeconds) != EXIT_SUCCESS) Fail("Can't list the journeys: " + client.Output());
    return SplitWords(client.Output());
}

/// One test for each JOURNEY under client/scripts/.
class Journey : public testing::TestWithParam<std::string> {};

TEST_P(Journey, Plays) {
    Program client("journey-client", {"script=" + GetParam()});
    EXPECT_EQ(client.Process().Wait(kLongestJourney), EXIT_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(, Journey, testing::ValuesIn(ListScripts()), [](const auto& info) { return info.param; });

/// The menu's hand is a share of the window's height, while the menu fits the width of a narrower window, so against
/// the menu it is largest at 4:3 and 5:4: there it covered the crate's name that it points at.
class MenuHandInWindow : public testing::TestWithParam<std::string> {};

TEST_P(MenuHandInWindow, LeavesWhatItPointsAtReadable) {
    Program client("journey-client", {"script=ANewPlayerFollowsTheHandThroughTheMenu", "window=" + GetParam()});
    EXPECT_EQ(client.Process().Wait(kLongestJourney), EXIT_SUCCESS) << client.Output();
}

// Wide and tall windows alike, from 21:9 to 5:4.
INSTANTIATE_TEST_SUITE_P(, MenuHandInWindow,
                         testing::Values("1280x720", "1920x1080", "2560x1080", "1024x768", "1280x1024"),
                         [](const auto& info) { return info.param; });

TEST(Client, RefusesABadOptionInOneLine) {
    for (const char* option : {"colour=red", "window=wide", "playfab_api_endpoint=7000"}) {
        Program client("tarnex", {option});
        EXPECT_EQ(client.Process().Wait(kPatienceSeconds), EXIT_FAILURE) << option;
        EXPECT_THAT(Split(Trim(client.Output()), '\n'),
                    testing::ElementsAre(testing::HasSubstr(Split(option, '=')[0])));
    }
}

}  // namespace
}  // namespace tarnex
