/*
 * Creates the children that make up an entity's looks and adjusts them to its side. The Bootstrap
 * methods register children under ids, or use Depend to receive a child that another component
 * registers. FlipVisual mirrors registered children at start, and AlternateVisual changes a skin
 * when ownership is set.
 */
#include "battle/entities/visuals/visual.h"

#include "battle/entities/child_handles.h"
#include "battle/entities/team.h"
#include "engine/animation/ui_skeleton.h"
#include "engine/animation/world_skeleton.h"
#include "engine/graphics/sprite_renderer.h"

namespace tarnex {

TARNEX_REGISTER(Visual);
TARNEX_REGISTER(VisualSprite);
TARNEX_REGISTER(SpriteWrapper);
TARNEX_REGISTER(FlipVisual);
TARNEX_REGISTER(AlternateVisual);

void Visual::Describe(Type<Visual>& type) {
    type.Field<&Visual::visualPrefab>("visualPrefab")
        .Field<&Visual::spawnOffset>("spawnOffset")
        .Field<&Visual::visualId>("visualId");
}

void Visual::Bootstrap(Bootstrapper& boot) {
    const Ref<Object> child = Instantiate(visualPrefab, &GetObject());
    child->SetLocalPosition(spawnOffset);
    // Registered last, so that code depending on this id receives the child with its offset
    // already applied.
    boot.Register(visualId, child);
}

void VisualSprite::Describe(Type<VisualSprite>& type) {
    type.Field<&VisualSprite::spritePrefab>("spritePrefab")
        .Field<&VisualSprite::parentID>("parentID")
        .Field<&VisualSprite::selfID>("selfID")
        .Field<&VisualSprite::sprite>("sprite");
}

void VisualSprite::Bootstrap(Bootstrapper& boot) {
    // The server returns before registering, so nothing there can rely on this component for
    // selfID.
    if (NetServer::Active()) return;
    // The parent may come from another component, so creation waits for it in the callback, and
    // selfID is registered only then. The lambda holds boot by reference, so the bootstrapper has
    // to outlive the wait.
    boot.Depend(parentID, {this, [this, &boot](const Ref<Object>& parent) {
                               const Ref<Object> child = Instantiate(spritePrefab, parent);
                               // The qualified name is needed because the member SpriteObject
                               // hides the class of the same name.
                               SpriteObject = child->GetComponent<tarnex::SpriteObject>();
                               SpriteObject->Renderer->SetSprite(sprite);
                               boot.Register(selfID, child);
                           }});
}

void SpriteWrapper::Describe(Type<SpriteWrapper>& type) { type.Field<&SpriteWrapper::visualId>("visualId"); }

void SpriteWrapper::Bootstrap(Bootstrapper& boot) {
    // Whichever handle the visual lacks leaves its member empty, so users of Sprite and Spine have
    // to check for null.
    boot.Depend(visualId, {this, [this](const Ref<Object>& visual) {
                               if (const auto handle = visual->GetComponent<SpriteObject>()) Sprite = handle->Renderer;
                               if (const auto handle = visual->GetComponent<SkeletonObject>())
                                   Spine = &handle->SkeletonChildObject->GetObject();
                           }});
}

void FlipVisual::Describe(Type<FlipVisual>& type) {
    type.Field<&FlipVisual::flippables>("flippables").ComponentRef<&FlipVisual::boot>("boot");
}

void FlipVisual::OnStart() {
    // The side is read once, here; a later change of team would not turn the children round.
    if (GetComponent<TeamProxy>()->Origin()->TeamIdentifier() == TeamID::TeamOne) return;
    for (const Ref<BootstrapId>& id : flippables) {
        if (const Ref<Object> child = boot->TryGet(id)) {
            // Replaces the whole scale instead of negating x, so flippable children are expected
            // at scale 1: (1, 1, 1) becomes (-1, 1, 1).
            child->SetLocalScale({-1, 1, 1});
        } else {
            // A missing child costs a warning, and the rest of the list is still mirrored.
            LogWarning("Couldn't find bootstrapped GameObject '%' on %", id->Name(), GetObject().Path());
        }
    }
}

void AlternateVisual::Describe(Type<AlternateVisual>& type) {
    type.Field<&AlternateVisual::visualID>("visualID")
        .Field<&AlternateVisual::alternativeSkin>("alternativeSkin")
        .ComponentRef<&AlternateVisual::team>("team")
        .ComponentRef<&AlternateVisual::bootstrapper>("bootstrapper");
}

void AlternateVisual::OnCreate() {
    ZBBehaviour::OnCreate();
    team->OnOwnershipSet.Add(this, [this](Ownership owner) {
        // Stored before the return below, so Friendly() is also right on the server.
        friendly = owner == Ownership::Mine;
        // The server draws nothing.
        if (friendly || NetServer::Active()) return;
        // Ownership may arrive before the visual exists; Depend hands it over once it is
        // registered.
        bootstrapper->Depend(visualID, {this, [this](const Ref<Object>& visual) { Dress(*visual); }});
    });
}

void AlternateVisual::Dress(Object& visual) const {
    Ref<Skeleton> skeleton;
    if (const auto world = visual.GetComponent<SkeletonObject>()) skeleton = world->SkeletonChildObject;
    // Looked up second, so a UI skeleton wins should the visual carry both handles.
    if (const auto ui = visual.GetComponent<SkeletonObjectUI>()) skeleton = ui->SkeletonChildObject;
    Assert(skeleton, "AlternateVisual: bootstrapped GameObject '%' on % has no skeleton", visualID->Name(),
           GetObject().Path());
    // The creator of the visual may not have dressed it for its side yet, and that builds the skeleton anew: as the
    // initial skin, the alternative outlasts it.
    skeleton->initialSkin = alternativeSkin;
    // If the data loaded now lacks the skin, only the initial skin set above remains, to take
    // effect when the skeleton is rebuilt.
    if (skeleton->HasSkin(alternativeSkin)) skeleton->SetSkin(alternativeSkin);
}

}  // namespace tarnex
