#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/sdl_audio.h"
#include "engine/scene/ref.h"

struct SDL_Window;
struct SDL_WindowEvent;

namespace tarnex {

class GlDevice;
class ProgramOptions;

struct WindowSize {
    /// The option "window", such as "1600x900"; none when it is empty.
    static std::optional<WindowSize> FromOption(const ProgramOptions& options);

    int width = 0;
    int height = 0;
};

struct WindowSettings {
    /// In the desktop's points. Without one, the window is 16:9 and takes most of the display.
    std::optional<WindowSize> size;
    /// Needs no display, shows nothing and makes no sound.
    bool offscreen = false;
};

/// The program's one window. While it lives the engine's frames draw into it and get their input from it: minimising
/// it pauses the engine, and closing it quits.
class DesktopWindow : public Referable {
public:
    /// Throws with the reason if there is no display or no OpenGL ES 3.
    explicit DesktopWindow(const WindowSettings& settings);
    DesktopWindow(const DesktopWindow&) = delete;
    ~DesktopWindow() override;

    /// As if the player had dragged the window to `size`, in points.
    void Resize(WindowSize size);

private:
    void Open(const WindowSettings& settings);
    void Close();
    void PumpEvents();
    void OnWindowEvent(const SDL_WindowEvent& event);
    void MeasureScreen();
    void Present();

    SDL_Window* window = nullptr;
    void* context = nullptr;
    std::unique_ptr<GlDevice> device;
    std::optional<SdlAudioOutput> audio;
    bool offscreen;
};

}  // namespace tarnex
