#include "platform/gl/ProceduralTexture.h"
#include "platform/gl/SkyGradient.h"
#include "platform/gl/WidgetLayout.h"
#include "platform/gl/WindowBackdrop.h"
#include "platform/render/TextureCatalog.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "tests/support/TestApp.h"

#include <functional>
#include <glm/glm.hpp>

namespace citybus::test {
namespace {

glm::vec3 Texel(const ProceduralTexture& t, int row) {
    const std::size_t at = static_cast<std::size_t>(row * t.width + t.width / 2) * 4;
    return glm::vec3(t.rgba[at], t.rgba[at + 1], t.rgba[at + 2]) / 255.0f;
}

// The sky's vertices take their colours from the gradient as the GPU filtered it: the rows'
// centres exactly, linear between them, the end rows beyond; then the tint; below the horizon
// the fog or a darker haze. Only the direction counts, not its length.
TEST(SkyGradientTest, ReadsTheGradientAsTheTextureFilterDid) {
    const ProceduralTexture day = ProceduralTexture::Make(TextureCatalog::kSkyDay);
    ASSERT_GT(day.height, 2);
    const float rows = static_cast<float>(day.height);
    const glm::vec4 tint(0.9f, 0.8f, 1.0f, 1.0f);
    const glm::vec3 fog(0.5f, 0.6f, 0.7f);
    const auto along = [&](float y) { return glm::vec3(std::sqrt(1.0f - y * y), y, 0.0f) * 5.0f; };
    const glm::vec3 horizon = Texel(day, 0) * glm::vec3(tint),
                    zenith = Texel(day, day.height - 1) * glm::vec3(tint);
    struct Case {
        const char* what;
        glm::vec3 direction;
        bool fog;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {"on the horizon", along(0.0f), false, horizon},
        {"straight up", {0.0f, 2.0f, 0.0f}, false, zenith},
        {"the third row's centre", along(2.5f / rows), false, Texel(day, 2) * glm::vec3(tint)},
        {"between the third and fourth rows", along(2.75f / rows), false,
         glm::mix(Texel(day, 2), Texel(day, 3), 0.25f) * glm::vec3(tint)},
        {"below the horizon in fog", along(-0.3f), true, fog},
        {"below the horizon without fog", along(-0.3f), false, horizon * 0.85f},
        {"above the horizon in fog", along(2.5f / rows), true, Texel(day, 2) * glm::vec3(tint)},
    };
    for (const Case& c : cases) {
        const SkyGradient gradient(TextureCatalog::kSkyDay, tint, c.fog, fog);
        const glm::vec3 got = gradient.Along(c.direction);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-4f) << c.what << ", channel " << i;
    }
    // A texture the catalogue does not know draws white, so its sky is the tint.
    const glm::vec3 plain = SkyGradient("no-such-sky", tint, false, fog).Along(along(0.4f));
    EXPECT_NEAR(glm::distance(plain, glm::vec3(tint)), 0.0f, 1e-5f);
}

class BackdropTest : public TestApp {
protected:
    /// A canvas holding one widget built by `make` over `rect` (x, y, width, height in canvas px,
    /// centred), above an empty canvas object and under a later label.
    std::optional<WindowBackdrop> Find(const glm::vec4& rect, const std::function<void(GameObject&)>& make) {
        Build([&](Scene& s) {
            GameObject& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<RectTransform>().size = {1280.0f, 720.0f};
            canvas.GetTransform().SetPosition({640.0f, 360.0f, 0.0f});
            GameObject& widget = s.CreateObject("Widget", &canvas.GetTransform());
            widget.GetTransform().SetPosition({rect.x, rect.y, 0.0f});
            widget.AddComponent<RectTransform>().size = {rect.z, rect.w};
            make(widget);
            GameObject& label = s.CreateObject("Label", &canvas.GetTransform());
            label.GetTransform().SetPosition({640.0f, 360.0f, 0.0f});
            label.AddComponent<RectTransform>().size = {200.0f, 40.0f};
            label.AddComponent<Text>().text = "over it";
        });
        layout.Collect(scene(), CanvasScale(1280, 720));
        return WindowBackdrop::Find(layout, 1280, 720);
    }
    WidgetLayout layout;
};

// Only a plain, whole rectangle under everything else that covers the window is a backdrop: the
// 3D view takes it in (or is not drawn under it), so anything else taken for one would be lost.
TEST_F(BackdropTest, OnlyAPlainRectangleOverTheWholeWindowIsOne) {
    const glm::vec4 whole(640.0f, 360.0f, 1280.0f, 720.0f), bigger(640.0f, 360.0f, 1400.0f, 800.0f);
    const glm::vec4 veil(0.1f, 0.2f, 0.35f, 0.35f);
    const auto image = [&](const char* sprite, float fill = 1.0f) {
        return [sprite, fill, veil](GameObject& w) {
            Image& i = w.AddComponent<Image>();
            i.sprite = sprite;
            i.color = veil;
            i.fillAmount = fill;
        };
    };
    struct Case {
        const char* what;
        glm::vec4 rect;
        std::function<void(GameObject&)> make;
        bool backdrop;
    };
    const Case cases[] = {
        {"a plain backdrop", whole, image("menu-bg"), true},
        {"a plain backdrop reaching past the window", bigger, image("menu-bg"), true},
        {"a plain backdrop short of the window's edge",
         {640.0f, 361.0f, 1280.0f, 718.0f},
         image("menu-bg"),
         false},
        {"a rounded panel", whole, image("panel"), false},
        {"a round sprite", whole, image("coin"), false},
        {"a partly filled image", whole, image("menu-bg", 0.5f), false},
        {"a button", whole,
         [&](GameObject& w) {
             image("menu-bg")(w);
             w.AddComponent<Button>();
         },
         false},
        {"an image with its own text", whole,
         [&](GameObject& w) {
             image("menu-bg")(w);
             w.AddComponent<Text>().text = "on it";
         },
         false},
        {"text alone", whole, [](GameObject& w) { w.AddComponent<Text>().text = "words"; }, false},
    };
    for (const Case& c : cases) {
        const auto found = Find(c.rect, c.make);
        EXPECT_EQ(found.has_value(), c.backdrop) << c.what;
        if (!found) continue;
        EXPECT_EQ(found->widget->object->GetName(), "Widget") << c.what;
        // As painted: 8 bits a channel.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(found->color[i], std::round(veil[i] * 255.0f) / 255.0f, 1e-6f) << c.what;
    }
}

} // namespace
} // namespace citybus::test
