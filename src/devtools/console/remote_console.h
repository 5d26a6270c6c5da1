#pragma once

#include <deque>
#include <future>
#include <map>
#include <mutex>

#include "base/http_listener.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

/// Serves a console page to a browser on this machine, in development builds, and runs the commands typed there.
class RemoteConsole final : public ZBBehaviour {
public:
    using Words = std::span<const std::string>;

    /// Adds a command, from a static initialiser. It runs on the main thread and throws to report a failure.
    struct Command {
        Command(std::string name, std::string help, void (*run)(Words));
    };

    static void Describe(Type<RemoteConsole>& type);

    /// What the command logged, or why it failed.
    [[nodiscard]] static std::string Run(std::string_view line);
    /// 0 while it isn't serving.
    [[nodiscard]] int Port() const { return listener ? listener->Port() : 0; }

private:
    struct Request {
        std::string line;
        std::promise<std::string> answer;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void Remember(const std::string& record);
    ServedReply Serve(const ServedRequest& request);
    ServedReply AwaitRun(const std::string& line);

    /// When it is taken, as by a second client, any free one is used.
    int port = 55055;
    std::string page;

    std::mutex mutex;
    std::vector<Request> requests;
    std::deque<std::string> recentLog;
    bool accepting = false;
    std::unique_ptr<HttpListener> listener;
};

/// The remote console's commands that switch objects and components, also inactive ones, by their path.
class GameObjectCommands final : public Component {
public:
    static void SetActive(RemoteConsole::Words words);
    static void SetComponentEnabled(RemoteConsole::Words words);
    static void RebuildCache(RemoteConsole::Words words);

private:
    void OnStart() override;
    void OnSceneLoaded() override;
    static void Rebuild();
    static Object& RequireObject(const std::string& path);

    static inline Ref<GameObjectCommands> instance;
    std::vector<Ref<Object>> roots;
};

}  // namespace tarnex
