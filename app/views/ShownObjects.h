// ShownObjects: the pointers to model objects a window shows, listed so that the view base can
// let go of an object the moment it leaves the analysis.
#pragma once

#include <algorithm>
#include <type_traits>
#include <vector>

class namedclass;

class ShownObjects {
public:
    // A pointer to a measure, goal, member, alternative, category, preference set, scenario or
    // group the window shows: losing the object calls OnObjectDeleted. A null one is left out.
    // A slot need only outlive the listing.
    template <class T> void Add(T*& slot) { Keep(slot, nullptr, true); }
    template <class T> void Add(std::vector<T*>& slots) {
        for (T*& slot : slots)
            Add(slot);
    }
    // The goal and the members a tradeoff (a trade) names.
    template <class Tradeoff> void AddMembersOf(Tradeoff& t) {
        Add(t.tgoal);
        Add(t.mufmem1);
        Add(t.mufmem2);
        Add(t.mem1);
        Add(t.mem2);
    }
    // A pointer the window can do without (a selection, a row of the last fill): when its
    // object goes it becomes the fallback, and the window is not told.
    template <class T> void Refer(T*& slot, std::type_identity_t<T>* fallback = nullptr) {
        Keep(slot, fallback, false);
    }
    template <class T> void Refer(std::vector<T*>& slots) {
        for (T*& slot : slots)
            Refer(slot);
    }

    bool Empty() const { return slots_.empty(); }
    // Every slot whose object is one of the gone becomes its fallback (or null); returns the
    // objects shown (listed with Add) among them, each once, in the order first listed. The
    // objects are compared, never followed.
    std::vector<namedclass*> ClearGone(const std::vector<const void*>& gone) {
        std::vector<namedclass*> lost;
        for (const Slot& s : slots_) {
            if (std::find(gone.begin(), gone.end(), s.object) == gone.end()) continue;
            s.set(s.slot, s.fallback);
            if (!s.shown) continue;
            auto* object = static_cast<namedclass*>(const_cast<void*>(s.object));
            if (std::find(lost.begin(), lost.end(), object) == lost.end()) lost.push_back(object);
        }
        return lost;
    }
    // Every slot of the old object points to the replacement, which stands for it (a set of
    // another kind, of the same class as far as the slot's type goes).
    void Replace(const void* old, namedclass* replacement) {
        for (const Slot& s : slots_)
            if (s.object == old) s.set(s.slot, replacement);
    }
    // Sets every slot to null: the whole analysis goes, fallbacks with it.
    void ClearAll() {
        for (const Slot& s : slots_)
            s.set(s.slot, nullptr);
    }

private:
    struct Slot {
        const void* object; // as a namedclass
        void* slot;
        const void* fallback;
        void (*set)(void* slot, const void* value);
        bool shown;
    };
    template <class T> void Keep(T*& slot, std::type_identity_t<T>* fallback, bool shown) {
        if (!slot) return;
        const namedclass* object = slot; // every listed kind is a namedclass
        slots_.push_back({object, &slot, fallback,
                          [](void* s, const void* v) {
                              *static_cast<T**>(s) = static_cast<T*>(const_cast<void*>(v));
                          },
                          shown});
    }
    std::vector<Slot> slots_;
};
