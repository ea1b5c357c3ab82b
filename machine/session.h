// Making a machine and joining one: used by pcrun, by the programs' main()
// and by the in-process test machine.
#pragma once

#include "machine/not_for_programs.h"

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "machine/display.h"
#include "machine/sound_cards.h"
#include "machine/state.h"

namespace pc {

struct RunConfig {
    bool headless = false;
    bool virtual_time = false;
    int clock_seconds = -1;     // time of day at start; -1: the host's
    std::string keys;           // key script text
    uint64_t timeout_ns = 0;    // machine time; 0: none
    bool record_audio = false;
    std::string system_dir;     // drive Z:
    std::string text_screen;    // 4000 bytes to start with, or empty
    SoundCard sound_card = default_sound_card(card_sb16);  // the machine's card and its settings
    Display display = default_display();  // the display adapter and its VESA BIOS
    int dac_log_fd = -1;        // open for appending, inherited by every program: the DAC log
};

// Creates the shared state in an anonymous memory file; `fd` receives its
// descriptor, which children inherit.
SharedState* create_machine(const RunConfig& config, int& fd);
SharedState* attach_machine(int fd);

// Starts the first program of a run (depth 0) as a child process; returns
// its pid, or -1 with errno set.
pid_t start_first_program(SharedState* state, int fd, const std::string& host_path, const std::string& tail);

// Asks every process of the run to end with `exit_code`, and wakes the
// program if it sleeps waiting for something.
void request_stop(SharedState& s, int32_t exit_code);

constexpr const char* machine_fd_variable = "PCMACHINE_FD";

}  // namespace pc
