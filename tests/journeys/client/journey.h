#pragma once

#include <functional>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/scene/scene.h"
#include "support/program.h"

// What a journey's script is written in: see docs/journeys.md. Await every step that gives a Sequence. A step that
// can't be done within its wall-clock deadline fails the journey.

namespace tarnex {
class ProgramOptions;
}

namespace tarnex::journey {

using Where = std::source_location;

struct Script {
    Script(std::string name, Sequence (*run)(), bool standsAlone);
    [[nodiscard]] static std::vector<Script>& All();

    std::string name;
    Sequence (*run)();
    bool standsAlone;
};

#define TARNEX_JOURNEY_SCRIPT(Name, standsAlone)                        \
    Sequence Name();                                                    \
    const ::tarnex::journey::Script k##Name(#Name, &Name, standsAlone); \
    Sequence Name()
/// A script that is a test of its own.
#define JOURNEY(Name) TARNEX_JOURNEY_SCRIPT(Name, true)
/// A script that another starts, with `StartCompanion` or `RelaunchInto`.
#define JOURNEY_PART(Name) TARNEX_JOURNEY_SCRIPT(Name, false)
/// A script that `scripts/measure` plays many times and counts, rather than a test.
#define MEASUREMENT(Name) TARNEX_JOURNEY_SCRIPT(Name, false)

// Starting, and other processes.

struct Setup {
    /// The account is made with this name, and the language counts as chosen. Empty is a true first start.
    std::string name = "Ada";
    /// On top of a new account's.
    int gold = 0;
    int gems = 0;
    bool developer = false;
    std::vector<std::string> backendOptions;
    /// Changes a copy of content/backend/settings.json for this backend.
    void (*editBackendSettings)(Json& settings) = nullptr;
    /// The same for content/title/new_account.json, to start with other cards or crates.
    void (*editNewAccount)(Json& account) = nullptr;
    /// Campaign battles won; none is all of them. With `menuTutorialDone` this makes an account past the tutorials,
    /// which a journey about anything else starts from. A new player has 0 and false.
    std::optional<int> campaignLevel;
    bool menuTutorialDone = true;
    /// The words of a net-faults program that answers the game's matchmaking in place of the backend, such as
    /// {"relay", "loss=0.05"}. It is told the backend's address, and companions go through it too.
    std::vector<std::string> faults;
    /// Asks for this map in every match, as a developer may, so the account is made a developer for it. Empty leaves
    /// the map to the draw among those of the player's planets, of which the first has two.
    std::string map;
};

/// Starts a backend, unless this script was given one, and then the game. A relaunch ignores the set-up.
void Launch(const Setup& setup = {});
/// `Launch`, then `WaitForMenu`.
Sequence StartInMenu(Setup setup = {}, Where where = Where::current());
/// Runs a script as another player of the same backend. It must end well before this journey can.
void StartCompanion(const std::string& script);
/// The same, but its process is killed with SIGKILL once it reaches `AwaitKill`, and then `afterwards` runs on its
/// profile, as when that player starts the game again.
void StartCompanionToKill(const std::string& script, const std::string& afterwards);
/// In a script that `StartCompanionToKill` started: the point at which it is killed.
Sequence AwaitKill(Where where = Where::current());
/// Once this script has ended and the game has quit, runs another in a new process with the same profile.
void RelaunchInto(const std::string& script);

/// The options that this process was started with.
[[nodiscard]] const ProgramOptions& Options();

/// Only for the script that started it.
[[nodiscard]] BackendProgram& Backend();
/// The backend's data folder, also in a companion.
[[nodiscard]] std::filesystem::path BackendDir();
/// The net-faults program of the set-up.
[[nodiscard]] Program& Faults();
/// `Admin({"membership", "Ada", "vip"})`. The game sees the change when it next loads the player.
void Admin(std::vector<std::string> words);
/// A call under /Client/ as this device's account, behind the game's back. Gives the answer's data.
Json CallAsPlayer(const std::string& call, const Json& request);
/// The same for any device, which gets an account if it has none.
Json CallAs(const std::string& deviceId, const std::string& call, const Json& request);

// Looking. A path is the name of an active object, after those of any of its ancestors: "Settings/Close".

/// None when there is no such object; several fail the journey.
[[nodiscard]] Ref<Object> Find(const std::string& path);
/// Whether it is there, and not faded out or on a hidden canvas.
[[nodiscard]] bool IsShown(const std::string& path);
/// The first text on or below it.
[[nodiscard]] std::string TextAt(const std::string& path);
/// Whether a shown text contains this.
[[nodiscard]] bool ShowsText(const std::string& part);
/// The middle of an interface element, or the position of any other object, in screen pixels.
[[nodiscard]] Vec2 ScreenPointOf(const Object& object);
[[nodiscard]] Vec2 ScreenPointOf(const std::string& path);
[[nodiscard]] Vec2 ScreenPointOf(Vec3 world);

// Waiting and checking.

void Expect(bool condition, const std::string& what, Where where = Where::current());
Sequence WaitFor(std::string what, std::function<bool()> condition, double wallSeconds = kPatienceSeconds,
                 Where where = Where::current());
Sequence WaitUntilShown(std::string path, Where where = Where::current());
Sequence WaitUntilGone(std::string path, Where where = Where::current());
Sequence WaitForText(std::string part, Where where = Where::current());
Sequence WaitForScene(std::string name, Where where = Where::current());
/// Until the loading screen has left the menu.
Sequence WaitForMenu(Where where = Where::current());

/// From now on errors that contain this are allowed, and by the end there must have been one.
void ExpectError(std::string part);
/// The same for errors that may or may not come.
void AllowError(std::string part);
/// The engine's real time at each logged line, of any level, that contains this.
[[nodiscard]] std::vector<float> TimesLogged(const std::string& part);

/// Runs this process's engine clock that many times faster than the wall's.
void SetSpeed(double factor);
/// Lets that much engine time pass, quickly.
Sequence Skip(float seconds);

// Doing, through the real input path.

/// Waits until the control stands still, is usable and has nothing over it.
Sequence Press(std::string path, Where where = Where::current());
/// The same for the control that shows this text.
Sequence PressText(std::string text, Where where = Where::current());
Sequence Tap(Vec2 screen, float holdSeconds = 0);
Sequence Drag(Vec2 from, Vec2 to, float seconds = 0.3f);
Sequence Drag(std::string fromPath, std::string toPath, Where where = Where::current());
/// Into whatever has the keyboard.
Sequence TypeText(std::string text);
Sequence PressKey(KeyCode key);

/// Whether this run draws into a window, which it does when it has a `screenshot_dir`. Without one a script may choose
/// the screen's size with `Screen::Set`.
[[nodiscard]] bool Draws();
/// Saves NAME.png after `settleSeconds`, when the run has a `screenshot_dir`. Only these frames are ever drawn.
Sequence Screenshot(std::string name, float settleSeconds = 0.6f);

}  // namespace tarnex::journey
