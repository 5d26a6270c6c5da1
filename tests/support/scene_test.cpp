/*
 * Sets up and clears the engine around each test and drives it frame by frame. The listener sorts
 * log messages into errors and warnings while the test runs, and the destructor fails the test on
 * errors that are left.
 */
#include "support/scene_test.h"

#include <cstdlib>

#include "base/files.h"
#include "engine/scene/content.h"

namespace tarnex {

SceneTest::SceneTest()
    : echoed(EngineLog::SetEcho(std::getenv("TARNEX_TEST_LOG") != nullptr)),
      listener([this](LogKind kind, std::string_view text) {
          if (kind != LogKind::Info) (kind == LogKind::Warning ? warnings : errors).emplace_back(text);
      }) {}

SceneTest::~SceneTest() {
    // Comes before the check, so errors logged while the engine is reset count too.
    Engine::Reset();
    EXPECT_THAT(errors, testing::IsEmpty()) << "Errors were logged.";
    // Flags, echo and content roots are global, so they are put back for the next test.
    Engine::Flags() = {};
    EngineLog::SetEcho(echoed);
    Content::SetRoots({Paths::Content()});
}

Ref<Object> SceneTest::Spawn(std::string_view json, std::string name) {
    return Instantiate(Templates::Parse(json, std::move(name)));
}

void SceneTest::RunFrames(int count, double seconds) {
    for (int frame = 0; frame < count; ++frame) Engine::Step(seconds);
}

void SceneTest::RunFor(double realSeconds) { RunFrames(RoundToInt(realSeconds / kFrame)); }

bool SceneTest::RunUntil(const std::function<bool()>& condition, double realSeconds) {
    // Thirty seconds give 1800 frames, and the condition is tested once more after the last.
    for (int frames = RoundToInt(realSeconds / kFrame); !condition(); RunFrames()) {
        if (frames-- == 0) return false;
    }
    return true;
}

const std::filesystem::path& SceneTest::Overlay() {
    if (!overlay) Content::SetRoots({Paths::Content(), overlay.emplace().Path()});
    return overlay->Path();
}

void SceneTest::WriteContent(std::string_view relativePath, std::string_view text) {
    WriteFileAtomically(Overlay() / relativePath, text, FileKind::Derived);
}

void SceneTest::UseOnlyWrittenContent() {
    // Read first, while the game's content is still among the roots.
    Json project = Content::Project();
    WriteContent("project.json", project.Set("scenes", Json::Array()).Dump());
    Content::SetRoots({Overlay()});
}

}  // namespace tarnex
