/*
 * Reads a scene's name from content, refusing one without a file under scenes/, and registers the
 * component that loads such a scene on request.
 */
#include "startup/zb_scene_manager.h"

#include "engine/scene/content.h"

namespace tarnex {

void SceneField::LoadContent(const Json& json, const LoadContext& /*context*/) {
    sceneName = json.AsString();
    Check(Content::FindFile("scenes/" + sceneName + ".json"), "there is no scene " + sceneName);
}

TARNEX_REGISTER(Utilities::LoadScene);

void Utilities::LoadScene::Describe(Type<LoadScene>& type) {
    type.Field<&LoadScene::scene>("scene").Method<&LoadScene::Load>("Load");
}

}  // namespace tarnex
