/*
 * Plays one journey script inside the running engine and turns its outcome into an exit code. Play
 * starts the script under Perform, which turns exceptions into reports, and under Watch, which
 * looks once a frame at the failure flag and the child processes and then quits the engine. The
 * free functions that scripts call mostly forward to the current Run, which holds the options, the
 * backend and the allowed errors. The options also carry state between steps: starting the backend
 * or net-faults writes its address there, and child processes are handed it. Failures of the
 * script, the log and the children meet in Report, whose flag Watch and Play read.
 */
#include "journeys/client/journey_run.h"

#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <iostream>

#include "base/clock.h"
#include "base/files.h"
#include "base/preferences.h"
#include "base/random.h"
#include "base/strings.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/map/map_selection.h"
#include "desktop/desktop_window.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/drawing.h"
#include "localization/localization_manager.h"
#include "platform/device.h"
#include "platform/playfab_http.h"
#include "startup/client_launch.h"
#include "startup/login/player_login.h"
#include "tutorial/tutorial_id.h"
#include "ui/overlays/loading_screen.h"
#include "ui/popups/language_selection.h"

namespace tarnex::journey {
namespace {

// While Skip waits, the engine's clock runs at this factor, so skipping 40 seconds takes about 2
// on the wall clock.
constexpr double kSkipSpeed = 20;
// In seconds. A relaunched script may itself relaunch another before it ends, so this one wait has
// to cover the whole chain.
constexpr double kLongestRelaunch = 800;
/// The asset that lists the campaign's battles, as the menu's services name it.
constexpr const char* kCampaign = "Campaign";
/// What a script prints when it is ready to be killed.
constexpr const char* kKillMark = "--- kill me now ---";

/// This process's CPU time so far, and the share of it in the threads of a software GL driver.
Run::CpuTime ThreadSeconds() {
    Run::CpuTime time;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        const std::string stat = ReadFile(task.path() / "stat").value_or("");
        // A thread's name stands in parentheses and may itself contain spaces or a parenthesis, so
        // the split starts after the last one. The first field left is the state, the third in
        // proc's own numbering, which puts user and system time, the 14th and 15th there, at
        // indexes 11 and 12.
        const std::vector<std::string> fields = Split(stat.substr(stat.rfind(')') + 2), ' ');
        if (fields.size() < 13) continue;
        // Both counts are in clock ticks. At 100 ticks a second, 250 of user time and 50 of system
        // time make 3 seconds.
        const double seconds = static_cast<double>(std::stoll(fields[11]) + std::stoll(fields[12])) /
                               static_cast<double>(sysconf(_SC_CLK_TCK));
        time.all += seconds;
        if (ReadFile(task.path() / "comm").value_or("").starts_with("llvmpipe")) time.rasteriser += seconds;
    }
    return time;
}

// Blocks until the reply is there. An answer has to pass two checks: the HTTP exchange succeeded,
// and the body has a "data" member. Without a ticket the authorisation header is left out, as for
// the login that yields the ticket.
Json Post(const std::string& call, const Json& request, const std::string& ticket = {}) {
    HttpCall http{.url = PlayFabSettings::Endpoint + "/Client/" + call, .body = request.Dump()};
    if (!ticket.empty()) http.headers.Set("X-Authorization", ticket);
    const HttpReply reply = SendAndWait(http);
    Check(reply.Succeeded(), call + " failed: " + reply.FailureText());
    const Json answer = Json::Parse(reply.body);
    Check(answer.Has("data"), call + " was refused: " + reply.body);
    return answer["data"];
}

}  // namespace

Script::Script(std::string name, Sequence (*run)(), bool standsAlone)
    : name(std::move(name)), run(run), standsAlone(standsAlone) {
    // The copy is taken in the body, once the members are set. The constants that the JOURNEY
    // macros define at namespace scope thereby enter the list during static initialisation.
    All().push_back(*this);
}

// The list is a local static because scripts in different source files are constructed in no fixed
// order: whichever comes first creates it.
std::vector<Script>& Script::All() {
    static std::vector<Script> scripts;
    return scripts;
}

// A default differs from a value that was given. Patience, Play and Spawn ask WasGiven, so the
// default patience of 0 means no cap, while an explicit patience=0 would cap waits at zero.
void Run::AddOptions(ProgramOptions& options) {
    options.Add("script", "", "the journey to play; without one, they are listed")
        .Add("screenshot_dir", "", "where screenshots go; without one, nothing is drawn")
        .Add("draw_every_frame", "false",
             "with a screenshot_dir, draw every frame as the game does, not only the shots")
        .Add("language", "", "the language that counts as chosen, such as German")
        .Add("patience", "0", "the most seconds that any wait may take, to fail sooner")
        .Add("verbose", "false", "print the game's log")
        .Add("timings", "false",
             "print the CPU time that the start took up to the menu, and how long the frames of a match took; "
             "without drawing")
        .Add("backend_dir", "", "the data folder of the backend at playfab_api_endpoint, for admin commands")
        .Add("seed", "1", "seeds the newcomer's errors, so that a run can be repeated")
        .Add("aim_error", "0", "degrees by which the newcomer's every shot misses its aim, either way")
        .Add("power_error", "0", "the share of power by which the newcomer's every shot misses, either way")
        .Add("think", "0",
             "the seconds of game time that the newcomer takes before each action, or a range such as 0.5-1")
        .Add("aims", "true", "false for a newcomer who only builds and never fires")
        .Add("matches", "1", "how many matches a script that plays several plays")
        .Add("map", "",
             "the map that a script that plays matches asks for, as a developer may; none leaves it to the draw")
        .Add("trophies", "0", "the trophies that a script that climbs the ladder starts its new account at")
        .Add("campaign_level", "0", "the campaign battles won before a script that plays one of them");
    ClientLaunch::AddOptions(options);
}

Run::Run(const ProgramOptions& given)
    : options(given), listener([this](LogKind kind, std::string_view text) { Hear(kind, text); }) {
    current = this;
    EngineLog::SetEcho(options.Flag("verbose"));
    // The folder is named here but not created. Launch takes a missing profile folder as the sign
    // of a new device, for which it makes an account.
    if (!options.WasGiven("profile_dir")) options.Parse({"profile_dir=" + (folder.Path() / "profile").string()});
    if (!options.WasGiven("window")) options.Parse({"window=1600x900"});
}

Run::~Run() { current = nullptr; }

int Run::Play() {
    const auto script = std::ranges::find(Script::All(), options.Text("script"), &Script::name);
    if (script == Script::All().end()) options.Reject("script", "the name of a journey");

    // The constructor has filled in `window` if it wasn't given, so there is a text to read the
    // size from.
    const WindowSize size = *WindowSize::FromOption(options);
    if (options.WasGiven("screenshot_dir")) {
        window = std::make_unique<DesktopWindow>(WindowSettings{.size = size, .offscreen = true});
    } else {
        Screen::Set(size.width, size.height);
    }
    Drawing::SetResting(!options.Flag("draw_every_frame"));
    const bool timed = options.Flag("timings");
    if (timed) {
        Engine::On(Phase::Receive).Add(&Run::StartFrame);
        Engine::On(Phase::Send).Add(&Run::EndFrame);
    }
    // The inner call starts the script and gives the handle that Watch observes, and the outer one
    // starts Watch itself. As two separate sequences, Watch keeps running when the script throws,
    // and can stop the script midway.
    StartUnhosted(Watch(StartUnhosted(Perform(script->run()))));
    Engine::Run();
    if (timed) {
        // The two timing hooks reach the run through `current`, so they have to be gone before the
        // run is destroyed.
        Engine::On(Phase::Receive).Remove(&Run::StartFrame);
        Engine::On(Phase::Send).Remove(&Run::EndFrame);
        ReportTimings();
    }
    // Watch sets `finished` just before it quits the engine. If it is still unset here, something
    // else ended the game, which counts as a failure even if no step had failed.
    if (!finished) Report("The game quit before the script's end.");
    // The preferences are closed and the window dropped before the relaunch below, whose process
    // works on the same profile folder.
    Preferences::Close();
    window.reset();

    for (const AllowedError& error : allowedErrors) {
        // After another failure a missing error says little, since the script may not have got
        // that far. As Report sets `failed`, the first missing error is also the last one named.
        if (error.stillDue && !failed) Report("No error with \"" + error.part + "\" was logged.");
    }
    if (!failed && !relaunchScript.empty()) {
        // The backend belongs to this run and is still up. Spawn passes on its address and the
        // profile, so the next script carries on with the same account.
        const Child next = Spawn(relaunchScript, options.Text("profile_dir"));
        next.process->Wait(kLongestRelaunch);
        if (!Reap(next)) Report(next.script + " did not end.");
    }
    if (failed && backend) std::cout << "--- The backend's output ---\n" << backend->Running().Output();
    std::cout << script->name << (failed ? " FAILED\n" : " passed\n");
    return failed ? EXIT_FAILURE : EXIT_SUCCESS;
}

// Play hooks this into the Receive phase and EndFrame into Send, so a frame's time is what passes
// between the two. Waiting outside them isn't counted.
void Run::StartFrame() { current->frameStart = Clock::Monotonic(); }

// The frames of a match count from the ships' landing to the end: the scene's loading and the entrance are left out.
void Run::EndFrame() {
    const Ref<LoadingScreen> loading = Singletons::MainInstance().TryGet<LoadingScreen>();
    if (!current->cpuToMenu && Scenes::CurrentName() == "Menu" && !Scenes::IsLoadPending() && loading &&
        !loading->IsOpen()) {
        // Taken once, at the first frame that ends in the menu with no load pending and the
        // loading screen closed. It covers the CPU time since the process started.
        current->cpuToMenu = ThreadSeconds();
    }
    // Drawing, the driver's work would count too.
    const Ref<GameLifeCycle> match = Singletons::MainInstance().TryGet<GameLifeCycle>();
    if (!current->window && match && match->OnMatchStart.Fired() && !match->OnMatchEnd.Fired())
        current->matchFrames.push_back(Clock::Monotonic() - current->frameStart);
}

void Run::ReportTimings() const {
    if (cpuToMenu) {
        std::cout << "CPU time from launch to the menu: " << cpuToMenu->all << " s, of which " << cpuToMenu->rasteriser
                  << " s in the software rasteriser's threads\n";
    }
    if (matchFrames.empty()) {
        if (!window) std::cout << "No frame of a match was timed.\n";
        return;
    }
    std::vector<double> sorted = matchFrames;
    std::ranges::sort(sorted);
    const auto at = [&](double share) {
        // Turns a share into an index of the sorted times, and seconds into milliseconds. With 250
        // frames, 0.5 gives index 125 and 0.99 gives 247. The minimum keeps a share of 1 inside
        // the list.
        return 1000 * sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(share * sorted.size()))];
    };
    std::cout << "Frames of the match: " << sorted.size() << "; median " << at(0.5) << " ms, 99th percentile "
              << at(0.99) << " ms, longest " << 1000 * sorted.back() << " ms\n";
}

// Takes the sequence by value, so that this coroutine's frame keeps it alive while it runs.
// Reporting an exception sets `failed`, which makes Watch end the run.
Sequence Run::Perform(Sequence script) {
    try {
        co_await script;
    } catch (const std::exception& error) {
        Report(error.what());
    }
}

Sequence Run::Watch(SequenceHandle performance) {
    // A failure ends the loop even while companions still run. Without one, the script's end isn't
    // enough: the companions must have ended too, so that their exit codes are checked.
    while (!failed && (performance.IsRunning() || !companions.empty())) {
        co_await NextFrame();
        // Hear stamps log lines with this value, so TimesLogged is exact to a frame, not to the
        // line.
        now = Time::RealNow();
        // Has to come before the reaping. A companion that is killed on purpose is replaced in
        // place by its successor, so Reap doesn't meet the killed process and report its exit code
        // as a failure.
        for (Child& child : companions) KillIfDue(child);
        std::erase_if(companions, [this](const Child& child) { return Reap(child); });
    }
    // After a failure the script may still be in the middle of a step. Stopping it first keeps it
    // from acting on the screen that is about to be described and saved.
    performance.Stop();
    if (failed) {
        Report(DescribeScreen());
        co_await Screenshot(options.Text("script") + "-failed", 0);
    }
    finished = true;
    Engine::Quit();
}

// Lines of every level are kept for TimesLogged, but those above a warning must match an allowed
// error. The search goes on after a match, so one error can satisfy several expectations.
void Run::Hear(LogKind kind, std::string_view text) {
    const std::lock_guard lock(mutex);
    lines.emplace_back(now, text);
    if (kind == LogKind::Info || kind == LogKind::Warning) return;
    bool allowed = false;
    for (AllowedError& error : allowedErrors) {
        if (!ContainsText(text, error.part)) continue;
        allowed = true;
        error.stillDue = false;
    }
    // Report locks the same mutex while it is held here, so the mutex has to be a recursive one.
    if (!allowed) Report("Unexpected error: " + std::string(text));
}

void Run::Report(const std::string& problem) {
    // At once, so that a failure is seen even if the process then dies.
    const std::lock_guard lock(mutex);
    std::cout << problem << std::endl;
    failed = true;
}

// `required` becomes the entry's `stillDue`, which the first matching error clears. Lines are
// judged as they arrive, so an allowance has to be made before its error is logged.
void Run::AllowError(std::string part, bool required) {
    const std::lock_guard lock(mutex);
    allowedErrors.push_back({std::move(part), required});
}

std::vector<float> Run::TimesLogged(const std::string& part) {
    const std::lock_guard lock(mutex);
    std::vector<float> times;
    for (const auto& [time, text] : lines) {
        if (ContainsText(text, part)) times.push_back(time);
    }
    return times;
}

double Run::Patience(double seconds) const {
    // The option can shorten a wait but not lengthen it: with patience=5, a wait of 30 seconds
    // becomes 5 and one of 3 stays 3.
    return options.WasGiven("patience") ? std::min(seconds, options.Number("patience")) : seconds;
}

void Run::Launch(const Setup& setup) {
    // Companions and relaunched scripts are given the address by Spawn, so they join the existing
    // backend here instead of starting their own.
    if (!options.WasGiven("playfab_api_endpoint")) StartBackend(setup);
    // Comes after the backend, whose address net-faults is told, and before Prepare, which is
    // handed the options with the matchmaking address already in them.
    if (!setup.faults.empty()) StartFaults(setup);
    // Asked before Prepare gets to work with the profile, so that the answer is about earlier
    // runs. A relaunch finds the folder and keeps its account.
    const bool isNewDevice = !std::filesystem::exists(options.Text("profile_dir"));
    ClientLaunch::Prepare(options);
    if (isNewDevice && !setup.name.empty()) MakeAccount(setup);
    if (!setup.map.empty()) MapSelection::SelectedMapId = Assets::Load<MapID>("Data/Maps/" + setup.map);
    Scenes::Load(0);
}

void Run::StartBackend(const Setup& setup) {
    std::vector<std::string> backendOptions = setup.backendOptions;
    // The edits are made to a copy in the run's folder, so the shared content stays as it is.
    // Without an edit nothing is copied and no content_dir is passed.
    if (setup.editBackendSettings || setup.editNewAccount) {
        const std::filesystem::path content = folder.Path() / "content";
        std::filesystem::create_directory(content);
        for (const char* part : {"title", "backend"}) {
            std::filesystem::copy(Paths::Content() / part, content / part, std::filesystem::copy_options::recursive);
        }
        // The backend also reads the game's modes.
        std::filesystem::create_directory(content / "assets");
        std::filesystem::copy(Paths::Content() / "assets/GameModes.json", content / "assets/GameModes.json");
        const auto edit = [&](const char* file, void (*change)(Json&)) {
            // Either edit may be absent, and its file then stays as copied.
            if (!change) return;
            Json json = ReadJsonFile(content / file);
            change(json);
            WriteFileAtomically(content / file, json.Dump(), FileKind::Derived);
        };
        edit("backend/settings.json", setup.editBackendSettings);
        edit("title/new_account.json", setup.editNewAccount);
        backendOptions.push_back("content_dir=" + content.string());
    }
    backend.emplace(backendOptions);
    // From here on the address counts as given: children inherit it, and another Launch in this
    // process wouldn't start a second backend. Admin needs the data folder.
    options.Parse({"playfab_api_endpoint=" + backend->Url(), "backend_dir=" + backend->DataDir().string()});
}

void Run::StartFaults(const Setup& setup) {
    std::vector<std::string> words = setup.faults;
    words.push_back("backend=" + options.Text("playfab_api_endpoint"));
    faults.emplace("net-faults", words);
    constexpr std::string_view kAddress = "Matchmaking at ";
    std::string address;
    const bool started = WaitUntil([&] {
        const std::string output = faults->Output();
        const std::size_t start = output.find(kAddress);
        const std::size_t end = output.find('\n', start);
        // The output may be read while a line is half written, so the address counts once its
        // newline is there. If the program has already exited, the wait ends at once with an empty
        // address, and the check below fails with its output instead of waiting out the time.
        if (start == std::string::npos || end == std::string::npos) return faults->Process().ExitCode().has_value();
        address = output.substr(start + kAddress.size(), end - start - kAddress.size());
        return true;
    });
    Check(started && !address.empty(), "net-faults didn't start: " + faults->Output());
    options.Parse({"matchmaking_endpoint=" + address});
}

void Run::MakeAccount(const Setup& setup) const {
    // Has to come first: the login inside this call creates the account, and the admin commands
    // below find it by the name set here.
    CallAsPlayer("UpdateUserTitleDisplayName", Json::Object({{"DisplayName", setup.name}}));
    if (setup.gold != 0) Admin({"credit", setup.name, "SO", std::to_string(setup.gold)});
    if (setup.gems != 0) Admin({"credit", setup.name, "PR", std::to_string(setup.gems)});
    if (setup.developer || !setup.map.empty()) Admin({"developer", setup.name, "true"});
    // With no level set, the number of battles in the campaign is used, so all of them count as
    // won. An explicit 0 is kept.
    const int battles = static_cast<int>(Assets::Load<TutorialCollection>(kCampaign)->Tutorials().size());
    Admin({"campaign", setup.name, std::to_string(setup.campaignLevel.value_or(battles))});
    if (setup.menuTutorialDone) {
        CallAsPlayer("UpdateUserData",
                     Json::Object({{"Data", Json::Object({{PlayerLogin::METAGAME_TUTORIAL_COMPLETE_KEY, "done"}})}}));
    }
    Preferences::SetString(AskForLanguage::kAskedForLanguageKey, "");
    if (options.WasGiven("language"))
        Preferences::SetString(LocalizationManager::kLanguageKey, options.Text("language"));
}

// Runs the backend program as a separate process on the same data folder: {"credit", "Ada", "SO",
// "50"} becomes `admin credit Ada SO 50 data_dir=...`. It waits for the exit, so the command is
// done when this returns.
void Run::Admin(std::vector<std::string> words) const {
    words.insert(words.begin(), "admin");
    words.push_back("data_dir=" + options.Text("backend_dir"));
    Program admin("tarnex-backend", words);
    if (admin.Process().Wait(kPatienceSeconds) != EXIT_SUCCESS) Fail(Join(words, " ") + ": " + admin.Output());
}

void Run::StartCompanion(const std::string& script, const std::string& afterKill) {
    // The fresh name means that the profile folder doesn't exist yet, so the companion's own
    // Launch makes a new account.
    companions.push_back(Spawn(script, folder.Path() / NewUuid()));
    companions.back().afterKill = afterKill;
}

void Run::KillIfDue(Child& child) const {
    // An empty `afterKill` marks an ordinary companion. For the others, the output file is read on
    // each frame until the mark appears in it.
    if (child.afterKill.empty() || !ContainsText(ReadFile(child.output).value_or(""), kKillMark)) return;
    child.process->Signal(SIGKILL);
    // The process must be gone before its successor starts on the same profile.
    child.process->Wait(kPatienceSeconds);
    std::cout << ReadFile(child.output).value_or("");
    // The new child has an empty `afterKill`, so it is treated as an ordinary companion and not
    // killed in its turn. The old output was printed above because its path is lost with this
    // assignment.
    child = Spawn(std::exchange(child.afterKill, {}), child.profileDir);
}

Run::Child Run::Spawn(const std::string& script, const std::filesystem::path& profileDir) const {
    std::vector<std::string> command{Paths::Programs() / "journey-client", "script=" + script,
                                     "profile_dir=" + profileDir.string()};
    for (const std::string key : {"playfab_api_endpoint", "matchmaking_endpoint", "backend_dir", "screenshot_dir",
                                  "window", "language", "patience", "verbose"}) {
        // Passing a default along would make it count as given in the child, where patience=0
        // would let waits expire at once.
        if (options.WasGiven(key)) command.push_back(key + "=" + options.Text(key));
    }
    // Without the session bus a journey's reminders stay in its own schedule, off the desktop of whoever runs it.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("XDG_RUNTIME_DIR");
    const std::filesystem::path output = folder.Path() / (NewUuid() + ".out");
    return {script, output, std::make_unique<ChildProcess>(command, output), profileDir};
}

// Returns false while the process runs, and the caller then keeps it. Output is printed in one
// piece at the end, so that lines of several processes don't mix.
bool Run::Reap(const Child& child) {
    const std::optional<int> code = child.process->ExitCode();
    if (!code) return false;
    std::cout << ReadFile(child.output).value_or("");
    if (code != EXIT_SUCCESS) Report(child.script + " ended with the code " + std::to_string(*code));
    return true;
}

Sequence Run::Screenshot(std::string name, float settleSeconds) {
    // Without a window this does nothing, not even the settling wait, so scripts can ask for shots
    // in any run.
    if (!window) co_return;
    co_await RealSeconds(settleSeconds);
    std::filesystem::create_directories(options.Text("screenshot_dir"));
    Drawing::SaveNextFrame(std::filesystem::path(options.Text("screenshot_dir")) / (name + ".png"));
    // Waits for the frame that is to be saved, so that the script doesn't move on before it.
    co_await NextFrame();
}

void Launch(const Setup& setup) { Run::Current().Launch(setup); }

Sequence StartInMenu(Setup setup, Where where) {
    Launch(setup);
    co_await WaitForMenu(where);
}

void StartCompanion(const std::string& script) { Run::Current().StartCompanion(script); }
void StartCompanionToKill(const std::string& script, const std::string& afterwards) {
    Run::Current().StartCompanion(script, afterwards);
}

Sequence AwaitKill(Where where) {
    // Flushed at once, because the parent looks for the mark in this process's output file.
    std::cout << kKillMark << std::endl;
    // The condition can't come true, so if the kill doesn't come, the wait runs into its deadline
    // and fails the script.
    co_await WaitFor("to be killed", [] { return false; }, kPatienceSeconds, where);
}
void RelaunchInto(const std::string& script) { Run::Current().relaunchScript = script; }
// Throws if this run has no backend of its own, as in a companion.
BackendProgram& Backend() { return Run::Current().backend.value(); }
std::filesystem::path BackendDir() { return Run::Current().BackendDir(); }
Program& Faults() { return Run::Current().faults.value(); }
void Admin(std::vector<std::string> words) { Run::Current().Admin(std::move(words)); }

Json CallAsPlayer(const std::string& call, const Json& request) {
    // Uses the identifier of this device, so the call reaches the game's own account. Each call
    // logs in afresh instead of sharing the game's session.
    return CallAs(Device::UniqueIdentifier(), call, request);
}

Json CallAs(const std::string& deviceId, const std::string& call, const Json& request) {
    const Json login =
        Post("LoginWithAndroidDeviceID", Json::Object({{"AndroidDeviceId", deviceId}, {"CreateAccount", true}}));
    return Post(call, request, login["SessionTicket"].AsString());
}

void Expect(bool condition, const std::string& what, Where where) {
    if (!condition) Fail(Printf("%s:%u: expected %s", where.file_name(), where.line(), what.c_str()));
}

// The text and the condition are taken by value because the coroutine outlives the call's
// arguments. A condition that already holds returns without waiting a frame. The deadline is on
// the wall clock, so SetSpeed doesn't change it.
Sequence WaitFor(std::string what, std::function<bool()> condition, double wallSeconds, Where where) {
    const double deadline = Clock::Monotonic() + Run::Current().Patience(wallSeconds);
    while (!condition()) {
        Expect(Clock::Monotonic() < deadline, what, where);
        co_await NextFrame();
    }
}

void ExpectError(std::string part) { Run::Current().AllowError(std::move(part), true); }
void AllowError(std::string part) { Run::Current().AllowError(std::move(part), false); }
std::vector<float> TimesLogged(const std::string& part) { return Run::Current().TimesLogged(part); }

void SetSpeed(double factor) {
    // Remembered so that Skip can return to this speed afterwards instead of to normal speed.
    Run::Current().speed = factor;
    Engine::SetClockSpeed(factor);
}

Sequence Skip(float seconds) {
    Engine::SetClockSpeed(kSkipSpeed);
    co_await RealSeconds(seconds);
    Engine::SetClockSpeed(Run::Current().speed);
}

bool Draws() { return Run::Current().Draws(); }

const ProgramOptions& Options() { return Run::Current().Options(); }

Sequence Screenshot(std::string name, float settleSeconds) {
    return Run::Current().Screenshot(std::move(name), settleSeconds);
}

}  // namespace tarnex::journey
