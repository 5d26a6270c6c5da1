#pragma once

#include "battle/match/map/map_selector.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class UiImage;
class UiText;

class MapSelectionEntry : public ZBBehaviour {
public:
    static void Describe(Type<MapSelectionEntry>& type);

    void Set(const MapID& map);
    void Select(bool selected);

private:
    void OnStart() override { Select(false); }

    Color normalColor;
    Color selectedColor;
    Ref<UiImage> background;
    Ref<UiText> label;
};

/// The list in which a developer asks for the map of the next match.
class MapSelection : public ZBBehaviour {
public:
    static void Describe(Type<MapSelection>& type);

    /// Goes into every join message, until the next list starts.
    static inline Ref<MapID> SelectedMapId;

private:
    void OnStart() override;
    void Select(const Ref<MapSelectionEntry>& entry, const Ref<MapID>& map);

    Ref<MapSelectionEntry> entryPrefab;
    Ref<Object> parent;
    Ref<MapCollection> maps;
    Ref<MapSelectionEntry> selectedEntry;
};

}  // namespace tarnex
