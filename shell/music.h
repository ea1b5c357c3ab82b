// Background music through the sound kit: the four sound-card menus, the
// set-up that starts the music and the shutdown that stops it.
#pragma once

#include <cstdint>

namespace shell {

// The sound kit's operations as the shell calls them. They are the
// machine's kit (machine/soundkit.h); tests put stand-ins in.
struct SoundKit {
    uint16_t (*load_driver)(const char* file, uint32_t offset, uint16_t mix_rate_khz, uint16_t dma_buffer_bytes,
                            uint16_t& base, uint8_t& irq, uint8_t& dma);
    void (*release_driver)();
    bool (*ems_present)();
    uint16_t (*load_module)(uint16_t dos_handle, uint32_t offset, uint16_t& ems_flag, uint8_t* module_header);
    void (*open_mixer)(uint8_t channels, uint8_t mode);
    void (*play_module)();
    void (*stop_module)();
    void (*close_mixer)();
    void (*release_module)();
};
extern SoundKit sound_kit;
extern const SoundKit machine_sound_kit;

constexpr const char* module_file = "GLOMBA.001";

// The menus: each writes its lines below what is on the screen and reads
// one key without echo. A key outside the card menu's choices is not taken:
// the menu waits for one of 1 to 6.
void ask_sound_card(char* file_name);
uint16_t ask_base_port();
uint8_t ask_irq();
uint8_t ask_dma_channel();

// Asks for the card and its settings, loads driver and module and starts
// the music; a failure ends the program through fatal_error.
void sound_setup();
// Stops the music and releases the driver.
void sound_shutdown();

// Ends the line, writes `message` and a line end, and ends the program with
// exit code 1, as the shell's other error stops do. Nothing is restored.
[[noreturn]] void fatal_error(const char* message);

}  // namespace shell
