#pragma once

#include "engine/scene/scene.h"

namespace tarnex {

/// The base of the game's data assets: two are equal when their names are. Each asset in content is loaded once, so
/// comparing Refs gives the same answer for those; compare the assets themselves when one was made at run time.
class ZBScriptableObject : public Asset {
public:
    /// Assets of unrelated classes are unequal, and comparing them is logged as an error.
    [[nodiscard]] bool Equals(const ZBScriptableObject* other) const;
    /// Of the name as it was when first asked.
    [[nodiscard]] std::size_t GetHashCode() const;
    bool operator==(const ZBScriptableObject& other) const { return Equals(&other); }
    ~ZBScriptableObject() override;

    /// Both null, or equal by name.
    [[nodiscard]] static bool AreEqual(const Ref<ZBScriptableObject>& left, const Ref<ZBScriptableObject>& right) {
        return left ? left->Equals(right.Get()) : !right;
    }

protected:
    ZBScriptableObject() = default;

private:
    mutable std::string cachedName;
};

}  // namespace tarnex
