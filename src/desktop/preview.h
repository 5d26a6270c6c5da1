#pragma once

namespace tarnex {

class ProgramOptions;

/// The work of `tarnex-preview`, which shows content authors what they have made.
void AddPreviewOptions(ProgramOptions& options);
/// Returns the exit code: 1 if anything logged an error, though the picture is still written.
int RunPreview(const ProgramOptions& options);

}  // namespace tarnex
