#pragma once

#include "metagame_rules/protocol/backend_records.h"

namespace tarnex {

/// A store's entry joined with its catalog item.
struct UnifiedItemData {
    /// A currency code and a price. The code is empty when there is no price.
    using CostPair = std::pair<std::string, int>;

    /// Gems win over gold.
    [[nodiscard]] static std::optional<CostPair> TryGetCostPair(const CurrencyAmounts& prices) {
        for (const char* code : {"PR", "SO"}) {
            if (const int* price = prices.Find(code)) return CostPair(code, *price);
        }
        return std::nullopt;
    }
    /// The store's price wins over the catalog's.
    [[nodiscard]] CostPair GetCostPair() const {
        return TryGetCostPair(StoreItem.VirtualCurrencyPrices)
            .value_or(TryGetCostPair(CatalogItem.VirtualCurrencyPrices).value_or(CostPair()));
    }

    tarnex::StoreItem StoreItem;
    tarnex::CatalogItem CatalogItem;
};

/// What a shop card sells.
struct PurchasableItem {
    [[nodiscard]] static PurchasableItem From(const UnifiedItemData& data) {
        auto [code, price] = data.GetCostPair();
        return {static_cast<float>(price), data.CatalogItem, std::move(code)};
    }

    float ItemCost = 0;
    tarnex::CatalogItem CatalogItem;
    /// Empty for what isn't sold.
    std::string PaymentCode;
};

/// 0 for a currency that isn't listed.
[[nodiscard]] inline int AmountOf(const CurrencyAmounts& amounts, std::string_view code) {
    const int* amount = amounts.Find(code);
    return amount ? *amount : 0;
}

/// 0 for an item that is no bundle, too.
[[nodiscard]] inline int BundledAmount(const CatalogItem& item, std::string_view code) {
    return item.Bundle ? AmountOf(item.Bundle->BundledVirtualCurrencies, code) : 0;
}

}  // namespace tarnex
