/*
 * Supplies the player's name, level and next-level experience to localized texts. One component,
 * kept across scenes, registers them as replacements when it starts and withdraws them when
 * destroyed; a smaller one fills a single label with the styled name. Both get the name from the
 * same helper.
 */
#include "metagame/metagame_localization.h"

#include "battle/match/app.h"
#include "battle/presentation/display_names.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "metagame/client_player_loader.h"
#include "metagame_rules/systems.h"

namespace tarnex {
namespace {

// Empty while no player is loaded, so a text may ask for the name early.
std::string PlayerName() {
    const auto& player = ClientPlayerLoader::Player();
    return player ? player->AccountInfo.TitleInfo.DisplayName : "";
}

}  // namespace

TARNEX_REGISTER(MetagameLocalization);

void MetagameLocalization::Describe(Type<MetagameLocalization>& type) {
    type.Field<&MetagameLocalization::playerNameId>("playerNameId")
        .Field<&MetagameLocalization::playerLevelId>("playerLevelId")
        .Field<&MetagameLocalization::playerNextLevelXpId>("playerNextLevelXpId")
        .SingletonRef<&MetagameLocalization::localization>("localization");
}

void MetagameLocalization::OnCreate() {
    // The first instance stays; a later one removes itself before it can take over the static
    // reference.
    if (instance) {
        SetEnabled(false);
        Destroy(&GetObject());
        return;
    }
    ZBBehaviour::OnCreate();
    instance = this;
    GetObject().KeepAcrossScenes();
}

void MetagameLocalization::OnStart() {
    // Clears entries left under the three ids before new ones are registered.
    Unregister();
    localization->RegisterReplacement(playerNameId, [] { return PlayerName(); });
    // Unlike the name, the level needs a loaded player by now, since the pointer is used
    // unchecked.
    localization->RegisterReplacement(playerLevelId, ClientPlayerLoader::Player()->Statistic("Level"));
    localization->RegisterReplacement(playerNextLevelXpId,
                                      TarnexMetagame::PlayerLevelingSystem::Current().RelativeNextXP());
}

void MetagameLocalization::OnDestroy() {
    // Unregister uses the manager unchecked, so it is skipped once the manager is gone or the app
    // is closing.
    if (!App::Closing() && localization) Unregister();
}

void MetagameLocalization::Unregister() {
    for (const auto& id : {playerNameId, playerLevelId, playerNextLevelXpId}) localization->UnregisterReplacement(id);
}

TARNEX_REGISTER(MetagamePlayerNameSetter);

void MetagamePlayerNameSetter::Describe(Type<MetagamePlayerNameSetter>& type) {
    type.Field<&MetagamePlayerNameSetter::namePlaceholder>("namePlaceholder")
        .Field<&MetagamePlayerNameSetter::nameText>("nameText");
}

// The name is read at each render, so that one chosen in this visit to the menu shows at once.
void MetagamePlayerNameSetter::OnStart() {
    // An empty name stays empty and does not go through Styled.
    nameText->AddReplacementAndUpdate(
        namePlaceholder, [] { return PlayerName().empty() ? "" : DisplayName::Styled(true, PlayerName()); });
}

}  // namespace tarnex
