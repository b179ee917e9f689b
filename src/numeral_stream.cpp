#include "numeral_stream.h"

#include <algorithm>
#include <cassert>
#include <iostream>

#include "binary_numerals.h"
#include "diagnostics.h"
#include "numeral_scan.h"
#include "white_space.h"

namespace {

// As much of the first word that is no numeral as a warning shows, and one
// byte more.
constexpr std::size_t first_not_numeral_size = quoted_size + 1;

// The scan takes a block of sixteen bytes only where its output has room
// for sixteen.
constexpr std::size_t scan_room = 16;

bool is_binary_digit(char c) {
  return c == '0' || c == '1';
}

// Only a numeral's last eight digits reach its low eight bits, so the value
// so far is shifted out by as many.
unsigned char with_digits(unsigned char value, const char* begin, const char* end) {
  const auto count = static_cast<std::size_t>(end - begin);
  for (const char* digit = begin + (count > 8 ? count - 8 : 0); digit != end; ++digit) {
    value = static_cast<unsigned char>(value * 2 + (*digit == '1' ? 1 : 0));
  }
  return value;
}

// Shifts the bytes held and writes them at once. After a failed write the
// stream writes nothing more, so they aren't shifted either.
// The shift and the count are copied out of the stream first: the bytes may
// alias them, and reloaded for every byte they kept the loop from being
// vectorised, which made decrypting 64 MiB of numerals take 1.18x as long.
void write_run(numeral_stream& stream) {
  char* const bytes = stream.run.get();
  const std::size_t count = stream.run_held;
  const unsigned char shift = stream.undoing_shift;
  if (std::cout && count != 0) {
    for (std::size_t i = 0; i < count; ++i) {
      bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) + shift);
    }
    std::cout.write(bytes, static_cast<std::streamsize>(count));
  }
  stream.run_held = 0;
}

void hold_byte(numeral_stream& stream, unsigned char byte) {
  if (stream.run_held == numeral_stream::run_size) {
    write_run(stream);
  }
  stream.run[stream.run_held++] = static_cast<char>(byte);
}

// A word has ended: `carried` is its start from the pieces before, and
// `rest` the rest of it.
void end_word(numeral_stream& stream, unsigned char value, bool has_other_bytes,
              std::string_view carried, std::string_view rest) {
  hold_byte(stream, value);
  if (has_other_bytes && stream.not_numerals++ == 0) {
    stream.first_not_numeral = carried;
    stream.first_not_numeral += rest.substr(0, first_not_numeral_size - carried.size());
  }
}

// The word `part` reaches the piece's end, and goes on in the next one.
void carry_word(numeral_stream& stream, std::string_view part) {
  stream.in_word = true;
  stream.word_value = with_digits(stream.word_value, part.data(), part.data() + part.size());
  stream.word_has_other_bytes =
      stream.word_has_other_bytes || !std::all_of(part.begin(), part.end(), is_binary_digit);
  stream.word_start += part.substr(0, first_not_numeral_size - stream.word_start.size());
}

// Takes the bytes of a word from `at` up to white space or the piece's
// end, after the part of it that the pieces before carried, and returns
// where it stopped.
const char* take_word_part(numeral_stream& stream, const char* at, const char* end) {
  const char* const stop = std::find_if(at, end, is_white_space);
  if (stop == end) {
    carry_word(stream, {at, static_cast<std::size_t>(end - at)});
    return end;
  }
  const unsigned char value = with_digits(stream.word_value, at, stop);
  const bool has_other_bytes =
      stream.word_has_other_bytes || !std::all_of(at, stop, is_binary_digit);
  end_word(stream, value, has_other_bytes, stream.word_start,
           {at, static_cast<std::size_t>(stop - at)});
  stream.in_word = false;
  stream.word_value = 0;
  stream.word_has_other_bytes = false;
  stream.word_start.clear();
  return stop;
}

// Skips white space and takes the word after it, if the piece holds one.
const char* take_word(numeral_stream& stream, const char* at, const char* end) {
  assert(!stream.in_word);
  at = std::find_if_not(at, end, is_white_space);
  return at == end ? end : take_word_part(stream, at, end);
}

// Converts the numerals one space apart from the space at `at` on where they
// lie, as encryption writes them, writing runs as they fill, and returns
// the space before the first it leaves.
const char* take_spaced_numerals(numeral_stream& stream, const scannable_bytes& piece,
                                 const char* at) {
  assert(*at == ' ' && !stream.in_word);
  char* const run_end = stream.run.get() + numeral_stream::run_size;
  for (;;) {
    if (numeral_stream::run_size - stream.run_held < scan_room) {
      write_run(stream);
    }
    char* const out = stream.run.get() + stream.run_held;
    const numeral_scan scanned =
        low_bytes_of_spaced_numerals(piece.from(at), out, run_end, *stream.kernels);
    assert(scanned.stop >= at && scanned.stop < piece.bytes().data() + piece.bytes().size() &&
           *scanned.stop == ' ');
    assert(scanned.out >= out && scanned.out <= run_end);
    stream.run_held += static_cast<std::size_t>(scanned.out - out);
    // Stopped for another reason than the room's running out.
    if (scanned.stop == at || run_end - scanned.out >= static_cast<std::ptrdiff_t>(scan_room)) {
      return scanned.stop;
    }
    at = scanned.stop;
  }
}

}  // namespace

numeral_stream numeral_stream_for_shift(unsigned char undoing_shift) {
  numeral_stream stream;
  stream.undoing_shift = undoing_shift;
  stream.kernels = &chosen_numeral_kernels();
  stream.run.reset(new char[numeral_stream::run_size]);
  return stream;
}

void decrypt_numerals(numeral_stream& stream, const scannable_bytes& piece) {
  assert(stream.run != nullptr && stream.kernels != nullptr && !stream.finished);
  const char* at = piece.bytes().data();
  const char* const end = at + piece.bytes().size();
  if (stream.in_word && at != end) {
    at = take_word_part(stream, at, end);
  }
  while (at != end) {
    if (*at == ' ') {
      at = take_spaced_numerals(stream, piece, at);
    }
    at = take_word(stream, at, end);
  }
}

numeral_stream_end finish_decrypting(numeral_stream& stream) {
  assert(stream.run != nullptr && !stream.finished);
  if (stream.in_word) {
    end_word(stream, stream.word_value, stream.word_has_other_bytes, stream.word_start, {});
  }
  write_run(stream);
  stream.finished = true;
  return {stream.not_numerals, stream.first_not_numeral};
}
