#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error };

// The engine's log. Every line goes to the sink; the default sink prints to stderr unless quiet.
struct Debug {
    using Sink = std::function<void(LogType, const std::string&)>;
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    static void Write(LogType type, const std::string& message);
    // Replaces the sink; returns the previous one.
    static Sink SetSink(Sink sink);
    static void SetQuiet(bool quiet);
    static bool IsQuiet();
};

// Collects log lines while alive (tests read what the game logged).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    struct Line {
        LogType type;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    bool Contains(const std::string& fragment) const;
    // How many lines are exactly this text.
    int CountExact(const std::string& text) const;
    int Count(LogType type) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Debug::Sink previous_;
};

}  // namespace engine
