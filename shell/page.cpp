// Paging and scrolling the text window.
#include "machine/pc.h"
#include "shell/shell_state.h"
#include "shell/viewer.h"

namespace shell {

namespace {
// 17 rows of 77 columns; the row and column numbers used while it is set count from its corner.
// Each drawing function sets the whole screen again before it returns.
void text_window() { pc::con_window(3, 2, 79, 18); }
void whole_screen() { pc::con_window(1, 1, 80, 25); }
}  // namespace

// On entry last_shown is the line above the page, and on return it is the last line drawn. The
// loop stops at the end of the text or of the window.
void show_page() {
    text_window();
    pc::con_text_attr(7);
    pc::con_clrscr();
    pc::con_text_attr(uint8_t(shell_state.text_colour));
    if (colour_codes_on()) find_colour(shell_state.last_shown);
    int drawn = 0;
    do {
        ++drawn;
        ++shell_state.last_shown;
        fill_line_buffer(shell_state.last_shown);
        draw_line();
        // The cursor moves down only when another line follows, so it stays on the last row used.
        if (drawn < window_rows && shell_state.last_shown != shell_state.line_count)
            pc::con_gotoxy(1, pc::con_wherey() + 1);
    } while (shell_state.last_shown != shell_state.line_count && drawn != window_rows);
    whole_screen();
}

// The caller must make sure that a line follows last_shown, since no limit is tested here.
void scroll_down() {
    text_window();
    pc::con_text_attr(uint8_t(shell_state.text_colour));
    ++shell_state.last_shown;
    // Removing the top row moves the others up and frees the bottom row for the new line.
    pc::con_delline();
    pc::con_gotoxy(1, window_rows);
    if (colour_codes_on()) find_colour(shell_state.last_shown);
    fill_line_buffer(shell_state.last_shown);
    draw_line();
    whole_screen();
}

void scroll_up() {
    shell_state.last_shown -= window_rows;
    pc::con_text_attr(15);
    // Drawing the top line may change the colour in force, so the earlier value is put back
    // afterwards.
    const uint16_t kept_colour = shell_state.text_colour;
    if (colour_codes_on()) find_colour(shell_state.last_shown);
    text_window();
    pc::con_insline();
    fill_line_buffer(shell_state.last_shown);
    draw_line();
    shell_state.last_shown += window_rows - 1;
    shell_state.text_colour = kept_colour;
    whole_screen();
}

void show_first_page() {
    shell_state.last_shown = 0;
    show_page();
}

void show_last_page() {
    // A text shorter than the window starts at its first line instead of going below 0.
    shell_state.last_shown = shell_state.line_count >= window_rows ? shell_state.line_count - window_rows : 0;
    show_page();
}

void show_next_page() {
    // A remainder of one window or less goes to the last page, which fills the window by repeating
    // some lines already seen.
    if (shell_state.line_count - shell_state.last_shown > window_rows) show_page();
    else show_last_page();
}

void show_previous_page() {
    // Two windows back, because last_shown is at the foot of the current page and show_page starts
    // from the line above the new one.
    if (shell_state.last_shown > 2 * window_rows) {
        shell_state.last_shown -= 2 * window_rows;
        show_page();
    } else {
        show_first_page();
    }
}

}  // namespace shell
