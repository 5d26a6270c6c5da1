/*
 * Checks what a server sends about its objects and how each side takes what it receives, all in
 * one process and without sockets. Most tests change probes on the server, record a connection's
 * outgoing packets frame by frame, then reset the engine and play the recording to an offline
 * client, whose journal is compared. Others put hand-made messages straight into a mailbox, to see
 * which of them are refused.
 */
#include "base/random.h"
#include "net_fixture.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Bytes = std::vector<std::uint8_t>;

/// Runs a server with one offline connection, then turns the process into a client and plays it what was sent.
class ReplicationTest : public NetTest {
protected:
    void SetUp() override {
        NetServer::StartOffline();
        NetServer::ChangeScene("Arena");
        RunFrames();
        referee = Scenes::FindFirst<NetProbe>();
    }

    // Records one entry per call, even an empty one, and only for the given connection. What other
    // connections were sent stays in their own mailboxes and is never replayed.
    void EndFrame(const ConnectionPtr& connection) {
        RunFrames();
        frames.push_back(connection->Mail().TakeOutgoing());
    }

    // Resets the engine first, so the server's objects are gone and whatever a test finds
    // afterwards was built from the recorded packets alone. The server can't be used again after
    // this. Each recorded frame gets two engine frames before the next one is delivered, which
    // keeps the recorded order.
    std::vector<std::string> Replay() {
        Engine::Reset();
        Mailbox& mailbox = NetClient::StartOffline();
        for (const auto& frame : frames) {
            for (const Mailbox::Packet& packet : frame) mailbox.Accept(packet.bytes);
            RunFrames(2);
        }
        return TakeJournal();
    }

    // Borrows a mailbox to wrap the payload just as a real sender would, so that tests can feed
    // messages no well-behaved peer would send.
    static Bytes Framed(NetMessage number, const NetWriter& payload) {
        Mailbox mailbox;
        mailbox.Post(number, payload);
        return mailbox.TakeOutgoing().at(0).bytes;
    }

    Ref<NetProbe> referee;
    std::vector<std::vector<Mailbox::Packet>> frames;
};

TEST_F(ReplicationTest, TheFirstStateIsThereAtStartAndUpdatesGoToTheHook) {
    const Ref<NetProbe> unit = MakeSpawned("Unit");
    unit->GetObject().SetPosition({3, 4, 0});
    referee->score = 7;
    referee->mood = 1;
    referee->partner = unit->GetObject();
    const ConnectionPtr client = NetServer::ConnectOffline();
    EndFrame(client);
    EndFrame(client);
    // The second frame changes nothing, so nothing may be sent.
    EXPECT_THAT(frames.back(), IsEmpty());
    referee->mood = 2;
    unit->score = -5;
    EndFrame(client);

    // The first state is in place before OnStart and doesn't run the hook: the referee starts with
    // 7 and 1, without a mood line. The unit's later score of -5 has no hook, so it leaves no line
    // either and is checked on the copy.
    EXPECT_THAT(Replay(), ElementsAre("referee starts 7 1 paired", "unit starts 0 0", "referee mood 1 to 2"));
    const Ref<Object> copy = Scenes::FindFirst<NetProbe>()->partner;
    EXPECT_EQ(copy->GetComponent<NetProbe>()->score, -5);
    EXPECT_EQ(copy->Position(), Vec3(3, 4, 0));
    EXPECT_THAT(TakeWarnings(), IsEmpty());
}

TEST_F(ReplicationTest, ACallIsItsHashTheObjectAndTheArguments) {
    const ConnectionPtr client = NetServer::ConnectOffline();
    EndFrame(client);
    referee->Send<&NetProbe::RpcSay>("a");
    referee->Send<&NetProbe::RpcWhisper>(1);
    referee->score = 9;
    EndFrame(client);
    ASSERT_EQ(frames.back().size(), 2U);
    // The hash 70000 is 0x011170, seen here as 0x70, 0x11, 0x01 with the low byte first. The score
    // was set after the call and follows it, ending in the 9. RpcWhisper isn't among these bytes,
    // as its channel puts it in the second packet.
    EXPECT_EQ(frames.back()[0].bytes, (Bytes{8, 0, 2, 0, 250, 0x70, 0x11, 0x01, 1, 1, 0, 'a', 3, 0, 8, 0, 1, 1, 9}));
    EXPECT_EQ(frames.back()[1].channel, Channel::Unreliable);
}

TEST_F(ReplicationTest, ACallReachesItsOwnComponentEvenWhenInactive) {
    const ConnectionPtr client = NetServer::ConnectOffline(), other = NetServer::ConnectOffline();
    // LoudNetProbe derives from NetProbe, so the lookup finds all three in template order:
    // "first", "second", "third". The last one is disabled and the object inactive, so none of
    // them writes a start line, yet each must still get its calls.
    const auto stack = MakeSpawned("Stack")->GetObject().GetComponents<NetProbe>();
    stack[2]->Send<&NetProbe::RpcSay>("c");
    stack[1]->SendTo<&NetProbe::RpcSay>(client, "b");
    stack[1]->SendTo<&NetProbe::RpcSay>(other, "not for you");
    stack[0]->Send<&NetProbe::RpcSay>("a");
    stack[1]->mood = 4;
    EndFrame(client);
    EXPECT_THAT(Replay(), ElementsAre("third says c", "second says b", "first says a", "second mood 0 to 4",
                                      "referee starts 0 0"));
}

TEST_F(ReplicationTest, SpawnsCallsAndDestroysKeepTheirOrder) {
    const ConnectionPtr client = NetServer::ConnectOffline();
    EndFrame(client);
    const Ref<NetProbe> atOnce = Make("Unit");
    atOnce->Send<&NetProbe::RpcSay>("unspawned");
    // The unit has no identity on the network yet, so the client gets an empty reference and says
    // "none". The same call after Spawn finds the object.
    referee->Send<&NetProbe::RpcPoint>(atOnce->GetObject());
    NetServer::Spawn(atOnce->GetObject());
    atOnce->Send<&NetProbe::RpcPoint>(atOnce->GetObject());
    NetServer::Destroy(atOnce->GetObject());
    atOnce->Send<&NetProbe::RpcSay>("destroyed");

    const Ref<NetProbe> plain = MakeSpawned("Unit");
    MakeSpawned("Unit")->GetObject().SetParent(plain->GetObject());
    Destroy(plain->GetObject());
    // Destroy has already been called, but the call still has to reach the client ahead of the
    // removal. The child goes with its parent, which leaves only the referee at the end.
    plain->Send<&NetProbe::RpcSay>("last words");
    EndFrame(client);

    std::vector<std::string> journal = Replay();
    // Start lines of the units aren't what is tested here, so they are taken out and only the
    // order of the calls remains.
    std::erase(journal, "unit starts 0 0");
    EXPECT_THAT(journal,
                ElementsAre("referee starts 0 0", "referee says none", "unit says unit", "unit says last words"));
    EXPECT_EQ(Scenes::FindAll<NetProbe>().size(), 1U);
}

TEST_F(ReplicationTest, ARebuildShowsAndHidesAndThePlayerCanBeReplaced) {
    const ConnectionPtr client = NetServer::ConnectOffline();
    const Ref<NetProbe> first = Make("Secret"), second = MakeSpawned("Secret");
    first->score = 1;
    second->score = 2;
    NetServer::SetPlayer(client, first->GetObject());
    EndFrame(client);
    NetServer::SetPlayer(client, second->GetObject());
    EXPECT_EQ(first->OwnerConnection(), nullptr);
    // The first probe has lost its owner and is secret, so the rebuild leaves it no observer and
    // it vanishes from the client. Only the referee and the second probe are left to find after
    // the replay.
    first->GetComponent<NetObject>()->RebuildObservers();
    for (const bool secret : {true, false}) {
        referee->secret = secret;
        referee->GetComponent<NetObject>()->RebuildObservers();
        // Sent once while the referee is hidden and once when it is shown again. Only "back" may
        // arrive, and being shown again must not start the referee a second time.
        referee->Send<&NetProbe::RpcSay>(secret ? "hidden" : "back");
        EndFrame(client);
    }

    EXPECT_THAT(Replay(),
                ElementsAre("referee starts 0 0", "secret starts 1 0", "secret starts 2 0", "referee says back"));
    EXPECT_EQ(Scenes::FindAll<NetProbe>().size(), 2U);
    EXPECT_EQ(NetClient::Player()->GetComponent<NetProbe>()->score, 2);
}

TEST_F(ReplicationTest, SendingFromTheWrongSideIsAnError) {
    referee->Send<&NetProbe::CmdAdd>(std::vector{1});
    NetServer::Stop();
    referee->Send<&NetProbe::RpcSay>("a");
    EXPECT_THAT(TakeErrors(),
                ElementsAre("Command function CmdAdd called on server.", "RPC Function RpcSay called on client."));
}

TEST_F(ReplicationTest, OnlyAnIntactCommandFromTheOwnerRuns) {
    const ConnectionPtr owner = NetServer::ConnectOffline(), stranger = NetServer::ConnectOffline();
    const Ref<NetProbe> player = Make("Unit");
    NetServer::SetPlayer(owner, player->GetObject());
    const std::uint32_t id = player->NetId();
    const Bytes good = Framed(NetMessage::Command, PackMessage(100, id, std::vector{5}));

    stranger->Mail().Accept(good);
    // In order: a missing last byte, an object the sender doesn't own, an id nobody has, an
    // unknown hash, an extra value at the end, numbers in place of the list, a list of 20000, the
    // hash of an RPC, and a message of another kind.
    for (const Bytes& bad : {
             Bytes(good.begin(), good.end() - 1),
             Framed(NetMessage::Command, PackMessage(100, referee->NetId(), std::vector{5})),
             Framed(NetMessage::Command, PackMessage(100, 999, std::vector{5})),
             Framed(NetMessage::Command, PackMessage(101, id, std::vector{5})),
             Framed(NetMessage::Command, PackMessage(100, id, std::vector{5}, 0)),
             Framed(NetMessage::Command, PackMessage(100, id, 200, 0, 5)),
             Framed(NetMessage::Command, PackMessage(100, id, std::vector(20000, 1))),
             Framed(NetMessage::Command, PackMessage(70000, id, "a call is no command")),
             Framed(NetMessage::Destroy, PackMessage(id)),
         }) {
        owner->Mail().Accept(bad);
    }
    RunFrames();
    EXPECT_EQ(player->score + referee->score, 0);
    EXPECT_THAT(TakeJournal(), IsEmpty());
    // One for the stranger, and no more than a few for the owner's nine.
    const std::vector<std::string> warnings = TakeWarnings();
    EXPECT_THAT(warnings, testing::Each(HasSubstr("Dropped")));
    EXPECT_EQ(warnings.size(), 6U);

    // A burst is spread over frames, and none of it is lost.
    for (int i = 0; i < 100; ++i) owner->Mail().Accept(good);
    RunFrames();
    // All 100 commands would add 500. After the first run of frames some must have been handled
    // and some must still wait; after the second the sum is complete.
    EXPECT_THAT(player->score, testing::AllOf(testing::Gt(0), testing::Lt(500)));
    RunFrames();
    EXPECT_EQ(player->score, 500);
}

TEST_F(ReplicationTest, AClientSurvivesAnyDamageToWhatItIsSent) {
    const ConnectionPtr client = NetServer::ConnectOffline();
    EndFrame(client);
    NetServer::SetPlayer(client, Make("Secret")->GetObject());
    referee->partner = MakeSpawned("Stack")->GetObject();
    referee->Send<&NetProbe::RpcPoint>(referee->partner);
    NetServer::Destroy(MakeSpawned("Unit")->GetObject());
    EndFrame(client);

    RandomSource random(3);
    const Bytes intact = frames.back().at(0).bytes;
    for (int i = 0; i < 300; ++i) {
        // Starts from the intact packet each time, so damage doesn't pile up: every copy differs
        // in at most one byte. The fixed seed makes a failing run repeatable.
        frames.push_back({{Channel::Reliable, intact}});
        Bytes& bytes = frames.back()[0].bytes;
        At(bytes, random.Range(0, static_cast<int>(bytes.size()))) = static_cast<std::uint8_t>(random.Range(0, 12));
    }
    Replay();
    EXPECT_TRUE(NetClient::Connected());
    EXPECT_THAT(TakeWarnings(), testing::Not(IsEmpty()));
}

TEST_F(ReplicationTest, AClientGoesOnlyToTheScenesThatItPlaysIn) {
    struct Case {
        std::vector<std::string> playsIn;
        std::string named;
        std::string after;
    };
    WriteContent("scenes/Start.json", "{}");
    WriteContent("scenes/Empty.json", "{}");
    // An empty list permits the named scene, as the second case shows. "Empty" exists but isn't in
    // the list, and a blank name isn't either, so the client stays in "Start" and never becomes
    // ready.
    for (const auto& [playsIn, named, after] : {Case{{"Arena"}, "Arena", "Arena"}, Case{{}, "Arena", "Arena"},
                                                Case{{"Arena"}, "Empty", "Start"}, Case{{"Arena"}, "", "Start"}}) {
        Engine::Reset();
        Scenes::Load("Start");
        RunFrames();
        Mailbox& mailbox = NetClient::StartOffline(playsIn);
        mailbox.Accept(Framed(NetMessage::Scene, PackMessage(named, 1)));
        mailbox.Accept(Framed(NetMessage::Snapshot, {}));
        RunFrames(2);
        EXPECT_EQ(Scenes::CurrentName(), after) << named;
        EXPECT_EQ(NetClient::Ready(), after == named) << named;
        TakeWarnings();
    }
}

TEST(Networked, HashesThatCouldBeConfusedFail) {
    TypeInfo info(typeid(NetProbe));
    Type<NetProbe> type(info);
    // One off the 70000 that NetProbe gives RpcSay, which is too close to be accepted.
    EXPECT_THROW(Networked(type).Rpc<&NetProbe::RpcSay>("RpcNeighbour", 70001), Failure);
}

}  // namespace
}  // namespace tarnex
