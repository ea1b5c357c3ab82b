// Files that carry a data block after a program, as the machine finds it
// (machine/pc.h): the program, the block, then the 12-byte trailer (the
// block's length, 32 bits little-endian, then "PCIMAGE1"). The makers of
// such files (mkintro, the self-displaying picture's maker) share these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace carried {

// The program, the block and the trailer.
std::vector<uint8_t> attach(const std::vector<uint8_t>& program, const std::vector<uint8_t>& block);

// Where a file's carried block lies; false when it carries none (or its
// trailer claims more than the file holds).
struct Parts {
    size_t program_size = 0;  // the block starts here
    size_t block_size = 0;
};
bool split(const std::vector<uint8_t>& file, Parts& parts);

// The whole file; false when it cannot be read.
bool read_file(const std::string& path, std::vector<uint8_t>& out);

// The file written whole or not at all (machine/atomic_file.h), made
// executable when asked; `error` names the file.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes, bool executable, std::string& error);

// The folder of the running tool, where the programs it attaches to lie.
std::string own_dir();

}  // namespace carried
