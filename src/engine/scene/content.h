#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/json.h"

namespace tarnex {

/// The folders that scenes, templates and assets are read from.
class Content {
public:
    /// Replaces the game's own folder, for tests and tools. Where two hold one file, the later wins. Call it before
    /// anything is loaded, or follow it with `Engine::Reset`.
    static void SetRoots(std::vector<std::filesystem::path> roots);
    [[nodiscard]] static const std::vector<std::filesystem::path>& Roots();

    /// The file at this path below a root; none for a path that leaves the roots.
    [[nodiscard]] static std::optional<std::filesystem::path> FindFile(std::string_view relativePath);
    /// The ".json" files in a folder and below it, sorted, relative to the folder and without their ending.
    [[nodiscard]] static std::vector<std::string> ListJson(std::string_view folder);
    /// Throws, naming the file, when it is missing or malformed.
    [[nodiscard]] static Json ReadJson(std::string_view relativePath);

    /// content/project.json: the scene order and the layer names.
    [[nodiscard]] static const Json& Project();

    /// For a program that serves matches and shows and plays nothing itself: it then reads only the content that its
    /// rules use. An object marked `"clientOnly": true` is made empty there, without its templates, components or
    /// children; no sound is read, a font only when a text is measured, and the string table only for a text shown.
    /// Set before the first scene loads; `Engine::Reset` clears it.
    static void SetForServer(bool forServer);
    [[nodiscard]] static bool ForServer();

    /// Logs a fault in content as an error.
    static void Report(std::string_view file, std::string_view field, std::string_view reason);
};

/// Loads and validates all content with the real loader.
class ContentCheck {
public:
    /// Adds a step, from a static initialiser. It refuses content through `Content::Report`, by logging a warning or
    /// an error, or by throwing.
    explicit ContentCheck(void (*step)());

    /// One line per fault.
    [[nodiscard]] static std::vector<std::string> Run();
    /// The component classes that no scene or template uses. Call it after Run.
    [[nodiscard]] static std::vector<std::string> UnplacedComponents();
};

}  // namespace tarnex
