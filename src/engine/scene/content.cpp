/*
 * Finds and reads content files across a list of root folders, and checks all content by loading
 * it for real. The lookups go through one shared set of roots, which also holds the parsed project
 * file. The check listens to the engine's log while it loads assets, templates and scenes, so
 * whatever gets logged as a warning or error becomes a fault line prefixed with the place being
 * checked. It then loads the scenes again as a server would and compares their networked object
 * counts.
 */
#include "engine/scene/content.h"

#include <map>
#include <set>

#include "base/files.h"
#include "base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_state.h"
#include "engine/scene/templates.h"

namespace tarnex {
namespace {

constexpr std::string_view kJsonEnding = ".json";

struct Folders {
    std::vector<std::filesystem::path> roots{Paths::Content()};
    std::optional<Json> project;
};

bool forServer = false;
const FrameTask kForgetServer(Phase::Reset, [] { forServer = false; });

// Allocated once and never freed, so the folders stay usable while other statics are being
// destroyed.
Folders& GetFolders() {
    static Folders& folders = *new Folders;
    return folders;
}

// A function's static, since steps are added by static initialisers in other source files, which
// may run before this file's own.
std::vector<void (*)()>& CheckSteps() {
    static std::vector<void (*)()> steps;
    return steps;
}

std::set<const TypeInfo*>& PlacedTypes() {
    static std::set<const TypeInfo*> types;
    return types;
}

/// Collects what is logged, and tells where the check was when it came.
class FaultList {
public:
    void Validate(const Object& tree, const std::string& file) {
        for (const Ref<Component>& component : tree.GetComponents<Component>(Reach::Children)) {
            // Base types are recorded too, so a class counts as placed when only something derived
            // from it is used.
            for (const TypeInfo* type = &component->GetType(); type; type = type->Base()) PlacedTypes().insert(type);
            place = file + ": " + component->GetObject().Path() + ":" + component->GetType().name + ": ";
            SceneState::Validate(*component);
        }
        place.clear();
    }

    // An exception is logged before the place is cleared, so its fault line still carries the
    // prefix, and the check goes on with the next step.
    template <class Step>
    void Run(std::string where, Step step) {
        place = std::move(where);
        try {
            step();
        } catch (...) {
            LogCurrentException();
        }
        place.clear();
    }

    std::vector<std::string> faults;

private:
    std::string place;
    EngineLogListener listener{[this](LogKind kind, std::string_view text) {
        const std::string line = place + std::string(text);
        // The same line is kept once, so a fault that recurs at one place is listed a single time.
        if (kind != LogKind::Info && std::ranges::find(faults, line) == faults.end()) faults.push_back(line);
    }};
};

/// Server and client number a scene's networked objects in the order of its tree, so both must make the same ones.
std::size_t NetworkedObjectsIn(const Object& tree) {
    // Without a registered type of this name the count is 0 for each tree.
    const TypeInfo* networked = TypeInfo::Find("NetObject");
    std::size_t count = 0;
    for (const Ref<Component>& component : tree.GetComponents<Component>(Reach::Children)) {
        for (const TypeInfo* type = &component->GetType(); type && networked; type = type->Base()) {
            if (type == networked) ++count;
        }
    }
    return count;
}

}  // namespace

// Assigning a whole new value also drops the cached project, so the next call to Project reads it
// from the new roots. References that Roots or Project gave out earlier must not be kept across
// this call.
void Content::SetRoots(std::vector<std::filesystem::path> roots) { GetFolders() = {std::move(roots)}; }

const std::vector<std::filesystem::path>& Content::Roots() { return GetFolders().roots; }

std::optional<std::filesystem::path> Content::FindFile(std::string_view relativePath) {
    const std::filesystem::path relative(relativePath);
    // Compares whole path parts: "a/../b" is refused though it stays inside, while "a..b" passes.
    if (relative.is_absolute() || std::ranges::find(relative, "..") != relative.end()) return std::nullopt;
    std::error_code ignored;
    // Goes from the last root to the first, so a later root's file hides an earlier one of the
    // same path.
    for (auto root = Roots().rbegin(); root != Roots().rend(); ++root) {
        if (is_regular_file(*root / relative, ignored)) return *root / relative;
    }
    return std::nullopt;
}

std::vector<std::string> Content::ListJson(std::string_view folder) {
    // The set sorts the names and merges a file that several roots hold. With the folder "scenes",
    // "scenes/a/b.json" gives "a/b".
    std::set<std::string> names;
    for (const std::filesystem::path& root : Roots()) {
        for (const std::filesystem::path& file : ListFiles(root / folder, kJsonEnding)) {
            names.insert(file.lexically_relative(root / folder).replace_extension().generic_string());
        }
    }
    return {names.begin(), names.end()};
}

Json Content::ReadJson(std::string_view relativePath) {
    const std::optional<std::filesystem::path> file = FindFile(relativePath);
    if (!file) Fail("The content file " + std::string(relativePath) + " is missing.");
    return ReadJsonFile(*file);
}

const Json& Content::Project() {
    std::optional<Json>& project = GetFolders().project;
    // When reading throws, nothing is cached and the next call tries again.
    if (!project) project = ReadJson("project.json");
    return *project;
}

void Content::SetForServer(bool server) { forServer = server; }

bool Content::ForServer() { return forServer; }

void Content::Report(std::string_view file, std::string_view field, std::string_view reason) {
    EngineLog::Error(std::string(file) + ": " + (field.empty() ? "" : std::string(field) + ": ") + std::string(reason));
}

ContentCheck::ContentCheck(void (*step)()) { CheckSteps().push_back(step); }

std::vector<std::string> ContentCheck::Run() {
    FaultList list;
    list.Run("project.json: ", [] {
        for (const Json& scene : Content::Project()["scenes"].Items()) {
            Check(Content::FindFile("scenes/" + scene.AsString() + ".json"), "there is no scene " + scene.Dump());
        }
    });
    for (const auto& [file, asset] : AssetStore::LoadEverything()) {
        list.Run(file + ": " + asset->Name() + ": ", [&] { AssetStore::Validate(*asset); });
    }
    for (const std::string& path : Templates::List()) {
        if (const Ref<Object> root = Templates::Load(path)) list.Validate(*root, "templates/" + path + ".json");
    }
    // Counts from the ordinary load, by scene name, for the server pass below to compare with.
    std::map<std::string, std::size_t> networked;
    for (const std::string& name : Content::ListJson("scenes")) {
        Object* holder = TreeBuilder::LoadScene(name);
        if (!holder) continue;
        list.Validate(*holder, "scenes/" + name + ".json");
        networked[name] = NetworkedObjectsIn(*holder);
        SceneState::Get().BuryTree(*holder);
    }
    for (void (*step)() : CheckSteps()) list.Run("", step);
    // A server leaves out what is only a client's, and what it keeps must not miss any of it.
    list.Run("on a server: ", [&] {
        struct AsServer {
            AsServer() {
                TreeBuilder::ForgetTemplates();
                Content::SetForServer(true);
            }
            // Runs even when a load throws, so the process doesn't stay in server mode. Templates
            // are forgotten on both switches, so that none loaded in one mode is used in the
            // other.
            ~AsServer() {
                Content::SetForServer(false);
                TreeBuilder::ForgetTemplates();
            }
        } asServer;
        for (const std::string& name : Content::ListJson("scenes")) {
            Object* holder = TreeBuilder::LoadScene(name);
            if (!holder) continue;
            // For example, 5 networked objects in the ordinary load and 4 here means that one was
            // left out on the server, and the numbering would no longer agree.
            if (NetworkedObjectsIn(*holder) != networked[name]) {
                Content::Report("scenes/" + name + ".json", "", "something networked is marked clientOnly");
            }
            SceneState::Get().BuryTree(*holder);
        }
    });
    return list.faults;
}

std::vector<std::string> ContentCheck::UnplacedComponents() {
    std::vector<std::string> names;
    for (const TypeInfo* type : TypeInfo::All()) {
        // Relies on the types that Run recorded; before it, each component class that can be
        // created would be listed.
        if (type->create && type->IsA(typeid(Component)) && !PlacedTypes().contains(type)) {
            names.push_back(type->fullName);
        }
    }
    return names;
}

}  // namespace tarnex
