#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/strings.h"
#include "engine/scene/content.h"
#include "support/program.h"

namespace tarnex {
namespace {

/// A preview ends with 1 when a template logs errors, as one that needs a match or the menu around it does; a signal,
/// or a sanitizer's report of bad memory, is a crash.
bool Crashed(int exitCode, const std::string& output) {
    return exitCode < 0 || exitCode >= 128 || ContainsText(output, "AddressSanitizer:");
}

/// The first part of each template's path, such as "Towers": one test each, so that they run side by side.
std::vector<std::string> TemplateFolders() {
    std::set<std::string> folders;
    for (const std::string& path : Content::ListJson("templates")) folders.insert(path.substr(0, path.find('/')));
    return {folders.begin(), folders.end()};
}

class PreviewOf : public testing::TestWithParam<std::string> {};

TEST_P(PreviewOf, DrawsEveryTemplateWithoutCrashing) {
    constexpr std::size_t kAtOnce = 4;
    std::vector<std::string> templates = Content::ListJson("templates");
    std::erase_if(templates, [](const std::string& path) { return path.substr(0, path.find('/')) != GetParam(); });
    ASSERT_FALSE(templates.empty());

    const TempDir pictures;
    std::vector<std::string> crashes;
    for (std::size_t first = 0; first < templates.size(); first += kAtOnce) {
        std::vector<std::pair<std::string, std::unique_ptr<Program>>> running;
        for (std::size_t i = first; i < std::min(first + kAtOnce, templates.size()); ++i) {
            const std::string out = pictures.Path() / (std::to_string(i) + ".png");
            running.emplace_back(
                templates[i], std::make_unique<Program>(
                                  "tarnex-preview", std::vector<std::string>{"template=" + templates[i], "seconds=0.25",
                                                                             "window=320x240", "out=" + out}));
        }
        for (auto& [name, program] : running) {
            const int exitCode = program->Process().Wait(kPatienceSeconds).value_or(-1);
            const std::string output = program->Output();
            if (Crashed(exitCode, output)) {
                crashes.push_back(name + " (exit " + std::to_string(exitCode) +
                                  "): " + output.substr(output.size() - std::min<std::size_t>(output.size(), 600)));
            }
        }
    }
    EXPECT_THAT(crashes, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Templates, PreviewOf, testing::ValuesIn(TemplateFolders()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tarnex
