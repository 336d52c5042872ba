/*
 * Turns a folder of JSON files into linked assets in two passes. LoadFolder hands each text to
 * LoadFile, which creates a data asset or has BuildObject grow a template tree; both queue field
 * blocks in a shared pending list instead of reading them. Once every path is known the queue is
 * read, then physics layers are applied, layer names resolved and data assets validated, in that
 * order. Failures inside a file are added to problems_ and loading goes on.
 */
#include "engine/assets.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/files.h"
#include "engine/json_read.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_settings.h"

namespace Engine {
namespace {
// Not owned. The destructor clears it only when it points to the dying database, so destroying
// another one leaves the current choice alone.
AssetDatabase* g_current = nullptr;

// The whole game scene is 125 kB of JSON; a file a hundred times that is a mistake.
constexpr std::size_t kMaxAssetFileBytes = std::size_t{16} << 20;

// Success is judged by the problem count staying the same, since the read itself reports through
// ctx. On failure callers leave the transform as it was.
bool ReadVector3(const Json& j, Vector3& out, ReadContext& ctx) {
  const int before = ctx.ProblemCount();
  FieldTraits<Vector3>::Read(j, out, ctx);
  return ctx.ProblemCount() == before;
}
}  // namespace

// Work put off until every asset exists. fields points into a document held by documents_, and
// target into an asset or component already created, so both must outlive the pending list.
struct AssetDatabase::PendingFields {
  std::string file;
  std::string pointer;  // of the "fields" member, for messages
  std::vector<std::string> pathSegments;
  const Json* fields;
  void* target;
  const TypeInfo* type;
  GameObject* templateRoot;
  // Set for an object's "layer" given by name: resolved after every asset is read, once the
  // folder's PhysicsSettings have named the project's layers.
  GameObject* layerOf = nullptr;
};

AssetDatabase::AssetDatabase() : templates_(SceneOptions{.playing = false}) {}

AssetDatabase::~AssetDatabase() {
  if (g_current == this) g_current = nullptr;
}

AssetDatabase* AssetDatabase::Current() {
  return g_current;
}
void AssetDatabase::MakeCurrent() {
  g_current = this;
}

Object* AssetDatabase::Find(std::string_view path) const {
  auto it = byPath_.find(std::string(path));
  return it == byPath_.end() ? nullptr : it->second;
}

std::vector<GameObject*> AssetDatabase::Templates() const {
  std::vector<GameObject*> out;
  for (const auto& path : paths_)
    if (auto* go = dynamic_cast<GameObject*>(byPath_.at(path))) out.push_back(go);
  return out;
}

std::string AssetDatabase::PathOf(const Object* asset) const {
  for (const auto& [path, object] : byPath_)
    if (object == asset) return path;
  return {};
}

namespace {
// Shared by all databases and built on first use, so AddBuiltIn may be called during static
// initialisation in any order.
std::map<std::string, std::string>& BuiltIns() {
  static std::map<std::string, std::string> documents;
  return documents;
}
}  // namespace

void AssetDatabase::AddBuiltIn(std::string path, std::string json) {
  BuiltIns()[std::move(path)] = std::move(json);
}

bool AssetDatabase::LoadFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  folder_ = folder;
  // Problems pile up across calls; comparing counts at the end makes the result speak for this
  // call alone.
  const std::size_t problemsBefore = problems_.size();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    problems_.push_back({folder, "", "the assets folder does not exist"});
    return false;
  }
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".json")
      files.push_back(fs::relative(it->path(), folder).generic_string());
  }
  // Directory order is unspecified. Sorting makes load order repeatable and is required by the
  // binary search below.
  std::sort(files.begin(), files.end());
  std::vector<std::pair<std::string, const std::string*>> builtIns;
  for (const auto& [path, json] : BuiltIns()) {
    // Built-in paths carry no extension, so "a/b" is looked up as "a/b.json". The stored text
    // pointers stay valid because map entries do not move.
    const std::string relative = path + ".json";
    if (!std::binary_search(files.begin(), files.end(), relative)) builtIns.emplace_back(relative, &json);
  }

  // Pass one creates every asset and object, pass two reads fields, so references may point
  // anywhere regardless of file order.
  std::vector<PendingFields> pending;
  for (const auto& relative : files) {
    std::string text;
    std::string why;
    if (Files::ReadAllText(folder + "/" + relative, text, kMaxAssetFileBytes, &why) !=
        Files::ReadStatus::Ok) {
      problems_.push_back({relative, "", "cannot read the file" + (why.empty() ? "" : ": " + why)});
      continue;
    }
    LoadFile(relative, text, pending);
  }
  for (const auto& [relative, json] : builtIns) LoadFile(relative, *json, pending);
  // Pass two. Replaying the saved segments as nested scopes makes a problem show the pointer it
  // had in the file. Layer entries are skipped because they have no target or type.
  for (const auto& p : pending) {
    if (p.layerOf) continue;
    ReadContext ctx(this, p.file, &problems_);
    ctx.SetTemplateRoot(p.templateRoot);
    std::vector<std::unique_ptr<ReadContext::Scope>> scopes;
    for (const auto& s : p.pathSegments) scopes.push_back(std::make_unique<ReadContext::Scope>(ctx, s));
    p.type->Read(p.target, *p.fields, ctx);
  }
  // Layer names: the project's table comes from the folder's PhysicsSettings, if it has one.
  const PhysicsSettings* settings = nullptr;
  // Must follow pass two, as ApplyLayers needs the settings' fields filled in. The first
  // PhysicsSettings in load order wins; later ones are reported.
  for (const auto& asset : dataAssets_) {
    const auto* s = dynamic_cast<const PhysicsSettings*>(asset.get());
    if (!s) continue;
    if (settings) {
      problems_.push_back(
          {s->AssetPath() + ".json", "", "only one PhysicsSettings asset is used; this one is ignored"});
      continue;
    }
    settings = s;
    s->ApplyLayers();
  }
  for (const auto& p : pending) {
    if (!p.layerOf) continue;
    // BuildObject queues only strings here, so the type always fits. An unknown name leaves the
    // object on the layer it had.
    const std::string name = p.fields->get<std::string>();
    const int layer = PhysicsLayers::NameToLayer(name);
    if (layer < 0) {
      problems_.push_back({p.file, p.pointer, "unknown physics layer \"" + name + "\""});
      continue;
    }
    p.layerOf->SetLayer(layer);
  }
  for (const auto& asset : dataAssets_) {
    std::vector<std::string> messages;
    asset->Validate(messages);
    for (auto& m : messages) {
      std::string pointer;
      // Splits at the first ": ". The message "/levels/2/sectionCount: too small" becomes pointer
      // "/fields/levels/2/sectionCount" and text "too small"; without a leading slash or a
      // separator the whole text is kept and the pointer is empty.
      const std::size_t colon = m.find(": ");
      if (!m.empty() && m.front() == '/' && colon != std::string::npos) {
        pointer = "/fields" + m.substr(0, colon);
        m.erase(0, colon + 2);
      }
      problems_.push_back({asset->AssetPath() + ".json", std::move(pointer), std::move(m)});
    }
  }
  return problems_.size() == problemsBefore;
}

void AssetDatabase::LoadFile(const std::string& relative, const std::string& text,
                             std::vector<PendingFields>& pending) {
  auto doc = std::make_unique<Json>();
  JsonError error;
  if (!ParseJson(text, *doc, error)) {
    problems_.push_back({relative, error.pointer, error.message});
    return;
  }
  // Still valid after the move below: moving the pointer leaves the Json where it is. Pending
  // entries point into it, so it is kept for pass two.
  const Json& j = *doc;
  documents_.push_back(std::move(doc));
  ReadContext ctx(this, relative, &problems_);
  // Drops the five characters of ".json", so the name passed in must end with it:
  // "sections/easy_1.json" gives "sections/easy_1".
  const std::string path = relative.substr(0, relative.size() - 5);
  if (byPath_.count(path)) {
    problems_.push_back({relative, "", "an asset with this path exists already"});
    return;
  }
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
    ctx.Problem("expected an object with a \"type\"");
    return;
  }
  const std::string type = j["type"].get<std::string>();
  // Unknown members are reported without stopping the load. "fields" in a template and "root" in a
  // data asset both count as unknown.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const bool known = it.key() == "type" || (type == "Template" ? it.key() == "root" : it.key() == "fields");
    if (!known) {
      ReadContext::Scope scope(ctx, it.key());
      ctx.Problem("unknown member \"" + it.key() + "\"");
    }
  }
  if (type == "Template") {
    if (!j.contains("root")) return ctx.Problem("a template needs a \"root\" object");
    ReadContext::Scope scope(ctx, "root");
    const std::string defaultName = std::filesystem::path(path).filename().string();
    const std::size_t firstPending = pending.size();
    GameObject* root = BuildObject(j["root"], nullptr, ctx, pending, defaultName);
    if (!root) return;
    // The root is known only after the tree is built, so it is filled in afterwards. With 4
    // entries queued earlier and 3 from this tree, indices 4 to 6 get it.
    for (std::size_t i = firstPending; i < pending.size(); ++i) pending[i].templateRoot = root;
    byPath_[path] = root;
    paths_.push_back(path);
  } else {
    const AssetType* assetType = TypeRegistry::FindAsset(type);
    if (!assetType) {
      ReadContext::Scope scope(ctx, "type");
      return ctx.Problem("unknown asset type \"" + type + "\"");
    }
    auto asset = assetType->create();
    asset->SetName(std::filesystem::path(path).filename().string());
    asset->assetPath_ = path;
    asset->type_ = assetType;
    if (j.contains("fields"))
      pending.push_back({relative,
                         "/fields",
                         {"fields"},
                         &j["fields"],
                         assetType->exact(asset.get()),
                         assetType->fields,
                         nullptr});
    byPath_[path] = asset.get();
    paths_.push_back(path);
    dataAssets_.push_back(std::move(asset));
  }
}

// Creates the object and, by recursion, its descendants in the template scene. Returns null only
// when j is not an object; a bad member is reported and skipped while its siblings still load.
GameObject* AssetDatabase::BuildObject(const Json& j, Transform* parent, ReadContext& ctx,
                                       std::vector<PendingFields>& pending, const std::string& defaultName) {
  if (!j.is_object()) {
    ctx.Problem("expected an object");
    return nullptr;
  }
  std::string name = defaultName;
  if (j.contains("name")) {
    ReadContext::Scope scope(ctx, "name");
    FieldTraits<std::string>::Read(j["name"], name, ctx);
  }
  GameObject& go = templates_.CreateGameObject(name, parent);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    ReadContext::Scope scope(ctx, key);
    if (key == "name") continue;
    if (key == "active") {
      bool active = true;
      FieldTraits<bool>::Read(v, active, ctx);
      go.SetActive(active);
    } else if (key == "layer") {
      // Names wait until the layer table is set. Target and type stay null; layerOf marks the
      // entry for the later loop.
      if (v.is_string()) {
        pending.push_back({ctx.File(), ctx.Pointer(), ctx.Segments(), &v, nullptr, nullptr, nullptr, &go});
        continue;
      }
      int32_t layer = 0;
      // Without this check a failed read could put the object on layer 0.
      const int before = ctx.ProblemCount();
      FieldTraits<int32_t>::Read(v, layer, ctx);
      if (ctx.ProblemCount() != before) continue;
      if (layer < 0 || layer >= PhysicsLayers::kCount) {
        ctx.Problem("expected a layer number from 0 to 31 or a layer name");
        continue;
      }
      go.SetLayer(layer);
    } else if (key == "position") {
      Vector3 p;
      if (ReadVector3(v, p, ctx)) go.Transform().SetLocalPosition(p);
    } else if (key == "rotation") {
      Vector3 e;
      if (ReadVector3(v, e, ctx)) go.Transform().SetLocalEulerAngles(e);
    } else if (key == "scale") {
      Vector3 s;
      if (ReadVector3(v, s, ctx)) go.Transform().SetLocalScale(s);
    } else if (key == "components") {
      if (!v.is_array()) {
        ctx.Problem("expected a list of components");
        continue;
      }
      for (std::size_t i = 0; i < v.size(); ++i) {
        ReadContext::Scope item(ctx, i);
        const Json& c = v[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
          ctx.Problem("expected a component with a \"type\"");
          continue;
        }
        const std::string typeName = c["type"].get<std::string>();
        const ComponentType* type = TypeRegistry::FindComponent(typeName);
        if (!type) {
          ReadContext::Scope t(ctx, "type");
          ctx.Problem("unknown component type \"" + typeName + "\"");
          continue;
        }
        Component* component = go.AddComponent(*type);
        if (!component) continue;
        for (auto m = c.begin(); m != c.end(); ++m) {
          ReadContext::Scope member(ctx, m.key());
          if (m.key() == "type") continue;
          if (m.key() == "enabled") {
            bool enabled = true;
            FieldTraits<bool>::Read(m.value(), enabled, ctx);
            component->SetEnabled(enabled);
          } else if (m.key() == "fields") {
            // Remember where we are so pass two reports the same path.
            const std::string pointer = ctx.Pointer();
            // A reference to the live path, which changes as scopes close; the push below stores a
            // copy. The template root stays null until LoadFile fills it in.
            const std::vector<std::string>& segments = ctx.Segments();
            pending.push_back(
                {ctx.File(), pointer, segments, &m.value(), type->exact(component), type->fields, nullptr});
          } else {
            ctx.Problem("unknown member \"" + m.key() + "\"");
          }
        }
      }
    } else if (key == "children") {
      if (!v.is_array()) {
        ctx.Problem("expected a list of objects");
        continue;
      }
      for (std::size_t i = 0; i < v.size(); ++i) {
        ReadContext::Scope item(ctx, i);
        // A child that is not an object is reported inside the call, so the null result can be
        // ignored.
        BuildObject(v[i], &go.Transform(), ctx, pending, "GameObject");
      }
    } else {
      ctx.Problem("unknown member \"" + key + "\"");
    }
  }
  return &go;
}

}  // namespace Engine
