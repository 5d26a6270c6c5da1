/*
 * Fills a list with one clickable entry for each map in the collection and keeps track of the
 * entry last clicked. A click passes through the button's callback to `MapSelection::Select`,
 * which moves the highlight and stores the map in the static `SelectedMapId`, where code outside
 * the list can read it.
 */
#include "battle/match/map/map_selection.h"

#include "engine/canvas/controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"

namespace tarnex {

TARNEX_REGISTER(MapSelectionEntry);

void MapSelectionEntry::Describe(Type<MapSelectionEntry>& type) {
    type.Field<&MapSelectionEntry::normalColor>("normalColor")
        .Field<&MapSelectionEntry::selectedColor>("selectedColor")
        .Field<&MapSelectionEntry::background>("background")
        .Field<&MapSelectionEntry::label>("label");
}

void MapSelectionEntry::Set(const MapID& map) { label->SetText(map.Name()); }

void MapSelectionEntry::Select(bool selected) { background->SetColor(selected ? selectedColor : normalColor); }

TARNEX_REGISTER(MapSelection);

void MapSelection::Describe(Type<MapSelection>& type) {
    type.Field<&MapSelection::entryPrefab>("entryPrefab")
        .Field<&MapSelection::parent>("parent")
        .Field<&MapSelection::maps>("maps");
}

void MapSelection::OnStart() {
    // The choice is static and outlives the list that made it, so a new list has to clear it.
    SelectedMapId = nullptr;
    for (const Ref<MapID>& map : maps->AllMaps) {
        if (!map) {
            LogWarning("Null map in maps.AllMaps");
            continue;
        }
        const Ref<MapSelectionEntry> entry = Instantiate(entryPrefab, parent);
        entry->Set(*map);
        entry->GetComponent<UiButton>()->onClick += {this, [this, entry, map] { Select(entry, map); }};
    }
}

void MapSelection::Select(const Ref<MapSelectionEntry>& entry, const Ref<MapID>& map) {
    // Nothing is selected before the first click. Clicking the selected entry again turns it off
    // and straight back on, so it stays selected.
    if (selectedEntry) selectedEntry->Select(false);
    selectedEntry = entry;
    selectedEntry->Select(true);
    SelectedMapId = map;
}

}  // namespace tarnex
