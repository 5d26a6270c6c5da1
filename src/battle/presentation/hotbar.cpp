/*
 * Keeps one card per hand slot, plus a preview, in step with the hand it is given. A new hand
 * destroys the old slots and builds fresh ones; a cycle refills the slot's entry and flies it over
 * from the preview. Each entry receives its cost and the player's currency through callbacks, then
 * compares them every frame to choose tint, raycasts and radial fill. Movements share one rect and
 * canvas group, so `StopMoving` has to run before a new one starts.
 */
#include "battle/presentation/hotbar.h"

#include "battle/entities/entity.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/entity_fwd.h"
#include "battle/entities/entity_id.h"
#include "battle/entities/players/local_player.h"
#include "battle/entities/players/player_currency.h"
#include "battle/match/stats/stat.h"
#include "battle/match/stats/static_entity_stat_loader.h"
#include "engine/animation/tween.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_graphic.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "foundation/extensions.h"
#include "localization/localization_ids.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "metagame/client_player_loader.h"
#include "metagame/rarity_frame_mapping.h"
#include "metagame/skins/skin_manager.h"
#include "utilities/collections.h"
#include "utilities/game_math.h"

namespace tarnex {
namespace {

constexpr float kTintSeconds = 0.25f;
constexpr float kSecondsBetweenCards = 0.05f;

// Kills what still runs on the image first, so that two quick changes of state don't pull it
// towards different tints.
void Retint(const Ref<UiImage>& image, bool inColor) {
    Tweens::Kill(image);
    Tweens::Tint(image, inColor ? HotbarEntry::HSVDefault : HotbarEntry::HSVBlackAndWhite, kTintSeconds);
}

}  // namespace

TARNEX_REGISTER(HotbarEntry);

void HotbarEntry::Describe(Type<HotbarEntry>& type) {
    type.Field<&HotbarEntry::doRadial>("doRadial")
        .Field<&HotbarEntry::lanternId>("lanternId")
        .Field<&HotbarEntry::nextCardTweenSpeed>("nextCardTweenSpeed")
        .Field<&HotbarEntry::slideTweenSpeed>("slideTweenSpeed")
        .Field<&HotbarEntry::wouldPlaceOffset>("wouldPlaceOffset")
        .Field<&HotbarEntry::pressedScale>("pressedScale")
        .Field<&HotbarEntry::icon>("icon")
        .Field<&HotbarEntry::button>("button")
        .Field<&HotbarEntry::overlay>("overlay")
        .Field<&HotbarEntry::dynamicValueId>("dynamicValueId")
        .Field<&HotbarEntry::costText>("costText")
        .Field<&HotbarEntry::costStat>("costStat")
        .Field<&HotbarEntry::costElementImage>("costElementImage")
        .Field<&HotbarEntry::costElementContainer>("costElementContainer")
        .Field<&HotbarEntry::frame>("frame")
        .Field<&HotbarEntry::framesByRarity>("framesByRarity")
        .ComponentRef<&HotbarEntry::group>("group")
        .ComponentRef<&HotbarEntry::rect>("rect");
}

// Also refills an entry that is being reused for another card. It leaves position, size, scale and
// opacity alone; `Reset` restores those.
void HotbarEntry::Set(const EntityPtr& entity, bool isInteractable, int handIndex) {
    data = entity;
    index = handIndex;
    interactable = isInteractable;
    doCycling = data->UnityID() != lanternId;
    // Drops the previous card's cost. Until `OnStatsLoaded` finds the new one, `OnFrame` does
    // nothing and the card counts as unaffordable.
    cost = nullptr;
    GetObject().SetName(
        Singletons().Get<LocalizationManager>()->GetLocalizedTextString(data->Localization()->DisplayNameContent));

    auto rarity = data->Definition().Rarity;
    if (data->UnityID() == EntityDB::ShipId()) {
        const auto skin = Singletons().Get<SkinManager>()->GetSkinDefinitionForPlayer(*ClientPlayerLoader::Player());
        icon->SetSprite(skin->ActionShot);
        if (!skin->IsDefaultSkin) rarity = RarityFrameMapping::Rarity::Skin;
    } else {
        icon->SetSprite(data->UnityID()->Icon());
    }
    frame->SetSprite(framesByRarity->GetPureFrame(rarity));

    // The player's object can arrive later than the card, so `currency` may be null for a while
    // and its readers test for that.
    Singletons().Depend<LocalPlayer>(this, [this](const Ref<LocalPlayer>& player) {
        stats = player->GetComponent<StaticEntityStatLoader>();
        currency = player->GetComponent<PlayerCurrency>();
        stats->OnStatsLoaded += {this, &HotbarEntry::OnStatsLoaded};
    });
}

void HotbarEntry::OnStatsLoaded() {
    cost = stats->DependDefaulted(data->ID(), costStat, 0);
    if (!flying) ShowCost();
    costText->AddReplacementAndUpdate(dynamicValueId, {this, [this] { return cost ? cost->IntValue() : 0; }});
}

// A card that costs nothing has no badge, and the preview none.
void HotbarEntry::ShowCost() { ShowCostElement(index >= 0 && cost && ZBMath::Round(cost->Value()) != 0); }

Ref<UiRect> HotbarEntry::CostTextTf() const { return UiRect::Of(costText->GetObject()); }

// Exactly enough is enough: a cost of 3 with a currency of 3 gives `CanAfford`. While either value
// is missing the answer is `CantAfford`, so an unloaded card doesn't look playable.
HotbarEntry::EntryState HotbarEntry::GetAffordabilityState() const {
    return cost && currency && cost->Value() <= currency->Currency() ? EntryState::CanAfford : EntryState::CantAfford;
}

void HotbarEntry::UpdateState(EntryState state) {
    // Resolved before the comparison, so `currentState` stores a concrete state and unlocking goes
    // straight to what the currency allows.
    if (state == EntryState::Default) state = GetAffordabilityState();
    // `OnFrame` comes here every frame; without this return the tints would restart each time
    // instead of running to their end.
    if (std::exchange(currentState, state) == state) return;
    // The icon goes grey as soon as the card can't be played; frame and cost badge keep their
    // colour until it is locked.
    Retint(icon, state == EntryState::CanAfford);
    Retint(frame, state != EntryState::Locked);
    Retint(costElementImage, state != EntryState::Locked);
    button->raycastTarget = state == EntryState::CanAfford;
}

void HotbarEntry::OnFrame() {
    // The preview can't be played, so it doesn't wait for energy.
    if (!cost || !currency || !doRadial || index < 0) return;
    // A lock wins over the currency. Going on would let `UpdateState` replace `Locked` with the
    // affordability state in the next frame.
    if (currentState == EntryState::Locked) return overlay->SetFillAmount(0);
    UpdateState(GetAffordabilityState());
    // Covers the share still missing: a cost of 4 with a currency of 1 gives 1 - 1/4 = 0.75, and a
    // currency of 4 gives 0. A free card skips the division by zero.
    overlay->SetFillAmount(cost->Value() > 0 ? 1 - currency->Currency() / cost->Value() : 0);
}

// A killed flight doesn't reach its completion callback, so `Land` is called from here to clear
// `flying` and bring the cost badge back.
void HotbarEntry::StopMoving() {
    Tweens::Kill(rect);
    Tweens::Kill(group);
    wouldPlace.reset();
    // Picked up on its way in, or reset.
    if (flying) Land();
}

void HotbarEntry::Slide(Vec2 position, float scale, Ease scaleEase, float alpha) {
    StopMoving();
    // A card can be picked up while it is still flying in.
    Tweens::AnchorMin(rect, {0, 0}, slideTweenSpeed);
    Tweens::AnchorMax(rect, {1, 1}, slideTweenSpeed);
    Tweens::SizeDelta(rect, {}, slideTweenSpeed);
    Tweens::AnchoredPosition(rect, position, slideTweenSpeed);
    Tweens::Scale(GetObject(), Vec3{scale, scale, 1}, slideTweenSpeed).SetEase(scaleEase);
    Tweens::Fade(group, alpha, slideTweenSpeed);
}

void HotbarEntry::SetWouldPlace(bool would) {
    // An empty `wouldPlace` equals neither true nor false, so the first call of a drag starts a
    // slide either way.
    if (wouldPlace == would) return;
    would ? SlideUpFromBar() : SlideBackToBar(true);
    // Stored after the slide, because `StopMoving` inside it clears the value. Set earlier it
    // would be lost, and a drag would restart the slide every frame.
    wouldPlace = would;
}

void HotbarEntry::SlideUpFromBar() {
    interactable = false;
    Slide(wouldPlaceOffset, pressedScale, Ease::OutQuad, 0);
}

// During a drag the card returns at `pressedScale`, as it is still held; `EndPlacement` passes
// false and gets full size.
void HotbarEntry::SlideBackToBar(bool pressed) {
    interactable = true;
    Slide({}, pressed ? pressedScale : 1, Ease::OutBack, 1);
}

Sequence HotbarEntry::AnimateIn(float animationDelay) { return Rise(-1, 0, Ease::OutBack, animationDelay); }

Sequence HotbarEntry::AnimateOut(float animationDelay) { return Rise(0, -1, Ease::InBack, animationDelay); }

// The heights are in slots. A card is invisible a whole slot below its place.
Sequence HotbarEntry::Rise(float fromY, float toY, Ease ease, float delay) {
    StopMoving();
    // Opacity follows height: -1 gives 0 and 0 gives 1. The starting pose is taken before the
    // delay, so a card waiting its turn is already hidden below its slot.
    group->SetAlpha(fromY + 1);
    rect->SetAnchorMin({0, fromY});
    rect->SetAnchorMax({1, fromY + 1});
    co_await Seconds(delay);
    // The entry can be destroyed during the wait, for instance when `OnNewHand` replaces the hand.
    if (IsDestroyed()) co_return;
    Tweens::AnchorMin(rect, {0, toY}, slideTweenSpeed).SetEase(ease);
    Tweens::AnchorMax(rect, {1, toY + 1}, slideTweenSpeed).SetEase(ease);
    Tweens::Fade(group, toY + 1, slideTweenSpeed);
}

void HotbarEntry::Tween(Vec2 position, Vec2 sizeDelta) {
    group->SetAlpha(1);
    // On its way from the preview the card passes over the cards before its slot, and its cost over theirs: it shows
    // its cost once it has come in.
    flying = true;
    ShowCostElement(false);
    Tweens::AnchoredPosition(rect, position, nextCardTweenSpeed)
        .SetEase(Ease::OutBack, 1)
        .OnComplete({this, &HotbarEntry::Land});
    Tweens::SizeDelta(rect, sizeDelta, nextCardTweenSpeed).SetEase(Ease::OutBack, 1);
}

void HotbarEntry::Land() {
    flying = false;
    ShowCost();
}

void HotbarEntry::Reset() {
    StopMoving();
    group->SetAlpha(1);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetAnchoredPosition({});
    rect->SetSizeDelta({});
    GetObject().SetLocalScale(Vec3::One());
    interactable = true;
}

TARNEX_REGISTER(HotbarEntryHitbox);

void HotbarEntryHitbox::Describe(Type<HotbarEntryHitbox>& type) { type.Field<&HotbarEntryHitbox::root>("root"); }

TARNEX_REGISTER(HotbarBacking);

TARNEX_REGISTER(HotbarManager);

void HotbarManager::Describe(Type<HotbarManager>& type) {
    type.Field<&HotbarManager::entryParent>("entryParent")
        .Field<&HotbarManager::containerPrefab>("containerPrefab")
        .Field<&HotbarManager::entryPrefab>("entryPrefab")
        .Field<&HotbarManager::nextEntityContainer>("nextEntityContainer")
        .Field<&HotbarManager::nextEntityRoot>("nextEntityRoot")
        .Field<&HotbarManager::EnergyArrow>("EnergyArrow");
}

void HotbarManager::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
    nextEntityEntry = Instantiate(entryPrefab, nextEntityContainer);
    nextEntityEntry->ShowCostElement(false);
    nextEntityRoot->SetActive(false);
    // Cached while the object lives, for the error that `OnNewHand` logs after its destruction.
    debugNameCache = GetObject().Path();
}

void HotbarManager::OnNewHand(const std::vector<EntityPtr>& entities, const std::vector<int>& cardLocks,
                              const EntityPtr& nextEntity) {
    if (IsDestroyed()) return LogError("SOMETHING IS VERY BAD. I am % and I am null for some reason", debugNameCache);
    // Destroying the slot takes the card inside along. `entries` is already empty by then, so the
    // new indices start at 0.
    for (const Ref<HotbarEntry>& entry : std::exchange(entries, {})) Destroy(entry->Container);
    for (const EntityPtr& entity : entities) {
        const int index = static_cast<int>(entries.size());
        const Ref<Object> container = Instantiate(containerPrefab, entryParent);
        const Ref<HotbarEntry> entry = entries.emplace_back(Instantiate(entryPrefab, container));
        entry->Set(entity, true, index);
        entry->Container = container;
        // The cards come in one after another: index 0 starts at once, index 3 after 0.15 seconds.
        StartSequence(entry->AnimateIn(kSecondsBetweenCards * index));
    }
    nextEntityRoot->SetActive(nextEntity != nullptr);
    SetNextCard(nextEntity);
    for (const int index : cardLocks) {
        if (OutOfRange(entries, index)) {
            LogWarning("Attempted to lock card with an out of range index. index: %, length: %, entries: %", index,
                       entries.size(), CardIds());
        } else {
            entries[index]->SetLocked(true);
        }
    }
    OnNewHandSetup.Fire(entities);
}

void HotbarManager::OnCycle(int index, const EntityPtr& newEntity, const EntityPtr& nextEntity) {
    const Ref<HotbarEntry> entry = At(entries, index);
    entry->Set(newEntity, true, index);
    // Has to come before the card is sized and placed over the preview, since it would undo both.
    entry->Reset();
    // It starts out covering the preview.
    const Ref<UiRect> card = UiRect::Of(entry->GetObject());
    card->SetSize(UiRect::Of(*nextEntityContainer)->Size());
    entry->GetObject().SetPosition(UiRect::Of(*nextEntityContainer)->WorldRect().Center());
    // With the stretched anchors from `Reset`, zero offset and zero size delta mean that the card
    // exactly fills its slot.
    entry->Tween({}, {});
    SetNextCard(nextEntity);
}

void HotbarManager::SetNextCard(const EntityPtr& next) {
    // A null card leaves the preview's content as it was. The index of -1 keeps cost badge and
    // radial fill off.
    if (next) nextEntityEntry->Set(next, false, -1);
}

void HotbarManager::SetCardLock(int index, bool locked) {
    if (OutOfRange(entries, index))
        return LogWarning("Index out of range for card lock. value: %, entries: %", locked, CardIds());
    entries[index]->SetLocked(locked);
}

// If the hand holds the same card twice, the lower slot wins; without a match the result is null.
Ref<HotbarEntry> HotbarManager::GetFirstHotbarEntry(const Ref<EntityId>& id) const {
    const auto found = std::ranges::find(entries, id, [](const auto& entry) { return entry->Data()->UnityID(); });
    return found == entries.end() ? nullptr : *found;
}

std::string HotbarManager::CardIds() const {
    return StringSeparate(entries, [](const auto& entry) { return entry->Data()->ID(); }, ", ");
}

}  // namespace tarnex
