/*
 * Fills the stat rows and the info panel of a card from its entity's stat tables. StatBarsDisplay
 * goes through the stats its entity lists and gives each one it keeps a StatBar, which sets the
 * current or next value and the change between them. Rows are pooled: Setup reuses, adds or hides
 * them, and the animation methods then work on whichever are active. EntityInfo instead destroys
 * its rows and builds new ones on each Show, using the simpler StatDisplay.
 */
#include "metagame_ui/cards/stat_bars.h"

#include <cmath>

#include "battle/entities/entity.h"
#include "battle/entities/entity_id.h"
#include "battle/match/stats/stat.h"
#include "engine/canvas/ui_image.h"
#include "engine/graphics/texture.h"
#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"
#include "metagame_ui/cards/entity_selection_entry.h"
#include "metagame_ui/cards/upgrade_info_animation.h"

namespace tarnex {

TARNEX_REGISTER(StatBar);

void StatBar::Describe(Type<StatBar>& type) {
    type.Field<&StatBar::icon>("icon")
        .Field<&StatBar::background>("background")
        .Field<&StatBar::statNameText>("statNameText")
        .Field<&StatBar::statValueText>("statValueText")
        .Field<&StatBar::statUpgradeValueText>("statUpgradeValueText");
}

// Rounding up keeps a tiny gain from showing as 0: 0.333 becomes 0.34 and 0.001 becomes 0.01. A
// gain of 12.7 becomes 12. Losses are below 1 too, so they take the hundredths branch and round
// toward zero: -0.256 becomes -0.25.
float StatBar::ShownDifference(float current, float next) {
    const float difference = next - current;
    return difference < 1 ? std::ceil(difference * 100) / 100 : std::floor(difference);
}

void StatBar::SetStat(const DisplayStatEntry& stat, float current, float next, RelativeLevel shown) {
    // Has to come first, because the other overload also resets the upgrade text. With equal
    // values the early return below leaves it at that reset content.
    SetStat(stat, ContentId::Dynamic);
    statValueText->SetValue(PlaceholderId::Dynamic, shown == RelativeLevel::Next ? next : current);
    if (next == current) return;
    // A loss is already a negative number, so it takes the content without a plus.
    statUpgradeValueText->SetContentId(next > current ? ContentId::DynamicWithPlus : ContentId::Dynamic);
    statUpgradeValueText->SetValue(PlaceholderId::Dynamic, ShownDifference(current, next));
}

void StatBar::SetStat(const DisplayStatEntry& stat, const Ref<ContentId>& valueId) {
    icon->SetSprite(stat.Icon());
    statNameText->SetContentId(stat.NameForStat);
    statValueText->SetContentId(valueId);
    statUpgradeValueText->SetContentId(ContentId::Empty);
}

void StatBar::SetBackground(const Ref<Sprite>& sprite) {
    // Without a sprite the image is switched off and keeps its old sprite; with one it is switched
    // on again, as a reused row may have been left without.
    background->SetEnabled(static_cast<bool>(sprite));
    if (sprite) background->SetSprite(sprite);
}

TARNEX_REGISTER(StatBarsDisplay);

void StatBarsDisplay::Describe(Type<StatBarsDisplay>& type) {
    type.Field<&StatBarsDisplay::statBarGroup>("statBarGroup")
        .Field<&StatBarsDisplay::statBarPrefab>("statBarPrefab")
        .Field<&StatBarsDisplay::rotatingBackgrounds>("rotatingBackgrounds")
        .Field<&StatBarsDisplay::rangeStat>("rangeStat")
        .Field<&StatBarsDisplay::artifactType>("artifactType")
        .Field<&StatBarsDisplay::timeBetweenStat>("timeBetweenStat")
        .Field<&StatBarsDisplay::improvedOnly>("improvedOnly")
        .Field<&StatBarsDisplay::shownLevel>("shownLevel");
}

void StatBarsDisplay::Setup(Ref<EntitySelectionEntry> entry) {
    const Entity& entity = *entry->Data();
    const EntityId& kind = *entity.UnityID();
    const int level = LevelOf(entity);
    // Counts the rows filled, not the stats visited, so a skipped stat leaves no gap and the
    // background pattern stays regular.
    std::size_t rows = 0;
    for (const DisplayStatEntry& stat : kind.StatsToDisplay()) {
        // These two get their text from a content id on the entity's kind and have no numbers to
        // compare, so they never reach the table lookup, and a list of improvements leaves them
        // out.
        if (stat.Stat == rangeStat || stat.Stat == artifactType) {
            if (!improvedOnly)
                PrepareRow(rows++).SetStat(stat, stat.Stat == rangeStat ? kind.Range() : kind.ArtifactType());
            continue;
        }
        const auto values = entity.GlobalStats().value().Get(stat.Stat);
        const float current = values.ByLevel(level);
        const float next = values.ByLevel(level + 1);
        // The row is prepared inside the condition, so a stat that doesn't change takes no index.
        if (!improvedOnly || current != next) PrepareRow(rows++).SetStat(stat, current, next, shownLevel);
    }
    // Rows left over from a card with more stats are hidden rather than destroyed, ready for a
    // later Setup. With five rows in the pool and three filled, rows 3 and 4 go dark.
    for (; rows < statBars.size(); ++rows) statBars[rows]->GetObject().SetActive(false);
}

// The index may be at most the current size. Setup hands out indexes in order from 0, so the pool
// grows by one row at a time.
StatBar& StatBarsDisplay::PrepareRow(std::size_t index) {
    if (index == statBars.size()) statBars.push_back(Instantiate(statBarPrefab, statBarGroup));
    StatBar& row = *statBars[index];
    row.GetObject().SetActive(true);
    // Stops an animation left from the row's last use and scales its pieces to zero, so a row with
    // an animator stays unseen until it is animated.
    if (const auto animator = row.GetComponent<UpgradeInfoStatusAnimator>()) animator->Reset();
    // With two sprites, rows 0, 2 and 4 take the first and rows 1 and 3 the second. The empty
    // check also avoids a remainder by zero.
    row.SetBackground(rotatingBackgrounds.empty() ? nullptr : rotatingBackgrounds[index % rotatingBackgrounds.size()]);
    return row;
}

void StatBarsDisplay::ResetTweens() {
    for (const auto& row : statBars) {
        // Active rows must carry an animator here, while PrepareRow also accepts rows without one.
        if (row->GetObject().ActiveInHierarchy()) row->GetComponent<UpgradeInfoStatusAnimator>()->Reset();
    }
}

Sequence StatBarsDisplay::StartAnimatingStatBars() {
    // The loop is suspended between rows, and a Setup in that time could grow statBars and
    // invalidate its iterators, so it runs over a copy.
    const auto rows = statBars;
    for (const auto& row : rows) {
        if (!row->GetObject().ActiveInHierarchy()) continue;
        row->GetComponent<UpgradeInfoStatusAnimator>()->Animate();
        // Waits for a fixed time, not for the row's animation to end, so neighbouring rows can
        // overlap. Hidden rows add no wait: three visible ones at 0.25 take 0.75 seconds in all.
        co_await Seconds(timeBetweenStat);
    }
}

TARNEX_REGISTER(StatDisplay);

void StatDisplay::Describe(Type<StatDisplay>& type) {
    type.Field<&StatDisplay::dynamicValuePlaceholder>("dynamicValuePlaceholder")
        .Field<&StatDisplay::label>("label")
        .Field<&StatDisplay::value>("value");
}

void StatDisplay::Show(const std::vector<float>& values, const DisplayStatEntry& stat) {
    value->SetValue(dynamicValuePlaceholder, At(values, 0));
    label->SetContentId(stat.NameForStat);
}

TARNEX_REGISTER(EntityInfo);

void EntityInfo::Describe(Type<EntityInfo>& type) {
    type.Method<&EntityInfo::Show>("Show")
        .Method<&EntityInfo::SetActive>("SetActive")
        .Field<&EntityInfo::dynamicValue>("dynamicValue")
        .Field<&EntityInfo::title>("title")
        .Field<&EntityInfo::description>("description")
        .Field<&EntityInfo::upgradeButton>("upgradeButton")
        .Field<&EntityInfo::icon>("icon")
        .Field<&EntityInfo::statsParent>("statsParent")
        .Field<&EntityInfo::statsPrefab>("statsPrefab")
        .Field<&EntityInfo::root>("root")
        .Field<&EntityInfo::upgradeCost>("upgradeCost");
}

void EntityInfo::Show(Ref<EntitySelectionEntry> entry) {
    const Entity& entity = *entry->Data();
    SetActive(true);
    title->SetContentId(entity.Localization().value().DisplayNameContent);
    description->SetContentId(entity.Localization().value().DescriptionContent);
    icon->SetSprite(entity.UnityID()->Icon());

    // Gives null both for an entity without stats and for a stat without a table, so callers need
    // one check.
    const auto valuesOf = [&](const Ref<Stat>& stat) {
        return entity.GlobalStats() ? entity.GlobalStats()->Find(stat) : nullptr;
    };
    // Goes over a copy of the children, so destroying them can't disturb the loop.
    for (const Ref<Object>& row : statsParent->CopyOfChildren()) Destroy(row);
    for (const DisplayStatEntry& stat : entity.UnityID()->StatsToDisplay()) {
        if (const auto* values = valuesOf(stat.Stat)) Instantiate(statsPrefab, statsParent)->Show(*values, stat);
    }

    const auto* prices = valuesOf(upgradeCost);
    // The table counts from 0 and levels from 1, so the entry at the current level is the price of
    // the next. With four entries a card at level 3 reads entry 3, and at level 4 there is no
    // price left.
    const bool hasPrice = prices && entry->Owned() && LevelOf(entity) < std::ssize(*prices);
    upgradeButton->GetObject().SetActive(hasPrice);
    if (hasPrice) upgradeButton->SetValue(dynamicValue, At(*prices, LevelOf(entity)));
}

}  // namespace tarnex
