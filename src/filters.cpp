#include "filters.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>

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

// Hands every piece that `file` gives to `taker`, and returns the errno of
// the read that failed, or 0 at its end.
int take_pieces(platform::opened_file& file, std::string_view line_end, const stream_taker& taker) {
  input_buffer input({std::move(file.read)}, input_buffer::default_block_size, line_end);
  while (std::cout && input.refill()) {
    const scannable_bytes piece = input.unread_to_scan();
    taker.take_piece(piece);
    input.consume(piece.bytes().size());
  }
  return input.read_error();
}

// Tells why the source `name` couldn't be read, after the output of those
// before it. Standard input's read error is told as the dialogue tells it.
void report_source_error(const std::string& name, std::string_view why, bool read_failed,
                         const stream_taker& taker) {
  taker.write_held();
  if (read_failed && is_standard_input(name)) {
    report_error("read error", why);
  } else {
    report_file_error(name, why);
  }
}

// Hands every piece of one source to `taker`, and tells whether it was read
// to its end.
bool read_source(const std::string& name, const filter_sources& sources,
                 const stream_taker& taker) {
  const bool from_standard_input = is_standard_input(name);
  platform::opened_file file =
      from_standard_input ? sources.open_standard_input() : sources.open_file(name);
  if (file.error != 0) {
    report_source_error(name, platform::error_text(file.error), false, taker);
    return false;
  }
  if (file.is_standard_output) {
    report_source_error(name, "input file is output file", false, taker);
    return false;
  }
  const int read_error =
      take_pieces(file, from_standard_input ? sources.standard_input_line_end : "\n", taker);
  if (read_error != 0) {
    report_source_error(name, platform::error_text(read_error), true, taker);
  }
  return read_error == 0;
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

int encrypt(const filter_request& request, const filter_sources& sources,
            const output_buffer& output) {
  const numeral_writer_handle writer = numeral_writer_for_key(request.sign, request.amount);
  const bool all_read = read_sources(
      request, sources,
      {[&writer](const scannable_bytes& piece) { write_numerals(*writer, piece.bytes()); },
       [&writer] { write_held_numerals(*writer); }});
  const std::uint64_t lost = finish_numerals(*writer);
  std::cout << end_line;
  if (!std::cout) {
    return report_write_error(output.write_error());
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
    return report_write_error(output.write_error());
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
  } catch (...) {
    status = report_exception(std::current_exception());
  }
  std::cout.rdbuf(saved_output);
  return status;
}
