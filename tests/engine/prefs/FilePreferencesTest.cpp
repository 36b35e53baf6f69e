/*
 * Tests a preferences store that must survive damaged files, failing disks and a process that dies
 * in the middle of a save. Save writes prefs.json.tmp, moves prefs.json to prefs.json.bak and then
 * moves the temporary into place; a new FilePreferences reads prefs.json and falls back to the
 * backup. Damage is made by rewriting the files between two stores, failures by replacing single
 * file operations through FileOps. The fixture gives each test its own folder and collects log
 * lines, since what is reported matters as much as what is loaded.
 */
#include "engine/prefs/FilePreferences.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Ops = FilePreferences::FileOps;

// Binary mode keeps the bytes exact, which the damage tests depend on. A missing file reads as an
// empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Appends to the full name instead of replacing the extension: prefs.json gives prefs.json.bak.
fs::path Sibling(const fs::path& file, const std::string& suffix) { return fs::path(file.string() + suffix); }

// Written independently of the store's own, to build files whose checksum is right.
std::uint32_t Crc32(std::string_view data) {
    // Starts with all bits set and is inverted at the end, so empty data gives 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data) {
        crc ^= byte;
        // The subtraction turns the lowest bit into a mask: 1 becomes all ones and applies the
        // polynomial, 0 becomes zero and leaves only the shift.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Puts a correct header before any body, so that a test can get past the length and checksum and
// reach the checks on the content. The body "[1, 2]", for instance, gets "SEEKSCAPE-PREFS 1 6 "
// and then eight hex digits. The size is written before the switch to hex and so stays decimal;
// the width applies only to the next output, so it must be set right before the checksum.
std::string FileWithBody(const std::string& body) {
    std::ostringstream out;
    out << "SEEKSCAPE-PREFS 1 " << body.size() << ' ' << std::hex;
    out.width(8);
    out.fill('0');
    out << Crc32(body) << '\n' << body;
    return out.str();
}

class FilePreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place and creates the folder, so it needs a
        // writable buffer, and the string holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "seekscape-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "prefs.json";
        backup = Sibling(file, ".bak");
        temp = Sibling(file, ".tmp");
        // The sink captures this fixture, so it must not stay installed once the test is over.
        previousSink = Log::SetSink([this](LogLevel level, std::string_view line) {
            lines.emplace_back(level, std::string(line));
        });
    }
    void TearDown() override {
        // Restored first, while lines still exists for anything that logs until then.
        Log::SetSink(std::move(previousSink));
        fs::remove_all(folder);
    }

    int Count(LogLevel level) const {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& line : lines) count += line.first == level;
        return count;
    }

    // prefs.json holds level 2, prefs.json.bak level 1.
    void SaveTwoGenerations() {
        FilePreferences prefs(file);
        prefs.SetInt("level", 1);
        ASSERT_TRUE(prefs.Save());
        prefs.SetInt("level", 2);
        // Present only in the newer file, so its absence after a reopen shows that the values came
        // from the backup.
        prefs.SetString("name", "second");
        ASSERT_TRUE(prefs.Save());
        ASSERT_TRUE(fs::exists(backup));
        // Leaves only what the test itself causes to be counted.
        lines.clear();
    }

    std::vector<std::string> FileNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, and the tests compare against fixed lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder, file, backup, temp;
    std::vector<std::pair<LogLevel, std::string>> lines;
    Log::Sink previousSink;
};

TEST_F(FilePreferencesTest, FirstRunStartsEmptyWithoutComplaint) {
    FilePreferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("level"));
    // No file and no backup is a normal first run, unlike a missing file beside a backup, which is
    // warned about.
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(FileNames().empty()) << "nothing is written before Save";
}

TEST_F(FilePreferencesTest, CreatesAMissingFolder) {
    fs::path nested = folder / "a" / "b" / "prefs.json";
    FilePreferences prefs(nested);
    // The constructor makes the missing folders, before any Save.
    EXPECT_TRUE(fs::is_directory(nested.parent_path()));
    prefs.SetInt("level", 4);
    ASSERT_TRUE(prefs.Save());
    // A fresh store reads from disk, so this checks the file and not what prefs holds in memory.
    EXPECT_EQ(FilePreferences(nested).GetInt("level"), 4);
}

TEST_F(FilePreferencesTest, UnsavedChangesStayInMemory) {
    {
        FilePreferences prefs(file);
        prefs.SetInt("level", 1);
        ASSERT_TRUE(prefs.Save());
        prefs.SetInt("level", 2);
        // Leaving the block destroys the store without saving; only the state at the last Save is
        // found again.
        prefs.SetInt("extra", 1);
    }
    FilePreferences reopened(file);
    EXPECT_EQ(reopened.GetInt("level"), 1);
    EXPECT_FALSE(reopened.HasKey("extra"));
}

TEST_F(FilePreferencesTest, RoundTripKeepsEveryValueExactly) {
    // Several of these resemble the file's own syntax. "SEEKSCAPE-PREFS 1 0 00000000\n" is even a
    // complete header for an empty body, whose checksum is 0. The last text needs its length given
    // because of the zero byte inside.
    const std::vector<std::string> texts = {
        "",
        "a,b,,c",
        "#not a comment",
        "quote\" and 'single'",
        "back\\slash",
        "new\nline\r\nand\ttab",
        "{\"looks\": [\"like\", \"json\"]}",
        "SEEKSCAPE-PREFS 1 0 00000000\n",
        "  padded  ",
        "çaj привет æøå 中文 🎈",
        std::string("nul\0inside", 10),
    };
    const std::vector<std::int32_t> ints = {0, -1, 1, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max()};
    // JSON has no literal for infinity or NaN, so those need a form of their own in the file. The
    // smallest denormal is lost if too few digits are written.
    const std::vector<float> floats = {0.0f,
                                       -0.0f,
                                       0.1f,
                                       -2.5f,
                                       1e-30f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    {
        FilePreferences prefs(file);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // The 11 texts are paired from both ends: the empty key gets the text with the zero
            // byte, and the middle text is stored under itself.
            prefs.SetString(texts[i], texts[texts.size() - 1 - i]);  // each text as a key and as a value
        }
        for (std::size_t i = 0; i < ints.size(); ++i) prefs.SetInt("int" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < floats.size(); ++i) prefs.SetFloat("float" + std::to_string(i), floats[i]);
        // Kept out of the list because NaN is not equal to itself and would fail the comparison
        // below.
        prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        prefs.SetInt("Case", 1);
        prefs.SetInt("case", 2);
        ASSERT_TRUE(prefs.Save());
    }
    FilePreferences reopened(file);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_TRUE(reopened.HasKey(texts[i])) << i;
        EXPECT_EQ(reopened.GetString(texts[i], "absent"), texts[texts.size() - 1 - i]) << i;
    }
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(reopened.GetInt("int" + std::to_string(i), 7), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        float value = reopened.GetFloat("float" + std::to_string(i), 7.0f);
        EXPECT_EQ(value, floats[i]) << i;
        // -0.0 equals 0.0, so only the sign bit shows whether the minus survived.
        EXPECT_EQ(std::signbit(value), std::signbit(floats[i])) << i;
    }
    EXPECT_TRUE(std::isnan(reopened.GetFloat("nan")));
    EXPECT_EQ(reopened.GetInt("Case"), 1);
    EXPECT_EQ(reopened.GetInt("case"), 2);
    EXPECT_TRUE(lines.empty());
    // Types survive the file: an int is still not a float or a text (and reading it as one is said).
    EXPECT_EQ(reopened.GetFloat("int4", -1), -1.0f);
    EXPECT_EQ(reopened.GetString("int4", "d"), "d");
    EXPECT_EQ(Count(LogLevel::Warning), 1) << "once for the key";
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(FilePreferencesTest, InvalidUtf8IsReplacedRatherThanBreakingTheFile) {
    {
        FilePreferences prefs(file);
        // 0xff cannot occur in UTF-8, and 0xc3 announces a second byte that the space is not. Each
        // is replaced by U+FFFD, bytes ef bf bd, so the key must afterwards be looked up under its
        // changed name.
        prefs.SetString("bad\xff", "ok \xc3 end");
        prefs.SetInt("level", 3);
        ASSERT_TRUE(prefs.Save());
    }
    FilePreferences reopened(file);
    EXPECT_EQ(reopened.GetInt("level"), 3);
    EXPECT_EQ(reopened.GetString("bad\xef\xbf\xbd"), "ok \xef\xbf\xbd end");
    EXPECT_TRUE(lines.empty());
}

TEST_F(FilePreferencesTest, DeletionsReachTheFileOnSave) {
    SaveTwoGenerations();
    {
        FilePreferences prefs(file);
        prefs.DeleteKey("name");
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_FALSE(FilePreferences(file).HasKey("name"));
    EXPECT_EQ(FilePreferences(file).GetInt("level"), 2);
    {
        FilePreferences prefs(file);
        // The backup still holds values after this save. The emptied file must count as valid, or
        // reopening would bring the deleted keys back.
        prefs.DeleteAll();
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_FALSE(FilePreferences(file).HasKey("level"));
    EXPECT_TRUE(lines.empty());
}

TEST_F(FilePreferencesTest, EverySaveKeepsThePreviousOneAsAGoodBackup) {
    FilePreferences prefs(file);
    for (int generation = 1; generation <= 5; ++generation) {
        prefs.SetInt("level", generation);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(FilePreferences(file).GetInt("level"), generation);
        if (generation > 1) {
            // The backup is itself a complete file with header and checksum, so it can be opened
            // as a store of its own. At generation 3 it holds 2.
            EXPECT_EQ(FilePreferences(backup).GetInt("level"), generation - 1);
        }
    }
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"prefs.json", "prefs.json.bak"}));
    EXPECT_TRUE(lines.empty());
}

// --- Damaged files ---------------------------------------------------------------------------

struct Damage {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // Takes the bytes of a good file and returns what to write in its place; some cases ignore the
    // input.
    std::function<std::string(const std::string& good)> apply;
};

// Returns the text unchanged if from is not in it; the test asserts that the bytes differ, so a
// pattern that no longer matches cannot pass unnoticed.
std::string ReplaceOnce(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The first groups break the length, the header or the checksum; the last group has those right
// and breaks a rule of the content. Its numbers are just out of range: 2147483648 and -2147483649
// lie one beyond the ends of a 32-bit int, and 1e300 is far above the largest float, about 3.4e38.
const Damage kDamages[] = {
    {"Empty", [](const std::string&) { return std::string(); }},
    {"TruncatedInHeader", [](const std::string& good) { return good.substr(0, 10); }},
    {"HeaderOnly", [](const std::string& good) { return good.substr(0, good.find('\n') + 1); }},
    {"TruncatedInBody", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    {"OneByteShort", [](const std::string& good) { return good.substr(0, good.size() - 1); }},
    {"TrailingBytes", [](const std::string& good) { return good + "}"; }},
    {"ZeroFilled", [](const std::string& good) { return std::string(good.size(), '\0'); }},
    {"TornWrite",
     [](const std::string& good) {
         // Half the file followed by zeros up to the old length, so the size alone does not give
         // it away.
         return good.substr(0, good.size() / 2) + std::string(good.size() - good.size() / 2, '\0');
     }},
    {"RandomGarbage",
     [](const std::string&) {
         // The fixed seed produces the same garbage in every run.
         std::mt19937 random(7);
         std::string bytes(400, '\0');
         for (char& byte : bytes) byte = static_cast<char>(random());
         return bytes;
     }},
    // Still valid JSON of the same length; only the checksum can tell.
    {"ValidJsonWrongChecksum", [](const std::string& good) { return ReplaceOnce(good, "\"int\": 2", "\"int\": 9"); }},
    {"UnknownVersion",
     [](const std::string& good) { return ReplaceOnce(good, "SEEKSCAPE-PREFS 1 ", "SEEKSCAPE-PREFS 7 "); }},
    // The checksum is right but the content is not what the store writes.
    {"NotAnObject", [](const std::string&) { return FileWithBody("[1, 2]"); }},
    {"UntypedValue", [](const std::string&) { return FileWithBody(R"({"level": 5})"); }},
    {"IntOutOfRange", [](const std::string&) { return FileWithBody(R"({"level": {"int": 2147483648}})"); }},
    {"NegativeIntOutOfRange", [](const std::string&) { return FileWithBody(R"({"level": {"int": -2147483649}})"); }},
    {"FloatOutOfRange", [](const std::string&) { return FileWithBody(R"({"level": {"float": 1e300}})"); }},
    {"TextNotAString", [](const std::string&) { return FileWithBody(R"({"level": {"text": 5}})"); }},
    {"UnknownType", [](const std::string&) { return FileWithBody(R"({"level": {"bool": true}})"); }},
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedFileTest : public FilePreferencesTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileTest, FallsBackToTheBackupAndKeepsTheDamagedFile) {
    SaveTwoGenerations();
    std::string damaged = GetParam().apply(ReadBytes(file));
    // Guards the case itself: undamaged bytes would load level 2 and test nothing.
    ASSERT_NE(damaged, ReadBytes(file));
    WriteBytes(file, damaged);

    FilePreferences prefs(file);
    EXPECT_EQ(prefs.GetInt("level"), 1);
    // Nothing from the damaged file is mixed into the backup's values.
    EXPECT_FALSE(prefs.HasKey("name"));
    // An assertion rather than an expectation, because the lines below read lines[0].
    ASSERT_EQ(Count(LogLevel::Warning), 1);
    EXPECT_EQ(Count(LogLevel::Error), 0);
    EXPECT_NE(lines[0].second.find("damaged"), std::string::npos) << lines[0].second;
    EXPECT_NE(lines[0].second.find("prefs.json.damaged-1"), std::string::npos) << lines[0].second;
    EXPECT_EQ(ReadBytes(Sibling(file, ".damaged-1")), damaged);
    // There is no prefs.json: the damaged one was renamed, and loading the backup does not write a
    // new file before the next Save.
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"prefs.json.bak", "prefs.json.damaged-1"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFileTest, ::testing::ValuesIn(kDamages),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(FilePreferencesTest, BothFilesDamagedStartsEmptyAndKeepsBoth) {
    SaveTwoGenerations();
    WriteBytes(file, "garbage");
    // 20 bytes end inside the header: tag, version and their spaces take 18, and the size and
    // checksum need more than the two that are left.
    WriteBytes(backup, ReadBytes(backup).substr(0, 20));

    FilePreferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("level"));
    // One error for the whole loss, not one per file.
    EXPECT_EQ(Count(LogLevel::Error), 1);
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"prefs.json.bak.damaged-1", "prefs.json.damaged-1"}));
    EXPECT_EQ(ReadBytes(Sibling(file, ".damaged-1")), "garbage");
}

TEST_F(FilePreferencesTest, DamagedFileWithoutBackupIsAnErrorNotASilentReset) {
    // Good JSON, but without the header line, so it counts as damaged.
    WriteBytes(file, "{\"level\": 3}");
    FilePreferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("level"));
    EXPECT_EQ(Count(LogLevel::Error), 1);
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"prefs.json.damaged-1"}));
}

TEST_F(FilePreferencesTest, MissingFileWithABackupUsesTheBackup) {
    SaveTwoGenerations();
    fs::remove(file);
    FilePreferences prefs(file);
    EXPECT_EQ(prefs.GetInt("level"), 1);
    EXPECT_EQ(Count(LogLevel::Warning), 1);
}

TEST_F(FilePreferencesTest, EarlierDamagedFilesAreNeverOverwritten) {
    SaveTwoGenerations();
    WriteBytes(file, "first");
    // The braces matter: with parentheses this would declare a new variable named file. The
    // temporary store moves "first" aside as damaged-1 and goes away without saving.
    FilePreferences{file};
    WriteBytes(file, "second");
    FilePreferences prefs(file);
    EXPECT_EQ(prefs.GetInt("level"), 1);
    EXPECT_EQ(ReadBytes(Sibling(file, ".damaged-1")), "first");
    // The number moves on to the next free one, so the earlier file's bytes are kept.
    EXPECT_EQ(ReadBytes(Sibling(file, ".damaged-2")), "second");
}

TEST_F(FilePreferencesTest, SavingAfterAFallbackKeepsTheGoodBackup) {
    SaveTwoGenerations();
    WriteBytes(file, "garbage");
    FilePreferences prefs(file);
    prefs.SetInt("level", 3);
    // The damaged file is already out of the way, so this save has no prefs.json to move and must
    // leave the backup alone. The next save finds level 3 there and rotates as usual.
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(FilePreferences(file).GetInt("level"), 3);
    EXPECT_EQ(FilePreferences(backup).GetInt("level"), 1) << "the backup must stay the last good file";

    prefs.SetInt("level", 4);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(FilePreferences(backup).GetInt("level"), 3);
}

TEST_F(FilePreferencesTest, ADamagedFileThatCannotBeMovedAsideNeverBecomesTheBackup) {
    SaveTwoGenerations();
    WriteBytes(file, "garbage");
    Ops ops;
    // Only moves to a .damaged- name fail; others go through to the real rename, so Save can still
    // work.
    ops.rename = [](const fs::path& from, const fs::path& to) {
        if (to.string().find(".damaged-") != std::string::npos) {
            errno = EACCES;
            return false;
        }
        return Ops::Rename(from, to);
    };
    FilePreferences prefs(file, ops);
    EXPECT_EQ(prefs.GetInt("level"), 1);
    ASSERT_EQ(Count(LogLevel::Warning), 1);
    EXPECT_NE(lines[0].second.find("could not be moved aside"), std::string::npos) << lines[0].second;

    prefs.SetInt("level", 3);
    // The garbage is still called prefs.json at this point. An ordinary rotation would move it
    // over the backup, the only good copy, so this save has to replace it without rotating.
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(FilePreferences(file).GetInt("level"), 3);
    EXPECT_EQ(FilePreferences(backup).GetInt("level"), 1);
}

TEST_F(FilePreferencesTest, CompleteLeftoverTemporaryIsIgnored) {
    SaveTwoGenerations();
    // A store in a subfolder produces a temporary that is valid in full, header and checksum
    // included. Damage is thus not the reason it gets ignored.
    fs::path elsewhere = folder / "other" / "prefs.json";
    {
        FilePreferences newer(elsewhere);
        newer.SetInt("level", 9);
        ASSERT_TRUE(newer.Save());
    }
    fs::copy_file(elsewhere, temp);

    FilePreferences prefs(file);
    EXPECT_EQ(prefs.GetInt("level"), 2) << "only a save that Save reported done counts";
    // Opening the store also removes the leftover.
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(Count(LogLevel::Warning) + Count(LogLevel::Error), 0);
}

TEST_F(FilePreferencesTest, SaveFailsWhenTheFolderCannotBeMade) {
    // A regular file in the place of a parent folder makes creating that folder fail, even for a
    // user whom permission bits do not stop.
    WriteBytes(folder / "blocker", "a file where a folder should be");
    lines.clear();
    FilePreferences prefs(folder / "blocker" / "prefs.json");
    prefs.SetInt("level", 1);
    EXPECT_FALSE(prefs.Save());
    // At least one, as opening the store may report the problem before Save does.
    EXPECT_GE(Count(LogLevel::Error), 1);
    EXPECT_EQ(ReadBytes(folder / "blocker"), "a file where a folder should be");
}

// --- Failing and interrupted saves -----------------------------------------------------------

enum class Step { WriteHalfway, SyncFile, RenameToBackup, RenameOverFile, SyncFolder };

// Real file operations, except that the chosen step fails (or calls `atFault`) while `armed`.
Ops FaultyOps(Step step, const bool& armed, const fs::path& file, std::function<void()> atFault = {}) {
    // Ends a faked step the way a failing call does. errno is set after atFault because the
    // callback may change it; a callback that ends the process does not come back at all.
    auto fault = [atFault](int error) {
        if (atFault) atFault();
        errno = error;
        return false;
    };
    Ops ops;
    // armed is captured by reference, so a test can make good saves first and switch the fault on
    // later; it must outlive the store. The rest is captured by value because these functions are
    // used after FaultyOps has returned.
    ops.write = [=, &armed](int fd, std::string_view data) {
        if (!armed || step != Step::WriteHalfway) return Ops::WriteAll(fd, data);
        // Leaves a genuinely half-written temporary on disk, as a full disk would.
        Ops::WriteAll(fd, data.substr(0, data.size() / 2));
        return fault(ENOSPC);
    };
    ops.sync = [=, &armed](int fd) {
        // The same operation syncs the file and its folder and sees only a descriptor, so the kind
        // of descriptor decides which step this is.
        struct stat info {};
        fstat(fd, &info);
        Step here = S_ISDIR(info.st_mode) ? Step::SyncFolder : Step::SyncFile;
        if (armed && step == here) return fault(EIO);
        return Ops::Sync(fd);
    };
    ops.rename = [=, &armed](const fs::path& from, const fs::path& to) {
        // The two renames of a save are told apart by their source: prefs.json goes to the backup,
        // prefs.json.tmp goes over prefs.json.
        bool hit = (step == Step::RenameToBackup && from == file) ||
                   (step == Step::RenameOverFile && from == Sibling(file, ".tmp"));
        if (armed && hit) return fault(EACCES);
        return Ops::Rename(from, to);
    };
    return ops;
}

struct Fault {
    const char* name;
    Step step;
    int levelAfterReopen;  // 2 is the last save that succeeded, 3 the one that failed
};

// Up to the last rename a failure has to leave level 2 in prefs.json. That includes a failed final
// rename, by which time the old file has already become the backup and has to be moved back.
const Fault kFaults[] = {
    {"WriteFailsHalfway", Step::WriteHalfway, 2}, {"FileSyncFails", Step::SyncFile, 2},
    {"RenameToBackupFails", Step::RenameToBackup, 2}, {"RenameOverFileFails", Step::RenameOverFile, 2},
    // The new file is in place, only its durability is in doubt.
    {"FolderSyncFails", Step::SyncFolder, 3},
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class SaveFailureTest : public FilePreferencesTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(SaveFailureTest, ReportsFailureAndKeepsTheLastGoodSave) {
    // Off for the first two saves, which set up prefs.json with level 2 and a backup with level 1.
    // Declared before the store, which refers to it.
    bool armed = false;
    FilePreferences prefs(file, FaultyOps(GetParam().step, armed, file));
    prefs.SetInt("level", 1);
    ASSERT_TRUE(prefs.Save());
    prefs.SetInt("level", 2);
    ASSERT_TRUE(prefs.Save());

    armed = true;
    prefs.SetInt("level", 3);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(Count(LogLevel::Error), 1);
    // A failed save clears away its temporary, even one that is only half written.
    EXPECT_FALSE(fs::exists(temp));

    lines.clear();
    EXPECT_EQ(FilePreferences(file).GetInt("level"), GetParam().levelAfterReopen);
    // Silence means that prefs.json itself was read; a fallback to the backup would have logged a
    // warning. The message is evaluated only on failure, so lines[0] exists when it is used.
    EXPECT_TRUE(lines.empty()) << "the last good file is where it belongs: " << lines[0].second;

    armed = false;
    EXPECT_TRUE(prefs.Save()) << "the store recovers once the disk does";
    EXPECT_EQ(FilePreferences(file).GetInt("level"), 3);
    // The retry moves whatever prefs.json held to the backup: 2 where the failed save never took
    // its place, 3 after the failed folder sync.
    EXPECT_EQ(FilePreferences(backup).GetInt("level"), GetParam().levelAfterReopen);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFailureTest, ::testing::ValuesIn(kFaults),
                         [](const auto& test) { return std::string(test.param.name); });

struct Crash {
    const char* name;
    Step step;
};

// The folder sync is left out because by then the new file is in place and a reopen would give 3,
// not the 2 expected here.
const Crash kCrashes[] = {
    {"DuringWrite", Step::WriteHalfway},
    {"BeforeFileSync", Step::SyncFile},
    {"BeforeAnyRename", Step::RenameToBackup},
    {"BetweenTheRenames", Step::RenameOverFile},
};

void PrintTo(const Crash& crash, std::ostream* out) { *out << crash.name; }

class SaveCrashDeathTest : public FilePreferencesTest, public ::testing::WithParamInterface<Crash> {};

// The process really ends at the chosen step (in a forked child), leaving the disk as a kill would.
TEST_P(SaveCrashDeathTest, ReopenGivesTheLastGoodSave) {
    SaveTwoGenerations();
    // The child works in the same folder, so its files remain for the parent to inspect, while its
    // memory and log lines do not come back. _exit skips destructors and TearDown, which would
    // otherwise delete the folder. Code 0 comes only from the fault callback; a save that never
    // reaches the chosen step ends with 1 and fails the test.
    EXPECT_EXIT(
        {
            bool armed = true;
            FilePreferences prefs(file, FaultyOps(GetParam().step, armed, file, [] { _exit(0); }));
            prefs.SetInt("level", 3);
            prefs.Save();
            _exit(1);
        },
        ::testing::ExitedWithCode(0), "");

    FilePreferences prefs(file);
    // After a stop between the renames there is no prefs.json, and level 2 comes from the backup;
    // in the other cases prefs.json was not touched yet.
    EXPECT_EQ(prefs.GetInt("level"), 2);
    EXPECT_EQ(prefs.GetString("name"), "second");
    // Only errors are ruled out: reading the backup after a stop between the renames is reported
    // as a warning.
    EXPECT_EQ(Count(LogLevel::Error), 0);
    EXPECT_FALSE(fs::exists(temp));
    // An unfinished temporary is removed, not kept aside like a damaged preferences file.
    for (const auto& name : FileNames()) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveCrashDeathTest, ::testing::ValuesIn(kCrashes),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace engine
