#pragma once

#include "foundation/singletons.h"

namespace tarnex {

/// Fills and checks the reference fields that a class marked in its `Describe`.
class ComponentRef {
public:
    static void SetComponentRefs(Component& component);
    static void CheckComponentRefs(Component& component);
};

/// What the game's component bases add to the engine's: the service registry, a logger and assertions.
class IZBComponent {
public:
    virtual ~IZBComponent();

    void SetSingletons(tarnex::Singletons& registry) { boundSingletons = &registry; }

    template <class... Values>
    void Log(Levels level, LogValue format, const Values&... arguments) const {
        WriteFormatted(level, format, {LogValue(arguments)...});
    }

    // Each level has a form with % placeholders, "<a> <b>" (All) and "(a, b) (c)" (Pairs).
#define TARNEX_LOG_METHODS(Name, level)                                    \
    template <class... Values>                                             \
    void Name(LogValue format, const Values&... arguments) const {         \
        WriteFormatted(level, format, {LogValue(arguments)...});           \
    }                                                                      \
    template <class... Values>                                             \
    void Name##All(const Values&... values) const {                        \
        WriteList(level, &LogFormatter::AllList, {LogValue(values)...});   \
    }                                                                      \
    template <class... Values>                                             \
    void Name##Pairs(const Values&... values) const {                      \
        WriteList(level, &LogFormatter::PairsList, {LogValue(values)...}); \
    }
    TARNEX_LOG_METHODS(LogTrace, Levels::Trace)
    TARNEX_LOG_METHODS(LogDebug, Levels::Debug)
    TARNEX_LOG_METHODS(LogInfo, Levels::Info)
    TARNEX_LOG_METHODS(LogNotice, Levels::Notice)
    TARNEX_LOG_METHODS(LogWarning, Levels::Warn)
    TARNEX_LOG_METHODS(LogError, Levels::Error)
#undef TARNEX_LOG_METHODS

    template <class... Values>
    static void Print(LogValue format, const Values&... arguments) {
        ZBLog::Print(format, arguments...);
    }
    template <class Condition, class... Values>
    static void Assert(const Condition& condition, LogValue format = "", const Values&... arguments) {
        ZBLog::Assert(condition, format, arguments...);
    }

protected:
    [[nodiscard]] tarnex::Singletons& Singletons() const {
        return boundSingletons ? *boundSingletons : tarnex::Singletons::MainInstance();
    }
    /// Null while the attach hook gives none.
    [[nodiscard]] LogReceiver* Logger() const;

private:
    [[nodiscard]] virtual const Component& AsComponent() const = 0;
    void WriteFormatted(Levels level, LogValue format, LogValues arguments) const;
    void WriteList(Levels level, std::string (*join)(LogValues), LogValues values) const;

    tarnex::Singletons* boundSingletons = nullptr;
    mutable std::shared_ptr<LogReceiver> boundLogger;
};

/// Puts IZBComponent and the filling of references on top of one of the engine's bases. An override of OnCreate or
/// OnValidate calls its base's first.
template <class EngineBase>
class ZBComponent : public EngineBase, public IZBComponent {
protected:
    void OnCreate() override {
        EngineBase::OnCreate();
        ComponentRef::SetComponentRefs(*this);
    }
    void OnValidate() override {
        EngineBase::OnValidate();
        ComponentRef::CheckComponentRefs(*this);
    }

private:
    [[nodiscard]] const Component& AsComponent() const final { return *this; }
};

extern template class ZBComponent<Component>;

/// The base of most of the game's components.
class ZBBehaviour : public ZBComponent<Component> {};

class SingletonBehaviour : public ZBBehaviour, public Singleton {
public:
    void OnClear() {}
};

}  // namespace tarnex
