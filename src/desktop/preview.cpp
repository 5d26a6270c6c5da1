/*
 * Turns command-line options into a scene and then either runs it in a window or films it into a
 * picture. RunPreview checks the options, opens the window and has BuildScene fill the world:
 * scene first, then camera, services, templates, contact sheet and activations. The camera comes
 * before the things laid out, because they are fitted to its visible rectangle. Film then steps
 * the engine at a fixed rate and copies the requested frames into one sheet.
 */
#include "desktop/preview.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "base/baked_art.h"
#include "base/files.h"
#include "base/log.h"
#include "base/program_options.h"
#include "base/strings.h"
#include "desktop/desktop_window.h"
#include "engine/canvas/canvas.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/debug_draw.h"
#include "engine/graphics/drawing.h"
#include "engine/graphics/png_file.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/content.h"
#include "engine/scene/engine.h"
#include "engine/scene/templates.h"

namespace tarnex {
namespace {

// A fixed step makes a given time fall on the same frame however fast the machine is.
constexpr double kFrameSeconds = 1.0 / 60;

// Empty text gives an empty list, so loops over an option left blank do nothing.
std::vector<std::string> ListOption(const ProgramOptions& options, std::string_view key) {
    return options.Text(key).empty() ? std::vector<std::string>() : Split(options.Text(key), ',');
}

std::vector<float> NumbersOption(const ProgramOptions& options, std::string_view key) {
    std::vector<float> numbers;
    for (const std::string& word : ListOption(options, key)) {
        // Reject must not return, because the next line dereferences the result of the same parse.
        if (!ParseFloat(word)) options.Reject(key, "numbers with commas between them");
        numbers.push_back(*ParseFloat(word));
    }
    return numbers;
}

// Wraps the components in template text and parses it, so objects made here go through the same
// parser as templates from .json files.
Ref<Object> Make(const Json& components, const std::string& name) {
    return Instantiate(Templates::Parse(Json::Object({{"components", components}}).Dump(), name));
}

/// Equal cells that cover an area in reading order, as near to square as their number allows.
class Grid {
public:
    // Tries each number of columns and keeps the one with the largest short side of a cell; a tie
    // keeps fewer columns. For 6 cells in 16 by 9, two columns give min(8, 3) = 3, three give
    // min(5.33, 4.5) = 4.5 and four give min(4, 4.5) = 4, so it settles on 3 columns and 2 rows.
    Grid(const Rect& area, int count) : area(area) {
        const auto sideWith = [&](int across) {
            return std::min(area.width / across, area.height / RowsFor(count, across));
        };
        for (int across = 2; across <= count; ++across) {
            if (sideWith(across) > sideWith(columns)) columns = across;
        }
        // A count of 0 skips the loop and still leaves one column and one row, so Cell never
        // divides by zero.
        rows = RowsFor(count, columns);
    }

    // World y grows upwards, so the row is flipped to start at the top. With 3 columns and 2 rows,
    // index 4 is column 1 and row 2 - 1 - 1 = 0, the middle of the bottom row.
    Rect Cell(int index) const {
        const Vec2 size(area.width / columns, area.height / rows);
        return {area.Min() + size * Vec2(index % columns, rows - 1 - index / columns), size};
    }

private:
    // Division that rounds up: 7 cells, 3 across, need (7 + 2) / 3 = 3 rows.
    static int RowsFor(int count, int across) { return std::max(1, (count + across - 1) / across); }

    Rect area;
    int columns = 1;
    int rows = 1;
};

// Adjusts the main camera if the scene brought one, and makes one otherwise. Just the options that
// were given are applied, so a scene's own settings stand.
Ref<Camera> SetUpCamera(const ProgramOptions& options) {
    Ref<Camera> camera = Camera::Main();
    if (!camera) {
        camera = Object::Create("Camera")->AddComponent<Camera>();
        camera->background = Color::FromBytes(0x27, 0x24, 0x58);
    }
    if (options.WasGiven("size")) camera->size = static_cast<float>(options.Number("size"));
    if (options.WasGiven("background")) camera->background = ColorFromJson(options.Text("background"));
    if (options.WasGiven("center")) {
        const std::vector<float> center = NumbersOption(options, "center");
        if (center.size() != 2) options.Reject("center", "X,Y");
        // The depth is kept, since the option names X and Y alone.
        camera->GetObject().SetPosition({center[0], center[1], camera->GetObject().Position().z});
    }
    if (options.Flag("mirror")) camera->GetObject().SetEulerAngles({0, 180, 0});
    return camera;
}

// A name ending in .json is read as a file path; anything else is looked up in the content. A
// template that cannot be found stops the preview here, before callers use the reference.
Ref<Object> LoadTemplate(const std::string& path) {
    const Ref<Object> source =
        path.ends_with(".json") ? Templates::Parse(ReadFileOrFail(path), path) : Templates::Load(path);
    Check(source, "there is no template " + path);
    return source;
}

void PlaceTemplates(const std::vector<std::string>& paths, const Rect& view) {
    const Grid grid(view, static_cast<int>(paths.size()));
    for (int i = 0; i < std::ssize(paths); ++i) {
        const Ref<Object> source = LoadTemplate(paths[i]);
        Placement placement;
        // A UI template without a canvas of its own gets one as its parent, a new one for each
        // such template.
        if (source->GetComponent<UiRect>() && !source->GetComponent<Canvas>()) {
            placement.parent = Make(Json::Object({{"Canvas", Json::Object({{"sortingLayer", "UI"}})}}), "Canvas");
        }
        const Ref<Object> object = Instantiate(source, placement);
        // A template can be stored inactive, and its copy would then not show.
        object->SetActive(true);
        // A single template stays where its own data puts it; several are moved to the centres of
        // their cells.
        if (paths.size() > 1) object->SetPosition(grid.Cell(i).Center());
    }
}

void PlaceContactSheet(const std::string& prefix, const Rect& view) {
    // The atlas is the part before the first slash: "ui/button" reads the index of "ui" and keeps
    // the names that start with "ui/button". Without a slash, as in "fx", the whole prefix is the
    // atlas.
    const std::string atlas = prefix.substr(0, prefix.find('/'));
    const std::optional<std::string> index = ReadFile(Paths::Baked() / "art" / atlas / "index");
    Check(index, "there is no atlas " + atlas);
    std::vector<AtlasIndex::Entry> entries = AtlasIndex::FromText(*index).entries;
    std::erase_if(entries, [&](const AtlasIndex::Entry& entry) { return !entry.name.starts_with(prefix); });
    Check(!entries.empty(), "no sprite's name starts with " + prefix);

    // World units per screen pixel, so that margins and text can be given in pixels. A view 10
    // units high on a screen of 900 pixels gives about 0.0111, and a label of 20 pixels is then
    // about 0.222 units high.
    const float pixel = view.height / Screen::Size().y;
    const float labelHeight = 20 * pixel;
    const Grid grid(view, static_cast<int>(entries.size()));
    for (int i = 0; i < std::ssize(entries); ++i) {
        // A negative expansion shrinks the cell, which leaves a gap between neighbours.
        const Rect cell = grid.Cell(i).Expanded(-4 * pixel);
        const Ref<Object> picture =
            Make(Json::Object({{"SpriteRenderer", Json::Object({{"sprite", entries[i].name}})}}), "Sprite");
        const Ref<Sprite> sprite = picture->GetComponent<SpriteRenderer>()->GetSprite();
        const Rect natural = sprite->LocalRect();
        // Fits the sprite into the cell above its label, but never beyond one texel per screen
        // pixel. A sprite 64 texels wide at 100 texels per unit is 0.64 units wide; with 0.0111
        // units per pixel the cap is a scale of 1.11, making it 0.711 units, or 64 pixels.
        const float scale = std::min(
            {cell.width / natural.width, (cell.height - labelHeight) / natural.height, sprite->pixelsPerUnit * pixel});
        picture->SetLocalScale(Vec3::One() * scale);
        // The sprite's origin need not be its middle, so the scaled offset of its centre is taken
        // off. Half the label's height lifts the picture clear of the strip at the bottom.
        picture->SetPosition(cell.Center() + Vec2(0, labelHeight / 2) - natural.Center() * scale);

        const Json label = Json::Object({{"text", entries[i].name.substr(atlas.size() + 1)},
                                         {"fontSize", 14 * pixel},
                                         {"size", Json::Array({cell.width, labelHeight})}});
        Make(Json::Object({{"WorldText", label}}), "Label")
            ->SetPosition(Vec2(cell.Center().x, cell.y + labelHeight / 2));
    }
}

void Activate(const std::string& nameOrPathEnd) {
    std::vector<Ref<Object>> open(Scenes::Roots().begin(), Scenes::Roots().end());
    // Searches breadth first, so the match nearest the roots wins. The list grows while it is
    // walked, hence an index and not an iterator, which an insertion could invalidate.
    for (std::size_t i = 0; i < open.size(); ++i) {
        // The slash on both sides makes whole names match: "Panel" finds "Menu/Panel" but not
        // "Menu/BigPanel".
        if (("/" + open[i]->Path()).ends_with("/" + nameOrPathEnd)) return open[i]->SetActive(true);
        open.insert(open.end(), open[i]->Children().begin(), open[i]->Children().end());
    }
    Fail("there is no object " + nameOrPathEnd);
}

/// The game opens its other scenes only from the first, which logs in and loads the player, and a battle from a
/// match. Alone, their components would follow pointers to what was never made.
void CheckSceneStandsAlone(const std::string& scene) {
    const std::vector<Json>& scenes = Content::Project()["scenes"].Items();
    const auto found = std::ranges::find(scenes, scene, &Json::AsString);
    // Scenes outside the project's list pass, and so does the first. An empty list also returns
    // here, so front() below has an element to read.
    if (found == scenes.end() || found == scenes.begin()) return;
    Fail("the scene " + scene + " needs what the game's first scene, " + scenes.front().AsString() +
         ", leaves behind: the login, the player or a match. Preview its templates instead.");
}

void BuildScene(const ProgramOptions& options) {
    if (options.WasGiven("scene")) {
        Scenes::Load(options.Text("scene"));
        // A step of no length lets the engine process the loaded scene before its camera is looked
        // up, without moving time on.
        Engine::Step(0);
    }
    const Rect view = SetUpCamera(options)->VisibleRect();
    // The default services are for previews without a scene; with a scene, services are made only
    // when asked for.
    if (options.WasGiven("with") || !options.WasGiven("scene")) {
        for (const std::string& path : ListOption(options, "with")) Instantiate(LoadTemplate(path));
    }
    PlaceTemplates(ListOption(options, "template"), view);
    if (options.WasGiven("atlas")) PlaceContactSheet(options.Text("atlas"), view);
    // Comes last, so that it can also find objects inside the templates placed above.
    for (const std::string& name : ListOption(options, "show")) Activate(name);
}

/// Runs the engine and lays the pictures at the given times out in reading order.
Bitmap Film(std::vector<float> times) {
    // The engine only runs forwards, so the times are put in order; the sheet is in order of time
    // too, however they were typed.
    std::ranges::sort(times);
    const int count = static_cast<int>(times.size());
    // Five pictures give 3 columns, the square root of 5 rounded up, and (5 + 2) / 3 = 2 rows.
    const int columns = CeilToInt(std::sqrt(count)), rows = (count + columns - 1) / columns;
    Bitmap sheet(Screen::Width() * columns, Screen::Height() * rows);
    int framesRun = 0;
    for (int i = 0; i < count; ++i) {
        // Stops one frame short, because the captured frame is the step after the loop. For 0.5
        // seconds the target is frame 30: 29 steps run here and the 30th is captured. A time of 0
        // captures the next frame, and a repeated time the one after.
        for (; framesRun + 1 < RoundToInt(times[i] / kFrameSeconds); ++framesRun) Engine::Step(kFrameSeconds);
        // The callback refers to the loop's index and the sheet, so it has to run during the step
        // just below.
        Drawing::CaptureNextFrame([&](const Bitmap& picture) {
            for (int y = 0; y < picture.height; ++y) {
                // Rows of the sheet count from the bottom, so the first picture goes into the
                // highest row: with 2 rows, picture 0 starts one picture height up.
                const auto row =
                    sheet.Pixel(i % columns * picture.width, (rows - 1 - i / columns) * picture.height + y);
                // The offset of the pixel at (0, 1) is the size of one whole row in bytes.
                std::memcpy(row.data(), picture.Pixel(0, y).data(), picture.Offset(0, 1));
            }
        });
        Engine::Step(kFrameSeconds);
        ++framesRun;
    }
    return sheet;
}

}  // namespace

// An empty default leaves things as they are: its reader either asks WasGiven first or gets an
// empty list. Giving such an option a real default would have no effect where WasGiven guards it.
void AddPreviewOptions(ProgramOptions& options) {
    options.Add("scene", "", "a scene to load: the game's first, or one outside its list of scenes")
        .Add("template", "",
             "templates to place side by side, with commas between: paths in the content, or .json files")
        .Add("with", "Ui/Localization", "services to make first, with commas between; none by default for a scene")
        .Add("atlas", "", "shows every sprite whose name starts with this, such as fx or ui/button")
        .Add("show", "", "inactive objects to activate, with commas between: names, or ends of paths")
        .Add("seconds", "0.5", "when to take the picture; several times, with commas between, give a sheet of pictures")
        .Add("window", "1600x900", "the size of a picture")
        .Add("size", "", "half the camera's height in world units; 5 unless the scene says otherwise")
        .Add("center", "", "where the camera looks: X,Y")
        .Add("editor", "false", "shows the outlines and labels that help with laying out a scene")
        .Add("mirror", "false", "turns the camera round, as for the player who sees the battle mirrored")
        .Add("background", "", "a colour such as #334")
        .Add("content_dir", "", "a folder to lay over the game's content")
        .Add("out", "preview.png", "the file to write")
        .Add("live", "false", "opens a window and runs until it is closed, instead of writing a picture");
}

int RunPreview(const ProgramOptions& options) {
    // The flags are set before anything is created, so that objects see them from the start.
    Engine::Flags().editor = options.Flag("editor");
    DebugDraw::SetEnabled(Engine::Flags().editor);
    Check(options.WasGiven("scene") || options.WasGiven("template") || options.WasGiven("atlas"),
          "name a scene, a template or an atlas; see --help");
    const std::vector<float> times = NumbersOption(options, "seconds");
    if (times.empty()) options.Reject("seconds", "at least one number");
    // The extra folder has to be laid over the content before the check below, which reads the
    // project's list of scenes.
    if (options.WasGiven("content_dir")) Content::SetRoots({Paths::Content(), options.Text("content_dir")});
    if (options.WasGiven("scene")) CheckSceneStandsAlone(options.Text("scene"));

    bool failed = false;
    // Listens from before the window opens, so errors while the scene is built count as well. The
    // comparison relies on the kinds of log entry being ordered by severity.
    const EngineLogListener listener([&](LogKind kind, std::string_view) { failed |= kind >= LogKind::Error; });
    const bool live = options.Flag("live");
    const DesktopWindow window({.size = WindowSize::FromOption(options), .offscreen = !live});
    Drawing::SetResting(!live);
    BuildScene(options);
    if (live) return Engine::Run();

    SavePng(Film(times), options.Text("out"));
    std::cout << options.Text("out") << ": " << Drawing::DrawCalls() << " draw calls\n";
    // Comes after filming and saving so that their errors count. Quitting is requested before Run,
    // which then hands back this exit code.
    Engine::Quit(failed ? 1 : 0);
    return Engine::Run();
}

}  // namespace tarnex
