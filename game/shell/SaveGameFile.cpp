/*
 * Reads, writes, backs up, removes and sets aside save game files, and checks their layout: a
 * fixed header of two name images and five little-endian words, the parts, a checksum, then up to
 * kMostLineNotes line notes. Write backs up through BackUp, then writes atomically, and routes a
 * failure to TellWriteFailed, which logs every failure but tells the player once until a write
 * succeeds; the file-scope flags g_FailureTold, g_FailureTeller and g_UnwritableBackups carry that
 * state across calls for the whole run. Read checks the header's declared sizes against the file
 * size before reading the rest, and FindChecksumEnd, HasChecksumAt and ReadLineNotes locate the
 * checksum and the notes after it.
 */
#include "game/shell/SaveGameFile.h"

#include "core/Checksum.h"
#include "core/Files.h"
#include "core/Log.h"
#include "core/MessageBox.h"
#include "core/Path.h"
#include "core/StringBlock.h"
#include "core/TextConversion.h"
#include "platform/FileOps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace game
{

namespace
{

// Each name takes as many bytes on disk as a CFixedString takes.
constexpr size_t kNameImageSize = sizeof(mv::core::CFixedString);

// The backups that could not be written in this run; each is logged once, not at every save.
std::set<std::u16string> g_UnwritableBackups;

// Writes to the "game" channel with the path in UTF-8.
void Log(int level, const char* text, const std::u16string& path)
{
    mv::core::CLog::Instance().Write("game", level, "%s '%s'", text, mv::core::WideToUtf8(path).c_str());
}

// The tag of the line's note: "LINE" read as a little-endian word.
constexpr uint32_t kLineNoteTag = 0x454E494C;

uint32_t ReadU32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void WriteU32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Whether the place of a line's note from `from` holds anything: the writer leaves the room after
// its notes zero, so what is there and reads as no note is a damaged one.
bool HoldsAnything(const uint8_t* data, size_t size, size_t from)
{
    // The range is clipped to the data, and from < to keeps an empty range, as at the very end of
    // the file, from counting as something.
    const size_t to = std::min(size, from + CSaveGameFile::kLineNoteSize);
    return from < to && std::any_of(data + from, data + to, [](uint8_t byte) { return byte != 0; });
}

bool ReadName(const uint8_t* bytes, mv::core::CFixedString& name)
{
    // The block must be well formed within its image and have the same capacity as CFixedString,
    // so the copied text always fits.
    if (!mv::core::CStringBlock::IsWellFormed(bytes, kNameImageSize, 1) ||
        mv::core::CStringBlock::GetCapacity(bytes) != mv::core::CFixedString::kCapacity)
        return false;
    name = mv::core::CFixedString(static_cast<const char*>(mv::core::CStringBlock::GetChars(bytes)));
    return true;
}

// Whether the player was told that saving fails; told again only after a save succeeded.
bool g_FailureTold = false;
CSaveGameFile::FailureTeller g_FailureTeller = nullptr;

void TellWriteFailed(const std::u16string& path)
{
    // Every failure is logged, even when the player is not told again.
    Log(3, "Can't write", path);
    if (g_FailureTold)
        return;
    g_FailureTold = true;
    // The message box is quiet for the whole run: it keeps the record of what the player was told
    // in the log, while the game's teller shows it.
    mv::diag::ShowMessageBoxF("Error",
                              "The game cannot be saved to '%s'. Progress made from now on will be lost.",
                              mv::core::WideToUtf8(path).c_str());
    if (g_FailureTeller)
        g_FailureTeller(path);
}

// Whether `name` is a name SetAside gives the file named `file`: its name, kAsideSuffix and maybe
// a number.
bool IsAsideName(const std::u16string& name, const std::u16string& file)
{
    // The number part may be empty, since all_of holds on an empty range: "x.save.unread" and
    // "x.save.unread2" match, "x.save.unreadb" does not.
    const std::u16string aside = file + CSaveGameFile::kAsideSuffix;
    return name.starts_with(aside) && std::all_of(name.begin() + aside.size(), name.end(),
                                                  [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// Reads exactly `size` bytes; false on an error or a file that ended early.
bool ReadExactly(FILE* file, uint8_t* data, size_t size)
{
    // fread with one element of `size` bytes returns 1 only when every byte came; a size of 0
    // skips the call.
    return size == 0 || fread(data, size, 1, file) == 1;
}

} // namespace

std::u16string CSaveGameFile::GetBackupPath(const std::u16string& path)
{
    return path + u".bp";
}

bool CSaveGameFile::HasSave(const std::u16string& path)
{
    // Either file counts, so a lost save whose backup survives is still treated as present.
    return mv::core::PathExists(path) || mv::core::PathExists(GetBackupPath(path));
}

bool CSaveGameFile::Remove(const std::u16string& path)
{
    // Only the save's removal decides the result; a missing backup is not a failure.
    mv::core::RemoveFileW(GetBackupPath(path).c_str());
    return mv::core::RemoveFileW(path.c_str());
}

void CSaveGameFile::SetAside(const std::u16string& path)
{
    for (const std::u16string& file : {path, GetBackupPath(path)})
    {
        if (!mv::core::PathExists(file))
            continue;
        std::u16string aside = file + kAsideSuffix;
        // The first free name wins: "a.save.unread", then "a.save.unread2", "a.save.unread3" and
        // so on.
        for (int n = 2; mv::core::PathExists(aside); ++n)
            aside = file + kAsideSuffix + mv::core::Utf8ToWide(std::to_string(n));
        if (plat::RenameFile(mv::core::ToDiskPath(file.c_str()), mv::core::ToDiskPath(aside.c_str())))
            Log(2, "A save that cannot be used is kept as", aside);
        else
            Log(3, "Can't set aside the save that cannot be used", file);
    }
}

void CSaveGameFile::RemoveSetAside(const std::u16string& path)
{
    const std::u16string name = mv::core::FindFileName(path.c_str());
    std::vector<std::u16string> files;
    // The pattern also matches other names that start with the path, so each match is filtered by
    // its exact file name, for the save and for its backup.
    mv::core::FindFiles(files, (path + u"*" + kAsideSuffix + u"*").c_str());
    for (const std::u16string& file : files)
    {
        const std::u16string found = mv::core::FindFileName(file.c_str());
        if ((IsAsideName(found, name) || IsAsideName(found, GetBackupPath(name))) &&
            !mv::core::RemoveFileW(file.c_str()))
            Log(2, "Can't remove", file);
    }
}

bool CSaveGameFile::Read(const std::u16string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    uint64_t size = 0;
    if (!plat::GetFileSize(mv::core::ToDiskPath(path.c_str()), size) || size > kMaxSize)
    {
        Log(2, "Not a save game file of a possible size:", path);
        return false;
    }
    FILE* file = mv::core::OpenFileW(path.c_str(), u"rb");
    if (!file)
    {
        Log(2, "Can't open", path);
        return false;
    }
    // Only the header is read first: a file shorter than it gives bytes.size() == size, and
    // ReadHeader then refuses it without anything more being read.
    bytes.resize(std::min<size_t>(size, kHeaderSize));
    SSaveGameHeader header;
    bool read = ReadExactly(file, bytes.data(), bytes.size()) && ReadHeader(bytes.data(), size, header);
    if (read)
    {
        // ReadHeader has proved size is header + parts + checksum, so size - kHeaderSize cannot
        // wrap.
        bytes.resize(size);
        read = ReadExactly(file, bytes.data() + kHeaderSize, size - kHeaderSize);
    }
    fclose(file);
    if (!read)
    {
        Log(2, "Can't read", path);
        bytes.clear();
    }
    return read;
}

bool CSaveGameFile::Copy(const std::u16string& from, const std::u16string& to)
{
    return plat::CopyFileAtomic(mv::core::ToDiskPath(from.c_str()), mv::core::ToDiskPath(to.c_str()));
}

bool CSaveGameFile::BackUp(const std::u16string& path)
{
    const std::u16string backup = GetBackupPath(path);
    // Succeeds when the copy worked or when no regular file stands at the path, so a first save or
    // a directory there is not a failure.
    if (Copy(path, backup) || !plat::IsRegularFile(mv::core::ToDiskPath(path.c_str())))
        return true;
    // insert(...).second is true only the first time this backup path fails in the run.
    if (g_UnwritableBackups.insert(backup).second)
        Log(2, "Can't write the backup", backup);
    return false;
}

void CSaveGameFile::SetFailureTeller(FailureTeller teller)
{
    g_FailureTeller = teller;
    g_FailureTold = false;
}

bool CSaveGameFile::Write(const std::u16string& path, const uint8_t* data, size_t size)
{
    // The first save of a profile has nothing to back up.
    BackUp(path);
    if (!plat::WriteFileAtomic(mv::core::ToDiskPath(path.c_str()), data, size))
    {
        TellWriteFailed(path);
        return false;
    }
    // A success resets the flag, so the next failure tells the player again.
    g_FailureTold = false;
    return true;
}

bool CSaveGameFile::ReadHeader(const uint8_t* data, size_t size, SSaveGameHeader& header)
{
    // Checking the length first makes every header read below stay inside the data.
    if (size < kHeaderSize + kChecksumSize)
    {
        mv::core::CLog::Instance().Write("game", 2, "Save game too short: %zu bytes.", size);
        return false;
    }
    if (!ReadName(data, header.level) || !ReadName(data + kNameImageSize, header.scene))
    {
        mv::core::CLog::Instance().Write("game", 2, "Save game names are damaged.");
        return false;
    }
    // The five words follow the two name images, four bytes each, least significant byte first.
    const uint8_t* sizes = data + 2 * kNameImageSize;
    header.levelSize = ReadU32(sizes);
    header.hudSize = ReadU32(sizes + 4);
    header.minigameSize = ReadU32(sizes + 8);
    header.ambientSize = ReadU32(sizes + 12);
    header.tutorialStep = static_cast<int32_t>(ReadU32(sizes + 16));
    // Summed in 64 bits, so four large declared sizes cannot wrap around and match by accident.
    const uint64_t expected = uint64_t(kHeaderSize) + header.levelSize + header.hudSize +
                              header.minigameSize + header.ambientSize + kChecksumSize;
    if (expected != size)
    {
        mv::core::CLog::Instance().Write("game", 2, "Save game size %zu differs from its parts' %llu.", size,
                                         static_cast<unsigned long long>(expected));
        return false;
    }
    return true;
}

bool CSaveGameFile::HasChecksumAt(const uint8_t* data, size_t size, size_t end)
{
    // Tested as size - end rather than end + 4 so a huge end cannot wrap around; the checksum is
    // little-endian.
    return end <= size && size - end >= kChecksumSize && ReadU32(data + end) == mv::core::Crc32(data, end);
}

std::array<uint8_t, CSaveGameFile::kLineNoteSize> CSaveGameFile::MakeLineNote(uint32_t textId)
{
    // Tag, text id, then the checksum of those eight bytes, each little-endian.
    std::array<uint8_t, kLineNoteSize> note{};
    WriteU32(note.data(), kLineNoteTag);
    WriteU32(note.data() + 4, textId);
    WriteU32(note.data() + 8, mv::core::Crc32(note.data(), 8));
    return note;
}

std::optional<uint32_t> CSaveGameFile::ReadLineNote(const uint8_t* data, size_t size, size_t end)
{
    const size_t at = end + kChecksumSize;
    // A whole note needs 16 bytes from end, the checksum and the note: with size 100 and end 84
    // the note fills bytes 88 to 99 exactly.
    if (end > size || size - end < kChecksumSize + kLineNoteSize)
        return std::nullopt;
    const uint8_t* note = data + at;
    if (ReadU32(note) != kLineNoteTag || ReadU32(note + 8) != mv::core::Crc32(note, 8))
        return std::nullopt;
    return ReadU32(note + 4);
}

std::vector<uint32_t> CSaveGameFile::ReadLineNotes(const uint8_t* data, size_t size, size_t end)
{
    std::vector<uint32_t> lines;
    // Each note stands where the one before it would have stood, had its checksum ended later.
    for (size_t at = end; lines.size() < kMostLineNotes && at <= size; at += kLineNoteSize)
    {
        const std::optional<uint32_t> line = ReadLineNote(data, size, at);
        if (!line)
        {
            // Only a non-zero place is logged; zeros past the last note are the writer's padding.
            if (HoldsAnything(data, size, at + kChecksumSize))
                mv::core::CLog::Instance().Write("game", 2,
                                                 "Save game line note %zu at byte %zu is damaged; its line "
                                                 "and those after it are not said again.",
                                                 lines.size() + 1, at + kChecksumSize);
            break;
        }
        lines.push_back(*line);
    }
    return lines;
}

bool CSaveGameFile::FindChecksumEnd(const uint8_t* data, size_t size, size_t start, size_t& end)
{
    // Written as start > size - 4 after the size test, so nothing below can underflow.
    if (size < kChecksumSize || start > size - kChecksumSize)
        return false;
    // The running checksum over [0, p + 4) is 0 exactly where the four bytes at p are the checksum
    // of [0, p).
    uint32_t crc = mv::core::Crc32(data, start);
    for (size_t i = start; i < start + kChecksumSize; ++i)
        crc = mv::core::Crc32Update(data[i], crc);
    for (size_t p = start;; ++p)
    {
        if (crc == 0)
        {
            end = p;
            return true;
        }
        // With size 20 and start 10 the candidates are p = 10 to 16; at p = 16 the window reaches
        // the last byte, so the search ends.
        if (p + kChecksumSize >= size)
            return false;
        // Feeding the next byte moves the window one place: the crc then covers [0, p + 5) for the
        // next p.
        crc = mv::core::Crc32Update(data[p + kChecksumSize], crc);
    }
}

} // namespace game
