#include "numeral_stream.h"

#include <iostream>

#include "diagnostics.h"
#include "white_space.h"

namespace {

constexpr std::size_t first_not_numeral_size = quoted_size + 1;

void end_word(numeral_stream& stream, std::string& out) {
  if (!stream.in_word) {
    return;
  }
  out += static_cast<char>(static_cast<unsigned char>(stream.low_bits + stream.undoing_shift));
  if (!stream.word_is_numeral && stream.not_numerals++ == 0) {
    stream.first_not_numeral = stream.word_start;
  }
  stream.in_word = false;
  stream.low_bits = 0;
  stream.word_is_numeral = true;
  stream.word_start.clear();
}

void add_byte(numeral_stream& stream, char byte) {
  stream.in_word = true;
  stream.low_bits = static_cast<unsigned char>(stream.low_bits << 1 | (byte == '1' ? 1 : 0));
  stream.word_is_numeral = stream.word_is_numeral && (byte == '0' || byte == '1');
  if (stream.word_start.size() < first_not_numeral_size) {
    stream.word_start += byte;
  }
}

}  // namespace

numeral_stream numeral_stream_for_shift(unsigned char undoing_shift) {
  numeral_stream stream;
  stream.undoing_shift = undoing_shift;
  return stream;
}

void decrypt_numerals(numeral_stream& stream, std::string_view piece) {
  std::string out;
  for (const char byte : piece) {
    if (is_white_space(byte)) {
      end_word(stream, out);
    } else {
      add_byte(stream, byte);
    }
  }
  std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
}

numeral_stream_end finish_decrypting(numeral_stream& stream) {
  std::string out;
  end_word(stream, out);
  std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
  return {stream.not_numerals, stream.first_not_numeral};
}
