#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace citybus {

class Application;
class AudioSource;
class Logger;
struct AudioClipInfo;

/// What a backend needs besides the sources, once per frame.
struct AudioFrame {
    bool globalPause = false;      ///< AudioListener's pause: every source falls silent and holds its place
    float masterVolume = 1.0f;     ///< 0..1
    float musicVolume = 1.0f;      ///< 0..1, sources on the music channel
    float effectsVolume = 1.0f;    ///< 0..1, every other source
    float realDeltaSeconds = 0.0f; ///< s of unscaled time since the last frame; sound runs on real time
    bool hasListener = false;      ///< a camera to hear from; without one spatial sources play centred
    glm::vec3 listenerPosition{0.0f};
    glm::vec3 listenerRight{1.0f, 0.0f, 0.0f}; ///< unit
};

/// Turns the audio sources of the scene into sound. The frontend calls `Update` once per frame
/// after `Application::Step`; the backend matches sources to its voices, starts a clip again when
/// a source was played again, and reports one-shot clips that ended (`FinishedByBackend`).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Hands over the audio sources on active objects of the current scene, the global switches
    /// and the listener (`AudioListener::SetListener`).
    void Update(Application& app);
    virtual void Sync(const std::vector<AudioSource*>& sources, const AudioFrame& frame) = 0;

    /// Whether a source can be heard: playing, not paused, not muted, enabled, and no global pause.
    static bool IsAudible(const AudioSource& source, bool globalPause);
    /// Whether its clip moves on: like audible, but a muted source keeps running silently.
    static bool IsAdvancing(const AudioSource& source, bool globalPause);

protected:
    /// The source's clip, or null: no clip named, or a name that is not a clip (logged once per name).
    const AudioClipInfo* LookUpClip(const AudioSource& source, Logger& log);

private:
    std::vector<std::string> m_reportedClips;
};

} // namespace citybus
