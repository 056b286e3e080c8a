// The documents' open path: before a file is read, the whole version that a save cut short left
// beside it is offered back; a file that cannot be read is reported in the caller's box.
#pragma once

#include <string>

#include "platform/file_io.h"
#include "platform/message_box.h"

namespace tvl {

// Before `path` is opened or read: when FindWholeCopy finds a copy, says so and offers to put
// that whole version back (once per copy and run of the program). Once the user has answered,
// the older copies of the file go where he may remove them.
void OfferWholeCopy(const std::string& path);

// Offers the whole copy (above), then reads the whole file, or shows the application box
// `messageId` (its two %s: the path as shown, the reason) with `icon` and returns false.
bool ReadWholeFileOrReport(const std::string& path, Bytes& out, unsigned messageId, MbIcon icon);

}  // namespace tvl
