// Loads an HTTP server on this machine: with players' requests, or with connections that say nothing.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/gzip.h"
#include "base/json.h"
#include "base/program_options.h"
#include "base/strings.h"

using namespace tarnex;

namespace {

// ProgramOptions is given this text as its summary, but main itself compares the three mode words.
// A new mode therefore needs a paragraph here, a branch in main and its settings among the options
// there.
constexpr const char* kSummary = R"(Loads an HTTP server on this machine's loopback network. The first word chooses:

  players  CLIENTS players log in to a backend, each on a device of its own, and ask for their player data
           over and over, one request at a time, for SECONDS; prints the count, the errors and the times taken
  silent   holds CONNECTIONS connections open that send nothing, from PER_ADDRESS to each loopback address
           from 127.0.1.1 on, opening another whenever the server closes one; meanwhile sends the request PATH
           with BODY from 127.0.0.1 every half second, and prints each one's time and every second the number
           of connections held. With SENT, each connection first sends the head of a request whose body has
           DECLARED bytes, and SENT bytes of that body, and then nothing
  batches  the players whose session tickets are the lines of TICKETS each send "applyActions" batches (one
           deck choice each) one after another, each on a connection of its own as the game sends them, for
           SECONDS, shared among THREADS threads that each wait on all of their players' connections at once;
           prints the count, the errors and the times taken, and with LOG writes a line for each batch: when
           it was answered and how long it took, in seconds from the start. With GZIP=true each body is
           packed and each answer asked packed, as the game sends them

Each ends after SECONDS.)";

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the system's time during a run can't bend a result
// or move its end.
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

int Connect(int port, std::uint32_t from, bool blocking) {
    const int id = socket(AF_INET, SOCK_STREAM | (blocking ? 0 : SOCK_NONBLOCK), 0);
    if (id < 0) return -1;
    if (from != INADDR_LOOPBACK) {
        const sockaddr_in source{AF_INET, 0, {htonl(from)}};
        if (bind(id, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0) {
            close(id);
            return -1;
        }
    }
    const int on = 1;
    // Without this, small writes could be held back until earlier ones are acknowledged, and that
    // delay would be counted as the server's.
    setsockopt(id, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const sockaddr_in address{AF_INET, htons(static_cast<std::uint16_t>(port)), {htonl(INADDR_LOOPBACK)}};
    // EINPROGRESS is the usual result for a non-blocking socket and means that the handshake goes
    // on. Any other error gives the descriptor back before returning.
    if (connect(id, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        close(id);
        return -1;
    }
    return id;
}

struct Answer {
    int status = 0;  ///< 0 when there was none.
    std::string body;
};

/// One request on a connection of its own, as the game's servers take them.
Answer Ask(int port, const std::string& path, const std::string& body, const std::string& ticket = "") {
    const int id = Connect(port, INADDR_LOOPBACK, true);
    if (id < 0) return {};
    // The limit holds for each recv, not for the whole request: a server that keeps sending a
    // little can take longer than 30 seconds.
    const timeval patience{30, 0};
    setsockopt(id, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
    if (!ticket.empty()) request += "X-Authorization: " + ticket + "\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    std::string reply;
    // The request goes out in one blocking send, and a short count is treated like a failure:
    // nothing is read, so the caller gets status 0. MSG_NOSIGNAL turns a write to a closed
    // connection into an error, where SIGPIPE would end the program.
    if (send(id, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        std::array<char, 8192> part{};
        // The end of the reply is the server's close, a failed recv or the timeout; Content-Length
        // isn't looked at. A server that leaves the connection open thus makes the call last until
        // the timeout.
        for (ssize_t got = 0; (got = recv(id, part.data(), part.size(), 0)) > 0;) reply.append(part.data(), got);
    }
    close(id);
    const std::size_t headEnd = reply.find("\r\n\r\n");
    // A reply without a complete head counts as none, so status 0 covers refused, timed out and
    // broken answers alike.
    if (!reply.starts_with("HTTP/1.1 ") || headEnd == std::string::npos) return {};
    // "HTTP/1.1 " is 9 characters long, so atoi starts at the status: "HTTP/1.1 200 OK" gives 200.
    // The 4 skips the blank line that ends the head.
    return {std::atoi(reply.c_str() + 9), reply.substr(headEnd + 4)};
}

// Each connection held takes a descriptor, and the usual soft limit is far below what `batches`
// and `silent` may ask for. A process may raise its soft limit as far as the hard one without
// privileges; beyond that, Connect returns -1.
void RaiseFileLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

std::string Milliseconds(double seconds) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.1f ms", seconds * 1000);
    return text.data();
}

// Each player is a thread with blocking requests, so at most `clients` requests are under way at
// once, and a slower server is also asked less often. Returns 0 without errors and 2 with any.
int RunPlayers(int port, int clients, double seconds) {
    std::mutex lock;
    std::vector<double> times;
    std::atomic<long> errors = 0;
    const Clock::time_point start = Clock::now();
    // The clock's count makes the device names differ from one run to the next, so each run logs
    // in with devices of its own instead of those of the run before.
    const std::string run = std::to_string(Clock::now().time_since_epoch().count());

    std::vector<std::thread> players;
    for (int i = 0; i < clients; ++i) {
        players.emplace_back([&, i] {
            // Times are gathered per thread and joined under the lock at the end, so that the
            // threads don't wait for each other between requests.
            std::vector<double> mine;
            const std::string device = "load-" + run + "-" + std::to_string(i);
            std::string ticket;
            // A failed login is tried again until the time is up. Each try adds its time to the
            // list, so logins are among the requests that the summary counts.
            while (ticket.empty() && Since(start) < seconds) {
                const Clock::time_point asked = Clock::now();
                const Answer login = Ask(port, "/Client/LoginWithAndroidDeviceID",
                                         R"({"AndroidDeviceId": ")" + device + R"(", "CreateAccount": true})");
                mine.push_back(Since(asked));
                try {
                    // A reply that isn't JSON, such as the empty body of a request without an
                    // answer, ends up in the catch below, as does one without the ticket. The
                    // ticket then stays empty and the loop goes round again.
                    ticket = Json::Parse(login.body)["data"]["SessionTicket"].AsString();
                } catch (const std::exception&) {
                    ++errors;
                }
            }
            while (Since(start) < seconds) {
                const Clock::time_point asked = Clock::now();
                const Answer data =
                    Ask(port, "/Client/ExecuteCloudScript", R"({"FunctionName": "getPlayerData"})", ticket);
                mine.push_back(Since(asked));
                // The status alone isn't enough: the script's own result is in the body, and it
                // has to say 200 as well.
                if (data.status != 200 || !ContainsText(data.body, R"("code":200)")) ++errors;
            }
            const std::scoped_lock locked(lock);
            times.insert(times.end(), mine.begin(), mine.end());
        });
    }
    for (std::thread& player : players) player.join();

    std::ranges::sort(times);
    // Picks from the sorted times by rank, without interpolation: of 200 times, 0.99 gives index
    // 198, and of 4 times, 0.5 gives index 2, the upper of the middle two. The min keeps a share
    // near 1 inside the list.
    const auto at = [&](double share) {
        return times.empty() ? 0.0 : times[std::min(times.size() - 1, static_cast<std::size_t>(share * times.size()))];
    };
    std::cout << "requests " << times.size() << ", errors " << errors << ", " << times.size() / seconds
              << " a second; median " << Milliseconds(at(0.5)) << ", 99th percentile " << Milliseconds(at(0.99))
              << ", longest " << Milliseconds(times.empty() ? 0 : times.back()) << std::endl;
    return errors == 0 ? 0 : 2;
}

/// One player of `RunBatches`: its connection, and how far its batch has come.
struct BatchSender {
    std::string ticket;
    // Goes up before each batch is built, so a player's batches are numbered from 1 on in each
    // run.
    int batch = 0;
    // -1 while no connection is open; the search for overdue batches skips such players.
    int id = -1;
    std::string request;
    // Below the request's size the player is still sending, and from there on it is receiving.
    // SendBatches has no other mark for the two phases.
    std::size_t sent = 0;
    std::string reply;
    Clock::time_point asked;
};

// Says whether the head and as many body bytes as it declares have come. With the head's end at 60
// and "Content-Length: 12", that is from 60 + 4 + 12 = 76 bytes on. A reply without that header is
// never whole, so its batch ends as an error when the connection closes or time runs out.
bool ReplyIsWhole(const std::string& reply) {
    const std::size_t headEnd = reply.find("\r\n\r\n");
    if (headEnd == std::string::npos) return false;
    // Header names may come in any case, so the head is lowered before the search. Only the head
    // is: the body may be packed bytes.
    const std::string head = ToLower(reply.substr(0, headEnd));
    const std::size_t length = head.find("content-length:");
    return length != std::string::npos &&
           reply.size() >= headEnd + 4 + std::strtoul(head.c_str() + length + 15, nullptr, 10);
}

/// Whether a whole reply, packed or not, says that its batch was applied.
bool Applied(const std::string& reply) {
    // The end of the head isn't checked here, so this may be asked only of a reply for which
    // ReplyIsWhole is true.
    const std::size_t headEnd = reply.find("\r\n\r\n");
    const std::string body = reply.substr(headEnd + 4);
    if (!ContainsText(ToLower(reply.substr(0, headEnd)), "content-encoding: gzip")) {
        return ContainsText(body, R"("Applied":1)");
    }
    // The bound for the unpacked text is 1 MiB. A body that doesn't unpack counts as not applied.
    const std::optional<std::string> unpacked = Gunzip(body, 1 << 20);
    return unpacked && ContainsText(*unpacked, R"("Applied":1)");
}

/// What the players of one thread were answered.
struct BatchesSent {
    // Holds failed batches as well, with the time until they were given up, so its size is the
    // number of connections that ended.
    std::vector<std::pair<double, double>> answered;  ///< When, and how long it took, in seconds from the start.
    long errors = 0;
};

/// Sends the batches of `players` one after another, each on a connection of its own, until `stopAt`.
BatchesSent SendBatches(int port, std::vector<BatchSender> players, Clock::time_point start, Clock::time_point stopAt,
                        bool gzip) {
    // Events are level-triggered: as long as a socket is ready, each epoll_wait reports it again.
    // The loop below can therefore leave work for its next round without losing it.
    const int watcher = epoll_create1(0);
    // Longer than the backend's own deadlines.
    const auto patience = std::chrono::seconds(30);
    BatchesSent sent;
    auto& answered = sent.answered;
    long& errors = sent.errors;
    // The number of open connections, which keeps the loop alive. Once `stopAt` has passed no
    // batch follows another, so the loop runs on until the last ones are answered or overdue.
    int running = 0;

    // Builds the next batch and starts its connection; false when there is none, and then
    // `running` is unchanged. The deck alternates, 2 for batch 1 and 1 for batch 2, so each batch
    // asks for a different deck than the one before it.
    const auto begin = [&](std::size_t slot) {
        BatchSender& player = players[slot];
        ++player.batch;
        std::string body =
            R"({"FunctionName": "applyActions", "FunctionParameter": {"ID": )" + std::to_string(player.batch) +
            R"(, "Actions": [{"Type": "SelectDeckAction", "TimeStamp": )" + std::to_string(std::time(nullptr)) +
            R"(, "deck": )" + std::to_string(1 + player.batch % 2) + "}]}}";
        if (gzip) body = Gzip(body);
        player.request =
            "POST /Client/ExecuteCloudScript HTTP/1.1\r\nHost: 127.0.0.1\r\n"
            "Content-Type: application/json\r\nX-Authorization: " +
            player.ticket + (gzip ? "\r\nContent-Encoding: GZIP\r\nAccept-Encoding: GZIP" : "") +
            "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        player.sent = 0;
        player.reply.clear();
        // Taken before Connect, so the time of a batch includes setting up its connection.
        player.asked = Clock::now();
        player.id = Connect(port, INADDR_LOOPBACK, false);
        if (player.id < 0) return false;
        // A connecting socket becomes writable when the handshake has succeeded or failed. The
        // event carries the slot, not the descriptor, since the kernel may give a closed
        // descriptor's number to another player.
        epoll_event event{EPOLLOUT, {.u64 = slot}};
        epoll_ctl(watcher, EPOLL_CTL_ADD, player.id, &event);
        ++running;
        return true;
    };
    /// Closes the connection; the next batch follows while there is time.
    const auto end = [&](std::size_t slot, bool good) {
        BatchSender& player = players[slot];
        const Clock::time_point now = Clock::now();
        // Closing the only descriptor of a socket also takes it out of the epoll set, so no
        // EPOLL_CTL_DEL is needed.
        close(player.id);
        player.id = -1;
        --running;
        answered.emplace_back(std::chrono::duration<double>(now - start).count(),
                              std::chrono::duration<double>(now - player.asked).count());
        if (!good) ++errors;
        while (now < stopAt && !begin(slot)) ++errors;
    };

    for (std::size_t slot = 0; slot < players.size(); ++slot) {
        if (!begin(slot)) ++errors;
    }
    std::array<epoll_event, 256> events{};
    std::array<char, 16384> part{};
    while (running > 0) {
        const int count = epoll_wait(watcher, events.data(), events.size(), 100);
        for (int i = 0; i < count; ++i) {
            const std::size_t slot = events[i].data.u64;
            BatchSender& player = players[slot];
            // Still sending, so this is a writable event or an error. Each epoll_wait reports a
            // descriptor at most once, so a slot begun again by `end` can't meet an old event of
            // its former connection in this round.
            if (player.sent < player.request.size()) {
                int failure = 0;
                socklen_t size = sizeof failure;
                // The result of a non-blocking connect is read here. When it failed, nothing is
                // sent, and errno says nothing about it, which is why `failure` is tested before
                // errno below.
                getsockopt(player.id, SOL_SOCKET, SO_ERROR, &failure, &size);
                // This `sent` is the count of one call and hides the function's result of the same
                // name for the rest of the block.
                const ssize_t sent = failure != 0 ? -1
                                                  : send(player.id, player.request.data() + player.sent,
                                                         player.request.size() - player.sent, MSG_NOSIGNAL);
                if (sent < 0) {
                    if (failure == 0 && errno == EAGAIN) continue;
                    end(slot, false);
                    continue;
                }
                player.sent += static_cast<std::size_t>(sent);
                if (player.sent == player.request.size()) {
                    // With the request out, the socket is nearly always writable. Left on
                    // EPOLLOUT, it would wake epoll_wait at once each time and keep the thread
                    // busy.
                    epoll_event event{EPOLLIN | EPOLLRDHUP, {.u64 = slot}};
                    epoll_ctl(watcher, EPOLL_CTL_MOD, player.id, &event);
                }
                continue;
            }
            ssize_t got = 0;
            // Reads until nothing is left, so that a reply that came together with the close is
            // taken in before the close is judged.
            while ((got = recv(player.id, part.data(), part.size(), MSG_DONTWAIT)) > 0) {
                player.reply.append(part.data(), static_cast<std::size_t>(got));
            }
            const bool closed = got == 0 || (got < 0 && errno != EAGAIN);
            // Wholeness comes before `closed`: a server that answers and closes straight away has
            // answered, and only a close without a whole reply is an error.
            if (ReplyIsWhole(player.reply)) {
                end(slot, player.reply.starts_with("HTTP/1.1 200") && Applied(player.reply));
            } else if (closed) {
                end(slot, false);
            }
        }
        // epoll_wait returns after 100 ms at the latest, so overdue batches are found even when
        // nothing arrives. One taking over 30 seconds is closed, counted as an error, and followed
        // by the next if there is time.
        const Clock::time_point now = Clock::now();
        for (std::size_t slot = 0; slot < players.size(); ++slot) {
            if (players[slot].id >= 0 && now - players[slot].asked > patience) end(slot, false);
        }
    }
    close(watcher);
    return sent;
}

int RunBatches(int port, const std::string& ticketsFile, double seconds, int threads, const std::string& logFile,
               bool gzip) {
    RaiseFileLimit();
    std::vector<std::vector<BatchSender>> shares(static_cast<std::size_t>(threads));
    std::ifstream tickets(ticketsFile);
    std::size_t count = 0;
    for (std::string line; std::getline(tickets, line);) {
        // Tickets are dealt out in turn: 5 tickets over 2 threads give 3 and 2. Empty lines are
        // skipped and don't shift the turn.
        if (!line.empty()) shares[count++ % shares.size()].push_back({.ticket = line});
    }
    if (count == 0) {
        std::cerr << "No session tickets in " << ticketsFile << "\n";
        return 1;
    }
    const Clock::time_point start = Clock::now();
    const auto stopAt = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // Sized before the threads start and not changed until they are joined, so each thread can
    // write its own element without a lock.
    std::vector<BatchesSent> results(shares.size());
    std::vector<std::thread> senders;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        if (shares[i].empty()) continue;
        senders.emplace_back([&, i] { results[i] = SendBatches(port, std::move(shares[i]), start, stopAt, gzip); });
    }
    for (std::thread& sender : senders) sender.join();
    std::vector<std::pair<double, double>> answered;
    long errors = 0;
    // Results are joined thread by thread, so the lines of the log are in order of time within
    // each thread, not over the whole file.
    for (const BatchesSent& result : results) {
        answered.insert(answered.end(), result.answered.begin(), result.answered.end());
        errors += result.errors;
    }

    if (!logFile.empty()) {
        std::ofstream log(logFile);
        for (const auto& [when, taken] : answered) log << when << ' ' << taken << '\n';
    }
    std::vector<double> times;
    for (const auto& [when, taken] : answered) times.push_back(taken);
    std::ranges::sort(times);
    const auto at = [&](double share) {
        return times.empty() ? 0.0 : times[std::min(times.size() - 1, static_cast<std::size_t>(share * times.size()))];
    };
    std::array<char, 256> text{};
    std::snprintf(text.data(), text.size(),
                  "batches %zu, errors %ld, %.0f a second; median %.2f ms, 90th percentile %.2f ms, 99th percentile "
                  "%.2f ms, longest %.2f ms",
                  times.size(), errors, static_cast<double>(times.size()) / seconds, 1000 * at(0.5), 1000 * at(0.9),
                  1000 * at(0.99), 1000 * (times.empty() ? 0 : times.back()));
    std::cout << text.data() << std::endl;
    return errors == 0 ? 0 : 2;
}

// One epoll loop holds the silent connections while a second thread times ordinary requests beside
// them. Returns 0 only if at least one timed request was answered and none failed; a run that ends
// before the first one gives 2.
int RunSilent(int port, int connections, int perAddress, double seconds, const std::string& path,
              const std::string& body, long declared, long sent) {
    RaiseFileLimit();
    const int watcher = epoll_create1(0);
    // One slot for each connection, with -1 where none is open. The slot also settles the source
    // address, so a replacement comes from the same address as the one it replaces.
    std::vector<int> open(static_cast<std::size_t>(connections), -1);
    // The body stops at `declared` bytes at most. With `sent` below `declared` the server is left
    // waiting for the rest; with `sent` 0 nothing is sent at all, not even a head.
    const std::string stalled =
        sent > 0 ? "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(declared) +
                       "\r\n\r\n" + std::string(static_cast<std::size_t>(std::min(sent, declared)), 'x')
                 : "";
    std::vector<std::size_t> unsent(open.size(), 0);
    const std::uint32_t first = (127U << 24) | (1U << 8) | 1U;  // 127.0.1.1
    const auto reopen = [&](std::size_t slot) {
        if (open[slot] >= 0) close(open[slot]);
        open[slot] = Connect(port, first + static_cast<std::uint32_t>(slot / perAddress), false);
        if (open[slot] < 0) return;
        unsent[slot] = stalled.size();
        // EPOLLOUT is asked for only when there is something to send; otherwise each idle
        // connection would wake the loop again and again.
        epoll_event event{EPOLLIN | EPOLLRDHUP | (stalled.empty() ? 0U : EPOLLOUT), {.u64 = slot}};
        epoll_ctl(watcher, EPOLL_CTL_ADD, open[slot], &event);
    };
    /// Sends what the connection in `slot` may still send, and says whether it is still open.
    const auto sendMore = [&](std::size_t slot) {
        // The unsent part is the tail of the text: with 30 of 100 bytes left, sending goes on from
        // byte 70. A full socket buffer counts as still open, and the next writable event
        // continues there.
        const ssize_t count =
            send(open[slot], stalled.data() + stalled.size() - unsent[slot], unsent[slot], MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count < 0) return errno == EAGAIN;
        unsent[slot] -= static_cast<std::size_t>(count);
        if (unsent[slot] == 0) {
            epoll_event event{EPOLLIN | EPOLLRDHUP, {.u64 = slot}};
            epoll_ctl(watcher, EPOLL_CTL_MOD, open[slot], &event);
        }
        return true;
    };
    for (std::size_t slot = 0; slot < open.size(); ++slot) reopen(slot);

    std::atomic<bool> done = false;
    // The prober thread writes this and `failedProbes` without a lock, so they may be read only
    // after it has been joined.
    std::vector<double> probes;
    long failedProbes = 0;
    std::thread prober([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));  // let the server take them all first
        while (!done) {
            const Clock::time_point asked = Clock::now();
            const Answer answer = Ask(port, path, body);
            const double taken = Since(asked);
            if (answer.status == 200) {
                probes.push_back(taken);
            } else {
                ++failedProbes;
            }
            std::cout << "request answered " << answer.status << " after " << Milliseconds(taken) << std::endl;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    });

    const Clock::time_point start = Clock::now();
    long closedByServer = 0;
    long refused = 0;
    double nextReport = 1;
    std::array<epoll_event, 256> events{};
    std::array<char, 4096> drained{};
    while (Since(start) < seconds) {
        const int count = epoll_wait(watcher, events.data(), events.size(), 50);
        for (int i = 0; i < count; ++i) {
            const std::size_t slot = events[i].data.u64;
            const bool writable = (events[i].events & EPOLLOUT) != 0;
            if (writable && !sendMore(slot)) {
                ++closedByServer;
                reopen(slot);
                continue;
            }
            // A purely writable event is done with at this point. EPOLLERR and EPOLLHUP are
            // reported without being asked for, and they go on to the recv, which tells how the
            // connection stands.
            if ((events[i].events & ~EPOLLOUT) == 0) continue;
            const ssize_t got = recv(open[slot], drained.data(), drained.size(), MSG_DONTWAIT);
            if (got > 0) {
                // A refusal is seen by its status line. When the server then closes the
                // connection, that close is counted too, so one connection can appear in both
                // numbers.
                if (std::string_view(drained.data(), got).starts_with("HTTP/1.1 503")) ++refused;
                continue;
            }
            if (got < 0 && errno == EAGAIN) continue;
            ++closedByServer;
            reopen(slot);
        }
        if (Since(start) >= nextReport) {
            nextReport += 1;
            const long held = std::ranges::count_if(open, [](int id) { return id >= 0; });
            std::cout << "holding " << held << " connections; the server closed " << closedByServer << " and refused "
                      << refused << std::endl;
        }
    }
    // The flag is set before the join, or the prober would never stop. The join may still wait for
    // the request under way.
    done = true;
    prober.join();
    for (const int id : open) {
        if (id >= 0) close(id);
    }
    close(watcher);
    std::ranges::sort(probes);
    std::cout << "requests answered " << probes.size() << ", unanswered " << failedProbes << "; longest "
              << Milliseconds(probes.empty() ? 0 : probes.back()) << std::endl;
    return failedProbes == 0 && !probes.empty() ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    ProgramOptions options("http-load", kSummary);
    options.Add("port", "7000", "the server's port on 127.0.0.1")
        .Add("seconds", "60", "how long it runs")
        .Add("clients", "128", "players: how many at once")
        .Add("connections", "500", "silent: how many to hold open")
        .Add("per_address", "50", "silent: how many from each loopback address")
        .Add("path", "/Client/LoginWithAndroidDeviceID", "silent: the request that is timed")
        .Add("body", R"({"AndroidDeviceId": "http-load", "CreateAccount": true})", "silent: its body")
        .Add("declared", "262144", "silent: the body that each connection's head declares")
        .Add("sent", "0", "silent: how many bytes of that body each connection sends")
        .Add("tickets", "", "batches: a file of session tickets, one a line")
        .Add("threads", "4", "batches: how many threads share the players, each waiting on its own")
        .Add("log", "", "batches: a file for each batch's time")
        .Add("gzip", "false", "batches: whether bodies and answers are packed");

    // The mode is the first argument without "=" other than --help, wherever it stands. The rest
    // goes to the options in its order, after the program's name: "silent sent=100" leaves just
    // "sent=100" for them.
    std::vector<const char*> arguments = {argv[0]};
    std::string mode;
    for (int i = 1; i < argc; ++i) {
        if (mode.empty() && !ContainsText(argv[i], "=") && std::string_view(argv[i]) != "--help") {
            mode = argv[i];
        } else {
            arguments.push_back(argv[i]);
        }
    }
    return options.Run(static_cast<int>(arguments.size()), arguments.data(), [&] {
        const int port = options.Int("port", 1, 65535);
        const double seconds = options.Number("seconds");
        if (mode == "players") return RunPlayers(port, options.Int("clients", 1, 4096), seconds);
        if (mode == "silent") {
            return RunSilent(port, options.Int("connections", 1, 100000), options.Int("per_address", 1, 100000),
                             seconds, options.Text("path"), options.Text("body"), options.Int("declared", 1, 1 << 30),
                             options.Int("sent", 0, 1 << 30));
        }
        if (mode == "batches") {
            return RunBatches(port, options.Text("tickets"), seconds, options.Int("threads", 1, 256),
                              options.Text("log"), options.Flag("gzip"));
        }
        std::cerr << "Say players, silent or batches first; --help tells more.\n";
        return 1;
    });
}
