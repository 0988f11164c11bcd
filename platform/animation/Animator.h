#pragma once

#include "platform/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace citybus {

class AnimationGraph;

enum class AnimatorParameterType { Float, Bool, Trigger };

/// The animation controller of one object: named parameters that game code sets, and a small
/// graph (scene content) that reads them and moves the object's transforms. The graph runs after
/// Update and the delayed calls, so a parameter set anywhere in a frame shows in that frame.
/// A disabled animator holds its pose and its parameters.
///
/// A trigger is seen by the graph's next evaluation and dropped after it, used or not, so a stale
/// trigger never fires a transition later. A parameter the graph does not have, or of another
/// type, is a content error: one warning per name, and the call does nothing.
class Animator : public ComponentOf<Animator> {
    CITYBUS_COMPONENT(Animator)
public:
    Animator();
    /// A clone gets a fresh copy of the graph in its default state, with default parameters.
    Animator(const Animator& other);
    ~Animator() override;

    /// Sets the content: declares the graph's parameters and enters its default state.
    void SetGraph(std::unique_ptr<AnimationGraph> graph);
    AnimationGraph* GetGraph() const { return m_graph.get(); }
    template <class T> T* GetGraph() const { return dynamic_cast<T*>(m_graph.get()); }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name, AnimatorParameterType type) const;

    /// Jumps to a state of the graph; its clock starts from 0.
    void Play(std::string_view stateName);
    const std::string& GetCurrentStateName() const { return m_state; }
    bool IsInState(std::string_view stateName) const { return m_state == stateName; }
    float GetStateTime() const { return m_stateTime; } ///< s of scaled time in the current state

    // Used by graphs while they evaluate.
    void AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.0f);
    /// True when the trigger was set since the last evaluation; clears it.
    bool ConsumeTrigger(std::string_view name);
    /// Moves to a state (its clock restarts) unless the animator is in it already.
    void EnterState(std::string_view stateName);

    /// Runs the graph by `seconds`; LateUpdate calls it with the frame's scaled time.
    void Evaluate(float seconds);
    void LateUpdate() override;

private:
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        float value;
        float defaultValue;
    };
    /// The parameter's index, or -1 after a warning naming what was asked for.
    int Find(std::string_view name, AnimatorParameterType type) const;

    std::unique_ptr<AnimationGraph> m_graph;
    std::vector<Parameter> m_parameters;
    std::string m_state;
    float m_stateTime = 0.0f;
    mutable std::vector<std::string> m_warned; // names already reported, so a per-frame call warns once
};

} // namespace citybus
