/*
 * Supports references that outlast their target: a Referable makes its Anchor when first asked,
 * marks it dead on destruction, and the last holder deletes it. Delegate comparison and exception
 * logging are here too.
 */
#include "engine/scene/ref.h"

#include "base/error.h"
#include "base/log.h"
#include "engine/scene/delegate.h"

namespace tarnex {

Referable::~Referable() {
    if (!anchor) return;
    anchor->alive = false;
    anchor->target = nullptr;
    if (--anchor->holders == 0) delete anchor;
}

Anchor& Referable::MakeAnchor() const {
    // Ids start at 1, which leaves 0 for empty references. The first holder is the Referable
    // itself.
    static std::uint64_t lastId = 0;
    anchor = new Anchor{.target = const_cast<Referable*>(this), .id = ++lastId, .holders = 1};
    return *anchor;
}

void RefBase::FailToFollow() const {
    Fail(anchor ? "Followed a reference whose target has been destroyed." : "Followed an empty reference.");
}

bool DelegateBase::SameAs(const DelegateBase& other) const {
    // One method has a thunk per class it was reached through, while two lambdas may have the same key.
    return owner == other.owner && key == other.key && (thunk == other.thunk || (self && other.self));
}

template class Signal<>;

void LogCurrentException(std::string_view context) noexcept {
    std::string text;
    try {
        // Rethrows the exception being handled to learn its type, so this must be called while one
        // is being handled.
        throw;
    } catch (const std::exception& failure) {
        text = failure.what();
    } catch (...) {
        text = "Unknown exception.";
    }
    if (!context.empty()) text += " [in " + std::string(context) + "]";
    EngineLog::Write(LogKind::Exception, text);
}

}  // namespace tarnex
