// TEMPORARY: plain stand-ins for the shell's four images, used only while
// the art in assets/shell/ and its converter are not in the tree. They keep
// the fixed sizes, the frame columns, the blank text window and the field
// places, so that the shell runs and can be tested.
#include <array>

#include "shell/images.h"

namespace shell {

namespace {
template <int Rows, int Cells>
struct Cells2D {
    std::array<uint8_t, Rows * Cells * 2> data{};
    constexpr void put(int row, int cell, uint8_t ch, uint8_t attr) {
        data[(row * Cells + cell) * 2] = ch;
        data[(row * Cells + cell) * 2 + 1] = attr;
    }
    constexpr void text(int row, int cell, const char* s, uint8_t attr) {
        for (int i = 0; s[i]; ++i) put(row, cell + i, uint8_t(s[i]), attr);
    }
};

// Image cell c of a menu row lands on screen column c + 2 (drawn with x = 1).
template <int Cells>
constexpr void frame_and_panel(Cells2D<25, Cells>& m) {
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < Cells; ++c) m.put(r, c, ' ', 0x07);
    for (int c = 0; c < Cells; ++c) m.put(0, c, ' ', 0x1F);
    m.text(0, 20, "gL0MbA! Christmas Issue", 0x1E);
    for (int row = 5; row <= 18; ++row) {
        uint8_t shade = row <= 7 ? 0xB0 : row <= 10 ? 0xB1 : row <= 13 ? 0xB2 : 0xDB;
        m.put(row - 1, 0, shade, 0x18);   // column 2
        m.put(row - 1, 78, shade, 0x18);  // column 80
    }
    for (int c = 0; c < 79; ++c) m.put(18, c, 0xCD, 0x09);
    m.text(20, 12, "NAME\xF8", 0x0D);
    m.text(20, 45, "TYPE\xF8", 0x0D);
    m.text(22, 18, "bY\xF8", 0x0D);
    m.text(22, 44, "TiME\xF8", 0x0D);
}

constexpr auto make_menu() {
    Cells2D<25, 80> m;
    frame_and_panel(m);
    return m;
}

constexpr auto make_help() {
    Cells2D<25, 79> m;
    frame_and_panel(m);
    m.text(2, 3, "CalShell by Tarvolo, gL0MbA!", 0x05);
    m.text(4, 4, "Keys:", 0x0D);
    const char* keys[] = {
        "Left and Right cursor keys      - View available articles.",
        "Enter                           - Choose this article.",
        "Up and Down cursor keys         - One line up/down in article.",
        "PageUp/PageDown                 - One page up/down in article.",
        "Home/End                        - Beginning/end of article.",
        "F1                              - This screen. :)",
        "ESC                             - Exit.",
    };
    for (int i = 0; i < 7; ++i) m.text(5 + i, 10, keys[i], 0x09);
    m.text(20, 20, "What article?", 0x05);
    m.text(20, 51, "What is it?", 0x05);
    m.text(22, 23, "Who wrote it?", 0x05);
    return m;
}

constexpr auto make_logo() {
    Cells2D<9, 80> m;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 80; ++c) m.put(r, c, ' ', 0x07);
    m.text(3, 30, "gL0MbA!(tm)", 0x0B);
    m.text(5, 26, "Tarvolo of gL0MbA!", 0x07);
    return m;
}

constexpr auto make_farewell() {
    Cells2D<50, 79> m;
    for (int r = 0; r < 50; ++r)
        for (int c = 0; c < 79; ++c) m.put(r, c, ' ', 0x07);
    m.text(24, 20, "Merry Christmas from Pelton and gL0MbA!", 0x0C);
    m.text(49, 70, "Tarvolo", 0x08);
    return m;
}

constexpr auto menu_cells = make_menu();
constexpr auto help_cells = make_help();
constexpr auto logo_cells = make_logo();
constexpr auto farewell_cells = make_farewell();
}  // namespace

const uint8_t* const logo_image = logo_cells.data.data();
const uint8_t* const menu_image = menu_cells.data.data();
const uint8_t* const help_image = help_cells.data.data();
const uint8_t* const farewell_image = farewell_cells.data.data();

}  // namespace shell
