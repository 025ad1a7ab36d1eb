#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace mvtest
{

// The demo game's save of the one player in `player` (a whole-game fixture's player folder); empty
// when there is none.
std::filesystem::path FindDemoSave(const std::filesystem::path& player);

// Whether the profile of the one player in `player`, as the disk holds it, says the story is
// finished.
bool IsStoryFinishedOnDisk(const std::filesystem::path& player);

// A 32-bit little-endian field of a save's bytes.
uint32_t SaveField(const std::string& save, size_t at);

// Where the HUD's block starts: after the fixed header and the level's state.
size_t HudBlockOffset(const std::string& save);

// Where the data of the save at `path` ends, that is where its checksum stands, found as the game
// finds it: a game window loads the save as Play does, and its own readers read the blocks after
// the level's again. The search for the checksum alone cannot tell: a checksum whose top bytes are
// zero also fits as many bytes earlier when the data ends in zeros, as the ambient sounds' last
// flag makes it. False when the game does not load the save. For a game at its main menu.
bool FindDataEnd(const std::filesystem::path& path, size_t& end);

// Edits `save`, the bytes of the save at `path`, with `change`, fits its checksum to the edited
// bytes where the game finds it, so that only the blocks' own checks can refuse the edit, and
// writes it to `path`; false when the game does not load the save before the edit. For a game at
// its main menu.
bool WriteEditedSave(const std::filesystem::path& path, std::string& save,
                     const std::function<void(std::string&)>& change);

// Rewrites the save at `path` so that the record of the script block `guid` names the block `other`
// (one the level does not have), its checksum fitted; false when the save or the record is not found.
// This and the cuts below are for a game at its main menu.
bool RenameBlockRecord(const std::filesystem::path& path, const char* guid, const char* other);

// Rewrites the save at `path` as a quest without the object `object` (a single object, not a group)
// of the scene `scene` (guids as quest.xml gives them) would have written it: its entry in the
// scene's list and its state are cut out, the counts, the level's size and the checksum fitted.
// False when the save or the records are not found.
bool CutObjectRecord(const std::filesystem::path& path, const char* scene, const char* object);

// Rewrites the save at `path` as a quest that knew the object `object` of the scene `scene` by the
// guid `other` and had hidden it would have written it: the guid of its entry in the scene's list and
// of its state becomes `other`, and its state's flags hold the hidden flag. False when the save or the
// records are not found.
bool HideObjectRecordAs(const std::filesystem::path& path, const char* scene, const char* object,
                        const char* other);

// The same for the script block `block` of the scene `scene`.
bool CutBlockRecord(const std::filesystem::path& path, const char* scene, const char* block);

} // namespace mvtest
