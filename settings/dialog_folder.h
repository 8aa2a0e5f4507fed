#pragma once
// The folder in which every file dialog starts (clone files, CSV files, the
// Initial Setup's file choice), so that all of them start in the same place.
#include <string>

// The last folder a file was opened, saved, imported or exported in (the
// "Current Directory" setting) while it exists; else the user's documents
// folder when it exists; else the home folder. A local 8-bit path; the
// fallbacks end with '/'.
std::string FileDialogFolder();
