#pragma once
// Base of designer data assets (CoreDef, ProgressionDef, locales, ...): read-only shared data
// loaded from assets/*.json and reached through a Ref or Resources::Load.

#include "engine/object.h"

namespace Engine {

class Asset : public Object {
 public:
  const std::string& AssetPath() const { return assetPath_; }

 private:
  friend class AssetDatabase;
  std::string assetPath_;
};

}  // namespace Engine
