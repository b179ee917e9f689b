// Micro-benchmarks of the numeral conversions and the reads that decryption
// runs once per byte.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "binary_numerals.h"
#include "console_input.h"
#include "numeral_scan.h"
#include "redirected_console.h"

namespace {

// Numerals as encryption writes them for printable text under "+ 3".
std::vector<std::string> sample_numerals(std::size_t count) {
  std::mt19937 random(1);
  std::vector<std::string> numerals;
  for (std::size_t i = 0; i < count; ++i) {
    numerals.push_back(std::to_string(Decimal_to_Binary(static_cast<int>(35 + random() % 95))));
  }
  return numerals;
}

void BM_Decimal_to_Binary(benchmark::State& state) {
  int value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Decimal_to_Binary(value));
    value = (value + 1) & 1023;
  }
}
BENCHMARK(BM_Decimal_to_Binary);

void BM_Binary_to_Decimal(benchmark::State& state) {
  const std::vector<std::string> numerals = sample_numerals(4096);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Binary_to_Decimal(numerals[next]));
    next = (next + 1) % numerals.size();
  }
}
BENCHMARK(BM_Binary_to_Decimal);

// A line of numerals, each followed by a space, read word by word. The
// program's buffer is set up once per pass over the line, outside the time
// measured, since the program sets it up once per run.
void BM_short_input_string_word(benchmark::State& state) {
  std::string line;
  for (const std::string& numeral : sample_numerals(1 << 20)) {
    line += numeral + ' ';
  }
  std::optional<redirected_console> console;
  std::int64_t words = 0;
  for (auto _ : state) {
    if (!console || std::cin.fail()) {
      state.PauseTiming();
      console.reset();
      console.emplace(line);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(short_input_string_word());
    ++words;
  }
  state.SetItemsProcessed(words);
}
BENCHMARK(BM_short_input_string_word);

// Numerals converted where they lie, as decryption takes them from its
// input buffer: a block's worth, on each vector unit the CPU has.
void BM_low_bytes_of_spaced_numerals(benchmark::State& state) {
  const auto unit = static_cast<vector_unit>(state.range(0));
  const std::vector<vector_unit> here = vector_units_here();
  if (std::find(here.begin(), here.end(), unit) == here.end()) {
    state.SkipWithError("not on this CPU");
    return;
  }
  state.SetLabel(std::string(vector_unit_name(unit)));
  constexpr std::size_t before = scannable_bytes::readable_before;
  std::string numerals(before, '1');
  for (const std::string& numeral : sample_numerals(1 << 15)) {
    numerals += ' ' + numeral;
  }
  numerals += " \n";
  const scannable_bytes scanned_bytes =
      scannable(std::string_view(numerals).substr(before), numerals.data());
  std::string out(numerals.size(), '\0');
  std::int64_t converted = 0;
  for (auto _ : state) {
    const numeral_scan scanned = low_bytes_of_spaced_numerals(
        scanned_bytes, out.data(), out.data() + out.size(), numeral_kernels_on(unit));
    benchmark::DoNotOptimize(scanned);
    converted += scanned.out - out.data();
  }
  state.SetItemsProcessed(converted);
}
BENCHMARK(BM_low_bytes_of_spaced_numerals)
    ->Arg(static_cast<int>(vector_unit::portable))
    ->Arg(static_cast<int>(vector_unit::sse2))
    ->Arg(static_cast<int>(vector_unit::neon))
    ->Arg(static_cast<int>(vector_unit::avx512));

// Lines of a given length, one read per iteration.
void BM_short_input_string_line(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  const std::string line = std::string(length, 'a') + '\n';
  std::string input;
  for (std::size_t lines = std::max<std::size_t>(1, (16 << 20) / line.size()); lines > 0; --lines) {
    input += line;
  }
  std::optional<redirected_console> console;
  for (auto _ : state) {
    if (!console || std::cin.peek() == EOF) {
      state.PauseTiming();
      console.reset();
      console.emplace(input);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(short_input_string_line());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_short_input_string_line)->Arg(64)->Arg(1 << 20);

}  // namespace
