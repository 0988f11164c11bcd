/*
 * Checks an in-memory store of integers that passes its changes to a backend on Flush. FakeBackend
 * takes the place of the database, keeping what was written and failing on demand, so the tests
 * can look at both sides. Values set before Attach must win over loaded ones, and changes stay
 * pending until a write succeeds.
 */
#include "platform/PreferenceStore.h"
#include "platform/Logger.h"
#include "state/PrefKeys.h"

#include <gtest/gtest.h>

#include <map>

namespace citybus {
namespace {

using Changes = std::vector<PreferenceBackend::Entry>;

// Records every transaction; `failing` makes writes fail like a full disk.
class FakeBackend final : public PreferenceBackend {
public:
    // In the initialiser the inner name is the parameter, which shadows the member it is moved
    // into.
    explicit FakeBackend(std::map<std::string, int32_t> stored = {}) : stored(std::move(stored)) {}

    std::vector<Entry> LoadAll() override { return {stored.begin(), stored.end()}; }
    bool Write(const Changes& changes) override {
        // Counted before the failure check, so failed writes show up in attempts but leave stored
        // and transactions untouched.
        ++attempts;
        if (failing) return false;
        transactions.push_back(changes);
        for (const auto& [key, value] : changes)
            stored[key] = value;
        return true;
    }
    std::string Describe() const override { return "/saves/prefs.db"; }
    std::string LastError() const override { return "database or disk is full"; }

    std::map<std::string, int32_t> stored;
    std::vector<Changes> transactions;
    int attempts = 0;
    bool failing = false;
};

class PreferenceStoreTest : public testing::Test {
protected:
    PreferenceStoreTest() {
        log.SetEchoToStderr(false);
        log.SetCapture(true);
    }

    FakeBackend& Attach(std::map<std::string, int32_t> stored = {}) {
        auto backend = std::make_unique<FakeBackend>(std::move(stored));
        // Taken before the move: ownership then passes to the store, and the reference is valid
        // only while the backend lives there.
        FakeBackend& fake = *backend;
        store.Attach(std::move(backend), log);
        return fake;
    }

    static constexpr std::string_view kCannotWrite =
        "preferences: cannot write /saves/prefs.db: database or disk is full; progress is not being saved";

    // Declared before the store, and so destroyed after it, because Attach hands the log to the
    // store.
    Logger log;
    PreferenceStore store;
};

TEST_F(PreferenceStoreTest, MissingKeyReadsZeroAndHasKeyTellsItFromAStoredZero) {
    store.SetInt(keys::PlayerLockKey(7), 0);
    store.SetInt(keys::kTotalCash, -5);

    EXPECT_TRUE(store.HasKey(keys::PlayerLockKey(7)));
    EXPECT_EQ(store.GetInt(keys::PlayerLockKey(7)), 0);
    EXPECT_FALSE(store.HasKey(keys::PlayerLockKey(8)));
    EXPECT_EQ(store.GetInt(keys::PlayerLockKey(8)), 0);
    EXPECT_EQ(store.GetInt(keys::kTotalCash), -5);
    // Keys compare exactly, case included.
    EXPECT_FALSE(store.HasKey("totalcash"));
    // No backend has been attached, so the values live in memory only.
    EXPECT_FALSE(store.IsPersistent());
}

TEST_F(PreferenceStoreTest, FlushWritesEachChangedKeyOnceInOneTransaction) {
    FakeBackend& backend = Attach({{std::string(keys::kHitTrigger), 1}});

    store.SetInt(keys::kTotalCash, 100);
    store.SetInt(keys::kTotalCash, 150);
    store.SetInt(keys::kRestart, 1);
    store.SetInt(keys::kHitTrigger, 1); // same as stored: nothing to write
    store.Flush();
    // Nothing is pending any more, so this must not lead to a second transaction.
    store.Flush();

    ASSERT_EQ(backend.transactions.size(), 1u);
    // 150 and not 100: the later value replaces the earlier one before the flush. Vectors compare
    // in order, so the sequence of the keys counts as well.
    const Changes expected = {{std::string(keys::kTotalCash), 150}, {std::string(keys::kRestart), 1}};
    EXPECT_EQ(backend.transactions[0], expected);
    EXPECT_EQ(store.PendingCount(), 0u);
    EXPECT_TRUE(store.IsPersistent());
}

TEST_F(PreferenceStoreTest, AttachLoadsStoredValuesButKeepsChangesNotYetFlushed) {
    // Set before any backend exists, so the 1 loaded by Attach must not overwrite it, and the next
    // Flush has to write the 3.
    store.SetInt(keys::kSelectedPlayer, 3);
    FakeBackend& backend =
        Attach({{std::string(keys::kSelectedPlayer), 1}, {std::string(keys::kTotalCash), 900}});

    EXPECT_EQ(store.GetInt(keys::kSelectedPlayer), 3);
    EXPECT_EQ(store.GetInt(keys::kTotalCash), 900);
    store.Flush();
    EXPECT_EQ(backend.stored.at(std::string(keys::kSelectedPlayer)), 3);
}

TEST_F(PreferenceStoreTest, FailingWritesKeepChangesPendingAndSayOnceThatProgressIsNotSaved) {
    FakeBackend& backend = Attach({{std::string(keys::kTotalCash), 10000}});
    backend.failing = true;

    store.SetInt(keys::kTotalCash, 9950);
    // Every flush tries again: five here and one after the next change make the 6 attempts below,
    // yet only one line is logged.
    for (int frame = 0; frame < 5; ++frame)
        store.Flush();
    store.SetInt(keys::kSelectedPlayer, 2);
    store.Flush();

    EXPECT_EQ(store.GetInt(keys::kTotalCash), 9950); // the game goes on from memory
    EXPECT_FALSE(store.IsPersistent());
    // One entry per changed key, however many attempts have failed.
    EXPECT_EQ(store.PendingCount(), 2u);
    EXPECT_EQ(backend.attempts, 6);
    EXPECT_EQ(log.CountStartingWith("preferences:"), 1);
    EXPECT_TRUE(log.HasLine(kCannotWrite));

    backend.failing = false;
    // One successful write carries both pending keys and makes the store persistent again.
    store.Flush();
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(backend.stored.at(std::string(keys::kTotalCash)), 9950);
    EXPECT_EQ(backend.stored.at(std::string(keys::kSelectedPlayer)), 2);
    EXPECT_TRUE(log.HasLine("preferences: saving to /saves/prefs.db again"));

    // A new failure is a new spell and is reported again.
    backend.failing = true;
    store.SetInt(keys::kTotalCash, 1);
    store.Flush();
    // The longer prefix leaves out the line about saving again, which also starts with
    // "preferences:".
    EXPECT_EQ(log.CountStartingWith("preferences: cannot write"), 2);
}

} // namespace
} // namespace citybus
