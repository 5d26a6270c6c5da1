/*
 * Creates the tabs with their buttons and switches between them. `OnStart` turns the entries of
 * `menuPrefabs` into `tabs` and opens the first one; from then on a button's press leads to
 * `ShowMenu`, which slides the old tab out and the new one in. A prefab serves as the key of its
 * tab, and its place in `tabs` decides the direction of the slide. `currentMenu` is what
 * `ShowMenu` leaves from, and it spares the open tab when the others are hidden after the first
 * frame.
 */
#include "metagame_ui/shell/menu_loader.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/ui_image.h"
#include "metagame_ui/shell/top_bar.h"
#include "tutorial/menu/meta_game_tutorial_components.h"
#include "tutorial/menu/meta_game_tutorial_controller.h"
#include "ui/popups/popup_registration.h"
#include "utilities/scene_elements.h"

namespace tarnex {
namespace {

constexpr float kNavBarShownY = -167;

}  // namespace

TARNEX_REGISTER(MenuLoader);

void MenuLoader::Describe(Type<MenuLoader>& type) {
    type.Field<&MenuLoader::buttonPrefab>("buttonPrefab")
        .Field<&MenuLoader::menuPrefabs>("menuPrefabs")
        .Field<&MenuLoader::battleMenu>("battleMenu")
        .Field<&MenuLoader::shopMenu>("shopMenu")
        .Field<&MenuLoader::tournamentsMenu>("tournamentsMenu")
        .Field<&MenuLoader::battleNavBarSceneElement>("battleNavBarSceneElement")
        .Field<&MenuLoader::shopNavBarSceneElement>("shopNavBarSceneElement")
        .Field<&MenuLoader::tournamentsNavBarSceneElement>("tournamentsNavBarSceneElement")
        .Field<&MenuLoader::menuParent>("menuParent")
        .Field<&MenuLoader::buttonParent>("buttonParent")
        .Field<&MenuLoader::navBarParent>("navBarParent")
        .Field<&MenuLoader::navBarRaycaster>("navBarRaycaster")
        .Field<&MenuLoader::slideSpeed>("slideSpeed")
        .Field<&MenuLoader::rosterCanvasObject>("rosterCanvasObject")
        .Field<&MenuLoader::battleCanvasObject>("battleCanvasObject")
        .Field<&MenuLoader::rosterScreenTutorialListener>("rosterScreenTutorialListener")
        .Field<&MenuLoader::battleScreenTutorialListener>("battleScreenTutorialListener")
        .Field<&MenuLoader::rosterButtonId>("rosterButtonId")
        .Field<&MenuLoader::battleButtonId>("battleButtonId")
        .Method<&MenuLoader::ShowMenu>("ShowMenu");
}

void MenuLoader::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
    Singletons().Depend<UICoordinator>(this, [this](Ref<UICoordinator> coordinator) {
        coordinator->OnTopBarActiveChanged += {this, &MenuLoader::SetNavbarShowing};
    });
}

void MenuLoader::OnStart() {
    // The order matters: `ShowMenu` asserts that its prefab is in `tabs`, and `HideOtherTabs`
    // needs the `currentMenu` that `ShowMenu` sets.
    for (const Ref<Object>& prefab : menuPrefabs) AddTab(prefab);
    // The exchange clears the static flag as it is read, so it steers one opening and the next is
    // back at the battle tab.
    ShowMenu(std::exchange(BattledFromTournamentScreen, false) ? tournamentsMenu : battleMenu);
    StartSequence(HideOtherTabs());
}

void MenuLoader::OnDestroy() { Singletons().Withdraw(this); }

void MenuLoader::AddTab(const Ref<Object>& prefab) {
    const Ref<Object> instance = Instantiate(prefab, menuParent);
    // The `Menu` may sit on a child of the instance, whereas the `MenuButtonReference` below is
    // fetched from the instance itself.
    const Ref<Menu> menu = instance->GetComponent<Menu>(Reach::Children);
    Assert(menu, "% doesn't have a Menu component!", prefab);
    const Ref<MenuButton> button = Instantiate(buttonPrefab, buttonParent)->GetComponent<MenuButton>();
    button->GetObject().SetName(prefab->Name() + "Button");
    instance->GetComponent<MenuButtonReference>()->Button = button;
    menu->MenuButton = button;

    button->SetLabel(menu->Label());
    button->Icon()->SetSprite(menu->Icon());
    // Captures the prefab, not an index; `ShowMenu` looks the place up at each press.
    button->OnPress() += {this, [this, prefab] { ShowMenu(prefab); }};
    if (prefab == rosterCanvasObject) AddTutorialListener(*button, rosterScreenTutorialListener, rosterButtonId);
    if (prefab == battleCanvasObject) AddTutorialListener(*button, battleScreenTutorialListener, battleButtonId);
    button->SetInactive();
    // Only the canvas is switched off. The object stays active so that its components can start,
    // and `ShowMenu` switches the canvas on when the tab is first opened.
    menu->Canvas()->SetEnabled(false);
    // Tabs keep the order of `menuPrefabs`, which `ShowMenu` takes as their order from left to
    // right.
    tabs.push_back({prefab, menu});

    if (prefab == tournamentsMenu) SceneElements::Register(tournamentsNavBarSceneElement, &button->GetObject());
    if (prefab == battleMenu) SceneElements::Register(battleNavBarSceneElement, &button->GetObject());
    if (prefab == shopMenu) SceneElements::Register(shopNavBarSceneElement, &button->GetObject());
}

void MenuLoader::AddTutorialListener(MenuButton& button, const Ref<Object>& listener,
                                     const Ref<MetaGameTutorialId>& id) {
    // Without a listener the button gets neither the tutorial stage nor the unlocking component.
    if (!listener) return;
    const Ref<Object> instance = Instantiate(listener, Ref<Object>(&button.GetObject()));
    instance->SetLocalPosition(Vec3::Zero());
    instance->SetLocalRotation({});
    button.Button()->GetObject().AddComponent<MetaGameUnlockAfterState>(
        [&](MetaGameUnlockAfterState& unlock) { unlock.SetMetaTutorialIdForUnlocking(id); });
    const auto stage = instance->GetComponent<MetaGameTutorialStateListener>(Reach::Children);
    // A second handler on the same press, next to the one from `AddTab` that opens the tab.
    button.OnPress() += {stage, &MetaGameTutorialStateListener::AdvanceTutorial};
}

// Every tab stays active for a frame, so that its components start.
Sequence MenuLoader::HideOtherTabs() {
    co_await NextFrame();
    for (const Tab& tab : tabs) {
        // `currentMenu` is read after the wait, so a tab that was opened during that frame is the
        // one that stays.
        if (tab.menu != currentMenu.menu) tab.menu->Hide();
    }
}

int MenuLoader::IndexOf(const Ref<Object>& prefab) const {
    const auto found = std::ranges::find(tabs, prefab, &Tab::prefab);
    // An unknown prefab is a mistake of the caller, as the result is used as an index into `tabs`
    // without a further check.
    Assert(found != tabs.end(), "% is not one of the menu's tabs", prefab);
    return static_cast<int>(found - tabs.begin());
}

void MenuLoader::ShowMenu(Ref<Object> prefab) {
    const int to = IndexOf(prefab);
    // Stays 0 on the first call, when no tab is current: the tab then appears in place, with no
    // way to cover.
    float startX = 0;
    if (const Ref<Menu> leaving = currentMenu.menu) {
        const int from = IndexOf(currentMenu.prefab);
        // A press on the current tab ends here, before any slide, popup change or `OnChangeTab`.
        if (from == to) return;
        // From tab 1 to tab 3 the new tab starts at 1, just off to the right, and the old one ends
        // at -1. From 3 to 1 the signs are swapped. Tabs in between are not shown.
        startX = from < to ? 1 : -1;
        leaving->Slide(true, 0, -startX, slideSpeed);
        leaving->AnimationButtons(true);
        if (const auto wrapper = leaving->GetComponent<ShowPopupWrapper>()) wrapper->HidePopup();
    }

    // Set before the signal fires, so that a handler which asks for `CurrentMenu` gets the new
    // tab. The new tab's object is activated only after the handlers have run.
    currentMenu = tabs[to];
    OnChangeTab.Fire();

    const Ref<Menu> entering = tabs[to].menu;
    // An earlier slide may have ended in `Hide`, so the object has to be activated again. The
    // canvas, once on, is not switched off here any more.
    entering->GetObject().SetActive(true);
    entering->Canvas()->SetEnabled(true);
    entering->Slide(false, startX, 0, slideSpeed);
    entering->AnimationButtons(false);
    if (const auto wrapper = entering->GetComponent<ShowPopupWrapper>()) wrapper->ShowPopup();
}

void MenuLoader::SetNavbarShowing(bool showing, float delay) {
    // Shares its motion with the top bar; here the raycaster decides whether the bar takes
    // presses.
    SlideBar(navBarParent, kNavBarShownY, showing, delay,
             {this, [this](bool usable) { navBarRaycaster->SetEnabled(usable); }});
}

}  // namespace tarnex
