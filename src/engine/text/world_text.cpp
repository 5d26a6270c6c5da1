#include "engine/text/world_text.h"

#include "engine/scene/object.h"

namespace tarnex {

TARNEX_REGISTER(WorldText);

void WorldText::Describe(Type<WorldText>& type) {
    DescribeText(type);
    type.Field<&WorldText::color>("color")
        .Field<&WorldText::size>("size")
        .Property<&WorldText::Alpha, &WorldText::SetAlpha>("alpha");
}

void WorldText::Draw(DrawList& list, const Camera& camera) {
    DrawText(list, Affine2::From(GetObject().LocalToWorld()), Rect::FromCenter({}, size),
             {.color = color, .material = SharedMaterial().Get()});
}

}  // namespace tarnex
