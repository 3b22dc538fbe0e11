// Passwords typed into edits: read into buffers that are wiped after use,
// and the edit's own copy wiped before it is emptied.
#pragma once
#include <cstddef>

class wsEdit;

// Copies the edit's text (empty without one) into buffer, cut to fit.
void CopyEditText(const wsEdit* edit, char* buffer, size_t size);
// Zeroes the edit's text, then empties it (reported as a change).
void WipeEditText(wsEdit* edit);
