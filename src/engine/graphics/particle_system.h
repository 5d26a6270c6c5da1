#pragma once

#include <optional>
#include <vector>

#include "base/curve.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/texture.h"

namespace tarnex {

/// A number that is drawn anew for each particle. In content it is `2` or `[1, 3]`.
struct RandomRange {
    constexpr RandomRange(float value = 0) : min(value), max(value) {}
    constexpr RandomRange(float min, float max) : min(min), max(max) {}
    void LoadContent(const Json& json, const LoadContext& context);

    float min, max;
};

/// What becomes of a particle system's object when it and those below it have played out.
enum class ParticlesDone { Stay, Deactivate, Destroy };
TARNEX_ENUM(ParticlesDone, Stay, Deactivate, Destroy);

/// Sprites that are thrown out, move by themselves and fade. An effect is an object with one or more of these on and
/// below it; `Play`, `Stop` and `Restart` reach them all. Lengths grow with the object's scale. See docs/drawing.md.
class ParticleSystem : public Renderer {
public:
    static void Describe(Type<ParticleSystem>& type);

    /// Starts the systems that are not emitting. Particles that are already out live on.
    void Play();
    /// Ends the emission. Particles that are already out live on.
    void Stop();
    /// Starts all of them from the beginning.
    void Restart();
    /// Removes the particles that are out.
    void Clear();
    /// A tap on the emission: while it is closed the systems play on but make no particles.
    void SetEmitting(bool on);
    bool Emitting() const { return emitting; }
    /// Throws out so many particles of this system now.
    void Emit(int count);

    /// Whether this system or one below it is playing or has particles out.
    bool IsAlive() const;
    int ParticleCount() const { return static_cast<int>(particles.size()); }

    void Draw(DrawList& list, const Camera& camera) override;

    /// Multiplies every particle's colour.
    Color color = Color::White();
    /// Particles a second.
    float rate = 0;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age;
        float lifetime;
        float size;
        /// The emitter's scale when it was thrown.
        float scale;
        float rotation;
        float spin;
        /// Picks the sprite, the colour and the phase of its wobbles.
        std::uint32_t seed;
    };

    void OnEnable() override;
    void OnValidate() override;
    void OnLateFrame() override;

    template <class Visitor>
    void ForEachSystem(Visitor visit) const;
    void Begin();
    void Advance(float seconds);
    void Move(Particle& particle, float seconds) const;
    /// Spreads the particles over the last `seconds` and over the way from `from`, so that a stream has no clumps.
    void Spawn(int count, float seconds, Vec2 from);
    /// `fan` is its place within the spread, from 0 to 1.
    Particle NewParticle(float fan);
    Vec2 Origin() const;
    const Sprite* SpriteOf(const Particle& particle) const;

    bool playOnEnable = true;
    bool emitting = true;
    bool loop = false;
    bool prewarm = false;
    bool unscaledTime = false;
    float delay = 0;
    float duration = 1;
    RandomRange burst;
    float ratePerDistance = 0;
    int maxParticles = 500;
    ParticlesDone whenDone = ParticlesDone::Stay;

    RandomRange radius;
    Vec2 box;
    float direction = 90;
    float spread = 360;
    bool alongForward = false;
    bool worldSpace = true;

    RandomRange lifetime = 1;
    RandomRange speed;
    Vec2 gravity;
    float drag = 0;
    float turbulence = 0;
    float orbit = 0;
    RandomRange rotation;
    RandomRange spin;

    Ref<Sprite> sprite;
    std::vector<Ref<Sprite>> sprites;
    RandomRange size = 1;
    std::optional<Curve> sizeOverLife;
    std::vector<Color> colors;
    Gradient colorOverLife;
    float fadeIn = 0;
    float fadeOut = 0.3f;
    float glow = 0;
    std::optional<Curve> glowOverLife;
    bool alignToVelocity = false;
    float stretch = 0;
    float flutter = 0;

    std::vector<Particle> particles;
    bool playing = false;
    bool played = false;
    bool burstDue = false;
    /// Seconds into the current cycle; negative during the delay.
    float time = 0;
    /// The fraction of a particle that the rates still owe.
    float owed = 0;
    std::optional<Vec2> lastPosition;
};

}  // namespace tarnex
