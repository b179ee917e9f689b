// The files through which a run's standard streams pass, for both ways of
// starting the program.
#ifndef VALDREN_TESTS_RUN_PROGRAM_FILES_H_
#define VALDREN_TESTS_RUN_PROGRAM_FILES_H_

#include <string>

// The id of this test process, which the platform's runner gives: test
// programs run at once, and each names its files apart.
unsigned long this_process_id();

// A path of this process's own, called name, in the tests' temporary folder.
std::string temp_path(const char* name);

// The whole of a file, byte for byte.
std::string read_file(const std::string& path);

#endif  // VALDREN_TESTS_RUN_PROGRAM_FILES_H_
