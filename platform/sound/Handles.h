#pragma once
// Handles of one engine instance: small positive integers that carry the instance's tag (changed at
// every Init), the kind of object and a slot generation, so a handle of another instance, of another
// kind or of a closed object is recognised and rejected.
#include <vector>

namespace snd {

enum class HandleKind : int { Stream = 0, Channel = 1, Unit = 2, Effect = 3 };

// UI thread only.
template <class T>
class HandleTable {
  public:
    explicit HandleTable(HandleKind kind) : m_kind(static_cast<int>(kind)) {}

    int insert(T* obj, int tag) {
        int slot;
        if (!m_free.empty()) {
            slot = m_free.back();
            m_free.pop_back();
        } else {
            if (m_entries.size() >= kMaxSlots) return 0;
            slot = static_cast<int>(m_entries.size());
            m_entries.push_back({});
        }
        m_entries[slot].obj = obj;
        return make(tag, slot, m_entries[slot].gen);
    }
    T* find(int handle, int tag) const {
        int slot = slotOf(handle, tag);
        return slot < 0 ? nullptr : m_entries[slot].obj;
    }
    // Takes the object out; its handle goes stale.
    T* remove(int handle, int tag) {
        int slot = slotOf(handle, tag);
        if (slot < 0) return nullptr;
        T* obj = m_entries[slot].obj;
        m_entries[slot].obj = nullptr;
        m_entries[slot].gen = (m_entries[slot].gen + 1) & kGenMask;
        m_free.push_back(slot);
        return obj;
    }
    template <class F>
    void forEach(F&& f) const {
        for (const auto& e : m_entries)
            if (e.obj) f(e.obj);
    }
    // Forgets every object (the caller frees them); generations advance so old handles stay stale.
    void clear() {
        m_free.clear();
        for (size_t i = 0; i < m_entries.size(); ++i) {
            m_entries[i].obj = nullptr;
            m_entries[i].gen = (m_entries[i].gen + 1) & kGenMask;
            m_free.push_back(static_cast<int>(m_entries.size() - 1 - i));
        }
    }

  private:
    static constexpr int kSlotBits = 12, kGenMask = 0x3FF;
    static constexpr size_t kMaxSlots = size_t{1} << kSlotBits;
    struct Entry {
        T* obj = nullptr;
        int gen = 1;
    };
    int make(int tag, int slot, int gen) const { return (tag << 24) | (m_kind << 22) | (gen << 12) | slot; }
    int slotOf(int handle, int tag) const {
        if (handle <= 0 || tag <= 0) return -1;
        if ((handle >> 24) != tag || ((handle >> 22) & 3) != m_kind) return -1;
        int slot = handle & ((1 << kSlotBits) - 1);
        if (slot >= static_cast<int>(m_entries.size())) return -1;
        const Entry& e = m_entries[slot];
        if (!e.obj || e.gen != ((handle >> 12) & kGenMask)) return -1;
        return slot;
    }

    int m_kind;
    std::vector<Entry> m_entries;
    std::vector<int> m_free;
};

}  // namespace snd
