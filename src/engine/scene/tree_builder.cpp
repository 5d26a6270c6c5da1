/*
 * Builds object trees from the JSON of scenes and templates, and copies existing trees. The JSON
 * is first merged into a Plan, on top of whatever it extends; a Loader then makes the objects and
 * components from that plan, and only afterwards loads the component fields. Copying keeps the
 * same order, structure before values, so that a reference can be matched to something made later
 * in the tree. Template texts and finished templates stay in one store until ForgetTemplates
 * buries the trees and empties it. A fault in one setting is reported on its own, and the rest of
 * the tree still gets built.
 */
#include <map>

#include "base/ordered_map.h"
#include "base/strings.h"
#include "engine/scene/content.h"
#include "engine/scene/scene_state.h"
#include "engine/scene/templates.h"

namespace tarnex {
namespace {

// The JSON at the top has depth 0 and each "extends" adds one, so a chain of 63 bases still
// passes. Children hand the depth on, which also stops a template whose child extends that same
// template.
constexpr int kMaxExtendsDepth = 64;

struct TemplateStore {
    // Callers hold pointers to these texts while more are added, which a map allows, as its
    // entries don't move.
    std::map<std::string, Json, std::less<>> texts;
    std::map<std::string, Object*, std::less<>> loaded;
    // Roots made from bare text. They have no path to be found by and are listed only so that
    // ForgetTemplates can bury them.
    std::vector<Object*> parsed;
};

TemplateStore& Store() {
    static TemplateStore& store = *new TemplateStore;
    return store;
}

std::string TemplateFile(std::string_view path) { return "templates/" + std::string(path) + ".json"; }

// Null when there is no such file. That answer isn't stored, so a file that turns up later is
// found; a text that was read stays until ForgetTemplates.
const Json* TemplateText(std::string_view path) {
    auto& texts = Store().texts;
    if (const auto found = texts.find(path); found != texts.end()) return &found->second;
    if (!Content::FindFile(TemplateFile(path))) return nullptr;
    return &texts.emplace(path, Content::ReadJson(TemplateFile(path))).first->second;
}

// Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is returned:
// "ui/bar" gives "bar", and "bar" stays "bar".
std::string LastStep(std::string_view path) { return std::string(path.substr(path.rfind('/') + 1)); }

/// A value with the file that had the last word on it, for error messages.
struct Setting {
    Json value;
    std::string file;
};
using Settings = OrderedMap<std::string, Setting>;

struct ComponentPlan {
    std::string key;
    std::string file;
    Settings fields;
    // Stays null when the component couldn't be made; LoadValues then skips its fields.
    Component* made = nullptr;
};

/// An object as it stands once everything it extends has been applied.
struct Plan {
    std::string key;
    Settings settings;
    std::vector<ComponentPlan> components;
    std::vector<Plan> children;
    Object* made = nullptr;
    /// A client's part on a server: only its own settings count.
    bool leftOut = false;

    // Lays one JSON object over what the plan holds so far. Bases go first, wherever "extends"
    // stands in the text, so the object's own members win: with "layer" set in both, the base's
    // value is overwritten and the Setting names the newer file.
    void Apply(const Json& json, const std::string& file, const std::string& path, int depth = 0) {
        Check(depth < kMaxExtendsDepth, "templates extend each other in a circle");
        // What earlier layers added is dropped as well, and leftOut is never reset. A base marked
        // clientOnly therefore also keeps out the components and children of whatever extends it,
        // while their settings still get through.
        if (json.GetBool("clientOnly") && Content::ForServer()) {
            leftOut = true;
            components.clear();
            children.clear();
        }
        if (const Json* bases = json.Find("extends"); bases && !leftOut) {
            // A fault among the bases skips the remaining ones, but the object's own members below
            // are still applied.
            Guarded(file, path + ".extends", [&] { Extend(*bases, path, depth); });
        }
        for (const auto& [name, value] : json.Members()) {
            // These are no settings of an object: "before" is read by ApplyChild, "abstract" by
            // Templates::List, and "extends" and "clientOnly" were dealt with above.
            if (name == "extends" || name == "note" || name == "abstract" || name == "before" || name == "clientOnly") {
                continue;
            }
            if (name != "components" && name != "children") {
                // The name isn't checked yet. An unknown one fails later in Loader::Set, reported
                // against the file kept here.
                settings[name] = {value, file};
                continue;
            }
            if (leftOut) continue;
            for (const auto& [itemKey, item] : value.Members()) {
                const std::string itemPath = path + (name == "children" ? "/" : ":") + itemKey;
                // Guarded one by one, so that a faulty item doesn't cost its siblings.
                Guarded(file, itemPath, [&] {
                    name == "children" ? ApplyChild(itemKey, item, file, itemPath, depth)
                                       : ApplyComponent(itemKey, item, file);
                });
            }
        }
    }

    // Runs a step and turns an exception from it into a report. Whatever the step did before it
    // threw stays done, so callers must leave their data usable at any point where a step can
    // fail.
    template <class Step>
    static void Guarded(std::string_view file, std::string_view path, Step step) {
        try {
            step();
        } catch (const std::exception& failure) {
            Content::Report(file, path, failure.what());
        }
    }

private:
    void Extend(const Json& bases, const std::string& path, int depth) {
        // A single name is treated as a list of one. Bases are applied in order, so where two set
        // the same thing, the later one wins.
        for (const Json& base : bases.IsArray() ? std::span(bases.Items()) : std::span(&bases, 1)) {
            const Json* text = TemplateText(base.AsString());
            if (!text) Fail("there is no template \"" + base.AsString() + "\"");
            Apply(*text, TemplateFile(base.AsString()), path, depth + 1);
        }
    }

    // The whole key counts, label included, so "Light#a" and "Light#b" are two components of one
    // class. A known key is merged field by field, a new one goes to the end, and null removes
    // what a base added.
    void ApplyComponent(const std::string& componentKey, const Json& json, const std::string& file) {
        auto found = std::ranges::find(components, componentKey, &ComponentPlan::key);
        if (json.IsNull()) {
            Check(found != components.end(), "there is no such component to remove");
            components.erase(found);
            return;
        }
        ComponentPlan& component = found != components.end() ? *found : components.emplace_back(componentKey, file);
        for (const auto& [name, value] : json.Members()) {
            if (!name.starts_with('+')) {
                component.fields[name] = {value, file};
                continue;
            }
            // A leading '+' adds to the inherited list instead of replacing it: [1, 2] from a base
            // and "+tags": [3] here make "tags" [1, 2, 3].
            Setting& list = component.fields[name.substr(1)];
            for (const Json& item : value.Items()) list.value.Push(item);
            list.file = file;
        }
    }

    // A key may reach further down: "Arm/Hand" finds the child "Arm" and calls this again on it
    // with "Hand". Only a plain key can create a child; a path or a null needs one that is already
    // there.
    void ApplyChild(std::string_view childKey, const Json& json, const std::string& file, const std::string& path,
                    int depth) {
        // Needed besides the test in Apply, since a path can lead into a child that was left out.
        // Its own children are gone, so the search below would wrongly report a missing child.
        if (leftOut) return;
        const std::size_t slash = childKey.find('/');
        auto child = std::ranges::find(children, childKey.substr(0, slash), &Plan::key);
        const bool mustExist = slash != std::string_view::npos || json.IsNull();
        Check(child != children.end() || !mustExist, "there is no such child");
        if (slash != std::string_view::npos) {
            child->ApplyChild(childKey.substr(slash + 1), json, file, path, depth);
            return;
        }
        if (json.IsNull()) {
            children.erase(child);
            return;
        }
        // Inserting may move the whole vector, so the iterator is taken anew.
        if (child == children.end()) child = children.insert(children.end(), Plan{std::string(childKey)});
        child->Apply(json, file, path, depth);

        if (const Json* before = json.Find("before")) {
            // Taken out before the search, because erasing would invalidate the sibling's
            // iterator. With A, B, C and "before": "B" on C, the order becomes A, C, B.
            Plan moved = std::move(*child);
            children.erase(child);
            const auto sibling = std::ranges::find(children, before->AsString(), &Plan::key);
            const bool known = sibling != children.end();
            // With an unknown sibling this inserts at the end. The check comes only after it, so
            // the child is kept and the mistake still reported.
            children.insert(sibling, std::move(moved));
            Check(known, "\"before\" names no earlier sibling");
        }
    }
};

}  // namespace

/// Makes every object and component first, so that fields can then refer to any of them.
class TreeBuilder::Loader {
public:
    // Makes the whole tree but loads no component fields; the caller does that with LoadValues,
    // and can make the root known in between. Even if applying the JSON fails, there is a root.
    Loader(const Json& json, const std::string& file, std::string name) : plan{std::move(name)} {
        Plan::Guarded(file, plan.key, [&] { plan.Apply(json, file, plan.key); });
        Make(plan, nullptr);
        plan.made->isTemplate = true;
    }

    [[nodiscard]] Object& Root() const { return *plan.made; }
    void LoadValues() { LoadValues(plan); }

private:
    // Splits "Light#left" into the name "Light", which is returned, and the label "left", stored
    // for the thing. It needs the finished thing, since labels are kept by its address.
    std::string TakeLabel(const std::string& key, const Managed& thing) {
        const std::size_t mark = key.find('#');
        if (mark != std::string::npos) labels[&thing] = key.substr(mark + 1);
        return key.substr(0, mark);
    }

    void Make(Plan& part, Object* parent) {
        Object& object = NewObject("", parent);
        part.made = &object;
        object.name = TakeLabel(part.key, object);
        // Set before the object's own settings, which may replace it. The parent's settings are
        // done by now, so a child without a "layer" gets the parent's final one.
        if (parent) object.layer = parent->layer;
        for (const auto& [name, setting] : part.settings) {
            Plan::Guarded(setting.file, object.Path() + "." + name, [&] { Set(object, name, setting.value); });
        }
        for (ComponentPlan& component : part.components) {
            Plan::Guarded(component.file, object.Path() + ":" + component.key, [&] {
                const TypeInfo* type =
                    TypeInfo::Find(std::string_view(component.key).substr(0, component.key.find('#')));
                Check(type, "there is no such class");
                component.made = &NewComponent(object, *type);
                TakeLabel(component.key, *component.made);
            });
        }
        for (Plan& child : part.children) Make(child, &object);
    }

    static void Set(Object& object, std::string_view name, const Json& value) {
        if (name == "position") {
            LoadPlain(object.localPosition, value);
        } else if (name == "rotation") {
            LoadPlain(object.localRotation, value);
        } else if (name == "scale") {
            LoadPlain(object.localScale, value);
        } else if (name == "active") {
            object.activeSelf = value.AsBool();
        } else if (name == "layer") {
            object.layer = LayerMask::LayerIndex(value.AsString());
        } else {
            Fail("an object has no such key");
        }
    }

    void LoadValues(const Plan& part) {
        for (const ComponentPlan& component : part.components) {
            // Its class was unknown or couldn't be made, which Make has already reported.
            if (!component.made) continue;
            const std::string path = part.made->Path() + ":" + component.key;
            for (const auto& [name, setting] : component.fields) {
                // The field addresses in type.h start from a `Managed*`, so the pointer is
                // converted while its class is still known.
                Managed* self = component.made;
                if (name == "enabled") {
                    Plan::Guarded(setting.file, path + ".enabled",
                                  [&] { component.made->enabledFlag = setting.value.AsBool(); });
                } else {
                    // Loaded one at a time, as the fields of a component may come from different
                    // files and each context names just one.
                    LoadFields(self, self->GetType(), Json::Object({{name, setting.value}}),
                               LoadContext(setting.file, path, part.made, &labels));
                }
            }
        }
        for (const Plan& child : part.children) LoadValues(child);
    }

    Plan plan;
    // Filled completely by Make before a field is loaded, so a field can use a label from further
    // on in the tree.
    LoadContext::Labels labels;
};

Object& TreeBuilder::NewObject(std::string name, Object* parent) {
    SceneState::Get().NoteChange();
    auto* object = new Object;
    object->name = std::move(name);
    // An object without a parent starts dormant and unlinked; Plant gives it a parent and Release
    // wakes it.
    object->dormant = !parent;
    if (parent) object->Link(parent);
    return *object;
}

Component& TreeBuilder::NewComponent(Object& object, const TypeInfo& type) {
    // The cast below relies on this check, since `create` gives just a `Managed*` and assets have
    // one too. It fails before anything is made.
    if (!type.create || !type.IsA(typeid(Component))) Fail(type.name + " isn't a registered, concrete component class");
    SceneState::Get().NoteChange();
    auto* component = static_cast<Component*>(type.create());
    object.Attach(*component);
    return *component;
}

void TreeBuilder::Plant(Object& root, Object* parent) {
    // Dormant before it is linked, so the tree never holds it awake before Release.
    root.dormant = true;
    root.Link(parent);
}

void TreeBuilder::Release(Object& root) { root.dormant = false; }

// `counterpart` must point somewhere whenever `wanted` is given. It is looked up while `remap`
// still lives, since its destructor clears the pairs.
Object& TreeBuilder::Copy(const Object& source, const Component* wanted, Component** counterpart) {
    Remap remap;
    Object& copy = CopyStructure(source, nullptr, remap);
    CopyValues(source, copy);
    if (wanted) *counterpart = static_cast<Component*>(Remap::CopyOf(Ref(const_cast<Component*>(wanted))));
    return copy;
}

// Makes components and children in the order of the source; CopyValues pairs them by index and
// depends on that. The copy shares the template's origin but isn't marked as a template here.
Object& TreeBuilder::CopyStructure(const Object& source, Object* parent, Remap& remap) {
    Object& copy = NewObject(source.name, parent);
    remap.Add(const_cast<Object&>(source), copy);
    copy.origin = source.origin;
    copy.localPosition = source.localPosition;
    copy.localRotation = source.localRotation;
    copy.localScale = source.localScale;
    copy.layer = source.layer;
    copy.activeSelf = source.activeSelf;
    for (Component* component : source.components) remap.Add(*component, NewComponent(copy, component->GetType()));
    for (const Object* child : source.children) CopyStructure(*child, &copy, remap);
    return copy;
}

void TreeBuilder::CopyValues(const Object& source, Object& copy) {
    for (std::size_t i = 0; i < source.components.size(); ++i) CopyValues(*source.components[i], *copy.components[i]);
    for (std::size_t i = 0; i < source.children.size(); ++i) CopyValues(*source.children[i], *copy.children[i]);
}

void TreeBuilder::CopyValues(const Component& source, Component& copy) {
    // Copied by hand, as it is no described field; Loader::LoadValues treats "enabled" apart too.
    copy.enabledFlag = source.enabledFlag;
    CopyFields(static_cast<Managed*>(&copy), static_cast<const Managed*>(&source), source.GetType());
}

// Makes a new tree on every call, under a nameless root. Null means that the file as a whole
// failed; faults in single settings are reported and still give a tree.
Object* TreeBuilder::LoadScene(std::string_view name) {
    const std::string file = "scenes/" + std::string(name) + ".json";
    Object* holder = nullptr;
    Plan::Guarded(file, "", [&] {
        Loader loader(Content::ReadJson(file), file, "");
        loader.LoadValues();
        holder = &loader.Root();
    });
    return holder;
}

// A second call gives the same root. A missing template gives null without a report and isn't
// remembered, so it is looked for again next time.
Object* TreeBuilder::LoadTemplate(std::string_view path) {
    auto& loaded = Store().loaded;
    if (const auto found = loaded.find(path); found != loaded.end()) return found->second;
    Object* root = nullptr;
    Plan::Guarded(TemplateFile(path), "", [&] {
        const Json* text = TemplateText(path);
        if (!text) return;
        Loader loader(*text, TemplateFile(path), LastStep(path));
        root = &loader.Root();
        root->origin = std::make_shared<const std::string>(path);
        // Known before its fields load, as templates may refer to each other.
        loaded.emplace(path, root);
        loader.LoadValues();
    });
    return root;
}

Object& TreeBuilder::ParseTemplate(std::string_view json, std::string name) {
    Loader loader(Json::ParseAuthored(json), "(text)", std::move(name));
    // Listed before its fields load, so that ForgetTemplates finds it even if loading throws.
    Store().parsed.push_back(&loader.Root());
    loader.LoadValues();
    return loader.Root();
}

// Drops the texts as well, so the next load reads the files again. Pointers from TemplateText
// don't survive this.
void TreeBuilder::ForgetTemplates() {
    for (const auto& [path, root] : Store().loaded) SceneState::Get().BuryTree(*root);
    for (Object* root : Store().parsed) SceneState::Get().BuryTree(*root);
    Store() = {};
}

Ref<Object> Templates::Load(std::string_view path) { return TreeBuilder::LoadTemplate(path); }

Ref<Object> Templates::Parse(std::string_view json, std::string name) {
    return TreeBuilder::ParseTemplate(json, std::move(name));
}

std::vector<std::string> Templates::List(std::string_view folder) {
    const std::string prefix = folder.empty() ? "" : std::string(folder) + "/";
    std::vector<std::string> paths;
    for (const std::string& name : Content::ListJson("templates/" + prefix)) {
        // A file that can't be read is reported and left out, and the others are still listed.
        // "abstract" is taken from the file's own text, so a template that extends an abstract one
        // is listed.
        Plan::Guarded(TemplateFile(prefix + name), "", [&] {
            if (!TemplateText(prefix + name)->GetBool("abstract")) paths.push_back(prefix + name);
        });
    }
    return paths;
}

}  // namespace tarnex
