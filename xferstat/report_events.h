#pragma once
// What a format is told, in order: Begin with the query; then the rows of
// the view as the walk yields them; then End with the totals. A format
// writes from these events alone and never sees the walk.
//
// Host text (titles, names, descriptions, uploaders) arrives as the host
// stored it, in code page 437, colour codes already removed from titles.
// A format decodes it with the functions of host_text.h or, like ansi,
// writes the bytes as they are.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_helpers.h"

enum class View { Files, Top, Areas, Dupes };
enum class TopMeasure { Files, Bytes };
enum class AreaStatus { Ok, Missing, Unreadable, Skipped };

// "ok", "missing", "unreadable", "skipped".
const char* AreaStatusName(AreaStatus status);
// "files", "top", "areas", "dupes".
const char* ViewName(View view);

// Which area: its group, its number within the group (skipped areas
// counted), its title without colour codes, its listing's DOS path.
struct AreaRef {
  int group = 0;
  int number = 0;
  Text title;
  Text listing;
};

// One selected entry of a listing; `uploader` as stored (its own case).
struct FileRow {
  Text name;
  Text description;  // the stored text, cut to its room, nothing cleaned
  int64_t bytes = 0;
  Text uploader;
};

// The same where its record holds it, valid during the call only. The
// bytes after a field, up to `record_end`, may be read (and ignored) by a
// format that reads a word at a time.
struct FileFields {
  std::string_view name;
  std::string_view description;
  int64_t bytes = 0;
  std::string_view uploader;
  const char* record_end = nullptr;
};
// The fields of the listing record (kDirEntryBytes) at `record`.
FileFields RecordFields(const uint8_t* record);

struct AreaTotals {
  int64_t files = 0;
  int64_t bytes = 0;
};

// top: one ranked uploader key.
struct UploaderRow {
  int64_t rank = 0;
  Text uploader;
  int64_t files = 0;
  int64_t bytes = 0;
  int64_t areas = 0;  // areas holding at least one of its selected entries
};

// areas: one area of FBOARDS.DAT.
struct AreaRow {
  AreaRef area;
  AreaStatus status = AreaStatus::Ok;
  int64_t entries = 0;    // records read from its listing
  int64_t files = 0;      // selected entries
  int64_t bytes = 0;      // their bytes
  int64_t uploaders = 0;  // distinct uploader keys among them
};

// dupes: a file name (upper-cased) found in two or more selected entries,
// with every place, in walk order.
struct DupePlace {
  AreaRef area;
  Text uploader;  // the key
  int64_t bytes = 0;
};
struct DupeGroup {
  Text name;
  std::vector<DupePlace> places;
};

struct Summary {
  int64_t total_files = 0;  // selected entries
  int64_t total_bytes = 0;
  int64_t rows = 0;         // rows the view wrote: areas shown, uploaders, areas, dupe names
};

// The question asked, for headings.
struct Query {
  View view = View::Files;
  TopMeasure by = TopMeasure::Files;
  int64_t top_count = 0;            // 0: every uploader
  std::string title;                // UTF-8: --title, "File uploads" by default
  std::string description;          // UTF-8: the query as one line of text
  std::vector<Text> uploaders;      // code page 437 keys given by --user and --user-number
  std::vector<Text> patterns;       // code page 437 --match patterns, upper-cased
  // Exactly one --user or --user-number and no other selector or filter:
  // the files view is then that uploader's report as xferby writes it.
  bool one_uploader_report = false;
};

// A format. Each view calls only its own events between Begin and End:
//   files: AreaBegun, Entry..., AreaEnded for every area shown (one with
//          a selected entry or whose listing could not be read);
//   top:   UploaderRanked per row; areas: AreaListed per row;
//   dupes: DupeFound per name;
//   top and dupes then ProblemArea per area whose listing failed.
class ReportFormat {
 public:
  virtual ~ReportFormat() = default;
  virtual void Begin(const Query& query) = 0;
  virtual void AreaBegun(const AreaRef&) {}
  // An entry of the files view comes as EntryFields: a format writes it
  // straight from the record there, or leaves it to this default, which
  // copies the fields into a FileRow for Entry.
  virtual void EntryFields(const AreaRef& area, const FileFields& fields);
  // A run of them as a read holds them, `count` records one after
  // another from `first`: by default each as EntryFields, with no call per
  // entry for a format that writes them all in one loop.
  virtual void EntryRecords(const AreaRef& area, const uint8_t* first, size_t count);
  virtual void Entry(const AreaRef&, const FileRow&) {}
  // `status` is ok, missing or unreadable; `totals` are the area's.
  virtual void AreaEnded(const AreaRef&, AreaStatus, const AreaTotals&) {}
  virtual void UploaderRanked(const UploaderRow&) {}
  virtual void AreaListed(const AreaRow&) {}
  virtual void DupeFound(const DupeGroup&) {}
  // top and dupes: an area whose listing could not be read (`status`
  // missing or unreadable), after the rows and before End, so a ranking
  // never hides a failed listing.
  virtual void ProblemArea(const AreaRef&, AreaStatus) {}
  virtual void End(const Summary& summary) = 0;

 private:
  FileRow row_;  // EntryFields' copy, reused so its texts keep their room
};
