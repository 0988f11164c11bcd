#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace citybus {

// The one log sink: stderr, an optional file beside the saves, and a capture buffer for tests.
// Warnings and errors always reach stderr; info lines only while the echo is on.
class Logger {
public:
    enum class Level { Info, Warning, Error };

    struct Line {
        Level level;
        std::string text;
    };

    void Info(std::string_view text) { Write(Level::Info, text); }
    void Warning(std::string_view text) { Write(Level::Warning, text); }
    void Error(std::string_view text) { Write(Level::Error, text); }
    void Write(Level level, std::string_view text);

    /// Opens (appends to) the log file, not inherited by programs the game starts; returns false
    /// and logs an error when it cannot.
    bool OpenFile(const std::string& path);
    const std::string& FilePath() const { return m_filePath; }

    void SetEchoToStderr(bool echo) { m_echo = echo; }
    /// Starts each line of the file with the local time ("19:02:11.350 "); stderr stays plain.
    void SetFileTimestamps(bool stamp) { m_stamp = stamp; }
    void SetCapture(bool capture) { m_capture = capture; }
    const std::vector<Line>& Captured() const { return m_lines; }
    void ClearCaptured() { m_lines.clear(); }

    /// True when some captured line equals `text` exactly.
    bool HasLine(std::string_view text) const;
    /// Number of captured lines that start with `prefix`.
    int CountStartingWith(std::string_view prefix) const;

private:
    bool m_echo = true;
    bool m_stamp = false;
    bool m_capture = false;
    std::vector<Line> m_lines;
    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, CloseFile> m_file;
    std::string m_filePath;
};

} // namespace citybus
