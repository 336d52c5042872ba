#include "toolkit/localization/locale_def.h"

#include <fmt/format.h>

#include "toolkit/localization/localization_manager.h"

namespace Vorn::Toolkit::Localization {

const std::string* LocaleDef::KeysDic::Find(std::string_view key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

void LocaleDef::KeysDic::Set(std::string key, std::string value) {
  if (auto it = index_.find(key); it != index_.end()) {
    entries_[it->second].second = std::move(value);
    return;
  }
  index_.emplace(key, entries_.size());
  entries_.emplace_back(std::move(key), std::move(value));
}

void LocaleDef::KeysDic::Clear() {
  entries_.clear();
  index_.clear();
}

bool LocaleDef::KeysDic::Assign(const std::vector<std::string>& keyList,
                                const std::vector<std::string>& values, std::string& error) {
  Clear();
  if (keyList.size() != values.size()) {
    error = fmt::format(
        "there are {0} keys and {1} values after deserialization. Make sure that both key and "
        "value types are serializable.",
        keyList.size(), values.size());
    return false;
  }
  bool ok = true;
  for (std::size_t i = 0; i < keyList.size(); ++i) {
    if (ContainsKey(keyList[i])) {
      if (ok) error = "the key \"" + keyList[i] + "\" appears more than once; its first text is kept";
      ok = false;
      continue;
    }
    Set(keyList[i], values[i]);
  }
  return ok;
}

void LocaleDef::Test() {
  if (LocalizationManager* manager = LocalizationManager::Instance()) manager->TestLocale(*this);
}

void LocaleDef::Reflect(Engine::Fields<LocaleDef>& f) {
  f.Field("language", &LocaleDef::language)
      .Field("languageCode", &LocaleDef::languageCode)
      .Field("keys", &LocaleDef::keys);
}

}  // namespace Vorn::Toolkit::Localization

namespace Engine {

void FieldTraits<Vorn::Toolkit::Localization::LocaleDef::KeysDic>::Read(const Json& j, KeysDic& v,
                                                                        ReadContext& ctx) {
  if (!j.is_object()) return ctx.Problem("expected {\"keys\": [...], \"values\": [...]}");
  std::vector<std::string> keys;
  std::vector<std::string> values;
  for (auto it = j.begin(); it != j.end(); ++it) {
    ReadContext::Scope scope(ctx, it.key());
    if (it.key() == "keys") {
      FieldTraits<std::vector<std::string>>::Read(it.value(), keys, ctx);
    } else if (it.key() == "values") {
      FieldTraits<std::vector<std::string>>::Read(it.value(), values, ctx);
    } else {
      ctx.Problem("unknown field \"" + it.key() + "\" for a locale table");
    }
  }
  std::string error;
  if (!v.Assign(keys, values, error)) ctx.Problem(error);
}

}  // namespace Engine
