// velk - storage for the records of a model, kept by the slot of their state.
#ifndef VELK_MODEL_RECORDS_H
#define VELK_MODEL_RECORDS_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace velk {

// Raw room for one T per slot, in chunks of ChunkSize that are made as the slots come and
// never move, so that a record built in place keeps its address. Nothing is spent per
// record (no allocation of its own), the chunks are not written until records are built in
// them, and a slot names its record both ways. The owner builds and destroys the records;
// only room() allocates.
template <typename T, size_t ChunkSize>
class RecordStore {
public:
    // Where the record of slot is built; makes its chunk where there is none yet.
    void *room(uint32_t slot)
    {
        const size_t c = slot / ChunkSize;
        while (chunks.size() <= c) {
            if (chunks.size() == chunks.capacity()) chunks.reserve(chunks.capacity() < 16 ? 16 : 2 * chunks.capacity());
            std::unique_ptr<Cell[]> chunk(new Cell[ChunkSize]);
            chunks.push_back(std::move(chunk));
        }
        return &chunks[c][slot % ChunkSize];
    }
    // The record built in slot.
    T *at(uint32_t slot) const
    {
        return std::launder(reinterpret_cast<T *>(&chunks[slot / ChunkSize][slot % ChunkSize]));
    }
    // Gives the memory back; no record may be left in it.
    void clear() { std::vector<std::unique_ptr<Cell[]>>().swap(chunks); }

private:
    struct alignas(T) Cell {
        unsigned char bytes[sizeof(T)];
    };
    std::vector<std::unique_ptr<Cell[]>> chunks;
};

}  // namespace velk

#endif
