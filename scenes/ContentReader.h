#pragma once

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace citybus {

/// The one way reading content fails: a line naming the file, the entry and the field.
struct ContentError {
    std::string message;
};

/// One value of a content file and where it sits ("world.json: startAreas[2].routes[0].nodes").
/// Every check that fails throws ContentError with that place, so a loader reads as a list of
/// expectations and a broken file never reaches the game.
class ContentReader {
public:
    /// Longest text a field may hold unless the loader says otherwise, in bytes.
    static constexpr std::size_t kMaxTextBytes = 200;
    /// Largest content file read, in bytes.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    /// The whole of `file`; it must be an object.
    ContentReader(const nlohmann::json& root, std::string file);

    /// The field `name` of this object (a missing field fails).
    ContentReader Field(std::string_view name) const;
    bool Has(std::string_view name) const;
    /// Entry `index` of this list.
    ContentReader operator[](std::size_t index) const;

    /// Checks this is a list of `minSize` to `maxSize` entries and returns how many.
    std::size_t List(std::size_t minSize, std::size_t maxSize) const;
    std::string Text(std::size_t maxBytes = kMaxTextBytes) const;
    double Number(double min, double max) const;
    /// A whole number checked against the range at full width, so nothing wraps into it.
    int Integer(int min, int max) const;
    bool Flag() const;
    /// A grid node [column, row]; each part a whole number from -`limit` to `limit`.
    glm::ivec2 GridNode(int limit) const;

    [[noreturn]] void Fail(std::string_view what) const;

    /// Reads and parses `name` in `directory`: a missing, unreadable, oversized or invalid file
    /// fails naming it (invalid JSON with the line and column).
    static nlohmann::json ReadFile(const std::string& directory, const std::string& name);
    static nlohmann::json Parse(const std::string& text, const std::string& name);

private:
    ContentReader(const nlohmann::json& value, std::string file, std::string path);

    const nlohmann::json* m_value;
    std::string m_file;
    std::string m_path;
};

} // namespace citybus
