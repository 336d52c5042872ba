#pragma once
// Base of designer data assets (CoreDef, ProgressionDef, locales, ...): read-only shared data
// loaded from assets/*.json and reached through a Ref or Resources::Load.

#include <string>
#include <vector>

#include "engine/object.h"

namespace Engine {

struct AssetType;

class Asset : public Object {
 public:
  const std::string& AssetPath() const { return assetPath_; }
  // The registered class it was read as; null for assets made in code.
  const AssetType* Type() const { return type_; }

  // Called once every asset is loaded: report data that would fail later (an empty list that
  // must not be empty, ...). Each message becomes a problem of this asset's file; one that
  // starts with the JSON pointer of a field, "/levels/2/sectionCount: ...", is reported at that
  // field (below the file's "fields").
  virtual void Validate(std::vector<std::string>& /*problems*/) const {}

  const std::string& Name() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }

 private:
  friend class AssetDatabase;
  std::string assetPath_;
  const AssetType* type_ = nullptr;
  std::string name_;
};

}  // namespace Engine
