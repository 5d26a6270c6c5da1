/*
 * Builds shop items from a store entry and a catalog entry and checks the currency and cost they
 * settle on.
 */
#include <gtest/gtest.h>

#include "metagame/shop/purchasable_item.h"

namespace tarnex {
namespace {

// Gems are PR and gold is SO. The list is chosen first: 900 gold in the store wins over 50 gems in
// the catalog.
TEST(Shop, TheStoresPriceBeatsTheCatalogsAndGemsBeatGold) {
    const struct {
        CurrencyAmounts store;
        CurrencyAmounts catalog;
        const char* code;
        float cost;
    } cases[] = {
        {{{"SO", 900}, {"PR", 50}}, {}, "PR", 50},
        {{{"SO", 900}}, {{"PR", 50}}, "SO", 900},
        {{}, {{"SO", 1000}}, "SO", 1000},
        {{}, {{"RM", 499}}, "", 0},
    };
    for (const auto& row : cases) {
        const auto item =
            PurchasableItem::From({{.VirtualCurrencyPrices = row.store}, {.VirtualCurrencyPrices = row.catalog}});
        EXPECT_EQ(item.PaymentCode, row.code);
        EXPECT_EQ(item.ItemCost, row.cost);
    }
}

}  // namespace
}  // namespace tarnex
