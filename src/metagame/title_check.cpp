#include "engine/scene/content.h"
#include "engine/scene/templates.h"
#include "metagame_rules/title_content.h"
#include "tutorial/tutorial_id.h"

namespace tarnex {
namespace {

using TarnexMetagame::TitleData;

void CheckCardTemplates(const TitleData& title) {
    for (const auto& [id, card] : title.Entities) {
        if (card.Class != TarnexMetagame::EntityClassDefinition::Unit || card.ComingSoon) continue;
        if (Templates::Load(card.Asset.Link)) continue;
        Content::Report("title", id, "there is no template \"" + card.Asset.Link + "\"");
    }
}

/// The kinds of crate that the campaign's battles award. Each names its variant, which must exist.
std::vector<std::string> CheckCampaignCrates(const TitleData& title) {
    std::vector<std::string> kinds;
    for (const Ref<TutorialId>& battle : Assets::LoadAll<TutorialId>()) {
        if (!battle->GrantsCrate()) continue;
        kinds.push_back(battle->crateName);
        const std::string key = TarnexMetagame::CrateDefinition::CreateKey(battle->crateName, battle->crateVarient);
        const auto* crate = title.Crates.Find(key);
        if (!crate) {
            Content::Report("title", battle->Name(), "there is no crate " + key);
        } else if (const std::string first = TarnexMetagame::CrateDefinition::LeagueTag(0); !crate->HasTag(first)) {
            // The rules look the variant up among those of the player's league, which in the training is the first.
            Content::Report(
                "title", battle->Name(),
                "the crate " + key + " is not tagged " + first + ", so a player in the training is given another");
        }
    }
    return kinds;
}

const ContentCheck kTitleCheck([] {
    // Tools and tests may run on content that has no title data.
    const auto config = Content::FindFile("title/config.json");
    if (!config) return;
    const auto content = TarnexMetagame::LoadTitleContent(config->parent_path());
    CheckCardTemplates(content.title);
    for (const std::string& problem :
         TarnexMetagame::ValidateTitleContent(content, CheckCampaignCrates(content.title))) {
        Content::Report("title", "", problem);
    }
});

}  // namespace
}  // namespace tarnex
