/*
 * Shows an entity under construction as a hologram that a scan line turns solid. HologramBuilder
 * puts a platform on the entity, and the platform plays one animation whose named events drive
 * everything after that. The start event swaps hologram materials in, the peak event marks the
 * scan as flipped, and the end event puts the usual materials back. In between, the entity's
 * HologramScannerSync passes the height of the platform's bar to the swapped renderers in each
 * late frame.
 */
#include "battle/towers/building/build_scan.h"

#include "battle/entities/bootstrapper.h"
#include "battle/entities/entity_id.h"
#include "battle/entities/entity_reference.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/towers/ground/ground_checker.h"
#include "engine/animation/world_skeleton.h"
#include "engine/graphics/camera.h"
#include "engine/net/networked.h"

namespace tarnex {

TARNEX_REGISTER(HologramBuilder);
TARNEX_REGISTER(HologramPlatform);
TARNEX_REGISTER(HologramScanner);
TARNEX_REGISTER(HologramScannerSync);

void HologramBuilder::Describe(Type<HologramBuilder>& type) {
    type.Field<&HologramBuilder::platformPrefab>("platformPrefab").Field<&HologramBuilder::blacklist>("blacklist");
}

void HologramBuilder::Drop() {
    const Ref<Object>& entity = command.Entity;
    // The drone calls this on arrival without checking its target, so an entity that was destroyed
    // during the flight is caught here.
    if (!entity) {
        return LogWarning(
            "Null target for hologram builder, meaning the target was destroyed.  This is likely due to "
            "invalid AOI since placement");
    }
    // A blacklisted kind gets no platform, so no animation event would reach its scanner. The flag
    // is set directly instead.
    if (std::ranges::find(blacklist, entity->GetComponent<EntityReference>()->UnityID()) == blacklist.end()) {
        Instantiate(platformPrefab, entity)->Drop(entity);
    } else if (const auto scanner = entity->GetComponent<HologramScannerSync>()) {
        scanner->FlipScan();
    }
}

void HologramPlatform::Describe(Type<HologramPlatform>& type) {
    using Self = HologramPlatform;
    type.Field<&Self::anim>("anim")
        .Field<&Self::dropAnimation>("dropAnimation")
        .Field<&Self::scannerBar>("scannerBar")
        .Field<&Self::offset>("offset")
        .Field<&Self::buildTimeStat>("buildTimeStat")
        .Field<&Self::startEvent>("startEvent")
        .Field<&Self::peakEvent>("peakEvent")
        .Field<&Self::endEvent>("endEvent");
}

void HologramPlatform::Drop(const Ref<Object>& entity) {
    target = entity;
    const auto ground = entity->GetComponent<GroundChecker>();
    // On a ceiling the platform is turned by 180 degrees and its offset negated: {0, 2.5} becomes
    // {0, -2.5}. An entity without a GroundChecker counts as standing.
    const bool hanging = ground && ground->Direction() == GroundDirection::Up;
    GetObject().SetLocalEulerAngles({0, 0, hanging ? 180.0f : 0.0f});
    GetObject().SetLocalPosition(hanging ? -offset : offset);
    anim->SetAnimation(dropAnimation, false);
    anim->OnEvent += {this, &HologramPlatform::SpineEvent};
    // Stays null for an entity that has no scanner, hence the checks in SpineEvent.
    scanner = entity->GetComponent<HologramScannerSync>();
}

void HologramPlatform::SpineEvent(TrackEntry& entry, std::string_view name) {
    constexpr float kScanEndMark = 2;
    constexpr float kShortestScan = 0.1f;
    if (name == startEvent) {
        const float now = static_cast<float>(entry.trackTime);
        const float buildTime = target->GetComponent<StatLoader>()->GetValue(buildTimeStat);
        // Stretches the rest of the scan, up to track time 2, over what is left of the build time.
        // With the event at 0.5 and a build time of 10, the scale is 1.5 / 9.5, about 0.16. The
        // lower bound of 0.1 on both parts keeps the scale positive and avoids a division by zero
        // for very short builds.
        entry.timeScale = std::max(kScanEndMark - now, kShortestScan) / std::max(buildTime - now, kShortestScan);
        if (scanner) scanner->StartScanner(scannerBar);
    } else if (name == peakEvent) {
        if (scanner) scanner->FlipScan();
    } else if (name == endEvent) {
        // What follows the scan plays at normal speed again.
        entry.timeScale = 1;
        if (scanner) scanner->EndScan();
        StartSequence(Disappear());
    } else {
        Fail("The platform's animation event '" + std::string(name) + "' is not implemented.");
    }
}

Sequence HologramPlatform::Disappear() {
    co_await Seconds(2);
    // The platform is only switched off, not destroyed.
    GetObject().SetActive(false);
}

void HologramScanner::Describe(Type<HologramScanner>& type) { type.Field<&HologramScanner::render>("render"); }

void HologramScannerSync::Describe(Type<HologramScannerSync>& type) {
    type.Field<&HologramScannerSync::hologramMaterial>("hologramMaterial")
        .Field<&HologramScannerSync::visualId>("visualId")
        .ComponentRef<&HologramScannerSync::boot>("boot");
    // Only the flag is synced. The bar and the list of swapped renderers belong to each peer.
    Networked(type).Synced<&HologramScannerSync::flipped>();
}

void HologramScannerSync::StartScanner(const Ref<Object>& bar) {
    // Restores a scan that is still running. Otherwise the hologram material would be recorded
    // below as the usual one and would stay on for good.
    EndScan();
    scannerBar = bar;
    for (const Ref<HologramScanner>& each : boot->Get(visualId)->GetComponents<HologramScanner>(Reach::Children)) {
        // The usual material has to be recorded before the next line replaces it.
        scanned.push_back({each->Render(), each->Render()->SharedMaterial()});
        each->Render()->SetSharedMaterial(hologramMaterial);
    }
}

void HologramScannerSync::EndScan() {
    for (const Scanned& each : scanned) {
        // A renderer may have been destroyed during the scan.
        if (each.renderer) each.renderer->SetSharedMaterial(each.usualMaterial);
    }
    scanned.clear();
}

void HologramScannerSync::OnLateFrame() {
    if (scanned.empty() || !scannerBar || !Camera::Main()) return;
    static const PropertyId overlayRatio("_OverlayRatio");
    // Follows the bar's height on the screen until the flip, then stays at 1, so the bar can sink
    // without turning the entity back into a hologram.
    const float height = flipped ? 1 : Camera::Main()->WorldToViewport(scannerBar->Position().XY()).y;
    for (const Scanned& each : scanned) {
        if (each.renderer) each.renderer->OwnMaterial()->SetFloat(overlayRatio, height);
    }
}

}  // namespace tarnex
