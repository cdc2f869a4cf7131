/*
 * Holds the screen size and calls the registered listeners whenever SetSize is called, even when
 * the size stays the same.
 */
#include "engine/render/Screen.h"

#include <vector>

#include "engine/core/World.h"

namespace engine {

namespace {
struct Listener {
    int id;
    std::function<void()> fn;
};
std::vector<Listener>& listeners() {
    static std::vector<Listener> l;
    return l;
}
int nextId = 1;
}  // namespace

void Screen::SetSize(int w, int h) {
    width = w < 1 ? 1 : w;
    height = h < 1 ? 1 : h;
    // Calling from a copy lets a listener add or remove listeners during the loop; such a change
    // counts from the next SetSize.
    std::vector<Listener> copy = listeners();
    for (auto& l : copy) World::Guard("screen size", l.fn);
}

int Screen::AddSizeListener(std::function<void()> fn) {
    int id = nextId++;
    listeners().push_back({id, std::move(fn)});
    return id;
}

void Screen::RemoveSizeListener(int id) { std::erase_if(listeners(), [id](const Listener& l) { return l.id == id; }); }

}  // namespace engine
