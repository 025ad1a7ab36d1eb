#pragma once

#include "core/FixedString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game
{

// The fixed part at the start of every save game.
struct SSaveGameHeader
{
    mv::core::CFixedString level;
    mv::core::CFixedString scene;
    uint32_t levelSize = 0;
    uint32_t hudSize = 0;
    uint32_t minigameSize = 0;
    uint32_t ambientSize = 0;
    int32_t tutorialStep = -1;
};

// The save game on disk. A save is written to a temporary file, flushed and renamed over the old
// one, after the old one was copied to its ".bp" backup the same way, so neither a crash nor a
// full disk ever leaves a good save half-written: at every moment the save or its backup loads.
// Reading checks every length before use. Files are their owner's alone.
class CSaveGameFile
{
public:
    // Level name and scene name (fixed-string images), four part sizes and the tutorial step.
    static constexpr size_t kHeaderSize = 212;
    static constexpr size_t kChecksumSize = 4;
    // No level's state comes near this; a larger file is refused before it is read.
    static constexpr uint64_t kMaxSize = 16u << 20;
    // A save written as the game was left may keep, right after its checksum in the room that the
    // parts' declared sizes leave, the line the player was reading then: a tag, the line's text id
    // and the checksum of the two. A game that reads no further than the checksum loads such a save
    // as any other; a save without the note holds zeros there.
    static constexpr size_t kLineNoteSize = 12;
    // The lines the player had not read to their end: each has its note, one after the other, the
    // line being read first. A game that reads only the first note says that line.
    static constexpr size_t kMostLineNotes = 8;
    // What a save set aside is named after: "<player id>.save.unread".
    static constexpr const char16_t* kAsideSuffix = u".unread";

    // Tells the player that the game cannot be saved. This file knows no windows: the game
    // installs the teller; without one, the failure is only logged.
    using FailureTeller = void (*)(const std::u16string& path);

    static std::u16string GetBackupPath(const std::u16string& path);
    // Backs the old save up, then replaces it with `size` bytes. False when the new save could not
    // be written whole; the old save is then still in place, and the player is told (once, until a
    // save succeeds again) that the game is not being saved.
    static bool Write(const std::u16string& path, const uint8_t* data, size_t size);
    // Installed once per run of the game, which starts the "once" of Write's telling afresh.
    static void SetFailureTeller(FailureTeller teller);
    // Copies a file whole in the same safe way; false when the source cannot be read.
    static bool Copy(const std::u16string& from, const std::u16string& to);
    // Copies the file at `path` over its backup the same way. False when there is a file to back up
    // and its backup cannot be written; that is logged once per run for each backup, since every
    // later save goes on without it. Nothing to back up (a first save) is no failure.
    static bool BackUp(const std::u16string& path);
    // The whole save; false (logged) when it is missing, is no readable file, is larger than
    // kMaxSize or its size differs from what its header declares. The header is checked before
    // the rest is read.
    static bool Read(const std::u16string& path, std::vector<uint8_t>& bytes);
    // True when anything stands at the path or at its backup's: a save that is gone while its
    // backup is left, or anything that is not a save file in its place, is damaged, not missing,
    // so the backup is tried.
    static bool HasSave(const std::u16string& path);
    // Removes the save and its backup (the finished story); the backup goes first, so that a crash
    // between the two leaves the save, which still loads.
    static bool Remove(const std::u16string& path);
    // Moves a save that cannot be used, and its backup, out of the way of the saves to come: each
    // is renamed to its name with kAsideSuffix (and a number from 2 when that is taken), a name the
    // game never writes to, so the player's progress is kept for a later version of the game or a
    // look by hand. Logged with the new names.
    static void SetAside(const std::u16string& path);
    // Removes what SetAside kept of the save at `path` and of its backup: the player is gone.
    static void RemoveSetAside(const std::u16string& path);

    // Reads the header and checks that the file is exactly header + parts + checksum long. False
    // (logged) for a short file, a damaged name or a size that does not add up.
    static bool ReadHeader(const uint8_t* data, size_t size, SSaveGameHeader& header);
    // The checksum lies after the last part, whose length only its reader knows. The checksum of
    // the bytes before it followed by the checksum itself is 0, so its place can be found before
    // anything is read: the first `end` at or after `start` where the bytes [0, end) are followed
    // by their checksum. False when there is none, that is when the file is damaged. A checksum
    // whose last bytes are zero also matches that many bytes earlier, so the reader confirms the
    // place where its parts really end with HasChecksumAt.
    static bool FindChecksumEnd(const uint8_t* data, size_t size, size_t start, size_t& end);
    // True when the four bytes at `end` are the checksum of the bytes before them.
    static bool HasChecksumAt(const uint8_t* data, size_t size, size_t end);
    // The note of the line `textId`, as it follows the checksum.
    static std::array<uint8_t, kLineNoteSize> MakeLineNote(uint32_t textId);
    // The line of the note that follows a checksum ending at `end`; none when no whole note stands
    // there.
    static std::optional<uint32_t> ReadLineNote(const uint8_t* data, size_t size, size_t end);
    // The lines of the notes that follow one another from there, up to kMostLineNotes; they end at
    // the first place that holds no whole note. A place that holds something else than zeros there
    // is a damaged note: logged, and the lines before it are kept.
    static std::vector<uint32_t> ReadLineNotes(const uint8_t* data, size_t size, size_t end);
};

} // namespace game
