#pragma once

#include <string>
#include <vector>

#include "engine/scene/object.h"

namespace tarnex {

class Templates {
public:
    /// The root of content/templates/<path>.json, loaded on first use. A missing one is none.
    [[nodiscard]] static Ref<Object> Load(std::string_view path);
    /// The paths of those in a folder and below it, sorted; abstract ones are left out.
    [[nodiscard]] static std::vector<std::string> List(std::string_view folder = {});
    /// A template from JSON text, for tests and tools. Faults in it are logged as errors.
    [[nodiscard]] static Ref<Object> Parse(std::string_view json, std::string name = "Object");
};

}  // namespace tarnex
