#pragma once

#include <exception>
#include <span>

#include "backend/world.h"
#include "base/http_listener.h"

namespace tarnex::backend {

/// Deeper than any request or stored state goes.
constexpr int kMaxRequestDepth = 32;

/// The answer to one of the requests served together, or the trouble of our own that stopped it.
struct Served {
    ServedReply reply;
    std::exception_ptr failure;
};

/// Answers requests under /Client/ or /Server/ in one transaction, which is on disk before this returns, so that one
/// sync keeps them all. Each runs after the ones before it and sees what they did; a refusal, or trouble of our own
/// within one request, undoes that request only. A refusal is an answer with HTTP status 200. Throws, keeping none of
/// them, when the transaction can't be kept whole.
std::vector<Served> ServeTogether(World& world, std::span<const ServedRequest* const> requests);

/// One request on its own. Trouble of our own throws, for the listener to answer 500.
ServedReply Serve(World& world, const ServedRequest& request);

}  // namespace tarnex::backend
