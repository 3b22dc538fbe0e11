/*
 * Turns a table of rows into a dialog's controls by calling each row's maker, then applies the
 * row's anchor and, for buttons, its pictures and press offset.
 */
#include "client/dialogs/common/DialogLayout.h"

#include <string>

#include "client/shell/core/SceneCommon.h"
#include "ui/controls/wsButton.h"

bool BuildControls(wsDialogBase* dialog, const ControlRow* rows, size_t count, const char* folder) {
    if (!dialog)
        return false;
    bool all = true;
    for (size_t i = 0; i < count; ++i) {
        const ControlRow& row = rows[i];
        wsControl* made = row.make ? row.make(dialog, row) : nullptr;
        if (!made) {
            // The loop goes on after a failure, so later rows still fill their members; the caller
            // learns of it from the result.
            all = false;
            continue;
        }
        // The bits above the low eight are the anchor; when they are zero the control keeps the
        // one it has.
        if (const unsigned anchor = row.flags >> 8)
            made->m_nAnchor = int(anchor);
        auto* button = dynamic_cast<wsButton*>(made);
        if (!button)
            continue;
        // This style is tested first and wins over the state style. A stem "ok" gives
        // "ok(nor).mgff", and the "(dis)" picture is passed even without kLayoutDisabledImage.
        if (row.stem && (row.flags & kLayoutShortStem)) {
            const std::string stem = std::string(folder ? folder : "") + row.stem;
            button->SetImages((stem + "(nor).mgff").c_str(), (stem + "(pass).mgff").c_str(),
                              (stem + "(down).mgff").c_str(), (stem + "(dis).mgff").c_str());
        } else if (row.stem && (row.flags & kLayoutStateStem)) {
            const std::string stem = std::string(folder ? folder : "") + row.stem;
            // Without the flag the string stays empty and a null is passed below instead of a file
            // name.
            const std::string disabled = row.flags & kLayoutDisabledImage ? stem + "Disabled.mgff" : std::string();
            button->SetImages((stem + "Normal.mgff").c_str(), (stem + "Active.mgff").c_str(),
                              (stem + "Pressed.mgff").c_str(), disabled.empty() ? nullptr : disabled.c_str());
        } else if (row.stem) {
            // If both flags are set, "disable" wins.
            const char* disabled = row.flags & kLayoutDisabledImage   ? "disable"
                                   : row.flags & kLayoutDistableImage ? "distable"
                                                                      : nullptr;
            SetStemImages(button, std::string(folder ? folder : "") + row.stem, disabled);
        }
        if (row.flags & kLayoutNoPressOffset)
            button->SetPressOffset(0);
    }
    return all;
}
