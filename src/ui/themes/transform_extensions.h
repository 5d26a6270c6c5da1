/*
 * Each helper reads the current vector, swaps one component and writes the whole vector back, so
 * the other components keep their values.
 */
#pragma once

#include "engine/canvas/ui_rect.h"

// Setters for one component of a vector.

namespace tarnex {

// Every call is a full read and write, so when two axes change together, building one vector saves
// a write.
inline void SetLocalX(Object& object, float x) { object.SetLocalPosition(object.LocalPosition().WithX(x)); }
inline void SetLocalY(Object& object, float y) { object.SetLocalPosition(object.LocalPosition().WithY(y)); }
inline void SetLocalZ(Object& object, float z) { object.SetLocalPosition(object.LocalPosition().WithZ(z)); }

// With an anchored position of (3, 8), SetAnchoredPositionX(rect, 5) writes (5, 8).
inline void SetAnchoredPositionX(UiRect& rect, float x) { rect.SetAnchoredPosition(rect.AnchoredPosition().WithX(x)); }
inline void SetAnchoredPositionY(UiRect& rect, float y) { rect.SetAnchoredPosition(rect.AnchoredPosition().WithY(y)); }
inline void SetAnchorMinX(UiRect& rect, float x) { rect.SetAnchorMin(rect.AnchorMin().WithX(x)); }
inline void SetAnchorMinY(UiRect& rect, float y) { rect.SetAnchorMin(rect.AnchorMin().WithY(y)); }
inline void SetAnchorMaxX(UiRect& rect, float x) { rect.SetAnchorMax(rect.AnchorMax().WithX(x)); }
inline void SetAnchorMaxY(UiRect& rect, float y) { rect.SetAnchorMax(rect.AnchorMax().WithY(y)); }
inline void SetPivotX(UiRect& rect, float x) { rect.SetPivot(rect.Pivot().WithX(x)); }
inline void SetPivotY(UiRect& rect, float y) { rect.SetPivot(rect.Pivot().WithY(y)); }

}  // namespace tarnex
