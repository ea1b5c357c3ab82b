// The sound-card menus, the music's set-up and its shutdown.
#include "shell/music.h"

#include <cstring>

#include "machine/pc.h"
#include "machine/soundkit.h"
#include "shell/shell_state.h"
#include "shell/sound_drivers.h"

namespace shell {

const SoundKit machine_sound_kit = {pc::snd_load_driver, pc::snd_release_driver, pc::snd_ems_present,
                                    pc::snd_load_module, pc::snd_open_mixer,     pc::snd_play_module,
                                    pc::snd_stop_module, pc::snd_close_mixer,    pc::snd_release_module};
// The shell calls through this copy, so a function replaced here takes effect at the next call,
// while the constant table keeps the machine's own set for putting back.
SoundKit sound_kit = machine_sound_kit;

namespace {

// What the shell asks the kit's driver for: the mixing rate in kHz and
// the size of the DMA buffer in bytes.
constexpr uint16_t mix_rate_khz = 45;
constexpr uint16_t dma_buffer_bytes = 4096;

const char* const port_lines[6] = {"   1. 210h", "   2. 220h", "   3. 230h", "   4. 240h", "   5. 250h", "   6. 260h"};
const uint16_t ports[6] = {0x210, 0x220, 0x230, 0x240, 0x250, 0x260};
const char* const irq_lines[6] = {"   1. IRQ 2", "   2. IRQ 3",  "   3. IRQ 5",
                                  "   4. IRQ 7", "   5. IRQ 11", "   6. IRQ 12"};
const uint8_t irqs[6] = {2, 3, 5, 7, 11, 12};
const char* const dma_lines[4] = {"   1. DMA Channel 1", "   2. DMA Channel 2", "   3. DMA Channel 3",
                                  "   4. DMA Channel 5"};
const uint8_t dmas[4] = {1, 2, 3, 5};
const char* const auto_detect = "   Any other key for auto-detect.";

struct Message {
    uint16_t code;
    const char* text;
};
// The codes have a gap after 4, so the text is found by comparing codes and not by position.
const Message driver_messages[] = {
    {1, "Base I/O address autodetection failure"},
    {2, "IRQ level autodetection failure"},
    {3, "DMA channel autodetection failure"},
    {4, "DMA channel not supported"},
    {6, "Sound device does not respond"},
    {7, "Memory control blocks destroyed"},
    {8, "Insufficient memory for mixing buffers"},
    {9, "Insufficient memory for MSE file"},
    {10, "MSE has invalid identification string"},
    {11, "MSE disk read failure"},
    {12, "MVSOUND.SYS not loaded"},
};
const Message module_messages[] = {
    {1, "Module is corrupt"},
    {2, "Could not autodetect module type (N/A)"},
    {3, "Bad file format ID string"},
    {4, "Insufficient memory to load module"},
    {5, "Can not unpack samples"},
    {6, "AdLib instruments not supported"},
};

// Every line begun by a line end; a line end after the last.
void menu_line(const char* text) {
    pc::con_writeln();
    pc::con_write(text);
}

void show_menu(const char* title, const char* const* lines, int count, bool with_auto_detect) {
    menu_line(title);
    for (int i = 0; i < count; ++i) menu_line(lines[i]);
    if (with_auto_detect) menu_line(auto_detect);
    pc::con_writeln();
}

// The number of the choice a key gives (0 for none). One byte is read: the
// zero of a two-part key is a key outside the choices, and its second part
// waits for the next read.
int choice(int count) {
    const uint8_t key = uint8_t(pc::con_readkey());
    // With a count of 4, key '4' gives 4, while '5' and '0' both give 0.
    return key >= '1' && key < '1' + count ? key - '0' : 0;
}

// Returns only when the code is not in the table. 0 is in neither table, so a successful load
// passes through to the next step.
void stop_on(const Message* table, size_t count, uint16_t code) {
    for (size_t i = 0; i < count; ++i)
        if (table[i].code == code) fatal_error(table[i].text);
}

// The exit handler: whatever the kit table holds when the program ends.
void release_driver_at_exit() { sound_kit.release_driver(); }

}  // namespace

void ask_sound_card(char* file_name) {
    menu_line(" Select Sound Card: ");
    for (int i = 0; i < 6; ++i) {
        char number[] = "   1. ";
        // Position 3 is the digit after the three blanks. One character is replaced, so this
        // numbering works for at most nine cards.
        number[3] = char('1' + i);
        menu_line(number);
        pc::con_write(sound_drivers[i].card);
    }
    pc::con_writeln();
    int n = 0;
    while (n == 0) n = choice(6);  // no driver, no music: ask until one is chosen
    // The caller's buffer must hold the name and its closing zero, 11 bytes for the names in the
    // table; sound_setup passes 256.
    std::strcpy(file_name, sound_drivers[n - 1].file);
}

// A key outside the menu is an answer here, unlike in the card menu: 0xFFFF asks the driver to
// detect the port. Key 2 gives ports[1], 0x220.
uint16_t ask_base_port() {
    show_menu(" Select Base I/O Address: ", port_lines, 6, true);
    const int n = choice(6);
    return n ? ports[n - 1] : 0xFFFF;
}

uint8_t ask_irq() {
    show_menu(" Select IRQ: ", irq_lines, 6, true);
    const int n = choice(6);
    return n ? irqs[n - 1] : 0xFF;
}

uint8_t ask_dma_channel() {
    show_menu(" Select DMA Channel: ", dma_lines, 4, true);
    // Keys number the lines, not the channels: key 4 picks channel 5, and key 5 means auto-detect.
    const int n = choice(4);
    return n ? dmas[n - 1] : 0xFF;
}

// The order matters: the driver needs the four answers, the mixer needs the channel count, and
// that count comes from the header the module load fills in. Each stop ends the program, so a
// later step can rely on the earlier ones.
void sound_setup() {
    ask_sound_card(shell_state.driver_file);
    shell_state.base_port = ask_base_port();
    shell_state.irq_line = ask_irq();
    shell_state.dma_channel = ask_dma_channel();

    const uint16_t driver_code = sound_kit.load_driver(shell_state.driver_file, 0, mix_rate_khz, dma_buffer_bytes,
                                                       shell_state.base_port, shell_state.irq_line,
                                                       shell_state.dma_channel);
    stop_on(driver_messages, sizeof driver_messages / sizeof *driver_messages, driver_code);
    // Registered only once the driver is loaded, so a failed driver load ends without a release,
    // while the module errors below end with the driver released.
    pc::dos_at_exit(release_driver_at_exit);

    shell_state.ems_flag = sound_kit.ems_present() ? 1 : 0;
    uint16_t handle = 0;
    if (pc::dos_open(module_file, pc::open_read, handle) != 0) fatal_error("Module does not exist");
    // The module is read through the open handle from offset 0, so the file has to stay open until
    // this call returns.
    const uint16_t module_code = sound_kit.load_module(handle, 0, shell_state.ems_flag, shell_state.module_header);
    stop_on(module_messages, sizeof module_messages / sizeof *module_messages, module_code);
    pc::dos_close(handle);

    shell_state.channel_count = 0;
    // Bytes 82 to 113 of the header hold one setting for each of 32 channels, and 0xFF marks a
    // channel not in use. If the first four bytes alone differ from 0xFF, the mixer is opened with
    // 4 channels. The count cannot pass 32, so the cast to a byte loses nothing.
    for (int channel = 1; channel <= 32; ++channel)
        if (shell_state.module_header[82 + channel - 1] != 0xFF) ++shell_state.channel_count;
    sound_kit.open_mixer(uint8_t(shell_state.channel_count), 0);
    sound_kit.play_module();
}

// Undoes the set-up from the last step back: playing stops before the mixer closes, and the driver
// goes last because the other calls belong to the same kit.
void sound_shutdown() {
    sound_kit.stop_module();
    sound_kit.close_mixer();
    sound_kit.release_module();
    sound_kit.release_driver();
}

// The first line end keeps the message off a half-written menu line. dos_exit does not come back,
// which the noreturn promise in the header depends on.
void fatal_error(const char* message) {
    pc::con_writeln();
    pc::con_writeln(message);
    pc::dos_exit(1);
}

}  // namespace shell
