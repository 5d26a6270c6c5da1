/*
 * Fills the reference fields that a component's class marked, and gives each component its logger.
 * Sibling references are resolved at once, while a service reference is assigned when the service
 * registers, which may be later. Logging binds a receiver on first use and formats a message only
 * if that receiver accepts its level.
 */
#include "foundation/zb_behaviour.h"

namespace tarnex {
namespace {

/// The class's own fields first, then those of its bases.
template <class Visitor>
void ForEachMarked(const Component& component, RefMarker marker, Visitor visit) {
    for (const TypeInfo* level = &component.GetType(); level; level = level->Base()) {
        for (const FieldInfo& field : level->fields) {
            if (field.marker == marker) visit(field, *field.GetValueType().referent);
        }
    }
}

// Takes the first match in component order, and does not exclude the asking component itself.
Ref<Managed> FindSibling(const Component& component, const CastTarget& wanted) {
    for (Component* sibling : component.GetObject().Components()) {
        if (sibling->CastTo(wanted)) return sibling;
    }
    return nullptr;
}

Ref<Managed> RequireSibling(const Component& component, const CastTarget& wanted) {
    Ref<Managed> sibling = FindSibling(component, wanted);
    if (!sibling) {
        ZBLog::LogError("(%/%) We require a '%' component but we couldn't find one.", component.GetObject().Path(),
                        component.GetType().name, wanted.Name());
    }
    return sibling;
}

}  // namespace

template class ZBComponent<Component>;

void ComponentRef::SetComponentRefs(Component& component) {
    ForEachMarked(component, RefMarker::ComponentRef, [&](const FieldInfo& field, const CastTarget& wanted) {
        field.Set(component, RequireSibling(component, wanted));
    });
    ForEachMarked(component, RefMarker::OptionalRef, [&](const FieldInfo& field, const CastTarget& wanted) {
        field.Set(component, FindSibling(component, wanted));
    });
    ForEachMarked(component, RefMarker::SingletonRef, [&](const FieldInfo& field, const CastTarget& wanted) {
        // The wait may outlast this call, so it captures pointers to the component and to the
        // type's own field record; references to the lambda's parameters would dangle.
        const auto assign = [target = &component, field = &field](const Ref<Referable>& service) {
            field->Set(*target, service.As<Managed>());
        };
        Singletons::MainInstance().Depend(wanted.id, {&component, assign});
    });
}

void ComponentRef::CheckComponentRefs(Component& component) {
    ForEachMarked(component, RefMarker::ComponentRef,
                  [&](const FieldInfo&, const CastTarget& wanted) { RequireSibling(component, wanted); });
}

IZBComponent::~IZBComponent() = default;

LogReceiver* IZBComponent::Logger() const {
    static DebugLogReceiver beforeAttachment;
    if (boundLogger) return boundLogger.get();
    const Component& self = AsComponent();
    // A destroyed component is kept away from AttachLogger, which may add a component to the
    // object.
    if (self.IsDestroyed()) {
        boundLogger = std::make_shared<FallbackLogReceiver>();
    } else if (ZBLog::AttachLogger) {
        boundLogger = ZBLog::AttachLogger(self.GetObject());
    } else {
        // Returned without being bound, so a component that logs before the hook is set asks again
        // next time and then gets its real receiver. Once bound, a receiver stays, even if the
        // hook is cleared.
        return &beforeAttachment;
    }
    return boundLogger.get();
}

void IZBComponent::WriteFormatted(Levels level, LogValue format, LogValues arguments) const {
    LogReceiver* logger = Logger();
    // Accepts comes first, so a refused message is never formatted.
    if (logger && logger->Accepts(level)) logger->Log(level, LogFormatter::FormatList(format, arguments));
}

void IZBComponent::WriteList(Levels level, std::string (*join)(LogValues), LogValues values) const {
    LogReceiver* logger = Logger();
    if (logger && logger->Accepts(level)) logger->Log(level, join(values));
}

}  // namespace tarnex
