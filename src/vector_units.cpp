#include "vector_units.h"

namespace {

// Whether the CPU has every AVX-512 extension the kernels use, and the
// operating system keeps their registers: the compilers' builtins check
// both. MSVC has no such builtin, so a build with it keeps to SSE2.
[[maybe_unused]] bool has_avx512() {
#if (defined(__x86_64__) || defined(_M_X64)) && defined(__GNUC__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512bw") != 0 && __builtin_cpu_supports("avx512cd") != 0 &&
         __builtin_cpu_supports("avx512vbmi") != 0 && __builtin_cpu_supports("avx512vbmi2") != 0;
#else
  return false;
#endif
}

}  // namespace

std::vector<vector_unit> vector_units_here() {
  std::vector<vector_unit> units{vector_unit::portable};
#if defined(VALDREN_SIXTEEN_BYTES_SSE2)
  units.push_back(vector_unit::sse2);
  if (has_avx512()) {
    units.push_back(vector_unit::avx512);
  }
#elif defined(VALDREN_SIXTEEN_BYTES_NEON)
  units.push_back(vector_unit::neon);
#endif
  return units;
}

vector_unit widest_vector_unit() {
  return vector_units_here().back();
}

std::string_view vector_unit_name(vector_unit unit) {
  switch (unit) {
    case vector_unit::portable:
      return "portable";
    case vector_unit::sse2:
      return "sse2";
    case vector_unit::neon:
      return "neon";
    case vector_unit::avx512:
      return "avx512";
  }
  return "unknown";
}
