#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/scene.h"

namespace tarnex {

/// One line of the consoles' language: `-g "Object" -c Component -f field -m Method 1 2.5 true "text"`.
struct ConsoleCommand {
    /// The older console has no field option, insists on a method and words one message differently.
    enum class Dialect { Current, Older };

    /// Logs an error and gives nothing for a text without its opening quote.
    [[nodiscard]] static std::optional<ConsoleCommand> Parse(std::string_view line, Dialect dialect);
    /// Reads the quoted text that starts at this word, and gives the number of further words that it spans.
    [[nodiscard]] static std::optional<int> ParseString(const std::vector<std::string>& words,
                                                        std::size_t currentWordIndex, std::string& parsed);
    /// By name alone: of several overloads, the first.
    [[nodiscard]] static const MethodInfo* GetMethod(const Component& component, std::string_view methodName);
    [[nodiscard]] static const FieldInfo* GetField(const Component& component, std::string_view fieldName);

    /// Results and failures go to the engine's log. False when a failure ended the command.
    bool Run() const;

    Dialect dialect = Dialect::Current;
    std::optional<std::string> objectName;
    std::optional<std::string> componentType;
    std::optional<std::string> fieldName;
    std::optional<std::string> methodName;
    std::vector<Any> arguments;

private:
    bool CallMethod(const Object& object, Ref<Component>& component) const;
    bool PrintField(const Ref<Component>& component) const;
};

/// The object's first component of the class with this name, or of a class derived from it.
[[nodiscard]] Ref<Component> FindComponentByName(const Object& object, std::string_view typeName);

}  // namespace tarnex
