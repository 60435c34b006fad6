#include "xferstat/report_events.h"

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

void ReportFormat::EntryFields(const AreaRef& area, const FileFields& fields) {
  row_.name.assign(fields.name);
  row_.description.assign(fields.description);
  row_.bytes = fields.bytes;
  row_.uploader.assign(fields.uploader);
  Entry(area, row_);
}
