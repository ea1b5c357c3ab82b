// The build's intro: the block that glomba.041 carries, read once.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "intro/intro_block.h"
#include "intro/intro_data.h"
#include "tools/carried/carried_file.h"

namespace intro_test {

// Reads the magazine file once for all tests, splits off the block behind the program and parses
// it. `block` points into `file`, so that vector must not change while the block is in use.
struct BuildIntro {
    std::vector<uint8_t> file;
    const uint8_t* block = nullptr;
    uint32_t size = 0;
    intro::IntroData data = {};
};

inline const BuildIntro& build_intro() {
    static BuildIntro b;
    static bool loaded = false;
    if (!loaded) {
        // Set before reading, so a failed load is reported once and later callers get the same
        // partly filled object.
        loaded = true;
        carried::Parts parts;
        if (!carried::read_file(std::string(MAGAZINE_DIR) + "/glomba.041", b.file) || !carried::split(b.file, parts)) {
            ADD_FAILURE() << "glomba.041 carries no intro";
            return b;
        }
        b.block = b.file.data() + parts.program_size;
        b.size = uint32_t(parts.block_size);
        if (const char* problem = intro::read_intro_block(b.block, b.size, b.data)) ADD_FAILURE() << problem;
    }
    return b;
}

}  // namespace intro_test
