// The bars and digit controls every pet view sets up the same way: the
// pet window's and the battle pet window's rows (HP, MP, experience and
// loyalty of one pet), the detail window and the pet head.
#pragma once
#include <string>

class CPetRecord;
class wsDialogBase;
class wsProgressBar;
class wsValueBar;

// Digit images "0".."9" of folder (ending in "\\") from the origin; with
// a dot image the percent layout ("dot" and the head's flag), else value
// and maximum around folder's "反斜线" separator.
void SetPetDigits(wsValueBar* digits, const char* folder, int originX, int originY, const char* dot);
// A horizontal bar of the style; a bar made without a size takes its
// picture's.
void SetPetBar(wsProgressBar* bar, int style, const std::string& image);

struct PetRowBars {
    wsProgressBar* hpBar = nullptr;
    wsProgressBar* mpBar = nullptr;
    wsProgressBar* expBar = nullptr;
    wsProgressBar* loyaltyBar = nullptr;
    wsValueBar* hp = nullptr;
    wsValueBar* mp = nullptr;
    wsValueBar* exp = nullptr;
    wsValueBar* loyalty = nullptr;
};

// The bars and digits of pet row 0..2 in dialog; false when one cannot be
// made.
bool CreatePetRowBars(wsDialogBase* dialog, int row, PetRowBars* bars);
// A null pet empties the bars and hides the digits. Only shown values are
// clamped (HP at least 1, loyalty at most its maximum): the record stays.
void FillPetRowBars(const PetRowBars& bars, const CPetRecord* pet);
