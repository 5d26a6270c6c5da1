#pragma once

#include <filesystem>
#include <span>

#include "metagame_rules/model/title_data.h"

namespace tarnex::TarnexMetagame {

/// The folder content/title.
struct TitleContent {
    TitleData title;
    /// The stored form of a player who has done nothing yet, for `Player::New`.
    Json newAccount;
};

/// Throws, naming the file and the field, when a file can't be read or holds an unknown or mistyped field.
[[nodiscard]] TitleContent LoadTitleContent(const std::filesystem::path& folder);

/// One line for each assumption of the rules or the screens that the content breaks; none when it is sound.
/// `campaignCrates` are the crate kinds that campaign battles award.
[[nodiscard]] std::vector<std::string> ValidateTitleContent(const TitleContent& content,
                                                            std::span<const std::string> campaignCrates = {});

}  // namespace tarnex::TarnexMetagame
