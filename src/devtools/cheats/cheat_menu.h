/*
 * Shows a developer the available cheats in a panel and lets a click trigger them. The menu makes
 * an entry for each cheat added to it, and a click goes through the cheat's CallCheat, the same
 * way its shortcut key does.
 */
#pragma once

#include <map>

#include "devtools/cheats/cheats.h"

namespace tarnex {

class Sprite;
class UiImage;
class UiText;

class CheatMenuEntry final : public ZBBehaviour {
public:
    static void Describe(Type<CheatMenuEntry>& type);
    void Init(KeyCode key, const Ref<CheatBase>& cheat);

private:
    void OnClick() { cheatClass->CallCheat(); }
    void OnToggleChanged(bool on);

    Ref<UiText> text;
    // Copied by the first entry of a category that has no heading yet.
    Ref<UiText> categoryNamePrefab;
    Ref<Object> toggleObject;
    Ref<Object> activateObject;
    Ref<UiImage> toggleImage;
    Ref<Sprite> toggleOnSprite;
    Ref<Sprite> toggleOffSprite;
    // Set by Init, which has to run before a click reaches OnClick.
    Ref<CheatBase> cheatClass;
};

/// Lists the cheats of the player's user object. Tab shows and hides it.
class CheatMenu final : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<CheatMenu>& type);

    void AddCheat(KeyCode shortcut, const Ref<CheatBase>& cheatClass);
    void ToggleOpen() { menuObject->SetActive(!menuObject->ActiveSelf()); }

    /// The heading of each category.
    std::map<CheatCategory, Ref<Object>> CategoryMap;

private:
    // Cheats find the menu through this registration, and entries use it to reach CategoryMap.
    void OnEnable() override { Singletons().Register(this); }
    void OnDisable() override { Singletons().Withdraw(this); }
    void OnFrame() override;

    Ref<Object> menuObject;
    Ref<Object> contentParent;
    Ref<CheatMenuEntry> entryPrefab;
};

}  // namespace tarnex
