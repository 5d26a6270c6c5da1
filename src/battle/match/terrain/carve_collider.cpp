/*
 * Turns a surface's mask into polygon colliders, cell by cell, and keeps them up to date as the
 * mask changes. The base class listens to the CarveDestructible on the same object and places a
 * child whose unit is one texel; CarvePolygonCollider answers the events by starting coroutines.
 * Builds for replaced or stamped masks queue behind lastBuild, while first builds, subsets and
 * splits stop what is running and rebuild at once. The cell and mask size last built for are kept
 * in layout, and a mismatch discards the cells.
 */
#include "battle/match/terrain/carve_collider.h"

#include "battle/match/terrain/carve_collider_builder.h"
#include "battle/match/terrain/carve_work.h"
#include "engine/physics/collider.h"

namespace tarnex {
namespace {

bool doThreadedCarve = true;
const FrameTask kReset(Phase::Reset, [] { doThreadedCarve = true; });

// A box of 4 by 5 texels has 20 and goes; one of 5 by 5 stays. Two points enclose nothing.
bool IsSpeck(const std::vector<Vec2>& path) {
    Extent box;
    for (const Vec2 point : path) box.Include(point);
    const Vec2 size = box.max - box.min;
    return path.size() <= 2 || size.x * size.y <= CarvePolygonCollider::MinimumCellVolume;
}

}  // namespace

TARNEX_REGISTER(CarveCollider);

void CarveCollider::Describe(Type<CarveCollider>& type) {
    type.Field<&CarveCollider::IsTrigger>("IsTrigger").Field<&CarveCollider::child>("child");
}

void CarveCollider::OnCreate() {
    destructible = GetComponent<CarveDestructible>();
    Check(static_cast<bool>(destructible), "A carve collider needs a CarveDestructible on its object.");
    for (const Ref<Collider>& other : GetObject().GetComponents<Collider>()) DestroyNow(other);
}

void CarveCollider::OnEnable() {
    destructible->OnAlphaDataReplaced += {this, &CarveCollider::OnAlphaDataReplaced};
    destructible->OnAlphaDataModified += {this, &CarveCollider::OnAlphaDataModified};
    destructible->OnAlphaDataSubset += {this, &CarveCollider::OnAlphaDataSubset};
    destructible->OnStartSplit += {this, &CarveCollider::OnStartSplit};
    destructible->OnEndSplit += {this, &CarveCollider::OnEndSplit};
    if (child) child->SetActive(true);
}

void CarveCollider::OnDisable() {
    // Comes before the check below, because the child must go inactive even when the surface is
    // already gone.
    if (child) child->SetActive(false);
    if (!destructible) return;
    destructible->OnAlphaDataReplaced -= {this, &CarveCollider::OnAlphaDataReplaced};
    destructible->OnAlphaDataModified -= {this, &CarveCollider::OnAlphaDataModified};
    destructible->OnAlphaDataSubset -= {this, &CarveCollider::OnAlphaDataSubset};
    destructible->OnStartSplit -= {this, &CarveCollider::OnStartSplit};
    destructible->OnEndSplit -= {this, &CarveCollider::OnEndSplit};
}

void CarveCollider::OnFrame() {
    if (!child) OnAlphaDataReplaced();
}

void CarveCollider::OnDestroy() { Destroy(child); }

void CarveCollider::DestroyChild() { DestroyNow(child); }

void CarveCollider::PrepareChild() {
    if (!child) {
        child = Object::Create("Collider", &GetObject());
        child->SetLayer(GetObject().Layer());
    }
    if (!destructible->AlphaIsValid()) return;
    const Rect area = destructible->AlphaRect();
    const AlphaMask& mask = destructible->Mask();
    child->SetLocalPosition(area.Min());
    // A surface 2 units wide with 100 texels gives a scale of 0.02, so outlines can be set in
    // texels.
    child->SetLocalScale({area.width / mask.width, area.height / mask.height, 0});
}

TARNEX_REGISTER(CarvePolygonCollider);

void CarvePolygonCollider::Describe(Type<CarvePolygonCollider>& type) {
    type.Field<&CarvePolygonCollider::CellSize>("CellSize")
        .Field<&CarvePolygonCollider::Detail>("Detail")
        .Field<&CarvePolygonCollider::Weld>("Weld");
}

bool CarvePolygonCollider::DoThreadedCarve() { return doThreadedCarve; }

void CarvePolygonCollider::SetDoThreadedCarve(bool threaded) { doThreadedCarve = threaded; }

void CarvePolygonCollider::UpdateColliderSettings() {
    for (const Ref<PolygonCollider>& cell : cells) {
        if (cell) cell->SetTrigger(IsTrigger);
    }
}

void CarvePolygonCollider::OnEnable() {
    CarveCollider::OnEnable();
    // Needed when the mask was set before this subscribed, since its OnAlphaDataReplaced event has
    // then been missed.
    if (!awoken && destructible->AlphaIsValid()) RebuildAtOnce();
}

void CarvePolygonCollider::OnAlphaDataReplaced() {
    if (!awoken) return RebuildAtOnce();
    PrepareChild();
    lastBuild = StartSequence(Rebuild(lastBuild, doThreadedCarve));
}

void CarvePolygonCollider::OnAlphaDataModified(CarveRect rect, Vec2 position, Vec2 size) {
    // Split calls UpdateAlpha on the surface that keeps the border group, which lands here;
    // OnEndSplit builds its colliders instead.
    if (destructible->IsSplitting()) return;
    PrepareChild();
    // lastBuild is handed over before it is replaced, which links the new build to the one before.
    lastBuild = StartSequence(DataModified(lastBuild, rect, Rect::FromCenter(position, size)));
}

void CarvePolygonCollider::OnAlphaDataSubset(CarveRect) { RebuildAtOnce(); }

// The pieces are copies of this object, and must start without its colliders.
void CarvePolygonCollider::OnStartSplit() {
    // A suspended build would go on with indices into cells that RemoveCells has emptied.
    StopAllSequences();
    RemoveCells();
}

void CarvePolygonCollider::OnEndSplit(std::vector<Ref<CarveDestructible>>) {
    // A surface that took a subset has rebuilt already; one that only kept its border group has no
    // cells yet.
    if (cells.empty()) RebuildAtOnce();
}

CarvePolygonCollider::CellLayout CarvePolygonCollider::WantedLayout() const {
    return {CellSize, destructible->Mask().width, destructible->Mask().height};
}

// For ground that has no colliders meanwhile: at a frame a cell, towers would fall through it.
void CarvePolygonCollider::RebuildAtOnce() {
    // Stays false while the mask is invalid, so that a later event or enable tries the first build
    // again.
    awoken = destructible->AlphaIsValid();
    StopAllSequences();
    PrepareChild();
    lastBuild = StartSequence(Rebuild({}, false));
}

Sequence CarvePolygonCollider::Rebuild(SequenceHandle previous, bool threaded) {
    co_await previous;
    // Compared only after the wait, since the mask may have been replaced meanwhile. A mask 100
    // wide with cells of 64 gets (100 + 63) / 64 = 2 columns.
    if (layout != WantedLayout()) {
        RemoveCells();
        layout = WantedLayout();
        cells.resize(static_cast<std::size_t>(layout.Columns()) * layout.Rows());
    }
    for (int index = 0; index < std::ssize(cells); ++index) co_await RebuildCell(index, threaded);
}

Sequence CarvePolygonCollider::DataModified(SequenceHandle previous, CarveRect rect, Rect worldArea) {
    const CarveProcess rebuilding(CarveProcess::DataModFunction);
    co_await previous;
    if (layout != WantedLayout()) {
        co_await Rebuild({}, doThreadedCarve);
    } else if (!cells.empty()) {
        // There are cells here, so the size is at least 1 and can be divided by. A rect of [70,
        // 130) gives columns from 70 / 64 = 1 up to, but not including, 131 / 64 + 1 = 3.
        const int size = layout.cellSize;
        const CarveRect range =
            CarveRect{rect.MinX / size, (rect.MaxX + 1) / size + 1, rect.MinY / size, (rect.MaxY + 1) / size + 1}
                .Overlap({0, layout.Columns(), 0, layout.Rows()});
        const Bounds stamp(worldArea.Center(), worldArea.Size());
        for (int row = range.MinY; row < range.MaxY; ++row) {
            for (int column = range.MinX; column < range.MaxX; ++column) {
                // A stamp only removes ground, so a cell without any stays as it is.
                const int index = row * layout.Columns() + column;
                if (cells[index] && cells[index]->WorldBounds().Intersects(stamp)) {
                    co_await RebuildCell(index, doThreadedCarve);
                }
            }
        }
    }
    ValidateCells();
}

Sequence CarvePolygonCollider::RebuildCell(int index, bool threaded) {
    const CarveProcess rebuilding(CarveProcess::RebuildCellFunction);
    const int size = layout.cellSize, x = index % layout.Columns() * size, y = index / layout.Columns() * size;
    const CarveRect area = CarveRect{x, x + size, y, y + size}.Overlap({0, layout.width, 0, layout.height});
    // The builder copies its texels, so the mask may change while the worker runs; a stamp that
    // does so queues a build of its own.
    CarveColliderBuilder builder(destructible->Mask(), area, Weld, Detail);
    if (threaded) {
        co_await RunOnWorker([&builder] { builder.Run(); });
    } else {
        builder.Run();
    }

    Ref<PolygonCollider>& cell = cells[index];
    if (builder.Outlines().empty()) {
        DestroyNow(cell);
        co_return;
    }
    if (!cell) {
        PrepareChild();
        cell = child->AddComponent<PolygonCollider>();
    }
    cell->SetTrigger(IsTrigger);
    // Drops the old outlines, so that the loop appends from index 0.
    cell->SetPathCount(0);
    for (const auto& outline : builder.Outlines()) cell->SetPath(cell->PathCount(), outline);
    unvalidated.push_back(index);
}

void CarvePolygonCollider::RemoveCells() {
    for (const Ref<PolygonCollider>& cell : cells) DestroyNow(cell);
    cells.clear();
    unvalidated.clear();
    // An empty layout differs from a wanted one with cells, so the next Rebuild lays them out
    // anew.
    layout = {};
}

void CarvePolygonCollider::ValidateCells() {
    for (const int index : unvalidated) {
        const Ref<PolygonCollider>& cell = cells[index];
        // Runs downwards, so that removing a path does not shift those still to come; a missing
        // collider gives -1 and no pass.
        for (int path = cell ? cell->PathCount() - 1 : -1; path >= 0; --path) {
            if (IsSpeck(cell->Path(path))) cell->RemovePath(path);
        }
    }
    unvalidated.clear();
}

}  // namespace tarnex
