#include "engine/scene/content.h"
#include "metagame_rules/title_content.h"

namespace tarnex {

static const ContentCheck kTitleCheck([] {
    // Tools and tests may run on content that has no title data.
    const auto config = Content::FindFile("title/config.json");
    if (!config) return;
    const auto content = TarnexMetagame::LoadTitleContent(config->parent_path());
    for (const std::string& problem : TarnexMetagame::ValidateTitleContent(content)) {
        Content::Report("title", "", problem);
    }
});

}  // namespace tarnex
