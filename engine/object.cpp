#include "engine/object.h"

namespace Engine {
namespace {

struct HandleTable {
  std::vector<uint32_t> generations;  // odd = live, even = free
  std::vector<uint32_t> freeSlots;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

int32_t g_nextInstanceId = 1;

}  // namespace

namespace detail {
bool HandleAlive(uint32_t index, uint32_t generation) {
  const auto& gens = Table().generations;
  return index < gens.size() && gens[index] == generation;
}
}  // namespace detail

Object::Object() : instanceId_(g_nextInstanceId++) {
  auto& table = Table();
  if (!table.freeSlots.empty()) {
    handleIndex_ = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    handleIndex_ = static_cast<uint32_t>(table.generations.size());
    table.generations.push_back(0);
  }
  handleGeneration_ = ++table.generations[handleIndex_];
}

Object::~Object() {
  auto& table = Table();
  ++table.generations[handleIndex_];
  table.freeSlots.push_back(handleIndex_);
}

}  // namespace Engine
