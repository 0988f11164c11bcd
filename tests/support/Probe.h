#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

#include <string>
#include <vector>

namespace citybus::test {

/// Records its lifecycle calls as "object:Event" into a journal the test owns.
class Probe : public ComponentOf<Probe> {
    CITYBUS_COMPONENT(Probe)
public:
    std::vector<std::string>* journal = nullptr;
    bool logFrames = false;  ///< also record FixedUpdate, Update and LateUpdate
    Ref<GameObject> partner; ///< an editor-style reference, remapped into clones

    void RemapReferences(const ReferenceMap& map) override { partner.Remap(map); }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        if (logFrames) Note("FixedUpdate");
    }
    void Update() override {
        if (logFrames) Note("Update");
    }
    void LateUpdate() override {
        if (logFrames) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* event) {
        if (journal) journal->push_back(GetGameObject().GetName() + ":" + event);
    }
};

} // namespace citybus::test
