#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/scene/scene.h"
#include "support/temp_dir.h"

namespace tarnex {

/// Gives each test a fresh engine, and fails it on any logged error that it didn't take.
class SceneTest : public testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    SceneTest();
    ~SceneTest() override;

    /// Instantiates an object written as in a template.
    static Ref<Object> Spawn(std::string_view json, std::string name = "Object");
    static void RunFrames(int count = 1, double seconds = kFrame);
    static void RunFor(double realSeconds);
    /// False when the condition doesn't come true within that much game time.
    static bool RunUntil(const std::function<bool()>& condition, double realSeconds = 30);

    /// Lays a file, such as "scenes/Test.json", over the game's content. Write assets before any is loaded.
    void WriteContent(std::string_view relativePath, std::string_view text);
    /// Hides the game's content, except for the project file.
    void UseOnlyWrittenContent();

    /// What was logged since the last call. Failed assertions and exceptions count as errors.
    std::vector<std::string> TakeErrors() { return std::exchange(errors, {}); }
    std::vector<std::string> TakeWarnings() { return std::exchange(warnings, {}); }

private:
    const std::filesystem::path& Overlay();

    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::optional<TempDir> overlay;
    bool echoed;
    EngineLogListener listener;
};

}  // namespace tarnex
