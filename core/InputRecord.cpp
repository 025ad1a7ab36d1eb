/*
 * Converts input records to and from a little-endian byte file: a header with the record size and
 * the record count, then fixed-size records in order.
 */
#include "core/InputRecord.h"

#include "core/LittleEndian.h"

namespace mv::core
{

using namespace bytes;

namespace
{

void EncodeRecord(const SInputRecord& record, uint8_t* out)
{
    WriteU32(out, record.time);
    // Byte 4 packs the type in the low nibble and the modifiers in the high one, so values above
    // 15 lose their upper bits; byte 5 is never written.
    out[4] = static_cast<uint8_t>((record.type & 0x0F) | ((record.modifiers & 0x0F) << 4));
    WriteU16(out + 6, record.value);
    // The same four bytes hold x and y as 16 bits each for mouse records and a 32-bit parameter
    // for the rest, so the type must be known first.
    if (record.IsMouse())
    {
        WriteU16(out + 8, static_cast<uint16_t>(record.x));
        WriteU16(out + 10, static_cast<uint16_t>(record.y));
    }
    else
        WriteU32(out + 8, record.parameter);
}

SInputRecord DecodeRecord(const uint8_t* in)
{
    SInputRecord record;
    record.time = ReadU32(in);
    record.type = in[4] & 0x0F;
    record.modifiers = static_cast<uint8_t>(in[4] >> 4);
    record.value = ReadU16(in + 6);
    if (record.IsMouse())
    {
        // Reading back as int16 restores negative coordinates written as uint16.
        record.x = static_cast<int16_t>(ReadU16(in + 8));
        record.y = static_cast<int16_t>(ReadU16(in + 10));
    }
    else
        record.parameter = ReadU32(in + 8);
    return record;
}

} // namespace

std::vector<uint8_t> EncodeInputFile(const std::vector<SInputRecord>& records)
{
    std::vector<uint8_t> bytes(kInputFileHeaderSize + records.size() * kInputRecordSize, 0);
    WriteU32(bytes.data(), kInputRecordSize);
    WriteU32(bytes.data() + 4, static_cast<uint32_t>(records.size()));
    uint8_t* out = bytes.data() + kInputFileHeaderSize;
    for (const SInputRecord& record : records)
    {
        EncodeRecord(record, out);
        out += kInputRecordSize;
    }
    return bytes;
}

EInputFileError DecodeInputFile(const uint8_t* data, size_t size, std::vector<SInputRecord>& records)
{
    records.clear();
    if (data == nullptr || size < kInputFileHeaderSize)
        return EInputFileError::TooShort;
    if (ReadU32(data) != kInputRecordSize)
        return EInputFileError::WrongRecordSize;
    const uint64_t count = ReadU32(data + 4);
    // Dividing avoids a count times record size product that could overflow; the subtraction is
    // safe after the header check, and trailing bytes beyond the counted records are ignored.
    if (count > (size - kInputFileHeaderSize) / kInputRecordSize)
        return EInputFileError::CountBeyondFile;
    records.reserve(static_cast<size_t>(count));
    const uint8_t* in = data + kInputFileHeaderSize;
    for (uint64_t i = 0; i < count; ++i, in += kInputRecordSize)
        records.push_back(DecodeRecord(in));
    return EInputFileError::None;
}

} // namespace mv::core
