#pragma once

#include "backend/world.h"
#include "base/http_listener.h"

namespace tarnex::backend {

/// Deeper than any request or stored state goes.
constexpr int kMaxRequestDepth = 32;

/// Answers a request under /Client/ or /Server/ in one transaction, which is on disk before this returns.
/// A refusal is an answer with HTTP status 200. Trouble of our own throws, for the listener to answer 500.
ServedReply Serve(World& world, const ServedRequest& request);

}  // namespace tarnex::backend
