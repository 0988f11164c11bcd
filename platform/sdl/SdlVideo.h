#pragma once

namespace citybus {

/// Holds SDL's video subsystem started for as long as it lives. Starting it (the display
/// connection and its extensions) mostly waits on the display server, so the game does it early,
/// on the main thread, beside other work; windows opened later only count it up. A failure is
/// left for the window to meet and report.
class SdlVideo {
public:
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    bool Started() const { return m_started; }

private:
    bool m_started = false;
};

} // namespace citybus
