#pragma once

// One line per comparison: the figure, its floor, the ratio, the target and
// PASS or MISS. scripts/bench.sh counts the MISS lines.

#include <cstdio>

namespace verdict {

inline bool compare(const char *what, double measured, double floor, const char *unit, double targetRatio)
{
    const double ratio = floor > 0 ? measured / floor : 0;
    const bool met = floor > 0 && ratio <= targetRatio;
    std::printf("%-44s %10.3f %s  floor %10.3f %s  ratio %5.2fx  target <= %.2fx  %s\n", what, measured, unit, floor,
                unit, ratio, targetRatio, met ? "PASS" : "MISS");
    return met;
}

inline bool check(const char *what, double measured, const char *unit, double target)
{
    const bool met = measured <= target;
    std::printf("%-44s %10.2f %s  target <= %g  %s\n", what, measured, unit, target, met ? "PASS" : "MISS");
    return met;
}

} // namespace verdict
