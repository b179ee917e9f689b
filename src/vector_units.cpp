#include "vector_units.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "numeral_scan.h"
#include "numerals_avx512.h"
#include "sixteen_bytes.h"

namespace {

// The AVX-512 kernels stand on the sixteen-byte scan of SSE2.
static_assert(!avx512_kernels_built || chosen_lanes::unit == vector_unit::sse2);

// Whether the CPU has every extension the AVX-512 kernels are compiled for,
// and the operating system keeps their registers: the compilers' builtins
// check both. MSVC has no such builtin, so a build with it keeps to SSE2.
bool has_avx512() {
#if VALDREN_AVX512_KERNELS
#define VALDREN_CPU_HAS(name) __builtin_cpu_supports(#name),
  __builtin_cpu_init();
  const int has[] = {VALDREN_AVX512_EXTENSIONS(VALDREN_CPU_HAS, VALDREN_CPU_HAS)};
#undef VALDREN_CPU_HAS
  return std::all_of(std::begin(has), std::end(has), [](int one) { return one != 0; });
#else
  return false;
#endif
}

// Encryption's numerals are worked out with AVX-512 alone; on the other
// units each is copied from the writer's table.
constexpr numeral_kernels portable_kernels{vector_unit::portable, scan_blocks_a_byte_at_a_time,
                                           nullptr, 0};
constexpr numeral_kernels lane_kernels{chosen_lanes::unit, scan_blocks_in_lanes, nullptr, 0};
constexpr numeral_kernels avx512_kernels{vector_unit::avx512, scan_blocks_with_avx512,
                                         avx512_numerals_of_text,
                                         avx512_numerals_per_sixteen_bytes};

}  // namespace

std::vector<vector_unit> vector_units_here() {
  std::vector<vector_unit> units{vector_unit::portable};
  if constexpr (chosen_lanes::at_once) {
    units.push_back(chosen_lanes::unit);
  }
  if (avx512_kernels_built && has_avx512()) {
    units.push_back(vector_unit::avx512);
  }
  return units;
}

const numeral_kernels& numeral_kernels_on(vector_unit unit) {
  if (unit == vector_unit::avx512) {
    assert(avx512_kernels_built);
    return avx512_kernels;
  }
  if (unit != vector_unit::portable) {
    assert(unit == chosen_lanes::unit && chosen_lanes::at_once);
    return lane_kernels;
  }
  return portable_kernels;
}

const numeral_kernels& chosen_numeral_kernels() {
  static const numeral_kernels& chosen = numeral_kernels_on(vector_units_here().back());
  return chosen;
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
