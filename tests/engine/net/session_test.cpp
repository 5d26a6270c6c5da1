/*
 * Runs whole sessions over loopback sockets: real clients as forked processes against a server in
 * the test's own process, and bare transports that connect in numbers or send noise. Children are
 * forked before the server exists and wait on a pipe for its port; they check their own side and
 * report through their exit status. Waiting is done by stepping the engine until a condition
 * holds, so the server keeps serving while a test waits. The later tests count which connects get
 * in when admission is required.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <iostream>
#include <map>
#include <thread>

#include "base/random.h"
#include "engine/net/transport.h"
#include "net_fixture.h"

namespace tarnex {
namespace {

using testing::ElementsAre;

/// Real sockets on loopback, and a process for each peer.
class SessionTest : public NetTest {
protected:
    // Only children that haven't been reaped are still listed, as after a failed assertion. The
    // waitpid keeps a killed one from lingering as a zombie.
    void TearDown() override {
        for (const pid_t child : children) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }

    // Tests the condition before each step, so one that already holds costs no step. Conditions
    // may have effects, such as polling a transport, and run once per round. Each round advances
    // the engine by 0.01 s but sleeps only about 1 ms, so engine time can run ahead of the clock;
    // the limit of 60 s is real time.
    static bool StepUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Engine::Step(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // With port 0 the system picks a free port, which the server's Port() then tells.
    static Ref<ProbeManager> MakeManager(int port) {
        const auto manager = Object::Create("Manager")->AddComponent<ProbeManager>();
        manager->bindAddress = manager->address;
        manager->port = port;
        return manager;
    }

    /// Starts a process that runs `client` once Release has told it the server's port.
    void Fork(const std::function<void(int port)>& client) {
        // The first call makes the pipe and later children inherit it, so one pipe serves them
        // all.
        if (portPipe[0] < 0) ASSERT_EQ(pipe(portPipe.data()), 0);
        // Buffered output would otherwise be copied into the child and printed twice.
        std::fflush(nullptr);
        if (const pid_t child = fork()) return children.push_back(child);
        // The child keeps no write end, so its read ends rather than blocking forever if the
        // parent goes away without writing.
        close(portPipe[1]);
        int port = 0;
        // An exception must not leave this function in the child, which would then carry on with
        // the parent's test.
        try {
            if (read(portPipe[0], &port, sizeof port) == sizeof port) client(port);
        } catch (...) {
            LogCurrentException();
        }
        EXPECT_THAT(TakeErrors(), testing::IsEmpty());
        std::fflush(nullptr);
        // Ends the child here without exit handlers or the rest of the test run. The status is all
        // the parent learns: 0 only if no check failed.
        _exit(HasFailure() ? 1 : 0);
    }

    // Writes the port once per child, as each reads exactly one int. Call it once, after the last
    // Fork, because it closes both ends.
    void Release(int port) {
        for (std::size_t i = 0; i < children.size(); ++i) ASSERT_GT(write(portPipe[1], &port, sizeof port), 0);
        for (const int end : portPipe) close(end);
    }

    // Polls without blocking, so the engine keeps stepping and the server can finish its goodbyes
    // while the children end. Reaped children leave the list, so TearDown won't signal a process
    // id that is no longer theirs.
    void ExpectChildrenToPass() {
        EXPECT_TRUE(StepUntil([&] {
            std::erase_if(children, [](pid_t child) {
                int status = 0;
                if (waitpid(child, &status, WNOHANG) == 0) return false;
                EXPECT_EQ(status, 0);
                return true;
            });
            return children.empty();
        }));
    }

    static void Play(int port, int amount);
    static void Attack(int port);

    std::vector<pid_t> children;
    std::array<int, 2> portPipe{-1, -1};
};

// The whole life of a client in its own process. Its steps mirror those of the server's test
// below, and the journal it expects is what that test sends last.
void SessionTest::Play(int port, int amount) {
    const Ref<ProbeManager> manager = MakeManager(port);
    manager->StartClient();
    NetClient::Handle<&ProbeManager::OnEchoed>(ProbeManager::kEcho, manager);
    ASSERT_TRUE(
        StepUntil([] { return NetClient::Player() && NetClient::Player()->GetComponent<NetProbe>()->HasStarted(); }));
    EXPECT_EQ(Scenes::CurrentName(), "Arena");
    // Drops the lines written while joining, so that the check at the end sees only what came
    // later.
    TakeJournal();
    const auto player = NetClient::Player()->GetComponent<NetProbe>();
    NetClient::Send(ProbeManager::kEcho, amount);
    player->Send<&NetProbe::CmdAdd>(std::vector{amount});
    // CmdAdd runs on the server, so a changed score here means that the command arrived and its
    // result was synced back.
    ASSERT_TRUE(StepUntil([&] { return player->score != 0; }));

    // As at the end of a match: the manager goes, and the client stays until the server leaves.
    Destroy(manager->GetObject());
    ASSERT_TRUE(StepUntil([] { return !NetClient::Connected(); }));
    EXPECT_TRUE(NetClient::Active());
    // For an amount of 10 the echo is 11. The calls and the mood change are handled before the
    // newly spawned unit starts, which puts its start line last, with the 42 it was spawned with.
    EXPECT_THAT(TakeJournal(), ElementsAre("echo " + std::to_string(amount + 1), "referee says one", "unit says two",
                                           "referee says unit", "referee mood 0 to 3", "unit starts 42 0"));
    EXPECT_EQ(player->score, amount);
    EXPECT_EQ(Scenes::FindAll<NetProbe>().size(), 3U) << "The referee, the unit, and only its own secret";
}

void SessionTest::Attack(int port) {
    const auto transport = Transport::Connect("127.0.0.1", port);
    std::optional<Transport::Event> event;
    ASSERT_TRUE(StepUntil([&] { return (event = transport->Poll()).has_value(); }));
    RandomSource random(4);
    // Every command it can think of, then noise, and ever more of it until the server hangs up.
    std::size_t noise = 1;
    ASSERT_TRUE(StepUntil([&] {
        Mailbox mailbox;
        // Tries low ids in the hope of hitting somebody's object. One accepted command would add
        // 1000, which the server's test would see in its sum.
        for (int id = 0; id < 6; ++id) mailbox.Post(NetMessage::Command, PackMessage(100, id, std::vector{1000}));
        transport->Send(0, Channel::Reliable, mailbox.TakeOutgoing().at(0).bytes);
        std::vector<std::uint8_t> bytes(noise);
        for (std::uint8_t& byte : bytes)
            byte = static_cast<std::uint8_t>(random.Chance(0.6f) ? 0 : random.Range(0, 40));
        // Noise is added only while little is queued, so the sender's own memory stays bounded
        // when the server reads slowly.
        if (transport->Backlog(0) < 100'000) {
            transport->Send(0, Channel::Reliable, bytes);
            // Grows by an eighth plus one: 1, 2, 3 and so on up to 8, then 10, until it stays at
            // 200000.
            noise = std::min<std::size_t>(noise + noise / 8 + 1, 200'000);
        }
        event = transport->Poll();
        return event && event->kind == Transport::Event::Kind::Lost;
    }));
}

TEST_F(SessionTest, TwoClientsAgreeWithTheServerWhileAThirdAttacks) {
    // A second pipe holds the third child back after it has its port, so it can't connect before
    // the two players are seated.
    std::array<int, 2> attackPipe{};
    ASSERT_EQ(pipe(attackPipe.data()), 0);
    // Forked before the server starts, so the children inherit neither its socket nor its state.
    Fork([](int port) { Play(port, 10); });
    Fork([](int port) { Play(port, 20); });
    Fork([&](int port) {
        char go = 0;
        if (read(attackPipe[0], &go, 1) == 1) Attack(port);
    });
    const Ref<ProbeManager> manager = MakeManager(0);
    ASSERT_TRUE(manager->StartServer());
    NetServer::Handle<&ProbeManager::OnEcho>(ProbeManager::kEcho, manager);
    NetServer::ChangeScene("Arena");
    Release(NetServer::Port());

    // The attacker hasn't connected yet, so the two ready connections are the players and can be
    // taken by index.
    ASSERT_TRUE(StepUntil([] { return std::ranges::count_if(NetServer::Connections(), &NetConnection::Ready) == 2; }));
    const Ref<NetProbe> referee = Scenes::FindFirst<NetProbe>(), one = Make("Secret"), two = Make("Secret");
    NetServer::SetPlayer(NetServer::Connections()[0], one->GetObject());
    NetServer::SetPlayer(NetServer::Connections()[1], two->GetObject());
    ASSERT_TRUE(StepUntil([&] { return one->score != 0 && two->score != 0; }));

    // Let loose only once both scores have arrived, so that the sum of 10 and 20 is settled before
    // the attack.
    ASSERT_EQ(write(attackPipe[1], "!", 1), 1);
    ASSERT_TRUE(StepUntil([&] { return !manager->departures.empty(); }));
    // Still 30 after the attacker is gone, so none of its commands ran on a player or the referee.
    EXPECT_EQ(one->score + two->score + referee->score, 30);
    for (const int end : attackPipe) close(end);

    // From here to the mood change, the order is the one that Play expects in its journal.
    referee->Send<&NetProbe::RpcSay>("one");
    const Ref<NetProbe> unit = Make("Unit");
    unit->score = 42;
    NetServer::Spawn(unit->GetObject());
    unit->Send<&NetProbe::RpcSay>("two");
    referee->Send<&NetProbe::RpcPoint>(unit->GetObject());
    referee->mood = 3;
    for (const ConnectionPtr& connection : NetServer::Connections()) connection->Disconnect();
    ExpectChildrenToPass();
    EXPECT_THAT(manager->departures, ElementsAre(NetError::Overloaded, NetError::Ok, NetError::Ok));
    // The player's object has gone with its connection.
    EXPECT_FALSE(one);
}

TEST_F(SessionTest, AClientTellsAGoodbyeFromAnErrorAndFromNoAnswer) {
    // A bare transport stands in for the server, so the test decides how each connection ends.
    auto server = Transport::Listen("127.0.0.1", 0, 4);
    const Ref<ProbeManager> manager = MakeManager(server->Port());
    EXPECT_FALSE(manager->StartServer()) << "The port is taken";
    const auto outcome = [&](void (Transport::*hangUp)(int)) {
        manager->ended.reset();
        manager->StartClient();
        EXPECT_TRUE(StepUntil([&] {
            const auto event = server ? server->Poll() : std::nullopt;
            // Hangs up on the client as soon as it has connected. In the last run there is no
            // server and thus no event, so the null pointer is never called.
            if (event && event->kind == Transport::Event::Kind::Connected) ((*server).*hangUp)(event->peer);
            return manager->ended.has_value();
        }));
        return manager->ended;
    };
    EXPECT_EQ(outcome(&Transport::Close), NetError::Ok);
    // Close says goodbye and the client reports Ok. After Drop it hears nothing more, which looks
    // the same as a server that never answered.
    EXPECT_EQ(outcome(&Transport::Drop), NetError::Timeout);
    server.reset();
    EXPECT_EQ(outcome(nullptr), NetError::Timeout);
}

TEST_F(SessionTest, ConnectsThatTheServerDoesNotExpectCostItNothing) {
    constexpr std::uint32_t kToken = 77;
    constexpr std::uint32_t kForgotten = 78;
    constexpr std::uint32_t kLast = 79;
    const Ref<ProbeManager> manager = MakeManager(0);
    manager->maxConnections = 16;
    ASSERT_TRUE(manager->StartServer());
    NetServer::RequireAdmission();
    NetServer::ExpectToken(kToken);
    NetServer::ExpectToken(kForgotten);
    NetServer::ForgetToken(kForgotten);
    NetServer::ExpectToken(kLast);
    const int port = NetServer::Port();

    // 320 strangers from 8 other addresses, and from one of those more connects with the token than it may hold.
    std::vector<std::unique_ptr<Transport>> strangers;
    for (int i = 0; i < 320; ++i) {
        strangers.push_back(Transport::Connect("127.0.0.1", port, 1000 + i, "127.0.0." + std::to_string(2 + i % 8)));
    }
    // Kept with the strangers: a token that was forgotten must count no more than one never
    // expected.
    strangers.push_back(Transport::Connect("127.0.0.1", port, kForgotten, "127.0.0.2"));
    std::vector<std::unique_ptr<Transport>> crowd;
    for (int i = 0; i < NetServer::kMostUnadmittedPerAddress + 2; ++i)
        crowd.push_back(Transport::Connect("127.0.0.1", port, kToken, "127.0.0.9"));
    const auto start = std::chrono::steady_clock::now();
    auto player = Transport::Connect("127.0.0.1", port, kToken);

    // Once true, an entry stays true, even if the transport later reports a loss. It says who was
    // ever let through, not who still is.
    std::map<const Transport*, bool> connected;
    const auto poll = [&](const auto& transports) {
        for (const auto& transport : transports) {
            while (const auto event = transport->Poll())
                connected[transport.get()] |= event->kind == Transport::Event::Kind::Connected;
        }
    };
    const auto count = [&](const auto& transports) {
        return std::ranges::count_if(transports, [&](const auto& transport) { return connected[transport.get()]; });
    };
    ASSERT_TRUE(StepUntil([&] {
        poll(strangers);
        poll(crowd);
        poll(std::span(&player, 1));
        return connected[player.get()] && count(crowd) == NetServer::kMostUnadmittedPerAddress;
    }));
    const auto fromTheCrowd = [] {
        return std::ranges::count_if(NetServer::Connections(), [](const ConnectionPtr& connection) {
            return connection->Address() == "127.0.0.9";
        });
    };
    ASSERT_TRUE(StepUntil([&] { return fromTheCrowd() == NetServer::kMostUnadmittedPerAddress; }));
    std::cout << "The player's connect was answered in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s\n";

    // Once a connection with the token is let in, its player comes back past that limit.
    for (const ConnectionPtr& connection : NetServer::Connections()) {
        if (connection->Address() == "127.0.0.9") NetServer::Admit(connection);
    }
    // Leaves the two connects that were over the limit. Admitted connections no longer count
    // towards it, so both can now get in.
    crowd.erase(crowd.begin(), crowd.begin() + NetServer::kMostUnadmittedPerAddress);
    ASSERT_TRUE(StepUntil([&] {
        poll(strangers);
        poll(crowd);
        return count(crowd) == 2;
    }));

    // But whoever replays the token holds no more than a few connections with it that aren't let in, from there as
    // from elsewhere.
    std::vector<std::unique_ptr<Transport>> replays;
    for (int i = 0; i < 2 * NetServer::kMostUnadmittedPerAddress; ++i)
        replays.push_back(Transport::Connect("127.0.0.1", port, kToken, i % 2 == 0 ? "127.0.0.8" : "127.0.0.9"));
    const int expected = NetServer::kMostUnadmittedPerAddress + NetServer::kMostUnadmittedPerAddress - 2;
    ASSERT_TRUE(StepUntil([&] {
        poll(replays);
        return count(replays) >= expected;
    }));
    // What was sent before this connect has been answered by the time it is.
    std::array<std::unique_ptr<Transport>, 1> last = {Transport::Connect("127.0.0.1", port, kLast, "127.0.0.7")};
    ASSERT_TRUE(StepUntil([&] {
        poll(strangers);
        poll(replays);
        poll(last);
        return count(last) == 1;
    }));
    // Collects answers that came in after the last round, so that one connect too many would show
    // in the count.
    poll(replays);
    EXPECT_EQ(count(replays), expected);
    EXPECT_EQ(count(strangers), 0);
}

TEST_F(SessionTest, OneTokenFromManyAddressesLeavesTheOtherSeatsTheirRoom) {
    constexpr std::uint32_t kOwn = 81;
    constexpr std::uint32_t kOther = 82;
    constexpr int kSlots = 16;
    const Ref<ProbeManager> manager = MakeManager(0);
    manager->maxConnections = kSlots;
    ASSERT_TRUE(manager->StartServer());
    NetServer::RequireAdmission();
    NetServer::ExpectToken(kOwn);
    NetServer::ExpectToken(kOther);
    const int port = NetServer::Port();

    std::map<const Transport*, bool> connected;
    const auto poll = [&](const auto& transports) {
        for (const auto& transport : transports) {
            while (const auto event = transport->Poll())
                connected[transport.get()] |= event->kind == Transport::Event::Kind::Connected;
        }
    };
    const auto count = [&](const auto& transports) {
        return std::ranges::count_if(transports, [&](const auto& transport) { return connected[transport.get()]; });
    };
    const auto from = [](const std::string& address) {
        return std::ranges::count_if(NetServer::Connections(),
                                     [&](const ConnectionPtr& connection) { return connection->Address() == address; });
    };

    // The opponent, who knows their own token, knocks with it from eight addresses as often as each may.
    std::vector<std::unique_ptr<Transport>> opponent;
    for (int i = 0; i < 8 * NetServer::kMostUnadmittedPerAddress; ++i)
        opponent.push_back(Transport::Connect("127.0.0.1", port, kOwn, "127.0.0." + std::to_string(2 + i % 8)));
    // The most that the opponent's token can take: all slots but those kept for the other expected
    // token.
    const auto held = static_cast<std::size_t>(kSlots - NetServer::kSlotsKeptPerToken);
    ASSERT_TRUE(StepUntil([&] {
        poll(opponent);
        return NetServer::Connections().size() >= held;
    }));
    std::array<std::unique_ptr<Transport>, 1> player = {Transport::Connect("127.0.0.1", port, kOther)};
    ASSERT_TRUE(StepUntil([&] {
        poll(opponent);
        poll(player);
        return count(player) == 1 && from("127.0.0.1") == 1;
    }));
    // The player came in on top of the opponent's share, and the opponent gained nothing
    // meanwhile.
    EXPECT_EQ(NetServer::Connections().size(), held + 1);

    // Seats the player, so that the next round starts with one admitted connection and the
    // opponent's waiting ones.
    for (const ConnectionPtr& connection : NetServer::Connections()) {
        if (connection->Address() == "127.0.0.1") NetServer::Admit(connection);
    }

    // The server sends all of them away before they are let in. They never answer the goodbye, and still give back
    // their slots at once, which would otherwise take as long as the silence that ends a connection.
    for (const ConnectionPtr& connection : NetServer::Connections()) {
        if (connection->Address() != "127.0.0.1") connection->Disconnect();
    }
    const auto sentAway = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<Transport>> again;
    for (int i = 0; i < 8 * NetServer::kMostUnadmittedPerAddress; ++i)
        again.push_back(Transport::Connect("127.0.0.1", port, kOwn, "127.0.0." + std::to_string(2 + i % 8)));
    // The seated player's token keeps its room, now that no connect of theirs waits.
    ASSERT_TRUE(StepUntil([&] {
        poll(again);
        poll(player);
        // The seated player is part of this count, so the opponent now holds one slot fewer than
        // in the first round.
        return NetServer::Connections().size() == held;
    }));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sentAway).count();
    std::cout << "The slots were back in " << seconds << " s\n";
    EXPECT_LT(seconds, 10) << "as long as the silence that ends a connection";

    // And the seated player comes back, as after a crash, past all of them.
    std::array<std::unique_ptr<Transport>, 1> back = {Transport::Connect("127.0.0.1", port, kOther)};
    ASSERT_TRUE(StepUntil([&] {
        poll(again);
        poll(player);
        poll(back);
        // Two, because the old connection is still open: the player needn't time out before coming
        // back.
        return count(back) == 1 && from("127.0.0.1") == 2;
    }));
}

}  // namespace
}  // namespace tarnex
