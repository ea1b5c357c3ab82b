// magcheck: checks a magazine folder before release. The catalogue is read
// with the shell's own reading (shell/catalogue_read.h), and each fault the
// shell would stop at is reported with the shell's message; then what the
// shell would meet only later: each entry's file of its kind, the files the
// shell and its programs need, names a DOS user could not type and links
// that leave the folder. Every problem is noted, none stops the check.
#pragma once

#include <cstdint>
#include <string>

#include "shell/text_file.h"

namespace magcheck {

// --- The report: problems gathered, then printed in line order.
// Line 0: a problem of the folder, not of a catalogue line.
void note(int line, const std::string& text);
// Prints "GLOMBA.CFG:LINE: text" (or "text" alone for line 0), line 0 first,
// then by line, each line's problems in the order found; returns how many.
int print_report(bool quiet);
void clear_report();

// --- The folder, as the machine's DOS sees it.
void set_folder(const std::string& path);
// Finds a DOS name (case ignored, backslash between folders) in the folder.
// True and the host path when there is a file or folder of that name inside
// the folder; else false and why ("no such file", "leaves the folder", ...).
bool find_in_folder(const std::string& dos_name, std::string& host_path, std::string& why);
// A file (not a folder) the shell can open: what the shell's check asks.
bool is_present_file(const std::string& dos_name, std::string& host_path, std::string& why);
// Why a DOS user could not type the name at the prompt; "" when they can.
std::string untypable(const std::string& dos_name);
// A host file read with the shell's text reading; false when it cannot be opened.
bool open_host_text(shell::TextFile& file, const std::string& host_path);
void close_host_text(shell::TextFile& file);
// The file's first `max` bytes (all of a shorter one); false when it cannot be read.
bool read_start(const std::string& host_path, size_t max, std::string& bytes);
// Its size in bytes; -1 when it cannot be looked at.
long long file_size(const std::string& host_path);

// --- The catalogue, through the shell's reading.
void check_catalogue();

// --- Each kind of file. `name` is the DOS name for the messages; each
// returns "" when the file is sound, else what is wrong with it.
std::string check_text(const std::string& name, const std::string& host_path);
std::string check_picture(const std::string& name, const std::string& host_path);
std::string check_animation(const std::string& name, const std::string& host_path);
std::string check_program(const std::string& name, const std::string& host_path);
// Every line's command, looked up as the command processor does.
std::string check_batch(const std::string& name, const std::string& host_path);
std::string check_module(const std::string& name, const std::string& host_path);
std::string check_driver(const std::string& name, const std::string& host_path);

// --- The files the shell and its programs need besides the catalogue's.
void check_fixed_files();

}  // namespace magcheck
