/*
 * Declares the components for three free crates and the look of the daily one. PlanetCrate and
 * VideoCrate each offer a static readiness test that needs no component, and each remembers the
 * last second it drew. DailyCrateShopTile has no clock of its own and switches between two sets of
 * visuals.
 */
#pragma once

#include "foundation/zb_behaviour.h"
#include "services/ads.h"

namespace tarnex {

class ContentId;
class LocalNotificationId;
class LocalizedTextSetter;
class PlaceholderId;
class PlayfabItemList;
class Sprite;
class ThemedButton;
class UiButton;
class UiImage;
class UiSkeleton;

/// The league's crate, earned with stars a few times a day.
class PlanetCrate : public ZBBehaviour {
public:
    static void Describe(Type<PlanetCrate>& type);

    [[nodiscard]] static bool IsPlanetCrateReady();
    void OnClaimButtonClicked();
    // Public because the component redraws itself only during a countdown; code that changes the
    // progress has to call this to show it.
    void UpdateUI();

    // Empty until the first PlanetCrate has started and drawn itself.
    static inline Ref<PlanetCrate> Instance;

private:
    void OnStart() override;
    void OnFrame() override;

    Ref<Object> claimButtonRoot;
    Ref<Object> winCounterRoot;
    Ref<Object> timerRoot;
    Ref<Object> highlightBar;
    Ref<Object> highlightShadow;
    Ref<ThemedButton> themedButton;
    Ref<UiImage> progressBarImage;
    Ref<UiImage> backing;
    Ref<UiImage> crateImage;
    Ref<LocalizedTextSetter> winCounterText;
    Ref<LocalizedTextSetter> timerText;
    Ref<PlaceholderId> planetCurrentWinsId;
    Ref<PlaceholderId> planetRequiredWinsId;
    Ref<ContentId> hoursMinutes;
    Ref<ContentId> minutesSeconds;
    Ref<Sprite> normalCrate;
    Ref<Sprite> highlightCrate;
    Ref<Sprite> normalBackingSprite;
    Ref<Sprite> highlightBackingSprite;
    // The same id goes to the analytics record and to the crate opener, so the two agree on the
    // crate.
    std::string crateId = "PlanetCrate";

    // The second of the last timed redraw; 0 makes the first check draw.
    int currentSeconds = 0;
};

/// The crate for watching a video, every few hours.
class VideoCrate : public ZBBehaviour {
public:
    static void Describe(Type<VideoCrate>& type);

    [[nodiscard]] static bool IsSupplyCrateReady();
    void OnClaimButtonClicked() { WatchAd(); }
    /// Says so when it is too early.
    void AttemptClick();
    // Returns without a crate: the reward depends on the result that reaches HandleShowResult
    // later.
    void WatchAd() { ZBAds::ShowAd(placementId, {this, &VideoCrate::HandleShowResult}); }

private:
    // Draws at once, since a component switched off and on within one second would get no redraw
    // from OnFrame.
    void OnEnable() override { UpdateUI(); }
    void OnFrame() override;
    void UpdateUI();
    void HandleShowResult(ZBShowResult result);
    void Claim();

    Ref<LocalNotificationId> videoCrateNotificationId;
    std::string placementId = "rewardedVideo";
    std::string crateId = "VideoCrate";
    Ref<Object> timerRoot;
    Ref<Object> claimButtonRoot;
    Ref<LocalizedTextSetter> timerText;
    Ref<ContentId> crateNotReadyText;
    Ref<ContentId> hoursMinutes;
    Ref<ContentId> minutesSeconds;
    Ref<ContentId> adFailedId;
    Ref<UiImage> backing;
    Ref<Sprite> normalBackingSprite;
    Ref<Sprite> highlightBackingSprite;
    Ref<UiButton> videoButton;

    int currentSeconds = 0;
};

// One complete look of the daily tile. UpdateVisuals applies every field, so a new one must be
// added there and in Describe. Left at the defaults, a look is white, without starburst, and its
// button can't be pressed.
struct DailyCrateStateVisuals {
    static void Describe(Type<DailyCrateStateVisuals>& type);

    Ref<ContentId> TextContent;
    Color BackgroundColor = Color::White();
    Color CrateColor = Color::White();
    bool StarburstEnabled = false;
    bool ButtonEnabled = false;
};

class DailyCrateShopTile : public ZBBehaviour {
public:
    static void Describe(Type<DailyCrateShopTile>& type);

    void OnClicked();

private:
    void OnCreate() override;
    void UpdateVisuals();

    Ref<PlayfabItemList> playFabItems;
    // Shown while the last claim lies on an earlier day than the title's day counter; otherwise
    // claimedVisuals applies.
    DailyCrateStateVisuals unclaimedVisuals;
    DailyCrateStateVisuals claimedVisuals;
    Ref<UiSkeleton> crate;
    Ref<LocalizedTextSetter> textSetter;
    Ref<UiImage> background;
    Ref<UiImage> starburst;
    Ref<UiButton> button;
};

}  // namespace tarnex
