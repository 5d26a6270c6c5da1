/*
 * Runs the HTTP client and listener against each other over loopback, and each of them against raw
 * sockets that send what a well-behaved peer wouldn't: stalled, endless, contradictory or cut-off
 * messages. Most listeners echo the body back, so a reply shows what was understood. Later tests
 * cover a UDP sender, child processes and opening links. Anything that depends on another thread
 * is polled with a deadline or ordered by promises.
 */
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "base/child_process.h"
#include "base/error.h"
#include "base/gzip.h"
#include "base/http_client.h"
#include "base/http_listener.h"
#include "base/sockets.h"
#include "support/program.h"
#include "support/raw_socket.h"
#include "support/temp_dir.h"

namespace tarnex {
namespace {

using testing::AnyOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// Serves as the largest body for the listener in some tests and for the client in others, so that
// cases can sit exactly at the limit or one byte above it.
constexpr std::size_t kLimit = 10'000;

// Puts the x-prefix header in front of the body, which shows that headers arrive and that their
// names match whatever their case: a test sends X-Prefix. Without the header the reply is the bare
// body.
ServedReply Echo(const ServedRequest& request) {
    if (request.path == "/missing") return {404, "nothing here"};
    return {200, std::string(request.headers.Get("x-prefix")) + request.body};
}

class Http : public testing::Test {
protected:
    std::string Url(const std::string& path = "/") const { return HttpOrigin("127.0.0.1", listener.Port()) + path; }

    // No port is given here, so the tests ask the listener for the one it got.
    HttpListener listener{{.maxBodyBytes = kLimit, .transferSeconds = kPatienceSeconds}, Echo};
};

TEST_F(Http, CompletesOnlyInsidePumpOnThePumpingThread) {
    HttpClient client;
    std::optional<std::thread::id> thread;
    // The callback notes the thread it runs on; until it has run, the optional stays empty.
    const auto transfer = client.Send({.url = Url(), .headers = {{"X-Prefix", "a"}}, .body = "b"},
                                      [&](const HttpReply&) { thread = std::this_thread::get_id(); });
    // The transfer must finish without any Pump, which proves that the network work happens
    // elsewhere and just the completion waits for the pump.
    ASSERT_TRUE(WaitUntil([&] { return transfer->Progress() == 1; }));
    EXPECT_FALSE(thread || transfer->IsDone());

    // The comma pumps first and then tests, so each poll delivers whatever has arrived.
    ASSERT_TRUE(WaitUntil([&] { return client.Pump(), client.IsIdle(); }));
    EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_EQ(transfer->Reply().body, "ab");
}

TEST_F(Http, ThrowingCallbackLosesNoOtherCompletion) {
    HttpClient client;
    // All three callbacks throw, so a completion lost after a throw would leave the count short of
    // 3.
    for (int i = 0; i < 3; ++i) client.Send({.url = Url()}, [](const HttpReply&) { Fail("broken"); });
    int thrown = 0;
    EXPECT_TRUE(WaitUntil([&] {
        try {
            // A callback's exception comes out of Pump. The completions behind it must stay queued
            // for the next call, or IsIdle would be reached with fewer throws.
            client.Pump();
        } catch (const Failure&) {
            ++thrown;
        }
        return client.IsIdle();
    }));
    EXPECT_EQ(thrown, 3);
}

TEST_F(Http, TellsAnErrorStatusFromNoAnswer) {
    // An error status is still an answer: error stays empty, and the body is kept for the caller.
    const HttpReply missing = SendAndWait({.url = Url("/missing"), .method = "GET"});
    EXPECT_THAT(missing.error, IsEmpty());
    EXPECT_EQ(missing.FailureText(), "404 Not Found");
    EXPECT_EQ(missing.body, "nothing here");

    // Nothing listens on the first address, the second isn't HTTP, and the third gets 5000 bytes
    // echoed with room for 4999. None may pass on a status or part of a body.
    for (const HttpCall& call : {HttpCall{.url = HttpOrigin("127.0.0.1", FindFreePort())},
                                 HttpCall{.url = "file:///etc/passwd", .method = "GET"},
                                 HttpCall{.url = Url(), .body = std::string(5000, 'x'), .maxReplyBytes = 4999}}) {
        const HttpReply reply = SendAndWait(call);
        EXPECT_NE(reply.error, "") << call.url;
        EXPECT_EQ(reply.status, 0);
        EXPECT_THAT(reply.body, IsEmpty());
    }
}

TEST_F(Http, GzipWorksBothWaysInCapitals) {
    // Exactly kLimit bytes once unpacked, so the limit itself is still allowed.
    const std::string text(kLimit, 'x');
    const HttpReply reply = SendAndWait(
        {.url = Url(), .headers = {{"Content-Encoding", "GZIP"}, {"Accept-Encoding", "GZIP"}}, .body = Gzip(text)});
    EXPECT_EQ(reply.body, text);
    // The client hands over the unpacked body, but Content-Length remains that of the packed one.
    // Below 1000 for 10,000 bytes, it proves the reply was packed.
    EXPECT_LT(std::stoul(std::string(reply.headers.Get("Content-Length"))), kLimit / 10);
    // The header is dropped along with the packing, so that a caller doesn't unpack the body
    // twice.
    EXPECT_THAT(reply.headers.Get("Content-Encoding"), IsEmpty());
}

TEST_F(Http, RefusesOversizedAndDamagedBodiesAndServesTheNext) {
    const HttpHeaders packed{{"Content-Encoding", "gzip"}};
    // In turn: one byte too many, the same without a declared length, far too many, a small packed
    // body that unpacks to 100 times the limit, and a gzip stream that ends early. The chunked and
    // packed cases can't be refused by their declared length and must be caught while reading or
    // unpacking.
    for (const HttpCall& call :
         {HttpCall{.url = Url(), .body = std::string(kLimit + 1, 'x')},
          HttpCall{.url = Url(), .headers = {{"Transfer-Encoding", "chunked"}}, .body = std::string(kLimit + 1, 'x')},
          HttpCall{.url = Url(), .body = std::string(1000 * kLimit, 'x')},
          HttpCall{.url = Url(), .headers = packed, .body = Gzip(std::string(100 * kLimit, 'x'))},
          HttpCall{.url = Url(), .headers = packed, .body = Gzip("cut short").substr(0, 15)}}) {
        EXPECT_FALSE(SendAndWait(call).Succeeded()) << call.body.size();
        // A refusal must leave the listener able to serve the next call.
        EXPECT_EQ(SendAndWait({.url = Url(), .body = "next"}).body, "next");
    }
}

TEST_F(Http, ClosesOnAnEndlessHead) {
    const RawSocket flood(SOCK_STREAM, listener.Port(), connect);
    flood.Write("POST / HTTP/1.1\r\nX-Long: ");
    // Write fails once the listener has closed. Waiting for just half of the transfer time shows
    // that the size of the head ended the connection, not the clock.
    EXPECT_TRUE(WaitUntil([&] { return !flood.Write(std::string(4096, 'x')); }, kPatienceSeconds / 2));
}

TEST(HttpListener, ClosesAStalledAndADrippingConnection) {
    // Short enough to expire during the test. It covers the whole transfer and not the gap between
    // bytes, so steady dripping doesn't extend it.
    const HttpListener listener({.transferSeconds = 0.2}, Echo);
    const RawSocket stalled(SOCK_STREAM, listener.Port(), connect);
    const RawSocket dripping(SOCK_STREAM, listener.Port(), connect);
    dripping.Write("POST / HTTP/1.1\r\nContent-Length: 100000\r\n\r\n");

    // Each poll sends one byte of the 100,000 declared. The connection is never idle for long, yet
    // it must be closed.
    EXPECT_TRUE(WaitUntil([&] { return !dripping.Write("x"); }));
    // The stalled connection sent nothing at all, so either a plain close or a 400 will do.
    EXPECT_THAT(stalled.Read(), AnyOf(IsEmpty(), StartsWith("HTTP/1.1 400")));
}

TEST(HttpListener, ClosesAConnectionWhoseHeadIsLateThoughTheTransferMayTakeLong) {
    // The two limits are far apart, so a close within the test can only come from the one on the
    // head.
    const HttpListener listener({.headSeconds = 0.5, .transferSeconds = 600}, Echo);
    const RawSocket slowBody(SOCK_STREAM, listener.Port(), connect);
    // The blank line ends the head here, leaving two of the four body bytes to come.
    slowBody.Write("POST / HTTP/1.1\r\nContent-Length: 4\r\n\r\npi");
    const RawSocket late(SOCK_STREAM, listener.Port(), connect);
    // The head lacks its final blank line, so it remains unfinished.
    late.Write("POST / HTTP/1.1\r\nContent-Length: 4\r\n");

    EXPECT_TRUE(late.ClosesWithin(kPatienceSeconds / 2));
    // Its head came in time, so its body may still come.
    slowBody.Write("ng");
    EXPECT_THAT(slowBody.ReadAll(), EndsWith("\r\n\r\nping"));
}

constexpr std::uint32_t kOtherAddress = INADDR_LOOPBACK + 1;  // 127.0.0.2

// Opens a new connection for each call and reads until the listener closes it. The call itself
// counts towards the limits under test: one connection, and 4 bytes of body.
std::string Ask(int port, std::uint32_t from = INADDR_LOOPBACK) {
    const RawSocket caller(SOCK_STREAM, port, connect, from);
    caller.Write("POST /x HTTP/1.1\r\nContent-Length: 4\r\n\r\nping");
    return caller.ReadAll();
}

TEST(HttpListener, SilentConnectionsDelayNoRequest) {
    // They would hold every handler thread for a minute if a waiting connection took one.
    const HttpListener listener({.threads = 2, .headSeconds = 600, .transferSeconds = 600}, Echo);
    std::vector<RawSocket> silent;
    // 50 connections against two handler threads, with time limits too long to free any of them
    // during the test.
    for (int i = 0; i < 50; ++i) silent.emplace_back(SOCK_STREAM, listener.Port(), connect, kOtherAddress);
    // One of them has a complete head and half a body, so waiting for a body mustn't take a thread
    // either.
    silent.front().Write("POST / HTTP/1.1\r\nContent-Length: 100\r\n\r\nhalf a bo");

    const HttpReply reply = SendAndWait(
        {.url = HttpOrigin("127.0.0.1", listener.Port()), .body = "answered", .timeoutSeconds = kPatienceSeconds / 4});
    EXPECT_EQ(reply.body, "answered") << reply.error;
}

TEST(HttpListener, RefusesConnectionsOverTheLimitsClearlyAndServesAgainOnceTheyClose) {
    // The limit per address is below the total, so one address can fill its share and leave room
    // for another. Both time limits are too long to end a held connection.
    const HttpListener listener(
        {.headSeconds = 600, .transferSeconds = 600, .maxConnections = 6, .maxConnectionsPerAddress = 4}, Echo);
    const int port = listener.Port();
    std::vector<RawSocket> held;
    for (int i = 0; i < 4; ++i) held.emplace_back(SOCK_STREAM, port, connect, kOtherAddress);
    // The listener counts a connection once it has taken it, which may come after the connect.
    ASSERT_TRUE(WaitUntil([&] { return Ask(port, kOtherAddress).find("503") != std::string::npos; }));
    const std::string refusal = Ask(port, kOtherAddress);
    EXPECT_THAT(refusal, StartsWith("HTTP/1.1 503 Service Unavailable\r\n"));
    EXPECT_THAT(refusal, EndsWith("\r\n\r\nToo many connections from this address"));
    // With four held, this caller is the fifth of six and the first from its address, so it is
    // served.
    EXPECT_THAT(Ask(port), EndsWith("\r\n\r\nping"));

    // The connection just answered may be counted a moment longer than its caller waits, and one held meanwhile then
    // refused: hold more until the listener refuses twice in a row.
    int refusals = 0;
    // The predicate changes the state it waits for: each answered call adds one more held
    // connection from the main address and restarts the count. The text matched ends right after
    // "connections", so a refusal for the address alone doesn't count.
    ASSERT_TRUE(WaitUntil([&] {
        if (Ask(port).ends_with("\r\n\r\nToo many connections")) return ++refusals == 2;
        refusals = 0;
        held.emplace_back(SOCK_STREAM, port, connect);
        return false;
    }));

    // Destroying the sockets closes them, but the listener notices that a little later, hence the
    // polling that follows.
    held.clear();
    EXPECT_TRUE(WaitUntil([&] { return Ask(port, kOtherAddress).ends_with("\r\n\r\nping"); }));
}

TEST(HttpListener, RefusesBodiesOverTheirShareOfMemoryClearlyAndServesAgainOnceTheyEnd) {
    // One unfinished body of 10,000 bytes leaves 3 for its address, so a request with 4 is just
    // too large: 10,004 against 10,003. Two such bodies leave 3 of the total: 20,004 against
    // 20,003.
    const HttpListener listener({.maxBodyBytes = kLimit,
                                 .transferSeconds = 600,
                                 .maxBodyBytesAtOnce = 2 * kLimit + 3,
                                 .maxBodyBytesAtOncePerAddress = kLimit + 3},
                                Echo);
    const int port = listener.Port();
    // One body declared in full and one chunk by chunk, both left unfinished; the asking body has 4 bytes.
    std::vector<RawSocket> held;
    held.emplace_back(SOCK_STREAM, port, connect, kOtherAddress);
    // Just nine bytes are sent, yet the refusals that follow show that the whole declared length
    // is counted at once.
    held.back().Write("POST /x HTTP/1.1\r\nContent-Length: " + std::to_string(kLimit) + "\r\n\r\nhalf a bo");
    ASSERT_TRUE(WaitUntil([&] { return Ask(port, kOtherAddress).find("503") != std::string::npos; }));
    EXPECT_THAT(Ask(port, kOtherAddress), EndsWith("\r\n\r\nToo much is being sent at once from this address"));
    // Another address has its own share, and the total stands at 10,004 of 20,003.
    EXPECT_THAT(Ask(port), EndsWith("\r\n\r\nping"));

    // Chunk sizes are written in hex, so 10,000 becomes 2710. to_chars adds no terminator; the end
    // it returns marks how much of the array is text.
    std::array<char, 16> chunkSize{};
    char* sizeEnd = std::to_chars(chunkSize.data(), chunkSize.data() + chunkSize.size(), kLimit, 16).ptr;
    held.emplace_back(SOCK_STREAM, port, connect);
    held.back().Write("POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" +
                      std::string(chunkSize.data(), sizeEnd) + "\r\nhalf a bo");
    ASSERT_TRUE(WaitUntil([&] { return Ask(port).find("503") != std::string::npos; }));
    // The main address is now over its own share too, 10,004 against 10,003, but the reply names
    // the total: that reason comes first when both apply.
    EXPECT_THAT(Ask(port), EndsWith("\r\n\r\nToo much is being sent at once"));

    held.clear();
    EXPECT_TRUE(WaitUntil([&] { return Ask(port).ends_with("\r\n\r\nping"); }));
    EXPECT_THAT(Ask(port, kOtherAddress), EndsWith("\r\n\r\nping"));
}

TEST(HttpListener, AnswersARequestItCannotReadWithItsReason) {
    const HttpListener listener({.maxBodyBytes = kLimit}, Echo);
    const std::string longHead = "POST / HTTP/1.1\r\nX-Long: " + std::string(20'000, 'x') + "\r\n\r\n";
    // Declares one byte over the limit and sends no body, so the refusal must come from the head
    // alone.
    const std::string hugeBody = "POST / HTTP/1.1\r\nContent-Length: " + std::to_string(kLimit + 1) + "\r\n\r\n";
    for (const auto& [sent, status] : std::vector<std::pair<std::string, std::string>>{
             {longHead, "431"},
             {hugeBody, "413"},
             {"GET\r\n\r\n", "400"},
             {"PATCH / HTTP/1.1\r\n\r\n", "405"},
             {"POST / HTTP/1.1\r\nContent-Length: x\r\n\r\n", "400"},
             // Framings that a proxy in front may read another way.
             {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked, identity\r\n\r\n"
              "4\r\nping\r\n0\r\n\r\n",
              "400"},
             {"POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n"
              "Content-Length: 4\r\n\r\nping",
              "400"},
             {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n"
              "Content-Length: 4\r\n\r\n4\r\nping\r\n0\r\n\r\n",
              "400"},
             {"POST / HTTP/1.1\r\nContent-Length: 4\r\n"
              "Transfer-Encoding: chunked\r\n\r\n4\r\nping\r\n0\r\n\r\n",
              "400"}}) {
        const RawSocket caller(SOCK_STREAM, listener.Port(), connect);
        caller.Write(sent);
        // ReadAll returns at the end of the connection, so this also needs the listener to close
        // after refusing. The start of the request is printed to tell the cases apart.
        EXPECT_THAT(caller.ReadAll(), StartsWith("HTTP/1.1 " + status)) << sent.substr(0, 40);
    }
}

TEST(HttpListener, HandsARequestOnAndAnswersItFromWhicheverThreadHasTheAnswer) {
    std::mutex mutex;
    std::vector<std::pair<ServedRequest, HttpListener::Responder>> held;
    // Shows the ways to deal with a responder: call it at once, give it work to do with Later,
    // throw, let it go unused, or keep it. The last two differ only in whether it outlives this
    // call.
    const auto handOn = [&](ServedRequest request, HttpListener::Responder respond) {
        if (request.path == "/now") return respond({200, request.body});
        if (request.path == "/waits") return respond.Later([] { return ServedReply{200, "waited"}; });
        if (request.path == "/throws") Fail("broken");
        // The responder is destroyed without an answer, and the caller must get a 500 instead of
        // waiting until it times out.
        if (request.path == "/dropped") return;
        // The listener calls this from its own threads while the test thread takes requests out,
        // so both sides lock.
        const std::lock_guard lock(mutex);
        held.emplace_back(std::move(request), std::move(respond));
    };
    // Held by pointer so that the test can destroy the listener while a request is still open. The
    // HandOn wrapper picks the constructor for handlers that answer through a responder.
    auto listener = std::make_unique<HttpListener>(HttpListener::Settings{.maxBodyBytes = 100 * kLimit},
                                                   HttpListener::HandOn(handOn));
    const std::string url = HttpOrigin("127.0.0.1", listener->Port());
    const auto send = [&](const std::string& path, const std::string& body = "") {
        return SendAndWait({.url = url + path, .body = body});
    };
    EXPECT_EQ(send("/now", "ping").body, "ping");
    EXPECT_EQ(send("/waits").body, "waited");
    EXPECT_EQ(send("/throws").status, 500);
    EXPECT_EQ(send("/dropped").status, 500);

    // Packed both ways, and answered from another thread once the request has been handed on.
    const std::string text(10 * kLimit, 'x');
    // SendAndWait blocks until the reply comes, and this test has to give that reply, so the call
    // needs a thread of its own.
    std::future<HttpReply> later = std::async(std::launch::async, [&] {
        return SendAndWait({.url = url + "/later",
                            .headers = {{"Content-Encoding", "gzip"}, {"Accept-Encoding", "gzip"}},
                            .body = Gzip(text)});
    });
    // Moves the pair out under the lock, so the responder can be used without it. The result is
    // empty if nothing arrived in time, which the callers check before going on.
    const auto takeHeld = [&] {
        std::optional<std::pair<ServedRequest, HttpListener::Responder>> taken;
        EXPECT_TRUE(WaitUntil([&] {
            const std::lock_guard lock(mutex);
            if (held.empty()) return false;
            taken.emplace(std::move(held.back()));
            held.pop_back();
            return true;
        }));
        return taken;
    };
    auto taken = takeHeld();
    ASSERT_TRUE(taken);
    // A thread the listener has never seen gives the answer. The join ends it before the variable
    // it refers to goes away.
    std::thread([&taken] { taken->second({200, taken->first.body}); }).join();
    const HttpReply reply = later.get();
    EXPECT_EQ(reply.body, text);
    // The reply is packed although it was given outside the handler: below 10,000 bytes for a text
    // of 100,000.
    EXPECT_LT(std::stoul(std::string(reply.headers.Get("Content-Length"))), text.size() / 10);

    // The listener isn't gone before a request handed on is answered.
    std::future<HttpReply> unanswered = std::async(std::launch::async, [&] { return send("/held"); });
    auto last = takeHeld();
    ASSERT_TRUE(last);
    // Destroying the listener blocks, so it runs on another thread while this one still holds the
    // responder.
    std::future<void> gone = std::async(std::launch::async, [&] { listener.reset(); });
    // Still waiting after 200 milliseconds means that the destructor is held up by the open
    // request.
    EXPECT_EQ(gone.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    // The answer lets the destructor finish, but it comes too late to reach the caller, whose call
    // must fail rather than hang.
    last->second({200, "late"});
    gone.get();
    EXPECT_FALSE(unanswered.get().Succeeded());
}

TEST(HttpListener, HandsRequestsOnInTheOrderTheyWereReadThoughAPackedOneIsUnpackedFirst) {
    // The one handler thread is held while a packed request and then a plain one are read, so the packed one can't
    // be unpacked until after the plain one is whole.
    std::mutex mutex;
    std::vector<std::string> handedOn;
    // One promise tells the test that the handler thread is occupied, the other lets that thread
    // go.
    std::promise<void> holding;
    std::promise<void> release;
    // A shared future can be copied, which lets the handler and the work it passes to Later each
    // hold one.
    const auto handOn = [&, released = release.get_future().share()](ServedRequest request,
                                                                     HttpListener::Responder respond) {
        {
            // The inner block frees the lock before the request is answered.
            const std::lock_guard lock(mutex);
            handedOn.push_back(request.path);
        }
        if (request.path != "/hold") return respond({200, request.body});
        // Later runs this on a handler thread, and there is just one, so nothing else can be
        // unpacked until release is set.
        respond.Later([&holding, released] {
            holding.set_value();
            released.wait();
            return ServedReply{200, "held"};
        });
    };
    const HttpListener listener({.threads = 1}, HttpListener::HandOn(handOn));
    const RawSocket hold(SOCK_STREAM, listener.Port(), connect);
    hold.Write("POST /hold HTTP/1.1\r\nContent-Length: 0\r\n\r\n");
    // Without this wait the packed request might be unpacked before the thread is held, and the
    // order would prove nothing.
    holding.get_future().wait();

    const std::string packed = Gzip("first");
    const RawSocket first(SOCK_STREAM, listener.Port(), connect);
    first.Write("POST /packed HTTP/1.1\r\nContent-Encoding: gzip\r\nContent-Length: " + std::to_string(packed.size()) +
                "\r\n\r\n" + packed);
    const RawSocket second(SOCK_STREAM, listener.Port(), connect);
    second.Write("POST /plain HTTP/1.1\r\nContent-Length: 6\r\n\r\nsecond");
    // Its refusal comes from the network thread once it has read the two before it.
    const RawSocket unreadable(SOCK_STREAM, listener.Port(), connect);
    unreadable.Write("GET\r\n\r\n");
    // Waiting for the refusal makes sure both earlier requests have been read before the thread is
    // let go.
    EXPECT_THAT(unreadable.ReadAll(), StartsWith("HTTP/1.1 400"));
    release.set_value();

    EXPECT_THAT(first.ReadAll(), EndsWith("\r\n\r\nfirst"));
    EXPECT_THAT(second.ReadAll(), EndsWith("\r\n\r\nsecond"));
    EXPECT_THAT(hold.ReadAll(), EndsWith("\r\n\r\nheld"));
    const std::lock_guard lock(mutex);
    // /plain was ready first, since it needs no unpacking, but it must wait behind /packed.
    EXPECT_THAT(handedOn, testing::ElementsAre("/hold", "/packed", "/plain"));
}

TEST_F(Http, BusyPortIsReported) {
    // The fixture's listener already holds the port, so the constructor of the second one must
    // throw.
    EXPECT_THAT([&] { HttpListener({.port = listener.Port()}, Echo); },
                testing::ThrowsMessage<Failure>(HasSubstr("in use")));
}

TEST(HttpClient, GivesUpOnASilentServerByTimeOutOrAbort) {
    std::promise<void> release;
    // The handler blocks until the test sets the promise, so neither call can get an answer before
    // it ends for its own reason.
    const HttpListener silent({}, [released = release.get_future().share()](const ServedRequest&) {
        released.wait();
        return ServedReply{};
    });
    const std::string url = HttpOrigin("127.0.0.1", silent.Port());

    HttpClient client;
    const auto timed = client.Send({.url = url, .timeoutSeconds = 0.05});
    // Has no short time-out, so it can only end this soon through Abort.
    const auto aborted = client.Send({.url = url});
    aborted->Abort();
    const bool ended = WaitUntil([&] { return client.Pump(), client.IsIdle(); });
    // Set before the assertion, which returns on failure: the listener would otherwise be
    // destroyed with its handlers still blocked.
    release.set_value();

    ASSERT_TRUE(ended);
    EXPECT_THAT(timed->Reply().error, HasSubstr("Timeout"));
    EXPECT_THAT(aborted->Reply().error, HasSubstr("aborted"));
}

/// Answers each connection with the next canned text, sent in the pieces given, and then closes it.
class CannedServer {
public:
    explicit CannedServer(std::vector<std::vector<std::string>> answers) : id(socket(AF_INET, SOCK_STREAM, 0)) {
        // Port 0 lets the system choose a free one, which getsockname reads back below.
        const sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}};
        Check(bind(id, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && listen(id, 8) == 0,
              "No socket");
        sockaddr_in bound{};
        socklen_t size = sizeof bound;
        getsockname(id, reinterpret_cast<sockaddr*>(&bound), &size);
        port = ntohs(bound.sin_port);
        // Starts after listen, so clients can connect at once and queue until accepted.
        // Connections are handled one by one, which keeps answers and requests in step with the
        // calls.
        thread = std::thread([this, answers = std::move(answers)] {
            for (const auto& pieces : answers) {
                const int caller = accept(id, nullptr, nullptr);
                // accept fails once the destructor shuts the socket down, which ends the thread
                // even if some answers were never asked for.
                if (caller < 0) return;
                std::string head;
                // Reads byte by byte so as to stop exactly at the blank line and leave the body in
                // the socket.
                for (char byte = 0; !head.ends_with("\r\n\r\n") && recv(caller, &byte, 1, 0) == 1;) head += byte;
                char body = 0;  // the one byte each call sends, read so that closing resets nothing
                if (recv(caller, &body, 1, 0) == 1) head += body;
                requests.push_back(head);
                // A client that refuses a long reply may hang up midway. Without MSG_NOSIGNAL the
                // next send would raise SIGPIPE and end the whole test program.
                for (const std::string& piece : pieces) send(caller, piece.data(), piece.size(), MSG_NOSIGNAL);
                close(caller);
            }
        });
    }
    // The order matters: shutdown wakes a thread blocked in accept, join waits for it, and close
    // comes last so that the descriptor's number can't be reused while the thread still uses it.
    ~CannedServer() {
        shutdown(id, SHUT_RDWR);
        thread.join();
        close(id);
    }

    [[nodiscard]] std::string Url() const { return HttpOrigin("127.0.0.1", port) + "/path?x=1"; }
    std::vector<std::string> requests;  ///< Their heads; read only after the replies.

private:
    int id;
    int port = 0;
    std::thread thread;
};

TEST(PlainHttpClient, ReadsEveryWayOfEndingABodyAndRefusesWhatItCannotRead) {
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    struct Case {
        std::vector<std::string> pieces;
        std::string body;  ///< Empty for a reply that must fail.
    };
    // Bodies end by length, by a last chunk or by the close, some split over two sends so that a
    // single read isn't enough. The failures are a short body, a bad length, bodies over the limit
    // before and after unpacking, an endless header, a reply that isn't HTTP and a close without a
    // word.
    const std::vector<Case> cases = {
        {{ok + "Content-Length: 5\r\n\r\nhel", "lo"}, "hello"},
        {{ok + "Transfer-Encoding: chunked\r\n\r\n3\r\nhel\r\n", "2\r\nlo\r\n0\r\n\r\n"}, "hello"},
        {{ok + "Connection: close\r\n\r\nhel", "lo"}, "hello"},
        {{ok + "Content-Encoding: gzip\r\n\r\n" + Gzip("hello")}, "hello"},
        {{ok + "Content-Length: 9\r\n\r\ncut"}, ""},
        {{ok + "Content-Length: x\r\n\r\nhello"}, ""},
        {{ok + "Content-Length: 20000\r\n\r\n" + std::string(20000, 'x')}, ""},
        {{ok + "Content-Encoding: gzip\r\n\r\n" + Gzip(std::string(20000, 'x'))}, ""},
        {{ok + "X-Long: " + std::string(100'000, 'x') + "\r\n\r\n"}, ""},
        {{"nonsense\r\n\r\n"}, ""},
        {{}, ""},
    };
    std::vector<std::vector<std::string>> answers;
    // The server gives its answers in this order, so the loop below must make exactly one call for
    // each row.
    for (const Case& row : cases) answers.push_back(row.pieces);
    CannedServer server(answers);
    for (const Case& row : cases) {
        const HttpReply reply = SendAndWait({.url = server.Url(), .body = "b", .maxReplyBytes = kLimit});
        const std::string shown = row.pieces.empty() ? "(closed)" : row.pieces.front().substr(0, 60);
        if (row.body.empty()) {
            EXPECT_NE(reply.error, "") << shown;
            // The reply with 3 of its 9 bytes must not pass on those three as if they were the
            // body.
            EXPECT_THAT(reply.body, IsEmpty()) << shown;
        } else {
            EXPECT_EQ(reply.body, row.body) << shown << reply.error;
            EXPECT_EQ(reply.status, 200);
            EXPECT_THAT(reply.headers.Get("Content-Encoding"), IsEmpty());
        }
    }
    // The query stays in the request line, and Host carries the port, as it isn't the default one.
    EXPECT_THAT(server.requests.front(), StartsWith("POST /path?x=1 HTTP/1.1\r\nHost: 127.0.0.1:"));
    EXPECT_THAT(server.requests.front(), HasSubstr("\r\nConnection: close\r\n"));
}

TEST(PlainHttpClient, RefusesAddressesItCannotReach) {
    // Schemes the client can't speak, a port above 65535, an unclosed bracket, an empty host and a
    // space in the host.
    for (const char* url : {"https://127.0.0.1/", "ftp://127.0.0.1/", "http://127.0.0.1:99999/", "http://[::1/",
                            "http:///", "http://a b/"}) {
        EXPECT_NE(SendAndWait({.url = url, .timeoutSeconds = kPatienceSeconds}).error, "") << url;
    }
    EXPECT_EQ(SendAndWait({.url = "https://127.0.0.1/"}).error, "The game server speaks plain HTTP");
}

TEST(UdpSender, DeliversADatagram) {
    const int port = FindFreePort();
    // Bound before the send, because a datagram to a port without a receiver is lost. Once bound,
    // the system keeps it until Read.
    const RawSocket receiver(SOCK_DGRAM, port, bind);
    ASSERT_TRUE(UdpSender("localhost", port).Send("hello"));
    EXPECT_EQ(receiver.Read(), "hello");
}

TEST(ChildProcess, ReportsHowItEnded) {
    EXPECT_EQ(ChildProcess({"sh", "-c", "exit 3"}, "/dev/null").Wait(kPatienceSeconds), 3);
    // A child ended by a signal reports 128 plus its number, as shells do: 128 + 15 = 143 for
    // SIGTERM.
    EXPECT_EQ(ChildProcess({"sleep", "1000"}, "/dev/null").Stop(kPatienceSeconds), 128 + SIGTERM);
    // A program that can't be started is reported by the constructor, not by a later exit code.
    EXPECT_THROW(ChildProcess({"/no/such/program"}, "/dev/null"), Failure);
}

/// Children of this process that have ended and are still waiting to be reaped.
int ZombieChildren() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream file(entry.path() / "stat");
        std::string line;
        // Many entries in /proc aren't processes, and a process may end while the folder is being
        // read, so a missing stat file is skipped.
        if (!std::getline(file, line)) continue;
        // "pid (name) state parent ...", where the name may hold spaces and parentheses.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        int parent = 0;
        rest >> state >> parent;
        if (state == 'Z' && parent == getpid()) ++count;
    }
    return count;
}

TEST(OpenLink, RefusesAnythingButAWebOrMailLink) {
    for (const char* url : {"", "--help", "/etc/passwd", "file:///etc/passwd"}) EXPECT_FALSE(OpenLink(url)) << url;

    const TempDir programs;
    // A link to /bin/true takes the place of the real opener, so the test opens no browser and the
    // opener ends at once.
    std::filesystem::create_symlink("/bin/true", programs.Path() / "xdg-open");
    // Copied into a string, since the pointer from getenv may no longer be valid after setenv.
    const std::string path = std::getenv("PATH");
    // Replaces the whole search path, so that no xdg-open but the one linked above can be found.
    setenv("PATH", programs.Path().c_str(), 1);
    for (const char* url : {"https://example.org", "mailto:help@example.org"}) EXPECT_TRUE(OpenLink(url)) << url;
    // Put back for whatever runs later in this process, such as tests that start sh and sleep by
    // name.
    setenv("PATH", path.c_str(), 1);
    // Each opener is reaped once it ends, not left as a zombie until the game quits.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // An opener ends in its own time, and reaping follows after that, so the count is polled for
    // up to 30 seconds.
    while (ZombieChildren() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(ZombieChildren(), 0);
}

}  // namespace
}  // namespace tarnex
