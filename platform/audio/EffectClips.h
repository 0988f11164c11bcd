#pragma once

#include <vector>

namespace citybus::clips {

// The bus's and the world's short sounds. Each fills `out` (already sized to the clip's length)
// with mono samples in -1..1 at `rate` Hz; loops come out seamless. Deterministic.
void Horn(std::vector<float>& out, float rate);
void AirBrake(std::vector<float>& out, float rate);
void DoorOpen(std::vector<float>& out, float rate);
void DoorClose(std::vector<float>& out, float rate);
void ReverseBeeper(std::vector<float>& out, float rate);
void TyreSqueal(std::vector<float>& out, float rate);
void Thud(std::vector<float>& out, float rate);
void TollBarrier(std::vector<float>& out, float rate);
void Chime(std::vector<float>& out, float rate);
void Click(std::vector<float>& out, float rate);
void Starter(std::vector<float>& out, float rate);
void EngineStop(std::vector<float>& out, float rate);
void CityHum(std::vector<float>& out, float rate);
void Wind(std::vector<float>& out, float rate);
void Birds(std::vector<float>& out, float rate);

} // namespace citybus::clips
