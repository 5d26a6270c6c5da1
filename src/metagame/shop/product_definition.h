#pragma once

#include "foundation/zb_scriptable_object.h"

namespace tarnex {

class Sprite;

/// Something that a player obtains through the catalog.
class ProductDefinition : public ZBScriptableObject {
public:
    static void Describe(Type<ProductDefinition>& type);

    /// Its name in the catalog.
    [[nodiscard]] const std::string& IapName() const { return iapName; }
    [[nodiscard]] const Ref<Sprite>& Icon() const { return icon; }
    /// It isn't offered.
    [[nodiscard]] bool Disabled() const { return disabled; }

private:
    std::string iapName;
    Ref<Sprite> icon;
    bool disabled = false;
};

}  // namespace tarnex
