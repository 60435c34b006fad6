/*
 * Turns raw listing records into a format's events, and enum values into fixed words. EntryRecords
 * steps through a run of records, RecordFields views each one in place, and EntryFields copies
 * those views into the reused row_ before calling Entry. A format can override any of the three
 * events.
 */
#include "xferstat/report_events.h"

#include "host/dir_entry.h"

const char* AreaStatusName(AreaStatus status) {
  switch (status) {
    case AreaStatus::Ok: return "ok";
    case AreaStatus::Missing: return "missing";
    case AreaStatus::Unreadable: return "unreadable";
    case AreaStatus::Skipped: return "skipped";
  }
  return "ok";
}

const char* ViewName(View view) {
  switch (view) {
    case View::Files: return "files";
    case View::Top: return "top";
    case View::Areas: return "areas";
    case View::Dupes: return "dupes";
  }
  return "files";
}

FileFields RecordFields(const uint8_t* record) {
  FileFields fields;
  fields.name = FieldView(record, kFileNameOffset, kFileNameRoom);
  fields.description = FieldView(record, kDescriptionOffset, kDescriptionRoom);
  // The block count is stored low byte first: bytes 2 and 1 make 258 blocks.
  fields.bytes = (record[kBlocksOffset] | record[kBlocksOffset + 1] << 8) * kBlockBytes;
  fields.uploader = FieldView(record, kUploaderOffset, kUploaderRoom);
  fields.record_end = reinterpret_cast<const char*>(record + kDirEntryBytes);
  return fields;
}

void ReportFormat::EntryRecords(const AreaRef& area, const uint8_t* first, size_t count) {
  for (size_t i = 0; i < count; ++i) EntryFields(area, RecordFields(first + i * kDirEntryBytes));
}

void ReportFormat::EntryFields(const AreaRef& area, const FileFields& fields) {
  // The next entry overwrites this row, so an Entry override must copy whatever it keeps.
  row_.name.assign(fields.name);
  row_.description.assign(fields.description);
  row_.bytes = fields.bytes;
  row_.uploader.assign(fields.uploader);
  Entry(area, row_);
}
