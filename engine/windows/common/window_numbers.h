// The numbers of the engine's analysis windows in the registry.  The first six are the host's (PBShowDlgbox);
// the others are the engine's own and never reach the host.
#pragma once

namespace pelta::engine::windows {

inline constexpr int kWindowDistribution = 12;  // weight distribution
inline constexpr int kWindow3D = 13;            // 3D surface
inline constexpr int kWindowDynamicCurves = 24; // comparison of dynamic curves
inline constexpr int kWindowStabilogram = 34;
inline constexpr int kWindowPostureTrace = 35;
inline constexpr int kWindowSpectrum = 36;

inline constexpr int kWindowMeasuringTool = 100;
inline constexpr int kWindowCurvesLeftRight = 101;
inline constexpr int kWindowCurvesSpeed = 102;
inline constexpr int kWindowPostureComparison = 103;

} // namespace pelta::engine::windows
