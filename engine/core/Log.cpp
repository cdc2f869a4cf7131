/*
 * Sends each log line to one replaceable sink, by default a printer to stderr. LogCapture swaps in
 * a sink of its own for its lifetime and puts the previous one back when destroyed.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
bool quiet = false;
void DefaultSink(LogType type, const std::string& message) {
    // Quiet affects this sink only; a replacement still receives every line.
    if (quiet && type != LogType::Error) return;
    const char* prefix = type == LogType::Error ? "[error] " : (type == LogType::Warning ? "[warning] " : "");
    std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
}
// Built on first use, so logging works even from static initialisers in other files.
Debug::Sink& CurrentSink() {
    static Debug::Sink sink = DefaultSink;
    return sink;
}
}  // namespace

void Debug::Log(const std::string& m) { Write(LogType::Log, m); }
void Debug::LogWarning(const std::string& m) { Write(LogType::Warning, m); }
void Debug::LogError(const std::string& m) { Write(LogType::Error, m); }
void Debug::Write(LogType type, const std::string& m) {
    auto& sink = CurrentSink();
    if (sink) sink(type, m);
}
Debug::Sink Debug::SetSink(Sink sink) {
    Sink old = std::move(CurrentSink());
    // An empty sink brings back the default one.
    CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
    return old;
}
void Debug::SetQuiet(bool q) { quiet = q; }
bool Debug::IsQuiet() { return quiet; }

// Captured lines do not reach the previous sink. Nested captures must end in reverse order, or an
// outdated sink is put back.
LogCapture::LogCapture() {
    previous_ = Debug::SetSink([this](LogType t, const std::string& m) { lines_.push_back({t, m}); });
}
LogCapture::~LogCapture() { Debug::SetSink(std::move(previous_)); }
bool LogCapture::Contains(const std::string& f) const {
    for (const auto& l : lines_)
        if (l.text.find(f) != std::string::npos) return true;
    return false;
}
int LogCapture::CountExact(const std::string& text) const {
    int n = 0;
    for (const auto& l : lines_) n += l.text == text;
    return n;
}
int LogCapture::Count(LogType type) const {
    int n = 0;
    for (const auto& l : lines_) n += l.type == type;
    return n;
}

}  // namespace engine
