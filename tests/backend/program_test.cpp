/*
 * Runs the backend as a real process and talks to it over HTTP, to check what calls inside one
 * process can't show: crashes, competing processes, file permissions and matchmaking. The first
 * tests send hostile bodies, kill the program under load, and compare its database with the
 * answers that clients received. The matchmaking tests have the backend start a script in place of
 * the game server; the script records its options in a file, from which a thread here builds a
 * FakeServer that answers on the control port. Assertions then compare the clients' replies with
 * the seats those servers hold.
 */
#include "support/program.h"

#include <csignal>
#include <list>
#include <numeric>
#include <thread>

#include "backend/data_folder_lock.h"
#include "backend_test.h"
#include "base/gzip.h"
#include "base/http_client.h"
#include "base/json_record.h"
#include "base/sockets.h"
#include "base/strings.h"
#include "metagame_rules/protocol/match_ticket.h"

namespace tarnex::backend {
namespace {

using testing::HasSubstr;

/// A player talking to the real program.
class Client {
public:
    // Logs in while the ticket is still empty, then keeps the one received for later calls. The
    // same device name leads to the same player, so tests can build a second Client to get at a
    // player's id or a new ticket.
    Client(const BackendProgram& backend, const std::string& device) : url(backend.Url()) {
        const Json login = Json::Object({{"AndroidDeviceId", device}, {"CreateAccount", true}});
        const Json data = Json::Parse(Post("/Client/LoginWithAndroidDeviceID", login).body)["data"];
        id = data.GetString("PlayFabId");
        ticket = data.GetString("SessionTicket");
    }

    HttpReply Post(const std::string& path, const Json& body) const {
        return SendAndWait({.url = url + path, .headers = {{"X-Authorization", ticket}}, .body = body.Dump()});
    }

    /// None when there is no answer.
    std::optional<Json> Function(const std::string& name, const Json& parameter = {}) const {
        const HttpReply reply = Post("/Client/ExecuteCloudScript",
                                     Json::Object({{"FunctionName", name}, {"FunctionParameter", parameter}}));
        // The loops that put load on the backend end on this empty result once the program is
        // killed.
        return reply.Succeeded() ? std::optional(Json::Parse(reply.body)["data"]["FunctionResult"]) : std::nullopt;
    }

    // Fetches a new match ticket from the backend on each call, so two calls give an earlier and a
    // later ticket. Throws when the backend doesn't answer.
    Json MatchRequest(const std::string& mode = "pvp", const std::string& version = "1.0.0") const {
        return Function("getSecurePacket")
            .value()
            .Set("Category", Json::Object({{"GameMode", mode}, {"BuildVersion", version}}));
    }
    /// The game port that the matchmaker names.
    int Match(const std::string& mode = "pvp", const std::string& version = "1.0.0") const {
        const HttpReply reply = Post("/match", MatchRequest(mode, version));
        Check(reply.Succeeded(), "No match: " + reply.body);
        return Json::Parse(reply.body).At("Port").AsInt();
    }

    std::string url, id, ticket;
};

TEST(BackendProgram, SurvivesHostileBodies) {
    BackendProgram backend;
    const std::string login = backend.Url() + "/Client/LoginWithAndroidDeviceID";
    // Broken JSON, nesting a hundred thousand levels deep, bytes that aren't UTF-8, and twenty
    // million spaces, sent once plainly and once compressed to a far smaller body that grows when
    // unpacked.
    const HttpCall hostile[] = {
        {.url = login, .body = R"({"AndroidDeviceId": )"},
        {.url = login, .body = std::string(100'000, '[')},
        {.url = login, .body = "{\"CreateAccount\": true, \"AndroidDeviceId\": \"\xff\xc0\"}"},
        {.url = login, .headers = {{"Content-Encoding", "GZIP"}}, .body = Gzip(std::string(20'000'000, ' '))},
        {.url = login, .body = std::string(20'000'000, ' ')},
        {.url = backend.Url() + "/match", .body = std::string(100'000, '[')},
    };
    for (const HttpCall& call : hostile) {
        const HttpReply reply = SendAndWait(call);
        // Either refusal will do, an HTTP error or InvalidParams in the reply. What counts is the
        // next line: an ordinary player must be served after each hostile body, so the process
        // can't have died or hung.
        EXPECT_TRUE(!reply.Succeeded() || CodeOf(Json::Parse(reply.body)) == PlayFabErrorCode::InvalidParams);
        EXPECT_TRUE(Client(backend, "next").Function("getTime"));
    }
    EXPECT_EQ(backend.Running().Process().Stop(kPatienceSeconds), 0);
}

TEST(BackendProgram, KilledUnderLoadKeepsEveryAnsweredBatchWhole) {
    // Enough that the batches of many players share a transaction.
    constexpr int kPlayers = 32;
    BackendProgram backend;
    std::vector<Client> clients;
    for (int i = 0; i < kPlayers; ++i) {
        ASSERT_EQ(backend.Admin({"credit", clients.emplace_back(backend, std::to_string(i)).id, "PR", "1000000"}), 0);
    }
    const auto goldOf = [](const Client& client) {
        return rules::Player::FromWire(client.Function("getPlayerData").value())->SoftCurrency().Value();
    };
    // One player's gold serves as the starting point for all of them, as new players begin with
    // the same amount and the credits above were in gems.
    const int start = goldOf(clients[0]);
    // Each batch buys 2 gold in two steps.
    const auto send = [](const Client& client, int batch) {
        // Two equal actions of 1 gold make a batch that was applied by half visible, as an odd
        // gain. The time stamp is set at each sending to keep it current.
        Json action = R"({"Type": "ConversionAction", "CurrencyCode": "SO", "RequiredNumberOfCurrency": 1})"_json;
        action.Set("TimeStamp", Clock::UtcSeconds());
        return client.Function("applyActions",
                               Json::Object({{"ID", batch}, {"Actions", Json::Array({action, action})}}));
    };

    std::array<std::atomic<int>, kPlayers> answered{};
    {
        // Each thread writes its own counter and numbers its batches from 1 without gaps. A
        // counter goes up after the answer has arrived, so at the kill it may be one behind what
        // the backend stored, but not ahead of it.
        std::vector<std::jthread> load;
        for (int i = 0; i < kPlayers; ++i) {
            load.emplace_back([&, i] {
                while (send(clients[i], answered[i] + 1)) ++answered[i];
            });
        }
        EXPECT_TRUE(
            WaitUntil([&] { return std::ranges::all_of(answered, [](const auto& count) { return count >= 10; }); }));
        // The kill has to come inside this block: the threads run until a call fails, and leaving
        // the block joins them. That also means that none still sends when the backend restarts.
        backend.Running().Process().Signal(SIGKILL);
    }
    backend.Restart();

    // Each batch applied has its stored answer, so a batch lost and one applied twice don't cancel out in the gold.
    Database file(backend.DataDir() / World::kDatabaseFile);
    for (int i = 0; i < kPlayers; ++i) {
        std::vector<int> kept;
        // Reads the stored answers from the file itself, across the player's sessions. A request
        // is kept under a name such as "batch 12"; cutting off the first six characters leaves the
        // number.
        for (Rows rows = file.Query("SELECT request FROM answers JOIN sessions ON session = id WHERE player = ?",
                                    clients[i].id);
             rows.Next();) {
            kept.push_back(std::stoi(rows.Text(0).substr(std::string_view("batch ").size())));
        }
        // Sorted as numbers, since the text "batch 10" would come before "batch 2".
        std::ranges::sort(kept);
        // With 12 batches answered, the file must hold 1 to 12, or 1 to 13 if the last was stored
        // but its answer got lost. A gap, a duplicate or a 14 fails the test.
        std::vector<int> expected(answered[i]);
        std::iota(expected.begin(), expected.end(), 1);
        if (kept.size() > expected.size()) expected.push_back(answered[i] + 1);  // the one cut off, kept unanswered
        EXPECT_EQ(kept, expected) << "player " << i;
        EXPECT_EQ(goldOf(clients[i]) - start, 2 * std::ssize(kept));
        // Has the same result in both cases. With 12 answered, a stored batch 13 returns its old
        // answer and an unknown one is applied now, so the gain ends at 26.
        send(clients[i], answered[i] + 1);  // the transport's retry of the batch that was cut off
        EXPECT_EQ(goldOf(clients[i]) - start, 2 * answered[i] + 2);
    }
    EXPECT_EQ(file.FindText("PRAGMA integrity_check"), "ok");
}

TEST(BackendProgram, TwoLoginsOfOnePlayerAndCreditsFromOutsideUnderLoadAreAllKept) {
    constexpr int kPlayers = 8;
    constexpr int kCredits = 3;
    constexpr int kCredit = 1000;
    BackendProgram backend;
    std::vector<Client> clients;
    for (int i = 0; i < kPlayers; ++i) {
        ASSERT_EQ(backend.Admin({"credit", clients.emplace_back(backend, std::to_string(i)).id, "PR", "1000000"}), 0);
    }
    // Stands at index kPlayers, behind the eight players. Batch numbers belong to a login, so both
    // sessions of this player count from 1 without getting in each other's way.
    clients.emplace_back(backend, "0");  // the first player again, on a ticket of its own
    ASSERT_EQ(clients.back().id, clients[0].id);
    const auto state = [](const Client& client) {
        return rules::Player::FromWire(client.Function("getPlayerData").value());
    };
    const auto send = [](const Client& client, int batch) {
        Json action = R"({"Type": "ConversionAction", "CurrencyCode": "SO", "RequiredNumberOfCurrency": 1})"_json;
        action.Set("TimeStamp", Clock::UtcSeconds());
        return client.Function("applyActions",
                               Json::Object({{"ID", batch}, {"Actions", Json::Array({action, action})}}));
    };
    std::vector<int> gold, gems;
    for (int i = 0; i < kPlayers; ++i) {
        gold.push_back(state(clients[i])->SoftCurrency().Value());
        gems.push_back(state(clients[i])->PremiumCurrency().Value());
    }
    // Measures what one batch costs in gems. It uses number 0, which the load below leaves free,
    // and the starting balances of this player are corrected for it right after.
    ASSERT_TRUE(send(clients[1], 0));
    const int gemsABatch = gems[1] - state(clients[1])->PremiumCurrency().Value();
    gems[1] -= gemsABatch;
    gold[1] += 2;

    // Sized once, as atomics can't be moved for a vector to grow.
    std::vector<std::atomic<int>> answered(clients.size());
    std::atomic<bool> stop = false;
    {
        std::vector<std::jthread> load;
        for (std::size_t i = 0; i < clients.size(); ++i) {
            // A batch already sent when stop is set still gets its answer and is counted, so the
            // counters are exact at the end.
            load.emplace_back([&, i] {
                while (!stop && send(clients[i], answered[i] + 1)) ++answered[i];
            });
        }
        for (int round = 0; round < kCredits; ++round) {
            // Spreads the credits over the load: the two logins of the first player must pass 10
            // batches together before the first round, 20 before the second and 30 before the
            // third.
            if (!WaitUntil([&] { return answered[0] + answered[kPlayers] > 10 * (round + 1); })) {
                // Leaves the loop instead of the test. An ASSERT would return before stop is set,
                // and the threads, joined on the way out, would go on sending.
                ADD_FAILURE() << "The load stalled";
                break;
            }
            for (int i = 0; i < kPlayers; ++i) {
                EXPECT_EQ(backend.Admin({"credit", clients[i].id, "PR", std::to_string(kCredit)}), 0);
            }
        }
        stop = true;
    }

    for (int i = 0; i < kPlayers; ++i) {
        // The first player's batches come from two sessions and are added up. With 12 and 9
        // answered, the gold must have grown by 42 and the gems fallen by 21 batches' cost, apart
        // from the credits. A write by one session over the other's, or over a credit, would make
        // these sums wrong.
        const int batches = answered[i] + (i == 0 ? answered[kPlayers].load() : 0);
        const auto player = state(clients[i]);
        EXPECT_EQ(player->SoftCurrency().Value(), gold[i] + 2 * batches) << i;
        EXPECT_EQ(player->PremiumCurrency().Value(), gems[i] + kCredits * kCredit - batches * gemsABatch) << i;
    }
    EXPECT_GT(answered[kPlayers], 0);
}

TEST(BackendProgram, SaysWhyItCannotStart) {
    const BackendProgram running;
    const TempDir empty;
    // Pairs an option that prevents a start with a word that the program must print about it. The
    // first case takes the port of a backend that is running for this purpose.
    const std::pair<std::string, const char*> cases[] = {{"port=" + std::to_string(running.Port()), "in use"},
                                                         {"port=x", "port"},
                                                         {"content_dir=" + empty.Path().string(), "title"}};
    for (const auto& [option, reason] : cases) {
        Program failing("tarnex-backend", {"data_dir=" + empty.Path().string(), option});
        EXPECT_EQ(failing.Process().Wait(kPatienceSeconds), 1) << option;
        EXPECT_THAT(failing.Output(), HasSubstr(reason));
    }
}

TEST(BackendProgram, KeepsItsDataFolderToItselfUntilItEndsHoweverItEnds) {
    BackendProgram backend;
    const std::string folder = "data_dir=" + backend.DataDir().string();
    // Port 0 lets the system pick a free one, so the folder is the one thing the two programs
    // compete for.
    Program second("tarnex-backend", {folder, "port=0"});
    EXPECT_EQ(second.Process().Wait(kPatienceSeconds), 1);
    EXPECT_THAT(second.Output(),
                HasSubstr("The data folder " + backend.DataDir().string() + " is in use by a backend (process " +
                          std::to_string(backend.Running().Process().Id()) + ")"));
    EXPECT_EQ(backend.Admin({"players"}), 0) << "the admin commands write alongside it";

    backend.Running().Process().Signal(SIGKILL);
    backend.Running().Process().Wait(kPatienceSeconds);
    // The lock file outlives the killed process, and yet the restart below succeeds: what counts
    // is a process holding the lock, not the presence of the file.
    ASSERT_TRUE(std::filesystem::exists(backend.DataDir() / DataFolderLock::kFile));
    backend.Restart();
    EXPECT_TRUE(Client(backend, "after").Function("getTime"));
}

TEST(BackendProgram, AdminCommandLeavesTheSchemaOfARunningBackendAlone) {
    const TempDir data;
    {
        // Creates a current database, then puts it back to the older form. The block closes it
        // before any other program opens it.
        World world(BackendContent::Load(Paths::Content()), data.Path());
        // As a backend that kept each state in one row left it.
        world.database.RunScript(
            "DROP TABLE state_parts; DROP TABLE inventory; CREATE TABLE states (player TEXT PRIMARY KEY, state TEXT);"
            "PRAGMA user_version = 3");
    }
    const auto version = [&] {
        return Database(data.Path() / World::kDatabaseFile).FindLong("PRAGMA user_version").value();
    };
    const auto admin = [&] {
        // Starts a new admin process at each call. Listing the players is harmless in itself, but
        // opening the database is what may upgrade it.
        return Program("tarnex-backend", {"admin", "players", "data_dir=" + data.Path().string()});
    };
    {
        // An older backend, which still reads the states from their one row.
        const DataFolderLock running(data.Path(), "a backend");
        Program refused = admin();
        EXPECT_EQ(refused.Process().Wait(kPatienceSeconds), 1);
        EXPECT_THAT(refused.Output(), HasSubstr("Stop that backend first"));
        EXPECT_EQ(version(), 3);
    }
    // With the lock released, the same command may upgrade the schema, so the version rises above
    // 3.
    Program alone = admin();
    EXPECT_EQ(alone.Process().Wait(kPatienceSeconds), 0) << alone.Output();
    EXPECT_GT(version(), 3);
}

/// The control side of a game server, as docs/backend.md describes it. Its process is a script that only records its
/// id and options; this object answers on its control port.
class FakeServer {
public:
    // Reading the options comes first, because the control listener, the last member, takes its
    // port from them. By the time it listens, the mutex and the sets that Answer uses exist as
    // well.
    explicit FakeServer(const std::filesystem::path& record) : options(ReadOptions(record)) {}

    static OrderedMap<std::string, std::string> ReadOptions(const std::filesystem::path& record) {
        OrderedMap<std::string, std::string> options;
        for (const std::string& word : SplitWords(ReadFileOrFail(record))) {
            // Splits at the first "=", so a value may contain more of them. A word without one
            // becomes both name and value: find returns npos, and npos + 1 wraps round to 0.
            options.Add(word.substr(0, word.find('=')), word.substr(word.find('=') + 1));
        }
        return options;
    }

    int Port() const { return std::stoi(options.At("server_host_port")); }
    int ProcessId() const { return std::stoi(options.At("pid")); }
    // Signal 0 delivers nothing and just asks whether the process exists. One that has ended but
    // hasn't been reaped by its parent still exists, so false also means that it was reaped.
    bool IsRunning() const { return kill(ProcessId(), 0) == 0; }

    // Returns a copy taken under the lock, since the listener's threads may change the set at any
    // moment.
    std::set<std::string> Seats() {
        const std::lock_guard lock(mutex);
        return seats;
    }
    /// By player: the `TicketDigest` of the latest announcement.
    std::map<std::string, std::string> Tickets() {
        const std::lock_guard lock(mutex);
        return tickets;
    }
    void Leave(const std::string& playerId) {
        const std::lock_guard lock(mutex);
        seats.erase(playerId);
    }
    /// The player is connected and heard from, as if from another address than every search.
    void HearFrom(const std::string& playerId) {
        const std::lock_guard lock(mutex);
        heard.insert(playerId);
    }
    void Begin() {
        const std::lock_guard lock(mutex);
        begun = true;
    }

    const OrderedMap<std::string, std::string> options;

private:
    ServedReply Answer(const ServedRequest& request) {
        if (request.path == "/status") return {.body = R"("OK")"};
        const Json body = Json::Parse(request.body);
        // A call must carry the token that the backend gave this server in its environment, which
        // the script wrote into the record.
        if (body["Token"] != options.At("token")) return {401};
        if (body.Get("GameMode") == "unheard") return {.body = R"("Closed")"};

        const std::lock_guard lock(mutex);
        // Handled before the other calls because its answer is true or false and not a word. A
        // player can't be withdrawn once the match has begun or while heard from.
        if (request.path == "/withdraw-player") {
            const std::string who = body.GetString("PlayfabID");
            if (begun || heard.contains(who)) return {.body = "false"};
            seats.erase(who);
            return {.body = "true"};
        }
        if (begun) return {.body = R"("Closed")"};
        const std::string who = request.path == "/add-ai" ? "computer" : body["Player"].GetString("PlayfabID");
        if (heard.contains(who)) return {.body = R"("NotNow")"};
        // Two seats at most. A player who already has one keeps it when announced again, even on a
        // full server, and is accepted with the digest of the newer ticket.
        if (seats.size() < 2) seats.insert(who);
        if (seats.contains(who) && who != "computer") tickets[who] = body.GetString("TicketDigest");
        return {.body = seats.contains(who) ? R"("Accepted")" : R"("NotNow")"};
    }

    std::mutex mutex;
    std::set<std::string> seats;
    std::map<std::string, std::string> tickets;
    std::set<std::string> heard;
    bool begun = false;
    HttpListener control{{.port = Port() + kControlPortOffset, .threads = 2},
                         [this](const ServedRequest& request) { return Answer(request); }};
};

// Links the backend with the servers it starts. The script writes a file for each start, the
// adopter thread turns it into a FakeServer, and ServerAt finds that by the port from a match
// reply. Tests then change the server's seats, or signal its process, and watch what the
// matchmaker does.
class Matchmaking : public testing::Test {
protected:
    // May be called again within a test: it builds the content folder anew, and emplace ends the
    // previous backend before it starts the next.
    void Start(std::vector<std::string> options) {
        // The game's content, where the title serves one more version, and modes of the test's own.
        const auto content = folder.Path() / "content";
        if (std::filesystem::exists(content)) std::filesystem::remove_all(content);
        std::filesystem::create_directories(content / "backend");
        std::filesystem::create_directories(content / "assets");
        Json modes = Json::Object();
        for (const char* mode : {"pvp", "other", "campaign", "unheard"}) modes.Set(mode, Json::Object({{"Id", mode}}));
        WriteFileAtomically(content / "assets/GameModes.json", Json::Object({{"assets", modes}}).Dump());
        std::filesystem::create_directory_symlink(Paths::Content() / "title", content / "title");
        std::filesystem::create_symlink(Paths::Content() / "backend/shop.json", content / "backend/shop.json");
        const std::string settings = ReadFileOrFail(Paths::Content() / "backend/settings.json");
        // Takes the first entry of the list as text, from its opening brace to the next closing
        // one, which holds as long as the entry has no object inside. The settings then get that
        // entry twice, the second time with 1.1.0 in place of 1.0.0.
        const std::size_t entry = settings.find('{', settings.find("\"entries\""));
        const std::string served = settings.substr(entry, settings.find('}', entry) + 1 - entry);
        WriteFileAtomically(content / "backend/settings.json",
                            ReplaceAll(settings, served, served + ", " + ReplaceAll(served, "1.0.0", "1.1.0")));
        options.insert(options.begin(), "content_dir=" + content.string());

        const auto script = folder.Path() / "server";
        // The record is written under another name and then renamed, so the adopter can't read
        // half of it. With exec, sleep takes over the shell's process, so the pid recorded stays
        // the one to signal. The first loop creates the log file named in the options, which the
        // test of file permissions looks for.
        WriteFileAtomically(script,
                            "#!/bin/sh\nfor a in \"$@\"; do case $a in log_file_path=*) : > \"${a#*=}\";; esac; done\n"
                            "echo pid=$$ \"$@\" token=$TARNEX_MMS_AUTH > $0.$$ && mv $0.$$ $0.$$.started\n"
                            "exec sleep 300\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // The defaults go in front, because a later option replaces an earlier one: a test's
        // ai_wait=0.05 wins over the 1000 given here, which keeps the computer out of the other
        // tests.
        options.insert(options.begin(), {"server_program=" + script.string(), "ai_wait=1000", "seat_timeout=60"});
        backend.emplace(options);
    }

    FakeServer& ServerAt(int port) {
        // Also waits for a server that is just being added: it may answer the matchmaker, and so a
        // player may know its port, before its entry in the list is complete.
        const std::lock_guard lock(mutex);
        const auto server = std::ranges::find(servers, port, &FakeServer::Port);
        Check(server != servers.end(), "No server was started on that port");
        return *server;
    }

    void AdoptServers(const std::stop_token& stop) {
        for (; !stop.stop_requested(); Clock::Sleep(0.005)) {
            for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
                if (entry.path().extension() != ".started") continue;
                // Held while the server is constructed, for the sake of ServerAt. The list's
                // entries don't move when others are added, so the references that tests hold stay
                // valid.
                const std::lock_guard lock(mutex);
                servers.emplace_back(entry.path());
                // Without this, the next round would adopt the same server a second time.
                std::filesystem::remove(entry.path());
            }
        }
    }

    Client Player(const std::string& device) { return {*backend, device}; }

    TempDir folder;
    std::mutex mutex;
    std::list<FakeServer> servers;
    // Declared after the folder, mutex and list that it uses, so it is stopped and joined before
    // they go. The backend comes last and is therefore ended first, while its servers still
    // answer.
    std::jthread adopter{[this](const std::stop_token& stop) { AdoptServers(stop); }};
    std::optional<BackendProgram> backend;
};

TEST_F(Matchmaking, PairsPlayersOfOneModeAndVersionButNeverInTheCampaign) {
    Start({});
    const Client first = Player("first");
    const Json reply = Json::Parse(first.Post("/match", first.MatchRequest()).body);
    const int port = reply["Port"].AsInt();
    EXPECT_EQ(reply["IP"], "127.0.0.1");
    // Searching again leads back to the same seat, not to a second server.
    EXPECT_EQ(first.Match(), port);

    // Five different ports: another version, another mode and each campaign get a server of their
    // own, although the first player still waits on one with a free seat.
    const std::set ports = {port, Player("a").Match("pvp", "1.1.0"), Player("b").Match("other"),
                            Player("c").Match("campaign"), Player("d").Match("campaign")};
    EXPECT_EQ(ports.size(), 5U);
    EXPECT_EQ(Player("second").Match(), port);
    EXPECT_EQ(ServerAt(port).Seats(), (std::set{first.id, Player("second").id}));
    EXPECT_NE(Player("third").Match(), port);

    // What the server was given lets it call back, and its control token is in no command line.
    const auto& options = ServerAt(port).options;
    EXPECT_FALSE(options.Contains("mms_auth"));
    EXPECT_EQ(options.At("token").size(), 64U);
    const HttpReply title =
        SendAndWait({.url = options.At("playfab_api_endpoint") + "/Server/LoadTitle",
                     .headers = {{kServerKeyHeader, ReadFileOrFail(options.At("server_key_file"))}}});
    EXPECT_EQ(Json::Parse(title.body)["code"], 200);
}

TEST_F(Matchmaking, PlayersArrivingTogetherFillServersTwoByTwo) {
    Start({});
    std::array<int, 6> ports{};
    {
        std::vector<std::jthread> players;
        for (int i = 0; i < 6; ++i) players.emplace_back([&, i] { ports[i] = Player(std::to_string(i)).Match(); });
    }
    // Each port must have been named twice, which makes three full servers. Six players on more
    // servers would mean that searches made at the same moment missed each other.
    for (const int port : ports) EXPECT_EQ(std::ranges::count(ports, port), 2);
}

TEST_F(Matchmaking, SeatOfAPlayerWhoLeftGoesToTheNext) {
    Start({});
    const int port = Player("stays").Match();
    ASSERT_EQ(Player("leaves").Match(), port);
    ServerAt(port).Leave(Player("leaves").id);
    EXPECT_EQ(Player("next").Match(), port);
}

TEST_F(Matchmaking, ComputerStepsInAfterTheWaitExceptInTheCampaign) {
    Start({"ai_wait=0.05"});
    // The campaign starts first, so by the time the duel has its computer player, the lesson has
    // waited longer than that. Its single seat then shows that no computer is sent there, and not
    // that it was too early to tell.
    FakeServer& lesson = ServerAt(Player("pupil").Match("campaign"));
    FakeServer& duel = ServerAt(Player("lone").Match());
    EXPECT_TRUE(WaitUntil([&] { return duel.Seats().contains("computer"); }));
    EXPECT_EQ(lesson.Seats().size(), 1U);
}

TEST_F(Matchmaking, RefusesWithABodyThatIsNoReply) {
    Start({"max_servers=1"});
    const Client client = Player("client");
    const auto refusal = [&](const Json& request) {
        const HttpReply reply = client.Post("/match", request);
        // Every refusal is checked for a body that isn't a JSON object, so that a client can't
        // take it for a match.
        EXPECT_FALSE(Json::TryParse(reply.body).value_or(Json()).IsObject());
        return reply.status;
    };
    // Neither a spoilt ticket nor a version with a line break in it may use up the single server
    // allowed, or the campaign below would find no place.
    EXPECT_EQ(refusal(client.MatchRequest().Set("SecurePacketSalt", "00")), 401);
    EXPECT_EQ(refusal(client.MatchRequest("pvp", "1\nforged log line")), 400);

    FakeServer& only = ServerAt(client.Match("campaign"));
    EXPECT_EQ(refusal(client.MatchRequest()), 503);
    kill(only.ProcessId(), SIGTERM);
    // The place becomes free when the backend has noticed the end of its server, which IsRunning
    // shows by the process being reaped.
    ASSERT_TRUE(WaitUntil([&] { return !only.IsRunning(); })) << "It wasn't reaped";

    // A server that turns down its first player is ended, and doesn't use up the limit.
    EXPECT_EQ(refusal(client.MatchRequest("unheard")), 503);
    // Tried repeatedly, as ending the server that turned its player down takes a moment.
    EXPECT_TRUE(WaitUntil([&] { return client.Post("/match", client.MatchRequest()).Succeeded(); }));
}

TEST_F(Matchmaking, APlayerHasOneSearchAtATimeForAServedVersion) {
    Start({});
    const Client mallory = Player("mallory");
    std::array<HttpReply, 17> replies;
    {
        std::vector<std::jthread> searches;
        for (std::size_t i = 0; i < replies.size(); ++i) {
            // One search in seventeen names a version that is played. Its own reply isn't checked;
            // the number of servers started bounds what it may have caused.
            const std::string version = i == 0 ? "1.0.0" : "v" + std::to_string(i);
            searches.emplace_back(
                [&, i, version] { replies[i] = mallory.Post("/match", mallory.MatchRequest("pvp", version)); });
        }
    }
    for (std::size_t i = 1; i < replies.size(); ++i) {
        EXPECT_EQ(replies[i].status, 400);
        EXPECT_EQ(replies[i].body, "This game's version isn't played here");
    }
    const auto started = [&] {
        std::size_t count = 0;
        // Counts the output files among the matches, one for each server started.
        for (const auto& file : ListFiles(backend->DataDir() / "matches")) count += file.extension() == ".out" ? 1 : 0;
        return count;
    };
    EXPECT_LE(started(), 1U);

    // Nor do modes that no server plays start any.
    const std::size_t before = started();
    const Client other = Player("other");
    for (int i = 0; i < 17; ++i) {
        const HttpReply reply = other.Post("/match", other.MatchRequest("m" + std::to_string(i)));
        EXPECT_EQ(reply.status, 400);
        EXPECT_EQ(reply.body, "This game mode isn't played here");
    }
    EXPECT_EQ(started(), before);

    // Each search takes the place of the one before; too many in a row are told to wait.
    const Client next = Player("next");
    EXPECT_TRUE(next.Post("/match", next.MatchRequest()).Succeeded());
    HttpReply reply;
    // Stops at the first refusal, which has to come within six searches; otherwise the last reply
    // is still a success and the status check fails.
    for (int i = 0; i < 6 && (reply = mallory.Post("/match", mallory.MatchRequest())).Succeeded(); ++i) {
    }
    EXPECT_EQ(reply.status, 429);
    EXPECT_THAT(reply.body, HasSubstr("Too many searches: try again in"));
}

TEST_F(Matchmaking, OneAddressHoldsAFewSeatsForPlayersWhoHaveNotArrived) {
    Start({"waiting_seats_per_address=3"});
    // Made-up accounts, each in a campaign of its own, as the servers would fill with them.
    std::vector<Client> made;
    std::vector<int> ports;
    for (int i = 0; i < 3; ++i) {
        made.push_back(Player("made" + std::to_string(i)));
        // The three seats allowed are now taken. All clients here connect from the same machine,
        // so they count as one address.
        ports.push_back(made.back().Match("campaign"));
    }
    // A player's own seat doesn't keep their next search out.
    EXPECT_TRUE(made[0].Post("/match", made[0].MatchRequest("campaign")).Succeeded());

    const Client next = Player("next");
    const HttpReply refused = next.Post("/match", next.MatchRequest());
    EXPECT_EQ(refused.status, 429);
    EXPECT_THAT(refused.body, HasSubstr("Too many players search from this address: try again in"));
    // As a server ends whose player never came.
    kill(ServerAt(ports[1]).ProcessId(), SIGTERM);
    EXPECT_TRUE(WaitUntil([&] { return next.Post("/match", next.MatchRequest()).Succeeded(); }));
}

TEST_F(Matchmaking, AnEarlierTicketOfThePlayerNeitherSearchesNorTakesTheirSeat) {
    Start({});
    const Client ada = Player("ada");
    const Json earlier = ada.MatchRequest();
    // Fetched second but used first, which makes the ticket above outdated without its ever having
    // been used.
    const Json latest = ada.MatchRequest();
    const HttpReply found = ada.Post("/match", latest);
    ASSERT_TRUE(found.Succeeded()) << found.body;
    FakeServer& server = ServerAt(Json::Parse(found.body).At("Port").AsInt());
    const std::string digest = TicketDigest(json_record::Read<ClientRequest>(latest));

    // As whoever saw the ticket of her last match would send it, again and again.
    for (int i = 0; i < 8; ++i) {
        const HttpReply replay = ada.Post("/match", earlier);
        EXPECT_EQ(replay.status, 401);
        EXPECT_EQ(replay.body, "This player has searched with a newer match ticket since");
    }
    // The digest is that of the last announcement accepted for the player, so it would differ if a
    // replay had reached the server.
    EXPECT_EQ(server.Tickets().at(ada.id), digest);
    // Her own searches are still hers to make.
    EXPECT_EQ(Json::Parse(ada.Post("/match", latest).body).At("Port").AsInt(), server.Port());
}

TEST_F(Matchmaking, ATicketTakesNoSeatButItsOwnAndNoneOnceItsMatchHasBegunOrItsServerEnded) {
    Start({});
    const auto started = [&] {
        std::size_t count = 0;
        for (const auto& file : ListFiles(backend->DataDir() / "matches")) count += file.extension() == ".out" ? 1 : 0;
        return count;
    };
    const Client ada = Player("ada");
    const Client bob = Player("bob");
    const Json ticket = ada.MatchRequest();
    const HttpReply found = ada.Post("/match", ticket);
    ASSERT_TRUE(found.Succeeded()) << found.body;
    FakeServer& server = ServerAt(Json::Parse(found.body).At("Port").AsInt());
    // Sends the same ticket with another mode. The request is taken by value, so the original
    // stays as it was.
    const auto replay = [&](const Client& client, Json request, const std::string& mode) {
        return client.Post("/match",
                           request.Set("Category", Json::Object({{"GameMode", mode}, {"BuildVersion", "1.0.0"}})));
    };
    // Taken with Ada's server already running. The count further down allows one more, the server
    // for Bob, so none of the replays may have started any.
    const std::size_t before = started();

    // While Ada is heard from, whoever else has her ticket is told so, here and for any other mode, as often as they
    // like without using up her searches.
    server.HearFrom(ada.id);
    for (int i = 0; i < 3; ++i) {
        for (const char* mode : {"pvp", "other", "campaign"}) {
            const HttpReply reply = replay(ada, ticket, mode);
            EXPECT_EQ(reply.status, 409) << mode;
            EXPECT_EQ(reply.body, "The seat of this match ticket is held by a player who plays on") << mode;
        }
    }
    EXPECT_EQ(server.Seats(), std::set{ada.id});

    // Once her match has begun, and once it is over, the ticket finds nothing at all.
    server.Begin();
    for (const char* mode : {"pvp", "other"}) {
        const HttpReply reply = replay(ada, ticket, mode);
        EXPECT_EQ(reply.status, 401) << mode;
        EXPECT_EQ(reply.body, "The match of this ticket has begun or is over") << mode;
    }
    // Ada's match has begun, so Bob gets a server of his own, which is then ended before his
    // ticket is tried again.
    const Json bobs = bob.MatchRequest();
    FakeServer& other = ServerAt(Json::Parse(bob.Post("/match", bobs).body).At("Port").AsInt());
    kill(other.ProcessId(), SIGTERM);
    ASSERT_TRUE(WaitUntil([&] { return !other.IsRunning(); }));
    EXPECT_EQ(replay(bob, bobs, "pvp").body, "The match of this ticket has begun or is over");
    EXPECT_EQ(started(), before + 1);

    // Their new tickets find matches.
    EXPECT_NE(ada.Match(), server.Port());
    EXPECT_NE(bob.Match(), other.Port());
}

TEST_F(Matchmaking, ASearchForAnotherModeGivesUpTheSeatAtOnce) {
    Start({});
    const Client ada = Player("ada");
    FakeServer& duel = ServerAt(ada.Match());
    FakeServer& lesson = ServerAt(ada.Match("campaign"));
    // Checked without waiting: by the time the second search is answered, the first seat must
    // already be free. Otherwise the player would hold two, and someone could be paired with an
    // opponent who isn't coming.
    EXPECT_EQ(duel.Seats(), std::set<std::string>{});
    (void)ada.Match("other");
    EXPECT_EQ(lesson.Seats(), std::set<std::string>{});
    // The server that was left is still in use for pairing, so the next player of that mode is
    // sent there and no new one is started.
    EXPECT_EQ(ServerAt(Player("bob").Match()).Port(), duel.Port());
}

TEST_F(Matchmaking, EveryFileOfTheDataFolderIsItsOwnersWhateverItWasBefore) {
    using std::filesystem::perms;
    Start({});
    (void)Player("before").Match();
    ASSERT_EQ(backend->Running().Process().Stop(kPatienceSeconds), 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(backend->DataDir())) {
        // Opens up the files while the backend is stopped, as an earlier run with laxer
        // permissions might have left them. The restart has to tighten what exists, and not just
        // create new files correctly.
        std::filesystem::permissions(entry.path(), perms::group_read | perms::others_read,
                                     std::filesystem::perm_options::add);
    }
    std::filesystem::permissions(backend->DataDir(), perms::owner_all | perms::group_all | perms::others_all);
    backend->Restart();
    (void)Player("after").Match();

    std::set<std::string> kinds;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(backend->DataDir())) {
        kinds.insert(entry.path().extension());
        EXPECT_EQ(entry.status().permissions() & (perms::group_all | perms::others_all), perms::none) << entry.path();
    }
    EXPECT_EQ(std::filesystem::status(backend->DataDir()).permissions(), perms::owner_all);
    // Makes sure that the loop had something to look at: the server's log, its output and a key
    // must have been among the files.
    EXPECT_TRUE(kinds.contains(".log") && kinds.contains(".out") && kinds.contains(".key")) << Join(kinds, " ");
}

TEST_F(Matchmaking, ServerThatCannotStartIsARefusal) {
    // One program doesn't exist and the other, the standard command false, starts and ends at
    // once. The player gets 503 in both cases. Given as a test's own option, each replaces the
    // script.
    for (const char* program : {"server_program=/no/such/program", "server_program=false"}) {
        Start({program});
        const Client client = Player("client");
        EXPECT_EQ(client.Post("/match", client.MatchRequest()).status, 503) << program;
    }
}

TEST_F(Matchmaking, ShutdownEndsTheServersButACrashLeavesThem) {
    Start({});
    FakeServer& ended = ServerAt(Player("client").Match());
    EXPECT_EQ(backend->Running().Process().Stop(kPatienceSeconds), 0);
    // Checked right after the stop without waiting, so the backend must have ended and reaped its
    // servers before its own exit.
    EXPECT_FALSE(ended.IsRunning());

    backend->Restart();
    FakeServer& orphan = ServerAt(Player("client").Match());
    backend->Running().Process().Signal(SIGKILL);
    backend->Restart();  // which needs the port that the orphan must not have inherited
    EXPECT_TRUE(orphan.IsRunning());
    // After a crash no backend looks after this server, so the test ends it; otherwise it would
    // stay until its sleep runs out.
    kill(orphan.ProcessId(), SIGTERM);
}

}  // namespace
}  // namespace tarnex::backend
