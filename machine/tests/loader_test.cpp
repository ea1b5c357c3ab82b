// The program loader, DOS names and pcrun end to end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "machine/internal.h"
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

// Starts `name` with `tail` on the machine: its exit code, or when it did
// not start the DOS error, negated.
int exit_code_of(const char* name, const char* tail) {
    const int error = pc::dos_exec(name, tail);
    return error == 0 ? pc::dos_child_exit_code() : -error;
}

// Children started one after another on one machine: each writes its tail
// into the same text memory and its exit code comes back; one that dies of a
// signal ends with 255, and the machine goes on.
TEST(Loader, EachChildWritesIntoTheSameTextMemoryAndItsExitCodeComesBack) {
    TempDir d("pcmachine");
    fs::copy_file(CHILD_PROGRAM, d.file("CHILD.EXE"));
    pc::testing::Machine m(in(d));
    struct Case {
        const char* name;
        const char* tail;
        int code;
    };
    const Case cases[] = {{"child.exe", "42 from parent", 42}, {"CHILD.EXE", "crash", 255}, {"CHILD.EXE", "7", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        m.run([&] {
            EXPECT_EQ(exit_code_of(c.name, c.tail), c.code);
            return 0;
        });
        EXPECT_EQ(m.row_text(2).substr(0, std::string(c.tail).size()), c.tail);
    }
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
            EXPECT_EQ(exit_code_of("carrier.exe", "carried"), c.size & 0xFF);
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

// A magazine folder that tries to reach out of itself, and a drive Z: that
// holds more than the machine's own programs.
class HostileNames : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        pc::openat2_unavailable = GetParam();
        outside.write("SECRET.TXT", "not for the magazine");
        fs::copy_file(CHILD_PROGRAM, outside.file("CHILD.EXE"));
        magazine.write("REAL.TXT", "inside");
        fs::create_directory(magazine.file("SUB"));
        fs::create_symlink(outside.file("SECRET.TXT"), magazine.file("LINK.TXT"));
        fs::create_symlink("../" + fs::path(outside.path()).filename().string() + "/SECRET.TXT",
                           magazine.file("UP.TXT"));
        fs::create_symlink(outside.path(), magazine.file("OUT"));
        fs::create_symlink(outside.file("CHILD.EXE"), magazine.file("RUN.EXE"));
        fs::create_symlink("REAL.TXT", magazine.file("INSIDE.TXT"));
        fs::create_symlink("../REAL.TXT", magazine.file("SUB/BACK.TXT"));
        ASSERT_EQ(0, mkfifo(magazine.file("PIPE").c_str(), 0600));
        fs::copy_file(CHILD_PROGRAM, system.file("COMMAND.COM"));
        fs::copy_file(CHILD_PROGRAM, system.file("pcrun"));
        system.write("NOTES.TXT", "host file");
        setenv("PCMACHINE_SYSTEM_DIR", system.path().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("PCMACHINE_SYSTEM_DIR");
        pc::openat2_unavailable = false;
    }
    TempDir outside{"pcmachine-outside"}, magazine{"pcmachine"}, system{"pcmachine-z"};
};

TEST_P(HostileNames, ANameThatLeavesItsFolderIsNotFound) {
    const bool links_followed = !GetParam();  // without openat2 no link is followed
    const struct {
        const char* name;
        uint16_t open_error;
    } cases[] = {
        {"LINK.TXT", 2},            // a link to a host file
        {"link.txt", 2},            // found ignoring case, still refused
        {"UP.TXT", 2},              // a relative link that climbs out
        {"OUT\\SECRET.TXT", 3},     // a linked folder
        {"OUT", 2},
        {"RUN.EXE", 2},
        {"PIPE", 5},                // opened without waiting for a writer, refused
        {"Z:\\pcrun", 2},           // the host program beside the machine's programs
        {"Z:\\NOTES.TXT", 2},
        {"Z:\\SUB\\COMMAND.COM", 3},
        {"Z:\\..\\etc\\passwd", 3},
        {"REAL.TXT", 0},
        {"Z:\\command.com", 0},     // the command processor
        {"INSIDE.TXT", uint16_t(links_followed ? 0 : 2)},  // links that stay inside
        {"SUB\\BACK.TXT", uint16_t(links_followed ? 0 : 2)},
    };
    pc::testing::Machine m(in(magazine));
    m.run([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            uint16_t h = 0;
            EXPECT_EQ(pc::dos_open(c.name, pc::open_read, h), c.open_error);
            if (c.open_error == 0) {
                char buf[32];
                uint16_t got = 0;
                EXPECT_EQ(pc::dos_read(h, buf, sizeof buf, got), 0);
                EXPECT_NE(std::string(buf, got), "not for the magazine");
                EXPECT_EQ(pc::dos_close(h), 0);
            }
        }
        EXPECT_FALSE(pc::dos_is_directory("OUT"));
        EXPECT_TRUE(pc::dos_is_directory("SUB"));
        EXPECT_EQ(pc::dos_exec("RUN.EXE", "5"), 2);
        EXPECT_EQ(pc::dos_exec("OUT\\CHILD.EXE", "5"), 3);
        EXPECT_EQ(pc::dos_exec("Z:\\pcrun", "5"), 2);
        EXPECT_EQ(exit_code_of("Z:\\COMMAND.COM", "7"), 7);
        return 0;
    });
}

INSTANTIATE_TEST_SUITE_P(Kernel, HostileNames, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ComponentByComponent" : "Openat2"; });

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
