/*
 * Builds one static record per class with its fields, creator and casts, so that objects can be
 * handled through a base pointer. Registration and ComponentTypeOf reach the same record, so a
 * name set by one shows through the other.
 */
#pragma once
// Per-class type records, created on first use and named by TypeRegistry registrations.

#include <memory>

#include "engine/asset.h"
#include "engine/component.h"
#include "engine/reflect.h"

namespace Engine {

namespace detail {
template <class T>
ComponentType& ComponentTypeStorage() {
  static ComponentType type = [] {
    ComponentType t;
    t.fields = &TypeInfoOf<T>();
    // An abstract class, or one without a default constructor, still gets a record, but its create
    // stays as ComponentType initialises it.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    t.hooks = HookMaskOf<T>();
    // Goes through T* because the Component base may sit at another address within T; the cast is
    // unchecked, so c must really point to a T.
    t.exact = [](Component* c) -> void* { return static_cast<T*>(c); };
    t.exactConst = [](const Component* c) -> const void* { return static_cast<const T*>(c); };
    return t;
  }();
  return type;
}

template <class T>
AssetType& AssetTypeStorage() {
  static AssetType type = [] {
    AssetType t;
    t.fields = &TypeInfoOf<T>();
    t.create = []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); };
    t.exact = [](Asset* a) -> void* { return static_cast<T*>(a); };
    return t;
  }();
  return type;
}
}  // namespace detail

template <class T>
const ComponentType& ComponentTypeOf() {
  return detail::ComponentTypeStorage<T>();
}

template <class T>
void TypeRegistry::Component(std::string name) {
  auto& type = detail::ComponentTypeStorage<T>();
  type.name = std::move(name);
  Add(type);
}

template <class T>
void TypeRegistry::DataAsset(std::string name) {
  auto& type = detail::AssetTypeStorage<T>();
  type.name = std::move(name);
  Add(type);
}

}  // namespace Engine
