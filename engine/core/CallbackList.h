#pragma once
#include <algorithm>
#include <vector>

namespace engine {

// Entries under ids (1, 2, ...) that may be added and removed while the list is walked, without a copy per walk:
// an entry added during a walk joins once the outermost walk is over (no walk under way meets it); one removed
// during a walk is skipped from then on and leaves once the walk is over, so the entry being called lives through
// its own call. Walks may nest.
template <class T>
class CallbackList {
public:
    int Add(T value) {
        const int id = nextId_++;
        (walking_ ? added_ : entries_).push_back({id, true, std::move(value)});
        return id;
    }
    void Remove(int id) {
        if (!walking_) {
            std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
            return;
        }
        std::erase_if(added_, [id](const Entry& e) { return e.id == id; });
        for (Entry& e : entries_)
            if (e.id == id && e.live) {
                e.live = false;
                removed_ = true;
            }
    }
    bool empty() const {
        for (const Entry& e : entries_)
            if (e.live) return false;
        return added_.empty();
    }
    // Calls fn(value) for each live entry in the order added. fn must not throw (wrap it in World::Guard).
    template <class F>
    void Walk(F&& fn) {
        ++walking_;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i)
            if (entries_[i].live) fn(entries_[i].value);
        if (--walking_ > 0) return;
        if (removed_) {
            std::erase_if(entries_, [](const Entry& e) { return !e.live; });
            removed_ = false;
        }
        if (!added_.empty()) {
            for (Entry& e : added_) entries_.push_back(std::move(e));
            added_.clear();
        }
    }

private:
    struct Entry {
        int id;
        bool live;
        T value;
    };
    std::vector<Entry> entries_, added_;
    int nextId_ = 1;
    int walking_ = 0;
    bool removed_ = false;
};

}  // namespace engine
