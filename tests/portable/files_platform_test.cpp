// Files on the device's volume "\Nand", through the seam: what the backup files rely on.
#include <cstring>

#include "portable/platform_test.h"

namespace {

constexpr const char16_t* kFile = u"\\Nand\\ZNWlanTest.bin";
constexpr const char16_t* kOther = u"\\Nand\\ZNWlanTest.tmp";

class VolumeFiles : public portable::PlatformTest {
protected:
    static void Write(const char16_t* path, const std::string& bytes) {
        platform::FileHandle file = 0;
        ASSERT_TRUE(platform::FileCreate(portable::Seam(path), &file));
        uint32_t written = 0;
        EXPECT_TRUE(platform::FileWrite(file, bytes.data(), uint32_t(bytes.size()), &written));
        EXPECT_EQ(written, bytes.size());
        EXPECT_TRUE(platform::FileClose(file));
    }
    // The whole file, read in pieces of three bytes; nullopt when it cannot be opened.
    static std::optional<std::string> Read(const char16_t* path) {
        platform::FileHandle file = 0;
        if (!platform::FileOpenRead(portable::Seam(path), &file)) return std::nullopt;
        std::string content;
        char piece[3];
        uint32_t got = 0;
        while (platform::FileRead(file, piece, sizeof piece, &got) && got > 0) content.append(piece, got);
        EXPECT_EQ(got, 0u) << "the end of the file reads as 0 bytes";
        EXPECT_TRUE(platform::FileClose(file));
        return content;
    }
};

TEST_F(VolumeFiles, WrittenBytesReadBackAndCreateTruncates) {
    Write(kFile, std::string("backup\0data", 11));
    EXPECT_EQ(Read(kFile), std::string("backup\0data", 11));
    Write(kFile, "new");
    EXPECT_EQ(Read(kFile), "new");
}

TEST_F(VolumeFiles, ReplaceTakesThePlaceOfTheTarget) {
    Write(kFile, "old");
    Write(kOther, "fresh");
    EXPECT_TRUE(platform::FileReplace(portable::Seam(kOther), portable::Seam(kFile)));
    EXPECT_EQ(Read(kFile), "fresh");
    EXPECT_EQ(Read(kOther), std::nullopt);
    EXPECT_TRUE(platform::FileReplace(portable::Seam(kFile), portable::Seam(kOther)));  // onto no target at all
    EXPECT_EQ(Read(kOther), "fresh");
}

TEST_F(VolumeFiles, MissingFilesCannotBeOpenedOrDeleted) {
    EXPECT_EQ(Read(kFile), std::nullopt);
    EXPECT_FALSE(platform::FileDelete(portable::Seam(kFile)));
    Write(kFile, "x");
    EXPECT_TRUE(platform::FileDelete(portable::Seam(kFile)));
    EXPECT_EQ(Read(kFile), std::nullopt);
}

// DeleteFileW deletes files only: an empty folder of that name stays, and no file can be
// created in its place.
TEST_F(VolumeFiles, DeleteRefusesAFolder) {
    PutFolder(kFile);
    EXPECT_FALSE(platform::FileDelete(portable::Seam(kFile)));
    platform::FileHandle file = 0;
    EXPECT_FALSE(platform::FileCreate(portable::Seam(kFile), &file));
}

}  // namespace
