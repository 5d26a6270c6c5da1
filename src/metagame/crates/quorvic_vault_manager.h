/*
 * Declares the vault's manager and the two views it drives. The views hold little more than
 * references to their parts and report to the manager when they start; the manager writes texts,
 * bars and visibility into them. Time and purchases are handled in the manager alone.
 */
#pragma once

#include "foundation/zb_behaviour.h"
#include "metagame_rules/model/player.h"

namespace tarnex {

class ButtonTheme;
class ContentId;
class LocalizedTextSetter;
class PlaceholderId;
// The tile refers to the manager, which is defined further down.
class QuorvicVaultManager;
class ThemedButton;
class UiImage;

// The parts are public because the manager fills them in directly; the tile itself only registers
// and passes on clicks.
class QuorvicVaultShopTile : public ZBBehaviour {
public:
    static void Describe(Type<QuorvicVaultShopTile>& type);

    void OnClick();

    Ref<LocalizedTextSetter> LevelTextSetter;
    Ref<LocalizedTextSetter> XOutOfYText;
    Ref<LocalizedTextSetter> PurchaseButtonText;
    Ref<LocalizedTextSetter> PurchaseTimerText;
    Ref<LocalizedTextSetter> CommonsText;
    Ref<LocalizedTextSetter> RaresText;
    Ref<LocalizedTextSetter> EpicsText;
    Ref<LocalizedTextSetter> GoldText;
    Ref<LocalizedTextSetter> GemsText;
    Ref<UiImage> LevelBarFill;
    Ref<Object> BarIsFullTextRoot;
    Ref<Object> GlowRoot;
    Ref<Object> InstructionsRoot;
    Ref<Object> PurchaseButtonRoot;
    Ref<Object> PurchaseTimerRoot;

private:
    void OnStart() override;

    Ref<QuorvicVaultManager> vault;
};

class MainScreenVaultButton : public ZBBehaviour {
public:
    static void Describe(Type<MainScreenVaultButton>& type);

    [[nodiscard]] const Ref<ThemedButton>& Button() const { return button; }
    [[nodiscard]] const Ref<LocalizedTextSetter>& TimerText() const { return timerText; }
    [[nodiscard]] const Ref<Object>& TimerRoot() const { return timerRoot; }

private:
    void OnStart() override;

    Ref<ThemedButton> button;
    Ref<LocalizedTextSetter> timerText;
    Ref<Object> timerRoot;
};

/// The vault fills with cards as crates come, and once full is on offer for a while. Nothing runs without a tile.
class QuorvicVaultManager : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<QuorvicVaultManager>& type);

    /// Once all have been bought, the last one.
    [[nodiscard]] const TarnexMetagame::PiggybankLevel& GetCurrentLevel() const;
    void SetTile(Ref<QuorvicVaultShopTile> tile);
    void SetMainScreenButton(Ref<MainScreenVaultButton> button);
    // Only checks and asks; the purchase happens in Unlock after the player has agreed.
    void TryUnlock();

    // Empty until a main screen button has started, so it must be tested before use.
    Ref<MainScreenVaultButton> VaultButton;

private:
    void OnCreate() override;
    // Undoes the registration made in OnCreate, so the singleton lookup doesn't keep a destroyed
    // manager.
    void OnDestroy() override { Singletons().Withdraw(this); }
    void OnFrame() override;
    void OnPlayerDataChanged();
    void Unlock();

    Ref<ContentId> vaultConfirmPurchaseId;
    Ref<ContentId> soldOutId;
    Ref<PlaceholderId> number1Id;
    Ref<PlaceholderId> number2Id;
    Ref<ButtonTheme> defaultButtonTheme;
    Ref<ButtonTheme> runningButtonTheme;

    // While this is empty, neither OnFrame nor OnPlayerDataChanged does anything, so even an
    // expired offer stays in the record.
    Ref<QuorvicVaultShopTile> shopTile;
    // The remaining seconds last written to the texts; 0 stands for none yet.
    std::int64_t shownSeconds = 0;
    // Declared last and so destroyed first, before the members that the change handler uses.
    TarnexMetagame::Lifetime lifetime;
};

}  // namespace tarnex
