/*
 * Sends each log line to up to three places: stderr, an open file and an in-memory list. All
 * levels pass through Write, and the two query functions search only what was captured while
 * capture was on.
 */
#include "platform/Logger.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <iostream>

namespace citybus {

namespace {
const char* Prefix(Logger::Level level) {
    switch (level) {
    case Logger::Level::Info: return "";
    case Logger::Level::Warning: return "warning: ";
    case Logger::Level::Error: return "error: ";
    }
    return "";
}
/// "HH:MM:SS.mmm " in local time.
std::string TimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Whole milliseconds since the epoch modulo 1000 leave the part within the current second.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%H:%M:%S", &local);
    // Appends at the end of the strftime text, overwriting its terminator, so 7 ms adds ".007 ".
    std::snprintf(text + length, sizeof text - length, ".%03d ", static_cast<int>(millis));
    return text;
}

} // namespace

void Logger::Write(Level level, std::string_view text) {
    if (m_echo || level != Level::Info) std::cerr << Prefix(level) << text << '\n';
    if (m_file) {
        const std::string stamp = m_stamp ? TimeStamp() : std::string();
        // A string_view need not end in a null, so the length is passed explicitly.
        std::fprintf(m_file.get(), "%s%s%.*s\n", stamp.c_str(), Prefix(level), static_cast<int>(text.size()),
                     text.data());
        // Flushing each line hands it to the system at once, so it survives a crash of the game.
        std::fflush(m_file.get());
    }
    if (m_capture) m_lines.push_back({level, std::string(text)});
}

bool Logger::OpenFile(const std::string& path) {
    // "e": O_CLOEXEC, so the web opener's child does not inherit the log.
    m_file.reset(std::fopen(path.c_str(), "ae"));
    if (!m_file) {
        // m_file is null here, so this message reaches stderr and the capture list but does not
        // try the file.
        Error("cannot open log file " + path + ": " + std::strerror(errno));
        return false;
    }
    m_filePath = path;
    return true;
}

bool Logger::HasLine(std::string_view text) const {
    for (const auto& line : m_lines)
        if (line.text == text) return true;
    return false;
}

int Logger::CountStartingWith(std::string_view prefix) const {
    int count = 0;
    // substr stops at the line's end, so a line shorter than the prefix simply compares unequal.
    for (const auto& line : m_lines)
        if (std::string_view(line.text).substr(0, prefix.size()) == prefix) ++count;
    return count;
}

} // namespace citybus
