#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "base/child_process.h"
#include "base/files.h"
#include "base/strings.h"
#include "desktop/desktop_window.h"
#include "engine/canvas/scroll_view.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "engine/scene/content.h"
#include "support/program.h"
#include "support/scene_test.h"

#if __has_feature(address_sanitizer)
// The X11 video driver talks to the desktop's message bus, whose library keeps a buffer that it never frees.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace tarnex {
namespace {

constexpr double kFrame = 1.0 / 60;

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    for (const std::string& folder : Split(path ? path : "", ':')) {
        if (!folder.empty() && std::filesystem::exists(std::filesystem::path(folder) / program)) return true;
    }
    return false;
}

/// An environment variable for as long as this lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name(name) {
        if (const char* old = std::getenv(name)) before = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (before) {
            setenv(name, before->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    const char* name;
    std::optional<std::string> before;
};

/// An X server of its own, on whichever display is free.
class VirtualDisplay {
public:
    VirtualDisplay()
        : server({"Xvfb", "-displayfd", "1", "-screen", "0", "1600x1200x24", "-nolisten", "tcp"},
                 folder.Path() / "x.log") {
        const bool started = WaitUntil([&] {
            // Once it listens, it prints the number of its display on a line of its own.
            const std::vector<std::string> lines = Split(ReadFileOrFail(folder.Path() / "x.log"), '\n');
            for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
                if (ParseInt(lines[i])) number = lines[i];
            }
            return !number.empty() || server.ExitCode().has_value();
        });
        Check(started && !number.empty(), "Xvfb did not start: " + ReadFileOrFail(folder.Path() / "x.log"));
    }

    [[nodiscard]] std::string Name() const { return ":" + number; }

    /// Runs xdotool with these words and gives what it printed; a failure fails the test.
    std::string Tool(const std::vector<std::string>& words) {
        std::vector<std::string> command{"xdotool"};
        command.insert(command.end(), words.begin(), words.end());
        const std::filesystem::path output = folder.Path() / "xdotool.log";
        std::filesystem::remove(output);
        ChildProcess tool(command, output);
        const std::optional<int> code = tool.Wait(kPatienceSeconds);
        const std::string said = ReadFileOrFail(output);
        EXPECT_EQ(code, 0) << Join(words, " ") << ": " << said;
        return said;
    }

private:
    TempDir folder;
    ChildProcess server;
    std::string number;
};

/// Runs engine frames until `condition` holds, and says whether it did in time.
bool FramesUntil(const std::function<bool()>& condition) {
    return WaitUntil([&] {
        Engine::Step(kFrame);
        return condition();
    });
}

class RealWindow : public SceneTest {
protected:
    void SetUp() override {
        if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed, so no real window can be tested";
        display.emplace();
        variable.emplace("DISPLAY", display->Name());
        hint = SDL_GetHint(SDL_HINT_VIDEODRIVER) ? SDL_GetHint(SDL_HINT_VIDEODRIVER) : "";
        // The environment may ask for the offscreen driver, which would show nothing to the X server.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        window.emplace(WindowSettings{.size = WindowSize{960, 720}});

        Content::SetRoots(
            {Paths::Content(), std::filesystem::canonical(Paths::Content()) / "../tests/desktop/showcase"});
        Scenes::Load("Showcase");
        ASSERT_TRUE(FramesUntil([&] { return !WindowId().empty(); })) << "the window never showed";
        id = WindowId();
    }

    void TearDown() override {
        window.reset();
        if (display)
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, hint.empty() ? nullptr : hint.c_str(), SDL_HINT_OVERRIDE);
        Screen::Set(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    std::string WindowId() {
        const std::vector<std::string> found =
            Split(display->Tool({"search", "--onlyvisible", "--name", "^Tarnex$"}), '\n');
        return found.empty() ? "" : found.front();
    }

    /// Where a point of the world is in the window, in X's terms: from the top left.
    static std::vector<std::string> InWindow(Vec2 world) {
        const Vec2 screen = Camera::Main()->WorldToScreen(world).XY();
        return {std::to_string(RoundToInt(screen.x)), std::to_string(RoundToInt(Screen::Size().y - screen.y))};
    }
    static Rect WorldRectOf(const std::string& path) {
        return Object::Find("Canvas/" + path)->GetComponent<UiRect>()->WorldRect();
    }

    /// Moves the real mouse, and waits until the engine has seen it get there.
    void MoveMouse(Vec2 world) {
        std::vector<std::string> words{"mousemove", "--window", id};
        for (const std::string& coordinate : InWindow(world)) words.push_back(coordinate);
        display->Tool(words);
        const Vec2 expected = Camera::Main()->WorldToScreen(world).XY();
        EXPECT_TRUE(FramesUntil([&] { return Distance(Input::PointerPosition(), expected) < 2; }));
    }
    void Button(const std::string& action, bool held) {
        display->Tool({action, "1"});
        EXPECT_TRUE(FramesUntil([&] { return Input::PointerHeld() == held; })) << action;
    }

    std::optional<VirtualDisplay> display;
    std::optional<ScopedVariable> variable;
    std::string hint;
    std::optional<DesktopWindow> window;
    std::string id;
};

TEST_F(RealWindow, FollowsAResizeAndTheRealMouseScrollsAListAndPressesOnlyTheTopButton) {
    EXPECT_TRUE(FramesUntil([] { return Screen::Size() == Vec2(960, 720); }));
    display->Tool({"windowsize", id, "1260", "540"});
    ASSERT_TRUE(FramesUntil([] { return Screen::Size() == Vec2(1260, 540); })) << "the resize never arrived";
    const Rect list = WorldRectOf("List");
    const Vec2 listOnScreen = Camera::Main()->WorldToScreen(list.Max()).XY();
    EXPECT_GT(listOnScreen.x, 1260 * 0.9f) << "the list keeps to the right edge of the wider window";
    EXPECT_LE(listOnScreen.x, 1260);

    const Ref<ScrollView> scroll = Object::Find("Canvas/List")->GetComponent<ScrollView>();
    const float before = scroll->VerticalPosition();
    MoveMouse(list.PointAt({0.5f, 0.2f}));
    Button("mousedown", true);
    for (float along = 0.3f; along <= 0.8f; along += 0.1f) MoveMouse(list.PointAt({0.5f, along}));
    Button("mouseup", false);
    EXPECT_LT(scroll->VerticalPosition(), before - 0.1f) << "dragging the rows up shows those further down";

    const Rect overlap = WorldRectOf("Under").Intersection(WorldRectOf("Over"));
    ASSERT_GT(overlap.width * overlap.height, 0);
    // The button on top hides the portrait, the one beneath the dial.
    const Ref<Object> portrait = Object::Find("Canvas/Portrait");
    const Ref<Object> dial = Object::Find("Canvas/Dial");
    MoveMouse(overlap.Center());
    display->Tool({"click", "1"});
    EXPECT_TRUE(FramesUntil([&] { return !portrait->ActiveSelf(); })) << "the top button heard it";
    EXPECT_TRUE(dial->ActiveSelf()) << "the button beneath did not";
}

}  // namespace
}  // namespace tarnex
