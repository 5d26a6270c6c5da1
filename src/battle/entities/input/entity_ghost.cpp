/*
 * Shows on the field what the local player is dragging. EntityGhost follows the input state, keeps
 * the dragged card in CurrentEntity, hands it to the label and the grid, and then announces it
 * through OnNewEntity. The tower, spell and wrench components react to that signal, and between
 * signals they update themselves frame by frame. They read stats, currency, team and restrictor
 * from the ghost, so those have to be filled in before the first card is announced. A null card
 * means that the drag is over, and it makes the components hide what they show.
 */
#include "battle/entities/input/entity_ghost.h"

#include "battle/entities/bootstrapper.h"
#include "battle/entities/build_icon_manager.h"
#include "battle/entities/entity.h"
#include "battle/entities/entity_db.h"
#include "battle/entities/entity_fwd.h"
#include "battle/entities/entity_id.h"
#include "battle/entities/entity_tags.h"
#include "battle/entities/input/placement_rules.h"
#include "battle/entities/input/user_input_state.h"
#include "battle/entities/players/local_player.h"
#include "battle/entities/players/player_currency.h"
#include "battle/entities/team.h"
#include "battle/entities/team_id.h"
#include "battle/entities/visuals/visual.h"
#include "battle/entities/visuals/visual_spine.h"
#include "battle/match/map/game_grid.h"
#include "battle/match/stats/game_data_cache.h"
#include "battle/match/stats/stat.h"
#include "battle/match/stats/stat_value.h"
#include "battle/match/stats/static_entity_stat_loader.h"
#include "battle/presentation/battle_effects.h"
#include "battle/presentation/skin_sync.h"
#include "battle/presentation/world_message_pop_up.h"
#include "battle/towers/ground/ground_checker.h"
#include "battle/towers/spells/active_spell.h"
#include "engine/animation/animation_loop.h"
#include "engine/animation/skeleton_data.h"
#include "engine/animation/world_skeleton.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/texture.h"
#include "engine/text/world_text.h"
#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"
#include "metagame/skins/skin_manager.h"
#include "metagame_rules/model/player.h"

namespace tarnex {
namespace {

constexpr float kGhostAlpha = 0.75f;

// Returns the first `Visual` on the prefab whose id matches, or null. Dress() calls it once for
// each kind of visual, so the order of its calls decides which kind wins.
template <class Visual>
Ref<IVisualSpine> FindVisual(const Object& prefab, const Ref<BootstrapId>& id) {
    for (const Ref<Visual>& visual : prefab.GetComponents<Visual>()) {
        if (visual->SelfId() == id) return visual;
    }
    return nullptr;
}

}  // namespace

TARNEX_REGISTER(EntityGhost);

void EntityGhost::Describe(Type<EntityGhost>& type) {
    type.SingletonRef<&EntityGhost::GameGrid>("GameGrid")
        .SingletonRef<&EntityGhost::darkener>("darkener")
        .ComponentRef<&EntityGhost::ghostText>("ghostText");
}

void EntityGhost::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
    // The local user can arrive later than the ghost, so everything that belongs to the player is
    // filled in by Follow() and not here.
    Singletons().Depend<LocalUser>(this, &EntityGhost::Follow);
}

void EntityGhost::Follow(const Ref<LocalUser>& user) {
    const Ref<Object> player = user->GetComponent<PlayerReference>()->Player();
    PlayerCurrency = player->GetComponent<tarnex::PlayerCurrency>();
    EntityStats = player->GetComponent<StaticEntityStatLoader>();
    PlayerTeam = player->GetComponent<Team>();
    Restrictor = player->GetComponent<PlacementLocationRestrictor>();
    InputState = user->GetComponent<UserInputState>();
    // Subscribed last: a state change leads straight to listeners that read EntityStats,
    // PlayerTeam and Restrictor, so these must be set by then.
    InputState->OnStateChange += {this, &EntityGhost::OnStateChange};
}

void EntityGhost::OnStateChange(UserInputState::Mode mode) {
    // Set before anything is notified, because EntityGhostWrenches::Refresh() reads CurrentEntity
    // and gets no card as an argument.
    CurrentEntity = mode == UserInputState::Mode::Placing ? InputState->CurrentEntity : nullptr;
    if (!CurrentEntity) {
        darkener->Lighten(false);
    } else if (CurrentEntity->UnityID() != EntityDB::ShipId()) {
        // A ship's card calls neither Lighten() nor Darken(), so the field keeps the shade it had.
        darkener->Darken(false);
    }
    ghostText->SetUp(CurrentEntity);
    // Called with null as well when a drag ends. It comes before the signal, so that listeners
    // find the grid already generated for the new card.
    GameGrid->Generate(CurrentEntity);
    OnNewEntity.Fire(CurrentEntity);
}

TARNEX_REGISTER(EntityGhostText);

void EntityGhostText::Describe(Type<EntityGhostText>& type) {
    type.Field<&EntityGhostText::infoRoot>("infoRoot")
        .Field<&EntityGhostText::nameText>("nameText")
        .Field<&EntityGhostText::levelText>("levelText")
        .Field<&EntityGhostText::levelId>("levelId")
        .Field<&EntityGhostText::levelContentId>("levelContentId")
        .Field<&EntityGhostText::turretBlackList>("turretBlackList");
}

void EntityGhostText::SetUp(const EntityPtr& entity) {
    // The null test comes first, since the id can only be read from a card. A card on the black
    // list is treated like no card: the root is hidden and both texts are emptied.
    const bool labelled = entity && std::ranges::count(turretBlackList, entity->UnityID()) == 0;
    infoRoot->SetActive(labelled);
    nameText->SetContentId(labelled ? entity->Localization()->DisplayNameContent : ContentId::Empty);
    levelText->SetContentId(labelled ? levelContentId : ContentId::Empty);
    // A tutorial may deal a card that the player doesn't own.
    if (labelled)
        levelText->SetValue(levelId, entity->PlayerData() ? entity->PlayerData()->CustomData.Level.Value() : 1);
}

void EntityGhostText::OnCreate() {
    ZBBehaviour::OnCreate();
    // Remembered before OnLateFrame() moves the texts. Measuring from the moved positions instead
    // would let one frame's shift feed into the next.
    nameAt = nameText->GetObject().LocalPosition();
    levelAt = levelText->GetObject().LocalPosition();
}

void EntityGhostText::OnLateFrame() {
    const Ref<Camera> camera = Camera::Main();
    if (!infoRoot->ActiveInHierarchy() || !camera) return;
    // Near an edge of the view the name was cut off ("Grenade Laun..."), and at the top it went under the clock: the
    // texts move together, as little as it takes, to stand whole inside the view and under the bars along its top.
    const auto area = [&](const LocalizedTextSetter& setter, Vec3 at) {
        // The preferred size is in the text's own units, so the world scale converts it. Abs()
        // keeps the size positive when the object is mirrored by a negative scale.
        const Vec2 size = setter.GetComponent<WorldText>()->PreferredSize() * Abs(setter.GetObject().WorldScale().XY());
        return Rect::FromCenter(infoRoot->TransformPoint(at).XY(), size);
    };
    // One rectangle around both texts, taken at their home positions, gives a single shift for
    // both, so the gap between name and level stays the same.
    const Rect label = area(*nameText, nameAt).Union(area(*levelText, levelAt));
    // The shift is the allowed centre minus the wanted one. A label centred at x = 9 that may go
    // no further than 8.5 gets -0.5, and one that fits already gets zero.
    const Vec2 shift =
        WorldMessagePopUp::InsideView(label.Center(), label.Size(), 0, 0, WorldMessagePopUp::ViewUnderTheTop(*camera)) -
        label.Center();
    nameText->GetObject().SetPosition(infoRoot->TransformPoint(nameAt) + Vec3(shift, 0));
    levelText->GetObject().SetPosition(infoRoot->TransformPoint(levelAt) + Vec3(shift, 0));
}

TARNEX_REGISTER(EntityGhostTowerVisual);

void EntityGhostTowerVisual::Describe(Type<EntityGhostTowerVisual>& type) {
    type.Field<&EntityGhostTowerVisual::lerpSpeed>("lerpSpeed")
        .Field<&EntityGhostTowerVisual::aoiRoot>("aoiRoot")
        .Field<&EntityGhostTowerVisual::towerVisual>("towerVisual")
        .Field<&EntityGhostTowerVisual::visualGhostHead>("visualGhostHead")
        .Field<&EntityGhostTowerVisual::visualGhostBase>("visualGhostBase")
        .Field<&EntityGhostTowerVisual::costStat>("costStat")
        .Field<&EntityGhostTowerVisual::aoiRadiusStat>("aoiRadiusStat")
        .Field<&EntityGhostTowerVisual::cantAffordGameObject>("cantAffordGameObject")
        .Field<&EntityGhostTowerVisual::visualHeadID>("visualHeadID")
        .Field<&EntityGhostTowerVisual::visualBaseID>("visualBaseID")
        .ComponentRef<&EntityGhostTowerVisual::ghost>("ghost")
        .SingletonRef<&EntityGhostTowerVisual::skinSync>("skinSync");
}

void EntityGhostTowerVisual::OnEnable() { ghost->OnNewEntity += {this, &EntityGhostTowerVisual::OnNewEntity}; }

void EntityGhostTowerVisual::OnDisable() { ghost->OnNewEntity -= {this, &EntityGhostTowerVisual::OnNewEntity}; }

// Prepares the ghost for a new card. All parts are hidden first, so a null card leaves nothing on
// show, and the null `entity` stops OnFrame().
void EntityGhostTowerVisual::OnNewEntity(const EntityPtr& card) {
    entity = card;
    for (const Ref<Object>& part : {towerVisual, cantAffordGameObject, aoiRoot}) part->SetActive(false);
    if (!card) return;
    // The stat values are kept, not their numbers, because OnFrame() reads them anew each time.
    // The 0 stands in for a card that lacks the stat: it costs nothing and has no radius.
    entityCost = ghost->EntityStats->DependDefaulted(card->ID(), costStat, 0);
    entityAoiRadius = ghost->EntityStats->DependDefaulted(card->ID(), aoiRadiusStat, 0);
    // Starts at the pointer, so that the glide in OnFrame() doesn't begin where the previous drag
    // ended.
    GetObject().SetPosition(PlayerInput::MousePosition());
    // A skeleton that wakes for the first time would forget its dress.
    towerVisual->SetActive(true);
    Dress(*visualGhostHead, visualHeadID);
    Dress(*visualGhostBase, visualBaseID);

    const auto ground = card->Prefab()->GetComponent<GroundChecker>();
    // The base's up points away from the ground: with the ground towards (0, -1) it is (0, 1), and
    // under a ceiling it is (0, -1). A card without a GroundChecker is set upright explicitly,
    // since the same ghost may still be turned from the card before.
    visualGhostBase->GetObject().SetUp(ground ? -ground->TowardsGround() : Vec2::Up());
}

// Gives one part the look of the prefab's visual with this id. An override made for placement goes
// before the ordinary visual. With neither, the skeleton is removed, or the part would still show
// the previous card.
void EntityGhostTowerVisual::Dress(VisualGhost& part, const Ref<BootstrapId>& id) const {
    Ref<IVisualSpine> visual = FindVisual<VisualSpinePlacementOverride>(*entity->Prefab(), id);
    if (!visual) visual = FindVisual<VisualSpine>(*entity->Prefab(), id);
    if (!visual) return part.RemoveSkeleton();
    // The skin is null without a SkinSync or when none is found for the card, and the prefab's own
    // skeleton is used then. The colour asked for is Blue whatever the player's team.
    const auto* skin =
        skinSync ? skinSync->GetSkin(ghost->PlayerTeam->TeamIdentifier(), entity->UnityID(), SkinColor::Blue) : nullptr;
    // A skin replaces the skeleton data only. Animation state, loop and skin name still come from
    // the prefab's visual.
    part.RegisterSkeleton(skin ? skinSync->GetHeadOrBodyFromBootstrapId(*skin, id) : visual->SkeletonData(),
                          visual->DefaultAnimationState(), visual->AnimationLoop(),
                          visual->SetSkin() ? visual->Skin() : "");
    part.GetComponent<WorldSkeleton>()->skeletonColor.a = kGhostAlpha;
}

// Places the tower and picks what is visible. Blocked: no tower, no radius, no mark. On a node:
// tower and radius, and the mark only if the card is too dear. Off the nodes: the tower at the
// pointer, with the mark.
void EntityGhostTowerVisual::OnFrame() {
    if (!entity || !ghost->GameGrid) return;
    const bool blocked = ghost->InputState->PlacementIsBlocked;
    const Vec2 pointer = PlayerInput::MousePosition();
    Vec2 node;
    // `node` has a meaning only when this is true. While placement is blocked the search is
    // skipped and `node` is left unwritten.
    const bool onNode =
        !blocked && ghost->GameGrid->GetClosestPlaceableNode(entity->Prefab(), pointer, node, ghost->Restrictor,
                                                             GameGrid::DraggingNodeDistance);
    // Each frame covers a share of the distance that remains: at speed 10 and a frame of 0.02
    // seconds, that is a fifth. Away from a node the ghost jumps to the pointer without easing.
    GetObject().SetPosition(onNode ? Lerp(GetObject().Position().XY(), node, lerpSpeed * Time::Delta()) : pointer);
    towerVisual->SetActive(!blocked);
    aoiRoot->SetActive(onNode);
    aoiRoot->SetLocalScale(Vec3::One() * entityAoiRadius->Value());
    // With 5 in hand, a cost of 5 hides the mark on a node and a cost of 6 shows it.
    cantAffordGameObject->SetActive(!blocked && !(onNode && entityCost->Value() <= ghost->PlayerCurrency->Currency()));
}

TARNEX_REGISTER(EntityGhostSpellVisual);

void EntityGhostSpellVisual::Describe(Type<EntityGhostSpellVisual>& type) {
    type.Field<&EntityGhostSpellVisual::aoeRangeVisual>("aoeRangeVisual")
        .Field<&EntityGhostSpellVisual::label>("label")
        .Field<&EntityGhostSpellVisual::labelGap>("labelGap")
        .ComponentRef<&EntityGhostSpellVisual::ghost>("ghost");
}

void EntityGhostSpellVisual::OnEnable() { ghost->OnNewEntity += {this, &EntityGhostSpellVisual::OnNewEntity}; }

void EntityGhostSpellVisual::OnDisable() { ghost->OnNewEntity -= {this, &EntityGhostSpellVisual::OnNewEntity}; }

void EntityGhostSpellVisual::OnNewEntity(const EntityPtr& card) {
    // Null for no card and for a card that isn't an area spell. That also keeps OnFrame() from
    // moving the object, which leaves the tower visual's cards alone.
    aoe = card ? card->Prefab()->GetComponent<AoeSpellData>() : nullptr;
    aoeRangeVisual->SetActive(static_cast<bool>(aoe));
    // Reset before the early return, or a tower dragged after a spell would keep its label raised
    // by the spell's radius.
    if (label) label->SetLocalPosition(Vec3::Zero());
    if (!aoe) return;
    GetObject().SetPosition(PlayerInput::MousePosition());
    // Read once for each card, so the circle keeps its size for the whole drag.
    const StatValuePtr radius = ghost->EntityStats->Get(card->ID(), aoe->RadiusStat());
    Assert(radius,
           "Radius was null. You probably forgot to add it to the synchronized stats list on the Player's "
           "StaticEntityStatLoader.");
    aoeRangeVisual->SetLocalScale({radius->Value(), radius->Value(), 1});
    // A spell is cast on towers and ships, whose own plates would hide a label at the pointer: it goes above the
    // circle.
    if (label) label->SetLocalPosition({0, radius->Value() + labelGap, 0});
    aoeRangeVisual->GetComponent<SpriteRenderer>()->SetColor(aoe->EntityGhostVisualColor());
}

void EntityGhostSpellVisual::OnFrame() {
    // A spell follows the pointer freely and doesn't snap to nodes.
    if (aoe && ghost->GameGrid) GetObject().SetPosition(PlayerInput::MousePosition());
}

TARNEX_REGISTER(EntityGhostWrenches);

void EntityGhostWrenches::Describe(Type<EntityGhostWrenches>& type) {
    type.Field<&EntityGhostWrenches::requiredDifference>("requiredDifference")
        .Field<&EntityGhostWrenches::highlightRadius>("highlightRadius")
        .Field<&EntityGhostWrenches::baseWrenchTransparency>("baseWrenchTransparency")
        .ComponentRef<&EntityGhostWrenches::ghost>("ghost")
        .SingletonRef<&EntityGhostWrenches::iconManager>("iconManager");
}

void EntityGhostWrenches::OnCreate() {
    ZBBehaviour::OnCreate();
    // Only the end of a drag is handled here. The icons for a new card are drawn by Refresh(),
    // after the grid regenerates or the ghost moves.
    ghost->OnNewEntity.Add(this, [this](const EntityPtr& card) {
        if (!card) HideIconsFrom(0);
    });
    Singletons().Depend<GameGrid>(
        this, [this](const Ref<GameGrid>& grid) { grid->OnGridRegenerate += {this, &EntityGhostWrenches::Refresh}; });
}

void EntityGhostWrenches::OnFrame() {
    // Measured from the last redraw and not from the last frame, so slow movement adds up: with a
    // threshold of 1, steps of 0.4 redraw at the third.
    if (!ghost->CurrentEntity || Distance(GetObject().Position(), lastPosition) < requiredDifference) return;
    lastPosition = GetObject().Position();
    Refresh();
}

// Matches the icons to the nodes that accept the card now. Slots in `activeIcons` are filled from
// the front in node order, and those left over are hidden at the end. While the tutorial lock is
// on, the icons stay as they are.
void EntityGhostWrenches::Refresh() {
    constexpr float kOnTheSpot = 0.1f;
    if (!ghost->CurrentEntity || iconManager->TutorialLock) return;
    const Object& prefab = *ghost->CurrentEntity->Prefab();
    const bool inAir = static_cast<bool>(prefab.GetComponent<TagPlaceableInAir>());
    const auto selector = prefab.GetComponent<PlacableLocationSelector>();
    const auto iconOverride = prefab.GetComponent<BuildIconOverride>();
    const Ref<Sprite> sprite = iconOverride ? iconOverride->Sprite() : nullptr;

    std::size_t used = 0;
    for (const GameGrid::GridNode& node : ghost->GameGrid->Nodes()) {
        if (!GameGrid::CanPlace(node, inAir, selector, ghost->Restrictor)) continue;
        if (used == activeIcons.size()) activeIcons.emplace_back();
        Ref<SpriteRenderer>& icon = activeIcons[used++];
        // The slot's icon, null for a new slot, is passed in and replaced by the one returned, so
        // each slot holds the icon that HideIconsFrom() must give back.
        icon = iconManager->ShowIcon(node.Position, sprite, icon);
        const float distance = Distance(node.Position, GetObject().Position().XY());
        // Fades in a straight line: with a radius of 4, a node at distance 1 gets 0.75 and one at
        // 6 gets -0.5. The next line lifts such low values to the base transparency.
        const float alpha = distance <= kOnTheSpot ? 1 : 1 - distance / highlightRadius;
        icon->SetColor(icon->GetColor().WithAlpha(std::max(alpha, baseWrenchTransparency)));
    }
    // A node can be lost in the middle of a drag.
    HideIconsFrom(used);
}

// Gives back icons from the end until `first` are left. Zero clears them all, and a list that is
// already short enough is untouched.
void EntityGhostWrenches::HideIconsFrom(std::size_t first) {
    for (; activeIcons.size() > first; activeIcons.pop_back()) iconManager->HideIcon(activeIcons.back());
}

TARNEX_REGISTER(BuildIconVisual);

void BuildIconVisual::Describe(Type<BuildIconVisual>& type) {
    type.Field<&BuildIconVisual::pulseCurve>("pulseCurve")
        .Field<&BuildIconVisual::minScale>("minScale")
        .Field<&BuildIconVisual::maxScale>("maxScale");
}

void BuildIconVisual::OnFrame() {
    // The phase is the fraction of the shared clock, so 12.25 seconds reads the curve at 0.25 for
    // every icon. Halfway between scales 1 and 1.5 gives 1.25, which an emphasis of 2 doubles to
    // 2.5. Unclamped, the curve may overshoot either scale.
    const float scale = emphasis * LerpUnclamped(minScale, maxScale, pulseCurve.Evaluate(std::fmod(Time::Now(), 1.0f)));
    GetObject().SetLocalScale({scale, scale, 1});
}

}  // namespace tarnex
