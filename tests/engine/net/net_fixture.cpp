/*
 * Implements a networked probe that turns what reaches it on a client into lines of one
 * process-wide journal, and the fixture that writes the scene and templates it lives in. Tests
 * change or call probes on the server, then compare the journal's wording and order with what a
 * client should have seen.
 */
#include "net_fixture.h"

#include "base/strings.h"

namespace tarnex {

TARNEX_REGISTER(NetProbe);
TARNEX_REGISTER(LoudNetProbe);

std::vector<std::string>& NetJournal() {
    static std::vector<std::string> journal;
    return journal;
}

void NetProbe::Describe(Type<NetProbe>& type) {
    type.Field<&NetProbe::label>("label").Field<&NetProbe::secret>("secret");
    Networked(type)
        .Rpc<&NetProbe::RpcSay>("RpcSay", 70000)
        .Rpc<&NetProbe::RpcPoint>("RpcPoint")
        .Rpc<&NetProbe::RpcWhisper>("RpcWhisper", Channel::Unreliable)
        .Command<&NetProbe::CmdAdd>("CmdAdd", 100)
        .Synced<&NetProbe::score>()
        .Synced<&NetProbe::mood, &NetProbe::OnMood>()
        .Synced<&NetProbe::partner>();
}

// Silent unless a client is active, so probes that start on a server leave no lines among those
// the tests compare.
void NetProbe::OnStart() {
    if (!NetClient::Active()) return;
    NetJournal().push_back(Printf("%s starts %d %d%s", label.c_str(), score, mood, partner ? " paired" : ""));
}

// Runs before the new value is stored: `mood` still holds the old one here, which is how the line
// can read "mood 1 to 2".
void NetProbe::OnMood(int value) { NetJournal().push_back(Printf("%s mood %d to %d", label.c_str(), mood, value)); }
void NetProbe::RpcSay(const std::string& text) { NetJournal().push_back(label + " says " + text); }
// Calls RpcSay as a plain local method, so nothing more is sent. A reference to an object that was
// not spawned when the call was sent arrives empty and is journalled as "none".
void NetProbe::RpcPoint(const Ref<Object>& target) {
    RpcSay(target ? target->GetComponent<NetProbe>()->label : "none");
}
void NetProbe::RpcWhisper(int number) { RpcSay(std::to_string(number)); }

void NetProbe::CmdAdd(const std::vector<int>& amounts) {
    for (const int amount : amounts) score += amount;
}

NetTest::NetTest() {
    UseOnlyWrittenContent();
    WriteContent("scenes/Arena.json", R"({"children": {"Referee": {"extends": "Unit", "components": {
        "NetProbe": {"label": "referee"}}}}})");
    WriteContent("templates/Unit.json", R"({"components": {"NetObject": {}, "NetProbe": {"label": "unit"}}})");
    WriteContent("templates/Secret.json", R"({"extends": "Unit", "components": {
        "NetProbe": {"label": "secret", "secret": true}}})");
    WriteContent("templates/Stack.json",
                 R"({"active": false, "components": {"NetObject": {}, "NetProbe": {"label": "first"},
        "LoudNetProbe": {"label": "second"}, "NetProbe#3": {"label": "third", "enabled": false}}})");
    NetJournal().clear();
}

Ref<NetProbe> NetTest::Make(std::string_view templatePath) {
    return Instantiate(Templates::Load(templatePath))->GetComponent<NetProbe>();
}

Ref<NetProbe> NetTest::MakeSpawned(std::string_view templatePath) {
    const Ref<NetProbe> probe = Make(templatePath);
    NetServer::Spawn(probe->GetObject());
    return probe;
}

}  // namespace tarnex
