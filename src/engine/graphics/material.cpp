/*
 * Holds the named values that shaders are drawn with, and reads them from content and from shader
 * text. Names are interned in one table, so that property ids compare as numbers. A shader splits
 * its text once, when constructed, into source and a list of uniforms with their initial values. A
 * material takes its own values first, fills the gaps from that list in OnLoaded, and in
 * OnValidate checks that the shader lists each property it holds.
 */
#include "engine/graphics/material.h"

#include <algorithm>
#include <deque>

#include "base/files.h"
#include "base/strings.h"
#include "engine/graphics/drawing.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/texture.h"
#include "engine/scene/content.h"

namespace tarnex {
namespace {

// Scale 1 and offset 0. Texture properties start from this, since the usual zeros would mean a
// scale of 0.
constexpr Vec4 kUnplaced{1, 1, 0, 0};

// A deque leaves its elements in place as it grows, so the references that PropertyId::Name
// returns stay valid. The empty name comes first because a default PropertyId has index 0.
std::deque<std::string>& PropertyNames() {
    static std::deque<std::string> names{""};
    return names;
}

PropertyId MainColorId() {
    static const PropertyId id("_Color");
    return id;
}

PropertyId MainTextureId() {
    static const PropertyId id("_MainTex");
    return id;
}

/// Reads "1.5" or "vec4(1.0, 0.5, 0.0, 1.0)".
Vec4 ParseInitialValue(const std::string& text) {
    // Without a bracket `find` gives npos, and adding 1 wraps that to 0, so a plain number is read
    // from the start of the text.
    const std::size_t start = text.find('(') + 1;
    const std::vector<std::string> numbers = Split(text.substr(start, text.find_first_of(");") - start), ',');
    Vec4 value;
    for (int i = 0; i < 4; ++i) {
        // The last number stands in for those left out: "vec4(1.0)" gives four ones, and
        // "vec2(2.0, 1.0)" gives 2, 1, 1, 1.
        const std::optional<float> number = ParseFloat(numbers[std::min<std::size_t>(i, numbers.size() - 1)]);
        Check(number, "a uniform's initial value must be plain numbers: " + text);
        value[i] = *number;
    }
    return value;
}

Shader::Kind ParseKind(const std::string& word) {
    if (word == "float") return Shader::Kind::Float;
    if (word == "vec2") return Shader::Kind::Vec2;
    if (word == "vec4") return Shader::Kind::Vec4;
    Check(word == "sampler2D", "a uniform must be a float, vec2, vec4 or sampler2D, not a " + word);
    return Shader::Kind::Texture;
}

Ref<Shader> LoadShader(std::string_view name) {
    const auto file = Content::FindFile("shaders/" + std::string(name) + ".glsl");
    return file ? Assets::Create<Shader>(std::string(name), ReadFileOrFail(*file)) : nullptr;
}

// The JSON's form decides what is read, not the shader's declaration. A number fills only x, a
// short list leaves the rest at zero, and a string is a colour if it begins with '#' and a texture
// otherwise.
PropertyBlock::Property LoadProperty(PropertyId id, const Json& json, const LoadContext& context) {
    PropertyBlock::Property property{id};
    if (json.IsNumber()) {
        property.value.x = json.AsFloat();
    } else if (json.IsArray()) {
        Check(json.Size() <= 4, "a vector has at most four numbers");
        for (int i = 0; i < std::ssize(json.Items()); ++i) property.value[i] = json[i].AsFloat();
    } else if (json.IsString() && json.AsString().starts_with('#')) {
        Color color;
        LoadValue(color, json, context);
        property.value = {color.r, color.g, color.b, color.a};
    } else {
        Vec2 scale = Vec2::One(), offset;
        LoadValue(property.texture, json.IsObject() ? json.Get("texture") : json, context);
        if (json.Has("scale")) LoadValue(scale, json["scale"], context);
        if (json.Has("offset")) LoadValue(offset, json["offset"], context);
        property.value = {scale.x, scale.y, offset.x, offset.y};
    }
    return property;
}

}  // namespace

PropertyId::PropertyId(std::string_view name) {
    std::deque<std::string>& names = PropertyNames();
    // For a new name the search ends at the table's size, which is the very place the name is then
    // added at: the fourth name gets index 3.
    index = static_cast<std::uint32_t>(std::ranges::find(names, name) - names.begin());
    if (index == names.size()) names.emplace_back(name);
}

const std::string& PropertyId::Name() const { return PropertyNames()[index]; }

void PropertyBlock::Values::LoadContent(const Json& json, const LoadContext& context) {
    list.clear();
    for (const auto& [name, value] : json.Members()) {
        const LoadContext member = context.Member(name);
        try {
            // A property that fails to load is reported under its own name and left out, while the
            // others still load.
            list.push_back(LoadProperty(name, value, member));
        } catch (const Failure& failure) {
            member.Report(failure.what());
        }
    }
}

// The pointer leads into the list, so it holds only until a property is added or the list is
// cleared.
const PropertyBlock::Property* PropertyBlock::Find(PropertyId id) const {
    const auto found = std::ranges::find(values.list, id, &Property::id);
    return found == values.list.end() ? nullptr : &*found;
}

// `initial` counts only for a property that is new. One that is there keeps its value, so
// SetTexture can swap a picture without losing its scale and offset.
PropertyBlock::Property& PropertyBlock::FindOrAdd(PropertyId id, Vec4 initial) {
    const auto found = std::ranges::find(values.list, id, &Property::id);
    return found == values.list.end() ? values.list.emplace_back(id, initial) : *found;
}

void PropertyBlock::SetFloat(PropertyId id, float value) { SetVector(id, {value, 0, 0, 0}); }

void PropertyBlock::SetVector(PropertyId id, Vec4 value) { FindOrAdd(id).value = value; }

void PropertyBlock::SetColor(PropertyId id, Color value) { SetVector(id, {value.r, value.g, value.b, value.a}); }

void PropertyBlock::SetTexture(PropertyId id, Ref<Texture> texture) {
    FindOrAdd(id, kUnplaced).texture = std::move(texture);
}

void PropertyBlock::SetTextureScale(PropertyId id, Vec2 scale) {
    Vec4& value = FindOrAdd(id, kUnplaced).value;
    value = {scale.x, scale.y, value.z, value.w};
}

void PropertyBlock::SetTextureOffset(PropertyId id, Vec2 offset) {
    Vec4& value = FindOrAdd(id, kUnplaced).value;
    value = {value.x, value.y, offset.x, offset.y};
}

float PropertyBlock::GetFloat(PropertyId id) const { return GetVector(id).x; }

Vec4 PropertyBlock::GetVector(PropertyId id) const {
    const Property* property = Find(id);
    return property ? property->value : Vec4();
}

Color PropertyBlock::GetColor(PropertyId id) const {
    const Vec4 value = GetVector(id);
    return {value.x, value.y, value.z, value.w};
}

Ref<Texture> PropertyBlock::GetTexture(PropertyId id) const {
    const Property* property = Find(id);
    return property ? property->texture : nullptr;
}

// A texture that was never set must answer 1 here, not the 0 that GetVector gives.
Vec2 PropertyBlock::GetTextureScale(PropertyId id) const { return Find(id) ? GetVector(id).XY() : Vec2::One(); }

Vec2 PropertyBlock::GetTextureOffset(PropertyId id) const {
    const Vec4 value = GetVector(id);
    return {value.z, value.w};
}

TARNEX_REGISTER(Shader);

void Shader::Describe(Type<Shader>& type) { type.Source<&LoadShader>(); }

const Shader& Shader::Standard() {
    static const Shader standard("vec4 Shade() { return MainTex(vUv) * vTint; }");
    return standard;
}

Shader::Shader(std::string_view text)
    : uniforms{{MainTextureId(), Kind::Texture, kUnplaced}, {MainColorId(), Kind::Vec4, {1, 1, 1, 1}}} {
    for (const std::string& line : Split(text, '\n')) {
        if (!line.starts_with("uniform ")) {
            source += line + '\n';
            continue;
        }
        // In "uniform vec4 _Glow = vec4(1.0);" the part before '=' gives the three words and,
        // closed with a semicolon, goes into the source. The part behind it becomes the initial
        // value.
        const std::size_t end = line.find_first_of("=;");
        const std::vector<std::string> words = SplitWords(line.substr(0, end));
        Check(words.size() == 3 && end != std::string::npos, "write one uniform a line: " + line);
        Uniform uniform{words[2], ParseKind(words[1])};
        if (uniform.kind == Kind::Texture) uniform.initial = kUnplaced;
        if (line[end] == '=') uniform.initial = ParseInitialValue(line.substr(end + 1));

        const auto known = std::ranges::find(uniforms, uniform.id, &Uniform::id);
        // A uniform that is listed already isn't declared again: its entry is replaced, and a
        // blank line keeps the line numbers of source and text alike. That is how a shader gives
        // `_Color` another initial value.
        source += known == uniforms.end() ? line.substr(0, end) + ";\n" : "\n";
        if (known != uniforms.end()) {
            *known = uniform;
        } else if (!words[2].ends_with("_ST")) {  // Those are set with their texture.
            uniforms.push_back(uniform);
        }
    }
}

Shader::~Shader() {
    if (GraphicsDevice* device = Drawing::Device()) device->Forget(*this);
    Drawing::Invalidate();
}

TARNEX_REGISTER(Material);

void Material::Describe(Type<Material>& type) {
    type.Field<&Material::shader>("shader")
        .Field<&Material::values>("properties")
        .Field<&Material::blend>("blend")
        .Field<&Material::renderQueue>("renderQueue");
}

Material::Material(Ref<Shader> shader) : shader(std::move(shader)) { Material::OnLoaded(); }

std::span<const Shader::Uniform> Material::Uniforms() const {
    return (shader ? *shader : Shader::Standard()).Uniforms();
}

// What is already set wins over the shader's initial value. A texture uniform gets its scale and
// offset here, but no texture.
void Material::OnLoaded() {
    for (const Shader::Uniform& uniform : Uniforms()) {
        if (!Find(uniform.id)) SetVector(uniform.id, uniform.initial);
    }
}

// The reverse of OnLoaded's check: a name that the shader doesn't list, such as a misspelt one, is
// refused instead of having no effect.
void Material::OnValidate() {
    for (const Property& property : Properties()) {
        Check(std::ranges::count(Uniforms(), property.id, &Shader::Uniform::id) > 0,
              "the shader has no property " + property.id.Name());
    }
}

Color Material::MainColor() const { return GetColor(MainColorId()); }

void Material::SetMainColor(Color color) { SetColor(MainColorId(), color); }

Ref<Texture> Material::MainTexture() const { return GetTexture(MainTextureId()); }

void Material::SetMainTexture(Ref<Texture> texture) { SetTexture(MainTextureId(), std::move(texture)); }

Vec2 Material::MainTextureOffset() const { return GetTextureOffset(MainTextureId()); }

void Material::SetMainTextureOffset(Vec2 offset) { SetTextureOffset(MainTextureId(), offset); }

}  // namespace tarnex
