#pragma once
// Designer data loaded from a folder of JSON files.
//
//   AssetDatabase::LoadFolder(dir) — loads every *.json below dir; problems are collected with
//                                     file and JSON pointer, never thrown
//   AssetDatabase::Load<T>(path)   — a data asset, a template's root object or one of its
//                                     components, by asset path ("sections/easy_1", "Version")
//   Resources::Load<T>(path)       — the same on the current database
//
// File forms (asset path = file path below the folder, without ".json"):
//   {"type": "CoreDef", "fields": {...}}                          a data asset
//   {"type": "Template", "root": {object}}                         a template (scene object tree)
// Objects: {"name", "active", "layer", "position", "rotation" (Euler degrees), "scale",
//           "components": [{"type": "AI", "enabled": true, "fields": {...}}], "children": [...]}
// References in fields: {"asset": "path"} to another asset, {"ref": "Child/Grandchild"} to an
// object of the same template ("" is its root), or null.
//
// Built-in assets: documents the build makes (the version record) rather than the designers.
// Every LoadFolder adds them, unless the folder has a file of the same asset path, which wins.
//
// Templates live in a scene of their own that never plays: their hooks never run, and
// Scene::Instantiate copies them into the playing scene.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/asset.h"
#include "engine/reflect.h"
#include "engine/scene.h"

namespace Engine {

class AssetDatabase {
 public:
  AssetDatabase();
  ~AssetDatabase();
  AssetDatabase(const AssetDatabase&) = delete;
  AssetDatabase& operator=(const AssetDatabase&) = delete;

  // Returns false when any problem was found; what could be loaded stays available.
  bool LoadFolder(const std::string& folder);
  const std::vector<AssetProblem>& Problems() const { return problems_; }
  const std::string& Folder() const { return folder_; }

  Object* Find(std::string_view path) const;
  template <class T>
  T* Load(std::string_view path) const {
    return FieldTraits<Ref<T>>::Cast(Find(path));
  }
  // Asset paths in load order (the folder's sorted, then the built-in ones).
  const std::vector<std::string>& Paths() const { return paths_; }
  std::vector<GameObject*> Templates() const;
  std::string PathOf(const Object* asset) const;

  static AssetDatabase* Current();
  void MakeCurrent();

  // The text of a JSON asset file for path; registering the same path again replaces it.
  static void AddBuiltIn(std::string path, std::string json);

 private:
  struct PendingFields;
  void LoadFile(const std::string& relative, const std::string& text, std::vector<PendingFields>& pending);
  GameObject* BuildObject(const Json& j, Transform* parent, ReadContext& ctx,
                          std::vector<PendingFields>& pending, const std::string& defaultName);

  std::string folder_;
  Scene templates_;
  std::vector<std::unique_ptr<Asset>> dataAssets_;
  std::unordered_map<std::string, Object*> byPath_;
  std::vector<std::string> paths_;
  std::vector<AssetProblem> problems_;
  std::vector<std::unique_ptr<Json>> documents_;
};

class Resources {
 public:
  template <class T>
  static T* Load(std::string_view path) {
    AssetDatabase* db = AssetDatabase::Current();
    return db ? db->Load<T>(path) : nullptr;
  }
};

}  // namespace Engine
