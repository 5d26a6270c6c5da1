/*
 * Stores type-erased listeners and calls them with a pointer to the argument tuple that the typed
 * templates pack and unpack. Calls walk a copy of the list, while removal marks the shared
 * holders, so listeners may change the list in mid-call.
 */
#include "metagame_rules/event.h"

#include "base/error.h"
#include "metagame_rules/host.h"

namespace tarnex::TarnexMetagame {

Lifetime::operator Owner() const {
    // The weak pointer expires with the Lifetime's token, so a subscription never keeps its owner
    // alive.
    return {this, [alive = std::weak_ptr(token)] { return !alive.expired(); }};
}

struct ListenerList::Holder {
    int id;
    Callback action;
    Owner context;
    bool removed = false;

    // An owner without isAlive never counts as gone and has to remove its listeners itself.
    bool IsOrphan() const { return context.isAlive && !context.isAlive(); }
};

int ListenerList::AddErased(Callback callback, Owner owner) {
    Check(callback, "Listener was null!");
    Check(owner.key, "Context was null!");
    // Sweeping here keeps the list short however often the menu is rebuilt.
    RemoveIf(&Holder::IsOrphan);
    listeners.push_back(std::make_shared<Holder>(Holder{++index, std::move(callback), std::move(owner)}));
    return index;
}

void ListenerList::Remove(int id) {
    RemoveIf([id](const Holder& holder) { return holder.id == id; });
}

void ListenerList::RemoveAll(const Owner& owner) {
    RemoveIf([&](const Holder& holder) { return holder.context.key == owner.key; });
}

void ListenerList::Clear() {
    RemoveIf([](const Holder&) { return true; });
}

void ListenerList::RemoveIf(const std::function<bool(const Holder&)>& condition) {
    // The assignment is intended: a running Call sees the flag through its snapshot after the
    // holder has left the list.
    std::erase_if(listeners, [&](const auto& holder) { return holder->removed = condition(*holder); });
}

void ListenerList::Call(const void* arguments) {
    const auto snapshot = listeners;
    for (const auto& holder : snapshot) {
        if (!holder->removed && !holder->IsOrphan()) holder->action(arguments);
    }
}

void ListenerList::CallOnClient(const void* arguments) {
    if (Host::Platform == Platform::Client) Call(arguments);
}

}  // namespace tarnex::TarnexMetagame
