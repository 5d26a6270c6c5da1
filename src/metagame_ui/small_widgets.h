#pragma once

#include "foundation/zb_behaviour.h"
#include "foundation/zb_ui_behaviour.h"
#include "utilities/timers.h"

namespace tarnex {

class Entity;
class LocalizedTextSetter;
class PlaceholderId;
class RarityFrameMapping;
class Stat;
class UiImage;

/// A card's face at any level, for cards that needn't be the player's.
class SimpleCardObject : public ZBBehaviour {
public:
    static void Describe(Type<SimpleCardObject>& type);

    void Setup(const Entity& card, int turretLevel);

private:
    Ref<LocalizedTextSetter> cost;
    Ref<LocalizedTextSetter> level;
    Ref<UiImage> cardImage;
    Ref<UiImage> rarityFrame;
    Ref<Stat> costStat;
    Ref<RarityFrameMapping> rarityMap;
    Ref<PlaceholderId> entityLabel;
};

class ItemAmountDisplay : public ZBUIBehaviour {
public:
    static void Describe(Type<ItemAmountDisplay>& type);

    void SetQuantity(int quantity);

    Ref<UiImage> itemIcon;
    Ref<LocalizedTextSetter> typeText;

private:
    Ref<LocalizedTextSetter> amountText;
};

/// The time until the daily deals change. It runs on past zero until the menu is next made.
class DailyDealCountdown : public ZBBehaviour {
public:
    static void Describe(Type<DailyDealCountdown>& type);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    Ref<LocalizedTextSetter> localizedTextSetter;
    /// In Unix seconds.
    std::int64_t rotationTime = 0;
    HoursMinutesSeconds timeToRotation;
};

}  // namespace tarnex
