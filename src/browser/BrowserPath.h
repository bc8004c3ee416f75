#pragma once

#include "platform/ProfileFiles.h"

#include <string>

namespace browser {

// The user's browser for this run: empty at start and never loaded from a
// file; set by detection or by Ok in the Options dialog.
extern std::string BrowserPath;

// Records a browser where Pricory and its launcher look for it, in this
// order: "browser" in pricory.ini, then "PATH" (its short form where the
// system has one) and "USER SET" in navrun.ini. Failed writes are not
// reported: the browser is still used for this run.
void RecordBrowser(const platform::ProfileFiles& profiles, const std::string& path);

} // namespace browser
