#pragma once
// Asset names of the toolkit's components.
//
//   RegisterTypes() — call once before loading designer data; calling it again does no harm.

namespace Vorn::Toolkit {

void RegisterTypes();

}  // namespace Vorn::Toolkit
