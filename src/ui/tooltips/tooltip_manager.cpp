/*
 * Runs one tooltip bubble that grows in, shrinks away and changes its content in between. Show
 * starts the Open coroutine, which waits for a closing bubble to finish before SetUpBubble fills
 * and places it, then scales it up. Hide only starts the shrinking; currentTooltip stays set until
 * ClearBubble runs at its end, and that is how the other methods tell that the bubble is still in
 * use. TooltipHelper is the entry for wired buttons: it works out the place and calls Show.
 */
#include "ui/tooltips/tooltip_manager.h"

#include "engine/canvas/layout.h"
#include "engine/input/input.h"
#include "services/audio/audio_manager.h"

namespace tarnex {
namespace {

/// By TooltipAlignment.
constexpr std::array<AlignmentConfiguration, 5> kAlignments{
    {{180, {0.5f, 0}}, {180, {0.5f, 0}}, {90, {0, 0.5f}}, {0, {0.5f, 1}}, {270, {1, 0.5f}}}};

}  // namespace

const AlignmentConfiguration& AlignmentConfiguration::For(TooltipAlignment alignment) {
    // RIGHT is 2 and gives rotation 90 and anchor (0, 0.5): the pivot is the middle of the
    // bubble's left edge, so the bubble lies to the right. A value outside the table throws.
    return kAlignments.at(static_cast<std::size_t>(alignment));
}

TARNEX_REGISTER(TooltipManager);

void TooltipManager::Describe(Type<TooltipManager>& type) {
    type.Field<&TooltipManager::bubbleOpenAnimDuration>("bubbleOpenAnimDuration")
        .Field<&TooltipManager::tooltipContainer>("tooltipContainer")
        .Field<&TooltipManager::tooltipBubble>("tooltipBubble")
        .Field<&TooltipManager::pointer>("pointer")
        .Field<&TooltipManager::sound>("sound")
        .Method<&TooltipManager::Hide>("Hide");
}

void TooltipManager::OnCreate() {
    ZBBehaviour::OnCreate();
    tooltipContainer->SetLocalScale(Vec3::Zero());
    for (const Ref<TooltipContent>& view : tooltipBubble->GetObject().GetComponents<TooltipContent>(Reach::Children)) {
        tooltipLookup[view->GetGenericType()] = view;
        view->GetObject().SetActive(false);
    }
    Singletons().Register(this);
}

void TooltipManager::OnDestroy() { Singletons().Withdraw(this); }

void TooltipManager::OnFrame() {
    // A quick tap presses and clicks in one frame, and must not close what it has just opened.
    if (Input::PointerDown() && lastShowFrame != Time::FrameCount()) Hide();
}

void TooltipManager::Show(Vec3 worldPosition, Ref<TooltipTemplate> tooltipTemplate, TooltipAlignment tooltipAlignment) {
    lastShowFrame = Time::FrameCount();
    if (currentTooltip) Hide();
    // An earlier Open may still be waiting for the bubble to close; stopping it leaves only the
    // latest request.
    opening.Stop();
    opening = StartSequence(Open(worldPosition, std::move(tooltipTemplate), tooltipAlignment));
}

// The arguments are taken by value because the coroutine can outlive the call while it waits.
Sequence TooltipManager::Open(Vec3 worldPosition, Ref<TooltipTemplate> tooltip, TooltipAlignment alignment) {
    // The same tooltip at the same place just grows back, without being filled again. Names are
    // compared, so two clones of one template match.
    const bool growsBack =
        currentTooltip && currentTooltip->Name() == tooltip->Name() && currentPosition == worldPosition;
    if (!growsBack) {
        if (currentTooltip) co_await hideSequence;
        SetUpBubble(worldPosition, tooltip, alignment);
    }
    // Otherwise the shrinking would work against the growing, and its end would clear the bubble.
    hideSequence.Kill();
    showSequence = Tweens::Scale(tooltipContainer, 1, bubbleOpenAnimDuration).SetEase(Ease::OutBack);
}

void TooltipManager::SetUpBubble(Vec3 worldPosition, const Ref<TooltipTemplate>& tooltip, TooltipAlignment alignment) {
    TooltipContent& view = ViewFor(*tooltip);
    tooltipContainer->SetPosition(worldPosition);
    currentTooltip = tooltip;
    currentPosition = worldPosition;
    view.GetObject().SetActive(true);
    view.Initialize(*tooltip);
    Layout::RebuildNow(tooltipBubble->GetObject());

    const AlignmentConfiguration& side = AlignmentConfiguration::For(alignment);
    tooltipBubble->SetPivot(side.Anchor);
    tooltipBubble->SetAnchorMin(side.Anchor);
    tooltipBubble->SetAnchorMax(side.Anchor);
    pointer->SetLocalEulerAngles({0, 0, side.PointerRotation});
    if (!sound.empty()) AudioManager::PostEvent(sound, GetObject());
}

void TooltipManager::Hide() {
    if (!currentTooltip || hideSequence.IsActive()) return;
    showSequence.Kill();
    hideSequence = Tweens::Scale(tooltipContainer, 0, bubbleOpenAnimDuration)
                       .SetEase(Ease::InBack)
                       .OnComplete({this, &TooltipManager::ClearBubble});
}

void TooltipManager::ClearBubble() {
    ViewFor(*currentTooltip).GetObject().SetActive(false);
    currentTooltip = nullptr;
}

TooltipContent& TooltipManager::ViewFor(const TooltipTemplate& tooltip) const {
    // typeid gives the object's actual type and the match is exact, so a type derived from a
    // template that has a view still needs a view of its own.
    const Ref<TooltipContent> view = tooltipLookup.Get(typeid(tooltip));
    Assert(view, "There is no view for the tooltip %.", tooltip);
    return *view;
}

TARNEX_REGISTER(TooltipHelper);

void TooltipHelper::Describe(Type<TooltipHelper>& type) {
    type.Field<&TooltipHelper::tooltipTemplate>("tooltipTemplate")
        .Field<&TooltipHelper::positionTarget>("positionTarget")
        .Field<&TooltipHelper::positionOffset>("positionOffset")
        .Field<&TooltipHelper::tooltipAlignment>("tooltipAlignment")
        .Method<&TooltipHelper::ShowTooltip>("ShowTooltip")
        .Method<&TooltipHelper::ShowTemplate>("ShowTemplate");
}

void TooltipHelper::ShowTooltip() {
    Singletons().Depend<TooltipManager>(this, [this](Ref<TooltipManager> manager) {
        const Vec3 anchor = (positionTarget ? *positionTarget : GetObject()).Position();
        // The offset is turned into world units by this object's scale, even when positionTarget
        // is another object: an offset of 50 at scale 0.01 moves the bubble by 0.5.
        manager->Show(anchor + Vec3(positionOffset * GetObject().WorldScale().x), tooltipTemplate, tooltipAlignment);
    });
}

void TooltipHelper::ShowTemplate(Ref<TooltipTemplate> tooltip) {
    tooltipTemplate = std::move(tooltip);
    ShowTooltip();
}

}  // namespace tarnex
