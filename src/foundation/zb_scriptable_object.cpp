/*
 * Compares data assets by name when their types are the same or one derives from the other, and
 * hashes them by a cached name.
 */
#include "foundation/zb_scriptable_object.h"

#include "foundation/zb_log.h"

namespace tarnex {

ZBScriptableObject::~ZBScriptableObject() = default;

bool ZBScriptableObject::Equals(const ZBScriptableObject* other) const {
    if (!other || other == this) return other == this;
    const TypeInfo& mine = GetType();
    const TypeInfo& theirs = other->GetType();
    if (&mine == &theirs || mine.IsA(theirs.id) || theirs.IsA(mine.id)) return Name() == other->Name();
    ZBLog::LogError("Tried to compare two scriptable objects of different types (% and %)!", mine.name, theirs.name);
    return false;
}

std::size_t ZBScriptableObject::GetHashCode() const {
    // Keeping the first name holds the hash steady through a later rename. An empty cache counts
    // as unfilled, so a nameless asset is asked again.
    if (cachedName.empty()) cachedName = Name();
    return std::hash<std::string>()(cachedName);
}

}  // namespace tarnex
