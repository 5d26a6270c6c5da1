/*
 * Runs simulated time past a decal's one-second checks to see when it goes back to its pool. The
 * fixture sets up a pool of one decal; a test takes that decal out with Place or spawns one whose
 * pool isn't there, and reads the active state to tell where it is. Waits end well before or after
 * a check is due, so frame rounding can't change the outcome.
 */
#include "battle/entities/expiry.h"

#include "services/pools.h"
#include "support/scene_test.h"

namespace tarnex {
namespace {

/// A scorch-like decal of x scale 2, pooled and kept out of its pool by ground colliders.
class PoolReturnTest : public SceneTest {
protected:
    void SetUp() override {
        WriteContent("assets/TestPool.json", R"({"type": "PoolId"})");
        // This ID exists as content but gets no queue, which is the case that the last test needs.
        WriteContent("assets/NoPool.json", R"({"type": "PoolId"})");
        WriteContent("templates/Decal.json", R"({"components": {
            "PoolEnqueueIfNoCollidersNear": {"poolId": "TestPool", "colliderMask": ["Terrain"]}}})");
        pool = Spawn(R"({"components": {
            "ObjectPoolQueue": {"poolId": "TestPool", "prefab": "@Decal", "queueSize": 1}, "PoolManager": {}}})")
                   ->GetComponent<ObjectPoolQueue>();
        // Another layer than the mask's never keeps the decal out.
        Spawn(R"({"layer": "Building", "components": {"CircleCollider": {"radius": 3}}})");
    }

    ~PoolReturnTest() override { Singletons::MainInstance().Clear(); }

    Ref<Object> Place() const {
        Ref<Object> decal = pool->DequeueGameObject();
        // Set before the decal is switched on, so that its first check already uses the radius of
        // 2.
        decal->SetLocalScale({2, 2, 1});
        decal->SetActive(true);
        return decal;
    }

    [[nodiscard]] bool BackInPool(const Ref<Object>& decal) const { return !decal->ActiveSelf(); }

    Ref<ObjectPoolQueue> pool;
};

TEST_F(PoolReturnTest, ADecalStaysOutWhileGroundLiesWithinItsScaleAndGoesBackWithinASecondOfItsLeaving) {
    // The ground's edge lies 1.9 from the decal: inside its radius of 2.
    const Ref<Object> ground = Spawn(R"({"layer": "Terrain", "position": [2.9, 0],
        "components": {"CircleCollider": {"radius": 1}}})");
    const Ref<Object> decal = Place();
    RunFor(3.5);
    EXPECT_FALSE(BackInPool(decal));

    // 3.1 - 1 puts the edge at 2.1, out of reach. After 3.5 s the next check is due at about 4 s,
    // and the run to 4.5 s passes it.
    ground->SetPosition({3.1f, 0, 0});
    RunFrames();
    EXPECT_FALSE(BackInPool(decal)) << "looked before its next check";
    RunFor(1);
    EXPECT_TRUE(BackInPool(decal));
    EXPECT_EQ(pool->DequeueGameObject(), decal);
}

TEST_F(PoolReturnTest, SwitchingTheDecalOffAndOnAgainStartsItsWaitAfresh) {
    const Ref<Object> decal = Place();
    RunFor(0.6);
    decal->SetActive(false);
    decal->SetActive(true);
    // That is 1.4 s after Place but 0.8 s after the second switch-on: a wait that survived the
    // switch-off would have ended at 1 s.
    RunFor(0.8);
    EXPECT_FALSE(BackInPool(decal)) << "the first check ran on after the decal was switched off";
    RunFor(0.4);
    EXPECT_TRUE(BackInPool(decal));

    // Taken out again, it waits its full second once more.
    EXPECT_EQ(Place(), decal);
    RunFor(0.8);
    EXPECT_FALSE(BackInPool(decal));
    RunFor(0.4);
    EXPECT_TRUE(BackInPool(decal));
}

TEST_F(PoolReturnTest, ADecalWithoutARegisteredPoolStaysWhereItIs) {
    const Ref<Object> decal = Spawn(R"({"components": {
        "PoolEnqueueIfNoCollidersNear": {"poolId": "NoPool", "colliderMask": ["Terrain"]}}})");
    RunFor(1.2);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("There was no pool for ID")));
    EXPECT_TRUE(decal->ActiveSelf());
    RunFor(2);
    EXPECT_THAT(TakeErrors(), testing::IsEmpty()) << "the check went on after the failure";
}

}  // namespace
}  // namespace tarnex
