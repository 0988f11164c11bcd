/*
 * Runs the built citybus program as a separate process and judges it from outside, by its exit
 * status, its two output streams and the files it leaves. RunCitybus goes through the shell and
 * gives just the status; RunApart forks, so it can keep the streams apart, change the user or send
 * a signal; AutoplaySummary returns the report of a full automatic run. Each test works in its own
 * temporary directory, which the fixture creates and deletes. The statuses expected are 0 for
 * success, 1 for no payout, 2 for bad options or content and 6 for a payout that was not saved.
 */
#include "platform/Logger.h"
#include "platform/sqlite/SqlitePreferenceBackend.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The arguments are pasted into a shell command unquoted, so a path with spaces would be split.
// The result is -1 when the command did not end by a normal exit.
int RunCitybus(const std::string& arguments) {
    const int status = std::system((std::string(CITYBUS_EXE) + " " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as empty text.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Child {
    // Check it with WIFEXITED before taking WEXITSTATUS, which has no meaning for a process killed
    // by a signal.
    int status = -1; // as waitpid gives it
    std::string out, err;
};

/// Runs citybus with `args`, stdout and stderr apart; as root `asNobody` drops to uid 65534 first.
/// `signal` is sent `after` the start when given.
Child RunApart(const std::vector<std::string>& args, const fs::path& dir, bool asNobody = false,
               int signal = 0, std::chrono::milliseconds after = {}) {
    const fs::path out = dir / "stdout.txt";
    const fs::path err = dir / "stderr.txt";
    const pid_t pid = fork();
    // The child must not fall back into the test program: it either becomes citybus or leaves
    // through _exit, which skips the exit handlers and buffered output copied from the parent.
    // Statuses 120, 121 and 122 tell whether redirecting, changing the user or starting the
    // program failed.
    if (pid == 0) {
        // The files are opened before the user changes, while the original rights still hold.
        if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(120);
        // The group goes first, because a process that has given up root may no longer change it.
        // Without root nothing is changed and the program runs as the current user.
        if (asNobody && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(121);
        std::vector<char*> argv{const_cast<char*>(CITYBUS_EXE)};
        for (const auto& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        // execv finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        execv(CITYBUS_EXE, argv.data());
        _exit(122);
    }
    Child child;
    if (signal) {
        // The delay counts from the fork, so it includes the time the program needs to start.
        std::this_thread::sleep_for(after);
        kill(pid, signal);
    }
    // The files are read after the process has ended, when its output is complete.
    waitpid(pid, &child.status, 0);
    child.out = ReadText(out);
    child.err = ReadText(err);
    return child;
}

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/citybus-run-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(HeadlessRun, SixtyFramesExitCleanlyAndCreateTheStore) {
    EXPECT_EQ(RunCitybus("--headless --frames 60 --data-dir " + dir.string()), 0);
    EXPECT_TRUE(fs::exists(dir / "prefs.db"));
    EXPECT_TRUE(fs::exists(dir / "citybus.log"));
}

TEST_F(HeadlessRun, BrokenContentStopsBeforeTheFirstFrameWithOneLineAndStatusTwo) {
    struct Case {
        const char* file;
        const char* text; // nullptr: a directory stands in the file's place
        const char* message;
    };
    // Each case spoils one file and keeps the others as shipped, so the message can be about that
    // file alone. In the second, 21 characters come before the number, hence column 22.
    const Case cases[] = {
        {"buses.json", "{\"buses\": [{\"name\": \"Only\"}]}", "buses.json: buses[0].price: missing"},
        {"settings.json", "{\"ads\": {\"testMode\": 1e400}}",
         "settings.json: not valid JSON at line 1, column 22: number overflow parsing '1e400'"},
        {"world.json", nullptr, "world.json: cannot be read from {dir}: not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path content = dir / "content";
        // Starting over removes what the last case spoiled; fs::copy would also refuse to
        // overwrite files that are already there.
        fs::remove_all(content);
        fs::create_directories(content);
        for (const char* name : {"catalogue.json", "buses.json", "world.json", "settings.json"})
            fs::copy(fs::path(CITYBUS_CONTENT_DIR) / name, content / name);
        // The good copy has to go first, since a directory cannot be created where a file exists.
        fs::remove(content / c.file);
        if (c.text)
            std::ofstream(content / c.file) << c.text;
        else
            fs::create_directory(content / c.file);
        // The frame limit ends the run soon if bad content should get through.
        const Child run = RunApart({"--headless", "--fast", "--frames", "5", "--data-dir",
                                    (dir / "data").string(), "--content", content.string()},
                                   dir);
        ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
        EXPECT_EQ(WEXITSTATUS(run.status), 2);
        std::string message = c.message;
        // The path is known only at run time, so the expected message marks its place with these
        // five characters.
        if (const auto at = message.find("{dir}"); at != std::string::npos)
            message.replace(at, 5, content.string());
        // The whole stream is compared, so a further log line would fail as well.
        EXPECT_EQ(run.err, "citybus: bad content: " + message + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(dir / "data" / "prefs.db")) << "nothing starts on bad content";
    }
}

TEST_F(HeadlessRun, AutoplayPlaysAFreshInstallationToAPayout) {
    const std::string out = (dir / "out.txt").string();
    const int status = std::system((std::string(CITYBUS_EXE) + " --headless --autoplay --fast --data-dir " +
                                    (dir / "data").string() + " >" + out + " 2>&1")
                                       .c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("autoplay: route paid out"), std::string::npos) << text;
    // A new data directory means no saved progress, so the run must begin with the starting cash.
    EXPECT_NE(text.find("cash before: 10000"), std::string::npos) << text;
}

TEST_F(HeadlessRun, AutoplayOnAReadOnlyDirectoryPaysOutButSaysNothingWasSavedAndFails) {
    const fs::path data = dir / "data";
    // A normal run first creates the store and the log, so there are existing files to make
    // read-only.
    ASSERT_EQ(RunCitybus("--headless --frames 5 --data-dir " + data.string()), 0);
    for (const auto& entry : fs::directory_iterator(data))
        fs::permissions(entry.path(), fs::perms(0444));
    // Closing the directory as well stops new files, such as the journal SQLite keeps beside its
    // database.
    fs::permissions(data, fs::perms(0555));
    fs::permissions(dir, fs::perms(0777)); // room for the output files
    // Root ignores these permission bits, so a run started as root drops to an ordinary user.
    const Child run =
        RunApart({"--headless", "--autoplay", "--fast", "--data-dir", data.string()}, dir, true);
    // Deleting the files in TearDown needs write access to their directory again.
    fs::permissions(data, fs::perms::owner_all);
    if (access(data.c_str(), W_OK) == 0 && geteuid() != 0) GTEST_SKIP() << "the directory stays writable";
    ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), 6) << run.out << run.err;
    EXPECT_NE(run.out.find("autoplay: route paid out, but the progress was not saved\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  progress:    not saved ("), std::string::npos) << run.out;
    // The log file cannot open there, so stderr is the only place the player learns why.
    EXPECT_NE(run.err.find("error: cannot open log file " + (data / "citybus.log").string()),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("error: preferences: cannot write " + (data / "prefs.db").string()),
              std::string::npos)
        << run.err;
}

TEST_F(HeadlessRun, TerminateOrHangUpMidAutoplayQuitsThroughTheSummaryAndSaves) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        // A directory for each signal lets the second run start without the progress of the first.
        const fs::path data = dir / ("data-" + std::to_string(signal));
        // At real speed the route takes minutes, so seconds in it are in the menus or mid-drive.
        const Child run = RunApart({"--headless", "--autoplay", "--data-dir", data.string()}, dir, false,
                                   signal, std::chrono::milliseconds(2500));
        // A normal exit shows that the program caught the signal and shut down in order, since the
        // default action of both signals is to kill it.
        ASSERT_TRUE(WIFEXITED(run.status)) << "killed by the signal: " << run.status;
        EXPECT_EQ(WEXITSTATUS(run.status), 1) << "no payout yet";
        EXPECT_NE(run.out.find("autoplay: no payout\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("  progress:    saved in " + (data / "prefs.db").string()), std::string::npos)
            << run.out;
        EXPECT_NE(ReadText(data / "citybus.log").find("quit by signal"), std::string::npos);
        // What the menu wrote at its start reached the store before the process ended.
        citybus::Logger log;
        log.SetCapture(true);
        // The store is opened through the game's own backend and given the directory, not the
        // database file.
        auto opened = citybus::SqlitePreferenceBackend::Open(data.string(), log);
        ASSERT_TRUE(opened) << opened.refusal;
        bool found = false;
        // The key has to match the stored spelling exactly. Its value does not matter, only that
        // it was written.
        for (const auto& [key, value] : opened.backend->LoadAll())
            found = found || key == "IsMusicAuio";
        EXPECT_TRUE(found);
    }
}

TEST_F(HeadlessRun, ABadFlagPrintsOneLineAndFails) {
    EXPECT_EQ(RunCitybus("--no-such-flag"), 2);
    const std::string out = (dir / "out.txt").string();
    // Both streams go to one file, and comparing all of it shows that the error is the only thing
    // printed.
    std::system((std::string(CITYBUS_EXE) + " --size=100x100 >" + out + " 2>&1").c_str());
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text,
              "citybus: --size 100x100 is out of range: from 320x240 to 16384x16384; try citybus --help\n");
    EXPECT_EQ(RunCitybus("--help"), 0);
    EXPECT_EQ(RunCitybus("--version"), 0);
}

} // namespace

namespace {

/// The autopilot's summary of one headless run, without the log-file line.
std::string AutoplaySummary(const fs::path& dir, const std::string& arguments) {
    // Progress saved by an earlier run would change the cash and so the summary, and equal seeds
    // would no longer give equal text.
    fs::remove_all(dir / "data");
    const std::string out = (dir / "out.txt").string();
    const int status = std::system((std::string(CITYBUS_EXE) + " --headless --autoplay --fast --data-dir " +
                                    (dir / "data").string() + " " + arguments + " >" + out + " 2>/dev/null")
                                       .c_str());
    // This has to be an EXPECT, because the ASSERT macros return without a value and this function
    // returns a string. A failed run therefore still yields its summary.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << arguments;
    std::ifstream in(out);
    std::string summary;
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("citybus: log file")) summary += line + "\n";
    return summary;
}

// Cuts from the label to the end of its line. The colon matters: it keeps the message that the
// route paid out from matching. Without a label the result is empty.
std::string RouteOf(const std::string& summary) {
    const auto at = summary.find("route:");
    return at == std::string::npos ? "" : summary.substr(at, summary.find('\n', at) - at);
}

// Country 5 picks its city at random: the seed decides which, and the same seed repeats the run.
TEST_F(HeadlessRun, TheSeedPicksTheRandomCityAndTheSameSeedRepeatsTheRunExactly) {
    const std::string first = AutoplaySummary(dir, "--country 5 --seed 11");
    // The whole summary must match, not just the city.
    EXPECT_EQ(AutoplaySummary(dir, "--country 5 --seed 11"), first);
    std::set<std::string> routes{RouteOf(first)};
    for (int seed = 1; seed <= 5; ++seed)
        routes.insert(RouteOf(AutoplaySummary(dir, "--country 5 --seed " + std::to_string(seed))));
    // The seeds are 11 and 1 to 5. Several may land on the same city, so two different routes are
    // enough.
    EXPECT_GE(routes.size(), 2u) << "six seeds, one city";
    EXPECT_FALSE(RouteOf(first).empty()) << first;
}

} // namespace
