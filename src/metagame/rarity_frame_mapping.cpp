/*
 * Looks up how cards of a rarity are presented, in a list filled through the described fields.
 * GetMapping leaves a missing entry to the caller, while Require, behind the header's shortcuts,
 * treats it as an error.
 */
#include "metagame/rarity_frame_mapping.h"

#include "base/log.h"
#include "engine/graphics/texture.h"
#include "localization/localization_ids.h"

namespace tarnex {

void FrameMapping::Describe(Type<FrameMapping>& type) {
    type.Field<&FrameMapping::label>("label")
        .Field<&FrameMapping::RarityDefinition>("RarityDefinition")
        .Field<&FrameMapping::ActiveSprite>("ActiveSprite")
        .Field<&FrameMapping::ActiveSpriteNoCost>("ActiveSpriteNoCost")
        .Field<&FrameMapping::PureFrame>("PureFrame")
        .Field<&FrameMapping::labelColor>("labelColor")
        .Field<&FrameMapping::levelColor>("levelColor")
        .Field<&FrameMapping::inlineIconIndex>("inlineIconIndex")
        .Field<&FrameMapping::AudioOnCardRecieved>("AudioOnCardRecieved");
}

TARNEX_REGISTER(RarityFrameMapping);

void RarityFrameMapping::Describe(Type<RarityFrameMapping>& type) { type.Field<&RarityFrameMapping::Frames>("Frames"); }

// Searches in order, so the first of two entries for a rarity wins. The pointer leads into Frames
// and is valid only as long as that vector isn't changed.
const FrameMapping* RarityFrameMapping::GetMapping(Rarity rarity) const {
    const auto found = std::ranges::find(Frames, rarity, &FrameMapping::RarityDefinition);
    if (found != Frames.end()) return &*found;
    EngineLog::Info("Unable to find mapping for rarity " + EnumName(rarity));
    return nullptr;
}

const FrameMapping& RarityFrameMapping::Require(Rarity rarity) const {
    const FrameMapping* mapping = GetMapping(rarity);
    // Must come before the dereference, as GetMapping may return null.
    Check(mapping, "A rarity has no frame.");
    return *mapping;
}

}  // namespace tarnex
