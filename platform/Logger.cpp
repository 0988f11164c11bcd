#include "platform/Logger.h"

#include <cerrno>
#include <cstring>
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
} // namespace

void Logger::Write(Level level, std::string_view text) {
    if (m_echo || level != Level::Info) std::cerr << Prefix(level) << text << '\n';
    if (m_file) {
        std::fprintf(m_file.get(), "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
        std::fflush(m_file.get());
    }
    if (m_capture) m_lines.push_back({level, std::string(text)});
}

bool Logger::OpenFile(const std::string& path) {
    // "e": O_CLOEXEC, so the web opener's child does not inherit the log.
    m_file.reset(std::fopen(path.c_str(), "ae"));
    if (!m_file) {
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
    for (const auto& line : m_lines)
        if (std::string_view(line.text).substr(0, prefix.size()) == prefix) ++count;
    return count;
}

} // namespace citybus
