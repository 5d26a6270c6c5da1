/*
 * On a client, loads a picture from the resources and gives it to the destructible surface on the
 * same object, then has the mesh updated.
 */
#include "battle/match/terrain/carve_sprite_setter.h"

#include "battle/match/terrain/carve_destructible.h"
#include "engine/graphics/texture.h"
#include "engine/net/net_client.h"

namespace tarnex {

TARNEX_REGISTER(CarveSpriteSetter);

void CarveSpriteSetter::Describe(Type<CarveSpriteSetter>& type) {
    type.Field<&CarveSpriteSetter::ResourcesPath>("ResourcesPath");
}

void CarveSpriteSetter::OnCreate() {
    ZBBehaviour::OnCreate();
    // This comes before the asserts, so a server without a client may run with an empty or wrong
    // path.
    if (!NetClient::Active()) return;
    Assert(!ResourcesPath.empty(), "Resources path wasn't set for map: %", GetObject().Path());
    const Ref<Texture> picture = Assets::Load<Texture>(ResourcesPath);
    Assert(picture, "Couldn't load sprite at: %", ResourcesPath);
    const Ref<CarveDestructible> surface = GetComponent<CarveDestructible>();
    surface->MainTex = picture;
    surface->UpdateMesh();
}

}  // namespace tarnex
