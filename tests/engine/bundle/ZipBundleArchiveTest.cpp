/*
 * Packs assets into zip bundles, reads them back, and checks that malformed archives and
 * unsuitable folders are refused with a fitting reason. Sample assets go through the packer for
 * the valid cases, while hand-built or patched zips go through Refusal, which opens them both from
 * memory and from a file. Opening catches faults in names, manifest and announced sizes; Verify
 * then reads the entries to find those that show only in the data. The folder tests work on a
 * fresh copy of the sample assets on disk.
 */
#include "platform/sdl/archive/ZipBundleArchive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "engine/bundle/BundleManifest.h"
#include "platform/sdl/archive/ZipBundlePacker.h"
#include "tests/engine/bundle/BundleTestSupport.h"

namespace engine {
namespace {

using bundletest::MakeZip;
using bundletest::ManifestOf;
using bundletest::RawEntry;

const std::string prefab = "<SceneHolder><Sprite name=\"lamp\" image=\"images/lamp.png\"/></SceneHolder>\n";
// The length is given because the bytes include NULs; without it the string would stop after the
// first eight.
const std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

// Deliberately not in name order, so that the order read back must come from the packer or reader.
// The set also covers an empty file, a name beyond ASCII, NUL bytes and a large, well-compressing
// entry.
std::vector<ZipBundlePacker::Asset> SampleAssets() {
    return {{"SceneHolder.prefab", prefab},
            {"images/lamp.png", binary},
            {"sounds/empty.ogg", ""},
            {"images/\xc3\xa9toile.png", std::string(200000, 'z')}};
}

// A failed pack is recorded as a test failure and yields an empty string, so the caller carries on
// with bytes that are not a bundle.
std::string Packed(std::vector<ZipBundlePacker::Asset> assets) {
    std::string error;
    auto bytes = ZipBundlePacker::Pack(std::move(assets), error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or("");
}

// Opens from bytes and from a file, and reads every entry: the error of the first refusal (both
// ways must agree), or "" when the archive is accepted.
std::string Refusal(const std::string& bytes, const BundleLimits& limits = {}) {
    // An empty text stands for acceptance, so each refusal has to leave a reason here. Verify
    // reuses the same string, as it runs only when opening succeeded.
    std::string fromBytes;
    if (auto archive = ZipBundleArchive::OpenBytes(bytes, limits, fromBytes)) {
        if (!archive->Verify(fromBytes)) {
            EXPECT_FALSE(fromBytes.empty());
        }
    }
    bundletest::TempFolder folder;
    const auto path = folder.Path() / "bundle.zip";
    bundletest::WriteFile(path, bytes);
    std::string fromFile;
    if (auto archive = ZipBundleArchive::OpenFile(path, limits, fromFile)) archive->Verify(fromFile);
    // Compares only whether both ways refuse, not their wording; the caller checks the text from
    // the in-memory path.
    EXPECT_EQ(fromBytes.empty(), fromFile.empty()) << "bytes: " << fromBytes << "\nfile: " << fromFile;
    return fromBytes;
}

TEST(ZipBundleArchive, PackedAssetsReadBackByNameInNameOrder) {
    std::string error;
    auto archive = ZipBundleArchive::OpenBytes(Packed(SampleAssets()), {}, error);
    ASSERT_TRUE(archive) << error;
    // The order is by unsigned byte value: "S" (0x53) comes before "i" (0x69), and "l" (0x6c)
    // before the first byte of the accented letter (0xc3). A signed char comparison would swap the
    // two images.
    const std::vector<std::string> expected = {"SceneHolder.prefab", "images/lamp.png", "images/\xc3\xa9toile.png",
                                               "sounds/empty.ogg"};
    EXPECT_EQ(archive->Names(), expected);
    for (const auto& [name, bytes] : SampleAssets()) {
        auto read = archive->ReadEntry(name, &error);
        ASSERT_TRUE(read) << name << ": " << error;
        EXPECT_EQ(*read, bytes) << name;
    }
    EXPECT_TRUE(archive->Verify(error)) << error;
    // The manifest is the archive's own business, not an asset.
    EXPECT_FALSE(archive->Contains("manifest.json"));
    EXPECT_FALSE(archive->ReadEntry("manifest.json"));
    EXPECT_FALSE(archive->ReadEntry("images/missing.png", &error));
    EXPECT_NE(error.find("does not list"), std::string::npos) << error;
}

TEST(ZipBundleArchive, PackingIsDeterministic) {
    auto reversed = SampleAssets();
    std::reverse(reversed.begin(), reversed.end());
    // Equal bytes from opposite input orders mean that the packer settles the order itself.
    EXPECT_EQ(Packed(SampleAssets()), Packed(reversed));
}

TEST(ZipBundleArchive, PackerRefusesWhatTheReaderWould) {
    // The manifest name is refused even with valid JSON inside, because the packer writes that
    // entry. Two assets with one name are refused too, rather than one replacing the other.
    const std::vector<std::vector<ZipBundlePacker::Asset>> refused = {
        {{"../x", "a"}},
        {{"/abs", "a"}},
        {{"a\\b", "a"}},
        {{"manifest.json", "{}"}},
        {{"a.png", "1"}, {"a.png", "2"}},
    };
    for (const auto& assets : refused) {
        std::string error;
        EXPECT_FALSE(ZipBundlePacker::Pack(assets, error)) << assets.front().first;
        EXPECT_FALSE(error.empty());
    }
    BundleLimits small;
    // Eleven bytes against a cap of ten: just one over. The reason must state the cap.
    small.maxEntryBytes = 10;
    std::string error;
    EXPECT_FALSE(ZipBundlePacker::Pack({{"big.png", std::string(11, 'b')}}, error, small));
    EXPECT_NE(error.find("larger than 10"), std::string::npos) << error;
}

TEST(ZipBundleArchive, HostileArchivesAreRefusedWithAReason) {
    const std::string valid = Packed(SampleAssets());
    const std::string zeros(2 * 1024 * 1024, '\0');  // deflates to a few kilobytes

    // Collects the names before inserting the manifest, so the manifest does not list itself. The
    // listing matches the entries, which leaves the name or size under test as the reason for
    // refusal.
    auto withManifest = [](std::vector<RawEntry> entries) {
        std::vector<std::string> names;
        for (const auto& entry : entries) names.push_back(entry.name);
        entries.insert(entries.begin(), RawEntry{"manifest.json", ManifestOf(names)});
        return MakeZip(entries);
    };
    auto patched = [](std::string zip, std::string_view name, std::uint32_t size) {
        bundletest::PatchAnnouncedSize(zip, name, size);
        return zip;
    };
    auto replaced = [](std::string zip, std::string_view from, std::string_view to) {
        bundletest::ReplaceBytes(zip, from, to);
        return zip;
    };
    auto damaged = [&] {
        // Flips bytes in the middle of the large entry's compressed data.
        std::string zip = Packed({{"SceneHolder.prefab", prefab}, {"noise.bin", std::string(300000, 'q') + binary}});
        // The name can also occur in the manifest text and in the central directory. Only in a
        // local header does "PK\x03\x04" stand 30 bytes before it, and the check for 30 keeps the
        // subtraction from wrapping below zero.
        std::size_t header = zip.find("noise.bin");
        while (header != std::string::npos && (header < 30 || zip.compare(header - 30, 4, "PK\x03\x04") != 0))
            header = zip.find("noise.bin", header + 1);
        // From the name, skips its 9 bytes, the extra field whose length sits just before the
        // name, and 40 bytes of data. With no extra field the flipped bytes start 49 after the
        // name does.
        const std::size_t at = header + 9 + bundletest::Read16(zip, header - 2) + 40;
        for (std::size_t i = 0; i < 8; ++i) zip[at + i] = static_cast<char>(~zip[at + i]);
        return zip;
    };
    // The fixed seed gives the same garbage in each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string garbage(4096, '\0');
    for (char& c : garbage) c = static_cast<char>(random());

    BundleLimits smallEntries;
    smallEntries.maxEntryBytes = 1024 * 1024;

    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
        BundleLimits limits = {};
    };
    // Many rows also pin which check speaks first: an unlisted "../x" must be refused for its
    // name, not for missing from the manifest. Five entries of 60 MiB announce 314572800 bytes,
    // past the 268435456 allowed, while four would give 251658240 and fit. The bomb that announces
    // 1000 bytes passes the size caps and is caught only when its data is read.
    const Case cases[] = {
        {"parent step", withManifest({{"SceneHolder.prefab", prefab}, {"../x", "escape"}}), "\"..\" segment"},
        {"parent step deeper", withManifest({{"images/../../x", "escape"}}), "\"..\" segment"},
        {"absolute name", withManifest({{"/abs", "escape"}}), "absolute"},
        {"backslash", withManifest({{"a\\b", "escape"}}), "backslash"},
        {"folder entry", withManifest({{"images/", ""}}), "folder entry"},
        {"hostile name unlisted", MakeZip({{"manifest.json", ManifestOf({})}, {"../x", "escape"}}), "\"..\" segment"},
        {"huge announced size", patched(valid, "images/lamp.png", 100u * 1024 * 1024), "over the cap"},
        {"announced sizes add up past the bundle cap",
         patched(patched(patched(patched(patched(withManifest({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}}),
                                                 "a", 60u << 20),
                                         "b", 60u << 20),
                                 "c", 60u << 20),
                         "d", 60u << 20),
                 "e", 60u << 20),
         "more than 268435456 bytes in all"},
        {"zip bomb", withManifest({{"bomb.bin", zeros}}), "over the cap", smallEntries},
        {"bomb announcing a small size", patched(withManifest({{"bomb.bin", zeros}}), "bomb.bin", 1000),
         "holds more than the 1000 bytes"},
        {"entry shorter than announced", patched(valid, "images/lamp.png", 5000), "bundle entry \"images/lamp.png\""},
        {"stored entry announcing less", patched(withManifest({{"s.bin", std::string(5000, 's'), true}}), "s.bin", 100),
         "bundle entry \"s.bin\""},
        {"damaged data", damaged(), "bundle entry \"noise.bin\""},
        {"truncated to half", valid.substr(0, valid.size() / 2), "not a bundle"},
        {"truncated end record", valid.substr(0, valid.size() - 10), "not a bundle"},
        {"garbage", garbage, "not a bundle"},
        {"empty", "", "not a bundle"},
        {"missing manifest", MakeZip({{"SceneHolder.prefab", prefab}}), "no manifest.json"},
        {"manifest not JSON", MakeZip({{"manifest.json", "assets: all"}, {"a", "1"}}), "not a JSON object"},
        {"manifest of another format", MakeZip({{"manifest.json", R"({"format": 2, "assets": []})"}}), "format is not 1"},
        {"manifest names a missing asset", MakeZip({{"manifest.json", ManifestOf({"a", "b"})}, {"a", "1"}}),
         "does not hold"},
        {"entry not in manifest", MakeZip({{"manifest.json", ManifestOf({"a"})}, {"a", "1"}, {"b", "2"}}),
         "manifest does not list"},
        {"manifest with a hostile name", MakeZip({{"manifest.json", ManifestOf({"../a"})}, {"a", "1"}}), "bad name"},
        {"manifest listing a name twice", MakeZip({{"manifest.json", ManifestOf({"a", "a"})}, {"a", "1"}}), "twice"},
        {"duplicate names", replaced(withManifest({{"dup1.png", "one"}, {"dup2.png", "two"}}), "dup2.png", "dup1.png"),
         "two entries share"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string reason = Refusal(c.bytes, c.limits);
        ASSERT_FALSE(reason.empty()) << "accepted";
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

TEST(ZipBundleArchive, ALyingEntryFailsAloneAndTheRestStillRead) {
    std::string zip = Packed({{"SceneHolder.prefab", prefab}, {"lie.bin", std::string(100000, 'l')}});
    bundletest::PatchAnnouncedSize(zip, "lie.bin", 10);
    std::string error;
    auto archive = ZipBundleArchive::OpenBytes(zip, {}, error);
    // Opening has to succeed, since an announced size of 10 looks harmless until the 100000 bytes
    // are unpacked. Reading that entry then fails without spoiling the archive for others, whereas
    // Verify, which covers all entries, fails as a whole.
    ASSERT_TRUE(archive) << error;
    EXPECT_FALSE(archive->ReadEntry("lie.bin", &error));
    EXPECT_NE(error.find("more than the 10 bytes"), std::string::npos) << error;
    EXPECT_EQ(archive->ReadEntry("SceneHolder.prefab"), prefab);
    EXPECT_FALSE(archive->Verify(error));
}

TEST(ZipBundleArchive, OpenFileRefusesWhatIsNotAFile) {
    bundletest::TempFolder folder;
    std::string error;
    EXPECT_FALSE(ZipBundleArchive::OpenFile(folder.Path() / "missing.zip", {}, error));
    EXPECT_NE(error.find("not a readable file"), std::string::npos) << error;
    EXPECT_FALSE(ZipBundleArchive::OpenFile(folder.Path(), {}, error));
}

class PackFolderTest : public ::testing::Test {
protected:
    // Must stay above the two paths, whose initialisers call temp.Path(); members are initialised
    // in the order of declaration.
    bundletest::TempFolder temp;
    std::filesystem::path content = temp.Path() / "Level5";
    std::filesystem::path output = temp.Path() / "Level5.zip";

    void SetUp() override {
        for (const auto& [name, bytes] : SampleAssets()) bundletest::WriteFile(content / name, bytes);
    }
};

TEST_F(PackFolderTest, FolderRoundTrip) {
    std::string error;
    ASSERT_TRUE(ZipBundlePacker::PackFolder(content, output, error)) << error;
    auto archive = ZipBundleArchive::OpenFile(output, {}, error);
    ASSERT_TRUE(archive) << error;
    EXPECT_EQ(archive->Names().size(), SampleAssets().size());
    for (const auto& [name, bytes] : SampleAssets()) EXPECT_EQ(archive->ReadEntry(name), bytes) << name;
    // Same folder, same bytes, whenever the files were touched.
    const std::string first = bundletest::ReadFile(output);
    std::filesystem::last_write_time(content / "SceneHolder.prefab", std::filesystem::file_time_type::clock::now());
    ASSERT_TRUE(ZipBundlePacker::PackFolder(content, output, error)) << error;
    EXPECT_EQ(bundletest::ReadFile(output), first);
    // The sample files plus the one zip: anything more would be a leftover of writing the output.
    EXPECT_EQ(bundletest::ListFiles(temp.Path()).size(), SampleAssets().size() + 1) << "a temporary was left";
}

TEST_F(PackFolderTest, RefusesLinksBadNamesAndItsOwnOutput) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::filesystem::path out;
        const char* reason;
    };
    // The spoiling steps run only when the loop calls them, each on a restored folder. The pipe
    // has to be recognised by its type, as opening one for reading would normally block until a
    // writer appears. The last row spoils nothing; its output path alone is the reason.
    const Case cases[] = {
        {"file link", [&] { std::filesystem::create_symlink("/etc/passwd", content / "passwd"); }, output, "links"},
        {"folder link", [&] { std::filesystem::create_directory_symlink("/etc", content / "etc"); }, output, "links"},
        {"backslash", [&] { bundletest::WriteFile(content / "a\\b.png", "x"); }, output, "backslash"},
        {"control character", [&] { bundletest::WriteFile(content / "a\tb.png", "x"); }, output, "control character"},
        {"own manifest", [&] { bundletest::WriteFile(content / "manifest.json", "{}"); }, output, "packer writes it"},
        {"fifo", [&] { ::mkfifo((content / "pipe").c_str(), 0600); }, output, "not a plain file"},
        {"output inside", [] {}, content / "images" / "out.zip", "inside the folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous row's damage, which would otherwise be refused first and hide this
        // row's reason. remove_all deletes symbolic links themselves and does not follow them, so
        // the system files they point to stay untouched.
        std::filesystem::remove_all(content);
        SetUp();
        c.spoil();
        std::string error;
        EXPECT_FALSE(ZipBundlePacker::PackFolder(content, c.out, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A refusal must leave no output behind, not even a partial one. No row writes the shared
        // output path, so this holds from row to row.
        EXPECT_FALSE(std::filesystem::exists(c.out));
    }
}

}  // namespace
}  // namespace engine
