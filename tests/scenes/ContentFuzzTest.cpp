// Mutation runs over both content loaders: every input either loads or is refused with one line
// that names the file it broke (and, past the file itself, the place in it). A crash ends the test
// binary. CITYBUS_FUZZ_RUNS sets the runs per loader (scripts/fuzz-content.sh runs many more).
#include "scenes/Content.h"
#include "scenes/ContentReader.h"
#include "scenes/ContentSettings.h"
#include "scenes/WorldLayout.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace citybus {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// CITYBUS_CONTENT_DIR and CITYBUS_FUZZ_CORPUS must be macros that expand to string literals, so
// both paths are fixed when the test is built and do not depend on the working directory.
const std::string kContent = CITYBUS_CONTENT_DIR;
// One folder serves two uses: values.json and tokens.txt feed the Mutator, while files whose names
// start with catalogue-, buses-, world- or settings- are stored cases replayed before the random
// runs.
const std::string kCorpus = CITYBUS_FUZZ_CORPUS;

// Reads in binary so the bytes reach the parser unchanged. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// atoi gives 0 for text without a leading number, so an unset variable, "abc", "0" and "-5" all
// fall back to 1500.
int Runs() {
    const char* text = std::getenv("CITYBUS_FUZZ_RUNS");
    const int runs = text ? std::atoi(text) : 0;
    return runs > 0 ? runs : 1500;
}

/// Changes one file's text, either as bytes or as a JSON tree, from a seeded generator.
class Mutator {
public:
    // The seed fixes the whole sequence of edits, so a failing run comes back on a rerun with the
    // same standard library. Both corpus lists must end up non-empty, because the edits pick from
    // them without a check. A values.json that does not parse throws here.
    explicit Mutator(unsigned seed) : m_random(seed) {
        const Json values = Json::parse(ReadText(kCorpus + "/values.json"));
        for (const auto& value : values)
            m_values.push_back(value);
        std::istringstream tokens(ReadText(kCorpus + "/tokens.txt"));
        for (std::string token; std::getline(tokens, token);)
            m_tokens.push_back(token);
    }

    // Picks 0 to 6 edit the tree and 7 to 9 edit bytes. Tree edits keep the JSON well formed and
    // so get past the parser to the field checks; byte edits mostly test the parser itself.
    std::string Mutate(const std::string& text) {
        return Pick(10) < 7 ? MutateTree(text) : MutateBytes(text);
    }

private:
    // Gives an index from 0 to n - 1. n must be at least 1: for 0 the subtraction wraps to the
    // largest size_t and the index could be anything, which is why callers test for empty
    // containers first.
    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random); }

    std::string MutateBytes(std::string text) {
        const int edits = 1 + static_cast<int>(Pick(3));
        // An erase can remove the last byte, so emptiness is tested before each edit and not just
        // once.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = Pick(text.size());
            switch (Pick(5)) {
            case 0: text[at] = static_cast<char>(Pick(256)); break;
            // erase, like substr in the case that repeats a piece, stops at the end of the text,
            // so a count that runs past it is fine.
            case 1: text.erase(at, 1 + Pick(16)); break;
            case 2: text.insert(at, m_tokens[Pick(m_tokens.size())]); break;
            case 3: text.insert(at, text.substr(at, 1 + Pick(64))); break;
            // Up to 4000 opening brackets in a row probe how the parser copes with deep nesting.
            default: text.insert(at, std::string(1 + Pick(4000), Pick(2) ? '[' : '{')); break;
            }
        }
        return text;
    }

    /// A random value inside `root`, reached by walking down from the top.
    Json* Walk(Json& root) {
        Json* node = &root;
        // Depth 0 returns the root itself, so an edit can replace the whole document. A scalar or
        // an empty container ends the walk early.
        const std::size_t depth = Pick(8);
        for (std::size_t d = 0; d < depth; ++d) {
            if (node->is_object() && !node->empty()) {
                auto it = node->begin();
                std::advance(it, static_cast<long>(Pick(node->size())));
                node = &it.value();
            } else if (node->is_array() && !node->empty()) {
                node = &(*node)[Pick(node->size())];
            } else {
                break;
            }
        }
        return node;
    }

    std::string MutateTree(const std::string& text) {
        // With exceptions turned off, text that does not parse comes back as a discarded value,
        // and the edit falls back to bytes.
        Json root = Json::parse(text, nullptr, false);
        if (root.is_discarded()) return MutateBytes(text);
        const int edits = 1 + static_cast<int>(Pick(3));
        for (int e = 0; e < edits; ++e) {
            // Each edit walks down from the root again, since an earlier edit may have moved or
            // destroyed the node the last pointer led to. It can also land inside something just
            // inserted.
            Json* node = Walk(root);
            switch (Pick(6)) {
            case 0:
            case 1: *node = m_values[Pick(m_values.size())]; break;
            case 2: // drop a field or an entry
                // On a scalar or an empty container this edit does nothing, so a mutated file can
                // come out unchanged in meaning and load.
                if (node->is_object() && !node->empty()) {
                    auto it = node->begin();
                    std::advance(it, static_cast<long>(Pick(node->size())));
                    node->erase(it);
                } else if (node->is_array() && !node->empty()) {
                    node->erase(Pick(node->size()));
                }
                break;
            case 3: // grow a list far past what the game would hold
                if (node->is_array() && !node->empty()) {
                    // Copied, not referenced: push_back can move the array's storage, which would
                    // leave a reference to the entry dangling.
                    const Json entry = (*node)[Pick(node->size())];
                    // Half the time 1 to 8 copies are added, otherwise 2000.
                    for (std::size_t i = 0, n = Pick(2) ? 1 + Pick(8) : 2000; i < n; ++i)
                        node->push_back(entry);
                }
                break;
            // Wraps the value one list deeper, so 5 becomes [5].
            case 4: *node = Json::array({*node}); break;
            default:
                // The result is a floating-point value even for a whole number: 6 becomes -6.0 or
                // 6e12. This tries signs, ranges and number types at once.
                if (node->is_number()) *node = node->get<double>() * (Pick(2) ? -1.0 : 1e12);
                break;
            }
        }
        return root.dump(Pick(2) ? -1 : 2);
    }

    std::mt19937 m_random;
    std::vector<Json> m_values;
    std::vector<std::string> m_tokens;
};

/// A refusal names `file` first, then the place in it or what is wrong with the file as a whole.
bool NamesThePlace(const std::string& message, const std::string& file) {
    // For "world.json: grid.rows: must be a whole number" the part kept below is "grid.rows: must
    // be a whole number".
    if (!message.starts_with(file + ": ")) return false;
    const std::string rest = message.substr(file.size() + 2);
    for (const char* whole :
         {"not valid JSON at line ", "cannot be read from ", "is larger than ", "must hold an object"})
        if (rest.starts_with(whole)) return true;
    // "startAreas[2].routes[0].nodes: lies off the grid"
    const auto colon = rest.find(": ");
    // The place must be non-empty, hold no space or line break, and have text after it.
    // "grid.rows: must be..." passes with its colon at 9 and first space at 10; "something went
    // wrong: x" fails because its first space comes before the colon.
    return colon != std::string::npos && colon > 0 && rest.find_first_of(" \n") > colon &&
           colon + 2 < rest.size();
}

// runs equals loaded plus refused, and unnamed counts a part of refused.
struct Tally {
    int runs = 0, loaded = 0, refused = 0, unnamed = 0;
    std::vector<std::string> examples; // the first few unnamed messages

    // The message is read only when ok is false, so text left in the shared error string by an
    // earlier refusal does not matter.
    void Count(bool ok, const std::string& message, const std::string& file) {
        ++runs;
        if (ok) {
            ++loaded;
            return;
        }
        ++refused;
        if (!NamesThePlace(message, file)) {
            ++unnamed;
            if (examples.size() < 5) examples.push_back(message);
        }
    }
    // The crash count can be a constant because this line is reached only after every run has
    // returned.
    void Report(const char* loader) const {
        std::cout << "fuzz " << loader << ": runs " << runs << ", loaded " << loaded << ", refused "
                  << refused << ", unnamed messages " << unnamed << ", crashes 0\n";
        for (const auto& example : examples)
            std::cout << "  unnamed: " << example << "\n";
    }
};

/// Loads the content in `dir` the way the game does, layout included.
bool LoadLikeTheGame(const std::string& dir, std::string& error) {
    const std::optional<Content> content = LoadContent(dir, error);
    if (!content) return false;
    // The layout is thrown away. It is built so that content the loader accepts but the layout
    // cannot handle fails here too.
    BuildWorldLayout(content->world);
    return true;
}

TEST(ContentFuzz, EveryMutatedContentFileLoadsOrNamesTheFileAndThePlace) {
    const std::vector<std::string> files = {"catalogue.json", "buses.json", "world.json"};
    test::TempDir dir;
    // All three files start out as shipped and just one is damaged at a time, so the file a
    // message has to name is known.
    for (const auto& name : files)
        fs::copy(kContent + "/" + name, dir / name);
    Tally tally;
    std::string error;

    // The stored cases first, each in place of the file its name starts with.
    for (const auto& entry : fs::directory_iterator(kCorpus)) {
        const std::string seed = entry.path().filename().string();
        for (const auto& name : files) {
            // "world.json" gives the prefix "world-", so world- cases replace that file, while
            // values.json, tokens.txt and the settings- cases match nothing.
            if (!seed.starts_with(name.substr(0, name.find('.')) + "-")) continue;
            fs::copy_file(entry.path(), dir / name, fs::copy_options::overwrite_existing);
            const bool ok = LoadLikeTheGame(dir.Path(), error);
            // Stored cases must be refused, unlike random mutations, which may still load.
            EXPECT_FALSE(ok) << seed;
            tally.Count(ok, error, name);
            fs::copy_file(kContent + "/" + name, dir / name, fs::copy_options::overwrite_existing);
        }
    }

    Mutator mutator(20261224);
    std::vector<std::string> shipped;
    for (const auto& name : files)
        shipped.push_back(ReadText(kContent + "/" + name));
    for (int run = 0, runs = Runs(); run < runs; ++run) {
        // Runs take the files in turn: 0, 1 and 2 damage catalogue, buses and world, then it
        // starts over, so 1500 runs give each file 500.
        const std::size_t which = static_cast<std::size_t>(run) % files.size();
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the load below.
        std::ofstream(dir / files[which], std::ios::binary | std::ios::trunc)
            << mutator.Mutate(shipped[which]);
        const bool ok = LoadLikeTheGame(dir.Path(), error);
        tally.Count(ok, error, files[which]);
        // The run number shows where to stop, but the generator carries its state on, so repeating
        // run 700 means going through the 700 before it.
        if (!ok && !NamesThePlace(error, files[which])) ADD_FAILURE() << "run " << run << ": " << error;
        std::ofstream(dir / files[which], std::ios::binary | std::ios::trunc) << shipped[which];
    }
    tally.Report("content");
    EXPECT_EQ(tally.unnamed, 0);
    // Guards against mutations too mild to test anything. The stored cases count in both numbers.
    EXPECT_GT(tally.refused, tally.runs / 4) << "the mutations should break most files";
}

TEST(ContentFuzz, EveryMutatedSettingsFileLoadsOrNamesTheFileAndThePlace) {
    const std::string name = "settings.json";
    Tally tally;
    std::string error;
    for (const auto& entry : fs::directory_iterator(kCorpus)) {
        if (!entry.path().filename().string().starts_with("settings-")) continue;
        // Settings are parsed straight from text, so no directory is needed; name is what the
        // messages must start with.
        const bool ok = ContentSettings::Parse(ReadText(entry.path().string()), name, error).has_value();
        EXPECT_FALSE(ok) << entry.path();
        tally.Count(ok, error, name);
    }
    Mutator mutator(1224);
    const std::string shipped = ReadText(kContent + "/" + name);
    for (int run = 0, runs = Runs(); run < runs; ++run) {
        const bool ok = ContentSettings::Parse(mutator.Mutate(shipped), name, error).has_value();
        tally.Count(ok, error, name);
        if (!ok && !NamesThePlace(error, name)) ADD_FAILURE() << "run " << run << ": " << error;
    }
    tally.Report("settings");
    EXPECT_EQ(tally.unnamed, 0);
}

} // namespace
} // namespace citybus
