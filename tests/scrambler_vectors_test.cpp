// The credential scrambler's known answers (golden/scrambler-vectors.txt): what the driver's
// keys hold for fixed blocks under each value's seed. A round trip cannot see a changed
// constant, since both directions change with it; these stored bytes can.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "radiocfg/scrambler.h"
#include "support/radio_records.h"

namespace {

using Block = std::vector<uint8_t>;

struct Vector {
    std::string valueName;
    uint32_t seed = 0;
    std::string blockName;
    Block block, stored;
};

Block FromHex(const std::string& hex) {
    Block bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::vector<Vector> LoadVectors() {
    std::ifstream in(ZNWLAN_GOLDEN_DIR "/scrambler-vectors.txt");
    EXPECT_TRUE(in) << "cannot read " ZNWLAN_GOLDEN_DIR "/scrambler-vectors.txt";
    std::vector<Vector> vectors;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Vector v;
        std::string seed, block, stored;
        fields >> v.valueName >> seed >> v.blockName >> block >> stored;
        v.seed = uint32_t(std::stoul(seed, nullptr, 16));
        v.block = FromHex(block);
        v.stored = FromHex(stored);
        vectors.push_back(v);
    }
    return vectors;
}

// The seed each value name is stored under.
const std::map<std::string, uint32_t> kLibrarySeeds = {
    {"Save1", znwlan::kSeedSave1}, {"Save2", znwlan::kSeedSave2},         {"Save3", znwlan::kSeedSave3},
    {"Save4", znwlan::kSeedSave4}, {"adminPWD", znwlan::kSeedAdminPassword},
};

TEST(ScramblerVectorsTest, EveryBlockUnderEverySeedHasItsStoredForm) {
    const std::vector<Vector> vectors = LoadVectors();
    // Seven blocks, each under the five seeds: a file cut short cannot pass for a good one.
    ASSERT_EQ(vectors.size(), 35u);
    std::set<std::pair<std::string, std::string>> seen;
    std::set<uint8_t> byteValues;
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.valueName + " " + v.blockName);
        ASSERT_EQ(kLibrarySeeds.count(v.valueName), 1u);
        EXPECT_EQ(v.seed, kLibrarySeeds.at(v.valueName));
        ASSERT_EQ(v.block.size(), 128u);
        ASSERT_EQ(v.stored.size(), 128u);
        seen.insert({v.valueName, v.blockName});
        byteValues.insert(v.block.begin(), v.block.end());

        Block scrambled = v.block;
        znwlan::ScrambleBlock(scrambled.data(), kLibrarySeeds.at(v.valueName));
        EXPECT_EQ(testsupport::FirstDifference(scrambled.data(), v.stored.data(), 128), -1) << "scrambling";

        Block unscrambled = v.stored;
        znwlan::UnscrambleBlock(unscrambled.data(), kLibrarySeeds.at(v.valueName));
        EXPECT_EQ(testsupport::FirstDifference(unscrambled.data(), v.block.data(), 128), -1) << "unscrambling";
    }
    EXPECT_EQ(seen.size(), 35u);  // no pair twice
    EXPECT_EQ(byteValues.size(), 256u);
}

}  // namespace
