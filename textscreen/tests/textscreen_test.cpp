// Palette fades, image drawing, the highlight sweep and region save/restore
// on an in-process machine.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "machine/pc.h"
#include "machine/testing.h"
#include "textscreen/textscreen.h"

namespace {

// Flattens the 256 entries of three components into 768 bytes in the layout the palette calls
// take, so a snapshot compares directly with a palette passed to set_palette.
std::vector<uint8_t> dac_of(pc::testing::Machine& m) {
    const auto& rgb = m.state().dac.rgb;
    return std::vector<uint8_t>(&rgb[0][0], &rgb[0][0] + 768);
}

std::vector<uint8_t> test_palette() {
    std::vector<uint8_t> p(768);
    // The remainder keeps components in the DAC's 0..63 range, and the terms mix so that
    // neighbours differ: i = 10 gives (70 + 3) % 64 = 9.
    for (int i = 0; i < 768; ++i) p[i] = uint8_t((i * 7 + i / 3) % 64);
    p[255 * 3 + 0] = p[255 * 3 + 1] = p[255 * 3 + 2] = 63;  // a bright last colour
    // The formula gives 0 here, so without this the first component would be black before the fade
    // out has run.
    p[0] = 1;
    return p;
}

// Fades a known palette to black and back, measuring the first fade in machine time.
TEST(Fades, OutReachesBlackAndInReachesTheExactTarget) {
    pc::testing::Machine m;
    const auto target = test_palette();
    std::vector<uint8_t> after_out, after_in;
    uint64_t out_ns = 0;
    m.run([&] {
        ts::set_palette(target.data(), 0, 256);
        uint64_t t0 = pc::machine_time_ns();
        ts::fade_out();
        out_ns = pc::machine_time_ns() - t0;
        // The snapshot must be taken between the two fades, because fade_in overwrites the DAC.
        after_out = dac_of(m);
        ts::fade_in(target.data());
        after_in = dac_of(m);
        return 0;
    });
    EXPECT_EQ(after_out, std::vector<uint8_t>(768, 0));
    EXPECT_EQ(after_in, target);
    // 64 steps of two retrace waits each: 128 frames at 70.086 Hz, 1.83 s.
    EXPECT_GT(out_ns, 1'780'000'000u);
    EXPECT_LT(out_ns, 1'880'000'000u);
}

// Entry 100 starts at byte 300 of the palette and ten entries take 30 bytes, so an offset counted
// in bytes instead of entries would show up in the comparison.
TEST(Fades, GetPaletteReadsFromTheFirstEntryGiven) {
    pc::testing::Machine m;
    const auto target = test_palette();
    uint8_t part[30] = {};
    m.run([&] {
        ts::set_palette(target.data(), 0, 256);
        ts::get_palette(part, 100, 10);
        return 0;
    });
    EXPECT_EQ(0, std::memcmp(part, target.data() + 300, 30));
}

// A full image of 25 rows of 80 cells whose cell (r, c) carries r and c.
std::vector<uint8_t> numbered_image(int rows, int cells) {
    std::vector<uint8_t> image(size_t(rows) * cells * 2);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cells; ++c) {
            // Counting from 1 keeps both bytes away from 0, and with at most 80 columns and 50
            // rows they stay below the EEh that marks untouched memory.
            image[(r * cells + c) * 2] = uint8_t(c + 1);
            image[(r * cells + c) * 2 + 1] = uint8_t(r + 1);
        }
    return image;
}

// Runs `draw` on a screen of `screen_rows` rows (25 or 50) whose text
// memory is EEh up to a cell past the 50-row screen, so what it leaves
// alone shows.
void draw_on_marked_memory(pc::testing::Machine& m, int screen_rows, const std::function<void()>& draw) {
    m.run([&] {
        // The mode has to be set before the marking, since setting it clears the screen and would
        // wipe the marks.
        if (screen_rows == 50) ts::set_80x50();
        // 50 rows of 160 bytes make 8000; the two bytes more are the cell just past the screen.
        std::memset(pc::text_memory(), 0xEE, 8002);
        draw();
        return 0;
    });
}

// With x = 1 each image row starts one cell in, at byte 2 of its screen row, so its 80th cell
// lands at byte 160, which is column 1 of the next row. char_at and attr_at count columns from 1,
// so image cell 1 is read at column 2.
TEST(DrawImage, RowsOf80CellsAtX1WrapTheirLastCellAndDropThePastTheEnd) {
    pc::testing::Machine m;
    const auto image = numbered_image(25, 80);
    draw_on_marked_memory(m, 25, [&] { ts::draw_image(image.data(), 1, 1, 25, 160); });
    EXPECT_EQ(m.char_at(1, 1), 0xEE);
    EXPECT_EQ(m.attr_at(1, 1), 0xEE);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(m.char_at(2, row), 1) << row;
        EXPECT_EQ(m.attr_at(2, row), row) << row;
        EXPECT_EQ(m.char_at(80, row), 79) << row;
    }
    // Row 1 has no row above to spill into it, so the check starts at row 2; the attribute row - 1
    // proves that the cell came from the image row above.
    for (int row = 2; row <= 25; ++row) {
        EXPECT_EQ(m.char_at(1, row), 80) << row;
        EXPECT_EQ(m.attr_at(1, row), row - 1) << row;
    }
    // The last row's last cell would land at offset 4000: not written.
    EXPECT_EQ(m.state().colour_text[4000], 0xEE);
    EXPECT_EQ(m.state().colour_text[4001], 0xEE);
}

// Images of 79-cell rows on the 25- and the 50-row screen: the cells they
// must write, the cells they must leave, and the first byte past the screen.
TEST(DrawImage, RowsOf79CellsFitAndRowsOffTheScreenAreLeftOut) {
    // The arguments of one draw_image call: x counts from 0 and y from 1, so y = 0 puts the first
    // image row above the screen.
    struct Draw {
        int x, y, rows;
    };
    // One byte expected on the screen, with column and row both counted from 1.
    struct Cell {
        int column, row;
        bool attribute;  // false: the character
        uint8_t value;
    };
    struct Case {
        const char* what;
        int image_rows, screen_rows;
        std::vector<Draw> draws;
        std::vector<Cell> cells;
        size_t past_the_screen;  // still EEh
    };
    // In the first case y = 0 gives image row 1 the start -160 + 2 = -158, so its 158 bytes end
    // exactly at the screen's start and none is copied. With y = 24 the third image row starts at
    // 25 * 160 + 2 = 4002, past the 4000 bytes, and is dropped too. In the second case 79 cells
    // from x = 0 reach column 79, so column 80 keeps its mark.
    const Case cases[] = {
        {"first row above row 1, last row below row 25", 3, 25, {{1, 0, 3}, {1, 24, 3}},
         {{2, 1, false, 1}, {2, 1, true, 2},  // image row 2 on screen row 1
          {80, 1, false, 79}, {1, 2, false, 0xEE}, {2, 25, true, 2}},
         4000},
        {"fifty rows fill the fifty-row screen", 50, 50, {{0, 1, 50}},
         {{1, 50, false, 1}, {79, 50, true, 50}, {80, 50, false, 0xEE}},
         8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pc::testing::Machine m;
        const auto image = numbered_image(c.image_rows, 79);
        draw_on_marked_memory(m, c.screen_rows, [&] {
            // 158 is 79 cells of two bytes: image rows lie packed without padding, while screen
            // rows are 160 bytes apart.
            for (const Draw& d : c.draws) ts::draw_image(image.data(), d.x, d.y, d.rows, 158);
        });
        for (const Cell& cell : c.cells) {
            const uint8_t got = cell.attribute ? m.attr_at(cell.column, cell.row) : m.char_at(cell.column, cell.row);
            EXPECT_EQ(got, cell.value) << (cell.attribute ? "attribute" : "character") << " at column " << cell.column
                                       << ", row " << cell.row;
        }
        EXPECT_EQ(m.state().colour_text[c.past_the_screen], 0xEE);
    }
}

// The highlight stops 15 ms on each of 46 characters going forward and again going back, so 92 *
// 15 = 1380 ms are expected, and the limits leave room around that.
TEST(FlashWrite, SweepsAndLeavesTheTextInTheBaseAttribute) {
    pc::testing::Machine m;
    const char* text = "Press ESC to quit or any other key to continue";  // 46 characters
    uint64_t took = 0;
    int x = 0, y = 0;
    uint8_t attr = 0;
    m.run([&] {
        pc::con_gotoxy(5, 1);
        uint64_t t0 = pc::machine_time_ns();
        ts::flash_write(text, 0x1F, 0x1D, 15);
        took = pc::machine_time_ns() - t0;
        x = pc::con_wherex();
        y = pc::con_wherey();
        attr = pc::con_get_attr();
        return 0;
    });
    // substr counts from 0, so index 4 is column 5, where the text began.
    EXPECT_EQ(m.row_text(1).substr(4, 46), text);
    for (int c = 5; c < 51; ++c) EXPECT_EQ(m.attr_at(c, 1), 0x1F) << c;
    EXPECT_EQ(attr, 0x1F);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(x, 6);  // the backward sweep ends after writing the first character
    EXPECT_GT(took, 1'300'000'000u);
    EXPECT_LT(took, 1'500'000'000u);
}

// With length 0 neither sweep runs, so there is no delay and the final cursor move goes back to
// the starting column.
TEST(FlashWrite, EmptyTextOnlyKeepsTheCursor) {
    pc::testing::Machine m;
    int x = 0;
    m.run([&] {
        pc::con_gotoxy(7, 3);
        ts::flash_write("", 7, 15, 15);
        x = pc::con_wherex();
        return 0;
    });
    EXPECT_EQ(x, 7);
}

TEST(Region, SaveAndRestoreGiveTheScreenBackExactly) {
    pc::testing::Machine m;
    std::vector<uint8_t> before, after;
    m.run([&] {
        // Successive rows differ by 160 * 13 modulo 256 = 32 in each byte, and successive cells by
        // 26, so a row or cell put back one place off would not compare equal.
        for (int i = 0; i < 4000; ++i) pc::text_memory()[i] = uint8_t(i * 13);
        before.assign(pc::text_memory(), pc::text_memory() + 4000);
        pc::con_gotoxy(1, 1);
        size_t size = 0;
        uint8_t* saved = ts::save_region(25, 80, size);
        EXPECT_EQ(size, 4000u);
        // Clearing in another colour makes the screen differ from the saved one, so the final
        // comparison depends on the restore.
        pc::con_text_attr(0x4E);
        pc::con_clrscr();
        // Both calls work from the cursor, so it has to stand where it stood for the save.
        pc::con_gotoxy(1, 1);
        ts::restore_region(25, 80, saved);
        ts::free_region(saved, size);
        after.assign(pc::text_memory(), pc::text_memory() + 4000);
        return 0;
    });
    EXPECT_EQ(after, before);
}

// From row 3, 30 rows would reach row 32. The block starts at byte 338, and its row r = 23 would
// start at 338 + 23 * 160 = 4018, past the 4000 bytes of the screen, so only the first 23 rows are
// copied.
TEST(Region, ABlockFromTheCursorStaysInsideTheScreen) {
    pc::testing::Machine m;
    m.run([&] {
        std::memset(pc::text_memory(), 0, 8000);
        pc::text_memory()[(2 * 80 + 9) * 2] = 'A';  // column 10, row 3
        pc::con_gotoxy(10, 3);
        size_t size = 0;
        uint8_t* saved = ts::save_region(30, 4, size);  // runs past row 25
        EXPECT_EQ(saved[0], 'A');
        ts::restore_region(30, 4, saved);
        ts::free_region(saved, size);
        return 0;
    });
    EXPECT_EQ(m.char_at(10, 3), 'A');
    EXPECT_EQ(m.state().colour_text[4000], 0);
}

TEST(Cursor, OffKeepsThePositionAndOnGivesTheUnderline) {
    pc::testing::Machine m;
    m.run([&] {
        pc::con_gotoxy(12, 4);
        ts::cursor_off();
        EXPECT_EQ(pc::video_cursor_shape(), 0x0100);
        pc::con_write("x");
        ts::cursor_on();
        EXPECT_EQ(pc::video_cursor_shape(), 0x0708);
        return 0;
    });
    EXPECT_EQ(m.char_at(12, 4), 'x');
}

TEST(Screen, FiftyRowModeAndKeyRate) {
    pc::testing::Machine m;
    m.run([&] {
        ts::set_80x50();
        // The BIOS stores the number of rows less one, so 50 rows read as 49.
        EXPECT_EQ(pc::bios_data()[pc::bda::last_row], 49);
        ts::set_key_rate(0, 0);
        return 0;
    });
    EXPECT_EQ(m.state().keyboard_rate_delay, 0);
    EXPECT_EQ(m.state().keyboard_rate_rate, 0);
}

}  // namespace
