#pragma once

#include "platform/Ref.h"
#include "platform/audio/AudioBackend.h"

#include <string>
#include <vector>

namespace citybus {

class Logger;

/// Audio for headless runs and tests: no device, only the state. Clips run on real time as they
/// would on a device, so one-shot clips end (`FinishedByBackend`) at their length and a paused
/// source keeps its place; what would be heard is readable after each `Sync`.
class NullAudioBackend : public AudioBackend {
public:
    explicit NullAudioBackend(Logger& log) : m_log(&log) {}

    void Sync(const std::vector<AudioSource*>& sources, const AudioFrame& frame) override;

    /// As of the last Sync: the source would be heard (audible and its clip exists).
    bool WouldBeHeard(const AudioSource& source) const;
    /// The clips that would be heard, in source order, as of the last Sync.
    std::vector<std::string> HeardClips() const;
    /// s into the source's clip, as of the last Sync.
    double PositionSeconds(const AudioSource& source) const;

private:
    struct Voice {
        Ref<AudioSource> source;
        std::string clip;
        unsigned startCount;
        double position; // s into the clip
        bool finished;
        bool heard;
    };
    const Voice* Find(const AudioSource& source) const;

    Logger* m_log;
    std::vector<Voice> m_voices;
};

} // namespace citybus
