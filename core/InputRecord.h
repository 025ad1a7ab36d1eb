#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mv::core
{

// The kinds of recorded input, in the numbering of the recording file.
enum EInputEventType : uint8_t
{
    INPUT_MOUSE_DOWN = 0,
    INPUT_MOUSE_UP = 1,
    INPUT_MOUSE_MOVE = 2,
    INPUT_DOUBLE_CLICK = 3,
    INPUT_MOUSE_WHEEL = 4,
    INPUT_KEY_DOWN = 5,
    INPUT_KEY_UP = 6,
    INPUT_CHAR = 7
};

// One recorded input event. On disk it takes 16 little-endian bytes: time (u32), type in the low
// and modifiers in the high 4 bits of one byte, a zero byte, value (u16), then either x and y (i16
// each, mouse events) or the key parameter (u32), and 4 zero bytes.
struct SInputRecord
{
    // Milliseconds of the root clock group since the recording started.
    uint32_t time = 0;
    uint8_t type = 0;
    uint8_t modifiers = 0;
    // Mouse button, wheel value, key code or character.
    uint16_t value = 0;
    // Mouse events: the point in design units.
    int16_t x = 0;
    int16_t y = 0;
    // Key events: the message parameter.
    uint32_t parameter = 0;

    bool IsMouse() const { return type <= INPUT_MOUSE_WHEEL; }
    bool operator==(const SInputRecord&) const = default;
};

// The recording file: the record size (the file's check value), the record count, the records.
constexpr uint32_t kInputRecordSize = 16;
constexpr size_t kInputFileHeaderSize = 8;

std::vector<uint8_t> EncodeInputFile(const std::vector<SInputRecord>& records);

// Why a recording file was refused.
enum class EInputFileError
{
    None,
    TooShort,
    WrongRecordSize,
    CountBeyondFile
};

// Reads the records of a whole recording file. A file whose check value is wrong or whose count
// claims more records than its bytes hold gives an error and no records; bytes after the last
// counted record are ignored.
EInputFileError DecodeInputFile(const uint8_t* data, size_t size, std::vector<SInputRecord>& records);

} // namespace mv::core
