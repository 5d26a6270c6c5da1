#include "platform/notifications.h"

#include "base/clock.h"
#include "base/json_record.h"
#include "base/preferences.h"
#include "base/random.h"

namespace tarnex {
namespace {

constexpr const char* kScheduleKey = "platform-notifications";
constexpr const char* kLastNumberKey = "platform-last-notification";
constexpr const char* kTokenKey = "platform-push-token";

using Entries = std::vector<LocalNotifications::Entry>;

Entries Load() { return json_record::Read<Entries>(Json::Parse(Preferences::GetString(kScheduleKey, "[]"))); }

void Store(const Entries& entries) { Preferences::SetString(kScheduleKey, json_record::Write(entries).Dump()); }

}  // namespace

int LocalNotifications::Schedule(std::int64_t delaySeconds, std::string title, std::string message) {
    const int number = Preferences::GetInt(kLastNumberKey) + 1;
    Preferences::SetInt(kLastNumberKey, number);
    Entries entries = Load();
    entries.push_back({number, Clock::UtcSeconds() + delaySeconds, std::move(title), std::move(message)});
    Store(entries);
    return number;
}

void LocalNotifications::Cancel(int number) {
    Entries entries = Load();
    std::erase_if(entries, [&](const Entry& entry) { return entry.number == number; });
    Store(entries);
}

void LocalNotifications::CancelAll() { Preferences::DeleteKey(kScheduleKey); }

void LocalNotifications::ClearDisplayed() { Store(Scheduled()); }

Entries LocalNotifications::Scheduled() {
    Entries entries = Load();
    std::erase_if(entries, [](const Entry& entry) { return entry.dueUtcSeconds <= Clock::UtcSeconds(); });
    return entries;
}

void PushMessaging::RequestToken() {
    if (!Preferences::HasKey(kTokenKey)) Preferences::SetString(kTokenKey, "local-" + NewUuid());
    TokenReceived.FireIsolated(Preferences::GetString(kTokenKey));
}

}  // namespace tarnex
