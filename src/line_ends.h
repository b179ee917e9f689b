// Line ends as the program writes and reads them. Every line it writes ends
// with the platform's line end. On input a line feed ends a line, and where
// the platform's line end is CR LF, a CR LF reads as one line feed; every
// other byte, a lone CR or a Ctrl-Z among them, is data.
#ifndef VALDREN_LINE_ENDS_H_
#define VALDREN_LINE_ENDS_H_

#include <ostream>
#include <string_view>

// Ends a line with the platform's line end and flushes, so that each line
// reaches its reader as soon as it is whole.
std::ostream& end_line(std::ostream& out);

// Folds each CR LF in [`begin`, `end`) into a line feed, moving what follows
// forward, and returns the new end.
char* fold_crlf(char* begin, char* end);

#endif  // VALDREN_LINE_ENDS_H_
