#pragma once
// The reference friction factor of the pipe tests: Colebrook-White by plain
// fixed-point iteration on 1/sqrt(f), where the engine uses Newton's method.
#include <cmath>

namespace pipe_test {

inline double colebrook(double re, double rel_roughness) {
  double x = 7.0;  // 1/sqrt(f)
  for (int i = 0; i < 200; ++i)
    x = -2.0 * std::log10(rel_roughness / 3.7 + 2.51 * x / re);
  return 1.0 / (x * x);
}

}  // namespace pipe_test
