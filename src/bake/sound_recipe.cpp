/*
 * Interprets the text of a sound recipe and flattens it into layers, each with finished sox
 * effects, a start in seconds, a gain and a pan. Lines are first grouped into commands, which then
 * run in order against one reader that holds the voices, the tempo and the recipe so far. Included
 * files run on the same reader, so what they define lasts after they end. Order matters: a voice
 * must be defined before it is played, and a tempo affects only the commands after it.
 */
#include "bake/sound_recipe.h"

#include <cmath>
#include <map>
#include <span>

#include "base/error.h"
#include "base/files.h"
#include "base/strings.h"

namespace tarnex {
namespace {

using Words = std::span<const std::string>;

// Pitches count semitones, with C-1 as 0 and 440 Hz at this number.
constexpr int kPitchOfA4 = 69;
constexpr float kSoftHitDecibels = -7;
// The recipe itself is at depth 0, so includes may nest seven deep.
constexpr int kDeepestInclude = 8;

// A command may run over several lines; the number kept is that of its first word, for error
// messages.
struct Command {
    int line = 0;
    std::vector<std::string> words;
};

// "play" counts "at" in steps of the tempo, while "layer" takes it as seconds.
struct Placing {
    double at = 0, gain = 0, pan = 0, repeat = 1, transpose = 0;
};

// The step is counted from the start of the pattern. More than one pitch makes a chord.
struct Note {
    double step = 0, steps = 1;
    std::vector<int> pitches;
    bool soft = false;
};

double Number(std::string_view text) {
    const std::optional<double> number = ParseDouble(text);
    if (!number) Fail("\"" + std::string(text) + "\" is not a number");
    return *number;
}

// A line that starts with a space continues the command above it. Blank lines and comments add no
// command, so they may stand between a command and its continuation.
std::vector<Command> SplitCommands(const std::string& text) {
    std::vector<Command> commands;
    int number = 0;
    for (const std::string& line : Split(text, '\n')) {
        ++number;
        // The flag is true for the first word of a new command only; the exchange clears it, and
        // later words join that command. The very first word opens one even if indented, since
        // there is nothing to continue.
        for (bool opens = commands.empty() || !line.starts_with(' '); const std::string& word : SplitWords(line)) {
            if (word.starts_with('#')) break;
            if (std::exchange(opens, false)) commands.push_back({number});
            commands.back().words.push_back(word);
        }
    }
    return commands;
}

/// Takes the leading "name=number" words.
Placing TakePlacing(Words& words) {
    static const std::map<std::string, double Placing::*> kOptions = {{"at", &Placing::at},
                                                                      {"gain", &Placing::gain},
                                                                      {"pan", &Placing::pan},
                                                                      {"repeat", &Placing::repeat},
                                                                      {"transpose", &Placing::transpose}};
    Placing placing;
    // Stops at the first word without "=", so a later word that contains one stays with the
    // effects or the pattern. The caller's span is moved past what was taken.
    for (; !words.empty() && ContainsText(words.front(), "="); words = words.subspan(1)) {
        const std::vector<std::string> sides = Split(words.front(), '=');
        Check(kOptions.contains(sides[0]), "there is no option \"" + sides[0] + "\"");
        placing.*kOptions.at(sides[0]) = Number(sides[1]);
    }
    Check(placing.at >= 0 && std::abs(placing.pan) <= 1, "\"at\" cannot be negative, nor \"pan\" beyond 1");
    return placing;
}

int Pitch(const std::string& name) {
    // Plain hits have no pitch of their own, so $note is 440 Hz for them unless they are
    // transposed.
    if (name == "x" || name == "o") return kPitchOfA4;
    // The place of a letter in this string is its semitone above C: E is 4, F is 5, B is 11. The
    // blanks stand for the sharps between.
    const std::size_t letter = name.size() < 2 ? name.npos : std::string_view("C D EF G A B").find(name[0]);
    Check(letter != name.npos, "\"" + name + "\" is not a note");
    const int accidental = name[1] == '#' ? 1 : name[1] == 'b' ? -1 : 0;
    // "A4" gives 9 + 12 * 5 = 69, and "Bb3" gives 11 - 1 + 12 * 4 = 58.
    return static_cast<int>(letter) + accidental + 12 * (static_cast<int>(Number(name.substr(accidental ? 2 : 1))) + 1);
}

/// Rests are notes without pitches.
std::vector<Note> ReadPattern(Words words) {
    std::vector<Note> notes;
    for (const std::string& word : words) {
        if (word == "|") continue;
        const std::vector<std::string> parts = Split(word, '*');
        const double steps = parts.size() > 1 ? Number(parts[1]) : 1;
        // A dash lengthens the note before it: "C4 - -" is one note of three steps. At the start
        // of a pattern it has nothing to lengthen, and Pitch refuses it.
        if (parts[0] == "-" && !notes.empty()) {
            notes.back().steps += steps;
            continue;
        }
        // Each note starts where the last one ended, so rests take up time too. Only a lone "o" is
        // soft, not a chord that contains one.
        Note note{notes.empty() ? 0 : notes.back().step + notes.back().steps, steps, {}, parts[0] == "o"};
        for (const std::string& name : Split(parts[0], '+')) {
            if (name != ".") note.pitches.push_back(Pitch(name));
        }
        notes.push_back(std::move(note));
    }
    Check(!notes.empty(), "the pattern is empty");
    return notes;
}

// Handles a name with at most one operator: "note*1.5" at 440 Hz gives 660. All that follows the
// operator must be one number.
double Evaluate(const std::string& expression, double hertz, double seconds) {
    const std::size_t sign = expression.find_first_of("+-*/");
    const std::string name = expression.substr(0, sign);
    Check(name == "note" || name == "length", "there is no $" + name);
    const double value = name == "note" ? hertz : seconds;
    if (sign == expression.npos) return value;
    const double operand = Number(expression.substr(sign + 1));
    switch (expression[sign]) {
        case '+': return value + operand;
        case '-': return value - operand;
        case '*': return value * operand;
        default: return value / operand;
    }
}

std::string FillIn(const std::string& voice, double hertz, double seconds) {
    // Both short forms are brought to the braced one, so the loop has a single form to handle.
    // With a quarter of a second at 440 Hz, "synth $length sine $note" becomes "synth 0.25000 sine
    // 440.00000".
    std::string effects = ReplaceAll(ReplaceAll(voice, "$note", "${note}"), "$length", "${length}");
    // Each round replaces one "$" by digits, so the loop comes to an end.
    for (std::size_t start; (start = effects.find('$')) != effects.npos;) {
        const std::size_t end = effects.find('}', start);
        Check(end != effects.npos && effects[start + 1] == '{', "a voice knows $note, $length and ${...}");
        const double value = Evaluate(effects.substr(start + 2, end - start - 2), hertz, seconds);
        effects.replace(start, end - start + 1, Printf("%.5f", value));
    }
    return effects;
}

class RecipeReader {
public:
    explicit RecipeReader(std::filesystem::path folder) : folder(std::move(folder)) {}

    void ReadFile(const std::filesystem::path& file, int depth) {
        Check(depth < kDeepestInclude, "the includes go round in a circle");
        for (const Command& command : SplitCommands(ReadFileOrFail(file))) {
            try {
                // Run relies on this when it takes the first word after the verb without a check.
                Check(command.words.size() > 1, "\"" + command.words.front() + "\" is incomplete");
                Run(command.words.front(), Words(command.words).subspan(1), depth);
            } catch (const Failure& failure) {
                // Every level of include adds its own file and line in front, so the message shows
                // the way down to the fault.
                Fail(Printf("%s:%d: %s", file.filename().c_str(), command.line, failure.what()));
            }
        }
    }

    SoundRecipe recipe;

private:
    void Run(const std::string& verb, Words words, int depth) {
        if (verb == "layer") {
            const Placing placing = TakePlacing(words);
            AddLayer(Join(words, " "), placing.at, placing.gain, placing.pan);
        } else if (verb == "voice") {
            // Voice lines with the same name add up, and each note then plays all of them.
            voices[words[0]].push_back(Join(words.subspan(1), " "));
        } else if (verb == "play") {
            Play(words[0], words.subspan(1));
        } else if (verb == "tempo") {
            // At 120 beats a minute and the usual 4 steps to a beat, a step lasts 60 / 120 / 4 =
            // 0.125 seconds.
            stepSeconds = 60 / Number(words[0]) / (words.size() > 1 ? Number(words[1]) : 4);
            Check(stepSeconds > 0 && std::isfinite(stepSeconds), "a tempo is above 0");
        } else if (verb == "loop") {
            // Converted at once, so a later tempo does not change it: 64 steps of 0.125 seconds
            // make 8 seconds.
            recipe.loopSeconds = Number(words[0]) * stepSeconds;
        } else if (verb == "master") {
            recipe.master += " " + Join(words, " ");
        } else if (verb == "peak") {
            recipe.peakDecibels = static_cast<float>(Number(words[0]));
            Check(recipe.peakDecibels <= 0, "a peak is at most 0 dB");
        } else if (verb == "include") {
            ReadFile(folder / (words[0] + ".include"), depth + 1);
        } else {
            Fail("there is no command \"" + verb + "\"");
        }
    }

    void Play(const std::string& voice, Words words) {
        Check(voices.contains(voice), "there is no voice \"" + voice + "\"");
        const Placing placing = TakePlacing(words);
        Check(!words.empty() && words.front() == ":", "a \":\" comes before the pattern");
        const std::vector<Note> notes = ReadPattern(words.subspan(1));
        // The end of the last note, rests included, is the length of the pattern, and each repeat
        // starts that much later.
        const double steps = notes.back().step + notes.back().steps;
        for (int round = 0; round < placing.repeat; ++round) {
            for (const Note& note : notes) AddNote(voices[voice], note, placing, placing.at + round * steps);
        }
    }

    void AddNote(const std::vector<std::string>& voice, const Note& note, const Placing& placing, double firstStep) {
        for (const int pitch : note.pitches) {
            // Twelve semitones double the frequency, so pitch 81 is 880 Hz. The transposition is a
            // double, which keeps the division from being cut to whole numbers.
            const double hertz = 440 * std::exp2((pitch + placing.transpose - kPitchOfA4) / 12);
            for (const std::string& layer : voice) {
                AddLayer(FillIn(layer, hertz, note.steps * stepSeconds), (firstStep + note.step) * stepSeconds,
                         placing.gain + (note.soft ? kSoftHitDecibels : 0), placing.pan);
            }
        }
    }

    void AddLayer(std::string effects, double start, double gain, double pan) {
        // Without a length sox would go on for ever.
        const std::vector<std::string> words = SplitWords(effects);
        // An empty optional is not greater than 0, so a length that is not a number is refused
        // here as well.
        Check(words.size() > 1 && words[0] == "synth" && ParseDouble(words[1]) > 0,
              "effects begin with \"synth SECONDS\"");
        recipe.layers.push_back({std::move(effects), start, static_cast<float>(gain), static_cast<float>(pan)});
    }

    std::filesystem::path folder;
    std::map<std::string, std::vector<std::string>> voices;
    double stepSeconds = 60.0 / 120 / 4;
};

}  // namespace

SoundRecipe SoundRecipe::Read(const std::filesystem::path& file, const std::filesystem::path& folder) {
    RecipeReader reader(folder);
    reader.ReadFile(file, 0);
    Check(!reader.recipe.layers.empty(), "the recipe plays nothing");
    return std::move(reader.recipe);
}

std::string SoundRecipe::Fingerprint() const {
    // %a writes a floating-point number exactly, so the smallest change gives another text. This
    // text goes into the cache key: a new field that affects the sound must be added here, or old
    // results would be used for it.
    std::string text = Printf("%a %a %s\n", loopSeconds, peakDecibels, master.c_str());
    for (const Layer& layer : layers) {
        text += Printf("%a %a %a %s\n", layer.startSeconds, layer.gainDecibels, layer.pan, layer.effects.c_str());
    }
    return text;
}

}  // namespace tarnex
