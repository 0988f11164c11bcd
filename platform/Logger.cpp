#include "platform/Logger.h"

#include <chrono>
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
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%H:%M:%S", &local);
    std::snprintf(text + length, sizeof text - length, ".%03d ", static_cast<int>(millis));
    return text;
}

} // namespace

void Logger::Write(Level level, std::string_view text) {
    if (m_echo) std::cerr << Prefix(level) << text << '\n';
    if (m_file.is_open()) {
        if (m_stamp) m_file << TimeStamp();
        m_file << Prefix(level) << text << '\n';
        m_file.flush();
    }
    if (m_capture) m_lines.push_back({level, std::string(text)});
}

bool Logger::OpenFile(const std::string& path) {
    m_file.open(path, std::ios::app);
    if (!m_file.is_open()) {
        Error("cannot open log file " + path);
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
    for (const auto& line : m_lines)
        if (std::string_view(line.text).substr(0, prefix.size()) == prefix) ++count;
    return count;
}

} // namespace citybus
