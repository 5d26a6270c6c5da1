// What a reference written in content leads to.

#include "base/strings.h"
#include "engine/scene/asset.h"
#include "engine/scene/templates.h"

namespace tarnex {
namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Finds the object and the component that a reference names. Labels tell apart things with equal
// names or classes; the table may be null, and then no labelled step or key matches.
class Resolver {
public:
    explicit Resolver(const LoadContext::Labels* labels) : labels(labels) {}

    // An empty path is the owner itself, and one that starts with "." or ".." is followed strictly
    // from there. Other paths are searched for.
    Object* FindObject(Object& owner, std::string_view path) const {
        if (path.empty()) return &owner;
        const std::vector<std::string> steps = Split(path, '/');
        if (steps.front() == "." || steps.front() == "..") return Follow(&owner, steps);
        // Each scope is searched below first, then tried as the first step itself, before moving
        // to its parent. So matches under the owner win over those elsewhere in the tree.
        for (Object* scope = &owner; scope; scope = scope->Parent().Get()) {
            if (Object* found = FindBelow(*scope, steps)) return found;
            if (Object* found = Start(*scope, steps)) return found;
        }
        return nullptr;
    }

    /// `key` is a class name with an optional label, or empty for any class.
    Component* FindComponent(const Object& object, std::string_view key, const CastTarget& wanted) const {
        // "Beacon#left" asks for the class "Beacon" with the label "left"; "#left" takes any class
        // with that label. The first fitting component wins.
        const std::string_view typeName = key.substr(0, key.find('#'));
        const TypeInfo* type = TypeInfo::Find(typeName);
        if (!typeName.empty() && !type) Fail("there is no class " + Quoted(typeName));
        for (Component* component : object.Components()) {
            if (type && !component->GetType().IsA(type->id)) continue;
            if (HasLabel(*component, key) && component->CastTo(wanted)) return component;
        }
        return nullptr;
    }

private:
    bool HasLabel(const Managed& thing, std::string_view key) const {
        const std::size_t mark = key.find('#');
        // Without a "#" anything matches, labelled or not.
        if (mark == std::string_view::npos) return true;
        return labels && labels->contains(&thing) && labels->at(&thing) == key.substr(mark + 1);
    }

    bool Matches(const Object& object, std::string_view step) const {
        return object.Name() == step.substr(0, step.find('#')) && HasLabel(object, step);
    }

    Object* Follow(Object* at, std::span<const std::string> steps) const {
        for (const std::string& step : steps) {
            // Once a step fails, the null is carried through the remaining steps. Going above a
            // root with ".." ends the same way.
            if (!at || step == ".") continue;
            const auto children = at->Children();
            const auto child = std::ranges::find_if(children, [&](const Object* it) { return Matches(*it, step); });
            at = step == ".." ? at->Parent().Get() : child == children.end() ? nullptr : *child;
        }
        return at;
    }

    Object* Start(Object& first, std::span<const std::string> steps) const {
        return Matches(first, steps.front()) ? Follow(&first, steps.subspan(1)) : nullptr;
    }

    // Goes level by level and tries every object as the start of the path, so the shallowest start
    // wins. Two matches on one level are an error instead of a silent choice.
    Object* FindBelow(const Object& scope, std::span<const std::string> steps) const {
        std::vector<Object*> level(scope.Children().begin(), scope.Children().end());
        while (!level.empty()) {
            Object* found = nullptr;
            std::vector<Object*> next;
            for (Object* candidate : level) {
                next.insert(next.end(), candidate->Children().begin(), candidate->Children().end());
                Object* end = Start(*candidate, steps);
                // After a first match, a later candidate with a label is passed over and doesn't
                // count as ambiguous.
                if (!end || (found && labels && labels->contains(candidate))) continue;
                if (found) Fail("the reference could mean " + found->Path() + " or " + end->Path());
                found = end;
            }
            if (found) return found;
            level = std::move(next);
        }
        return nullptr;
    }

    const LoadContext::Labels* labels;
};

}  // namespace

Managed& LoadContext::Resolve(std::string_view reference, const CastTarget& wanted) const {
    // When an asset class is wanted, the "$" may be left out.
    if (reference.starts_with('$') || DerivesFrom(wanted.id, typeid(Asset))) {
        Managed* asset = Assets::Find(reference.substr(reference.starts_with('$') ? 1 : 0), wanted);
        if (!asset) Fail("there is no " + wanted.Name() + " " + Quoted(reference));
        return *asset;
    }

    const std::size_t colon = reference.find(':');
    std::string_view objectPath = reference.substr(0, colon);
    Object* start = owner;
    if (objectPath.starts_with('@')) {
        // "@Props/Lamp/./Bulb" loads the template "Props/Lamp" and leaves "./Bulb", whose leading
        // "." makes FindObject follow it strictly from the template's root. Without "/./" the path
        // is empty and means the root.
        const std::size_t inside = objectPath.find("/./");
        const std::string_view name = objectPath.substr(0, inside).substr(1);
        start = Templates::Load(name).Get();
        if (!start) Fail("there is no template " + Quoted(name));
        objectPath = inside == std::string_view::npos ? "" : objectPath.substr(inside + 1);
    }
    if (!start) Fail("an asset can only refer to a template (\"@Path\") or to another asset");

    const Resolver resolver(labels);
    Object* object = resolver.FindObject(*start, objectPath);
    if (!object) Fail("there is no object " + Quoted(objectPath));
    // Without a colon the object itself is preferred if it is of the wanted kind; otherwise its
    // first component that is.
    if (colon == std::string_view::npos && object->CastTo(wanted)) return *object;

    // "Arm:Beacon#left" gives the key "Beacon#left".
    const std::string_view key = colon == std::string_view::npos ? "" : reference.substr(colon + 1);
    Component* component = resolver.FindComponent(*object, key, wanted);
    if (!component) Fail(object->Path() + " has no " + wanted.Name() + (key.empty() ? "" : " " + Quoted(key)));
    return *component;
}

}  // namespace tarnex
