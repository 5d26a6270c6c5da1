/*
 * Opens one SDL window with an OpenGL ES 3 context, ties it to the engine and takes it down again.
 * The constructor opens everything, hands the graphics device to Drawing, then hooks two phases of
 * the engine's frame: Receive drains SDL's events into the engine and its input, and Draw puts a
 * finished frame on the window. Sizes in points and in pixels are kept apart, and a change of size
 * or display measures both anew for Screen.
 */
#include "desktop/desktop_window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>

#include "base/log.h"
#include "base/program_options.h"
#include "base/strings.h"
#include "desktop/gl_device.h"
#include "desktop/sdl_input.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/drawing.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"

namespace tarnex {
namespace {

constexpr WindowSize kUsualSize{1600, 900};
constexpr WindowSize kSmallestSize{480, 270};
constexpr int kLargestSide = 8192;
/// Desktops report their true density unreliably, but all scale their points to about this.
constexpr float kPointsPerInch = 96;

void CheckSdl(bool succeeded, const std::string& what) {
    if (!succeeded) Fail("could not " + what + ": " + SDL_GetError());
}

/// Graphics drivers never free what their globals hold, so unloading them with the window would leak it.
void KeepLibrariesLoaded() {
    // The names are gathered first and opened after the walk, since the loader holds its lock
    // while the callback runs. RTLD_NOLOAD loads nothing new but finds what is there, and
    // RTLD_NODELETE then pins it.
    std::vector<std::string> files;
    dl_iterate_phdr(
        [](dl_phdr_info* library, std::size_t, void* list) {
            static_cast<std::vector<std::string>*>(list)->emplace_back(library->dlpi_name);
            return 0;
        },
        &files);
    for (const std::string& file : files) dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

// Takes five sixths of the largest 16:9 box in the usable display. With 1920x1040 usable, the
// height allows a width of 1848, which gives 1540x866.
WindowSize SizeThatFits() {
    SDL_Rect display;
    if (SDL_GetDisplayUsableBounds(0, &display) != 0) return kUsualSize;
    const int width = std::min(display.w, display.h * 16 / 9) * 5 / 6;
    return {width, width * 9 / 16};
}

}  // namespace

std::optional<WindowSize> WindowSize::FromOption(const ProgramOptions& options) {
    if (options.Text("window").empty()) return std::nullopt;
    const std::vector<std::string> sides = Split(options.Text("window"), 'x');
    // A side that is no number becomes 0 and falls to the range check. Text without an x has one
    // piece, which is both front and back, so the pieces are counted too.
    const WindowSize size{ParseInt(sides.front()).value_or(0), ParseInt(sides.back()).value_or(0)};
    if (sides.size() != 2 || std::min(size.width, size.height) < 1 ||
        std::max(size.width, size.height) > kLargestSide) {
        options.Reject("window", "WIDTHxHEIGHT, such as 1600x900");
    }
    return size;
}

DesktopWindow::DesktopWindow(const WindowSettings& settings) : offscreen(settings.offscreen) {
    Check(!Drawing::Device(), "there is a window already");
    try {
        Open(settings);
    } catch (...) {
        // No destructor runs for an object whose constructor throws, so whatever Open had made is
        // released here.
        Close();
        throw;
    }
    Drawing::SetDevice(device.get());
    Engine::On(Phase::Receive).Add(this, &DesktopWindow::PumpEvents);
    Engine::On(Phase::Draw).Add(this, &DesktopWindow::Present);
}

DesktopWindow::~DesktopWindow() {
    Drawing::SetDevice(nullptr);
    Close();
}

void DesktopWindow::Open(const WindowSettings& settings) {
    // The override priority beats a driver named in the environment, which a plain hint would give
    // way to.
    if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // A finger must not also count as the mouse, and the click that gives the window the focus is a click too.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    CheckSdl(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0, "open the display");
    // Left to itself, SDL would fall back on a window that nobody can see.
    Check(SDL_GetCurrentVideoDriver() != std::string_view("offscreen") || SDL_GetHint(SDL_HINT_VIDEODRIVER),
          "there is no display to open a window on");

    // SDL chooses the window's pixel format from these, so they come before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    const WindowSize size = settings.size ? *settings.size : offscreen ? kUsualSize : SizeThatFits();
    window = SDL_CreateWindow("Tarnex", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    CheckSdl(window, "open a window");
    // A window asked for at 300x200 gets that as its minimum, as 480x270 would force it larger.
    SDL_SetWindowMinimumSize(window, std::min(size.width, kSmallestSize.width),
                             std::min(size.height, kSmallestSize.height));
    context = SDL_GL_CreateContext(window);
    CheckSdl(context, "start OpenGL ES 3");
    KeepLibrariesLoaded();
    SDL_GL_SetSwapInterval(offscreen ? 0 : 1);

    MeasureScreen();
    device = std::make_unique<GlDevice>();
    if (!offscreen) audio.emplace();
}

// Also undoes an Open that stopped halfway, hence the tests for null. The device deletes its
// OpenGL objects, which needs the context still current, so it goes before the context.
void DesktopWindow::Close() {
    audio.reset();
    device.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A drawable of 3200 pixels across 1600 points gives 192 pixels per inch. A width of no points
// counts as one, which avoids a division by zero.
void DesktopWindow::MeasureScreen() {
    int width = 0, height = 0, pointsWide = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    SDL_GetWindowSize(window, &pointsWide, nullptr);
    Screen::Set(width, height,
                kPointsPerInch * static_cast<float>(width) / static_cast<float>(std::max(pointsWide, 1)));
}

void DesktopWindow::Resize(WindowSize size) {
    SDL_SetWindowSize(window, size.width, size.height);
    // An offscreen window tells of its new size by no event.
    MeasureScreen();
    Drawing::Invalidate();
}

void DesktopWindow::PumpEvents() {
    for (SDL_Event event; SDL_PollEvent(&event);) {
        if (event.type == SDL_QUIT) {
            Engine::Quit();
        } else if (event.type == SDL_WINDOWEVENT) {
            OnWindowEvent(event.window);
        } else {
            int width = 0, height = 0;
            SDL_GetWindowSize(window, &width, &height);
            FeedInput(event, Vec2(width, height));
        }
    }
    if (Input::IsTyping() != SDL_IsTextInputActive()) (Input::IsTyping() ? SDL_StartTextInput : SDL_StopTextInput)();
    // Equal values mean disagreement here, since staying awake needs the screen saver off.
    if (Screen::KeepAwake() == SDL_IsScreenSaverEnabled())
        (Screen::KeepAwake() ? SDL_DisableScreenSaver : SDL_EnableScreenSaver)();
}

void DesktopWindow::OnWindowEvent(const SDL_WindowEvent& event) {
    // What the window showed may be gone, and then only a new frame brings it back.
    if (event.event == SDL_WINDOWEVENT_EXPOSED || event.event == SDL_WINDOWEVENT_SHOWN ||
        event.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.event == SDL_WINDOWEVENT_RESTORED ||
        event.event == SDL_WINDOWEVENT_MAXIMIZED || event.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
        Drawing::Invalidate();
    }
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: MeasureScreen(); break;
        case SDL_WINDOWEVENT_MINIMIZED: Engine::SetPaused(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: Engine::SetPaused(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::SetFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys let go while another window has the focus are not reported here, so they would
            // stay held.
            Input::FeedReleaseAll();
            Engine::SetFocused(false);
            break;
        default: break;
    }
}

// Without a new frame the swap is skipped, as it would bring up a buffer of undefined content. The
// picture must be copied before the swap, and EndFrame sets its fence after it.
void DesktopWindow::Present() {
    if (!Drawing::DrewFrame()) return;
    device->ShowPicture();
    SDL_GL_SwapWindow(window);
    device->EndFrame();
}

}  // namespace tarnex
