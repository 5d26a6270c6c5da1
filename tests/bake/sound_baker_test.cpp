/*
 * Renders short sound recipes from a temporary content folder and checks the WAV files and errors
 * that result. Pitch is measured from the samples, so the timing and the notes are tested as they
 * would be heard. Bakes within one test share their cache and output folders, which shows what is
 * rendered again and what is removed.
 */
#include "bake/sound_baker.h"

#include <gmock/gmock.h>

#include "bake/bake_job.h"
#include "base/baked_sound.h"
#include "base/files.h"
#include "support/temp_dir.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class SoundBaker : public testing::Test {
protected:
    void Write(const std::string& name, std::string_view text) const {
        WriteFileAtomically(folder.Path() / "content/sounds" / name, text, FileKind::Derived);
    }

    // Returns how many sounds were rendered, not how many were written: one taken from the cache
    // isn't counted.
    std::size_t Bake() {
        BakeJob job(folder.Path() / "content", folder.Path() / "baked", folder.Path() / "cache");
        const std::size_t rendered = BakeSounds(job);
        errors = job.Errors();
        return rendered;
    }

    /// Of the left side, in a tenth of a second.
    static int Hertz(const BakedSound& sound, double from) {
        // Counts the upward zero crossings, one per wave. Samples alternate left and right, so 2 *
        // i is a left one and 2 * i + 2 the next left one. 44 rises in a tenth of a second give
        // 440, and results come in steps of 10, hence the tolerance of 10 where this is used.
        int rises = 0;
        const auto first = static_cast<std::size_t>(from * BakedSound::kRate);
        for (std::size_t i = first; i < first + BakedSound::kRate / 10; ++i) {
            rises += sound.samples.at(2 * i) <= 0 && sound.samples.at(2 * i + 2) > 0;
        }
        return rises * 10;
    }

    TempDir folder;
    std::vector<std::string> errors;
};

TEST_F(SoundBaker, PlacesNotesAtTheirPitchAndWrapsALoopsTail) {
    Write("band.include", "voice tone synth $length sine ${note*2}  # an octave up\n");
    // Tempo 120 with 2 steps a beat makes a step 0.25 seconds, and a loop of 4 steps one second.
    // The tune starts at step 1: A3 sounds from 0.25, the dot is silent from 0.5, and C#4 from
    // 0.75 is held a step past the end, so it wraps round to the start.
    Write("music/tune.sound", "include band\ntempo 120 2\nloop 4\nplay tone at=1 :\n  A3 . C#4 -\n");
    Bake();
    ASSERT_THAT(errors, ElementsAre());
    const BakedSound sound = BakedSound::FromWav(ReadFileOrFail(folder.Path() / "baked/sounds/music/tune.wav")).value();
    EXPECT_EQ(sound.Frames(), BakedSound::kRate);
    // The voice doubles each note, so A3 at 220 is heard as 440, and C#4 at about 277 as 554. The
    // entry at 0.1 is the wrapped tail.
    const std::pair<double, int> heard[] = {{0.1, 554}, {0.3, 440}, {0.6, 0}, {0.8, 554}};
    for (const auto& [time, hertz] : heard) EXPECT_NEAR(Hertz(sound, time), hertz, 10) << time;
}

TEST_F(SoundBaker, RendersOnlyWhatChangedAndRemovesWhatIsGone) {
    Write("a.sound", "layer synth 0.1 sine 300\nmaster reverb");
    Write("b.sound", "layer synth 0.1 sine 400");
    EXPECT_EQ(Bake(), 2);
    Write("a.sound", "layer gain=-3 pan=1 synth 0.1 sine 300");
    Write("c.sound", "# The same as b.\nlayer synth 0.1 sine 400");
    std::filesystem::remove(folder.Path() / "content/sounds/b.sound");
    // Only a.sound is rendered. c.sound differs from the earlier b.sound by a comment alone, so
    // the cached sound serves it under the new name.
    EXPECT_EQ(Bake(), 1);
    const auto baked = folder.Path() / "baked/sounds";
    EXPECT_THAT(ListFiles(baked), ElementsAre(baked / "a.wav", baked / "c.wav"));
}

TEST_F(SoundBaker, NamesTheFaultInARecipe) {
    const std::pair<const char*, const char*> cases[] = {
        {"\nlayr synth 1 sine", "bad.sound:2: there is no command \"layr\""},
        {"layer synth sine 300", "synth SECONDS"},
        {"voice v synth 1 sine $note\nplay v : H2", "\"H2\" is not a note"},
        {"layer synth 0.1 sine 300 wobble", "sox failed"},
    };
    for (const auto& [text, fault] : cases) {
        Write("bad.sound", text);
        Bake();
        EXPECT_THAT(errors, ElementsAre(HasSubstr(fault)));
    }
}

}  // namespace
}  // namespace tarnex
