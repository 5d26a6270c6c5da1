#pragma once

#include <mutex>

#include "base/log.h"
#include "base/program_options.h"
#include "journeys/client/journey.h"

namespace tarnex {
class DesktopWindow;
}

namespace tarnex::journey {

/// The usable controls and the texts on screen, one a line.
[[nodiscard]] std::string DescribeScreen();

/// This process's playing of one script.
class Run {
public:
    struct CpuTime {
        double all = 0;
        double rasteriser = 0;
    };

    static void AddOptions(ProgramOptions& options);
    [[nodiscard]] static Run& Current() { return *current; }

    explicit Run(const ProgramOptions& options);
    ~Run();

    /// Gives the exit code.
    int Play();

    void Launch(const Setup& setup);
    void StartCompanion(const std::string& script, const std::string& afterKill = {});
    void Admin(std::vector<std::string> words) const;
    void AllowError(std::string part, bool required);
    [[nodiscard]] std::vector<float> TimesLogged(const std::string& part);
    /// A wait's deadline, which the option "patience" shortens.
    [[nodiscard]] double Patience(double seconds) const;
    Sequence Screenshot(std::string name, float settleSeconds);
    [[nodiscard]] bool Draws() const { return window != nullptr; }
    [[nodiscard]] std::filesystem::path BackendDir() const { return options.Text("backend_dir"); }
    [[nodiscard]] const ProgramOptions& Options() const { return options; }

    std::optional<BackendProgram> backend;
    std::optional<Program> faults;
    std::string relaunchScript;
    double speed = 1;

private:
    /// Another journey-client.
    struct Child {
        std::string script;
        std::filesystem::path output;
        std::unique_ptr<ChildProcess> process;
        std::filesystem::path profileDir;
        /// What runs on its profile once it has been killed.
        std::string afterKill;
    };
    struct AllowedError {
        std::string part;
        bool stillDue;
    };

    Sequence Perform(Sequence script);
    Sequence Watch(SequenceHandle performance);
    void Hear(LogKind kind, std::string_view text);
    void Report(const std::string& problem);
    void StartBackend(const Setup& setup);
    void StartFaults(const Setup& setup);
    void MakeAccount(const Setup& setup) const;
    [[nodiscard]] Child Spawn(const std::string& script, const std::filesystem::path& profileDir) const;
    /// False while it runs.
    bool Reap(const Child& child);
    static void StartFrame();
    static void EndFrame();
    void ReportTimings() const;
    /// Kills a child that has reached `AwaitKill`, and starts what follows in its place.
    void KillIfDue(Child& child) const;

    static inline Run* current = nullptr;
    ProgramOptions options;
    TempDir folder;
    std::unique_ptr<DesktopWindow> window;
    std::vector<Child> companions;
    bool finished = false;
    double frameStart = 0;
    /// The process's CPU time once the menu first shows.
    std::optional<CpuTime> cpuToMenu;
    /// In seconds: the game's own work in each frame of a match.
    std::vector<double> matchFrames;

    // The log is heard on any thread.
    std::recursive_mutex mutex;
    std::vector<std::pair<float, std::string>> lines;
    std::vector<AllowedError> allowedErrors;
    std::atomic<bool> failed = false;
    std::atomic<float> now = 0;
    EngineLogListener listener;
};

}  // namespace tarnex::journey
