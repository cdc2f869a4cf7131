#pragma once
// Content builders: functions that make the game's content with the engine API and write it as data files.
#include <functional>
#include <string>
#include <vector>

namespace content {

struct BuilderEntry {
    std::string name;
    std::function<void()> build;
};

std::vector<BuilderEntry>& Builders();

struct BuilderRegistrar {
    BuilderRegistrar(const char* name, std::function<void()> fn) { Builders().push_back({name, std::move(fn)}); }
};

}  // namespace content

#define RW_CONTENT_CONCAT2(a, b) a##b
#define RW_CONTENT_CONCAT(a, b) RW_CONTENT_CONCAT2(a, b)
// Declares a builder; builders are compiled into the content program itself, so their registrars are kept.
#define RW_CONTENT_BUILDER(name)                                                              \
    static void RW_CONTENT_CONCAT(content_builder_, name)();                                  \
    static content::BuilderRegistrar RW_CONTENT_CONCAT(content_registrar_, name)(             \
        #name, &RW_CONTENT_CONCAT(content_builder_, name));                                   \
    static void RW_CONTENT_CONCAT(content_builder_, name)()
