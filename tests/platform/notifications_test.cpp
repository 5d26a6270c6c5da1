#include "platform/notifications.h"

#include <cstdlib>

#include "support/scene_test.h"
#include "support/temp_dir.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

class Reminders : public SceneTest {};

TEST_F(Reminders, TheDesktopGetsEachWordAsItIsAndATimerItCanCancelByName) {
    const std::string unit = LocalNotifications::UnitName(7);
    EXPECT_THAT(unit, MatchesRegex("tarnex-reminder-[0-9a-f]{12}-7"));
    EXPECT_EQ(LocalNotifications::UnitName(7), unit);

    EXPECT_THAT(LocalNotifications::DesktopScheduleCommand(unit, 60, "Tarnex", "--help $HOME; `rm -rf ~` 100%"),
                ElementsAre("systemd-run", "--user", "--quiet", "--collect", "--unit=" + unit, "--on-active=60s",
                            "--timer-property=AccuracySec=1s", "--", "busctl", "--user", "--", "call",
                            "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                            "org.freedesktop.Notifications", "Notify", "susssasa{sv}i", "Tarnex", "0", "", "Tarnex",
                            "--help $$HOME; `rm -rf ~` 100%", "0", "0", "-1"));
    EXPECT_THAT(LocalNotifications::DesktopScheduleCommand(unit, 0, "a", "b"), testing::Contains("--on-active=1s"));

    EXPECT_THAT(LocalNotifications::DesktopCancelCommand({unit}),
                ElementsAre("systemctl", "--user", "stop", "--", unit + ".timer"));
    const std::string installation = unit.substr(0, unit.rfind('-'));
    EXPECT_THAT(LocalNotifications::DesktopCancelCommand({}),
                ElementsAre("systemctl", "--user", "stop", "--", installation + "-*.timer"));
}

TEST_F(Reminders, WithoutAUserServiceManagerTheyAreOnlyRecorded) {
    const TempDir runtime;
    const auto keep = [](const char* name) {
        return std::getenv(name) ? std::optional(std::string(std::getenv(name))) : std::nullopt;
    };
    const std::optional<std::string> bus = keep("DBUS_SESSION_BUS_ADDRESS"), dir = keep("XDG_RUNTIME_DIR");
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (runtime.Path() / "bus").string()).c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    const LocalNotifications::Delivery delivery = LocalNotifications::DetectDelivery();
    for (const auto& [name, value] : {std::pair("DBUS_SESSION_BUS_ADDRESS", bus), std::pair("XDG_RUNTIME_DIR", dir)}) {
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    EXPECT_EQ(delivery, LocalNotifications::Delivery::Recorded);
}

}  // namespace
}  // namespace tarnex
