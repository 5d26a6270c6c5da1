/*
 * Carries the game's log messages into the logging library, which it sets up from a template on
 * first use. A message that comes through a receiver or a Scrivel component is tested against that
 * object's level, then against the shared threshold, and only then becomes an event for one named
 * logger. With capture on, the engine's own messages from the main thread join the same path. The
 * manager is never destroyed, and after Shutdown the next call to Instance sets it up again.
 */
#include "foundation/logging/scrivel.h"

#include <sys/utsname.h>

#include <thread>

#include "base/clock.h"
#include "base/files.h"
#include "engine/graphics/drawing.h"
#include "foundation/logging/command_line_args.h"

namespace tarnex {
namespace {

constexpr std::string_view kLoggerName = "SV.Scrivel";
constexpr Levels kMasterLevel = Levels::Finer;

/// What the facade holds in place of the component, which it may outlive.
class ScrivelReceiver final : public LogReceiver {
public:
    explicit ScrivelReceiver(Ref<Scrivel> logger = nullptr, Levels levelWithout = kMasterLevel)
        : logger(std::move(logger)), levelWithout(levelWithout) {}

    // While the component lives, its current level decides. Afterwards levelWithout, copied when
    // the receiver was made, stands in: with Debug, a Trace message is refused and an Info message
    // goes on to the shared threshold.
    [[nodiscard]] bool Accepts(Levels level) const override {
        return logger ? logger->IsEnabledFor(level)
                      : level >= levelWithout && ScrivelManager::Instance().IsEnabledFor(level);
    }
    void Log(Levels level, std::string_view message) override {
        if (Accepts(level)) ScrivelManager::Log(level, message, logger ? &logger->GetObject() : nullptr);
    }

private:
    Ref<Scrivel> logger;
    Levels levelWithout;
};

/// Never destroyed, because destructors of other statics may still log.
std::optional<EngineLogListener>& EngineCapture() {
    static auto* listener = new std::optional<EngineLogListener>;
    return *listener;
}

void OnLogCallback(LogKind kind, std::string_view text) {
    // Both tests break a loop. An appender that writes to the engine's log would come back here,
    // and so would the error that ScrivelManager::Log writes there once the budget is spent.
    if (ScrivelManager::CallingAppenders() || Logger::BudgetIsSpent()) return;
    const Levels level = kind == LogKind::Info ? Levels::Info : kind == LogKind::Warning ? Levels::Warn : Levels::Error;
    if (!ScrivelManager::Instance().IsEnabledFor(level)) return;
    LoggingEvent event = ScrivelUtil::CreateEvent(level, text, nullptr);
    // Still inside the engine's write, so this is the stack of whoever logged.
    event.releaseCallStack = CurrentStack();
    // The appenders would show the message a second time.
    const bool echoed = EngineLog::SetEcho(false);
    ScrivelManager::Log(event);
    // Puts back the earlier value rather than true, so an echo that a TerminalLog turned off stays
    // off.
    EngineLog::SetEcho(echoed);
}

std::string Banner(std::size_t appenderCount) {
    const std::string rule(47, '=');
    utsname system{};
    uname(&system);
    return LogFormatter::Format(
        "%\nScrivel Initialized with % appenders.\nDataPath: %\nPlatform: %\n\nSystem Info:\n% % %\n%\n%", rule,
        appenderCount, Paths::Content().string(), std::string(system.sysname), std::string(system.sysname),
        std::string(system.release), std::string(system.machine),
        Drawing::Device() ? "OpenGL ES 3" : "No graphics device yet", rule);
}

}  // namespace

LogLevel ScrivelUtil::GetLevel(Levels level) {
    using L = LogLevel;
    // Indexed by the ordinal of Levels, so the order must follow that enum: ordinal 7 gives Info.
    // A value from 17 up, or a negative one that wraps in the cast, gives All.
    constexpr std::array kByOrdinal{L::All,      L::Finest, L::Verbose, L::Finer,     L::Trace, L::Fine,
                                    L::Debug,    L::Info,   L::Notice,  L::Warn,      L::Error, L::Severe,
                                    L::Critical, L::Alert,  L::Fatal,   L::Emergency, L::Off};
    const auto ordinal = static_cast<std::size_t>(level);
    return ordinal < kByOrdinal.size() ? kByOrdinal[ordinal] : L::All;
}

Levels ScrivelUtil::LogTypeToLevels(LogKind kind) {
    switch (kind) {
        case LogKind::Error: return Levels::Error;
        case LogKind::Assert: return Levels::Fine;
        case LogKind::Warning: return Levels::Warn;
        case LogKind::Exception: return Levels::Critical;
        default: return Levels::Info;
    }
}

// Not the inverse of LogTypeToLevels: Assert becomes Fine there, and Fine comes back from here as
// Info.
LogKind ScrivelUtil::LevelsToLogType(Levels level) {
    if (level == Levels::Warn) return LogKind::Warning;
    if (level == Levels::Error) return LogKind::Error;
    return level >= Levels::Severe && level <= Levels::Emergency ? LogKind::Exception : LogKind::Info;
}

// Makes the event whatever its level, so callers filter first. Without a sender, gameObject is
// left out, while gameObjectName is still set.
LoggingEvent ScrivelUtil::CreateEvent(Levels level, std::string_view message, const Ref<Object>& sender) {
    LoggingEvent event{.Level = GetLevel(level),
                       .RenderedMessage = std::string(message),
                       .utcMilliseconds = Clock::UtcMilliseconds(),
                       .gameObject = sender};
    if (sender) event.Properties.Add("gameObject", sender->ToString());
    event.Properties.Add("gameObjectName", sender ? sender->Name() : "Scrivel");
    event.Properties.Add("gameTime", Printf("%.3f", Time::RealNow()));
    return event;
}

void ScrivelUtil::SetCaptureEngineLogs(bool capture) {
    EngineCapture().reset();
    if (!capture) return;
    // The calling thread is taken as the main thread, so make this call there; messages from other
    // threads are not captured.
    EngineCapture().emplace([mainThread = std::this_thread::get_id()](LogKind kind, std::string_view text) {
        if (std::this_thread::get_id() == mainThread) OnLogCallback(kind, text);
    });
}

TARNEX_REGISTER(ScrivelSettings);

void ScrivelSettings::Describe(Type<ScrivelSettings>& type) {
    type.Field<&ScrivelSettings::defaultLogLevel>("defaultLogLevel")
        .Field<&ScrivelSettings::threshold>("_threshold")
        .Field<&ScrivelSettings::captureEngineLogs>("_captureEngineLogs");
}

// Only a real change reaches the library. The logger is fetched by name, not through the manager,
// so this does not start the set-up.
void ScrivelSettings::SetThreshold(Levels value) {
    if (std::exchange(threshold, value) != value) Logger::Get(kLoggerName).SetLevel(ScrivelUtil::GetLevel(value));
}

void ScrivelSettings::SetCaptureEngineLogs(bool value) {
    if (std::exchange(captureEngineLogs, value) != value) ScrivelUtil::SetCaptureEngineLogs(value);
}

TARNEX_REGISTER(AppenderComponent);

void AppenderComponent::Describe(Type<AppenderComponent>& type) {
    type.Field<&AppenderComponent::threshold>("_Threshold");
}

TARNEX_REGISTER(Scrivel);

void Scrivel::Describe(Type<Scrivel>& type) {
    type.Field<&Scrivel::level>("_Level").Property<&Scrivel::LogLevel, &Scrivel::SetLogLevel>("LogLevel");
}

std::shared_ptr<LogReceiver> Scrivel::AttachLogger(const Ref<Object>& object) {
    static const auto& master = *new std::shared_ptr<LogReceiver>(new ScrivelReceiver);
    // A template gets the shared receiver, so that no component is added to it.
    if (!object || object->IsTemplate()) return master;
    Ref<Scrivel> logger = object->GetComponent<Scrivel>();
    if (!logger) {
        const Ref<ScrivelSettings> settings = ScrivelManager::Instance().Settings();
        logger = object->AddComponent<Scrivel>();
        // Only a logger added here takes the default; one that came with the object keeps its
        // level. Without settings it stays at Finer, the member's initial value.
        if (settings) logger->level = settings->defaultLogLevel;
    }
    return std::make_shared<ScrivelReceiver>(logger, logger->level);
}

bool Scrivel::IsEnabledFor(Levels wanted) const {
    return wanted >= level && ScrivelManager::Instance().IsEnabledFor(wanted);
}

void Scrivel::Log(Levels wanted, std::string_view message) const {
    if (wanted >= level) ScrivelManager::Log(wanted, message, GetObject());
}

// Call this from a catch block: elsewhere std::current_exception is null. The level is tested
// first because Log(event) does not ask IsEnabledFor.
void Scrivel::Exception(std::string_view message) const {
    if (!IsEnabledFor(Levels::Error)) return;
    LoggingEvent event = ScrivelUtil::CreateEvent(Levels::Error, message, GetObject());
    event.exception = std::current_exception();
    ScrivelManager::Log(event);
}

void Scrivel::OnCreate() { ScrivelManager::Instance().subLoggers.emplace_back(this); }

// Uses Unstarted, because Instance would set logging up again when a component is destroyed after
// Shutdown.
void Scrivel::OnDestroy() { std::erase(ScrivelManager::Unstarted().subLoggers, Ref(this)); }

ScrivelManager& ScrivelManager::Unstarted() {
    static auto* manager = new ScrivelManager;
    return *manager;
}

ScrivelManager& ScrivelManager::Instance() {
    ScrivelManager& manager = Unstarted();
    // The exchange lets one caller through and sets the flag before Initialize runs. Initialize
    // logs its banner through Instance, which would otherwise call Initialize again without end. A
    // thread that comes in meanwhile may find logger still null, and its message is dropped.
    if (!manager.initialized && !manager.initialized.exchange(true)) manager.Initialize();
    return manager;
}

void ScrivelManager::Initialize() {
    const Ref<Object> source = Templates::Load("Scrivel");
    Check(source, "The Scrivel template was not found in the resource folder.");
    settings = source->GetComponent<ScrivelSettings>();
    // logger stays null, so messages are refused, and with the flag already set there is no second
    // try until Shutdown.
    if (!settings) return EngineLog::Error("ScrivelSettings component not found.");

    ConfigureAppenders(*source);
    tarnex::Logger& made = tarnex::Logger::Get(kLoggerName);
    made.SetLevel(ScrivelUtil::GetLevel(settings->Threshold()));
    logger = &made;
    Log(Levels::Info, Banner(tarnex::Logger::Root().Appenders().size()));
    ScrivelUtil::SetCaptureEngineLogs(settings->CaptureEngineLogs());
}

// Init must run before Appender, which may still return null and then adds nothing. The try is
// inside the loop, so a component that throws is skipped and the rest are still added.
void ScrivelManager::ConfigureAppenders(const Object& source) {
    const auto components = source.GetComponents<AppenderComponent>();
    if (components.empty()) EngineLog::Warning("Scrivel: No appenders found on " + source.Name());
    for (const Ref<AppenderComponent>& component : components) {
        if (!component->Enabled()) {
            EngineLog::Info(component->GetType().name + " is disabled");
            continue;
        }
        try {
            component->Init();
            if (auto appender = component->Appender()) tarnex::Logger::Root().AddAppender(std::move(appender));
        } catch (const std::exception& error) {
            // A full or read-only disk is no reason not to play.
            EngineLog::Warning(component->GetType().name + ": " + error.what());
        }
    }
}

// Capture ends first, so engine messages no longer arrive while the library is reset. Clearing the
// flag last lets the next Instance run Initialize again. subLoggers is kept, as it follows the
// components' lives.
void ScrivelManager::Shutdown() {
    ScrivelUtil::SetCaptureEngineLogs(false);
    tarnex::Logger::ResetAll();
    Unstarted().logger = nullptr;
    Unstarted().initialized = false;
}

void ScrivelManager::ResetAppenders() {
    Shutdown();
    (void)Instance();
}

bool ScrivelManager::IsEnabledFor(Levels level) const {
    // Read once, so the null test and the call use the same pointer even if Shutdown clears the
    // member between them.
    const tarnex::Logger* current = logger;
    return current && current->IsEnabledFor(ScrivelUtil::GetLevel(level));
}

void ScrivelManager::Log(const LoggingEvent& event) {
    const tarnex::Logger* logger = Instance().logger;
    if (!logger) return;
    // Whoever watches the engine's log for errors must not lose them with the budget.
    if (tarnex::Logger::BudgetIsSpent() && event.Level >= LogLevel::Error) EngineLog::Error(event.RenderedMessage);
    logger->Log(event);
}

void ScrivelManager::Log(Levels level, std::string_view message, const Ref<Object>& sender) {
    if (Instance().IsEnabledFor(level)) Log(ScrivelUtil::CreateEvent(level, message, sender));
}

TARNEX_REGISTER(ZBLoggerAttacher);

void ZBLoggerAttacher::Attach() {
    if (ZBLog::AttachLogger) return;
    (void)ScrivelManager::Instance();
    ZBLog::AttachLogger = &Scrivel::AttachLogger;
    CommandLineArgs::LogFinalArgs();
}

void ZBLoggerAttacher::Detach() {
    // Receivers that are already bound keep working, and a message through one can set logging up
    // again through Instance.
    ZBLog::AttachLogger = nullptr;
    ScrivelManager::Shutdown();
}

void ZBLoggerAttacher::OnCreate() {
    ZBBehaviour::OnCreate();
    Attach();
}

}  // namespace tarnex
