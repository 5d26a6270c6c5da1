#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/math.h"
#include "engine/scene/asset.h"

namespace tarnex {

class Texture;

/// A shader property's name, interned. Keep one where a property is set every frame.
class PropertyId {
public:
    PropertyId() = default;
    PropertyId(std::string_view name);
    PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
    PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}

    const std::string& Name() const;
    bool operator==(const PropertyId&) const = default;

private:
    std::uint32_t index = 0;
};

/// Named floats, vectors, colours and textures. What was never set reads as zero, or none.
class PropertyBlock {
public:
    struct Property {
        PropertyId id;
        /// For a texture: its scale (x, y) and offset (z, w).
        Vec4 value;
        Ref<Texture> texture;
    };

    void SetFloat(PropertyId id, float value);
    void SetVector(PropertyId id, Vec4 value);
    void SetColor(PropertyId id, Color value);
    void SetTexture(PropertyId id, Ref<Texture> texture);
    void SetTextureScale(PropertyId id, Vec2 scale);
    void SetTextureOffset(PropertyId id, Vec2 offset);

    float GetFloat(PropertyId id) const;
    Vec4 GetVector(PropertyId id) const;
    Color GetColor(PropertyId id) const;
    Ref<Texture> GetTexture(PropertyId id) const;
    Vec2 GetTextureScale(PropertyId id) const;
    Vec2 GetTextureOffset(PropertyId id) const;

    const Property* Find(PropertyId id) const;
    const std::vector<Property>& Properties() const { return values.list; }
    void ClearProperties() { values.list.clear(); }

protected:
    /// In content: `{"_Cutoff": 0.5, "_Color": "#fc0", "_Scale": [2, 1], "_MainTex": "maps/sky"}`, and
    /// `{"texture": "maps/sky", "scale": [2, 1], "offset": [0, 0.5]}` for a texture that is placed.
    struct Values {
        void LoadContent(const Json& json, const LoadContext& context);

        std::vector<Property> list;
    };

    Values values;

private:
    Property& FindOrAdd(PropertyId id, Vec4 initial = {});
};

/// A fragment shader from `content/shaders/NAME.glsl`; docs/drawing.md says how to write one.
class Shader : public Asset {
public:
    enum class Kind : std::uint8_t { Float, Vec2, Vec4, Texture };

    struct Uniform {
        PropertyId id;
        Kind kind = Kind::Float;
        Vec4 initial;
    };

    static void Describe(Type<Shader>& type);

    /// The texture times the vertex colour.
    static const Shader& Standard();

    /// Throws if a uniform is not of a kind that a material can set.
    explicit Shader(std::string_view text);
    ~Shader() override;

    /// The text without its uniforms' initial values, which GLSL ES doesn't allow.
    const std::string& Source() const { return source; }
    /// Begins with `_MainTex` and `_Color`, which every shader has.
    const std::vector<Uniform>& Uniforms() const { return uniforms; }

private:
    std::string source;
    std::vector<Uniform> uniforms;
};

enum class BlendMode : std::uint8_t { Normal, Additive, Multiply, Opaque };
TARNEX_ENUM(BlendMode, Normal, Additive, Multiply, Opaque);

/// A shader with values for its properties. An asset is shared by all who use it; see `Renderer::OwnMaterial`.
class Material : public Asset, public PropertyBlock {
public:
    static void Describe(Type<Material>& type);

    /// Starts with the initial values that the shader declares. No shader means the standard one.
    explicit Material(Ref<Shader> shader = {});

    Ref<Shader> GetShader() const { return shader; }

    /// The property "_Color".
    Color MainColor() const;
    void SetMainColor(Color color);
    /// The property "_MainTex".
    Ref<Texture> MainTexture() const;
    void SetMainTexture(Ref<Texture> texture);
    Vec2 MainTextureOffset() const;
    void SetMainTextureOffset(Vec2 offset);

    BlendMode blend = BlendMode::Normal;
    /// Among renderers of one sorting layer and order, the lower queue draws first.
    int renderQueue = kDefaultQueue;

    static constexpr int kDefaultQueue = 3000;

private:
    void OnLoaded() override;
    void OnValidate() override;
    std::span<const Shader::Uniform> Uniforms() const;

    Ref<Shader> shader;
};

}  // namespace tarnex
