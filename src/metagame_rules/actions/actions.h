#pragma once

// Every action.

#include "metagame_rules/actions/card_actions.h"
#include "metagame_rules/actions/crate_slot_actions.h"
#include "metagame_rules/actions/dev_actions.h"
#include "metagame_rules/actions/match_reward_action.h"
#include "metagame_rules/actions/reward_actions.h"
#include "metagame_rules/actions/shop_actions.h"
#include "metagame_rules/actions/tournament_actions.h"
