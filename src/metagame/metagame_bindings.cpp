/*
 * Connects the rules library to the game by filling its static hooks: platform, random numbers,
 * events and log output. The lambdas capture nothing, so they depend on no object's lifetime, and
 * binding again merely assigns the same hooks.
 */
#include "metagame/metagame_bindings.h"

#include "foundation/extensions.h"
#include "metagame_rules/host.h"

namespace tarnex {

void MetagameBindings::Bind() {
    using TarnexMetagame::Host;
    using TarnexMetagame::Logger;

    Host::Platform = TarnexMetagame::Platform::Client;
    Host::Random = [](int min, int max) { return Random::Range(min, max); };
    Host::PostEvent = [](const std::string& name, const Json& data) {
        // Text values go in without their JSON quotes: {"a": 1, "b": "x"} is logged as a=1, b=x.
        const auto entry = [](const Json::Member& member) {
            return member.first + "=" + (member.second.IsString() ? member.second.AsString() : member.second.Dump());
        };
        // Data that is not an object leaves the part after the name empty.
        ZBLog::LogInfo("MetagameEvent: %: %", name, data.IsObject() ? StringSeparate(data.Members(), entry, ", ") : "");
    };

    Logger::EvtLogInfo = [](const std::string& text) { ZBLog::LogInfo("(METAGAME) %", text); };
    Logger::EvtLogWarning = [](const std::string& text) { ZBLog::LogWarning("(METAGAME) %", text); };
    Logger::EvtLogError = [](const std::string& text) { ZBLog::LogError("(METAGAME) %", text); };
    Logger::EvtLogException = [](const std::string& text, const std::exception& exception) {
        ZBLog::LogError("(METAGAME) %\n%", text, exception);
    };
}

TARNEX_REGISTER(MetagameBinder);

void MetagameBinder::OnCreate() {
    ZBBehaviour::OnCreate();
    MetagameBindings::Bind();
}

}  // namespace tarnex
