/*
 * Simulates short-lived sprites and draws them. In each late frame Advance moves the living
 * particles, drops the expired ones and, while the system plays, runs the clock that spawns new
 * ones; Draw only reads the result. Begin winds that clock back, and Play, Stop, Restart and Clear
 * reach the systems of child objects too, whereas Emit concerns only its own. Particles are kept
 * in world space or in the object's own, and Origin, NewParticle and Draw have to agree on which.
 */
#include "engine/graphics/particle_system.h"

#include <algorithm>
#include <random>

#include "engine/scene/engine.h"

namespace tarnex {
namespace {

constexpr float kPrewarmStep = 1.0f / 20;

/// Apart from the game's random source, so that what is on show never changes what happens.
std::minstd_rand dice;
// Back to the default seed, so that the same rolls follow after each reset.
const FrameTask kReset(Phase::Reset, [] { dice.seed(); });

float Roll(RandomRange range) {
    return LerpUnclamped(range.min, range.max,
                         static_cast<float>(dice()) / static_cast<float>(std::minstd_rand::max()));
}

/// An angle in radians that differs between particles.
float PhaseOf(std::uint32_t seed) { return static_cast<float>(seed >> 8 & 0xfff); }

// The y axis stands for the whole scale. Its sign is dropped so that a flipped object doesn't give
// negative sizes and speeds.
float UniformScale(const Object& object) { return std::abs(object.WorldScale().y); }

}  // namespace

void RandomRange::LoadContent(const Json& json, const LoadContext& context) {
    Check(json.IsNumber() || (json.IsArray() && json.Size() == 2),
          "expected a number, or a list of the least and the most");
    *this = json.IsNumber() ? RandomRange(json.AsFloat()) : RandomRange(json[0].AsFloat(), json[1].AsFloat());
}

TARNEX_REGISTER(ParticleSystem);

void ParticleSystem::Describe(Type<ParticleSystem>& type) {
    type.Field<&ParticleSystem::playOnEnable>("playOnEnable")
        .Field<&ParticleSystem::emitting>("emitting")
        .Field<&ParticleSystem::loop>("loop")
        .Field<&ParticleSystem::prewarm>("prewarm")
        .Field<&ParticleSystem::unscaledTime>("unscaledTime")
        .Field<&ParticleSystem::delay>("delay")
        .Field<&ParticleSystem::duration>("duration")
        .Field<&ParticleSystem::burst>("burst")
        .Field<&ParticleSystem::rate>("rate")
        .Field<&ParticleSystem::ratePerDistance>("ratePerDistance")
        .Field<&ParticleSystem::maxParticles>("maxParticles")
        .Field<&ParticleSystem::whenDone>("whenDone")
        .Field<&ParticleSystem::radius>("radius")
        .Field<&ParticleSystem::box>("box")
        .Field<&ParticleSystem::direction>("direction")
        .Field<&ParticleSystem::spread>("spread")
        .Field<&ParticleSystem::alongForward>("alongForward")
        .Field<&ParticleSystem::worldSpace>("worldSpace")
        .Field<&ParticleSystem::lifetime>("lifetime")
        .Field<&ParticleSystem::speed>("speed")
        .Field<&ParticleSystem::gravity>("gravity")
        .Field<&ParticleSystem::drag>("drag")
        .Field<&ParticleSystem::turbulence>("turbulence")
        .Field<&ParticleSystem::orbit>("orbit")
        .Field<&ParticleSystem::rotation>("rotation")
        .Field<&ParticleSystem::spin>("spin")
        .Field<&ParticleSystem::sprite>("sprite")
        .Field<&ParticleSystem::sprites>("sprites")
        .Field<&ParticleSystem::size>("size")
        .Field<&ParticleSystem::sizeOverLife>("sizeOverLife")
        .Field<&ParticleSystem::color>("color")
        .Field<&ParticleSystem::colors>("colors")
        .Field<&ParticleSystem::colorOverLife>("colorOverLife")
        .Field<&ParticleSystem::fadeIn>("fadeIn")
        .Field<&ParticleSystem::fadeOut>("fadeOut")
        .Field<&ParticleSystem::glow>("glow")
        .Field<&ParticleSystem::glowOverLife>("glowOverLife")
        .Field<&ParticleSystem::alignToVelocity>("alignToVelocity")
        .Field<&ParticleSystem::stretch>("stretch")
        .Field<&ParticleSystem::flutter>("flutter")
        .Method<&ParticleSystem::Play>("Play")
        .Method<&ParticleSystem::Stop>("Stop")
        .Method<&ParticleSystem::Restart>("Restart")
        .Method<&ParticleSystem::Clear>("Clear")
        .Method<&ParticleSystem::Emit>("Emit")
        .Property<&ParticleSystem::Emitting, &ParticleSystem::SetEmitting>("emitting");
}

template <class Visitor>
void ParticleSystem::ForEachSystem(Visitor visit) const {
    GetObject().ForEachComponent<ParticleSystem>(visit, Reach::Children);
}

// Systems that are playing already are left alone, whereas Restart winds them back too. Neither
// removes living particles.
void ParticleSystem::Play() {
    ForEachSystem([](ParticleSystem& system) {
        if (!system.playing) system.Begin();
    });
}

// Ends only the spawning: Advance still moves and ages the particles that are there until they
// expire.
void ParticleSystem::Stop() {
    ForEachSystem([](ParticleSystem& system) { system.playing = false; });
}

void ParticleSystem::Restart() {
    ForEachSystem([](ParticleSystem& system) { system.Begin(); });
}

void ParticleSystem::Clear() {
    ForEachSystem([](ParticleSystem& system) { system.particles.clear(); });
}

// Unlike Stop, this lets the clock run on. What would have been spawned meanwhile is not made up
// for later, a burst included.
void ParticleSystem::SetEmitting(bool on) {
    ForEachSystem([on](ParticleSystem& system) { system.emitting = on; });
}

void ParticleSystem::Emit(int count) {
    // Lets `whenDone` take effect even for a system that was never played.
    played = true;
    Spawn(count, 0, Origin());
}

bool ParticleSystem::IsAlive() const {
    bool alive = false;
    ForEachSystem([&](const ParticleSystem& system) {
        // A disabled system doesn't count, since its leftover particles no longer age and would
        // keep the effect alive for good.
        alive = alive || (system.IsActiveAndEnabled() && (system.playing || !system.particles.empty()));
    });
    return alive;
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    particles.clear();
    if (playOnEnable) Begin();
}

void ParticleSystem::OnValidate() {
    Renderer::OnValidate();
    Check(sprite || !sprites.empty() || burst.max + rate + ratePerDistance <= 0, "particles need a sprite");
    // The clock is wrapped by the duration and ages are divided by the lifetime, so neither may be
    // 0.
    Check(duration > 0 && lifetime.min > 0, "duration and lifetime must be above 0");
}

void ParticleSystem::Begin() {
    playing = played = burstDue = true;
    // The delay is time below zero, during which Advance spawns nothing.
    time = -delay;
    owed = 0;
    lastPosition.reset();
}

void ParticleSystem::OnLateFrame() {
    // Not in Begin, because an effect is often put in its place only after it was made.
    if (playing && prewarm && !lastPosition) {
        // Runs long enough for the longest-lived particle, about 40 steps for 2 seconds. The first
        // step sets `lastPosition`, so this happens once for each Begin.
        for (float warmed = 0; warmed < lifetime.max; warmed += kPrewarmStep) Advance(kPrewarmStep);
    }
    Advance(unscaledTime ? Time::RealDelta() : Time::Delta());

    if (whenDone == ParticlesDone::Stay || !played || IsAlive()) return;
    // Cleared so that the ending happens once; only Begin or Emit sets it again.
    played = false;
    if (whenDone == ParticlesDone::Destroy) {
        Destroy(GetObject());
    } else {
        GetObject().SetActive(false);
    }
}

// In local space this stays at zero however the object moves, so `ratePerDistance` has an effect
// only in world space.
Vec2 ParticleSystem::Origin() const { return worldSpace ? GetObject().Position().XY() : Vec2(); }

void ParticleSystem::Advance(float seconds) {
    // Comes before the spawning, because Spawn moves each new particle by its own part of the
    // step.
    for (Particle& particle : particles) Move(particle, seconds);
    std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    if (!playing) return;

    // In the first step after Begin there is no earlier position, so the way to where the effect
    // was put doesn't count as travelled.
    const Vec2 from = std::exchange(lastPosition, Origin()).value_or(Origin());
    time += seconds;
    if (time < 0) return;
    // The part of the step that lies within the active time. With a duration of 1, a step of 0.05
    // that ends at 1.02 counts 0.03, or the full 0.05 in a loop; one that ends 0.01 after the
    // delay counts 0.01.
    const float activeSeconds = (loop ? time : std::min(time, duration)) - std::max(time - seconds, 0.0f);
    if (emitting) {
        if (burstDue) Spawn(RoundToInt(Roll(burst)), 0, Origin());
        // Fractions carry over, so low rates work at any frame rate: 30 a second over 0.05 seconds
        // owes 1.5, of which one is spawned now and a half waits.
        owed += rate * activeSeconds + ratePerDistance * Distance(from, Origin());
        const int count = FloorToInt(owed);
        owed -= static_cast<float>(count);
        Spawn(count, activeSeconds, from);
    }
    // The end of a round makes the next burst due, which a looping system spawns in its next step.
    burstDue = time >= duration;
    if (burstDue) {
        playing = loop;
        time = Repeat(time, duration);
    }
}

void ParticleSystem::Spawn(int count, float seconds, Vec2 from) {
    // Particles beyond the limit are dropped, not owed. With no room left the loop doesn't run, so
    // `count` is never 0 where it divides.
    count = std::min(count, maxParticles - ParticleCount());
    for (int i = count - 1; i >= 0; --i) {
        // How far back in the step the particle was born: four of them get 0.75, 0.5, 0.25 and 0.
        // This spreads them along the way travelled and in age, where they would otherwise come
        // out in clumps.
        const float back = static_cast<float>(i) / static_cast<float>(count);
        // A burst gives each particle its own share of the spread, or chance would leave it lopsided.
        const float fan = seconds > 0 ? Roll({0, 1}) : back + Roll({0, 1}) / static_cast<float>(count);
        Particle& particle = particles.emplace_back(NewParticle(fan));
        particle.position += Lerp(Origin(), from, back);
        Move(particle, seconds * back);
    }
}

// The position returned is relative to the origin, which Spawn adds.
ParticleSystem::Particle ParticleSystem::NewParticle(float fan) {
    const Object& object = GetObject();
    // In local space Draw applies the object's scale, so applying it here as well would count it
    // twice.
    const float scale = worldSpace ? UniformScale(object) : 1;
    const Affine2 toWorld = worldSpace ? Affine2::From(object.LocalToWorld()) : Affine2();
    // Turns and scales without moving, since the origin is left out.
    const auto turned = [&](Vec2 local) { return toWorld.xAxis * local.x + toWorld.yAxis * local.y; };

    const float deviation = spread * (fan - 0.5f);
    const Vec2 heading = alongForward ? Vec2::FromAngle(object.Forward().XY().Angle() + deviation)
                                      : turned(Vec2::FromAngle(direction + deviation)).Normalized();
    return {.position = heading * (Roll(radius) * scale) + turned(box * Vec2(Roll({-0.5f, 0.5f}), Roll({-0.5f, 0.5f}))),
            .velocity = heading * (Roll(speed) * scale),
            .age = 0,
            .lifetime = Roll(lifetime),
            .size = Roll(size) * scale,
            .scale = scale,
            .rotation = Roll(rotation),
            .spin = Roll(spin),
            .seed = static_cast<std::uint32_t>(dice())};
}

void ParticleSystem::Move(Particle& particle, float seconds) const {
    particle.age += seconds;
    particle.rotation += particle.spin * seconds;
    Vec2 push = gravity;
    if (turbulence != 0) {
        // Two sines of different speeds make the particle wander. They depend only on its seed and
        // age, so no further state is kept.
        const float phase = PhaseOf(particle.seed);
        push += Vec2(std::sin(phase + particle.age * 4.3f), std::sin(phase * 1.7f + particle.age * 3.1f)) * turbulence;
    }
    particle.velocity += push * (particle.scale * seconds);
    // Drag is solved exactly, so that a burst reaches equally far at any frame rate.
    const float kept = drag > 0 ? std::exp(-drag * seconds) : 1;
    // With a drag of 2, half a second covers 0.316 times the velocity, whether in one step or in
    // two. Without drag the formula would divide by zero, hence the other case.
    particle.position += particle.velocity * (drag > 0 ? (1 - kept) / drag : seconds);
    particle.velocity *= kept;
    if (orbit != 0) {
        const Vec2 centre = Origin();
        // Velocity is turned along with position; otherwise the particle would keep its old
        // heading while being carried round.
        particle.position = centre + (particle.position - centre).Rotated(orbit * seconds);
        particle.velocity = particle.velocity.Rotated(orbit * seconds);
    }
}

const Sprite* ParticleSystem::SpriteOf(const Particle& particle) const {
    // The seed decides this, so a particle keeps its picture for life. Other bits of it choose the
    // colour and the phase.
    return (sprites.empty() ? sprite : sprites[particle.seed % sprites.size()]).Get();
}

void ParticleSystem::Draw(DrawList& list, const Camera& camera) {
    const Affine2 toWorld = worldSpace ? Affine2() : Affine2::From(GetObject().LocalToWorld());
    const Paint paint = PaintWith(nullptr);
    for (const Particle& particle : particles) {
        const Sprite* picture = SpriteOf(particle);
        if (!picture) continue;
        const float life = particle.age / particle.lifetime;

        Color tint = colors.empty() ? color : color * colors[(particle.seed >> 20) % colors.size()];
        tint *= colorOverLife.Evaluate(life);
        // Fades are shares of the lifetime: with a `fadeIn` of 0.2, a particle at 0.05 has a
        // quarter of its alpha.
        if (life < fadeIn) tint.a *= life / fadeIn;
        if (1 - life < fadeOut) tint.a *= (1 - life) / fadeOut;
        const Rgba8 accent{0, 0, 0, Rgba8::Byte(glowOverLife ? glowOverLife->Evaluate(life) : glow)};

        const float width = particle.size * (sizeOverLife ? sizeOverLife->Evaluate(life) : 1);
        // `width` sets x, and y follows the picture's proportions: 32 by 16 pixels at width 2
        // become 2 by 1.
        Vec2 extent = picture->PixelSize() * DivideOrZero(width, picture->PixelSize().x);
        if (stretch != 0) extent.x += stretch * particle.velocity.Length();
        // The height swings through zero to its negative and back, like a leaf turning over,
        // `flutter` times a second.
        if (flutter != 0) extent.y *= std::cos(PhaseOf(particle.seed) + 2 * kPi * flutter * particle.age);

        // Stretching lengthens the x axis, so that axis has to point along the motion.
        const bool aligned = alignToVelocity || stretch != 0;
        const Vec2 right = Vec2::FromAngle(particle.rotation + (aligned ? particle.velocity.Angle() : 0));
        const Vec2 centre = toWorld(particle.position);
        // Taking the origin away leaves directions, which still carry the object's turn and scale.
        const Affine2 placement{toWorld(right) - toWorld.origin, toWorld(right.Perpendicular()) - toWorld.origin,
                                centre};
        // The pivot falls on the particle's position: with (0.5, 0.5) and an extent of 2 by 1, the
        // rectangle starts at (-1, -0.5).
        list.AddSprite(*picture, {-picture->pivot * extent, extent}, placement, {tint, accent}, paint);
    }
}

}  // namespace tarnex
