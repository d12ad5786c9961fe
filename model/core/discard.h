// discard: deleting large amounts of model data away from the caller's thread.
#pragma once

#include <memory>
#include <utility>
#include <vector>

class Obj;

// Whatever is handed to the background for deletion.
class discardable {
public:
    virtual ~discardable() = default;
};

// Deletes the garbage on a background thread and returns at once. What is handed over must
// touch nothing but itself when deleted. (Closing an analysis frees it in place: its levels are
// kept in a few blocks per alternative, which free quickly.)
void discardlater(std::unique_ptr<discardable> garbage);

// The objects, deleted in the order given.
void discardlater(std::vector<Obj*> objects);

// Any object held alone.
template <typename T> void discardlater(std::unique_ptr<T> object) {
    struct holder : discardable {
        explicit holder(std::unique_ptr<T> o) : held(std::move(o)) {}
        std::unique_ptr<T> held;
    };
    if (object) discardlater(std::unique_ptr<discardable>(new holder(std::move(object))));
}

// Returns once everything handed to discardlater so far has been deleted.
void waitdiscards();
