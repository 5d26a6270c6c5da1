#pragma once

#include <vector>

#include "battle/match/terrain/carve_destructible.h"

namespace tarnex {

class PolygonCollider;

/// Keeps colliders that follow the surface on the same object. They sit on a child, in texels of the mask.
class CarveCollider : public Component {
public:
    static void Describe(Type<CarveCollider>& type);

    virtual void UpdateColliderSettings() = 0;
    void Regenerate() { OnAlphaDataReplaced(); }
    void DestroyChild();

    bool IsTrigger = false;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual void OnAlphaDataReplaced() = 0;
    virtual void OnAlphaDataModified(CarveRect rect, Vec2 position, Vec2 size) = 0;
    virtual void OnAlphaDataSubset(CarveRect rect) = 0;
    virtual void OnStartSplit() = 0;
    virtual void OnEndSplit(std::vector<Ref<CarveDestructible>> clones) = 0;

    /// Makes the child if there is none, and fits it to the mask.
    void PrepareChild();

    /// Content may author it, for the tags and markers that a hit looks for. Split-off pieces get a copy.
    Ref<Object> child;
    Ref<CarveDestructible> destructible;

private:
    void OnFrame() override;
};

/// One polygon collider for each cell of the mask that holds ground, so that a crater rebuilds only a few.
class CarvePolygonCollider : public CarveCollider {
public:
    /// After a partial rebuild, shapes whose box has this many square texels or fewer are removed.
    static constexpr float MinimumCellVolume = 20;

    static void Describe(Type<CarvePolygonCollider>& type);

    /// Whether cuts and cells are worked out on other threads, at a frame each. Otherwise they are done at once.
    [[nodiscard]] static bool DoThreadedCarve();
    static void SetDoThreadedCarve(bool threaded);

    void UpdateColliderSettings() override;

    /// In texels; 0 or less gives no colliders.
    int CellSize = 64;
    /// An outline keeps a corner when the cosine of its turn is at most this.
    float Detail = 0.9f;
    float Weld = 0.01f;

private:
    struct CellLayout {
        int cellSize = 0, width = 0, height = 0;

        [[nodiscard]] int Columns() const { return cellSize < 1 ? 0 : (width + cellSize - 1) / cellSize; }
        [[nodiscard]] int Rows() const { return cellSize < 1 ? 0 : (height + cellSize - 1) / cellSize; }
        bool operator==(const CellLayout&) const = default;
    };

    void OnEnable() override;
    void OnAlphaDataReplaced() override;
    void OnAlphaDataModified(CarveRect rect, Vec2 position, Vec2 size) override;
    void OnAlphaDataSubset(CarveRect rect) override;
    void OnStartSplit() override;
    void OnEndSplit(std::vector<Ref<CarveDestructible>> clones) override;

    [[nodiscard]] CellLayout WantedLayout() const;
    void RebuildAtOnce();
    Sequence Rebuild(SequenceHandle previous, bool threaded);
    Sequence DataModified(SequenceHandle previous, CarveRect rect, Rect worldArea);
    Sequence RebuildCell(int index, bool threaded);
    void RemoveCells();
    void ValidateCells();

    /// The first build is done.
    bool awoken = false;
    CellLayout layout;
    /// Row by row from the bottom; none for a cell without ground.
    std::vector<Ref<PolygonCollider>> cells;
    /// The cells that were built since the last validation.
    std::vector<int> unvalidated;
    /// Each build waits for the one before it.
    SequenceHandle lastBuild;
};

}  // namespace tarnex
