/*
 * Declares the pieces of a leaderboard screen: a row that Show fills from a backend record, and a
 * tab that Setup gives a label and an action. A row refers to statistics as assets, each paired
 * with a text, and keeps one sprite for the player's own row apart from the list for the others.
 */
#pragma once

#include <string>
#include <vector>

#include "battle/match/stats/stat.h"
#include "foundation/zb_behaviour.h"
#include "foundation/zb_scriptable_object.h"
#include "metagame_rules/protocol/backend_records.h"

namespace tarnex {

// Names are enough here because the fields hold these types through Ref; code that reaches into
// one needs its full header.
class ContentId;
class LocalizationManager;
class LocalizedTextSetter;
class PlaceholderId;
class ShowPlayerProfilePopup;
class Sprite;
class UiButton;
class UiImage;

/// A statistic of the backend, by the asset's name.
class PlayFabPlayerStatistic : public ZBScriptableObject {
public:
    static void Describe(Type<PlayFabPlayerStatistic>& type);

    Ref<Sprite> GameIcon;
};

// Rows hold these by value in a list, so this is a plain struct with its own Describe and not an
// asset.
struct LeaderboardStatEntry {
    static void Describe(Type<LeaderboardStatEntry>& type);

    Ref<PlayFabPlayerStatistic> Stat;
    Ref<LocalizedTextSetter> Text;
};

/// One row of a leaderboard. A tap on it opens the player's profile.
class LeaderboardEntry : public ZBBehaviour {
public:
    static void Describe(Type<LeaderboardEntry>& type);

    [[nodiscard]] static std::string GetCountryCode(const PlayerLeaderboardEntry& entry);
    /// The loaded player's display name, or empty.
    [[nodiscard]] static const std::string& OwnName();

    void Show(const PlayerLeaderboardEntry& entry, bool isSelf, int index, const Ref<Sprite>& icon);
    [[nodiscard]] bool IsVIP() const { return isVip; }

private:
    // A fresh row is not VIP, and IsVIP hands the flag out as it stands.
    bool isVip = false;
    Ref<LocalizedTextSetter> number;
    Ref<LocalizedTextSetter> displayName;
    Ref<LocalizedTextSetter> countryText;
    Ref<LocalizedTextSetter> statValueText;
    Ref<UiImage> statIcon;
    Ref<ContentId> defaultPlayerName;
    std::vector<LeaderboardStatEntry> stats;
    Ref<UiImage> background;
    Ref<PlaceholderId> countryCodeId;
    Ref<PlaceholderId> playerNameId;
    /// Used in turn.
    std::vector<Ref<Sprite>> normalSprite;
    Ref<Sprite> selfSprite;
    Ref<LocalizationManager> localizationManager;
    Ref<ShowPlayerProfilePopup> sppp;
};

/// A button that switches between boards.
class LeaderboardTab : public ZBBehaviour {
public:
    static void Describe(Type<LeaderboardTab>& type);

    void Setup(const Ref<ContentId>& labelId, Callback<> onPress);
    void Select(bool selected);

private:
    Ref<LocalizedTextSetter> label;
    Ref<UiImage> sprite;
    Ref<Sprite> selectedSprite;
    Ref<Sprite> unSelectedSprite;
    Ref<UiButton> button;
    Ref<UiImage> flag;
    int selectedOffset = 0;
};

}  // namespace tarnex
