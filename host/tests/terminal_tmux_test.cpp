// The shell in tmux through pcrun --terminal, as a reader over SSH would
// use it: the menu's text stands where the text dump has it, the arrow keys
// and F1 work, Esc and the quit bar end it, and the terminal is as before.
// Skipped where tmux is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/term_render.h"
#include "machine/test_support.h"

namespace {

namespace fs = std::filesystem;
using pc::testing::run_command;

// Lines of a screen as a terminal shows them: digits masked (the clock
// runs) and blanks at the ends of lines left off.
std::vector<std::string> normalised(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        for (char& c : line)
            if (c >= '0' && c <= '9') c = '#';
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// A text dump (80 columns) in the glyphs the terminal draws.
std::string dump_as_text(const std::vector<uint8_t>& dump) {
    std::string text;
    for (size_t i = 0; i + 1 < dump.size(); i += 2) {
        char utf8[3];
        text.append(utf8, size_t(pc::host::term_glyph(dump[i], utf8)));
        if ((i / 2) % 80 == 79) text += '\n';
    }
    return text;
}

struct Tmux {
    std::string socket;
    std::string run(const std::string& args) const {
        return run_command("tmux -S " + socket + " -f /dev/null " + args).output;
    }
    std::string screen() const { return run("capture-pane -p -t reader"); }
    // Waits for the screen to show what `seen` looks for; a stop only for
    // a run that went wrong, not a measure of speed.
    bool wait_for(const std::function<bool(const std::string&)>& seen) const {
        for (int i = 0; i < 600; ++i) {
            if (seen(screen())) return true;
            usleep(50'000);
        }
        return false;
    }
    ~Tmux() { run("kill-server"); }
};

bool has(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

TEST(TerminalTmux, TheShellShowsItsMenuTakesKeysAndGivesTheTerminalBack) {
    if (run_command("command -v tmux").code != 0) GTEST_SKIP() << "tmux is not installed";
    pc::testing::TempDir dir("terminal-tmux");
    // The intro and the self-displaying picture stay out: their keyboard
    // handlers would take the key script's keys.
    pc::testing::copy_files(MAGAZINE_DIR, dir.path(), {"glomba.041", "glomba.042"});
    // Normal font, no sound, a key for the start-up picture, the menu's dump.
    dir.write("keys.txt", "nn{Space}{text menu.bin}");
    // 12:00:36: the chat program's random start stays away for minutes.
    const std::string run = "stty -a > stty_before; " BUILD_DIR
                            "/pcrun --terminal --no-sound --clock 12:00:36 --keys keys.txt ./calshell; "
                            "echo $? > exit_code; stty -a > stty_after.part; mv stty_after.part stty_after; sleep 60";
    Tmux tmux{dir.file("tmux.socket")};
    tmux.run("new-session -d -s reader -x 80 -y 25 -c " + dir.path() + " 'unset DISPLAY WAYLAND_DISPLAY; " + run +
             "'");

    std::vector<uint8_t> menu;
    ASSERT_TRUE(tmux.wait_for([&](const std::string& screen) {
        menu = pc::testing::read_bytes(dir.file("menu.bin"));
        return menu.size() == 4000 && normalised(screen) == normalised(dump_as_text(menu));
    })) << tmux.screen() << "\n----- the dump:\n" << dump_as_text(menu);

    tmux.run("send-keys -t reader Right");
    EXPECT_TRUE(tmux.wait_for([](const std::string& s) { return has(s, "2  nR\u00b0"); })) << tmux.screen();
    tmux.run("send-keys -t reader F1");
    EXPECT_TRUE(tmux.wait_for([](const std::string& s) { return has(s, "This screen."); })) << tmux.screen();
    tmux.run("send-keys -t reader Escape");
    EXPECT_TRUE(tmux.wait_for([](const std::string& s) { return !has(s, "This screen."); })) << tmux.screen();
    tmux.run("send-keys -t reader Escape");
    EXPECT_TRUE(tmux.wait_for([](const std::string& s) { return has(s, "Press ESC to quit"); })) << tmux.screen();
    tmux.run("send-keys -t reader Escape");
    // The farewell's 50 rows do not fit: what fits, and the hint.
    EXPECT_TRUE(tmux.wait_for([](const std::string& s) { return has(s, "Screen 80x50, terminal 80x25"); })) << tmux.screen();
    tmux.run("send-keys -t reader Space");
    ASSERT_TRUE(tmux.wait_for([&](const std::string&) { return fs::exists(dir.file("stty_after")); }))
        << tmux.screen();
    EXPECT_EQ(pc::testing::read_file(dir.file("exit_code")), "0\n");
    EXPECT_EQ(pc::testing::read_file(dir.file("stty_after")), pc::testing::read_file(dir.file("stty_before")));
    EXPECT_FALSE(has(tmux.screen(), "nR\u00b0")) << "the main screen is back";
}

}  // namespace
