/*
 * Joins the temporary folder, the process id and a name into a path such as valdren_12_input, and
 * reads files in binary.
 */
#include "run_program_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

std::string temp_path(const char* name) {
  return testing::TempDir() + "valdren_" + std::to_string(this_process_id()) + "_" + name;
}

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}
