// The files the shell and its programs need that the catalogue does not
// name: the shell tests only some of them at start-up and meets the others
// later, as the intro runs, the music starts or a batch entry runs.
#include "magcheck.h"

namespace magcheck {

namespace {

struct FixedFile {
    const char* name;
    std::string (*check)(const std::string& name, const std::string& host_path);
    const char* use;
};

const FixedFile fixed_files[] = {
    {"GLOMBA.DAT", check_program, "the animation player"},
    {"GLOMBA.003", check_program, "the font program"},
    {"glomba.041", check_program, "the intro"},
    {"glomba.042", check_program, "the self-displaying picture"},
    {"glomba.043", check_picture, "the start-up picture"},
    {"peltalk.exe", check_program, "the chat program"},
    {"GLOMBA.001", check_module, "the music"},
    {"GLOMBA.044", check_driver, "the Gravis Ultrasound driver"},
    {"GLOMBA.045", check_driver, "the Sound Blaster 1.0 driver"},
    {"GLOMBA.046", check_driver, "the Sound Blaster 2.0 driver"},
    {"GLOMBA.047", check_driver, "the Sound Blaster Pro driver"},
    {"GLOMBA.048", check_driver, "the Sound Blaster 16 driver"},
    {"GLOMBA.049", check_driver, "the Pro Audio Spectrum driver"},
};

}  // namespace

void check_fixed_files() {
    for (const FixedFile& f : fixed_files) {
        std::string host_path, why;
        if (!is_present_file(f.name, host_path, why)) {
            // The shell's own start-up check has reported these two already.
            std::string name = f.name;
            if (name == "GLOMBA.DAT" || name == "GLOMBA.003") continue;
            note(0, name + ": " + f.use + ": " + why);
            continue;
        }
        std::string fault = f.check(f.name, host_path);
        if (!fault.empty()) note(0, std::string(f.name) + ": " + f.use + ": " + fault);
    }
}

}  // namespace magcheck
