// The stored mesh format: what is written reads back, and a missing, foreign, damaged or other-version file is
// told apart with a reason rather than trusted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/nav/NavMeshFile.h"

namespace vellorin {
namespace {

namespace fs = std::filesystem;

// Writes one small mesh to a temporary folder before a test, then reads it back as it stands,
// under a wrong name, or after its bytes were changed on disk. The damage cases share one body:
// bytesOf loads the good file, a Damage edits the bytes in memory, writeBytes puts them back, and
// NavMeshFile::read has to refuse them with the expected text. The last test turns to writing and
// expects an exception.
std::vector<unsigned char> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class NavMeshFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Parameterised test names hold a slash, so dir can be two levels deep and needs
        // create_directories.
        fs::create_directories(dir);
        NavMeshFile::write(file, mesh);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The process id and test name keep tests running side by side out of one another's folder.
    // The path in file is built from dir, so dir has to be declared first.
    const fs::path dir = fs::temp_directory_path() / ("vellorin-navfile-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    const fs::path file = dir / "Scene.navmesh";
    const StoredNavMesh mesh{0x0123456789abcdefull, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
};

TEST_F(NavMeshFileTest, WhatIsWrittenReadsBackWithItsHash) {
    const NavMeshFileRead read = NavMeshFile::read(file);
    ASSERT_TRUE(read.mesh) << read.error;
    EXPECT_EQ(read.mesh->geometryHash, mesh.geometryHash);
    EXPECT_EQ(read.mesh->tile, mesh.tile);
    EXPECT_FALSE(fs::exists(dir / "Scene.navmesh.partial"));
}

TEST_F(NavMeshFileTest, AMissingFileIsMissingNotRefused) {
    const NavMeshFileRead read = NavMeshFile::read(dir / "Other.navmesh");
    EXPECT_TRUE(read.missing);
    EXPECT_FALSE(read.mesh);
    EXPECT_EQ(read.error, "");
}

struct Damage {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> apply;
    const char* reason;
    // Lets gtest print the case name instead of the struct's raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const Damage& d) { return os << d.name; }
};

class DamagedNavMeshFile : public NavMeshFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedNavMeshFile, IsRefusedWithItsReason) {
    std::vector<unsigned char> bytes = bytesOf(file);
    GetParam().apply(bytes);
    writeBytes(file, bytes);
    const NavMeshFileRead read = NavMeshFile::read(file);
    EXPECT_FALSE(read.mesh);
    EXPECT_FALSE(read.missing);
    EXPECT_NE(read.error.find(GetParam().reason), std::string::npos) << read.error;
}

// Byte 8 set to 2 must come back as version 2, so the low byte of the version sits there. Dropping
// or adding one byte trips the length check, while the flipped last byte leaves the length as it
// was and is left to the checksum.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedNavMeshFile,
    ::testing::Values(
        Damage{"Empty", [](auto& b) { b.clear(); }, "not a navigation mesh file"},
        Damage{"Foreign", [](auto& b) { b[0] = '{'; }, "not a navigation mesh file"},
        Damage{"OtherVersion", [](auto& b) { b[8] = 2; }, "format version 2, this build reads version 1"},
        Damage{"HeaderSize", [](auto& b) { b[12] = 99; }, "header size"},
        Damage{"Truncated", [](auto& b) { b.pop_back(); }, "bytes of mesh where its header says"},
        Damage{"TrailingBytes", [](auto& b) { b.push_back(0); }, "bytes of mesh where its header says"},
        Damage{"FlippedTileByte", [](auto& b) { b.back() ^= 0x40; }, "checksum (damaged)"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(NavMeshFileTest, AFileThatCannotBeWrittenIsReportedByName) {
    const fs::path blocked = dir / "NoSuchFolder" / "Scene.navmesh";
    try {
        NavMeshFile::write(blocked, mesh);
        // Reached only when write returns normally; the absent parent folder has to make it throw
        // a std::runtime_error.
        FAIL() << "the write should fail";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(blocked.string()), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace vellorin
