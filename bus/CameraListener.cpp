/*
 * Compares the scene's cameras each LateUpdate and gives the winner's position and right axis to
 * the audio listener.
 */
#include "bus/CameraListener.h"

#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Camera.h"

namespace citybus {

void CameraListener::LateUpdate() {
    const Camera* listener = nullptr;
    for (const Camera* camera : GetScene().FindObjectsOfType<Camera>()) {
        if (!camera->IsEnabled() || camera->orthographic) continue;
        const float area = camera->rect.z * camera->rect.w;
        const float best = listener ? listener->rect.z * listener->rect.w : -1.0f;
        // A full view (1 x 1 = 1) beats an inset of 0.5 x 0.5 = 0.25. The starting -1 lets even a
        // zero-area camera win first.
        if (area > best || (area == best && camera->depth >= listener->depth)) listener = camera;
    }
    if (listener)
        AudioListener::SetListener(GetApp(), listener->GetTransform().GetPosition(),
                                   listener->GetTransform().Right());
}

} // namespace citybus
