// The warnings' counts, and the results they count, where a text or a list
// of numerals ends exactly on a boundary where the work is cut, and a byte
// either side: the 64 KiB chunk the numerals leave in, the input's block,
// a read, and the blocks of the store that keeps decryption's bytes.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "byte_blocks.h"
#include "dialogue_texts.h"
#include "in_process_dialogue.h"
#include "input_buffer.h"
#include "output_buffer.h"
#include "same_bytes.h"

namespace {

using namespace dialogue_texts;

// Reads hand over this many bytes, so that the texts below end on one.
constexpr std::size_t read_size = 4096;

std::string count_of(std::size_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + (count == 1 ? one : many);
}

// Under "- 200" every letter's code falls below 0: its numeral is "0 ",
// and every byte counts as lost.
void expect_lost_counted(std::size_t text_size) {
  const std::string key_lines = "encrypt\n- 200\n";
  std::string numerals;
  for (std::size_t i = 0; i < text_size; ++i) {
    numerals += "0 ";
  }
  const in_process_run run = run_in_process(key_lines + std::string(text_size, 'a') + "\nexit\n",
                                            read_size, input_buffer::default_block_size, "\n");
  EXPECT_TRUE(
      same_bytes(run.output, banner + encrypt_prompts + numerals + line_end + hint + hint + bye));
  EXPECT_EQ(run.errors, lost_warning(count_of(text_size, " byte", " bytes")));
}

TEST(BoundaryCounts, LostBytesWhereATextEndsOnAChunkABlockOrARead) {
  constexpr std::size_t numeral_size = 2;
  const std::size_t key_lines = std::string("encrypt\n- 200\n").size();
  const std::size_t ends[] = {output_buffer::default_buffer_size / numeral_size,
                              input_buffer::default_block_size - key_lines, read_size - key_lines};
  for (const std::size_t end : ends) {
    for (const std::size_t size : {end - 1, end, end + 1}) {
      SCOPED_TRACE(size);
      expect_lost_counted(size);
    }
  }
}

// Numerals "1", every seventh word "12", which is no numeral and counts as
// 2: the scan and the word read take turns.
void expect_not_numerals_counted(std::size_t list_size) {
  std::string list;
  std::string bytes;
  std::size_t not_numerals = 0;
  for (std::size_t i = 0; i < list_size; ++i) {
    const bool numeral = i % 7 != 6;
    list += numeral ? "1 " : "12 ";
    bytes += numeral ? '\1' : '\2';
    not_numerals += numeral ? 0 : 1;
  }
  const in_process_run run = run_in_process("decrypt\n" + list + "\n+ 0\nexit\n", read_size,
                                            input_buffer::default_block_size, "\n");
  EXPECT_TRUE(
      same_bytes(run.output, banner + decrypt_prompts + bytes + line_end + hint + hint + bye));
  EXPECT_EQ(run.errors,
            not_numerals_warning(count_of(not_numerals, " word was not a binary numeral (\"12\")",
                                          " words were not binary numerals (\"12\" "
                                          "the first)")));
}

TEST(BoundaryCounts, NotNumeralsWhereAListEndsOnABlockOfTheStore) {
  const byte_blocks::block_sizes sizes;
  std::size_t end = 0;
  for (std::size_t block = sizes.first; block <= sizes.largest_small; block *= 2) {
    end += block;
    for (const std::size_t size : {end - 1, end, end + 1}) {
      SCOPED_TRACE(size);
      expect_not_numerals_counted(size);
    }
  }
}

}  // namespace
