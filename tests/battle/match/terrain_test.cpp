/*
 * Digs into destructible ground and checks that the alpha mask, the drawn texture and the
 * colliders agree afterwards. A stamp is work spread over frames: Dig starts one and runs frames
 * until its handle stops, so the checks that follow see the finished cut, while tests about
 * overlapping or interrupted work call StampAll themselves. Results are read by counting solid
 * texels and by asking the physics what lies at a point. As surfaces are centred on the origin, a
 * texel's index is its world coordinate plus half the surface's size.
 */
#include "battle/match/terrain/carve_collider.h"
#include "battle/match/terrain/carve_collider_builder.h"
#include "battle/match/terrain/carve_fracturer.h"
#include "battle/match/terrain/carve_work.h"
#include "engine/graphics/texture.h"
#include "engine/physics/physics.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Surface = Ref<CarveDestructible>;

Ref<Texture> FlatTexture(int width, int height, std::uint8_t alpha) {
    const auto texture = Assets::Create<Texture>("Flat", Texture::Layout{width, height, Texture::Format::Alpha});
    std::ranges::fill(texture->Edit({0, 0, width, height}), alpha);
    return texture;
}

/// Surfaces here have one texel a unit, lie around the origin, and take square stamps.
class TerrainTest : public SceneTest {
protected:
    static Surface MakeSurface(int width, int height, std::uint8_t alpha = 255) {
        const Surface surface = Spawn(R"({
            "components": {"CarveDestructible": {}, "CarvePolygonCollider": {"CellSize": 32, "child": "Collider"}},
            "children": {"Collider": {"components": {"GroundMarker": {}}}}})")
                                    ->GetComponent<CarveDestructible>();
        surface->ReplaceWith(FlatTexture(width, height, alpha));
        return surface;
    }

    /// Gives the frames that it took.
    static int Dig(Vec2 position, Vec2 size, std::uint8_t alpha = 255, float hardness = 1) {
        const SequenceHandle stamp =
            CarveDestructible::StampAll(position, size, 0, FlatTexture(2, 2, alpha), hardness, LayerMask::All());
        // The cap turns a stamp that never ends into a failure instead of a hang. Work that
        // finishes inside StampAll gives 0.
        int frames = 0;
        for (; stamp.IsRunning() && frames < 1000; ++frames) RunFrames();
        EXPECT_FALSE(stamp.IsRunning());
        return frames;
    }

    static Ref<Collider> GroundAt(Vec2 point) {
        std::array<Ref<Collider>, 1> found;
        Physics::OverlapPoint(point, LayerMask::All(), found);
        return found[0];
    }

    static std::size_t Surfaces() { return CarveDestructible::AllDestructibles().size(); }
};

// Registered so that the template in MakeSurface can name it. It lets a test see that a piece
// broken off keeps the components of its collider child.
class GroundMarker : public Component {};
TARNEX_REGISTER(GroundMarker);

TEST_F(TerrainTest, AStampSubtractsItsAlphaInSinglePrecision) {
    // In single precision (1 - 128 / 255) * 255 comes out just under 127 and is cut to 126, not
    // rounded. Taking 255 from 9 stops at 0.
    for (const auto [ground, stamp, left] : {std::array{255, 128, 126}, {200, 128, 72}, {255, 64, 191}, {9, 255, 0}}) {
        Engine::Reset();
        const Surface surface = MakeSurface(8, 8, ground);
        Dig({4, 4}, {4, 4}, stamp);
        // The stamp starts at 2 in the world, which is texel 2 + 4 = 6, so texel 5 is the nearest
        // one left alone.
        EXPECT_EQ(surface->Mask().At(6, 7), left);
        EXPECT_EQ(surface->Mask().At(5, 7), ground);
    }
    for (int alpha = 0; alpha < 256; ++alpha) EXPECT_EQ(AlphaMask::ToByte(AlphaMask::ToFloat(alpha)), alpha);
}

TEST_F(TerrainTest, ACastPassesDownAShaftAndOnlyTouchedCellsRebuild) {
    const Surface surface = MakeSurface(256, 64);
    std::array<CastHit, 8> hits;
    const auto castDown = [&](float x) {
        return Physics::CircleCast({x, 50}, 1, {0, -1}, 100, LayerMask::All(), hits);
    };
    ASSERT_EQ(castDown(16), 2);
    const Ref<Collider> cell = hits[0].collider;
    // Drops the changes recorded so far, so that the rectangle checked below is the cut's alone:
    // 12 to 20 in the world is 140 to 148 in texels.
    surface->DeserializeAlphaTex()->TakeChanges();

    // One frame for the cut, one for each of two cells, and at most one to notice.
    EXPECT_THAT(Dig({16, 0}, {8, 80}), testing::AnyOf(3, 4));
    EXPECT_EQ(castDown(16), 0);
    ASSERT_EQ(castDown(8), 2);
    // The collider must be the same object as before the cut, since a touched cell is rebuilt in
    // place.
    EXPECT_EQ(hits[0].collider, cell);
    EXPECT_NEAR(hits[0].point.y, 32, 0.01f);
    const Ref<Texture> drawn = surface->DeserializeAlphaTex();
    EXPECT_EQ(drawn->TakeChanges(), (TexelRect{140, 0, 8, 64}));
    EXPECT_EQ(drawn->AlphaAt(144, 10), 0);
}

TEST_F(TerrainTest, UnthreadedStampsEndAtOnceAndSpareIndestructibleGround) {
    const Surface first = MakeSurface(16, 16), spared = MakeSurface(16, 16), last = MakeSurface(16, 16);
    spared->Indestructible = true;
    CarvePolygonCollider::SetDoThreadedCarve(false);
    EXPECT_EQ(Dig({}, {8, 16}), 0);
    // The stamp takes 8 of 16 columns, so half is left. The third surface shows that skipping the
    // spared one does not end the pass.
    EXPECT_THAT((std::array{first->RemainingAlpha(), spared->RemainingAlpha(), last->RemainingAlpha()}),
                ElementsAre(0.5f, 1, 0.5f));
}

TEST_F(TerrainTest, OutlinesKeepDiagonalNeighboursApartAndHolesOpen) {
    const auto outlines = [](const AlphaMask& mask) {
        CarveColliderBuilder builder(mask, mask.Whole(), 0.01f, 1);
        builder.Run();
        return builder.Outlines();
    };
    EXPECT_THAT(outlines({1, 1, {255}}), ElementsAre(testing::SizeIs(4)));
    // Texels that touch only at a corner must give two outlines, whichever diagonal they lie on.
    EXPECT_EQ(outlines({2, 2, {255, 0, 0, 255}}).size(), 2U);
    EXPECT_EQ(outlines({2, 2, {0, 255, 255, 0}}).size(), 2U);

    MakeSurface(32, 32);
    Dig({}, {10, 10});
    EXPECT_FALSE(GroundAt({}));
    EXPECT_TRUE(GroundAt({8, 0}));
}

TEST_F(TerrainTest, ACutThroughLeavesTwoPiecesThatBothCollideAtOnce) {
    for (const SplitType mode : {SplitType::Whole, SplitType::Local}) {
        Engine::Reset();
        const Surface surface = MakeSurface(200, 16);
        surface->AutoSplit = mode;
        // The ground spans -100 to 100 and loses 80 to 90, which leaves 180 columns on the old
        // surface and 10 on a new one. No further frame runs before the colliders are checked.
        Dig({85, 0}, {10, 40});
        ASSERT_EQ(Surfaces(), 2U);
        const Surface piece = CarveDestructible::AllDestructibles().back();
        EXPECT_EQ(surface->AlphaCount(), 180 * 16);
        EXPECT_EQ(piece->AlphaCount(), 10 * 16);
        EXPECT_FALSE(GroundAt({85, 0}));
        EXPECT_EQ(GroundAt({-90, 0})->GetObject().Parent(), Ref<Object>(surface->GetObject()));
        EXPECT_EQ(GroundAt({95, 0})->GetObject().Parent(), Ref<Object>(piece->GetObject()));
        EXPECT_TRUE(GroundAt({95, 0})->GetComponent<GroundMarker>());

        Dig({95, 0}, {20, 40});
        EXPECT_FALSE(GroundAt({95, 0}));
    }
}

TEST_F(TerrainTest, AFiveTexelSpeckVanishes) {
    const Surface surface = MakeSurface(40, 5);
    surface->AutoSplit = SplitType::Whole;
    // Cutting 15 to 19 out of ground that ends at 20 leaves one column of five texels, too small
    // to become a surface, and it must not stay behind in the old one either.
    Dig({17, 0}, {4, 10});
    EXPECT_EQ(Surfaces(), 1U);
    EXPECT_EQ(surface->AlphaCount(), 35 * 5);
    EXPECT_FALSE(GroundAt({19.5f, 0}));
}

TEST_F(TerrainTest, CollidersFollowACutThatLeavesOnlySpecks) {
    for (const SplitType mode : {SplitType::Whole, SplitType::Local}) {
        Engine::Reset();
        MakeSurface(40, 4)->AutoSplit = mode;
        // What is left is one column of four texels at each end. The surface itself lives on, but
        // without colliders.
        Dig({}, {38, 10});
        EXPECT_EQ(Surfaces(), 1U);
        EXPECT_FALSE(Physics::AnyInCircle({}, 30, LayerMask::All()));
    }
}

TEST_F(TerrainTest, NeitherAFailureNorALostSurfaceHoldsUpLaterStamps) {
    const Surface kept = MakeSurface(16, 16);
    Dig({}, {4, 4}, 255, -1);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("hardness was < 0")));

    const Surface lost = MakeSurface(512, 512);
    const SequenceHandle stamp =
        CarveDestructible::StampAll({}, {600, 8}, 0, FlatTexture(2, 2, 255), 1, LayerMask::All());
    // The surface goes while its stamp is still under way. The stamp must still end and cut the
    // other surface, where 8 of 16 rows make half; that half also shows that the failed stamp
    // above removed nothing.
    DestroyNow(Ref<Object>(lost->GetObject()));
    ASSERT_TRUE(RunUntil([&] { return !stamp.IsRunning(); }));
    EXPECT_EQ(kept->RemainingAlpha(), 0.5f);
    EXPECT_EQ(CarveProcess::Processes(), 0U);
}

TEST_F(TerrainTest, WorkThatOverlapsOnOneSurfaceLosesNothing) {
    const Surface surface = MakeSurface(128, 32);
    surface->GetComponent<CarvePolygonCollider>()->Regenerate();
    const auto stamp = FlatTexture(2, 2, 255);
    CarveDestructible::StampAll({-44, 0}, {16, 8}, 0, stamp, 1, LayerMask::All());
    CarveDestructible::StampAll({-36, 4}, {16, 8}, 0, stamp, 1, LayerMask::All());
    RunFrames(30);
    // The first and second points lie in the first stamp alone, the third in the second alone. If
    // either piece of work overwrote the other's result, one of them would still be solid.
    for (const Vec2 dug : {Vec2(-50, 0), Vec2(-40, -2), Vec2(-30, 6)}) EXPECT_FALSE(GroundAt(dug));
    EXPECT_TRUE(GroundAt({50, 0}));
}

TEST_F(TerrainTest, EnoughDamageFracturesWithoutLosingGround) {
    const Surface surface = MakeSurface(40, 30);
    surface->GetObject().AddComponent<CarveQuadFracturer>();
    // Damage adds up over calls: 99 does nothing yet, and one more reaches the point of fracture.
    surface->AddDamage(99);
    EXPECT_EQ(Surfaces(), 1U);
    surface->AddDamage(1);
    EXPECT_EQ(Surfaces(), 3U);
    int solid = 0;
    for (const Surface& piece : CarveDestructible::AllDestructibles()) solid += piece->AlphaCount();
    EXPECT_EQ(solid, 40 * 30);
}

}  // namespace
}  // namespace tarnex
