// velk - a pool of records in fixed-size chunks: stable addresses, dense memory, slot reuse.
#ifndef VELK_MODEL_POOL_H
#define VELK_MODEL_POOL_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace velk {

// Slots are handed out from a free list first, then from fresh space; a record never moves,
// so pointers to it stay valid until its slot is released. Only acquire() allocates: the
// free list always has room for every slot, so that releasing one cannot fail.
template <typename T, size_t ChunkSize = 1024>
class Pool {
public:
    uint32_t acquire()
    {
        if (!free_.empty()) {
            const uint32_t slot = free_.back();
            free_.pop_back();
            return slot;
        }
        if (used_ == chunks_.size() * ChunkSize) {
            const size_t slots = (chunks_.size() + 1) * ChunkSize;
            if (free_.capacity() < slots) free_.reserve(std::max(slots, 2 * free_.capacity()));
            std::unique_ptr<T[]> chunk(new T[ChunkSize]());
            chunks_.push_back(std::move(chunk));
        }
        return uint32_t(used_++);
    }
    void release(uint32_t slot)
    {
        (*this)[slot] = T();
        free_.push_back(slot);
    }
    // Gives all memory back.
    void clear()
    {
        std::vector<std::unique_ptr<T[]>>().swap(chunks_);
        std::vector<uint32_t>().swap(free_);
        used_ = 0;
    }

    T &operator[](uint32_t slot) { return chunks_[slot / ChunkSize][slot % ChunkSize]; }
    const T &operator[](uint32_t slot) const { return chunks_[slot / ChunkSize][slot % ChunkSize]; }

    // Every slot handed out so far, live or released, chunk by chunk.
    size_t used() const { return used_; }
    size_t chunkCount() const { return chunks_.size(); }
    T *chunk(size_t c) { return chunks_[c].get(); }
    size_t chunkUsed(size_t c) const
    {
        const size_t begin = c * ChunkSize;
        return used_ - begin < ChunkSize ? used_ - begin : ChunkSize;
    }
    static constexpr size_t chunkSize = ChunkSize;

private:
    std::vector<std::unique_ptr<T[]>> chunks_;
    std::vector<uint32_t> free_;
    size_t used_ = 0;
};

}  // namespace velk

#endif
