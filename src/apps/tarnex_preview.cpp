#include "base/files.h"
#include "base/program_options.h"
#include "desktop/preview.h"
#include "engine/scene/engine.h"
#include "metagame/client_player_loader.h"
#include "metagame/metagame_bindings.h"
#include "metagame_rules/title_content.h"

namespace tarnex {
namespace {

/// The preview logs in nowhere, so the templates that read the loaded player, such as the menu's, see a new account.
void PublishNewAccount() {
    MetagameBindings::Bind();
    const auto content = TarnexMetagame::LoadTitleContent(Paths::Content() / "title");
    auto player =
        TarnexMetagame::Player::New(content.newAccount, std::make_shared<TarnexMetagame::TitleData>(content.title));
    player->Init();
    ClientPlayerLoader::Publish(std::move(player));
}

}  // namespace
}  // namespace tarnex

int main(int argc, char** argv) {
    using namespace tarnex;
    Engine::Flags().development = TARNEX_DEVELOPMENT;
    ProgramOptions options("tarnex-preview",
                           "Draws a scene, templates or an atlas to a PNG file. It needs no display.");
    AddPreviewOptions(options);
    return options.Run(argc, argv, [&] {
        // A scene that the preview draws alone loads its own player, or needs none.
        if (!options.WasGiven("scene")) PublishNewAccount();
        return RunPreview(options);
    });
}
