/*
 * Runs the SQLite preference backend against real files in temporary directories and checks
 * persistence, crash recovery, repair from backups, locking, and read-only or full disks. A
 * session joins a capturing logger, a store and the backend; values go from SetInt through Flush
 * to disk, and a later session on the same directory checks what landed. The earlier session must
 * be gone by then, because a live one makes the next be refused. Work that drops privileges,
 * limits file sizes or dies abruptly happens in a forked child that reports back through a pipe.
 */
#include "platform/sqlite/SqlitePreferenceBackend.h"
#include "platform/Logger.h"
#include "platform/PreferenceStore.h"
#include "state/PrefKeys.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace citybus {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A file that cannot be opened reads as an empty string, so a comparison of contents does not tell
// a missing file from a zero-length one.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the bytes are flushed and the file is closed before the function
// returns. An existing file is replaced as a whole.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The order of the names is whatever the directory iterator gives, so callers may index the result
// only when one match is expected or any match will do.
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) names.push_back(name);
    }
    return names;
}

// A store attached to the SQLite file in `dir`, the way the game opens it.
struct Session {
    // When Open refuses, backend stays null, refusal holds the reason and the store has nothing
    // attached. Tests therefore check backend before they rely on anything reaching the disk.
    explicit Session(const std::string& dir, SqlitePreferenceBackend::Options options = Quick()) {
        log.SetEchoToStderr(false);
        log.SetCapture(true);
        auto opened = SqlitePreferenceBackend::Open(dir, log, std::move(options));
        refusal = opened.refusal;
        if (opened) {
            // The raw pointer has to be taken before the move, which leaves opened.backend empty.
            backend = opened.backend.get();
            store.Attach(std::move(opened.backend), log);
        }
    }

    /// Reopening for writing is tried at every write, not every few seconds.
    static SqlitePreferenceBackend::Options Quick() {
        SqlitePreferenceBackend::Options options;
        // The full-disk tests lift the limit and then flush just once; with a longer interval that
        // flush could come too early to reopen the file.
        options.reopenInterval = std::chrono::milliseconds(0);
        return options;
    }

    // Declared before the store so that it is destroyed after it: both the store and the backend
    // were handed this logger.
    Logger log;
    PreferenceStore store;
    // Not owned. The store holds the backend, so replacing the store leaves this pointer dangling.
    SqlitePreferenceBackend* backend = nullptr;
    std::string refusal;
};

/// The cash in a backup file, or -1 when it holds none.
int32_t CashIn(const std::string& path) {
    // A file that cannot be opened or queried also gives -1, so a damaged backup and one without
    // cash look the same here.
    SqliteDatabase db;
    if (!db.Open(path, SqliteDatabase::Mode::Immutable).Ok()) return -1;
    // Declared after db so that it is destroyed first; SQLite wants statements finalized before
    // their connection closes.
    SqliteStatement query;
    if (!db.Prepare("SELECT value FROM prefs WHERE key = 'TotalCash'", query).Ok()) return -1;
    return query.Step() == 100 /* SQLITE_ROW */ ? static_cast<int32_t>(query.ColumnInt(0)) : -1;
}

// One complete run of the game: open, change, flush, close. Opening also backs up what the
// previous run left, so calls in a row build up the backup files. A failed ASSERT leaves only this
// helper, not the test that called it.
void SaveCash(const std::string& dir, int32_t cash) {
    Session session(dir);
    ASSERT_TRUE(session.backend) << session.refusal;
    session.store.SetInt(keys::kTotalCash, cash);
    session.store.Flush();
    ASSERT_TRUE(session.store.IsPersistent());
}

// Runs `body` in a forked child and returns what it printed, so a child may drop privileges
// or limits without touching the test process.
std::string RunInChild(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string out;
        try {
            // The body returns text because a failed gtest check in the child would be recorded
            // only in the child's copy of the test state. Its local objects, sessions included,
            // are destroyed before the report is sent.
            out = body();
        } catch (const std::exception& e) {
            // An exception must not leave this block, or the child would unwind into the test that
            // forked it and go on as a second test run.
            out = std::string("exception: ") + e.what();
        }
        const ssize_t written = write(fds[1], out.data(), out.size());
        // _exit ends the child without returning to the test and without running destructors for
        // the copies of the caller's objects, such as its temporary directory.
        _exit(written == static_cast<ssize_t>(out.size()) ? 0 : 1);
    }
    // The parent has to drop its own write end, or the read loop below would never see end of
    // file.
    close(fds[1]);
    std::string out;
    char buffer[512];
    // Reading to the end comes before waitpid: a child with more output than the pipe holds would
    // block in write while the parent waited for it to exit.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        out += " [child failed, status " + std::to_string(status) + "]";
    // A child that leaves through _exit(0) before writing gives an empty string, which the kill
    // test uses as its sign that the step was reached.
    return out;
}

TEST(SqlitePreferenceBackendTest, ValuesSurviveReopeningAndTheDirectoryIsCreated) {
    TempDir tmp;
    // None of the nested directories exists yet, so opening has to create the whole chain.
    const std::string dir = tmp / "home/.local/share/citybus";
    // The values cover both ends of int32_t, a stored 0 that must stay distinct from a missing
    // key, and a key full of SQL punctuation that must be stored as plain text.
    const std::vector<std::pair<std::string, int32_t>> values = {
        {std::string(keys::kTotalCash), 10000},
        {keys::PlayerLockKey(0), 1},
        {keys::PlayerLockKey(3), 0},
        {std::string(keys::kSelectedPlayer), std::numeric_limits<int32_t>::min()},
        {std::string(keys::kCurrentLevel), std::numeric_limits<int32_t>::max()},
        {"key with 'quotes'; DROP TABLE prefs; --", -1},
    };
    {
        Session first(dir);
        ASSERT_TRUE(first.backend) << first.refusal;
        for (const auto& [key, value] : values)
            first.store.SetInt(key, value);
        first.store.Flush();
        // Changes a key that is already on disk, so the second flush has to replace a row and not
        // just add new ones.
        first.store.SetInt(keys::kTotalCash, 9950);
        first.store.Flush();
        EXPECT_TRUE(first.log.Captured().empty());
    }
    Session second(dir);
    ASSERT_TRUE(second.backend) << second.refusal;
    for (const auto& [key, value] : values) {
        // Cash was changed after the list was written, so it is checked separately below.
        if (key == keys::kTotalCash) continue;
        EXPECT_TRUE(second.store.HasKey(key)) << key;
        EXPECT_EQ(second.store.GetInt(key), value) << key;
    }
    EXPECT_EQ(second.store.GetInt(keys::kTotalCash), 9950);
    EXPECT_FALSE(second.store.HasKey(keys::PlayerLockKey(1)));
    // The first run had nothing to back up; this file comes from the second session, which found
    // an existing store when it opened.
    EXPECT_TRUE(fs::exists(dir + "/prefs.db.bak1"));
}

TEST(SqlitePreferenceBackendTest, WriterKilledMidLoopLeavesAHealthyStoreWithItsLastFlush) {
    TempDir tmp;
    constexpr int kKeys = 20;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Forks directly instead of using RunInChild, because the parent needs the child's pid to kill
    // it while it is still reporting.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        Session session(tmp.Path());
        // The exit codes 2, 3 and 4 tell a refused open, a failed flush and a failed report apart
        // in the status printed below.
        if (!session.backend) _exit(2);
        // Each round gives all 20 keys the same number, so a round that was only partly committed
        // would show up as keys that differ.
        for (int32_t round = 1;; ++round) {
            for (int k = 0; k < kKeys; ++k)
                session.store.SetInt(keys::PlayerLockKey(k), round);
            session.store.Flush();
            if (!session.store.IsPersistent()) _exit(3);
            // The round is reported only after its flush, so any number the parent reads was
            // already saved.
            if (write(fds[1], &round, sizeof round) != sizeof round) _exit(4);
        }
    }
    close(fds[1]);
    int32_t lastReported = 0;
    // The loop keeps reading after the kill to collect reports still in the pipe, and ends when
    // the child's death closes the last write end. If the child got as far as reporting 307 before
    // it died, lastReported is 307 and the file may hold 307 or 308.
    for (int32_t round; read(fds[0], &round, sizeof round) == sizeof round;) {
        lastReported = round;
        if (round == 300) kill(pid, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // The child's loop has no normal end, so any status but SIGKILL means that it gave up by
    // itself.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    Session after(tmp.Path());
    ASSERT_TRUE(after.backend) << after.refusal;
    // The streamed message is evaluated only when the check fails, that is when there is a line,
    // so front() is not called on an empty list.
    EXPECT_TRUE(after.log.Captured().empty()) << after.log.Captured().front().text;
    EXPECT_TRUE(FilesStartingWith(tmp.Path(), "prefs.db.damaged").empty());
    const int32_t saved = after.store.GetInt(keys::PlayerLockKey(0));
    // The kill may land after a commit but before its report.
    EXPECT_TRUE(saved == lastReported || saved == lastReported + 1) << saved << " vs " << lastReported;
    for (int k = 1; k < kKeys; ++k)
        EXPECT_EQ(after.store.GetInt(keys::PlayerLockKey(k)), saved) << "key " << k;
}

TEST(SqlitePreferenceBackendTest, DamagedFileIsKeptAsideAndTheNewestGoodBackupRestored) {
    using Damage = std::function<std::string(const std::string& bytes)>;
    struct DamageKind {
        const char* name;
        Damage damage;
    };
    // Garbage keeps the size but loses the SQLite header, truncation keeps the header but loses
    // later pages, and a zero-length file would by itself open in SQLite as a valid empty
    // database. Each has to be recognized as damage.
    const DamageKind kinds[] = {
        {"garbage", [](const std::string& bytes) { return std::string(bytes.size(), '\x5a'); }},
        {"truncated", [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }},
        {"zero-length", [](const std::string&) { return std::string(); }},
    };
    // expectedEnd is matched against the end of the log line, with {dir} standing for a directory
    // that is known only at run time.
    struct BackupCase {
        const char* name;
        bool garbleNewest;
        bool removeAll;
        int32_t expectedCash; // 0 = fresh start, key missing
        const char* expectedEnd;
    };
    // Sessions saved cash 1, 2 and 3, so the backups hold 2 (newest) and 1 (a first run backs up nothing).
    const BackupCase backupCases[] = {
        {"both backups good", false, false, 2, "; restored {dir}/prefs.db.bak1"},
        {"newest backup damaged", true, false, 1, "; restored {dir}/prefs.db.bak2"},
        {"no backups", false, true, 0, "; no backup restored, starting fresh"},
    };
    for (const auto& kind : kinds) {
        for (const auto& backups : backupCases) {
            SCOPED_TRACE(std::string(kind.name) + ", " + backups.name);
            TempDir tmp;
            const std::string dir = tmp.Path();
            // The second run backs up 1; the third backs up 2 and 1 moves on to bak2. The main
            // file is left with 3, which the damage below destroys, so 2 is the best value that
            // can come back.
            for (int32_t cash = 1; cash <= 3; ++cash)
                SaveCash(dir, cash);
            const std::string damaged = kind.damage(ReadBytes(dir + "/prefs.db"));
            WriteBytes(dir + "/prefs.db", damaged);
            if (backups.garbleNewest) WriteBytes(dir + "/prefs.db.bak1", std::string(4096, '\x33'));
            if (backups.removeAll) {
                fs::remove(dir + "/prefs.db.bak1");
                fs::remove(dir + "/prefs.db.bak2");
            }

            {
                Session session(dir);
                ASSERT_TRUE(session.backend) << session.refusal;
                EXPECT_EQ(session.store.HasKey(keys::kTotalCash), backups.expectedCash != 0);
                // With every backup removed the key is missing, and GetInt then gives 0.
                EXPECT_EQ(session.store.GetInt(keys::kTotalCash), backups.expectedCash);

                const auto aside = FilesStartingWith(dir, "prefs.db.damaged-");
                ASSERT_EQ(aside.size(), 1u);
                // The file set aside must match the damaged bytes exactly; the repair may move it
                // but not alter it.
                EXPECT_EQ(ReadBytes(dir + "/" + aside[0]), damaged);

                // The whole repair is told in one line: what was wrong, where the file went and
                // what was restored.
                ASSERT_EQ(session.log.Captured().size(), 1u);
                const std::string& line = session.log.Captured()[0].text;
                EXPECT_TRUE(line.starts_with("preferences: " + dir + "/prefs.db is damaged (")) << line;
                EXPECT_NE(line.find("; moved it to " + dir + "/" + aside[0]), std::string::npos) << line;
                std::string end = backups.expectedEnd;
                // The 5 is the length of "{dir}". The fresh-start ending has no placeholder and is
                // compared as it stands.
                if (const auto at = end.find("{dir}"); at != std::string::npos) end.replace(at, 5, dir);
                EXPECT_TRUE(line.ends_with(end)) << line;

                session.store.SetInt(keys::kSelectedPlayer, 4);
                session.store.Flush();
                EXPECT_TRUE(session.store.IsPersistent());
            }
            // A repair has to settle the matter: the next open finds a sound store, logs nothing
            // and sees the value written after the repair.
            Session reopened(dir);
            EXPECT_EQ(reopened.store.GetInt(keys::kSelectedPlayer), 4);
            EXPECT_TRUE(reopened.log.Captured().empty());
        }
    }
}

TEST(SqlitePreferenceBackendTest, SecondInstanceOnTheSameDirectoryIsRefused) {
    TempDir tmp;
    // Held by pointer so that reset() below can close it, and release its lock, in the middle of
    // the test.
    auto first = std::make_unique<Session>(tmp.Path());
    ASSERT_TRUE(first->backend) << first->refusal;
    first->store.SetInt(keys::kTotalCash, 777);
    first->store.Flush();

    // Both sessions live in one process, so the lock has to work between two openings here and not
    // only between two processes.
    Session second(tmp.Path());
    EXPECT_EQ(second.backend, nullptr);
    EXPECT_EQ(second.refusal, "another citybus is already using " + tmp.Path());

    // The refused attempt must not have disturbed the first session, which still has to be able to
    // write.
    first->store.SetInt(keys::kTotalCash, 778);
    first->store.Flush();
    EXPECT_TRUE(first->store.IsPersistent());
    first.reset();

    Session third(tmp.Path());
    ASSERT_TRUE(third.backend) << third.refusal;
    EXPECT_EQ(third.store.GetInt(keys::kTotalCash), 778);
}

TEST(SqlitePreferenceBackendTest, DataDirectoryThatIsAFileIsRefused) {
    TempDir tmp;
    WriteBytes(tmp / "data", "not a directory");
    Session session(tmp / "data");
    EXPECT_EQ(session.backend, nullptr);
    // Only the start is compared; the reason after the colon is left open and printed if the check
    // fails.
    EXPECT_TRUE(session.refusal.starts_with("cannot create " + (tmp / "data") + ": ")) << session.refusal;
}

TEST(SqlitePreferenceBackendTest, ReadOnlyDirectoryLoadsWhatItCanAndRunsFromMemory) {
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> prepare;
        const char* expectedRepairLine; // nullptr when nothing needs repair
        // Most rows leave this out and expect the saved value. Only the row where the backups are
        // damaged too sets it to 0.
        int32_t loaded = 12345;
    };
    // Without its lock file a read-only directory cannot get a new one, so that row checks that
    // the session still opens instead of being refused.
    const Case cases[] = {
        {"lock file left by an earlier run", [](const TempDir&) {}, nullptr},
        {"no lock file, so no lock", [](const TempDir& tmp) { fs::remove(tmp / "citybus.lock"); }, nullptr},
        {"damaged database",
         [](const TempDir& tmp) { WriteBytes(tmp / "prefs.db", std::string(8192, '\x5a')); },
         "is damaged (file is not a database) and stays in place; loaded {dir}/prefs.db.bak1 read-only"},
        {"missing database", [](const TempDir& tmp) { fs::remove(tmp / "prefs.db"); },
         "is missing; loaded {dir}/prefs.db.bak1 read-only"},
        {"damaged database, damaged backups",
         [](const TempDir& tmp) {
             for (const char* name : {"prefs.db", "prefs.db.bak1", "prefs.db.bak2"})
                 WriteBytes(tmp / name, std::string(8192, '\x5a'));
         },
         "is damaged (file is not a database) and stays in place; no backup is readable, starting from "
         "defaults",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        SaveCash(tmp.Path(), 12345);
        SaveCash(tmp.Path(), 12345); // a second session leaves the value in the newest backup too
        c.prepare(tmp);
        // Taken after prepare, so for a damaged database this is the damaged content, which must
        // still be in place at the end.
        const std::string before = ReadBytes(tmp / "prefs.db");
        for (const auto& entry : fs::directory_iterator(tmp.Path()))
            fs::permissions(entry.path(), fs::perms(0444));
        // The mode of the directory stops files from being created, renamed or removed, and that
        // of the files stops them from being opened for writing. Both stay readable for the child,
        // which may run as another user.
        fs::permissions(tmp.Path(), fs::perms(0555));

        // Privileges are dropped in a child because a process that has given up root cannot get it
        // back. The group goes first, as changing it needs the rights that setuid takes away.
        const std::string report = RunInChild([&]() -> std::string {
            // Root ignores permission bits, so become nobody for this child.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return "skip: cannot drop root";
            // Some setups let writes through despite the mode bits; the case would prove nothing
            // there, so it is skipped.
            if (access(tmp.Path().c_str(), W_OK) == 0) return "skip: directory still writable";
            Session session(tmp.Path());
            if (!session.backend) return "refused: " + session.refusal;
            std::ostringstream out;
            out << "writable " << session.backend->IsWritable() << ", loaded "
                << session.store.GetInt(keys::kTotalCash);
            session.store.SetInt(keys::kTotalCash, 12395);
            // Each flush fails, yet the warning may appear only once; the check for a further line
            // at the end of the loop would catch a repeat.
            for (int frame = 0; frame < 3; ++frame)
                session.store.Flush();
            out << ", in memory " << session.store.GetInt(keys::kTotalCash) << ", persistent "
                << session.store.IsPersistent();
            for (const auto& line : session.log.Captured())
                out << "\n" << line.text;
            return out.str();
        });
        // GTEST_SKIP returns from the whole test, so the remaining cases are not run either.
        if (report.starts_with("skip: ")) GTEST_SKIP() << report;

        std::istringstream lines(report);
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, "writable 0, loaded " + std::to_string(c.loaded) + ", in memory 12395, persistent 0");
        // The repair line is logged while opening and the write failure only at a flush, so they
        // are read in that order.
        if (c.expectedRepairLine) {
            std::string expected = c.expectedRepairLine;
            if (const auto at = expected.find("{dir}"); at != std::string::npos)
                expected.replace(at, 5, tmp.Path());
            std::getline(lines, line);
            EXPECT_TRUE(line.starts_with("preferences: " + (tmp / "prefs.db") + " ")) << line;
            EXPECT_TRUE(line.ends_with(expected)) << line;
        }
        std::getline(lines, line);
        EXPECT_TRUE(line.starts_with("preferences: cannot write " + (tmp / "prefs.db") + ": ")) << line;
        EXPECT_TRUE(line.ends_with("; progress is not being saved")) << line;
        EXPECT_FALSE(std::getline(lines, line)) << "unexpected line: " << line;
        // For the missing database both reads give an empty string.
        EXPECT_EQ(ReadBytes(tmp / "prefs.db"), before);
    }
}

TEST(SqlitePreferenceBackendTest, FullDiskKeepsChangesPendingUntilTheyCanBeWritten) {
    TempDir tmp;
    SaveCash(tmp.Path(), 100);

    // The limit and the signal setting apply to the whole process, so they are changed only in the
    // child.
    const std::string report = RunInChild([&]() -> std::string {
        Session session(tmp.Path());
        if (!session.backend) return "refused: " + session.refusal;
        // A zero file-size limit fails every write that grows a file, as a full disk does.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit drops to zero. Keeping the hard limit lets the child raise it again
        // later, and with SIGXFSZ ignored a write past the limit fails with an error instead of
        // ending the process.
        const rlimit full{0, limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
        session.store.SetInt(keys::kTotalCash, 200);
        for (int frame = 0; frame < 3; ++frame)
            session.store.Flush();
        std::ostringstream out;
        // Three failed flushes of one changed key must leave one pending entry and one log line,
        // not three of each.
        out << "while full: persistent " << session.store.IsPersistent() << ", pending "
            << session.store.PendingCount() << ", lines "
            << session.log.CountStartingWith("preferences: cannot write");
        setrlimit(RLIMIT_FSIZE, &limit);
        // A single flush after the limit is lifted has to write the held change, clear the pending
        // count and announce that saving works again.
        session.store.Flush();
        out << "; after: persistent " << session.store.IsPersistent() << ", pending "
            << session.store.PendingCount() << ", recovered "
            << session.log.HasLine("preferences: saving to " + tmp.Path() + "/prefs.db again");
        return out.str();
    });

    EXPECT_EQ(report,
              "while full: persistent 0, pending 1, lines 1; after: persistent 1, pending 0, recovered 1");
    Session after(tmp.Path());
    EXPECT_EQ(after.store.GetInt(keys::kTotalCash), 200);
}

// Damage that leaves no database file at the path, each with the newest backup holding cash 2.
struct Unusable {
    const char* name;
    std::function<void(const std::string& db)> damage;
    const char* reason; // nullptr: the store is missing, nothing is kept aside
};
// SQLite looks for a log under the database's name plus -wal, so a stale one would end up beside
// the restored file. A dangling link looks absent to checks that follow links although the name is
// taken. The directory holds a file, so it cannot simply be removed and its content can be checked
// later.
const Unusable kUnusable[] = {
    {"missing", [](const std::string& db) { fs::remove(db); }, nullptr},
    {"missing, stale -wal left",
     [](const std::string& db) {
         fs::remove(db);
         WriteBytes(db + "-wal", std::string(4096, '\x11'));
     },
     nullptr},
    {"directory",
     [](const std::string& db) {
         fs::remove(db);
         fs::create_directory(db);
         WriteBytes(db + "/inside", "kept");
     },
     "a directory stands in its place"},
    {"dangling link",
     [](const std::string& db) {
         fs::remove(db);
         fs::create_symlink(db + ".gone", db);
     },
     "a link to a missing file"},
    {"garbage", [](const std::string& db) { WriteBytes(db, std::string(8192, '\x5a')); },
     "file is not a database"},
};

TEST(SqlitePreferenceBackendTest, MissingOrUnusableStoreIsRestoredFromTheNewestBackupAndKept) {
    for (const auto& c : kUnusable) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        for (int32_t cash = 1; cash <= 3; ++cash)
            SaveCash(tmp.Path(), cash);
        const std::string db = tmp / "prefs.db";
        c.damage(db);
        {
            Session session(tmp.Path());
            ASSERT_TRUE(session.backend) << session.refusal;
            // In contrast to the read-only directory, the repair here must end with a store that
            // can be written.
            EXPECT_TRUE(session.backend->IsWritable()) << session.backend->LastError();
            EXPECT_EQ(session.store.GetInt(keys::kTotalCash), 2);
            // Further lines are allowed; the repair line only has to come first.
            ASSERT_GE(session.log.Captured().size(), 1u);
            const std::string& line = session.log.Captured()[0].text;
            EXPECT_EQ(session.log.Captured()[0].level, Logger::Level::Warning) << line;
            const std::string head =
                c.reason ? "preferences: " + db + " is damaged (" + c.reason + "); moved it to "
                         : "preferences: " + db + " is missing";
            EXPECT_TRUE(line.starts_with(head)) << line;
            EXPECT_TRUE(line.ends_with("; restored " + db + ".bak1")) << line;
            const auto aside = FilesStartingWith(tmp.Path(), "prefs.db.damaged-");
            // Nothing is claimed about the missing stores here, because the one with a stale -wal
            // still goes through the step that keeps files aside.
            if (c.reason) {
                ASSERT_FALSE(aside.empty());
                if (std::string(c.name) == "directory") {
                    EXPECT_EQ(ReadBytes(tmp / (aside[0] + "/inside")), "kept");
                }
            }
            session.store.SetInt(keys::kTotalCash, 7);
            session.store.Flush();
            EXPECT_TRUE(session.store.IsPersistent());
        }
        Session reopened(tmp.Path());
        EXPECT_EQ(reopened.store.GetInt(keys::kTotalCash), 7);
        EXPECT_TRUE(reopened.log.Captured().empty()) << reopened.log.Captured().front().text;
    }
}

// Runs each kind of damage against each repair step. The repair happens while the session opens,
// so the child dies inside the constructor, and a fresh session must then recover from whatever
// half-finished state is on disk.
TEST(SqlitePreferenceBackendTest, KillAfterAnyRepairStepLeavesTheNewestGoodProgressReachable) {
    const std::string_view steps[] = {SqlitePreferenceBackend::kStepRestoredCopyWritten,
                                      SqlitePreferenceBackend::kStepDamagedKeptAside,
                                      SqlitePreferenceBackend::kStepInstalled};
    for (const auto& c : kUnusable) {
        for (const std::string_view step : steps) {
            SCOPED_TRACE(std::string(c.name) + ", killed after: " + std::string(step));
            TempDir tmp;
            for (int32_t cash = 1; cash <= 3; ++cash)
                SaveCash(tmp.Path(), cash);
            c.damage(tmp / "prefs.db");
            const std::string report = RunInChild([&]() -> std::string {
                SqlitePreferenceBackend::Options options = Session::Quick();
                options.afterRepairStep = [step](std::string_view done) {
                    if (done == step) _exit(0); // as abrupt as a kill: no destructor, no flush
                };
                Session session(tmp.Path(), options);
                // Reached only when opening finished without the callback seeing the wanted step.
                return "step never reached";
            });
            // A missing store with no side files has nothing to keep aside, so that step never comes.
            if (std::string(c.name) == "missing" && step == SqlitePreferenceBackend::kStepDamagedKeptAside)
                EXPECT_EQ(report, "step never reached");
            else
                EXPECT_EQ(report, "");
            Session after(tmp.Path());
            ASSERT_TRUE(after.backend) << after.refusal;
            EXPECT_EQ(after.store.GetInt(keys::kTotalCash), 2);
            // The backup must still be there after the repair, so restoring has to copy it; if it
            // were moved, a kill at the wrong moment could leave no good copy under a known name.
            EXPECT_EQ(CashIn(tmp / "prefs.db.bak1"), 2);
        }
    }
}

TEST(SqlitePreferenceBackendTest, BackupGenerationsSurviveRestartsAndKeepTheMostProgress) {
    TempDir tmp;
    const std::string bak1 = tmp / "prefs.db.bak1";
    const std::string bak2 = tmp / "prefs.db.bak2";
    for (int32_t cash = 1; cash <= 3; ++cash)
        SaveCash(tmp.Path(), cash);
    ASSERT_EQ(CashIn(bak1), 2);
    ASSERT_EQ(CashIn(bak2), 1);

    // Starts without play (a crash loop): the first backs up the last run's 3, the rest change nothing.
    { Session first(tmp.Path()); }
    // The 3 takes the place of the 2 in bak1 instead of pushing it into bak2, which keeps its 1.
    EXPECT_EQ(CashIn(bak1), 3);
    EXPECT_EQ(CashIn(bak2), 1);
    const std::string before1 = ReadBytes(bak1);
    const std::string before2 = ReadBytes(bak2);
    for (int start = 0; start < 10; ++start)
        Session idle(tmp.Path());
    // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
    EXPECT_TRUE(ReadBytes(bak1) == before1);
    EXPECT_TRUE(ReadBytes(bak2) == before2);

    // Starts with play: the newest backup follows, the older one moves only every third run.
    int changes = 0;
    int32_t older = CashIn(bak2);
    // Each run backs up what it finds before saving its own cash, so after the run that saves 4,
    // bak1 holds 3.
    for (int32_t cash = 4; cash <= 13; ++cash) {
        SaveCash(tmp.Path(), cash);
        EXPECT_EQ(CashIn(bak1), cash - 1);
        EXPECT_LT(CashIn(bak2), cash - 1);
        if (CashIn(bak2) != older) ++changes;
        older = CashIn(bak2);
    }
    // A move at every third run gives 3 or 4 moves in ten, depending on where the cycle starts:
    // runs 3, 6 and 9, or runs 1, 4, 7 and 10.
    EXPECT_LE(changes, 4) << "ten runs";
    EXPECT_GE(changes, 3);

    // With progress counted (cash here), a store that lost progress never pushes out the best one.
    SqlitePreferenceBackend::Options byCash = Session::Quick();
    // A store without the cash key counts as no progress.
    byCash.progress = [](const SqlitePreferenceBackend::StoredValues& values) -> int64_t {
        const auto it = values.find(keys::kTotalCash);
        return it == values.end() ? 0 : it->second;
    };
    TempDir other;
    const auto save = [&](int32_t cash) {
        Session session(other.Path(), byCash);
        session.store.SetInt(keys::kTotalCash, cash);
        session.store.Flush();
    };
    // Each open backs up what the previous call left. The last one finds 20, so bak1 holds 20 and
    // 30 is only in the main file. The 5000 stays in bak2 although the 10 and the 20 were backed
    // up after it.
    save(100);
    save(5000);
    save(10); // progress lost by some fault
    save(20);
    save(30);
    EXPECT_EQ(CashIn(other / "prefs.db.bak1"), 20);
    EXPECT_EQ(CashIn(other / "prefs.db.bak2"), 5000);
}

TEST(SqlitePreferenceBackendTest, FullDiskAtStartThenFreedSavesWhatWasHeldInMemory) {
    struct Case {
        const char* name;
        int32_t savedBefore; // 0: a fresh directory
    };
    const Case cases[] = {{"fresh directory", 0}, {"existing store", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        if (c.savedBefore) SaveCash(tmp.Path(), c.savedBefore);
        const std::string report = RunInChild([&]() -> std::string {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            const rlimit full{0, limit.rlim_max};
            // The limit is in force before the session opens, so even creating or preparing the
            // store fails; the other full-disk test starts from a store that opened normally.
            setrlimit(RLIMIT_FSIZE, &full);
            Session session(tmp.Path());
            if (!session.backend) return "refused: " + session.refusal;
            std::ostringstream out;
            out << "writable " << session.backend->IsWritable() << ", persistent "
                << session.store.IsPersistent();
            session.store.SetInt(keys::kSelectedPlayer, 3);
            session.store.SetInt(keys::kTotalCash, 650); // the payout
            for (int frame = 0; frame < 3; ++frame)
                session.store.Flush();
            setrlimit(RLIMIT_FSIZE, &limit);
            // The first flush with room again has to open the store for writing and save both held
            // values.
            session.store.Flush();
            out << "; freed: writable " << session.backend->IsWritable() << ", persistent "
                << session.store.IsPersistent() << ", pending " << session.store.PendingCount()
                << ", resumed "
                << session.log.HasLine("preferences: saving to " + tmp.Path() + "/prefs.db again");
            return out.str();
        });
        EXPECT_EQ(report, "writable 0, persistent 0; freed: writable 1, persistent 1, pending 0, resumed 1");
        Session after(tmp.Path());
        EXPECT_EQ(after.store.GetInt(keys::kTotalCash), 650);
        EXPECT_EQ(after.store.GetInt(keys::kSelectedPlayer), 3);
        // A store that cannot be written at startup must not be mistaken for a damaged one and set
        // aside.
        EXPECT_TRUE(FilesStartingWith(tmp.Path(), "prefs.db.damaged").empty());
    }
}

TEST(SqlitePreferenceBackendTest, AFailedWriteIsRolledBackAndTheNextOneGoesThrough) {
    TempDir tmp;
    Session session(tmp.Path());
    ASSERT_TRUE(session.backend) << session.refusal;
    {
        // Another connection makes one key fail mid-transaction, leaving the transaction open.
        SqliteDatabase other;
        // Opens the file directly through SQLite, so the backend's own check for a second instance
        // does not apply.
        ASSERT_TRUE(other.Open(tmp / "prefs.db", SqliteDatabase::Mode::ReadWrite).Ok());
        ASSERT_TRUE(other
                        .Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                        .Ok());
    }
    // RAISE(ABORT) undoes only the failing statement and keeps the transaction open with "first"
    // in it. The backend has to roll back itself, or the next write would meet an open transaction
    // or commit "first" along with "second".
    EXPECT_FALSE(session.backend->Write({{"first", 1}, {"poison", 2}}));
    EXPECT_EQ(session.backend->LastError(), "refused");
    EXPECT_TRUE(session.backend->Write({{"second", 3}})) << session.backend->LastError();
    // From here on session.backend points to a destroyed object and must not be used.
    session.store = PreferenceStore(); // closes the store and its lock
    Session reopened(tmp.Path());
    EXPECT_FALSE(reopened.store.HasKey("first")) << "nothing of a failed write is applied";
    EXPECT_EQ(reopened.store.GetInt("second"), 3);
}

TEST(SqlitePreferenceBackendTest, ABackupThatCannotBeWrittenIsReportedAndTheStoreStillWorks) {
    TempDir tmp;
    // A first run has nothing to back up, so a saved store is needed for a backup to be tried at
    // all.
    SaveCash(tmp.Path(), 5);
    // A directory under the backup's name makes the final rename fail, since a file cannot replace
    // a directory.
    fs::create_directory(tmp / "prefs.db.bak1");
    WriteBytes(tmp / "prefs.db.bak1/inside", "x");
    Session session(tmp.Path());
    ASSERT_TRUE(session.backend) << session.refusal;
    ASSERT_EQ(session.log.Captured().size(), 1u);
    const std::string& line = session.log.Captured()[0].text;
    EXPECT_TRUE(line.starts_with("preferences: cannot back up " + (tmp / "prefs.db") + ": cannot rename "))
        << line;
    // The half-made backup must be cleaned up after the failed rename.
    EXPECT_FALSE(fs::exists(tmp / "prefs.db.bak-new"));
    session.store.SetInt(keys::kTotalCash, 6);
    session.store.Flush();
    EXPECT_TRUE(session.store.IsPersistent());
}

} // namespace
} // namespace citybus
