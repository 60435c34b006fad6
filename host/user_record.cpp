/*
 * Decodes the handle from the raw user record, case as stored.
 */
#include "host/user_record.h"

#include "text/record_field.h"

Text UserHandle(const UserRecord& user) { return FieldText(user.bytes, kHandleOffset, kHandleRoom); }
