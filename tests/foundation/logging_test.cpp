/*
 * Runs the logging layer from a log call to its outputs: a file that rolls at each start, the
 * engine's own log, analytics and a player's terminal. Attach connects the outputs and Detach lets
 * go of them, so flags and arguments are set before Attach where a test depends on them. The
 * fixture points the file at a temporary folder and undoes these process-wide settings afterwards.
 * Tests then read the file back and compare it with what reached the engine.
 */
#include <thread>

#include "base/files.h"
#include "foundation/logging/command_line_args.h"
#include "foundation/logging/developer_option.h"
#include "foundation/logging/log_appenders.h"
#include "foundation/logging/terminal_log.h"
#include "platform/analytics.h"
#include "platform/logging/appenders.h"
#include "support/allocations.h"
#include "support/scene_test.h"
#include "support/temp_dir.h"
#include "utilities/scene_components.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class LoggingTest : public SceneTest {
protected:
    LoggingTest() { FileAppenderComponent::BaseFolder = folder.Path(); }
    // Detach comes first, while the folder still exists: members are destroyed only after this
    // body, so the log file is let go before its folder is.
    ~LoggingTest() override {
        ZBLoggerAttacher::Detach();
        FileAppenderComponent::BaseFolder.clear();
        CommandLineArgs::Set({});
        Engine::Flags() = flags;
    }

    std::string Read(std::string_view name = "tarnex.log") const { return ReadFileOrFail(folder.Path() / name); }

    TempDir folder;
    // A copy taken before the test body runs, which the destructor puts back.
    RunFlags flags = Engine::Flags();
};

TEST_F(LoggingTest, EachStartRollsTheFileAndTheArgumentsHideTheirSecrets) {
    // Names lose their dashes and values their outer spaces, and a value ends at a second equals
    // sign, so "key=a=b" gives a. For the two secrets only the name is written.
    CommandLineArgs::Set({"tarnex", "--server-id= abc ", "key=a=b", "mms_auth=hunter2", "logs_key=hunter3"});
    for (int run = 1; run <= 3; ++run) {
        ZBLoggerAttacher::Attach();
        ZBLog::LogInfo("run %", run);
        ZBLoggerAttacher::Detach();
    }
    EXPECT_EQ(ListFiles(folder.Path()).size(), 3);
    // The newest run is in the plain file; older ones move up a number at each start, so run 1
    // ends in tarnex.2.log.
    EXPECT_THAT(Read(), HasSubstr("] [main] [INFO] - [Scrivel] - run 3\n"));
    EXPECT_THAT(Read("tarnex.1.log"), HasSubstr("run 2"));
    EXPECT_THAT(Read("tarnex.2.log"), HasSubstr("run 1"));
    EXPECT_THAT(Read(), HasSubstr("Final Args: serverid=abc, key=a, mms_auth, logs_key\n"));
}

// Until the logging layer is attached, lines go straight to the engine's log, which names each line's kind itself.
TEST_F(LoggingTest, BeforeTheLayerIsAttachedEachLineNamesItsLevelOnce) {
    std::vector<std::string> lines;
    const EngineLogListener ear([&](LogKind kind, std::string_view text) {
        lines.push_back("[" + std::string(ToString(kind)) + "] " + std::string(text));
    });
    DebugLogReceiver receiver;
    for (const auto& [level, text] : {std::pair{Levels::Error, "jammed"},
                                      {Levels::Fatal, "broken"},
                                      {Levels::Warn, "worn"},
                                      {Levels::Info, "ready"},
                                      {Levels::Debug, "detail"}}) {
        receiver.Log(level, text);
    }
    // The engine has no kind for Fatal or Debug. They go out as Error and Info, with their own
    // level put into the text; the other levels need no such mark.
    EXPECT_THAT(lines, ElementsAre("[Error] jammed", "[Error] [Fatal] broken", "[Warning] worn", "[Info] ready",
                                   "[Info] [Debug] detail"));
    EXPECT_THAT(TakeErrors(), ElementsAre("jammed", "[Fatal] broken"));
    EXPECT_THAT(TakeWarnings(), ElementsAre("worn"));
}

TEST_F(LoggingTest, AnEventNamesTheThreadThatMadeIt) {
    const PatternLayout layout("[%thread] %message");
    std::vector<std::string> lines;
    // Each thread is joined before the next line is added, so the vector needs no lock.
    std::thread([&] {
        SetThisThreadName("loader");
        lines.push_back(layout.Format({.RenderedMessage = "named"}));
    }).join();
    // A thread without a name gets a numbered one, and must not inherit "loader" from the thread
    // before it.
    std::thread([&] { lines.push_back(layout.Format({.RenderedMessage = "unnamed"})); }).join();
    lines.push_back(layout.Format({.RenderedMessage = "here"}));
    EXPECT_THAT(lines,
                ElementsAre("[loader] named", testing::MatchesRegex(R"(\[thread-[0-9]+\] unnamed)"), "[main] here"));
}

TEST_F(LoggingTest, APhoneWritesNoFileButErrorsStillReachTheEngine) {
    Engine::Flags().phone = true;
    ZBLoggerAttacher::Attach();
    ZBLog::LogInfo("chatter");
    ZBLog::LogError("jammed");
    ZBLoggerAttacher::Detach();
    // On a phone the info line leaves no trace: no file is made, and TakeErrors sees only the
    // error.
    EXPECT_THAT(ListFiles(folder.Path()), testing::IsEmpty());
    EXPECT_THAT(TakeErrors(), ElementsAre("jammed"));
}

TEST_F(LoggingTest, AnObjectFiltersForFreeAndErrorsReachTheFileAndTheEngineOnce) {
    ZBLoggerAttacher::Attach();
    const auto component = Object::Create("Turret")->AddComponent<DestroySelf>();
    component->LogDebug("kept");
    // A trace line is below the level that is let through, so it must be turned away before its
    // argument is formatted. No allocation proves that.
    EXPECT_EQ(CountAllocations([&] { component->LogTrace("filtered %", 1.5f); }), 0);
    component->LogError("jammed");
    // An error logged through the layer carries no call stack, but one that comes in from the
    // engine does, recognised here by its line break.
    EXPECT_EQ(Logger::PreviousLog()->releaseCallStack, "");
    EngineLog::Error("from the engine");
    EXPECT_THAT(Logger::PreviousLog()->releaseCallStack, HasSubstr("\n"));

    // Errors travel both ways between the layer and the engine, so each must turn up once and not
    // be echoed back.
    EXPECT_THAT(TakeErrors(), ElementsAre("jammed", "from the engine"));
    EXPECT_THAT(Read(), AllOf(HasSubstr("[DEBUG] - [Turret] - kept"), Not(HasSubstr("filtered")),
                              HasSubstr("[ERROR] - [Turret] - jammed"), HasSubstr("[Scrivel] - from the engine")));
}

TEST_F(LoggingTest, TheFileStopsAtTheBudgetButErrorsStayAudible) {
    ZBLoggerAttacher::Attach();
    // These lines use up the whole budget whatever Attach has already written.
    for (int i = 0; i < Logger::kEventBudget; ++i) ZBLog::LogInfo("chatter");
    ZBLog::LogError("late");
    EXPECT_THAT(Read(), Not(HasSubstr("late")));
    // The error no longer fits in the file but still has to reach the engine.
    EXPECT_THAT(TakeErrors(), ElementsAre("late"));
}

TEST_F(LoggingTest, ThreadsLoggingAtOnceSpendTheBudgetExactlyAndWriteWholeLines) {
    constexpr int kThreads = 8;
    // Twice the budget in all.
    constexpr int kEach = Logger::kEventBudget / 4;
    const auto count = [](const std::string& text, const std::string& part) {
        int found = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++found;
        return found;
    };
    ZBLoggerAttacher::Attach();
    // Attach writes lines of its own that count against the budget. They are counted first, by a
    // separator expected once in each line.
    const int before = count(Read(), "] - [");
    {
        // The threads are joined when this vector goes out of scope, so the file is read only
        // after the last of them is done.
        std::vector<std::jthread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([] {
                SetThisThreadName("worker");
                for (int line = 0; line < kEach; ++line) ZBLog::LogInfo("busy");
            });
        }
    }
    const std::string log = Read();
    EXPECT_EQ(count(log, "] - ["), Logger::kEventBudget);
    // The match covers a line from thread name to line break, so lines torn or mixed by other
    // threads would lower the count.
    EXPECT_EQ(count(log, "] [worker] [INFO] - [Scrivel] - busy\n"), Logger::kEventBudget - before);
    EXPECT_TRUE(Logger::BudgetIsSpent());
}

TEST_F(LoggingTest, ErrorsAreForwardedToAnalyticsUnlessTheyArePrivate) {
    Engine::Flags().development = true;
    ZBLoggerAttacher::Attach();
    Spawn(R"({"components": {"ScrivelErrorAnalytics": {}}})");
    // Drops whatever was recorded while attaching and spawning, so that only the three lines below
    // can show up.
    Analytics::Clear();
    ZBLog::LogWarning("mild");
    ZBLog::LogError("$$PRIVATE_LOG$$ mine");
    ZBLog::LogError("public");
    // The private error still reaches the engine's log; only the forwarding to analytics leaves it
    // out. The warning is not forwarded either.
    EXPECT_EQ(TakeErrors().size(), 2);
    EXPECT_THAT(Analytics::Events(), ElementsAre(testing::Field(&AnalyticsEvent::name, HasSubstr("public"))));
}

TEST_F(LoggingTest, ADeveloperOptionCanBeChangedInDevelopmentBuildsOnly) {
    const auto option = DeveloperOption::GetOption("AnalyticsEnabled");
    // The new value is stored, but it shows only while the development flag is on. With the flag
    // off the option reads true again, and turning it on brings the stored false back.
    option->SetValue(false);
    Engine::Flags().development = false;
    EXPECT_TRUE(option->Value());
    Engine::Flags().development = true;
    EXPECT_FALSE(option->Value());
}

TEST(TerminalLogTest, APlayersTerminalShowsOnlyWhatBrokeAndNeverAPrivateLine) {
    // The flag everything asks for the full log; without it the rows let only an exception
    // through, and not even an ordinary error.
    struct Case {
        LogKind kind;
        std::string text;
        bool everything;
        bool shown;
    };
    // The private prefix outweighs the full log: this text stays hidden even when everything is
    // asked for.
    const std::string secret = std::string(ScrivelUtil::PRIVATE_PREFIX) + " Final Args: token=1";
    for (const auto& [kind, text, everything, shown] : std::vector<Case>{
             {LogKind::Info, "In AndroidPushNotificationRegistration.Start", false, false},
             {LogKind::Info, "In AndroidPushNotificationRegistration.Start", true, true},
             {LogKind::Warning, "No target spawned for object ship-building", false, false},
             {LogKind::Warning, "No target spawned for object ship-building", true, true},
             {LogKind::Error, "The backend is gone", false, false},
             {LogKind::Exception, "Unknown exception. [in a sequence]", false, true},
             {LogKind::Info, secret, true, false},
             {LogKind::Error, secret, false, false},
         }) {
        EXPECT_EQ(TerminalLog::Shows(kind, text, everything), shown) << text << " everything=" << everything;
    }
}

}  // namespace
}  // namespace tarnex
