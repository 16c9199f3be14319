// velk - where the arrays that grow with a model get their memory.
#ifndef VELK_MODEL_ROOM_H
#define VELK_MODEL_ROOM_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace velk {
namespace room {

// An array of at least this many bytes is mapped on its own where the system allows, so that
// its pages cost resident memory only once written, and go back to the system when it is
// freed or moved. (glibc's allocator, once it has freed one mapped block, keeps blocks up to
// that size in its heap, where an array that doubled leaves its old room resident and the
// next array there counts all of it.) Below this, and elsewhere, operator new.
inline constexpr size_t mappedFrom = size_t(256) << 10;

inline bool mapped(size_t bytes)
{
#if defined(__linux__)
    return bytes >= mappedFrom;
#else
    (void)bytes;
    return false;
#endif
}

#if defined(__linux__)
inline constexpr size_t page = 4096;
inline size_t pages(size_t bytes) { return (bytes + page - 1) / page * page; }

// Where in its first page a mapped array begins: each a cache line further than the last,
// round the page. Arrays that all began on a page would keep the element of one slot in the
// same set of the processor's caches, every one of them, and a pass that reads a slot of
// each of twenty arrays would lose them to each other.
inline size_t nextStagger()
{
    static std::atomic<unsigned> count{0};
    return size_t(count.fetch_add(1, std::memory_order_relaxed) % (page / 64)) * 64;
}
inline size_t staggerOf(const void *p) { return size_t(reinterpret_cast<uintptr_t>(p) % page); }
#endif

// Room for `bytes`, not written. Throws std::bad_alloc.
inline void *take(size_t bytes)
{
#if defined(__linux__)
    if (mapped(bytes)) {
        const size_t stagger = nextStagger();
        void *p = mmap(nullptr, pages(stagger + bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        return static_cast<char *>(p) + stagger;
    }
#endif
    return ::operator new(bytes);
}

// Gives back the room of take(bytes).
inline void give(void *p, size_t bytes)
{
    if (!p) return;
#if defined(__linux__)
    if (mapped(bytes)) {
        const size_t stagger = staggerOf(p);
        munmap(static_cast<char *>(p) - stagger, pages(stagger + bytes));
        return;
    }
#endif
    (void)bytes;
    ::operator delete(p);
}

// The room of take(bytes) grown to `grown` bytes, its first `kept` bytes as they were; p may
// be null (bytes 0). Throws std::bad_alloc, p left as it was.
inline void *grow(void *p, size_t bytes, size_t kept, size_t grown)
{
#if defined(__linux__)
    if (p && mapped(bytes) && mapped(grown)) {  // the pages move, none is copied
        const size_t stagger = staggerOf(p);
        void *q =
            mremap(static_cast<char *>(p) - stagger, pages(stagger + bytes), pages(stagger + grown), MREMAP_MAYMOVE);
        if (q == MAP_FAILED) throw std::bad_alloc();
        return static_cast<char *>(q) + stagger;
    }
#endif
    void *q = take(grown);
    if (kept) std::memcpy(q, p, kept < grown ? kept : grown);  // kept is never more
    give(p, bytes);
    return q;
}

}  // namespace room

// A vector of plain values in room of the model's (room.h): what the model uses of
// std::vector, with the same guarantees (push_back and insert allocate only when the vector
// is full, and then double it; reserve makes exactly the room asked for; clear keeps the
// room), and reset() to give the room back.
template <typename T>
class Vector {
    static_assert(std::is_trivially_copyable<T>::value, "a vector of the model's holds plain values");

public:
    Vector() = default;
    Vector(const Vector &) = delete;
    Vector &operator=(const Vector &) = delete;
    ~Vector() { reset(); }

    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T *begin() { return data_; }
    T *end() { return data_ + size_; }
    const T *begin() const { return data_; }
    const T *end() const { return data_ + size_; }
    T &operator[](size_t i) { return data_[i]; }
    const T &operator[](size_t i) const { return data_[i]; }
    T &back() { return data_[size_ - 1]; }
    const T &back() const { return data_[size_ - 1]; }

    void reserve(size_t n)
    {
        if (n <= capacity_) return;
        data_ = static_cast<T *>(room::grow(data_, capacity_ * sizeof(T), size_ * sizeof(T), n * sizeof(T)));
        capacity_ = n;
    }
    void push_back(T v)
    {
        if (size_ == capacity_) reserve(grown(size_ + 1));
        data_[size_++] = v;
    }
    void pop_back() { --size_; }
    T *insert(T *at, T v)
    {
        const size_t i = size_t(at - data_);
        if (size_ == capacity_) reserve(grown(size_ + 1));
        std::memmove(static_cast<void *>(data_ + i + 1), data_ + i, (size_ - i) * sizeof(T));
        data_[i] = v;
        ++size_;
        return data_ + i;
    }
    T *erase(T *at)
    {
        const size_t i = size_t(at - data_);
        std::memmove(static_cast<void *>(data_ + i), data_ + i + 1, (size_ - i - 1) * sizeof(T));
        --size_;
        return data_ + i;
    }
    // Shortens, or lengthens with copies of v.
    void resize(size_t n, T v = T())
    {
        if (n > capacity_) reserve(grown(n));
        for (size_t i = size_; i < n; ++i) data_[i] = v;
        size_ = n;
    }
    void clear() { size_ = 0; }
    // Empties the vector and gives its room back.
    void reset()
    {
        room::give(data_, capacity_ * sizeof(T));
        data_ = nullptr;
        size_ = capacity_ = 0;
    }

private:
    T *data_ = nullptr;
    size_t size_ = 0, capacity_ = 0;

    size_t grown(size_t n) const { return n < 2 * capacity_ ? 2 * capacity_ : n; }
};

}  // namespace velk

#endif
