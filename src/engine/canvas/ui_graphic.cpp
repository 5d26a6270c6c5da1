/*
 * Registers the basic graphic components and lists the fields and properties of `UiGraphic` and
 * `UiShadow` by name.
 */
#include "engine/canvas/ui_graphic.h"

namespace tarnex {

TARNEX_REGISTER(UiGraphic);
TARNEX_REGISTER(HitArea);
TARNEX_REGISTER(UiShadow);

// The `alpha` property writes into the same colour, so setting `color` afterwards replaces it. The
// tint isn't listed.
void UiGraphic::Describe(Type<UiGraphic>& type) {
    type.Field<&UiGraphic::color>("color")
        .Field<&UiGraphic::material>("material")
        .Field<&UiGraphic::raycastTarget>("raycastTarget")
        .Property<&UiGraphic::GetColor, &UiGraphic::SetColor>("color")
        .Property<&UiGraphic::Alpha, &UiGraphic::SetAlpha>("alpha");
}

void UiGraphic::OnEnable() { UiRect::Of(GetObject()); }

void UiShadow::Describe(Type<UiShadow>& type) {
    type.Field<&UiShadow::color>("color").Field<&UiShadow::offset>("offset");
}

}  // namespace tarnex
