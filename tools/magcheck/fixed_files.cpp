// The files the shell and its programs need that the catalogue does not
// name: the shell tests only some of them at start-up and meets the others
// later, as the intro runs, the music starts or a batch entry runs.
#include "magcheck.h"
#include "shell/sound_drivers.h"

namespace magcheck {

namespace {

using Check = std::string (*)(const std::string& name, const std::string& host_path);

struct FixedFile {
    const char* name;
    Check check;
    const char* use;
};

// Beside these, the sound drivers (shell/sound_drivers.h).
const FixedFile fixed_files[] = {
    {"GLOMBA.DAT", check_program, "the animation player"},
    {"GLOMBA.003", check_program, "the font program"},
    {"glomba.041", check_program, "the intro"},
    {"glomba.042", check_program, "the self-displaying picture"},
    {"glomba.043", check_picture, "the start-up picture"},
    {"peltalk.exe", check_program, "the chat program"},
    {"GLOMBA.001", check_module, "the music"},
};

void check_fixed_file(const std::string& name, Check check, const std::string& use) {
    std::string host_path, why;
    if (!is_present_file(name, host_path, why)) {
        // The shell's own start-up check has reported these two already.
        if (name != "GLOMBA.DAT" && name != "GLOMBA.003") note(0, name + ": " + use + ": " + why);
        return;
    }
    const std::string fault = check(name, host_path);
    if (!fault.empty()) note(0, name + ": " + use + ": " + fault);
}

}  // namespace

void check_fixed_files() {
    for (const FixedFile& f : fixed_files) check_fixed_file(f.name, f.check, f.use);
    for (const shell::SoundDriver& d : shell::sound_drivers)
        check_fixed_file(d.file, check_driver, std::string("the ") + d.card + " driver");
}

}  // namespace magcheck
