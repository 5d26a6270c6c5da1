#include "base/http_client.h"
#include "engine/scene/engine.h"

namespace tarnex {
namespace {

// When a completion throws, the engine logs it and the others run in the next frame.
const FrameTask kPumpHttp(Phase::Receive, [] { HttpClient::Shared().Pump(); });

}  // namespace
}  // namespace tarnex
