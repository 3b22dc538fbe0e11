/*
 * Reads and clears the text of edits that may hold passwords.
 */
#include "client/login/SecretText.h"

#include <cstring>

#include "base/ekWipe.h"
#include "ui/controls/wsEdit.h"

void CopyEditText(const wsEdit* edit, char* buffer, size_t size) {
    if (!buffer || !size)
        return;
    // Zeroing the whole buffer first means that copying at most size - 1 bytes leaves a
    // terminator.
    ekWipeMemory(buffer, size);
    const char* text = edit ? edit->GetText() : nullptr;
    if (text)
        std::strncpy(buffer, text, size - 1);
}

void WipeEditText(wsEdit* edit) {
    if (!edit)
        return;
    ekWipeString(edit->m_strText);
    edit->SetText("");
}
