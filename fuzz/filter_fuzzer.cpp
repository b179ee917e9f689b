// Feeds arbitrary bytes to the program as a filter: the header makes its
// arguments, a command, a key in one argument or two, a `--`, files, a
// missing one and standard input among them, and the body is the stream
// that the files and standard input hold between them, split where the
// header says. The whole run, through the program's own buffers, must write
// exactly the output and the errors, and end with the status, of the plain
// reference, with no sanitizer tripping.
//
// Seven bytes set the run up, then the body:
// 1: bits 0-1, encrypt (0), decrypt (1), decrypt with each byte of the
//    stream but white space made a binary digit (3), or arguments taken
//    from the body (2: split at its zero bytes, up to six, the rest
//    standard input, with files "a" and "-h" to name); bit 2, the key in
//    two arguments; bit 3, a `--` before the files; bits 4-5, one to four
//    sources; bit 6, a file that isn't there among them; bit 7, one of them
//    standard input.
// 2, 3: the key's amount, a signed 16-bit number, big-endian.
// 4: bits 0-4, the chunk size of every read: 1 to 24, or one of 4095,
//    4096, 4097, 65536, the block size and one either side of it, and
//    8192 (chosen by bits 0-2 alone for a long stream); bit 5, the sign '-' rather than '+'; bits
//    6-7, the amount as it is, times 65536, or near the top or the bottom of the int range.
// 5: bits 0-2, the output buffer's size (the program's own, or 1, 2, 3, 7,
//    8, 64, 4096 bytes); where bits 6 and 7 are set, bits 3-5 make the
//    stream long, the body repeated: none, or to fill the output chunk with numerals of 8 or of
//    9 bytes, the output chunk, a block, a block and a chunk, two blocks,
//    4096 bytes,
// 6: plus this, a signed byte, so that a stream ends on a boundary or a
//    few bytes either side.
// 7: where the sources are split from even parts, and which is standard
//    input and where the missing file stands; bit 7, after a `--`, a first
//    file named `--`.
// Where the input ends in read_failure.h's four bytes, the source that
// holds the place in the stream they say fails there, and the program
// must tell its error and go on to the sources after it.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "as_numerals.h"
#include "in_process_filter.h"
#include "input_buffer.h"
#include "output_buffer.h"
#include "read_failure.h"
#include "report_difference.h"

namespace {

constexpr std::size_t header_size = 7;

constexpr std::size_t block = input_buffer::default_block_size;
constexpr std::size_t output_chunk = output_buffer::default_buffer_size;

// Reads of a byte up, and the large ones that cut a block or a chunk. A
// long stream is read in large pieces only, since a byte at a time it
// would take a second.
std::size_t chunk_size(std::uint8_t byte, bool long_stream) {
  constexpr std::size_t large[] = {4095, 4096, 4097, 65536, block - 1, block, block + 1, 8192};
  const unsigned five_bits = byte & 0x1F;
  return five_bits < 24 && !long_stream ? 1 + five_bits : large[five_bits % 8];
}

constexpr std::size_t output_sizes[] = {output_chunk, 1, 2, 3, 7, 8, 64, 4096};

// The stream's length where the header makes it long, which it does a
// quarter of the time: with seven in eight streams long, each read a byte
// at a time as often as a short one, the target ran 9 inputs a second;
// with this, large reads for them and the reference's numerals worked out
// once, 348. Each length is a boundary where the work is cut, before the
// signed offset of the sixth byte. A byte's numeral of seven digits and
// its space take 8 bytes of output, so 8192 bytes of text fill the output
// chunk.
std::size_t long_stream_size(std::uint8_t byte, std::int8_t offset) {
  constexpr std::size_t sizes[] = {0,
                                   output_chunk / 8,
                                   output_chunk / 9 + 1,
                                   output_chunk,
                                   block,
                                   block + output_chunk,
                                   2 * block,
                                   4096};
  if ((byte & 0xC0) != 0xC0) {
    return 0;
  }
  const std::size_t size = sizes[(byte >> 3) % 8];
  return size == 0 ? 0 : static_cast<std::size_t>(static_cast<long long>(size) + offset);
}

// `body` repeated up to `size` bytes, the last cut short.
std::string repeated(std::string_view body, std::size_t size) {
  std::string stream;
  if (body.empty()) {
    return stream;
  }
  stream.reserve(size);
  while (stream.size() < size) {
    stream.append(body.substr(0, size - stream.size()));
  }
  return stream;
}

// The key from the second to the fourth byte: a signed 16-bit amount,
// scaled or put near an int limit by the fourth byte's top bits.
std::vector<std::string> key_arguments(const std::uint8_t* header) {
  const auto amount16 = static_cast<std::int16_t>(header[1] << 8 | header[2]);
  long long amount = amount16;
  switch (header[3] >> 6) {
    case 1:
      amount *= 65536;
      break;
    case 2:
      amount = INT_MAX - (amount16 & 0xFF);
      break;
    case 3:
      amount = INT_MIN + (amount16 & 0xFF);
      break;
    default:
      break;
  }
  const std::string sign = (header[3] & 0x20) != 0 ? "-" : "+";
  if ((header[0] & 0x04) != 0) {
    return {sign, std::to_string(amount)};
  }
  return {sign + std::to_string(amount)};
}

struct filter_run {
  std::vector<std::string> arguments;
  memory_files files;
  std::string standard_input;
  // Those that hold the stream, in order, and their sizes.
  std::vector<std::pair<std::string, std::size_t>> sources;
};

// The source that holds the `at`th byte of the stream, or ends there,
// failing after the bytes of it before that one.
failing_source failing_at(const filter_run& run, std::size_t at, int error) {
  std::size_t start = 0;
  for (const auto& [name, size] : run.sources) {
    if (at <= start + size) {
      return {name, at - start, error};
    }
    start += size;
  }
  return {};
}

// The stream split into one to four sources, at places the seventh byte
// skews, one of them standard input where bit 7 is set, and a file that
// isn't there among them where bit 6 is.
filter_run filter_of(const std::uint8_t* header, const std::string& stream) {
  const bool decrypts = (header[0] & 3) != 0;
  filter_run run;
  run.arguments = {decrypts ? "decrypt" : "encrypt"};
  for (std::string& argument : key_arguments(header)) {
    run.arguments.push_back(std::move(argument));
  }
  if ((header[0] & 0x08) != 0) {
    run.arguments.emplace_back("--");
  }
  const std::size_t sources = 1 + (header[0] >> 4) % 4;
  const std::size_t from_input = (header[0] & 0x80) != 0 ? header[6] % sources : sources;
  std::size_t start = 0;
  for (std::size_t i = 0; i < sources; ++i) {
    const std::size_t even_end = stream.size() * (i + 1) / sources;
    const std::size_t skew = i + 1 == sources ? 0 : header[6] * (i + 1) % 17;
    const std::size_t end = std::clamp(even_end + skew, start, stream.size());
    const std::string part = stream.substr(start, end - start);
    start = end;
    run.sources.emplace_back(i == from_input ? "-" : std::string(1, static_cast<char>('a' + i)),
                             part.size());
    if (i == from_input) {
      run.arguments.emplace_back("-");
      run.standard_input = part;
    } else {
      // After the `--`, a first file may be named `--` too, as the help
      // names one.
      const bool named_dashes = i == 0 && (header[0] & 0x08) != 0 && (header[6] & 0x80) != 0;
      const std::string name = named_dashes ? "--" : std::string(1, static_cast<char>('a' + i));
      run.arguments.push_back(name);
      run.files[name] = part;
    }
    if ((header[0] & 0x40) != 0 && header[6] % sources == i) {
      run.arguments.emplace_back("missing");
    }
  }
  return run;
}

// Arguments from the body, split at its zero bytes, up to six; what lies
// past the sixth is standard input; and two files to name.
filter_run arguments_of(std::string_view body) {
  filter_run run;
  run.files = {{"a", "1000001 x\n"}, {"-h", "\x80"}};
  while (!body.empty() && run.arguments.size() < 6) {
    const std::size_t end = std::min(body.find('\0'), body.size());
    run.arguments.emplace_back(body.substr(0, end));
    body.remove_prefix(std::min(end + 1, body.size()));
  }
  run.standard_input = std::string(body);
  return run;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::ios::sync_with_stdio(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const read_failure failure = read_failure_at_end(data, size);
  // An input shorter than the header is its first bytes, the rest zero,
  // so that a source that fails is at hand in the fuzzer's first inputs.
  std::uint8_t padded[header_size] = {};
  if (size < header_size) {
    std::copy(data, data + size, padded);
    data = padded;
    size = header_size;
  }
  const std::uint8_t* const header = data;
  const std::string_view body(reinterpret_cast<const char*>(data) + header_size,
                              size - header_size);
  filter_run run;
  const std::size_t long_size = long_stream_size(header[4], static_cast<std::int8_t>(header[5]));
  if ((header[0] & 3) == 2) {
    run = arguments_of(body);
  } else {
    std::string stream = long_size == 0 ? std::string(body) : repeated(body, long_size);
    if ((header[0] & 3) == 3) {
      stream = as_numerals(std::move(stream));
    }
    run = filter_of(header, stream);
  }
  failing_source failing;
  if (failure.fails && !run.sources.empty()) {
    std::size_t stream_size = 0;
    for (const auto& source : run.sources) {
      stream_size += source.second;
    }
    failing = failing_at(run, bytes_before_failure(failure, stream_size), failure.error);
  }
  const failing_source* const fails = failing.name.empty() ? nullptr : &failing;
  const in_process_run expected =
      reference_command_line(run.arguments, run.files, run.standard_input, fails);
  const in_process_run got = run_command_line_in_process(
      run.arguments, run.files, run.standard_input, chunk_size(header[3], long_size != 0),
      output_sizes[header[4] % 8], fails);
  if (got.output != expected.output || got.errors != expected.errors ||
      got.exit_status != expected.exit_status) {
    report_difference(got, expected, "the filter");
  }
  return 0;
}
