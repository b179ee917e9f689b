// Feeds arbitrary bytes to the whole dialogue as its standard input, through
// the program's own buffer, and requires exactly the output, the errors and
// the exit status of the plain reference dialogue, with no sanitizer
// tripping.
//
// The first three bytes set the run up (corpus/README.md says how), so that
// words, numbers, lines and line ends cross refills of blocks of every size,
// small and large, full and not, with a line feed or a CR LF as the input's
// line end; that writes fill output buffers of every size; and that lines
// outgrow the blocks of input and of the store that gathers them. Three more
// make a line long enough to end on any boundary where the work is cut, or
// a few bytes either side, so that every boundary is reached from a few
// bytes rather than from long inputs; and the header may put a command
// before the body, so that texts and lists come from a few bytes too.
// Four bytes at the input's end may make the source fail (read_failure.h),
// after which the dialogue must have written what the bytes before the
// failure make it write, and, where it had to read on past them, the read
// error in place of its farewell, with status 1.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "as_numerals.h"
#include "byte_blocks.h"
#include "in_process_dialogue.h"
#include "input_buffer.h"
#include "output_buffer.h"
#include "read_failure.h"
#include "report_difference.h"

namespace {

constexpr std::size_t header_size = 3;
// A long line's header: how many times a piece of it is repeated, and how
// long the piece is.
constexpr std::size_t long_line_header_size = 3;

// Large ones need inputs that fill them.
constexpr std::size_t large_sizes[] = {4095,  4096,  4097,  8192,
                                       65535, 65536, 65537, input_buffer::default_block_size};

// The seven high bits of the third byte from 96 to 119 make a line long.
bool makes_a_long_line(std::uint8_t byte) {
  const unsigned seven_bits = byte >> 1;
  return seven_bits >= 96 && seven_bits < 120;
}

// The second line of the body, or the third where bit 2 of the seven bits
// is set.
unsigned long_line_number(std::uint8_t byte) {
  return 1 + ((byte >> 3) & 1);
}

// A long line is read in large pieces, since byte by byte it would take a
// second.
std::size_t chunk_size(std::uint8_t byte, std::uint8_t third) {
  return byte < 0xC0 && !makes_a_long_line(third) ? 1 + byte % 64 : large_sizes[byte % 8];
}

// From 0x40 to 0x7F, reads vary in size up to the chunk's, as a pipe's do,
// so that one input's reads end in many more places than at multiples of
// one size.
bool reads_vary(std::uint8_t byte, std::uint8_t third) {
  return byte >= 0x40 && byte < 0x80 && !makes_a_long_line(third);
}

std::size_t block_size(std::uint8_t byte, std::uint8_t third) {
  return byte < 0x80 && !makes_a_long_line(third) ? 1 + byte % 32 : large_sizes[byte % 8];
}

// Output buffers from a byte up, so that writes fill them exactly, and the
// program's own.
constexpr std::size_t output_sizes[] = {
    output_buffer::default_buffer_size, 1, 2, 3, 7, 8, 64, 4096};

// A long line's result goes through the program's own, since a byte at a
// time it would take a second.
std::size_t output_size(std::uint8_t byte) {
  const unsigned seven_bits = byte >> 1;
  return seven_bits < 96 ? output_sizes[seven_bits & 7] : output_sizes[0];
}

// Where the decryption's byte store ends its `index`th block: a numeral
// list of that many numerals fills the blocks up to it exactly.
std::size_t store_block_end(int index) {
  const byte_blocks::block_sizes sizes;
  std::size_t end = 0;
  for (std::size_t size = sizes.first; index-- >= 0;
       size = std::min(2 * size, sizes.largest_small)) {
    end += size;
  }
  return end;
}

// The counts that a long line's piece is repeated by, before its multiple
// and offset: each a boundary where the work is cut, in pieces of one byte
// or one numeral. A numeral of seven digits and its space take 8 bytes of
// output, of eight digits 9, so 8192 and 7282 pieces of text fill the
// output chunk.
std::size_t repeat_base(std::uint8_t byte, std::size_t chunk, std::size_t block) {
  constexpr std::size_t output_chunk = output_buffer::default_buffer_size;
  const std::size_t bases[] = {chunk,
                               block,
                               16,
                               32,
                               store_block_end(0),
                               store_block_end(1),
                               store_block_end(2),
                               store_block_end(3),
                               store_block_end(4),
                               output_chunk / 8,
                               output_chunk / 9 + 1,
                               output_chunk,
                               1,
                               256,
                               4095,
                               0};
  return bases[byte % 16];
}

// No long line grows past this.
constexpr std::size_t long_input_limit = std::size_t{768} << 10;

// Nor a text to encrypt past this: a few KiB beyond the largest read, it
// crosses nothing new, and its numerals, nine times its size, made a text
// of 768 KiB the slowest run there was, a third of a minute's fuzzing in
// all.
constexpr std::size_t longest_text = input_buffer::default_block_size + 4096;

// Each word that the numeral scan leaves to the word read (a word that is
// no numeral, one of more than fifteen digits, or one after white space
// other than a single space) takes the dialogue a microsecond or more in
// this build, where a numeral the scan takes costs a few nanoseconds, so a
// line of them, other than a text to encrypt, repeats its piece no more
// than this: a block of the store, a read or the scan is crossed well
// within it. Lists of 380,000 such words took a third of a second each,
// and two thirds of a minute's fuzzing.
constexpr std::size_t most_pieces_for_the_word_read = 4096 + 256;

bool leaves_words_to_the_word_read(std::string_view piece) {
  std::size_t digits = 0;
  char before = ' ';
  for (const char byte : piece) {
    if (byte == '0' || byte == '1') {
      if (++digits > 15) {
        return true;
      }
    } else if (byte != ' ' || before == ' ') {
      return true;
    } else {
      digits = 0;
    }
    before = byte;
  }
  return false;
}

// Appends `piece` repeated to fill `size` bytes, the last one cut short;
// doubled where it lies, since a piece at a time took a seventh of a long
// line's run.
void append_repeated(std::string& into, std::string_view piece, std::size_t size) {
  const std::size_t start = into.size();
  into.append(piece.substr(0, size));
  while (into.size() - start < size) {
    const std::size_t filled = into.size() - start;
    into.append(into, start, std::min(filled, size - filled));
  }
}

// How a long line is made: which line of the body (from 0), whether it is
// a text to encrypt or a list of numerals, and whether the input's line end
// is CR LF.
struct long_line_plan {
  unsigned line;
  bool is_text;
  bool is_list;
  bool crlf;
};

// A long line after decrypt is made numerals (as_numerals.h), each as many
// digits as its word had bytes: a slip at the byte store's third block,
// which only lists of 28,672 words or more reach, was found in 2.6, 24 and
// 45 s (seeds 1 to 3) where lists were whatever the body held.

// How many times a long line may repeat `piece`. A list of numerals crosses
// nothing new past the byte store's fifth block, and lists that ran on to
// 768 KiB kept the target under 2,000 inputs a second.
std::size_t most_pieces_in_a_line(const long_line_plan& plan, std::string_view piece) {
  if (plan.is_text) {
    return longest_text / piece.size();
  }
  if (leaves_words_to_the_word_read(piece)) {
    return most_pieces_for_the_word_read;
  }
  return std::min(store_block_end(4) + 256, long_input_limit / piece.size());
}

// The body with the first bytes of its line `plan.line` repeated in their
// place: as many as the third header byte's low five bits say, all of the
// line where they are 0, and a space after each where its top bit is set,
// so that a numeral makes a list. They are repeated the base the first
// header byte chooses, times 1 to 4 (its bits 4 and 5), plus the second as
// a signed offset, up to what most_pieces_in_a_line allows. Where the
// base is the read size, reads being counted from the input's start, the
// count is instead where the line's line feed stands in the input, and the
// pieces fill the line up to it, so that its line end, with the CR that a
// CR LF input gets before it, is cut by a read or ends one exactly.
std::string with_long_line(std::string_view body, const std::uint8_t* header,
                           const long_line_plan& plan, std::size_t chunk, std::size_t block) {
  std::size_t start = 0;
  for (unsigned skipped = 0; skipped < plan.line; ++skipped) {
    start = body.find('\n', start);
    if (start == std::string_view::npos) {
      return std::string(body);
    }
    ++start;
  }
  const std::size_t line_size = std::min(body.find('\n', start), body.size()) - start;
  const std::size_t asked = header[2] & 0x1F;
  const std::size_t piece_size = asked == 0 ? line_size : std::min(asked, line_size);
  if (piece_size == 0) {
    return std::string(body);
  }
  std::string piece(body.substr(start, piece_size));
  if (plan.is_list) {
    piece = as_numerals(std::move(piece));
  }
  if ((header[2] & 0x80) != 0) {
    piece += ' ';
  }
  std::string rest_of_line(body.substr(start + piece_size, line_size - piece_size));
  std::string_view after_line = body.substr(start + line_size);
  if (plan.crlf) {
    rest_of_line += '\r';
    if (after_line.empty()) {
      after_line = "\n";
    }
  }
  const long long count =
      static_cast<long long>(repeat_base(header[0], chunk, block)) * (1 + (header[0] >> 4) % 4) +
      static_cast<std::int8_t>(header[1]);
  const std::size_t most_pieces = most_pieces_in_a_line(plan, piece);
  const bool counts_bytes = header[0] % 16 == 0;
  const long long wanted = counts_bytes
                               ? count - static_cast<long long>(start + rest_of_line.size())
                               : count * static_cast<long long>(piece.size());
  const std::size_t filled =
      std::min<std::size_t>(std::max(wanted, 0LL), most_pieces * piece.size());
  std::string input(body.substr(0, start));
  input.reserve(body.size() + filled + 2);
  append_repeated(input, piece, filled);
  return input.append(rest_of_line).append(after_line);
}

// The commands put before a body: a text's, with its key line's sign and
// first digits, and a list's. A text's key is chosen by two bits of the
// header: "+ 0", under which every byte from 0x80 up is lost, or one about
// an amount where the numeral writer changes path, which the body's digits
// may go on: 32641, the first whose numerals outgrow fifteen digits, so
// past the narrow path and the AVX-512 writer's sixteen-bit lanes; 6540,
// which a digit makes 65400 to 65409, about 65408, the last whose codes
// all fit sixteen bits; and 3264, which a digit makes 32640 to 32649,
// either side of the narrow path's last. With amounts from the dictionary
// alone, 60 s of fuzzing made 2 to 6 keys from 32641 to 65408; with these,
// 46 to 75 (seeds 1 to 3). A short command's key is "+ 0" or "+ 102",
// which a digit makes 1020 to 1029, whose codes cross 1023, where a
// numeral takes a second group of ten digits.
constexpr std::string_view encrypt_before_body[] = {"encrypt\n+ 0", "encrypt\n+ 32641",
                                                    "encrypt\n+ 6540", "encrypt\n+ 3264"};
constexpr std::string_view encrypt_before_short_body = "encrypt\n+ 102";
constexpr std::string_view decrypt_before_body = "decrypt\n";

// The key a long line's header chooses, by bits 0 and 1 of the third
// byte's seven high bits, which a long line leaves free.
std::string_view encrypt_before_long_line(std::uint8_t third_byte) {
  return encrypt_before_body[(third_byte >> 1) & 3];
}

// Bit 6 of a long line's third header byte puts a command before the body,
// so that the long line is a list of numerals or a text far more often
// than bytes alone would make one: "decrypt" and its line end where bit 5
// is set, the long line then the body's first, its piece made numerals;
// "encrypt", its line end and a key where it is not (encrypt_before_body),
// the body's first line then the rest of the key's line, digits of the
// amount or words thrown away, and the long line the body's second, or,
// where bit 2 of the third byte's seven high bits is set, the key and a
// line end, the long line then the body's first. The key's digit makes
// every body a key.
struct long_line_input {
  std::string body;
  unsigned long_line;
  bool is_text = false;  // to encrypt, as the command says
  bool is_list = false;  // of numerals to decrypt
};

long_line_input with_command(std::string_view body, std::uint8_t third_byte,
                             std::uint8_t long_line_byte) {
  if ((long_line_byte & 0x40) == 0) {
    return {std::string(body), long_line_number(third_byte)};
  }
  if ((long_line_byte & 0x20) != 0) {
    return {std::string(decrypt_before_body).append(body), 1, false, true};
  }
  // Where the bit that would otherwise choose the line is set, the key's
  // line ends at its digits and the body's first line is the text, so that a
  // body needs no line feed to make one: with the text always the body's
  // second line, a run of lost bytes and a CR LF cut at a text's end went
  // unfound within a minute with one seed of three.
  const std::string_view key_line_end = long_line_number(third_byte) != 1 ? "\n" : "";
  return {std::string(encrypt_before_long_line(third_byte)).append(key_line_end).append(body), 2,
          true};
}

// From 64 to 95, the seven high bits of the third byte put a command before
// a body whose line is not made long, as a long line's header can:
// "encrypt", its line end and "+ 0" where their bit 4 is clear, or "+ 102"
// where bit 3 is set too, "decrypt" and its line end where bit 4 is set. A slip in the fold of a CR
// LF cut by a read shows in a text alone: with a command before long lines only, it was found
// within a minute from an empty corpus with 2 of 3 seeds, then with none; with this, with all 3, in
// 8 to 40 s.
std::string with_short_command(std::string_view body, std::uint8_t third_byte) {
  const unsigned seven_bits = third_byte >> 1;
  if (seven_bits < 64 || seven_bits >= 96) {
    return std::string(body);
  }
  if ((seven_bits & 0x10) != 0) {
    return std::string(decrypt_before_body).append(body);
  }
  return std::string((seven_bits & 8) != 0 ? encrypt_before_short_body : encrypt_before_body[0])
      .append(body);
}

// Hands out `blank_lines` line feeds, made as they are read, and then
// `body`, at most `chunk` bytes a read, or reads of sizes that vary up to
// `chunk` where `varying`.
input_source behind_blank_lines(std::size_t blank_lines, std::string_view body, std::size_t chunk,
                                bool varying) {
  struct unread {
    std::size_t blank_lines;
    std::string_view body;
    std::size_t reads = 0;
  };
  const auto state = std::make_shared<unread>(unread{blank_lines, body});
  input_source source;
  source.read = [state, chunk, varying](char* into, std::size_t room) {
    const std::size_t reads = state->reads++;
    const std::size_t size = varying ? 1 + (reads * reads + 3 * reads) % chunk : chunk;
    std::size_t count = std::min(size, room);
    if (state->blank_lines != 0) {
      count = std::min(count, state->blank_lines);
      std::fill_n(into, count, '\n');
      state->blank_lines -= count;
    } else {
      count = std::min(count, state->body.size());
      std::copy_n(state->body.data(), count, into);
      state->body.remove_prefix(count);
    }
    return static_cast<std::ptrdiff_t>(count);
  };
  return source;
}

// Where a read hands over a large chunk, the body may be put near the end
// of the first block, behind blank lines, which the dialogue skips, so that
// it crosses into the second block, however large, wherever the byte says.
// Smaller reads of them would run slowly.
std::size_t blank_lines_before(std::uint8_t byte, std::size_t chunk, std::size_t block) {
  const unsigned seven_bits = byte >> 1;
  if (seven_bits < 120 || chunk < large_sizes[0]) {
    return 0;
  }
  return block - std::min<std::size_t>(block, seven_bits - 120);
}

// What the dialogue must write for the first `count` bytes of `input`, its
// source failing after them where `failure` says so. A CR LF input's last
// CR, where the dialogue went no further, leaves it to the buffer's reads
// whether it read on to see what follows, so either telling will do.
struct expected_runs {
  in_process_run run;
  bool either = false;
  in_process_run failed;
};

expected_runs expected_of(std::string input, std::size_t count, std::string_view line_end,
                          const read_failure& failure) {
  if (!failure.fails) {
    return {reference_dialogue(std::move(input), line_end), false, {}};
  }
  input.resize(count);
  const bool ends_on_cr = line_end.size() == 2 && count != 0 && input[count - 1] == '\r';
  bool read_past_end = false;
  in_process_run expected = reference_dialogue(std::move(input), line_end, &read_past_end);
  if (read_past_end) {
    return {with_read_error(std::move(expected), failure.error), false, {}};
  }
  in_process_run failed = with_read_error(expected, failure.error);
  return {std::move(expected), ends_on_cr, std::move(failed)};
}

bool same_run(const in_process_run& run, const in_process_run& expected) {
  return run.output == expected.output && run.errors == expected.errors &&
         run.exit_status == expected.exit_status;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::ios::sync_with_stdio(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const read_failure failure = read_failure_at_end(data, size);
  if (size < header_size) {
    return 0;
  }
  const std::size_t chunk = chunk_size(data[0], data[2]);
  const std::size_t block = block_size(data[1], data[2]);
  const std::string_view line_end = data[2] & 1 ? "\r\n" : "\n";
  const bool long_line = makes_a_long_line(data[2]);
  const std::size_t body_start = header_size + (long_line ? long_line_header_size : 0);
  if (size < body_start) {
    return 0;
  }
  const std::string_view body(reinterpret_cast<const char*>(data) + body_start, size - body_start);
  std::string input;
  if (long_line) {
    const long_line_input made = with_command(body, data[2], data[header_size + 2]);
    input = with_long_line(made.body, data + header_size,
                           {made.long_line, made.is_text, made.is_list, line_end.size() == 2},
                           chunk, block);
  } else {
    input = with_short_command(body, data[2]);
  }
  // Blank lines before the first word change nothing that the dialogue
  // does, so the reference reads the body without them.
  const std::size_t blank_lines = blank_lines_before(data[2], chunk, block);
  const bool varying = reads_vary(data[0], data[2]);
  const std::size_t input_size = input.size();
  const std::size_t handed_over = bytes_before_failure(failure, input_size);
  input_source source = behind_blank_lines(blank_lines, input, chunk, varying);
  if (failure.fails) {
    source = failing_after(std::move(source), blank_lines + handed_over, failure.error);
  }
  const in_process_run run =
      run_in_process(std::move(source), block, line_end, output_size(data[2]));
  // Told last, so that it may take the input rather than a copy of it.
  const expected_runs expected = expected_of(std::move(input), handed_over, line_end, failure);
  if (!same_run(run, expected.run) && !(expected.either && same_run(run, expected.failed))) {
    char setup[200];
    std::snprintf(setup, sizeof setup,
                  "chunk %zu%s, block %zu, output %zu, %zu bytes, line end %s, a read failing "
                  "after %zu",
                  chunk, varying ? " at most" : "", block, output_size(data[2]),
                  blank_lines + input_size, line_end.size() == 2 ? "CR LF" : "LF",
                  blank_lines + (failure.fails ? handed_over : input_size));
    report_difference(run, expected.run, setup);
  }
  return 0;
}
