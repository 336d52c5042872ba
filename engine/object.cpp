#include "engine/object.h"

#include <algorithm>
#include <array>
#include <new>

namespace Engine {
namespace {

// Blocks of recycled object memory by size, in steps of kGranule bytes up to kLargestRecycled.
// Each list is threaded through its free blocks themselves, so giving a block back never takes
// memory, and nothing needs destroying at exit (objects held by static storage may be deleted
// after any other static).
constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestRecycled = 1024;
constexpr std::size_t kSlabBytes = 4096;
struct FreeBlock {
  FreeBlock* next;
};
static_assert(sizeof(FreeBlock) <= kGranule);
using FreeLists = std::array<FreeBlock*, kLargestRecycled / kGranule>;

FreeLists& Recycled() {
  static FreeLists lists{};
  return lists;
}

std::size_t SizeClass(std::size_t size) {
  // Sizes 1 to 16 give class 0, 17 to 32 class 1, and 1024 the last, 63. Zero is handled apart
  // because size - 1 would wrap around.
  return size == 0 ? 0 : (size - 1) / kGranule;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif

struct HandleTable {
  std::vector<uint32_t> generations;  // odd = live, even = free
  std::vector<uint32_t> freeSlots;
};

// Never destroyed: Refs held by static storage may be checked after any other static is gone.
HandleTable& Handles() {
  static HandleTable& table = *new HandleTable;
  return table;
}

int32_t g_nextInstanceId = 1;

}  // namespace

Object::Object() : instanceId_(g_nextInstanceId++) {
  auto& table = Handles();
  if (!table.freeSlots.empty()) {
    handleIndex_ = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    handleIndex_ = static_cast<uint32_t>(table.generations.size());
    table.generations.push_back(0);
    detail::g_handleGenerations = {table.generations.data(), table.generations.size()};
  }
  handleGeneration_ = ++table.generations[handleIndex_];
}

namespace detail {

void* RecycledAllocate(std::size_t size) {
  if (!kRecycle || size > kLargestRecycled) return ::operator new(size);
  FreeBlock*& head = Recycled()[SizeClass(size)];
  if (!head) {
    // Blocks come in slabs of about 4 KB: a level's thousands of objects cost a few hundred
    // allocations, and a slab's spare blocks serve the next objects of the size.
    const std::size_t blockSize = (SizeClass(size) + 1) * kGranule;
    const std::size_t blocks = std::max<std::size_t>(4, kSlabBytes / blockSize);
    auto* slab = static_cast<unsigned char*>(::operator new(blocks* blockSize));
    for (std::size_t i = blocks - 1; i > 0; --i) head = ::new (slab + i * blockSize) FreeBlock{head};
    return slab;
  }
  FreeBlock* block = head;
  head = block->next;
  return block;
}

void RecycledFree(void* memory, std::size_t size) noexcept {
  if (!kRecycle || size > kLargestRecycled) {
    ::operator delete(memory);
    return;
  }
  FreeBlock*& head = Recycled()[SizeClass(size)];
  head = ::new (memory) FreeBlock{head};
}

}  // namespace detail

void* Object::operator new(std::size_t size) {
  return detail::RecycledAllocate(size);
}

// The virtual destructor makes size that of the actual derived object, even when deleting through
// a base pointer.
void Object::operator delete(void* memory, std::size_t size) noexcept {
  detail::RecycledFree(memory, size);
}

Object::~Object() {
  auto& table = Handles();
  ++table.generations[handleIndex_];
  table.freeSlots.push_back(handleIndex_);
}

}  // namespace Engine
