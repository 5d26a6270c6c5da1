/*
 * Checks physics queries against answers found another way: a brute-force distance function for
 * random shapes, and hand-worked positions for small scenes. The random shapes exist twice, as
 * colliders and as plain outlines made from the same numbers, and cases too near an edge to call
 * are left out. Other tests move, change or destroy colliders between queries and expect the next
 * query to know. The helpers hand a query a fixed buffer and cut it to the count returned, so
 * results can be compared whole.
 */
#include "engine/physics/physics.h"

#include <gmock/gmock.h>

#include "base/random.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

using Outline = std::vector<Vec2>;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr LayerMask kAll = LayerMask::All();

Outline Square(float half) { return {{-half, -half}, {half, -half}, {half, half}, {-half, half}}; }

// PathCount() is read again for each outline, so paths land at 0, 1 and so on; a second path
// inside the first makes a hole.
Ref<PolygonCollider> Polygon(Vec2 position, const std::vector<Outline>& paths) {
    const auto polygon = Object::Create("Polygon")->AddComponent<PolygonCollider>();
    polygon->GetObject().SetPosition(position);
    for (const Outline& path : paths) polygon->SetPath(polygon->PathCount(), path);
    return polygon;
}

Ref<CircleCollider> Circle(Vec2 position, float radius) {
    const auto circle = Object::Create("Circle")->AddComponent<CircleCollider>();
    circle->GetObject().SetPosition(position);
    circle->SetRadius(radius);
    return circle;
}

std::vector<Ref<Collider>> AtPoint(Vec2 point, LayerMask layers = kAll) {
    std::vector<Ref<Collider>> found(64);
    found.resize(Physics::OverlapPoint(point, layers, found));
    return found;
}

std::vector<CastHit> Cast(Vec2 origin, float radius, Vec2 direction, float distance, std::size_t room = 64) {
    std::vector<CastHit> hits(room);
    hits.resize(Physics::CircleCast(origin, radius, direction, distance, kAll, hits));
    return hits;
}

/// The reference: the distance to a star-shaped outline with a hole, negative inside, by summing angles.
struct SlowShape {
    Ref<Collider> collider;
    std::vector<Outline> paths;

    [[nodiscard]] float Clearance(Vec2 point) const {
        float nearest = kMaxFloat;
        int enclosing = 0;
        for (const Outline& path : paths) {
            // The signed angles between successive corners add up to a full turn, 2 pi either way,
            // when the point is inside, and to 0 when it is outside. The limit of pi below tells
            // these apart despite rounding, whatever the winding.
            float turned = 0;
            for (std::size_t i = 0; i < path.size(); ++i) {
                const Vec2 a = path[i] - point, b = path[(i + 1) % path.size()] - point;
                turned += std::atan2(Cross(a, b), Dot(a, b));
                // The Lerp factor projects the point on the edge: for a = (-1, 1) and b = (3, 1)
                // it is 4 / 16, which gives (0, 1), at distance 1.
                nearest = std::min(nearest, Lerp(a, b, Dot(a, a - b) / (b - a).LengthSquared()).Length());
            }
            enclosing += std::abs(turned) > kPi;
        }
        // One enclosing outline means solid; two means the point is in the hole, which counts as
        // outside, as none does.
        return enclosing == 1 ? -nearest : nearest;
    }
};

// Returns shapes whose outlines are in world space. Paths go to the collider in local space first
// and are transformed here afterwards, so the collider's own handling of offset, mirroring and
// rotation is checked against TransformPoint.
std::vector<SlowShape> ScatterStars(RandomSource& random) {
    std::vector<SlowShape> shapes(12);
    for (SlowShape& shape : shapes) {
        // The hole stays within the outer outline: with six corners or more at radius 1.5 or more,
        // edges come no nearer the centre than 1.5 * cos 30, about 1.3, while hole corners lie
        // within 1.
        for (const auto [low, high] : {std::pair(1.5f, 4.0f), std::pair(0.4f, 1.0f)}) {
            Outline& path = shape.paths.emplace_back();
            const int corners = random.Range(6, 20);
            // Each outline picks its winding by itself, so a hole may turn the same way as the
            // outline around it.
            const float step = (random.Chance(0.5f) ? 360.0f : -360.0f) / corners;
            for (int i = 0; i < corners; ++i) path.push_back(Vec2::FromAngle(step * i) * random.Range(low, high));
        }
        shape.collider = Polygon(random.InsideUnitCircle() * 10, shape.paths);
        Object& object = shape.collider->GetObject();
        object.SetLocalScale({random.Chance(0.5f) ? 1.2f : -0.8f, 1, 0});
        object.SetEulerAngles({0, random.Chance(0.5f) ? 180.0f : 0, random.Range(0.0f, 360.0f)});
        const Vec2 offset = random.InsideUnitCircle();
        shape.collider->SetOffset(offset);
        for (Outline& path : shape.paths) {
            for (Vec2& corner : path) corner = object.TransformPoint(corner + offset).XY();
        }
    }
    return shapes;
}

class PhysicsTest : public SceneTest {
protected:
    static constexpr float kSlack = 2e-3f;
};

TEST_F(PhysicsTest, OverlapsAgreeWithASlowSearch) {
    RandomSource random(1);
    const std::vector<SlowShape> shapes = ScatterStars(random);
    for (int i = 0; i < 500; ++i) {
        const Vec2 centre = random.InsideUnitCircle() * 12;
        const float radius = random.Range(0.05f, 2.0f);
        const auto atPoint = AtPoint(centre);
        const auto inCircle = Physics::AllInCircle(centre, radius, kAll);
        std::vector<Ref<Collider>> inBox(64);
        Physics::OverlapBox(centre, Vec2::One() * 2 * radius, random.Range(0.0f, 90.0f), kAll, inBox);
        for (const SlowShape& shape : shapes) {
            const float clearance = shape.Clearance(centre);
            if (std::abs(clearance) < kSlack || std::abs(clearance - radius) < kSlack) continue;
            // Comparing a count with a truth value also fails a collider that is listed twice.
            ASSERT_EQ(std::ranges::count(atPoint, shape.collider), clearance < 0) << i;
            ASSERT_EQ(std::ranges::count(inCircle, shape.collider), clearance < radius) << i;
            // The box lies between that circle and the one through its corners.
            if (clearance < radius || clearance > radius * 1.42f) {
                ASSERT_EQ(std::ranges::count(inBox, shape.collider), clearance < radius) << i;
            }
        }
    }
}

TEST_F(PhysicsTest, CastsAgreeWithASlowSearch) {
    RandomSource random(2);
    const std::vector<SlowShape> shapes = ScatterStars(random);
    int contacts = 0;
    for (int i = 0; i < 300; ++i) {
        const Vec2 origin = random.InsideUnitCircle() * 12, direction = random.OnUnitCircle();
        const float radius = i % 3 == 0 ? 0 : random.Range(0.05f, 1.0f), length = random.Range(1.0f, 12.0f);
        // The direction is three units long while distances stay in world units, so its length
        // must not affect the result.
        const std::vector<CastHit> hits = Cast(origin, radius, direction * 3, length);
        ASSERT_TRUE(std::ranges::is_sorted(hits, {}, &CastHit::distance));
        for (const SlowShape& shape : shapes) {
            const auto hit = std::ranges::find(hits, shape.collider, &CastHit::collider);
            const float clearUntil = hit == hits.end() ? length : hit->distance;
            // The circle can move by its gap to the shape without touching it, so the walk steps
            // by the gap; the floor of 0.01 keeps it from stalling near contact. A cast that
            // starts in contact has distance 0 and skips the walk.
            for (float travelled = 0; travelled < clearUntil;) {
                const float gap = shape.Clearance(origin + direction * travelled) - radius;
                ASSERT_GT(gap, -kSlack) << "Cast " << i << " passed through a shape";
                travelled += std::max(gap, 0.01f);
            }
            if (hit == hits.end()) continue;
            ASSERT_LT(shape.Clearance(hit->centroid), radius + kSlack) << i;
            if (hit->distance == 0) continue;
            ++contacts;
            ASSERT_NEAR(shape.Clearance(hit->point), 0, kSlack) << i;
            ASSERT_LT(Distance(hit->point + hit->normal * radius, hit->centroid), kSlack) << i;
            // A small step along the normal must lead out of the solid, so a normal turned inwards
            // fails.
            ASSERT_GT(shape.Clearance(hit->point + hit->normal * kSlack), 0) << i;
            ASSERT_FLOAT_EQ(hit->fraction, hit->distance / length);
        }
    }
    EXPECT_GT(contacts, 100);
}

TEST_F(PhysicsTest, AFastCircleCannotTunnelThroughAThinWall) {
    Object::Create("Wall")->AddComponent<BoxCollider>()->SetSize({0.001f, 10});
    for (const float radius : {0.0f, 0.01f, 1.0f}) {
        const std::vector<CastHit> hits = Cast({-500, 1}, radius, Vec2::Right(), kInfinity);
        ASSERT_EQ(hits.size(), 1U);
        EXPECT_NEAR(hits[0].distance, 500 - radius, 0.01f);
        EXPECT_EQ(hits[0].normal, Vec2::Left());
    }
}

TEST_F(PhysicsTest, AnEnclosedHoleIsOutsideAndItsWallsFaceIntoIt) {
    const auto ring = Polygon({}, {Square(5), Square(2)});
    EXPECT_THAT(AtPoint({0, 0}), IsEmpty());
    EXPECT_THAT(AtPoint({3, 0}), ElementsAre(ring));
    EXPECT_EQ(Cast({0, 0}, 0.5f, Vec2::Down(), 9).at(0).normal, Vec2::Up());

    // Already touching, resting exactly on the floor, and sunk into it.
    for (const float y : {-1.8f, -2.0f, -2.4f}) {
        // With radius 0.5 over a floor at y = -2, the circle at -2.4 has its centre in the solid,
        // and the normal must still point to the nearer way out.
        const CastHit hit = Cast({0, y}, 0.5f, {}, 0).at(0);
        EXPECT_EQ(hit.distance, 0);
        EXPECT_EQ(hit.normal, Vec2::Up()) << y;
    }
}

TEST_F(PhysicsTest, EveryChangeShowsInTheNextQuery) {
    const Ref<Object> parent = Object::Create("Parent");
    const auto polygon = Polygon({}, {Square(1)});
    polygon->GetObject().SetParent(parent);
    // The last move is just 0.05, yet it decides: 20.05 + 0.99 = 21.04 is past the edge the square
    // had at 21, and 20.05 - 1.01 = 19.04 was within it.
    for (const float x : {10.0f, 20.0f, 20.05f}) {
        parent->SetPosition({x, 0, 0});
        EXPECT_THAT(AtPoint({x + 0.99f, 0}), ElementsAre(polygon));
        EXPECT_THAT(AtPoint({x - 1.01f, 0}), IsEmpty());
    }
    polygon->SetPath(0, Square(4));
    EXPECT_THAT(AtPoint({23, 0}), ElementsAre(polygon));
    EXPECT_FLOAT_EQ(polygon->WorldBounds().Size().y, 8);

    polygon->GetObject().SetLayer(3);
    EXPECT_THAT(AtPoint({23, 0}, {1U << 0}), IsEmpty());
    EXPECT_THAT(AtPoint({23, 0}, {1U << 3}), ElementsAre(polygon));

    parent->SetActive(false);
    EXPECT_THAT(AtPoint({23, 0}), IsEmpty());
    parent->SetPosition({});
    parent->SetActive(true);
    EXPECT_THAT(AtPoint({3, 0}), ElementsAre(polygon));

    // No query comes between this move and the destruction, and the pending move must not bring
    // the dead collider back.
    parent->SetPosition({1, 0, 0});
    DestroyNow(parent);
    EXPECT_THAT(AtPoint({3, 0}), IsEmpty());
}

TEST_F(PhysicsTest, QueriesKeepUpWithCollidersMovedBetweenThem) {
    // Enough colliders for a tree of a few levels. Between queries one moves by a hair or far, or changes layer, and
    // the next queries look where it was and where it is; now and then a run of queries finds nothing changed.
    RandomSource random(3);
    std::vector<Ref<CircleCollider>> circles;
    for (int i = 0; i < 80; ++i) circles.push_back(Circle(random.InsideUnitCircle() * 30, random.Range(0.2f, 2.0f)));
    for (int round = 0; round < 600; ++round) {
        Object& moved =
            circles[static_cast<std::size_t>(random.Range(0, static_cast<int>(circles.size())))]->GetObject();
        const Vec2 was = moved.Position().XY();
        switch (round % 3) {
            case 0: moved.SetPosition(Vec3(was + random.InsideUnitCircle() * 0.05f)); break;
            case 1: moved.SetPosition(Vec3(random.InsideUnitCircle() * 30)); break;
            default: moved.SetLayer(moved.Layer() == 0 ? 5 : 0);
        }
        const std::array near{moved.Position().XY(), was};
        for (int query = 0; query < (round % 4 == 3 ? 20 : 2); ++query) {
            // Query 0 looks near the present place and query 1 near the old one, where a stale
            // entry would show; later queries in a long run land at random with nothing moved in
            // between.
            const Vec2 centre = query < 2 ? near.at(static_cast<std::size_t>(query)) + random.InsideUnitCircle()
                                          : random.InsideUnitCircle() * 32;
            const float radius = random.Range(0.0f, 4.0f);
            const auto found = Physics::AllInCircle(centre, radius, {1U << 0});
            for (const Ref<CircleCollider>& circle : circles) {
                const float gap = Distance(circle->GetObject().Position().XY(), centre) - circle->Radius() - radius;
                if (std::abs(gap) < kSlack) continue;
                ASSERT_EQ(std::ranges::count(found, circle), gap < 0 && circle->GetObject().Layer() == 0) << round;
            }
        }
    }
}

TEST_F(PhysicsTest, AFullBufferKeepsTheNearestWhateverTheOrderOfCreation) {
    const auto far = Circle({9, 0}, 1), right = Circle({2, 0}, 1), middle = Circle({5, 0}, 1),
               left = Circle({-2, 0}, 1);
    std::array<Ref<Collider>, 3> found;
    // Left and right are equally far from the area's centre, yet left, created last, is listed
    // first. Far, created first, is the one dropped, and the count is the buffer's size rather
    // than four.
    EXPECT_EQ(Physics::OverlapArea({20, 1}, {-20, -1}, kAll, found), 3);
    EXPECT_THAT(found, ElementsAre(left, right, middle));

    // From x = 12 the circles' near edges lie at 10, 6, 3 and -1, so the two places go to far and
    // middle.
    const std::vector<CastHit> hits = Cast({12, 0}, 0.5f, Vec2::Left(), 50, 2);
    ASSERT_EQ(hits.size(), 2U);
    EXPECT_EQ(hits[0].collider, far);
    EXPECT_EQ(hits[0].point, Vec2(10, 0));
    EXPECT_EQ(hits[1].collider, middle);
}

TEST_F(PhysicsTest, AColliderFindsWhereItMeetsOthers) {
    const auto ground = Polygon({0, -10}, {Square(10)});
    const auto fan = Polygon({3, 1}, {{{0, 0}, {-2, -2}, {2, -2}}});
    std::array<CastHit, 4> hits;
    // Fan has its tip at (3, 1) and its sides cross the ground's top at x = 2 and x = 4; the
    // reported point is midway. Fan itself is on these layers too and must not be counted.
    ASSERT_EQ(Physics::OverlapCollider(*fan, kAll, hits), 1);
    EXPECT_EQ(hits[0].collider, ground);
    EXPECT_LT(Distance(hits[0].point, {3, 0}), kSlack);

    fan->GetObject().SetPosition({3, -5, 0});
    // Here fan lies wholly inside ground and no outlines cross, which still counts as meeting.
    EXPECT_EQ(Physics::OverlapCollider(*fan, kAll, hits), 1);
    fan->GetObject().SetPosition({3, 2.1f, 0});
    EXPECT_EQ(Physics::OverlapCollider(*fan, kAll, hits), 0);
}

}  // namespace
}  // namespace tarnex
