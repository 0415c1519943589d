// Building the header blocks of a recording file.
#include "nrdata/record/RecordFileFormat.h"

#include "nrdata/packet/PKBase.h"
#include "nrdata/packet/PKParam_v110.h"

#include <cstring>

namespace nrdata::record {

// The year is written low byte first: 0x0812 becomes 0x12 at offset and 0x08 at offset + 1. The
// other five fields are cut to one byte each, so offset must leave seven bytes free in the block.
void PutRecordTime(HeaderBlock& block, std::size_t offset, const COleDateTime& time)
{
    const unsigned year = static_cast<unsigned>(time.GetYear());
    block[offset] = BYTE(year & 0xFF);
    block[offset + 1] = BYTE((year >> 8) & 0xFF);
    block[offset + 2] = BYTE(time.GetMonth());
    block[offset + 3] = BYTE(time.GetDay());
    block[offset + 4] = BYTE(time.GetHour());
    block[offset + 5] = BYTE(time.GetMinute());
    block[offset + 6] = BYTE(time.GetSecond());
}

// The block starts as all zeros, so the wave time and ECG leads stay zero, and so does the packet
// area when monitorPacket is null. Subtracting one from sizeof leaves out each text's terminator.
HeaderBlock MakeHeaderBlock1(const COleDateTime& start, const BYTE* monitorPacket)
{
    HeaderBlock block{};
    std::memcpy(block.data() + kOffMagic, kMagic, sizeof kMagic - 1);
    std::memcpy(block.data() + kOffFormatTag, kFormatTag, sizeof kFormatTag - 1);
    std::memcpy(block.data() + kOffVersion, kVersion.data(), kVersion.size());
    PutRecordTime(block, kOffStartTime, start);
    if (monitorPacket != nullptr)
        std::memcpy(block.data() + kOffMonitorPacket, monitorPacket, kMonitorPacketSize);
    return block;
}

HeaderBlock MakeHeaderBlock2(const BYTE* patientPacket)
{
    HeaderBlock block{};
    if (patientPacket != nullptr)
        std::memcpy(block.data() + kOffPatientPacket, patientPacket, kPatientPacketSize);
    return block;
}

// For example, a length of 14,200 + 250 holds 2 whole records, so the result is 14,416, and the
// trailing 34 bytes are dropped.
ULONGLONG WholeRecordLength(ULONGLONG length)
{
    if (length < kHeadSize)
        return 0;
    return kHeadSize + RecordCountOf(length) * kRecordSize;
}

ULONGLONG RecordCountOf(ULONGLONG length)
{
    return length < kHeadSize ? 0 : (length - kHeadSize) / kRecordSize;
}

// The format tag is not compared; a null block gives false.
bool IsRecordingHead(const BYTE* block1)
{
    return block1 != nullptr && std::memcmp(block1 + kOffMagic, kMagic, sizeof kMagic - 1) == 0
        && std::memcmp(block1 + kOffVersion, kVersion.data(), kVersion.size()) == 0;
}

// The stamp is read as a 32-bit little-endian value.
UINT RecordStampOf(const BYTE* record)
{
    const int at = PKParam_v110::kOffTimeStamp;
    return UINT(record[at]) | UINT(record[at + 1]) << 8 | UINT(record[at + 2]) << 16 | UINT(record[at + 3]) << 24;
}

// The first record may carry any stamp. With stamps 5, 6, 8 the result is 2. An unsigned wrap
// counts as continuous: 0 may follow 0xFFFFFFFF. A count of 0 gives 0.
ULONGLONG ValidRecordRun(const BYTE* records, ULONGLONG count)
{
    UINT lastStamp = 0;
    for (ULONGLONG at = 0; at < count; ++at) {
        const BYTE* record = records + at * kRecordSize;
        const UINT stamp = RecordStampOf(record);
        if (record[0] != PK_TYPE_PARAM || (at > 0 && stamp != lastStamp + 1))
            return at;
        lastStamp = stamp;
    }
    return count;
}

} // namespace nrdata::record
