#pragma once

#include "foundation/zb_behaviour.h"

namespace tarnex {

/// A scene, written in content as its name.
class SceneField {
public:
    SceneField() = default;
    explicit SceneField(std::string name) : sceneName(std::move(name)) {}

    [[nodiscard]] const std::string& SceneName() const { return sceneName; }
    /// Refuses a scene that doesn't exist.
    void LoadContent(const Json& json, const LoadContext& context);

private:
    std::string sceneName;
};

class ZBSceneManager {
public:
    /// Replaces everything that isn't kept across scenes.
    static void LoadScene(std::string_view sceneName) { Scenes::Load(sceneName); }
};

namespace Utilities {

/// Lets a button or a wired event change the scene.
class LoadScene : public ZBBehaviour {
public:
    static void Describe(Type<LoadScene>& type);

    void Load() { ZBSceneManager::LoadScene(scene.SceneName()); }

private:
    SceneField scene;
};

}  // namespace Utilities
}  // namespace tarnex
