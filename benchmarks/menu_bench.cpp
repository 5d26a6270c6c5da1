#include <benchmark/benchmark.h>

#include "base/files.h"
#include "engine/canvas/layout.h"
#include "engine/graphics/drawing.h"
#include "engine/scene/scene.h"
#include "engine/text/text_block.h"
#include "metagame/client_player_loader.h"
#include "metagame/metagame_bindings.h"
#include "metagame_rules/model/player.h"
#include "metagame_rules/title_content.h"
#include "support/blind_device.h"

namespace tarnex {
namespace {

constexpr double kFrame = 1.0 / 60;

void LoadNewPlayer() {
    MetagameBindings::Bind();
    const auto content = TarnexMetagame::LoadTitleContent(Paths::Content() / "title");
    const auto player =
        TarnexMetagame::Player::New(content.newAccount, std::make_shared<TarnexMetagame::TitleData>(content.title));
    player->Init();
    ClientPlayerLoader::Publish(player);
}

/// The cards tab with the two bars while nothing happens, up to the graphics driver.
void MenuFrame(benchmark::State& state) {
    const BlindDevice device;
    for (const char* path : {"Ui/Camera", "Ui/Overlay", "Services/AppServices"}) Instantiate(Templates::Load(path));
    Instantiate(Templates::Parse(R"({"components": {"StatRegistry": {}, "EntityDB": {}, "PlayerEntityDecks": {}}})"));
    LoadNewPlayer();
    // The other tabs need a backend, and sleep while this one is shown.
    Instantiate(Templates::Parse(R"({
        "components": {"PlayerLeague": {"leagueCollection": "Leagues/All", "playFabItems": "AllItems"}},
        "children": {
            "Shell": {"extends": "Menu/Shell", "components": {"MenuLoader": {
                "menuPrefabs": ["@Menu/Tabs/Roster"], "battleMenu": "@Menu/Tabs/Roster"}}},
            "TopBar": {"extends": "Menu/TopBar", "children": {
                "Bar/Player": {"components": {"ShowPlayerProfilePopup": {"localPlayer": false}}}}}}})"));
    const auto layoutsBefore = Layout::RebuildCount();
    const auto textsBefore = TextBlock::WorkCount();
    for (int frame = 0; frame < 120; ++frame) Engine::Step(kFrame);

    const auto layouts = Layout::RebuildCount();
    const auto texts = TextBlock::WorkCount();
    // Building the tab lays out and shapes its texts, so counters that stand still here would measure nothing.
    if (layouts == layoutsBefore || texts == textsBefore) {
        state.SkipWithError("The layout or text-work counter counts nothing.");
    }
    for (auto _ : state) Engine::Step(kFrame);
    state.counters["draw_calls"] = Drawing::DrawCalls();
    state.counters["layouts"] = static_cast<double>(Layout::RebuildCount() - layouts);
    state.counters["text_work"] = static_cast<double>(TextBlock::WorkCount() - texts);
    Engine::Reset();
    ClientPlayerLoader::Forget();
}
BENCHMARK(MenuFrame)->Name("Client/MenuFrame")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarnex
