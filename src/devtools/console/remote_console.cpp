/*
 * Serves a page on loopback from which a browser can run named commands in the game and read the
 * recent log. Requests arrive on the listener's threads: AwaitRun queues a line with a promise and
 * waits, and OnFrame runs the line and fulfils the promise. While the listener runs, the mutex
 * guards the queue, the accepting flag and the remembered log. Commands enter a shared table
 * through static objects; those defined here find their targets through a cache of scene roots,
 * which has to be built first.
 */
#include "devtools/console/remote_console.h"

#include "base/files.h"
#include "base/log.h"
#include "devtools/console/console_command.h"
#include "engine/scene/content.h"
#include "foundation/logging/log_appenders.h"

namespace tarnex {
namespace {

constexpr std::size_t kRememberedRecords = 200;

struct KnownCommand {
    std::string help;
    void (*run)(RemoteConsole::Words);
};

std::map<std::string, KnownCommand>& Commands() {
    // Built on first use, because a Command object in another file may register before this file's
    // own statics are ready. The map is sorted, so the help comes out in order of name.
    static std::map<std::string, KnownCommand> commands;
    return commands;
}

/// A page from elsewhere can reach loopback too, directly or under a name of its own that it points here.
bool IsFromOwnPage(const ServedRequest& request) {
    const std::string host(request.headers.Get("Host"));
    const std::string_view name = std::string_view(host).substr(0, host.find(':'));
    const std::string_view origin = request.headers.Get("Origin");
    // For a Host of localhost:8080 the name is compared without its port, while a given Origin
    // must match with it, so a page from another local port is turned away too.
    return (name == "127.0.0.1" || name == "localhost") && (origin.empty() || origin == "http://" + host);
}

ServedReply PlainText(int status, std::string text) { return {status, std::move(text), "text/plain; charset=utf-8"}; }

bool RequireFlag(const std::string& word) {
    const std::optional<bool> flag = ParseBool(word);
    Check(flag, "Invalid boolean. Requires 'true' or 'false'");
    // Relies on Check leaving the function when the word is no boolean.
    return *flag;
}

void AnnounceChange(const Object& object, bool current, bool wanted) {
    Check(current != wanted, LogFormatter::Format("% already set to %", object.Name(), wanted));
    EngineLog::Info(LogFormatter::Format("Set % to %", object.Name(), wanted));
}

constexpr const char* kSwitchHelp = "set a gameobject to enabled or disabled by name";
const RemoteConsole::Command kSetActive("setactive", kSwitchHelp, &GameObjectCommands::SetActive);
const RemoteConsole::Command kSetEnabled("setenabled", kSwitchHelp, &GameObjectCommands::SetComponentEnabled);
const RemoteConsole::Command kRebuildCache("rebuildcache", "Rebuild GameObject commands object cache",
                                           &GameObjectCommands::RebuildCache);

}  // namespace

RemoteConsole::Command::Command(std::string name, std::string help, void (*run)(Words)) {
    // A later command of the same name replaces the earlier one.
    Commands()[std::move(name)] = {std::move(help), run};
}

TARNEX_REGISTER(RemoteConsole);

void RemoteConsole::Describe(Type<RemoteConsole>& type) { type.Field<&RemoteConsole::port>("port"); }

std::string RemoteConsole::Run(std::string_view line) {
    const std::vector<std::string> words = SplitWords(line);
    const auto command = words.empty() ? Commands().end() : Commands().find(words.front());
    // Declared outside the try, so what a command logged before it failed stays in the reply,
    // followed by the failure's message.
    std::string output;
    if (command == Commands().end()) {
        for (const auto& [name, known] : Commands()) output += name + ": " + known.help + "\n";
        return output;
    }
    try {
        const EngineLogListener collector([&](LogKind, std::string_view text) { output.append(text).append("\n"); });
        command->second.run(Words(words).subspan(1));
    } catch (const std::exception& failure) {
        output.append(failure.what()).append("\n");
    }
    return output;
}

void RemoteConsole::OnEnable() {
    if (!Engine::Flags().development) return;
    // The page and the flag are set before the listener exists, because Serve reads the page
    // without taking the lock.
    page = ReadFileOrFail(Content::FindFile("console/page.html").value());
    accepting = true;
    const auto listen = [this](int wanted) {
        listener = std::make_unique<HttpListener>(HttpListener::Settings{.port = wanted, .threads = 2},
                                                  [this](const ServedRequest& request) { return Serve(request); });
    };
    try {
        listen(port);
    } catch (const Failure&) {
        // Port 0 lets the system pick a free port when the wanted one can't be had.
        listen(0);
    }
    CudlrAppender::OnLog += {this, &RemoteConsole::Remember};
    LogInfo("The remote console is at %", HttpOrigin("127.0.0.1", Port()));
}

void RemoteConsole::OnDisable() {
    CudlrAppender::OnLog -= {this, &RemoteConsole::Remember};
    {
        const std::lock_guard lock(mutex);
        // Refusing new lines and answering the waiting ones happen under one lock, so no request
        // can slip in between and stay unanswered.
        accepting = false;
        for (Request& request : std::exchange(requests, {})) request.answer.set_value("The console is closing.\n");
    }
    // Outside the lock, because this waits for the listener's threads, and one of them may need
    // the mutex to finish.
    listener.reset();
}

void RemoteConsole::OnFrame() {
    std::unique_lock lock(mutex);
    std::vector<Request> taken = std::exchange(requests, {});
    // Commands run unlocked: one of them may switch this console off, and OnDisable takes the
    // mutex. Having left the queue, these requests aren't answered a second time there.
    lock.unlock();
    for (Request& request : taken) request.answer.set_value(Run(request.line));
}

void RemoteConsole::Remember(const std::string& record) {
    const std::lock_guard lock(mutex);
    recentLog.push_back(record);
    if (recentLog.size() > kRememberedRecords) recentLog.pop_front();
}

ServedReply RemoteConsole::Serve(const ServedRequest& request) {
    if (!IsFromOwnPage(request)) return PlainText(403, "Only the console's own page may ask.");
    if (request.method == "POST" && request.path == "/run") return AwaitRun(request.body);
    if (request.path == "/") return {200, page, "text/html; charset=utf-8"};
    if (request.path != "/log") return PlainText(404, "Not found.");
    const std::lock_guard lock(mutex);
    return PlainText(200, Join(recentLog, ""));
}

ServedReply RemoteConsole::AwaitRun(const std::string& line) {
    // Bounded, because the command may be the one that switches this console off and then waits for this thread.
    constexpr std::chrono::seconds kPatience{10};
    std::unique_lock lock(mutex);
    if (!accepting) return PlainText(503, "The console is closing.");
    // The future is taken before unlocking, since OnFrame may move the request out of the queue
    // right after.
    std::future<std::string> answer = requests.emplace_back(line).answer.get_future();
    lock.unlock();
    // Giving up doesn't withdraw the line: if it is still queued, a later frame runs it and its
    // output goes unread.
    if (answer.wait_for(kPatience) != std::future_status::ready) return PlainText(504, "The game doesn't answer.");
    return PlainText(200, answer.get());
}

TARNEX_REGISTER(GameObjectCommands);

void GameObjectCommands::OnStart() {
    instance = this;
    OnSceneLoaded();
}

void GameObjectCommands::OnSceneLoaded() {
    if (Engine::Flags().development) Rebuild();
}

void GameObjectCommands::RebuildCache(RemoteConsole::Words words) {
    if (!Engine::Flags().development) EngineLog::Warning("Hey hey, be careful. This thing is slow.");
    Rebuild();
}

void GameObjectCommands::Rebuild() {
    if (!instance) return;
    instance->roots.clear();
    for (Object* root : Scenes::Roots()) {
        // Roots that are inactive now are left out. One that is switched off later stays in the
        // cache, so setactive can find it and switch it on again until the next rebuild.
        if (root->ActiveSelf()) instance->roots.emplace_back(root);
    }
}

Object& GameObjectCommands::RequireObject(const std::string& path) {
    const std::size_t slash = path.find('/');
    for (const Ref<Object>& cached : instance ? instance->roots : std::vector<Ref<Object>>()) {
        // Root() is asked afresh because a cached object may have been given a parent since the
        // rebuild.
        if (!cached || cached->Root().Name() != path.substr(0, slash)) continue;
        if (slash == std::string::npos) return cached->Root();
        // World/Door/Handle looks for Door/Handle under World; if that fails, the next cached root
        // of the same name is tried.
        if (const Ref<Object> found = cached->Root().FindChild(path.substr(slash + 1))) return *found;
    }
    Fail("Unable to find target of name '" + path + "'");
}

void GameObjectCommands::SetActive(RemoteConsole::Words words) {
    Check(words.size() >= 2, "Invalid arguments: Requires one string of the target's name, and true/false");
    Object& object = RequireObject(words[0]);
    const bool wanted = RequireFlag(words[1]);
    // By now both the name and the flag have been accepted, so a bad argument leaves the object as
    // it was.
    AnnounceChange(object, object.ActiveInHierarchy(), wanted);
    object.SetActive(wanted);
}

void GameObjectCommands::SetComponentEnabled(RemoteConsole::Words words) {
    Check(words.size() >= 2, "Invalid arguments: Requires one string of the target's path, and true/false");
    // World/Door.Light means the component Light on the object World/Door.
    const std::vector<std::string> parts = Split(words[0], '.');
    Check(parts.size() >= 2,
          "Invalid Path: Requires slash-separated path to target object, and a dot followed by the component type.");
    const Object& object = RequireObject(parts[0]);
    const Ref<Component> component = FindComponentByName(object, parts[1]);
    Check(component, "Unable to find component of type " + parts[1] + " on " + object.ToString());
    const bool wanted = RequireFlag(words[1]);
    AnnounceChange(object, component->Enabled(), wanted);
    component->SetEnabled(wanted);
}

}  // namespace tarnex
