#pragma once

namespace VORN {

// Names the service layer's components and assets, and those of its SDKs, for the loader.
void RegisterServicesTypes();

}  // namespace VORN
