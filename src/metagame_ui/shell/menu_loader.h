#pragma once

#include "metagame_ui/shell/menu.h"

namespace tarnex {

class MetaGameTutorialId;
class Raycaster;
class SceneElementReference;
class UiRect;

/// Builds the menu's tabs and their buttons from templates, and slides from one tab to another.
class MenuLoader : public ZBBehaviour, public Singleton {
public:
    struct Tab {
        Ref<Object> prefab;
        Ref<Menu> menu;
    };

    static void Describe(Type<MenuLoader>& type);

    /// `prefab` is one of `menuPrefabs`.
    void ShowMenu(Ref<Object> prefab);
    /// Empty until the first tab is shown.
    [[nodiscard]] const Tab& CurrentMenu() const { return currentMenu; }
    void SetNavbarShowing(bool showing, float delay);

    Signal<> OnChangeTab;
    /// Makes the next menu open on the tournaments tab, once.
    static inline bool BattledFromTournamentScreen = false;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void AddTab(const Ref<Object>& prefab);
    /// The menu tutorial's stage listener and unlocking on the roster's and the battle's buttons.
    static void AddTutorialListener(MenuButton& button, const Ref<Object>& listener, const Ref<MetaGameTutorialId>& id);
    Sequence HideOtherTabs();
    [[nodiscard]] int IndexOf(const Ref<Object>& prefab) const;

    Ref<Object> buttonPrefab;
    std::vector<Ref<Object>> menuPrefabs;
    Ref<Object> battleMenu;
    Ref<Object> shopMenu;
    Ref<Object> tournamentsMenu;
    Ref<SceneElementReference> battleNavBarSceneElement;
    Ref<SceneElementReference> shopNavBarSceneElement;
    Ref<SceneElementReference> tournamentsNavBarSceneElement;
    Ref<Object> menuParent;
    Ref<Object> buttonParent;
    Ref<UiRect> navBarParent;
    Ref<Raycaster> navBarRaycaster;
    float slideSpeed = 10;
    Ref<Object> rosterCanvasObject;
    Ref<Object> battleCanvasObject;
    Ref<Object> rosterScreenTutorialListener;
    Ref<Object> battleScreenTutorialListener;
    Ref<MetaGameTutorialId> rosterButtonId;
    Ref<MetaGameTutorialId> battleButtonId;

    std::vector<Tab> tabs;
    Tab currentMenu;
};

}  // namespace tarnex
