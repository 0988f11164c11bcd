#include "menu/MenuNavigator.h"

#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/widgets/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace citybus {

namespace {

constexpr float kFrameMargin = 6.0f; ///< px around the focused button
constexpr float kBar = 4.0f;         ///< px thickness of the frame
/// Sideways distance counts this much more than distance along the move, so the focus goes to the
/// button in line before one nearer but off to the side.
constexpr float kSidewaysWeight = 2.5f;

constexpr glm::vec2 kCanvasMiddle{640.0f, 360.0f};

glm::vec2 Centre(const Button& button) { return glm::vec2(button.GetTransform().GetPosition()); }

/// The first in scene order among those nearest `point`.
Button* Nearest(const std::vector<Button*>& candidates, glm::vec2 point) {
    Button* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Button* button : candidates) {
        const glm::vec2 offset = Centre(*button) - point;
        const float distance = offset.x * offset.x + offset.y * offset.y;
        if (distance < bestDistance - 1.0f) {
            bestDistance = distance;
            best = button;
        }
    }
    return best;
}

bool Usable(const Button& button) {
    return button.interactable && button.IsActiveAndEnabled() &&
           button.GetGameObject().GetComponent<RectTransform>();
}

glm::vec2 DirectionOf(MenuCommand command) {
    switch (command) {
    case MenuCommand::Up: return {0, 1};
    case MenuCommand::Down: return {0, -1};
    case MenuCommand::Left: return {-1, 0};
    case MenuCommand::Right: return {1, 0};
    default: return {0, 0};
    }
}

} // namespace

std::vector<Button*> MenuNavigator::Candidates() const {
    std::vector<Button*> candidates;
    if (!Canvas) return candidates;
    const auto& layers = Canvas->GetTransform().Children();
    // The last layer with a usable button is the one on top.
    for (auto layer = layers.rbegin(); layer != layers.rend() && candidates.empty(); ++layer) {
        for (Button* button : (*layer)->GetGameObject().GetComponentsInChildren<Button>())
            if (Usable(*button)) candidates.push_back(button);
        if (!candidates.empty() && DrivingLayer && &(*layer)->GetGameObject() == DrivingLayer.Get())
            return {};
    }
    return candidates;
}

void MenuNavigator::Update() {
    const Input& input = GetApp().GetInput();
    for (std::size_t i = 0; i < Input::kMaxPointers; ++i)
        if (input.GetPointer(i).held) focused = Ref<Button>();
    std::vector<Button*> candidates;
    if (!GetApp().Slot<MenuNavigation>().suspended) {
        const MenuCommand commands[] = {MenuCommand::Up,    MenuCommand::Down,    MenuCommand::Left,
                                        MenuCommand::Right, MenuCommand::Confirm, MenuCommand::Back};
        for (MenuCommand command : commands) {
            if (!input.GetMenuCommandDown(command)) continue;
            if (command == MenuCommand::Back) {
                // The pad's B goes back like Escape wherever a menu has the keys (next frame's edge).
                if (!Candidates().empty()) GetApp().GetInput().PressBackKey();
                continue;
            }
            if (command == MenuCommand::Confirm && closeOverlay && closeOverlay()) continue;
            if (candidates.empty()) candidates = Candidates();
            if (candidates.empty()) break;
            const bool lost = !focused || std::find(candidates.begin(), candidates.end(), focused.Get()) ==
                                              candidates.end();
            if (lost) {
                // The first press only shows where the focus starts: the button nearest the middle
                // of the screen, where a panel keeps its main action.
                focused = Ref<Button>(Nearest(candidates, kCanvasMiddle));
                continue;
            }
            if (command == MenuCommand::Confirm)
                GetApp().QueueButtonPress(focused->GetGameObject().Path());
            else
                Move(command, candidates);
        }
    }
    // A focus on a button that went away (its panel closed, the drive went on) is dropped.
    if (focused && !Usable(*focused)) focused = Ref<Button>();
    if (focused && DrivingLayer &&
        focused->GetGameObject().GetTransform().IsChildOf(DrivingLayer->GetTransform()))
        focused = Ref<Button>();
    ShowFrame();
}

void MenuNavigator::Move(MenuCommand direction, const std::vector<Button*>& candidates) {
    const glm::vec2 from = Centre(*focused);
    const glm::vec2 along = DirectionOf(direction);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* button : candidates) {
        if (button == focused.Get()) continue;
        const glm::vec2 offset = Centre(*button) - from;
        const float forward = offset.x * along.x + offset.y * along.y;
        if (forward <= 1.0f) continue;
        const float sideways = std::abs(offset.x * along.y - offset.y * along.x);
        const float score = forward + kSidewaysWeight * sideways;
        if (score < bestScore) {
            bestScore = score;
            best = button;
        }
    }
    if (best) focused = Ref<Button>(best);
}

void MenuNavigator::ShowFrame() {
    // The scene makes the frame the canvas's last child, so it is drawn over every layer.
    if (!Frame) return;
    const RectTransform* rect = focused ? focused->GetGameObject().GetComponent<RectTransform>() : nullptr;
    if (!rect) {
        if (Frame->IsActiveSelf()) Frame->SetActive(false);
        return;
    }
    if (!Frame->IsActiveSelf()) Frame->SetActive(true);
    const auto corners = rect->GetWorldCorners();
    const glm::vec2 low = glm::vec2(corners[0]) - kFrameMargin;
    const glm::vec2 high = glm::vec2(corners[2]) + kFrameMargin;
    const glm::vec2 centre = (low + high) * 0.5f;
    const glm::vec2 size = high - low;
    Frame->GetTransform().SetPosition(glm::vec3(centre, 0.0f));
    struct Bar {
        glm::vec2 centre;
        glm::vec2 size;
    };
    const Bar bars[4] = {{{centre.x, low.y}, {size.x + kBar, kBar}},
                         {{centre.x, high.y}, {size.x + kBar, kBar}},
                         {{low.x, centre.y}, {kBar, size.y + kBar}},
                         {{high.x, centre.y}, {kBar, size.y + kBar}}};
    const auto& children = Frame->GetTransform().Children();
    for (std::size_t i = 0; i < children.size() && i < 4; ++i) {
        children[i]->SetPosition(glm::vec3(bars[i].centre, 0.0f));
        if (auto* barRect = children[i]->GetGameObject().GetComponent<RectTransform>())
            barRect->size = bars[i].size;
    }
}

} // namespace citybus
