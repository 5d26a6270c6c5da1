/*
 * Exercises the services that stand between the program and the system: text parsing, clocks,
 * wake-ups, random numbers, the engine log, options and preferences. Several of them are reached
 * through static calls and keep state for the whole process, so the tests put back what they
 * change, by a scoped object, a Close or an explicit restore. Preferences work in a temporary
 * folder, and log listeners record what was reported.
 */
#include <gmock/gmock.h>

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <stdexcept>
#include <thread>

#include "base/clock.h"
#include "base/files.h"
#include "base/log.h"
#include "base/preferences.h"
#include "base/printable.h"
#include "base/program_options.h"
#include "base/random.h"
#include "base/strings.h"
#include "base/wake_up.h"
#include "support/temp_dir.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(Strings, NumbersMustBeWholeTextsThatFit) {
    EXPECT_EQ(ParseInt(" +12 "), 12);
    // The last text is one more than the largest int, and must fail instead of wrapping.
    for (const char* bad : {"", "1x", "1.5", "+-1", "2147483648"}) EXPECT_FALSE(ParseInt(bad)) << bad;
    // 1e60 would fit a double but not a float, whose limit is about 3.4e38.
    for (const char* bad : {"nan", "inf", "1e60"}) EXPECT_FALSE(ParseFloat(bad)) << bad;
}

TEST(Strings, DecodersRefuseMalformedInput) {
    // Seven bytes leave one over after two groups of three, hence the two padding signs.
    EXPECT_EQ(ToBase64("Tarnex!"), "VGFybmV4IQ==");
    EXPECT_EQ(FromBase64("VGFybmV4IQ=="), "Tarnex!");
    EXPECT_EQ(FromHex(ToHex("\x01\xFE")), "\x01\xFE");
    EXPECT_FALSE(FromBase64("VGF*"));
    EXPECT_FALSE(FromHex("abc"));
    EXPECT_TRUE(IsValidUtf8("aé€😀"));
    // In order: a continuation byte alone, an overlong form of "/", a three-byte character cut
    // short, and an encoded surrogate.
    for (const char* bad : {"\x80", "\xC0\xAF", "\xE2\x82", "\xED\xA0\x80"}) EXPECT_FALSE(IsValidUtf8(bad));
}

TEST(Strings, PrintableEscapesWhatCouldStartALineOrMoveTheCursor) {
    // The length 6 keeps the leading zero byte in the third text. Backslashes are doubled so that
    // a typed "\n" can't be taken for an escaped line break. U+0085, U+2028 and U+2029 are escaped
    // as line breaks too, while other valid UTF-8 passes unchanged and broken bytes are shown one
    // by one.
    const std::pair<std::string, std::string> cases[] = {
        {"/status", "/status"},
        {"a\nb\r\tc", "a\\nb\\r\\tc"},
        {std::string("\0\x1b[2K\x7f", 6), "\\x00\\x1b[2K\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"\xc2\x85 \xe2\x80\xa8 \xe2\x80\xa9", "\\u0085 \\u2028 \\u2029"},
        {"caf\xc3\xa9 \xef\xbf\xbd \xf0\x9f\x9a\x80", "caf\xc3\xa9 \xef\xbf\xbd \xf0\x9f\x9a\x80"},
        {"\xff\xe2\x80", "\\xff\\xe2\\x80"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(Printable(text), shown) << text;
}

TEST(Clock, ReadsIsoTimesWithZonesAndRefusesDatesThatDoNotExist) {
    // The offset is subtracted, 15:05 becoming 13:05, and digits past the millisecond are dropped.
    EXPECT_EQ(FormatIsoTime(ParseIsoTime("2024-02-29T15:05:09.2501+02:00").value()), "2024-02-29T13:05:09.250Z");
    EXPECT_EQ(ParseIsoTime("1970-01-02"), 86'400'000);
    // Times before 1970 must round down: -1 ms belongs to the last day of 1969, which plain
    // integer division would miss.
    EXPECT_EQ(FormatIsoTime(-1), "1969-12-31T23:59:59.999Z");
    for (const char* bad : {"", "2023-02-29", "2024-01-01T25:00", "2024-01-01x"})
        EXPECT_FALSE(ParseIsoTime(bad)) << bad;
}

TEST(Clock, AZonelessTimeCanBeReadAsTheMachinesLocalTime) {
    const char* kept = std::getenv("TZ");
    // Copied into a string because getenv points into the environment, which the setenv below may
    // overwrite.
    const std::optional<std::string> before = kept ? std::optional<std::string>(kept) : std::nullopt;
    // POSIX counts zones westward, so CET-1 is one hour ahead of UTC. The changeover rules are
    // spelled out, so the test doesn't depend on an installed zone database.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    // Noon is 11:00 UTC in January and 10:00 UTC in July, so the offset must come from the date
    // being read, not from today's.
    EXPECT_EQ(ParseIsoTime("2024-01-15T12:00:00", Zoneless::Local), ParseIsoTime("2024-01-15T11:00:00Z"));
    EXPECT_EQ(ParseIsoTime("2024-07-15T12:00:00.250", Zoneless::Local), ParseIsoTime("2024-07-15T10:00:00.250Z"));
    // A zone in the text wins over Zoneless::Local; without either, the time is taken as UTC.
    EXPECT_EQ(ParseIsoTime("2024-07-15T12:00:00+02:00", Zoneless::Local), ParseIsoTime("2024-07-15T10:00:00Z"));
    EXPECT_EQ(ParseIsoTime("2024-07-15T12:00:00Z", Zoneless::Local), ParseIsoTime("2024-07-15T12:00:00Z"));
    EXPECT_EQ(ParseIsoTime("2024-07-15T12:00:00"), ParseIsoTime("2024-07-15T12:00:00Z"));
    EXPECT_FALSE(ParseIsoTime("2023-02-29T12:00:00", Zoneless::Local));
    // An unset TZ differs from an empty one, so it is removed again instead of being set to "".
    before ? setenv("TZ", before->c_str(), 1) : unsetenv("TZ");
    tzset();
}

TEST(Clock, AManualClockMovesOnlyWhenTold) {
    ManualClock clock(5000);
    const double start = Clock::Monotonic();
    // The sleep moves the manual clock instead of waiting: 5000 ms plus 3600.5 s makes 3'605'500
    // ms.
    Clock::Sleep(3600.5);
    EXPECT_EQ(Clock::Monotonic() - start, 3600.5);
    EXPECT_EQ(Clock::UtcMilliseconds(), 3'605'500);
}

// A broken wake-up leaves the hour-long wait to the test's time limit.
TEST(WakeUp, ARaiseOrAWatchedSocketEndsTheWaitAndNoRaiseIsLost) {
    constexpr double kHour = 3600;
    // The raise comes before the wait, so it must be remembered.
    WakeUp::Raise();
    WakeUp::Wait(kHour);

    // Here the raise may land before or during the wait; both orders must end it.
    std::thread other([] { WakeUp::Raise(); });
    WakeUp::Wait(kHour);
    other.join();

    std::array<int, 2> pair{};
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_DGRAM, 0, pair.data()), 0);
    WakeUp::Watch(pair[0]);
    std::thread sender([&] { EXPECT_EQ(write(pair[1], "x", 1), 1); });
    WakeUp::Wait(kHour);
    sender.join();
    // Unwatched before it is closed, since the system may give a closed descriptor's number to
    // something else.
    WakeUp::Unwatch(pair[0]);
    close(pair[0]);
    close(pair[1]);
}

TEST(Random, ASeedRepeatsAndRangesExcludeTheirEnd) {
    const auto draw = [] {
        // Seeding inside the lambda restarts the sequence on each call, so both draws must match.
        const ScopedRandom seeded(7);
        std::vector<int> numbers(200);
        for (int& number : numbers) number = Random::Range(-1, 2);
        return numbers;
    };
    const std::vector<int> numbers = draw();
    EXPECT_EQ(numbers, draw());
    // The set sorts and drops repeats, so this shows that both ends are right: -1 is drawn and 2
    // is not.
    EXPECT_THAT(std::set(numbers.begin(), numbers.end()), ElementsAre(-1, 0, 1));
}

TEST(EngineLog, AListenerThatLogsDoesNotLoop) {
    std::vector<std::string> heard;
    const EngineLogListener listener([&](LogKind, std::string_view text) {
        heard.emplace_back(text);
        // If this line reached the listener again, it would log once more and recurse without end.
        EngineLog::Info("echo");
    });
    EngineLog::Info("one");
    EngineLog::Info("two");
    EXPECT_THAT(heard, ElementsAre("one", "two"));
}

TEST(EngineLog, AListenerThatThrowsLeavesTheOthersListening) {
    // SetEcho returns the former setting, which is put back before the final check.
    const bool echo = EngineLog::SetEcho(false);
    std::vector<std::string> heard;
    // Registered ahead of the recording listener, so its throw could cut the other off. The int
    // shows that catching std::exception alone is not enough.
    const EngineLogListener thrower([](LogKind, std::string_view text) {
        if (text == "one") throw 7;
        if (text == "two") throw std::runtime_error("two");
    });
    const EngineLogListener listener([&](LogKind, std::string_view text) { heard.emplace_back(text); });
    EngineLog::Info("one");
    EngineLog::Info("two");
    EngineLog::Info("three");
    EngineLog::SetEcho(echo);
    EXPECT_THAT(heard, ElementsAre("one", "two", "three"));
}

TEST(ProgramOptions, NamesTheOptionThatIsWrong) {
    ProgramOptions options("program", "");
    options.Add("port", "7000", "").Add("url", "", "");
    // Only the first equals sign splits name from value, so a value may hold more of them.
    options.Parse({"url=a=b"});
    EXPECT_EQ(options.Text("url"), "a=b");
    EXPECT_EQ(options.Int("port"), 7000);
    EXPECT_THAT([&] { options.Parse({"prot=1"}); }, ThrowsMessage<Failure>(HasSubstr("\"prot\"")));
    // Parse takes the value as text; the range is checked when Int reads it, so the error appears
    // there.
    options.Parse({"port=70000"});
    EXPECT_THAT([&] { options.Int("port", 0, 65535); }, ThrowsMessage<Failure>(HasSubstr("\"port\"")));
}

TEST(Preferences, SurviveInAFileThatOnlyItsOwnerReads) {
    const TempDir folder;
    // The profile folder doesn't exist yet, so saving has to create it.
    const auto file = folder.Path() / "profile/preferences.json";
    Preferences::Open(file);
    Preferences::SetFloat("volume", -80);
    Preferences::SetString("name", "Zoë");
    Preferences::Close();
    // Close both writes the file and forgets the values, so what is read below comes from disk.
    EXPECT_FALSE(Preferences::HasKey("name"));

    Preferences::Open(file);
    EXPECT_EQ(Preferences::GetFloat("volume"), -80);
    EXPECT_EQ(Preferences::GetString("name"), "Zoë");
    // The key holds a string, and asking for it as an int gives the default.
    EXPECT_EQ(Preferences::GetInt("name", 4), 4);
    Preferences::Close();
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(file).permissions(), perms::owner_read | perms::owner_write);
    // Any helper file used while saving must be gone as well.
    EXPECT_THAT(ListFiles(folder.Path()), ElementsAre(file));
}

TEST(Preferences, ADamagedFileIsSetAsideWithAWarning) {
    const TempDir folder;
    WriteFileAtomically(folder.Path() / "p.json", "{\"cut");
    std::vector<LogKind> kinds;
    const EngineLogListener listener([&](LogKind kind, std::string_view) { kinds.push_back(kind); });
    Preferences::Open(folder.Path() / "p.json");
    Preferences::Close();
    // One warning covers both calls, so Close must not report the damage again.
    EXPECT_THAT(kinds, ElementsAre(LogKind::Warning));
    EXPECT_EQ(ReadFile(folder.Path() / "p.json.damaged"), "{\"cut");
}

TEST(Preferences, ASaveThatKeepsFailingIsLoggedOnceUntilOneSucceeds) {
    const TempDir folder;
    // A plain file stands where the folder should be, so every save below it fails until it is
    // removed.
    WriteFileAtomically(folder.Path() / "blocked", "");
    const auto file = folder.Path() / "blocked/preferences.json";
    std::vector<LogKind> kinds;
    const EngineLogListener listener([&](LogKind kind, std::string_view) { kinds.push_back(kind); });
    Preferences::Open(file);
    for (int save = 0; save < 3; ++save) {
        Preferences::SetInt("saves", save);
        Preferences::Save();
    }
    EXPECT_THAT(kinds, ElementsAre(LogKind::Error));
    std::filesystem::remove(folder.Path() / "blocked");
    // The value set earlier is still waiting to be written, so this save succeeds without another
    // SetInt and reports the recovery once.
    Preferences::Save();
    EXPECT_THAT(kinds, ElementsAre(LogKind::Error, LogKind::Info));
    Preferences::Close();
    EXPECT_THAT(kinds, ElementsAre(LogKind::Error, LogKind::Info));
    EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace tarnex
