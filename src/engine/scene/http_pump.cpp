#include "base/http_client.h"
#include "engine/scene/engine.h"
#include "engine/scene/idle_sleep.h"

namespace tarnex {
namespace {

// When a completion throws, the engine logs it and the others run in the next frame.
const FrameTask kPumpHttp(Phase::Receive, [] {
    if (HttpClient::Shared().Pump() > 0) IdleSleep::KeepAwake();
});

}  // namespace
}  // namespace tarnex
