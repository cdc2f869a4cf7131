/*
 * Gives each Object a numbered slot and a generation, which let a handle tell whether its object
 * still exists. Constructors take a slot and the destructor releases it. The type name helpers
 * build the message for access through a dead reference.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::vector<HandleTable::Entry>& HandleTable::entries() {
    // Slot 0 is never used, so a zero handle is always empty. Never destroyed: handles are read during static
    // destruction.
    static auto* e = new std::vector<Entry>(1);
    return *e;
}

namespace {
uint32_t freeHead = 0;
size_t liveCount = 0;
}  // namespace

void HandleTable::Register(Object* o, uint32_t& slot, uint32_t& generation) {
    auto& e = entries();
    if (freeHead) {
        slot = freeHead;
        freeHead = e[slot].nextFree;
    } else {
        slot = static_cast<uint32_t>(e.size());
        e.emplace_back();
        // Growing the vector may move its storage, so the kept pointer and size are refreshed at
        // once.
        base_ = e.data();
        size_ = e.size();
    }
    e[slot].object = o;
    e[slot].nextFree = 0;
    generation = e[slot].generation;
    ++liveCount;
}

void HandleTable::Unregister(uint32_t slot) {
    auto& e = entries();
    // Slot 0 and slots already released are ignored, so a slot cannot enter the free list twice.
    if (slot == 0 || slot >= e.size() || !e[slot].object) return;
    e[slot].object = nullptr;
    // Outdates old handles before the slot is reused: one made at generation 3 no longer matches a
    // slot now at 4.
    ++e[slot].generation;
    e[slot].nextFree = freeHead;
    freeHead = slot;
    --liveCount;
}

size_t HandleTable::LiveCount() { return liveCount; }

Object::Object() { HandleTable::Register(this, slot_, generation_); }
// A copy is a new object with its own slot; assignment likewise copies only the name and leaves
// the target's handle valid.
Object::Object(const Object& other) : name(other.name) { HandleTable::Register(this, slot_, generation_); }
Object& Object::operator=(const Object& other) {
    name = other.name;
    return *this;
}
Object::~Object() { HandleTable::Unregister(slot_); }

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    if (name.rfind("engine::", 0) == 0) name = name.substr(8);
    return name;
}

std::string NullRefMessage(const std::type_info& type) {
    return "NullReferenceException: the object of type '" + ReadableTypeName(type) +
           "' is missing or has been destroyed but is still accessed";
}

}  // namespace engine
