#include "platform/gl/WidgetLayout.h"

#include "platform/widgets/RectTransform.h"
#include "tests/support/TestApp.h"

#include <string>
#include <vector>

namespace citybus::test {
namespace {

class WidgetLayoutTest : public TestApp {
protected:
    std::vector<std::string> Names() {
        layout.Collect(scene(), CanvasScale(1280, 720));
        std::vector<std::string> names;
        for (const Widget& widget : layout.Widgets())
            names.push_back(widget.object->GetName());
        return names;
    }
    WidgetLayout layout;
};

// Drawing order is the hierarchy's, parents before children, whatever changed since the last
// frame: a widget under a plain object counts, an inactive branch does not, a moved one follows.
TEST_F(WidgetLayoutTest, WidgetsComeInHierarchyOrderAsTheSceneChanges) {
    Build([this](Scene& s) {
        GameObject& world = Object(s, "World");
        Object(s, "Tile", &world);
        Add<RectTransform>(s, "Sign", &world);
        GameObject& canvas = Object(s, "Canvas");
        canvas.AddComponent<RectTransform>();
        Add<RectTransform>(s, "A", &canvas);
        GameObject& b = Add<RectTransform>(s, "B", &canvas, false).GetGameObject();
        Add<RectTransform>(s, "C", &b);
        Add<RectTransform>(s, "D", &canvas);
    });
    EXPECT_EQ(Names(), (std::vector<std::string>{"Sign", "Canvas", "A", "D"}));

    scene().FindByPath("Canvas/B", true)->SetActive(true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Sign", "Canvas", "A", "B", "C", "D"}));

    scene().FindByPath("Canvas/A")->GetTransform().SetParent(&scene().FindByPath("Canvas/D")->GetTransform());
    scene().FindByPath("World")->SetActive(false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Canvas", "B", "C", "D", "A"}));
}

} // namespace
} // namespace citybus::test
