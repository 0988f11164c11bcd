/*
 * Drives PointerRouter with pointer events in window pixels and watches a play counter, hover and
 * press states, ads and a scrollbar to see where each event lands. Tests name positions in canvas
 * units and Window converts them, so the same spot on the button can be hit at any window size.
 * The router works from what Refresh last gathered, and clicks reach their buttons when the next
 * frame is stepped, which is why Click does refresh, down, up and one frame in that order.
 */
#include "platform/gl/PointerRouter.h"

#include "platform/ads/AdPlatform.h"
#include "platform/gl/AdLayout.h"
#include "platform/widgets/Scrollbar.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/TestApp.h"

namespace citybus::test {
namespace {

/// Widgets without a window: pointer events in window pixels, presses seen through the frame.
class PointerRouterTest : public TestApp {
protected:
    void SetUp() override {
        Build([this](Scene& s) {
            BuildRenderFixture(s, 0);
            counter = s.FindObjectOfType<PlayCounter>();
        });
        Resize(1280, 720);
    }
    // The input, the router and Window must agree on one size, so the scale is replaced first and
    // then handed on.
    void Resize(int width, int height) {
        scale = CanvasScale(width, height);
        app.GetInput().SetScreenSize(width, height);
        router.Refresh(scale);
    }
    // Canvas y grows upwards and window y downwards: canvas y 0 becomes the window's full height,
    // its bottom edge.
    glm::vec2 Window(float canvasX, float canvasY) const {
        return {canvasX * scale.ScaleX(), scale.WindowHeight() - canvasY * scale.ScaleY()};
    }
    /// A press and release, then the frame that dispatches what they pressed.
    void Click(glm::vec2 down, glm::vec2 up) {
        router.Refresh(scale);
        router.Down(0, down);
        router.Up(0, up);
        StepFrames(1);
    }
    void Click(glm::vec2 at) { Click(at, at); }
    GameObject& Object(const char* path) { return *scene().FindByPath(path, true); }

    PointerRouter router{app};
    CanvasScale scale;
    PlayCounter* counter = nullptr;
    using L = RenderFixtureLayout;
    // The button's centre in canvas units; tests offset from it to hit near an edge or to miss.
    const glm::vec2 kButton{L::kButtonX, L::kButtonY};
};

TEST_F(PointerRouterTest, AClickIsAPressAndReleaseOnTheSameButton) {
    Click(Window(kButton.x, kButton.y));
    EXPECT_EQ(counter->plays, 1);
    // Dragged off before letting go: not a click.
    Click(Window(kButton.x, kButton.y), Window(kButton.x + 300, kButton.y));
    EXPECT_EQ(counter->plays, 1);
}

TEST_F(PointerRouterTest, WhatIsOnTopDecides) {
    struct Row {
        const char* what;
        std::function<void(Scene&)> change;
        int plays;
    };
    const Row rows[] = {
        {"the label on the button passes the click on", [](Scene&) {}, 1},
        {"a button that cannot be pressed takes nothing",
         [](Scene& s) { s.FindByPath("Canvas/Menu/Play")->GetComponent<Button>()->interactable = false; }, 0},
        {"an inactive button takes nothing",
         [](Scene& s) { s.FindByPath("Canvas/Menu/Play")->SetActive(false); }, 0},
        {"a panel drawn over the button hides it",
         [](Scene& s) {
             AddWidget(s, "Cover", nullptr, L::kButtonX, L::kButtonY, 400, 300).AddComponent<Image>().sprite =
                 "panel";
         },
         0},
        {"an invisible image over it does not",
         [](Scene& s) {
             AddWidget(s, "Glass", nullptr, L::kButtonX, L::kButtonY, 400, 300)
                 .AddComponent<Image>()
                 .color.a = 0.0f;
         },
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh scene for each row undoes the previous row's change and starts the count at
        // zero; the counter pointer has to be fetched again because it belonged to the old scene.
        Build([this](Scene& s) {
            BuildRenderFixture(s, 0);
            counter = s.FindObjectOfType<PlayCounter>();
        });
        row.change(scene());
        Click(Window(kButton.x, kButton.y));
        EXPECT_EQ(counter->plays, row.plays);
    }
}

TEST_F(PointerRouterTest, TheCanvasStretchesWithTheWindow) {
    Resize(1920, 800);
    // 45 percent of the width from the centre is just inside the right edge, at 50 percent, so a
    // small error in the horizontal scale would miss.
    Click(Window(kButton.x + L::kButtonWidth * 0.45f, kButton.y));
    EXPECT_EQ(counter->plays, 1);
    const Pointer& mouse = app.GetInput().GetPointer(0);
    // The pointer that scripts read is in canvas units, not the window pixels fed to the router.
    EXPECT_NEAR(mouse.x, kButton.x + L::kButtonWidth * 0.45f, 0.01f);
    EXPECT_NEAR(mouse.y, kButton.y, 0.01f);
}

TEST_F(PointerRouterTest, AFullScreenAdTakesThePointerUntilItsCloseButton) {
    LocalAdNetwork& ads = AdPlatform::Of(app).Network();
    ads.Initialize(std::string("video-game"));
    ads.Show();
    // The ad appeared after the last refresh, so the router has to gather again before it can
    // block the button.
    router.Refresh(scale);
    ASSERT_EQ(ads.OnScreen().size(), 1u);
    Click(Window(kButton.x, kButton.y));
    EXPECT_EQ(counter->plays, 0);
    const glm::vec4 close = AdLayout::CloseButton(ads.OnScreen().front());
    // Ad rects are already in window pixels, so the centre of the close button goes in without
    // Window.
    Click({close.x + close.z / 2, close.y + close.w / 2});
    EXPECT_TRUE(ads.OnScreen().empty());
    Click(Window(kButton.x, kButton.y));
    EXPECT_EQ(counter->plays, 1);
}

TEST_F(PointerRouterTest, DraggingAScrollbarSetsItsValue) {
    Scrollbar& bar = AddWidget(scene(), "Bar", nullptr, 1000, 360, 30, 400).AddComponent<Scrollbar>();
    std::vector<float> told;
    bar.AddListener([&](float value) { told.push_back(value); });
    router.Refresh(scale);
    router.Down(0, Window(1000, 360));
    router.Move(0, Window(1000, 660)); // past the top
    router.Up(0, Window(1000, 660));
    // The bar is 400 high around y 360, so it spans 160 to 560: pressing the middle gives 0.5 and
    // 660 is clamped to 1. Releasing at the same place reports nothing more.
    EXPECT_EQ(told, (std::vector<float>{0.5f, 1.0f}));
}

TEST_F(PointerRouterTest, HoverAndPressStatesFollowThePointer) {
    const Button* play = Object("Canvas/Menu/Play").GetComponent<Button>();
    router.Move(0, Window(kButton.x, kButton.y));
    EXPECT_EQ(router.Hovered(), play);
    router.Down(0, Window(kButton.x, kButton.y));
    EXPECT_TRUE(router.IsPressed(*play));
    // Sliding off a held button clears both its pressed look and the hover.
    router.Move(0, Window(900, 300));
    EXPECT_FALSE(router.IsPressed(*play));
    EXPECT_EQ(router.Hovered(), nullptr);
    // Cancelling forgets the held press, so coming back over the button does not show it pressed
    // again.
    router.CancelAll();
    router.Move(0, Window(kButton.x, kButton.y));
    EXPECT_FALSE(router.IsPressed(*play));
}

} // namespace
} // namespace citybus::test
