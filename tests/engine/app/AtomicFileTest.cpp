/*
 * Checks that AtomicFile replaces a file as a whole or not at all, and that its reads report
 * failure through an empty result and an error text. Each test works in its own temporary folder
 * and looks at the folder's contents as well as the file's, since a leftover temporary file also
 * counts as a failure.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "engine/app/AtomicFile.h"
#include "tests/engine/app/TempFolder.h"

using namespace engine;
using app_tests::TempFolder;

namespace {

std::vector<std::string> Names(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted to make the comparison
    // stable.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(AtomicFileTest, WriteThenReadGivesTheSameBytesAndLeavesNoTemporaryFile) {
    TempFolder dir;
    // The length is given because the text holds a zero byte, at which the plain constructor would
    // stop: 6 + 1 + 4 + 1 + 1 = 13.
    const std::string bytes("binary\0data\n\xff", 13);
    ASSERT_TRUE(AtomicFile::Write(dir / "sub/folder/file.bin", bytes));
    EXPECT_EQ(AtomicFile::Read(dir / "sub/folder/file.bin"), bytes);
    ASSERT_TRUE(AtomicFile::Write(dir / "sub/folder/file.bin", "second"));
    EXPECT_EQ(AtomicFile::Read(dir / "sub/folder/file.bin"), "second");
    EXPECT_EQ(Names(dir / "sub/folder"), std::vector<std::string>{"file.bin"});
}

TEST(AtomicFileTest, AFailedWriteKeepsTheOldFile) {
    TempFolder dir;
    ASSERT_TRUE(AtomicFile::Write(dir / "keep", "old"));
    // A folder in the target's place: the rename must fail, and nothing may be left behind.
    std::filesystem::create_directory(dir / "folder");
    std::ofstream(dir / "folder/inside") << "x";
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(dir / "folder", "new", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(AtomicFile::Read(dir / "keep"), "old");
    // A temporary file left by the failed write would appear here as a third name.
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"folder", "keep"}));
}

TEST(AtomicFileTest, StaleTemporaryFilesOfACrashDoNotBlockAWrite) {
    TempFolder dir;
    // The names join the target, this process's id and a small counter, so a writer that builds
    // its temporary names the same way finds the first four taken.
    for (int i = 0; i < 4; ++i)
        std::ofstream(dir / ("f.tmp." + std::to_string(::getpid()) + "." + std::to_string(i))) << "stale";
    EXPECT_TRUE(AtomicFile::Write(dir / "f", "fresh"));
    EXPECT_EQ(AtomicFile::Read(dir / "f"), "fresh");
}

TEST(AtomicFileTest, ReadRefusesMissingFoldersAndOversizedFiles) {
    TempFolder dir;
    std::string error;
    EXPECT_EQ(AtomicFile::Read(dir / "missing", &error), std::nullopt);
    EXPECT_NE(error.find("missing"), std::string::npos);
    EXPECT_EQ(AtomicFile::Read(dir.path(), &error), std::nullopt);
    ASSERT_TRUE(AtomicFile::Write(dir / "big", std::string(1000, 'x')));
    // The limit is inclusive: 1000 bytes are refused at 999 and read at 1000.
    EXPECT_EQ(AtomicFile::Read(dir / "big", &error, 999), std::nullopt);
    EXPECT_NE(error.find("larger"), std::string::npos);
    EXPECT_EQ(AtomicFile::Read(dir / "big", &error, 1000)->size(), 1000u);
    EXPECT_TRUE(AtomicFile::Exists(dir / "big"));
    EXPECT_FALSE(AtomicFile::Exists(dir / "nothing"));
}

}  // namespace
