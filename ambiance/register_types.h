#pragma once

namespace Ambiance {
// Names the ambiance classes for the asset loader; safe to call more than once.
void RegisterAmbianceTypes();
}  // namespace Ambiance
