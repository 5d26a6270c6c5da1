/*
 * Runs the project's programs as child processes for tests and watches them from outside. A
 * Program sends its child's output to a file in its own temporary folder, and waiting for a text
 * means reading that file again until it appears or the child ends. BackendProgram adds a port and
 * a data folder that outlive a single process, so a restart or an admin command works on the same
 * state.
 */
#include "support/program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "base/error.h"
#include "base/files.h"
#include "base/http_headers.h"
#include "base/sockets.h"

namespace tarnex {
namespace {

constexpr const char* kOutputFile = "output.log";

std::vector<std::string> CommandFor(const std::string& name, std::vector<std::string> options) {
    options.insert(options.begin(), Paths::Programs() / name);
    return options;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the clock, so it gets one try even with zero seconds.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The class declares folder before process, so the folder exists when the child's output file is
// opened there and is removed only after process is gone.
Program::Program(const std::string& name, const std::vector<std::string>& options,
                 const std::vector<std::string>& environment)
    : name(name), process(CommandFor(name, options), folder.Path() / kOutputFile, environment) {}

Program::~Program() {
    // Must be asked before Stop, which ends the child and would blur who ended it.
    const bool endedByUs = !process.ExitCode();
    process.Stop(kPatienceSeconds);
    const std::string output = Output();
    if (endedByUs) EXPECT_EQ(output.find("Sanitizer:"), output.npos) << name << " ended with a sanitizer report";
    if (testing::Test::HasFailure()) std::cerr << "--- Output of " << name << " ---\n" << output << '\n';
}

std::string Program::Output() const { return ReadFile(folder.Path() / kOutputFile).value_or(""); }

bool Program::WaitForOutput(const std::string& text, double seconds) {
    const auto printed = [&] { return Output().find(text) != std::string::npos; };
    // An exit ends the wait early but is no success by itself. The second look at the output
    // catches a text printed just before the child ended.
    return WaitUntil([&] { return process.ExitCode() || printed(); }, seconds) && printed();
}

BackendProgram::BackendProgram(std::vector<std::string> extraOptions) : extraOptions(std::move(extraOptions)) {
    // A port found free can be taken by another test before the backend binds it; then another one is tried.
    constexpr int kAttempts = 5;
    for (int attempt = 1;; ++attempt) {
        port = FindFreePort();
        if (Start()) return;
        // Only a failure that mentions a port in use is tried again; another cause, or the fifth
        // failure, is reported with the output.
        if (attempt == kAttempts || program->Output().find("in use") == std::string::npos) {
            Fail("The backend didn't start:\n" + program->Output());
        }
    }
}

std::string BackendProgram::Url() const { return HttpOrigin("127.0.0.1", port); }

bool BackendProgram::Start() {
    // Every player of a test searches from this machine's address.
    std::vector<std::string> options = {"waiting_seats_per_address=100"};
    options.insert(options.end(), extraOptions.begin(), extraOptions.end());
    options.push_back("port=" + std::to_string(port));
    options.push_back("data_dir=" + DataDir().string());
    // Ends the old process before the new one is made, as both would want the same port and data
    // folder.
    program.reset();
    program = std::make_unique<Program>("tarnex-backend", options);
    return program->WaitForOutput("Listening on");
}

void BackendProgram::Restart() {
    if (!Start()) Fail("The backend didn't start again:\n" + program->Output());
}

int BackendProgram::Admin(std::vector<std::string> words) const {
    words.insert(words.begin(), "admin");
    words.push_back("data_dir=" + DataDir().string());
    // The temporary Program lives until this statement ends, so Wait comes before its destructor.
    // No exit code in time gives -1.
    return Program("tarnex-backend", words).Process().Wait(kPatienceSeconds).value_or(-1);
}

}  // namespace tarnex
