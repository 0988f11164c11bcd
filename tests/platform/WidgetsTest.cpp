/*
 * Exercises buttons, text labels and rectangles in a small Canvas/Menu/Play/Label tree. Panel is
 * the target that the button calls by method name: it exposes two methods through its invoke table
 * and records the calls in order, so a test reads from that record what a click did. Clicks come
 * either straight from Click or from a queued path that waits for the next frame.
 */
#include "platform/widgets/Button.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "tests/support/TestApp.h"

namespace citybus::test {
namespace {

class Panel : public ComponentOf<Panel> {
    CITYBUS_COMPONENT(Panel)
public:
    std::vector<std::string> clicks;
    void OnClickPlay() { clicks.push_back("play"); }
    void Choose(int value) { clicks.push_back("choose " + std::to_string(value)); }
    const InvokeTable& Invokables() const override {
        // Built on first use and shared by the panels; the entries hold method pointers rather
        // than an instance, so the same table serves a cloned panel.
        static const InvokeTable table{InvokableOf<Panel>::Of("OnClickPlay", &Panel::OnClickPlay),
                                       InvokableOf<Panel>::Of("Choose", &Panel::Choose)};
        return table;
    }
};

class WidgetsTest : public TestApp {
protected:
    void SetUp() override {
        Build([this](Scene& s) {
            GameObject& canvas = s.CreateObject("Canvas");
            menu = &s.CreateObject("Menu", &canvas.GetTransform()).AddComponent<Panel>();
            GameObject& play = s.CreateObject("Play", &menu->GetTransform());
            button = &play.AddComponent<Button>();
            button->Bind(*menu, "OnClickPlay");
            button->Bind(*menu, "Choose", 2);
            s.CreateObject("Label", &play.GetTransform()).AddComponent<Text>().text = "PLAY";
        });
    }
    Panel* menu = nullptr;
    Button* button = nullptr;
};

TEST_F(WidgetsTest, PressByPathRunsBoundThenRuntimeListenersInTheInputPhase) {
    int runtime = 0;
    button->AddListener([&] { ++runtime; });
    app.QueueButtonPress("Canvas/Menu/Play");
    // Queuing alone calls nothing; the press is carried out in the frame stepped below.
    EXPECT_TRUE(menu->clicks.empty());
    StepFrames(1);
    EXPECT_EQ(menu->clicks, (std::vector<std::string>{"play", "choose 2"}));
    EXPECT_EQ(runtime, 1);
}

TEST_F(WidgetsTest, RemoveAllListenersKeepsTheSceneBoundOnes) {
    int runtime = 0;
    button->AddListener([&] { ++runtime; });
    button->RemoveAllListeners();
    button->Click();
    EXPECT_EQ(runtime, 0);
    EXPECT_EQ(menu->clicks.size(), 2u);
}

TEST_F(WidgetsTest, InactiveOrMissingButtonsAreNotPressed) {
    menu->GetGameObject().SetActive(false);
    app.QueueButtonPress("Canvas/Menu/Play");
    app.QueueButtonPress("Canvas/Nope");
    StepFrames(1);
    EXPECT_TRUE(menu->clicks.empty());
    EXPECT_EQ(app.GetLog().CountStartingWith("press: no active button at "), 2);
}

TEST_F(WidgetsTest, FirstLabelBelowAPanelAndWorldCorners) {
    EXPECT_EQ(menu->GetComponentInChildren<Text>()->text, "PLAY");
    RectTransform& rect = menu->GetGameObject().AddComponent<RectTransform>();
    rect.size = {200, 100};
    menu->GetTransform().SetPosition({640, 360, 0});
    const auto corners = rect.GetWorldCorners();
    // The rectangle is centred on its position: 640 - 200 / 2 = 540 and 360 - 100 / 2 = 310, with
    // the opposite corner at 740, 410.
    EXPECT_EQ(corners[0], glm::vec3(540, 310, 0));
    EXPECT_EQ(corners[2], glm::vec3(740, 410, 0));
    EXPECT_TRUE(rect.Contains({600, 400}));
    EXPECT_FALSE(rect.Contains({500, 400}));
}

TEST_F(WidgetsTest, ClonedButtonCallsItsClonedTarget) {
    GameObject& copy = scene().Instantiate(menu->GetGameObject());
    // Child 0 of the copy is the cloned Play object, whose bindings must lead to the cloned Panel
    // and not back to the original.
    copy.GetTransform().GetChild(0).GetGameObject().GetComponent<Button>()->Click();
    EXPECT_TRUE(menu->clicks.empty());
    EXPECT_EQ(copy.GetComponent<Panel>()->clicks.size(), 2u);
}

} // namespace
} // namespace citybus::test
