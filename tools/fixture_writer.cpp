/*
 * Produces the bytes of host records and whole data files. Each record starts at its full fixed
 * size, filled with one byte value, and the field writers then overwrite parts of it in place, so
 * its size never changes. The list functions join such records without a header or separator, and
 * the last function puts finished bytes on disk.
 */
#include "tools/fixture_writer.h"

#include <filesystem>
#include <fstream>

void PutTextField(std::string& record, size_t offset, size_t room, const std::string& text,
                  int length_byte) {
  std::string chars = text.substr(0, std::min(text.size(), room));
  // A given length byte replaces the count without changing the characters written, so it may
  // claim more than the field holds.
  record[offset] = static_cast<char>(length_byte >= 0 ? length_byte : static_cast<int>(chars.size()));
  // Replaces as many characters as it inserts, which keeps later offsets in place. Room past a
  // short text keeps the filler.
  record.replace(offset + 1, chars.size(), chars);
}

void PutWord(std::string& record, size_t offset, uint16_t value) {
  // Low byte first: 1582 is 0x062E and is stored as 2E 06.
  record[offset] = static_cast<char>(value & 0xFF);
  record[offset + 1] = static_cast<char>(value >> 8);
}

std::string StatusRecordBytes(const StatusFixture& status) {
  std::string record(kStatusRecordSize, static_cast<char>(status.filler));
  PutTextField(record, 0, 761, status.base_path);
  // Each text field takes its length byte plus its room: 762 + 1 + 51 gives 814, where the next
  // one starts.
  PutTextField(record, 762, 51, status.fallback_path);
  PutTextField(record, 814, 43, status.data_path);
  record[3636] = static_cast<char>(status.check_data_path);
  return record;
}

std::string UserRecordBytes(const std::string& handle, int length_byte) {
  std::string record(kUserRecordSize, '\0');
  PutTextField(record, 0, 36, handle, length_byte);
  return record;
}

std::string AreaRecordBytes(const AreaFixture& area) {
  std::string record(kAreaRecordSize, static_cast<char>(area.filler));
  PutTextField(record, 0, 39, area.title, area.title_length);
  PutTextField(record, 40, 8, area.listing_name, area.name_length);
  PutTextField(record, 49, 77, area.listing_dir, area.dir_length);
  record[127] = static_cast<char>(area.flags);
  record[131] = static_cast<char>(area.group_code);
  return record;
}

std::string DirEntryBytes(const EntryFixture& entry) {
  std::string record(kDirEntrySize, static_cast<char>(entry.filler));
  PutTextField(record, 0, 12, entry.file_name, entry.name_length);
  // The fields leave no gap: 13 + 1 + 81 is 95, the word ends at 97, and 97 + 1 + 49 is the record
  // size of 147.
  PutTextField(record, 13, 81, entry.description, entry.description_length);
  PutWord(record, 95, entry.blocks);
  PutTextField(record, 97, 49, entry.uploader, entry.uploader_length);
  return record;
}

std::string AreaListBytes(const std::vector<AreaFixture>& areas) {
  std::string bytes;
  for (const AreaFixture& area : areas) bytes += AreaRecordBytes(area);
  return bytes;
}

std::string ListingBytes(const std::vector<EntryFixture>& entries) {
  std::string bytes;
  for (const EntryFixture& entry : entries) bytes += DirEntryBytes(entry);
  return bytes;
}

std::string UserListBytes(const std::vector<std::string>& handles) {
  std::string bytes;
  for (const std::string& handle : handles) bytes += UserRecordBytes(handle);
  return bytes;
}

bool WriteHostFile(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  std::filesystem::path p(path);
  // The error code keeps this from throwing; if the directory could not be made, the stream below
  // fails to open and the result is false.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}
