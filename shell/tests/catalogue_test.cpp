// The start-up check and the catalogue read: every stop with its message
// and exit code, the limits, and what is stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "machine/pc.h"
#include "machine/testing.h"
#include "magazine_dir.h"
#include "shell/catalogue.h"
#include "shell/shell_state.h"
#include "textscreen/textscreen.h"

using namespace shell_test;

namespace {

// The 0 is reached only when neither call stops the program. A stop ends the run inside the
// machine, and its exit code becomes the result of run.
int check_and_load() {
    shell::check_files();
    shell::load_catalogue();
    return 0;
}

// Numbered from 1, as the catalogue numbers its authors: names(21) ends with Author21, one past
// the limit.
std::vector<std::string> names(int n, const std::string& stem = "Author") {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back(stem + std::to_string(i));
    return v;
}

// One row of the table. `prepare` gets a complete, valid magazine and damages or changes it, so a
// stop can be traced to that one change.
struct StopCase {
    const char* what;
    std::function<void(const MagazineDir&)> prepare;
    int exit_code;
    const char* row1;  // message on row 1; "" when the catalogue loads
};

const Entry text1{"First", "ONE.TXT", 1, 0};

// The second argument adds the closing Ctrl-Z; the last case of the table leaves it out.
std::string raw_catalogue(const std::vector<std::string>& lines) { return dos_text(lines, true); }

// Each missing file has its own case because the messages differ, and the case with two missing
// files fixes the order of the checks.
const StopCase stop_cases[] = {
    {"a good catalogue loads", [](const MagazineDir&) {}, 0, ""},
    {"no catalogue", [](const MagazineDir& d) { d.remove("GLOMBA.CFG"); }, 1, "Error loading GLOMBA.CFG"},
    {"no GLOMBA.002", [](const MagazineDir& d) { d.remove("GLOMBA.002"); }, 1, "Files missing!"},
    {"no GLOMBA.DAT", [](const MagazineDir& d) { d.remove("GLOMBA.DAT"); }, 1, "Can't find GLOMBA.DAT"},
    {"no GLOMBA.003", [](const MagazineDir& d) { d.remove("GLOMBA.003"); }, 1, "Can't find GLOMBA.003"},
    {"GLOMBA.002 and GLOMBA.DAT missing: the first check speaks",
     [](const MagazineDir& d) { d.remove("GLOMBA.002"); d.remove("GLOMBA.DAT"); }, 1, "Files missing!"},
    {"no [END]",
     [](const MagazineDir& d) { d.write("GLOMBA.CFG", raw_catalogue({"Issue", "Tarvolo", "First", "ONE.TXT"})); },
     1, "Error loading GLOMBA.CFG"},
    {"nothing after [END]",
     [](const MagazineDir& d) { d.write("GLOMBA.CFG", raw_catalogue({"Issue", "Tarvolo", "[END]"})); }, 1,
     "Error loading GLOMBA.CFG"},
    {"an entry's file is missing", [](const MagazineDir& d) { d.remove("ONE.TXT"); }, 1, "Files missing!"},
    {"an entry's file is a directory",
     [](const MagazineDir& d) {
         // The name still exists on disk, so a check that asked only for the name would let this
         // pass.
         d.remove("ONE.TXT");
         std::filesystem::create_directory(d.path() + "/ONE.TXT");
     },
     1, "Files missing!"},
    {"an empty line after the last entry",
     [](const MagazineDir& d) {
         // The stop expected here shows that the blank line is not skipped as the end of the list.
         auto lines = catalogue_lines(some_authors(), {text1});
         lines.push_back("");
         d.write("GLOMBA.CFG", raw_catalogue(lines));
     },
     1, "Files missing!"},
    {"21 authors",
     [](const MagazineDir& d) { d.write("GLOMBA.CFG", raw_catalogue(catalogue_lines(names(21), {text1}))); }, 1,
     "To many authors. No more than 20 is allowed."},
    {"20 authors, an entry by the 20th",
     [](const MagazineDir& d) {
         // Both limits are met at once: the longest list allowed and the highest author number it
         // permits.
         d.write("GLOMBA.CFG", raw_catalogue(catalogue_lines(names(20), {{"First", "ONE.TXT", 20, 0}})));
     },
     0, ""},
    {"an author number past the list",
     [](const MagazineDir& d) {
         // 4 is below the general limit of 20, so this stop depends on the number of authors
         // actually listed.
         d.write("GLOMBA.CFG", raw_catalogue(catalogue_lines(some_authors(), {{"First", "ONE.TXT", 4, 0}})));
     },
     1, "Error in GLOMBA.CFG. Check the authors."},
    {"type 5",
     [](const MagazineDir& d) {
         d.write("GLOMBA.CFG", raw_catalogue(catalogue_lines(some_authors(), {{"First", "ONE.TXT", 1, 5}})));
     },
     1, "Type definition error in GLOMBA.CFG"},
    {"type -1 passes",
     [](const MagazineDir& d) {
         // Only the upper end stops the load. The storing test below expects the -1 back
         // unchanged.
         d.write("GLOMBA.CFG", raw_catalogue(catalogue_lines(some_authors(), {{"First", "ONE.TXT", 1, -1}})));
     },
     0, ""},
    {"a read-only entry file counts as present",
     [](const MagazineDir& d) {
         // Covers an entry's file and one of the magazine's own, so neither check may ask for
         // write access.
         std::filesystem::permissions(d.path() + "/ONE.TXT", std::filesystem::perms::owner_read);
         std::filesystem::permissions(d.path() + "/GLOMBA.DAT", std::filesystem::perms::owner_read);
     },
     0, ""},
    {"no line end and no Ctrl-Z after the last entry",
     [](const MagazineDir& d) {
         std::string text = dos_text(catalogue_lines(some_authors(), {text1}));
         // Takes off the carriage return and line feed, so the file ends on the last digit of the
         // final number.
         text.resize(text.size() - 2);
         d.write("GLOMBA.CFG", text);
     },
     0, ""},
};

// Every case gets a new directory and a new machine, so files removed or made read-only in one
// case cannot affect the next.
TEST(CatalogueStops, EachCaseGivesItsMessageAndExitCode) {
    for (const StopCase& c : stop_cases) {
        SCOPED_TRACE(c.what);
        MagazineDir dir;
        dir.write_magazine(some_authors(), {text1});
        // The change has to come after the magazine is written, or the writing would undo it, and
        // before the run that reads it.
        c.prepare(dir);
        pc::testing::Machine m(dir.options());
        int code = m.run(check_and_load);
        EXPECT_EQ(code, c.exit_code);
        if (*c.row1) {
            std::string row = m.row_text(1);
            // The row comes back padded with blanks, which are cut before comparing. On a blank
            // row the search finds nothing, and adding 1 to that result wraps to 0, so the text is
            // empty and the comparison fails cleanly.
            EXPECT_EQ(row.substr(0, row.find_last_not_of(' ') + 1), c.row1);
        }
    }
}

// The BIOS keeps the cursor shape at 0040:0060 (end line, then start line).
uint16_t cursor_shape(pc::testing::Machine& m) { return uint16_t(m.state().bda[pc::bda::cursor_start_line] << 8 | m.state().bda[pc::bda::cursor_end_line]); }

// Compares two kinds of stop from the same starting screen: one clears to grey and brings the
// cursor back, the other leaves both as they were.
TEST(CatalogueStops, ConfigStopIsGreyWithTheCursorOnWhileCantFindKeepsAttributeAndCursor) {
    MagazineDir dir;
    dir.write_magazine(some_authors(), {text1});
    dir.remove("GLOMBA.002");
    auto prepare_and_check = [] {
        // An attribute that differs from the grey 0x07, and a hidden cursor, make it visible
        // whether the stop changed either of them.
        pc::con_text_attr(0x1E);
        ts::cursor_off();
        return check_and_load();
    };
    pc::testing::Machine m(dir.options());
    EXPECT_EQ(m.run(prepare_and_check), 1);
    EXPECT_EQ(m.attr_at(1, 1), 0x07);
    // The bottom row is read as well, to show that the whole screen was cleared and not just the
    // message row.
    EXPECT_EQ(m.attr_at(1, 25), 0x07);
    EXPECT_EQ(m.row_text(2), std::string(80, ' '));
    EXPECT_EQ(cursor_shape(m), 0x0708);

    // With GLOMBA.002 back in place the first check passes, and the run gets as far as the missing
    // GLOMBA.DAT.
    dir.write("GLOMBA.002", std::string("x"));
    dir.remove("GLOMBA.DAT");
    pc::testing::Machine m2(dir.options());
    EXPECT_EQ(m2.run(prepare_and_check), 1);
    EXPECT_EQ(m2.attr_at(1, 1), 0x1E);
    EXPECT_EQ(m2.attr_at(1, 25), 0x1E);
    EXPECT_EQ(cursor_shape(m2), 0x0100);
}

TEST(CatalogueStops, ABadNumberIsARunTimeError) {
    MagazineDir dir;
    dir.write_magazine(some_authors(), {text1});
    auto lines = catalogue_lines(some_authors(), {text1});
    // An entry ends with its author number and its type, so the second line from the end is the
    // author number.
    lines[lines.size() - 2] = "1x";
    dir.write("GLOMBA.CFG", raw_catalogue(lines));
    pc::testing::Machine m(dir.options());
    // The exit code is the number of the run-time error itself, unlike the 1 of the stops that
    // write a message.
    EXPECT_EQ(m.run(check_and_load), 106);
}

TEST(CatalogueRead, StoresCutTitlesAndNamesAndTheNumbers) {
    MagazineDir dir;
    // The second name has 20 characters, so that the load has to cut it; the first entry's title
    // has 26 for the same reason.
    std::vector<std::string> authors = {"Tarvolo", "A name of twenty chr"};
    dir.write_magazine(authors, {{"A title of twenty-five chr", "ONE.TXT", 2, 1},
                                 {"Nobody's", "TWO.TXT", 0, -1},
                                 {"Anim", "THREE.FLI", 1, 4}});
    // A number with blanks around it and words after it.
    auto lines = catalogue_lines(authors, {{"A title of twenty-five chr", "ONE.TXT", 2, 1},
                                           {"Nobody's", "TWO.TXT", 0, -1},
                                           {"Anim", "THREE.FLI", 1, 4}});
    // Index 6 is the first entry's author number, after the issue line, two authors, [END], the
    // title and the file name. Unlike "1x" above, a blank parts the number from the words, so it
    // still reads as 2.
    lines[6] = "  2   and a comment";
    dir.write("GLOMBA.CFG", raw_catalogue(lines));
    pc::testing::Machine m(dir.options());
    ASSERT_EQ(m.run(check_and_load), 0);
    const auto& c = shell::shell_state.catalogue;
    EXPECT_EQ(c.author_count, 2);
    // 14 of the 20 characters are kept.
    EXPECT_STREQ(c.authors[2], "A name of twen");
    EXPECT_EQ(c.entry_count, 3);
    // 19 characters are kept, the width of the title field in the menu.
    EXPECT_STREQ(c.entries[1].entry_title, "A title of twenty-f");
    EXPECT_EQ(c.entries[1].author_number, 2);
    EXPECT_EQ(c.entries[1].entry_type, 1);
    // Author 0 is accepted for an entry that belongs to nobody.
    EXPECT_EQ(c.entries[2].author_number, 0);
    EXPECT_EQ(c.entries[2].entry_type, -1);
    EXPECT_EQ(c.entries[3].entry_type, 4);
    EXPECT_EQ(shell::shell_state.current_entry, 1);
    // Loading the catalogue reads no parameter yet, so no entry counts as loaded.
    EXPECT_EQ(shell::shell_state.loaded_entry, 0);
}

TEST(CatalogueRead, MoreThan250EntriesAreAllCheckedButOnly250Kept) {
    MagazineDir dir;
    std::vector<Entry> entries;
    // 253 is three past the limit, which leaves entries that are checked but not stored.
    for (int i = 1; i <= 253; ++i) entries.push_back({"E" + std::to_string(i), "F" + std::to_string(i) + ".TXT", 1, 0});
    dir.write_magazine(some_authors(), entries);
    {
        // The inner block ends this machine before the second one is started.
        pc::testing::Machine m(dir.options());
        ASSERT_EQ(m.run(check_and_load), 0);
        EXPECT_EQ(shell::shell_state.catalogue.entry_count, 250);
        EXPECT_STREQ(shell::shell_state.catalogue.entries[250].entry_title, "E250");
    }
    // F252.TXT belongs to an entry that is not kept, so the stop proves that checking goes on past
    // the 250th.
    dir.remove("F252.TXT");
    pc::testing::Machine m(dir.options());
    EXPECT_EQ(m.run(check_and_load), 1);
    EXPECT_EQ(m.row_text(1).substr(0, 14), "Files missing!");
}

TEST(CatalogueRead, ReadParameterReadsTheDiskAfresh) {
    MagazineDir dir;
    dir.write_magazine(some_authors(), {text1, {"Second", "TWO.TXT", 2, 0}});
    pc::testing::Machine m(dir.options());
    std::string first, second;
    // The steps run inside the machine because read_parameter opens the catalogue through it. The
    // results are carried out in the captured strings.
    ASSERT_EQ(m.run([&] {
        check_and_load();
        shell::shell_state.current_entry = 2;
        shell::read_parameter();
        // Copied at once, since the second read writes to the same field.
        first = shell::shell_state.catalogue.parameter;
        EXPECT_EQ(shell::shell_state.loaded_entry, 2);
        // The catalogue changes on disk: the parameter follows, the titles do not.
        dir.write("GLOMBA.CFG",
                  dos_text(catalogue_lines(some_authors(), {text1, {"Changed", "OTHER.TXT", 2, 0}}), true));
        shell::read_parameter();
        second = shell::shell_state.catalogue.parameter;
        return 0;
    }), 0);
    EXPECT_EQ(first, "TWO.TXT");
    // The new name can come only from the changed file, while the title below still comes from the
    // load at the start.
    EXPECT_EQ(second, "OTHER.TXT");
    EXPECT_STREQ(shell::shell_state.catalogue.entries[2].entry_title, "Second");
}

TEST(CatalogueRead, AParameterIsCutAt66Characters) {
    MagazineDir dir;
    // Exactly the limit, so the three letters added in the catalogue are the first to be cut.
    std::string name(66, 'N');
    dir.write_magazine(some_authors(), {{"Long", name, 1, 3}});
    auto lines = catalogue_lines(some_authors(), {{"Long", name + "XYZ", 1, 3}});
    // Replaces the catalogue only; the entry's file keeps the 66-character name it was written
    // under.
    dir.write("GLOMBA.CFG", dos_text(lines, true));
    pc::testing::Machine m(dir.options());
    std::string parameter;
    ASSERT_EQ(m.run([&] {
        check_and_load();
        shell::read_parameter();
        parameter = shell::shell_state.catalogue.parameter;
        return 0;
    }), 0);
    EXPECT_EQ(parameter, name);
}

}  // namespace
