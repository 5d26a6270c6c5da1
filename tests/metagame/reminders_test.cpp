/*
 * Pauses and resumes the engine around a reminder without a notification id, and expects the same
 * error once for each of the two switches.
 */
#include "support/scene_test.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class IdleSlotReminder : public SceneTest {};

TEST_F(IdleSlotReminder, AMissingIdIsReportedOnEveryPauseAndResume) {
    Spawn(R"({"components": {"NoActiveUnlockMessage": {}}})");
    RunFrames();
    Engine::SetPaused(true);
    Engine::SetPaused(false);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Notification ID null!"), HasSubstr("Notification ID null!")));
}

}  // namespace
}  // namespace tarnex
