// A free list of one type's blocks on the renderer thread, for the small
// objects made and dropped for every script access (values, the records of
// native objects): taking a block back is a few instructions where the heap
// takes a hundred. Blocks freed on another thread, and those beyond the
// list's bound, go back to the heap.
#pragma once

#include <cstddef>
#include <new>

namespace engine {

bool OnScriptThread();

template <class T, std::size_t kMostKept = 4096>
class RendererFreeList {
 public:
  static void* Take(std::size_t size) {
    Lists& lists = Local();
    if (size == sizeof(T) && lists.first != nullptr && OnScriptThread()) {
      Block* block = lists.first;
      lists.first = block->next;
      --lists.count;
      return block;
    }
    return ::operator new(size);
  }

  static void Give(void* memory, std::size_t size) {
    if (memory == nullptr) return;
    Lists& lists = Local();
    if (size == sizeof(T) && lists.count < kMostKept && OnScriptThread()) {
      Block* block = static_cast<Block*>(memory);
      block->next = lists.first;
      lists.first = block;
      ++lists.count;
      return;
    }
    ::operator delete(memory);
  }

 private:
  struct Block {
    Block* next;
  };
  static_assert(sizeof(T) >= sizeof(Block));

  // Per thread: only the renderer thread's is used; it is freed with the
  // thread.
  struct Lists {
    Block* first = nullptr;
    std::size_t count = 0;
    ~Lists() {
      while (first != nullptr) {
        Block* next = first->next;
        ::operator delete(first);
        first = next;
      }
    }
  };
  static Lists& Local() {
    thread_local Lists lists;
    return lists;
  }
};

}  // namespace engine
