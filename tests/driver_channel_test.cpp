// Requests to the radio driver through "SSI1:" and what the driver sees of them.
#include <algorithm>

#include "common/byte_image.h"
#include "driver/driver_channel.h"
#include "support/handheld.h"

using namespace znwlan;

namespace {

// The buffer as the driver received it: request word, then payload.
std::vector<uint8_t> WholeBuffer(const sim::RadioDriver::Request& request) {
    // Four bytes of request word come first, so a command with a 4-byte argument gives 8 bytes and
    // a status query with its 131-byte record gives 135.
    std::vector<uint8_t> bytes(4 + request.payload.size());
    StoreLe32(bytes.data(), request.word);
    std::copy(request.payload.begin(), request.payload.end(), bytes.begin() + 4);
    return bytes;
}

class DriverChannelTest : public testsupport::HandheldTest {};

TEST_F(DriverChannelTest, ApplyConfigTravelsAsEightBytes) {
    // Each expected row is the word 0xFFFEDA46 in little-endian order, 46 DA FE FF, then the
    // argument as a signed 32-bit number: -1 gives four FF bytes, 3 gives 03 00 00 00.
    const std::pair<int32_t, std::vector<uint8_t>> cases[] = {
        {-1, {0x46, 0xDA, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {3, {0x46, 0xDA, 0xFE, 0xFF, 0x03, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        // Emptied per round so that index 0 is this round's request. The open and close counters
        // are not reset, so they reach 2 after both rounds, one pair per request.
        device.radio.requests.clear();
        EXPECT_TRUE(DriverCommand(DRV_APPLY_CONFIG, uint32_t(c.first))) << c.first;
        ASSERT_EQ(device.radio.requests.size(), 1u);
        EXPECT_EQ(device.radio.requests[0].code, 0xFFFEDA40u);
        EXPECT_EQ(WholeBuffer(device.radio.requests[0]), c.second) << c.first;
    }
    EXPECT_EQ(device.radio.opens, 2u);
    EXPECT_EQ(device.radio.closes, 2u);
}

TEST_F(DriverChannelTest, StatusQueryCarriesZeroWordAndReturnsTheAnswer) {
    device.radio.fillStatus = nullptr;  // the driver answers its fixed record, not the radio world
    // Byte i holds i + 1, so the record runs from 1 to 131 without a repeat and a shifted answer
    // would not compare equal. The 0xCC fill of the buffer is 204, outside that run.
    for (std::size_t i = 0; i < device.radio.status.size(); ++i) device.radio.status[i] = uint8_t(i + 1);
    uint8_t answer[131];
    std::memset(answer, 0xCC, sizeof answer);
    ASSERT_TRUE(DriverRequest(false, DRV_GET_STATUS, answer, sizeof answer));
    ASSERT_EQ(device.radio.requests.size(), 1u);
    EXPECT_EQ(device.radio.requests[0].word, 0u);
    EXPECT_EQ(WholeBuffer(device.radio.requests[0]).size(), 135u);
    EXPECT_EQ(std::vector<uint8_t>(answer, answer + 131),
              std::vector<uint8_t>(device.radio.status.begin(), device.radio.status.end()));

    // With the hook set, the driver answers from it instead of the fixed record, and the same
    // buffer must be overwritten in full.
    device.radio.fillStatus = [](uint8_t* payload) { std::memset(payload, 0x5E, 131); };
    ASSERT_TRUE(DriverRequest(false, DRV_GET_STATUS, answer, sizeof answer));
    EXPECT_EQ(std::vector<uint8_t>(answer, answer + 131), std::vector<uint8_t>(131, 0x5E));
}

TEST_F(DriverChannelTest, RefusedRequestLeavesPayloadAndClosesTheDevice) {
    device.radio.refuseCodes = {DRV_GET_STATUS};
    uint8_t answer[131];
    std::memset(answer, 0xCC, sizeof answer);
    EXPECT_FALSE(DriverRequest(false, DRV_GET_STATUS, answer, sizeof answer));
    // The fill is still there after the refusal, so a caller may keep defaults in the buffer and
    // use them when the request fails.
    EXPECT_EQ(std::vector<uint8_t>(answer, answer + 131), std::vector<uint8_t>(131, 0xCC));
    EXPECT_EQ(device.radio.requests.size(), 1u);
    EXPECT_EQ(device.radio.closes, device.radio.opens);
    EXPECT_TRUE(DriverCommand(DRV_SET_RADIO, 1));

    device.radio.refuseCodes.clear();
    device.radio.refuseAll = true;
    EXPECT_FALSE(DriverCommand(DRV_SET_RADIO, 1));
    // The list was not cleared on the way: the refused status query, the accepted radio switch and
    // the refused radio switch make three. Refused requests are recorded and their device handle
    // is closed too.
    EXPECT_EQ(device.radio.requests.size(), 3u);
    EXPECT_EQ(device.radio.closes, 3u);
}

TEST_F(DriverChannelTest, WithoutTheDeviceEveryRequestFailsAndTouchesNothing) {
    device.radio.present = false;
    const uint32_t codes[] = {DRV_APPLY_CONFIG, DRV_SET_RADIO, DRV_GET_STATUS, DRV_MARKER_COMMAND};
    for (uint32_t code : codes) {
        for (bool command : {true, false}) {
            uint8_t payload[131];
            std::memset(payload, 0x77, sizeof payload);
            // Only the status query has a 131-byte payload, the other codes take 4 bytes. The
            // whole 131-byte buffer is compared afterwards, so a write past the 4 bytes would show
            // as well.
            EXPECT_FALSE(DriverRequest(command, code, payload, code == DRV_GET_STATUS ? 131 : 4)) << code;
            EXPECT_EQ(std::vector<uint8_t>(payload, payload + 131), std::vector<uint8_t>(131, 0x77));
        }
    }
    EXPECT_TRUE(device.radio.requests.empty());
    EXPECT_EQ(device.radio.opens, 0u);
    EXPECT_EQ(reg.changeCount, 0u);
}

TEST_F(DriverChannelTest, PayloadAboveTheStatusRecordIsNotSent) {
    // One byte more than the 131-byte status record. The open counter staying at 0 shows that the
    // length is checked before the device is opened.
    uint8_t payload[132] = {};
    EXPECT_FALSE(DriverRequest(false, DRV_GET_STATUS, payload, sizeof payload));
    EXPECT_EQ(device.radio.opens, 0u);
    EXPECT_TRUE(device.radio.requests.empty());
}

// The simulated driver holds each code to its request word and buffer length.
TEST_F(DriverChannelTest, DriverAcceptsOnlyWellFormedRequestsAndRecordsAll) {
    // A row is accepted when the code, the command flag and the payload length all fit: 0xFFFEDA44
    // passes as a query with 131 bytes, but not with 130 and not as a command.
    const struct {
        bool command;
        uint32_t code;
        uint32_t payloadBytes;
        bool accepted;
    } cases[] = {
        {true, 0xFFFEDA40, 4, true},    {false, 0xFFFEDA40, 4, false}, {true, 0xFFFEDA40, 8, false},
        {true, 0xFFFEDA41, 4, true},    {true, 0xFFFEDA41, 0, false},  {false, 0xFFFEDA42, 4, true},
        {true, 0xFFFEDA42, 4, false},   {true, 0xFFFEDA43, 20, true},  {true, 0xFFFEDA43, 4, false},
        {false, 0xFFFEDA44, 131, true}, {false, 0xFFFEDA44, 130, false}, {true, 0xFFFEDA44, 131, false},
        {true, 0xFFFEDA45, 4, true},    {false, 0xFFFEDA45, 4, false}, {true, 0xFFFEDA47, 20, true},
        {true, 0xFFFEDA47, 24, false},  {true, 0xFFFEDA46, 4, false},  {true, 0xFFFEDA48, 4, false},
        {true, 0xFFFEDA3F, 4, false},
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        uint8_t payload[131] = {9, 8, 7, 6};
        // Copied before the request, because an accepted status query writes its answer over the
        // payload.
        const std::vector<uint8_t> sentBytes(payload, payload + c.payloadBytes);
        EXPECT_EQ(DriverRequest(c.command, c.code, payload, c.payloadBytes), c.accepted)
            << std::hex << c.code << " " << c.payloadBytes;
        // The count goes up for refused rows too, since the simulated driver records a request
        // whether or not it accepts it.
        ASSERT_EQ(device.radio.requests.size(), ++sent);
        const sim::RadioDriver::Request& seen = device.radio.requests.back();
        EXPECT_EQ(seen.code, c.code);
        // The word follows the command flag alone, whatever the code, so a mismatched pair reaches
        // the driver as it was asked for.
        EXPECT_EQ(seen.word, c.command ? 0xFFFEDA46u : 0u);
        EXPECT_EQ(seen.payload, sentBytes);
    }
}

TEST_F(DriverChannelTest, HooksSeeAcceptedCommandsOnly) {
    std::vector<int32_t> applied;
    std::vector<uint32_t> switched;
    device.radio.onApplyConfig = [&](int32_t index) { applied.push_back(index); };
    device.radio.onSetRadio = [&](uint32_t state) { switched.push_back(state); };

    EXPECT_TRUE(DriverCommand(DRV_APPLY_CONFIG, uint32_t(-1)));
    EXPECT_TRUE(DriverCommand(DRV_SET_RADIO, 0));
    // From here the apply command is refused, so index 4 must not appear among the applied ones,
    // while the radio switch still gets through to its hook.
    device.radio.refuseCodes = {DRV_APPLY_CONFIG};
    EXPECT_FALSE(DriverCommand(DRV_APPLY_CONFIG, 4));
    EXPECT_TRUE(DriverCommand(DRV_SET_RADIO, 1));

    EXPECT_EQ(applied, std::vector<int32_t>{-1});
    EXPECT_EQ(switched, (std::vector<uint32_t>{0, 1}));
}

}  // namespace
