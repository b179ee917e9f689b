// What the program does when the standard library throws while it works: a
// size past what a string can hold, as a 32-bit build meets, is memory
// running out; anything else is an internal error. Either way one line on
// standard error and status 1, never a crash. The sources here throw from
// their reads, at the first one and in the middle of a line, since no real
// input can make every such exception come.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iostream>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogue_texts.h"
#include "filters.h"
#include "in_process_dialogue.h"
#include "main.h"
#include "output_buffer.h"

namespace {

using dialogue_texts::line_end;

struct thrown_case {
  std::function<void()> throw_it;
  std::string error_line;
};

const std::vector<thrown_case>& thrown_cases() {
  static const std::vector<thrown_case> cases = {
      {[] { throw std::bad_alloc(); }, "valdren: out of memory"},
      {[] { throw std::length_error("basic_string::_M_create"); }, "valdren: out of memory"},
      {[] { throw std::out_of_range("vector::at"); }, "valdren: internal error: vector::at"},
      {[] { throw std::runtime_error("first\nsecond"); }, "valdren: internal error: first"},
      {[] { throw 7; }, "valdren: internal error"},
  };
  return cases;
}

// Hands out `before` and then throws from the read after it.
std::function<std::ptrdiff_t(char*, std::size_t)> reader_that_throws(
    const std::string& before, const std::function<void()>& throw_it) {
  bool handed_out = before.empty();
  return [before, throw_it, handed_out](char* into, std::size_t room) mutable {
    if (handed_out) {
      throw_it();
    }
    EXPECT_GE(room, before.size());
    handed_out = true;
    return static_cast<std::ptrdiff_t>(before.copy(into, before.size()));
  };
}

TEST(Exceptions, InTheDialogueEndItWithOneLine) {
  for (const std::string before : {"", "decrypt\n1000001 10"}) {
    for (const thrown_case& thrown : thrown_cases()) {
      SCOPED_TRACE(thrown.error_line + " after \"" + before + "\"");
      const in_process_run run = run_in_process(
          input_source{reader_that_throws(before, thrown.throw_it)},
          input_buffer::default_block_size, "\n", output_buffer::default_buffer_size);
      EXPECT_EQ(run.errors, thrown.error_line + line_end);
      EXPECT_EQ(run.exit_status, 1);
      EXPECT_EQ(run.output.substr(0, dialogue_texts::banner.size()), dialogue_texts::banner);
    }
  }
}

// A filter reads its file through a source of its own, so its catch is its own too.
TEST(Exceptions, InAFilterEndItWithOneLine) {
  for (const std::string before : {"", "1000001 10"}) {
    for (const thrown_case& thrown : thrown_cases()) {
      SCOPED_TRACE(thrown.error_line + " after \"" + before + "\"");
      filter_sources sources;
      sources.open_file = [&](const std::string&) {
        platform::opened_file file;
        file.read = reader_that_throws(before, thrown.throw_it);
        return file;
      };
      sources.standard_input_line_end = "\n";
      std::string written;
      std::stringbuf errors;
      std::streambuf* const saved_errors = std::cerr.rdbuf(&errors);
      int status = 0;
      {
        output_buffer output([&written](const char* bytes, std::size_t count) {
          written.append(bytes, count);
          return static_cast<std::ptrdiff_t>(count);
        });
        status = run_command_line({"decrypt", "+1", "numerals"}, sources, output);
      }
      std::cerr.rdbuf(saved_errors);
      std::cout.clear();
      std::cerr.clear();
      EXPECT_EQ(errors.str(), thrown.error_line + line_end);
      EXPECT_EQ(status, 1);
    }
  }
}

}  // namespace
