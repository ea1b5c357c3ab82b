// A file that is written whole or not at all: written under a temporary
// name in its own folder, every write and the close checked, then renamed
// to its name. A failure leaves no file behind (and an older file of that
// name as it was), and says why.
#pragma once

#include "machine/not_for_programs.h"

#include <cstddef>
#include <cstdio>
#include <string>

namespace pc {

struct AtomicFile {
    std::string path;   // the name it gets
    std::string temp;   // the name it is written under
    std::FILE* file = nullptr;
    int error = 0;      // errno of the first failure
};

// Creates the temporary file; false (with the reason in `error`) when the
// folder is missing or cannot be written.
bool atomic_open(AtomicFile& f, const std::string& path);
// Writes `n` bytes at the current position; a failure is kept for the commit.
bool atomic_write(AtomicFile& f, const void* data, size_t n);
// Flushes, closes and renames; false, with the file gone, when any write,
// the close or the rename failed.
bool atomic_commit(AtomicFile& f);
// Drops the file: nothing of it stays.
void atomic_abandon(AtomicFile& f);
// "cannot write PATH: REASON", for a message.
std::string atomic_failure(const AtomicFile& f);

}  // namespace pc
