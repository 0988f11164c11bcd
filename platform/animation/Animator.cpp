/*
 * Keeps an object's parameters as a list of floats and runs its graph over them once per
 * LateUpdate. SetGraph lets the graph declare its parameters through AddParameter; game code then
 * sets them by name, and the graph reads them back and changes state during Evaluate. Lookups by
 * name and type go through Find, which warns about unknown ones.
 */
#include "platform/animation/Animator.h"

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/animation/AnimationGraph.h"

#include <algorithm>

namespace citybus {

namespace {
const char* TypeWord(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}
} // namespace

Animator::Animator() = default;

Animator::Animator(const Animator& other) : ComponentOf<Animator>(other) {
    if (other.m_graph) SetGraph(other.m_graph->Clone());
}

Animator::~Animator() = default;

// The old parameters must go before the new graph declares its own, because AddParameter appends
// without looking for duplicates. A null graph leaves the animator with no parameters and an empty
// state name.
void Animator::SetGraph(std::unique_ptr<AnimationGraph> graph) {
    m_graph = std::move(graph);
    m_parameters.clear();
    m_warned.clear();
    m_state.clear();
    m_stateTime = 0.0f;
    if (!m_graph) return;
    m_graph->DeclareParameters(*this);
    m_state = std::string(m_graph->DefaultState());
}

void Animator::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    m_parameters.push_back({std::move(name), type, defaultValue, defaultValue});
}

int Animator::Find(std::string_view name, AnimatorParameterType type) const {
    for (std::size_t i = 0; i < m_parameters.size(); ++i) {
        if (m_parameters[i].name == name && m_parameters[i].type == type) return static_cast<int>(i);
    }
    // Warnings are remembered by name alone, so asking for the same missing name with another type
    // logs nothing more.
    if (std::find(m_warned.begin(), m_warned.end(), name) == m_warned.end()) {
        m_warned.emplace_back(name);
        const std::string graph = m_graph ? std::string(m_graph->GetName()) + " graph" : "no graph";
        GetLog().Warning("Animator on " + GetGameObject().Path() + " (" + graph + "): no " + TypeWord(type) +
                         " parameter \"" + std::string(name) + "\"");
    }
    return -1;
}

bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
    return std::any_of(m_parameters.begin(), m_parameters.end(),
                       [&](const Parameter& p) { return p.name == name && p.type == type; });
}

void Animator::SetBool(std::string_view name, bool value) {
    const int i = Find(name, AnimatorParameterType::Bool);
    if (i >= 0) m_parameters[i].value = value ? 1.0f : 0.0f;
}

// An unknown parameter reads as false, and as 0 in GetFloat, so callers need no check of their
// own.
bool Animator::GetBool(std::string_view name) const {
    const int i = Find(name, AnimatorParameterType::Bool);
    return i >= 0 && m_parameters[i].value != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int i = Find(name, AnimatorParameterType::Float);
    if (i >= 0) m_parameters[i].value = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Find(name, AnimatorParameterType::Float);
    return i >= 0 ? m_parameters[i].value : 0.0f;
}

// A trigger is a flag, not a count: setting it twice before an evaluation still fires it once.
void Animator::SetTrigger(std::string_view name) {
    const int i = Find(name, AnimatorParameterType::Trigger);
    if (i >= 0) m_parameters[i].value = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
    const int i = Find(name, AnimatorParameterType::Trigger);
    if (i >= 0) m_parameters[i].value = 0.0f;
}

// The first caller to ask takes the trigger, so the order in which a graph tests its transitions
// decides which one wins.
bool Animator::ConsumeTrigger(std::string_view name) {
    const int i = Find(name, AnimatorParameterType::Trigger);
    if (i < 0 || m_parameters[i].value == 0.0f) return false;
    m_parameters[i].value = 0.0f;
    return true;
}

// Restarts the clock even when the animator is already in that state, unlike EnterState. An
// unknown state leaves the current state and its clock untouched.
void Animator::Play(std::string_view stateName) {
    if (!m_graph || !m_graph->HasState(stateName)) {
        const std::string graph = m_graph ? std::string(m_graph->GetName()) + " graph" : "no graph";
        GetLog().Warning("Animator on " + GetGameObject().Path() + " (" + graph + "): no state \"" +
                         std::string(stateName) + "\"");
        return;
    }
    m_state = std::string(stateName);
    m_stateTime = 0.0f;
    m_graph->OnPlay(stateName);
}

void Animator::EnterState(std::string_view stateName) {
    if (m_state == stateName) return;
    m_state = std::string(stateName);
    m_stateTime = 0.0f;
}

// The clock advances before the graph runs, so after Play a step of 0.02 s is seen as state time
// 0.02. A state entered during the update starts at 0 and first gains time in the next evaluation.
void Animator::Evaluate(float seconds) {
    if (!m_graph) return;
    m_stateTime += seconds;
    m_graph->Update(*this, GetTransform(), seconds);
    // This also drops a trigger set while the graph was updating, so that one is not carried to
    // the next evaluation.
    for (Parameter& parameter : m_parameters)
        if (parameter.type == AnimatorParameterType::Trigger) parameter.value = 0.0f;
}

void Animator::LateUpdate() { Evaluate(GetApp().GetTime().GetDeltaTime()); }

} // namespace citybus
