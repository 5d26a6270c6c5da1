#include "net_faults/net_faults.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <iostream>
#include <map>
#include <mutex>
#include <queue>
#include <random>
#include <thread>

#include "base/clock.h"
#include "base/error.h"
#include "base/http_client.h"
#include "base/http_listener.h"
#include "base/json_record.h"
#include "metagame_rules/protocol/backend_records.h"

namespace tarnex::faults {
namespace {

constexpr std::size_t kMaxDatagram = 65536;
constexpr double kReportSeconds = 10;

struct Address {
    sockaddr_in socket{};

    auto operator<=>(const Address& other) const {
        return std::tie(socket.sin_addr.s_addr, socket.sin_port) <=>
               std::tie(other.socket.sin_addr.s_addr, other.socket.sin_port);
    }
};

Address Resolve(const std::string& ip, int port) {
    Address address;
    address.socket.sin_family = AF_INET;
    address.socket.sin_port = htons(static_cast<std::uint16_t>(port));
    Check(inet_pton(AF_INET, ip.c_str(), &address.socket.sin_addr) == 1, "Can't relay to " + ip);
    return address;
}

int OpenSocket(const Address& local) {
    const int descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    Check(descriptor >= 0, "Can't open a UDP socket");
    Check(bind(descriptor, reinterpret_cast<const sockaddr*>(&local.socket), sizeof local.socket) == 0,
          "Can't bind a UDP socket");
    return descriptor;
}

int PortOf(int descriptor) {
    sockaddr_in bound{};
    socklen_t size = sizeof bound;
    getsockname(descriptor, reinterpret_cast<sockaddr*>(&bound), &size);
    return ntohs(bound.sin_port);
}

/// One game server's port, relayed. Each client gets a socket of its own towards the server, so that the server
/// still tells them apart.
class Relay {
public:
    Relay(const NetworkFaults& faults, Address server, std::uint64_t seed)
        : faults(faults), server(server), random(seed), front(OpenSocket(Resolve("127.0.0.1", 0))) {
        thread = std::thread([this] { Run(); });
    }
    ~Relay() {
        stopping = true;
        thread.join();
        close(front);
        for (const auto& [client, back] : backs) close(back);
    }

    [[nodiscard]] int Port() const { return PortOf(front); }

private:
    struct Due {
        double time;
        int descriptor;
        Address to;
        std::vector<std::uint8_t> bytes;
        bool operator>(const Due& other) const { return time > other.time; }
    };

    void Run() {
        std::vector<std::uint8_t> buffer(kMaxDatagram);
        double nextReport = Clock::Monotonic() + kReportSeconds;
        while (!stopping) {
            std::vector<pollfd> watched{{front, POLLIN, 0}};
            std::vector<Address> owners{Address{}};
            for (const auto& [client, back] : backs) {
                watched.push_back({back, POLLIN, 0});
                owners.push_back(client);
            }
            const double now = Clock::Monotonic();
            const double wait = queue.empty() ? 0.05 : std::clamp(queue.top().time - now, 0.0, 0.05);
            poll(watched.data(), watched.size(), static_cast<int>(wait * 1000));

            for (std::size_t i = 0; i < watched.size(); ++i) {
                if (!(watched[i].revents & POLLIN)) continue;
                for (;;) {
                    sockaddr_in from{};
                    socklen_t size = sizeof from;
                    const ssize_t got = recvfrom(watched[i].fd, buffer.data(), buffer.size(), 0,
                                                 reinterpret_cast<sockaddr*>(&from), &size);
                    if (got < 0) break;
                    const std::vector<std::uint8_t> bytes(buffer.begin(), buffer.begin() + got);
                    if (i == 0) {
                        const Address client{from};
                        auto back = backs.find(client);
                        if (back == backs.end())
                            back = backs.emplace(client, OpenSocket(Resolve("127.0.0.1", 0))).first;
                        Pass(back->second, server, bytes);
                    } else {
                        Pass(front, owners[i], bytes);
                    }
                }
            }
            for (const double time = Clock::Monotonic(); !queue.empty() && queue.top().time <= time; queue.pop()) {
                const Due& due = queue.top();
                sendto(due.descriptor, due.bytes.data(), due.bytes.size(), 0,
                       reinterpret_cast<const sockaddr*>(&due.to.socket), sizeof due.to.socket);
            }
            if (Clock::Monotonic() > nextReport) {
                nextReport += kReportSeconds;
                Report();
            }
        }
        Report();
    }

    void Pass(int descriptor, const Address& to, const std::vector<std::uint8_t>& bytes) {
        ++passed;
        if (std::uniform_real_distribution<double>(0, 1)(random) < faults.loss) {
            ++dropped;
            return;
        }
        const double jitter =
            std::uniform_real_distribution<double>(-faults.jitterSeconds, faults.jitterSeconds)(random);
        queue.push({Clock::Monotonic() + std::max(0.0, faults.delaySeconds + jitter), descriptor, to, bytes});
    }

    void Report() const {
        std::cout << "Relay to port " << ntohs(server.socket.sin_port) << ": " << passed << " datagrams, " << dropped
                  << " dropped, " << backs.size() << " clients" << std::endl;
    }

    const NetworkFaults faults;
    const Address server;
    std::mt19937_64 random;
    const int front;
    std::map<Address, int> backs;
    std::priority_queue<Due, std::vector<Due>, std::greater<>> queue;
    long passed = 0;
    long dropped = 0;
    std::atomic<bool> stopping = false;
    std::thread thread;
};

}  // namespace

int RunRelay(const std::string& backend, const NetworkFaults& faults, int port, double seconds, std::uint64_t seed) {
    std::mutex mutex;
    std::map<Address, std::unique_ptr<Relay>> relays;

    const auto match = [&](const ServedRequest& request) -> ServedReply {
        if (request.path != "/match") return {.status = 404, .body = "Only /match is relayed"};
        const HttpReply reply = SendAndWait(
            {.url = backend + "/match", .headers = {{"Content-Type", "application/json"}}, .body = request.body});
        if (!reply.Succeeded()) return {.status = reply.status == 0 ? 502 : reply.status, .body = reply.body};
        auto found = json_record::Read<MatchResponse>(Json::Parse(reply.body));
        const Address server = Resolve(found.IP, found.Port);
        const std::lock_guard lock(mutex);
        auto& relay = relays[server];
        if (!relay) relay = std::make_unique<Relay>(faults, server, seed + relays.size());
        std::cout << "Relaying " << found.IP << ":" << found.Port << " at 127.0.0.1:" << relay->Port() << std::endl;
        found.IP = "127.0.0.1";
        found.Port = relay->Port();
        return {.body = json_record::Write(found).Dump()};
    };
    const HttpListener listener({.port = port}, match);
    std::cout << "Matchmaking at http://127.0.0.1:" << listener.Port() << std::endl;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return 0;
}

}  // namespace tarnex::faults
