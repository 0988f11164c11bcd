#include "hud/SaveNotice.h"
#include "platform/PreferenceBackend.h"
#include "platform/PreferenceStore.h"

#include "tests/support/TestApp.h"

namespace citybus::test {
namespace {

/// Storage that can be switched between failing and working, like a data directory that fills up.
class SwitchableBackend final : public PreferenceBackend {
public:
    explicit SwitchableBackend(bool* failing) : m_failing(failing) {}
    std::vector<Entry> LoadAll() override { return {}; }
    bool Write(const std::vector<Entry>&) override { return !*m_failing; }
    std::string Describe() const override { return "/saves/prefs.db"; }
    std::string LastError() const override { return "database or disk is full"; }
    bool IsWritable() const override { return !*m_failing; }

private:
    bool* m_failing;
};

class SaveNoticeTest : public TestApp {
protected:
    void SetUp() override {
        BuildEmpty();
        GameObject& canvas = Spawn("Canvas");
        line = &Spawn("SaveNotice", &canvas.GetTransform());
        line->SetActive(false);
        // The component sits on the canvas and not on the line, so hiding the line does not stop
        // the component that must show it again.
        canvas.AddComponent<SaveNotice>().notice = line;
    }
    GameObject* line = nullptr;
};

TEST_F(SaveNoticeTest, ShowsWhileSavingFailsAndHidesOnceItWorksAgain) {
    StepFrames(2);
    EXPECT_FALSE(line->IsActiveSelf()) << "a memory-only store is no failure";

    bool failing = true;
    app.GetPrefs().Attach(std::make_unique<SwitchableBackend>(&failing), app.GetLog());
    StepFrames(2);
    EXPECT_TRUE(line->IsActiveSelf());

    failing = false;
    // Gives the store something new to write now that writes succeed.
    app.GetPrefs().SetInt("TotalCash", 5);
    StepFrames(2);
    EXPECT_FALSE(line->IsActiveSelf());
}

} // namespace
} // namespace citybus::test
