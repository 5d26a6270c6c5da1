#pragma once

// Everything that a component needs of the engine's core.

#include "engine/scene/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/delegate.h"
#include "engine/scene/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/sequence.h"
#include "engine/scene/templates.h"
#include "engine/scene/type.h"
#include "engine/scene/wired_event.h"
