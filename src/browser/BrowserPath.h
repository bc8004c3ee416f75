#pragma once

#include "platform/ProfileFiles.h"

#include <string>

namespace browser {

// The user's browser for this run: at start the one the user's pricory.ini
// records (RecordedBrowser), else empty; set by detection or by Ok in the
// Options dialog.
extern std::string BrowserPath;

// Whether a browser reached every place RecordBrowser writes it.
struct BrowserRecord {
    bool saved = true;
    // When it did not: the file of the first write that failed, and why, in
    // the system's words.
    std::string file;
    std::string reason;
};

// Records a browser where Pricory and its launcher look for it, in this
// order: "browser" in pricory.ini, then "PATH" (its short form where the
// system has one) and "USER SET" in navrun.ini. Every write is tried, one
// that fails included; the browser is still used for this run either way.
[[nodiscard]] BrowserRecord RecordBrowser(const platform::ProfileFiles& profiles,
                                          const std::string& path);

// The browser the user's own pricory.ini records, when it names a file that
// is there; empty otherwise, and detection then runs as on a first start.
[[nodiscard]] std::string RecordedBrowser(const platform::ProfileFiles& profiles);

} // namespace browser
