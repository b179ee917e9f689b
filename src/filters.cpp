#include "filters.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <new>

#include "diagnostics.h"
#include "input_buffer.h"
#include "line_ends.h"
#include "numeral_stream.h"
#include "numeral_writer.h"
#include "shift_key.h"

namespace {

// What a filter does with the stream: takes each piece of it, and writes
// out what it holds before an error is told, so that the error follows
// the output of the sources before it.
struct stream_taker {
  std::function<void(const scannable_bytes& piece)> take_piece;
  std::function<void()> write_held;
};

bool is_standard_input(const std::string& name) {
  return name == "-";
}

// Hands every piece of one source to `taker`, and tells whether it was read
// to its end.
bool read_source(const std::string& name, const filter_sources& sources,
                 const stream_taker& taker) {
  const bool from_standard_input = is_standard_input(name);
  platform::opened_file file =
      from_standard_input ? sources.open_standard_input() : sources.open_file(name);
  const char* why = nullptr;
  std::string error_words;
  if (file.error != 0) {
    error_words = platform::error_text(file.error);
  } else if (file.is_standard_output) {
    why = "input file is output file";
  } else {
    input_buffer input({std::move(file.read)}, input_buffer::default_block_size,
                       from_standard_input ? sources.standard_input_line_end : "\n");
    while (std::cout && input.refill()) {
      const scannable_bytes piece = input.unread_to_scan();
      taker.take_piece(piece);
      input.consume(piece.bytes().size());
    }
    if (input.read_error() == 0) {
      return true;
    }
    error_words = platform::error_text(input.read_error());
    if (from_standard_input) {
      taker.write_held();
      report_error("read error", error_words);
      return false;
    }
  }
  taker.write_held();
  report_file_error(name, why != nullptr ? std::string_view(why) : error_words);
  return false;
}

// Reads every source in turn, on past those that fail, until the output
// fails; tells whether all were read.
bool read_sources(const filter_request& request, const filter_sources& sources,
                  const stream_taker& taker) {
  bool all_read = true;
  for (const std::string& name : request.files) {
    if (!std::cout) {
      break;
    }
    all_read = read_source(name, sources, taker) && all_read;
  }
  return all_read;
}

int write_error(const output_buffer& output) {
  return report_error("write error", platform::error_text(output.write_error()));
}

int encrypt(const filter_request& request, const filter_sources& sources,
            const output_buffer& output) {
  const numeral_writer_handle writer = numeral_writer_for_key(request.sign, request.amount);
  const bool all_read = read_sources(
      request, sources,
      {[&writer](const scannable_bytes& piece) { write_numerals(*writer, piece.bytes()); },
       [&writer] { finish_numerals(*writer); }});
  const std::uint64_t lost = finish_numerals(*writer);
  std::cout << end_line;
  if (!std::cout) {
    return write_error(output);
  }
  if (lost != 0) {
    warn_bytes_lost(lost);
  }
  return all_read ? EXIT_SUCCESS : EXIT_FAILURE;
}

int decrypt(const filter_request& request, const filter_sources& sources,
            const output_buffer& output) {
  numeral_stream stream = numeral_stream_for_shift(undoing_shift_of(request.sign, request.amount));
  const bool all_read =
      read_sources(request, sources,
                   {[&stream](const scannable_bytes& piece) { decrypt_numerals(stream, piece); },
                    [&stream] { write_decrypted(stream); }});
  const numeral_stream_end end = finish_decrypting(stream);
  std::cout.flush();
  if (!std::cout) {
    return write_error(output);
  }
  if (end.not_numerals != 0) {
    warn_not_numerals(end.not_numerals, end.first_not_numeral);
  }
  return all_read ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

filter_sources system_sources() {
  return {platform::open_file_for_reading,
          [] {
            platform::opened_file input;
            input.read = platform::read_standard_input;
            input.is_standard_output = platform::standard_input_is_standard_output();
            return input;
          },
          platform::standard_input_filter_line_end()};
}

// The stream gets its buffer back before `output` goes, so that nothing
// writes through a buffer that is gone.
int run_filter(const filter_request& request, const filter_sources& sources,
               output_buffer& output) {
  assert((request.sign == '+' || request.sign == '-') && !request.files.empty());
  std::streambuf* const saved_output = std::cout.rdbuf(&output);
  int status = EXIT_FAILURE;
  try {
    status = request.command == filter_command::encrypt ? encrypt(request, sources, output)
                                                        : decrypt(request, sources, output);
  } catch (const std::bad_alloc&) {
    status = report_out_of_memory();
  }
  std::cout.rdbuf(saved_output);
  return status;
}
