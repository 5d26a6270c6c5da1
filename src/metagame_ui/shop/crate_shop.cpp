/*
 * Fills the shop cards for gem crates and for the monthly skin crate. `CrateShop` takes a crate's
 * contents from the player's league and sends a click through a confirmation popup to `Buy`.
 * `QuorvicCrateShop` leaves the card to its `QuorvicCrateShopTile`, which derives title, crate,
 * skin and deadline from one date and lists the skins of the crate's loot table. The tile checks
 * ownership against the loaded player again and again, so both shops need the player's data to be
 * there before a card is set up.
 */
#include "metagame_ui/shop/crate_shop.h"

#include "engine/animation/ui_skeleton.h"
#include "localization/localization_manager.h"
#include "metagame/client_player_loader.h"
#include "metagame/crates/crate_opener.h"
#include "metagame/funds.h"
#include "metagame/player_league.h"
#include "metagame/playfab_item.h"
#include "metagame_rules/host.h"
#include "metagame_ui/crates/crate_modals.h"
#include "metagame_ui/crates/crate_stage.h"
#include "metagame_ui/skin_ui.h"
#include "ui/overlays/toaster.h"
#include "ui/popups/popup_manager.h"
#include "ui/widgets/hms_timer.h"

namespace tarnex {
namespace {

constexpr int kCardSymbolSprite = 2;
constexpr std::array kMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};

unsigned MonthOf(QuorvicCrateShopTile::Date date) { return static_cast<unsigned>(date.month()); }

// Tries the two crates in this order and returns the first with the tag, or null if neither has
// it. The pointer leads into the player's title data and is not the caller's to free.
const TarnexMetagame::CrateDefinition* CrateTagged(const std::string& tag) {
    for (const char* key : {"QuorvicCrate_1", "QuorvicCrate_2"}) {
        const auto& crate = ClientPlayerLoader::Player()->TitleData->Crates.At(key);
        if (crate.HasTag(tag)) return &crate;
    }
    return nullptr;
}

// Asks the loaded player anew at each call, so a skin bought a moment ago counts.
bool IsOwned(const Ref<SkinEntry>& entry) {
    return SkinManager::PlayerHasSkin(*ClientPlayerLoader::Player(), entry->SkinDefinition);
}

}  // namespace

TARNEX_REGISTER(CrateShop);

void CrateShop::Describe(Type<CrateShop>& type) {
    type.Field<&CrateShop::confirmCratePurchasePopupId>("confirmCratePurchasePopupId")
        .Field<&CrateShop::rarityPlaceholder>("rarityPlaceholder")
        .SingletonRef<&CrateShop::opener>("opener")
        .SingletonRef<&CrateShop::league>("league");
}

void CrateShop::FormatShopCard(ShopCard& card, const PurchasableItem& item, const Ref<PlayfabItem>& visuals,
                               int /*index*/) {
    // A bought crate is one of the player's league.
    const std::optional<CrateDisplayMetadata> metadata = league->ContentsOf(item.CatalogItem.ItemId);
    // A crate without contents in this league has its card hidden, and the card gets no click
    // action.
    if (!metadata) {
        LogError("No crate definition found for '%'. Skipping card creation.", item.CatalogItem.ItemId);
        card.GetObject().SetActive(false);
        return;
    }
    if (card.itemHeader) card.itemHeader->SetContentId(visuals->NameContent());
    if (card.itemCost) card.itemCost->SetValue(PlaceholderId::Dynamic, item.ItemCost);
    if (card.itemAmount) {
        int cards = 0;
        // Adds up the minimum counts over the rarities: 10, 3 and 1 show as 14 cards.
        for (const auto& [rarity, count] : metadata->MinCounts) cards += count;
        card.itemAmount->SetValue(rarityPlaceholder, kCardSymbolSprite);
        card.itemAmount->SetValue(PlaceholderId::Dynamic, cards);
    }
    card.PurchasableItem = item;
    // Captures copies, because the click comes long after this call and its local `metadata` are
    // gone.
    card.OnClickAction = {this, [this, item, metadata = *metadata, visuals] {
                              ShowCratePurchaseConfirmationPopup(item, metadata, visuals);
                          }};

    // An animated skeleton is preferred; the plain sprite is used only if the item has none.
    if (visuals->SkeletonDataAsset()) {
        card.SetAnimation(visuals->SkeletonDataAsset());
        if (visuals->SetSkin()) card.SetSkin(visuals->Skin());
    } else {
        card.SetImage(visuals->Sprite(), false);
    }
}

void CrateShop::ShowCratePurchaseConfirmationPopup(const PurchasableItem& item, const CrateDisplayMetadata& metadata,
                                                   const Ref<PlayfabItem>& visuals) {
    const Callback<> buy(this, [this, item, visuals] { Buy(item, visuals); });
    // Holds copies for the same reason as the click action: the popup is queued and may be filled
    // after this method has returned. `buy` travels along, so the purchase waits for the popup to
    // call it.
    const auto fill = [item, metadata, visuals, buy](Ref<Object> popup) {
        popup->GetComponent<CratePurchaseModalUI>()->Initialize(item, metadata, visuals, buy);
    };
    Singletons().Get<PopupManager>()->QueuePopup(confirmCratePurchasePopupId, {this, fill});
}

void CrateShop::Buy(const PurchasableItem& item, const Ref<PlayfabItem>& visuals) {
    const int price = AmountOf(item.CatalogItem.VirtualCurrencyPrices, item.PaymentCode);
    // The check decides only whether the crate screen opens ahead of the purchase.
    // `OnPurchaseClicked` follows in both cases.
    if (FundsChecker::CheckIfHasEnoughFunds(price, FundingType::Gems, {}, false, nullptr)) {
        opener->ShowCrateScreen(visuals->Name());
    }
    OnPurchaseClicked(item);
}

TARNEX_REGISTER(QuorvicCrateShop);

void QuorvicCrateShop::FormatShopCard(ShopCard& card, const PurchasableItem& item, const Ref<PlayfabItem>& /*visuals*/,
                                      int /*index*/) {
    card.GetComponent<QuorvicCrateShopTile>()->Setup(item);
    card.OnClickAction = {this, [this, item] { OnPurchaseClicked(item); }};
}

TARNEX_REGISTER(QuorvicCrateShopTile);

void QuorvicCrateShopTile::Describe(Type<QuorvicCrateShopTile>& type) {
    type.Field<&QuorvicCrateShopTile::skinCardPrefab>("skinCardPrefab")
        .Field<&QuorvicCrateShopTile::skinCardRoot>("skinCardRoot")
        .Field<&QuorvicCrateShopTile::titleText>("titleText")
        .Field<&QuorvicCrateShopTile::costText>("costText")
        .Field<&QuorvicCrateShopTile::crateSpine>("crateSpine")
        .Field<&QuorvicCrateShopTile::hmsTimer>("hmsTimer")
        .Field<&QuorvicCrateShopTile::ownAllSkinsId>("ownAllSkinsId")
        .Field<&QuorvicCrateShopTile::months>("months")
        .SingletonRef<&QuorvicCrateShopTile::localization>("localization")
        .Method<&QuorvicCrateShopTile::QuorvicCrateClicked>("QuorvicCrateClicked");
}

QuorvicCrateShopTile::Date QuorvicCrateShopTile::CurrentDate() {
    using namespace std::chrono;
    // Seconds since 1970 are rounded down to whole days, so the date changes at midnight UTC:
    // 86399 is still the first day, 86400 the second.
    return floor<days>(sys_seconds(seconds(TarnexMetagame::TimeUtil::GetTime())));
}

// Months count from 1 and the array from 0: March is 3 and reads index 2.
std::string QuorvicCrateShopTile::MonthName(Date date) { return kMonthNames.at(MonthOf(date) - 1); }

std::string QuorvicCrateShopTile::SkinNameForMonth(Date date) {
    // Hands over the date's midnight as seconds since 1970.
    return MonthlyCrateSkin(std::chrono::sys_seconds(std::chrono::sys_days(date)).time_since_epoch().count());
}

void QuorvicCrateShopTile::Setup(const tarnex::PurchasableItem& item) {
    PurchasableItem = item;
    // Read once and used for all that follows, so that title, crate, skin and deadline agree even
    // if the month turns during the call.
    const Date date = CurrentDate();
    // The tag carries the English month, such as "Month:March", whatever language the player uses.
    // The title below goes through `months` and the localization instead.
    const TarnexMetagame::CrateDefinition* crate = CrateTagged("Month:" + MonthName(date));
    Assert(crate, "crate null");

    const Ref<ContentId> month = months.at(MonthOf(date) - 1);
    // The month's name is looked up inside the callback, so a later update of the text fetches it
    // again in the language of that time.
    titleText->AddReplacementAndUpdate(PlaceholderId::Dynamic,
                                       {this, [this, month] { return localization->GetLocalizedTextString(month); }});
    const int* cents = item.CatalogItem.VirtualCurrencyPrices.Find("RM");
    // The "RM" price is in hundredths: 499 shows as 4.99. Without such a price the item's own cost
    // is shown unchanged.
    costText->SetValue(PlaceholderId::Dynamic, cents ? *cents / 100.0 : item.ItemCost);

    const std::chrono::sys_seconds end =
        std::chrono::sys_days((date.year() / date.month() + std::chrono::months(1)) / 1);
    hmsTimer->StartTimer(end.time_since_epoch().count());

    // Has to be set before `Initialize`, which builds the skeleton with its initial skin.
    crateSpine->initialSkin = SkinNameForMonth(date);
    crateSpine->Initialize(true);

    // The crate's first content entry names a loot table, and the entries of that table are the
    // names of the skins.
    for (const auto& loot : ClientPlayerLoader::Player()->TitleData->LootTables.At(At(crate->Contents, 0).Entry)) {
        AddSkinCard(loot.Entry);
    }
    MarkOwnedSkins();
}

void QuorvicCrateShopTile::AddSkinCard(const std::string& skinName) {
    const Ref<SkinEntry> entry = Instantiate(skinCardPrefab, skinCardRoot);
    entry->Setup(Singletons().Get<SkinManager>()->GetSkinDefinition(skinName));
    // Only ever appended to, so `Setup` is meant to run once for a tile; a second run would add
    // the cards again.
    skinsInCrate.push_back(entry);
}

void QuorvicCrateShopTile::MarkOwnedSkins() const {
    // Runs from `OnFrame` too, so the marks follow a purchase without an event.
    for (const Ref<SkinEntry>& entry : skinsInCrate) entry->SelectedRoot->SetActive(IsOwned(entry));
}

void QuorvicCrateShopTile::QuorvicCrateClicked() const {
    // One missing skin is enough to go on to the purchase: with 5 of 6 owned the click goes
    // through, with 6 of 6 it shows the toast. An empty list counts as all owned.
    if (std::ranges::all_of(skinsInCrate, IsOwned)) {
        Toaster::Toast(ownAllSkinsId);
    } else {
        OnClick();
    }
}

}  // namespace tarnex
