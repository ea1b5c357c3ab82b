/*
 * Builds magazine folders and brings the shell to its menu for the tests. write_magazine puts down
 * the fixed files, then the catalogue, then an empty file for each named entry that has none, and
 * options() points a machine at that folder with a key script. menu_ready runs inside such a
 * machine, while LoaderLog records program starts and answers with preset results. The shell's
 * state is global, so a hook registered at static initialisation resets it before each test.
 */
#include "magazine_dir.h"

#include <filesystem>

#include "machine/fresh_program.h"
#include "machine/pc.h"
#include "shell/catalogue.h"
#include "shell/launch.h"
#include "shell/menu.h"
#include "shell/shell_state.h"
#include "shell/viewer.h"

namespace shell_test {

// Every test starts from a fresh shell.
const bool fresh_shell = pc::testing::reset_before_each_test(shell::reset_shell_state);

// Ends every line with CR LF; ctrl_z adds the byte 0x1A, the DOS mark for the end of a text file.
std::string dos_text(const std::vector<std::string>& lines, bool ctrl_z) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    if (ctrl_z) out += '\x1A';
    return out;
}

std::vector<std::string> catalogue_lines(const std::vector<std::string>& authors,
                                         const std::vector<Entry>& entries) {
    std::vector<std::string> lines{"Test issue"};
    lines.insert(lines.end(), authors.begin(), authors.end());
    lines.push_back("[END]");
    // Four lines per entry: {"Two", "B.TXT", 2, 1} becomes Two, B.TXT, 2 and 1.
    for (const Entry& e : entries) {
        lines.push_back(e.title);
        lines.push_back(e.file);
        lines.push_back(std::to_string(e.author));
        lines.push_back(std::to_string(e.type));
    }
    return lines;
}

std::vector<uint8_t> picture_file(int seed) {
    std::vector<uint8_t> bytes(64778);
    for (int i = 0; i < 10; ++i) bytes[i] = uint8_t(0xA0 + i);
    // Palette values stay in 0 to 63, the range of the DAC.
    for (int i = 0; i < 768; ++i) bytes[10 + i] = uint8_t((i * (seed + 3) + seed) % 64);
    for (int i = 0; i < 64000; ++i) bytes[778 + i] = uint8_t((i * 7 + i / 320 + seed) & 0xFF);
    return bytes;
}

void MagazineDir::write(const std::string& name, const std::string& bytes) const { folder_.write(name, bytes); }

void MagazineDir::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    write(name, std::string(bytes.begin(), bytes.end()));
}

void MagazineDir::remove(const std::string& name) const { std::filesystem::remove(folder_.file(name)); }

// Overwrites files of the same name, so a test that wants the real programs must copy them in
// after write_magazine.
void MagazineDir::write_fixed_files() const {
    write("GLOMBA.002", std::string("disk 1\r\n"));
    write("GLOMBA.DAT", std::string("player"));
    write("GLOMBA.003", std::string("font"));
    write("glomba.043", picture_file(43));
}

void MagazineDir::write_magazine(const std::vector<std::string>& authors,
                                 const std::vector<Entry>& entries) const {
    write_fixed_files();
    write("GLOMBA.CFG", dos_text(catalogue_lines(authors, entries), true));
    for (const Entry& e : entries)
        if (!e.file.empty() && !std::filesystem::exists(folder_.file(e.file))) write(e.file, std::string());
}

pc::testing::Options MagazineDir::options(const std::string& keys) const {
    pc::testing::Options o;
    o.directory = path();
    o.keys = keys;
    return o;
}

std::vector<std::string> some_authors() { return {"Tarvolo", "Brummel", "Flopnar"}; }

void menu_ready() {
    pc::video_set_mode(3);
    // The catalogue has to be loaded before the menu and the entry details can be drawn from it.
    shell::load_catalogue();
    shell::clear_text();
    shell::shell_state.line_count = 0;
    shell::shell_state.last_shown = 0;
    shell::draw_menu_screen();
    shell::show_entry_info();
}

pc::testing::Loader LoaderLog::loader() {
    // Captures this, so the log must outlive the machine that uses the loader.
    return [this](const std::string& name, const std::string& tail) -> uint16_t {
        starts.emplace_back(name, tail);
        // The first matching name decides; a name without a result counts as started, with 0.
        for (auto& [n, r] : results)
            if (n == name) return r;
        return 0;
    };
}

}  // namespace shell_test
