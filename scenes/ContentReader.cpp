/*
 * Reads JSON content and checks it value by value, turning the first failed check into a
 * ContentError that says where it happened. ReadFile tests that the file exists, is regular and is
 * small enough, then hands its text to Parse, and a reader is wrapped around the resulting JSON.
 * Stepping into a field or entry yields a child reader with a longer path, and the typed getters
 * check a value before returning it. Readers hold only a pointer into the caller's JSON, which
 * must outlive them.
 */
#include "scenes/ContentReader.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace citybus {

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

/// A bound as a person writes it: "1000000000", "0.5", "-3".
std::string Written(double value) {
    // Fixed notation gives the shortest digits that read back as the same double. A value needing
    // more than 64 characters, such as 1e100, makes to_chars report an error and falls back to
    // std::to_string.
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(text, end) : std::to_string(value);
}

std::string Between(double min, double max) {
    return "must lie between " + Written(min) + " and " + Written(max);
}

/// Records where parsing stopped; the values themselves are not wanted.
class ErrorPosition final : public nlohmann::json_sax<Json> {
public:
    std::size_t byte = 0; ///< where the offending token starts

    // The value callbacks return true so that parsing runs on to the error; a false would stop it
    // early with `byte` still 0.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string& token,
                     const Json::exception& failure) override {
        // `position` is just past the last character read: point at that one, or for a whole token
        // that does not belong (a number too large, a text where none may stand) at its start.
        constexpr int kNumberOverflow = 406;
        const bool wholeToken = failure.id == kNumberOverflow ||
                                (token.size() > 1 && token.front() == '"' && token.back() == '"');
        const std::size_t back = wholeToken ? token.size() : 1;
        // For "[1,]" the parser stops after 4 characters, so stepping back 1 gives index 3, the
        // "]". The comparison keeps the unsigned subtraction from wrapping.
        byte = back <= position ? position - back : 0;
        return false;
    }
};

/// The library's reason without its "[json.exception.…] parse error at line …:" preamble.
std::string Reason(const Json::exception& failure) {
    std::string text = failure.what();
    if (const auto end = text.find("] "); end != std::string::npos) text.erase(0, end + 2);
    // Only a "parse error" text is cut at its first colon; other errors, such as a number
    // overflow, keep their whole message after the bracket.
    if (text.starts_with("parse error"))
        if (const auto colon = text.find(": "); colon != std::string::npos) text.erase(0, colon + 2);
    return text;
}

} // namespace

// Delegates first, so the file name and the empty path are already set when the body calls Fail.
ContentReader::ContentReader(const Json& root, std::string file) : ContentReader(root, std::move(file), {}) {
    if (!root.is_object()) Fail("must hold an object");
}

ContentReader::ContentReader(const Json& value, std::string file, std::string path)
    : m_value(&value), m_file(std::move(file)), m_path(std::move(path)) {}

ContentReader ContentReader::Field(std::string_view name) const {
    if (!m_value->is_object()) Fail("must be an object");
    const std::string child = m_path.empty() ? std::string(name) : m_path + "." + std::string(name);
    const auto it = m_value->find(name);
    // A missing field is reported under its own path, as in "settings.json: ads.testMode:
    // missing", while the check above blames the parent that is not an object.
    if (it == m_value->end()) ContentReader(*m_value, m_file, child).Fail("missing");
    return {*it, m_file, child};
}

bool ContentReader::Has(std::string_view name) const {
    // A field holding null still counts as present, and a value that is not an object has no
    // fields.
    return m_value->is_object() && m_value->find(name) != m_value->end();
}

ContentReader ContentReader::operator[](std::size_t index) const {
    if (!m_value->is_array() || index >= m_value->size()) Fail("has no entry " + std::to_string(index));
    return {(*m_value)[index], m_file, m_path + "[" + std::to_string(index) + "]"};
}

std::size_t ContentReader::List(std::size_t minSize, std::size_t maxSize) const {
    if (!m_value->is_array()) Fail("must be a list");
    const std::size_t size = m_value->size();
    if (size < minSize) Fail("needs at least " + std::to_string(minSize) + " entries");
    if (size > maxSize) Fail("holds more than " + std::to_string(maxSize) + " entries, the limit");
    return size;
}

std::string ContentReader::Text(std::size_t maxBytes) const {
    // The type test must come first: get_ref on another type throws the library's own exception,
    // which loaders catching ContentError would miss.
    if (!m_value->is_string() || m_value->get_ref<const std::string&>().empty())
        Fail("must be a non-empty text");
    const std::string& text = m_value->get_ref<const std::string&>();
    if (text.size() > maxBytes) Fail("is longer than " + std::to_string(maxBytes) + " bytes, the limit");
    return text;
}

double ContentReader::Number(double min, double max) const {
    if (!m_value->is_number()) Fail("must be a number");
    const double number = m_value->get<double>();
    // Negated so that a NaN, for which both comparisons are false, fails as well.
    if (!(number >= min && number <= max)) Fail(Between(min, max));
    return number;
}

int ContentReader::Integer(int min, int max) const {
    // Any number stored as a float ends here in a failure. With a range of 0 to 10, 1e30 is
    // reported as out of range, while 2.5 and even 5.0 are reported as not whole.
    if (m_value->is_number_float()) {
        const double number = m_value->get<double>();
        // Past 64 bits a whole number reads as a float: say it is too large, not that it is not whole.
        if (std::floor(number) == number && (number < min || number > max)) Fail(Between(min, max));
        Fail("must be a whole number");
    }
    if (!m_value->is_number_integer()) Fail("must be a whole number");
    bool inRange = false;
    // Compares before narrowing: 4294967301 cast to a 32-bit int would become 5 and slip into a
    // range of 0 to 10. The sign tests on `max` and `min` come before their casts, since a
    // negative bound cast to unsigned would turn into a huge one.
    if (m_value->is_number_unsigned())
        inRange = max >= 0 && m_value->get<std::uint64_t>() <= static_cast<std::uint64_t>(max) &&
                  (min <= 0 || m_value->get<std::uint64_t>() >= static_cast<std::uint64_t>(min));
    else
        inRange = m_value->get<std::int64_t>() >= min && m_value->get<std::int64_t>() <= max;
    if (!inRange) Fail(Between(min, max));
    return static_cast<int>(m_value->get<std::int64_t>());
}

bool ContentReader::Flag() const {
    if (!m_value->is_boolean()) Fail("must be true or false");
    return m_value->get<bool>();
}

glm::ivec2 ContentReader::GridNode(int limit) const {
    // The shape is checked on the pair as a whole, so [1.5, 2] is reported against the node
    // itself. A part out of range is reported by Integer under its own index, such as
    // "nodes[3][1]".
    if (!m_value->is_array() || m_value->size() != 2 || !(*m_value)[0].is_number_integer() ||
        !(*m_value)[1].is_number_integer())
        Fail("must be a grid node [column, row]");
    return {(*this)[0].Integer(-limit, limit), (*this)[1].Integer(-limit, limit)};
}

void ContentReader::Fail(std::string_view what) const {
    // A failure at the root has no path, so the message goes straight from the file name to the
    // reason.
    throw ContentError{m_file + ": " + (m_path.empty() ? "" : m_path + ": ") + std::string(what)};
}

Json ContentReader::ReadFile(const std::string& directory, const std::string& name) {
    const fs::path path = fs::path(directory) / name;
    std::error_code ec;
    // The error_code overloads keep filesystem errors from being thrown as exceptions that are not
    // ContentError.
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) throw ContentError{name + ": cannot be read from " + directory + ": missing"};
    if (!fs::is_regular_file(status))
        throw ContentError{name + ": cannot be read from " + directory + ": not a file"};
    const auto size = fs::file_size(path, ec);
    // If the size cannot be read this test is skipped, and the one after reading still applies. A
    // file of exactly the limit passes.
    if (!ec && size > kMaxFileBytes)
        throw ContentError{name + ": is larger than " + std::to_string(kMaxFileBytes) + " bytes, the limit"};
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        throw ContentError{name + ": cannot be read from " + directory + ": " + std::strerror(errno)};
    // In blocks, not a character at a time.
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    if (in.bad()) throw ContentError{name + ": cannot be read from " + directory};
    // It may have grown since the size was looked at.
    if (text.size() > kMaxFileBytes)
        throw ContentError{name + ": is larger than " + std::to_string(kMaxFileBytes) + " bytes, the limit"};
    return Parse(text, name);
}

Json ContentReader::Parse(const std::string& text, const std::string& name) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& failure) {
        // The library says where only for some errors: find the spot once more, without building values.
        ErrorPosition position;
        Json::sax_parse(text, &position);
        // When the text ends too early, the parser's position counts the end of input as well, so
        // the spot is held to the text's length.
        const std::size_t stop = std::min(position.byte, text.size());
        std::size_t line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < stop; ++i)
            if (text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        throw ContentError{name + ": not valid JSON at line " + std::to_string(line) + ", column " +
                           std::to_string(stop - lineStart + 1) + ": " + Reason(failure)};
    }
}

} // namespace citybus
