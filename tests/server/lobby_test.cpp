/*
 * Tests how players get into a match and how the server's control port bears what is sent to it.
 * Requests go to the port over HTTP, and players also join over game connections; the answers, the
 * logs, the remembered player states and the engine's wish to quit are then checked. The port
 * takes requests on threads of its own while the main thread serves them, so whatever log
 * listeners collect is guarded by a mutex and waiting is done by running frames. The last tests
 * call the choice of deck, name and difficulty directly, without a server.
 */
#include <atomic>
#include <future>
#include <iostream>
#include <mutex>
#include <numeric>
#include <set>
#include <thread>
#include <tuple>

#include "base/gzip.h"
#include "base/random.h"
#include "battle/entities/entity_db.h"
#include "engine/net/transport.h"
#include "metagame/player_entity_decks.h"
#include "server/computer_player.h"
#include "server/server_test.h"
#include "startup/hosting/open_endpoints.h"
#include "support/raw_socket.h"

namespace tarnex {
namespace {

using LobbyTest = ServerTest;

TEST_F(LobbyTest, TheControlPortAnswersTheUnknownAndMalformedWithNothingAndRefusesTheHugeOrUnauthenticated) {
    std::mutex lock;
    std::vector<std::string> processed;
    // The port's own threads write this.
    const EngineLogListener listener([&](LogKind kind, std::string_view text) {
        const std::scoped_lock held(lock);
        if (kind == LogKind::Info && text.starts_with("Processing authenticated request: "))
            processed.emplace_back(text);
    });
    // A body that can't be read still gets status 200, with nothing in it; only size and a missing
    // or wrong token are told by the status. The huge body is refused with 413 even though its
    // endpoint needs no token.
    for (const auto& [endpoint, body, status] : std::vector<std::tuple<std::string, std::string, int>>{
             {"status", "", 200},
             {"nothing", "{}", 200},
             {"status", "{", 200},
             {"client-quit", R"({"State": "yes"})", 200},
             {"status", R"({"Token": ")" + std::string(20'000, 'x') + R"("})", 413},
             {"add-ai", "{}", 401},
             {"add-ai", R"({"Token": "open-sesam"})", 401},
             {"incomming-player", R"({"Token": ""})", 401},
             {"quit-after-battle", "{}", 401},
         }) {
        EXPECT_EQ(Post(endpoint, body).status, status) << endpoint << " " << body.substr(0, 40);
    }
    EXPECT_EQ(Post("nothing", "{}").body, "");
    EXPECT_EQ(Post("status", "{").body, "");
    EXPECT_EQ(TakeErrors().size(), 5U);
    {
        const std::scoped_lock held(lock);
        EXPECT_THAT(processed, testing::Contains(testing::HasSubstr("nothing")));
        // Eleven requests have been sent by now, nine from the table and two after it.
        EXPECT_GE(processed.size(), 10U) << "one for each request";
    }
    // After all the bad requests a good one must still be served. Quitting is asked for last, and
    // the check before it shows that the refused quit-after-battle had no effect.
    EXPECT_EQ(Control("status"), Json("OK"));
    EXPECT_FALSE(Engine::QuitRequested());
    EXPECT_EQ(Control("quit-after-battle"), Json("OK"));
    EXPECT_TRUE(Engine::QuitRequested());
}

TEST_F(LobbyTest, WhatAnyoneMakesTheControlPortLogIsAFewLinesASecondThatCountTheRest) {
    // Starts with a full allowance, so that lines logged earlier don't eat into the bounds below.
    LogLimit::RefillShare();
    std::size_t arrivals = 0;
    std::size_t others = 0;
    std::size_t bytes = 0;
    bool counted = false;
    // The port's own threads write the arrivals.
    std::mutex lock;
    const EngineLogListener listener([&](LogKind, std::string_view text) {
        const bool arrival = ContainsText(text, "Processing authenticated request");
        // Lines that don't stem from these requests are left out, or they would count against the
        // limits.
        if (!arrival && !ContainsText(text, "Unknown endpoint") && !ContainsText(text, "Unauthenticated") &&
            !ContainsText(text, "malformed") && !ContainsText(text, "says that they are"))
            return;
        const std::scoped_lock held(lock);
        ++(arrival ? arrivals : others);
        bytes += text.size();
        counted = counted || ContainsText(text, "more like it, not logged");
    });
    // A request's arrival is limited on the machine's clock, on the thread that takes it; what the main thread logs
    // of it, on the frame's. The test's frames pass far less time than the machine does.
    const double machineStart = Clock::Monotonic();
    const double frameStart = Time::RealNow();
    constexpr int kRounds = 50;
    for (int i = 0; i < kRounds; ++i) {
        // One request for each kind of line: an unknown endpoint, a missing token, a broken body
        // and a client's word about its state.
        for (const auto& [endpoint, body] : {std::pair{"nothing", "{}"}, std::pair{"add-ai", "{}"},
                                             std::pair{"status", "{"}, std::pair{"client-quit", "{}"}}) {
            (void)Post(endpoint, body);
        }
    }
    const double machineSeconds = Clock::Monotonic() - machineStart;
    const double frameSeconds = Time::RealNow() - frameStart;
    // As counted so far; a failed check logs too.
    const auto [arrived, other, written] = [&] {
        const std::scoped_lock held(lock);
        return std::tuple{arrivals, others, bytes};
    }();
    std::cout << 4 * kRounds << " requests in " << machineSeconds << " s (" << frameSeconds << " s of frames) logged "
              << arrived << " arrivals and " << other << " other lines, " << written << " bytes\n";
    // Ten at once and two a second of the arrivals, and of the complaints; five and one a second of the clients'
    // words.
    EXPECT_LE(static_cast<double>(arrived), 10 + 2 * machineSeconds);
    // If the frames pass 2 s, for instance, at most 15 + 6 = 21 lines may have been written,
    // although 200 requests came in.
    EXPECT_LE(static_cast<double>(other), 10 + 5 + (2 + 1) * frameSeconds);
    // The next line let through after a pause says how many were held back.
    RunFrames(1, 1);
    (void)Post("nothing", "{}");
    EXPECT_TRUE([&] {
        const std::scoped_lock held(lock);
        return counted;
    }());
    (void)TakeErrors();
    (void)TakeWarnings();
}

TEST_F(LobbyTest, NothingARequestSendsStartsALineOfItsOwnInTheLog) {
    LogLimit::RefillShare();
    std::mutex lock;
    std::vector<std::string> forged;
    const EngineLogListener listener([&](LogKind, std::string_view text) {
        const std::scoped_lock held(lock);
        if (ContainsText(text, "forged")) forged.emplace_back(text);
    });
    // "/status\n[Error] forged" and a terminal's erase-line, decoded from the path.
    (void)Post("status%0A%5BError%5D%20forged%1B%5B2K", "{}");
    (void)Post("client-quit", R"({"PlayfabID": "someone\r\n[Error] forged"})");
    (void)TakeErrors();
    const std::scoped_lock held(lock);
    EXPECT_GE(forged.size(), 3U) << "the request, its unknown endpoint and the client's words";
    // Two checks, since a line without control characters could also come from dropping them: the
    // text must still be there, with the line break written as a backslash and an n.
    for (const std::string& line : forged) {
        EXPECT_EQ(line.find_first_of("\r\n\x1b"), std::string::npos) << line;
        EXPECT_TRUE(ContainsText(line, "\\n[Error] forged")) << line;
    }
}

// The upper bound of Range is left out of the draw, so the last index can be drawn but not the
// size. The choices must not be empty.
std::string PickFrom(const std::vector<std::string>& choices, RandomSource& random) {
    return choices[static_cast<std::size_t>(random.Range(0, static_cast<int>(choices.size())))];
}

// The length is taken from the body's bytes, which may be compressed. Extra headers go in as they
// are, so each has to bring its own line end.
std::string Request(const std::string& path, const std::string& body, const std::string& headers = {}) {
    return "POST /" + path + " HTTP/1.1\r\nHost: server\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

/// One to four changes of the kinds that break parsers, or, one time in eight, noise alone.
std::string Mutate(std::string request, RandomSource& random) {
    if (random.Chance(1.0F / 8)) request.clear();
    // Between 1 and most - 1 bytes, each with any of the 256 values.
    const auto noise = [&](int most) {
        std::string bytes(static_cast<std::size_t>(random.Range(1, most)), '\0');
        for (char& byte : bytes) byte = static_cast<char>(random.Range(0, 256));
        return bytes;
    };
    // The end of the request counts as a position too, so bytes can be appended; erasing, copying
    // or cutting there changes nothing.
    const auto at = [&] { return static_cast<std::size_t>(random.Range(0, static_cast<int>(request.size()) + 1)); };
    if (request.empty()) return noise(2048);
    for (int change = random.Range(1, 5); change > 0; --change) {
        const std::size_t from = at();
        // Cut off at the end of the request; at the very end it is 0.
        const std::size_t length = std::min<std::size_t>(random.Range(1, 64), request.size() - from);
        switch (random.Range(0, 6)) {
            case 0: request.insert(from, noise(16)); break;
            case 1: request.erase(from, length); break;
            case 2: request.insert(from, request.substr(from, length)); break;
            case 3: request.resize(from); break;
            case 4:
                // The zero byte is given with its length, because a string made from a literal
                // would stop before it.
                request.insert(from, PickFrom({"\r\n", "\r\n\r\n", ":", std::string(1, '\0'), "%00", "../"}, random));
                break;
            default:
                // Replaces one digit at or after the position, which can hit a length:
                // "Content-Length: 2" may become "Content-Length: -1", or lose its number. Without
                // a digit there, this change does nothing.
                if (const std::size_t digit = request.find_first_of("0123456789", from); digit != std::string::npos) {
                    request.replace(digit, 1, PickFrom({"99999999999999999999", "-1", "0x10", ""}, random));
                }
        }
    }
    return request;
}

// The control port can be reached from other machines. Whatever arrives there, the server stays up, and a good
// "status" is answered in the middle of it all and after it.
TEST_F(LobbyTest, TheControlPortSurvivesRandomAndMutatedRequests) {
    constexpr int kWorkers = 8;
    constexpr int kRequestsEach = 40;
    constexpr int kStatusEvery = 10;
    const int port = PlayFabServerSettings::Instance->Port + PlayFabServerSettings::kControlPortDelta;
    const std::string status = Request("status", "{}");
    const std::vector<std::string> seeds = {
        status,
        Request("client-quit", R"({"PlayfabID": "nobody", "State": 1})", "Content-Type: application/json\r\n"),
        Request("add-ai", R"({"Token": "open"})"),
        Request("incomming-player", R"({"Token": "x", "Player": {"PlayfabID": "a"}, "GameMode": "versus"})"),
        Request("pre-connect", Gzip(R"({"PlayfabID": "nobody"})"), "Content-Encoding: gzip\r\n"),
        Request("status", "{}", "X-Long: " + std::string(4000, 'x') + "\r\n"),
        "POST /pre-connect HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
        "GET /status?x=1 HTTP/1.0\r\nConnection: keep-alive\r\n\r\n",
    };

    std::atomic<int> finished = 0;
    std::atomic<int> statusAnswered = 0;
    std::vector<std::thread> workers;
    for (int worker = 0; worker < kWorkers; ++worker) {
        workers.emplace_back([&, worker] {
            // Each worker has its own generator with seed 1 to 8, so the threads share no random
            // state and each sends the same requests on every run.
            RandomSource random(static_cast<std::uint64_t>(worker) + 1);
            for (int request = 1; request <= kRequestsEach; ++request) {
                // Requests 10, 20, 30 and 40 of each worker are the good ones.
                const bool good = request % kStatusEvery == 0;
                const RawSocket socket(SOCK_STREAM, port, connect);
                socket.Write(good ? status : Mutate(PickFrom(seeds, random), random));
                // Tells the server that no more will come. A mutated request may promise more
                // bytes than it has, and the server would otherwise go on waiting for them while
                // ReadAll waits for the server.
                socket.EndWriting();
                const std::string answer = socket.ReadAll();
                if (good && answer.ends_with(R"("OK")")) ++statusAnswered;
            }
            ++finished;
        });
    }
    // The main thread has to keep running frames while the workers wait for answers that only it
    // gives; joining them first would block both.
    const bool done = Await([&] { return finished == kWorkers; });
    // Joined before the assertion, which leaves the test when it fails: destroying a thread that
    // is still joinable ends the whole program.
    for (std::thread& worker : workers) worker.join();
    ASSERT_TRUE(done);
    // Four good requests from each of eight workers make 32, and none may be lost among the broken
    // ones.
    EXPECT_EQ(statusAnswered, kWorkers * kRequestsEach / kStatusEvery);
    EXPECT_EQ(Control("status"), Json("OK"));
    EXPECT_FALSE(Engine::QuitRequested());
    TakeErrors();
    TakeWarnings();
}

// The matchmaker asks for "status" from the launch on. While the first scene loads, the port answers it alone, as the
// main thread would then; everything else, and "status" too once the main thread serves, waits for the main thread.
TEST(ControlPort, AnswersStatusAsNotReadyUntilTheMainThreadServes) {
    const int port = FindFreePort() + kControlPortOffset;
    HttpServerThread thread("127.0.0.1", port);
    const auto call = [&](const std::string& endpoint, const std::string& body) {
        return HttpCall{.url = "http://127.0.0.1:" + std::to_string(port) + "/" + endpoint,
                        .body = body,
                        .timeoutSeconds = kPatienceSeconds};
    };
    // Only the last part of the path decides, so "deeper/status" counts as "status". A body that
    // can't be parsed, or a token that isn't a string, gets an empty answer instead of "Not
    // ready".
    const struct {
        const char* endpoint;
        const char* body;
        const char* answer;
    } early[] = {
        {"status", "", R"("Not ready")"},          {"status", R"({"Token": "anything"})", R"("Not ready")"},
        {"deeper/status", "{}", R"("Not ready")"}, {"status", "{", ""},
        {"status", R"({"Token": 7})", ""},
    };
    for (const auto& row : early) {
        const HttpReply reply = SendAndWait(call(row.endpoint, row.body));
        EXPECT_EQ(reply.status, 200) << row.body;
        EXPECT_EQ(reply.body, row.answer) << row.body;
    }

    // The call blocks until it is answered, so it runs on another thread while this one plays the
    // server's main thread.
    std::future<HttpReply> other = std::async(std::launch::async, [&] { return SendAndWait(call("add-ai", "{}")); });
    std::vector<HttpServerThread::RequestPackage> waiting;
    // Packages are moved out of the queue and kept, since each holds the promise that its caller
    // is waiting on.
    const auto dequeue = [&] {
        for (HttpServerThread::RequestPackage& package : thread.Dequeue()) waiting.push_back(std::move(package));
        return !waiting.empty();
    };
    ASSERT_TRUE(WaitUntil(dequeue));
    EXPECT_EQ(waiting.front().request.path, "/add-ai");
    // The same call that was answered at once above now has to wait in the queue, because Dequeue
    // has been called.
    std::future<HttpReply> status = std::async(std::launch::async, [&] { return SendAndWait(call("status", "")); });
    ASSERT_TRUE(WaitUntil([&] { return dequeue() && waiting.size() == 2; }));
    // Answering the promises releases both callers; without it the two get() calls below would
    // wait until their requests time out.
    for (HttpServerThread::RequestPackage& package : waiting) package.reply.set_value({.body = R"("OK")"});
    EXPECT_EQ(other.get().body, R"("OK")");
    EXPECT_EQ(status.get().body, R"("OK")");
}

TEST_F(LobbyTest, OnlyParticipantsAreRememberedOrToldOfTheMatch) {
    Announce(ada);
    // Bob was never announced, so his word must leave no trace, neither a state of his own nor an
    // inactive player. The same words from Ada, with no State given, make her "Inactive".
    Control("client-quit", Json::Object({{"PlayfabID", bob.id}}));
    EXPECT_FALSE(ClientQuitProcessor::AnyInactive());
    EXPECT_EQ(ClientQuitProcessor::GetState(bob.id), "non-existant-player");
    EXPECT_EQ(ClientQuitProcessor::GetState(ada.id), "never-sent-validation");
    Control("client-quit", Json::Object({{"PlayfabID", ada.id}}));
    EXPECT_EQ(ClientQuitProcessor::GetState(ada.id), "Inactive");

    EXPECT_EQ(Control("pre-connect", Json::Object({{"PlayfabID", bob.id}})), Json("Player was never in this game."));
    EXPECT_EQ(Control("pre-connect", Json::Object({{"PlayfabID", ada.id}}))["TimeLeft"].AsFloat(), 30);
}

TEST_F(LobbyTest, OnlyAnAnnouncedPlayerWithATrueTicketGetsTheEchoAndAnyObject) {
    Announce(ada);
    // A copy, so Ada's own ticket stays true. One added character in the salt is enough to make it
    // a forgery.
    Account forger = ada;
    forger.ticket.SecurePacketSalt += "0";
    for (Account* stranger : {&forger, &bob}) {
        EXPECT_FALSE(Join(*stranger));
        const SentMail mail(stranger->connection);
        // Neither the server's data message nor a single spawned object may reach a connection
        // that was turned away.
        EXPECT_EQ(mail.Count(TarnexMessages::PlayFabDataMessage), 0);
        EXPECT_EQ(mail.Count(NetMessage::Spawn), 0);
    }

    ASSERT_TRUE(Join(ada));
    Say(ada.connection, TarnexMessages::Ping, 7);
    RunFrames();
    const SentMail mail(ada.connection);
    EXPECT_EQ(mail.Count(TarnexMessages::PlayFabDataMessage), 1);
    EXPECT_EQ(mail.Count(TarnexMessages::Ping), 1);
    EXPECT_GT(mail.Count(NetMessage::Spawn), 0);
}

TEST_F(LobbyTest, AnotherTicketOrAnotherAddressTakesNoSeatFromAPlayerWhoIsHeard) {
    Announce(ada);
    ASSERT_TRUE(Join(ada));
    // Kept aside because the last Join gives ada a new connection, while the test still has to
    // look at the old one.
    const ConnectionPtr real = ada.connection;

    // Her ticket of an earlier match, and the one of this match from elsewhere while she plays on.
    Account earlier = ada;
    earlier.ticket = LogIn("ada").ticket;
    Account impostor = ada;
    EXPECT_FALSE(Join(earlier));
    EXPECT_FALSE(Join(impostor, PlayFabDataMessage::kNoDeck, "10.9.9.9"));
    // Nor does a search with her ticket from elsewhere, for this match or for another.
    EXPECT_EQ(Announce(earlier, "versus", "10.9.9.9"), Json(SeatAnswer::kNotNow));
    EXPECT_EQ(Control("withdraw-player", Json::Object({{"PlayfabID", ada.id}, {"Address", "10.9.9.9"}})), Json(false));
    EXPECT_TRUE(real->Connected());
    EXPECT_EQ(Service<PlayFabPlayers>()->GetPlayer(ada.id)->Connection, real);

    // Once her connection has gone quiet, as after a crash, she is let straight back in, from anywhere.
    RunFrames(40, 0.1);
    ASSERT_TRUE(Join(ada, PlayFabDataMessage::kNoDeck, "10.9.9.9"));
    EXPECT_FALSE(real->Connected());
}

TEST_F(LobbyTest, ASeatGivenUpOrAskedForAgainAnswersTheConnectsOfItsLatestTicketAlone) {
    // Connects with each ticket in order and tells which were let in. The last ticket has to be a
    // good one: the wait ends only when it connects, and a refused one would make it fail.
    const auto answered = [](const std::vector<ClientRequest>& tickets) {
        std::vector<std::unique_ptr<Transport>> clients;
        for (const ClientRequest& ticket : tickets)
            clients.push_back(
                Transport::Connect("127.0.0.1", PlayFabServerSettings::Instance->Port, ConnectToken(ticket)));
        // What was sent before the last connect has been answered by the time it is.
        std::vector<bool> connected(clients.size());
        EXPECT_TRUE(Await([&] {
            for (std::size_t i = 0; i < clients.size(); ++i) {
                // All waiting events are taken from each client, and a connection once seen stays
                // counted.
                while (const auto event = clients[i]->Poll())
                    connected[i] = connected[i] || event->kind == Transport::Event::Kind::Connected;
            }
            return connected.back();
        }));
        return connected;
    };
    Account renewed = ada;
    renewed.ticket = LogIn("ada").ticket;
    ASSERT_EQ(Announce(ada), Json(SeatAnswer::kAccepted));
    ASSERT_EQ(Announce(renewed), Json(SeatAnswer::kAccepted));
    ASSERT_EQ(Announce(bob), Json(SeatAnswer::kAccepted));
    // Ada's first ticket was replaced when she was announced again, so only her second one opens a
    // connection.
    EXPECT_EQ(answered({ada.ticket, bob.ticket, renewed.ticket}), (std::vector{false, true, true}));

    // Bob searches for another match.
    EXPECT_EQ(Control("withdraw-player", Json::Object({{"PlayfabID", bob.id}, {"Address", "offline"}})), Json(true));
    EXPECT_EQ(Service<PlayFabPlayers>()->GetPlayer(bob.id), nullptr);
    // After the withdrawal Bob's ticket is refused although it was good a moment ago; Ada's seat
    // isn't touched by it.
    EXPECT_EQ(answered({bob.ticket, renewed.ticket}), (std::vector{false, true}));
    EXPECT_EQ(Announce(bob), Json(SeatAnswer::kAccepted));
}

TEST_F(LobbyTest, ASeatFallsFreeWhenItsPlayerDoesNotComeAndTheServerEndsWithTheLast) {
    const Account eve = LogIn("eve");
    // The server plays another mode, and the refusal takes no seat: the next request is accepted.
    EXPECT_EQ(Announce(ada, "chess"), Json(SeatAnswer::kClosed));
    EXPECT_EQ(Announce(ada), Json(SeatAnswer::kAccepted));
    // Ada is announced but hasn't joined yet, so the computer can't be asked for.
    EXPECT_EQ(Control("add-ai"), Json(SeatAnswer::kNotNow));
    EXPECT_EQ(Announce(bob), Json(SeatAnswer::kAccepted));
    // Both seats are taken, if only by announcement.
    EXPECT_EQ(Announce(eve), Json(SeatAnswer::kNotNow));
    ASSERT_TRUE(Join(ada));
    // Bob's account has to be loaded before time is passed, so that his not coming is the one
    // thing left open.
    ASSERT_TRUE(Await([&] { return EntryOf(bob.id).Player() != nullptr; }));

    RunFor(16);
    EXPECT_EQ(Service<PlayFabPlayers>()->Players.size(), 1U);
    EXPECT_FALSE(Engine::QuitRequested());
    // Ada is now the only player, so her request is confirmed and ends the server with it.
    Say(ada.connection, TarnexMessages::CancelRequest);
    RunFrames();
    EXPECT_EQ(SentMail(ada.connection).Count(TarnexMessages::CancelRequest), 1);
    EXPECT_TRUE(Engine::QuitRequested());
}

TEST_F(LobbyTest, AServerThatNobodyIsSentToEnds) {
    RunFor(59);
    EXPECT_FALSE(Engine::QuitRequested());
    // Together with the first wait this makes 61, so the limit lies between 59 and 61.
    RunFor(2);
    EXPECT_TRUE(Engine::QuitRequested());
}

TEST_F(LobbyTest, TheComputerTakesTheSecondSeatAndOnlyADeveloperChoosesItsDeck) {
    Announce(ada);
    // Ada asks for deck 3 here, but the match must ignore it and draw from the decks with a
    // minimum of 0. ChooseDeck, called directly further down, does follow the index.
    ASSERT_TRUE(Join(ada, 3));
    EXPECT_EQ(Control("add-ai"), Json(SeatAnswer::kAccepted));
    ASSERT_TRUE(AwaitSpawn());
    EXPECT_EQ(Announce(bob), Json(SeatAnswer::kClosed));
    EXPECT_TRUE(Service<PlayFabPlayers>()->IsRealAIMatch);

    const TarnexMetagame::TitleData& title = *EntryOf(ada.id).Player()->TitleData;
    const EntityMap& deck = Service<PlayerEntityDecks>()->Decks().At(PlayerEntry::AiPlayFabId);
    // The keys are copied into the lambda. A deck fits if all its towers are among them; the side
    // may hold more cards than those.
    const auto holds = [keys = deck.Keys()](const TarnexMetagame::AIDeck& one) {
        return one.MinimumMmr == 0 && std::ranges::all_of(one.Towers, [&](const std::string& id) {
                   return std::ranges::find(keys, id) != keys.end();
               });
    };
    EXPECT_TRUE(std::ranges::any_of(title.AIDecks, holds)) << "one of the decks for a rating of 0";
    EXPECT_EQ(ComputerPlayer::ChooseDeck(title, 0, 3), title.AIDecks[3].Towers);

    Say(ada.connection, TarnexMessages::CancelRequest);
    RunFrames();
    // Once the battle against the computer has begun, a request to cancel gets no answer.
    EXPECT_EQ(SentMail(ada.connection).Count(TarnexMessages::CancelRequest), 0);
}

TEST(ComputerPlayer, EachMatchDrawsOneDeckOfTheBandOfItsRatingUnlessADeveloperNamedOne) {
    TarnexMetagame::TitleData title;
    // The bands are mixed on purpose, so decks can't be found by position: a, b and c belong to 0,
    // d and e to 120, f to 400. Index 4 is "e".
    for (const auto& [minimum, first] : {std::pair{0, "a"}, {120, "d"}, {400, "f"}, {0, "b"}, {120, "e"}, {0, "c"}}) {
        title.AIDecks.push_back({.MinimumMmr = minimum, .Towers = {first, "lantern-building"}});
    }
    const ScopedRandom seeded(3);
    for (const auto& [rating, band] :
         {std::pair{-5, "abc"}, {0, "abc"}, {119, "abc"}, {120, "de"}, {399, "de"}, {400, "f"}, {9000, "f"}}) {
        std::set<std::string> drawn;
        // Fifty draws from a fixed seed are enough to meet every deck of a band. The first tower
        // names the deck, and the set sorts the names, so 119 gives "abc" and 120 gives "de". A
        // rating of -5 falls into the lowest band.
        for (int match = 0; match < 50; ++match) drawn.insert(ComputerPlayer::ChooseDeck(title, rating, -1).front());
        EXPECT_EQ(std::accumulate(drawn.begin(), drawn.end(), std::string{}), band) << "at " << rating;
        // A named index wins over the rating, even where "e" is outside the band.
        EXPECT_EQ(ComputerPlayer::ChooseDeck(title, rating, 4).front(), "e");
    }
    // There are six decks, 0 to 5, so index 6 is treated like none and the draw goes by the
    // rating.
    EXPECT_THAT(ComputerPlayer::ChooseDeck(title, 0, 6).front(), testing::AnyOf("a", "b", "c")) << "no such index";
}

TEST(ComputerPlayer, NoNameComesRoundAgainForAPlayerBeforeAllTheOthersHave) {
    std::vector<std::string> names;
    for (int name = 0; name < 40; ++name) names.push_back("Captain " + std::to_string(name));
    // The names met in a run of games, where the game's number alone moves the choice on; nothing
    // is remembered between calls.
    const auto run = [&](std::string_view id, int from, int count) {
        std::vector<std::string> met;
        for (int game = from; game < from + count; ++game) met.push_back(ComputerPlayer::ChooseName(names, id, game));
        return met;
    };
    const std::vector<std::string> ada = run("ADA1", 0, 40);
    // Forty games with forty names and no repeat; games 40 to 79 then go through the same order
    // again.
    EXPECT_EQ(std::set(ada.begin(), ada.end()).size(), names.size());
    EXPECT_EQ(run("ADA1", 40, 40), ada) << "round again in the same order";
    EXPECT_NE(run("B0B2", 0, 40), ada) << "each player has an order of their own";
    EXPECT_THROW((void)ComputerPlayer::ChooseName({}, "ADA1", 0), Failure);
}

TEST(LerpedAIDifficulty, LiesBetweenTheRowsAroundARating) {
    const std::vector<TarnexMetagame::AIDifficulty> table{
        {.MmrMinimum = 100, .ShipLevelAdd = 0, .Accuracy = 0.5F, .MaxActiveTurrets = 2},
        {.MmrMinimum = 200, .ShipLevelAdd = 3, .Accuracy = 1, .MaxActiveTurrets = 9}};
    // A rating of 150 lies halfway: accuracy becomes 0.75, the ship's 1.5 levels are cut to 1, and
    // the turret limit stays at the lower row's 2 instead of being blended. Ratings of 0 and 900
    // lie outside the table and get its first and last row unchanged.
    for (const auto& [rating, ship, accuracy, turrets] :
         {std::tuple{0, 0, 0.5F, 2}, {150, 1, 0.75F, 2}, {900, 3, 1.0F, 9}}) {
        const auto difficulty = LerpedAIDifficulty::ForRating(table, rating);
        EXPECT_EQ(std::tuple(difficulty.ShipLevelAdd, difficulty.Accuracy, difficulty.MaxActiveTurrets),
                  std::tuple(ship, accuracy, turrets));
    }
}

}  // namespace
}  // namespace tarnex
