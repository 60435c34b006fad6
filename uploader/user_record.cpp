/*
 * Extracts a length-prefixed handle from the raw record, capping the length at kHandleRoom.
 */
#include "uploader/user_record.h"

Text UserHandle(const UserRecord& user) {
  size_t length = user.bytes[kHandleOffset];
  if (length > kHandleRoom) length = kHandleRoom;
  const uint8_t* first = user.bytes + kHandleOffset + 1;
  return Text(first, first + length);
}
