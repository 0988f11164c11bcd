#pragma once

#include <cmath>
#include <vector>

namespace citybus::test {

/// Strongest frequency between `low` and `high` Hz of mono samples, in 0.5 Hz steps (Goertzel over
/// a Hann window, so strong neighbours don't leak in).
inline float DominantHz(const std::vector<float>& samples, float rate, float low, float high) {
    constexpr double kPi = 3.14159265358979;
    float best = low;
    double bestPower = -1.0;
    for (float hz = low; hz <= high; hz += 0.5f) {
        const double coeff = 2.0 * std::cos(2.0 * kPi * hz / rate);
        double s1 = 0.0, s2 = 0.0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double window =
                0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / (samples.size() - 1));
            const double s = samples[i] * window + coeff * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = hz;
        }
    }
    return best;
}

} // namespace citybus::test
