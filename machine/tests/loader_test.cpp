// The program loader, DOS names and pcrun end to end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "machine/pc.h"
#include "machine/testing.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        char tmpl[] = "/tmp/pcmachine-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path); }
    void write(const std::string& name, const std::string& data) { std::ofstream(path / name, std::ios::binary) << data; }
};

pc::testing::Options in(const TempDir& d) {
    pc::testing::Options o;
    o.directory = d.path.string();
    return o;
}

TEST(Loader, AChildWritesIntoTheSameTextMemoryAndItsExitCodeComesBack) {
    TempDir d;
    fs::copy_file(CHILD_PROGRAM, d.path / "CHILD.EXE");
    pc::testing::Machine m(in(d));
    m.run([] {
        EXPECT_EQ(pc::dos_exec("child.exe", "42 from parent"), 0);
        EXPECT_EQ(pc::dos_child_exit_code(), 42);
        return 0;
    });
    EXPECT_EQ(m.row_text(2).substr(0, 14), "42 from parent");
}

TEST(Loader, ReportsDosErrorCodes) {
    TempDir d;
    d.write("NOTAPROG.EXE", "MZ this is no program of ours");
    d.write("README.TXT", "text");
    fs::create_directory(d.path / "FOLDER");
    fs::copy_file(CHILD_PROGRAM, d.path / "NOEXEC.EXE");
    fs::permissions(d.path / "NOEXEC.EXE", fs::perms::owner_read);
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
    TempDir d;
    fs::copy_file(CHILD_PROGRAM, d.path / "CHILD.EXE");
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
    TempDir d;
    fs::create_directory(d.path / "Data");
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

std::string run_pcrun(const std::string& args, int& code) {
    std::string cmd = std::string(BUILD_DIR) + "/pcrun " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(Pcrun, RunsAProgramHeadlessAndEndsWithItsExitCode) {
    TempDir d;
    std::string dump = (d.path / "dump.bin").string();
    int code;
    run_pcrun("--headless --virtual-time --dump-text " + dump + " " + CHILD_PROGRAM + " 3 words here", code);
    EXPECT_EQ(code, 3);
    std::ifstream f(dump, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(f)), {});
    ASSERT_EQ(text.size(), 4000u);
    EXPECT_EQ(text.substr(160, 2), std::string("3\x1e"));
    EXPECT_EQ(text[160 + 2 * 8], 'h');
}

TEST(Pcrun, StopsARunThatOutlivesItsTimeout) {
    int code;
    run_pcrun(std::string("--headless --virtual-time --timeout 5 ") + CHILD_PROGRAM + " wait", code);
    EXPECT_EQ(code, 124);
}

}  // namespace
