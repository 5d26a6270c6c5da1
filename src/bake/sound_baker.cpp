/*
 * Turns sound recipes into WAV files, reusing cached results where it can. Each recipe is read,
 * hashed and looked up; on a miss its layers are rendered by sox, mixed to stereo, sent through
 * the master effects, looped or trimmed, and converted to 16 bits. Samples are interleaved floats
 * until that last step. Recipes are baked in parallel and share only the cache folder and a
 * counter, and outputs without a source are removed after all of them are done.
 */
#include "bake/sound_baker.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>

#include "bake/bake_job.h"
#include "bake/sound_recipe.h"
#include "base/baked_sound.h"
#include "base/error.h"
#include "base/files.h"
#include "base/strings.h"

namespace tarnex {
namespace {

using Samples = std::vector<float>;

/// Change it when the same recipe would now sound different, so that cached results are not used.
constexpr std::string_view kRendererVersion = "sound 1\n";
// Silence added before the master effects, which gives an echo room to fade after the last layer
// ends.
constexpr double kRingOutSeconds = 3;
/// The mix is brought to this peak before its effects, which would clip it otherwise.
constexpr float kHeadroomDecibels = -9;
constexpr float kSilenceDecibels = -66;

// Rounds to a whole frame before multiplying by the channels, so the index falls on a left sample.
std::size_t StereoIndex(double seconds) { return std::llround(seconds * BakedSound::kRate) * BakedSound::kChannels; }

/// Runs effects on stereo `input`, or without it on nothing, which gives mono.
Samples RunSox(const std::string& effects, const Samples& input = {}) {
    const std::string format = Printf(" -t f32 -r %d -c %d ", BakedSound::kRate, input.empty() ? 1 : 2);
    const std::string source = input.empty() ? Printf(" -r %d -c 1 -n", BakedSound::kRate) : format + "-";
    // -R makes noise the same at every bake.
    const std::string bytes = RunTool(SplitWords("sox -R -V1" + source + format + "- " + effects),
                                      {reinterpret_cast<const char*>(input.data()), input.size() * sizeof(float)});
    Samples output(bytes.size() / sizeof(float));
    bytes.copy(reinterpret_cast<char*>(output.data()), output.size() * sizeof(float));
    return output;
}

void Normalize(Samples& samples, float peakDecibels) {
    float peak = 0;
    for (const float sample : samples) peak = std::max(peak, std::abs(sample));
    // A peak of 0 would make the gain below a division by zero.
    Check(peak > 0, "the sound is silent");
    const float gain = DecibelsToGain(peakDecibels) / peak;
    for (float& sample : samples) sample *= gain;
}

Samples MixLayers(const std::vector<SoundRecipe::Layer>& layers) {
    std::map<std::string, Samples> rendered;
    Samples mix;
    for (const SoundRecipe::Layer& layer : layers) {
        // Layers with the same effects share one sox run, so a note repeated sixteen times is
        // rendered once.
        if (!rendered.contains(layer.effects)) rendered[layer.effects] = RunSox(layer.effects);
        const Samples& mono = rendered[layer.effects];
        // Equal power at every pan.
        const float left = DecibelsToGain(layer.gainDecibels) * std::sqrt(1 - layer.pan);
        // The squares of the two roots add up to 2 at any pan: the centre gives 1 and 1, the far
        // right 0 and about 1.41. A pan beyond 1 would take the root of a negative number.
        const float right = DecibelsToGain(layer.gainDecibels) * std::sqrt(1 + layer.pan);
        std::size_t at = StereoIndex(layer.startSeconds);
        // The mix only grows, and new samples are 0, so layers may come in any order of start.
        mix.resize(std::max(mix.size(), at + mono.size() * BakedSound::kChannels));
        for (const float sample : mono) {
            mix[at++] += sample * left;
            mix[at++] += sample * right;
        }
    }
    return mix;
}

// Adds what sounds past the loop's end to its beginning, so the tail is heard as the loop starts
// again. With a size of 4, sample 5 is added to sample 1. A shorter mix is filled up with silence.
// The size must not be 0.
void WrapAround(Samples& samples, std::size_t size) {
    for (std::size_t i = size; i < samples.size(); ++i) samples[i % size] += samples[i];
    samples.resize(size);
}

void TrimSilence(Samples& samples) {
    const float silence = DecibelsToGain(kSilenceDecibels);
    // Both channels of the last frame must be quiet before it goes, and one frame is kept in any
    // case.
    while (samples.size() > 2 && std::max(std::abs(samples.end()[-1]), std::abs(samples.end()[-2])) < silence) {
        samples.resize(samples.size() - BakedSound::kChannels);
    }
}

BakedSound Render(const SoundRecipe& recipe) {
    Samples mix = MixLayers(recipe.layers);
    if (!recipe.master.empty()) {
        Normalize(mix, kHeadroomDecibels);
        mix.resize(mix.size() + StereoIndex(kRingOutSeconds));
        mix = RunSox(recipe.master, mix);
    }
    const std::size_t loopSize = StereoIndex(std::max(recipe.loopSeconds, 0.0));
    if (loopSize > 0) WrapAround(mix, loopSize);
    // This follows the wrapping, because the overlapped tail can raise the peak. Trimming follows
    // it in turn, so that silence is measured at the final level, and leaves loops alone to keep
    // their exact length.
    Normalize(mix, recipe.peakDecibels);
    if (loopSize == 0) TrimSilence(mix);

    BakedSound sound;
    sound.samples.reserve(mix.size());
    // The recipe's peak is at most 0 dB, so the scaled value fits 16 bits.
    for (const float sample : mix) sound.samples.push_back(static_cast<std::int16_t>(std::lround(sample * INT16_MAX)));
    return sound;
}

}  // namespace

std::size_t BakeSounds(BakeJob& job) {
    const std::filesystem::path folder = job.content / "sounds";
    const std::vector<std::filesystem::path> sources = ListFiles(folder, ".sound");
    std::vector<std::filesystem::path> outputs;
    for (const auto& source : sources) {
        outputs.push_back(job.output / source.lexically_relative(job.content).replace_extension(".wav"));
    }

    std::atomic<std::size_t> rendered = 0;
    const auto bake = [&](std::size_t i) {
        const SoundRecipe recipe = SoundRecipe::Read(sources[i], folder);
        // The key depends on the worked-out recipe and not on its file name, so two files that
        // come to the same recipe share a result.
        const auto cached = job.cache / (ContentHash(std::string(kRendererVersion) + recipe.Fingerprint()) + ".wav");
        std::optional<std::string> wav = ReadFile(cached);
        // A cached file that can't be parsed counts as missing and is replaced.
        if (!wav || !BakedSound::FromWav(*wav)) {
            wav = Render(recipe).ToWav();
            WriteFileAtomically(cached, *wav, FileKind::Derived);
            ++rendered;
        }
        // An output that is already right is not written again. A missing one compares unequal and
        // is written.
        if (ReadFile(outputs[i]) != wav) WriteFileAtomically(outputs[i], *wav, FileKind::Derived);
    };
    job.ForEach(sources.size(), [&](std::size_t i) { return sources[i].string(); }, bake);

    for (const auto& file : ListFiles(job.output / "sounds")) {
        // The list holds the outputs of failed recipes as well, so their earlier files stay.
        if (std::ranges::count(outputs, file) == 0) std::filesystem::remove(file);
    }
    return rendered;
}

}  // namespace tarnex
