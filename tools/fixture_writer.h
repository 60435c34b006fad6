#pragma once
// Builds host records field by field, as the host lays them out: text
// fields are a length byte and room for the characters, numbers are
// little-endian. Tests, the demo BBS and the benchmark all use it.

#include <cstdint>
#include <string>
#include <vector>

constexpr size_t kStatusRecordSize = 6253;
constexpr size_t kUserRecordSize = 585;
constexpr size_t kAreaRecordSize = 132;
constexpr size_t kDirEntrySize = 147;

// Writes a text field at `offset` with room for `room` characters. The
// characters are cut to the room; `length_byte` >= 0 stores that length
// byte instead of the true one (for damaged records).
void PutTextField(std::string& record, size_t offset, size_t room, const std::string& text,
                  int length_byte = -1);
void PutWord(std::string& record, size_t offset, uint16_t value);

struct StatusFixture {
  std::string base_path;      // offset 0 (room up to offset 761)
  std::string fallback_path;  // offset 762, at most 51
  std::string data_path;      // offset 814, at most 43
  uint8_t check_data_path = 0;  // offset 3636
  uint8_t filler = 0;           // every byte the program does not read
};
std::string StatusRecordBytes(const StatusFixture& status);

// One USER.LST record: the handle at offset 0, at most 36 characters.
std::string UserRecordBytes(const std::string& handle, int length_byte = -1);

struct AreaFixture {
  std::string title;         // offset 0, at most 39
  std::string listing_name;  // offset 40, at most 8
  std::string listing_dir;   // offset 49, at most 77
  uint8_t flags = 0;         // offset 127
  uint8_t group_code = 0;    // offset 131; the group is this shifted right by one
  uint8_t filler = 0;
  // Length bytes stored instead of the true ones, for damaged records (-1 = true length).
  int title_length = -1;
  int name_length = -1;
  int dir_length = -1;
};
std::string AreaRecordBytes(const AreaFixture& area);
// A whole FBOARDS.DAT: the records one after the other.
std::string AreaListBytes(const std::vector<AreaFixture>& areas);

struct EntryFixture {
  std::string file_name;    // offset 0, at most 12
  std::string description;  // offset 13, at most 81
  uint16_t blocks = 0;      // offset 95, size in 128-byte blocks
  std::string uploader;     // offset 97, at most 49
  uint8_t filler = 0;
  // Length bytes stored instead of the true ones, for damaged records (-1 = true length).
  int name_length = -1;
  int description_length = -1;
  int uploader_length = -1;
};
std::string DirEntryBytes(const EntryFixture& entry);
// A whole listing (.DIR) file: the entries one after the other.
std::string ListingBytes(const std::vector<EntryFixture>& entries);
// A whole USER.LST: one record per handle, record 0 first.
std::string UserListBytes(const std::vector<std::string>& handles);

// Writes `bytes` to a host path, creating missing directories. False on failure.
bool WriteHostFile(const std::string& path, const std::string& bytes);
