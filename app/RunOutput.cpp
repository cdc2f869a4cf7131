#include "app/RunOutput.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

RunOutput::RunOutput(bool quiet) : quiet_(quiet) { Debug::SetQuiet(quiet); }

RunOutput::~RunOutput() {
    if (trace_) Debug::SetSink(nullptr);
}

bool RunOutput::OpenTrace(const std::string& path) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!*file) return false;
    trace_ = std::move(file);
    Debug::SetSink([this](LogType type, const std::string& line) {
        const bool error = type == LogType::Error;
        Trace(error ? 'E' : (type == LogType::Warning ? 'W' : 'I'), line);
        if (quiet_ && !error) return;
        const char* prefix = error ? "[error] " : (type == LogType::Warning ? "[warning] " : "");
        std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
    });
    return true;
}

void RunOutput::Event(const std::string& line, bool always) {
    Trace('R', line);
    if (trace_) trace_->flush();
    if (quiet_ && !always) return;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void RunOutput::Saved(std::string_view key, const engine::PrefsValue& value) {
    if (!trace_) return;
    *trace_ << Time::frameCount << " S " << key << ' ';
    // Texts by their length only: the saved state holds the SDK's device id, which no log shows.
    if (const auto* text = std::get_if<std::string>(&value))
        *trace_ << '(' << text->size() << " bytes)";
    else
        std::visit([this](const auto& v) { *trace_ << v; }, value);
    *trace_ << '\n';
    trace_->flush();
}

void RunOutput::Measure(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void RunOutput::Fail(const std::string& line) {
    Trace('F', line);
    if (trace_) trace_->flush();
    std::fprintf(stderr, "runway: %s\n", line.c_str());
}

void RunOutput::Trace(char tag, const std::string& line) {
    if (!trace_) return;
    *trace_ << Time::frameCount << ' ' << tag << ' ' << line << '\n';
}
