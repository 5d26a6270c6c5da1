#pragma once

#include <gmock/gmock.h>

#include "engine/net/net_manager.h"
#include "support/scene_test.h"

namespace tarnex {

/// What the probes of this process have seen, in order.
std::vector<std::string>& NetJournal();

class NetProbe : public NetComponent {
public:
    static void Describe(Type<NetProbe>& type);

    void RpcSay(const std::string& text);
    void RpcPoint(const Ref<Object>& target);
    void RpcWhisper(int number);
    void CmdAdd(const std::vector<int>& amounts);

    std::string label;
    /// Seen only by its owner.
    bool secret = false;
    int score = 0;
    int mood = 0;
    Ref<Object> partner;

private:
    void OnStart() override;
    void OnMood(int value);
    bool OnRebuildObservers(std::vector<ConnectionPtr>&, bool) override { return secret; }
    bool OnCheckObserver(const ConnectionPtr&) override { return !secret; }
};

class LoudNetProbe : public NetProbe {};

class ProbeManager : public NetManager {
public:
    void OnEcho(const ConnectionPtr& sender, int number) { sender->Send(kEcho, number + 1); }
    void OnEchoed(int number) { NetJournal().push_back("echo " + std::to_string(number)); }

    static constexpr int kEcho = 49;
    std::optional<NetError> ended;
    /// On the server, how each client left.
    std::vector<NetError> departures;

private:
    void OnServerDisconnect(const ConnectionPtr& connection, NetError error) override {
        NetManager::OnServerDisconnect(connection, error);
        departures.push_back(error);
    }
    void OnClientDisconnect(NetError error) override { ended = error; }
};

/// Has the scene "Arena" with the probe "referee", and the templates "Unit", "Secret" and "Stack".
class NetTest : public SceneTest {
protected:
    NetTest();

    static Ref<NetProbe> Make(std::string_view templatePath);
    static Ref<NetProbe> MakeSpawned(std::string_view templatePath);
    static std::vector<std::string> TakeJournal() { return std::exchange(NetJournal(), {}); }
};

}  // namespace tarnex
