#pragma once

namespace tarnex {

/// What a crate's entries, and the vault's grants, are called.
struct LootEntryId {
    static constexpr const char* kSoftCurrency = "SO";
    static constexpr const char* kPremiumCurrency = "PR";
    static constexpr const char* kCommonItems = "CommonItems";
    static constexpr const char* kRareItems = "RareItems";
    static constexpr const char* kEpicItems = "EpicItems";
    static constexpr const char* kLegendaryItems = "LegendaryItems";
};

}  // namespace tarnex
