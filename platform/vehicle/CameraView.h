#pragma once

namespace citybus {

/// The driving views the camera key cycles through, in order.
enum class CameraView { Chase, CloseChase, DriverSeat, High, Count };

/// The player's choice of view, kept in the application so it lasts while the game runs.
struct CameraViewChoice {
    CameraView view = CameraView::Chase;

    void Next() {
        view = static_cast<CameraView>((static_cast<int>(view) + 1) % static_cast<int>(CameraView::Count));
    }
};

} // namespace citybus
