/*
 * Mixes sounds of constant level and reads the sum off the last sample, so that each sound which
 * is heard can be told from a single number. The fixture writes a quiet sound of 0.1, a loud one
 * of 0.3 and a bank of events that play, stop or mute them. HeardAfter moves the mixer on and
 * returns tenths of full scale. One test does not mix at all and lets frames carry the time
 * instead.
 */
#include "engine/audio/sound_engine.h"

#include "base/baked_sound.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class SoundTest : public SceneTest {
protected:
    SoundTest() {
        UseOnlyWrittenContent();
        WriteSteadySound("quiet", 0.1f);
        WriteSteadySound("loud", 0.3f);
        WriteContent("sounds/bank.json", R"({
            "Hit": {"play": "quiet", "limit": 2},
            "Line_*": {"play": "loud"},
            "Song": {"play": {"Low": "quiet", "High": "loud"}, "by": "Mood", "loop": true, "bus": "music"},
            "StopSong": {"stop": "Song"},
            "Mute": {"mute": "music"},
            "Broken": {"play": "absent"}
        })");
    }

    /// One second of a constant level, so that what is heard can be read off any sample.
    void WriteSteadySound(const std::string& name, float level) {
        // The count covers all channels, so the sound lasts one second whatever their number.
        const std::vector samples(BakedSound::kRate * BakedSound::kChannels,
                                  static_cast<std::int16_t>(level * INT16_MAX));
        WriteContent("sounds/" + name + ".wav", BakedSound{samples}.ToWav());
    }

    /// In tenths of full scale.
    static int HeardAfter(double seconds = 0.05) {
        // Mixing consumes the time asked for, so successive calls add up: a sound posted before
        // three default calls is 0.15 seconds old after them.
        std::vector<float> output(RoundToInt(seconds * BakedSound::kRate) * BakedSound::kChannels);
        SoundEngine::Mix(output);
        return RoundToInt(output.back() * 10);
    }

    Ref<Object> first = Object::Create("First"), second = Object::Create("Second");
};

TEST_F(SoundTest, SoundsAddUpToTheirLimitAndStopByObject) {
    // The limit of 2 holds back three of the five hits: 2 * 0.1 + 0.3 = 0.5.
    for (int i = 0; i < 5; ++i) SoundEngine::Post("Hit", first);
    SoundEngine::Post("Line_7", second);
    EXPECT_EQ(HeardAfter(), 5);
    SoundEngine::Stop(first);
    EXPECT_EQ(HeardAfter(), 3);
    EXPECT_EQ(HeardAfter(1), 0);
}

TEST_F(SoundTest, ASwitchCrossFadesALoopOnItsOwnObjectOnly) {
    SoundEngine::Post("Song", first);
    // The switch and the stop are aimed at the second object, so the first one's loop stays at the
    // quiet level, even after three times the length of its sound.
    SoundEngine::SetSwitch("Mood", "High", second);
    SoundEngine::Post("StopSong", second);
    EXPECT_EQ(HeardAfter(3), 1);
    SoundEngine::SetSwitch("Mood", "High", first);
    // Partway through the fade both sounds contribute, which gives a level between 1 and 3.
    EXPECT_EQ(HeardAfter(0.75), 2);
    EXPECT_EQ(HeardAfter(1), 3);
    Destroy(first);
    RunFrames(2);
    EXPECT_EQ(HeardAfter(), 0);
}

TEST_F(SoundTest, LevelsMutingAndSuspensionSilenceWithoutStopping) {
    SoundEngine::Post("Song", first);
    SoundEngine::Post("Line_1", first);
    // In decibels, -9.5 is a factor of about 0.33. It brings the line down to 0.1, next to the
    // song's 0.1 on the music bus.
    SoundEngine::SetLevel("sfx", -9.5f);
    EXPECT_EQ(HeardAfter(), 2);
    SoundEngine::Suspend();
    EXPECT_EQ(HeardAfter(), 0);
    SoundEngine::Wake();
    SoundEngine::Post("Mute", first);
    EXPECT_EQ(HeardAfter(), 1);
    EXPECT_TRUE(SoundEngine::IsPlaying("Song"));
}

TEST_F(SoundTest, WithoutADeviceASoundStillEndsOnTime) {
    int ends = 0;
    const PlayingId id = SoundEngine::Post("Hit", first, {first, [&] { ++ends; }});
    // Nothing calls Mix here, so frames alone must bring the one-second sound to its end, between
    // 0.9 and 1.2.
    RunFor(0.9);
    EXPECT_TRUE(SoundEngine::IsPlaying(id));
    EXPECT_EQ(ends, 0);
    RunFor(0.3);
    EXPECT_EQ(ends, 1);
}

TEST_F(SoundTest, AnUnknownEventOrAMissingSoundWarnsOnceByName) {
    // Repeating both names shows that a fault met on every post is reported just once.
    for (const char* event : {"Nothing", "Broken", "Nothing", "Broken"}) SoundEngine::Post(event, first);
    EXPECT_EQ(HeardAfter(), 0);
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("\"Nothing\""), HasSubstr("\"absent\"")));
}

}  // namespace
}  // namespace tarnex
