// The program loader, DOS names and pcrun end to end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "machine/pc.h"
#include "machine/test_support.h"
#include "machine/testing.h"

namespace fs = std::filesystem;

namespace {

using pc::testing::run_pcrun;
using pc::testing::TempDir;

pc::testing::Options in(const TempDir& d) {
    pc::testing::Options o;
    o.directory = d.path();
    return o;
}

TEST(Loader, AChildWritesIntoTheSameTextMemoryAndItsExitCodeComesBack) {
    TempDir d("pcmachine");
    fs::copy_file(CHILD_PROGRAM, d.file("CHILD.EXE"));
    pc::testing::Machine m(in(d));
    m.run([] {
        EXPECT_EQ(pc::dos_exec("child.exe", "42 from parent"), 0);
        EXPECT_EQ(pc::dos_child_exit_code(), 42);
        return 0;
    });
    EXPECT_EQ(m.row_text(2).substr(0, 14), "42 from parent");
}

// A program's file may carry a data block after its code, found through the
// trailer at its end; a trailer that claims more than the file holds, or none
// at all, gives no block.
TEST(Loader, AProgramFindsTheBlockItsFileCarries) {
    TempDir d("pcmachine");
    const std::string program = pc::testing::read_file(CHILD_PROGRAM);
    auto trailer = [](uint32_t length) {
        std::string t(4, '\0');
        for (int i = 0; i < 4; ++i) t[size_t(i)] = char(length >> (8 * i));
        return t + "PCIMAGE1";
    };
    struct Case {
        const char* what;
        std::string carried;  // appended to the program
        int size;             // what the program finds
        const char* row;
    };
    const Case cases[] = {
        {"a block", "Merry Christmas" + trailer(15), 15, "Merry Christmas"},
        {"a block behind more data", "xxxxHi!" + trailer(3), 3, "Hi!"},
        {"no trailer", "", 0, ""},
        {"a length past the file's start", "abc" + trailer(uint32_t(program.size() + 100)), 0, ""},
        {"a tag that is not ours", "abc" + trailer(3).substr(0, 4) + "PCIMAGE2", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.write("CARRIER.EXE", program + c.carried);
        fs::permissions(d.file("CARRIER.EXE"), fs::perms::owner_all);
        pc::testing::Machine m(in(d));
        m.run([&] {
            EXPECT_EQ(pc::dos_exec("carrier.exe", "carried"), 0);
            EXPECT_EQ(pc::dos_child_exit_code(), c.size & 0xFF);
            return 0;
        });
        const std::string row = m.row_text(3);
        EXPECT_EQ(row.substr(0, std::string(c.row).size()), c.row);
    }
}

TEST(Loader, ReportsDosErrorCodes) {
    TempDir d("pcmachine");
    d.write("NOTAPROG.EXE", "MZ this is no program of ours");
    d.write("README.TXT", "text");
    fs::create_directory(d.file("FOLDER"));
    fs::copy_file(CHILD_PROGRAM, d.file("NOEXEC.EXE"));
    fs::permissions(d.file("NOEXEC.EXE"), fs::perms::owner_read);
    pc::testing::Machine m(in(d));
    m.run([] {
        EXPECT_EQ(pc::dos_exec("MISSING.EXE", ""), 2);
        EXPECT_EQ(pc::dos_exec("notaprog.exe", ""), 11);
        EXPECT_EQ(pc::dos_exec("README.TXT", ""), 11);
        EXPECT_EQ(pc::dos_exec("FOLDER", ""), 5);
        EXPECT_EQ(pc::dos_exec("..\\x.exe", ""), 3);
        EXPECT_EQ(pc::dos_exec("", ""), 2);
        if (geteuid() != 0) {
            EXPECT_EQ(pc::dos_exec("NOEXEC.EXE", ""), 5);
        }
        return 0;
    });
}

TEST(Loader, AChildThatDiesOfASignalEndsWith255AndTheMachineGoesOn) {
    TempDir d("pcmachine");
    fs::copy_file(CHILD_PROGRAM, d.file("CHILD.EXE"));
    pc::testing::Machine m(in(d));
    m.run([] {
        EXPECT_EQ(pc::dos_exec("CHILD.EXE", "crash"), 0);
        EXPECT_EQ(pc::dos_child_exit_code(), 255);
        EXPECT_EQ(pc::dos_exec("CHILD.EXE", "7"), 0);
        EXPECT_EQ(pc::dos_child_exit_code(), 7);
        return 0;
    });
}

TEST(Files, NamesAreFoundWhateverTheirCaseAndBackslashSeparatesFolders) {
    TempDir d("pcmachine");
    fs::create_directory(d.file("Data"));
    d.write("Data/Glomba.Cfg", "hello");
    pc::testing::Machine m(in(d));
    m.run([] {
        uint16_t h;
        EXPECT_EQ(pc::dos_open("DATA\\GLOMBA.CFG", pc::open_read, h), 0);
        char buf[16];
        uint16_t got;
        EXPECT_EQ(pc::dos_read(h, buf, sizeof buf, got), 0);
        EXPECT_EQ(std::string(buf, got), "hello");
        uint32_t pos;
        EXPECT_EQ(pc::dos_seek(h, 1, 0, pos), 0);
        EXPECT_EQ(pos, 0u + got);
        EXPECT_EQ(pc::dos_close(h), 0);
        EXPECT_EQ(pc::dos_open("nothere.txt", pc::open_read, h), 2);
        EXPECT_EQ(pc::dos_open("nodir\\x.txt", pc::open_read, h), 3);
        EXPECT_EQ(pc::dos_open("data", pc::open_read, h), 5);
        EXPECT_EQ(pc::dos_open("/etc/passwd", pc::open_read, h), 3);  // never a host path
        EXPECT_TRUE(pc::dos_is_directory("DATA"));
        return 0;
    });
}

TEST(Pcrun, RunsAProgramHeadlessAndEndsWithItsExitCode) {
    TempDir d("pcmachine");
    std::string dump = d.file("dump.bin");
    int code = run_pcrun("--headless --virtual-time --dump-text " + dump + " " + CHILD_PROGRAM + " 3 words here").code;
    EXPECT_EQ(code, 3);
    std::string text = pc::testing::read_file(dump);
    ASSERT_EQ(text.size(), 4000u);
    EXPECT_EQ(text.substr(160, 2), std::string("3\x1e"));
    EXPECT_EQ(text[160 + 2 * 8], 'h');
}

TEST(Pcrun, StopsARunThatOutlivesItsTimeout) {
    int code = run_pcrun(std::string("--headless --virtual-time --timeout 5 ") + CHILD_PROGRAM + " wait").code;
    EXPECT_EQ(code, 124);
}

}  // namespace
